// Shadings and patterns on content streams written here: sh with axial,
// radial and function-based shadings (Domain, Extend, BBox), shading and
// tiling patterns (coloured, uncoloured, BBox clipping, steps), and the
// hostile cases that must be recorded and skipped.

#include "RenderTestSupport.h"

#include "DOD/ADP/Content/Operator.h"
#include "DOD/DAL/Rendering/RenderState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// Gray levels k / 99 filled as 1-point stripes across a 100-point page, and
// the device value of any gray level read off their render, interpolated
// between the stripes: what a shading's function should come out as.
std::string GrayStripes()
{
    std::string stripes;
    for (int k = 0; k < 100; ++k)
        stripes += std::to_string(k / 99.0) + " g " + std::to_string(k) + " 0 1 100 re f ";
    return stripes;
}

// From the page to a function shading's domain: the inverse of its /Matrix,
// given as six numbers.
agg::trans_affine PageToDomain(const std::string& matrix)
{
    std::istringstream numbers(matrix);
    double m[6];
    for (double& v : m)
        numbers >> v;
    agg::trans_affine toDomain(m[0], m[1], m[2], m[3], m[4], m[5]);
    toDomain.invert();
    return toDomain;
}

double DeviceGray(const Rendered& levels, double gray)
{
    const double at = std::min(std::max(gray, 0.0), 1.0) * 99;
    const int k = std::min(int(at), 98);
    return levels.AtPage(k, 50) + (at - k) * (levels.AtPage(k + 1, 50) - levels.AtPage(k, 50));
}

struct Point {
    int x, y;
};

const char kRedToBlue[] = "<< /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >>";

std::string Shadings(const std::string& entries)
{
    return "<< /Shading << " + entries + " >> >>";
}

