// The HTML, page image and searchable PDF outputs of real files, through
// vudconvert, judged by independent readers (tests/vud/PageOutputOracle.py:
// Python's html.parser, python3-pil, pdftotext, pdffonts, qpdf, mutool,
// pdftoppm). Fixtures: a Ghostscript document of two pages with text in
// several fonts and colours, a web address, a picture, lines and polygons;
// its pages turned by qpdf; a page whose box starts at 100, 100; a copy
// encrypted by qpdf; hostile page trees; and the machine's PDFs.

#include "../dod/MachinePdfs.h"
#include "PDFSourceTestSupport.h"

#include "support/Ghostscript.h"
#include "support/ImageCompare.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include "platform/System/Process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Corvanta::TestSupport::ScratchDir;

const std::string kOracle = std::string(CORVANTA_TEST_DATA) + "/../vud/PageOutputOracle.py";

const char* const kDocument = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica findfont 14 scalefont setfont
72 700 moveto (Hello searchable world & <friends>) show
/Times-Roman findfont 11 scalefont setfont 0 0 0.6 setrgbcolor
72 650 moveto (Second line in another font, see www.example.org today) show
/Helvetica-Bold findfont 12 scalefont setfont 0.7 0 0 setrgbcolor
72 620 moveto (Bold red words for the style classes) show
1 0 0 setrgbcolor 72 600 moveto 300 600 lineto 2 setlinewidth stroke
0 0 0 setrgbcolor 72 560 moveto 250 480 lineto 1 setlinewidth stroke
0 0 1 setrgbcolor newpath 100 400 moveto 200 400 lineto 150 500 lineto closepath fill
0 1 0 setrgbcolor 300 400 100 50 rectfill
/str 192 string def
gsave 400 150 translate 120 80 scale
64 32 8 [64 0 0 -32 0 32] { 0 1 191 { str exch dup 7 mul 256 mod put } for str } false 3 colorimage
grestore
showpage
/Courier findfont 12 scalefont setfont 0 setgray
100 300 moveto (Page two holds these words) show
100 280 moveto (and a second line of them) show
showpage
)";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

bool HaveTools(std::string& missing)
{
    for (const char* tool : {"gs", "pdftotext", "pdfinfo", "pdffonts", "pdftoppm", "qpdf"})
        if (!TestTools::HaveProgram(tool)) {
            missing = tool;
            return false;
        }
    if (TestTools::Run({"/usr/bin/python3", "-c", "import PIL"}).status != 0) {
        missing = "python3-pil";
        return false;
    }
    return true;
}

#define REQUIRE_TOOLS()                                                                                                \
    do {                                                                                                               \
        std::string missing_;                                                                                          \
        if (!HaveTools(missing_))                                                                                      \
            GTEST_SKIP() << missing_ << " is not installed";                                                           \
    } while (0)

TestTools::Result Convert(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {VUDCONVERT_PATH};
    all.insert(all.end(), args.begin(), args.end());
    return TestTools::Run(all);
}

// The oracle's verdict; its report on failure.
void ExpectOracle(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"/usr/bin/python3", kOracle};
    all.insert(all.end(), args.begin(), args.end());
    const TestTools::Result r = TestTools::Run(all);
    EXPECT_EQ(r.status, 0) << r.output;
}

class PageOutputPeers : public testing::Test {
protected:
    void SetUp() override
    {
        std::string missing;
        if (!HaveTools(missing))
            return;
        ASSERT_EQ(TestTools::PdfFromProgram(dir / "doc.ps", kDocument, pdf).status, 0);
    }
    ScratchDir dir;
    const std::string pdf = dir / "doc.pdf";
};

