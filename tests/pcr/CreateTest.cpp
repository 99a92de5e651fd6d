// The image road: image files the Debian libraries write become PDFs that
// qpdf accepts, with one page per image at its pixel size, the JPEG bytes
// kept and every other image's samples (and opacity) unchanged, as the
// poppler tools extract them.

#include "pdfcreator/Create.h"
#include "pdfcreator/Options.h"
#include "pdfcreator/ProgressListener.h"

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "support/RunProgram.h"

#include <algorithm>
#include <cstdlib>
#include <regex>

using namespace Corvanta;
using namespace Corvanta::PCR;
using namespace ImageFixtures;

namespace {

// The 8-bit samples of a PNG that pdfimages wrote.
std::string DecodePNGSamples(const std::string& path, int& channels)
{
    // Returns empty samples on either failure: with a bad header `channels` stays 0, with bad
    // pixel data it keeps the count found. No error is reported here, so callers notice through
    // their comparison of the samples.
    std::string samples;
    channels = 0;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return samples;
    channels = PNG_IMAGE_SAMPLE_CHANNELS(image.format);
    // The format is set before the buffer is sized, because PNG_IMAGE_SIZE is computed from it: 40
    // x 20 pixels take 800 bytes as gray and 2400 as RGB. The file is read as one or three 8-bit
    // channels, whatever its own depth.
    image.format = channels == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    channels = channels == 1 ? 1 : 3;
    samples.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, &samples[0], 0, nullptr))
        samples.clear();
    return samples;
}

// Each test writes its input into m_dir and turns it into "out.pdf" with Convert or Create. Boxes,
// List and ExtractPNG then look at that file through the poppler tools, so the expectations do not
// rest on the library's own reading of its output.
class PCRCreate : public PCREngineTest {
protected:
    void SetUp() override
    {
        PCREngineTest::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so a machine without
        // one of these tools skips the tests instead of failing them.
        for (const char* tool : {"qpdf", "pdfinfo", "pdfimages"})
            if (!TestTools::HaveProgram(tool))
                GTEST_SKIP() << tool << " not installed";
    }

    // Converts `name` into "out.pdf" and checks the result with qpdf.
    std::string Convert(const char* name, const Options& options = Options(), ProgressListener* listener = nullptr)
    {
        // Create refuses an existing destination with ERR_FILE_EXISTS, and several tests call
        // Convert in a loop, so the previous case's file has to go first.
        std::filesystem::remove(m_dir / "out.pdf");
        Create(options, Path(name), Path("out.pdf"), listener);
        const std::string pdf = (m_dir / "out.pdf").string();
        const TestTools::Result check = TestTools::Run({"qpdf", "--check", pdf});
        EXPECT_EQ(check.status, 0) << check.output;
        return pdf;
    }

    // Media and crop box sizes per page.
    static std::vector<std::pair<std::string, std::string>> Boxes(const std::string& pdf)
    {
        // The page range makes pdfinfo print the boxes page by page, in the "Page N MediaBox:"
        // form matched below. Pages after the 1000th would not be listed.
        const std::string info = Tool({"pdfinfo", "-box", "-f", "1", "-l", "1000", pdf});
        std::vector<std::pair<std::string, std::string>> boxes;
        const std::regex media(R"(Page +\d+ MediaBox: +([0-9. ]+)\n)");
        const std::regex crop(R"(Page +\d+ CropBox: +([0-9. ]+)\n)");
        std::vector<std::string> m, c;
        // pdfinfo pads its columns, so runs of spaces are reduced to one: "0.00     0.00    40.00"
        // becomes "0.00 0.00 40.00". Callers can then compare with a plainly built string.
        for (std::sregex_iterator it(info.begin(), info.end(), media), end; it != end; ++it)
            m.push_back(std::regex_replace((*it)[1].str(), std::regex(" +"), " "));
        for (std::sregex_iterator it(info.begin(), info.end(), crop), end; it != end; ++it)
            c.push_back(std::regex_replace((*it)[1].str(), std::regex(" +"), " "));
        // Boxes are paired by position and the shorter list ends the loop. A page with one box
        // missing makes the result shorter, which the callers' checks of its size or whole content
        // catch.
        for (std::size_t i = 0; i < m.size() && i < c.size(); ++i)
            boxes.emplace_back(m[i], c[i]);
        return boxes;
    }

