// The custom spreadsheet structure edited through a page: sections, column
// lines, the clearing of row lines after edits, the skipped-page reset,
// header and footer bands, split mode and tables drawn as rectangles.

#include "CustSpreadsheetTestSupport.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace CustSpreadsheetTest;

namespace {

// One-letter names keep the column tables below short. Skip decides most outcomes here: a page
// whose columns are all S counts as skipped, while D and T behave alike for row lines, as the case
// that changes default to text shows.
const VertLine::ColumnType D = VertLine::Default, T = VertLine::Text, S = VertLine::Skip;

// Two 600 x 800 pages forming one range, plus a third page of its own.
struct Fixture {
    // Declared ahead of the two references because members are initialised in declaration order,
    // and page and other are bound to objects that doc owns. Page numbers passed to GetPage start
    // at 1.
    TestDocument doc{{{600, 800, 0}, {600, 800, 0}, {600, 800, 0}}, NoAutoRotation()};
    Page& page;
    Page& other;

    Fixture() : page(*doc.GetPage(1)), other(*doc.GetPage(2))
    {
        // At() and many tests reach straight into RangeCSData, which is null as long as the mode
        // has not been started. Joining makes pages 1 and 2 work on one structure, so an edit made
        // through page can be checked through other.
        StartMode(doc);
        JoinPages(doc, 1, 2);
    }

    // Uses at() so that a wrong index throws instead of reading past the list. An index holds just
    // until the next structural edit: a section added higher up shifts the ones below it.
    Section& At(std::size_t index) { return *page.RangeCSData->Sections.at(index); }

    // Automatic row lines on both pages of the range and on the third page.
    void PlantRowLines()
    {
        for (const Page::Ptr& p : doc.Pages) {
            // Written straight into the fields so that no edit method runs. List and flag are set
            // together because RangeLinesCleared checks both. Tests call this after arranging the
            // structure and just before the edit under test.
            p->HorLinesAuto = {11, 22};
            p->HorLinesAutoCalculated = true;
        }
    }
    // Not the opposite of RangeLinesCleared: if one page of the range lost its lines and the other
    // did not, both functions return false. That is why the table-driven tests check the two of
    // them.
    bool RangeLinesKept() const { return page.HorLinesAutoCalculated && other.HorLinesAutoCalculated; }
    bool RangeLinesCleared() const
    {
        // Page 3 must still have its lines, which catches a clearing that spills out of the range.
        // PlantRowLines has to run first, since it is what sets the flag on page 3.
        return !page.HorLinesAutoCalculated && !other.HorLinesAutoCalculated && page.HorLinesAuto.empty() &&
               other.HorLinesAuto.empty() && doc.GetPage(3)->HorLinesAutoCalculated;
    }
    // A selection that no structure would give: it stays when no update runs.
    void PlantSelection() { doc.Selections[1] = {Document::Selection{1, 2, 3, 4}}; }
    bool SelectionKept() const
    {
        // Looks the entry up with find because operator[] would insert an empty one and is not
        // available in a const method. The planted Top of 1 identifies the selection; a selection
        // update would have replaced or removed it.
        const auto entry = doc.Selections.find(1);
        return entry != doc.Selections.end() && entry->second.size() == 1 && entry->second[0].Top == 1;
    }
};

} // namespace

// The mode is not started here, so the check for it has to come before argument checks.
// DeleteSection(1), for example, names a section that does not exist and would otherwise be
// refused with ERR_WRONG_PARAM and 1.
TEST(CustSpreadsheetPage, EveryOperationNeedsTheMode)
{
    TestDocument doc({{600, 800, 0}});
    Page& p = *doc.GetPage(1);
    Page::HitCounts hits;
    Section::HorLinesCalcMode mode;
    std::size_t key;
    int shift;
    const std::vector<std::function<void()>> calls = {
        [&] { p.IsSkipped(); },
        [&] { p.MakeSkipped(); },
        [&] { p.GetNumberOfSections(); },
        [&] { p.AddSection(10); },
        [&] { p.DeleteSection(1); },
        [&] { p.GetSectTopPos(0); },
        [&] { p.SetSectTopPos(1, 5); },
        [&] { p.GetSectBottomPos(0); },
        [&] { p.SetSectBottomPos(0, 5); },
        [&] { p.IsSkippedSection(0); },
        [&] { p.OptimizeSection(0); },
        [&] { p.OptimizeStructure(true); },
        [&] { p.ClearHorLinesAutoPage(); },
        [&] { p.ClearHorLinesAutoRange(); },
        [&] { p.ClearAndDisableHorLinesCustomRange(); },
        [&] { p.CopyStructureFrom(1); },
        [&] { p.CopyStructureTo(1); },
        [&] { p.IsFirstInRange(); },
        [&] { p.IsLastInRange(); },
        [&] { p.ExcludeFromTheRange(true); },
        [&] { p.GetVertLinesMaxNum(); },
        [&] { p.RecalculateVertLines(nullptr); },
        [&] { p.RecalculateVertLines(0, nullptr); },
        [&] { p.GetNumberOfVertLines(0); },
        [&] { p.AddVertLine(0, 5, D); },
        [&] { p.DeleteVertLine(0, 1); },
        [&] { p.GetVertLinePos(0, 0); },
        [&] { p.SetVertLinePos(0, 0, 0); },
        [&] { p.GetVertLineColumnType(0, 0); },
        [&] { p.SetVertLineColumnType(0, 0, D); },
        [&] { p.GetVertLines(0); },
        [&] {
            p.SetVertLines(0, {{0, D}});
        },
        [&] { p.GetVertLineHitCounts(0, hits); },
        [&] { p.CalcPageHorLinesAuto(true, nullptr); },
        [&] { p.EnableCustHorLines(nullptr); },
        [&] { p.RecalculateCustHorLines(true, {}, {}, nullptr); },
        [&] { p.IsCustHorLinesEnabled(); },
        [&] { p.DisableCustHorLines(); },
        [&] { p.GetNumberOfHorLines(nullptr); },
        [&] { p.GetNumberOfHorLines(0, nullptr); },
        [&] { p.GetHorLinePos(0); },
        [&] { p.GetHorLinePos(0, 0); },
        [&] { p.AddHorLine(5); },
        [&] { p.AddHorLine(0, 5); },
        [&] { p.DeleteHorLine(0); },
        [&] { p.DeleteHorLine(0, 0); },
        [&] { p.SetHorLinePos(0, 5); },
        [&] { p.SetHorLinePos(0, 0, 5); },
        [&] { p.GetHorLinesCalcParams(0, mode, key, shift); },
        [&] { p.SetHorLinesCalcParams(0, Section::Standard, 0, 0); },
        [&] { p.GetHorLinesCalcMode(0); },
        [&] { p.SetHorLinesCalcMode(0, Section::KeyColumn); },
        [&] { p.GetHorLinesCalcKeyColumn(0); },
        [&] { p.SetHorLinesCalcKeyColumn(0, 0); },
        [&] { p.GetHorLinesShift(0); },
        [&] { p.SetHorLinesShift(0, 3); },
        [&] { p.GetUseHeader(); },
        [&] { p.SetUseHeader(true); },
        [&] { p.GetUseFooter(); },
        [&] { p.SetUseFooter(true); },
        [&] { p.GetShowFirstHeader(); },
        [&] { p.SetShowFirstHeader(true); },
        [&] { p.GetShowLastFooter(); },
        [&] { p.SetShowLastFooter(true); },
        [&] { p.GetHeaderPos(); },
        [&] { p.SetHeaderPos(3); },
        [&] { p.GetFooterPos(); },
        [&] { p.SetFooterPos(30); },
        [&] { p.GetEvenPagesShift(); },
        [&] { p.SetEvenPagesShift(3); },
        [&] { p.GetSplitMode(); },
        [&] { p.SetSplitMode(PageRangeProps::SplitAlways); },
        [&] { p.AddTable(0, 0, 10, 10, false, nullptr); },
    };
    // The trace prints the zero-based place in the list, so a failure with 6 means SetSectTopPos.
    // Inserting a call in the middle shifts the numbers behind it.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_VUD_ERROR_SEC(calls[i](), ERR_OBJ_NOT_SUPPORTED_OPERATION, 0);
    }
    // A refused call must leave nothing behind: neither a selection entry nor range data created
    // on demand.
    EXPECT_TRUE(doc.Selections.empty());
    EXPECT_EQ(p.RangeCSData, nullptr);
}

