#pragma once
// The print relay's controller: queues each spool file the watcher found,
// settles each job's output path by the PDF-creation settings, runs one
// conversion thread per job (at most five at once) with a progress window,
// opens the result as the settings say and reports failures. A job that
// failed for a fault not its own (PDFCreationThread: its folder, the machine,
// the installation) stays claimed in the spool folder and is tried again
// ahead of the next job that comes, once the options are changed, or at the
// next start; the user is told once a run why it waits. Where the
// desktop has a system tray, an icon there offers the options window, the
// PDFs of this run (up to five, each with a submenu to open it) and "Exit";
// without a tray the relay converts all the same.

#include "KWB/Model/Error.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/printrelay/PrintingJobs.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QVector>

class QAction;
class QTimer;

#include <string>

namespace Corvanta {
namespace KWB {

class Menu;
class PDFCreationOptionsDialog;
class PDFCreationThread;
class UnsolicitedPDFCreationProgressManager;

// folivex's controller of the same name is in the library the relay links;
// the relay's own lives in an inline namespace of its own, so code still
// names it KWB::MainController while the two never share a symbol.
inline namespace Relay {

class MainController : public QObject {
    Q_OBJECT
public:
    explicit MainController(QObject* parent = nullptr);
    ~MainController() override;

    // The number of recent results kept.
    static constexpr int kRecentCount = 5;
    static bool RecentFileListIndexValidation(int index) { return index >= 0 && index < kRecentCount; }

    // For holders and tests: the parts of the user interface.
    QSystemTrayIcon* GetSystemTrayIcon() const { return m_trayIcon; }
    Menu* GetSystemTrayIconMenu() const { return m_trayMenu; }
    PDFCreationOptionsDialog* GetOptionsDialog() const { return m_optionsDialog; }
    UnsolicitedPDFCreationProgressManager* GetProgressManager() const { return m_progressManager; }
    int GetRecentCount() const { return m_recentCount; }
    const QStringList& GetRecentPaths() const { return m_recentPaths; }
    bool IsQuitting() const { return m_quitting; }
    int RunningConversions() const { return m_threads.size(); }

    // The absolute output path the settings give for a job titled `docName`
    // (before the existing-file policy).
    static QString ProposedOutputPath(const QString& docName, const PDFCreationOptions& options);
    // What the user is told of a job that waits for the installation to be
    // mended.
    static QString WaitingJobText(const QString& docName);
    // ... of a job whose PDF's folder takes no file, with the folder and the
    // reason in words; of a job the machine failed.
    static QString WaitingForFolderText(const QString& docName, const QString& reason);
    static QString WaitingForMachineText(const QString& docName, const QString& reason);
    // The jobs that failed for the installation's fault, in the order they
    // came: still claimed, tried again ahead of the next job.
    const QList<PrintingJob>& WaitingJobs() const { return m_waiting; }

public slots:
    void CreatePDFProcedure(PrintingJob job);
    void CreateMessageListener(const std::string& watchDir = PCR::PortMon::UserSpoolDir(), unsigned int waitStep = 1,
                               unsigned int waitLimit = 900);
    // Tells the user that an entry of the spool folder is not converted, why,
    // and what was done with it.
    void SpoolFileRejected(QString name, QString reason, QString done);
    void EnqueuePrintingRequest(PrintingJob job);
    // Hands the waiting jobs on again (the settings changed).
    void RetryWaitingJobs();
    void Quit(bool beSilent = false);

private slots:
    void ConversionFromPSToPDFDone(QString pdfFilePath, QString password, int openResultAction);
    void ConversionFromPSToPDFFailed(QString pdfFilePath);
    void ConversionFromPSToPDFFinished();
    void TerminateKWBProcess(int exitCode);
    void OnProcessStartError(QProcess::ProcessError error);
    void CreateSystemTryIconMenuActions();
    void CreateSystemTryIconMenu();
    void AddSystemTryIcon();
    void ShowOptionDialog();
    void ActivationReason(QSystemTrayIcon::ActivationReason reason);
    void OpeningActions(int actionId);
    void HideSystemTryIconMenu();
    void MessageClicked();
    void ValidateTryIconMenuItems();

private:
    void AddRecentResult(const QString& path, const QString& password);
    // Moves the entries after `position` up one place.
    void ShiftRecentUp(int position);
    void Exit();
    void OpenFileInKWB(const QString& pdfPath, const QString& password);
    void OpenFileInDefaultPDFReader(const QString& path);
    void OpenFileContainingFolder(const QString& path);
    void CheckForClosing();
    void ReportError(const Error& error);
    // Queues the waiting jobs still in the spool folder, in their order.
    void EnqueueWaitingJobs();
    // Removes the job's spool file; a job dropped because the relay quits is
    // left for the next start.
    void DropJob(const PrintingJob& job, bool keepForNextStart = false);
    // Writes the newest result's path into the stored settings, when one is
    // still to be written.
    void StoreLastFilePath();

    bool m_quitting = false;
    bool m_destroying = false;
    ConsumingPrintingJobsThread* m_consumer;
    PCRMessageListener* m_listener = nullptr;
    QList<PDFCreationThread*> m_threads;
    PDFCreationOptionsDialog* m_optionsDialog = nullptr;
    UnsolicitedPDFCreationProgressManager* m_progressManager = nullptr;

    QSystemTrayIcon* m_trayIcon = nullptr;
    Menu* m_trayMenu = nullptr;
    QAction* m_optionsAction = nullptr;
    QAction* m_exitAction = nullptr;
    QVector<QAction*> m_openActions;
    int m_recentCount = 0;
    QStringList m_recentPaths;
    QStringList m_recentPasswords;
    QVector<Menu*> m_recentMenus;
    QAction* m_recentSeparator = nullptr;
    QTimer* m_menuTimer = nullptr;
    // The result path the stored settings are still to get: written once the
    // events queued behind the result are through, so that jobs finishing
    // together write the settings file once and the next jobs start first.
    QString m_lastFilePathToStore;
    bool m_lastFilePathPending = false;
    QList<PrintingJob> m_waiting;
    // The spool files of waiting jobs the user was told of.
    QSet<QString> m_toldWaiting;
};

} // namespace Relay
} // namespace KWB
} // namespace Corvanta
