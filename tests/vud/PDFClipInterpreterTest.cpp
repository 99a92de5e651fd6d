// Paths, painting and clipping as the PDF interpreter runs them over content
// written by the tests: the clip read back through GetClipRect,
// GetClipContour and GetPathPointsAGG, the path the construction operators
// leave, and the paint decisions of the stroke step.

#include "PDFSourceTestSupport.h"

#include "converter/input/PDF/Draw.h"
#include "tests/support/WavyPolygon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace PDFSourceTest;

namespace {

namespace DC = DOD::ADP::Content;

struct ClipBox {
    double left, top, right, bottom;
};

ClipBox ReadClipRect(const VUD::PDF::Draw& draw)
{
    VUD::PointF r[4];
    draw.GetClipRect(r);
    return {r[3].x, r[3].y, r[1].x, r[1].y};
}

struct Contour {
    std::vector<VUD::PointF> points;
    std::vector<unsigned char> flags;
    std::vector<int> perSubpath;
    int count = 0, subpaths = 0;
};

Contour ReadClipContour(VUD::PDF::Draw& draw)
{
    Contour c;
    agg::path_storage clip = draw.pState->ClipPath;
    VUD::PDF::ClipPathReader reader(clip);
    VUD::PDF::GetClipContour(c.points, c.flags, c.perSubpath, c.count, c.subpaths, reader);
    return c;
}

double Area(const Contour& c)
{
    double total = 0;
    std::size_t start = 0;
    for (int n : c.perSubpath) {
        double a = 0;
        for (int k = 0; k < n; ++k) {
            const VUD::PointF& p = c.points[start + k];
            const VUD::PointF& q = c.points[start + (k + 1) % n];
            a += p.x * q.y - q.x * p.y;
        }
        total += a / 2;
        start += n;
    }
    return std::fabs(total);
}

// One read of the current path with the clip: its lists and counters.
struct PathRead {
    std::vector<VUD::PointF> points;
    std::vector<unsigned char> flags;
    int count = 0, subpaths = 0;
};

// The current path read with the clip by GetPathPointsAGG, alone.
PathRead ReadAlone(VUD::PDF::Draw& draw)
{
    PathRead r;
    agg::conv_transform<agg::path_storage> transformed(draw.aggPath, draw.pState->CTM);
    VUD::PDF::TransformedPathReader path(transformed);
    VUD::PDF::ClipPathReader clip(draw.pState->ClipPath);
    VUD::PDF::GetPathPointsAGG(r.points, r.flags, r.count, r.subpaths, path, true, clip, draw.pState->ClipFillRule,
                               draw.iFillRule);
    return r;
}

// The clipped read, the clip rectangle and the clip contour that the
// interpreter shares between the steps of a painting operator and the
// passes over a page give what reads of their own give.
void ExpectReadAsAlone(VUD::PDF::Draw& draw)
{
    const PathRead want = ReadAlone(draw);
    PathRead got;
    draw.ReadCurrentPathClipped(got.points, got.flags, got.count, got.subpaths);
    ASSERT_EQ(got.points.size(), want.points.size());
    for (std::size_t i = 0; i < want.points.size(); ++i) {
        EXPECT_EQ(got.points[i].x, want.points[i].x);
        EXPECT_EQ(got.points[i].y, want.points[i].y);
    }
    EXPECT_EQ(got.flags, want.flags);
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.subpaths, want.subpaths);
    // The counters and lists go on from where they were.
    draw.ReadCurrentPathClipped(got.points, got.flags, got.count, got.subpaths);
    EXPECT_EQ(got.points.size(), 2 * want.points.size());
    EXPECT_EQ(got.count, 2 * want.count);
    // The clip's rectangle and contour, kept the same way.
    agg::path_storage clipCopy = draw.pState->ClipPath;
    VUD::PointF wantRect[4], gotRect[4];
    VUD::PDF::GetPathClipRect(clipCopy, wantRect);
    draw.GetClipRect(gotRect);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(gotRect[k].x, wantRect[k].x) << "corner " << k;
        EXPECT_EQ(gotRect[k].y, wantRect[k].y) << "corner " << k;
    }
    const Contour contour = ReadClipContour(draw);
    const VUD::PDF::ClipContour& keptContour = draw.ReadClipContour();
    const std::vector<VUD::PointF>& kept = keptContour.points;
    EXPECT_EQ(keptContour.subpaths, contour.subpaths);
    ASSERT_EQ(kept.size(), contour.points.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].x, contour.points[i].x);
        EXPECT_EQ(kept[i].y, contour.points[i].y);
    }
}

} // namespace

class PDFClipInterpreter : public PDFSource {
protected:
    std::unique_ptr<VUD::PDF::Document> doc;

    // Runs the glyph pass over a one-page document (612 x 792) with `content`
    // and returns the interpreter, its state as the content left it.
    VUD::PDF::Draw& Pass(const std::string& content)
    {
        doc = OpenBytes(OnePage("/Resources << >>", content));
        auto* draw = dynamic_cast<VUD::PDF::Draw*>(doc->Drawer.get());
        EXPECT_NE(draw, nullptr);
        draw->DrawThePage(1, VUD::Draw::TokensWithGaps, false, true, true, VUD::Options::FormConversionNothing,
                          nullptr);
        EXPECT_EQ(draw->GetErrorCount(), 0u) << content;
        return *draw;
    }

