/*
 * Hands print jobs from the spool watcher to the conversions through one static queue. One mutex
 * guards the job list, another the count of running conversions, and a semaphore gets a permit for
 * each job queued. The consumer thread waits first for a free conversion slot, then for a job, and
 * passes the job on by signal. It reads the count but does not change it.
 */
#include "KWB/printrelay/PrintingJobs.h"

#include "KWB/Model/DebugLogger.h"

#include <QCoreApplication>

namespace Corvanta {

PrintingJobSecurityRequest PrintingJobSecurityRequest::m_instance;

PCR::SpoolJobFile PrintingJob::SpoolFile() const
{
    PCR::SpoolJobFile file;
    file.copyPath = copyPath.toStdWString();
    file.device = dev_t(device);
    file.inode = ino_t(inode);
    return file;
}

void PrintingJobSecurityRequest::EnqueuePrintingJob(const PrintingJob& job)
{
    {
        QMutexLocker lock(&m_instance.m_queueMutex);
        m_instance.m_jobs.append(job);
    }
    m_instance.m_unprocessedJobs.release();
}

bool PrintingJobSecurityRequest::DequeuePrintingJob(PrintingJob& job)
{
    // A wake releases a permit too, so a permit need not mean a job: after two jobs and one wake,
    // the third call finds the list empty and returns false. A wake while jobs are queued still
    // yields a job, so the caller must test its stop flag as well.
    m_instance.m_unprocessedJobs.acquire();
    QMutexLocker lock(&m_instance.m_queueMutex);
    if (m_instance.m_jobs.isEmpty())
        return false;
    job = m_instance.m_jobs.takeFirst();
    return true;
}

void PrintingJobSecurityRequest::WakeConsumer()
{
    m_instance.m_unprocessedJobs.release();
    // Holding this mutex keeps the wake from falling between the consumer's test of the stop flag
    // and its wait, where it would be lost. The flag must be set before this call.
    QMutexLocker lock(&m_instance.m_countMutex);
    m_instance.m_slotFreed.wakeAll();
}

int PrintingJobSecurityRequest::NumberOfUnprocessedPrintingJobs()
{
    QMutexLocker lock(&m_instance.m_queueMutex);
    return m_instance.m_jobs.size();
}

void PrintingJobSecurityRequest::CheckNumberOfInProgressConversionsJobs(const std::atomic<bool>* stop)
{
    QMutexLocker lock(&m_instance.m_countMutex);
    while (m_instance.m_inProgressCount >= kMaxConversions && !(stop && *stop))
        m_instance.m_slotFreed.wait(&m_instance.m_countMutex);
}

void PrintingJobSecurityRequest::IncrementNumberOfInProgressConversionsJobs()
{
    QMutexLocker lock(&m_instance.m_countMutex);
    ++m_instance.m_inProgressCount;
}

void PrintingJobSecurityRequest::DecrementNumberOfInProgressConversionsJobs()
{
    QMutexLocker lock(&m_instance.m_countMutex);
    if (m_instance.m_inProgressCount > 0)
        --m_instance.m_inProgressCount;
    m_instance.m_slotFreed.wakeAll();
}

int PrintingJobSecurityRequest::NumberOfInProgressConversionsJobs()
{
    QMutexLocker lock(&m_instance.m_countMutex);
    return m_instance.m_inProgressCount;
}

namespace KWB {

PCRMessageListener::PCRMessageListener(QObject* parent, const std::string& watchDir, unsigned int waitStep,
                                       unsigned int waitLimit)
    : QObject(parent), PCR::PortMon::MessageTransport(watchDir, waitStep, waitLimit)
{
    // Queued connections look the argument type up by name, so the name is spelled as in the
    // signal's declaration.
    qRegisterMetaType<PrintingJob>("PrintingJob");
}

PCRMessageListener::~PCRMessageListener()
{
    // Stopped here, while the overrides still exist: in the base destructor a virtual call no
    // longer reaches them.
    Stop();
}

void PCRMessageListener::OnNewJob(const std::wstring& title, const std::wstring& spoolPath,
                                  const PCR::SpoolJobFile& file)
{
    PrintingJob job;
    job.docName = QString::fromStdWString(title);
    job.psFilePath = QString::fromStdWString(spoolPath);
    job.copyPath = QString::fromStdWString(file.copyPath);
    job.device = quint64(file.device);
    job.inode = quint64(file.inode);
    KWB_LOG << Message("Doc name is: ") << Message(job.docName);
    KWB_LOG << Message("PS file Path is: ") << Message(job.psFilePath);
    emit MessageReceivedToListener(job);
}

void PCRMessageListener::OnRejected(const std::wstring& name, const std::wstring& reason, const std::wstring& done)
{
    emit SpoolFileRejected(QString::fromStdWString(name), QString::fromStdWString(reason),
                           QString::fromStdWString(done));
}

void PCRMessageListener::OnQuit()
{
    QCoreApplication::quit();
}

ConsumingPrintingJobsThread::ConsumingPrintingJobsThread(QObject* parent) : QThread(parent) {}

ConsumingPrintingJobsThread::~ConsumingPrintingJobsThread()
{
    RequestStop();
    wait();
}

void ConsumingPrintingJobsThread::RequestStop()
{
    if (m_stop.exchange(true))
        return;
    if (isRunning())
        PrintingJobSecurityRequest::WakeConsumer();
}

void ConsumingPrintingJobsThread::run()
{
    while (!m_stop) {
        PrintingJobSecurityRequest::CheckNumberOfInProgressConversionsJobs(&m_stop);
        if (m_stop)
            return;
        PrintingJob job;
        if (!PrintingJobSecurityRequest::DequeuePrintingJob(job) || m_stop) {
            // A job taken just as the stop came is put back, at the end of the queue and not in
            // its old place. With nothing taken, psFilePath is still empty.
            if (!job.psFilePath.isEmpty() && m_stop)
                PrintingJobSecurityRequest::EnqueuePrintingJob(job);
            return;
        }
        emit NewPrintingRequested(job);
    }
}

} // namespace KWB
} // namespace Corvanta
