// The word-processor writer's column paragraphs, layout tables and text
// boxes on hand-built tokens: paragraph-end marks within a column, the
// section and column words of RTF and DOCX, footer frames, drop capitals,
// tab-stopped rows, and the text boxes and word art of overlapping and
// rotated text.

#include "WordWriterFixture.h"

#include "converter/Error.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace Corvanta::VUD;
using WordWriterTest::Count;
using WordWriterTest::Fixture;
using WordWriterTest::kSans;

namespace {

// One line of a test paragraph, in points. The two defaults let a case give only its position, so
// a bare {72, 472, 100} is a 10-point line without a dot leader.
struct ColumnLine {
    float left, right, baseline;
    double size = 10;
    bool leader = false;
};

// One token per line, all in column 1 of column section 1.
std::vector<Token*> ColumnLines(Fixture& f, const std::vector<ColumnLine>& lines)
{
    // The tokens come back in the order of the lines, so an index into the result is also the
    // line's index in the case. The row number starts at 1.
    std::vector<Token*> out;
    int row = 0;
    for (const ColumnLine& l : lines) {
        Token* t = f.Word(u"words", l.left, l.right, l.baseline, ++row);
        // The top lies one font size above the baseline, so a line's height and its font size
        // agree: a 12-point line at 128 starts at 116.
        t->fYTop = l.baseline - static_cast<float>(l.size);
        t->dFontSize = l.size;
        t->iColParCount = 1;
        t->iColParColumn = 1;
        if (l.leader)
            t->fDotsEndX = l.right + 50;
        out.push_back(t);
    }
    return out;
}

} // namespace

