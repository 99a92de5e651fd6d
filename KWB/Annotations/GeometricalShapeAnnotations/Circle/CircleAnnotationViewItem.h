#pragma once
// The page item of a Circle annotation (annotation type 5).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class CircleAnnotationViewItem : public GeometricalShapeAnnotationViewItem {
    Q_OBJECT
public:
    CircleAnnotationViewItem(std::shared_ptr<CircleAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : GeometricalShapeAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~CircleAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::CircleAnnotationViewItem*, InDialogClosedShapeProperties, InDialogClosedShapeProperties);
};

} // namespace KWB
} // namespace Corvanta
