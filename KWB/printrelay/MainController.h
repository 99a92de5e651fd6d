#pragma once
// The print relay's controller: queues each spool file the watcher found,
// settles each job's output path by the PDF-creation settings, runs one
// conversion thread per job (at most five at once), opens the result as the
// settings say and reports failures.

#include "KWB/Error.h"
#include "KWB/PDFCreation/PDFCreationOptions.h"
#include "KWB/printrelay/PrintingJobs.h"

#include <QList>
#include <QObject>
#include <QProcess>

#include <string>

namespace Corvanta {
namespace KWB {

class PDFCreationThread;

// folivex's controller of the same name is in the library the relay links;
// the relay's own lives in an inline namespace of its own, so code still
// names it KWB::MainController while the two never share a symbol.
inline namespace Relay {

class MainController : public QObject {
    Q_OBJECT
public:
    explicit MainController(QObject* parent = nullptr);
    ~MainController() override;

    // The absolute output path the settings give for a job titled `docName`
    // (before the existing-file policy).
    static QString ProposedOutputPath(const QString& docName, const PDFCreationOptions& options);

public slots:
    void CreatePDFProcedure(PrintingJob job);
    void CreateMessageListener(const std::string& watchDir = "/tmp/", unsigned int waitStep = 1,
                               unsigned int waitLimit = 900);
    void EnqueuePrintingRequest(PrintingJob job);
    void Quit(bool beSilent = false);

private slots:
    void ConversionFromPSToPDFDone(QString pdfFilePath, QString password, int openResultAction);
    void ConversionFromPSToPDFFailed(QString pdfFilePath);
    void ConversionFromPSToPDFFinished();
    void TerminateKWBProcess(int exitCode);
    void OnProcessStartError(QProcess::ProcessError error);

private:
    void OpenFileInKWB(const QString& pdfPath, const QString& password);
    void OpenFileInDefaultPDFReader(const QString& path);
    void OpenFileContainingFolder(const QString& path);
    void CheckForClosing();
    void ReportError(const Error& error);
    void DropJob(const PrintingJob& job);

    bool m_quitting = false;
    ConsumingPrintingJobsThread* m_consumer;
    PCRMessageListener* m_listener = nullptr;
    QList<PDFCreationThread*> m_threads;
};

} // namespace Relay
} // namespace KWB
} // namespace Corvanta
