// Token positions and reading order on hand-built token chains: row and
// column numbers, the column repair, the sequential chain with its merges,
// squeezing and joining of rows and columns, paragraph alignment, running
// headers and footers, the word-processor tables of ruled grids and the
// point tests of a ruled grid's lines.

#include "TokenTestSupport.h"

#include "converter/ConversionSection.h"
#include "converter/Page.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Corvanta::VUD;

namespace {

std::string Narrow(const std::u16string& s)
{
    // Each 16-bit unit is cut down to a char, which keeps the text intact only for ASCII. The
    // texts passed in here are plain ASCII.
    return std::string(s.begin(), s.end());
}

// One page's tokenizer over the fixture's document, with helpers that build
// its rows, its table sections and its tokens.
struct Positions : TokenTest::Fixture {
    // The base class is built first, so doc exists when the tokenizer is given its address.
    // Destruction runs the other way round, and the tokenizer goes before the document it points
    // to.
    explicit Positions(const Options& options = Options()) : TokenTest::Fixture(options), tokenizer(1, &doc) {}

    // A marked text token of `size` points, characters half its size apart.
    Token* Word(const std::u16string& text, float left, float bottom, double size = 10.0, bool paragraph = true,
                int block = 0)
    {
        // The character width is half the size, so "one" at size 10 from 50 ends at 65. Many
        // expected columns and merges below follow from such widths.
        Token* t = Make(text, left, static_cast<float>(size / 2), bottom, static_cast<float>(size), Font(size));
        // Tokens that are not active get no row or column, so a helper token without this mark
        // would be missing from the results.
        t->bActive = true;
        t->bInParagraph = paragraph;
        t->iBlock = block;
        return t;
    }
    Token* Cellword(const std::u16string& text, float left, float bottom, int block = 0)
    {
        // Outside a paragraph, a token takes its column from the clusters of table `block`. A test
        // that numbers such tokens therefore needs Columns() for the same block first.
        return Word(text, left, bottom, 10.0, false, block);
    }
    void Rows(const std::vector<int>& ys)
    {
        // The old sorter is deleted before it is replaced, so a test may call this more than once;
        // the last list of rows counts.
        delete tokenizer.pLineSorter;
        tokenizer.pLineSorter = new LineSorter(true, false);
        for (int y : ys)
            tokenizer.pLineSorter->AddTokenLine(y, 1, 0, 0, 10, false, 10.0, 0);
    }
    // The column clusters (left edges) of table `block`.
    void Columns(int block, const std::vector<int>& xs)
    {
        // The block number is the index into vSections. Growing the list fills the skipped blocks
        // with nullptr, so only the blocks given to this helper have a section.
        if (tokenizer.vSections.size() <= static_cast<std::size_t>(block))
            tokenizer.vSections.resize(block + 1, nullptr);
        delete tokenizer.vSections[block];
        tokenizer.vSections[block] = new ConversionSection(false);
        for (int x : xs)
            tokenizer.vSections[block]->LeftLines->AddTokenLine(x, 1, 0, 0, 10, false, 10.0, 0);
    }
    // Puts the tokens into the sequential chain directly.
    void Second(const std::vector<Token*>& tokens)
    {
        // The chain that stood here before is freed, so pointers into it must not be used
        // afterwards.
        Tokenizer::DeleteTokenChain(tokenizer.pSecondChain);
        tokenizer.pSecondChain = nullptr;
        Token* prev = nullptr;
        // Links each token both ways, the first one through pSecondChain. The last token's pNext
        // is not touched, so the tokens must be new ones that aren't linked elsewhere.
        for (Token* t : tokens) {
            t->pPrev = prev;
            (prev ? prev->pNext : tokenizer.pSecondChain) = t;
            prev = t;
        }
    }
    // "row:column:text" of each token of the sequential chain.
    std::vector<std::string> Reading() const
    {
        std::vector<std::string> out;
        const Token* prev = nullptr;
        for (const Token* t = tokenizer.pSecondChain; t; t = t->pNext) {
            // Merging, sorting and removing tokens all relink the chain. Checking the back links
            // here covers them in each test that reads the chain.
            EXPECT_EQ(t->pPrev, prev);
            prev = t;
            // An image has no text of its own, so it is shown by a fixed word.
            const std::string kind = t->iType == Token::Image ? "image" : Narrow(t->sText);
            out.push_back(std::to_string(t->iRow) + ":" + std::to_string(t->iColumn) + ":" + kind);
        }
        return out;
    }

    Tokenizer tokenizer;
};

using Strings = std::vector<std::string>;

} // namespace

