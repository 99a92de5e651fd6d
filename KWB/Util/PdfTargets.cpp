/*
 * Carries out what a PDF document asks to have opened: an exported file, another file on disk, a
 * web or mail address, or a program. Files are judged by their content, and the result decides
 * between a viewer tab, the desktop's handler and a question to the user first. An exported file
 * belongs to these functions, which may rename or remove it; a file of the user's is left as it is
 * and at most copied. Programs start only after the user has seen the command and agreed.
 */
#include "KWB/Util/PdfTargets.h"

#include "KWB/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Error.h"
#include "KWB/FilePathsAndSourceName.h"
#include "KWB/FileSystem.h"
#include "KWB/Util/MimeData.h"
#include "KWB/Views/BasicDocView.h"

#include "DOD/DAL/Document.h"
#include "DOD/IO/File.h"
#include "platform/UserFiles/NewFile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvanta {
namespace KWB {
namespace Util {

namespace {

// Free functions have no class to supply a translation context, so a fixed one is used.
QString Tr(const char* text)
{
    return QCoreApplication::translate("PdfTargets", text);
}

const QString kPdfType = QStringLiteral("application/pdf");

// The first 1024 bytes of a regular file; false when it cannot be read.
bool Head(const QString& path, QByteArray& head)
{
    // The test for a regular file comes before the open, because opening a named pipe could block.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // A shorter file gives fewer bytes, and an empty one still counts as read.
    head = file.read(1024);
    return true;
}

// The type QMimeDatabase gives a table row: the row's own type, or where the
// database does not know that name (audio/mpeg3), the type the row embeds
// files as ("audio#2fmpeg").
QMimeType RowType(const QMimeDatabase& db, const QString& type, const QString& embedded)
{
    const QMimeType own = db.mimeTypeForName(type);
    if (own.isValid())
        return own;
    // "#2f" is how a PDF name writes a slash. If this name is unknown as well, the type comes back
    // invalid and MediaTableExtension passes over the row.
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
    // The mode given here applies to the placeholder only; after the rename the file has the mode
    // it had at its old path, hence the chmod that follows.
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The chain stops at the first failure, so nothing is renamed unless the name was really
    // taken. A rename across file systems fails and ends in the cleanup too.
    if (fd < 0 || ::close(fd) != 0 || ::rename(QFile::encodeName(path).constData(), to.constData()) != 0) {
        KWB_LOG << Message("The exported file could not be renamed:") << Message(target);
        // A valid descriptor shows that this call created the target. If the open failed, a file
        // at that name belongs to someone else and must stay.
        if (fd >= 0)
            QFile::remove(target);
        QFile::remove(path);
        return QString();
    }
    ::chmod(to.constData(), 0600);
    return target;
}

bool Ask(const QString& question, QWidget* parent)
{
    // Only an explicit Yes counts as agreement; any other result is a refusal.
    return QuestionMessageDialog::ShowQuestion(question, KWBYes | KWBNo, QString(), parent) == KWBYes;
}

} // namespace

PdfTabOpener TabOpenerOf(BasicDocView* view)
{
    // The empty function tells the callers, which test it like a bool, that no tab can be opened.
    if (!view)
        return PdfTabOpener();
    // The opener may outlive the view; the guarded pointer turns null when the view is destroyed,
    // and the call then returns false.
    QPointer<BasicDocView> guard(view);
    return [guard](const QString& path, const QString& shownName) {
        if (!guard)
            return false;
        // The result says that the request was sent out, not that the document was opened.
        emit guard->OpenFilesRequest(FilePathsAndSourceNames{FilePathsAndSourceName{path, shownName, QString()}});
        return true;
    };
}

bool IsPdfDocumentFile(const QString& path)
{
    QByteArray head;
    if (!Head(path, head))
        return false;
    // A header at the very start is enough, so a damaged file that begins this way still counts as
    // a PDF.
    if (head.startsWith("%PDF-"))
        return true;
    // This cheap search spares the library an attempt at files without a header in their first
    // 1024 bytes.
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
        // Whatever else goes wrong while parsing means no PDF; nothing is thrown on to the caller.
        return false;
    }
}

QString MediaTableExtension(const QString& mimeType)
{
    const QString name = mimeType.trimmed();
    if (name.isEmpty())
        return QString();
    // The table's own spelling is tried first; the MIME database is consulted only for names the
    // table lacks.
    const QString exact = MimeData::GetExtension(name);
    if (!exact.isEmpty())
        return exact;
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForName(name);
    if (!type.isValid())
        return QString();
    // The table is walked twice, first for equal types and then for inherited ones. QMap iterates
    // in key order, so among several matching rows the one with the smallest key wins.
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
    // Tested before the database is asked, as that could take a PDF with bytes before its header
    // for another type.
    if (IsPdfDocumentFile(path)) {
        content.kind = PdfTargetContent::Pdf;
        content.type = kPdfType;
        content.extension = QStringLiteral("pdf");
        return content;
    }
    // Matching by content alone keeps a misleading file name from influencing the type.
    content.type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent).name();
    content.extension = MediaTableExtension(content.type);
    // A type counts as media exactly when the media table has an extension for it; otherwise kind
    // keeps its initial value and the file gets "bin".
    if (!content.extension.isEmpty())
        content.kind = PdfTargetContent::Media;
    else
        content.extension = QStringLiteral("bin");
    return content;
}

