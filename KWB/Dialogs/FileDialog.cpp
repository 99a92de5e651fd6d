/*
 * Wraps the static QFileDialog panels so that each pick follows one path: StartFolder chooses
 * where the panel opens, the panel runs modally, and the result is turned into native form while
 * its folder is stored for the next panel. The shared state is that last folder, read by
 * StartFolder and written after a successful pick.
 */
#include "KWB/Dialogs/FileDialog.h"

#include "KWB/Model/FileSystem.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace Corvanta {
namespace KWB {
namespace {

QString StartFolder(const QString& startDir)
{
    // A folder the caller names that is gone starts where a panel without
    // one starts.
    return startDir.isNull() || !QFileInfo(startDir).isDir() ? GetLastOpenSaveDirPath() : startDir;
}

// The picked file in native form, its folder remembered.
QString TakeFile(const QString& path)
{
    const QString native = QDir::toNativeSeparators(path);
    // For C:/Data/a.vuzo the folder kept is C:\Data on Windows.
    SetLastOpenSaveDirPath(QDir::toNativeSeparators(QFileInfo(path).path()));
    return native;
}

} // namespace

QString FileDialog::GetSaveAsDialog(QWidget* parent, const QString& proposedName, const QString& filter,
                                    QString* selectedFilter, const QString& startDir, bool dontConfirmOverwrite)
{
    const QString folder = StartFolder(startDir);
    // QFileInfo ignores the folder when the name is an absolute path, so both kinds of proposal go
    // through one expression.
    const QString selection = QFileInfo(QDir(folder), proposedName).filePath();
    QFileDialog::Options options;
    if (dontConfirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    const QString path = QFileDialog::getSaveFileName(parent, QString(""), selection, filter, selectedFilter, options);
    // A cancelled panel returns here, before the remembered folder is touched.
    if (path.isNull())
        return path;
    return TakeFile(path);
}

QString FileDialog::GetOpenFileDialog(QWidget* parent, const QString& filter, QString* selectedFilter,
                                      const QString& startDir)
{
    const QString path =
        QFileDialog::getOpenFileName(parent, QString(""), StartFolder(startDir), filter, selectedFilter);
    if (path.isNull())
        return path;
    return TakeFile(path);
}

QStringList FileDialog::GetOpenFilesDialog(QWidget* parent, const QString& filter, QString* selectedFilter,
                                           const QString& startDir)
{
    QStringList paths =
        QFileDialog::getOpenFileNames(parent, QString(""), StartFolder(startDir), filter, selectedFilter);
    // The emptiness test has to come first, because first() needs a non-empty list.
    if (paths.isEmpty() || paths.first().isNull())
        return QStringList();
    SetLastOpenSaveDirPath(QDir::toNativeSeparators(QFileInfo(paths.first()).path()));
    for (QString& path : paths)
        path = QDir::toNativeSeparators(path);
    return paths;
}

QString FileDialog::GetDirectoryDialog(QWidget* parent, const QString& startDir)
{
    const QString folder =
        QFileDialog::getExistingDirectory(parent, QString(""), StartFolder(startDir), QFileDialog::ShowDirsOnly);
    if (folder.isNull())
        return folder;
    const QString native = QDir::toNativeSeparators(folder);
    // The picked folder itself is kept here, where TakeFile keeps the parent of a file.
    SetLastOpenSaveDirPath(native);
    return native;
}

} // namespace KWB
} // namespace Corvanta
