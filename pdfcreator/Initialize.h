#pragma once
// Start-up and shut-down of the PDF-creation engine.
//
// Each program starts the engine once before it makes any PDF and stops it at
// exit; starts and stops are counted, so several users in one process may
// each start and stop it. The first start sets up the engine's "C" locale and
// its temporary folder; the stop that brings the count back to zero removes
// this process's temporary files, forgets the folder, the module directory,
// the product name and the Ghostscript directory and releases the locale, so
// the engine can be started again afterwards, from nothing. Start, stop and
// IsInitialized may be called from any thread.

#include "pdfcreator/Error.h"

#include <string>

namespace Corvanta {
namespace PCR {

// The path delimiter.
constexpr wchar_t g_DirDelimiterWChar = L'/';

// Starts the engine; an empty error means success. Only a start that finds
// the engine stopped uses its arguments: it stores the product name (the
// engine's own product text when empty) and the Ghostscript parent directory
// (with a trailing "/"), which must exist (else ERR_WRONG_PARAM, and the
// engine stays stopped), and sets up the temporary folder in `tempDirPath`
// (empty: the default private folder; see PCR::InitFileSystem). Later starts
// only count. Never throws: failures of the set-up are returned,
// ERR_NOT_ENOUGH_MEMORY when memory runs out, ERR_UNKNOWN for anything else.
Error Initialize(const std::wstring& productName, const std::wstring& tempDirPath, const std::wstring& gsParentDirPath);

// Stops the engine once; ERR_NOT_INITIALIZED when it is not started. Never
// throws.
Error UnInitialize();

// Whether the engine is started.
bool IsInitialized();

// The product name and the Ghostscript parent directory (ending with "/")
// stored by the first start; empty after the last stop. Read without the
// lock: for use between a start and its stop, when nothing writes them.
std::wstring GetProductName();
std::wstring GetGSParentDirPath();

// The engine's name and version, "Corvanta Software PDF Creator" followed by
// major.minor.build.
std::string GetLibraryNameVersionString();
void GetLibraryVersionNums(unsigned& major, unsigned& minor, unsigned& build);

} // namespace PCR
} // namespace Corvanta
