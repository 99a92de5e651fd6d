#include "converter/input/PDF/DrawLines.h"

#include "converter/Document.h"
#include "converter/Page.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/DrawClip.h"

#include "aggext/agg_thread_scratch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace {

constexpr std::size_t kCapacity = 1000;
constexpr std::int32_t kMaxCount = 999;
constexpr std::size_t kMaxPoints = 5000;
// The position that marks a deleted entry.
constexpr double kDeleted = -99.0;
// Lists beyond this many elements are not kept.
constexpr std::size_t kKeptScratch = 65536;

// The recorder's working points, kept by the thread (see
// agg::thread_scratch).
struct RecordPoints {
    std::vector<PointF> pts;

    void clear() { pts.clear(); }
    bool oversized() const { return pts.capacity() > kKeptScratch; }
};

// The path that both recorders read, kept by the thread.
struct LinePathScratch {
    LinePath path;

    void clear()
    {
        path.points.clear();
        path.flags.clear();
    }
    bool oversized() const { return path.points.capacity() > kKeptScratch || path.flags.capacity() > kKeptScratch; }
};

// One direction's view of a line record: the extent along the line (lo to
// hi) and the position across it.
double& Lo(VGHorLine& l)
{
    return l.X1;
}
double& Hi(VGHorLine& l)
{
    return l.X2;
}
double& Pos(VGHorLine& l)
{
    return l.Y;
}
double& Lo(VGVertLine& l)
{
    return l.Y1;
}
double& Hi(VGVertLine& l)
{
    return l.Y2;
}
double& Pos(VGVertLine& l)
{
    return l.X;
}

template <typename Line> struct List {
    std::vector<Line>& lines;
    std::int32_t& count;

    Line& operator[](std::int32_t k) { return lines[static_cast<std::size_t>(k)]; }

    // Appends when the count is below 999.
    void Append(double lo, double hi, double pos, std::uint32_t colour, std::int32_t z)
    {
        if (count >= kMaxCount || static_cast<std::size_t>(count) >= lines.size())
            return;
        Line& l = lines[static_cast<std::size_t>(count++)];
        Lo(l) = lo;
        Hi(l) = hi;
        Pos(l) = pos;
        l.Colour = colour;
        l.Source = z;
    }

    // Removes the deleted entries, moving the later ones down; the former
    // last slots keep their old contents.
    void Compact()
    {
        std::int32_t out = 0;
        for (std::int32_t k = 0; k < count; ++k) {
            if (Pos((*this)[k]) < -98)
                continue;
            if (out != k)
                (*this)[out] = (*this)[k];
            ++out;
        }
        count = out;
    }
};

template <typename Line> void Prepare(std::vector<Line>& lines, std::int32_t& count)
{
    if (lines.empty())
        lines.assign(kCapacity, Line());
    // A list shorter than its count (never made by the interpreter) is
    // taken at its size.
    count = std::max<std::int32_t>(0, std::min<std::int32_t>(count, static_cast<std::int32_t>(lines.size())));
}

float F(double v)
{
    return static_cast<float>(v);
}

// The tolerance of a merged line by its length.
float MergeTolerance(float length)
{
    return length < 7 ? 1.5f : length < 20 ? 2.25f : 3.0f;
}

// A filled area [l, r] along, [t, b] across, erases or trims what it covers.
template <typename Line>
void Erase(List<Line>& segments, List<Line>& lines, float l, float r, float t, float b, std::uint32_t colour)
{
    if (segments.count < 998)
        for (std::int32_t k = 0; k < segments.count; ++k) {
            Line& e = segments[k];
            const float p = F(Pos(e)), lo = F(Lo(e)), hi = F(Hi(e));
            if (t + 2 < p && p < b - 2 && lo < r - 2 && hi > l + 2 && lo >= l - 5 && hi <= r + 5)
                Pos(e) = kDeleted;
        }
    if (lines.count < 998) {
        const std::int32_t count = lines.count;
        for (std::int32_t k = 0; k < count; ++k) {
            Line& e = lines[k];
            const float p = F(Pos(e)), lo = F(Lo(e)), hi = F(Hi(e));
            if (!(t + 2 < p && p < b - 2 && lo < r - 2 && hi > l + 2))
                continue;
            if (lo >= l - 5 && hi <= r + 5) {
                Pos(e) = kDeleted;
            } else if (lo < l - 5 && hi > r + 5) {
                // Sticks out on both sides: keeps its left part, the right
                // one becomes a new entry.
                Hi(e) = l;
                const double pos = Pos(e);
                lines.Append(r, hi, pos, colour, -1);
            } else if (lo < l - 5) {
                Hi(e) = l;
            } else {
                Lo(e) = r;
            }
        }
    }
    segments.Compact();
    lines.Compact();
}

