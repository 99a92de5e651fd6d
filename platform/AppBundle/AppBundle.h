#pragma once
// The application's directories on Linux.
//
// Where a macOS program finds its resources inside its application bundle,
// folivex and printrelay (installed and built side by side) find theirs from
// the folder of the running program:
// - program directory: the running program's folder (Process.h, overridden
//   by CORVANTA_PROGRAM_DIR);
// - data directory: the first of <program dir>/../share/corvanta/ (installed)
//   and <program dir>/../data/ (the build tree) that holds the engine's data
//   (kDataMarker, the CMYK output profile every engine start needs), else
//   the first of them that exists; overridden by CORVANTA_DATA_DIR;
// - user data directory: the home directory followed by a path the caller
//   gives, overridden by CORVANTA_USER_DATA_DIR.
// An override is used when it is set to a non-empty value, as it is, without
// any test of what it names.
//
// Every function answers with 0 on success or an errno value on failure; the
// output, a path ending with "/", is only written on success.

#include <string>

namespace Corvanta {
namespace Platform {

extern const char* const kDataDirEnv;     // "CORVANTA_DATA_DIR"
extern const char* const kUserDataDirEnv; // "CORVANTA_USER_DATA_DIR"
// The file below the data directory that shows it holds the engine's data:
// "ICCs/ISOcoated_v2_bas.ICC".
extern const char* const kDataMarker;

// The program directory.
int GetAppProgramDirPath(std::string& dir);

// The data directory, symbolic links resolved. ENOENT when neither candidate
// is a directory. (A folder that exists without the data, such as an
// installed tree's share/corvanta holding only the printer's PPD, never
// hides one that holds it.)
int GetAppDataDirPath(std::string& dir);

// The user data directory: the override, else the home directory ($HOME, or
// the user database's entry of the effective user when that is unset)
// followed by `relative` (for example ".Corvanta Software/KWB/1.0"). Nothing
// is created. ENOENT when no home directory is known.
int GetAppUserDataDirPath(const std::string& relative, std::string& dir);

} // namespace Platform
} // namespace Corvanta
