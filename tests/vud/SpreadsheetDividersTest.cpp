// The column-divider recalculation over small hand-built positioned chains:
// header rows and header kinds, table body rows, body columns joined and split
// by labels, header rules, vertical rules and paired tokens, and the divider
// positions written into a section.

#include "PageModelTestSupport.h"

#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Section.h"
#include "converter/VGTable.h"
#include "converter/output/PDF2Spreadsheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvanta::VUD;
using PageModelTest::TestDocument;
using Cols = PDF2Spreadsheet::TableCols;

// A positioned chain: 10-point tokens, row r lying between y = 20r - 10 and
// 20r, characters 5 units wide.
class Chain {
public:
    // The chain owns each token through a unique_ptr, so the raw pointer returned here stays valid
    // while later calls grow the vector. It ends with the Chain, which must therefore outlive
    // every call that walks it.
    Token* Add(const std::u16string& text, int row, float left, float right)
    {
        const float bottom = 20.0f * static_cast<float>(row);
        auto token = std::make_unique<Token>(Token::Text, left, bottom, right, bottom - 10.0f, false);
        token->sText = text;
        // The step is the token's width shared out among its characters: "Item" from 10 to 40
        // gives 7.5, and its characters start at 10, 17.5, 25 and 32.5. An empty text takes 0,
        // which avoids a division by zero.
        const float step = text.empty() ? 0.0f : (right - left) / static_cast<float>(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            token->vCharX.push_back(left + step * static_cast<float>(i));
        // One font id per character, all 0. A test that needs a word in another font overwrites
        // the list and keeps its length.
        token->vFontIds.assign(text.size(), 0);
        token->fXMax = token->fXMaxRaw = right;
        token->fAvgCharWidth = step;
        token->iRow = row;
        token->iRowY = static_cast<int>(bottom);
        token->dFontSize = 10;
        token->bActive = true;
        token->bEmpty = false;
        // Linking comes before the push, while back() is still the previous token. The first token
        // has no predecessor and skips the step.
        if (!m_tokens.empty()) {
            token->pPrev = m_tokens.back().get();
            m_tokens.back()->pNext = token.get();
        }
        // The move empties the local pointer, so the new token is reached through back() from here
        // on.
        m_tokens.push_back(std::move(token));
        return m_tokens.back().get();
    }
    // One row of tokens given as (text, left, right).
    void Row(int row, std::initializer_list<std::tuple<const char16_t*, float, float>> tokens)
    {
        // Chain order is simply the order of the calls. Nothing sorts the tokens, so callers give
        // rows from top to bottom.
        for (const auto& t : tokens)
            Add(std::get<0>(t), row, std::get<1>(t), std::get<2>(t));
    }
    // Needs at least one token, as front() on an empty vector is undefined.
    Token* First() { return m_tokens.front().get(); }

private:
    std::vector<std::unique_ptr<Token>> m_tokens;
};

// The callers list the pairs from left to right without overlaps, so index i in l and r is the
// i-th column of the page.
Cols Make(std::initializer_list<std::pair<float, float>> cols)
{
    Cols out;
    for (const auto& c : cols)
        out.Add(c.first, c.second);
    return out;
}

// The casts cut off fractions, so an edge at 59.9 compares as 59. The expected tables can then
// hold whole numbers, and differences below one unit may go unnoticed.
std::vector<std::pair<int, int>> Edges(const Cols& cols)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < cols.Count(); ++i)
        out.emplace_back(static_cast<int>(cols.l[i]), static_cast<int>(cols.r[i]));
    return out;
}

void AddHorLine(Page& page, double x1, double x2, double y)
{
    VGHorLine line;
    line.X1 = x1;
    line.X2 = x2;
    line.Y = y;
    page.VGHorLines.push_back(line);
    // The page keeps the count beside the vector, so it is refreshed after each push to keep the
    // two equal.
    page.VGHorLineCount = static_cast<int>(page.VGHorLines.size());
}

