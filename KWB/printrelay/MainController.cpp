#include "KWB/printrelay/MainController.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/PDFCreation/PDFCreationOptionsDialog.h"
#include "KWB/PDFCreation/PDFCreationProgressDialog.h"
#include "KWB/PDFCreation/Model/PDFCreationProgressListener.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Util/Icons.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/printrelay/FileNaming.h"
#include "KWB/printrelay/MainDialog.h"
#include "KWB/printrelay/PDFCreationThread.h"
#include "KWB/printrelay/UnsolicitedPDFCreationProgressManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSignalMapper>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

namespace Corvanta {
namespace KWB {
inline namespace Relay {

namespace {

// A file name as a menu title: "&" is no mnemonic there.
QString MenuTitle(const QString& path)
{
    QString title = QFileInfo(path).fileName();
    title.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return title;
}

} // namespace

MainController::MainController(QObject* parent) : QObject(parent), m_consumer(new ConsumingPrintingJobsThread(this))
{
    qRegisterMetaType<PrintingJob>("PrintingJob");
    m_menuTimer = new QTimer(this);
    connect(m_consumer, &ConsumingPrintingJobsThread::NewPrintingRequested, this,
            &MainController::CreatePDFProcedure, Qt::BlockingQueuedConnection);
    connect(m_menuTimer, &QTimer::timeout, this, &MainController::HideSystemTryIconMenu);
    m_optionsDialog = new PDFCreationOptionsDialog(PDFCreationOptionsDialog::Standalone, PCROptions::GetInstance(),
                                                   PDFCreationOptions::GetInstance(), nullptr);
    // New settings (another output folder, say) are the moment to try again
    // the jobs that wait.
    connect(m_optionsDialog, &QDialog::accepted, this, &MainController::RetryWaitingJobs);
    for (int i = 0; i < kRecentCount; ++i) {
        m_recentPaths << QString();
        m_recentPasswords << QString();
    }
    CreateSystemTryIconMenuActions();
    CreateSystemTryIconMenu();
    AddSystemTryIcon();
    m_progressManager = new UnsolicitedPDFCreationProgressManager(this);
    KWB_LOG << Message(QSystemTrayIcon::supportsMessages() ? "MESSAGES ARE SUPPORTED" : "MESSAGES AREN'T SUPPORTED");
}

MainController::~MainController()
{
    m_quitting = true;
    m_destroying = true;
    delete m_listener;
    m_listener = nullptr;
    m_consumer->RequestStop();
    // The consumer may be handing a job over (a blocking call into this
    // thread): the handover is let through, and the job kept for the next
    // start.
    while (!m_consumer->wait(20))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // The relay ends: conversions stop, and their jobs stay claimed for the
    // next start, as do the jobs still queued.
    for (PDFCreationThread* thread : m_threads)
        thread->Stop();
    for (PDFCreationThread* thread : m_threads)
        thread->wait();
    StoreLastFilePath();
    delete m_optionsDialog;
    qDeleteAll(m_recentMenus);
    delete m_trayMenu;
}

void MainController::CreateMessageListener(const std::string& watchDir, unsigned int waitStep, unsigned int waitLimit)
{
    if (m_listener)
        return;
    m_listener = new PCRMessageListener(nullptr, watchDir, waitStep, waitLimit);
    connect(m_listener, &PCRMessageListener::MessageReceivedToListener, this, &MainController::EnqueuePrintingRequest);
    connect(m_listener, &PCRMessageListener::SpoolFileRejected, this, &MainController::SpoolFileRejected);
    // Only now that every report has its receiver.
    m_listener->Start();
}

void MainController::SpoolFileRejected(QString name, QString reason, QString done)
{
    if (m_quitting)
        return;
    ReportError(Error(
        ERR_FILE_WRONG_FORMAT, __PRETTY_FUNCTION__, __LINE__, 0,
        QStringLiteral("The print job \"%1\" could not be converted (%2); %3.").arg(name, reason, done).toStdString()));
}

void MainController::EnqueuePrintingRequest(PrintingJob job)
{
    if (m_quitting) {
        DropJob(job, true);
        return;
    }
    // A new job is the moment to try again the jobs that wait, ahead of it:
    // they came first.
    EnqueueWaitingJobs();
    KWB_LOG << Message(job.docName);
    KWB_LOG << Message(job.psFilePath);
    PrintingJobSecurityRequest::EnqueuePrintingJob(job);
    if (!m_consumer->isRunning())
        m_consumer->start(QThread::InheritPriority);
}

void MainController::EnqueueWaitingJobs()
{
    const QList<PrintingJob> waiting = m_waiting;
    m_waiting.clear();
    for (const PrintingJob& kept : waiting) {
        struct stat st {};
        if (::lstat(QFile::encodeName(kept.psFilePath).constData(), &st) != 0 || quint64(st.st_dev) != kept.device ||
            quint64(st.st_ino) != kept.inode) {
            KWB_LOG << Message("A waiting job is gone from the spool folder: ") << Message(kept.psFilePath);
            m_toldWaiting.remove(kept.psFilePath);
            continue;
        }
        KWB_LOG << Message("The waiting job is tried again: ") << Message(kept.psFilePath);
        PrintingJobSecurityRequest::EnqueuePrintingJob(kept);
    }
}

void MainController::RetryWaitingJobs()
{
    if (m_quitting || m_waiting.isEmpty())
        return;
    EnqueueWaitingJobs();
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

void MainController::DropJob(const PrintingJob& job, bool keepForNextStart)
{
    if (!keepForNextStart)
        PCR::RemoveTakenSpoolFile(job.psFilePath.toStdWString(), job.SpoolFile());
}

void MainController::ReportError(const Error& error)
{
    KWB_LOG << Message("PDF creation error: ") << Message(error);
    ErrorMessageDialog::ShowError(error);
}

void MainController::CreatePDFProcedure(PrintingJob job)
{
    if (m_destroying) {
        DropJob(job, true);
        return;
    }
    PCROptions pcr = PCROptions::GetInstance();
    PDFCreationOptions options = PDFCreationOptions::GetInstance();
    QString path = ProposedOutputPath(job.docName, options);
    if (options.GetPromptDestination()) {
        MainDialog dialog(QDir::toNativeSeparators(path), pcr, options, nullptr);
        if (!dialog.Exec()) {
            DropJob(job);
            return;
        }
        path = dialog.GetFileName();
        if (!path.isEmpty())
            path = AbsoluteCleanPath(path, QDir::homePath());
    }
    if (path.isEmpty()) {
        DropJob(job);
        ReportError(Error(ERR_INCONSISTENCY, __PRETTY_FUNCTION__, __LINE__, 0, "Output file name is empty"));
        return;
    }
    // The folder the PDF goes to is made when it is not there (a fresh
    // account without a documents folder, the last PDF's folder removed
    // since): the job would fail for a folder that nothing else needs. A
    // folder that cannot be made keeps the job waiting in the spool folder,
    // and the conversion says why.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink() && MakeOutputFolder(folder) != 0)
        KWB_LOG << Message("The output folder cannot be made: ") << Message(folder);
    // An existing PDF is replaced only by a complete new one (the thread
    // writes beside it and renames over it after success).
    // A PDF a running conversion is about to write counts as existing, so
    // jobs of the same title never aim at one file.
    const auto inUse = [this](const QString& candidate) {
        for (PDFCreationThread* running : m_threads)
            if (running->GetPDFFilePath() == candidate)
                return true;
        return false;
    };
    bool replace = false;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink() || inUse(path)) {
        int choice = 0;
        switch (options.GetReplaceExistingAction()) {
        case PDFCreationOptions::Replace:
            choice = 1;
            break;
        case PDFCreationOptions::AskForAction: {
            ExistingPDFDialog dialog(nullptr);
            choice = dialog.Exec();
            break;
        }
        case PDFCreationOptions::AlterFileName:
            choice = 2;
            break;
        default:
            DropJob(job);
            ReportError(Error(ERR_INCONSISTENCY, __PRETTY_FUNCTION__, __LINE__));
            return;
        }
        if (choice == 0) {
            DropJob(job);
            return;
        }
        if (choice == 1) {
            replace = true;
        } else {
            std::wstring numbered = path.toStdWString();
            if (!GetAutoFileName(numbered, nullptr, inUse)) {
                DropJob(job);
                return;
            }
            path = QString::fromStdWString(numbered);
        }
    }
    auto* thread = new PDFCreationThread(this);
    connect(thread, &PDFCreationThread::ConversionSuccessfullyFinished, this,
            &MainController::ConversionFromPSToPDFDone, Qt::QueuedConnection);
    connect(thread, &PDFCreationThread::ConversionFailed, this, &MainController::ConversionFromPSToPDFFailed,
            Qt::QueuedConnection);
    connect(thread, &QThread::finished, this, &MainController::ConversionFromPSToPDFFinished, Qt::QueuedConnection);
    PDFCreationProgressDialog* progress = m_progressManager->AddProgressDialog(job.docName, path);
    connect(progress, &PDFCreationProgressDialog::CancelSignal, thread, &PDFCreationThread::Cancel);
    connect(thread, &QObject::destroyed, progress, &PDFCreationProgressDialog::ConversionEnd);
    connect(thread->GetProgressListener(), &PDFCreationProgressListener::MessageChanged, progress,
            &PDFCreationProgressDialog::SetProgressStateMessage);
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
    m_lastFilePathToStore = pdfFilePath;
    if (!m_lastFilePathPending) {
        m_lastFilePathPending = true;
        QTimer::singleShot(0, this, &MainController::StoreLastFilePath);
    }
    PDFCreationOptions::GetInstance().SetLastFilePath(pdfFilePath);
    AddRecentResult(pdfFilePath, password);
}

void MainController::StoreLastFilePath()
{
    if (!m_lastFilePathPending)
        return;
    m_lastFilePathPending = false;
    // A folder that takes no settings is said once a run, not at every job;
    // every failure is logged.
    const Error failed = PDFCreationOptions::StoreLastFilePath(m_lastFilePathToStore);
    static bool told = false;
    if (failed.IsEmpty())
        return;
    if (told) {
        KWB_LOG << Message("PDF creation settings not saved: ") << Message(failed);
        return;
    }
    told = true;
    ReportError(failed);
}

void MainController::ConversionFromPSToPDFFailed(QString)
{
    auto* thread = qobject_cast<PDFCreationThread*>(sender());
    if (!thread)
        return;
    Error error;
    thread->GetError(error);
    if (!thread->WaitsForTheInstallation()) {
        ReportError(error);
        return;
    }
    // The job stays in the spool folder; the user hears why once a run, in
    // words above the engine's complete description; the log has every
    // failed try.
    const PrintingJob& job = thread->GetJob();
    m_waiting.append(job);
    const QString text = thread->GetWaiting() == PDFCreationThread::Waiting::ForTheFolder
                             ? WaitingForFolderText(job.docName, thread->GetWaitingReason())
                         : thread->GetWaiting() == PDFCreationThread::Waiting::ForTheMachine
                             ? WaitingForMachineText(job.docName, thread->GetWaitingReason())
                             : WaitingJobText(job.docName);
    KWB_LOG << Message("PDF creation error: ") << Message(error) << Message(text);
    if (m_toldWaiting.contains(job.psFilePath))
        return;
    m_toldWaiting.insert(job.psFilePath);
    ErrorMessageDialog::ShowError(text + QStringLiteral("\n\n") + Util::GetCompleteErrorDescription(error, false));
}

QString MainController::WaitingJobText(const QString& docName)
{
    return tr("The print job \"%1\" waits in the spool folder: Print Relay cannot convert even a test page now, so "
              "the fault is in the installation or the settings (a program, profile or font the conversion needs is "
              "missing or cannot be read), not in the job. The job is converted again with the next print job, or "
              "at the next start of Print Relay.")
        .arg(docName);
}

QString MainController::WaitingForFolderText(const QString& docName, const QString& reason)
{
    return tr("The print job \"%1\" waits in the spool folder: its PDF cannot be written. %2 Choose another folder "
              "in Print Relay's options, or mend this one: the job is converted then, with the next print job, or at "
              "the next start of Print Relay.")
        .arg(docName, reason);
}

QString MainController::WaitingForMachineText(const QString& docName, const QString& reason)
{
    QString text = tr("The print job \"%1\" waits in the spool folder: the machine failed while it was converted, "
                      "not the job.")
                       .arg(docName);
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    return text + QLatin1Char(' ') +
           tr("The job is converted again with the next print job, or at the next start of Print Relay.");
}

void MainController::ConversionFromPSToPDFFinished()
{
    auto* thread = qobject_cast<PDFCreationThread*>(sender());
    if (!thread)
        return;
    m_threads.removeAll(thread);
    if (!thread->WaitsForTheInstallation())
        m_toldWaiting.remove(thread->GetJob().psFilePath);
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
        Exit();
}

void MainController::Exit()
{
    m_trayIcon->hide();
    QCoreApplication::exit(0);
}

void MainController::Quit(bool beSilent)
{
    if (!beSilent &&
        QuestionMessageDialog::ShowQuestion(tr("Are you sure you want to terminate Print Relay?\n(Notice, this will "
                                               "disable PDF creation until you restart the session)"),
                                            KWBYes | KWBNo) != KWBYes)
        return;
    m_quitting = true;
    delete m_listener;
    m_listener = nullptr;
    if (m_threads.isEmpty() || beSilent) {
        Exit();
        return;
    }
    const int wait = QuestionMessageDialog::ShowQuestion(
        tr("Currently there are conversions that are still in progress. \nDo you want application to wait until "
           "conversions get done?\n(Notice, If you click \"Yes\" application will quit after all in-progress "
           "conversions get done,\notherwise application will quit immediatelly withouth waithing for conversions "
           "to complete"),
        KWBYes | KWBNo);
    if (wait == KWBNo)
        Exit();
}

// ---- The tray icon and the recent results ------------------------------

void MainController::CreateSystemTryIconMenuActions()
{
    auto* mapper = new QSignalMapper(this);
    static const char* const texts[] = {"Open in Folivex", "Open in default PDF reader", "Open containing folder"};
    for (int n = 0; n < 3 * kRecentCount; ++n) {
        auto* action = new QAction(tr(texts[n % 3]), this);
        connect(action, &QAction::triggered, mapper, qOverload<>(&QSignalMapper::map));
        mapper->setMapping(action, n);
        m_openActions.append(action);
    }
    connect(mapper, &QSignalMapper::mappedInt, this, &MainController::OpeningActions);
    m_exitAction = new QAction(tr("Exit"), this);
    connect(m_exitAction, &QAction::triggered, this, [this] { Quit(); });
    m_optionsAction = new QAction(tr("Options..."), this);
    connect(m_optionsAction, &QAction::triggered, this, &MainController::ShowOptionDialog);
}

void MainController::CreateSystemTryIconMenu()
{
    m_trayMenu = new Menu();
    m_trayMenu->addAction(m_optionsAction);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_exitAction);
}

void MainController::AddSystemTryIcon()
{
    m_trayIcon = new QSystemTrayIcon(*GetSystemAreaIcon(QStringLiteral(":/Icons/M/KWBX.printrelay")), this);
    m_trayIcon->setToolTip(tr("Print Relay"));
    // The menu is run by ActivationReason; as the icon's context menu it
    // would open a second time on the same click.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &MainController::ActivationReason);
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this, &MainController::MessageClicked);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_trayIcon->show();
        return;
    }
    // A relay started with the session may be up before the session's panel:
    // the icon appears as soon as a tray does.
    KWB_LOG << Message("No system tray yet: Print Relay shows its icon once there is one");
    auto* look = new QTimer(this);
    connect(look, &QTimer::timeout, this, [this, look] {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return;
        look->stop();
        look->deleteLater();
        m_trayIcon->show();
        KWB_LOG << Message("System tray found: Print Relay shows its icon");
    });
    look->start(1000);
}

