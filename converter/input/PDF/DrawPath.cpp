/*
 * Builds the current path of a PDF page in an AGG path store, with curves flattened to line
 * segments, and turns finished outlines into shape records of the page. The construction operators
 * of Draw only append to aggPath; the stroke operators and the no-paint operator then apply the
 * clipping step and clear the path, in that order, while the fill operators set the fill rule and
 * hand over to shared routines. Shape output scales points by 20 and puts a header and then one
 * record per vertex at the front of the page's list. The remaining helpers answer geometric
 * questions about points, polygons and neighbouring rectangles.
 */
#include "converter/input/PDF/DrawPath.h"

#include "converter/Document.h"
#include "converter/Page.h"
#include "converter/Util/Geometry.h"
#include "converter/Util/NumberRecognition.h"
#include "converter/input/PDF/Draw.h"

#include <agg_curves.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace {

// Flattening of curves: the tolerances the shapes and lines are tuned for.
constexpr double kCurveApproximationScale = 1.5;
// The angle is in radians: 25 * pi / 180 = 0.43633.
constexpr double kCurveAngleTolerance = 0.4363323129985824; // 25 degrees
// Beyond this extent of its control points (user units) a curve is flattened
// with a tolerance grown in proportion, which bounds its number of points.
constexpr double kCurveExtentLimit = 1e6;
// Beyond this magnitude the subdivision's products overflow and it would
// never end: such a curve is drawn as a line to its end point.
constexpr double kCurveCoordinateLimit = 1e12;
// A cleared path keeps storage for this many vertices.
constexpr unsigned kKeptPathVertices = 4096;

// An empty path reports a stop command, which is not an end-of-polygon command, so the answer is
// false there.
bool EndsWithClose(const agg::path_storage& path)
{
    const unsigned cmd = path.vertices().last_command();
    return agg::is_end_poly(cmd) && (cmd & agg::path_flags_close);
}

} // namespace

// Gives the point from which the next segment starts. After a close the last stored entry is a
// command without a usable position, so the vertices are searched backwards for the start of the
// closed subpath. For move (0,0), line (5,0), line (5,5), close, the result is (0,0), not (5,5).
// An empty path gives a default PointF.
PointF PathCurrentPoint(const agg::path_storage& path)
{
    PointF p;
    const unsigned total = path.total_vertices();
    if (total == 0)
        return p;
    if (!EndsWithClose(path)) {
        path.last_vertex(&p.x, &p.y);
        return p;
    }
    // The subpath that the close command ends starts at its move-to (or, in
    // a path built without one, at its first vertex after the subpath before).
    double x = 0.0, y = 0.0;
    bool found = false;
    // The test and decrement in one step let the unsigned index reach 0 without wrapping. Close
    // commands at the tail are skipped while no vertex has been found yet.
    for (unsigned i = total; i-- > 0;) {
        const unsigned cmd = path.vertex(i, &x, &y);
        if (agg::is_vertex(cmd)) {
            p.x = x;
            p.y = y;
            found = true;
            if (agg::is_move_to(cmd))
                break;
        } else if (found) {
            // The end of the subpath before: the vertex seen last starts ours.
            break;
        }
    }
    return p;
}

void PathMoveTo(agg::path_storage& path, double x, double y)
{
    path.move_to(x, y);
}

namespace {

// After `h` the current point is the closed subpath's first point, and the
// next segment starts a new subpath there.
void StartAfterClose(agg::path_storage& path)
{
    if (EndsWithClose(path)) {
        const PointF start = PathCurrentPoint(path);
        path.move_to(start.x, start.y);
    }
}

} // namespace

// Once a rectangle at (10,10) has been closed, a line to (50,50) first stores a move to (10,10),
// so the new segment does not hang on the closed polygon.
void PathLineTo(agg::path_storage& path, double x, double y)
{
    StartAfterClose(path);
    path.line_to(x, y);
}

