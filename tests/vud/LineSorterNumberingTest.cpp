// Breaking and numbering text rows into paragraphs and tables, and the three
// corrections of the first paragraph/table guess, on sorters built row by
// row; the two-token checks on tokens built by hand.

#include "TokenTestSupport.h"

#include "converter/Layout/LineSorter.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TokenTest;

namespace {

// One text row: its y, kind, summed token width and font; the extent
// 0..100 unless given, so that `total` / 100 is its density.
struct Row {
    int y;
    bool paragraph;
    int total = 200;
    double size = 10.0;
    unsigned font = 5;
    int hits = 1;
    int min = 0;
    int max = 100;
    int number = -1;
};

Row P(int y)
{
    return Row{y, true};
}
// A table row: half filled.
Row T(int y)
{
    Row r{y, false};
    r.total = 50;
    return r;
}
// A row of the given density (extent 0..100).
Row Dense(Row r, double density)
{
    r.total = static_cast<int>(density * 100.0 + 0.5);
    return r;
}

void Fill(LineSorter& sorter, const std::vector<Row>& rows)
{
    for (const Row& r : rows)
        sorter.AddTokenLine(r.y, r.hits, r.total, r.min, r.max, false, r.size, r.font);
    auto it = sorter.pLines->begin();
    for (const Row& r : rows) {
        it->bParagraph = r.paragraph;
        it->iNumber = r.number;
        ++it;
    }
}

std::vector<int> Numbers(const LineSorter& sorter)
{
    std::vector<int> out;
    for (const Line& l : *sorter.pLines)
        out.push_back(l.iNumber);
    return out;
}

std::vector<int> Breaks(const LineSorter& sorter)
{
    std::vector<int> out;
    for (const Line& l : *sorter.pLines)
        if (l.bBreak)
            out.push_back(l.iValue);
    return out;
}

std::string Kinds(const LineSorter& sorter)
{
    std::string out;
    for (const Line& l : *sorter.pLines)
        out += l.bParagraph ? 'P' : 'T';
    return out;
}

} // namespace

TEST(LineSorterNumbering, BreaksAndNumbersByFontSizeTotalsAndGaps)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        bool spreadsheet;
        std::vector<int> breaks;
        std::vector<int> numbers;
    };
    auto sized = [](std::vector<Row> rows, std::vector<double> sizes) {
        for (std::size_t k = 0; k < rows.size(); ++k)
            rows[k].size = sizes[k];
        return rows;
    };
    auto fonts = [](std::vector<Row> rows, std::vector<unsigned> ids) {
        for (std::size_t k = 0; k < rows.size(); ++k)
            rows[k].font = ids[k];
        return rows;
    };
    auto totals = [](std::vector<Row> rows, std::vector<int> t) {
        for (std::size_t k = 0; k < rows.size(); ++k)
            rows[k].total = t[k];
        return rows;
    };
    const std::vector<Row> fourP = {P(100), P(112), P(124), P(150)};
    const std::vector<Row> fourT = {T(100), T(112), T(124), T(150)};
    const std::vector<Row> evenP = {P(100), P(112), P(124), P(136)};
    const std::vector<Row> threeP = {P(100), P(112), P(124)};
    const std::vector<Case> cases = {
        {"one row", {P(100)}, false, {100}, {0}},
        {"one table row", {T(100)}, false, {100}, {0}},
        {"wide gap below a paragraph row (26 > 1.44 * 12)", fourP, false, {124, 150}, {0, 0, 0, 1}},
        {"the same gap between table rows (26 < 2.2 * 12)", fourT, false, {150}, {0, 0, 0, 0}},
        {"a gap of 36 between table rows", {T(100), T(112), T(124), T(160)}, false, {124, 160}, {0, 0, 0, 1}},
        {"a gap of 36 in a spreadsheet (< 3.8 * 12)", {T(100), T(112), T(124), T(160)}, true, {160}, {0, 0, 0, 0}},
        {"a short second row ends the paragraph", totals(evenP, {200, 100, 200, 200}), false, {112, 136}, {0, 0, 1, 1}},
        {"a short first row", totals(evenP, {100, 200, 200, 200}), false, {100, 136}, {0, 1, 1, 1}},
        {"a drop of 2 points", sized(threeP, {12, 10, 10}), false, {100, 124}, {0, 1, 1}},
        {"a rise of 2 points", sized(threeP, {10, 12, 12}), false, {124}, {0, 0, 0}},
        {"a change of font", fonts(threeP, {5, 7, 7}), false, {100, 124}, {0, 1, 1}},
        {"an unknown font does not break", fonts(threeP, {5, 0, 0}), false, {124}, {0, 0, 0}},
        {"font and size rules only between paragraph rows", sized({P(100), T(112)}, {12, 10}), false, {112}, {0, 0}},
        {"paragraph, table, paragraph", {P(100), P(112), T(124), T(136), P(148)}, false, {148}, {0, 0, 0, 0, 1}},
        {"a gap inside the table splits it",
         {P(100), P(112), T(124), T(160), P(172)},
         false,
         {124, 172},
         {0, 0, 0, 1, 1}},
        {"table, table, paragraph", {T(100), T(112), P(124)}, false, {124}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        LineSorter sorter(true, c.spreadsheet);
        Fill(sorter, c.rows);
        sorter.ReBreakAndReNumber();
        EXPECT_EQ(Breaks(sorter), c.breaks) << c.what;
        EXPECT_EQ(Numbers(sorter), c.numbers) << c.what;
    }

    LineSorter empty(true, false);
    empty.ReBreakAndReNumber();
    EXPECT_TRUE(empty.pLines->empty());
}

