// The token passes of the spreadsheet conversions over small hand-built
// chains: splits at wide gaps and before a dollar amount, currency signs
// joined with their numbers, rule rows, leader dots, row order, close rows,
// overlapping columns, right edges and trailing minus signs.

#include "PageModelTestSupport.h"

#include "converter/Layout/Token.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/VGTable.h"
#include "converter/output/PDF2Spreadsheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvanta::VUD;
using PageModelTest::TestDocument;
using PageModelTest::TokenBox;

std::string Narrow(const std::u16string& text)
{
    // Characters outside ASCII all become '?', so two texts that differ in such characters alone
    // compare equal after this.
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// A positioned chain built by hand: tokens of 10-point text, selected.
class Chain {
public:
    // Adds a token at the end of the chain and returns it so that a test can change further
    // fields. The row and column are taken as given, and rowY matters to the passes that measure
    // distances between rows.
    Token* Add(const std::u16string& text, int row, int column, float left, float right, int rowY = 0)
    {
        auto token = std::make_unique<Token>(Token::Text, left, static_cast<float>(rowY), right,
                                             static_cast<float>(rowY - 10), false);
        token->sText = text;
        // One left edge per character, 5 apart. They come from the text length alone, so the last
        // one need not agree with the right edge passed in.
        for (std::size_t i = 0; i < text.size(); ++i)
            token->vCharX.push_back(left + 5.0f * static_cast<float>(i));
        // Kept as long as the text, one font id for each character.
        token->vFontIds.assign(text.size(), 0);
        token->fXMax = token->fXMaxRaw = right;
        token->iRow = row;
        token->iColumn = column;
        token->iRowY = rowY;
        token->dFontSize = 10;
        // These two flags decide whether Show prints a token, so a pass that drops a token becomes
        // visible through them.
        token->bActive = true;
        token->bEmpty = false;
        // Links both ways, since a pass may walk the chain in either direction.
        if (!m_tokens.empty()) {
            token->pPrev = m_tokens.back().get();
            m_tokens.back()->pNext = token.get();
        }
        m_tokens.push_back(std::move(token));
        // The pointer stays good when the vector grows, because the vector moves the owning
        // pointers and not the tokens.
        return m_tokens.back().get();
    }
    // Needs at least one token: front() of an empty vector is undefined.
    Token* First() { return m_tokens.front().get(); }

    // "text@row:column" of the selected tokens in chain order.
    std::string Show() const
    {
        std::string out;
        // Follows the links and not the vector, so a token that a pass unlinks or inserts shows up
        // in the result.
        for (const Token* t = m_tokens.front().get(); t; t = t->pNext)
            if (t->bActive && !t->bEmpty)
                out += (out.empty() ? "" : " ") + Narrow(t->sText) + "@" + std::to_string(t->iRow) + ":" +
                       std::to_string(t->iColumn);
        return out;
    }

private:
    // Owns the tokens; the links between them are plain pointers and end with the chain.
    std::vector<std::unique_ptr<Token>> m_tokens;
};

TEST(SpreadsheetCleanup, RuleRowsLeaderDotsAndRowOrder)
{
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    {
        Chain chain;
        chain.Add(u"Item", 1, 1, 0, 30);
        // Both tokens of row 2 are rules, so the row goes and the rows after it move up: "..,"
        // from 3 to 2 and "Total" from 4 to 3.
        chain.Add(u"-----", 2, 1, 0, 30);
        chain.Add(u"____", 2, 2, 40, 60);
        chain.Add(u"..,", 3, 1, 0, 30);
        chain.Add(u"Total", 4, 1, 0, 30);
        // A row without any text is removed as well, which takes "__" from row 6 to 4 and "End"
        // from 9 to 7.
        chain.Add(u"", 5, 1, 0, 30);
        // Two underscores are too short for a rule, unlike the four in row 2.
        chain.Add(u"__", 6, 1, 0, 30);
        chain.Add(u"-", 7, 1, 0, 30);
        chain.Add(u"-", 7, 2, 40, 60);
        chain.Add(u"....", 8, 1, 0, 30);
        chain.Add(u"End", 9, 1, 0, 30);
        writer.RemoveGarbageExcelRows(chain.First());
        // Only rules drawn with hyphens and underscores go: dots, commas
        // and lone signs are text.
        EXPECT_EQ(chain.Show(), "Item@1:1 ..,@2:1 Total@3:1 __@4:1 -@5:1 -@5:2 ....@6:1 End@7:1");
    }
    {
        Chain chain;
        chain.Add(u"..Total", 1, 1, 0, 30);
        chain.Add(u"......", 1, 2, 40, 60);
        chain.Add(u".5", 1, 3, 70, 80);
        // The flag says that dots stood before this token, so its own first dot counts as part of
        // the leader and ".5" becomes "5". The same text without the flag keeps its dot.
        chain.Add(u".5", 1, 4, 90, 100)->bDotsBefore = true;
        chain.Add(u"... It follows", 1, 5, 110, 150);
        chain.Add(u"....Index", 1, 6, 160, 190);
        writer.RemoveLeadingDots(chain.First());
        // An ellipsis before a blank is text; dots run into a word are what
        // is left of a leader.
        EXPECT_EQ(chain.Show(), "Total@1:1 ......@1:2 .5@1:3 5@1:4 ... It follows@1:5 Index@1:6");
    }
    {
        Chain chain;
        // A row lower than the one before it becomes that row plus one: after 3 the 2 becomes 4,
        // and after 5 the 4 becomes 6. Equal rows stay equal.
        for (int row : {1, 3, 2, 5, 5, 4})
            chain.Add(u"x", row, 1, 0, 10);
        writer.CheckVerticalPos(chain.First());
        EXPECT_EQ(chain.Show(), "x@1:1 x@3:1 x@4:1 x@5:1 x@5:1 x@6:1");
    }
}

TEST(SpreadsheetCleanup, CloseRowsJoinWhenTheyDoNotOverlap)
{
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    // A ends at 20, so a B starting at 30 leaves 10 points free and joins A's row as column 2.
    // Starting at 21 leaves 1 point, and B keeps its own row.
    const struct {
        const char* what;
        float left; // of the token 4 points below
        const char* expected;
    } cases[] = {
        {"apart", 30, "Head@1:1 A@2:1 B@2:2 Next@4:1"},
        {"closer than 3 points", 21, "Head@1:1 A@2:1 B@3:1 Next@4:1"},
    };
    for (const auto& c : cases) {
        Chain chain;
        // Head and Next lie 20 points or more from the rows between them, so they never join.
        chain.Add(u"Head", 1, 1, 0, 20, 80);
        chain.Add(u"A", 2, 1, 0, 20, 100);
        chain.Add(u"B", 3, 1, c.left, c.left + 20, 104);
        chain.Add(u"Next", 4, 1, 0, 20, 130);
        // The join leaves a hole in the numbering: Next stays in row 4 although row 3 is now
        // empty.
        writer.MergeCloseRows(chain.First());
        EXPECT_EQ(chain.Show(), c.expected) << c.what;
    }
}

TEST(SpreadsheetCleanup, TokensMoveAcrossTheGapOfOverlappingColumns)
{
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    Chain chain;
    // Column 1 reaches to 60 because of B, past the start of column 2 at 45. The free strip from
    // 30 to 40 parts A from B, so B goes to column 2.
    chain.Add(u"A", 1, 1, 0, 30);
    chain.Add(u"B", 2, 1, 40, 60); // belongs to the right-hand column
    chain.Add(u"C", 3, 2, 45, 60);
    chain.Add(u"D", 4, 2, 50, 60);
    writer.ImproveTokensPositions(chain.First());
    EXPECT_EQ(chain.Show(), "A@1:1 B@2:2 C@3:2 D@4:2");

    Chain edges;
    // This token runs to 50 although its neighbour starts at 40, so its right edge is cut back to
    // 0.1 before that, 39.9.
    Token* a = edges.Add(u"abc", 1, 1, 0, 50);
    edges.Add(u"def", 1, 2, 40, 60);
    // Cutting this one back to its neighbour at 1 would leave it almost no width, so its right
    // edge stays at 50.
    Token* c = edges.Add(u"ghi", 2, 1, 0, 50);
    edges.Add(u"jkl", 2, 2, 1, 60); // starts within 1.5 of its neighbour
    writer.CorrectTokensX2(edges.First());
    EXPECT_FLOAT_EQ(a->fXMax, 39.9f);
    EXPECT_FLOAT_EQ(c->fXMax, 50.0f);
}

TEST(SpreadsheetCleanup, TrailingMinusMovesInFrontOfANumber)
{
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    // The minus moves to just before the first digit, so leading blanks stay in front of it. A
    // word, a minus inside the text and a lone minus are left as they are.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"123-", u"-123"}, {u"1,234.50-", u"-1,234.50"}, {u"  45-", u"  -45"},
        {u"abc-", u"abc-"}, {u"12-3", u"12-3"},           {u"-", u"-"},
    };
    for (const auto& c : cases) {
        std::u16string text = c.first;
        writer.MoveTrailingMinus(text);
        EXPECT_EQ(Narrow(text), Narrow(c.second)) << Narrow(c.first);
    }
}

