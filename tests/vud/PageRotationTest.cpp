// Page rotation: explicit turns with their selection, the detection pass, and
// the common rotation of a custom spreadsheet range.

#include "PageModelTestSupport.h"

#include "converter/Util/Geometry.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

using namespace PageModelTest;

namespace {

void ExpectRect(const Document::Selection& s, double top, double bottom, double left, double right)
{
    EXPECT_DOUBLE_EQ(s.Top, top);
    EXPECT_DOUBLE_EQ(s.Bottom, bottom);
    EXPECT_DOUBLE_EQ(s.Left, left);
    EXPECT_DOUBLE_EQ(s.Right, right);
}

} // namespace

TEST(PageRotation, RotatePageClockwiseTurnsTheSelection)
{
    const struct {
        unsigned angle;
        unsigned rotation; // afterwards
        double top, bottom, left, right;
        bool cleared;
    } cases[] = {
        {90, 90, 0, 50, 692, 792, true},    {180, 180, 692, 792, 562, 612, true},
        {270, 270, 562, 612, 0, 100, true}, {450, 90, 0, 50, 692, 792, true},
        {0, 0, 0, 100, 0, 50, false},       {360, 0, 0, 100, 0, 50, false}, // changes nothing, clears nothing
        {720, 0, 0, 100, 0, 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        TestDocument doc({{612, 792, 0}});
        doc.SetSelection(1, {{0, 100, 0, 50}});
        doc.TokenInfosCache[1] = {TokenInfo()};
        const Page::Ptr page = doc.GetPage(1);
        page->SearchPOIs.push_back({1, 2, 3, 4});
        page->SearchPOIsLoaded = true;

        page->RotatePageClockwise(c.angle);

        EXPECT_EQ(page->GetPageRotation(), c.rotation);
        ASSERT_EQ(doc.GetSelection(1).size(), 1u);
        ExpectRect(doc.GetSelection(1)[0], c.top, c.bottom, c.left, c.right);
        EXPECT_EQ(doc.TokenInfosCache.count(1), c.cleared ? 0u : 1u);
        EXPECT_EQ(page->SearchPOIs.empty(), c.cleared);
        EXPECT_EQ(page->SearchPOIsLoaded, !c.cleared);
    }
}

TEST(PageRotation, RotatePageClockwiseRefusals)
{
    const struct {
        const char* name;
        bool autoRotation, determined;
        unsigned angle;
        ErrorCode code;
        std::int64_t extra;
    } cases[] = {
        {"not a quarter turn", true, false, 45, ERR_WRONG_PARAM, 45},
        {"automatic rotation off", false, false, 90, ERR_INCONSISTENCY, 0},
        {"rotation settled", true, true, 90, ERR_INCONSISTENCY, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.SetUseAutoRotation(c.autoRotation);
        TestDocument doc({{612, 792, 0}}, options);
        doc.SetSelection(1, {{0, 100, 0, 50}});
        doc.TokenInfosCache[1] = {};
        const Page::Ptr page = doc.GetPage(1);
        page->SetPageRotationDetermined(c.determined);
        EXPECT_VUD_ERROR_SEC(page->RotatePageClockwise(c.angle), c.code, c.extra);
        EXPECT_EQ(page->GetPageRotation(), 0u);
        ExpectRect(doc.GetSelection(1)[0], 0, 100, 0, 50);
        EXPECT_EQ(doc.TokenInfosCache.count(1), 1u);
    }
}

TEST(PageRotation, DetectPageRotationReturnsTheTurnTheCountsCaused)
{
    const struct {
        const char* name;
        GlyphCounts glyphs;
        unsigned turn;
    } cases[] = {
        {"upright", {40, 0, 0, 0}, 0},
        {"mostly sideways", {3, 40, 0, 0}, 90},
        {"a tenth is not larger than the upright ones", {5, 40, 0, 0}, 0},
        {"a tie stays", {0, 10, 0, 10}, 0},
        {"upside down", {0, 0, 30, 2}, 180},
        {"the other way", {1, 2, 3, 50}, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc({{612, 792, 0}, {612, 792, 0}});
        doc.Drawing().contents[2].glyphs = c.glyphs;
        doc.Drawing().contents[2].tokens = {{Token::Text, 10, 10, 50, 20, false}};
        doc.SetSelection(1, {{1, 2, 3, 4}});
        doc.SetSelection(2, {{0, 100, 0, 50}});
        const Page::Ptr page = doc.GetPage(2);
        page->Load(); // a stale tokenizer the pass replaces

        EXPECT_EQ(page->DetectPageRotation(nullptr), c.turn);

        ASSERT_EQ(doc.Drawing().calls.size(), 1u);
        const DrawCall& call = doc.Drawing().calls[0];
        EXPECT_EQ(call.type, Draw::TokensOnly);
        EXPECT_FALSE(call.first);
        EXPECT_FALSE(call.second);
        EXPECT_TRUE(call.third);
        EXPECT_EQ(call.method, doc.ConvOptions.GetFormConversionMethod1());
        // The pass saw this page alone, wholly selected.
        ASSERT_EQ(call.selections.size(), 1u);
        ASSERT_EQ(call.selections.at(2).size(), 1u);
        ExpectRect(call.selections.at(2)[0], 0, 792, 0, 612);

        EXPECT_EQ(page->GetPageRotation(), c.turn);
        EXPECT_TRUE(page->GetPageRotationDetermined());
        EXPECT_EQ(page->PageTokenizer, nullptr);
        // The user's selection is back, turned with the page.
        EXPECT_EQ(doc.GetNumberOfSelectedPages(), 2u);
        ExpectRect(doc.GetSelection(1)[0], 1, 2, 3, 4);
        double top = 0, bottom = 100, left = 0, right = 50;
        UpdateRectOnPageRotation(left, top, right, bottom, 612, 792, c.turn);
        ExpectRect(doc.GetSelection(2)[0], top, bottom, left, right);
    }
}

TEST(PageRotation, DetectPageRotationRestoresTheSelectionWhenTheDrawerFails)
{
    TestDocument doc({{612, 792, 0}, {612, 792, 0}});
    doc.SetSelection(1, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    doc.SetSelection(2, {{0, 100, 0, 50}});
    doc.Drawing().failures = 1;
    const Page::Ptr page = doc.GetPage(2);
    EXPECT_VUD_ERROR(page->DetectPageRotation(nullptr), ERR_ABORTED);
    EXPECT_EQ(doc.GetNumberOfSelectedPages(), 2u);
    EXPECT_EQ(doc.GetSelection(1).size(), 2u);
    ExpectRect(doc.GetSelection(1)[1], 5, 6, 7, 8);
    ExpectRect(doc.GetSelection(2)[0], 0, 100, 0, 50);
    EXPECT_EQ(page->GetPageRotation(), 0u);
    EXPECT_FALSE(page->GetPageRotationDetermined());
    EXPECT_EQ(page->PageTokenizer, nullptr);
}

TEST(PageRotation, DetectPageRotationRefusals)
{
    Options off;
    off.SetUseAutoRotation(false);
    TestDocument manual({{612, 792, 0}}, off);
    EXPECT_VUD_ERROR(manual.GetPage(1)->DetectPageRotation(nullptr), ERR_INCONSISTENCY);

    TestDocument settled({{612, 792, 0}});
    settled.GetPage(1)->SetPageRotationDetermined(true);
    EXPECT_VUD_ERROR(settled.GetPage(1)->DetectPageRotation(nullptr), ERR_INCONSISTENCY);

    TestDocument noDrawer({{612, 792, 0}});
    noDrawer.Drawer.reset();
    EXPECT_VUD_ERROR(noDrawer.GetPage(1)->DetectPageRotation(nullptr), ERR_NOT_INITIALIZED);
    EXPECT_TRUE(settled.Drawing().calls.empty());
}

TEST(PageRotation, SelectionTurnsOnAGivenSize)
{
    TestDocument doc({{612, 792, 0}, {612, 792, 0}});
    doc.SetSelection(1, {{0, 100, 0, 50}});
    // Measured on the size given, not the page's.
    doc.RotateSelectionClockwise(1, 200, 300, 90);
    ExpectRect(doc.GetSelection(1)[0], 0, 50, 200, 300);
    EXPECT_VUD_ERROR_SEC(doc.RotateSelectionClockwise(1, 200, 300, 100), ERR_WRONG_PARAM, 100);
    ExpectRect(doc.GetSelection(1)[0], 0, 50, 200, 300);
    // A page without selection is left alone; a page the document lacks fails.
    doc.RotateSelectionClockwise(2, 45);
    EXPECT_FALSE(doc.IsAnythingSelectedOnPage(2));
    EXPECT_VUD_ERROR(doc.RotateSelectionClockwise(3, 90), ERR_OUT_OF_RANGE);
}

TEST(PageRotation, OutsideTheCustomSpreadsheetModeRotationIsThePagesOwn)
{
    TestDocument doc({{612, 792, 90}});
    const Page::Ptr page = doc.GetPage(1);
    EXPECT_TRUE(page->GetPageRotationEnabled());
    EXPECT_VUD_ERROR(page->SetPageRotationEnabled(false), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_VUD_ERROR(page->SetPageRotationEnabled(true), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(page->GetPageRotation(), 90u);
}

TEST(PageRotation, RangeSharesTheRotationOfThePageThatAsks)
{
    TestDocument doc({{612, 792, 90}, {612, 792, 0}, {612, 792, 0}});
    doc.SetSelection(2, {{0, 100, 0, 50}});
    doc.SetSelection(3, {{0, 100, 0, 50}});
    doc.TokenInfosCache[1] = doc.TokenInfosCache[2] = doc.TokenInfosCache[3] = {};
    // Pages 1 and 2 form a range; page 3 another one.
    auto range = std::make_shared<Page::CSData>(PageRangeProps(false));
    auto other = std::make_shared<Page::CSData>(PageRangeProps(false));
    doc.GetPage(1)->RangeCSData = range;
    doc.GetPage(2)->RangeCSData = range;
    doc.GetPage(3)->RangeCSData = other;
    doc.CustSpreadsheetMode = true;

    doc.GetPage(1)->SetPageRotationEnabled(false);
    EXPECT_FALSE(range->PageRotationEnabled);
    EXPECT_EQ(range->PageRotation, 90u);
    EXPECT_EQ(doc.GetPage(2)->GetPageRotation(), 90u);
    EXPECT_EQ(doc.GetPage(2)->GetPageWidth(true), 792u);
    EXPECT_FALSE(doc.GetPage(2)->GetPageRotationEnabled());
    // Page 2 turned by 90 with its selection; page 1 kept its own.
    EXPECT_EQ(doc.TokenInfosCache.count(1), 1u);
    EXPECT_EQ(doc.TokenInfosCache.count(2), 0u);
    EXPECT_EQ(doc.TokenInfosCache.count(3), 1u);
    doc.CustSpreadsheetMode = false;
    ExpectRect(doc.GetSelection(2)[0], 0, 50, 692, 792);
    ExpectRect(doc.GetSelection(3)[0], 0, 100, 0, 50);
    doc.CustSpreadsheetMode = true;

    // A common rotation refuses turns.
    EXPECT_VUD_ERROR(doc.GetPage(2)->RotatePageClockwise(90), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(doc.GetPage(2)->DetectPageRotation(nullptr), ERR_INCONSISTENCY);

    // Setting the same state again changes nothing.
    doc.TokenInfosCache[2] = {};
    doc.GetPage(1)->SetPageRotationEnabled(false);
    EXPECT_EQ(doc.TokenInfosCache.count(2), 1u);

    // Back to their own rotations: page 2 shows 0 again and drops its boxes.
    doc.GetPage(2)->SetPageRotationEnabled(true);
    EXPECT_TRUE(range->PageRotationEnabled);
    EXPECT_EQ(range->PageRotation, 0u);
    EXPECT_EQ(doc.GetPage(1)->GetPageRotation(), 90u);
    EXPECT_EQ(doc.GetPage(2)->GetPageRotation(), 0u);
    EXPECT_EQ(doc.TokenInfosCache.count(2), 0u);
    EXPECT_EQ(doc.TokenInfosCache.count(1), 1u);
}

TEST(PageRotation, CustomSpreadsheetPageWithoutRangeData)
{
    TestDocument doc({{612, 792, 0}});
    doc.CustSpreadsheetMode = true;
    EXPECT_VUD_ERROR(doc.GetPage(1)->GetPageRotation(), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(doc.GetPage(1)->GetPageRotationEnabled(), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(doc.GetPage(1)->SetPageRotationEnabled(false), ERR_INCONSISTENCY);
}