TEST(PDF2DocumentColumns, ParagraphEndsWithinAColumn)
{
    // A case names the lines after which a new paragraph starts. The mark sits on the last token
    // of the old paragraph, not on the first of the new one.
    struct Case {
        const char* what;
        std::vector<ColumnLine> lines;
        std::set<int> marked; // line indexes whose token ends a paragraph
    };
    const std::vector<Case> cases = {
        {"equal lines at equal spacing", {{72, 472, 100}, {72, 472, 114}, {72, 472, 128}, {72, 472, 142}}, {}},
        {"a line shorter than three quarters of the one before",
         {{72, 472, 100}, {72, 472, 114}, {72, 272, 128}, {72, 472, 142}, {72, 472, 156}},
         {2}},
        {"a baseline gap over 1.44 times the one before",
         {{72, 472, 100}, {72, 472, 114}, {72, 472, 128}, {72, 472, 160}, {72, 472, 174}},
         {2}},
        {"font sizes 2 points apart",
         {{72, 472, 100}, {72, 472, 114}, {72, 472, 128, 12}, {72, 472, 142, 12}},
         {1}},
        {"every line end after a dot leader",
         {{72, 472, 100}, {72, 472, 114, 10, true}, {72, 472, 128}, {72, 472, 142}, {72, 472, 156}},
         {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(PDF2Document::CT_RTF);
        const std::vector<Token*> tokens = ColumnLines(f, c.lines);
        // A token of another column never counts.
        f.Word(u"other", 300, 320, 105, 1)->iColParColumn = 2;
        // The two ones match the section and column numbers that ColumnLines gives its tokens, so
        // the token put into column 2 just above has to be passed over although its baseline of
        // 105 lies between the first two lines.
        f.writer->BreakColParsNew(f.chain.front(), 1, 1);
        // The marks are read from the writer's set of paragraph ends, which is keyed by token, and
        // turned back into line indexes for comparison.
        std::set<int> marked;
        for (std::size_t i = 0; i < tokens.size(); ++i)
            if (f.writer->parEnds.count(tokens[i]))
                marked.insert(static_cast<int>(i));
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(f.writer->parEnds.count(f.chain.back()), 0u);
    }
}

namespace {

// A two-column section: column 1 from 72 to 272 points, column 2 from 300;
// one paragraph of two lines in each column at the same height.
std::vector<Token*> TwoColumns(Fixture& f)
{
    // One section with two columns, each a left edge and a width in twentieths of a point: 1440 is
    // 72 points, 4000 is 200 points and 6000 is 300 points.
    f.page->PageTokenizer->vColParColumns = {{{1440, 4000}, {6000, 4000}}};
    f.writer->dMarginLeft = 72;
    f.writer->dMarginRight = 36;
    std::vector<Token*> t;
    for (int column = 1; column <= 2; ++column)
        for (int line = 0; line < 2; ++line) {
            const float left = column == 1 ? 72 : 300;
            // Both columns use the baselines 200 and 214 and the row numbers 1 and 2, so only the
            // column number and the x position tell their tokens apart. The result holds t[0] and
            // t[1] for column 1, t[2] and t[3] for column 2.
            Token* w = f.Word(u"words and words", left, left + 190, 200 + 14 * line, line + 1);
            w->iColParCount = 1;
            w->iColParColumn = column;
            t.push_back(w);
        }
    // State 1 stands on the section's first token, 2 on the first token of the next column and 3
    // on the section's last token. The second line of column 1 keeps the state it was made with.
    t[0]->iColParState = 1;
    t[2]->iColParState = 2;
    t[3]->iColParState = 3;
    return t;
}

} // namespace

TEST(PDF2DocumentColumns, SectionsColumnBreaksAndTheSectionTop)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    {
        Fixture f(PDF2Document::CT_RTF);
        const std::vector<Token*> t = TwoColumns(f);
        // The flow stands at 185 points, above the first baseline of 200, so the first paragraph
        // has a distance to bridge. Positions of the flow are twentieths of a point.
        f.writer->iFlowPosY = 3700;
        // One call writes one paragraph and answers its last token. Of the flags, the first is set
        // for the frame formats, the second for slides and the last for DOCX; plain RTF and ODT
        // leave all three false.
        Token* last = f.writer->Word_RTF_ColPar(t[0], false, 0, false, false);
        EXPECT_EQ(last, t[1]);
        const std::string first = f.Rtf();
        // The left margin of 72 points becomes 1440 twentieths, and \sbknone lets the section
        // start without a page break.
        EXPECT_NE(first.find("\\sect\\sectd\\sbknone\\cols2\\marglsxn1440"), std::string::npos) << first;
        EXPECT_TRUE(std::regex_search(first, std::regex(R"(\\colno1\\colw\d+\\colsr\d+\\colno2\\colw\d+\\colsr\d+)")))
            << first;
        // The writer remembers where the section began, because the second column has to start
        // there again although the flow has moved down past the first column's paragraph by then.
        const int sectionTop = f.writer->iColSectTopY;
        EXPECT_EQ(sectionTop, 3700);
        EXPECT_GT(f.writer->iFlowPosY, sectionTop);
        // Emptying the body leaves just the second call's output in the next string, while the
        // writer keeps its flow position and section top. The second call depends on both calls
        // sharing this one writer.
        f.writer->rtfBodyStream.str("");
        last = f.writer->Word_RTF_ColPar(t[2], false, 0, false, false);
        EXPECT_EQ(last, t[3]);
        const std::string second = f.Rtf();
        EXPECT_NE(second.find("\\column "), std::string::npos) << second;
        // The column words belong to the section's start. Repeating them at the second column
        // would open another section instead of moving on to the next column.
        EXPECT_EQ(second.find("\\cols"), std::string::npos);
        // The second column starts at the section's top: its space before
        // is as high as the first column's paragraph at the same height
        // stands below that top. The first column holds that space as an
        // empty paragraph of its own before its text (a reader sets a
        // section's first space before above all its columns).
        std::smatch a, b;
        // The first match takes two numbers: the exact height of the empty paragraph, and the
        // space before of the text after it, which must be 0 or the distance would count twice.
        // The height must equal the space before the second column's text, or the two columns
        // would start at different heights.
        ASSERT_TRUE(std::regex_search(
            first, a, std::regex(R"(\\sb0\\sl-(\d+)\\slmult0 \\par\\pard\\q[lj] \\li\d+(?:\\ri\d+)?\\sb(\d+)\\sl-)")))
            << first;
        ASSERT_TRUE(std::regex_search(second, b, std::regex(R"(\\sb(\d+)\\sl-)")));
        EXPECT_GT(std::stoi(b[1]), 0);
        EXPECT_EQ(a[2], "0");
        EXPECT_EQ(a[1], b[1]);
    }
    {
        Fixture f(PDF2Document::CT_DOCX);
        const std::vector<Token*> t = TwoColumns(f);
        f.writer->Word_RTF_ColPar(t[0], false, 0, false, true);
        f.writer->Word_RTF_ColPar(t[2], false, 0, false, true);
        const std::string xml = f.Docx();
        // The section before the columns is closed first; the columns'
        // section ends with the section's last token.
        const std::size_t before = xml.find("<w:sectPr>");
        // WordprocessingML puts a section's properties at its end, so the column count comes after
        // the text and the column break, where RTF writes it before them. The first section
        // properties found are those that close what came before the columns.
        const std::size_t columns = xml.find("<w:cols w:num=\"2\"");
        const std::size_t breakAt = xml.find("<w:br w:type=\"column\" />");
        ASSERT_NE(before, std::string::npos) << xml;
        ASSERT_NE(columns, std::string::npos) << xml;
        ASSERT_NE(breakAt, std::string::npos) << xml;
        EXPECT_LT(before, breakAt);
        EXPECT_LT(breakAt, columns);
        // The first column element of any kind is the one with two columns, so the section closed
        // before it carries none.
        EXPECT_EQ(xml.find("<w:cols"), columns);
        EXPECT_EQ(Count(xml, "<w:p>"), Count(xml, "</w:p>"));
    }
    {
        // Frames: no section, no column break, every paragraph a frame.
        Fixture f(PDF2Document::CT_RTF_Frames);
        // The tokens still name a column section here, and the frame flag alone keeps the writer
        // from using it. Each paragraph becomes one frame placed from the page's edges, hence two
        // frames for four tokens.
        const std::vector<Token*> t = TwoColumns(f);
        f.writer->Word_RTF_ColPar(t[0], true, 0, false, false);
        f.writer->Word_RTF_ColPar(t[2], true, 0, false, false);
        const std::string rtf = f.Rtf();
        EXPECT_EQ(rtf.find("\\cols"), std::string::npos);
        EXPECT_EQ(rtf.find("\\column"), std::string::npos);
        EXPECT_EQ(Count(rtf, "\\pvpg\\phpg\\posx"), 2u) << rtf;
        EXPECT_EQ(Count(rtf, "\\absw"), 2u);
    }
    {
        // A token naming a column section the tokenizer lacks.
        Fixture f(PDF2Document::CT_RTF);
        // Section and column numbers count from 1. The page has one section of two columns, so
        // section 2 and then column 3 lie just past the end. The section number is put back to 1
        // in between, so that the second error comes from the column alone.
        const std::vector<Token*> t = TwoColumns(f);
        t[0]->iColParCount = 2;
        EXPECT_VUD_ERROR(f.writer->Word_RTF_ColPar(t[0], false, 0, false, false), ERR_INCONSISTENCY);
        t[0]->iColParCount = 1;
        t[0]->iColParColumn = 3;
        EXPECT_VUD_ERROR(f.writer->Word_RTF_ColPar(t[0], false, 0, false, true), ERR_INCONSISTENCY);
    }
}

TEST(PDF2DocumentColumns, FooterFramesDropCapitalsAndScale)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // A paragraph below the footer line is one frame per token, and the
    // paragraph written last loses 3 points of its space before, digits
    // kept.
    struct Sb {
        const char* before;
        const char* after;
    };
    // Three points are 60 twentieths: 120 gives 60, written 060; 1000 gives 940, written 0940; 50
    // would fall below zero and stops at 0, written 00. Since the number keeps its width, it can
    // be overwritten in the middle of the stream without moving what follows.
    for (const Sb c : {Sb{"\\sb120", "\\sb060"}, Sb{"\\sb50", "\\sb00"}, Sb{"\\sb1000", "\\sb0940"}}) {
        SCOPED_TRACE(c.before);
        Fixture f(PDF2Document::CT_RTF);
        f.page->PageTokenizer->vColParColumns = {{{1440, 4000}, {6000, 4000}}};
        Token* a = f.Word(u"page", 72, 100, 780, 1);
        Token* b = f.Word(u"seven", 110, 140, 780, 1);
        a->iColParCount = b->iColParCount = 1;
        // The paragraph written last is put into the stream by hand. The position noted just
        // before its \sb word tells the writer where the number to be lowered stands, so it must
        // be taken before that word is written.
        std::iostream& rtf = f.writer->GetRTFStream();
        rtf << "\\pard\\li0";
        f.writer->iRtfSbPos = static_cast<int>(rtf.tellp());
        rtf << c.before << "\\sl-240\\slmult0 text";
        // The first call stops at its own token although the next one stands on the same line:
        // below the footer line each token is a paragraph of its own.
        EXPECT_EQ(f.writer->Word_RTF_ColPar(a, false, 0, false, false), a);
        EXPECT_TRUE(f.writer->bFooterFrames);
        EXPECT_EQ(f.writer->pFirstFooterFrame, a);
        EXPECT_EQ(f.writer->Word_RTF_ColPar(b, false, 0, false, false), b);
        const std::string out = f.Rtf();
        // Looking for the new number together with the word after it also proves that nothing
        // between them was shifted or lost.
        EXPECT_NE(out.find(std::string(c.after) + "\\sl-240"), std::string::npos) << out;
        EXPECT_EQ(Count(out, "\\par\\pard\\qj\\pvpg\\phpg\\posx"), 2u) << out;
        // The position is given up once it is used. Otherwise the second footer token would take
        // off another 3 points, and the first case would end at 0 instead of 60.
        EXPECT_EQ(f.writer->iRtfSbPos, -1);
    }
    // A single large capital beside smaller text is a text box.
    for (const bool docx : {false, true}) {
        // The capital reaches from 200 down to 236 and so spans the smaller text's baseline at
        // 212. It is entered as a paragraph end, and the call answers the letter itself, leaving
        // the text beside it for a later call.
        Fixture f(docx ? PDF2Document::CT_DOCX : PDF2Document::CT_RTF);
        f.page->PageTokenizer->vColParColumns = {{{1440, 4000}, {6000, 4000}}};
        Token* letter = f.Word(u"W", 72, 100, 236, 1);
        letter->dFontSize = 36;
        letter->fYTop = 200;
        Token* text = f.Word(u"ith a drop capital", 104, 200, 212, 2);
        letter->iColParCount = text->iColParCount = 1;
        f.writer->parEnds.insert(letter);
        EXPECT_EQ(f.writer->Word_RTF_ColPar(letter, false, 0, false, docx), letter);
        if (docx)
            EXPECT_NE(f.writer->docxPageStream.str().find("#_x0000_t202"), std::string::npos);
        else
            EXPECT_NE(f.Rtf().find("{\\sp{\\sn shapeType}{\\sv 202}}"), std::string::npos) << f.Rtf();
    }
    // A token 1.3 times as wide as the word processor sets it.
    {
        Fixture f(PDF2Document::CT_RTF);
        f.page->PageTokenizer->vColParColumns = {{{1440, 4000}, {6000, 4000}}};
        // The token is 65 points wide on the page and 50 in the word processor, which makes 130
        // percent, yet the scale written is 125.
        Token* t = f.Word(u"stretched", 72, 137, 200, 1);
        t->iColParCount = 1;
        t->dLengthInWord = 50;
        f.writer->Word_RTF_ColPar(t, false, 0, false, false);
        EXPECT_NE(f.Rtf().find("\\charscalex125 "), std::string::npos) << f.Rtf();
    }
}

