/*
 * Adds the reply through the controller on the first run; undo and redo both just close the note
 * named by m_popUpKey. m_annotation is a share of the parent that receives the reply, so the model
 * lives as long as the command.
 */
#include "KWB/Annotations/AddReplayToAnnotationCommand.h"

#include "KWB/Annotations/AnnotationController.h"

namespace Corvanta {
namespace KWB {

AddReplayToAnnotationCommand::AddReplayToAnnotationCommand(const AnnotationInfo& popUpKey, AnnotationPtr annotation, PdfDocument* document, AnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_document(document), m_controller(controller), m_popUpKey(popUpKey), m_annotation(std::move(annotation))
{
}

void AddReplayToAnnotationCommand::FirstTimeRedoAction()
{
    if (m_controller && m_annotation)
        m_controller->AddNewReplayToAnnotation(m_annotation);
}

void AddReplayToAnnotationCommand::UndoAction()
{
    if (m_controller)
        m_controller->CloseAnnotationPopUp(m_popUpKey);
}

void AddReplayToAnnotationCommand::RedoAction()
{
    if (m_controller)
        m_controller->CloseAnnotationPopUp(m_popUpKey);
}

} // namespace KWB
} // namespace Corvanta
