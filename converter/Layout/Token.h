#pragma once
// One element of a page's layout: a word or run of text, an image placed on
// the page, or a form widget (ControlToken). The tokens of a page form a
// doubly linked chain owned by the page's Tokenizer; a second back link,
// pPrevInStream, keeps the order in which the tokens were made.
//
// Coordinates are page points of the page as displayed, y growing downwards:
// a token's box runs from fXMin to fXMax and from fYTop to fYBottom (its
// baseline). The analysis passes read and write the fields directly.
//
// sText, vFontIds and vCharX always have one length: every character edit
// checks it first and fails with ERR_INCONSISTENCY when they differ.
// vCharInk follows them through every edit while it has their length too;
// a token whose characters were set another way has no ink (an empty or
// shorter vector), and readers then take the characters' positions alone.
// Deleting a token never unlinks it.

#include "converter/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class Image;

// Characters of a token's text. A character beyond U+FFFF is stored as two
// units, a surrogate pair; every measure per character (the mean width, the
// number of characters a word has) counts it once, as its twin in the basic
// plane is counted.
inline bool IsPairSecondHalf(const std::u16string& text, std::size_t i)
{
    return i > 0 && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF && text[i - 1] >= 0xD800 &&
           text[i - 1] <= 0xDBFF;
}

// The number of characters of `text`: a surrogate pair counts once. With
// `upTo`, counting stops past upTo characters (upTo + 1 is returned then), so
// that a test against a small count reads no more of a long token.
inline std::size_t CharCount(const std::u16string& text, std::size_t upTo = static_cast<std::size_t>(-1))
{
    // A pair takes two units, so n units are at least (n + 1) / 2
    // characters: a text that long is past upTo without counting.
    if (upTo < (text.size() + 1) / 2)
        return upTo + 1;
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size() && n <= upTo; ++i)
        n += IsPairSecondHalf(text, i) ? 0 : 1;
    return n;
}

// The unit after the character that starts at unit i of `text` (i + 2 for
// a pair, i + 1 otherwise).
inline std::size_t CharEnd(const std::u16string& text, std::size_t i)
{
    return i + (IsPairSecondHalf(text, i + 1) ? 2 : 1);
}

// The character that unit i of `text` belongs to: either half of a pair
// gives the pair's code point, a lone surrogate itself.
inline char32_t CodePointAt(const std::u16string& text, std::size_t i)
{
    if (i >= text.size())
        return 0;
    if (IsPairSecondHalf(text, i))
        --i;
    const char32_t c = text[i];
    if (IsPairSecondHalf(text, i + 1))
        return 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
    return c;
}

// Whether `c` is a letter of the mathematical alphanumerics (U+1D400 to
// U+1D7CB without the nablas and partial signs among them): as much a
// letter as its twin in the basic plane.
inline bool IsMathLetter(char32_t c)
{
    if (c < 0x1D400 || c > 0x1D7CB)
        return false;
    for (const char32_t sign :
         {0x1D6C1, 0x1D6DB, 0x1D6FB, 0x1D715, 0x1D735, 0x1D74F, 0x1D76F, 0x1D789, 0x1D7A9, 0x1D7C3})
        if (c == sign)
            return false;
    return true;
}

// Whether `c` is a sign of a formula: a mathematical alphanumeric character
// (U+1D400 to U+1D7FF) or a letter of the letterlike block that stands in
// for one of its holes, an operator, relation or arrow (+ < = >, the
// plus-minus, times, division and not signs, the arrows, the mathematical
// operators and their supplements, the floor and ceiling brackets). Typeset
// formulas space these by their class (a thin space after an operator name
// or a large operator, a medium one around a binary operator), not by the
// letter spacing of their font.
inline bool IsMathSign(char32_t c)
{
    if (c < 0x80)
        return c == U'+' || c == U'<' || c == U'=' || c == U'>';
    if (c == 0x00AC || c == 0x00B1 || c == 0x00D7 || c == 0x00F7)
        return true;
    if ((c >= 0x2190 && c <= 0x22FF) || (c >= 0x2308 && c <= 0x230B) || (c >= 0x27C0 && c <= 0x27E5) ||
        (c >= 0x27F0 && c <= 0x27FF) || (c >= 0x2900 && c <= 0x2982) || (c >= 0x2999 && c <= 0x29D7) ||
        (c >= 0x29DC && c <= 0x29FB) || (c >= 0x29FE && c <= 0x2AFF) || (c >= 0x1D400 && c <= 0x1D7FF))
        return true;
    for (const char32_t hole :
         {0x2102, 0x210A, 0x210B, 0x210C, 0x210D, 0x210E, 0x2110, 0x2111, 0x2112, 0x2115, 0x2119, 0x211A,
          0x211B, 0x211C, 0x211D, 0x2124, 0x2128, 0x212C, 0x212D, 0x212F, 0x2130, 0x2131, 0x2133, 0x2134})
        if (c == hole)
            return true;
    return false;
}