namespace {

int Trunc20(float points)
{
    // The cast cuts toward zero and does not round: 200 points give 4000, while 200.99 give 4019.
    return static_cast<int>(points * 20);
}

// Two rows of three columns at x 72, 200 and 320, without lines.
void LayoutRows(Fixture& f, float baseline = 200)
{
    // The six tokens are added row by row, so the first three in the chain are the first row. The
    // test of the right margin relies on this when it picks the third one.
    for (int row = 0; row < 2; ++row) {
        const float y = baseline + 14 * row;
        f.Word(u"Apples", 72, 110, y, row + 1);
        f.Word(u"12", 200, 210, y, row + 1);
        f.Word(u"3.50", 320, 340, y, row + 1);
    }
    // The analysis needs all tokens of both rows in place, and it has to run before the writer is
    // asked for the table.
    f.page->PageTokenizer->AnalyzeTableOrParagraph(f.chain.front(), false);
    f.writer->iCurTableId = 0;
    f.writer->dMarginLeft = 72;
    f.writer->dMarginRight = 36;
    // The flow starts 200 twentieths, or 10 points, above the first baseline: 3800 for the usual
    // baseline of 200.
    f.writer->iFlowPosY = Trunc20(baseline) - 200;
}

} // namespace

TEST(PDF2DocumentLayoutTables, RowsTabsFramesAndFooters)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    {
        Fixture f(PDF2Document::CT_RTF);
        LayoutRows(f);
        // The answer is null here, where the table takes in the chain to its end.
        EXPECT_EQ(f.writer->Word_RTF_TableLooksNew(f.chain.front(), false, 0, false, false), nullptr);
        const std::string rtf = f.Rtf();
        EXPECT_EQ(Count(rtf, "\\pard"), 2u) << rtf;
        // Tab stops count from the left margin: (200 - 72) x 20 = 2560 and (320 - 72) x 20 = 4960.
        // The first cell stands at the margin and needs no stop, so each row has two stops and two
        // tab characters.
        EXPECT_EQ(Count(rtf, "\\tx2560"), 2u) << rtf;
        EXPECT_EQ(Count(rtf, "\\tx4960"), 2u) << rtf;
        EXPECT_EQ(Count(rtf, "\\tab "), 4u) << rtf;
        EXPECT_EQ(f.writer->iLastFlowKind, 4);
    }
    {
        Fixture f(PDF2Document::CT_DOCX);
        LayoutRows(f);
        f.writer->Word_RTF_TableLooksNew(f.chain.front(), false, 0, false, true);
        const std::string xml = f.Docx();
        EXPECT_EQ(Count(xml, "<w:tab w:val=\"left\" w:pos=\"2560\" />"), 2u) << xml;
        EXPECT_EQ(Count(xml, "<w:p>"), 2u);
        EXPECT_EQ(Count(xml, "</w:p>"), 2u);
    }
    {
        // A token of the first line beyond the right margin gives every row
        // a negative right indent: overshoot plus 3 points.
        Fixture f(PDF2Document::CT_RTF);
        LayoutRows(f);
        // The right margin lies at 576 points, so a right edge at 590 overshoots by 14. With the 3
        // points added that is 17 x 20 = 340. The second row stays inside the margin and still
        // gets the same indent.
        f.chain[2]->fXMax = 590;
        f.writer->Word_RTF_TableLooksNew(f.chain.front(), false, 0, false, false);
        EXPECT_EQ(Count(f.Rtf(), "\\fi0 \\ri-340\\tx"), 2u) << f.Rtf();
    }
    {
        // Frames: every token its own frame of automatic width.
        Fixture f(PDF2Document::CT_RTF_Frames);
        LayoutRows(f);
        f.writer->Word_RTF_TableLooksNew(f.chain.front(), true, 0, false, false);
        EXPECT_EQ(Count(f.Rtf(), "\\absw0 "), 6u) << f.Rtf();
        Fixture d(PDF2Document::CT_DOCX_Frames);
        LayoutRows(d);
        d.writer->Word_RTF_TableLooksNew(d.chain.front(), true, 0, false, true);
        // The word Apples is 38 points wide, or 760 twentieths, and its frame is 100 wider. It
        // occurs once in each row, hence two frames of this width among the six.
        EXPECT_EQ(Count(d.Docx(), "<w:framePr w:w=\"860\""), 2u) << d.Docx();
    }
    {
        // Rows at the page's foot: RTF frames, DOCX text boxes in one
        // paragraph.
        Fixture f(PDF2Document::CT_RTF);
        // The baselines are 776 and 790 here, low enough for both rows to leave the text flow, and
        // each of the six tokens is placed on its own.
        LayoutRows(f, 776);
        f.writer->Word_RTF_TableLooksNew(f.chain.front(), false, 0, false, false);
        EXPECT_EQ(Count(f.Rtf(), "\\pvpg\\phpg\\posx"), 6u) << f.Rtf();
        Fixture d(PDF2Document::CT_DOCX);
        LayoutRows(d, 776);
        d.writer->Word_RTF_TableLooksNew(d.chain.front(), false, 0, false, true);
        EXPECT_EQ(Count(d.Docx(), "#_x0000_t202"), 6u);
        // Body paragraphs only, not those inside the boxes.
        EXPECT_EQ(Count("\n" + d.Docx(), "\n   <w:p>\n"), 1u) << d.Docx();
        // The line breaks and the three blanks in the pattern select paragraphs at the body's own
        // indent. The break put in front lets a paragraph at the very start of the text count too.
        EXPECT_EQ(Count("\n" + d.Docx(), "\n   </w:p>\n"), 1u);
    }
}

