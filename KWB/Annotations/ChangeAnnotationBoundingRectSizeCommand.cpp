#include "KWB/Annotations/ChangeAnnotationBoundingRectSizeCommand.h"

#include "KWB/Annotations/AnnotationController.h"

namespace Corvanta {
namespace KWB {

ChangeAnnotationBoundingRectSizeCommand::ChangeAnnotationBoundingRectSizeCommand(const AnnotationInfo& key, const QRectF& oldRect, const QRectF& newRect, PdfDocument* document, AnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_document(document), m_controller(controller), m_key(key), m_oldRect(oldRect), m_newRect(newRect)
{
}

void ChangeAnnotationBoundingRectSizeCommand::FirstTimeRedoAction()
{
    if (m_controller)
        m_controller->ChangeBoundingRectSize(m_key, m_newRect, false);
}

void ChangeAnnotationBoundingRectSizeCommand::UndoAction()
{
    if (m_controller)
        m_controller->ChangeBoundingRectSize(m_key, m_oldRect, true);
}

void ChangeAnnotationBoundingRectSizeCommand::RedoAction()
{
    if (m_controller)
        m_controller->ChangeBoundingRectSize(m_key, m_newRect, true);
}

} // namespace KWB
} // namespace Corvanta
