// The plain-text source: text files of every encoding become the text
// layer's pages, their characters glyphs on the fixed line grid, in reading
// order, straight to the page's tokenizer; pages render through the text
// layer.

#include "PDFSourceTestSupport.h"
#include "support/ExpectEngineError.h"
#include "support/ScratchDir.h"

#include "converter/CharRemap.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/GlyphObserver.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/input/Text/Document.h"
#include "converter/input/Text/Draw.h"
#include "converter/input/Text/Font.h"
#include "converter/input/Text/Page.h"

#include "textlayer/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Corvanta;

namespace {

// A glyph copied with its page number, so a test can look at it after the draw call that reported
// it has returned.
struct SeenGlyph {
    VUD::PageNumber page;
    VUD::TokenizerGlyph glyph;
};

// Collects what reaches the tokenizer and the glyph collector while it lives.
class Watch : public VUD::GlyphObserver {
public:
    // The observer slot belongs to the drawing class, not to a document, so this object sees the
    // glyphs of whatever is drawn while it lives. It registers its own address and must therefore
    // not be copied or moved.
    Watch() { VUD::Draw::SetGlyphObserver(this); }
    // Clears the slot instead of putting an earlier observer back, so two of these must not
    // overlap: the end of one would also silence the other.
    ~Watch() override { VUD::Draw::SetGlyphObserver(nullptr); }
    // Counted only, because the tests need no more than the fact that text pages send nothing this
    // way.
    void OnCollectorGlyph(const VUD::Glyph&) override { ++collected; }
    void OnTokenizerGlyph(VUD::PageNumber page, const VUD::TokenizerGlyph& glyph) override
    {
        glyphs.push_back({page, glyph});
    }
    // In the order of the calls, which the line and position checks below rely on.
    std::vector<SeenGlyph> glyphs;
    int collected = 0;
};

class TextSource : public PDFSourceTest::PDFSource {
protected:
    // Hides the base fixture's function of the same name. The qualified call inside does the
    // writing and keeps this one from calling itself; the path comes back wide because the
    // document constructor takes a wide string.
    std::wstring Write(const std::string& name, const std::string& bytes)
    {
        return VUDTest::StartedEngine::Wide(PDFSource::Write(name, bytes));
    }

