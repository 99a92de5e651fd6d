// Pages of damaged geometry through the renderer and every writer:
// - a form field whose widget rectangle reaches from -2^31 into the page
//   converts as the part the page shows: the writers that make the
//   widget's own picture make it of that part (a picture of the whole
//   rectangle could not be held), the text is there and nothing is
//   recorded as left out;
// - shapes, a clip, a stroke and a picture whose coordinates lie near 2^31
//   and 2^127 render as the same page drawn with coordinates of 10,000, and
//   convert; the sanitizer build runs the same programs, so an overflow of
//   the coordinate arithmetic fails these tests there;
// - a page box 2^128 units high is clipped to the rendered range and renders
//   as pdftoppm renders the page with the clipped box;
// - what a writer makes of an object far off its page is bounded by the
//   page: each page converts in every format within twice the memory of the
//   same page without the far objects.

#include "PDFSourceTestSupport.h"

#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
namespace TestSupport = Corvanta::TestSupport;

std::string WidgetFixture(const std::string& rect)
{
    PDFSourceTest::PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R] >> >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 "
                "0 R >> >> /Annots [6 0 R] >>");
    w.Stream(4, "", "BT /F1 24 Tf 72 700 Td (Words beside a widget) Tj ET");
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(6, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field) /V (text) /DA (/Helv 12 Tf 0 g) /Rect [" + rect +
                    "] /AP << /N 7 0 R >> /F 4 /P 3 0 R >>");
    w.Stream(7, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "1 0 0 rg 0 0 10 10 re f");
    return w.Finish();
}

// All the text of an output: the XML parts of a package, or the file.
const char* const kTextOf = R"PY(
import re, sys, zipfile
path = sys.argv[1]
if zipfile.is_zipfile(path):
    z = zipfile.ZipFile(path)
    data = ' '.join(z.read(n).decode('utf-8', 'replace') for n in z.namelist() if n.endswith('.xml'))
    data = re.sub(r'<[^>]*>', ' ', data)
else:
    data = open(path, encoding='latin-1').read()
    data = re.sub(r'<[^>]*>', ' ', data)
print(' '.join(data.split()))
)PY";

TEST(FarGeometry, AFarWidgetConvertsAsThePartThePageShows)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import zipfile"}).status != 0)
        GTEST_SKIP() << "needs /usr/bin/python3";
    ScratchDir dir;
    const struct {
        const char* format;
        const char* extension;
        bool picturesAsTokens; // the writer makes the widget's own picture
    } formats[] = {
        {"docx", "docx", true},       {"docx-frames", "docx", true}, {"rtf", "rtf", true},
        {"rtf-simple", "rtf", false}, {"odt", "odt", false},         {"html", "html", false},
        {"xlsx", "xlsx", false},      {"pptx", "pptx", false},       {"xml", "xml", false},
    };
    // Whether the output holds a picture of its own: a DOCX's media part,
    // an RTF's picture group.
    const char* const kHasPicture = R"PY(
import sys, zipfile
path = sys.argv[1]
if zipfile.is_zipfile(path):
    found = any(n.startswith('word/media/') for n in zipfile.ZipFile(path).namelist())
else:
    found = '{' + chr(92) + 'pict' in open(path, encoding='latin-1').read()
print('yes' if found else 'no')
)PY";
    for (const char* rect : {"-2147483648 100 300 200", "100 -2147483648 300 200"}) {
        SCOPED_TRACE(rect);
        const std::string pdf = dir / "widget.pdf";
        std::ofstream(pdf, std::ios::binary) << WidgetFixture(rect);
        for (const auto& f : formats) {
            // The other corner at -2^31 through the writers that make the
            // picture themselves.
            if (rect[0] != '-' && !f.picturesAsTokens)
                continue;
            SCOPED_TRACE(f.format);
            const std::string out = dir / (std::string("out-") + f.format + "." + f.extension);
            const TestTools::Result converted = TestTools::Run({VUDCONVERT_PATH, "-f", f.format, pdf, out});
            ASSERT_EQ(converted.status, 0) << converted.output;
            if (f.picturesAsTokens) {
                EXPECT_EQ(converted.output.find("skipped"), std::string::npos) << converted.output;
                const TestTools::Result picture = TestTools::Run({"/usr/bin/python3", "-c", kHasPicture, out});
                ASSERT_EQ(picture.status, 0) << picture.output;
                EXPECT_EQ(picture.output, "yes\n") << "no picture of the widget";
            }
            const TestTools::Result text = TestTools::Run({"/usr/bin/python3", "-c", kTextOf, out});
            ASSERT_EQ(text.status, 0) << text.output;
            EXPECT_NE(text.output.find("beside a widget"), std::string::npos) << text.output.substr(0, 2000);
        }
    }
}