TEST(CustSpreadsheetPage, AddingSections)
{
    // Starting point: one section with its top at 0 whose column is skipped. Asking for a section
    // at 0 therefore finds the existing one, and its type is not turned into a table column.
    Fixture f;
    EXPECT_TRUE(f.page.IsSkipped());
    EXPECT_EQ(f.page.AddSection(0), 0u); // exists: nothing changes
    EXPECT_TRUE(f.page.IsSkipped());
    EXPECT_TRUE(f.page.GetPageRotationEnabled());
    EXPECT_VUD_ERROR_SEC(f.page.AddSection(-1), ERR_WRONG_PARAM, -1);

    // The result is the section's place in top-to-bottom order. The new section gets a single
    // default column starting at 0, which is enough to stop the page from being skipped.
    EXPECT_EQ(f.page.AddSection(300), 1u);
    EXPECT_EQ(Tops(f.page), (std::vector<int>{0, 300}));
    EXPECT_EQ(Positions(f.At(1)), std::vector<int>{0});
    EXPECT_EQ(Types(f.At(1)), std::vector<VertLine::ColumnType>{D});
    EXPECT_FALSE(f.page.IsSkipped());
    EXPECT_FALSE(f.other.GetPageRotationEnabled()); // the range shares one rotation now
    EXPECT_EQ(f.page.GetSectBottomPos(1), 800);
    // Page 2 gets a selection although the edit went through page 1. It starts at 300 because the
    // skipped section above contributes nothing.
    ASSERT_EQ(f.doc.Selections.count(2), 1u);
    EXPECT_EQ(f.doc.Selections[2][0].Top, 300);

    EXPECT_EQ(f.page.AddSection(300), 1u);
    EXPECT_EQ(f.page.AddSection(500), 2u);
    // Inserted between 0 and 300, so it takes index 1 and pushes 300 to index 2 and 500 to index
    // 3. A section's bottom is the top of the next one: section 1 ended at 800 while it was the
    // last and now ends at 300.
    EXPECT_EQ(f.page.AddSection(100), 1u);
    EXPECT_EQ(Tops(f.other), (std::vector<int>{0, 100, 300, 500}));
    EXPECT_EQ(f.page.GetSectBottomPos(1), 300);
    EXPECT_EQ(f.page.GetNumberOfSections(), 4u);
    EXPECT_VUD_ERROR_SEC(f.page.GetSectBottomPos(4), ERR_WRONG_PARAM, 4);
    EXPECT_VUD_ERROR_SEC(f.page.GetSectTopPos(4), ERR_WRONG_PARAM, 4);
}

