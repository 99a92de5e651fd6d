// Transparency in the renderer: constant opacity (ca for fills, text,
// images and shadings, CA for strokes) and the soft masks of the graphics
// state (luminosity with a backdrop colour and a transfer function, alpha),
// "/SMask /None" and Q putting the opaque state back, and the soft masks and
// colour keys of images, over every painting operation (fill, stroke, text,
// image, shading, form XObject, tiling pattern). Each page is judged two
// ways at points over a coloured backdrop and over white: against
// pdftoppm's pixels (RGB and gray), and, in every output model (CMYK
// included), against the opaque paint composited with the opacity the page
// asks at that point.

#include "RenderTestSupport.h"

#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;
using namespace CorvantaTest;

namespace {

// The points judged (page coordinates of a 100 x 100 page): over the blue
// backdrop (x < 50) and over white, low (y 45) and high (y 65) in the
// painted area (x 20..80, y 30..70); and one outside the paint.
struct Point {
    double x, y;
};
const Point kPoints[] = {{42, 45}, {70, 45}, {42, 65}, {70, 65}};
const Point kOutside = {10, 45};

struct Paint {
    const char* name;
    // The content that paints red (0.9 0.1 0.1) over x 20..80, y 30..70;
    // "GS" stands where the transparency state is set.
    std::string content;
    bool stroke;
    // An image with a soft mask of its own: pdftoppm (and mutool) draw it
    // under that mask in place of the state's, so that pages with both are
    // judged by composition only.
    bool ownSoftMask = false;
};

// Objects 6 on: 6 the image, 7 the shading's function, 8 the shading, 9 the
// form, 10 the pattern, 11 the luminosity group, 12 the alpha group, 13 the
// transfer function, 14 Helvetica Bold, 15 the image with a soft mask, 16
// that soft mask, 17 the image with a colour key, 18 a transparency group.
const std::vector<std::string> kObjects = {
    "stream:/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8|"
    "\xE6\x1A\x1A",
    "<< /FunctionType 2 /Domain [0 1] /C0 [0.9 0.1 0.1] /C1 [0.9 0.1 0.1] /N 1 >>",
    "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [20 0 80 0] /Function 7 0 R >>",
    "stream:/Type /XObject /Subtype /Form /BBox [0 0 100 100]|0.9 0.1 0.1 rg 20 30 60 40 re f",
    "stream:/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 /YStep 10 /Resources << >>|"
    "0.9 0.1 0.1 rg 0 0 10 10 re f",
    // Luminosity: 0.3 left of x 56, 0.7 right, below y 55; the backdrop
    // (white) above.
    "stream:/Type /XObject /Subtype /Form /BBox [0 0 100 55] /Group << /S /Transparency /CS /DeviceRGB >>|"
    "0.3 0.3 0.3 rg 0 0 56 100 re f 0.7 0.7 0.7 rg 56 0 44 100 re f",
    // Alpha: 0.5 left, 0.25 right, below y 55; nothing above.
    "stream:/Type /XObject /Subtype /Form /BBox [0 0 100 55] /Group << /S /Transparency >> /Resources << /ExtGState "
    "<< /H << /ca 0.5 >> /Q << /ca 0.25 >> >> >>|/H gs 0 0 1 rg 0 0 56 100 re f /Q gs 0 1 0 rg 56 0 44 100 re f",
    "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>",
    "stream:/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 16 0 R|"
    "\xE6\x1A\x1A\xE6\x1A\x1A",
    "stream:/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8|\x66\xCC",
    "stream:/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Mask [0 5 "
    "250 255 0 5]|\xE6\x1A\x1A\x01\xFF\x01",
    // A transparency group that sets its own opacity and paints twice over
    // the same place: composited as one object.
    "stream:/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency >> /Resources << /ExtGState "
    "<< /Opaque << /ca 1 /CA 1 >> >> >>|/Opaque gs 0.9 0.1 0.1 rg 20 30 60 40 re f 20 30 60 40 re f",
};

const char kResources[] = "<< /XObject << /Im 6 0 R /Fm 9 0 R /ImS 15 0 R /ImK 17 0 R /Gr 18 0 R >> /Shading << /Sh 8 "
                          "0 R >> /Pattern << /P 10 0 R >> "
                          "/Font << /F1 14 0 R >> /ExtGState << "
                          "/Fill << /ca 0.4 >> /Stroke << /CA 0.4 >> "
                          "/Lum << /SMask << /Type /Mask /S /Luminosity /G 11 0 R /BC [1 1 1] >> >> "
                          "/LumTR << /SMask << /Type /Mask /S /Luminosity /G 11 0 R /BC [1 1 1] /TR 13 0 R >> >> "
                          "/Alpha << /SMask << /Type /Mask /S /Alpha /G 12 0 R >> >> "
                          "/None << /SMask /None >> >> >>";

struct Mode {
    const char* name;
    // Replaces GS in the paint's content.
    std::string fillState, strokeState;
    // The opacity the state gives at each point.
    double alpha[4];
    bool softMask = false;
    // The points outside the mask's group where the transfer function maps
    // the backdrop's luminosity, which pdftoppm leaves unmapped: judged by
    // composition only.
    bool mappedBackdrop = false;
};

std::string Replace(std::string s, const std::string& what, const std::string& with)
{
    const std::size_t at = s.find(what);
    return at == std::string::npos ? s : s.replace(at, what.size(), with);
}

// The content of the page: the blue backdrop, then the paint in a q/Q.
std::string PageContent(const Paint& paint, const std::string& state)
{
    return "0.1 0.3 0.9 rg 0 0 50 100 re f q " + Replace(paint.content, "GS", state) + " Q";
}

class RendererTransparencyTest : public RenderTest {
protected:
    Rendered RenderModel(const std::string& content, ColorModel model)
    {
        return Render(RendererFor(OnePagePdf(content, kResources, kObjects)), 100, 100, 100, 100, model);
    }
};

TEST_F(RendererTransparencyTest, EveryPaintIsCompositedWithTheStatesOpacityAsPdftoppmDrawsIt)
{
    if (!TestTools::HaveProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    const Paint paints[] = {
        {"fill", "GS 0.9 0.1 0.1 rg 20 30 60 40 re f", false},
        {"stroke", "GS 0.9 0.1 0.1 RG 40 w 20 50 m 80 50 l S", true},
        // Stems of the two I at x 34..50 and 62..77.
        {"text", "GS 0.9 0.1 0.1 rg BT /F1 100 Tf 28 30 Td (II) Tj ET", false},
        {"image", "GS 60 0 0 40 20 30 cm /Im Do", false},
        {"shading", "GS 20 30 60 40 re W n /Sh sh", false},
        {"form", "GS /Fm Do", false},
        {"pattern", "GS /Pattern cs /P scn 20 30 60 40 re f", false},
        {"image with a soft mask", "GS 60 0 0 40 20 30 cm /ImS Do", false, true},
        {"image with a colour key", "GS 60 0 0 40 20 30 cm /ImK Do", false},
        {"transparency group", "GS /Gr Do", false},
    };
    const Mode modes[] = {
        {"opaque", "", "", {1, 1, 1, 1}},
        {"constant alpha", "/Fill gs", "/Stroke gs", {0.4, 0.4, 0.4, 0.4}},
        // The other side's alpha does not apply.
        {"the other side's alpha", "/Stroke gs", "/Fill gs", {1, 1, 1, 1}},
        {"luminosity soft mask", "/Lum gs", "/Lum gs", {0.3, 0.7, 1, 1}, true},
        {"luminosity soft mask with a transfer function", "/LumTR gs", "/LumTR gs", {0.7, 0.3, 0, 0}, true, true},
        {"alpha soft mask", "/Alpha gs", "/Alpha gs", {0.5, 0.25, 0, 0}, true},
        {"SMask None", "/Lum gs /None gs", "/Lum gs /None gs", {1, 1, 1, 1}},
        {"Q", "q /Fill gs /Stroke gs /Alpha gs Q", "q /Fill gs /Stroke gs /Alpha gs Q", {1, 1, 1, 1}},
        {"soft mask and constant alpha", "/Lum gs /Fill gs", "/Lum gs /Stroke gs", {0.12, 0.28, 0.4, 0.4}, true},
    };
    const ColorModel models[] = {DAL::CM_RGB, DAL::CM_GRAY, DAL::CM_CMYK};
    TestSupport::ScratchDir dir;
    // pdftoppm's pixels of a page, RGB or gray.
    auto poppler = [&](const std::string& content, bool gray) {
        TestSupport::WriteFile(dir / "page.pdf", OnePagePdf(content, kResources, kObjects));
        std::vector<std::string> args = {"pdftoppm", "-r", "72", "-singlefile", "-png"};
        if (gray)
            args.push_back("-gray");
        args.insert(args.end(), {dir / "page.pdf", dir / "poppler"});
        TestSupport::Image image;
        if (TestTools::Run(args).status != 0 || !TestSupport::ReadPng(dir / "poppler.png", image))
            ADD_FAILURE() << "pdftoppm failed";
        return image;
    };
    const std::string backdropContent = "0.1 0.3 0.9 rg 0 0 50 100 re f";
    const TestSupport::Image theirBackdropGray = poppler(backdropContent, true);
    // The text's stems stand where the URW font puts them, as pdftoppm
    // draws it.
    const bool urw = TestSupport::Exists("/usr/share/fonts/opentype/urw-base35/NimbusSans-Bold.otf");
    for (const Paint& paint : paints) {
        if (!urw && std::string(paint.name) == "text") {
            std::printf("[ skipped  ] text: URW fonts not installed\n");
            continue;
        }
        // The backdrop alone and the opaque paint, in each model.
        std::vector<Rendered> backdrop, opaque;
        for (ColorModel model : models) {
            backdrop.push_back(RenderModel(backdropContent, model));
            opaque.push_back(RenderModel(PageContent(paint, ""), model));
        }
        const TestSupport::Image theirOpaqueGray = poppler(PageContent(paint, ""), true);
        for (const Mode& mode : modes) {
            SCOPED_TRACE(std::string(paint.name) + ", " + mode.name);
            const std::string content = PageContent(paint, paint.stroke ? mode.strokeState : mode.fillState);
            const TestSupport::Image theirs = poppler(content, false), theirsGray = poppler(content, true);
            ASSERT_EQ(theirs.width, 100u);
            ASSERT_EQ(theirsGray.width, 100u);
            for (std::size_t m = 0; m < 3; ++m) {
                const ColorModel model = models[m];
                SCOPED_TRACE(model == DAL::CM_RGB ? "RGB" : model == DAL::CM_GRAY ? "gray" : "CMYK");
                const Rendered ours = RenderModel(content, model);
                EXPECT_EQ(ours.errorCount, 0u);
                for (std::size_t p = 0; p < 4; ++p) {
                    const Point at = kPoints[p];
                    SCOPED_TRACE("at " + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)));
                    const unsigned px = unsigned(at.x), py = unsigned(99 - at.y);
                    const double a = mode.alpha[p];
                    const bool judged = !(paint.ownSoftMask && mode.softMask) && !(mode.mappedBackdrop && at.y > 55);
                    for (unsigned c = 0; c < ours.components; ++c) {
                        const int got = ours.AtPage(at.x, at.y, c);
                        // The opaque paint composited with the opacity asked.
                        const double under = backdrop[m].AtPage(at.x, at.y, c);
                        const double over = opaque[m].AtPage(at.x, at.y, c);
                        EXPECT_NEAR(got, under + a * (over - under), 3.0) << "channel " << c;
                        if (model == DAL::CM_RGB && judged) {
                            EXPECT_NEAR(got, theirs.At(px, py, c), 4) << "pdftoppm, channel " << c;
                        }
                        // Gray colours are converted unlike pdftoppm's: the
                        // opacities are compared where the paint shows.
                        const double theirUnder = theirBackdropGray.At(px, py, 0);
                        const double theirOver = theirOpaqueGray.At(px, py, 0);
                        if (model == DAL::CM_GRAY && judged && std::fabs(over - under) >= 30 &&
                            std::fabs(theirOver - theirUnder) >= 30) {
                            EXPECT_NEAR((got - under) / (over - under),
                                        (theirsGray.At(px, py, 0) - theirUnder) / (theirOver - theirUnder), 0.05)
                                << "pdftoppm -gray";
                        }
                    }
                }
                for (unsigned c = 0; c < ours.components; ++c)
                    EXPECT_EQ(ours.AtPage(kOutside.x, kOutside.y, c), backdrop[m].AtPage(kOutside.x, kOutside.y, c));
            }
        }
    }
}

