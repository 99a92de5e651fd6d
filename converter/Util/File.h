#pragma once
// The conversion engine's file wrappers over wide paths: an open C file
// (`File`), a file in the engine's temporary folder (`TempFile`), and a scope
// guard that removes a file unless told to let go (`FileAutoRemove`).

#include "converter/Error.h"
#include "converter/Util/BasicFile.h"
#include "converter/Util/FileSystem.h"

#include <string>

namespace Corvanta {
namespace VUD {

using FileTraits = Common::EngineFileTraits<Error, &CreateTempFile>;

// File(path, create, read, write, binary). With create the file must not
// exist and write is required ("w" or "w+"); without, it must exist ("r" for
// read only, else "r+", never truncated). A created file is removed with the
// object unless Close was called first.
using File = Common::BasicFile<FileTraits>;

// TempFile(prefix, extension, read, binary): a new file in the engine's
// temporary folder, removed when the object is destroyed.
using TempFile = Common::BasicTempFile<FileTraits>;

// FileAutoRemove(): removes the attached file when it goes out of scope,
// unless detached. Attach(path) removes the file attached so far (its failure
// propagates), then attaches `path`, which must name something that exists
// (ERR_WRONG_PARAM otherwise, raised after it was attached).
using FileAutoRemove = Common::BasicFileAutoRemove<FileTraits, false>;

} // namespace VUD
} // namespace Corvanta
