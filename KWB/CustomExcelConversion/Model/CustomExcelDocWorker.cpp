/*
 * Runs custom spreadsheet requests one at a time on a thread of its own and reports how each
 * ended. StartOperation stores the request and resets the shared monitor before the thread starts;
 * run then picks the call by operation kind and lets it fill the record. Afterwards the error and
 * the cancel state together decide which outcome signal carries the record back. Requests are not
 * deleted here, and a cancel takes effect only where the running operation looks at the monitor.
 */
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"

#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Conversion/Model/DocumentConverter.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/Model/ThreadStart.h"

#include <new>

namespace Corvanta {
namespace KWB {

CustomExcelDocWorker::CustomExcelDocWorker(CECDocConverter* cecDocConverter, DocumentConverter* documentConverter,
                                           QObject* parent)
    : QThread(parent), m_documentConverter(documentConverter), m_cecDocConverter(cecDocConverter),
      m_progressMonitor(new ProgressMonitor(ProgressMonitor::Converting, this))
{
    // Registered once for the process, not with every document.
    static const bool registered = [] {
        // Qt needs the types registered under a name before queued signals can carry them. The
        // static initializer runs on the first construction only.
        qRegisterMetaType<CECOperationData::Operation>("CECDocWorker_Operation");
        qRegisterMetaType<CECOperationData::OperationRequest>("CECDocWorker_Operation_Request");
        return true;
    }();
    Q_UNUSED(registered);
    // Relayed on the thread the engine reports on, so that they leave in
    // order with the outcome signals.
    connect(m_progressMonitor, &ProgressMonitor::Started, this, &CustomExcelDocWorker::ActivationStarted,
            Qt::DirectConnection);
    connect(m_progressMonitor, &ProgressMonitor::Progress, this, &CustomExcelDocWorker::Progress, Qt::DirectConnection);
    connect(m_progressMonitor, &ProgressMonitor::MessageChanged, this, &CustomExcelDocWorker::MessageChanged,
            Qt::DirectConnection);
}

CustomExcelDocWorker::~CustomExcelDocWorker()
{
    // Qt does not allow a running QThread to be destroyed. The cancel goes first, so that the wait
    // lasts only until the operation notices it.
    if (isRunning()) {
        m_progressMonitor->Cancel();
        wait();
    }
}

void CustomExcelDocWorker::StartOperation(CECOperationData* request)
{
    // Blocks the caller until the earlier operation has ended, without cancelling it. The request
    // pointer and the monitor are shared with run and must not change under it.
    if (isRunning())
        wait();
    m_currentOperation = request;
    // Reset before the thread starts and not inside run, so that a cancel arriving just after the
    // start is not wiped out.
    m_progressMonitor->Reset();
    // A thread that cannot be made fails the request, reported queued as run
    // reports it: the caller waits for an outcome, the dialog for the end.
    if (!StartThread(this, "custom spreadsheet", request ? &request->error : nullptr))
        QMetaObject::invokeMethod(
            this, [this, request] { emit OperationError(request); }, Qt::QueuedConnection);
}

void CustomExcelDocWorker::Cancel()
{
    // Returns at once; the operation's end is still announced by an outcome signal from run.
    m_progressMonitor->Cancel();
}

void CustomExcelDocWorker::run()
{
    CECOperationData* request = m_currentOperation;
    // Without a request the thread ends and no outcome signal is sent.
    if (!request)
        return;
    ProgressMonitor* monitor = m_progressMonitor;
    Error* error = &request->error;
    // Nothing leaves the thread: memory running out in an operation is its
    // error like any other failure.
    try {
        // The static casts below are valid because each record's constructor fixes its operation
        // and the field is constant.
        switch (request->operation) {
        case CECOperationData::ActivateCustomSpreadsheet:
            m_cecDocConverter->ActivateCustomSpreadsheetMode(monitor, error);
            break;
        case CECOperationData::AddNewTable: {
            auto* data = static_cast<CECAddNewTableData*>(request);
            // Written on failure too, as -1.
            data->tableId = m_cecDocConverter->AddNewTable(data->page, data->rect, monitor, error);
            break;
        }
        case CECOperationData::ConvertToTablePreview: {
            auto* data = static_cast<CECConvertToTablePreviewData*>(request);
            m_cecDocConverter->ConvertToTablePreview(data->previews, data->range, monitor, error);
            break;
        }
        case CECOperationData::ConvertToExcel: {
            auto* data = static_cast<CECConvertToExcelData*>(request);
            if (data->params) {
                m_documentConverter->Convert(data->params, monitor);
                // Convert is given only the job and the monitor, so its failure is read from the
                // job. Without this copy the outcome test below would see no error.
                request->error = data->params->error;
            }
            break;
        }
        case CECOperationData::EnableCustomHorizontalLines:
            m_cecDocConverter->EnableCustomHorizontalLines(
                static_cast<CECEnableCustomHorizontaLineData*>(request)->pages, monitor, error);
            break;
        case CECOperationData::LoadTemplate:
            m_cecDocConverter->LoadCustomExcelTemplate(static_cast<CECLoadTemplateData*>(request)->templatePath,
                                                       monitor, error);
            break;
        case CECOperationData::RecalculateVerticalLines:
            m_cecDocConverter->RecalculateVerticalLines(
                static_cast<CECRecalculateVerticalLinesData*>(request)->tablesByPage, monitor, error);
            break;
        case CECOperationData::RecalculateHorizontalLines:
            m_cecDocConverter->RecalculateCustomHorizontalLines(
                static_cast<CECRecalculateHorizontalLinesData*>(request)->items, monitor, error);
            break;
        case CECOperationData::SaveTemplate:
            m_cecDocConverter->SaveCustomExcelTemplate(static_cast<CECSaveCSTemplateData*>(request)->templatePath,
                                                       monitor, error);
            break;
        case CECOperationData::UpdateNumberOfHorizontalLines:
            m_cecDocConverter->UpdateNumberOfHorizontalLines(
                static_cast<CECUpdateNumberOfHorizontalLinesData*>(request)->page, monitor, error);
            break;
        case CECOperationData::UpdateAllHorizontalLines:
            m_cecDocConverter->UpdateNumberOfHorizontalLines(monitor, error);
            break;
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Building the Error may itself throw. The inner block swallows that, because an exception
        // leaving run would end the process.
        try {
            *error = Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
        } catch (...) {
        }
    } catch (...) {
        try {
            *error = Error(ERR_UNKNOWN, CORVANTA_HERE);
        } catch (...) {
        }
    }

    try {
        // Read once, so the branches agree with each other even if a cancel arrives meanwhile. The
        // request must not be used after an emit, as its receiver may already have deleted it.
        const bool interrupted = monitor->InterruptionRequested();
        // A cancel with ERR_ABORTED, or with no error, is reported as cancelled. A cancel together
        // with a different error is still reported as that error, and an abort without a cancel is
        // an error too.
        const bool failed = CEC::Failed(error);
        // An abort the engine made of the user's cancel is the cancel.
        if (failed && !(interrupted && error->GetErrorCode(0) == ERR_ABORTED))
            emit OperationError(request);
        else if (interrupted)
            emit OperationCancelled(request);
        else
            emit OperationFinished(request);
    } catch (...) {
        // No memory even for the outcome's event: the thread's end still
        // ends the caller's wait, and the request holds its error.
    }
}

} // namespace KWB
} // namespace Corvanta
