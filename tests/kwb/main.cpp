// The application's tests run inside the application object on the offscreen
// platform, so that widgets and dialogs are created and driven for real.
// Started with --screen-probe, the program is instead a child process of the
// scale tests (ScreenProbe.h).
#include "kwb/ScreenProbe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "KWB/Application.h"
#include "KWB/Model/MessagesLogger.h"
#include "kwb/Child.h"

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (IsScreenProbe(argc, argv))
        return RunScreenProbe(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every temporary folder and file of the run, and of the programs it
    // starts, goes into one folder of the run, removed at its end: a child
    // that a test kills (a conversion killed while it writes, a child
    // function ended with SIGKILL) cannot remove its own.
    // It is open to every user as /tmp is (sticky, anyone may add): tests run
    // children as other users, which make their own folders there.
    QTemporaryDir runTemp(QDir::tempPath() + QStringLiteral("/kwb_tests-XXXXXX"));
    if (runTemp.isValid() && ::chmod(QFile::encodeName(runTemp.path()).constData(), 01777) == 0)
        qputenv("TMPDIR", QFile::encodeName(runTemp.path()));
    // No test talks to the machine's own CUPS scheduler (its queues would
    // change what Qt's print support does, and libcups keeps allocations of a
    // queue's PPD to the end): CUPS clients of this process ask a socket of
    // its own where nothing listens, unless the run names a server. Tests
    // that print start a scheduler of their own and point the clients there.
    QTemporaryDir cupsDir;
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") && cupsDir.isValid())
        qputenv("CUPS_SERVER", QFile::encodeName(cupsDir.filePath(QStringLiteral("no-scheduler.sock"))));
    Corvanta::KWB::Application app(argc, argv);
    // Started with --kwb-child, the program runs one child function of a test
    // instead (kwb/Child.h).
    int childExit = 0;
    if (Corvanta::KWBTest::RunChildIfAsked(argc, argv, childExit))
        return childExit;
    // The application logs into its user data directory and takes standard
    // output over for it: the tests get a user data directory of their own,
    // and the log is opened first, with standard output handed back to the
    // test report. Tests of the log itself run in child processes.
    QTemporaryDir userData;
    if (qEnvironmentVariableIsEmpty("CORVANTA_USER_DATA_DIR") && userData.isValid())
        qputenv("CORVANTA_USER_DATA_DIR", userData.path().toLocal8Bit());
    const int testOutput = ::dup(STDOUT_FILENO);
    Corvanta::KWB::MessagesLogger::GetInstance()->Initialization();
    if (testOutput >= 0) {
        ::dup2(testOutput, STDOUT_FILENO);
        ::close(testOutput);
    }
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Corvanta::KWB::MessagesLogger::Destroy();
    return result;
}
