/*
 * Keeps token positions along one page axis as a sorted list of lines, folding a position that
 * hits an existing value into that line's running summaries. The adding methods and Merge go
 * through Insert, which maintains the order, uCount and the value bounds. ClusterLinesTogether
 * then joins neighbours that lie close together, removing the absorbed line through Delete.
 * Look-ups either walk the list or use vLineStats, a snapshot that is taken on first need and that
 * inserts and deletes do not touch, so positions are best gathered and clustered before the first
 * GetClosestLineIndex.
 */
#include "converter/Layout/LineSorter.h"

#include "converter/Error.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace Corvanta {
namespace VUD {

namespace {

// Callers add in 64 bits first, so the sum itself cannot wrap; 2147483647 + 5 comes out as
// 2147483647 instead of a negative count.
std::int32_t Saturate(std::int64_t v)
{
    return static_cast<std::int32_t>(std::max<std::int64_t>(
        std::numeric_limits<std::int32_t>::min(), std::min<std::int64_t>(std::numeric_limits<std::int32_t>::max(), v)));
}

// Both ends are widened before the subtraction, which could overflow in 32 bits. A total of 30
// over 100 to 160 gives 0.5.
double Density(std::int32_t total, std::int32_t min, std::int32_t max)
{
    return static_cast<double>(total) / (static_cast<double>(max) - static_cast<double>(min));
}

// Takes the position into a line of the same value.
void Absorb(Line& line, int hitcount, int total, int min, int max, bool aligned, double fontSize, unsigned int fontId)
{
    line.iHitcount = Saturate(static_cast<std::int64_t>(line.iHitcount) + hitcount);
    line.iTotal = Saturate(static_cast<std::int64_t>(line.iTotal) + total);
    line.iMin = std::min(line.iMin, static_cast<std::int32_t>(min));
    line.iMax = std::max(line.iMax, static_cast<std::int32_t>(max));
    line.bAligned = line.bAligned || aligned;
    // Each merge gives the newcomer half the weight, whatever the hit count, so the result depends
    // on arrival order: 10, 12, 8 gives 11, then 9.5, not the mean 10.
    line.dFontSize = (fontSize + line.dFontSize) * 0.5;
    // Once 0, the id stays 0: a later non-zero id differs from it and sets 0 again.
    if (line.uFontId != fontId)
        line.uFontId = 0;
    // Must follow the updates of iTotal, iMin and iMax, from which it is derived.
    line.dDensity = Density(line.iTotal, line.iMin, line.iMax);
}

} // namespace

LineSorter::LineSorter(bool ascending, bool spreadsheet)
    : pLines(std::make_shared<Lines>()), bSpreadsheet(spreadsheet), bAscending(ascending)
{
}

LineSorter::~LineSorter() = default;

void LineSorter::AddTokenLine(int value, int hitcount, int total, int min, int max, bool aligned, double fontSize,
                              unsigned int fontId)
{
    if (bAscending)
        AddTokenLineAscending(value, hitcount, total, min, max, aligned, fontSize, fontId);
    else
        AddTokenLineDescending(value, hitcount, total, min, max, aligned, fontSize, fontId);
}

// Follows its own direction regardless of bAscending; the list stays sorted only if one sorter's
// inserts all use the same direction.
void LineSorter::AddTokenLineAscending(int value, int hitcount, int total, int min, int max, bool aligned,
                                       double fontSize, unsigned int fontId)
{
    Insert(true, value, hitcount, total, min, max, aligned, fontSize, fontId);
}

void LineSorter::AddTokenLineDescending(int value, int hitcount, int total, int min, int max, bool aligned,
                                        double fontSize, unsigned int fontId)
{
    Insert(false, value, hitcount, total, min, max, aligned, fontSize, fontId);
}

void LineSorter::Insert(bool ascending, int value, int hitcount, int total, int min, int max, bool aligned,
                        double fontSize, unsigned int fontId)
{
    Line line;
    line.iValue = value;
    line.iHitcount = hitcount;
    line.iTotal = total;
    line.iMin = min;
    line.iMax = max;
    line.bAligned = aligned;
    line.dFontSize = fontSize;
    line.uFontId = fontId;
    line.dDensity = Density(total, min, max);

    Lines& lines = *pLines;
    // "a comes before b" in the order of this insert.
    const auto before = [ascending](int a, int b) { return ascending ? a < b : a > b; };
    if (lines.empty()) {
        lines.push_back(line);
        iMaxValue = iMinValue = value;
        uCount = 1;
        return;
    }
    // Rows arrive mostly in page order: the end of the list is the usual
    // place, found without walking.
    Line& last = lines.back();
    if (last.iValue == value) {
        Absorb(last, hitcount, total, min, max, aligned, fontSize, fontId);
        return;
    }
    if (before(last.iValue, value)) {
        lines.push_back(line);
        if (ascending)
            iMaxValue = value;
        else
            iMinValue = value;
        ++uCount;
        return;
    }
    if (before(value, lines.front().iValue)) {
        lines.push_front(line);
        if (ascending)
            iMinValue = value;
        else
            iMaxValue = value;
        ++uCount;
        return;
    }
    // Here the value is neither beyond the last line nor before the first, so the walk ends at an
    // equal line or at the first line that must follow it. The bounds need no update because the
    // new line is never at either end.
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it->iValue == value) {
            Absorb(*it, hitcount, total, min, max, aligned, fontSize, fontId);
            return;
        }
        if (before(value, it->iValue)) {
            lines.insert(it, line);
            ++uCount;
            return;
        }
    }
}

