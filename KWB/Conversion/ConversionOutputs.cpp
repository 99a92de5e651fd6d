/*
 * Predicts which files a conversion job would write and checks those paths against what is already
 * on disk. GetConversionOutputs builds the list from the job, the document's selected pages and
 * the target path; GetExistingOutputs narrows such a list to the names already taken, and
 * ReplaceQuestion words the prompt for them. FindSourceAmongOutputs compares the same kind of list
 * with source paths such as those from GetDocumentFiles. Nothing here changes the disk or keeps
 * state, so an answer holds only for the moment of the call.
 */
#include "KWB/Conversion/ConversionOutputs.h"

#include "KWB/Conversion/BasicConversionDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace Corvanta {
namespace KWB {

namespace {

// The source text is the lookup key within this fixed context, so an edited string no longer finds
// its existing translation.
QString Translate(const char* text) {
    return QCoreApplication::translate("Corvanta::KWB::ConversionController", text);
}

bool IsImage(ConversionParams::TargetFormat format) {
    // Relies on the image formats being numbered without a gap, from BMP = 10 to PNG = 14.
    return format >= ConversionParams::BMP && format <= ConversionParams::PNG;
}

// Whether a job of `format` over a document of `pageCount` pages writes one
// file per page.
bool WritesPageFiles(const ConversionParams& job, quint32 pageCount) {
    // A one-page document gives a single file under exactly the chosen path, whatever the format.
    if (pageCount < 2)
        return false;
    switch (job.targetFormat) {
    case ConversionParams::AutoCADDWG:
    case ConversionParams::AutoCADDXF:
    case ConversionParams::BMP:
    case ConversionParams::JPEG:
    case ConversionParams::PNG:
        return true;
    case ConversionParams::GIF:
        // The cast is unchecked: a job whose targetFormat is GIF must really be a
        // GIFConversionOptions. The same holds for TIFF below.
        return !static_cast<const GIFConversionOptions&>(job).multipage;
    case ConversionParams::TIFF:
        return !static_cast<const TIFFConversionOptions&>(job).multipage;
    default:
        return false;
    }
}

// The extension the writers give page files of `format`.
QString PageFileExtension(ConversionParams::TargetFormat format) {
    switch (format) {
    case ConversionParams::AutoCADDWG:
        return QStringLiteral("dwg");
    case ConversionParams::AutoCADDXF:
        return QStringLiteral("dxf");
    case ConversionParams::BMP:
        return QStringLiteral("bmp");
    case ConversionParams::JPEG:
        return QStringLiteral("jpg");
    case ConversionParams::GIF:
        return QStringLiteral("gif");
    case ConversionParams::TIFF:
        return QStringLiteral("tif");
    default:
        return QStringLiteral("png");
    }
}

bool WritesFile(ConversionParams::TargetFormat format) {
    switch (format) {
    case ConversionParams::ExcelAuto:
    case ConversionParams::CustomExcelAuto:
    case ConversionParams::Publisher:
    case ConversionParams::TextToClipboard:
    case ConversionParams::WordAuto:
        return false;
    default:
        // 16 lies inside the range but belongs to no enumerator, so it is excluded by hand. Values
        // outside 0 to 24 also count as writing no file.
        return format >= ConversionParams::AutoCADDWG && format <= ConversionParams::OOoWriter &&
               static_cast<int>(format) != 16;
    }
}

} // namespace

QList<quint32> GetSelectedPages(const BasicConversionDocument& document) {
    QList<quint32> pages;
    const quint32 count = document.GetPageCount();
    for (quint32 page = 1; page <= count; ++page) {
        // A page counts when it is selected whole or has at least one selected area. The result is
        // 1-based and ascending.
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
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    const QString base = info.completeBaseName();
    const quint32 pageCount = document.GetPageCount();
    if (WritesPageFiles(job, pageCount)) {
        // The padding width comes from the page count of the whole document, not from the number
        // of selected pages. With 120 pages, page 7 of plan.png becomes plan_007.png; DXF takes
        // the plain number, giving plan_7.dxf.
        const int digits = QString::number(pageCount).size();
        const QString extension = PageFileExtension(job.targetFormat);
        for (quint32 page : GetSelectedPages(document)) {
            const QString number = job.targetFormat == ConversionParams::AutoCADDXF
                                       ? QString::number(page)
                                       : QStringLiteral("%1").arg(page, digits, 10, QLatin1Char('0'));
            outputs.append({dir + QLatin1Char('/') + base + QLatin1Char('_') + number + QLatin1Char('.') + extension,
                            false});
        }
        // IsImage has to be tested first, because DWG and DXF jobs also reach this point and only
        // an image job may be cast.
        if (IsImage(job.targetFormat) && static_cast<const ImagesConversionOptions&>(job).createHtmlGallery)
            outputs.append({dir + QLatin1Char('/') + base + QStringLiteral(".htm"), false});
        return outputs;
    }
    outputs.append({info.absoluteFilePath(), false});
    if (job.targetFormat == ConversionParams::HTML)
        outputs.append({dir + QLatin1Char('/') + base + QStringLiteral("_files"), true});
    return outputs;
}

QList<ConversionOutput> GetExistingOutputs(const QList<ConversionOutput>& outputs) {
    QList<ConversionOutput> existing;
    for (const ConversionOutput& output : outputs) {
        struct stat st;
        // lstat does not follow links, so a dangling link counts as a taken name too.
        if (lstat(QFile::encodeName(output.path).constData(), &st) == 0)
            existing.append(output);
    }
    return existing;
}

bool IsReplaceableCompanionFolder(const QString& path) {
    // Only a folder with nothing in it is known to hold nothing of the
    // user's.
    struct stat st;
    // A symbolic link to a folder is refused as well, since lstat reports the link itself and not
    // its target.
    if (lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // Hidden and System make dot files and broken links count as content; without them such a
    // folder would look empty.
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

bool IsSameFile(const QString& output, const QString& source) {
    if (output.isEmpty() || source.isEmpty())
        return false;
    struct stat a, b;
    const QByteArray out = QFile::encodeName(output);
    const QByteArray in = QFile::encodeName(source);
    if (stat(in.constData(), &b) != 0)
        return false;
    // Device and inode identify the file itself, so a link to the source is recognised even under
    // another name.
    if (stat(out.constData(), &a) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // Not there (or a dangling link): the same name as the source's, once
    // both folders are resolved, is still the source.
    const QFileInfo outInfo(output);
    const QString outDir = QFileInfo(outInfo.absolutePath()).canonicalFilePath();
    const QString inPath = QFileInfo(source).canonicalFilePath();
    // canonicalFilePath is empty for a missing folder. Without the first test the joined text
    // would be "/name", which could match a source in the root folder.
    return !outDir.isEmpty() && outDir + QLatin1Char('/') + outInfo.fileName() == inPath;
}

QString FindSourceAmongOutputs(const QList<ConversionOutput>& outputs, const QStringList& sources) {
    for (const ConversionOutput& output : outputs) {
        for (const QString& source : sources) {
            if (IsSameFile(output.path, source))
                return output.path;
        }
    }
    return QString();
}

QStringList GetDocumentFiles(const BasicConversionDocument& document) {
    QStringList files;
    // Either path may be empty, and both may be the same text; each distinct path is listed once,
    // the file path first.
    for (const QString& path : {document.GetFilePath(), document.GetSourceFilePath()}) {
        if (!path.isEmpty() && !files.contains(path))
            files.append(path);
    }
    return files;
}

bool IsFaithfulPath(const QByteArray& bytes) {
    // Bytes that the file name encoding cannot represent do not survive the round trip, so a
    // QString made from them would name a different file.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QString ReplaceQuestion(const QList<ConversionOutput>& existing) {
    if (existing.size() == 1) {
        return QFileInfo(existing.first().path).fileName() + Translate(" already exists.") + QLatin1Char('\n') +
               Translate("Do you want to replace it?");
    }
    QString question = Translate("Folowing files already exists. Do you want to replace them?") + QLatin1Char('\n');
    // At most ten names are listed: 12 existing files show ten names followed by "...".
    for (int i = 0; i < existing.size() && i < 10; ++i)
        question += QFileInfo(existing.at(i).path).fileName() + QLatin1Char('\n');
    if (existing.size() > 10)
        question += QStringLiteral("...");
    return question;
}

} // namespace KWB
} // namespace Corvanta
