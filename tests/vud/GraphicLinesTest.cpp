// Graphic lines recorded from painted paths, given as point lists in page
// coordinates.

#include "PageModelTestSupport.h"

#include "converter/input/PDF/DrawLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace PageModelTest;
using Corvanta::VUD::PDF::bPerpendAtDistance;
using Corvanta::VUD::PDF::LinePath;
using Corvanta::VUD::PDF::RecordHorLines;
using Corvanta::VUD::PDF::RecordVertLines;

namespace {

// A page with a clip rectangle of the whole page.
struct LinesPage {
    LinesPage() : doc({{612, 792, 0}}), page(doc.PageAt(1)) { Clip(0, 0, 612, 792); }

    void Clip(double left, double top, double right, double bottom)
    {
        clip[0] = {left, bottom};
        clip[1] = {right, bottom};
        clip[2] = {right, top};
        clip[3] = {left, top};
    }

    // Both directions, as the stroke and fill steps call them.
    void Paint(const LinePath& path, bool useFilledRect = false)
    {
        RecordHorLines(page, path, clip, 0.01);
        RecordVertLines(page, path, useFilledRect);
    }

    std::vector<VGHorLine> Hor() const
    {
        return {page.VGHorLines.begin(), page.VGHorLines.begin() + page.VGHorLineCount};
    }
    std::vector<VGHorLine> HorSegments() const
    {
        return {page.VGHorSegments.begin(), page.VGHorSegments.begin() + page.VGHorSegmentCount};
    }
    std::vector<VGVertLine> Vert() const
    {
        return {page.VGVertLines.begin(), page.VGVertLines.begin() + page.VGVertLineCount};
    }
    std::vector<VGVertLine> VertSegments() const
    {
        return {page.VGVertSegments.begin(), page.VGVertSegments.begin() + page.VGVertSegmentCount};
    }

