#pragma once
// The application's progress monitor: a Qt object that the conversion engine
// reports its progress to, as its own monitor type. Documents hand it on to
// the conversion document they create (a null monitor stays null).
//
// The outermost Show starts the display: Started(0, 100, 0, the context's
// text), and 100 steps are reported to the engine; a nested Show only emits
// MessageChanged. Progress is emitted for steps of the outermost level, and
// Finished when the outermost Hide closes. All signals are emitted on the
// thread the engine runs on. Cancel may be called from any thread; the
// engine reads the request through InterruptionRequested.

#include "converter/ProgressMonitor.h"

#include <QObject>
#include <QString>

#include <atomic>

namespace Corvanta {
namespace KWB {

class ProgressMonitor : public QObject, public VUD::ProgressMonitor {
    Q_OBJECT
public:
    enum Context {
        DocumentOpening = 0, // "Opening..."
        Converting = 1,      // "Converting..."
        Searching = 2,       // "Searching..."
    };

    explicit ProgressMonitor(Context context, QObject* parent = nullptr);
    ~ProgressMonitor() override = default;

    Context GetContext() const { return m_context; }
    // The text the display starts with.
    QString GetContextText() const;

    int Show(int from, int to, Message message) override;
    void SetProgress(int step) override;
    void SetMessage(Message message) override;
    void Hide() override;
    bool InterruptionRequested() override;
    // Forgets an earlier Cancel, for a new run of the same operation.
    void ResetInterruption() { m_interrupted.store(false); }

public slots:
    // Asks the running operation to stop.
    void Cancel();

signals:
    void Started(int minValue, int maxValue, int initialValue, QString message);
    void Progress(int value);
    void MessageChanged(QString message);
    void Finished();

private:
    Context m_context;
    // Nesting depth of Show/Hide (the engine's thread only).
    int m_depth = 0;
    std::atomic<bool> m_interrupted{false};
};

} // namespace KWB
} // namespace Corvanta
