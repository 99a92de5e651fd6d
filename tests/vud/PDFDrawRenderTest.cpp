// The content interpreter against poppler's renders: the fill colours it
// computes in every colour space family, and the background picture of
// pages with vector graphics, images and text.

#include "PDFDrawTestSupport.h"

#include "support/ImageCompare.h"

#include "converter/ProgressMonitor.h"

#include <cstring>
#include <filesystem>

using namespace PDFSourceTest;
using namespace PDFDrawTest;

namespace {

// A document of one page per content, all sharing the resources given
// (objects from 10 on are the caller's).
std::string Pages(const std::vector<std::string>& contents, const std::string& resources,
                  const std::vector<std::pair<int, std::string>>& extra = {}, const std::string& box = "0 0 200 200")
{
    // Page i is object 100 + 2i and its content the object after it, so the third page is 104 with
    // content 105. The caller's objects therefore have to stay between 10 and 99.
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    const int first = 100;
    for (std::size_t i = 0; i < contents.size(); ++i)
        kids += std::to_string(first + 2 * i) + " 0 R ";
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>");
    // These bodies are written as they stand. A stream among them has to bring its own /Length and
    // stream keywords.
    for (const auto& object : extra)
        w.Object(object.first, object.second);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const int n = first + 2 * static_cast<int>(i);
        // `resources` is pasted into the page dictionary as text, so it can carry any page entry,
        // such as /UserUnit, and not only /Resources.
        w.Object(n, "<< /Type /Page /Parent 2 0 R /MediaBox [" + box + "] /Contents " + std::to_string(n + 1) +
                        " 0 R " + resources + " >>");
        w.Stream(n + 1, "", contents[i]);
    }
    return w.Finish();
}

std::string FindGhostscriptProfile(const std::string& name)
{
    std::error_code ec;
    // Ghostscript's data sits in a subdirectory whose name differs between installations, so each
    // one is tried. With the error code passed in, a missing directory yields an empty loop
    // instead of an exception, and the result is an empty string.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/ghostscript", ec)) {
        const std::filesystem::path p = entry.path() / "iccprofiles" / name;
        if (std::filesystem::exists(p, ec))
            return p.string();
    }
    return std::string();
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the bytes unchanged, which matters because the caller writes the string's
    // size as the stream's /Length. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PDFDrawRender : public PDFSource {
protected:
    // pdftoppm's render of page `page` at `dpi`; false without pdftoppm.
    bool Poppler(const std::string& pdf, int page, int dpi, TestSupport::Image& out)
    {
        if (!TestTools::HaveProgram("pdftoppm"))
            return false;
        const std::string stem = scratch / ("ppm" + std::to_string(++m_renders));
        // The first and last page are the same, and `-singlefile` keeps the page number out of the
        // output name, so the result is exactly the stem plus ".png".
        const TestTools::Result r =
            TestTools::Run({"pdftoppm", "-png", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                            std::to_string(page), "-singlefile", pdf, stem});
        std::string error;
        // The file is read only after a successful run. A failed run or an unreadable PNG also
        // gives false, just like a missing program.
        return r.started && r.status == 0 && TestSupport::ReadPng(stem + ".png", out, &error);
    }

    // Our picture as the comparison reads it (through a PNG file).
    TestSupport::Image Ours(VUD::ImageConverter& image)
    {
        // Both sides of a comparison are thus decoded by the same reader and have the same layout
        // in memory.
        const std::string path = scratch / ("ours" + std::to_string(++m_renders) + ".png");
        image.SavePNG(std::wstring(path.begin(), path.end()));
        TestSupport::Image out;
        std::string error;
        EXPECT_TRUE(TestSupport::ReadPng(path, out, &error)) << error;
        return out;
    }

    // Shared by both helpers, so that no render of a test overwrites the file of an earlier one.
    int m_renders = 0;
};

} // namespace

