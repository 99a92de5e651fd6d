#pragma once
// The token of one path-painting operator with the path it paints: its
// subpaths, lines, points and control points, its painting and clipping
// modes, its hit test and bounds.
//
// Nothing is copied: every query walks the run (the path-construction and
// clipping operators and placeholders before the painting operator) afresh,
// and every edit rewrites operators of the run in place through the
// content's recording operations, so one undo of the content takes it back.
// Placeholders left by erased operators are passed over by every walk, so
// the numbering of subpaths, lines and points holds after any erase.
//
// Subpath k starts at the k-th begin operator (m or re) of the run; a
// rectangle has four lines and is closed, and is rewritten as m, three l
// and h before its points are edited. A subpath is closed by h or by a
// closing painting operator (s, b, b*); the closing line runs from its last
// point back to point 0. Coordinates are the operands as they stand, in the
// user space at the painting operator, except for the hit test, which takes
// a point of the content's space as the bounds give them.

#include "DOD/DAL/PathToken.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace DAL {

enum PathMode : std::int32_t {
    PM_NORMAL = 0,
    PM_CLIP_NONZERO = 1,
    PM_CLIP_EVENODD = 2,
};

// Bits 0 and 1 the painting, bit 2 the clip; for text the PDF text
// rendering modes.
enum RenderingMode : std::int32_t {
    RM_FILL = 0,
    RM_STROKE = 1,
    RM_FILL_STROKE = 2,
    RM_INVISIBLE = 3,
    RM_FILL_CLIP = 4,
    RM_STROKE_CLIP = 5,
    RM_FILL_STROKE_CLIP = 6,
    RM_CLIP = 7,
};

class VectorToken : public PathToken {
public:
    using Ptr = std::shared_ptr<VectorToken>;
    using ConstPtr = std::shared_ptr<const VectorToken>;

    // ERR_WRONG_PARAM (the operator's type as the extra value) for an
    // operator that paints no path.
    VectorToken(Core::Ptr core, Content::Ptr content, const OpIt& keyOperator);
    ~VectorToken() override = default;

    // Indexes start at 0; one outside its range is ERR_OUT_OF_RANGE, checked
    // before anything changes. A run whose path starts without a begin
    // operator is ERR_PDF_STREAM_CORRUPTED.
    std::uint32_t GetNumSubpaths() const;
    // ERR_OUT_OF_RANGE for the only subpath.
    void DeleteSubpath(std::uint32_t subpath);
    // A new subpath 0 of one point, before all others.
    void AddSubpath(double x, double y);
    // Nothing for a rectangle or a subpath filled by f or f*.
    void CloseSubpath(std::uint32_t subpath);
    bool IsSubpathClosed(std::uint32_t subpath) const;
    std::uint32_t GetNumLines(std::uint32_t subpath) const;
    // Deleting a middle line splits the subpath in two.
    void DeleteLine(std::uint32_t line, std::uint32_t subpath);
    void GetLineBegin(double& x, double& y, std::uint32_t line, std::uint32_t subpath) const;
    void GetLineEnd(double& x, double& y, std::uint32_t line, std::uint32_t subpath) const;
    // Moving the begin or end of a line that others share starts a new
    // subpath there.
    void SetLineBegin(double x, double y, std::uint32_t line, std::uint32_t subpath);
    void SetLineEnd(double x, double y, std::uint32_t line, std::uint32_t subpath);
    std::uint32_t GetNumPoints(std::uint32_t subpath) const;
    void GetPoint(double& x, double& y, std::uint32_t point, std::uint32_t subpath) const;
    void MovePointTo(double x, double y, std::uint32_t point, std::uint32_t subpath);
    void DeletePoint(std::uint32_t point, std::uint32_t subpath);
    // The new point becomes point `point`, before the one there.
    void AddPoint(double x, double y, std::uint32_t point, std::uint32_t subpath);
    // True, with the two control points, when the line is a curve; false
    // leaves the outputs alone.
    bool GetControlPoints(double& x1, double& y1, double& x2, double& y2, std::uint32_t line,
                          std::uint32_t subpath) const;
    // Makes the line a curve. ERR_NOT_IMPLEMENTED when it is no segment.
    void SetControlPoints(double x1, double y1, double x2, double y2, std::uint32_t line, std::uint32_t subpath);

