#pragma once
// kwb_tests run as a child process that reports what the scale set-up finds
// on the screen it was started on: the values that are read once from the
// platform at start-up (resolution, device pixel ratio, QT_SCALE_FACTOR) can
// only be varied by starting a new process.
//
//   kwb_tests --screen-probe [--xrdb FILE] [--ui-factor F] [--svg PATH]
//             [--icon-base BASE]
//
// --xrdb merges FILE into the X server's resources (xrdb -nocpp -merge)
// before the application connects. The probe sets the user-interface factor
// (default 0: derived from the screen), runs InitScaleValues and prints
// "key=value" lines: logical-dpi, physical-dpi, device-pixel-ratio,
// ui-factor, content-factor, format, scaled, scaled-10; with --svg
// "pixmap=WxH" of GetPixmap(PATH, 20, 10); with --icon-base one
// "icon-entry=SIZE:#RRGGBB" line per entry of GetSystemAreaIcon(BASE), the
// colour taken from the middle of the entry.

// The probe's whole run; the exit status of the child.
int RunScreenProbe(int argc, char** argv);

// Whether argv asks for the probe.
bool IsScreenProbe(int argc, char** argv);

#include <QMap>
#include <QString>
#include <QStringList>

namespace Corvanta {
namespace KWB {
namespace UiTest {

struct ProbeResult {
    bool started = false;
    int exitCode = -1;
    QString output; // stdout and stderr, for messages
    QMap<QString, QStringList> values;
    QString Value(const QString& key) const { return values.value(key).value(0); }
};

// Starts this test program as a probe, behind `wrapper` (a program and its
// arguments such as xvfb-run's, or empty to start the probe directly), with
// the environment changes applied (an empty value removes the variable).
// Waits up to a minute for it.
ProbeResult RunProbe(const QStringList& wrapper, const QStringList& probeArguments,
                     const QMap<QString, QString>& environment);

// xvfb-run's arguments (without the program it runs) for a virtual server
// started with `serverArgs`, searching for a free display from a number of
// this process's own: `xvfb-run -a` alone starts every search at 99, so test
// processes that start servers at the same moment can pick the same number,
// and the one whose server loses has no display. The server does not reset
// when its last client leaves, so a client that comes next always connects.
QStringList XvfbRunArguments(const QString& serverArgs);

// The command to put before a program of the desktop so that it runs with a
// session bus, as in a user's session: dbus-run-session, or where that is
// missing, `env` naming a bus address that fails at once. With no bus at
// all, Qt's first D-Bus lookup (the global menu, the tray) forks from its
// D-Bus thread to autolaunch one while the program's other threads run; in
// a sanitizer build the child can wait for good on an allocator lock another
// thread held at the fork, and the program's start waits with it.
QStringList SessionBusCommand();

} // namespace UiTest
} // namespace KWB
} // namespace Corvanta