// A pending row of leader dots between two tokens; the tokenizer keeps one.
struct DotsBeforeToken {
    // Right end and baseline of the dot row.
    double dX = 0.0;
    double dY = 0.0;
    std::uint32_t uCount = 0;
    // The row waits for the token after it.
    bool bPending = false;
    // A row of asterisks was just removed: the next short one goes too.
    bool bStars = false;
};

class Token {
public:
    enum Type : std::int32_t {
        Text = 0,
        Image = 1,
        Control = 2,
    };

    // A raised or lowered range of characters: 0-based indices, both
    // included, in the order recorded.
    struct SubSupScript {
        std::int32_t iFirst = 0;
        std::int32_t iLast = 0;
        // 1 superscript, 0 subscript.
        std::uint8_t uKind = 0;
    };

    // A range of characters that links to a web address: 1-based positions,
    // both included.
    // What the page shows of one character's glyph: its box from left to
    // right, cut to the clip it was drawn under, the index of the content
    // operator that drew it, and the baseline it was drawn on (when
    // bBaseline). A character no glyph drew (an inferred space) shows
    // nothing: left and right at its x, operator -1, no baseline.
    struct CharInk {
        float fLeft = 0.0f;
        float fRight = 0.0f;
        std::int32_t iZOrder = -1;
        float fBaseline = 0.0f;
        bool bBaseline = false;
        // The glyph had no advance of its own (it took its font's em box):
        // one layer of a sign stacked at a point, which a glyph drawn over
        // it with an advance does not hide.
        bool bNoAdvance = false;
        // The glyph is a plot's marker (of a font without advances): with
        // the other layers of its marker a word of its own.
        bool bMarker = false;
    };

    struct HyperLink {
        std::int32_t iFirst = 0;
        std::int32_t iLast = 0;
        std::wstring sUrl;
    };

    // The fraction of a glyph height by which vertical tests lower tops and
    // raise bottoms.
    static constexpr double dYTopBotDiffRate = 0.13;
    // The largest step of the baseline from one word to the next on a
    // tilted line (the text layer of a page scanned a little askew, each
    // word on a baseline of its own), in glyph heights.
    static constexpr double dTiltStepRate = 0.2;

    // A fresh, empty token of `type` with the box's left edge, baseline and
    // top; its right edge is set by the glyphs appended, or by the caller.
    Token(Type type, float xMin, float yBottom, float xMax, float yTop, bool fromPlainText);
    virtual ~Token();
    // Every field, chain links included.
    Token(const Token&) = default;
    Token& operator=(const Token&) = default;

    // Makes the record a fresh token of the given kind and box, reusing its
    // storage: no characters, no stream or overlap link, no link or
    // raised/lowered ranges. Its place in the chain (pNext, pPrev) is kept.
    // The right edge is taken from `xMax` only for rotated text.
    void CreateToken(Type type, float xMin, float yBottom, float xMax, float yTop, bool fromPlainText, int zOrder,
                     int clipId, int rotation);
    // Every field but pNext, pPrev, pPrevInStream, pOverlapped and bOverlaps.
    void CopyWithoutLinks(const Token& other);
    // Empties the characters and raised/lowered ranges, then CopyWithoutLinks.
    void CleanAndCopyWithoutLinks(const Token& other);

