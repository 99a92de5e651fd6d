#pragma once
// What the line and polyline controllers share: a request turned into a
// command on the view's undo stack, and a command's values applied to the
// model of every page item with the command's key. GUI thread only.

#include "KWB/Annotations/Annotation.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/AnnotationViewItem.h"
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

} // namespace OpenShapeControl
} // namespace KWB
} // namespace Corvanta