TEST(CustSpreadsheetPage, MovingSectionBoundaries)
{
    // Tops are 0, 100 and 500 in these cases. A boundary has to stay strictly between its
    // neighbours, so the one at 100 may go from 1 to 499. The bottom of section 0 is that same
    // boundary, which is why 0 and 500 are refused there too. The last field is the offending
    // index or position, or 0 where the operation itself is not supported.
    const struct {
        const char* name;
        std::function<void(Page&)> call;
        ErrorCode code;
        long long sec;
    } refused[] = {
        {"top of a missing section", [](Page& p) { p.SetSectTopPos(3, 400); }, ERR_WRONG_PARAM, 3},
        {"top of section 0", [](Page& p) { p.SetSectTopPos(0, 10); }, ERR_OBJ_NOT_SUPPORTED_OPERATION, 0},
        {"top onto the section above", [](Page& p) { p.SetSectTopPos(1, 0); }, ERR_WRONG_PARAM, 0},
        {"top onto the section below", [](Page& p) { p.SetSectTopPos(1, 500); }, ERR_WRONG_PARAM, 500},
        {"bottom of the last section", [](Page& p) { p.SetSectBottomPos(2, 600); }, ERR_OBJ_NOT_SUPPORTED_OPERATION, 0},
        {"bottom of a missing section", [](Page& p) { p.SetSectBottomPos(5, 600); }, ERR_WRONG_PARAM, 5},
        {"bottom onto the own top", [](Page& p) { p.SetSectBottomPos(0, 0); }, ERR_WRONG_PARAM, 0},
        {"bottom onto the top after next", [](Page& p) { p.SetSectBottomPos(0, 500); }, ERR_WRONG_PARAM, 500},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so that a refusal which did change something cannot
        // affect the next one. Lines and selection are planted after the sections, directly before
        // the call.
        Fixture f;
        SetSections(f.page, {{0, {{0, S}}}, {100, {{0, D}}}, {500, {{0, S}}}});
        f.PlantRowLines();
        f.PlantSelection();
        EXPECT_VUD_ERROR_SEC(c.call(f.page), c.code, c.sec);
        EXPECT_EQ(Tops(f.page), (std::vector<int>{0, 100, 500}));
        EXPECT_TRUE(f.RangeLinesKept());
        EXPECT_TRUE(f.SelectionKept());
    }

    // An equal value changes nothing: no clearing, no selection update.
    Fixture f;
    SetSections(f.page, {{0, {{0, S}}}, {100, {{0, D}}}, {500, {{0, S}}}});
    f.PlantRowLines();
    f.PlantSelection();
    f.page.SetSectTopPos(1, 100);
    f.page.SetSectBottomPos(1, 500);
    EXPECT_TRUE(f.RangeLinesKept());
    EXPECT_TRUE(f.SelectionKept());
    f.page.SetSectTopPos(1, 150);
    // The bottom of section 1 is stored as the top of section 2, so this moves 500 to 450. Both
    // boundaries separate a skipped section from a table, which is why the row lines go, and the
    // selection follows the table from 150 to 450.
    f.page.SetSectBottomPos(1, 450);
    EXPECT_EQ(Tops(f.other), (std::vector<int>{0, 150, 450}));
    EXPECT_TRUE(f.RangeLinesCleared());
    EXPECT_EQ(f.doc.Selections[1][0].Top, 150);
    EXPECT_EQ(f.doc.Selections[1][0].Bottom, 450);

    // The last section reaches the page's bottom as displayed.
    TestDocument turned({{600, 800, 90}}, NoAutoRotation());
    StartMode(turned);
    // A 600 x 800 page turned by 90 is shown 800 wide and 600 high, so the last section ends at
    // 600, not at 800.
    EXPECT_EQ(turned.GetPage(1)->GetSectBottomPos(0), 600);
}

TEST(CustSpreadsheetPage, RowLinesClearedByTheSectionsOnBothSidesOfAMovedBoundary)
{
    using Mode = Section::HorLinesCalcMode;
    // The rule behind the table: row lines stay when both sections are skipped, or when both are
    // tables in the same mode and that mode is not KeyColumn. They go when one side is skipped and
    // the other is not, when the modes differ, or when both use a key column.
    const struct {
        bool skipAbove;
        Mode above;
        bool skipBelow;
        Mode below;
        bool cleared;
    } cases[] = {
        {true, Section::Standard, true, Section::Standard, false},
        {true, Section::Standard, false, Section::Standard, true},
        {false, Section::Standard, true, Section::Standard, true},
        {false, Section::Standard, false, Section::Standard, false},
        {false, Section::DocumentLines, false, Section::DocumentLines, false},
        {false, Section::KeyColumn, false, Section::KeyColumn, true},
        {false, Section::Standard, false, Section::DocumentLines, true},
        {false, Section::KeyColumn, false, Section::Standard, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skipAbove << c.above << c.skipBelow << c.below);
        // Three ways to the same decision: moving the top of section 2, moving the bottom of
        // section 1, and calling the clearing step directly. The index given to the direct call is
        // the section above the boundary.
        for (int way = 0; way < 3; ++way) {
            Fixture f;
            SetSections(f.page, {{0, {{0, S}}}, {100, {{0, c.skipAbove ? S : D}}}, {300, {{0, c.skipBelow ? S : D}}}});
            f.At(1).CalcMode = c.above;
            f.At(2).CalcMode = c.below;
            f.PlantRowLines();
            if (way == 0)
                f.page.SetSectTopPos(2, 350);
            else if (way == 1)
                f.page.SetSectBottomPos(1, 250);
            else
                f.page.ClearHorLinesAutoAfterSectEdit(1);
            EXPECT_EQ(f.RangeLinesCleared(), c.cleared) << way;
            EXPECT_EQ(f.RangeLinesKept(), !c.cleared) << way;
        }
    }
    Fixture f;
    // The fixture has a single section, so there is no boundary below section 0 to judge. That is
    // reported as an inconsistency, not as a wrong parameter.
    EXPECT_VUD_ERROR_SEC(f.page.ClearHorLinesAutoAfterSectEdit(0), ERR_INCONSISTENCY, 0);
}

