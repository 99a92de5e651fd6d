#pragma once
// A sorted collection of layout lines along one axis of a page: clusters of
// token positions that share (nearly) the same coordinate. The page's
// tokenizer keeps one for the text rows; each conversion section keeps three
// for the left edges, centres and right edges of a table's tokens.

#include <cstdint>

namespace Corvanta {
namespace VUD {

class LineSorter {
public:
    // An empty sorter holding its lines in ascending (or descending) order;
    // `spreadsheet` tunes the clustering for spreadsheet output.
    LineSorter(bool ascending, bool spreadsheet);
    ~LineSorter();
    LineSorter(const LineSorter&) = delete;
    LineSorter& operator=(const LineSorter&) = delete;

    bool bSpreadsheet;
    std::uint32_t uCount = 0;
    bool bAscending;
    bool bWordProcessor = false;
};

} // namespace VUD
} // namespace Corvanta