void MainController::ShowOptionDialog()
{
    if (!m_optionsDialog->isVisible())
        m_optionsDialog->Show();
    else if (!m_optionsDialog->isActiveWindow())
        m_optionsDialog->activateWindow();
}

void MainController::ActivationReason(QSystemTrayIcon::ActivationReason reason)
{
    ValidateTryIconMenuItems();
    if (reason != QSystemTrayIcon::Context)
        return;
    // Run from the event loop, not inside the icon's own mouse handling: an
    // "Exit" chosen in the menu hides the icon, which destroys the window
    // whose handler would otherwise still be running.
    const QPoint at = QCursor::pos();
    QTimer::singleShot(0, this, [this, at] {
        m_menuTimer->start(15000);
        m_trayMenu->exec(at);
        m_menuTimer->stop();
    });
}

void MainController::HideSystemTryIconMenu()
{
    m_menuTimer->stop();
    m_trayMenu->hide();
}

void MainController::MessageClicked()
{
    ValidateTryIconMenuItems();
}

void MainController::OpeningActions(int actionId)
{
    if (actionId < 0 || actionId >= 3 * kRecentCount)
        return;
    const int entry = actionId / 3;
    switch (actionId % 3) {
    case 0:
        OpenFileInKWB(m_recentPaths[entry], m_recentPasswords[entry]);
        break;
    case 1:
        OpenFileInDefaultPDFReader(m_recentPaths[entry]);
        break;
    default:
        OpenFileContainingFolder(m_recentPaths[entry]);
        break;
    }
}

