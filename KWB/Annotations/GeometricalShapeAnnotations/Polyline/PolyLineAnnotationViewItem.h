#pragma once
// The page item of a PolyLine annotation (annotation type 7).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogOpenShapeProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class PolyLineAnnotationViewItem : public GeometricalShapeAnnotationViewItem {
    Q_OBJECT
public:
    PolyLineAnnotationViewItem(std::shared_ptr<PolyLineAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : GeometricalShapeAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~PolyLineAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::PolyLineAnnotationViewItem*, InDialogOpenShapeProperties, QRectF, InDialogOpenShapeProperties, QRectF);
    void PolyLineCoordindatesChanged(KWB::PolyLineAnnotationViewItem*, QRectF, QVector<QPointF>, QRectF, QVector<QPointF>);
};

} // namespace KWB
} // namespace Corvanta
