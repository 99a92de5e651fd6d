// Table columns that an empty gutter separates. The glyph assembly joins a
// glyph to the word before it when the gap between them is small against
// the font, which in a table with narrow gutters glues neighbouring cells
// together ("100234 XYZ", "$13-Sep-11"), and the column clusters may give a
// header and the cells of another column one column. Here the rows of a
// page are looked at together: a vertical band that no glyph covers down
// several rows is a gutter between two columns when the gaps it passes are
// no word spaces of the text around them. Every word that runs across it is
// cut there, whatever the band's width against the font (SplitTokensAtGutters),
// and no column of a table reaches across one (SeparateColumnsAtGutters).
// Only what the page shows counts: a glyph the clip cuts covers only its
// visible part (Token::CharInk).
//
// A gap that the operator drawing both sides fills with space glyphs is a
// word space of one run of text, and so is the gap after a currency sign
// that starts an amount: neither is ever cut. A vertical rule across a gap
// cuts it; the words of a cell that vertical rules enclose stay together,
// since the rules say what the cells are. In running text a band may stay
// free down a few lines by chance (a river), but there every gap it passes
// is as wide as the other word spaces of its line.

#include "converter/Error.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/CharacterClasses.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The least number of rows whose lines start at one left edge after a
// gutter, beside the lines of another column, that make it a column's
// edge.
constexpr std::size_t kColumnEdgeRows = 5;

struct Span {
    float left;
    float right;
};

// One character of a token as the gutter search sees it.
struct InkChar {
    float left;
    float right;
    std::int32_t zOrder;
    bool blank;
};

InkChar InkAt(const Token& t, std::size_t k)
{
    const bool blank = IsSpace(t.sText[k]);
    if (t.HasInk()) {
        const Token::CharInk& ink = t.vCharInk[k];
        return {ink.fLeft, ink.fRight, ink.iZOrder, blank};
    }
    // Without ink a character reaches to the next one, the last to the
    // token's right edge.
    const float right = k + 1 < t.vCharX.size() ? t.vCharX[k + 1] : t.fXMaxRaw;
    return {t.vCharX[k], std::max(t.vCharX[k], right), -1, blank};
}

// A gap inside a token between two characters that are no blanks: the
// index of the character after it and the band between their inks.
struct Gap {
    std::size_t next;
    Span band;
    // Both sides drawn by one operator.
    bool sameOperator;
    // A figure stands next to the gap, on either side.
    bool figure;
    // One run of text: never a gutter.
    bool oneRun;
    // The index of the character before it.
    std::size_t prev = 0;
    // A gap between letters of a word whose letters stand evenly apart.
    bool evenLetters = false;
    // A gap between two characters of a word set on a monospaced grid, one
    // pitch apart (MarkGridLetters): a letter gap too.
    bool onGrid = false;
};

// A text row of the page: its tokens and the merged extents of the ink of
// their characters, left to right.
struct Row {
    double y = 0.0;
    double size = 0.0;
    std::vector<Token*> tokens;
    std::vector<Span> ink;
    // The gaps between the characters inside its tokens.
    std::vector<Gap> gaps;
};

// The widest gap of `row`'s ink (unbounded sides at infinity) that leaves
// part of `band` free; false when its ink covers all of the band.
bool FreeWithin(const Row& row, const Span& band, Span& free)
{
    bool found = false;
    float widest = 0.0f;
    const auto consider = [&](float left, float right) {
        const float part = std::min(right, band.right) - std::max(left, band.left);
        if (part > widest) {
            widest = part;
            free = {left, right};
            found = true;
        }
    };
    float left = -kInfinity;
    for (const Span& s : row.ink) {
        if (s.right <= band.left) {
            left = s.right;
            continue;
        }
        consider(left, s.left);
        if (s.left >= band.right)
            return found;
        left = s.right;
    }
    consider(left, kInfinity);
    return found;
}

// The word of `text` that starts at index k (up to the next blank).
std::u16string WordAt(const std::u16string& text, std::size_t k)
{
    std::size_t end = k;
    while (end < text.size() && !IsSpace(text[end]))
        ++end;
    return text.substr(k, end - k);
}

// The blanks right before index k of `text`.
std::size_t CountBlanksBefore(const std::u16string& text, std::size_t k)
{
    std::size_t n = 0;
    while (k > n && IsSpace(text[k - 1 - n]))
        ++n;
    return n;
}