// Whether two entries at one position overlap (or lie less than 1 apart).
template <typename Line> bool Overlap(Line& a, Line& b)
{
    const float lo = std::max(F(Lo(a)), F(Lo(b))), hi = std::min(F(Hi(a)), F(Hi(b)));
    return hi > lo - 1;
}

// Two entries of the merged list at one position that overlap become one,
// the longer taking the union; until no such pair is left. Each round takes
// the first such pair in list order (the first entry that has a partner
// later in the list, with its first partner). Partners are looked up through
// the entries sorted by position: those less than half a point from an
// entry form one run of that order, so a round does not compare every pair.
// Entries at positions that are not finite meet none.
template <typename Line> void FinalMerge(List<Line>& lines)
{
    std::vector<std::pair<float, std::int32_t>> order;
    std::vector<std::int32_t> rank;
    for (bool merged = true; merged;) {
        merged = false;
        order.clear();
        for (std::int32_t k = 0; k < lines.count; ++k) {
            const float p = F(Pos(lines[k]));
            if (std::isfinite(p))
                order.emplace_back(p, k);
        }
        std::sort(order.begin(), order.end());
        rank.assign(static_cast<std::size_t>(lines.count), -1);
        for (std::size_t j = 0; j < order.size(); ++j)
            rank[static_cast<std::size_t>(order[j].second)] = static_cast<std::int32_t>(j);
        for (std::int32_t i = 0; i < lines.count && !merged; ++i) {
            const std::int32_t r = rank[static_cast<std::size_t>(i)];
            if (r < 0)
                continue;
            const float p = order[static_cast<std::size_t>(r)].first;
            std::int32_t partner = -1;
            const auto consider = [&](std::int32_t k) {
                if (k > i && (partner < 0 || k < partner) && Overlap(lines[i], lines[k]))
                    partner = k;
            };
            for (std::int32_t j = r - 1; j >= 0 && std::fabs(order[static_cast<std::size_t>(j)].first - p) < 0.5f; --j)
                consider(order[static_cast<std::size_t>(j)].second);
            for (std::size_t j = static_cast<std::size_t>(r) + 1;
                 j < order.size() && std::fabs(order[j].first - p) < 0.5f; ++j)
                consider(order[j].second);
            if (partner < 0)
                continue;
            Line& a = lines[i];
            Line& b = lines[partner];
            const bool keepFirst = F(Hi(a)) - F(Lo(a)) >= F(Hi(b)) - F(Lo(b));
            Line& keep = keepFirst ? a : b;
            Line& gone = keepFirst ? b : a;
            Lo(keep) = std::min(F(Lo(a)), F(Lo(b)));
            Hi(keep) = std::max(F(Hi(a)), F(Hi(b)));
            Pos(gone) = kDeleted;
            lines.Compact();
            merged = true;
        }
    }
}

enum class Axis { Horizontal, Vertical };

