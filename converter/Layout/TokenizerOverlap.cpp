// The overlap step of the glyph-to-token assembly. Pages draw text twice
// (fake bold, shadows), compose accented letters from a letter and an accent,
// cover text with later text or type rules as underscores. Before the
// word-break decision a glyph is compared with the current token and the
// earlier tokens of the page: it is dropped when it repeats, corrects or
// completes a stored character, it may discard or cut a token it covers, and
// it may be marked as drawn over an earlier token.

#include "converter/CharRemap.h"
#include "converter/Document.h"
#include "converter/Layout/TokenizerAssembly.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace VUD {

namespace {

constexpr double kPi = 3.14159265359;
constexpr std::size_t kMaxWalk = 1000000;
constexpr std::size_t kMaxExamined = 999;
// How far off a stored character's baseline, in ems, a glyph may lie and
// still repeat it (fake bold, a shadow) or cover it (a correction, text
// drawn to hide it, which shares the line exactly). Text farther off (an
// index, an accent or a symbol stacked over the character, a line set into
// the one before, a second arrow just below the first, the pieces of a
// conjunct a little lowered) stands beside it, as other readers read it.
constexpr double kRepeatOffLine = 0.15;
constexpr double kCoverOffLine = 0.02;
// How far along the line, in ems, a repeat may lie from the character it
// repeats; text set that close to itself overprints it.
constexpr double kRepeatAlong = 0.1;

// What a per-character analysis tells the candidate walk.
enum : int { NextCandidate = 0, Decided = 1 };

void Discard(Token& t, bool setAside)
{
    t.bEmpty = true;
    t.bActive = false;
    t.bSetAside = setAside;
}

bool Between(double v, double a, double b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// A character beyond U+FFFF is stored as two units, a surrogate pair; the
// step compares, replaces and measures characters, never one half of a pair.
bool IsHigh(UCS2Char c)
{
    return 0xD800 <= c && c <= 0xDBFF;
}

bool IsLow(UCS2Char c)
{
    return 0xDC00 <= c && c <= 0xDFFF;
}

// The number of units of the character that starts at unit m of s.
std::size_t UnitsAt(const std::u16string& s, std::size_t m)
{
    return m + 1 < s.size() && IsHigh(s[m]) && IsLow(s[m + 1]) ? 2 : 1;
}

// The first unit of the character that unit m of s belongs to.
std::size_t CharStart(const std::u16string& s, std::size_t m)
{
    return m > 0 && m < s.size() && IsLow(s[m]) && IsHigh(s[m - 1]) ? m - 1 : m;
}

// The second half of the pair whose first half is `ch` when the glyph after
// it is `next`; 0 when the glyph is a character of one unit.
UCS2Char PairLow(UCS2Char ch, UCS2Char next)
{
    return IsHigh(ch) && IsLow(next) ? next : 0;
}

// Character m of t, of k units, repeated by a glyph drawn over it (fake
// bold, text over its drop shadow): the character shows as the top layer
// does, in the glyph's font and colour. Where the glyph's colour differs
// from the character's, the character was the shadow, drawn first a little
// off the text: it takes the glyph's place along the line, and the first
// character takes the token onto the glyph's baseline.
// The glyph: its font and colour, its origin and its rotation.
struct Repeat {
    FontID font;
    Color color;
    float x, y;
    int r;
};

void TakeRepeat(Token& t, std::size_t m, std::size_t k, const Repeat& g, const FontTrackers& fonts)
{
    const FontTracker* was = m < t.vFontIds.size() ? fonts.TrackerAt(t.vFontIds[m]) : nullptr;
    const bool shadow = was && was->color != g.color && t.iRotation == 0 && g.r == 0 &&
                        t.vCharX.size() == t.sText.size() && m + k <= t.vCharX.size();
    for (std::size_t u = m; u < m + k && u < t.vFontIds.size(); ++u)
        t.vFontIds[u] = g.font;
    if (!shadow)
        return;
    const float dx = g.x - t.vCharX[m];
    const bool ink = t.HasInk();
    for (std::size_t u = m; u < m + k; ++u) {
        t.vCharX[u] += dx;
        if (ink) {
            t.vCharInk[u].fLeft += dx;
            t.vCharInk[u].fRight += dx;
            if (t.vCharInk[u].bBaseline)
                t.vCharInk[u].fBaseline = g.y;
        }
    }
    if (m == 0) {
        t.fXMin += dx;
        const float dy = g.y - t.fYBottom;
        t.fYBottom += dy;
        t.fYTop += dy;
    }
    if (m + k >= t.sText.size()) {
        t.fXMax += dx;
        t.fXMaxRaw += dx;
        t.fXMaxClosed += dx;
    }
}

// The mean width of the token's characters: the token counts a pair as one
// character as wide as its two halves.
float CharWidth(const Token& t)
{
    return t.fAvgCharWidth;
}

// Whether the character at unit m of t, of k units, is `ch` (and `low`).
bool SameCharacter(const Token& t, std::size_t m, std::size_t k, UCS2Char ch, UCS2Char low)
{
    return t.sText[m] == ch && (k == 2 ? t.sText[m + 1] == low : low == 0);
}

// Character m of t, of k units, becomes `ch` (with its second half `low`,
// which a pair's glyph shows from `lowX` on).
void WriteCharacter(Token& t, std::size_t m, std::size_t k, UCS2Char ch, UCS2Char low, FontID font, float lowX)
{
    t.sText[m] = ch;
    t.vFontIds[m] = font;
    if (k == 2 && low) {
        t.sText[m + 1] = low;
        t.vFontIds[m + 1] = font;
    } else if (k == 2) {
        t.RemoveChar(m + 1);
    } else if (low) {
        const float next = m + 1 < t.vCharX.size() ? t.vCharX[m + 1] : lowX;
        t.InsertChar(m + 1, low, font, std::max(t.vCharX[m], std::min(lowX, next)));
    }
}

// A glyph of advance w at x has filled the blank at unit m of t: the other
// blanks after it that the gap between two words left inside its box (a
// gap holds as many blanks as a blank's width gives it, which is no count
// of the cells a grid fills in later) go with it. Where its box ends short
// of the next character one blank stays, the gap that is left.
void TakeBlanksUnder(Token& t, std::size_t m, float x, float w)
{
    std::size_t end = m + 1;
    while (end < t.sText.size() && t.sText[end] == u' ')
        ++end;
    std::size_t blanks = end - (m + 1);
    const float tol = 0.1f * w;
    const std::size_t keep = end < t.sText.size() && t.vCharX[end] > x + w + tol ? 1 : 0;
    while (blanks > keep && t.vCharX[m + 1] > x && t.vCharX[m + 1] < x + w - tol) {
        t.RemoveChar(m + 1);
        --blanks;
    }
}

// Character m of t, of k units, leaves t, and the blanks it leaves at an
// end of t with it; a token left without text is empty.
void RemoveCharacter(Token& t, std::size_t m, std::size_t k)
{
    if (m + k >= t.sText.size()) {
        while (t.sText.size() > m)
            t.RemoveLastChar();
        while (!t.sText.empty() && t.sText.back() == u' ')
            t.RemoveLastChar();
    } else {
        for (std::size_t u = m + k; u > m; --u)
            t.RemoveChar(u - 1);
        if (m == 0) {
            while (t.sText.size() > 1 && t.sText.front() == u' ')
                t.RemoveFirstChar();
            t.fXMin = t.vCharX.front();
        }
    }
    if (t.sText.empty())
        t.bEmpty = true;
}

// The glyph's character goes in before unit m of t, at x.
void InsertCharacter(Token& t, std::size_t m, UCS2Char ch, UCS2Char low, FontID font, float x, float lowX)
{
    t.InsertChar(m, ch, font, x);
    if (low) {
        const float next = m + 1 < t.vCharX.size() ? t.vCharX[m + 1] : lowX;
        t.InsertChar(m + 1, low, font, std::max(x, std::min(lowX, next)));
    }
}

// The precomposed Latin-1 letter of a vowel and an accent glyph (grave
// U+0060, acute U+00B4, circumflex '^' or U+02C6); 0 when there is none.
UCS2Char Accented(UCS2Char vowel, UCS2Char accent)
{
    int offset = 0;
    if (accent == 0x00B4)
        offset = 1;
    else if (accent == u'^' || accent == 0x02C6)
        offset = 2;
    else if (accent != 0x0060)
        return 0;
    UCS2Char base = 0;
    switch (vowel) {
    case u'A':
        base = 0xC0;
        break;
    case u'E':
        base = 0xC8;
        break;
    case u'I':
        base = 0xCC;
        break;
    case u'O':
        base = 0xD2;
        break;
    case u'U':
        base = 0xD9;
        break;
    case u'a':
        base = 0xE0;
        break;
    case u'e':
        base = 0xE8;
        break;
    case u'i':
        base = 0xEC;
        break;
    case u'o':
        base = 0xF2;
        break;
    case u'u':
        base = 0xF9;
        break;
    default:
        return 0;
    }
    return static_cast<UCS2Char>(base + offset);
}

// Whether a glyph of `ch` without advance, whose origin lies `at` along
// the token's baseline (in the token's x measure) and whose em box is `w`
// long, repeats a character the token holds: the same character at its
// place. Marks without advance set side by side (a double danda, a row of
// accents) lie farther apart than a repeat.
bool RepeatsStoredCharacter(const Token& t, UCS2Char ch, UCS2Char low, double at, double w)
{
    const std::size_t n = std::min(t.sText.size(), t.vCharX.size());
    for (std::size_t m = 0, k = 1; m < n; m += k) {
        k = UnitsAt(t.sText, m);
        if (m + k > n || !SameCharacter(t, m, k, ch, low))
            continue;
        if (std::fabs(at - t.vCharX[m]) < kRepeatAlong * w)
            return true;
    }
    return false;
}

// Where character m of t, of k units, ends: at the next character, the
// last one where its own glyph box does (a raised or lowered word stored
// before it may reach farther).
float CharRight(const Token& t, std::size_t m, std::size_t k)
{
    if (m + k < t.vCharX.size())
        return t.vCharX[m + k];
    if (t.HasInk() && t.vCharInk[m].fRight > t.vCharX[m])
        return std::min(t.fXMaxRaw, t.vCharInk[m].fRight);
    return t.fXMaxRaw;
}

// Whether a spacing accent and a letter, one the character from `left` to
// `right` and the other the glyph from `x` of width `w`, stand over each
// other: their middles lie within three tenths of the letter's width, however
// much wider than the letter the accent is (a breve over an iota, drawn
// first and the narrow letter moved back under its middle).
bool AccentCentredOnLetter(UCS2Char here, float left, float right, UCS2Char ch, float x, float w)
{
    float letter = 0.0f;
    if (CombiningFormOfAccent(here) && IsAccentBase(ch))
        letter = w;
    else if (CombiningFormOfAccent(ch) && IsAccentBase(here))
        letter = right - left;
    return letter > 0.0f && std::fabs((x + 0.5f * w) - 0.5f * (left + right)) < 0.3f * letter;
}

// Whether the token being built, `cur`, already stands over the earlier
// token `t` on its line: text drawn over text.
bool StandsOver(const Token& cur, const Token& t)
{
    if (&cur == &t || cur.bEmpty || cur.sText.empty() || cur.iType != Token::Text)
        return false;
    const float size = static_cast<float>(std::max(cur.dFontSize, t.dFontSize));
    const float line = size > 0.0f ? static_cast<float>(kCoverOffLine) * size : 0.2f;
    return cur.fXMin < t.fXMax && t.fXMin < std::max(cur.fXMaxRaw, cur.fXMaxClosed) &&
           std::fabs(cur.fYBottom - t.fYBottom) <= std::max(line, 0.2f);
}

// Whether an upright glyph at baseline `y` and of height `h`, drawn over
// character m of token `t`, is the character after it in a column rather
// than a correction of it: m is the token's last character, a different one
// (`same` false) and no space, and the glyph's baseline lies lower than the
// token's by more than a hundredth of its height. Text drawn over a
// character to hide or correct it shares that character's line; vertical
// writing set glyph by glyph in a proportional font (LibreOffice) draws the
// next character of a column at the last one's x, a little lower, over most
// of it.
bool NextInColumn(const Token& t, std::size_t m, bool same, float y, float h)
{
    return m + UnitsAt(t.sText, m) == t.sText.size() && !same && t.sText[m] != u' ' &&
           static_cast<double>(y) - t.fYBottom > 0.01 * std::fabs(static_cast<double>(h));
}

} // namespace

double Tokenizer::OffCharacterLine(const Token& t, std::size_t m, const NewGlyph& g, double size) const
{
    // The baseline character m was drawn on: the one its glyph recorded,
    // else the glyph stored last's (what was attached to it, a pair's
    // second half or its marks, shares it); a raised or lowered character
    // without a record leaves the position alone to decide; any other
    // character lies on the token's bottom.
    if (g.r != 0 || m >= t.sText.size())
        return 0.0;
    double base = t.fYBottom;
    const std::size_t lastGlyph = CharStart(t.sText, uLastGlyphIndex);
    if (t.HasInk() && t.vCharInk[m].bBaseline) {
        base = t.vCharInk[m].fBaseline;
    } else if (pLastGlyphToken == &t && lastGlyph < t.sText.size() && lastGlyph <= m && m - lastGlyph <= 4) {
        base = fLastGlyphY;
    } else {
        for (const Token::SubSupScript& range : t.vSubSupScripts)
            if (range.iFirst >= 0 && static_cast<std::size_t>(range.iFirst) <= m &&
                m <= static_cast<std::size_t>(std::max(range.iLast, range.iFirst)))
                return 0.0;
    }
    // In the em of the smaller of the two.
    const double h = std::fabs(static_cast<double>(g.h));
    const double em = size > 0.0 && h > 0.0 ? std::min(size, h) : std::max(size, h);
    return em > 0.0 ? std::fabs(static_cast<double>(g.y) - base) / em : 0.0;
}

bool Tokenizer::AccentOnLetter(Token& t, std::size_t m, const NewGlyph& g)
{
    // A spacing accent and a letter drawn over each other, in either order,
    // where no precomposed letter is known: the letter, then the accent as
    // its combining mark. The pair is the token's last character.
    const UCS2Char here = t.sText[m];
    if (m + 1 != t.sText.size() || t.iRotation != 0 || g.r != 0)
        return false;
    const UCS2Char hereMark = CombiningFormOfAccent(here);
    const UCS2Char glyphMark = CombiningFormOfAccent(g.ch);
    if (glyphMark && IsAccentBase(here))
        return AttachMark(glyphMark, g.x, g.y, g.h, 0);
    if (!hereMark || !IsAccentBase(g.ch))
        return false;
    // The accent came first: the letter takes its place and its font.
    const FontID font = t.vFontIds[m];
    t.sText[m] = g.ch;
    t.vFontIds[m] = g.fontId;
    if (!AttachMark(hereMark, g.x, g.y, g.h, 0)) {
        t.sText[m] = here;
        t.vFontIds[m] = font;
        return false;
    }
    if (g.x + g.w > t.fXMaxRaw)
        t.fXMaxRaw = t.fXMaxClosed = g.x + g.w;
    // An accent that opened its token (raised over the letter, as TeX sets
    // a math accent) leaves the token the letter's place and baseline: the
    // word stays on its line, and an index after the letter is measured
    // from the letter.
    if (m == 0) {
        // The letter and its mark, which shares its place.
        for (std::size_t k = 0; k < t.vCharX.size() && k < kGlyphSlots; ++k)
            t.vCharX[k] = vGlyphX[k] = g.x;
        t.fXMin = std::min(t.fXMin, g.x);
        t.fYBottom = g.y;
        t.fYTop = g.y - g.h;
    }
    return true;
}

void Tokenizer::PutAccentOnLastLetter(UCS2Char accent, float x, float y, float h, int r)
{
    Token* t = pCurrent;
    if (!t || t->iType != Token::Text || t->bEmpty || t->sText.empty() || t->vCharX.size() < t->sText.size() ||
        r != 0 || t->iRotation != 0)
        return;
    // The letter's end, with what rounding leaves of its advance.
    if (std::fabs(y - t->fYBottom) > 0.5f * std::fabs(h) || x < t->vCharX[t->sText.size() - 1] ||
        x > std::max(t->fXMaxRaw, t->fXMaxClosed) + 0.05f * std::fabs(h))
        return;
    if (pDocument->ConvOptions.GetUseFrenchAccent()) {
        if (const UCS2Char accented = Accented(t->sText.back(), accent)) {
            t->sText.back() = accented;
            return;
        }
    }
    // Without a precomposed letter the accent is kept: over the letter
    // (from a point before the letter's end) as the letter's combining
    // mark, as an accent drawn with an advance over a letter is taken; at
    // the letter's end (a symbol font's sign set without advance between
    // two cells) as a character after it, as pdftotext reads both.
    const UCS2Char mark = CombiningFormOfAccent(accent);
    if (mark && x < t->fXMaxRaw - 0.05f * std::fabs(h) && IsAccentBase(t->sText.back()) && AttachMark(mark, x, y, h, r))
        return;
    AttachMark(accent, x, y, h, r);
}

void Tokenizer::ReviveBeforeLastToken()
{
    // A token that opens a line and that the step set aside (the L of the
    // LaTeX logo, which its raised A covers) is revived when the token after
    // it closes; the page's last token closes without a token after it.
    Token* const last = pCurrent;
    if (!last || last->pPrevInStream != pPrevInStream || pDocument->ConvOptions.GetKeepAllSpaces())
        return;
    pPrevInStream = last;
    ReviveAbuttingToken();
    // The revived token may have been merged into the last one.
    pPrevInStream = last->pPrevInStream;
}

void Tokenizer::AbsorbGarbageUnderscore(const NewGlyph& g)
{
    EliminatePrevGarbageTokens(pCurrent, u'_', g.x, g.y);
    bGlyphFlag = true;
}

Tokenizer::OverlapOutcome Tokenizer::OverlapRotated(const NewGlyph& g)
{
    const Options& options = pDocument->ConvOptions;
    const UCS2Char low = PairLow(g.ch, g.next);
    Token* cur = pCurrent;
    std::size_t steps = 0;
    for (Token* t = cur; t && steps < kMaxWalk; t = t->pPrevInStream, ++steps) {
        if (!options.GetEliminateOverlapped())
            break;
        if (!(t == cur || (t->bEmpty && t->bSetAside)))
            continue;
        const double H = static_cast<double>(t->fYBottom) - t->fYTop;
        const std::size_t n = t->sText.size();
        if (std::abs(t->iRotation - g.r) > 1 || !(std::fabs(H - g.h) < 1.0) || n < 1 || n > kMaxExamined)
            continue;
        const double a = g.r * kPi / 180.0;
        if (g.noAdvance && t == cur) {
            // Along the token's baseline and across it.
            const double dx = static_cast<double>(g.x) - t->fXMin;
            const double dy = static_cast<double>(g.y) - t->fYBottom;
            const double along = dx * std::cos(a) - dy * std::sin(a);
            const double across = dx * std::sin(a) + dy * std::cos(a);
            if (std::fabs(across) < 0.5 * std::fabs(H) &&
                RepeatsStoredCharacter(*t, g.ch, low, t->fXMin + along, g.w)) {
                OverlapOutcome out;
                out.kind = OverlapOutcome::Drop;
                return out;
            }
            continue;
        }
        for (std::size_t m = 0, k = 1; m < n; m += k) {
            k = UnitsAt(t->sText, m);
            if (!SameCharacter(*t, m, k, g.ch, low))
                continue;
            const double d = static_cast<double>(t->vCharX[m]) - t->fXMin;
            if (std::fabs(t->fXMin + d * std::cos(a) - g.x) < 0.1 * H &&
                std::fabs(t->fYBottom - d * std::sin(a) - g.y) < 0.1 * H) {
                for (std::size_t u = m; u < m + k; ++u)
                    t->vFontIds[u] = g.fontId;
                OverlapOutcome out;
                out.kind = OverlapOutcome::Drop;
                return out;
            }
        }
    }
    return OverlapOutcome();
}

Tokenizer::OverlapOutcome Tokenizer::EliminateOverlapped(const NewGlyph& g)
{
    const PairFirstHalf first = oPairFirstHalf;
    oPairFirstHalf = PairFirstHalf();
    if (IsLow(g.ch)) {
        // A pair's second half goes where its first half went; a lone one
        // decides nothing either.
        OverlapOutcome out;
        if (!first.valid || first.low != g.ch)
            return out;
        out.kind = OverlapOutcome::Drop;
        if (first.consumed)
            return out;
        // The first half went on as drawn and was stored last: the second
        // half follows it into its token, whatever a token begun in between
        // (the other letter of a stacked pair) or the word-break decision
        // would say of a glyph of its own.
        Token* cur = pCurrent;
        if (cur && cur == pLastGlyphToken && cur->iType == Token::Text && !cur->sText.empty() &&
            uLastGlyphIndex + 1 == cur->sText.size() && cur->sText.back() == first.high) {
            NewGlyph rest = g;
            // The decision measures the glyph for the storing.
            bJoinsCurrent(rest, first.flag);
            AppendToCurrent(rest);
            if (first.flag && pCurrent) {
                pCurrent->bOverlaps = true;
                pCurrent->pOverlapped = first.partner;
            }
            return out;
        }
        out = OverlapOutcome();
        out.flag = first.flag;
        out.partner = first.partner;
        return out;
    }
    const UCS2Char low = PairLow(g.ch, g.next);
    if (!low) {
        if (g.r != 0) {
            ++uChainChanges;
            return OverlapRotated(g);
        }
        return OverlapUpright(g);
    }
    // The first half of a pair stands for the character: its glyph takes
    // the box of both halves (each has an equal share of the advance).
    NewGlyph whole = g;
    if (!g.noAdvance)
        whole.w = 2.0f * g.w;
    OverlapOutcome out;
    if (g.r != 0) {
        ++uChainChanges;
        out = OverlapRotated(whole);
    } else {
        out = OverlapUpright(whole);
    }
    oPairFirstHalf.valid = true;
    oPairFirstHalf.low = low;
    oPairFirstHalf.high = g.ch;
    oPairFirstHalf.consumed = out.kind == OverlapOutcome::Drop;
    oPairFirstHalf.flag = out.flag;
    oPairFirstHalf.partner = out.partner;
    return out;
}

Tokenizer::OverlapOutcome Tokenizer::OverlapUpright(const NewGlyph& g)
{
    const Options& options = pDocument->ConvOptions;
    const UCS2Char low = PairLow(g.ch, g.next);
    Token* cur = pCurrent;
    OverlapOutcome out;
    if (!cur || !options.GetEliminateOverlapped())
        return out;
    // A token overlaps the glyph only when its top and bottom reach the
    // glyph's band (iOverlapY answers 0 otherwise): tokens on other lines
    // are passed over on their two edges. The band is wider than any
    // overlap the test admits.
    const double bandLow = static_cast<double>(g.y) - std::fabs(static_cast<double>(g.h)) - 1.0;
    const double bandHigh = static_cast<double>(g.y) + std::fabs(static_cast<double>(g.h)) + 1.0;
    const auto inBand = [&](const Token* t) {
        const double bottom = t->fYBottom;
        const double top = t->fYTop;
        return !(std::max(bottom, top) < bandLow || std::min(bottom, top) > bandHigh);
    };
    // One token of the walk, in the band: true when it decides the glyph.
    const auto decides = [&](Token* t) {
        const std::size_t n = t->sText.size();
        if (t->bEmpty || n > kMaxExamined || t->fXMin > g.x + 0.5f * g.w)
            return false;
        if (g.noAdvance) {
            // Without an advance the glyph cannot cover, correct or
            // complete a character: it is dropped when it repeats the
            // character it lies on and otherwise goes on as drawn.
            if (iOverlapY(t, g.ch, g.x, g.y, g.w, g.h) == 0 || !RepeatsStoredCharacter(*t, g.ch, low, g.x, g.w))
                return false;
            out.kind = OverlapOutcome::Drop;
            return true;
        }
        const float m1 = std::min(CharWidth(*t), g.w);
        bool horizontal = t->fXMaxClosed > g.x + 0.8f * m1;
        if (!horizontal && t == cur && n > 0) {
            // A glyph that starts where the last character's advance ends
            // follows it, however short that advance is (a cursive letter
            // joined to the next one).
            const float lastX = t->vCharX[CharStart(t->sText, n - 1)];
            const float dLast = std::fabs(lastX - g.x);
            const bool follows = t->fXMaxRaw > lastX && g.x >= t->fXMaxRaw - 0.01f * g.w;
            horizontal = !follows && (dLast < 0.1f * g.w || (t->fXMaxClosed > g.x + 0.6f * m1 && dLast < 0.2f * g.w));
        }
        if (!horizontal)
            return false;
        const int v = iOverlapY(t, g.ch, g.x, g.y, g.w, g.h);
        if (v == 0 || (v == 2 && t == cur))
            return false;
        if (t != cur && !(2.0 < t->dFontSize && t->dFontSize < 1000.0))
            return false;
        if (g.ch == u' ') {
            const bool atEnd = t == cur && t->fXMaxClosed - 0.2f * CharWidth(*t) <= g.x + g.w;
            const bool later = options.GetEliminateOverlappedLater() && cur->pOverlapped == t;
            if (!atEnd && !later) {
                out.kind = OverlapOutcome::Drop;
                return true;
            }
        }
        if (g.w > 100.0f) {
            out.kind = OverlapOutcome::Drop;
            return true;
        }
        const int tsz = std::clamp(static_cast<int>(std::clamp(t->dFontSize, -1.0, 2000.0)), 0, 1000);
        // The closer looks may change this and other tokens.
        ++uChainChanges;
        const int decided = t == cur ? iOverlapCurrent(*t, g, out) : iOverlapEarlier(*t, g, v, tsz, out);
        return decided == Decided;
    };
    // The walk from `t`, the steps-th token from the current one, to the
    // first token of the stream.
    const auto walk = [&](Token* t, std::size_t steps) {
        for (; t && steps < kMaxWalk; t = t->pPrevInStream, ++steps)
            if (inBand(t) && decides(t))
                return true;
        return false;
    };

    if (!bInGlyphRun)
        return walk(cur, 0) ? out : OverlapOutcome();

    // Within a glyph run the earlier tokens in the band are kept from the
    // glyph before (the same line gives the same band).
    if (inBand(cur) && decides(cur))
        return out;
    BandTokens& kept = oBandTokens;
    if (!kept.valid || kept.changes != uChainChanges || kept.current != cur || kept.stream != cur->pPrevInStream ||
        kept.low != bandLow || kept.high != bandHigh) {
        kept.tokens.clear();
        kept.valid = true;
        kept.next = cur->pPrevInStream;
        kept.nextSteps = 1;
        kept.changes = uChainChanges;
        kept.current = cur;
        kept.stream = cur->pPrevInStream;
        kept.low = bandLow;
        kept.high = bandHigh;
    }
    const std::uint64_t changes = uChainChanges;
    // One token of the band: true when it decides the glyph, or when a
    // closer look changed tokens and the rest of the walk (from the token
    // after it, `steps` from the current one) was walked as it stands.
    bool decided = false;
    const auto take = [&](Token* t, std::size_t steps) {
        if (decides(t)) {
            decided = true;
            return true;
        }
        if (uChainChanges == changes)
            return false;
        kept.valid = false;
        decided = walk(t->pPrevInStream, steps + 1);
        return true;
    };
    for (std::size_t i = 0; i < kept.tokens.size(); ++i)
        if (take(kept.tokens[i].token, kept.tokens[i].steps))
            return decided ? out : OverlapOutcome();
    // The rest of the band is gathered only as far as this glyph needs.
    while (kept.next && kept.nextSteps < kMaxWalk) {
        Token* t = kept.next;
        const std::size_t steps = kept.nextSteps;
        if (t == cur) {
            // A loop of links: walked as it stands every time.
            kept.valid = false;
            return walk(t, steps) ? out : OverlapOutcome();
        }
        kept.next = t->pPrevInStream;
        ++kept.nextSteps;
        if (!inBand(t))
            continue;
        kept.tokens.push_back({t, steps});
        if (take(t, steps))
            return decided ? out : OverlapOutcome();
    }
    return OverlapOutcome();
}

int Tokenizer::iOverlapCurrent(Token& t, const NewGlyph& g, OverlapOutcome& out)
{
    const Options& options = pDocument->ConvOptions;
    const UCS2Char ch = g.ch;
    const UCS2Char low = PairLow(g.ch, g.next);
    const float x = g.x;
    const float w = g.w;
    const float lowX = g.noAdvance ? x : x + 0.5f * w;
    const std::size_t n = t.sText.size();
    const bool narrow = ch == u'I' || ch == u'i' || ch == u'l';
    const float tol = std::max(std::min((narrow ? 0.49f : 0.45f) * w, 0.2f * g.h), 0.35f * w);
    const auto drop = [&out]() { return out.Dropped(); };
    const auto breakNoPartner = [&out]() { return out.BrokenWithoutPartner(); };

    // Character by character: m is a character's first unit, k its units.
    for (std::size_t m = 0, k = 1; m < n; m += k) {
        k = UnitsAt(t.sText, m);
        const std::size_t after = m + k;
        const bool last = after >= n;
        const float dx = x - t.vCharX[m];
        const float prev = m == 0 ? t.fXMin : t.vCharX[CharStart(t.sText, m - 1)];
        const float next = CharRight(t, m, k);
        const UCS2Char here = t.sText[m];
        const bool same = SameCharacter(t, m, k, ch, low);
        // Neither is a pair: the merges of letters and accents apply.
        const bool single = k == 1 && !low;
        const bool special = ch == u'.' && last && here != u'.' && here != u' ';
        bool target;
        if (std::fabs(dx) <= 0.5f * w && !special)
            target = true;
        else
            target = std::fabs(x - next) > std::fabs(dx) && Between(x, prev, next);
        if (!target)
            continue;
        const std::size_t afterNext = last ? n : after + UnitsAt(t.sText, after);
        if ((!last && std::fabs(x - t.vCharX[after]) < tol) ||
            (afterNext < n && std::fabs(x - t.vCharX[afterNext]) < tol))
            continue;
        if (options.GetShowInvalidUnicodeChars() && ch == 0x00A4 && here == 0x00A4)
            return drop();
        const FontTracker* tracker = pDocument->OutputFonts.TrackerAt(t.vFontIds[m]);
        if (!tracker)
            continue;
        const int csz = static_cast<int>(tracker->size);
        if (last && here == u'.' && g.S < 0.7 * csz && t.fYBottom - 0.2f * csz > g.y)
            return NextCandidate;
        // A glyph off the character's baseline neither repeats, corrects
        // nor hides it. An accent still goes on its letter, and an
        // underscore is still a rule.
        const double off = ch == u'_' ? 0.0 : OffCharacterLine(t, m, g, tracker->size);
        const bool offCover = off > kCoverOffLine;

        // An accent drawn over the last letter.
        if (options.GetUseFrenchAccent() && single && last && x >= t.vCharX[m] && t.fXMaxRaw >= x + w) {
            if (const UCS2Char accented = Accented(here, ch)) {
                t.sText[m] = accented;
                return drop();
            }
        }

        // The same character again, at its place: fake bold and shadows
        // lie within a tenth of an em of it, the next dot of a plot drawn
        // with dots a little farther.
        if (off <= kRepeatOffLine && std::fabs(dx) < std::min<double>(tol, kRepeatAlong * tracker->size) && same) {
            const bool sameSize = options.GetShowOverlappedSameSize();
            if (g.S > csz + 2 || sameSize) {
                Discard(t, sameSize);
                return breakNoPartner();
            }
            TakeRepeat(t, m, after - m, {g.fontId, g.color, g.x, g.y, g.r}, pDocument->OutputFonts);
            return drop();
        }

        // The glyph covers the character.
        if (std::fabs(dx) < 0.2f * w || here == u' ' || (dx < 0.0f && last && x + w > t.fXMaxRaw) ||
            (single && AccentCentredOnLetter(here, t.vCharX[m], next, ch, x, w))) {
            // A character drawn without an advance of its own is a layer
            // of a sign stacked at its point (the mask and outline of a
            // chess piece, under the piece drawn with its advance): the
            // glyph with an advance over it is the next layer, as drawn.
            if (!g.noAdvance && here != u' ' && t.HasInk() && t.vCharInk[m].bNoAdvance) {
                out = OverlapOutcome();
                return Decided;
            }
            if (here == u' ' && last && std::abs(g.S - csz) >= 3 && dx > -0.1f * w && n >= 2) {
                t.RemoveLastChar();
                return NextCandidate;
            }
            // A blank shown at the end of its run, and a glyph set at a
            // place of its own inside the blank's box, a twentieth of an
            // em or more after the letter before the blank (the next
            // word's run placed a little tighter than the blank is wide):
            // the blank stays, the gap between the words.
            if (here == u' ' && last && ch != u' ' && !g.noAdvance && n >= 2 && t.sText[m - 1] != u' ' &&
                dx >= 0.05f * static_cast<float>(g.S)) {
                out = OverlapOutcome();
                return Decided;
            }
            UCS2Char merged = 0;
            unsigned int mergedFont = 0;
            if (single && RemapOverlappedChars(here, t.vFontIds[m], ch, g.fontId, merged, mergedFont)) {
                t.sText[m] = merged;
                t.vFontIds[m] = mergedFont;
            } else if (single && AccentOnLetter(t, m, g)) {
                return drop();
            } else if (offCover || same) {
                continue;
            } else if (here != u' ' && ch != u'_' && !(g.S >= csz + 2 || g.S > 49) &&
                       !(last && Latin1Extended_isalnum(here) && Latin1Extended_isalnum(ch))) {
                // Another character of the text's size drawn back over a
                // character of the word being built (a label drawn where
                // another one stands, a mark over the last dot of a plot,
                // a sign over a note head) is more text, as other readers
                // read it: it goes on as drawn. A letter or digit over the
                // last letter or digit corrects it.
                out = OverlapOutcome();
                return Decided;
            } else if (g.S >= csz + 2 || g.S > 49) {
                if (ch == u'_') {
                    AbsorbGarbageUnderscore(g);
                    return drop();
                }
                // A larger glyph that lands inside the word (a mark of a
                // table's next column over the end of a label that runs
                // into it) hides at most the characters under it, not the
                // word before them: the word stays and the glyph begins a
                // word of its own, as other readers read both.
                if (m > 0 && g.S <= 49)
                    return breakNoPartner();
                Discard(t, true);
                return breakNoPartner();
            } else if (NextInColumn(t, m, same, g.y, g.h)) {
                // It goes on as drawn.
                out = OverlapOutcome();
                return Decided;
            } else {
                WriteCharacter(t, m, k, ch, low, g.fontId, lowX);
            }
            if (here == u' ' && t.sText[m] != u' ' && !g.noAdvance)
                TakeBlanksUnder(t, m, x, w);
            if (here == u' ' && t.sText[m] != u' ' && t.fXMaxClosed > t.fXMaxRaw + 0.2f * w)
                t.fXMaxRaw = t.fXMaxClosed;
            if ((last || CharEnd(t.sText, m) >= t.sText.size()) && x + w > t.fXMaxRaw)
                t.fXMaxRaw = t.fXMaxClosed = x + w;
            return drop();
        }

        // A glyph kerned back over the last character and reaching past it
        // (the raised A of the LaTeX logo, an arrow's head over the end of
        // its shaft) goes on as drawn: it hides nothing.
        if (m > 0 && last && x + w > next && std::fabs(dx) > 0.2f * w && ch != u' ' && ch != u'_') {
            out = OverlapOutcome();
            return Decided;
        }
        // A smaller glyph over a token of one character (the LaTeX logo
        // opening a line) sets the token aside below;
        // ReviveBeforeLastToken joins the two when the line goes on.
        const bool logoStart = m == 0 && last && g.S + 2 <= csz && x + w > next;
        if (same && (off <= kRepeatOffLine || logoStart)) {
            // The same character away from its place is more of the same
            // text, not a cover (TeX builds a long arrow or a rule of minus
            // signs each over half the one before, a plot of dots): it
            // starts a token of its own and hides nothing.
            t.CloseToken(false, nullptr, pDocument);
            fMinGlyphGap = fMaxGlyphGap = -1.0f;
            return breakNoPartner();
        }
        if (offCover && !logoStart)
            continue;
        // A different character beside the target.
        if (ch == 0x00A8)
            return drop();
        if (ch == u'_') {
            AbsorbGarbageUnderscore(g);
            return drop();
        }
        if (ch == u' ' && last)
            return drop();
        if (!logoStart && here != u' ' && std::abs(csz - g.S) <= 1) {
            // Of the word's size it is more text drawn over the word (the
            // next label drawn where one stands): it goes on as drawn.
            out = OverlapOutcome();
            return Decided;
        }
        t.CloseToken(false, nullptr, pDocument);
        fMinGlyphGap = fMaxGlyphGap = -1.0f;
        bool split = false;
        if (m > 0) {
            if (const FontTracker* here = pDocument->OutputFonts.TrackerAt(t.vFontIds[m]))
                if (std::abs(static_cast<int>(here->size) - g.S) <= 1) {
                    const float at = t.vCharX[m] <= x ? t.vCharX[m] : t.vCharX[CharStart(t.sText, m - 1)];
                    split = bSplitToken(&t, at, false);
                }
        }
        if (split && t.pNext) {
            Discard(*t.pNext, true);
            pCurrent = t.pNext;
        } else if (!split) {
            Discard(t, true);
        }
        return breakNoPartner();
    }
    return NextCandidate;
}

int Tokenizer::iOverlapEarlier(Token& t, const NewGlyph& g, int v, int tsz, OverlapOutcome& out)
{
    const Options& options = pDocument->ConvOptions;
    Token& cur = *pCurrent;
    const UCS2Char ch = g.ch;
    const UCS2Char low = PairLow(g.ch, g.next);
    const float x = g.x;
    const float w = g.w;
    const float lowX = g.noAdvance ? x : x + 0.5f * w;
    const auto drop = [&out]() { return out.Dropped(); };
    const auto breakNoPartner = [&out]() { return out.BrokenWithoutPartner(); };
    const auto garbage = [&]() {
        AbsorbGarbageUnderscore(g);
        return drop();
    };

    // A glyph drawn over much larger lettering (a watermark) hides it.
    if ((g.S < tsz - 2 && 71 <= tsz && tsz <= 999) || v == 2) {
        Discard(t, true);
        return NextCandidate;
    }
    // Text drawn later over T is taken into T only when it lies on T's
    // line, at the character it starts over, and starts in a gap of T (a
    // word set into the blank it was left); a rule of underscores over
    // text underlines it. A line drawn into the one before it, a second
    // arrow 2 points below the first, or a label drawn where another label
    // stands, over its letters, hides nothing.
    std::size_t under = 0;
    while (under + 1 < t.vCharX.size() && t.vCharX[under + 1] <= x)
        ++under;
    const FontTracker* underFont =
        t.vFontIds.size() > under ? pDocument->OutputFonts.TrackerAt(t.vFontIds[under]) : nullptr;
    const std::size_t underStart = CharStart(t.sText, under);
    const bool onLine =
        OffCharacterLine(t, underStart, g, underFont ? underFont->size : 0.0) <= kCoverOffLine &&
        (ch == u'_' || cur.pOverlapped == &t ||
         (!StandsOver(cur, t) && (underStart >= t.sText.size() || t.sText[underStart] == u' ')));
    if (options.GetEliminateOverlappedLater() && onLine &&
        (t.fXMax - x > 1.2f * CharWidth(t) || (cur.pOverlapped == &t && t.fXMax - x > 0.1f * CharWidth(t)))) {
        out.flag = true;
        out.partner = &t;
        if (!cur.pOverlapped) {
            out.kind = OverlapOutcome::Continue;
            return Decided;
        }
        if (cur.pOverlapped != &t) {
            out.kind = OverlapOutcome::Break;
            return Decided;
        }
        const float e = x - cur.fXMaxClosed;
        const float curWidth = CharWidth(cur);
        const bool close = std::fabs(e) <= 0.5f * curWidth;
        const bool hyphen = -curWidth < e && e < 0.0f && !cur.sText.empty() && cur.sText.back() == u'-' && ch == u'-';
        out.kind = close || hyphen ? OverlapOutcome::Continue : OverlapOutcome::Break;
        return Decided;
    }
    if (ch == u'.')
        return NextCandidate;

    const std::size_t n = t.sText.size();
    for (std::size_t m = 0, k = 1; m < n; m += k) {
        k = UnitsAt(t.sText, m);
        const bool last = m + k >= n;
        const float d = std::fabs(x - t.vCharX[m]);
        const bool between = m > 0 && t.vCharX[CharStart(t.sText, m - 1)] < x && x < t.vCharX[m];
        if (!(d <= 0.5f * w || between))
            continue;
        if (!last && d > std::fabs(x - t.vCharX[m + k]))
            continue;
        const FontTracker* tracker = pDocument->OutputFonts.TrackerAt(t.vFontIds[m]);
        if (!tracker)
            continue;
        const int tsz2 = static_cast<int>(tracker->size);
        const UCS2Char here = t.sText[m];
        const bool same = SameCharacter(t, m, k, ch, low);
        // As over the current token: a glyph off the character's baseline
        // stands beside it; an underscore is still a rule.
        const double off = ch == u'_' ? 0.0 : OffCharacterLine(t, m, g, tracker->size);
        if (off > kRepeatOffLine)
            continue;
        const bool veryClose = d < std::max(1.0f, 0.2f * w);
        if (veryClose && same && !(d < kRepeatAlong * tracker->size))
            continue;
        if (veryClose && same) {
            // The next character of a word drawn over T from T's start or
            // left of it that repeats T's last character at its place, or
            // one that a blank follows in T, while the word's text goes on
            // after it (a grid over marks of its own letters), is the
            // word's own: dropped, it would leave a hole in the word, which
            // goes on where T does not. The copy under it goes instead.
            // Where T goes on under the word, or the word ends there, or it
            // starts within T (the top layer of a row drawn in layers over
            // T's cells), the word's repeats are dropped as ever.
            if ((last || t.sText[m + k] == u' ') && g.next != 0 && g.next != u' ' && StandsOver(cur, t) &&
                cur.fXMin <= t.fXMin + 0.1f * w && std::fabs(x - cur.fXMaxRaw) < 0.2f * w) {
                RemoveCharacter(t, m, k);
                out = OverlapOutcome();
                return Decided;
            }
            const bool sameSize = options.GetShowOverlappedSameSize();
            if (g.S > tsz2 + 2 || sameSize) {
                Discard(t, sameSize);
                return breakNoPartner();
            }
            TakeRepeat(t, m, k, {g.fontId, g.color, g.x, g.y, g.r}, pDocument->OutputFonts);
            return drop();
        }
        if (off > kCoverOffLine)
            continue;
        // Another character of T's size on one of T's letters is more text
        // drawn over T (a label drawn where another one stands, a line
        // printed over a line a little off it, a conjunct's pieces), as
        // other readers read it: it goes on as drawn, and so does the rest
        // of a word that already stands over T, whichever of T's letters
        // or gaps its glyphs meet.
        if (here != u'_' && ch != u'_' &&
            ((here != u' ' && !between && std::abs(tsz2 - g.S) <= 1) || StandsOver(cur, t))) {
            out = OverlapOutcome();
            return Decided;
        }
        if (!veryClose && here != u' ' && here != u'_' && !between) {
            if (ch == u'_')
                return garbage();
            Discard(t, true);
            return breakNoPartner();
        }
        if (g.S >= tsz2 + 2) {
            if (ch == u'_')
                return garbage();
            Discard(t, true);
            return breakNoPartner();
        }
        if (d <= 0.5f * w) {
            if (ch == u'_' && g.y > t.fYBottom - 1.0f)
                return garbage();
            if (NextInColumn(t, m, same, g.y, g.h)) {
                // It goes on as drawn.
                out = OverlapOutcome();
                return Decided;
            }
            WriteCharacter(t, m, k, ch, low, g.fontId, lowX);
            if (ch == u' ' && last) {
                while (!t.sText.empty() && t.sText.back() == u' ')
                    t.RemoveLastChar();
                if (t.sText.empty())
                    t.bEmpty = true;
            }
            return drop();
        }
        InsertCharacter(t, m, ch, low, g.fontId, x, lowX);
        return drop();
    }
    return NextCandidate;
}

} // namespace VUD
} // namespace Corvanta
