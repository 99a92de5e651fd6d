#pragma once
// The page item of a square annotation
// (KWB/Annotations/GeometricalShapeAnnotations/SquareAndCircleAnnotationViewItem.h).

#include "KWB/Annotations/Model/SquareAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/SquareAndCircleAnnotationViewItem.h"

namespace Corvanta {
namespace KWB {

// The preview of the item.
class SquareAnnotationPrediction : public SquareAndCirclePrediction {
public:
    explicit SquareAnnotationPrediction(QGraphicsItem* parent) : SquareAndCirclePrediction(false, parent) {}
};

class SquareAnnotationViewItem : public SquareAndCircleAnnotationViewItem {
    Q_OBJECT
public:
    SquareAnnotationViewItem(std::shared_ptr<SquareAnnotation> annotation, MainDocViewPageItem* pageItem,
                           QGraphicsItem* parent)
        : SquareAndCircleAnnotationViewItem(annotation, false, pageItem, parent)
    {
    }
    ~SquareAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::SquareAnnotationViewItem*, InDialogClosedShapeProperties, InDialogClosedShapeProperties);

protected:
    void EmitPropertiesChanged(const InDialogClosedShapeProperties& before,
                               const InDialogClosedShapeProperties& after) override
    {
        emit InDialogPropertiesChanged(this, before, after);
    }
};

} // namespace KWB
} // namespace Corvanta