// Letter-spaced text (tracking set by the page, or code whose listing
// stretches each name over its columns) leaves an even gap between the
// letters of a word: a white band may then run down a block of such lines
// wherever the letters of the lines stand one under the other, though
// every gap it passes lies inside a word. Three letters or more evenly
// apart (each gap between two letters as wide as the next) are
// letter-spaced; a gap of the same word next to such a gap, narrower than a
// word space and not much wider than it, is a letter gap too (the gap to
// a bracket, a sign or a figure of the same word), and so on along the
// word. Letter gaps are never a gutter. A table's gutter stands wider than
// the letter gaps of its cells, cells glued by a narrow gutter have letters
// that touch, and figures alone keep their own test.
void MarkEvenLetters(const std::u16string& text, std::vector<Gap>& gaps, double size)
{
    const float apart = static_cast<float>(0.04 * size);
    const float widest = static_cast<float>(0.3 * size);
    const auto width = [](const Gap& g) { return g.band.right - g.band.left; };
    // Either half of a pair is the letter the pair is.
    const auto letter = [&](std::size_t k) {
        const char32_t c = CodePointAt(text, k);
        return CIsAlpha(static_cast<wint_t>(c)) != 0 || IsMathLetter(c);
    };
    // Gap j and the gap after it lie on three neighbouring characters of
    // one word (a pair is one character: a gap's `prev` is its last unit).
    const auto followed = [&](std::size_t j) {
        return j + 1 < gaps.size() && gaps[j].next == gaps[j].prev + 1 &&
               gaps[j + 1].prev + 1 == CharEnd(text, gaps[j].next) && gaps[j + 1].next == gaps[j + 1].prev + 1;
    };
    const auto usable = [&](const Gap& g) { return width(g) >= apart && width(g) <= widest; };
    bool any = false;
    for (std::size_t j = 0; j + 1 < gaps.size(); ++j) {
        if (!followed(j))
            continue;
        Gap& a = gaps[j];
        Gap& b = gaps[j + 1];
        const bool letters = letter(a.prev) && letter(a.next) && letter(b.next);
        const float wa = width(a), wb = width(b);
        if (letters && usable(a) && usable(b) &&
            std::fabs(wa - wb) <= std::max(0.01f * static_cast<float>(size), 0.1f * std::min(wa, wb))) {
            a.evenLetters = b.evenLetters = true;
            any = true;
        }
    }
    // Along the word, from each letter gap to its neighbours: rightwards,
    // then leftwards.
    if (!any)
        return;
    const auto spreads = [&](const Gap& known, const Gap& other) {
        return known.evenLetters && !other.evenLetters && width(other) <= widest &&
               width(other) <= 2.5f * width(known);
    };
    for (std::size_t j = 0; j + 1 < gaps.size(); ++j)
        if (followed(j) && spreads(gaps[j], gaps[j + 1]))
            gaps[j + 1].evenLetters = true;
    for (std::size_t j = gaps.size() - 1; j > 0; --j)
        if (followed(j - 1) && spreads(gaps[j], gaps[j - 1]))
            gaps[j - 1].evenLetters = true;
}

// A word set in a monospaced font stands on its character grid: each
// character one pitch after the one before it, whatever the ink of the
// two leaves between them (a bracket beside a letter, drawn large, leaves
// a gap as wide as a word space of a proportional font). The pitch is that
// of eight in ten of the token's steps from one character to the next or
// more, five steps at least; a gap between two characters one pitch apart
// is a letter gap, never a gutter. Cells of a monospaced table stand a
// blank or more apart, drawn or not, so their gaps span more than a pitch.
// A quick test that proportional text fails: whether the steps between the
// positions `x` (six or more) can stand on a grid as MarkGridLetters asks,
// four fifths of them within the tolerance of their middle step (the
// pitch). Two steps next to each other that are both on the pitch differ by
// twice that tolerance at most, and each step off it spoils two such pairs
// at most. The pitch is no larger than the largest of any steps/2 + 1
// steps, which bounds the tolerance. False only where the grid is ruled
// out; steps that are no numbers leave it to the full test.
bool MayStandOnGrid(const std::vector<float>& x)
{
    const std::size_t steps = x.size() - 1;
    const std::size_t middle = steps / 2;
    float firstMost = -kInfinity, lastMost = -kInfinity;
    for (std::size_t k = 0; k < steps; ++k) {
        const float step = x[k + 1] - x[k];
        if (!std::isfinite(step))
            return true;
        if (k <= middle)
            firstMost = std::max(firstMost, step);
        if (k + middle + 1 >= steps)
            lastMost = std::max(lastMost, step);
    }
    const float bound = std::min(firstMost, lastMost);
    if (!(bound > 0.0f))
        return false;
    // A little over twice the largest tolerance: rounding never rules out
    // a grid the full test finds.
    const float limit = 2.02f * std::max(0.1f, 0.03f * bound);
    const std::size_t evenNeeded = (8 * steps + 9) / 10;
    const std::size_t offPitch = steps - evenNeeded;
    std::size_t close = 0;
    for (std::size_t k = 0; k + 2 <= steps; ++k)
        if (std::fabs((x[k + 2] - x[k + 1]) - (x[k + 1] - x[k])) <= limit)
            ++close;
    return close + 2 * offPitch >= steps - 1;
}

