/*
 * Turns signals into a Qt signal through a non-blocking pipe: the handler writes the signal's
 * number as one byte, a socket notifier wakes the event loop, and Read emits Requested there,
 * outside the handler. The pipe belongs to the process, so an object made while another holds it
 * gets no notifier and does nothing.
 */
#include "KWB/Model/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Corvanta {
namespace KWB {

namespace {

// The pipe from the handler to the event loop; the handler only writes the
// signal's number into it.
int g_pipe[2] = {-1, -1};

void OnSignal(int signalNumber) {
    // The handler can interrupt code that is about to read errno, which write may change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_pipe[1] >= 0)
        (void)!write(g_pipe[1], &byte, 1);
    errno = saved;
}

void SetAction(int signalNumber, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (g_pipe[0] >= 0 || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::Read);
    SetAction(SIGTERM, &OnSignal);
    SetAction(SIGHUP, &OnSignal);
    SetAction(SIGINT, &OnSignal);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    // The default actions come back before the pipe is closed, so a signal arriving in between
    // finds no closed descriptor to write to.
    SetAction(SIGTERM, SIG_DFL);
    SetAction(SIGHUP, SIG_DFL);
    SetAction(SIGINT, SIG_DFL);
    delete m_notifier;
    close(g_pipe[0]);
    close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::Read() {
    unsigned char byte = 0;
    // Several signals may wait behind one wake-up; the read on the emptied pipe fails and ends the
    // loop.
    while (read(g_pipe[0], &byte, 1) == 1)
        emit Requested(byte);
}

} // namespace KWB
} // namespace Corvanta
