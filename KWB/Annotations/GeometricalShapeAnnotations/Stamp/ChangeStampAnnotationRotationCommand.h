#pragma once
// Changes a stamp's appearance matrix and rectangle together, with undo and
// redo: the first run writes the new values, undo and later redos only
// announce what the document's restored snapshot holds. Never merges.

#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/UndoCommand.h"

#include <QPointer>
#include <QRectF>
#include <QTransform>

namespace Corvanta {
namespace KWB {

class StampAnnotationController;

class ChangeStampAnnotationRotationCommand : public UndoCommand {
public:
    ChangeStampAnnotationRotationCommand(const AnnotationInfo& info, const QTransform& oldMatrix,
                                         const QTransform& newMatrix, const QRectF& oldRect, const QRectF& newRect,
                                         PdfDocument* document, StampAnnotationController* controller);
    ~ChangeStampAnnotationRotationCommand() override;

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    AnnotationInfo m_info;
    QTransform m_oldMatrix;
    QTransform m_newMatrix;
    QRectF m_oldRect;
    QRectF m_newRect;
    QPointer<StampAnnotationController> m_controller;
};

} // namespace KWB
} // namespace Corvanta
