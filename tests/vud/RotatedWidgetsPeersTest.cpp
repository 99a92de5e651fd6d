// Widgets whose appearance stream carries a /Matrix that turns or shears
// it (as producers write fields turned by /MK /R: the stream drawn upright
// in a box of exchanged sides, turned onto the rectangle), on an upright
// page and on a page turned by /Rotate. Each appearance paints one black
// block in a corner of its box, so that where the block lands tells the
// turn. Where the writer pictures widgets apart (the word processors) and
// where it paints them into the page picture (HTML, the presentations),
// the block lies where poppler draws it.

#include "ImageReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

struct TurnedWidget {
    const char* name;
    const char* rect;   // x1 y1 x2 y2 on the page
    const char* bbox;   // the stream's box
    const char* matrix; // the stream's /Matrix
};

// Each of another shape, so that its picture is known by its sides.
const TurnedWidget kWidgets[] = {
    {"upright", "72 600 172 640", "0 0 100 40", "1 0 0 1 0 0"},
    {"quarter", "400 420 420 580", "0 0 160 20", "0 1 -1 0 0 0"},
    {"three quarters", "460 420 490 520", "0 0 100 30", "0 -1 1 0 0 0"},
    {"half", "72 500 192 530", "0 0 120 30", "-1 0 0 -1 0 0"},
    {"sheared", "72 300 242 320", "0 0 160 20", "1 0 0.5 1 0 0"},
    {"turned and scaled", "300 200 312 280", "0 0 800 120", "0 0.1 -0.1 0 0 0"},
};

// A text field's widget per case, each with its stream; the page content
// paints nothing, so that the page picture's ink is the widgets'.
std::string TurnedPdf(int pageRotation)
{
    PdfWriter w;
    std::string refs;
    for (std::size_t i = 0; i < std::size(kWidgets); ++i)
        refs += std::to_string(20 + 2 * i) + " 0 R ";
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + refs + "] /DA (/Helv 0 Tf 0 g) >> >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate " + std::to_string(pageRotation) +
                    " /Contents 4 0 R /Resources << >> /Annots [" + refs + "] >>");
    w.Stream(4, "", "");
    for (std::size_t i = 0; i < std::size(kWidgets); ++i) {
        const TurnedWidget& t = kWidgets[i];
        const int n = static_cast<int>(20 + 2 * i);
        w.Object(n, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (w" + std::to_string(i) +
                        ") /V (x) /DA (/Helv 10 Tf 0 g) /F 4 /P 3 0 R /Rect [" + t.rect + "] /AP << /N " +
                        std::to_string(n + 1) + " 0 R >> >>");
        double b[4] = {0, 0, 0, 0};
        std::istringstream(t.bbox) >> b[0] >> b[1] >> b[2] >> b[3];
        // A block over the lower left three eighths and lower half of the
        // box.
        std::ostringstream block;
        block << "0 g " << b[0] << " " << b[1] << " " << (b[2] - b[0]) * 3 / 8 << " " << (b[3] - b[1]) / 2 << " re f";
        w.Stream(n + 1,
                 std::string("/Type /XObject /Subtype /Form /BBox [") + t.bbox + "] /Matrix [" + t.matrix +
                     "] /Resources << >>",
                 block.str());
    }
    return w.Finish();
}

// A box (left, top, right, bottom) as fractions of the displayed page,
// from its top left.
struct Box {
    double edge[4] = {0, 0, 0, 0};
};

// The widget's rectangle on the displayed page.
Box Displayed(const TurnedWidget& t, int pageRotation)
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::istringstream(t.rect) >> x1 >> y1 >> x2 >> y2;
    Box box;
    switch (pageRotation) {
    case 90: // the page turned clockwise: its lower left is the top left
        box.edge[0] = y1 / 792, box.edge[1] = x1 / 612, box.edge[2] = y2 / 792, box.edge[3] = x2 / 612;
        break;
    default:
        box.edge[0] = x1 / 612, box.edge[1] = (792 - y2) / 792, box.edge[2] = x2 / 612, box.edge[3] = (792 - y1) / 792;
        break;
    }
    return box;
}

