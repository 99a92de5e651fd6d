// The tokenizer's side of the tables drawn with graphic lines.

#include "converter/Layout/Tokenizer.h"
#include "converter/Layout/TokenizerPositionsSupport.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Corvanta {
namespace VUD {

bool Tokenizer::bUseMSWordTable(const Token* first, const VGVertLine* left, const VGHorLine* top) const
{
    if (!left || !top)
        return false;
    const double low = std::min(left->Y1, left->Y2), high = std::max(left->Y1, left->Y2);
    for (const Token* t = first; t; t = t->pNext) {
        if (!t->bActive || t->iType != Token::Text)
            continue;
        const double middle = std::trunc((static_cast<double>(t->fYTop) + t->fYBottom) / 2);
        if (!(low <= middle && middle <= high))
            continue;
        if (left->X > t->fXMin + 3 || t->fXMax - 3 > top->X2)
            return false;
    }
    return true;
}

namespace {

// The middle of a token across and along the page, in whole points.
int YMiddle(const Token* t)
{
    return TruncToIntRange((static_cast<double>(t->fYBottom) + t->fYTop) / 2);
}

int XMiddle(const Token* t)
{
    return TruncToIntRange((static_cast<double>(t->fXMin) + t->fXMax) / 2);
}

// The index of the next line of `lines` after `i` that stands more than 2
// points from line i (`at` gives a line's position), searched up to `last`
// exclusive; else the larger of i + 1 and last - 1.
template <typename LineT, typename At> int NextDistinct(const std::vector<LineT>& lines, int i, int last, At at)
{
    const double here = at(lines[i]);
    if (std::fabs(at(lines[i + 1]) - here) > 2)
        return i + 1;
    for (int k = i + 2; k < last; ++k)
        if (std::fabs(at(lines[k]) - here) > 2)
            return k;
    return std::max(i + 1, last - 1);
}

// Puts the unlinked `t` just behind `after`.
void InsertAfter(Token* after, Token* t)
{
    t->pPrev = after;
    t->pNext = after->pNext;
    if (after->pNext)
        after->pNext->pPrev = t;
    after->pNext = t;
}

} // namespace

void Tokenizer::SortTokensForMSWordTables(std::shared_ptr<Page> page)
{
    if (!page)
        return;
    for (std::size_t u = 0; u < page->VGTables.size(); ++u) {
        VGTable& table = page->VGTables[u];
        const std::vector<VGHorLine>& H = table.HorLines;
        const std::vector<VGVertLine>& V = table.VertLines;
        // A record whose counts do not fit its lines cannot be walked.
        if (H.empty() || V.empty() || table.LastHorLine < 0 || table.LastVertLine < 0 ||
            static_cast<std::size_t>(table.LastHorLine) >= H.size() ||
            static_cast<std::size_t>(table.LastVertLine) >= V.size()) {
            table.Usable = false;
            continue;
        }
        if (!bUseMSWordTable(pSecondChain, &V[0], &H[0]) || table.LastHorLine < 1) {
            table.Usable = false;
            continue;
        }
        const int lastH = table.LastHorLine, lastV = table.LastVertLine;
        const auto hy = [](const VGHorLine& l) { return l.Y; };
        const auto vx = [](const VGVertLine& l) { return l.X; };
        Token* previous = nullptr;
        bool received = false;
        for (int i = 0; i < lastH; ++i) {
            const double y = H[i].Y;
            const int j = NextDistinct(H, i, lastH, hy);
            int rowLine = i;
            for (int l = 0; l < lastV;) {
                const double x = V[l].X;
                const int m = NextDistinct(V, l, lastV, vx);
                const double cx = (x + V[m].X) / 2, cy = (y + H[j].Y) / 2;
                int vl = l;
                if (cx < H[i].X1 || cy < V[l].Y1 || !table.PointOnHLine(rowLine, cx) || !table.PointOnVLine(vl, cy)) {
                    l = m;
                    continue;
                }
                int bottom = lastH;
                for (int k = j; k <= lastH; ++k) {
                    int walk = k;
                    if (table.PointOnHLine(walk, cx)) {
                        bottom = walk;
                        break;
                    }
                }
                const double bottomY = H[bottom].Y;
                int right = lastV;
                for (int k = m; k <= lastV; ++k) {
                    int walk = k;
                    if (table.PointOnVLine(walk, (y + bottomY) / 2)) {
                        right = walk;
                        break;
                    }
                }
                const double rightX = V[right].X;
                std::vector<Token*> cell;
                for (Token* t = pSecondChain; t; t = t->pNext) {
                    if (!t->bActive || t->iType != Token::Text || t->iWordTable >= 0)
                        continue;
                    const int ym = YMiddle(t), xm = XMiddle(t);
                    if (y < ym && ym < bottomY && x < xm && xm < rightX)
                        cell.push_back(t);
                }
                for (std::size_t k = 0; k < cell.size(); ++k) {
                    Token* t = cell[k];
                    t->iWordTable = static_cast<std::int32_t>(u);
                    received = true;
                    if (previous && previous != t) {
                        Positions::UnlinkFrom(pSecondChain, t);
                        InsertAfter(previous, t);
                        if (k > 0 &&
                            (t->iRow < previous->iRow || (t->iRow == previous->iRow && t->fXMin < previous->fXMin))) {
                            t->SwapTokenWithPrev();
                            if (!t->pPrev)
                                pSecondChain = t;
                        }
                    }
                    previous = t;
                }
                l = l + 1;
            }
        }
        if (!received)
            table.Usable = false;
    }
}

} // namespace VUD
} // namespace Corvanta
