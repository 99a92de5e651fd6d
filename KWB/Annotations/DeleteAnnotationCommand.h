#pragma once
// Deletes one annotation; undo rebuilds its page item from the key.
// Undo and redo follow the document's own snapshot and only bring the views
// in line with it (UndoCommand.h); annotations are named by their keys, so
// that rebuilt items are found again.

#include "KWB/UndoCommand.h"
#include "KWB/Annotations/Model/Annotation.h"

namespace Corvanta {
namespace KWB {

class AnnotationController;
class AnnotationViewItem;

class DeleteAnnotationCommand : public UndoCommand {
public:
    DeleteAnnotationCommand(const AnnotationInfo& key, AnnotationViewItem* item, PdfDocument* document, AnnotationController* controller);
    ~DeleteAnnotationCommand() override = default;

    AnnotationViewItem* GetViewItem() const { return m_item; }

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    PdfDocument* m_document;
    AnnotationController* m_controller;
    AnnotationInfo m_key;
    AnnotationViewItem* m_item;
};

} // namespace KWB
} // namespace Corvanta
