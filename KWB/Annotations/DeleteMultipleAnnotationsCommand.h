#pragma once
// Deletes the selected annotations in one step; undo rebuilds their page
// items from the keys.
// Undo and redo follow the document's own snapshot and only bring the views
// in line with it (UndoCommand.h); annotations are named by their keys, so
// that rebuilt items are found again.

#include "KWB/UndoCommand.h"
#include "KWB/Annotations/Model/Annotation.h"

#include <QList>
#include <QVector>

namespace Corvanta {
namespace KWB {

class AnnotationController;
class AnnotationViewItem;

class DeleteMultipleAnnotationsCommand : public UndoCommand {
public:
    DeleteMultipleAnnotationsCommand(const QVector<AnnotationInfo>& keys, QList<AnnotationViewItem*> items, PdfDocument* document, AnnotationController* controller);
    ~DeleteMultipleAnnotationsCommand() override = default;

    QVector<AnnotationInfo> GetKeys() const { return m_keys; }

protected:
    void UndoAction() override;
    void FirstTimeRedoAction() override;
    void RedoAction() override;

private:
    PdfDocument* m_document;
    AnnotationController* m_controller;
    QVector<AnnotationInfo> m_keys;
    QList<AnnotationViewItem*> m_items;
};

} // namespace KWB
} // namespace Corvanta
