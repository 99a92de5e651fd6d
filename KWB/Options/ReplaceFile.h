#pragma once
// Replacing a settings file whole or not at all: the new content goes to a
// new file in the target's folder, every write and the close are checked, and
// it is renamed over the target. On any failure the old file stays as it was
// and the new file is removed.

#include <QByteArray>
#include <QString>

namespace Corvanta {
namespace KWB {

enum class ReplaceFileResult {
    Ok,
    FolderRefused, // no new file could be made in the target's folder
    WriteFailed,   // writing, closing or the rename failed
};

ReplaceFileResult ReplaceFileContent(const QString& path, const QByteArray& content);

} // namespace KWB
} // namespace Corvanta
