// Whether a glyph joins the token being built or starts a new one (the
// word-break decision, Tokenizer::bJoinsCurrent): the gap to the token's
// end is weighed against the font's size and the option's gap factor, with
// the rules for numbers, fixed-pitch faces, markers of plots, labels before
// their text, raised and lowered indices, rotated text and glyphs drawn
// over others. The factors it settles on stay on the glyph for the storing
// step (TokenizerGlyphStoring.cpp).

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

constexpr double kPi = 3.14159265359;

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

// Whether a short token reads as the label of what follows it: a number,
// a letter or a word (with its punctuation: "1.", "(b)", "Q:"), or a
// bullet. A large operator or bracket alone is no label.
bool LabelText(const std::u16string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const UCS2Char c = text[i];
        if (IsDigit(c) || IsLetter(c) || (i + 1 < text.size() && IsLetterGlyph(c, text[i + 1])))
            return true;
        if (c == 0x2022 || c == 0x2023 || c == 0x25CF || c == 0x25E6 || c == 0x25A0 || c == 0x25AA || c == 0x25B8 ||
            c == 0x25BA || c == 0x27A2 || c == 0x2043 || c == 0x2013 || c == 0x2014)
            return true;
    }
    return false;
}

// Whether a currency sign at `x` after token `t` starts an amount of its
// own: one set apart from the figure or bracket before it (and at most four
// blanks after it). A sign that touches the figure or bracket (the "1$" of a
// formula's source, "(x)$") is part of that word.
bool CurrencyStartsAmount(const Token& t, float x, float h)
{
    std::size_t k = t.sText.size();
    int spaces = 0;
    while (k > 0 && t.sText[k - 1] == u' ' && spaces <= 4) {
        --k;
        ++spaces;
    }
    const bool touches = spaces == 0 && x - t.fXMaxClosed < 0.1f * h;
    return spaces <= 4 && k > 0 && (IsDigit(t.sText[k - 1]) || t.sText[k - 1] == u')') && !touches;
}

// Whether a vertical rule drawn on the page stands between token `t` and a
// glyph at `x` whose baseline is `y` and height `h`.
bool RuleStandsBetween(const Page& page, const Token& t, float x, float y, float h)
{
    const std::size_t count =
        std::min(page.VGVertLines.size(), static_cast<std::size_t>(std::max(page.VGVertLineCount, 0)));
    const double middle = y - h / 2.0;
    for (std::size_t i = 0; i < count; ++i) {
        const VGVertLine& line = page.VGVertLines[i];
        if (line.Y1 <= middle && middle <= line.Y2 && x >= line.X && line.X >= t.fXMaxRaw)
            return true;
    }
    return false;
}

// What the predicates below see of a glyph: its character and the next,
// its box (baseline `y`), rotation, and whether it stands raised as an
// index of the token.
struct GlyphPlace {
    UCS2Char c, next;
    float x, y, w, h;
    int r;
    bool raised;
};

// A large initial letter set down beside the first lines of its paragraph
// (a drop cap) is a word of its own: the much smaller letters beside its
// upper part are the first line's text, neither its indices nor measured by
// its size. `n` is the token's length.
bool DropCapitalBefore(const Token& t, const GlyphPlace& g, std::size_t n)
{
    if (!(IsLetterGlyph(g.c, g.next) && CharCount(t.sText, 1) == 1 && LastCharIsLetter(t.sText, n)))
        return false;
    const float height = t.fYBottom - t.fYTop;
    return 9.0f * std::fabs(g.h) < 5.0f * height && t.fYBottom - g.y > 0.33f * height &&
           g.y - g.h > t.fYTop - 0.25f * height;
}

// Text set a word gap after a short large token of one size (a list number
// or label, a bullet, a big initial) on a baseline of its own, within the
// token's height, is a run of its own with its own word gaps: taken into the
// token it would be an index of the large glyphs and lose its spaces. The
// text starts with a word (two letters in a row): an index or an accent
// follows its glyphs without a gap, a root's degree or a limit is a figure
// or a letter alone, and a large operator or bracket is no label. Where the
// baselines lie less than half the large size apart the two are read on one
// line, the text's (the token's line bottom moves to it). `last` is the
// token's last character.
bool RunAfterLabel(Token& t, const GlyphPlace& g, UCS2Char last)
{
    if (!(t.vSubSupScripts.empty() && !g.raised && CharCount(t.sText, 6) <= 5 && IsLetterGlyph(g.c, g.next) &&
          (IsLetter(g.next) || last == u' ') && LabelText(t.sText)))
        return false;
    const float x = g.x, y = g.y, h = g.h;
    const float size = std::fabs(t.fCharHeight);
    const float height = t.fYBottom - t.fYTop;
    const float shift = t.fYBottom - y;
    const float gapAfter = x - t.fXMaxRaw;
    if (!(std::fabs(h) < 0.8f * size && height < 1.2f * size && (shift > 0.2f * h || -shift > 0.1f * h) &&
          y - std::fabs(h) > t.fYTop - 0.3f * size && y < t.fYBottom + 0.4f * size &&
          (last == u' ' || gapAfter > 0.3f * h)))
        return false;
    if (std::fabs(shift) < 0.5f * size && y >= 0.0f)
        t.fLineBottom = y;
    return true;
}

