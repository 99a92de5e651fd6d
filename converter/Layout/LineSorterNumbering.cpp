// Breaking and numbering the text rows of a page into paragraphs and tables,
// the corrections of the first guess of which rows are paragraph lines, and
// the binary-search index the analysis passes use for their row look-ups.

#include "converter/Layout/LineSorter.h"

#include "converter/Error.h"
#include "converter/Layout/Token.h"
#include "converter/Util/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace Corvanta {
namespace VUD {

namespace {

using Row = Lines::iterator;

// The first row after `it` whose hit count is not 0, or the end.
Row NextCounted(Lines& lines, Row it)
{
    // The end has no successor, so a caller may pass it in and gets it back instead of stepping
    // past it.
    if (it == lines.end())
        return it;
    for (++it; it != lines.end(); ++it)
        if (it->iHitcount != 0)
            break;
    return it;
}

// The first two active text tokens of each row, found on first use by one
// walk of the chain.
class FirstTwoTokens {
public:
    FirstTwoTokens(LineSorter& sorter, Token* first) : m_sorter(sorter), m_first(first) {}

    // True with both tokens of `row`; false when the row has fewer than two
    // or no chain was given.
    bool Get(const Line& row, const Token*& a, const Token*& b)
    {
        if (!m_first)
            return false;
        if (!m_built)
            Build();
        // Rows are keyed by their address, so `row` must be the element of the sorter's own list
        // and not a copy. An empty second slot means that only one token fell on the row.
        const auto found = m_pairs.find(&row);
        if (found == m_pairs.end() || !found->second.second)
            return false;
        a = found->second.first;
        b = found->second.second;
        return true;
    }

private:
    void Build()
    {
        // Set before the early return, so an empty page is not tried again on each call.
        m_built = true;
        if (m_sorter.pLines->empty())
            return;
        const LineSorter::Index index(m_sorter);
        for (const Token* t = m_first; t; t = t->pNext) {
            if (t->iType != Token::Text || !t->bActive)
                continue;
            // A token belongs to the row whose iValue lies closest to its truncated bottom,
            // however far off that is. The list is not empty here, so the result can be
            // dereferenced.
            const Iterator<Lines> row = index.Find(TruncToIntRange(t->fYBottom));
            auto& pair = m_pairs[&*row];
            if (!pair.first)
                pair.first = t;
            else if (!pair.second)
                pair.second = t;
        }
    }

