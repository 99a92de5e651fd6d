/*
 * Reorders a page's shape records and thins them out, walking them against the list's own
 * direction. The three sorts share one path: Collect cuts the records from the position on into
 * basic shapes with a sort key, a stable sort arranges that vector, and Relink moves the records
 * to match. Collect finishes before the list is touched, so a misplaced vertex record throws with
 * the order unchanged. The underline pass instead erases strokes while it walks, and opens a new
 * row only when the smallest y grows, which suits a list already sorted by that value.
 */
#include "converter/output/ShapeOrder.h"

#include "converter/Error.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Util/NumberRecognition.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace {

using It = Iterator<Shapes>;

// One step in drawing order.
inline void Forward(It& it) { --it; }
inline It After(const It& it) { return it.Prev(); }

// The end test comes first, so a walk may step off the last record and still ask here without
// reading it.
bool IsLineOf(const It& it, std::int32_t zord)
{
    return !it.IsEndOrInvalid() && it->iType == SK_LINE && it->iZOrder == zord;
}
bool IsVertex(const It& it) { return !it.IsEndOrInvalid() && it->iType >= SK_VERTEX; }

// Folds `pick` over the records of the basic shape at `it`.
template <typename Pick> int Extent(It it, Pick pick)
{
    // `pick` has two forms: one reads a value from a record, the other merges two values. For a
    // minimum, a run of segments with tops 300, 120 and 200 folds to 120.
    int v = pick(*it);
    if (it->iType != SK_LINE)
        return v;
    const std::int32_t zord = it->iZOrder;
    for (Forward(it); IsLineOf(it, zord); Forward(it))
        v = pick(v, pick(*it));
    return v;
}

// One basic shape as a range in drawing order, both ends included. In list order `last` lies
// nearer the front than `first`.
struct Basic {
    It first;
    It last;
    int key = 0;
};

// The basic shapes from `it` to the end, in drawing order.
template <typename Key> std::vector<Basic> Collect(It it, Key key)
{
    std::vector<Basic> out;
    while (!it.IsEndOrInvalid()) {
        Basic b;
        b.first = it;
        b.last = LastShapeInBasic(it);
        b.key = key(it);
        out.push_back(b);
        it = After(b.last);
    }
    return out;
}

// Relinks the basic shapes so that they follow each other in drawing order
// as listed. They must occupy the list from its front up to some record:
// each is moved to the front in turn, so the last listed ends up first in
// list order, which is last in drawing order.
void Relink(const std::shared_ptr<Shapes>& list, const std::vector<Basic>& shapes)
{
    // Listing A, B, C leaves C, B, A from the front, which draws as A, B, C. Within the list a
    // shape runs from its last record to its first, so the moved range starts at b.last and stops
    // before b.first.Next().
    for (const Basic& b : shapes)
        It::MoveBefore(It(list, list->begin()), b.last, b.first.Next());
}

} // namespace

// Both ends are compared because a segment may run either way: y 300 to 100 gives 100.
int iShapMinY(Iterator<Shapes> it)
{
    struct {
        int operator()(const Shape& s) const { return std::min(s.iY1, s.iY2); }
        int operator()(int a, int b) const { return std::min(a, b); }
    } pick;
    return Extent(it, pick);
}

int iShapMaxY(Iterator<Shapes> it)
{
    struct {
        int operator()(const Shape& s) const { return std::max(s.iY1, s.iY2); }
        int operator()(int a, int b) const { return std::max(a, b); }
    } pick;
    return Extent(it, pick);
}

int iShapMinX(Iterator<Shapes> it)
{
    struct {
        int operator()(const Shape& s) const { return std::min(s.iX1, s.iX2); }
        int operator()(int a, int b) const { return std::min(a, b); }
    } pick;
    return Extent(it, pick);
}

int iShapMaxX(Iterator<Shapes> it)
{
    struct {
        int operator()(const Shape& s) const { return std::max(s.iX1, s.iX2); }
        int operator()(int a, int b) const { return std::max(a, b); }
    } pick;
    return Extent(it, pick);
}

