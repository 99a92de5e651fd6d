// The appearances of annotations other than widgets (a stamp showing an
// image, an ink annotation's strokes, a free text's filled box) in the
// writers that paint the page's pictures into one page picture (HTML, the
// presentations, ODT): what of them no writer draws itself is in the page
// picture, where poppler draws it, or is a picture of its own. The
// appearances are never part of the page content, so the page picture,
// drawn from the content alone, lost them.

#include "ImageReaders.h"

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

// kColours is not a colour but the number of classes; it sizes the share vectors and bounds the
// loop over them.
enum Colour { Red, Blue, Green, Yellow, kColours };

// Sorts a pixel into one of the four test colours, with wide margins for pixels that are not
// exact. The free text's fill, 0.9 0.9 0.2, is about 230, 230, 51 and counts as yellow; white and
// black match nothing. When `any` comes back false the returned Red is only a filler, so callers
// must look at `any` first.
Colour ClassOf(const unsigned char* rgb, bool& any)
{
    const int r = rgb[0], g = rgb[1], b = rgb[2];
    any = true;
    if (r > 190 && g < 90 && b < 90)
        return Red;
    if (b > 190 && r < 90 && g < 90)
        return Blue;
    if (g > 190 && r < 90 && b < 90)
        return Green;
    if (r > 170 && g > 170 && b < 120)
        return Yellow;
    any = false;
    return Red;
}

struct Annotation {
    const char* name;
    // Left, bottom, right, top, with y growing upwards as in PDF. Shares depends on this order.
    double rect[4]; // on the 612 x 792 page
};

// A 40 x 20 image, its left half red and its right half blue.
std::string HalvesImage()
{
    std::string rows;
    // The explicit length of 3 is needed because the colour bytes include zeros, which would end a
    // plain C string. The result is 40 * 20 * 3 = 2400 bytes, as the image dictionary in
    // AnnotatedPdf requires.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            rows += x < 20 ? std::string("\xFF\x00\x00", 3) : std::string("\x00\x00\xFF", 3);
    return rows;
}

// These rectangles repeat the /Rect entries in AnnotatedPdf, so change both together.
const Annotation kAnnotations[] = {
    {"stamp", {100, 400, 300, 500}},
    {"ink", {100, 200, 300, 300}},
    {"free text", {350, 600, 550, 640}},
};

