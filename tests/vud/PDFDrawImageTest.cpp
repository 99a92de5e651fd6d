// Image glyphs of real pages made by Ghostscript (and rewritten by cairo)
// against pdfimages: number, pixel size, resolution, orientation and clip
// contours.

#include "PDFDrawTestSupport.h"

#include "converter/input/PDF/Image.h"

#include <map>
#include <set>
#include <sstream>

using namespace PDFSourceTest;
using namespace PDFDrawTest;

namespace {

// Each `gsave ... grestore` line draws one image into the unit square, so the matrix before it
// gives its size and turn. The tests address images by page and position in drawing order: on page
// 2, index 0 is upright, 1 to 3 are the turns, 4 is flipped, 5 runs off the page and 6 is skewed.
// A line added or moved here shifts those indexes.
const char* const kPostScript = R"PS(%!PS
<< /PageSize [612 792] >> setpagedevice
/gstr 100 80 mul string def 0 1 7999 { gstr exch dup 7 mul 255 mod put } for
/rgbstr 100 80 mul 3 mul string def 0 1 23999 { rgbstr exch dup 13 mul 255 mod put } for
/cmykstr 100 80 mul 4 mul string def 0 1 31999 { cmykstr exch dup 11 mul 255 mod put } for
/mstr 13 80 mul string def 0 1 1039 { mstr exch dup 3 mul 255 mod put } for
/small 40 30 mul string def 0 1 1199 { small exch dup 5 mul 255 mod put } for
/tiny 100 string def 0 1 99 { tiny exch dup 9 mul 255 mod put } for
/gray { 100 80 8 [100 0 0 -80 0 80] {gstr} image } def
% page 1: sample formats, an inline-sized image and a 10 x 10 one
gsave 50 600 translate 150 120 scale gray grestore
gsave 220 600 translate 100 80 scale 100 80 8 [100 0 0 -80 0 80] {rgbstr} false 3 colorimage grestore
gsave 340 600 translate 50 40 scale 100 80 8 [100 0 0 -80 0 80] {cmykstr} false 4 colorimage grestore
gsave 450 600 translate 100 80 scale 0 0 1 setrgbcolor 100 80 true [100 0 0 -80 0 80] {mstr} imagemask grestore
gsave [/Indexed /DeviceRGB 3 <FF0000 00FF00 0000FF FFFF00>] setcolorspace 50 400 translate 100 80 scale
  << /ImageType 1 /Width 100 /Height 80 /BitsPerComponent 8 /Decode [0 255] /ImageMatrix [100 0 0 -80 0 80]
     /DataSource { gstr } >> image grestore
gsave 250 400 translate 80 60 scale 40 30 8 [40 0 0 -30 0 30] {small} image grestore
gsave 400 400 translate 20 20 scale 10 10 8 [10 0 0 -10 0 10] {tiny} image grestore
showpage
% page 2: turned, flipped, skewed and partly off the page
gsave 100 600 translate 100 80 scale gray grestore
gsave 300 600 translate 90 rotate 100 80 scale gray grestore
gsave 400 500 translate 180 rotate 100 80 scale gray grestore
gsave 400 300 translate 270 rotate 100 80 scale gray grestore
gsave 100 400 translate 100 -80 scale gray grestore
gsave -50 50 translate 100 80 scale gray grestore
gsave 100 150 translate [100 0 30 80 0 0] concat gray grestore
showpage
% page 3: a rectangular and an elliptical clip
gsave newpath 100 500 moveto 300 500 lineto 300 650 lineto 100 650 lineto closepath clip newpath
  50 450 translate 300 250 scale gray grestore
gsave newpath 1 0.75 scale 400 400 100 0 360 arc closepath 1 1.33333333 scale clip newpath
  250 200 translate 300 200 scale gray grestore
showpage
% page 4: an image inside a form with a matrix, drawn upright and turned
/F << /FormType 1 /BBox [0 0 100 100] /Matrix [2 0 0 1.5 0 0] /PaintProc { pop gsave 50 40 scale gray grestore } >> def
gsave 100 100 translate F execform grestore
gsave 400 400 translate 90 rotate F execform grestore
showpage
)PS";

// One row of the listing. The two resolutions run along the image's own columns and rows, not
// along the page's axes, so they do not change when the image is turned.
struct ListedImage {
    int page = 0;
    unsigned width = 0, height = 0;
    double xppi = 0, yppi = 0;
};