TEST_F(PageOutputPeers, HTMLPagesMatchTheSource)
{
    REQUIRE_TOOLS();
    for (const char* images : {"true", "false"}) {
        SCOPED_TRACE(std::string("ImagesToBkgrnd ") + images);
        const std::string out = dir / (std::string("h") + images + ".html");
        const TestTools::Result r =
            Convert({"-o", "LinesToRTF=true", "-o", std::string("ImagesToBkgrnd=") + images, "html", pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        ExpectOracle({"html", out, pdf});
        const std::string html = ReadFile(out);
        EXPECT_NE(html.find("jg.fillPolygon("), std::string::npos);
        EXPECT_NE(html.find("jg.drawLine("), std::string::npos);
        EXPECT_NE(html.find("<A HREF=\""), std::string::npos);
        EXPECT_NE(html.find("font-weight:bold"), std::string::npos);
        EXPECT_NE(html.find("&amp; &lt;friends&gt;"), std::string::npos);
        EXPECT_EQ(html.find("image1.jpg") != std::string::npos, std::string(images) == "false");
        EXPECT_TRUE(fs::exists(dir / (std::string("h") + images + "_files/wz_jsgraphics.js")));
    }
}

TEST_F(PageOutputPeers, HTMLInABrowserLooksLikeThePageOutsideTheText)
{
    REQUIRE_TOOLS();
    std::string browser;
    for (const char* name : {"chromium", "chromium-browser"})
        if (TestTools::HaveProgram(name)) {
            browser = name;
            break;
        }
    if (browser.empty())
        GTEST_SKIP() << "chromium is not installed";
    const std::string out = dir / "shot.html";
    ASSERT_EQ(Convert({"-o", "LinesToRTF=true", "html", pdf, out}).status, 0);
    ExpectOracle({"screenshot", browser, out, pdf});
}

TEST_F(PageOutputPeers, HTMLOfAHostileBaseName)
{
    REQUIRE_TOOLS();
    const std::string out = dir / "a\"b<c>.html";
    const TestTools::Result r = Convert({"html", pdf, out});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string html = ReadFile(out);
    EXPECT_NE(html.find("src=\"a&quot;b&lt;c&gt;_files/background1.jpg\""), std::string::npos);
    ExpectOracle({"html", out, pdf});
}

TEST_F(PageOutputPeers, PageImagesOpenWithTheirSizeAndAgreeWithPdftoppm)
{
    REQUIRE_TOOLS();
    // 50 dpi: 612 x 792 points are 425 x 550 pixels.
    const struct {
        const char* format;
        const char* extension;
        const char* mode;
        bool gray;
    } formats[] = {
        {"bmp", "bmp", "RGB", false}, {"jpeg", "jpg", "RGB", false}, {"png", "png", "RGB", false},
        {"gif", "gif", "P", false},   {"tiff", "tif", "RGB", false}, {"png", "png", "L", true},
    };
    for (const auto& f : formats) {
        const std::string base = std::string("p") + f.format + (f.gray ? "g" : "");
        std::vector<std::string> args = {"-r", "50", "-i"};
        if (f.gray)
            args.push_back("-g");
        args.insert(args.end(), {f.format, pdf, dir / base});
        const TestTools::Result r = Convert(args);
        ASSERT_EQ(r.status, 0) << f.format << ": " << r.output;
        const std::string one = base + "_1." + f.extension, two = base + "_2." + f.extension;
        ExpectOracle({"image", dir / one, "425", "550", f.mode, "1", "-1"});
        ExpectOracle({"image", dir / two, "425", "550", f.mode, "1", "-1"});
        ExpectOracle({"index", dir / (base + ".htm"), one, two});
    }
    // PNG against pdftoppm at the same resolution.
    ASSERT_EQ(TestTools::Run({"pdftoppm", "-r", "50", "-png", pdf, dir / "ref"}).status, 0);
    for (const char* page : {"1", "2"}) {
        Corvanta::TestSupport::Image ours, theirs;
        ASSERT_TRUE(Corvanta::TestSupport::ReadPng(dir / (std::string("ppng_") + page + ".png"), ours));
        ASSERT_TRUE(Corvanta::TestSupport::ReadPng(dir / (std::string("ref-") + page + ".png"), theirs));
        const auto c = Corvanta::TestSupport::CompareImages(ours, theirs);
        EXPECT_TRUE(c.agrees) << "page " << page << ": " << c.Describe();
    }
    // One file of all pages: a frame per page, the GIF frames with their
    // delay (25 hundredths).
    ASSERT_EQ(Convert({"-H", "200", "-d", "25", "-i", "gif-all", pdf, dir / "all"}).status, 0);
    // 200 pixels high are 200 pixels high (rendered at 19 dpi, the next
    // whole dpi above 200 * 72 / 792, and scaled down), 612 / 792 * 200 wide.
    ExpectOracle({"image", dir / "all.gif", "155", "200", "P", "2", "250"});
    ExpectOracle({"index", dir / "all.htm", "all.gif"});
    ASSERT_EQ(Convert({"-W", "306", "tiff-all", pdf, dir / "allt"}).status, 0);
    ExpectOracle({"image", dir / "allt.tif", "306", "396", "RGB", "2", "-1"});
    // Nothing is overwritten, and every existing name is told.
    EXPECT_EQ(Convert({"-r", "50", "png", pdf, dir / "ppng"}).output,
              "ERR_FILE_CREATE\nvudconvert: " + (dir / "ppng_1.png") + "\nvudconvert: " + (dir / "ppng_2.png") + "\n");
    EXPECT_EQ(Convert({"tiff-all", pdf, dir / "allt"}).output,
              "ERR_FILE_SAVE\nvudconvert: " + (dir / "allt.tif") + "\n");
}

// 8 x 8 cells of 8 x 8 pixels, black where (column + row) % 3 == 0.
const char* const kFaxPage = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/str 512 string def
0 1 511 { /i exch def str i i 8 mod i 64 idiv add 3 mod 0 eq { 0 } { 255 } ifelse put } for
gsave 100 400 translate 256 256 scale 64 64 1 [64 0 0 -64 0 64] {str} image grestore
showpage
)";

// A picture coded as CCITT fax: vudconvert maps libtiff only when it first
// decodes such a stream (and again uses it for the TIFF output), so this is
// the decoder's first use in a fresh process. Its pages agree with pdftoppm.
TEST_F(PageOutputPeers, CCITTPicturesDecodeWhereLibtiffIsLoadedOnFirstUse)
{
    REQUIRE_TOOLS();
    if (!TestTools::HaveProgram("pdfimages"))
        GTEST_SKIP() << "pdfimages is not installed";
    const std::string fax = dir / "fax.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "fax.ps", kFaxPage, fax,
                                        {"-dMonoImageFilter=/CCITTFaxEncode", "-dDownsampleMonoImages=false"})
                  .status,
              0);
    const TestTools::Result listed = TestTools::Run({"pdfimages", "-list", fax});
    ASSERT_EQ(listed.status, 0) << listed.output;
    if (listed.output.find("ccitt") == std::string::npos)
        GTEST_SKIP() << "Ghostscript did not code the picture as CCITT fax: " << listed.output;

    // At 72 dpi every cell edge falls on a pixel edge.
    ASSERT_EQ(Convert({"-r", "72", "png", fax, dir / "fax"}).status, 0);
    ASSERT_EQ(TestTools::Run({"pdftoppm", "-r", "72", "-png", fax, dir / "faxref"}).status, 0);
    Corvanta::TestSupport::Image ours, theirs;
    ASSERT_TRUE(Corvanta::TestSupport::ReadPng(dir / "fax.png", ours));
    ASSERT_TRUE(Corvanta::TestSupport::ReadPng(dir / "faxref-1.png", theirs));
    const auto c = Corvanta::TestSupport::CompareImages(ours, theirs);
    EXPECT_TRUE(c.agrees) << c.Describe();

    ASSERT_EQ(Convert({"-r", "72", "tiff", fax, dir / "faxt"}).status, 0);
    ExpectOracle({"image", dir / "faxt.tif", "612", "792", "RGB", "1", "-1"});
}

