#pragma once
// Boolean operations on two AGG vertex sources through the Clipper library
// (Debian's libpolyclipping): the result is a set of closed polygons, holes
// oriented opposite to their outers so that the non-zero rule keeps them
// open. Each operand has its own fill type; coordinates are multiplied by
// 10^scaling_factor and rounded to Clipper's 64-bit integers, so a scaling
// factor of 2 makes the result exact to 1/100 of a unit.
//
// Coordinates are clamped to a range Clipper computes exactly in, and a
// coordinate that is not finite drops its operand's polygon. Clipper's own
// exceptions never leave the adaptor: an operation that fails gives an
// empty result. Open subpaths count as closed, as a rasteriser fills them.
//
// The intersection of an upright rectangle with convex rings well inside it
// is given without running Clipper, point for point as Clipper gives it
// (see rect_ring_intersection). An intersection of operands whose edges
// cross each other tens of thousands of times is not computed: the meeting
// of their boxes stands for it, and too_costly() tells (see
// clipper_crossings_exceed).

#include <agg_basics.h>

#include "aggext/agg_clipper_crossings.h"
#include "aggext/agg_thread_scratch.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace agg {

enum clipper_op_e { clipper_or, clipper_and, clipper_xor, clipper_a_minus_b, clipper_b_minus_a };
enum clipper_PolyFillType { clipper_even_odd, clipper_non_zero, clipper_positive, clipper_negative };

// std::llround for |v| <= 2^62 (the adaptor's clamped coordinates), without
// the library call: halves round away from zero.
inline long long clipper_round(double v)
{
    long long i = static_cast<long long>(v);
    // Exact: the part of v after its integer part.
    const double rest = v - static_cast<double>(i);
    if (rest >= 0.5)
        ++i;
    else if (rest <= -0.5)
        --i;
    return i;
}

// The factor that keeps `digits` decimal digits of a coordinate.
inline double clipper_scale(int digits)
{
    return std::pow(10.0, digits);
}

// A coordinate multiplied by `scaling`, clamped to a range Clipper computes
// exactly in (far outside any device) and rounded.
inline ClipperLib::cInt clipper_to_int(double v, double scaling)
{
    constexpr double kLimit = 1e15;
    v *= scaling;
    if (v > kLimit)
        v = kLimit;
    if (v < -kLimit)
        v = -kLimit;
    return ClipperLib::cInt(clipper_round(v));
}

// The closed subpaths of `source` (rewound to `path_id`) with more than two
// finite points, multiplied by `scaling` and rounded, into the first
// elements of `out` (whose other elements are spare room); their number.
// Open subpaths count as closed. With `most` given, the reading stops once
// more than that many points are read, answering clipper_too_many. With
// `vertices` given, it is set to the number of vertices read.
constexpr std::size_t clipper_too_many = static_cast<std::size_t>(-1);
template <class VS>
std::size_t clipper_collect(VS& source, unsigned path_id, double scaling, ClipperLib::Paths& out,
                            std::size_t most = clipper_too_many, std::size_t* vertices = nullptr)
{
    source.rewind(path_id);
    std::size_t used = 0, read = 0;
    bool open = false;
    bool bad = false;
    double x = 0, y = 0;
    auto flush = [&] {
        if (open && !bad && out[used].size() > 2)
            ++used;
        open = false;
        bad = false;
    };
    for (;;) {
        const unsigned cmd = source.vertex(&x, &y);
        if (is_stop(cmd))
            break;
        if (is_move_to(cmd))
            flush();
        if (is_vertex(cmd)) {
            if (++read > most)
                return clipper_too_many;
            if (!std::isfinite(x) || !std::isfinite(y)) {
                bad = true;
                continue;
            }
            if (!open) {
                if (used == out.size())
                    out.emplace_back();
                out[used].clear();
                // Most subpaths are short: room for them at once.
                if (out[used].capacity() == 0)
                    out[used].reserve(16);
                open = true;
            }
            out[used].push_back(ClipperLib::IntPoint(clipper_to_int(x, scaling), clipper_to_int(y, scaling)));
        } else if (is_end_poly(cmd)) {
            flush();
        }
    }
    flush();
    if (vertices)
        *vertices = read;
    return used;
}

namespace detail {

// A clipper and operand buffers kept by a thread for its next operation
// (see thread_scratch).
struct clipper_scratch {
    ClipperLib::Paths a, b;
    // The frame that stands for an operand (see box_relation).
    ClipperLib::Paths frame = ClipperLib::Paths(1);
    // An operand cut down to the other's box (see box_relation::near_box),
    // and which of a ring's edges meet that box.
    ClipperLib::Paths reduced;
    std::vector<unsigned char> near;
    // Room for checking a cut operand (see box_relation::distinct_bottoms).
    std::vector<ClipperLib::cInt> heights;
    ClipperLib::Path ring;

    ClipperLib::Clipper& clipper()
    {
        if (!m_clipper)
            m_clipper = std::make_unique<ClipperLib::Clipper>();
        return *m_clipper;
    }
    // The next operation gets a new clipper.
    void discard() { m_clipper.reset(); }

    // The operand buffers are emptied by the operation itself.
    void clear() {}
    bool oversized() const
    {
        std::size_t room = a.capacity() + b.capacity() + reduced.capacity() + near.capacity() / 16;
        for (const ClipperLib::Paths* paths : {&a, &b, &reduced})
            for (const ClipperLib::Path& path : *paths)
                room += path.capacity();
        return room > kKeptPoints;
    }

    static constexpr std::size_t kKeptPoints = 65536;

private:
    std::unique_ptr<ClipperLib::Clipper> m_clipper;
};

// The intersection of an upright rectangle with a few convex rings lying
// well inside it needs no sweep: the rectangle's edges never meet a ring,
// and the result is the rings as Clipper gives them. That is, each ring
// without its repeated points and the middle points of straight runs; the
// rings in the order of their lowest points (largest y first); outers with
// a non-negative area by ClipperLib::Area, holes with a negative one; each
// ring ending at its top point (smallest y, of two the one of larger x).
// Under the non-zero rule a hole running the way its outer runs is filled
// and gives nothing. Shapes that Clipper's rounding could make meet (points
// nearer than two units to another edge at their height, to the
// rectangle's sides), lowest points at one height, rings inside holes,
// partly overlapping rings, and large or many rings are left to Clipper.
class rect_ring_intersection {
public:
    // Clipper's intersection of `rect` (`rectCount` paths) and `rings` (the
    // first `ringCount` paths) into `out`; false, with `out` untouched, for
    // operands this does not know the result of.
    static bool solve(const ClipperLib::Paths& rect, std::size_t rectCount, const ClipperLib::Paths& rings,
                      std::size_t ringCount, bool evenOdd, ClipperLib::Paths& out)
    {
        ClipperLib::cInt x0, y0, x1, y1;
        if (rectCount != 1 || !upright_rect(rect[0], x0, y0, x1, y1))
            return false;
        struct paths_sink {
            ClipperLib::Paths& out;
            bool first;
            void ring(std::size_t n)
            {
                if (first)
                    out.clear();
                first = false;
                out.emplace_back();
                out.back().reserve(n);
            }
            void point(ClipperLib::cInt x, ClipperLib::cInt y) { out.back().emplace_back(x, y); }
        } sink{out, true};
        if (!solve(x0, y0, x1, y1, rings, ringCount, evenOdd, sink))
            return false;
        if (sink.first)
            out.clear();
        return true;
    }

