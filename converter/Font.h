#pragma once
// The base of every font a conversion source hands to layout analysis. The
// PDF and plain-text sources derive their fonts from it and fill its fields
// when they load a font, including the installed faces that the font
// matching chose (converter/FontEnum.h): `faceName`, `secondName` and
// `fontPath` from the first match, the `unicode...` fields from the match
// that prefers a Unicode face.

#include <memory>
#include <string>

namespace Corvanta {
namespace VUD {

class Font {
public:
    using Ptr = std::shared_ptr<Font>;
    using ConstPtr = std::shared_ptr<const Font>;

    Font() = default;
    virtual ~Font() = default;

    // The source font's name (a PDF base font name, a text font's name).
    std::wstring name;
    bool isFixedPitch = false;
    // Fixed pitch told only by the glyphs' widths, the file saying nothing
    // (TeX's typewriter faces): such text may stand letter-spaced on a
    // listing's column grid, its letter gaps wider than a Courier's.
    bool isFixedPitchByWidths = false;
    bool isSerif = false;
    // The characters are symbols.
    bool isSymbolic = false;
    // Handwriting design.
    bool isScript = false;
    bool isItalic = false;
    bool isUnderlined = false;
    // The output must make the text bold (the chosen face is not).
    bool isBold = false;
    std::wstring faceName;
    std::wstring unicodeFaceName;
    std::wstring secondName;
    std::wstring unicodeSecondName;
    std::wstring fontPath;
    std::wstring unicodeFontPath;
    // False when text in this font is tracked at size 8 whatever its size.
    bool useTextSize = true;
    // None of the font's glyphs has an advance: each is a sign placed on its
    // own (the markers of a plot), a word of its own wherever it stands.
    bool noAdvances = false;
};

} // namespace VUD
} // namespace Corvanta
