#pragma once
// Keeping a damaged file of the user's.

#include <QString>

namespace Corvanta {
namespace KWB {

// Renames the file at `path` aside within its folder, to its name followed
// by ".damaged-" and the local date and time (yyyyMMdd-HHmmss; "-2", "-3",
// ... added when that name is taken). The new path, or empty when the file
// could not be renamed. Any thread.
QString MoveFileAside(const QString& path);

} // namespace KWB
} // namespace Corvanta
