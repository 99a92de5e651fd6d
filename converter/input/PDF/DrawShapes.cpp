#include "converter/input/PDF/DrawShapes.h"

// Before Draw.h: its Page is the PDF page, the shape writer's the base page.
#include "converter/input/PDF/DrawPath.h"

#include "converter/Document.h"
#include "converter/Options.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/DrawClip.h"

#include "aggext/agg_thread_scratch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <utility>

namespace Corvanta {
namespace VUD {
namespace PDF {

// What clipping strokes to one clip contour (one subpath) works out from
// its points and the accuracy once, for every stroke under the clip:
// whether it is convex, the boxes of runs of its edges (the edges a
// segment's ends and crossings are looked for among), and an index for
// PointInsidePath's answer when it has many vertices.
struct StrokeClip {
    const PointF* points = nullptr;
    std::size_t size = 0;
    double accuracy = 0;
    bool convex = false;
    // Edges per run: run r holds the edges from point r * kRun on (edge e
    // running from point e to point e + 1, the last back to the first).
    static constexpr std::size_t kRun = 32;
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> runs;
    std::unique_ptr<PolygonIndex> inside;
};

namespace {

// The smallest upright rectangle holding every point of a non-empty list.
struct PointBounds {
    double left, right, top, bottom;
};

PointBounds BoundsOf(const std::vector<PointF>& points)
{
    PointBounds b{points[0].x, points[0].x, points[0].y, points[0].y};
    for (const PointF& p : points) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

PointF Transform(const agg::trans_affine& m, const PointF& p)
{
    double x = p.x, y = p.y;
    m.transform(&x, &y);
    return {x, y};
}

// A subpath: points [first, last].
struct Sub {
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t Size() const { return last - first + 1; }
};

void Subpaths(const std::vector<unsigned char>& flags, std::size_t m, std::vector<Sub>& subs)
{
    // The callers' lists are kept from fill to fill: they have room.
    subs.clear();
    std::size_t start = 0;
    for (std::size_t k = 0; k < m; ++k)
        if (flags[k] > 128 || k + 1 == m) {
            subs.push_back({start, k});
            start = k + 1;
        }
}

// Lists beyond this many elements are not kept.
constexpr std::size_t kKeptScratch = 65536;

// An edge's box widened by a tolerance.
struct EdgeBox {
    double left, right, top, bottom;
};

// The survey's subpath list and a subpath's edge boxes, kept by the thread
// (see agg::thread_scratch).
struct SubList {
    std::vector<Sub> subs;
    std::vector<EdgeBox> boxes;

    void clear()
    {
        subs.clear();
        boxes.clear();
    }
    bool oversized() const { return subs.capacity() > kKeptScratch || boxes.capacity() > kKeptScratch; }
};

// The path box of the kept points, whole points, -999 while unset.
struct Box {
    int minX = -999, maxX = -999, minY = -999, maxY = -999;

    void Add(const PointF& p, double lw)
    {
        if (p.x > maxX)
            maxX = TruncToIntRange(3 + p.x + lw);
        if (p.x < minX || minX == -999)
            minX = TruncToIntRange(p.x - 3 - lw);
        if (p.y > maxY)
            maxY = TruncToIntRange(3 + p.y + lw);
        if (p.y < minY || minY == -999)
            minY = TruncToIntRange(p.y - 3 - lw);
    }
};

// Polygons of at least this many vertices are tested through an index.
constexpr std::size_t kIndexedPolygon = 64;

// Point-in-polygon tests against subpaths of one point list, with indexes
// made on demand for large subpaths.
class InsideTester {
public:
    InsideTester(const std::vector<PointF>& points, double tol) : m_points(points), m_tol(tol) {}

    int operator()(const PointF& p, std::size_t first, std::size_t count)
    {
        if (count == 0)
            return 0;
        if (count < kIndexedPolygon)
            return PointInsidePath(p, m_points.data() + first, static_cast<int>(count), m_tol, true);
        const auto key = std::make_pair(first, count);
        auto it = m_indexes.find(key);
        if (it == m_indexes.end())
            it = m_indexes
                     .emplace(key,
                              std::make_unique<PolygonIndex>(m_points.data() + first, static_cast<int>(count), m_tol))
                     .first;
        return it->second->Inside(p);
    }

private:
    const std::vector<PointF>& m_points;
    double m_tol;
    std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<PolygonIndex>> m_indexes;
};

// The path interpreter's cleaned points, kept by the thread (see
// agg::thread_scratch).
struct PathLists {
    std::vector<PointF> pts;
    std::vector<PointF> user;
    std::vector<unsigned char> flags;
    std::vector<int> widths;

    void clear()
    {
        pts.clear();
        user.clear();
        flags.clear();
        widths.clear();
    }
    bool oversized() const
    {
        return pts.capacity() > kKeptScratch || user.capacity() > kKeptScratch || flags.capacity() > kKeptScratch ||
               widths.capacity() > kKeptScratch;
    }
};

// What DrawPathForRTF reads for the interpreter, kept by the thread.
struct PathReads {
    PathInput input;

    void clear()
    {
        input.points.clear();
        input.flags.clear();
        input.clip = nullptr;
        input.matrix = agg::trans_affine();
        input.lineWidth = 1.0;
    }
    bool oversized() const { return input.points.capacity() > kKeptScratch || input.flags.capacity() > kKeptScratch; }
};

// --- Survey: does the fill need the background picture? -------------------

// The box of segment p-q widened by t, its bounds computed as
// b2SegmCrossing computes them.
EdgeBox WidenedBox(const PointF& p, const PointF& q, double t)
{
    return {std::min(p.x, q.x) - t, std::max(p.x, q.x) + t, std::min(p.y, q.y) - t, std::max(p.y, q.y) + t};
}

// Whether b2SegmCrossing of two segments with tolerance t is false by their
// boxes widened by t (WidenedBox) alone: the crossing it finds must lie in
// both.
bool BoxesApart(const EdgeBox& a, const EdgeBox& b)
{
    return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

bool NeedsPicture(const std::vector<PointF>& pts, const std::vector<unsigned char>& flags, std::size_t m,
                  double accuracy)
{
    agg::thread_scratch<SubList> scratch;
    std::vector<Sub>& subs = scratch->subs;
    Subpaths(flags, m, subs);
    InsideTester inside(pts, accuracy);
    // Pairwise crossing tests left in all, across the subpaths of one fill.
    long long budget = static_cast<long long>(kMaxSurveyEdges) * kMaxSurveyEdges;
    bool haveOuter = false;
    Sub outer;
    int nested = 0;
    bool counting = true;
    for (const Sub& s : subs) {
        const std::size_t k = s.Size();
        if (k < 4)
            continue;
        // Self-crossing: edges (a, a+1) and (b, b+1), the last point joining
        // the first.
        const long long pairs = static_cast<long long>(k) * static_cast<long long>(k) / 2;
        if (k > static_cast<std::size_t>(kMaxSurveyEdges) || pairs > budget)
            return true;
        budget -= pairs;
        constexpr double kCrossingTolerance = 0.005;
        // Edge a runs from point a to the next, the last to the first.
        auto edgeEnd = [&](std::size_t a) -> const PointF& { return pts[s.first + (a + 1 == k ? 0 : a + 1)]; };
        std::vector<EdgeBox>& boxes = scratch->boxes;
        boxes.resize(k);
        for (std::size_t a = 0; a < k; ++a)
            boxes[a] = WidenedBox(pts[s.first + a], edgeEnd(a), kCrossingTolerance);
        for (std::size_t a = 0; a < k; ++a) {
            const PointF& p1 = pts[s.first + a];
            const PointF& p2 = edgeEnd(a);
            for (std::size_t b = a + 2; b < k; ++b) {
                if (a == 0 && b + 1 == k)
                    continue; // the closing edge meets the first one
                if (BoxesApart(boxes[a], boxes[b]))
                    continue;
                const PointF& p3 = pts[s.first + b];
                const PointF& p4 = edgeEnd(b);
                PointF x;
                if (!b2SegmCrossing(p1, p2, p3, p4, &x, kCrossingTolerance))
                    continue;
                if (Rdist(x, p1) > 1 && Rdist(x, p2) > 1 && Rdist(x, p3) > 1 && Rdist(x, p4) > 1)
                    return true;
            }
        }
        if (!haveOuter) {
            haveOuter = true;
            outer = s;
            continue;
        }
        // Nesting: a later subpath whose second point lies in the outer one.
        if (counting) {
            if (inside(pts[s.first + 1], 0, outer.last + 1) != 0) {
                if (++nested >= 3)
                    return true;
            } else {
                counting = false;
            }
        }
        // Enclosing: a later subpath around the path's first point (a
        // point off the subpath's box is not, as the test would find).
        const bool off = k < kIndexedPolygon &&
                         PointOutsideByBox(pts[0], pts.data() + s.first, static_cast<int>(k), accuracy);
        if (!off && inside(pts[0], s.first, k) != 0)
            return true;
    }
    return false;
}

// --- Stroke output ---------------------------------------------------------

struct Emitter {
    VUD::Page& page;
    const PathCall& call;
    int lwEMU;

    void Segment(const PointF& a, const PointF& b, int width)
    {
        const int top = std::min(TruncToIntRange(20 * a.y), TruncToIntRange(20 * b.y));
        if (page.TopmostShapePos == -1 || top < page.TopmostShapePos)
            page.TopmostShapePos = top;
        Shape s;
        s.iX1 = TruncToIntRange(20 * a.x);
        s.iX2 = TruncToIntRange(20 * b.x);
        s.iY1 = TruncToIntRange(20 * a.y);
        s.iY2 = TruncToIntRange(20 * b.y);
        s.iWidth = width >= 0 ? width : lwEMU;
        s.iType = 0;
        s.uColor = ToShapeColour(call.colour);
        s.iZOrder = call.zOrder;
        // Newest first, as the outlines: the cursor on the first record
        // ever added walks them in drawing order with operator--.
        page.Shapes->push_front(s);
        if (page.Shapes->size() == 1)
            page.ShapeCursor = Iterator<ShapeRecords>(page.Shapes, page.Shapes->begin());
    }
};

struct ClipPolygon {
    // The clip's contour (its work in `work`), or the rectangle in `own`.
    const std::vector<PointF>* contour = nullptr;
    std::vector<PointF> own;
    std::shared_ptr<const StrokeClip> work;
    bool convex = false;
    // The points are an axis-parallel rectangle (the last may repeat the
    // first): x0 <= x <= x1, y0 <= y <= y1.
    bool box = false;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;

    const std::vector<PointF>& points() const { return contour ? *contour : own; }
    // PointInsidePath's answer for the closed polygon.
    int Inside(const PointF& p, double accuracy) const
    {
        if (work && work->inside)
            return work->inside->Inside(p);
        const std::vector<PointF>& v = points();
        return PointInsidePath(p, v.data(), static_cast<int>(v.size()), accuracy, true);
    }
    // Calls visit(e) for the edges e (in order) that b2SegmCrossing with
    // tolerance t could find crossing the segment p-q, until it answers
    // false: every edge but those of the runs it can find none in.
    template <class Visit> void Edges(const PointF& p, const PointF& q, double t, Visit visit) const
    {
        const std::size_t n = points().size();
        if (!work) {
            for (std::size_t e = 0; e < n; ++e)
                if (!visit(e))
                    return;
            return;
        }
        // A crossing lies within t of both boxes, as b2SegmCrossing rounds
        // them: a run whose box, widened by t, misses the segment's, so
        // widened, holds none.
        const double sx0 = std::min(p.x, q.x) - t, sx1 = std::max(p.x, q.x) + t;
        const double sy0 = std::min(p.y, q.y) - t, sy1 = std::max(p.y, q.y) + t;
        for (std::size_t r = 0; r < work->runs.size(); ++r) {
            const StrokeClip::Box& b = work->runs[r];
            if (sx0 > b.x1 + t || sx1 < b.x0 - t || sy0 > b.y1 + t || sy1 < b.y0 - t)
                continue;
            for (std::size_t e = r * StrokeClip::kRun, end = std::min(n, e + StrokeClip::kRun); e < end; ++e)
                if (!visit(e))
                    return;
        }
    }
};

// Marks a clip whose points are one axis-parallel rectangle of four
// distinct corners in order.
void MarkBox(ClipPolygon& clip)
{
    const std::vector<PointF>& v = clip.points();
    std::size_t n = v.size();
    if (n == 5 && v[4].x == v[0].x && v[4].y == v[0].y)
        n = 4;
    if (n != 4)
        return;
    // Edges alternate between horizontal and vertical, none of length 0.
    const bool firstHorizontal = v[0].y == v[1].y;
    for (std::size_t k = 0; k < 4; ++k) {
        const PointF& a = v[k];
        const PointF& b = v[(k + 1) % 4];
        const bool horizontalExpected = (k % 2 == 0) == firstHorizontal;
        const bool ok = horizontalExpected ? (a.y == b.y && a.x != b.x) : (a.x == b.x && a.y != b.y);
        if (!ok)
            return;
    }
    clip.x0 = std::min(v[0].x, v[2].x);
    clip.x1 = std::max(v[0].x, v[2].x);
    clip.y0 = std::min(v[0].y, v[2].y);
    clip.y1 = std::max(v[0].y, v[2].y);
    clip.box = true;
}

// Whether `p` lies inside the box clip farther than `margin` from each of
// its sides.
bool DeepInsideBox(const ClipPolygon& clip, const PointF& p, double margin)
{
    return p.x > clip.x0 + margin && p.x < clip.x1 - margin && p.y > clip.y0 + margin && p.y < clip.y1 - margin;
}

// Whether the closed polygon `points` is convex at `accuracy`: the middle
// of every two points apart by one lies inside it.
bool ConvexContour(const std::vector<PointF>& points, double accuracy)
{
    std::vector<PointF> poly = points;
    if (poly.size() > 1 && Rdist(poly.back(), poly.front()) <= 0.01)
        poly.pop_back();
    bool tested = false, convex = true;
    const std::size_t n = poly.size();
    for (std::size_t k = 0; k < n && convex; ++k) {
        const PointF& a = poly[k];
        const PointF& b = poly[(k + 2) % n];
        if (Rdist(a, b) <= 0.1)
            continue;
        tested = true;
        const PointF mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        if (PointInsidePath(mid, poly.data(), static_cast<int>(n), accuracy, true) == 0)
            convex = false;
    }
    return tested && convex;
}

// The work of clipping strokes to `contour` at `accuracy`: kept with the
// contour, made again for another accuracy or other points.
std::shared_ptr<const StrokeClip> StrokeClipOf(const ClipContour& contour, double accuracy)
{
    const std::vector<PointF>& v = contour.points;
    const std::shared_ptr<const StrokeClip>& kept = contour.strokeClip;
    if (kept && kept->points == v.data() && kept->size == v.size() && kept->accuracy == accuracy)
        return kept;
    auto work = std::make_shared<StrokeClip>();
    work->points = v.data();
    work->size = v.size();
    work->accuracy = accuracy;
    work->convex = ConvexContour(v, accuracy);
    const std::size_t n = v.size();
    for (std::size_t start = 0; start < n; start += StrokeClip::kRun) {
        StrokeClip::Box b{v[start].x, v[start].y, v[start].x, v[start].y};
        for (std::size_t k = start + 1, end = std::min(n, start + StrokeClip::kRun); k <= end; ++k) {
            const PointF& p = v[k == n ? 0 : k];
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
        work->runs.push_back(b);
    }
    if (n >= kIndexedPolygon)
        work->inside = std::make_unique<PolygonIndex>(v.data(), static_cast<int>(n), accuracy);
    contour.strokeClip = work;
    return work;
}

ClipPolygon ChooseClipPolygon(const PathInput& in, const PointF rect[4], double accuracy);

ClipPolygon ChooseClip(const PathInput& in, const PointF rect[4], double accuracy)
{
    ClipPolygon clip = ChooseClipPolygon(in, rect, accuracy);
    MarkBox(clip);
    return clip;
}

ClipPolygon ChooseClipPolygon(const PathInput& in, const PointF rect[4], double accuracy)
{
    ClipPolygon clip;
    if (in.clip && in.clip->subpaths == 1 && in.clip->points.size() >= 3) {
        // Strokes in a row mostly share their clip: its contour and what
        // is worked out from it are kept with it, not copied per stroke.
        clip.contour = &in.clip->points;
        clip.work = StrokeClipOf(*in.clip, accuracy);
        clip.convex = clip.work->convex;
    } else {
        clip.own.assign(rect, rect + 4);
    }
    return clip;
}

void ClipSegment(const ClipPolygon& clip, const PointF& p, const PointF& q, double accuracy, Emitter& out, int width)
{
    const std::vector<PointF>& poly = clip.points();
    const std::size_t n = poly.size();
    if (!clip.convex) {
        std::vector<PointF> cuts;
        clip.Edges(p, q, 0.05, [&](std::size_t e) {
            PointF x;
            if (!b2SegmCrossing(p, q, poly[e], poly[(e + 1) % n], &x, 0.05))
                return true;
            if (!cuts.empty() && Rdist(x, cuts.back()) <= 0.05)
                return true;
            cuts.push_back(x);
            return true;
        });
        std::stable_sort(cuts.begin(), cuts.end(),
                         [&p](const PointF& a, const PointF& b) { return Rdist(p, a) < Rdist(p, b); });
        PointF from = p;
        cuts.push_back(q);
        for (const PointF& to : cuts) {
            const PointF mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
            if (clip.Inside(mid, accuracy) != 0)
                out.Segment(from, to, width);
            from = to;
        }
        return;
    }
    // Ends deep inside a box clip are inside by PointInsidePath too (no
    // corner or side within its tolerance, one turn around them): the
    // segment stays whole without the angle sums.
    const double margin = 2 * std::fabs(accuracy) + 1e-6;
    if (clip.box && DeepInsideBox(clip, p, margin) && DeepInsideBox(clip, q, margin)) {
        out.Segment(p, q, width);
        return;
    }
    const bool pIn = clip.Inside(p, accuracy) != 0;
    const bool qIn = clip.Inside(q, accuracy) != 0;
    if (pIn && qIn) {
        out.Segment(p, q, width);
        return;
    }
    PointF cuts[3];
    std::size_t cutCount = 0;
    clip.Edges(p, q, 0.05, [&](std::size_t e) {
        PointF x;
        if (b2SegmCrossing(p, q, poly[e], poly[(e + 1) % n], &x, 0.05))
            cuts[cutCount++] = x;
        return cutCount < 3;
    });
    if (cutCount == 1) {
        if (pIn)
            out.Segment(p, cuts[0], width);
        else
            out.Segment(cuts[0], q, width);
    } else if (cutCount == 2) {
        out.Segment(cuts[0], cuts[1], width);
    } else if (cutCount == 3) {
        std::size_t a = 0, b = 1;
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t k = i + 1; k < 3; ++k)
                if (Rdist(cuts[i], cuts[k]) > Rdist(cuts[a], cuts[b])) {
                    a = i;
                    b = k;
                }
        out.Segment(cuts[a], cuts[b], width);
    }
}

// --- Fill output -----------------------------------------------------------

double Distance2(const PointF& a, const PointF& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The nearest of a fixed set of points that have not been taken out: the
// smallest squared distance, ties to the smallest index.
class PointGrid {
public:
    explicit PointGrid(const std::vector<PointF>& points) : m_points(points), m_removed(points.size(), false)
    {
        const PointBounds bounds = BoundsOf(points);
        const double x0 = bounds.left, x1 = bounds.right, y0 = bounds.top, y1 = bounds.bottom;
        m_side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(points.size()))));
        m_x0 = x0;
        m_y0 = y0;
        m_cw = x1 > x0 ? (x1 - x0) / m_side : 1.0;
        m_ch = y1 > y0 ? (y1 - y0) / m_side : 1.0;
        m_cells.resize(static_cast<std::size_t>(m_side) * static_cast<std::size_t>(m_side));
        for (std::size_t i = 0; i < points.size(); ++i)
            m_cells[Cell(Column(points[i].x), Row(points[i].y))].push_back(i);
    }

    void Remove(std::size_t i) { m_removed[i] = true; }

    // False when every point is taken out.
    bool Nearest(const PointF& p, double& bestD2, std::size_t& bestIndex) const
    {
        const int cx = Column(p.x), cy = Row(p.y);
        const double m = std::min(m_cw, m_ch);
        bool found = false;
        for (int r = 0; r <= m_side; ++r) {
            for (int y = cy - r; y <= cy + r; ++y) {
                if (y < 0 || y >= m_side)
                    continue;
                const bool edgeRow = y == cy - r || y == cy + r;
                for (int x = cx - r; x <= cx + r; x += edgeRow ? 1 : 2 * r) {
                    if (x >= 0 && x < m_side)
                        for (std::size_t i : m_cells[Cell(x, y)]) {
                            if (m_removed[i])
                                continue;
                            const double d = Distance2(p, m_points[i]);
                            if (!found || d < bestD2 || (d == bestD2 && i < bestIndex)) {
                                found = true;
                                bestD2 = d;
                                bestIndex = i;
                            }
                        }
                    if (r == 0)
                        break;
                }
            }
            // Cells of the next ring lie at least r cells away.
            if (found && bestD2 < (r * m) * (r * m))
                break;
        }
        return found;
    }

private:
    const std::vector<PointF>& m_points;
    std::vector<bool> m_removed;
    std::vector<std::vector<std::size_t>> m_cells;
    int m_side = 1;
    double m_x0 = 0, m_y0 = 0, m_cw = 1, m_ch = 1;

    int Column(double x) const
    {
        const double c = std::floor((x - m_x0) / m_cw);
        return static_cast<int>(std::max(0.0, std::min(c, static_cast<double>(m_side - 1))));
    }
    int Row(double y) const
    {
        const double c = std::floor((y - m_y0) / m_ch);
        return static_cast<int>(std::max(0.0, std::min(c, static_cast<double>(m_side - 1))));
    }
    std::size_t Cell(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_side) + static_cast<std::size_t>(x);
    }
};

struct Group {
    std::size_t outline = 0;
    std::vector<std::size_t> holes;
    bool ring = false;
};

// A hole's bridge: (index in the ring before the hole, index in the hole).
struct Bridge {
    std::size_t from = 0, to = 0;
};

// A ring of a group: its points in a point list.
struct Ring {
    const PointF* points;
    std::size_t size;
};

struct Edge {
    PointF p, q;
};

// A subpath's box.
struct SubBox {
    float left, right, top, bottom;
};

// What FillOutput and JoinGroup work in, kept by the thread (see
// agg::thread_scratch).
struct FillLists {
    std::vector<Sub> subs;
    std::vector<SubBox> boxes;
    std::vector<std::size_t> order;
    std::vector<bool> moved;
    std::vector<Group> groups;
    std::vector<PointF> joined;
    std::vector<unsigned char> joinedFlags;
    std::vector<PointF> own;
    std::vector<PointF> outline;
    std::vector<Bridge> bridges;
    std::vector<bool> used;
    std::vector<Ring> rings;
    std::vector<Edge> edges;
    std::vector<std::size_t> bandStart;
    std::vector<std::size_t> inBand;
    std::vector<std::size_t> fill;

