// Storing a glyph in a token: AppendToCurrent adds a glyph that joins the
// current token, with the spaces its gap stands for and the ranges of
// raised and lowered characters it opens or extends, and squeezes East
// Asian punctuation set half an em wide; StartNewToken opens a token for
// a glyph that does not join. Then the repairs of finished tokens: two
// numbers read into one token split apart, and a token set aside that
// the next one overlaps by less than half the font size brought back and
// merged with it.

#include "converter/CharRemap.h"
#include "converter/Document.h"
#include "converter/FontNames.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/GlyphAssemblyParts.h"
#include "converter/Layout/TokenizerAssembly.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/NumberRecognition.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <utility>

namespace Corvanta {
namespace VUD {

using namespace GlyphAssembly;

namespace {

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
        const bool stacked =
            !before->sText.empty() && LastRangeEndsAt(*before, static_cast<std::int64_t>(before->sText.size()) - 1);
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

// Whether a letter or figure c of size S at x on baseline y, h high, goes
// on a tilted line from the token's last character: the text layer
// of a page scanned a little askew sets each word on a baseline of its own,
// a step above or below the last, the steps adding up along the line (and
// each word in the size that fits its box). Set a blank or a word gap after
// that character, of about its size, on a baseline at most a step from its
// own, the glyph starts the next word of the line, neither an index nor a
// line of its own.
bool GoesOnTiltedLine(const Document& document, const Token& t, UCS2Char c, UCS2Char next, float x, float y, float h,
                      int S)
{
    // The least gap that sets two words apart there, in ems.
    constexpr float kWordGap = 0.15f;
    const std::size_t n = t.sText.size();
    if (!t.HasInk() || t.vCharX.size() != n || t.vFontIds.size() != n || S <= 0 ||
        !(IsLetterGlyph(c, next) || IsDigit(c)))
        return false;
    const float em = std::fabs(h);
    bool apart = x - t.fXMaxClosed > kWordGap * em;
    std::size_t m = n;
    for (; m > 0 && IsSpace(t.sText[m - 1]); --m)
        apart = true;
    if (m == 0 || !apart)
        return false;
    const std::size_t i = m - 1;
    for (const Token::SubSupScript& r : t.vSubSupScripts)
        if (r.iFirst <= static_cast<std::int32_t>(i) && static_cast<std::int32_t>(i) <= r.iLast)
            return false;
    int size = 0;
    if (!TrackerSize(document, t.vFontIds[i], size) || 5 * size < 4 * S || 4 * size > 5 * S)
        return false;
    const Token::CharInk& ink = t.vCharInk[i];
    return ink.bBaseline && std::fabs(ink.fBaseline - y) <= static_cast<float>(Token::dTiltStepRate) * em;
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
        // A unit of the ASCII range is a character of its own, and only
        // four of them are signs: most text is read without decoding.
        const char16_t unit = text[i - 1];
        if (unit < 0x80) {
            if (unit == u'+' || unit == u'<' || unit == u'=' || unit == u'>')
                return true;
            continue;
        }
        const char32_t c = CodePointAt(text, i - 1);
        if (IsMathSign(c) && !IsFormulaLetter(c))
            return true;
    }
    return false;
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
    case 0x2019:
    case 0x201D:
    case 0x3001:
    case 0x3002:
    case 0x3009:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x3015:
    case 0x3017:
    case 0x3019:
    case 0x301B:
    case 0xFF01:
    case 0xFF09:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF1F:
    case 0xFF3D:
    case 0xFF5D:
    case 0xFF60:
    case 0xFF61:
    case 0xFF63:
    case 0xFF64:
        return true;
    default:
        return false;
    }
}

bool InkOnRightHalf(UCS2Char c)
{
    switch (c) {
    case 0x2018:
    case 0x201C:
    case 0x3008:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0x3014:
    case 0x3016:
    case 0x3018:
    case 0x301A:
    case 0xFF08:
    case 0xFF3B:
    case 0xFF5B:
    case 0xFF5F:
    case 0xFF62:
        return true;
    default:
        return false;
    }
}

} // namespace

