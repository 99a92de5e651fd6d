#pragma once
// The page item of a Square annotation (annotation type 4).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogClosedShapeProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class SquareAnnotationViewItem : public GeometricalShapeAnnotationViewItem {
    Q_OBJECT
public:
    SquareAnnotationViewItem(std::shared_ptr<SquareAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : GeometricalShapeAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~SquareAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::SquareAnnotationViewItem*, InDialogClosedShapeProperties, InDialogClosedShapeProperties);
};

} // namespace KWB
} // namespace Corvanta