TEST(CustSpreadsheetPage, DeletingTheLastTableResetsTheRange)
{
    Fixture f;
    SetSections(f.page, {{0, {{0, S}}}, {100, {{0, D}}}, {300, {{0, S}, {50, D}}}});
    f.page.RangeCSData->PageRotationEnabled = false;
    // This reference is read again after both deletions, so the reset has to write into the
    // existing RangeProps; replacing the RangeCSData object would leave the reference dangling.
    PageRangeProps& props = f.page.RangeCSData->RangeProps;
    props.UseHeader = props.UseFooter = true;
    props.HeaderPos = 40;
    props.FooterPos = 700;
    props.ShiftEvenPages = 8;
    f.page.RangeCSData->CustHorLinesEnabled = f.page.RangeCSData->CustHorLinesCalculated = true;
    f.page.HorLinesCustom = {5};
    f.other.HorLinesCustom = {6};
    f.PlantRowLines();

    // Section 0 exists but cannot be deleted, because the structure has to begin at 0. Index 3 is
    // one past the last section.
    EXPECT_VUD_ERROR_SEC(f.page.DeleteSection(0), ERR_WRONG_PARAM, 0);
    EXPECT_VUD_ERROR_SEC(f.page.DeleteSection(3), ERR_WRONG_PARAM, 3);

    f.page.DeleteSection(1); // the table above the other table: nothing resets
    EXPECT_EQ(Tops(f.page), (std::vector<int>{0, 300}));
    EXPECT_TRUE(f.page.RangeCSData->CustHorLinesEnabled);
    EXPECT_EQ(props.HeaderPos, 40);

    // Index 1 is now the former section 2, the last one with a column that is not skipped. Its
    // removal leaves a skipped page, and that triggers the reset of properties, custom row lines,
    // automatic row lines and rotation.
    f.page.DeleteSection(1);
    EXPECT_EQ(Tops(f.page), std::vector<int>{0});
    EXPECT_TRUE(f.page.IsSkipped());
    // The whole property object is compared, so a property left out of the reset shows up too.
    // FooterPos is set separately: on this 800 high page the reset gives 788, which is 12 less
    // than the height.
    EXPECT_EQ(props, [] {
        PageRangeProps expected(false);
        expected.FooterPos = 788;
        return expected;
    }());
    EXPECT_FALSE(f.page.RangeCSData->CustHorLinesEnabled);
    EXPECT_FALSE(f.page.RangeCSData->CustHorLinesCalculated);
    EXPECT_TRUE(f.page.HorLinesCustom.empty());
    EXPECT_TRUE(f.other.HorLinesCustom.empty());
    EXPECT_TRUE(f.RangeLinesCleared());
    EXPECT_TRUE(f.page.RangeCSData->PageRotationEnabled);
    // The page's entry is gone from the map altogether; an empty list left under the key would
    // fail here.
    EXPECT_EQ(f.doc.Selections.count(1), 0u);

    // MakeSkipped keeps the properties and row lines.
    Fixture g;
    SetSections(g.page, {{0, {{0, D}}}, {100, {{0, D}}}});
    g.page.RangeCSData->PageRotationEnabled = false;
    g.page.RangeCSData->RangeProps.UseHeader = true;
    g.PlantRowLines();
    // Both tables collapse into one skipped section at 0 and the pages get their own rotations
    // back, as after deleting the last table. Unlike that deletion, the header setting and the row
    // lines survive.
    g.page.MakeSkipped();
    EXPECT_EQ(Tops(g.page), std::vector<int>{0});
    EXPECT_TRUE(g.page.IsSkipped());
    EXPECT_TRUE(g.page.RangeCSData->PageRotationEnabled);
    EXPECT_TRUE(g.page.RangeCSData->RangeProps.UseHeader);
    EXPECT_TRUE(g.RangeLinesKept());

    // A structure must hold at least one section. With the list emptied by force, IsSkipped
    // reports the broken state instead of answering true or false.
    g.page.RangeCSData->Sections.clear();
    EXPECT_VUD_ERROR(g.page.IsSkipped(), ERR_INCONSISTENCY);
}

TEST(CustSpreadsheetPage, OptimizeStructureMergesSkippedNeighbours)
{
    using Shapes = std::initializer_list<SectionShape>;
    // Neighbouring skipped sections merge into the topmost one: 100, 200 and 300 become 100. A
    // skipped section between two tables stays. Skipped columns inside a section merge just when
    // the flag asks for it, and that counts as a change even though the tops remain the same.
    const struct {
        Shapes sections;
        bool optimizeSections;
        bool changed;
        std::vector<int> tops;
    } cases[] = {
        {Shapes{{0, {{0, D}}}, {100, {{0, S}}}, {200, {{0, S}}}, {300, {{0, S}}}}, false, true, {0, 100}},
        {Shapes{{0, {{0, D}}}, {100, {{0, S}}}, {200, {{0, D}}}}, false, false, {0, 100, 200}},
        {Shapes{{0, {{0, D}, {10, S}, {20, S}}}}, false, false, {0}},
        {Shapes{{0, {{0, D}, {10, S}, {20, S}}}}, true, true, {0}},
    };
    for (const auto& c : cases) {
        Fixture f;
        SetSections(f.page, c.sections);
        f.PlantRowLines();
        f.PlantSelection();
        EXPECT_EQ(f.page.OptimizeStructure(c.optimizeSections), c.changed);
        EXPECT_EQ(Tops(f.page), c.tops);
        // Merging skipped areas does not alter what is a table, so row lines and selections stay
        // as planted even when the method returns true.
        EXPECT_TRUE(f.RangeLinesKept());
        EXPECT_TRUE(f.SelectionKept());
    }
    Fixture f;
    SetSections(f.page, {{0, {{0, D}, {10, S}, {20, S}}}});
    EXPECT_TRUE(f.page.OptimizeSection(0));
    // The first call has already merged the skipped columns at 10 and 20, so nothing is left to do
    // and the result is false.
    EXPECT_FALSE(f.page.OptimizeSection(0));
    EXPECT_VUD_ERROR_SEC(f.page.OptimizeSection(1), ERR_WRONG_PARAM, 1);
}