// Whether glyph `g`, turned by its rotation, goes on from turned token `t`:
// along the text's direction within reach of the token's end, across it
// within half the token's height.
bool RotatedGlyphJoins(const Token& t, const GlyphPlace& g, float rightLimit, float gap)
{
    const double x = g.x, y = g.y, w = g.w, h = g.h;
    const double a = g.r * kPi / 180.0;
    const double D = Rdist({t.fXMin, t.fYBottom}, {g.x, g.y});
    const double H = std::fabs(t.fYBottom - t.fYTop);
    const double L = std::fabs(t.fXMaxClosed - t.fXMin);
    const double gx = x + (w * std::cos(a) - h * std::sin(a)) / 2.0;
    const double gy = y - (h * std::cos(a) + w * std::sin(a)) / 2.0;
    const double tx = t.fXMin + (L * std::cos(a) - H * std::sin(a)) / 2.0;
    const double ty = t.fYBottom - (L * std::sin(a) + H * std::cos(a)) / 2.0;
    return D < rightLimit - t.fXMin && D > 0.1 * gap &&
           std::fabs((gx - tx) * std::sin(a) + (gy - ty) * std::cos(a)) < 0.5 * H;
}

// Two table columns: a glyph at `x` well after token `t` starts under an
// earlier token as `t` starts under another, as far down.
bool StartsAnotherColumn(const Token& t, float x, float y, float h)
{
    const float reach = 0.9f * std::max(t.fYBottom - t.fYTop, h);
    if (!(x - t.fXMaxRaw > reach))
        return false;
    const Token* a = nullptr;
    std::size_t steps = 0;
    for (const Token* q = t.pPrevInStream; q && steps < kMaxWalk; q = q->pPrevInStream, ++steps)
        if (std::fabs(q->fXMin - x) < 2.0f && y - q->fYBottom < 1.5f * h) {
            a = q;
            break;
        }
    if (!a)
        return false;
    const float drop = y - a->fYBottom;
    steps = 0;
    for (const Token* q = a->pPrevInStream; q && steps < kMaxWalk; q = q->pPrevInStream, ++steps)
        if (std::fabs(q->fXMin - t.fXMin) < 2.0f && std::fabs((t.fYBottom - q->fYBottom) - drop) < 2.0f)
            return true;
    return false;
}

} // namespace

