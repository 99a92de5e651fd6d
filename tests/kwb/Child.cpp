/*
 * Starts the running test program a second time as a child process and, in that child, calls the
 * function registered under the requested name. Registration happens in static initialisers,
 * before main(), so both processes know the same names. RunChild passes the flag, the name and
 * then the arguments, and RunChildIfAsked reads them in that order.
 */
#include "kwb/Child.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>

#include <cstring>

namespace Corvanta {
namespace KWBTest {

namespace {

const char kChildFlag[] = "--kwb-child";

QMap<QString, ChildFunction>& Children()
{
    // Being local to the function, the map is built on first use, so registrations from different
    // source files work in whatever order their initialisers run.
    static QMap<QString, ChildFunction> children;
    return children;
}

} // namespace

bool RegisterChild(const char* name, ChildFunction function)
{
    Children().insert(QString::fromLatin1(name), function);
    return true;
}

ChildResult RunChild(const char* name, const QStringList& args, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments(QStringList{kChildFlag, QString::fromLatin1(name)} + args);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    ChildResult result;
    // Also false when the program could not be started. The result then keeps its defaults,
    // finished false and exit code -1.
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.standardError = process.readAllStandardError();
    return result;
}

QProcessEnvironment EnvironmentWith(const QString& name, const QString& value)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    return environment;
}

bool RunChildIfAsked(int argc, char** argv, int& exitCode)
{
    if (argc < 3 || std::strcmp(argv[1], kChildFlag) != 0)
        return false;
    const QString name = QString::fromLocal8Bit(argv[2]);
    QStringList args;
    for (int i = 3; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const auto found = Children().constFind(name);
    // An unknown name gives 127, the shell's status for a command not found.
    exitCode = found == Children().constEnd() ? 127 : found.value()(args);
    return true;
}

} // namespace KWBTest
} // namespace Corvanta
