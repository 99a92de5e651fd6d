// The reading order of boxes drawn side by side. A web page printed to PDF
// draws its regions as boxes: a menu beside the content, a badge beside
// the name in a ruled table row. The rows of the sequential chain run
// across the page, through both boxes, so that the text read along the
// chain interleaves the lines of the boxes. Here the boxes are found among
// the page's drawing (filled areas and the cells that ruling lines frame),
// nested as they are drawn, and where two or more of them stand side by
// side with no other text beside them, each is read whole, the left one
// first. A page without such boxes keeps its chain token for token.

#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Layout/TokenizerPositionsSupport.h"
#include "converter/Page.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

// How far a token may reach out of the box it is read in, and how close
// two edges count as one.
constexpr double kReach = 3.0;
constexpr double kTouch = 1.5;
// The most boxes a page is searched with; a drawing of more is read as
// the chain gives it.
constexpr std::size_t kMostBoxes = 4000;
// The most steps the search for cells framed by ruling lines takes.
constexpr std::size_t kMostSteps = 20000000;
// The least side of a cell framed by ruling lines.
constexpr double kLeastCell = 5.0;

struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    int parent = -1;
    double Area() const { return (right - left) * (bottom - top); }
    bool Holds(const Box& b) const
    {
        return left <= b.left + kTouch && right >= b.right - kTouch && top <= b.top + kTouch &&
               bottom >= b.bottom - kTouch;
    }
    bool Holds(const Token& t) const
    {
        return t.fXMin >= left - kReach && t.fXMax <= right + kReach && t.fYTop >= top - kReach &&
               t.fYBottom <= bottom + kReach;
    }
};

bool IsActiveText(const Token* t)
{
    return t->bActive && t->iType == Token::Text;
}

// The cells that ruling lines frame: between a horizontal line and the
// next one below that runs across it (which closes it only when it runs
// from side to side), and two neighbouring vertical lines that run from
// the one down to the other.
void AddRuledCells(const Page& page, std::vector<Box>& boxes)
{
    struct Hor {
        double x1, x2, y;
    };
    struct Vert {
        double y1, y2, x;
    };
    std::vector<Hor> hs;
    std::vector<Vert> vs;
    const std::size_t hc = std::min(page.VGHorLines.size(), static_cast<std::size_t>(std::max(page.VGHorLineCount, 0)));
    const std::size_t vc =
        std::min(page.VGVertLines.size(), static_cast<std::size_t>(std::max(page.VGVertLineCount, 0)));
    for (std::size_t i = 0; i < hc; ++i) {
        const VGHorLine& l = page.VGHorLines[i];
        if (l.X2 - l.X1 >= kLeastCell)
            hs.push_back({std::min(l.X1, l.X2), std::max(l.X1, l.X2), l.Y});
    }
    for (std::size_t i = 0; i < vc; ++i) {
        const VGVertLine& l = page.VGVertLines[i];
        if (l.Y2 - l.Y1 >= kLeastCell)
            vs.push_back({std::min(l.Y1, l.Y2), std::max(l.Y1, l.Y2), l.X});
    }
    if (hs.size() < 2 || vs.size() < 2)
        return;
    std::sort(hs.begin(), hs.end(), [](const Hor& a, const Hor& b) { return a.y < b.y; });
    std::sort(vs.begin(), vs.end(), [](const Vert& a, const Vert& b) { return a.x < b.x; });
    std::vector<const Vert*> crossing;
    // Steps of the search, bounded: a drawing of that many lines is no
    // page of boxes.
    std::size_t steps = 0;
    for (std::size_t i = 0; i < hs.size() && boxes.size() < kMostBoxes && steps < kMostSteps; ++i) {
        const Hor& top = hs[i];
        crossing.clear();
        steps += vs.size();
        for (const Vert& v : vs)
            if (v.x >= top.x1 - kReach && v.x <= top.x2 + kReach && v.y1 <= top.y + kReach &&
                v.y2 >= top.y + kLeastCell)
                crossing.push_back(&v);
        for (std::size_t k = 1; k < crossing.size(); ++k) {
            const Vert& l = *crossing[k - 1];
            const Vert& r = *crossing[k];
            if (r.x - l.x < kLeastCell)
                continue;
            const double lowest = std::min(l.y2, r.y2) + kReach;
            // The first line below that runs across nearly all of the cell
            // closes it, when it runs from side to side; shorter lines
            // inside (the underline of a link) do not.
            const double most = 0.9 * (r.x - l.x);
            for (std::size_t j = i + 1; j < hs.size() && hs[j].y <= lowest; ++j, ++steps) {
                const Hor& bottom = hs[j];
                if (bottom.y < top.y + kLeastCell || std::min(bottom.x2, r.x) - std::max(bottom.x1, l.x) < most)
                    continue;
                if (bottom.x1 > l.x + kReach || bottom.x2 < r.x - kReach)
                    break;
                Box b;
                b.left = l.x;
                b.right = r.x;
                b.top = top.y;
                b.bottom = bottom.y;
                boxes.push_back(b);
                break;
            }
        }
    }
}