    // Character edits; each keeps the raised and lowered ranges on their
    // characters.
    void PushFrontChar(UCS2Char ch, FontID font, float x);
    void PushBackChar(UCS2Char ch, FontID font, float x, bool updateScripts);
    // Takes the advance `w` of the character just appended into the mean
    // width: the second half of a pair adds its share of the advance to the
    // character it completes.
    void CountCharWidth(float w);
    // The second halves of pairs that CountCharWidth has met: the mean is
    // over the token's units less these.
    std::size_t uPairHalves = 0;
    // ERR_OUT_OF_RANGE for an index past the end.
    void InsertChar(std::size_t index, UCS2Char ch, FontID font, float x);
    // ERR_OBJ_NOT_SUPPORTED_OPERATION on an empty token.
    void RemoveFirstChar();
    // Sets the three right edges to the x of the last character, then
    // removes it. ERR_OBJ_NOT_SUPPORTED_OPERATION on an empty token.
    void RemoveLastChar();
    // ERR_OBJ_NOT_SUPPORTED_OPERATION (the index as extra value) for an
    // index at or past the end.
    void RemoveChar(std::size_t index);
    // Removes the first character unless the token is empty or a raised or
    // lowered range starts there; link ranges follow (a one-character range
    // moves down, the first longer one is dropped). The left edge becomes
    // the new first character's x.
    bool Delete1stCharFromToken();
    void UpdateSubSupScriptsAfterCharAdd(std::size_t index);
    void UpdateSubSupScriptsAfterCharRemove(std::size_t index);

    // Distance from x to the nearest space of the token on one side
    // (direction < 0: to the left), -1 for an x outside the token.
    double dDistToSpace(double x, int direction) const;
    // Whether (x, y) lies inside the box shrunk by margin times its height.
    bool bIsInside(double x, double y, double margin) const;
    // Exchanges the token with its pPrev in the chain (the owner updates its
    // chain head). Returns this token.
    Token* SwapTokenWithPrev();

    // Finishes a token after its last character: repeat rows and dot rows,
    // trailing spaces, date and number kinds, font statistics, minimum
    // width, dot leaders, rotated text. `flag` has no effect. `document` is
    // required (ERR_WRONG_PARAM without); `dots` may be null. A token of
    // dots only is removed when it is a leader (of the word before it, or
    // of the token after it with DotsAfterToken off), and kept as text
    // otherwise.
    void CloseToken(bool flag, DotsBeforeToken* dots, Document* document);
    // Empties a token that closing removes (a row of underscores drawn in
    // pieces to its left with it) and, unless it overlaps, moves it off the
    // page.
    void Discard();
    // Adds a dot or blank of the leader after the token: `ch` drawn at x by
    // `font`, `right` the right end of what stands before it on the line;
    // a dot more than `wordGap` after it is preceded by a blank. Blanks
    // never double.
    void AddLeaderChar(UCS2Char ch, FontID font, float x, float right, float wordGap);
    // AddLeaderChar for each dot of `source` from index `first` on (its
    // blanks are left to the gaps), `right` where what precedes them ends.
    void AddLeaderCharsOf(const Token& source, std::size_t first, float right, float wordGap);
    // Moves the leader into the text where the page draws it: after the
    // last character (a blank that would end the text is left out), or
    // before the first when it lies left of the text (the leader before a
    // token, bDotsBefore); no effect without a leader.
    void AppendDrawnLeader();
    // Records the web addresses found in the text as link ranges (at most
    // two in all).
    void SearchForHyper();

    // Rotated text that its closing kept out of the flow (set aside with
    // its characters): the writers place it on its own, as a text box or
    // word art, or paint it into the page background.
    bool IsRotatedTextSetAside() const { return iRotation != 0 && bSetAside && !sText.empty(); }

    // The number of link ranges that a reader may use, clamped to the
    // two slots.
    int GetLinkCount() const;

