#include "KWB/Util/PdfTargets.h"

#include "KWB/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Util/MimeData.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QMimeDatabase>
#include <QUrl>
#include <QUrlQuery>

namespace Corvanta {
namespace KWB {
namespace Util {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("PdfTargets", text);
}

bool IsPdfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(1024).contains("%PDF-");
}

} // namespace

bool IsPdfMediaFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!suffix.isEmpty()) {
        const QMap<QString, QString> table = MimeData::InitializeMimeExtension();
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            if (it.value().toLower() == suffix)
                return true;
    }
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent).name();
    return type.startsWith(QLatin1String("audio/")) || type.startsWith(QLatin1String("video/"));
}

bool IsSafePdfUri(const QString& uri)
{
    const QUrl url(uri.trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("mailto"))
        return false;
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
    return QDesktopServices::openUrl(QUrl(uri.trimmed(), QUrl::TolerantMode));
}

bool OpenPdfTemporaryFile(const QString& path, const QString& displayName, QWidget* parent)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (!IsPdfFile(path) && !IsPdfMediaFile(path)) {
        const QString type = QMimeDatabase().mimeTypeForFile(path).name();
        const QString question =
            Tr("The attachment \"%1\" is of the type %2.\nDo you want to open it?").arg(displayName, type);
        if (QuestionMessageDialog::ShowQuestion(question, KWBYes | KWBNo, QString(), parent) != 1)
            return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString ResolvePdfPath(const QString& path, const QString& documentPath)
{
    if (path.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    if (documentPath.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(documentPath).absoluteDir().absoluteFilePath(path));
}

bool OpenPdfRemoteFile(const QString& path, const QString& documentPath, QWidget* parent)
{
    const QString target = ResolvePdfPath(path, documentPath);
    const QFileInfo info(target);
    if (target.isEmpty() || !info.exists()) {
        KWB_LOG << Message("A file the document names does not exist:") << Message(path);
        InfoMessageDialog::ShowInfo(Tr("The file does not exist:\n%1").arg(target.isEmpty() ? path : target), parent);
        return false;
    }
    if (!(info.isFile() && IsPdfFile(target))) {
        const QString question =
            Tr("The document asks to open this file, which is no PDF document:\n%1\nDo you want to open it?")
                .arg(target);
        if (QuestionMessageDialog::ShowQuestion(question, KWBYes | KWBNo, QString(), parent) != KWBYes)
            return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

bool StartPdfProgram(const QString& commandLine, const QString& documentPath, QWidget* parent)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        InfoMessageDialog::ShowInfo(Tr("The document names no program to start."), parent);
        return false;
    }
    QString program = arguments.takeFirst();
    if (!QDir::isAbsolutePath(program) && program.contains(QLatin1Char('/'))) {
        const QString resolved = ResolvePdfPath(program, documentPath);
        if (!resolved.isEmpty())
            program = resolved;
    }
    QString shown = Tr("The document asks to start this program:\n%1").arg(program);
    if (arguments.isEmpty())
        shown += Tr("\nwithout arguments.");
    for (int i = 0; i < arguments.size(); ++i)
        shown += Tr("\nArgument %1: %2").arg(i + 1).arg(arguments.at(i));
    shown += Tr("\nDo you want to start it?");
    if (QuestionMessageDialog::ShowQuestion(shown, KWBYes | KWBNo, QString(), parent) != KWBYes)
        return false;
    const QString folder = documentPath.isEmpty() ? QString() : QFileInfo(documentPath).absolutePath();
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
