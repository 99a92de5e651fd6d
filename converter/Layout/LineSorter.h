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

class Token;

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

    // Paragraphs and tables of an ascending sorter of text rows (rows of
    // hit count 0 take no part). bParagraph says whether a row is a
    // paragraph line or a table row; the breaks and numbers follow from it.
    //
    // Clears every break, then breaks and numbers the rows anew.
    void ReBreakAndReNumber();
    // Sets bBreak on each row after which a paragraph or table ends: a drop
    // of the font size, a change of font or a clearly shorter row between
    // paragraph lines, and a gap much wider than the one below or above.
    void BreakLinkedParagraphsAndTables();
    // iNumber of every row: paragraphs and tables in two sequences from 0.
    void NumberParagraphsAndTables();
    // Short runs (1 to 3 rows) of dense paragraph rows inside a table become
    // table rows, unless the text bridges the gap between the two tokens of
    // a two-token table row above it (checked with the tokens from `first`
    // on; null switches the check off). `second` changes nothing.
    void EliminateFalseParagraphs_Phase1(bool second, Token* first);
    // A dense table row that would form a table of one row becomes a
    // paragraph row.
    void EliminateFalseTables();
    // A table row that opens a paragraph-like pair of rows (same size, close
    // below, far from the row above) becomes a paragraph row with the row
    // after it, and such paragraphs go on downwards; the numbers of the rows
    // below are shifted to follow. Tokens from `first` on serve the check of
    // a two-token row above a one-token row (null switches it off).
    void EliminateFalseTables_2(Token* first);

    // Repeated look-ups in an ascending sorter whose lines keep their number:
    // the answers of GetLineWithValue and GetClosestLineIndex, by binary search
    // over a snapshot taken at construction. The sorter must outlive the index
    // and gain or lose no line meanwhile.
    class Index {
    public:
        explicit Index(LineSorter& sorter);
        // GetLineWithValue's line; an iterator at the end for an empty sorter.
        Iterator<Lines> Find(int value) const;
        // GetClosestLineIndex's index: -1 without lines, ERR_UNKNOWN when
        // `alignedOnly` and no line is aligned.
        int Closest(int value, bool alignedOnly) const;
        std::size_t Size() const { return vValues.size(); }

    private:
        LineSorter& rSorter;
        std::vector<std::int32_t> vValues;
        std::vector<Lines::iterator> vPositions;
        // Indices of the aligned lines, ascending.
        std::vector<int> vAligned;
    };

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
