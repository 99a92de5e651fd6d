// The analysis pass on hand-built token chains: rows and their first kind,
// the options and page kinds that tune it, the alignment of numbers in
// table columns, the column clustering, repeated passes, hostile pages, the
// block measurement, column paragraphs and the OCR hook.

#include "TokenTestSupport.h"

#include "converter/ConversionSection.h"
#include "converter/Layout/OCR.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace TokenTest;

namespace {

// A page of tokens laid out by hand.
struct Layout {
    explicit Layout(const Options& options = Options(), PageNumber page = 1) : f(options), tz(page, &f.doc) {}

    // An active text token from `left` to `right` on baseline `y`.
    Token* Add(const std::u16string& text, float left, float right, float y, double size = 10.0, bool number = false)
    {
        const float step = (right - left) / static_cast<float>(text.size());
        Token* t = Fixture::Make(text, left, step, y, static_cast<float>(size), f.Font(size));
        t->fXMax = t->fXMaxRaw = t->fXMaxClosed = right;
        t->bActive = true;
        t->bIsNumber = number;
        t->uUniformFontId = f.Font(size);
        tokens.push_back(t);
        return t;
    }
    Token* Number(const std::u16string& text, float left, float right, float y)
    {
        return Add(text, left, right, y, 10.0, true);
    }
    void Link() { Chain(tz, tokens); }

    // Kind letters of the tokens in chain order.
    std::string Kinds() const
    {
        std::string out;
        for (const Token* t : tokens)
            out += t->bInParagraph ? 'P' : 'T';
        return out;
    }

    Fixture f;
    Tokenizer tz;
    std::vector<Token*> tokens;
};

// The values of a sorter's lines.
std::vector<int> Values(const LineSorter& sorter)
{
    std::vector<int> out;
    for (const Line& l : *sorter.pLines)
        out.push_back(l.iValue);
    return out;
}

// A table of `rows` rows at 14 points: a word at 50..90 and a number
// whose edges `edges` gives per row.
void NumberTable(Layout& page, const std::vector<std::pair<float, float>>& edges, float y = 100)
{
    for (const auto& e : edges) {
        page.Add(u"item", 50, 90, y);
        page.Number(u"12", e.first, e.second, y);
        y += 14;
    }
}

// Everything the pass leaves behind, for comparing two passes.
struct Result {
    std::vector<std::tuple<int, bool, int>> rows;
    std::vector<std::tuple<bool, int, unsigned>> tokens;
    std::vector<std::vector<int>> left;
    std::vector<std::vector<int>> centre;
    std::vector<std::vector<int>> right;
    bool operator==(const Result& o) const
    {
        return rows == o.rows && tokens == o.tokens && left == o.left && centre == o.centre && right == o.right;
    }
};

Result Snapshot(const Tokenizer& tz)
{
    Result r;
    for (const Line& l : *tz.pLineSorter->pLines)
        r.rows.emplace_back(l.iValue, l.bParagraph, l.iNumber);
    for (const Token* t = tz.pFirst; t; t = t->pNext)
        r.tokens.emplace_back(t->bInParagraph, t->iBlock, t->uColumnAlignment);
    for (std::size_t n = 0; n < tz.vSections.size() && tz.vSections[n]; ++n) {
        r.left.push_back(Values(*tz.vSections[n]->LeftLines));
        r.centre.push_back(Values(*tz.vSections[n]->CenterLines));
        r.right.push_back(Values(*tz.vSections[n]->RightLines));
    }
    return r;
}

std::size_t TableCount(const Tokenizer& tz)
{
    std::size_t n = 0;
    while (n < tz.vSections.size() && tz.vSections[n])
        ++n;
    return n;
}

} // namespace

