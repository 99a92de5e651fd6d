#pragma once
// Turns the user's convert commands into conversion jobs and runs them on
// the current document's conversion thread with a progress dialog over the
// view; when the job ends, restores the document's interaction mode, opens
// the result with the system or puts it on the clipboard, or reports the
// error or the cancellation, and deletes the job.
//
// Output names are settled (the format's extension appended) before any
// check; the user is asked about every final name that exists, and nothing
// is deleted before the conversion: the conversion writes staged and puts
// its files in place only when it succeeded (KWB/Model/StagedOutput.h).
//
// A command reached without a current document or view does nothing but log.
// GUI thread only.

#include "KWB/Conversion/BatchConversionDialog.h"
#include "KWB/Conversion/Model/ConversionOutputs.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Conversion/Convert2ImagesDialogSettings.h"

#include <QList>
#include <QPair>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;
class BatchConverter;
class BatchProgressDialog;
class MainDocView;
class MainTabWidget;
class ModeManager;

class ConversionController : public QObject {
    Q_OBJECT
public:
    // The rendering resolution of a scale of 100 %.
    static const quint16 PPI_FOR_100_PERCENT = 60;

    ConversionController(MainTabWidget* tabWidget, ModeManager* modeManager, QObject* parent = nullptr);
    ~ConversionController() override;

    Convert2ImagesDialogSettings& GetImageSettings() { return imageSettings; }
    // The job of the image settings, sized as they say (a scale gives a
    // resolution of at least 1).
    static ConversionParams* CreateImagesJob(const Convert2ImagesDialogSettings& settings);

    // The save dialog of a job: sets its filePath to the final output path
    // (extension settled). True when the conversion may start; false when
    // the user cancelled.
    bool OpenSaveAsDialog(ConversionParams* job);
    QString GetFileFormatDescription(ConversionParams::TargetFormat format) const;
    QString GetFileFormatExtension(ConversionParams::TargetFormat format) const;
    QString GetCurrentFilePathName() const;
    QList<quint32> GetCurrentSelectedPageList();

    // The files a job with the final path `path` writes: the page files in
    // page-file mode (with the gallery page where it applies), else the path.
    QStringList GetOutputFileList(const ConversionParams* job, const QString& path);
    // The path with the format's extension appended unless its suffix is
    // that extension already (compared without regard to case).
    QString SettleExtension(const QString& path, ConversionParams::TargetFormat format) const;

    // A batch job for one input: the output folder, the input's complete
    // base name and the type's extension; null when the type and the
    // settings give none.
    ConversionParams* CreateOptions(const QString& inputFilePath, const QString& outputFolder,
                                    BatchConversionDialog::ConversionType type) const;
    // Gives each job of a batch an output path that is none of the batch's
    // inputs, no output of an earlier job of the list, and, when it had to
    // move for those reasons, no existing file: "base (2).ext", "base
    // (3).ext", ... A file that stood under a job's first name before the
    // batch keeps being replaced.
    static void SettleBatchOutputNames(const QStringList& inputs, QList<ConversionParams*>& jobs);
    // The converted pages of the document that the source could not read
    // and that were written as empty pages, as a list ("2, 5-7"); empty
    // when there are none.
    static QString SkippedPageList(const BasicConversionDocument& document);
    // Once a conversion's output is in place: one message listing those
    // pages; nothing when there are none.
    static void ReportSkippedPages(const BasicConversionDocument& document, QWidget* parent);
    // The same message over the outputs of a batch: each input with its
    // pages (input path, page list); nothing for an empty list.
    static void ReportSkippedPages(const QList<QPair<QString, QString>>& files, QWidget* parent);
    BatchConverter* GetBatchConverter() const { return batchConverter; }
    BatchProgressDialog* GetBatchProgressDialog() const;

    // The custom spreadsheet mode of the current view starts with the job.
    void ActivateCustomExcelConversion(ConversionParams* job);

signals:
    void ActivateBusyMode(MainDocView* docView);

public slots:
    void BatchConvert();
    void ConvertToAutoCad();
    void ConvertToExcel();
    void ConvertToHtml();
    void ConvertToImages();
    void ConvertToOpenOffice();
    void ConvertToPowerPoint();
    void ConvertToText();
    void ConvertToClipboardText();
    void ConvertToWord();
    void ConvertToStandardWord();
    void ConvertToFramesWord();
    void ConvertToTextWord();
    void OnBatchFinished();
    void OnConversionCancelled(ConversionParams* conversionOptionsPtr);
    void OnConversionError(ConversionParams* conversionOptionsPtr);
    void OnConversionFinished(ConversionParams* conversionOptionsPtr);

private:
    enum class Outcome { Finished, Error, Cancelled };

    void StartConversion(ConversionParams* job);
    // A command without options: nothing without a current view, else the
    // job `make` gives, logged with `message`, after the save dialog.
    void StartCommand(const char* command, const char* message, const std::function<ConversionParams*()>& make);
    // A Word command: the variant of the Word format the options choose.
    void StartWordConversion(Word2007ConversionOptions::MSWord2007Format docx, const char* docxMessage,
                             WordRTFConversionOptions::MSWordRTFFormat rtf, const char* rtfMessage);
    // Progress dialog, connections, options, busy mode and start; the job
    // is the thread's from here on.
    void RunJob(ConversionParams* job, MainDocView* view);
    void EndConversion(ConversionParams* job, Outcome outcome);

    bool HasCurrentView(const char* command) const;
    // The outputs of `job` over the current view's document with the final
    // path `path`.
    QList<ConversionOutput> GetOutputs(const ConversionParams* job, const QString& path);
    // The message refusing one of `outputs` before the job starts (the
    // document itself, a name that cannot be replaced, a companion folder
    // holding other files); empty when none is refused.
    QString RefusedOutput(const QList<ConversionOutput>& outputs);
    // The document of an open tab over `path` that has unsaved changes, as
    // a batch converts it; null when there is none.
    BasicConversionDocument* OpenModifiedDocument(const QString& path) const;

    MainTabWidget* tabWidget;
    Convert2ImagesDialogSettings imageSettings;
    ModeManager* modeManager;
    BatchConverter* batchConverter = nullptr;
    // Parented to the tab widget, which may go first.
    QPointer<BatchProgressDialog> batchProgressDialog;

};

} // namespace KWB
} // namespace Corvanta