// Each case is a page of its own that fills one square. The colour left in the interpreter's state
// after the pass is compared with the pixel poppler paints in the middle of that square.
TEST_F(PDFDrawRender, FillColoursMatchPoppler)
{
    struct Case {
        const char* name;
        std::string content;
        // Largest difference allowed per channel, out of 255. RGB values need no conversion and
        // must be within 2; the other spaces get 48, since renderers convert them in different
        // ways. That still catches a colour that was never set: 0.3 g is about 77, too far from
        // black.
        int tolerance;
    };
    // The numbers are chosen so that the expected colours can be worked out. Spot at 0.7 blends
    // from C0 to C1: 1 - 0.7 * 0.2 = 0.86 for red, then 0.44 and 0.37, or about 219, 112, 94. The
    // DeviceN function drops the second input and copies the first, so 0.3 0.9 becomes 0.3 0.3
    // 0.5.
    std::vector<std::pair<int, std::string>> objects = {
        {10, "[/Indexed /DeviceRGB 1 <FF8000 2080E0>]"},
        {11, "[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-100 100 -100 100] >>]"},
        {12, "[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0.8 0.2 0.1] /N 1 >>]"},
        {13, "[/DeviceN [/A /B] /DeviceRGB 14 0 R]"},
        {14, "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Length 17 >>\nstream\n{ pop dup 0.5 }\n"
             "\nendstream"},
    };
    // The names tie the contents below to the objects above; a case that uses a space needs an
    // entry in both.
    std::string spaces = "/Ix 10 0 R /Lab 11 0 R /Sep 12 0 R /DN 13 0 R";
    std::vector<Case> cases = {
        {"DeviceGray", "0.3 g", 48},
        {"DeviceRGB", "0.2 0.4 0.6 rg", 2},
        {"DeviceRGB by cs", "/DeviceRGB cs 0.9 0.1 0.5 sc", 2},
        {"DeviceCMYK", "0.1 0.5 0.2 0.1 k", 48},
        {"Indexed", "/Ix cs 1 sc", 48},
        {"Lab", "/Lab cs 50 20 -30 sc", 48},
        {"Separation", "/Sep cs 0.7 scn", 48},
        {"DeviceN", "/DN cs 0.3 0.9 scn", 48},
    };
    const std::string profile = FindGhostscriptProfile("default_rgb.icc");
    // The ICC case is only added when a profile is found on the machine; the other cases run
    // regardless.
    if (!profile.empty()) {
        const std::string bytes = ReadFile(profile);
        objects.push_back({15, "<< /N 3 /Alternate /DeviceRGB /Length " + std::to_string(bytes.size()) +
                                   " >>\nstream\n" + bytes + "\nendstream"});
        objects.push_back({16, "[/ICCBased 15 0 R]"});
        spaces += " /ICC 16 0 R";
        cases.push_back({"ICCBased", "/ICC cs 0.7 0.3 0.2 sc", 48});
    }
    std::vector<std::string> contents;
    // Contents keep the order of the cases, so case i is on page i + 1.
    for (const Case& c : cases)
        contents.push_back(c.content + " 50 50 100 100 re f");
    const std::string path =
        Write("colours.pdf", Pages(contents, "/Resources << /ColorSpace << " + spaces + " >> >>", objects));
    const auto doc = Open(path);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The pass has to run first, as it leaves the fill colour behind in the state. The
        // contents contain no q or Q, so nothing restores an earlier colour before the page ends.
        GlyphPass(*doc, static_cast<VUD::PageNumber>(i + 1));
        VUD::PDF::Draw& draw = DrawerOf(*doc);
        EXPECT_EQ(draw.GetErrorCount(), 0u);
        const VUD::Color ours = draw.pState->FillColor;
        TestSupport::Image theirs;
        // At 72 dpi one pixel is one point: the page is 200 pixels wide and the square spans 50 to
        // 150, so (100, 100) is well inside it, away from blended edges.
        if (!Poppler(path, static_cast<int>(i + 1), 72, theirs))
            GTEST_SKIP() << "pdftoppm is not available";
        ASSERT_EQ(theirs.width, 200u);
        for (unsigned ch = 0; ch < 3; ++ch) {
            // The colour is packed as alpha, red, green, blue from the top byte down, so channels
            // 0, 1 and 2 are shifted by 16, 8 and 0. 0.2 0.4 0.6 is 0xFF336699 and gives 0x33,
            // 0x66 and 0x99.
            const int mine = static_cast<int>((ours >> (16 - 8 * ch)) & 0xFF);
            EXPECT_NEAR(mine, theirs.At(100, 100, ch), cases[i].tolerance) << "channel " << ch;
        }
        EXPECT_EQ(ours >> 24, 0xFFu);
    }
}

