#pragma once
// A layout line: a cluster of token positions that share (nearly) the same
// coordinate on one axis of a page, with how many positions fell on it, how
// far it reaches across the other axis and summaries of its tokens.

#include <cstdint>
#include <list>

namespace Corvanta {
namespace VUD {

struct Line {
    // Position on the sorter's axis, whole page units.
    std::int32_t iValue = 0;
    // Number of token positions gathered; never negative. Breaking and
    // numbering skip a line whose count is 0.
    std::int32_t iHitcount = 1;
    // Extent on the other axis.
    std::int32_t iMin = -1;
    std::int32_t iMax = -1;
    // A paragraph line (true) or a table row (false).
    bool bParagraph = false;
    // A paragraph or table ends after this line.
    bool bBreak = false;
    // Paragraph or table number, -1 until numbered.
    std::int32_t iNumber = -1;
    // Sum of the extents added (token widths on the horizontal sorter).
    std::int32_t iTotal = 0;
    // iTotal / (iMax - iMin).
    double dDensity = 0.0;
    // The first size given, then the pairwise mean at every merge.
    double dFontSize = 0.0;
    // The font shared by all positions, 0 once two disagree.
    std::uint32_t uFontId = 0;
    // Some position came with the alignment mark.
    bool bAligned = false;
};

using Lines = std::list<Line>;

} // namespace VUD
} // namespace Corvanta
