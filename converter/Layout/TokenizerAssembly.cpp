// Glyph-to-token assembly: every glyph of a page, and every image drawn on
// it, enters the token chain through AddNewGlyph. In a fixed order a glyph is
// dropped, split (ligatures), counted into a dot leader, hidden under a later
// opaque drawing, absorbed by a glyph drawn at the same place
// (TokenizerOverlap.cpp), appended to the current token, with inferred spaces
// and raised or lowered marks, or made the start of a new token.

#include "converter/Layout/TokenizerAssembly.h"
#include "converter/CharRemap.h"
#include "converter/Document.h"
#include "converter/FontNames.h"
#include "converter/Layout/Draw.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/NumberRecognition.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <utility>

namespace Corvanta {
namespace VUD {

namespace {

constexpr double kPi = 3.14159265359;
// Walks along pPrevInStream stop here, so that a loop of links cannot hang.
constexpr std::size_t kMaxWalk = 1000000;
// Tokens of spaces alone that a combining mark looks back over for its base.
constexpr std::size_t kMarkLookBack = 4;
// No token grows past this many characters through the extra spaces of
// wide gaps (a word gap still gets its one space beyond it).
constexpr std::size_t kMaxTokenChars = 999;
// How far apart, in ems, two baselines may lie and still be one line of
// text drawn at one place.
constexpr double kOneLineEm = 0.05;

bool IsDigit(UCS2Char c)
{
    return c >= u'0' && c <= u'9';
}

bool IsLetter(UCS2Char c)
{
    if (c < 128)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return std::iswalpha(static_cast<wint_t>(c)) != 0;
}

bool Between(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// The tracker size of a character as a whole number; false without tracker.
bool TrackerSize(const Document& document, FontID id, int& size)
{
    const FontTracker* tracker = document.OutputFonts.TrackerAt(id);
    if (!tracker)
        return false;
    size = static_cast<int>(tracker->size);
    return true;
}

// IsAnyKindOfNumber for the text of a token that is built: a text longer
// than a token is ever examined is no number (the test reads it whole, and
// it is asked for every glyph). A text with a unit outside the number
// alphabet is no number whatever else it holds: `notNumberAt` remembers
// where the last such unit stood, so that the growing token of a word is
// answered by one unit instead of a new reading of the whole text.
bool NumberText(const std::u16string& text, bool trailMinus, bool decimalComma, std::size_t& notNumberAt)
{
    const std::size_t n = text.size();
    if (n > kMaxTokenChars)
        return false;
    if (notNumberAt < n && !IsNumberAlphabet(text[notNumberAt]))
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!IsNumberAlphabet(text[i])) {
            notNumberAt = i;
            return false;
        }
    return IsAnyKindOfNumber(text, trailMinus, 0, decimalComma);
}

bool LastRangeEndsAt(const Token& t, std::int64_t index)
{
    return !t.vSubSupScripts.empty() && t.vSubSupScripts.back().iLast == index;
}

// Where a glyph of index size may start to join the token: after its
// right end, or, when the token ends in a raised or lowered range, from the
// start of that range (the second index stacked on a symbol starts under or
// over the first).
float IndexReachStart(const Token& t)
{
    const std::size_t n = t.sText.size();
    if (n == 0 || !LastRangeEndsAt(t, static_cast<std::int64_t>(n) - 1))
        return t.fXMaxRaw;
    const std::int32_t first = t.vSubSupScripts.back().iFirst;
    if (first < 0 || static_cast<std::size_t>(first) >= t.vCharX.size())
        return t.fXMaxRaw;
    return std::min(t.fXMaxRaw, t.vCharX[static_cast<std::size_t>(first)]);
}

// Whether the token so far holds only a few glyphs of index size (at most
// four fifths of the size S of the glyph at x, w wide, that follows them),
// not right after the text before them: the indices written before a
// symbol, which carry no baseline of the line.
bool IndicesOnly(const Document& document, const Token& t, float x, float w, int S)
{
    constexpr std::size_t kMaxIndexGlyphs = 6;
    const std::size_t n = t.sText.size();
    if (n == 0 || n > kMaxIndexGlyphs || S <= 0 || !t.vSubSupScripts.empty() || t.vFontIds.size() < n)
        return false;
    if (x < t.fXMaxClosed - 0.5f * w)
        return false;
    // Indices right after the text before them on their line are that
    // text's own (the subscript of a function's name that starts a token),
    // unless that text is or ends in an index they stand under or over.
    if (const Token* before = t.pPrevInStream; before && before != &t && !before->bEmpty) {
        const float gap = t.fXMin - before->fXMaxClosed;
        const float height = before->fYBottom - before->fYTop;
        const bool stacked = !before->sText.empty() &&
                             LastRangeEndsAt(*before, static_cast<std::int64_t>(before->sText.size()) - 1);
        if (!stacked && before->fXMin < t.fXMin - 0.5f * height && gap > -0.5f * height && gap < 0.3f * height &&
            t.fYBottom > before->fYTop && t.fYTop < before->fYBottom)
            return false;
    }
    // The spaces inferred between indices that stand apart (a symbol's
    // lower left and lower right index, the symbol itself read into
    // another token) are no glyphs of their own.
    std::size_t glyphs = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (t.sText[i] == u' ')
            continue;
        int size = 0;
        if (!TrackerSize(document, t.vFontIds[i], size) || size <= 0 || 5 * size > 4 * S)
            return false;
        ++glyphs;
    }
    return glyphs > 0;
}

bool IsHighSurrogate(UCS2Char c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(UCS2Char c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}


// Whether the glyph of unit `c`, followed by `next`, is a letter: a pair's
// first half stands for the whole character.
bool IsLetterGlyph(UCS2Char c, UCS2Char next)
{
    if (!IsHighSurrogate(c))
        return IsLetter(c);
    if (!IsLowSurrogate(next))
        return false;
    const char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(next) - 0xDC00);
    return IsMathLetter(cp) || std::iswalpha(static_cast<wint_t>(cp)) != 0;
}

// Whether a letter or figure c of size S on baseline y goes on on the line
// of the token's text of its size rather than over or under it: the last
// letter or figure before it of that size, outside any index, was drawn on
// y, or the token so far holds one sign only (a low opening quote drawn
// lowered) and no letter or figure to be raised over. The token's
// baseline may lie elsewhere: a margin note in smaller type, on a lower
// baseline, that the line's text goes on from, or a low quote before the
// word. A last letter of that size drawn off its line without being taken
// for an index (the lowered E of the TeX logo, set back over the T) leaves
// the measure to the letter before it.
bool OnLineOfItsSize(const Document& document, const Token& t, UCS2Char c, UCS2Char next, float y, float h, int S)
{
    if (!t.HasInk() || t.vCharX.size() != t.sText.size() || !(IsLetterGlyph(c, next) || IsDigit(c)))
        return false;
    int letters = 0;
    for (std::size_t m = t.sText.size(); m > 0; --m) {
        const std::size_t i = m - 1;
        const UCS2Char c = t.sText[i];
        if (IsSpace(c) || IsLowSurrogate(c) || !(IsLetter(c) || IsDigit(c) || IsHighSurrogate(c)))
            continue;
        for (const Token::SubSupScript& r : t.vSubSupScripts)
            if (r.iFirst <= static_cast<std::int32_t>(i) && static_cast<std::int32_t>(i) <= r.iLast)
                return false;
        int size = 0;
        if (!TrackerSize(document, t.vFontIds[i], size) || std::abs(size - S) > 1)
            return false;
        const Token::CharInk& ink = t.vCharInk[i];
        if (ink.bBaseline && std::fabs(ink.fBaseline - y) <= 0.1f * std::fabs(h))
            return true;
        if (!ink.bBaseline || ++letters == 2)
            return false;
    }
    return t.sText.size() == 1;
}

// Whether the token's text so far is raised or lowered indices alone, from
// its first character on, each clearly smaller than a glyph of size S (a
// footnote's mark at the start of its text, an isotope's mass number).
bool LeadingIndicesOnly(const Document& document, const Token& t, int S)
{
    const std::size_t n = t.sText.size();
    if (n == 0 || S <= 0 || t.vSubSupScripts.empty() || t.vFontIds.size() < n)
        return false;
    std::size_t covered = 0;
    for (const Token::SubSupScript& range : t.vSubSupScripts) {
        if (range.iFirst < 0 || range.iLast < range.iFirst || static_cast<std::size_t>(range.iFirst) > covered)
            return false;
        covered = std::max(covered, static_cast<std::size_t>(range.iLast) + 1);
    }
    if (covered < n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (IsSpace(t.sText[i]))
            continue;
        int size = 0;
        if (!TrackerSize(document, t.vFontIds[i], size) || size <= 0 || 5 * size > 4 * S)
            return false;
    }
    return true;
}

// The character of a glyph's unit `c`, followed by `next`: a pair's first
// half stands for the whole character.
char32_t GlyphCodePoint(UCS2Char c, UCS2Char next)
{
    if (!IsHighSurrogate(c) || !IsLowSurrogate(next))
        return c;
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (static_cast<char32_t>(next) - 0xDC00);
}

// Units a formula reaches back over: a gap this close after a sign of a
// formula (an operator name after its relation, "= lim sup") is spaced as
// the formula is.
constexpr std::size_t kFormulaReach = 12;

// A letter of the mathematical alphanumerics or of the letterlike symbols
// that fill their holes.
bool IsFormulaLetter(char32_t c)
{
    return IsMathLetter(c) || (c >= 0x2100 && c <= 0x214F && IsMathSign(c));
}

// Whether the gap between the first n units of `text` and a glyph of `next`
// lies in a formula (see the inferred spaces of AppendToCurrent).
bool FormulaGap(const std::u16string& text, std::size_t n, char32_t next)
{
    const char32_t before = CodePointAt(text, n - 1);
    const auto blank = [](char32_t c) { return c < 0x10000 && IsSpace(static_cast<UCS2Char>(c)); };
    if (blank(next) || blank(before))
        return false;
    const bool letterBefore = IsFormulaLetter(before);
    const bool letterNext = IsFormulaLetter(next);
    if (letterBefore != letterNext)
        return true;
    if (IsMathSign(next) && !letterNext)
        return true;
    const std::size_t end = std::min(n, text.size());
    for (std::size_t i = end; i > 0 && end - i < kFormulaReach; --i) {
        const char32_t c = CodePointAt(text, i - 1);
        if (IsMathSign(c) && !IsFormulaLetter(c))
            return true;
    }
    return false;
}

// The advance of the character that a glyph of unit `c`, followed by
// `next`, starts: the first half of a surrogate pair carries half of its
// character's advance `w` (the second half the rest), and the tests that
// place a character by its width take the whole.
float CharAdvance(UCS2Char c, UCS2Char next, float w)
{
    return IsHighSurrogate(c) && IsLowSurrogate(next) ? 2.0f * w : w;
}

// Whether the character that ends at unit n - 1 of `text` is a letter.
bool LastCharIsLetter(const std::u16string& text, std::size_t n)
{
    if (n == 0 || n > text.size())
        return false;
    if (IsPairSecondHalf(text, n - 1))
        return IsLetterGlyph(text[n - 2], text[n - 1]);
    return IsLetter(text[n - 1]);
}

// Whether a short token reads as the label of what follows it: a number,
// a letter or a word (with its punctuation: "1.", "(b)", "Q:"), or a
// bullet. A large operator or bracket alone is no label.
bool LabelText(const std::u16string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const UCS2Char c = text[i];
        if (IsDigit(c) || IsLetter(c) || (i + 1 < text.size() && IsLetterGlyph(c, text[i + 1])))
            return true;
        if (c == 0x2022 || c == 0x2023 || c == 0x25CF || c == 0x25E6 || c == 0x25A0 || c == 0x25AA ||
            c == 0x25B8 || c == 0x25BA || c == 0x27A2 || c == 0x2043 || c == 0x2013 || c == 0x2014)
            return true;
    }
    return false;
}

// A spacing accent (grave, circumflex, diaeresis, macron, acute, cedilla,
// the spacing modifiers, the Greek and kana spacing accents): drawn without
// advance, it sits on the letter it follows.
bool IsSpacingAccent(UCS2Char c)
{
    return c == u'^' || c == u'`' || c == 0x00A8 || c == 0x00AF || c == 0x00B4 || c == 0x00B8 ||
           (c >= 0x02B9 && c <= 0x02FF) || c == 0x0384 || c == 0x0385 || (c >= 0x1FBD && c <= 0x1FC1) ||
           (c >= 0x1FCD && c <= 0x1FCF) || (c >= 0x1FDD && c <= 0x1FDF) || (c >= 0x1FED && c <= 0x1FEF) ||
           c == 0x1FFD || c == 0x1FFE || c == 0x309B || c == 0x309C || c == 0xFF3E || c == 0xFF40 || c == 0xFFE3;
}

// Whether a glyph of `c` drawn without advance shows anything: blanks and
// the invisible format characters (soft hyphen, zero-width spaces and
// joiners, direction marks, the byte order mark) take no place.
bool HasInk(UCS2Char c)
{
    if (IsSpace(c) || c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x00AD || c == 0xFEFF)
        return false;
    return !((c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x2060 && c <= 0x206F));
}

// The width of the box a glyph without advance takes from its font's em
// (the glyph height): a whole em for the wide characters of East Asian
// text (CJK ideographs, kana, hangul, full-width forms; the high surrogates
// of the ideograph planes and of the emoji), half an em for any other.
float EmBoxWidth(UCS2Char c, float h)
{
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
                      (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
                      (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xD83C && c <= 0xD83E) ||
                      (c >= 0xD840 && c <= 0xD87F) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE10 && c <= 0xFE19) ||
                      (c >= 0xFE30 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
    return (wide ? 1.0f : 0.5f) * std::fabs(h);
}

// East Asian punctuation whose ink fills one half of its em box: commas,
// stops and closing brackets and quotes the left half, opening ones the
// right (the quotes only where they are set a full em wide).
// Typesetters that squeeze the blank half (TeX's CJK packages, pTeX's
// metrics) draw the next character inside the box, or the bracket's box
// over the character before.
bool InkOnLeftHalf(UCS2Char c)
{
    switch (c) {
    case 0x2019: case 0x201D: case 0x3001: case 0x3002: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011: case 0x3015:
    case 0x3017: case 0x3019: case 0x301B: case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A:
    case 0xFF1B: case 0xFF1F: case 0xFF3D: case 0xFF5D: case 0xFF60: case 0xFF61: case 0xFF63: case 0xFF64:
        return true;
    default:
        return false;
    }
}
bool InkOnRightHalf(UCS2Char c)
{
    switch (c) {
    case 0x2018: case 0x201C: case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3014: case 0x3016: case 0x3018:
    case 0x301A: case 0xFF08: case 0xFF3B: case 0xFF5B: case 0xFF5F: case 0xFF62:
        return true;
    default:
        return false;
    }
}

// The combining marks drawn through their base (strokes, slashes, the
// enclosing reverse solidus and its kin): TeX's negation slash is one.
bool IsOverlayMark(UCS2Char c)
{
    return (c >= 0x0334 && c <= 0x0338) || c == 0x20D2 || c == 0x20D3 || c == 0x20E5 || c == 0x20E6 ||
           c == 0x20EA || c == 0x20EB;
}

// Combining marks and letters of the right-to-left scripts (Hebrew, Arabic,
// Syriac, Thaana and their extensions, the presentation forms).
bool IsRightToLeftMark(UCS2Char c)
{
    return IsCombiningMark(c) && ((c >= 0x0590 && c <= 0x08FF) || c == 0xFB1E);
}
bool IsRightToLeftLetter(UCS2Char c)
{
    return !IsCombiningMark(c) &&
           ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE));
}

} // namespace

