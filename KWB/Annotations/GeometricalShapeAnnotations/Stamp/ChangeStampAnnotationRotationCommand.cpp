#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/ChangeStampAnnotationRotationCommand.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationController.h"

namespace Corvanta {
namespace KWB {

ChangeStampAnnotationRotationCommand::ChangeStampAnnotationRotationCommand(
    const AnnotationInfo& info, const QTransform& oldMatrix, const QTransform& newMatrix, const QRectF& oldRect,
    const QRectF& newRect, PdfDocument* document, StampAnnotationController* controller)
    : UndoCommand(document, nullptr, nullptr), m_info(info), m_oldMatrix(oldMatrix), m_newMatrix(newMatrix),
      m_oldRect(oldRect), m_newRect(newRect), m_controller(controller)
{
}

ChangeStampAnnotationRotationCommand::~ChangeStampAnnotationRotationCommand() = default;

void ChangeStampAnnotationRotationCommand::UndoAction()
{
    if (m_controller)
        m_controller->SetStampRotation(m_info, m_oldMatrix, m_oldRect, true);
}

void ChangeStampAnnotationRotationCommand::FirstTimeRedoAction()
{
    if (m_controller)
        m_controller->SetStampRotation(m_info, m_newMatrix, m_newRect, false);
}

void ChangeStampAnnotationRotationCommand::RedoAction()
{
    if (m_controller)
        m_controller->SetStampRotation(m_info, m_newMatrix, m_newRect, true);
}

} // namespace KWB
} // namespace Corvanta
