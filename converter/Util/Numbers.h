#pragma once
// The conversion engine's number parsers and its "C" locale.

#include "DOD/Util/Error.h" // first: see DOD/Util/Locale.h
#include "DOD/Util/Numbers.h"
#include "converter/Error.h"
#include "converter/StringTypes.h"

#include <locale.h>

#include <cstdint>
#include <ios>

namespace Corvanta {
namespace VUD {

// The engine's "C" locale: acquired by its start-up, released by its
// shut-down (counted; the handle lives from the first acquisition to the last
// release). Acquire throws ERR_UNKNOWN with the error number when the locale
// cannot be made; Release throws ERR_NOT_INITIALIZED without a matching
// acquisition.
void AcquireStdLocale();
void ReleaseStdLocale();

// The handle; throws ERR_NOT_INITIALIZED while the engine is not started.
locale_t GetStdLocale();

// Switches a stream to the classic "C" locale before numbers pass through it.
// A stream in memory (a string stream) then lets a failure to grow its
// buffer out as std::bad_alloc, instead of going bad silently.
void InitStreamStdLocale(std::basic_ios<char>& stream);
void InitStreamStdLocale(std::basic_ios<wchar_t>& stream);

// Str2Int(text, stdLocale, base[, value]) and Str2Double(text, stdLocale[, value]).
CORVANTA_ENGINE_NUMBER_PARSERS

} // namespace VUD
} // namespace Corvanta