    Type iType;
    Token* pNext = nullptr;
    Token* pPrev = nullptr;
    // The token made just before this one, in content order.
    Token* pPrevInStream = nullptr;
    // An earlier token that this token was drawn over.
    Token* pOverlapped = nullptr;
    // Holds nothing usable: a new token, or one discarded later.
    bool bEmpty = true;
    // Out of the text flow and never reused.
    bool bSetAside = false;
    // Takes part in the analysis and counts as selected.
    bool bActive = false;
    // A row of one repeated symbol kept for the spreadsheet writers: 1 all
    // "=", 2 another symbol, 0 none.
    std::int32_t iRepeatKind = 0;
    std::int32_t iDateKind = -1;
    std::u16string sText;
    std::vector<FontID> vFontIds;
    // The font of all non-space characters, 0 when they differ.
    FontID uUniformFontId = 0;
    double dFontSize = 0.0;
    double dLengthInWord = 0.0;
    double dCompression = 0.0;
    // The x of each character's left edge.
    std::vector<float> vCharX;
    // Per character, what its glyph shows (see CharInk); HasInk tells
    // whether it is in step with the text.
    std::vector<CharInk> vCharInk;
    bool HasInk() const { return vCharInk.size() == sText.size() && !sText.empty(); }
    float fXMin;
    // The right edge in use.
    float fXMax = 0.0f;
    // The right edge of the last glyph that is no space.
    float fXMaxRaw = 0.0f;
    // The right edge including trailing spaces while the token is built.
    float fXMaxClosed = 0.0f;
    float fYBottom;
    float fYTop;
    // The baseline of the text beside the token on its line where the
    // token's own differs (a large list number set lower or higher than
    // the smaller words it numbers): the token's row is the line of that
    // text. Negative when the token's row is its own.
    float fLineBottom = -1.0f;
    float RowBottom() const { return fLineBottom >= 0.0f ? fLineBottom : fYBottom; }
    std::int32_t iZOrder = 0;
    std::int32_t iRotation = 0;
    // The mean advance of the token's characters, a surrogate pair counted
    // as one character (see CountCharWidth).
    float fAvgCharWidth = 0.0f;
    float fCharHeight = 0.0f;
    bool bInParagraph = false;
    bool bInColumnParagraph = false;
    std::int32_t iColParCount = 0;
    std::int32_t iColParState = 0;
    std::int32_t iBlock = -1;
    // Row (1-based), y of that row and column (1-based) for the writers;
    // -1 until the positions are computed.
    std::int32_t iRow = -1;
    std::int32_t iRowY = -1;
    std::int32_t iColumn = -1;
    std::int32_t iColParColumn = 1;
    bool bColParBreak = false;
    bool bIsNumber = false;
    // A dot leader precedes the token (its dots then in sLeaderText).
    bool bDotsBefore = false;
    // Right end of the dot leader that follows the token, -1 when none.
    float fDotsEndX = -1.0f;
    // That leader as the page draws it: its dots, with one blank wherever
    // the page leaves a word gap (first when the leader starts away from
    // the text), and the x and font of each character. The writers that
    // give the text as it flows write it after the text
    // (AppendDrawnLeader); the others draw the leader as a tab.
    std::u16string sLeaderText;
    std::vector<float> vLeaderX;
    std::vector<FontID> vLeaderFontIds;
    bool bOverlaps = false;
    // 0 body, 1 header, 2 footer.
    std::int32_t iHeadFoot = 0;
    std::int32_t iWordTable = -1;
    std::int32_t iLinkCount = 0;
    // The link of the page that the latest characters fall in, -1 none.
    std::int32_t iLinkIndex = -1;
    std::array<HyperLink, 2> aLinks;
    std::vector<SubSupScript> vSubSupScripts;
    std::uint32_t uColumnAlignment = 0;
    std::int32_t iAlignment = 0;
    bool bFromPlainText;
    std::shared_ptr<VUD::Image> pImage;
    Color uImageColor = 0xff000000u;
    std::uint32_t uImageRotation = 0;
    bool bImageFlipped = false;
    // Visible part of the image: left, top, width, height as fractions.
    std::array<double, 4> rImageCrop{{0.0, 0.0, 1.0, 1.0}};
    std::int32_t iClipId = -1;
    bool bClipped = false;

private:
    // ERR_INCONSISTENCY raised at `function` when the three character
    // vectors differ in length.
    void CheckLengths(const char* function, unsigned line) const;
};

// Letters and digits of Latin-1 and beyond: 128 counts, 192 to 255 count
// (215 and 247 only when the platform calls them letters or digits).
bool Latin1Extended_isalnum(int c);

} // namespace VUD
} // namespace Corvanta
