#pragma once
// The current path of the PDF content interpreter and the geometry that
// turns painted paths into shapes.
//
// The path is an AGG path storage in user space, exactly as the content's
// operands give it: move-to, line-to and the close command (end of polygon
// with the close flag, stored at (0, 0)). Curves are flattened when they
// are appended, so readers only ever see vertices. The transformation matrix
// is applied when the path is read for painting, clipping or line detection.
//
// Shapes are records of a page's shape list (converter/Shape.h): one header
// per outline, then its point records, in twips, newest record first.

#include "converter/Types.h"

#include <agg_path_storage.h>

#include <vector>

namespace Corvanta {
namespace VUD {

class Page;

namespace PDF {

// Fill rules, numbered as the polygon clipper's fill types.
enum PathFillRule { FillEvenOdd = 0, FillNonZero = 1 };

// The point a curve starts from: the last vertex stored, the first point of
// the closed subpath when the path ends with the close command (a curve right
// after `h` starts where the subpath began), (0, 0) for an empty path.
PointF PathCurrentPoint(const agg::path_storage& path);

// `m` and `l`. A line right after the close command starts a new subpath at
// the closed subpath's first point (a move-to there comes first).
void PathMoveTo(agg::path_storage& path, double x, double y);
void PathLineTo(agg::path_storage& path, double x, double y);

// `c`: a cubic Bezier curve from the current point, flattened at once by
// adaptive subdivision. Its first point is added as a move-to on an empty
// path or after the close command (where it is the closed subpath's first
// point) and not at all after a vertex; every further point is a line-to. A
// curve with a coordinate that is not finite or above 10^12 in magnitude
// adds only its end point; a very large one is flattened with a tolerance
// grown in proportion, so that no curve yields more than a few thousand
// points.
void PathCurveTo(agg::path_storage& path, double x1, double y1, double x2, double y2, double x3, double y3);
// `v`: the current point is the first control point.
void PathCurveToV(agg::path_storage& path, double x2, double y2, double x3, double y3);
// `y`: the end point is the second control point.
void PathCurveToY(agg::path_storage& path, double x1, double y1, double x3, double y3);

// `h`: appends the close command when the path ends with a vertex; an empty
// path or one already closed is left as it is.
void PathClose(agg::path_storage& path);

// `re`: move-to (x, y), line-tos to (x + w, y), (x + w, y + h), (x, y + h),
// then the close command; negative sizes are used as they are.
void PathRectangle(agg::path_storage& path, double x, double y, double w, double h);

// Empties the path; the storage of a path above 4096 vertices is released,
// a smaller one's kept for the next path.
void PathClear(agg::path_storage& path);

// A colour 0xAARRGGBB as the line and shape records hold it: 0x00BBGGRR.
Color ColorToRecord(Color colour);

// Turns one outline (points in page coordinates, points) into records of the
// page's shape list: a header and its point records, each put at the front of
// the list. The points are scaled to twips in place, and thin outlines of more
// than three points are widened to 20 twips unless `cadConversion` is set (the
// point array then holds the four corners). `flags` (or null) holds one byte
// per point: 0 first point of a subpath, 1 further point, 129 last point of a
// closed subpath; without it `closed` closes the whole outline. The colour is
// stored as 0x00BBGGRR. Nothing happens for n below 1.
void ShapeToSHAP(VUD::Page& page, bool cadConversion, PointF* points, int n, int zOrder, int widthEMU, Color colour,
                 bool closed, const unsigned char* flags);

// The 1-based index of the first of `count` points whose distance from p is
// less than the tolerance; 0 when there is none.
int bNearFound(const PointF& p, const PointF* points, int count, double tolerance);

// True when every one of the countA points of `a` lies inside or on the
// polygon `polygon` of countP points (its closing edge not taken).
bool bSubPathInsidePath(const PointF* a, const PointF* polygon, int countA, int countP, double tolerance);

// The scalar product of the vectors a - b and c - d.
double dScalProduct(const PointF& a, const PointF& b, const PointF& c, const PointF& d);

// The edges of the quadrilateral `quad` (edge k runs from corner k to corner
// k + 1, edge 3 back to corner 0) that p lies on. Scanning k = 0 to 3: p
// within 2t of corner k gives e1 = k - 1 (3 for k = 0) and e2 = k; within 2t
// of corner k + 1 gives e1 = k, e2 = k + 1 (0 after 3); on edge k within t
// gives e1 = k alone. The first match ends the scan; none leaves both as
// they were.
void FindSegm1Segm2(int& e1, int& e2, const PointF& p, const PointF* quad, double t);

// Sections of touching rectangles. Section s holds fillCounts[s] rectangles
// as x, y, width, height in sections[s]. The rectangle joins the first section
// whose last rectangle it continues downwards (its top 0 to 1 below the last
// one's bottom, x ranges overlapping) or to the right (its left 0 to 1 right
// of the last one's right edge, y ranges overlapping); a section of one
// rectangle takes either and remembers which (horizontal[s] true for the
// right), a longer one only that kind. Otherwise a new section with room for
// `room` rectangles opens with it and sectionCount grows. The vectors grow
// as needed.
void AddRectToSect(int& sectionCount, int room, double x, double y, double width, double height,
                   std::vector<std::vector<double>>& sections, std::vector<int>& fillCounts,
                   std::vector<bool>& horizontal);

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
