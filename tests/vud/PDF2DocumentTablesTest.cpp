// The word-processor writer's tables on hand-built pages: ruled tables as
// RTF and DOCX tables (borders, merges, spans, row heights, fillers, cell
// text with tabs and blanks, a disabled table), layout tables as rows of
// tab-stopped paragraphs, and the text boxes and word art of overlapping and
// rotated text.

#include "WordWriterFixture.h"

#include "converter/Error.h"
#include "converter/Font.h"
#include "converter/FontTrackers.h"
#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/VGTable.h"
#include "converter/output/PDF2Document.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace Corvanta::VUD;
using WordWriterTest::Count;
using WordWriterTest::Fixture;
using WordWriterTest::kSans;

namespace {

// A grid of `rows` x `cols` cells of 100 x 20 points from (72, 100), every
// line drawn (in the page's list too) in red.
VGTable Grid(Page& page, int rows, int cols)
{
    VGTable t;
    for (int c = 0; c <= cols; ++c)
        t.ColumnBounds.push_back(72 + 100 * c);
    for (int r = 0; r <= rows; ++r)
        t.RowBounds.push_back(100 + 20 * r);
    page.VGHorLines.clear();
    for (int r = 0; r <= rows; ++r) {
        VGHorLine line;
        line.X1 = 72;
        line.X2 = 72 + 100 * cols;
        line.Y = 100 + 20 * r;
        line.Colour = 0x0000FFu;
        page.VGHorLines.push_back(line);
        line.Source = r;
        t.HorLines.push_back(line);
        t.HorLineRow.push_back(r);
    }
    page.VGHorLineCount = static_cast<int>(page.VGHorLines.size());
    for (int c = 0; c <= cols; ++c) {
        VGVertLine line;
        line.Y1 = 100;
        line.Y2 = 100 + 20 * rows;
        line.X = 72 + 100 * c;
        line.Source = c;
        t.VertLines.push_back(line);
        t.VertLineColumn.push_back(c);
    }
    t.RowCount = rows;
    t.ColumnCount = cols;
    t.LastHorLine = rows;
    t.LastVertLine = cols;
    return t;
}

// One word per cell of a 3 x 3 grid, row by row, all in table 0.
void FillCells(Fixture& f)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const float left = 80 + 100 * c;
            Token* t = f.Word(u"cell", left, left + 20, 100 + 20 * r + 15, r + 1);
            t->iWordTable = 0;
        }
}

struct Written {
    std::string text;
    Token* last;
};

Written WriteTable(Fixture& f, const VGTable& table, bool docx)
{
    f.page->VGTables = {table};
    f.writer->pFirstFlowToken = nullptr;
    Token* last = f.writer->MSWordTable(f.chain.front(), docx);
    return {docx ? f.Docx() : f.Rtf(), last};
}

} // namespace

