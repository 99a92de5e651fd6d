#pragma once
// Replacing a settings file whole or not at all: the new content goes to a
// new file in the target's folder, every write and the close are checked, and
// it is renamed over the target. On any failure the old file stays as it was
// and the new file is removed.

#include "KWB/Model/Error.h"

#include <QByteArray>
#include <QString>

namespace Corvanta {
namespace KWB {

enum class ReplaceFileResult {
    Ok,
    FolderRefused, // no new file could be made in the target's folder
    WriteFailed,   // writing, closing or the rename failed
};

// `systemError`, when given, receives the system's error number of a failure.
ReplaceFileResult ReplaceFileContent(const QString& path, const QByteArray& content, int* systemError = nullptr);

// Replaces the settings file `path` with `content`: the empty record on
// success, else ERR_FILE_ACCESS_DENIED (the folder takes no new file; the
// entry names the folder) or ERR_FILE_SAVE (the entry names the file), with
// the system's error number, raised as `function` at `line`.
KWB::Error SaveSettingsFile(const QString& path, const QByteArray& content, const char* function, unsigned int line);

} // namespace KWB
} // namespace Corvanta
