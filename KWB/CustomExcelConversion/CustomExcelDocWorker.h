#pragma once
// The document's one custom spreadsheet worker thread: runs one request
// (CECOperationData) at a time through the document's custom spreadsheet
// converter, or for the custom spreadsheet conversion through its document
// converter, with a progress monitor of its own whose signals leave under
// the worker's. Each StartOperation ends with exactly one of
// OperationError, OperationCancelled and OperationFinished, emitted on the
// worker thread after the call returned, carrying the record back; the
// worker does not touch the record afterwards. A cancel that the engine
// turned into its abort error is reported as a cancel.

#include "KWB/CustomExcelConversion/CECOperationData.h"

#include <QString>
#include <QThread>

namespace Corvanta {
namespace KWB {

class CECDocConverter;
class DocumentConverter;
class MainDocView;
class MainProgressDialog;
class ProgressMonitor;

class CustomExcelDocWorker : public QThread {
    Q_OBJECT
public:
    CustomExcelDocWorker(CECDocConverter* cecDocConverter, DocumentConverter* documentConverter, QObject* parent);
    // Cancels a running request and waits for it.
    ~CustomExcelDocWorker() override;

    // Runs `request` on the thread; waits first for a previous run that is
    // still winding down.
    void StartOperation(CECOperationData* request);

    // Opens the progress dialog of the next request on `view`'s overlay (no
    // parent without a view) and wires it to this worker: its progress, its
    // end (and, with `cancelClosesDialog`, a cancel) close it, its Cancel
    // cancels. A run still winding down is waited for first, and the dialog
    // that run reported to is cut off from the worker before the next run
    // starts, so that no receiver of the worker's signals is disconnected
    // while the thread emits to it.
    MainProgressDialog* OpenProgressDialog(MainDocView* view, bool cancellable, bool cancelClosesDialog);

public slots:
    void Cancel();

signals:
    void ActivationStarted(int minValue, int maxValue, int initialValue, QString message);
    void MessageChanged(QString message);
    void OperationCancelled(CECOperationData* request);
    void OperationFinished(CECOperationData* request);
    void OperationError(CECOperationData* request);
    void Progress(int value);

protected:
    void run() override;

private:
    DocumentConverter* m_documentConverter;
    CECDocConverter* m_cecDocConverter;
    ProgressMonitor* m_progressMonitor;
    CECOperationData* m_currentOperation = nullptr;
};

} // namespace KWB
} // namespace Corvanta
