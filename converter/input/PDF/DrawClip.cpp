#include "converter/input/PDF/DrawClip.h"
#include "converter/input/PDF/DrawClipReads.h"

#include "converter/input/PDF/Draw.h"

#include "converter/Util/Geometry.h"

#include "aggext/agg_conv_clipper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace {

// Clipper keeps coordinates to 10^-2 of a unit.
constexpr int kClipperScaling = 2;

agg::clipper_PolyFillType FillType(int rule)
{
    return rule == 0 ? agg::clipper_even_odd : agg::clipper_non_zero;
}

template <class Reader> void Prepare(Reader& reader)
{
    reader.approximation_scale(1.0);
    reader.approximation_method(agg::curve_div);
    reader.rewind(0);
}

// Reads every command of `source` into the point lists. `onSubpath` and
// `onVertex` let the contour reader count per subpath; with
// `vertexOpensSubpath` a vertex read before any move-to starts a subpath too.
template <class Source, class OnSubpath, class OnVertex>
void ReadPoints(Source& source, std::vector<PointF>& points, std::vector<unsigned char>& flags, int& pointCount,
                int& subpathCount, OnSubpath onSubpath, OnVertex onVertex, bool vertexOpensSubpath = false)
{
    source.rewind(0);
    // Most paths are short: fresh lists get room for them at once.
    constexpr std::size_t kShortPath = 8;
    if (points.capacity() == 0)
        points.reserve(kShortPath);
    if (flags.capacity() == 0)
        flags.reserve(kShortPath);
    bool opened = false;
    double x = 0.0, y = 0.0;
    for (unsigned cmd = source.vertex(&x, &y); !agg::is_stop(cmd); cmd = source.vertex(&x, &y)) {
        if ((cmd & agg::path_flags_close) && agg::is_end_poly(cmd)) {
            if (!flags.empty() && flags.back() != 0)
                flags.back() = 129;
        }
        if (!agg::is_vertex(cmd))
            continue;
        if (agg::is_move_to(cmd) || (vertexOpensSubpath && !opened)) {
            flags.push_back(0);
            ++subpathCount;
            opened = true;
            onSubpath();
        } else {
            flags.push_back(1);
        }
        onVertex();
        points.push_back(PointF{x, y});
        ++pointCount;
    }
}

