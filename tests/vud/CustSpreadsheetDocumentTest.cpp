// The custom spreadsheet mode of the conversion document: switching it on
// and off, the forecasts, page ranges, copying and excluding structures, the
// selection that follows the structures, and the automatic column lines.

#include "CustSpreadsheetTestSupport.h"
#include "PDFSourceTestSupport.h"

#include "converter/Layout/Tokenizer.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace CustSpreadsheetTest;

namespace {

// Short names that keep the section shapes readable as tables of numbers. A column line opens a
// column that runs to the next line or to the page edge, so {{0, S}, {100, D}} leaves out 0 to 100
// and puts the rest of the width into the table.
const VertLine::ColumnType D = VertLine::Default, S = VertLine::Skip;

// Lists the page ranges by jumping from one range to the page after its end, so a range of several
// pages is listed once. Pages 1 to 3 joined in a document of five give {1, 3}, {4, 4}, {5, 5}. The
// mode must be on, since GetPageRange refuses otherwise, and the walk relies on a range ending at
// or after the page asked for. A document without pages gives an empty list.
std::vector<std::pair<PageNumber, PageNumber>> Ranges(const Document& doc)
{
    std::vector<std::pair<PageNumber, PageNumber>> ranges;
    for (PageNumber p = 1; p <= doc.GetPagesNum();) {
        const PageRange r = doc.GetPageRange(p);
        ranges.emplace_back(r.first, r.last);
        p = r.last + 1;
    }
    return ranges;
}

using RangeList = std::vector<std::pair<PageNumber, PageNumber>>;

// One rectangle as a page's whole selection. The order is top, bottom, left, right, not corner by
// corner: Rect(100, 200, 50, 300) is 100 high and 250 wide.
Document::PageSelections Rect(double top, double bottom, double left, double right)
{
    return {Document::Selection{top, bottom, left, right}};
}

// Compares a page's rectangles in their stored order. An empty list here means that the page has
// no entry in Selections. An entry that holds no rectangles is a different state and fails this
// check, so a test that expects one has to look at the map itself. The ASSERT lines leave just
// this helper; the calling test goes on.
void ExpectSelection(const Document& doc, PageNumber page, const std::vector<std::vector<double>>& rects)
{
    SCOPED_TRACE(page);
    const auto entry = doc.Selections.find(page);
    if (rects.empty()) {
        EXPECT_EQ(entry, doc.Selections.end());
        return;
    }
    ASSERT_NE(entry, doc.Selections.end());
    ASSERT_EQ(entry->second.size(), rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_DOUBLE_EQ(entry->second[i].Top, rects[i][0]);
        EXPECT_DOUBLE_EQ(entry->second[i].Bottom, rects[i][1]);
        EXPECT_DOUBLE_EQ(entry->second[i].Left, rects[i][2]);
        EXPECT_DOUBLE_EQ(entry->second[i].Right, rects[i][3]);
    }
}

// A page whose one section is a table over the whole width.
void MakeTable(Page& page)
{
    // Both the section and its column line start at 0, and nothing follows them, so the page's own
    // length and width close the table. On a 600 by 800 page the selection becomes 0, 800, 0, 600.
    SetSections(page, {{0, {{0, D}}}});
}

} // namespace