TEST(PDF2DocumentLayoutTables, CommonScaleOfOneFontSize)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // With the option on, both tokens share one scale that starts from 100, so the first gives up
    // its own 125. With it off each token keeps its own: 125 is written as 122 and 100 stays 100.
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        Fixture f(PDF2Document::CT_RTF);
        f.doc.ConvOptions.SetKeepFontScaleOnPage(keep);
        Token* a = f.Word(u"abcde", 72, 122, 200, 1);
        Token* b = f.Word(u"fghij", 200, 250, 200, 1);
        a->dLengthInWord = 40; // scale 125
        b->dLengthInWord = 50; // scale 100
        f.page->PageTokenizer->AnalyzeTableOrParagraph(a, false);
        f.writer->iCurTableId = 0;
        f.writer->iFlowPosY = 3800;
        f.writer->Word_RTF_TableLooksNew(a, false, 0, false, false);
        std::vector<std::string> scales;
        const std::string rtf = f.Rtf();
        // The scales are collected in the order of the output, so the first belongs to the left
        // token and the second to the right one.
        const std::regex scale(R"(\\charscalex(\d+))");
        for (std::sregex_iterator it(rtf.begin(), rtf.end(), scale), end; it != end; ++it)
            scales.push_back((*it)[1]);
        // The common scale 100 x 100 / 90 = 111 gives 108 to both.
        const std::vector<std::string> expected =
            keep ? std::vector<std::string>{"108", "108"} : std::vector<std::string>{"122", "100"};
        EXPECT_EQ(scales, expected);
    }
}

