#pragma once
// The application's progress monitor: a Qt object that the conversion engine
// reports its progress to, as its own monitor type. Owners create one with a
// fixed context, pass it to the engine calls and connect its signals to a
// progress display; a cancel button reaches Cancel.
//
// The outermost Show starts the display: StartedExtended, then Started(0,
// 100, 0, text), and 100 steps are reported to the engine; a nested Show only
// emits MessageChanged. Progress is emitted for steps of the outermost level,
// the last of them as 99 (100 is the end, Finished; a conversion then says
// "Saving..." while it writes its file),
// MessageChanged for every SetMessage, and Finished when the outermost Hide
// closes. All signals are emitted on the thread the engine runs on. Cancel
// may be called from any thread; the engine reads the request through
// InterruptionRequested and ends its call with ERR_ABORTED. The request
// stays until Reset.

#include "converter/ProgressMonitor.h"

#include <QObject>
#include <QString>

#include <atomic>

namespace Corvanta {
namespace KWB {

class ProgressMonitor : public QObject, public VUD::ProgressMonitor {
    Q_OBJECT
public:
    enum Context : qint32 {
        Opening = 0,       // "Opening..."
        Converting = 1,    // "Converting..."
        Searching = 2,     // "Searching..."
        Recalculating = 3, // "Recalculating..."
        DocumentOpening = Opening,
    };

    explicit ProgressMonitor(Context context, QObject* parent = nullptr);
    ~ProgressMonitor() override = default;

    // The text shown for an engine message in a context; empty for values
    // outside the tables.
    static QString StringFromVUDProgressMessage(VUD::ProgressMonitor::Message message, Context context);

    Context GetContext() const { return m_context; }
    // The text the display starts with.
    QString GetContextText() const;
    VUD::ProgressMonitor::Message GetLastMessage() const { return m_lastMessage; }

    int Show(int from, int to, Message message) override;
    void SetProgress(int step) override;
    void SetMessage(Message message) override;
    void Hide() override;
    bool InterruptionRequested() override;

    // Before a new run: forgets an earlier Cancel and the show nesting.
    void Reset();
    // The show nesting alone, for an owner that runs several engine calls in
    // one request: a cancel between them is kept.
    void ResetNesting() { m_depth = 0; }
    // Forgets an earlier Cancel, for a new run of the same operation.
    void ResetInterruption() { m_interrupted.store(false, std::memory_order_relaxed); }

    // The program is being ended: every monitor of the process, now and
    // later, reports a cancel (no Reset forgets it), so every running
    // operation ends as its Cancel button ends it.
    static void CancelAll();
    static bool IsEnding();

public slots:
    // Asks the running operation to stop.
    void Cancel();

signals:
    void Started(int minValue, int maxValue, int initialValue, QString message);
    void StartedExtended(int minValue, int maxValue, int initialValue, QString message, int context, int vudMessage);
    void Progress(int value);
    void MessageChanged(QString message);
    void Finished();

private:
    bool m_atLastStep = false;
    std::atomic<bool> m_interrupted{false};
    // Nesting depth of Show/Hide (the engine's thread only).
    int m_depth = 0;
    Context m_context;
    VUD::ProgressMonitor::Message m_lastMessage = VUD::ProgressMonitor::MSG_DEFAULT;
};

} // namespace KWB
} // namespace Corvanta