    // Opens a one-page document with `content` and runs the token pass, then
    // the background pass with the page's lines kept as shapes; null when the
    // document has no interpreter.
    VUD::PDF::Draw* TokensThenLines(const std::string& content)
    {
        doc = OpenBytes(OnePage("/Resources << >>", content));
        auto* draw = dynamic_cast<VUD::PDF::Draw*>(doc->Drawer.get());
        EXPECT_NE(draw, nullptr);
        if (!draw)
            return nullptr;
        draw->DrawThePage(1, VUD::Draw::TokensWithGaps, false, true, false, VUD::Options::FormConversionNothing,
                          nullptr);
        doc->LinesToOutput = true;
        draw->DrawThePage(1, VUD::Draw::BackgroundImage, true, false, false, VUD::Options::FormConversionNothing,
                          nullptr);
        doc->LinesToOutput = false;
        EXPECT_EQ(draw->GetErrorCount(), 0u);
        return draw;
    }
};

TEST_F(PDFClipInterpreter, ClipRectAfterContent)
{
    const struct {
        const char* content;
        ClipBox box;
    } cases[] = {
        {"", {0, 0, 612, 792}},
        {"100 100 200 100 re W n", {100, 592, 300, 692}},
        {"100 100 200 100 re W f", {100, 592, 300, 692}},
        {"100 100 200 100 re W S", {100, 592, 300, 692}},
        {"100 200 200 -100 re W n", {100, 592, 300, 692}},
        {"q 100 100 200 100 re W n Q", {0, 0, 612, 792}},
        {"q 100 100 200 100 re W n q 150 50 100 100 re W n Q Q", {0, 0, 612, 792}},
        {"q 100 100 200 100 re W n q 150 50 100 100 re W n Q", {100, 592, 300, 692}},
        // Nested clips narrow each other.
        {"100 100 200 200 re W n 150 50 100 100 re W n", {150, 642, 250, 692}},
        // The matrix applies to the clip path.
        {"2 0 0 2 0 0 cm 10 10 50 50 re W n", {20, 672, 120, 772}},
        // A fill after a clip does not clip again with its own path.
        {"100 100 200 100 re W f 0 0 50 50 re f", {100, 592, 300, 692}},
        // Without W nothing is clipped.
        {"100 100 200 100 re f 100 100 200 100 re n", {0, 0, 612, 792}},
        // A clip partly off the page keeps to the page.
        {"-50 700 200 200 re W n", {0, 0, 150, 92}},
        // Clipping with an empty path leaves nothing.
        {"W n", {-1, -1, 0, 0}},
        // Lines after h start at the closed subpath's first point: the second
        // triangle has its corner at (100, 100) too.
        {"100 100 m 200 100 l 200 200 l h 100 300 l 200 300 l h W n", {100, 492, 200, 692}},
        // A Q without q at page level changes nothing.
        {"100 100 200 100 re W n Q", {100, 592, 300, 692}},
    };
    for (const auto& c : cases) {
        VUD::PDF::Draw& draw = Pass(c.content);
        const ClipBox b = ReadClipRect(draw);
        EXPECT_NEAR(b.left, c.box.left, 0.006) << c.content;
        EXPECT_NEAR(b.top, c.box.top, 0.006) << c.content;
        EXPECT_NEAR(b.right, c.box.right, 0.006) << c.content;
        EXPECT_NEAR(b.bottom, c.box.bottom, 0.006) << c.content;
        EXPECT_EQ(draw.aggPath.total_vertices(), 0u) << c.content;
        EXPECT_FALSE(draw.bClipPending) << c.content;
    }
}

TEST_F(PDFClipInterpreter, ClipTakesTheRuleOfItsW)
{
    // A square with a square hole drawn the same way round: under even-odd
    // the clip keeps the ring (two contours), under non-zero the whole square.
    const std::string ring = "100 100 200 200 re 150 150 100 100 re ";
    const struct {
        const char* ops;
        int contours;
        double area;
    } cases[] = {
        {"W n", 1, 40000},  {"W* n", 2, 30000}, {"W* f", 2, 30000}, {"W f*", 1, 40000},
        {"W* B", 2, 30000}, {"W b*", 1, 40000}, {"W* S", 2, 30000},
    };
    for (const auto& c : cases) {
        VUD::PDF::Draw& draw = Pass(ring + c.ops);
        const Contour contour = ReadClipContour(draw);
        EXPECT_EQ(contour.subpaths, c.contours) << c.ops;
        EXPECT_EQ(int(contour.perSubpath.size()), c.contours) << c.ops;
        EXPECT_NEAR(Area(contour), c.area, 0.5) << c.ops;
        ASSERT_FALSE(contour.flags.empty()) << c.ops;
        EXPECT_EQ(contour.flags.back(), 129) << c.ops;
    }
}