TEST(CustSpreadsheetPage, AddingAndDeletingColumnLinesMovesTheKeyColumn)
{
    Fixture f;
    SetSections(f.page, {{0, {{0, S}, {100, D}, {200, D}, {300, S}}}});
    f.At(0).CalcMode = Section::KeyColumn;
    // The key column is kept as an index into VertLines, here the line at 200. Edits in front of
    // it must shift the index, or the mode would silently follow a different column.
    f.At(0).HorLinesCalcKeyColumn = 2;

    EXPECT_EQ(f.page.AddVertLine(0, 200, S), 2u); // exists: keeps its type
    EXPECT_EQ(f.At(0).VertLines[2].Type, D);
    EXPECT_EQ(f.At(0).HorLinesCalcKeyColumn, 2u);
    EXPECT_VUD_ERROR_SEC(f.page.AddVertLine(1, 50, D), ERR_WRONG_PARAM, 1);
    EXPECT_VUD_ERROR_SEC(f.page.AddVertLine(0, -2, D), ERR_WRONG_PARAM, -2);

    EXPECT_EQ(f.page.AddVertLine(0, 250, D), 3u); // behind the key column
    EXPECT_EQ(f.At(0).HorLinesCalcKeyColumn, 2u);
    // The new line lands at index 1, so the key index goes from 2 to 3 and still means the line at
    // 200. The line added at 250 came after it and left the index alone.
    EXPECT_EQ(f.page.AddVertLine(0, 50, T), 1u); // in front of it
    EXPECT_EQ(f.At(0).HorLinesCalcKeyColumn, 3u);
    EXPECT_EQ(Positions(f.At(0)), (std::vector<int>{0, 50, 100, 200, 250, 300}));
    EXPECT_EQ(f.page.GetVertLinesMaxNum(), 6u);

    f.page.DeleteVertLine(0, 1); // in front of the key column
    EXPECT_EQ(f.At(0).HorLinesCalcKeyColumn, 2u);
    EXPECT_EQ(f.At(0).CalcMode, Section::KeyColumn);
    // The lines are now 0, 100, 200, 250 and 300, so index 3 is the one at 250.
    f.page.DeleteVertLine(0, 3); // behind it
    EXPECT_EQ(f.At(0).HorLinesCalcKeyColumn, 2u);
    f.PlantRowLines();
    // With its key column gone the section cannot stay in KeyColumn mode and falls back to
    // Standard.
    f.page.DeleteVertLine(0, 2); // the key column itself
    EXPECT_EQ(f.At(0).CalcMode, Section::Standard);
    EXPECT_TRUE(f.RangeLinesCleared()); // lines of the key column do not fit the new mode
    EXPECT_EQ(Positions(f.At(0)), (std::vector<int>{0, 100, 300}));

    // The left edge stays.
    EXPECT_VUD_ERROR_SEC(f.page.DeleteVertLine(0, 0), ERR_WRONG_PARAM, 0);
    EXPECT_VUD_ERROR_SEC(f.page.SetVertLinePos(0, 0, 5), ERR_WRONG_PARAM, 5);
    EXPECT_VUD_ERROR_SEC(f.page.DeleteVertLine(0, 3), ERR_WRONG_PARAM, 3);
    EXPECT_VUD_ERROR_SEC(f.page.SetVertLinePos(0, 1, -1), ERR_WRONG_PARAM, -1);
    EXPECT_VUD_ERROR_SEC(f.page.SetVertLinePos(0, 3, 10), ERR_WRONG_PARAM, 3);
    // Lines keep their order and stay apart: a template's reader refuses
    // two lines at one position.
    EXPECT_VUD_ERROR_SEC(f.page.SetVertLinePos(0, 1, 300), ERR_WRONG_PARAM, 300);
    EXPECT_VUD_ERROR_SEC(f.page.SetVertLinePos(0, 1, 0), ERR_WRONG_PARAM, 0);
    EXPECT_VUD_ERROR_SEC(f.page.SetVertLinePos(0, 2, 50), ERR_WRONG_PARAM, 50);
    EXPECT_EQ(Positions(f.At(0)), (std::vector<int>{0, 100, 300}));
    f.page.SetVertLinePos(0, 2, 590); // the last line has no right neighbour
    EXPECT_EQ(f.page.GetVertLinePos(0, 2), 590);
    f.page.SetVertLinePos(0, 1, 120);
    EXPECT_EQ(f.page.GetVertLinePos(0, 1), 120);
    // The column from 0 to 120 is skipped, so the table, and with it the selection, begins at the
    // moved line.
    EXPECT_EQ(f.doc.Selections[1][0].Left, 120);

    // Index 2 is a real line, the last of three, yet the call is refused. The error is
    // ERR_INCONSISTENCY, as for the section counterpart when no section follows.
    EXPECT_VUD_ERROR_SEC(f.page.ClearHorLinesAutoAfterVertLineEdit(f.page.RangeCSData->Sections[0], 2),
                         ERR_INCONSISTENCY, 2);
}