// libpng is loaded when the first PNG is written. Where the library found
// under its name has none of libpng's entry points (a copy of zlib stands in
// for it on the loader's path), the page fails with ERR_MISSING_RESOURCE and
// leaves no file; TIFF output of the same page, which needs no libpng, works.
TEST_F(PageOutputPeers, PNGOutputWhereLibpngCannotBeLoadedFails)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    const std::string box = dir / "box.pdf";
    ASSERT_EQ(TestTools::PdfFromProgram(dir / "box.ps",
                                        "%!PS\n<< /PageSize [200 100] >> setpagedevice\n"
                                        "0.2 setgray 20 20 100 50 rectfill showpage\n",
                                        box)
                  .status,
              0);
    std::string zlib;
    ASSERT_EQ(Corvanta::Platform::GetModulePath(reinterpret_cast<const void*>(&zlibVersion), zlib), 0);
    ::mkdir((dir / "fake").c_str(), 0700);
    WriteFile(dir / "fake/libpng16.so.16", ReadFile(zlib));
    const auto convert = [&](const char* format, const std::string& out) {
        return TestTools::Run(
            {"env", "LD_LIBRARY_PATH=" + (dir / "fake"), VUDCONVERT_PATH, "-r", "72", format, box, out});
    };
    const TestTools::Result png = convert("png", dir / "box");
    EXPECT_NE(png.status, 0);
    EXPECT_NE(png.output.find("ERR_MISSING_RESOURCE"), std::string::npos) << png.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "box.png"));
    const TestTools::Result tiff = convert("tiff", dir / "boxt");
    EXPECT_EQ(tiff.status, 0) << tiff.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "boxt.tif"));
}