void MarkGridLetters(const Token& t, std::vector<Gap>& gaps)
{
    const std::size_t n = t.sText.size();
    if (gaps.empty() || n < 6 || t.vCharX.size() != n)
        return;
    if (!MayStandOnGrid(t.vCharX))
        return;
    // The steps are taken again from the positions where they are counted:
    // one scratch vector, reused from token to token, holds the ones the
    // median is found in.
    thread_local std::vector<float> sorted;
    sorted.clear();
    for (std::size_t k = 1; k < n; ++k)
        sorted.push_back(t.vCharX[k] - t.vCharX[k - 1]);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const float pitch = sorted[sorted.size() / 2];
    if (!(pitch > 0.0f))
        return;
    const float tolerance = std::max(0.1f, 0.03f * pitch);
    const auto onePitch = [&](float step) { return std::fabs(step - pitch) <= tolerance; };
    std::size_t even = 0;
    for (std::size_t k = 1; k < n; ++k)
        if (onePitch(t.vCharX[k] - t.vCharX[k - 1]))
            ++even;
    if (10 * even < 8 * (n - 1))
        return;
    for (Gap& g : gaps)
        if (g.next < n && g.prev < g.next && onePitch(t.vCharX[g.next] - t.vCharX[g.prev]))
            g.evenLetters = g.onGrid = true;
}

std::vector<Gap> GapsOf(const Token& t)
{
    std::vector<Gap> gaps;
    const std::size_t n = t.sText.size();
    if (n < 2 || t.vCharX.size() != n)
        return gaps;
    gaps.reserve(n - 1);
    bool have = false;
    InkChar last{};
    std::size_t before = 0; // characters that are no blanks, before k
    char16_t lastChar = 0;  // the last of them
    float spaces = 0.0f;    // the width the drawn blanks since then cover
    std::size_t lastIndex = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const InkChar c = InkAt(t, k);
        if (c.blank) {
            if (have && c.zOrder >= 0 && c.zOrder == last.zOrder)
                spaces += std::max(0.0f, c.right - c.left);
            continue;
        }
        // No gap inside a pair, whatever its halves' boxes say.
        if (have && c.left > last.right && !IsPairSecondHalf(t.sText, k)) {
            const bool sameOperator = last.zOrder >= 0 && last.zOrder == c.zOrder;
            // Space glyphs that the operator drawing both sides drew across
            // the gap: a word space of that run of text.
            bool oneRun = sameOperator && spaces >= 0.6f * (c.left - last.right);
            // A currency sign at the start of an amount, however far the
            // amount stands from it (an accounting format puts the sign at
            // the cell's left edge): one run too.
            const char16_t ch = t.sText[k];
            if (before == 1 && IsCurrencySymbol(t.sText[k - 1 - CountBlanksBefore(t.sText, k)]) &&
                IsAnyKindOfNumber(WordAt(t.sText, k), false, 0, false))
                oneRun = true;
            const auto isFigure = [](char16_t x) { return x >= u'0' && x <= u'9'; };
            Gap gap{k, {last.right, c.left}, sameOperator, isFigure(ch) || isFigure(lastChar), oneRun};
            gap.prev = lastIndex;
            gaps.push_back(gap);
        }
        ++before;
        lastIndex = k;
        spaces = 0.0f;
        lastChar = t.sText[k];
        if (!have || c.right > last.right || c.zOrder != last.zOrder) {
            const float right = have ? std::max(last.right, c.right) : c.right;
            last = c;
            last.right = right;
        }
        have = true;
    }
    MarkEvenLetters(t.sText, gaps, t.dFontSize);
    MarkGridLetters(t, gaps);
    return gaps;
}

