#pragma once
// The controller of the line annotations of one document view: it turns the
// requests of their page items (new end points, the options dialog's values)
// into undo commands, and applies a command's values to the annotation of
// every page item with the command's key.

#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeControl.h"

namespace Corvanta {
namespace KWB {

class LineAnnotationController : public OpenShapeController<LineAnnotation, false> {
    Q_OBJECT
public:
    using OpenShapeController::OpenShapeController;

    void ChangeLineCoordinates(const AnnotationInfo& info, const QRectF& borderRect, const QLineF& line, bool force);

public slots:
    void ProcessInDialogPropertiesChangeRequest(KWB::LineAnnotationViewItem* invoker,
                                                InDialogOpenShapeProperties oldProps, QRectF dodOldBorderRect,
                                                InDialogOpenShapeProperties newProps, QRectF dodNewBorderRect);
    void ProcessLineCoordinatesChangeRequest(KWB::LineAnnotationViewItem* invoker, QRectF dodOldBorderRect,
                                             QLineF dodOldLine, QRectF dodNewBorderRect, QLineF dodNewLine);
};

} // namespace KWB
} // namespace Corvanta
