#pragma once
// The PDF-creation engine's path and whole-file operations on wide paths (see
// DOD/Util/Path.h). Every operation throws PCR::Error; an empty path is
// ERR_WRONG_PARAM.

#include "DOD/Util/Error.h" // first: see DOD/Util/Locale.h
#include "DOD/Util/Path.h"
#include "pdfcreator/Error.h"

#include <cstdio>
#include <string>

namespace Corvanta {
namespace PCR {

// AppendTrailingDelimIfMissing, RemoveTrailingDelim, GetFileDirPath,
// GetFileStemName, GetFileExtension, FileDirExists, FileRemove, FileOpen,
// CreateDir.
CORVANTA_ENGINE_PATH_FUNCTIONS

// Copies a file; with `failIfExists` an existing destination is ERR_FILE_IO
// and stays unchanged, otherwise it is replaced once the copy is complete.
// `addOwnerWrite` makes the copy writable by its owner whatever the source's
// permissions.
void FileCopy(const std::wstring& source, const std::wstring& destination, bool failIfExists, bool addOwnerWrite);

// Reads a whole file of at most `maxSize` bytes: ERR_WRONG_PARAM for a
// `maxSize` of 0, ERR_FILE_OPEN, ERR_WRONG_FORMAT for an empty file,
// ERR_NOT_ENOUGH_RESOURCES for a larger one, ERR_FILE_IO when reading fails.
void FileGetContent(const std::wstring& path, unsigned maxSize, std::string& content);

// Writes the whole file, replacing what it held: ERR_FILE_CREATE when it
// cannot be opened, ERR_FILE_IO when writing or closing fails.
void FileSetContent(const std::wstring& path, const std::string& content);

// Writes `text` to the file, replacing its content (`overwrite`) or appending
// to it; the file is created when missing. ERR_WRONG_PARAM for an empty text
// or path, ERR_FILE_CREATE when it cannot be opened, ERR_FILE_IO when writing
// or closing fails.
void WriteToTextFile(const std::string& text, const std::wstring& path, bool overwrite);

} // namespace PCR
} // namespace Corvanta
