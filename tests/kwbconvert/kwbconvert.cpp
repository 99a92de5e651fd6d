// kwbconvert: runs one conversion the way the application's menus run it,
// after their dialogs: the document is opened through the document factory,
// the selection is made on the conversion document and transferred by the
// document converter, and the job runs on the document's conversion thread
// with its progress monitor, writing staged and moving its output into place
// only when it succeeded.
//
//   kwbconvert [-f] [--select all|PAGE] [--cancel-after N] [--pause-at P] [--custom [--load-template FILE]
//              [--save-template FILE]] FORMAT INPUT OUTPUT
//
// --custom switches the document into the custom spreadsheet mode through a
// request of its worker thread, loads and saves a template when asked (in
// this order), and runs the custom spreadsheet conversion (FORMAT xlsx or
// csv) as a worker request.
// FORMAT: docx, docx-frames, rtf, rtf-frames, rtf-text, xlsx, csv, odt, ods,
// odp, pptx, html, txt, dxf, dwg, bmp, jpg, png, gif, gif-all, tif, tif-all
// (images: 800 pixels wide; the -all forms one file of all pages).
// OUTPUT is the final path (no extension is appended). Every name the
// conversion writes (page files, an HTML file's folder) that exists already
// is refused unless -f is given: "ERR_FILE_EXISTS" and the names, one a
// line, exit 1. With -f they are replaced once the new ones are complete,
// but a companion folder that holds other files than the writer's is still
// refused. An output that is the input ("ERR_WRONG_PARAM" and the name) and
// a path whose bytes are no valid name in the file-system encoding
// ("ERR_WRONG_PARAM" and the bytes as given) are refused before anything is
// written. --cancel-after N presses the cancel after N progress steps;
// SIGTERM and SIGHUP cancel as well. --pause-at P stops the converting
// thread for good once the job's progress (0 to 100) reaches P: it prints
// "paused" on stderr and waits to be killed, so a test can end the job at a
// known point of its work however fast the machine is. Prints nothing and exits with 0 on
// success, prints "cancelled" and exits with 2 on a cancel, prints the
// error code's name and exits with 1 on a failure; a wrong command line
// prints the usage on stderr and exits with 3. What a conversion that
// finished left out because the source could not read it is printed on
// stderr as vudconvert prints it ("skipped: N pages", then one line per item).
// A test-support program: built with the tests, never installed.

#include "DOD/DAL/Initialize.h"
#include "KWB/Application.h"
#include "KWB/Conversion/ConversionController.h"
#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/ConversionOutputs.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/DocumentFactory.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Model/MessagesLogger.h"
#include "KWB/Model/StagedOutput.h"
#include "KWB/Model/TerminationSignals.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "converter/Initialize.h"
#include "tests/vudsupport/SkippedLines.h"
#include "textlayer/Library.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Corvanta;

// Qt's offscreen platform plugin never frees the screen entries it makes at
// start; only allocations inside that set-up are matched.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n";
}

