#pragma once
// What the line and polyline controllers share: a request turned into a
// command on the view's undo stack, a command's values applied through the
// controller while it lives, to the model of every page item with the
// command's key, and the dialog's values on a model. GUI thread only.

#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/AnnotationKindController.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/InDialogOpenShapeProperties.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeCommand.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <memory>

namespace Corvanta {
namespace KWB {
namespace OpenShapeControl {

// `make(key, document)` builds the command; nothing without a view, a PDF
// document or an annotation.
template <typename Make> void Execute(MainDocView* view, AnnotationViewItem* invoker, Make&& make)
{
    if (!view || !invoker || !invoker->GetAnnotation())
        return;
    auto* document = dynamic_cast<PdfDocument*>(view->GetDoc());
    if (!document)
        return;
    view->ExecuteCommand(make(invoker->GetAnnotation()->GetAnnotationInfo(), document));
}

template <typename Model, typename Apply>
void ForEachModel(AnnotationController* controller, const AnnotationInfo& key, Apply&& apply)
{
    if (!controller)
        return;
    for (AnnotationViewItem* item : controller->GetAnnotationItemList()) {
        if (!item || !item->GetAnnotation() || !(item->GetAnnotation()->GetAnnotationInfo() == key))
            continue;
        if (auto model = std::dynamic_pointer_cast<Model>(item->GetAnnotation()))
            apply(*model);
    }
}

// A command's apply function: `change` on the controller, nothing once the
// controller is gone (null).
template <typename Values, typename Controller>
typename OpenShapeCommand<Values>::Apply Through(Controller* controller,
                                                 void (Controller::*change)(const AnnotationInfo&, const QRectF&,
                                                                            const Values&, bool))
{
    return [controller, change](const AnnotationInfo& key, const QRectF& rect, const Values& values, bool force) {
        if (controller)
            (controller->*change)(key, rect, values, force);
    };
}

// The same for the dialog's values, through ChangeAnnotationProperties.
template <typename Controller>
OpenShapeCommand<InDialogOpenShapeProperties>::Apply PropertiesThrough(Controller* controller)
{
    return [controller](const AnnotationInfo& key, const QRectF& rect, const InDialogOpenShapeProperties& properties,
                        bool force) {
        if (controller)
            controller->ChangeAnnotationProperties(key, properties, rect, force);
    };
}

} // namespace OpenShapeControl

// What the line and polyline controllers hold and do alike: the dialog's
// values written to every loaded model (`Model`) of one annotation. The
// endings and their fill are written in the order each kind has always
// written them (`kFillFirst` for the polyline), so saved files stay as they
// were.
template <typename Model, bool kFillFirst> class OpenShapeController : public AnnotationKindController {
public:
    using AnnotationKindController::AnnotationKindController;

    void ChangeAnnotationProperties(const AnnotationInfo& info, const InDialogOpenShapeProperties& properties,
                                    const QRectF& borderRect, bool force)
    {
        OpenShapeControl::ForEachModel<Model>(m_annotationController, info, [&](Model& model) {
            model.SetBoundingRect(borderRect, force);
            model.SetColor(properties.lineColor, force);
            model.SetLineWidth(properties.thickness, force);
            model.SetOpacity(properties.opacity, force);
            model.SetLineDashPattern(properties.dashPattern, force);
            if (kFillFirst)
                model.SetEndingFillColor(properties.fillColor, force);
            model.SetLineEnding(properties.startStyle, properties.endStyle, force);
            if (!kFillFirst)
                model.SetEndingFillColor(properties.fillColor, force);
            model.SetTitle(properties.title, force);
            model.SetSubject(properties.subject, force);
        });
    }
};
} // namespace KWB
} // namespace Corvanta
