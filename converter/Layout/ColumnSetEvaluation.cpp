// The operations on a column set of the column-paragraph scan: judging a
// candidate region, merging narrow and empty columns, finding the row where
// a column splits into sub-columns, saving the set and reordering the
// region's tokens column by column; and the clean-up of vertical graphic
// lines that cut through text.

#include "converter/Document.h"
#include "converter/Layout/ColumnParagraphSupport.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {

using ColPar::IsActiveText;
using ColPar::IsFree;
using ColPar::kMaxColumns;
using ColPar::Twips;

namespace {

// Gives every free token walked from `chainStart` that lies in [from, to]
// (null: the chain's ends) the column `map` makes of its column.
template <typename Map> void RenumberTokens(Token* chainStart, Token* from, Token* to, Map map)
{
    bool counting = from == nullptr;
    for (Token* t = chainStart; t; t = t->pNext) {
        if (t == from)
            counting = true;
        if (counting && IsFree(t))
            t->iColParColumn = map(t->iColParColumn);
        if (t == to)
            break;
    }
}

template <typename Map> void RenumberPairs(int pairCount, int* lo, int* hi, Map map)
{
    if (!lo || !hi)
        return;
    for (int i = 0; i < std::min(pairCount, ColPar::kMaxPairs + 1); ++i) {
        lo[i] = map(lo[i]);
        hi[i] = map(hi[i]);
    }
}

bool HasPair(int pairCount, const int* lo, const int* hi, int a, int b)
{
    if (!lo || !hi)
        return false;
    for (int i = 0; i < std::min(pairCount, ColPar::kMaxPairs + 1); ++i)
        if ((lo[i] == a && hi[i] == b) || (lo[i] == b && hi[i] == a))
            return true;
    return false;
}

int MinWidth(const Options& options)
{
    return Twips(options.GetColParMinWidth());
}

bool Within(double v, double a, double b)
{
    return v >= a && v <= b;
}

// The widest gutter of a table inside column `column` (1-based) of the
// range, in twips, 0 when it holds none: a vertical band that none of the
// column's tokens covers, with text on both sides of it on most of its
// lines. A column of running text has lines that run across its width; the
// columns of a table keep their gutters free from row to row.
int WidestTableGutter(Token* first, Token* last, int column)
{
    struct Piece {
        float left;
        float right;
        int row;
    };
    std::vector<Piece> pieces;
    std::vector<int> rows;
    for (Token* t = first; t; t = t->pNext) {
        if (IsActiveText(t) && t->iColParColumn == column && t->fXMax > t->fXMin) {
            pieces.push_back({t->fXMin, t->fXMax, t->iRow});
            rows.push_back(t->iRow);
        }
        if (t == last)
            break;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const std::size_t lines = rows.size();
    if (lines < 3)
        return 0;
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.left < b.left; });
    int widest = 0;
    float reach = pieces.front().right;
    std::vector<char> leftOf(lines);
    std::vector<char> rightOf(lines);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].left <= reach) {
            reach = std::max(reach, pieces[i].right);
            continue;
        }
        // A free band from `reach` to pieces[i].left: the lines with text on
        // both sides of it.
        std::fill(leftOf.begin(), leftOf.end(), 0);
        std::fill(rightOf.begin(), rightOf.end(), 0);
        for (const Piece& p : pieces) {
            const auto line = static_cast<std::size_t>(std::lower_bound(rows.begin(), rows.end(), p.row) - rows.begin());
            (p.right <= reach ? leftOf : rightOf)[line] = 1;
        }
        std::size_t both = 0;
        for (std::size_t k = 0; k < lines; ++k)
            both += leftOf[k] && rightOf[k];
        if (both >= 3 && both * 10 >= lines * 6)
            widest = std::max(widest, Twips(pieces[i].left) - Twips(reach));
        reach = pieces[i].right;
    }
    return widest;
}

// The rows of column `column` (1-based) and of the column right of it, top
// to bottom, as ColPar::PartsOfOneLine takes them.
std::vector<ColPar::RowParts> PartsOfRows(Token* first, Token* last, int column)
{
    std::map<int, ColPar::RowParts> rows;
    for (Token* t = first; t; t = t->pNext) {
        if (IsActiveText(t) && (t->iColParColumn == column || t->iColParColumn == column + 1))
            ColPar::AddToRowParts(rows[t->iRow], *t, t->iColParColumn == column);
        if (t == last)
            break;
    }
    std::vector<ColPar::RowParts> parts;
    for (const auto& row : rows)
        parts.push_back(row.second);
    return parts;
}

// The lines of column `column` (1-based), one per row, of the free tokens
// from `first` to `last`.
std::vector<ColPar::LineBox> ColumnLineBoxes(Token* first, Token* last, int column)
{
    std::map<int, ColPar::LineBox> rows;
    for (Token* t = first; t; t = t->pNext) {
        if (IsFree(t) && t->iColParColumn == column) {
            const auto entry = rows.emplace(t->iRow, ColPar::LineBox{});
            ColPar::AddToLineBox(entry.first->second, *t, entry.second);
        }
        if (t == last)
            break;
    }
    std::vector<ColPar::LineBox> lines;
    for (const auto& row : rows)
        lines.push_back(row.second);
    return lines;
}

// One word of a row: its extent in points, the column of its token, its
// number of characters and whether they are all dots (a leader's).
struct RowWord {
    float left;
    float right;
    int column;
    std::size_t letters;
    bool dots = false;
    double size = 0.0;
};

