// Conversion templates: structures saved and loaded again, the "PageRange"
// texts, malformed templates in the current and the older dialects, and the
// promise that a load that fails leaves the document as it was.

#include "CustSpreadsheetTestSupport.h"
#include "OptionsTestSupport.h"
#include "PDFSourceTestSupport.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace CustSpreadsheetTest;

namespace {

// The comma operator drops the call's result and gives true, so the registration runs while the
// namespace's constants are initialised, before any test body builds a document.
const bool kRegistered = (OptionsTest::RegisterEngineLocale(), true);

// Gives n equal pages of 612 by 792 points, the US Letter size that the rotation test passes again
// when it turns a selection by hand.
std::vector<PageBox> Letter(std::size_t n)
{
    return std::vector<PageBox>(n, PageBox{612, 792, 0});
}

using RangeList = std::vector<std::pair<PageNumber, PageNumber>>;

// Jumps from the end of one range to the page after it, so each range is listed once however many
// pages it has. The walk ends only if GetPageRange gives a last page that is not before the page
// asked for.
RangeList Ranges(const Document& doc)
{
    RangeList ranges;
    for (PageNumber p = 1; p <= doc.GetPagesNum();) {
        const PageRange r = doc.GetPageRange(p);
        ranges.push_back({r.first, r.last});
        p = r.last + 1;
    }
    return ranges;
}

using Rects = std::vector<std::tuple<PageNumber, double, double, double, double>>;

// Makes selections comparable with == and printable by the test macros. A page whose entry holds
// no rectangle gives one row of -1, so an empty entry left behind by a load differs from no entry
// at all.
Rects Flatten(const std::map<PageNumber, Document::PageSelections>& selections)
{
    Rects rects;
    for (const auto& entry : selections) {
        if (entry.second.empty())
            rects.emplace_back(entry.first, -1, -1, -1, -1);
        for (const Document::Selection& s : entry.second)
            rects.emplace_back(entry.first, s.Top, s.Bottom, s.Left, s.Right);
    }
    return rects;
}

// A deep copy of everything a load may change.
struct State {
    bool mode = false;
    // Shared pointers are compared by address, so a page given a new record with equal contents
    // still counts as changed. Holding them here also keeps the old records alive, so that no new
    // record can take the address of an old one.
    std::vector<std::shared_ptr<Page::CSData>> records;
    // Copied by value because the pointers in `records` would still match if a load edited a
    // record in place. One entry for each page, as in the other per-page lists.
    std::vector<std::vector<Section>> sections;
    std::vector<PageRangeProps> props;
    std::vector<std::vector<int>> rowLines;
    std::vector<unsigned> rotations;
    Rects selection, saved;

    explicit State(const Document& doc)
        : mode(doc.IsCustSpreadsheetModeEnabled()), selection(Flatten(doc.Selections)),
          saved(Flatten(doc.SavedSelections))
    {
        for (const Page::Ptr& page : doc.Pages) {
            records.push_back(page->RangeCSData);
            std::vector<Section> copy;
            if (page->RangeCSData) {
                for (const auto& s : page->RangeCSData->Sections)
                    copy.push_back(*s);
                props.push_back(page->RangeCSData->RangeProps);
            } else {
                props.push_back(PageRangeProps(false));
            }
            sections.push_back(copy);
            // Custom and automatic lines go into one list with -1 between them, so that a line
            // moving from one kind to the other is noticed: custom {100} with automatic {150}
            // gives 100, -1, 150, while custom {100, 150} alone gives 100, 150, -1.
            std::vector<int> lines = page->HorLinesCustom;
            lines.push_back(-1);
            lines.insert(lines.end(), page->HorLinesAuto.begin(), page->HorLinesAuto.end());
            rowLines.push_back(lines);
            rotations.push_back(page->Rotation);
        }
    }