// A copy of `pdf` made by qpdf with `args`.
std::string Qpdf(const std::string& pdf, const std::string& out, const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"qpdf"};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {pdf, out});
    const TestTools::Result r = TestTools::Run(all);
    EXPECT_TRUE(r.status == 0 || r.status == 3) << r.output;
    return out;
}

TEST_F(PageOutputPeers, SearchableCopiesOfTurnedShiftedAndEncryptedPages)
{
    REQUIRE_TOOLS();
    std::vector<std::pair<std::string, std::string>> sources; // path, password
    sources.push_back({pdf, ""});
    for (const char* turn : {"+90", "+180", "+270"})
        sources.push_back(
            {Qpdf(pdf, dir / (std::string("turn") + (turn + 1) + ".pdf"), {std::string("--rotate=") + turn}), ""});
    // A page whose box starts at 100, 100.
    PDFSourceTest::PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [100 100 712 892] >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /Contents [4 0 R 6 0 R] /Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(4, "", "BT /F1 18 Tf 172 700 Td (Shifted box words) Tj ET");
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    w.Stream(6, "", "BT /F1 12 Tf 172 600 Td (second stream of content) Tj ET");
    WriteFile(dir / "shifted.pdf", w.Finish());
    sources.push_back({dir / "shifted.pdf", ""});
    sources.push_back(
        {Qpdf(pdf, dir / "locked.pdf", {"--encrypt", "secret", "owner", "128", "--use-aes=y", "--"}), "secret"});
    sources.push_back({Qpdf(pdf, dir / "locked256.pdf", {"--encrypt", "secret", "owner", "256", "--"}), "secret"});

    for (const auto& [source, password] : sources) {
        SCOPED_TRACE(source);
        const std::string out = source + ".searchable.pdf";
        std::vector<std::string> args;
        if (!password.empty())
            args = {"-P", password};
        // Every page goes through recognition, so every page gets its layer.
        args.insert(args.end(), {"-o", "OCRMode=2", "searchable-pdf", source, out});
        const TestTools::Result r = Convert(args);
        ASSERT_EQ(r.status, 0) << r.output;
        std::vector<std::string> check = {"searchable", source, out};
        if (!password.empty())
            check.push_back(password);
        ExpectOracle(check);
        if (!password.empty()) {
            EXPECT_NE(TestTools::Run({"qpdf", "--check", out}).status, 0) << "the copy is encrypted too";
        }
    }
}

