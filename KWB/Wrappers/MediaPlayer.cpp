#include "KWB/Wrappers/MediaPlayer.h"

#include "KWB/DebugLogger.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/Error.h"
#include "KWB/FileSystem.h"
#include "KWB/Util/MimeData.h"
#include "KWB/Util/PdfTargets.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace Corvanta {
namespace KWB {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("MediaPlayer", text);
}

// Whether `path` is a file directly inside the private temporary folder.
bool IsInTemporaryFolder(const QString& path)
{
    try {
        const QString folder = QDir(GetTempDirPath()).canonicalPath();
        const QFileInfo info(path);
        return info.isFile() && !folder.isEmpty() && QDir(info.absolutePath()).canonicalPath() == folder;
    } catch (...) {
        return false;
    }
}

} // namespace

QString MediaPlayer::MediaExtension(const QString& mimeType, const QString& extension)
{
    const QString table = MimeData::GetExtension(mimeType.trimmed());
    QString reduced;
    for (const QChar c : table.isEmpty() ? extension : table) {
        const ushort u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            reduced += c;
        if (reduced.size() == 8)
            break;
    }
    return reduced;
}

QString MediaPlayer::ExportToTemporaryFile(const Exporter& exporter, const QString& mimeType, const QString& extension)
{
    if (!exporter)
        return QString();
    QString path;
    try {
        path = GetTempFilePath(QStringLiteral("media"), MediaExtension(mimeType, extension));
    } catch (const Error& error) {
        KWB_LOG << Message("No temporary file for the media:") << Message(error);
        return QString();
    }
    // Reserve the name with an empty private file first, so that the export
    // (which writes beside it and renames) replaces a file of our own.
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            KWB_LOG << Message("The media file could not be created:") << Message(path);
            return QString();
        }
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    bool written = false;
    try {
        written = exporter(path);
    } catch (...) {
        written = false;
    }
    if (!written || !QFileInfo(path).isFile()) {
        QFile::remove(path);
        KWB_LOG << Message("The media could not be exported.");
        return QString();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

bool MediaPlayer::OpenTemporaryFile(const QString& path, QWidget* parent)
{
    if (!IsInTemporaryFolder(path))
        return false;
    if (!Util::IsPdfMediaFile(path)) {
        const QString type = QMimeDatabase().mimeTypeForFile(path).name();
        const QString question = Tr("The media of this document is of the type %1, which is no audio or video.\n"
                                    "Do you want to open it?")
                                     .arg(type);
        if (QuestionMessageDialog::ShowQuestion(question, KWBYes | KWBNo, QString(), parent) != KWBYes)
            return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool MediaPlayer::PlayMedia(const Exporter& exporter, const QString& mimeType, const QString& extension,
                            QWidget* parent, QString* exportedPath)
{
    QString path;
    if (exportedPath && IsInTemporaryFolder(*exportedPath))
        path = *exportedPath;
    else {
        path = ExportToTemporaryFile(exporter, mimeType, extension);
        if (exportedPath)
            *exportedPath = path;
    }
    if (path.isEmpty())
        return false;
    return OpenTemporaryFile(path, parent);
}

} // namespace KWB
} // namespace Corvanta