// The words of token `t`: its runs of non-blank characters, each from the
// left of its leftmost glyph to the right of its rightmost (right-to-left
// text keeps its characters' x in reading order), and a word of dots for
// the dotted leader taken out of the text after it. A token whose
// positions are not in step with its text is one word.
void AddRowWords(const Token& t, std::vector<RowWord>& words)
{
    const std::size_t n = t.sText.size();
    const bool ink = t.HasInk();
    // The dotted leader taken out of the text after the token.
    if (t.fDotsEndX > t.fXMax)
        words.push_back({t.fXMax, t.fDotsEndX, t.iColParColumn, 3, true, t.dFontSize});
    if (n == 0 || (!ink && t.vCharX.size() != n)) {
        words.push_back({t.fXMin, t.fXMax, t.iColParColumn, n, false, t.dFontSize});
        return;
    }
    bool open = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = t.sText[i];
        if (c == u' ' || c == u'\t' || c == 0xA0) {
            open = false;
            continue;
        }
        float a, b;
        if (ink) {
            a = t.vCharInk[i].fLeft;
            b = t.vCharInk[i].fRight;
        } else {
            a = t.vCharX[i];
            b = i + 1 < n ? t.vCharX[i + 1] : t.fXMax;
        }
        if (a > b)
            std::swap(a, b);
        if (!open) {
            words.push_back({a, b, t.iColParColumn, 0, true, t.dFontSize});
            open = true;
        }
        RowWord& w = words.back();
        w.left = std::min(w.left, a);
        w.right = std::max(w.right, b);
        ++w.letters;
        w.dots = w.dots && c == u'.';
    }
}

// The words of the region's free tokens, line by line (top to bottom),
// each line's words from left to right. A line is the tokens whose box
// bottoms lie within half their size of the line's mean one: a word
// raised or lowered a little, by its marks above or below or by a shift
// of its own, stands on the line it belongs to, though the line sorter
// may give it a row of its own. The words of the chain's other active
// text tokens on those lines (from `chainStart` on) join them with column
// 0: a raised word of a region's first line may stand before the region
// in the chain.
std::vector<std::vector<RowWord>> RegionRows(Token* chainStart, Token* first, Token* last)
{
    std::vector<const Token*> tokens;
    for (Token* t = first; t; t = t->pNext) {
        if (IsFree(t) && t->fXMax > t->fXMin)
            tokens.push_back(t);
        if (t == last)
            break;
    }
    std::stable_sort(tokens.begin(), tokens.end(),
                     [](const Token* a, const Token* b) { return a->fYBottom < b->fYBottom; });
    struct Line {
        double sum = 0.0;
        int count = 0;
        double size = 0.0;
        double Mean() const { return sum / count; }
    };
    std::vector<Line> lines;
    std::vector<std::vector<RowWord>> out;
    for (const Token* t : tokens) {
        if (lines.empty() ||
            !(std::fabs(t->fYBottom - lines.back().Mean()) <= 0.5 * std::max(lines.back().size, t->dFontSize))) {
            lines.emplace_back();
            out.emplace_back();
        }
        lines.back().sum += t->fYBottom;
        ++lines.back().count;
        lines.back().size = std::max(lines.back().size, t->dFontSize);
        AddRowWords(*t, out.back());
    }
    std::vector<const Token*> inRegion = tokens;
    std::sort(inRegion.begin(), inRegion.end());
    for (Token* t = chainStart; t && !lines.empty(); t = t->pNext) {
        if (!IsActiveText(t) || !(t->fXMax > t->fXMin) || std::binary_search(inRegion.begin(), inRegion.end(), t))
            continue;
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (std::fabs(t->fYBottom - lines[k].Mean()) <= 0.5 * std::max(lines[k].size, t->dFontSize)) {
                const std::size_t before = out[k].size();
                AddRowWords(*t, out[k]);
                for (std::size_t i = before; i < out[k].size(); ++i)
                    out[k][i].column = 0;
                break;
            }
    }
    for (std::vector<RowWord>& row : out)
        std::sort(row.begin(), row.end(), [](const RowWord& a, const RowWord& b) { return a.left < b.left; });
    return out;
}