// Soft masks set again and again (one ExtGState before each of many paints,
// as cairo writes them) are drawn once per state and CTM; a mask that
// names itself through its group's own gs is refused there, and the page
// goes on.
TEST_F(RendererTransparencyTest, SoftMasksOfRepeatedAndSelfNamingStatesDrawTheirGroups)
{
    std::string content = "0.1 0.3 0.9 rg 0 0 50 100 re f ";
    for (int i = 0; i < 200; ++i)
        content += "q /Lum gs 0.9 0.1 0.1 rg 20 30 60 40 re f Q ";
    content += "q /Self gs 0 g 0 80 10 10 re f Q";
    const std::vector<std::string> objects = {
        "stream:/Type /XObject /Subtype /Form /BBox [0 0 100 55] /Group << /S /Transparency /CS /DeviceRGB >>|"
        "0.3 0.3 0.3 rg 0 0 100 100 re f",
        "stream:/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /ExtGState << /Self 8 0 R >> >>|"
        "/Self gs 1 g 0 0 100 100 re f",
        "<< /SMask << /Type /Mask /S /Luminosity /G 7 0 R >> >>",
    };
    const std::string resources =
        "<< /ExtGState << /Lum << /SMask << /Type /Mask /S /Luminosity /G 6 0 R /BC [1 1 1] >> "
        ">> /Self 8 0 R >> >>";
    const Rendered once =
        Render(RendererFor(OnePagePdf("0.1 0.3 0.9 rg 0 0 50 100 re f q /Lum gs 0.9 0.1 0.1 rg 20 30 60 40 re f Q",
                                      resources, objects)),
               100, 100, 100, 100);
    const Rendered many = Render(RendererFor(OnePagePdf(content, resources, objects)), 100, 100, 100, 100);
    // 200 paints at 0.3 over blue leave the paint's colour, above the
    // mask's box (BC 1) the paint is opaque, as the single paint's.
    EXPECT_NEAR(many.AtPage(42, 45, 0), 230, 3);
    EXPECT_EQ(many.AtPage(42, 65, 0), once.AtPage(42, 65, 0));
    EXPECT_NEAR(once.AtPage(42, 45, 0), 0.3 * 230 + 0.7 * 26, 3);
    // The self-naming mask: its group's own gs fails (recorded), the group
    // paints white, so the mask lets everything through.
    EXPECT_GE(many.errorCount, 1u);
    EXPECT_EQ(many.AtPage(5, 85, 0), 0);
}