// A path that is one axis-parallel rectangle, in Clipper's integer units.
struct IntRect {
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Whether `source` is a single subpath of four vertices (optionally closed)
// whose corners, rounded as Clipper rounds them, form an axis-parallel
// rectangle.
template <class Source> bool ReadRect(Source& source, IntRect& rect)
{
    constexpr double kScale = 100.0; // 10^kClipperScaling
    constexpr double kLimit = 1e15;  // the adaptor's clamp
    long long xs[4], ys[4];
    int n = 0;
    bool closed = false;
    source.rewind(0);
    double x = 0.0, y = 0.0;
    for (unsigned cmd = source.vertex(&x, &y); !agg::is_stop(cmd); cmd = source.vertex(&x, &y)) {
        if (agg::is_vertex(cmd)) {
            if (closed || n == 4 || (n == 0) != agg::is_move_to(cmd))
                return false;
            const double sx = x * kScale, sy = y * kScale;
            if (!(std::fabs(sx) < kLimit && std::fabs(sy) < kLimit))
                return false;
            xs[n] = agg::clipper_round(sx);
            ys[n] = agg::clipper_round(sy);
            ++n;
        } else if (agg::is_end_poly(cmd)) {
            closed = true;
        }
    }
    if (n != 4)
        return false;
    const bool horizontalFirst = ys[0] == ys[1] && xs[1] == xs[2] && ys[2] == ys[3] && xs[3] == xs[0];
    const bool verticalFirst = xs[0] == xs[1] && ys[1] == ys[2] && xs[2] == xs[3] && ys[3] == ys[0];
    if (!horizontalFirst && !verticalFirst)
        return false;
    rect.x0 = std::min(xs[0], xs[2]);
    rect.x1 = std::max(xs[0], xs[2]);
    rect.y0 = std::min(ys[0], ys[2]);
    rect.y1 = std::max(ys[0], ys[2]);
    return true;
}

// The rectangle in which two upright rectangles meet, as the polygon the
// clipper gives for them: its corners from (right, bottom) on, in the
// clipper's order and rounding. False when they only touch or miss.
template <class Emit> bool MeetRects(const IntRect& a, const IntRect& b, Emit emit)
{
    const long long x0 = std::max(a.x0, b.x0), x1 = std::min(a.x1, b.x1);
    const long long y0 = std::max(a.y0, b.y0), y1 = std::min(a.y1, b.y1);
    if (!(x0 < x1 && y0 < y1))
        return false;
    const double scale = 100.0;
    emit(double(x1) / scale, double(y1) / scale);
    emit(double(x0) / scale, double(y1) / scale);
    emit(double(x0) / scale, double(y0) / scale);
    emit(double(x1) / scale, double(y0) / scale);
    return true;
}

// The polygon clipper sweeps the plane, inserting each edge into the list
// of the edges that span the current height by walking that list: its work
// grows with the number of edges times the most edges spanning one height.
// A self-crossing path of a million points makes that a million squared.
// Intersections beyond this much work are not computed; paths of fewer
// vertices than kClipperWorkFrom are never examined.
constexpr double kMaxClipperWork = 4e8;
constexpr std::size_t kClipperWorkFrom = 4096;

// Adds the edges of `source` (each subpath closed, as the clipper closes
// them) as height events to `events`: +1 where an edge starts to span, -1
// where it stops; returns the number of vertices.
template <class Source> std::size_t AddEdgeSpans(Source& source, std::vector<std::pair<double, int>>& events)
{
    source.rewind(0);
    std::size_t vertices = 0;
    bool open = false;
    double firstY = 0.0, lastY = 0.0, x = 0.0, y = 0.0;
    const auto edge = [&events](double y0, double y1) {
        if (!(y0 != y1) || !std::isfinite(y0) || !std::isfinite(y1))
            return;
        events.emplace_back(std::min(y0, y1), 1);
        events.emplace_back(std::max(y0, y1), -1);
    };
    for (unsigned cmd = source.vertex(&x, &y); !agg::is_stop(cmd); cmd = source.vertex(&x, &y)) {
        if (!agg::is_vertex(cmd))
            continue;
        ++vertices;
        if (agg::is_move_to(cmd) || !open) {
            if (open)
                edge(lastY, firstY);
            firstY = lastY = y;
            open = true;
        } else {
            edge(lastY, y);
            lastY = y;
        }
    }
    if (open)
        edge(lastY, firstY);
    return vertices;
}

template <class Source> std::size_t CountVertices(Source& source)
{
    source.rewind(0);
    std::size_t vertices = 0;
    double x = 0.0, y = 0.0;
    for (unsigned cmd = source.vertex(&x, &y); !agg::is_stop(cmd); cmd = source.vertex(&x, &y))
        vertices += agg::is_vertex(cmd) ? 1 : 0;
    return vertices;
}

// An upper bound on the most edges spanning one height that the height
// events of AddEdgeSpans (unsorted) give: the edges reaching each of a few
// thousand bands of heights, counted without sorting. An edge spanning a
// height reaches that height's band, so no height has more spanning it than
// its band counts.
int MostSpanningAtMost(const std::vector<std::pair<double, int>>& events)
{
    if (events.empty())
        return 0;
    double low = events[0].first, high = low;
    for (const auto& event : events) {
        low = std::min(low, event.first);
        high = std::max(high, event.first);
    }
    const std::size_t bands = std::min<std::size_t>(4096, events.size() / 4 + 1);
    const double scale = high > low ? double(bands) / (high - low) : 0.0;
    // The band of height y: the same for equal heights, never lower for a
    // greater one.
    const auto band = [&](double y) { return std::min(bands - 1, static_cast<std::size_t>((y - low) * scale)); };
    // +1 at the band where an edge starts, -1 after the band where it ends.
    std::vector<int> steps(bands + 1, 0);
    for (const auto& event : events)
        steps[band(event.first) + (event.second < 0 ? 1 : 0)] += event.second;
    int reaching = 0, most = 0;
    for (std::size_t i = 0; i < bands; ++i) {
        reaching += steps[i];
        most = std::max(most, reaching);
    }
    return most;
}

// A vertex count not known beforehand.
constexpr std::size_t kUnknownVertices = static_cast<std::size_t>(-1);

// The edges spanning each height as a step function: at heights[i] (sorted,
// distinct) and above, up to the next, counts[i] edges span (an edge spans
// from its lower end, inclusive, to its upper end); none below the first.
struct SpanSteps {
    std::vector<double> heights;
    std::vector<int> counts;

    // Made from the height events of AddEdgeSpans, which it sorts.
    void Make(std::vector<std::pair<double, int>>& events)
    {
        std::sort(events.begin(), events.end());
        heights.clear();
        counts.clear();
        int spanning = 0;
        for (std::size_t i = 0; i < events.size();) {
            const double y = events[i].first;
            for (; i < events.size() && events[i].first == y; ++i)
                spanning += events[i].second;
            heights.push_back(y);
            counts.push_back(spanning);
        }
    }
};

} // namespace

// The profile of a clip's edges that the bound of the clipper's work is
// checked with: the edges spanning each height, with the most of them over
// any range of heights at hand (a sparse table of maxima). Made once per
// clip, on the first check that needs it, and kept while the clip stands:
// a page of many fills under one clip of tens of thousands of points then
// sorts the clip's edges once, not once per fill.
class ClipSpans {
public:
    template <class Source> void Make(Source& source)
    {
        std::vector<std::pair<double, int>> events;
        m_vertices = AddEdgeSpans(source, events);
        m_steps.Make(events);
        const std::size_t n = m_steps.counts.size();
        m_most.assign(1, m_steps.counts);
        for (std::size_t width = 1; 2 * width <= n; width *= 2) {
            const std::vector<int>& below = m_most.back();
            std::vector<int> level(n - 2 * width + 1);
            for (std::size_t i = 0; i < level.size(); ++i)
                level[i] = std::max(below[i], below[i + width]);
            m_most.push_back(std::move(level));
        }
        m_made = true;
    }
    bool Made() const { return m_made; }
    void Forget() { m_made = false; }