    bool operator==(const State& o) const
    {
        return mode == o.mode && records == o.records && sections == o.sections && props == o.props &&
               rowLines == o.rowLines && rotations == o.rotations && selection == o.selection && saved == o.saved;
    }
};

// Five pages in the mode: pages 1 and 2 one table range with edited
// properties, custom row lines on page 1, pages 3 to 5 skipped ranges; the
// user's selection before the mode was on pages 2 and 4.
void DrawnStructure(TestDocument& doc)
{
    // The two selected pages do not follow each other. The case of an older template over such
    // pages depends on this, and LoadsThatChangeNothing drops page 2 to get a saved selection that
    // can be one range.
    doc.SetSelection(2, {{1, 2, 3, 4}});
    doc.SetSelection(4, {{5, 6, 7, 8}});
    doc.SavedSelections = doc.Selections;
    StartMode(doc);
    JoinPages(doc, 1, 2);
    SetSections(*doc.GetPage(1), {{0, {{0, VertLine::Skip}}}, {80, {{0, VertLine::Default}, {300, VertLine::Text}}}});
    // These values differ from one another and the shift is negative, so that a field lost,
    // swapped or reset by a load shows up in the comparison of states.
    PageRangeProps& props = doc.GetPage(1)->RangeCSData->RangeProps;
    props.UseHeader = true;
    props.HeaderPos = 44;
    props.ShiftEvenPages = -3;
    doc.GetPage(1)->RangeCSData->CustHorLinesEnabled = true;
    doc.GetPage(1)->HorLinesCustom = {100, 150};
    doc.GetPage(2)->HorLinesAuto = {90};
    doc.GetPage(2)->HorLinesAutoCalculated = true;
    // The record was edited directly through its pointers, so the selection rectangles are derived
    // again as the last step, once sections and properties are final.
    doc.UpdateSelectionAfterCSEdit(1);
}

// Wraps the groups in a root of the current dialect. The version is a parameter because one case
// needs a root of version 7.0, which the load must refuse.
std::string Template(const std::string& groups, const std::string& version = "8.0")
{
    return "<VUD Version=\"" + version + "\"><Spreadsheet>" + groups + "</Spreadsheet></VUD>";
}

// The range text goes in unchecked, so that cases can pass an empty one, "x-" or "3-2".
std::string Group(const std::string& range, const std::string& body)
{
    return "<PageGroup><PageRange>" + range + "</PageRange>" + body + "</PageGroup>";
}

// The default is a single column line at 0 without a ColumnType. Such a line loads as a table
// column, not as a skipped one: ranges built from it are found not skipped below.
std::string SectionAt(int top, const std::string& lines = "<VertLine><Pos>0</Pos></VertLine>")
{
    return "<Section><PosTop>" + std::to_string(top) + "</PosTop>" + lines + "</Section>";
}

// The "PageRange" texts of a saved template, in order.
std::vector<std::wstring> RangeTexts(const XML::Node& root)
{
    std::vector<XML::Node> groups;
    root.GetNode(L"Spreadsheet").EnumerateNodes(groups, L"PageGroup");
    std::vector<std::wstring> texts;
    for (const XML::Node& g : groups) {
        std::wstring text;
        g.GetVar(L"PageRange", text);
        texts.push_back(text);
    }
    return texts;
}

std::string Serialise(const XML::Doc& doc)
{
    std::string text;
    doc.Save(text);
    return text;
}

// Cancels at the first question.
class CancellingMonitor : public ProgressMonitor {
public:
    int Show(int, int, Message) override { return 100; }
    void SetProgress(int) override {}
    void SetMessage(Message) override {}
    void Hide() override {}
    bool InterruptionRequested() override { return true; }
};

} // namespace