    void clear()
    {
        subs.clear();
        boxes.clear();
        order.clear();
        moved.clear();
        groups.clear();
        joined.clear();
        joinedFlags.clear();
        own.clear();
        outline.clear();
        bridges.clear();
        used.clear();
        rings.clear();
        edges.clear();
        bandStart.clear();
        inBand.clear();
        fill.clear();
    }
    bool oversized() const
    {
        return subs.capacity() > kKeptScratch || boxes.capacity() > kKeptScratch ||
               order.capacity() > kKeptScratch || moved.capacity() > kKeptScratch ||
               groups.capacity() > kKeptScratch || joined.capacity() > kKeptScratch ||
               joinedFlags.capacity() > kKeptScratch || own.capacity() > kKeptScratch ||
               outline.capacity() > kKeptScratch || bridges.capacity() > kKeptScratch ||
               used.capacity() > kKeptScratch || rings.capacity() > kKeptScratch ||
               edges.capacity() > kKeptScratch || bandStart.capacity() > kKeptScratch ||
               inBand.capacity() > kKeptScratch || fill.capacity() > kKeptScratch;
    }
};

// Puts a projection point on the outline for each hole of a group whose
// outline has fewer points than it has holes, so that every hole can have a
// bridge point of its own.
void AddProjectionPoints(const std::vector<PointF>& pts, const std::vector<Sub>& subs, const Group& g, double accuracy,
                         std::vector<PointF>& outline)
{
    for (std::size_t h : g.holes) {
        const Sub& s = subs[h];
        bool found = false;
        double best = 0;
        std::size_t bestEdge = 0;
        PointF bestPoint;
        for (std::size_t k = s.first; k <= s.last; ++k)
            for (std::size_t e = 0; e < outline.size(); ++e) {
                const PointF& a = outline[e];
                const PointF& b = outline[(e + 1) % outline.size()];
                // A foot lies in the edge's box widened by the tolerance:
                // an edge whose box is no nearer than the best cannot
                // beat it.
                if (found) {
                    const PointF& p = pts[k];
                    const double lx = (a.x < b.x ? a.x : b.x) - accuracy, hx = (a.x < b.x ? b.x : a.x) + accuracy;
                    const double ly = (a.y < b.y ? a.y : b.y) - accuracy, hy = (a.y < b.y ? b.y : a.y) + accuracy;
                    const double gx = p.x < lx ? lx - p.x : p.x > hx ? p.x - hx : 0.0;
                    const double gy = p.y < ly ? ly - p.y : p.y > hy ? p.y - hy : 0.0;
                    if (gx * gx + gy * gy >= best * best)
                        continue;
                }
                PointF foot;
                if (!ProjectionPointOnSegm(pts[k], a, b, foot, accuracy))
                    continue;
                const double d = Rdist(pts[k], foot);
                if (!found || d < best) {
                    found = true;
                    best = d;
                    bestEdge = e;
                    bestPoint = foot;
                }
            }
        if (found)
            outline.insert(outline.begin() + static_cast<std::ptrdiff_t>(bestEdge + 1), bestPoint);
    }
}

// Chooses each hole's bridge: the nearest pair of a point of the outline
// (of the ring before it, for nested rings) and a point of the hole; false
// when a hole finds none.
bool FindBridges(const std::vector<PointF>& pts, const std::vector<Sub>& subs, const Group& g,
                 const std::vector<PointF>& outline, FillLists& w)
{
    std::vector<Bridge>& bridges = w.bridges;
    bridges.clear();
    bridges.reserve(g.holes.size());
    std::vector<bool>& used = w.used;
    used.assign(outline.size(), false);
    // Outlines of many points are searched through a grid; the answer is
    // the same: the smallest squared distance, then the smallest outline
    // index, then the smallest hole index.
    std::unique_ptr<PointGrid> grid;
    if (!g.ring && outline.size() >= kIndexedPolygon)
        grid = std::make_unique<PointGrid>(outline);
    for (std::size_t hi = 0; hi < g.holes.size(); ++hi) {
        const Sub& s = subs[g.holes[hi]];
        const bool fromOutline = !g.ring || hi == 0;
        const std::size_t prevFirst = fromOutline ? 0 : subs[g.holes[hi - 1]].first;
        const std::size_t prevCount = fromOutline ? outline.size() : subs[g.holes[hi - 1]].Size();
        bool found = false;
        double best = 0;
        Bridge bridge;
        if (grid) {
            for (std::size_t k = 0; k < s.Size(); ++k) {
                double d = 0;
                std::size_t c = 0;
                if (!grid->Nearest(pts[s.first + k], d, c))
                    break;
                if (!found || d < best || (d == best && c < bridge.from)) {
                    found = true;
                    best = d;
                    bridge = {c, k};
                }
            }
        } else {
            for (std::size_t c = 0; c < prevCount; ++c) {
                if (!g.ring && used[c])
                    continue;
                if (g.ring && hi > 0 && c == bridges.back().to)
                    continue;
                const PointF& cp = fromOutline ? outline[c] : pts[prevFirst + c];
                for (std::size_t k = 0; k < s.Size(); ++k) {
                    const double d = Distance2(cp, pts[s.first + k]);
                    if (!found || d < best) {
                        found = true;
                        best = d;
                        bridge = {c, k};
                    }
                }
            }
        }
        if (!found)
            return false;
        if (!g.ring) {
            used[bridge.from] = true;
            if (grid)
                grid->Remove(bridge.from);
        }
        bridges.push_back(bridge);
    }
    return true;
}

// The edges of a ring: those from its points [0, RingEdges), each to the
// next point; a closed ring's last two are left out.
std::size_t RingEdges(const Ring& r)
{
    const std::size_t n = r.size;
    const bool closedRing = n > 1 && Rdist(r.points[n - 1], r.points[0]) <= 0.1;
    return closedRing ? n - 2 : n;
}

PointF RingEdgeEnd(const Ring& r, std::size_t e)
{
    return r.points[e + 1 == r.size ? 0 : e + 1];
}

// Whether edge p-q crosses the bridge a-b whose box, widened by 0.01, is
// given.
bool CrossesBridge(const PointF& p, const PointF& q, const PointF& a, const PointF& b, double left, double right,
                   double top, double bottom)
{
    if (std::max(p.x, q.x) < left || std::min(p.x, q.x) > right || std::max(p.y, q.y) < top ||
        std::min(p.y, q.y) > bottom)
        return false;
    if ((p.x == a.x && p.y == a.y) || (q.x == a.x && q.y == a.y) || (p.x == b.x && p.y == b.y) ||
        (q.x == b.x && q.y == b.y))
        return false;
    return b2SegmCrossing(a, b, p, q, nullptr, 0.005);
}

// Whether any bridge of w.bridges crosses an edge of the rings (the outline
// first, then the holes).
bool BridgesCrossRings(const std::vector<PointF>& outline, FillLists& w)
{
    const std::vector<Ring>& rings = w.rings;
    const std::vector<Bridge>& bridges = w.bridges;
    std::size_t edgeCount = 0;
    for (const Ring& r : rings)
        edgeCount += RingEdges(r);
    // The edges to test, in horizontal bands: a bridge meets only the edges
    // of the bands it spans, and any crossing ends the joining. A few edges
    // are tested one by one, from the rings: the bands only pass over edges
    // whose box misses the bridge's.
    std::vector<Edge>& edges = w.edges;
    edges.clear();
    double y0 = outline[0].y, y1 = y0;
    const bool banded = edgeCount >= kIndexedPolygon;
    if (banded) {
        edges.reserve(edgeCount);
        for (const Ring& r : rings) {
            const std::size_t taken = RingEdges(r);
            for (std::size_t e = 0; e < taken; ++e) {
                edges.push_back({r.points[e], RingEdgeEnd(r, e)});
                y0 = std::min(y0, r.points[e].y);
                y1 = std::max(y1, r.points[e].y);
            }
        }
    }
    const int bands = banded ? std::max(1, static_cast<int>(std::sqrt(static_cast<double>(edges.size())))) : 1;
    const double step = y1 > y0 ? (y1 - y0) / bands : 1.0;
    auto band = [&](double y) {
        const double k = std::floor((y - y0) / step);
        return static_cast<int>(std::max(0.0, std::min(k, static_cast<double>(bands - 1))));
    };
    // The edges of band k, in edge order: inBand[bandStart[k]] up to
    // inBand[bandStart[k + 1]].
    std::vector<std::size_t>& bandStart = w.bandStart;
    std::vector<std::size_t>& inBand = w.inBand;
    auto firstBand = [&](const Edge& edge) { return band(std::min(edge.p.y, edge.q.y) - 0.01); };
    auto lastBand = [&](const Edge& edge) { return band(std::max(edge.p.y, edge.q.y) + 0.01); };
    if (banded) {
        bandStart.assign(static_cast<std::size_t>(bands) + 1, 0);
        for (const Edge& edge : edges)
            for (int k = firstBand(edge); k <= lastBand(edge); ++k)
                ++bandStart[static_cast<std::size_t>(k) + 1];
        for (std::size_t k = 1; k < bandStart.size(); ++k)
            bandStart[k] += bandStart[k - 1];
        inBand.resize(bandStart.back());
        std::vector<std::size_t>& fill = w.fill;
        fill.assign(bandStart.begin(), bandStart.end() - 1);
        for (std::size_t e = 0; e < edges.size(); ++e)
            for (int k = firstBand(edges[e]); k <= lastBand(edges[e]); ++k)
                inBand[fill[static_cast<std::size_t>(k)]++] = e;
    }
    for (std::size_t bi = 0; bi < bridges.size(); ++bi) {
        const PointF a = outline[bridges[bi].from];
        const PointF b = rings[bi + 1].points[bridges[bi].to];
        const double left = std::min(a.x, b.x) - 0.01, right = std::max(a.x, b.x) + 0.01;
        const double top = std::min(a.y, b.y) - 0.01, bottom = std::max(a.y, b.y) + 0.01;
        if (!banded) {
            for (const Ring& r : rings) {
                const std::size_t taken = RingEdges(r);
                for (std::size_t e = 0; e < taken; ++e)
                    if (CrossesBridge(r.points[e], RingEdgeEnd(r, e), a, b, left, right, top, bottom))
                        return true;
            }
            continue;
        }
        for (int k = band(top); k <= band(bottom); ++k)
            for (std::size_t i = bandStart[static_cast<std::size_t>(k)]; i < bandStart[static_cast<std::size_t>(k) + 1];
                 ++i) {
                const Edge& edge = edges[inBand[i]];
                if (CrossesBridge(edge.p, edge.q, a, b, left, right, top, bottom))
                    return true;
            }
    }
    return false;
}

// Holes beside each other inside one outline: the outline, with each hole
// hung on its bridge point; false when a bridge crosses an edge.
bool HangHolesOnOutline(const std::vector<PointF>& pts, const std::vector<Sub>& subs, const Group& g,
                        const std::vector<PointF>& outline, std::vector<PointF>& polygon, FillLists& w)
{
    std::vector<Ring>& rings = w.rings;
    const std::vector<Bridge>& bridges = w.bridges;
    rings.clear();
    rings.reserve(g.holes.size() + 1);
    rings.push_back({outline.data(), outline.size()});
    std::size_t edgeRoom = outline.size();
    for (std::size_t hi = 0; hi < g.holes.size(); ++hi) {
        const Sub& s = subs[g.holes[hi]];
        rings.push_back({pts.data() + s.first, s.Size()});
        edgeRoom += s.Size();
    }
    if (BridgesCrossRings(outline, w))
        return false;
    polygon.reserve(outline.size() + edgeRoom + 3 * bridges.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        polygon.push_back(outline[i]);
        for (std::size_t hi = 0; hi < bridges.size(); ++hi) {
            if (bridges[hi].from != i)
                continue;
            // The hole's points, its last one left out when it repeats the
            // first.
            const PointF* ring = rings[hi + 1].points;
            std::size_t size = rings[hi + 1].size;
            if (size > 1 && Rdist(ring[size - 1], ring[0]) <= 0.01)
                --size;
            const std::size_t start = std::min(bridges[hi].to, size - 1);
            for (std::size_t k = 0; k <= size; ++k)
                polygon.push_back(ring[(start + k) % size]);
            polygon.push_back(outline[i]);
        }
    }
    return true;
}

// Rings nested one in the other: inward along the bridges, the innermost
// once around, outward again.
void WalkNestedRings(const std::vector<PointF>& pts, const std::vector<Sub>& subs, const Group& g,
                     const std::vector<PointF>& outline, const std::vector<Bridge>& bridges,
                     std::vector<PointF>& polygon)
{
    // A hole's points, its last one left out when it repeats the first.
    auto holePoints = [&](std::size_t hi) {
        const Sub& s = subs[g.holes[hi]];
        std::vector<PointF> ring(pts.begin() + static_cast<std::ptrdiff_t>(s.first),
                                 pts.begin() + static_cast<std::ptrdiff_t>(s.last + 1));
        if (ring.size() > 1 && Rdist(ring.back(), ring.front()) <= 0.01)
            ring.pop_back();
        return ring;
    };
    std::vector<std::vector<PointF>> rings{outline};
    for (std::size_t hi = 0; hi < g.holes.size(); ++hi)
        rings.push_back(holePoints(hi));
    const std::size_t last = rings.size() - 1;
    auto walk = [&polygon](const std::vector<PointF>& r, std::size_t from, std::size_t to) {
        const std::size_t n = r.size();
        for (std::size_t k = from % n;; k = (k + 1) % n) {
            polygon.push_back(r[k]);
            if (k == to % n)
                break;
        }
    };
    for (std::size_t i = 0; i <= bridges[0].from && i < outline.size(); ++i)
        polygon.push_back(outline[i]);
    for (std::size_t r = 1; r < last; ++r)
        walk(rings[r], bridges[r - 1].to, bridges[r].from);
    {
        const std::vector<PointF>& inner = rings[last];
        const std::size_t s = bridges[last - 1].to % inner.size();
        for (std::size_t k = 0; k <= inner.size(); ++k)
            polygon.push_back(inner[(s + k) % inner.size()]);
    }
    for (std::size_t r = last - 1; r >= 1; --r)
        walk(rings[r], bridges[r].from, bridges[r - 1].to);
    for (std::size_t i = bridges[0].from; i < outline.size(); ++i)
        polygon.push_back(outline[i]);
    if (bridges[0].from == 0)
        polygon.push_back(outline[0]);
}

// Joins the holes of a group to its outline; the polygon and its flags, or
// false when the joining is abandoned. `w` gives the working lists.
bool JoinGroup(const std::vector<PointF>& pts, const std::vector<Sub>& subs, const Group& g, bool wholePath,
               double accuracy, std::vector<PointF>& polygon, std::vector<unsigned char>& flags, FillLists& w)
{
    const Sub& o = subs[g.outline];
    std::vector<PointF>& outline = w.outline;
    outline.assign(pts.begin() + static_cast<std::ptrdiff_t>(o.first),
                   pts.begin() + static_cast<std::ptrdiff_t>(o.last + 1));
    if (wholePath && !g.ring && g.holes.size() > outline.size())
        AddProjectionPoints(pts, subs, g, accuracy, outline);
    if (!FindBridges(pts, subs, g, outline, w))
        return false;
    polygon.clear();
    if (!g.ring) {
        if (!HangHolesOnOutline(pts, subs, g, outline, polygon, w))
            return false;
    } else {
        WalkNestedRings(pts, subs, g, outline, w.bridges, polygon);
    }
    flags.assign(polygon.size(), 1);
    flags.front() = 0;
    flags.back() = 129;
    return true;
}

// `pts` and `flags` serve as working space.
void FillOutput(VUD::Page& page, std::vector<PointF>& pts, std::vector<unsigned char>& flags, std::size_t m, int lwEMU,
                const PathCall& call, double accuracy)
{
    pts.resize(m);
    flags.resize(m);
    agg::thread_scratch<FillLists> scratch;
    FillLists& w = *scratch;
    std::vector<Sub>& subs = w.subs;
    Subpaths(flags, m, subs);
    auto boxOf = [&pts](const Sub& s) {
        SubBox b{static_cast<float>(pts[s.first].x), static_cast<float>(pts[s.first].x),
                 static_cast<float>(pts[s.first].y), static_cast<float>(pts[s.first].y)};
        for (std::size_t k = s.first; k <= s.last; ++k) {
            b.left = std::min(b.left, static_cast<float>(pts[k].x));
            b.right = std::max(b.right, static_cast<float>(pts[k].x));
            b.top = std::min(b.top, static_cast<float>(pts[k].y));
            b.bottom = std::max(b.bottom, static_cast<float>(pts[k].y));
        }
        return b;
    };
    std::vector<SubBox>& boxes = w.boxes;
    boxes.reserve(subs.size());
    for (const Sub& s : subs)
        boxes.push_back(boxOf(s));

    // Order by left side, then nest: a subpath inside another follows it.
    std::vector<std::size_t>& order = w.order;
    order.resize(subs.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&boxes](std::size_t a, std::size_t b) { return boxes[a].left < boxes[b].left; });
    std::vector<bool>& moved = w.moved;
    moved.assign(subs.size(), false);
    InsideTester nesting(pts, accuracy);
    for (std::size_t ai = 0; ai < order.size(); ++ai) {
        const std::size_t a = order[ai];
        if (moved[a])
            continue;
        const SubBox& ab = boxes[a];
        for (std::size_t bi = ai + 1; bi < order.size() && boxes[order[bi]].left < ab.right; ++bi) {
            const std::size_t b = order[bi];
            const SubBox& bb = boxes[b];
            const float mx = (bb.left + bb.right) / 2, my = (bb.top + bb.bottom) / 2;
            if (!(ab.left <= mx && mx <= ab.right && ab.top <= my && my <= ab.bottom))
                continue;
            if (nesting(pts[subs[b].first], subs[a].first, subs[a].Size()) != 1)
                continue;
            if (bi == ai + 1)
                continue;
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(bi));
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(ai + 1), b);
            moved[b] = true;
        }
    }
    bool reordered = false;
    for (std::size_t k = 0; k < order.size(); ++k)
        reordered = reordered || order[k] != k;
    if (reordered) {
        std::vector<PointF> np;
        std::vector<unsigned char> nf;
        std::vector<Sub> ns;
        for (std::size_t k : order) {
            const Sub& s = subs[k];
            ns.push_back({np.size(), np.size() + s.Size() - 1});
            for (std::size_t i = s.first; i <= s.last; ++i) {
                np.push_back(pts[i]);
                nf.push_back(i == s.first ? 0 : i == s.last ? 129 : 1);
            }
        }
        pts.swap(np);
        flags.swap(nf);
        subs.swap(ns);
    }

