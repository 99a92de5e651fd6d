// The entry function of folivex: brings up the application object, the
// interface scale, the configuration, the log, the settings and the four
// engines in a fixed order, shows the document named on the command line,
// runs the event loop and takes everything down again in reverse order.
//
// A password never travels as an argument: when a document path is given and
// standard input is not a terminal, data already waiting there up to the
// first line feed is the document's password; start-up never waits for it.

#include "KWB/Actions/ActionManager.h"
#include "KWB/Application.h"
#include "KWB/Config.h"
#include "KWB/Conversion/Model/ConversionOutputs.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/TempFolderNotice.h"
#include "KWB/Model/ErrorHandler.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/MainController.h"
#include "KWB/MainWindow.h"
#include "KWB/Model/MessagesLogger.h"
#include "KWB/Model/MissingResourceHandler.h"
#include "KWB/Options/Model/CommonUIOptions.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Options/StartSettings.h"
#include "KWB/Model/RecentFiles.h"
#include "KWB/Model/StagedOutput.h"
#include "KWB/Model/TerminationSignals.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Util/Model/FontIndexAhead.h"
#include "KWB/Util/Model/UIScale.h"

#include "DOD/DAL/Initialize.h"
#include "converter/Initialize.h"
#include "pdfcreator/Initialize.h"
#include "textlayer/Library.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>
#include <poll.h>
#include <unistd.h>

using namespace Corvanta;

#define MAIN_LOG KWB::Message(KWB::DebugLogger::GetLoggingMessagePrefix("main", __LINE__, __PRETTY_FUNCTION__))

