#pragma once
// The PDF-creation engine's "C" locale, in which its option files and
// templates are read.

#include "pdfcreator/Error.h"

#include <locale.h>

#include <ios>

namespace Corvanta {
namespace PCR {

// Counted start-up and shut-down of the locale (called by the engine's own
// start-up and shut-down; each successful start-up needs one shut-down). They
// return an empty error on success: ERR_UNKNOWN with the error number when
// the locale cannot be made, ERR_NOT_INITIALIZED for a shut-down without a
// start-up, ERR_NOT_ENOUGH_MEMORY when memory runs out.
Error InitializeLocale();
Error UnInitializeLocale();
bool IsLocaleInitialized();

// The handle; throws ERR_NOT_INITIALIZED while the locale is not started.
locale_t GetStdLocale();

// Switches a stream to the classic "C" locale before numbers pass through it.
void InitStreamStdLocale(std::basic_ios<char>& stream);
void InitStreamStdLocale(std::basic_ios<wchar_t>& stream);

} // namespace PCR
} // namespace Corvanta
