#pragma once
// What the column-paragraph scan and the column-set operations share: which
// tokens take part, and points turned into twips. Internal to layout
// analysis.

#include "converter/Layout/Token.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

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

// A value in points as whole twips, truncated toward zero; values beyond
// the int range (a token moved off the page, a huge option) stop at its
// ends.
inline int Twips(double points)
{
    const double v = points * 20.0;
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A token's right edge for column purposes: its dot leaders included.
inline double RightEdge(const Token* t)
{
    return std::max(static_cast<double>(t->fDotsEndX), static_cast<double>(t->fXMax));
}

} // namespace ColPar
} // namespace VUD
} // namespace Corvanta
