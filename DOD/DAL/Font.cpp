/*
 * Wraps one indirect font dictionary together with the document core and answers questions about
 * it. The constructor refuses an empty or direct font; the name and the substitute are looked up
 * through the core's font cache on each call, while comparison looks at the identity of the
 * dictionary object alone.
 */
#include "DOD/DAL/Font.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Font::Font(Core::Ptr core, ADP::Dictionary_FontPtr font) : m_Core(std::move(core)), m_Font(std::move(font))
{
    if (!m_Core || m_Font.IsEmpty() || m_Font.IsDirect())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

Font::~Font() = default;

bool Font::operator==(const Font& other) const
{
    if (m_Font.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return m_Font.GetRef() == other.m_Font.GetRef();
}

Std::String Font::GetBaseFontName() const
{
    if (m_Font.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    return m_Core->Fonts.CacheFont(m_Font)->GetBaseFontName();
}

void Font::GetSystemFontMatch(Std::String& name, Util::U8String& path) const
{
    if (m_Font.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    m_Core->Fonts.CacheFont(m_Font)->GetSystemFontMatch(name, path);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
