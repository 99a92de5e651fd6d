/*
 * Forwards the start, progress and message events of a document opening to the base panel's own
 * methods, so cancel handling stays in one place: after a cancel, SetProgress drops late progress
 * events.
 */
#include "KWB/Dialogs/ListeningProgressDialog.h"

namespace Corvanta {
namespace KWB {

ListeningProgressDialog::ListeningProgressDialog(bool flag, QWidget* parent) : MainProgressDialog(flag, parent) {}

ListeningProgressDialog::~ListeningProgressDialog() = default;

void ListeningProgressDialog::DocumentFactoryAboutToStart(MainDocumentDispatcher*, DocumentFactory*) {}
void ListeningProgressDialog::OnDocumentOpenCancelled(MainDocumentDispatcher*, DocumentFactory*) {}
void ListeningProgressDialog::OnDocumentOpenFailed(MainDocumentDispatcher*, DocumentFactory*) {}
void ListeningProgressDialog::OnDocumentSuccessfullyOpened(DocumentFactory*, IReadOnlyDoc*) {}
// The end of the work neither fills the bar nor closes the panel here.
void ListeningProgressDialog::OnFinished() {}

void ListeningProgressDialog::OnMessageChanged(const QString& message)
{
    SetMessage(message);
}

void ListeningProgressDialog::OnProgress(int value)
{
    SetProgress(value);
}

// Passes range, start value and first message on together, so bar and label begin in step.
void ListeningProgressDialog::OnStarted(int minValue, int maxValue, int initialValue, const QString& message)
{
    Initialize(minValue, maxValue, initialValue, message);
}

void ListeningProgressDialog::OnUnsupportedDocumentFormat(MainDocumentDispatcher*, DocumentFactory*) {}
void ListeningProgressDialog::OnWrongPasswordForDocument(MainDocumentDispatcher*, DocumentFactory*) {}

} // namespace KWB
} // namespace Corvanta
