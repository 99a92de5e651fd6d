/*
 * One test executable plays two parts here: the parent builds a command line that starts itself
 * again, and the child measures its screen and prints what it finds. RunProbe puts the flag
 * directly behind the program path, where IsScreenProbe looks for it, and turns the child's
 * "key=value" lines back into a map of lists. In the child the order matters: resources are merged
 * first, then the application connects, then the factors are set, and InitScaleValues runs before
 * the first value is printed.
 */
#include "kwb/ScreenProbe.h"

#include "KWB/Util/Icons.h"
#include "KWB/Util/Model/UIScale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char kProbeFlag[] = "--screen-probe";

// Starts at 2 because argv[1] is the probe flag. A name that stands last, without a value, is
// treated as absent: with argc 4, "--svg" at index 3 yields null. The result points into argv.
const char* ArgumentAfter(int argc, char** argv, const char* name)
{
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return nullptr;
}

// xrdb -nocpp -merge FILE on the display of the environment.
bool MergeResources(const char* file)
{
    // The child does nothing but exec or _exit, so it runs none of the parent's exit handlers.
    // Status 127 stands for an xrdb that could not be executed and ends as false like any other
    // non-zero status.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const char* const arguments[] = {"xrdb", "-nocpp", "-merge", file, nullptr};
        ::execvp("xrdb", const_cast<char* const*>(arguments));
        ::_exit(127);
    }
    int status = 0;
    // A wait interrupted by a signal is repeated, so status is filled in before it is read.
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool IsScreenProbe(int argc, char** argv)
{
    return argc > 1 && std::strcmp(argv[1], kProbeFlag) == 0;
}

int RunScreenProbe(int argc, char** argv)
{
    using namespace Corvanta::KWB;
    if (const char* file = ArgumentAfter(argc, argv, "--xrdb")) {
        if (!MergeResources(file)) {
            std::fprintf(stderr, "xrdb failed on %s\n", file);
            return 3;
        }
    }
    // Qt is told of the program name alone, so the probe's own options are not parsed as Qt's.
    // QApplication keeps a reference to this variable, which therefore has to outlive it.
    int appArgc = 1;
    QApplication app(appArgc, argv);
    const char* factor = ArgumentAfter(argc, argv, "--ui-factor");
    // Text that is no number converts to 0.0, the same as leaving the option out.
    SetUIScaleFactor(factor ? QString::fromUtf8(factor).toDouble() : 0.0);
    SetContentScaleFactor(0);
    InitScaleValues();

    QTextStream out(stdout);
    // Seventeen significant digits let a double be read back from the text without loss.
    out.setRealNumberPrecision(17);
    out << "logical-dpi=" << GetLogicalDPI() << "\n";
    out << "physical-dpi=" << GetPhysicalDPI() << "\n";
    out << "device-pixel-ratio=" << GetDevicePixelRatio() << "\n";
    out << "ui-factor=" << GetUIScaleFactor() << "\n";
    out << "content-factor=" << GetContentScaleFactor() << "\n";
    out << "format=" << GetUIScaledResourceFormat() << "\n";
    out << "scaled=" << (IsUIScaled() ? "true" : "false") << "\n";
    out << "scaled-10=" << GetUIScaledSize(10) << "\n";
    if (const char* svg = ArgumentAfter(argc, argv, "--svg")) {
        const auto pixmap = GetPixmap(QString::fromUtf8(svg), 20, 10);
        out << "pixmap=" << pixmap->width() << "x" << pixmap->height() << "\n";
    }
    if (const char* base = ArgumentAfter(argc, argv, "--icon-base")) {
        const auto icon = GetSystemAreaIcon(QString::fromUtf8(base));
        for (const QSize& size : icon->availableSizes()) {
            // The middle is computed from the image's own size, not from the listed one, so the
            // pixel lies inside the image even if the two differ.
            const QImage image = icon->pixmap(size).toImage();
            out << "icon-entry=" << size.width() << ":"
                << QColor(image.pixel(image.width() / 2, image.height() / 2)).name() << "\n";
        }
    }
    out.flush();
    return 0;
}

namespace Corvanta {
namespace KWB {
namespace UiTest {

ProbeResult RunProbe(const QStringList& wrapper, const QStringList& probeArguments,
                     const QMap<QString, QString>& environment)
{
    ProbeResult result;
    QStringList arguments = wrapper;
    arguments << QCoreApplication::applicationFilePath() << QString::fromLatin1(kProbeFlag) << probeArguments;
    // The first element becomes the program. With wrapper {"xvfb-run", "-a"} that is xvfb-run, and
    // the test's path follows as an argument; with an empty wrapper it is the test's path itself.
    const QString program = arguments.takeFirst();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return result;
    result.started = true;
    if (!process.waitForFinished(60000)) {
        // A killed child does not count as a normal exit, so exitCode becomes -1, while the output
        // printed up to then is still collected.
        process.kill();
        process.waitForFinished(5000);
    }
    result.output = QString::fromLocal8Bit(process.readAll());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    for (const QString& line : result.output.split(QLatin1Char('\n'))) {
        const int equals = line.indexOf(QLatin1Char('='));
        // The line is cut at its first '=', so a value may contain more of them. Repeated keys
        // such as icon-entry collect their values in printed order, and ProbeResult::Value returns
        // the first.
        if (equals > 0)
            result.values[line.left(equals)].append(line.mid(equals + 1).trimmed());
    }
    return result;
}

QStringList SessionBusCommand()
{
    if (!QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
        return {QStringLiteral("dbus-run-session"), QStringLiteral("--")};
    return {QStringLiteral("env"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS=disabled:")};
}

// Process 20000 starts its search at 100 + 1000 * 3 = 3100; the highest start is 100 + 18999 * 3 =
// 57097.
QStringList XvfbRunArguments(const QString& serverArgs)
{
    // Steps of three leave room for the search to move on when a number is
    // taken; display numbers stay below 58000.
    const qint64 first = 100 + QCoreApplication::applicationPid() % 19000 * 3;
    // A server that resets when its last client leaves (xdotool waiting for
    // the display, a screenshot) refuses the program that connects in that
    // moment: "could not connect to display", and Qt aborts.
    return {QStringLiteral("-a"), QStringLiteral("-n"), QString::number(first), QStringLiteral("-s"),
            serverArgs + QStringLiteral(" -noreset")};
}

} // namespace UiTest
} // namespace KWB
} // namespace Corvanta
