// The page image writer on the test source: picture names and their
// padding, the index page, the argument checks (before anything renders),
// existing files, and the text layer operators of the searchable PDF writer
// (its worked example and edge tokens).

#include "PageModelTestSupport.h"

#include "converter/Image/Resample.h"
#include "converter/output/PDF2Image.h"
#include "converter/output/PDF2SearchablePDF.h"
#include "support/ExpectEngineError.h"
#include "support/ScratchDir.h"

#include "DOD/COS/Object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace PageModelTest;
using Corvanta::TestSupport::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Widens byte by byte without decoding, so only ASCII names and paths come through unchanged.
std::wstring W(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// Binary mode keeps picture bytes as they are. A file that is missing reads as an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Equal pages of 144 by 72 points, unrotated. At the default 36 dpi of Export such a page is 72 by
// 36 pixels.
std::vector<PageBox> Pages(unsigned count)
{
    return std::vector<PageBox>(count, PageBox{144, 72, 0});
}

// Gives the exports their common settings. Resolution, height and width exclude one another, so a
// caller who asks for a size in pixels must pass 0 for `dpi`.
void Export(TestDocument& doc, const std::string& folder, const std::wstring& base, PDF2Image::ImageFormat format,
            bool index, unsigned short dpi = 36, unsigned height = 0, unsigned width = 0, ImageQuality quality = 90)
{
    // The constructor does the whole export, so a temporary is enough, and its errors reach the
    // caller as exceptions. The first `false` keeps the pages in colour.
    PDF2Image(&doc, W(folder), base, format, false, index, dpi, height, width, quality, 7, nullptr);
}

TEST(PDF2Image, NamesArePaddedToThePageCountAndIndexed)
{
    // The two counts lie on either side of the step from one digit to two.
    for (const unsigned count : {9u, 10u}) {
        ScratchDir dir;
        TestDocument doc(Pages(count));
        doc.SelectPage(2);
        doc.SelectPage(5);
        Export(doc, dir.Path(), L"doc", PDF2Image::PNG, true);
        // The padding follows the number of pages in the document, not of those selected: page 2
        // of 9 is doc_2, page 2 of 10 is doc_02.
        const std::string two = count == 9 ? "doc_2.png" : "doc_02.png";
        const std::string five = count == 9 ? "doc_5.png" : "doc_05.png";
        EXPECT_TRUE(fs::exists(dir / two)) << count;
        EXPECT_TRUE(fs::exists(dir / five)) << count;
        // Two pictures and the index, and nothing else in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3) << count;
        const std::string index = ReadFile(dir / "doc.htm");
        EXPECT_NE(index.find("<title>doc</title>"), std::string::npos);
        EXPECT_NE(index.find("\n<a href=\"" + two + "\" target=pic>Page 2</a><br>\n<a href=\"" + five +
                             "\" target=pic>Page 5</a><br></td>"),
                  std::string::npos)
            << index;
        // The frame opens with the first selected page, here page 2, and the links load the others
        // into it by its name.
        EXPECT_NE(index.find("<iframe name=pic width=\"100%\" height=\"100%\" src=\"" + two + "\">"),
                  std::string::npos);
        // Only the selected pages are rendered, at the resolution asked.
        EXPECT_EQ(doc.PageAt(2).renders.size(), 1u);
        EXPECT_EQ(doc.PageAt(1).renders.size(), 0u);
        // A resolution given by the caller goes to the renderer unchanged.
        EXPECT_EQ(doc.PageAt(2).renders[0].dpi, 36);
    }
}

TEST(PDF2Image, AllPagesInOneFile)
{
    ScratchDir dir;
    TestDocument doc(Pages(3));
    doc.SelectAllPages();
    // One file holds all pages, so its name is the base name with no page number.
    Export(doc, dir.Path(), L"doc", PDF2Image::MultiPageTIFF, true);
    EXPECT_TRUE(fs::exists(dir / "doc.tif"));
    const std::string index = ReadFile(dir / "doc.htm");
    EXPECT_NE(index.find("\n<a href=\"doc.tif\" target=pic>All pages</a><br>"), std::string::npos);
    EXPECT_EQ(index.find("Page 1"), std::string::npos);
    // No index is asked for here, so the error can only come from doc.tif, which the first export
    // left behind.
    EXPECT_VUD_ERROR(Export(doc, dir.Path(), L"doc", PDF2Image::MultiPageTIFF, false), ERR_FILE_SAVE);
    Export(doc, dir.Path(), L"anim", PDF2Image::MultiPageGIF, false);
    EXPECT_TRUE(fs::exists(dir / "anim.gif"));
    EXPECT_FALSE(fs::exists(dir / "anim.htm"));
}

TEST(PDF2Image, ExistingFilesAreNeverOverwritten)
{
    ScratchDir dir;
    TestDocument doc(Pages(9));
    doc.SelectPage(2);
    doc.SelectPage(5);
    // Nine pages mean names without padding, so this is exactly the name page 5 will want. The
    // stream closes at the end of the statement.
    std::ofstream(dir / "doc_5.png") << "mine";
    // Page 2 is written first and page 5 then finds its name taken, which ends the export before
    // the index.
    EXPECT_VUD_ERROR(Export(doc, dir.Path(), L"doc", PDF2Image::PNG, true), ERR_FILE_CREATE);
    EXPECT_EQ(ReadFile(dir / "doc_5.png"), "mine");
    EXPECT_TRUE(fs::exists(dir / "doc_2.png")) << "pictures of earlier pages stay";
    EXPECT_FALSE(fs::exists(dir / "doc.htm")) << "the index is written last";
    // An index that exists stops the export after the pictures.
    std::ofstream(dir / "other.htm") << "mine";
    // The base name is new for the pictures, so only the index meets an existing file. Its error
    // code differs from that of a page picture.
    EXPECT_VUD_ERROR(Export(doc, dir.Path(), L"other", PDF2Image::BMP, true), ERR_FILE_SAVE);
    EXPECT_EQ(ReadFile(dir / "other.htm"), "mine");
}

// The width and height of a PNG file, from its header.
std::pair<unsigned, unsigned> PngSize(const std::string& path)
{
    // A PNG has an 8-byte signature, then the length and the type of its first chunk, then width
    // at byte 16 and height at byte 20. That takes 24 bytes. Anything else gives 0 by 0, which no
    // expected size equals.
    const std::string png = ReadFile(path);
    if (png.size() < 24 || png.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // Reads four bytes with the highest first: 00 00 03 20 is 800. The casts to unsigned char keep
    // bytes above 127 from turning negative.
    const auto be = [&](std::size_t at) {
        return (unsigned(static_cast<unsigned char>(png[at])) << 24) |
               (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) | unsigned(static_cast<unsigned char>(png[at + 3]));
    };
    return {be(16), be(20)};
}

// A size asked in pixels is the size of every page file: the page renders at
// the next whole resolution above and is scaled down; a size that a whole
// resolution gives renders at it directly.
TEST(PDF2Image, PageFilesHaveExactlyTheWidthOrHeightAsked)
{
    const struct {
        // Exactly one of height and width is set in each row, and the other is 0. For 800 wide on
        // a 612 point page, 800 * 72 / 612 is 94.1, so it renders at 95. The height follows the
        // page's shape: 800 * 792 / 612 is 1035. Turned by 90 or 270 degrees, the page's length
        // takes the place of its width.
        unsigned pageWidth, pageLength, rotation, height, width;
        unsigned short renderDpi;
        unsigned fileWidth, fileHeight;
    } cases[] = {
        {612, 792, 0, 0, 800, 95, 800, 1035},    // 94.1 dpi: 799 pixels at a whole 94
        {612, 792, 90, 0, 800, 73, 800, 618},    // turned: the length is the width
        {612, 792, 0, 500, 0, 46, 386, 500},     // by height
        {612, 792, 270, 500, 0, 59, 647, 500},   // turned, by height over the width
        {612, 792, 0, 0, 1224, 144, 1224, 1584}, // a whole 144 dpi: no scaling
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pageWidth << "x" << c.pageLength << " rot " << c.rotation << " "
                                        << c.width << "x" << c.height);
        ScratchDir dir;
        TestDocument doc({{c.pageWidth, c.pageLength, c.rotation}});
        doc.SelectAllPages();
        // Resolution 0 leaves the size to height or width. The document has one page, so the file
        // is p.png without a number.
        Export(doc, dir.Path(), L"p", PDF2Image::PNG, false, 0, c.height, c.width);
        // Stops the test if nothing was rendered, since the next line reads the first entry.
        ASSERT_EQ(doc.PageAt(1).renders.size(), 1u);
        EXPECT_EQ(doc.PageAt(1).renders[0].dpi, c.renderDpi);
        EXPECT_EQ(PngSize(dir / "p.png"), std::make_pair(c.fileWidth, c.fileHeight));
    }
}

TEST(ResamplePixels, AreaAveragesEachChannel)
{
    // One gray row, dark half then light half, from 10 to 3 pixels: the
    // middle pixel covers 1.67 dark and 1.67 light source pixels.
    const unsigned char row[10] = {0, 0, 0, 0, 0, 255, 255, 255, 255, 255};
    // The arguments are width, height, bytes per row, channels, then the new width and height. The
    // middle pixel averages to 127.5 and is rounded up to 128.
    const auto gray = ResamplePixels(row, 10, 1, 10, 1, 3, 1);
    EXPECT_EQ(gray[0], 0);
    EXPECT_EQ(gray[1], 128);
    EXPECT_EQ(gray[2], 255);
    // RGB, 4 x 2 to 2 x 1 with a padded source stride: each target pixel is
    // the mean of its 2 x 2 block, per channel.
    const unsigned char rgb[2][16] = {
        {10, 20, 30, 30, 40, 50, 200, 0, 0, 100, 0, 0, 9, 9, 9, 9},
        {50, 60, 70, 70, 80, 90, 0, 200, 0, 100, 0, 0, 9, 9, 9, 9},
    };
    // A row has 12 bytes of pixels and 4 of padding. The 9s in the padding would shift the results
    // if they were read. The first red value is (10 + 30 + 50 + 70) / 4 = 40.
    const auto colour = ResamplePixels(&rgb[0][0], 4, 2, 16, 3, 2, 1);
    const unsigned char expected[6] = {40, 50, 60, 100, 50, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(colour[i], expected[i]) << i;
    // Enlarging repeats; a size of 0 is refused.
    const unsigned char one = 77;
    const auto big = ResamplePixels(&one, 1, 1, 1, 1, 3, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(big[i], 77);
    EXPECT_VUD_ERROR(ResamplePixels(row, 10, 1, 10, 1, 0, 1), ERR_WRONG_PARAM);
    // A row of 10 gray pixels needs 10 bytes, so a stride of 9 is refused.
    EXPECT_VUD_ERROR(ResamplePixels(row, 10, 1, 9, 1, 3, 1), ERR_WRONG_PARAM);
}

TEST(PDF2Image, ArgumentsAreCheckedBeforeAnythingRenders)
{
    ScratchDir dir;
    TestDocument doc(Pages(2));
    doc.SelectPage(1);
    const std::wstring folder = W(dir.Path());
    // In the three size fields 0 means not given, and exactly one must be set. Each row breaks a
    // single rule, and the other values are valid.
    struct Case {
        const char* name;
        std::wstring folder, base;
        PDF2Image::ImageFormat format;
        unsigned short dpi;
        unsigned height, width;
        ImageQuality quality;
        ErrorCode code;
    } cases[] = {
        {"missing folder", W(dir / "none"), L"d", PDF2Image::PNG, 72, 0, 0, 90, ERR_WRONG_PARAM},
        {"empty folder", L"", L"d", PDF2Image::PNG, 72, 0, 0, 90, ERR_WRONG_PARAM},
        {"empty base", folder, L"", PDF2Image::PNG, 72, 0, 0, 90, ERR_WRONG_PARAM},
        {"slash in base", folder, L"a/b", PDF2Image::PNG, 72, 0, 0, 90, ERR_WRONG_PARAM},
        {"no size", folder, L"d", PDF2Image::PNG, 0, 0, 0, 90, ERR_WRONG_PARAM},
        {"height and width", folder, L"d", PDF2Image::PNG, 0, 100, 100, 90, ERR_WRONG_PARAM},
        {"resolution and height", folder, L"d", PDF2Image::PNG, 72, 100, 0, 90, ERR_WRONG_PARAM},
        {"resolution and width", folder, L"d", PDF2Image::PNG, 72, 0, 100, 90, ERR_WRONG_PARAM},
        {"JPEG quality 0", folder, L"d", PDF2Image::JPEG, 72, 0, 0, 0, ERR_WRONG_PARAM},
        {"JPEG quality 101", folder, L"d", PDF2Image::JPEG, 72, 0, 0, 101, ERR_WRONG_PARAM},
    };
    for (const Case& c : cases) {
        // The index is asked for as well, so the check for an empty folder also shows that no
        // index page was begun.
        EXPECT_VUD_ERROR(
            PDF2Image(&doc, c.folder, c.base, c.format, false, true, c.dpi, c.height, c.width, c.quality, 0, nullptr),
            c.code);
        EXPECT_TRUE(doc.PageAt(1).renders.empty()) << c.name;
        EXPECT_TRUE(fs::is_empty(dir.Path())) << c.name;
    }
    // BMP ignores the quality; a height sizes the page.
    PDF2Image(&doc, folder, L"d", PDF2Image::BMP, true, false, 0, 144, 0, 0, 0, nullptr);
    // The document has two pages, so the number is added although only one is selected.
    EXPECT_TRUE(fs::exists(dir / "d_1.bmp"));
    // The page is 72 points high, so a height of 144 pixels is exactly 144 dpi.
    EXPECT_EQ(doc.PageAt(1).renders.back().dpi, 144);
    // The export above passes true where Export passes false, which turns colour off.
    EXPECT_FALSE(doc.PageAt(1).renders.back().colour);
    doc.ClearAllSelections();
    EXPECT_VUD_ERROR(Export(doc, dir.Path(), L"x", PDF2Image::PNG, false), ERR_NO_SELECTION);
    EXPECT_VUD_ERROR(PDF2Image(nullptr, folder, L"d", PDF2Image::PNG, false, false, 72, 0, 0, 90, 0, nullptr),
                     ERR_WRONG_PARAM);
}

TEST(PDF2Image, IndexEscapesTheBaseName)
{
    ScratchDir dir;
    TestDocument doc(Pages(1));
    doc.SelectPage(1);
    // These characters are allowed in file names on Linux, so the files keep them, and only the
    // HTML has to write them as entities.
    Export(doc, dir.Path(), L"a\"b<c>&", PDF2Image::PNG, true);
    // A document of one page: the picture takes the base name alone.
    EXPECT_TRUE(fs::exists(dir / "a\"b<c>&.png"));
    const std::string index = ReadFile(dir / "a\"b<c>&.htm");
    EXPECT_NE(index.find("<title>a&quot;b&lt;c&gt;&amp;</title>"), std::string::npos) << index;
    EXPECT_NE(index.find("<a href=\"a&quot;b&lt;c&gt;&amp;.png\""), std::string::npos) << index;
}

// ---- The searchable layer's operators ---------------------------------------

std::string Describe(const std::vector<Corvanta::DOD::COS::Content::Operator>& ops)
{
    // Puts operands before the operator, one operator per line, as a content stream does, so that
    // a whole list compares as one string.
    std::string out;
    for (const auto& op : ops) {
        for (const auto& operand : op.operands) {
            // Strings are shown as hex because they hold two bytes per character, many of them
            // zero. "Hi" reads 00480069.
            if (operand->type == Corvanta::DOD::COS::OBJ_STRING) {
                out += "<";
                for (const unsigned char c : operand->value) {
                    // Two digits and the closing zero fit, since the loop variable is an unsigned
                    // char and stays below 256.
                    char hex[4];
                    std::snprintf(hex, sizeof hex, "%02X", c);
                    out += hex;
                }
                out += "> ";
            } else {
                out += (operand->type == Corvanta::DOD::COS::OBJ_NAME ? "/" : "") + operand->value + " ";
            }
        }
        out += op.name + "\n";
    }
    return out;
}

// Builds a word token with top above bottom, so `top` is the smaller number. The characters share
// the width evenly: "ab cd" from 10 to 60 has its letters at 10, 20, 30, 40 and 50.
Token Word(const std::u16string& text, float left, float right, float top, float bottom)
{
    Token t(Token::Text, left, bottom, right, top, false);
    t.fXMax = right;
    t.sText = text;
    for (std::size_t i = 0; i < text.size(); ++i)
        t.vCharX.push_back(left + (right - left) * static_cast<float>(i) / static_cast<float>(text.size()));
    // One font for all characters, with as many entries as there are positions.
    t.vFontIds.assign(text.size(), 2);
    return t;
}

TEST(SearchableLayer, OperatorsOfTheWords)
{
    // The worked example: "Hi" on a page 792 high.
    Token hi = Word(u"Hi", 72.5f, 84.25f, 100.5f, 112.25f);
    // The height 11.75 is cut to a font size of 11. PDF counts y from the bottom, so the baseline
    // is 792 - 112.25 = 679.75. Tz stretches the text to 113 percent so that it fills the word's
    // width.
    EXPECT_EQ(Describe(SearchableTextOperators(&hi, 792)), "/CorvPCVP2SPF1 11. Tf\n1 0 0 1 72.5 679.75 Tm\n113 Tz\n"
                                                           "<00480069> Tj\n");

    struct Case {
        const char* name;
        std::vector<Token> tokens;
        // Tz is a whole percentage, cut and not rounded: "ab" takes 89 for a width of 10 and 179
        // for 20. It stays at 100 when there is no text or the size comes out as 0, where no ratio
        // could be formed. In the merged token the blank is not written, and "cd" starts at the
        // position of its c, 40.
        std::string ops;
    } cases[] = {
        {"same size on one line: no second Tf",
         {Word(u"ab", 10, 20, 100, 110), Word(u"cd", 30, 40, 100, 110)},
         "/CorvPCVP2SPF1 10. Tf\n1 0 0 1 10. 682. Tm\n89 Tz\n<00610062> Tj\n1 0 0 1 30. 682. Tm\n94 Tz\n<00630064> "
         "Tj\n"},
        {"empty text", {Word(u"", 10, 20, 100, 110)}, "/CorvPCVP2SPF1 10. Tf\n1 0 0 1 10. 682. Tm\n100 Tz\n<> Tj\n"},
        {"lower than a point",
         {Word(u"ab", 10, 20, 100, 100.5f)},
         "/CorvPCVP2SPF1 0. Tf\n1 0 0 1 10. 691.5 Tm\n100 Tz\n<00610062> Tj\n"},
        {"control and markup characters go out as their codes",
         {Word(u"\u0001<", 10, 20, 100, 110)},
         "/CorvPCVP2SPF1 10. Tf\n1 0 0 1 10. 682. Tm\n171 Tz\n<0001003C> Tj\n"},
        {"a merged token: each word at its own characters",
         {Word(u"ab cd", 10, 60, 100, 110)},
         "/CorvPCVP2SPF1 10. Tf\n1 0 0 1 10. 682. Tm\n179 Tz\n<00610062> Tj\n1 0 0 1 40. 682. Tm\n189 Tz\n"
         "<00630064> Tj\n"},
    };
    for (Case& c : cases) {
        // The links point into the vector, which does not grow afterwards, so they stay valid.
        // Adding 1 to the index, rather than taking 1 from the size, keeps an empty list from
        // wrapping around.
        for (std::size_t i = 0; i + 1 < c.tokens.size(); ++i)
            c.tokens[i].pNext = &c.tokens[i + 1];
        // Passing the first token is enough: the function follows the links to the rest.
        EXPECT_EQ(Describe(SearchableTextOperators(&c.tokens[0], 792)), c.ops) << c.name;
    }
    Token image(Token::Image, 0, 10, 10, 0, false);
    EXPECT_TRUE(SearchableTextOperators(&image, 792).empty()) << "pictures have no words";
}

} // namespace
