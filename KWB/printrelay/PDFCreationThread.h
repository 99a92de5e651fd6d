#pragma once
// One print job's conversion on a thread of its own: Ghostscript turns the
// job's private copy into the PDF, the engine post-processes it, and the
// finished file is placed at the output path. With `replaceExisting` a file
// already there stays until the new PDF is complete, which then takes its
// place; a failed or cancelled job leaves it as it was.
//
// The spool file goes with a finished PDF, a conversion the user cancelled
// (Cancel, the progress window's button) and one that failed on the job
// itself (the user is shown the failure): such a job is never tried again.
// A failure is the job's own only when its PDF's folder takes a file (tried
// for real: made when missing, a file written and synced there), the machine
// did not fail (memory, a full or failing disk) and a one-page test job
// converts with the same settings right after it. Otherwise the job waits,
// kept, for its folder, the machine or the installation (Ghostscript, its
// resources or the engine's data missing or unreadable, settings no job can
// be made with) to be mended. A conversion that ends because the relay ends (Stop), or because
// its Ghostscript was ended by the session's end (SIGTERM, SIGHUP or SIGINT),
// and one that waits for the installation leave their claimed spool file in
// place, so that the relay converts it again.

#include "KWB/Model/Error.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/printrelay/PrintingJobs.h"

#include <QThread>

#include <atomic>

namespace Corvanta {
namespace KWB {

class PDFCreationProgressListener;

class PDFCreationThread : public QThread {
    Q_OBJECT
public:
    explicit PDFCreationThread(QObject* parent = nullptr);
    ~PDFCreationThread() override;

    // Throws KWB::Error ERR_WRONG_PARAM for an empty copy or PDF path, and
    // ERR_NOT_ENOUGH_RESOURCES when the thread cannot be made (the
    // conversion then no longer counts as in progress). Counts the
    // conversion as in progress before the thread starts.
    void Start(const PCROptions& options, const PrintingJob& job, const QString& pdfFilePath,
               PDFCreationOptions::OpenResultAction action, bool replaceExisting);

    void GetError(Error& error) const { error = m_lastError; }
    void RemovePSFile() const;
    PDFCreationProgressListener* GetProgressListener() const { return m_progressListener; }
    const PrintingJob& GetJob() const { return m_job; }
    const QString& GetPDFFilePath() const { return m_pdfFilePath; }

    // The relay ends: the conversion stops as Cancel stops it, but its job
    // is kept for the next start (unless the user had cancelled it).
    void Stop();
    // After the thread has finished: whether the job's spool file was left
    // for the next start.
    bool KeptForNextStart() const { return m_kept; }
    // Why a failed job was kept to be converted again.
    enum class Waiting {
        No,
        ForTheFolder,       // its PDF's folder takes no file (read-only, full, cannot be made)
        ForTheMachine,      // memory, a disk or another resource of the machine failed
        ForTheInstallation, // a test page fails too
    };
    // After the thread has finished: why the failed job was kept, and what
    // the user is told of it (the folder and the system's reason; empty for
    // the installation, whose fault the controller words).
    Waiting GetWaiting() const { return m_waiting; }
    const QString& GetWaitingReason() const { return m_waitingReason; }
    // After the thread has finished: whether the job failed for a fault not
    // its own (and was kept).
    bool WaitsForTheInstallation() const { return m_waiting != Waiting::No; }

public slots:
    // The user's cancel: the job goes.
    void Cancel();

signals:
    void ConversionSuccessfullyFinished(QString pdfFilePath, QString password, int openResultAction);
    void ConversionFailed(QString pdfFilePath);

protected:
    void run() override;

private:
    Error m_lastError;
    PDFCreationProgressListener* m_progressListener;
    PCROptions m_options;
    PrintingJob m_job;
    QString m_pdfFilePath;
    PDFCreationOptions::OpenResultAction m_openResultAction = PDFCreationOptions::DoNothing;
    bool m_replaceExisting = false;
    std::atomic<bool> m_userCancelled{false};
    std::atomic<bool> m_relayEnding{false};
    bool m_kept = false;
    Waiting m_waiting = Waiting::No;
    QString m_waitingReason;
};

} // namespace KWB
} // namespace Corvanta
