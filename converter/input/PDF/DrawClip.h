#pragma once
// Clipping in the PDF content interpreter: reading the current path (through
// the transformation matrix, optionally intersected with the clip path) into
// point lists, reading the clip path itself, the clip's bounding rectangle,
// the intersection that a `W` or `W*` makes at the next painting operator,
// and the clipping of one segment against a quadrilateral.
//
// The clip path lives in the interpreter's page coordinates (points, origin
// at the top-left corner, y downwards), the current path in user space.
// Point lists come with one flag byte per point: 0 first point of a subpath,
// 1 further point, 129 last point of a closed subpath.

#include "converter/Types.h"

#include <agg_conv_curve.h>
#include <agg_conv_transform.h>
#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <vector>

namespace agg {
class clipper_operand;
}

namespace Corvanta {
namespace VUD {
namespace PDF {

// The readers of the current path (transformed) and of the clip path.
using TransformedPathReader = agg::conv_curve<agg::conv_transform<agg::path_storage>>;
using ClipPathReader = agg::conv_curve<agg::path_storage>;

// Appends the points of `path` (or, when `clip` is set, of its intersection
// with `clipPath`, each under its fill rule) to `points` and `flags`, adding
// to `pointCount` and `subpathCount`. The counters are expected to start at
// the sizes of the vectors. Both readers are rewound first. Paths of many
// thousand edges that span one height together (a self-crossing zigzag of a
// million points), and paths whose edges cross each other tens of thousands
// of times (damaged content), would keep the polygon clipper busy for
// minutes: beyond a bound of its work the path is read unclipped.
void GetPathPointsAGG(std::vector<PointF>& points, std::vector<unsigned char>& flags, int& pointCount,
                      int& subpathCount, TransformedPathReader& path, bool clip, ClipPathReader& clipPath,
                      int clipFillType, int pathFillType);

// Appends the points of `path` as GetPathPointsAGG does without clipping, and
// one count per subpath to `subpathPoints`; vertices before the first move-to
// form a subpath of their own.
void GetClipContour(std::vector<PointF>& points, std::vector<unsigned char>& flags, std::vector<int>& subpathPoints,
                    int& pointCount, int& subpathCount, ClipPathReader& path);

// The bounding rectangle of the vertices of `clipPath` as the corners
// (left, bottom), (right, bottom), (right, top), (left, top), bottom being the
// largest y; left and top never below 0. A path without vertices gives
// (-1, 0), (0, 0), (0, -1), (-1, -1).
void GetPathClipRect(agg::path_storage& clipPath, PointF corners[4]);

class ClipSpans;

// Replaces `clipPath` (under `clipFillType`) by its intersection with `path`
// transformed by `matrix` (under `pathFillType`), exact to 1/100 of a unit.
// Beyond the bound of the clipper's work (see GetPathPointsAGG) the clip
// stays as it was. `clipOperand`, when given, is clipPath read beforehand
// (ClipOperands::Find): the same result without reading clipPath again;
// `clipSpans`, when given with it, the profile of its edges the bound of
// the clipper's work is checked with.
void IntersectClipPath(agg::path_storage& clipPath, int clipFillType, agg::path_storage& path,
                       const agg::trans_affine& matrix, int pathFillType,
                       const agg::clipper_operand* clipOperand = nullptr, const ClipSpans* clipSpans = nullptr);

// Whether the segments p1-p2 and p3-p4 cross; the crossing may lie up to t
// beyond either segment's bounding box. Segments whose direction determinant
// is below t squared count as parallel and never cross. The crossing is
// written to `out` when it is given.
bool b2SegmCrossing(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4, PointF* out, double t);

// Whether any part of the segment p1-p2 lies in the quadrilateral `region`
// (four corners, edges and corners counting as inside within t); end points
// outside are moved to the border crossings.
bool bSegmIntersectWithRegion(PointF& p1, PointF& p2, const PointF* region, double t);

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