// Lines are replayed through Insert in this sorter's direction, so the other may be sorted the
// opposite way. Paragraph flags, breaks and numbers are not carried over.
void LineSorter::Merge(LineSorter* other)
{
    if (!other)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Merging a sorter into itself adds no line (every value is there), so
    // walking the list while inserting into it is safe.
    for (const Line& line : *other->pLines)
        Insert(bAscending, line.iValue, line.iHitcount, line.iTotal, line.iMin, line.iMax, line.bAligned,
               line.dFontSize, line.uFontId);
}

// After a merge `current` stays put and the combined line meets its new neighbour, so a chain can
// collapse into one line. With tolerance 3 and no font sizes, 100 (3 hits) and 102 (1 hit) become
// 402 / 4 = 100; a line at 103 is then 3 away and stays separate.
void LineSorter::ClusterLinesTogether(int tolerance)
{
    Lines& lines = *pLines;
    auto current = lines.begin();
    while (current != lines.end()) {
        const auto next = std::next(current);
        if (next == lines.end())
            break;
        Line& l = *current;
        Line& n = *next;
        int t = tolerance;
        // The smaller font decides, and only when both sizes exceed 0.5. The value chosen replaces
        // the tolerance outright: sizes 6 and 12 give 3 in word-processor mode, while 9 and above
        // keep the caller's.
        if (l.dFontSize > 0.5 && n.dFontSize > 0.5) {
            const double smaller = std::min(l.dFontSize, n.dFontSize);
            if (bWordProcessor) {
                if (smaller < 2)
                    t = 1;
                else if (smaller < 5)
                    t = 2;
                else if (smaller < 7.2)
                    t = 3;
                else if (smaller < 9)
                    t = 4;
            } else if (bSpreadsheet) {
                if (smaller < 2)
                    t = 1;
                else if (smaller < 5)
                    t = 2;
            }
        }
        const std::int64_t distance = std::llabs(static_cast<std::int64_t>(l.iValue) - n.iValue);
        // The comparison is strict, so a tolerance of 0 merges nothing.
        if (distance >= t) {
            current = next;
            continue;
        }
        // The weighted mean in 64 bits: value times hit count leaves 32 bits
        // on pages of many tokens at large coordinates.
        const std::int64_t weight = static_cast<std::int64_t>(l.iHitcount) + n.iHitcount;
        // A neighbour without hits leaves the position alone, and the weight check prevents a
        // division by zero. The mean lies between the two values, which keeps the list sorted.
        if (n.iHitcount != 0 && weight != 0)
            l.iValue = Saturate((static_cast<std::int64_t>(l.iValue) * l.iHitcount +
                                 static_cast<std::int64_t>(n.iValue) * n.iHitcount) /
                                weight);
        l.iHitcount = Saturate(weight);
        l.iMin = std::min(l.iMin, n.iMin);
        l.iMax = std::max(l.iMax, n.iMax);
        l.bAligned = l.bAligned || n.bAligned;
        l.iTotal = Saturate(static_cast<std::int64_t>(l.iTotal) + n.iTotal);
        l.dFontSize = (l.dFontSize + n.dFontSize) * 0.5;
        l.dDensity = Density(l.iTotal, l.iMin, l.iMax);
        if (l.uFontId != n.uFontId)
            l.uFontId = 0;
        // Comes last because it destroys the node `n` refers to; `current` survives, as erasing
        // from a std::list invalidates only the erased element.
        Delete(Iterator<Lines>(pLines, next));
    }
}

