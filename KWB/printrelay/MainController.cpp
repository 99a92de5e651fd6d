#include "KWB/printrelay/MainController.h"

#include "KWB/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/FileSystem.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/PDFCreationOptions.h"
#include "KWB/printrelay/FileNaming.h"
#include "KWB/printrelay/PDFCreationThread.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace Corvanta {
namespace KWB {
inline namespace Relay {

MainController::MainController(QObject* parent) : QObject(parent), m_consumer(new ConsumingPrintingJobsThread(this))
{
    qRegisterMetaType<PrintingJob>("PrintingJob");
    connect(m_consumer, &ConsumingPrintingJobsThread::NewPrintingRequested, this,
            &MainController::CreatePDFProcedure, Qt::BlockingQueuedConnection);
}

MainController::~MainController()
{
    delete m_listener;
    m_listener = nullptr;
    m_consumer->RequestStop();
    m_consumer->wait();
    for (PDFCreationThread* thread : m_threads) {
        thread->Cancel();
        thread->wait();
    }
}

void MainController::CreateMessageListener(const std::string& watchDir, unsigned int waitStep, unsigned int waitLimit)
{
    if (m_listener)
        return;
    m_listener = new PCRMessageListener(nullptr, watchDir, waitStep, waitLimit);
    connect(m_listener, &PCRMessageListener::MessageReceivedToListener, this, &MainController::EnqueuePrintingRequest);
}

void MainController::EnqueuePrintingRequest(PrintingJob job)
{
    if (m_quitting) {
        DropJob(job);
        return;
    }
    KWB_LOG << Message(job.docName);
    KWB_LOG << Message(job.psFilePath);
    PrintingJobSecurityRequest::EnqueuePrintingJob(job);
    if (!m_consumer->isRunning())
        m_consumer->start(QThread::InheritPriority);
}

QString MainController::ProposedOutputPath(const QString& docName, const PDFCreationOptions& options)
{
    QString name = QString::fromStdWString(GetFileStemName(docName.toStdWString()));
    if (docName.isEmpty() || name.isEmpty())
        name = QStringLiteral("Document");
    const QString cleanName = QString::fromStdWString(RemoveInvalidFileNameChars(name.toStdWString()));
    const QString last = options.GetLastFilePath();
    const QString home = QDir::homePath();
    QString path;
    if (options.GetDefaultFileName() == PDFCreationOptions::LastLocationAndName && !last.isEmpty()) {
        path = last;
    } else if (options.GetDefaultFileName() == PDFCreationOptions::LastLocationDefaultName && !last.isEmpty()) {
        path = QDir(QFileInfo(last).path()).filePath(cleanName + QStringLiteral(".pdf"));
    } else {
        QString folder = options.GetOutputDirPath();
        if (folder.isEmpty() || !QFileInfo(AbsoluteCleanPath(folder, home)).isDir())
            folder = GetUserDocumentsDirPath();
        path = QDir(AbsoluteCleanPath(folder, home)).filePath(cleanName + QStringLiteral(".pdf"));
    }
    return AbsoluteCleanPath(path, home);
}

void MainController::DropJob(const PrintingJob& job)
{
    if (!job.copyPath.isEmpty())
        QFile::remove(job.copyPath);
}

void MainController::ReportError(const Error& error)
{
    KWB_LOG << Message("PDF creation error: ") << Message(error);
    ErrorMessageDialog::ShowError(error);
}

void MainController::CreatePDFProcedure(PrintingJob job)
{
    const PCROptions pcr = PCROptions::GetInstance();
    const PDFCreationOptions options = PDFCreationOptions::GetInstance();
    QString path = ProposedOutputPath(job.docName, options);
    if (path.isEmpty()) {
        DropJob(job);
        ReportError(Error(ERR_INCONSISTENCY, __PRETTY_FUNCTION__, __LINE__, 0, "Output file name is empty"));
        return;
    }
    bool replace = false;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        switch (options.GetReplaceExistingAction()) {
        case PDFCreationOptions::Replace:
            replace = true;
            break;
        case PDFCreationOptions::AskForAction:
        case PDFCreationOptions::AlterFileName: {
            std::wstring numbered = path.toStdWString();
            if (!GetAutoFileName(numbered, nullptr)) {
                DropJob(job);
                return;
            }
            path = QString::fromStdWString(numbered);
            break;
        }
        default:
            DropJob(job);
            ReportError(Error(ERR_INCONSISTENCY, __PRETTY_FUNCTION__, __LINE__));
            return;
        }
    }
    auto* thread = new PDFCreationThread(this);
    connect(thread, &PDFCreationThread::ConversionSuccessfullyFinished, this,
            &MainController::ConversionFromPSToPDFDone, Qt::QueuedConnection);
    connect(thread, &PDFCreationThread::ConversionFailed, this, &MainController::ConversionFromPSToPDFFailed,
            Qt::QueuedConnection);
    connect(thread, &QThread::finished, this, &MainController::ConversionFromPSToPDFFinished, Qt::QueuedConnection);
    m_threads.append(thread);
    try {
        thread->Start(pcr, job, path, options.GetOpenResultAction(), replace);
    } catch (const Error& error) {
        m_threads.removeAll(thread);
        delete thread;
        DropJob(job);
        ReportError(error);
    }
}

void MainController::ConversionFromPSToPDFDone(QString pdfFilePath, QString password, int openResultAction)
{
    KWB_LOG << Message("PDF created: ") << Message(pdfFilePath);
    switch (openResultAction) {
    case PDFCreationOptions::OpenInApplication:
        OpenFileInKWB(pdfFilePath, password);
        break;
    case PDFCreationOptions::OpenInDefaultReader:
        OpenFileInDefaultPDFReader(pdfFilePath);
        break;
    case PDFCreationOptions::OpenContainingFolder:
        OpenFileContainingFolder(pdfFilePath);
        break;
    default:
        break;
    }
    PDFCreationOptions stored;
    stored.LoadDefault();
    stored.SetLastFilePath(pdfFilePath);
    stored.SaveDefault();
    PDFCreationOptions::GetInstance().SetLastFilePath(pdfFilePath);
}

void MainController::ConversionFromPSToPDFFailed(QString)
{
    auto* thread = qobject_cast<PDFCreationThread*>(sender());
    if (!thread)
        return;
    Error error;
    thread->GetError(error);
    ReportError(error);
}

void MainController::ConversionFromPSToPDFFinished()
{
    auto* thread = qobject_cast<PDFCreationThread*>(sender());
    if (!thread)
        return;
    m_threads.removeAll(thread);
    PrintingJobSecurityRequest::DecrementNumberOfInProgressConversionsJobs();
    thread->deleteLater();
    CheckForClosing();
}

void MainController::OpenFileInKWB(const QString& pdfPath, const QString& password)
{
    auto* process = new QProcess();
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this](int code, QProcess::ExitStatus) { TerminateKWBProcess(code); });
    connect(process, &QProcess::errorOccurred, this, &MainController::OnProcessStartError);
    process->setProgram(GetMainAppDirPath(true) + QStringLiteral("folivex"));
    process->setArguments({QFileInfo(pdfPath).absoluteFilePath()});
    process->start(QIODevice::ReadWrite);
    if (!password.isEmpty())
        process->write(password.toUtf8() + '\n');
    process->closeWriteChannel();
}

