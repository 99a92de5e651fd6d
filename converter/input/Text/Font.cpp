#include "converter/input/Text/Font.h"

#include "converter/Error.h"
#include "converter/FontEnum.h"
#include "converter/Util/StringConv.h"

#include "textlayer/Error.h"

namespace Corvanta {
namespace VUD {
namespace Text {

Font::Font(TDL::Font::Ptr font) : pTextFont(std::move(font))
{
    if (!pTextFont)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // A requested family that the system has only as its metric-compatible
    // alias (Courier New as Liberation Mono) keeps the family's name, as the
    // common-font slots do.
    const std::string requested = pTextFont->GetFontName();
    const std::string matched = pTextFont->GetMatchedFontName();
    const std::string aliased = TDL::Font::ApplyFontAlias(requested, false);
    const bool alias = !matched.empty() && aliased != requested &&
                       (aliased == matched || aliased.compare(0, matched.size() + 1, matched + " ") == 0);
    name = ToWStr(alias ? requested : matched);
    isFixedPitch = true;
    if (!FontEnum_GetBestMatch(name, false, faceName, secondName, fontPath))
        FontEnum_GetBestMatch(this, false, faceName, secondName, fontPath);
    FontEnum_GetBestMatch(this, true, unicodeFaceName, unicodeSecondName, unicodeFontPath);
}

double Font::GetCharWidth_(const UCS2Char c) const
{
    if (c == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    try {
        return pTextFont->GetWidth(c);
    } catch (const TDL::Error&) {
        return 1.0;
    }
}

UCS2Char Font::GetUnicodeValue(const UCS2Char c) const
{
    if (c == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return c;
}

} // namespace Text
} // namespace VUD
} // namespace Corvanta
