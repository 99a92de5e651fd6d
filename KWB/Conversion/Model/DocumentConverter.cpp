/*
 * Takes a conversion job from its options to finished output files. Convert is ConvertStaged
 * followed by the commit; a caller that wants to commit later uses ConvertStaged itself. That
 * method prepares the document and its selection, refuses a job whose output would be one of the
 * document's own files, begins the staging and has Dispatch call the document's converter with the
 * staged path. Failures gather in the error record inside the job, which is read between the steps
 * to decide whether to go on. A null result can mean failure, cancel or simply no file to move.
 */
#include "KWB/Conversion/Model/DocumentConverter.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/ConversionOutputs.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/StagedOutput.h"

#include <QFile>
#include <QFileInfo>

namespace Corvanta {
namespace KWB {

namespace {

// Only the first entry is looked at: an empty record, or one that begins with ERR_SUCCESS, counts
// as no failure.
bool HasFailed(const Error& error) {
    return error.GetCount() > 0 && error.GetErrorCode(0) != ERR_SUCCESS;
}

// Whether the job writes plain text from a small input: so small an output
// that a batch may write it in memory first.
bool SmallTextOutput(ConversionParams::TargetFormat format, const BasicConversionDocument& document) {
    constexpr qint64 kSmallInput = 4 << 20;
    if (format != ConversionParams::Text && format != ConversionParams::CSV && format != ConversionParams::CustomCSV)
        return false;
    const QFileInfo input(document.GetFilePath());
    // The limit is inclusive, 4 << 20 being 4194304 bytes. The isFile test is needed because
    // QFileInfo reports size 0 for a missing file, which would otherwise pass as small.
    return input.isFile() && input.size() <= kSmallInput;
}

} // namespace

DocumentConverter::DocumentConverter(BasicConversionDocument* document, QObject* parent)
    : QObject(parent), m_document(document) {}

// Until SetDocument supplies a document, a job ends with ERR_NOT_INITIALIZED in its error record.
DocumentConverter::DocumentConverter(QObject* parent) : QObject(parent), m_document(nullptr) {}

bool DocumentConverter::Dispatch(ConversionParams* job, const QString& path, ProgressMonitor* monitor) {
    BasicConversionDocument* doc = m_document;
    // The converters write into the job's own record, the one ConvertStaged examines after this
    // call.
    Error* error = &job->error;
    switch (job->targetFormat) {
    case ConversionParams::CustomCSV:
    case ConversionParams::CSV:
        doc->ConvertToCSV(path, monitor, error);
        return true;
    case ConversionParams::CustomExcel2007:
    case ConversionParams::Excel2007:
        doc->ConvertToMSExcel2007(path, monitor, error);
        return true;
    case ConversionParams::AutoCADDWG:
    case ConversionParams::AutoCADDXF: {
        // The casts in this switch are unchecked: targetFormat alone picks the options class, so a
        // job marked AutoCADDWG or AutoCADDXF must be an AutoCADConversionOptions, and likewise
        // for the image, Word and RTF formats below.
        auto* cad = static_cast<AutoCADConversionOptions*>(job);
        doc->ConvertToACAD(path, job->targetFormat, cad->colorPalette, cad->units, cad->polylineWidth,
                           cad->insertionPointX, cad->insertionPointY, cad->mergeSegments, cad->scale, monitor,
                           error);
        return true;
    }
    case ConversionParams::OOoCalc:
        doc->ConvertToOOoCalc(path, monitor, error);
        return true;
    case ConversionParams::HTML:
        doc->ConvertToHTML(path, monitor, error);
        return true;
    case ConversionParams::BMP: {
        auto* img = static_cast<ImagesConversionOptions*>(job);
        doc->ConvertToBMP(path, monitor, img->blackAndWhite, img->createHtmlGallery, img->resolution, img->height,
                          img->width, error);
        return true;
    }
    case ConversionParams::JPEG: {
        auto* img = static_cast<JPEGConversionOptions*>(job);
        doc->ConvertToJPEG(path, monitor, img->blackAndWhite, img->createHtmlGallery, img->resolution, img->height,
                           img->width, img->quality, error);
        return true;
    }
    case ConversionParams::GIF: {
        auto* img = static_cast<GIFConversionOptions*>(job);
        doc->ConvertToGIF(path, monitor, img->multipage, img->blackAndWhite, img->createHtmlGallery,
                          img->resolution, img->height, img->width, img->animationDelay, error);
        return true;
    }
    case ConversionParams::TIFF: {
        auto* img = static_cast<TIFFConversionOptions*>(job);
        doc->ConvertToTIFF(path, monitor, img->multipage, img->blackAndWhite, img->createHtmlGallery,
                           img->resolution, img->height, img->width, error);
        return true;
    }
    case ConversionParams::PNG: {
        auto* img = static_cast<ImagesConversionOptions*>(job);
        doc->ConvertToPNG(path, monitor, img->blackAndWhite, img->createHtmlGallery, img->resolution, img->height,
                          img->width, error);
        return true;
    }
    case ConversionParams::OOoImpress:
        doc->ConvertToOOoImpress(path, monitor, error);
        return true;
    case ConversionParams::PowerPoint2007:
        doc->ConvertToMSPowerPoint2007(path, monitor, error);
        return true;
    case ConversionParams::Text:
        doc->ConvertToText(path, monitor, error);
        return true;
    case ConversionParams::Word2007:
        doc->ConvertToMSWord2007(path, monitor, static_cast<Word2007ConversionOptions*>(job)->format, error);
        return true;
    case ConversionParams::WordRTF:
        doc->ConvertToMSWordRTF(path, monitor, static_cast<WordRTFConversionOptions*>(job)->format, error);
        return true;
    case ConversionParams::OOoWriter:
        doc->ConvertToOOoWriter(path, monitor, error);
        return true;
    default:
        return false;
    }
}

void DocumentConverter::Convert(ConversionParams* job, ProgressMonitor* monitor, bool* cancelled) {
    // The cancelled flag has its final value once this returns, and the commit doesn't change it.
    // Without a staging object there is nothing to move, and a failure that caused this is already
    // in the job's record.
    const std::unique_ptr<StagedOutput> staging = ConvertStaged(job, monitor, cancelled);
    if (staging && !staging->Commit(&job->error))
        KWB_LOG << Message("Cannot move the output into place:") << Message(job->error);
}

std::unique_ptr<StagedOutput> DocumentConverter::ConvertStaged(ConversionParams* job, ProgressMonitor* monitor,
                                                               bool* cancelled, StagingFolders* folders) {
    // Runs on each way out below, refusals included, so that cancelled is set; only a null job
    // leaves it untouched. Without a monitor the answer is false.
    auto readCancel = [&] {
        const bool flag = monitor && monitor->InterruptionRequested();
        if (cancelled)
            *cancelled = flag;
        return flag;
    };
    if (!job)
        return nullptr;
    if (!m_document) {
        KWB_LOG << Message("No document to convert");
        job->error.Push(Error(ERR_NOT_INITIALIZED, __PRETTY_FUNCTION__, __LINE__));
        readCancel();
        return nullptr;
    }
    // Every road converts what the view shows, unsaved form values too.
    m_document->PrepareConversionSource(&job->error);
    // Errors already in the record before the call count as well, so a job that is run again needs
    // its record emptied first.
    if (HasFailed(job->error)) {
        readCancel();
        return nullptr;
    }
    const bool custom =
        job->targetFormat == ConversionParams::CustomCSV || job->targetFormat == ConversionParams::CustomExcel2007;
    // The openDocument test comes first and so holds for the custom formats too; in other cases
    // those formats leave the user's selection unapplied.
    if (job->openDocument == m_document)
        m_document->ApplyWholeDocumentSelection(nullptr);
    else if (!custom)
        m_document->ApplyConversionSelection(nullptr);

    // Here filePath receives the text instead of naming a file, so this has to come before the
    // output checks and the staging, which treat it as a path.
    if (job->targetFormat == ConversionParams::TextToClipboard) {
        m_document->ConvertToTextBuffer(job->filePath, monitor, &job->error);
        readCancel();
        return nullptr;
    }
    if (!WritesFile(job->targetFormat)) {
        readCancel();
        return nullptr;
    }

    // The document is never written over, whatever the writers would make
    // of it: refused before anything is opened for writing.
    const QList<ConversionOutput> outputs = GetConversionOutputs(*job, *m_document, job->filePath);
    const QStringList sources = GetDocumentFiles(*m_document);
    QString source = FindSourceAmongOutputs(outputs, sources);
    // With no output names to compare, the job's own path is checked instead.
    if (source.isEmpty() && outputs.isEmpty())
        source = FindSourceAmongOutputs({ConversionOutput{job->filePath, false}}, sources);
    if (!source.isEmpty()) {
        KWB_LOG << Message("The output is the document itself:") << Message(source);
        job->error.Push(Error(ERR_WRONG_PARAM, __PRETTY_FUNCTION__, __LINE__, 0,
                              "The output names the document being converted: " +
                                  QFile::encodeName(source).toStdString()));
        readCancel();
        return nullptr;
    }

    auto staging = std::make_unique<StagedOutput>();
    for (const QString& file : sources)
        staging->Protect(file);
    if (job->limitReplacing) {
        staging->LimitReplacing(job->agreedReplacements);
        staging->SetFolderCheck(&IsReplaceableCompanionFolder);
    }
    // A batch hands in its folders, and the output of a small text job may then be held in memory;
    // a single job begins its own staging from its path.
    const bool begun =
        folders ? folders->Begin(*staging, job->filePath, &job->error, SmallTextOutput(job->targetFormat, *m_document))
                : staging->Begin(job->filePath, &job->error);
    if (!begun) {
        KWB_LOG << Message("Cannot create the staging folder for") << Message(job->filePath);
        readCancel();
        return nullptr;
    }
    // The document gets the staged path and not job->filePath, so files already at the target stay
    // as they are until Commit.
    Dispatch(job, staging->GetStagedPath(), monitor);
    // The cancel flag is read first so that this happens even when the job failed; the other way
    // round, the short-circuit would leave cancelled unset.
    if (readCancel() || HasFailed(job->error))
        return nullptr; // the staged files go with the staging object
    return staging;
}

} // namespace KWB
} // namespace Corvanta
