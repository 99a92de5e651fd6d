// Row lines of the custom spreadsheet mode: the calculation of a page's
// lines per section from tokens and graphic lines, the automatic lines as a
// cache, custom lines switched on, edited and switched off, and the
// calculation parameters of a section.

#include "CustSpreadsheetTestSupport.h"

#include "converter/Layout/Tokenizer.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace CustSpreadsheetTest;

namespace {

// A section that starts with an S divider is no table: lines in its band are dropped when it is
// recalculated, and none are put in their place.
const VertLine::ColumnType D = VertLine::Default, S = VertLine::Skip;

// One token of a page's sequential list as the token positions leave it.
struct SeqToken {
    // Rows and columns count from 1 here, while the key column of a section is an index from 0.
    int row;
    int rowY;
    int column;
    float top;
    float bottom;
    bool marked = true;
    Token::Type type = Token::Text;
};

// Puts the tokens into the page's sequential list (the tokenizer owns them).
void SetSequentialTokens(Page& page, const std::vector<SeqToken>& tokens)
{
    page.Load();
    Tokenizer& tokenizer = *page.PageTokenizer;
    // The old chain has to be freed before its head is overwritten, since the tokenizer owns the
    // tokens. Clearing the head also covers an empty list, where nothing new is linked in.
    Tokenizer::DeleteTokenChain(tokenizer.pSecondChain);
    tokenizer.pSecondChain = nullptr;
    Token* last = nullptr;
    for (const SeqToken& t : tokens) {
        // Every token gets the same horizontal extent, 10 to 40. The column comes from iColumn
        // alone, so the extent need not fit the dividers.
        Token* token = new Token(t.type, 10, t.bottom, 40, t.top, false);
        // The tokens carry no text, so they are declared non-empty by hand.
        token->bEmpty = false;
        token->bActive = t.marked;
        token->iRow = t.row;
        token->iRowY = t.rowY;
        token->iColumn = t.column;
        token->pPrev = last;
        (last ? last->pNext : tokenizer.pSecondChain) = token;
        last = token;
    }
}

void SetGraphicLines(Page& page, std::initializer_list<double> ys, int count = -1)
{
    page.VGHorLines.clear();
    for (double y : ys) {
        VGHorLine line;
        line.X1 = 0;
        line.X2 = 100;
        line.Y = y;
        page.VGHorLines.push_back(line);
    }
    // The count is kept apart from the vector: a negative argument takes the vector's size, and a
    // smaller number leaves lines in the vector that the calculation must not read.
    page.VGHorLineCount = count < 0 ? static_cast<int>(ys.size()) : count;
}

// A 600 x 800 page in the mode, alone in its range unless joined.
struct Single {
    TestDocument doc{{{600, 800, 0}, {600, 800, 0}}, NoAutoRotation()};
    // The reference is bound from doc, so doc has to stay declared before it.
    Page& page;
    Single() : page(*doc.GetPage(1)) { StartMode(doc); }
    Section& At(std::size_t i) { return *page.RangeCSData->Sections.at(i); }
};

} // namespace

TEST(CustSpreadsheetRowLines, AddUniqueHorLine)
{
    // The result is the index where the position now stands, whether it was put in or already
    // there: 20 in {10, 20, 30} gives 1 and no change, 15 gives 1 as well but pushes 20 back. An
    // empty list and both ends are covered.
    const struct {
        std::vector<int> before;
        int pos;
        std::size_t index;
        std::vector<int> after;
    } cases[] = {
        {{10, 20, 30}, 20, 1, {10, 20, 30}},     {{10, 20, 30}, 15, 1, {10, 15, 20, 30}},
        {{10, 20, 30}, 40, 3, {10, 20, 30, 40}}, {{10, 20, 30}, 5, 0, {5, 10, 20, 30}},
        {{10, 20, 30}, 30, 2, {10, 20, 30}},     {{}, 5, 0, {5}},
    };
    for (const auto& c : cases) {
        std::vector<int> lines = c.before;
        EXPECT_EQ(Page::AddUniqueHorLine(lines, c.pos), c.index) << c.pos;
        EXPECT_EQ(lines, c.after) << c.pos;
    }
}