// Looks one record ahead and advances only while that record still belongs, so a single line or a
// polygon head without vertices returns its own position.
Iterator<Shapes> LastShapeInBasic(Iterator<Shapes> it)
{
    const std::int32_t kind = it->iType;
    if (kind == SK_LINE) {
        const std::int32_t zord = it->iZOrder;
        for (It next = After(it); IsLineOf(next, zord); next = After(next))
            it = next;
        return it;
    }
    if (kind == SK_POLY) {
        for (It next = After(it); IsVertex(next); next = After(next))
            it = next;
        return it;
    }
    throw Error(ERR_UNKNOWN, CORVANTA_HERE);
}

void GoToNextBasicShape(Iterator<Shapes>& it)
{
    const std::int32_t kind = it->iType;
    if (kind == SK_LINE) {
        // Copied up front because `it` itself moves on and may reach the end.
        const std::int32_t zord = it->iZOrder;
        while (IsLineOf(it, zord))
            Forward(it);
        return;
    }
    if (kind == SK_POLY) {
        Forward(it);
        while (IsVertex(it))
            Forward(it);
        return;
    }
    throw Error(ERR_UNKNOWN, CORVANTA_HERE);
}

// Records drawn before the position lie behind the moved ones in the list and keep their place.
void SortShapesByYMin(Iterator<Shapes>& it)
{
    if (it.IsEndOrInvalid()) {
        it = It();
        return;
    }
    const std::shared_ptr<Shapes> list = it.GetContainer();
    std::vector<Basic> shapes = Collect(it, [](const It& at) { return iShapMinY(at); });
    std::stable_sort(shapes.begin(), shapes.end(), [](const Basic& a, const Basic& b) { return a.key < b.key; });
    Relink(list, shapes);
    it = shapes.front().first;
}

// Two line runs of equal z-order that become neighbours here read as one basic shape from then on,
// since only kind and z-order delimit a run.
void SortShapesByZord(Iterator<Shapes>& it)
{
    if (it.IsEndOrInvalid()) {
        it = It();
        return;
    }
    const std::shared_ptr<Shapes> list = it.GetContainer();
    std::vector<Basic> shapes = Collect(it, [](const It& at) { return at->iZOrder; });
    std::stable_sort(shapes.begin(), shapes.end(), [](const Basic& a, const Basic& b) { return a.key < b.key; });
    Relink(list, shapes);
    // Relies on the stored positions still naming their records after Relink has moved them.
    it = shapes.front().first;
}

// Bands form in the current drawing order. Shapes spanning y 0-100, 50-200 and 201-300 give the
// bands 0-200 and 201-300; a top of exactly 200 would have joined the first.
void SeparateAndSortShapesByZord(Iterator<Shapes>& it, const std::shared_ptr<Shapes>& blocks)
{
    if (!blocks)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (it.IsEndOrInvalid())
        return;
    const std::shared_ptr<Shapes> list = it.GetContainer();
    std::vector<Basic> shapes = Collect(it, [](const It& at) { return at->iZOrder; });

    std::vector<Basic> result;
    result.reserve(shapes.size());
    std::size_t bandStart = 0;
    int bandMin = 0;
    int bandMax = 0;
    // Sorts only the finished band's part of `shapes`, so the indexes of shapes not yet visited
    // stay valid.
    auto closeBand = [&](std::size_t end) {
        Shape block;
        block.iY1 = bandMin;
        block.iY2 = bandMax;
        blocks->push_back(block);
        std::stable_sort(shapes.begin() + static_cast<std::ptrdiff_t>(bandStart),
                         shapes.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Basic& a, const Basic& b) { return a.key < b.key; });
        result.insert(result.end(), shapes.begin() + static_cast<std::ptrdiff_t>(bandStart),
                      shapes.begin() + static_cast<std::ptrdiff_t>(end));
    };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const int shapeMin = iShapMinY(shapes[i].first);
        const int shapeMax = iShapMaxY(shapes[i].first);
        // The first shape of a band is never tested, as bandMin and bandMax do not describe that
        // band yet.
        if (i != bandStart && shapeMin > bandMax) {
            closeBand(i);
            bandStart = i;
        }
        if (i == bandStart) {
            bandMin = shapeMin;
            bandMax = shapeMax;
        } else {
            bandMin = std::min(bandMin, shapeMin);
            bandMax = std::max(bandMax, shapeMax);
        }
    }
    // The loop closes a band only when the next one starts, so the last is still open here. There
    // is at least one shape, because the end was ruled out above.
    closeBand(shapes.size());
    Relink(list, result);
    it = result.front().first;
}

