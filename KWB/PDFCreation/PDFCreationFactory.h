#pragma once
// One PDF-creation job: the source file becomes a PDF at the destination
// path through PCR::Create, on the job's own thread. The engine settings are
// copied when the job is made (on the GUI thread, where they are changed),
// so a job uses the settings of the moment it was asked for.
//
// Start runs on the job's thread. Before it reports, the job moves itself
// back to its home thread; it then emits FactoryFinished() and exactly one of
// PDFCreationSuccessfull(), PDFCreationFailed() (the record in GetError()) and
// PDFCreationCancelled(). Cancel may be called from any thread: it sets the
// progress listener's abort flag, which the engine polls between steps.

#include "KWB/Model/Error.h"
#include "KWB/PDFCreation/Model/AbstractPDFCreationFactory.h"
#include "pdfcreator/Options.h"

#include <QString>

class QThread;

namespace Corvanta {
namespace KWB {

class PDFCreationProgressListener;

class PDFCreationFactory : public AbstractPDFCreationFactory {
    Q_OBJECT

public:
    PDFCreationFactory(const QString& sourcePath, const QString& destinationPath, QThread* homeThread,
                       QObject* parent = nullptr);
    ~PDFCreationFactory() override;

    QString GetDestinationFilePath() const { return m_destinationFilePath; }
    // The password that opens the created document; empty unless it is
    // secured.
    QString GetPassword() const { return m_password; }
    KWB::Error GetError() const { return m_error; }
    // The job's thread could not be made: on the home thread, the job
    // reports a failure with `error` as Start would, without running.
    void ReportUnstarted(const KWB::Error& error);

signals:
    void FactoryFinished();
    void MessageChanged(const QString& message);
    void PDFCreationCancelled();
    void PDFCreationFailed();
    void PDFCreationStarted();
    void PDFCreationSuccessfull();

public slots:
    void Start() override;
    void Cancel() override;

private:
    enum class Outcome { Succeeded, Failed, Cancelled };
    // Back to the home thread, then the two signals.
    void Report(Outcome outcome);

    const QString m_destinationFilePath;
    QString m_password;
    QThread* const m_homeThread;
    PDFCreationProgressListener* m_listener;
    KWB::Error m_error;
    const PCR::Options m_options;
};

} // namespace KWB
} // namespace Corvanta