    // pdfimages -list rows: page, type, colour, bits, filter.
    struct Listed {
        int page;
        std::string type, color, bits, filter;
    };
    static std::vector<Listed> List(const std::string& pdf)
    {
        std::vector<Listed> rows;
        std::istringstream lines(Tool({"pdfimages", "-list", pdf}));
        std::string line;
        // The first two lines are the column titles and the dashes below them.
        int skip = 2;
        while (std::getline(lines, line)) {
            if (skip-- > 0)
                continue;
            std::istringstream fields(line);
            Listed row;
            std::string num, width, height, comp;
            // The columns are read strictly in the order pdfimages prints them; num, width, height
            // and comp are read only to reach the fields behind them.
            fields >> row.page >> num >> row.type >> width >> height >> row.color >> comp >> row.bits >> row.filter;
            rows.push_back(row);
        }
        return rows;
    }

    // The images pdfimages extracts as PNG, in order (masks after their
    // image), with their channel counts.
    std::vector<std::pair<std::string, int>> ExtractPNG(const std::string& pdf)
    {
        const std::filesystem::path dir = m_dir / "extracted";
        // Images of an earlier case would otherwise be picked up again by the directory listing
        // below.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Tool({"pdfimages", "-png", pdf, (dir / "img").string()});
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().string());
        // A directory is iterated in no particular order. pdfimages numbers its files with leading
        // zeros (img-000.png, img-001.png), so sorting by name restores the order of extraction,
        // which the tests use as the page order.
        std::sort(names.begin(), names.end());
        std::vector<std::pair<std::string, int>> images;
        for (const std::string& name : names) {
            int channels = 0;
            // A file that cannot be decoded still adds an entry, with empty samples, so later
            // images keep their index and the comparison fails at the right one.
            const std::string samples = DecodePNGSamples(name, channels);
            images.emplace_back(samples, channels);
        }
        return images;
    }
};

// Asks for the abort once the chosen message has been reported `occurrence` times. With 2, the
// first report leaves 1 >= 2 false and the second makes it true; with 0 the answer is true before
// anything is reported.
class AbortAt : public ProgressListener {
public:
    AbortAt(Msg message, int occurrence) : m_message(message), m_occurrence(occurrence) {}
    void Report(Msg message) override
    {
        if (message == m_message)
            ++m_seen;
    }
    // The count never goes down, so once true the answer stays true however often it is asked.
    bool Abort() override { return m_seen >= m_occurrence; }

private:
    Msg m_message;
    int m_occurrence;
    int m_seen = 0;
};

} // namespace

TEST_F(PCRCreate, JPEGPagesKeepTheFileBytes)
{
    const struct {
        const char* name;
        JPEGSpec spec;
        const char* color;
    } cases[] = {
        {"gray", {40, 30, 1, JCS_GRAYSCALE, true, false}, "gray"},
        {"rgb", {64, 48, 3, JCS_RGB, true, false}, "rgb"},
        {"cmyk adobe", {32, 32, 4, JCS_CMYK, true, false}, "cmyk"},
        {"cmyk plain", {32, 16, 4, JCS_CMYK, false, false}, "cmyk"},
        {"progressive", {50, 20, 3, JCS_RGB, true, true}, "rgb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = WriteJPEG((m_dir / "in.jpg").string(), c.spec);
        const std::string pdf = Convert("in.jpg");
        // One pixel becomes one point, so the 40 x 30 case expects "0.00 0.00 40.00 30.00" for
        // both boxes. Comparing the whole list also proves that there is exactly one page.
        const std::string size =
            "0.00 0.00 " + std::to_string(c.spec.width) + ".00 " + std::to_string(c.spec.height) + ".00";
        EXPECT_EQ(Boxes(pdf), (std::vector<std::pair<std::string, std::string>>{{size, size}}));
        const std::vector<Listed> listed = List(pdf);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].color, c.color);
        EXPECT_EQ(listed[0].filter, "jpeg");
        const std::filesystem::path dir = m_dir / "all";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // With -all, pdfimages writes a JPEG stream out as it is stored, so equal bytes mean that
        // the image was embedded without being compressed again.
        Tool({"pdfimages", "-all", pdf, (dir / "img").string()});
        EXPECT_TRUE(ReadAll(dir / "img-000.jpg") == bytes);
        const std::string json = Tool({"qpdf", "--json=2", "--json-key=qpdf", pdf});
        // CMYK JPEGs with an Adobe marker customarily hold inverted values, which a /Decode array
        // turns back. It is expected for "cmyk adobe" alone; the test looks for its presence, not
        // its numbers.
        const bool inverted =
            json.find("\"/Decode\": [\n") != std::string::npos || json.find("\"/Decode\": [") != std::string::npos;
        EXPECT_EQ(inverted, c.spec.in == JCS_CMYK && c.spec.adobeMarker);
    }
}

