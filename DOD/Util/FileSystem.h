#pragma once
// The PDF library's temporary file system and its identity.
//
// Temporary files live in one folder per user and library version (by
// default "<system temp>/Corvanta Software (<login>)/DOD/1.0/", private to
// the user); names carry the process id and a counter, so processes sharing
// the folder never collide. Each temporary stream removes its own file, so
// shutting down removes nothing.

#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"

#include <string>

namespace Corvanta {
namespace DOD {

// Sets the temporary folder: `tempDirPath` when not empty ("/" appended when
// missing; neither created nor tested), else the default folder, created
// private to the user. Seeds the name counter. A second call while a folder
// is set changes nothing. Throws ERR_DIR_GET_DEFAULT, ERR_UNKNOWN (no user
// entry), ERR_DIR_CREATE.
void InitFileSystem(const Util::U8String& tempDirPath);

// Forgets the temporary folder; removes nothing.
void UnInitFileSystem();

// The temporary folder, ending with "/". Throws ERR_NOT_INITIALIZED.
Util::U8String GetTempDirPath();

// A new unique temporary file path (UTF-8) from the library's name prefix,
// the process id, `prefix`, the counter and, when not empty, "." and
// `extension`. Only reserves the name (nothing exists under it now); a caller
// that creates the file itself must create it exclusively, and should rather
// use CreateTempFile. Throws ERR_NOT_INITIALIZED, ERR_WRONG_PARAM ("/" in
// prefix or extension), ERR_FILE_IO (existence test failed),
// ERR_NOT_ENOUGH_RESOURCES.
Util::U8String GetTempFilePath(const Std::WString& prefix, const Std::WString& extension);

// Creates a new temporary file exclusively (mode 0600, never through an
// existing name or link) under a name made as GetTempFilePath makes it, and
// returns its path; `fd` receives the open read-write descriptor, which the
// caller owns. Throws as GetTempFilePath, and ERR_FILE_CREATE with the error
// number and the path.
Util::U8String CreateTempFile(const Std::WString& prefix, const Std::WString& extension, int& fd);

// "Corvanta Software PDF Library 1.0.84": what documents written by the
// library carry as their producer.
std::string GetLibraryNameVersionString();

// 1, 0 and 84.
void GetLibraryVersionNums(unsigned& major, unsigned& minor, unsigned& build);

} // namespace DOD
} // namespace Corvanta