    // Groups of an outline and the holes inside it.
    InsideTester inside(pts, accuracy);
    std::vector<Group>& groups = w.groups;
    groups.reserve(subs.size());
    bool ring = false;
    for (std::size_t k = 0; k < subs.size(); ++k) {
        if (!groups.empty()) {
            Group& g = groups.back();
            const Sub& o = subs[g.outline];
            if (o.Size() > 2) {
                const Sub& s = subs[k];
                const Sub& before = subs[k - 1];
                int within = 0;
                for (std::size_t i = s.first; i <= s.last; ++i) {
                    // Enough known: two points inside and no ring to follow.
                    if (within >= 2 && !ring)
                        break;
                    if (inside(pts[i], o.first, o.Size()) == 0)
                        continue;
                    ++within;
                    if ((g.holes.size() == 1 && i == s.first) || ring)
                        ring = inside(pts[i], before.first, before.Size()) != 0;
                }
                if (within >= 2) {
                    g.holes.push_back(k);
                    g.ring = ring;
                    continue;
                }
            }
        }
        groups.push_back({k, {}, ring});
    }

    std::vector<PointF>& joined = w.joined;
    std::vector<unsigned char>& joinedFlags = w.joinedFlags;
    for (const Group& g : groups) {
        if (!g.holes.empty()) {
            const bool wholePath = g.outline == 0 && g.holes.back() + 1 == subs.size();
            if (JoinGroup(pts, subs, g, wholePath, accuracy, joined, joinedFlags, w)) {
                ShapeToSHAP(page, call.cadConversion, joined.data(), static_cast<int>(joined.size()), call.zOrder,
                            lwEMU, call.colour, false, joinedFlags.data());
                continue;
            }
        }
        // The outline, then its holes, each a polygon of its own.
        for (std::size_t i = 0; i <= g.holes.size(); ++i) {
            const Sub& s = subs[i == 0 ? g.outline : g.holes[i - 1]];
            std::vector<PointF>& own = w.own;
            own.assign(pts.begin() + static_cast<std::ptrdiff_t>(s.first),
                       pts.begin() + static_cast<std::ptrdiff_t>(s.last + 1));
            ShapeToSHAP(page, call.cadConversion, own.data(), static_cast<int>(own.size()), call.zOrder, lwEMU,
                        call.colour, true, nullptr);
        }
    }
}

} // namespace

