#pragma once
// Writing a new file whole or not at all.
//
// The content goes into a new private file (created exclusively, mode 0600)
// in the target's folder, every write and the close checked and the data
// synced, and is then linked into place under the target name without
// replacing anything: by a hard link, or, on file systems without hard links
// (FAT), by a rename that refuses an existing target. A reader therefore
// finds either no file or the complete one, never a partly written file, and
// an existing file at the target is never touched. Whatever fails, the
// private file is removed again.

#include <string>

namespace Corvanta {
namespace Platform {

// Which step failed.
enum class NewFileStep {
    None,   // success
    Create, // the private file could not be created in the folder
    Write,  // writing, syncing or closing failed
    Exists, // something exists at the target
    Link,   // the file could not be put in place
};

// Writes `content` as the new file `path`. Answers 0, or the operating
// system's error number with the failed step in `failed` (EEXIST for
// NewFileStep::Exists).
int WriteNewFile(const std::string& path, const std::string& content, NewFileStep& failed);

// As WriteNewFile, with the whole content of the open file `sourceFd`, read
// from its start.
int CopyNewFile(const std::string& path, int sourceFd, NewFileStep& failed);

} // namespace Platform
} // namespace Corvanta
