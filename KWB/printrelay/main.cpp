// The entry function of printrelay, the per-user program that turns the
// user's print jobs from the CUPS backend into PDFs. One relay runs per user
// (a lock file held for the life of the process); a start that fails writes
// the reason to the log and to standard error and ends with a non-zero
// status, before any spool file is taken.

#include "KWB/Application.h"
#include "KWB/Config.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/TempFolderNotice.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Model/MessagesLogger.h"
#include "KWB/Options/Model/CommonUIOptions.h"
#include "KWB/Options/StartSettings.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/Model/StagedOutput.h"
#include "KWB/Model/TerminationSignals.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/printrelay/MainController.h"

#include "DOD/DAL/Initialize.h"
#include "pdfcreator/Ghostscript.h"
#include "pdfcreator/Initialize.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Corvanta;

#define MAIN_LOG KWB::Message(KWB::DebugLogger::GetLoggingMessagePrefix("main", __LINE__, __PRETTY_FUNCTION__))

namespace {

void StartFailed(const QString& text)
{
    MAIN_LOG << KWB::Message(text);
    std::fprintf(stderr, "printrelay: %s\n", qPrintable(text));
}

// The folder of the lock file: $XDG_RUNTIME_DIR when it is a folder of the
// user's own that nobody else may enter, else the user data directory.
QString LockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && *runtime && ::lstat(runtime, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 0077) == 0)
        return QFile::decodeName(runtime);
    return KWB::GetUserDataDirPath(false);
}

enum class Lock { Taken, Busy, Failed };

Lock TakeLock(int& fd, QString& reason)
{
    const QByteArray path = QFile::encodeName(QDir(LockFolder()).filePath(QStringLiteral("printrelay.lock")));
    fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = QStringLiteral("The lock file \"%1\" cannot be opened: %2")
                     .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
        return Lock::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return Lock::Busy;
        reason = QStringLiteral("The lock file cannot be locked: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return Lock::Failed;
    }
    return Lock::Taken;
}

template <typename E> bool Failed(const E& error)
{
    return !error.IsEmpty() && error.Code() != 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Output commits that a kill cut off are put back before anything else.
    KWB::StagedOutput::RecoverInterruptedCommits();
    try {
        KWB::InitFileSystem();
    } catch (const KWB::Error& error) {
        std::fprintf(stderr, "printrelay: %s\n", qPrintable(KWB::Util::GetCompleteErrorDescription(error, true)));
        return 1;
    }
    const KWB::FileSystemScope fileSystem;
    KWB::MessagesLogger::SetProgram(KWB::MessagesLogger::PROGRAM_PRINTRELAY);
    KWB::Application app(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QDir::setCurrent(QDir::homePath());

    KWB::CommonUIOptions::GetInstance()->LoadDefault();
    KWB::SetUIScaleFactor(KWB::CommonUIOptions::GetInstance()->GetUIScaleFactor());
    KWB::SetContentScaleFactor(KWB::CommonUIOptions::GetInstance()->GetContentScaleFactor());
    KWB::InitScaleValues();
    KWB::InitConfig();
    KWB::MessagesLogger::GetInstance()->Initialization();
    // A temporary folder somebody else took under the user's name does not
    // stop the program: it works in a folder of its own and says so.
    KWB::NoticeTempDirFallback();

    int lockFd = -1;
    QString reason;
    switch (TakeLock(lockFd, reason)) {
    case Lock::Busy:
        MAIN_LOG << KWB::Message("Print Relay is already running for this user");
        KWB::MessagesLogger::Destroy();
        return 0;
    case Lock::Failed:
        StartFailed(reason);
        KWB::MessagesLogger::Destroy();
        return 1;
    case Lock::Taken:
        break;
    }

    int exitCode = 0;
    {
        KWB::MainController controller;
        const QString dataDir = QDir::toNativeSeparators(KWB::GetDataDirPath(true));
        const QString userDataDir = QDir::toNativeSeparators(KWB::GetUserDataDirPath(true));
        // The engines work in the relay's own private temporary folder.
        const QString tempDir = KWB::GetTempDirPath();
        const DOD::Error dod =
            DOD::DAL::Initialize({dataDir.toStdString(), userDataDir.toStdString()}, tempDir.toStdString(), nullptr,
                                 DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB, DOD::DAL::CS_ISO_COATED_V2, true);
        if (Failed(dod)) {
            StartFailed(QStringLiteral("The PDF library cannot be initialised: ") +
                        KWB::Util::GetCompleteErrorDescription(dod, true));
            KWB::MessagesLogger::Destroy();
            return int(dod.Code());
        }
        const PCR::Error pcr = PCR::Initialize(L"Folivex", tempDir.toStdWString(),
                                               QDir::toNativeSeparators(KWB::GetMainAppDirPath(true)).toStdWString());
        if (Failed(pcr)) {
            StartFailed(QStringLiteral("The PDF-creation engine cannot be initialised: ") +
                        KWB::Util::GetCompleteErrorDescription(pcr, true));
            DOD::DAL::UnInitialize();
            KWB::MessagesLogger::Destroy();
            return int(pcr.Code());
        }
        try {
            PCR::FindGS();
        } catch (const PCR::Error& error) {
            StartFailed(QStringLiteral("Ghostscript (gs) is not on the search path: ") +
                        KWB::Util::GetCompleteErrorDescription(error, true));
            PCR::UnInitialize();
            DOD::DAL::UnInitialize();
            KWB::MessagesLogger::Destroy();
            return int(error.Code() ? error.Code() : 1);
        }

        KWB::PCROptions::GetInstance().LoadDefault();
        KWB::PDFCreationOptions::GetInstance().LoadDefault();
        KWB::NoticeRelayDamagedSettings();
        controller.CreateMessageListener();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        // Stopped from outside (the session ends, its user unit is stopped,
        // a plain kill, Control+C): it quits as the tray's Exit does without
        // asking, so that the end is a normal one and its temporary entries
        // go; the jobs it was converting stay claimed for its next start.
        KWB::TerminationSignals termination;
        QObject::connect(&termination, &KWB::TerminationSignals::Requested, &controller, [&controller](int number) {
            MAIN_LOG << KWB::Message("Ended by signal") << KWB::Message(unsigned(number));
            controller.Quit(true);
        });
        MAIN_LOG << KWB::Message("Print Relay is running");
        exitCode = app.exec();
    }

    PCR::UnInitialize();
    DOD::DAL::UnInitialize();
    KWB::UnInitFileSystem();
    KWB::MessagesLogger::Destroy();
    ::close(lockFd);
    return exitCode;
}