TEST_F(PDFClipInterpreter, EllipticalClipLiesOnTheEllipse)
{
    // An ellipse of radii 150 and 75 around (306, 500), four Bezier quarters.
    const double k = 0.5522847498;
    char content[512];
    std::snprintf(content, sizeof content,
                  "456 500 m 456 %g %g 575 306 575 c %g 575 156 %g 156 500 c 156 %g %g 425 306 425 c %g 425 456 "
                  "%g 456 500 c h W n",
                  500 + 75 * k, 306 + 150 * k, 306 - 150 * k, 500 + 75 * k, 500 - 75 * k, 306 - 150 * k, 306 + 150 * k,
                  500 - 75 * k);
    VUD::PDF::Draw& draw = Pass(content);
    const Contour contour = ReadClipContour(draw);
    ASSERT_EQ(contour.subpaths, 1);
    EXPECT_GT(contour.count, 16);
    for (const VUD::PointF& p : contour.points) {
        // Page space: y down, the centre at 792 - 500.
        const double u = (p.x - 306) / 150, v = (p.y - 292) / 75;
        EXPECT_NEAR(std::sqrt(u * u + v * v) * 75, 75, 0.5) << p.x << "," << p.y;
    }
    const ClipBox b = ReadClipRect(draw);
    EXPECT_NEAR(b.left, 156, 0.01);
    EXPECT_NEAR(b.right, 456, 0.01);
    EXPECT_NEAR(b.top, 217, 0.01);
    EXPECT_NEAR(b.bottom, 367, 0.01);
}

TEST_F(PDFClipInterpreter, PathReadClippedThroughTheInterpreterState)
{
    VUD::PDF::Draw& draw = Pass("q 1 0 0 1 50 0 cm 100 100 200 100 re W n");
    // A path of the next operators, read as the line and shape readers do.
    draw.DrawOperator(DC::Operator_re(0, 120, 400, 10));
    std::vector<VUD::PointF> points;
    std::vector<unsigned char> flags;
    int count = 0, subpaths = 0;
    draw.GetCurrentPathPoints(points, flags, count, subpaths, true);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(subpaths, 1);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const VUD::PointF& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The clip in page space runs from x 150 to 350; the bar moved by 50 too.
    EXPECT_DOUBLE_EQ(minX, 150);
    EXPECT_DOUBLE_EQ(maxX, 350);
    EXPECT_DOUBLE_EQ(minY, 662);
    EXPECT_DOUBLE_EQ(maxY, 672);
    EXPECT_EQ(flags, (std::vector<unsigned char>{0, 1, 1, 129}));

    // Unclipped, the same path runs off the clip; the counters go on from
    // where they were.
    draw.GetCurrentPathPoints(points, flags, count, subpaths, false);
    ASSERT_EQ(count, 8);
    EXPECT_EQ(subpaths, 2);
    EXPECT_DOUBLE_EQ(points[4].x, 50);
    EXPECT_DOUBLE_EQ(points[5].x, 450);
    // The read leaves the path as it was.
    EXPECT_EQ(draw.aggPath.total_vertices(), 5u);
    draw.DrawOperator(DC::Operator_n());
}

// What is kept of a clip (its box, its contour, its clipper operand and the
// fills read under it) is found by the clip's version: every way a clip
// changes gives the reads of the clip that follows, although the path, the
// matrix and both rules stay those of the read kept just before. The clips
// have many vertices, so that the clipper operand is kept too.
TEST_F(PDFClipInterpreter, KeptReadsFollowEveryChangeOfTheClip)
{
    using TestSupport::WavyPolygon;
    const std::string a = WavyPolygon(300, 400, 200, 300, 11, 0.2), b = WavyPolygon(380, 430, 150, 300, 11, 0.2);
    const std::string probe = "250 350 200 100 re ";
    const std::string form = "<< /Type /XObject /Subtype /Form /BBox [260 360 330 420] /Length " +
                             std::to_string(probe.size() + 2) + " >>\nstream\n" + probe + "f\nendstream";
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"W n narrows the clip", "q " + a + "W n " + probe + "f " + b + "W n"},
        {"Q gives the page's clip back", "q " + a + "W n " + probe + "f Q"},
        {"Q gives an outer clip back", "q " + a + "W n q " + b + "W n " + probe + "f Q"},
        {"q keeps the clip", "q " + a + "W n " + probe + "f q"},
        {"a form's box clips inside it only", "q " + a + "W n /Fm Do"},
        {"a form's box after a fill under the clip", "q " + a + "W n " + probe + "f /Fm Do"},
        {"the same clip made again", "q " + a + "W n " + probe + "f Q q " + a + "W n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc = OpenBytes(OnePage("/Resources << /XObject << /Fm 10 0 R >> >>", c.content, {{10, form}}));
        auto* draw = dynamic_cast<VUD::PDF::Draw*>(doc->Drawer.get());
        ASSERT_NE(draw, nullptr);
        draw->DrawThePage(1, VUD::Draw::TokensWithGaps, false, true, true, VUD::Options::FormConversionNothing,
                          nullptr);
        EXPECT_EQ(draw->GetErrorCount(), 0u);
        // The path of the last fill again, under the clip the content left.
        draw->DrawOperator(DC::Operator_re(250, 350, 200, 100));
        ExpectReadAsAlone(*draw);
    }
}