    std::size_t Vertices() const { return m_vertices; }
    // The most edges spanning one height.
    int Most() const { return m_steps.counts.empty() ? 0 : MostOf(0, m_steps.counts.size()); }
    // The most edges spanning one height from `low` (inclusive) to `high`.
    int MostIn(double low, double high) const
    {
        const std::vector<double>& h = m_steps.heights;
        // The step in force at `low`, and those starting before `high`.
        std::size_t first = std::size_t(std::upper_bound(h.begin(), h.end(), low) - h.begin());
        const std::size_t end = std::size_t(std::lower_bound(h.begin(), h.end(), high) - h.begin());
        int most = 0;
        if (first > 0)
            --first;
        else if (first == end)
            return 0;
        if (first < end)
            most = MostOf(first, end);
        return most;
    }

private:
    // The largest of counts[from, to), to > from.
    int MostOf(std::size_t from, std::size_t to) const
    {
        std::size_t level = 0;
        while ((std::size_t(2) << level) <= to - from)
            ++level;
        const std::vector<int>& row = m_most[level];
        return std::max(row[from], row[to - (std::size_t(1) << level)]);
    }

    SpanSteps m_steps;
    std::vector<std::vector<int>> m_most;
    std::size_t m_vertices = 0;
    bool m_made = false;
};

namespace {

// Whether intersecting `a` with `b` would take the clipper more than
// kMaxClipperWork: its vertices times the most edges of both spanning one
// height. `bVertices`, when known, is the number of b's vertices; `bSpans`,
// when given, is b's profile (made here when it is not yet), which spares
// sorting b's edges again.
template <class A, class B>
bool TooMuchClipperWork(A& a, B& b, std::size_t bVertices = kUnknownVertices, const ClipSpans* bSpans = nullptr)
{
    // No more edges span a height than there are: paths of up to
    // sqrt(kMaxClipperWork) vertices need no sorting of their spans.
    const std::size_t aVertices = CountVertices(a);
    const std::size_t count = aVertices + (bVertices == kUnknownVertices ? CountVertices(b) : bVertices);
    if (count < kClipperWorkFrom || static_cast<double>(count) * static_cast<double>(count) <= kMaxClipperWork)
        return false;
    std::vector<std::pair<double, int>> events;
    if (bSpans) {
        if (!bSpans->Made())
            const_cast<ClipSpans*>(bSpans)->Make(b);
        // No more of a's edges span a height than a has vertices: a small
        // fill under a clip whose edges span few heights at once needs no
        // sorting of its own.
        if (static_cast<double>(count) * (static_cast<double>(aVertices) + bSpans->Most()) <= kMaxClipperWork)
            return false;
        const std::size_t vertices = AddEdgeSpans(a, events) + bSpans->Vertices();
        // Few enough by the bands of heights: no sorting.
        if (static_cast<double>(vertices) * (MostSpanningAtMost(events) + bSpans->Most()) <= kMaxClipperWork)
            return false;
        SpanSteps steps;
        steps.Make(events);
        // The sum of the two step functions is largest at a height where
        // one of them steps: over each step of a's, a's count plus the most
        // of b's there; where a has none, b's most.
        int most = bSpans->Most();
        for (std::size_t i = 0; i < steps.heights.size(); ++i) {
            if (steps.counts[i] == 0)
                continue;
            const double high = i + 1 < steps.heights.size() ? steps.heights[i + 1] : HUGE_VAL;
            most = std::max(most, steps.counts[i] + bSpans->MostIn(steps.heights[i], high));
        }
        return static_cast<double>(vertices) * most > kMaxClipperWork;
    }
    const std::size_t vertices = AddEdgeSpans(a, events) + AddEdgeSpans(b, events);
    if (static_cast<double>(vertices) * MostSpanningAtMost(events) <= kMaxClipperWork)
        return false;
    std::sort(events.begin(), events.end());
    int spanning = 0, most = 0;
    for (const auto& event : events) {
        spanning += event.second;
        most = std::max(most, spanning);
    }
    return static_cast<double>(vertices) * most > kMaxClipperWork;
}

// Appends the intersection of the upright rectangle `clip` with `path`
// (under `pathFillType`) when the clipper adaptor knows it without the
// clipper (agg::detail::rect_ring_intersection): the points the adaptor
// would give, without building it. False, with nothing appended, otherwise.
template <class PathSource>
bool ReadKnownIntersection(std::vector<PointF>& points, std::vector<unsigned char>& flags, int& pointCount,
                           int& subpathCount, PathSource& path, const IntRect& clip, int pathFillType)
{
    agg::thread_scratch<agg::detail::clipper_scratch> use;
    ClipperLib::Paths& rings = use->a;
    const double scale = agg::clipper_scale(kClipperScaling);
    // A path of more points is not read through: the adaptor reads it.
    const std::size_t used =
        agg::clipper_collect(path, 0, scale, rings, agg::detail::rect_ring_intersection::max_points);
    if (used == agg::clipper_too_many)
        return false;
    // Each ring as the adaptor's polygons read: a first point, further
    // points, and the last marked as closing its subpath.
    struct Sink {
        std::vector<PointF>& points;
        std::vector<unsigned char>& flags;
        double scale;
        std::size_t size = 0, at = 0;
        int rings = 0, count = 0;
        void ring(std::size_t n)
        {
            size = n;
            at = 0;
            ++rings;
        }
        void point(ClipperLib::cInt x, ClipperLib::cInt y)
        {
            flags.push_back(at == 0 ? 0 : at + 1 == size ? 129 : 1);
            points.push_back(PointF{double(x) / scale, double(y) / scale});
            ++at;
            ++count;
        }
    } sink{points, flags, scale};
    if (!agg::detail::rect_ring_intersection::solve(clip.x0, clip.y0, clip.x1, clip.y1, rings, used,
                                                    FillType(pathFillType) == agg::clipper_even_odd, sink))
        return false;
    pointCount += sink.count;
    subpathCount += sink.rings;
    return true;
}

// GetPathPointsAGG; `vertices` is the number of vertices that `path` and
// `clipPath` give together when the caller knows it, else kUnknownVertices.
// `clipOperand`, when given, is clipPath read beforehand.
template <class PathSource, class ClipSource>
void ReadPathPoints(std::vector<PointF>& points, std::vector<unsigned char>& flags, int& pointCount,
                    int& subpathCount, PathSource& path, bool clip, ClipSource& clipPath, int clipFillType,
                    int pathFillType, std::size_t vertices, const agg::clipper_operand* clipOperand = nullptr,
                    const ClipSpans* clipSpans = nullptr)
{
    Prepare(path);
    Prepare(clipPath);
    auto none = [] {};
    IntRect a, b;
    const bool clipRect = clip && ReadRect(clipPath, a);
    if (clipRect && ReadRect(path, b)) {
        // Upright rectangles meet without the clipper (see IntersectClipPath).
        int n = 0;
        if (MeetRects(a, b, [&](double x, double y) {
                flags.push_back(n++ == 0 ? 0 : 1);
                points.push_back(PointF{x, y});
            })) {
            flags.back() = 129;
            ++subpathCount;
            pointCount += 4;
        }
    } else if (clip && (vertices == kUnknownVertices || vertices >= kClipperWorkFrom) &&
               TooMuchClipperWork(path, clipPath, clipOperand ? clipOperand->source_vertices() : kUnknownVertices,
                                  clipOperand ? clipSpans : nullptr)) {
        // Read as it is: the painted path is kept, unclipped, rather than
        // lost or read for minutes.
        ReadPoints(path, points, flags, pointCount, subpathCount, none, none);
    } else if (clip) {
        // Rings well inside a clip rectangle need no clipper.
        if (!clipRect || !ReadKnownIntersection(points, flags, pointCount, subpathCount, path, a, pathFillType)) {
            agg::conv_clipper<ClipSource, PathSource> clipper(clipPath, path, agg::clipper_and, FillType(clipFillType),
                                                              FillType(pathFillType), kClipperScaling);
            clipper.prepared(clipOperand, nullptr);
            const std::size_t pointsBefore = points.size(), flagsBefore = flags.size();
            const int pointCountBefore = pointCount, subpathCountBefore = subpathCount;
            ReadPoints(clipper, points, flags, pointCount, subpathCount, none, none);
            if (clipper.too_costly()) {
                // Edges crossing each other tens of thousands of times
                // (damaged content): read unclipped, as beyond the work
                // bound above.
                points.resize(pointsBefore);
                flags.resize(flagsBefore);
                pointCount = pointCountBefore;
                subpathCount = subpathCountBefore;
                ReadPoints(path, points, flags, pointCount, subpathCount, none, none);
            }
        }
    } else {
        ReadPoints(path, points, flags, pointCount, subpathCount, none, none);
    }
}

} // namespace

