#pragma once
// The controller of the polyline annotations of one document view: it turns
// the requests of their page items (new vertices, the options dialog's
// values) into undo commands, and applies a command's values to the
// annotation of every page item with the command's key.

#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeControl.h"

namespace Corvanta {
namespace KWB {

class PolyLineAnnotationController : public OpenShapeController<PolyLineAnnotation, true> {
    Q_OBJECT
public:
    using OpenShapeController::OpenShapeController;

    void ChangePolyLinePointsCoordinates(const AnnotationInfo& info, const QRectF& boundingRect,
                                         const QVector<QPointF>& points, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::PolyLineAnnotationViewItem* invoker,
                                                InDialogOpenShapeProperties oldProps, QRectF dodOldBorderRect,
                                                InDialogOpenShapeProperties newProps, QRectF dodNewBorderRect);
    void ProcessPolyLinePointsChangeRequest(KWB::PolyLineAnnotationViewItem* invoker, QRectF dodOldBoundingrect,
                                            QVector<QPointF> dodOldPolyLinePoints, QRectF dodNewBoundingRect,
                                            QVector<QPointF> dodNewPolyLinePoints);
};

} // namespace KWB
} // namespace Corvanta
