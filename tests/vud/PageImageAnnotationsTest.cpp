// Page images show the page as a reader shows it on the screen: the
// annotations' appearances over the content, as pdftoppm and mutool draw
// them, left out where the annotation's flags (Hidden, NoView) or its
// optional content (the view's usage) hide it. One page of ten 20-point
// annotations goes to every image format, in colour and in gray.

#include "GifDecoder.h"
#include "ImageReaders.h"
#include "PDFSourceTestSupport.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace PDFSourceTest {
namespace {

namespace fs = std::filesystem;

struct Annotation {
    const char* name;
    const char* entries;
    bool shown;
};
// Columns from the left; every appearance draws black over its /Rect.
const Annotation kAnnotations[] = {
    {"no flags", "/F 0", true},
    {"Print", "/F 4", true},
    {"Hidden", "/F 6", false},
    {"NoView", "/F 32", false},
    {"NoView and Print", "/F 36", false},
    {"screen layer", "/F 4 /OC 6 0 R", true},
    {"print layer", "/F 4 /OC 7 0 R", false},
    {"check box on", "/F 4 /AS /On", true},
    {"check box off", "/F 4 /AS /Off", false},
    {"turned appearance", "/F 4", true},
};
constexpr int kCount = int(sizeof kAnnotations / sizeof kAnnotations[0]);

// A 200 x 40 page: a gray band of content (y 30..40) over the annotations
// (y 0..20). Group 6 is meant for the screen, 7 for print.
std::string AnnotatedPage()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R 7 0 R] /D << /OFF [7 0 R] /AS [ << "
                "/Event /View /Category [/View] /OCGs [6 0 R 7 0 R] >> << /Event /Print /Category [/Print] /OCGs "
                "[6 0 R 7 0 R] >> ] >> >> >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string annots;
    for (int i = 0; i < kCount; ++i)
        annots += std::to_string(20 + i) + " 0 R ";
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 40] /Contents 4 0 R /Resources << >> /Annots [" +
                    annots + "] >>");
    w.Stream(4, "", "0.5 g 0 30 200 10 re f");
    w.Object(6, "<< /Type /OCG /Name (screen) /Usage << /View << /ViewState /ON >> /Print << /PrintState /OFF >> "
                ">> >>");
    w.Object(7, "<< /Type /OCG /Name (print) /Usage << /View << /ViewState /OFF >> /Print << /PrintState /ON >> "
                ">> >>");
    w.Stream(8, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 g 0 0 10 10 re f");
    w.Stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "");
    w.Stream(10, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [0 1 -1 0 0 0]", "0 g 0 0 10 10 re f");
    for (int i = 0; i < kCount; ++i) {
        const bool box = i == 7 || i == 8;
        const std::string rect = "/Rect [" + std::to_string(i * 20) + " 0 " + std::to_string(i * 20 + 20) + " 20]";
        const std::string ap = box      ? "/AP << /N << /On 8 0 R /Off 9 0 R >> >>"
                               : i == 9 ? "/AP << /N 10 0 R >>"
                                        : "/AP << /N 8 0 R >>";
        const std::string subtype =
            box ? "/Subtype /Widget /FT /Btn /T (box" + std::to_string(i) + ")" : std::string("/Subtype /Stamp");
        w.Object(20 + i,
                 "<< /Type /Annot " + subtype + " " + rect + " " + ap + " /P 3 0 R " + kAnnotations[i].entries + " >>");
    }
    return w.Finish();
}

std::vector<unsigned char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first page of a picture file of any of the formats, as gray levels,
// top row first.
struct Gray {
    unsigned width = 0, height = 0;
    std::vector<unsigned> levels;
    unsigned At(double fx, double fy) const { return levels[unsigned(fy * height) * width + unsigned(fx * width)]; }
};