void GetPathPointsAGG(std::vector<PointF>& points, std::vector<unsigned char>& flags, int& pointCount,
                      int& subpathCount, TransformedPathReader& path, bool clip, ClipPathReader& clipPath,
                      int clipFillType, int pathFillType)
{
    ReadPathPoints(points, flags, pointCount, subpathCount, path, clip, clipPath, clipFillType, pathFillType,
                   kUnknownVertices);
}

void GetClipContour(std::vector<PointF>& points, std::vector<unsigned char>& flags, std::vector<int>& subpathPoints,
                    int& pointCount, int& subpathCount, ClipPathReader& path)
{
    Prepare(path);
    ReadPoints(
        path, points, flags, pointCount, subpathCount, [&] { subpathPoints.push_back(0); },
        [&] { ++subpathPoints.back(); }, true);
}

void GetPathClipRect(agg::path_storage& clipPath, PointF corners[4])
{
    ClipPathReader reader(clipPath);
    Prepare(reader);
    double left = -1.0, top = -1.0, right = 0.0, bottom = 0.0;
    bool leftSet = false, topSet = false;
    double x = 0.0, y = 0.0;
    for (unsigned cmd = reader.vertex(&x, &y); !agg::is_stop(cmd); cmd = reader.vertex(&x, &y)) {
        if (!agg::is_vertex(cmd))
            continue;
        bottom = std::max(bottom, y);
        right = std::max(right, x);
        if (!leftSet || x < left) {
            left = std::max(x, 0.0);
            leftSet = true;
        }
        if (!topSet || y < top) {
            top = std::max(y, 0.0);
            topSet = true;
        }
    }
    corners[0] = {left, bottom};
    corners[1] = {right, bottom};
    corners[2] = {right, top};
    corners[3] = {left, top};
}