// The image rows (not soft masks) of `pdfimages -list`.
bool PdfImagesList(const std::string& pdf, std::vector<ListedImage>& out)
{
    // False stands for a program that is absent as well as for a run that failed; the tests skip
    // in both cases.
    if (!TestTools::HaveProgram("pdfimages"))
        return false;
    const TestTools::Result r = TestTools::Run({"pdfimages", "-list", pdf}, TestTools::ErrorOutput::Passed);
    if (!r.started || r.status != 0)
        return false;
    std::istringstream in(r.output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        ListedImage image;
        std::string num, type;
        // The heading and the dashed rule below it do not start with a number, so the extraction
        // fails and they are passed over like any other line that is not an image row.
        if (!(row >> image.page >> num >> type >> image.width >> image.height))
            continue;
        // A picture painted with imagemask is listed as "stencil", and page 1 has one, so both
        // kinds count.
        if (type != "image" && type != "stencil")
            continue;
        std::vector<std::string> rest;
        std::string field;
        while (row >> field)
            rest.push_back(field);
        // ... object ID (two fields, or "[inline]"), x-ppi, y-ppi, size, ratio.
        if (rest.size() < 4)
            continue;
        // Counting from the end keeps the position right whether the object ID took one field or
        // two. With "gray 1 8 image no 7 0 48 48 900B 11%" there are 11 fields, and index 11 - 4 =
        // 7 is the first 48.
        image.xppi = std::stod(rest[rest.size() - 4]);
        image.yppi = std::stod(rest[rest.size() - 3]);
        out.push_back(image);
    }
    return true;
}

class PDFDrawImages : public PDFSource {
protected:
    // The image glyphs of every page of `pdf`.
    std::map<int, std::vector<VUD::TokenizerGlyph>> Glyphs(const std::string& pdf,
                                                           std::unique_ptr<VUD::PDF::Document>& doc)
    {
        // The document goes back to the caller, who still needs it after the passes to read the
        // clip points of page 3.
        doc = Open(pdf);
        std::map<int, std::vector<VUD::TokenizerGlyph>> pages;
        for (VUD::PageNumber n = 1; n <= doc->Pages.size(); ++n) {
            // The recorder is not handed to the pass, so it has to exist before the pass starts. A
            // new one for each page keeps the pages' glyphs apart.
            GlyphRecorder recorder;
            GlyphPass(*doc, n);
            pages[int(n)] = recorder.Images();
        }
        return pages;
    }
};

} // namespace

