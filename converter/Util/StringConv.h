#pragma once
// The conversion engine's string conversions and ASCII case operations: the
// family described in DOD/Util/StringConv.h, throwing VUD::Error. The narrow
// members (WStrToStr, U8ToStr, U16ToStr, U32ToStr, ToStr) take a replace flag:
// true puts "?" for a character the locale cannot encode, false throws
// ERR_WRONG_FORMAT. ToLower and CompareNoCaseASCII change only "A" to "Z".

#include "DOD/Util/Error.h" // first: see DOD/Util/Locale.h
#include "DOD/Util/Locale.h"
#include "DOD/Util/StringConv.h"
#include "converter/Error.h"
#include "converter/StringTypes.h"

#include <string>

namespace Corvanta {
namespace VUD {

CORVANTA_ENGINE_STRING_CONVERSIONS

} // namespace VUD
} // namespace Corvanta
