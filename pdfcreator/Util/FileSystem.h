#pragma once
// The PDF-creation engine's temporary file system and module directory.
//
// Temporary files live in one folder per user and engine version (by default
// "<system temp>/Corvanta Software (<login>)/PCR/3.0/", private to the user);
// names carry the process id, so at shut-down the engine removes exactly the
// files of its own process and leaves those of others.

#include <string>

namespace Corvanta {
namespace PCR {

// Sets the temporary folder (`tempDirPath`, "/" appended when missing and
// neither created nor tested; or, when empty, the default folder, created
// private to the user), seeds the name counter and records the directory of
// the running module. Throws ERR_INCONSISTENCY when a folder is already set,
// ERR_UNKNOWN (no system temporary directory, no user entry, module path not
// found), ERR_DIR_CREATE.
void InitFileSystem(const std::wstring& tempDirPath);

// Removes this process's temporary files and folders from the folder tree
// and forgets the folder and the module directory, so that a later
// InitFileSystem sets them up anew; the folder itself and other processes'
// files stay. Reports nothing.
void UnInitFileSystem();

// The temporary folder, ending with "/". Throws ERR_NOT_INITIALIZED.
std::wstring GetTempDirPath();

// A new unique temporary file path: "pcr", the process id (8 hexadecimal
// digits), "_", `prefix`, the counter (hexadecimal, no leading zeros) and,
// when not empty, "." and `extension`. Only reserves the name; a caller that
// creates the file should rather use CreateTempFile. Throws
// ERR_NOT_INITIALIZED, ERR_WRONG_PARAM ("/" in prefix or extension),
// ERR_FILE_IO, ERR_NOT_ENOUGH_RESOURCES.
std::wstring GetTempFilePath(const std::wstring& prefix, const std::wstring& extension);

// Creates a new temporary file exclusively (mode 0600) under a name made as
// GetTempFilePath makes it and returns its path; `fd` receives the open
// read-write descriptor, which the caller owns. Throws as GetTempFilePath,
// and ERR_FILE_CREATE.
std::wstring CreateTempFile(const std::wstring& prefix, const std::wstring& extension, int& fd);

// Creates a new folder, private to the user (mode 0700), under a name made as
// GetTempFilePath makes it, and returns its path without a trailing "/". The
// folder is made by this call (never an existing one or a link), so it is the
// user's own. Throws as GetTempFilePath, and ERR_DIR_CREATE.
std::wstring CreateTempDir(const std::wstring& prefix);

// Absolute directory of the running module, ending with "/". Throws
// ERR_NOT_INITIALIZED before InitFileSystem has recorded it.
std::wstring GetModuleDirPath();

} // namespace PCR
} // namespace Corvanta