// The clipped read and the clip contour that the steps of one painting
// operator share give what reads of their own give, as the path, the
// matrix, the clip and the rules change between reads and back.
TEST_F(PDFClipInterpreter, SharedClippedReadFollowsEveryInputOfTheRead)
{
    VUD::PDF::Draw& draw = Pass("q 100 100 m 300 120 l 250 300 l h W n");
    int step = 0;
    auto expectSame = [&] {
        SCOPED_TRACE("step " + std::to_string(++step));
        ExpectReadAsAlone(draw);
    };
    // Two overlapping squares: their rule decides the middle.
    draw.DrawOperator(DC::Operator_re(80, 80, 150, 150));
    expectSame();
    expectSame();
    draw.DrawOperator(DC::Operator_re(150, 150, 150, 150));
    expectSame(); // the path grew
    draw.iFillRule = VUD::PDF::GraphicsState::EvenOdd;
    expectSame();
    draw.iFillRule = VUD::PDF::GraphicsState::NonZero;
    expectSame();
    draw.pState->CTM = agg::trans_affine(1, 0, 0, 1, 20, -10) * draw.pState->CTM;
    expectSame(); // the matrix moved
    const agg::path_storage clip = draw.pState->ClipPath;
    draw.pState->ClipPath.remove_all();
    draw.pState->ClipPath.move_to(0, 0);
    draw.pState->ClipPath.line_to(400, 0);
    draw.pState->ClipPath.line_to(0, 600);
    draw.pState->ClipPath.close_polygon();
    draw.pState->ClipChanged();
    expectSame(); // another clip
    draw.pState->ClipFillRule = VUD::PDF::GraphicsState::EvenOdd;
    expectSame();
    draw.pState->ClipPath = clip;
    draw.pState->ClipChanged();
    draw.pState->ClipFillRule = VUD::PDF::GraphicsState::NonZero;
    expectSame(); // back to the first clip
    draw.DrawOperator(DC::Operator_n());
    expectSame(); // no path at all
    draw.DrawOperator(DC::Operator_re(0, 0, 612, 792));
    expectSame();
    // The reads are kept by operator number for the page's next pass: an
    // operator number met again answers only for equal inputs.
    const std::int32_t page = draw.iZOrder;
    draw.iZOrder = page + 50;
    expectSame(); // another operator, the same path
    draw.DrawOperator(DC::Operator_re(10, 10, 20, 20));
    for (const std::int32_t number : {page, page + 50, page}) {
        draw.iZOrder = number;
        expectSame(); // the path grew since these numbers were read
    }
    draw.pState->CTM = agg::trans_affine(2, 0, 0, 2, 0, 0) * draw.pState->CTM;
    draw.iZOrder = page + 50;
    expectSame(); // the matrix changed
    draw.DrawOperator(DC::Operator_n());
}