TEST_F(RenderTest, PaintsAxialShadingsWithTheirExtendAndDomain)
{
    struct Case {
        std::string shading;
        // x at y = 50, and the red channel expected there (-1: blank).
        std::vector<std::pair<int, int>> red;
    } cases[] = {
        {std::string("/ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function ") + kRedToBlue,
         {{1, 254}, {50, 127}, {98, 3}}},
        // Without Extend nothing lies before or after the axis.
        {std::string("/ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 80 0] /Function ") + kRedToBlue,
         {{10, -1}, {21, 250}, {79, 5}, {90, -1}}},
        {std::string("/ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 80 0] /Extend [true true] /Function ") +
             kRedToBlue,
         {{10, 255}, {90, 0}}},
        // A vertical axis: the whole width alike.
        {std::string("/ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 0 100] /Function ") + kRedToBlue,
         {{5, 127}, {95, 127}}},
        // The Domain's half of the function.
        {std::string("/ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Domain [0.5 1] /Function ") +
             kRedToBlue,
         {{1, 127}, {98, 2}}},
        // Coinciding points paint nothing.
        {std::string("/ShadingType 2 /ColorSpace /DeviceRGB /Coords [50 50 50 50] /Extend [true true] /Function ") +
             kRedToBlue,
         {{50, -1}}},
        // The BBox confines it.
        {std::string("/ShadingType 2 /ColorSpace /DeviceRGB /BBox [0 0 50 100] /Coords [0 0 100 0] /Function ") +
             kRedToBlue,
         {{25, 191}, {75, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shading);
        const Rendered r = RenderContent("/Sh0 sh", Shadings("/Sh0 << " + c.shading + " >>"));
        EXPECT_EQ(r.errorCount, 0u);
        for (auto p : c.red) {
            if (p.second < 0) {
                EXPECT_EQ(r.AtPage(p.first, 50, 0), 255) << p.first;
                EXPECT_EQ(r.AtPage(p.first, 50, 1), 255) << p.first;
            } else {
                EXPECT_NEAR(r.AtPage(p.first, 50, 0), p.second, 4) << p.first;
                EXPECT_EQ(r.AtPage(p.first, 50, 1), 0) << p.first;
            }
        }
    }
}

TEST_F(RenderTest, PaintsRadialAndFunctionShadings)
{
    // Concentric circles without Extend: only the ring.
    Rendered r = RenderContent("/Sh0 sh", Shadings(std::string("/Sh0 << /ShadingType 3 /ColorSpace /DeviceRGB "
                                                               "/Coords [50 50 10 50 50 40] /Function ") +
                                                   kRedToBlue + " >>"));
    EXPECT_EQ(r.AtPage(50, 50, 1), 255);
    EXPECT_EQ(r.AtPage(50, 72, 1), 0);
    EXPECT_EQ(r.AtPage(5, 5, 1), 255);
    // With Extend the inside takes the start colour, the outside the end.
    r = RenderContent("/Sh0 sh", Shadings(std::string("/Sh0 << /ShadingType 3 /ColorSpace /DeviceRGB /Coords "
                                                      "[50 50 10 50 50 40] /Extend [true true] /Function ") +
                                          kRedToBlue + " >>"));
    EXPECT_EQ(r.AtPage(50, 50, 0), 255);
    EXPECT_EQ(r.AtPage(2, 2, 2), 255);
    // The larger circle first: the ramp runs outwards from the smaller.
    r = RenderContent("/Sh0 sh", Shadings(std::string("/Sh0 << /ShadingType 3 /ColorSpace /DeviceRGB /Coords "
                                                      "[50 50 40 50 50 10] /Function ") +
                                          kRedToBlue + " >>"));
    EXPECT_GT(r.AtPage(50, 62, 2), 200);
    EXPECT_GT(r.AtPage(50, 88, 0), 200);
    // A function of two inputs over its Domain, placed by its Matrix: the
    // gray is x; outside the Domain nothing.
    r = RenderContent("/Sh0 sh",
                      Shadings("/Sh0 << /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 1 0 1] "
                               "/Matrix [50 0 0 50 0 0] /Function 6 0 R >>"),
                      {"stream:/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]|{ pop }"}, DAL::CM_GRAY);
    EXPECT_EQ(r.errorCount, 0u);
    EXPECT_LT(r.AtPage(2, 25), 40);
    EXPECT_GT(r.AtPage(47, 25), 200);
    EXPECT_EQ(r.AtPage(75, 75), 255);
    // A function-based shading with a function array: each function of
    // the two inputs gives one component.
    r = RenderContent("/Sh0 sh",
                      Shadings("/Sh0 << /ShadingType 1 /ColorSpace /DeviceRGB /Domain [0 1 0 1] "
                               "/Matrix [100 0 0 100 0 0] /Function [6 0 R 7 0 R 8 0 R] >>"),
                      {"stream:/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]|{ pop }",
                       "stream:/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]|{ exch pop }",
                       "stream:/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]|{ pop pop 0.5 }"});
    EXPECT_EQ(r.errorCount, 0u);
    EXPECT_NEAR(r.AtPage(75, 25, 0), 191, 4);
    EXPECT_NEAR(r.AtPage(75, 25, 1), 64, 4);
    EXPECT_NEAR(r.AtPage(75, 25, 2), 128, 2);
    // A function array: one function a component.
    r = RenderContent("/Sh0 sh",
                      Shadings("/Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function ["
                               "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> "
                               "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [1] /N 1 >> "
                               "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0] /N 1 >>] >>"));
    EXPECT_EQ(r.errorCount, 0u);
    EXPECT_NEAR(r.AtPage(50, 50, 0), 127, 4);
    EXPECT_EQ(r.AtPage(50, 50, 1), 255);
    // Too few functions for the components: recorded, nothing painted.
    r = RenderContent("/Sh0 sh /Missing sh",
                      Shadings("/Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function ["
                               "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>] >>"));
    EXPECT_TRUE(r.HasError(ERR_PDF_SYNTAX, ADP::Content::OP_sh));
    EXPECT_EQ(r.errorCount, 2u);
    EXPECT_EQ(r.AtPage(50, 50, 1), 255);
}

// A function-based shading's colours, taken at the nodes of a fine grid
// over what the device shows and interpolated between them, are its
// function's at each pixel: a smooth PostScript calculator function (the
// gray x * y over the Domain [0 1 0 1]) within a level everywhere, at
// several sizes and turned, through a clip that shows a corner of it only;
// a step of the function stays where it is. The same under a matrix that
// shows a tiny part of the Domain magnified (a grid would be too coarse
// there if it covered the whole Domain).
TEST_F(RenderTest, FunctionShadingsPaintTheirFunctionAtEveryPixel)
{
    const std::string smooth = "stream:/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]|{ mul }";
    const std::string step = "stream:/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]|{ pop 0.5 gt { 1 } { 0 } ifelse }";
    const struct {
        const char* matrix;
        const char* clip;
        const std::string* function;
    } cases[] = {
        {"100 0 0 100 0 0", "", &smooth},
        {"60 0 0 80 20 10", "", &smooth},
        {"0 90 -90 0 95 5", "", &smooth},
        {"100 0 0 100 0 0", "60 60 30 30 re W n ", &smooth},
        {"100000 0 0 100000 -40000 -70000", "", &smooth},
        {"100 0 0 100 0 0", "", &step},
    };
    const Rendered levels = RenderContent(GrayStripes());
    auto device = [&](double gray) { return DeviceGray(levels, gray); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matrix + std::string(c.clip));
        const Rendered r = RenderContent(std::string(c.clip) + "/Sh0 sh",
                                         Shadings(std::string("/Sh0 << /ShadingType 1 /ColorSpace /DeviceGray "
                                                              "/Domain [0 1 0 1] /Matrix [") +
                                                  c.matrix + "] /Function 6 0 R >>"),
                                         {*c.function});
        EXPECT_EQ(r.errorCount, 0u);
        const agg::trans_affine toDomain = PageToDomain(c.matrix);
        int compared = 0;
        for (int y = 1; y < 100; y += 7)
            for (int x = 1; x < 100; x += 7) {
                double u = x + 0.5, v = y + 0.5;
                toDomain.transform(&u, &v);
                const int pixel = r.AtPage(x, y);
                const bool clipped = *c.clip && !(x >= 60 && x < 90 && y >= 60 && y < 90);
                if (clipped || u < 0 || u > 1 || v < 0 || v > 1) {
                    EXPECT_EQ(pixel, 255) << x << ", " << y;
                    continue;
                }
                if (c.function == &step) {
                    if (std::fabs(u - 0.5) > 0.03) {
                        EXPECT_EQ(pixel, u > 0.5 ? 255 : 0) << x << ", " << y;
                    }
                    continue;
                }
                EXPECT_NEAR(pixel, device(u * v), 2) << x << ", " << y << " at " << u << ", " << v;
                ++compared;
            }
        if (c.function == &smooth) {
            EXPECT_GT(compared, 0);
        }
    }
}

// An axial shading's colour at each pixel is its function's at the
// pixel centre's projection onto the axis, under any CTM (turned, skewed,
// scaled, moved) and with or without Extend: the red-to-blue ramp's red is
// 255 (1 - t) within the ramp's rounding everywhere on the page.
TEST_F(RenderTest, AxialShadingsFollowTheirAxisUnderAnyMatrix)
{
    const struct {
        const char* ctm;
        bool extend;
    } cases[] = {
        {"1 0 0 1 0 0", true},      {"0.5 0 0 2 10 -20", true},   {"0.8 0.6 -0.6 0.8 30 0", true},
        {"1 0.4 0.3 1 -5 5", true}, {"-1 0 0 -1 100 100", false}, {"0 1.5 -0.7 0 90 10", false},
    };
    const double coords[4] = {20, 30, 80, 60};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ctm);
        const Rendered r =
            RenderContent(std::string(c.ctm) + " cm /Sh0 sh",
                          Shadings(std::string("/Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 30 80 60] ") +
                                   (c.extend ? "/Extend [true true] " : "") + "/Function " + kRedToBlue + " >>"));
        ASSERT_EQ(r.errorCount, 0u);
        std::istringstream numbers(c.ctm);
        double m[6];
        for (double& v : m)
            numbers >> v;
        agg::trans_affine toUser(m[0], m[1], m[2], m[3], m[4], m[5]);
        toUser.invert();
        const double dx = coords[2] - coords[0], dy = coords[3] - coords[1];
        int worst = 0, painted = 0, blank = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                double u = x + 0.5, v = y + 0.5;
                toUser.transform(&u, &v);
                double t = ((u - coords[0]) * dx + (v - coords[1]) * dy) / (dx * dx + dy * dy);
                // Pixels within a hair of an end that is not extended may
                // go either way.
                if (!c.extend && (std::fabs(t) < 0.01 || std::fabs(t - 1) < 0.01))
                    continue;
                if (!c.extend && (t < 0 || t > 1)) {
                    EXPECT_EQ(r.AtPage(x, y, 1), 255) << x << ", " << y;
                    ++blank;
                    continue;
                }
                t = std::min(std::max(t, 0.0), 1.0);
                worst = std::max(worst, std::abs(int(r.AtPage(x, y, 0)) - int(std::lround(255 * (1 - t)))));
                ++painted;
            }
        EXPECT_LE(worst, 2);
        EXPECT_GT(painted, 1000);
        if (!c.extend) {
            EXPECT_GT(blank, 100);
        }
    }
}