// A soft mask made for a group drawn on its own (a device of the group's
// box) is made again for the page, also where the group's box starts at
// the page's corner and the two share the CTM.
TEST_F(RendererTransparencyTest, ASoftMaskMadeInsideAGroupIsMadeAgainForThePage)
{
    const Rendered r =
        Render(RendererFor(OnePagePdf("q /Half gs /Gr Do Q q /Lum gs 1 0 0 rg 0 0 100 100 re f Q",
                                      "<< /XObject << /Gr 6 0 R >> /ExtGState << /Half << /ca 0.5 >> /Lum << /SMask 8 "
                                      "0 R >> >> >>",
                                      {"stream:/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Group << /S "
                                       "/Transparency >> /Resources << /ExtGState << /Lum << /SMask 8 0 R >> >> >>|"
                                       "/Lum gs 0 0 1 rg 0 0 50 50 re f",
                                       "stream:/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S "
                                       "/Transparency /CS /DeviceRGB >>|0.5 0.5 0.5 rg 0 0 100 100 re f",
                                       "<< /Type /Mask /S /Luminosity /G 7 0 R >>"})),
               100, 100, 100, 100);
    EXPECT_EQ(r.errorCount, 0u);
    // The page's paint: red at one half over white, inside the group's box
    // and beyond it.
    for (const double x : {25.0, 75.0}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(r.AtPage(x, 75, 0), 255);
        EXPECT_NEAR(r.AtPage(x, 75, 1), 128, 2);
    }
    EXPECT_EQ(r.AtPage(75, 25, 0), 255);
    EXPECT_NEAR(r.AtPage(75, 25, 1), 128, 2);
}