// Passes that split and join through the page's tokenizer.
class SpreadsheetTokenPasses : public ::testing::Test {
protected:
    // One page whose tokens hold `texts` at the given boxes, selected and
    // drawn; the tokenizer's chain.
    Token* Page(const std::vector<std::pair<std::u16string, TokenBox>>& tokens)
    {
        auto& content = m_doc.Drawing().contents[1];
        // A test calls this several times on one document, so the tokens of the case before must
        // go first.
        content.tokens.clear();
        content.texts.clear();
        // The boxes of the tests allow 5 units a character as well: the eight letters of
        // "abcdefgh" run from 10 to 50.
        content.advance = 5;
        for (const auto& t : tokens) {
            content.tokens.push_back(t.second);
            content.texts.push_back(t.first);
        }
        // The drawing must be filled before the page is selected, and the writer is set up for the
        // page before a pass runs on its tokens.
        m_doc.SelectPage(1);
        m_writer.Initalize_Conversion_Variables(1, nullptr);
        // The chain belongs to the page's tokenizer. Use the pointer of the latest call, as an
        // earlier one belongs to the page content before it.
        Token* first = m_doc.GetPage(1)->PageTokenizer->pFirst;
        for (Token* t = first; t; t = t->pNext)
            t->dFontSize = 10;
        return first;
    }
    // Selected texts joined with '|', so a split shows as a new bar and a join as a missing one.
    static std::string Texts(const Token* first)
    {
        std::string out;
        for (const Token* t = first; t; t = t->pNext)
            if (t->bActive && !t->bEmpty)
                out += (out.empty() ? "" : "|") + Narrow(t->sText);
        return out;
    }
    // Here the y values grow downwards, so the bottom is the top plus 10.
    static TokenBox Box(float left, float right, float top = 100)
    {
        TokenBox box;
        box.left = left;
        box.right = right;
        box.top = top;
        box.bottom = top + 10;
        return box;
    }

