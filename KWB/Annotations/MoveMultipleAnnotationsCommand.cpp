/*
 * Moves a group of annotations by one common offset, handing all keys to the controller in a
 * single call. Only the first execution passes the real offset.
 */
#include "KWB/Annotations/MoveMultipleAnnotationsCommand.h"

#include "KWB/Annotations/AnnotationController.h"

namespace Corvanta {
namespace KWB {

MoveMultipleAnnotationsCommand::MoveMultipleAnnotationsCommand(const QVector<AnnotationInfo>& keys, const QPointF& offset, PdfDocument* document, AnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_document(document), m_controller(controller), m_keys(keys), m_offset(offset)
{
}

void MoveMultipleAnnotationsCommand::FirstTimeRedoAction()
{
    if (m_controller)
        m_controller->MoveMultipleAnnotations(m_keys, m_offset);
}

void MoveMultipleAnnotationsCommand::UndoAction()
{
    if (m_controller)
        m_controller->MoveMultipleAnnotations(m_keys, QPointF(0, 0));
}

void MoveMultipleAnnotationsCommand::RedoAction()
{
    // Zero here too: the restored document already contains the move, and the stored offset would
    // apply it a second time.
    if (m_controller)
        m_controller->MoveMultipleAnnotations(m_keys, QPointF(0, 0));
}

} // namespace KWB
} // namespace Corvanta
