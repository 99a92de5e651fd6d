// The simple RTF writer on the test source: the worked examples byte for
// byte (a paragraph, a two-cell table), run attributes of both variants,
// character escapes, hyphen joins, indented line starts, table padding,
// column groups and their paragraph breaks, the framed variant's shapes and
// picture frames, hostile font names, and whole conversions cancelled in the
// page pass or writing into a full disk.

#include "PageWriterTestSupport.h"

#include "converter/output/PDF2RTFOrMSWordAutoSimple.h"
#include "support/ExpectEngineError.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace PageModelTest;
using Corvanta::TestSupport::ScratchDir;
namespace fs = std::filesystem;

namespace {

// A writer bound to a one-page document, with the page selected, assigned to m_page and loaded by
// hand, so that a test can call a single pass such as WriteHeader or Word_RTF_TableStructure and
// read what it wrote with TakeOutput. The document is declared before the writer, so it is built
// first and destroyed last, while the writer holds its address.
struct Members {
    TestDocument doc{std::vector<PageBox>{{612, 792, 0}}};
    PDF2RTFOrMSWordAutoSimple writer;
    explicit Members(PDF2RTFOrMSWordAutoSimple::ConversionType type = PDF2RTFOrMSWordAutoSimple::RTF)
        : writer(&doc, type)
    {
        doc.SelectPage(1);
        writer.m_page = doc.GetPage(1);
        writer.m_page->Load();
    }
    // Ids follow the order of registration: the first font of a fresh Members gets 2, the next one
    // 3. The expected "\f2", "\af2" and "{\f3" in the tests below rest on this order.
    FontID Id(const std::wstring& face, double size, Color color = 0xff000000u, bool italic = false)
    {
        return doc.OutputFonts.GetFontID(WriterFont(face, false, italic), size, color, false);
    }
    // Dereferences the page's tokenizer, so it may be used only after the constructor's Load.
    // Tests set the block's column count, column edges and left edge through it, in place of a
    // layout pass.
    Tokenizer& Tk() { return *writer.m_page->PageTokenizer; }
};

TEST(PDF2RTFOrMSWordAutoSimple, HelloParagraphByteForByte)
{
    Members m;
    const FontID f = m.Id(L"Arial", 12);
    // The expected text spells out "\f2" and "\af2", so another id would make the comparison below
    // meaningless; the test stops here instead.
    ASSERT_EQ(f, 2u);
    TokenChain c;
    Token* hello = c.Add(WriterToken(u"Hello", f, 72, 100, 110, 112));
    hello->bInParagraph = true;
    hello->iBlock = 0;
    // Alignment 1 comes out as "\ql"; further down, 4 gives "\qj" and 0 writes no alignment word
    // at all.
    hello->iAlignment = 1;
    hello->iColumn = 1;
    m.writer.WriteHeader();
    m.writer.WritePage(1, c.First(), nullptr);
    // WritePage leaves the "{\rtf1" group open, hence the "}" added here. Page measures are in
    // twips, 20 to the point: 612 x 792 points become 12240 x 15840. Font sizes are in half
    // points, so 12 points read "\fs24".
    EXPECT_EQ(m.writer.TakeOutput() + "}\n",
              "{\\rtf1{\\fonttbl\n{\\f2 Arial;}\n{\\f1000000 Times New Roman;}\n}{\\colortbl;\n\\red0\\green0\\blue0;"
              "\n}\\viewkind1\\viewscale100\\ul0\\nosupersub\\cf2\\f3\\fs20\\paperw12240\\paperh15840\\par\\pard\\ql "
              "\\ul0\\nosupersub\\cf1\\rtlch\\af2\\ltrch\\f2\\dbch\\af2\\loch\\f2\\fs24 \\b0\\i0 Hello \\par\\pard}\n");
}

// A table of one row, handed straight to the table routine without WritePage. Cell edges come from
// the column count and not from where the words stand: 8640 twips shared by two columns give 4320
// and 8640, although the words start at 72 and 300 points.
TEST(PDF2RTFOrMSWordAutoSimple, TwoCellTableByteForByte)
{
    Members m;
    const FontID f = m.Id(L"Arial", 12);
    TokenChain c;
    Token* a = c.Add(WriterToken(u"A", f, 72, 100, 80, 112));
    Token* b = c.Add(WriterToken(u"B", f, 300, 100, 308, 112));
    for (Token* t : {a, b}) {
        t->iBlock = 3;
        t->iRow = 0;
    }
    a->iColumn = 1;
    b->iColumn = 2;
    m.Tk().iBlockMaxColumn = 2;
    // The same number as the iBlock of both tokens, which makes them members of the table being
    // written.
    m.writer.m_tableSection = 3;
    EXPECT_EQ(m.writer.Word_RTF_TableStructure(a), nullptr) << "the chain ends inside the table";
    EXPECT_EQ(m.writer.TakeOutput(),
              "\\par\\pard{\n\n\\trowd\\trautofit1\\intbl{"
              "\\ul0\\nosupersub\\cf1\\rtlch\\af2\\ltrch\\f2\\dbch\\af2\\loch\\f2\\fs24 \\b0\\i0 A}\\cell"
              "{\\ul0\\nosupersub\\cf1\\rtlch\\af2\\ltrch\\f2\\dbch\\af2\\loch\\f2\\fs24 \\b0\\i0 "
              "B}\\cell\n{\\trowd\\trautofit1\\intbl\n\\cltxlrtb"
              "\\clftsWidth1\\cellx4320\n\\cltxlrtb\\clftsWidth1\\cellx8640\n\\row}\n\n}");
}

// Every row has to hold as many "\cell" as the table has columns. With three columns, row 0 has
// its word in column 1 and gets two empty cells after it; row 1 has its word in column 3 and gets
// two empty "{}\cell" before it.
TEST(PDF2RTFOrMSWordAutoSimple, TableRowsArePaddedToTheColumns)
{
    Members m;
    const FontID f = m.Id(L"Arial", 12);
    TokenChain c;
    // Row 0 ends after column 1 of 3; row 1 holds column 3 only; then a
    // paragraph ends the table.
    Token* first = c.Add(WriterToken(u"x", f, 72, 100, 80, 112));
    first->iRow = 0;
    first->iColumn = 1;
    Token* third = c.Add(WriterToken(u"z", f, 400, 120, 408, 132));
    third->iRow = 1;
    third->iColumn = 3;
    Token* after = c.Add(WriterToken(u"p", f, 72, 300, 80, 312));
    after->bInParagraph = true;
    m.Tk().iBlockMaxColumn = 3;
    m.writer.m_tableSection = -1;
    // The result is the last token that belongs to the table, not the first one behind it, so a
    // caller goes on from its successor. Null is kept for a chain that ends inside the table, as
    // in the test before.
    EXPECT_EQ(m.writer.Word_RTF_TableStructure(first), third);
    const std::string rtf = m.writer.TakeOutput();
    // The cell definitions are repeated after each row, and with three columns the edges lie at
    // 2880, 5760 and 8640 twips.
    const std::string defs = "\n{\\trowd\\trautofit1\\intbl\n\\cltxlrtb\\clftsWidth1\\cellx2880\n\\cltxlrtb"
                             "\\clftsWidth1\\cellx5760\n\\cltxlrtb\\clftsWidth1\\cellx8640\n\\row}";
    EXPECT_EQ(rtf, "\\par\\pard{\n\n\\trowd\\trautofit1\\intbl{"
                   "\\ul0\\nosupersub\\cf1\\rtlch\\af2\\ltrch\\f2\\dbch\\af2\\loch\\f2\\fs24 \\b0\\i0 x}\\cell"
                   "\n\\cell\n\n\\cell\n" +
                       defs +
                       "\n\n\\trowd\\trautofit1\\intbl\n{}\\cell\n{}\\cell{"
                       "\\ul0\\nosupersub\\cf1\\rtlch\\af2\\ltrch\\f2\\dbch\\af2\\loch\\f2\\fs24 "
                       "\\b0\\i0 z}\\cell" +
                       defs + "\n\n}");
}

TEST(PDF2RTFOrMSWordAutoSimple, RunAttributesAndEscapes)
{
    // Sizes are written in half points: 10.5 points give 21. The variants differ for small type: 6
    // points stay 12 half points in the framed variant, while the simple one writes 18, which is 9
    // points.
    const struct {
        PDF2RTFOrMSWordAutoSimple::ConversionType type;
        double size;
        const char* fs;
    } sizes[] = {{PDF2RTFOrMSWordAutoSimple::RTF, 6, "\\fs18 "}, {PDF2RTFOrMSWordAutoSimple::MSWordAuto, 6, "\\fs12 "},
                 {PDF2RTFOrMSWordAutoSimple::RTF, 10.5, "\\fs21 "}};
    for (const auto& s : sizes) {
        Members m(s.type);
        const FontID f = m.Id(L"Arial", s.size);
        m.writer.SetFont(f);
        EXPECT_NE(m.writer.TakeOutput().find(s.fs), std::string::npos) << s.size;
        // The writer remembers the font it set last in m_curFont and writes attributes only on a
        // change.
        m.writer.SetFont(f);
        EXPECT_EQ(m.writer.TakeOutput(), "") << "the same font again writes nothing";
    }

    Members m;
    const FontID f = m.Id(L"Arial", 12);
    const struct {
        std::u16string text;
        const char* written;
    } texts[] = {
        {u"\u00e9", "\xe9"},
        {u"\u0107", "\\u263?"},
        {u"\ufffd", "\\u-3?"},
        // A letter, a digit or a blank right after "\i0" is set off from it;
        // an escape ends the control word itself.
        {u"a\\{b}", " a\\\\\\{b\\}"},
        {std::u16string(1, u'\0'), " X"},
        {u"120", " 120"},
        {u" x", "  x"},
    };
    for (const auto& t : texts) {
        auto token = WriterToken(t.text, f, 0, 0, 10, 10);
        // Forgets the font of the round before; otherwise the attributes would be left out from
        // the second text on and the comparison would fail.
        m.writer.m_curFont = 0;
        m.writer.GetTokenFontPaddedText_Word_RTF(token.get(), false);
        EXPECT_EQ(m.writer.TakeOutput(),
                  std::string("\\ul0\\nosupersub\\cf1\\rtlch\\af2\\ltrch\\f2\\dbch\\af2\\loch\\f2\\fs24 \\b0\\i0") +
                      t.written);
    }
}

TEST(PDF2RTFOrMSWordAutoSimple, HeaderColoursAndHostileFontNames)
{
    for (const auto type : {PDF2RTFOrMSWordAutoSimple::RTF, PDF2RTFOrMSWordAutoSimple::MSWordAuto}) {
        Members m(type);
        // White text is entered as black in the simple variant's colour table and stays white in
        // the framed one. The entry keeps its place either way, so the blue after it keeps its
        // index.
        m.Id(L"White", 12, 0xffffffffu);
        // In the font table é becomes "\'e9", whereas body text carries the raw byte. The
        // semicolon is dropped because it ends a font entry, and the braces and the backslash are
        // escaped so that the group stays balanced.
        m.Id(L"Q{}\\;\u00e9\u20ac\u0107", 12, 0xff0000ffu);
        m.writer.WriteHeader();
        const std::string rtf = m.writer.TakeOutput();
        const bool simple = type == PDF2RTFOrMSWordAutoSimple::RTF;
        EXPECT_NE(rtf.find(simple ? "\n\\red0\\green0\\blue0;\n\\red0\\green0\\blue255;"
                                  : "\n\\red255\\green255\\blue255;\n\\red0\\green0\\blue255;"),
                  std::string::npos)
            << rtf;
        // Windows-1252 with RTF escapes, ";" dropped.
        EXPECT_NE(rtf.find("{\\f3 Q\\{\\}\\\\\\'e9\\'80\\u263?;}"), std::string::npos) << rtf;
        // Margins appear only in the header of the framed variant.
        EXPECT_EQ(rtf.find("\\margl") != std::string::npos, !simple);
    }
}

// Calls the paragraph routine directly on five lines of one block. A hyphen at a line's end is
// removed and the next word joined on, so "inter-" and "national" give "international"; the line
// holding nothing but a hyphen leaves no trace.
TEST(PDF2RTFOrMSWordAutoSimple, ParagraphJoinsHyphensAndMarksIndentedLines)
{
    Members m;
    const FontID f = m.Id(L"Arial", 12);
    TokenChain c;
    // One token a line, as the positioned chain holds paragraphs.
    Token* p = c.Add(WriterToken(u"inter-", f, 72, 100, 110, 112));
    c.Add(WriterToken(u"national", f, 72, 114, 160, 126));
    c.Add(WriterToken(u"-", f, 72, 128, 80, 140));
    c.Add(WriterToken(u"indented", f, 90, 142, 160, 154));
    c.Add(WriterToken(u"12", f, 72, 156, 90, 168));
    for (auto& t : c.tokens) {
        t->bInParagraph = true;
        t->iBlock = 1;
        t->iColumn = 1;
        t->iAlignment = 4;
        // Only the last token is flagged as a number; the flag together with its place at the end
        // of the chain keeps "12" out of the text.
        t->bIsNumber = t->sText == u"12";
    }
    // The left edge that line starts are measured against. "indented" begins at 90, which is 18
    // points further right, so it gets a "\par" and a tab of its own, while the lines at 72 run
    // on. The tab in the expected text is the character itself, not a control word.
    m.Tk().fBlockXMin = 72;
    m.writer.m_parSection = 1;
    // The number ending the page's chain is left out: null, the page ended.
    EXPECT_EQ(m.writer.Word_RTF_Paragraph(p), nullptr);
    EXPECT_EQ(m.writer.TakeOutput(),
              "\\par\\pard\\qj \\ul0\\nosupersub\\cf1\\rtlch\\af2\\ltrch\\f2\\dbch\\af2\\loch\\f2\\fs24 \\b0\\i0 "
              "international "
              "\\par\tindented ");
    // A token of another paragraph ends the block: the last one written.
    c.tokens[4]->iBlock = 2;
    // The first call left this font as the current one; clearing it lets the second call start
    // from the same state.
    m.writer.m_curFont = 0;
    EXPECT_EQ(m.writer.Word_RTF_Paragraph(p), c.tokens[3].get());
    m.writer.TakeOutput();
    // A null start is refused with an error, unlike a null result, which is the regular sign that
    // the page has ended.
    EXPECT_VUD_ERROR(m.writer.Word_RTF_Paragraph(nullptr), ERR_WRONG_PARAM);
}

TEST(PDF2RTFOrMSWordAutoSimple, TextNeverRunsIntoTheControlWordBeforeIt)
{
    // A page of two paragraphs in one font: the second has no alignment of
    // its own, so its text follows "\pard" and needs the blank; so does a
    // word starting with a digit or a hyphen, and a blank of the text.
    const struct {
        // After "\pard" a letter would lengthen the control word, and a digit or hyphen would be
        // read as its numeric parameter: "\pard42nd" would lose the 42. An accented byte or an
        // escape's backslash ends the word by itself, so those two cases have no blank.
        std::u16string second;
        const char* written;
    } cases[] = {
        {u"north", "\\par\\pard north "},
        {u"42nd", "\\par\\pard 42nd "},
        {u"-dash", "\\par\\pard -dash"},
        {u" x", "\\par\\pard  x "},
        {u"\u00e9t\u00e9", "\\par\\pard\xe9t\xe9 "},
        {u"{x}", "\\par\\pard\\{x\\} "},
    };
    for (const auto& k : cases) {
        Members m;
        const FontID f = m.Id(L"Arial", 12);
        TokenChain c;
        Token* first = c.Add(WriterToken(u"Hello", f, 72, 100, 110, 112));
        Token* second = c.Add(WriterToken(k.second, f, 72, 200, 110, 212));
        first->iAlignment = 1;
        // No alignment word, and the font is still the one of the first paragraph, so nothing
        // stands between "\pard" and the text.
        second->iAlignment = 0;
        for (Token* t : {first, second}) {
            t->bInParagraph = true;
            t->iColumn = 1;
        }
        // Different block numbers make these two paragraphs; with the same one the second token
        // would continue the first.
        first->iBlock = 0;
        second->iBlock = 1;
        m.writer.WritePage(1, c.First(), nullptr);
        const std::string rtf = m.writer.TakeOutput();
        EXPECT_NE(rtf.find(std::string("\\b0\\i0 Hello \\par\\pard") + k.written), std::string::npos) << rtf;
    }
}

// Column paragraph tokens: `lines` lines per column, 14 points apart.
void AddColumnLines(TokenChain& c, FontID f, const std::vector<int>& lines)
{
    // Tokens are chained column by column, not row by row. Column 1 spans 72 to 272 points and
    // column 2 spans 322 to 522, and each starts again at the top of 100. Columns count from 1.
    for (std::size_t col = 0; col < lines.size(); ++col)
        for (int k = 0; k < lines[col]; ++k) {
            const float left = 72 + 250 * static_cast<float>(col);
            Token* t = c.Add(WriterToken(u"word", f, left, 100 + 14 * k, left + 200, 112 + 14 * k));
            t->bInColumnParagraph = true;
            t->iBlock = 7;
            t->iColumn = static_cast<int>(col) + 1;
        }
}

TEST(PDF2RTFOrMSWordAutoSimple, ColumnGroupsJoinSparseColumns)
{
    // With 10 and 3 lines the sparse second column is taken into the first one's frame; with 10
    // and 6 each column has its own. With 2 and 10 only the second column is framed.
    const struct {
        std::vector<int> lines;
        std::size_t frames;
    } cases[] = {{{10, 3}, 1}, {{10, 6}, 2}, {{2, 10}, 1}};
    for (const auto& cs : cases) {
        Members m(PDF2RTFOrMSWordAutoSimple::MSWordAuto);
        const FontID f = m.Id(L"Arial", 12);
        TokenChain c;
        AddColumnLines(c, f, cs.lines);
        m.Tk().iBlockMaxColumn = 2;
        // Columns count from 1, so entry 0 is a filler. The others repeat the left edges and the
        // top that AddColumnLines gives its tokens.
        m.Tk().vColumnXMin = {0, 72, 322};
        m.Tk().vColumnYMin = {0, 100, 100};
        m.writer.m_tableSection = 7;
        EXPECT_EQ(m.writer.Word_RTF_ColumnParagraph(c.First()), nullptr);
        const std::string rtf = m.writer.TakeOutput();
        std::size_t frames = 0, words = 0;
        // Each frame opens with this sequence, so counting it counts the frames; the search
        // resumes one character further on to find the next.
        for (std::size_t at = rtf.find("\\qj\\pvpg"); at != std::string::npos; at = rtf.find("\\qj\\pvpg", at + 1))
            ++frames;
        for (std::size_t at = rtf.find("word"); at != std::string::npos; at = rtf.find("word", at + 1))
            ++words;
        EXPECT_EQ(frames, cs.frames) << cs.lines[0] << "+" << cs.lines[1];
        // A sparse first column belongs to no group and is left out.
        EXPECT_EQ(words, cs.lines[0] > cs.lines[1] / 2 ? c.tokens.size() : static_cast<std::size_t>(cs.lines[1]));
    }
}

TEST(PDF2RTFOrMSWordAutoSimple, ColumnBreaksFollowTheFontAndTheGaps)
{
    Members m;
    const FontID f = m.Id(L"Arial", 12);
    TokenChain c;
    AddColumnLines(c, f, {7});
    // Line 2 is 2 points smaller than line 1: never compared. Line 4 is 2
    // points smaller than line 3: a break after line 3. Line 6 starts after
    // a gap three times the others: a break after line 5.
    for (std::size_t k : {1, 3, 4, 5, 6})
        c.tokens[k]->dFontSize = 10;
    for (int k : {5, 6}) {
        c.tokens[static_cast<std::size_t>(k)]->fYTop += 28;
        c.tokens[static_cast<std::size_t>(k)]->fYBottom += 28;
    }
    PDF2RTFOrMSWordAutoSimple::BreakColumnParagraphs(c.First(), 1);
    std::vector<bool> breaks;
    for (auto& t : c.tokens)
        breaks.push_back(t->bColParBreak);
    EXPECT_EQ(breaks, (std::vector<bool>{false, false, true, false, true, false, false}));
    EXPECT_VUD_ERROR(PDF2RTFOrMSWordAutoSimple::BreakColumnParagraphs(nullptr, 1), ERR_WRONG_PARAM);
}

TEST(PDF2RTFOrMSWordAutoSimple, FramedShapesShareOneLineIdAndSkipEmptyPolygons)
{
    Members m(PDF2RTFOrMSWordAutoSimple::MSWordAuto);
    Page& page = *m.writer.m_page;
    page.Shapes = std::make_shared<ShapeRecords>();
    // iX1, iX2, iY1, iY2, iWidth, iType, uColor.
    auto shape = [](int type, int x1, int y1, int x2, int y2, unsigned colour) {
        // The arguments come as corner points, x1, y1, x2, y2, while the record keeps both x
        // values before both y values.
        return Shape{x1, x2, y1, y2, 12700, type, colour};
    };
    // In recording order: two lines, a polygon announcing 0 vertices with a
    // stray vertex, a triangle.
    const std::vector<Shape> recorded = {shape(0, 0, 0, 100, 0, 255),   shape(0, 0, 50, 100, 50, 255),
                                         shape(1, 10, 10, 20, 20, 0),   shape(2, 1, 1, 0, 0, 0),
                                         shape(1, 100, 200, 160, 260, 3), shape(2, 100, 200, 0, 0, 0),
                                         shape(2, 160, 200, 0, 0, 0),   shape(3, 130, 260, 0, 0, 0xff)};
    // Records are pushed to the front, so the list runs from newest to oldest. The cursor
    // therefore starts on the last element, the shape recorded first, and the writer moves towards
    // the front to keep the drawing order.
    for (const Shape& s : recorded)
        page.Shapes->push_front(s);
    page.ShapeCursor = Iterator<ShapeRecords>(page.Shapes, std::prev(page.Shapes->end()));
    m.writer.ShapesToRTF();
    const std::string rtf = m.writer.TakeOutput();
    std::size_t lines = 0;
    for (std::size_t at = rtf.find("\\shpz0\\shplid1{"); at != std::string::npos;
         at = rtf.find("\\shpz0\\shplid1{", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2u) << rtf;
    EXPECT_NE(rtf.find("{\\sp{\\sn lineColor}{\\sv 255}}{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn lineWidth}{\\sv 12700}} }} "),
              std::string::npos);
    // Only the triangle, as polygon 0, with its vertices from its head.
    EXPECT_NE(rtf.find("\\shpz0\\shplid0{\\sp{\\sn shapeType}{\\sv 0}}"), std::string::npos) << rtf;
    // Type 1 opens a polygon with its box and keeps the number of vertices in the colour field;
    // type 2 is a vertex, and type 3 the last vertex with the fill colour. Vertices are written
    // relative to the box's corner at (100,200): (160,200) becomes (60,0) and (130,260) becomes
    // (30,60). The 8 in the segment list counts the entries after it.
    EXPECT_NE(rtf.find("{\\sv 8;3;(0,0);(60,0);(30,60)}}\n{\\sp{\\sn pSegmentInfo}{\\sv 2;8;16384;45824;1;45824;1;"
                       "45824;24577;32768}}"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("{\\sp{\\sn fillColor}{\\sv 255}}"), std::string::npos);
    EXPECT_EQ(rtf.find("(1,1)"), std::string::npos) << "the stray vertex is skipped";
    // The skipped polygon uses up no number. Had it taken 0, the triangle would show up here as 1.
    EXPECT_EQ(rtf.find("shplid1{\\sp{\\sn shapeType}{\\sv 0}}"), std::string::npos);
    // The cursor must be used up, skipped records included, or some shapes would be left
    // unwritten.
    EXPECT_TRUE(page.ShapeCursor.IsEndOrInvalid());
}

TEST(PDF2RTFOrMSWordAutoSimple, FramedPageHasSectionsBackgroundAndPictureShapes)
{
    Members m(PDF2RTFOrMSWordAutoSimple::MSWordAuto);
    // Keeps pictures as shapes of their own instead of parts of the page background.
    m.doc.ConvOptions.SetImagesToBkgrnd(false);
    TokenChain c;
    for (bool valid : {true, false, true}) {
        // In twips this box gives the shape's edges below: left 100 x 20 = 2000, top 200 x 20 =
        // 4000, right 4000 and bottom 300 x 20 = 6000.
        auto t = std::make_unique<Token>(Token::Image, 100, 300, 200, 200, false);
        t->fXMax = t->fXMaxRaw = 200;
        t->bActive = true;
        t->pImage = std::make_shared<TestPicture>(valid);
        c.Add(std::move(t));
    }
    m.writer.WritePage(1, c.First(), nullptr);
    const std::string rtf = m.writer.TakeOutput();
    EXPECT_EQ(rtf.rfind("\\paperw12240\\paperh15840\\pgwsxn12240\\pghsxn15840{\\shp\n{\\*\\shpinst\\shpleft0\\shptop0"
                        "\\shpright12240\\shpbottom15840\\shpwr3\\shpfblwtxt1\\shpz-10000\\shplid0\n",
                        0),
              0u)
        << rtf.substr(0, 300);
    // The two pictures that can be made, one above the other; no stand-in
    // text for the one that cannot.
    EXPECT_NE(rtf.find("\\shpleft2000\\shptop4000\\shpright4000\\shpbottom6000\\shpwr3\\shpfblwtxt1\\shpz-9999"
                       "\\shplid1\n"),
              std::string::npos);
    EXPECT_NE(rtf.find("\\shpz-9998\\shplid2\n"), std::string::npos);
    EXPECT_EQ(rtf.find("NO PIC"), std::string::npos);
    EXPECT_EQ(rtf.substr(rtf.size() - 30), "}}}}}\\pard\\par\\pard\\sect\\sectd");
    // The background took 0 and the two good pictures 1 and 2, so 3 is the next free id. The
    // picture that cannot be made uses neither an id nor a depth, which keeps -9999 and -9998
    // adjacent.
    EXPECT_EQ(m.writer.m_shapeId, 3);
}

TEST(PDF2RTFOrMSWordAutoSimple, CancelAndFailedWritesLeaveNoFileAndNoMark)
{
    ScratchDir dir;
    const std::string path = dir / "out.rtf";
    // Each round gets a new document, so marks left by one cancelled run cannot be counted in the
    // next.
    auto makeDoc = [] {
        auto doc = std::make_unique<TestDocument>(std::vector<PageBox>{{612, 792, 0}, {612, 792, 0}});
        for (PageNumber n : {1u, 2u}) {
            PageContent& page = doc->Drawing().contents[n];
            page.tokens = {{Token::Text, 72, 88, 172, 100}, {Token::Text, 72, 120, 172, 132}};
            page.texts = {u"One", u"Two"};
            doc->SelectPage(n);
        }
        return doc;
    };
    int aborted = 0;
    bool inPagePass = false;
    // A larger k lets the conversion get further before the cancel, until one run finishes and
    // ends the loop. That run is the only one to leave a file, so the check that no file exists
    // holds for every cancelled round before it.
    for (int k = 1; k < 60; ++k) {
        auto doc = makeDoc();
        CancelAtMonitor monitor(k);
        try {
            PDF2RTFOrMSWordAutoSimple(doc.get(), PDF2RTFOrMSWordAutoSimple::RTF, fs::path(path).wstring(), &monitor);
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_ABORTED);
            EXPECT_FALSE(fs::exists(path)) << k;
            EXPECT_EQ(MarkedTokens(*doc), 0) << k;
            ++aborted;
            // The page pass runs from step 8 of the 16 of two pages.
            if (!monitor.ranges.empty() && monitor.ranges.back() == 16 && monitor.last >= 8)
                inPagePass = true;
            continue;
        }
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(MarkedTokens(*doc), 0);
        break;
    }
    // The drawing pass, the layout pass and the page pass each ask.
    EXPECT_GE(aborted, 4);
    EXPECT_TRUE(inPagePass);

    auto doc = makeDoc();
    EXPECT_VUD_ERROR(PDF2RTFOrMSWordAutoSimple(nullptr, PDF2RTFOrMSWordAutoSimple::RTF, L"x.rtf", nullptr),
                     ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(PDF2RTFOrMSWordAutoSimple(doc.get(), PDF2RTFOrMSWordAutoSimple::RTF, L"", nullptr),
                     ERR_WRONG_PARAM);
    // The path is not empty but its directory does not exist, so the failure comes from creating
    // the file and carries a different code from the two refused parameters above.
    EXPECT_VUD_ERROR(PDF2RTFOrMSWordAutoSimple(doc.get(), PDF2RTFOrMSWordAutoSimple::RTF,
                                               fs::path(dir / "missing/x.rtf").wstring(), nullptr),
                     ERR_FILE_CREATE);
}

} // namespace