// A function that is far from bilinear at the scale of a few pixels (a
// wave of half a shading's width, or a step) is still its function at
// every pixel within a level or two; the same wave drawn larger, and the
// bilinear x * y, are too.
TEST_F(RenderTest, FunctionShadingsOfWavesAndStepsKeepTheirShape)
{
    const struct {
        const char* function;
        double (*expected)(double u, double v);
        const char* matrix;
    } cases[] = {
        {"{ pop 720 mul sin 0.5 mul 0.5 add }", [](double u, double) { return 0.5 + 0.5 * std::sin(4 * M_PI * u); },
         "100 0 0 100 0 0"},
        {"{ exch pop 720 mul sin 0.5 mul 0.5 add }",
         [](double, double v) { return 0.5 + 0.5 * std::sin(4 * M_PI * v); }, "0 100 -100 0 100 0"},
        {"{ pop 360 mul sin 0.5 mul 0.5 add }", [](double u, double) { return 0.5 + 0.5 * std::sin(2 * M_PI * u); },
         "100 0 0 100 0 0"},
        {"{ mul }", [](double u, double v) { return u * v; }, "90 0 0 90 5 5"},
    };
    const Rendered levels = RenderContent(GrayStripes());
    auto device = [&](double gray) { return DeviceGray(levels, gray); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        const Rendered r = RenderContent(
            "/Sh0 sh",
            Shadings(std::string("/Sh0 << /ShadingType 1 /ColorSpace /DeviceGray /Domain [0 1 0 1] /Matrix [") +
                     c.matrix + "] /Function 6 0 R >>"),
            {std::string("stream:/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]|") + c.function});
        ASSERT_EQ(r.errorCount, 0u);
        const agg::trans_affine toDomain = PageToDomain(c.matrix);
        double worst = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                double u = x + 0.5, v = y + 0.5;
                toDomain.transform(&u, &v);
                if (u < 0 || u > 1 || v < 0 || v > 1)
                    continue;
                worst = std::max(worst, std::fabs(r.AtPage(x, y) - device(c.expected(u, v))));
            }
        EXPECT_LE(worst, 2.5);
    }
}

// A monitor that answers true from its second call stops an axial, radial
// or function-based shading while it is painted (one sh over the page is
// one operator: only the checks inside the paint can stop it), a
// function-based one while its function is evaluated, before any pixel;
// without the monitor the same page paints whole.
TEST_F(RenderTest, StopsShadingsOverThePageWhileTheyPaint)
{
    const std::string function = "stream:/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]|{ mul }";
    const struct {
        const char* name;
        std::string shading;
        bool stopsBeforePainting;
    } cases[] = {
        {"axial",
         std::string("/ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 100 0] /Function "
                     "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"),
         false},
        {"radial",
         std::string("/ShadingType 3 /ColorSpace /DeviceGray /Coords [50 50 0 50 50 70] /Function "
                     "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"),
         false},
        {"function-based",
         "/ShadingType 1 /ColorSpace /DeviceGray /Domain [0 1 0 1] /Matrix [100 0 0 100 0 0] /Function 6 0 R", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& renderer = RendererFor(OnePagePdf("/Sh0 sh", Shadings("/Sh0 << " + c.shading + " >>"), {function}));
        std::vector<std::uint8_t> buffer(100 * 100, 0xAB);
        DAL::Rendering::PixArray array(buffer.data(), 100, 100, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, {});
        RenderExpectingAbort(renderer, array);
        auto painted = [&] {
            std::size_t n = 0;
            for (std::uint8_t v : buffer)
                n += v != 255 && v != 0xAB;
            return n;
        };
        if (c.stopsBeforePainting)
            EXPECT_EQ(painted(), 0u);
        else
            EXPECT_GT(painted(), 0u);
        renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE,
                        static_cast<DAL::Rendering::Monitor*>(nullptr), 0);
        EXPECT_EQ(renderer.GetErrorCount(), 0u);
        EXPECT_GT(painted(), 9000u);
    }
}

TEST_F(RenderTest, PaintsShadingPatternsInsideThePath)
{
    const Rendered r = RenderContent(
        "/Pattern cs /P0 scn 20 20 40 40 re f 1 0 0 1 30 0 cm 0 0 1 RG 4 w /Pattern CS /P0 SCN 0 90 m 70 90 l S",
        std::string("<< /Pattern << /P0 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
                    "/Coords [0 0 100 0] /Function ") +
            kRedToBlue + " >> >> >> >>");
    EXPECT_EQ(r.errorCount, 0u);
    EXPECT_EQ(r.AtPage(10, 40, 1), 255) << "outside the path";
    EXPECT_NEAR(r.AtPage(21, 40, 0), 200, 6) << "placed by the page, not the CTM";
    EXPECT_NEAR(r.AtPage(59, 40, 0), 104, 6);
    // The stroke after the cm: the shading stays where the page put it.
    EXPECT_NEAR(r.AtPage(90, 90, 2), 230, 6);
}

