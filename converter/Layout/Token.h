#pragma once
// One element of a page's layout: a word or run of text, an image placed on
// the page, or a form widget (ControlToken). The tokens of a page form a
// doubly linked chain owned by the page's Tokenizer.
//
// Coordinates are page points of the page as displayed, y growing downwards:
// a token's box runs from fXMin to fXMax and from fYTop to fYBottom (its
// baseline). The analysis passes read and write the fields directly.

#include "converter/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Token {
public:
    enum Type : std::int32_t {
        Text = 0,
        Image = 1,
        Control = 2,
    };

    // A fresh, empty token of `type` with the box's left edge, baseline and
    // top; its right edge is set by the glyphs appended, or by the caller.
    Token(Type type, float xMin, float yBottom, float xMax, float yTop, bool fromPlainText);
    virtual ~Token();
    Token(const Token&) = default;
    Token& operator=(const Token&) = default;

    Type iType;
    Token* pNext = nullptr;
    Token* pPrev = nullptr;
    // Holds nothing usable: a new token, or one discarded later.
    bool bEmpty = true;
    // Takes part in the analysis and counts as selected: set for the tokens
    // inside the user's selection, cleared on empty tokens when a page's
    // tokens are complete.
    bool bActive = false;
    std::u16string sText;
    // The x of each character's left edge.
    std::vector<float> vCharX;
    float fXMin;
    // The right edge in use.
    float fXMax = 0.0f;
    // The right edge of the last glyph that is no space.
    float fXMaxRaw = 0.0f;
    // The right edge including trailing spaces while the token is built.
    float fXMaxClosed = 0.0f;
    float fYBottom;
    float fYTop;
    std::int32_t iZOrder = 0;
    std::int32_t iRotation = 0;
    // Row (1-based), y of that row and column (1-based) for the writers;
    // -1 until the positions are computed.
    std::int32_t iRow = -1;
    std::int32_t iRowY = -1;
    std::int32_t iColumn = -1;
    bool bFromPlainText;
};

} // namespace VUD
} // namespace Corvanta
