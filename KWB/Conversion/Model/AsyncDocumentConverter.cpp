#include "KWB/Conversion/Model/AsyncDocumentConverter.h"

#include "KWB/Conversion/Model/DocumentConverter.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/ThreadStart.h"

namespace Corvanta {
namespace KWB {

AsyncDocumentConverter::AsyncDocumentConverter(DocumentConverter* converter, QObject* parent)
    : QThread(parent), m_converter(converter),
      m_monitor(new ProgressMonitor(ProgressMonitor::Converting, this)) {
    // Registered once for the process, not with every document.
    static const int registered = qRegisterMetaType<ConversionParams*>("ConversionParams*");
    Q_UNUSED(registered);
    connect(m_monitor, &ProgressMonitor::Started, this, &AsyncDocumentConverter::ConversionStarted);
    connect(m_monitor, &ProgressMonitor::Progress, this, &AsyncDocumentConverter::Progress);
    connect(m_monitor, &ProgressMonitor::MessageChanged, this, &AsyncDocumentConverter::MessageChanged);
    connect(m_monitor, &ProgressMonitor::Finished, this, &AsyncDocumentConverter::Finished);
}

AsyncDocumentConverter::~AsyncDocumentConverter() {
    // The document goes only when its conversion is over; never leave a
    // running thread behind an object that is gone.
    wait();
}

BasicConversionDocument* AsyncDocumentConverter::GetDocument() const {
    return m_converter ? m_converter->GetDocument() : nullptr;
}

void AsyncDocumentConverter::StartConversion(ConversionParams* job) {
    m_job = job;
    m_monitor->Reset();
    // A thread that cannot be made fails the job, reported queued as run
    // reports it, instead of waiting for an end that never comes.
    if (!StartThread(this, "conversion", job ? &job->error : nullptr))
        QMetaObject::invokeMethod(this, [this, job] { emit ConversionError(job); }, Qt::QueuedConnection);
}

void AsyncDocumentConverter::Cancel() {
    if (m_monitor)
        m_monitor->Cancel();
}

void AsyncDocumentConverter::run() {
    ConversionParams* job = m_job;
    bool cancelled = false;
    if (m_converter)
        m_converter->Convert(job, m_monitor, &cancelled);
    else
        cancelled = m_monitor->InterruptionRequested();
    if (cancelled) {
        emit ConversionCancelled(job);
    } else if (job && job->error.GetCount() > 0 && job->error.GetErrorCode(0) != ERR_SUCCESS) {
        KWB_LOG << Message(job->error);
        emit ConversionError(job);
    } else {
        emit ConversionFinished(job);
    }
}

} // namespace KWB
} // namespace Corvanta
