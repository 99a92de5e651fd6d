#pragma once
// The text of a generated annotation appearance in any script.
//
// Each line is cut into runs of one font. A character that the appearance's
// standard font holds (its encoding gives it a code) is written in that
// font, so text it holds entirely is written exactly as in the standard
// font alone. Any other character is written in a composite font that embeds
// a subset of an installed face that has it (Helpers::FallbackFonts); a
// character no installed face has is drawn as the .notdef glyph of the
// first face that can be embedded, under a code of its own that reads back
// as the character. Only without any such face does it become "?" in the
// standard font. A tab is written as a space.
//
// The text operators keep the shape the appearance readers rely on: each
// line is a `Td` directly followed by a `Tj`; a font change inside a line
// is a `Tf` followed by the next `Tj`, and a line starting in another font
// than the one in use has its `Tf` before its `Td`. Every `Tf` has the
// same size. The composite fonts are named "Uni0", "Uni1", ... in the
// form's font resources; those of the annotation's previous appearance are
// used again when they are of the same face and hold every character.
//
// Callers hold the document lock.

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Core.h"
#include "DOD/Util/StringTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class AppearanceText {
public:
    // The code of a character in the standard font; false when it has none.
    using Encoder = std::function<bool(char32_t, unsigned char&)>;
    // The character of a code of the standard font.
    using Decoder = std::function<char32_t(unsigned char)>;

    // `standardFont` is the standard font's resource name.
    AppearanceText(Core& core, std::string standardFont, Encoder encode);
    ~AppearanceText();

    // Cuts the lines (UTF-8) into runs and finds the faces of the
    // characters the standard font lacks; nothing of the document changes.
    // ERR_WRONG_PARAM for a line that is no UTF-8.
    void SetLines(const std::vector<Util::U8String>& lines);
    // Whether a composite font is needed.
    bool NeedsFallbackFonts() const;
    // Makes (or takes from `previous`, the appearance being replaced) the
    // composite fonts and enters them in `resources`; notes those of
    // `previous`. Call also without lines. The font making's errors pass
    // through; the fonts made until then stay in the document.
    void AddFonts(ADP::Dictionary_ResourcePtr resources, ADP::Stream_XObject_FormPtr previous);
    // Appends, for each line, its `Td` with the given operands and its runs,
    // in a text object whose current font is the standard one at `size`.
    // After AddFonts.
    void AppendLines(ADP::Content::Operators::OperatorList& list, const std::vector<std::pair<double, double>>& moves,
                     double size) const;
    // The resource name of the font the first line starts in (the standard
    // font without lines).
    std::string FirstFont() const;
    // Deletes the composite fonts of the previous appearance that AddFonts
    // did not take again and that no appearance or page form of the
    // document still lists. Call after the new appearance is in place.
    void DropUnused();
    // Deletes each of `fonts` (composite fonts made here or for a form
    // field's appearance) and its parts, unless an appearance or page form
    // of the document still lists it.
    static void DropUnlisted(Core& core, const std::vector<ADP::Dictionary_FontPtr>& fonts);

    // The text of a `Tj` shown in font `fontName` of `resources`: a
    // composite font made here decoded through its codes, any other as the
    // standard font's codes.
    static std::u32string Decode(ADP::Dictionary_ResourcePtr resources, const std::string& fontName,
                                 const Std::String& codes, const Decoder& decode);

private:
    struct Run {
        int face = -1; // -1: the standard font
        std::u32string characters;
        Std::String codes; // standard font only, until AddFonts
    };
    struct Fallback;

    Core& m_Core;
    std::string m_StandardFont;
    Encoder m_Encode;
    std::vector<std::vector<Run>> m_Lines;
    std::unique_ptr<Fallback> m_Fallback;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
