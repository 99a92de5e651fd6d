/*
 * Turns the conversion commands into ConversionParams jobs and sees them through to their end. A
 * single conversion takes its options, asks for an output path, settles which existing files may
 * be replaced and runs on the current document's own converter thread, whose end signal leads to
 * EndConversion. A batch makes one job per input, gives colliding outputs new names and hands the
 * jobs to BatchConverter, whose errors are shown once its thread has ended. Jobs travel as raw
 * pointers with one owner at a time: a step that gives a single job up deletes it, and a job that
 * ran is deleted in EndConversion.
 */
#include "KWB/Conversion/ConversionController.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Actions/ExcelAction.h"
#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/BasicConversionDialog.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/BatchConverter.h"
#include "KWB/Conversion/BatchProgressDialog.h"
#include "KWB/Conversion/Convert2AutoCADDialog.h"
#include "KWB/Conversion/Convert2ImagesDialog.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Model/StagedOutput.h"
#include "KWB/Conversion/Model/ConversionOutputs.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Widgets/MainTabWidget.h"
#include "converter/Document.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <memory>

namespace Corvanta {
namespace KWB {

namespace {

// The description is kept untranslated and goes through tr() at each lookup, so the table can be
// constant and still follow the current language. The context named in the table's macros has to
// stay this class's full name, or tr() finds no translation.
struct FormatEntry {
    ConversionParams::TargetFormat format;
    const char* extension;
    const char* description;
};

const FormatEntry kFormats[] = {
    {ConversionParams::AutoCADDWG, "dwg", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "AutoCAD DWG")},
    {ConversionParams::AutoCADDXF, "dxf", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "AutoCAD DXF")},
    {ConversionParams::OOoCalc, "ods", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "OpenOffice Calc Spreadsheet")},
    {ConversionParams::CSV, "csv", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "Comma Separated Values")},
    {ConversionParams::Excel2007, "xlsx",
     QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "Excel 2007 Spreadsheet")},
    {ConversionParams::CustomCSV, "csv", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "Comma Separated Values")},
    {ConversionParams::CustomExcel2007, "xlsx",
     QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "Excel 2007 Spreadsheet")},
    {ConversionParams::HTML, "html", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "HTML File")},
    {ConversionParams::BMP, "bmp", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "BMP File")},
    {ConversionParams::JPEG, "jpg", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "JPEG File")},
    {ConversionParams::GIF, "gif", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "GIF File")},
    {ConversionParams::TIFF, "tif", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "TIFF File")},
    {ConversionParams::PNG, "png", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "PNG File")},
    {ConversionParams::OOoImpress, "odp",
     QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "OpenOffice Impress Presentation")},
    {ConversionParams::PowerPoint2007, "pptx",
     QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "PowerPoint 2007 Presentation")},
    {ConversionParams::Text, "txt", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "Text File")},
    {ConversionParams::Word2007, "docx", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "Word 2007 Document")},
    {ConversionParams::WordRTF, "rtf", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "Rich Text Format Document (Word flavor)")},
    {ConversionParams::OOoWriter, "odt", QT_TRANSLATE_NOOP("Corvanta::KWB::ConversionController", "OpenOffice Writer Document")},
};

// Null for a format without a row, such as TextToClipboard. The callers turn that into an empty
// string, and SettleExtension then leaves the path as it is.
const FormatEntry* FindFormat(ConversionParams::TargetFormat format) {
    for (const FormatEntry& entry : kFormats) {
        if (entry.format == format)
            return &entry;
    }
    return nullptr;
}

// A range test on the enumerators: an image format has to be declared from BMP to PNG to count
// here. One placed outside that range would be opened after its conversion like a text document.
bool IsImageFormat(ConversionParams::TargetFormat format) {
    return format >= ConversionParams::BMP && format <= ConversionParams::PNG;
}

bool IsCadFormat(ConversionParams::TargetFormat format) {
    return format == ConversionParams::AutoCADDWG || format == ConversionParams::AutoCADDXF;
}