// The box of the dark pixels of `image` inside `within` (fractions of the
// image), as fractions of `within`; false when there are none.
bool InkIn(const ImageReaders::Decoded& image, const Box& within, Box& ink)
{
    const auto px = [&](double f, unsigned n) { return static_cast<long>(std::lround(f * n)); };
    const long x0 = std::max(0L, px(within.edge[0], image.width)),
               x1 = std::min(long(image.width), px(within.edge[2], image.width));
    const long y0 = std::max(0L, px(within.edge[1], image.height)),
               y1 = std::min(long(image.height), px(within.edge[3], image.height));
    long ix0 = x1, iy0 = y1, ix1 = x0, iy1 = y0;
    for (long y = y0; y < y1; ++y)
        for (long x = x0; x < x1; ++x)
            if (image.pixels[(std::size_t(y) * image.width + std::size_t(x)) * image.channels] < 128) {
                ix0 = std::min(ix0, x), iy0 = std::min(iy0, y);
                ix1 = std::max(ix1, x + 1), iy1 = std::max(iy1, y + 1);
            }
    if (ix1 <= ix0 || iy1 <= iy0)
        return false;
    ink.edge[0] = double(ix0 - x0) / double(x1 - x0), ink.edge[1] = double(iy0 - y0) / double(y1 - y0);
    ink.edge[2] = double(ix1 - x0) / double(x1 - x0), ink.edge[3] = double(iy1 - y0) / double(y1 - y0);
    return true;
}

TEST(RotatedWidgetsPeers, TurnedAndShearedAppearancesLieWherePopplerDrawsThem)
{
    for (const char* tool : {"unzip", "djpeg", "pdftoppm"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    const struct {
        const char* format;
        const char* extension;
        const char* folder; // where the pictures are, in the output's folder or package
    } writers[] = {
        {"html", "html", "html_files"}, {"pptx", "pptx", "ppt/media"}, {"odp", "odp", "Pictures"},
        {"docx", "docx", "word/media"}, {"odt", "odt", "Pictures"},
    };
    ScratchDir dir;
    for (const int pageRotation : {0, 90}) {
        const std::string tag = "rotate" + std::to_string(pageRotation);
        SCOPED_TRACE(tag);
        const std::string pdf = dir / (tag + ".pdf");
        WriteFile(pdf, TurnedPdf(pageRotation));
        // Poppler's page, at 2 pixels a point.
        ASSERT_EQ(TestTools::Run({"pdftoppm", "-q", "-gray", "-r", "144", pdf, dir / tag}).status, 0);
        const ImageReaders::Decoded peer = ImageReaders::ParsePNM(ReadFile(dir / (tag + "-1.pgm")));
        ASSERT_TRUE(peer.ok);
        const double pageAspect = pageRotation == 90 ? 612.0 / 792.0 : 792.0 / 612.0;
        ASSERT_NEAR(double(peer.height) / peer.width, pageAspect, 0.01);
        for (const auto& w : writers) {
            SCOPED_TRACE(w.format);
            const std::string out = dir / (tag + "." + w.extension);
            const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, w.format, pdf, out});
            ASSERT_EQ(r.status, 0) << r.output;
            std::string folder = dir / (tag + "_files");
            if (std::string(w.format) != "html") {
                const std::string unpacked = dir / (tag + "-" + w.format);
                ASSERT_EQ(TestTools::Run({"unzip", "-q", "-o", out, "-d", unpacked}).status, 0);
                folder = unpacked + "/" + w.folder;
            }
            std::vector<ImageReaders::Decoded> pictures;
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                ImageReaders::Decoded image = ImageReaders::ReadPicture(entry.path().string());
                if (image.ok)
                    pictures.push_back(std::move(image));
            }
            for (const TurnedWidget& t : kWidgets) {
                SCOPED_TRACE(t.name);
                const Box on = Displayed(t, pageRotation);
                Box expected;
                ASSERT_TRUE(InkIn(peer, on, expected));
                const double aspect = (on.edge[3] - on.edge[1]) * (pageRotation == 90 ? 612 : 792) /
                                      ((on.edge[2] - on.edge[0]) * (pageRotation == 90 ? 792 : 612));
                // In the page picture where the writer paints the widgets
                // into it, else in the widget's own picture.
                Box ours;
                bool inked = false;
                for (const ImageReaders::Decoded& p : pictures)
                    if (!inked && std::fabs(double(p.height) / p.width / pageAspect - 1) < 0.02)
                        inked = InkIn(p, on, ours);
                if (!inked) {
                    const auto found = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) {
                        return std::fabs(double(p.height) / p.width / aspect - 1) < 0.05;
                    });
                    ASSERT_NE(found, pictures.end()) << "the widget is in no picture";
                    ASSERT_TRUE(InkIn(*found, Box{{0, 0, 1, 1}}, ours)) << "no ink on the widget";
                }
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(ours.edge[i], expected.edge[i], 0.1) << "edge " << i;
            }
        }
    }
}

} // namespace