// What the steps of AppendToCurrent share about the glyph being appended
// and the token it joins.
struct Tokenizer::GlyphAppend {
    GlyphAppend(Token& token, NewGlyph& glyph, const Options& opts)
        : t(token), g(glyph), options(opts), keepAll(opts.GetKeepAllSpaces()), europ(opts.GetEuropNumbers()),
          x(glyph.x), y(glyph.y), w(glyph.w), h(glyph.h), n(token.sText.size())
    {
    }
    Token& t;
    NewGlyph& g;
    const Options& options;
    const bool keepAll;
    const bool europ;
    // The glyph's box: its origin, advance and height.
    const float x;
    const float y;
    const float w;
    const float h;
    // The UTF-16 units of the token so far (the spaces inserted before the
    // glyph counted in once they are).
    std::size_t n;
    // A lone "*" before a tall glyph: the token took the glyph's line, and
    // its first character takes the glyph's font once stored.
    bool restar = false;
    // The glyph, of the size of the text before it, stands on that text's
    // own line: the token takes that line's baseline.
    bool onLine = false;
    // The glyph is a space.
    bool blank = false;
    // For turned text: how far the glyph lies from the token's start along
    // its baseline.
    double D = 0.0;
    // Where the glyph's character is stored along the token.
    float p = 0.0f;
    // The glyph lies in the token's last raised or lowered range.
    bool inRange = false;
    // The glyph is the second half of a surrogate pair.
    bool secondHalf = false;
    // The characters stored before the glyph.
    std::size_t chars = 0;
    // An index right after the token's second character still settles the
    // token's first gap.
    bool settlesFirstGap = false;
    // The glyph opens a raised or lowered range after the text before it.
    bool startsRange = false;
    // The gap before the glyph was weighed for inferred spaces.
    bool spacesRan = false;
    // Spaces were inserted before the glyph.
    bool added = false;
    // The glyph's character was stored in the token.
    bool stored = false;
    // The measures of the gap before the glyph: the size of the character
    // before it and the token's character size u (points), the gap from the
    // token's raw right edge (points), the glyph's space factor, whether the
    // gap lies in a formula, and the gap wider than which spaces go in.
    double size = 0.0;
    double u = 0.0;
    double gp = 0.0;
    double s = 0.0;
    bool formula = false;
    double threshold = 0.0;
};

void Tokenizer::AppendToCurrent(NewGlyph& g)
{
    if (g.c == 0xFFFF)
        return; // absorbed by the dot leader
    GlyphAppend st(*pCurrent, g, pDocument->ConvOptions);
    g.recorded = false;
    if (g.r == 0) {
        if (bRaisedOrLoweredBreaks(st)) {
            StartNewToken(g);
            return;
        }
        ExtendTokenLine(st);
    }
    Token& t = st.t;
    st.blank = IsSpace(g.c);
    st.D = g.r != 0 ? Rdist({t.fXMin, t.fYBottom}, {st.x, st.y}) : 0.0;
    if (!(t.sText.empty() && st.blank)) {
        OpenEmptyToken(st);
        st.p = st.x;
        if (g.r != 0 && st.n > 0)
            st.p = static_cast<float>(t.fXMin + st.D);
        InferSpacesBefore(st);
        StoreAppendedGlyph(st);
    }
    SetAppendedEdges(st);
}