// Runs a choice dialog with its initial button focused; true when accepted.
bool RunChoiceDialog(BasicConversionDialog& dialog) {
    // The focus is set before exec(), so that the Enter key acts on the preselected choice as soon
    // as the dialog shows. Without such a button the dialog's own focus stands.
    if (QWidget* focus = dialog.GetInitialInFocusButton())
        focus->setFocus(Qt::OtherFocusReason);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

ConversionController::ConversionController(MainTabWidget* tabWidget, ModeManager* modeManager, QObject* parent)
    : QObject(parent), tabWidget(tabWidget), imageSettings(), modeManager(modeManager) {
    // A queued signal can carry an argument only if its type is known to Qt's type system, and the
    // converter's end signals pass the job by this pointer type.
    qRegisterMetaType<ConversionParams*>("ConversionParams*");
    batchConverter = new BatchConverter(this);
    batchProgressDialog = new BatchProgressDialog(tabWidget);
    // Slots run in the order they were connected, so the progress dialog is hidden before
    // OnBatchFinished puts up any error dialog. Swapping the two would leave the error messages
    // competing with a modal progress dialog.
    connect(batchConverter, &QThread::finished, batchProgressDialog.data(), &QWidget::hide);
    connect(batchConverter, &QThread::finished, this, &ConversionController::OnBatchFinished);
    // A batch whose thread could not start never emits finished. StartFailed takes its place with
    // the same two receivers, otherwise the progress dialog would stay open with nothing to close
    // it.
    connect(batchConverter, &BatchConverter::StartFailed, batchProgressDialog.data(), &QWidget::hide);
    connect(batchConverter, &BatchConverter::StartFailed, this, &ConversionController::OnBatchFinished);
    connect(batchConverter, &BatchConverter::DocumentConversionFinished, batchProgressDialog.data(),
            &BatchProgressDialog::OnDocumentConversionFinished);
    connect(batchConverter, &BatchConverter::DocumentConversionStarted, batchProgressDialog.data(),
            &BatchProgressDialog::OnDocumentConversionStarted);
    connect(batchConverter, &BatchConverter::DocumentProgress, batchProgressDialog.data(),
            &BatchProgressDialog::SetDocumentProgress);
    connect(batchConverter, &BatchConverter::MessageChanged, batchProgressDialog.data(),
            &BatchProgressDialog::SetMessage);
    // The converter object lives on the GUI thread, although its run() does not, so Cancel
    // executes here at once and needs no event loop in the batch thread.
    connect(batchProgressDialog.data(), &BatchProgressDialog::Cancelled, batchConverter, &BatchConverter::Cancel);
    ActionManager* actions = ActionManager::GetInstance();
    // The batch connections above are already made at this point; without an action manager only
    // the menu commands stay unconnected.
    if (!actions)
        return;
    struct Wiring {
        unsigned id;
        void (ConversionController::*slot)();
    };
    const Wiring wirings[] = {
        {73, &ConversionController::ConvertToStandardWord}, {75, &ConversionController::ConvertToFramesWord},
        {74, &ConversionController::ConvertToTextWord},     {79, &ConversionController::ConvertToHtml},
        {76, &ConversionController::ConvertToPowerPoint},   {81, &ConversionController::ConvertToText},
        {82, &ConversionController::ConvertToClipboardText}, {78, &ConversionController::ConvertToOpenOffice},
        {80, &ConversionController::ConvertToAutoCad},      {83, &ConversionController::ConvertToImages},
    };
    // An id that has no action is passed over, so a missing action disables its own command and
    // leaves the others working.
    for (const Wiring& wiring : wirings) {
        if (Action* action = actions->GetAction(wiring.id))
            connect(action, &QAction::triggered, this, wiring.slot);
    }
    // Excel is not in the table because its action announces the conversion through a signal of
    // its own instead of triggered. The cast gives null for a missing action or one of another
    // type.
    if (auto* excel = qobject_cast<ExcelAction*>(actions->GetAction(ExcelConversionAction)))
        connect(excel, &ExcelAction::AutoConvertToExcel, this, &ConversionController::ConvertToExcel);
}

ConversionController::~ConversionController() {
    // The thread ends before its receivers go.
    batchConverter->Cancel();
    // The wait can last until the running file reaches the engine's next progress step, where the
    // cancel is noticed.
    batchConverter->wait();
    delete batchProgressDialog;
}

// True only with a tab widget, a current view and a current document that can be converted. The
// commands call it first and use tabWidget without a further check after it, so a new command has
// to start with it as well.
bool ConversionController::HasCurrentView(const char* command) const {
    if (tabWidget && tabWidget->GetCurrentDocView() && tabWidget->GetCurrentDoc() &&
        dynamic_cast<BasicConversionDocument*>(tabWidget->GetCurrentDoc()))
        return true;
    KWB_LOG << Message("No current document for") << Message(command);
    return false;
}

// The commands without options.

void ConversionController::StartCommand(const char* command, const char* message,
                                        const std::function<ConversionParams*()>& make) {
    // The check comes before make(), so a refused command has allocated nothing that would need
    // freeing. Afterwards the job belongs to StartConversion, which deletes it on the paths that
    // do not run it.
    if (!HasCurrentView(command))
        return;
    ConversionParams* job = make();
    KWB_LOG << Message(message);
    StartConversion(job);
}

void ConversionController::ConvertToHtml() {
    StartCommand("HTML", "Starting HTML conversion", [] { return new HtmlConversionOptions; });
}

void ConversionController::ConvertToPowerPoint() {
    StartCommand("PowerPoint", "Starting MS PowerPoint 2007 conversion",
                 [] { return new PowerPoint2007ConversionOptions; });
}

void ConversionController::ConvertToText() {
    StartCommand("Text", "Starting Text conversion", [] { return new TextConversionOptions; });
}

void ConversionController::ConvertToWord() {
    StartCommand("Word", "Starting MS Word Auto Standard conversion", [] {
        auto* job = new WordAutoConversionOptions;
        // The same value that CreateOptions gives an automatic Word job for the standard layout.
        job->format = 1;
        return job;
    });
}

void ConversionController::StartWordConversion(Word2007ConversionOptions::MSWord2007Format docx,
                                               const char* docxMessage, WordRTFConversionOptions::MSWordRTFFormat rtf,
                                               const char* rtfMessage) {
    // The format setting picks one of the two job types, and each command supplies a layout and a
    // log text for both. Only these two settings start a job here; the setting with value 0 has
    // its automatic job in CreateOptions, for a batch.
    if (!HasCurrentView("Word"))
        return;
    const MSWordFormat setting = ConversionOptions::GetInstance()->GetMSWordFormat();
    if (setting == MSWordFormat2007) {
        auto* job = new Word2007ConversionOptions;
        job->format = docx;
        KWB_LOG << Message(docxMessage);
        StartConversion(job);
    } else if (setting == MSWordFormatRTF) {
        auto* job = new WordRTFConversionOptions;
        job->format = rtf;
        KWB_LOG << Message(rtfMessage);
        StartConversion(job);
    }
}

void ConversionController::ConvertToStandardWord() {
    StartWordConversion(Word2007ConversionOptions::Standard, "Starting MS Word 2007 Standard conversion",
                        WordRTFConversionOptions::Standard, "Starting MS Word RTF Standard conversion");
}

void ConversionController::ConvertToFramesWord() {
    StartWordConversion(Word2007ConversionOptions::Frames, "Starting MS Word 2007 Frames conversion",
                        WordRTFConversionOptions::Frames, "Starting MS Word RTF Frames conversion");
}

void ConversionController::ConvertToTextWord() {
    // DOCX has no text-only writer: the standard one serves.
    StartWordConversion(Word2007ConversionOptions::Standard,
                        "Starting MS Word 2007 Simple conversion (Inconsistency!!!)", WordRTFConversionOptions::Simple,
                        "Starting MS Word RTF Simple conversion");
}

void ConversionController::ConvertToClipboardText() {
    if (!HasCurrentView("Clipboard"))
        return;
    // This job has no output file, so it skips StartConversion with its save panel and goes
    // straight to RunJob. That is why the search is reset here too. The converted text comes back
    // in the job's filePath, from where EndConversion copies it to the clipboard.
    auto* job = new TextToClipboardConversionOptions;
    MainDocView* view = tabWidget->GetCurrentDocView();
    view->ResetSearch();
    KWB_LOG << Message("Starting Clipboard conversion");
    RunJob(job, view);
}

// The commands with options.

void ConversionController::ConvertToExcel() {
    if (!HasCurrentView("Excel"))
        return;
    const std::unique_ptr<BasicConversionDialog> dialog(BasicConversionDialog::CreateFirstExcelDialog(tabWidget));
    if (RunChoiceDialog(*dialog)) {
        // The custom choice starts no thread here: it hands a job to the view's spreadsheet
        // controller, which takes over from there. The automatic choice goes the usual way through
        // the save panel. An accepted dialog with any other selection does nothing.
        if (dialog->GetSelectedDialogOption() == ConversionDialogCellWidget::CustomExel) {
            KWB_LOG;
            auto* job = new CustomExcel2007ConversionOptions;
            KWB_LOG << Message("Activating Custom Excel conversion");
            ActivateCustomExcelConversion(job);
        } else if (dialog->GetSelectedDialogOption() == ConversionDialogCellWidget::AutomaticExel) {
            KWB_LOG;
            ConversionParams* job = nullptr;
            // CSV is used only when the setting names it; every other value gives xlsx.
            // CreateOptions follows the same rule, so a batch and a single conversion agree.
            if (ConversionOptions::GetInstance()->GetMSExcelFormat() == MSExcelFormatCSV)
                job = new CsvConversionOptions;
            else
                job = new Excel2007ConversionOptions;
            KWB_LOG << Message("Starting MS Excel conversion");
            StartConversion(job);
        }
    }
}

// Takes the job over in every case: it is either passed on to the view's controller or deleted
// here when there is none. The caller must not touch it afterwards.
void ConversionController::ActivateCustomExcelConversion(ConversionParams* job) {
    MainDocView* view = tabWidget ? tabWidget->GetCurrentDocView() : nullptr;
    CECDocController* controller = view ? view->GetCECDocController() : nullptr;
    if (!controller) {
        KWB_LOG << Message("No custom spreadsheet controller for the current view");
        delete job;
        return;
    }
    controller->ActivateCustomExcelConversion(job);
}

void ConversionController::ConvertToOpenOffice() {
    if (!HasCurrentView("OpenOffice"))
        return;
    // The dialog is created on the heap and owned here, so it is destroyed on leaving the command,
    // whichever way that happens.
    const std::unique_ptr<BasicConversionDialog> dialog(BasicConversionDialog::CreateOpenOfficeDialog(tabWidget));
    if (RunChoiceDialog(*dialog)) {
        switch (dialog->GetSelectedDialogOption()) {
        case ConversionDialogCellWidget::OpenOfficeCalc:
            KWB_LOG << Message("Starting OOo Calc conversion");
            StartConversion(new CalcConversionOptions);
            break;
        case ConversionDialogCellWidget::OpenOfficeImpress:
            KWB_LOG << Message("Starting OOo Impress conversion");
            StartConversion(new ImpressConversionOptions);
            break;
        case ConversionDialogCellWidget::OpenOfficeWriter:
            KWB_LOG << Message("Starting OOo Writer conversion");
            StartConversion(new WriterConversionOptions);
            break;
        // An accepted dialog without one of the three choices starts nothing, and no job has been
        // created yet that would have to be freed.
        default:
            break;
        }
    }
}

void ConversionController::ConvertToAutoCad() {
    if (!HasCurrentView("AutoCAD"))
        return;
    Convert2AutoCADDialog dialog(tabWidget);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AutoCADConversionOptions* job = nullptr;
    // Anything but DWG becomes DXF. The drawing options belong to the common base type, so they
    // are filled in once below for both formats.
    if (dialog.GetFormat() != ConversionParams::AutoCADDWG)
        job = new AutoCADDXFConversionOptions;
    else
        job = new AutoCADDWGConversionOptions;
    job->colorPalette = dialog.GetColorPalette();
    job->units = dialog.GetUnits();
    job->polylineWidth = dialog.GetPolylineWidth();
    job->insertionPointX = dialog.GetInsertionPointX();
    job->insertionPointY = dialog.GetInsertionPointY();
    job->mergeSegments = dialog.GetMergeSegments();
    job->scale = dialog.GetScale();
    KWB_LOG << Message("Starting AutoCad conversion");
    StartConversion(job);
}

// Builds the job from plain settings, without a dialog or any member, and the caller owns the
// result. The format codes are 0 BMP, 1 JPEG, 3 GIF and 4 TIFF; every other code, 2 included,
// gives PNG. The size is carried by one of resolution, height and width, with the other two set to
// 0.
ConversionParams* ConversionController::CreateImagesJob(const Convert2ImagesDialogSettings& settings) {
    ImagesConversionOptions* job = nullptr;
    switch (settings.imageFormat) {
    case 0:
        job = new BMPConversionOptions;
        break;
    case 1: {
        auto* jpeg = new JPEGConversionOptions;
        // Limited before the cast to a byte, which would otherwise wrap: 300 becomes 255 here
        // instead of 44, and -5 becomes 0 instead of 251.
        jpeg->quality = static_cast<quint8>(qBound(0, settings.jpegQuality, 255));
        job = jpeg;
        break;
    }
    case 3: {
        auto* gif = new GIFConversionOptions;
        // A setting of 5 gives a delay of 500. A negative one counts as 0, because the cast to an
        // unsigned type would turn it into a huge delay.
        gif->animationDelay = static_cast<quint32>(qMax(0, settings.gifAnimationSpeed)) * 100;
        gif->multipage = settings.multipageImage;
        job = gif;
        break;
    }
    case 4: {
        auto* tiff = new TIFFConversionOptions;
        tiff->multipage = settings.multipageImage;
        job = tiff;
        break;
    }
    default:
        job = new PNGConversionOptions;
        break;
    }
    // The settings common to all image formats are applied through the base pointer, after the
    // switch has dealt with what belongs to one format only.
    job->blackAndWhite = settings.blackAndWhite;
    job->createHtmlGallery = settings.createHtmlGallery;
    if (settings.sizeDefinedBy == 1) {
        job->height = 0;
        job->width = 0;
        // A scale below 2 % would truncate to no resolution at all, which
        // the engine refuses.
        const double ppi = std::trunc(double(PPI_FOR_100_PERCENT) * settings.scalePercent / 100.0);
        // The bounds keep the value within quint16: a floating-point value outside the target
        // type's range has no defined result when cast. The lower bound of 1 keeps 0 free to mean
        // that no resolution is given.
        job->resolution = static_cast<quint16>(qBound(1.0, ppi, 65535.0));
    } else {
        job->resolution = 0;
        // A dimension of 1 fixes the height, any other value the width. With a height of 600 the
        // job gets height 600, width 0 and resolution 0.
        if (settings.dimension == 1) {
            job->height = static_cast<quint32>(qMax(0, settings.height));
            job->width = 0;
        } else {
            job->width = static_cast<quint32>(qMax(0, settings.width));
            job->height = 0;
        }
    }
    return job;
}

void ConversionController::ConvertToImages() {
    if (!HasCurrentView("Images"))
        return;
    // The dialog works with the same member from which the job is then made. Since the member
    // outlives the command, its values are there again when the command is next used.
    Convert2ImagesDialog dialog(imageSettings, tabWidget);
    if (!dialog.Exec())
        return;
    ConversionParams* job = CreateImagesJob(imageSettings);
    KWB_LOG << Message("Starting Image conversion");
    StartConversion(job);
}

// The batch belongs to the batch converter.

void ConversionController::BatchConvert() {
    // Runs in four steps: take the choices, make a job for each file, settle names and open
    // documents, then start the thread and show its progress. The jobs are owned here until
    // StartBatch takes them over.
    QStringList files;
    QString folder;
    BatchConversionDialog::ConversionType type;
    {
        // The inner scope destroys the choice dialog before the progress dialog opens, so
        // everything needed from it is copied out first.
        BatchConversionDialog dialog(tabWidget);
        if (dialog.exec() != QDialog::Accepted)
            return;
        files = dialog.GetFileList();
        folder = dialog.GetOutputDir();
        type = dialog.GetConversionType();
    }
    QStringList inputs;
    QList<ConversionParams*> created;
    for (const QString& file : files) {
        // A file without a job is left out of the batch. Both lists grow together, so the same
        // index means the same file in each; the loops below depend on that.
        if (ConversionParams* job = CreateOptions(file, folder, type)) {
            inputs << file;
            created << job;
        }
    }
    // The full file list is passed, not just the inputs that got a job, so that no output takes
    // the name of any file the user chose.
    SettleBatchOutputNames(files, created);
    // Looked up after the names are settled and just before the start. The result is null for an
    // input that is to be read from its file.
    for (int i = 0; i < created.size(); ++i)
        created[i]->openDocument = OpenModifiedDocument(inputs[i]);
    BatchConverter::Jobs jobs;
    for (int i = 0; i < created.size(); ++i)
        jobs.append(qMakePair(inputs[i], created[i]));
    KWB_LOG << Message("Starting batch conversion of") << Message(QString::number(jobs.size())) << Message("files");
    // Both bars are reset before the thread starts, and the batch bar's range is the number of
    // jobs rather than of files chosen, so it is full when the last job is done.
    batchProgressDialog->Initialize(jobs.size());
    batchConverter->StartBatch(jobs);
    // The batch thread's progress and end signals are queued and arrive in the event loop that
    // exec() runs; hiding the dialog ends that loop. A failed start is queued as well, so it
    // cannot try to hide the dialog before it is shown.
    batchProgressDialog->exec();
}

// Makes the job for one batch input, owned by the caller, or returns null when the settings allow
// none. The output name keeps everything before the input's last dot, so report.v2.pdf written as
// odt into /out becomes /out/report.v2.odt.
ConversionParams* ConversionController::CreateOptions(const QString& inputFilePath, const QString& outputFolder,
                                                      BatchConversionDialog::ConversionType type) const {
    using T = BatchConversionDialog;
    // Joined by Qt's path functions: the input's name is never interpreted.
    const QString base = QDir(outputFolder).filePath(QFileInfo(inputFilePath).completeBaseName()) + QStringLiteral(".");
    const MSWordFormat word = ConversionOptions::GetInstance()->GetMSWordFormat();
    const MSExcelFormat excel = ConversionOptions::GetInstance()->GetMSExcelFormat();
    ConversionParams* job = nullptr;
    QString extension;
    // Makes the Word job that fits the format setting and, through its captured reference, sets
    // the matching extension too. The automatic job leaves the extension empty and takes a plain
    // number for the layout: the calls below pass 1 for standard, 2 for frames and 0 for text. An
    // unknown setting gives null, so the file gets no job.
    auto wordJob = [&](Word2007ConversionOptions::MSWord2007Format docx, WordRTFConversionOptions::MSWordRTFFormat rtf,
                       qint32 automatic) -> ConversionParams* {
        if (word == MSWordFormat2007) {
            auto* w = new Word2007ConversionOptions;
            w->format = docx;
            extension = QStringLiteral("docx");
            return w;
        }
        if (word == MSWordFormatRTF) {
            auto* w = new WordRTFConversionOptions;
            w->format = rtf;
            extension = QStringLiteral("rtf");
            return w;
        }
        if (int(word) == 0) {
            auto* w = new WordAutoConversionOptions;
            w->format = automatic;
            return w;
        }
        return nullptr;
    };
    switch (type) {
    case T::Excel:
        if (excel == MSExcelFormatCSV) {
            job = new CsvConversionOptions;
            extension = QStringLiteral("csv");
        } else {
            job = new Excel2007ConversionOptions;
            extension = QStringLiteral("xlsx");
        }
        break;
    case T::WordStandard:
        job = wordJob(Word2007ConversionOptions::Standard, WordRTFConversionOptions::Standard, 1);
        break;
    case T::WordFrames:
        job = wordJob(Word2007ConversionOptions::Frames, WordRTFConversionOptions::Frames, 2);
        break;
    case T::WordText:
        // A text-only layout is refused for DOCX here, whereas ConvertToTextWord falls back to the
        // standard one. Null drops the file from the batch, and the message appears for each such
        // file while the jobs are being made.
        if (word == MSWordFormat2007) {
            KWB::Error error(ERR_INCONSISTENCY, __PRETTY_FUNCTION__, __LINE__);
            ErrorMessageDialog::ShowError(error);
            return nullptr;
        }
        job = wordJob(Word2007ConversionOptions::Standard, WordRTFConversionOptions::Simple, 0);
        break;
    case T::PublisherStandard:
    case T::PublisherFramePerParagraph:
    case T::PublisherFramePerToken: {
        auto* publisher = new PublisherConversionOptions;
        // The variant is the distance from PublisherStandard, which itself gives 0. The numbers
        // therefore follow the order of the dialog's enumerators, and reordering those changes
        // what the job asks for.
        publisher->variant = qint32(type) - qint32(T::PublisherStandard);
        job = publisher;
        break;
    }
    case T::PowerPoint:
        job = new PowerPoint2007ConversionOptions;
        extension = QStringLiteral("pptx");
        break;
    case T::OpenOfficeWriter:
        job = new WriterConversionOptions;
        extension = QStringLiteral("odt");
        break;
    case T::OpenOfficeCalc:
        job = new CalcConversionOptions;
        extension = QStringLiteral("ods");
        break;
    case T::OpenOfficeImpress:
        job = new ImpressConversionOptions;
        extension = QStringLiteral("odp");
        break;
    case T::PlainText:
        job = new TextConversionOptions;
        extension = QStringLiteral("txt");
        break;
    }
    // A job type that set no extension ends up with a path ending in a dot, such as /out/report.
    // for report.pdf. SettleBatchOutputNames recognises jobs without an output file by that dot.
    if (job)
        job->filePath = base + extension;
    return job;
}

// Gives each job an output that is neither one of the inputs nor the output of an earlier job.
// With /a/x.pdf and /b/x.pdf both going to /out as docx, the first keeps /out/x.docx and the
// second becomes /out/x (2).docx. The order of the jobs decides who keeps the plain name. A file
// that merely exists at the plain name does not cause a new one.
void ConversionController::SettleBatchOutputNames(const QStringList& inputs, QList<ConversionParams*>& jobs) {
    // Paths compared as the file system resolves them where a file exists.
    auto key = [](const QString& path) {
        // The canonical path is empty for a file that does not exist, which is usual for an
        // output, so the cleaned absolute path stands in for it. For existing files, two routes to
        // one file through links give the same key.
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    QSet<QString> taken;
    // The inputs are reserved first, so an output cannot replace a file that is still to be read.
    // Converting /a/notes.txt to text into /a gives /a/notes (2).txt.
    for (const QString& input : inputs)
        taken.insert(key(input));
    for (ConversionParams* job : jobs) {
        // A job without an extension writes no file.
        if (!job || job->filePath.endsWith(QLatin1Char('.')))
            continue;
        QString path = job->filePath;
        if (taken.contains(key(path))) {
            const QFileInfo info(path);
            const QString dir = info.absolutePath();
            // Only the last suffix is split off, so the number goes in front of the real
            // extension: a.b.docx leads to a.b (2).docx.
            const QString stem = info.completeBaseName();
            const QString suffix = info.suffix();
            for (int n = 2;; ++n) {
                path = QDir(dir).filePath(QStringLiteral("%1 (%2).%3").arg(stem).arg(n).arg(suffix));
                // A numbered name must be free on the disk as well as in the batch. The link test
                // is needed because exists() follows links and reports false for one whose target
                // is gone, although the name is in use.
                if (!taken.contains(key(path)) && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
                    break;
            }
            job->filePath = path;
        }
        // Recorded whether or not the name was changed, so that the jobs after this one see it.
        taken.insert(key(path));
    }
}

// Finds the open document whose unsaved changes a batch should convert. Null means that the input
// is read from its file, either because it is not open or because its open document is unchanged
// or busy. The document stays owned by its view; the batch only borrows it.
BasicConversionDocument* ConversionController::OpenModifiedDocument(const QString& path) const
{
    if (!tabWidget)
        return nullptr;
    // The same comparison as in SettleBatchOutputNames, so a document opened through a link is
    // still recognised as the chosen input.
    const auto key = [](const QString& file) {
        const QFileInfo info(file);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    const QString wanted = key(path);
    for (int i = 0; i < tabWidget->count(); ++i) {
        MainDocView* view = tabWidget->GetDocView(i);
        BasicConversionDocument* doc = view ? view->GetConversionDocument() : nullptr;
        // Documents that have no file path yet cannot be any of the inputs and are passed over
        // before their keys are compared.
        if (!doc || doc->GetFilePath().isEmpty() || key(doc->GetFilePath()) != wanted)
            continue;
        // The first tab that shows the file decides: if its document does not qualify, the search
        // ends with null and later tabs are not looked at.
        const std::shared_ptr<VUD::Document> engine = doc->GetVUDDocument();
        // A document in the custom spreadsheet mode or converting already
        // is read from its file.
        if (!doc->IsModified() || !engine || engine->IsCustSpreadsheetModeEnabled() ||
            (doc->GetAsyncConverter() && doc->GetAsyncConverter()->isRunning()))
            return nullptr;
        return doc;
    }
    return nullptr;
}

BatchProgressDialog* ConversionController::GetBatchProgressDialog() const {
    return batchProgressDialog.data();
}

void ConversionController::OnBatchFinished() {
    // finished is emitted from the thread shortly before it has really ended, and the error lists
    // may be read only after that. When the start failed, no thread is running and the wait
    // returns at once.
    batchConverter->wait();
    // The errors are shown list by list, so they keep the order of the files within one type but
    // not across types. The skipped pages come last and concern only outputs that are in place.
    for (const VUD::Error& error : batchConverter->GetVUDErrors())
        ErrorMessageDialog::ShowError(error);
    for (const DOD::Error& error : batchConverter->GetDODErrors())
        ErrorMessageDialog::ShowError(error);
    for (const TDL::Error& error : batchConverter->GetTDLErrors())
        ErrorMessageDialog::ShowError(error);
    for (const KWB::Error& error : batchConverter->GetKWBErrors())
        ErrorMessageDialog::ShowError(error);
    ReportSkippedPages(batchConverter->GetSkippedPages(), tabWidget);
}

// The output file.

QString ConversionController::GetFileFormatDescription(ConversionParams::TargetFormat format) const {
    const FormatEntry* entry = FindFormat(format);
    return entry ? tr(entry->description) : QString();
}

QString ConversionController::GetFileFormatExtension(ConversionParams::TargetFormat format) const {
    const FormatEntry* entry = FindFormat(format);
    return entry ? QString::fromLatin1(entry->extension) : QString();
}

// Empty without a tab widget or a document. OpenSaveAsDialog builds its first suggestion from this
// name.
QString ConversionController::GetCurrentFilePathName() const {
    if (!tabWidget)
        return QString();
    IReadOnlyDoc* doc = tabWidget->GetCurrentDoc();
    if (!doc)
        return QString();
    QString path = doc->GetFilePath();
    // A document without a path of its own, though it has a source file, is named after that
    // source, so the save panel still has a name to suggest.
    if (path.isEmpty()) {
        if (auto* basic = dynamic_cast<BasicDocument*>(doc))
            path = basic->GetSourceFilePath();
    }
    return path;
}

// An empty list stands both for no selected pages and for no document to ask, so a caller cannot
// tell the two apart.
QList<quint32> ConversionController::GetCurrentSelectedPageList() {
    MainDocView* view = tabWidget ? tabWidget->GetCurrentDocView() : nullptr;
    BasicConversionDocument* doc = view ? view->GetConversionDocument() : nullptr;
    return doc ? GetSelectedPages(*doc) : QList<quint32>();
}

// Appends the format's extension unless the path already ends in it, whatever its case. For docx,
// plan.DOCX stays as it is, while plan.v2 becomes plan.v2.docx: another suffix is taken as part of
// the name and not replaced. The result is absolute only when something was appended.
QString ConversionController::SettleExtension(const QString& path, ConversionParams::TargetFormat format) const {
    const QString extension = GetFileFormatExtension(format);
    const QFileInfo info(path);
    if (extension.isEmpty() || info.suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return path;
    return info.absoluteFilePath() + "." + extension;
}

// One job can write several files, and for HTML a folder too, so the checks before a conversion
// work on this list and not on the chosen path alone. The list depends on the current document and
// is empty without one.
QList<ConversionOutput> ConversionController::GetOutputs(const ConversionParams* job, const QString& path) {
    MainDocView* view = tabWidget ? tabWidget->GetCurrentDocView() : nullptr;
    BasicConversionDocument* doc = view ? view->GetConversionDocument() : nullptr;
    if (!doc || !job)
        return QList<ConversionOutput>();
    return GetConversionOutputs(*job, *doc, path);
}

QStringList ConversionController::GetOutputFileList(const ConversionParams* job, const QString& path) {
    QStringList files;
    for (const ConversionOutput& output : GetOutputs(job, path))
        files.append(output.path);
    return files;
}

// Returns the message for the first output that cannot be written, or an empty string when nothing
// stands in the way. It only inspects and changes nothing on the disk, so OpenSaveAsDialog can
// call it again for each name the user tries.
QString ConversionController::RefusedOutput(const QList<ConversionOutput>& outputs) {
    MainDocView* view = tabWidget ? tabWidget->GetCurrentDocView() : nullptr;
    BasicConversionDocument* doc = view ? view->GetConversionDocument() : nullptr;
    // The document's own files are checked before anything else, because replacing one of them
    // would destroy what is being converted. The whole list of outputs is compared, so a secondary
    // output that hits the source is caught as well.
    const QString source = doc ? FindSourceAmongOutputs(outputs, GetDocumentFiles(*doc)) : QString();
    if (!source.isEmpty())
        return tr("The document cannot be converted into its own file: ") + source;
    for (const ConversionOutput& output : outputs) {
        const QFileInfo info(output.path);
        if (output.isFolder) {
            // The folder of an HTML file's pictures and script: replaced as a
            // whole, so only when nothing of the user's is in it.
            if (info.exists() && !info.isDir())
                return Util::WithWriteRefusal(tr("Cannot access file: ") + output.path, output.path);
            if (info.isDir() && !IsReplaceableCompanionFolder(output.path))
                return tr("The folder %1 holds other files.\nPlease choose another name.").arg(output.path);
            // The test below is meant for single files; a folder has been judged completely by
            // now.
            continue;
        }
        if (!StagedOutput::CanReplace(output.path))
            return Util::WithWriteRefusal(tr("Cannot access file: ") + output.path, output.path);
    }
    return QString();
}

// Asks for an output until one is agreed or the panel is cancelled. True leaves the final path and
// the agreed replacements in the job. False leaves the job with an empty path, and the caller
// still has to delete it.
bool ConversionController::OpenSaveAsDialog(ConversionParams* job) {
    const QString extension = GetFileFormatExtension(job->targetFormat);
    const QString filter = GetFileFormatDescription(job->targetFormat) + " (*." + extension + ")";
    job->filePath = QFileInfo(GetCurrentFilePathName()).completeBaseName() + "." + extension;
    for (;;) {
        // Every question about replacing concerns the final names, asked
        // below, so the panel's own question is off.
        const QString chosen =
            FileDialog::GetSaveAsDialog(tabWidget, job->filePath, filter, nullptr, QString(), true);
        // Stored even if it is refused below, so that the panel opens again with the user's last
        // choice instead of the first suggestion.
        job->filePath = chosen;
        if (chosen.isEmpty())
            return false;
        // The extension is settled before any check, so that the checks and the question concern
        // the names really written. If plan is typed for a docx job, it is plan.docx that must be
        // writable and may need the user's consent.
        const QString finalPath = SettleExtension(chosen, job->targetFormat);
        const QList<ConversionOutput> outputs = GetOutputs(job, finalPath);

        const QString refused = RefusedOutput(outputs);
        if (!refused.isEmpty()) {
            ErrorMessageDialog::ShowError(refused);
            continue;
        }

        // The question is asked only when something would be replaced. Any answer but Yes goes
        // back to the panel rather than ending the command.
        const QList<ConversionOutput> existing = GetExistingOutputs(outputs);
        if (!existing.isEmpty() &&
            QuestionMessageDialog::ShowQuestion(ReplaceQuestion(existing), KWBYes | KWBNo, QString(), nullptr) !=
                KWBYes)
            continue;
        // Exactly what was asked about may be replaced, nothing else.
        job->limitReplacing = true;
        // If nothing existed, the list stays empty while the limit is on, so a file that turns up
        // at an output name before the conversion ends has not been agreed to.
        job->agreedReplacements.clear();
        for (const ConversionOutput& output : existing)
            job->agreedReplacements.append(output.path);
        job->filePath = finalPath;
        return true;
    }
}

// Running a job.

void ConversionController::StartConversion(ConversionParams* job) {
    // From here on the job belongs to this method: it is deleted when the user cancels or the view
    // is gone, and otherwise passed to RunJob.
    if (!OpenSaveAsDialog(job)) {
        delete job;
        return;
    }
    // Asked for again although the command checked it before: the save panel runs an event loop,
    // during which the tab can be closed.
    MainDocView* view = tabWidget->GetCurrentDocView();
    if (!view) {
        KWB_LOG << Message("The document closed while its output was chosen");
        delete job;
        return;
    }
    view->ResetSearch();
    RunJob(job, view);
}

// Runs the job on the current document's converter thread and returns while it is still working.
// The job is deleted here when there is no converter; otherwise it lives until the end signal
// reaches EndConversion.
void ConversionController::RunJob(ConversionParams* job, MainDocView* view) {
    auto* document = dynamic_cast<BasicConversionDocument*>(tabWidget->GetCurrentDoc());
    AsyncDocumentConverter* thread = document ? document->GetAsyncConverter() : nullptr;
    if (!thread) {
        KWB_LOG << Message("The current document cannot be converted");
        delete job;
        return;
    }
    auto* dialog = new MainProgressDialog(true, tabWidget);
    view->GetOverlay()->SetDialog(dialog);

    // The document keeps its converter from one run to the next. Unique connections make sure that
    // an end is handled only once, which matters because handling it deletes the job.
    connect(thread, &AsyncDocumentConverter::ConversionCancelled, this, &ConversionController::OnConversionCancelled,
            Qt::UniqueConnection);
    connect(thread, &AsyncDocumentConverter::ConversionFinished, this, &ConversionController::OnConversionFinished,
            Qt::UniqueConnection);
    connect(thread, &AsyncDocumentConverter::ConversionError, this, &ConversionController::OnConversionError,
            Qt::UniqueConnection);
    // The dialog is new for each run, so its connections need no such guard. They end with the
    // dialog.
    connect(thread, &AsyncDocumentConverter::ConversionStarted, dialog, &MainProgressDialog::Initialize);
    connect(thread, &AsyncDocumentConverter::Progress, dialog, &MainProgressDialog::SetProgress);
    // Closes the dialog however the run ended, since finished follows success, error and cancel
    // alike.
    connect(thread, &QThread::finished, dialog, &QDialog::accept);
    // A conversion thread that cannot be made fails with no end of its own.
    connect(thread, &AsyncDocumentConverter::ConversionError, dialog, &QDialog::accept);
    connect(dialog, &MainProgressDialog::CancelClicked, thread, &AsyncDocumentConverter::Cancel);

    // Called with null, as BatchConverter does to give an open document its own settings back, so
    // that this run does not start from options left by another job.
    document->LoadConversionOptions(nullptr);
    emit ActivateBusyMode(view);
    KWB_LOG << Message("Conversion thread started");
    // Comes after all the connections, so that no early signal is missed. The job must not be used
    // after this line, because the thread is working with it.
    thread->StartConversion(job);
}

void ConversionController::OnConversionFinished(ConversionParams* conversionOptionsPtr) {
    KWB_LOG << Message("Conversion finished!");
    EndConversion(conversionOptionsPtr, Outcome::Finished);
}

void ConversionController::OnConversionError(ConversionParams* conversionOptionsPtr) {
    // The job pointer may be null here; an empty error is logged in that case, and EndConversion
    // makes the same allowance.
    KWB_LOG << Message("Error during conversion: ")
            << Message(conversionOptionsPtr ? conversionOptionsPtr->error : Error());
    EndConversion(conversionOptionsPtr, Outcome::Error);
}

void ConversionController::OnConversionCancelled(ConversionParams* conversionOptionsPtr) {
    KWB_LOG << Message("Conversion cancelled!");
    EndConversion(conversionOptionsPtr, Outcome::Cancelled);
}

// The selected pages that the source could not read were converted as
// empty pages.
QString ConversionController::SkippedPageList(const BasicConversionDocument& document) {
    // Lists the selected pages that could not be read, or gives an empty string if there are none.
    // It uses no widget, which it must not, since the batch calls it on its own thread.
    const std::shared_ptr<VUD::Document> engine = document.GetVUDDocument();
    if (!engine || engine->Skipped.Pages().empty())
        return QString();
    // An empty selection stands for the whole document, so every skipped page counts then. If
    // pages 3 and 7 were skipped and pages 1 to 3 selected, 3 is listed and 7 is left out, as it
    // was never part of the output.
    return QString::fromStdString(engine->Skipped.PageList([&engine](VUD::PageNumber page) {
        return engine->Selections.empty() || engine->Selections.count(page) != 0;
    }));
}

namespace {

void ShowSkippedPages(const QString& list, QWidget* parent) {
    // A free function has no tr() of its own, so the class's context is named explicitly to find
    // the translation.
    InfoMessageDialog::ShowInfo(
        QCoreApplication::translate("Corvanta::KWB::ConversionController",
                                    "Some pages could not be read and were left empty: %1.")
            .arg(list),
        parent);
}

} // namespace

// The output is in place: the user is told once.
void ConversionController::ReportSkippedPages(const BasicConversionDocument& document, QWidget* parent) {
    const QString list = SkippedPageList(document);
    if (!list.isEmpty())
        ShowSkippedPages(list, parent);
}

// Gathers the whole batch into one message, with an entry of path and page list for each file,
// joined by semicolons. Without any entry no dialog appears.
void ConversionController::ReportSkippedPages(const QList<QPair<QString, QString>>& files, QWidget* parent) {
    QStringList entries;
    for (const auto& file : files) {
        if (!file.second.isEmpty())
            entries.append(QDir::toNativeSeparators(file.first) + QStringLiteral(": ") + file.second);
    }
    if (!entries.isEmpty())
        ShowSkippedPages(entries.join(QStringLiteral("; ")), parent);
}

// The common end of a single conversion. The order matters: the document gets its mode back, the
// result is delivered, the thread is waited for and disconnected, the user is told, and only then
// is the job deleted, because the steps before still read its path and error.
void ConversionController::EndConversion(ConversionParams* job, Outcome outcome) {
    // sender() is valid only while a slot is being run by a signal. The three handlers therefore
    // have to call this method directly; a deferred call would find no thread and so no document.
    auto* thread = qobject_cast<AsyncDocumentConverter*>(sender());
    BasicConversionDocument* document = thread ? thread->GetDocument() : nullptr;
    if (document) {
        const std::shared_ptr<VUD::Document> engine = document->GetVUDDocument();
        // A document in the custom spreadsheet mode goes back to that mode's own interaction, so
        // that the user can carry on with the table layout after the conversion.
        const bool custom = engine && engine->IsCustSpreadsheetModeEnabled();
        document->SetDocumentInteractionMode(DocumentInteractionMode::Conversion,
                                             custom ? DocumentInteractionSubMode::CustomSpreadsheetConversion
                                                    : DocumentInteractionSubMode::Conversion);
    }
    if (outcome == Outcome::Finished && job) {
        // For the clipboard job filePath holds the converted text and not a path, so it must never
        // reach the branch that opens files.
        if (job->targetFormat == ConversionParams::TextToClipboard) {
            QApplication::clipboard()->setText(job->filePath, QClipboard::Clipboard);
        } else if (ConversionOptions::GetInstance()->GetOpenFileAfterConversion() &&
                   !IsCadFormat(job->targetFormat) && !IsImageFormat(job->targetFormat)) {
            // Reached only if the user has opted for it, and not for drawings and images, which
            // are left unopened.
            ShellOpenFile(job->filePath);
        }
    }
    if (thread) {
        // The end signal is emitted while the thread is still on its way out. Waiting here makes
        // sure that it has finished with the job before the job is deleted below.
        thread->wait();
        // Undoes the connections of RunJob, which makes them again for the next run. Between runs,
        // the converter's signals do not reach this controller.
        disconnect(thread, &AsyncDocumentConverter::ConversionCancelled, this,
                   &ConversionController::OnConversionCancelled);
        disconnect(thread, &AsyncDocumentConverter::ConversionFinished, this,
                   &ConversionController::OnConversionFinished);
        disconnect(thread, &AsyncDocumentConverter::ConversionError, this, &ConversionController::OnConversionError);
    }
    // A document whose tab closed while it converted (its conversion was
    // cancelled then) is gone for the user: nothing more is shown about it.
    const bool closing = document && document->property("closing").toBool();
    if (closing) {
        KWB_LOG << Message("Conversion of a closing document ended");
    } else if (outcome == Outcome::Error && job) {
        // The message belongs to the view of the document that failed, which need not be the
        // current tab any more, as the user can switch tabs during a conversion.
        QWidget* parent = tabWidget && document ? tabWidget->GetDocView(document) : nullptr;
        ErrorMessageDialog::ShowError(job->error, job->filePath, parent);
    } else if (outcome == Outcome::Cancelled) {
        InfoMessageDialog::ShowInfo(tr("Conversion cancelled for document: ") +
                                    (document ? document->GetFilePath() : QString()));
    } else if (outcome == Outcome::Finished && document) {
        // Skipped pages are reported only after success, because only then is there an output that
        // contains the empty pages.
        ReportSkippedPages(*document, tabWidget ? tabWidget->GetDocView(document) : nullptr);
    }
    // The single place where a job that has run is deleted, for every outcome and for a closing
    // document too. A null job is allowed.
    delete job;
}

} // namespace KWB
} // namespace Corvanta