TEST_F(PCRCreate, PNGSamplesAndOpacityAreKept)
{
    const struct {
        const char* name;
        PNGSpec spec;
    } cases[] = {
        {"gray 8", {21, 13, PNG_COLOR_TYPE_GRAY, 8, false, false}},
        {"gray 16", {21, 13, PNG_COLOR_TYPE_GRAY, 16, false, false}},
        {"rgb", {30, 10, PNG_COLOR_TYPE_RGB, 8, false, false}},
        {"rgb alpha", {30, 10, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}},
        {"gray alpha", {12, 12, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false}},
        {"palette trns", {17, 9, PNG_COLOR_TYPE_PALETTE, 8, false, true}},
        {"interlaced", {33, 27, PNG_COLOR_TYPE_RGB, 8, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PNGPixels source = WritePNG((m_dir / "in.png").string(), c.spec);
        const std::string pdf = Convert("in.png");
        const std::vector<Listed> listed = List(pdf);
        // Opacity is expected as a separate soft mask, listed straight after its image. An opaque
        // source must give one row only, so a needless mask fails the test too.
        const bool masked = !source.alpha.empty();
        ASSERT_EQ(listed.size(), masked ? 2u : 1u);
        EXPECT_EQ(listed[0].type, "image");
        if (masked) {
            EXPECT_EQ(listed[1].type, "smask");
        }
        const auto images = ExtractPNG(pdf);
        ASSERT_EQ(images.size(), listed.size());
        // The extracted samples have 8 bits, so the "gray 16" case is compared at that depth only.
        // EXPECT_TRUE keeps binary data out of the failure message.
        EXPECT_TRUE(images[0].first == source.colour);
        if (masked) {
            EXPECT_TRUE(images[1].first == source.alpha);
        }
    }
}

TEST_F(PCRCreate, EveryTIFFPageAtItsOwnSize)
{
    // The pages differ in size, colour kind and compression, so a page that is swapped, dropped or
    // given its neighbour's size shows.
    const std::vector<TIFFPage> pages = {
        {40, 20, PHOTOMETRIC_MINISBLACK, 8, 1, COMPRESSION_NONE},
        {15, 31, PHOTOMETRIC_PALETTE, 8, 1, COMPRESSION_LZW},
        {24, 12, PHOTOMETRIC_RGB, 8, 3, COMPRESSION_ADOBE_DEFLATE},
        {10, 10, PHOTOMETRIC_SEPARATED, 8, 4, COMPRESSION_NONE},
    };
    WriteTIFF((m_dir / "in.tif").string(), pages);
    // The expected samples are read back from the TIFF. They must have the form DecodePNGSamples
    // returns, one or three channels, so the CMYK page can match only as RGB: 10 x 10 pixels, 300
    // bytes.
    const std::vector<std::string> decoded = DecodeTIFFPages((m_dir / "in.tif").string());
    const std::string pdf = Convert("in.tif");
    const auto boxes = Boxes(pdf);
    ASSERT_EQ(boxes.size(), pages.size());
    for (std::size_t k = 0; k < pages.size(); ++k) {
        const std::string size =
            "0.00 0.00 " + std::to_string(pages[k].width) + ".00 " + std::to_string(pages[k].height) + ".00";
        EXPECT_EQ(boxes[k].first, size);
        EXPECT_EQ(boxes[k].second, size);
    }
    const auto images = ExtractPNG(pdf);
    ASSERT_EQ(images.size(), pages.size());
    for (std::size_t k = 0; k < pages.size(); ++k)
        EXPECT_TRUE(images[k].first == decoded[k]) << k;
}

TEST_F(PCRCreate, TheImageFillsItsPageOnePixelAPoint)
{
    if (!TestTools::HaveProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm not installed";
    // Four quadrants of their own colour, so that a page drawn at the wrong
    // place, size or orientation shows.
    const unsigned width = 40, height = 20;
    const unsigned char colours[4][3] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {128, 128, 128}};
    // Numbers the quadrants by rows: (5, 5) gives 0, (30, 5) gives 1, (5, 15) gives 2 and (30, 15)
    // gives 3.
    const auto quadrant = [&](unsigned x, unsigned y) { return (y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1); };
    std::string pixels;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (unsigned c = 0; c < 3; ++c)
                pixels += char(colours[quadrant(x, y)][c]);
    WriteAll(m_dir / "in.bmp", BMPBytes(int(width), int(height), 24, false, pixels));
    const std::string pdf = Convert("in.bmp");
    const std::string base = (m_dir / "page").string();
    // -singlefile leaves the page number out of the name, so the result is exactly "page.png".
    Tool({"pdftoppm", "-r", "72", "-png", "-singlefile", pdf, base});
    int channels = 0;
    const std::string drawn = DecodePNGSamples(base + ".png", channels);
    // At 72 dpi the page is the image's size, and every pixel away from the
    // quadrants' edges has its quadrant's colour.
    ASSERT_EQ(channels, 3);
    // Guards the indexing below, which would read past the end of a smaller picture.
    ASSERT_EQ(drawn.size(), std::size_t(width) * height * 3);
    std::size_t off = 0;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            // Leaves out columns 19 and 20 and rows 9 and 10, where drawing may blend neighbouring
            // colours.
            if (x + 1 == width / 2 || x == width / 2 || y + 1 == height / 2 || y == height / 2)
                continue;
            // Counts the samples that are more than 24 away from their colour. Exchanged quadrants
            // differ by far more, such as 200 against 30. The cast matters where char is signed:
            // 200 would read as -56.
            for (unsigned c = 0; c < 3; ++c)
                off += std::abs(int(static_cast<unsigned char>(drawn[(y * width + x) * 3 + c])) -
                                int(colours[quadrant(x, y)][c])) > 24;
        }
    EXPECT_EQ(off, 0u);
}

TEST_F(PCRCreate, BMPPixelsAreKept)
{
    // BMP rows are padded to a multiple of four bytes. At a width of 9 they take 27 bytes padded
    // to 28, or 9 padded to 12, so padding taken for pixels would show.
    const std::string rgb = Pattern(9 * 5 * 3, 5);
    for (int bits : {8, 24}) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(bits) + (topDown ? " top-down" : " bottom-up"));
            const std::string pixels = bits == 24 ? rgb : Pattern(9 * 5, 6);
            WriteAll(m_dir / "in.bmp", BMPBytes(9, 5, bits, topDown, pixels));
            std::string expected = pixels;
            if (bits == 8) {
                expected.clear();
                // The 8-bit pixels are palette indices, and this formula has to agree with the
                // palette BMPBytes writes: index 200 becomes 200, 55, 100.
                for (char i : pixels) {
                    const unsigned v = static_cast<unsigned char>(i);
                    expected += char(v);
                    expected += char(255 - v);
                    expected += char(v / 2);
                }
            }
            const auto images = ExtractPNG(Convert("in.bmp"));
            ASSERT_EQ(images.size(), 1u);
            EXPECT_TRUE(images[0].first == expected);
        }
    }
}

