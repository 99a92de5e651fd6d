#pragma once
// Gives an annotation a new rectangle (a resize).
// Undo and redo follow the document's own snapshot and only bring the views
// in line with it (UndoCommand.h); annotations are named by their keys, so
// that rebuilt items are found again.

#include "KWB/UndoCommand.h"
#include "KWB/Annotations/Model/Annotation.h"

#include <QRectF>

namespace Corvanta {
namespace KWB {

class AnnotationController;

class ChangeAnnotationBoundingRectSizeCommand : public UndoCommand {
public:
    ChangeAnnotationBoundingRectSizeCommand(const AnnotationInfo& key, const QRectF& oldRect, const QRectF& newRect, PdfDocument* document, AnnotationController* controller);
    ~ChangeAnnotationBoundingRectSizeCommand() override = default;

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    PdfDocument* m_document;
    AnnotationController* m_controller;
    AnnotationInfo m_key;
    QRectF m_oldRect;
    QRectF m_newRect;
};

} // namespace KWB
} // namespace Corvanta