Gray ReadGray(const std::string& path)
{
    Gray g;
    const std::string ext = fs::path(path).extension().string();
    if (ext == ".gif") {
        const GifTest::File file = GifTest::Read(Bytes(path));
        if (!file.valid || file.frames.empty() || !file.frames[0].decoded)
            return g;
        const GifTest::Frame& f = file.frames[0];
        g.width = f.width;
        g.height = f.height;
        for (const unsigned char index : f.indices)
            g.levels.push_back((f.table[index * 3u] + f.table[index * 3u + 1] + f.table[index * 3u + 2]) / 3);
        return g;
    }
    if (ext == ".tif" || ext == ".tiff") {
        const std::vector<ImageReaders::TIFFPage> pages = ImageReaders::ReadTIFF(path);
        if (pages.empty())
            return g;
        g.width = pages[0].width;
        g.height = pages[0].height;
        for (const uint32_t p : pages[0].rgba)
            g.levels.push_back(((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3);
        return g;
    }
    const ImageReaders::Decoded d = ImageReaders::ReadPicture(path);
    if (!d.ok)
        return g;
    g.width = d.width;
    g.height = d.height;
    const unsigned colour = d.channels >= 3 ? 3 : 1;
    for (std::size_t i = 0; i + d.channels <= d.pixels.size(); i += d.channels) {
        unsigned sum = 0;
        for (unsigned c = 0; c < colour; ++c)
            sum += d.pixels[i + c];
        g.levels.push_back(sum / colour);
    }
    return g;
}

// The page's picture in each of `formats`, in colour and in gray (each
// 400 pixels wide at 144 dpi), then pdftoppm's gray one where it is at hand.
std::vector<std::pair<std::string, Gray>> PicturesOf(const std::string& pdf, const TestSupport::ScratchDir& dir,
                                                     const std::vector<const char*>& formats)
{
    std::vector<std::pair<std::string, Gray>> pictures;
    for (const char* format : formats)
        for (const bool gray : {false, true}) {
            SCOPED_TRACE(std::string(format) + (gray ? " gray" : " colour"));
            const std::string folder = dir / (std::string(format) + (gray ? "-gray" : "-colour"));
            fs::create_directories(folder);
            std::vector<std::string> args = {VUDCONVERT_PATH, "-r", "144"};
            if (gray)
                args.push_back("-g");
            for (const std::string& a : {std::string(format), pdf, folder + "/page"})
                args.push_back(a);
            const TestTools::Result r = TestTools::Run(args);
            EXPECT_EQ(r.status, 0) << r.output;
            // The one picture the page gives.
            std::vector<std::string> files;
            for (const auto& entry : fs::directory_iterator(folder))
                files.push_back(entry.path().string());
            EXPECT_EQ(files.size(), 1u);
            if (files.size() != 1)
                continue;
            const Gray picture = ReadGray(files[0]);
            EXPECT_EQ(picture.width, 400u);
            if (picture.width == 400u)
                pictures.emplace_back(std::string(format) + (gray ? " gray" : " colour"), picture);
        }
    if (TestTools::HaveProgram("pdftoppm")) {
        const TestTools::Result r = TestTools::Run({"pdftoppm", "-r", "144", "-gray", pdf, dir / "peer"});
        EXPECT_EQ(r.status, 0) << r.output;
        const ImageReaders::Decoded d = ImageReaders::ParsePNM(TestSupport::ReadFile(dir / "peer-1.pgm"));
        EXPECT_TRUE(d.ok);
        if (d.ok) {
            Gray peer;
            peer.width = d.width;
            peer.height = d.height;
            peer.levels.assign(d.pixels.begin(), d.pixels.end());
            pictures.emplace_back("pdftoppm", peer);
        }
    }
    return pictures;
}

TEST(PageImages, ShowTheAnnotationsTheScreenShows)
{
    if (!TestTools::HaveProgram("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    TestSupport::ScratchDir dir;
    const std::string pdf = dir / "annotated.pdf";
    TestSupport::WriteFile(pdf, AnnotatedPage());
    const auto pictures = PicturesOf(pdf, dir, {"bmp", "jpeg", "png", "gif", "gif-all", "tiff", "tiff-all"});
    ASSERT_EQ(pictures.size(), TestTools::HaveProgram("pdftoppm") ? 15u : 14u);
    for (const auto& [name, picture] : pictures)
        EXPECT_EQ(picture.height, 80u) << name;
    for (const auto& [name, picture] : pictures) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(picture.At(0.5, 0.1), 128, 40) << "the content";
        for (int i = 0; i < kCount; ++i) {
            SCOPED_TRACE(kAnnotations[i].name);
            const unsigned level = picture.At((i * 20 + 10) / 200.0, 0.75);
            if (kAnnotations[i].shown)
                EXPECT_LT(level, 64u);
            else
                EXPECT_GT(level, 192u);
        }
    }
}

// A highlight's appearance multiplies its colour onto the page (its
// graphics state's blend mode is Multiply): what it marks shows through,
// as pdftoppm draws it. A 200 x 40 page, a black bar and a mid-gray bar
// (y 10..20) under a yellow highlight (y 5..25), in every image format, in
// colour and in gray.
TEST(PageImages, HighlightsMultiplyOntoWhatTheyMark)
{
    if (!TestTools::HaveProgram("djpeg"))
        GTEST_SKIP() << "djpeg missing";
    TestSupport::ScratchDir dir;
    const std::string pdf = dir / "highlight.pdf";
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 40] /Contents 4 0 R /Resources << >> /Annots [5 0 R] "
                ">>");
    w.Stream(4, "", "0 g 30 10 40 10 re f 0.5 g 120 10 40 10 re f");
    w.Object(5, "<< /Type /Annot /Subtype /Highlight /Rect [10 5 190 25] /QuadPoints [10 25 190 25 10 5 190 5] "
                "/C [1 1 0] /F 4 /AP << /N 6 0 R >> >>");
    w.Stream(6,
             "/Type /XObject /Subtype /Form /BBox [0 0 180 20] /Resources << /ExtGState << /R0 << /BM /Multiply >> "
             ">> >>",
             "/R0 gs 1 1 0 rg 0 0 180 20 re f");
    TestSupport::WriteFile(pdf, w.Finish());
    const auto pictures = PicturesOf(pdf, dir, {"bmp", "jpeg", "png", "gif", "tiff"});
    ASSERT_EQ(pictures.size(), TestTools::HaveProgram("pdftoppm") ? 11u : 10u);
    // Yellow reads 170 as the mean of its channels, 226 to 246 as gray; painted
    // over everything (the Normal blend mode) it would show that on both
    // bars.
    for (const auto& [name, picture] : pictures) {
        SCOPED_TRACE(name);
        EXPECT_LT(picture.At(0.25, 0.625), 40u) << "the black bar shows through";
        EXPECT_GT(picture.At(0.7, 0.625), 60u) << "the gray bar";
        EXPECT_LT(picture.At(0.7, 0.625), 135u) << "the gray bar shows through, darkened";
        EXPECT_GT(picture.At(0.5, 0.625), 150u) << "yellow over white";
        EXPECT_LT(picture.At(0.5, 0.625), 252u) << "yellow over white";
        EXPECT_GT(picture.At(0.975, 0.625), 240u) << "white beside the highlight";
    }
}

} // namespace
} // namespace PDFSourceTest
