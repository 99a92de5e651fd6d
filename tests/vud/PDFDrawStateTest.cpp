// The content interpreter on content written here: the graphics-state
// operators, colours, clips, form XObjects, marked content, image
// rectangles, the rotation rule, and damaged or hostile content.

#include "PDFDrawTestSupport.h"

#include "converter/input/PDF/Resource.h"

#include "DOD/ADP/ColorSpace.h"
#include "DOD/IO/ConstStringBuffer.h"

using namespace PDFSourceTest;
using namespace PDFDrawTest;

namespace {

std::string Gray(int w, int h)
{
    return std::string(std::size_t(w) * h, '\x80');
}

std::string ImageObject(int w, int h)
{
    return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
           " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " + std::to_string(w * h) + " >>\nstream\n" +
           Gray(w, h) + "\nendstream";
}

std::string FormObject(const std::string& content, const std::string& extra = "")
{
    return "<< /Type /XObject /Subtype /Form /BBox [0 0 1000 1000] " + extra + " /Length " +
           std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// Page resources: images /Im (20 x 10) and /Big (40 x 30), a form /F whose
// content and entries each test gives, ExtGStates and colour spaces.
std::vector<std::pair<int, std::string>> Objects(const std::string& form, const std::string& formEntries = "")
{
    return {
        {10, ImageObject(20, 10)},
        {11, ImageObject(40, 30)},
        {12, FormObject(form, formEntries)},
        {13, "<< /Type /ExtGState /LW 5 >>"},
        {14, "<< /Type /ExtGState /CA 0.5 /ca 0.5 >>"},
        {15, ImageObject(10, 10)},
        {16, FormObject("/Self Do", "/Resources << /XObject << /Self 16 0 R >> >>")},
        {17, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Function << /FunctionType 2 /Domain [0 1] "
             "/C0 [0 0 0] /C1 [1 1 1] /N 1 >> >>"},
    };
}

const std::string kResources = "/Resources << /XObject << /Im 10 0 R /Big 11 0 R /F 12 0 R /Small 15 0 R /Loop 16 0 R "
                               ">> /ExtGState << /LW 13 0 R /Half 14 0 R >> /Shading << /Sh 17 0 R >> >>";

class PDFDraw : public PDFSource {
protected:
    std::unique_ptr<VUD::PDF::Document> doc;

    VUD::PDF::Draw& Run(const std::string& content, const std::string& form = "", const std::string& formEntries = "",
                        const std::string& resources = kResources)
    {
        doc = OpenBytes(OnePage(resources, content, Objects(form, formEntries)));
        GlyphPass(*doc);
        return DrawerOf(*doc);
    }
};

// The initial matrix of a 612 x 792 page.
const agg::trans_affine kPage(1, 0, 0, -1, 0, 792);

bool Same(const agg::trans_affine& a, const agg::trans_affine& b)
{
    return a.is_equal(b, 1e-9);
}

} // namespace

TEST_F(PDFDraw, GraphicsStateOperators)
{
    struct Case {
        const char* name;
        std::string content;
        agg::trans_affine ctm;
        double lineWidth;
    };
    const std::vector<Case> cases = {
        {"q cm Q restores the matrix", "q 2 0 0 2 10 10 cm Q", kPage, 1.0},
        {"cm applies its operand first", "1 0 0 1 10 20 cm 2 0 0 2 0 0 cm",
         agg::trans_affine(2, 0, 0, 2, 0, 0) * agg::trans_affine(1, 0, 0, 1, 10, 20) * kPage, 1.0},
        {"Q without q at page level", "Q Q 0.5 w", kPage, 0.5},
        {"w inside q is undone by Q", "q 3 w Q", kPage, 1.0},
        {"gs with only LW changes nothing", "/LW gs", kPage, 1.0},
        {"a missing ExtGState changes nothing", "2 w /Missing gs", kPage, 2.0},
        {"q without Q inside a form stays there", "/F Do", kPage, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUD::PDF::Draw& draw = Run(c.content, "q 3 0 0 3 0 0 cm 7 w");
        EXPECT_TRUE(Same(draw.pState->CTM, c.ctm));
        EXPECT_DOUBLE_EQ(draw.pState->LineWidth, c.lineWidth);
        EXPECT_EQ(draw.GetErrorCount(), 0u);
    }
}

TEST_F(PDFDraw, AlphaFromExtGState)
{
    VUD::PDF::Draw& draw = Run("/Half gs 1 0 0 rg 0 0 1 RG");
    EXPECT_EQ(draw.pState->FillColor, 0x7FFF0000u);
    EXPECT_EQ(draw.pState->StrokeColor, 0x7F0000FFu);
    EXPECT_DOUBLE_EQ(draw.pState->FillAlpha, 0.5);

    // A saved copy carries the alpha into both colours.
    draw.pState->FillColor = 0xFF00FF00;
    VUD::PDF::GraphicsState copy(*draw.pState);
    EXPECT_EQ(copy.FillColor, 0x7F00FF00u);
    EXPECT_EQ(VUD::PDF::Draw::ApplyAlpha(copy.FillColor, 1.0), 0xFF00FF00u);
}

TEST_F(PDFDraw, ColourOperators)
{
    const std::string resources = kResources;
    struct Case {
        const char* name;
        std::string content;
        VUD::Color fill;
        DOD::ADP::ColorSpace::Type fillSpace;
        bool pattern;
    };
    using CS = DOD::ADP::ColorSpace;
    const std::vector<Case> cases = {
        {"pattern fill", "/Pattern cs /P0 scn", 0xFF808080, CS::TYPE_PATTERN, true},
        {"an undefined space is DeviceGray", "1 0 0 rg /CS0 cs", 0xFF000000, CS::TYPE_DEVICE_GRAY, false},
        {"q g Q restores colour and space", "0 0 1 rg q 0.2 g Q", 0xFF0000FF, CS::TYPE_DEVICE_RGB, false},
        {"the last cs decides the pattern flag", "/Pattern CS /DeviceRGB cs", 0xFF000000, CS::TYPE_DEVICE_RGB, false},
        {"sc in RGB", "/DeviceRGB cs 0 1 0 sc", 0xFF00FF00, CS::TYPE_DEVICE_RGB, false},
        {"g", "1 g", 0xFFFFFFFF, CS::TYPE_DEVICE_GRAY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUD::PDF::Draw& draw = Run(c.content, "", "", resources);
        EXPECT_EQ(draw.pState->FillColor, c.fill);
        ASSERT_FALSE(draw.pState->FillColorSpace.IsEmpty());
        EXPECT_EQ(draw.pState->FillColorSpace->type, c.fillSpace);
        EXPECT_EQ(draw.bPatternColor, c.pattern);
        EXPECT_EQ(draw.GetErrorCount(), 0u);
    }
    // With patterns on, a pattern space asks for the background picture.
    VUD::PDF::Draw& draw = Run("/Pattern cs /P0 scn");
    ASSERT_TRUE(doc->ConvOptions.GetShadingTilingOn());
    EXPECT_TRUE(draw.pPage->NeedsBackgroundImage);
    EXPECT_TRUE(draw.pPage->HasShadingOrPattern);
}

// A page that sets thousands of device colours (every family, both sides,
// values that repeat and values that do not) ends on the colour that the
// last operators give when they stand alone.
TEST_F(PDFDraw, DeviceColoursAfterThousandsOfOthers)
{
    std::string many;
    for (int i = 0; i < 3000; ++i) {
        const double v = (i * 37 % 1000) / 999.0;
        const std::string t = std::to_string(v);
        const std::string u = std::to_string(1 - v);
        switch (i % 6) {
        case 0: many += t + " " + u + " 0.5 rg\n"; break;
        case 1: many += t + " 0 " + u + " 0.1 k\n"; break;
        case 2: many += t + " g\n"; break;
        case 3: many += u + " 0.2 " + t + " RG\n"; break;
        case 4: many += "0 " + t + " 0.3 " + u + " K\n"; break;
        default: many += u + " G\n"; break;
        }
    }
    const char* const lasts[] = {
        "1 0 0 rg 0 0 1 RG",
        "0.5 g 0.5 G", // the components of the next two, in another family
        "0.5 0.5 0.5 rg 0.5 0.5 0.5 RG",
        "0.5 0.5 0.5 0.5 k 0.5 0.5 0.5 0.5 K",
        "0.123 0.456 0.789 rg 0.9 0.8 0.7 0.6 K",
        "0 0 0 1 k 1 1 1 rg 0.3 G", // the last of each side counts
        "0.2 0.3 0.4 rg -0 G",
    };
    for (const char* last : lasts) {
        SCOPED_TRACE(last);
        const VUD::Color fill = Run(last).pState->FillColor;
        const VUD::Color stroke = Run(last).pState->StrokeColor;
        const auto fillSpace = Run(last).pState->FillColorSpace->type;
        VUD::PDF::Draw& draw = Run(many + last);
        EXPECT_EQ(draw.pState->FillColor, fill);
        EXPECT_EQ(draw.pState->StrokeColor, stroke);
        EXPECT_EQ(draw.pState->FillColorSpace->type, fillSpace);
        EXPECT_EQ(draw.GetErrorCount(), 0u);
        // And after q ... Q the colour of before the q comes back.
        VUD::PDF::Draw& saved = Run(std::string(last) + " q\n" + many + "Q");
        EXPECT_EQ(saved.pState->FillColor, fill);
        EXPECT_EQ(saved.pState->StrokeColor, stroke);
    }
    // Gray, RGB and CMYK of the same components are three colours, each
    // as it is alone.
    const auto fillOf = [&](const std::string& content) { return Run(content).pState->FillColor; };
    const VUD::Color grey = fillOf("0.5 g");
    const VUD::Color rgbGrey = fillOf("0.5 0.5 0.5 rg");
    EXPECT_EQ(fillOf("0.5 0.5 0.5 rg 0.5 g"), grey);
    EXPECT_EQ(fillOf("0.5 g 0.5 0.5 0.5 rg"), rgbGrey);
    const VUD::Color cmykRed = fillOf("1 0 0 0 k");
    EXPECT_NE(fillOf("1 0 0 rg"), cmykRed);
    EXPECT_EQ(fillOf("1 0 0 0 k 1 0 0 rg"), 0xFFFF0000u);
    EXPECT_EQ(fillOf("1 0 0 rg 1 0 0 0 k"), cmykRed);
}

TEST_F(PDFDraw, ClipsTakeTheRuleOfTheirW)
{
    // Page space: y = 792 - user y. Two nested squares of 100 and 50.
    const std::string squares = "0 0 100 100 re 25 25 50 50 re ";
    struct Case {
        const char* name;
        std::string content;
        double area;
        std::vector<double> bounds;
    };
    const std::vector<Case> cases = {
        {"W n", "10 20 30 40 re W n", 1200, {10, 732, 40, 772}},
        {"W f clips with the rectangle filled", "10 20 30 40 re W f", 1200, {10, 732, 40, 772}},
        {"W* f clips even-odd", squares + "W* f", 7500, {0, 692, 100, 792}},
        {"W f* clips non-zero", squares + "W f*", 10000, {0, 692, 100, 792}},
        {"W* B clips even-odd", squares + "W* B", 7500, {0, 692, 100, 792}},
        {"nested clips", "0 0 100 100 re W n 50 50 100 100 re W n", 2500, {50, 692, 100, 742}},
        {"Q restores the clip", "q 0 0 100 100 re W n Q", 612.0 * 792, {0, 0, 612, 792}},
        {"a path after the clip is not clipped by it", "0 0 10 10 re W n 0 0 500 500 re f", 100, {0, 782, 10, 792}},
        {"re with a negative height", "10 50 30 -40 re W n", 1200, {10, 742, 40, 782}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUD::PDF::Draw& draw = Run(c.content);
        EXPECT_NEAR(std::fabs(SignedArea(draw.pState->ClipPath)), c.area, 0.5);
        const std::vector<double> b = Bounds(draw.pState->ClipPath);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(b[i], c.bounds[i], 0.01) << i;
        EXPECT_FALSE(draw.bClipPending);
    }
}

TEST_F(PDFDraw, FormsDrawInPlace)
{
    struct Case {
        const char* name;
        std::string page;
        std::string form;
        std::string formEntries;
        // Width and height of each image glyph, in order.
        std::vector<std::pair<double, double>> boxes;
    };
    const std::vector<Case> cases = {
        {"the form matrix doubles what it draws",
         "q 20 0 0 10 0 0 cm /F Do Q",
         "/Im Do",
         "/Matrix [2 0 0 2 0 0]",
         {{40, 20}}},
        {"the form's own resources, then the page's",
         "q 20 0 0 10 0 0 cm /F Do /Im Do Q",
         "/Im Do",
         "/Resources << /XObject << /Im 11 0 R >> >>",
         {{20, 10}, {20, 10}}},
        {"q without Q in a form leaves the page's matrix",
         "q 20 0 0 10 0 0 cm /F Do /Im Do Q",
         "q 3 0 0 3 0 0 cm",
         "",
         {{20, 10}}},
        {"Q Q in a form cannot reach the page's states",
         "q 20 0 0 10 0 0 cm q 2 0 0 2 0 0 cm /F Do /Im Do Q Q",
         "Q Q",
         "",
         {{40, 20}}},
        {"a form that draws itself ends", "q 20 0 0 10 0 0 cm /Loop Do /Im Do Q", "", "", {{20, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphRecorder recorder;
        Run(c.page, c.form, c.formEntries);
        const auto images = recorder.Images();
        ASSERT_EQ(images.size(), c.boxes.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            EXPECT_NEAR(images[i].fWidth, c.boxes[i].first, 0.01);
            EXPECT_NEAR(images[i].fHeight, c.boxes[i].second, 0.01);
        }
    }
    // The form's own image is the 40 x 30 one, the page's the 20 x 10.
    GlyphRecorder recorder;
    Run("q 20 0 0 10 0 0 cm /F Do /Im Do Q", "/Im Do", "/Resources << /XObject << /Im 11 0 R >> >>");
    ASSERT_EQ(recorder.Images().size(), 2u);
    EXPECT_EQ(recorder.Images()[0].pImage->width, 40u);
    EXPECT_EQ(recorder.Images()[1].pImage->width, 20u);
}

TEST_F(PDFDraw, ImagePlacement)
{
    struct Case {
        const char* name;
        std::string cm;
        unsigned rotation;
        bool flipped;
        float x, y, w, h;
    };
    // y of a glyph is its bottom in page space (y down).
    const std::vector<Case> cases = {
        {"upright", "100 0 0 50 10 20 cm", 0, false, 10, 772, 100, 50},
        {"flipped vertically", "100 0 0 -50 10 70 cm", 0, true, 10, 772, 100, 50},
        {"turned 180", "-100 0 0 -50 110 70 cm", 180, false, 110, 772, -100, 50},
        // In page space (y down) these turn the other way.
        {"turned 270", "0 -50 100 0 10 70 cm", 270, false, 10, 772, 100, 50},
        {"turned 90", "0 50 -100 0 110 20 cm", 90, false, 10, 772, 100, 50},
        {"partly off the left edge", "100 0 0 50 -50 20 cm", 0, false, 0, 772, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphRecorder recorder;
        Run("q " + c.cm + " /Im Do Q");
        const auto images = recorder.Images();
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].uImageRotation, c.rotation);
        EXPECT_EQ(images[0].bImageFlipped, c.flipped);
        EXPECT_EQ(images[0].iClipId, -1);
        if (c.rotation == 0) {
            EXPECT_NEAR(images[0].fX, c.x, 0.01);
            EXPECT_NEAR(images[0].fY, c.y, 0.01);
            EXPECT_NEAR(images[0].fWidth, c.w, 0.01);
            EXPECT_NEAR(images[0].fHeight, c.h, 0.01);
        }
    }
    // Half of the image off the page: the crop keeps the right half.
    GlyphRecorder recorder;
    Run("q 100 0 0 50 -50 20 cm /Im Do Q");
    ASSERT_EQ(recorder.Images().size(), 1u);
    ASSERT_TRUE(recorder.Images()[0].bHasCrop);
    EXPECT_NEAR(recorder.Images()[0].rCrop.left, 0.5, 1e-6);
    EXPECT_NEAR(recorder.Images()[0].rCrop.right, 1.0, 1e-6);
}

TEST_F(PDFDraw, SmallImagesAndRepeats)
{
    GlyphRecorder recorder;
    VUD::PDF::Draw& draw = Run("q 50 0 0 50 0 0 cm /Small Do /Im Do Q");
    ASSERT_EQ(recorder.Images().size(), 1u);
    EXPECT_EQ(recorder.Images()[0].pImage->width, 20u);
    EXPECT_TRUE(draw.pPage->bImagesInBackground);
    EXPECT_EQ(draw.pPage->ImageCount, 2);

    // The same operator handled twice in one drawing gives one glyph.
    const DOD::ADP::Content::Operator_Do op("Im");
    const std::size_t before = recorder.Images().size();
    draw.SubFunc_DrawOperators_Do_and_BI(draw.pPDFPage->GetCurrentResources()->GetObjectNamedImage("Im"));
    const bool again =
        draw.SubFunc_DrawOperators_Do_and_BI(draw.pPDFPage->GetCurrentResources()->GetObjectNamedImage("Im"));
    EXPECT_FALSE(again);
    EXPECT_LE(recorder.Images().size(), before + 1);
}

TEST_F(PDFDraw, ActualText)
{
    struct Case {
        const char* name;
        std::string content;
        std::u16string text;
        bool active;
    };
    const std::vector<Case> cases = {
        {"UTF-16BE", "/Span << /ActualText <FEFF00410042> >> BDC", u"AB", true},
        {"UTF-16LE", "/Span << /ActualText <FFFE41004200> >> BDC", u"AB", true},
        {"a trailing odd byte is dropped", "/Span << /ActualText <FEFF004100> >> BDC", u"A", true},
        {"a line feed empties it", "/Span << /ActualText <FEFF0041000A> >> BDC", u"", false},
        {"a tab is kept", "/Span << /ActualText <FEFF00410009> >> BDC", u"A\t", true},
        {"no byte-order mark", "/Span << /ActualText (AB) >> BDC", u"", false},
        {"properties by name", "/Span /MC0 BDC", u"", false},
        {"an enclosing sequence keeps its text",
         "/Span << /ActualText <FEFF0041> >> BDC /Span << /ActualText <FEFF0042> >> BDC", u"A", true},
        {"EMC ends it", "/Span << /ActualText <FEFF0041> >> BDC EMC", u"", false},
        // Only the EMC of the section that gave the text ends it.
        {"EMC of a nested BMC leaves it", "/Span << /ActualText <FEFF0041> >> BDC /X BMC EMC", u"A", true},
        {"EMC of a nested BDC leaves it", "/Span << /ActualText <FEFF0041> >> BDC /P << /MCID 1 >> BDC EMC", u"A",
         true},
        {"the section's own EMC after nested ones ends it",
         "/Span << /ActualText <FEFF0041> >> BDC /X BMC EMC /P << /MCID 1 >> BDC EMC EMC", u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUD::PDF::Draw& draw = Run("/Span << >> BDC EMC " + c.content);
        EXPECT_EQ(draw.sActualText, c.text);
        EXPECT_EQ(draw.bActualTextActive, c.active);
    }
}

TEST(PDFDrawImageRects, MergeRule)
{
    struct Rect {
        int l, t, r, b;
    };
    struct Case {
        const char* name;
        std::vector<Rect> added;
        std::vector<Rect> result;
    };
    const std::vector<Case> cases = {
        {"overlapping merge", {{10, 10, 20, 20}, {15, 15, 30, 30}}, {{10, 10, 30, 30}}},
        {"apart stay apart, later first", {{0, 0, 5, 5}, {40, 40, 50, 50}}, {{40, 40, 50, 50}, {0, 0, 5, 5}}},
        {"one joining two", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10}}, {{0, 0, 30, 10}}},
        {"a chain collapses", {{0, 0, 10, 10}, {30, 0, 40, 10}, {20, 0, 25, 10}, {8, 0, 32, 10}}, {{0, 0, 40, 10}}},
        {"zero width widened", {{10, 0, 10, 5}}, {{9, 0, 11, 5}}},
        {"zero height widened", {{0, 7, 5, 7}}, {{0, 6, 5, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::list<VUD::ImageRect> rects;
        int z = 1;
        for (const Rect& r : c.added)
            VUD::PDF::AddImageRect(r.l, r.t, r.r, r.b, rects, z++, true);
        ASSERT_EQ(rects.size(), c.result.size());
        auto it = rects.begin();
        for (const Rect& r : c.result) {
            EXPECT_EQ(it->iLeft, r.l);
            EXPECT_EQ(it->iTop, r.t);
            EXPECT_EQ(it->iRight, r.r);
            EXPECT_EQ(it->iBottom, r.b);
            ++it;
        }
    }
    // Without merging every rectangle is its own entry, the newest first.
    std::list<VUD::ImageRect> rects;
    VUD::PDF::AddImageRect(0, 0, 10, 10, rects, 1, false);
    VUD::PDF::AddImageRect(5, 5, 15, 15, rects, 2, false);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects.front().iId, 2);
}

TEST(PDFDrawRotation, AutomaticRotationRule)
{
    struct Case {
        int c0, c90, c180, c270;
        unsigned angle;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0},    {1, 11, 0, 0, 90},   {1, 10, 0, 0, 0},  {1, 0, 0, 11, 270},
        {1, 0, 11, 0, 180}, {0, 5, 5, 0, 0},     {0, 5, 0, 5, 0},   {0, 6, 5, 5, 90},
        {10, 100, 0, 0, 0}, {10, 101, 0, 0, 90}, {0, 0, 3, 2, 180}, {0, 2, 3, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VUD::PDF::Draw::AutoRotationAngle(c.c0, c.c90, c.c180, c.c270), c.angle)
            << c.c0 << " " << c.c90 << " " << c.c180 << " " << c.c270;

    // The body text's turn, weighed on the content as drawn: glyphs and
    // lines at 0, 90, 180 and 270 degrees, and the file's own turn.
    struct Body {
        std::int32_t glyphs[4];
        std::int32_t lines[4];
        unsigned file;
        unsigned angle;
    };
    const std::vector<Body> bodies = {
        // Nothing turned, or nothing at all.
        {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0},
        {{200, 0, 0, 0}, {8, 0, 0, 0}, 90, 0},
        // Only turned text: it is the body, however few its lines.
        {{0, 33, 0, 0}, {0, 1, 0, 0}, 0, 90},
        {{0, 0, 0, 47}, {0, 0, 0, 1}, 0, 270},
        // More than ten times the upright glyphs (a folio beside a turned
        // line) turn as the counts alone say.
        {{2, 47, 0, 0}, {1, 1, 0, 0}, 0, 90},
        {{10, 0, 603, 0}, {2, 0, 5, 0}, 0, 180},
        // One upright line beside two turned ones of four times its glyphs:
        // the upright line stays text, even where the file shows the turned
        // ones upright.
        {{31, 119, 0, 0}, {1, 2, 0, 0}, 0, 0},
        {{31, 119, 0, 0}, {1, 2, 0, 0}, 90, 0},
        // Turned column headings over upright rows and a caption.
        {{56, 90, 0, 0}, {4, 6, 0, 0}, 90, 0},
        // A turned axis label beside upright tick labels.
        {{20, 40, 0, 0}, {2, 1, 0, 0}, 90, 0},
        // A table or a figure's caption set turned on a portrait page, a
        // running head and a folio upright.
        {{26, 199, 0, 0}, {2, 4, 0, 0}, 0, 90},
        {{21, 180, 0, 0}, {2, 6, 0, 0}, 0, 90},
        // The short labels of a turned drawing beside an upright caption are
        // no lines of text ...
        {{90, 121, 0, 0}, {3, 21, 0, 0}, 0, 0},
        {{31, 90, 0, 0}, {2, 8, 0, 0}, 0, 0},
        // ... unless the file shows them upright.
        {{64, 0, 0, 191}, {1, 0, 0, 10}, 270, 270},
        {{64, 0, 0, 191}, {1, 0, 0, 10}, 90, 0},
        // One turned sentence beside a running head and its folio (one
        // short upright line) is the body where the file shows it upright;
        // not as drawn, nor beside two upright lines or a line of text.
        {{13, 94, 0, 0}, {1, 1, 0, 0}, 90, 90},
        {{13, 0, 0, 94}, {1, 0, 0, 1}, 270, 270},
        {{13, 94, 0, 0}, {1, 1, 0, 0}, 0, 0},
        {{13, 94, 0, 0}, {1, 1, 0, 0}, 270, 0},
        {{13, 94, 0, 0}, {2, 1, 0, 0}, 90, 0},
        {{20, 94, 0, 0}, {1, 1, 0, 0}, 90, 0},
        {{13, 19, 0, 0}, {1, 1, 0, 0}, 90, 0},
        // Upright text of more than a few lines is a body of its own.
        {{249, 486, 0, 0}, {10, 10, 0, 0}, 0, 0},
        {{90, 810, 0, 0}, {4, 21, 0, 0}, 90, 0},
        // More turned glyphs than upright ones in a few lines only.
        {{20, 173, 0, 0}, {2, 2, 0, 0}, 90, 0},
        {{20, 173, 0, 0}, {2, 3, 0, 0}, 0, 0},
        {{20, 173, 0, 0}, {3, 4, 0, 0}, 0, 90},
        // Not more turned glyphs than upright ones.
        {{100, 100, 0, 0}, {1, 20, 0, 0}, 90, 0},
        // The direction of the turn is that of most turned glyphs; a tie
        // for the most turns nothing.
        {{20, 30, 0, 90}, {1, 1, 0, 4}, 0, 270},
        {{10, 50, 0, 50}, {1, 9, 0, 9}, 90, 0},
        {{10, 30, 70, 0}, {1, 9, 2, 0}, 0, 0},
    };
    for (const Body& c : bodies)
        EXPECT_EQ(VUD::PDF::Draw::BodyTextTurn(c.glyphs, c.lines, c.file), c.angle)
            << c.glyphs[0] << " " << c.glyphs[1] << " " << c.glyphs[2] << " " << c.glyphs[3] << " / " << c.lines[0]
            << " " << c.lines[1] << " " << c.lines[2] << " " << c.lines[3] << " / " << c.file;

    // Baselines more than two points apart are lines of their own.
    struct Lines {
        std::set<std::int32_t> baselines;
        std::int32_t lines;
    };
    const std::vector<Lines> lines = {
        {{}, 0}, {{100}, 1}, {{100, 101, 102}, 1}, {{100, 102, 105}, 2}, {{100, 114, 128, 142}, 4}, {{-20, -17}, 2},
    };
    for (const Lines& c : lines)
        EXPECT_EQ(VUD::PDF::Draw::LinesOf(c.baselines), c.lines) << c.baselines.size();
}

TEST_F(PDFDraw, DamagedContentEndsOnlyItsOperator)
{
    struct Case {
        const char* name;
        std::string content;
        std::string extraResources;
        std::size_t errors;
        VUD::Color fill = 0xFF0000FF;
    };
    const std::vector<Case> cases = {
        // rg with two operands fails the reader's operand check: kept as an
        // undocumented operator and passed over like an unknown one.
        {"rg with two operands", "0 0 1 rg 1 0 rg", "", 0},
        {"four components in RGB", "/DeviceRGB cs 0 0 1 sc 1 0 0 0 sc", "", 1},
        {"scn that does not fit its space", "/DeviceRGB cs 0 0 1 scn 1 scn", "", 1},
        // A space the resources cannot give is DeviceGray.
        {"Indexed without a lookup", "0 0 1 rg /Idx cs 0 sc", "/Idx [/Indexed /DeviceRGB 1]", 0, 0xFF000000},
        {"an image of garbage", "0 0 1 rg q 10 0 0 10 0 0 cm /Bad Do Q", "", 0},
        {"a form of garbage", "0 0 1 rg /Junk Do", "", 0},
        // Resources the library cannot read as what they claim are not found.
        {"an image without data", "0 0 1 rg q 10 0 0 10 0 0 cm /NoData Do Q", "", 0},
        {"an image of negative width", "0 0 1 rg q 10 0 0 10 0 0 cm /Negative Do Q", "", 0},
        {"a form with a broken matrix", "0 0 1 rg /BadMatrix Do", "", 0},
        {"a colour space of the wrong kind", "0 0 1 rg /Odd cs", "/Odd 5", 0, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string resources =
            "/Resources << /XObject << /Bad 20 0 R /Junk 21 0 R /NoData 22 0 R /Negative 23 0 R /BadMatrix 24 0 R >> "
            "/ColorSpace << " +
            c.extraResources + " >> >>";
        std::vector<std::pair<int, std::string>> objects = {
            {20, "<< /Type /XObject /Subtype /Image /Width 30 /Height 30 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                 "/Filter /FlateDecode /Length 6 >>\nstream\ngarbag\nendstream"},
            {21, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 12 >>\nstream\n(( [ << /q Tj\nendstream"},
            {22,
             "<< /Type /XObject /Subtype /Image /Width 30 /Height 30 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>"},
            {23, "<< /Type /XObject /Subtype /Image /Width -5 /Height 30 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                 "/Length 3 >>\nstream\nabc\nendstream"},
            {24, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [1 0 (x)] /Length 6 >>\nstream\n2 0 0 rg\n"
                 "endstream"},
        };
        doc = OpenBytes(OnePage(resources, c.content + " 0.25 w", objects));
        GlyphPass(*doc);
        VUD::PDF::Draw& draw = DrawerOf(*doc);
        // The operators after the failure ran; the colour set before stays.
        EXPECT_DOUBLE_EQ(draw.pState->LineWidth, 0.25);
        EXPECT_EQ(draw.pState->FillColor, c.fill);
        EXPECT_EQ(draw.GetErrorCount(), c.errors);
        EXPECT_TRUE(Same(draw.pState->CTM, kPage));
    }
}

TEST_F(PDFDraw, HostileContentEnds)
{
    // A million unbalanced q: only the first kMaxSavedStates are kept.
    std::string content;
    content.reserve(2000100);
    for (int i = 0; i < 1000000; ++i)
        content += "q\n";
    content += "0.25 w";
    VUD::PDF::Draw& draw = Run(content);
    EXPECT_DOUBLE_EQ(draw.pState->LineWidth, 0.25);
    EXPECT_TRUE(draw.vStates.empty());

    // A form that draws itself is recorded once it is refused.
    VUD::PDF::Draw& loop = Run("/Loop Do 0.5 w");
    EXPECT_DOUBLE_EQ(loop.pState->LineWidth, 0.5);
    ASSERT_GE(loop.GetErrorCount(), 1u);
    EXPECT_EQ(loop.GetErrors()[0].code, VUD::ERR_PDF_STRUCTURE);
}

TEST_F(PDFDraw, StackBeyondItsBound)
{
    // Past the bound q only counts and Q only uncounts: the state saved at
    // the bottom still comes back.
    std::string content = "2 w ";
    const std::size_t depth = VUD::PDF::Draw::kMaxSavedStates + 10;
    for (std::size_t i = 0; i < depth; ++i)
        content += "q ";
    content += "7 w ";
    for (std::size_t i = 0; i < depth; ++i)
        content += "Q ";
    VUD::PDF::Draw& draw = Run(content);
    EXPECT_DOUBLE_EQ(draw.pState->LineWidth, 2.0);
}

TEST_F(PDFDraw, ZOrderAndProgressAgreeWithTheRenderer)
{
    // Numbering: every operator, those inside forms and the Do that enters
    // one. The glyph pass and the background pass end on the same number.
    doc = OpenBytes(OnePage(kResources, "q 1 0 0 1 0 0 cm /F Do Q 0 0 10 10 re f", Objects("0 g 1 1 5 5 re f")));
    VUD::PDF::Draw& draw = DrawerOf(*doc);
    GlyphPass(*doc);
    const int glyphPass = draw.iZOrder;
    EXPECT_EQ(glyphPass, 4 + 3 + 2);
    doc->Pages[0]->Flush(true, true);
    VUD::Draw& base = draw;
    base.GetBackgroundImage(doc->Pages[0], false, false, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(draw.iZOrder, glyphPass);
}

namespace {

// The renderer's questions for the operators of `content`, asked after a
// glyph pass has set up the page; the answer for the last one.
bool Answers(VUD::PDF::Draw& draw, const std::string& content, bool imagesAsTokens = false)
{
    const std::string bytes = content;
    DOD::ADP::Content::Operators operators(DOD::PDF_VERSION_1_7, DOD::COS::Compression(), false);
    operators.Load(std::make_shared<DOD::IO::ConstStringBuffer>(bytes));
    draw.bGlyphPass = false;
    draw.bBackgroundPass = true;
    draw.bImagesAsTokens = imagesAsTokens;
    bool answer = false;
    for (const DOD::ADP::Content::Operator* op : operators.GetOperators())
        answer = draw.BeforeOperatorProcessing(*op);
    return answer;
}

} // namespace

TEST_F(PDFDraw, PaintDecisionsOfTheBackgroundPass)
{
    struct Case {
        const char* name;
        std::string content;
        bool imagesAsTokens;
        bool painted;
    };
    const std::vector<Case> cases = {
        {"a fill", "0 0 10 10 re f", false, true},
        {"a pattern fill is left to the renderer", "/Pattern cs /P0 scn 0 0 10 10 re f", false, true},
        {"text is not painted", "BT", false, false},
        {"a shading", "/Sh sh", false, true},
        {"a large image with the image switch", "20 0 0 10 0 0 cm /Im Do", true, false},
        {"a large image without it", "20 0 0 10 0 0 cm /Im Do", false, true},
        {"an image of 10 x 10 pixels", "20 0 0 10 0 0 cm /Small Do", true, true},
        {"a stroke", "0 0 m 10 10 l S", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUD::PDF::Draw& draw = Run("");
        doc->ConvOptions.SetRotatedCharsToBkgrnd(false);
        doc->ConvOptions.SetUnrecgnCharsAsImage(false);
        EXPECT_EQ(Answers(draw, c.content, c.imagesAsTokens), c.painted);
        EXPECT_EQ(draw.aggPath.total_vertices(), 0u);
    }

    // A fill at half alpha is painted with alpha byte 127; one whose number
    // the analysis took over is not painted.
    VUD::PDF::Draw& draw = Run("");
    EXPECT_TRUE(Answers(draw, "/Half gs 1 0 0 rg 0 0 10 10 re f"));
    EXPECT_EQ(draw.pState->FillColor, 0x7FFF0000u);
    VUD::Page::ZOrdLineXY line;
    line.iZOrder = draw.iZOrder + 2;
    draw.pPage->ZOrderTable.push_back(line);
    EXPECT_FALSE(Answers(draw, "0 0 10 10 re f"));
    EXPECT_TRUE(Answers(draw, "0 0 10 10 re f"));

    // sh marks the page.
    VUD::PDF::Draw& shading = Run("/Sh sh");
    EXPECT_TRUE(shading.pPage->NeedsBackgroundImage);
    EXPECT_TRUE(shading.pPage->HasShadingOrPattern);
}

TEST_F(PDFDraw, FormsEnteredByTheRenderer)
{
    VUD::PDF::Draw& draw = Run("", "", "/Matrix [2 0 0 2 0 0] /Resources << >>");
    try {
        draw.ExitingXObjectForm("F");
        ADD_FAILURE() << "no error at page level";
    } catch (const VUD::Error& error) {
        EXPECT_EQ(error.Code(), VUD::ERR_INCONSISTENCY);
    }
    // A form the resources lack keeps the state and resources balanced and
    // takes one number; its operators are painted as they are.
    const int before = draw.iZOrder;
    const auto resources = draw.pPDFPage->GetCurrentResources();
    draw.EnteringXObjectForm("Nope");
    EXPECT_EQ(draw.iZOrder, before + 1);
    EXPECT_TRUE(Answers(draw, "5 w BT"));
    EXPECT_EQ(draw.iZOrder, before + 1);
    draw.ExitingXObjectForm("Nope");
    EXPECT_DOUBLE_EQ(draw.pState->LineWidth, 1.0);
    EXPECT_EQ(draw.pPDFPage->GetCurrentResources(), resources);

    // A form that is found: its matrix and resources, then the page's again.
    draw.EnteringXObjectForm("F");
    EXPECT_TRUE(Same(draw.pState->CTM, agg::trans_affine(2, 0, 0, 2, 0, 0) * kPage));
    EXPECT_NE(draw.pPDFPage->GetCurrentResources(), resources);
    Answers(draw, "q 3 w");
    draw.ExitingXObjectForm("F");
    EXPECT_TRUE(Same(draw.pState->CTM, kPage));
    EXPECT_DOUBLE_EQ(draw.pState->LineWidth, 1.0);
    EXPECT_EQ(draw.pPDFPage->GetCurrentResources(), resources);
}

TEST_F(PDFDraw, PathsOffOnceTheDrawingIsCollected)
{
    struct Case {
        const char* name;
        bool glyphPass;
        bool zOrder;
        double area;
    };
    const std::vector<Case> cases = {
        {"a later glyph pass skips path painting", true, false, 612.0 * 792},
        {"unless z-order is on", true, true, 100},
        {"a drawing that is no glyph pass paints", false, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUD::PDF::Draw& draw = Run("0 0 10 10 re W n");
        ASSERT_TRUE(draw.pPage->DrawingCollected);
        doc->ConvOptions.SetUseZOrder(c.zOrder);
        doc->Pages[0]->Flush(false, true);
        draw.DrawThePage(1, VUD::Draw::TokensWithGaps, false, true, c.glyphPass, VUD::Options::FormConversionNothing,
                         nullptr);
        EXPECT_NEAR(std::fabs(SignedArea(draw.pState->ClipPath)), c.area, 0.5);
        EXPECT_EQ(draw.aggPath.total_vertices(), 0u);
    }
}

TEST_F(PDFDraw, InitialMatrixByRotationUnitAndOrigin)
{
    // Box 100 200 .. 400 600 (300 x 400 units) at user unit 2: 600 x 800
    // points; the box's lower-left and upper-right corners land on the
    // displayed page's corners.
    struct Case {
        int rotate;
        double lowerLeftX, lowerLeftY, upperRightX, upperRightY;
    };
    const std::vector<Case> cases = {
        {0, 0, 800, 600, 0},
        {90, 0, 0, 800, 600},
        {180, 600, 0, 0, 800},
        {270, 800, 600, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotate);
        PdfWriter w;
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [100 200 400 600] /UserUnit 2 /Rotate " +
                        std::to_string(c.rotate) + " /Contents 4 0 R >>");
        w.Stream(4, "", "");
        doc = OpenBytes(w.Finish());
        GlyphPass(*doc);
        VUD::PDF::Draw& draw = DrawerOf(*doc);
        double x = 100, y = 200;
        draw.pState->CTM.transform(&x, &y);
        EXPECT_NEAR(x, c.lowerLeftX, 1e-9);
        EXPECT_NEAR(y, c.lowerLeftY, 1e-9);
        x = 400;
        y = 600;
        draw.pState->CTM.transform(&x, &y);
        EXPECT_NEAR(x, c.upperRightX, 1e-9);
        EXPECT_NEAR(y, c.upperRightY, 1e-9);
        EXPECT_DOUBLE_EQ(draw.dPageWidth, c.rotate % 180 ? 800 : 600);
    }
}

TEST(PDFDrawConstruction, NullDocumentIsRefused)
{
    try {
        VUD::PDF::Draw draw(nullptr);
        ADD_FAILURE() << "a drawer without document was made";
    } catch (const VUD::Error& error) {
        EXPECT_EQ(error.Code(), VUD::ERR_WRONG_PARAM);
    }
}
