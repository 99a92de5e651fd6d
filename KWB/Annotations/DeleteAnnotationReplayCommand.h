#pragma once
// Removes a reply (with its own replies) from the annotation that has it;
// the owner's open note closes first, and on undo and redo.
// Undo and redo follow the document's own snapshot and only bring the views
// in line with it (UndoCommand.h); annotations are named by their keys, so
// that rebuilt items are found again.

#include "KWB/UndoCommand.h"
#include "KWB/Annotations/Model/Annotation.h"

namespace Corvanta {
namespace KWB {

class AnnotationController;

class DeleteAnnotationReplayCommand : public UndoCommand {
public:
    DeleteAnnotationReplayCommand(const AnnotationInfo& ownerKey, const AnnotationInfo& parentKey, const AnnotationInfo& replyKey, PdfDocument* document, AnnotationController* controller);
    ~DeleteAnnotationReplayCommand() override = default;

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    PdfDocument* m_document;
    AnnotationController* m_controller;
    AnnotationInfo m_ownerKey;
    AnnotationInfo m_parentKey;
    AnnotationInfo m_replyKey;
};

} // namespace KWB
} // namespace Corvanta