void MainController::ShiftRecentUp(int position)
{
    for (int i = position; i + 1 < m_recentCount; ++i) {
        m_recentPaths[i] = m_recentPaths[i + 1];
        m_recentPasswords[i] = m_recentPasswords[i + 1];
        m_recentMenus[i]->setTitle(m_recentMenus[i + 1]->title());
    }
}

void MainController::ValidateTryIconMenuItems()
{
    int position = 0;
    while (position < m_recentCount) {
        if (QFile::exists(m_recentPaths[position])) {
            ++position;
            continue;
        }
        ShiftRecentUp(position);
        delete m_recentMenus.takeLast();
        m_recentPaths[m_recentCount - 1].clear();
        m_recentPasswords[m_recentCount - 1].clear();
        --m_recentCount;
    }
    if (m_recentCount == 0 && m_recentSeparator) {
        m_trayMenu->removeAction(m_recentSeparator);
        delete m_recentSeparator;
        m_recentSeparator = nullptr;
    }
}

void MainController::AddRecentResult(const QString& path, const QString& password)
{
    int found = -1;
    for (int i = 0; i < m_recentCount; ++i)
        if (m_recentPaths[i] == path) {
            found = i;
            break;
        }
    if (found < 0 && m_recentCount == kRecentCount)
        found = 0;
    if (found >= 0) {
        ShiftRecentUp(found);
        m_recentPaths[m_recentCount - 1] = path;
        m_recentPasswords[m_recentCount - 1] = password;
        m_recentMenus[m_recentCount - 1]->setTitle(MenuTitle(path));
    } else {
        if (m_recentSeparator) {
            m_trayMenu->removeAction(m_recentSeparator);
            delete m_recentSeparator;
            m_recentSeparator = nullptr;
        }
        m_trayMenu->removeAction(m_exitAction);
        m_recentPaths[m_recentCount] = path;
        m_recentPasswords[m_recentCount] = password;
        auto* submenu = new Menu(MenuTitle(path));
        m_trayMenu->addMenu(submenu);
        for (int k = 0; k < 3; ++k)
            submenu->addAction(m_openActions[3 * m_recentCount + k]);
        m_recentMenus.append(submenu);
        ++m_recentCount;
        m_recentSeparator = m_trayMenu->addSeparator();
        m_trayMenu->addAction(m_exitAction);
    }
    if (QSystemTrayIcon::supportsMessages())
        m_trayIcon->showMessage(tr("Printing completed"), tr("Check your new created pdf documents"),
                                QSystemTrayIcon::Information, 10000);
}

} // namespace Relay
} // namespace KWB
} // namespace Corvanta
