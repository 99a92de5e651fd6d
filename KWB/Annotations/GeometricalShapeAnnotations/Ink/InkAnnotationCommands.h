#pragma once
// The undo commands of ink annotations: the values of the options dialog,
// and a new rectangle with new strokes after a scaling. Both keep the
// annotation's key and apply their values through the ink controller to the
// model of every page item with that key.

#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InDialogInkAnnotationProperties.h"
#include "KWB/Annotations/Model/InkAnnotation.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeCommand.h"

namespace Corvanta {
namespace KWB {

class InkAnnotationController;

class ChangeInkAnnotationPropertiesCommand : public OpenShapeCommand<InDialogInkAnnotationProperties> {
public:
    ChangeInkAnnotationPropertiesCommand(const AnnotationInfo& info, const InDialogInkAnnotationProperties& oldProps,
                                         const InDialogInkAnnotationProperties& newProps, PdfDocument* doc,
                                         InkAnnotationController* controller);
};

class ScaleInkAnnotationRectCommand : public OpenShapeCommand<QVector<Line>> {
public:
    ScaleInkAnnotationRectCommand(const AnnotationInfo& info, const QRectF& oldRect, const QVector<Line>& oldLines,
                                  const QRectF& newRect, const QVector<Line>& newLines, PdfDocument* doc,
                                  InkAnnotationController* controller);
};

} // namespace KWB
} // namespace Corvanta