// Builds the one-page PDF by hand, with its cross-reference table computed from the real byte
// positions, so objects can be edited without recounting offsets.
std::string AnnotatedPdf()
{
    // The index is the object number. Slot 0 is reserved by the format and slot 8 stays empty;
    // empty slots are written as free entries.
    std::vector<std::string> objects(14);
    const auto stream = [](const std::string& dict, const std::string& data) {
        return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 "
                 "9 0 R >> >> /Annots [5 0 R 10 0 R 12 0 R] >>";
    // The page content is text alone, so the red, blue, green and yellow areas can come only from
    // the annotations.
    objects[4] = stream("", "BT /F1 12 Tf 72 720 Td (Reviewed page) Tj ET");
    objects[5] = "<< /Type /Annot /Subtype /Stamp /Rect [100 400 300 500] /F 4 /AP << /N 6 0 R >> >>";
    // The box is 200 x 100, the size of the stamp's rectangle, so the appearance is placed without
    // scaling. The matrix stretches the unit square of the image over all of it.
    objects[6] = stream("/Type /XObject /Subtype /Form /BBox [0 0 200 100] /Resources << /XObject << /Im0 7 0 R >> >>",
                        "q 200 0 0 100 0 0 cm /Im0 Do Q");
    objects[7] =
        stream("/Type /XObject /Subtype /Image /Width 40 /Height 20 /ColorSpace /DeviceRGB /BitsPerComponent 8",
               HalvesImage());
    objects[9] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    objects[10] = "<< /Type /Annot /Subtype /Ink /Rect [100 200 300 300] /F 4 /InkList [[105 205 295 295]] /AP << "
                  "/N 11 0 R >> >>";
    objects[11] =
        stream("/Type /XObject /Subtype /Form /BBox [0 0 200 100]", "0 1 0 RG 6 w 5 5 m 195 95 l 5 95 m 195 5 l S");
    objects[12] = "<< /Type /Annot /Subtype /FreeText /Rect [350 600 550 640] /F 4 /DA (/Helv 14 Tf 0 g) /Contents "
                  "(Noted here) /AP << /N 13 0 R >> >>";
    objects[13] = stream("/Type /XObject /Subtype /Form /BBox [0 0 200 40] /Resources << /Font << /F1 9 0 R >> >>",
                         "0.9 0.9 0.2 rg 0 0 200 40 re f BT /F1 8 Tf 0 0 0 rg 5 15 Td (Noted here) Tj ET");
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets(objects.size(), 0);
    for (std::size_t n = 1; n < objects.size(); ++n) {
        if (objects[n].empty())
            continue;
        // The offset has to be taken before the object is appended, since it must point at the
        // object's number.
        offsets[n] = out.size();
        out += std::to_string(n) + " 0 obj\n" + objects[n] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size()) + "\n0000000000 65535 f \n";
    for (std::size_t n = 1; n < objects.size(); ++n) {
        char line[32];
        // An entry must be exactly 20 bytes long, which is why a blank stands before the line
        // feed.
        std::snprintf(line, sizeof line, objects[n].empty() ? "%010zu 00001 f \n" : "%010zu 00000 n \n",
                      objects[n].empty() ? std::size_t(0) : offsets[n]);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size()) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// The share of each colour among the pixels of `image` inside `rect` (page
// units, the image covering the page), or over the whole image.
std::vector<double> Shares(const ImageReaders::Decoded& image, const double* rect)
{
    // Without a rectangle the bounds stay at the whole image.
    long x0 = 0, x1 = image.width, y0 = 0, y1 = image.height;
    if (rect) {
        x0 = std::lround(rect[0] / 612 * image.width), x1 = std::lround(rect[2] / 612 * image.width);
        // Image rows count downwards, so the rectangle's top edge gives the first row. For the
        // stamp on a 612 x 792 image, that is rows 292 to 392 and columns 100 to 300.
        y0 = std::lround((792 - rect[3]) / 792 * image.height), y1 = std::lround((792 - rect[1]) / 792 * image.height);
    }
    std::vector<double> shares(kColours, 0);
    double all = 0;
    for (long y = std::max(0L, y0); y < std::min(long(image.height), y1); ++y)
        for (long x = std::max(0L, x0); x < std::min(long(image.width), x1); ++x) {
            // Pixels are counted before any colour check, so uncoloured ones lower the shares and
            // an image with fewer than three channels gets zeros throughout.
            ++all;
            if (image.channels < 3)
                continue;
            bool any = false;
            const Colour c = ClassOf(&image.pixels[(std::size_t(y) * image.width + std::size_t(x)) * 3], any);
            if (any)
                shares[c] += 1;
        }
    for (double& s : shares)
        s = all > 0 ? s / all : 0;
    return shares;
}

// Each colour may differ by up to 0.1 of the area. The stamp is about half red and half blue, so a
// picture showing only one of them does not match.
bool Near(const std::vector<double>& a, const std::vector<double>& b)
{
    for (int c = 0; c < kColours; ++c)
        if (std::fabs(a[c] - b[c]) > 0.1)
            return false;
    return true;
}

TEST(AnnotationPicturesPeers, AppearancesOfOtherAnnotationsReachThePagePicture)
{
    for (const char* tool : {"unzip", "djpeg", "pdftoppm"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    ScratchDir dir;
    const std::string pdf = dir / "annotated.pdf";
    WriteFile(pdf, AnnotatedPdf());
    // At 72 dpi one pixel is one page unit, so the reference picture is 612 x 792. pdftoppm adds
    // the page number to the name, hence peer-1.ppm.
    ASSERT_EQ(TestTools::Run({"pdftoppm", "-q", "-r", "72", pdf, dir / "peer"}).status, 0);
    const ImageReaders::Decoded peer = ImageReaders::ParsePNM(ReadFile(dir / "peer-1.ppm"));
    ASSERT_TRUE(peer.ok);
    const struct {
        const char* format;
        const char* extension;
        const char* folder; // where the pictures are, in the output's folder or package
    } writers[] = {
        {"html", "html", "annotated_files"},
        {"pptx", "pptx", "ppt/media"},
        {"odp", "odp", "Pictures"},
        {"odt", "odt", "Pictures"},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.format);
        const std::string out = dir / (std::string("annotated.") + w.extension);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, w.format, pdf, out});
        ASSERT_EQ(r.status, 0) << r.output;
        std::string folder = dir / w.folder;
        // HTML keeps its pictures in a folder beside the output; the other formats are ZIP
        // packages that must be unpacked first.
        if (std::string(w.format) != "html") {
            const std::string unpacked = dir / w.format;
            ASSERT_EQ(TestTools::Run({"unzip", "-q", "-o", out, "-d", unpacked}).status, 0);
            folder = unpacked + "/" + w.folder;
        }
        std::vector<ImageReaders::Decoded> pages, others;
        // With an error code, a folder that cannot be opened gives an empty walk instead of an
        // exception, and the check on the page picture then reports the failure.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            ImageReaders::Decoded image = ImageReaders::ReadPicture(entry.path().string());
            if (!image.ok)
                continue;
            // The page picture is recognised by its proportions alone: 792 / 612 is about 1.29,
            // while the stamp's 40 x 20 image gives 0.5.
            const bool page = std::fabs(double(image.height) / image.width - 792.0 / 612.0) < 0.01;
            (page ? pages : others).push_back(std::move(image));
        }
        ASSERT_EQ(pages.size(), 1u) << "the page picture";
        for (const Annotation& a : kAnnotations) {
            SCOPED_TRACE(a.name);
            const std::vector<double> expected = Shares(peer, a.rect);
            // Guards the comparison: if the reference showed no colour here, a page picture that
            // lost the annotation would match it.
            ASSERT_GT(*std::max_element(expected.begin(), expected.end()), 0.02);
            // In the page picture where poppler draws it, or a picture of
            // its own showing the same.
            bool shown = Near(Shares(pages.front(), a.rect), expected);
            for (const auto& other : others)
                shown = shown || Near(Shares(other, nullptr), expected);
            EXPECT_TRUE(shown);
        }
    }
}

} // namespace