// Whether the gap between columns `column` and `column` + 1 (1-based) is
// one of the word gaps of justified lines that run across both: on two
// thirds of the rows with words on both sides (and three gaps or more,
// and no dotted leader),
// the row's other word gaps are even (seven in ten within half and twice
// their middle one) and the gap there is no wider than twice that middle
// gap. A justified line widens all its word gaps alike, by as much as the
// line lacks, so that a wide one lines up with the wide ones of the lines
// around it here and there; a gutter between columns is several word
// gaps wide on every line, and the signs of a score or a chart stand at
// uneven distances.
bool JustifiedLineGap(const std::vector<std::vector<RowWord>>& rows, int column)
{
    int evidence = 0;
    int justified = 0;
    for (const std::vector<RowWord>& row : rows) {
        float leftEnd = 0.0f, rightStart = 0.0f;
        bool left = false, right = false;
        for (const RowWord& w : row) {
            if (w.column == column) {
                leftEnd = left ? std::max(leftEnd, w.right) : w.right;
                left = true;
            } else if (w.column == column + 1) {
                rightStart = right ? std::min(rightStart, w.left) : w.left;
                right = true;
            }
        }
        if (!left || !right || !(rightStart > leftEnd))
            continue;
        // A row with a dotted leader (an index's, a table of contents')
        // is no justified line: its gaps are the leader's.
        std::size_t dots = 0;
        for (const RowWord& w : row)
            dots += w.dots ? w.letters : 0;
        if (dots >= 3)
            continue;
        // A word of the line in the gap: the line runs across it.
        bool crossed = false;
        for (const RowWord& w : row)
            crossed = crossed || (w.column == 0 && w.right > leftEnd + 0.5f && w.left < rightStart - 0.5f);
        if (crossed) {
            ++evidence;
            ++justified;
            continue;
        }
        std::vector<float> others;
        float reach = row.front().right;
        for (std::size_t i = 1; i < row.size(); ++i) {
            const float gap = row[i].left - reach;
            // The gap between the columns is the one that covers the
            // band between the left part's end and the right part's start.
            if (gap > 0.0f && !(reach <= leftEnd + 0.5f && row[i].left >= rightStart - 0.5f))
                others.push_back(gap);
            reach = std::max(reach, row[i].right);
        }
        if (others.size() < 2)
            continue;
        std::nth_element(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(others.size() / 2), others.end());
        const float middle = others[others.size() / 2];
        std::size_t even = 0;
        for (const float gap : others)
            even += gap >= 0.5f * middle && gap <= 2.0f * middle;
        ++evidence;
        justified += rightStart - leftEnd <= 2.0f * middle && 10 * even >= 7 * others.size();
    }
    return evidence > 0 && 3 * justified >= 2 * evidence;
}

// Whether the region's words are mostly isolated signs of one or two
// characters no wider than one and a half times their size (notes and
// rests of a score, the symbols of a chart) rather than the words of
// running text, of which fewer than half are that short. The dots of
// leaders (an index's, a table of contents') are left out.
bool IsolatedSigns(const std::vector<std::vector<RowWord>>& rows)
{
    std::size_t words = 0, signs = 0;
    for (const std::vector<RowWord>& row : rows)
        for (const RowWord& w : row)
            if (w.column != 0 && !w.dots) {
                ++words;
                signs += w.letters <= 2 && w.right - w.left <= 1.5 * w.size;
            }
    return words >= 10 && 10 * signs > 6 * words;
}
} // namespace

namespace ColPar {

void AddToLineBox(LineBox& line, const Token& t, bool first)
{
    std::size_t words = 0;
    bool inWord = false;
    for (const char16_t c : t.sText) {
        const bool blank = c == u' ' || c == u'\t' || c == 0xA0;
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    if (first) {
        line = LineBox{t.fXMin, t.fXMax, t.fYTop, t.fYBottom, words, t.dFontSize};
        return;
    }
    line.left = std::min(line.left, t.fXMin);
    line.right = std::max(line.right, t.fXMax);
    line.top = std::min(line.top, t.fYTop);
    line.bottom = std::max(line.bottom, t.fYBottom);
    line.words += words;
    line.size = std::max(line.size, t.dFontSize);
}

bool MarginLabels(const std::vector<LineBox>& labels, const std::vector<LineBox>& body, float narrow)
{
    if (labels.size() < 2 || body.size() < 3)
        return false;
    const auto extent = [](const std::vector<LineBox>& lines, float& left, float& right, float& top, float& bottom) {
        left = lines.front().left;
        right = lines.front().right;
        top = lines.front().top;
        bottom = lines.front().bottom;
        for (const LineBox& line : lines) {
            left = std::min(left, line.left);
            right = std::max(right, line.right);
            top = std::min(top, line.top);
            bottom = std::max(bottom, line.bottom);
        }
    };
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    float bodyLeft = 0.0f, bodyRight = 0.0f, bodyTop = 0.0f, bodyBottom = 0.0f;
    extent(labels, left, right, top, bottom);
    extent(body, bodyLeft, bodyRight, bodyTop, bodyBottom);
    if (!(bodyRight - bodyLeft >= narrow) || !(2.0f * (right - left) <= bodyRight - bodyLeft))
        return false;
    for (const LineBox& label : labels)
        if (label.words == 0 || label.words > 3)
            return false;
    // The body's lines keep one edge on the labels' side, as a column's
    // lines do: seven in ten of them end (or start) within an em of it.
    const bool onTheLeft = left + right < bodyLeft + bodyRight;
    std::size_t atEdge = 0;
    for (const LineBox& line : body)
        atEdge += (onTheLeft ? line.left - bodyLeft : bodyRight - line.right) <= line.size;
    if (10 * atEdge < 7 * body.size())
        return false;
    // Each label beside the body's height at a line of it (on the line's
    // height, or less than its own height above it): whether it stands a
    // word space from that line at most, less than 0.7 of the smaller
    // size, as the words of one line do; and whether it stands between two
    // lines, beside each for a quarter of its height or more and beside
    // none for 0.6 of it (a line's raised part, a numerator, beside the
    // line itself, leaves it at that line). Labels stand between lines
    // only as a stack of names does, on a leading of its own below the
    // line its first name stands at.
    std::size_t at = 0, close = 0, between = 0;
    bool firstOnLine = false;
    for (const LineBox& label : labels) {
        const float middle = (label.top + label.bottom) / 2;
        if (middle < bodyTop || middle > bodyBottom)
            continue;
        const float height = label.bottom - label.top;
        bool atLine = false;
        bool closeToLine = false;
        int beside = 0;
        float most = 0.0f;
        for (const LineBox& line : body) {
            if (!(line.bottom > label.top && line.top < label.bottom + height))
                continue;
            atLine = true;
            const float overlap = std::min(line.bottom, label.bottom) - std::max(line.top, label.top);
            beside += overlap >= 0.25f * height;
            most = std::max(most, overlap);
            const float gap = onTheLeft ? line.left - label.right : label.left - line.right;
            const double size = std::min(label.size, line.size);
            closeToLine = closeToLine || (gap >= 0.0f && size > 0.0 && gap < 0.7 * size);
        }
        if (atLine && at == 0)
            firstOnLine = most >= 0.6f * height;
        at += atLine;
        close += closeToLine;
        between += beside >= 2 && most < 0.6f * height;
    }
    return at >= 2 && 2 * close > at && (firstOnLine || 2 * between < at);
}

void AddToRowParts(RowParts& row, const Token& t, bool left)
{
    if (!(t.fXMax > t.fXMin) || t.sText.empty())
        return;
    if (left) {
        if (!row.left || t.fXMax > row.leftEnd) {
            row.leftEnd = t.fXMax;
            row.advance = (t.fXMax - t.fXMin) / static_cast<float>(t.sText.size());
            row.size = t.dFontSize;
        }
        row.left = true;
    } else {
        row.rightStart = row.right ? std::min(row.rightStart, t.fXMin) : t.fXMin;
        row.rightEnd = row.right ? std::max(row.rightEnd, t.fXMax) : t.fXMax;
        row.right = true;
    }
}

bool PartsOfOneLine(const std::vector<RowParts>& rows)
{
    std::vector<const RowParts*> shared;
    std::size_t firstShared = 0, lastShared = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowParts& p = rows[r];
        if (!p.left || !p.right)
            continue;
        // A word run across the gap: no row of two parts.
        if (p.leftEnd >= p.rightStart)
            return false;
        if (shared.empty())
            firstShared = r;
        lastShared = r;
        shared.push_back(&p);
    }
    if (shared.size() < 3)
        return false;
    std::size_t alone = 0;
    for (std::size_t r = firstShared + 1; r < lastShared; ++r)
        if (rows[r].left != rows[r].right)
            ++alone;
    if (2 * alone < shared.size())
        return false;
    float longest = 0.0f;
    for (const RowParts* p : shared)
        longest = std::max(longest, p->leftEnd);
    std::size_t flush = 0;
    float gap = std::numeric_limits<float>::max();
    float blank = 0.0f, edge = 0.0f;
    for (const RowParts* p : shared) {
        edge = static_cast<float>(std::max(1.0, 0.15 * p->size));
        flush += p->leftEnd >= longest - edge;
        if (p->rightStart - p->leftEnd < gap) {
            gap = p->rightStart - p->leftEnd;
            blank = std::min(p->advance, static_cast<float>(0.6 * p->size));
        }
    }
    // The right part's lines, all of them, end ragged too.
    float widest = 0.0f;
    std::size_t rights = 0, flushRight = 0;
    for (const RowParts& p : rows)
        if (p.right) {
            widest = std::max(widest, p.rightEnd);
            ++rights;
        }
    for (const RowParts& p : rows)
        flushRight += p.right && p.rightEnd >= widest - edge;
    return 2 * flush < shared.size() && 2 * flushRight < rights && gap <= 4.0f * blank + 0.5f;
}

} // namespace ColPar

