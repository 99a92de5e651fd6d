// The presentation writer on the test source: styles.xml (fill images,
// slide size, orientation), the manifest, content.xml's fixed and per-slide
// styles, paragraph definitions, text styles (scale, spacing, colour,
// escaped family names), frame geometry, picture numbering around pictures
// that cannot be made, and whole conversions cancelled in every pass.

#include "PageWriterTestSupport.h"

#include "converter/output/PDF2OOoImpress.h"
#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace PageModelTest;
using Corvanta::TestSupport::ScratchDir;
namespace fs = std::filesystem;

namespace {

void Link(const std::vector<Token*>& chain)
{
    for (std::size_t i = 0; i < chain.size(); ++i) {
        chain[i]->pPrev = i ? chain[i - 1] : nullptr;
        chain[i]->pNext = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    }
}

struct Members {
    TestDocument doc{std::vector<PageBox>{{612, 792, 0}}};
    PDF2OOoImpress writer{&doc};
    FontID Id(const std::wstring& face, double size, Color color = 0xff000000u, bool bold = false)
    {
        return doc.OutputFonts.GetFontID(WriterFont(face, bold), size, color, false);
    }
};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(PDF2OOoImpress, StylesNameTheFillImagesAndTakeTheLargestPage)
{
    const struct {
        std::vector<PageBox> pages;
        std::vector<PageNumber> selected;
        const char* width;
        const char* height;
        const char* orientation;
        GlyphCounts glyphs; // of page 1
    } cases[] = {
        // Pages 3 and 10 of different sizes: the largest width by the
        // largest length.
        {{{612, 792, 0}, {612, 792, 0}, {800, 500, 0}, {612, 792, 0}, {612, 792, 0}, {612, 792, 0},
          {612, 792, 0}, {612, 792, 0}, {612, 792, 0}, {300, 900, 0}},
         {3, 10}, "28.222", "31.750", "portrait", {}},
        {{{500, 500, 0}}, {1}, "17.639", "17.639", "landscape", {}},
        // A page turned by 90 degrees counts turned.
        {{{612, 792, 90}}, {1}, "27.940", "21.590", "landscape", {}},
        // A page whose text runs at 90 degrees: the drawing turns it, and the
        // slides are of the turned size, although nothing has drawn it yet.
        {{{612, 792, 0}}, {1}, "27.940", "21.590", "landscape", {2, 60, 0, 0}},
    };
    for (const auto& c : cases) {
        TestDocument doc(c.pages);
        doc.Drawing().contents[1].glyphs = c.glyphs;
        for (PageNumber n : c.selected)
            doc.SelectPage(n);
        PDF2OOoImpress writer(&doc);
        writer.CreateStyles();
        for (PageNumber n : c.selected) {
            const auto tokenizer = doc.GetPage(n)->PageTokenizer;
            EXPECT_FALSE(tokenizer && tokenizer->pFirst) << "a page drawn for its size is let go";
        }
        const std::string xml = writer.TakeEntry();
        for (PageNumber n : c.selected) {
            char line[200];
            std::snprintf(line, sizeof line,
                          "\t<draw:fill-image draw:name=\"bg%u\" xlink:href=\"Pictures/bg%06u.jpg\" "
                          "xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>\n",
                          n, n);
            EXPECT_TRUE(Has(xml, line)) << line;
        }
        EXPECT_TRUE(Has(xml, std::string("fo:page-width=\"") + c.width + "cm\"\n")) << xml;
        EXPECT_TRUE(Has(xml, std::string("fo:page-height=\"") + c.height + "cm\"\n")) << xml;
        EXPECT_TRUE(Has(xml, std::string("style:print-orientation=\"") + c.orientation + "\" /> \n"));
        EXPECT_EQ(xml.rfind("</office:document-styles> \n"), xml.size() - 27);
    }
}

TEST(PDF2OOoImpress, TextStylesScaleAndSpaceToTheWordsWidth)
{
    Members m;
    const FontID black = m.Id(L"Arial", 12);
    const FontID blue = m.Id(L"Arial", 12, 0xff0000ffu);
    const FontID bold = m.Id(L"Arial Bold", 12);
    const FontID hostile = m.Id(L"Q\"&<>'\x01", 12);
    struct Case {
        const char* name;
        FontID font;
        std::u16string text;
        double lengthInWord; // the cached estimate
        float width;
        double size;
        std::vector<std::string> present, absent;
    };
    const std::vector<Case> cases = {
        // Width as estimated: 100 % and 1.5 points narrower spacing.
        {"fits", black, u"Hello", 50, 50, 12, {"style:text-scale=\"100%\" fo:letter-spacing=\"-0.17pt\""}, {"fo:color"}},
        // Twice as wide as estimated: the scale follows the ratio.
        {"wide", black, u"Hello", 50, 100, 12, {"style:text-scale=\"197%\" fo:letter-spacing=\"0.00pt\""}, {}},
        // A narrow word keeps 92.5 % as spacing and scales the rest.
        {"narrow", black, u"Hello", 100, 80, 12, {"style:text-scale=\"83%\" fo:letter-spacing=\"-0.55pt\""}, {}},
        // A single character that is no number: 80 to 120 %.
        {"one letter wide", black, u"W", 10, 30, 12, {"style:text-scale=\"120%\""}, {}},
        {"one letter narrow", black, u"W", 10, 2, 30, {"style:text-scale=\"80%\""}, {}},
        // A single digit is a number: 50 % at the least, no upper clamp.
        {"one digit", black, u"7", 10, 30, 12, {"style:text-scale=\"297%\""}, {}},
        // An estimate of 5 points or less: ratio 100.
        {"no estimate", black, u"Hello", 4, 400, 12, {"style:text-scale=\"100%\""}, {}},
        {"blue", blue, u"Hello", 50, 50, 12, {"\nfo:color=\"#0000ff\""}, {}},
        {"bold name",
         bold,
         u"Hello",
         50,
         50,
         12,
         {"fo:font-family=\"Arial\"", "fo:font-weight=\"bold\" style:font-weight-asian=\"bold\""},
         {"Arial Bold"}},
        {"hostile name", hostile, u"x", 50, 50, 12, {"fo:font-family=\"Q&quot;&amp;&lt;&gt;&apos;\""}, {"\x01"}},
    };
    for (const Case& c : cases) {
        // The same fonts in the same order: the same ids as in `m`.
        Members one;
        one.Id(L"Arial", 12);
        one.Id(L"Arial", 12, 0xff0000ffu);
        one.Id(L"Arial Bold", 12);
        one.Id(L"Q\"&<>'\x01", 12);
        auto t = WriterToken(c.text, c.font, 100, 100, 100 + c.width, 112, c.size);
        t->dLengthInWord = c.lengthInWord;
        one.writer.WriteFontIDToContentStyles(t.get(), 0, nullptr);
        const std::string xml = one.writer.TakeEntry();
        EXPECT_EQ(xml.rfind("<style:style style:name=\"T" + std::to_string(c.font) + "\" style:family=\"text\"> \n", 0),
                  0u)
            << c.name;
        for (const std::string& p : c.present)
            EXPECT_TRUE(Has(xml, p)) << c.name << ": " << p << "\n" << xml;
        for (const std::string& a : c.absent)
            EXPECT_FALSE(Has(xml, a)) << c.name << ": " << a;
        // One style per font id: the second token writes nothing.
        auto again = WriterToken(c.text, c.font, 0, 0, 500, 12);
        one.writer.WriteFontIDToContentStyles(again.get(), 0, nullptr);
        EXPECT_EQ(one.writer.TakeEntry(), "") << c.name;
    }
}

TEST(PDF2OOoImpress, ParagraphDefinitionsAndFrames)
{
    Members m;
    const FontID f = m.Id(L"Arial", 12);
    // One line: 12 points give 0.08 cm; the indent of the first line is
    // exactly zero.
    auto one = WriterToken(u"Single", f, 72, 100, 200, 112);
    one->bInParagraph = true;
    Link({one.get()});
    Token* cursor = one.get();
    m.writer.WriteParagraphTextTokensToContentStyles(&cursor);
    std::string xml = m.writer.TakeEntry();
    EXPECT_TRUE(Has(xml, "<style:style style:name=\"P0000000\" style:family=\"paragraph\"> \n")) << xml;
    EXPECT_TRUE(Has(xml, "fo:text-indent=\"0.00cm\" \nstyle:line-height-at-least=\"0.08cm\" /> \n")) << xml;
    EXPECT_TRUE(Has(xml, " />\n </style:style> \n"));
    EXPECT_EQ(cursor, one.get());

    // Three lines 14 points apart, the first indented by 36 points: their
    // pitch, baseline to baseline, as the least line height.
    std::vector<std::unique_ptr<Token>> lines;
    lines.push_back(WriterToken(u"First", f, 108, 100, 300, 112));
    lines.push_back(WriterToken(u"second", f, 72, 114, 300, 126));
    lines.push_back(WriterToken(u"third", f, 72, 128, 150, 140));
    std::vector<Token*> chain;
    for (auto& t : lines) {
        t->bInParagraph = true;
        t->iBlock = 4;
        chain.push_back(t.get());
    }
    auto other = WriterToken(u"other", f, 72, 300, 150, 312);
    other->bInParagraph = true;
    other->iBlock = 5;
    chain.push_back(other.get());
    Link(chain);
    cursor = chain[0];
    m.writer.WriteParagraphTextTokensToContentStyles(&cursor);
    xml = m.writer.TakeEntry();
    EXPECT_EQ(cursor, chain[2]) << "the run ends before the next paragraph";
    EXPECT_TRUE(Has(xml, "style:name=\"P0000001\"")) << xml;
    EXPECT_TRUE(Has(xml, "fo:text-indent=\"1.27cm\" \nstyle:line-height-at-least=\"0.49cm\"")) << xml;

    // The body frame of the same paragraph: the run's box a twentieth wider
    // to the right (its lines are flush left), set so that the reader's
    // three lines, 14 points apart (more than its own 1.117 em of 12 pt, the
    // extra above each line), centred in the 40-point frame, have the first
    // baseline at 112: 112 + 1 - 0.596 - 10.86 = 101.544 pt. The
    // paragraph's style, a line break after every line but the last (which
    // is not shorter than a tenth of the width), and no blank after a
    // break.
    m.writer.m_paragraphNo = 1;
    cursor = chain[0];
    chain[0]->dLengthInWord = 210;
    chain[1]->dLengthInWord = 100;
    chain[2]->dLengthInWord = 70; // not below 0.1 of the width 228
    m.writer.WriteParagraphTextTokensToContentBody(&cursor);
    xml = m.writer.TakeEntry();
    EXPECT_TRUE(Has(xml, "draw:text-style-name=\"P0000001\"\n")) << xml;
    EXPECT_TRUE(Has(xml, "svg:width=\"8.445499cm\"\nsvg:height=\"1.411111cm\"\nsvg:x=\"2.540000cm\"\n"
                         "svg:y=\"3.582247cm\"\n"))
        << xml;
    EXPECT_TRUE(Has(xml, ">First<text:line-break /></text:span><text:span")) << xml;
    EXPECT_TRUE(Has(xml, ">second<text:line-break /></text:span><text:span")) << xml;
    EXPECT_TRUE(Has(xml, ">third</text:span>\n")) << xml;

    // A single token: 10 % wider, its one line of 1.117 em centred in its
    // 20-point frame with the baseline at 220 (220 - 3.298 - 10.86 pt); its
    // text through the XML routine (U+0001 dropped, markup escaped).
    auto word = WriterToken(u"a<b\x01", f, 100, 200, 200, 220);
    m.writer.WriteTextTokenToContentBody(word.get());
    xml = m.writer.TakeEntry();
    EXPECT_TRUE(Has(xml, "svg:width=\"3.880556cm\"\nsvg:height=\"0.705556cm\"\nsvg:x=\"3.527778cm\"\n"
                         "svg:y=\"7.261648cm\"\n"))
        << xml;
    EXPECT_TRUE(Has(xml, "<text:span text:style-name=\"T" + std::to_string(f) + "\">a&lt;b</text:span>\n")) << xml;
}

// A block's lines go into one paragraph frame while one setting places
// them all: flush left (the first line indented or not), centred on one
// axis, or flush right. A line set otherwise, in another size, or beside
// the line before it rather than under it, starts the next frame. The
// styles and the body pass cut the block alike.
TEST(PDF2OOoImpress, ParagraphRunsKeepOneSettingOfTheirLines)
{
    struct Row {
        float left, right;
        double size;
        bool beside = false; // on the row of the line before it
    };
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::size_t> runs; // lines of each run, in order
        std::vector<const char*> aligns;
        std::vector<float> frameLeft; // points
    } cases[] = {
        {"flush left, first line indented", {{108, 300, 12}, {72, 300, 12}, {72, 200, 12}}, {3}, {"start"}, {72}},
        {"centred on 200", {{150, 250, 12}, {100, 300, 12}, {170, 230, 12}}, {3}, {"center"}, {95}},
        {"flush right at 300", {{200, 300, 12}, {100, 300, 12}, {250, 300, 12}}, {3}, {"end"}, {90}},
        {"centred lines, then flush-left ones",
         {{150, 250, 12}, {100, 300, 12}, {170, 230, 12}, {40, 300, 12}, {40, 280, 12}, {40, 120, 12}},
         {3, 3},
         {"center", "start"},
         {95, 40}},
        {"a larger heading over its lines",
         {{170, 230, 20}, {100, 300, 12}, {150, 250, 12}},
         {1, 2},
         {"start", "center"},
         {170, 95}},
        {"two boxes side by side, row for row",
         {{100, 200, 12}, {300, 400, 12, true}, {100, 190, 12}, {300, 380, 12, true}},
         {1, 1, 1, 1},
         {"start", "start", "start", "start"},
         {100, 300, 100, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Members m;
        std::vector<std::unique_ptr<Token>> lines;
        std::vector<Token*> chain;
        float top = 100;
        for (const Row& r : c.rows) {
            if (r.beside)
                top = chain.back()->fYTop + 1;
            const FontID f = m.Id(L"Arial", r.size);
            lines.push_back(WriterToken(u"Words of a line", f, r.left, top, r.right, top + static_cast<float>(r.size)));
            lines.back()->dFontSize = r.size;
            lines.back()->bInParagraph = true;
            lines.back()->iBlock = 3;
            lines.back()->dLengthInWord = 1; // a line break after every line
            chain.push_back(lines.back().get());
            top += static_cast<float>(r.size) + 2;
        }
        Link(chain);
        std::size_t at = 0;
        for (std::size_t run = 0; run < c.runs.size(); ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            Token* cursor = chain[at];
            m.writer.m_paragraphNo = static_cast<int>(run);
            m.writer.WriteParagraphTextTokensToContentStyles(&cursor);
            const std::string style = m.writer.TakeEntry();
            ASSERT_EQ(cursor, chain[at + c.runs[run] - 1]);
            EXPECT_TRUE(Has(style, std::string("fo:text-align=\"") + c.aligns[run] + "\"\n")) << style;
            if (std::string(c.aligns[run]) != "start") {
                EXPECT_TRUE(Has(style, "fo:text-indent=\"0.00cm\"")) << style;
            }

            cursor = chain[at];
            m.writer.m_paragraphNo = static_cast<int>(run);
            m.writer.WriteParagraphTextTokensToContentBody(&cursor);
            const std::string body = m.writer.TakeEntry();
            ASSERT_EQ(cursor, chain[at + c.runs[run] - 1]);
            char x[64];
            std::snprintf(x, sizeof x, "svg:x=\"%.6fcm\"", c.frameLeft[run] * 0.0352777778);
            EXPECT_TRUE(Has(body, x)) << x << "\n" << body;
            at += c.runs[run];
        }
        EXPECT_EQ(at, chain.size());
    }
}

// A word whose characters change font ("-l" bold, then its comma): the
// spans of its runs stand side by side, since readers take the white space
// between two spans of a paragraph as a blank ("-l ,"); the line feed
// follows the word's last run, in the single frame and in the paragraph's.
TEST(PDF2OOoImpress, RunsOfOneWordStandWithoutWhiteSpaceBetweenThem)
{
    Members m;
    const FontID bold = m.Id(L"Arial Bold", 12, 0xff000000u, true);
    const FontID plain = m.Id(L"Arial", 12);
    const std::string b = "<text:span text:style-name=\"T" + std::to_string(bold) + "\">";
    const std::string p = "<text:span text:style-name=\"T" + std::to_string(plain) + "\">";
    const auto word = [&](float top) {
        auto t = WriterToken(u"-l, long", plain, 72, top, 200, top + 12);
        t->vFontIds[0] = t->vFontIds[1] = bold;
        t->bInParagraph = true;
        t->iBlock = 7;
        t->dLengthInWord = 1000; // no line break after the last line
        return t;
    };
    const struct {
        const char* name;
        bool paragraph;
    } cases[] = {{"single frame", false}, {"paragraph frame", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = word(100), second = word(114);
        second->sText = u"-l, wide";
        std::string xml;
        if (c.paragraph) {
            std::vector<Token*> chain{first.get(), second.get()};
            Link(chain);
            Token* cursor = chain[0];
            m.writer.WriteParagraphTextTokensToContentBody(&cursor);
        } else {
            m.writer.WriteTextTokenToContentBody(first.get());
        }
        xml = m.writer.TakeEntry();
        EXPECT_TRUE(Has(xml, b + "-l</text:span>" + p + ", long")) << xml;
        EXPECT_FALSE(Has(xml, "-l</text:span>\n")) << xml;
        // Two tokens (lines) of a paragraph stay apart: the first ends
        // with a line break.
        if (c.paragraph) {
            EXPECT_TRUE(Has(xml, ", long<text:line-break /></text:span>" + b + "-l</text:span>" + p + ", wide"))
                << xml;
        }
    }
}

// Whole conversions of a two-page document: page 1 with a word and three
// pictures, the second of which cannot be made; page 2 empty.
struct Conversion {
    TestDocument doc{std::vector<PageBox>{{612, 792, 0}, {595, 842, 0}}};
    FontID font = 0;
    Conversion()
    {
        font = doc.OutputFonts.GetFontID(WriterFont(L"Arial"), 12, 0xff000000u, false);
        PageContent& page = doc.Drawing().contents[1];
        page.tokens = {{Token::Text, 72, 88, 172, 100},
                       {Token::Image, 72, 200, 172, 300},
                       {Token::Image, 200, 200, 300, 300},
                       {Token::Image, 320, 200, 420, 300}};
        page.texts = {u"Word"};
        page.fontId = font;
        page.images = {nullptr, std::make_shared<TestPicture>(true), std::make_shared<TestPicture>(false),
                       std::make_shared<TestPicture>(true)};
        doc.SelectPage(1);
        doc.SelectPage(2);
    }
};

std::string Unzip(const std::string& zip, const std::string& entry)
{
    return TestTools::Run({"unzip", "-p", zip, entry}).output;
}

TEST(PDF2OOoImpress, PackageListsExactlyWhatItHolds)
{
    if (!TestTools::HaveProgram("unzip") || !TestTools::HaveProgram("xmllint"))
        GTEST_SKIP() << "unzip or xmllint missing";
    ScratchDir dir;
    Conversion c;
    const std::string path = dir / "out.odp";
    PDF2OOoImpress(fs::path(path).wstring(), &c.doc, nullptr);
    EXPECT_EQ(TestTools::Run({"unzip", "-Z1", path}).output,
              "mimetype\nstyles.xml\ncontent.xml\nPictures/bg000001.jpg\nPictures/1000000000.bmp\n"
              "Pictures/1000000001.bmp\nPictures/bg000002.jpg\nMETA-INF/manifest.xml\n");
    EXPECT_EQ(Unzip(path, "mimetype"), "application/vnd.oasis.opendocument.presentation");
    const std::string manifest = Unzip(path, "META-INF/manifest.xml");
    for (const char* line :
         {"media-type=\"application/vnd.oasis.opendocument.presentation\" manifest:full-path=\"/\"/>",
          "media-type=\"text/xml\" manifest:full-path=\"styles.xml\"/>",
          "media-type=\"text/xml\" manifest:full-path=\"content.xml\"/>",
          "media-type=\"image/jpeg\" manifest:full-path=\"Pictures/bg000001.jpg\"/>",
          "media-type=\"image/jpeg\" manifest:full-path=\"Pictures/bg000002.jpg\"/>",
          "media-type=\"image/bmp\" manifest:full-path=\"Pictures/1000000000.bmp\"/>",
          "media-type=\"image/bmp\" manifest:full-path=\"Pictures/1000000001.bmp\"/>"})
        EXPECT_TRUE(Has(manifest, line)) << line;
    EXPECT_FALSE(Has(manifest, "Thumbnails"));
    const std::string content = Unzip(path, "content.xml");
    // Fixed styles, one drawing-page style and slide per page, the frames
    // of the two pictures that can be made numbered without a gap.
    for (const char* part : {"<style:style style:name=\"pr1\"\nstyle:family=\"presentation\"\n",
                             "<style:style style:name=\"gr1\" style:family=\"graphic\"",
                             "<style:style style:name=\"P1\"\nstyle:family=\"paragraph\"> \n",
                             "<style:style style:name=\"dp1\" style:family=\"drawing-page\">\n",
                             "\tdraw:fill-image-name=\"bg1\" style:repeat=\"stretch\"\n",
                             "\tdraw:fill-image-name=\"bg2\" style:repeat=\"stretch\"\n",
                             "<draw:page draw:name=\"Slide 2\"\ndraw:style-name=\"dp2\"\n",
                             "xlink:href=\"Pictures/1000000000.bmp\"", "xlink:href=\"Pictures/1000000001.bmp\"",
                             ">Word</text:span>"})
        EXPECT_TRUE(Has(content, part)) << part;
    EXPECT_FALSE(Has(content, "1000000002"));
    for (const char* entry : {"content.xml", "styles.xml", "META-INF/manifest.xml"}) {
        const std::string file = dir / (std::string("part-") + fs::path(entry).filename().string());
        TestTools::Run({"/bin/sh", "-c", "unzip -p \"$1\" \"$2\" > \"$3\"", "sh", path, entry, file});
        EXPECT_EQ(TestTools::Run({"xmllint", "--noout", file}).status, 0) << entry;
    }
}

TEST(PDF2OOoImpress, CancelInEveryPassLeavesNoFileAndNoMark)
{
    ScratchDir dir;
    const std::string path = dir / "out.odp";
    // The steps of the package wrapper (range 6) at which a cancel came.
    std::vector<int> cancelledAt;
    for (int k = 1; k < 40; ++k) {
        Conversion c;
        CancelAtMonitor monitor(k);
        bool aborted = false;
        try {
            PDF2OOoImpress(fs::path(path).wstring(), &c.doc, &monitor);
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_ABORTED);
            aborted = true;
        }
        EXPECT_EQ(MarkedTokens(c.doc), 0) << k;
        if (!aborted) {
            EXPECT_TRUE(fs::exists(path));
            break;
        }
        EXPECT_FALSE(fs::exists(path)) << k;
        if (!monitor.ranges.empty() && monitor.ranges.back() == 6)
            cancelledAt.push_back(monitor.last + 1);
    }
    // Steps 1-2 are the styles pass, 3-4 the body, 5-6 the pictures.
    for (int pass : {1, 3, 5})
        EXPECT_TRUE(std::count(cancelledAt.begin(), cancelledAt.end(), pass) ||
                    std::count(cancelledAt.begin(), cancelledAt.end(), pass + 1))
            << "no cancel in the pass from step " << pass;
}

TEST(PDF2OOoImpress, RefusesWithoutDocumentSelectionOrPath)
{
    TestDocument doc(std::vector<PageBox>{{612, 792, 0}});
    EXPECT_VUD_ERROR(PDF2OOoImpress(L"x.odp", nullptr, nullptr), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(PDF2OOoImpress(L"x.odp", &doc, nullptr), ERR_NO_SELECTION);
    doc.SelectPage(1);
    EXPECT_VUD_ERROR(PDF2OOoImpress(L"", &doc, nullptr), ERR_WRONG_PARAM);
    EXPECT_EQ(MarkedTokens(doc), 0);
}

} // namespace
