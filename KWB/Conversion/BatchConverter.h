#pragma once
// The batch conversion thread: opens each input file in turn (a PDF or a
// plain-text file, by its suffix), selects every page whole, converts it
// through the shared document converter with OCR off, and collects every
// error, the engines' by type and the application's, for the end of the
// batch. Outputs are written staged (KWB/Model/StagedOutput.h): a file that fails
// or is cancelled leaves nothing at its output name. A converted file's
// output is moved into place (flushed and renamed) while the next files
// convert, on a few helper threads that serve the whole batch (and the next
// batches while they stay alive); the staging folders are kept for the next
// files (after the last file they go while its move runs), and the output
// folders are synced once, after the last move, before the batch ends. A
// small input's text output is written in memory and put on the disk by its
// move, so that this thread creates no file there.
//
// A cancel stops the running file's conversion at the engine's next
// progress step (its abort lands among the application errors); the next
// file is opened and prepared, then the batch ends. The documents live on
// this thread only, for the time of their file.
//
// StartBatch, Cancel and the getters run on the GUI thread; the error lists
// are read only after the thread has ended. The progress signals are emitted
// on the batch thread, in order: a receiver on another thread gets them
// queued (Qt's automatic connection).

#include "KWB/Model/Error.h"
#include "DOD/Util/Error.h"
#include "converter/Error.h"
#include "converter/Options.h"
#include "textlayer/Error.h"

#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>
#include <QThreadPool>

#include <deque>
#include <future>
#include <memory>

namespace Corvanta {
namespace KWB {

class ConversionParams;
class DocumentConverter;
class ProgressMonitor;
class StagingFolders;

class BatchConverter : public QThread {
    Q_OBJECT
public:
    using Jobs = QList<QPair<QString, ConversionParams*>>;

    explicit BatchConverter(QObject* parent = nullptr);
    ~BatchConverter() override;

    // Takes the jobs over and starts the thread. Not while it runs. A thread
    // that cannot be made ends the batch with ERR_NOT_ENOUGH_RESOURCES among
    // the application's errors: StartFailed, queued, instead of
    // QThread::finished.
    void StartBatch(const Jobs& jobs);

    const QList<VUD::Error>& GetVUDErrors() const { return m_vudErrors; }
    const QList<DOD::Error>& GetDODErrors() const { return m_dodErrors; }
    const QList<TDL::Error>& GetTDLErrors() const { return m_tdlErrors; }
    const QList<KWB::Error>& GetKWBErrors() const { return m_kwbErrors; }
    // The inputs whose outputs are in place with pages that the source
    // could not read and that were written empty: (input path, page list),
    // in the order of the files.
    const QList<QPair<QString, QString>>& GetSkippedPages() const { return m_skippedPages; }
    ProgressMonitor* GetProgressMonitor() const { return m_monitor; }
    // The engine options each batch document gets: a copy of the
    // application's with OCR off (mode 3, no page).
    static VUD::Options BatchOptions();

signals:
    void DocumentConversionFinished();
    void DocumentConversionStarted(int minimum, int maximum, int value, QString text, int context, int message);
    void DocumentProgress(int value);
    void MessageChanged(QString message);
    void StartFailed();

public slots:
    void Cancel();

protected:
    void run() override;

private:
    // One file; false when the batch is to end (a cancel was seen before
    // its conversion). The last file's output moves on this thread, beside
    // the earlier moves still pending, while a helper removes the idle
    // staging folders.
    bool ConvertOne(const QString& path, ConversionParams* job, bool last);
    // Waits for the oldest moves into place until at most `keep` are left,
    // recording their failures; called with 0 before a file's own errors are
    // recorded, so that errors stay in the order of the files.
    void FinishPendingCommits(std::size_t keep);

    Jobs m_jobs;
    ProgressMonitor* m_monitor;
    QList<VUD::Error> m_vudErrors;
    QList<DOD::Error> m_dodErrors;
    QList<TDL::Error> m_tdlErrors;
    QList<KWB::Error> m_kwbErrors;
    QList<QPair<QString, QString>> m_skippedPages;
    QMutex m_cancelLock;
    DocumentConverter* m_converter;
    static constexpr std::size_t kMaxPendingCommits = 4;
    // A move into place, with its input's skipped-page entry, recorded once
    // the move has succeeded.
    struct PendingCommit {
        std::future<KWB::Error> result;
        QPair<QString, QString> skipped;
    };
    std::deque<PendingCommit> m_pendingCommits;
    // The removal of the idle staging folders once the last file has begun.
    std::future<void> m_endReuse;
    // The threads the moves into place run on: kept from file to file
    // rather than one started per output.
    QThreadPool m_commitThreads;
    // The staging folders of the running batch (the thread's only).
    std::unique_ptr<StagingFolders> m_stagingFolders;
};

} // namespace KWB
} // namespace Corvanta
