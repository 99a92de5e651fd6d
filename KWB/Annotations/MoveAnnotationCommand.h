#pragma once
// Moves one annotation by an offset in model space.
// Undo and redo follow the document's own snapshot and only bring the views
// in line with it (UndoCommand.h); annotations are named by their keys, so
// that rebuilt items are found again.

#include "KWB/UndoCommand.h"
#include "KWB/Annotations/Model/Annotation.h"

#include <QPointF>

namespace Corvanta {
namespace KWB {

class AnnotationController;

class MoveAnnotationCommand : public UndoCommand {
public:
    MoveAnnotationCommand(const AnnotationInfo& key, const QPointF& offset, PdfDocument* document, AnnotationController* controller);
    ~MoveAnnotationCommand() override = default;

    AnnotationInfo GetAnnotationInfo() const { return m_key; }
    QPointF GetOffset() const { return m_offset; }

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    PdfDocument* m_document;
    AnnotationController* m_controller;
    AnnotationInfo m_key;
    QPointF m_offset;
};

} // namespace KWB
} // namespace Corvanta