void IntersectClipPath(agg::path_storage& clipPath, int clipFillType, agg::path_storage& path,
                       const agg::trans_affine& matrix, int pathFillType, const agg::clipper_operand* clipOperand,
                       const ClipSpans* clipSpans)
{
    agg::trans_affine m(matrix);
    agg::conv_transform<agg::path_storage> transformed(path, m);

    // Two axis-parallel rectangles (a page clip and an `re`, the usual case)
    // meet in a rectangle: the polygon Clipper gives for them, computed
    // directly. Its corners come in Clipper's order.
    IntRect a, b;
    if (ReadRect(clipPath, a) && ReadRect(transformed, b)) {
        clipPath.remove_all();
        bool first = true;
        if (MeetRects(a, b, [&](double x, double y) {
                first ? clipPath.move_to(x, y) : clipPath.line_to(x, y);
                first = false;
            }))
            clipPath.end_poly(agg::path_flags_close);
        return;
    }

    // The clip is read while it is replaced unless it was read beforehand.
    agg::path_storage previous;
    if (!clipOperand)
        previous = clipPath;
    TransformedPathReader subject(transformed);
    ClipPathReader clip(clipOperand ? clipPath : previous);
    subject.approximation_scale(1.0);
    clip.approximation_scale(1.0);
    // A clip too costly to intersect stays as it was: more is shown, nothing
    // is lost.
    if (TooMuchClipperWork(subject, clip, clipOperand ? clipOperand->source_vertices() : kUnknownVertices,
                           clipOperand ? clipSpans : nullptr))
        return;
    agg::conv_clipper<TransformedPathReader, ClipPathReader> clipper(
        subject, clip, agg::clipper_and, FillType(pathFillType), FillType(clipFillType), kClipperScaling);
    // Reading clipPath only through the operand, the clipper may write it.
    clipper.prepared(nullptr, clipOperand);
    agg::path_storage met;
    met.concat_path(clipper);
    // Edges crossing each other tens of thousands of times (damaged
    // content): the clip stays as it was, as beyond the work bound.
    if (clipper.too_costly())
        return;
    clipPath = std::move(met);
}

bool b2SegmCrossing(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4, PointF* out, double t)
{
    const double aA = p1.y - p2.y, bA = p2.x - p1.x, cA = aA * p1.x + bA * p1.y;
    const double aB = p3.y - p4.y, bB = p4.x - p3.x, cB = aB * p3.x + bB * p3.y;
    const double d = aA * bB - bA * aB;
    if (!(std::fabs(d) >= t * t))
        return false;
    const double x = (bB * cA - bA * cB) / d;
    const double y = (aA * cB - cA * aB) / d;
    auto within = [t](double v, double a, double b) { return v >= std::min(a, b) - t && v <= std::max(a, b) + t; };
    if (!within(x, p1.x, p2.x) || !within(y, p1.y, p2.y) || !within(x, p3.x, p4.x) || !within(y, p3.y, p4.y))
        return false;
    if (out)
        *out = PointF{x, y};
    return true;
}

bool bSegmIntersectWithRegion(PointF& p1, PointF& p2, const PointF* region, double t)
{
    const bool in1 = PointInsidePath(p1, region, 4, t, true) > 0;
    const bool in2 = PointInsidePath(p2, region, 4, t, true) > 0;
    if (in1 && in2)
        return true;
    // The segment's crossings with the four edges. An end that lies on an
    // edge (within t) crosses that edge too, so the first crossing found is
    // not always where the segment enters: a line stroked from one side of
    // its clip to the other, its ends a rounding step outside, would become
    // a point on the far side. Each outside end moves to the crossing
    // nearest to it instead.
    struct Crossing {
        PointF at;
        int edge;
    };
    Crossing crossings[4];
    int count = 0;
    for (int j = 0; j < 4; ++j) {
        PointF x;
        if (b2SegmCrossing(p1, p2, region[j], region[(j + 1) % 4], &x, t))
            crossings[count++] = {x, j};
    }
    if (count == 0)
        return false;
    auto nearest = [&](const PointF& end) {
        int best = 0;
        for (int k = 1; k < count; ++k)
            if (Rdist(crossings[k].at, end) < Rdist(crossings[best].at, end))
                best = k;
        return best;
    };
    if (in2) {
        p1 = crossings[nearest(p1)].at;
        return true;
    }
    if (in1) {
        p2 = crossings[nearest(p2)].at;
        return true;
    }
    // Both ends outside: the segment passes through when it crosses two
    // edges; it runs from the crossing nearest to p1 to the one nearest to p2
    // (the farthest from it, where both ends are nearest to one crossing).
    const int first = nearest(p1);
    int second = nearest(p2);
    if (second == first) {
        second = -1;
        for (int k = 0; k < count; ++k)
            if (k != first && (second < 0 || Rdist(crossings[k].at, crossings[first].at) >
                                                 Rdist(crossings[second].at, crossings[first].at)))
                second = k;
        if (second < 0)
            return false;
    }
    const PointF x1 = crossings[first].at, x2 = crossings[second].at;
    p1 = x1;
    p2 = x2;
    return true;
}

