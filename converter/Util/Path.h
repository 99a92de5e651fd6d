#pragma once
// The conversion engine's path and whole-file operations on wide paths (see
// DOD/Util/Path.h). Every operation throws VUD::Error; an empty path is
// ERR_WRONG_PARAM.

#include "DOD/Util/Error.h" // first: see DOD/Util/Locale.h
#include "DOD/Util/Path.h"
#include "converter/Error.h"

#include <cstdio>
#include <string>

namespace Corvanta {
namespace VUD {

// AppendTrailingDelimIfMissing, RemoveTrailingDelim, GetFileDirPath,
// GetFileStemName, GetFileExtension, FileDirExists, FileRemove, FileOpen,
// CreateDir.
CORVANTA_ENGINE_PATH_FUNCTIONS

// Copies a file; with `failIfExists` an existing destination is ERR_FILE_IO
// and stays unchanged, otherwise it is replaced once the copy is complete.
inline void FileCopy(const std::wstring& source, const std::wstring& destination, bool failIfExists)
{
    EnginePathOps::FileCopy(source, destination, failIfExists, false);
}

// Reads a whole file: ERR_FILE_OPEN (error number, UTF-8 path as
// description) when it cannot be opened, ERR_WRONG_FORMAT when it is empty,
// ERR_FILE_IO when reading fails.
inline void FileGetContent(const std::wstring& path, std::string& content)
{
    EnginePathOps::FileGetContent(path, 0, true, content);
}

// Writes a new file: ERR_FILE_SAVE when anything exists at the path (it is
// left untouched), ERR_FILE_CREATE (error number, UTF-8 path) when it cannot
// be created, ERR_FILE_IO when writing or closing fails (the file is then
// removed).
inline void FileSetContent(const std::wstring& path, const std::string& content)
{
    EnginePathOps::FileSetContent(path, content, DOD::Util::WriteMode::CreateNew, true);
}

} // namespace VUD
} // namespace Corvanta