namespace {

int Usage()
{
    std::fprintf(
        stderr,
        "usage: kwbconvert [-f] [--select all|PAGE] [--cancel-after N] [--pause-at P] [--custom [--load-template FILE] "
        "[--save-template FILE]] FORMAT INPUT OUTPUT\n");
    return 3;
}

KWB::ConversionParams* CreateJob(const std::string& format)
{
    using namespace KWB;
    if (format == "docx" || format == "docx-frames") {
        auto* job = new Word2007ConversionOptions;
        job->format = format == "docx" ? Word2007ConversionOptions::Standard : Word2007ConversionOptions::Frames;
        return job;
    }
    if (format == "rtf" || format == "rtf-frames" || format == "rtf-text") {
        auto* job = new WordRTFConversionOptions;
        job->format = format == "rtf"          ? WordRTFConversionOptions::Standard
                      : format == "rtf-frames" ? WordRTFConversionOptions::Frames
                                               : WordRTFConversionOptions::Simple;
        return job;
    }
    if (format == "xlsx")
        return new Excel2007ConversionOptions;
    if (format == "csv")
        return new CsvConversionOptions;
    if (format == "odt")
        return new WriterConversionOptions;
    if (format == "ods")
        return new CalcConversionOptions;
    if (format == "odp")
        return new ImpressConversionOptions;
    if (format == "pptx")
        return new PowerPoint2007ConversionOptions;
    if (format == "html")
        return new HtmlConversionOptions;
    if (format == "txt")
        return new TextConversionOptions;
    if (format == "dxf" || format == "dwg") {
        AutoCADConversionOptions* job = format == "dxf"
                                            ? static_cast<AutoCADConversionOptions*>(new AutoCADDXFConversionOptions)
                                            : new AutoCADDWGConversionOptions;
        return job;
    }
    const char* images[] = {"bmp", "jpg", "png", "gif", "tif"};
    for (int i = 0; i < 5; ++i) {
        if (format == images[i] || format == std::string(images[i]) + "-all") {
            Convert2ImagesDialogSettings settings;
            settings.imageFormat = i;
            settings.sizeDefinedBy = 0;
            settings.dimension = 0;
            settings.width = 800;
            settings.multipageImage = format.size() > 3;
            return ConversionController::CreateImagesJob(settings);
        }
    }
    return nullptr;
}

KWB::ConversionParams* CreateCustomJob(const std::string& format)
{
    if (format == "xlsx")
        return new KWB::CustomExcel2007ConversionOptions;
    if (format == "csv")
        return new KWB::CustomCSVConversionOptions;
    return nullptr;
}

// Runs one request on the document's custom spreadsheet worker; the
// outcome's error code (ERR_ABORTED for a cancel), ERR_SUCCESS when it
// finished.
KWB::ErrorCode RunRequest(KWB::CustomExcelDocWorker* worker, KWB::CECOperationData* request, long cancelAfter)
{
    QEventLoop loop;
    KWB::ErrorCode code = KWB::ERR_SUCCESS;
    long steps = 0;
    request->requester = KWB::CECOperationData::DocumentController;
    QObject::connect(worker, &KWB::CustomExcelDocWorker::Progress, &loop, [&](int) {
        if (cancelAfter >= 0 && ++steps >= cancelAfter)
            worker->Cancel();
    });
    // The outcome ends the wait as well: a thread that could not be made
    // never finishes.
    QObject::connect(worker, &KWB::CustomExcelDocWorker::OperationError, &loop, [&](KWB::CECOperationData* r) {
        code = r->error.GetCount() ? r->error.GetErrorCode(0) : KWB::ERR_UNKNOWN;
        loop.quit();
    });
    QObject::connect(worker, &KWB::CustomExcelDocWorker::OperationCancelled, &loop, [&](KWB::CECOperationData*) {
        code = KWB::ERR_ABORTED;
        loop.quit();
    });
    QObject::connect(worker, &KWB::CustomExcelDocWorker::OperationFinished, &loop, &QEventLoop::quit);
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->StartOperation(request);
    if (cancelAfter == 0)
        worker->Cancel();
    loop.exec();
    worker->wait();
    return code;
}

// The end of a run however main returns: the engines, the log, and the
// run's entries of the temporary folder with its user data.
struct RunEnd {
    RunEnd() = default;
    RunEnd(const RunEnd&) = delete;
    RunEnd& operator=(const RunEnd&) = delete;
    ~RunEnd()
    {
        VUD::UnInitialize();
        DOD::DAL::UnInitialize();
        TDL::UnInitialize();
        KWB::MessagesLogger::Destroy();
        KWB::UnInitFileSystem();
    }
};

// A refusal: the code's name, then each name concerned on a line of its
// own; the reason on standard error.
int Refuse(const char* code, const QStringList& names, const char* reason)
{
    std::printf("%s\n", code);
    for (const QString& name : names)
        std::printf("%s\n", QFile::encodeName(name).constData());
    std::fflush(stdout);
    std::fprintf(stderr, "kwbconvert: %s\n", reason);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Output commits that a kill cut off are put back before anything else.
    const bool ownUserData = qEnvironmentVariableIsEmpty("CORVANTA_USER_DATA_DIR");
    if (!ownUserData)
        KWB::StagedOutput::RecoverInterruptedCommits();
    std::string select = "all";
    long cancelAfter = -1;
    long pauseAt = -1;
    bool custom = false;
    bool force = false;
    QString loadTemplate, saveTemplate;
    // Every path is used only when its bytes name the same file as QString.
    QList<QByteArray> paths;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; i += 2) {
        if (std::strcmp(argv[i], "-f") == 0) {
            force = true;
            --i;
            continue;
        }
        if (std::strncmp(argv[i], "--", 2) != 0)
            return Usage();
        if (std::strcmp(argv[i], "--custom") == 0) {
            custom = true;
            --i;
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        if (std::strcmp(argv[i], "--select") == 0)
            select = argv[i + 1];
        else if (std::strcmp(argv[i], "--cancel-after") == 0)
            cancelAfter = std::strtol(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--pause-at") == 0)
            pauseAt = std::strtol(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--load-template") == 0)
            paths.append(argv[i + 1]), loadTemplate = QFile::decodeName(argv[i + 1]);
        else if (std::strcmp(argv[i], "--save-template") == 0)
            paths.append(argv[i + 1]), saveTemplate = QFile::decodeName(argv[i + 1]);
        else
            return Usage();
    }
    if (argc - i != 3 || (!custom && (!loadTemplate.isEmpty() || !saveTemplate.isEmpty())) || (custom && pauseAt >= 0))
        return Usage();
    std::unique_ptr<KWB::ConversionParams> job(custom ? CreateCustomJob(argv[i]) : CreateJob(argv[i]));
    if (!job)
        return Usage();
    paths.append(argv[i + 1]);
    paths.append(argv[i + 2]);
    for (const QByteArray& path : paths) {
        if (!KWB::IsFaithfulPath(path)) {
            std::printf("ERR_WRONG_PARAM\n%s\n", path.constData());
            std::fflush(stdout);
            std::fprintf(stderr, "kwbconvert: the name is no valid file name in this system's encoding: %s\n",
                         path.constData());
            return 1;
        }
    }
    const QString input = QFile::decodeName(argv[i + 1]);
    const QString output = QFile::decodeName(argv[i + 2]);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    KWB::Application app(argc, argv);
    KWB::TerminationSignals termination;
    QObject::connect(&termination, &KWB::TerminationSignals::Requested, [](int) { KWB::ProgressMonitor::CancelAll(); });
    // Every file of the run goes into the application's temporary folder
    // below TMPDIR, named as the process's own: the run removes its entries
    // at its end, and a later run removes those of a run that was killed.
    // The engines take their default folders there, with the same rule.
    if (ownUserData) {
        // The file system's set-up makes the user data folder: it is named
        // below once the temporary folder exists, and until then the
        // existing base stands for it.
        qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(QDir::tempPath()));
    }
    try {
        KWB::InitFileSystem(QDir::tempPath().toStdWString());
    } catch (const KWB::Error& error) {
        std::printf("%s\n", KWB::Util::GetErrorName(error.GetErrorCode(0)).toStdString().c_str());
        return 1;
    }
    RunEnd end;
    // The log takes standard output over: it goes into a user data folder of
    // this run, and standard output is handed back for the result.
    if (ownUserData) {
        const QString userData = KWB::GetTempFilePath(QStringLiteral("userdata"), QString());
        if (!QDir().mkdir(userData)) {
            std::printf("ERR_DIR_CREATE\n");
            return 1;
        }
        qputenv("CORVANTA_USER_DATA_DIR", QFile::encodeName(userData));
    }
    // A run of its own user data folder records its commits there (it has
    // none to put back).
    if (ownUserData)
        KWB::StagedOutput::RecoverInterruptedCommits();
    const int resultOutput = ::dup(STDOUT_FILENO);
    KWB::MessagesLogger::GetInstance()->Initialization();
    if (resultOutput >= 0) {
        ::dup2(resultOutput, STDOUT_FILENO);
        ::close(resultOutput);
    }

    // An engine that does not start (for want of memory, say) is the run's
    // failure, named with its reason, as vudconvert names it.
    const auto started = [](const char* engine, const auto& error, auto nameOf) {
        if (error.Code() == 0)
            return true;
        std::printf("ERR_NOT_INITIALIZED\n");
        std::fflush(stdout);
        std::fprintf(stderr, "kwbconvert: the %s did not start:", engine);
        for (unsigned e = 0; e < error.count; ++e)
            std::fprintf(stderr, " %s", nameOf(error.entries[e].code));
        std::fprintf(stderr, "\n");
        return false;
    };
    if (!started("text layer", TDL::Initialize(), TDL::GetErrorCodeName) ||
        !started("PDF library",
                 DOD::DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB,
                                      DOD::DAL::CS_ISO_COATED_V2, true),
                 DOD::GetErrorCodeName) ||
        !started("conversion engine",
                 VUD::Initialize({QString::fromUtf8(CORVANTA_DATA_DIR).toStdWString()}, L"", nullptr),
                 VUD::GetErrorCodeName))
        return 1;
    KWB::ConversionOptions::GetInstance()->LoadDefault();

    int exitCode = 0;
    {
        KWB::DocumentFactory factory(input, QString(), QString(), true, nullptr, nullptr);
        std::unique_ptr<KWB::IReadOnlyDoc> opened(factory.OpenDocument());
        auto* doc = dynamic_cast<KWB::BasicConversionDocument*>(opened.get());
        if (!doc) {
            // The PDF open wraps the library's error in the application's
            // own, code kept; without this branch every failed PDF open read
            // as ERR_FILE_OPEN.
            KWB::Error error;
            if (factory.HasKWBException())
                error = factory.GetKWBException();
            else if (factory.HasVUDException())
                error = KWB::Error(factory.GetVUDException());
            else if (factory.HasDODException())
                error = KWB::Error(factory.GetDODException());
            else if (factory.HasTDLException())
                error = KWB::Error(factory.GetTDLException());
            const KWB::ErrorCode code = error.GetCount() ? error.GetErrorCode(0) : KWB::ERR_FILE_OPEN;
            std::printf("%s\n", KWB::Util::GetErrorName(code).toStdString().c_str());
            return 1;
        }
        if (select == "all") {
            doc->SelectAllPages();
        } else {
            const long page = std::strtol(select.c_str(), nullptr, 10);
            if (page < 1 || !doc->SelectWholePage(static_cast<unsigned>(page))) {
                std::printf("ERR_OUT_OF_RANGE\n");
                return 1;
            }
        }
        job->filePath = output;
        doc->LoadConversionOptions(nullptr);

        // What the conversion will write, checked before anything is.
        const QList<KWB::ConversionOutput> outputs = KWB::GetConversionOutputs(*job, *doc, output);
        const QString source = KWB::FindSourceAmongOutputs(
            outputs.isEmpty() ? QList<KWB::ConversionOutput>{{output, false}} : outputs, KWB::GetDocumentFiles(*doc));
        const QList<KWB::ConversionOutput> existing = KWB::GetExistingOutputs(outputs);
        QStringList existingNames, foreignFolders;
        for (const KWB::ConversionOutput& entry : existing) {
            existingNames.append(entry.path);
            if (entry.isFolder && !KWB::IsReplaceableCompanionFolder(entry.path))
                foreignFolders.append(entry.path);
        }
        int refused = 0;
        if (!source.isEmpty())
            refused = Refuse("ERR_WRONG_PARAM", {source}, "the output is the document being converted");
        else if (!foreignFolders.isEmpty())
            refused = Refuse("ERR_FILE_EXISTS", foreignFolders, "the folder holds other files; choose another name");
        else if (!existing.isEmpty() && !force)
            refused = Refuse("ERR_FILE_EXISTS", existingNames, "the output exists; -f replaces it");
        job->limitReplacing = true;
        job->agreedReplacements = existingNames;

        if (refused) {
            exitCode = refused;
        } else if (custom) {
            KWB::CustomExcelDocWorker* worker = doc->GetCustomExcelWorker();
            std::vector<std::unique_ptr<KWB::CECOperationData>> requests;
            requests.emplace_back(new KWB::CECActivateCustomSpreadsheetData(nullptr));
            if (!loadTemplate.isEmpty())
                requests.emplace_back(new KWB::CECLoadTemplateData(loadTemplate));
            if (!saveTemplate.isEmpty())
                requests.emplace_back(new KWB::CECSaveCSTemplateData(saveTemplate));
            requests.emplace_back(new KWB::CECConvertToExcelData(job.release()));
            KWB::ErrorCode code = KWB::ERR_SUCCESS;
            for (auto& request : requests) {
                code = RunRequest(worker, request.get(), cancelAfter);
                if (code != KWB::ERR_SUCCESS)
                    break;
            }
            if (code == KWB::ERR_ABORTED) {
                std::printf("cancelled\n");
                exitCode = 2;
            } else if (code != KWB::ERR_SUCCESS) {
                std::printf("%s\n", KWB::Util::GetErrorName(code).toStdString().c_str());
                exitCode = 1;
            }
            if (code == KWB::ERR_SUCCESS && doc->GetVUDDocument())
                VUDSupport::PrintSkipped(doc->GetVUDDocument()->Skipped);
        } else {
            KWB::AsyncDocumentConverter* thread = doc->GetAsyncConverter();
            QEventLoop loop;
            enum { None, Finished, Failed, Cancelled } outcome = None;
            long steps = 0;
            QObject::connect(thread, &KWB::AsyncDocumentConverter::Progress, &loop, [&](int) {
                if (cancelAfter >= 0 && ++steps >= cancelAfter)
                    thread->Cancel();
            });
            if (pauseAt >= 0) {
                // Run on the thread that reports the progress: the job goes
                // no further than this step.
                QObject::connect(
                    thread->GetMonitor(), &KWB::ProgressMonitor::Progress, thread->GetMonitor(),
                    [pauseAt](int value) {
                        if (value < pauseAt)
                            return;
                        std::fputs("paused\n", stderr);
                        std::fflush(stderr);
                        for (;;)
                            pause();
                    },
                    Qt::DirectConnection);
            }
            // The outcome ends the wait as well: a thread that could not be
            // made never finishes.
            QObject::connect(thread, &KWB::AsyncDocumentConverter::ConversionFinished, &loop,
                             [&](KWB::ConversionParams*) {
                                 outcome = Finished;
                                 loop.quit();
                             });
            QObject::connect(thread, &KWB::AsyncDocumentConverter::ConversionError, &loop, [&](KWB::ConversionParams*) {
                outcome = Failed;
                loop.quit();
            });
            QObject::connect(thread, &KWB::AsyncDocumentConverter::ConversionCancelled, &loop,
                             [&](KWB::ConversionParams*) {
                                 outcome = Cancelled;
                                 loop.quit();
                             });
            QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
            thread->StartConversion(job.get());
            if (cancelAfter == 0)
                thread->Cancel();
            loop.exec();
            thread->wait();

            if (outcome == Cancelled) {
                std::printf("cancelled\n");
                exitCode = 2;
            } else if (outcome != Finished) {
                const KWB::ErrorCode code = job->error.GetCount() ? job->error.GetErrorCode(0) : KWB::ERR_UNKNOWN;
                std::printf("%s\n", KWB::Util::GetErrorName(code).toStdString().c_str());
                exitCode = 1;
            } else if (doc->GetVUDDocument()) {
                VUDSupport::PrintSkipped(doc->GetVUDDocument()->Skipped);
            }
        }
        std::fflush(stdout);
    }
    return exitCode;
}