    // The same for the rectangle from (x0, y0) to (x1, y1), the result handed
    // to `sink` ring by ring: sink.ring(n), then sink.point(x, y) n times.
    // Nothing reaches the sink when this answers false.
    template <class Sink>
    static bool solve(ClipperLib::cInt rx0, ClipperLib::cInt ry0, ClipperLib::cInt rx1, ClipperLib::cInt ry1,
                      const ClipperLib::Paths& rings, std::size_t ringCount, bool evenOdd, Sink& sink)
    {
        if (ringCount == 0 || ringCount > kMaxRings || !(rx0 < rx1 && ry0 < ry1))
            return false;
        std::size_t total = 0;
        for (std::size_t i = 0; i < ringCount; ++i)
            total += rings[i].size();
        if (total > max_points)
            return false;
        rect_ring_intersection work;
        for (std::size_t i = 0; i < ringCount; ++i) {
            if (!work.add_ring(rings[i]))
                return false;
            const ring& r = work.m_rings[i];
            if (r.x0 < rx0 + kMargin || r.x1 > rx1 - kMargin || r.y0 <= ry0 || r.y1 >= ry1)
                return false;
        }
        if (!work.nest() || !work.separated())
            return false;
        // The order of the lowest points, none at the height of another.
        std::size_t order[kMaxRings];
        const std::size_t count = work.m_count;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t k = i;
            for (; k > 0 && work.m_rings[order[k - 1]].y1 < work.m_rings[i].y1; --k)
                order[k] = order[k - 1];
            if (k > 0 && work.m_rings[order[k - 1]].y1 == work.m_rings[i].y1)
                return false;
            order[k] = i;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const ring& r = work.m_rings[order[i]];
            const bool hole = r.parent >= 0;
            if (hole && !evenOdd && r.turn == work.m_rings[r.parent].turn)
                continue;
            work.emit(r, !hole, sink);
        }
        return true;
    }

    // The most points the rings may have together.
    static constexpr std::size_t max_points = 64;

private:
    typedef ClipperLib::cInt cInt;
    typedef ClipperLib::IntPoint IntPoint;
    // A point of the rings worked on (left uninitialised until used).
    struct point {
        cInt X, Y;
        bool operator==(const point& o) const { return X == o.X && Y == o.Y; }
    };

    static constexpr std::size_t kMaxRings = 8;
    // Beyond this, areas summed in doubles (as Clipper sums them) could be
    // inexact.
    static constexpr cInt kMaxCoordinate = cInt(1) << 22;
    static constexpr cInt kMargin = 2;

    struct ring {
        std::size_t begin, size; // points begin .. begin + size, the first again after them
        cInt x0, y0, x1, y1;
        int turn;   // the sign of every turn
        int parent; // the ring this one is a hole in, or -1
    };

    static cInt cross(const point& o, const point& a, const point& b)
    {
        return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
    }

    static bool upright_rect(const ClipperLib::Path& path, cInt& x0, cInt& y0, cInt& x1, cInt& y1)
    {
        IntPoint c[4];
        std::size_t n = 0;
        for (const IntPoint& p : path) {
            if (n > 0 && p == c[n - 1])
                continue;
            if (n == 4) {
                if (p == c[0])
                    continue;
                return false;
            }
            c[n++] = p;
        }
        if (n != 4)
            return false;
        const bool horizontalFirst = c[0].Y == c[1].Y && c[1].X == c[2].X && c[2].Y == c[3].Y && c[3].X == c[0].X;
        const bool verticalFirst = c[0].X == c[1].X && c[1].Y == c[2].Y && c[2].X == c[3].X && c[3].Y == c[0].Y;
        if (!horizontalFirst && !verticalFirst)
            return false;
        x0 = std::min(c[0].X, c[2].X);
        x1 = std::max(c[0].X, c[2].X);
        y0 = std::min(c[0].Y, c[2].Y);
        y1 = std::max(c[0].Y, c[2].Y);
        return x0 < x1 && y0 < y1;
    }

    // The ring as Clipper keeps it, when it is strictly convex and runs
    // round once.
    bool add_ring(const ClipperLib::Path& path)
    {
        point* v = m_points + m_used;
        std::size_t n = 0;
        for (const IntPoint& p : path) {
            if (!(p.X > -kMaxCoordinate && p.X < kMaxCoordinate && p.Y > -kMaxCoordinate && p.Y < kMaxCoordinate))
                return false;
            if (n == 0 || p.X != v[n - 1].X || p.Y != v[n - 1].Y)
                v[n++] = point{p.X, p.Y};
        }
        while (n > 1 && v[n - 1] == v[0])
            --n;
        // Middle points of straight runs go; a run that turns back (a
        // spike) is left to Clipper. Every other point turns the same way.
        int turn = 0;
        bool mixed = false;
        for (std::size_t i = 0; n >= 3 && i < n;) {
            const point& a = v[i == 0 ? n - 1 : i - 1];
            const point& c = v[i + 1 == n ? 0 : i + 1];
            const cInt bend = cross(a, v[i], c);
            if (bend != 0) {
                const int t = bend > 0 ? 1 : -1;
                mixed = mixed || (turn != 0 && t != turn);
                turn = t;
                ++i;
                continue;
            }
            if ((v[i].X - a.X) * (c.X - v[i].X) + (v[i].Y - a.Y) * (c.Y - v[i].Y) <= 0)
                return false;
            std::copy(v + i + 1, v + n, v + i);
            --n;
            i = 0;
            turn = 0;
            mixed = false;
        }
        if (n < 3 || mixed)
            return false;
        v[n] = v[0];
        ring r;
        r.begin = m_used;
        r.size = n;
        r.x0 = r.x1 = v[0].X;
        r.y0 = r.y1 = v[0].Y;
        r.parent = -1;
        r.turn = turn;
        // Turning one way all along, a ring whose edges change between up
        // and down twice goes round once.
        int changes = 0;
        int last = 0;
        for (std::size_t i = 0; i < n; ++i) {
            r.x0 = std::min(r.x0, v[i].X);
            r.x1 = std::max(r.x1, v[i].X);
            r.y0 = std::min(r.y0, v[i].Y);
            r.y1 = std::max(r.y1, v[i].Y);
            const cInt dy = v[i + 1].Y - v[i].Y;
            const int sign = dy > 0 ? 1 : dy < 0 ? -1 : 0;
            if (sign == 0)
                continue;
            if (last != 0 && sign != last)
                ++changes;
            last = sign;
        }
        // The change from the last edge to the first.
        for (std::size_t i = 0; i < n; ++i) {
            const cInt dy = v[i + 1].Y - v[i].Y;
            if (dy != 0) {
                changes += (dy > 0 ? 1 : -1) != last;
                break;
            }
        }
        if (changes != 2)
            return false;
        m_rings[m_count++] = r;
        m_used += n + 1;
        return true;
    }

