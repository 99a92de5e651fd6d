// The page renderer's core on content streams written here: the pixel
// array, the render call (mapping, rotation, boxes, abort, monitor), the
// graphics state, paths, colours, clipping and the per-operator error
// record.

#include "RenderTestSupport.h"

#include "DOD/ADP/Content/Operator.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "tests/support/WavyPolygon.h"

#include <tuple>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Rendering;
using namespace CorvantaTest;

namespace {

TEST_F(RenderTest, FillsARectangleInItsColourOverTheBackground)
{
    const Rendered r = RenderContent("1 0 0 rg 10 10 30 20 re f");
    EXPECT_EQ(r.errorCount, 0u);
    EXPECT_EQ(r.AtPage(20, 20, 0), 255);
    EXPECT_EQ(r.AtPage(20, 20, 1), 0);
    EXPECT_EQ(r.AtPage(20, 20, 2), 0);
    EXPECT_EQ(r.AtPage(60, 60, 1), 255);
}

TEST(PixArrayTest, ChecksAndCompletesItsArguments)
{
    std::uint8_t buffer[64];
    struct Case {
        DAL::ColorModel model;
        DAL::ColorSpace space;
        std::uint32_t width, height;
        std::int32_t stride;
        bool accepted;
        std::int32_t strideAfter;
    } cases[] = {
        {DAL::CM_RGB, DAL::CS_ISO_COATED_V2, 4, 4, 0, false, 0},
        {DAL::CM_CMYK, DAL::CS_SRGB, 4, 4, 0, false, 0},
        {DAL::CM_GRAY, DAL::CS_SRGB, 4, 4, 0, false, 0},
        {DAL::ColorModel(50), DAL::CS_SRGB, 4, 4, 0, false, 0},
        {DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, 10, 4, 0, true, -10},
        {DAL::CM_RGB, DAL::CS_SRGB, 10, 2, 0, true, -30},
        {DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, 10, 1, 0, true, -40},
        {DAL::CM_RGB, DAL::CS_SRGB, 1, 1, 0, true, -3},
        {DAL::CM_RGB, DAL::CS_SRGB, 0, 5, 0, true, 0},
        {DAL::CM_RGB, DAL::CS_SRGB, 4, 4, 512, true, 512},
        {DAL::CM_RGB, DAL::CS_SRGB, 4, 4, -12, true, -12},
        // A stride shorter than a row would make rows overlap.
        {DAL::CM_RGB, DAL::CS_SRGB, 4, 4, 11, false, 0},
        {DAL::CM_RGB, DAL::CS_SRGB, 4, 4, -11, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.width) + " " + std::to_string(c.stride));
        if (!c.accepted) {
            EXPECT_THROW(PixArray(buffer, c.width, c.height, c.model, c.space, {}, PixArray::BPC_8,
                                  PixArray::CCO_NATURAL, c.stride),
                         Error);
            continue;
        }
        const PixArray a(buffer, c.width, c.height, c.model, c.space, {}, PixArray::BPC_8, PixArray::CCO_NATURAL,
                         c.stride);
        EXPECT_EQ(a.stride, c.strideAfter);
    }
    EXPECT_THROW(PixArray(nullptr, 4, 4, DAL::CM_RGB, DAL::CS_SRGB, {}), Error);
    EXPECT_THROW(PixArray(buffer, 4, 4, DAL::CM_RGB, DAL::CS_SRGB, {}, PixArray::BitsPerComponent(1)), Error);
    EXPECT_THROW(
        PixArray(buffer, 4, 4, DAL::CM_RGB, DAL::CS_SRGB, {}, PixArray::BPC_8, PixArray::ColorComponentOrder(1)),
        Error);
    // Backgrounds of the wrong length become white.
    EXPECT_EQ(PixArray(buffer, 2, 2, DAL::CM_RGB, DAL::CS_SRGB, {}).background, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(PixArray(buffer, 2, 2, DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, {0.5}).background,
              (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(PixArray(buffer, 2, 2, DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_1_8, {0.1, 0.2}).background,
              (std::vector<double>{1}));
    const RenderingOptions options;
    EXPECT_TRUE(options.Text && options.Images && options.FormXObjects && options.Paths && options.Clipping);
    EXPECT_FALSE(options.Spare);
    EXPECT_EQ(options.GridSpacing, 0.0);
    EXPECT_EQ(options.CurveApproximation, 2.0);
}

// Every model, both row directions: the page's top row is the first in
// memory with a negative stride and the last with a positive one, and the
// bytes past a row's pixels belong to the render.
TEST_F(RenderTest, LaysOutPixelsOfEveryModelInBothRowDirections)
{
    auto& renderer = RendererFor(OnePagePdf("0 0 1 rg 0 90 100 10 re f"));
    struct Case {
        DAL::ColorModel model;
        DAL::ColorSpace space;
        unsigned bpp;
        std::vector<std::uint8_t> blue;
        std::vector<std::uint8_t> white;
    } cases[] = {
        {DAL::CM_RGB, DAL::CS_SRGB, 3, {0, 0, 255}, {255, 255, 255}},
        {DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, 1, {}, {255}},
        {DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, 4, {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int sign : {-1, 1}) {
            SCOPED_TRACE(std::to_string(c.model) + (sign < 0 ? " top-down" : " bottom-up"));
            const std::int32_t stride = sign * std::int32_t(10 * c.bpp + 3);
            std::vector<std::uint8_t> buffer(10 * std::size_t(std::abs(stride)), 0x5A);
            PixArray array(buffer.data(), 10, 10, c.model, c.space, {}, PixArray::BPC_8, PixArray::CCO_NATURAL, stride);
            renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_OUTWARD, static_cast<Monitor*>(nullptr),
                            0);
            EXPECT_EQ(renderer.GetErrorCount(), 0u);
            const std::uint8_t* top = buffer.data() + (sign < 0 ? 0 : 9 * std::size_t(std::abs(stride)));
            const std::uint8_t* bottom = buffer.data() + (sign < 0 ? 9 * std::size_t(std::abs(stride)) : 0);
            if (!c.blue.empty())
                EXPECT_EQ(std::vector<std::uint8_t>(top, top + c.bpp), c.blue);
            else if (c.model == DAL::CM_GRAY)
                EXPECT_LT(top[0], 100);
            else
                EXPECT_GT(top[0] + top[1], 200); // cyan and magenta ink
            EXPECT_EQ(std::vector<std::uint8_t>(bottom, bottom + c.bpp), c.white);
            // The padding after the pixels is the render's.
            EXPECT_NE(bottom[10 * c.bpp], 0x5A);
        }
    }
}

TEST_F(RenderTest, RotatesThePageClockwiseAndRefusesBadArguments)
{
    // A red square at the page's origin.
    auto& renderer = RendererFor(OnePagePdf("1 0 0 rg 0 0 20 20 re f", "<< >>", {}, 100, 50));
    struct Case {
        std::int32_t rotation;
        unsigned w, h;
        unsigned x, y; // where the square lands, from the top left
    } cases[] = {
        {0, 100, 50, 5, 45},    {90, 50, 100, 5, 5},    {-270, 50, 100, 5, 5}, {180, 100, 50, 95, 5},
        {270, 50, 100, 45, 95}, {-90, 50, 100, 45, 95}, {450, 50, 100, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        std::vector<std::uint8_t> buffer(std::size_t(c.w) * c.h * 3);
        PixArray array(buffer.data(), c.w, c.h, DAL::CM_RGB, DAL::CS_SRGB, {});
        renderer.Render(array, 0, 100, 0, 50, 0, 100, 0, 50, c.rotation, DAL::BA_OUTWARD,
                        static_cast<Monitor*>(nullptr), 0);
        const std::size_t at = (std::size_t(c.y) * c.w + c.x) * 3;
        EXPECT_EQ(buffer[at], 255);
        EXPECT_EQ(buffer[at + 1], 0);
        const std::size_t centre = (std::size_t(c.h / 2) * c.w + c.w / 2) * 3;
        EXPECT_EQ(buffer[centre + 1], 255);
    }
    std::vector<std::uint8_t> buffer(100 * 50 * 3);
    PixArray array(buffer.data(), 100, 50, DAL::CM_RGB, DAL::CS_SRGB, {});
    const double nan = std::nan("");
    struct Bad {
        double px1, px2, rx1, rx2;
        std::int32_t rotation;
        bool event;
        std::size_t interval;
    } bad[] = {
        {0, 100, 0, 100, 45, false, 0},  {100, 0, 0, 100, 0, false, 0}, {0, 100, 50, 50, 0, false, 0},
        {nan, 100, 0, 100, 0, false, 0}, {0, 100, 0, nan, 0, false, 0}, {0, HUGE_VAL, 0, 100, 0, false, 0},
        {0, 100, 0, 100, 0, true, 0},
    };
    for (const Bad& b : bad) {
        std::memset(buffer.data(), 7, buffer.size());
        try {
            renderer.Render(array, b.px1, b.px2, 0, 50, b.rx1, b.rx2, 0, 50, b.rotation, DAL::BA_NONE,
                            b.event ? std::make_shared<Event>() : Event::Ptr(), b.interval);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_WRONG_PARAM);
        }
        EXPECT_EQ(buffer[0], 7) << "drawn before the checks";
    }
}

TEST_F(RenderTest, DrawsOnlyTheRenderBoxAndLeavesTheRestBlank)
{
    auto& renderer = RendererFor(OnePagePdf("0 0 0 rg 0 0 100 100 re f"));
    for (DAL::ColorModel model : {DAL::CM_RGB, DAL::CM_CMYK}) {
        const unsigned bpp = model == DAL::CM_RGB ? 3 : 4;
        const std::uint8_t blank = model == DAL::CM_RGB ? 255 : 0;
        std::vector<std::uint8_t> buffer(100 * 100 * bpp);
        PixArray array(buffer.data(), 100, 100, model, model == DAL::CM_RGB ? DAL::CS_SRGB : DAL::CS_ISO_COATED_V2, {});
        // Render box 10.4 to 20.6: outward adjustment paints pixels 10 to 20.
        renderer.Render(array, 0, 100, 0, 100, 10.4, 20.6, 10.4, 20.6, 0, DAL::BA_OUTWARD,
                        static_cast<Monitor*>(nullptr), 0);
        auto px = [&](unsigned x, unsigned yFromBottom) {
            return buffer[((99 - yFromBottom) * 100 + x) * bpp + bpp - 1];
        };
        EXPECT_NE(px(10, 10), blank);
        EXPECT_NE(px(20, 20), blank);
        EXPECT_EQ(px(9, 15), blank);
        EXPECT_EQ(px(21, 15), blank);
        EXPECT_EQ(px(50, 50), blank);
        // A render box beside the page draws nothing at all.
        renderer.Render(array, 0, 100, 0, 100, 200, 300, 0, 100, 0, DAL::BA_OUTWARD, static_cast<Monitor*>(nullptr), 0);
        for (std::uint8_t b : buffer)
            ASSERT_EQ(b, blank);
    }
}

// The parabola y = x * x from x = -1000 to 1000 (one cubic), closed by its
// chord, under a CTM of `scale` moving its point (1, 1) to the page's
// centre: it reaches millions to hundreds of trillions of pixels beyond the
// page. Its curve is flattened by what the page shows, exactly where the
// page shows it: filled, the region above it inks the left of the centre
// row (the curve rises with slope 2 there) and not the right; stroked 20
// pixels wide, the centre and not a point 30 pixels above it.
TEST_F(RenderTest, CurvesFarBeyondThePageAreFollowedExactlyWhereThePageShowsThem)
{
    auto fixed = [](double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.12f", v);
        return std::string(text);
    };
    for (const double scale : {1e2, 1e4, 1e6, 1e8}) {
        SCOPED_TRACE(scale);
        const std::string ctm =
            fixed(scale) + " 0 0 " + fixed(scale) + " " + fixed(50 - scale) + " " + fixed(50 - scale) + " cm ";
        const std::string parabola = "-1000 1000000 m -333.3333333333 -333333.3333333333 333.3333333333 "
                                     "-333333.3333333333 1000 1000000 c h ";
        const Rendered filled = RenderContent("q " + ctm + parabola + "f Q");
        EXPECT_EQ(filled.errorCount, 0u);
        for (int y = 46; y <= 54; y += 2) {
            EXPECT_EQ(filled.AtPage(35, y), 0) << y;
            EXPECT_EQ(filled.AtPage(65, y), 255) << y;
        }
        EXPECT_EQ(filled.AtPage(50, 70), 0);
        EXPECT_EQ(filled.AtPage(50, 30), 255);
        const Rendered stroked = RenderContent("q " + ctm + fixed(20 / scale) + " w " + parabola + "S Q");
        EXPECT_EQ(stroked.errorCount, 0u);
        EXPECT_EQ(stroked.AtPage(50, 50), 0);
        EXPECT_EQ(stroked.AtPage(50, 80), 255);
        EXPECT_EQ(stroked.AtPage(50, 20), 255);
    }
}

class CountingMonitor : public Monitor {
public:
    bool answer = true;
    int abortFrom = -1;
    int aborts = 0;
    int before = 0;
    bool BeforeOperatorProcessing(const ADP::Content::Operator&) override
    {
        ++before;
        return answer;
    }
    void EnteringXObjectForm(const std::string&) override {}
    void ExitingXObjectForm(const std::string&) override {}
    bool Abort() override { return abortFrom >= 0 && ++aborts >= abortFrom; }
};

TEST_F(RenderTest, StopsAtTheAbortCheckAndLetsAMonitorSkipPainting)
{
    // Ten fills of one colour each, side by side.
    std::string content;
    for (int i = 0; i < 10; ++i)
        content += "0 0 1 rg " + std::to_string(i * 10) + " 0 10 100 re f\n";
    auto& renderer = RendererFor(OnePagePdf(content));
    std::vector<std::uint8_t> buffer(100 * 100 * 3);
    PixArray array(buffer.data(), 100, 100, DAL::CM_RGB, DAL::CS_SRGB, {});
    auto event = std::make_shared<Event>();
    event->Signal();
    try {
        renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, event, 10);
        ADD_FAILURE() << "not aborted";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_ABORTED);
    }
    // The first three fills (nine operators) ran; the tenth operator did not.
    EXPECT_EQ(buffer[(50 * 100 + 25) * 3], 0);
    EXPECT_EQ(buffer[(50 * 100 + 35) * 3], 255);
    // The renderer renders again afterwards.
    event->Reset();
    renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, event, 10);
    EXPECT_EQ(buffer[(50 * 100 + 95) * 3], 0);