void AddVertLine(Page& page, double x, double y1, double y2)
{
    VGVertLine line;
    line.X = x;
    line.Y1 = y1;
    line.Y2 = y2;
    page.VGVertLines.push_back(line);
    // Same rule as for horizontal lines: the separate count has to follow the vector.
    page.VGVertLineCount = static_cast<int>(page.VGVertLines.size());
}

// Body rows of numbers under three columns, from `first` to `last`.
void NumberRows(Chain& chain, int first, int last)
{
    // Both ends are included: 2 to 5 gives four rows. The numbers differ in width from the header
    // words above them, which shows whose edges a header column takes.
    for (int r = first; r <= last; ++r)
        chain.Row(r, {{u"12", 10, 30}, {u"1.50", 100, 125}, {u"7.25", 200, 225}});
}

// Each case builds its tokens, and rules where needed, then lets FillTableHeader choose the header
// row, its kind and its columns. All three are compared, since several cases agree in the columns
// and differ only in row or kind.
TEST(SpreadsheetDividers, HeaderRowsAndKinds)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas can't capture anything. All they build goes
        // through the two references.
        void (*build)(Chain&, Page&);
        int row, kind;
        std::vector<std::pair<int, int>> cols;
    };
    const std::vector<Case> cases = {
        {"three header words above numbers",
         [](Chain& c, Page&) {
             // The header words set the edges: the numbers under "Qty" reach 125, yet the expected
             // column still ends at 120.
             c.Row(1, {{u"Item", 10, 40}, {u"Qty", 100, 120}, {u"Price", 200, 230}});
             NumberRows(c, 2, 5);
         },
         1,
         1,
         {{10, 40}, {100, 120}, {200, 230}}},
        {"caption over two lower captions",
         [](Chain& c, Page&) {
             // "Sales" spans 100 to 230 and gives way to "North" and "South" below it, while
             // "Name" has no lower word and supplies the first column itself. The columns thus
             // come from both rows.
             c.Row(1, {{u"Name", 10, 40}, {u"Sales", 100, 230}});
             c.Row(2, {{u"North", 100, 130}, {u"South", 200, 230}});
             NumberRows(c, 3, 6);
         },
         2,
         2,
         {{10, 40}, {100, 130}, {200, 230}}},
        {"dates and amounts under a text row",
         [](Chain& c, Page&) {
             c.Row(1, {{u"Date", 10, 40}, {u"Desc", 100, 130}, {u"Amount", 200, 240}});
             for (int r = 2; r <= 5; ++r) {
                 // The date kind is set by hand because no tokenizer runs on these chains. The
                 // dates reach 60, but the column keeps the 40 of "Date".
                 c.Add(u"01/02/2025", r, 10, 60)->iDateKind = 1;
                 c.Row(r, {{u"12.50", 100, 130}, {u"1,200", 200, 240}});
             }
         },
         1,
         1,
         {{10, 40}, {100, 130}, {200, 240}}},
        {"single-token row breaks the two-row header",
         [](Chain& c, Page&) {
             // The one-token row 2 cuts row 1 off from row 3, so the header is row 3 alone, with
             // kind 1 instead of 2.
             c.Row(1, {{u"Name", 10, 40}, {u"Sales", 100, 230}});
             c.Row(2, {{u"Note", 10, 40}});
             c.Row(3, {{u"Item", 10, 40}, {u"North", 100, 130}, {u"South", 200, 230}});
             NumberRows(c, 4, 7);
         },
         3,
         1,
         {{10, 40}, {100, 130}, {200, 230}}},
        {"two-row header without rules",
         [](Chain& c, Page&) {
             c.Row(1, {{u"Region", 10, 40}, {u"Sales", 100, 230}});
             c.Row(2, {{u"Item", 10, 40}, {u"North", 100, 130}, {u"South", 200, 230}});
             NumberRows(c, 3, 6);
         },
         2,
         2,
         {{10, 40}, {100, 130}, {200, 230}}},
        {"two long rules framing the lower header line",
         [](Chain& c, Page& p) {
             c.Row(1, {{u"Region", 10, 40}, {u"Sales", 100, 230}});
             c.Row(2, {{u"Item", 10, 40}, {u"North", 100, 130}, {u"South", 200, 230}});
             NumberRows(c, 3, 6);
             // Row 2 lies between y 30 and 40, so rules at 25 and 45 enclose it. The tokens are
             // those of the case before; the rules alone turn kind 2 into kind 1.
             AddHorLine(p, 5, 300, 25);
             AddHorLine(p, 5, 300, 45);
         },
         2,
         1,
         {{10, 40}, {100, 130}, {200, 230}}},
        {"lone token of the lower header row",
         [](Chain& c, Page&) {
             // The header stays at row 1. "Unit" (100-130) and "Price" (200-230) end up as one
             // column from 100 to 230, and the dash at 300 gets none.
             c.Row(1, {{u"Item", 10, 40}, {u"Unit", 100, 130}});
             c.Row(2, {{u"Price", 200, 230}, {u"-", 300, 305}});
             for (int r = 3; r <= 6; ++r)
                 c.Row(r, {{u"12", 10, 30}, {u"7.25", 200, 225}});
         },
         1,
         1,
         {{10, 40}, {100, 230}}},
        {"number in the header row, a wider number below joins two columns",
         [](Chain& c, Page&) {
             // The number from 95 to 185 crosses both "Sales" and "Total", and row 2 has just one
             // word below them. Their columns join as 95-180, taking the right edge from "Total"
             // and not from the number.
             c.Row(1, {{u"Region", 10, 40}, {u"Sales", 95, 125}, {u"Total", 150, 180}});
             c.Row(2, {{u"Item", 10, 40}, {u"2024", 100, 120}, {u"Cost", 200, 220}});
             for (int r = 3; r <= 6; ++r)
                 c.Row(r, {{u"Bolt", 10, 40}, {u"1,234,567.89", 95, 185}, {u"5", 200, 210}});
         },
         2,
         2,
         {{10, 40}, {95, 180}, {200, 220}}},
        {"number in the header row, each column with its own header word",
         [](Chain& c, Page&) {
             // Here "2023" stands under "Total" as "2024" does under "Sales". With a lower word
             // for each, the same wide number no longer joins the columns.
             c.Row(1, {{u"Region", 10, 40}, {u"Sales", 95, 125}, {u"Total", 150, 180}});
             c.Row(2, {{u"Item", 10, 40}, {u"2024", 100, 120}, {u"2023", 155, 175}, {u"Cost", 200, 220}});
             for (int r = 3; r <= 6; ++r)
                 c.Row(r, {{u"Bolt", 10, 40}, {u"1,234,567.89", 95, 185}, {u"5", 200, 210}});
         },
         2,
         2,
         {{10, 40}, {95, 125}, {150, 180}, {200, 220}}},
        {"upper caption over a column the lower row leaves empty",
         [](Chain& c, Page&) {
             // "Group" lies between the two lower words with no body token under it and yields no
             // column. "Note", right of them all, still adds 300-330.
             c.Row(1, {{u"Group", 95, 135}, {u"Note", 300, 330}});
             c.Row(2, {{u"Left", 10, 40}, {u"Right", 200, 230}});
             for (int r = 3; r <= 6; ++r)
                 c.Row(r, {{u"12", 10, 30}, {u"7.25", 200, 225}});
         },
         2,
         2,
         {{10, 40}, {200, 230}, {300, 330}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document per case, since a case may draw rules on the page and they would
        // otherwise carry over to the next one.
        TestDocument doc({{612, 792, 0}});
        PDF2Spreadsheet writer(&doc);
        Chain chain;
        c.build(chain, *doc.GetPage(1));
        PDF2Spreadsheet::TableHeader header;
        // A failed ASSERT leaves the whole test, so later cases don't run; the EXPECT lines below
        // let the loop go on.
        ASSERT_TRUE(writer.FillTableHeader(chain.First(), header, doc.GetPage(1).get(), 0, 792));
        EXPECT_EQ(header.row, c.row);
        EXPECT_EQ(header.kind, c.kind);
        EXPECT_EQ(Edges(header.cols), c.cols);
    }
}

TEST(SpreadsheetDividers, TableRowsAndLimits)
{
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    {
        // "Page 3" on the row before the last ends the body two rows up.
        Chain chain;
        chain.Row(1, {{u"Item", 10, 40}, {u"Qty", 100, 120}});
        for (int r = 2; r <= 5; ++r)
            chain.Row(r, {{u"Bolt", 10, 40}, {u"3", 100, 110}});
        chain.Row(6, {{u"Page 3", 10, 40}});
        chain.Row(7, {{u"Printed", 10, 40}});
        EXPECT_EQ(writer.MaxTableRow(chain.First(), 0, -1, 0), 5);
        // Row 5 ends exactly at y 100 and is already out, so the last row is 4, which ends at 80.
        // Without that limit, the call above finds row 5.
        EXPECT_EQ(writer.MaxTableRow(chain.First(), 0, 100, 0), 4);
        EXPECT_EQ(PDF2Spreadsheet::TableTopRow(chain.First(), 30, 70), 2);
        // The top edge of row 2 (20 * 2 - 10), whereas YMaxTableRow gives a bottom edge, 60 for
        // row 3. A row that isn't in the chain gives -1.
        EXPECT_EQ(PDF2Spreadsheet::YHeader(chain.First(), 2), 30);
        EXPECT_EQ(PDF2Spreadsheet::YMaxTableRow(chain.First(), 3), 60);
        EXPECT_EQ(PDF2Spreadsheet::MaxTokenYPos(chain.First()), 140);
        EXPECT_EQ(PDF2Spreadsheet::YHeader(chain.First(), 9), -1);
    }
    {
        // A row of one column more than a column set holds: no header, and
        // its body columns are refused.
        constexpr int kColumns = PDF2Spreadsheet::kMaxTableColumns + 1;
        // Tokens 2 wide at every 4 units never touch, so each is a column of its own and none can
        // be merged away to fit the limit.
        Chain chain;
        for (int i = 0; i < kColumns; ++i)
            chain.Add(u"9", 1, 4.0f * i, 4.0f * i + 2);
        for (int i = 0; i < kColumns; ++i)
            chain.Add(u"9", 2, 4.0f * i, 4.0f * i + 2);
        PDF2Spreadsheet::TableHeader header;
        EXPECT_FALSE(writer.FillTableHeader(chain.First(), header, nullptr, 0, -1));
        Cols pure;
        EXPECT_FALSE(writer.FindPureCols(pure, Cols(), 1, 2, chain.First(), 0, 10000));
        // The refusal comes with the set filled up to its limit, so a caller has to look at the
        // return value and not at the count.
        EXPECT_EQ(pure.Count(), PDF2Spreadsheet::kMaxTableColumns);
    }
    {
        // A token over the middle column is long only with tokens on both sides.
        Chain chain;
        chain.Row(1, {{u"A", 10, 40}, {u"B", 100, 130}, {u"C", 200, 230}});
        chain.Row(2, {{u"x", 10, 40}, {u"y", 100, 130}, {u"z", 200, 230}});
        // It starts inside the first column (10-40), passes over the second (100-130) and ends
        // inside the third (200-230).
        Token* across = chain.Add(u"spanning words", 3, 20, 210);
        PDF2Spreadsheet::TableHeader header;
        ASSERT_TRUE(writer.FillTableHeader(chain.First(), header, nullptr, 0, -1));
        // The header has to be filled first, because its columns are what the tokens are measured
        // against.
        writer.MarkLongTokens(chain.First(), header, 0, -1);
        EXPECT_TRUE(writer.IsLongToken(across));
    }
    {
        Cols first = Make({{0, 40}, {50, 90}, {100, 160}});
        // The edges differ from the first set by 2, 1, 5, 6, 10 and 9, which still counts as the
        // same header. The call then overwrites this set with the first one's edges.
        Cols same = Make({{2, 41}, {55, 96}, {110, 169}});
        EXPECT_TRUE(PDF2Spreadsheet::Head1stPageExchange(first, same));
        EXPECT_EQ(Edges(same), Edges(first));
        // One right edge that is 30 off (10 against 40) is enough for a refusal, though the other
        // columns are equal.
        Cols other = Make({{0, 10}, {50, 90}, {100, 160}});
        EXPECT_FALSE(PDF2Spreadsheet::Head1stPageExchange(first, other));
    }
}

// The header is filled by hand, then checked against the page's rules. A case shows either that
// the rules replace its columns or that row and columns stay as they were.
TEST(SpreadsheetDividers, HeaderRulesBecomeHeaderColumns)
{
    // A header row over four body rows; rules under the header at y 22.
    auto build = [](Chain& chain) {
        // Row 1 ends at y 20 and row 2 starts at 30, so a rule at 22 lies in the gap right below
        // the header.
        chain.Row(1, {{u"Name", 10, 40}, {u"Price", 100, 130}});
        for (int r = 2; r <= 5; ++r)
            chain.Row(r, {{u"Bolt", 10, 40}, {u"3.50", 100, 125}});
    };
    struct Case {
        const char* name;
        std::vector<std::tuple<double, double, double>> lines; // x1, x2, y
        std::u16string extra;                                  // a body token at 60-80 on row 3
        bool result;
        int row;
        std::vector<std::pair<int, int>> cols;
    };
    // Only the first case changes the header: its columns become the rules' extents and its row
    // moves from 1 to 2. The fifth returns true too but leaves the header alone, so the result by
    // itself doesn't tell whether the columns were replaced.
    const std::vector<Case> cases = {
        {"two rules: the header columns", {{5, 60, 22}, {90, 140, 22}}, u"", true, 2, {{5, 60}, {90, 140}}},
        {"one line only", {{5, 140, 22}}, u"", false, 1, {{10, 40}, {100, 130}}},
        {"overlapping rules", {{5, 95, 22}, {90, 140, 22}}, u"", false, 1, {{10, 40}, {100, 130}}},
        {"a body token under no rule", {{5, 50, 22}, {90, 140, 22}}, u"x", false, 1, {{10, 40}, {100, 130}}},
        {"one rule in the header band", {{5, 140, 22}, {5, 140, 300}}, u"", true, 1, {{10, 40}, {100, 130}}},
        {"rules far below the header", {{5, 60, 300}, {90, 140, 300}}, u"", false, 1, {{10, 40}, {100, 130}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc({{612, 792, 0}});
        PDF2Spreadsheet writer(&doc);
        Page& page = *doc.GetPage(1);
        for (const auto& [x1, x2, y] : c.lines)
            AddHorLine(page, x1, x2, y);
        Chain chain;
        build(chain);
        // The token goes to row 5, after "3.50" in the chain. Its 60-80 falls between the rules
        // 5-50 and 90-140, so no rule covers it.
        if (!c.extra.empty())
            chain.Add(c.extra, 5, 60, 80);
        PDF2Spreadsheet::TableHeader header;
        header.cols = Make({{10, 40}, {100, 130}});
        header.row = 1;
        header.kind = 1;
        Cols segments;
        double y = 0;
        EXPECT_EQ(writer.CheckHorHeaderSegments(segments, y, header, 5, chain.First(), page), c.result);
        EXPECT_EQ(header.row, c.row);
        EXPECT_EQ(Edges(header.cols), c.cols);
    }
}

TEST(SpreadsheetDividers, BodyColumnsJoined)
{
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    struct Case {
        const char16_t* label;
        int columns;
    };
    // A column of "Total" labels first in their rows goes with the column before it.
    for (const Case& c : {Case{u"Totals", 2}, Case{u"Extra", 3}}) {
        // Both labels stand at 50-80 in row 4, so only the wording decides: "Totals" joins the
        // column of names, "Extra" keeps its own.
        Chain chain;
        chain.Row(1, {{u"Name", 0, 40}, {u"Sum", 100, 130}});
        chain.Row(2, {{u"Apple", 0, 40}, {u"10", 100, 130}});
        chain.Row(3, {{u"Pear", 0, 40}, {u"12", 100, 130}});
        chain.Row(4, {{c.label, 50, 80}, {u"22", 100, 130}});
        Cols pure = Make({{0, 40}, {50, 80}, {100, 130}});
        writer.MergePureCols(pure, Cols(), 1, 1, 4, chain.First());
        EXPECT_EQ(pure.Count(), c.columns);
    }
    // Two body columns under one ruled segment join unless a row holds both.
    for (bool both : {false, true}) {
        Chain chain;
        chain.Row(2, {{u"a", 0, 20}, {u"b", 100, 120}});
        if (both)
            chain.Row(3, {{u"c", 0, 20}, {u"d", 100, 120}, {u"e", 130, 150}});
        else
            chain.Row(3, {{u"c", 0, 20}, {u"e", 130, 150}});
        // The segment 95-155 covers the last two columns. With "b" in row 2 and "e" in row 3 they
        // can be one column; once row 3 holds "d" and "e" together, joining would mix two cells,
        // so all three stay.
        Cols pure = Make({{0, 20}, {100, 120}, {130, 150}});
        writer.MergePureColsUsingHorSegms(pure, Make({{0, 10}, {95, 155}}), 10, 3, chain.First());
        EXPECT_EQ(pure.Count(), both ? 3 : 2);
    }
}

TEST(SpreadsheetDividers, ColumnsSplitByRulesAndTokens)
{
    struct Case {
        const char* name;
        double x;
        std::vector<std::pair<int, int>> cols;
    };
    // A rule at 60 ends the left part at 59 and starts the right one at 60. At 102, only 2 past
    // the column's end, it changes nothing. At 117 it stands in the gap, and the header column
    // 100-110 gets a body column 101-116. At 96 the right part runs on to 118, just short of the
    // next column at 120.
    const std::vector<Case> cases = {
        {"rule inside the column", 60, {{0, 59}, {60, 100}, {120, 150}}},
        {"rule within 4 of the column before", 102, {{0, 100}, {120, 150}}},
        {"rule left of a column, over a header column", 117, {{0, 100}, {101, 116}, {120, 150}}},
        {"rule at the right end", 96, {{0, 95}, {96, 118}, {120, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc({{612, 792, 0}});
        PDF2Spreadsheet writer(&doc);
        Page& page = *doc.GetPage(1);
        // The rule runs from y 5 to 400 and so covers the whole range 20 to 300 given to the
        // split.
        AddVertLine(page, c.x, 5, 400);
        Cols pure = Make({{0, 100}, {120, 150}});
        Cols header = Make({{0, 50}, {100, 110}, {120, 150}});
        ASSERT_TRUE(writer.SplitColsUsingVertLines(pure, header, page, 20, 300));
        EXPECT_EQ(Edges(pure), c.cols);
        for (int i = 0; i < pure.Count(); ++i)
            EXPECT_LE(pure.l[i], pure.r[i]);
    }

    // A column whose rows hold two tokens each splits at its widest gap.
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    Chain chain;
    // "AB" ends at 20 and "Tool" starts at 60 in all six rows, while the body column covers both
    // as 0-90. The checks below only require the new border to fall in that gap, not at an exact
    // place.
    chain.Row(1, {{u"Code", 0, 30}, {u"Amount", 150, 190}});
    for (int r = 2; r <= 7; ++r)
        chain.Row(r, {{u"AB", 0, 20}, {u"Tool", 60, 90}, {u"45", 150, 170}});
    Cols pure = Make({{0, 90}, {150, 190}});
    PDF2Spreadsheet::TableHeader header;
    header.cols = Make({{0, 30}, {150, 190}});
    header.row = 1;
    header.kind = 1;
    ASSERT_TRUE(writer.FinalProcessing(pure, header, 7, chain.First(), nullptr));
    // Stops the test before the index 1 below could run past the columns.
    ASSERT_EQ(pure.Count(), 3);
    EXPECT_LT(pure.r[0], 60);
    EXPECT_GT(pure.l[1], 20);
}

// FinalProcessing rewrites the body columns in place, so each case gives them as they stand before
// the call, along with a header filled by hand in place of FillTableHeader's result.
TEST(SpreadsheetDividers, FinalColumns)
{
    struct Case {
        const char* name;
        void (*build)(Chain&);
        Cols pure;
        Cols header;
        int row, kind, rowCount, candCount, last;
        // The expected columns, or (with `atLeast`) the least edges of the
        // second one.
        std::vector<std::pair<int, int>> cols;
    };
    const std::vector<Case> cases = {
        {"numbers packed side by side under one header word",
         [](Chain& c) {
             c.Row(1, {{u"Amounts", 100, 173}});
             // No two rows alike, so that no row looks like a table row.
             for (int r = 2; r <= 7; ++r) {
                 // The shift runs from 0 to 5, so the first numbers cover 100 to 135 over all rows
                 // and the second 137 to 173. Only 2 units stay free in every row, and the split
                 // has to find them.
                 const float k = static_cast<float>(r - 2);
                 c.Row(r, {{u"1234.50", 100 + k, 130 + k}, {u"5678.25", 137 + k, 168 + k}});
             }
         },
         Make({{100, 173}}),
         Make({{100, 173}}),
         1,
         1,
         1,
         0,
         7,
         {{100, 135}, {137, 173}}},
        {"a caption of the upper header row alone goes with the column before it",
         [](Chain& c) {
             // "Caption" has nothing under it in rows 2 to 6. Its column joins the one on its
             // left, giving 10-90, and not the cost column.
             c.Row(1, {{u"Caption", 60, 90}});
             c.Row(2, {{u"Item", 10, 40}, {u"Cost", 100, 130}});
             for (int r = 3; r <= 6; ++r)
                 c.Row(r, {{u"Bolt", 10, 40}, {u"12", 100, 120}});
         },
         Make({{10, 40}, {60, 90}, {100, 130}}),
         Make({{10, 40}, {100, 130}}),
         2,
         2,
         2,
         1,
         6,
         {{10, 90}, {100, 130}}},
        {"a header word over nothing joins the next column",
         [](Chain& c) {
             // No number stands under "Qty", and the numbers at 90-100 have no header word. The
             // two halves make one column, 60-100.
             c.Row(1, {{u"Item", 10, 40}, {u"Qty", 60, 80}});
             for (int r = 2; r <= 5; ++r)
                 c.Row(r, {{u"Bolt", 10, 40}, {u"12", 90, 100}});
         },
         Make({{10, 40}, {60, 80}, {90, 100}}),
         Make({{10, 40}, {60, 80}}),
         1,
         1,
         2,
         0,
         5,
         {{10, 40}, {60, 100}}},
        {"a first column of one upper caption goes",
         [](Chain& c) {
             // Again a caption with nothing below it, but as the first column it has no left
             // neighbour to join, so it is dropped.
             c.Row(1, {{u"Caption", 10, 40}});
             c.Row(2, {{u"Cost", 100, 130}, {u"Tax", 200, 230}});
             for (int r = 3; r <= 6; ++r)
                 c.Row(r, {{u"12", 100, 120}, {u"3", 200, 210}});
         },
         Make({{10, 40}, {100, 130}, {200, 230}}),
         Make({{10, 40}, {100, 130}, {200, 230}}),
         2,
         2,
         2,
         1,
         6,
         {{100, 130}, {200, 230}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc({{612, 792, 0}});
        PDF2Spreadsheet writer(&doc);
        Chain chain;
        c.build(chain);
        // A copy, as the case is const and the call changes the columns it is given.
        Cols pure = c.pure;
        PDF2Spreadsheet::TableHeader header;
        header.cols = c.header;
        header.row = c.row;
        header.kind = c.kind;
        header.rowCount = c.rowCount;
        header.candCount = c.candCount;
        ASSERT_TRUE(writer.FinalProcessing(pure, header, c.last, chain.First(), nullptr));
        EXPECT_EQ(Edges(pure), c.cols);
    }

    // Two header words of one caption join their columns when they look alike.
    for (bool sameFont : {true, false}) {
        SCOPED_TRACE(sameFont);
        TestDocument doc({{612, 792, 0}});
        PDF2Spreadsheet writer(&doc);
        Chain chain;
        chain.Row(1, {{u"Item", 10, 40}, {u"Unit", 60, 80}});
        // "Unit" ends at 80 and "Price" starts at 84, with numbers only under "Price". Both runs
        // share this layout, so the font ids alone decide between two columns and three.
        Token* price = chain.Add(u"Price", 1, 84, 110);
        if (!sameFont)
            price->vFontIds.assign(price->sText.size(), 1);
        for (int r = 2; r <= 5; ++r)
            chain.Row(r, {{u"Bolt", 10, 40}, {u"12.50", 85, 110}});
        Cols pure = Make({{10, 40}, {60, 80}, {84, 110}});
        PDF2Spreadsheet::TableHeader header;
        header.cols = Make({{10, 40}, {60, 80}, {84, 110}});
        header.row = 1;
        header.kind = 1;
        ASSERT_TRUE(writer.FinalProcessing(pure, header, 5, chain.First(), nullptr));
        EXPECT_EQ(pure.Count(), sameFont ? 2 : 3);
    }

    // One body column under two header words: the border between them moves
    // right of the numbers that cross it.
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    Chain chain;
    chain.Row(1, {{u"Item", 10, 40}, {u"Net", 100, 130}, {u"Tax", 150, 180}});
    // Rows 2 and 4 hold the long number from 122 to 165, which runs past "Net" (to 130) into "Tax"
    // (from 150). A border between the words would cut it, so the second column must reach at
    // least 165 and the third start at 170 or later.
    for (int r = 2; r <= 5; ++r)
        chain.Row(r, {{u"Bolt", 10, 40}, {r % 2 ? u"12.50" : u"1,234.56", 122, r % 2 ? 140.0f : 165.0f}});
    Cols pure = Make({{10, 40}, {100, 180}});
    PDF2Spreadsheet::TableHeader header;
    header.cols = Make({{10, 40}, {100, 130}, {150, 180}});
    header.row = 1;
    header.kind = 1;
    ASSERT_TRUE(writer.FinalProcessing(pure, header, 5, chain.First(), nullptr));
    ASSERT_EQ(pure.Count(), 3);
    EXPECT_GE(pure.r[1], 165);
    EXPECT_GE(pure.l[2], 170);
}

TEST(SpreadsheetDividers, DividerPositions)
{
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    Page& page = *doc.GetPage(1);
    Chain chain;
    chain.Row(1, {{u"Name", 0, 40}, {u"Qty", 100, 120}});
    chain.Row(2, {{u"Bolt", 0, 40}, {u"3", 100, 110}});
    const Cols pure = Make({{0, 40}, {100, 120}});
    const Cols header = Make({{0, 40}, {100, 120}});
    Section section(0);
    // With the flag false the call returns 0 and the positions are read from the section; with
    // true, below, it returns the position of the second divider.
    EXPECT_EQ(writer.CalcVertLinesPos(pure, header, 1, 2, chain.First(), section, false, &page), 0);
    ASSERT_EQ(section.VertLines.size(), 2u);
    EXPECT_EQ(section.VertLines[0].Pos, 0);
    // The middle of the gap, one step on into the empty gap.
    EXPECT_EQ(section.VertLines[1].Pos, 71);
    EXPECT_EQ(writer.CalcVertLinesPos(pure, header, 1, 2, chain.First(), section, true, &page), 71);

    // Snapped onto a single long rule in the gap; two rules apart leave it.
    for (std::size_t i = 0; i < 3; ++i)
        AddVertLine(page, i == 0 ? 55.0 : 300.0 + i, 0, 500);
    EXPECT_EQ(writer.CalcVertLinesPos(pure, header, 1, 2, chain.First(), section, true, &page), 55);
    // Now 55 and 90 both stand in the gap, 35 apart. Neither is preferred, and the divider goes
    // back to 71, the middle (70) plus one step.
    AddVertLine(page, 90, 0, 500);
    EXPECT_EQ(writer.CalcVertLinesPos(pure, header, 1, 2, chain.First(), section, true, &page), 71);
}

} // namespace