// Raised and lowered characters: records the range the glyph opens or
// extends; true when the glyph's size and place break the token instead.
bool Tokenizer::bRaisedOrLoweredBreaks(GlyphAppend& st)
{
    Token& t = st.t;
    NewGlyph& g = st.g;
    const float cw = CharAdvance(g.ch, g.next, g.w);
    const std::size_t storedChars = CharCount(t.sText, 2);
    const bool applies =
        !t.bEmpty && g.S > 0 &&
        // The second half of a pair goes where its first half went.
        ((st.n > 0 && IsLowSurrogate(g.c) && IsHighSurrogate(t.sText[st.n - 1])) || storedChars > 1 ||
         (storedChars == 1 &&
          (IsDigit(g.c) || g.V ||
           (st.x > t.fXMaxRaw - 0.05f && st.x < t.fXMaxRaw + std::max(0.3f * (t.fXMaxRaw - t.fXMin), 0.5f * cw)))));
    bool breaks = false;
    if (applies) {
        int cs = g.csValid ? g.cs : 0;
        float refH = g.refH;
        if (st.n == 1 && t.sText[0] == u'*' && refH > 1.3f * g.S) {
            t.fYBottom = st.y;
            t.fYTop = st.y - st.h;
            refH = st.h;
            cs = g.S;
            st.restar = true;
        }
        const float lo = 0.93f * refH;
        const float hi = 1.01f * refH;
        const bool sameSize = lo <= g.S && g.S <= hi;
        const float dxClosed = std::fabs(st.x - t.fXMaxClosed);
        // A glyph of the size of the text before it, on that text's
        // own line, goes on on it wherever the token's baseline lies:
        // the token takes that line's baseline. So does a word that goes
        // on a tilted line.
        const bool offBaseline = st.y - t.fYBottom > 1.0f || t.fYBottom - st.y > 0.25f * cs;
        st.onLine = offBaseline && !g.V &&
                    ((sameSize && OnLineOfItsSize(*pDocument, t, g.c, g.next, st.y, st.h, g.S)) ||
                     GoesOnTiltedLine(*pDocument, t, g.c, g.next, st.x, st.y, st.h, g.S));
        if (sameSize && dxClosed >= 0.5f * cw && t.fYBottom - st.y > 0.25f * cs && !g.V && !st.onLine) {
            breaks = true;
        } else if ((g.S < lo || (g.S < hi && dxClosed < 0.5f * cw)) && offBaseline && !g.V && !st.onLine) {
            const auto index = static_cast<std::int32_t>(st.n);
            const std::uint8_t kind = st.y - t.fYBottom <= 1.0f ? 1 : 0;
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
            if (t.vSubSupScripts.empty() && g.V && st.n > 0) {
                Token::SubSupScript range;
                range.iFirst = range.iLast = static_cast<std::int32_t>(st.n - 1);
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
    return breaks;
}

// Appending: the glyph's line widens the token's box and may set its
// baseline.
void Tokenizer::ExtendTokenLine(GlyphAppend& st)
{
    Token& t = st.t;
    const NewGlyph& g = st.g;
    t.fXMin = std::min(t.fXMin, st.x);
    // A token that starts with indices set before their symbol (an
    // isotope's mass over its atomic number, a tensor's left indices)
    // takes its baseline from the symbol, a letter: the lowered index
    // must not make the line's own letters after it look raised.
    if (st.y < t.fYBottom && ((IsLetterGlyph(g.c, g.next) && IndicesOnly(*pDocument, t, st.x, st.w, g.S)) || st.onLine))
        t.fYBottom = st.y;
    else if (!LastRangeEndsAt(t, static_cast<std::int64_t>(st.n)))
        t.fYBottom = std::max(t.fYBottom, st.y);
    t.fYTop = std::min(t.fYTop, st.y - st.h);
}

// A token still empty is made a text token where the glyph starts.
void Tokenizer::OpenEmptyToken(GlyphAppend& st)
{
    Token& t = st.t;
    const NewGlyph& g = st.g;
    if (t.bEmpty) {
        ++uChainChanges;
        Token* stream = pPrevInStream;
        t.CreateToken(Token::Text, st.x, st.y, st.x + st.w, st.y - st.h, bPlainTextSource, g.z, g.clipId, 0);
        if (stream && stream != &t)
            t.pPrevInStream = stream;
        t.bEmpty = false;
        st.n = 0;
    }
}

// Inferred spaces. The second half of a surrogate pair completes the
// character before it: no space goes between the halves, and the gaps are
// measured between characters, the pair's twin in the basic plane
// measured the same.
void Tokenizer::InferSpacesBefore(GlyphAppend& st)
{
    const Token& t = st.t;
    const NewGlyph& g = st.g;
    const Options& options = st.options;
    st.inRange = !t.vSubSupScripts.empty() && t.vSubSupScripts.back().iLast >= static_cast<std::int32_t>(st.n);
    st.secondHalf = st.n > 0 && IsLowSurrogate(g.c) && IsHighSurrogate(t.sText[st.n - 1]);
    // The characters stored so far.
    st.chars = CharCount(t.sText, 3);
    // An index right after a token's second character still settles
    // the first gap (a one-letter word before a symbol with indices,
    // "B K5"); it takes no inferred space itself.
    st.settlesFirstGap = st.inRange && g.recorded && bFirstGapPending && g.r == 0;
    // The first glyph of a raised or lowered range stands after the
    // text before it as any glyph does: the gap between them is
    // measured in that text's size, a word gap whatever the index's
    // size (a footnote mark set a thin space after its word). In a
    // formula the gap before an index is the formula's spacing.
    st.startsRange = st.inRange && g.recorded && g.r == 0 && st.n > 0 &&
                     t.vSubSupScripts.back().iFirst == static_cast<std::int32_t>(st.n);
    if (options.GetForceSpaces() && !st.keepAll && !g.keepSpaces &&
        (!st.inRange || st.settlesFirstGap || st.startsRange) && !st.secondHalf) {
        st.spacesRan = !st.inRange;
        InsertGapSpaces(st);
    }
    SpaceBeforeLeadingIndex(st);
    MeasureGlyphGap(st);
}

// The spaces the gap before the glyph stands for, by the threshold of
// WordGapThreshold (of the token's character size for turned text), those
// of a leading index and of digits aside.
void Tokenizer::InsertGapSpaces(GlyphAppend& st)
{
    Token& t = st.t;
    NewGlyph& g = st.g;
    const Options& options = st.options;
    st.size = 0.0;
    if (g.csValid && st.n > 0)
        if (const FontTracker* tracker = pDocument->OutputFonts.TrackerAt(t.vFontIds[st.n - 1]))
            st.size = tracker->size;
    st.u = dCurTokCharSize(st.size);
    st.gp = std::max(0.0, static_cast<double>(st.x) - t.fXMaxRaw);
    st.s = g.s;
    // A gap in a formula: an operator, relation or arrow on either
    // side of it or just before it, or a mathematical letter next
    // to a character that is none (an operator name, a digit, a
    // bracket). Two mathematical letters are spaced as the letters
    // of a word are.
    st.formula = st.n > 0 && FormulaGap(t.sText, st.n, GlyphCodePoint(g.c, g.next));
    if (g.r != 0)
        st.threshold = t.fXMaxClosed + st.s * st.u / 12.5;
    else
        st.threshold = WordGapThreshold(st);
    // A leading index (a footnote's mark before its text, an
    // isotope's mass number before its symbol) that stands apart
    // from the larger letter or figure after it by more than a
    // twenty-fifth of that glyph's size is a word of its own, as
    // pdftotext reads it: TeX sets a script space of half a point
    // after an index. Indices that touch their symbol stay on it.
    const double indexGap = 0.04 * g.S;
    const bool afterIndex = g.r == 0 && st.n > 0 && !st.inRange && (IsLetterGlyph(g.c, g.next) || IsDigit(g.c)) &&
                            st.p > t.fXMaxClosed + indexGap && LeadingIndicesOnly(*pDocument, t, g.S);
    if (afterIndex)
        st.threshold = std::min(st.threshold, t.fXMaxClosed + indexGap);
    const bool keepDigits = !afterIndex && NumberText(t.sText, false, st.europ, uNotNumberAt) &&
                            IsAnyKindOfNumber(std::u16string(1, static_cast<char16_t>(g.c)), false, 0, false) &&
                            st.p <= t.fXMaxClosed + 0.8 * st.u && g.r <= 0 && !options.GetForceSpacesForNumbers();
    // After an italic letter, an upright glyph (a closing bracket,
    // a delimiter) stands the italic correction away, which is no
    // word space.
    double least = 0.15 * st.u;
    if (st.n > 0 && pLastGlyphToken == &t && uLastGlyphIndex + 1 == st.n && bLastGlyphSlanted &&
        LastCharIsLetter(t.sText, st.n) && !IsLetterGlyph(g.c, g.next) && !GlyphSlanted(g))
        least = std::max(least, 0.1 * st.size);
    if (afterIndex)
        least = std::min(least, indexGap);
    if ((!st.inRange || (st.startsRange && !st.formula)) && !keepDigits && st.n > 0 && !OnTypewriterGrid(t, g) &&
        st.p > std::max(t.fXMaxClosed + least, st.threshold)) {
        double k = 1.0;
        if (t.sText.back() == u' ' && st.p < std::max(t.fXMaxClosed + 0.6 * st.u, st.threshold))
            k = 0.0;
        if (st.u > 1.0) {
            const bool fixed = g.consoleName || g.courierName;
            k += std::floor((st.p - st.threshold) * (fixed ? 1.0 : 1.25) / st.u);
        }
        // Bounded: a glyph far right of its token (a stray text
        // matrix) would ask for millions of spaces. The bound takes
        // only the extra blanks of a wide gap: a word gap keeps its
        // one blank however long the line has grown, or a line of
        // a thousand words runs its words together past the bound.
        const double room = static_cast<double>(kMaxTokenChars) - 1.0 - static_cast<double>(st.n);
        k = std::max(std::min(k, 1.0), std::min(k, room));
        // An index set apart is a word of its own: one blank.
        if (st.startsRange)
            k = std::min(k, 1.0);
        const auto count = static_cast<std::size_t>(k);
        if (count > 0) {
            const FontID spaceFont =
                g.font() ? pDocument->OutputFonts.GetFontID(g.font().get(), g.h, g.color, false) : t.vFontIds.back();
            const float from = t.fXMaxClosed;
            const float step = (st.x - from) / static_cast<float>(count);
            for (std::size_t i = 1; i <= count; ++i) {
                const float at = from + static_cast<float>(i - 1) * step;
                const std::size_t index = t.sText.size();
                if (index < kGlyphSlots) {
                    vGlyphX[index] = at;
                    vGlyphWidth[index] = step;
                }
                t.PushBackChar(u' ', spaceFont, at, true);
            }
            st.added = true;
        }
    }
}

// The threshold of a word gap in unturned text: the token's first gap,
// settled here, measures its letter spacing; a thin space parts glyphs
// that touch, signs of a formula, a figure and a letter, and dots alone.
double Tokenizer::WordGapThreshold(GlyphAppend& st)
{
    Token& t = st.t;
    NewGlyph& g = st.g;
    const Options& options = st.options;

    if ((st.chars <= 2 && st.gp < 0.01) || (-0.01 < dFirstGap && dFirstGap < 0.01))
        st.s *= 0.5;
    SettleFirstGap(st);
    st.threshold = t.fXMaxClosed + st.u * st.s / 12.5;
    // A thin space (a sixth of an em, 0.28 of the character
    // size) parts words whose glyphs touch, as a word space
    // does ("2 cm !", "x1, x2" in a formula): the threshold
    // lies a little under it. Letter-spaced text, whose glyphs
    // stand apart, keeps its threshold.
    if (fMinGlyphGap >= 0.0f && fMinGlyphGap < 0.05 * st.u)
        st.threshold = std::min(st.threshold, t.fXMaxClosed + 0.26 * st.u);
    if (!options.GetSmallerSpaceGap() && st.n > 0 && dFirstGap > 0.1 * st.u) {
        st.threshold = t.fXMaxClosed + st.s * (st.u + 0.33 * std::max(3.0 * st.u, dFirstGap)) / 12.5;
        // Letters set evenly apart (an OCR layer that fits each
        // word to its box by character spacing, text spaced
        // out for emphasis): a gap a word space wider than
        // their spacing parts two words, as it does between
        // letters that touch.
        if (fMinGlyphGap >= 0.0f && fMaxGlyphGap >= 0.0f && fMinGlyphGap > 0.75 * dFirstGap &&
            fMaxGlyphGap < 1.25 * dFirstGap + 0.02 * st.u)
            st.threshold = std::min(st.threshold, t.fXMaxClosed + fMaxGlyphGap + st.u * st.s / 12.5);
    }
    // In a formula the thinnest space it sets between two signs
    // (a sixth of an em, after an operator name or a large
    // operator) parts them; the glyphs of one sign's name or of
    // a product of letters touch.
    if (st.formula)
        st.threshold = std::min(st.threshold, t.fXMaxClosed + 0.6 * g.s * st.u / 12.5);
    // Between a figure and a letter (a number and its unit,
    // "600 MHz", "24 H") a thin space, a sixth of an em, parts
    // them where the base threshold lies just over it. Text set
    // letter-spaced keeps its letter spacing between them.
    else if (st.n > 0 && !st.secondHalf &&
             (IsDigit(t.sText[st.n - 1]) ? IsLetterGlyph(g.c, g.next) && !IsDigit(g.c)
                                         : IsDigit(g.c) && LastCharIsLetter(t.sText, st.n))) {
        const double spacing = dFirstGap > 0.1 * st.u ? dFirstGap : 0.0;
        st.threshold = std::min(st.threshold, t.fXMaxClosed + std::max(0.2 * st.u, spacing + 0.1 * st.u));
    }
    // The dots of a token of dots alone (a leader run on to a
    // line of its own), each set a word gap after the one
    // before, as TeX sets a leader's, are read one by one, as
    // the dots of a leader taken off its title are. Dots a thin
    // space apart (an ellipsis in a formula) are left to the
    // base threshold: readers differ on them.
    if (g.c == u'.' && st.n > 0 && t.sText[st.n - 1] == u'.' &&
        std::all_of(t.sText.begin(), t.sText.end(), [](char16_t x) { return x == u'.' || x == u' '; }))
        st.threshold = std::min(st.threshold, t.fXMaxClosed + 0.25 * std::fabs(static_cast<double>(st.h)));
    return st.threshold;
}

// The token's first gap: the one after its first glyph (or after the
// glyph that follows a word space there), kept as the measure of its letter
// spacing, and a word space put into it where the gaps after it are far
// narrower.
void Tokenizer::SettleFirstGap(GlyphAppend& st)
{
    Token& t = st.t;
    NewGlyph& g = st.g;
    // The first gap is the one after the token's first glyph; where
    // that one took a word space (after a bullet, a number or a
    // one-letter word) it is the one after the glyph that follows
    // the space: a word gap is no measure of the letter spacing.
    const std::size_t firstEnd = CharEnd(t.sText, 0);
    const std::size_t at =
        st.chars >= 3 && t.sText[0] != u' ' && firstEnd < st.n && t.sText[firstEnd] == u' ' ? firstEnd + 1 : 0;
    // The end of the character at `at`, and of the one after it.
    const std::size_t atEnd = CharEnd(t.sText, at);
    const std::size_t nextEnd = CharEnd(t.sText, atEnd);
    if (bFirstGapPending && dFirstGap > st.gp) {
        // After the space, only between two glyphs of one size: an
        // index that follows its symbol is no word of its own.
        int sizeBefore = 0, sizeAfter = 0;
        const bool oneSize =
            at == 0 || (TrackerSize(*pDocument, t.vFontIds[at], sizeBefore) &&
                        TrackerSize(*pDocument, t.vFontIds[atEnd], sizeAfter) && sizeBefore == sizeAfter);
        if (dFirstGap > (1.0 + 0.33 * st.gp) * st.u * st.s / 12.5 && st.gp < 0.1 * st.u && st.n == nextEnd &&
            uFirstGapAt == at && oneSize) {
            t.InsertChar(atEnd, u' ', t.vFontIds[atEnd], t.vCharX[atEnd]);
            for (std::size_t k = std::min(st.n, kGlyphSlots - 1); k > atEnd; --k) {
                vGlyphX[k] = vGlyphX[k - 1];
                vGlyphWidth[k] = vGlyphWidth[k - 1];
            }
            float& sx = t.vCharX[atEnd];
            sx -= static_cast<float>(std::min(0.8 * (sx - t.vCharX[at]), dFirstGap));
            if (atEnd < kGlyphSlots - 1) {
                vGlyphX[atEnd] = sx;
                vGlyphWidth[atEnd] = t.vCharX[atEnd + 1] - sx;
            }
            t.fXMaxRaw = t.fXMaxClosed = std::max(st.x + st.w, t.fXMaxRaw);
            st.n = t.sText.size();
        }
        dFirstGap = st.gp;
        bFirstGapPending = false;
    }
    // The first gap measures the letter spacing of one font: a
    // gap where the font, its size or colour changes, or one in
    // a formula, where the signs are spaced by their class, is
    // no such measure.
    const bool sameFont = st.n > 0 && t.vFontIds.size() == st.n && t.vFontIds[st.n - 1] == GlyphFontId(g, g.c);
    // A formula's gap leaves the token measured as set tight; a
    // change of font alone (a keyword in bold within a listing)
    // leaves the measure open, so the base threshold holds.
    if (st.n == atEnd && sameFont && !st.formula) {
        dFirstGap = st.gp;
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
        if (st.n == atEnd && st.formula)
            dFirstGap = 0.0;
        else if (st.n == atEnd && at > 0)
            dFirstGap = -1.0;
        else if (st.n > atEnd && sameFont && !st.formula && dFirstGap > 0.1 * st.u && st.gp < 0.25 * dFirstGap)
            dFirstGap = -1.0;
        bFirstGapPending = false;
    }
}

// An index set a word space after the word before it (a mass number
// before its symbol, "Carbon 14C") starts a word: an index of the word
// itself follows it directly.
void Tokenizer::SpaceBeforeLeadingIndex(GlyphAppend& st)
{
    Token& t = st.t;
    const NewGlyph& g = st.g;
    const Options& options = st.options;
    if (!st.spacesRan && st.inRange && g.recorded && g.r == 0 && st.n > 0 && !st.keepAll && !g.keepSpaces &&
        options.GetForceSpaces() && t.vSubSupScripts.back().iFirst == static_cast<std::int32_t>(st.n) &&
        LastCharIsLetter(t.sText, st.n)) {
        int size = 0;
        if (TrackerSize(*pDocument, t.vFontIds[st.n - 1], size) && size > g.S &&
            static_cast<double>(st.x) - t.fXMaxClosed > 0.22 * size) {
            // The range moves on with the glyph it was recorded for.
            t.InsertChar(st.n, u' ', t.vFontIds[st.n - 1], t.fXMaxClosed);
            if (st.n < kGlyphSlots) {
                vGlyphX[st.n] = t.fXMaxClosed;
                vGlyphWidth[st.n] = st.x - t.fXMaxClosed;
            }
            st.n = t.sText.size();
            st.added = true;
        }
    }
}

// The narrowest and widest gaps between the glyphs of words, where the
// gap was weighed and took no space.
void Tokenizer::MeasureGlyphGap(GlyphAppend& st)
{
    const Token& t = st.t;
    const NewGlyph& g = st.g;
    if (st.spacesRan && !st.added && st.n > 0 && t.sText.back() != u' ' && g.c != u' ') {
        const float d = st.x - t.fXMaxClosed;
        const float measured = std::max(0.0f, d);
        if (fMinGlyphGap < 0.0f || fMinGlyphGap > d)
            fMinGlyphGap = measured;
        if (d > fMaxGlyphGap)
            fMaxGlyphGap = measured;
    }
}

void Tokenizer::StoreAppendedGlyph(GlyphAppend& st)
{
    Token& t = st.t;
    NewGlyph& g = st.g;
    const std::size_t index = t.sText.size();
    if (index < kGlyphSlots - 1) {
        vGlyphX[index] = st.p;
        vGlyphWidth[index] = st.w;
    }
    t.PushBackChar(g.c, GlyphFontId(g, g.c), st.p, false);
    SetLastCharInk(t, g);
    if (st.restar && t.vFontIds.size() >= 2)
        t.vFontIds.front() = t.vFontIds.back();
    t.fCharHeight = st.h;
    st.stored = true;
}

// Edges: the token's right edge reaches the glyph's end, its raw edge
// only for a glyph that is no space.
void Tokenizer::SetAppendedEdges(GlyphAppend& st)
{
    Token& t = st.t;
    const NewGlyph& g = st.g;
    const Options& options = st.options;
    t.fXMaxClosed =
        g.r != 0 ? std::max(static_cast<float>(t.fXMin + st.D + st.w), t.fXMaxRaw) : std::max(st.x + st.w, t.fXMaxRaw);
    if (!st.blank || st.keepAll) {
        t.fXMaxRaw = t.fXMaxClosed;
        if (st.stored) {
            t.CountCharWidth(st.w);
            if (options.GetProcessHyperLinks())
                AddHyperLink(st.x + st.w / 2.0f, st.y - st.h / 2.0f);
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
    for (const auto& asked : vSlantAsked)
        if (asked.first == font)
            return asked.second;
    constexpr std::size_t kSlantsKept = 8;
    if (vSlantAsked.size() >= kSlantsKept)
        vSlantAsked.erase(vSlantAsked.begin());
    const bool slanted = font->isItalic || IsItalicFontName(font->name);
    vSlantAsked.emplace_back(font, slanted);
    return slanted;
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