    CountingMonitor monitor;
    monitor.answer = false;
    renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, &monitor, 1000);
    EXPECT_EQ(monitor.before, 30);
    EXPECT_EQ(buffer[(50 * 100 + 55) * 3], 255) << "painted although declined";
    monitor.answer = true;
    monitor.abortFrom = 2;
    EXPECT_THROW(renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, &monitor, 5), Error);
}

// Without ClearTarget the rows keep their bytes where nothing is painted;
// what is painted is painted as with it.
TEST_F(RenderTest, LeavesTheRowsAsTheyAreWithoutClearTarget)
{
    RenderingOptions options;
    options.ClearTarget = false;
    auto& renderer = RendererFor(OnePagePdf("1 0 0 rg 0 0 50 100 re f"), options);
    std::vector<std::uint8_t> buffer(100 * 100 * 3, 0x5A);
    PixArray array(buffer.data(), 100, 100, DAL::CM_RGB, DAL::CS_SRGB, {});
    CountingMonitor monitor;
    renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, &monitor, 1000);
    EXPECT_EQ(renderer.GetErrorCount(), 0u);
    EXPECT_EQ(monitor.before, 3);
    const std::size_t painted = (50 * 100 + 25) * 3, untouched = (50 * 100 + 75) * 3;
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin() + painted, buffer.begin() + painted + 3),
              (std::vector<std::uint8_t>{255, 0, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin() + untouched, buffer.begin() + untouched + 3),
              (std::vector<std::uint8_t>{0x5A, 0x5A, 0x5A}));
    EXPECT_TRUE(RenderingOptions().ClearTarget);
}

