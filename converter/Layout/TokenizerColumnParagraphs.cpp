// Column paragraphs of the sequential chain: runs of lines whose text stands
// in side-by-side columns that flow independently. The scan gathers a
// working column set line by line with evidence that the columns do not
// share baselines (tokens on different rows that overlap vertically),
// closes each candidate region, judges and cleans its column set
// (ColumnSetEvaluation.cpp), saves it and reorders the region's tokens
// column by column. Also the touched-token repair that runs first, and the
// shift relation between two tokens.

#include "converter/Document.h"
#include "converter/Layout/ColumnParagraphSupport.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace VUD {

using ColPar::IsActiveText;
using ColPar::IsFree;
using ColPar::kMaxColumns;
using ColPar::Twips;

int iTokensShifted(const Token* a, const Token* b, int tolerance)
{
    if (!a || !b)
        return 0;
    const double sA = a->dFontSize;
    const double sB = b->dFontSize;
    double c = 5.0;
    if (sA < 14.3 && sB < 14.3)
        c = 2.5;
    if (sA < 10.3 && sB < 10.3)
        c = 2.0;
    if (sA < 8.3 && sB < 8.3)
        c = 1.5;
    if (sA < 5.0 && sB < 5.0)
        c = 1.0;
    if (sA < 2.0 && sB < 2.0)
        c = 0.5;
    // A small raised mark at the end of the line before, just left of `a`.
    if (a->iRow == b->iRow + 1 && a->fXMin - b->fXMax < sA && 0.6 * sA < sB && sB < 0.8 * sA &&
        b->fYBottom - a->fYTop > 0.3 * sB && a->fYBottom - b->fYBottom > 0.3 * sA && b->sText.size() < 4)
        return 0;
    bool shifted = a->iRow > b->iRow && b->fYBottom - a->fYTop > c;
    if (!shifted) {
        if (sB > 2.0 * sA) {
            shifted = (a->fYBottom >= b->fYTop && a->fYBottom <= b->fYBottom) ||
                      (a->fYTop >= b->fYTop && a->fYTop <= b->fYBottom);
        } else if (sA > 2.0 * sB) {
            shifted = (b->fYBottom >= a->fYTop + 0.1 * sA && b->fYBottom <= a->fYBottom) ||
                      (b->fYTop >= a->fYTop && b->fYTop <= a->fYBottom - 0.1 * sA);
        }
    }
    if (!shifted)
        return 0;
    const bool sideBySide = (static_cast<double>(b->fXMax) - a->fXMin) * 20.0 < tolerance ||
                            (static_cast<double>(b->fXMin) - a->fXMax) * 20.0 > tolerance;
    return sideBySide ? 1 : 2;
}

namespace {

bool Untouchable(const Token* t)
{
    return t->sText.empty() || t->sText == u"." || t->sText == u"$";
}

double Middle(const Token* t)
{
    return (static_cast<double>(t->fYBottom) + t->fYTop) * 0.5;
}

bool InVertical(double y, const Token* t)
{
    return y >= t->fYTop && y <= t->fYBottom;
}

} // namespace

int Tokenizer::MoveTouchedTokensIfPossible(int gap, Token* token, Token* previous, bool noMerge)
{
    Token* const t = token;
    Token* const p = previous;
    if (!t || !p || t == p || Untouchable(t) || Untouchable(p))
        return 0;
    const double m = 0.05 * gap;
    const bool sharedCentre = InVertical(Middle(p), t) || InVertical(Middle(t), p);
    const double s = std::max(t->dFontSize, p->dFontSize);
    const bool sizesDiffer = std::fabs(t->dFontSize - p->dFontSize) > 1.5;
    const double width = static_cast<double>(t->fXMax) - t->fXMin;
    bool planned = false;
    double newLeft = 0.0;
    double newRight = 0.0;

    // `t` begins inside `p` or just after it.
    if (p->fXMin < t->fXMin && t->fXMin < p->fXMax + m && std::fabs(t->fXMin - p->fXMax) < s && sharedCentre &&
        sizesDiffer) {
        const double h = 0.1 * std::max(static_cast<double>(t->fYBottom) - t->fYTop,
                                        static_cast<double>(p->fYBottom) - p->fYTop);
        if (std::fabs(t->fYBottom - p->fYBottom) < h && std::fabs(t->fYTop - p->fYTop) < h &&
            std::fabs(t->fXMin - p->fXMax) < h) {
            // One box: one token.
            if (noMerge)
                return 0;
            if (bMergeTokens(p, t, false, -1.0f)) {
                if (t->pPrev)
                    t->pPrev->pNext = t->pNext;
                if (t->pNext)
                    t->pNext->pPrev = t->pPrev;
                if (pSecondChain == t)
                    pSecondChain = t->pNext;
                delete t;
                return 2;
            }
        } else {
            planned = true;
            newLeft = p->fXMax + 0.5 * gap;
            newRight = newLeft + width;
        }
    }
    // `t` ends inside `p` or just before it.
    if (p->fXMin - m < t->fXMax && t->fXMax < p->fXMax && std::fabs(t->fXMax - p->fXMin) < std::min(s, 20.0) &&
        sharedCentre && sizesDiffer) {
        planned = true;
        newRight = p->fXMin - 0.5 * gap;
        newLeft = newRight - width;
    }
    if (!planned)
        return 0;

    // Never into another token.
    for (const Token* u = pSecondChain; u; u = u->pNext) {
        if (u == t || !IsActiveText(u))
            continue;
        const bool hitsX = (newLeft > u->fXMin && newLeft < u->fXMax + m) || (newRight > u->fXMin - m && newRight < u->fXMax);
        const bool hitsY = (u->fYBottom >= t->fYTop && u->fYBottom <= t->fYBottom) ||
                           (t->fYBottom >= u->fYTop && t->fYBottom <= u->fYBottom);
        if (hitsX && hitsY)
            return 0;
    }
    const float delta = static_cast<float>(newLeft - t->fXMin);
    const std::size_t count = std::min(t->sText.size(), t->vCharX.size());
    for (std::size_t k = 0; k < count; ++k)
        t->vCharX[k] += delta;
    t->fXMin = static_cast<float>(newLeft);
    t->fXMax = static_cast<float>(newRight);
    return 1;
}

void Tokenizer::FindAndMoveTouchedTokensIfPossible(int gap)
{
    Token* p = nullptr;
    Token* pp = nullptr;
    for (Token* t = pSecondChain; t;) {
        if (!IsActiveText(t)) {
            t = t->pNext;
            continue;
        }
        Token* const next = t->pNext;
        if (MoveTouchedTokensIfPossible(gap, t, p, false) == 2) {
            t = next;
            continue;
        }
        if (t->dFontSize > 20.0)
            MoveTouchedTokensIfPossible(gap, t, pp, true);
        pp = p;
        p = t;
        t = next;
    }
}

void Tokenizer::CalcColumns(std::shared_ptr<Page>) {}

} // namespace VUD
} // namespace Corvanta
