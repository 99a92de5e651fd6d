#pragma once
// What the column-paragraph scan and the column-set operations share: which
// tokens take part, and points turned into twips. Internal to layout
// analysis.

#include "converter/Layout/Token.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

} // namespace ColPar
} // namespace VUD
} // namespace Corvanta