// The boxes of a page's drawing, each with the smallest box around it as
// its parent; boxes that repeat one another are kept once.
std::vector<Box> DrawnBoxes(const Page& page)
{
    std::vector<Box> found;
    if (page.PathShapes)
        for (const Shape& s : *page.PathShapes) {
            if (found.size() >= kMostBoxes)
                break;
            Box b;
            b.left = std::min(s.iX1, s.iX2);
            b.right = std::max(s.iX1, s.iX2);
            b.top = std::min(s.iY1, s.iY2);
            b.bottom = std::max(s.iY1, s.iY2);
            if (b.right - b.left >= kLeastCell && b.bottom - b.top >= kLeastCell)
                found.push_back(b);
        }
    AddRuledCells(page, found);
    if (found.size() >= kMostBoxes)
        return {};
    // Largest first: a box's parent comes before it.
    std::stable_sort(found.begin(), found.end(), [](const Box& a, const Box& b) { return a.Area() > b.Area(); });
    std::vector<Box> boxes;
    for (const Box& b : found) {
        const bool repeated = std::any_of(boxes.begin(), boxes.end(), [&](const Box& o) {
            return std::abs(o.left - b.left) <= kTouch && std::abs(o.right - b.right) <= kTouch &&
                   std::abs(o.top - b.top) <= kTouch && std::abs(o.bottom - b.bottom) <= kTouch;
        });
        if (repeated)
            continue;
        Box kept = b;
        for (std::size_t k = boxes.size(); k-- > 0;)
            if (boxes[k].Holds(b)) {
                kept.parent = static_cast<int>(k);
                break;
            }
        boxes.push_back(kept);
    }
    return boxes;
}

class RegionOrder {
public:
    RegionOrder(const std::vector<Box>& boxes, const std::vector<Token*>& chain) : m_boxes(boxes)
    {
        for (Token* t : chain)
            m_boxOf.push_back(IsActiveText(t) ? InnermostBox(*t) : -1);
    }

    bool Changed() const { return m_changed; }

    // The order of `members` (indexes into the chain, in chain order), all
    // inside `node` (-1: the page).
    std::vector<std::size_t> Order(int node, const std::vector<std::size_t>& members, const std::vector<Token*>& chain)
    {
        // Each member's child of `node` on its way up, or -1 when it lies in
        // `node` itself.
        std::vector<int> childOf(members.size(), -1);
        std::vector<int> children;
        for (std::size_t i = 0; i < members.size(); ++i) {
            int box = m_boxOf[members[i]];
            while (box >= 0 && m_boxes[static_cast<std::size_t>(box)].parent != node)
                box = m_boxes[static_cast<std::size_t>(box)].parent;
            childOf[i] = box;
            if (box >= 0 && std::find(children.begin(), children.end(), box) == children.end())
                children.push_back(box);
        }
        if (children.empty())
            return members;
        std::vector<std::vector<std::size_t>> ordered(children.size());
        for (std::size_t c = 0; c < children.size(); ++c) {
            std::vector<std::size_t> inside;
            for (std::size_t i = 0; i < members.size(); ++i)
                if (childOf[i] == children[c])
                    inside.push_back(members[i]);
            ordered[c] = Order(children[c], inside, chain);
        }
        // The rows of each child's lines.
        std::vector<std::vector<std::int32_t>> rowsOf(children.size());
        for (std::size_t c = 0; c < children.size(); ++c) {
            for (const std::size_t k : ordered[c])
                if (IsActiveText(chain[k]))
                    rowsOf[c].push_back(chain[k]->iRow);
            std::sort(rowsOf[c].begin(), rowsOf[c].end());
            rowsOf[c].erase(std::unique(rowsOf[c].begin(), rowsOf[c].end()), rowsOf[c].end());
        }
        // The bands of the children: boxes that stand beside one another.
        std::vector<std::size_t> byTop(children.size());
        for (std::size_t c = 0; c < byTop.size(); ++c)
            byTop[c] = c;
        const auto box = [&](std::size_t c) -> const Box& { return m_boxes[static_cast<std::size_t>(children[c])]; };
        std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) { return box(a).top < box(b).top; });
        std::vector<int> bandOf(children.size(), -1);
        std::vector<std::vector<std::size_t>> bands;
        for (std::size_t k = 0; k < byTop.size();) {
            std::vector<std::size_t> band = {byTop[k]};
            double bottom = box(byTop[k]).bottom;
            std::size_t next = k + 1;
            while (next < byTop.size() && box(byTop[next]).top < bottom - kTouch) {
                band.push_back(byTop[next]);
                bottom = std::max(bottom, box(byTop[next]).bottom);
                ++next;
            }
            k = next;
            if (band.size() < 2 || !ApartSideBySide(band, box, rowsOf) ||
                TextBeside(members, childOf, band, box, chain))
                continue;
            // The band's columns, left to right: boxes that overlap across
            // the page share one.
            std::stable_sort(band.begin(), band.end(),
                             [&](std::size_t a, std::size_t b) { return box(a).left < box(b).left; });
            std::size_t columns = 1;
            double right = box(band[0]).right;
            for (std::size_t m = 1; m < band.size(); ++m) {
                const Box& b = box(band[m]);
                if (b.left >= right - kTouch) {
                    ++columns;
                    right = b.right;
                } else {
                    right = std::max(right, b.right);
                }
            }
            // Boxes stacked in a column of the band are rows of a table
            // beside a cell that spans them: the band keeps its rows.
            if (columns != band.size())
                continue;
            for (const std::size_t c : band)
                bandOf[c] = static_cast<int>(bands.size());
            bands.push_back(band);
        }
        // Children outside a band keep the places of their tokens; a band is
        // read box by box where its first token stood.
        std::vector<std::size_t> result;
        result.reserve(members.size());
        std::vector<std::size_t> cursor(children.size(), 0);
        std::vector<char> bandDone(bands.size(), 0);
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (childOf[i] < 0) {
                result.push_back(members[i]);
                continue;
            }
            const std::size_t c =
                static_cast<std::size_t>(std::find(children.begin(), children.end(), childOf[i]) - children.begin());
            if (bandOf[c] < 0) {
                result.push_back(ordered[c][cursor[c]++]);
                continue;
            }
            const std::size_t b = static_cast<std::size_t>(bandOf[c]);
            if (bandDone[b])
                continue;
            bandDone[b] = 1;
            for (const std::size_t member : bands[b])
                result.insert(result.end(), ordered[member].begin(), ordered[member].end());
        }
        if (result != members)
            m_changed = true;
        return result;
    }