bool MergeColumns(int a, int b, Token* chainStart, Token* from, Token* to, int& n, int* L, int* R, int pairCount,
                  int* lo, int* hi)
{
    const int p = std::min(a, b);
    const int q = std::max(a, b);
    if (p == q || p < 0 || q >= std::min(n, kMaxColumns))
        return false;
    const int d = q - p;
    R[p] = R[q];
    for (int i = p + 1; i < n - d; ++i) {
        L[i] = L[i + d];
        R[i] = R[i + d];
    }
    // Columns p + 1 .. q join p; the columns after q move down by d. Both
    // renumberings in one walk: no target of one is a source of the other.
    const int count = n;
    auto map0 = [p, q, d, count](int k) {
        if (k > p && k <= q)
            return p;
        if (k > q && k < count)
            return k - d;
        return k;
    };
    RenumberTokens(chainStart, from, to, [&map0](int column) { return map0(column - 1) + 1; });
    RenumberPairs(pairCount, lo, hi, map0);
    n = std::max(0, n - d);
    return true;
}

void Tokenizer::ColsMergeSimple(int first, int last, int& n, int* L, int* R)
{
    MergeColumns(first, last, pSecondChain, nullptr, nullptr, n, L, R, 0, nullptr, nullptr);
}

void Tokenizer::EliminateEmptyCols(Token* first, Token* last, int& n, int* L, int* R, int pairCount, int* lo, int* hi)
{
    if (!first || n <= 0)
        return;
    const int count = std::min(n, kMaxColumns);
    // used[k]: some free token of the range is in column k + 1. A column
    // number outside the set names no column: nothing changes then.
    bool used[kMaxColumns] = {};
    bool any = false;
    for (Token* t = first; t; t = t->pNext) {
        if (IsFree(t)) {
            if (t->iColParColumn < 1 || t->iColParColumn > count)
                return;
            used[t->iColParColumn - 1] = true;
            any = true;
        }
        if (t == last)
            break;
    }
    if (!any)
        return;
    int target[kMaxColumns];
    int u = 0;
    int largest = 0;
    for (int k = 0; k < count; ++k) {
        target[k] = k;
        if (used[k]) {
            target[k] = u++;
            largest = k + 1;
        }
    }
    if (u >= largest)
        return;
    for (Token* t = first; t; t = t->pNext) {
        if (IsFree(t))
            t->iColParColumn = target[t->iColParColumn - 1] + 1;
        if (t == last)
            break;
    }
    RenumberPairs(pairCount, lo, hi, [&](int k) { return k >= 0 && k < count && used[k] ? target[k] : k; });
    for (int k = 0; k < count; ++k) {
        if (used[k]) {
            L[target[k]] = L[k];
            R[target[k]] = R[k];
        }
    }
    n = u;
}