// Saves an edited structure, sends it through text into a second document and compares the two.
// The loop covers both values of SaveTemplate's second argument, which must give the same ranges
// and the same loaded structure here.
TEST(Template, SavedStructureLoadsIntoAnotherDocumentAlike)
{
    // Six pages: the mode over pages 2 to 4 as one range, then edited.
    TestDocument source(Letter(6), NoAutoRotation());
    for (PageNumber p = 2; p <= 4; ++p)
        source.SelectPage(p);
    source.EnableCustSpreadsheetMode(Document::ForecastOneRange, nullptr);
    ASSERT_EQ(Ranges(source), (RangeList{{1, 1}, {2, 4}, {5, 5}, {6, 6}}));
    SetSections(*source.GetPage(2), {{0, {{0, VertLine::Skip}}},
                                     {100, {{0, VertLine::Skip}, {50, VertLine::Default}, {200, VertLine::Text}}},
                                     {500, {{0, VertLine::Skip}}}});
    // Key column mode and column 2 are set on the middle section only, so the comparison of
    // sections also shows that these settings stay with the right section.
    source.GetPage(2)->RangeCSData->Sections[1]->CalcMode = Section::KeyColumn;
    source.GetPage(2)->RangeCSData->Sections[1]->HorLinesCalcKeyColumn = 2;
    PageRangeProps& props = source.GetPage(2)->RangeCSData->RangeProps;
    props.UseHeader = true;
    props.HeaderPos = 40;
    props.UseFooter = true;
    props.FooterPos = 700;
    props.SetSplitMode(PageRangeProps::SplitBetweenWords);
    props.ShiftEvenPages = 12;
    source.UpdateSelectionAfterCSEdit(2);

    for (const bool all : {false, true}) {
        XML::Node root;
        XML::Doc file = Document::CreateVUDDocAndNode(root);
        source.SaveTemplate(root, all, nullptr);
        // Pages 5 and 6 are two skipped ranges in the source but are written as one group, "5-".
        // This is why the target below has the range 5 to 6 where the source has 5 and 6 apart.
        EXPECT_EQ(RangeTexts(root), (std::vector<std::wstring>{L"-1", L"2-4", L"5-"})) << all;

        // Through text, as a template file goes.
        const XML::Doc reread(Serialise(file));
        TestDocument target(Letter(6), NoAutoRotation());
        // Gives the target a selection of its own on a page outside the table, so that the last
        // check of the loop can tell the user's saved selection from the loaded one.
        target.SelectPage(6);
        ASSERT_TRUE(target.LoadTemplate(Document::ReadVUDNode(reread), nullptr));
        EXPECT_TRUE(target.IsCustSpreadsheetModeEnabled());
        EXPECT_EQ(Ranges(target), (RangeList{{1, 1}, {2, 4}, {5, 6}}));
        // Page 3 is inside the range, while the edits were made through page 2, so this also
        // checks that the structure applies to the whole range and not just to its first page.
        const Page::CSData& loaded = *target.GetPage(3)->RangeCSData;
        const Page::CSData& original = *source.GetPage(3)->RangeCSData;
        ASSERT_EQ(loaded.Sections.size(), original.Sections.size());
        for (std::size_t i = 0; i < loaded.Sections.size(); ++i)
            EXPECT_EQ(*loaded.Sections[i], *original.Sections[i]) << i;
        EXPECT_TRUE(loaded.RangeProps == original.RangeProps);
        EXPECT_FALSE(loaded.PageRotationEnabled);
        for (PageNumber p : {1, 5, 6})
            EXPECT_TRUE(target.GetPage(p)->IsSkipped()) << p;
        // The selection follows the loaded structure; the user's is saved.
        EXPECT_EQ(Flatten(target.Selections), Flatten(source.Selections));
        EXPECT_EQ(Flatten(target.SavedSelections).size(), 1u);
    }
}