TEST(TokenPositions, RowsAndColumnsOfParagraphAndTableTokens)
{
    Positions p;
    p.Rows({100, 120});
    p.Columns(3, {50, 200});
    Token* a = p.Word(u"one", 50, 101);
    Token* b = p.Word(u"two", 120, 99);
    // "12" runs from 195 to 205, its middle 200 falls on the second cluster. The "x" after it has
    // its middle at 47.5 and goes to the first, so table columns don't depend on the chain order
    // as paragraph columns do.
    Token* c = p.Cellword(u"12", 195, 119, 3);
    Token* d = p.Cellword(u"x", 45, 121, 3);
    Token* off = p.Word(u"unmarked", 300, 100);
    // An inactive token on a valid row must keep -1 for its row, row position and column, and must
    // not be counted among the paragraph tokens of that row.
    off->bActive = false;
    TokenTest::Chain(p.tokenizer, {a, b, c, d, off});
    // Rows have to be numbered first, because a paragraph token's column is its place among the
    // tokens of its row.
    p.tokenizer.CalculateTokenPositions_Rows();
    p.tokenizer.CalculateTokenPositions_Columns(nullptr);
    EXPECT_EQ(p.tokenizer.iMaxRow, 2);
    EXPECT_EQ(p.tokenizer.iMaxTable, 3);
    EXPECT_EQ(p.tokenizer.iMaxColumn, 2);
    // Paragraph tokens count along their row, table tokens take their
    // column cluster by their middle.
    const struct {
        const Token* t;
        int row, rowY, column;
    } expected[] = {{a, 1, 100, 1}, {b, 1, 100, 2}, {c, 2, 120, 2}, {d, 2, 120, 1}, {off, -1, -1, -1}};
    for (const auto& e : expected) {
        SCOPED_TRACE(Narrow(e.t->sText));
        EXPECT_EQ(e.t->iRow, e.row);
        EXPECT_EQ(e.t->iRowY, e.rowY);
        EXPECT_EQ(e.t->iColumn, e.column);
    }
}

TEST(TokenPositions, ColumnsBeyondTheTablesAndSectionsThatAreGone)
{
    {
        // Column cluster 999 is column 1000: past the column tables' first
        // slots, which grow to hold it.
        Positions p;
        p.Rows({100});
        // The clusters are 0, 10 and so on up to 9990. The token at 9990 has its middle at 9997.5,
        // which is nearest to the last one: index 999 counted from 0, column 1000 counted from 1.
        std::vector<int> xs;
        for (int k = 0; k < 1000; ++k)
            xs.push_back(k * 10);
        p.Columns(0, xs);
        TokenTest::Chain(p.tokenizer, {p.Cellword(u"far", 9990, 100)});
        ASSERT_NE(p.tokenizer.CalculateTokenPositions(nullptr, false), nullptr);
        EXPECT_EQ(p.tokenizer.pFirst->iColumn, 1000);
        EXPECT_EQ(p.tokenizer.iMaxColumn, 1000);
        EXPECT_EQ(Narrow(p.tokenizer.pSecondChain->sText), "far");
        p.tokenizer.pFirst->fXMin = 9980;
        // Only fXMaxRaw is moved, and the middle becomes 9980.5, nearest to 9980 and so column
        // 999. With the old fXMax the middle would still point to column 1000, so this also shows
        // which right edge counts.
        p.tokenizer.pFirst->fXMaxRaw = 9981;
        EXPECT_NE(p.tokenizer.CalculateTokenPositions(nullptr, false), nullptr);
        EXPECT_EQ(p.tokenizer.pFirst->iColumn, 999);
    }
    {
        // A row of 1500 paragraph tokens (text piled on one line): every
        // token is numbered and reaches the sequential chain.
        Positions p;
        p.Rows({100});
        std::vector<Token*> row;
        for (int k = 0; k < 1500; ++k)
            row.push_back(p.Word(u"w", static_cast<float>(k * 20), 100));
        TokenTest::Chain(p.tokenizer, row);
        ASSERT_NE(p.tokenizer.CalculateTokenPositions(nullptr, false), nullptr);
        EXPECT_EQ(p.tokenizer.iMaxColumn, 1500);
        EXPECT_EQ(row.back()->iColumn, 1500);
        // Letters are counted instead of tokens, because neighbours may be merged on the way into
        // the sequential chain. The sum shows that no text was lost.
        std::size_t letters = 0;
        for (const Token* t = p.tokenizer.pSecondChain; t; t = t->pNext)
            letters += static_cast<std::size_t>(std::count(t->sText.begin(), t->sText.end(), u'w'));
        EXPECT_EQ(letters, 1500u);
    }
    {
        // Positions asked again after the sections were freed, and a table
        // number without section.
        Positions p;
        p.Rows({100});
        p.Columns(0, {50});
        TokenTest::Chain(p.tokenizer, {p.Cellword(u"cell", 50, 100)});
        // The rest of this block depends on the default being on, so a changed default should stop
        // the test here and not further down with a puzzling failure.
        ASSERT_TRUE(p.doc.ConvOptions.GetDeleteTokSections());
        ASSERT_NE(p.tokenizer.CalculateTokenPositions(nullptr, true), nullptr);
        EXPECT_TRUE(p.tokenizer.vSections.empty());
        // With the sections gone, a table token has no clusters to take its column from. Both
        // entry points must report this as an error rather than read the empty list.
        EXPECT_VUD_ERROR(p.tokenizer.CalculateTokenPositions(nullptr, true), ERR_NOT_INITIALIZED);
        EXPECT_VUD_ERROR(p.tokenizer.CalculateTokenPositionsNew(0, nullptr, false), ERR_NOT_INITIALIZED);
        // A failed call leaves no sequential chain behind, neither a half-built one nor the one
        // from the successful call before it.
        EXPECT_EQ(p.tokenizer.pSecondChain, nullptr);
        p.Columns(0, {50});
        // Only block 0 has a section again, so index 5 lies past the end of vSections and must be
        // caught in the same way as a list that is empty.
        p.tokenizer.pFirst->iBlock = 5;
        EXPECT_VUD_ERROR(p.tokenizer.CalculateTokenPositions(nullptr, false), ERR_NOT_INITIALIZED);
    }
    {
        // Without the option the sections stay for a second call.
        Options options;
        options.SetDeleteTokSections(false);
        Positions p(options);
        p.Rows({100});
        p.Columns(0, {50});
        TokenTest::Chain(p.tokenizer, {p.Cellword(u"cell", 50, 100)});
        ASSERT_NE(p.tokenizer.CalculateTokenPositions(nullptr, true), nullptr);
        EXPECT_EQ(p.Reading(), (Strings{"1:1:cell"}));
    }
}