    TestDocument doc;
    TestPage& page;
    PointF clip[4];
};

// Subpaths of points; closed ones end with flag 129.
LinePath Path(const std::vector<std::vector<PointF>>& subpaths, bool closed, bool filled, int zOrder = 5,
              double width = 1.0)
{
    LinePath path;
    for (const std::vector<PointF>& sub : subpaths)
        for (std::size_t k = 0; k < sub.size(); ++k) {
            path.points.push_back(sub[k]);
            path.flags.push_back(k == 0 ? 0 : closed && k + 1 == sub.size() ? 129 : 1);
        }
    path.filled = filled;
    path.zOrder = zOrder;
    path.scaledWidth = width;
    path.colour = 0x0000FF;
    return path;
}

std::vector<PointF> Rect(double x, double y, double w, double h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

} // namespace

TEST(GraphicLines, StrokedRectangleGivesItsFourSides)
{
    LinesPage p;
    p.Paint(Path({Rect(100, 100, 100, 100)}, true, false, 7));
    ASSERT_EQ(p.Hor().size(), 2u);
    ASSERT_EQ(p.Vert().size(), 2u);
    EXPECT_EQ(p.Hor()[0].Y, 100);
    EXPECT_EQ(p.Hor()[1].Y, 200);
    EXPECT_EQ(p.Vert()[0].X, 200);
    EXPECT_EQ(p.Vert()[1].X, 100);
    for (const VGHorLine& l : p.Hor()) {
        EXPECT_EQ(l.X1, 100);
        EXPECT_EQ(l.X2, 200);
        EXPECT_EQ(l.Source, -1) << "the piece is not flat";
        EXPECT_EQ(l.Colour, 0x0000FFu);
    }
    for (const VGVertLine& l : p.Vert()) {
        EXPECT_EQ(l.Y1, 100);
        EXPECT_EQ(l.Y2, 200);
        EXPECT_EQ(l.Source, -1);
    }
    ASSERT_EQ(p.HorSegments().size(), 2u);
    ASSERT_EQ(p.VertSegments().size(), 2u);
    for (const VGHorLine& l : p.HorSegments())
        EXPECT_EQ(l.Source, 7);
    for (const VGVertLine& l : p.VertSegments())
        EXPECT_EQ(l.Source, 7);
    // The lists hold their 1000 records.
    EXPECT_EQ(p.page.VGHorLines.size(), 1000u);
    EXPECT_EQ(p.page.VGVertSegments.size(), 1000u);
}

TEST(GraphicLines, FilledBars)
{
    struct Case {
        const char* name;
        double w, h;
        bool useFilledRect;
        std::size_t hor, vert;
        int horSource;
    };
    const Case cases[] = {
        {"100 x 1", 100, 1, false, 1, 0, 5},
        {"100 x 2.9", 100, 2.9, false, 1, 0, 5},
        {"100 x 10", 100, 10, false, 0, 0, 0},
        {"1 x 100", 1, 100, false, 0, 1, 0},
        {"10 x 100", 10, 100, false, 0, 0, 0},
        // Wider than twice its height: its short sides are vertical lines
        // only by the setting.
        {"20 x 8", 20, 8, false, 0, 0, 0},
        {"20 x 8, filled rectangles", 20, 8, true, 0, 2, 0},
        {"20 x 11, filled rectangles", 20, 11, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinesPage p;
        p.Paint(Path({Rect(100, 100, c.w, c.h)}, true, true), c.useFilledRect);
        ASSERT_EQ(p.Hor().size(), c.hor);
        EXPECT_EQ(p.Vert().size(), c.vert);
        if (c.hor == 1) {
            EXPECT_EQ(p.Hor()[0].Y, 100) << "the second long edge merges into the first";
            EXPECT_EQ(p.Hor()[0].X2 - p.Hor()[0].X1, c.w);
            EXPECT_EQ(p.Hor()[0].Source, c.horSource) << "a flat fill keeps its z-order";
        }
    }
}

TEST(GraphicLines, AFillErasesAndTrimsTheLinesItCovers)
{
    LinesPage p;
    p.Paint(Path({{{120, 107}, {180, 107}}}, false, false, 1));
    p.Paint(Path({{{20, 103}, {250, 103}}}, false, false, 2));
    p.Paint(Path({{{150, 90}, {300, 90}}}, false, false, 3));
    ASSERT_EQ(p.Hor().size(), 3u);
    p.Paint(Path({Rect(100, 100, 100, 10)}, true, true, 9));
    // 120..180 at 107 lay inside and is gone; 20..250 at 103 sticks out on
    // both sides: its left part stays, its right part is a new entry.
    const std::vector<VGHorLine> hor = p.Hor();
    ASSERT_EQ(hor.size(), 3u);
    EXPECT_EQ(hor[0].Y, 103);
    EXPECT_EQ(hor[0].X1, 20);
    EXPECT_EQ(hor[0].X2, 100);
    EXPECT_EQ(hor[1].Y, 90);
    EXPECT_EQ(hor[2].X1, 200);
    EXPECT_EQ(hor[2].X2, 250);
    EXPECT_EQ(hor[2].Source, -1);
    EXPECT_EQ(hor[2].Colour, 0x0000FFu);
    // The segments wholly inside went too.
    for (const VGHorLine& s : p.HorSegments())
        EXPECT_FALSE(s.Y == 107) << s.X1;
}

TEST(GraphicLines, ThickTwoPointStrokes)
{
    struct Case {
        const char* name;
        PointF a, b;
        double width;
        std::size_t hor, vert;
    };
    const Case cases[] = {
        {"thin horizontal", {100, 100}, {200, 100}, 1, 1, 0},
        {"width 4.5 still a line", {100, 100}, {200, 100}, 4.5, 1, 0},
        {"width 6, one segment", {100, 100}, {200, 100}, 6, 0, 0},
        {"3 long, 6 wide", {100, 100}, {103, 100}, 6, 0, 1},
        {"7 long, 6 wide", {100, 100}, {107, 100}, 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinesPage p;
        p.Paint(Path({{c.a, c.b}}, false, false, 4, c.width));
        EXPECT_EQ(p.Hor().size(), c.hor);
        ASSERT_EQ(p.Vert().size(), c.vert);
        if (c.vert == 1) {
            EXPECT_EQ(p.Vert()[0].X, 101.5);
            EXPECT_EQ(p.Vert()[0].Y1, 97);
            EXPECT_EQ(p.Vert()[0].Y2, 103);
        }
    }
}

TEST(GraphicLines, CollinearPiecesMerge)
{
    // Two operators 1 apart: one line, two segments.
    LinesPage p;
    p.Paint(Path({{{0, 100}, {50, 100}}}, false, false, 1));
    p.Paint(Path({{{51, 100}, {100, 100}}}, false, false, 2));
    ASSERT_EQ(p.Hor().size(), 1u);
    EXPECT_EQ(p.Hor()[0].X1, 0);
    EXPECT_EQ(p.Hor()[0].X2, 100);
    EXPECT_EQ(p.HorSegments().size(), 2u);

    // One operator with a gap of 1.5: merged in the segments too.
    LinesPage q;
    q.Paint(Path({{{0, 100}, {50, 100}}, {{51.5, 100}, {100, 100}}}, false, false, 1));
    ASSERT_EQ(q.HorSegments().size(), 1u);
    EXPECT_EQ(q.HorSegments()[0].X2, 100);
    ASSERT_EQ(q.Hor().size(), 1u);

    // Two operators with that gap: segments stay apart (other z-order).
    LinesPage r;
    r.Paint(Path({{{0, 100}, {50, 100}}}, false, false, 1));
    r.Paint(Path({{{51.5, 100}, {100, 100}}}, false, false, 2));
    EXPECT_EQ(r.HorSegments().size(), 2u);
    EXPECT_EQ(r.Hor().size(), 1u);

    // A segment of 5 or less makes no entry but extends one it touches.
    LinesPage s;
    s.Paint(Path({{{0, 100}, {5, 100}}}, false, false, 1));
    EXPECT_TRUE(s.Hor().empty());
    s.Paint(Path({{{10, 100}, {50, 100}}}, false, false, 2));
    s.Paint(Path({{{51, 100}, {55, 100}}}, false, false, 3));
    ASSERT_EQ(s.Hor().size(), 1u);
    EXPECT_EQ(s.Hor()[0].X2, 55);

    // Lines joined by a later piece merge in the final pass.
    LinesPage m;
    m.Paint(Path({{{0, 100}, {40, 100}}}, false, false, 1));
    m.Paint(Path({{{60, 100.2}, {100, 100.2}}}, false, false, 2));
    ASSERT_EQ(m.Hor().size(), 2u);
    m.Paint(Path({{{30, 100}, {70, 100}}}, false, false, 3));
    ASSERT_EQ(m.Hor().size(), 1u);
    EXPECT_EQ(m.Hor()[0].X1, 0);
    EXPECT_EQ(m.Hor()[0].X2, 100);
}

TEST(GraphicLines, ClipRectangleTrimsHorizontalLinesOnly)
{
    LinesPage p;
    p.Clip(0, 0, 150, 792);
    p.Paint(Path({{{100, 100}, {200, 100}}}, false, false, 1));
    p.Paint(Path({{{300, 100}, {300, 200}}}, false, false, 2));
    p.Paint(Path({{{300, 300}, {400, 300}}}, false, false, 3));
    ASSERT_EQ(p.Hor().size(), 1u);
    EXPECT_NEAR(p.Hor()[0].X1, 100, 1e-6);
    EXPECT_NEAR(p.Hor()[0].X2, 150, 1e-6);
    ASSERT_EQ(p.Vert().size(), 1u);
    EXPECT_EQ(p.Vert()[0].X, 300);
}

TEST(GraphicLines, FullListsStopAndBigPathsAreIgnored)
{
    // 999 entries: nothing more, in either list.
    LinesPage p;
    p.page.VGHorLines.assign(1000, VGHorLine());
    p.page.VGHorLineCount = 999;
    p.Paint(Path({{{0, 100}, {50, 100}}}, false, false, 1));
    EXPECT_EQ(p.page.VGHorLineCount, 999);
    EXPECT_EQ(p.page.VGHorSegmentCount, 0);

    // 998: one more line, then the list is full.
    LinesPage q;
    q.page.VGHorLines.assign(1000, VGHorLine());
    q.page.VGHorLineCount = 998;
    q.Paint(Path({{{0, 100}, {50, 100}}, {{0, 200}, {50, 200}}, {{0, 300}, {50, 300}}}, false, false, 1));
    EXPECT_EQ(q.page.VGHorLineCount, 999);
    EXPECT_EQ(q.page.VGHorSegmentCount, 3);

    // Far beyond 999 strokes: the counts stop at 999.
    LinesPage r;
    r.Clip(0, 0, 10000, 10000);
    for (int k = 0; k < 1500; ++k)
        r.Paint(Path({{{0, 10.0 + k * 4}, {50, 10.0 + k * 4}}, {{10.0 + k * 4, 0}, {10.0 + k * 4, 50}}}, false, false,
                     k + 1));
    EXPECT_EQ(r.page.VGHorLineCount, 999);
    EXPECT_EQ(r.page.VGVertLineCount, 999);
    EXPECT_EQ(r.page.VGHorLines.size(), 1000u);

    // More than 5000 points give nothing; 5000 do.
    for (const std::size_t n : {std::size_t(5000), std::size_t(5001)}) {
        LinesPage s;
        std::vector<PointF> zigzag;
        for (std::size_t k = 0; k < n; ++k)
            zigzag.push_back({k % 2 == 0 ? 10.0 : 60.0, 10.0 + static_cast<double>(k / 2) * 0.3});
        s.Paint(Path({zigzag}, false, false, 1));
        EXPECT_EQ(s.page.VGHorLineCount > 0, n == 5000) << n;
    }
}

TEST(GraphicLines, PerpendicularAtDistance)
{
    struct Case {
        PointF p1, p2;
        double d;
        bool ok;
        PointF out;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, 2, true, {0, -2}},  {{0, 0}, {0, 10}, 2, true, {2, 0}},
        {{0, 0}, {0, -10}, 2, true, {2, 0}},  {{5, 5}, {5 + 3, 5 + 4}, 5, true, {9, 2}},
        {{1, 1}, {1, 1}, 3, false, {-7, -7}},
    };
    for (const Case& c : cases) {
        PointF out{-7, -7};
        EXPECT_EQ(bPerpendAtDistance(c.p1, c.p2, out, c.d), c.ok);
        EXPECT_NEAR(out.x, c.out.x, 1e-9);
        EXPECT_NEAR(out.y, c.out.y, 1e-9);
    }
}