bool Tokenizer::CheckIfColPar(Token* first, Token* last, int& n, int* L, int* R, std::shared_ptr<Page> page)
{
    if (n < 2 || n > kMaxColumns)
        return false;
    const Options& options = pDocument->ConvOptions;
    const int minW = MinWidth(options);

    // Gaps of more than an inch: on a portrait page the columns must not
    // stand further apart on average than an inch, nor than a mean column is
    // wide, unless the last wide gap holds the page's middle.
    long long gapSum = 0;
    long long widthSum = 0;
    int wide = -1;
    for (int i = 0; i < n; ++i) {
        widthSum += R[i] - L[i];
        if (i + 1 < n) {
            const int gap = L[i + 1] - R[i];
            gapSum += gap;
            if (gap > 1440)
                wide = i;
        }
    }
    if (wide >= 0 && page) {
        const unsigned width = page->GetPageWidth(true);
        const unsigned length = page->GetPageLength(true);
        const long long middle = static_cast<long long>(width / 2) * 20;
        if (width < length && !(middle >= R[wide] && middle <= L[wide + 1])) {
            const long long meanGap = gapSum / (n - 1);
            if (meanGap > 1440 || meanGap > widthSum / n)
                return false;
        }
    }

    // Narrow columns join a neighbour: the last its left one, the first its
    // right one, any other the narrower one.
    for (int i = 0; i < n;) {
        if (R[i] - L[i] >= minW) {
            ++i;
            continue;
        }
        if (i == n - 1)
            ColsMergeSimple(i - 1, i, n, L, R);
        else if (i == 0)
            ColsMergeSimple(0, 1, n, L, R);
        else if (R[i - 1] - L[i - 1] < R[i + 1] - L[i + 1])
            ColsMergeSimple(i - 1, i, n, L, R);
        else
            ColsMergeSimple(i, i + 1, n, L, R);
        if (n < 2)
            return false;
        i = 0;
    }

    CheckAndMergeColumns(pSecondChain, first, last, n, L, R, 0, nullptr, nullptr, page);
    if (n < 2)
        return false;

    // Two parts of the same lines are one column.
    for (int j = 0; j + 1 < n;) {
        if (!ColPar::PartsOfOneLine(PartsOfRows(first, last, j + 1))) {
            ++j;
            continue;
        }
        ColsMergeSimple(j, j + 1, n, L, R);
        if (n < 2)
            return false;
    }

    // The merges may have gathered the columns of one table: when two
    // neighbouring columns stand closer than the table's gutters inside
    // them, the gap between them is one more gutter of that table, whose
    // rows run across the page; tables side by side keep a wider gap.
    std::vector<int> gutters(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        gutters[static_cast<std::size_t>(j)] = WidestTableGutter(first, last, j + 1);
    for (int j = 0; j + 1 < n; ++j)
        if (std::max(gutters[static_cast<std::size_t>(j)], gutters[static_cast<std::size_t>(j) + 1]) > L[j + 1] - R[j])
            return false;

    // Fill: a column's text must cover most of its lines, and it must not
    // be mostly numbers unless it holds long tokens.
    for (;;) {
        int ok = 0;
        int bad = -1;
        for (int j = 0; j < n; ++j) {
            const double width = R[j] - L[j];
            double sum = 0.0;
            int lines = 0;
            int topRow = -1;
            bool anyRow = false;
            int longTokens = 0;
            int tokens = 0;
            int numbers = 0;
            for (Token* t = first; t; t = t->pNext) {
                if (IsActiveText(t) && t->iColParColumn == j + 1) {
                    const double w = static_cast<double>(t->fXMax) - t->fXMin;
                    sum += w;
                    if (!anyRow || t->iRow > topRow) {
                        ++lines;
                        topRow = t->iRow;
                        anyRow = true;
                    }
                    if (w * 20.0 >= 0.9 * width)
                        ++longTokens;
                    ++tokens;
                    if (t->bIsNumber)
                        ++numbers;
                }
                if (t == last)
                    break;
            }
            const bool filled = sum * 20.0 >= 0.6 * lines * width || (sum * 20.0 >= 0.55 * lines * width && lines > 20);
            const bool wellFilled =
                (filled && (0.7 * tokens >= numbers || longTokens > 5)) || (!filled && longTokens > 5);
            if (wellFilled)
                ++ok;
            else
                bad = j;
        }
        if (n >= 3 && ok == n - 1 && bad < n - 1) {
            ColsMergeSimple(bad, bad + 1, n, L, R);
            continue;
        }
        return ok >= n || (n == 2 && ok == 1) || (ok == n - 1 && bad == n - 1);
    }
}

bool Tokenizer::ColumnsHoldTextFlow(Token* first, Token* last, int& n, int* L, int* R)
{
    if (n < 2 || n > kMaxColumns || !first)
        return false;
    const std::vector<std::vector<RowWord>> rows = RegionRows(pSecondChain, first, last);
    if (IsolatedSigns(rows))
        return false;
    for (int j = n - 2; j >= 0; --j) {
        if (!JustifiedLineGap(RegionRows(pSecondChain, first, last), j + 1))
            continue;
        ColsMergeSimple(j, j + 1, n, L, R);
        if (n < 2)
            return false;
    }
    return n >= 2;
}

bool Tokenizer::CheckAndMergeColumns(Token* chainStart, Token* from, Token* to, int& n, int* L, int* R, int pairCount,
                                     int* lo, int* hi, std::shared_ptr<Page> page)
{
    const Options& options = pDocument->ConvOptions;
    const int minW = MinWidth(options);
    const int shiftedW = Twips(options.GetColParMinWidthShifted());

    // The long vertical graphic lines at the region's first or last baseline
    // with no other such line closer than ColParMinWidth: a narrow column is
    // not merged across one.
    std::vector<int> barriers;
    if (options.GetUseVertGraphicLines() && page && page->VGVertLineCount > 0 && (from || to)) {
        const std::size_t count = std::min(static_cast<std::size_t>(page->VGVertLineCount), page->VGVertLines.size());
        const double minLen = std::trunc(options.GetVertGraphicLineMinLen());
        const double minWPoints = options.GetColParMinWidth();
        auto atRegion = [&](const VGVertLine& line) {
            return (from && Within(from->fYBottom, line.Y1, line.Y2)) || (to && Within(to->fYBottom, line.Y1, line.Y2));
        };
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < count; ++i)
            if (atRegion(page->VGVertLines[i]))
                candidates.push_back(i);
        for (std::size_t i : candidates) {
            const VGVertLine& line = page->VGVertLines[i];
            if (!(std::fabs(std::trunc(line.Y2 - line.Y1)) > minLen))
                continue;
            bool alone = true;
            for (std::size_t j : candidates) {
                if (j == i)
                    continue;
                const double dx = j > i ? page->VGVertLines[j].X - line.X : line.X - page->VGVertLines[j].X;
                if (dx < minWPoints) {
                    alone = false;
                    break;
                }
            }
            if (alone)
                barriers.push_back(Twips(line.X));
        }
    }

    bool merged = false;
    for (;;) {
        if (n < 2 || n > kMaxColumns)
            return merged;
        bool mergedNow = false;
        for (int e = 0; e < n; ++e) {
            const int w = R[e] - L[e];
            // Labels in the margin beside a column of text join it, however
            // wide they stand and whatever the shifts between them show:
            // their leading is their own. Only the two of them: narrow
            // columns among more (the bullets of lists side by side) are
            // the set's own.
            const int body = 1 - e;
            const bool labels = n == 2 && ColPar::MarginLabels(ColumnLineBoxes(from ? from : chainStart, to, e + 1),
                                                               ColumnLineBoxes(from ? from : chainStart, to, body + 1),
                                                               static_cast<float>(options.GetColParMinWidth()));
            if (w >= minW && !labels)
                continue;
            bool left = e > 0;
            bool right = e < n - 1;
            if (labels) {
                left = body < e;
                right = body > e;
            } else if (w > shiftedW) {
                if (left && HasPair(pairCount, lo, hi, e - 1, e))
                    left = false;
                if (right && HasPair(pairCount, lo, hi, e, e + 1))
                    right = false;
            }
            for (int x : barriers) {
                if (left && L[e - 1] <= x && x <= R[e])
                    left = false;
                if (right && L[e] <= x && x <= R[e + 1])
                    right = false;
            }
            bool toLeft;
            if (left && right) {
                if (w < 100)
                    toLeft = !(L[e + 1] - R[e] < L[e] - R[e - 1]);
                else
                    toLeft = R[e - 1] - L[e - 1] < R[e + 1] - L[e + 1];
            } else if (left || right) {
                toLeft = left;
            } else {
                continue;
            }
            if (toLeft)
                MergeColumns(e - 1, e, chainStart, from, to, n, L, R, pairCount, lo, hi);
            else
                MergeColumns(e, e + 1, chainStart, from, to, n, L, R, pairCount, lo, hi);
            merged = mergedNow = true;
            break;
        }
        if (!mergedNow)
            return merged;
    }
}