TEST(TokenPositions, ColumnRepairOrdersColumnsOfOneRowAndBlockByTheirLeftEdges)
{
    Positions p;
    p.Rows({100, 120});
    Token* a = p.Word(u"a", 50, 100, 10.0, false, 1);
    Token* b = p.Word(u"b", 150, 100, 10.0, false, 1);
    Token* c = p.Word(u"c", 250, 100, 10.0, false, 2);
    Token* d = p.Word(u"d", 20, 120, 10.0, false, 1);
    TokenTest::Chain(p.tokenizer, {a, b, c, d});
    // The repair compares tokens of the same row, so the row numbers must be there before it runs.
    p.tokenizer.CalculateTokenPositions_Rows();
    // Columns as a faulty clustering could leave them.
    a->iColumn = 3;
    b->iColumn = 1;
    c->iColumn = 2;
    d->iColumn = 4;
    // The repair hands out the numbers the tokens already have; it doesn't count anew. Row 1 of
    // block 1 holds 3 and 1 for the left edges 50 and 150, so they become 1 and 3, and the 2 that
    // belongs to block 2 stays free.
    p.tokenizer.CorrectTokenPositions_Columns();
    EXPECT_EQ(a->iColumn, 1);
    EXPECT_EQ(b->iColumn, 3);
    // Another block, another row: left alone.
    EXPECT_EQ(c->iColumn, 2);
    EXPECT_EQ(d->iColumn, 4);
}