TEST(PDF2DocumentTables, RuledTableBordersMergesAndSpans)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    struct Case {
        const char* what;
        void (*edit)(VGTable&);
        bool docx;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        std::size_t cells; // "\cell" or "<w:tc>"
    };
    const auto all = [](VGTable&) {};
    const auto hiddenDivider = [](VGTable& t) { t.VertLines[1].Source = -2; };
    // The boundary at y 120 lacks its piece over column 0: the first
    // column's cell of rows 1 and 2 is one merged cell.
    const auto merged = [](VGTable& t) { t.HorLines[1].X1 = 172; };
    // The divider at x 172 starts only at y 120: the first row's first cell
    // spans two columns.
    const auto spanning = [](VGTable& t) { t.VertLines[1].Y1 = 120; };
    const std::vector<Case> cases = {
        {"every line drawn, RTF", all, false,
         {"\\clvertalt\\clbrdrt\\brdrs\\brdrcf{CN}\\brdrw14\\clbrdrl\\brdrs\\brdrcf{CN}\\brdrw14\\clbrdrr\\brdrs\\brdrcf{CN}"
          "\\brdrw14\\clbrdrb\\brdrs\\brdrcf{CN}\\brdrw14\\cltxlrtb\\cellx2000",
          "\\trowd\\trgaph0\\trrh-400\\trleft0", "\\cellx6000"},
         {"\\brdrnone", "\\clvmgf"},
         9},
        {"every line drawn, DOCX", all, true,
         {"<w:tblGrid>\n       <w:gridCol w:w=\"2000\" />\n       <w:gridCol w:w=\"2000\" />\n"
          "       <w:gridCol w:w=\"2000\" />\n     </w:tblGrid>",
          "<w:tcBorders>\n          <w:top    w:val=\"single\" w:sz=\"5\" w:space=\"0\" w:color=\"ff0000\" />\n"
          "          <w:left   w:val=\"single\" w:sz=\"5\" w:space=\"0\" w:color=\"ff0000\" />\n"
          "          <w:bottom w:val=\"single\" w:sz=\"5\" w:space=\"0\" w:color=\"ff0000\" />\n"
          "          <w:right  w:val=\"single\" w:sz=\"5\" w:space=\"0\" w:color=\"ff0000\" />\n"
          "        </w:tcBorders>",
          "<w:trHeight w:hRule=\"exact\" w:val=\"400\" />"},
         {"#", "w:gridSpan", "w:vMerge"},
         9},
        {"a divider that was not drawn, RTF", hiddenDivider, false,
         {"\\clbrdrr\\brdrnone\\clbrdrb\\brdrs\\brdrcf{CN}\\brdrw14\\cltxlrtb\\cellx2000",
          "\\clbrdrl\\brdrnone\\clbrdrr\\brdrs\\brdrcf{CN}\\brdrw14\\clbrdrb\\brdrs\\brdrcf{CN}\\brdrw14\\cltxlrtb\\cellx4000"},
         {},
         9},
        {"a vertical merge over two rows, RTF", merged, false,
         {"\\clvmgf\\clvertalt", "\\clvmrg\\clvertalt"},
         {},
         9},
        {"a vertical merge over two rows, DOCX", merged, true,
         {"<w:vMerge w:val=\"restart\" />", "<w:vMerge />"},
         {},
         9},
        {"a cell over two columns, DOCX", spanning, true,
         {"<w:tcW w:w=\"4000\" w:type=\"dxa\" />\n        <w:gridSpan w:val=\"2\" />"},
         {},
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(c.docx ? PDF2Document::CT_DOCX : PDF2Document::CT_RTF);
        f.writer->dMarginLeft = 72;
        FillCells(f);
        // The tracker the red lines give the colour table: the document's
        // own font is tracker 2, the table font the next one.
        VGTable table = Grid(*f.page, 3, 3);
        c.edit(table);
        const Written w = WriteTable(f, table, c.docx);
        // The colour number of the lines' colour (red, 0xFFFF0000 as a
        // tracker colour) in the RTF colour table: its tracker id - 1.
        const std::string CN = std::to_string(f.doc.OutputFonts.GetFontIdForMSWordTable(0xffff0000u) - 1);
        EXPECT_EQ(CN, "2");
        for (std::string s : c.present) {
            s = std::regex_replace(s, std::regex("\\{CN\\}"), CN);
            EXPECT_NE(w.text.find(s), std::string::npos) << s << "\n" << w.text;
        }
        for (const std::string& s : c.absent)
            EXPECT_EQ(w.text.find(s), std::string::npos) << s;
        if (c.docx) {
            EXPECT_EQ(Count(w.text, "<w:tc>"), c.cells);
            EXPECT_EQ(Count(w.text, "<w:tc>"), Count(w.text, "</w:tc>"));
            EXPECT_EQ(Count(w.text, "<w:p>"), Count(w.text, "</w:p>"));
            EXPECT_EQ(Count(w.text, "<w:tr>"), 3u);
        } else {
            EXPECT_EQ(Count(w.text, "\\cell\n"), c.cells);
            EXPECT_EQ(Count(w.text, "\\row"), 3u);
        }
        EXPECT_EQ(w.last, nullptr) << "the table's tokens end the chain";
        EXPECT_TRUE(f.writer->bNoParMark);
        EXPECT_EQ(f.writer->iFlowPosY, 160 * 20);
    }
}