// Appends a cubic curve as line segments, or as a single line when a coordinate is too large. The
// start point is read before anything is added, because adding a move-to would change what the
// path's end looks like.
void PathCurveTo(agg::path_storage& path, double x1, double y1, double x2, double y2, double x3, double y3)
{
    const PointF start = PathCurrentPoint(path);
    // The curve's first point is the current point: a move-to on an empty
    // path or after a close, nothing after a vertex.
    auto addStart = [&] {
        if (path.total_vertices() == 0)
            path.move_to(start.x, start.y);
        else
            StartAfterClose(path);
    };
    const double xs[4] = {start.x, x1, x2, x3};
    const double ys[4] = {start.y, y1, y2, y3};
    double minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
    bool tame = true;
    for (int i = 0; i < 4; ++i) {
        // A coordinate that is not a number fails both comparisons, so it also takes the
        // straight-line branch and never reaches the subdivision.
        tame = tame && std::fabs(xs[i]) <= kCurveCoordinateLimit && std::fabs(ys[i]) <= kCurveCoordinateLimit;
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    if (!tame) {
        addStart();
        path.line_to(x3, y3);
        return;
    }
    const double extent = std::max(maxX - minX, maxY - minY);
    double scale = kCurveApproximationScale;
    // An extent of 2e6 halves the scale from 1.5 to 0.75, and a smaller scale means a coarser
    // tolerance and fewer points.
    if (!(extent <= kCurveExtentLimit))
        scale *= kCurveExtentLimit / extent;

    agg::curve4 curve;
    curve.approximation_method(agg::curve_div);
    curve.approximation_scale(scale);
    curve.angle_tolerance(kCurveAngleTolerance);
    curve.cusp_limit(0.0);
    // The subdivision runs inside init, so the scale, angle and cusp settings have to be made
    // before it.
    curve.init(start.x, start.y, x1, y1, x2, y2, x3, y3);
    curve.rewind(0);
    // The flattener's first vertex is the start point.
    addStart();
    double x = 0.0, y = 0.0;
    bool first = true;
    for (unsigned cmd = curve.vertex(&x, &y); !agg::is_stop(cmd); cmd = curve.vertex(&x, &y)) {
        // The start point is already in the path, either as its last vertex or through addStart;
        // adding it again would give a zero-length segment.
        if (!first)
            path.line_to(x, y);
        first = false;
    }
}

// The current point serves as the first control point. After a close that is the start of the
// closed subpath, the same point PathCurveTo will find for itself.
void PathCurveToV(agg::path_storage& path, double x2, double y2, double x3, double y3)
{
    const PointF start = PathCurrentPoint(path);
    PathCurveTo(path, start.x, start.y, x2, y2, x3, y3);
}

void PathCurveToY(agg::path_storage& path, double x1, double y1, double x3, double y3)
{
    PathCurveTo(path, x1, y1, x3, y3, x3, y3);
}

// Does nothing on an empty path or straight after another close, so repeated closes leave a single
// close command.
void PathClose(agg::path_storage& path)
{
    if (path.total_vertices() && agg::is_vertex(path.vertices().last_command()))
        path.end_poly(agg::path_flags_close);
}

// Negative widths or heights are stored as given and merely reverse the direction of travel.
// Ending with a close makes (x, y) the current point afterwards.
void PathRectangle(agg::path_storage& path, double x, double y, double w, double h)
{
    path.move_to(x, y);
    path.line_to(x + w, y);
    path.line_to(x + w, y + h);
    path.line_to(x, y + h);
    path.end_poly(agg::path_flags_close);
}

void PathClear(agg::path_storage& path)
{
    // Small paths keep their first blocks for the next one; a large one gives
    // its memory back.
    if (path.total_vertices() > kKeptPathVertices)
        path.free_all();
    else
        path.remove_all();
}

namespace {

// Truncation toward zero; a value outside the 32-bit range (or not a number)
// gives the most negative integer, as the processor's conversion does.
std::int32_t TruncToInt(double v)
{
    // The lower bound is one below the smallest integer because -2147483648.9 still truncates to a
    // representable value. The condition is written negated so that not-a-number, which fails both
    // comparisons, is caught as well.
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t ClampToInt(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

} // namespace

// Swaps the first and third bytes and drops the top one: 0x00112233 becomes 0x00332211. Applying
// it twice restores the lower 24 bits.
Color ColorToRecord(Color colour)
{
    return ((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16);
}

// Appends one outline to the page's shape list. The caller's array is used as working space: its
// points are scaled in place and may be replaced by a widened band, so it must not be passed in
// again as page coordinates. When flags are given, they must hold an entry for each of the n
// points.
void ShapeToSHAP(VUD::Page& page, bool cadConversion, PointF* points, int n, int zOrder, int widthEMU, Color colour,
                 bool closed, const unsigned char* flags)
{
    if (!points || n < 1)
        return;
    for (int i = 0; i < n; ++i) {
        points[i].x *= 20.0;
        points[i].y *= 20.0;
    }
    std::int32_t left = TruncToInt(points[0].x);
    std::int32_t right = left;
    std::int32_t top = TruncToInt(points[0].y);
    std::int32_t bottom = top;
    // Minimums truncate while maximums round up from one half, so the box leans outwards: a later
    // point at 200.6 counts as 200 for the left edge and 201 for the right.
    for (int i = 1; i < n; ++i) {
        left = std::min(left, TruncToInt(points[i].x));
        top = std::min(top, TruncToInt(points[i].y));
        right = std::max(right, TruncToInt(points[i].x + 0.5));
        bottom = std::max(bottom, TruncToInt(points[i].y + 0.5));
    }
    // Here -1 means that no shape has been recorded yet; the value is in scaled units, like the
    // records.
    if (page.TopmostShapePos == -1 || page.TopmostShapePos > top)
        page.TopmostShapePos = top;

    if (!cadConversion && n > 3) {
        // A band thinner than a twip-level line would vanish in the output:
        // horizontal bands below 20 twips and vertical ones below 18 are
        // widened to 20.
        const std::int64_t height = std::int64_t(bottom) - top;
        const std::int64_t width = std::int64_t(right) - left;
        // A band from y 100 to 105 and 400 wide becomes a four-point rectangle from 100 to 120.
        // This case needs a width above 20 and the next one a width below 18, so at most one of
        // them applies, and a small 10 by 10 square stays as it is.
        if (height < 20 && width > 20) {
            const double t = top, l = left, r = right;
            points[0] = {l, t + 20.0};
            points[1] = {r, t + 20.0};
            points[2] = {r, t};
            points[3] = {l, t};
            n = 4;
            bottom = ClampToInt(std::int64_t(top) + 20);
        }
        const std::int64_t height2 = std::int64_t(bottom) - top;
        const std::int64_t width2 = std::int64_t(right) - left;
        if (n > 3 && width2 < 18 && height2 > 20) {
            const double l = left, t = top, b = bottom;
            points[0] = {l, b};
            points[1] = {l + 20.0, b};
            points[2] = {l + 20.0, t};
            points[3] = {l, t};
            n = 4;
            right = ClampToInt(std::int64_t(left) + 20);
        }
    }

    // Counts the repeated start points that the loop at the end will emit, since the header is
    // written before them. Flags 0, 1, 1, 129 give one extra, hence a count of 5 for a closed
    // rectangle. A change to the closing rule in either loop must be made in both.
    int extra = 0;
    if (flags) {
        bool open = false;
        for (int i = 0; i < n; ++i) {
            if (flags[i] == 0)
                open = true;
            else if (flags[i] > 128 && open) {
                ++extra;
                open = false;
            }
        }
    } else if (closed) {
        extra = 1;
    }

    if (!page.Shapes)
        page.Shapes = std::make_shared<ShapeRecords>();
    ShapeRecords& list = *page.Shapes;
    Shape header;
    header.iX1 = left;
    header.iX2 = right;
    header.iY1 = top;
    header.iY2 = bottom;
    header.iWidth = widthEMU;
    header.iType = 1;
    // In a header record the colour field carries the number of vertex records, not a colour.
    header.uColor = static_cast<std::uint32_t>(n + extra);
    header.iZOrder = zOrder;
    list.push_front(header);
    // A size of 1 means that the list was empty before this header, so the cursor is set only
    // then.
    if (list.size() == 1)
        page.ShapeCursor = Iterator<ShapeRecords>(page.Shapes, page.Shapes->begin());

    const std::uint32_t bgr = ColorToRecord(colour);
    // Each record goes to the front, so reading the list from its beginning meets the vertices in
    // reverse order, followed by their header. Adding 0.4 makes 200.6 become 201 but leaves 200.5
    // at 200.
    auto emit = [&](const PointF& p, int type) {
        Shape s;
        s.iX1 = TruncToInt(p.x + 0.4);
        s.iY1 = TruncToInt(p.y + 0.4);
        s.iWidth = widthEMU;
        s.iType = type;
        s.uColor = bgr;
        s.iZOrder = zOrder;
        list.push_front(s);
    };

    bool open = false;
    PointF start = points[0];
    for (int i = 0; i < n; ++i) {
        if (flags) {
            if (flags[i] == 0) {
                start = points[i];
                open = true;
            }
        } else if (closed) {
            open = true;
        }
        if (i == 0) {
            emit(points[0], 2);
        } else if (i < n - 1) {
            // A subpath closed before the last point returns to its own start with type 2, because
            // more vertices follow; type 3 is kept for the final record of a shape with several
            // points.
            if (flags && flags[i] > 128 && open) {
                emit(points[i], 2);
                emit(start, 2);
                open = false;
            } else {
                emit(points[i], 2);
            }
        } else if (open && (!flags || flags[i] > 128)) {
            emit(points[i], 2);
            emit(start, 3);
        } else {
            emit(points[i], 3);
        }
    }
}

// The result is the one-based index of the first point nearer than the tolerance, so 0 can mean
// none, or no array.
int bNearFound(const PointF& p, const PointF* points, int count, double tolerance)
{
    if (!points)
        return 0;
    for (int i = 0; i < count; ++i)
        if (Rdist(p, points[i]) < tolerance)
            return i + 1;
    return 0;
}

// Only the vertices of the first path are tested, and the first one outside ends the search. With
// countA of 0 the answer is true.
bool bSubPathInsidePath(const PointF* a, const PointF* polygon, int countA, int countP, double tolerance)
{
    for (int i = 0; i < countA; ++i)
        if (PointInsidePath(a[i], polygon, countP, tolerance, false) == 0)
            return false;
    return true;
}

// Dot product of the vectors from b to a and from d to c; it is 0 when they are perpendicular.
double dScalProduct(const PointF& a, const PointF& b, const PointF& c, const PointF& d)
{
    return (a.x - b.x) * (c.x - d.x) + (a.y - b.y) * (c.y - d.y);
}

// Edge k runs from corner k to the next corner, wrapping from 3 to 0. A point near a corner yields
// both edges meeting there, for example 3 and 0 at corner 0; a point along an edge sets e1 alone.
// Outputs not set keep the caller's values, so they need to be initialised before the call.
void FindSegm1Segm2(int& e1, int& e2, const PointF& p, const PointF* quad, double t)
{
    for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4;
        if (Rdist(p, quad[k]) < 2.0 * t) {
            e1 = k == 0 ? 3 : k - 1;
            e2 = k;
            return;
        }
        if (Rdist(p, quad[next]) < 2.0 * t) {
            e1 = k;
            e2 = next;
            return;
        }
        if (PointOnSegm(p, quad[k], quad[next], t)) {
            e1 = k;
            return;
        }
    }
}

// Chains touching rectangles into rows or columns, stored as four doubles per rectangle. A new one
// is compared only with the last of each section, so the order of calls decides what is joined. If
// the last has y 10 and height 5, a rectangle at y 15.5 that overlaps it in x continues the
// column, while one at 14.9 does not. The room argument only sizes the reservation.
void AddRectToSect(int& sectionCount, int room, double x, double y, double width, double height,
                   std::vector<std::vector<double>>& sections, std::vector<int>& fillCounts,
                   std::vector<bool>& horizontal)
{
    auto overlap = [](double a1, double a2, double b1, double b2) {
        return IsBetweenY(a1, b1, b2) || IsBetweenY(a2, b1, b2) || IsBetweenY(b1, a1, a2) || IsBetweenY(b2, a1, a2);
    };
    const std::size_t count = sectionCount > 0 ? static_cast<std::size_t>(sectionCount) : 0;
    // One slot beyond the sections in use is kept ready, so a new section can be written at index
    // count without further checks.
    if (sections.size() < count + 1)
        sections.resize(count + 1);
    if (fillCounts.size() < count + 1)
        fillCounts.resize(count + 1, 0);
    if (horizontal.size() < count + 1)
        horizontal.resize(count + 1, false);

    for (std::size_t s = 0; s < count; ++s) {
        const int fill = fillCounts[s];
        if (fill < 1 || sections[s].size() < std::size_t(fill) * 4)
            continue;
        const double* last = &sections[s][std::size_t(fill - 1) * 4];
        const double lx = last[0], ly = last[1], lw = last[2], lh = last[3];
        const double below = y - (ly + lh);
        const double beside = x - (lx + lw);
        const bool vertical = below >= 0.0 && below <= 1.0 && overlap(x, x + width, lx, lx + lw);
        const bool sideways = beside >= 0.0 && beside <= 1.0 && overlap(y, y + height, ly, ly + lh);
        bool take = false;
        // The second rectangle fixes the direction of a section, with the column tried first;
        // later ones must continue the same way.
        if (fill == 1) {
            if (vertical) {
                horizontal[s] = false;
                take = true;
            } else if (sideways) {
                horizontal[s] = true;
                take = true;
            }
        } else {
            take = horizontal[s] ? sideways : vertical;
        }
        if (take) {
            // Cuts off anything stored beyond the counted rectangles, so that the new one lands
            // directly behind the last.
            sections[s].resize(std::size_t(fill) * 4);
            sections[s].insert(sections[s].end(), {x, y, width, height});
            ++fillCounts[s];
            return;
        }
    }
    std::vector<double>& fresh = sections[count];
    fresh.clear();
    fresh.reserve(std::size_t(std::max(room, 1)) * 4);
    fresh.insert(fresh.end(), {x, y, width, height});
    fillCounts[count] = 1;
    horizontal[count] = false;
    sectionCount = static_cast<int>(count + 1);
}

// --- The path operators of the interpreter ----------------------------------

namespace DC = DOD::ADP::Content;

void Draw::DrawOperator_m(const DC::Operator_m& op)
{
    PathMoveTo(aggPath, op.x, op.y);
}

void Draw::DrawOperator_l(const DC::Operator_l& op)
{
    PathLineTo(aggPath, op.x, op.y);
}

void Draw::DrawOperator_c(const DC::Operator_c& op)
{
    PathCurveTo(aggPath, op.x1, op.y1, op.x2, op.y2, op.x3, op.y3);
}

void Draw::DrawOperator_v(const DC::Operator_v& op)
{
    PathCurveToV(aggPath, op.x2, op.y2, op.x3, op.y3);
}

void Draw::DrawOperator_y(const DC::Operator_y& op)
{
    PathCurveToY(aggPath, op.x1, op.y1, op.x3, op.y3);
}

void Draw::DrawOperator_h()
{
    PathClose(aggPath);
}

void Draw::DrawOperator_re(const DC::Operator_re& op)
{
    PathRectangle(aggPath, op.x, op.y, op.width, op.height);
}

// Records ruling lines, then decides whether the stroke is still to be painted. True is returned
// only outside a glyph pass, when the stroke was not wholly taken over and was not written out as
// a shape here. The path has to stay intact until the end, as the steps before the clear still
// work on it.
bool Draw::DrawOperator_S()
{
    const Options& options = pDocument->ConvOptions;
    const Color stroke = pState->StrokeColor;
    AddLinesToArr(ColorToRecord(stroke), false, options.GetUseHorGraphicLines(), options.GetUseVertGraphicLines());

    // 0: an ordinary stroke; 1: taken over at a place (an underline of part of
    // a token); 2: taken over wholly, never painted.
    int taken = 0;
    bool listed = false;
    if (pPage)
        for (const VUD::Page::ZOrdLineXY& line : pPage->ZOrderTable)
            if (line.iZOrder == iZOrder) {
                // Both coordinates must be negative for a whole takeover: (-1, -1) gives 2,
                // whereas (-1, 5) gives 1 and the stroke is still painted.
                taken = line.iX < 0 && line.iY < 0 ? 2 : 1;
                listed = true;
                break;
            }
    // The geometric test is asked only if the table has no entry for this z-order number, so an
    // entry with a place is not overruled.
    if (!listed && PathInsideZordU())
        taken = 2;

    bool result = false;
    if (!bGlyphPass && taken != 2) {
        result = true;
        if (pDocument->LinesToOutput && pPage) {
            DrawPathForRTF(stroke, false, false, iZOrder, false, false);
            result = false;
        }
    }
    // The survey counts a stroke's points once, by its own rule.
    if (bPageSurvey)
        DrawPathForRTF(stroke, false, false, iZOrder, false, true);
    SubFunc_SetClippingPaths();
    PathClear(aggPath);
    return result;
}

// The close must come first, so that the closing edge is part of what is recorded and stroked.
bool Draw::DrawOperator_s()
{
    PathClose(aggPath);
    return DrawOperator_S();
}

// The rule is stored before the shared routine runs, replacing whatever an earlier clip operator
// left in iFillRule.
bool Draw::DrawOperator_f()
{
    iFillRule = GraphicsState::NonZero;
    return SubFunc_DrawOperators_f_and_f_star(true);
}

bool Draw::DrawOperator_f_star()
{
    iFillRule = GraphicsState::EvenOdd;
    return SubFunc_DrawOperators_f_and_f_star(true);
}

bool Draw::DrawOperator_B()
{
    iFillRule = GraphicsState::NonZero;
    return SubFunc_DrawOperators_B_and_B_star();
}

bool Draw::DrawOperator_B_star()
{
    iFillRule = GraphicsState::EvenOdd;
    return SubFunc_DrawOperators_B_and_B_star();
}

bool Draw::DrawOperator_b()
{
    PathClose(aggPath);
    return DrawOperator_B();
}

bool Draw::DrawOperator_b_star()
{
    PathClose(aggPath);
    return DrawOperator_B_star();
}

// Paints nothing, but still runs the clipping step, which is how a path marked by a clip operator
// can take effect without being drawn.
void Draw::DrawOperator_n()
{
    SubFunc_SetClippingPaths();
    PathClear(aggPath);
}

// Only marks the path for clipping and notes the rule; the path itself stays, so the painting
// operator that follows can still use it.
void Draw::DrawOperator_W()
{
    bClipPending = true;
    iFillRule = iClipFillRule = GraphicsState::NonZero;
}

void Draw::DrawOperator_W_star()
{
    bClipPending = true;
    iFillRule = iClipFillRule = GraphicsState::EvenOdd;
}

// Without a page this returns before the points are scaled, so the caller's array is then
// unchanged.
void Draw::ShapeToSHAP(PointF* points, int n, int zOrder, int widthEMU, Color colour, bool closed,
                       const unsigned char* flags)
{
    if (!pPage)
        return;
    PDF::ShapeToSHAP(*pPage, pDocument->CADConversion, points, n, zOrder, widthEMU, colour, closed, flags);
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