namespace {

// The sub-column search of one column of RowToSplit0.
class SplitSearch {
public:
    SplitSearch(int left, int right, int minWidth, int minRows)
        : left_(left), right_(right), minW_(minWidth), minRows_(minRows)
    {
    }

    enum Outcome { Going, Split, GivenUp };

    // One row: the free tokens from `rowFirst` on in the same row and
    // column, up to `stop`.
    Outcome Row(Token* rowFirst, Token* stop, int column)
    {
        const int row = rowFirst->iRow;
        auto inRow = [&](const Token* t) { return IsFree(t) && t->iRow == row && t->iColParColumn == column; };
        // A line of justified prose whose words stand apart is no row of
        // cells, even where its words fit the sub-columns: it fails them.
        if (startRow_ >= 0 && JustifiedLine(rowFirst, stop, inRow)) {
            if (row - startRow_ > minRows_)
                return GivenUp;
            count_ = 0;
            startRow_ = -1;
            placed_ = 0;
            return Going;
        }
        if (startRow_ < 0) {
            int tokens = 0;
            for (Token* t = rowFirst; t && t != stop; t = t->pNext)
                if (inRow(t))
                    ++tokens;
            if (!(right_ - Twips(rowFirst->fXMax) > minW_ && tokens > 1))
                return Going;
            int current = left_;
            for (Token* t = rowFirst; t && t != stop; t = t->pNext) {
                if (!inRow(t))
                    continue;
                const int tl = Twips(t->fXMin);
                const int tr = Twips(t->fXMax);
                if (count_ == 0) {
                    subs_[count_++] = {left_, tr};
                } else if (tl - current > minW_ && count_ < kMaxColumns) {
                    subs_[count_++] = {tl, tr};
                    current = tl;
                    if (count_ == 2)
                        startRow_ = row;
                }
            }
            if (startRow_ >= 0)
                placed_ = count_;
            return Going;
        }
        for (Token* t = rowFirst; t && t != stop; t = t->pNext) {
            if (!inRow(t))
                continue;
            const int tl = Twips(t->fXMin);
            const int tr = Twips(t->fXMax);
            int s = 0;
            for (; s < count_; ++s) {
                const bool leftFits = s == 0 ? tl >= left_ : tl > subs_[s - 1].right + 20;
                const bool rightFits = s == count_ - 1 ? tr <= right_ : tr < subs_[s + 1].left - 20;
                if (leftFits && rightFits)
                    break;
            }
            if (s == count_) {
                if (row - startRow_ > minRows_)
                    return GivenUp;
                count_ = 0;
                startRow_ = -1;
                placed_ = 0;
                return Going;
            }
            subs_[s].left = std::min(subs_[s].left, tl);
            subs_[s].right = std::max(subs_[s].right, tr);
            ++placed_;
            if (count_ >= 2 && placed_ / count_ > minRows_) {
                bool wide = true;
                for (int k = 0; k < count_; ++k)
                    wide = wide && subs_[k].right - subs_[k].left >= minW_;
                if (wide)
                    return Split;
            }
        }
        return Going;
    }