TEST(TokenPositions, SequentialChainMergesCellsAndKeepsStreamNeighboursApart)
{
    {
        // Two tokens of one cell in right-to-left chain order read left to
        // right; the image comes first.
        Positions p;
        p.Rows({100});
        p.Columns(0, {50});
        // There is one cluster, so both words land in column 1. "hello" ends at 75 and "world"
        // starts at 80, and the gap of 5 becomes the blank in the merged text.
        Token* right = p.Cellword(u"world", 80, 100);
        Token* left = p.Cellword(u"hello", 50, 100);
        Token* image = new Token(Token::Image, 10, 300, 60, 250, false);
        image->bActive = true;
        TokenTest::Chain(p.tokenizer, {right, left, image});
        p.tokenizer.CalculateTokenPositions(nullptr, false);
        EXPECT_EQ(p.Reading(), (Strings{"-1:-1:image", "1:1:hello world"}));
        // The analysis chain keeps its tokens.
        EXPECT_EQ(TokenTest::Texts(p.tokenizer), (std::vector<std::u16string>{u"world", u"hello", u""}));
    }
    // A one-token cell beside the token before it: font sizes 10.5 and 10.
    const struct {
        const char* name;
        float gap;
        bool madeInSequence;
        Strings reading;
    } cases[] = {
        {"gap 1.9: merged", 1.9f, false, {"1:1:abcd"}},
        {"gap 2.1: apart", 2.1f, false, {"1:1:ab", "1:2:cd"}},
        {"made one after the other: apart", 1.9f, true, {"1:1:ab", "1:2:cd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Positions p;
        p.Rows({100});
        Token* first = p.Word(u"ab", 50, 100, 10.5);
        // "ab" at size 10.5 is 10.5 wide and ends at 60.5, so "cd" starts at 62.4 or 62.6. The two
        // gaps bracket the limit below which the tokens are merged.
        Token* second = p.Word(u"cd", first->fXMax + c.gap, 100, 10.0);
        // A third token between them in content order, elsewhere on the page.
        Token* other = p.Word(u"zz", 400, 300);
        // It is inactive, so it separates the two words in the analysis chain without turning up
        // in the reading.
        other->bActive = false;
        TokenTest::Chain(p.tokenizer, {first, other, second});
        // A direct link in content order keeps the two apart even at the gap of 1.9 that is merged
        // without it.
        if (c.madeInSequence)
            second->pPrevInStream = first;
        p.tokenizer.CalculateTokenPositions(nullptr, false);
        EXPECT_EQ(p.Reading(), c.reading);
    }
}

TEST(TokenPositions, EmptyRowsAndColumnsAreSqueezedOut)
{
    Positions p;
    p.Rows({100, 120, 140, 160});
    p.Columns(0, {50, 150, 250});
    // Rows 1, 3 and 4; table columns 1 and 3; a paragraph token keeps its
    // column.
    TokenTest::Chain(p.tokenizer, {p.Cellword(u"a", 50, 100), p.Cellword(u"b", 250, 140),
                                   p.Word(u"p", 50, 160, 10, true, 7), p.Word(u"q", 300, 160, 10, true, 7)});
    p.tokenizer.CalculateTokenPositions(nullptr, false);
    // Rows 1, 3 and 4 close up to 1, 2 and 3, and table column 3 becomes 2. The paragraph token
    // "q" already has column 2 from its place in the row and must not be shifted with the table
    // columns.
    EXPECT_EQ(p.Reading(), (Strings{"1:1:a", "2:2:b", "3:1:p", "3:2:q"}));
    // Both maxima still hold the numbers from before the squeezing, so they can be larger than the
    // last row or column found in the sequential chain.
    EXPECT_EQ(p.tokenizer.iMaxRow, 4);
    EXPECT_EQ(p.tokenizer.iMaxColumn, 3);
}

TEST(TokenPositions, CompatibleColumnsAreJoined)
{
    const struct {
        const char* name;
        float secondLeft;
        bool shareRow;
        Strings reading;
    } cases[] = {
        {"never in one row and overlapping: one column", 90, false, {"1:1:alpha", "2:1:beta"}},
        {"side by side without overlap: apart", 130, false, {"1:1:alpha", "2:2:beta"}},
        {"one row holds both: apart", 90, true, {"1:1:alpha", "1:2:gamma", "2:2:beta"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Positions p;
        p.Rows({100, 120});
        p.Columns(0, {50, 110});
        // "alpha" runs from 50 to 75 (25 wide), "beta" starts at secondLeft;
        // the middle of each decides its cluster.
        Token* alpha = p.Cellword(u"alpha", 50, 100);
        // Widened from 75 to 110, the token has its middle at 80, equally far from the clusters 50
        // and 110. The tie goes to the left one; otherwise the second case could not show two
        // columns.
        alpha->fXMax = alpha->fXMaxRaw = 110;
        std::vector<Token*> chain{alpha};
        if (c.shareRow) {
            // Its middle at 152.5 puts it in the second column. Row 1 then holds a token in both
            // columns, and joining them would put two separate cells into one.
            Token* gamma = p.Cellword(u"gamma", 140, 100);
            chain.push_back(gamma);
        }
        Token* beta = p.Cellword(u"beta", c.secondLeft, 120);
        // At 90 the token reaches to 130 and overlaps "alpha" by 20, at 130 it begins 20 after
        // "alpha" ends. Its middle, 110 or 150, belongs to the second cluster either way, so only
        // the overlap differs.
        beta->fXMax = beta->fXMaxRaw = c.secondLeft + 40;
        chain.push_back(beta);
        TokenTest::Chain(p.tokenizer, chain);
        p.tokenizer.CalculateTokenPositions(nullptr, false);
        EXPECT_EQ(p.Reading(), c.reading);
    }
}

TEST(TokenPositions, ParagraphAlignment)
{
    struct Line {
        float left, right;
    };
    const struct {
        const char* name;
        std::vector<Line> lines;
        int alignment;
    } cases[] = {
        {"left", {{100, 300}, {100, 300}, {100, 200}}, 1},
        {"justified, first line indented", {{120, 300}, {100, 300}, {100, 300}, {100, 200}}, 4},
        {"right", {{100, 300}, {150, 300}, {200, 300}}, 3},
        {"centred", {{100, 300}, {150, 250}, {120, 280}}, 2},
        {"all edges equal: justified", {{100, 300}, {100, 300}, {100, 300}}, 4},
        {"two lines are left", {{200, 300}, {100, 300}}, 1},
        {"one line is left", {{200, 300}}, 1},
        {"4 points off still matches", {{100, 300}, {100, 300}, {104, 250}}, 1},
        {"4.5 points off does not", {{100, 300}, {100, 300}, {104.5f, 250}}, 3},
        {"no rule holds: unchanged", {{100, 300}, {150, 250}, {130, 330}}, 0},
    };
    // The codes are 1 for left, 2 for centred, 3 for right and 4 for justified; 0 means that
    // nothing was set. In the centred case the middles all lie at 200, while in the last case they
    // are 200, 200 and 230 and neither edge matches, so the value stays as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Positions p;
        std::vector<int> rows;
        std::vector<Token*> tokens;
        for (std::size_t k = 0; k < c.lines.size(); ++k) {
            // The lines are 14 points apart, and each bottom is also entered as a row, so each
            // line becomes a row of its own in the same paragraph, block 4.
            const int bottom = 100 + 14 * static_cast<int>(k);
            rows.push_back(bottom);
            Token* t = p.Word(u"text", c.lines[k].left, static_cast<float>(bottom), 10, true, 4);
            t->fXMax = t->fXMaxRaw = c.lines[k].right;
            tokens.push_back(t);
        }
        p.Rows(rows);
        TokenTest::Chain(p.tokenizer, tokens);
        p.tokenizer.CalculateTokenPositions(nullptr, false);
        for (const Token* t = p.tokenizer.pSecondChain; t; t = t->pNext)
            EXPECT_EQ(t->iAlignment, c.alignment);
    }
    // Tail-left: the first line alone stands out on both edges (indented and
    // short) while the rest matches on the left only.
    Positions p;
    p.Rows({100, 114, 128, 142});
    std::vector<Token*> tokens;
    // Without the first line this is plain left alignment: 100 on the left and 300, 280 and 200 on
    // the right. The first line differs on both edges and must not spoil the result.
    const Line lines[] = {{130, 250}, {100, 300}, {100, 280}, {100, 200}};
    for (int k = 0; k < 4; ++k) {
        Token* t = p.Word(u"text", lines[k].left, static_cast<float>(100 + 14 * k), 10, true, 4);
        t->fXMax = t->fXMaxRaw = lines[k].right;
        tokens.push_back(t);
    }
    // A line of another paragraph ends the run.
    Token* next = p.Word(u"next", 100, 160, 10, true, 5);
    tokens.push_back(next);
    p.Rows({100, 114, 128, 142, 160});
    TokenTest::Chain(p.tokenizer, tokens);
    p.tokenizer.CalculateTokenPositions(nullptr, false);
    const Token* t = p.tokenizer.pSecondChain;
    // The loop moves t along with k, so after four steps it stands on the token of block 5, which
    // is checked on its own below.
    for (int k = 0; k < 4; ++k, t = t->pNext)
        EXPECT_EQ(t->iAlignment, 1) << k;
    EXPECT_EQ(t->iAlignment, 1) << "a paragraph of one line";
}

namespace {

struct HeadFootToken {
    const char* text;
    int row;
    float bottom;
    double size;
};

// With an automatic flag on, text in the band counts only if it matches one of the document's
// running texts, and an empty list matches nothing.
struct HeadFootCase {
    const char* name;
    bool addHeader, addFooter, autoHeader, autoFooter;
    std::vector<std::u16string> headerTexts, footerTexts;
    std::vector<HeadFootToken> tokens;
    // One expected mark for each entry of tokens, in the same order: 0 for body text, 1 for
    // header, 2 for footer.
    std::vector<int> marks;
};

} // namespace

TEST(TokenPositions, RunningHeadersAndFooters)
{
    // Letter page, 792 long: defaults header and footer size 36, line
    // spacing 12, largest font size 20. Header band: bottom below 48;
    // footer band: top below 744.
    const HeadFootCase cases[] = {
        {"header band and the rest of its row",
         true,
         false,
         false,
         false,
         {},
         {},
         {{"Report", 1, 47, 10}, {"2026", 1, 60, 10}, {"Body", 2, 100, 10}},
         {1, 1, 0}},
        {"bottom 48 is outside", true, false, false, false, {}, {}, {{"Report", 1, 48, 10}}, {0}},
        {"font size 20 does not qualify", true, false, false, false, {}, {}, {{"Report", 1, 40, 20}}, {0}},
        {"footer band and below",
         false,
         true,
         false,
         false,
         {},
         {},
         {{"Body", 1, 100, 10}, {"Page", 2, 756, 10}, {"7", 3, 700, 10}},
         {0, 2, 2}},
        {"running header found", true, false, true, false, {u"Other", u"Report"}, {}, {{"Report", 1, 40, 10}}, {1}},
        {"running header with another page number",
         true,
         false,
         true,
         false,
         {u"Page 1"},
         {},
         {{"Page 2", 1, 40, 10}},
         {1}},
        {"a header that matches none marks nothing",
         true,
         true,
         true,
         false,
         {u"Other"},
         {},
         {{"Report", 1, 40, 10}, {"Foot", 2, 760, 10}},
         {0, 0}},
        {"automatic footer without running footers", false, true, false, true, {}, {}, {{"Foot", 2, 760, 10}}, {0}},
        {"neither band asked for", false, false, false, false, {}, {}, {{"Report", 1, 40, 10}}, {0}},
    };
    // The header limit is 36 + 12 = 48, so a bottom of 47 is in and 48 is out. "2026" at 60 is
    // marked only because it shares the row of "Report". For the footer the limit is 792 - 48 =
    // 744: "Page" has its top at 746, and "7" is marked because its row comes later, although it
    // stands higher.
    for (const HeadFootCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.SetAddHeader(c.addHeader);
        options.SetAddFooter(c.addFooter);
        options.SetAutoHeader(c.autoHeader);
        options.SetAutoFooter(c.autoFooter);
        Positions p(options);
        p.doc.HeaderTexts = c.headerTexts;
        p.doc.FooterTexts = c.footerTexts;
        Page& page = *p.doc.GetPage(1);
        // Both flags start as true, so the checks at the end show that they are recomputed from
        // the marks and not just switched on.
        page.HasHeaderTokens = page.HasFooterTokens = true;
        std::vector<Token*> tokens;
        for (const HeadFootToken& h : c.tokens) {
            Token* t =
                p.Word(std::u16string(h.text, h.text + std::char_traits<char>::length(h.text)), 50, h.bottom, h.size);
            // The row is set by hand because the row numbering doesn't run here; the marking works
            // on the sequential chain and its row numbers.
            t->iRow = h.row;
            tokens.push_back(t);
        }
        p.Second(tokens);
        p.tokenizer.MarkHeadFootTokens();
        bool header = false, footer = false;
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            EXPECT_EQ(tokens[k]->iHeadFoot, c.marks[k]) << k;
            // A marked token leaves the body text: it becomes inactive and is set aside, while an
            // unmarked one keeps both flags as they were.
            EXPECT_EQ(tokens[k]->bActive, c.marks[k] == 0) << k;
            EXPECT_EQ(tokens[k]->bSetAside, c.marks[k] != 0) << k;
            header |= c.marks[k] == 1;
            footer |= c.marks[k] == 2;
        }
        EXPECT_EQ(page.HasHeaderTokens, header);
        EXPECT_EQ(page.HasFooterTokens, footer);
    }
    // Without a page nothing is marked.
    Options options;
    options.SetAddHeader(true);
    Positions p(options);
    // The tokenizer is for page 5, which the document doesn't have. "Report" at 40 would be marked
    // as a header on page 1, so only the absent page explains that it stays.
    Tokenizer pageless(5, &p.doc);
    Token* t = p.Word(u"Report", 50, 40);
    t->iRow = 1;
    pageless.pSecondChain = t;
    pageless.MarkHeadFootTokens();
    EXPECT_EQ(t->iHeadFoot, 0);
    EXPECT_TRUE(t->bActive);
}

namespace {

// A ruled grid: horizontal lines at `ys` from the first to the last x,
// vertical lines at `xs` from the first to the last y.
VGTable Grid(const std::vector<double>& ys, const std::vector<double>& xs)
{
    // Each line holds its start, its end and its fixed position. xs and ys must not be empty, as
    // front() and back() are taken from them, and they should be sorted so that a line's start
    // comes before its end.
    VGTable table;
    for (double y : ys)
        table.HorLines.push_back({xs.front(), xs.back(), y, -1, 0});
    for (double x : xs)
        table.VertLines.push_back({ys.front(), ys.back(), x, -1, 0});
    // The field is the index of the last line and not the count, so three lines give 2. The size
    // is cast before the subtraction, which keeps the sum signed.
    table.LastHorLine = static_cast<int>(ys.size()) - 1;
    table.LastVertLine = static_cast<int>(xs.size()) - 1;
    return table;
}

} // namespace

TEST(TokenPositions, WordTablesGatherTheirTokensCellByCell)
{
    const struct {
        const char* name;
        float outsideLeft;
        bool usable;
        Strings reading;
        std::vector<int> tables;
    } cases[] = {
        {"a table standing alone", -1, true, {"1:1:a1", "2:1:a2", "1:2:b1", "3:1:c", "3:2:d"}, {0, 0, 0, 0, 0}},
        {"text 2.5 points left of the first rule still fits",
         47.5f,
         true,
         {"1:1:x", "1:2:a1", "2:1:a2", "1:3:b1", "3:1:c", "3:2:d"},
         {-1, 0, 0, 0, 0, 0}},
        {"text more than 3 points left of it: not used",
         46.5f,
         false,
         {"1:1:x", "1:2:a1", "1:3:b1", "2:1:a2", "3:1:c", "3:2:d"},
         {-1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Positions p;
        Page& page = *p.doc.GetPage(1);
        // The grid has two rows and two columns, and the first row, 100 to 130, is high enough for
        // the text lines at 112 and 124. Cell by cell the order is a1, a2, b1; by text lines it
        // would be a1, b1, a2.
        page.VGTables = {Grid({100, 130, 150}, {50, 150, 250})};
        p.Rows({112, 124, 145});
        std::vector<Token*> tokens;
        if (c.outsideLeft >= 0) {
            Token* x = p.Word(u"x", c.outsideLeft, 112, 6);
            // At size 6 the letter is 3 wide and would reach 50.5 from 47.5. The right edge is
            // pulled back to 48 so that it stays left of the first rule at 50.
            x->fXMax = x->fXMaxRaw = 48;
            tokens.push_back(x);
        }
        for (Token* t : {p.Word(u"a1", 60, 112, 6), p.Word(u"b1", 160, 112, 6), p.Word(u"a2", 60, 124, 6),
                         p.Word(u"c", 60, 145, 6), p.Word(u"d", 160, 145, 6)})
            tokens.push_back(t);
        TokenTest::Chain(p.tokenizer, tokens);
        p.tokenizer.CalculateTokenPositionsNew(0, p.doc.GetPage(1), false);
        // The letter outside the table takes column 1 of its row, so a1 and b1 move to 2 and 3
        // there while the other rows are unchanged. It belongs to no table and keeps -1.
        EXPECT_EQ(p.Reading(), c.reading);
        std::vector<int> tables;
        for (const Token* t = p.tokenizer.pSecondChain; t; t = t->pNext)
            tables.push_back(t->iWordTable);
        EXPECT_EQ(tables, c.tables);
        // Starting at 46.5 the text lies 3.5 left of the rule, more than the 3 points allowed. The
        // whole table is then given up and its tokens keep the order of their text lines.
        EXPECT_EQ(page.VGTables[0].Usable, c.usable);
    }
    {
        // A table that receives no token, one without rows, and a record
        // whose counts do not fit its lines are not used; without a page the
        // chain stays as it is.
        Positions p;
        Page& page = *p.doc.GetPage(1);
        VGTable broken = Grid({100, 130}, {50, 150});
        // The record claims eight lines while it has two. Following that index would read past the
        // end of HorLines, so the counts have to be checked before use.
        broken.LastHorLine = 7;
        // A single horizontal line encloses no row. The vertical line is given some length below
        // so that the table isn't turned down for flat rules alone.
        VGTable flat = Grid({300}, {50, 150});
        flat.VertLines[0].Y2 = 310;
        page.VGTables = {Grid({400, 430}, {50, 150}), flat, broken};
        p.Rows({112});
        TokenTest::Chain(p.tokenizer, {p.Word(u"a1", 60, 112, 6)});
        p.tokenizer.CalculateTokenPositionsNew(0, nullptr, false);
        EXPECT_EQ(p.tokenizer.pSecondChain->iWordTable, -1);
        EXPECT_TRUE(page.VGTables[0].Usable);
        // The sorting is called on the chain built just before. The table flags were still true
        // after the call without a page, so the false values below come from this step.
        p.tokenizer.SortTokensForMSWordTables(p.doc.GetPage(1));
        for (const VGTable& table : page.VGTables)
            EXPECT_FALSE(table.Usable);
        EXPECT_EQ(p.Reading(), (Strings{"1:1:a1"}));
    }
}

TEST(TokenPositions, WordTablesFollowTheirRulesAcrossPieces)
{
    // The rule between the rows drawn as two pieces a point apart, a cell
    // merged over two columns in the second row (no inner rule there).
    Positions p;
    Page& page = *p.doc.GetPage(1);
    VGTable table;
    // The middle rule is 130 up to x 150 and 131 from there on. Each piece is a line of its own,
    // so there are four entries and the last index is 3, although the grid has only two rows.
    table.HorLines = {{50, 250, 100, -1, 0}, {50, 150, 130, -1, 0}, {150, 250, 131, -1, 0}, {50, 250, 150, -1, 0}};
    // The inner rule at 150 ends at 130, so the second row is one cell from 50 to 250. "wide" and
    // "cell" both belong to it and still keep their separate columns.
    table.VertLines = {{100, 150, 50, -1, 0}, {100, 130, 150, -1, 0}, {100, 150, 250, -1, 0}};
    table.LastHorLine = 3;
    table.LastVertLine = 2;
    page.VGTables = {table};
    p.Rows({112, 145});
    TokenTest::Chain(p.tokenizer, {p.Word(u"a", 60, 112, 6), p.Word(u"b", 160, 112, 6), p.Word(u"wide", 60, 145, 6),
                                   p.Word(u"cell", 180, 145, 6)});
    p.tokenizer.CalculateTokenPositionsNew(0, p.doc.GetPage(1), false);
    EXPECT_EQ(p.Reading(), (Strings{"1:1:a", "1:2:b", "2:1:wide", "2:2:cell"}));
    for (const Token* t = p.tokenizer.pSecondChain; t; t = t->pNext)
        EXPECT_EQ(t->iWordTable, 0) << Narrow(t->sText);
    EXPECT_TRUE(page.VGTables[0].Usable);
}

TEST(VGTableGrid, PointOnLineWalksCollinearPieces)
{
    VGTable table;
    table.HorLines = {{0, 100, 50, -1, 0}, {100, 250, 51, -1, 0}, {0, 250, 80, -1, 0}, {0, 250, 120, -1, 0}};
    table.LastHorLine = 3;
    table.VertLines = {{0, 100, 50, -1, 0}, {100, 250, 51, -1, 0}, {0, 250, 80, -1, 0}};
    table.LastVertLine = 2;
    const struct {
        const char* name;
        double secondY;
        int lastLine;
        int start;
        double x;
        bool on;
        int index;
    } cases[] = {
        {"walks on to the second piece", 51, 3, 0, 180, true, 1},
        {"a piece 4 points off is another line", 54, 3, 0, 180, false, 0},
        {"the second x itself needs no walk", 51, 3, 0, 100, true, 0},
        {"left of the first x", 51, 3, 0, -1, false, 0},
        {"the last line is never walked onto", 51, 1, 0, 180, false, 0},
        {"an index outside the lines", 51, 3, 7, 10, false, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy, so the changes of one case don't reach the next.
        VGTable t = table;
        t.HorLines[1].Y = c.secondY;
        t.VertLines[1].X = c.secondY;
        t.LastHorLine = c.lastLine;
        // There are only three vertical lines, so the last index is held to 2 where the horizontal
        // lines use 3.
        t.LastVertLine = std::min(c.lastLine, 2);
        int index = c.start;
        // The index goes in as the piece to start from and comes back as the piece that holds the
        // point. For x 180 the walk goes from piece 0, which ends at 100, to piece 1. When the
        // point isn't on the line, the index comes back unchanged.
        EXPECT_EQ(t.PointOnHLine(index, c.x), c.on);
        EXPECT_EQ(index, c.index);
        // The call before may have moved the index, so it is set back before the vertical lines
        // are tested with the same numbers.
        index = c.start;
        EXPECT_EQ(t.PointOnVLine(index, c.x), c.on);
        EXPECT_EQ(index, c.index);
    }
    // A piece whose second x equals x is walked past when a further piece
    // of the line follows.
    VGTable three;
    three.HorLines = {{0, 100, 50, -1, 0}, {100, 180, 51, -1, 0}, {180, 250, 50, -1, 0}, {0, 250, 90, -1, 0}};
    three.LastHorLine = 3;
    int index = 0;
    EXPECT_TRUE(three.PointOnHLine(index, 180));
    // The second piece ends exactly at 180 and the third begins there, and the result is the
    // third. In the table above, x 100 at the end of the starting piece stays at index 0, because
    // no walk had begun.
    EXPECT_EQ(index, 2);
}

TEST(TokenPositions, ColumnTextLengthsOnlyGrow)
{
    Positions p;
    p.Rows({100, 120});
    TokenTest::Chain(p.tokenizer, {p.Word(u"longer", 50, 100), p.Word(u"ab", 50, 120), p.Word(u"abc", 150, 120)});
    p.tokenizer.CalculateTokenPositions(nullptr, false);
    // The lengths are indexed by column number, counted from 1. Column 1 holds "longer" and "ab",
    // and the longer of them counts.
    EXPECT_EQ(p.tokenizer.vColumnTextLength[1], 6u);
    EXPECT_EQ(p.tokenizer.vColumnTextLength[2], 3u);
    // Text, font ids and character positions hold one entry for each character, so all three are
    // cut together; a token with lists of different lengths would be inconsistent.
    p.tokenizer.pFirst->sText.resize(1);
    p.tokenizer.pFirst->vFontIds.resize(1);
    p.tokenizer.pFirst->vCharX.resize(1);
    p.tokenizer.CalculateTokenPositions(nullptr, false);
    // The longest text now in column 1 is "ab" with 2 characters, yet the 6 of the first call
    // stays. The lengths carry over from call to call and are not reset.
    EXPECT_EQ(p.tokenizer.vColumnTextLength[1], 6u);
}

TEST(TokenPositions, WordProcessorEntryClearsTheTokenInProgressAndColumnParagraphMarks)
{
    Positions p;
    p.Rows({100});
    Token* t = p.Word(u"text", 50, 100);
    t->bInColumnParagraph = true;
    t->bColParBreak = true;
    TokenTest::Chain(p.tokenizer, {t});
    // Given a value on purpose, so that the check below shows the entry clearing it.
    p.tokenizer.pPrevInStream = t;
    p.Columns(0, {50});
    ASSERT_NE(p.tokenizer.CalculateTokenPositionsNew(0, nullptr, false), nullptr);
    EXPECT_EQ(p.tokenizer.pCurrent, nullptr);
    EXPECT_EQ(p.tokenizer.pPrevInStream, nullptr);
    // The sections are gone although the last argument is false. With that argument
    // CalculateTokenPositions keeps them, as its repeated call in an earlier test shows, so this
    // entry can't be followed by another one that needs table columns.
    EXPECT_TRUE(p.tokenizer.vSections.empty());
    EXPECT_FALSE(p.tokenizer.pSecondChain->bInColumnParagraph || p.tokenizer.pSecondChain->bColParBreak);
    EXPECT_EQ(p.tokenizer.pSecondChain->iAlignment, 1);
}

TEST(TokenPositions, UnwindMovesFarColumnsBelow)
{
    Positions p;
    std::vector<Token*> tokens;
    // The values sit on both sides of two limits: 5 stays and 6 moves, 99 moves and 100 stays.
    const int columns[] = {1, 4, 5, 6, 99, 100};
    for (int k = 0; k < 6; ++k) {
        Token* t = p.Word(u"w", 0, 100);
        t->iRow = k + 1;
        t->iColumn = columns[k];
        tokens.push_back(t);
    }
    p.Second(tokens);
    p.tokenizer.UnwindParagraphsAndTables();
    // A moved column loses five, so 6 becomes 1 and 99 becomes 94. Their rows 4 and 5 become 7 and
    // 8, right below the last used row 6. The tokens keep their places in the chain, which is why
    // row 8 stands before row 6 here.
    EXPECT_EQ(p.Reading(), (Strings{"1:1:w", "2:4:w", "3:5:w", "7:1:w", "8:94:w", "6:100:w"}));
}