void MainController::OpenFileInDefaultPDFReader(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void MainController::OpenFileContainingFolder(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).dir().absolutePath()));
}

void MainController::TerminateKWBProcess(int)
{
    if (auto* process = qobject_cast<QProcess*>(sender()))
        process->deleteLater();
}

void MainController::OnProcessStartError(QProcess::ProcessError error)
{
    static const char* const texts[] = {"The process failed to start",
                                        "The process crashed some time after starting successfully",
                                        "The last waitFor...() function timed out",
                                        "An error occurred when attempting to read from the process",
                                        "An error occurred when attempting to write to the process",
                                        "An unknown error occurred"};
    const int index = int(error);
    ErrorMessageDialog::ShowError(index >= 0 && index < 6 ? QString::fromLatin1(texts[index]) : QString());
    if (auto* process = qobject_cast<QProcess*>(sender()))
        process->deleteLater();
}

void MainController::CheckForClosing()
{
    if (m_quitting && m_threads.isEmpty() && PrintingJobSecurityRequest::NumberOfUnprocessedPrintingJobs() == 0)
        QCoreApplication::exit(0);
}

void MainController::Quit(bool)
{
    m_quitting = true;
    delete m_listener;
    m_listener = nullptr;
    if (m_threads.isEmpty())
        QCoreApplication::exit(0);
}

} // namespace Relay
} // namespace KWB
} // namespace Corvanta