PolygonIndex::PolygonIndex(const PointF* v, int n, double tol) : m_v(v), m_n(n), m_tol(tol)
{
    double lo = v[0].y, hi = v[0].y;
    for (int k = 1; k < n; ++k) {
        lo = std::min(lo, v[k].y);
        hi = std::max(hi, v[k].y);
    }
    const int bands = std::max(1, std::min(n, static_cast<int>(std::sqrt(static_cast<double>(n)) * 4)));
    m_y0 = lo - 2 * tol;
    m_step = (hi + 2 * tol - m_y0) / bands;
    if (!(m_step > 0))
        m_step = 1;
    m_bands.resize(static_cast<std::size_t>(bands));
    for (int k = 0; k < n; ++k) {
        const PointF& a = v[k];
        const PointF& b = v[(k + 1) % n];
        const int first = Band(std::min(a.y, b.y) - 2 * tol), last = Band(std::max(a.y, b.y) + 2 * tol);
        for (int band = first; band <= last; ++band)
            m_bands[static_cast<std::size_t>(band)].push_back(k);
    }
}

int PolygonIndex::Band(double y) const
{
    const double b = std::floor((y - m_y0) / m_step);
    return static_cast<int>(std::max(0.0, std::min(b, static_cast<double>(m_bands.size() - 1))));
}

