#pragma once
// The application's side of a PDF-creation job's progress: the engine's
// steps become texts sent with MessageChanged, and a cancel asked on any
// thread reaches the engine's next Abort poll. Report and Abort run on the
// job's thread, Cancel and Reset on any; the atomic abort flag is all they
// share. MessageChanged is emitted on the job's thread.

#include "pdfcreator/ProgressListener.h"

#include <QObject>
#include <QString>

#include <atomic>

namespace Corvanta {
namespace KWB {

class PDFCreationProgressListener : public QObject, public PCR::ProgressListener {
    Q_OBJECT

public:
    explicit PDFCreationProgressListener(QObject* parent = nullptr);
    ~PDFCreationProgressListener() override;

    // A step of the table emits its text; any other value nothing.
    void Report(PCR::ProgressListener::Msg message) override;
    bool Abort() override;

    void Cancel();
    void Reset();

    // The text of a step, or an empty text for a value that is no step.
    static QString MessageText(PCR::ProgressListener::Msg message);

signals:
    void MessageChanged(QString message);

private:
    std::atomic<bool> m_abort{false};
};

} // namespace KWB
} // namespace Corvanta
