#pragma once
// A sorted collection of layout lines along one axis of a page: clusters of
// token positions that share (nearly) the same coordinate. The page's
// tokenizer keeps one for the text rows; each conversion section keeps three
// for the left edges, centres and right edges of a table's tokens.
//
// Positions are whole page units; callers truncate toward zero. After every
// insert the list is sorted in the sorter's order, no two lines share a
// value and uCount is the number of lines. The analysis passes read and
// write the lines directly through VUD::Iterator.

#include "converter/Layout/Iterator.h"
#include "converter/Layout/Line.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace VUD {

class LineSorter {
public:
    // One element of the look-up snapshot.
    struct LineStat {
        std::int32_t iValue = 0;
        bool bAligned = false;
    };

    // An empty sorter holding its lines in ascending (or descending) order;
    // `spreadsheet` tunes the clustering for spreadsheet output.
    LineSorter(bool ascending, bool spreadsheet);
    ~LineSorter();
    LineSorter(const LineSorter&) = delete;
    LineSorter& operator=(const LineSorter&) = delete;

    // A position with its hit count, extent total, extent on the other axis,
    // alignment mark, font size and font id: merged into the line of the
    // same value, else a new line in sorted place.
    void AddTokenLine(int value, int hitcount, int total, int min, int max, bool aligned, double fontSize,
                      unsigned int fontId);
    void AddTokenLineAscending(int value, int hitcount, int total, int min, int max, bool aligned, double fontSize,
                               unsigned int fontId);
    void AddTokenLineDescending(int value, int hitcount, int total, int min, int max, bool aligned, double fontSize,
                                unsigned int fontId);
    // Adds every line of `other` (left unchanged). ERR_WRONG_PARAM for null.
    void Merge(LineSorter* other);
    // One pass merging each line with its neighbours while they lie closer
    // than the tolerance (tightened for small fonts in word-processor and
    // spreadsheet conversions).
    void ClusterLinesTogether(int tolerance);
    // Removes the line at `it`. ERR_WRONG_PARAM at the end or for an
    // invalid iterator.
    void Delete(Iterator<Lines> it);
    // The look-up snapshot of the values and marks, in list order.
    void CreateArray();
    // Index of the line closest to `value` (aligned lines only with the
    // flag; ERR_UNKNOWN when none is marked); the earlier line on equal
    // distances; -1 without lines.
    int GetClosestLineIndex(int value, bool alignedOnly);
    // The value of line `index` (the first for 0 or less), -1 past the end.
    int GetLineYPos(int index) const;
    // The line with `value` or the nearest one (the earlier on equal
    // distances). ERR_INCONSISTENCY for an empty sorter.
    Iterator<Lines> GetLineWithValue(int value);
    // The largest hit count of the lines numbered `number`, 0 when none.
    int GetMaxHitcount(int number) const;
    // Walks the lines; changes nothing.
    void Debug() const;

    std::shared_ptr<Lines> pLines;
    bool bSpreadsheet;
    std::vector<LineStat> vLineStats;
    // The largest and smallest value ever inserted as a new line; no
    // meaning before the first line.
    std::int32_t iMaxValue = 0;
    std::int32_t iMinValue = 0;
    std::uint32_t uCount = 0;
    bool bAscending;
    bool bWordProcessor = false;

private:
    void Insert(bool ascending, int value, int hitcount, int total, int min, int max, bool aligned, double fontSize,
                unsigned int fontId);
};

} // namespace VUD
} // namespace Corvanta