// The page's passes read the same operator numbers again: each kept read
// answers only under its own clip. The fills share clips, get new ones by
// W n and by q, take older ones back by Q, and the last pass numbers the
// same fills under other clips.
TEST_F(PDFClipInterpreter, KeptReadsAcrossPassesFollowTheClipOfEachFill)
{
    VUD::PDF::Draw& draw = Pass("");
    const auto run = [&](const DC::Operator& op) { draw.DrawOperator(op); };
    // The fills' paths: an octagon with a square hole, a curved blob across
    // the clips, a square well inside them.
    const auto octagon = [&] {
        run(DC::Operator_m(250, 200));
        const double xy[] = {235.359, 235.359, 200,     250, 164.641, 235.359, 150,
                             200,     164.641, 164.641, 200, 150,     235.359, 164.641};
        for (int k = 0; k < 14; k += 2)
            run(DC::Operator_l(xy[k], xy[k + 1]));
        run(DC::Operator_h());
        run(DC::Operator_re(180, 180, 40, 40));
    };
    const auto blob = [&] {
        run(DC::Operator_m(40, 60));
        run(DC::Operator_c(200, 0, 420, 180, 320, 330));
        run(DC::Operator_c(250, 420, 20, 260, 40, 60));
        run(DC::Operator_h());
    };
    const auto square = [&] { run(DC::Operator_re(160, 160, 30, 30)); };
    const auto clipTo = [&](double x, double y, double w, double h, bool evenOdd) {
        run(DC::Operator_re(x, y, w, h));
        run(DC::Operator_m(x + w / 2, y - 20));
        run(DC::Operator_l(x + w + 20, y + h));
        run(DC::Operator_l(x - 20, y + h / 2));
        run(DC::Operator_h());
        evenOdd ? run(DC::Operator_W_star()) : run(DC::Operator_W());
        run(DC::Operator_n());
    };
    const auto rectClip = [&](double x, double y, double w, double h) {
        run(DC::Operator_re(x, y, w, h));
        run(DC::Operator_W());
        run(DC::Operator_n());
    };
    struct Step {
        std::function<void()> ops;
        int fillRule; // of a fill read after the operators; -1 for none
    };
    const int kEvenOdd = VUD::PDF::GraphicsState::EvenOdd, kNonZero = VUD::PDF::GraphicsState::NonZero;
    int depth = 0;
    const auto q = [&] {
        run(DC::Operator_q());
        ++depth;
    };
    const auto Q = [&] {
        run(DC::Operator_Q());
        --depth;
    };
    const auto script = [&](bool otherClips) {
        return std::vector<Step>{
            {q, -1},
            {octagon, kEvenOdd},
            {octagon, kEvenOdd}, // the same fill again
            {blob, kNonZero},
            {q, -1},
            // Under other clips, the next fills keep the clip of the fills
            // before.
            {[&, otherClips] {
                 if (!otherClips)
                     rectClip(50, 50, 300, 300);
             },
             -1},
            {blob, kNonZero},
            {blob, kEvenOdd},
            {octagon, kEvenOdd},
            {square, kNonZero},
            {q, -1},
            {[&] { rectClip(0, 0, 200, 200); }, -1},
            {blob, kNonZero},
            {[&, otherClips] { otherClips ? q() : Q(); }, -1}, // back to the clip of 50 50 300 300
            {blob, kNonZero},
            {[&, otherClips] { otherClips ? q() : Q(); }, -1}, // back to the page's clip
            {blob, kNonZero},
            {q, -1},
            {[&] { run(DC::Operator_cm(DOD::Matrix(0.5, 0, 0, 0.5, 100, 100))); }, -1},
            {blob, kNonZero},
            {Q, -1},
            {[&, otherClips] { otherClips ? clipTo(120, 120, 200, 160, true) : clipTo(100, 100, 200, 200, true); }, -1},
            {blob, kNonZero},
            {blob, kEvenOdd},
            {octagon, kEvenOdd},
            {[&, otherClips] { otherClips ? rectClip(150, 150, 100, 100) : rectClip(0, 0, 612, 792); }, -1},
            {blob, kNonZero},
            {square, kNonZero},
            {[&] {
                 while (depth > 0)
                     Q();
             },
             -1},
        };
    };
    const agg::path_storage pageClip = draw.pState->ClipPath;
    for (const bool otherClips : {false, false, true, false}) {
        SCOPED_TRACE(otherClips ? "a pass under other clips" : "a pass under the first clips");
        const std::vector<Step> steps = script(otherClips);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            steps[k].ops();
            if (steps[k].fillRule < 0)
                continue;
            SCOPED_TRACE("fill at step " + std::to_string(k));
            draw.iZOrder = static_cast<std::int32_t>(k);
            draw.iFillRule = steps[k].fillRule;
            ExpectReadAsAlone(draw);
            run(DC::Operator_n());
        }
        // Every pass leaves the page's clip as it found it.
        ASSERT_EQ(draw.pState->ClipPath.total_vertices(), pageClip.total_vertices());
        for (unsigned i = 0; i < pageClip.total_vertices(); ++i) {
            double x = 0, y = 0, px = 0, py = 0;
            EXPECT_EQ(draw.pState->ClipPath.vertex(i, &x, &y), pageClip.vertex(i, &px, &py));
            EXPECT_EQ(x, px);
            EXPECT_EQ(y, py);
        }
    }
}

// A page of fills under one clip and under clips that change between them
// (by q and Q, W n, W* n and W with the fill) gives, in the shapes and blocks
// of its passes, what the page gives with each fill alone (the others
// replaced by n, which numbers and clips alike).
TEST_F(PDFClipInterpreter, FillsUnderSharedAndChangingClipsGiveTheShapesOfEachFillAlone)
{
    struct Piece {
        std::string ops;
        std::string paint; // empty for none
    };
    const std::string octagon = "250 200 m 235.359 235.359 l 200 250 l 164.641 235.359 l 150 200 l "
                                "164.641 164.641 l 200 150 l 235.359 164.641 l h 180 180 40 40 re";
    const std::string blob = "40 60 m 200 0 420 180 320 330 c 250 420 20 260 40 60 c h";
    const std::vector<Piece> pieces = {
        {"0 0 1 rg " + octagon, "f*"},
        {"1 0 0 1 150 0 cm " + octagon, "f*"},
        {octagon, "f"},
        {"1 0 0 1 -150 0 cm " + blob, "f"},
        {"q 50 50 300 300 re W n " + blob, "f"},
        {blob, "f*"},
        {"160 160 30 30 re", "f"},
        {"q 0 0 200 200 re W n " + blob, "f"},
        {"Q " + blob, "f"},
        {"Q " + blob, "f"},
        {"q 300 300 m 500 320 l 400 500 l h 380 380 60 60 re W* n 200 250 300 300 re", "f*"},
        {"q 1 0 0 1 -20 -20 cm 360 360 m 600 400 360 600 300 700 c h", "f"},
        {"Q 380 380 100 100 re", "f"},
        {"Q 100 100 400 400 re W", "f"},
        {"0 0 612 792 re", "f"},
        {"q 150 150 m 450 150 l 300 450 l h W* n " + blob, "f"},
        {"Q " + blob, "f*"},
    };
    struct Records {
        std::map<std::int32_t, std::vector<std::vector<std::int64_t>>> shapes, blocks;
    };
    const auto passes = [&](int alone) {
        std::string content;
        for (std::size_t k = 0; k < pieces.size(); ++k)
            content += pieces[k].ops + " " +
                       (alone < 0 || std::size_t(alone) == k ? pieces[k].paint : std::string("n")) + "\n";
        Records out;
        if (!TokensThenLines(content))
            return out;
        const auto page = doc->GetPDFPage(1);
        const auto add = [](auto& into, const VUD::Shape& s) {
            into[s.iZOrder].push_back({s.iX1, s.iX2, s.iY1, s.iY2, s.iWidth, s.iType, s.uColor});
        };
        if (page->Shapes)
            for (const VUD::Shape& s : *page->Shapes)
                add(out.shapes, s);
        if (page->PathShapes)
            for (const VUD::Shape& s : *page->PathShapes)
                add(out.blocks, s);
        return out;
    };
    const Records together = passes(-1);
    Records alone;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Records one = passes(static_cast<int>(k));
        EXPECT_LE(one.shapes.size(), 1u) << "piece " << k;
        for (const auto& entry : one.shapes)
            alone.shapes[entry.first] = entry.second;
        for (const auto& entry : one.blocks)
            alone.blocks[entry.first] = entry.second;
    }
    // Most fills give shapes; none is lost or made up together.
    EXPECT_GE(together.shapes.size(), pieces.size() - 2);
    EXPECT_FALSE(together.blocks.empty());
    EXPECT_EQ(together.shapes, alone.shapes);
    EXPECT_EQ(together.blocks, alone.blocks);
}