    TestDocument m_doc{{{612, 792, 0}}};
    // Declared after the document because it is built with the document's address; it is also
    // destroyed first.
    PDF2Spreadsheet m_writer{&m_doc};
};

TEST_F(SpreadsheetTokenPasses, PercentageAndDollarAmountSplit)
{
    // The split needs a number with a percent sign, a blank and then a dollar amount. Leaving out
    // the dollar sign, the blank or the digits before the percent sign keeps the text whole.
    const struct {
        std::u16string text;
        const char* expected;
    } cases[] = {
        {u"25% $3.50", "25%|$3.50"},
        {u"25% 3.50", "25% 3.50"},
        {u"25%$3.50", "25%$3.50"},
        {u"ab% $1", "ab% $1"},
    };
    for (const auto& c : cases) {
        Token* first = Page({{c.text, Box(10, 10 + 5.0f * static_cast<float>(c.text.size()))}});
        // The left part stays in the token that was passed in and the rest follows it in the
        // chain, so the same pointer can be read afterwards.
        m_writer.Split2NumberTokens(first);
        EXPECT_EQ(Texts(first), c.expected) << Narrow(c.text);
    }
}

TEST_F(SpreadsheetTokenPasses, WideGapsSplitUnlessATokenOfTheSameEdgesHasNone)
{
    // Four blanks split and three do not. "ab    c" has four blanks too but is too short as a
    // whole.
    const struct {
        std::u16string text;
        const char* expected;
    } cases[] = {
        {u"abcd    efgh", "abcd|efgh"}, {u"abcd   efgh", "abcd   efgh"}, {u"ab    c", "ab    c"}, // seven characters
    };
    for (const auto& c : cases) {
        Token* first = Page({{c.text, Box(10, 70)}});
        // The return value says whether anything was split, and the expected value is derived from
        // the bar in the expected text.
        EXPECT_EQ(m_writer.Split4SpaceTokens(first), std::string(c.expected).find('|') != std::string::npos);
        EXPECT_EQ(Texts(first), c.expected) << Narrow(c.text);
    }
    // A token of the same edges just below without such a gap vetoes it.
    Token* first = Page({{u"abcd    efgh", Box(10, 70)}, {u"abcdefghijkl", Box(10, 70, 112)}});
    EXPECT_FALSE(m_writer.Split4SpaceTokens(first));
    // The bar here only parts the two tokens of the page; the gap in the first one is still there.
    EXPECT_EQ(Texts(first), "abcd    efgh|abcdefghijkl");
}

