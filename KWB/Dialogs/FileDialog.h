#pragma once
// The file and folder panels of the programs (Qt's own QFileDialog panels).
// Every pick goes through these four operations. With a null start folder a
// panel starts in the folder last opened from or saved to
// (GetLastOpenSaveDirPath); every successful pick moves that folder to
// where the user went (a file's folder, or a picked folder itself). Paths
// come back with native separators; a cancel gives a null string or an empty
// list and remembers nothing. The panels carry no title.
// User-interface thread only.

#include <QString>
#include <QStringList>

class QWidget;

namespace Corvanta {
namespace KWB {

class FileDialog {
public:
    FileDialog() = delete;

    // proposedName: a bare name (proposed inside the start folder) or an
    // absolute path (proposed where it is). With dontConfirmOverwrite the
    // panel asks nothing before an existing file is chosen; callers that
    // check their targets themselves set it.
    static QString GetSaveAsDialog(QWidget* parent, const QString& proposedName, const QString& filter,
                                   QString* selectedFilter = nullptr, const QString& startDir = QString(),
                                   bool dontConfirmOverwrite = false);
    static QString GetOpenFileDialog(QWidget* parent, const QString& filter, QString* selectedFilter = nullptr,
                                     const QString& startDir = QString());
    // The chosen files in the panel's order; the first one's folder is
    // remembered.
    static QStringList GetOpenFilesDialog(QWidget* parent, const QString& filter, QString* selectedFilter = nullptr,
                                          const QString& startDir = QString());
    static QString GetDirectoryDialog(QWidget* parent, const QString& startDir = QString());
};

} // namespace KWB
} // namespace Corvanta
