#pragma once
// The page item of a Line annotation (annotation type 3).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogOpenShapeProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class LineAnnotationViewItem : public GeometricalShapeAnnotationViewItem {
    Q_OBJECT
public:
    LineAnnotationViewItem(std::shared_ptr<LineAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : GeometricalShapeAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~LineAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::LineAnnotationViewItem*, InDialogOpenShapeProperties, QRectF, InDialogOpenShapeProperties, QRectF);
    void LineCoordindatesChanged(KWB::LineAnnotationViewItem*, QRectF, QLineF, QRectF, QLineF);
};

} // namespace KWB
} // namespace Corvanta