// Strokes under clips of thousands of vertices, which the strokes' clipping
// works out once per clip and keeps with its contour: a page of strokes
// under clips that follow each other (a waving one, a round one, the first
// moved: a contour of as many points in the same room) gives the segments
// of each stroke alone. The strokes run inside, outside, across one edge
// at every angle and across the whole clip.
TEST_F(PDFClipInterpreter, StrokesUnderChangingClipsOfManyVerticesGiveTheSegmentsOfEachStrokeAlone)
{
    // In hundredths, as the clipper reads them: the moved clip is the same
    // to the last unit.
    auto polygon = [](double depth) {
        std::string out;
        for (int k = 0; k < 3000; ++k) {
            const double a = 2 * 3.14159265358979 * k / 3000;
            const double r = 200 * (1 - depth / 2 + depth / 2 * std::sin(a * 37));
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.2f %.2f %s ", 300 + r * std::cos(a), 400 + r * std::sin(a),
                          k == 0 ? "m" : "l");
            out += buffer;
        }
        return out + "h ";
    };
    const std::string waving = polygon(0.1), round = polygon(0);
    std::vector<std::string> strokes = {
        "250 410 m 350 390 l",                     // inside
        "20 20 m 60 30 l",                         // outside
        "60 395 m 540 405 l",                      // across the clip
        "300 150 m 310 650 l 120 300 l 480 520 l", // bent, across it again and again
        "100 410 m 120 420 150 380 170 400 c",     // a curve across the edge
    };
    // From inside to outside at angles all round.
    for (int k = 0; k < 24; ++k) {
        const double a = 2 * 3.14159265358979 * (k + 0.3) / 24;
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "%.2f %.2f m %.2f %.2f l", 300 + 120 * std::cos(a),
                      400 + 120 * std::sin(a), 300 + 260 * std::cos(a), 400 + 260 * std::sin(a));
        strokes.push_back(buffer);
    }
    std::vector<std::string> pieces;
    // The moved clip right after the first: a contour of as many points.
    const std::string moved = "1 0 0 1 37 -21 cm " + waving;
    for (const std::string& clip : {waving, moved, round}) {
        pieces.push_back("q " + clip + "W n");
        for (const std::string& stroke : strokes)
            pieces.push_back(stroke);
        pieces.push_back("Q");
    }
    const auto segments = [&](int alone) {
        std::string content = "2 w ";
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const bool stroke = pieces[k].back() == 'l' || pieces[k].back() == 'c';
            content += pieces[k] + (stroke ? (alone < 0 || std::size_t(alone) == k ? " S\n" : " n\n") : "\n");
        }
        std::vector<std::vector<std::int64_t>> out;
        if (!TokensThenLines(content))
            return out;
        const auto page = doc->GetPDFPage(1);
        if (page->Shapes)
            for (const VUD::Shape& s : *page->Shapes)
                if (s.iType == 0)
                    out.push_back({s.iZOrder, s.iX1, s.iY1, s.iX2, s.iY2, s.iWidth});
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::vector<std::int64_t>> together = segments(-1);
    std::vector<std::vector<std::int64_t>> alone;
    int painted = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].back() != 'l' && pieces[k].back() != 'c')
            continue;
        const std::vector<std::vector<std::int64_t>> one = segments(static_cast<int>(k));
        painted += !one.empty();
        // A ray (the last strokes under each clip) ends where it leaves the
        // clip: 180 to 200 from the centre of the waving clips, 200 from
        // that of the round one (page space, in twentieths).
        const std::size_t under = k / (strokes.size() + 2), which = k % (strokes.size() + 2) - 1;
        if (which + 24 >= strokes.size()) {
            SCOPED_TRACE(pieces[k]);
            ASSERT_EQ(one.size(), 1u);
            const double cx = under == 1 ? 337 : 300, cy = under == 1 ? 379 : 400;
            const auto from = [&](std::int64_t x, std::int64_t y) {
                return std::hypot(double(x) / 20 - cx, 792 - double(y) / 20 - cy);
            };
            const double a = from(one[0][1], one[0][2]), b = from(one[0][3], one[0][4]);
            EXPECT_NEAR(std::min(a, b), 120, 1.5);
            if (under == 2)
                EXPECT_NEAR(std::max(a, b), 200, 1.5);
            else
                EXPECT_TRUE(std::max(a, b) > 178.5 && std::max(a, b) < 201.5) << std::max(a, b);
        }
        alone.insert(alone.end(), one.begin(), one.end());
    }
    std::sort(alone.begin(), alone.end());
    // Every stroke but the one outside gives segments; together, the same.
    EXPECT_EQ(painted, 3 * int(strokes.size() - 1));
    EXPECT_EQ(together, alone);
}

