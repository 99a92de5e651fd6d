#pragma once
// Moves the annotations of a group by one offset in model space.
// Undo and redo follow the document's own snapshot and only bring the views
// in line with it (UndoCommand.h); annotations are named by their keys, so
// that rebuilt items are found again.

#include "KWB/UndoCommand.h"
#include "KWB/Annotations/Model/Annotation.h"

#include <QPointF>
#include <QVector>

namespace Corvanta {
namespace KWB {

class AnnotationController;

class MoveMultipleAnnotationsCommand : public UndoCommand {
public:
    MoveMultipleAnnotationsCommand(const QVector<AnnotationInfo>& keys, const QPointF& offset, PdfDocument* document, AnnotationController* controller);
    ~MoveMultipleAnnotationsCommand() override = default;

    QVector<AnnotationInfo> GetKeys() const { return m_keys; }
    QPointF GetOffset() const { return m_offset; }

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    PdfDocument* m_document;
    AnnotationController* m_controller;
    QVector<AnnotationInfo> m_keys;
    QPointF m_offset;
};

} // namespace KWB
} // namespace Corvanta