TEST_F(SpreadsheetTokenPasses, CurrencySignsJoinTheirNumbers)
{
    // The blank between sign and number vanishes, dots before the sign are dropped and "US$"
    // shrinks to "$". The sign joins forwards only: between "12" and "apples" it stays alone. The
    // last case is cleaned within a single token.
    const struct {
        const char* what;
        std::vector<std::pair<std::u16string, TokenBox>> tokens;
        bool keepSeparate;
        const char* expected;
    } cases[] = {
        {"a sign before its number", {{u"$", Box(10, 15)}, {u"1,200", Box(20, 45)}}, false, "$1,200"},
        {"kept apart by the option", {{u"$", Box(10, 15)}, {u"1,200", Box(20, 45)}}, true, "$|1,200"},
        {"dots before the sign", {{u"... $", Box(10, 35)}, {u"12", Box(40, 50)}}, false, "$12"},
        {"US dollars", {{u"US$", Box(10, 25)}, {u"12", Box(30, 40)}}, false, "$12"},
        {"a sign after a number, before a word",
         {{u"12", Box(0, 10)}, {u"$", Box(12, 17)}, {u"apples", Box(22, 52)}},
         false,
         "12|$|apples"},
        {"blanks and underscores after a sign", {{u"$ __1,234__", Box(10, 65)}}, false, "$1,234"},
    };
    for (const auto& c : cases) {
        // The options are changed in a copy and assigned back as a whole, before Page() sets up
        // the writer.
        Corvanta::VUD::Options options = m_doc.ConvOptions;
        options.SetKeepSeparateUSD(c.keepSeparate);
        m_doc.ConvOptions = options;
        Token* first = Page(c.tokens);
        m_writer.MergeSWithNumber(first);
        EXPECT_EQ(Texts(first), c.expected) << c.what;
    }
}

TEST_F(SpreadsheetTokenPasses, VerticalGraphicLinesSplitTheTokensTheyCross)
{
    for (const bool useLines : {true, false}) {
        Corvanta::VUD::Options options = m_doc.ConvOptions;
        options.SetUseVertGraphicLines(useLines);
        m_doc.ConvOptions = options;
        Token* first = Page({{u"abcdefgh", Box(10, 50)}, {u"ijkl", Box(60, 80)}});
        for (Token* t = first; t; t = t->pNext)
            t->fAvgCharWidth = 5;
        const Page::Ptr page = m_doc.GetPage(1);
        VGVertLine line;
        // The text starts at 10 with 5 units a character, so the line at 30 falls after (30 - 10)
        // / 5 = 4 characters, between "abcd" and "efgh".
        line.X = 30;
        // The line must cover the token's height, 100 to 110, to cross it.
        line.Y1 = 50;
        line.Y2 = 150;
        page->VGVertLines = {line};
        // The number of lines is kept apart from the list, so both have to be set together.
        page->VGVertLineCount = 1;
        m_writer.SplitTokens(first);
        // The second token lies beside the line.
        EXPECT_EQ(Texts(first), useLines ? "abcd|efgh|ijkl" : "abcdefgh|ijkl") << useLines;
    }
}