int PolygonIndex::Inside(const PointF& p) const
{
    if (!(p.y >= m_y0 && p.y <= m_y0 + m_step * static_cast<double>(m_bands.size())))
        return 0;
    const std::vector<int>& edges = m_bands[static_cast<std::size_t>(Band(p.y))];
    // Events ranked as PointInsidePath meets them: vertex k at 2k, the edge
    // ending at vertex k (the closing one at n) at 2k + 1.
    long long best = -1;
    int answer = 0;
    auto event = [&](long long rank, int value) {
        if (best < 0 || rank < best) {
            best = rank;
            answer = value;
        }
    };
    auto angle = [&p](const PointF& v) { return std::atan2(v.y - p.y, v.x - p.x) * 180.0 / 3.14159265359; };
    int crossings = 0;
    for (int k : edges) {
        const int next = (k + 1) % m_n;
        const PointF& a = m_v[k];
        const PointF& b = m_v[next];
        if (std::max(std::fabs(a.x - p.x), std::fabs(a.y - p.y)) < m_tol)
            event(2LL * k, 10 + k);
        if (std::max(std::fabs(b.x - p.x), std::fabs(b.y - p.y)) < m_tol)
            event(2LL * next, 10 + next);
        // Only an edge whose box, widened by twice the tolerance, holds the
        // point can have it on its line within the tolerance.
        const bool near = p.x >= std::min(a.x, b.x) - 2 * m_tol && p.x <= std::max(a.x, b.x) + 2 * m_tol &&
                          p.y >= std::min(a.y, b.y) - 2 * m_tol && p.y <= std::max(a.y, b.y) + 2 * m_tol;
        if (near && std::fabs(std::fabs(angle(b) - angle(a)) - 180.0) < 1.0) {
            PointF foot;
            if (ProjectionPointOnSegm(p, b, a, foot, m_tol) && Rdist(p, foot) < m_tol)
                event(2LL * (k + 1) + 1, 2);
        }
        if ((a.y > p.y) != (b.y > p.y) && a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y) > p.x)
            ++crossings;
    }
    return best >= 0 ? answer : crossings % 2;
}