// A second band of the picture across the page, drawn from -10,000; in
// kFarBand from -16,600,000, which at 36 dpi is about 2^23 pixels, where
// the rasteriser's 1/256-pixel ints leave no room for a difference.
const std::string kNearBand = "q 20000 0 0 40 -10000 620 cm /Im1 Do Q\n";
const std::string kFarBand = "q 33200000 0 0 40 -16600000 620 cm /Im1 Do Q\n";

// A page of shapes drawn from `neg` to `big` (PDF numbers as text): a clip
// box around the page, a stroke across it, a one-column picture stretched
// over it twice and a filled strip along its foot, with words above.
std::string FarShapesPage(const std::string& neg, const std::string& big, const std::string& span,
                          const std::string& mediaBox = "0 0 612 792", const std::string& band = kNearBand)
{
    PDFSourceTest::PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [" + mediaBox +
                    "] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R >> >> >>");
    w.Stream(4, "",
             "BT /F1 24 Tf 72 700 Td (Words among far shapes) Tj ET\n"
             "q " +
                 neg + " " + neg + " " + span + " " + span +
                 " re W n 0 0 1 rg 100 100 200 200 re f Q\n"
                 "q 8 w " +
                 neg + " 452 m " + big +
                 " 452 l S Q\n"
                 "q " +
                 span + " 0 0 80 " + neg +
                 " 520 cm /Im1 Do Q\n"
                 "q 300 0 0 100 " +
                 neg +
                 " 300 cm /Im1 Do Q\n"
                 "q 0 1 0 rg " +
                 neg + " " + neg + " m 400 " + neg + " l 400 50 l " + neg + " 50 l h f Q\n" + band);
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Stream(6, "/Type /XObject /Subtype /Image /Width 1 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
             std::string("\xff\x00\x00\xff\xff\x00", 6));
    return w.Finish();
}

const std::string k2p31 = "2147483647", kMinus2p31 = "-2147483648", k2p32 = "4294967295";
// Content numbers stay below the largest float (2^128 is just beyond it).
const std::string k2p126 = "85070591730234615865843651857942052864";
const std::string kMinus2p126 = "-85070591730234615865843651857942052864";
const std::string k2p127 = "170141183460469231731687303715884105728";
const std::string k2p128 = "340282366920938463463374607431768211456";

// The page rendered by dodrender at 36 dpi; empty with the failure noted.
TestSupport::Image Rendered(const std::string& program, const std::string& pdf, const std::string& stem,
                            std::string& why)
{
    std::vector<std::string> args = {program, "-r", "36", "-singlefile"};
    if (program == "pdftoppm")
        args.push_back("-png");
    args.insert(args.end(), {pdf, stem});
    const TestTools::Result r = TestTools::Run(args);
    TestSupport::Image image;
    if (!r.started || r.status != 0)
        why = program + " failed: " + r.output;
    else if (r.output.find("runtime error") != std::string::npos || r.output.find("Sanitizer") != std::string::npos)
        why = "a sanitizer report: " + r.output;
    else if (!TestSupport::ReadPng(stem + ".png", image, &why))
        why = "no picture: " + why;
    return image;
}

