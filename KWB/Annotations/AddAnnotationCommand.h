#pragma once
// Adds the annotation a creation tool asked for. The command owns the
// creation record. A creation that makes no page item fails the first run,
// so the stack rolls the document back and keeps nothing.
// Undo and redo follow the document's own snapshot and only bring the views
// in line with it (UndoCommand.h); annotations are named by their keys, so
// that rebuilt items are found again.

#include "KWB/UndoCommand.h"
#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/Annotations/AnnotationCreationData.h"

#include <memory>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class AnnotationViewItem;
class MainDocViewPageItem;

class AddAnnotationCommand : public UndoCommand {
public:
    AddAnnotationCommand(AnnotationCreationData* data, MainDocViewPageItem* pageItem, PdfDocument* document, AnnotationController* controller);
    ~AddAnnotationCommand() override = default;

    AnnotationInfo GetAnnotationInfo() const { return m_key; }
    AnnotationViewItem* GetViewItem() const { return m_item; }

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    PdfDocument* m_document;
    AnnotationController* m_controller;
    std::unique_ptr<AnnotationCreationData> m_data;
    MainDocViewPageItem* m_pageItem;
    AnnotationInfo m_key;
    AnnotationViewItem* m_item = nullptr;
};

} // namespace KWB
} // namespace Corvanta
