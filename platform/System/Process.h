#pragma once
// Where the running program lives and who runs it.
//
// Every function answers with 0 on success or the operating system's error
// number (errno value) on failure; the output is only written on success.

#include <string>

namespace Corvanta {
namespace Platform {

// Name of the environment variable that, when set to a non-empty path, stands
// in for the running program's directory (lets tests point the program at a
// folder of their own).
extern const char* const kProgramDirEnv;

// Absolute path of the running executable, symbolic links resolved. When
// the program's file was removed or replaced while it runs, the path it ran
// from (its folder resolved).
int GetExecutablePath(std::string& path);

// The path the kernel's link `link` to a removed program names: the text
// without its " (deleted)" ending, the folder resolved (ENOENT when the
// folder is gone too, or the text is not an absolute path).
int RemovedProgramPath(const std::string& link, std::string& path);

// Directory of the running executable, ending with "/", or the value of
// kProgramDirEnv (with "/" appended when missing) when that is set.
int GetProgramDirPath(std::string& dir);

// Absolute, resolved path of the loaded image (shared object or the program
// itself) whose code or data holds `address`.
int GetModulePath(const void* address, std::string& path);

// Directory of the image holding `address`, ending with "/". For code linked
// into the program itself this is GetProgramDirPath, override included.
int GetModuleDirPath(const void* address, std::string& dir);

// Login name of the effective user from the user database. ENOENT when the
// database has no entry for the effective user id.
int GetEffectiveUserName(std::string& name);

} // namespace Platform
} // namespace Corvanta
