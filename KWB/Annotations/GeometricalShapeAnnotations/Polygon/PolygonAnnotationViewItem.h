#pragma once
// The page item of a Polygon annotation (annotation type 6).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class PolygonAnnotationViewItem : public GeometricalShapeAnnotationViewItem {
    Q_OBJECT
public:
    PolygonAnnotationViewItem(std::shared_ptr<PolygonAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : GeometricalShapeAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~PolygonAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::PolygonAnnotationViewItem*, InDialogClosedShapeProperties, InDialogClosedShapeProperties);
    void PolygonPointsCoordindateChanged(KWB::PolygonAnnotationViewItem*, QRectF, QPolygonF, QRectF, QPolygonF);
};

} // namespace KWB
} // namespace Corvanta