// Our picture is drawn from page 1 both times, while poppler renders a page from which the parts
// to be left out are missing. Page 2 lacks the text, page 3 the text and the large image.
TEST_F(PDFDrawRender, BackgroundPictureMatchesPopplerWithoutText)
{
    // A 40 x 30 gradient and an 8 x 8 checker board.
    std::string gradient, checker;
    // The values run from 0 to 39 * 6 = 234 and so fit a byte. The 40 * 30 = 1200 bytes must match
    // the /Length written below, as the 64 of the checker board must.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            gradient += static_cast<char>(x * 6);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checker += static_cast<char>(((x + y) % 2) * 255);
    const std::vector<std::pair<int, std::string>> objects = {
        {10, "<< /Type /XObject /Subtype /Image /Width 40 /Height 30 /ColorSpace /DeviceGray /BitsPerComponent 8 "
             "/Length 1200 >>\nstream\n" +
                 gradient + "\nendstream"},
        {11, "<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 "
             "/Length 64 >>\nstream\n" +
                 checker + "\nendstream"},
        {12, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    };
    // Edges of rectangles and images fall on pixel edges at 150 dpi (4.8
    // points are 10 pixels): anti-aliasing of partly covered pixels is the
    // renderer's business, not this comparison's.
    const std::string vector = "0.8 0.1 0.1 rg 19.2 19.2 57.6 38.4 re f 0 0 1 RG 4 w 10 190 m 190 120 l S "
                               "0 0.6 0 rg 100 100 m 150 180 180 100 120 60 c h f ";
    // At 150 dpi the 76.8 x 57.6 points are 160 x 120 pixels, so each of the 40 x 30 samples
    // covers 4 x 4 whole pixels. The small image gets 80 x 80 pixels, or 10 x 10 for each sample.
    const std::string bigImage = "q 76.8 0 0 57.6 110.4 19.2 cm /Big Do Q ";
    const std::string smallImage = "q 38.4 0 0 38.4 19.2 139.2 cm /Small Do Q ";
    const std::string text = "BT /F1 24 Tf 0 g 30 90 Td (Hello) Tj ET ";
    const std::string resources = "/Resources << /XObject << /Big 10 0 R /Small 11 0 R >> /Font << /F1 12 0 R >> >>";
    const std::string path =
        Write("background.pdf",
              Pages({vector + bigImage + smallImage + text, vector + bigImage + smallImage, vector + smallImage},
                    resources, objects));
    const auto doc = Open(path);
    struct Case {
        const char* name;
        // Passed on to `GetBackgroundImage`. When true, the large image is expected to be missing
        // from the picture while the small one stays.
        bool imageSwitch;
        int reference;
    };
    for (const Case& c : {Case{"everything but the text", false, 2}, Case{"without the large image", true, 3}}) {
        SCOPED_TRACE(c.name);
        TestSupport::Image theirs;
        if (!Poppler(path, c.reference, 150, theirs))
            GTEST_SKIP() << "pdftoppm is not available";
        VUD::Draw& draw = DrawerOf(*doc);
        const VUD::ImageConverter::Ptr picture =
            draw.GetBackgroundImage(doc->GetPage(1), c.imageSwitch, true, 0, 0, 0, 0, nullptr);
        ASSERT_TRUE(picture);
        const TestSupport::Image ours = Ours(*picture);
        const TestSupport::Comparison result = TestSupport::CompareImages(ours, theirs);
        EXPECT_TRUE(result.agrees) << result.Describe();
        if (!result.agrees)
            TestSupport::WritePng(scratch / "background-difference.png", TestSupport::DifferenceMap(ours, theirs));
        // The page with its text differs from the picture: the comparison
        // would see it.
        TestSupport::Image withText;
        ASSERT_TRUE(Poppler(path, 1, 150, withText));
        // With the switch on, the missing large image alone would make the two differ, so the
        // check would say nothing about the text.
        if (!c.imageSwitch) {
            EXPECT_FALSE(TestSupport::CompareImages(ours, withText).agrees);
        }
    }
}

namespace {

// Asks to cancel after `steps` questions.
class CancelAfter : public VUD::ProgressMonitor {
public:
    explicit CancelAfter(int steps) : m_left(steps) {}
    int Show(int, int, ProgressMonitor::Message) override { return 100; }
    void SetProgress(int) override {}
    void SetMessage(ProgressMonitor::Message) override {}
    void Hide() override {}
    // Counts down before comparing, so with 3 steps the first three questions leave 2, 1 and 0 and
    // are answered with no; the fourth reaches -1 and is answered with yes, as are those after it.
    bool InterruptionRequested() override { return --m_left < 0; }

private:
    int m_left;
};

} // namespace

TEST_F(PDFDrawRender, CancelEndsBothPasses)
{
    // The page has to be long enough for the pass to ask more than three times before it ends;
    // otherwise it would finish without being cancelled.
    std::string content;
    for (int i = 0; i < 5000; ++i)
        content += "0 0 1 1 re f\n";
    const auto doc = OpenBytes(Pages({content}, ""));
    VUD::PDF::Draw& draw = DrawerOf(*doc);
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background pass" : "glyph pass");
        // The count is used up by a cancelled pass, so each pass needs a monitor of its own.
        CancelAfter monitor(3);
        try {
            if (background)
                draw.DrawThePage(1, VUD::Draw::BackgroundImage, true, false, false, VUD::Options::FormConversionNothing,
                                 &monitor);
            else
                draw.DrawThePage(1, VUD::Draw::TokensWithGaps, false, true, false, VUD::Options::FormConversionNothing,
                                 &monitor);
            ADD_FAILURE() << "the pass was not cancelled";
        } catch (const VUD::Error& error) {
            // The cancel has to reach the caller as an exception with this code; returning
            // normally runs into the failure above.
            EXPECT_EQ(error.Code(), VUD::ERR_ABORTED);
        }
        // Both passes draw the same page of the same document, so what the cancelled one left on
        // it is flushed before the next begins.
        doc->GetPage(1)->Flush(true, true);
    }
}