// Two axial shadings painted in turn in many places, in every output model,
// between changes of the black generation and undercolour removal: each
// place shows what painting its shading there alone shows.
TEST_F(RenderTest, AShadingPaintedInManyPlacesPaintsEachAsAlone)
{
    const std::string shading = "/Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Extend [true true]"
                                " /Function << /FunctionType 2 /Domain [0 1] /C0 [0.9 0.2 0.1] /C1 [0.1 0.3 0.8]"
                                " /N 2.2 >> >>";
    const std::string other = "/Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Extend [true true]"
                              " /Function << /FunctionType 2 /Domain [0 1] /C0 [0.1 0.3 0.8] /C1 [0.9 0.2 0.1]"
                              " /N 1 >> >>";
    const std::string resources = "<< /Shading << " + shading + " " + other +
                                  " >> /ExtGState << /Plain << /BG2 /Default /UCR2 /Default >>"
                                  " /Hard << /BG2 << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"
                                  " /UCR2 << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0.5] /N 1 >> >> >> >>";
    // Four places, the third and fourth under other transfer states.
    const char* places[] = {"/Plain gs 0 0 25 100 re W n", "/Plain gs 25 0 25 100 re W n",
                            "/Hard gs 50 0 25 100 re W n", "/Plain gs 75 0 25 100 re W n"};
    for (const DAL::ColorModel model : {DAL::CM_GRAY, DAL::CM_RGB, DAL::CM_CMYK}) {
        SCOPED_TRACE(int(model));
        std::string all;
        const auto paint = [&](int i) {
            return std::string("q ") + places[i] + (i % 2 ? " /Sh1" : " /Sh0") + " sh Q ";
        };
        for (int i = 0; i < 4; ++i)
            all += paint(i);
        const Rendered together = RenderContent(all, resources, {}, model);
        EXPECT_EQ(together.errorCount, 0u);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(places[i]);
            const Rendered alone = RenderContent(paint(i), resources, {}, model);
            std::size_t differing = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = i * 25; x < i * 25 + 25; ++x)
                    for (unsigned c = 0; c < together.components; ++c)
                        differing += together.At(unsigned(x), unsigned(y), c) != alone.At(unsigned(x), unsigned(y), c);
            EXPECT_EQ(differing, 0u);
        }
    }
}

std::string Tiling(const std::string& extra, const std::string& cell)
{
    return "stream:/PatternType 1 /PaintType 1 /TilingType 1 " + extra + " /Resources << >>|" + cell;
}

TEST_F(RenderTest, PaintsTilingPatternsCellByCell)
{
    const std::string patterns = "<< /Pattern << /P0 6 0 R >> /ColorSpace << /CS0 [/Pattern /DeviceRGB] >> >>";
    struct Case {
        const char* content;
        std::string pattern;
        std::vector<std::pair<int, int>> painted, blank;
    } cases[] = {
        // A coloured cell: a red square in each 10 x 10 tile, in the rectangle only.
        {"/Pattern cs /P0 scn 20 20 40 40 re f",
         Tiling("/BBox [0 0 10 10] /XStep 10 /YStep 10", "1 0 0 rg 0 0 5 5 re f"),
         {{22, 22}, {32, 42}},
         {{27, 27}, {10, 10}, {70, 70}}},
        // A cell that sets no colour paints black, not its own pattern.
        {"/Pattern cs /P0 scn 0 0 100 100 re f",
         Tiling("/BBox [0 0 10 10] /XStep 10 /YStep 10", "0 0 5 5 re f"),
         {{2, 2}},
         {{7, 7}}},
        // Drawing outside the BBox does not show.
        {"/Pattern cs /P0 scn 0 0 100 100 re f",
         Tiling("/BBox [0 0 5 5] /XStep 10 /YStep 10", "0 0 10 10 re f"),
         {{2, 2}, {52, 52}},
         {{7, 7}, {57, 52}}},
        // One cell's state does not carry into the next.
        {"/Pattern cs /P0 scn 0 0 100 100 re f",
         Tiling("/BBox [0 0 10 10] /XStep 10 /YStep 10", "0 0 5 5 re f 1 0 0 1 5 5 cm"),
         {{2, 2}, {12, 2}},
         {{7, 7}}},
        // Negative steps cover as positive ones.
        {"/Pattern cs /P0 scn 0 0 100 100 re f",
         Tiling("/BBox [0 0 10 10] /XStep -10 /YStep -10", "0 0 5 5 re f"),
         {{2, 2}, {92, 92}},
         {{7, 7}}},
        // A clip pending before the pattern fill still clips afterwards.
        {"10 10 30 30 re W /Pattern cs /P0 scn f 0 g 0 0 100 100 re f",
         Tiling("/BBox [0 0 10 10] /XStep 10 /YStep 10", "1 0 0 rg 0 0 5 5 re f"),
         {{27, 27}},
         {{70, 70}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.content) + " " + c.pattern);
        const Rendered r = RenderContent(c.content, patterns, {c.pattern}, DAL::CM_GRAY);
        EXPECT_EQ(r.errorCount, 0u);
        for (auto p : c.painted)
            EXPECT_LT(r.AtPage(p.first, p.second), 200) << p.first << "," << p.second;
        for (auto p : c.blank)
            EXPECT_EQ(r.AtPage(p.first, p.second), 255) << p.first << "," << p.second;
    }
    // An uncoloured pattern in the colour given with it.
    const Rendered r = RenderContent(
        "/CS0 cs 0 0 1 /P0 scn 0 0 100 100 re f", patterns,
        {"stream:/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>|"
         "0 0 5 5 re f"});
    EXPECT_EQ(r.errorCount, 0u);
    EXPECT_EQ(r.AtPage(2, 2, 2), 255);
    EXPECT_EQ(r.AtPage(2, 2, 0), 0);
    EXPECT_EQ(r.AtPage(7, 7, 0), 255);
}

// A cell that paints with another pattern: the inner paint gets its own
// mask within the outer cell's and its own tiles, and the outer paint goes
// on through its own mask afterwards.
TEST_F(RenderTest, PaintsPatternsInsideTheCellsOfOtherPatterns)
{
    const std::string patterns = "<< /Pattern << /P0 6 0 R >> >>";
    // The outer cell (20 x 20) fills its left half with the inner pattern
    // (a 2 x 2 red square in each 4 x 4 tile).
    const std::vector<std::string> objects = {
        "stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
        "/Resources << /Pattern << /P1 7 0 R >> >>|/Pattern cs /P1 scn 0 0 10 20 re f",
        "stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4 /Resources << >>|"
        "1 0 0 rg 0 0 2 2 re f"};
    const Rendered r =
        RenderContent("/Pattern cs /P0 scn 0 0 50 100 re f 0 0 1 rg 80 80 10 10 re f", patterns, objects);
    EXPECT_EQ(r.errorCount, 0u);
    struct Expect {
        Point at;
        bool red;
    } expected[] = {
        {{1, 1}, true},
        {{41, 93}, true},
        {{21, 45}, true},
        {{3, 3}, false},  // between the inner squares
        {{15, 1}, false}, // the right half of the outer cell
        // Beyond the outer shape, where the outer tiles still run: its
        // mask survived the inner paint.
        {{61, 1}, false},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(r.AtPage(e.at.x, e.at.y, 0), 255) << e.at.x << "," << e.at.y;
        EXPECT_EQ(r.AtPage(e.at.x, e.at.y, 1), e.red ? 0 : 255) << e.at.x << "," << e.at.y;
    }
    // The page goes on with the mask open.
    EXPECT_EQ(r.AtPage(85, 85, 2), 255);
    EXPECT_EQ(r.AtPage(85, 85, 0), 0);
}