template <typename Line>
void Record(Axis axis, std::vector<Line>& segVec, std::int32_t& segCount, std::vector<Line>& lineVec,
            std::int32_t& lineCount, const LinePath& path, const PointF* clipRect, double accuracy, bool useFilledRect)
{
    const bool vertical = axis == Axis::Vertical;
    Prepare(lineVec, lineCount);
    Prepare(segVec, segCount);
    if (lineCount > 998 || segCount > 998)
        return;
    const std::size_t n = std::min(path.points.size(), path.flags.size());
    if (n < 2 || n > kMaxPoints)
        return;

    // Points as (along, across): x and y for horizontal lines, swapped for
    // vertical ones.
    agg::thread_scratch<RecordPoints> scratch;
    std::vector<PointF>& pts = scratch->pts;
    pts.assign(path.points.begin(), path.points.begin() + static_cast<std::ptrdiff_t>(n));
    const std::vector<unsigned char>& flags = path.flags;
    const double t = path.scaledWidth;
    // A short thick stroke turned into a vertical line keeps its length,
    // short as it is.
    bool turned = false;
    if (n == 2) {
        if (!vertical && t > 4.5)
            return;
        if (vertical && t > 4) {
            const float height = std::fabs(F(pts[1].y) - F(pts[0].y));
            const float width = std::fabs(F(pts[1].x) - F(pts[0].x));
            if (!(height < 3 && width < t))
                return;
            // A short thick stroke across is a vertical line of its width.
            const double middle = (pts[0].x + pts[1].x) / 2;
            pts[0] = {middle, pts[0].y - t / 2};
            pts[1] = {middle, pts[1].y + t / 2};
            turned = true;
        }
    }
    if (vertical)
        for (PointF& p : pts)
            std::swap(p.x, p.y);

    List<Line> segments{segVec, segCount};
    List<Line> lines{lineVec, lineCount};
    const std::uint32_t colour = static_cast<std::uint32_t>(path.colour);
    const std::int32_t zOrder = path.zOrder;
    bool closedMark = false;
    bool mergeDue = false;

    for (std::size_t s = 0; s < n;) {
        // The piece from s to end.
        float minA = F(pts[s].x), maxA = minA, minC = F(pts[s].y), maxC = minC;
        bool moved = false;
        std::size_t end = n - 1;
        for (std::size_t g = s; g < n; ++g) {
            const float a = F(pts[g].x), c = F(pts[g].y);
            minA = std::min(minA, a);
            maxA = std::max(maxA, a);
            minC = std::min(minC, c);
            maxC = std::max(maxC, c);
            if (std::fabs(a - F(pts[s].x)) > 3 || std::fabs(c - F(pts[s].y)) > 3)
                moved = true;
            if (flags[g] > 128)
                closedMark = true;
            const bool back = std::fabs(a - F(pts[s].x)) <= 0.1f && std::fabs(c - F(pts[s].y)) <= 0.1f;
            const bool inner = s + 1 < g && g + 2 < n;
            bool ends;
            if (!vertical)
                ends = inner && moved && (back || flags[g] > 128);
            else
                ends = (inner && moved && back) || (g + 2 < n && flags[g + 1] == 0);
            if (ends) {
                end = g;
                break;
            }
        }
        const std::size_t next = end + 1;

        const float along = maxA - minA, across = maxC - minC;
        const bool flat = std::fabs(across) <= 3;
        const bool zMark = flat || !path.filled;
        if (vertical && across < 3 && along < 8 && !turned) {
            s = next;
            continue;
        }
        if (path.filled && along > 3 && across > 3)
            Erase(segments, lines, minA, maxA, minC, maxC, colour);
        if (path.filled && !(across < 3 || (vertical && useFilledRect && across > 2 * along))) {
            s = next;
            continue;
        }

        const std::size_t last = closedMark ? end + 1 : end;
        PointF prev = pts[s];
        for (std::size_t h = s; h <= last; ++h) {
            const std::size_t at = h > end ? s : h;
            const PointF cur = pts[at];
            const bool skip = h == s || (h <= end && flags[h] == 0);
            const PointF from = prev;
            prev = cur;
            if (skip)
                continue;
            PointF a = from, b = cur;
            if (!vertical && !bSegmIntersectWithRegion(a, b, clipRect, accuracy))
                continue;
            if (!(std::fabs(F(b.y) - F(a.y)) < 3))
                continue;
            float lo = std::min(F(a.x), F(b.x)), hi = std::max(F(a.x), F(b.x));
            const float pos = (F(a.y) + F(b.y)) / 2;

            // Within this operator.
            bool inSegments = false;
            if (hi - lo > 5) {
                bool took = false;
                for (std::int32_t k = 0; k < segments.count; ++k) {
                    Line& e = segments[k];
                    if (std::fabs(F(Pos(e)) - pos) < 3 && lo < F(Hi(e)) + 2 && F(Lo(e)) - 2 < hi &&
                        e.Source == zOrder) {
                        lo = std::min(lo, F(Lo(e)));
                        hi = std::max(hi, F(Hi(e)));
                        Lo(e) = lo;
                        Hi(e) = hi;
                        took = true;
                    }
                }
                if (took) {
                    inSegments = true;
                } else if (segments.count < kMaxCount) {
                    segments.Append(lo, hi, pos, colour, zMark ? zOrder : -1);
                    inSegments = true;
                }
            }
            // Across operators.
            bool took = false;
            for (std::int32_t k = 0; k < lines.count; ++k) {
                Line& e = lines[k];
                const float elo = F(Lo(e)), ehi = F(Hi(e));
                const float tol = MergeTolerance(ehi - elo);
                if (!(std::fabs(F(Pos(e)) - pos) < tol && lo < ehi + tol && elo - tol < hi))
                    continue;
                if (elo < lo - 0.1f || ehi > hi + 0.1f)
                    mergeDue = true;
                lo = std::min(lo, elo);
                hi = std::max(hi, ehi);
                Lo(e) = lo;
                Hi(e) = hi;
                took = true;
            }
            if (hi - lo > 5 && !took && (!vertical || inSegments))
                lines.Append(lo, hi, pos, colour, flat ? zOrder : -1);
        }
        s = next;
    }
    if (mergeDue)
        FinalMerge(lines);
}

} // namespace