private:
    int InnermostBox(const Token& t) const
    {
        int best = -1;
        for (std::size_t k = 0; k < m_boxes.size(); ++k)
            if (m_boxes[k].Holds(t) && (best < 0 || m_boxes[k].Area() < m_boxes[static_cast<std::size_t>(best)].Area()))
                best = static_cast<int>(k);
        return best;
    }

    // Whether two boxes of the band stand side by side (apart across the
    // page, overlapping down it) with lines that do not stand row for row:
    // they begin on different rows, or fewer than half the rows of their
    // lines hold a line of each. The cells of a table row whose lines run
    // across the row are read across it.
    template <typename BoxOf>
    static bool ApartSideBySide(const std::vector<std::size_t>& band, BoxOf box,
                                const std::vector<std::vector<std::int32_t>>& rowsOf)
    {
        for (std::size_t a = 0; a < band.size(); ++a)
            for (std::size_t b = 0; b < band.size(); ++b) {
                const Box& p = box(band[a]);
                const Box& q = box(band[b]);
                if (a == b || !(p.right <= q.left + kTouch && p.bottom > q.top + kTouch && q.bottom > p.top + kTouch))
                    continue;
                const std::vector<std::int32_t>& left = rowsOf[band[a]];
                const std::vector<std::int32_t>& right = rowsOf[band[b]];
                if (left.empty() || right.empty())
                    continue;
                if (left.front() != right.front())
                    return true;
                std::vector<std::int32_t> shared;
                std::set_intersection(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(shared));
                if (left.size() + right.size() - shared.size() > 2 * shared.size())
                    return true;
            }
        return false;
    }

    // Whether text of `node` outside every box stands beside the band's
    // boxes: then the band's rows are rows of that text too.
    template <typename BoxOf>
    static bool TextBeside(const std::vector<std::size_t>& members, const std::vector<int>& childOf,
                           const std::vector<std::size_t>& band, BoxOf box, const std::vector<Token*>& chain)
    {
        double top = box(band[0]).top;
        double bottom = box(band[0]).bottom;
        for (const std::size_t c : band) {
            top = std::min(top, box(c).top);
            bottom = std::max(bottom, box(c).bottom);
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            const Token* t = chain[members[i]];
            if (childOf[i] >= 0 || !IsActiveText(t))
                continue;
            const double middle = (static_cast<double>(t->fYTop) + t->fYBottom) / 2;
            if (middle > top + kTouch && middle < bottom - kTouch)
                return true;
        }
        return false;
    }

    const std::vector<Box>& m_boxes;
    std::vector<int> m_boxOf;
    bool m_changed = false;
};

} // namespace

Token* Tokenizer::ReadDrawnRegionsInOrder()
{
    const std::shared_ptr<Page> page = pPage.lock();
    if (!pSecondChain || !page || (pDocument && pDocument->IsCustSpreadsheetModeEnabled()))
        return pSecondChain;
    const std::vector<Box> boxes = DrawnBoxes(*page);
    if (boxes.size() < 2)
        return pSecondChain;
    std::vector<Token*> chain;
    for (Token* t = pSecondChain; t; t = t->pNext)
        chain.push_back(t);
    RegionOrder regions(boxes, chain);
    std::vector<std::size_t> all(chain.size());
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k] = k;
    const std::vector<std::size_t> order = regions.Order(-1, all, chain);
    if (!regions.Changed())
        return pSecondChain;
    Positions::Chain relinked;
    for (const std::size_t k : order)
        relinked.Append(chain[k]);
    pSecondChain = relinked.Release();
    return pSecondChain;
}

} // namespace VUD
} // namespace Corvanta