// Tiling-pattern paints under small clips on a large page close the mask
// over their shape's box only (a pattern in another's cells over the part
// of its box in the outer one); images under clips do not touch it. A
// page-sized mask would write a million bytes a paint.
TEST_F(RenderTest, PatternPaintsUnderSmallClipsWriteTheMaskOfTheirBoxOnly)
{
    const std::string resources = "<< /Pattern << /P0 6 0 R /P1 7 0 R >> /XObject << /Im0 8 0 R /Im1 9 0 R >> >>";
    const std::vector<std::string> objects = {
        Tiling("/BBox [0 0 4 4] /XStep 4 /YStep 4", "0 0 2 2 re f"),
        "stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
        "/Resources << /Pattern << /P0 6 0 R >> >>|/Pattern cs /P0 scn 0 0 10 20 re f",
        std::string("stream:/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                    "/BitsPerComponent 8|") +
            '\0',
        std::string("stream:/Type /XObject /Subtype /Image /Width 1 /Height 1 /ImageMask true|") + '\0'};
    std::string manyFills;
    std::vector<Point> manyPainted, manyBlank;
    for (int i = 0; i < 30; ++i) {
        const int at = 20 + 32 * i;
        manyFills += "q " + std::to_string(at) + " " + std::to_string(at) +
                     " 10 10 re W n /Pattern cs /P0 scn 0 0 1000 1000 re f Q ";
        manyPainted.push_back({at + 1, at + 1});
        manyBlank.push_back({at + 3, at + 3});
        manyBlank.push_back({at + 15, at + 1});
    }
    struct Case {
        const char* name;
        std::string content;
        std::uint64_t maxWritten;
        std::vector<Point> painted, blank;
    } cases[] = {
        {"30 fills, each under a 10 x 10 clip", manyFills, 30 * 12 * 12, manyPainted, manyBlank},
        {"a stroke under a 20 x 20 clip",
         "q 500 500 20 20 re W n 4 w /Pattern CS /P0 SCN 0 0 m 1000 1000 l S Q",
         22 * 22,
         {{509, 509}, {501, 501}},
         {{515, 505}, {530, 530}}},
        // The outer box (40 x 40) once; at most 3 x 3 cells, each clearing
        // and combining its inner shape's box (10 x 20).
        {"a pattern in the cells of another, under a 40 x 40 clip",
         "q 400 400 40 40 re W n /Pattern cs /P1 scn 0 0 1000 1000 re f Q",
         41 * 41 + 9 * 2 * 11 * 21,
         {{401, 401}, {421, 433}},
         {{403, 403}, {415, 401}, {450, 401}}},
        {"an image and a stencil mask under 10 x 10 clips",
         "q 100 700 10 10 re W n 1000 0 0 1000 0 0 cm /Im0 Do Q "
         "q 200 700 10 10 re W n 1000 0 0 1000 0 0 cm /Im1 Do Q",
         0,
         {{105, 705}, {205, 705}},
         {{115, 705}, {215, 705}, {105, 715}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& renderer = RendererFor(OnePagePdf(c.content, resources, objects, 1000, 1000));
        const Rendered r = Render(renderer, 1000, 1000, 1000, 1000, DAL::CM_GRAY);
        EXPECT_EQ(r.errorCount, 0u);
        EXPECT_LE(renderer.State().clipMask.Written(), c.maxWritten);
        for (const Point& p : c.painted)
            EXPECT_EQ(r.AtPage(p.x, p.y), 0) << p.x << "," << p.y;
        for (const Point& p : c.blank)
            EXPECT_EQ(r.AtPage(p.x, p.y), 255) << p.x << "," << p.y;
    }
}

// Whatever a cell paints beyond its BBox is cut off, under matrices that
// keep the cells upright (as given, enlarged, mirrored) and one that turns
// them: fills, strokes, images, shadings, text, a clip of the cell's own
// and a pattern inside the cell. Each cell (a BBox of 5 x 5 every 10 units)
// is painted and the gaps between cells stay blank.
TEST_F(RenderTest, CellsShowNothingBeyondTheirBBox)
{
    const std::string inner = "stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 "
                              "/Resources << >>|0 0 1 1 re f";
    const struct {
        const char* name;
        const char* cell;
    } paints[] = {
        {"fill", "0 0 10 10 re f"},
        {"stroke", "4 w 0 0 m 10 10 l 10 0 l 0 10 l S"},
        {"inline image", "q 10 0 0 10 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 /F /AHx ID 00> EI Q"},
        {"shading", "/Sh0 sh"},
        {"text", "BT /F1 14 Tf -1 0 Td (MM) Tj ET"},
        {"own clip", "-5 -5 20 20 re W n 0 0 10 10 re f"},
        {"pattern in the cell", "/Pattern cs /P1 scn 0 0 10 10 re f"},
    };
    const struct {
        const char* name;
        double m[6];
    } matrices[] = {
        {"as given", {1, 0, 0, 1, 0, 0}},
        {"enlarged", {2, 0, 0, 2, 0, 0}},
        {"mirrored", {-1, 0, 0, 1, 100, 0}},
        {"turned", {0, 1, -1, 0, 100, 0}},
    };
    for (const auto& paint : paints)
        for (const auto& matrix : matrices) {
            SCOPED_TRACE(std::string(paint.name) + ", " + matrix.name);
            const double* m = matrix.m;
            std::ostringstream pattern;
            pattern << "stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 5 5] /XStep 10 /YStep 10 /Matrix ["
                    << m[0] << " " << m[1] << " " << m[2] << " " << m[3] << " " << m[4] << " " << m[5]
                    << "] /Resources << /Pattern << /P1 7 0 R >> /Font << /F1 8 0 R >>"
                       " /Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 10 0]"
                       " /Extend [true true] /Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [0] /N 1 >> >> >>"
                       " >>|"
                    << paint.cell;
            const Rendered r = RenderContent(
                "/Pattern cs /P0 scn 0 0 100 100 re f", "<< /Pattern << /P0 6 0 R >> >>",
                {pattern.str(), inner, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}, DAL::CM_GRAY);
            EXPECT_EQ(r.errorCount, 0u);
            // The page box of pattern-space box (x1, y1) to (x2, y2), and
            // whether any of its pixels (one pixel in from its edges) is dark
            // and whether all of them are blank.
            const auto scan = [&](double x1, double y1, double x2, double y2, bool& dark, bool& blank) {
                double px[2], py[2];
                for (int k = 0; k < 2; ++k) {
                    const double x = k ? x2 : x1, y = k ? y2 : y1;
                    px[k] = m[0] * x + m[2] * y + m[4];
                    py[k] = m[1] * x + m[3] * y + m[5];
                }
                dark = false, blank = true;
                const int left = int(std::ceil(std::min(px[0], px[1]))) + 1,
                          right = int(std::floor(std::max(px[0], px[1]))) - 1;
                const int bottom = int(std::ceil(std::min(py[0], py[1]))) + 1,
                          top = int(std::floor(std::max(py[0], py[1]))) - 1;
                for (int y = std::max(bottom, 0); y < std::min(top, 100); ++y)
                    for (int x = std::max(left, 0); x < std::min(right, 100); ++x) {
                        dark = dark || r.AtPage(x, y) < 128;
                        blank = blank && r.AtPage(x, y) == 255;
                    }
            };
            int cells = 0;
            const int reach = int(100 / std::min(std::fabs(m[0] + m[2]), std::fabs(m[1] + m[3])) / 10) + 1;
            for (int i = -reach; i <= reach; ++i)
                for (int j = -reach; j <= reach; ++j) {
                    const double x = 10.0 * i, y = 10.0 * j;
                    double cx = m[0] * (x + 2.5) + m[2] * (y + 2.5) + m[4];
                    double cy = m[1] * (x + 2.5) + m[3] * (y + 2.5) + m[5];
                    if (!(cx > 5 && cx < 95 && cy > 5 && cy < 95))
                        continue;
                    ++cells;
                    bool dark = false, blank = false;
                    scan(x, y, x + 5, y + 5, dark, blank);
                    EXPECT_TRUE(dark) << "cell " << i << "," << j;
                    for (const auto& gap :
                         {std::make_pair(5.0, 0.0), std::make_pair(0.0, 5.0), std::make_pair(5.0, 5.0)}) {
                        scan(x + gap.first, y + gap.second, x + gap.first + 5, y + gap.second + 5, dark, blank);
                        EXPECT_TRUE(blank)
                            << "beside cell " << i << "," << j << " at " << gap.first << "," << gap.second;
                    }
                }
            EXPECT_GT(cells, 8);
        }
}

// One pattern painted again and again (under clips of their own, in other
// colours for an uncoloured one) paints each time as it paints once: its
// cell is read once, not the state of its last paint.
TEST_F(RenderTest, APatternPaintedManyTimesPaintsAsOnce)
{
    const std::string resources =
        "<< /Pattern << /P0 6 0 R /P1 7 0 R >> /ColorSpace << /CS0 [/Pattern /DeviceRGB] >> >>";
    const std::vector<std::string> objects = {
        "stream:/PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>|"
        "0 0 5 5 re f",
        // Its cell leaves a colour and a matrix behind.
        "stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>|"
        "0 0 1 rg 0 0 5 5 re f 1 0 0 rg 2 0 0 2 0 0 cm"};
    // Clip boxes along the bottom; each paint in its own colour.
    std::string content;
    const char* colours[] = {"1 0 0", "0 1 0", "0 0 1", "1 1 0"};
    for (int i = 0; i < 4; ++i)
        content +=
            "q " + std::to_string(i * 20) + " 0 20 20 re W n /CS0 cs " + colours[i] + " /P0 scn 0 0 100 100 re f Q ";
    for (int i = 0; i < 4; ++i)
        content += "q " + std::to_string(i * 20) + " 50 20 20 re W n /Pattern cs /P1 scn 0 0 100 100 re f Q ";
    const Rendered r = RenderContent(content, resources, objects);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        for (unsigned c = 0; c < 3; ++c) {
            EXPECT_EQ(r.AtPage(i * 20 + 2, 2, c), colours[i][2 * c] == '1' ? 255 : 0) << c;
            EXPECT_EQ(r.AtPage(i * 20 + 12, 52, c), c == 2 ? 255 : 0) << c;
        }
        EXPECT_EQ(r.AtPage(i * 20 + 7, 7, 0), 255);
        EXPECT_EQ(r.AtPage(i * 20 + 7, 57, 0), 255);
    }
    EXPECT_EQ(r.errorCount, 0u);
}

// A pattern painted over an area draws as its cells drawn one by one, each
// clipped to its BBox, however the cells are repeated: each case's paint
// is compared with a page that draws every cell itself (the cell's content
// under its own matrix and a clip of its BBox, within the painted
// rectangle). Whatever the matrix (whole steps of device pixels,
// fractional ones, enlarged, mirrored, turned, slanted) the cell's content
// runs a few times for the whole paint, not once per cell.
TEST_F(RenderTest, RepeatedCellsPaintAsCellsDrawnOneByOne)
{
    const char* coloured = "0.8 0.1 0.1 rg 0 0 4 4 re f 0.1 0.2 0.8 RG 1.3 w 0 0 m 8 6 l S "
                           "0 0.6 0.3 rg 6 1 m 8 1 8 3 6 3 c f";
    const char* uncoloured = "0 0 4 4 re f 1.3 w 0 0 m 8 6 l S 6 1 m 8 1 8 3 6 3 c f";
    const struct {
        const char* name;
        double m[6];
        double step;
        bool uncoloured;
        // Most runs of the cell's content for the paint; 0 when each cell
        // runs.
        std::uint64_t maxRuns;
    } cases[] = {
        {"whole steps", {1, 0, 0, 1, 0, 0}, 10, false, 2},
        {"whole steps from a fractional origin", {1, 0, 0, 1, 0.35, 0.6}, 10, false, 2},
        {"fractional steps", {1, 0, 0, 1, 0.2, 0}, 7.3, false, 128},
        {"enlarged, fractional", {1.7, 0, 0, 1.3, 0.1, 0.4}, 9, false, 128},
        {"mirrored", {-1, 0, 0, 1, 100, 0}, 10, false, 2},
        {"upside down", {1, 0, 0, -1, 0, 100}, 10, false, 2},
        {"turned", {0.8, 0.6, -0.6, 0.8, 50, 0}, 10, false, 128},
        {"slanted", {1, 0, 0.4, 1, 0, 0}, 10, false, 128},
        {"turned a quarter, whole steps", {0, 1, -1, 0, 100, 0}, 10, false, 2},
        {"uncoloured, in two colours", {1, 0, 0, 1, 0, 0}, 10, true, 4},
    };
    const char* colours[] = {"0.9 0.5 0.1", "0.2 0.7 0.9"};
    for (const DAL::ColorModel model : {DAL::CM_RGB, DAL::CM_GRAY, DAL::CM_CMYK})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", model " + std::to_string(int(model)));
            const double* m = c.m;
            std::ostringstream matrix, step;
            matrix << m[0] << " " << m[1] << " " << m[2] << " " << m[3] << " " << m[4] << " " << m[5];
            step << c.step;
            const std::string cell = c.uncoloured ? uncoloured : coloured;
            const std::string pattern = std::string("stream:/PatternType 1 /PaintType ") + (c.uncoloured ? "2" : "1") +
                                        " /TilingType 1 /BBox [0 0 8 6] /XStep " + step.str() + " /YStep " +
                                        step.str() + " /Matrix [" + matrix.str() + "] /Resources << >>|" + cell;
            // Two paints: the left and right halves, each in its own colour
            // when uncoloured.
            std::string paint, oneByOne;
            for (int half = 0; half < 2; ++half) {
                const std::string area = std::to_string(4 + 48 * half) + " 3 44 94 re";
                const std::string colour = colours[half];
                paint += c.uncoloured ? "/CS0 cs " + colour + " /P0 scn " + area + " f "
                                      : "/Pattern cs /P0 scn " + area + " f ";
                oneByOne += "q " + area + " W n ";
                if (c.uncoloured)
                    oneByOne += colour + " rg " + colour + " RG ";
                for (int i = -25; i <= 25; ++i)
                    for (int j = -25; j <= 25; ++j) {
                        std::ostringstream at;
                        at << i * c.step << " " << j * c.step;
                        oneByOne += "q " + matrix.str() + " cm 1 0 0 1 " + at.str() + " cm 0 0 8 6 re W n " +
                                    (c.uncoloured ? "" : "0 g 0 G ") + cell + " Q ";
                    }
                oneByOne += "Q ";
            }
            const std::string resources = "<< /Pattern << /P0 6 0 R >> /ColorSpace << /CS0 [/Pattern /DeviceRGB] >> >>";
            auto& renderer = RendererFor(OnePagePdf(paint, resources, {pattern}));
            const Rendered tiled = Render(renderer, 200, 200, 100, 100, model);
            const std::uint64_t runs = renderer.State().patternCellRuns;
            auto& reference = RendererFor(OnePagePdf(oneByOne));
            const Rendered expected = Render(reference, 200, 200, 100, 100, model);
            EXPECT_EQ(tiled.errorCount, 0u);
            EXPECT_EQ(expected.errorCount, 0u);
            ASSERT_EQ(tiled.pixels.size(), expected.pixels.size());
            // Pixels of the cells' edges may differ by their placement
            // within a pixel; the rest agree.
            std::size_t far = 0, inked = 0;
            double total = 0;
            const std::uint8_t blank = model == DAL::CM_CMYK ? 0 : 255;
            for (std::size_t i = 0; i < tiled.pixels.size(); ++i) {
                const int d = std::abs(int(tiled.pixels[i]) - int(expected.pixels[i]));
                total += d;
                far += d > 24;
                inked += expected.pixels[i] != blank;
            }
            EXPECT_GT(inked, tiled.pixels.size() / 10);
            EXPECT_LT(total / double(tiled.pixels.size()), 1.5);
            EXPECT_LT(far, tiled.pixels.size() / 500);
            if (c.maxRuns) {
                EXPECT_LE(runs, c.maxRuns);
                EXPECT_GE(runs, 2u);
            } else {
                EXPECT_GT(runs, 100u);
            }
        }
}

