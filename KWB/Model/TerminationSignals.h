#pragma once
// SIGTERM, SIGHUP and SIGINT (the session ending, a kill without -9,
// Control+C in a terminal) as a Qt signal: while the object lives, the three
// signals are caught, and Requested is
// emitted on the thread that made the object, from its event loop. A program
// then ends what runs as its Cancel buttons do, so that no staging folder or
// partial file is left behind, and quits. One object per process.

#include <QObject>

class QSocketNotifier;

namespace Corvanta {
namespace KWB {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts the default actions back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    void Requested(int signalNumber);

private:
    void Read();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace KWB
} // namespace Corvanta
