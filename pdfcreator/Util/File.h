#pragma once
// The PDF-creation engine's file wrappers over wide paths: an open C file
// (`File`), a file in the engine's temporary folder (`TempFile`), and scope
// guards that remove files unless told to let go (`FileAutoRemove`,
// `FilesAutoRemove`). File, TempFile and FileAutoRemove share their
// implementation with the conversion engine's.

#include "converter/Util/BasicFile.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/Util/FileSystem.h"

#include <string>
#include <vector>

namespace Corvanta {
namespace PCR {

using FileTraits = Common::EngineFileTraits<Error, &CreateTempFile>;

// File(path, create, read, write, binary): see VUD::File.
using File = Common::BasicFile<FileTraits>;
// TempFile(prefix, extension, read, binary): see VUD::TempFile.
using TempFile = Common::BasicTempFile<FileTraits>;

// FileAutoRemove() or FileAutoRemove(path): removes the attached file, when
// something exists at it, when it goes out of scope, unless detached; every
// failure there is swallowed. Attach(path): an empty path raises
// ERR_WRONG_PARAM and nothing changes; otherwise the file attached so far is
// removed (failures swallowed) and `path` attached; it need not exist yet.
using FileAutoRemove = Common::BasicFileAutoRemove<FileTraits, true>;

// Removes every added file that exists, in the order added, when it goes out
// of scope, unless cleared.
class FilesAutoRemove {
public:
    FilesAutoRemove() = default;
    ~FilesAutoRemove();

    FilesAutoRemove(const FilesAutoRemove&) = delete;
    FilesAutoRemove& operator=(const FilesAutoRemove&) = delete;

    // An empty path: ERR_WRONG_PARAM.
    void Add(const std::wstring& path);
    // Forgets every path; nothing is removed.
    void Clear();

private:
    std::vector<std::wstring> m_paths;
};

} // namespace PCR
} // namespace Corvanta
