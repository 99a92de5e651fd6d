// Paths and clips of real PDF files (Ghostscript's, and cairo's rewrite of
// it) against MuPDF's trace of the same page: every fill and stroke the
// interpreter meets has the path bounds MuPDF paints, under a clip whose
// bounds equal those of MuPDF's clip stack, with clip contours lying on
// MuPDF's clip outline.

#include "PDFSourceTestSupport.h"

#include "converter/input/PDF/Draw.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace Corvanta;
using namespace PDFSourceTest;

namespace {

namespace DC = DOD::ADP::Content;

// A fresh box is inside out, left above right, so the first Add sets all four sides and no
// separate flag for "nothing added" is needed. The top is the smaller y, so y is taken to grow
// downwards.
struct Bounds {
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    void Add(double x, double y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    bool Empty() const { return left > right; }
    // Takes the inner of each pair of sides: x from 70 to 230 met with 100 to 260 gives 100 to
    // 230. Boxes that lie apart side by side come out with left beyond right, which Empty reports.
    Bounds Intersect(const Bounds& o) const
    {
        Bounds b;
        b.left = std::max(left, o.left);
        b.right = std::min(right, o.right);
        b.top = std::max(top, o.top);
        b.bottom = std::min(bottom, o.bottom);
        return b;
    }
};

std::string Describe(const Bounds& b)
{
    std::ostringstream s;
    s << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
    return s.str();
}

// One outline of MuPDF's trace, in page space: polylines per subpath, the
// curves sampled finely.
struct TracePath {
    // Points are stored with the element's transform already applied. A closed subpath repeats its
    // first point at the end, while an open one does not; DistanceToOutline relies on this.
    std::vector<std::vector<VUD::PointF>> subpaths;
    bool evenOdd = false;
    // Grown from the points on the outline, curve samples included, never from control points. For
    // a stroke it is the box of the line itself, without its width.
    Bounds bounds;
};

struct TraceEvent {
    bool stroke = false;
    TracePath path;
    // The clips in force, innermost last.
    std::vector<TracePath> clips;
};

// Gives the text between the quotes, or an empty string when the attribute is absent. The leading
// space and the trailing equals sign in the key make the name match whole, so asking for "x" finds
// neither "x1" nor a longer name ending in x.
std::string Attribute(const std::string& line, const std::string& name)
{
    const std::string key = " " + name + "=\"";
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return std::string();
    const std::size_t start = at + key.size();
    return line.substr(start, line.find('"', start) - start);
}

// An absent attribute reads as 0, since atof gives 0 for an empty string.
double Number(const std::string& line, const std::string& name)
{
    return std::atof(Attribute(line, name).c_str());
}

// The fills and strokes of MuPDF's trace of page 1, with the clip stack of
// each.
std::vector<TraceEvent> ParseTrace(const std::string& trace)
{
    // Reads the trace as one tag per line: an opening tag starts a path, the segment tags extend
    // it, and the closing tag files it as a clip or as an event. Each element's attributes must
    // therefore stand on the line of its tag.
    std::vector<TraceEvent> events;
    std::vector<TracePath> clips;
    std::istringstream in(trace);
    std::string line;
    TracePath current;
    // The transform in PDF order, applied as x' = m0 x + m2 y + m4 and y' = m1 x + m3 y + m5. With
    // 1 0 0 -1 0 792 the point (100, 100) becomes (100, 692).
    double m[6] = {1, 0, 0, 1, 0, 0};
    double cx = 0, cy = 0;
    enum { None, Clip, Fill, Stroke } open = None;
    // Appends to the last subpath, so one must exist before the call. The current point is kept
    // untransformed because a following curve's control points are given in that same space.
    auto point = [&](double x, double y) {
        const VUD::PointF p{m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
        current.subpaths.back().push_back(p);
        current.bounds.Add(p.x, p.y);
        cx = x;
        cy = y;
    };
    while (std::getline(in, line)) {
        const std::size_t tag = line.find('<');
        if (tag == std::string::npos)
            continue;
        const std::string body = line.substr(tag);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test. A closing tag has its slash there and so is not taken for the opening one.
        auto starts = [&](const char* prefix) { return body.rfind(prefix, 0) == 0; };
        if (starts("<clip_path") || starts("<fill_path") || starts("<stroke_path")) {
            open = starts("<clip_path") ? Clip : starts("<fill_path") ? Fill : Stroke;
            current = TracePath();
            current.evenOdd = Attribute(body, "winding") == "eofill" || Attribute(body, "winding") == "evenodd";
            std::istringstream t(Attribute(body, "transform"));
            for (double& v : m)
                t >> v;
        } else if (starts("<moveto")) {
            current.subpaths.emplace_back();
            point(Number(body, "x"), Number(body, "y"));
        } else if (starts("<lineto")) {
            if (current.subpaths.empty())
                current.subpaths.emplace_back();
            point(Number(body, "x"), Number(body, "y"));
        } else if (starts("<curveto")) {
            // Copied before the loop because each sampled point moves cx and cy; reading those
            // directly would shift the curve's start at every step.
            const double x0 = cx, y0 = cy;
            const double x1 = Number(body, "x1"), y1 = Number(body, "y1"), x2 = Number(body, "x2"),
                         y2 = Number(body, "y2"), x3 = Number(body, "x3"), y3 = Number(body, "y3");
            // Starts at 1 since the point at t = 0 is already the current point; the last step has
            // t = 1 and lands on the curve's end.
            for (int i = 1; i <= 256; ++i) {
                const double t = i / 256.0, u = 1 - t;
                point(u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                      u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3);
            }
        } else if (starts("<closepath")) {
            // The repeated first point gives DistanceToOutline the closing side, as it looks only
            // at neighbouring pairs. In InsideOrOn it adds just a side of no length, which crosses
            // nothing.
            if (!current.subpaths.empty() && !current.subpaths.back().empty())
                current.subpaths.back().push_back(current.subpaths.back().front());
        } else if (starts("</clip_path")) {
            clips.push_back(current);
            open = None;
        } else if (starts("</fill_path") || starts("</stroke_path")) {
            // The event gets its own copy of the clip stack, so later pops do not change what was
            // in force at this paint.
            events.push_back({open == Stroke, current, clips});
            open = None;
        } else if (starts("<pop_clip")) {
            if (!clips.empty())
                clips.pop_back();
        }
    }
    return events;
}

double DistanceToOutline(const VUD::PointF& p, const TracePath& path)
{
    // A path with no segment keeps this huge value, so nothing counts as near it.
    double best = 1e300;
    for (const auto& sub : path.subpaths)
        for (std::size_t i = 0; i + 1 < sub.size(); ++i) {
            const VUD::PointF& a = sub[i];
            const VUD::PointF& b = sub[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            // Projects the point onto the segment and holds it between the ends. For (0, 0) to
            // (10, 0) and the point (13, 4), t is 1.3, is held to 1, and the distance is 5. A
            // segment of no length uses its start point and avoids dividing by zero.
            double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
        }
    return best;
}

// Whether p lies inside `path` by its rule, or within `tolerance` of its
// outline.
bool InsideOrOn(const VUD::PointF& p, const TracePath& path, double tolerance)
{
    // Settled first because the crossing count below can go either way for a point lying on the
    // outline through rounding alone.
    if (DistanceToOutline(p, path) < tolerance)
        return true;
    int winding = 0, crossings = 0;
    for (const auto& sub : path.subpaths)
        for (std::size_t i = 0; i < sub.size(); ++i) {
            const VUD::PointF& a = sub[i];
            // Wraps round to the first point, so an open subpath is closed here as a fill closes
            // it.
            const VUD::PointF& b = sub[(i + 1) % sub.size()];
            // Counts sides crossed by a ray running towards larger x. An end exactly at the ray's
            // height belongs to one side of the test only, so a corner the outline passes through
            // counts once, and level sides are skipped, which keeps the division below from being
            // by zero.
            if ((a.y <= p.y) != (b.y <= p.y)) {
                const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x > p.x) {
                    ++crossings;
                    winding += b.y > a.y ? 1 : -1;
                }
            }
        }
    // In the hole of two nested squares drawn the same way the ray crosses two sides: even-odd
    // gives outside, while the winding of 2 gives inside.
    return path.evenOdd ? (crossings % 2) == 1 : winding != 0;
}

// What the interpreter holds at one fill or stroke.
struct OurEvent {
    bool stroke = false;
    Bounds path;
    Bounds clip;
    // The points of all the clip's contours in one run; the number of contours is kept beside it.
    std::vector<VUD::PointF> contour;
    int contours = 0;
};

} // namespace

class PDFClipRealFile : public PDFSource {
protected:
    // Walks page 1 operator by operator from the page's initial state, as the
    // renderer's monitor sees it, and notes each fill and stroke.
    std::vector<OurEvent> Walk(VUD::PDF::Document& doc)
    {
        auto& draw = dynamic_cast<VUD::PDF::Draw&>(*doc.Drawer);
        draw.DrawThePage(1, VUD::Draw::TokensWithGaps, false, true, true, VUD::Options::FormConversionNothing, nullptr);
        // Back to the start of the page, the paint decisions made.
        draw.pState = std::make_shared<VUD::PDF::GraphicsState>(doc.GetCore(), draw.pPDFPage);
        draw.pState->ClipPath.move_to(0, 0);
        draw.pState->ClipPath.line_to(draw.dPageWidth, 0);
        draw.pState->ClipPath.line_to(draw.dPageWidth, draw.dPageLength);
        draw.pState->ClipPath.line_to(0, draw.dPageLength);
        draw.pState->ClipPath.close_polygon();
        draw.pState->ClipChanged();
        draw.bGlyphPass = false;

        std::vector<OurEvent> events;
        for (const DC::Operator* op : draw.pPDFPage->GetContent()->GetOperatorList()) {
            if (!op)
                continue;
            const std::int32_t type = op->GetTypeId();
            // The range test needs the operator ids from OP_B to OP_b_star to be consecutive.
            // Those operators both fill and stroke, so they appear in both conditions.
            const bool fills = type == DC::OP_f || type == DC::OP_f_star || (type >= DC::OP_B && type <= DC::OP_b_star);
            const bool strokes = type == DC::OP_S || type == DC::OP_s || (type >= DC::OP_B && type <= DC::OP_b_star);
            if (fills || strokes) {
                OurEvent e;
                std::vector<VUD::PointF> points;
                std::vector<unsigned char> flags;
                int count = 0, subpaths = 0;
                agg::conv_transform<agg::path_storage> transformed(draw.aggPath, draw.pState->CTM);
                VUD::PDF::TransformedPathReader reader(transformed);
                agg::path_storage clip = draw.pState->ClipPath;
                VUD::PDF::ClipPathReader clipReader(clip);
                // The path is read whole, not cut to the clip, because the trace bounds it is
                // compared with are those of the whole path.
                VUD::PDF::GetPathPointsAGG(points, flags, count, subpaths, reader, false, clipReader, 1, 1);
                for (const VUD::PointF& p : points)
                    e.path.Add(p.x, p.y);
                VUD::PointF r[4];
                draw.GetClipRect(r);
                // Two opposite corners are enough for an upright rectangle: r[3] is read as left
                // and top, r[1] as right and bottom.
                e.clip.left = r[3].x;
                e.clip.top = r[3].y;
                e.clip.right = r[1].x;
                e.clip.bottom = r[1].y;
                std::vector<unsigned char> clipFlags;
                std::vector<int> perSubpath;
                count = 0;
                VUD::PDF::GetClipContour(e.contour, clipFlags, perSubpath, count, e.contours, clipReader);
                // An operator that does both gives two events, the fill first. Compare pairs
                // events with the trace by position, so this order matters.
                if (fills) {
                    events.push_back(e);
                    events.back().stroke = false;
                }
                if (strokes) {
                    events.push_back(e);
                    events.back().stroke = true;
                }
            }
            // Runs for every operator, and only after the event is noted, so the path, matrix and
            // clip recorded are those in force before the paint.
            draw.DrawOperator(*op);
        }
        EXPECT_EQ(draw.GetErrorCount(), 0u);
        return events;
    }