TEST_F(SpreadsheetTokenPasses, ANewChainHeadOfTheAnalysisStays)
{
    // Without character recognition a head that changed during the page's
    // conversion is the analysis's own: the kept one may be gone, so the chain
    // is not replaced by it.
    Token* first = Page({{u"abcdefgh", Box(10, 50)}, {u"ijkl", Box(60, 80)}});
    Tokenizer& tokenizer = *m_doc.GetPage(1)->PageTokenizer;
    Token* second = first->pNext;
    // Moves the head to the second token, then offers the old head to the restore, which must not
    // put it back.
    tokenizer.pFirst = second;
    m_writer.RestoreTokensAfterOCR(first);
    EXPECT_EQ(tokenizer.pFirst, second);
    EXPECT_EQ(Texts(tokenizer.pFirst), "ijkl");
    // Gives the tokenizer its whole chain back before the fixture is torn down; otherwise the
    // first token would stay cut off from the head.
    tokenizer.pFirst = first;
}

TEST_F(SpreadsheetTokenPasses, RepeatedRunsRotatedTokensAndBands)
{
    Token* first = Page({{u"=====", Box(10, 40)}, {u"a--", Box(50, 70)}, {u"kept", Box(80, 100)}});
    // The argument true takes out the tokens of kind 2 and leaves those of kind 1; false takes out
    // kind 1 too. Tokens of kind 0 stay in both runs.
    first->iRepeatKind = 1;
    first->pNext->iRepeatKind = 2;
    m_writer.UnMarkNonConvertToExcelTokens(true);
    EXPECT_EQ(Texts(first), "=====|kept");
    m_writer.UnMarkNonConvertToExcelTokens(false);
    EXPECT_EQ(Texts(first), "kept");

    first->pNext->pNext->iRotation = 90;
    // The result tells whether the chain holds rotated tokens, not whether their selection
    // changed. The second argument is the selection they get, so the call with true brings "kept"
    // back.
    EXPECT_TRUE(MarkRotatedTokens(first, false));
    EXPECT_EQ(Texts(first), "");
    EXPECT_TRUE(MarkRotatedTokens(first, true));
    EXPECT_EQ(Texts(first), "kept");
    first->pNext->pNext->iRotation = 0;
    EXPECT_FALSE(MarkRotatedTokens(first, true));

    Chain band;
    band.Add(u"-", 1, 1, 0, 10, 100);
    band.Add(u"_", 2, 1, 0, 10, 120);
    // The last two arguments bound the band in y, and -1 means no lower end. A lone hyphen or
    // underscore does not count as content.
    EXPECT_FALSE(m_writer.bTokensInSectionAreaExist(band.First(), 0, -1));
    band.Add(u"ab", 3, 1, 0, 10, 200);
    EXPECT_TRUE(m_writer.bTokensInSectionAreaExist(band.First(), 0, -1));
    // "ab" lies at 200, below the end of this band at 150, so the band counts as empty again.
    EXPECT_FALSE(m_writer.bTokensInSectionAreaExist(band.First(), 0, 150));
}

} // namespace

// The cells of the custom spreadsheet mode: header and footer bands, Skip
// columns closed up, and row bands whose rows become one cell with line
// feeds (CSV quotes them).
#include "CustSpreadsheetTestSupport.h"

