/*
 * Decides from a file's bytes, an address's form or the user's answer whether something a PDF
 * names or embeds is opened. Files pass through IsPdfDocumentFile first; what fails it is sniffed
 * without its PDF signature and looked up in the media table, and that result picks the question,
 * the file extension and the receiver. Exported files may be renamed or removed on the way, while
 * a user's own file is at most copied. Questions and messages go through UserReplies, and a
 * refusal or failure is answered with false.
 */
#include "KWB/Util/Model/PdfTargets.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Util/Model/MimeData.h"
#include "KWB/Util/Model/UserReplies.h"

#include "DOD/DAL/Document.h"
#include "DOD/IO/File.h"
#include "DOD/Util/SafeUri.h"
#include "platform/UserFiles/NewFile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace KWB {
namespace Util {

namespace {

// Free functions have no tr() of their own, so the translation context is fixed here.
QString Tr(const char* text)
{
    return QCoreApplication::translate("PdfTargets", text);
}

const QString kPdfType = QStringLiteral("application/pdf");

// The first 1024 bytes of a regular file; false when it cannot be read.
bool Head(const QString& path, QByteArray& head)
{
    // The test for a regular file comes before the open, because opening a named pipe for reading
    // can block until a writer appears. An empty file gives true with an empty head.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    head = file.read(1024);
    return true;
}

// The type QMimeDatabase gives a table row: the row's own type, or where the
// database does not know that name (audio/mpeg3), the type the row embeds
// files as ("audio#2fmpeg").
QMimeType RowType(const QMimeDatabase& db, const QString& type, const QString& embedded)
{
    // When neither name is known the result is an invalid type, and MediaTableExtension skips that
    // row.
    const QMimeType own = db.mimeTypeForName(type);
    if (own.isValid())
        return own;
    QString name = embedded;
    name.replace(QLatin1String("#2f"), QLatin1String("/"), Qt::CaseInsensitive);
    return db.mimeTypeForName(name);
}

// A private file at a fresh name with `extension` holding what `path` held;
// `path` is gone afterwards. Empty on failure (logged, `path` removed).
QString MoveToFreshName(const QString& path, const QString& prefix, const QString& extension)
{
    QString target;
    try {
        target = GetTempFilePath(prefix, extension);
    } catch (const Error& error) {
        KWB_LOG << Message("No temporary file name:") << Message(error);
        QFile::remove(path);
        return QString();
    }
    // The name is taken exclusively first, so the rename replaces a file of
    // our own and never one that appeared meanwhile.
    const QByteArray to = QFile::encodeName(target);
    // O_EXCL makes the open fail when the name exists, even as a symbolic link. The 0600 given
    // here belongs to the placeholder only: the rename brings the moved file's own mode along, so
    // chmod sets it again afterwards, which also drops any execute bit.
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The order matters: a failed open stops the chain before the rename, and the target, not
    // being ours then, is left alone. The rename works only within one file system; otherwise it
    // fails and the source is removed as on other failures.
    if (fd < 0 || ::close(fd) != 0 || ::rename(QFile::encodeName(path).constData(), to.constData()) != 0) {
        KWB_LOG << Message("The exported file could not be renamed:") << Message(target);
        if (fd >= 0)
            QFile::remove(target);
        QFile::remove(path);
        return QString();
    }
    ::chmod(to.constData(), 0600);
    return target;
}

// The longest address handed to the desktop: the opener gets it as one
// argument, and the kernel takes no argument of 128 KiB or more.
constexpr int kLongestUri = 32768;

// The text of a file's head with every PDF signature blanked, so that what
// the rest of it is decides its type.
QByteArray WithoutPdfSignature(QByteArray head)
{
    // The replacement has the same length, so the other bytes keep their offsets, which content
    // matching depends on. It no longer matches the search, so resuming at the same position still
    // moves forward and the loop ends.
    for (int at = head.indexOf("%PDF-"); at >= 0; at = head.indexOf("%PDF-", at))
        head.replace(at, 5, "%xxx-");
    return head;
}

bool IsPdfType(const QMimeType& type)
{
    // Types derived from PDF count too, so SniffPdfTarget does not report one for a file that
    // failed the PDF test.
    return type.name() == kPdfType || type.inherits(kPdfType);
}

// Whether a file would run as a program when handed to the desktop: any
// execute bit, a script ("#!"), a desktop entry.
bool IsProgramFile(const QString& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link is judged by the file it leads to. Folders must drop
    // out here, before the bit test, since their execute bits only mean that they may be entered.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
        return true;
    QByteArray head;
    if (!Head(path, head))
        return false;
    if (head.startsWith("#!"))
        return true;
    if (QFileInfo(path).suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return true;
    const QMimeType type = QMimeDatabase().mimeTypeForData(WithoutPdfSignature(head));
    // This catches programs without an execute bit, such as an ELF binary copied with mode 0644,
    // and desktop entries under another suffix. Subtypes count through inherits().
    for (const char* program :
         {"application/x-desktop", "application/x-executable", "application/x-sharedlib",
          "application/x-pie-executable", "application/x-ms-dos-executable", "application/x-shellscript"})
        if (type.name() == QLatin1String(program) || type.inherits(QLatin1String(program)))
            return true;
    return false;
}

bool Ask(const QString& question, QWidget* parent)
{
    return UserReplies::Get().AskYesNo(question, parent);
}

} // namespace

QString OneLine(const QString& text)
{
    // Each replaced character becomes exactly one space, so the length stays the same and a CR LF
    // pair shows as two spaces.
    QString line;
    line.reserve(std::min(text.size(), kLongestShownText));
    for (const QChar c : text)
        line += (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                    ? QLatin1Char(' ')
                    : c;
    if (line.size() <= kLongestShownText)
        return line;
    // A text of 301 characters keeps 299 and gains the ellipsis, 300 in all. If the last kept
    // character is the first half of a surrogate pair it is dropped as well, leaving 299, because
    // half a pair is not valid text.
    int keep = kLongestShownText - 1;
    if (line.at(keep - 1).isHighSurrogate())
        --keep;
    return line.left(keep) + QChar(0x2026);
}

QString PlainFileName(const QString& name)
{
    // "C:\\docs\\a.txt" becomes "a.txt"; "docs/.." leaves "..", which loses its dots below and
    // ends as "attachment", as does "docs/" with its empty last component.
    QString last = name;
    const int slash = std::max(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        last = last.mid(slash + 1);
    // Control characters go before the leading dots are counted; otherwise a dot behind one would
    // become the first character after all.
    QString plain;
    for (const QChar c : last)
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            plain += c;
    // No hidden file, and no name that is all dots or blanks.
    int lead = 0;
    while (lead < plain.size() && (plain.at(lead) == QLatin1Char('.') || plain.at(lead).isSpace()))
        ++lead;
    plain = plain.mid(lead).trimmed();
    // Linux file systems commonly limit a name to 255 bytes, not characters, so the UTF-8 form is
    // measured.
    if (plain.toUtf8().size() > 255) {
        // Shortened before its extension, when it has a short one.
        const int dot = plain.lastIndexOf(QLatin1Char('.'));
        // The extension counts as short up to 16 characters including its dot, at most 48 bytes in
        // UTF-8, so it fits the limit with room for a stem.
        const QString extension = dot > 0 && plain.size() - dot <= 16 ? plain.mid(dot) : QString();
        QString stem = plain.left(plain.size() - extension.size());
        // 300 letters "a" and ".pdf" make 304 bytes; the stem loses 49 letters and 251 + 4 = 255
        // remain. Chopping goes by UTF-16 units, so a first surrogate half left at the end goes
        // too.
        while (!stem.isEmpty() && (stem + extension).toUtf8().size() > 255) {
            stem.chop(1);
            if (!stem.isEmpty() && stem.at(stem.size() - 1).isHighSurrogate())
                stem.chop(1);
        }
        plain = stem.trimmed() + extension;
    }
    return plain.isEmpty() ? QStringLiteral("attachment") : plain;
}

QString KindText(const PdfTargetContent& content)
{
    return content.type.isEmpty() ? Tr("unknown data") : content.type;
}

bool IsPdfDocumentFile(const QString& path)
{
    QByteArray head;
    if (!Head(path, head))
        return false;
    // A signature at the very start is enough, without opening the document, so a damaged PDF
    // still counts as one and goes to the tab.
    if (head.startsWith("%PDF-"))
        return true;
    if (!head.contains("%PDF-"))
        return false;
    // Bytes before the header: a PDF only when the library reads one.
    try {
        DOD::DAL::DocumentOptions options;
        DOD::DAL::Document document(std::make_shared<DOD::IO::File>(path.toUtf8().toStdString(), false, true), nullptr,
                                    options);
        return document.GetPageCount() > 0;
    } catch (const DOD::Error& error) {
        // An encrypted PDF is one; the tab asks for its password.
        return error.Code() == DOD::ERR_PDF_NO_SEC_HANDLER || error.Code() == DOD::ERR_PDF_WRONG_PASSWORD;
    } catch (...) {
        // Any other failure, memory and input/output among them: not known
        // as a PDF here; the bytes are offered as the data they are, and
        // nothing of them is changed.
        return false;
    }
}

QString MediaTableExtension(const QString& mimeType)
{
    const QString name = mimeType.trimmed();
    if (name.isEmpty())
        return QString();
    // The exact lookup comes first, so a type written as in the table needs no help from the MIME
    // database and works even if the database does not know it.
    const QString exact = MimeData::GetExtension(name);
    if (!exact.isEmpty())
        return exact;
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(name);
    if (!type.isValid())
        return QString();
    // QMap is walked in key order, so when several rows fit in the same pass, the one with the
    // smallest key gives the extension.
    const QMap<QString, QString> extensions = MimeData::InitializeMimeExtension();
    const QMap<QString, QString> embedded = MimeData::InitializeEmbedFileMimeType();
    // The same type (aliases resolve to it) wins over one it inherits from.
    for (const bool inherited : {false, true})
        for (auto it = extensions.cbegin(); it != extensions.cend(); ++it) {
            const QMimeType row = RowType(db, it.key(), embedded.value(it.key()));
            if (!row.isValid())
                continue;
            if (inherited ? type.inherits(row.name()) : row == type)
                return it.value();
        }
    return QString();
}

PdfTargetContent SniffPdfTarget(const QString& path)
{
    PdfTargetContent content;
    if (IsPdfDocumentFile(path)) {
        content.kind = PdfTargetContent::Pdf;
        content.type = kPdfType;
        content.extension = QStringLiteral("pdf");
        return content;
    }
    // Not a PDF, whatever signature it holds: the type is what the rest of
    // its bytes say, and none when they say nothing.
    QByteArray head;
    // This takes a longer head than the 1024 bytes of the PDF test, giving the database more
    // content to match.
    QFile file(path);
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly))
        head = file.read(16384);
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForData(WithoutPdfSignature(head));
    if (type.isValid() && !type.isDefault() && !IsPdfType(type))
        content.type = type.name();
    // An empty type yields an empty extension, so content without a known type ends as Other with
    // "bin", like a known type the table lacks. The extension is therefore never empty on return.
    content.extension = MediaTableExtension(content.type);
    if (!content.extension.isEmpty())
        content.kind = PdfTargetContent::Media;
    else
        content.extension = QStringLiteral("bin");
    return content;
}

bool OpenPdfExportedFile(const QString& path, const QString& displayName, const QString& claimedType,
                         const PdfTabOpener& openInTab, QWidget* parent, QString* openedPath)
{
    // Cleared before anything else, so every early exit reports an empty path.
    if (openedPath)
        openedPath->clear();
    if (!QFileInfo(path).isFile())
        return false;
    const PdfTargetContent content = SniffPdfTarget(path);
    // Extensions are compared, not type names, so two names for one format agree. A claim the
    // table lacks gives an empty extension, which never equals the content's, and leads to the
    // question.
    const bool claimMatches =
        claimedType.trimmed().isEmpty() || MediaTableExtension(claimedType) == content.extension;
    // Without a tab opener a PDF is asked about as well.
    const bool quiet = (content.kind == PdfTargetContent::Pdf && openInTab) ||
                       (content.kind == PdfTargetContent::Media && claimMatches);
    if (!quiet) {
        // The two-argument form of arg() fills both places in one pass, so a "%2" inside the
        // file's name stays as it is; chained calls would replace it with the type.
        const QString question = Tr("The file \"%1\" is of the type %2.\nDo you want to open it?")
                                     .arg(OneLine(displayName), KindText(content));
        if (!Ask(question, parent)) {
            QFile::remove(path);
            return false;
        }
    }
    QString target = path;
    // The comparison minds case, so "clip.PDF" holding a PDF is renamed to end in "pdf". A file
    // that already has the right extension keeps its name.
    if (QFileInfo(path).suffix() != content.extension) {
        const QString prefix = content.kind == PdfTargetContent::Pdf     ? QStringLiteral("document")
                               : content.kind == PdfTargetContent::Media ? QStringLiteral("media")
                                                                         : QStringLiteral("file");
        target = MoveToFreshName(path, prefix, content.extension);
        if (target.isEmpty())
            return false;
    }
    if (content.kind == PdfTargetContent::Pdf && openInTab)
        return openInTab(target, displayName);
    // Set before the hand-over, so the caller learns where the file lies even when the desktop
    // refuses it.
    if (openedPath)
        *openedPath = target;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

bool IsSafePdfUri(const QString& uri)
{
    // The conversions' rule (DOD/Util/SafeUri.h), for an address the
    // desktop's URL parser also takes.
    const QString text = uri.trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    return url.isValid() && DOD::Util::IsSafeExternalUri(text.toUtf8().toStdString());
}

bool OpenPdfUri(const QString& uri, QWidget* parent)
{
    if (!IsSafePdfUri(uri)) {
        KWB_LOG << Message("An address the document names is not opened:") << Message(uri.left(kLongestUri));
        UserReplies::Get().ShowInformation(Tr("This address is not opened:\n%1").arg(OneLine(uri)), parent);
        return false;
    }
    // Trimmed and parsed exactly as in IsSafePdfUri, so the address opened is the one that was
    // tested.
    const QUrl url(uri.trimmed(), QUrl::TolerantMode);
    // The encoded form is measured because encoding lengthens an address: "é" becomes "%C3%A9", so
    // 10,000 of them take 60,000 characters and exceed the limit of 32,768.
    if (url.toEncoded().size() > kLongestUri) {
        KWB_LOG << Message("An address the document names is too long to be opened:")
                << Message(QString::number(url.toEncoded().size()));
        // The number is filled in first; a "%2" or the like inside the address would otherwise be
        // taken for a place to fill.
        UserReplies::Get().ShowInformation(Tr("This address is too long to be opened (%1 characters):\n%2")
                                               .arg(url.toEncoded().size())
                                               .arg(OneLine(uri)),
                                           parent);
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        KWB_LOG << Message("The desktop did not open an address:") << Message(uri);
        UserReplies::Get().ShowInformation(Tr("The address could not be opened:\n%1").arg(OneLine(uri)), parent);
        return false;
    }
    return true;
}

QString ResolvePdfPath(const QString& path, const QString& documentPath)
{
    if (path.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    if (documentPath.isEmpty())
        return QString();
    // "../b/x.pdf" named by "/docs/a/main.pdf" becomes "/docs/a/../b/x.pdf" and, cleaned,
    // "/docs/b/x.pdf".
    return QDir::cleanPath(QFileInfo(documentPath).absoluteDir().absoluteFilePath(path));
}

bool OpenPdfRemoteFile(const QString& path, const QString& documentPath, const PdfTabOpener& openInTab,
                       QWidget* parent)
{
    const QString target = ResolvePdfPath(path, documentPath);
    const QFileInfo info(target);
    if (target.isEmpty() || !info.exists()) {
        KWB_LOG << Message("A file the document names does not exist:") << Message(path);
        UserReplies::Get().ShowInformation(
            Tr("The file does not exist:\n%1").arg(OneLine(target.isEmpty() ? path : target)), parent);
        return false;
    }
    // The PDF test stands before the program test, so a PDF with an execute bit, as files on FAT
    // volumes often show, still opens in a tab.
    if (openInTab && info.isFile() && IsPdfDocumentFile(target)) {
        if (info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
            return openInTab(target, QString());
        // The application opens documents by their extension: a private
        // copy named ".pdf", titled after the user's file.
        QFile source(target);
        QString copy;
        try {
            copy = GetTempFilePath(QStringLiteral("document"), QStringLiteral("pdf"));
        } catch (const Error& error) {
            KWB_LOG << Message("No temporary file name:") << Message(error);
            return false;
        }
        Platform::NewFileStep step = Platform::NewFileStep::None;
        // The source is opened first, so no copy is begun for a file that cannot be read. The copy
        // takes the open handle, not the path.
        if (!source.open(QIODevice::ReadOnly) ||
            Platform::CopyNewFile(QFile::encodeName(copy).toStdString(), source.handle(), step) != 0) {
            KWB_LOG << Message("The document could not be copied:") << Message(target);
            UserReplies::Get().ShowError(Tr("The file could not be read:\n%1").arg(OneLine(target)), parent);
            return false;
        }
        // Passing the original path as the shown name marks this as a copy, unlike the empty name
        // above.
        return openInTab(copy, target);
    }
    // Programs are refused before the question, so a yes cannot start one.
    if (IsProgramFile(target)) {
        KWB_LOG << Message("A program the document names is not opened:") << Message(target);
        UserReplies::Get().ShowInformation(
            Tr("The document asks to open this file, which is a program or a script:\n%1\n"
               "Programs are not started from a document's links; it is not opened.")
                .arg(OneLine(target)),
            parent);
        return false;
    }
    // A folder also gets here; it has no bytes to sniff, so its question names no type.
    const QString question =
        info.isFile()
            ? Tr("The document asks to open this file, which is no PDF document:\n%1\nIts type is %2.\n"
                 "Do you want to open it?")
                  .arg(OneLine(target), KindText(SniffPdfTarget(target)))
            : Tr("The document asks to open this file, which is no PDF document:\n%1\nDo you want to open it?")
                  .arg(OneLine(target));
    if (!Ask(question, parent))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

bool StartPdfProgram(const QString& commandLine, const QString& documentPath, QWidget* parent)
{
    // "\"my tool\" -x" gives the program "my tool" and the argument "-x". As no shell reads the
    // line, a ";" or "|" stays plain text within an argument.
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        UserReplies::Get().ShowInformation(Tr("The document names no program to start."), parent);
        return false;
    }
    QString program = arguments.takeFirst();
    // A bare name such as "viewer" is left for the search through PATH. A relative path without a
    // document folder cannot be resolved and stays as written.
    if (!QDir::isAbsolutePath(program) && program.contains(QLatin1Char('/'))) {
        const QString resolved = ResolvePdfPath(program, documentPath);
        if (!resolved.isEmpty())
            program = resolved;
    }
    QString shown = Tr("The document asks to start this program:\n%1").arg(OneLine(program));
    if (arguments.isEmpty())
        shown += Tr("\nwithout arguments.");
    // Each argument gets its own numbered line, starting at 1, and OneLine keeps a newline inside
    // an argument from starting a line that looks like part of the question.
    for (int i = 0; i < arguments.size(); ++i)
        shown += Tr("\nArgument %1: %2").arg(i + 1).arg(OneLine(arguments.at(i)));
    shown += Tr("\nDo you want to start it?");
    if (!Ask(shown, parent))
        return false;
    // An empty folder makes the program inherit the application's working folder.
    const QString folder = documentPath.isEmpty() ? QString() : QFileInfo(documentPath).absolutePath();
    if (!QProcess::startDetached(program, arguments, folder)) {
        KWB_LOG << Message("A program the document names could not be started:") << Message(program);
        UserReplies::Get().ShowError(Tr("The program could not be started:\n%1").arg(OneLine(program)), parent);
        return false;
    }
    return true;
}

} // namespace Util
} // namespace KWB
} // namespace Corvanta