int iSegmentWidthTransformed(const PointF& p1, const PointF& p2, const PointF& tp1, const PointF& tp2,
                             const agg::trans_affine& matrix, double width, double accuracy)
{
    const float dx = static_cast<float>(p2.x - p1.x), dy = static_cast<float>(p2.y - p1.y);
    const float sum = dx * dx + dy * dy;
    const double length = std::sqrt(static_cast<double>(sum));
    if (length < 1e-10)
        return -1;
    PointF offset{p1.x + std::fabs(dy) * width / length, p1.y};
    offset.y = dy >= 0 ? p1.y - dx * width / length : p1.y + dx * width / length;
    const PointF t = Transform(matrix, offset);
    PointF foot;
    ProjectionPointOnSegm(t, tp1, tp2, foot, accuracy);
    const double d = Rdist(t, foot);
    return d > 2 ? TruncToIntRange(12700 * (d + 0.5)) : TruncToIntRange(12700 * d);
}

bool PointsOnTakenLine(const VUD::Page& page, const std::vector<PointF>& points, int subpaths, bool useFilledRect)
{
    if (page.ZOrderTable.empty())
        return false;
    if (subpaths > 1 || points.size() < 2 || points.size() > 4)
        return false;
    const std::size_t segments =
        std::min(static_cast<std::size_t>(std::max(page.VGHorSegmentCount, 0)), page.VGHorSegments.size());
    // Whether the box [l, r] x [t, b] lies on a taken-over line.
    auto onLine = [&](double l, double r, double t, double b) {
        for (const VUD::Page::ZOrdLineXY& z : page.ZOrderTable) {
            if (z.iZOrder < 0)
                continue;
            for (std::size_t k = 0; k < segments; ++k) {
                const VGHorLine& line = page.VGHorSegments[k];
                if (line.Source != z.iZOrder)
                    continue;
                if (std::fabs(t - line.Y) <= 3 && std::fabs(b - line.Y) <= 3 && l >= line.X1 - 3 && l <= line.X2 + 3 &&
                    r >= line.X1 - 3 && r <= line.X2 + 3)
                    return true;
            }
        }
        return false;
    };
    if (useFilledRect) {
        for (const PointF& p : points)
            if (!onLine(p.x, p.x, p.y, p.y))
                return false;
        return true;
    }
    const PointBounds b = BoundsOf(points);
    return onLine(b.left, b.right, b.top, b.bottom);
}