// Cells whose BBox reaches beyond one step are drawn wherever their BBox
// meets the area, also from tiles whose origin lies outside it; a pattern
// inside a cell is placed in the cell's space.
TEST_F(RenderTest, PlacesTilesByTheirBBoxAndNestedPatternsInTheCell)
{
    // Each cell paints only the part of its BBox beyond the step: x from
    // 9c + 9 to 9c + 14.
    Rendered r = RenderContent("/Pattern cs /P0 scn 20 20 60 60 re f", "<< /Pattern << /P0 6 0 R >> >>",
                               {Tiling("/BBox [0 0 14 14] /XStep 9 /YStep 9", "9 0 5 14 re f")}, DAL::CM_GRAY);
    EXPECT_EQ(r.errorCount, 0u);
    EXPECT_EQ(r.AtPage(21, 50), 0) << "from the tile that starts left of the area";
    EXPECT_EQ(r.AtPage(25, 50), 255);
    EXPECT_EQ(r.AtPage(30, 50), 0);
    // An outer pattern scaled by 2 whose cell fills with an inner one: the
    // inner squares (2 x 2 every 4) are scaled with the cell.
    r = RenderContent("/Pattern cs /P0 scn 0 0 80 80 re f", "<< /Pattern << /P0 6 0 R >> >>",
                      {"stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
                       "/Matrix [2 0 0 2 0 0] /Resources << /Pattern << /P1 7 0 R >> >>|"
                       "/Pattern cs /P1 scn 0 0 20 20 re f",
                       Tiling("/BBox [0 0 4 4] /XStep 4 /YStep 4", "0 0 2 2 re f")},
                      DAL::CM_GRAY);
    EXPECT_EQ(r.errorCount, 0u);
    for (const Point& p : std::vector<Point>{{1, 1}, {3, 3}, {9, 9}, {43, 11}})
        EXPECT_EQ(r.AtPage(p.x, p.y), 0) << p.x << "," << p.y;
    for (const Point& p : std::vector<Point>{{5, 5}, {7, 1}, {13, 13}})
        EXPECT_EQ(r.AtPage(p.x, p.y), 255) << p.x << "," << p.y;
}