    LineSorter& m_sorter;
    const Token* m_first;
    bool m_built = false;
    std::unordered_map<const Line*, std::pair<const Token*, const Token*>> m_pairs;
};

// The gap between the two tokens: the smaller right end and the larger left
// end, truncated.
void GapBetween(const Token* a, const Token* b, int& left, int& right)
{
    // Chain order need not be left to right, hence the min and max. Tokens spanning 10 to 50 and
    // 80 to 120 give left 50 and right 80 in either order; overlapping tokens give left greater
    // than right.
    left = TruncToIntRange(std::min(a->fXMax, b->fXMax));
    right = TruncToIntRange(std::max(a->fXMin, b->fXMin));
}

// Strictly inside the row: with iMin 10 and iMax 100 the values 11 to 99 pass. The 64-bit sums
// keep the +1 and -1 from overflowing at the ends of the int range.
bool Within(int v, const Line& row)
{
    return static_cast<std::int64_t>(v) >= static_cast<std::int64_t>(row.iMin) + 1 &&
           static_cast<std::int64_t>(v) <= static_cast<std::int64_t>(row.iMax) - 1;
}

} // namespace

// The flags are cleared first because the break pass only ever sets them, and the numbering pass
// then reads them.
void LineSorter::ReBreakAndReNumber()
{
    for (Line& line : *pLines)
        line.bBreak = false;
    BreakLinkedParagraphsAndTables();
    NumberParagraphsAndTables();
}

// Sets bBreak on a row when a new paragraph or table starts below it. Rows without hits are passed
// over, so each comparison is between neighbouring counted rows.
void LineSorter::BreakLinkedParagraphsAndTables()
{
    Lines& lines = *pLines;
    // Large enough that the first row, which has no gap above it, does not break through the
    // comparison with the previous gap.
    double previousGap = 100000.0;
    double sizeTwoAhead = 0.0;
    for (Row it = lines.begin(); it != lines.end(); ++it) {
        Line& l = *it;
        if (l.iHitcount == 0)
            continue;
        const Row next = NextCounted(lines, it);
        if (next == lines.end()) {
            l.bBreak = true;
            break;
        }
        Line& n = *next;
        if (l.bParagraph && n.bParagraph) {
            // Only a drop in size counts, such as a 16 point heading over 12 point text; a rise
            // does not break here.
            if (l.dFontSize - n.dFontSize > 1.5)
                l.bBreak = true;
            if (l.uFontId != 0 && n.uFontId != 0 && l.uFontId != n.uFontId)
                l.bBreak = true;
            // A clearly shorter row ends its paragraph. With totals 50 then 80, 60 > 50 breaks
            // after the upper row; with 80 then 50, 60 > 50 breaks after the lower one, a flag the
            // next round keeps.
            if (0.75 * static_cast<double>(n.iTotal) > static_cast<double>(l.iTotal))
                l.bBreak = true;
            if (0.75 * static_cast<double>(l.iTotal) > static_cast<double>(n.iTotal))
                n.bBreak = true;
        }
        const double gap = static_cast<double>(n.iValue) - static_cast<double>(l.iValue);
        // How many times wider than its neighbour a gap must be. With 12 point rows, a gap of 30
        // followed by one of 14 breaks a paragraph (limit 20.16) but not an ordinary table (limit
        // 30.8).
        const double factor = l.bParagraph ? 1.44 : (bSpreadsheet ? 3.8 : 2.2);
        const Row afterNext = NextCounted(lines, next);
        if (afterNext != lines.end()) {
            sizeTwoAhead = afterNext->dFontSize;
            const double nextGap = static_cast<double>(afterNext->iValue) - static_cast<double>(n.iValue);
            if (gap > n.dFontSize && nextGap > sizeTwoAhead && gap > nextGap * factor)
                l.bBreak = true;
        }
        // The same test against the gap above. For the last pair of rows sizeTwoAhead keeps the
        // value of the round before, which is the font size of n.
        if (gap > n.dFontSize && previousGap > sizeTwoAhead && gap > previousGap * factor)
            l.bBreak = true;
        previousGap = gap;
    }
}

// Paragraphs and tables are counted separately, so a number identifies a block only together with
// bParagraph. Both counters stay at -1 until their kind first appears. Rows without hits keep
// their old number.
void LineSorter::NumberParagraphsAndTables()
{
    Lines& lines = *pLines;
    std::int32_t paragraph = -1;
    std::int32_t table = -1;
    for (Row it = lines.begin(); it != lines.end(); ++it) {
        Line& l = *it;
        if (l.iHitcount == 0)
            continue;
        if (paragraph == -1 && l.bParagraph)
            paragraph = 0;
        if (table == -1 && !l.bParagraph)
            table = 0;
        l.iNumber = l.bParagraph ? paragraph : table;
        const Row next = NextCounted(lines, it);
        // A change of kind moves the other counter on, ready for the row below: paragraph,
        // paragraph, table, paragraph become 0, 0, 0, 1. A break on the same row is ignored, since
        // the change already separates the blocks.
        if (next != lines.end() && next->bParagraph != l.bParagraph) {
            if (l.bParagraph)
                ++table;
            else
                ++paragraph;
        } else if (l.bBreak) {
            if (l.bParagraph)
                ++paragraph;
            else
                ++table;
        }
    }
}

// Turns one to three dense paragraph rows caught between two table rows back into table rows. Only
// bParagraph changes; iNumber and bBreak keep their values until the rows are numbered again.
void LineSorter::EliminateFalseParagraphs_Phase1(bool, Token* first)
{
    Lines& lines = *pLines;
    FirstTwoTokens pairs(*this, first);
    for (Row it = lines.begin(); it != lines.end(); ++it) {
        const Line& l = *it;
        if (l.bParagraph || l.iHitcount == 0)
            continue;
        // The run of dense paragraph rows below L and the table row that
        // ends it.
        int count = 0;
        Row end = lines.end();
        for (Row m = std::next(it); m != lines.end(); ++m) {
            if (m->iHitcount == 0)
                continue;
            if (!m->bParagraph) {
                end = m;
                break;
            }
            // A sparse paragraph row leaves `end` unset, so the whole run is given up.
            if (m->dDensity < 0.9)
                break;
            ++count;
        }
        if (end == lines.end() || count < 1 || count > 3)
            continue;
        // Outside spreadsheets the closing table row must not be followed directly by a paragraph
        // row, or it is weak evidence of a table.
        if (!bSpreadsheet) {
            const Row after = std::next(end);
            if (after != lines.end() && after->bParagraph)
                continue;
        }
        const Token* a = nullptr;
        const Token* b = nullptr;
        if (l.iHitcount == 2 && pairs.Get(l, a, b)) {
            int left = 0;
            int right = 0;
            GapBetween(a, b, left, right);
            bool bridged = false;
            // A row that covers both edges of the gap between L's two tokens runs across the
            // columns like plain text, so the run stays a paragraph.
            for (Row m = std::next(it); m != end && !bridged; ++m)
                bridged = m->iHitcount != 0 && Within(left, *m) && Within(right, *m);
            if (bridged)
                continue;
        }
        for (Row m = std::next(it); m != end; ++m)
            if (m->iHitcount != 0)
                m->bParagraph = false;
    }
}

// Turns a dense table of a single row into a paragraph. It relies on iNumber being up to date, and
// the first row is never changed because only the lower row of each pair is.
void LineSorter::EliminateFalseTables()
{
    Lines& lines = *pLines;
    if (lines.empty())
        return;
    for (Row it = lines.begin(); std::next(it) != lines.end(); ++it) {
        const Line& l = *it;
        Line& n = *std::next(it);
        // Passes only a dense row that starts a table: the row above is a paragraph or has another
        // number. A row just turned into a paragraph counts as such in the next round.
        if (n.bParagraph || !(n.dDensity > 0.9) || (!l.bParagraph && l.iNumber == n.iNumber))
            continue;
        const Row after = std::next(it, 2);
        const bool tableGoesOn = after != lines.end() && !after->bParagraph && after->iNumber == n.iNumber;
        if (!tableGoesOn)
            n.bParagraph = true;
    }
}

// Finds table rows that look like the first line of a paragraph, then carries the paragraph down
// through the single-hit rows that follow closely.
void LineSorter::EliminateFalseTables_2(Token* first)
{
    Lines& lines = *pLines;
    FirstTwoTokens pairs(*this, first);
    Row previous = lines.end();
    bool continuing = false;
    for (Row it = lines.begin(); it != lines.end(); ++it) {
        Line& l = *it;
        const Row next = std::next(it);
        bool promote = false;
        if (!l.bParagraph && next != lines.end()) {
            const Line& n = *next;
            // The row must sit close to the next and well apart from the previous one. At size 10,
            // rows at 75, 100 and 112 qualify: 12 is below 15 and 25 is above 20.
            const bool opens =
                std::fabs(n.dFontSize - l.dFontSize) < 1.0 &&
                static_cast<double>(n.iValue) - static_cast<double>(l.iValue) < 1.5 * l.dFontSize &&
                (previous == lines.end() ||
                 static_cast<double>(l.iValue) - static_cast<double>(previous->iValue) > 2.0 * l.dFontSize);
            if (opens) {
                if (n.bParagraph &&
                    static_cast<double>(std::llabs(static_cast<std::int64_t>(n.iMax) - l.iMax)) < l.dFontSize) {
                    promote = true;
                } else if (l.iHitcount == 2 && n.iHitcount == 1) {
                    const Token* a = nullptr;
                    const Token* b = nullptr;
                    if (pairs.Get(l, a, b)) {
                        int left = 0;
                        int right = 0;
                        GapBetween(a, b, left, right);
                        promote = Within(left, l) && Within(right, l);
                    }
                }
            }
        }
        // Below a promoted pair, a row joins if it is close, has one hit and shares the left or
        // right edge to within its font size.
        if (!promote && !l.bParagraph && continuing && previous != lines.end()) {
            const Line& p = *previous;
            const double size = l.dFontSize;
            promote = p.bParagraph && static_cast<double>(l.iValue) - static_cast<double>(p.iValue) < 1.5 * size &&
                      l.iHitcount == 1 &&
                      (static_cast<double>(std::llabs(static_cast<std::int64_t>(l.iMin) - p.iMin)) < size ||
                       static_cast<double>(std::llabs(static_cast<std::int64_t>(l.iMax) - p.iMax)) < size);
        }
        if (!promote) {
            continuing = false;
        } else {
            l.bParagraph = true;
            if (next != lines.end() && next->iNumber != l.iNumber) {
                // Gives the next row this row's number and moves all later rows by the same
                // amount: after a 4, the numbers 5, 5, 6 become 4, 4, 5. The sum is made in 64
                // bits and clamped.
                const std::int64_t shift = static_cast<std::int64_t>(l.iNumber) - next->iNumber;
                for (Row k = next; k != lines.end(); ++k)
                    k->iNumber = static_cast<std::int32_t>(
                        std::max<std::int64_t>(INT32_MIN, std::min<std::int64_t>(INT32_MAX, k->iNumber + shift)));
            }
            continuing = true;
            // The row below is taken in without a test of its own and skipped by the loop, so it
            // becomes `previous` for the next round.
            if (next != lines.end()) {
                next->bParagraph = true;
                it = next;
            }
        }
        previous = it;
    }
}

// A snapshot in list order, not sorted here: the search needs the rows in ascending iValue, and
// later changes to them are not seen. vAligned holds positions in vValues, not values.
LineSorter::Index::Index(LineSorter& sorter) : rSorter(sorter)
{
    vValues.reserve(sorter.uCount);
    vPositions.reserve(sorter.uCount);
    for (auto it = sorter.pLines->begin(); it != sorter.pLines->end(); ++it) {
        if (it->bAligned)
            vAligned.push_back(static_cast<int>(vValues.size()));
        vValues.push_back(it->iValue);
        vPositions.push_back(it);
    }
}

// Returns a position in vValues, or -1 when there are no rows. Asking for aligned rows when rows
// exist but none is aligned throws.
int LineSorter::Index::Closest(int value, bool alignedOnly) const
{
    if (vValues.empty())
        return -1;
    const auto distance = [value](std::int32_t v) { return std::llabs(static_cast<std::int64_t>(value) - v); };
    // The nearer of the two candidates around `value`, the earlier on a tie.
    const auto nearest = [&](std::size_t count, const auto& at) -> std::size_t {
        std::size_t lo = 0;
        std::size_t hi = count;
        // Ends with lo at the first value not below `value`, so the candidates are lo - 1 and lo.
        // Among 10, 20, 30 the value 26 picks 30, and 15, a tie, picks 10.
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (at(mid) < value)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == 0)
            return 0;
        if (lo == count)
            return count - 1;
        return distance(at(lo - 1)) <= distance(at(lo)) ? lo - 1 : lo;
    };
    if (!alignedOnly)
        return static_cast<int>(nearest(vValues.size(), [this](std::size_t k) { return vValues[k]; }));
    if (vAligned.empty())
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    // The search result is a position in vAligned and is translated back to one in vValues.
    return vAligned[nearest(vAligned.size(), [this](std::size_t k) { return vValues[vAligned[k]]; })];
}

Iterator<Lines> LineSorter::Index::Find(int value) const
{
    const int k = Closest(value, false);
    // Only an empty list yields the end; otherwise the closest row is returned at any distance.
    if (k < 0)
        return Iterator<Lines>(rSorter.pLines, rSorter.pLines->end());
    return Iterator<Lines>(rSorter.pLines, vPositions[static_cast<std::size_t>(k)]);
}

} // namespace VUD
} // namespace Corvanta