    // Whether every point of `r` lies strictly inside the convex ring
    // `outer`.
    bool all_inside(const ring& outer, const ring& r) const
    {
        const point* v = m_points + outer.begin;
        for (std::size_t k = 0; k < r.size; ++k) {
            const point& q = m_points[r.begin + k];
            for (std::size_t i = 0; i < outer.size; ++i) {
                const cInt c = cross(v[i], v[i + 1], q);
                if (outer.turn > 0 ? c <= 0 : c >= 0)
                    return false;
            }
        }
        return true;
    }

    // Every two rings apart, or one a hole in the other; no ring inside a
    // hole, none a hole in two.
    bool nest()
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            for (std::size_t j = i + 1; j < m_count; ++j) {
                ring &a = m_rings[i], &b = m_rings[j];
                if (a.x1 + kMargin <= b.x0 || b.x1 + kMargin <= a.x0 || a.y1 < b.y0 || b.y1 < a.y0)
                    continue;
                ring* hole = all_inside(a, b) ? &b : all_inside(b, a) ? &a : nullptr;
                if (!hole || hole->parent >= 0)
                    return false;
                hole->parent = int(hole == &b ? i : j);
            }
        }
        for (std::size_t i = 0; i < m_count; ++i)
            if (m_rings[i].parent >= 0 && m_rings[m_rings[i].parent].parent >= 0)
                return false;
        return true;
    }

    // Every point at least kMargin from every edge at its height but its
    // own two.
    bool separated() const
    {
        // Each edge's height range and its x step per unit of height.
        cInt low[max_points + kMaxRings], high[max_points + kMaxRings];
        double step[max_points + kMaxRings];
        for (std::size_t j = 0; j < m_count; ++j) {
            const ring& o = m_rings[j];
            for (std::size_t e = o.begin; e < o.begin + o.size; ++e) {
                const point& a = m_points[e];
                const point& b = m_points[e + 1];
                low[e] = std::min(a.Y, b.Y);
                high[e] = std::max(a.Y, b.Y);
                step[e] = a.Y == b.Y ? 0.0 : double(b.X - a.X) / double(b.Y - a.Y);
            }
        }
        for (std::size_t i = 0; i < m_count; ++i) {
            const ring& r = m_rings[i];
            for (std::size_t k = r.begin; k < r.begin + r.size; ++k) {
                const point& p = m_points[k];
                // The point's own edges: k - 1 (the ring's last for its
                // first point) and k.
                const std::size_t before = k == r.begin ? r.begin + r.size - 1 : k - 1;
                for (std::size_t j = 0; j < m_count; ++j) {
                    const ring& o = m_rings[j];
                    if (p.Y < o.y0 || p.Y > o.y1 || p.X < o.x0 - kMargin || p.X > o.x1 + kMargin)
                        continue;
                    for (std::size_t e = o.begin; e < o.begin + o.size; ++e) {
                        if (p.Y < low[e] || p.Y > high[e] || e == k || e == before)
                            continue;
                        const point& a = m_points[e];
                        const point& b = m_points[e + 1];
                        double d;
                        if (a.Y == b.Y) {
                            const cInt lo = std::min(a.X, b.X), hi = std::max(a.X, b.X);
                            d = p.X < lo ? double(lo - p.X) : p.X > hi ? double(p.X - hi) : 0.0;
                        } else {
                            d = std::fabs(double(a.X) + step[e] * double(p.Y - a.Y) - double(p.X));
                        }
                        if (d < double(kMargin))
                            return false;
                    }
                }
            }
        }
        return true;
    }

    // The ring as Clipper gives it: turned so that its area by
    // ClipperLib::Area is non-negative for an outer, negative for a hole,
    // and ending at its top point.
    template <class Sink> void emit(const ring& r, bool outer, Sink& sink) const
    {
        const point* v = m_points + r.begin;
        const std::size_t n = r.size;
        cInt area = 0; // -2 * ClipperLib::Area
        std::size_t top = 0;
        for (std::size_t i = 0; i < n; ++i) {
            area += (v[i + 1].X + v[i].X) * (v[i].Y - v[i + 1].Y);
            if (v[i].Y < v[top].Y || (v[i].Y == v[top].Y && v[i].X > v[top].X))
                top = i;
        }
        const bool reverse = (area <= 0) != outer;
        sink.ring(n);
        for (std::size_t k = 0; k < n; ++k) {
            const point& p = reverse ? v[top >= k + 1 ? top - k - 1 : top + n - k - 1]
                                     : v[top + k + 1 < n ? top + k + 1 : top + k + 1 - n];
            sink.point(p.X, p.Y);
        }
    }

    // The rings' points, each ring's first again after its last.
    point m_points[max_points + kMaxRings];
    std::size_t m_used = 0;
    ring m_rings[kMaxRings];
    std::size_t m_count = 0;
};

// The intersection of two operands where one lies wholly outside the
// other's box, or wholly inside the other's region clear of its edges,
// needs no sweep over the other's edges:
// - boxes that meet in no area: the intersection is empty;
// - `inner` inside `outer` (no edge of `outer` within kMargin of inner's
//   box, and that box's centre inside `outer` under its rule): the
//   intersection is inner's own region, which the clipper gives for inner
//   and that box as it gives it for inner and `outer`. Only inner's edges
//   reach the result, and the sweep meets outer's edges nowhere near them.
//   Rings whose lowest points share a height, and rings crossing
//   themselves or one another (whose crossings the clipper rounds into the
//   heights it sweeps, of which outer has its own), are left to the full
//   sweep: what the clipper gives for them could depend on outer's edges.
// So a fill inside a clip of thousands of points (a form's clip of curves,
// a lettering) costs the points of the fill and one reading of the clip's.
class box_relation {
public:
    typedef ClipperLib::cInt cInt;
    typedef ClipperLib::IntPoint IntPoint;

    struct box {
        cInt x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool empty() const { return !(x0 <= x1 && y0 <= y1); }
        box grown(cInt by) const
        {
            box b;
            b.x0 = x0 - by;
            b.y0 = y0 - by;
            b.x1 = x1 + by;
            b.y1 = y1 + by;
            return b;
        }
    };

    // Units kept clear between inner's box and outer's edges.
    static constexpr cInt kMargin = 4;
    // Rings of more points are left to the clipper (the checks are
    // quadratic in them).
    static constexpr std::size_t kMaxInnerPoints = 256;

    static box bounds(const ClipperLib::Paths& paths, std::size_t used)
    {
        box b;
        bool first = true;
        for (std::size_t i = 0; i < used; ++i)
            for (const IntPoint& p : paths[i]) {
                if (first) {
                    b.x0 = b.x1 = p.X;
                    b.y0 = b.y1 = p.Y;
                    first = false;
                    continue;
                }
                b.x0 = std::min(b.x0, p.X);
                b.x1 = std::max(b.x1, p.X);
                b.y0 = std::min(b.y0, p.Y);
                b.y1 = std::max(b.y1, p.Y);
            }
        return b;
    }

