/*
 * Runs one document edit in either direction and turns exceptions into a success flag. redo() has
 * two paths: until the first run has succeeded it takes a snapshot and makes the change,
 * afterwards it asks the document to reapply the step. Redo() and Undo() wrap the void Qt
 * overrides and return the flag that those leave in m_succeeded.
 */
#include "KWB/UndoCommand.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QPointer>

namespace Corvanta {
namespace KWB {

UndoCommand::UndoCommand(PdfDocument* document, QUndoCommand* parent, MainDocView* view)
    : QUndoCommand(parent), m_view(view), m_document(document)
{
}

UndoCommand::~UndoCommand() = default;

bool UndoCommand::Redo()
{
    redo();
    return m_succeeded;
}

bool UndoCommand::Undo()
{
    undo();
    return m_succeeded;
}

void UndoCommand::CloseView()
{
    if (m_view)
        m_view->CloseDocument();
}

void UndoCommand::undo()
{
    // Cleared before the attempt and set as the last step, so an exception from the document or
    // from UndoAction leaves it false.
    m_succeeded = false;
    try {
        m_document->Undo(true);
        // The document is restored first, because the derived class refreshes from the restored
        // state.
        UndoAction();
        m_succeeded = true;
    } catch (const DOD::Error& error) {
        ErrorMessageDialog::ShowError(error);
        CloseView();
    } catch (const KWB::Error& error) {
        ErrorMessageDialog::ShowError(error);
        CloseView();
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
}

void UndoCommand::redo()
{
    if (m_firstTime) {
        bool snapshotTaken = false;
        // Rolls back to this command's own snapshot, if it was taken.
        auto rollBack = [&] {
            // If TakeSnapshot itself threw, an undo here would take back the step of an earlier
            // command.
            if (!snapshotTaken)
                return;
            // This runs inside the catch blocks of the first run, so an error of the rollback is
            // handled here and does not replace the one being handled.
            try {
                m_document->Undo(false);
            } catch (const DOD::Error& error) {
                ErrorMessageDialog::ShowError(error);
            } catch (const KWB::Error& error) {
                ErrorMessageDialog::ShowError(error);
            } catch (...) {
                KWB_LOG << Message("Unknown exception raised");
            }
        };
        try {
            m_document->TakeSnapshot();
            snapshotTaken = true;
            FirstTimeRedoAction();
            // Cleared only after the action has returned; a failed first run therefore leaves the
            // command in its first-time state.
            m_firstTime = false;
            m_succeeded = true;
        } catch (const DOD::Error& error) {
            ErrorMessageDialog::ShowError(error);
            rollBack();
            m_succeeded = false;
        } catch (const KWB::Error& error) {
            ErrorMessageDialog::ShowError(error);
            rollBack();
            m_succeeded = false;
        } catch (...) {
            KWB_LOG << Message("Some unknown exception is caught");
            rollBack();
            m_succeeded = false;
        }
        return;
    }
    m_succeeded = false;
    try {
        m_document->Redo();
        RedoAction();
        m_succeeded = true;
    } catch (const DOD::Error& error) {
        KWB_LOG << Message("DOD::Error error");
        ErrorMessageDialog::ShowError(error);
        CloseView();
    } catch (const KWB::Error& error) {
        KWB_LOG << Message("DOD::Error error");
        ErrorMessageDialog::ShowError(error);
        CloseView();
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
}

} // namespace KWB
} // namespace Corvanta