TEST(FarGeometry, ShapesNear2p31And2p127RenderAsTheSameShapesNearTheirPage)
{
    ScratchDir dir;
    const std::string nearPdf = dir / "near.pdf";
    std::ofstream(nearPdf, std::ios::binary) << FarShapesPage("-10000", "10000", "20000");
    std::string why;
    const TestSupport::Image expected = Rendered(DODRENDER_PATH, nearPdf, dir / "near", why);
    ASSERT_TRUE(why.empty()) << why;
    if (TestTools::HaveProgram("pdftoppm")) {
        // The page itself, drawn near, as the peer draws it.
        const TestSupport::Image peer = Rendered("pdftoppm", nearPdf, dir / "near-peer", why);
        ASSERT_TRUE(why.empty()) << why;
        const TestSupport::Comparison c = TestSupport::CompareImages(expected, peer);
        EXPECT_TRUE(c.agrees) << c.Describe();
    }
    // Near 2^31 the page is the near page.
    const std::string far31 = dir / "far31.pdf";
    std::ofstream(far31, std::ios::binary) << FarShapesPage(kMinus2p31, k2p31, k2p32, "0 0 612 792", kFarBand);
    const TestSupport::Image far = Rendered(DODRENDER_PATH, far31, dir / "far31", why);
    ASSERT_TRUE(why.empty()) << why;
    const TestSupport::Comparison comparison = TestSupport::CompareImages(far, expected);
    EXPECT_TRUE(comparison.agrees) << comparison.Describe();

    // Near 2^127 the peers disagree on a picture and a clip spanning 2^127
    // (pdftoppm keeps the clip, mutool neither, as here); the stroke and
    // the strip that reach as far stay, and the render reports nothing.
    const std::string far127 = dir / "far127.pdf";
    std::ofstream(far127, std::ios::binary) << FarShapesPage(kMinus2p126, k2p126, k2p127, "0 0 612 792", kFarBand);
    const TestSupport::Image huge = Rendered(DODRENDER_PATH, far127, dir / "far127", why);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_EQ(huge.width, expected.width);
    ASSERT_EQ(huge.height, expected.height);
    const auto same = [&](unsigned x, unsigned y) {
        for (unsigned c = 0; c < 3; ++c)
            if (huge.At(x, y, c) != expected.At(x, y, c))
                return false;
        return true;
    };
    for (unsigned x = 0; x < expected.width; x += 15) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(same(x, 170)) << "the stroke";
        EXPECT_EQ(expected.At(x, 170, 0), 0) << "the stroke";
        EXPECT_TRUE(same(x, 385)) << "the strip";
        EXPECT_TRUE(same(x, 76)) << "the band from -16,600,000";
    }
    EXPECT_EQ(huge.At(100, 385, 1), 255);
    EXPECT_EQ(huge.At(100, 385, 0), 0);
}

TEST(FarGeometry, APageBox2p128HighIsClippedToTheRenderedRange)
{
    if (!TestTools::HaveProgram("pdftoppm"))
        GTEST_SKIP() << "needs pdftoppm";
    ScratchDir dir;
    const std::string tall = dir / "tall.pdf", clipped = dir / "clipped.pdf";
    std::ofstream(tall, std::ios::binary) << FarShapesPage("-10000", "10000", "20000", "0 0 612 " + k2p128);
    std::ofstream(clipped, std::ios::binary) << FarShapesPage("-10000", "10000", "20000", "0 0 612 14400");
    std::string why;
    const TestSupport::Image ours = Rendered(DODRENDER_PATH, tall, dir / "tall", why);
    ASSERT_TRUE(why.empty()) << why;
    const TestSupport::Image peer = Rendered("pdftoppm", clipped, dir / "clipped-peer", why);
    ASSERT_TRUE(why.empty()) << why;
    EXPECT_EQ(ours.width, 306u);
    EXPECT_EQ(ours.height, 7200u);
    const TestSupport::Comparison c = TestSupport::CompareImages(ours, peer);
    EXPECT_TRUE(c.agrees) << c.Describe();
}

TEST(FarGeometry, FarShapesAndATallPageConvertInEveryWriter)
{
    if (TestTools::Run({"/usr/bin/python3", "-c", "import zipfile"}).status != 0)
        GTEST_SKIP() << "needs /usr/bin/python3";
    ScratchDir dir;
    const struct {
        const char* name;
        std::string bytes;
    } fixtures[] = {
        {"far31", FarShapesPage(kMinus2p31, k2p31, k2p32, "0 0 612 792", kFarBand)},
        {"far127", FarShapesPage(kMinus2p126, k2p126, k2p127, "0 0 612 792", kFarBand)},
        {"tall128", FarShapesPage("-10000", "10000", "20000", "0 0 612 " + k2p128)},
    };
    const struct {
        const char* format;
        const char* extension;
    } formats[] = {
        {"docx", "docx"}, {"docx-frames", "docx"}, {"rtf", "rtf"},   {"rtf-simple", "rtf"},
        {"odt", "odt"},   {"html", "html"},        {"xlsx", "xlsx"}, {"pptx", "pptx"},
        {"odp", "odp"},   {"xml", "xml"},          {"txt", "txt"},   {"png", "png"},
    };
    for (const auto& fixture : fixtures) {
        SCOPED_TRACE(fixture.name);
        const std::string pdf = dir / (std::string(fixture.name) + ".pdf");
        std::ofstream(pdf, std::ios::binary) << fixture.bytes;
        for (const auto& f : formats) {
            SCOPED_TRACE(f.format);
            const std::string out = dir / (std::string(fixture.name) + "-" + f.format + "." + f.extension);
            const TestTools::Result converted = TestTools::Run({VUDCONVERT_PATH, "-f", f.format, pdf, out});
            ASSERT_EQ(converted.status, 0) << converted.output;
            EXPECT_EQ(converted.output.find("runtime error"), std::string::npos) << converted.output;
            if (std::string(f.format) == "png")
                continue;
            const TestTools::Result text = TestTools::Run({"/usr/bin/python3", "-c", kTextOf, out});
            ASSERT_EQ(text.status, 0) << text.output;
            EXPECT_NE(text.output.find("far shapes"), std::string::npos) << text.output.substr(0, 2000);
        }
    }
}

