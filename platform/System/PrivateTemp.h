#pragma once
// Private temporary folders and files.
//
// Temporary folders of a user live below the shared system temporary
// directory, where anybody may create names. A folder is therefore only used
// when it is a real directory (never a symbolic link) owned by the effective
// user, with no access for group or others; files in it are created
// exclusively, so that an existing file or link is never opened instead.
//
// Every function answers with 0 on success or an errno value on failure; the
// outputs are only written on success.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Corvanta {
namespace Platform {

// The system's temporary directory, ending with "/": the first of TMPDIR,
// TMP, TEMP, TEMPDIR that is set, else /tmp. ENOTDIR when that is not a
// directory.
int GetSystemTempDirPath(std::string& dir);

// Walks from the existing folder `base` down through `parts`, one folder
// level each, creating missing levels with mode 0700. Each level must be a
// directory that is not a symbolic link (ELOOP, ENOTDIR) and is owned by the
// effective user (EPERM); group and other access is removed from a level that
// has it. A part that is empty, ".", ".." or holds "/" or a NUL byte is
// refused (EINVAL). `dir` receives `base` (with "/" appended when missing)
// followed by the parts, each followed by "/".
// Levels are shared by every run of the user: one that another run makes at
// the same moment counts as found, and one removed while the walk passes it
// (ENOENT) starts the walk again, a few times.
int MakePrivateDirs(const std::string& base, const std::vector<std::string>& parts, std::string& dir);
// The same, calling `afterMake` with the level's index after each level is
// made or found and before it is opened (tests step in there).
int MakePrivateDirs(const std::string& base, const std::vector<std::string>& parts, std::string& dir,
                    const std::function<void(std::size_t)>& afterMake);

// Creates a new file at `path` for reading and writing, mode 0600, failing
// with EEXIST when anything (also a dangling link) exists there. `fd`
// receives the open descriptor (close-on-exec), which the caller closes.
int CreatePrivateFile(const std::string& path, int& fd);

} // namespace Platform
} // namespace Corvanta