namespace {

// The flags and row mode of one run, with the table expected from it. Row 0 of the expected table
// is empty because preview rows count from 1.
struct CustomCase {
    const char* what;
    bool useHeader, showFirstHeader, useFooter, showLastFooter;
    Section::HorLinesCalcMode calcMode;
    std::vector<std::vector<std::string>> rows;
};

// Builds the same page for each case and returns the table preview as plain strings. The CSV
// preview goes to csv, which must not be null.
std::vector<std::vector<std::string>> CustomPreview(const CustomCase& c, std::string* csv)
{
    const VertLine::ColumnType D = VertLine::Default, S = VertLine::Skip;
    TestDocument doc({{612, 792, 0}}, CustSpreadsheetTest::NoAutoRotation());
    auto& content = doc.Drawing().contents[1];
    content.advance = 5;
    // The x positions 10, 110 and 210 fall into the three columns set below. Head at 90 lies above
    // the header position 100, and Foot at 690 below the footer position 650.
    const struct {
        const char16_t* text;
        float left, top;
    } words[] = {{u"Head", 10, 90}, {u"A", 10, 190},  {u"skip", 110, 190}, {u"B", 210, 190},
                 {u"C", 10, 210},   {u"D", 210, 210}, {u"Foot", 10, 690}};
    for (const auto& w : words) {
        TokenBox box;
        box.left = w.left;
        box.right = w.left + 5.0f * static_cast<float>(std::u16string(w.text).size());
        box.top = w.top;
        box.bottom = w.top + 10;
        content.tokens.push_back(box);
        content.texts.emplace_back(w.text);
    }
    doc.SelectPage(1);
    CustSpreadsheetTest::StartMode(doc);
    const Page::Ptr page = doc.GetPage(1);
    // Columns start at 0, 100 and 200. The middle one is of type Skip, so the word "skip" vanishes
    // and B moves up next to A. The section must exist before its row mode is set on the next
    // line.
    CustSpreadsheetTest::SetSections(*page, {{0, {{0, D}, {100, S}, {200, D}}}});
    page->RangeCSData->Sections[0]->CalcMode = c.calcMode;
    page->SetUseHeader(c.useHeader);
    page->SetShowFirstHeader(c.showFirstHeader);
    // Both band positions are set in every case, so the flags alone decide whether Head and Foot
    // are treated as bands.
    page->SetHeaderPos(100);
    page->SetUseFooter(c.useFooter);
    page->SetShowLastFooter(c.showLastFooter);
    page->SetFooterPos(650);
    Table table;
    doc.ConvertToTablePreview(table, nullptr, PageRange{0, 0});
    std::wstring text;
    doc.ConvertToCSVPreview(text, nullptr, PageRange{0, 0});
    // Narrowing character by character is enough because the words are plain ASCII.
    csv->assign(text.begin(), text.end());
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : table) {
        rows.emplace_back();
        for (const std::wstring& cell : row)
            rows.back().emplace_back(cell.begin(), cell.end());
    }
    return rows;
}

TEST(SpreadsheetCustomMode, BandsSkipColumnsAndRowBands)
{
    using R = std::vector<std::vector<std::string>>;
    // With the flags off, Head and Foot are ordinary rows. A band in use is dropped unless its
    // show flag is set, which keeps Head but not Foot in the second case. With DocumentLines and
    // no line on the page, both rows fall into one band, so A and C share a cell.
    const CustomCase cases[] = {
        {"no bands", false, false, false, false, Section::Standard, R{{}, {"Head"}, {"A", "B"}, {"C", "D"}, {"Foot"}}},
        {"header shown on the first page", true, true, true, false, Section::Standard,
         R{{}, {"Head"}, {"A", "B"}, {"C", "D"}}},
        {"header and footer left out", true, false, true, false, Section::Standard, R{{}, {"A", "B"}, {"C", "D"}}},
        {"one row band", true, false, true, false, Section::DocumentLines, R{{}, {"A\nC", "B\nD"}}},
    };
    for (const CustomCase& c : cases) {
        std::string csv;
        EXPECT_EQ(CustomPreview(c, &csv), c.rows) << c.what;
        if (c.calcMode == Section::DocumentLines) {
            EXPECT_EQ(csv, "\"A\nC\",\"B\nD\"") << c.what;
        }
    }
}

} // namespace