// A clipping operator written before its path (some producers start the
// run with it) clips with the path that the next painting operator ends,
// as after the path; a painting operator without a path ends it unused.
// The points sampled: inside the small square (35, 35), in the ring of the
// even-odd case (15, 15) and outside everything (80, 80).
TEST_F(RenderTest, AClipWrittenBeforeItsPathClipsWithThePathPaintedNext)
{
    struct Case {
        const char* what;
        const char* clip;
        int at35, at15, at80; // red channel: 0 blue, 255 white
    } cases[] = {
        {"W after the path", "20 20 30 30 re W n", 0, 255, 255},
        {"W before the path", "W 20 20 30 30 re n", 0, 255, 255},
        {"W before a path of several operators", "W 20 20 m 50 20 l 50 50 l 20 50 l h n", 0, 255, 255},
        {"W* before two squares", "W* 10 10 60 60 re 30 30 10 10 re n", 255, 0, 255},
        {"W before a path that is filled too", "0 g W 20 20 30 30 re f", 0, 255, 255},
        {"W and n without a path", "W n", 0, 0, 0},
        {"W before a state change and the path", "W 1 w 20 20 30 30 re n", 0, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rendered r = RenderContent(std::string(c.clip) + " 0 0 1 rg 0 0 100 100 re f");
        EXPECT_EQ(r.errorCount, 0u);
        EXPECT_EQ(r.AtPage(35, 35, 0), c.at35);
        EXPECT_EQ(r.AtPage(15, 15, 0), c.at15);
        EXPECT_EQ(r.AtPage(80, 80, 0), c.at80);
        EXPECT_EQ(r.AtPage(35, 35, 2) + r.AtPage(15, 15, 2) + r.AtPage(80, 80, 2), 3 * 255)
            << "blue everywhere sampled";
    }
}

// Colours reach the channels clamped and by the model's rounding; a value
// beyond the range never wraps around.
TEST_F(RenderTest, ConvertsColoursIntoEveryModelClamped)
{
    struct Case {
        const char* content;
        DAL::ColorModel model;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {"1 0 0 rg", DAL::CM_RGB, {255, 0, 0}},
        {"0.5 0.5 0.5 rg", DAL::CM_RGB, {128, 128, 128}},
        {"1.5 -3 0 rg", DAL::CM_RGB, {255, 0, 0}},
        {"0 0 0 1 k", DAL::CM_CMYK, {0, 0, 0, 255}},
        {"0.5 0 0 0 k", DAL::CM_CMYK, {128, 0, 0, 0}},
        {"2 0 0 0 k", DAL::CM_CMYK, {255, 0, 0, 0}},
        {"1.5 g", DAL::CM_GRAY, {255}},
        {"-1 g", DAL::CM_GRAY, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const Rendered r = RenderContent(std::string(c.content) + " 0 0 50 50 re f", "<< >>", {}, c.model);
        EXPECT_EQ(r.errorCount, 0u);
        std::vector<std::uint8_t> got;
        for (unsigned k = 0; k < r.components; ++k)
            got.push_back(r.AtPage(25, 25, k));
        EXPECT_EQ(got, c.expected);
    }
}

// One renderer rendering RGB, then gray, then CMYK: the colours cached for
// one model are not taken for another.
TEST_F(RenderTest, KeepsConvertedColoursApartAcrossModels)
{
    auto& renderer =
        RendererFor(OnePagePdf("/CS0 cs 0 1 0 sc 0 0 50 50 re f", "<< /ColorSpace << /CS0 /DeviceRGB >> >>"));
    const Rendered rgb = Render(renderer, 100, 100, 100, 100, DAL::CM_RGB);
    EXPECT_EQ(rgb.AtPage(25, 25, 1), 255);
    const Rendered gray = Render(renderer, 100, 100, 100, 100, DAL::CM_GRAY);
    const Rendered cmyk = Render(renderer, 100, 100, 100, 100, DAL::CM_CMYK);
    EXPECT_GT(cmyk.AtPage(25, 25, 0), 100); // green takes cyan
    EXPECT_EQ(cmyk.AtPage(75, 75, 0), 0);
    EXPECT_EQ(cmyk.AtPage(75, 75, 3), 0);
    const Rendered gray2 = RenderContent("0 1 0 rg 0 0 50 50 re f", "<< >>", {}, DAL::CM_GRAY);
    EXPECT_EQ(gray.AtPage(25, 25), gray2.AtPage(25, 25));
    EXPECT_GT(gray.AtPage(25, 25), 100);
    EXPECT_LT(gray.AtPage(25, 25), 255);
}

// A failing operator is recorded with its type and skipped, leaving the
// state as it was; the rest of the page renders.
TEST_F(RenderTest, RecordsEachBadOperatorAndRendersTheRest)
{
    const Rendered r = RenderContent("1 0 0 rg /Missing cs 0 0 50 50 re f\n"
                                     "/NoState gs 2 w 0 0 1 RG 60 60 m 90 90 l S\n"
                                     "/Pattern cs /P0 scn 50 0 50 50 re f\n"
                                     "/Good gs 0 1 0 rg 0 50 50 50 re f");
    EXPECT_EQ(r.errorCount, 0u + r.errors.size());
    EXPECT_TRUE(r.HasError(ERR_PDF_STRUCTURE, ADP::Content::OP_cs));
    EXPECT_TRUE(r.HasError(ERR_PDF_STRUCTURE, ADP::Content::OP_gs));
    EXPECT_TRUE(r.HasError(ERR_PDF_SYNTAX, ADP::Content::OP_scn));
    for (const auto& e : r.errors)
        EXPECT_EQ(e.where, "page");
    // The fill colour stayed red after the bad cs, and after the bad
    // pattern colour: the fill space is still a Pattern space without
    // pattern, which paints nothing.
    EXPECT_EQ(r.AtPage(25, 25, 0), 255);
    EXPECT_EQ(r.AtPage(25, 25, 1), 0);
    EXPECT_EQ(r.AtPage(75, 75, 2), 255);
}

TEST_F(RenderTest, AppliesTheValidEntriesOfAnExtGState)
{
    const Rendered r = RenderContent("/G0 gs 0 0 1 RG 10 50 m 90 50 l S", "<< /ExtGState << /G0 6 0 R >> >>",
                                     {"<< /Type /ExtGState /LW 10 /LC 7 /RI /Nonsense /CA 0.5 >>"});
    EXPECT_EQ(r.errorCount, 2u);
    EXPECT_TRUE(r.HasError(ERR_PDF_SYNTAX, ADP::Content::OP_gs));
    // The width of 10 applied: the line is thick; and CA 0.5: it is half
    // blue over the white page.
    EXPECT_EQ(r.AtPage(50, 53, 2), 255);
    EXPECT_NEAR(r.AtPage(50, 53, 0), 127, 1);
    EXPECT_NEAR(r.AtPage(50, 53, 1), 127, 1);
}

TEST_F(RenderTest, RestoresStatesAndBoundsTheStack)
{
    // Red, q, blue, Q, fill: red. Unbalanced Q at page level is ignored;
    // a text object's q and Q count like any other.
    Rendered r = RenderContent("1 0 0 rg q 0 0 1 rg Q Q Q 0 0 50 50 re f "
                               "BT q 1 0 0 1 50 0 cm Q ET 0 0 1 rg 0 50 20 20 re f");
    EXPECT_EQ(r.AtPage(25, 25, 0), 255);
    EXPECT_EQ(r.AtPage(10, 60, 2), 255);
    EXPECT_EQ(r.AtPage(60, 60, 2), 255) << "background";
    EXPECT_EQ(r.AtPage(60, 60, 0), 255);
    // Many more q than the bound, then as many Q: the state comes back.
    std::string deep = "1 0 0 rg ";
    for (int i = 0; i < 5000; ++i)
        deep += "q ";
    deep += "0 1 0 rg ";
    for (int i = 0; i < 5000; ++i)
        deep += "Q ";
    r = RenderContent(deep + "0 0 10 10 re f");
    EXPECT_EQ(r.AtPage(5, 5, 0), 255);
    EXPECT_EQ(r.AtPage(5, 5, 1), 0);
}

// Clips: rectangles, nesting in q/Q, even-odd holes, empty intersections
// and the clipping option.
TEST_F(RenderTest, ClipsPaintingToTheClipPath)
{
    struct Case {
        const char* content;
        std::vector<std::pair<int, int>> painted, blank;
    } cases[] = {
        {"10 10 30 30 re W n 0 0 100 100 re f", {{20, 20}}, {{50, 50}, {5, 5}}},
        {"q 10 10 30 30 re W n Q 0 0 100 100 re f", {{20, 20}, {50, 50}}, {}},
        {"10 10 50 50 re W n 30 30 50 50 re W n 0 0 100 100 re f", {{40, 40}}, {{20, 20}, {70, 70}}},
        {"0 0 20 20 re W n 50 50 20 20 re W n 0 0 100 100 re f", {}, {{10, 10}, {60, 60}}},
        {"10 10 80 80 re 30 30 40 40 re W* n 0 0 100 100 re f", {{20, 20}}, {{50, 50}, {5, 5}}},
        {"10 10 80 80 re 30 30 40 40 re W n 0 0 100 100 re f", {{20, 20}, {50, 50}}, {{5, 5}}},
        // The second re is ignored while the clip is pending.
        {"10 10 20 20 re W 50 50 20 20 re f 0 0 100 100 re f", {{20, 20}}, {{60, 60}, {80, 80}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const Rendered r = RenderContent(std::string("0 g ") + c.content);
        for (auto p : c.painted)
            EXPECT_EQ(r.AtPage(p.first, p.second), 0) << p.first << "," << p.second;
        for (auto p : c.blank)
            EXPECT_EQ(r.AtPage(p.first, p.second), 255) << p.first << "," << p.second;
    }
    RenderingOptions noClip;
    noClip.Clipping = false;
    auto& renderer = RendererFor(OnePagePdf("10 10 30 30 re W n 0 g 0 0 100 100 re f"), noClip);
    EXPECT_EQ(Render(renderer, 100, 100, 100, 100).AtPage(50, 50), 0);
}

// Clips of many vertices are read for the polygon clipper once and met with
// every fill under them: each fill follows the clip in force, when another
// clip of as many vertices follows, when q/Q bring an outer one back and
// when a clip narrows another; and many fills under one such clip give the
// pixels of the same fills each under a clip made for it alone.
TEST_F(RenderTest, FillsFollowEachClipOfManyVertices)
{
    using TestSupport::WavyPolygon;
    const std::string a = WavyPolygon(25, 25, 20, 400), b = WavyPolygon(75, 25, 20, 400),
                      c = WavyPolygon(25, 75, 20, 400), d = WavyPolygon(25, 50, 20, 400);
    const std::string page = "0 0 100 100 re f ";
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::pair<int, int>> painted, blank;
    } cases[] = {
        {"one clip, then another as large",
         "q " + a + "W n " + page + "Q q " + b + "W n " + page + "Q",
         {{25, 25}, {75, 25}},
         {{25, 75}, {75, 75}, {50, 25}}},
        {"an outer clip given back by Q",
         c + "W n q " + d + "W n " + page + "Q " + page,
         {{25, 75}, {25, 60}},
         {{25, 25}, {75, 75}, {50, 75}}},
        {"a clip narrowed by another", a + "W n 0 0 25 100 re W n " + page, {{15, 25}}, {{35, 25}, {75, 25}}},
        {"back to the first clip",
         "q " + a + "W n q " + b + "W n " + page + "Q " + page + "Q",
         {{25, 25}},
         {{75, 25}, {25, 75}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Rendered r = RenderContent("0 g " + k.content);
        EXPECT_EQ(r.errorCount, 0u);
        for (auto p : k.painted)
            EXPECT_EQ(r.AtPage(p.first, p.second), 0) << p.first << "," << p.second;
        for (auto p : k.blank)
            EXPECT_EQ(r.AtPage(p.first, p.second), 255) << p.first << "," << p.second;
    }

    std::string shared = a + "W n ", alone;
    for (int i = 0; i < 12; ++i) {
        char fill[96];
        std::snprintf(fill, sizeof fill, "%.2f g %d %d 7 6 re f ", i / 12.0, 8 + (i % 4) * 8, 10 + (i / 4) * 8);
        shared += fill;
        alone += "q " + a + "W n " + fill + "Q ";
    }
    const Rendered once = RenderContent(shared), each = RenderContent(alone);
    EXPECT_EQ(once.pixels, each.pixels);
    EXPECT_EQ(once.AtPage(12, 13), 0);
}

// Clips that are upright boxes (the most common kind) cover edge pixels by
// the area inside, as any clip does; fills and strokes stop at the box, and a
// paint after the box clip ends reaches the whole page again.
TEST_F(RenderTest, BoxClipsCoverEdgePixelsByTheAreaInside)
{
    const std::string box = "10.3 10.6 m 10.3 40.2 l 40.7 40.2 l 40.7 10.6 l h W n ";
    struct Case {
        const char* paint;
        // Page point and the grey expected there (within 3 levels).
        std::vector<std::tuple<double, double, int>> expected;
    } cases[] = {
        // Columns 10 (0.7 inside) and 40 (0.7 inside), rows 10 (0.4) and 40
        // (0.2); beyond the box nothing.
        {"0 0 100 100 re f",
         {{20.5, 20.5, 0}, {10.5, 20.5, 77}, {40.5, 20.5, 77}, {41.5, 20.5, 255}, {9.5, 20.5, 255},
          {20.5, 10.5, 153}, {20.5, 40.5, 204}, {20.5, 41.5, 255}, {60, 60, 255}}},
        // A wide stroke across the box is cut at its sides.
        {"4 w 0 25 m 100 25 l S", {{20.5, 25.5, 0}, {40.5, 25.5, 77}, {42.5, 25.5, 255}, {5.5, 25.5, 255}}},
        // A box within the box: their intersection.
        {"15.5 15.5 50 50 re W n 0 0 100 100 re f",
         {{15.5, 20.5, 128}, {14.5, 20.5, 255}, {40.5, 20.5, 77}, {41.5, 20.5, 255}}},
        // Even-odd holes inside a box clip stay holes.
        {"0 0 100 100 re 30 30 5 5 re f*", {{32.5, 32.5, 255}, {20.5, 20.5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paint);
        const Rendered r = RenderContent("0 g " + box + c.paint);
        for (const auto& [x, y, grey] : c.expected)
            EXPECT_NEAR(r.AtPage(x, y), grey, 3) << x << "," << y;
    }
    // Within q/Q the box clips; after Q a turned clip and a plain fill reach
    // beyond the old box.
    const Rendered after = RenderContent("0 g q " + box + "0 0 100 100 re f Q "
                                         "q 1 0 0 1 50 50 cm 0.7071 0.7071 -0.7071 0.7071 0 0 cm "
                                         "-10 -10 20 20 re W n -50 -50 100 100 re f Q 80 80 10 10 re f");
    EXPECT_EQ(after.AtPage(20, 20), 0);
    EXPECT_EQ(after.AtPage(50, 50), 0);
    EXPECT_EQ(after.AtPage(85, 85), 0);
    EXPECT_EQ(after.AtPage(45, 20), 255);
    // A box clip of no area paints nothing.
    const Rendered empty = RenderContent("0 g 10 10 20 20 re W n 50 50 20 20 re W n 0 0 100 100 re f");
    EXPECT_EQ(empty.AtPage(20, 20), 255);
    EXPECT_EQ(empty.AtPage(60, 60), 255);
}

// Strokes: caps, dots of zero-length dashes and degenerate subpaths with
// round caps, hairlines, dashes of zeros, and very fine dashes.
TEST_F(RenderTest, StrokesCapsDotsAndDashes)
{
    struct Case {
        const char* content;
        std::vector<std::pair<int, int>> painted, blank;
    } cases[] = {
        {"10 w 1 J [0 20] 0 d 10 50 m 90 50 l S", {{10, 50}, {30, 50}, {50, 50}}, {{20, 50}, {40, 50}}},
        {"10 w 0 J [0 20] 0 d 10 50 m 90 50 l S", {}, {{10, 50}, {30, 50}}},
        {"10 w 1 J 50 50 m h S", {{50, 50}}, {{60, 50}}},
        {"10 w 1 J 50 50 0 0 re S", {{50, 50}}, {}},
        {"10 w 1 J 50 50 m 50 50 l S", {{50, 50}}, {}},
        {"10 w 1 J 50 50 m S", {}, {{50, 50}}},
        {"10 w 2 J 50 50 m 50 50 l S", {}, {{50, 50}}},
        {"10 w [0 0] 0 d 10 50 m 90 50 l S", {}, {{50, 50}}},
        {"0 w 10 50.5 m 90 50.5 l S", {{50, 50}}, {{50, 55}}},
        {"10 w 2 J 20 50 m 80 50 l S", {{17, 50}}, {{12, 50}}},
        {"10 w [0.0001 0.0001] 0 d 10 50 m 90 50 l S", {{50, 50}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const Rendered r = RenderContent(c.content);
        EXPECT_EQ(r.errorCount, 0u);
        for (auto p : c.painted)
            EXPECT_LT(r.AtPage(p.first, p.second), 128) << p.first << "," << p.second;
        for (auto p : c.blank)
            EXPECT_EQ(r.AtPage(p.first, p.second), 255) << p.first << "," << p.second;
    }
}

// Geometry that would break an integer stage: a singular or non-finite
// CTM paints nothing and clips everything; coordinates far outside the
// device are cut before rasterisation.
TEST_F(RenderTest, SurvivesDegenerateAndHugeGeometry)
{
    Rendered r = RenderContent("q 0 0 0 0 0 0 cm 0 g 0 0 100 100 re f Q 0 0 1 rg 0 0 10 10 re f");
    EXPECT_EQ(r.AtPage(50, 50, 0), 255);
    EXPECT_EQ(r.AtPage(5, 5, 2), 255);
    r = RenderContent("q 1 0 0 0 0 0 cm 0 0 100 100 re W n Q 0 g 0 0 100 100 re f");
    EXPECT_EQ(r.AtPage(50, 50), 0) << "the clip stayed inside q";
    r = RenderContent("0 0 0 0 0 0 cm 0 0 100 100 re W n 1 0 0 1 0 0 cm 0 g 0 0 100 100 re f");
    EXPECT_EQ(r.AtPage(50, 50), 255);
    r = RenderContent("0 g -1000000000000 -1000000000000 m 1000000000000 -1000000000000 l 0 1000000000000 l f");
    EXPECT_EQ(r.AtPage(50, 50), 0);
    EXPECT_EQ(r.AtPage(2, 98), 0);
    const std::string big(300, '9');
    r = RenderContent("0 g 10 10 m " + big + " " + big + " " + big + " -" + big +
                      " 90 90 c 90 10 l f 1 0 0 rg 0 0 5 5 re f");
    EXPECT_EQ(r.errorCount, 0u);
    EXPECT_EQ(r.AtPage(2, 2, 1), 0);
    r = RenderContent(big + " 0 0 " + big + " 0 0 cm 0 g 0 0 " + big + " " + big + " re f");
    EXPECT_EQ(r.errorCount, 0u);
}

TEST_F(RenderTest, FillsWithBothRulesAndStrokesOverFills)
{
    // A five-pointed star: even-odd leaves the inner pentagon open.
    const char* star = "50 90 m 73.5 17.6 l 11.9 62.4 l 88.1 62.4 l 26.5 17.6 l h";
    Rendered r = RenderContent(std::string("0 g ") + star + " f*");
    EXPECT_EQ(r.AtPage(50, 50), 255);
    EXPECT_EQ(r.AtPage(50, 80), 0);
    r = RenderContent(std::string("0 g ") + star + " f");
    EXPECT_EQ(r.AtPage(50, 50), 0);
    r = RenderContent("1 0 0 rg 0 0 1 RG 10 w 20 20 60 60 re B");
    EXPECT_EQ(r.AtPage(50, 50, 0), 255);
    EXPECT_EQ(r.AtPage(20, 50, 2), 255);
    EXPECT_EQ(r.AtPage(20, 50, 0), 0);
    // Curves stay round when user units are large on the device.
    r = RenderContent("100 0 0 100 0 0 cm 0 g 0.9 0.5 m 0.9 0.7209 0.7209 0.9 0.5 0.9 c "
                      "0.2791 0.9 0.1 0.7209 0.1 0.5 c 0.1 0.2791 0.2791 0.1 0.5 0.1 c "
                      "0.7209 0.1 0.9 0.2791 0.9 0.5 c f");
    EXPECT_EQ(r.AtPage(50, 50), 0);
    EXPECT_EQ(r.AtPage(79, 79), 255) << "outside the circle";
    EXPECT_EQ(r.AtPage(77, 77), 0) << "inside the circle, beyond a coarse chord";
}

} // namespace

// The background is painted in its converted colour over the blank rows; a
// background of the blank colour itself leaves them as they are.
TEST_F(RenderTest, PaintsTheBackgroundColourOverTheBlankRowsInEveryModel)
{
    auto& renderer = RendererFor(OnePagePdf("0 0 1 rg 10.3 10.6 30.4 20.2 re f"));
    struct Case {
        DAL::ColorModel model;
        DAL::ColorSpace space;
        unsigned bpp;
        std::vector<double> background;
        std::vector<std::uint8_t> corner; // empty: anything but blank
    } cases[] = {
        {DAL::CM_RGB, DAL::CS_SRGB, 3, {1, 1, 1}, {255, 255, 255}},
        {DAL::CM_RGB, DAL::CS_SRGB, 3, {0.5, 1, 1}, {128, 255, 255}},
        {DAL::CM_RGB, DAL::CS_SRGB, 3, {1, 1, 0.996}, {255, 255, 254}},
        {DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, 1, {1}, {255}},
        {DAL::CM_GRAY, DAL::CS_GRAY_GAMMA_2_2, 1, {0.25}, {}},
        {DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, 4, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {DAL::CM_CMYK, DAL::CS_ISO_COATED_V2, 4, {0, 0, 0, 0.5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.model) + " background ending " + std::to_string(c.background.back()));
        std::vector<std::uint8_t> buffer(50 * 50 * c.bpp, 0x5A);
        PixArray array(buffer.data(), 50, 50, c.model, c.space, c.background);
        renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_OUTWARD, static_cast<Monitor*>(nullptr), 0);
        EXPECT_EQ(renderer.GetErrorCount(), 0u);
        // The right half holds the background alone, the rectangle's middle
        // its own colour.
        const std::uint8_t* corner = buffer.data() + (49 * 50 + 49) * std::size_t(c.bpp);
        const std::vector<std::uint8_t> got(corner, corner + c.bpp);
        if (!c.corner.empty())
            EXPECT_EQ(got, c.corner);
        else
            EXPECT_NE(got, std::vector<std::uint8_t>(c.bpp, c.model == DAL::CM_CMYK ? 0 : 255));
        for (unsigned y = 0; y < 50; ++y)
            for (unsigned x = 25; x < 50; ++x)
                ASSERT_TRUE(std::equal(corner, corner + c.bpp, buffer.data() + (y * 50 + x) * std::size_t(c.bpp)))
                    << "(" << x << ", " << y << ")";
        const std::uint8_t* middle = buffer.data() + (37 * 50 + 12) * std::size_t(c.bpp);
        EXPECT_FALSE(std::equal(corner, corner + c.bpp, middle)) << "the rectangle is missing";
    }
}

namespace {

// Tells what a render's monitor is told of its failures.
class FailureMonitor : public Monitor {
public:
    std::vector<RenderError> told;
    bool BeforeOperatorProcessing(const ADP::Content::Operator&) override { return true; }
    void EnteringXObjectForm(const std::string&) override {}
    void ExitingXObjectForm(const std::string&) override {}
    bool Abort() override { return false; }
    void OperatorFailed(const RenderError& error) override { told.push_back(error); }
};

} // namespace

TEST_F(RenderTest, NamesTheResourceThatCouldNotBeReadAndDrawsTheRest)
{
    // Each content draws a resource whose data do not decode, then a red
    // square at (80, 80): the failure names the resource, with its object
    // (objects are numbered from 6), the monitor is told of it as it is
    // recorded, and the square is drawn.
    const std::string bad = std::string("x\x9c not deflate data ") + std::string(40, '\x07');
    const std::string mesh = "/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 "
                             "/BitsPerFlag 8 /Decode [0 100 0 100 0 1 0 1 0 1] /Filter /FlateDecode";
    const std::string image = "/Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray "
                              "/BitsPerComponent 8 /Filter /FlateDecode";
    const struct {
        const char* name;
        std::string content, resources;
        std::vector<std::string> objects;
        RenderError::Resource resource;
        std::uint32_t object;
        std::int32_t operatorType;
        // Fails once for each tile drawn, not once.
        bool eachTile = false;
    } cases[] = {
        {"image", "q 50 0 0 50 0 0 cm /Im0 Do Q", "<< /XObject << /Im0 6 0 R >> >>", {"stream:" + image + "|" + bad},
         RenderError::RESOURCE_IMAGE, 6, ADP::Content::OP_Do},
        {"image of a form", "/Fm0 Do", "<< /XObject << /Fm0 6 0 R >> >>",
         {"stream:/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << /Im0 7 0 R >> >>|q 50 0 "
          "0 50 0 0 cm /Im0 Do Q",
          "stream:" + image + "|" + bad},
         RenderError::RESOURCE_IMAGE, 7, ADP::Content::OP_Do},
        {"image whose colour space the page lacks", "q 50 0 0 50 0 0 cm /Im0 Do Q",
         "<< /XObject << /Im0 6 0 R >> >>",
         {"stream:/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /CS9 /BitsPerComponent 8|\x80"},
         RenderError::RESOURCE_IMAGE, 6, ADP::Content::OP_Do},
        // The content list keeps the image as it came.
        {"inline image", "q 50 0 0 50 0 0 cm BI /W 4 /H 4 /CS /G /BPC 8 /F /Fl ID\n" + bad + "\nEI Q", "<< >>", {},
         RenderError::RESOURCE_INLINE_IMAGE, 0, ADP::Content::OP_UNDOCUMENTED},
        {"inline image in a colour space the page lacks", "q 50 0 0 50 0 0 cm BI /W 1 /H 1 /CS /CS9 /BPC 8 ID \x80 EI Q",
         "<< >>", {}, RenderError::RESOURCE_INLINE_IMAGE, 0, ADP::Content::OP_BI_ID_EI},
        {"shading", "/Sh0 sh", "<< /Shading << /Sh0 6 0 R >> >>", {"stream:" + mesh + "|" + bad},
         RenderError::RESOURCE_SHADING, 6, ADP::Content::OP_sh},
        {"shading function", "/Sh0 sh", "<< /Shading << /Sh0 6 0 R >> >>",
         {"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] /Function 7 0 R >>",
          "stream:/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [2] /BitsPerSample 8 /Filter "
          "/FlateDecode|" +
              bad},
         RenderError::RESOURCE_SHADING, 6, ADP::Content::OP_sh},
        {"tiling pattern", "/Pattern cs /P0 scn 0 0 50 50 re f", "<< /Pattern << /P0 6 0 R >> >>",
         {"stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >> "
          "/Filter /FlateDecode|" +
          bad},
         RenderError::RESOURCE_PATTERN, 6, ADP::Content::OP_f},
        {"shading pattern", "/Pattern cs /P0 scn 0 0 50 50 re f", "<< /Pattern << /P0 6 0 R >> >>",
         {"<< /PatternType 2 /Shading 7 0 R >>", "stream:" + mesh + "|" + bad}, RenderError::RESOURCE_PATTERN, 6,
         ADP::Content::OP_f},
        // Drawn once for each tile: the pattern lacks it.
        {"inline image of a tiling pattern's cell", "/Pattern cs /P0 scn 0 0 50 50 re f",
         "<< /Pattern << /P0 6 0 R >> >>",
         {"stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 100 100] /XStep 100 /YStep 100 /Resources << "
          ">>|q 50 0 0 50 0 0 cm BI /W 4 /H 4 /CS /G /BPC 8 /F /Fl ID\n" +
          bad + "\nEI Q"},
         RenderError::RESOURCE_PATTERN, 6, ADP::Content::OP_UNDOCUMENTED, true},
        // Text whose font cannot be made is left out.
        {"font that cannot be made", "BT /F0 12 Tf 10 10 Td (ab) Tj ET", "<< /Font << /F0 6 0 R >> >>",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /Broken /Encoding /Identity-H /DescendantFonts [] >>"},
         RenderError::RESOURCE_FONT, 6, ADP::Content::OP_Tj},
        {"font that cannot be made, in an array of strings", "BT /F0 12 Tf 10 10 Td [(a) -20 (b)] TJ ET",
         "<< /Font << /F0 6 0 R >> >>",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /Broken /Encoding /Identity-H /DescendantFonts [] >>"},
         RenderError::RESOURCE_FONT, 6, ADP::Content::OP_TJ},
        // A failure of no resource names none; invisible text leaves nothing
        // out of the picture, whatever its font.
        {"image the page does not have", "q 50 0 0 50 0 0 cm /Im9 Do Q", "<< /XObject << >> >>", {},
         RenderError::RESOURCE_NONE, 0, ADP::Content::OP_Do},
        {"invisible text in a font that cannot be made", "BT 3 Tr /F0 12 Tf 10 10 Td (ab) Tj ET",
         "<< /Font << /F0 6 0 R >> >>",
         {"<< /Type /Font /Subtype /Type0 /BaseFont /Broken /Encoding /Identity-H /DescendantFonts [] >>"},
         RenderError::RESOURCE_NONE, 0, ADP::Content::OP_Tj},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& renderer = RendererFor(OnePagePdf(c.content + " 1 0 0 rg 80 80 10 10 re f", c.resources, c.objects));
        std::vector<std::uint8_t> buffer(100 * 100 * 3);
        PixArray array(buffer.data(), 100, 100, DAL::CM_RGB, DAL::CS_SRGB, {});
        FailureMonitor monitor;
        renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, &monitor, 1000);
        if (c.eachTile)
            ASSERT_GE(renderer.GetErrors().size(), 1u);
        else
            ASSERT_EQ(renderer.GetErrors().size(), 1u);
        ASSERT_EQ(monitor.told.size(), renderer.GetErrors().size());
        for (std::size_t i = 0; i < monitor.told.size(); ++i) {
            const RenderError& e = renderer.GetErrors()[i];
            EXPECT_EQ(e.resource, c.resource);
            EXPECT_EQ(e.object, c.object);
            EXPECT_EQ(e.operatorType, c.operatorType);
            EXPECT_EQ(monitor.told[i].resource, e.resource);
            EXPECT_EQ(monitor.told[i].object, e.object);
            EXPECT_EQ(monitor.told[i].code, e.code);
        }
        // Rows run top row first: page row 85 is row 14.
        const std::uint8_t* square = &buffer[(14 * 100 + 85) * 3];
        EXPECT_EQ(square[0], 255);
        EXPECT_EQ(square[1], 0);
        EXPECT_EQ(buffer[(50 * 100 + 60) * 3 + 1], 255) << "painted beside the square";
    }
}

TEST_F(RenderTest, TellsTheMonitorOfFailuresBeyondTheRecordedOnes)
{
    // Every Do of a missing image fails: the record keeps the first ones,
    // the count and the monitor have them all.
    std::string content;
    const std::size_t n = Renderer::kMaxRecordedErrors + 5;
    for (std::size_t i = 0; i < n; ++i)
        content += "/Im9 Do\n";
    auto& renderer = RendererFor(OnePagePdf(content, "<< /XObject << >> >>"));
    std::vector<std::uint8_t> buffer(100 * 100 * 3);
    PixArray array(buffer.data(), 100, 100, DAL::CM_RGB, DAL::CS_SRGB, {});
    FailureMonitor monitor;
    renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_NONE, &monitor, 1000);
    EXPECT_EQ(renderer.GetErrors().size(), Renderer::kMaxRecordedErrors);
    EXPECT_EQ(renderer.GetErrorCount(), n);
    EXPECT_EQ(monitor.told.size(), n);
}