void RecordHorLines(VUD::Page& page, const LinePath& path, const PointF clipRect[4], double accuracy)
{
    Record(Axis::Horizontal, page.VGHorSegments, page.VGHorSegmentCount, page.VGHorLines, page.VGHorLineCount, path,
           clipRect, accuracy, false);
}

void RecordVertLines(VUD::Page& page, const LinePath& path, bool useFilledRect)
{
    Record(Axis::Vertical, page.VGVertSegments, page.VGVertSegmentCount, page.VGVertLines, page.VGVertLineCount, path,
           nullptr, 0.0, useFilledRect);
}

bool Draw::ReadLinePath(LinePath& path, unsigned long colour, bool filled)
{
    if (!pPage || pPage->DrawingCollected || !pState)
        return false;
    int count = 0, subpaths = 0;
    if (filled && path.points.empty() && path.flags.empty()) {
        ReadCurrentPathClipped(path.points, path.flags, count, subpaths);
    } else {
        agg::conv_transform<agg::path_storage> transformed(aggPath, pState->CTM);
        TransformedPathReader reader(transformed);
        ClipPathReader clip(pState->ClipPath);
        GetPathPointsAGG(path.points, path.flags, count, subpaths, reader, filled, clip, pState->ClipFillRule,
                         iFillRule);
    }
    path.scaledWidth = pState->LineWidth * std::sqrt(std::fabs(pState->CTM.determinant()));
    path.zOrder = iZOrder;
    path.colour = colour;
    path.filled = filled;
    return true;
}

void Draw::AddHorLineToArr(unsigned long colour, bool filled)
{
    AddLinesToArr(colour, filled, true, false);
}

void Draw::AddVertLineToArr(unsigned long colour, bool filled)
{
    AddLinesToArr(colour, filled, false, true);
}

void Draw::AddLinesToArr(unsigned long colour, bool filled, bool horizontal, bool vertical)
{
    if (!horizontal && !vertical)
        return;
    // Recording lines changes only the page's lists: the path both
    // recorders read is the same.
    agg::thread_scratch<LinePathScratch> scratch;
    LinePath& path = scratch->path;
    if (!ReadLinePath(path, colour, filled))
        return;
    if (horizontal) {
        PointF clip[4];
        GetClipRect(clip);
        RecordHorLines(*pPage, path, clip, pDocument->ConvOptions.GetVectGrAccuracy());
    }
    if (vertical)
        RecordVertLines(*pPage, path, pDocument->ConvOptions.GetUseFilledRect());
}

bool bPerpendAtDistance(const PointF& p1, const PointF& p2, PointF& out, double d)
{
    const float dx = F(p2.x) - F(p1.x), dy = F(p2.y) - F(p1.y);
    const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    if (length < 1e-10)
        return false;
    if (dy >= 0)
        out = {p1.x + std::fabs(dy) * d / length, p1.y - dx * d / length};
    else
        out = {p1.x - dy * d / length, p1.y + dx * d / length};
    return true;
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