// A monitor that counts the operators it is asked about and leaves text out
// (as the conversion engine's page picture does).
class TextLeftOut : public DAL::Rendering::Monitor {
public:
    bool BeforeOperatorProcessing(const ADP::Content::Operator& op) override
    {
        ++asked[op.GetTypeId()];
        return op.GetTypeId() != ADP::Content::OP_Tj;
    }
    void EnteringXObjectForm(const std::string&) override { ++entered; }
    void ExitingXObjectForm(const std::string&) override {}
    bool Abort() override { return false; }

    std::map<std::int32_t, int> asked;
    int entered = 0;
};

// A transparency group under an opacity is drawn on its own before it is
// composited; a render's monitor still sees its content once and decides
// what paints, as for a form drawn object by object.
TEST_F(RendererTransparencyTest, AMonitorSeesATransparencyGroupOnceAndDecidesWhatPaints)
{
    const std::string pdf = OnePagePdf(
        "/Half gs /Gr Do", "<< /XObject << /Gr 6 0 R >> /ExtGState << /Half << /ca 0.5 >> >> >>",
        {"stream:/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency >> /Resources << /Font "
         "<< /F1 7 0 R >> >>|0 0 1 rg 0 0 50 50 re f BT /F1 40 Tf 0 60 Td (MM) Tj ET",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>"});
    auto& renderer = RendererFor(pdf);
    Rendered out;
    out.width = out.height = 100;
    out.pixels.assign(100 * 100 * 3, 0);
    DAL::Rendering::PixArray array(out.pixels.data(), 100, 100, DAL::CM_RGB, DAL::CS_SRGB, {});
    TextLeftOut monitor;
    renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_OUTWARD, &monitor, 0);
    EXPECT_EQ(renderer.GetErrorCount(), 0u);
    EXPECT_EQ(monitor.asked[ADP::Content::OP_f], 1);
    EXPECT_EQ(monitor.asked[ADP::Content::OP_Tj], 1);
    EXPECT_EQ(monitor.entered, 1);
    // Half blue over white; no text.
    EXPECT_NEAR(out.AtPage(25, 25, 0), 128, 2);
    EXPECT_EQ(out.AtPage(25, 25, 2), 255);
    for (int x = 0; x < 100; ++x)
        for (int y = 55; y < 100; ++y)
            ASSERT_EQ(out.AtPage(x, y, 0), 255) << x << ", " << y;
}

// A monitor that asks to stop at every check.
class StopAtOnce : public TextLeftOut {
public:
    bool Abort() override { return true; }
};

// A soft mask's group paints everything, text included, whatever the
// render's monitor leaves out of the page (the mask is no part of the
// page's content), and the monitor is not told of its operators; but a
// long group stops when the monitor asks the render to stop.
TEST_F(RendererTransparencyTest, ASoftMasksGroupPaintsAllItHoldsAndStopsWhenAsked)
{
    std::string group = "1 1 1 rg BT /F1 60 Tf 5 30 Td (II) Tj ET";
    for (int i = 0; i < 30; ++i)
        group += " 0 0 0 0 re n";
    const std::string pdf = OnePagePdf(
        "/Lum gs 0 0 1 rg 0 0 100 100 re f",
        "<< /ExtGState << /Lum << /SMask << /Type /Mask /S /Luminosity /G 6 0 R >> >> >> >>",
        {"stream:/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS /DeviceRGB >> "
         "/Resources << /Font << /F1 7 0 R >> >>|" +
             group,
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>"});
    auto& renderer = RendererFor(pdf);
    std::vector<std::uint8_t> pixels(100 * 100 * 3, 255);
    DAL::Rendering::PixArray array(pixels.data(), 100, 100, DAL::CM_RGB, DAL::CS_SRGB, {});
    TextLeftOut monitor;
    renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_OUTWARD, &monitor, 10);
    EXPECT_EQ(renderer.GetErrorCount(), 0u);
    EXPECT_EQ(monitor.asked[ADP::Content::OP_Tj], 0);
    EXPECT_EQ(monitor.asked[ADP::Content::OP_re], 1);
    // Blue where the mask's glyphs are, white elsewhere.
    int blue = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 3)
        blue += pixels[i] < 64 && pixels[i + 2] > 192;
    EXPECT_GT(blue, 200);
    StopAtOnce stop;
    try {
        renderer.Render(array, 0, 100, 0, 100, 0, 100, 0, 100, 0, DAL::BA_OUTWARD, &stop, 10);
        ADD_FAILURE() << "the render was not stopped";
    } catch (const Error& error) {
        EXPECT_EQ(error.Code(), ERR_ABORTED);
    }
}

} // namespace