TEST(LineSorterNumbering, NumbersFollowKindChangesAndBreaks)
{
    // Breaks set by hand: a break inside a run of one kind starts the next
    // number of that kind; a change of kind does not consult the break.
    struct Case {
        std::string kinds;
        std::vector<bool> breaks;
        std::vector<int> numbers;
    };
    const std::vector<Case> cases = {
        {"PPTTP", {false, false, false, false, true}, {0, 0, 0, 0, 1}},
        {"PPTTP", {false, false, true, false, true}, {0, 0, 0, 1, 1}},
        {"PPTTP", {false, true, false, false, true}, {0, 0, 0, 0, 1}},
        {"TPT", {false, false, false}, {0, 0, 1}},
        {"PPPP", {true, false, true, false}, {0, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        LineSorter sorter(true, false);
        std::vector<Row> rows;
        int y = 100;
        for (char k : c.kinds) {
            rows.push_back(Row{y, k == 'P'});
            y += 12;
        }
        Fill(sorter, rows);
        std::size_t k = 0;
        for (Line& l : *sorter.pLines)
            l.bBreak = c.breaks[k++];
        sorter.NumberParagraphsAndTables();
        EXPECT_EQ(Numbers(sorter), c.numbers) << c.kinds;
    }
}

TEST(LineSorterNumbering, RowsWithoutHitsTakeNoPart)
{
    // A row of hit count 0 between two paragraph rows: the total rule still
    // compares the rows around it, and it keeps its number and no break.
    LineSorter sorter(true, false);
    Row empty = P(106);
    empty.hits = 0;
    empty.number = 7;
    Row shorter = P(112);
    shorter.total = 100;
    Fill(sorter, {P(100), empty, shorter, P(124)});
    auto it = std::next(sorter.pLines->begin());
    it->bBreak = true;
    sorter.ReBreakAndReNumber();
    EXPECT_EQ(Breaks(sorter), (std::vector<int>{112, 124}));
    EXPECT_EQ(Numbers(sorter), (std::vector<int>{0, 7, 0, 1}));

    // A hitless last row: the row before it is the last that counts.
    LineSorter tail(true, false);
    Row last = P(200);
    last.hits = 0;
    Fill(tail, {P(100), P(112), last});
    tail.ReBreakAndReNumber();
    EXPECT_EQ(Breaks(tail), (std::vector<int>{112}));
    EXPECT_EQ(Numbers(tail), (std::vector<int>{0, 0, -1}));
}

TEST(LineSorterElimination, ShortDenseRunsInsideATableBecomeTableRows)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        bool spreadsheet;
        std::string kinds;
    };
    const Row d = Dense(P(0), 0.95);
    auto at = [](Row r, int y) {
        r.y = y;
        return r;
    };
    const std::vector<Case> cases = {
        {"two dense rows", {T(100), at(d, 112), at(d, 124), T(136)}, false, "TTTT"},
        {"one dense row", {T(100), at(d, 112), T(124)}, false, "TTT"},
        {"four dense rows", {T(100), at(d, 112), at(d, 124), at(d, 136), at(d, 148), T(160)}, false, "TPPPPT"},
        {"one row of 0.85", {T(100), at(d, 112), Dense(P(124), 0.85), T(136)}, false, "TPPT"},
        {"density 0.9 still counts", {T(100), Dense(P(112), 0.9), T(124)}, false, "TTT"},
        {"a paragraph follows the table row", {T(100), at(d, 112), at(d, 124), T(136), P(148)}, false, "TPPTP"},
        {"the same in a spreadsheet", {T(100), at(d, 112), at(d, 124), T(136), P(148)}, true, "TTTTP"},
        {"no table row below", {T(100), at(d, 112), at(d, 124)}, false, "TPP"},
    };
    for (const Case& c : cases) {
        LineSorter sorter(true, c.spreadsheet);
        Fill(sorter, c.rows);
        sorter.EliminateFalseParagraphs_Phase1(false, nullptr);
        EXPECT_EQ(Kinds(sorter), c.kinds) << c.what;
    }

    // A hitless row inside the run is passed over and left alone.
    LineSorter sorter(true, false);
    Row hole = at(d, 118);
    hole.hits = 0;
    Fill(sorter, {T(100), at(d, 112), hole, at(d, 124), T(136)});
    sorter.EliminateFalseParagraphs_Phase1(true, nullptr);
    EXPECT_EQ(Kinds(sorter), "TTPTT");
}

