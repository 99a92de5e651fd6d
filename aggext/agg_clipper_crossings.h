#pragma once
// A bound on the work of a Clipper intersection, counted before running it.
//
// Beyond its sweep, Clipper's work is in the output it builds: each
// crossing of two edges splits the output rings there, edges running
// along each other (or ending on one another) are joined, and joining the
// pieces walks along the rings. Paths whose edges meet each other many
// thousand times (a damaged content stream: a number grown huge, the
// operands of other operators read as points, rectangles stretched along
// one line) keep it busy for seconds or minutes where as many edges that
// never meet take milliseconds; the paths of real pages meet about two
// thousand times at most.
//
// clipper_crossings_exceed counts the meetings of the edges of two
// operands in Clipper's integers (each ring closed; the meetings of an
// operand with itself count too) that reach the box both operands share,
// by a sweep over x: pairs that cross, run along each other over some
// length, or where one ends on the other (not pairs that only share an
// end, as a ring's next edges do). The sweep stops once the count passes
// `most`, or once clipper_crossing_tests pairs of edges have been looked
// at (the meetings found so far are then scaled to all the edges).

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace agg {

// Pairs of edges a count looks at, at most.
constexpr std::uint64_t clipper_crossing_tests = 20000000;

namespace detail {

struct crossing_edge {
    double x0, y0, x1, y1;
    double x_min, x_max, y_min, y_max;
};

struct crossing_box {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
    void add(double x, double y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

// Adds the edges of the first `used` rings of `rings` that reach `box`
// to `edges`.
inline void crossing_edges(const ClipperLib::Paths& rings, std::size_t used, const crossing_box& box,
                           std::vector<crossing_edge>& edges)
{
    for (std::size_t r = 0; r < used && r < rings.size(); ++r) {
        const ClipperLib::Path& ring = rings[r];
        if (ring.size() < 3)
            continue;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const ClipperLib::IntPoint& p = ring[i];
            const ClipperLib::IntPoint& q = ring[(i + 1) % ring.size()];
            const double px = double(p.X), py = double(p.Y), qx = double(q.X), qy = double(q.Y);
            const crossing_edge e{
                px, py, qx, qy, std::min(px, qx), std::max(px, qx), std::min(py, qy), std::max(py, qy)};
            if (e.x_max < box.x0 || e.x_min > box.x1 || e.y_max < box.y0 || e.y_min > box.y1)
                continue;
            edges.push_back(e);
        }
    }
}

inline crossing_box crossing_bounds(const ClipperLib::Paths& rings, std::size_t used)
{
    crossing_box box;
    for (std::size_t r = 0; r < used && r < rings.size(); ++r)
        for (const ClipperLib::IntPoint& p : rings[r])
            box.add(double(p.X), double(p.Y));
    return box;
}

// The side of the line a-b on which c lies: 1, -1, or 0 on it.
inline int crossing_side(double ax, double ay, double bx, double by, double cx, double cy)
{
    const double v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return (v > 0) - (v < 0);
}

// Whether two edges whose boxes overlap meet: they cross, run along each
// other over some length, or one ends on the other (edges that only share
// an end, as a ring's next edges do, do not).
inline bool edges_meet(const crossing_edge& e, const crossing_edge& f)
{
    const int a = crossing_side(e.x0, e.y0, e.x1, e.y1, f.x0, f.y0);
    const int b = crossing_side(e.x0, e.y0, e.x1, e.y1, f.x1, f.y1);
    if (a * b > 0)
        return false;
    const int c = crossing_side(f.x0, f.y0, f.x1, f.y1, e.x0, e.y0);
    const int d = crossing_side(f.x0, f.y0, f.x1, f.y1, e.x1, e.y1);
    if (c * d > 0)
        return false;
    if (a * b == 0 || c * d == 0) {
        if (a == 0 && b == 0)
            return std::max(e.x_min, f.x_min) < std::min(e.x_max, f.x_max) ||
                   std::max(e.y_min, f.y_min) < std::min(e.y_max, f.y_max);
        if ((e.x0 == f.x0 && e.y0 == f.y0) || (e.x0 == f.x1 && e.y0 == f.y1) || (e.x1 == f.x0 && e.y1 == f.y0) ||
            (e.x1 == f.x1 && e.y1 == f.y1))
            return false;
    }
    return true;
}

// Whether two edges cross each other properly: each one's ends lie on
// either side of the other's line.
inline bool edges_cross(const crossing_edge& e, const crossing_edge& f)
{
    return crossing_side(e.x0, e.y0, e.x1, e.y1, f.x0, f.y0) * crossing_side(e.x0, e.y0, e.x1, e.y1, f.x1, f.y1) < 0 &&
           crossing_side(f.x0, f.y0, f.x1, f.y1, e.x0, e.y0) * crossing_side(f.x0, f.y0, f.x1, f.y1, e.x1, e.y1) < 0;
}

inline bool boxes_overlap(const crossing_edge& e, const crossing_edge& f)
{
    return e.x_min <= f.x_max && f.x_min <= e.x_max && e.y_min <= f.y_max && f.y_min <= e.y_max;
}

// The pairs of `edges` whose boxes overlap and that `pair` takes, by a
// sweep over x: counted until they pass `most`, or estimated once the tests
// run out.
template <class Pair>
inline std::size_t count_pairs_swept(std::vector<crossing_edge>& edges, std::size_t most, const Pair& pair)
{
    std::sort(edges.begin(), edges.end(),
              [](const crossing_edge& a, const crossing_edge& b) { return a.x_min < b.x_min; });
    std::vector<const crossing_edge*> open;
    std::size_t crossings = 0;
    std::uint64_t tests = 0;
    for (std::size_t n = 0; n < edges.size(); ++n) {
        const crossing_edge& e = edges[n];
        std::size_t kept = 0;
        for (const crossing_edge* f : open) {
            if (f->x_max < e.x_min)
                continue;
            open[kept++] = f;
            ++tests;
            if (f->y_max < e.y_min || f->y_min > e.y_max)
                continue;
            if (pair(e, *f) && ++crossings > most)
                return crossings;
        }
        open.resize(kept);
        open.push_back(&e);
        if (tests > clipper_crossing_tests)
            return static_cast<std::size_t>(double(crossings) * double(edges.size()) / double(n + 1));
    }
    return crossings;
}

// The meetings of `edges`: pairs that cross, run along each other, or
// where one ends on the other (not pairs that only share an end), counted
// until they pass `most`, or estimated once the tests run out.
inline std::size_t count_crossings(std::vector<crossing_edge>& edges, std::size_t most)
{
    return count_pairs_swept(edges, most, edges_meet);
}

// count_pairs_swept's count, found otherwise: the edges are binned in a grid of about as many cells as edges, and only
// edges of one cell are paired, each pair in the one cell holding the
// lower left corner of the overlap of their boxes (which both boxes reach):
// the pairs a sweep over x would test, at the cost of the edges' near
// neighbours only, where a sweep pays for every edge reaching over the
// same x (the steep sides of a curve of many short edges). Edges reaching
// over many cells (long edges across many others) are swept instead. Past
// the tests the estimates of the two differ.
template <class Pair>
inline std::size_t count_pairs_gridded(std::vector<crossing_edge>& edges, std::size_t most, const Pair& pair)
{
    const std::size_t n = edges.size();
    if (n < 2)
        return 0;
    double x0 = edges[0].x_min, y0 = edges[0].y_min, x1 = edges[0].x_max, y1 = edges[0].y_max;
    for (const crossing_edge& e : edges) {
        x0 = std::min(x0, e.x_min);
        y0 = std::min(y0, e.y_min);
        x1 = std::max(x1, e.x_max);
        y1 = std::max(y1, e.y_max);
    }
    const std::size_t side = std::max<std::size_t>(1, std::min<std::size_t>(2048, std::size_t(std::sqrt(double(n)))));
    const double cw = (x1 - x0) / double(side), ch = (y1 - y0) / double(side);
    auto column = [&](double x) {
        return cw > 0 ? std::min(side - 1, std::size_t(std::max(0.0, (x - x0) / cw))) : std::size_t(0);
    };
    auto row = [&](double y) {
        return ch > 0 ? std::min(side - 1, std::size_t(std::max(0.0, (y - y0) / ch))) : std::size_t(0);
    };
    // Cells each edge reaches, counted first: over a bound, the sweep.
    std::vector<std::uint32_t> start(side * side + 1, 0);
    std::uint64_t entries = 0;
    const std::uint64_t bound = 16 * std::uint64_t(n) + 1024;
    for (const crossing_edge& e : edges) {
        const std::size_t c0 = column(e.x_min), c1 = column(e.x_max), r0 = row(e.y_min), r1 = row(e.y_max);
        entries += std::uint64_t(c1 - c0 + 1) * (r1 - r0 + 1);
        if (entries > bound)
            return count_pairs_swept(edges, most, pair);
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                ++start[r * side + c + 1];
    }
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<std::uint32_t> cells(static_cast<std::size_t>(entries));
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < n; ++k) {
        const crossing_edge& e = edges[k];
        const std::size_t c0 = column(e.x_min), c1 = column(e.x_max), r0 = row(e.y_min), r1 = row(e.y_max);
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                cells[fill[r * side + c]++] = std::uint32_t(k);
    }
    std::size_t crossings = 0;
    std::uint64_t tests = 0;
    for (std::size_t cell = 0; cell < side * side; ++cell) {
        const std::size_t r = cell / side, c = cell % side;
        for (std::uint32_t i = start[cell]; i < start[cell + 1]; ++i) {
            const crossing_edge& e = edges[cells[i]];
            for (std::uint32_t j = i + 1; j < start[cell + 1]; ++j) {
                const crossing_edge& f = edges[cells[j]];
                ++tests;
                if (!boxes_overlap(e, f) || column(std::max(e.x_min, f.x_min)) != c ||
                    row(std::max(e.y_min, f.y_min)) != r)
                    continue;
                if (pair(e, f) && ++crossings > most)
                    return crossings;
            }
        }
        if (tests > clipper_crossing_tests)
            return static_cast<std::size_t>(double(crossings) * double(side * side) / double(cell + 1));
    }
    return crossings;
}

} // namespace detail

// Whether the edges of the first `used` rings of `a` cross each other
// properly (not only touching or running along each other) more than `most`
// times.
inline bool clipper_self_crossings_exceed(const ClipperLib::Paths& a, std::size_t used, std::size_t most)
{
    const detail::crossing_box box = detail::crossing_bounds(a, used);
    if (!(box.x0 <= box.x1 && box.y0 <= box.y1))
        return false;
    std::vector<detail::crossing_edge> edges;
    detail::crossing_edges(a, used, box, edges);
    return detail::count_pairs_gridded(edges, most, detail::edges_cross) > most;
}

// Whether the edges of the first `used_a` rings of `a` and the first
// `used_b` of `b` cross each other more than `most` times in the box the
// two share.
inline bool clipper_crossings_exceed(const ClipperLib::Paths& a, std::size_t used_a, const ClipperLib::Paths& b,
                                     std::size_t used_b, std::size_t most)
{
    const detail::crossing_box box_a = detail::crossing_bounds(a, used_a), box_b = detail::crossing_bounds(b, used_b);
    detail::crossing_box shared;
    shared.x0 = std::max(box_a.x0, box_b.x0);
    shared.y0 = std::max(box_a.y0, box_b.y0);
    shared.x1 = std::min(box_a.x1, box_b.x1);
    shared.y1 = std::min(box_a.y1, box_b.y1);
    if (!(shared.x0 <= shared.x1 && shared.y0 <= shared.y1))
        return false;
    std::vector<detail::crossing_edge> edges;
    std::size_t points = 0;
    for (std::size_t r = 0; r < used_a && r < a.size(); ++r)
        points += a[r].size();
    for (std::size_t r = 0; r < used_b && r < b.size(); ++r)
        points += b[r].size();
    edges.reserve(points);
    detail::crossing_edges(a, used_a, shared, edges);
    detail::crossing_edges(b, used_b, shared, edges);
    return detail::count_crossings(edges, most) > most;
}

} // namespace agg