TEST_F(PDFDrawRender, HugeUserUnitPageIsBounded)
{
    // 14,400 units of 10 points: 240,000 pixels square at 1200 dpi.
    const auto doc = OpenBytes(Pages({"0 0 1 rg 0 0 7200 7200 re f"}, "/UserUnit 10", {}, "0 0 14400 14400"));
    // The resolution has to be set before the picture is asked for, since the size is worked out
    // during that call.
    doc->ConvOptions.SetBackgroundImageSPI(1200);
    VUD::Draw& draw = DrawerOf(*doc);
    const VUD::ImageConverter::Ptr picture = draw.GetBackgroundImage(doc->GetPage(1), false, true, 0, 0, 0, 0, nullptr);
    ASSERT_TRUE(picture);
    // One factor is widened before the multiplication, so the product is formed in 64 bits and
    // cannot wrap around to a small number that would pass the limit.
    const std::uint64_t pixels = std::uint64_t(picture->GetWidth()) * picture->GetHeight();
    EXPECT_LE(pixels, VUD::PDF::Draw::kMaxBackgroundPixels);
    // The lower bound makes sure that the resolution is reduced only as far as needed; a tiny
    // picture would satisfy the limit as well.
    EXPECT_GT(pixels, VUD::PDF::Draw::kMaxBackgroundPixels / 2);
    // The page is square, so both sides must have been reduced by the same factor.
    EXPECT_NEAR(double(picture->GetWidth()) / picture->GetHeight(), 1.0, 0.01);
}