// The path, the pending clip and the open text object survive a pattern
// paint: the second string of a text object after a pattern-filled one is
// drawn.
TEST_F(RenderTest, KeepsTheTextObjectOpenAcrossAPatternPaint)
{
    const Rendered r = RenderContent(
        "BT /F1 60 Tf /Pattern cs /P0 scn 5 20 Td (I) Tj 0 0 1 rg 50 0 Td (I) Tj ET",
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /Pattern << /P0 6 0 R >> >>",
        {Tiling("/BBox [0 0 4 4] /XStep 4 /YStep 4", "1 0 0 rg 0 0 4 4 re f")});
    EXPECT_EQ(r.errorCount, 0u);
    std::size_t red = 0, blue = 0;
    for (unsigned y = 0; y < r.height; ++y)
        for (unsigned x = 0; x < r.width; ++x) {
            red += r.At(x, y, 0) == 255 && r.At(x, y, 1) == 0 && r.At(x, y, 2) == 0;
            blue += r.At(x, y, 0) == 0 && r.At(x, y, 1) == 0 && r.At(x, y, 2) == 255;
        }
    EXPECT_GT(red, 50u);
    EXPECT_GT(blue, 50u);
}

TEST_F(RenderTest, RecordsHostilePatternsAndGoesOn)
{
    const std::string patterns = "<< /Pattern << /P0 6 0 R >> >>";
    struct Case {
        std::vector<std::string> objects;
        ErrorCode code;
        std::int32_t type;
    } cases[] = {
        {{Tiling("/BBox [0 0 10 10] /XStep 0 /YStep 10", "0 0 5 5 re f")}, ERR_PDF_SYNTAX, ADP::Content::OP_f},
        {{Tiling("/BBox [0 0 10 10] /XStep 0.001 /YStep 0.001", "0 0 5 5 re f")}, ERR_OUT_OF_RANGE, ADP::Content::OP_f},
        {{Tiling("/BBox [0 0 10 10] /XStep 10 /YStep 10 /Matrix [0 0 0 0 0 0]", "0 0 5 5 re f")},
         ERR_PDF_SYNTAX,
         ADP::Content::OP_f},
        // A cell that paints with its own pattern.
        {{"stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
          "/Resources << /Pattern << /P0 6 0 R >> >>|/Pattern cs /P0 scn 0 0 5 5 re f"},
         ERR_PDF_STRUCTURE,
         ADP::Content::OP_f},
        // ... or through another pattern's cell.
        {{"stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 "
          "/Resources << /Pattern << /P1 7 0 R >> >>|/Pattern cs /P1 scn 0 0 5 5 re f",
          "stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 5 5] /XStep 5 /YStep 5 "
          "/Resources << /Pattern << /P0 6 0 R >> >>|/Pattern cs /P0 scn 0 0 2 2 re f"},
         ERR_PDF_STRUCTURE,
         ADP::Content::OP_f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objects[0]);
        const Rendered r =
            RenderContent("/Pattern cs /P0 scn 0 0 60 60 re f 1 0 0 rg 80 80 10 10 re f", patterns, c.objects);
        EXPECT_TRUE(r.HasError(c.code, c.type));
        EXPECT_EQ(r.AtPage(85, 85, 0), 255);
        EXPECT_EQ(r.AtPage(85, 85, 1), 0) << "the rest of the page";
    }
}