TEST(CustSpreadsheetPage, RowLinesClearedByColumnLineEdits)
{
    using Mode = Section::HorLinesCalcMode;
    // Section lines 0 (D), 100 (D), 200 (S), 300 (D); key column 1 where
    // the mode uses one. Each edit names what it does.
    const struct {
        const char* name;
        Mode mode;
        std::function<void(Page&)> edit;
        bool cleared;
    } cases[] = {
        {"default to text, mode 0", Section::Standard, [](Page& p) { p.SetVertLineColumnType(0, 1, T); }, false},
        {"default to skip, mode 0", Section::Standard, [](Page& p) { p.SetVertLineColumnType(0, 1, S); }, true},
        {"skip to text, mode 0", Section::Standard, [](Page& p) { p.SetVertLineColumnType(0, 2, T); }, true},
        {"same type", Section::Standard, [](Page& p) { p.SetVertLineColumnType(0, 2, S); }, false},
        {"skip type of the key column", Section::KeyColumn, [](Page& p) { p.SetVertLineColumnType(0, 1, S); }, true},
        {"skip type elsewhere, mode 2", Section::KeyColumn, [](Page& p) { p.SetVertLineColumnType(0, 3, S); }, false},
        {"skip type, mode 1", Section::DocumentLines, [](Page& p) { p.SetVertLineColumnType(0, 1, S); }, false},
        {"line beside a skip column, mode 0", Section::Standard, [](Page& p) { p.AddVertLine(0, 250, D); }, true},
        {"line between default columns, mode 0", Section::Standard, [](Page& p) { p.AddVertLine(0, 50, D); }, false},
        {"line splitting the key column", Section::KeyColumn, [](Page& p) { p.AddVertLine(0, 150, D); }, true},
        {"line far from the key column", Section::KeyColumn, [](Page& p) { p.AddVertLine(0, 350, D); }, false},
        {"moved line beside the key column", Section::KeyColumn, [](Page& p) { p.SetVertLinePos(0, 2, 210); }, true},
        {"moved line, mode 1", Section::DocumentLines, [](Page& p) { p.SetVertLinePos(0, 2, 210); }, false},
        {"same position", Section::Standard, [](Page& p) { p.SetVertLinePos(0, 2, 200); }, false},
        {"deleted line between default columns", Section::Standard, [](Page& p) { p.DeleteVertLine(0, 1); }, false},
        {"deleted line beside a skip column", Section::Standard, [](Page& p) { p.DeleteVertLine(0, 2); }, true},
        {"whole list, same count", Section::DocumentLines,
         [](Page& p) {
             // The list equals the one already there and the mode ignores single-line edits, yet
             // the row lines go: replacing the whole list clears them without comparing.
             p.SetVertLines(0, {{0, D}, {100, D}, {200, S}, {300, D}});
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        SetSections(f.page, {{0, {{0, D}, {100, D}, {200, S}, {300, D}}}});
        f.At(0).CalcMode = c.mode;
        f.At(0).HorLinesCalcKeyColumn = 1;
        f.PlantRowLines();
        c.edit(f.page);
        EXPECT_EQ(f.RangeLinesCleared(), c.cleared);
        EXPECT_EQ(f.RangeLinesKept(), !c.cleared);
    }
}

TEST(CustSpreadsheetPage, ColumnTypesAndLineLists)
{
    Fixture f;
    SetSections(f.page, {{0, {{0, S}}}, {100, {{0, S}, {40, D}}}});
    f.page.RangeCSData->PageRotationEnabled = false;
    f.page.RangeCSData->RangeProps.UseFooter = true;
    // The last column that is not skipped goes: the range resets.
    f.page.SetVertLineColumnType(1, 1, S);
    EXPECT_TRUE(f.page.IsSkipped());
    EXPECT_FALSE(f.page.RangeCSData->RangeProps.UseFooter);
    EXPECT_TRUE(f.page.RangeCSData->PageRotationEnabled);
    // The reset does not collapse the sections here. Section 1 keeps its two lines, so the type
    // can be set back below.
    EXPECT_EQ(f.page.GetVertLineColumnType(1, 1), S);
    EXPECT_EQ(f.doc.Selections.count(1), 0u);
    // A column made a table again shares the rotation of the range.
    f.page.SetVertLineColumnType(1, 1, T);
    EXPECT_FALSE(f.page.RangeCSData->PageRotationEnabled);
    EXPECT_EQ(f.doc.Selections[2][0].Left, 40);
    EXPECT_VUD_ERROR_SEC(f.page.SetVertLineColumnType(1, 2, T), ERR_WRONG_PARAM, 2);
    EXPECT_VUD_ERROR_SEC(f.page.GetVertLineColumnType(2, 0), ERR_WRONG_PARAM, 2);

    // Whole lists: checked before anything changes.
    SetSections(f.page, {{0, {{0, D}, {100, D}, {200, D}}}});
    f.At(0).CalcMode = Section::KeyColumn;
    f.At(0).HorLinesCalcKeyColumn = 2;
    f.At(0).VertLines[1].HitCount = 4;
    // A list must not be empty, must start at 0 and must rise strictly. The reported number is the
    // first position that breaks this: 10 for a wrong start, the second 50 for a duplicate, 40 for
    // a step back. An empty list has no position and reports 0.
    const struct {
        std::vector<Page::VertLineExch> lines;
        long long sec;
    } refused[] = {
        {{}, 0}, {{{10, D}, {50, D}}, 10}, {{{0, D}, {50, D}, {50, D}}, 50}, {{{0, D}, {50, D}, {40, S}}, 40}};
    for (const auto& r : refused) {
        EXPECT_VUD_ERROR_SEC(f.page.SetVertLines(0, r.lines), ERR_WRONG_PARAM, r.sec);
        EXPECT_EQ(Positions(f.At(0)), (std::vector<int>{0, 100, 200}));
    }
    EXPECT_VUD_ERROR_SEC(f.page.SetVertLines(1, {{0, D}}), ERR_WRONG_PARAM, 1);

    f.page.SetVertLines(0, {{0, S}, {150, T}, {250, D}});
    EXPECT_EQ(f.At(0).CalcMode, Section::KeyColumn); // same count keeps the mode
    EXPECT_EQ(f.At(0).VertLines[1].HitCount, 4u);    // and the line its hits
    const std::vector<Page::VertLineExch> read = f.page.GetVertLines(0);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].Pos, 150);
    EXPECT_EQ(read[1].Type, T);
    // Four lines instead of three: the key column index can no longer be relied on, so the mode
    // returns to Standard. The added line starts with no hits.
    f.page.SetVertLines(0, {{0, S}, {150, T}, {250, D}, {400, D}});
    EXPECT_EQ(f.At(0).CalcMode, Section::Standard);
    EXPECT_EQ(f.At(0).VertLines[3].HitCount, 0u);
    EXPECT_EQ(f.page.GetNumberOfVertLines(0), 4u);
    // A list with nothing but a skipped column removes the last table, so it runs into the same
    // reset as deleting a section.
    f.page.SetVertLines(0, {{0, S}});
    EXPECT_TRUE(f.page.IsSkipped());
    EXPECT_EQ(f.page.RangeCSData->RangeProps.FooterPos, 788);
}

TEST(CustSpreadsheetPage, HitCountsOfColumnLines)
{
    Fixture f;
    SetSections(f.page, {{0, {{0, D}, {100, D}, {200, D}, {300, D}}}});
    const unsigned hits[] = {9, 0, 3, 5};
    for (std::size_t i = 0; i < 4; ++i)
        f.At(0).VertLines[i].HitCount = hits[i];
    // Filled beforehand to prove that the call replaces old content instead of appending to it.
    // The last check shows that even a refused call empties the list.
    Page::HitCounts out = {{7, 7}};
    EXPECT_TRUE(f.other.GetVertLineHitCounts(0, out));
    EXPECT_EQ(out, (Page::HitCounts{{2, 3}, {3, 5}}));
    f.page.SetSplitMode(PageRangeProps::SplitBetweenWords);
    EXPECT_FALSE(f.page.GetVertLineHitCounts(0, out));
    EXPECT_TRUE(out.empty());
    f.page.SetSplitMode(PageRangeProps::SplitNever);
    f.At(0).VertLines[2].HitCount = f.At(0).VertLines[3].HitCount = 0;
    EXPECT_FALSE(f.page.GetVertLineHitCounts(0, out));
    out = {{1, 1}};
    EXPECT_VUD_ERROR_SEC(f.page.GetVertLineHitCounts(1, out), ERR_WRONG_PARAM, 1);
    EXPECT_TRUE(out.empty());
}

TEST(CustSpreadsheetPage, RecalculatingColumnLinesResetsTheRowLineModes)
{
    Fixture f;
    SetSections(f.page, {{0, {{0, S}}}, {100, {{0, D}, {50, D}}}, {400, {{0, D}}}});
    f.At(1).CalcMode = Section::KeyColumn;
    f.At(2).CalcMode = Section::DocumentLines;
    f.PlantRowLines();
    // Recalculating one section resets the mode of that section alone, but the automatic row lines
    // are dropped for the whole range.
    f.page.RecalculateVertLines(2, nullptr);
    EXPECT_EQ(f.At(1).CalcMode, Section::KeyColumn);
    EXPECT_EQ(f.At(2).CalcMode, Section::Standard);
    EXPECT_TRUE(f.RangeLinesCleared());
    EXPECT_VUD_ERROR_SEC(f.page.RecalculateVertLines(3, nullptr), ERR_WRONG_PARAM, 3);
    // The call above cleared the lines, so they are planted again; otherwise the check after the
    // second recalculation would pass without it doing anything.
    f.PlantRowLines();
    f.At(1).CalcMode = Section::KeyColumn;
    f.page.RecalculateVertLines(nullptr);
    EXPECT_EQ(f.At(1).CalcMode, Section::Standard);
    EXPECT_TRUE(f.RangeLinesCleared());
    // The tables at 100 and 400 touch, so together they give one selection that starts at 100.
    ASSERT_EQ(f.doc.Selections[2].size(), 1u);
    EXPECT_EQ(f.doc.Selections[2][0].Top, 100);
}

