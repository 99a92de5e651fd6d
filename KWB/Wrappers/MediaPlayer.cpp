/*
 * Turns embedded media into a file on disk and passes it on to be opened. PlayMedia either reuses
 * the file recorded by an earlier call or has ExportToTemporaryFile make one, and an empty path
 * between the two steps means failure. Type checks and the opening itself are left to
 * Util::OpenPdfExportedFile.
 */
#include "KWB/Wrappers/MediaPlayer.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        // canonicalPath() is empty for a folder that does not exist, so without the isEmpty() test
        // two missing folders would compare equal.
        return info.isFile() && !folder.isEmpty() && QDir(info.absolutePath()).canonicalPath() == folder;
    } catch (...) {
        return false;
    }
}

} // namespace

QString MediaPlayer::ExportToTemporaryFile(const Exporter& exporter)
{
    if (!exporter)
        return QString();
    QString path;
    try {
        path = GetTempFilePath(QStringLiteral("export"), QString());
    } catch (const Error& error) {
        KWB_LOG << Message("No temporary file for the media:") << Message(error);
        return QString();
    }
    // Reserve the name with an empty private file first, so that the export
    // (which writes beside it and renames) replaces a file of our own.
    {
        QFile file(path);
        // NewOnly makes the open fail if the name is already taken, so an existing file is never
        // truncated.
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
        // An exception counts as a failed export, so the reserved file is still removed below.
        written = false;
    }
    if (!written || !QFileInfo(path).isFile()) {
        QFile::remove(path);
        KWB_LOG << Message("The media could not be exported.");
        return QString();
    }
    // Set again because a rename over the reserved file brings the new file's own mode.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

bool MediaPlayer::PlayMedia(const Exporter& exporter, const QString& mimeType, const QString& displayName,
                            QWidget* parent, QString* exportedPath, const Util::PdfTabOpener& openInTab)
{
    QString path;
    if (exportedPath && IsInTemporaryFolder(*exportedPath))
        path = *exportedPath;
    else
        path = ExportToTemporaryFile(exporter);
    // Cleared only after the path was copied, so a failed export leaves no stale record.
    if (exportedPath)
        exportedPath->clear();
    if (path.isEmpty())
        return false;
    const QString name = displayName.isEmpty() ? Tr("media") : displayName;
    return Util::OpenPdfExportedFile(path, name, mimeType, openInTab, parent, exportedPath);
}

} // namespace KWB
} // namespace Corvanta