TEST_F(PDFClipInterpreter, ConstructionOperatorsThroughTheDispatch)
{
    VUD::PDF::Draw& draw = Pass("");
    struct V {
        unsigned cmd;
        double x, y;
    };
    auto vertices = [&] {
        std::vector<V> out;
        for (unsigned i = 0; i < draw.aggPath.total_vertices(); ++i) {
            V v{};
            v.cmd = draw.aggPath.vertex(i, &v.x, &v.y);
            out.push_back(v);
        }
        return out;
    };
    const unsigned close = agg::path_cmd_end_poly | agg::path_flags_close;

    draw.DrawOperator(DC::Operator_re(10, 20, 30, -15));
    std::vector<V> v = vertices();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[2].x, 40);
    EXPECT_EQ(v[2].y, 5);
    EXPECT_EQ(v[4].cmd, close);
    draw.DrawOperator(DC::Operator_h());
    EXPECT_EQ(vertices().size(), 5u) << "h after a closed subpath adds nothing";
    draw.DrawOperator(DC::Operator_n());
    EXPECT_EQ(vertices().size(), 0u);
    draw.DrawOperator(DC::Operator_h());
    EXPECT_EQ(vertices().size(), 0u) << "h on an empty path";

    // A curve after h starts at the closed subpath's start, not at (0, 0).
    draw.DrawOperator(DC::Operator_m(100, 100));
    draw.DrawOperator(DC::Operator_l(200, 100));
    draw.DrawOperator(DC::Operator_h());
    draw.DrawOperator(DC::Operator_c(100, 150, 200, 150, 200, 200));
    v = vertices();
    ASSERT_GT(v.size(), 4u);
    EXPECT_EQ(v[3].cmd, unsigned(agg::path_cmd_move_to));
    EXPECT_EQ(v[3].x, 100);
    EXPECT_EQ(v[3].y, 100);
    EXPECT_EQ(v.back().x, 200);
    EXPECT_EQ(v.back().y, 200);
    // s closes the path before stroking and empties it.
    draw.DrawOperator(DC::Operator_s());
    EXPECT_EQ(vertices().size(), 0u);

    // c first in a path starts at (0, 0).
    draw.DrawOperator(DC::Operator_c(0, 10, 10, 10, 10, 0));
    v = vertices();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].cmd, unsigned(agg::path_cmd_move_to));
    EXPECT_EQ(v[0].x, 0);
    EXPECT_EQ(v[0].y, 0);
    draw.DrawOperator(DC::Operator_n());
}

TEST_F(PDFClipInterpreter, StrokePaintDecision)
{
    // In the background pass (no glyph pass) a stroke is painted unless the
    // analysis took the line over wholly, or the output draws it as a shape.
    struct Case {
        const char* what;
        int x, y; // the z-order table's entry for the stroke; no entry when x is -2
        bool linesToOutput;
        bool painted;
    } cases[] = {
        {"an ordinary stroke", -2, 0, false, true},
        {"taken over wholly", -1, -1, false, false},
        {"taken over at a place", 50, -1, false, true},
        {"taken over at a point", 50, 60, false, true},
        {"drawn as a shape of the output", -2, 0, true, false},
    };
    for (const Case& c : cases) {
        VUD::PDF::Draw& draw = Pass("");
        draw.bGlyphPass = false;
        draw.pPage->ZOrderTable.clear();
        if (c.x != -2)
            draw.pPage->ZOrderTable.push_back({draw.iZOrder + 2, c.x, c.y});
        doc->LinesToOutput = c.linesToOutput;
        draw.DrawOperator(DC::Operator_re(10, 10, 100, 1));
        EXPECT_EQ(draw.DrawOperator(DC::Operator_S()), c.painted) << c.what;
        EXPECT_EQ(draw.aggPath.total_vertices(), 0u) << c.what;
    }
    // The glyph pass makes no paint decision.
    VUD::PDF::Draw& draw = Pass("");
    draw.DrawOperator(DC::Operator_re(10, 10, 100, 1));
    EXPECT_FALSE(draw.DrawOperator(DC::Operator_S()));
}

