#pragma once
// Keeping a damaged file of the user's.

#include <QString>

namespace Corvanta {
namespace KWB {

// Renames the file at `path` aside within its folder, to its name followed
// by ".damaged" (".damaged.2", ".damaged.3", ... when that name is taken; a
// file already there is never replaced). The new path, or empty when the
// file could not be renamed. Any thread.
QString MoveFileAside(const QString& path);

} // namespace KWB
} // namespace Corvanta