void ClipContourBounds(ClipContour& contour)
{
    double cl = -1, ct = -1, cr = 0, cb = 0;
    bool leftSet = false, topSet = false;
    for (const PointF& p : contour.points) {
        cr = std::max(cr, p.x);
        cb = std::max(cb, p.y);
        if (!leftSet || p.x < cl)
            cl = std::max(0.0, p.x);
        if (!topSet || p.y < ct)
            ct = std::max(0.0, p.y);
        leftSet = topSet = true;
    }
    contour.left = cl;
    contour.top = ct;
    contour.right = cr;
    contour.bottom = cb;
}

void InterpretPath(VUD::Page& page, const Options& options, const PathInput& in, const PathCall& call)
{
    if (call.zOrderPass && !call.fill)
        return;
    const agg::trans_affine& mtx = in.matrix;
    const double lw = std::sqrt(std::fabs(mtx.sx * mtx.sy - mtx.shy * mtx.shx)) * in.lineWidth;
    const int lwEMU = TruncToIntRange(12700 * lw);
    const double accuracy = options.GetVectGrAccuracy();

    // A stroke some of whose pieces the writer took over as table lines.
    bool zFilter = false;
    if (!call.fill && !call.survey)
        for (const VUD::Page::ZOrdLineXY& z : page.ZOrderTable)
            if (z.iZOrder == call.zOrder && (z.iX >= 0 || z.iY >= 0))
                zFilter = true;

    // Cleaning (and, for strokes, transforming) the points.
    const std::size_t n = std::min(in.points.size(), in.flags.size());
    agg::thread_scratch<PathLists> scratch;
    std::vector<PointF>& pts = scratch->pts;
    std::vector<PointF>& user = scratch->user;
    std::vector<unsigned char>& flags = scratch->flags;
    pts.reserve(n);
    flags.reserve(n);
    if (!call.fill)
        user.reserve(n);
    const bool withWidths = !call.fill && !call.survey && !call.zOrderPass;
    std::vector<int>& widths = scratch->widths;
    if (withWidths)
        widths.assign(n + 1, -1);
    Box box;
    if (call.fill) {
        const bool thin = call.zOrderPass && n % 2 == 0 && n > 20;
        for (std::size_t k = 0; k < n; ++k) {
            const PointF& p = in.points[k];
            box.Add(p, lw);
            const unsigned char f = in.flags[k];
            if (f == 1 && (thin || (k > 0 && Rdist(p, in.points[k - 1]) < 0.1)))
                continue;
            pts.push_back(p);
            flags.push_back(f);
        }
    } else {
        bool restart = false;
        std::size_t subFirst = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const PointF t = Transform(mtx, in.points[k]);
            unsigned char f = in.flags[k];
            if (zFilter) {
                bool drop = false;
                for (const VUD::Page::ZOrdLineXY& z : page.ZOrderTable)
                    if (z.iZOrder == call.zOrder &&
                        ((z.iX >= 0 && std::fabs(t.x - z.iX) < 2) || (z.iY >= 0 && std::fabs(t.y - z.iY) < 2)))
                        drop = true;
                if (drop) {
                    restart = true;
                    continue;
                }
            }
            if (restart) {
                f = 0;
                restart = false;
            }
            if (f == 1 && !pts.empty() && Rdist(t, pts.back()) < 0.2)
                continue;
            const std::size_t i = pts.size();
            if (f == 0)
                subFirst = i;
            if (withWidths && i > 0 && f != 0)
                widths[i - 1] =
                    iSegmentWidthTransformed(in.points[k], user.back(), t, pts.back(), mtx, in.lineWidth, accuracy);
            if (withWidths && f == 129 && Rdist(t, pts.empty() ? t : pts[subFirst]) > 0.01 && subFirst < i)
                widths[i] = iSegmentWidthTransformed(in.points[k], user[subFirst], t, pts[subFirst], mtx, in.lineWidth,
                                                     accuracy);
            pts.push_back(t);
            user.push_back(in.points[k]);
            flags.push_back(f);
            box.Add(t, lw);
        }
    }
    const std::size_t m = pts.size();
    if (m < 2)
        return;
    if (call.countPoints)
        page.PathPointCount += static_cast<std::int32_t>(m);
    if (call.zOrderPass && (m < 4 || m > 35))
        return;
    if (!call.fill && !call.survey && call.glyphPass)
        return;

    // The clip box.
    const ClipContour none;
    const ClipContour& contour = in.clip ? *in.clip : none;
    const double cl = contour.left, ct = contour.top, cr = contour.right, cb = contour.bottom;
    const PointF clipRect[4] = {{cl, cb}, {cr, cb}, {cr, ct}, {cl, ct}};
    const int clipLeft = TruncToIntRange(cl), clipTop = TruncToIntRange(ct), clipRight = TruncToIntRange(cr),
              clipBottom = TruncToIntRange(cb);

    // Visibility.
    if (box.maxX <= 0 && box.maxY <= 0)
        return;
    const bool visible =
        bRectsIntersect(box.minX, box.minY, box.maxX, box.maxY, clipLeft, clipTop, clipRight, clipBottom) ||
        PointInRect(box.minX, box.minY, clipLeft, clipTop, clipRight, clipBottom) ||
        (call.fill && PointInRect(clipLeft, clipTop, box.minX, box.minY, box.maxX, box.maxY));
    if (!visible)
        return;

    if (call.zOrderPass) {
        const PointBounds b = BoundsOf(pts);
        const int left = TruncToIntRange(b.left), right = TruncToIntRange(b.right), top = TruncToIntRange(b.top),
                  bottom = TruncToIntRange(b.bottom);
        const int w = right - left, h = bottom - top;
        if (m > 20 || w < 6 || h < 6 || std::max(w, h) < 13 || call.zOrder <= 0)
            return;
        int hits = 0;
        for (int i = 1; i <= 9; ++i)
            for (int j = 1; j <= 9; ++j) {
                const PointF s{left + i * w * 0.1, top + j * h * 0.1};
                if (PointInsidePath(s, pts.data(), static_cast<int>(m), 2, true) != 0 &&
                    PointInsidePath(s, clipRect, 4, 2, true) != 0)
                    ++hits;
            }
        if (hits < 65)
            return;
        page.PathZOrderLast = std::max(page.PathZOrderLast, call.zOrder);
        if (page.PathZOrderFirst == 0 || page.PathZOrderFirst > call.zOrder)
            page.PathZOrderFirst = call.zOrder;
        Shape block;
        block.iX1 = left;
        block.iX2 = right;
        block.iY1 = top;
        block.iY2 = bottom;
        block.iWidth = lwEMU;
        block.iType = 0;
        block.uColor = ToShapeColour(call.colour);
        block.iZOrder = call.zOrder;
        page.PathShapes->push_back(block);
        page.PathOutlines.push_back({call.zOrder, pts});
        return;
    }

    if (call.survey) {
        const int right = std::min(std::max(box.maxX, 0), clipRight);
        const int bottom = std::min(std::max(box.maxY, 0), clipBottom);
        page.DrawingRight = std::max(page.DrawingRight, right);
        page.DrawingBottom = std::max(page.DrawingBottom, bottom);
        if (box.minX < page.DrawingLeft || page.DrawingLeft < 0)
            page.DrawingLeft = std::max(box.minX, clipLeft);
        if (box.minY < page.DrawingTop || page.DrawingTop < 0)
            page.DrawingTop = std::max(box.minY, clipTop);
        if (options.GetSplitBkgrImage() && box.minX <= right && box.minY <= bottom)
            AddImageRect(box.minX, box.minY, right, bottom, page.ImageRects, call.interpreterZOrder, true);
        if (box.minX == right && box.minY == bottom)
            page.NeedsBackgroundImage = true;
        if (call.countVectorPoints)
            page.PathPointCount += static_cast<std::int32_t>(m);
        if (call.fill && !page.NeedsBackgroundImage && NeedsPicture(pts, flags, m, accuracy))
            page.NeedsBackgroundImage = true;
        return;
    }

    if (!call.fill) {
        const ClipPolygon clip = ChooseClip(in, clipRect, accuracy);
        const bool unclipped = !options.GetUseClippingPath() || clipRight < 21 || clipBottom < 21;
        Emitter out{page, call, lwEMU};
        std::size_t subFirst = 0;
        for (std::size_t k = 0; k < m; ++k) {
            if (flags[k] == 0)
                subFirst = k;
            PointF q;
            if (flags[k] == 129) {
                q = pts[subFirst];
            } else if (k + 1 < m && flags[k + 1] != 0) {
                q = pts[k + 1];
            } else {
                continue;
            }
            const int width = widths[k];
            if (unclipped)
                out.Segment(pts[k], q, width);
            else
                ClipSegment(clip, pts[k], q, accuracy, out, width);
        }
        return;
    }

    FillOutput(page, pts, flags, m, lwEMU, call, accuracy);
}