bool OpenPdfExportedFile(const QString& path, const QString& displayName, const QString& claimedType,
                         const PdfTabOpener& openInTab, QWidget* parent, QString* openedPath)
{
    // Cleared first, so that it stays empty after every early return and also when the file goes
    // to a tab.
    if (openedPath)
        openedPath->clear();
    if (!QFileInfo(path).isFile())
        return false;
    const PdfTargetContent content = SniffPdfTarget(path);
    // Claim and content are compared by extension, so different names for one type still agree. A
    // claim the table does not know gives an empty extension, which differs from the sniffed one,
    // as that is always filled.
    const bool claimMatches =
        claimedType.trimmed().isEmpty() || MediaTableExtension(claimedType) == content.extension;
    // No question is asked for a PDF that goes to a tab or for media that is what it claims to be.
    // A PDF without a tab opener, mismatched media and any other type need the user's consent.
    const bool quiet = (content.kind == PdfTargetContent::Pdf && openInTab) ||
                       (content.kind == PdfTargetContent::Media && claimMatches);
    if (!quiet) {
        const QString question =
            Tr("The file \"%1\" is of the type %2.\nDo you want to open it?").arg(displayName, content.type);
        // The exported file has no further use once the user declines, so it is removed.
        if (!Ask(question, parent)) {
            QFile::remove(path);
            return false;
        }
    }
    QString target = path;
    // The desktop may choose its handler by extension, so the name must agree with the content:
    // "clip.exe" found to be "mp4" moves to a fresh "media" name. The comparison is
    // case-sensitive, so "clip.MP4" is moved as well.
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
    // Set before the launch, so the caller learns the path even if the desktop reports failure.
    if (openedPath)
        *openedPath = target;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

bool IsSafePdfUri(const QString& uri)
{
    const QUrl url(uri.trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    // A relative address has an empty scheme and is refused along with every scheme not named
    // below.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("mailto"))
        return false;
    // Some mail programs attach a local file named by such a key, so a mail address carrying one
    // is refused whatever its letter case.
    const QUrlQuery query(url);
    for (const auto& item : query.queryItems()) {
        const QString key = item.first.toLower();
        if (key == QLatin1String("attach") || key == QLatin1String("attachment"))
            return false;
    }
    return true;
}

bool OpenPdfUri(const QString& uri, QWidget* parent)
{
    if (!IsSafePdfUri(uri)) {
        KWB_LOG << Message("An address the document names is not opened:") << Message(uri);
        InfoMessageDialog::ShowInfo(Tr("This address is not opened:\n%1").arg(uri), parent);
        return false;
    }
    // Trimmed and parsed just as in IsSafePdfUri, so the address opened is the one that was
    // checked.
    return QDesktopServices::openUrl(QUrl(uri.trimmed(), QUrl::TolerantMode));
}

QString ResolvePdfPath(const QString& path, const QString& documentPath)
{
    if (path.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    if (documentPath.isEmpty())
        return QString();
    // "../b.pdf" named by "/home/u/docs/a.pdf" becomes "/home/u/b.pdf". Without a document path
    // there is no folder to start from, which is why the result above is empty.
    return QDir::cleanPath(QFileInfo(documentPath).absoluteDir().absoluteFilePath(path));
}

bool OpenPdfRemoteFile(const QString& path, const QString& documentPath, const PdfTabOpener& openInTab,
                       QWidget* parent)
{
    const QString target = ResolvePdfPath(path, documentPath);
    const QFileInfo info(target);
    if (target.isEmpty() || !info.exists()) {
        KWB_LOG << Message("A file the document names does not exist:") << Message(path);
        InfoMessageDialog::ShowInfo(Tr("The file does not exist:\n%1").arg(target.isEmpty() ? path : target), parent);
        return false;
    }
    // The content test comes last because it has to read the file.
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
        // The source must be open before its handle is valid, hence the order; CopyNewFile returns
        // 0 on success.
        if (!source.open(QIODevice::ReadOnly) ||
            Platform::CopyNewFile(QFile::encodeName(copy).toStdString(), source.handle(), step) != 0) {
            KWB_LOG << Message("The document could not be copied:") << Message(target);
            ErrorMessageDialog::ShowError(Tr("The file could not be read:\n%1").arg(target), parent);
            return false;
        }
        return openInTab(copy, target);
    }
    // A folder has no type here and gets the shorter question.
    const QString type =
        info.isFile() ? QMimeDatabase().mimeTypeForFile(target, QMimeDatabase::MatchContent).name() : QString();
    // Passing both values to one arg call keeps a "%2" inside the path from being replaced by the
    // type.
    const QString question =
        (type.isEmpty()
             ? Tr("The document asks to open this file, which is no PDF document:\n%1\nDo you want to open it?")
                   .arg(target)
             : Tr("The document asks to open this file, which is no PDF document:\n%1\nIts type is %2.\n"
                  "Do you want to open it?")
                   .arg(target, type));
    if (!Ask(question, parent))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

bool StartPdfProgram(const QString& commandLine, const QString& documentPath, QWidget* parent)
{
    // Splits on spaces while honouring double quotes, with no shell involved: "my tool" -x gives
    // the program my tool and the argument -x.
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        InfoMessageDialog::ShowInfo(Tr("The document names no program to start."), parent);
        return false;
    }
    QString program = arguments.takeFirst();
    // A bare name is left for the system's search path. One with a slash is taken from the
    // document's folder: "tools/run" beside "/home/u/a.pdf" becomes "/home/u/tools/run".
    if (!QDir::isAbsolutePath(program) && program.contains(QLatin1Char('/'))) {
        const QString resolved = ResolvePdfPath(program, documentPath);
        if (!resolved.isEmpty())
            program = resolved;
    }
    // Built after the path is resolved and with each argument listed, so the user agrees to
    // exactly what is started.
    QString shown = Tr("The document asks to start this program:\n%1").arg(program);
    if (arguments.isEmpty())
        shown += Tr("\nwithout arguments.");
    for (int i = 0; i < arguments.size(); ++i)
        shown += Tr("\nArgument %1: %2").arg(i + 1).arg(arguments.at(i));
    shown += Tr("\nDo you want to start it?");
    if (!Ask(shown, parent))
        return false;
    // An empty folder makes the program start in the application's own working directory.
    const QString folder = documentPath.isEmpty() ? QString() : QFileInfo(documentPath).absolutePath();
    // The program runs detached and outlives the application; success means only that it was
    // started.
    if (!QProcess::startDetached(program, arguments, folder)) {
        KWB_LOG << Message("A program the document names could not be started:") << Message(program);
        ErrorMessageDialog::ShowError(Tr("The program could not be started:\n%1").arg(program), parent);
        return false;
    }
    return true;
}

} // namespace Util
} // namespace KWB
} // namespace Corvanta
