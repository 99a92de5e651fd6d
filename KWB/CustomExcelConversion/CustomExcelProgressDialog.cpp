/*
 * Builds a MainProgressDialog for the worker's next run and joins the two by signals. It waits out
 * the current run, cuts the overlay's earlier dialog off from the worker, and only then creates,
 * places and connects the new one. No run is started here; the caller gets the dialog back.
 */
#include "KWB/CustomExcelConversion/CustomExcelProgressDialog.h"

#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

MainProgressDialog* OpenCustomExcelProgressDialog(CustomExcelDocWorker* worker, MainDocView* view, bool cancellable,
                                                  bool cancelClosesDialog)
{
    if (worker->isRunning())
        worker->wait();
    MainDocViewOverlay* overlay = view ? view->GetOverlay() : nullptr;
    if (QDialog* earlier = overlay ? overlay->GetDialog() : nullptr)
        QObject::disconnect(worker, nullptr, earlier, nullptr);
    auto* dialog = new MainProgressDialog(cancellable, view);
    if (overlay)
        overlay->SetDialog(dialog);
    QObject::connect(worker, &CustomExcelDocWorker::ActivationStarted, dialog, &MainProgressDialog::Initialize);
    QObject::connect(worker, &CustomExcelDocWorker::Progress, dialog, &MainProgressDialog::SetProgress);
    QObject::connect(worker, &QThread::finished, dialog, &QDialog::accept);
    // A worker thread that cannot be made fails with no end of its own.
    QObject::connect(worker, &CustomExcelDocWorker::OperationError, dialog, &QDialog::accept);
    // Without this connection the dialog stays open after a cancel until the thread has finished.
    if (cancelClosesDialog)
        QObject::connect(worker, &CustomExcelDocWorker::OperationCancelled, dialog, &QDialog::accept);
    QObject::connect(dialog, &MainProgressDialog::CancelClicked, worker, &CustomExcelDocWorker::Cancel);
    return dialog;
}

} // namespace KWB
} // namespace Corvanta
