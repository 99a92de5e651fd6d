#pragma once
// An undoable edit of a PDF document.
//
// A command keeps none of the state it changes: its first run takes a
// snapshot of the document and then changes it (FirstTimeRedoAction); undo
// restores the snapshot and lets the command bring the views up to date
// (UndoAction); every later redo has the library reapply the undone step and
// again lets the command refresh (RedoAction).
//
// Failures: a first run that fails is rolled back to this command's own
// snapshot (never further: when the snapshot itself could not be taken there
// is nothing of this command to roll back) and shown in the error box for
// library and document errors; the command then reports failure through
// Redo() and is never kept. A failing undo or later redo shows the error and
// closes the view's document, since the document no longer matches its
// history. GUI thread only.

#include <QUndoCommand>

namespace Corvanta {
namespace KWB {

class MainDocView;
class PdfDocument;

class UndoCommand : public QUndoCommand {
public:
    UndoCommand(PdfDocument* document, QUndoCommand* parent, MainDocView* view);
    ~UndoCommand() override;

    void undo() override;
    void redo() override;

    // Run redo() and undo() and tell whether the run succeeded (a failure
    // has been shown and handled as described above).
    bool Redo();
    bool Undo();

    PdfDocument* GetDocument() const { return m_document; }
    MainDocView* GetView() const { return m_view; }
    // The view whose document a failing undo or redo closes; the undo stack
    // gives a command built without one its own view.
    void SetView(MainDocView* view) { m_view = view; }

protected:
    virtual void UndoAction() = 0;
    virtual void FirstTimeRedoAction() = 0;
    virtual void RedoAction() = 0;

private:
    void CloseView();

    bool m_firstTime = true;
    bool m_succeeded = true;
    MainDocView* m_view;
    PdfDocument* m_document;
};

} // namespace KWB
} // namespace Corvanta