TEST(PDF2DocumentTables, RowHeightsFillersAndCellText)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // Exact and minimum row heights.
    for (const bool exact : {true, false}) {
        Fixture f(PDF2Document::CT_RTF);
        f.doc.ConvOptions.SetMSWordTablesExact(exact);
        FillCells(f);
        const Written w = WriteTable(f, Grid(*f.page, 3, 3), false);
        EXPECT_NE(w.text.find(exact ? "\\trrh-400\\trleft" : "\\trrh380\\trleft"), std::string::npos) << w.text;
    }
    // Fillers above the table: a gap of 1000 twips is three of 200 and one
    // of 400; one of 401 a single filler.
    for (const int gap : {1000, 401}) {
        Fixture f(PDF2Document::CT_RTF);
        FillCells(f);
        // The "\par" before the table sets the carried descent to 34.
        f.writer->iFlowPosY = 2000 - 34 - gap;
        const Written w = WriteTable(f, Grid(*f.page, 3, 3), false);
        const std::string head = w.text.substr(0, w.text.find("\\trowd"));
        if (gap == 1000) {
            EXPECT_EQ(Count(head, "\\sb0\\sl-200\\slmult0 \\par\\pard"), 3u) << head;
            EXPECT_EQ(Count(head, "\\sb0\\sl-400\\slmult0 \\par\\pard"), 1u) << head;
        } else {
            EXPECT_EQ(Count(head, "\\sl-"), 1u) << head;
            EXPECT_EQ(Count(head, "\\sb0\\sl-401\\slmult0 \\par\\pard"), 1u) << head;
        }
    }
    // An empty first cell, and a tab against blanks between cell tokens.
    {
        Fixture f(PDF2Document::CT_RTF);
        // Row 1, cell 2: two tokens 15 points apart (a tab); cell 3: 3 and
        // 6 points apart (one blank, then two).
        f.Word(u"left", 180, 200, 115, 1)->iWordTable = 0;
        f.Word(u"right", 215, 240, 115, 1)->iWordTable = 0;
        f.Word(u"one", 280, 295, 115, 1)->iWordTable = 0;
        f.Word(u"two", 298, 313, 115, 1)->iWordTable = 0;
        f.Word(u"six", 319, 334, 115, 1)->iWordTable = 0;
        const Written w = WriteTable(f, Grid(*f.page, 1, 3), false);
        EXPECT_NE(w.text.find("\\pard\\intbl\\li0\\sb0\\fs20\\cell\n"), std::string::npos) << w.text;
        EXPECT_NE(w.text.find("\\tab "), std::string::npos) << w.text;
        EXPECT_NE(w.text.find("\\tx860"), std::string::npos) << "tab stop 43 points into the cell\n" << w.text;
        EXPECT_NE(w.text.find("one \\expndtw0"), std::string::npos) << w.text;
        EXPECT_NE(w.text.find("two  \\expndtw0"), std::string::npos) << w.text;
    }
}

namespace {

// The words of a written body as a reader sees them: tags and control
// words gone, tabs and blanks as written.
std::string ShownText(const std::string& written, PDF2Document::ConversionType type)
{
    std::string text = written;
    if (type == PDF2Document::CT_RTF) {
        text = std::regex_replace(text, std::regex(R"(\\tab ?)"), "\t");
        text = std::regex_replace(text, std::regex(R"(\\[a-z]+-?[0-9]* ?|[{}\n])"), "");
    } else if (type == PDF2Document::CT_DOCX) {
        // The runs' text and tabs, outside the paragraphs' tab stops.
        text = std::regex_replace(text, std::regex(R"(<w:tabs>[\s\S]*?</w:tabs>)"), "");
        std::string runs;
        const std::regex run(R"(<w:t[ >][^<]*|<w:tab */>)");
        for (std::sregex_iterator it(text.begin(), text.end(), run), end; it != end; ++it) {
            const std::string m = it->str();
            runs += m.rfind("<w:tab", 0) == 0 ? std::string("\t") : m.substr(m.find('>') + 1);
        }
        text = runs;
    } else {
        text = std::regex_replace(text, std::regex(R"(<text:tab */>)"), "\t");
        text = std::regex_replace(text, std::regex(R"(<text:s */>)"), " ");
        text = std::regex_replace(text, std::regex(R"(<[^>]*>|\n)"), "");
    }
    return text;
}

} // namespace