namespace {

TEST(SpreadsheetCustomMode, PaddingColumnsAtTheEdgesOfASection)
{
    const VertLine::ColumnType D = VertLine::Default, S = VertLine::Skip;
    // Computed edges lie 2 points outside the text: 50 - 2 = 48 and 300 + 2 = 302. The first
    // column is pulled from 100 to 48, and Skip columns fill the page on both sides. For text from
    // 1 to 611 these edges fall outside the page of width 612, so nothing changes. Kept paddings
    // of 0 and 612 add nothing either.
    const struct {
        const char* what;
        float left, right; // of the section's text
        bool keep;
        // These values count when keep is set; the computed cases pass 0 for both.
        int leftPad, rightPad;
        std::vector<std::pair<int, VertLine::ColumnType>> lines;
    } cases[] = {
        {"computed", 50, 300, false, 0, 0, {{0, S}, {48, D}, {200, D}, {302, S}}},
        {"text at the page edges", 1, 611, false, 0, 0, {{100, D}, {200, D}}},
        {"kept", 50, 300, true, 30, 400, {{0, S}, {30, D}, {200, D}, {400, S}}},
        {"kept without padding", 50, 300, true, 0, 612, {{100, D}, {200, D}}},
    };
    for (const auto& c : cases) {
        TestDocument doc({{612, 792, 0}}, CustSpreadsheetTest::NoAutoRotation());
        TokenBox box;
        box.left = c.left;
        box.right = c.right;
        box.top = 200;
        box.bottom = 210;
        doc.Drawing().contents[1].tokens = {box};
        doc.Drawing().contents[1].texts = {u"text"};
        doc.SelectPage(1);
        CustSpreadsheetTest::StartMode(doc);
        const Page::Ptr page = doc.GetPage(1);
        CustSpreadsheetTest::SetSections(*page, {{0, {{100, D}, {200, D}}}});
        PDF2Spreadsheet writer(&doc);
        writer.Initalize_Conversion_Variables(1, nullptr);
        writer.CalcOrAddPaddingColumns(0, c.keep, c.leftPad, c.rightPad);
        std::vector<std::pair<int, VertLine::ColumnType>> lines;
        // The pass edits the section's own lines, so the result is read back from the page.
        for (const VertLine& line : page->RangeCSData->Sections[0]->VertLines)
            lines.emplace_back(line.Pos, line.Type);
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST(SpreadsheetCleanup, NumbersMoveRightAndAlignedTokensMoveLeft)
{
    TestDocument doc({{612, 792, 0}});
    PDF2Spreadsheet writer(&doc);
    Section section(0);
    for (int x : {100, 200, 300})
        section.VertLines.emplace_back(x, VertLine::Default);
    {
        Chain chain;
        // The numbers of column 2 end at 121. "12" ends at 118, close enough to join them, while
        // "5" ends at 30.
        chain.Add(u"345", 1, 2, 95, 121);
        chain.Add(u"67", 2, 1, 80, 120); // followed in the next column: stays
        chain.Add(u"890", 2, 2, 95, 121);
        chain.Add(u"5", 3, 1, 10, 30);   // ends far from them: stays
        chain.Add(u"12", 4, 1, 80, 118); // last, ends by the numbers of column 2: moves
        // The 2 returned is not a plain count of moved tokens, as "12" alone changes its column.
        EXPECT_EQ(writer.MoveHitNumTokensRight(chain.First(), section), 2);
        EXPECT_EQ(chain.Show(), "345@1:2 67@2:1 890@2:2 5@3:1 12@4:2");
    }
    {
        Chain chain;
        // Column 0 starts at 10 here. "Other" starts at 12 and its row has nothing in column 0, so
        // it moves there; "x" starts at 120 and stays.
        chain.Add(u"Name", 1, 0, 10, 40);
        chain.Add(u"x", 1, 1, 120, 130);
        chain.Add(u"Other", 2, 1, 12, 60); // starts at the edge of column 0
        chain.Add(u"42", 3, 1, 11, 20);    // a number never moves
        writer.MoveHitTokensLeft(chain.First(), section);
        EXPECT_EQ(chain.Show(), "Name@1:0 x@1:1 Other@2:0 42@3:1");
    }
}

} // namespace