    // Edges per run of run_boxes.
    static constexpr std::size_t kRun = 32;
    // Runs per group of run_boxes.
    static constexpr std::size_t kGroup = 16;
    // For each ring, the boxes of its runs of kRun edges: run c holds the
    // edges from point c * kRun on and the points they join (the last run
    // ends at the ring's first point); and the boxes of groups of kGroup
    // runs (group g holds runs g * kGroup on, the box of their boxes), so
    // that a check far from most of a ring of many thousand points passes
    // over it a group at a time.
    struct run_boxes {
        std::vector<std::vector<box>> runs, groups;
    };

    static void index(const ClipperLib::Paths& paths, std::size_t used, run_boxes& boxes)
    {
        boxes.runs.resize(used);
        boxes.groups.resize(used);
        for (std::size_t i = 0; i < used; ++i) {
            const ClipperLib::Path& ring = paths[i];
            const std::size_t n = ring.size();
            std::vector<box>& runs = boxes.runs[i];
            std::vector<box>& groups = boxes.groups[i];
            runs.clear();
            groups.clear();
            for (std::size_t start = 0; start < n; start += kRun) {
                const std::size_t end = std::min(start + kRun, n);
                box b;
                b.x0 = b.x1 = ring[start].X;
                b.y0 = b.y1 = ring[start].Y;
                for (std::size_t k = start + 1; k <= end; ++k) {
                    const IntPoint& p = ring[k == n ? 0 : k];
                    b.x0 = std::min(b.x0, p.X);
                    b.x1 = std::max(b.x1, p.X);
                    b.y0 = std::min(b.y0, p.Y);
                    b.y1 = std::max(b.y1, p.Y);
                }
                if (runs.size() % kGroup == 0) {
                    groups.push_back(b);
                } else {
                    box& g = groups.back();
                    g.x0 = std::min(g.x0, b.x0);
                    g.x1 = std::max(g.x1, b.x1);
                    g.y0 = std::min(g.y0, b.y0);
                    g.y1 = std::max(g.y1, b.y1);
                }
                runs.push_back(b);
            }
        }
    }

    // Whether two closed boxes share no point.
    static bool apart_closed(const box& a, const box& b)
    {
        return a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0;
    }

    // Whether `r` lies in one of the eight cells round `w` that the lines
    // of w's sides make (w itself is no such cell).
    static bool in_one_cell(const box& r, const box& w)
    {
        const bool xMiddle = r.x0 >= w.x0 && r.x1 <= w.x1, yMiddle = r.y0 >= w.y0 && r.y1 <= w.y1;
        const bool xBand = r.x1 < w.x0 || r.x0 > w.x1 || xMiddle;
        const bool yBand = r.y1 < w.y0 || r.y0 > w.y1 || yMiddle;
        return xBand && yBand && !(xMiddle && yMiddle);
    }

    // Whether two boxes share no area (an empty box shares none).
    static bool apart(const box& a, const box& b)
    {
        return a.empty() || b.empty() || a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
    }

    // Whether inner's region lies inside outer's, clear of outer's edges
    // and safe to intersect with `frame` (inner's box grown by kMargin) in
    // place of outer; frame is set when so.
    // With `outerRuns` (outer's run_boxes), groups and runs of edges whose
    // box misses the frame are passed over, their winding step taken from
    // their ends. `outside`, when given, is set when the frame lies clear of
    // outer's edges and outside its region: the two share no area.
    static bool inside(const ClipperLib::Paths& inner, std::size_t innerUsed, const box& innerBox,
                       const ClipperLib::Paths& outer, std::size_t outerUsed, bool outerEvenOdd, box& frame,
                       const run_boxes* outerRuns = nullptr, bool* outside = nullptr)
    {
        if (outside)
            *outside = false;
        if (innerUsed == 0 || innerBox.empty() || outerUsed == 0)
            return false;
        const box f = innerBox.grown(kMargin);
        // The centre, doubled (integer), for the winding count.
        const cInt cx2 = f.x0 + f.x1, cy2 = f.y0 + f.y1;
        int winding = 0;
        // The winding step of the edges from point `from` to point `to`
        // (an index past the end: the first point) when their box `r`
        // shares no point with f: no edge meets f, and as f holds the
        // centre, r lies wholly to one side of it or above or below it.
        // Edges wholly to the left cross the ray nowhere; edges wholly to
        // the right cross it wherever they change sides of the centre's
        // height, up (+1) or down (-1), which sums to the change between
        // the first point and the last.
        auto passed = [cx2, cy2](const box& r, const ClipperLib::Path& ring, std::size_t from, std::size_t to) {
            if (2 * r.x0 <= cx2)
                return 0;
            const IntPoint& last = ring[to >= ring.size() ? 0 : to];
            return int(2 * last.Y > cy2) - int(2 * ring[from].Y > cy2);
        };
        for (std::size_t i = 0; i < outerUsed; ++i) {
            const ClipperLib::Path& ring = outer[i];
            const std::size_t n = ring.size();
            for (std::size_t k = 0; k < n; ++k) {
                if (outerRuns && k % kRun == 0) {
                    const std::size_t group = kRun * kGroup;
                    if (k % group == 0) {
                        const box& g = outerRuns->groups[i][k / group];
                        if (apart_closed(g, f)) {
                            winding += passed(g, ring, k, k + group);
                            k += group - 1;
                            continue;
                        }
                    }
                    const box& r = outerRuns->runs[i][k / kRun];
                    if (apart_closed(r, f)) {
                        winding += passed(r, ring, k, k + kRun);
                        k += kRun - 1;
                        continue;
                    }
                }
                const IntPoint& a = ring[k];
                const IntPoint& b = ring[k + 1 == n ? 0 : k + 1];
                if (meets(a, b, f))
                    return false;
                winding += crossing(a, b, cx2, cy2);
            }
        }
        if (outerEvenOdd ? (winding % 2) == 0 : winding == 0) {
            if (outside)
                *outside = true;
            return false;
        }
        if (!plain(inner, innerUsed))
            return false;
        frame = f;
        return true;
    }

    // The frame as a ring.
    static void frame_ring(const box& f, ClipperLib::Path& out)
    {
        out.clear();
        out.push_back(IntPoint(f.x0, f.y0));
        out.push_back(IntPoint(f.x1, f.y0));
        out.push_back(IntPoint(f.x1, f.y1));
        out.push_back(IntPoint(f.x0, f.y1));
    }

    // Operands of fewer points are swept whole.
    static constexpr std::size_t kReduceFrom = 256;
    // What near_box answers for an operand left whole.
    static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