    int StartRow() const { return startRow_; }

private:
    // Whether the row's tokens are the words of one justified line: three
    // or more, the last ending at the column's right edge, the spaces
    // between them alike (a line set word by word spreads its room evenly
    // over its spaces; the spaces of a table's row are the gaps between its
    // columns, which differ). The words of such lines, set far apart, can
    // stand clear of a place down the column for rows on end.
    template <typename InRow> bool JustifiedLine(Token* rowFirst, Token* stop, const InRow& inRow) const
    {
        std::vector<std::pair<int, int>> spans;
        for (Token* t = rowFirst; t && t != stop; t = t->pNext)
            if (inRow(t))
                spans.emplace_back(Twips(t->fXMin), Twips(t->fXMax));
        if (spans.size() < 3)
            return false;
        std::sort(spans.begin(), spans.end());
        int lowest = 0;
        int highest = 0;
        int reach = spans.front().second;
        for (std::size_t i = 1; i < spans.size(); ++i) {
            const int gap = spans[i].first - reach;
            if (gap <= 0)
                return false;
            lowest = i == 1 ? gap : std::min(lowest, gap);
            highest = i == 1 ? gap : std::max(highest, gap);
            reach = std::max(reach, spans[i].second);
        }
        return std::abs(right_ - reach) <= kFlush && highest - lowest <= std::max(kAlike, lowest / 2);
    }

    // Two points: how far a justified line's end may stand from the
    // column's right edge; a point and a half: how much its spaces may
    // differ at least (the space after a sentence is wider).
    static constexpr int kFlush = 40;
    static constexpr int kAlike = 30;

    struct Sub {
        int left;
        int right;
    };
    int left_;
    int right_;
    int minW_;
    int minRows_;
    Sub subs_[kMaxColumns] = {};
    int count_ = 0;
    int startRow_ = -1;
    int placed_ = 0;
};

} // namespace

int Tokenizer::RowToSplit0(Token* first, Token* last, int n, int minRows, int afterRow, int* L, int* R, int column)
{
    if (!first || !last || n <= 0 || n > kMaxColumns || column >= n)
        return -1;
    const int minW = MinWidth(pDocument->ConvOptions);
    const int lastRow = last->iRow;
    int best = -1;
    for (int c = column < 0 ? 0 : column; c <= (column < 0 ? n - 1 : column); ++c) {
        const bool wideEnough = c < n - 1 ? static_cast<long long>(L[c + 1]) - L[c] > 2LL * minW + 20
                                          : static_cast<long long>(R[c]) - L[c] > 2LL * minW;
        if (!wideEnough)
            continue;
        SplitSearch search(L[c], R[c], minW, minRows);
        Token* rowFirst = nullptr;
        int found = -1;
        for (Token* t = first; t; t = t->pNext) {
            if (IsActiveText(t) && t->iRow > lastRow)
                break;
            if (!IsFree(t) || t->iRow <= afterRow || t->iColParColumn != c + 1)
                continue;
            if (rowFirst && t->iRow != rowFirst->iRow) {
                const SplitSearch::Outcome outcome = search.Row(rowFirst, t, c + 1);
                if (outcome == SplitSearch::Split)
                    found = search.StartRow();
                if (outcome != SplitSearch::Going)
                    break;
            }
            if (!rowFirst || t->iRow != rowFirst->iRow)
                rowFirst = t;
        }
        if (found > 0 && (best < 0 || found < best))
            best = found;
    }
    return best;
}

