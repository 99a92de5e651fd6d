#pragma once
// What the properties controllers and commands of the text markups, the
// caret and the sticky note share: the walk over the annotation
// controller's page items to the models of one annotation, and the undo
// command that applies a property record through its controller (the new
// record unforced on its first run; on undo the old and on redo the new
// record forced, so that the models announce what the document's restored
// snapshot already holds). GUI thread only.

#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/TextMarkup/InDialogTextMarkupAnnotationProperties.h"
#include "KWB/UndoCommand.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QPointer>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace Annotations {

// Runs `apply` on the model of every page item of `controller` that shows
// the annotation `info` names and is a `Model`, in list order.
template <typename Model, typename Apply>
void ForEachModelOf(const AnnotationController* controller, const AnnotationInfo& info, Apply apply)
{
    if (!controller)
        return;
    for (AnnotationViewItem* item : controller->GetAnnotationItemList()) {
        const AnnotationPtr annotation = item ? item->GetAnnotation() : AnnotationPtr();
        // The kind first: the key is a search of the page's array.
        if (!annotation || annotation->GetAnnotationType() != info.type)
            continue;
        if (!(annotation->GetAnnotationInfo() == info))
            continue;
        if (Model* model = dynamic_cast<Model*>(annotation.get()))
            apply(*model);
    }
}

// Colour, opacity, title and subject, in this order, each with `force`, on
// every loaded markup model of the annotation.
void ApplyTextMarkupProperties(const AnnotationController* controller, const AnnotationInfo& info,
                               const InDialogTextMarkupAnnotationProperties& properties, bool force);

// The command of an accepted dialog of `invoker`, handed to the view's
// ExecuteCommand (which runs its first redo).
template <typename Command, typename Item, typename Record, typename Controller>
void ExecutePropertiesCommand(MainDocView* view, Item* invoker, const Record& oldProps, const Record& newProps,
                              Controller* controller)
{
    if (!invoker || !invoker->GetAnnotation() || !view)
        return;
    auto* document = qobject_cast<PdfDocument*>(view->GetDoc());
    view->ExecuteCommand(
        new Command(invoker->GetAnnotation()->GetAnnotationInfo(), oldProps, newProps, document, controller));
}

template <typename Controller, typename Record> class PropertiesCommand : public UndoCommand {
public:
    PropertiesCommand(const AnnotationInfo& info, const Record& oldProperties, const Record& newProperties,
                      PdfDocument* document, Controller* controller)
        : UndoCommand(document, nullptr, nullptr), m_info(info), m_old(oldProperties), m_new(newProperties),
          m_controller(controller)
    {
    }

    AnnotationInfo GetAnnotationInfo() const { return m_info; }
    Record GetOldProperties() const { return m_old; }
    Record GetNewProperties() const { return m_new; }

protected:
    void UndoAction() override
    {
        if (m_controller)
            m_controller->ChangeAnnotationProperties(m_info, m_old, true);
    }
    void FirstTimeRedoAction() override
    {
        if (m_controller)
            m_controller->ChangeAnnotationProperties(m_info, m_new, false);
    }
    void RedoAction() override
    {
        if (m_controller)
            m_controller->ChangeAnnotationProperties(m_info, m_new, true);
    }

private:
    AnnotationInfo m_info;
    Record m_old;
    Record m_new;
    QPointer<Controller> m_controller;
};

} // namespace Annotations
} // namespace KWB
} // namespace Corvanta