// Whether the characters of t before index `next` are one list marker (a
// bullet or a dash, not a currency sign, or a short number or letter closed by "." or ")"): the
// marker and the text after it are one item of a list, not two cells.
bool ListMarkerBefore(const Token& t, std::size_t next)
{
    std::size_t end = next;
    while (end > 0 && IsSpace(t.sText[end - 1]))
        --end;
    std::size_t start = 0;
    while (start < end && IsSpace(t.sText[start]))
        ++start;
    if (start >= end)
        return false;
    for (std::size_t k = start; k < end; ++k)
        if (IsSpace(t.sText[k]))
            return false;
    const std::u16string word = t.sText.substr(start, end - start);
    const auto alnum = [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    if (word.size() == 1)
        return !alnum(word[0]) && !IsCurrencySymbol(word[0]);
    const char16_t close = word.back();
    if (word.size() > 5 || (close != u'.' && close != u')'))
        return false;
    const std::size_t from = word.front() == u'(' ? 1 : 0;
    for (std::size_t k = from; k + 1 < word.size(); ++k)
        if (!alnum(word[k]))
            return false;
    return word.size() > from + 1;
}

// Where the page's vertical rules stand against a gap of token t: one
// crossing the gap (at the token's middle height, its edges a little
// widened) cuts the token there, a rule on each side of it and none between
// enclose the gap in one ruled cell, and otherwise the rules say nothing.
enum class Rules { None, Cross, Enclose };

Rules RulesAt(const Page* page, const Token& t, const Span& gap)
{
    if (!page)
        return Rules::None;
    const std::size_t count =
        std::min(page->VGVertLines.size(), static_cast<std::size_t>(std::max(page->VGVertLineCount, 0)));
    const double middle = 0.5 * (static_cast<double>(t.fYBottom) + t.fYTop);
    bool left = false, right = false;
    for (std::size_t i = 0; i < count; ++i) {
        const VGVertLine& line = page->VGVertLines[i];
        if (line.Y1 > middle || middle > line.Y2)
            continue;
        if (line.X >= gap.left - 0.5 && line.X <= gap.right + 0.5)
            return Rules::Cross;
        if (line.X < gap.left)
            left = true;
        else
            right = true;
    }
    return left && right ? Rules::Enclose : Rules::None;
}

// What one row with text on both sides of a band tells: where the text
// left of the band ends and where the text right of it starts, and whether
// the gap the band passes is no word space of the row.
struct Side {
    Span free;
    bool unlikeSpaces;
};

// Whether the gap `free` of `row` differs from the row's word spaces. The
// word spaces are the other gaps inside its tokens at least `least` wide
// (narrower ones are kerning): those between characters of one operator,
// whose middle width stands for them, or, where every gap lies between
// operators (a page drawn word by word), all of them when they are alike
// and few of them stand by figures, as in running text. A row without such
// gaps, with gaps of many widths or among many figures (a table row of
// equal gutters), or with the band between two tokens, tells nothing
// against a gutter.
bool UnlikeWordSpaces(const Row& row, const Span& free, float least)
{
    // Asked for every band of every row it passes: the widths go into
    // scratch vectors kept from call to call.
    thread_local std::vector<float> same, other;
    same.clear();
    other.clear();
    std::size_t figures = 0;
    bool inside = false;
    for (const Gap& g : row.gaps) {
        const float width = g.band.right - g.band.left;
        if (width < least)
            continue;
        if (g.band.left >= free.left - 0.01f && g.band.right <= free.right + 0.01f) {
            if (g.evenLetters)
                return false;
            inside = true;
            continue;
        }
        (g.sameOperator ? same : other).push_back(width);
        if (!g.sameOperator && g.figure)
            ++figures;
    }
    const auto middle = [](std::vector<float>& v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    if (!inside)
        return true;
    float typical = 0.0f;
    if (!same.empty()) {
        typical = middle(same);
    } else if (other.size() >= 2 && 4 * figures < other.size()) {
        typical = middle(other);
        const auto range = std::minmax_element(other.begin(), other.end());
        if (*range.second - *range.first > 0.15f * typical)
            return true;
    } else {
        return true;
    }
    const float width = free.right - free.left;
    return std::fabs(width - typical) > std::max(0.15f, 0.06f * typical);
}

// Whether the rows beside a band make it a gutter between columns: text on
// both sides in two rows or more, the gaps unlike the word spaces of their
// rows in at least half of them, and, over two rows only, the text of one
// side aligned on the band (a column of left-aligned cells starts at one x,
// a column of right-aligned cells ends at one) and the band as wide as a
// narrow space at least (`least`): two rows say little, and the letters of
// a short word set a little apart (too few for letter spacing to show) may
// stand by chance where the words of the row above or below break. Nor
// is a band a gutter where it is no wider than the gap that readers still
// take for no word space (`joined`, a tenth of the size) and three rows or
// more leave it a gap of less than a narrow space with both its edges at
// the same x in each: the same word set in every row, as in a list of
// commands whose argument is set in another font (the italic correction
// after it opens a gap of a point at the same place in each row); the
// other rows, whose wide space the band passes, say nothing of those gaps.
bool IsGutter(const std::vector<Side>& sides, float tolerance, float width, float least, float joined)
{
    if (sides.size() < 2)
        return false;
    std::size_t unlike = 0;
    for (const Side& s : sides)
        if (s.unlikeSpaces)
            ++unlike;
    if (2 * unlike < sides.size())
        return false;
    if (width <= joined) {
        constexpr float kSameX = 0.05f;
        const Side* first = nullptr;
        std::size_t narrow = 0;
        bool same = true;
        for (const Side& s : sides) {
            if (s.free.right - s.free.left >= least)
                continue;
            ++narrow;
            if (!first)
                first = &s;
            else if (std::fabs(s.free.left - first->free.left) > kSameX ||
                     std::fabs(s.free.right - first->free.right) > kSameX)
                same = false;
        }
        if (narrow >= 3 && same)
            return false;
    }
    if (sides.size() > 2)
        return true;
    if (width < least)
        return false;
    return std::fabs(sides[0].free.left - sides[1].free.left) <= tolerance ||
           std::fabs(sides[0].free.right - sides[1].free.right) <= tolerance;
}

} // namespace

bool Tokenizer::SplitTokensAtGutters()
{
    if (!pLineSorter || bPlainTextSource || pLineSorter->uCount < 2)
        return false;
    LineSorter::Index index(*pLineSorter);
    std::vector<Row> rows(index.Size());
    // The gaps of each token, read once: the tokens stay as they are until
    // the cuts are made, and a gutter's band asks again for the gaps of
    // every token in each row it passes.
    std::unordered_map<const Token*, std::vector<Gap>> gapsOf;
    const auto gaps = [&gapsOf](const Token& t) -> const std::vector<Gap>& {
        auto found = gapsOf.find(&t);
        if (found == gapsOf.end())
            found = gapsOf.emplace(&t, GapsOf(t)).first;
        return found->second;
    };
    for (Token* t = pFirst; t; t = t->pNext) {
        if (t->iType != Token::Text || !t->bActive || t->sText.empty())
            continue;
        const int i = index.Closest(static_cast<int>(t->fYBottom), false);
        if (i < 0 || static_cast<std::size_t>(i) >= rows.size())
            continue;
        Row& row = rows[static_cast<std::size_t>(i)];
        if (t->iRotation != 0 || t->bFromPlainText) {
            // Turned or plain text: its box covers the row, and it is never
            // cut.
            row.ink.push_back({std::min(t->fXMin, t->fXMax), std::max(t->fXMin, t->fXMax)});
            continue;
        }
        row.tokens.push_back(t);
        row.size = std::max(row.size, t->dFontSize);
        const std::vector<Gap>& tokenGaps = gaps(*t);
        row.gaps.insert(row.gaps.end(), tokenGaps.begin(), tokenGaps.end());
        // Room for the token's characters at once: most rows are one token.
        const std::size_t chars = std::min(t->sText.size(), t->vCharX.size());
        if (row.ink.capacity() < row.ink.size() + chars)
            row.ink.reserve(std::max(2 * row.ink.capacity(), row.ink.size() + chars));
        for (std::size_t k = 0; k < t->sText.size() && k < t->vCharX.size(); ++k) {
            const InkChar c = InkAt(*t, k);
            if (!c.blank && c.right > c.left)
                row.ink.push_back({c.left, c.right});
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        row.y = pLineSorter->GetLineYPos(static_cast<int>(i));
        std::sort(row.ink.begin(), row.ink.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        // Merged in place: the merged spans are never more than those read.
        std::size_t merged = 0;
        for (const Span& s : row.ink) {
            if (merged > 0 && s.left <= row.ink[merged - 1].right)
                row.ink[merged - 1].right = std::max(row.ink[merged - 1].right, s.right);
            else
                row.ink[merged++] = s;
        }
        row.ink.resize(merged);
    }

    Page::Ptr page = pPage.lock();
    // Where each token is cut: the left edges of the characters that start
    // its parts.
    std::map<Token*, std::set<std::size_t>> cuts;
    // The rows beside the band of one gap, refilled for each gap.
    std::vector<Side> sides;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (Token* t : rows[r].tokens) {
            for (const Gap& gap : gaps(*t)) {
                if (cuts.count(t) && cuts[t].count(gap.next))
                    continue;
                const double size = std::max(rows[r].size, t->dFontSize);
                const float least = static_cast<float>(std::max(0.5, 0.07 * size));
                // Ruled tables are cut at every vertical rule, and a
                // ruled cell is one cell whatever its gaps. A mark between
                // two characters of a word on a monospaced grid whose boxes
                // all but touch (the bounds of a hyphenation point that a
                // page on typesetting draws) parts no cells.
                const Rules rules = RulesAt(page.get(), *t, gap.band);
                if (rules == Rules::Cross && !(gap.onGrid && gap.band.right - gap.band.left < least))
                    cuts[t].insert(gap.next);
                if (rules != Rules::None || gap.oneRun || gap.evenLetters)
                    continue;
                if (gap.band.right - gap.band.left < least)
                    continue;
                // The band shrinks to what stays free in every row it
                // passes, up and down, while the rows follow each other
                // closely.
                Span band = gap.band;
                std::size_t top = r, bottom = r;
                sides.clear();
                const auto extend = [&](std::size_t k, std::size_t from) {
                    const Row& row = rows[k];
                    if (row.ink.empty())
                        return true;
                    const double pitch = std::fabs(row.y - rows[from].y);
                    if (pitch > 2.5 * std::max({row.size, rows[from].size, size}))
                        return false;
                    // The widest part of the band this row leaves free.
                    Span free;
                    if (!FreeWithin(row, band, free))
                        return false;
                    const Span narrowed{std::max(band.left, free.left), std::min(band.right, free.right)};
                    if (narrowed.right - narrowed.left < least)
                        return false;
                    band = narrowed;
                    if (free.left > -kInfinity && free.right < kInfinity)
                        sides.push_back({free, UnlikeWordSpaces(row, free, least)});
                    return true;
                };
                {
                    Span free;
                    FreeWithin(rows[r], band, free);
                    sides.push_back({free, UnlikeWordSpaces(rows[r], free, least)});
                }
                std::size_t last = r;
                while (top > 0 && extend(top - 1, last)) {
                    --top;
                    if (!rows[top].ink.empty())
                        last = top;
                }
                last = r;
                while (bottom + 1 < rows.size() && extend(bottom + 1, last)) {
                    ++bottom;
                    if (!rows[bottom].ink.empty())
                        last = bottom;
                }
                if (!IsGutter(sides, static_cast<float>(std::max(0.75, 0.08 * size)), band.right - band.left,
                              static_cast<float>(0.15 * size), static_cast<float>(0.1 * size) + 0.01f))
                    continue;
                // Every word across the band, in every row it passes, is cut,
                // unless the gap there is a word space like the others of
                // its row: running text beside the table.
                for (std::size_t k = top; k <= bottom; ++k) {
                    Span free;
                    if (!FreeWithin(rows[k], band, free) || !UnlikeWordSpaces(rows[k], free, least))
                        continue;
                    for (Token* u : rows[k].tokens) {
                        for (const Gap& other : gaps(*u)) {
                            if (other.oneRun || other.evenLetters || other.band.left > band.left + 0.01f ||
                                other.band.right < band.right - 0.01f ||
                                RulesAt(page.get(), *u, other.band) == Rules::Enclose ||
                                ListMarkerBefore(*u, other.next))
                                continue;
                            cuts[u].insert(other.next);
                        }
                    }
                }
            }
        }
    }

    bool split = false;
    for (auto& entry : cuts) {
        Token* t = entry.first;
        // From the right, so that each cut leaves the token's left part in
        // place for the next one.
        for (auto it = entry.second.rbegin(); it != entry.second.rend(); ++it) {
            const std::size_t next = *it;
            if (next == 0 || next >= t->sText.size())
                continue;
            const float at = t->vCharX[next];
            std::size_t end = next;
            while (end > 0 && IsSpace(t->sText[end - 1]))
                --end;
            if (end == 0)
                continue;
            const float inkRight = InkAt(*t, end - 1).right;
            if (!bSplitToken(t, at - 0.01f, false))
                continue;
            split = true;
            // The left part ends where its last glyph does.
            while (t->sText.size() > 1 && IsSpace(t->sText.back()))
                t->RemoveLastChar();
            t->fXMax = t->fXMaxRaw = t->fXMaxClosed = std::max(t->fXMin, inkRight);
        }
    }
    return split;
}

namespace {

// Whether `right` starts at the left edge of a column of the page that
// stands beside another, as the lines of the other rows of the chain from
// `first` show: `kColumnEdgeRows` rows or more (other than the token's own) with a line
// that starts at the token's left edge, within a point, after a gutter of
// half its size or more that no token of the row covers, with text of the
// row ending before that gutter. A word of the column before it that runs
// into the gutter or past it (an overfull line) still ends that column's
// line.
bool StartsBesideColumn(const Token* first, const Token& right)
{
    const float x = right.fXMin;
    const float gutter = static_cast<float>(std::max(2.0, 0.5 * right.dFontSize));
    const auto upright = [&](const Token* t) {
        return t->iType == Token::Text && t->bActive && t->iRotation == 0 && !t->sText.empty() && t->iRow >= 1;
    };
    std::size_t starts = 0;
    for (const Token* t = first; t; t = t->pNext)
        if (upright(t) && t->iRow != right.iRow && std::fabs(t->fXMin - x) <= 1.0f)
            ++starts;
    if (starts < kColumnEdgeRows)
        return false;
    struct RowAtEdge {
        bool starts = false;
        bool before = false;
        bool covered = false;
    };
    std::map<std::int32_t, RowAtEdge> rows;
    for (const Token* t = first; t; t = t->pNext) {
        if (!upright(t) || t->iRow == right.iRow)
            continue;
        RowAtEdge& row = rows[t->iRow];
        if (std::fabs(t->fXMin - x) <= 1.0f)
            row.starts = true;
        else if (t->fXMaxRaw <= x - gutter)
            row.before = true;
        else if (t->fXMin < x && t->fXMaxRaw > x - gutter)
            row.covered = true;
    }
    std::size_t edge = 0;
    for (const auto& entry : rows)
        edge += entry.second.starts && entry.second.before && !entry.second.covered;
    return edge >= kColumnEdgeRows;
}

} // namespace

bool Tokenizer::bColumnsApart(const Token& left, const Token& right) const
{
    // From where the left token's glyphs end as the page shows them (a
    // glyph the clip cuts ends at the clip) to where the right one starts.
    float shown = left.fXMaxRaw;
    for (std::size_t k = left.sText.size(); k > 0 && left.HasInk(); --k) {
        const InkChar c = InkAt(left, k - 1);
        if (!c.blank && c.right > c.left) {
            shown = c.right;
            break;
        }
    }
    const float from = std::min(shown, right.fXMin);
    const float to = std::max(shown, right.fXMin);
    if (const Page::Ptr page = pPage.lock()) {
        const Token& t = left;
        const double middle = 0.5 * (static_cast<double>(t.fYBottom) + t.fYTop);
        const std::size_t count =
            std::min(page->VGVertLines.size(), static_cast<std::size_t>(std::max(page->VGVertLineCount, 0)));
        for (std::size_t i = 0; i < count; ++i) {
            const VGVertLine& line = page->VGVertLines[i];
            if (line.Y1 <= middle && middle <= line.Y2 && line.X >= from - 0.5 && line.X <= to + 0.5)
                return true;
        }
    }
    if (StartsBesideColumn(pFirst, right))
        return true;
    if (left.bInParagraph || right.bInParagraph || left.iBlock != right.iBlock)
        return false;
    const auto gutters = mTableGutters.find(left.iBlock);
    if (gutters == mTableGutters.end())
        return false;
    for (const float x : gutters->second)
        if (x >= from && x <= to)
            return true;
    return false;
}

void Tokenizer::SeparateColumnsAtGutters()
{
    mTableGutters.clear();
    // The tokens of each table.
    std::map<std::int32_t, std::vector<Token*>> tables;
    for (Token* t = pFirst; t; t = t->pNext)
        if (t->iType == Token::Text && t->bActive && !t->bInParagraph && !t->sText.empty() && t->iBlock >= 0)
            tables[t->iBlock].push_back(t);
    for (auto& entry : tables) {
        std::vector<Token*>& tokens = entry.second;
        if (tokens.size() < 4)
            continue;
        // The ink of the table; a table with turned or plain text keeps
        // the clustered columns.
        std::vector<Span> all;
        double size = 0.0;
        bool usable = true;
        for (const Token* t : tokens) {
            if (t->iRotation != 0 || t->bFromPlainText) {
                usable = false;
                break;
            }
            size = std::max(size, t->dFontSize);
            for (std::size_t k = 0; k < t->sText.size() && k < t->vCharX.size(); ++k) {
                const InkChar c = InkAt(*t, k);
                if (!c.blank && c.right > c.left)
                    all.push_back({c.left, c.right});
            }
        }
        if (!usable)
            continue;
        // The bands no row covers.
        std::sort(all.begin(), all.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        const float least = static_cast<float>(std::max(0.5, 0.07 * size));
        std::vector<float> gutters; // the middle of each band
        float reach = -kInfinity;
        for (const Span& s : all) {
            if (reach > -kInfinity && s.left - reach >= least)
                gutters.push_back(0.5f * (reach + s.left));
            reach = std::max(reach, s.right);
        }
        // A gutter separates two columns only where cells stand on both
        // sides of it in one row: of two neighbouring stretches between
        // gutters, one holding a header and the other the cells under it
        // (never in one row) are one column. The gutter with the fewest
        // such rows goes while it has fewer than two.
        const auto stretchOf = [&](const Token* t) {
            const float middle = 0.5f * (t->fXMin + t->fXMaxRaw);
            return static_cast<std::int32_t>(std::upper_bound(gutters.begin(), gutters.end(), middle) -
                                             gutters.begin());
        };
        while (!gutters.empty()) {
            std::vector<std::map<std::int32_t, int>> rowsOf(gutters.size() + 1);
            for (const Token* t : tokens)
                rowsOf[static_cast<std::size_t>(stretchOf(t))][t->iRow] = 1;
            std::size_t weakest = 0;
            std::size_t fewest = std::numeric_limits<std::size_t>::max();
            for (std::size_t g = 0; g < gutters.size(); ++g) {
                std::size_t both = 0;
                for (const auto& r : rowsOf[g])
                    both += rowsOf[g + 1].count(r.first);
                if (both < fewest) {
                    fewest = both;
                    weakest = g;
                }
            }
            if (fewest >= 2)
                break;
            gutters.erase(gutters.begin() + static_cast<std::ptrdiff_t>(weakest));
        }
        if (gutters.empty())
            continue;
        mTableGutters[entry.first] = gutters;

        // The pieces of the clustered columns, by stretch.
        using Key = std::pair<std::int32_t, std::int32_t>; // stretch, column
        std::map<Key, std::set<std::int32_t>> pieces;
        for (const Token* t : tokens)
            pieces[{stretchOf(t), t->iColumn}].insert(t->iRow);
        // Within a stretch, a piece joins the piece before it when no row
        // holds both: a column the clusters split where no gutter separates
        // it. Across stretches the pieces of one column stay apart: a
        // gutter separates them.
        std::map<Key, Key> group;
        std::map<Key, std::set<std::int32_t>> groupRows;
        Key open{-1, -1};
        for (const auto& piece : pieces) {
            const Key& k = piece.first;
            bool joins = false;
            if (open.first == k.first) {
                joins = true;
                for (const std::int32_t r : piece.second)
                    if (groupRows[open].count(r)) {
                        joins = false;
                        break;
                    }
            }
            if (!joins)
                open = k;
            group[k] = open;
            groupRows[open].insert(piece.second.begin(), piece.second.end());
        }
        // Nothing changes unless a column is cut or two are joined.
        std::map<std::int32_t, std::set<Key>> groupsOfColumn;
        bool joined = false;
        for (const auto& g : group) {
            groupsOfColumn[g.first.second].insert(g.second);
            joined = joined || g.first != g.second;
        }
        bool cut = false;
        for (const auto& c : groupsOfColumn)
            cut = cut || c.second.size() > 1;
        if (!cut && !joined)
            continue;
        // Numbered left to right from the table's first column.
        std::int32_t number = std::numeric_limits<std::int32_t>::max();
        for (const Token* t : tokens)
            number = std::min(number, t->iColumn);
        std::map<Key, std::int32_t> numbers;
        for (const auto& g : group)
            numbers[g.second] = 0;
        for (auto& n : numbers)
            n.second = number++;
        for (Token* t : tokens) {
            t->iColumn = numbers[group[{stretchOf(t), t->iColumn}]];
            HoldColumn(t->iColumn);
            iMaxColumn = std::max(iMaxColumn, t->iColumn);
        }
    }
}

} // namespace VUD
} // namespace Corvanta