TEST_F(PCRCreate, RefusalsLeaveNoOutput)
{
    // Valid PNG data under other extensions: the content does not rescue a file whose name
    // promises another format.
    WritePNG((m_dir / "png.bmp").string(), PNGSpec{});
    WritePNG((m_dir / "png.jpg").string(), PNGSpec{});
    WritePNG((m_dir / "scan.pdf").string(), PNGSpec{});
    WritePNG((m_dir / "low.png").string(), PNGSpec{8, 8, PNG_COLOR_TYPE_GRAY, 4, false, false});
    // The header claims 10,000,000,000 pixels, which has to be refused as too large and not as a
    // damaged file.
    WriteAll(m_dir / "huge.png", PNGClaiming(100000, 100000));
    WriteAll(m_dir / "empty.png", "");
    const std::string jpeg = WriteJPEG((m_dir / "a.jpg").string(), JPEGSpec{});
    WriteAll(m_dir / "cut.jpg", jpeg.substr(0, 20));
    // Only the first page is of the refused kind; the plain RGB page after it must not lead to a
    // partial document.
    WriteTIFF((m_dir / "fax.tif").string(), {{64, 16, PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4},
                                             {8, 8, PHOTOMETRIC_RGB, 8, 3, COMPRESSION_NONE}});
    const std::string bmp = BMPBytes(8, 8, 24, false, Pattern(192));
    // The pixels take 8 x 8 x 3 = 192 bytes, so the cut of 30 removes more than one 24-byte row
    // and leaves the headers whole.
    WriteAll(m_dir / "short.bmp", bmp.substr(0, bmp.size() - 30));
    const struct {
        const char* name;
        ErrorCode code;
    } cases[] = {
        {"png.bmp", ERR_FILE_WRONG_FORMAT},
        {"png.jpg", ERR_FILE_WRONG_FORMAT},
        {"scan.pdf", ERR_DOC_PRINT},
        {"low.png", ERR_INTERNAL},
        {"huge.png", ERR_NOT_ENOUGH_RESOURCES},
        {"empty.png", ERR_FILE_WRONG_FORMAT},
        {"cut.jpg", ERR_FILE_WRONG_FORMAT},
        {"fax.tif", ERR_INTERNAL},
        {"short.bmp", ERR_FILE_WRONG_FORMAT},
        {"missing.png", ERR_FILE_OPEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_PCR_ERROR(Create(Options(), Path(c.name), Path("out.pdf"), nullptr), c.code);
        EXPECT_FALSE(std::filesystem::exists(m_dir / "out.pdf"));
        EXPECT_TRUE(TempFiles().empty());
    }
    EXPECT_FALSE(CreateDirect(Options(), Path("scan.pdf"), Path("out.pdf"), nullptr));
    // An existing destination is refused and left as it was.
    WriteAll(m_dir / "out.pdf", "mine");
    // Comes after the loop because every case there expects "out.pdf" to be absent.
    EXPECT_PCR_ERROR(Create(Options(), Path("a.jpg"), Path("out.pdf"), nullptr), ERR_FILE_EXISTS);
    EXPECT_EQ(ReadAll(m_dir / "out.pdf"), "mine");
}

TEST_F(PCRCreate, CancelledCreationLeavesNoOutput)
{
    WriteTIFF((m_dir / "in.tif").string(),
              {{8, 8, PHOTOMETRIC_RGB, 8, 3, COMPRESSION_NONE}, {9, 9, PHOTOMETRIC_RGB, 8, 3, COMPRESSION_NONE}});
    // The cases stop the work at three stages. In the first the message does not matter, as an
    // occurrence of 0 aborts at the first query. The last relies on MSG_ENCRYPTING being reported
    // although the test sets no security options.
    const struct {
        const char* name;
        ProgressListener::Msg message;
        int occurrence;
    } cases[] = {
        {"from the start", ProgressListener::MSG_CREATING_JOB, 0},
        {"drawing page 2", ProgressListener::MSG_DRAWING_IMAGE, 2},
        {"saving", ProgressListener::MSG_ENCRYPTING, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AbortAt listener(c.message, c.occurrence);
        EXPECT_PCR_ERROR(Create(Options(), Path("in.tif"), Path("out.pdf"), &listener), ERR_ABORTED);
        EXPECT_FALSE(std::filesystem::exists(m_dir / "out.pdf"));
        EXPECT_TRUE(TempFiles().empty());
    }
}

TEST_F(PCRCreate, SettingsReachTheDocument)
{
    WriteJPEG((m_dir / "in.jpg").string(), JPEGSpec{64, 32, 3, JCS_RGB, true, false});
    Options options;
    // The dash and the Japanese characters lie outside Latin-1, so the title also tests the way
    // from a wide string through the PDF to pdfinfo's UTF-8 output.
    options.GetDocument().SetTitle(L"Holiday \u2013 \u65e5\u672c");
    options.GetDocument().SetAuthor(L"Ana");
    options.GetDocument().SetSubject(L"Beach");
    options.GetDocument().SetKeywords(L"sun");
    options.GetPage().SetResizePages(true);
    // The page must take the paper's size and not the image's 64 x 32: A4 is 210 x 297 mm, which
    // at 72 points an inch is 595.276 x 841.89.
    options.GetPage().SetPaperSize(Options::Page::PAPER_A4, 0, 0);
    options.GetSecurity().SetSecurePDF(true);
    // Only this password is set, and qpdf and pdfinfo are run without one, so the document must
    // still open freely.
    options.GetSecurity().SetPasswordChange("owner");
    options.GetSecurity().SetAllowAssembleDocument(false);
    const std::string pdf = Convert("in.jpg", options);
    const std::string info = Tool({"pdfinfo", pdf});
    for (const char* text : {"Holiday \u2013 \u65e5\u672c", "Ana", "Beach", "sun", "595.276 x 841.89 pts (A4)"})
        EXPECT_NE(info.find(text), std::string::npos) << text << "\n" << info;
    // In the PDF permission bits, -4 allows everything, as the two lowest bits are zero by rule.
    // Forbidding assembly clears the bit worth 1024, which gives -1028; any other permission lost
    // would change the number.
    EXPECT_NE(Tool({"qpdf", "--show-encryption", pdf}).find("P = -1028"), std::string::npos);
}
