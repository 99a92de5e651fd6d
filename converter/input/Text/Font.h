#pragma once
// The one font of a plain-text conversion document: the text layer's matched
// system font, fixed pitch, with its two best matches among the installed
// faces for the writers. Every glyph of a text document uses it.

#include "converter/Font.h"
#include "converter/Types.h"

#include "textlayer/Font.h"

#include <memory>

namespace Corvanta {
namespace VUD {
namespace Text {

class Font : public VUD::Font {
public:
    using Ptr = std::shared_ptr<Font>;

    // ERR_WRONG_PARAM for an empty text-layer font.
    explicit Font(TDL::Font::Ptr font);
    ~Font() override = default;

    // The advance of `c` as a fraction of the font size; 1.0 when the text
    // layer cannot measure it. ERR_WRONG_PARAM for the character 0.
    double GetCharWidth_(const UCS2Char c) const;
    // The character itself. ERR_WRONG_PARAM for the character 0.
    UCS2Char GetUnicodeValue(const UCS2Char c) const;

    const TDL::Font::Ptr& GetTextFont() const { return pTextFont; }

private:
    TDL::Font::Ptr pTextFont;
};

} // namespace Text
} // namespace VUD
} // namespace Corvanta