// Images are paired with the rows of the listing by position alone, so the test also requires that
// glyphs come out in the order in which pdfimages lists them.
TEST_F(PDFDrawImages, GlyphsAgreeWithPdfImages)
{
    const std::string made = FromPostScript("images", kPostScript);
    if (made.empty())
        GTEST_SKIP() << "Ghostscript is not available";
    std::vector<std::string> files = {made};
    // The cairo version is an extra: if the program is absent or fails, the test goes on with
    // Ghostscript's file only.
    if (TestTools::HaveProgram("pdftocairo")) {
        const std::string cairo = scratch / "images-cairo.pdf";
        const TestTools::Result r = TestTools::Run({"pdftocairo", "-pdf", made, cairo});
        if (r.started && r.status == 0)
            files.push_back(cairo);
    }
    for (const std::string& pdf : files) {
        SCOPED_TRACE(pdf);
        std::vector<ListedImage> listed;
        if (!PdfImagesList(pdf, listed))
            GTEST_SKIP() << "pdfimages is not available";
        std::unique_ptr<VUD::PDF::Document> doc;
        const auto glyphs = Glyphs(pdf, doc);
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            std::vector<ListedImage> expected;
            // An image passes if either side is over 10 pixels. This drops the 10 x 10 image of
            // page 1, so the size check below also demands that no glyph is recorded for it.
            for (const ListedImage& image : listed)
                if (image.page == page && (image.width > 10 || image.height > 10))
                    expected.push_back(image);
            const std::vector<VUD::TokenizerGlyph>& ours = glyphs.at(page);
            ASSERT_FALSE(expected.empty());
            // This has to stop the test on a mismatch, because the loop uses one index for both
            // lists.
            ASSERT_EQ(ours.size(), expected.size());
            for (std::size_t i = 0; i < ours.size(); ++i) {
                SCOPED_TRACE("image " + std::to_string(i));
                const VUD::TokenizerGlyph& g = ours[i];
                EXPECT_EQ(g.pImage->width, expected[i].width);
                EXPECT_EQ(g.pImage->height, expected[i].height);
                // Skewed images have no box to measure by.
                if (page == 2 && i == 6)
                    continue;
                // The crop rectangle holds fractions of the whole image, while the glyph's width
                // and height are those of the visible part. Dividing gives the whole size back:
                // the image that starts at x = -50 shows 50 of its 100 points, the crop is 0.5
                // wide, and 50 / 0.5 = 100.
                const double cropW = g.bHasCrop ? g.rCrop.right - g.rCrop.left : 1.0;
                const double cropH = g.bHasCrop ? g.rCrop.bottom - g.rCrop.top : 1.0;
                // After a quarter turn the image's columns run along the page's height. The 100 x
                // 80 point image turned by 90 degrees gives a glyph 80 wide and 100 high, so its
                // width must be taken from the glyph's height; otherwise 72 ppi would come out as
                // 90.
                const bool turned = g.uImageRotation % 180 != 0;
                const double fullW = std::fabs(turned ? g.fHeight / cropH : g.fWidth / cropW);
                const double fullH = std::fabs(turned ? g.fWidth / cropW : g.fHeight / cropH);
                // Page sizes are in points, 72 to the inch: 100 pixels over 150 points are 100 *
                // 72 / 150 = 48 ppi.
                const double xppi = g.pImage->width * 72.0 / fullW;
                const double yppi = g.pImage->height * 72.0 / fullH;
                // pdfimages rounds to whole numbers.
                EXPECT_NEAR(xppi, expected[i].xppi, std::max(0.01 * expected[i].xppi, 0.5));
                // Below 50 ppi the half unit is the wider margin, above it the one percent.
                EXPECT_NEAR(yppi, expected[i].yppi, std::max(0.01 * expected[i].yppi, 0.5));
            }
        }

        // Page 2: upright, turned 90, 180 and 270 (four different turns), then
        // flipped; none of them clipped.
        const auto& turned = glyphs.at(2);
        ASSERT_GE(turned.size(), 5u);
        // Only the upright image and the half turn are checked by value. The two quarter turns
        // merely have to differ from each other and from those, so the test does not fix which
        // sense of rotation counts as 90.
        std::set<unsigned> rotations;
        for (int i = 0; i < 4; ++i) {
            rotations.insert(turned[i].uImageRotation);
            EXPECT_FALSE(turned[i].bImageFlipped) << i;
        }
        EXPECT_EQ(rotations.size(), 4u);
        EXPECT_EQ(turned[0].uImageRotation, 0u);
        EXPECT_EQ(turned[2].uImageRotation, 180u);
        // Scaling by 100 and -80 mirrors one axis, which no turn can produce, so the flag must be
        // set while the rotation stays 0. The half turn at index 2 negates both axes and is
        // therefore no flip.
        EXPECT_TRUE(turned[4].bImageFlipped);
        EXPECT_EQ(turned[4].uImageRotation, 0u);
        // Partly off the page: cut at the left edge.
        EXPECT_NEAR(turned[5].fX, 0.0, 0.01);
        EXPECT_NEAR(turned[5].fWidth, 50.0, 0.01);

        // Page 3: the rectangle records no contour, the ellipse one whose
        // points lie on it.
        const auto& clipped = glyphs.at(3);
        ASSERT_EQ(clipped.size(), 2u);
        EXPECT_EQ(clipped[0].iClipId, -1);
        EXPECT_FALSE(clipped[0].bClipped);
        // The image covers 300 x 250 points and encloses the clip rectangle from (100, 500) to
        // (300, 650), so the glyph itself shrinks to 200 x 150 and needs no contour.
        EXPECT_NEAR(clipped[0].fWidth, 200, 0.5);
        EXPECT_NEAR(clipped[0].fHeight, 150, 0.5);
        ASSERT_TRUE(clipped[1].bClipped);
        // `Pages` counts from 0 here, whereas the map of glyphs is keyed by page numbers from 1.
        const VUD::Page& page3 = *doc->Pages[2];
        ASSERT_TRUE(page3.ClipPoints);
        // `fY` is the lower edge of the glyph on an axis that runs downwards, so the top lies one
        // height above it. Clip points are measured from this top left corner in twentieths of a
        // point.
        const double left = clipped[1].fX, top = clipped[1].fY - clipped[1].fHeight;
        const int W = int(clipped[1].fWidth * 20), H = int(clipped[1].fHeight * 20);
        std::set<int> contours;
        int points = 0;
        bool header = true;
        // The list is walked from its end because the clip's header entry comes after its points
        // there.
        for (auto it = page3.ClipPoints->rbegin(); it != page3.ClipPoints->rend(); ++it) {
            if (it->iClipId != clipped[1].iClipId)
                continue;
            contours.insert(it->iContour);
            // The header is no point of the outline, but its contour number has already gone into
            // the set, so it must agree with that of the points for the count of one below to
            // hold.
            if (header) {
                header = false;
                continue;
            }
            // Entries at the top left or bottom right corner of the glyph's box do not lie on the
            // ellipse and are left out of the distance check.
            if ((it->iX == 0 && it->iY == 0) || (it->iX == W && it->iY == H))
                continue;
            ++points;
            // The ellipse: centre (400, 792 - 300), radii 100 and 75.
            const double x = left + it->iX / 20.0, y = top + it->iY / 20.0;
            // Dividing by the radii maps the ellipse to a unit circle, where `r` is 1 on the
            // outline. Multiplying the deviation by 75 turns it back into points: x = 501 at
            // centre height gives r = 1.01 and 0.75, which is over the limit of 0.5.
            const double dx = (x - 400) / 100, dy = (y - 492) / 75;
            const double r = std::sqrt(dx * dx + dy * dy);
            EXPECT_LT(std::fabs(r - 1) * 75, 0.5) << x << " " << y;
        }
        EXPECT_EQ(contours.size(), 1u);
        // Without a lower bound the loop could pass by having checked nothing. It also shows that
        // the curve is recorded as many short pieces and not as a few corners.
        EXPECT_GT(points, 16);
    }
}