    // The rings of `source` (its first `used`) cut down to the part near
    // `small` (a box holding the other operand), into the first elements of
    // `out` (whose other elements are spare room), `near` being room for
    // the edges' marks; the number of rings (none: every winding within the
    // box is zero), or kFailed when cutting saves little (the operand is
    // small, or most of its edges lie near the box). Within
    // `small` every winding number stays what it was, so the intersection
    // with an operand inside `small` is the same region:
    // - the box W is `small` grown by kMargin; an edge that meets W (closed)
    //   is kept as it is, with both its points;
    // - an edge wholly outside W is replaced by its image on W's outline
    //   (each point moved to the nearest point of W, the corners it passes
    //   round added), and where such an edge meets a kept one the two are
    //   joined by the step from the point to its image. Moving every point
    //   of the far edges towards W without entering W changes the winding
    //   about no point inside W.
    // The kept edges' points are the operand's own, and the new edges lie
    // on W's outline, kMargin clear of the other operand, so the clipper
    // meets the same edges inside the box. What it gives can still differ
    // from the whole operand's within its rounding: the far edges' heights
    // are heights it sweeps, and it moves a crossing that its rounding puts
    // beyond the height swept to that height.
    // With `runs` (source's run_boxes), groups and runs of edges far from W
    // are passed over: no edge of one whose box misses W meets W, and the
    // inner points of one whose box lies in one of the eight cells round W
    // add nothing (the image of a far point between two far edges adds
    // nothing, and an edge within one cell passes round no corner).
    static std::size_t near_box(const ClipperLib::Paths& source, std::size_t used, const box& small,
                                ClipperLib::Paths& out, std::vector<unsigned char>& near,
                                const run_boxes* runs = nullptr)
    {
        std::size_t total = 0;
        for (std::size_t i = 0; i < used; ++i)
            total += source[i].size();
        if (total < kReduceFrom || small.empty())
            return kFailed;

        const box w = small.grown(kMargin);
        std::size_t rings = 0, kept = 0;
        for (std::size_t i = 0; i < used; ++i) {
            const ClipperLib::Path& ring = source[i];
            const std::size_t n = ring.size();
            near.assign(n, 0);
            std::size_t nearCount = 0;
            for (std::size_t k = 0; k < n; ++k) {
                if (runs && k % kRun == 0) {
                    const std::size_t group = kRun * kGroup;
                    if (k % group == 0 && apart_closed(runs->groups[i][k / group], w)) {
                        k += group - 1;
                        continue;
                    }
                    if (apart_closed(runs->runs[i][k / kRun], w)) {
                        k += kRun - 1;
                        continue;
                    }
                }
                near[k] = meets(ring[k], ring[k + 1 == n ? 0 : k + 1], w);
                nearCount += near[k];
            }
            if (rings == out.size())
                out.emplace_back();
            ClipperLib::Path& o = out[rings];
            o.clear();
            if (nearCount == n) {
                o = ring;
            } else {
                auto emit = [&o](const IntPoint& p) {
                    if (o.empty() || !(o.back() == p))
                        o.push_back(p);
                };
                for (std::size_t k = 0; k < n; ++k) {
                    // A group or a run in one cell: its first point as
                    // any, the next one's first point next.
                    std::size_t skip = 1;
                    if (runs && k % kRun == 0) {
                        const std::size_t group = kRun * kGroup;
                        if (k % group == 0 && in_one_cell(runs->groups[i][k / group], w))
                            skip = group;
                        else if (in_one_cell(runs->runs[i][k / kRun], w))
                            skip = kRun;
                    }
                    const IntPoint& p = ring[k];
                    const bool farBefore = !near[k == 0 ? n - 1 : k - 1], farAfter = !near[k];
                    if (!farBefore && !farAfter) {
                        emit(p);
                        continue;
                    }
                    // p lies outside W: its side of W and its image. Between
                    // two far edges the image lies on a side of W between
                    // the points before and after it there, or at a corner
                    // that `around` gives: it adds nothing.
                    const int cx = p.X < w.x0 ? -1 : p.X > w.x1 ? 1 : 0, cy = p.Y < w.y0 ? -1 : p.Y > w.y1 ? 1 : 0;
                    if (farBefore != farAfter) {
                        const IntPoint image(std::min(std::max(p.X, w.x0), w.x1), std::min(std::max(p.Y, w.y0), w.y1));
                        emit(farBefore ? image : p);
                        emit(farBefore ? p : image);
                    }
                    if (farAfter && !around(p, ring[k + 1 == n ? 0 : k + 1], w, cx, cy, emit))
                        return kFailed;
                    k += skip - 1;
                }
                while (o.size() > 1 && o.back() == o.front())
                    o.pop_back();
            }
            if (o.size() > 2) {
                kept += o.size();
                ++rings;
            }
        }
        // Little saved: the whole operand.
        if (2 * kept > total)
            return kFailed;
        return rings;
    }

    // Whether the local bottoms (largest y, where the sweep starts a ring) of
    // the rings of `x` and `y` that lie in `within` all lie at heights of
    // their own. The clipper starts rings at one height in an order of its
    // own sort, which an operand cut down could change; a ring of the
    // result starts at a bottom within the other operand's box.
    static bool distinct_bottoms(const ClipperLib::Paths& x, std::size_t ux, const ClipperLib::Paths& y,
                                 std::size_t uy, const box& within, std::vector<cInt>& heights, ClipperLib::Path& ring)
    {
        heights.clear();
        for (int which = 0; which < 2; ++which) {
            const ClipperLib::Paths& paths = which == 0 ? x : y;
            const std::size_t used = which == 0 ? ux : uy;
            for (std::size_t i = 0; i < used; ++i) {
                // The ring without repeated points, as the clipper reads it.
                ring.clear();
                for (const IntPoint& p : paths[i])
                    if (ring.empty() || !(ring.back() == p))
                        ring.push_back(p);
                while (ring.size() > 1 && ring.back() == ring.front())
                    ring.pop_back();
                add_bottoms(ring, within, heights);
            }
        }
        std::sort(heights.begin(), heights.end());
        return std::adjacent_find(heights.begin(), heights.end()) == heights.end();
    }

private:
    // Products of two coordinate differences (up to 2^52 each), exact.
    __extension__ typedef __int128 wide;

    // The heights of the local bottoms of `ring` (no repeated points) that
    // meet `within`, added to `out`: runs of equal y whose neighbours both
    // lie above. False for a ring the clipper drops (fewer than three
    // points, or flat).
    static bool add_bottoms(const ClipperLib::Path& ring, const box& within, std::vector<cInt>& out)
    {
        const std::size_t n = ring.size();
        if (n < 3)
            return false;
        // Start after a change of height, so that no run wraps round.
        std::size_t start = n;
        for (std::size_t k = 0; k < n; ++k)
            if (ring[k].Y != ring[(k + n - 1) % n].Y) {
                start = k;
                break;
            }
        if (start == n)
            return false;
        for (std::size_t step = 0; step < n;) {
            const std::size_t k = (start + step) % n;
            std::size_t run = 1;
            while (run < n && ring[(k + run) % n].Y == ring[k].Y)
                ++run;
            const cInt y = ring[k].Y, before = ring[(k + n - 1) % n].Y, after = ring[(k + run) % n].Y;
            if (before < y && after < y && y >= within.y0 && y <= within.y1) {
                // The run's x range against the box's.
                cInt x0 = ring[k].X, x1 = ring[k].X;
                for (std::size_t r = 1; r < run; ++r) {
                    x0 = std::min(x0, ring[(k + r) % n].X);
                    x1 = std::max(x1, ring[(k + r) % n].X);
                }
                if (x1 >= within.x0 && x0 <= within.x1)
                    out.push_back(y);
            }
            step += run;
        }
        return true;
    }

