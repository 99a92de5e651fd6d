#pragma once
// The document's one custom spreadsheet worker thread: runs one request
// (CECOperationData) at a time through the document's custom spreadsheet
// converter, or for the custom spreadsheet conversion through its document
// converter, with a progress monitor of its own whose signals leave under
// the worker's. Each StartOperation ends with exactly one of
// OperationError, OperationCancelled and OperationFinished, emitted on the
// worker thread after the call returned, carrying the record back; the
// worker does not touch the record afterwards. A cancel that the engine
// turned into its abort error is reported as a cancel. Its progress dialog
// is opened by KWB/CustomExcelConversion/CustomExcelProgressDialog.h.

#include "KWB/CustomExcelConversion/Model/CECOperationData.h"

#include <QString>
#include <QThread>

namespace Corvanta {
namespace KWB {

class CECDocConverter;
class DocumentConverter;
class ProgressMonitor;

class CustomExcelDocWorker : public QThread {
    Q_OBJECT
public:
    CustomExcelDocWorker(CECDocConverter* cecDocConverter, DocumentConverter* documentConverter, QObject* parent);
    // Cancels a running request and waits for it.
    ~CustomExcelDocWorker() override;

    // Runs `request` on the thread; waits first for a previous run that is
    // still winding down. A thread that cannot be made fails the request:
    // OperationError with ERR_NOT_ENOUGH_RESOURCES, queued to the thread
    // the worker object lives in, and no QThread::finished.
    void StartOperation(CECOperationData* request);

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
