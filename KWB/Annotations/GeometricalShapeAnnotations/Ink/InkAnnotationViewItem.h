#pragma once
// The page item of a Ink annotation (annotation type 14).
//
// Placeholder: the base item's placement, selection, keys and menu only;
// it declares the signals its controller listens to. The annotation type
// fills it in place.

#include "KWB/Annotations/GeometricalShapeAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InDialogInkAnnotationProperties.h"

#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

// One stroke of an ink annotation, its points in model space.
using Line = QVector<QPointF>;

class InkAnnotationViewItem : public GeometricalShapeAnnotationViewItem {
    Q_OBJECT
public:
    InkAnnotationViewItem(std::shared_ptr<InkAnnotation> annotation, MainDocViewPageItem* pageItem, QGraphicsItem* parent)
        : GeometricalShapeAnnotationViewItem(std::static_pointer_cast<MarkupAnnotation>(annotation), pageItem, parent)
    {
    }
    ~InkAnnotationViewItem() override = default;

signals:
    void InDialogPropertiesChanged(KWB::InkAnnotationViewItem*, InDialogInkAnnotationProperties, InDialogInkAnnotationProperties);
    void BorderRectScaled(KWB::InkAnnotationViewItem*, QRectF, QVector<KWB::Line>, QRectF, QVector<KWB::Line>);
};

} // namespace KWB
} // namespace Corvanta