    // The corners of W that the segment a-b (wholly outside W, starting on
    // side (cx, cy) of it) passes round, in order, to `emit`. The segment
    // crosses the lines of W's sides one at a time (it meets no corner),
    // moving a cell at a time through the eight cells round W.
    template <class Emit>
    static bool around(const IntPoint& a, const IntPoint& b, const box& w, int cx, int cy, Emit& emit)
    {
        const int bx = b.X < w.x0 ? -1 : b.X > w.x1 ? 1 : 0, by = b.Y < w.y0 ? -1 : b.Y > w.y1 ? 1 : 0;
        const wide dx = wide(b.X) - wide(a.X), dy = wide(b.Y) - wide(a.Y);
        while (cx != bx || cy != by) {
            const int sx = bx > cx ? 1 : bx < cx ? -1 : 0, sy = by > cy ? 1 : by < cy ? -1 : 0;
            bool moveX = sx != 0;
            if (sx != 0 && sy != 0) {
                // The line crossed first: x = lx at t = (lx - a.X) / dx, y = ly
                // at t = (ly - a.Y) / dy (both t positive).
                const cInt lx = cx < 0 || (cx == 0 && sx < 0) ? w.x0 : w.x1;
                const cInt ly = cy < 0 || (cy == 0 && sy < 0) ? w.y0 : w.y1;
                const wide tx = (wide(lx) - wide(a.X)) * dy, ty = (wide(ly) - wide(a.Y)) * dx;
                // tx / (dx dy) against ty / (dx dy).
                moveX = (dx > 0) == (dy > 0) ? tx < ty : tx > ty;
            }
            if (moveX)
                cx += sx;
            else
                cy += sy;
            if (cx == 0 && cy == 0)
                return false; // not for a segment outside W
            if (cx != 0 && cy != 0)
                emit(IntPoint(cx < 0 ? w.x0 : w.x1, cy < 0 ? w.y0 : w.y1));
        }
        return true;
    }

    // Whether the segment a-b meets the box (closed).
    static bool meets(const IntPoint& a, const IntPoint& b, const box& f)
    {
        if (std::max(a.X, b.X) < f.x0 || std::min(a.X, b.X) > f.x1 || std::max(a.Y, b.Y) < f.y0 ||
            std::min(a.Y, b.Y) > f.y1)
            return false;
        if (a.X >= f.x0 && a.X <= f.x1 && a.Y >= f.y0 && a.Y <= f.y1)
            return true;
        // The box's corners on one side of the segment's line: no meeting.
        const cInt xs[4] = {f.x0, f.x1, f.x1, f.x0}, ys[4] = {f.y0, f.y0, f.y1, f.y1};
        int positive = 0, negative = 0;
        for (int c = 0; c < 4; ++c) {
            const wide s = wide(b.X - a.X) * wide(ys[c] - a.Y) - wide(b.Y - a.Y) * wide(xs[c] - a.X);
            positive += s > 0;
            negative += s < 0;
        }
        return !(positive == 4 || negative == 4);
    }

    // The winding step of edge a-b about the point (cx2 / 2, cy2 / 2): a
    // ray towards +x; the point lies on no edge (it is kMargin clear).
    static int crossing(const IntPoint& a, const IntPoint& b, cInt cx2, cInt cy2)
    {
        const cInt ay = 2 * a.Y, by = 2 * b.Y;
        if ((ay <= cy2) == (by <= cy2))
            return 0;
        const wide side = wide(2 * b.X - 2 * a.X) * wide(cy2 - ay) - wide(by - ay) * wide(cx2 - 2 * a.X);
        if (by > ay)
            return side > 0 ? 1 : 0;
        return side < 0 ? -1 : 0;
    }

    // Rings of few points that neither cross themselves nor one another and
    // whose lowest points (largest y, where the sweep starts a ring) lie at
    // heights of their own.
    static bool plain(const ClipperLib::Paths& source, std::size_t used)
    {
        std::size_t total = 0;
        for (std::size_t i = 0; i < used; ++i)
            total += source[i].size();
        if (total > kMaxInnerPoints)
            return false;
        // The rings without repeated points, as the clipper reads them.
        ClipperLib::Paths paths(used);
        for (std::size_t i = 0; i < used; ++i) {
            for (const IntPoint& p : source[i])
                if (paths[i].empty() || !(paths[i].back() == p))
                    paths[i].push_back(p);
            while (paths[i].size() > 1 && paths[i].back() == paths[i].front())
                paths[i].pop_back();
        }
        // Local bottoms at heights of their own.
        box everywhere;
        everywhere.x0 = everywhere.y0 = std::numeric_limits<cInt>::min();
        everywhere.x1 = everywhere.y1 = std::numeric_limits<cInt>::max();
        std::vector<cInt> bottoms;
        for (std::size_t i = 0; i < used; ++i)
            if (!add_bottoms(paths[i], everywhere, bottoms))
                return false;
        std::sort(bottoms.begin(), bottoms.end());
        if (std::adjacent_find(bottoms.begin(), bottoms.end()) != bottoms.end())
            return false;
        // No two edges meet but neighbours at their shared point.
        struct edge {
            IntPoint a, b;
            std::size_t ring, index, size;
        };
        std::vector<edge> edges;
        edges.reserve(total);
        for (std::size_t i = 0; i < used; ++i) {
            const ClipperLib::Path& ring = paths[i];
            for (std::size_t k = 0; k < ring.size(); ++k)
                edges.push_back(edge{ring[k], ring[k + 1 == ring.size() ? 0 : k + 1], i, k, ring.size()});
        }
        for (std::size_t i = 0; i < edges.size(); ++i)
            for (std::size_t j = i + 1; j < edges.size(); ++j) {
                const edge &e = edges[i], &g = edges[j];
                if (std::max(e.a.X, e.b.X) < std::min(g.a.X, g.b.X) ||
                    std::max(g.a.X, g.b.X) < std::min(e.a.X, e.b.X) ||
                    std::max(e.a.Y, e.b.Y) < std::min(g.a.Y, g.b.Y) || std::max(g.a.Y, g.b.Y) < std::min(e.a.Y, e.b.Y))
                    continue;
                const bool neighbours =
                    e.ring == g.ring && (g.index == e.index + 1 || (e.index == 0 && g.index + 1 == g.size));
                if (neighbours) {
                    // Neighbours share one point; folding back onto each
                    // other (a spike) is left to the clipper.
                    if (folds(e, g))
                        return false;
                    continue;
                }
                if (segments_meet(e.a, e.b, g.a, g.b))
                    return false;
            }
        return true;
    }

    template <class E> static bool folds(const E& e, const E& g)
    {
        // The shared point and the two others.
        const IntPoint& o = e.b == g.a ? e.b : e.a;
        const IntPoint& p = e.b == g.a ? e.a : e.b;
        const IntPoint& q = e.b == g.a ? g.b : g.a;
        const wide c = wide(p.X - o.X) * wide(q.Y - o.Y) - wide(p.Y - o.Y) * wide(q.X - o.X);
        const wide d = wide(p.X - o.X) * wide(q.X - o.X) + wide(p.Y - o.Y) * wide(q.Y - o.Y);
        return c == 0 && d > 0;
    }