TEST(TokenizerAnalysis, APageWithoutActiveTextTokensHasNoRowsAndNoTables)
{
    Layout page;
    page.Add(u"off", 10, 40, 100)->bActive = false;
    Token* image = page.Add(u"i", 50, 80, 100);
    image->iType = Token::Image;
    page.Link();
    page.tz.CalculateConversion(false, true);
    ASSERT_NE(page.tz.pLineSorter, nullptr);
    EXPECT_TRUE(page.tz.pLineSorter->pLines->empty());
    EXPECT_EQ(page.tz.vSections.size(), Tokenizer::kSectionSlots);
    EXPECT_EQ(TableCount(page.tz), 0u);
    EXPECT_EQ(page.tokens[0]->iBlock, -1);

    Layout none;
    none.tz.CalculateConversion(true, false);
    EXPECT_TRUE(none.tz.pLineSorter->pLines->empty());
}

TEST(TokenizerAnalysis, RowsStartAsParagraphsByHitsDensityAndTheNoTablesOption)
{
    struct Case {
        const char* what;
        float secondLeft;
        float secondRight;
        bool noTables;
        std::string kinds;
    };
    // Two tokens on one row: 0..50 and a second one. Totals and extent are
    // truncated: 50 + 47 over 100 is 0.97, 500 + 471 over 1000 is 0.971.
    const std::vector<Case> cases = {
        {"density 0.97", 53, 100, false, "TT"},
        {"density 0.971", 529, 1000, false, "PP"},
        {"density 0.5 without tables", 75, 100, true, "PP"},
    };
    for (const Case& c : cases) {
        Options options;
        options.SetNoTables(c.noTables);
        Layout page(options);
        page.Add(u"aaaaa", 0, c.secondLeft == 529 ? 500 : 50, 100);
        page.Add(u"bbbbb", c.secondLeft, c.secondRight, 100);
        page.Link();
        page.tz.CalculateConversion(false, false);
        EXPECT_EQ(page.Kinds(), c.kinds) << c.what;
        EXPECT_EQ(page.tz.pLineSorter->uCount, 1u) << c.what;
    }

    // A lone token is a paragraph row; a clear table stays a table, and is
    // all paragraph text with NoTables.
    for (bool noTables : {false, true}) {
        Options options;
        options.SetNoTables(noTables);
        Layout page(options);
        page.Add(u"Title", 50, 120, 80);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                page.Add(u"cell", 50.0f + 120.0f * c, 80.0f + 120.0f * c, 120.0f + 14.0f * r);
        page.Link();
        page.tz.CalculateConversion(false, false);
        EXPECT_EQ(page.Kinds(), noTables ? std::string(13, 'P') : "P" + std::string(12, 'T'));
        EXPECT_EQ(TableCount(page.tz), noTables ? 0u : 1u);
    }
}

TEST(TokenizerAnalysis, RowToleranceFollowsPageKindOcrModeAndWordProcessorFlag)
{
    // Two tokens of size 12 with baselines 4 apart: one row with the
    // tolerance 5, two with 3.
    struct Case {
        const char* what;
        PageNumber page;
        Page::PageKind kind;
        bool allPagesOCR;
        bool wordProcessor;
        unsigned rows;
    };
    const std::vector<Case> cases = {
        {"plain", 1, Page::PK_TEXT, false, false, 2},
        {"image page", 1, Page::PK_IMAGE, false, false, 1},
        {"image page, page number 0", 0, Page::PK_IMAGE, false, false, 2},
        {"OCR on all pages", 1, Page::PK_TEXT, true, false, 1},
        {"word-processor conversion", 1, Page::PK_TEXT, false, true, 1},
    };
    for (const Case& c : cases) {
        Options options;
        if (c.allPagesOCR)
            options.SetOCRMode(Options::OCRModeAllPages);
        Layout page(options, c.page);
        page.f.doc.PageAt(1).SetPageKind(c.kind);
        page.f.doc.NonCADConversion = c.wordProcessor;
        page.Add(u"one", 10, 40, 100, 12);
        page.Add(u"two", 100, 130, 104, 12);
        page.Link();
        page.tz.CalculateConversion(false, false);
        EXPECT_EQ(page.tz.pLineSorter->uCount, c.rows) << c.what;
        EXPECT_EQ(page.tz.pLineSorter->bWordProcessor, c.wordProcessor) << c.what;
        // Without an OCR engine the hook leaves the chain alone.
        EXPECT_EQ(page.tz.pFirst, page.tokens[0]) << c.what;
    }
}

