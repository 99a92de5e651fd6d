#pragma once
// The print relay's job queue between the spool watcher and the conversions:
// the listener turns each job the watcher found into a queued signal to the
// GUI thread, the queue holds the jobs in the order they were found, and the
// consumer thread hands them to the GUI thread one at a time while fewer
// than five conversions run.

#include "KWB/printrelay/DirectoryWatcher.h"

#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace Corvanta {

// One print job: its title and claimed spool file, the file the conversion
// reads (the same claimed file) and what identifies it.
struct PrintingJob {
    QString docName;
    QString psFilePath;
    QString copyPath;
    quint64 device = 0;
    quint64 inode = 0;

    PCR::SpoolJobFile SpoolFile() const;
};

class PrintingJobSecurityRequest {
public:
    static constexpr int kMaxConversions = 5;

    static void EnqueuePrintingJob(const PrintingJob& job);
    // Blocks while the queue is empty; false when woken without a job (stop).
    static bool DequeuePrintingJob(PrintingJob& job);
    // Releases a consumer blocked in DequeuePrintingJob without a job.
    static void WakeConsumer();
    static int NumberOfUnprocessedPrintingJobs();
    // Waits while kMaxConversions conversions are in progress.
    static void CheckNumberOfInProgressConversionsJobs(const std::atomic<bool>* stop = nullptr);
    static void IncrementNumberOfInProgressConversionsJobs();
    static void DecrementNumberOfInProgressConversionsJobs();
    static int NumberOfInProgressConversionsJobs();
    static PrintingJobSecurityRequest* GetInstance() { return &m_instance; }

private:
    static PrintingJobSecurityRequest m_instance;

    int m_inProgressCount = 0;
    QSemaphore m_unprocessedJobs{0};
    QMutex m_queueMutex;
    QMutex m_countMutex;
    QWaitCondition m_slotFreed;
    QList<PrintingJob> m_jobs;
};

namespace KWB {

class PCRMessageListener : public QObject, public PCR::PortMon::MessageTransport {
    Q_OBJECT
public:
    // Watches `watchDir` once Start is called: a job the watcher finds is
    // reported through the signals below, so whoever receives them connects
    // first and starts the watcher after (a report made before a connection
    // exists reaches nobody, and its claimed job would wait for the next
    // start of the relay).
    explicit PCRMessageListener(QObject* parent = nullptr,
                                const std::string& watchDir = PCR::PortMon::UserSpoolDir(), unsigned int waitStep = 1,
                                unsigned int waitLimit = 900);
    ~PCRMessageListener() override;

    void OnNewJob(const std::wstring& title, const std::wstring& spoolPath, const PCR::SpoolJobFile& file) override;
    void OnRejected(const std::wstring& name, const std::wstring& reason, const std::wstring& done) override;
    virtual void OnQuit();

signals:
    void MessageReceivedToListener(PrintingJob job);
    // An entry of the spool folder is not converted: why, and what was done
    // with it.
    void SpoolFileRejected(QString name, QString reason, QString done);
};

class ConsumingPrintingJobsThread : public QThread {
    Q_OBJECT
public:
    explicit ConsumingPrintingJobsThread(QObject* parent = nullptr);
    ~ConsumingPrintingJobsThread() override;

    // Ends run at its next wait: sets the stop request and wakes the thread.
    void RequestStop();

signals:
    void NewPrintingRequested(PrintingJob job);

protected:
    void run() override;

private:
    std::atomic<bool> m_stop{false};
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::PrintingJob)
