#pragma once
// Text as the character codes of one font, for the appearances the library
// generates: each character becomes the code the font writes it with, a
// character the font cannot show becomes the font's "?" (a plain "?" when
// even that fails), and line feeds stay line feeds, so that the type
// setter still breaks lines there. Nothing goes through the process's
// locale.

#include "DOD/DAL/Helpers/BasicFont.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

Std::String ToFontCodes(const BasicFont& font, const Util::U16String& text);

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
