#pragma once
// The page item of a Highlight annotation (annotation type 8).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/Highlight/HighlightAnnotation.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class HighlightAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    HighlightAnnotationViewItem(std::shared_ptr<HighlightAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~HighlightAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::HighlightAnnotationViewItem*, InDialogTextMarkupAnnotationProperties, InDialogTextMarkupAnnotationProperties);
};

} // namespace KWB
} // namespace Corvanta