Tokenizer::GlyphRun::GlyphRun(Tokenizer& tokenizer) : m_tokenizer(tokenizer)
{
    ++m_tokenizer.uChainChanges;
    m_tokenizer.pRunPage = m_tokenizer.pPage.lock();
    m_tokenizer.bInGlyphRun = true;
}

Tokenizer::GlyphRun::~GlyphRun()
{
    m_tokenizer.bInGlyphRun = false;
    m_tokenizer.pRunPage.reset();
    ++m_tokenizer.uChainChanges;
    m_tokenizer.oLineNeighbours = LineNeighbours();
    m_tokenizer.oBandTokens = BandTokens();
}

FontID Tokenizer::GlyphFontId(const NewGlyph& g, UCS2Char ch)
{
    const bool rich = IsCharInRichCharSet(ch);
    // The table has one id for each key: the glyph's own id answers for a
    // character of the same set.
    if (g.fontId != 0 && rich == g.fontIdRich)
        return g.fontId;
    return pDocument->OutputFonts.GetFontID(g.font().get(), g.h, g.color, rich);
}

[[gnu::always_inline]] inline void
Tokenizer::AddGlyphInline(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                          const std::shared_ptr<Font>& pFont, bool bImage, const std::shared_ptr<Image>& pImage,
                          Color uImageColor, unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces,
                          bool bGridGap, int iZOrder, const RectF* pCrop, int iClipId, int iRotation, bool bClipped,
                          UCS2Char uNextChar)
{
    const Options& options = pDocument->ConvOptions;
    const bool keepAll = options.GetKeepAllSpaces();
    Token* cur = pCurrent;
    // The caller's word on this glyph's ink holds for this call only.
    const GlyphInk ink = oNextGlyphInk;
    oNextGlyphInk.bSet = false;
    const bool joins = bNextGlyphJoins;
    bNextGlyphJoins = false;
    const bool beforeBase = bNextMarkBeforeBase;
    bNextMarkBeforeBase = false;

    // Entry filters. A glyph placed by a broken matrix can carry infinite
    // or undefined values, which every later comparison would take for
    // false: such a glyph has no place on the page.
    if (!std::isfinite(fX) || !std::isfinite(fY) || !std::isfinite(fWidth) || !std::isfinite(fHeight))
        return;
    if (cur && cur->sText.empty())
        fMinGlyphGap = fMaxGlyphGap = -1.0f;
    // Text of any size the page shows is read, the smallest print and a
    // figure's labels too; a glyph without a height has no size to measure
    // it by.
    if (!bImage && !(fHeight > 0.0f) && !pDocument->CADConversion)
        return;
    if (!bImage && uChar == u'_' && options.GetRemoveAllUnderscores())
        return;
    if (cur && CharCount(cur->sText, 1) <= 1) {
        dFirstGap = -1.0;
        bFirstGapPending = false;
    }
    // A glyph without an advance of its own (a font whose widths are 0, as
    // vertical text set glyph by glyph writes them, or a damaged width).
    bool noAdvance = false;
    const bool lastAdvanced = bLastGlyphAdvanced;
    if (!bImage && fWidth > 0.0f)
        bLastGlyphAdvanced = true;
    if (!bImage && !(fWidth > 0.0f)) {
        // A combining mark belongs to the character it was drawn on, and
        // so does the second half of a surrogate pair: it joins the current
        // word when it lies over or right after that word's last character.
        if (pFont && (IsCombiningMark(uChar) ||
                      (IsLowSurrogate(uChar) && cur && !cur->sText.empty() && IsHighSurrogate(cur->sText.back())))) {
            if (bMarkWaitsForNextGlyph(uChar, beforeBase, fX, fY, fHeight, iRotation))
                vPendingMarks.push_back({uChar, fX, fY, fHeight, iRotation});
            else
                AttachMark(uChar, fX, fY, fHeight, iRotation);
            return;
        }
        // A letter of the character before it (the rest of a replacement
        // text, a letter a map entry gives after a mark) joins it the same
        // way; without such a character it stands for itself as below.
        if (pFont && joins && HasInk(uChar) && AttachMark(uChar, fX, fY, fHeight, iRotation))
            return;
        // A spacing accent makes the letter under it an accented letter
        // where one exists, as an accent with an advance does.
        if (pFont && IsSpacingAccent(uChar)) {
            PutAccentOnLastLetter(uChar, fX, fY, fHeight, iRotation);
            return;
        }
        if (!pFont || !HasInk(uChar))
            return;
        // A letter drawn on the last character read, which has an advance
        // of its own (a vowel sign that a font without a Unicode map of its
        // marks draws under or over its consonant, with a width of 0),
        // belongs to that character, after it, as pdftotext reads it.
        if (lastAdvanced && iRotation == 0 && !bPlainTextSource && cur && cur->iType == Token::Text && !cur->bEmpty &&
            !cur->sText.empty() && !cur->vCharX.empty() && !IsSpace(cur->sText.back()) && cur->sText.back() != uChar &&
            fX >= cur->vCharX.back() - 0.25f * std::fabs(fHeight) && fX <= cur->fXMaxRaw + 0.05f * std::fabs(fHeight) &&
            AttachMark(uChar, fX, fY, fHeight, iRotation))
            return;
        // Any other visible character stands for itself: it takes the box
        // its font's em gives it. One that repeats a character already read
        // at its place (a shadow, fake bold) is dropped by the overlap step.
        fWidth = EmBoxWidth(uChar, fHeight);
        // A plot's marker (a glyph of a font without advances) is drawn
        // around its point: its box is centred there.
        if (pFont && pFont->noAdvances)
            fX -= 0.5f * fWidth;
        noAdvance = true;
        bLastGlyphAdvanced = false;
    }
    // Every source gives its text a font (the PDF source falls back on the
    // document's); a text glyph without one has no size to measure it by.
    if (!bImage && !pFont)
        return;

    NewGlyph g;
    g.ch = uChar;
    g.x = fX;
    g.y = fY;
    g.h = fHeight;
    g.color = uColor;
    g.fontHeld = &pFont;
    g.keepSpaces = bKeepSpaces;
    g.z = iZOrder;
    g.clipId = iClipId;
    g.r = iRotation;
    g.next = uNextChar;
    g.noAdvance = noAdvance;
    if (pFont) {
        g.fontIdRich = IsCharInRichCharSet(uChar);
        g.fontId = pDocument->OutputFonts.GetFontID(pFont.get(), fHeight, uColor, g.fontIdRich);
        if (const FontTracker* tracker = pDocument->OutputFonts.TrackerAt(g.fontId)) {
            g.S = static_cast<int>(tracker->size + 0.07);
            g.tracker = tracker;
        }
    }
    if ((g.ch == 0x201C || g.ch == 0x201D) && g.FontName() == L"Arial Unicode MS")
        g.ch = u'"';
    else if (g.ch == 0xFFFD && g.FontName() == L"Arial")
        g.ch = u'.';

    if (g.ch == iGlyphState && g.ch == u'_' && bGlyphFlag)
        return;
    iGlyphState = g.ch;
    bGlyphFlag = false;

    g.inkLeft = ink.bSet ? ink.fLeft : fX;
    g.inkRight = ink.bSet ? ink.fRight : fX + fWidth;
    g.w = fWidth;
    if ((g.ch == u'%' || g.ch == u')') && 0.1f * g.h > fWidth)
        g.w = 0.3f * g.h;
    else if (g.ch == 0x00B7 && fWidth > 0.9f * g.h)
        g.w = 0.4f * g.h;
    g.gridGap = bGridGap && !keepAll;
    g.c = g.ch;

    // Ligatures become their letters.
    if (g.r == 0 && !bImage && g.ch >= 0xFB00 && g.ch <= 0xFB04) {
        static const char16_t* const kLetters[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl"};
        const std::u16string letters = kLetters[g.ch - 0xFB00];
        const float part = g.w / static_cast<float>(letters.size());
        for (std::size_t k = 0; k < letters.size(); ++k) {
            // Each letter shows what the ligature showed of its share.
            const float from = g.x + part * static_cast<float>(k);
            oNextGlyphInk.bSet = true;
            oNextGlyphInk.fLeft = std::min(std::max(from, g.inkLeft), g.inkRight);
            oNextGlyphInk.fRight = std::max(oNextGlyphInk.fLeft, std::min(from + part, g.inkRight));
            AddGlyph(letters[k], g.x + part * static_cast<float>(k), fY, part, fHeight, uColor, pFont, false, pImage,
                     uImageColor, uImageRotation, bImageFlipped, bKeepSpaces, false, iZOrder, pCrop, iClipId, 0, false,
                     0);
        }
        return;
    }

    // The dot leader that may stand before the next token.
    if (g.r == 0 && g.ch != u' ') {
        DotsBeforeToken& run = oDotsBefore;
        const bool continues =
            g.ch == u'.' &&
            (run.uCount == 0 || (g.x - run.dX < 2.0 * g.w && g.x > run.dX && std::fabs(g.y - run.dY) < 2.0));
        if (continues) {
            run.dX = g.x;
            run.dY = g.y;
            ++run.uCount;
        } else if (run.uCount >= 6) {
            run.bPending = true;
        } else {
            run = DotsBeforeToken();
        }
    }

    if (bImage) {
        AddImageToken(g, pImage, uImageColor, uImageRotation, bImageFlipped, pCrop, bClipped);
        return;
    }

    if (options.GetUseZOrder() && g.z > 0 && CoverByLaterDrawing(g) == LaterCover::Hidden)
        return;

    // Text after an image or a form widget starts in a token of its own.
    if (cur && cur->iType != Token::Text) {
        Token* text = new Token(Token::Text, g.x, g.y, g.x + g.w, g.y - g.h, bPlainTextSource);
        text->iZOrder = g.z;
        text->pPrevInStream = pPrevInStream;
        text->pPrev = cur;
        cur->pNext = text;
        pCurrent = text;
        StartNewToken(g);
        return;
    }

    if (cur && g.r == 0)
        SqueezeHalfEmPunctuation(*cur, g);

    OverlapOutcome overlap;
    if (cur && options.GetEliminateOverlapped()) {
        overlap = EliminateOverlapped(g);
        if (overlap.kind == OverlapOutcome::Drop)
            return;
        if (overlap.kind == OverlapOutcome::Break) {
            // The overlap step may have made the covered tail the current
            // token.
            StartNewToken(g);
            if (overlap.flag && pCurrent) {
                pCurrent->bOverlaps = true;
                pCurrent->pOverlapped = overlap.partner;
            }
            return;
        }
        cur = pCurrent;
    }

    // A token begun between the current token and the glyph.
    // The walk reads every token before the current one, for every glyph:
    // the bounds it tests against are taken once (an overlap flag passes
    // over every token, so there is nothing to walk).
    if (g.r == 0 && cur && !overlap.flag) {
        const double xLo = std::min<double>(cur->fXMin, g.x);
        const double xHi = std::max<double>(cur->fXMin, g.x);
        const double yFar = 0.1 * cur->fYBottom + 0.9 * cur->fYTop;
        const double yLo = std::min<double>(cur->fYBottom, yFar);
        const double yHi = std::max<double>(cur->fYBottom, yFar);
        const Token* const overlapped = cur->pOverlapped;
        // A token that starts where the current token starts, on the
        // baseline of both, and reaches past the glyph lies under the word,
        // not between it and the glyph: labels drawn at one place, each over
        // the ones before, go on glyph by glyph as their own words.
        const double line = kOneLineEm * std::fabs(static_cast<double>(g.h));
        const bool rightward = g.x > cur->fXMin && std::fabs(static_cast<double>(g.y) - cur->fYBottom) <= line;
        const double atStart = 0.1 * cur->fAvgCharWidth;
        const auto starts = [&](float left, float bottom, float right) {
            if (!(xLo <= left && left <= xHi))
                return false;
            return !(rightward && g.x < right && std::fabs(static_cast<double>(left) - cur->fXMin) <= atStart &&
                     std::fabs(static_cast<double>(bottom) - cur->fYBottom) <= line);
        };
        const auto onLine = [&](const Token* t) {
            if (t == cur || t->bEmpty || t == overlapped)
                return false;
            const double middle = (static_cast<double>(t->fYBottom) + t->fYTop) / 2.0;
            return yLo <= middle && middle <= yHi;
        };
        bool between = false;
        if (bInGlyphRun) {
            // Within a glyph run the tokens on the current token's line are
            // kept from the glyph before: only their left edges are read.
            LineNeighbours& kept = oLineNeighbours;
            if (!kept.valid || kept.changes != uChainChanges || kept.current != cur ||
                kept.stream != cur->pPrevInStream || kept.overlapped != overlapped || kept.bottom != cur->fYBottom ||
                kept.top != cur->fYTop) {
                kept.lefts.clear();
                kept.bottoms.clear();
                kept.rights.clear();
                kept.next = cur->pPrevInStream;
                kept.steps = 0;
                kept.valid = true;
                kept.changes = uChainChanges;
                kept.current = cur;
                kept.stream = cur->pPrevInStream;
                kept.overlapped = overlapped;
                kept.bottom = cur->fYBottom;
                kept.top = cur->fYTop;
            }
            for (std::size_t i = 0; i < kept.lefts.size() && !between; ++i)
                between = starts(kept.lefts[i], kept.bottoms[i], kept.rights[i]);
            // The rest of the line is gathered only as far as this glyph
            // needs: the walk stops at the first token begun in between.
            while (!between && kept.next && kept.steps < kMaxWalk) {
                Token* t = kept.next;
                kept.next = t->pPrevInStream;
                ++kept.steps;
                if (onLine(t)) {
                    kept.lefts.push_back(t->fXMin);
                    kept.bottoms.push_back(t->fYBottom);
                    kept.rights.push_back(t->fXMaxRaw);
                    between = starts(t->fXMin, t->fYBottom, t->fXMaxRaw);
                }
            }
        } else {
            std::size_t steps = 0;
            for (Token* t = cur->pPrevInStream; t && steps < kMaxWalk && !between; t = t->pPrevInStream, ++steps) {
                between = starts(t->fXMin, t->fYBottom, t->fXMaxRaw) && onLine(t);
            }
        }
        if (between) {
            StartNewToken(g);
            return;
        }
    }

    if (g.ch == 0x2012 || g.ch == 0x2013)
        g.c = u'-';
    else if (g.ch == 0)
        g.c = u' ';

    if (!cur) {
        ++uChainChanges;
        Token* first = new Token(Token::Text, g.x, g.y, g.x + g.w, g.y - g.h, bPlainTextSource);
        first->iZOrder = g.z;
        first->iRotation = g.r;
        first->pPrevInStream = pPrevInStream;
        // A chain whose current token was taken away still has its tokens.
        Token* last = pFirst;
        for (std::size_t steps = 0; last && last->pNext && steps < kMaxWalk; ++steps)
            last = last->pNext;
        if (last) {
            last->pNext = first;
            first->pPrev = last;
        } else {
            pFirst = first;
        }
        pCurrent = first;
        StoreFirstChar(g, *first);
        return;
    }

    if (!bJoinsCurrent(g, overlap.flag)) {
        StartNewToken(g);
        if (overlap.flag && pCurrent) {
            pCurrent->bOverlaps = true;
            pCurrent->pOverlapped = overlap.partner;
        }
        return;
    }
    AppendToCurrent(g);
    if (overlap.flag && pCurrent) {
        pCurrent->bOverlaps = true;
        pCurrent->pOverlapped = overlap.partner;
    }
}

void Tokenizer::AddNewGlyph(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                            const std::shared_ptr<Font>& pFont, bool bImage, const std::shared_ptr<Image>& pImage,
                            Color uImageColor,
                            unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces, bool bGridGap,
                            bool bFromOCR, int iZOrder, RectF* pCrop, int iClipId, int iRotation, bool bClipped,
                            UCS2Char uNextChar)
{
    if (GlyphObserver* observer = Draw::GetGlyphObserver()) {
        TokenizerGlyph glyph;
        glyph.uChar = uChar;
        glyph.fX = fX;
        glyph.fY = fY;
        glyph.fWidth = fWidth;
        glyph.fHeight = fHeight;
        glyph.uColor = uColor;
        glyph.pFont = pFont;
        glyph.bImage = bImage;
        glyph.pImage = pImage;
        glyph.uImageColor = uImageColor;
        glyph.uImageRotation = uImageRotation;
        glyph.bImageFlipped = bImageFlipped;
        glyph.bKeepSpaces = bKeepSpaces;
        glyph.bGridGap = bGridGap;
        glyph.bFromOCR = bFromOCR;
        glyph.iZOrder = iZOrder;
        glyph.bHasCrop = pCrop != nullptr;
        if (pCrop)
            glyph.rCrop = *pCrop;
        glyph.iClipId = iClipId;
        glyph.iRotation = iRotation;
        glyph.bClipped = bClipped;
        glyph.uNextChar = uNextChar;
        observer->OnTokenizerGlyph(uPageNumber, glyph);
    }
    // Marks waiting for their base: this glyph takes them when it is a
    // right-to-left letter under them; they follow it into its token.
    bool base = false;
    std::vector<PendingMark> marks;
    if (!vPendingMarks.empty() && !(fWidth <= 0.0f && IsCombiningMark(uChar))) {
        marks.swap(vPendingMarks);
        // A right-to-left letter takes its marks from anywhere over its
        // box (the font's anchors place them); a glyph of another script
        // takes a mark drawn before it that starts over its box or just
        // before it.
        const bool rightToLeft = IsRightToLeftLetter(uChar);
        base = !bImage && iRotation == 0 && fWidth > 0.0f && HasInk(uChar) && !IsCombiningMark(uChar);
        for (const PendingMark& m : marks) {
            const float h = std::fabs(m.fHeight);
            const bool over = rightToLeft ? IsRightToLeftMark(m.uMark) && m.fX >= fX - 0.5f * h &&
                                                m.fX <= fX + fWidth + 0.5f * h
                                          : !IsRightToLeftMark(m.uMark) && m.fX >= fX - 0.25f * h &&
                                                m.fX < fX + fWidth;
            base = base && over && m.iRotation == 0 && std::fabs(m.fY - fY) <= 0.5f * h;
        }
        if (!base)
            for (const PendingMark& m : marks)
                AttachMark(m.uMark, m.fX, m.fY, m.fHeight, m.iRotation);
    }
    // Recognised glyphs never reach the tokenizer: no OCR engine exists.
    AddGlyphInline(uChar, fX, fY, fWidth, fHeight, uColor, pFont, bImage, pImage, uImageColor, uImageRotation,
                   bImageFlipped, bKeepSpaces, bGridGap, iZOrder, pCrop, iClipId, iRotation, bClipped, uNextChar);
    // A right-to-left letter's marks drawn before it come last first (the
    // order in which they were typed is the reverse of the drawing's).
    // Other marks drawn before their base stay before it, in the order
    // drawn, in the base's word: the text gives a negation slash where the
    // page's own text order (and pdftotext) has it.
    if (base && IsRightToLeftLetter(uChar))
        for (auto m = marks.rbegin(); m != marks.rend(); ++m)
            AttachMark(m->uMark, m->fX, m->fY, m->fHeight, m->iRotation);
    else if (base)
        PutMarksBeforeLastChar(marks, uChar);
}

void Tokenizer::PutMarksBeforeLastChar(const std::vector<PendingMark>& marks, UCS2Char base)
{
    Token* t = pCurrent;
    if (!t || t->iType != Token::Text || t->bEmpty || t->sText.empty() || t->sText.back() != base ||
        t->vFontIds.size() != t->sText.size() || t->vCharX.size() != t->sText.size()) {
        // The base went elsewhere (dropped over a glyph drawn before it).
        for (const PendingMark& m : marks)
            AttachMark(m.uMark, m.fX, m.fY, m.fHeight, m.iRotation);
        return;
    }
    std::size_t at = t->sText.size() - 1;
    for (const PendingMark& m : marks) {
        const float x = t->vCharX[at];
        const std::size_t n = std::min(t->sText.size(), kGlyphSlots - 1);
        for (std::size_t k = n; k > at; --k) {
            vGlyphX[k] = vGlyphX[k - 1];
            vGlyphWidth[k] = vGlyphWidth[k - 1];
        }
        t->InsertChar(at, m.uMark, t->vFontIds[at], x);
        if (at < kGlyphSlots - 1) {
            vGlyphX[at] = x;
            vGlyphWidth[at] = 0.0f;
        }
        ++at;
    }
    if (pLastGlyphToken == t)
        uLastGlyphIndex = t->sText.size() - 1;
}

void Tokenizer::PlacePendingMarks()
{
    std::vector<PendingMark> marks;
    marks.swap(vPendingMarks);
    for (const PendingMark& m : marks)
        AttachMark(m.uMark, m.fX, m.fY, m.fHeight, m.iRotation);
}

bool Tokenizer::bMarkWaitsForNextGlyph(UCS2Char mark, bool beforeBase, float x, float y, float h, int r) const
{
    if (r != 0 || bPlainTextSource)
        return false;
    // A further mark of a letter still to come waits with the first.
    if (!vPendingMarks.empty())
        return true;
    if (IsRightToLeftMark(mark))
        return beforeBase;
    if (IsLowSurrogate(mark))
        return false;
    // A mark drawn after its base lies over it: on its line, from the
    // base's start to its end, where a mark without advance drawn right
    // after it stands. One elsewhere (past the last character read, on
    // another line, or with no character to take it) belongs to a glyph
    // still to come.
    const Token* t = pCurrent;
    if (!t || t->iType != Token::Text || t->bEmpty || t->sText.empty() || t->vCharX.empty())
        return true;
    if (IsSpace(t->sText.back()))
        return false;
    const float em = std::fabs(h);
    if (std::fabs(y - t->fYBottom) > 0.75f * em || x < t->vCharX.back() - 0.25f * em)
        return true;
    // Past the end of the last character on its line: only a mark struck
    // through its base is set before it (a font's accents placed after
    // their base may start a little past its end).
    return IsOverlayMark(mark) && x > t->fXMaxRaw + 0.05f * em;
}

void Tokenizer::AddGlyph(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                         const std::shared_ptr<Font>& pFont, bool bImage, const std::shared_ptr<Image>& pImage,
                         Color uImageColor, unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces,
                         bool bGridGap, int iZOrder, const RectF* pCrop, int iClipId, int iRotation, bool bClipped,
                         UCS2Char uNextChar)
{
    AddGlyphInline(uChar, fX, fY, fWidth, fHeight, uColor, pFont, bImage, pImage, uImageColor, uImageRotation,
                   bImageFlipped, bKeepSpaces, bGridGap, iZOrder, pCrop, iClipId, iRotation, bClipped, uNextChar);
}

bool Tokenizer::AttachMark(UCS2Char mark, float x, float y, float h, int r)
{
    Token* t = pCurrent;
    if (!t)
        return false;
    if (t->iType == Token::Text && !t->bEmpty && !t->sText.empty() && !IsSpace(t->sText.back())) {
        if (t->vFontIds.empty() || std::abs(t->iRotation - r) > 1)
            return false;
        // Unturned text: on the token's baseline band (a font that places
        // its marks by anchors may move a mark's origin well off the base's
        // baseline), and from its start to a little after its last
        // character. Turned text is taken in content order alone.
        if (r == 0) {
            const float reach = 0.25f * std::fabs(h);
            if (std::fabs(y - t->fYBottom) > 0.75f * std::fabs(h) || x < t->fXMin - reach ||
                x > std::max(t->fXMaxClosed, t->fXMaxRaw) + reach)
                return false;
        }
        // The mark takes its base character's place and box: a glyph drawn
        // next, at the mark's own x, is then not taken for one drawn over the
        // mark, nor the base's advance for a gap after the mark.
        const std::size_t index = t->sText.size();
        const float at = t->vCharX.empty() ? x : t->vCharX.back();
        if (index < kGlyphSlots - 1) {
            vGlyphX[index] = at;
            vGlyphWidth[index] = index > 0 ? vGlyphWidth[index - 1] : 0.0f;
        }
        t->PushBackChar(mark, t->vFontIds.back(), at, false);
        // A mark on a raised or lowered character is raised or lowered with
        // it.
        if (!t->vSubSupScripts.empty() && t->vSubSupScripts.back().iLast == static_cast<std::int32_t>(index) - 1)
            t->vSubSupScripts.back().iLast = static_cast<std::int32_t>(index);
        return true;
    }
    // A page may draw a line's spaces before its letters (LibreOffice sets
    // them in a font of their own, earlier in the content): the spaces after
    // the mark's base character then reach the tokenizer before the mark,
    // as trailing spaces of the base's token or as a token of their own.
    // The mark goes to the last character before those spaces when that
    // character's box lies under it.
    if (r != 0)
        return false;
    std::size_t steps = 0;
    while (t && (t->iType != Token::Text || t->bEmpty ||
                 std::all_of(t->sText.begin(), t->sText.end(), [](char16_t c) { return IsSpace(c); }))) {
        if (t->iType != Token::Text || ++steps > kMarkLookBack)
            return false;
        t = t->pPrev;
    }
    if (!t || t->iRotation != 0 || t->vFontIds.size() != t->sText.size())
        return false;
    std::size_t last = t->sText.size();
    while (last > 0 && IsSpace(t->sText[last - 1]))
        --last;
    // The base: the last character that is no mark (the mark may be a
    // further one on it).
    std::size_t base = last - 1;
    while (base > 0 && IsCombiningMark(t->sText[base]))
        --base;
    // Its box: from its x to where the spaces after it start (the token's
    // right edge when they are gone), or as far as its ink reaches. A
    // letter drawn over an inferred space keeps that space's x.
    const bool ink = t->HasInk();
    const float left = std::min(t->vCharX[base], ink ? t->vCharInk[base].fLeft : t->vCharX[base]);
    float right = last < t->sText.size() ? t->vCharX[last] : t->fXMaxRaw;
    if (ink)
        right = std::max(right, t->vCharInk[base].fRight);
    // Narrower than on the current token's end: a mark drawn after a real
    // space, where no base lies, stays out.
    const float reach = 0.125f * std::fabs(h);
    if (std::fabs(y - t->fYBottom) > 0.5f * std::fabs(h) || x < left - reach || x > right + reach)
        return false;
    const float at = t->vCharX[base];
    if (t == pCurrent) {
        // The current token's glyph boxes move up with their characters.
        const std::size_t n = std::min(t->sText.size(), kGlyphSlots - 1);
        for (std::size_t k = n; k > last; --k) {
            vGlyphX[k] = vGlyphX[k - 1];
            vGlyphWidth[k] = vGlyphWidth[k - 1];
        }
        if (last < kGlyphSlots - 1) {
            vGlyphX[last] = at;
            vGlyphWidth[last] = vGlyphWidth[last - 1];
        }
    }
    t->InsertChar(last, mark, t->vFontIds[last - 1], at);
    for (Token::SubSupScript& range : t->vSubSupScripts)
        if (range.iLast == static_cast<std::int32_t>(last) - 1)
            range.iLast = static_cast<std::int32_t>(last);
    return true;
}

void Tokenizer::AddImageToken(const NewGlyph& g, const std::shared_ptr<Image>& image, Color imageColor,
                              unsigned int imageRotation, bool flipped, const RectF* crop, bool clipped)
{
    ++uChainChanges;
    Token* token = new Token(Token::Image, g.x, g.y, g.x + g.w, g.y - g.h, false);
    token->fXMax = token->fXMaxRaw = token->fXMaxClosed = g.x + g.w;
    token->bEmpty = false;
    token->iZOrder = g.z;
    token->iClipId = g.clipId;
    token->bClipped = clipped;
    token->pImage = image;
    token->uImageColor = imageColor;
    token->uImageRotation = imageRotation;
    token->bImageFlipped = flipped;
    if (pPrevInStream)
        token->pPrevInStream = pPrevInStream;
    if (crop) {
        const double width = crop->right - crop->left;
        const double height = crop->bottom - crop->top;
        if (crop->left > -0.01 && crop->left < 1.0 && crop->top > -0.01 && crop->top < 1.0 && crop->right < 1.01 &&
            crop->bottom < 1.01)
            token->rImageCrop = {{crop->left, crop->top, width, height}};
    }
    if (g.r == 0 && token->fXMin > g.x + g.w) {
        token->fXMin = g.x + g.w;
        token->fXMax = token->fXMaxRaw = token->fXMaxClosed = g.x;
    }
    if (Token* cur = pCurrent) {
        cur->CloseToken(false, &oDotsBefore, pDocument);
        cur->pNext = token;
        token->pPrev = cur;
        InsertSpacesInGaps(cur);
        fMinGlyphGap = fMaxGlyphGap = -1.0f;
    } else {
        pFirst = token;
    }
    pCurrent = token;
}

Tokenizer::LaterCover Tokenizer::CoverByLaterDrawing(const NewGlyph& g) const
{
    Page::Ptr holder;
    const Page* page = AssemblyPage(holder);
    // A scanned page's text layer is invisible text set under or over the
    // page's picture (ocrmypdf draws it first, the scan over it): nothing
    // hides it, it is the page's text.
    if (!page || page->Kind == Page::PK_IMAGE)
        return LaterCover::None;
    const double cx = g.x + g.w / 2.0;
    const double cy = g.y - g.h / 2.0;
    if (g.z < page->PathZOrderLast && page->PathShapes) {
        for (const Shape& block : *page->PathShapes) {
            if (block.iZOrder <= g.z || cx < block.iX1 || cx > block.iX2 || cy < block.iY1 || cy > block.iY2)
                continue;
            for (const Page::PathOutline& outline : page->PathOutlines) {
                if (outline.ZOrder != block.iZOrder || outline.Outline.empty())
                    continue;
                if (PointInsidePath({cx, cy}, outline.Outline.data(), static_cast<int>(outline.Outline.size()), 2.0,
                                    true) != 0)
                    return LaterCover::Hidden;
            }
        }
    }
    LaterCover cover = LaterCover::None;
    if (g.z < page->ImageZOrderLast) {
        // A scanner's searchable page draws its recognised text first and
        // the picture of the page over it, in any render mode, and may
        // print a line of its own beside or over the picture: a picture
        // as large as most of the page hides no text, it is the text's
        // scan. A smaller picture over text hides it.
        const double pageWidth = page->GetPageWidth(true), pageLength = page->GetPageLength(true);
        const auto coversPage = [&](const Token* t) {
            const double w = std::min<double>(t->fXMax, pageWidth) - std::max<double>(t->fXMin, 0.0);
            const double h = std::min<double>(t->fYBottom, pageLength) - std::max<double>(t->fYTop, 0.0);
            return pageWidth > 0.0 && pageLength > 0.0 && w >= 0.75 * pageWidth && h >= 0.75 * pageLength;
        };
        // The image just drawn, still the current token, hides too.
        const Token* end = pCurrent && pCurrent->iType == Token::Image ? pCurrent->pNext : pCurrent;
        for (const Token* t = pFirst; t && t != end; t = t->pNext) {
            if (t->iType != Token::Image || t->uImageColor < 0x01000000u || t->bClipped || t->iZOrder <= g.z)
                continue;
            if (cx >= t->fXMin && cx <= t->fXMax && cy >= t->fYTop && cy <= t->fYBottom) {
                if (!coversPage(t))
                    return LaterCover::Hidden;
                cover = LaterCover::PageScan;
            }
        }
    }
    return cover;
}

bool Tokenizer::bJoinsCurrent(NewGlyph& g, bool overlapFlag)
{
    Token& t = *pCurrent;
    const Options& options = pDocument->ConvOptions;
    const bool keepAll = options.GetKeepAllSpaces();
    const bool europ = options.GetEuropNumbers();
    const UCS2Char c = g.c;
    const float x = g.x;
    const float y = g.y;
    const float w = g.w;
    const float h = g.h;
    const int r = g.r;

    if (std::abs(t.iRotation - r) > 1)
        return false;

    // A plot's marker is a word of its own, as close as the next marker or
    // a label stands: a glyph joins a marker, and a marker the glyph before
    // it, only drawn at its place, and the layers of one marker drawn there
    // are one word.
    if (!t.sText.empty() && !t.vCharX.empty()) {
        const bool lastHere = pLastGlyphToken == &t && uLastGlyphIndex + 1 == t.sText.size();
        if (IsMarker(g) || (lastHere && bLastGlyphMarker)) {
            const float atX = lastHere ? fLastGlyphX : t.vCharX.back();
            const float atY = lastHere ? fLastGlyphY : t.fYBottom;
            if (std::fabs(x - atX) > 0.05f * std::fabs(h) || std::fabs(y - atY) > 0.05f * std::fabs(h))
                return false;
            if (IsMarker(g) && lastHere && bLastGlyphMarker)
                return true;
        }
    }

    // Gap factors.
    std::size_t n = t.sText.size();
    UCS2Char last = n > 0 ? t.sText[n - 1] : 0;
    if (const double factor = options.GetDefaultConversionFactorDX(); !(factor == dGapFactorOption)) {
        dGapFactorOption = factor;
        fGapFactor = static_cast<float>(factor / 100.0);
    }
    g.f = fGapFactor;
    g.s = static_cast<float>(options.GetDX1Basic());
    if (n > 0 && !IsDigit(last) &&
        (IsLetterGlyph(c, g.next) || c == u' ' || c == u'"' || c == u'&' || c == u'\'' ||
         (c == u'.' && (g.next == u' ' || g.next == u'.' || last == u'.')))) {
        g.f *= 2.8f;
        if (NumberText(t.sText, true, europ, uNotNumberAt)) {
            g.f *= 0.8f;
            g.s *= 0.8f;
        } else if (g.FontName().find(L"Courier") != std::wstring::npos && g.fontId == t.vFontIds[n - 1] &&
                   !(g.font() && g.font()->isFixedPitchByWidths)) {
            // A Courier's letters touch and its words stand a letter apart;
            // a face known fixed only by its widths keeps the common gap.
            g.f *= 0.7f;
            g.s *= 0.7f;
        }
    }

    // Limits.
    float gap = t.fAvgCharWidth * g.f;
    float R = t.fXMaxRaw;
    if (c == u'.' && t.fXMaxRaw < t.fXMaxClosed)
        R = std::min({x, t.fXMaxClosed, t.fXMaxRaw + t.fAvgCharWidth});
    const float rightLimit = R + gap;
    const float leftLimit = t.fXMin + 0.1f * gap;
    const float lowered = y - 0.25f * h;
    const bool band = t.fYBottom > lowered && lowered > t.fYTop;

    // Hard breaks.
    const bool number = NumberText(t.sText, false, europ, uNotNumberAt);
    if (bPlainTextSource && !keepAll && n >= 2 && IsDigit(t.sText[n - 2]) && last == u' ' && IsDigit(c))
        return false;
    g.paren = false;
    if (!bPlainTextSource && !keepAll && number) {
        g.paren = c == u'(' && (last == u')' || IsDigit(last));
        if (r != 0 && g.paren)
            return false;
    }
    if (!keepAll && IsCurrencySymbol(c)) {
        std::size_t k = n;
        int spaces = 0;
        while (k > 0 && t.sText[k - 1] == u' ' && spaces <= 4) {
            --k;
            ++spaces;
        }
        // A sign that touches the figure or bracket before it (the "1$" of
        // a formula's source, "(x)$") is part of that word; one set apart
        // starts an amount of its own.
        const bool touches = spaces == 0 && x - t.fXMaxClosed < 0.1f * h;
        if (spaces <= 4 && k > 0 && (IsDigit(t.sText[k - 1]) || t.sText[k - 1] == u')') && !touches)
            return false;
    }
    if (options.GetSeparateEqualSigns() && c == u' ' && n >= 2 &&
        std::all_of(t.sText.begin(), t.sText.end(), [](char16_t x) { return x == u'='; }))
        return false;
    if (w > 1.5f * h)
        return false;
    if ((t.fYBottom - t.fYTop) * 1.5f < t.fAvgCharWidth)
        return false;
    g.csValid = false;
    g.cs = 0;
    if (r == 0 && !t.bFromPlainText && n > 0 && TrackerSize(*pDocument, t.vFontIds[n - 1], g.cs)) {
        g.csValid = true;
        const int S = g.S;
        const int cs = g.cs;
        if ((S > 3 && cs > 3 * S) || (S > 7 && cs > 2.5 * S) || (S > 9 && cs > 2 * S))
            return false;
    }

    // Dot leaders and asterisk runs.
    if (c == u'.' && !keepAll && n > 0) {
        std::size_t k = 0;
        std::size_t dots = 1;
        // Runs longer than a token is ever examined are not stripped.
        while (k < n && k < kMaxTokenChars && (t.sText[n - 1 - k] == u'.' || t.sText[n - 1 - k] == u' ')) {
            if (t.sText[n - 1 - k] == u'.')
                ++dots;
            ++k;
        }
        if (dots >= 4) {
            if (!(r == 0 && options.GetDotsAfterToken())) {
                // The leader becomes a token of its own, once: a token of
                // dots only takes the dots that follow.
                if (n > k)
                    return false;
            } else if (t.fDotsEndX < 0.0f && n > k && k < kMaxTokenChars) {
                // The leader keeps the dots taken off the text, a blank
                // where a dot stands a word gap after what precedes it (a
                // blank of the text stands where the glyph before it ends).
                t.AddLeaderCharsOf(t, n - k, t.vCharX[n - k], 0.1f * h);
                t.fDotsEndX = t.fXMaxRaw;
                t.fXMaxRaw = t.fXMaxClosed = t.vCharX[n - k];
                // Each removal moves the right edges to the removed
                // character's x: the last one leaves them where the leader
                // starts.
                for (std::size_t i = 0; i < k; ++i)
                    t.RemoveLastChar();
                n = t.sText.size();
                last = n > 0 ? t.sText[n - 1] : 0;
            }
        }
    }
    if (t.fDotsEndX > 0.0f && c != u' ' && c != u'.')
        return false;
    if (n > 0 && c == u'*' && options.GetEliminateRepeatedChars() && !options.GetEliminateRepeatedForExcelOnly()) {
        std::size_t stars = 1;
        for (std::size_t k = n; k > 0 && (t.sText[k - 1] == u'*' || t.sText[k - 1] == u' ') && n - k < kMaxTokenChars;
             --k)
            if (t.sText[k - 1] == u'*')
                ++stars;
        if (stars > 3)
            return false;
    }
    if (options.GetDotsAfterToken() && (c == u' ' || c == u'.') && r == 0 && t.fDotsEndX > t.fXMaxRaw) {
        const float a = c == u'.' ? 2.0f * t.fAvgCharWidth : t.fAvgCharWidth;
        if (t.fDotsEndX + g.f * a > x && x > leftLimit && band) {
            t.AddLeaderChar(c, GlyphFontId(g, c), x, t.fDotsEndX, 0.1f * h);
            if (c == u'.' && x + w > t.fDotsEndX)
                t.fDotsEndX = x + w;
            // Absorbed by the leader: nothing more to do with the glyph.
            g.c = 0xFFFF;
            return true;
        }
        return false;
    }

    // Vertical reference and the raised flag.
    g.refH = t.fCharHeight;
    if (LastRangeEndsAt(t, static_cast<std::int64_t>(n) - 1))
        g.refH = t.fYBottom - t.fYTop;
    const float refH = g.refH;
    const std::size_t chars = CharCount(t.sText, 5);
    const bool b = y > t.fYBottom + 0.3f * refH && 0.87f * h > refH && t.fYBottom > y - h && chars < 5;
    if (std::fabs(refH - h) < 1.0f) {
        g.V = Between(t.fYBottom, y - 0.25 * h, y - 0.8 * h) && chars <= 2 &&
              Between(x, t.fXMaxClosed - 1.0, t.fXMaxClosed + 0.5 * t.fAvgCharWidth);
        if (!g.V)
            g.V = b;
    } else {
        g.V = b;
    }
    if (c == u'*' && h > 1.5f * refH)
        g.V = false;

    // A column of white space runs down the page between token and glyph.
    if (r == 0 && !g.V && g.gridGap) {
        const bool ignore = t.fAvgCharWidth > 0.0f && std::fabs(y - t.fYBottom) < 1.0f &&
                            x - t.fXMaxRaw < 0.99999f * t.fAvgCharWidth && n > 0 && !IsDigit(last) && !IsDigit(c);
        if (!ignore)
            return false;
    }

    // A drawn vertical rule stands between them.
    if (!keepAll && r == 0 && n > 0) {
        Page::Ptr holder;
        if (const Page* page = AssemblyPage(holder)) {
            const std::size_t count =
                std::min(page->VGVertLines.size(), static_cast<std::size_t>(std::max(page->VGVertLineCount, 0)));
            const double middle = y - h / 2.0;
            for (std::size_t i = 0; i < count; ++i) {
                const VGVertLine& line = page->VGVertLines[i];
                if (line.Y1 <= middle && middle <= line.Y2 && x >= line.X && line.X >= t.fXMaxRaw)
                    return false;
            }
        }
    }

    // A large initial letter set down beside the first lines of its
    // paragraph (a drop cap) is a word of its own: the much smaller letters
    // beside its upper part are the first line's text, neither its indices
    // nor measured by its size.
    if (r == 0 && n > 0 && !keepAll && IsLetterGlyph(c, g.next) && CharCount(t.sText, 1) == 1 &&
        LastCharIsLetter(t.sText, n)) {
        const float height = t.fYBottom - t.fYTop;
        if (9.0f * std::fabs(h) < 5.0f * height && t.fYBottom - y > 0.33f * height && y - h > t.fYTop - 0.25f * height)
            return false;
    }
    // Text set a word gap after a short large token of one size (a list
    // number or label, a bullet, a big initial) on a baseline of its own,
    // within the token's height, is a run of its own with its own word
    // gaps: taken into the token it would be an index of the large glyphs
    // and lose its spaces. The text starts with a word (two letters in a
    // row): an index or an accent follows its glyphs without a gap, a root's
    // degree or a limit is a figure or a letter alone, and a large operator
    // or bracket is no label. Where the baselines lie less than half the
    // large size apart the two are read on one line, the text's.
    if (r == 0 && n > 0 && !keepAll && t.vSubSupScripts.empty() && !g.V && CharCount(t.sText, 6) <= 5 &&
        IsLetterGlyph(c, g.next) && (IsLetter(g.next) || last == u' ') && LabelText(t.sText)) {
        const float size = std::fabs(t.fCharHeight);
        const float height = t.fYBottom - t.fYTop;
        const float shift = t.fYBottom - y;
        const float gapAfter = x - t.fXMaxRaw;
        if (std::fabs(h) < 0.8f * size && height < 1.2f * size && (shift > 0.2f * h || -shift > 0.1f * h) &&
            y - std::fabs(h) > t.fYTop - 0.3f * size && y < t.fYBottom + 0.4f * size &&
            (last == u' ' || gapAfter > 0.3f * h)) {
            if (std::fabs(shift) < 0.5f * size && y >= 0.0f)
                t.fLineBottom = y;
            return false;
        }
    }

    // The join test.
    bool joins = false;
    // A larger glyph below the token follows it closely when the token is
    // its index set before it (an isotope's mass, raised less than half the
    // glyph's size); one a word space away or far lower is text of its own
    // (a map cell's value after the cell's index in its corner).
    const bool apart = g.V && 0.87f * h > refH &&
                       (x - t.fXMaxRaw > 0.25f * refH || y - t.fYBottom > 0.6f * std::fabs(h));
    // The next layer of a sign stacked at one point (a chess piece drawn
    // with its advance over its square's layers drawn without one) goes on
    // from the layer under it, also where that layer begins the token.
    const bool nextLayer = n > 0 && t.HasInk() && t.vCharInk.back().bNoAdvance &&
                           t.vCharX.size() == n && std::fabs(x - t.vCharX[n - 1]) < 0.1f * w && band;
    if (nextLayer) {
        joins = true;
    } else if (x > leftLimit && x < rightLimit) {
        if (band) {
            joins = true;
        } else if (const float cw = CharAdvance(g.ch, g.next, g.w); options.GetProcessSubSupers() &&
                                                       x > IndexReachStart(t) - 0.5f * cw &&
                                                       x < t.fXMaxRaw + 1.3f * cw) {
            const bool subscript =
                t.fYBottom < y && y < t.fYBottom + 0.44f * refH && 0.5f * refH < h && h < 0.93f * refH;
            joins = subscript || (r == 0 && g.V && !apart);
        }
    }
    // A capital of the line's size set lower by about half an x-height and
    // kerned into the capital before it, as the E of the TeX logo is: in a
    // font of tall x-height that is more than a quarter of its size.
    if (!joins && r == 0 && !g.V && n > 0 && c >= u'A' && c <= u'Z' && last >= u'A' && last <= u'Z' &&
        y > t.fYBottom && y - t.fYBottom < 0.33f * h && std::fabs(h - refH) < 0.1f * refH &&
        x > t.fXMaxClosed - 0.3f * h && x < t.fXMaxClosed + 0.05f * h)
        joins = true;
    if (!joins && g.V && !apart && r == 0 && x > leftLimit && 1.2f * refH < h && h < 1.5f * refH &&
        x < t.fXMaxRaw + 1.3f * g.f * std::max(0.35f * refH, t.fAvgCharWidth))
        joins = true;

    const bool overlapVeto = [&]() {
        if (!t.bOverlaps || overlapFlag)
            return false;
        const bool underscores = !t.sText.empty() && c == u'_' &&
                                 std::all_of(t.sText.begin(), t.sText.end(), [](char16_t x) { return x == u'_'; });
        const bool hyphens = !t.sText.empty() && c == u'-' &&
                             std::all_of(t.sText.begin(), t.sText.end(), [](char16_t x) { return x == u'-'; });
        return !underscores && !hyphens;
    }();

    if (r != 0) {
        const double a = r * kPi / 180.0;
        const double D = Rdist({t.fXMin, t.fYBottom}, {x, y});
        const double H = std::fabs(t.fYBottom - t.fYTop);
        const double L = std::fabs(t.fXMaxClosed - t.fXMin);
        const double gx = x + (w * std::cos(a) - h * std::sin(a)) / 2.0;
        const double gy = y - (h * std::cos(a) + w * std::sin(a)) / 2.0;
        const double tx = t.fXMin + (L * std::cos(a) - H * std::sin(a)) / 2.0;
        const double ty = t.fYBottom - (L * std::sin(a) + H * std::cos(a)) / 2.0;
        const bool rotatedJoin = D < rightLimit - t.fXMin && D > 0.1 * gap &&
                                 std::fabs((gx - tx) * std::sin(a) + (gy - ty) * std::cos(a)) < 0.5 * H;
        if (joins && overlapVeto)
            return false;
        return rotatedJoin;
    }
    if (!joins)
        return false;
    if (overlapVeto)
        return false;

    // Two table columns: the glyph starts under a token as the current
    // token starts under another.
    if (!g.gridGap && !g.V) {
        const float reach = 0.9f * std::max(t.fYBottom - t.fYTop, h);
        Token* a = nullptr;
        std::size_t steps = 0;
        if (x - t.fXMaxRaw > reach)
            for (Token* q = t.pPrevInStream; q && steps < kMaxWalk; q = q->pPrevInStream, ++steps)
                if (std::fabs(q->fXMin - x) < 2.0f && y - q->fYBottom < 1.5f * h) {
                    a = q;
                    break;
                }
        if (a) {
            const float drop = y - a->fYBottom;
            steps = 0;
            for (Token* q = a->pPrevInStream; q && steps < kMaxWalk; q = q->pPrevInStream, ++steps)
                if (std::fabs(q->fXMin - t.fXMin) < 2.0f && std::fabs((t.fYBottom - q->fYBottom) - drop) < 2.0f)
                    return false;
        }
    }
    return true;
}

bool Tokenizer::OnTypewriterGrid(const Token& t, const NewGlyph& g)
{
    const std::size_t n = t.sText.size();
    // A face the file or its widths call fixed-pitch, or a Courier (the
    // standard font, whose file may give neither).
    if (g.r != 0 || n == 0 || t.vCharX.size() != n || t.vFontIds.size() != n || !g.font() ||
        !(g.font()->isFixedPitch || g.FontName().find(L"Courier") != std::wstring::npos))
        return false;
    // Dots after a dot are a leader's, spaced by the leader's own rule.
    if (IsSpace(t.sText[n - 1]) || IsSpace(g.c) || (g.c == u'.' && t.sText[n - 1] == u'.') ||
        t.vFontIds[n - 1] != GlyphFontId(g, g.c))
        return false;
    // Letters of one fixed pitch, the last one as wide as this one, on one
    // baseline; a cell as wide as a typewriter's (under 0.8 em: not the
    // square letters of a CJK face).
    const float w = g.w;
    const float h = std::fabs(g.h);
    if (!(w > 0.0f) || w >= 0.8f * h || std::fabs(t.fXMaxClosed - t.vCharX[n - 1] - w) > 0.02f * w ||
        std::fabs(g.y - t.fYBottom) > 0.05f * h)
        return false;
    // Each letter in a cell of its own, the cells at least as wide as the
    // letters: the next cell starts one pitch on, a blank one two pitches
    // on, at least two letter widths. A step under 1.45 widths is the next
    // cell of a grid up to that wide, no blank between, where the letter
    // before stood the same step before the last one (the grid shows in
    // the letters set so far: two words of one face set apart by less
    // than a cell, a margin's label before a line, are no grid). Blanks
    // inferred between those two are passed over.
    const float step = g.x - t.vCharX[n - 1];
    if (!(step >= 0.98f * w && step < 1.45f * w))
        return false;
    std::size_t m = n - 1;
    while (m > 0 && IsSpace(t.sText[m - 1]))
        --m;
    if (m == 0 || t.vFontIds[m - 1] != t.vFontIds[n - 1])
        return false;
    return std::fabs(t.vCharX[n - 1] - t.vCharX[m - 1] - step) < 0.03f * w;
}

void Tokenizer::AppendToCurrent(NewGlyph& g)
{
    Token& t = *pCurrent;
    if (g.c == 0xFFFF)
        return; // absorbed by the dot leader
    const Options& options = pDocument->ConvOptions;
    const bool keepAll = options.GetKeepAllSpaces();
    const bool europ = options.GetEuropNumbers();
    const float x = g.x;
    const float y = g.y;
    const float w = g.w;
    const float h = g.h;
    std::size_t n = t.sText.size();
    bool restar = false;
    bool onLine = false;
    g.recorded = false;

    // Raised and lowered characters.
    if (g.r == 0) {
        const float cw = CharAdvance(g.ch, g.next, g.w);
        const std::size_t storedChars = CharCount(t.sText, 2);
        const bool applies =
            !t.bEmpty && g.S > 0 &&
            // The second half of a pair goes where its first half went.
            ((n > 0 && IsLowSurrogate(g.c) && IsHighSurrogate(t.sText[n - 1])) || storedChars > 1 ||
             (storedChars == 1 &&
              (IsDigit(g.c) || g.V ||
               (x > t.fXMaxRaw - 0.05f && x < t.fXMaxRaw + std::max(0.3f * (t.fXMaxRaw - t.fXMin), 0.5f * cw)))));
        bool breaks = false;
        if (applies) {
            int cs = g.csValid ? g.cs : 0;
            float refH = g.refH;
            if (n == 1 && t.sText[0] == u'*' && refH > 1.3f * g.S) {
                t.fYBottom = y;
                t.fYTop = y - h;
                refH = h;
                cs = g.S;
                restar = true;
            }
            const float lo = 0.93f * refH;
            const float hi = 1.01f * refH;
            const bool sameSize = lo <= g.S && g.S <= hi;
            const float dxClosed = std::fabs(x - t.fXMaxClosed);
            // A glyph of the size of the text before it, on that text's
            // own line, goes on on it wherever the token's baseline lies:
            // the token takes that line's baseline.
            const bool offBaseline = y - t.fYBottom > 1.0f || t.fYBottom - y > 0.25f * cs;
            onLine = sameSize && offBaseline && !g.V && OnLineOfItsSize(*pDocument, t, g.c, g.next, y, h, g.S);
            if (sameSize && dxClosed >= 0.5f * cw && t.fYBottom - y > 0.25f * cs && !g.V && !onLine) {
                breaks = true;
            } else if ((g.S < lo || (g.S < hi && dxClosed < 0.5f * cw)) && offBaseline && !g.V && !onLine) {
                const auto index = static_cast<std::int32_t>(n);
                const std::uint8_t kind = y - t.fYBottom <= 1.0f ? 1 : 0;
                // A lowered index right after a raised one (or the other
                // way round) is a range of its own, of its own kind.
                if (t.vSubSupScripts.empty() || t.vSubSupScripts.back().iLast < index - 1 ||
                    t.vSubSupScripts.back().uKind != kind) {
                    Token::SubSupScript range;
                    range.iFirst = range.iLast = index;
                    range.uKind = kind;
                    t.vSubSupScripts.push_back(range);
                    g.recorded = true;
                } else if (t.vSubSupScripts.back().iLast == index - 1 && std::abs(cs - g.S) <= 2) {
                    t.vSubSupScripts.back().iLast = index;
                    g.recorded = true;
                }
            } else {
                if (t.vSubSupScripts.empty() && g.V && n > 0) {
                    Token::SubSupScript range;
                    range.iFirst = range.iLast = static_cast<std::int32_t>(n - 1);
                    range.uKind = 1;
                    while (range.iFirst > 0) {
                        int size = 0;
                        if (!TrackerSize(*pDocument, t.vFontIds[static_cast<std::size_t>(range.iFirst - 1)], size) ||
                            size != cs)
                            break;
                        --range.iFirst;
                    }
                    t.vSubSupScripts.push_back(range);
                }
                if (g.paren)
                    breaks = true;
            }
        } else if (g.paren) {
            breaks = true;
        }
        if (breaks) {
            StartNewToken(g);
            return;
        }
    }

    // Appending.
    if (g.r == 0) {
        t.fXMin = std::min(t.fXMin, x);
        // A token that starts with indices set before their symbol (an
        // isotope's mass over its atomic number, a tensor's left indices)
        // takes its baseline from the symbol, a letter: the lowered index
        // must not make the line's own letters after it look raised.
        if (y < t.fYBottom && ((IsLetterGlyph(g.c, g.next) && IndicesOnly(*pDocument, t, x, w, g.S)) || onLine))
            t.fYBottom = y;
        else if (!LastRangeEndsAt(t, static_cast<std::int64_t>(n)))
            t.fYBottom = std::max(t.fYBottom, y);
        t.fYTop = std::min(t.fYTop, y - h);
    }
    const bool blank = IsSpace(g.c);
    const double D = g.r != 0 ? Rdist({t.fXMin, t.fYBottom}, {x, y}) : 0.0;
    bool stored = false;
    if (!(t.sText.empty() && blank)) {
        if (t.bEmpty) {
            ++uChainChanges;
            Token* stream = pPrevInStream;
            t.CreateToken(Token::Text, x, y, x + w, y - h, bPlainTextSource, g.z, g.clipId, 0);
            if (stream && stream != &t)
                t.pPrevInStream = stream;
            t.bEmpty = false;
            n = 0;
        }
        float p = x;
        if (g.r != 0 && n > 0)
            p = static_cast<float>(t.fXMin + D);

        // Inferred spaces. The second half of a surrogate pair completes
        // the character before it: no space goes between the halves, and
        // the gaps are measured between characters, the pair's twin in the
        // basic plane measured the same.
        bool spacesRan = false;
        bool added = false;
        const bool inRange = !t.vSubSupScripts.empty() && t.vSubSupScripts.back().iLast >= static_cast<std::int32_t>(n);
        const bool secondHalf = n > 0 && IsLowSurrogate(g.c) && IsHighSurrogate(t.sText[n - 1]);
        // The characters stored so far.
        const std::size_t chars = CharCount(t.sText, 3);
        // An index right after a token's second character still settles
        // the first gap (a one-letter word before a symbol with indices,
        // "B K5"); it takes no inferred space itself.
        const bool settlesFirstGap = inRange && g.recorded && bFirstGapPending && g.r == 0;
        // The first glyph of a raised or lowered range stands after the
        // text before it as any glyph does: the gap between them is
        // measured in that text's size, a word gap whatever the index's
        // size (a footnote mark set a thin space after its word). In a
        // formula the gap before an index is the formula's spacing.
        const bool startsRange = inRange && g.recorded && g.r == 0 && n > 0 &&
                                 t.vSubSupScripts.back().iFirst == static_cast<std::int32_t>(n);
        if (options.GetForceSpaces() && !keepAll && !g.keepSpaces && (!inRange || settlesFirstGap || startsRange) &&
            !secondHalf) {
            spacesRan = !inRange;
            double size = 0.0;
            if (g.csValid && n > 0)
                if (const FontTracker* tracker = pDocument->OutputFonts.TrackerAt(t.vFontIds[n - 1]))
                    size = tracker->size;
            const double u = dCurTokCharSize(size);
            const double gp = std::max(0.0, static_cast<double>(x) - t.fXMaxRaw);
            double s = g.s;
            double threshold;
            // A gap in a formula: an operator, relation or arrow on either
            // side of it or just before it, or a mathematical letter next
            // to a character that is none (an operator name, a digit, a
            // bracket). Two mathematical letters are spaced as the letters
            // of a word are.
            const bool formula = n > 0 && FormulaGap(t.sText, n, GlyphCodePoint(g.c, g.next));
            if (g.r != 0) {
                threshold = t.fXMaxClosed + s * u / 12.5;
            } else {
                if ((chars <= 2 && gp < 0.01) || (-0.01 < dFirstGap && dFirstGap < 0.01))
                    s *= 0.5;
                // The first gap is the one after the token's first glyph; where
                // that one took a word space (after a bullet, a number or a
                // one-letter word) it is the one after the glyph that follows
                // the space: a word gap is no measure of the letter spacing.
                const std::size_t firstEnd = CharEnd(t.sText, 0);
                const std::size_t at =
                    chars >= 3 && t.sText[0] != u' ' && firstEnd < n && t.sText[firstEnd] == u' ' ? firstEnd + 1 : 0;
                // The end of the character at `at`, and of the one after it.
                const std::size_t atEnd = CharEnd(t.sText, at);
                const std::size_t nextEnd = CharEnd(t.sText, atEnd);
                if (bFirstGapPending && dFirstGap > gp) {
                    // After the space, only between two glyphs of one size: an
                    // index that follows its symbol is no word of its own.
                    int sizeBefore = 0, sizeAfter = 0;
                    const bool oneSize =
                        at == 0 || (TrackerSize(*pDocument, t.vFontIds[at], sizeBefore) &&
                                    TrackerSize(*pDocument, t.vFontIds[atEnd], sizeAfter) && sizeBefore == sizeAfter);
                    if (dFirstGap > (1.0 + 0.33 * gp) * u * s / 12.5 && gp < 0.1 * u && n == nextEnd &&
                        uFirstGapAt == at && oneSize) {
                        t.InsertChar(atEnd, u' ', t.vFontIds[atEnd], t.vCharX[atEnd]);
                        for (std::size_t k = std::min(n, kGlyphSlots - 1); k > atEnd; --k) {
                            vGlyphX[k] = vGlyphX[k - 1];
                            vGlyphWidth[k] = vGlyphWidth[k - 1];
                        }
                        float& sx = t.vCharX[atEnd];
                        sx -= static_cast<float>(std::min(0.8 * (sx - t.vCharX[at]), dFirstGap));
                        if (atEnd < kGlyphSlots - 1) {
                            vGlyphX[atEnd] = sx;
                            vGlyphWidth[atEnd] = t.vCharX[atEnd + 1] - sx;
                        }
                        t.fXMaxRaw = t.fXMaxClosed = std::max(x + w, t.fXMaxRaw);
                        n = t.sText.size();
                    }
                    dFirstGap = gp;
                    bFirstGapPending = false;
                }
                // The first gap measures the letter spacing of one font: a
                // gap where the font, its size or colour changes, or one in
                // a formula, where the signs are spaced by their class, is
                // no such measure.
                const bool sameFont = n > 0 && t.vFontIds.size() == n && t.vFontIds[n - 1] == GlyphFontId(g, g.c);
                // A formula's gap leaves the token measured as set tight; a
                // change of font alone (a keyword in bold within a listing)
                // leaves the measure open, so the base threshold holds.
                if (n == atEnd && sameFont && !formula) {
                    dFirstGap = gp;
                    bFirstGapPending = true;
                    uFirstGapAt = at;
                } else {
                    // Where the token's first gap took a word space, the
                    // gap after the glyph that follows the space stands in
                    // for it; a change of font there leaves no measure (the
                    // word gap is none). Letters of one font far closer
                    // than a wide first gap show that gap was none of
                    // letter spacing (a one-character word before the next,
                    // "; 2 cm"): the base threshold holds from them on.
                    if (n == atEnd && formula)
                        dFirstGap = 0.0;
                    else if (n == atEnd && at > 0)
                        dFirstGap = -1.0;
                    else if (n > atEnd && sameFont && !formula && dFirstGap > 0.1 * u && gp < 0.25 * dFirstGap)
                        dFirstGap = -1.0;
                    bFirstGapPending = false;
                }
                threshold = t.fXMaxClosed + u * s / 12.5;
                // A thin space (a sixth of an em, 0.28 of the character
                // size) parts words whose glyphs touch, as a word space
                // does ("2 cm !", "x1, x2" in a formula): the threshold
                // lies a little under it. Letter-spaced text, whose glyphs
                // stand apart, keeps its threshold.
                if (fMinGlyphGap >= 0.0f && fMinGlyphGap < 0.05 * u)
                    threshold = std::min(threshold, t.fXMaxClosed + 0.26 * u);
                if (!options.GetSmallerSpaceGap() && n > 0 && dFirstGap > 0.1 * u)
                    threshold = t.fXMaxClosed + s * (u + 0.33 * std::max(3.0 * u, dFirstGap)) / 12.5;
                // In a formula the thinnest space it sets between two signs
                // (a sixth of an em, after an operator name or a large
                // operator) parts them; the glyphs of one sign's name or of
                // a product of letters touch.
                if (formula)
                    threshold = std::min(threshold, t.fXMaxClosed + 0.6 * g.s * u / 12.5);
                // Between a figure and a letter (a number and its unit,
                // "600 MHz", "24 H") a thin space, a sixth of an em, parts
                // them where the base threshold lies just over it. Text set
                // letter-spaced keeps its letter spacing between them.
                else if (n > 0 && !secondHalf &&
                         (IsDigit(t.sText[n - 1]) ? IsLetterGlyph(g.c, g.next) && !IsDigit(g.c)
                                                  : IsDigit(g.c) && LastCharIsLetter(t.sText, n))) {
                    const double spacing = dFirstGap > 0.1 * u ? dFirstGap : 0.0;
                    threshold = std::min(threshold, t.fXMaxClosed + std::max(0.2 * u, spacing + 0.1 * u));
                }
                // The dots of a token of dots alone (a leader run on to a
                // line of its own), each set a word gap after the one
                // before, as TeX sets a leader's, are read one by one, as
                // the dots of a leader taken off its title are. Dots a thin
                // space apart (an ellipsis in a formula) are left to the
                // base threshold: readers differ on them.
                if (g.c == u'.' && n > 0 && t.sText[n - 1] == u'.' &&
                    std::all_of(t.sText.begin(), t.sText.end(), [](char16_t x) { return x == u'.' || x == u' '; }))
                    threshold = std::min(threshold, t.fXMaxClosed + 0.25 * std::fabs(static_cast<double>(h)));
            }
            // A leading index (a footnote's mark before its text, an
            // isotope's mass number before its symbol) that stands apart
            // from the larger letter or figure after it by more than a
            // twenty-fifth of that glyph's size is a word of its own, as
            // pdftotext reads it: TeX sets a script space of half a point
            // after an index. Indices that touch their symbol stay on it.
            const double indexGap = 0.04 * g.S;
            const bool afterIndex = g.r == 0 && n > 0 && !inRange && (IsLetterGlyph(g.c, g.next) || IsDigit(g.c)) &&
                                    p > t.fXMaxClosed + indexGap && LeadingIndicesOnly(*pDocument, t, g.S);
            if (afterIndex)
                threshold = std::min(threshold, t.fXMaxClosed + indexGap);
            const bool keepDigits = !afterIndex && NumberText(t.sText, false, europ, uNotNumberAt) &&
                                    IsAnyKindOfNumber(std::u16string(1, static_cast<char16_t>(g.c)), false, 0, false) &&
                                    p <= t.fXMaxClosed + 0.8 * u && g.r <= 0 && !options.GetForceSpacesForNumbers();
            // After an italic letter, an upright glyph (a closing bracket,
            // a delimiter) stands the italic correction away, which is no
            // word space.
            double least = 0.15 * u;
            if (n > 0 && pLastGlyphToken == &t && uLastGlyphIndex + 1 == n && bLastGlyphSlanted &&
                LastCharIsLetter(t.sText, n) && !IsLetterGlyph(g.c, g.next) && !GlyphSlanted(g))
                least = std::max(least, 0.1 * size);
            if (afterIndex)
                least = std::min(least, indexGap);
            if ((!inRange || (startsRange && !formula)) && !keepDigits && n > 0 && !OnTypewriterGrid(t, g) &&
                p > std::max(t.fXMaxClosed + least, threshold)) {
                double k = 1.0;
                if (t.sText.back() == u' ' && p < std::max(t.fXMaxClosed + 0.6 * u, threshold))
                    k = 0.0;
                if (u > 1.0) {
                    const bool fixed = g.FontName().find(L"Console") != std::wstring::npos ||
                                       g.FontName().find(L"Courier") != std::wstring::npos;
                    k += std::floor((p - threshold) * (fixed ? 1.0 : 1.25) / u);
                }
                // Bounded: a glyph far right of its token (a stray text
                // matrix) would ask for millions of spaces. The bound takes
                // only the extra blanks of a wide gap: a word gap keeps its
                // one blank however long the line has grown, or a line of
                // a thousand words runs its words together past the bound.
                const double room = static_cast<double>(kMaxTokenChars) - 1.0 - static_cast<double>(n);
                k = std::max(std::min(k, 1.0), std::min(k, room));
                // An index set apart is a word of its own: one blank.
                if (startsRange)
                    k = std::min(k, 1.0);
                const auto count = static_cast<std::size_t>(k);
                if (count > 0) {
                    const FontID spaceFont =
                        g.font() ? pDocument->OutputFonts.GetFontID(g.font().get(), g.h, g.color, false)
                                 : t.vFontIds.back();
                    const float from = t.fXMaxClosed;
                    const float step = (x - from) / static_cast<float>(count);
                    for (std::size_t i = 1; i <= count; ++i) {
                        const float at = from + static_cast<float>(i - 1) * step;
                        const std::size_t index = t.sText.size();
                        if (index < kGlyphSlots) {
                            vGlyphX[index] = at;
                            vGlyphWidth[index] = step;
                        }
                        t.PushBackChar(u' ', spaceFont, at, true);
                    }
                    added = true;
                }
            }
        }
        // An index set a word space after the word before it (a mass
        // number before its symbol, "Carbon 14C") starts a word: an index
        // of the word itself follows it directly.
        if (!spacesRan && inRange && g.recorded && g.r == 0 && n > 0 && !keepAll && !g.keepSpaces &&
            options.GetForceSpaces() && t.vSubSupScripts.back().iFirst == static_cast<std::int32_t>(n) &&
            LastCharIsLetter(t.sText, n)) {
            int size = 0;
            if (TrackerSize(*pDocument, t.vFontIds[n - 1], size) && size > g.S &&
                static_cast<double>(x) - t.fXMaxClosed > 0.22 * size) {
                // The range moves on with the glyph it was recorded for.
                t.InsertChar(n, u' ', t.vFontIds[n - 1], t.fXMaxClosed);
                if (n < kGlyphSlots) {
                    vGlyphX[n] = t.fXMaxClosed;
                    vGlyphWidth[n] = x - t.fXMaxClosed;
                }
                n = t.sText.size();
                added = true;
            }
        }
        if (spacesRan && !added && n > 0 && t.sText.back() != u' ' && g.c != u' ') {
            const float d = x - t.fXMaxClosed;
            const float measured = std::max(0.0f, d);
            if (fMinGlyphGap < 0.0f || fMinGlyphGap > d)
                fMinGlyphGap = measured;
            if (d > fMaxGlyphGap)
                fMaxGlyphGap = measured;
        }

        const std::size_t index = t.sText.size();
        if (index < kGlyphSlots - 1) {
            vGlyphX[index] = p;
            vGlyphWidth[index] = w;
        }
        t.PushBackChar(g.c, GlyphFontId(g, g.c), p, false);
        SetLastCharInk(t, g);
        if (restar && t.vFontIds.size() >= 2)
            t.vFontIds.front() = t.vFontIds.back();
        t.fCharHeight = h;
        stored = true;
    }

    // Edges.
    t.fXMaxClosed = g.r != 0 ? std::max(static_cast<float>(t.fXMin + D + w), t.fXMaxRaw) : std::max(x + w, t.fXMaxRaw);
    if (!blank || keepAll) {
        t.fXMaxRaw = t.fXMaxClosed;
        if (stored) {
            t.CountCharWidth(w);
            if (options.GetProcessHyperLinks())
                AddHyperLink(x + w / 2.0f, y - h / 2.0f);
        }
    }
}

void Tokenizer::SqueezeHalfEmPunctuation(Token& t, NewGlyph& g)
{
    if (t.iType != Token::Text || t.bEmpty || t.sText.empty() || t.vCharX.size() != t.sText.size() ||
        t.iRotation != 0 || std::fabs(g.y - t.fYBottom) > 0.3f * std::fabs(g.h))
        return;
    const std::size_t last = t.sText.size() - 1;
    const UCS2Char before = t.sText[last];
    if (IsSpace(before))
        return;
    const float from = t.vCharX[last];
    const float width = last < kGlyphSlots ? vGlyphWidth[last] : t.fXMaxRaw - from;
    if (!(width > 0.0f) || from + width < t.fXMaxRaw - 0.01f)
        return;
    // A comma or closing bracket ends with its ink, halfway: the rest of
    // its box is cut off where the next glyph starts in it.
    const bool leftInk = InkOnLeftHalf(before) && width >= 0.9f * std::fabs(t.fCharHeight);
    const auto cut = [&](float at) {
        const float end = std::max(at, from + 0.3f * width);
        if (end >= t.fXMaxRaw)
            return;
        t.fXMaxRaw = t.fXMaxClosed = end;
        if (last < kGlyphSlots)
            vGlyphWidth[last] = end - from;
    };
    const float inkEnd = leftInk ? std::min(t.fXMaxRaw, from + 0.55f * width) : t.fXMaxRaw;
    if (leftInk && g.x > from + 0.3f * width)
        cut(g.x);
    // An opening bracket whose box starts over the character before: its
    // ink, the right half, starts where that character's ink ends. The
    // bracket's box starts there too (no later: the squeezed glue left no
    // word space between the two).
    if (InkOnRightHalf(g.ch) && g.w >= 0.9f * std::fabs(g.h) && g.x < t.fXMaxRaw && g.x + 0.5f * g.w > from &&
        std::fabs(g.x + 0.5f * g.w - inkEnd) <= 0.15f * g.w) {
        const float right = g.x + g.w;
        g.x = std::min(g.x + 0.5f * g.w, inkEnd);
        g.w = right - g.x;
        g.inkLeft = std::max(g.inkLeft, g.x);
        if (leftInk)
            cut(g.x);
    }
}

bool Tokenizer::IsMarker(const NewGlyph& g)
{
    const std::shared_ptr<Font>& font = g.font();
    return g.noAdvance && font && font->noAdvances;
}

void Tokenizer::SetLastCharInk(Token& t, const NewGlyph& g)
{
    pLastGlyphToken = &t;
    uLastGlyphIndex = t.sText.empty() ? 0 : t.sText.size() - 1;
    fLastGlyphY = g.y;
    bLastGlyphSlanted = GlyphSlanted(g);
    bLastGlyphMarker = IsMarker(g);
    fLastGlyphX = g.x;
    if (t.HasInk())
        t.vCharInk.back() = Token::CharInk{g.inkLeft, g.inkRight, g.z, g.y, true, g.noAdvance, IsMarker(g)};
}

bool Tokenizer::GlyphSlanted(const NewGlyph& g)
{
    const std::shared_ptr<Font>& font = g.font();
    if (!font)
        return false;
    if (font == pSlantAsked)
        return bSlantAnswer;
    pSlantAsked = font;
    bSlantAnswer = font->isItalic || IsItalicFontName(font->name);
    return bSlantAnswer;
}

void Tokenizer::StoreFirstChar(NewGlyph& g, Token& token)
{
    const bool keepAll = pDocument->ConvOptions.GetKeepAllSpaces();
    const bool blank = IsSpace(g.c);
    if (!(token.sText.empty() && blank && !keepAll)) {
        Create1CharToken(g.c, g.x, g.y, g.w, g.h, g.color, g.font(), g.z, g.clipId, g.r);
        if (pCurrent)
            SetLastCharInk(*pCurrent, g);
        if (pDocument->ConvOptions.GetProcessHyperLinks() && g.r == 0)
            AddHyperLink(g.x + g.w / 2.0f, g.y - g.h / 2.0f);
    }
    token.fXMaxClosed = g.x + g.w;
    token.fXMaxRaw = blank ? g.x : g.x + g.w;
}

void Tokenizer::StartNewToken(NewGlyph& g)
{
    const Options& options = pDocument->ConvOptions;
    const bool keepAll = options.GetKeepAllSpaces();
    // Another token becomes current, and closing this one may merge, split
    // or revive tokens.
    ++uChainChanges;
    Token* t0 = pCurrent;
    if (t0 && t0->bEmpty && !t0->bSetAside && t0->iType == Token::Text) {
        // An empty token is reused.
        t0->fXMin = g.x;
        if (t0->iRotation == 0) {
            t0->fXMax = std::max(t0->fXMax, g.x);
            t0->fXMaxRaw = std::max(t0->fXMaxRaw, t0->fXMax);
            t0->fXMaxClosed = std::max(t0->fXMaxClosed, t0->fXMaxRaw);
        }
        StoreFirstChar(g, *t0);
        return;
    }

    Token* token = new Token(Token::Text, g.x, g.y, g.x + g.w, g.y - g.h, bPlainTextSource);
    token->iZOrder = g.z;
    token->iRotation = g.r;
    if (!t0) {
        token->pPrevInStream = pPrevInStream;
        pFirst = token;
        pCurrent = token;
        StoreFirstChar(g, *token);
        return;
    }
    t0->CloseToken(false, &oDotsBefore, pDocument);
    InsertSpacesInGaps(t0);
    fMinGlyphGap = fMaxGlyphGap = -1.0f;
    pCurrent = token;

    bool merged = false;
    if (t0->pOverlapped && t0->dFontSize > 4.0 && t0->pOverlapped->dFontSize > 2.0 * t0->dFontSize) {
        t0->pOverlapped->bEmpty = true;
        t0->pOverlapped->bSetAside = true;
    } else if (!pDocument->CADConversion) {
        merged = bMergeOverlapped(t0);
    }
    if (merged) {
        // T0 is gone: the new token follows the last token of the chain.
        Token* last = pPrevInStream ? pPrevInStream : pFirst;
        for (std::size_t steps = 0; last && last->pNext && steps < kMaxWalk; ++steps)
            last = last->pNext;
        if (last == token)
            last = nullptr;
        token->pPrev = last;
        token->pPrevInStream = pPrevInStream;
        if (last)
            last->pNext = token;
        else
            pFirst = token;
        StoreFirstChar(g, *token);
        return;
    }
    t0->pNext = token;
    token->pPrev = token->pPrevInStream = t0;
    pPrevInStream = t0;
    // The right number of a split token is the one closed last.
    if (g.r == 0 && !keepAll && bSplitTwoNumbers(t0) && t0->pNext && t0->pNext != pCurrent)
        pPrevInStream = t0->pNext;
    if (!keepAll)
        ReviveAbuttingToken();
    StoreFirstChar(g, *token);
}

bool Tokenizer::bSplitTwoNumbers(Token* closed)
{
    const Options& options = pDocument->ConvOptions;
    const bool trail = options.GetTrailMinusesExcel();
    const bool europ = options.GetEuropNumbers();
    const std::u16string& text = closed->sText;
    const std::size_t n = text.size();
    if (n < 5 || n > kMaxTokenChars)
        return false;
    std::size_t f = 2;
    while (f + 3 <= n && text[f] != u' ')
        ++f;
    if (f + 3 > n)
        return false;
    std::size_t e = f;
    while (e + 1 < n && text[e + 1] == u' ')
        ++e;
    const std::u16string head = text.substr(0, f);
    if (!IsAnyKindOfNumber(head, trail, 0, europ) || !IsDecNumber(head, trail, 0, europ))
        return false;
    const int start = static_cast<int>(e);
    if (!IsAnyKindOfNumber(text, trail, start, europ) || !IsDecNumber(text, trail, start, europ))
        return false;
    return bSplitToken(closed, closed->vCharX[f], false);
}

void Tokenizer::SplitLastNumbers()
{
    if (pCurrent && pCurrent->iType == Token::Text && !pDocument->ConvOptions.GetKeepAllSpaces() &&
        pCurrent->iRotation == 0) {
        Token* last = pCurrent;
        if (bSplitTwoNumbers(last) && last->pNext) {
            pCurrent = last->pNext;
            pPrevInStream = last;
        }
    }
}

void Tokenizer::ReviveAbuttingToken()
{
    Token* a = pPrevInStream;
    Token* b = a ? a->pPrevInStream : nullptr;
    if (!a || !b || !b->bEmpty || !b->bSetAside || b->iType != Token::Text || a->iType != Token::Text)
        return;
    const double size = a->dFontSize;
    if (!(2.0 < size && size < 30.0) || !(a->fAvgCharWidth < 15.0f) ||
        (CharCount(a->sText, 5) <= 5 && CharCount(b->sText, 5) <= 5) || a->iRotation != 0 || b->iRotation != 0 ||
        !(std::fabs(b->dFontSize - size) < 2.0))
        return;
    const double middleA = (static_cast<double>(a->fYBottom) + a->fYTop) / 2.0;
    const double middleB = (static_cast<double>(b->fYBottom) + b->fYTop) / 2.0;
    if (!(std::fabs(middleA - middleB) < 0.2 * size))
        return;
    const float d = b->fXMaxRaw - a->fXMin;
    if (!(0.0f < d && d < 0.5 * size))
        return;
    b->bEmpty = false;
    a->fXMin = b->fXMaxRaw;
    a->fXMax += d;
    a->fXMaxRaw += d;
    a->fXMaxClosed += d;
    for (float& x : a->vCharX)
        x += d;
    for (Token::CharInk& ink : a->vCharInk) {
        ink.fLeft += d;
        ink.fRight += d;
    }
    if (bMergeTokens(a, b, false, -1.0f)) {
        a->pPrevInStream = b->pPrevInStream;
        Unlink(b);
        delete b;
    }
}

} // namespace VUD
} // namespace Corvanta
