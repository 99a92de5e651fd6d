// A slide as presentation programs export charts: a form that draws a
// two-colour picture under a one-bit soft mask of 16,000 x 2,000 samples,
// drawn twelve times a few points high, under a title. The page picture
// the writers make draws each mask from the samples it reaches; the HTML
// and DOCX writers' output of the slide (the HTML text and page picture, the
// DOCX body) is pinned by the output the writers gave
// before the masks were read so (tests/data/vud/shrunk-soft-mask-slide/).

#include "dod/DocumentTestFiles.h"
#include "dod/ZlibTestSupport.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Corvanta;
using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

namespace {

std::string SlidePdf()
{
    // The mask: stripes of varying width, row by row a little shifted.
    const std::uint32_t w = 16000, h = 2000;
    const std::size_t stride = (w + 7) / 8;
    std::string bits(stride * h, '\0');
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::size_t b = 0; b < stride; ++b)
            bits[y * stride + b] = char((b * 7 + y / 80) % 5 < 3 ? 0xF0 : 0x3C);
    const std::string mask = CorvantaTest::DeflateBytes(bits);

    std::string content = "BT /F1 24 Tf 40 230 Td (Quarterly figures by region) Tj ET\n"
                          "BT /F1 11 Tf 40 200 Td (North, south, east and west, in thousands) Tj ET\n";
    for (int i = 0; i < 12; ++i) {
        const int column = i % 3, row = i / 3;
        content += "q 40 " + std::to_string(30 + row * 40) + " 400 30 re W n 0.014 0 0 0.012 " +
                   std::to_string(40 + column * 140) + " " + std::to_string(30 + row * 40) + " cm /Meta Do Q\n";
    }
    CorvantaTest::PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 480 270] /Contents 5 0 R "
                "/Resources << /Font << /F1 4 0 R >> /XObject << /Meta 6 0 R >> >> >>");
    b.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.Stream(5, "", content);
    b.Stream(6,
             "/Type /XObject /Subtype /Form /BBox [0 0 8600 2400] "
             "/Resources << /XObject << /Im 7 0 R >> /Font << /F1 4 0 R >> >>",
             "BT /F1 500 Tf 40 1800 Td (Q1) Tj ET\nq 8000 0 0 1000 56.9 518.4 cm /Im Do Q\n");
    b.Stream(7,
             "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace [/Indexed /DeviceRGB 1 <1f4e79c00000>] "
             "/BitsPerComponent 1 /SMask 8 0 R",
             std::string("\x40\x80", 2));
    b.Stream(8,
             "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                 " /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /FlateDecode",
             mask);
    b.ClassicXRef("/Size 9 /Root 1 0 R");
    return b.data;
}

const std::string kPinned = CORVANTA_TEST_DATA "/vud/shrunk-soft-mask-slide/";

} // namespace

TEST(ShrunkSoftMaskSlide, HtmlAndDocxKeepTheirOutput)
{
    if (!TestTools::HaveProgram("unzip"))
        GTEST_SKIP() << "unzip missing";
    ScratchDir dir;
    const std::string pdf = dir / "slide.pdf";
    WriteFile(pdf, SlidePdf());

    const std::string html = dir / "slide.html";
    TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "html", pdf, html});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string docx = dir / "slide.docx";
    r = TestTools::Run({VUDCONVERT_PATH, "docx", pdf, docx});
    ASSERT_EQ(r.status, 0) << r.output;

    // What each writer made, beside what it made before.
    const struct {
        const char* name;
        std::string made;
    } parts[] = {
        {"slide.html", ReadFile(html)},
        {"html-background.jpg", ReadFile(dir / "slide_files/background1.jpg")},
        {"document.xml", TestTools::Run({"unzip", "-p", docx, "word/document.xml"}).output},
    };
    const std::string kept = std::string(CORVANTA_BINARY_DIR) + "/shrunk-soft-mask-slide-made/";
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        EXPECT_FALSE(part.made.empty());
        if (part.made == ReadFile(kPinned + part.name))
            continue;
        std::filesystem::create_directories(kept);
        WriteFile(kept + part.name, part.made);
        ADD_FAILURE() << "differs from the pinned output; this run's is in " << kept;
    }
}