namespace {

// One token to be placed as a drawing object, its box in points and its rotation in degrees, with
// the fragments the output has to contain.
struct Box {
    const char* what;
    float left, top, width, height;
    int rotation;
    bool docx;
    std::vector<std::string> present;
    // The writer may change the token itself: 450 degrees are stored back as 90, while 500, which
    // is no multiple of 90, stays as it was.
    int rotationAfter;
};

} // namespace

TEST(PDF2DocumentTextBoxes, OverlappingAndRotatedText)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // Shape positions are twentieths of a point and are held within limits. A left edge of 1600
    // points would be 32000 and stops at 31680, as do the other three sides; a box ending at -50
    // points gets the bottom 1. The rotation 17694720 is 270 x 65536, since the property counts
    // clockwise in 65536ths of a degree and the token's 90 degrees run the other way. At 270
    // degrees RTF swaps the sides, 200 wide and 2000 high, where DOCX keeps 100 by 10 points and
    // adds a rotation.
    const std::vector<Box> cases = {
        {"upright, scale 125", 100, 100, 100, 10, 0, false,
         {"{\\sp{\\sn shapeType}{\\sv 202}}", "\\shpleft1860\\shptop2020\\shpright5500\\shpbottom2400",
          "\\charscalex122"},
         0},
        {"near the corner of a large page", 1600, 1700, 100, 10, 0, false,
         {"\\shpleft31680\\shptop31680\\shpright31680\\shpbottom31680"},
         0},
        {"above the page", 100, -60, 100, 10, 0, false, {"\\shpbottom1\\shpfhdr0"}, 0},
        {"90 degrees is a text box", 100, 100, 100, 10, 90, false,
         {"{\\sv 202}}", "{\\sp{\\sn txflTextFlow}{\\sv 2}}"},
         90},
        {"450 degrees is word art at 90", 100, 100, 100, 10, 450, false,
         {"{\\sp{\\sn shapeType}{\\sv 136}}", "{\\sp{\\sn rotation}{\\sv 17694720}}",
          "{\\sp{\\sn gtextUNICODE}{\\sv label}}"},
         90},
        {"500 degrees: angle 0, rotation kept", 100, 100, 100, 10, 500, false,
         {"{\\sv 136}}", "\\shpleft2000\\shptop2050\\shpright4000\\shpbottom2250"},
         500},
        {"270 degrees: RTF turns its box", 100, 100, 100, 10, 270, false,
         {"{\\sv 136}}", "\\shpleft1950\\shptop2199\\shpright2150\\shpbottom4199"},
         270},
        {"270 degrees: DOCX keeps it", 100, 100, 100, 10, 270, true,
         {"<v:shape type=\"#_x0000_t136\" o:spt=\"136\"", "width:100.0pt;height:10.0pt; rotation:90;",
          "<v:textpath on=\"t\" fitshape=\"t\"", "string=\"label\""},
         270},
    };
    for (const Box& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(c.docx ? PDF2Document::CT_DOCX : PDF2Document::CT_RTF);
        Token* t = f.Word(u"label", c.left, c.left + c.width, c.top + c.height, 1);
        t->fYTop = c.top;
        t->iRotation = c.rotation;
        // The overlap flag makes the upright token a candidate for a box; without it or a rotation
        // the token would belong to the normal text.
        t->bOverlaps = true;
        t->dLengthInWord = 80; // scale 125
        Tokenizer& tokenizer = *f.page->PageTokenizer;
        // The writer finds its tokens from the tokenizer's first token, so the tokenizer holds the
        // fixture's token just for the call, and the pointer is cleared before anything is
        // checked.
        tokenizer.pFirst = t;
        // The count tells the writer how many tokens wait to be placed. It must be back at 0
        // afterwards, or the next page would start with a wrong number.
        f.writer->iOverlapDupCount = 1;
        if (c.docx)
            f.writer->GetDOCXDocumentStream() << "   <w:p>\n    <w:r><w:t>text</w:t></w:r>\n   </w:p>\n";
        f.writer->TextBoxesToOutput(c.docx);
        tokenizer.pFirst = nullptr;
        const std::string out = c.docx ? f.Docx() : f.Rtf();
        for (const std::string& s : c.present)
            EXPECT_NE(out.find(s), std::string::npos) << s << "\n" << out;
        EXPECT_EQ(t->iRotation, c.rotationAfter);
        EXPECT_EQ(f.writer->iOverlapDupCount, 0);
        if (c.docx) {
            // The objects joined the last paragraph.
            EXPECT_EQ(Count("\n" + out, "\n   <w:p>\n"), 1u) << out;
            // The last ten characters are the closing tag with its three blanks and line break, so
            // the paragraph that was opened up for the objects is closed again and nothing follows
            // it.
            EXPECT_EQ(out.substr(out.size() - 10), "   </w:p>\n");
            EXPECT_LT(out.find("text"), out.find("#_x0000_t136"));
            EXPECT_TRUE(f.writer->docxPageStream.str().empty());
        }
    }
}