    void Compare(const std::string& pdf, const char* what)
    {
        const TestTools::Result trace = TestTools::Run({"mutool", "trace", pdf}, TestTools::ErrorOutput::Passed);
        ASSERT_TRUE(trace.started && trace.status == 0) << what;
        const std::vector<TraceEvent> expected = ParseTrace(trace.output);
        auto doc = Open(pdf);
        const std::vector<OurEvent> ours = Walk(*doc);
        // Must stop here on a mismatch, as the loop below indexes both lists with one counter.
        ASSERT_EQ(ours.size(), expected.size()) << what;
        // Two empty lists would also be equal; the drawing asks for seven paints, so a floor of
        // five shows that something was compared.
        ASSERT_GE(ours.size(), 5u) << what;
        Bounds page;
        page.Add(0, 0);
        page.Add(612, 792);
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const OurEvent& o = ours[i];
            const TraceEvent& t = expected[i];
            const std::string at = std::string(what) + " paint " + std::to_string(i);
            EXPECT_EQ(o.stroke, t.stroke) << at;
            // Curves are flattened within a third of a unit.
            EXPECT_NEAR(o.path.left, t.path.bounds.left, 0.4) << at;
            EXPECT_NEAR(o.path.top, t.path.bounds.top, 0.4) << at;
            EXPECT_NEAR(o.path.right, t.path.bounds.right, 0.4) << at;
            EXPECT_NEAR(o.path.bottom, t.path.bounds.bottom, 0.4) << at;

            Bounds clip = page;
            for (const TracePath& c : t.clips)
                clip = clip.Intersect(c.bounds);
            // One clip within the page has exactly its own bounds. Several can overlap in a shape
            // smaller than the overlap of their boxes, so there the boxes give only outer limits.
            if (t.clips.size() <= 1) {
                EXPECT_NEAR(o.clip.left, clip.left, 0.4) << at << " clip " << Describe(clip);
                EXPECT_NEAR(o.clip.top, clip.top, 0.4) << at << " clip " << Describe(clip);
                EXPECT_NEAR(o.clip.right, clip.right, 0.4) << at << " clip " << Describe(clip);
                EXPECT_NEAR(o.clip.bottom, clip.bottom, 0.4) << at << " clip " << Describe(clip);
            } else {
                // The intersection of several clips lies within their bounds.
                EXPECT_GE(o.clip.left, clip.left - 0.4) << at << " clip " << Describe(clip);
                EXPECT_GE(o.clip.top, clip.top - 0.4) << at << " clip " << Describe(clip);
                EXPECT_LE(o.clip.right, clip.right + 0.4) << at << " clip " << Describe(clip);
                EXPECT_LE(o.clip.bottom, clip.bottom + 0.4) << at << " clip " << Describe(clip);
                // With no contour points the loop below would check nothing and pass.
                EXPECT_FALSE(o.contour.empty()) << at;
            }
            // Every contour point lies on or inside every clip of the stack,
            // and on the outline of a single one.
            for (const VUD::PointF& p : o.contour)
                for (const TracePath& c : t.clips)
                    EXPECT_TRUE(InsideOrOn(p, c, 0.5)) << at << " contour point " << p.x << "," << p.y;
            if (t.clips.size() == 1) {
                const TracePath& c = t.clips.front();
                for (const VUD::PointF& p : o.contour)
                    EXPECT_LT(DistanceToOutline(p, c), 0.5) << at << " contour point " << p.x << "," << p.y;
                // Under the non-zero rule several subpaths may merge or vanish in the result, so
                // contours are counted only for even-odd clips or a single subpath. The even-odd
                // ring has two subpaths and must give two contours.
                if (c.evenOdd || c.subpaths.size() == 1) {
                    EXPECT_EQ(o.contours, int(c.subpaths.size())) << at;
                }
            }
        }
    }
};

TEST_F(PDFClipRealFile, GhostscriptAndCairoPagesAgreeWithMuPDF)
{
    if (!TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "mutool is not installed";
    const std::string pdf = FromPostScript("clips", R"(%!PS
<< /PageSize [612 792] >> setpagedevice
% A rectangular clip and a diagonal stroke.
gsave newpath 100 100 moveto 300 100 lineto 300 200 lineto 100 200 lineto closepath clip
newpath 50 50 moveto 400 400 lineto 2 setlinewidth stroke grestore
% An elliptical clip and a filled square.
gsave 306 500 translate 1 0.5 scale newpath 0 0 150 0 360 arc closepath clip newpath
1 0 0 setrgbcolor -200 -200 400 400 rectfill grestore
% An even-odd ring clip, turned by 30 degrees.
gsave 450 250 translate 30 rotate newpath -60 -60 moveto 60 -60 lineto 60 60 lineto -60 60 lineto closepath
-30 -30 moveto 30 -30 lineto 30 30 lineto -30 30 lineto closepath eoclip newpath
0 0 1 setrgbcolor -100 -100 200 200 rectfill grestore
% Nested clips: a triangle inside a circle.
gsave newpath 150 650 80 0 360 arc closepath clip newpath
gsave newpath 100 600 moveto 260 640 lineto 120 760 lineto closepath clip newpath
0 1 0 setrgbcolor 0 500 612 292 rectfill grestore
0.5 setgray 60 560 20 200 rectfill grestore
% Curves, stroked and filled without a clip.
0 0 1 setrgbcolor 400 600 moveto 500 650 550 700 560 760 curveto stroke
newpath 420 60 moveto 500 20 580 120 500 140 curveto 460 150 400 100 420 60 curveto closepath fill
showpage
)");
    if (pdf.empty())
        GTEST_SKIP() << "Ghostscript did not make the fixture";
    // A fatal assertion inside Compare leaves only Compare, so the cairo part below still runs.
    Compare(pdf, "Ghostscript");

    if (!TestTools::HaveProgram("pdftocairo"))
        GTEST_SKIP() << "pdftocairo is not installed";
    const std::string cairo = scratch / "clips-cairo.pdf";
    const TestTools::Result r = TestTools::Run({"pdftocairo", "-pdf", pdf, cairo});
    ASSERT_TRUE(r.started && r.status == 0) << r.output;
    // The rewritten file is held against its own trace, not against the results of the first one.
    Compare(cairo, "cairo");
}