void ReplaceHLinesWithUnderLinedFont(Iterator<Shapes>& it, Token* first, FontTrackers& trackers)
{
    // Tracks the first shape that survives, while `it` does the walking.
    It result = it;
    It rowStart;
    bool haveRow = false;
    int rowY = -1;
    while (!it.IsEndOrInvalid()) {
        const int b = iShapMinY(it);
        const int B = iShapMaxY(it);
        if (b > rowY || !haveRow) {
            rowStart = it;
            haveRow = true;
            rowY = b;
        }
        // A candidate is at most 39 twips high, just under two points.
        bool underline = B - b <= 39 && it->iWidth <= 25399;
        const int left = iShapMinX(it);
        const int right = iShapMaxX(it);
        const int x1 = it->iX1;
        const int x2 = it->iX2;
        if (underline) {
            for (It s = rowStart; !s.IsEndOrInvalid() && std::abs(iShapMinY(s) - rowY) <= 39;
                 GoToNextBasicShape(s)) {
                if (s == it)
                    continue;
                const int sl = iShapMinX(s);
                const int sr = iShapMaxX(s);
                // Four tests are needed: the first two find a neighbour's end within the stroke,
                // the last two a stroke's end within a wider neighbour. Any overlap means the
                // stroke is not isolated. IsBetweenY gets x values here.
                if (IsBetweenY(sl, x1, x2) || IsBetweenY(sr, x1, x2) || IsBetweenY(x1, sl, sr) ||
                    IsBetweenY(x2, sl, sr)) {
                    underline = false;
                    break;
                }
            }
        }
        Token* token = nullptr;
        if (underline) {
            for (Token* t = first; t != nullptr; t = t->pNext) {
                const double base = t->fYBottom;
                // Division by 20 turns twips into the token's units and drops the fraction: a
                // stroke at 2010 counts as 100 and is tested against base - 3 to base + 2.
                // Sideways it may stick out of the token by less than 5 units.
                if (IsBetweenY(b / 20, base - 3, base + 2) && left / 20 > t->fXMin - 5 && t->fXMax + 5 > right / 20) {
                    token = t;
                    break;
                }
            }
        }
        bool replaced = false;
        if (token != nullptr && !token->sText.empty()) {
            const std::size_t n = token->sText.size();
            // Middle of a character, from its own start to the next one's; the last character ends
            // at the token's right edge.
            auto mid = [&](std::size_t i) {
                const double x = i < token->vCharX.size() ? token->vCharX[i] : token->fXMin;
                const double x2n = i + 1 < n && i + 1 < token->vCharX.size() ? token->vCharX[i + 1] : token->fXMax;
                return (x + x2n) * 0.5;
            };
            // `n` means none found. With character starts 10, 20, 30 and right edge 40, the
            // middles are 300, 500 and 700 twips; a stroke from 400 to 800 gives j = 1 and last =
            // 2. A stroke that covers no middle is kept.
            std::size_t j = n;
            for (std::size_t i = 0; i < n; ++i)
                if (20 * mid(i) > left) {
                    j = i;
                    break;
                }
            std::size_t last = n;
            for (std::size_t i = j; i < n; ++i)
                if (right > 20 * mid(i))
                    last = i;
            if (j < n && last < n && j <= last) {
                for (std::size_t i = j; i <= last && i < token->vFontIds.size(); ++i)
                    token->vFontIds[i] = trackers.GetUnderlined(token->vFontIds[i]);
                // Must happen before the erasing, or `result` would be left on a removed record.
                if (result == it)
                    GoToNextBasicShape(result);
                It shapeLast = LastShapeInBasic(it);
                It next = After(shapeLast);
                // Erase the records of the shape, first to last in drawing order.
                It cur = it;
                while (true) {
                    const bool done = cur == shapeLast;
                    // The successor is taken before Erase, since `cur` cannot be stepped from
                    // afterwards.
                    It step = After(cur);
                    // The row's start is about to vanish, so the next shape has to open a new row.
                    if (cur == rowStart)
                        haveRow = false;
                    cur.Erase();
                    if (done)
                        break;
                    cur = step;
                }
                it = next;
                replaced = true;
            }
        }
        if (!replaced)
            GoToNextBasicShape(it);
    }
    it = result;
}

} // namespace VUD
} // namespace Corvanta