TEST_F(PageOutputPeers, HostileInputsEndCleanly)
{
    REQUIRE_TOOLS();
    // The output naming the source: refused, the source unchanged.
    const std::string before = ReadFile(pdf);
    EXPECT_EQ(Convert({"searchable-pdf", pdf, pdf}).output,
              "ERR_WRONG_PARAM\nvudconvert: the output is the source document: " + pdf + "\n");
    EXPECT_EQ(ReadFile(pdf), before);
    fs::create_hard_link(pdf, dir / "same.pdf");
    EXPECT_EQ(Convert({"searchable-pdf", pdf, dir / "same.pdf"}).output,
              "ERR_WRONG_PARAM\nvudconvert: the output is the source document: " + (dir / "same.pdf") + "\n");
    EXPECT_EQ(ReadFile(pdf), before);

    // Page trees whose "Kids" or "Parent" links come back.
    const std::string content = "BT /F1 12 Tf 72 700 Td (cycle) Tj ET";
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    PDFSourceTest::PdfWriter kids;
    kids.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    kids.Object(2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>");
    kids.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 "
                   "0 R >> >> >>");
    kids.Stream(4, "", content);
    kids.Object(5, font);
    kids.Object(6, "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>");
    PDFSourceTest::PdfWriter parent;
    parent.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    parent.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Parent 6 0 R >>");
    parent.Object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>");
    parent.Stream(4, "", content);
    parent.Object(5, font);
    parent.Object(6, "<< /Type /Pages /Kids [] /Count 0 /Parent 2 0 R >>");
    // The loops are dropped as the conversion drops them (pdftotext reads
    // the one page too): the page gets its layer, so its word is read twice
    // from the copy, which begins with the source's bytes.
    for (auto& [name, writer] :
         std::vector<std::pair<std::string, PDFSourceTest::PdfWriter*>>{{"kids.pdf", &kids}, {"parent.pdf", &parent}}) {
        SCOPED_TRACE(name);
        WriteFile(dir / name, writer->Finish());
        const std::string out = dir / (name + ".out.pdf");
        const TestTools::Result r = Convert({"-o", "OCRMode=2", "searchable-pdf", dir / name, out});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(ReadFile(out).compare(0, ReadFile(dir / name).size(), ReadFile(dir / name)), 0);
        const std::string source = TestTools::Run({"pdftotext", "-q", "-l", "1", dir / name, "-"}).output;
        const std::string copy = TestTools::Run({"pdftotext", "-q", "-l", "1", out, "-"}).output;
        EXPECT_EQ(source.find("cycle"), source.rfind("cycle")) << source;
        ASSERT_NE(copy.find("cycle"), std::string::npos) << copy;
        EXPECT_NE(copy.find("cycle"), copy.rfind("cycle")) << copy;
    }
}

