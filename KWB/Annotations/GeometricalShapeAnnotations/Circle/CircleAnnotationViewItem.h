#pragma once
// The page item of a circle annotation
// (KWB/Annotations/GeometricalShapeAnnotations/SquareAndCircleAnnotationViewItem.h).

#include "KWB/Annotations/Model/CircleAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/SquareAndCircleAnnotationViewItem.h"

namespace Corvanta {
namespace KWB {

// The preview of the item.
class CirclePredictionItem : public SquareAndCirclePrediction {
public:
    explicit CirclePredictionItem(QGraphicsItem* parent) : SquareAndCirclePrediction(true, parent) {}
};

class CircleAnnotationViewItem : public SquareAndCircleAnnotationViewItem {
    Q_OBJECT
public:
    CircleAnnotationViewItem(std::shared_ptr<CircleAnnotation> annotation, MainDocViewPageItem* pageItem,
                           QGraphicsItem* parent)
        : SquareAndCircleAnnotationViewItem(annotation, true, pageItem, parent)
    {
    }
    ~CircleAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::CircleAnnotationViewItem*, InDialogClosedShapeProperties, InDialogClosedShapeProperties);

protected:
    void EmitPropertiesChanged(const InDialogClosedShapeProperties& before,
                               const InDialogClosedShapeProperties& after) override
    {
        emit InDialogPropertiesChanged(this, before, after);
    }
};

} // namespace KWB
} // namespace Corvanta