    static int orient(const IntPoint& a, const IntPoint& b, const IntPoint& c)
    {
        const wide s = wide(b.X - a.X) * wide(c.Y - a.Y) - wide(b.Y - a.Y) * wide(c.X - a.X);
        return s > 0 ? 1 : s < 0 ? -1 : 0;
    }

    static bool on_segment(const IntPoint& a, const IntPoint& b, const IntPoint& p)
    {
        return std::min(a.X, b.X) <= p.X && p.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= p.Y &&
               p.Y <= std::max(a.Y, b.Y);
    }

    // Whether two closed segments share any point.
    static bool segments_meet(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d)
    {
        const int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
        if (o1 != o2 && o3 != o4)
            return true;
        return (o1 == 0 && on_segment(a, b, c)) || (o2 == 0 && on_segment(a, b, d)) ||
               (o3 == 0 && on_segment(c, d, a)) || (o4 == 0 && on_segment(c, d, b));
    }
};

} // namespace detail

// An operand read once into Clipper's integers for many operations (a clip
// met with every fill under it): its rings as clipper_collect gives them,
// their box, and the boxes of runs of their edges, with which the box
// checks pass over the runs far from the other operand. An operation given
// it (conv_clipper::prepared) reads that side's source no more and gives
// what it gives reading the source, if the source's vertices are the ones
// read here at the same scaling.
class clipper_operand {
public:
    template <class VS> void read(VS& source, unsigned path_id, int scaling_factor)
    {
        m_digits = scaling_factor;
        m_used = clipper_collect(source, path_id, clipper_scale(scaling_factor), m_rings, clipper_too_many,
                                 &m_vertices);
        m_box = detail::box_relation::bounds(m_rings, m_used);
        detail::box_relation::index(m_rings, m_used, m_runs);
    }
    int scaling_factor() const { return m_digits; }
    // The vertices the source gave (finite or not).
    std::size_t source_vertices() const { return m_vertices; }
    const ClipperLib::Paths& rings() const { return m_rings; }
    std::size_t used() const { return m_used; }
    std::size_t points() const
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < m_used; ++i)
            n += m_rings[i].size();
        return n;
    }
    const detail::box_relation::box& bounds() const { return m_box; }
    const detail::box_relation::run_boxes& runs() const { return m_runs; }

private:
    int m_digits = 0;
    ClipperLib::Paths m_rings;
    std::size_t m_used = 0;
    std::size_t m_vertices = 0;
    detail::box_relation::box m_box;
    detail::box_relation::run_boxes m_runs;
};

// Intersections whose operands' edges meet more often than this are not
// computed (beyond it Clipper can take seconds: about two thousand
// meetings at most are seen on real pages, tens of thousands on damaged
// ones). Fewer points than clipper_crossings_from together cannot have
// that many pairs of edges and are not examined.
constexpr std::size_t clipper_max_crossings = 10000;
constexpr std::size_t clipper_crossings_from = 142;

// Whether the edges of `source` alone (read at `scaling_factor` digits)
// cross each other more often than an intersection with it would compute
// (a path of a damaged content stream).
template <class VS> bool clipper_self_crossings_exceed(VS& source, int scaling_factor)
{
    ClipperLib::Paths rings;
    const std::size_t used = clipper_collect(source, 0, clipper_scale(scaling_factor), rings);
    std::size_t points = 0;
    for (std::size_t i = 0; i < used; ++i)
        points += rings[i].size();
    return points >= clipper_crossings_from && clipper_self_crossings_exceed(rings, used, clipper_max_crossings);
}

