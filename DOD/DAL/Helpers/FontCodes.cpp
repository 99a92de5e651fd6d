/*
 * Walks UTF-16 text from left to right, offering the font up to two units at a time and advancing
 * by the number it reports as used. The fallback for refused characters is looked up once per
 * call, at the first refusal.
 */
#include "DOD/DAL/Helpers/FontCodes.h"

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

} // namespace

Std::String ToFontCodes(const BasicFont& font, const Util::U16String& text)
{
    Std::String question;
    bool questionKnown = false;
    Std::String out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == u'\n') {
            out += '\n';
            ++at;
            continue;
        }
        Std::String code;
        std::size_t used = 0;
        try {
            used = font.GetCharCode(text.substr(at, 2), code);
        } catch (const Error&) {
            used = 0;
        }
        if (used > 0 && !code.empty()) {
            out += code;
            at += used;
            continue;
        }
        if (!questionKnown) {
            try {
                font.GetCharCode(u"?", question);
            } catch (const Error&) {
                question.clear();
            }
            if (question.empty())
                question = "?";
            questionKnown = true;
        }
        out += question;
        // A refused surrogate pair is passed over whole, so D83D DE00 gives one "?" and not two. A
        // high surrogate at the very end advances by 1, which keeps `at` within the text.
        at += IsHighSurrogate(text[at]) && at + 1 < text.size() ? 2 : 1;
    }
    return out;
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