namespace {

// The password waiting on standard input, read without waiting: what is
// there up to the first line feed; empty for a terminal, no data or an input
// at its end.
QString PasswordFromStandardInput()
{
    if (::isatty(STDIN_FILENO))
        return QString();
    QByteArray line;
    for (;;) {
        pollfd waiting{STDIN_FILENO, POLLIN, 0};
        if (::poll(&waiting, 1, 0) <= 0 || !(waiting.revents & POLLIN))
            break;
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, int(n));
        const int end = line.indexOf('\n');
        if (end >= 0) {
            line.truncate(end);
            break;
        }
        if (line.size() > 4096)
            break;
    }
    return QString::fromUtf8(line);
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
    // The Qt library-path replacement is left out on Linux: it would hide
    // Qt's plugins.
    // No widget of folivex draws through OpenGL: without the X11 GL
    // integration the first window is made without loading the GL drivers
    // (a tenth of the time to the first page). A value the user set stays.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    KWB::Error fileSystemError;
    try {
        KWB::InitFileSystem();
    } catch (const KWB::Error& error) {
        fileSystemError = error;
    } catch (...) {
        fileSystemError = KWB::Error(KWB::ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__);
    }
    KWB::Application app(argc, argv);
    if (!fileSystemError.IsEmpty()) {
        // Without its folders the program cannot run: the user is told why.
        std::fprintf(stderr, "folivex: %s\n",
                     qPrintable(KWB::Util::GetCompleteErrorDescription(fileSystemError, true)));
        KWB::ErrorMessageDialog::ShowError(fileSystemError);
        return 1;
    }
    const KWB::FileSystemScope fileSystem;
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);

    KWB::CommonUIOptions::GetInstance()->LoadDefault();
    KWB::SetUIScaleFactor(KWB::CommonUIOptions::GetInstance()->GetUIScaleFactor());
    KWB::SetContentScaleFactor(KWB::CommonUIOptions::GetInstance()->GetContentScaleFactor());
    KWB::InitScaleValues();
    KWB::InitConfig();
    KWB::MessagesLogger::GetInstance()->Initialization();
    app.setStyleSheet(QStringLiteral("QMainWindow::separator{background: rgb( 160, 160, 160 );width: %1px;}")
                          .arg(KWB::GetUIScaledSize(1.0)));

    const QString dataDir = QDir::toNativeSeparators(KWB::GetDataDirPath(true));
    const QString userDataDir = QDir::toNativeSeparators(KWB::GetUserDataDirPath(true));
    // The engines work in the program's own private temporary folder.
    const QString tempRoot = KWB::GetTempDirPath();
    // A temporary folder somebody else took under the user's name does not
    // stop the program: it works in a folder of its own and says so.
    KWB::NoticeTempDirFallback();

    MAIN_LOG << KWB::Message("TDL Initialization is started!");
    const TDL::Error tdl = TDL::Initialize();
    if (Failed(tdl)) {
        MAIN_LOG << KWB::Message("TDL Initialization error: ") << KWB::Message(tdl);
        return int(tdl.Code());
    }
    MAIN_LOG << KWB::Message("TDL Initialization is finished!");

    MAIN_LOG << KWB::Message("DOD Initialization is started!");
    const DOD::Error dod =
        DOD::DAL::Initialize({dataDir.toStdString(), userDataDir.toStdString()}, tempRoot.toStdString(),
                             static_cast<DOD::MissingResourceHandler*>(&KWB::l_MissingResourceHandler),
                             DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB, DOD::DAL::CS_ISO_COATED_V2, true);
    if (Failed(dod)) {
        MAIN_LOG << KWB::Message("DOD Initialization error: ") << KWB::Message(dod);
        return int(dod.Code());
    }
    MAIN_LOG << KWB::Message("DOD Initialization is finished!");
    // The installed fonts are indexed meanwhile, off this thread: a first
    // page in fonts the file does not embed is then not held up by it.
    auto fontIndex = std::make_unique<KWB::FontIndexAhead>();

    MAIN_LOG << KWB::Message("VUD Initialization is started!");
    const VUD::Error vud =
        VUD::Initialize({dataDir.toStdWString(), userDataDir.toStdWString()}, tempRoot.toStdWString(),
                       static_cast<VUD::MissingResourceHandler*>(&KWB::l_MissingResourceHandler));
    if (Failed(vud)) {
        MAIN_LOG << KWB::Message("VUD Initialization error: ") << KWB::Message(vud);
        return int(vud.Code());
    }
    MAIN_LOG << KWB::Message("VUD Initialization is finished!");

    MAIN_LOG << KWB::Message("PCR Initialization is started!");
    const PCR::Error pcr = PCR::Initialize(L"Folivex", tempRoot.toStdWString(),
                                           QDir::toNativeSeparators(KWB::GetMainAppDirPath(true)).toStdWString());
    if (Failed(pcr)) {
        MAIN_LOG << KWB::Message("PCR Initialization error: ") << KWB::Message(pcr);
        return int(pcr.Code());
    }
    MAIN_LOG << KWB::Message("PCR Initialization is finished!");

    // Every settings file, read one way: a damaged one is set aside and
    // told of once the window is up.
    KWB::ErrorHandler handler;
    if (!KWB::LoadStartSettings(handler)) {
        KWB::ErrorMessageDialog::ShowError(QObject::tr(
            "One of the application components is missing.\nPlease reinstall the application and try again."));
        return 0;
    }

    auto* controller = new KWB::MainController();
    app.installEventFilter(controller);
    // Ended from outside (the session closes, a plain kill): every running
    // conversion stops as its Cancel button stops it, and the program quits
    // without questions; the documents' threads are waited for as the
    // window goes.
    KWB::TerminationSignals termination;
    QObject::connect(&termination, &KWB::TerminationSignals::Requested, [](int signalNumber) {
        MAIN_LOG << KWB::Message("Ended by signal") << KWB::Message(unsigned(signalNumber));
        KWB::ProgressMonitor::CancelAll();
        QCoreApplication::exit(128 + signalNumber);
    });
    // Qt has taken its own arguments out of argv: argv[1] is the document.
    if (argc >= 2) {
        const QByteArray name(argv[1]);
        if (KWB::IsFaithfulPath(name)) {
            controller->OnOpenFileRequested(QFile::decodeName(name), QString(), PasswordFromStandardInput());
        } else {
            // Any QString of these bytes names another file.
            KWB::ErrorMessageDialog::ShowError(
                QObject::tr("The file name is not valid in this system's encoding and cannot be opened: ") +
                QFile::decodeName(name));
        }
    }
    // Told once the window is up; the document opens meanwhile.
    KWB::NoticeDamagedSettings(controller->GetMainWindow());
    const int exitCode = app.exec();

    app.removeEventFilter(controller);
    delete controller;
    KWB::RecentFiles::Destroy();
    KWB::ActionManager::Destroy();
    KWB::Options::Destroy();
    MAIN_LOG << KWB::Message("PCR Uninitialization is started!");
    PCR::UnInitialize();
    MAIN_LOG << KWB::Message("PCR Uninitialization is finished!");
    MAIN_LOG << KWB::Message("VUD Uninitialization is started!");
    VUD::UnInitialize();
    MAIN_LOG << KWB::Message("VUD Uninitialization is finished!");
    fontIndex.reset();
    MAIN_LOG << KWB::Message("DOD Uninitialization is started!");
    DOD::DAL::UnInitialize();
    MAIN_LOG << KWB::Message("DOD Uninitialization is finished!");
    MAIN_LOG << KWB::Message("TDL Uninitialization is started!");
    TDL::UnInitialize();
    MAIN_LOG << KWB::Message("TDL Uninitialization is finished!");
    MAIN_LOG << KWB::Message("KWB::UnInitFileSystem is started!");
    KWB::UnInitFileSystem();
    MAIN_LOG << KWB::Message("KWB::UnInitFileSystem is finished!");
    KWB::MessagesLogger::Destroy();
    return exitCode;
}
