#pragma once
// Text turned into the character codes of a font, as an appearance stream
// that shows it with that font writes them: each character through the
// font's own encoding (never the process's locale), a character the font
// cannot show as the font's "?" (a plain "?" when it has none), line feeds
// kept as code 10 so that the type setter still breaks lines there.

#include "DOD/DAL/Helpers/BasicFont.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

Std::String EncodeForFont(const BasicFont& font, const Util::U16String& text);

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