template <class VSA, class VSB> class conv_clipper {
public:
    typedef VSA source_a_type;
    typedef VSB source_b_type;

    conv_clipper(source_a_type& a, source_b_type& b, clipper_op_e op = clipper_or,
                 clipper_PolyFillType subjFillType = clipper_even_odd,
                 clipper_PolyFillType clipFillType = clipper_even_odd, int scaling_factor = 0)
        : m_src_a(&a), m_src_b(&b), m_operation(op), m_subjFillType(subjFillType), m_clipFillType(clipFillType)
    {
        this->scaling_factor(scaling_factor);
    }

    void attach1(VSA& source) { m_src_a = &source; }
    void attach2(VSB& source) { m_src_b = &source; }
    void operation(clipper_op_e v) { m_operation = v; }
    void subject_fill(clipper_PolyFillType v) { m_subjFillType = v; }
    void clip_fill(clipper_PolyFillType v) { m_clipFillType = v; }

    // Decimal digits kept: 0 to 6.
    void scaling_factor(int digits)
    {
        if (digits < 0)
            digits = 0;
        if (digits > 6)
            digits = 6;
        m_digits = digits;
        m_scaling = clipper_scale(digits);
    }

    // Operands read beforehand in place of the sources (either may be
    // null: that source is read); one read at another scaling is not used.
    void prepared(const clipper_operand* a, const clipper_operand* b)
    {
        m_prepared_a = a;
        m_prepared_b = b;
    }

    // At most this many crossings of the operands' edges are intersected
    // (0: any number); see clipper_crossings_exceed.
    void crossing_bound(std::size_t most) { m_crossing_bound = most; }
    // Whether the last intersection had more crossings than the bound: its
    // result is then the meeting of the operands' boxes.
    bool too_costly() const { return m_too_costly; }

    void rewind(unsigned path_id)
    {
        m_too_costly = false;
        m_result.clear();
        m_polygon = 0;
        m_vertex = 0;
        m_closing = false;
        // The thread's clipper and operand buffers serve call after call; a
        // call made while they are in use (a source that clips in turn)
        // gets its own.
        thread_scratch<detail::clipper_scratch> use;
        detail::clipper_scratch& scratch = *use;
        typedef detail::box_relation rel;
        const clipper_operand* pa = m_prepared_a && m_prepared_a->scaling_factor() == m_digits ? m_prepared_a : nullptr;
        const clipper_operand* pb = m_prepared_b && m_prepared_b->scaling_factor() == m_digits ? m_prepared_b : nullptr;
        std::size_t used_a = pa ? pa->used() : collect(*m_src_a, path_id, scratch.a);
        std::size_t used_b = pb ? pb->used() : collect(*m_src_b, 0, scratch.b);
        const ClipperLib::Paths* a = pa ? &pa->rings() : &scratch.a;
        const ClipperLib::Paths* b = pb ? &pb->rings() : &scratch.b;
        // The run boxes of a prepared operand while it is used whole.
        const rel::run_boxes* runs_a = pa ? &pa->runs() : nullptr;
        const rel::run_boxes* runs_b = pb ? &pb->runs() : nullptr;
        clipper_PolyFillType subjFill = m_subjFillType, clipFill = m_clipFillType;
        if (m_operation == clipper_b_minus_a) {
            std::swap(a, b);
            std::swap(used_a, used_b);
            std::swap(pa, pb);
            std::swap(runs_a, runs_b);
            std::swap(subjFill, clipFill);
        }
        if (m_operation == clipper_and) {
            // One operand outside the other's box, or inside the other's
            // region: the other's edges need no sweep (see box_relation).
            const rel::box box_a = pa ? pa->bounds() : rel::bounds(*a, used_a);
            const rel::box box_b = pb ? pb->bounds() : rel::bounds(*b, used_b);
            if (rel::apart(box_a, box_b))
                return;
            auto plain = [](clipper_PolyFillType t) { return t == clipper_even_odd || t == clipper_non_zero; };
            rel::box frame;
            bool outside = false;
            if (!plain(subjFill) || !plain(clipFill)) {
            } else if (rel::inside(*a, used_a, box_a, *b, used_b, clipFill == clipper_even_odd, frame, runs_b,
                                   &outside)) {
                rel::frame_ring(frame, scratch.frame[0]);
                b = &scratch.frame;
                used_b = 1;
            } else if (outside) {
                // Clear of b's edges and outside its region: nothing shared.
                return;
            } else if (rel::inside(*b, used_b, box_b, *a, used_a, subjFill == clipper_even_odd, frame, runs_a,
                                   &outside)) {
                rel::frame_ring(frame, scratch.frame[0]);
                a = &scratch.frame;
                used_a = 1;
            } else if (outside) {
                return;
            } else {
                // Partly across: an operand of many points cut down to the
                // other's box (one of them: the other then lies inside the
                // box the cut one keeps exact).
                auto cut = [&](const ClipperLib::Paths*& big, std::size_t& used_big, const ClipperLib::Paths& small,
                               std::size_t used_small, const rel::box& small_box, const rel::run_boxes* big_runs) {
                    const std::size_t rings =
                        rel::near_box(*big, used_big, small_box, scratch.reduced, scratch.near, big_runs);
                    if (rings == rel::kFailed ||
                        (rings > 0 && !rel::distinct_bottoms(scratch.reduced, rings, small, used_small, small_box,
                                                             scratch.heights, scratch.ring)))
                        return false;
                    big = &scratch.reduced;
                    used_big = rings;
                    return true;
                };
                if (!cut(a, used_a, *b, used_b, box_b, runs_a))
                    cut(b, used_b, *a, used_a, box_a, runs_b);
                // Nothing of the cut operand near the other: no area shared.
                if (used_a == 0 || used_b == 0)
                    return;
            }
            if (known_intersection(*a, used_a, subjFill, *b, used_b, clipFill))
                return;
            // Operands whose edges cross each other too often for Clipper
            // to join its output in reasonable time (damaged content): the
            // meeting of their boxes stands for the intersection.
            if (m_crossing_bound != 0 && points(*a, used_a) + points(*b, used_b) >= clipper_crossings_from &&
                clipper_crossings_exceed(*a, used_a, *b, used_b, m_crossing_bound)) {
                m_too_costly = true;
                rel::box meet;
                meet.x0 = std::max(box_a.x0, box_b.x0);
                meet.y0 = std::max(box_a.y0, box_b.y0);
                meet.x1 = std::min(box_a.x1, box_b.x1);
                meet.y1 = std::min(box_a.y1, box_b.y1);
                if (meet.x0 < meet.x1 && meet.y0 < meet.y1) {
                    m_result.resize(1);
                    rel::frame_ring(meet, m_result[0]);
                }
                return;
            }
        }
        try {
            ClipperLib::Clipper& clipper = scratch.clipper();
            for (std::size_t i = 0; i < used_a; ++i)
                clipper.AddPath((*a)[i], ClipperLib::ptSubject, true);
            for (std::size_t i = 0; i < used_b; ++i)
                clipper.AddPath((*b)[i], ClipperLib::ptClip, true);
            const bool done = clipper.Execute(clip_type(), m_result, fill_type(subjFill), fill_type(clipFill));
            // A clipper that did not finish may keep state from this call:
            // the next call gets a new one.
            if (done)
                clipper.Clear();
            else
                scratch.discard();
        } catch (...) {
            m_result.clear();
            scratch.discard();
        }
    }

    unsigned vertex(double* x, double* y)
    {
        while (m_polygon < m_result.size()) {
            const ClipperLib::Path& poly = m_result[m_polygon];
            if (m_closing) {
                m_closing = false;
                ++m_polygon;
                m_vertex = 0;
                *x = *y = 0;
                return path_cmd_end_poly | path_flags_close;
            }
            if (m_vertex < poly.size()) {
                *x = double(poly[m_vertex].X) / m_scaling;
                *y = double(poly[m_vertex].Y) / m_scaling;
                return m_vertex++ == 0 ? path_cmd_move_to : path_cmd_line_to;
            }
            if (poly.empty()) {
                ++m_polygon;
                continue;
            }
            m_closing = true;
        }
        return path_cmd_stop;
    }

private:
    static std::size_t points(const ClipperLib::Paths& paths, std::size_t used)
    {
        std::size_t n = 0;
        for (std::size_t i = 0; i < used && i < paths.size(); ++i)
            n += paths[i].size();
        return n;
    }

    template <class VS> std::size_t collect(VS& source, unsigned path_id, ClipperLib::Paths& out) const
    {
        return clipper_collect(source, path_id, m_scaling, out);
    }

    // The intersection of an upright rectangle with rings well inside it,
    // when it is known without Clipper (see rect_ring_intersection).
    bool known_intersection(const ClipperLib::Paths& a, std::size_t used_a, clipper_PolyFillType fill_a,
                            const ClipperLib::Paths& b, std::size_t used_b, clipper_PolyFillType fill_b)
    {
        auto plain = [](clipper_PolyFillType t) { return t == clipper_even_odd || t == clipper_non_zero; };
        if (!plain(fill_a) || !plain(fill_b))
            return false;
        return detail::rect_ring_intersection::solve(a, used_a, b, used_b, fill_b == clipper_even_odd, m_result) ||
               detail::rect_ring_intersection::solve(b, used_b, a, used_a, fill_a == clipper_even_odd, m_result);
    }

    ClipperLib::ClipType clip_type() const
    {
        switch (m_operation) {
        case clipper_or:
            return ClipperLib::ctUnion;
        case clipper_and:
            return ClipperLib::ctIntersection;
        case clipper_xor:
            return ClipperLib::ctXor;
        default:
            return ClipperLib::ctDifference;
        }
    }

    static ClipperLib::PolyFillType fill_type(clipper_PolyFillType t)
    {
        switch (t) {
        case clipper_non_zero:
            return ClipperLib::pftNonZero;
        case clipper_positive:
            return ClipperLib::pftPositive;
        case clipper_negative:
            return ClipperLib::pftNegative;
        default:
            return ClipperLib::pftEvenOdd;
        }
    }

    source_a_type* m_src_a;
    source_b_type* m_src_b;
    clipper_op_e m_operation;
    clipper_PolyFillType m_subjFillType;
    clipper_PolyFillType m_clipFillType;
    double m_scaling = 1.0;
    int m_digits = 0;
    const clipper_operand* m_prepared_a = nullptr;
    const clipper_operand* m_prepared_b = nullptr;
    std::size_t m_crossing_bound = clipper_max_crossings;
    bool m_too_costly = false;
    ClipperLib::Paths m_result;
    std::size_t m_polygon = 0;
    std::size_t m_vertex = 0;
    bool m_closing = false;
};

} // namespace agg
