#pragma once
// The PDF-creation engine's number parsers.

#include "DOD/Util/Error.h" // first: see DOD/Util/Locale.h
#include "DOD/Util/Numbers.h"
#include "pdfcreator/Error.h"
#include "pdfcreator/StringTypes.h"
#include "pdfcreator/Util/Locale.h"

#include <cstdint>

namespace Corvanta {
namespace PCR {

// Str2Int(text, stdLocale, base[, value]) and Str2Double(text, stdLocale[, value]).
CORVANTA_ENGINE_NUMBER_PARSERS

} // namespace PCR
} // namespace Corvanta