TEST(TokenizerAnalysis, NumbersInTableColumnsTakeTheAlignmentOfTheirEdges)
{
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> edges;
        unsigned alignment;
    };
    // Widths that differ by 15 points keep the other edges apart.
    const std::vector<Case> cases = {
        {"four right edges", {{280, 300}, {265, 300}, {250, 300}, {235, 300}}, 3},
        {"three right edges", {{280, 300}, {265, 300}, {250, 300}}, 2},
        {"four left edges", {{200, 220}, {200, 235}, {200, 250}, {200, 265}}, 1},
        {"left and right at five", {{200, 230}, {200, 230}, {200, 230}, {200, 230}, {200, 230}}, 2},
        {"four centres", {{240, 260}, {232, 268}, {224, 276}, {216, 284}}, 2},
    };
    for (const Case& c : cases) {
        Layout page;
        page.Add(u"Heading", 50, 200, 80);
        NumberTable(page, c.edges);
        page.Link();
        page.tz.CalculateConversion(false, false);
        ASSERT_EQ(page.Kinds(), "P" + std::string(2 * c.edges.size(), 'T')) << c.what;
        for (std::size_t k = 1; k < page.tokens.size(); ++k) {
            const Token* t = page.tokens[k];
            EXPECT_EQ(t->uColumnAlignment, t->bIsNumber ? c.alignment : 0u) << c.what << " token " << k;
            EXPECT_EQ(t->iBlock, 0) << c.what;
        }
        EXPECT_EQ(page.tokens[0]->iBlock, 0);
        EXPECT_EQ(page.tokens[0]->uColumnAlignment, 0u);
    }
}

TEST(TokenizerAnalysis, TableColumnsAreAsCoarseAsTheRowsAllow)
{
    // Three columns of words, each word wide enough that its edges and
    // centre lie apart: every column becomes one cluster and no two tokens
    // of one row share one.
    Layout page;
    page.Add(u"Heading", 50, 200, 80);
    const float columns[3][2] = {{50, 110}, {250, 310}, {450, 530}};
    for (int r = 0; r < 5; ++r)
        for (const auto& c : columns)
            page.Add(u"word", c[0] + (r % 2) * 4, c[1] - (r % 3) * 3, 100.0f + 14.0f * r);
    page.Link();
    page.tz.CalculateConversion(false, false);
    ASSERT_EQ(TableCount(page.tz), 1u);
    LineSorter* clusters = page.tz.vSections[0]->LeftLines;
    EXPECT_EQ(clusters->uCount, 3u) << ::testing::PrintToString(Values(*clusters));
    EXPECT_FALSE(page.tz.CheckForConflicts(clusters, 0));
    std::set<int> seen;
    for (std::size_t k = 1; k < page.tokens.size(); ++k) {
        const Token* t = page.tokens[k];
        const int column = clusters->GetClosestLineIndex(static_cast<int>((t->fXMin + t->fXMaxRaw) * 0.5f), false);
        EXPECT_EQ(column, static_cast<int>((k - 1) % 3)) << "token " << k;
        seen.insert(column);
    }
    EXPECT_EQ(seen.size(), 3u);
    // The centres and right edges keep the raw edges: three per column.
    EXPECT_EQ(page.tz.vSections[0]->RightLines->uCount, 9u);
}

