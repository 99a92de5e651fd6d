#pragma once
// The string kinds of the PDF library.
//
// Narrow strings hold bytes in the multibyte encoding of the process's current
// C locale (or plain bytes, for PDF data); wide strings hold one Unicode code
// point per 32-bit unit. The UTF-8/16/32 kinds hold code units of their form:
// UTF-8 is kept in `std::string` so that it passes to the operating system and
// to the standard library without copies.

#include <string>

namespace Corvanta {
namespace DOD {
namespace Std {
using String = std::string;
using WString = std::wstring;
} // namespace Std

namespace Util {
using U8String = std::string;
using U16String = std::u16string;
using U32String = std::u32string;
} // namespace Util
} // namespace DOD
} // namespace Corvanta