// Pages the library reads as other readers do, where a walk of the raw tree
// of its own would stop: the fixtures of hostile page trees (a kid without
// page keys, a node listed under itself), a page listed twice (its one
// object gets one layer), and a page whose content is an array holding the
// other page's stream (the streams stay as they are: neither page shows the
// other's layer).
TEST_F(PageOutputPeers, SearchableCopiesOfHostilePageTrees)
{
    REQUIRE_TOOLS();
    std::vector<std::string> sources = {std::string(CORVANTA_TEST_DATA) + "/fuzz/pdf_source/hostile-tree.pdf",
                                        std::string(CORVANTA_TEST_DATA) + "/fuzz/pdf_source/kids-loop.pdf"};
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    PDFSourceTest::PdfWriter twice;
    twice.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    twice.Object(2, "<< /Type /Pages /Kids [3 0 R 6 0 R 3 0 R] /Count 3 /MediaBox [0 0 612 792] >>");
    twice.Object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>");
    twice.Stream(4, "", "BT /F1 12 Tf 72 700 Td (twice listed) Tj ET");
    twice.Object(5, font);
    twice.Object(6, "<< /Type /Page /Parent 2 0 R /Contents [7 0 R 4 0 R] /Resources << /Font << /F1 5 0 R >> >> >>");
    twice.Stream(7, "", "BT /F1 12 Tf 72 650 Td (readable stream) Tj ET");
    WriteFile(dir / "twice.pdf", twice.Finish());
    sources.push_back(dir / "twice.pdf");
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        const std::string out = dir / (fs::path(source).filename().string() + ".searchable.pdf");
        const TestTools::Result r = Convert({"-o", "OCRMode=2", "searchable-pdf", source, out});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(ReadFile(out).compare(0, ReadFile(source).size(), ReadFile(source)), 0);
        // The copy has the source's pages, each read as before plus its layer.
        const std::string before = TestTools::Run({"pdftotext", "-q", source, "-"}).output;
        const std::string after = TestTools::Run({"pdftotext", "-q", out, "-"}).output;
        EXPECT_EQ(std::count(before.begin(), before.end(), '\f'), std::count(after.begin(), after.end(), '\f'));
    }
    // Each place of the page listed twice reads its words twice (the
    // visible ones and the layer's), not three times.
    const std::string copy = dir / "twice.pdf.searchable.pdf";
    for (const char* page : {"1", "3"}) {
        const std::string text = TestTools::Run({"pdftotext", "-q", "-f", page, "-l", page, copy, "-"}).output;
        std::size_t count = 0;
        for (std::size_t at = text.find("listed"); at != std::string::npos; at = text.find("listed", at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << page << ": " << text;
    }
    const std::string second = TestTools::Run({"pdftotext", "-q", "-f", "2", "-l", "2", copy, "-"}).output;
    for (const char* word : {"readable", "listed"}) {
        std::size_t count = 0;
        for (std::size_t at = second.find(word); at != std::string::npos; at = second.find(word, at + 1))
            ++count;
        EXPECT_EQ(count, 2u) << word << ": " << second;
    }
    // Warnings only: the page listed twice.
    EXPECT_EQ(TestTools::Run({"qpdf", "--check", copy}).status, 3);
}

class PageOutputMachinePdfs : public testing::TestWithParam<std::string> {};

TEST_P(PageOutputMachinePdfs, HTMLAndSearchableCopy)
{
    if (GetParam().empty())
        GTEST_SKIP() << "the machine holds no PDF";
    std::string missing;
    if (!HaveTools(missing))
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    // The first two pages: enough to meet the file's fonts and drawings.
    const TestTools::Result html = Convert({"-p", "1-2", "html", GetParam(), dir / "m.html"});
    if (html.status != 0 && html.output.find("ERR_PDF") != std::string::npos)
        GTEST_SKIP() << "the file does not open: " << html.output;
    ASSERT_EQ(html.status, 0) << html.output;
    ExpectOracle({"html", dir / "m.html", GetParam(), "2"});
    const TestTools::Result copy =
        Convert({"-p", "1-2", "-o", "OCRMode=2", "searchable-pdf", GetParam(), dir / "m.pdf"});
    ASSERT_EQ(copy.status, 0) << copy.output;
    ExpectOracle({"searchable", GetParam(), dir / "m.pdf", "", "2"});
}

INSTANTIATE_TEST_SUITE_P(Files, PageOutputMachinePdfs, testing::ValuesIn(CorvantaTest::MachinePdfs()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return CorvantaTest::PathTestName(info.param);
                         });

} // namespace