// Rotated text that its closing set aside is placed as the copies drawn
// over one another are; tokens discarded by the analysis are not, nor are
// overlapped copies the analysis set aside.
TEST(PDF2DocumentTextBoxes, RotatedTextSetAsideIsPlaced)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // The same four tokens go through all three formats, which differ in what they make of the two
    // rotated ones: RTF and DOCX place both, a slide neither.
    for (const PDF2Document::ConversionType type : {PDF2Document::CT_RTF, PDF2Document::CT_DOCX, PDF2Document::CT_PPTX}) {
        SCOPED_TRACE(type);
        const bool docx = type == PDF2Document::CT_DOCX;
        Fixture f(type);
        Token* up = f.Word(u"upwards", 100, 160, 300, 1);
        up->iRotation = 90;
        Token* down = f.Word(u"downwards", 300, 380, 200, 1);
        down->iRotation = 270;
        Token* discarded = f.Word(u"covered", 100, 160, 400, 2);
        Token* copy = f.Word(u"copy", 100, 160, 500, 3);
        copy->bOverlaps = true;
        // Closing sets the two rotated tokens aside by itself. The other two are upright and need
        // their flags set by hand afterwards.
        for (Token* t : {up, down, discarded, copy}) {
            t->CloseToken(false, nullptr, &f.doc);
            t->dLengthInWord = 50;
        }
        // What the analysis does: a covered token and an overlapped copy
        // discarded.
        discarded->bEmpty = discarded->bSetAside = true;
        copy->bEmpty = copy->bSetAside = true;
        // The rest of the test means something only if closing did set the rotated tokens aside,
        // so this stops the test at once if it did not.
        ASSERT_TRUE(up->bSetAside && up->bEmpty && down->bSetAside);
        // All four tokens are now both empty and set aside, so these two flags cannot tell them
        // apart: the covered token fails for want of a rotation, the copy because it is marked as
        // overlapping as well.
        EXPECT_TRUE(up->IsRotatedTextSetAside() && down->IsRotatedTextSetAside());
        EXPECT_FALSE(discarded->IsRotatedTextSetAside() || copy->IsRotatedTextSetAside());

        Tokenizer& tokenizer = *f.page->PageTokenizer;
        tokenizer.pFirst = up;
        // Two tokens are due, the rotated ones. The covered token and the copy are not counted.
        f.writer->iOverlapDupCount = 2;
        f.writer->TextBoxesToOutput(docx);
        tokenizer.pFirst = nullptr;
        const std::string out = docx ? f.Docx() : f.Rtf();
        if (type == PDF2Document::CT_PPTX) {
            // A slide places none of them.
            EXPECT_EQ(out, "");
            EXPECT_EQ(f.writer->pptSlideStream.str(), "");
            // The count is cleared even though nothing was drawn, so it does not carry over to the
            // next slide.
            EXPECT_EQ(f.writer->iOverlapDupCount, 0);
        } else if (docx) {
            EXPECT_NE(out.find("layout-flow:vertical;mso-layout-flow-alt:bottom-to-top"), std::string::npos) << out;
            EXPECT_NE(out.find(">upwards<"), std::string::npos) << out;
            EXPECT_NE(out.find("string=\"downwards\""), std::string::npos) << out;
        } else {
            // Text at 90 degrees becomes a text box with turned text flow, and text at 270 degrees
            // becomes word art, so there is one box of type 202 for two placed tokens.
            EXPECT_EQ(Count(out, "{\\sp{\\sn shapeType}{\\sv 202}}"), 1u) << out;
            EXPECT_NE(out.find("{\\sp{\\sn txflTextFlow}{\\sv 2}}"), std::string::npos) << out;
            EXPECT_NE(out.find("{\\sp{\\sn gtextUNICODE}{\\sv downwards}}"), std::string::npos) << out;
        }
        EXPECT_EQ(out.find("covered"), std::string::npos) << out;
        EXPECT_EQ(out.find("copy"), std::string::npos) << out;
    }
}