// The peak resident memory of one run of `args` (the program first), in KiB,
// as the kernel accounts the child (wait4); -1 when it did not run or did
// not exit with 0. Its output goes to /dev/null.
long PeakOfRun(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    struct rusage usage {};
    pid_t waited;
    do
        waited = wait4(pid, &status, 0, &usage);
    while (waited < 0 && errno == EINTR);
    if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

// A widget whose rectangle reaches to -2^31 (either corner's x or y), and
// pictures, a clip and paths near +-2^31, each on a page of text, convert
// in every format within twice the peak memory of the same page with its
// widget on the page (the widgets) or without them (the shapes): a memory
// bound, not a time bound, the kernel's count of the child's pages.
// Widgets are drawn as their pictures, the default.
TEST(FarGeometry, FarObjectsCostTheMemoryOfTheirPage)
{
    ScratchDir dir;
    // The same page without the far objects: its text only.
    PDFSourceTest::PdfWriter plain;
    plain.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    plain.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    plain.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << "
                    "/F1 5 0 R >> >> >>");
    plain.Stream(4, "", "BT /F1 24 Tf 72 700 Td (Words beside a widget) Tj ET");
    plain.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const struct {
        const char* name;
        std::string bytes;
    } fixtures[] = {
        {"widget-x", WidgetFixture("-2147483648 100 300 200")},
        {"widget-y", WidgetFixture("100 -2147483648 300 200")},
        {"widget-both", WidgetFixture("-2147483648 -2147483648 2147483647 2147483647")},
        {"shapes", FarShapesPage(kMinus2p31, k2p31, k2p32, "0 0 612 792", kFarBand)},
    };
    const std::string base = dir / "plain.pdf";
    std::ofstream(base, std::ios::binary) << plain.Finish();
    // A widget that covers the page: what the far widgets show of
    // themselves at most, a picture of the page.
    const std::string onPage = dir / "widget-on-page.pdf";
    std::ofstream(onPage, std::ios::binary) << WidgetFixture("0 0 612 792");
    const struct {
        const char* format;
        const char* extension;
    } formats[] = {
        {"docx", "docx"}, {"docx-frames", "docx"}, {"rtf", "rtf"}, {"rtf-simple", "rtf"}, {"odt", "odt"},
        {"html", "html"}, {"xlsx", "xlsx"},        {"ods", "ods"}, {"csv", "csv"},        {"pptx", "pptx"},
        {"odp", "odp"},   {"xml", "xml"},          {"txt", "txt"}, {"png", "png"},        {"dxf", "dxf"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const long without = PeakOfRun(
            {VUDCONVERT_PATH, "-f", f.format, base, dir / (std::string("plain-") + f.format + "." + f.extension)});
        ASSERT_GT(without, 0) << "the page without far objects did not convert";
        const long widgetOnPage = PeakOfRun(
            {VUDCONVERT_PATH, "-f", f.format, onPage, dir / (std::string("on-page-") + f.format + "." + f.extension)});
        ASSERT_GT(widgetOnPage, 0) << "the page with its widget on the page did not convert";
        for (const auto& fixture : fixtures) {
            SCOPED_TRACE(fixture.name);
            // A far widget against the same widget on the page; the far
            // shapes against the page without them.
            const bool widget = std::string(fixture.name).rfind("widget", 0) == 0;
            const long reference = widget ? std::max(without, widgetOnPage) : without;
            const std::string pdf = dir / (std::string(fixture.name) + ".pdf");
            if (!std::ifstream(pdf))
                std::ofstream(pdf, std::ios::binary) << fixture.bytes;
            const long with = PeakOfRun({VUDCONVERT_PATH, "-f", f.format, pdf,
                                         dir / (std::string(fixture.name) + "-" + f.format + "." + f.extension)});
            ASSERT_GT(with, 0) << "did not convert";
            EXPECT_LE(with, 2 * reference) << "peak " << with << " KiB against " << reference << " KiB "
                                           << (widget ? "with the widget on the page" : "without");
        }
    }
}

} // namespace
