#include "KWB/printrelay/PDFCreationThread.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/PDFCreation/Model/PDFCreationProgressListener.h"

#include "DOD/Util/Error.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/PS2PDF.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>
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
    start(QThread::InheritPriority);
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
    try {
        PCR::PS2PDFInternal(m_options.GetOptions(), QDir::toNativeSeparators(m_job.copyPath).toStdWString(),
                            output.toStdWString(), std::wstring(), true, m_progressListener);
        if (staged && std::rename(QFile::encodeName(output).constData(), QFile::encodeName(target).constData()) != 0) {
            const int code = errno;
            ::unlink(QFile::encodeName(output).constData());
            throw Error(ERR_FILE_IO, __PRETTY_FUNCTION__, __LINE__, code, "the new PDF cannot replace the old one");
        }
        done = true;
    } catch (const Error& error) {
        m_lastError = error;
    } catch (const PCR::Error& error) {
        for (unsigned i = 0; i < error.count; ++i)
            if (error.entries[i].code == PCR::ERR_PROC_GET_EXIT_CODE &&
                (error.entries[i].sec == SIGTERM || error.entries[i].sec == SIGHUP || error.entries[i].sec == SIGINT))
                endedFromOutside = true;
        m_lastError = Error(error);
    } catch (const DOD::Error& error) {
        m_lastError = Error(error);
    } catch (const std::bad_alloc&) {
        m_lastError = Error(ERR_NOT_ENOUGH_MEMORY, __PRETTY_FUNCTION__, __LINE__);
    } catch (...) {
        m_lastError = Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__);
    }
    m_kept = !done && !m_userCancelled && (m_relayEnding || endedFromOutside);
    if (m_kept)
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
