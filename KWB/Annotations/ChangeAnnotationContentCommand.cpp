#include "KWB/Annotations/ChangeAnnotationContentCommand.h"

#include "KWB/Annotations/AnnotationController.h"

namespace Corvanta {
namespace KWB {

ChangeAnnotationContentCommand::ChangeAnnotationContentCommand(const QMap<AnnotationInfo, QPair<QString, QString>>& changes, PdfDocument* document, AnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_document(document), m_controller(controller)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        m_oldTexts.insert(it.key(), it.value().first);
        m_newTexts.insert(it.key(), it.value().second);
    }
}

void ChangeAnnotationContentCommand::FirstTimeRedoAction()
{
    if (m_controller)
        m_controller->MultipleChangeContentText(m_newTexts, false);
}

void ChangeAnnotationContentCommand::UndoAction()
{
    if (m_controller)
        m_controller->MultipleChangeContentText(m_oldTexts, true);
}

void ChangeAnnotationContentCommand::RedoAction()
{
    if (m_controller)
        m_controller->MultipleChangeContentText(m_newTexts, true);
}

} // namespace KWB
} // namespace Corvanta