// The tokens of a column paragraph on a slide: the gap before a token (on
// the first line, on a later line) and an indented line start decide the
// tabs of the paragraph's tab list (EMU from the box's left edge); a later
// line starts with a line break element.
TEST(PDF2DocumentColumns, SlideTokensTabsAndLineBreaks)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    struct Word {
        const char16_t* text;
        float left, right;
        int line;
    };
    struct Case {
        const char* what;
        std::vector<Word> words;
        // A point is 12700 EMU. After a gap the stop lies one point left of the word: (300 - 72 -
        // 1) x 12700 = 2882900, and 18 points give 228600 for the word at 91. An indented line
        // start gets its exact place: 48 x 12700 = 609600.
        std::vector<std::string> tabs; // the tab list's positions
        std::size_t breaks;
    };
    // 10-point words: p = 20 half-points, so d1 = 5, d2 = 4, d4 = 10.
    const std::vector<Case> cases = {
        {"a wide gap on the first line", {{u"Name", 72, 120, 1}, {u"Value", 300, 340, 1}}, {"2882900"}, 0},
        {"words 7 points apart", {{u"ab", 72, 84, 1}, {u"cd", 91, 103, 1}}, {"228600"}, 0},
        {"words 4.5 points apart: no tab", {{u"ab", 72, 84, 1}, {u"cd", 88.5f, 100, 1}}, {}, 0},
        {"an indented later line",
         {{u"first line of words", 72, 300, 1}, {u"indented", 120, 300, 2}},
         {"609600"},
         1},
        {"a wide gap on a later line",
         {{u"first line of words", 72, 300, 1}, {u"a", 72, 100, 2}, {u"b", 200, 240, 2}},
         {"1612900"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(PDF2Document::CT_PPTX);
        // A single column, 72 points from the left and 450 wide, so its left edge is also the
        // box's edge from which the tabs are measured.
        f.page->PageTokenizer->vColParColumns = {{{1440, 9000}}};
        f.writer->dMarginLeft = 72;
        std::vector<Token*> t;
        for (const Word& w : c.words) {
            Token* token = f.Word(w.text, w.left, w.right, 200 + 14 * w.line, w.line);
            token->iColParCount = 1;
            token->iColParColumn = 1;
            // The length in the word processor equals the width on the page, which keeps the
            // character scale at 100 and out of the result.
            token->dLengthInWord = w.right - w.left;
            t.push_back(token);
        }
        t.front()->iColParState = 1;
        t.back()->iColParState = 3;
        // A single call writes all lines of the paragraph into one shape and answers the last
        // token, even where the words stand on two lines.
        EXPECT_EQ(f.writer->Word_RTF_ColPar(t.front(), false, 0, true, false), t.back());
        const std::string slide = f.writer->pptSlideStream.str();
        std::vector<std::string> tabs;
        // The raw string needs a delimiter of its own because the pattern holds a closing bracket
        // followed by a quote, which would end a plain raw string early.
        const std::regex tab(R"re(<a:tab pos="(\d+)" algn="l" />)re");
        for (auto it = std::sregex_iterator(slide.begin(), slide.end(), tab); it != std::sregex_iterator(); ++it)
            tabs.push_back((*it)[1]);
        EXPECT_EQ(tabs, c.tabs) << slide;
        EXPECT_EQ(Count(slide, "<a:br>"), c.breaks) << slide;
        EXPECT_EQ(Count(slide, "<p:sp>"), 1u);
    }
}

TEST(PDF2DocumentLayoutTables, SlideBoxesStopAtTheTextBelow)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    struct Case {
        const char* what;
        float belowLeft; // the token of the next line
        const char* height; // the first box's height in EMU
    };
    // In the first case the lower word starts at 80, within the upper word's 72 to 122, and the
    // box is 165100 EMU or 13 points high. At 400 the lower word is clear of it, and the box gets
    // 190500 EMU, 15 points.
    for (const Case c : {Case{"overlapping text 3 points below", 80, "cy=\"165100\""},
                         Case{"text below beside it", 400, "cy=\"190500\""}}) {
        SCOPED_TRACE(c.what);
        Fixture f(PDF2Document::CT_PPTX);
        Token* t = f.Word(u"upper", 72, 122, 200, 1);
        Token* below = f.Word(u"lower", c.belowLeft, c.belowLeft + 50, 213, 2);
        below->fYTop = 203;
        f.page->PageTokenizer->AnalyzeTableOrParagraph(t, false);
        f.writer->iCurTableId = 0;
        EXPECT_EQ(f.writer->Word_RTF_TableLooksNew(t, true, 0, true, false), nullptr);
        const std::string slide = f.writer->pptSlideStream.str();
        EXPECT_EQ(Count(slide, "<p:sp>"), 2u);
        EXPECT_EQ(Count(slide, "<a:p>"), 4u);
        // The search is cut off where the second shape begins, so a matching height of the lower
        // box cannot pass for the upper one's.
        const std::size_t second = slide.find("<p:sp>", slide.find("<p:sp>") + 1);
        EXPECT_NE(slide.substr(0, second).find(c.height), std::string::npos) << slide.substr(0, second);
    }
}