TEST(CustSpreadsheetPage, HeaderFooterAndSplitMode)
{
    Fixture f;
    f.PlantRowLines();
    f.PlantSelection();
    f.page.SetUseHeader(true);
    f.page.SetUseFooter(true);
    f.page.SetShowFirstHeader(true);
    f.page.SetShowLastFooter(true);
    f.page.SetEvenPagesShift(-7);
    // The header has to stay smaller than the footer at every step, so it goes to 0 first. That
    // makes room for the footer at 13, and then the header can move up to 12, the closest pair
    // allowed.
    f.page.SetHeaderPos(0);
    f.page.SetFooterPos(13);
    f.page.SetHeaderPos(12);
    f.page.SetSplitMode(PageRangeProps::SplitAt3Spaces);
    for (Page* p : {&f.page, &f.other}) {
        EXPECT_TRUE(p->GetUseHeader());
        EXPECT_TRUE(p->GetUseFooter());
        EXPECT_TRUE(p->GetShowFirstHeader());
        EXPECT_TRUE(p->GetShowLastFooter());
        EXPECT_EQ(p->GetEvenPagesShift(), -7);
        EXPECT_EQ(p->GetHeaderPos(), 12);
        EXPECT_EQ(p->GetFooterPos(), 13);
        EXPECT_EQ(p->GetSplitMode(), PageRangeProps::SplitAt3Spaces);
    }
    EXPECT_FALSE(f.doc.GetPage(3)->GetUseHeader());
    // Bands, shift and split mode do not change sections or columns, so neither the row lines nor
    // the selections are touched.
    EXPECT_TRUE(f.RangeLinesKept());
    EXPECT_TRUE(f.SelectionKept());

    // Equal positions are refused from both sides: the header cannot go to the footer's 13, nor
    // the footer to the header's 12.
    EXPECT_VUD_ERROR_SEC(f.page.SetHeaderPos(13), ERR_WRONG_PARAM, 13);
    EXPECT_VUD_ERROR_SEC(f.page.SetHeaderPos(-1), ERR_WRONG_PARAM, -1);
    EXPECT_VUD_ERROR_SEC(f.page.SetFooterPos(12), ERR_WRONG_PARAM, 12);
    EXPECT_VUD_ERROR_SEC(f.page.SetFooterPos(-3), ERR_WRONG_PARAM, -3);
    EXPECT_VUD_ERROR_SEC(f.page.SetSplitMode(static_cast<PageRangeProps::SplitMode>(5)), ERR_WRONG_PARAM, 5);
    // The even-page shift keeps to what a template can hold.
    EXPECT_VUD_ERROR_SEC(f.page.SetEvenPagesShift(201), ERR_OUT_OF_RANGE, 201);
    EXPECT_EQ(f.other.GetEvenPagesShift(), -7);
    // 200 is the largest shift accepted. The refusal of 201 before it had left the old -7 in
    // place.
    f.page.SetEvenPagesShift(200);
    EXPECT_EQ(f.other.GetEvenPagesShift(), 200);
    EXPECT_EQ(f.page.GetHeaderPos(), 12);
    EXPECT_EQ(f.page.GetFooterPos(), 13);
    EXPECT_EQ(f.page.GetSplitMode(), PageRangeProps::SplitAt3Spaces);
}

