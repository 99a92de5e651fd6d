/*
 * Keeps the executed commands in a list with a position in it: m_index is the command the next
 * undo reverses, -1 when there is none, and the commands after it wait for redo. Push, Undo and
 * Redo run the command first and move the index only if it reports success. SetClean empties the
 * list, so index -1 stands for the saved state until the limit drops a command and
 * m_cleanReachable turns false.
 */
#include "KWB/UndoStack.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/UndoCommand.h"
#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

UndoStack::UndoStack(int limit, QObject* parent) : QObject(parent), m_limit(limit) {}

UndoStack::~UndoStack()
{
    DeleteFrom(0);
}

void UndoStack::DeleteFrom(int first)
{
    // The callers pass 0 or m_index + 1, so first is never negative and the loop ends at the
    // latest with an empty list.
    while (m_commands.size() > first)
        delete m_commands.takeLast();
}

bool UndoStack::Push(UndoCommand* command)
{
    if (!command)
        return false;
    // A command built without a view gets the view that owns this stack, so
    // that a failing undo or redo closes its document as for any other.
    if (!command->GetView())
        command->SetView(qobject_cast<MainDocView*>(parent()));
    // The command runs before the history is touched, so a failure leaves the undone commands
    // available for redo.
    if (!command->Redo()) {
        delete command;
        return false;
    }
    if (m_canRedo) {
        // With 5 commands and index 2, commands 4 and 3 are deleted and the new one becomes number
        // 3. At least one place is freed, so the limit needs no check on this path.
        DeleteFrom(m_index + 1);
        m_canRedo = false;
        m_commands.append(command);
        ++m_index;
        if (m_index == 0)
            emit CleanChanged(false);
        emit CanRedoChanged(false);
    } else {
        if (m_limit > 0 && m_commands.size() >= m_limit) {
            delete m_commands.takeFirst();
            // Dropping the oldest command shifts the others down by one. With a limit of 3 and
            // index 2, the index goes to 1 here and back to 2 after the append.
            --m_index;
            m_cleanReachable = false;
        } else if (m_commands.isEmpty()) {
            m_cleanReachable = true;
            emit CleanChanged(false);
        }
        m_commands.append(command);
        ++m_index;
    }
    if (!m_canUndo) {
        m_canUndo = true;
        emit CanUndoChanged(true);
    }
    return true;
}

void UndoStack::Undo()
{
    // The bounds are checked beside the flag because ClearAllStack empties the list without
    // resetting flag or index.
    if (!m_canUndo || m_index < 0 || m_index >= m_commands.size())
        return;
    bool undone = false;
    try {
        undone = m_commands[m_index]->Undo();
    } catch (const KWB::Error& error) {
        KWB_LOG << Message(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message(error);
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
    // A failed undo changed nothing the stack counts: the index stays with
    // the command (the checks below then find nothing new).
    if (undone)
        --m_index;
    if (m_index < 0) {
        m_canUndo = false;
        emit CanUndoChanged(false);
    }
    // True after the first undo from the top: 3 commands and index 1 give 3 == 1 + 2. The next
    // undo gives index 0 and no match, so redo is announced once.
    if (m_commands.size() == m_index + 2) {
        m_canRedo = true;
        emit CanRedoChanged(true);
    }
    if (m_index == -1 && m_cleanReachable)
        emit CleanChanged(true);
}

void UndoStack::Redo()
{
    if (!m_canRedo || m_index + 1 >= m_commands.size())
        return;
    bool redone = false;
    try {
        redone = m_commands[m_index + 1]->Redo();
    } catch (const KWB::Error& error) {
        KWB_LOG << Message(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message(error);
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
    // A failed redo leaves the index where it was, and with it every state.
    if (!redone)
        return;
    ++m_index;
    if (m_index == m_commands.size() - 1) {
        m_canRedo = false;
        emit CanRedoChanged(false);
    }
    // Index 0 means the stack has just left its bottom, where undo was off and the state may have
    // been clean.
    if (m_index == 0) {
        m_canUndo = true;
        emit CanUndoChanged(true);
        emit CleanChanged(false);
    }
}

void UndoStack::SetClean()
{
    DeleteFrom(0);
    m_canUndo = false;
    m_canRedo = false;
    m_cleanReachable = true;
    m_index = -1;
    // All members are set before the first signal, so a listener that asks the stack already gets
    // the new state. The signals go out even if nothing changed.
    emit CleanChanged(true);
    emit CanUndoChanged(false);
    emit CanRedoChanged(false);
}

void UndoStack::ClearAllStack()
{
    DeleteFrom(0);
}

void UndoStack::UpdateStackState()
{
    emit CanRedoChanged(m_canRedo);
    emit CanUndoChanged(m_canUndo);
    emit CleanChanged(IsClean());
}

void UndoStack::AnnounceChangeOutside()
{
    emit CleanChanged(false);
}

void UndoStack::DiscardRedo()
{
    if (!m_canRedo)
        return;
    DeleteFrom(m_index + 1);
    m_canRedo = false;
    emit CanRedoChanged(false);
}

void UndoStack::DisableStackState()
{
    emit CanRedoChanged(false);
    emit CanUndoChanged(false);
}

} // namespace KWB
} // namespace Corvanta