// Two tokens of one row of a layout table that stand closer than a column
// gap: a gap over a tenth of the line's height is a blank between two words
// in every word-processor format; a narrower one joins the pieces of one
// word.
TEST(PDF2DocumentTables, CloseTokensOfALayoutRowArePartedAsTheirGapSaysInEveryFormat)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    const struct {
        float gap;
        const char* shown;
    } gaps[] = {{1.5f, "alpha beta\t12"}, {1.9f, "alpha beta\t12"}, {0.5f, "alphabeta\t12"}};
    for (const PDF2Document::ConversionType type :
         {PDF2Document::CT_RTF, PDF2Document::CT_DOCX, PDF2Document::CT_ODT}) {
        for (const auto& g : gaps) {
            SCOPED_TRACE(std::string(type == PDF2Document::CT_RTF    ? "rtf"
                                     : type == PDF2Document::CT_DOCX ? "docx"
                                                                     : "odt") +
                         ", gap " + std::to_string(g.gap));
            Fixture f(type);
            for (int row = 0; row < 2; ++row) {
                const float y = 200 + 14 * static_cast<float>(row);
                if (row == 0) {
                    f.Word(u"alpha", 72, 100, y, 1);
                    f.Word(u"beta", 100 + g.gap, 120 + g.gap, y, 1);
                } else {
                    f.Word(u"Apples", 72, 110, y, 2);
                }
                f.Word(u"12", 200, 210, y, row + 1);
                f.Word(u"3.50", 320, 340, y, row + 1);
            }
            f.page->PageTokenizer->AnalyzeTableOrParagraph(f.chain.front(), false);
            f.writer->iCurTableId = 0;
            f.writer->dMarginLeft = 72;
            f.writer->dMarginRight = 36;
            f.writer->iFlowPosY = 200 * 20 - 200;
            f.writer->Word_RTF_TableLooksNew(f.chain.front(), false, 0, false, type == PDF2Document::CT_DOCX);
            const std::string written = type == PDF2Document::CT_RTF ? f.Rtf()
                                        : type == PDF2Document::CT_DOCX
                                            ? f.Docx()
                                            : f.writer->odtBodyStream.str().substr(0, f.writer->odtBodyStream.tellp());
            EXPECT_NE(ShownText(written, type).find(g.shown), std::string::npos) << ShownText(written, type) << "\n"
                                                                                 << written;
        }
    }
}


TEST(PDF2DocumentTables, DisabledTableKeepsItsText)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    for (const bool docx : {false, true}) {
        SCOPED_TRACE(docx ? "DOCX" : "RTF");
        Fixture f(docx ? PDF2Document::CT_DOCX : PDF2Document::CT_RTF);
        FillCells(f);
        Token* after = f.Word(u"after", 72, 100, 300, 9);
        after->bInParagraph = true;
        after->iBlock = 1;
        VGTable table = Grid(*f.page, 3, 3);
        table.Usable = false;
        f.page->PageTokenizer->AnalyzeTableOrParagraph(f.chain.front(), false);
        const Written w = WriteTable(f, table, docx);
        EXPECT_EQ(w.last, f.chain[8]) << "the flow goes on after the table's tokens";
        EXPECT_EQ(Count(w.text, "cell"), 9u) << w.text;
        EXPECT_EQ(w.text.find("\\cell"), std::string::npos);
        EXPECT_EQ(w.text.find("<w:tbl>"), std::string::npos);
    }
    // A table index outside the page's tables.
    Fixture f(PDF2Document::CT_RTF);
    FillCells(f);
    f.chain.front()->iWordTable = 3;
    f.page->VGTables = {Grid(*f.page, 3, 3)};
    EXPECT_VUD_ERROR(f.writer->MSWordTable(f.chain.front(), false), ERR_INCONSISTENCY);
}

TEST(PDF2DocumentTables, LargeTablesCostTimeByTheirCells)
{
    if (!std::filesystem::exists(kSans))
        GTEST_SKIP() << "Liberation Sans is not installed";
    struct Case {
        int rows, cols;
    };
    for (const Case c : {Case{1, 250}, Case{5000, 2}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        for (const bool docx : {false, true}) {
            Fixture f(docx ? PDF2Document::CT_DOCX : PDF2Document::CT_RTF);
            for (int r = 0; r < c.rows; ++r)
                for (int k = 0; k < c.cols; ++k) {
                    const float left = 74 + 100 * k;
                    f.Word(u"x", left, left + 5, 100 + 20 * r + 15, r + 1)->iWordTable = 0;
                }
            const Written w = WriteTable(f, Grid(*f.page, c.rows, c.cols), docx);
            const std::size_t cells = static_cast<std::size_t>(c.rows) * c.cols;
            EXPECT_EQ(Count(w.text, docx ? "<w:tc>" : "\\cell\n"), cells);
            EXPECT_EQ(Count(w.text, docx ? "<w:gridCol " : "\\trowd"), docx ? c.cols : c.rows);
        }
    }
}