TEST(TokenizerAnalysis, ATableThatConflictsAtEveryStepKeepsTheLastCandidate)
{
    // Two tokens drawn at the same place in one row of a three-row table
    // fall into one column whatever the clustering: the result is the
    // candidate of the last step (about 20), the finest of all.
    Layout page;
    page.Add(u"Heading", 50, 200, 80);
    page.Add(u"same", 100, 160, 100);
    page.Add(u"same", 100, 160, 100);
    page.Add(u"far", 400, 441, 100);
    for (int r = 1; r < 3; ++r) {
        page.Add(u"left", 100, 160, 100.0f + 14.0f * r);
        page.Add(u"far", 400, 441, 100.0f + 14.0f * r);
    }
    page.Link();
    Tokenizer& tz = page.tz;
    tz.vSections.assign(Tokenizer::kSectionSlots, nullptr);
    tz.CalculateLines(false, false);
    ASSERT_EQ(TableCount(tz), 1u);
    ConversionSection& raw = *tz.vSections[0];
    // The candidate of one step, made with the sorters' own operations.
    const auto candidate = [&raw](double step) {
        const int divisor = 3;
        const auto tolerance = [divisor, step](const LineSorter& s) {
            return static_cast<int>(std::llabs(static_cast<long long>(s.iMaxValue) - s.iMinValue) / step) / divisor;
        };
        auto s = std::make_unique<LineSorter>(true, false);
        LineSorter s2(true, false);
        LineSorter s3(true, false);
        s->Merge(raw.LeftLines);
        s2.Merge(raw.CenterLines);
        s3.Merge(raw.RightLines);
        s->ClusterLinesTogether(tolerance(*s));
        s2.ClusterLinesTogether(tolerance(s2));
        s3.ClusterLinesTogether(tolerance(s3));
        s->Merge(&s2);
        s->Merge(&s3);
        s->ClusterLinesTogether(tolerance(*s));
        return s;
    };
    double last = 1.0;
    while (!(last > 19.99))
        last += 0.2;
    const std::vector<int> finest = Values(*candidate(last));
    const std::vector<int> coarsest = Values(*candidate(1.0));
    ASSERT_NE(finest, coarsest);
    tz.ClusterTablesToMaximumWithoutConflicts(false);
    EXPECT_EQ(Values(*tz.vSections[0]->LeftLines), finest);
    EXPECT_TRUE(tz.CheckForConflicts(tz.vSections[0]->LeftLines, 0));
}

