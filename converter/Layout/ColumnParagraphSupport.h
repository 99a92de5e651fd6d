#pragma once
// What the column-paragraph scan and the column-set operations share: which
// tokens take part, and points turned into twips. Internal to layout
// analysis.

#include "converter/Layout/Token.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace ColPar {

// The fixed limits of one scan: columns of a working set, blocking pairs,
// saved column paragraphs per page.
constexpr int kMaxColumns = 100;
constexpr int kMaxPairs = 199;
constexpr int kMaxColumnParagraphs = 100;
// Half a point: the edge tolerance of column membership, in twips.
constexpr int kEdgeTolerance = 10;

inline bool IsActiveText(const Token* t)
{
    return t && t->bActive && t->iType == Token::Text;
}

// An active text token that no saved column paragraph holds yet.
inline bool IsFree(const Token* t)
{
    return IsActiveText(t) && t->iColParCount == 0;
}

// A value in points as whole twips, truncated toward zero. Values beyond
// 2^29 twips either way (a huge option, a token far off any page) stop
// there, so that edges, their differences and their tolerances stay within
// int; not-a-number is 0.
inline int Twips(double points)
{
    constexpr double kLimit = 536870912.0;
    const double v = points * 20.0;
    if (!(v == v))
        return 0;
    if (v >= kLimit)
        return static_cast<int>(kLimit);
    if (v <= -kLimit)
        return -static_cast<int>(kLimit);
    return static_cast<int>(v);
}

// A token's right edge for column purposes: its dot leaders included.
inline double RightEdge(const Token* t)
{
    return std::max(static_cast<double>(t->fDotsEndX), static_cast<double>(t->fXMax));
}

// The text of one row in two neighbouring columns: whether each holds
// some, where the left one's ends, where the right one's starts and ends,
// and the width of one character and the size of the left one's last
// token.
struct RowParts {
    bool left = false;
    bool right = false;
    float leftEnd = 0.0f;
    float rightStart = 0.0f;
    float rightEnd = 0.0f;
    float advance = 0.0f;
    double size = 0.0;
};

// Adds token `t`, of the left column or the right one, to `row`.
void AddToRowParts(RowParts& row, const Token& t, bool left);

// Whether two neighbouring columns whose rows (top to bottom, rows of
// neither left out) are `rows` hold the two parts of the same lines, as a
// listing does whose comments stand at a tab stop, or a synopsis whose
// argument lists hang right of the functions' names: on the rows where both
// have text, the left part ends ragged (not at one edge, as a justified
// column does), and so do all the lines of the right column (not those of
// the body beside a margin's notes); the right part starts a few blanks
// after the longest left part; and rows of one side alone stand between
// those rows, one for every two of them or more (the code without
// comments, the arguments after the first). Columns set side by side flow
// on their own: their lines share rows only where both keep one line grid,
// and then on nearly every row, or they are justified to one edge, or a
// gutter wider than a few blanks parts them.
bool PartsOfOneLine(const std::vector<RowParts>& rows);

} // namespace ColPar
} // namespace VUD
} // namespace Corvanta