TEST(PDF2DocumentLayoutTables, RaisedAndLoweredTokens)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    struct Case {
        const char* what;
        float bottom; // of the second token, on a line whose baseline is 200
        const char* rtf;
    };
    // Shifts are written in half-points. A bottom of 198.5 is 1.5 points above the baseline and
    // gives 3. At 195 the token is 10 half-points up, and the raise is written as 0. At 204 it is
    // 8 down, cut to 4, a fifth of the 20 half-points of a 10-point font.
    for (const Case c : {Case{"raised by 3 half-points", 198.5f, "\\up3 "}, Case{"raised by 10", 195, "\\up0 "},
                         Case{"lowered by 8, limited to a fifth of the size", 204, "\\dn4 "}}) {
        SCOPED_TRACE(c.what);
        Fixture f(PDF2Document::CT_RTF);
        Token* a = f.Word(u"base", 72, 100, 200, 1);
        Token* b = f.Word(u"2", 200, 205, c.bottom, 1);
        // The row's baseline is set by hand to that of the first token. The shift is the distance
        // between it and the token's own bottom, so both must differ for a raise to be seen.
        b->iRowY = 200;
        f.page->PageTokenizer->AnalyzeTableOrParagraph(a, false);
        f.writer->iCurTableId = 0;
        f.writer->iFlowPosY = 3800;
        f.writer->Word_RTF_TableLooksNew(a, false, 0, false, false);
        const std::string rtf = f.Rtf();
        const std::size_t tab = rtf.find("\\tab ");
        ASSERT_NE(tab, std::string::npos) << rtf;
        // The shift has to follow the tab directly, five characters on, so that it applies to the
        // second token and not to the first.
        EXPECT_EQ(rtf.compare(tab + 5, std::string(c.rtf).size(), c.rtf), 0) << rtf;
    }
}

TEST(PDF2DocumentColumns, OpenDocumentSectionsAndColumnBreaks)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    Fixture f(PDF2Document::CT_ODT);
    const std::vector<Token*> t = TwoColumns(f);
    f.writer->iFlowPosY = 3700;
    EXPECT_EQ(f.writer->Word_RTF_ColPar(t[0], false, 0, false, false), t[1]);
    EXPECT_EQ(f.writer->Word_RTF_ColPar(t[2], false, 0, false, false), t[3]);
    const std::string sections = f.writer->odtSectionStylesStream.str();
    // The body ends at the write position, and characters the stream may still hold behind it are
    // not part of the output, so the text is cut there before its end is compared.
    const std::string body = f.writer->odtBodyStream.str().substr(0, f.writer->odtBodyStream.tellp());
    const std::string styles = f.writer->odtStylesStream.str();
    EXPECT_NE(sections.find("<style:style style:name=\"Sect1\" style:family=\"section\">"), std::string::npos);
    EXPECT_NE(sections.find("<style:columns fo:column-count=\"2\">"), std::string::npos) << sections;
    EXPECT_EQ(Count(sections, "<style:column "), 2u);
    EXPECT_EQ(body.find("<text:section text:style-name=\"Sect1\" text:name=\"Section1\">"), 0u) << body;
    EXPECT_EQ(body.substr(body.size() - 16), "</text:section>\n");
    // One paragraph style carries the column break, for the start of the second column. The first
    // column opens the section and needs none.
    EXPECT_EQ(Count(styles, "fo:break-before=\"column\""), 1u) << styles;
    // The section closes with the token of state 3, within the second call, and no separate call
    // is needed to end it.
    EXPECT_FALSE(f.writer->bOOSectOpen);
    EXPECT_EQ(Count(body, "words and words"), 4u);
}

TEST(PDF2DocumentColumns, OpenDocumentSecondColumnStartingHigher)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // The first column starts 14 points below the second: its first
    // paragraph takes the second's space before (none) and the rest as
    // space after.
    Fixture f(PDF2Document::CT_ODT);
    const std::vector<Token*> t = TwoColumns(f);
    for (int i = 0; i < 2; ++i) {
        // Bottom, top and row baseline have to move together, or the tokens would no longer fit
        // their own line. The first column now has its baselines at 214 and 228, the second still
        // at 200 and 214.
        t[i]->fYBottom += 14;
        t[i]->fYTop += 14;
        t[i]->iRowY += 14;
    }
    // The flow starts 14 points lower as well: 3700 + 14 x 20 = 3980. The first paragraph
    // therefore sees a distance of 3.45 points above it at first.
    f.writer->iFlowPosY = 3980;
    f.writer->Word_RTF_ColPar(t[0], false, 0, false, false);
    const std::string before = f.writer->odtStylesStream.str();
    // The 38 blanks after the value are room kept in the style, so that a bottom margin can be
    // written in later without moving the text behind it. The bottom margin the second call adds
    // takes 26 characters with its leading blank.
    EXPECT_NE(before.find("fo:margin-top=\"3.45pt\"" + std::string(38, ' ')), std::string::npos) << before;
    f.writer->Word_RTF_ColPar(t[2], false, 0, false, false);
    const std::string after = f.writer->odtStylesStream.str();
    // The second column shows that the section starts without space before, so the style already
    // written is changed in place. The 3.45 points move from above the paragraph to below it, and
    // their sum stays the same.
    EXPECT_NE(after.find("fo:margin-top=\"0.00pt\" fo:margin-bottom=\"3.45pt\""), std::string::npos) << after;
    EXPECT_EQ(after.find("fo:margin-top=\"3.45pt\""), std::string::npos);
    EXPECT_EQ(f.writer->iOOSectSpaceBefore, 0);
}