// A soft mask set within a small clip is drawn only where that clip shows
// (what is painted under it stays within the clip), and masks what it
// masks as the same mask set before the clip: also set again within other
// clips under the same CTM (a mask drawn for one clip's box never serves
// another clip beyond it), within clips narrowed after it, and once drawn
// whole after two clips of their own.
TEST_F(RendererTransparencyTest, ASoftMaskSetWithinAClipMasksAsOneSetBeforeTheClip)
{
    // The group: a gray level of its own in each 10 x 10 square.
    std::string group;
    for (int i = 0; i < 100; ++i) {
        char square[96];
        std::snprintf(square, sizeof square, "%.2f g %d %d 10 10 re f ", (i * 37 % 100) / 100.0, (i % 10) * 10,
                      (i / 10) * 10);
        group += square;
    }
    const std::vector<std::string> objects = {
        "stream:/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS /DeviceGray >>|" +
        group};
    const std::string resources = "<< /ExtGState << /M << /SMask << /Type /Mask /S /Luminosity /G 6 0 R >> >> >> >>";
    const std::string clips[] = {
        "12.5 10.5 30 28 re W n ", "61.3 58 30 31 re W n ",   "50 20 m 62 20 l 62 32 l 56 38 l 50 32 l h W n ",
        "5.5 50.2 22 22 re W n ",  "12.5 10.5 30 28 re W n ", "30 40 m 80 45 l 55 90 l h W n 40 50 20 20 re W n ",
    };
    std::string within, before;
    for (std::size_t i = 0; i < sizeof clips / sizeof clips[0]; ++i) {
        char colour[48];
        std::snprintf(colour, sizeof colour, "%.2f 0.1 %.2f rg ", 0.2 + 0.1 * double(i), 0.9 - 0.1 * double(i));
        within += "q " + clips[i] + "/M gs " + colour + "0 0 100 100 re f Q ";
        before += "q /M gs " + clips[i] + colour + "0 0 100 100 re f Q ";
    }
    // A clip narrowed after the mask was set.
    within +=
        "q 60 5 35 35 re W n /M gs 0 0 0.5 rg 0 0 100 100 re f 70 10 m 90 12 l 80 30 l h W n 1 0 0 rg 0 0 100 100 "
        "re f Q";
    before += "q /M gs 60 5 35 35 re W n 0 0 0.5 rg 0 0 100 100 re f 70 10 m 90 12 l 80 30 l h W n 1 0 0 rg 0 0 100 "
              "100 re f Q";
    const std::string backdrop = "0.9 0.9 0.2 rg 0 0 100 100 re f ";
    const Rendered masked = Render(RendererFor(OnePagePdf(backdrop + within, resources, objects)), 200, 200, 100, 100);
    const Rendered reference =
        Render(RendererFor(OnePagePdf(backdrop + before, resources, objects)), 200, 200, 100, 100);
    EXPECT_EQ(masked.errorCount, 0u);
    ASSERT_EQ(masked.pixels.size(), reference.pixels.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < masked.pixels.size(); ++i)
        differing += masked.pixels[i] != reference.pixels[i];
    EXPECT_EQ(differing, 0u);
    // The mask shows: within the first clip the paint (red 51, blue 230)
    // is partly through over the backdrop (red 230, blue 51), and not at
    // all beyond the clips.
    const auto at = [&](double x, double y, unsigned c) {
        return int(reference.At(unsigned(x * 2), unsigned((100 - y) * 2), c));
    };
    EXPECT_GT(at(25, 25, 0), 61);
    EXPECT_LT(at(25, 25, 0), 220);
    EXPECT_GT(at(25, 25, 2), 61);
    EXPECT_LT(at(25, 25, 2), 220);
    EXPECT_EQ(at(5, 5, 0), 230);
    EXPECT_EQ(at(5, 5, 2), 51);
}