TEST_F(PDFDrawImages, VuddumpPrintsImagesAndBackgroundPictures)
{
#ifndef VUDDUMP_PATH
    GTEST_SKIP() << "vuddump is not built";
#else
    const std::string made = FromPostScript("images", kPostScript);
    if (made.empty())
        GTEST_SKIP() << "Ghostscript is not available";
    std::vector<ListedImage> listed;
    if (!PdfImagesList(made, listed))
        GTEST_SKIP() << "pdfimages is not available";
    const std::string folder = scratch / "bg";
    TestTools::Run({"mkdir", "-p", folder});
    const TestTools::Result r = TestTools::Run({VUDDUMP_PATH, "-opt", "BackgroundImageSPI=36", "-bg", folder, made},
                                               TestTools::ErrorOutput::Passed);
    ASSERT_TRUE(r.started);
    ASSERT_EQ(r.status, 0) << r.output;
    std::map<int, int> images, clips;
    std::istringstream in(r.output);
    std::string line;
    // Each line starts with its kind and a page number; lines of kinds other than the two counted
    // here are ignored.
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string kind;
        int page = 0;
        row >> kind >> page;
        if (kind == "image") {
            ++images[page];
            std::vector<std::string> fields;
            std::string field;
            while (row >> field)
                fields.push_back(field);
            EXPECT_EQ(fields.size(), 10u) << line;
        } else if (kind == "clip") {
            ++clips[page];
        }
    }
    for (int page = 1; page <= 4; ++page) {
        int expected = 0;
        // The comparison adds 1 or 0, with the same size rule as in the glyph test, so the 10 x 10
        // image must not be printed either.
        for (const ListedImage& image : listed)
            expected += image.page == page && (image.width > 10 || image.height > 10);
        EXPECT_EQ(images[page], expected) << "page " << page;
    }
    // Only the ellipse on page 3 needs contour points. Pages without a "clip" line read as 0,
    // since the map creates missing entries with that value.
    EXPECT_EQ(clips[1] + clips[2], 0);
    EXPECT_GT(clips[3], 16);
    for (int page = 1; page <= 3; ++page) {
        const std::string path = folder + "/page-" + std::to_string(page) + ".png";
        std::ifstream png(path, std::ios::binary);
        EXPECT_TRUE(png.good()) << path;
    }
#endif
}
