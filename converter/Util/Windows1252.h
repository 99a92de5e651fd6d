#pragma once
// Windows-1252, the code page of the legacy 8-bit formats the writers produce
// (Excel 2.1 texts and font names, the RTF font table): whatever the process
// locale, their text is encoded here.

#include <string>

namespace Corvanta {
namespace VUD {

// The Windows-1252 byte of the code point `c`, or -1 where the code page has
// none.
int ToCp1252(char32_t c);

// `text` in Windows-1252: "?" for a character the code page lacks (a
// surrogate pair counts as one character), ending at a NUL character.
std::string U16ToCp1252(const std::u16string& text);

} // namespace VUD
} // namespace Corvanta
