#pragma once
// The string kinds of the PDF-creation engine, the same as the PDF library's: narrow
// strings in the process's C locale encoding, wide strings of one Unicode
// code point per unit, and the UTF-8/16/32 kinds (UTF-8 kept in std::string).

#include "DOD/Util/Error.h" // first: see DOD/Util/Locale.h
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace PCR {
using String = DOD::Std::String;
using WString = DOD::Std::WString;
using U8String = DOD::Util::U8String;
using U16String = DOD::Util::U16String;
using U32String = DOD::Util::U32String;
} // namespace PCR
} // namespace Corvanta