TEST(CustSpreadsheetPage, TablesDrawnAsRectangles)
{
    using Shapes = std::initializer_list<SectionShape>;
    struct Expected {
        int top;
        std::vector<int> positions;
        std::vector<VertLine::ColumnType> types;
    };
    // The rectangle's edges become section tops and column lines, with skipped columns left and
    // right of it. An edge on the page border needs no line or section: x2 = 600 adds no right
    // line and y2 = 800 no section below. Inside a table from 100 down, drawing 200 to 400 keeps
    // 100 to 200 as it was, but the rest below 400 becomes skipped.
    const struct {
        const char* name;
        Shapes sections;
        int x1, y1, x2, y2;
        std::size_t result;
        std::vector<Expected> after;
    } cases[] = {
        {"first table on a skipped page", Shapes{{0, {{0, S}}}}, 0, 0, 600, 100, 0, {{0, {0}, {D}}, {100, {0}, {S}}}},
        {"corners ordered",
         Shapes{{0, {{0, S}}}},
         300,
         200,
         100,
         100,
         1,
         {{0, {0}, {S}}, {100, {0, 100, 300}, {S, D, S}}, {200, {0}, {S}}}},
        {"reaching the bottom", Shapes{{0, {{0, S}}}}, 0, 500, 600, 800, 1, {{0, {0}, {S}}, {500, {0}, {D}}}},
        {"inside a table",
         Shapes{{0, {{0, S}}}, {100, {{0, D}, {300, D}}}},
         50,
         200,
         250,
         400,
         2,
         {{0, {0}, {S}}, {100, {0, 300}, {D, D}}, {200, {0, 50, 250}, {S, D, S}}, {400, {0}, {S}}}},
        {"at a section's top",
         Shapes{{0, {{0, S}}}, {100, {{0, D}, {300, D}}}},
         10,
         100,
         600,
         200,
         1,
         {{0, {0}, {S}}, {100, {0, 10}, {S, D}}, {200, {0}, {S}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        SetSections(f.page, c.sections);
        f.page.RangeCSData->RangeProps.UseHeader = true;
        f.page.RangeCSData->RangeProps.FooterPos = 30;
        // Read before the call, because AddTable makes the page a table page. The planted header
        // and the footer at 30 then show whether the properties were reset or kept.
        const bool wasSkipped = f.page.IsSkipped();
        f.PlantRowLines();
        EXPECT_EQ(f.page.AddTable(c.x1, c.y1, c.x2, c.y2, false, nullptr), c.result);
        ASSERT_EQ(f.page.GetNumberOfSections(), c.after.size());
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(f.At(i).PosTop, c.after[i].top);
            EXPECT_EQ(Positions(f.At(i)), c.after[i].positions);
            EXPECT_EQ(Types(f.At(i)), c.after[i].types);
            EXPECT_EQ(f.At(i).CalcMode, Section::Standard);
        }
        // The first table of a skipped page brings back the default bands.
        EXPECT_EQ(f.page.GetUseHeader(), !wasSkipped);
        EXPECT_EQ(f.page.GetFooterPos(), wasSkipped ? 788 : 30);
        // Drawing a table puts the range on one common rotation, whether or not the page was
        // skipped before.
        EXPECT_FALSE(f.page.GetPageRotationEnabled());
        EXPECT_TRUE(f.RangeLinesKept()); // without recalculation no row lines go
        EXPECT_TRUE(f.doc.Selections.count(2));
    }
}

TEST(CustSpreadsheetPage, TableWithRecalculatedColumns)
{
    Fixture f;
    f.PlantRowLines();
    RecordingMonitor monitor;
    EXPECT_EQ(f.page.AddTable(100, 50, 400, 300, true, &monitor), 1u);
    // The column calculation ran over the range and kept the drawn lines
    // (no columns of its own yet); the range's automatic row lines went.
    ASSERT_EQ(monitor.shows.size(), 1u);
    EXPECT_EQ(monitor.shows[0], (std::pair<int, int>{0, 2}));
    EXPECT_EQ(Positions(f.At(1)), (std::vector<int>{0, 100, 400}));
    EXPECT_EQ(f.At(1).CalcMode, Section::Standard);
    EXPECT_TRUE(f.RangeLinesCleared());
}

TEST(CustSpreadsheetPage, RefusedTablesChangeNothing)
{
    // The last field is the offending coordinate. Values beyond 0 to 600 or 0 to 800 are refused,
    // and so are rectangles without width or height: x 5 to 5 reports 5. The final case is a
    // proper rectangle, but 200 to 400 crosses the section boundary at 300, which is reported as
    // 0.
    const struct {
        int x1, y1, x2, y2;
        long long sec;
    } cases[] = {
        {-1, 0, 10, 10, -1}, {0, -2, 10, 10, -2}, {0, 0, 601, 10, 601}, {0, 0, -1, 10, -1},    {0, 0, 10, 801, 801},
        {0, 0, 10, -1, -1},  {5, 0, 5, 10, 5},    {0, 7, 10, 7, 7},     {0, 200, 100, 400, 0}, // crosses the boundary
                                                                                               // at 300
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2);
        // The range's pages keep their own rotations: page 2 lies at 90.
        TestDocument doc({{600, 800, 0}, {600, 800, 90}}, NoAutoRotation());
        StartMode(doc);
        JoinPages(doc, 1, 2);
        Page& page = *doc.GetPage(1);
        SetSections(page, {{0, {{0, S}}}, {300, {{0, S}}}});
        page.RangeCSData->RangeProps.UseHeader = true;
        // A table that is accepted would give page 2 the rotation of page 1 and turn this
        // selection with it. Right still being 50 afterwards shows that the checks come before the
        // rotation is touched.
        doc.Selections[2] = {Document::Selection{0, 100, 0, 50}};
        EXPECT_VUD_ERROR_SEC(page.AddTable(c.x1, c.y1, c.x2, c.y2, true, nullptr), ERR_WRONG_PARAM, c.sec);
        EXPECT_EQ(Tops(page), (std::vector<int>{0, 300}));
        EXPECT_TRUE(page.RangeCSData->PageRotationEnabled);
        EXPECT_EQ(doc.GetPage(2)->GetPageRotation(), 90u);
        EXPECT_TRUE(page.GetUseHeader());
        EXPECT_EQ(doc.Selections[2][0].Right, 50);
    }
}

TEST(CustSpreadsheetPage, CommonRotationTurnsTheOtherPagesSelections)
{
    TestDocument doc({{600, 800, 90}, {600, 800, 0}}, NoAutoRotation());
    StartMode(doc);
    JoinPages(doc, 1, 2);
    doc.Selections[2] = {Document::Selection{0, 100, 0, 50}};
    // Switching the separate rotations off gives the range the rotation of this page, 90, so page
    // 2 turns from 0 to 90.
    doc.GetPage(1)->SetPageRotationEnabled(false);
    EXPECT_EQ(doc.GetPage(2)->GetPageRotation(), 90u);
    // The selection has to turn with its page. Top 0, bottom 100, left 0, right 50 on an 800 high
    // page becomes left 800 - 100 = 700, right 800 - 0 = 800, top 0 and bottom 50.
    const Document::Selection& s = doc.Selections[2][0];
    EXPECT_DOUBLE_EQ(s.Top, 0);
    EXPECT_DOUBLE_EQ(s.Bottom, 50);
    EXPECT_DOUBLE_EQ(s.Left, 700);
    EXPECT_DOUBLE_EQ(s.Right, 800);

    // A table drawn on a page that is not yet turned: detection turns it
    // and the rectangle with it.
    Options options;
    TestDocument sideways({{600, 800, 0}}, options);
    // Glyphs running at 90 are what the detection reacts to. Default options are used here because
    // the other tests switch automatic rotation off.
    sideways.Drawing().contents[1].glyphs.at90 = 50;
    StartMode(sideways);
    Page& page = *sideways.GetPage(1);
    // The rectangle is given in coordinates of the page as it lies before the call, yet the stored
    // table is in those of the turned page: y 0 to 200 becomes x 800 - 200 = 600 to 800, and x 0
    // to 100 becomes y 0 to 100. The table then starts at the top, hence index 0.
    EXPECT_EQ(page.AddTable(0, 0, 100, 200, false, nullptr), 0u);
    EXPECT_EQ(page.GetPageRotation(), 90u);
    EXPECT_FALSE(page.GetPageRotationEnabled());
    // Turned by 90 within 600 x 800: x 600..800, y 0..100 of the 800 x 600
    // page; the table reaches the right edge.
    EXPECT_EQ(Tops(page), (std::vector<int>{0, 100}));
    const Section& table = *page.RangeCSData->Sections[0];
    EXPECT_EQ(Positions(table), (std::vector<int>{0, 600}));
    EXPECT_EQ(Types(table), (std::vector<VertLine::ColumnType>{S, D}));
}
