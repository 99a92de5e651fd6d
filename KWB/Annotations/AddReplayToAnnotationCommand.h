#pragma once
// Adds a reply to an annotation from its open note; undo and redo close
// the note, which shows the document's replies when it opens again.
// Undo and redo follow the document's own snapshot and only bring the views
// in line with it (UndoCommand.h); annotations are named by their keys, so
// that rebuilt items are found again.

#include "KWB/UndoCommand.h"
#include "KWB/Annotations/Model/Annotation.h"

namespace Corvanta {
namespace KWB {

class AnnotationController;

class AddReplayToAnnotationCommand : public UndoCommand {
public:
    AddReplayToAnnotationCommand(const AnnotationInfo& popUpKey, AnnotationPtr annotation, PdfDocument* document, AnnotationController* controller);
    ~AddReplayToAnnotationCommand() override = default;

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    PdfDocument* m_document;
    AnnotationController* m_controller;
    AnnotationInfo m_popUpKey;
    AnnotationPtr m_annotation;
};

} // namespace KWB
} // namespace Corvanta
