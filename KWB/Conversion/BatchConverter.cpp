#include "KWB/Conversion/BatchConverter.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/ConversionController.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Conversion/Model/DocumentConverter.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/DocumentFactory.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/Model/StagedOutput.h"
#include "KWB/Model/ThreadStart.h"
#include "KWB/Wrappers/EngineCall.h"

#include <QMutexLocker>
#include <QRunnable>

#include <memory>

namespace Corvanta {
namespace KWB {

BatchConverter::BatchConverter(QObject* parent)
    : QThread(parent), m_monitor(new ProgressMonitor(ProgressMonitor::Converting, this)),
      m_converter(new DocumentConverter(this))
{
    m_commitThreads.setMaxThreadCount(int(kMaxPendingCommits));
    // The monitor's signals come from the batch thread and are passed on
    // there: each receiver of the converter's signals gets them as its own
    // connection has it (queued to a display on the GUI thread, in the order
    // emitted), and a signal nobody listens to costs no event.
    connect(m_monitor, &ProgressMonitor::StartedExtended, this, &BatchConverter::DocumentConversionStarted,
            Qt::DirectConnection);
    connect(m_monitor, &ProgressMonitor::Progress, this, &BatchConverter::DocumentProgress, Qt::DirectConnection);
    connect(m_monitor, &ProgressMonitor::MessageChanged, this, &BatchConverter::MessageChanged,
            Qt::DirectConnection);
    connect(m_monitor, &ProgressMonitor::Finished, this, &BatchConverter::DocumentConversionFinished,
            Qt::DirectConnection);
}

BatchConverter::~BatchConverter()
{
    // Never leave a running thread behind the object.
    Cancel();
    wait();
    for (const auto& pair : m_jobs)
        delete pair.second;
}

void BatchConverter::StartBatch(const Jobs& jobs)
{
    for (const auto& pair : m_jobs)
        delete pair.second;
    m_jobs = jobs;
    m_monitor->Reset();
    m_vudErrors.clear();
    m_dodErrors.clear();
    m_tdlErrors.clear();
    m_kwbErrors.clear();
    m_skippedPages.clear();
    // A thread that cannot be made ends the batch with that failure among
    // the application's errors, queued as the thread's end would come.
    Error error;
    if (!StartThread(this, "batch conversion", &error)) {
        m_kwbErrors.append(error);
        QMetaObject::invokeMethod(this, [this] { emit StartFailed(); }, Qt::QueuedConnection);
    }
}

VUD::Options BatchConverter::BatchOptions()
{
    VUD::Options options = VUDOptions::GetInstance()->CopyOptions();
    options.SetOCRMode(VUD::Options::OCRModeNoPages);
    return options;
}

void BatchConverter::Cancel()
{
    QMutexLocker lock(&m_cancelLock);
    m_monitor->Cancel();
}

void BatchConverter::run()
{
    Jobs jobs;
    jobs.swap(m_jobs);
    m_stagingFolders = std::make_unique<StagingFolders>();
    for (int i = 0; i < jobs.size(); ++i) {
        if (!ConvertOne(jobs[i].first, jobs[i].second, i + 1 == jobs.size())) {
            for (int j = i + 1; j < jobs.size(); ++j)
                delete jobs[j].second;
            break;
        }
    }
    // No file needs a staging folder now: the idle ones go while the last
    // moves run, and those moves remove their own.
    if (m_endReuse.valid())
        m_endReuse.get();
    else
        m_stagingFolders->EndReuse();
    FinishPendingCommits(0);
    // The renames are on the disk before the batch reports its end.
    Error synced;
    if (!m_stagingFolders->Finish(&synced)) {
        KWB_LOG << Message("Cannot sync the output folders:") << Message(synced);
        m_kwbErrors.append(synced);
    }
    m_stagingFolders.reset();
    m_converter->SetDocument(nullptr);
}

void BatchConverter::FinishPendingCommits(std::size_t keep)
{
    while (m_pendingCommits.size() > keep) {
        PendingCommit& pending = m_pendingCommits.front();
        const Error error = pending.result.get();
        if (error.GetCount() > 0)
            m_kwbErrors.append(error);
        else if (!pending.skipped.second.isEmpty())
            m_skippedPages.append(pending.skipped);
        m_pendingCommits.pop_front();
    }
}

bool BatchConverter::ConvertOne(const QString& path, ConversionParams* job, bool last)
{
    std::unique_ptr<ConversionParams> owned(job);
    std::unique_ptr<IReadOnlyDoc> document;
    bool goOn = true;
    // An input open with unsaved changes is converted as its view shows it;
    // its own settings and selection come back afterwards.
    BasicConversionDocument* const open = job->openDocument.data();
    struct Restore {
        BasicConversionDocument* document;
        ~Restore()
        {
            if (!document)
                return;
            document->LoadConversionOptions(nullptr);
            document->ApplyConversionSelection(nullptr);
        }
    } restore{open};
    try {
        BasicConversionDocument* conversion = open;
        DocumentFactory factory(path, QString(), QString(), true, nullptr, nullptr);
        if (!conversion) {
            // The batch only reads its inputs.
            factory.SetReadOnly(true);
            document.reset(factory.OpenDocument());
            conversion = qobject_cast<BasicConversionDocument*>(document.get());
        }
        if (!conversion) {
            FinishPendingCommits(0);
            // The document model reports as the application's record; it
            // comes first among this file's errors.
            if (factory.HasKWBException())
                m_kwbErrors.append(factory.GetKWBException());
            if (factory.HasVUDException())
                m_vudErrors.append(factory.GetVUDException());
            if (factory.HasDODException())
                m_dodErrors.append(factory.GetDODException());
            if (factory.HasTDLException())
                m_tdlErrors.append(factory.GetTDLException());
            return true;
        }
        // The factory has prepared the document for conversion already.
        if (!open)
            conversion->DoBatchSelection();
        {
            QMutexLocker lock(&m_cancelLock);
            if (m_monitor->InterruptionRequested())
                goOn = false;
        }
        if (goOn) {
            {
                ScopedLock lock(conversion);
                conversion->SetConversionOptions(BatchOptions());
            }
            m_converter->SetDocument(conversion);
            bool cancelled = false;
            std::unique_ptr<StagedOutput> staging =
                m_converter->ConvertStaged(job, m_monitor, &cancelled, m_stagingFolders.get());
            m_converter->SetDocument(nullptr);
            const QPair<QString, QString> skipped(path, ConversionController::SkippedPageList(*conversion));
            if (staging && job->error.GetCount() == 0 && last) {
                // Nothing converts after this file: rather than waiting for
                // a helper, this thread moves it; its failure is recorded
                // below, after the earlier files' errors.
                auto endReuse = std::make_shared<std::packaged_task<void()>>(
                    [folders = m_stagingFolders.get()] { folders->EndReuse(); });
                m_endReuse = endReuse->get_future();
                m_commitThreads.start(QRunnable::create([endReuse] { (*endReuse)(); }));
                if (!m_stagingFolders->Commit(*staging, &job->error))
                    KWB_LOG << Message("Cannot move the output into place:") << Message(job->error);
                staging.reset();
                if (job->error.GetCount() == 0 && !skipped.second.isEmpty()) {
                    FinishPendingCommits(0);
                    m_skippedPages.append(skipped);
                }
            } else if (staging && job->error.GetCount() == 0) {
                // The move (flush and rename) runs beside the next files'
                // conversions; its failure is this file's error.
                auto commit = std::make_shared<std::packaged_task<Error()>>(
                    [staged = std::move(staging), folders = m_stagingFolders.get()]() mutable {
                        Error error;
                        if (!folders->Commit(*staged, &error))
                            KWB_LOG << Message("Cannot move the output into place:") << Message(error);
                        // Done with before the result is seen.
                        staged.reset();
                        return error;
                    });
                m_pendingCommits.push_back(PendingCommit{commit->get_future(), skipped});
                m_commitThreads.start(QRunnable::create([commit] { (*commit)(); }));
                FinishPendingCommits(kMaxPendingCommits);
            } else if (staging) {
                FinishPendingCommits(0);
                if (!staging->Commit(&job->error))
                    KWB_LOG << Message("Cannot move the output into place:") << Message(job->error);
                else if (!skipped.second.isEmpty())
                    m_skippedPages.append(skipped);
            }
            // A cancel that came after the engine's last look still discards
            // the output: it is reported as the abort it is.
            if (cancelled && job->error.IsEmpty())
                job->error.Push(Error(ERR_ABORTED, __PRETTY_FUNCTION__, __LINE__));
            if (job->error.GetCount() > 0) {
                FinishPendingCommits(0);
                m_kwbErrors.append(job->error);
            }
        }
    } catch (const VUD::Error& error) {
        FinishPendingCommits(0);
        KWB_LOG << Message(error);
        m_vudErrors.append(error);
    } catch (const DOD::Error& error) {
        FinishPendingCommits(0);
        KWB_LOG << Message(error);
        m_dodErrors.append(error);
    } catch (const TDL::Error& error) {
        FinishPendingCommits(0);
        KWB_LOG << Message(error);
        m_tdlErrors.append(error);
    } catch (const KWB::Error& error) {
        FinishPendingCommits(0);
        KWB_LOG << Message(error);
        m_kwbErrors.append(error);
    } catch (...) {
        // Any other exception (std::bad_alloc as ERR_NOT_ENOUGH_MEMORY) is
        // this file's failure as well: it is never counted as converted.
        FinishPendingCommits(0);
        m_kwbErrors.append(
            Wrappers::CaughtError(KWB_CALL_SITE("KWB/Conversion/BatchConverter"), Wrappers::kUnknownException));
    }
    m_converter->SetDocument(nullptr);
    document.reset();
    owned.reset();
    return goOn;
}

} // namespace KWB
} // namespace Corvanta
