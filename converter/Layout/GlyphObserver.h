#pragma once
// The one seam through which test code and the test-support programs watch a
// page pass: every glyph given to a glyph collector, and every glyph and
// control token given to a page's tokenizer, with all the values passed, in
// the order given. It is set on the drawing base (Draw::SetGlyphObserver);
// while none is set the engine pays one pointer test per glyph.

#include "converter/Font.h"
#include "converter/Types.h"

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace VUD {

class ControlToken;
class Image;
struct Glyph;

// The arguments of one Tokenizer::AddNewGlyph call.
struct TokenizerGlyph {
    UCS2Char uChar = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    Color uColor = 0;
    std::shared_ptr<Font> pFont;
    bool bImage = false;
    std::shared_ptr<Image> pImage;
    Color uImageColor = 0;
    unsigned int uImageRotation = 0;
    bool bImageFlipped = false;
    bool bKeepSpaces = false;
    bool bGridGap = false;
    bool bFromOCR = false;
    std::int32_t iZOrder = 0;
    // The crop rectangle when one was given (bHasCrop).
    bool bHasCrop = false;
    RectF rCrop;
    std::int32_t iClipId = 0;
    std::int32_t iRotation = 0;
    bool bClipped = false;
    UCS2Char uNextChar = 0;
};

class GlyphObserver {
public:
    virtual ~GlyphObserver() = default;
    // A glyph added to a glyph collector, as stored there.
    virtual void OnCollectorGlyph(const Glyph& /*glyph*/) {}
    // A glyph given to the tokenizer of page `page`.
    virtual void OnTokenizerGlyph(PageNumber /*page*/, const TokenizerGlyph& /*glyph*/) {}
    // A control token given to the tokenizer of page `page` (it belongs to
    // the tokenizer from then on).
    virtual void OnControlToken(PageNumber /*page*/, const ControlToken& /*token*/) {}
};

} // namespace VUD
} // namespace Corvanta
