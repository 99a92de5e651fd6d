/*
 * Works out, before a conversion runs, which files and folders it will write, and checks those
 * names against the disk. GetConversionOutputs turns a job, its document and a path into a list of
 * absolute paths, with the engine's own GetOutputNames doing the naming. That list then feeds the
 * other checks: GetExistingOutputs narrows it to the entries already on disk, ReplaceQuestion
 * words the prompt for those, and FindSourceAmongOutputs looks for a clash with files such as the
 * ones GetDocumentFiles returns. No state is kept between calls, so an answer about the disk holds
 * only for the moment it was made.
 */
#include "KWB/Conversion/Model/ConversionOutputs.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Model/MachineFailure.h"
#include "KWB/Model/StagedOutput.h"
#include "converter/Error.h"
#include "converter/OutputNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <vector>

namespace Corvanta {
namespace KWB {

namespace {

QString Translate(const char* text) {
    // The context string and the literal together form the lookup key. Changing either loses the
    // translation, and Qt then returns the literal itself.
    return QCoreApplication::translate("Corvanta::KWB::ConversionController", text);
}

// The engine's format of a job, as far as the names it writes go.
VUD::OutputFormat EngineFormat(const ConversionParams& job) {
    switch (job.targetFormat) {
    case ConversionParams::AutoCADDWG:
        return VUD::OutputFormat::DWG;
    case ConversionParams::AutoCADDXF:
        return VUD::OutputFormat::DXF;
    case ConversionParams::OOoCalc:
        return VUD::OutputFormat::OOoCalc;
    case ConversionParams::CSV:
    case ConversionParams::CustomCSV:
        return VUD::OutputFormat::CSV;
    case ConversionParams::Excel2007:
    case ConversionParams::CustomExcel2007:
        return VUD::OutputFormat::MSExcel2007;
    case ConversionParams::HTML:
        return VUD::OutputFormat::HTML;
    case ConversionParams::BMP:
        return VUD::OutputFormat::BMP;
    case ConversionParams::JPEG:
        return VUD::OutputFormat::JPEG;
    case ConversionParams::GIF:
        // The cast relies on targetFormat matching the real class of the job: a job marked GIF
        // must be a GIFConversionOptions. The TIFF case depends on the same rule.
        return static_cast<const GIFConversionOptions&>(job).multipage ? VUD::OutputFormat::MultiPageGIF
                                                                        : VUD::OutputFormat::GIF;
    case ConversionParams::TIFF:
        return static_cast<const TIFFConversionOptions&>(job).multipage ? VUD::OutputFormat::MultiPageTIFF
                                                                         : VUD::OutputFormat::TIFF;
    case ConversionParams::PNG:
        return VUD::OutputFormat::PNG;
    case ConversionParams::OOoImpress:
        return VUD::OutputFormat::OOoImpress;
    case ConversionParams::PowerPoint2007:
        return VUD::OutputFormat::MSPowerPoint2007;
    case ConversionParams::Word2007:
        return VUD::OutputFormat::MSWord2007;
    case ConversionParams::WordRTF:
        return VUD::OutputFormat::RTF;
    case ConversionParams::OOoWriter:
        return VUD::OutputFormat::OOoWriter;
    // Text arrives here, and so would the formats that write no file; GetConversionOutputs turns
    // those away through WritesFile before it calls this.
    default:
        return VUD::OutputFormat::Text;
    }
}

} // namespace

bool WritesFile(ConversionParams::TargetFormat format) {
    switch (format) {
    case ConversionParams::ExcelAuto:
    case ConversionParams::CustomExcelAuto:
    case ConversionParams::Publisher:
    case ConversionParams::TextToClipboard:
    case ConversionParams::WordAuto:
        return false;
    default:
        // The enumeration skips 16, between OOoImpress (15) and PowerPoint2007 (17), so the range
        // test alone would accept a number that is no format. Text (19) passes; 16 and 25 do not.
        return format >= ConversionParams::AutoCADDWG && format <= ConversionParams::OOoWriter &&
               static_cast<int>(format) != 16;
    }
}

QList<quint32> GetSelectedPages(const BasicConversionDocument& document) {
    QList<quint32> pages;
    const quint32 count = document.GetPageCount();
    for (quint32 page = 1; page <= count; ++page) {
        // One test joined by "or" adds a page once even when it is both selected whole and carries
        // an area.
        if (document.IsWholePageSelected(page) || !document.GetConversionSelectionFromPage(page).isEmpty())
            pages.append(page);
    }
    return pages;
}

QList<ConversionOutput> GetConversionOutputs(const ConversionParams& job, BasicConversionDocument& document,
                                             const QString& path) {
    QList<ConversionOutput> outputs;
    if (!WritesFile(job.targetFormat) || path.isEmpty())
        return outputs;
    // A relative path is resolved against the current directory here, once, so the engine's names
    // and the fallback below start from the same absolute path.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    std::vector<VUD::PageNumber> pages;
    for (quint32 page : GetSelectedPages(document))
        pages.push_back(page);
    // The range check must come first: BMP (10) to PNG (14) are the image formats, and only their
    // jobs have createHtmlGallery to read.
    const bool index = job.targetFormat >= ConversionParams::BMP && job.targetFormat <= ConversionParams::PNG &&
                       static_cast<const ImagesConversionOptions&>(job).createHtmlGallery;
    try {
        for (const VUD::OutputName& name :
             VUD::GetOutputNames(EngineFormat(job), document.GetPageCount(), pages, absolute.toStdWString(), index))
            outputs.append({QString::fromStdWString(name.path), name.folder});
    } catch (const VUD::Error& error) {
        // A path that names no file or a document without pages: the path
        // itself is all that can be written. Memory and the other machine
        // failures pass on (IsMachineFailure): a list of fewer outputs would
        // leave files of the conversion unprotected and unchecked.
        if (IsMachineFailure(Error(error)))
            throw;
        // Drops names appended before the failure, so the fallback list holds exactly one entry.
        outputs.clear();
        outputs.append({absolute, false});
    }
    return outputs;
}

QList<ConversionOutput> GetExistingOutputs(const QList<ConversionOutput>& outputs) {
    // A commit into these folders that a kill interrupted is taken back
    // first: what is asked about is the set that stood before it.
    QStringList folders;
    for (const ConversionOutput& output : outputs) {
        const QString folder = QFileInfo(output.path).absolutePath();
        // Page images usually share a folder, so ten outputs in one folder cause a single
        // RemoveStale call. This loop has to finish before the next one looks at the disk.
        if (!folders.contains(folder)) {
            folders.append(folder);
            StagedOutput::RemoveStale(folder);
        }
    }
    QList<ConversionOutput> existing;
    for (const ConversionOutput& output : outputs) {
        struct stat st;
        // lstat examines the link itself; stat would follow a dangling link and report nothing at
        // that name.
        if (lstat(QFile::encodeName(output.path).constData(), &st) == 0)
            existing.append(output);
    }
    return existing;
}

bool IsReplaceableCompanionFolder(const QString& path) {
    return VUD::IsReplaceableCompanionFolder(QFileInfo(path).absoluteFilePath().toStdWString());
}

bool IsSameFile(const QString& output, const QString& source) {
    if (output.isEmpty() || source.isEmpty())
        return false;
    struct stat a, b;
    const QByteArray out = QFile::encodeName(output);
    const QByteArray in = QFile::encodeName(source);
    // A source that cannot be examined matches nothing. Past this point it exists, so its
    // canonical path can be resolved below.
    if (stat(in.constData(), &b) != 0)
        return false;
    // Device and inode also match hard links, symbolic links and different spellings of one path.
    if (stat(out.constData(), &a) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // Not there (or a dangling link): the same name as the source's, once
    // both folders are resolved, is still the source.
    const QFileInfo outInfo(output);
    // The folder is resolved instead of the output, because canonicalFilePath is empty for a file
    // that does not exist. If /l links to /data, the output /l/a.pdf is compared as /data/a.pdf.
    const QString outDir = QFileInfo(outInfo.absolutePath()).canonicalFilePath();
    const QString inPath = QFileInfo(source).canonicalFilePath();
    // Without the empty check, an output a.pdf in a missing folder would become "/a.pdf" and could
    // match a source in the root directory.
    return !outDir.isEmpty() && outDir + QLatin1Char('/') + outInfo.fileName() == inPath;
}

QString FindSourceAmongOutputs(const QList<ConversionOutput>& outputs, const QStringList& sources) {
    for (const ConversionOutput& output : outputs) {
        for (const QString& source : sources) {
            // The output's spelling is returned, not the source's, and outputs are tried in list
            // order.
            if (IsSameFile(output.path, source))
                return output.path;
        }
    }
    return QString();
}

QStringList GetDocumentFiles(const BasicConversionDocument& document) {
    QStringList files;
    for (const QString& path : {document.GetFilePath(), document.GetSourceFilePath()}) {
        // The comparison is by text, so two spellings of one file both stay; IsSameFile settles
        // identity later.
        if (!path.isEmpty() && !files.contains(path))
            files.append(path);
    }
    return files;
}

bool IsFaithfulPath(const QByteArray& bytes) {
    // Where file names are UTF-8, a stray byte FF decodes to the replacement character, which
    // encodes back as three other bytes, so the comparison fails.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString ReplaceQuestion(const QList<ConversionOutput>& existing) {
    if (existing.size() == 1) {
        return QFileInfo(existing.first().path).fileName() + Translate(" already exists.") + QLatin1Char('\n') +
               Translate("Do you want to replace it?");
    }
    QString question = Translate("Folowing files already exists. Do you want to replace them?") + QLatin1Char('\n');
    for (int i = 0; i < existing.size() && i < 10; ++i)
        question += QFileInfo(existing.at(i).path).fileName() + QLatin1Char('\n');
    // With 10 files all names appear and no dots; with 11 the last is left out and the dots take
    // its line.
    if (existing.size() > 10)
        question += QStringLiteral("...");
    return question;
}

} // namespace KWB
} // namespace Corvanta
