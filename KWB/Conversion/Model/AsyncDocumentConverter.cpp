#include "KWB/Conversion/Model/AsyncDocumentConverter.h"

#include "KWB/Conversion/Model/DocumentConverter.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/ThreadStart.h"

#include <new>

namespace Corvanta {
namespace KWB {

AsyncDocumentConverter::AsyncDocumentConverter(DocumentConverter* converter, QObject* parent)
    : QThread(parent), m_converter(converter), m_monitor(new ProgressMonitor(ProgressMonitor::Converting, this))
{
    // Registered once for the process, not with every document.
    static const int registered = qRegisterMetaType<ConversionParams*>("ConversionParams*");
    Q_UNUSED(registered);
    connect(m_monitor, &ProgressMonitor::Started, this, &AsyncDocumentConverter::ConversionStarted);
    connect(m_monitor, &ProgressMonitor::Progress, this, &AsyncDocumentConverter::Progress);
    connect(m_monitor, &ProgressMonitor::MessageChanged, this, &AsyncDocumentConverter::MessageChanged);
    connect(m_monitor, &ProgressMonitor::Finished, this, &AsyncDocumentConverter::Finished);
}

AsyncDocumentConverter::~AsyncDocumentConverter()
{
    // The document goes only when its conversion is over; never leave a
    // running thread behind an object that is gone.
    wait();
}

BasicConversionDocument* AsyncDocumentConverter::GetDocument() const
{
    return m_converter ? m_converter->GetDocument() : nullptr;
}

void AsyncDocumentConverter::StartConversion(ConversionParams* job)
{
    m_job = job;
    m_monitor->Reset();
    // A thread that cannot be made fails the job, reported queued as run
    // reports it, instead of waiting for an end that never comes.
    if (!StartThread(this, "conversion", job ? &job->error : nullptr))
        QMetaObject::invokeMethod(
            this, [this, job] { emit ConversionError(job); }, Qt::QueuedConnection);
}

void AsyncDocumentConverter::Cancel()
{
    if (m_monitor)
        m_monitor->Cancel();
}

void AsyncDocumentConverter::run()
{
    ConversionParams* job = m_job;
    bool cancelled = false;
    bool failed = false;
    // Nothing leaves the thread: memory running out anywhere in the job (a
    // path compared, a log line) is the job's error like any other failure.
    try {
        if (m_converter)
            m_converter->Convert(job, m_monitor, &cancelled);
        else
            cancelled = m_monitor->InterruptionRequested();
    } catch (const std::bad_alloc&) {
        failed = true;
        NoteFailure(job, ERR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        failed = true;
        NoteFailure(job, ERR_UNKNOWN);
    }
    try {
        if (cancelled && !failed) {
            emit ConversionCancelled(job);
        } else if (failed || (job && job->error.GetCount() > 0 && job->error.GetErrorCode(0) != ERR_SUCCESS)) {
            try {
                if (job)
                    KWB_LOG << Message(job->error);
            } catch (...) {
                // The log line is lost; the error still goes to the caller.
            }
            emit ConversionError(job);
        } else {
            emit ConversionFinished(job);
        }
    } catch (...) {
        // No memory even for the outcome's event: the thread's end still
        // ends the caller's wait, and the job holds its error.
    }
}

void AsyncDocumentConverter::NoteFailure(ConversionParams* job, ErrorCode code) noexcept
{
    if (!job)
        return;
    try {
        job->error = Error(code, CORVANTA_HERE);
    } catch (...) {
        // Not even the record could be made: the job keeps what it held.
    }
}

} // namespace KWB
} // namespace Corvanta