// A background drawing that paints no picture interprets the page as the
// one that paints it: the same shapes in the same order (a fill, a stroke
// under a clip, a fill with a hole), and no picture.
TEST_F(PDFDrawRender, ADrawingWithoutItsPictureRecordsWhatThePaintedOneDoes)
{
    const std::string content = "0 0 1 rg 50 50 200 100 re f\n"
                                "q 60 60 100 100 re W n 1 0 0 RG 2 w 40 80 m 300 80 l S Q\n"
                                "0.5 g 100 100 m 180 100 l 180 180 l 100 180 l h 120 120 m 160 120 l 160 160 l h f*\n";
    std::vector<std::vector<long long>> shapes[2];
    for (const bool paint : {true, false}) {
        SCOPED_TRACE(paint ? "painted" : "without picture");
        // Each run opens its own document, so shapes recorded by the first cannot turn up in the
        // second.
        const auto doc = OpenBytes(Pages({content}, ""));
        VUD::PDF::Draw& draw = DrawerOf(*doc);
        // Both switches must be set before the pass and are put back after it.
        doc->LinesToOutput = true;
        draw.SetPaintBackground(paint);
        const VUD::ImageConverter::Ptr picture = draw.DrawThePage(1, VUD::Draw::BackgroundImage, true, false, false,
                                                                  VUD::Options::FormConversionNothing, nullptr);
        draw.SetPaintBackground(true);
        doc->LinesToOutput = false;
        EXPECT_EQ(picture != nullptr, paint);
        // Each shape is flattened into a row of numbers, so whole lists can be compared at once.
        // The z-order is part of the row and the rows keep their sequence, so a changed order
        // fails too.
        for (const VUD::Shape& s : *doc->GetPDFPage(1)->Shapes)
            shapes[paint ? 0 : 1].push_back({s.iType, s.iX1, s.iX2, s.iY1, s.iY2, s.iWidth, s.uColor, s.iZOrder});
    }
    // Two empty lists would be equal, so the painted run must have recorded something first.
    EXPECT_GT(shapes[0].size(), 12u);
    EXPECT_EQ(shapes[0], shapes[1]);
}

