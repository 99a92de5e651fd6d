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

// One line of a column: its box in points, its words and the size of its
// text.
struct LineBox {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    std::size_t words = 0;
    double size = 0.0;
};

// Adds token `t` to `line`, the line of its row in its column (`first`:
// the line's first token).
void AddToLineBox(LineBox& line, const Token& t, bool first);

// Whether the lines `labels` of a column are labels set in the margin
// beside the column whose lines are `body`, as documentation sets macro
// names and notes beside the lines they name, on a leading of their own,
// so that they share no rows with the body, and as readers read them: each
// with the line it stands at. Every label is a few words (three at most);
// the body column is at least `narrow` points wide, twice as wide as the
// labels' column, and seven in ten of its lines keep to its edge on the
// labels' side (within an em); of the labels beside the body's height
// that stand at one of its lines (on the line's height, or less than their
// own height above it), most stand closer to such a line than 0.7 of the
// smaller size, no further than a word space, as the words of one line
// do; and the first of them stands at a line (beside it for 0.6 of its
// height), or fewer than half of them stand between two lines of the body
// (beside each for a quarter of their height or more, beside none for 0.6
// of it): a margin's labels stand at the lines they name, or as a stack of
// names on a leading of its own below the line its first name stands at. A gutter between columns of
// text is wider, and so is the space between a list of links and the text
// beside it; a column of continuous text holds more words a line; a short
// column on a leading of its own beside a list (a typeset example's label
// of two lines beside its items) stands between the list's lines.
bool MarginLabels(const std::vector<LineBox>& labels, const std::vector<LineBox>& body, float narrow);

} // namespace ColPar
} // namespace VUD
} // namespace Corvanta
