#pragma once
// The application's places in the file system: the user data directory
// (settings and the log), a private per-user temporary folder with unique
// file names and a clean-up at exit, the data, user-interface resource and
// program directories, the documents directory, the folder last used in an
// open or save dialog, and opening a file with the system.
//
// The entry function calls InitFileSystem first (before the Qt application
// exists) and UnInitFileSystem at exit. folivex and printrelay share the user
// data directory and the temporary folder; temporary names carry the process
// id, and each process removes only its own names.
//
// Failures are thrown as KWB::Error with one entry raised here.

#include "KWB/Model/Error.h"

#include <QString>

#include <string>

namespace Corvanta {
namespace KWB {

// Sets up the temporary folder "/var/tmp/Corvanta Software (login)/KWB/1.0/"
// and the temporary-name counter, and creates the user data directory. Every
// level of the folder is made private: a directory of the effective user,
// mode 0700, not a symbolic link. When a level cannot be made so (somebody
// else made it), nothing is created through it: a fresh private folder
// "/var/tmp/Corvanta Software (login) kwb<pid>_XXXXXX" (mkdtemp, the process
// id in 8 hexadecimal digits) serves this process instead, removed again by
// UnInitFileSystem, and GetTempDirFallbackReason says why, for the log and
// the user; ERR_ACCESS_DENIED with the error number only when that folder
// cannot be made either. What programs of the user which no longer run left
// is removed: their entries in the folder, and the folders of their own they
// made in place of it (the user's own directories of that name whose process
// has ended).
// ERR_INCONSISTENCY when already set up; ERR_UNKNOWN (the user id as system
// error code) when the effective user has no user-database entry. When only
// the user data directory fails, the temporary folder stays set up.
void InitFileSystem();
// The same below `baseDirPath` in place of "/var/tmp/"; the base must exist.
void InitFileSystem(const std::wstring& baseDirPath);

// Removes this process's entries of the temporary folder (files, and folders
// with their contents) and forgets the folder. Never throws.
void UnInitFileSystem();

// Calls UnInitFileSystem when it goes out of scope. An entry function holds
// one from a successful InitFileSystem on, so that every way out of it (an
// engine that does not start, a second instance that leaves at once)
// removes the process's entries and a folder it made in place of the usual
// one, as the normal end does.
class FileSystemScope {
public:
    FileSystemScope() = default;
    FileSystemScope(const FileSystemScope&) = delete;
    FileSystemScope& operator=(const FileSystemScope&) = delete;
    ~FileSystemScope() { UnInitFileSystem(); }
};

// Why InitFileSystem used a folder of its own instead of the usual one;
// empty when it did not.
QString GetTempDirFallbackReason();

// The user data directory, "~/.Corvanta Software/KWB/1.0" (or its override,
// see platform/AppBundle/AppBundle.h), with a trailing "/" when
// `withSeparator`. Creates its last level when that is missing and its parent
// exists. Never fails: an empty text when no home directory is known.
QString GetUserDataDirPath(bool withSeparator);

// The temporary folder, ending with "/". ERR_NOT_INITIALIZED before
// InitFileSystem.
QString GetTempDirPath();

// A path in the temporary folder at which nothing exists yet: "kwb", the
// process id as 8 hexadecimal digits, "_", `prefix`, a counter as 8
// hexadecimal digits and, when `suffix` is not empty, "." and `suffix`. The
// file is not created: callers create it exclusively. ERR_NOT_INITIALIZED;
// ERR_INCONSISTENCY (the folder path as message) when the folder is gone;
// ERR_WRONG_PARAM for a "/" in the prefix or suffix; ERR_NOT_ENOUGH_RESOURCES
// when no name is free.
QString GetTempFilePath(const QString& prefix, const QString& suffix);

// True when anything exists at the path, links followed. ERR_WRONG_PARAM for
// an empty path; ERR_FILE_IO when the query fails otherwise.
bool FileDirExists(const std::wstring& path);

// Creates the directory with its missing parents; an existing directory is
// left as it is. ERR_WRONG_PARAM for an empty path; ERR_FILE_IO when
// something else is in the way or creation fails.
void CreateDir(const std::wstring& path);

// The path with "/" appended when it does not end with one. ERR_WRONG_PARAM
// for an empty path.
std::wstring AppendTrailingDelimIfMissing(const std::wstring& path);

// The data directory, its user-interface resources ("UI" inside it) and the
// program directory (see platform/AppBundle/AppBundle.h), with a trailing "/"
// when `withSeparator`. ERR_NOT_INITIALIZED when the directory cannot be
// named.
QString GetDataDirPath(bool withSeparator);
QString GetResDirPath(bool withSeparator);
QString GetMainAppDirPath(bool withSeparator);

// The user's documents folder.
QString GetUserDocumentsDirPath();

// The folder last used in an open or save dialog when it still exists, else
// the documents folder.
QString GetLastOpenSaveDirPath();
// Remembers a folder (a file stands for its folder); a path at which nothing
// exists leaves the remembered folder as it was.
void SetLastOpenSaveDirPath(const QString& path);

// Asks the desktop to open the file with its default application; whether the
// request was accepted.
bool ShellOpenFile(const QString& path);

} // namespace KWB
} // namespace Corvanta
