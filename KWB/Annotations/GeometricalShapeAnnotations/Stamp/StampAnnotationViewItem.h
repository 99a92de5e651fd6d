#pragma once
// The page item of a Stamp annotation (annotation type 12).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotation.h"


#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class StampAnnotationViewItem : public MarkupAnnotationViewItem {
    Q_OBJECT
public:
    StampAnnotationViewItem(std::shared_ptr<StampAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : MarkupAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~StampAnnotationViewItem() override = default;

signals:
    void ItemRotated(KWB::StampAnnotationViewItem*, QTransform, QTransform, QRectF, QRectF);
};

} // namespace KWB
} // namespace Corvanta