TEST(CustSpreadsheetDocument, OperationsRefusedWhileTheModeIsOff)
{
    TestDocument doc({{612, 792, 0}, {612, 792, 0}, {612, 792, 0}});
    // Set before the refused calls, so that the check after them shows that neither they nor a
    // needless disabling touched the selection.
    doc.SetSelection(2, Rect(1, 2, 3, 4));
    // The error code is part of the contract. ClearCSStructs stands out: with the mode off it
    // reports an inconsistency, where the other calls report an unsupported operation. The last
    // case goes through a page instead of the document and must be refused in the same way.
    const struct {
        const char* name;
        std::function<void()> call;
        ErrorCode code;
    } cases[] = {
        {"GetPageRange", [&] { doc.GetPageRange(1); }, ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"IsPageFirstInRange", [&] { doc.IsPageFirstInRange(1); }, ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"IsPageLastInRange", [&] { doc.IsPageLastInRange(1); }, ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"CopyPageStructure",
         [&] {
             doc.CopyPageStructure(1, {2, 3});
         },
         ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"ExcludePagesFromTheRange",
         [&] {
             doc.ExcludePagesFromTheRange({1, 1}, true);
         },
         ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"OptimizePageStructure", [&] { doc.OptimizePageStructure(true); }, ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"UpdateSelectionAfterCSEdit", [&] { doc.UpdateSelectionAfterCSEdit(1); }, ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"ClearVertLinesHitCounts", [&] { doc.ClearVertLinesHitCounts(); }, ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"ClearCSStructs", [&] { doc.ClearCSStructs(); }, ERR_INCONSISTENCY},
        {"page operation", [&] { doc.GetPage(1)->GetNumberOfSections(); }, ERR_OBJ_NOT_SUPPORTED_OPERATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_VUD_ERROR_SEC(c.call(), c.code, 0);
    }
    // Switching off a mode that is already off is accepted and changes nothing, unlike
    // ClearCSStructs, which throws in that state.
    doc.DisableCustSpreadsheetMode();
    EXPECT_FALSE(doc.IsCustSpreadsheetModeEnabled());
    ExpectSelection(doc, 2, {{1, 2, 3, 4}});

    StartMode(doc);
    // Creating the structures a second time is an error, while EnableCustSpreadsheetMode quietly
    // does nothing when the mode is on.
    EXPECT_VUD_ERROR(doc.CreateCSStructs(Document::ForecastEachPage), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR_SEC(doc.GetPageRange(0), ERR_WRONG_PARAM, 0);
    // The third argument of the check is a second value carried by the error. Here it is the
    // refused page number: 4 in a document of three pages.
    EXPECT_VUD_ERROR_SEC(doc.GetPageRange(4), ERR_WRONG_PARAM, 4);
    EXPECT_VUD_ERROR_SEC(doc.IsPageLastInRange(4), ERR_WRONG_PARAM, 4);
    // The same bad page gives another code here: out of range, not a wrong parameter. Callers that
    // tell the codes apart depend on this.
    EXPECT_VUD_ERROR(doc.UpdateSelectionAfterCSEdit(4), ERR_OUT_OF_RANGE);
    // The user's selection operations are closed in the mode.
    EXPECT_VUD_ERROR(doc.SelectAllPages(), ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

TEST(CustSpreadsheetDocument, ClearingDropsRecordsAndRowLinesButKeepsTheSelection)
{
    TestDocument doc({{612, 792, 0}, {612, 792, 0}});
    StartMode(doc);
    // Both kinds of row lines are filled by hand, because an empty list could not show whether the
    // clearing reached it.
    for (const Page::Ptr& page : doc.Pages) {
        page->HorLinesAuto = {5};
        page->HorLinesAutoCalculated = true;
        page->HorLinesCustom = {6};
    }
    // Written straight into the map, since the user's selection operations are refused while the
    // mode is on.
    doc.Selections[1] = Rect(0, 10, 0, 10);
    // Clearing drops the records but does not bring back an earlier selection. The rectangle set a
    // line above must survive, whereas DisableCustSpreadsheetMode puts the saved selection back.
    doc.ClearCSStructs();
    EXPECT_FALSE(doc.IsCustSpreadsheetModeEnabled());
    for (const Page::Ptr& page : doc.Pages) {
        EXPECT_EQ(page->RangeCSData, nullptr);
        EXPECT_TRUE(page->HorLinesAuto.empty());
        EXPECT_FALSE(page->HorLinesAutoCalculated);
        EXPECT_TRUE(page->HorLinesCustom.empty());
    }
    ExpectSelection(doc, 1, {{0, 10, 0, 10}});
}

TEST(CustSpreadsheetDocument, ForecastsGroupTheSelectedPages)
{
    // The size cases sit close to the limit on both sides: 649 / 612 is about 1.060 and splits,
    // 642 / 612 is about 1.049 and joins, and 840 / 792 is about 1.061 and splits by length. An
    // unselected page becomes a range of its own, as page 3 does in the gap case. ForecastOneRange
    // ignores size, so the 300 by 200 page joins its neighbours.
    const struct {
        const char* name;
        std::vector<PageBox> pages;
        std::vector<PageNumber> selected;
        Document::CustSpreadsheetForecastType forecast;
        RangeList ranges;
    } cases[] = {
        {"6% wider page starts a range",
         {{612, 792, 0}, {612, 792, 0}, {649, 792, 0}},
         {1, 2, 3},
         Document::ForecastSimilarPages,
         {{1, 2}, {3, 3}}},
        {"5% wider page joins",
         {{612, 792, 0}, {612, 792, 0}, {642, 792, 0}},
         {1, 2, 3},
         Document::ForecastSimilarPages,
         {{1, 3}}},
        {"6% longer page starts a range",
         {{612, 792, 0}, {612, 840, 0}},
         {1, 2},
         Document::ForecastSimilarPages,
         {{1, 1}, {2, 2}}},
        {"gap starts a range",
         {{612, 792, 0}, {612, 792, 0}, {612, 792, 0}, {612, 792, 0}},
         {1, 2, 4},
         Document::ForecastSimilarPages,
         {{1, 2}, {3, 3}, {4, 4}}},
        {"other original rotation starts a range",
         {{612, 792, 0}, {612, 792, 90}},
         {1, 2},
         Document::ForecastSimilarPages,
         {{1, 1}, {2, 2}}},
        {"each page",
         {{612, 792, 0}, {612, 792, 0}, {612, 792, 0}},
         {2, 3},
         Document::ForecastEachPage,
         {{1, 1}, {2, 2}, {3, 3}}},
        {"any other value acts as each page",
         {{612, 792, 0}, {612, 792, 0}},
         {1, 2},
         static_cast<Document::CustSpreadsheetForecastType>(7),
         {{1, 1}, {2, 2}}},
        {"one range", {{612, 792, 0}, {300, 200, 0}, {612, 792, 0}}, {1, 2, 3}, Document::ForecastOneRange, {{1, 3}}},
        {"none", {{612, 792, 0}, {612, 792, 0}}, {1, 2}, Document::ForecastNone, {{1, 1}, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc(c.pages, NoAutoRotation());
        for (PageNumber p : c.selected)
            doc.SelectPage(p);
        // Called directly, not through EnableCustSpreadsheetMode, so the records are seen as the
        // forecast leaves them, before columns are calculated.
        doc.CreateCSStructs(c.forecast);
        ASSERT_TRUE(doc.IsCustSpreadsheetModeEnabled());
        EXPECT_EQ(Ranges(doc), c.ranges);
        for (PageNumber p = 1; p <= doc.GetPagesNum(); ++p) {
            const Page& page = *doc.GetPage(p);
            // With ForecastNone the selection has no effect: selected pages are skipped too, so
            // none of the records is expected to be a table.
            const bool table = c.forecast != Document::ForecastNone &&
                               std::find(c.selected.begin(), c.selected.end(), p) != c.selected.end();
            ASSERT_EQ(page.RangeCSData->Sections.size(), 1u);
            // Table records wait for their band; the others are skipped with
            // the footer band 12 above the bottom.
            EXPECT_EQ(page.RangeCSData->Sections[0]->VertLines.empty(), table) << p;
            // For a skipped page the footer is stored as a position from the top: 792 - 12 = 780
            // on a letter page.
            if (!table) {
                EXPECT_EQ(page.RangeCSData->RangeProps.FooterPos, static_cast<int>(page.GetPageLength(true)) - 12);
            }
        }
    }

    // One range needs neighbouring pages. Page 2 is not selected, so pages 1 and 3 cannot be
    // joined; the call must fail without turning the mode on or leaving a record on page 1.
    TestDocument gap({{612, 792, 0}, {612, 792, 0}, {612, 792, 0}}, NoAutoRotation());
    gap.SelectPage(1);
    gap.SelectPage(3);
    EXPECT_VUD_ERROR(gap.CreateCSStructs(Document::ForecastOneRange), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_FALSE(gap.IsCustSpreadsheetModeEnabled());
    EXPECT_EQ(gap.GetPage(1)->RangeCSData, nullptr);
}

TEST(CustSpreadsheetDocument, EnablingBuildsTablesFromTheSelectionAndDisablingRestoresIt)
{
    // An empty selection selects every page; with ForecastEachPage each page
    // becomes a range with the per-page defaults. The pages hold no text:
    // every band stays a table of one column.
    Options options = NoAutoRotation();
    // The footer default is a distance from the bottom and is turned into a position for each
    // page: 792 - 40 = 752 on pages 1 and 3, 500 - 40 = 460 on page 2. The shorter page 2 shows
    // that its own length is used.
    PageRangeProps perPage(true);
    perPage.HeaderPos = 30;
    perPage.FooterPos = 40;
    options.SetDefPageRangePropForPage(perPage);
    TestDocument doc({{612, 792, 0}, {612, 500, 0}, {612, 792, 0}}, options);
    doc.EnableCustSpreadsheetMode(Document::ForecastEachPage, nullptr);
    ASSERT_TRUE(doc.IsCustSpreadsheetModeEnabled());
    EXPECT_EQ(Ranges(doc), (RangeList{{1, 1}, {2, 2}, {3, 3}}));
    for (PageNumber p = 1; p <= 3; ++p) {
        const Page& page = *doc.GetPage(p);
        // A page without text keeps its band as one column.
        EXPECT_EQ(Tops(page), (std::vector<int>{0, 1, static_cast<int>(page.GetPageLength(true)) - 1}));
        // Section 1 is the table band between the skipped strips at the top and the bottom. On
        // page 2 it runs from 1 to 499.
        EXPECT_EQ(page.RangeCSData->Sections[1]->VertLines, (std::vector<VertLine>{{0, D}}));
        EXPECT_TRUE(page.RangeCSData->RangeProps.UseHeader);
        EXPECT_EQ(page.RangeCSData->RangeProps.FooterPos, static_cast<int>(page.GetPageLength(true)) - 40);
        // A range holding a table keeps the rotation settled for it.
        EXPECT_FALSE(page.RangeCSData->PageRotationEnabled);
    }
    // The three entries come from the mode itself. Nothing was selected before, so there is
    // nothing to save, and switching off has to return to an empty selection instead of leaving
    // these entries behind.
    EXPECT_EQ(doc.Selections.size(), 3u);
    EXPECT_TRUE(doc.SavedSelections.empty());
    // Each page was drawn once, by the column measurement.
    EXPECT_EQ(doc.Drawing().calls.size(), 3u);

    doc.EnableCustSpreadsheetMode(Document::ForecastNone, nullptr); // on already: nothing
    EXPECT_EQ(Ranges(doc), (RangeList{{1, 1}, {2, 2}, {3, 3}}));
    doc.DisableCustSpreadsheetMode();
    EXPECT_FALSE(doc.IsCustSpreadsheetModeEnabled());
    EXPECT_TRUE(doc.Selections.empty());

    // A partial selection is widened by the selected text tokens, which
    // means drawing the page for its token boxes.
    TestDocument partial({{612, 792, 0}}, NoAutoRotation());
    partial.Drawing().contents[1].tokens = {{Token::Text, 10, 100, 50, 110}};
    // Covers the full width but just 90 to 300 of the height, so this is not a whole page
    // selection and the text inside it has to be looked at.
    partial.SetSelection(1, Rect(90, 300, 0, 612));
    partial.EnableCustSpreadsheetMode(Document::ForecastSimilarPages, nullptr);
    // One drawing for the token boxes and one for the column measurement. The whole page
    // selections above needed the second one alone.
    EXPECT_EQ(partial.Drawing().CallsFor(1), 2u);
    EXPECT_FALSE(partial.GetPage(1)->IsSkipped());
    partial.DisableCustSpreadsheetMode();
    // The rectangle comes back exactly as it was set, without the widening made for the table.
    ExpectSelection(partial, 1, {{90, 300, 0, 612}});
    EXPECT_TRUE(partial.SavedSelections.empty());
}

TEST(CustSpreadsheetDocument, AWholePageSelectionGivesATableBandInsideThePage)
{
    // The column calculation sees the band the forecast built: skipped from
    // 0, a table from 1, skipped from 791 on a 792-long page. The page has
    // no text: the band stays a table of one column.
    class BandMonitor : public RecordingMonitor {
    public:
        explicit BandMonitor(const Document& doc) : m_doc(doc) {}
        // Looks at page 1 during the run, since the bands cannot be seen from outside until the
        // call has ended. The result of the base class is passed on, so the recording and
        // cancelling of RecordingMonitor keep working.
        int Show(int from, int to, Message message) override
        {
            const Page& page = *m_doc.GetPage(1);
            // A progress call may come before the page has a record; such a call adds no entry,
            // because Tops needs the sections.
            if (page.RangeCSData)
                bands.push_back(Tops(page));
            return RecordingMonitor::Show(from, to, message);
        }
        // One list of section tops for each progress call made while page 1 had a record, in the
        // order of the calls.
        std::vector<std::vector<int>> bands;

    private:
        // A reference, so the document has to outlive the monitor. The test declares the document
        // first for that reason.
        const Document& m_doc;
    };
    TestDocument doc({{612, 792, 0}}, NoAutoRotation());
    BandMonitor monitor(doc);
    doc.EnableCustSpreadsheetMode(Document::ForecastEachPage, &monitor);
    ASSERT_EQ(monitor.bands.size(), 2u); // the mode's start, then the calculation
    EXPECT_EQ(monitor.bands[1], (std::vector<int>{0, 1, 791}));
    // The calculation finds no text and must leave the tops as the forecast set them. The first
    // and last strips, 0 to 1 and 791 to 792, remain skipped.
    EXPECT_EQ(Tops(*doc.GetPage(1)), (std::vector<int>{0, 1, 791}));
    EXPECT_FALSE(doc.GetPage(1)->IsSkipped());
}

TEST(CustSpreadsheetDocument, RotationDetectedWhileEnablingTurnsTheSavedSelection)
{
    // Most text of page 1 reads sideways: detection turns the page by 90
    // for good. The selection that comes back covers the same content.
    TestDocument doc({{612, 792, 0}, {612, 792, 0}});
    // Page 1 has sideways glyphs and page 2 upright ones, while both get the same rectangle. A
    // difference between the two restored selections can therefore come from the rotation alone.
    doc.Drawing().contents[1].glyphs.at90 = 50;
    doc.Drawing().contents[2].glyphs.upright = 50;
    doc.SetSelection(1, Rect(100, 200, 50, 300));
    doc.SetSelection(2, Rect(100, 200, 50, 300));
    doc.EnableCustSpreadsheetMode(Document::ForecastEachPage, nullptr);
    EXPECT_EQ(doc.GetPage(1)->GetPageRotation(), 90u);
    EXPECT_TRUE(doc.GetPage(1)->GetPageRotationDetermined());
    EXPECT_TRUE(doc.GetPage(2)->GetPageRotationDetermined());
    doc.DisableCustSpreadsheetMode();
    // The rotation outlives the mode. Restoring the rectangle with its old numbers would therefore
    // mark other content on the turned page.
    EXPECT_EQ(doc.GetPage(1)->GetPageRotation(), 90u);
    // The turn maps the old left and right, 50 and 300, to the new top and bottom. The new left
    // and right are counted back from the old page length of 792: 792 - 200 = 592 and 792 - 100 =
    // 692.
    ExpectSelection(doc, 1, {{50, 300, 592, 692}});
    ExpectSelection(doc, 2, {{100, 200, 50, 300}});
}

TEST(CustSpreadsheetDocument, FailuresWhileEnablingLeaveTheModeOffAndTheSelectionAsItWas)
{
    // A cancel through the monitor.
    {
        TestDocument doc({{612, 792, 0}, {612, 792, 0}}, NoAutoRotation());
        // Page 1 stays unselected, so an entry for it after the failure would show that work done
        // for the mode had leaked into the user's selection.
        doc.SetSelection(2, Rect(10, 20, 30, 40));
        RecordingMonitor monitor;
        monitor.cancelAfter = 0;
        EXPECT_VUD_ERROR(doc.EnableCustSpreadsheetMode(Document::ForecastEachPage, &monitor), ERR_ABORTED);
        EXPECT_FALSE(doc.IsCustSpreadsheetModeEnabled());
        // The count matters beside the rectangle check, which looks at page 2 alone and would not
        // notice an extra page.
        EXPECT_EQ(doc.Selections.size(), 1u);
        ExpectSelection(doc, 2, {{10, 20, 30, 40}});
        EXPECT_EQ(doc.GetPage(2)->RangeCSData, nullptr);
    }
    // A selected page without rectangles leaves no band top.
    {
        TestDocument doc({{612, 792, 0}}, NoAutoRotation());
        // The page has an entry and so counts as selected, but the entry holds no rectangle from
        // which a table could take its top.
        doc.SetSelection(1, {});
        EXPECT_VUD_ERROR_SEC(doc.EnableCustSpreadsheetMode(Document::ForecastEachPage, nullptr), ERR_WRONG_PARAM, -1);
        EXPECT_FALSE(doc.IsCustSpreadsheetModeEnabled());
        // The restored state is an entry with an empty list, which ExpectSelection would reject.
        // The count has to be asserted first, because the index operator on the next line would
        // create the entry if it were not there.
        ASSERT_EQ(doc.Selections.count(1), 1u);
        EXPECT_TRUE(doc.Selections[1].empty());
    }
    // Pages 1 and 3 as one range.
    {
        TestDocument doc({{612, 792, 0}, {612, 792, 0}, {612, 792, 0}}, NoAutoRotation());
        doc.SelectPage(1);
        doc.SelectPage(3);
        EXPECT_VUD_ERROR(doc.EnableCustSpreadsheetMode(Document::ForecastOneRange, nullptr),
                         ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_FALSE(doc.IsCustSpreadsheetModeEnabled());
        // Both pages are still selected after the failure, so the user can choose another forecast
        // without selecting them again.
        EXPECT_EQ(doc.Selections.size(), 2u);
    }
}

TEST(CustSpreadsheetDocument, PageRangesFollowRecordIdentity)
{
    TestDocument doc({{612, 792, 0}, {612, 792, 0}, {612, 792, 0}, {612, 792, 0}, {612, 792, 0}});
    StartMode(doc);
    MakeTable(*doc.GetPage(1));
    // Pages 1 to 3 now form one range through their shared structure, not through equal contents.
    JoinPages(doc, 1, 3);
    // Page 4 holds an equal copy of the structure: still a range of its own.
    doc.GetPage(4)->RangeCSData = std::make_shared<Page::CSData>(*doc.GetPage(1)->RangeCSData);
    ASSERT_EQ(*doc.GetPage(4)->RangeCSData->Sections[0], *doc.GetPage(1)->RangeCSData->Sections[0]);
    // Copying a record must also copy its sections. If the section objects were shared, an edit on
    // page 4 would change pages 1 to 3 as well.
    EXPECT_NE(doc.GetPage(4)->RangeCSData->Sections[0], doc.GetPage(1)->RangeCSData->Sections[0]);
    const struct {
        PageNumber page, first, last;
    } cases[] = {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}, {4, 4, 4}, {5, 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const PageRange r = doc.GetPageRange(c.page);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.last);
        // The document and the page answer the same question by separate calls, and both must
        // agree with the range. A page alone in its range, such as 4 or 5, is first and last at
        // once.
        EXPECT_EQ(doc.IsPageFirstInRange(c.page), c.page == c.first);
        EXPECT_EQ(doc.IsPageLastInRange(c.page), c.page == c.last);
        EXPECT_EQ(doc.GetPage(c.page)->IsFirstInRange(), c.page == c.first);
        EXPECT_EQ(doc.GetPage(c.page)->IsLastInRange(), c.page == c.last);
    }
}

TEST(CustSpreadsheetDocument, CopyPageStructureJoinsNeighbouringPages)
{
    // The target must lie inside the document, run forwards, and touch or contain the source. From
    // page 5, {3, 4} is accepted because it ends at 4, and the result is 3 to 5. {7, 8} would
    // leave page 6 and {2, 3} would leave page 4 between source and copy, so both are refused. A
    // target of the source page alone is refused too, but {4, 6} may include it.
    const struct {
        PageNumber source;
        PageRange target;
        bool ok;
        RangeList ranges;
    } cases[] = {
        {5, {5, 5}, false, {}},
        {5, {6, 8}, true, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 8}}},
        {5, {7, 8}, false, {}},
        {5, {3, 4}, true, {{1, 1}, {2, 2}, {3, 5}, {6, 6}, {7, 7}, {8, 8}}},
        {5, {4, 6}, true, {{1, 1}, {2, 2}, {3, 3}, {4, 6}, {7, 7}, {8, 8}}},
        {5, {2, 3}, false, {}},
        {0, {1, 1}, false, {}},
        {9, {8, 8}, false, {}},
        {5, {6, 9}, false, {}},
        {5, {6, 4}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " -> " << c.target.first << ".." << c.target.last);
        TestDocument doc(std::vector<PageBox>(8, PageBox{600, 800, 0}));
        StartMode(doc);
        MakeTable(*doc.GetPage(5));
        // Sections edited directly do not update the selection. This call gives page 5 its
        // rectangle before the copy, so the later check compares against a settled state.
        doc.UpdateSelectionAfterCSEdit(5);
        for (const Page::Ptr& page : doc.Pages) {
            // A marker value that shows which pages lose their row lines.
            page->HorLinesAuto = {42};
            page->HorLinesAutoCalculated = true;
        }
        const auto before = Ranges(doc);
        if (!c.ok) {
            EXPECT_VUD_ERROR(doc.CopyPageStructure(c.source, c.target), ERR_WRONG_PARAM);
            // A refused copy must not have joined some of the pages before it failed.
            EXPECT_EQ(Ranges(doc), before);
            continue;
        }
        doc.CopyPageStructure(c.source, c.target);
        EXPECT_EQ(Ranges(doc), c.ranges);
        for (PageNumber p = 1; p <= 8; ++p) {
            // The source page lies inside the target in the case {4, 6}, but it is not a page that
            // received the structure, so it keeps its row lines.
            const bool joined = p != 5 && p >= c.target.first && p <= c.target.last;
            // Row lines belong to the structure they were calculated for. Pages that took over
            // another structure must calculate them again; the source and the pages outside the
            // target keep theirs.
            EXPECT_EQ(doc.GetPage(p)->HorLinesAutoCalculated, !joined) << p;
            ExpectSelection(doc, p,
                            p == 5 || joined ? std::vector<std::vector<double>>{{0, 800, 0, 600}}
                                             : std::vector<std::vector<double>>{});
        }
    }
}

TEST(CustSpreadsheetDocument, ExcludingPagesSplitsTheirRange)
{
    // Pages excluded with keep set stay together as one range and hold the table: {2, 3} gives {1,
    // 1}, {2, 3}, {4, 5}. Without keep they are skipped and become separate ranges, so {1, 2}
    // gives {1, 1}, {2, 2}, {3, 5}. Naming the whole range leaves nothing to split off: the call
    // returns false and changes nothing, even with keep off.
    const struct {
        const char* name;
        PageRange pages;
        bool keep;
        bool result;
        RangeList ranges;
        std::vector<bool> tables; // per page: still holds the table
    } cases[] = {
        {"whole range", {1, 5}, false, false, {{1, 5}}, {true, true, true, true, true}},
        {"middle page skipped", {3, 3}, false, true, {{1, 2}, {3, 3}, {4, 5}}, {true, true, false, true, true}},
        {"middle pages kept", {2, 3}, true, true, {{1, 1}, {2, 3}, {4, 5}}, {true, true, true, true, true}},
        {"first pages skipped", {1, 2}, false, true, {{1, 1}, {2, 2}, {3, 5}}, {false, false, true, true, true}},
        {"last page kept", {5, 5}, true, true, {{1, 4}, {5, 5}}, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc(std::vector<PageBox>(5, PageBox{600, 800, 0}));
        StartMode(doc);
        // The skipped column up to 100 makes the table's rectangle 0, 800, 100, 600. It differs
        // from the page size, so a selection of the whole page could not pass for it.
        SetSections(*doc.GetPage(1), {{0, {{0, S}, {100, D}}}});
        JoinPages(doc, 1, 5);
        doc.UpdateSelectionAfterCSEdit(1);
        for (const Page::Ptr& page : doc.Pages) {
            page->HorLinesAuto = {7};
            page->HorLinesAutoCalculated = true;
        }
        EXPECT_EQ(doc.ExcludePagesFromTheRange(c.pages, c.keep), c.result);
        EXPECT_EQ(Ranges(doc), c.ranges);
        for (PageNumber p = 1; p <= 5; ++p) {
            const Page& page = *doc.GetPage(p);
            // A call that returned false has excluded no page, although the case names some.
            const bool excluded = c.result && p >= c.pages.first && p <= c.pages.last;
            EXPECT_EQ(page.IsSkipped(), !c.tables[p - 1]) << p;
            ExpectSelection(doc, p,
                            c.tables[p - 1] ? std::vector<std::vector<double>>{{0, 800, 100, 600}}
                                            : std::vector<std::vector<double>>{});
            // Pages that keep the table keep their row lines as well; just the pages that became
            // skipped lose them.
            EXPECT_EQ(page.HorLinesAutoCalculated, !(excluded && !c.keep)) << p;
            // This differs from a page skipped by a forecast, where the footer would be at 800 -
            // 12 = 788 on this page.
            if (excluded && !c.keep) {
                EXPECT_EQ(page.RangeCSData->RangeProps.FooterPos, 12); // not moved to the bottom
            }
        }
    }

    // Pages below an excluded middle page get a copy, not the old record.
    TestDocument doc(std::vector<PageBox>(5, PageBox{600, 800, 0}));
    StartMode(doc);
    MakeTable(*doc.GetPage(1));
    JoinPages(doc, 1, 5);
    // Holding the pointer keeps the old record alive for the comparisons below. Without it a
    // released record's address could be used again and make a new record look like the old one.
    const auto original = doc.GetPage(1)->RangeCSData;
    // The page's own call, which excludes this page alone. Pages 1 and 2 keep the record, and
    // pages 4 and 5 need another one, because a record shared across page 3 would tie the two
    // halves together.
    doc.GetPage(3)->ExcludeFromTheRange(false);
    EXPECT_EQ(doc.GetPage(2)->RangeCSData, original);
    EXPECT_NE(doc.GetPage(4)->RangeCSData, original);
    EXPECT_NE(doc.GetPage(4)->RangeCSData->Sections[0], original->Sections[0]);
    EXPECT_EQ(*doc.GetPage(4)->RangeCSData->Sections[0], *original->Sections[0]);

    // Besides bad page numbers and a reversed order this refuses {2, 4}. Its pages exist, but
    // after page 3 was excluded they belong to three ranges: 1 to 2, 3, and 4 to 5.
    const struct {
        PageRange pages;
    } refused[] = {{{0, 1}}, {{1, 0}}, {{6, 6}}, {{2, 6}}, {{3, 2}}, {{2, 4}}};
    for (const auto& r : refused)
        EXPECT_VUD_ERROR(doc.ExcludePagesFromTheRange(r.pages, true), ERR_WRONG_PARAM);
}

TEST(CustSpreadsheetDocument, SelectionFollowsTheTables)
{
    using Shapes = std::initializer_list<SectionShape>;
    // A table section gives one rectangle from its top to the next section's top or the page end.
    // Its left is the first column that is not skipped. Its right is the start of the last column
    // if that one is skipped, otherwise the page width. Skipped columns in between do not cut it:
    // lines at 100, 200 and 300 with a skipped one at 500 give 100 to 500. Neighbouring tables
    // merge when left and right are equal, so 50 to 300 and 300 to 800 become 50 to 800.
    const struct {
        const char* name;
        Shapes sections;
        std::vector<std::vector<double>> rects;
    } cases[] = {
        {"skipped margins",
         Shapes{{0, {{0, S}}}, {50, {{0, S}, {100, D}, {400, S}}}, {700, {{0, S}}}},
         {{50, 700, 100, 400}}},
        {"two tables of equal extent merge",
         Shapes{{0, {{0, S}}}, {50, {{0, D}}}, {300, {{0, D}, {90, VertLine::Text}}}},
         {{50, 800, 0, 600}}},
        {"three tables merge", Shapes{{0, {{0, D}}}, {10, {{0, D}}}, {20, {{0, D}}}}, {{0, 800, 0, 600}}},
        {"different extents stay apart",
         Shapes{{0, {{0, D}}}, {300, {{0, S}, {20, D}}}},
         {{0, 300, 0, 600}, {300, 800, 20, 600}}},
        {"skipped column inside the table", Shapes{{0, {{0, D}, {100, S}, {200, D}}}}, {{0, 800, 0, 600}}},
        {"last column skipped", Shapes{{0, {{0, S}, {100, D}, {200, S}, {300, D}, {500, S}}}}, {{0, 800, 100, 500}}},
        {"no table", Shapes{{0, {{0, S}}}, {100, {{0, S}}}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc({{600, 800, 0}, {600, 800, 0}, {600, 800, 0}});
        StartMode(doc);
        SetSections(*doc.GetPage(1), c.sections);
        JoinPages(doc, 1, 2);
        // Old rectangles on pages 1 and 3 show how far the update reaches. It is called for page 2
        // but must replace the entry of page 1, or remove it when there is no table, and leave
        // page 3 alone.
        doc.Selections[1] = Rect(1, 2, 3, 4);
        doc.Selections[3] = Rect(1, 2, 3, 4);
        doc.UpdateSelectionAfterCSEdit(2);
        ExpectSelection(doc, 1, c.rects);
        ExpectSelection(doc, 2, c.rects);
        ExpectSelection(doc, 3, {{1, 2, 3, 4}}); // another range
    }

    // The page's own size closes a table at the bottom and the right.
    TestDocument sizes({{600, 800, 0}, {500, 700, 0}});
    StartMode(sizes);
    // The two pages share this structure but differ in size. Top 100 and left 50 are the same on
    // both, while bottom and right come from each page.
    SetSections(*sizes.GetPage(1), {{0, {{0, S}}}, {100, {{0, S}, {50, D}}}});
    JoinPages(sizes, 1, 2);
    sizes.UpdateSelectionAfterCSEdit(1);
    ExpectSelection(sizes, 1, {{100, 800, 50, 600}});
    ExpectSelection(sizes, 2, {{100, 700, 50, 500}});
}

TEST(CustSpreadsheetDocument, OptimizePageStructureTidiesEachRange)
{
    TestDocument doc({{600, 800, 0}, {600, 800, 0}, {600, 800, 0}});
    StartMode(doc);
    // This range has something for both levels of tidying: two skipped sections in a row, at 100
    // and 200, and two skipped columns in a row, at 10 and 20.
    SetSections(*doc.GetPage(1), {{0, {{0, D}, {10, S}, {20, S}}}, {100, {{0, S}}}, {200, {{0, S}}}});
    JoinPages(doc, 1, 2);
    // Here the skipped section separates two tables and has no skipped neighbour, so neither level
    // may change this page.
    SetSections(*doc.GetPage(3), {{0, {{0, D}}}, {100, {{0, S}}}, {200, {{0, D}}}});
    // Without the flag, sections are merged and columns are left alone: the tops 0, 100, 200
    // become 0, 100, while the three column lines stay. The result tells whether anything changed,
    // so the same call repeated returns false.
    EXPECT_TRUE(doc.OptimizePageStructure(false));
    EXPECT_EQ(Tops(*doc.GetPage(1)), (std::vector<int>{0, 100}));
    EXPECT_EQ(doc.GetPage(1)->RangeCSData->Sections[0]->VertLines.size(), 3u);
    EXPECT_EQ(Tops(*doc.GetPage(3)), (std::vector<int>{0, 100, 200}));
    EXPECT_FALSE(doc.OptimizePageStructure(false));
    // With the flag the skipped columns at 10 and 20 also become one, which leaves two lines.
    // There was work left for this level although the first one had finished.
    EXPECT_TRUE(doc.OptimizePageStructure(true));
    EXPECT_EQ(doc.GetPage(1)->RangeCSData->Sections[0]->VertLines.size(), 2u);
    EXPECT_FALSE(doc.OptimizePageStructure(true));

    TestDocument empty(std::vector<PageBox>{});
    StartMode(empty);
    // A document without pages is not an error; there is just nothing to change.
    EXPECT_FALSE(empty.OptimizePageStructure(true));
}

TEST(CustSpreadsheetDocument, AutomaticColumnLinesChecksAndCalls)
{
    TestDocument doc(std::vector<PageBox>(5, PageBox{600, 800, 0}), NoAutoRotation());
    StartMode(doc);
    for (PageNumber p : {1, 3, 4})
        SetSections(*doc.GetPage(p), {{0, {{0, S}}}, {100, {{0, D}}}});
    // After the two joins the ranges are 1 to 2, 3, and 4 to 5. The checks below rely on this
    // division.
    JoinPages(doc, 1, 2);
    JoinPages(doc, 4, 5);

    // Range (0, 0) visits each range once, in page order.
    RecordingMonitor monitor;
    doc.RecalculateVertLines({0, 0}, false, &monitor);
    // A pair holds the number of pages before the range and the range's last page: pages 4 to 5
    // report {3, 5}. A range of two pages is reported once, not page by page.
    EXPECT_EQ(monitor.shows, (std::vector<std::pair<int, int>>{{0, 2}, {2, 3}, {3, 5}}));

    // The pages given must be exactly one range. {1, 1} is part of a range and {2, 3} crosses from
    // one to another.
    EXPECT_VUD_ERROR(doc.RecalculateVertLines({1, 1}, false, nullptr), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(doc.RecalculateVertLines({2, 3}, false, nullptr), ERR_INCONSISTENCY);
    // The sections are counted from 0 and this range has two, so index 2 is the first one past the
    // end. The error carries the index.
    EXPECT_VUD_ERROR_SEC(doc.RecalculateVertLines({1, 2}, 2, false, nullptr), ERR_INCONSISTENCY, 2);
    EXPECT_VUD_ERROR(doc.RecalculateVertLines({0, 0}, 0, false, nullptr), ERR_INCONSISTENCY);
    // The shift is refused both for a range of a single page and for part of a longer range, with
    // another code than the column calculation uses. A refusal must not leave the measuring flag
    // set, as the check below shows for page 3.
    EXPECT_VUD_ERROR(doc.RecalculateVertLinesShift({3, 3}, nullptr), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(doc.RecalculateVertLinesShift({1, 1}, nullptr), ERR_WRONG_PARAM);
    EXPECT_FALSE(doc.GetPage(3)->RangeCSData->EvenShiftMeasuring);

    // A cancel passes through and the measuring flag is cleared.
    RecordingMonitor cancel;
    cancel.cancelAfter = 0;
    // A recognisable value. The pages hold no text to measure, so neither the cancelled run nor
    // the complete one may overwrite it.
    doc.GetPage(1)->RangeCSData->RangeProps.ShiftEvenPages = 17;
    EXPECT_VUD_ERROR(doc.RecalculateVertLinesShift({1, 2}, &cancel), ERR_ABORTED);
    EXPECT_FALSE(doc.GetPage(1)->RangeCSData->EvenShiftMeasuring);
    doc.RecalculateVertLinesShift({1, 2}, nullptr);
    EXPECT_FALSE(doc.GetPage(1)->RangeCSData->EvenShiftMeasuring);
    EXPECT_EQ(doc.GetPage(1)->RangeCSData->RangeProps.ShiftEvenPages, 17);

    // A page without text: bands left without column lines get one at 0
    // (Text with ExcelColumnsText) on the last page of the range; the others stay.
    doc.GetPage(3)->RangeCSData->Sections.push_back(std::make_shared<Section>(300));
    // The two new sections have no column lines at all, a state different from a skipped section,
    // which has a skipped line. They are added in order of their tops, 300 and then 400.
    doc.GetPage(3)->RangeCSData->Sections.push_back(std::make_shared<Section>(400));
    doc.UpdateSelectionAfterCSEdit(3);
    // Section 2 is the one named, yet section 3 is also without lines and must get one. Section 1
    // already has its line and stays a table.
    doc.RecalculateVertLines({3, 3}, 2, true, nullptr);
    for (std::size_t s : {2u, 3u})
        EXPECT_EQ(doc.GetPage(3)->RangeCSData->Sections[s]->VertLines, (std::vector<VertLine>{{0, D}}));
    EXPECT_FALSE(doc.GetPage(3)->IsSkippedSection(1));
    // Emptied again because an existing line would stay as it is; the changed option shows just in
    // a line that is newly made.
    doc.GetPage(3)->RangeCSData->Sections[3]->VertLines.clear();
    doc.ConvOptions.SetExcelColumnsText(true);
    doc.RecalculateVertLines({3, 3}, false, nullptr);
    EXPECT_EQ(doc.GetPage(3)->RangeCSData->Sections[3]->VertLines, (std::vector<VertLine>{{0, VertLine::Text}}));
    // Put back because the document is used further on in this test.
    doc.ConvOptions.SetExcelColumnsText(false);

    // No token keeps its selection mark.
    Page& page = *doc.GetPage(4);
    page.Load();
    PageModelTest::TestDraw::Append(*page.PageTokenizer, {Token::Text, 1, 1, 5, 5});
    // The mark is set by hand so that its removal can be seen. It has to be gone after the
    // calculation, which uses the loaded page's tokens.
    page.PageTokenizer->pFirst->bActive = true;
    doc.RecalculateVertLines({4, 5}, 1, false, nullptr);
    EXPECT_FALSE(page.PageTokenizer->pFirst->bActive);

    // Hit counts.
    for (PageNumber p : {1, 3})
        for (const auto& section : doc.GetPage(p)->RangeCSData->Sections)
            for (VertLine& line : section->VertLines)
                line.HitCount = 9;
    // Page 2 shares its record with page 1, so filling the counts of page 1 has filled those of
    // page 2 as well. The check then goes through the pages of all ranges, including those whose
    // counts were not filled.
    doc.ClearVertLinesHitCounts();
    for (const Page::Ptr& p : doc.Pages)
        for (const auto& section : p->RangeCSData->Sections)
            for (const VertLine& line : section->VertLines)
                EXPECT_EQ(line.HitCount, 0u);
}

// The forecasts over Ghostscript pages of mixed sizes and orientations,
// opened through the PDF source.
class CustSpreadsheetPDF : public PDFSourceTest::PDFSource {};

TEST_F(CustSpreadsheetPDF, SimilarPagesOverGhostscriptPages)
{
    // Letter, letter, 6% wider, letter landscape, letter, letter.
    const char* sizes[] = {"612 792", "612 792", "649 792", "792 612", "612 792", "612 792"};
    // The page size is set before each showpage and applies to the page that showpage ends, so the
    // order of the sizes is the order of the page numbers.
    std::string ps = "%!PS\n";
    for (const char* size : sizes)
        ps += std::string("<< /PageSize [") + size + "] >> setpagedevice\nshowpage\n";
    const std::string path = FromPostScript("mixed", ps);
    if (path.empty())
        GTEST_SKIP() << "Ghostscript is not available";
    Options options = NoAutoRotation();
    auto doc = std::make_unique<PDF::Document>(options, VUDTest::StartedEngine::Wide(path), false, nullptr, "");
    ASSERT_EQ(doc->GetPagesNum(), 6u);
    EXPECT_EQ(doc->GetPage(3)->GetPageWidth(false), 649u);
    doc->SelectAllPages();
    // Page 6 has the same size as page 5. Leaving it unselected shows that the selection, not the
    // size, keeps the two apart.
    doc->ClearSelection(6);
    doc->CreateCSStructs(Document::ForecastSimilarPages);
    // Page 5 has the size of pages 1 and 2 but does not join them, because a range holds
    // neighbouring pages and pages 3 and 4 lie between.
    EXPECT_EQ(Ranges(*doc), (RangeList{{1, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
    // The selection of pages 1 to 5 survives this call and is what the mode starts from next.
    doc->ClearCSStructs();

    doc->EnableCustSpreadsheetMode(Document::ForecastEachPage, nullptr);
    EXPECT_EQ(Ranges(*doc), (RangeList{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
    // The blank pages keep their bands as tables of one column; the
    // unselected page is skipped.
    for (PageNumber p = 1; p <= 5; ++p) {
        const auto& sections = doc->GetPage(p)->RangeCSData->Sections;
        // Asserted before section 1 is read: a skipped strip, the table band and a second skipped
        // strip.
        ASSERT_EQ(sections.size(), 3u) << p;
        EXPECT_EQ(sections[1]->VertLines, (std::vector<VertLine>{{0, D}})) << p;
    }
    EXPECT_TRUE(doc->GetPage(6)->IsSkipped());
    doc->DisableCustSpreadsheetMode();
    // Page 6 had a record while the mode was on but must not gain a selection entry from it.
    EXPECT_EQ(doc->Selections.size(), 5u);
    EXPECT_EQ(doc->Selections.count(6), 0u);
}

TEST_F(CustSpreadsheetPDF, RowLinesFromTheRuledLinesOfAGhostscriptPage)
{
    // Two rules, 110 and 500 units below the top of a letter page, no text.
    const std::string path = FromPostScript("rules", "%!PS\n<< /PageSize [612 792] >> setpagedevice\n"
                                                     "2 setlinewidth newpath 50 682 moveto 550 682 lineto stroke\n"
                                                     "newpath 50 292 moveto 550 292 lineto stroke\nshowpage\n");
    if (path.empty())
        GTEST_SKIP() << "Ghostscript is not available";
    auto doc =
        std::make_unique<PDF::Document>(NoAutoRotation(), VUDTest::StartedEngine::Wide(path), false, nullptr, "");
    // ForecastNone gives the page a skipped record and so turns the mode on; the structure under
    // test is then set by hand.
    doc->CreateCSStructs(Document::ForecastNone);
    Page& page = *doc->GetPage(1);
    // A table from 100 to 400 whose rows follow the ruled lines, moved up
    // by 10, and a text table below it.
    SetSections(page, {{0, {{0, S}}}, {100, {{0, D}}}, {400, {{0, D}}}});
    page.RangeCSData->Sections[1]->CalcMode = Section::DocumentLines;
    page.RangeCSData->Sections[1]->HorLinesShift = 10;
    doc->UpdateSelectionAfterCSEdit(1);
    // The shift moves the rules from 110 and 500 to 100 and 490. The first falls into the band
    // from 100 to 400 and becomes its one row line; the second lies below the band. The page's own
    // count still includes both rules.
    EXPECT_EQ(page.GetNumberOfHorLines(1, nullptr), 1u);
    EXPECT_EQ(page.VGHorLineCount, 2);
    EXPECT_EQ(page.GetHorLinePos(1, 0), 100);
}