bool Tokenizer::SaveColStruct(int n, int* L, int* R, bool tryMerge)
{
    n = std::max(0, std::min(n, kMaxColumns));
    if (tryMerge && !vColParColumns.empty() && vColParColumns.back().size() == static_cast<std::size_t>(n)) {
        std::vector<Column>& saved = vColParColumns.back();
        bool clear = true;
        for (int i = 1; i < n && clear; ++i)
            clear = saved[i - 1].iLeft + saved[i - 1].iWidth <= L[i] - 20 && R[i - 1] <= saved[i].iLeft - 20;
        if (clear) {
            for (int k = 0; k < n; ++k) {
                const std::int32_t left = std::min(saved[k].iLeft, L[k] - 10);
                const std::int32_t right = std::max(saved[k].iLeft + saved[k].iWidth, R[k]);
                saved[k].iLeft = left;
                saved[k].iWidth = right - left;
            }
            return true;
        }
    }
    std::vector<Column> entry(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        entry[k] = {L[k] - 10, R[k] - L[k]};
    vColParColumns.push_back(std::move(entry));
    return false;
}

void Tokenizer::ReSortTokens(Token*& first, Token*& last)
{
    if (!first || !last)
        return;
    // A range whose last token does not follow its first is left alone.
    Token* end = first;
    while (end && end != last)
        end = end->pNext;
    if (!end)
        return;
    const int n = vColParColumns.empty() ? 0 : static_cast<int>(vColParColumns.back().size());
    const auto number = static_cast<std::int32_t>(vColParColumns.size());
    Token* const before = first->pPrev;
    Token* const after = last->pNext;
    Token* const oldFirst = first;
    // The old order, kept in the stream links while the chain is relinked.
    for (Token* t = first; t; t = t->pNext) {
        t->pPrevInStream = t->pNext;
        if (t == last)
            break;
    }
    Token* tail = before;
    Token* newFirst = nullptr;
    Token* lastOfColumns = nullptr;
    auto link = [&](Token* t) {
        t->pPrev = tail;
        if (tail)
            tail->pNext = t;
        tail = t;
        if (!newFirst) {
            newFirst = t;
            t->iColParState = 1;
        }
    };
    auto inColumn = [n](const Token* t) { return IsActiveText(t) && t->iColParColumn >= 1 && t->iColParColumn <= n; };
    for (int i = 1; i <= n; ++i) {
        bool firstOfColumn = true;
        for (Token* t = oldFirst; t; t = t->pPrevInStream) {
            t->iColParCount = number;
            if (inColumn(t) && t->iColParColumn == i) {
                const bool opens = newFirst == nullptr;
                t->iColParState = 0;
                link(t);
                if (!opens && firstOfColumn)
                    t->iColParState = 2;
                firstOfColumn = false;
                lastOfColumns = t;
            }
            if (t == last)
                break;
        }
    }
    // Tokens of no saved column, and tokens that are not active text, follow
    // in their old order: nothing of the range is lost.
    for (Token* t = oldFirst; t;) {
        Token* const next = t == last ? nullptr : t->pPrevInStream;
        t->iColParCount = number;
        if (!inColumn(t)) {
            t->iColParState = 0;
            link(t);
        }
        t = next;
    }
    Token* const mark = lastOfColumns ? lastOfColumns : tail;
    mark->iColParState = mark->iColParState == 2 ? 6 : 3;
    tail->pNext = after;
    if (after)
        after->pPrev = tail;
    if (!before && pSecondChain == oldFirst)
        pSecondChain = newFirst;
    first = newFirst;
    last = tail;
}

void Tokenizer::RemoveWrongVertLines(std::shared_ptr<Page> page, Token* first)
{
    const Options& options = pDocument->ConvOptions;
    if (!page || !options.GetUseVertGraphicLines() || page->VGVertLineCount <= 0)
        return;
    const double minW = MinWidth(options);
    auto count = [&page]() {
        return static_cast<int>(
            std::min(static_cast<std::size_t>(std::max(page->VGVertLineCount, 0)), page->VGVertLines.size()));
    };
    auto line = [&page](int i) -> const VGVertLine& { return page->VGVertLines[static_cast<std::size_t>(i)]; };

    // Lines that cut through a token on its baseline.
    for (Token* t = first; t; t = t->pNext) {
        if (!IsFree(t))
            continue;
        for (;;) {
            int cut = -1;
            for (int i = 0; i < count() && cut < 0; ++i) {
                const VGVertLine& v = line(i);
                if (Within(t->fYBottom, v.Y1, v.Y2) && t->fXMin < v.X - 1.0 && v.X + 1.0 < t->fXMax)
                    cut = i;
            }
            if (cut < 0)
                break;
            RemoveVertLine(page, cut);
        }
    }

    // Lines too close to the longest one.
    int longest = -1;
    for (int i = 0; i < count(); ++i)
        if (longest < 0 || line(i).Y2 - line(i).Y1 > line(longest).Y2 - line(longest).Y1)
            longest = i;
    if (longest < 0)
        return;
    for (int i = 0; i < count();) {
        if (i != longest && std::fabs(line(i).X - line(longest).X) * 20.0 < minW) {
            RemoveVertLine(page, i);
            if (i < longest)
                --longest;
            continue;
        }
        ++i;
    }

    // Then lines too close to each other, the later one of a pair going.
    for (int i = 0; i < count();) {
        int close = -1;
        for (int j = i + 1; j < count() && close < 0; ++j)
            if (std::fabs(line(i).X - line(j).X) * 20.0 < minW)
                close = j;
        if (close < 0) {
            ++i;
            continue;
        }
        RemoveVertLine(page, close);
        i = 0;
    }
}

} // namespace VUD
} // namespace Corvanta