TEST(LineSorterElimination, TextBridgingATwoTokenRowStaysParagraph)
{
    // A table row of two tokens (10..50 and 200..240) at y 100, one dense
    // paragraph row below, then a table row. The paragraph row reaches from
    // `left` to `right`: it bridges the gap when it covers 50 and 200 with
    // at least one point to spare on each side.
    struct Case {
        int left;
        int right;
        bool checks;
        std::string kinds;
    };
    const std::vector<Case> cases = {
        {40, 210, true, "TPT"}, {49, 201, true, "TPT"},  {50, 210, true, "TTT"},
        {40, 200, true, "TTT"}, {40, 210, false, "TTT"},
    };
    for (const Case& c : cases) {
        Fixture f;
        Tokenizer tz(1, &f.doc);
        Token* a = Fixture::Make(u"left", 10, 10, 100, 10, f.Font(10));
        Token* b = Fixture::Make(u"righ", 200, 10, 100, 10, f.Font(10));
        Token* p = Fixture::Make(u"para", 40, 10, 112, 10, f.Font(10));
        for (Token* t : {a, b, p})
            t->bActive = true;
        Chain(tz, {a, b, p});
        LineSorter sorter(true, false);
        Row two = T(100);
        two.hits = 2;
        two.min = 10;
        two.max = 240;
        Row bridge = P(112);
        bridge.min = c.left;
        bridge.max = c.right;
        bridge.total = (c.right - c.left) * 95 / 100;
        Fill(sorter, {two, bridge, T(124)});
        sorter.EliminateFalseParagraphs_Phase1(false, c.checks ? tz.pFirst : nullptr);
        EXPECT_EQ(Kinds(sorter), c.kinds) << c.left << ".." << c.right << (c.checks ? " checked" : "");
    }
}

TEST(LineSorterElimination, DenseOneRowTablesBecomeParagraphRows)
{
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::string kinds;
    };
    auto num = [](Row r, int n) {
        r.number = n;
        return r;
    };
    const Row dense = Dense(T(112), 0.95);
    const std::vector<Case> cases = {
        {"between paragraph rows", {P(100), dense, P(124)}, "PPP"},
        {"at the end", {P(100), dense}, "PP"},
        {"its table goes on", {P(100), num(dense, 0), num(T(124), 0)}, "PTT"},
        {"the next row is another table", {P(100), num(dense, 0), num(T(124), 1)}, "PPT"},
        {"it starts a new table", {num(T(100), 0), num(dense, 1), P(124)}, "TPP"},
        {"inside its table", {num(T(100), 1), num(dense, 1), P(124)}, "TTP"},
        {"not dense enough", {P(100), Dense(T(112), 0.9), P(124)}, "PTP"},
        {"the first row is never a candidate", {Dense(T(100), 0.95), P(112)}, "TP"},
    };
    for (const Case& c : cases) {
        LineSorter sorter(true, false);
        Fill(sorter, c.rows);
        sorter.EliminateFalseTables();
        EXPECT_EQ(Kinds(sorter), c.kinds) << c.what;
    }
}

