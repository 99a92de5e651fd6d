#include "DOD/DAL/Helpers/FontText.h"

#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit < 0xE000;
}

// The code of `text`'s first character; empty when the font has none.
Std::String CodeOf(const BasicFont& font, const Util::U16String& text, std::size_t& used)
{
    Std::String code;
    try {
        used = font.GetCharCode(text, code);
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        used = 0;
        code.clear();
    }
    return used == 0 ? Std::String() : code;
}

} // namespace

std::size_t FontTextEncoder::Next(const Util::U16String& text, std::size_t at, Std::String& code)
{
    std::size_t used = 0;
    // A surrogate without its other half is no character: it stands for
    // the replacement character, which a font without one leaves out.
    const bool pair = IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
    if (!pair && (IsHighSurrogate(text[at]) || IsLowSurrogate(text[at]))) {
        code = CodeOf(m_font, u"\uFFFD", used);
        return 1;
    }
    code = CodeOf(m_font, text.substr(at, 2), used);
    if (!code.empty())
        return std::min(used, text.size() - at);
    if (!m_questionKnown) {
        std::size_t ignored = 0;
        m_question = CodeOf(m_font, u"?", ignored);
        if (m_question.empty())
            m_question = "?";
        m_questionKnown = true;
    }
    code = m_question;
    // A character outside the basic plane is one "?", not two.
    return pair ? 2 : 1;
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