namespace {

// Whether `path` has the vertices xy[0, n) with the commands commands[0, n).
bool SameVertices(const agg::path_storage& path, const PointF* xy, const unsigned char* commands, std::size_t n)
{
    if (std::size_t(path.total_vertices()) != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        double x = 0, y = 0;
        const unsigned cmd = path.vertex(static_cast<unsigned>(i), &x, &y);
        if (!(xy[i].x == x && xy[i].y == y && commands[i] == cmd))
            return false;
    }
    return true;
}

bool SameVertices(const agg::path_storage& path, const std::vector<PointF>& xy,
                  const std::vector<unsigned char>& commands)
{
    return SameVertices(path, xy.data(), commands.data(), xy.size());
}

// The vertices of `path` (its storage keeps each command in a byte).
void CopyVertices(const agg::path_storage& path, std::vector<PointF>& xy, std::vector<unsigned char>& commands)
{
    const unsigned n = path.total_vertices();
    xy.resize(n);
    commands.resize(n);
    for (unsigned i = 0; i < n; ++i)
        commands[i] = static_cast<unsigned char>(path.vertex(i, &xy[i].x, &xy[i].y));
}

// The vertices copied from a path without curves, optionally under a
// matrix: the stream that the curve-reading source over the path (which
// passes all but curves through) and its transformation give, read from
// the copy.
class CopiedPathReader {
public:
    CopiedPathReader(const std::vector<PointF>& xy, const std::vector<unsigned char>& commands,
                     const agg::trans_affine* matrix)
        : m_xy(xy.data()), m_commands(commands.data()), m_size(std::min(xy.size(), commands.size())),
          m_matrix(matrix)
    {
    }

    void approximation_scale(double) {}
    void approximation_method(agg::curve_approximation_method_e) {}
    void rewind(unsigned path_id) { m_at = path_id; }
    unsigned vertex(double* x, double* y)
    {
        if (m_at >= m_size)
            return agg::path_cmd_stop;
        *x = m_xy[m_at].x;
        *y = m_xy[m_at].y;
        const unsigned cmd = m_commands[m_at++];
        if (m_matrix && agg::is_vertex(cmd))
            m_matrix->transform(x, y);
        return cmd;
    }

private:
    const PointF* m_xy;
    const unsigned char* m_commands;
    std::size_t m_size;
    const agg::trans_affine* m_matrix;
    std::size_t m_at = 0;
};

// The vertices that a curve-reading source gives for vertices with these
// commands: their number, when none is a curve (which the source would
// turn into many); kUnknownVertices otherwise.
std::size_t ReadVertexCount(const std::vector<unsigned char>& commands)
{
    std::size_t count = 0;
    for (const unsigned char cmd : commands) {
        if (agg::is_curve(cmd))
            return kUnknownVertices;
        count += agg::is_vertex(cmd) ? 1 : 0;
    }
    return count;
}

void Append(std::vector<PointF>& points, std::vector<unsigned char>& flags, const PointF* keptPoints,
            const unsigned char* keptFlags, std::size_t n)
{
    if (n == 0)
        return;
    points.insert(points.end(), keptPoints, keptPoints + n);
    flags.insert(flags.end(), keptFlags, keptFlags + n);
}

} // namespace

struct ClipOperands::Entry {
    std::uint64_t version = 0;
    std::vector<PointF> xy;
    std::vector<unsigned char> commands;
    bool curved = false;
    agg::clipper_operand operand;
    ClipSpans spans;
    std::uint64_t used = 0;
};

ClipOperands::ClipOperands() = default;
ClipOperands::~ClipOperands() = default;

const agg::clipper_operand* ClipOperands::Find(const agg::path_storage& clip, std::uint64_t version,
                                               const ClipSpans** spans)
{
    if (spans)
        *spans = nullptr;
    // Fewer vertices are read as fast as looked up; the clips that nest (a
    // form's, an item's in it, the form's again) fit.
    constexpr unsigned kFrom = 128;
    constexpr std::size_t kKept = 4;
    const unsigned n = clip.total_vertices();
    if (n < kFrom)
        return nullptr;
    const auto found = [&](Entry& entry) -> const agg::clipper_operand* {
        entry.used = ++m_clock;
        entry.version = version;
        if (entry.curved)
            return nullptr;
        if (spans)
            *spans = &entry.spans;
        return &entry.operand;
    };
    for (const std::unique_ptr<Entry>& entry : m_entries)
        if (entry->version == version)
            return found(*entry);
    // The same clip under another version: met again in another pass.
    for (const std::unique_ptr<Entry>& entry : m_entries)
        if (SameVertices(clip, entry->xy, entry->commands))
            return found(*entry);
    if (m_entries.size() < kKept)
        m_entries.push_back(std::make_unique<Entry>());
    Entry& entry = **std::min_element(m_entries.begin(), m_entries.end(),
                                      [](const std::unique_ptr<Entry>& x, const std::unique_ptr<Entry>& y) {
                                          return x->used < y->used;
                                      });
    entry.used = ++m_clock;
    entry.version = version;
    CopyVertices(clip, entry.xy, entry.commands);
    entry.spans.Forget();
    // A clip of curves is read through the curve reader by each operation.
    entry.curved = ReadVertexCount(entry.commands) == kUnknownVertices;
    if (entry.curved)
        return nullptr;
    CopiedPathReader reader(entry.xy, entry.commands, nullptr);
    entry.operand.read(reader, 0, kClipperScaling);
    if (spans)
        *spans = &entry.spans;
    return &entry.operand;
}