void LineSorter::Delete(Iterator<Lines> it)
{
    // The validity test runs first, so GetContainer cannot throw its own error here. An iterator
    // into another sorter's list is refused, since erasing through it would put uCount out of
    // step.
    if (it.IsEndOrInvalid() || it.GetContainer() != pLines)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    it.Erase();
    if (uCount > 0)
        --uCount;
}

void LineSorter::CreateArray()
{
    if (uCount == 0)
        return;
    vLineStats.assign(uCount, LineStat());
    std::size_t k = 0;
    for (const Line& line : *pLines) {
        // pLines is public, so the list may hold more lines than uCount; the surplus is left out.
        if (k >= vLineStats.size())
            break;
        vLineStats[k].iValue = line.iValue;
        vLineStats[k].bAligned = line.bAligned;
        ++k;
    }
}

int LineSorter::GetClosestLineIndex(int value, bool alignedOnly)
{
    if (vLineStats.empty())
        CreateArray();
    if (vLineStats.empty())
        return -1;
    const auto distance = [value](std::int32_t v) { return std::llabs(static_cast<std::int64_t>(value) - v); };
    int result = -1;
    std::int64_t best = 0;
    for (std::size_t i = 0; i < vLineStats.size(); ++i) {
        if (alignedOnly && !vLineStats[i].bAligned)
            continue;
        const std::int64_t d = distance(vLineStats[i].iValue);
        if (result < 0 || d < best) {
            result = static_cast<int>(i);
            best = d;
        } else {
            // In a sorted list distances shrink and then grow, so the first one that does not
            // improve ends the search. For 30 among 10, 20, 40 the distances are 20, 10, 10, and
            // index 1 wins the tie.
            break;
        }
    }
    // Reached only when alignedOnly skipped each entry.
    if (result < 0)
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    return result;
}

int LineSorter::GetLineYPos(int index) const
{
    int step = 0;
    for (const Line& line : *pLines) {
        if (step >= index)
            return line.iValue;
        ++step;
    }
    return -1;
}

// Relies on ascending order: the first larger line and its predecessor enclose the value. For 15
// between 10 and 20 both distances are 5, and 10 is returned.
Iterator<Lines> LineSorter::GetLineWithValue(int value)
{
    Lines& lines = *pLines;
    if (lines.empty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it->iValue == value)
            return Iterator<Lines>(pLines, it);
        if (it->iValue > value) {
            if (it == lines.begin())
                return Iterator<Lines>(pLines, it);
            const auto prev = std::prev(it);
            const std::int64_t above = static_cast<std::int64_t>(it->iValue) - value;
            const std::int64_t below = static_cast<std::int64_t>(value) - prev->iValue;
            return Iterator<Lines>(pLines, below <= above ? prev : it);
        }
    }
    // No line reaches the value, so the last one is nearest.
    return Iterator<Lines>(pLines, std::prev(lines.end()));
}

// Passing -1 looks at the lines not numbered yet.
int LineSorter::GetMaxHitcount(int number) const
{
    int most = 0;
    for (const Line& line : *pLines)
        if (line.iNumber == number)
            most = std::max(most, static_cast<int>(line.iHitcount));
    return most;
}

void LineSorter::Debug() const
{
    std::size_t walked = 0;
    for (auto it = pLines->begin(); it != pLines->end(); ++it)
        ++walked;
    (void)walked;
}

} // namespace VUD
} // namespace Corvanta
