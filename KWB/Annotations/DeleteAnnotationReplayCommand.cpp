#include "KWB/Annotations/DeleteAnnotationReplayCommand.h"

#include "KWB/Annotations/AnnotationController.h"

namespace Corvanta {
namespace KWB {

DeleteAnnotationReplayCommand::DeleteAnnotationReplayCommand(const AnnotationInfo& ownerKey, const AnnotationInfo& parentKey, const AnnotationInfo& replyKey, PdfDocument* document, AnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_document(document), m_controller(controller), m_ownerKey(ownerKey), m_parentKey(parentKey), m_replyKey(replyKey)
{
}

void DeleteAnnotationReplayCommand::FirstTimeRedoAction()
{
    if (!m_controller)
        return;
    m_controller->CloseAnnotationsPopUp(m_ownerKey);
    m_controller->RemoveReplayFromAnnotation(m_parentKey, m_replyKey, true);
}

void DeleteAnnotationReplayCommand::UndoAction()
{
    if (m_controller)
        m_controller->CloseAnnotationsPopUp(m_ownerKey);
}

void DeleteAnnotationReplayCommand::RedoAction()
{
    if (m_controller)
        m_controller->CloseAnnotationsPopUp(m_ownerKey);
}

} // namespace KWB
} // namespace Corvanta