void ClipOperands::Clear()
{
    m_entries.clear();
    m_clock = 0;
}

ClippedReads::Kept* ClippedReads::Find(std::int32_t number)
{
    if (m_keptCount == 0 || number > At(m_keptCount - 1).number)
        return nullptr;
    // A pass reads its operators in order: the next read is mostly the
    // same operator's or the next one's.
    for (std::size_t at = m_cursor; at < m_keptCount && at < m_cursor + 2; ++at)
        if (At(at).number == number) {
            m_cursor = at;
            return &At(at);
        }
    std::size_t low = 0, high = m_keptCount;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (At(middle).number < number)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == m_keptCount || At(low).number != number)
        return nullptr;
    m_cursor = low;
    return &At(low);
}

bool ClippedReads::SameClip(Setting& setting, const agg::path_storage& clip, std::uint64_t version)
{
    if (setting.clipVersion == version)
        return true;
    if (setting.otherVersion == version)
        return false;
    // Compared once for each version met: it then answers by its version.
    if (SameVertices(clip, setting.clip.xy, setting.clip.commands, setting.clip.size)) {
        setting.clipVersion = version;
        return true;
    }
    setting.otherVersion = version;
    return false;
}

const ClippedReads::ClipCopy& ClippedReads::CopyOf(const agg::path_storage& clip, std::uint64_t version)
{
    ClipCopy& copy = m_clip;
    if (copy.version != version) {
        copy.version = 0;
        CopyVertices(clip, copy.xy, copy.commands);
        copy.readVertices = ReadVertexCount(copy.commands);
        copy.version = version;
    }
    return copy;
}

void ClippedReads::Keep(Kept* kept, std::int32_t number, const agg::path_storage& clip)
{
    constexpr std::size_t kMaxRun = std::numeric_limits<std::uint32_t>::max();
    if (!kept && m_keptCount > 0 && number <= At(m_keptCount - 1).number)
        return;
    const Last& last = m_last;
    const std::size_t pathSize = last.pathXY.size(), n = last.points.size();
    if (last.flags.size() != n || last.pathCommands.size() != pathSize || pathSize > kMaxRun || n > kMaxRun)
        return;
    Setting* setting = m_lastSetting;
    const bool sameSetting = setting && setting->clipRule == last.clipRule &&
                             std::equal(last.matrix, last.matrix + 6, setting->matrix) &&
                             SameClip(*setting, clip, last.clipVersion);
    const std::size_t clipSize = sameSetting ? 0 : clip.total_vertices();
    constexpr std::size_t kVertex = sizeof(PointF) + 1;
    const std::size_t bytes =
        sizeof(Kept) + kVertex * (pathSize + n) + (sameSetting ? 0 : sizeof(Setting) + kVertex * clipSize);
    if (bytes > kMaxKeptBytes - m_keptBytes)
        return;
    m_keptBytes += bytes;
    if (!sameSetting) {
        const ClipCopy& copy = CopyOf(clip, last.clipVersion);
        Setting made;
        made.clip.size = copy.xy.size();
        made.clip.xy = m_xy.Add(copy.xy.data(), made.clip.size);
        made.clip.commands = m_bytes.Add(copy.commands.data(), made.clip.size);
        std::copy(last.matrix, last.matrix + 6, made.matrix);
        made.clipRule = last.clipRule;
        made.clipVersion = last.clipVersion;
        setting = m_lastSetting = m_settings.Add(&made, 1);
    }
    Kept made;
    made.number = number;
    made.fillRule = last.fillRule;
    made.pointCount = last.pointCount;
    made.subpathCount = last.subpathCount;
    made.pathSize = static_cast<std::uint32_t>(pathSize);
    made.size = static_cast<std::uint32_t>(n);
    made.setting = setting;
    made.xy = m_xy.Add(last.pathXY.data(), pathSize, last.points.data(), n);
    made.bytes = m_bytes.Add(last.pathCommands.data(), pathSize, last.flags.data(), n);
    if (kept) {
        *kept = made;
        return;
    }
    if (m_keptCount % kKeptBlock == 0) {
        m_kept.emplace_back();
        m_kept.back().reserve(kKeptBlock);
    }
    m_kept.back().push_back(made);
    m_cursor = m_keptCount++;
}