    PathMode GetPathMode() const;
    // Values other than 1 and 2 act as PM_NORMAL.
    void SetPathMode(PathMode mode);
    RenderingMode GetRenderingMode() const;
    // ERR_WRONG_PARAM above 7. A closing painting operator left for one that
    // does not close leaves an h, so the path stays closed.
    void SetRenderingMode(RenderingMode mode);
    void AddClipOp(bool evenOdd);
    void RemoveClipOp();
    void AddPathCloseOp();
    void RemovePathCloseOp();

    using Token::GetBoundingArea;
    // The point is of the content's space; curves count as flattened.
    bool IsInside(double x, double y) const override;
    // With no subpath: left and bottom the largest double, right and top
    // its negative.
    void GetBoundingRectangle(RectangleDoubles& rect) const override;
    // Zeros for a token without points.
    void GetBoundingArea(RectangleDoubles& rect, Matrix& m) const override;

    // Crossing number of an unbounded ray to the right, an edge counting
    // when exactly one of its ends lies above y; every polygon is closed.
    static bool IsInsideCrossingNumber(const Points& polygon, double x, double y);
    // True when the segments a[0]-a[1] and b[0]-b[1] cross at a point inside
    // both; touching, a shared end and collinear overlap are no crossing.
    static bool Intersect(const Points& a, const Points& b);
    // Negative when p and q lie strictly on opposite sides of the line
    // through segment[0] and segment[1], positive on the same side, zero
    // when either lies on it.
    static double SameSide(const Points& segment, const Point& p, const Point& q);
    // Appends the flattening of one cubic segment (its start point
    // included, its end point last).
    static void GetCurve(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         Points& out, int level, int limit);

    // Rewrites the rectangle at `it` as m, three l and h; `it` moves onto
    // the new m. ERR_OUT_OF_RANGE when `it` is no rectangle.
    void ReplaceRectangleWithLines(OpIt& it);
    // Move `it` to the next (previous) begin operator inside the run; false
    // when there is none.
    bool FindNextPathBeginOperator(OpIt& it) const;
    bool FindPrevPathBeginOperator(OpIt& it) const;

private:
    struct Scan {
        std::uint32_t lines = 0;
        bool closed = false;
        OpIt end;
    };

    OpIt NextInRun(OpIt it) const;
    OpIt PreviousReal(OpIt it) const;
    // The begin operator of `subpath`, checked.
    OpIt FindBegin(std::uint32_t subpath) const;
    Scan ScanSubpath(const OpIt& begin) const;
    // Walks `steps` operators on from `begin`; with `skipClip` a step that
    // lands on a clipping operator goes one further.
    OpIt Walk(OpIt begin, std::uint32_t steps, bool skipClip) const;
    Point PointOf(const OpIt& begin, std::uint32_t point) const;
    // The end point of the begin or segment operator at `at`.
    Point EndPointAt(const OpIt& at) const;
    // The control points of the curve operator at `at`; false for a line.
    bool ControlPointsAt(const OpIt& at, Point& c1, Point& c2) const;
    void CheckPoint(std::uint32_t point, std::uint32_t subpath, std::uint32_t* lines = nullptr) const;
    void CheckLine(std::uint32_t line, std::uint32_t subpath) const;
    // The begin operator of `subpath` with a rectangle rewritten as lines.
    OpIt EditableBegin(std::uint32_t subpath);
    // The closing line of a closed subpath as an ordinary line to `p0`.
    void MakeClosingExplicit(const OpIt& end, const Point& p0);
    // Where a new operator goes before the painting operator: before a
    // clipping operator right in front of it, else before it.
    OpIt BeforePainting() const;
    void ReplacePainting(std::int32_t type);
    // The operator of the node before the painting operator (end when it is
    // the list's first), and the last path operator.
    OpIt OperatorBeforePainting() const;
    OpIt LastPathOperator() const;
    // The begin operator of every subpath, in one walk of the run; checked
    // as FindBegin checks them.
    std::vector<OpIt> FindBegins() const;
    // The flattened points of the subpath starting at `begin`, in one walk
    // of it.
    Points PointsOfSubpath(const OpIt& begin) const;
    // The flattened points of every subpath, in user space.
    std::vector<Points> SubpathPoints() const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
