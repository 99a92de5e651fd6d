#pragma once
// The conversion thread of a document: runs one job at a time through the
// document's converter with a progress monitor of its own, then tells a
// cancel, an error and a success apart and signals the outcome with the job.
// A cancel wins: a job whose monitor was cancelled when the conversion call
// returned is reported cancelled, and its output was not put in place.
//
// The thread object and its monitor live on the GUI thread; every signal
// emitted in run reaches GUI-thread receivers queued, in emission order,
// followed by QThread::finished. The receivers of the three outcome signals
// take ownership of the job.

#include "KWB/Conversion/Model/ConversionParams.h"

#include <QString>
#include <QThread>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class DocumentConverter;
class ProgressMonitor;

class AsyncDocumentConverter : public QThread {
    Q_OBJECT
public:
    AsyncDocumentConverter(DocumentConverter* converter, QObject* parent);
    ~AsyncDocumentConverter() override;

    BasicConversionDocument* GetDocument() const;
    DocumentConverter* GetConverter() const { return m_converter; }
    ProgressMonitor* GetMonitor() const { return m_monitor; }

    // Stores the job, resets the monitor and starts the thread. Not while it
    // runs. A thread that cannot be made fails the job: ConversionError
    // with ERR_NOT_ENOUGH_RESOURCES, queued, and no QThread::finished.
    void StartConversion(ConversionParams* job);

signals:
    void ConversionStarted(int minValue, int maxValue, int value, QString text);
    void Finished();
    void ConversionCancelled(ConversionParams* job);
    void ConversionFinished(ConversionParams* job);
    void ConversionError(ConversionParams* job);
    void MessageChanged(QString text);
    void Progress(int value);

public slots:
    void Cancel();

protected:
    void run() override;

private:
    // Records a failure that left the conversion as the job's error, as far
    // as memory allows.
    static void NoteFailure(ConversionParams* job, ErrorCode code) noexcept;

    DocumentConverter* m_converter;
    ConversionParams* m_job = nullptr;
    ProgressMonitor* m_monitor;
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::ConversionParams*)