void Draw::DrawPathForRTF(Color colour, bool fill, bool zOrderPass, int zOrder, bool countPoints, bool survey)
{
    if (!pPage || !pState || (zOrderPass && !fill))
        return;
    // The blocks are part of the page's drawing: recorded once per
    // collection, not again by every later drawing of the page.
    if (zOrderPass && pPage->DrawingCollected)
        return;
    agg::thread_scratch<PathReads> reads;
    PathInput& input = reads->input;
    ClipPathReader clip(pState->ClipPath);
    int count = 0, subpaths = 0;
    if (fill) {
        ReadCurrentPathClipped(input.points, input.flags, count, subpaths);
    } else {
        // A stroke is read in user space and transformed point by point.
        agg::trans_affine identity;
        agg::conv_transform<agg::path_storage> untransformed(aggPath, identity);
        TransformedPathReader reader(untransformed);
        GetPathPointsAGG(input.points, input.flags, count, subpaths, reader, false, clip, pState->ClipFillRule,
                         iFillRule);
    }
    input.matrix = pState->CTM;
    input.lineWidth = pState->LineWidth;
    input.clip = &ReadClipContour();

    PathCall call;
    call.colour = colour;
    call.fill = fill;
    call.zOrderPass = zOrderPass;
    call.zOrder = zOrder;
    call.countPoints = countPoints;
    call.survey = survey;
    call.glyphPass = bGlyphPass;
    call.countVectorPoints = bCountVectorPoints;
    call.interpreterZOrder = iZOrder;
    call.cadConversion = pDocument->CADConversion;
    InterpretPath(*pPage, pDocument->ConvOptions, input, call);
}

bool Draw::PathInsideZordU()
{
    if (!pPage || !pState || pPage->ZOrderTable.empty())
        return false;
    std::vector<PointF> points;
    std::vector<unsigned char> flags;
    int count = 0, subpaths = 0;
    agg::conv_transform<agg::path_storage> transformed(aggPath, pState->CTM);
    TransformedPathReader reader(transformed);
    ClipPathReader clip(pState->ClipPath);
    GetPathPointsAGG(points, flags, count, subpaths, reader, false, clip, pState->ClipFillRule, iFillRule);
    return PointsOnTakenLine(*pPage, points, subpaths, pDocument->ConvOptions.GetUseFilledRect());
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
