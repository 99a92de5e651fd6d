#include "DOD/DAL/Helpers/FontText.h"

#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit < 0xDC00;
}

// The code of `text`'s first character; empty when the font has none.
Std::String CodeOf(const BasicFont& font, const Util::U16String& text, std::size_t& used)
{
    Std::String code;
    try {
        used = font.GetCharCode(text, code);
    } catch (const Error&) {
        used = 0;
        code.clear();
    }
    return used == 0 ? Std::String() : code;
}

} // namespace

Std::String EncodeForFont(const BasicFont& font, const Util::U16String& text)
{
    Std::String out;
    Std::String question;
    bool questionKnown = false;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == u'\n') {
            out += '\n';
            ++at;
            continue;
        }
        std::size_t used = 0;
        const Std::String code = CodeOf(font, text.substr(at, 2), used);
        if (!code.empty()) {
            out += code;
            at += used;
            continue;
        }
        if (!questionKnown) {
            std::size_t ignored = 0;
            question = CodeOf(font, u"?", ignored);
            if (question.empty())
                question = "?";
            questionKnown = true;
        }
        out += question;
        // A character outside the basic plane is one "?", not two.
        at += IsHighSurrogate(text[at]) && at + 1 < text.size() ? 2 : 1;
    }
    return out;
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
