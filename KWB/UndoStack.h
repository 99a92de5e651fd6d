#pragma once
// The executed commands of one document view, oldest first.
//
// Push executes a command and keeps it; Undo and Redo move through the kept
// commands. At most `limit` commands are kept: pushing beyond drops the
// oldest, after which undoing everything no longer reaches the saved state,
// so the stack does not report clean again until SetClean (after a save).
// The stack owns its commands and deletes them newest first. No exception
// leaves Undo or Redo; an undo or redo that fails (the command reports it)
// leaves the index, and with it the states, where they were. GUI thread
// only.

#include <QList>
#include <QObject>

namespace Corvanta {
namespace KWB {

class UndoCommand;

class UndoStack : public QObject {
    Q_OBJECT

public:
    UndoStack(int limit, QObject* parent = nullptr);
    ~UndoStack() override;

    // Executes the command; false (and the command deleted, nothing
    // changed, nothing emitted) when its first run failed. Owns it in every
    // case.
    bool Push(UndoCommand* command);

    // Deletes every command, leaving flags, index and listeners untouched.
    void ClearAllStack();
    void ClearPartOfStack() {}

    bool CanUndo() const { return m_canUndo; }
    bool CanRedo() const { return m_canRedo; }
    bool IsClean() const { return m_cleanReachable && m_index == -1; }
    int Count() const { return m_commands.size(); }
    int GetIndex() const { return m_index; }

    // Re-emits the three states (can redo, can undo, clean), in that order.
    void UpdateStackState();
    // Emits "cannot redo" and "cannot undo" without changing the state.
    void DisableStackState();
    // Announces a change of the document that keeps no command (a form
    // field filled in): emits "not clean"; the stack's own state stays, and
    // the next SetClean announces "clean" again.
    void AnnounceChangeOutside();
    // The document dropped its redo steps (a change outside the commands):
    // the undone commands go too, and redo is off.
    void DiscardRedo();

public slots:
    void SetClean();
    void Undo();
    void Redo();

signals:
    void CanRedoChanged(bool canRedo);
    void CanUndoChanged(bool canUndo);
    void CleanChanged(bool clean);

private:
    void DeleteFrom(int first);

    bool m_canRedo = false;
    bool m_canUndo = false;
    bool m_cleanReachable = true;
    int m_index = -1;
    int m_limit;
    QList<UndoCommand*> m_commands;
};

} // namespace KWB
} // namespace Corvanta