void ClippedReads::Read(std::int32_t number, agg::path_storage& path, agg::path_storage& clip,
                        std::uint64_t clipVersion, const agg::trans_affine& matrix, std::int32_t clipRule,
                        std::int32_t fillRule, std::vector<PointF>& points, std::vector<unsigned char>& flags,
                        int& pointCount, int& subpathCount)
{
    double m[6];
    matrix.store_to(m);
    Kept* kept = Find(number);
    if (kept) {
        Setting& setting = *kept->setting;
        if (kept->fillRule == fillRule && setting.clipRule == clipRule && std::equal(m, m + 6, setting.matrix) &&
            SameVertices(path, kept->xy, kept->bytes, kept->pathSize) && SameClip(setting, clip, clipVersion)) {
            Append(points, flags, kept->xy + kept->pathSize, kept->bytes + kept->pathSize, kept->size);
            pointCount += kept->pointCount;
            subpathCount += kept->subpathCount;
            return;
        }
    }
    Last& last = m_last;
    if (!(last.valid && last.fillRule == fillRule && last.clipRule == clipRule && std::equal(m, m + 6, last.matrix) &&
          last.clipVersion == clipVersion && SameVertices(path, last.pathXY, last.pathCommands))) {
        last.valid = false;
        CopyVertices(path, last.pathXY, last.pathCommands);
        const ClipCopy& clipCopy = CopyOf(clip, clipVersion);
        last.clipVersion = clipVersion;
        std::copy(m, m + 6, last.matrix);
        last.clipRule = clipRule;
        last.fillRule = fillRule;
        last.points.clear();
        last.flags.clear();
        last.pointCount = last.subpathCount = 0;
        agg::trans_affine transform(matrix);
        const std::size_t pathVertices = ReadVertexCount(last.pathCommands);
        const std::size_t clipVertices = clipCopy.readVertices;
        const ClipSpans* spans = nullptr;
        const agg::clipper_operand* operand = m_operands.Find(clip, clipVersion, &spans);
        if (pathVertices == kUnknownVertices || clipVertices == kUnknownVertices) {
            agg::conv_transform<agg::path_storage> transformed(path, transform);
            TransformedPathReader pathReader(transformed);
            ClipPathReader clipReader(clip);
            ReadPathPoints(last.points, last.flags, last.pointCount, last.subpathCount, pathReader, true, clipReader,
                           clipRule, fillRule, kUnknownVertices, operand, spans);
        } else {
            // No curves: the copies read as the paths do.
            CopiedPathReader pathReader(last.pathXY, last.pathCommands, &transform);
            CopiedPathReader clipReader(clipCopy.xy, clipCopy.commands, nullptr);
            ReadPathPoints(last.points, last.flags, last.pointCount, last.subpathCount, pathReader, true, clipReader,
                           clipRule, fillRule, pathVertices + clipVertices, operand, spans);
        }
        last.valid = true;
    }
    Keep(kept, number, clip);
    Append(points, flags, last.points.data(), last.flags.data(), std::min(last.points.size(), last.flags.size()));
    pointCount += last.pointCount;
    subpathCount += last.subpathCount;
}

void ClippedReads::Clear()
{
    m_kept.clear();
    m_keptCount = 0;
    m_cursor = 0;
    m_settings.Clear();
    m_lastSetting = nullptr;
    m_clip = ClipCopy();
    m_xy.Clear();
    m_bytes.Clear();
    m_keptBytes = 0;
    m_last = Last();
    m_operands.Clear();
}

void Draw::ReadCurrentPathClipped(std::vector<PointF>& points, std::vector<unsigned char>& flags, int& pointCount,
                                  int& subpathCount)
{
    m_ClippedReads.Read(iZOrder, aggPath, pState->ClipPath, pState->ClipVersion, pState->CTM, pState->ClipFillRule,
                        iFillRule, points, flags, pointCount, subpathCount);
}

Draw::ClipRead& Draw::CurrentClipRead() const
{
    ClipRead& read = m_ClipRead;
    if (read.version != pState->ClipVersion) {
        read.contourRead = false;
        read.rectRead = false;
        read.version = pState->ClipVersion;
    }
    return read;
}

void Draw::GetClipRect(PointF rect[4]) const
{
    ClipRead& read = CurrentClipRead();
    if (!read.rectRead) {
        GetPathClipRect(pState->ClipPath, read.rect);
        read.rectRead = true;
    }
    std::copy(read.rect, read.rect + 4, rect);
}

const ClipContour& Draw::ReadClipContour()
{
    ClipRead& read = CurrentClipRead();
    if (!read.contourRead) {
        ClipContour& contour = read.contour;
        contour.points.clear();
        contour.subpaths = 0;
        contour.strokeClip.reset();
        std::vector<unsigned char> flags;
        std::vector<int> counts;
        int pointCount = 0;
        ClipPathReader reader(pState->ClipPath);
        GetClipContour(contour.points, flags, counts, pointCount, contour.subpaths, reader);
        ClipContourBounds(contour);
        read.contourRead = true;
    }
    return read.contour;
}

void Draw::GetCurrentPathPoints(std::vector<PointF>& points, std::vector<unsigned char>& flags, int& pointCount,
                                int& subpathCount, bool clip)
{
    if (clip && points.empty() && flags.empty()) {
        ReadCurrentPathClipped(points, flags, pointCount, subpathCount);
        return;
    }
    agg::conv_transform<agg::path_storage> transformed(aggPath, pState->CTM);
    TransformedPathReader path(transformed);
    ClipPathReader clipPath(pState->ClipPath);
    GetPathPointsAGG(points, flags, pointCount, subpathCount, path, clip, clipPath, pState->ClipFillRule, iFillRule);
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