Tokenizer::LeaderStep Tokenizer::FollowLeaderInToken(NewGlyph& g, std::size_t& n, UCS2Char& last, float leftLimit,
                                                     bool band)
{
    Token& t = *pCurrent;
    const Options& options = pDocument->ConvOptions;
    const bool keepAll = options.GetKeepAllSpaces();
    const UCS2Char c = g.c;
    const float x = g.x, w = g.w, h = g.h;
    const int r = g.r;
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
                    return LeaderStep::Break;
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
        return LeaderStep::Break;
    if (n > 0 && c == u'*' && options.GetEliminateRepeatedChars() && !options.GetEliminateRepeatedForExcelOnly()) {
        std::size_t stars = 1;
        for (std::size_t k = n; k > 0 && (t.sText[k - 1] == u'*' || t.sText[k - 1] == u' ') && n - k < kMaxTokenChars;
             --k)
            if (t.sText[k - 1] == u'*')
                ++stars;
        if (stars > 3)
            return LeaderStep::Break;
    }
    if (options.GetDotsAfterToken() && (c == u' ' || c == u'.') && r == 0 && t.fDotsEndX > t.fXMaxRaw) {
        const float a = c == u'.' ? 2.0f * t.fAvgCharWidth : t.fAvgCharWidth;
        if (t.fDotsEndX + g.f * a > x && x > leftLimit && band) {
            t.AddLeaderChar(c, GlyphFontId(g, c), x, t.fDotsEndX, 0.1f * h);
            if (c == u'.' && x + w > t.fDotsEndX)
                t.fDotsEndX = x + w;
            // Absorbed by the leader: nothing more to do with the glyph.
            g.c = 0xFFFF;
            return LeaderStep::Absorbed;
        }
        return LeaderStep::Break;
    }

    return LeaderStep::Continue;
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
        } else if (g.courierName && g.fontId == t.vFontIds[n - 1] && !(g.font() && g.font()->isFixedPitchByWidths)) {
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
    if (!keepAll && IsCurrencySymbol(c) && CurrencyStartsAmount(t, x, h))
        return false;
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
    if (const LeaderStep leader = FollowLeaderInToken(g, n, last, leftLimit, band); leader != LeaderStep::Continue)
        return leader == LeaderStep::Absorbed;

    // Vertical reference and the raised flag.
    g.refH = t.fCharHeight;
    if (LastRangeEndsAt(t, static_cast<std::int64_t>(n) - 1))
        g.refH = t.fYBottom - t.fYTop;
    const float refH = g.refH;
    // The token's characters (up to six), counted only where a test asks.
    const auto chars = [&t]() { return CharCount(t.sText, 5); };
    const bool b = y > t.fYBottom + 0.3f * refH && 0.87f * h > refH && t.fYBottom > y - h && chars() < 5;
    if (std::fabs(refH - h) < 1.0f) {
        g.V = Between(t.fYBottom, y - 0.25 * h, y - 0.8 * h) && chars() <= 2 &&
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
        if (const Page* page = AssemblyPage(holder); page && RuleStandsBetween(*page, t, x, y, h))
            return false;
    }

    const GlyphPlace at{c, g.next, x, y, w, h, r, g.V};
    if (r == 0 && n > 0 && !keepAll && (DropCapitalBefore(t, at, n) || RunAfterLabel(t, at, last)))
        return false;

    // The join test.
    bool joins = false;
    // A larger glyph below the token follows it closely when the token is
    // its index set before it (an isotope's mass, raised less than half the
    // glyph's size); one a word space away or far lower is text of its own
    // (a map cell's value after the cell's index in its corner).
    const bool apart =
        g.V && 0.87f * h > refH && (x - t.fXMaxRaw > 0.25f * refH || y - t.fYBottom > 0.6f * std::fabs(h));
    // The next layer of a sign stacked at one point (a chess piece drawn
    // with its advance over its square's layers drawn without one) goes on
    // from the layer under it, also where that layer begins the token.
    const bool nextLayer = n > 0 && t.HasInk() && t.vCharInk.back().bNoAdvance && t.vCharX.size() == n &&
                           std::fabs(x - t.vCharX[n - 1]) < 0.1f * w && band;
    if (nextLayer) {
        joins = true;
    } else if (x > leftLimit && x < rightLimit) {
        if (band) {
            joins = true;
        } else if (const float cw = CharAdvance(g.ch, g.next, g.w);
                   options.GetProcessSubSupers() && x > IndexReachStart(t) - 0.5f * cw && x < t.fXMaxRaw + 1.3f * cw) {
            const bool subscript =
                t.fYBottom < y && y < t.fYBottom + 0.44f * refH && 0.5f * refH < h && h < 0.93f * refH;
            joins = subscript || (r == 0 && g.V && !apart);
        }
    }
    // A capital of the line's size set lower by about half an x-height and
    // kerned into the capital before it, as the E of the TeX logo is: in a
    // font of tall x-height that is more than a quarter of its size.
    if (!joins && r == 0 && !g.V && n > 0 && c >= u'A' && c <= u'Z' && last >= u'A' && last <= u'Z' && y > t.fYBottom &&
        y - t.fYBottom < 0.33f * h && std::fabs(h - refH) < 0.1f * refH && x > t.fXMaxClosed - 0.3f * h &&
        x < t.fXMaxClosed + 0.05f * h)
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
        if (joins && overlapVeto)
            return false;
        return RotatedGlyphJoins(t, at, rightLimit, gap);
    }
    if (!joins)
        return false;
    if (overlapVeto)
        return false;

    // Two table columns: the glyph starts under a token as the current
    // token starts under another.
    return g.gridGap || g.V || !StartsAnotherColumn(t, x, y, h);
}

bool Tokenizer::OnTypewriterGrid(const Token& t, const NewGlyph& g)
{
    const std::size_t n = t.sText.size();
    // A face the file or its widths call fixed-pitch, or a Courier (the
    // standard font, whose file may give neither).
    if (g.r != 0 || n == 0 || t.vCharX.size() != n || t.vFontIds.size() != n || !g.font() ||
        !(g.font()->isFixedPitch || g.courierName))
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

} // namespace VUD
} // namespace Corvanta