    // The glyphs of every page, drawn through the document's drawer.
    std::vector<SeenGlyph> DrawAll(VUD::Text::Document& document)
    {
        Watch watch;
        // Page numbers start at 1, and a document with no pages skips the loop and gives an empty
        // list.
        for (VUD::PageNumber n = 1; n <= document.GetPagesNum(); ++n)
            document.Drawer->DrawThePage(n, VUD::Draw::TokensWithGaps, false, false, false,
                                         VUD::Options::FormConversionControlTokens, nullptr);
        EXPECT_EQ(watch.collected, 0) << "text glyphs go straight to the tokenizer";
        // The result is copied out before the observer's destructor runs, so the glyphs outlive
        // it.
        return watch.glyphs;
    }
};

// Writes each 16-bit unit as two bytes after a byte order mark. U+00E9 becomes 00 E9 in big-endian
// order and E9 00 in little-endian order. Surrogates would pass through as separate units.
std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        // Appends single characters, so the zero high byte of a Latin letter is kept; appending it
        // as a C string would lose it.
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// The text of the lines of a page as the glyphs give it.
std::vector<std::u16string> LinesOf(const std::vector<SeenGlyph>& glyphs, VUD::PageNumber page)
{
    std::vector<std::u16string> lines;
    for (const SeenGlyph& seen : glyphs) {
        if (seen.page != page)
            continue;
        const std::size_t line = static_cast<std::size_t>(std::lround((seen.glyph.fY - 36.0f) / 10.0f));
        // Line numbers count from 1 here; a zero would make the index below wrap around.
        if (line == 0)
            continue;
        // Growing to the line number leaves empty strings for lines without glyphs, so a blank
        // line in the middle shows up. Blank lines at the end of a page have no glyph to reveal
        // them and are missing from the result.
        if (lines.size() < line)
            lines.resize(line);
        lines[line - 1] += static_cast<char16_t>(seen.glyph.uChar);
    }
    return lines;
}

TEST_F(TextSource, FilesOfEveryEncodingGiveTheirLinesOnTheGrid)
{
    // "ab<tab>c", an empty line, "dé": a tab is four spaces.
    const std::u16string text = u"ab\tc\n\nd\u00e9";
    // The tab counts as four spaces wherever it stands: after "ab", stops at every fourth column
    // would have given only two.
    const std::vector<std::u16string> lines = {u"ab    c", u"", u"d\u00e9"};
    // The byte order mark stands in a literal of its own because a hex escape takes every hex
    // digit that follows, and the "a" and "b" of the text are such digits.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8.txt", "\xEF\xBB\xBF"
                     "ab\tc\n\nd\xC3\xA9"},
        {"utf8-crlf.txt", "\xEF\xBB\xBF"
                          "ab\tc\r\n\r\nd\xC3\xA9"},
        {"utf16le.txt", Utf16(text, false)},
        {"utf16be.txt", Utf16(text, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VUD::Text::Document document(VUD::Options(), Write(c.name, c.bytes), nullptr);
        ASSERT_EQ(document.GetPagesNum(), 1u);
        const std::vector<SeenGlyph> glyphs = DrawAll(document);
        EXPECT_EQ(LinesOf(glyphs, 1), lines);

        // Each line starts at the left margin; every glyph is the text
        // layer's advance wide and starts where the previous one ended.
        const TDL::Font& font = *document.GetTextDocument()->GetFont();
        // No glyph has fY 0, so the first one takes the new-line branch and nextX is set before it
        // is ever compared.
        float lineY = 0, nextX = 0;
        for (const SeenGlyph& seen : glyphs) {
            const VUD::TokenizerGlyph& g = seen.glyph;
            if (g.fY != lineY) {
                EXPECT_FLOAT_EQ(g.fX, 36.0f);
                lineY = g.fY;
            } else {
                EXPECT_NEAR(g.fX, nextX, 1e-3);
            }
            // The font gives widths for size 1 and the text is set at size 10.
            EXPECT_NEAR(g.fWidth, font.GetWidth(g.uChar) * 10.0, 1e-4) << g.uChar;
            EXPECT_GT(g.fWidth, 0.0f);
            EXPECT_EQ(g.fHeight, 10.0f);
            EXPECT_EQ(g.uColor, 0xff000000u);
            EXPECT_EQ(g.pFont, document.GetFont());
            EXPECT_EQ(g.iRotation, 0);
            EXPECT_FALSE(g.bImage);
            nextX = g.fX + g.fWidth;
        }
        ASSERT_FALSE(glyphs.empty());
        EXPECT_EQ(glyphs.front().glyph.fY, 46.0f);
        // The third line ends at 36 + 3 * 10 = 66; had the empty line been dropped, this would be
        // 56.
        EXPECT_EQ(glyphs.back().glyph.fY, 66.0f) << "the empty line takes its place";
    }
}

TEST_F(TextSource, PagesAreTheTextLayersPagesAndCharactersItsContent)
{
    // 150 lines on three pages means that a page holds fewer than 75 lines, as two would otherwise
    // be enough.
    std::string many;
    for (int i = 1; i <= 150; ++i)
        many += "line " + std::to_string(i) + "\n";
    // The case with a NUL passes its length to the string constructor, which would otherwise stop
    // at that character.
    struct Case {
        const char* name;
        std::string bytes;
        unsigned pages;
        bool wide; // a line longer than the page widens every page
    } cases[] = {
        {"short.txt", "hello", 1, false},
        {"empty.txt", "", 0, false},
        {"many.txt", many, 3, false},
        {"long.txt", "x\n" + std::string(300, 'w') + "\n", 1, true},
        {"nul.txt", std::string("a\0b\nc", 5), 1, false},
        {"remap.txt",
         "\xEF\xBB\xBF"
         "\xE2\x80\x9C"
         "q"
         "\xE2\x80\x9D"
         "\xC2\xA0"
         "\xEF\xAC\x81"
         "\xE2\x80\x83"
         "\xE2\x80\x91",
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = Write(c.name, c.bytes);
        VUD::Text::Document document(VUD::Options(), path, nullptr);
        // Opened separately from the same path, as the reference for page count, sizes and
        // content.
        const TDL::Document::Ptr text = VUD::Text::Document::Open(path);
        ASSERT_EQ(document.GetPagesNum(), text->GetPageCount());
        EXPECT_EQ(document.GetPagesNum(), c.pages);
        const std::vector<SeenGlyph> glyphs = DrawAll(document);
        for (VUD::PageNumber n = 1; n <= document.GetPagesNum(); ++n) {
            const VUD::Page::Ptr page = document.GetPage(n);
            EXPECT_EQ(page->GetPageNo(), n);
            // The engine reports whole points, so the text layer's size is cut to an integer
            // before the comparison.
            EXPECT_EQ(page->GetPageWidth(false), static_cast<unsigned>(text->GetPage(n)->GetWidth()));
            EXPECT_EQ(page->GetPageLength(false), static_cast<unsigned>(text->GetPage(n)->GetHeight()));
            // 300 letters of 6 points each need 1800 points, far beyond the usual width of 612.
            EXPECT_EQ(page->GetPageWidth(false) > 612, c.wide);
            EXPECT_EQ(page->GetPageKind(nullptr), VUD::Page::PK_TEXT);
            EXPECT_TRUE(page->GetPageRotationDetermined());

            // The content, split at line feeds, remapped, without NUL.
            std::vector<std::u16string> expected(1);
            // Starts with one empty line and adds another at each line feed, so content that ends
            // in a line feed leaves an empty last entry.
            for (char16_t unit : text->GetContentOfPage(n)) {
                if (unit == u'\n')
                    expected.emplace_back();
                else if (unit != 0)
                    expected.back() += static_cast<char16_t>(VUD::RemapChar(unit, document.ConvOptions));
            }
            std::vector<std::u16string> got = LinesOf(glyphs, n);
            // Pads the blank lines at the end that LinesOf cannot see, so that both lists have the
            // same length.
            got.resize(expected.size());
            EXPECT_EQ(got, expected) << "page " << n;
        }
        if (std::string(c.name) == "remap.txt") {
            // One glyph for each character after the byte order mark: nothing is split or dropped,
            // and indexes 5 and 6 are the file's last two characters.
            ASSERT_EQ(glyphs.size(), 7u);
            EXPECT_EQ(glyphs[5].glyph.uChar, u' ') << "a typographic space is put out as a space";
            EXPECT_EQ(glyphs[6].glyph.uChar, u'-');
        }
    }
}

TEST_F(TextSource, ANulTakesNoRoom)
{
    VUD::Text::Document document(VUD::Options(), Write("nul.txt", std::string("a\0\0b", 4)), nullptr);
    const std::vector<SeenGlyph> glyphs = DrawAll(document);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[1].glyph.uChar, u'b');
    // The second letter starts exactly where the first one ends, so the two NULs between them
    // advance nothing.
    EXPECT_FLOAT_EQ(glyphs[1].glyph.fX, glyphs[0].glyph.fX + glyphs[0].glyph.fWidth);
}

TEST_F(TextSource, TheFontIsTheMonospacedFaceNamedAsAsked)
{
    VUD::Text::Document document(VUD::Options(), Write("a.txt", "a"), nullptr);
    const VUD::Text::Font& font = *document.GetFont();
    EXPECT_TRUE(font.isFixedPitch);
    // One check for three flags: it fails as soon as any of them is set.
    EXPECT_FALSE(font.isBold || font.isItalic || font.isSerif);
    EXPECT_EQ(font.name, L"Courier New");
    EXPECT_FALSE(font.fontPath.empty());
    // Every character is one advance wide; the width of a missing glyph is
    // the font's own answer, never an error.
    EXPECT_DOUBLE_EQ(font.GetCharWidth_(u'i'), font.GetCharWidth_(u'W'));
    EXPECT_GT(font.GetCharWidth_(0xE000), 0.0);
    EXPECT_EQ(font.GetUnicodeValue(u'x'), u'x');
    EXPECT_VUD_ERROR(font.GetCharWidth_(0), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(font.GetUnicodeValue(0), VUD::ERR_WRONG_PARAM);
}

TEST_F(TextSource, BadArgumentsAreRefused)
{
    EXPECT_VUD_ERROR(VUD::Text::Document(VUD::Options(), std::wstring(), nullptr), VUD::ERR_WRONG_PARAM);
    // The typed null pointer picks the constructor that takes an open text document, so both
    // constructors are covered.
    EXPECT_VUD_ERROR(VUD::Text::Document(VUD::Options(), TDL::Document::Ptr(), nullptr), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(VUD::Text::Draw(nullptr), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(VUD::Text::Font(nullptr), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(VUD::Text::Page(nullptr, nullptr), VUD::ERR_WRONG_PARAM);
    // The suffix names a file that was never written. This failure comes from opening the text, so
    // it arrives as the text layer's own exception and not as an engine error code.
    EXPECT_THROW(VUD::Text::Document(VUD::Options(), Write("x", "") + L"-missing", nullptr), TDL::Error);
}

// Ink (255 - gray) summed per row of a gray render, whose first row is the
// top of the picture.
std::vector<long> InkRows(const unsigned char* pixels, unsigned width, unsigned height, unsigned stride)
{
    // Starts at zero for each row; white is 255 and adds nothing, so a blank row stays exactly 0.
    std::vector<long> rows(height);
    for (unsigned r = 0; r < height; ++r) {
        // Rows are stride bytes apart, which may be more than width. The product is formed in
        // size_t so that a large picture does not overflow unsigned.
        const unsigned char* row = pixels + std::size_t(r) * stride;
        for (unsigned x = 0; x < width; ++x)
            rows[r] += 255 - row[x];
    }
    return rows;
}

TEST_F(TextSource, RenderDrawsTheTextLayersPixelsTurnedByTheOneRule)
{
    VUD::Text::Document document(VUD::Options(), Write("r.txt", "MMMM\n\n\n\nMMMM"), nullptr);
    const VUD::Page::Ptr page = document.GetPage(1);
    const double w = page->GetPageWidth(false), h = page->GetPageLength(false);
    unsigned width = 0, height = 0, stride = 0;
    // At 72 dpi one point is one pixel, so the picture has the page's size, and in gray a row
    // takes one byte per pixel.
    const VUD::Page::PixelBuffer upright = page->Render(0, 0, w, h, 0, 72, false, width, height, stride);
    ASSERT_EQ(width, 612u);
    ASSERT_EQ(height, 792u);
    ASSERT_EQ(stride, 612u);
    // Ink on the two text lines (tops 36 and 76) and nowhere else.
    const std::vector<long> rows = InkRows(upright.get(), width, height, stride);
    long first = 0, second = 0, elsewhere = 0;
    // The conditional chooses which of the three sums the row is added to. Each band starts two
    // rows above its line's top and is 16 rows high, leaving room for strokes beyond the 10-point
    // line.
    for (unsigned r = 0; r < height; ++r)
        (r >= 34 && r < 50 ? first : r >= 74 && r < 90 ? second : elsewhere) += rows[r];
    EXPECT_GT(first, 1000);
    EXPECT_GT(second, 1000);
    EXPECT_EQ(elsewhere, 0);

    // The same pixels the text layer draws into a buffer of its own.
    std::vector<unsigned char> own(std::size_t(width) * height);
    page->Render(0, 0, w, h, 0, 72, false, width, height, stride);
    // With the negative stride the buffer's first row is the top of the page, as in the engine's
    // picture; without that the byte comparison could not hold. Source and target rectangles are
    // equal, so nothing is scaled.
    static_cast<VUD::Text::Page&>(*page).GetTextPage()->Render(
        TDL::PixArray(own.data(), width, height, TDL::ColorModelGray, {1.0}, TDL::PixArray::BitsPerComponent8,
                      TDL::PixArray::ColorComponentOrderDefault, -static_cast<std::int32_t>(stride)),
        0, w, 0, h, 0, w, 0, h, 0, TDL::BoxAdjustmentOutward, nullptr, 1000, TDL::RenderingOptions(2.0));
    EXPECT_TRUE(std::equal(own.begin(), own.end(), upright.get()));

    // 90: sizes swapped; 450 is 90; 360 refused.
    unsigned w90 = 0, h90 = 0, s90 = 0, w450 = 0, h450 = 0, s450 = 0;
    // Color output this time, which is why a row takes three bytes per pixel.
    const VUD::Page::PixelBuffer turned = page->Render(0, 0, w, h, 90, 72, true, w90, h90, s90);
    EXPECT_EQ(w90, 792u);
    EXPECT_EQ(h90, 612u);
    EXPECT_EQ(s90, 792u * 3);
    const VUD::Page::PixelBuffer again = page->Render(0, 0, w, h, 450, 72, true, w450, h450, s450);
    // Must hold before the comparison below, which reads as many bytes from the second buffer as
    // the first one has.
    ASSERT_EQ(s450 * h450, s90 * h90);
    EXPECT_TRUE(std::equal(turned.get(), turned.get() + std::size_t(s90) * h90, again.get()));
    for (unsigned short bad : {360, 45, 720})
        EXPECT_VUD_ERROR(page->Render(0, 0, w, h, bad, 72, false, width, height, stride), VUD::ERR_WRONG_PARAM);
    // The right edge lies left of the left edge here, and the next call has its bottom above its
    // top. Equal edges are no error, as the last case shows.
    EXPECT_VUD_ERROR(page->Render(10, 0, 5, h, 0, 72, false, width, height, stride), VUD::ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(page->Render(0, 10, w, 5, 0, 72, false, width, height, stride), VUD::ERR_WRONG_PARAM);
    // Above the bound nothing is allocated: 612 x 792 points at 65535 dpi.
    EXPECT_VUD_ERROR(page->Render(0, 0, w, h, 0, 65535, true, width, height, stride), VUD::ERR_NOT_ENOUGH_MEMORY);
    // An empty rectangle gives an empty picture.
    const VUD::Page::PixelBuffer none = page->Render(5, 5, 5, 5, 0, 72, false, width, height, stride);
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 0u);
}

TEST_F(TextSource, OverAnOpenTextDocument)
{
    const std::wstring path = Write("open.txt", "one\ntwo");
    VUD::Text::Document document(VUD::Options(), VUD::Text::Document::Open(path), nullptr);
    EXPECT_EQ(document.Type, VUD::Document::DT_TEXT);
    EXPECT_EQ(document.GetPagesNum(), 1u);
    const std::vector<SeenGlyph> glyphs = DrawAll(document);
    EXPECT_EQ(LinesOf(glyphs, 1), (std::vector<std::u16string>{u"one", u"two"}));
    // The document's drawer serves the tokenization driver's own entry too.
    Watch watch;
    // DrawAll has already drawn this page and its observer is gone, so the page is flushed and
    // selected again for a second pass seen by the new one.
    document.GetPage(1)->Flush(true, true);
    document.SelectAllPages();
    document.Drawer->DrawSelectedPage(1, false, true, nullptr, VUD::Options::FormConversionControlTokens);
    // Three letters on each of the two lines; the line feed gives no glyph.
    EXPECT_EQ(watch.glyphs.size(), 6u);
}

} // namespace

namespace {

// vuddump's records of the page pass: glyphs in the order handed on, and the
// totals, alone with -q; text files open as text documents.
TEST_F(TextSource, VuddumpPrintsGlyphRecordsAndTotals)
{
    const std::string path = scratch / "dump.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program reads it.
    std::ofstream(path) << "ab\ncd\n";
    const TestTools::Result full = TestTools::Run({VUDDUMP_PATH, path});
    ASSERT_EQ(full.status, 0);
    std::vector<std::string> glyphs;
    std::string total;
    std::istringstream lines(full.output);
    for (std::string line; std::getline(lines, line);) {
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        if (line.rfind("glyph\t", 0) == 0)
            glyphs.push_back(line);
        else if (line.rfind("total\t", 0) == 0)
            total = line;
    }
    ASSERT_EQ(glyphs.size(), 4u);
    // The first 31 characters hold the page, the character, its x and y and its width. The rest of
    // the record is left out here.
    EXPECT_EQ(glyphs[0].substr(0, 31), "glyph\t1\tU+0061\t36.00\t46.00\t6.00");
    // Index 2 is the "c" that opens the second line: x is back at the margin and y is 10 further
    // down.
    EXPECT_EQ(glyphs[2].substr(0, 31), "glyph\t1\tU+0063\t36.00\t56.00\t6.00");
    EXPECT_NE(glyphs[0].find("\t0\tFF000000\t0\tCourier New"), std::string::npos) << glyphs[0];
    EXPECT_EQ(total, "total\t1\t4\t0");
    const TestTools::Result quiet = TestTools::Run({VUDDUMP_PATH, "-q", path});
    // Compares the whole output, so a single glyph record would fail it.
    EXPECT_EQ(quiet.output, "total\t1\t4\t0\n");
}

} // namespace