// With repeated pictures reused, each background picture and what the pass
// records (shapes, failures) are those of a drawing that renders every page.
// A page drawn from what the last rendered one was drawn from shares its
// pixels; one that differs in its box, turn, a number of its content, the
// object behind a resource name, the pass's decisions (lines taken out) or
// that holds an image is rendered. Pages that paint nothing (text only, a
// path ended by n, lines taken out) share one blank picture while its size
// is the one wanted.
TEST_F(PDFDrawRender, ReusedBackgroundsAreTheRenderedOnes)
{
    // The green line sets no width of its own and takes it from GS1. That makes the object behind
    // this name visible in the picture.
    const std::string content = "q /GS1 gs 0 0 1 rg 20 20 100 50 re f 0 1 0 RG 20 80 m 150 80 l S Q\n"
                                "1 0 0 RG 3 w 10 150 m 180 150 l S\n"
                                "0.2 g 30 90 m 90 90 l 60 130 l h f BT /F1 12 Tf 30 100 Td (Hi) Tj ET\n";
    // Differs from `content` only in the height of the blue rectangle, 50.25 instead of 50.
    const std::string other = "q /GS1 gs 0 0 1 rg 20 20 100 50.25 re f 0 1 0 RG 20 80 m 150 80 l S Q\n"
                              "1 0 0 RG 3 w 10 150 m 180 150 l S\n"
                              "0.2 g 30 90 m 90 90 l 60 130 l h f BT /F1 12 Tf 30 100 Td (Hi) Tj ET\n";
    const std::string image = "q 40 0 0 40 100 100 cm /Im1 Do Q 0 0 1 rg 20 20 100 50 re f\n";
    struct PageSpec {
        // `extra` is text for the page dictionary, and `gs` is the number of the object that the
        // page's GS1 refers to.
        std::string content, box, extra, gs;
    };
    const std::vector<PageSpec> specs = {
        {content, "0 0 200 200", "", "12"},             // 1
        {content, "0 0 200 200", "", "12"},             // 2: the same from other objects
        {content, "0 0 200 210", "", "12"},             // 3: another box
        {content, "0 0 200 200", "/Rotate 90", "12"},   // 4: turned
        {other, "0 0 200 200", "", "12"},               // 5: one number differs
        {content, "0 0 200 200", "", "13"},             // 6: another graphics state
        {image, "0 0 200 200", "", "12"},               // 7: an image
        {image, "0 0 200 200", "", "12"},               // 8: the same image page
        {"BT /F1 12 Tf 30 100 Td (Hi) Tj ET", "0 0 200 200", "", "12"},                        // 9: text only
        {"BT /F1 12 Tf 30 120 Td (Ho) Tj ET", "0 0 200 200", "", "12"},                        // 10: other text
        {"q 0 0 1 rg 10 10 50 50 re n Q BT /F1 9 Tf 30 120 Td (Ha) Tj ET", "0 0 200 200", "", "12"}, // 11
        {"1 0 0 RG 10 150 m 180 150 l S", "0 0 200 210", "", "12"},                            // 12: a line
    };
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < specs.size(); ++i)
        kids += std::to_string(100 + 3 * i) + " 0 R ";
    w.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(specs.size()) + " >>");
    w.Object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    w.Object(12, "<< /Type /ExtGState /ca 0.5 /LW 1 >>");
    // Objects 12 and 13 differ only in line width, 1 against 6, so page 6 has the same content
    // text as page 1 but a thicker green line.
    w.Object(13, "<< /Type /ExtGState /ca 0.5 /LW 6 >>");
    // The length is given explicitly because the data contains zero bytes, at the first of which
    // the string would otherwise end. Two by two pixels of three bytes make 12.
    w.Stream(14, "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
             std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\x00", 12));
    for (std::size_t i = 0; i < specs.size(); ++i) {
        // Each page takes three numbers: itself, its content and its font dictionary. Page 2 is
        // 103, 104 and 105, so it equals page 1 in what it says but shares neither of the last two
        // objects with it.
        const int n = 100 + 3 * static_cast<int>(i);
        w.Object(n, "<< /Type /Page /Parent 2 0 R /MediaBox [" + specs[i].box + "] " + specs[i].extra +
                        " /Contents " + std::to_string(n + 1) + " 0 R /Resources << /Font " + std::to_string(n + 2) +
                        " 0 R /ExtGState << /GS1 " + specs[i].gs + " 0 R >> /XObject << /Im1 14 0 R >> >> >>");
        w.Stream(n + 1, "", specs[i].content);
        w.Object(n + 2, "<< /F1 11 0 R >>");
    }
    const std::string pdf = w.Finish();

    // The drawing order: page, lines taken out, the step (from 1) whose
    // picture's pixels it shares, 0 for none.
    struct Step {
        unsigned page;
        bool lines;
        std::size_t shares;
    };
    // Step 10 draws page 1 again but expects a new picture, since other pages were rendered in
    // between. The blank picture outlives rendered ones, so steps 15 to 17 still share that of
    // step 3. Step 20 needs a blank of height 210, which replaces it; step 21 therefore gets a new
    // one of height 200, and step 23 shares that.
    const std::vector<Step> steps = {
        {1, false, 0}, {2, false, 1}, {2, true, 0},  {1, true, 3},   {1, false, 0},  {3, false, 0},
        {4, false, 0}, {5, false, 0}, {6, false, 0}, {1, false, 0},  {7, false, 0},  {8, false, 0},
        {1, false, 0}, {1, false, 13}, {9, false, 3}, {10, false, 3}, {11, false, 3}, {1, false, 0},
        {10, false, 3}, {12, true, 0}, {9, false, 0}, {12, false, 0}, {1, true, 21}};
    // The pictures of all steps are held until the end of the test. Sharing is judged by comparing
    // pixel addresses, and a released buffer's address could turn up again in a later picture.
    struct Drawn {
        VUD::ImageConverter::Ptr picture;
        std::vector<std::vector<long long>> shapes;
        std::size_t errors = 0;
    };
    // Index 0 holds the run that renders every page, index 1 the run with reuse, both over the
    // same steps.
    std::vector<Drawn> drawn[2];
    for (const bool reuse : {false, true}) {
        const auto doc = OpenBytes(pdf);
        VUD::PDF::Draw& draw = DrawerOf(*doc);
        draw.SetReuseRepeatedBackgrounds(reuse);
        for (const Step& step : steps) {
            doc->LinesToOutput = step.lines;
            Drawn d;
            d.picture = draw.GetBackgroundImage(doc->GetPage(step.page), true, true, 0, 0, 0, 0, nullptr);
            d.errors = draw.GetErrorCount();
            // Shapes are copied out here because the page is flushed before the next step, and the
            // same page can be drawn again later.
            for (const VUD::Shape& s : *doc->GetPDFPage(step.page)->Shapes)
                d.shapes.push_back({s.iType, s.iX1, s.iX2, s.iY1, s.iY2, s.iWidth, s.uColor, s.iZOrder});
            doc->LinesToOutput = false;
            doc->GetPage(step.page)->Flush(true, true);
            drawn[reuse ? 1 : 0].push_back(d);
        }
        draw.SetReuseRepeatedBackgrounds(false);
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1) + ", page " + std::to_string(steps[i].page));
        const Drawn& rendered = drawn[0][i];
        const Drawn& reused = drawn[1][i];
        ASSERT_TRUE(rendered.picture && reused.picture);
        const VUD::ImageConverter& a = *rendered.picture;
        const VUD::ImageConverter& b = *reused.picture;
        // Sizes and row lengths must agree before the bytes are compared, as `memcmp` reads the
        // same number of bytes from both buffers.
        ASSERT_EQ(a.GetWidth(), b.GetWidth());
        ASSERT_EQ(a.GetHeight(), b.GetHeight());
        ASSERT_EQ(a.GetRowLength(), b.GetRowLength());
        EXPECT_EQ(std::memcmp(a.GetPixels(), b.GetPixels(), a.GetRowLength() * a.GetHeight()), 0);
        EXPECT_EQ(rendered.shapes, reused.shapes);
        EXPECT_EQ(rendered.errors, reused.errors);
        for (std::size_t j = 0; j < i; ++j) {
            // Two steps must share pixels if the later one names the earlier, or if both name the
            // same one, and otherwise must not. Step 16 names step 3, so it shares with step 3 and
            // with step 15, which names it too, but not with step 14, which names 13. Two zeros do
            // not count as the same name.
            EXPECT_EQ(b.GetPixels() == drawn[1][j].picture->GetPixels(),
                      steps[i].shares == j + 1 || (steps[i].shares > 0 && steps[j].shares == steps[i].shares))
                << "with step " << j + 1;
            // In the run without reuse no two steps may have the same buffer, even where the pages
            // look alike.
            EXPECT_NE(a.GetPixels(), drawn[0][j].picture->GetPixels());
        }
    }
    // The pages differ where they should: the test would not see a picture
    // kept too long otherwise.
    const auto same = [&](std::size_t i, std::size_t j) {
        // The sizes are compared first, so `memcmp` is not reached for pictures of different size.
        const VUD::ImageConverter& a = *drawn[0][i].picture;
        const VUD::ImageConverter& b = *drawn[0][j].picture;
        return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
               std::memcmp(a.GetPixels(), b.GetPixels(), a.GetRowLength() * a.GetHeight()) == 0;
    };
    EXPECT_TRUE(same(0, 1));
    // Indexes count from 0: 2 and 3 are the blank pictures with lines taken out, 5 to 8 the pages
    // with another box, turn, number and graphics state, 10 the image page and 14 the page with
    // text only.
    for (const std::size_t i : {2, 3, 5, 6, 7, 8, 10, 14})
        EXPECT_FALSE(same(0, i)) << "step " << i + 1;
    EXPECT_FALSE(same(14, 21));
}

// A cancel during the decisions ahead of the render ends the pass.
TEST_F(PDFDrawRender, CancelEndsADecidedBackgroundPass)
{
    std::string content;
    for (int i = 0; i < 5000; ++i)
        content += "0 0 1 1 re f\n";
    const auto doc = OpenBytes(Pages({content}, ""));
    VUD::PDF::Draw& draw = DrawerOf(*doc);
    // Reuse has to be on for the pass to take its decisions before rendering. The monitor agrees
    // to cancel at the fourth question, early in a page of 5000 rectangles.
    draw.SetReuseRepeatedBackgrounds(true);
    CancelAfter monitor(3);
    try {
        draw.DrawThePage(1, VUD::Draw::BackgroundImage, true, false, false, VUD::Options::FormConversionNothing,
                         &monitor);
        ADD_FAILURE() << "the pass was not cancelled";
    } catch (const VUD::Error& error) {
        EXPECT_EQ(error.Code(), VUD::ERR_ABORTED);
    }
    draw.SetReuseRepeatedBackgrounds(false);
}
