#pragma once
// The page item of a Underline annotation (annotation type 9).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/Underline/UnderlineAnnotation.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class UnderlineAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    UnderlineAnnotationViewItem(std::shared_ptr<UnderlineAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~UnderlineAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::UnderlineAnnotationViewItem*, InDialogTextMarkupAnnotationProperties, InDialogTextMarkupAnnotationProperties);
};

} // namespace KWB
} // namespace Corvanta