TEST(CustSpreadsheetRowLines, SectionListChecks)
{
    Single s;
    SetSections(s.page, {{0, {{0, S}}}, {100, {{0, D}}}, {300, {{0, D}}}, {500, {{0, D}}}});
    // This line serves as a marker: it lies in the first band, and a refused call must not have
    // touched it, so the checks have to come before the first change.
    s.page.HorLinesAuto = {50};
    // The error carries the section number at fault: for {4} the first index past the four
    // sections, for {3, 1, 3} the one that is repeated.
    const struct {
        std::vector<std::size_t> sections;
        long long sec;
    } refused[] = {{{2, 2}, 2}, {{4}, 4}, {{1, 9, 9}, 9}, {{3, 1, 3}, 3}};
    for (const auto& r : refused)
        EXPECT_VUD_ERROR_SEC(s.doc.CalcPageSectHorLines(1, r.sections, {}, true, nullptr), ERR_WRONG_PARAM, r.sec);
    s.page.RangeCSData->CustHorLinesEnabled = true;
    // With custom lines on, there must be one parameter set for each section handled. One set is
    // too few for two listed sections, and also for an empty list, which stands for all four.
    EXPECT_VUD_ERROR(s.doc.CalcPageSectHorLines(1, {1, 3}, {Page::HorLineCustCalcParam()}, true, nullptr),
                     ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(s.doc.CalcPageSectHorLines(1, {}, {Page::HorLineCustCalcParam()}, true, nullptr), ERR_WRONG_PARAM);
    EXPECT_EQ(s.page.HorLinesAuto, std::vector<int>{50});

    // (3, 1) is handled as 1, then 3: the progress goes up.
    s.page.RangeCSData->CustHorLinesEnabled = false;
    // Sections 1 and 3 are put in the graphic-line mode, so that the mode-0 shortcut, which adds
    // nothing, does not apply to the run being watched.
    s.At(1).CalcMode = s.At(3).CalcMode = Section::DocumentLines;
    RecordingMonitor monitor;
    s.doc.CalcPageSectHorLines(1, {3, 1}, {}, true, &monitor);
    ASSERT_EQ(monitor.shows.size(), 1u);
    EXPECT_EQ(monitor.shows[0], (std::pair<int, int>{0, 2}));
    // The steps are percentages of the two sections handled: 0 at the start, 50 after section 1,
    // 100 after section 3.
    EXPECT_EQ(monitor.steps, (std::vector<int>{0, 50, 100}));
    // A single section reports nothing.
    RecordingMonitor quiet;
    s.doc.CalcPageSectHorLines(1, {1}, {}, true, &quiet);
    EXPECT_TRUE(quiet.shows.empty());
}

TEST(CustSpreadsheetRowLines, ListedBandsAreReplacedAndOthersKept)
{
    // Only mode-0 tables with automatic lines from the current tokens: the
    // quick case empties the listed bands and adds nothing.
    const struct {
        // A band includes its top and excludes its bottom: recalculating section 1 removes 100 and
        // 200 but leaves 300, which belongs to section 2. An empty list means all sections, and
        // the order of the numbers does not matter.
        std::vector<std::size_t> sections;
        std::vector<int> after;
    } cases[] = {
        {{}, {}},
        {{0, 1, 2, 3}, {}},
        {{1}, {50, 300, 400, 600}},
        {{2, 0}, {100, 200, 600}},
        {{3}, {50, 100, 200, 300, 400}},
    };
    for (const auto& c : cases) {
        Single s;
        SetSections(s.page, {{0, {{0, S}}}, {100, {{0, D}}}, {300, {{0, D}}}, {500, {{0, S}}}});
        s.page.HorLinesAuto = {50, 100, 200, 300, 400, 600};
        s.doc.CalcPageSectHorLines(1, c.sections, {}, true, nullptr);
        EXPECT_EQ(s.page.HorLinesAuto, c.after);
        // Because the call is told to work from the current tokens, the page must not be drawn.
        EXPECT_EQ(s.doc.Drawing().calls.size(), 0u);
    }

    // Custom lines go to the custom list, the automatic one stays.
    Single s;
    SetSections(s.page, {{0, {{0, D}}}, {400, {{0, D}}}});
    s.page.RangeCSData->CustHorLinesEnabled = true;
    s.page.HorLinesAuto = {10};
    s.page.HorLinesCustom = {20, 30};
    SetGraphicLines(s.page, {70});
    // The parameters are matched to the sections in order and used instead of the sections' own
    // modes, which the test leaves untouched. Section 0 takes the graphic line at 70, which
    // replaces 20 and 30; section 1 finds no text row and adds nothing.
    s.doc.CalcPageSectHorLines(1, {}, {{Section::DocumentLines, 0, 0}, {Section::Standard, 0, 0}}, true, nullptr);
    EXPECT_EQ(s.page.HorLinesCustom, std::vector<int>{70});
    EXPECT_EQ(s.page.HorLinesAuto, std::vector<int>{10});

    // A page without table has nothing to calculate from.
    Single skipped;
    // This fixture keeps the section it got from StartMode. Even with a mode that needs no text, a
    // page without a table is refused.
    skipped.At(0).CalcMode = Section::DocumentLines;
    EXPECT_VUD_ERROR(skipped.doc.CalcPageSectHorLines(1, {}, {}, false, nullptr), ERR_WRONG_PARAM);
}

TEST(CustSpreadsheetRowLines, GraphicLinesWithShift)
{
    Single s;
    SetSections(s.page, {{0, {{0, S}}}, {100, {{0, D}}}, {400, {{0, D}}}, {700, {{0, S}}}});
    s.At(1).CalcMode = Section::DocumentLines;
    // The shift is subtracted: the graphic line at 110 becomes 100, just on the band's top, and
    // 300 becomes 290. The line at 95 lies above the band, and 420 and 500 lie below it.
    s.At(1).HorLinesShift = 10;
    SetGraphicLines(s.page, {110, 500, 95, 420, 300}, 2); // only the first two count
    s.doc.CalcPageSectHorLines(1, {}, {}, true, nullptr);
    EXPECT_EQ(s.page.HorLinesAuto, std::vector<int>{100});

    SetGraphicLines(s.page, {110, 500, 95, 420, 300});
    s.doc.CalcPageSectHorLines(1, {}, {}, true, nullptr);
    EXPECT_EQ(s.page.HorLinesAuto, (std::vector<int>{100, 290}));
    s.At(2).CalcMode = Section::DocumentLines;
    s.doc.CalcPageSectHorLines(1, {2}, {}, true, nullptr);
    // The last table reaches down only as far as the lowest text row:
    // without tokens its band ends at its top, so 420 and 500 are left out.
    EXPECT_EQ(s.page.HorLinesAuto, (std::vector<int>{100, 290}));
}

TEST(CustSpreadsheetRowLines, TextRowsFromTheSequentialTokens)
{
    const struct {
        // In the first case the last row at 650 gives 645, its position less the shift of 5. The
        // lines of the two rows before it are drawn into the gap towards the next row: 162 lies
        // between 152 and 190, 412 between 202 and 640. Row 2 has two tokens but yields one line.
        // In the second case row 1 is the last that counts, so nothing draws its line down and it
        // stays at 145.
        const char* name;
        int shift;
        std::vector<SeqToken> tokens;
        std::vector<int> lines;
    } cases[] = {
        {"rows pull the line before halfway down",
         5,
         {{1, 150, 1, 140, 152}, {2, 200, 1, 190, 202}, {2, 200, 2, 190, 202}, {3, 650, 1, 640, 652}},
         {162, 412, 645}},
        {"unmarked and image tokens do not count",
         5,
         {{1, 150, 1, 140, 152}, {2, 300, 1, 290, 302, false}, {3, 400, 1, 390, 402, true, Token::Image}},
         {145}},
        {"no shift: the conversion's own rows serve", 0, {{1, 150, 1, 140, 152}, {2, 200, 1, 190, 202}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Single s;
        SetSections(s.page, {{0, {{0, S}}}, {100, {{0, D}}}, {700, {{0, S}}}});
        s.At(1).HorLinesShift = c.shift;
        // A second table in another mode keeps the quick case away.
        s.page.RangeCSData->Sections.push_back(std::make_shared<Section>(750));
        s.page.RangeCSData->Sections.back()->VertLines.emplace_back(0, D);
        s.page.RangeCSData->Sections.back()->CalcMode = Section::DocumentLines;
        SetSequentialTokens(s.page, c.tokens);
        // Only section 1 is listed, yet the mode of the table added above still matters: the quick
        // case looks at the page's tables, not just at those asked for.
        s.doc.CalcPageSectHorLines(1, {1}, {}, true, nullptr);
        EXPECT_EQ(s.page.HorLinesAuto, c.lines);
        // The sequential copies keep their marks.
        EXPECT_TRUE(s.page.PageTokenizer->pSecondChain->bActive);
    }
}

TEST(CustSpreadsheetRowLines, KeyColumnCellsAndTheHeaderBand)
{
    // A line sits at the top of a row that has a token in the key column, less the shift: 200 less
    // 10 gives 190. Inside the header or footer band the shift is left out, so the row at 40 keeps
    // 40 under a header reaching to 50, and the row at 200 keeps 200 with the footer starting at
    // 150.
    const struct {
        const char* name;
        bool header;
        bool footer;
        std::vector<int> lines;
    } cases[] = {
        {"header band unshifted", true, false, {40, 190}},
        {"no header: the empty first row's line goes", false, false, {190}},
        {"footer band unshifted", false, true, {200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Single s;
        SetSections(s.page, {{0, {{0, D}, {100, D}}}});
        s.At(0).CalcMode = Section::KeyColumn;
        // Index 1 is the column that starts at the divider at 100, which the tokens call column 2.
        // The row at 300 has its token in column 1 and therefore yields no line in any of the
        // cases.
        s.At(0).HorLinesCalcKeyColumn = 1;
        s.At(0).HorLinesShift = 10;
        PageRangeProps& props = s.page.RangeCSData->RangeProps;
        props.UseHeader = c.header;
        props.HeaderPos = 50;
        props.UseFooter = c.footer;
        props.FooterPos = 150;
        SetSequentialTokens(s.page, {{1, 48, 2, 40, 48}, {2, 210, 2, 200, 210}, {3, 310, 1, 300, 310}});
        s.doc.CalcPageSectHorLines(1, {}, {}, true, nullptr);
        EXPECT_EQ(s.page.HorLinesAuto, c.lines);
    }
}

TEST(CustSpreadsheetRowLines, CountingCalculatesAndReadingNever)
{
    Single s;
    SetSections(s.page, {{0, {{0, S}}}, {100, {{0, D}}}, {400, {{0, D}}}});
    s.At(1).CalcMode = Section::DocumentLines;
    // Two lines fall in section 1, which takes graphic lines. The one at 450 falls in section 2,
    // which is still in the standard mode and must not pick it up.
    SetGraphicLines(s.page, {150, 250, 450});
    s.doc.UpdateSelectionAfterCSEdit(1);
    s.doc.Drawing().contents[1].tokens = {{Token::Text, 10, 120, 50, 130}};

    // Before any count, reading by index finds an empty list and fails. It must neither calculate
    // nor draw, so a caller has to ask for the number of lines first.
    EXPECT_VUD_ERROR_SEC(s.page.GetHorLinePos(0), ERR_WRONG_PARAM, 0);
    EXPECT_VUD_ERROR_SEC(s.page.GetHorLinePos(1, 0), ERR_WRONG_PARAM, 0);
    EXPECT_EQ(s.doc.Drawing().calls.size(), 0u);
    EXPECT_FALSE(s.page.HorLinesAutoCalculated);

    EXPECT_EQ(s.page.GetNumberOfHorLines(1, nullptr), 2u);
    // The first count draws the page once and sets the flag; the later counts, for the page or a
    // section, answer from the stored lines.
    EXPECT_EQ(s.doc.Drawing().CallsFor(1), 1u);
    EXPECT_TRUE(s.page.HorLinesAutoCalculated);
    EXPECT_EQ(s.page.GetNumberOfHorLines(nullptr), 2u);
    EXPECT_EQ(s.page.GetNumberOfHorLines(2, nullptr), 0u);
    EXPECT_EQ(s.doc.Drawing().CallsFor(1), 1u); // calculated once
    EXPECT_EQ(s.page.GetHorLinePos(1), 250);
    // The same line is reached with two kinds of index: across the page, or as section and index
    // within it. The lines of section 1 come first here, so both are 1.
    EXPECT_EQ(s.page.GetHorLinePos(1, 1), 250);
    EXPECT_VUD_ERROR_SEC(s.page.GetHorLinePos(2), ERR_WRONG_PARAM, 2);
    EXPECT_VUD_ERROR_SEC(s.page.GetHorLinePos(0, 0), ERR_WRONG_PARAM, 0);
    EXPECT_VUD_ERROR_SEC(s.page.GetNumberOfHorLines(3, nullptr), ERR_WRONG_PARAM, 3);
    // The page's tokens lost their selection marks after the calculation.
    ASSERT_NE(s.page.PageTokenizer, nullptr);
    for (const Token* t = s.page.PageTokenizer->pFirst; t; t = t->pNext)
        EXPECT_FALSE(t->bActive);

    // Graphic lines alone read no token, and the marks set for the drawing
    // go all the same.
    Single lines;
    SetSections(lines.page, {{0, {{0, S}}}, {100, {{0, D}}}, {400, {{0, D}}}});
    // With both tables on graphic lines the calculation has no use for text, but the selection
    // marks made for the drawing must still be cleared afterwards.
    lines.At(1).CalcMode = lines.At(2).CalcMode = Section::DocumentLines;
    SetGraphicLines(lines.page, {150});
    lines.doc.UpdateSelectionAfterCSEdit(1);
    lines.doc.Drawing().contents[1].tokens = {{Token::Text, 10, 120, 50, 130}};
    EXPECT_EQ(lines.page.GetNumberOfHorLines(nullptr), 1u);
    ASSERT_NE(lines.page.PageTokenizer, nullptr);
    // Without this the loop below would pass on an empty chain and prove nothing.
    ASSERT_NE(lines.page.PageTokenizer->pFirst, nullptr);
    for (const Token* t = lines.page.PageTokenizer->pFirst; t; t = t->pNext)
        EXPECT_FALSE(t->bActive);

    // Automatic lines are a calculated result and can't be edited one by one. The recalculation of
    // custom lines is refused as well, but with a different error code.
    EXPECT_VUD_ERROR(s.page.AddHorLine(5), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_VUD_ERROR(s.page.DeleteHorLine(0), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_VUD_ERROR(s.page.SetHorLinePos(0, 5), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_VUD_ERROR(s.page.RecalculateCustHorLines(false, {}, {}, nullptr), ERR_INCONSISTENCY);
}

TEST(CustSpreadsheetRowLines, CustomLinesSwitchedOnOffAndEdited)
{
    TestDocument doc({{600, 800, 0}, {600, 800, 0}}, NoAutoRotation());
    StartMode(doc);
    Page& first = *doc.GetPage(1);
    Page& second = *doc.GetPage(2);
    SetSections(first, {{0, {{0, S}}}, {100, {{0, D}}}, {400, {{0, D}}}});
    // The sections are set before the join, so that the joined range has them. From here on both
    // pages share one range, and a mode set through the first page holds for the second.
    JoinPages(doc, 1, 2);
    first.RangeCSData->Sections[1]->CalcMode = Section::DocumentLines;
    first.RangeCSData->Sections[2]->CalcMode = Section::DocumentLines;
    doc.UpdateSelectionAfterCSEdit(1);
    // No graphic line lies at 111, so finding it among the custom lines proves that they were
    // copied from the stored automatic ones and not calculated.
    first.HorLinesAuto = {111};
    first.HorLinesAutoCalculated = true;
    SetGraphicLines(second, {200, 500});

    first.EnableCustHorLines(nullptr);
    EXPECT_TRUE(second.IsCustHorLinesEnabled());
    EXPECT_EQ(first.HorLinesCustom, std::vector<int>{111}); // taken over
    // The line at 500 is missing because it falls in the last table, whose band ends at the lowest
    // text row, and this page has no text.
    EXPECT_EQ(second.HorLinesCustom, std::vector<int>{200});
    EXPECT_EQ(doc.Drawing().CallsFor(1), 0u);
    EXPECT_EQ(doc.Drawing().CallsFor(2), 1u);
    EXPECT_TRUE(first.RangeCSData->CustHorLinesCalculated);

    // A recalculation of one section of one page with its own parameters.
    second.RecalculateCustHorLines(false, {1}, {{Section::DocumentLines, 0, 50}}, nullptr);
    // The graphic line at 200 less the shift of 50. The next call, with a shift of 0, gives 200
    // again, so each run starts from the graphic lines and not from the custom lines it replaces.
    EXPECT_EQ(second.HorLinesCustom, std::vector<int>{150});
    EXPECT_EQ(first.HorLinesCustom, std::vector<int>{111});
    second.RecalculateCustHorLines(false, {1}, {{Section::DocumentLines, 0, 0}}, nullptr);
    EXPECT_EQ(second.HorLinesCustom, std::vector<int>{200});

    // Reading the automatic parameters is closed while custom lines are on.
    EXPECT_VUD_ERROR(first.GetHorLinesCalcMode(1), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // While custom lines are on, the automatic parameters can be neither read nor set, and the
    // automatic calculation is refused too.
    EXPECT_VUD_ERROR(first.SetHorLinesShift(1, 3), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_VUD_ERROR(first.CalcPageHorLinesAuto(true, nullptr), ERR_INCONSISTENCY);

    // Editing.
    EXPECT_EQ(second.AddHorLine(300), 1u);
    // Adding a position that is already there returns its index and makes no second line, so the
    // returned index does not tell whether the list grew.
    EXPECT_EQ(second.AddHorLine(300), 1u);
    EXPECT_EQ(second.HorLinesCustom, (std::vector<int>{200, 300}));
    EXPECT_EQ(second.AddHorLine(1, 400), 2u); // the band's bottom is accepted ...
    // Adding takes positions from 100 to 400 for section 1, while counting takes 100 up to but not
    // including 400. The line just added is therefore missing here and turns up in section 2.
    EXPECT_EQ(second.GetNumberOfHorLines(1, nullptr), 2u);
    EXPECT_EQ(second.GetNumberOfHorLines(2, nullptr), 1u); // ... and counted below
    EXPECT_VUD_ERROR_SEC(second.AddHorLine(1, 401), ERR_OUT_OF_RANGE, 401);
    EXPECT_VUD_ERROR_SEC(second.AddHorLine(1, 99), ERR_OUT_OF_RANGE, 99);
    EXPECT_VUD_ERROR_SEC(second.AddHorLine(-1), ERR_WRONG_PARAM, -1);
    EXPECT_VUD_ERROR_SEC(second.AddHorLine(3, 5), ERR_WRONG_PARAM, 3);
    EXPECT_EQ(second.AddHorLine(2, 800), 3u); // the last band's bottom: in no section
    EXPECT_EQ(second.GetNumberOfHorLines(2, nullptr), 1u);
    // The count for the page takes in the line at 800 that no section claims, so the section
    // counts need not add up to it.
    EXPECT_EQ(second.GetNumberOfHorLines(nullptr), 4u);
    second.DeleteHorLine(3);
    // Out of order after a move; the n-th line counts in list order.
    second.SetHorLinePos(0, 450);
    EXPECT_EQ(second.HorLinesCustom, (std::vector<int>{450, 300, 400}));
    // Section 2 covers 400 to 800 and holds 450 and 400. They are numbered as they stand in the
    // list and not by position, because moving a line does not sort the list.
    EXPECT_EQ(second.GetHorLinePos(2, 0), 450);
    EXPECT_EQ(second.GetHorLinePos(2, 1), 400);
    // The index is looked up within section 2, where 1 means the line at 400. After the move to 20
    // that line lies in section 0.
    second.SetHorLinePos(2, 1, 20); // may leave the band
    EXPECT_EQ(second.HorLinesCustom, (std::vector<int>{450, 300, 20}));
    second.DeleteHorLine(1, 0);
    EXPECT_EQ(second.HorLinesCustom, (std::vector<int>{450, 20}));
    // The line at 300 was the only one left in section 1, so index 0 no longer exists there.
    EXPECT_VUD_ERROR_SEC(second.DeleteHorLine(1, 0), ERR_WRONG_PARAM, 0);
    EXPECT_VUD_ERROR_SEC(second.DeleteHorLine(5), ERR_WRONG_PARAM, 5);
    EXPECT_VUD_ERROR_SEC(second.SetHorLinePos(0, -4), ERR_WRONG_PARAM, -4);
    EXPECT_VUD_ERROR_SEC(second.SetHorLinePos(9, 4), ERR_WRONG_PARAM, 9);
    EXPECT_VUD_ERROR_SEC(second.SetHorLinePos(2, 7, 4), ERR_WRONG_PARAM, 7);

    // Off and on again: the same custom lines, nothing calculated.
    const std::size_t draws = doc.Drawing().calls.size();
    // Custom lines are still on, so this call must change nothing.
    first.EnableCustHorLines(nullptr);
    first.DisableCustHorLines();
    EXPECT_FALSE(second.IsCustHorLinesEnabled());
    EXPECT_EQ(first.GetHorLinesCalcMode(1), Section::DocumentLines);
    // The range still has its calculated flag from the first switch, so the edited lines come back
    // instead of being calculated afresh or copied from the automatic ones.
    first.EnableCustHorLines(nullptr);
    EXPECT_EQ(second.HorLinesCustom, (std::vector<int>{450, 20}));
    EXPECT_EQ(doc.Drawing().calls.size(), draws);
}

TEST(CustSpreadsheetRowLines, CancelledSwitchLeavesTheRangeHalfInitialised)
{
    TestDocument doc({{600, 800, 0}, {600, 800, 0}, {600, 800, 0}}, NoAutoRotation());
    StartMode(doc);
    Page& first = *doc.GetPage(1);
    SetSections(first, {{0, {{0, D}}}, {500, {{0, D}}}});
    first.RangeCSData->Sections[0]->CalcMode = Section::DocumentLines;
    JoinPages(doc, 1, 3);
    doc.UpdateSelectionAfterCSEdit(1);
    // The line's position tells the pages apart: 10, 20 and 30 for pages 1 to 3, all inside the
    // first section.
    for (PageNumber p = 1; p <= 3; ++p)
        SetGraphicLines(*doc.GetPage(p), {static_cast<double>(p * 10)});

    RecordingMonitor cancel;
    cancel.cancelAfter = 1; // after the first page's step
    EXPECT_VUD_ERROR(first.EnableCustHorLines(&cancel), ERR_ABORTED);
    // Enabled but not calculated is the state a cancelled switch leaves behind. Code that reads
    // custom lines must not take the first flag as proof that every page has its lines.
    EXPECT_TRUE(first.RangeCSData->CustHorLinesEnabled);
    EXPECT_FALSE(first.RangeCSData->CustHorLinesCalculated);
    EXPECT_EQ(first.HorLinesCustom, std::vector<int>{10}); // pages done keep their lines
    EXPECT_TRUE(doc.GetPage(3)->HorLinesCustom.empty());
    first.EnableCustHorLines(nullptr); // on already: returns at once
    EXPECT_TRUE(doc.GetPage(3)->HorLinesCustom.empty());
    // Switching off is needed to get out of that state: the next switch finds the calculated flag
    // unset and runs through the pages again.
    first.DisableCustHorLines();
    first.EnableCustHorLines(nullptr);
    EXPECT_EQ(doc.GetPage(3)->HorLinesCustom, std::vector<int>{30});
    EXPECT_TRUE(first.RangeCSData->CustHorLinesCalculated);
}

TEST(CustSpreadsheetRowLines, CalculationParameters)
{
    using Mode = Section::HorLinesCalcMode;
    // The key is checked in key column mode and ignored otherwise: 5 passes in standard mode,
    // while 3 is refused with three dividers. A refused call leaves mode, key and shift as they
    // were, even if the shift alone was valid. Leaving key column mode sets the key back to 0. The
    // stored lines are declared out of date when one of the values really changes.
    const struct {
        const char* name;
        Mode mode0;
        std::size_t key0;
        int shift0;
        Mode mode;
        std::size_t key;
        int shift;
        ErrorCode code;
        Mode modeAfter;
        std::size_t keyAfter;
        int shiftAfter;
        bool cleared;
    } cases[] = {
        {"same mode and shift, key ignored", Section::Standard, 0, 4, Section::Standard, 5, 4, ERR_SUCCESS,
         Section::Standard, 0, 4, false},
        {"key column past the lines", Section::Standard, 0, 4, Section::KeyColumn, 3, 9, ERR_WRONG_PARAM,
         Section::Standard, 0, 4, false},
        {"key column mode", Section::Standard, 0, 4, Section::KeyColumn, 2, 9, ERR_SUCCESS, Section::KeyColumn, 2, 9,
         true},
        {"other key, same mode", Section::KeyColumn, 1, 4, Section::KeyColumn, 2, 4, ERR_SUCCESS, Section::KeyColumn, 2,
         4, true},
        {"same key and shift", Section::KeyColumn, 1, 4, Section::KeyColumn, 1, 4, ERR_SUCCESS, Section::KeyColumn, 1,
         4, false},
        {"bad key while in key mode", Section::KeyColumn, 1, 4, Section::KeyColumn, 7, 4, ERR_WRONG_PARAM,
         Section::KeyColumn, 1, 4, false},
        {"graphic lines", Section::KeyColumn, 1, 4, Section::DocumentLines, 2, 6, ERR_SUCCESS, Section::DocumentLines,
         0, 6, true},
        {"shift only", Section::Standard, 0, 4, Section::Standard, 0, 5, ERR_SUCCESS, Section::Standard, 0, 5, true},
        {"unknown mode", Section::Standard, 0, 4, static_cast<Mode>(5), 0, 4, ERR_WRONG_PARAM, Section::Standard, 0, 4,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Single s;
        SetSections(s.page, {{0, {{0, D}, {100, D}, {200, D}}}});
        s.At(0).CalcMode = c.mode0;
        s.At(0).HorLinesCalcKeyColumn = c.key0;
        s.At(0).HorLinesShift = c.shift0;
        s.page.HorLinesAuto = {1};
        s.page.HorLinesAutoCalculated = true;
        if (c.code == ERR_SUCCESS)
            s.page.SetHorLinesCalcParams(0, c.mode, c.key, c.shift);
        else
            EXPECT_VUD_ERROR(s.page.SetHorLinesCalcParams(0, c.mode, c.key, c.shift), c.code);
        Mode mode;
        // The starting values differ from what any case expects, so a getter that failed to write
        // them would be noticed. The key in particular must come back as 0 outside key column
        // mode.
        std::size_t key = 99;
        int shift = 0;
        s.page.GetHorLinesCalcParams(0, mode, key, shift);
        EXPECT_EQ(mode, c.modeAfter);
        EXPECT_EQ(key, c.keyAfter);
        EXPECT_EQ(shift, c.shiftAfter);
        EXPECT_EQ(s.page.HorLinesAutoCalculated, !c.cleared);
    }

    Single s;
    SetSections(s.page, {{0, {{0, D}, {100, D}}}});
    s.At(0).HorLinesCalcKeyColumn = 1;
    s.page.SetHorLinesCalcMode(0, Section::KeyColumn);
    // Switching to key column mode starts at column 0, even though the field held 1 beforehand.
    // The key has to be set after the mode.
    EXPECT_EQ(s.page.GetHorLinesCalcKeyColumn(0), 0u);
    s.page.SetHorLinesCalcKeyColumn(0, 1);
    EXPECT_EQ(s.page.GetHorLinesCalcKeyColumn(0), 1u);
    EXPECT_VUD_ERROR_SEC(s.page.SetHorLinesCalcKeyColumn(0, 2), ERR_WRONG_PARAM, 2);
    s.page.SetHorLinesCalcMode(0, Section::DocumentLines);
    // Outside key column mode the key can be neither read nor set. The extra error value is 0 when
    // reading and 1 when setting.
    EXPECT_VUD_ERROR_SEC(s.page.GetHorLinesCalcKeyColumn(0), ERR_OBJ_NOT_SUPPORTED_OPERATION, 0);
    EXPECT_VUD_ERROR_SEC(s.page.SetHorLinesCalcKeyColumn(0, 0), ERR_OBJ_NOT_SUPPORTED_OPERATION, 1);
    EXPECT_VUD_ERROR_SEC(s.page.GetHorLinesCalcMode(1), ERR_WRONG_PARAM, 1);
    EXPECT_VUD_ERROR_SEC(s.page.SetHorLinesCalcMode(0, static_cast<Mode>(3)), ERR_WRONG_PARAM, 3);

    s.page.HorLinesAutoCalculated = true;
    s.page.SetHorLinesCalcMode(0, Section::DocumentLines); // equal: nothing
    s.page.SetHorLinesShift(0, 0);
    EXPECT_TRUE(s.page.HorLinesAutoCalculated);
    // A negative shift is allowed. Being a real change it also drops the calculated flag, which
    // the two equal values before it left alone.
    s.page.SetHorLinesShift(0, -2);
    EXPECT_EQ(s.page.GetHorLinesShift(0), -2);
    EXPECT_FALSE(s.page.HorLinesAutoCalculated);
}

TEST(CustSpreadsheetRowLines, ScopeGuardRestoresTheAutomaticLines)
{
    Single s;
    const Page::Ptr page = s.doc.GetPage(1);
    page->HorLinesAuto = {1, 2};
    page->HorLinesAutoCalculated = true;
    {
        // The guard takes a copy of the lines and the flag when it is made and puts both back when
        // it is destroyed, so the inner block has to end before the result can be checked.
        Page::AutoHorLinesAutoRestore guard(page);
        page->HorLinesAuto = {9};
        page->HorLinesAutoCalculated = false;
    }
    EXPECT_EQ(page->HorLinesAuto, (std::vector<int>{1, 2}));
    EXPECT_TRUE(page->HorLinesAutoCalculated);
    {
        // Without a page the guard has nothing to restore, and its destructor must cope with that.
        // The change made during its lifetime therefore stays.
        Page::AutoHorLinesAutoRestore guard{Page::Ptr()};
        EXPECT_EQ(guard.SavedPage, nullptr);
        page->HorLinesAuto = {9};
    }
    EXPECT_EQ(page->HorLinesAuto, std::vector<int>{9});
}
