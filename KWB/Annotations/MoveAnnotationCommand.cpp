/*
 * Moves one annotation through the controller when first executed; later undo and redo call the
 * same method with a zero offset. Without a controller nothing happens.
 */
#include "KWB/Annotations/MoveAnnotationCommand.h"

#include "KWB/Annotations/AnnotationController.h"

namespace Corvanta {
namespace KWB {

MoveAnnotationCommand::MoveAnnotationCommand(const AnnotationInfo& key, const QPointF& offset, PdfDocument* document, AnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_document(document), m_controller(controller), m_key(key), m_offset(offset)
{
}

void MoveAnnotationCommand::FirstTimeRedoAction()
{
    if (m_controller)
        m_controller->MoveAnnotation(m_key, m_offset);
}

void MoveAnnotationCommand::UndoAction()
{
    // The snapshot already holds the old position, so passing the negated offset would shift the
    // annotation twice.
    if (m_controller)
        m_controller->MoveAnnotation(m_key, QPointF(0, 0));
}

void MoveAnnotationCommand::RedoAction()
{
    if (m_controller)
        m_controller->MoveAnnotation(m_key, QPointF(0, 0));
}

} // namespace KWB
} // namespace Corvanta