TEST_F(PDFClipInterpreter, HostilePathsEndWithBoundedPaths)
{
    // Curves whose coordinates overflow the flattener's arithmetic, enormous
    // curves, and long chains of closes and curves: the pass ends, with every
    // clip coordinate finite and within the page.
    const std::string curves = [] {
        std::string s = "10 10 m ";
        for (int i = 0; i < 2000; ++i)
            s += "20 20 l h 30 10 40 40 50 20 c ";
        return s + "W n";
    }();
    const double big = 1e300, inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::string content;
        std::vector<DC::Operator_c> operators; // drawn after the content, then W n
    } cases[] = {
        {"overflowing curve", "", {DC::Operator_c(big, 0, 0, big, big, big)}},
        {"infinite curve after a huge one",
         "",
         {DC::Operator_c(0, -big, big, 0, 1, 1), DC::Operator_c(inf, 0, 0, 0, 5, 5)}},
        {"enormous curve scaled down",
         "0.000001 0 0 0.000001 0 0 cm 0 0 m 0 900000000000 900000000000 900000000000 900000000000 0 c h W n",
         {}},
        {"closes and curves", curves, {}},
    };
    for (const auto& c : cases) {
        VUD::PDF::Draw& draw = Pass(c.content);
        if (!c.operators.empty()) {
            draw.DrawOperator(DC::Operator_m(0, 0));
            for (const DC::Operator_c& op : c.operators)
                draw.DrawOperator(op);
            EXPECT_LT(draw.aggPath.total_vertices(), 10u) << c.what;
            draw.DrawOperator(DC::Operator_W());
            draw.DrawOperator(DC::Operator_n());
        }
        const ClipBox b = ReadClipRect(draw);
        for (double v : {b.left, b.top, b.right, b.bottom}) {
            EXPECT_TRUE(std::isfinite(v)) << c.what;
            EXPECT_GE(v, -1.0) << c.what;
            EXPECT_LE(v, 792.0) << c.what;
        }
        const Contour contour = ReadClipContour(draw);
        EXPECT_LT(contour.count, 100000) << c.what;
    }
}

TEST_F(PDFClipInterpreter, RandomPathContentKeepsTheClipInsideThePage)
{
    // Random sequences of path, painting, clip and state operators, with
    // ordinary, tiny, huge and singular values: every pass ends with a clip
    // that lies inside the page, or none.
    const char* numbers[] = {"0", "1", "-1", "72.5", "612", "-300", "0.001", "99999999", "-0.5", "400", "1e3"};
    std::uint32_t seed = 77;
    auto next = [&seed](unsigned range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int round = 0; round < 12; ++round) {
        std::string content;
        for (int i = 0; i < 400; ++i) {
            auto n = [&] { return std::string(numbers[next(11)]) + " "; };
            switch (next(16)) {
            case 0:
                content += n() + n() + "m ";
                break;
            case 1:
                content += n() + n() + "l ";
                break;
            case 2:
                content += n() + n() + n() + n() + n() + n() + "c ";
                break;
            case 3:
                content += n() + n() + n() + n() + "v ";
                break;
            case 4:
                content += n() + n() + n() + n() + "y ";
                break;
            case 5:
                content += "h ";
                break;
            case 6:
                content += n() + n() + n() + n() + "re ";
                break;
            case 7:
                content += "W ";
                break;
            case 8:
                content += "W* ";
                break;
            case 9:
                content += "n ";
                break;
            case 10:
                content += next(2) ? "f " : "f* ";
                break;
            case 11:
                content += next(2) ? "S " : "b* ";
                break;
            case 12:
                content += "q ";
                break;
            case 13:
                content += "Q ";
                break;
            case 14:
                content += n() + n() + n() + n() + n() + n() + "cm ";
                break;
            default:
                content += "B ";
                break;
            }
        }
        VUD::PDF::Draw& draw = Pass(content);
        const ClipBox b = ReadClipRect(draw);
        const bool none = b.left == -1 && b.top == -1 && b.right == 0 && b.bottom == 0;
        if (!none) {
            EXPECT_GE(b.left, 0.0) << round;
            EXPECT_GE(b.top, 0.0) << round;
            EXPECT_LE(b.left, b.right) << round;
            EXPECT_LE(b.top, b.bottom) << round;
            EXPECT_LE(b.right, 612.0) << round;
            EXPECT_LE(b.bottom, 792.0) << round;
        }
        const Contour contour = ReadClipContour(draw);
        EXPECT_EQ(contour.count, int(contour.points.size())) << round;
        EXPECT_EQ(contour.subpaths, int(contour.perSubpath.size())) << round;
    }
}

TEST_F(PDFClipInterpreter, ShapeRecordsGoToThePageBeingDrawn)
{
    // A band 100 twips wide and 10 high: widened to 20 unless the document is
    // being converted to CAD.
    for (const bool cad : {false, true}) {
        VUD::PDF::Draw& draw = Pass("");
        doc->CADConversion = cad;
        VUD::PointF band[] = {{0, 0}, {5, 0}, {5, 0.5}, {0, 0.5}};
        draw.ShapeToSHAP(band, 4, 9, 12700, 0xFF0000FFu, true, nullptr);
        ASSERT_TRUE(draw.pPage->Shapes) << cad;
        const std::vector<VUD::Shape> shapes(draw.pPage->Shapes->begin(), draw.pPage->Shapes->end());
        ASSERT_EQ(shapes.size(), 6u) << cad;
        EXPECT_EQ(shapes.back().iY2 - shapes.back().iY1, cad ? 10 : 20) << cad;
        EXPECT_EQ(shapes.front().uColor, 0x00FF0000u) << cad;
        EXPECT_EQ(draw.pPage->TopmostShapePos, 0) << cad;
    }
}
