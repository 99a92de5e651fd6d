#pragma once
// The page item of a StrikeOut annotation (annotation type 11).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/StrikeOut/StrikeOutAnnotation.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class StrikeOutAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    StrikeOutAnnotationViewItem(std::shared_ptr<StrikeOutAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~StrikeOutAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::StrikeOutAnnotationViewItem*, InDialogTextMarkupAnnotationProperties, InDialogTextMarkupAnnotationProperties);
};

} // namespace KWB
} // namespace Corvanta