// A stencil mask under a pattern fill paints the pattern where the mask
// shows, exactly as a fill of the shape the mask shows would (shading and
// tiling patterns, both Decode polarities, under a constant opacity, the
// mask drawn turned), and leaves the page elsewhere as it was.
TEST_F(RenderTest, StencilMasksPaintThePatternFillThroughTheMask)
{
    const std::string resources = "<< /Pattern << /Sh 6 0 R /Ti 7 0 R >> /XObject << /Mask 8 0 R /Flip 9 0 R >> "
                                  "/ExtGState << /Half << /ca 0.5 >> >> >>";
    // Ten by ten samples: the left five columns 0, the others 1, rows of
    // two bytes.
    std::string bits;
    for (int row = 0; row < 10; ++row)
        bits += std::string("\x07\xC0", 2);
    const std::vector<std::string> objects = {
        std::string("<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
                    "/Function ") +
            kRedToBlue + " >> >>",
        Tiling("/BBox [0 0 10 10] /XStep 10 /YStep 10", "0 0.5 0 rg 0 0 5 5 re f 0 0 1 rg 5 5 5 5 re f"),
        "stream:/Type /XObject /Subtype /Image /Width 10 /Height 10 /ImageMask true|" + bits,
        "stream:/Type /XObject /Subtype /Image /Width 10 /Height 10 /ImageMask true /Decode [1 0]|" + bits};
    struct Case {
        const char* name;
        std::string masked, shape;
    } cases[] = {
        {"shading pattern", "/Pattern cs /Sh scn q 100 0 0 100 0 0 cm /Mask Do Q",
         "/Pattern cs /Sh scn 0 0 50 100 re f"},
        {"tiling pattern", "/Pattern cs /Ti scn q 100 0 0 100 0 0 cm /Mask Do Q",
         "/Pattern cs /Ti scn 0 0 50 100 re f"},
        {"Decode [1 0]", "/Pattern cs /Ti scn q 100 0 0 100 0 0 cm /Flip Do Q", "/Pattern cs /Ti scn 50 0 50 100 re f"},
        {"turned a quarter", "/Pattern cs /Sh scn q 0 100 -100 0 100 0 cm /Mask Do Q",
         "/Pattern cs /Sh scn 0 0 100 50 re f"},
        {"under ca 0.5", "/Half gs /Pattern cs /Sh scn q 100 0 0 100 0 0 cm /Mask Do Q",
         "/Half gs /Pattern cs /Sh scn 0 0 50 100 re f"},
        {"under a clip", "20 20 60 60 re W n /Pattern cs /Ti scn q 100 0 0 100 0 0 cm /Mask Do Q",
         "20 20 60 60 re W n /Pattern cs /Ti scn 0 0 50 100 re f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A gray backdrop shows whatever the paint leaves alone.
        const std::string backdrop = "0.8 g 0 0 100 100 re f ";
        const Rendered masked = RenderContent(backdrop + c.masked, resources, objects);
        EXPECT_EQ(masked.errorCount, 0u);
        const Rendered shape = RenderContent(backdrop + c.shape, resources, objects);
        ASSERT_EQ(masked.pixels.size(), shape.pixels.size());
        std::size_t differing = 0, painted = 0;
        for (std::size_t i = 0; i < shape.pixels.size(); ++i) {
            differing += std::abs(int(masked.pixels[i]) - int(shape.pixels[i])) > 1;
            painted += shape.pixels[i] != 204;
        }
        EXPECT_EQ(differing, 0u);
        EXPECT_GT(painted, 1000u) << "the pattern paints";
    }
}

} // namespace