TEST(LineSorterElimination, ParagraphBlocksAmongTableRowsAreTakenBack)
{
    // A table row (size 10) at 100 closely followed by a paragraph row of
    // size 10.5 whose right end is within 10 of the table row's: both become
    // paragraph rows when the row before is more than 2 sizes above.
    struct Case {
        const char* what;
        int before;
        int nextMax;
        double nextSize;
        std::string kinds;
    };
    const std::vector<Case> cases = {
        {"row before 25 above", 75, 95, 10.5, "PPPT"},
        {"row before 15 above", 85, 95, 10.5, "PTPT"},
        {"right ends 10 apart", 75, 90, 10.5, "PTPT"},
        {"sizes 1 apart", 75, 95, 11.0, "PTPT"},
    };
    for (const Case& c : cases) {
        LineSorter sorter(true, false);
        Row next = P(112);
        next.size = c.nextSize;
        next.max = c.nextMax;
        Row far = T(150);
        far.min = 60;
        Fill(sorter, {P(c.before), T(100), next, far});
        sorter.EliminateFalseTables_2(nullptr);
        EXPECT_EQ(Kinds(sorter), c.kinds) << c.what;
    }

    // The pair goes on: a one-hit table row 12 below it with the left end of
    // its second row is promoted with the row after it, and the numbers of
    // the rows below the first promotion follow its number.
    LineSorter sorter(true, false);
    Row lead = P(75);
    lead.number = 0;
    Row table = T(100);
    table.number = 0;
    Row para = P(112);
    para.number = 1;
    para.min = 20;
    Row go = T(124);
    go.min = 25;
    go.max = 60;
    go.number = 0;
    Row after = T(136);
    after.number = 0;
    after.hits = 3;
    Row stop = T(180);
    stop.number = 0;
    stop.min = 70;
    Fill(sorter, {lead, table, para, go, after, stop});
    sorter.EliminateFalseTables_2(nullptr);
    EXPECT_EQ(Kinds(sorter), "PPPPPT");
    EXPECT_EQ(Numbers(sorter), (std::vector<int>{0, 0, 0, -1, -1, -1}));
}

TEST(LineSorterElimination, ATwoTokenRowOverAOneTokenRowOpensAParagraph)
{
    // Table rows: two tokens at 100, one token at 112. The opening test
    // takes them for a paragraph when the gap between the two tokens lies
    // inside the row, which the tokens decide.
    struct Case {
        float bLeft;
        bool tokens;
        std::string kinds;
    };
    for (const Case& c : std::vector<Case>{{200, true, "PP"}, {200, false, "TT"}, {10, true, "TT"}}) {
        Fixture f;
        Tokenizer tz(1, &f.doc);
        Token* a = Fixture::Make(u"aaaa", 10, 10, 100, 10, f.Font(10));
        Token* b = Fixture::Make(u"bbbb", c.bLeft, 10, 100, 10, f.Font(10));
        Token* n = Fixture::Make(u"cccc", 10, 10, 112, 10, f.Font(10));
        for (Token* t : {a, b, n})
            t->bActive = true;
        Chain(tz, {a, b, n});
        LineSorter sorter(true, false);
        Row two = T(100);
        two.hits = 2;
        two.min = 10;
        two.max = static_cast<int>(c.bLeft) + 40;
        Fill(sorter, {two, T(112)});
        sorter.EliminateFalseTables_2(c.tokens ? tz.pFirst : nullptr);
        EXPECT_EQ(Kinds(sorter), c.kinds) << c.bLeft << (c.tokens ? " with tokens" : "");
    }
}

TEST(LineSorterIndex, AnswersAsTheSortersOwnLookUps)
{
    LineSorter sorter(true, false);
    for (int v : {-1000000000, -7, 0, 3, 4, 10, 20, 21, 1000000000})
        sorter.AddTokenLine(v, 1, 0, 0, 1, v == 3 || v == 21, 0.0, 0);
    const LineSorter::Index index(sorter);
    for (int probe : {-2147483647 - 1, -1000000001, -8, -7, -3, -2, 1, 2, 3, 7, 8, 15, 16, 19, 25, 2147483647}) {
        EXPECT_EQ(&*index.Find(probe), &*sorter.GetLineWithValue(probe)) << probe;
        EXPECT_EQ(index.Closest(probe, false), sorter.GetClosestLineIndex(probe, false)) << probe;
        EXPECT_EQ(index.Closest(probe, true), sorter.GetClosestLineIndex(probe, true)) << probe;
    }

    LineSorter none(true, false);
    const LineSorter::Index empty(none);
    EXPECT_TRUE(empty.Find(5).IsEndOrInvalid());
    EXPECT_EQ(empty.Closest(5, false), -1);
    LineSorter plain(true, false);
    plain.AddTokenLine(5, 1, 0, 0, 1, false, 0.0, 0);
    EXPECT_VUD_ERROR(LineSorter::Index(plain).Closest(5, true), ERR_UNKNOWN);
}