TEST(TokenizerAnalysis, TwoPassesGiveTheSameResult)
{
    Layout page;
    page.Add(u"A heading line", 50, 400, 60, 14);
    for (int r = 0; r < 3; ++r)
        page.Add(u"running text that fills the line", 50, 500, 90.0f + 12.0f * r);
    NumberTable(page, {{280, 300}, {265, 300}, {250, 300}, {235, 300}, {270, 300}}, 150);
    page.Add(u"closing text of the page", 50, 480, 260);
    page.Link();
    page.tz.CalculateConversion(true, true);
    const Result first = Snapshot(page.tz);
    page.tz.CalculateConversion(true, true);
    EXPECT_TRUE(Snapshot(page.tz) == first);
    EXPECT_EQ(page.tz.vSections.size(), Tokenizer::kSectionSlots);
    EXPECT_EQ(first.left.size(), 1u);
    EXPECT_EQ(page.Kinds(), "PPPP" + std::string(10, 'T') + "P");
    // Paragraphs and tables are numbered apart: the heading, the text and
    // the closing line are paragraphs 0 to 2, the table is table 0.
    std::vector<int> blocks;
    for (const Token* t : page.tokens)
        blocks.push_back(t->iBlock);
    EXPECT_EQ(blocks, (std::vector<int>{0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));

    page.tz.ConversionCleanup();
    EXPECT_EQ(page.tz.pLineSorter, nullptr);
    EXPECT_EQ(TableCount(page.tz), 0u);
    EXPECT_EQ(page.tz.vSections.size(), Tokenizer::kSectionSlots);
}

TEST(TokenizerAnalysis, MissingRowsAndAlignedLooksUpsFailWithTheirCodes)
{
    Layout page;
    page.Add(u"one", 10, 40, 100);
    page.Add(u"7", 100, 110, 100, 10, true);
    page.Link();
    // Before any pass there is no row to find.
    EXPECT_VUD_ERROR(page.tz.InitialParagraphAndTokenLineAssignment(), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(page.tz.AssignParagraphTableAndSection(), ERR_INCONSISTENCY);
    page.tz.vSections.assign(4, nullptr);
    EXPECT_VUD_ERROR(page.tz.AssignTableColumnAlignment(false), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(page.tz.PopulateVerticalLines(false), ERR_INCONSISTENCY);

    // A number of the table checked against a candidate without aligned
    // lines.
    page.tz.CalculateConversion(false, false);
    ASSERT_EQ(page.Kinds(), "TT");
    LineSorter plain(true, false);
    plain.AddTokenLine(20, 1, 0, 0, 1, false, 0.0, 0);
    EXPECT_VUD_ERROR(page.tz.CheckForConflicts(&plain, 0), ERR_UNKNOWN);
    EXPECT_FALSE(page.tz.CheckForConflicts(&plain, 5));
}

TEST(TokenizerAnalysis, HostilePagesEndWithEveryTableInPlace)
{
    // 20,000 one-row tables between short paragraph rows: the slots grow.
    {
        Layout page;
        // A paragraph row close above the first table row, so that the
        // first row does not open a paragraph.
        page.Add(u"lead", 10, 40, 86);
        float y = 100;
        for (int k = 0; k < 20000; ++k) {
            page.Add(u"x", 10, 20, y);
            page.Add(u"y", 300, 310, y);
            page.Add(u"short", 10, 40, y + 14);
            y += 28;
        }
        page.Link();
        page.tz.CalculateConversion(false, false);
        EXPECT_EQ(TableCount(page.tz), 20000u);
        const Token* last = page.tokens[1 + 3 * 19999];
        EXPECT_EQ(last->iBlock, 19999);
        EXPECT_FALSE(last->bInParagraph);
        EXPECT_TRUE(page.tokens[3 + 3 * 19999]->bInParagraph);
    }
    // A table of 2,000 columns in three rows.
    {
        Layout page;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2000; ++c)
                page.Add(u"c", 10.0f * c, 10.0f * c + 4, 100.0f + 14.0f * r);
        page.Link();
        page.tz.CalculateConversion(false, false);
        ASSERT_EQ(TableCount(page.tz), 1u);
        EXPECT_FALSE(page.tz.CheckForConflicts(page.tz.vSections[0]->LeftLines, 0));
        EXPECT_GE(page.tz.vSections[0]->LeftLines->uCount, 2000u);
    }
    // 50,000 tokens on one row.
    {
        Layout page;
        for (int c = 0; c < 50000; ++c)
            page.Add(u"w", 10.0f * c, 10.0f * c + 5, 100);
        page.Link();
        page.tz.CalculateConversion(true, false);
        ASSERT_EQ(TableCount(page.tz), 1u);
        EXPECT_FALSE(page.tz.CheckForConflicts(page.tz.vSections[0]->LeftLines, 0));
    }
    // Baselines and edges near 1e9, on both sides of the page.
    {
        Layout page;
        for (float y : {-1e9f, 0.0f, 1e9f, 1.00000006e9f})
            for (float x : {-1e9f, 0.0f, 1e9f}) {
                page.Add(u"far", x, x + 64, y);
                page.Number(u"1", x + 200, x + 264, y);
            }
        page.Link();
        page.tz.CalculateConversion(false, true);
        EXPECT_EQ(page.tz.pLineSorter->uCount, 4u);
        for (const Token* t : page.tokens)
            EXPECT_GE(t->iBlock, 0);
    }
}

TEST(TokenizerAnalysis, BlockMeasurementCoversOneParagraphOrTable)
{
    Layout page;
    // Table 0: two rows of two columns, then a paragraph.
    const struct {
        float left, right, y;
        int row, column;
    } cells[] = {{50, 90, 100, 1, 1}, {200, 260, 100, 1, 2}, {48, 95, 114, 2, 1}, {210, 240, 114, 2, 2}};
    for (const auto& c : cells) {
        Token* t = page.Add(u"cell", c.left, c.right, c.y);
        t->bInParagraph = false;
        t->iBlock = 0;
        t->iRow = c.row;
        t->iColumn = c.column;
    }
    Token* empty = page.Add(u"gone", 0, 1000, 107);
    empty->bEmpty = true;
    empty->bInParagraph = true;
    Token* para = page.Add(u"text", 10, 500, 140);
    para->bInParagraph = true;
    para->iBlock = 0;
    para->iRow = 3;
    para->iColumn = 1;
    page.Link();

    Tokenizer& tz = page.tz;
    tz.AnalyzeTableOrParagraph(page.tokens[0], false);
    EXPECT_EQ(tz.iBlockRows, 2);
    EXPECT_EQ(tz.iBlockMaxColumn, 2);
    EXPECT_FLOAT_EQ(tz.fBlockXMin, 48);
    EXPECT_FLOAT_EQ(tz.fBlockXMax, 260);
    EXPECT_FLOAT_EQ(tz.fBlockYMin, 90);
    EXPECT_FLOAT_EQ(tz.fBlockYMax, 114);
    EXPECT_FLOAT_EQ(tz.vColumnXMin[1], 48);
    EXPECT_FLOAT_EQ(tz.vColumnXMax[1], 95);
    EXPECT_FLOAT_EQ(tz.vColumnXMin[2], 200);
    EXPECT_FLOAT_EQ(tz.vColumnXMax[2], 260);
    EXPECT_FLOAT_EQ(tz.vColumnYMin[2], 90);
    EXPECT_FLOAT_EQ(tz.vColumnXMin[3], 100000);

    // Backwards from the last cell: the same table.
    tz.AnalyzeTableOrParagraph(page.tokens[3], true);
    EXPECT_EQ(tz.iBlockRows, 2);
    EXPECT_FLOAT_EQ(tz.fBlockXMin, 48);

    // A column outside the slots counts for the block, not per column.
    page.tokens[1]->iColumn = 5000;
    page.tokens[3]->iColumn = -3;
    tz.AnalyzeTableOrParagraph(page.tokens[0], false);
    EXPECT_EQ(tz.iBlockRows, 2);
    EXPECT_EQ(tz.iBlockMaxColumn, 1);
    EXPECT_FLOAT_EQ(tz.fBlockXMax, 260);
    EXPECT_FLOAT_EQ(tz.vColumnXMax[1], 95);
    EXPECT_FLOAT_EQ(tz.vColumnXMin[2], 100000);

    // The paragraph alone; then nothing at all.
    tz.AnalyzeTableOrParagraph(para, false);
    EXPECT_EQ(tz.iBlockRows, 1);
    EXPECT_FLOAT_EQ(tz.fBlockXMax, 500);
    tz.AnalyzeTableOrParagraph(nullptr, false);
    EXPECT_EQ(tz.iBlockRows, 0);
    EXPECT_EQ(tz.iBlockMaxColumn, 0);
    EXPECT_FLOAT_EQ(tz.fBlockXMin, 100000);
    EXPECT_FLOAT_EQ(tz.fBlockXMax, -100000);
    EXPECT_FLOAT_EQ(tz.fBlockYMin, 100000);
    EXPECT_FLOAT_EQ(tz.fBlockYMax, -100000);
    EXPECT_FLOAT_EQ(tz.vColumnXMax[1], -100000);
    EXPECT_FLOAT_EQ(tz.vColumnYMin[999], 100000);
}

TEST(TokenizerAnalysis, RunningTextInATableIsMarkedAsAColumnParagraph)
{
    struct Case {
        const char* what;
        std::vector<std::u16string> words;
        int numbers;
        bool marked;
    };
    const std::vector<Case> cases = {
        {"lowercase words", {u"the", u"quick", u"brown", u"fox", u"jumps", u"over"}, 0, true},
        {"four words", {u"the", u"quick", u"brown", u"fox"}, 0, false},
        {"capitalised words", {u"The", u"Quick", u"Brown", u"Fox", u"Jumps", u"Over"}, 0, false},
        {"punctuation and empty text", {u"(a)", u"", u"-", u"b", u"c", u"D"}, 0, true},
        {"one number among them", {u"the", u"quick", u"brown", u"fox", u"jumps", u"over"}, 1, true},
        {"two numbers among them", {u"the", u"quick", u"brown", u"fox", u"jumps", u"over"}, 2, false},
    };
    for (const Case& c : cases) {
        Layout page;
        float x = 50;
        for (std::size_t k = 0; k < c.words.size(); ++k) {
            const std::u16string text = c.words[k].empty() ? u" " : c.words[k];
            Token* t = page.Add(text, x, x + 10.0f * static_cast<float>(k + 1), 100.0f + 14.0f * (k % 2));
            if (c.words[k].empty())
                t->sText.clear();
            t->bInParagraph = false;
            t->iBlock = 1;
            t->bIsNumber = static_cast<int>(k) < c.numbers;
            x += 100;
        }
        page.Link();
        page.tz.FindColumnParagraphs(0);
        for (const Token* t : page.tokens)
            EXPECT_FALSE(t->bInColumnParagraph) << c.what << ": table 1 is past the last one asked for";
        page.tz.FindColumnParagraphs(-1);
        page.tz.FindColumnParagraphs(1);
        // Widths 10, 20, ... 60 (or fewer): narrower tokens widen to the mean.
        double sum = 0;
        for (std::size_t k = 0; k < c.words.size(); ++k)
            sum += 10.0 * static_cast<double>(k + 1);
        const float mean = static_cast<float>(sum / static_cast<double>(c.words.size()));
        for (const Token* t : page.tokens) {
            EXPECT_EQ(t->bInColumnParagraph, c.marked) << c.what;
            const float width = t->fXMax - t->fXMin;
            const float expected = c.marked && width < mean ? t->fXMin + mean : t->fXMax;
            EXPECT_FLOAT_EQ(t->fXMaxRaw, expected) << c.what;
        }
    }
}

TEST(OCREngine, IsAbsentAndRefusesWork)
{
    EXPECT_FALSE(OCR::IsEngineAvailable());
    EXPECT_EQ(OCR::GetEngineVersion(), 0);
    EXPECT_VUD_ERROR(OCR::Initialize(), ERR_INCONSISTENCY);
    Layout page;
    EXPECT_VUD_ERROR(OCR::Do(&page.tz), ERR_INCONSISTENCY);
    OCR::UnInitialize();

    // Even a page meant for recognition keeps its tokens.
    Options options;
    options.SetOCRMode(Options::OCRModeAllPages);
    Layout ocr(options);
    ocr.Add(u"text", 10, 50, 100);
    ocr.Link();
    ASSERT_TRUE(ocr.f.doc.PageAt(1).IsForOCR());
    ocr.tz.DoOCRIfRequired();
    EXPECT_EQ(ocr.tz.pFirst, ocr.tokens[0]);
}

TEST(TokenizerAnalysis, ColumnParagraphTokensAreCentredAndMarkTheirSection)
{
    // Nothing in the pass marks column paragraphs; a caller that marks them
    // between the steps gets them centred, their section marked, and only
    // their centres in the alignment sorters.
    Layout page;
    page.Add(u"Heading", 50, 200, 80);
    const std::vector<std::u16string> words = {u"the", u"quick", u"brown", u"fox", u"jumps", u"over"};
    for (std::size_t k = 0; k < words.size(); ++k)
        page.Add(words[k], 50.0f + 200.0f * (k % 2), 90.0f + 200.0f * (k % 2) + 5.0f * k, 100.0f + 14.0f * (k / 2));
    page.Link();
    Tokenizer& tz = page.tz;
    tz.vSections.assign(Tokenizer::kSectionSlots, nullptr);
    tz.PopulateAndClusterHorizontalLines(false);
    tz.InitialParagraphAndTokenLineAssignment();
    tz.pLineSorter->ReBreakAndReNumber();
    tz.AssignParagraphTableAndSection();
    ASSERT_EQ(page.Kinds(), "PTTTTTT");
    tz.FindColumnParagraphs(0);
    for (std::size_t k = 1; k < page.tokens.size(); ++k)
        ASSERT_TRUE(page.tokens[k]->bInColumnParagraph);
    tz.AssignTableColumnAlignment(false);
    for (std::size_t k = 1; k < page.tokens.size(); ++k)
        EXPECT_EQ(page.tokens[k]->uColumnAlignment, 2u) << k;
    EXPECT_EQ(TableCount(tz), 0u);
    tz.PopulateVerticalLines(false);
    ASSERT_EQ(TableCount(tz), 1u);
    EXPECT_EQ(tz.vSections[0]->FirstTokenMark, 1);
    // The column edges take every token again: one left edge per column.
    EXPECT_EQ(tz.vSections[0]->LeftLines->uCount, 2u);
    tz.ClusterTablesToMaximumWithoutConflicts(false);
    EXPECT_FALSE(tz.CheckForConflicts(tz.vSections[0]->LeftLines, 0));
}