// The texts leave out the first number when a group starts at page 1 and the last number when it
// ends at the document's last page. Neighbouring skipped pages share a group: with a table on 1 to
// 3 of five pages, pages 4 and 5 become "4-". A single page in the middle keeps both numbers,
// "2-2".
TEST(Template, PageRangeTexts)
{
    const struct {
        const char* what;
        std::size_t pages;
        RangeList tables; // every other page a skipped range of its own
        std::vector<std::wstring> texts;
    } cases[] = {
        {"one range over the whole document", 3, {{1, 3}}, {L"-"}},
        {"pages 1 to 3 and the skipped rest", 5, {{1, 3}}, {L"-3", L"4-"}},
        {"a middle range", 5, {{2, 3}}, {L"-1", L"2-3", L"4-"}},
        {"a one-page range between skipped pages", 3, {{2, 2}}, {L"-1", L"2-2", L"3-"}},
        {"skipped pages 1 and 2, a table on 3", 3, {{3, 3}}, {L"-2", L"3-"}},
        {"nothing but skipped pages", 4, {}, {L"-"}},
    };
    for (const auto& c : cases) {
        TestDocument doc(Letter(c.pages), NoAutoRotation());
        StartMode(doc);
        for (const auto& t : c.tables) {
            JoinPages(doc, t.first, t.second);
            // One Default column at 0 is enough to make the joined pages a table; without it they
            // would be written as skipped pages and merge with their neighbours.
            SetSections(*doc.GetPage(t.first), {{0, {{0, VertLine::Default}}}});
        }
        XML::Node root;
        XML::Doc file = Document::CreateVUDDocAndNode(root);
        doc.SaveTemplate(root, false, nullptr);
        EXPECT_EQ(RangeTexts(root), c.texts) << c.what;
    }

    // The mode is off here, so there is no structure to save and the call is refused although the
    // node is valid.
    TestDocument off(Letter(2));
    XML::Node root;
    XML::Doc file = Document::CreateVUDDocAndNode(root);
    EXPECT_VUD_ERROR(off.SaveTemplate(root, false, nullptr), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // With the mode on, the invalid node is the only reason left for the second refusal.
    StartMode(off);
    XML::Node invalid;
    EXPECT_VUD_ERROR(off.SaveTemplate(invalid, false, nullptr), ERR_WRONG_PARAM);
    // The first refused save had a valid root at hand, so this checks that it failed before adding
    // a Spreadsheet node to it.
    EXPECT_FALSE(root.GetNode(L"Spreadsheet").IsValid());
}

TEST(Template, MalformedTemplatesAreRefusedAndLeaveTheDocumentAsItWas)
{
    const std::string table = SectionAt(0);
    const struct {
        const char* what;
        std::string xml;
        ErrorCode code;
        // The number the error carries points at the faulty value: the first page of a group that
        // starts wrongly (groups "-2" and "4-" give 4), the position of a wrong section top (0,
        // 100, 100 gives 100), or the first page of a group without sections. It is 0 where no
        // such number applies.
        long long sec;
        bool cancel;
    } cases[] = {
        {"first group at page 2", Template(Group("2-", table)), ERR_WRONG_FORMAT, 2, false},
        {"first part 0", Template(Group("0-", table)), ERR_WRONG_FORMAT, 0, false},
        {"group from 3 to 2 after one ending at 2", Template(Group("-2", table) + Group("3-2", table)),
         ERR_WRONG_FORMAT, 3, false},
        {"a gap between groups", Template(Group("-2", table) + Group("4-", table)), ERR_WRONG_FORMAT, 4, false},
        {"tops 0, 100, 100", Template(Group("-", SectionAt(0) + SectionAt(100) + SectionAt(100))), ERR_WRONG_FORMAT,
         100, false},
        {"first top 50", Template(Group("-", SectionAt(50) + SectionAt(100))), ERR_WRONG_FORMAT, 50, false},
        {"root of version 7.0", Template(Group("-", table), "7.0"), ERR_WRONG_FORMAT, 0, false},
        {"no group", Template(""), ERR_WRONG_FORMAT, 0, false},
        {"no page range", Template("<PageGroup>" + table + "</PageGroup>"), ERR_WRONG_FORMAT, 0, false},
        {"empty page range", Template(Group("", table)), ERR_WRONG_FORMAT, 0, false},
        {"page range not a number", Template(Group("x-", table)), ERR_WRONG_FORMAT, 0, false},
        {"group without sections", Template(Group("-", "")), ERR_WRONG_FORMAT, 1, false},
        {"a section without column lines", Template(Group("-", "<Section><PosTop>0</PosTop></Section>")),
         ERR_WRONG_FORMAT, 0, false},
        {"the second group fails after the first loaded", Template(Group("-2", table) + Group("3-", SectionAt(9))),
         ERR_WRONG_FORMAT, 9, false},
        {"a cancel", Template(Group("-2", table) + Group("3-", table)), ERR_ABORTED, 0, true},
        {"a Template root without ExcelParams", "<Template><Options/></Template>", ERR_WRONG_FORMAT, 0, false},
        {"an older template over pages that do not follow each other",
         "<Template><ExcelParams><aVLines>0 60</aVLines></ExcelParams></Template>", ERR_OBJ_NOT_SUPPORTED_OPERATION, 0,
         false},
    };
    // Each template is tried on a document with a drawn structure and on one with the mode off,
    // because a failed load has to restore different things: records and saved selection in the
    // first, the mode itself and the plain selection in the second.
    for (const auto& c : cases)
        for (const bool mode : {true, false}) {
            TestDocument doc(Letter(5), NoAutoRotation());
            if (mode) {
                DrawnStructure(doc);
            } else {
                doc.SetSelection(2, {{1, 2, 3, 4}});
                // Pages 2 and 4 leave a gap, as in DrawnStructure, so the older template is
                // refused for its pages with the mode off too.
                doc.SetSelection(4, {{5, 6, 7, 8}});
            }
            const State before(doc);
            const XML::Doc file(c.xml);
            CancellingMonitor cancel;
            // Only the cancel case passes the monitor; the others run without one, so no error
            // here can come from an interruption.
            EXPECT_VUD_ERROR_SEC(doc.LoadTemplate(file.GetRootNode(), c.cancel ? &cancel : nullptr), c.code, c.sec);
            // This matters most where an earlier group has already loaded: in the case with "-2"
            // and a "3-" whose first top is 9, the work on pages 1 and 2 has to be undone.
            EXPECT_TRUE(State(doc) == before) << c.what << (mode ? ", in the mode" : ", mode off");
        }
}

// Separates two outcomes that both leave the document alone: a template with nothing to load
// returns false, while an invalid node or a wrong root raises an error.
TEST(Template, LoadsThatChangeNothing)
{
    for (const bool mode : {true, false}) {
        TestDocument doc(Letter(5), NoAutoRotation());
        if (mode) {
            DrawnStructure(doc);
            // A saved selection an older template can take as one range.
            doc.SavedSelections.erase(2);
        } else {
            // A single selected page counts as one range, so an older template is not turned away
            // for its pages before its missing column list is noticed.
            doc.SetSelection(3, {{1, 2, 3, 4}});
        }
        const State before(doc);
        // A current root without "Spreadsheet", an older one without a column
        // list, and the dialect no root leads to.
        const XML::Doc current("<VUD Version=\"8.0\"><Options/></VUD>");
        EXPECT_FALSE(doc.LoadTemplate(current.GetRootNode(), nullptr));
        const XML::Doc old("<Template><ExcelParams><YHLine1>30</YHLine1></ExcelParams></Template>");
        EXPECT_FALSE(doc.LoadTemplate(old.GetRootNode(), nullptr));
        EXPECT_FALSE(doc.LoadTemplate_7_0_VORN(old.GetRootNode(), nullptr));
        EXPECT_TRUE(State(doc) == before) << mode;

        EXPECT_VUD_ERROR(doc.LoadTemplate(XML::Node(), nullptr), ERR_WRONG_PARAM);
        const XML::Doc server("<Quorlan><Options/></Quorlan>");
        // The same node gives two codes: through LoadTemplate a Quorlan root without Parameters is
        // a wrong format, while the dialect's own reader, called directly, reports a wrong
        // parameter.
        EXPECT_VUD_ERROR(doc.LoadTemplate(server.GetRootNode(), nullptr), ERR_WRONG_FORMAT);
        EXPECT_VUD_ERROR(doc.LoadTemplate_7_0_Server(server.GetRootNode(), nullptr), ERR_WRONG_PARAM);
        EXPECT_TRUE(State(doc) == before) << mode;
    }
}

TEST(Template, AGroupReachingPastTheEndIsCutAndLaterGroupsAreNotRead)
{
    TestDocument doc(Letter(5), NoAutoRotation());
    doc.SetSelection(2, {{1, 2, 3, 4}});
    // The group "-10" reaches beyond the five pages and is cut to 1 to 5. The group after it has
    // no sections, which is an error when a group is read, so the successful load shows that
    // reading stopped before it.
    const XML::Doc file(Template(Group("-10", SectionAt(0, "<VertLine><Pos>0</Pos></VertLine>") +
                                                  SectionAt(60, "<VertLine><Pos>0</Pos></VertLine>")) +
                                 Group("11-", "")));
    ASSERT_TRUE(doc.LoadTemplate(file.GetRootNode(), nullptr));
    EXPECT_EQ(Ranges(doc), (RangeList{{1, 5}}));
    EXPECT_EQ(Tops(*doc.GetPage(5)), (std::vector<int>{0, 60}));
    EXPECT_EQ(Flatten(doc.SavedSelections), (Rects{{2, 1, 2, 3, 4}}));

    // Pages after the last group stay skipped pages of their own; a group
    // without properties keeps the defaults.
    TestDocument longer(Letter(4), NoAutoRotation());
    const XML::Doc two(Template(Group("-2", SectionAt(0))));
    ASSERT_TRUE(longer.LoadTemplate(two.GetRootNode(), nullptr));
    // Pages 3 and 4 appear in no group and stay two ranges. Had a group "3-" named them, they
    // would have come back as one.
    EXPECT_EQ(Ranges(longer), (RangeList{{1, 2}, {3, 3}, {4, 4}}));
    EXPECT_FALSE(longer.GetPage(1)->IsSkipped());
    EXPECT_TRUE(longer.GetPage(3)->IsSkipped());
}

TEST(Template, ALoadInTheModeKeepsTheSavedSelectionOfItsStart)
{
    TestDocument doc(Letter(5), NoAutoRotation());
    DrawnStructure(doc);
    // These are the rectangles on pages 2 and 4 from before the mode. The load must not replace
    // them with the selection the drawn structure produced.
    const Rects saved = Flatten(doc.SavedSelections);
    const XML::Doc file(Template(Group("-", SectionAt(0, "<VertLine><Pos>0</Pos></VertLine>"))));
    ASSERT_TRUE(doc.LoadTemplate(file.GetRootNode(), nullptr));
    EXPECT_EQ(Ranges(doc), (RangeList{{1, 5}}));
    EXPECT_EQ(Flatten(doc.SavedSelections), saved);
    // Row lines are not part of a template.
    EXPECT_TRUE(doc.GetPage(1)->HorLinesCustom.empty());
    EXPECT_FALSE(doc.GetPage(1)->RangeCSData->CustHorLinesEnabled);
    // Leaving the mode hands the saved selection back, so the user ends with the rectangles from
    // before both the drawn structure and the load.
    doc.DisableCustSpreadsheetMode();
    EXPECT_EQ(Flatten(doc.Selections), saved);
}

TEST(Template, OlderDialects)
{
    // Positions and types are two parallel lists: 0 with "-", 60 with "D" and 120 with "@" must
    // load as Skip, Default and Text.
    const std::string params =
        "<aVLines>0 60 120</aVLines><aVLineTypes>- D @</aVLineTypes><YHLine1>30</YHLine1>"
        "<YHLine2>700</YHLine2><XShiftEvenPages>5</XShiftEvenPages><iVLinesSplit>2</iVLinesSplit>";
    const struct {
        const char* what;
        std::string xml;
        int shift, split; // the server dialect reads neither
    } cases[] = {
        {"client", "<Template><ExcelParams>" + params + "</ExcelParams></Template>", 5, 2},
        {"server", "<Quorlan><Parameters>" + params + "</Parameters></Quorlan>", 0, 0},
    };
    for (const auto& c : cases)
        for (const bool select : {true, false}) {
            TestDocument doc(Letter(4), NoAutoRotation());
            if (select) {
                doc.SelectPage(2);
                doc.SelectPage(3);
            }
            const XML::Doc file(c.xml);
            ASSERT_TRUE(doc.LoadTemplate(file.GetRootNode(), nullptr)) << c.what;
            // An older template names no pages: it applies to the selected pages as one range,
            // here 2 to 3, or to the whole document when nothing is selected.
            EXPECT_EQ(Ranges(doc), select ? (RangeList{{1, 1}, {2, 3}, {4, 4}}) : (RangeList{{1, 4}})) << c.what;
            const Page::CSData& record = *doc.GetPage(select ? 2 : 1)->RangeCSData;
            ASSERT_EQ(record.Sections.size(), 1u) << c.what;
            EXPECT_EQ(Positions(*record.Sections[0]), (std::vector<int>{0, 60, 120})) << c.what;
            EXPECT_EQ(Types(*record.Sections[0]),
                      (std::vector<VertLine::ColumnType>{VertLine::Skip, VertLine::Default, VertLine::Text}))
                << c.what;
            // The older text has only the header's position and no switch, so the presence of
            // YHLine1 must turn the header on; YHLine2 does the same for the footer.
            EXPECT_TRUE(record.RangeProps.UseHeader) << c.what;
            EXPECT_EQ(record.RangeProps.HeaderPos, 30) << c.what;
            EXPECT_TRUE(record.RangeProps.UseFooter) << c.what;
            EXPECT_EQ(record.RangeProps.FooterPos, 700) << c.what;
            EXPECT_EQ(record.RangeProps.ShiftEvenPages, c.shift) << c.what;
            EXPECT_EQ(record.RangeProps.SplitKind, c.split) << c.what;
            EXPECT_FALSE(record.PageRotationEnabled) << c.what;
            EXPECT_EQ(doc.SavedSelections.size(), select ? 2u : 0u) << c.what;
        }

    // A column list of skip columns only makes the range skipped.
    TestDocument doc(Letter(2), NoAutoRotation());
    const XML::Doc skipped("<Template><ExcelParams><aVLines>0</aVLines><aVLineTypes>-</aVLineTypes>"
                           "</ExcelParams></Template>");
    ASSERT_TRUE(doc.LoadTemplate(skipped.GetRootNode(), nullptr));
    EXPECT_TRUE(doc.GetPage(1)->IsSkipped());
    // Page rotation stays enabled for the skipped range, unlike the table records above, where the
    // load turned it off.
    EXPECT_TRUE(doc.GetPage(1)->GetPageRotationEnabled());
}

TEST(Template, AutomaticRotationIsDetectedOnceForEachLoadedTable)
{
    TestDocument doc(Letter(4));
    // Guards the test's premise: the other tests pass NoAutoRotation, and with rotation off the
    // list of drawn pages would say nothing about detection.
    ASSERT_TRUE(doc.ConvOptions.GetUseAutoRotation());
    const XML::Doc file(Template(Group("-2", SectionAt(0)) +
                                 Group("3-3", SectionAt(0, "<VertLine><Pos>0</Pos>"
                                                           "<ColumnType>Skip</ColumnType>"
                                                           "</VertLine>")) +
                                 Group("4-", SectionAt(0))));
    ASSERT_TRUE(doc.LoadTemplate(file.GetRootNode(), nullptr));
    // Detection has to draw a page, so the recorded calls show where it ran: once at the first
    // page of each table, 1 and 4. Page 2 shares the table of page 1, and page 3 has only a
    // skipped column.
    std::vector<PageNumber> drawn;
    for (const auto& call : doc.Drawing().calls)
        drawn.push_back(call.page);
    EXPECT_EQ(drawn, (std::vector<PageNumber>{1, 4}));
    EXPECT_TRUE(doc.GetPage(3)->IsSkipped());
}

TEST(Template, WrittenTemplatesAreWellFormed)
{
    if (!TestTools::HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    Corvanta::TestSupport::ScratchDir dir;
    TestDocument doc(Letter(5), NoAutoRotation());
    DrawnStructure(doc);
    for (const bool all : {false, true}) {
        XML::Node root;
        XML::Doc file = Document::CreateVUDDocAndNode(root);
        // Options and structure go under the same root, so the checks below also cover a file that
        // holds both.
        doc.ConvOptions.Save(root, false);
        doc.SaveTemplate(root, all, nullptr);
        const std::string path = dir / (all ? "all.xml" : "changed.xml");
        file.Save(VUDTest::StartedEngine::Wide(path));
        const TestTools::Result r = TestTools::Run({"xmllint", "--noout", path});
        EXPECT_TRUE(r.started && r.status == 0) << r.output;

        // Read back from the file into a fresh document.
        TestDocument target(Letter(5), NoAutoRotation());
        const XML::Doc reread(VUDTest::StartedEngine::Wide(path), 0u);
        ASSERT_TRUE(target.LoadTemplate(Document::ReadVUDNode(reread), nullptr));
        // The three skipped pages of the source come back as one range, 3 to 5, because they were
        // written as one group.
        EXPECT_EQ(Ranges(target), (RangeList{{1, 2}, {3, 5}}));
        EXPECT_EQ(*target.GetPage(2)->RangeCSData->Sections[1], *doc.GetPage(2)->RangeCSData->Sections[1]);
    }
}

// Ghostscript pages of one layout: a structure drawn on one document gives
// the same selection rectangles on the other.
class TemplatePDF : public PDFSourceTest::PDFSource {};

TEST_F(TemplatePDF, AStructureCarriesOverToAnotherPDFOfTheSameLayout)
{
    // Both files have three pages with text at the same place and differ only in the word, so a
    // structure drawn on one fits the other.
    const auto make = [this](const std::string& name, const std::string& word) {
        std::string ps = "%!PS\n/Helvetica findfont 12 scalefont setfont\n";
        for (int page = 0; page < 3; ++page)
            ps += "<< /PageSize [612 792] >> setpagedevice\n72 700 moveto (" + word + " " + std::to_string(page) +
                  ") show\nshowpage\n";
        return FromPostScript(name, ps);
    };
    const std::string first = make("first", "alpha");
    const std::string second = make("second", "beta");
    if (first.empty() || second.empty())
        GTEST_SKIP() << "Ghostscript is not available";
    Options options = NoAutoRotation();
    auto source = std::make_unique<PDF::Document>(options, VUDTest::StartedEngine::Wide(first), false, nullptr, "");
    auto target = std::make_unique<PDF::Document>(options, VUDTest::StartedEngine::Wide(second), false, nullptr, "");
    source->CreateCSStructs(Document::ForecastNone);
    // Sharing page 1's record is what makes the three pages one range, so the sections set through
    // page 1 below apply to all of them.
    for (PageNumber p = 2; p <= 3; ++p)
        source->GetPage(p)->RangeCSData = source->GetPage(1)->RangeCSData;
    SetSections(*source->GetPage(1), {{0, {{0, VertLine::Skip}}},
                                      {72, {{0, VertLine::Skip}, {60, VertLine::Default}, {300, VertLine::Text}}},
                                      {400, {{0, VertLine::Skip}}}});
    source->UpdateSelectionAfterCSEdit(1);
    // Without this the final comparison could pass with two empty selections.
    ASSERT_FALSE(source->Selections.empty());

    XML::Node root;
    XML::Doc file = Document::CreateVUDDocAndNode(root);
    source->SaveTemplate(root, false, nullptr);
    ASSERT_TRUE(target->LoadTemplate(Document::ReadVUDNode(XML::Doc(Serialise(file))), nullptr));
    EXPECT_EQ(Flatten(target->Selections), Flatten(source->Selections));
}

TEST(Template, ARotationDetectedByALoadThatFailsIsUndone)
{
    TestDocument doc(Letter(3));
    // Page 1 reads sideways: its detection turns it by 90 degrees.
    doc.Drawing().contents[1].glyphs = {0, 100, 0, 0};
    doc.SetSelection(1, {{10, 20, 30, 40}});
    const State before(doc);
    // The first group is valid, so page 1 loads and is turned before the second group fails on its
    // first section top, 5 instead of 0.
    const XML::Doc file(Template(Group("-1", SectionAt(0)) + Group("2-", SectionAt(5))));
    EXPECT_VUD_ERROR_SEC(doc.LoadTemplate(file.GetRootNode(), nullptr), ERR_WRONG_FORMAT, 5);
    // One drawing call proves that the detection ran before the failure; otherwise an unchanged
    // state would show nothing about undoing it.
    ASSERT_EQ(doc.Drawing().calls.size(), 1u);
    EXPECT_TRUE(State(doc) == before);
    EXPECT_EQ(doc.GetPage(1)->Rotation, 0u);
    // State does not record this flag. If it stayed set after the undo, a later load could take
    // the upright angle as already detected, and the good template below would not turn the page.
    EXPECT_FALSE(doc.GetPage(1)->GetPageRotationDetermined());

    // The same template without its faulty group turns the page for good.
    const XML::Doc good(Template(Group("-1", SectionAt(0)) + Group("2-", SectionAt(0))));
    ASSERT_TRUE(doc.LoadTemplate(good.GetRootNode(), nullptr));
    EXPECT_EQ(doc.GetPage(1)->GetPageRotation(), 90u);
}

TEST(Template, ASavedSelectionTurnsWithAPageTheLoadTurned)
{
    TestDocument doc(Letter(2));
    doc.Drawing().contents[1].glyphs = {0, 100, 0, 0};
    doc.SetSelection(1, {{10, 20, 30, 40}});
    // The expected rectangles come from a second document whose copy of the selection is turned by
    // hand, using the page size before the turn.
    TestDocument expected(Letter(2));
    expected.Selections = doc.Selections;
    expected.RotateSelectionClockwise(1, 612, 792, 90);
    const XML::Doc file(Template(Group("-", SectionAt(0))));
    ASSERT_TRUE(doc.LoadTemplate(file.GetRootNode(), nullptr));
    EXPECT_EQ(doc.GetPage(1)->Rotation, 90u);
    EXPECT_EQ(Flatten(doc.SavedSelections), Flatten(expected.Selections));
    // The turned rectangles must also be the ones handed back on leaving the mode, since the page
    // itself stays turned.
    doc.DisableCustSpreadsheetMode();
    EXPECT_EQ(Flatten(doc.Selections), Flatten(expected.Selections));
}
