#include "KWB/printrelay/PDFCreationThread.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/ThreadStart.h"
#include "KWB/PDFCreation/Model/PDFCreationProgressListener.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/printrelay/FileNaming.h"

#include "DOD/Util/Error.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/PS2PDF.h"
#include "pdfcreator/ProgressListener.h"
#include "pdfcreator/Util/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

namespace Corvanta {
namespace KWB {

namespace {

// A name in the target's folder at which nothing exists: the new PDF is
// written there and renamed over the target once complete.
QString StagingPath(const QString& target)
{
    static std::atomic<unsigned int> counter{0};
    const QFileInfo info(target);
    for (;;) {
        const QString candidate = info.dir().filePath(QStringLiteral(".%1.%2-%3.part")
                                                          .arg(info.fileName())
                                                          .arg(::getpid())
                                                          .arg(counter.fetch_add(1)));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

// A one-page job that any sound installation converts: what a failed job is
// measured against.
constexpr char kSoundJob[] = "%!PS-Adobe-3.0\n/Helvetica findfont 12 scalefont setfont 72 720 moveto "
                             "(Print Relay test page) show showpage\n%%EOF\n";

// Answers the engine's cancel polls from the thread's two stop requests;
// reports nothing (the job's progress window is not the test page's).
class StopOnly : public PCR::ProgressListener {
public:
    StopOnly(const std::atomic<bool>& a, const std::atomic<bool>& b) : m_a(a), m_b(b) {}
    void Report(Msg) override {}
    bool Abort() override { return m_a || m_b; }

private:
    const std::atomic<bool>& m_a;
    const std::atomic<bool>& m_b;
};

// Converts the sound job with `options` in a folder of the engine's own:
// the empty record when that works, else what stopped it.
Error ConvertSoundJob(const PCR::Options& options, PCR::ProgressListener* listener)
{
    try {
        const QString folder = QString::fromStdWString(PCR::CreateTempDir(L"probe"));
        struct Remove {
            QString path;
            ~Remove() { QDir(path).removeRecursively(); }
        } remove{folder};
        const QString input = QDir(folder).filePath(QStringLiteral("test.ps"));
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(kSoundJob, sizeof kSoundJob - 1) != qint64(sizeof kSoundJob - 1) || !file.flush())
            return Error(ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, 0, input.toStdString());
        file.close();
        PCR::PS2PDFInternal(options, input.toStdWString(),
                            QDir(folder).filePath(QStringLiteral("test.pdf")).toStdWString(), std::wstring(), true,
                            listener);
        return Error();
    } catch (const Error& error) {
        return error;
    } catch (const PCR::Error& error) {
        return Error(error);
    } catch (const DOD::Error& error) {
        return Error(error);
    } catch (const std::bad_alloc&) {
        return Error(ERR_NOT_ENOUGH_MEMORY, __PRETTY_FUNCTION__, __LINE__);
    } catch (...) {
        return Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__);
    }
}

// A failure to write the PDF into `folder` that a probe of the folder does
// not show (a disk with room for the probe but not for the PDF, a folder at
// the PDF's name): the entry that names a file of that folder, told in
// words; else an empty string.
QString FolderWriteFailure(const Error& error, const QString& folder)
{
    for (unsigned int i = 0; i < error.GetCount(); ++i) {
        const QString path = QString::fromStdString(error.GetErrorMessage(i));
        if (!Util::IsFileErrorCode(error.GetErrorCode(i)) || !path.startsWith(QLatin1Char('/')) ||
            QFileInfo(path).absolutePath() != folder)
            continue;
        const QString reason = Util::SystemErrorText(error.GetSystemErrorCode(i));
        const QString quoted = QStringLiteral("\"") + folder + QStringLiteral("\"");
        return reason.isEmpty() ? QCoreApplication::translate("Corvanta::KWB::PDFCreationThread",
                                                              "The folder %1 cannot take the PDF.")
                                      .arg(quoted)
                                : QCoreApplication::translate("Corvanta::KWB::PDFCreationThread",
                                                              "The folder %1 cannot take the PDF: %2.")
                                      .arg(quoted, reason);
    }
    return QString();
}

// The machine failed, not the job: memory or other resources ran out, or a
// disk (the relay's own temporary folder's) was full or failed.
bool IsMachineFailure(const Error& error)
{
    for (unsigned int i = 0; i < error.GetCount(); ++i) {
        const ErrorCode code = error.GetErrorCode(i);
        if (code == ERR_NOT_ENOUGH_MEMORY || code == ERR_NOT_ENOUGH_RESOURCES)
            return true;
        if (!Util::IsFileErrorCode(code))
            continue;
        switch (error.GetSystemErrorCode(i)) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EIO:
        case ENOMEM:
        case EMFILE:
        case ENFILE:
        case EROFS:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

PDFCreationThread::PDFCreationThread(QObject* parent)
    : QThread(parent), m_progressListener(new PDFCreationProgressListener(this))
{
}

PDFCreationThread::~PDFCreationThread()
{
    wait();
}

void PDFCreationThread::Start(const PCROptions& options, const PrintingJob& job, const QString& pdfFilePath,
                              PDFCreationOptions::OpenResultAction action, bool replaceExisting)
{
    if (job.copyPath.isEmpty() || pdfFilePath.isEmpty())
        throw Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__);
    m_options = options;
    m_job = job;
    m_pdfFilePath = pdfFilePath;
    m_openResultAction = action;
    m_replaceExisting = replaceExisting;
    PrintingJobSecurityRequest::IncrementNumberOfInProgressConversionsJobs();
    // A thread that cannot be made would never finish: the job fails here,
    // as a wrong parameter does, and is no longer in progress.
    Error error;
    if (!StartThread(this, "PDF creation", &error)) {
        PrintingJobSecurityRequest::DecrementNumberOfInProgressConversionsJobs();
        throw error;
    }
}

void PDFCreationThread::RemovePSFile() const
{
    PCR::RemoveTakenSpoolFile(m_job.psFilePath.toStdWString(), m_job.SpoolFile());
}

void PDFCreationThread::Cancel()
{
    m_userCancelled = true;
    m_progressListener->Cancel();
}

void PDFCreationThread::Stop()
{
    m_relayEnding = true;
    m_progressListener->Cancel();
}

void PDFCreationThread::run()
{
    const QString target = QDir::toNativeSeparators(m_pdfFilePath);
    const bool staged = m_replaceExisting && (QFileInfo::exists(target) || QFileInfo(target).isSymLink());
    const QString output = staged ? StagingPath(target) : target;
    bool done = false;
    // Ghostscript ended from outside by the signals a session's end sends:
    // nothing the job can be blamed for.
    bool endedFromOutside = false;
    // Ghostscript ended by the system for want of a resource: the file size
    // limit (SIGXFSZ) or memory (the kernel's SIGKILL).
    int endedBySystem = 0;
    try {
        PCR::PS2PDFInternal(m_options.GetOptions(), QDir::toNativeSeparators(m_job.copyPath).toStdWString(),
                            output.toStdWString(), std::wstring(), true, m_progressListener);
        if (staged && std::rename(QFile::encodeName(output).constData(), QFile::encodeName(target).constData()) != 0) {
            const int code = errno;
            ::unlink(QFile::encodeName(output).constData());
            throw Error(ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, code, QFile::encodeName(target).toStdString());
        }
        done = true;
    } catch (const Error& error) {
        m_lastError = error;
    } catch (const PCR::Error& error) {
        for (unsigned i = 0; i < error.count; ++i)
            if (error.entries[i].code == PCR::ERR_PROC_GET_EXIT_CODE &&
                (error.entries[i].sec == SIGTERM || error.entries[i].sec == SIGHUP || error.entries[i].sec == SIGINT))
                endedFromOutside = true;
            else if (error.entries[i].code == PCR::ERR_PROC_GET_EXIT_CODE &&
                     (error.entries[i].sec == SIGXFSZ || error.entries[i].sec == SIGKILL))
                endedBySystem = int(error.entries[i].sec);
        m_lastError = Error(error);
    } catch (const DOD::Error& error) {
        m_lastError = Error(error);
    } catch (const std::bad_alloc&) {
        m_lastError = Error(ERR_NOT_ENOUGH_MEMORY, __PRETTY_FUNCTION__, __LINE__);
    } catch (...) {
        m_lastError = Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__);
    }
    // A job that failed is the job's fault only when nothing else can be
    // blamed: its PDF's folder takes a file, the machine did not fail (no
    // memory, a full disk), and the installation still converts a sound job
    // with the same settings (Ghostscript or one of its resources missing,
    // the engine's data moved aside, settings that no job can be made with).
    // Otherwise the job waits, kept, for the fault to be mended.
    m_waiting = Waiting::No;
    m_waitingReason.clear();
    if (!done && !m_userCancelled && !m_relayEnding && !endedFromOutside) {
        const QString folder = QFileInfo(target).absolutePath();
        m_waitingReason = OutputFolderFault(folder, true);
        if (m_waitingReason.isEmpty())
            m_waitingReason = FolderWriteFailure(m_lastError, folder);
        if (!m_waitingReason.isEmpty()) {
            m_waiting = Waiting::ForTheFolder;
        } else if (endedBySystem != 0) {
            m_waiting = Waiting::ForTheMachine;
            m_waitingReason = QCoreApplication::translate("Corvanta::KWB::PDFCreationThread",
                                                          "Ghostscript was ended by the system: %1.")
                                  .arg(QString::fromLocal8Bit(::strsignal(endedBySystem)));
        } else if (IsMachineFailure(m_lastError)) {
            m_waiting = Waiting::ForTheMachine;
            m_waitingReason = Util::GetErrorSentence(m_lastError);
        } else {
            StopOnly stop(m_userCancelled, m_relayEnding);
            const Error sound = ConvertSoundJob(m_options.GetOptions(), &stop);
            if (!sound.IsEmpty() && !m_userCancelled && !m_relayEnding) {
                m_waiting = Waiting::ForTheInstallation;
                KWB_LOG << Message("A test page fails as the job did: ") << Message(sound);
            }
        }
    }
    m_kept = !done && !m_userCancelled && (m_relayEnding || endedFromOutside || m_waiting != Waiting::No);
    if (m_waiting == Waiting::ForTheFolder)
        KWB_LOG << Message("The job waits for its folder: ") << Message(m_job.psFilePath) << Message(" ")
                << Message(m_waitingReason);
    else if (m_waiting == Waiting::ForTheMachine)
        KWB_LOG << Message("The job waits for the machine: ") << Message(m_job.psFilePath) << Message(" ")
                << Message(m_waitingReason);
    else if (m_waiting == Waiting::ForTheInstallation)
        KWB_LOG << Message("The job waits for the installation to be mended: ") << Message(m_job.psFilePath);
    else if (m_kept)
        KWB_LOG << Message("The relay ends: the job is left for its next start: ") << Message(m_job.psFilePath);
    else
        RemovePSFile();
    if (done) {
        QString password;
        const PCR::Options::Security& security = m_options.GetOptions().GetSecurity();
        if (security.GetSecurePDF())
            password = QString::fromUtf8(security.GetPasswordChange().c_str());
        emit ConversionSuccessfullyFinished(m_pdfFilePath, password, int(m_openResultAction));
    } else {
        emit ConversionFailed(m_pdfFilePath);
    }
}

} // namespace KWB
} // namespace Corvanta
