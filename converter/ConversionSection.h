#pragma once
// The column structure of one group of text lines (a table) of a page: three
// line sorters that collect the left edges, the centres and the right edges
// of the group's tokens, from which layout analysis derives column lines and
// alignments.

#include "converter/Layout/LineSorter.h"

#include <cstdint>

namespace Corvanta {
namespace VUD {

class ConversionSection {
public:
    // Three ascending sorters, each given `spreadsheet`.
    explicit ConversionSection(bool spreadsheet);
    // Deletes the right, centre and left sorters, in that order.
    ~ConversionSection();
    ConversionSection(const ConversionSection&) = delete;
    ConversionSection& operator=(const ConversionSection&) = delete;

    LineSorter* LeftLines = nullptr;
    LineSorter* CenterLines = nullptr;
    LineSorter* RightLines = nullptr;
    // A mark of the first token placed in the section; 0 at first.
    std::int32_t FirstTokenMark = 0;
};

} // namespace VUD
} // namespace Corvanta
