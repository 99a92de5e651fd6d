#pragma once
// The conversion engine's temporary file system, module directory and
// resource directories.
//
// Temporary files live in one folder per user and engine version (by default
// "<system temp>/Corvanta Software (<login>)/VUD/8.0/", private to the user);
// names carry the process id, so at shut-down the engine removes exactly the
// files of its own process. Resource files (package templates, scripts) are
// looked up in the data directories given at start-up, in their order.

#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

// Asked for a resource file that none of the resource directories holds.
// The file system never owns or deletes a handler.
class MissingResourceHandler {
public:
    // True when the handler has made the file available, so that the search
    // is worth repeating. Runs under the file system's lock: it must not call
    // the engine's file-system functions.
    virtual bool GetMissingResource(const std::wstring& name) = 0;

protected:
    ~MissingResourceHandler() = default;
};

// Records the non-empty entries of `dataDirPaths` as resource directories
// ("/" appended when missing; a non-empty list is needed for any resource
// look-up), takes `handler` (null: one that never finds anything, which a
// look-up without a handler uses anyway), sets the temporary folder
// (`tempDirPath`, "/" appended when missing and neither created nor tested;
// or, when empty, the default folder, created private to the user), seeds the
// name counter and records the running module's directory. Throws
// ERR_INCONSISTENCY when the file system is already set up, ERR_UNKNOWN (no
// system temporary directory, no user entry, folder not created, module path
// not found).
void InitFileSystem(const std::vector<std::wstring>& dataDirPaths, MissingResourceHandler* handler,
                    const std::wstring& tempDirPath);

// Removes this process's temporary files and folders from the folder tree,
// then forgets the folder, the resource directories, the module directory
// and the handler, so that InitFileSystem can set the file system up again.
// Reports nothing.
void UnInitFileSystem();

// The temporary folder, ending with "/". Throws ERR_NOT_INITIALIZED.
std::wstring GetTempDirPath();

// A new unique temporary file path: "vud", the process id and "_", `prefix`,
// the counter (8 hexadecimal digits) and, when not empty, "." and
// `extension`. Only reserves the name; a caller that creates the file should
// rather use CreateTempFile. Throws ERR_NOT_INITIALIZED, ERR_WRONG_PARAM ("/"
// in prefix or extension), ERR_FILE_IO, ERR_NOT_ENOUGH_RESOURCES.
std::wstring GetTempFilePath(const std::wstring& prefix, const std::wstring& extension);

// Creates a new temporary file exclusively (mode 0600) under a name made as
// GetTempFilePath makes it and returns its path; `fd` receives the open
// read-write descriptor, which the caller owns. Throws as GetTempFilePath,
// and ERR_FILE_CREATE.
std::wstring CreateTempFile(const std::wstring& prefix, const std::wstring& extension, int& fd);

// Absolute directory of the running module, ending with "/". Throws
// ERR_NOT_INITIALIZED outside InitFileSystem ... UnInitFileSystem.
std::wstring GetModuleDirPath();

// The full path of the resource file or folder `name` (which may name a
// subfolder, as in "templates/docx") in the first resource directory that
// holds it. When none does and `askHandler` is true, the missing-resource
// handler is asked once and, when it answers true, the directories are
// searched again. Throws ERR_NOT_INITIALIZED (no resource directories),
// ERR_WRONG_PARAM (empty name, or one beginning or ending with "/"),
// ERR_MISSING_RESOURCE; the two last carry the name as description.
std::wstring GetResourceFullPath(const std::wstring& name, bool askHandler);

} // namespace VUD
} // namespace Corvanta
