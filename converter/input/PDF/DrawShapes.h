#pragma once
// What a painted path becomes for the writers that draw vector graphics:
// fills turn into polygon shapes (an outline with holes into one polygon
// whose holes hang on bridges), strokes into line-segment shapes with their
// drawn widths, clipped to the clip path; compact fills into z-order blocks;
// and the survey of a page's first drawing measures the drawn area, the
// rectangles that split the background picture and whether only that
// picture can show the path.
//
// The interpreter reads the path and the clip into a PathInput and hands it
// to InterpretPath; the geometry here knows nothing of AGG paths.
// Coordinates are page points (y down); shapes are stored in twips, widths
// in EMU.

#include "converter/Types.h"

#include <agg_trans_affine.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace VUD {

class Options;
class Page;

namespace PDF {

// The contour of a clip path: its points (page space) as GetClipContour
// reads them, their subpath count and their bounds as ClipContourBounds
// gives them. The interpreter reads it once per clip (Draw::ReadClipContour)
// and hands it to every path painted under the clip.
struct StrokeClip;
struct ClipContour {
    std::vector<PointF> points;
    int subpaths = 0;
    // Right and bottom from 0, left and top never below 0; -1 for left and
    // top without points.
    double left = -1, top = -1, right = 0, bottom = 0;
    // What clipping strokes to the contour works out from its points (see
    // DrawShapes.cpp), made for the first stroke painted under it and kept
    // for the others; whoever changes the points resets it.
    mutable std::shared_ptr<const StrokeClip> strokeClip;
};

// Sets the bounds of `contour` from its points.
void ClipContourBounds(ClipContour& contour);

// The path and the clip at the painting operator.
struct PathInput {
    // A fill: the path intersected with the clip, in page space. A stroke:
    // the path's vertices in user space. Flags 0 first point of a subpath,
    // 1 further point, 129 last point of a closed subpath.
    std::vector<PointF> points;
    std::vector<unsigned char> flags;
    // User space to page space, and the state's line width.
    agg::trans_affine matrix;
    double lineWidth = 1.0;
    // The clip path's contour (null: a clip of no points), which outlives
    // the call.
    const ClipContour* clip = nullptr;
};

// What the interpreter knows of the call.
struct PathCall {
    Color colour = 0xFF000000;
    bool fill = false;
    bool zOrderPass = false;
    // The painting operator's z-order number.
    int zOrder = 0;
    bool countPoints = false;
    bool survey = false;
    // The interpreter's state: the glyph pass runs, vector points are
    // counted, and its current operator number.
    bool glyphPass = false;
    bool countVectorPoints = false;
    int interpreterZOrder = 0;
    // A CAD conversion runs (polygon outlines keep their thin shapes).
    bool cadConversion = false;
};

// Subpaths larger than this many edges are not tested pairwise for
// self-crossing by the survey; they count as needing the background picture.
constexpr int kMaxSurveyEdges = 4000;

void InterpretPath(VUD::Page& page, const Options& options, const PathInput& input, const PathCall& call);

// The drawn width in EMU of the segment p1-p2 (user space; tp1-tp2 the same
// ends in page space) under `matrix` with line width `width`; -1 for a
// segment shorter than 1e-10.
int iSegmentWidthTransformed(const PointF& p1, const PointF& p2, const PointF& tp1, const PointF& tp2,
                             const agg::trans_affine& matrix, double width, double accuracy);

// Whether the points (page space, one subpath of 2 to 4 points) lie on a
// horizontal graphic line of the page that the page's z-order table marks
// as taken over.
bool PointsOnTakenLine(const VUD::Page& page, const std::vector<PointF>& points, int subpaths, bool useFilledRect);

// PointInsidePath's answer (closed polygon) for one polygon of many
// vertices, from the edges in the point's horizontal band instead of all of
// them: the first vertex or edge, in the order PointInsidePath walks them,
// that the point lies on within the tolerance, else the parity of the edges
// crossed by a ray to the right, which is the parity of the winding number
// that PointInsidePath's angle sum gives. The vertices must outlive it.
class PolygonIndex {
public:
    PolygonIndex(const PointF* vertices, int count, double tolerance);
    int Inside(const PointF& p) const;

private:
    const PointF* m_v;
    int m_n;
    double m_tol;
    double m_y0 = 0;
    double m_step = 1;
    std::vector<std::vector<int>> m_bands;

    int Band(double y) const;
};

// 0xAARRGGBB to the records' 0x00BBGGRR.
inline std::uint32_t ToShapeColour(Color colour)
{
    return ((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16);
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
