// The user's selection, the marking of the tokens inside it and the token
// boxes of a page.

#include "PageModelTestSupport.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace PageModelTest;

namespace {

const std::vector<PageBox> kThreePages = {{612, 792, 0}, {612, 792, 90}, {612, 792, 0}};

} // namespace

TEST(Selection, AnEmptyListStillSelectsThePage)
{
    TestDocument doc(kThreePages);
    doc.SetSelection(3, {});
    EXPECT_TRUE(doc.IsAnythingSelectedOnPage(3));
    EXPECT_FALSE(doc.IsAnythingSelectedOnPage(1));
    EXPECT_TRUE(doc.IsAnythingSelected());
    EXPECT_EQ(doc.GetNumberOfSelectedPages(), 1u);
    EXPECT_TRUE(doc.GetSelection(3).empty());
    EXPECT_TRUE(doc.GetSelection(2).empty());
}

TEST(Selection, EditsAndTheirPageChecks)
{
    const struct {
        const char* name;
        std::function<void(Document&)> call;
        ErrorCode code;
        std::int64_t extra;
    } cases[] = {
        {"SetSelection(0)", [](Document& d) { d.SetSelection(0, {}); }, ERR_WRONG_PARAM, 0},
        {"SetSelection(4)", [](Document& d) { d.SetSelection(4, {}); }, ERR_WRONG_PARAM, 4},
        {"SelectPage(0)", [](Document& d) { d.SelectPage(0); }, ERR_WRONG_PARAM, 0},
        {"SelectPage(4)", [](Document& d) { d.SelectPage(4); }, ERR_OUT_OF_RANGE, 4},
        {"ClearSelection(0)", [](Document& d) { d.ClearSelection(0); }, ERR_WRONG_PARAM, 0},
        {"IsAnythingSelectedOnPage(0)", [](Document& d) { d.IsAnythingSelectedOnPage(0); }, ERR_WRONG_PARAM, 0},
        {"GetTokenInfos(0)",
         [](Document& d) {
             TokenInfos infos;
             d.GetTokenInfos(0, infos, nullptr);
         },
         ERR_WRONG_PARAM, 0},
        {"GetSelectedTokenInfos(4)",
         [](Document& d) {
             TokenInfos infos;
             d.GetSelectedTokenInfos(4, infos, nullptr);
         },
         ERR_WRONG_PARAM, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDocument doc(kThreePages);
        doc.SetSelection(1, {{1, 2, 3, 4}});
        EXPECT_VUD_ERROR_SEC(c.call(doc), c.code, c.extra);
        EXPECT_EQ(doc.GetNumberOfSelectedPages(), 1u);
        EXPECT_EQ(doc.GetSelection(1).size(), 1u);
        EXPECT_TRUE(doc.Drawing().calls.empty());
    }
}

TEST(Selection, WholePagesAreMeasuredAsDisplayed)
{
    TestDocument doc(kThreePages);
    doc.SetSelection(1, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    doc.SelectPage(2); // 612 x 792 turned by 90
    const Document::PageSelections page2 = doc.GetSelection(2);
    ASSERT_EQ(page2.size(), 1u);
    EXPECT_EQ(page2[0].Top, 0);
    EXPECT_EQ(page2[0].Bottom, 612);
    EXPECT_EQ(page2[0].Left, 0);
    EXPECT_EQ(page2[0].Right, 792);

    doc.SelectAllPages(); // replaces every list by one whole page
    EXPECT_EQ(doc.GetNumberOfSelectedPages(), 3u);
    ASSERT_EQ(doc.GetSelection(1).size(), 1u);
    EXPECT_EQ(doc.GetSelection(1)[0].Bottom, 792);
    EXPECT_EQ(doc.GetSelection(1)[0].Right, 612);

    doc.ClearSelection(2);
    doc.ClearSelection(2); // no entry: nothing to do
    EXPECT_FALSE(doc.IsAnythingSelectedOnPage(2));
    EXPECT_EQ(doc.GetNumberOfSelectedPages(), 2u);
    doc.ClearAllSelections();
    EXPECT_FALSE(doc.IsAnythingSelected());
}

TEST(Selection, CustomSpreadsheetModeRefusesEditsFirst)
{
    const struct {
        const char* name;
        std::function<void(Document&)> call;
    } refused[] = {
        {"GetSelection", [](Document& d) { d.GetSelection(1); }},
        {"SetSelection", [](Document& d) { d.SetSelection(0, {}); }},
        {"SelectPage", [](Document& d) { d.SelectPage(0); }},
        {"SelectAllPages", [](Document& d) { d.SelectAllPages(); }},
        {"ClearSelection", [](Document& d) { d.ClearSelection(0); }},
        {"ClearAllSelections", [](Document& d) { d.ClearAllSelections(); }},
    };
    for (const auto& c : refused) {
        TestDocument doc(kThreePages);
        doc.SetSelection(2, {{1, 2, 3, 4}});
        doc.CustSpreadsheetMode = true;
        SCOPED_TRACE(c.name);
        EXPECT_VUD_ERROR(c.call(doc), ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_EQ(doc.Selections.size(), 1u) << c.name;
    }
    // The queries stay allowed.
    TestDocument doc(kThreePages);
    doc.SetSelection(2, {{1, 2, 3, 4}});
    const auto range = std::make_shared<Page::CSData>(PageRangeProps(false));
    for (const Page::Ptr& page : doc.Pages)
        page->RangeCSData = range; // every page has its range in this mode
    doc.CustSpreadsheetMode = true;
    EXPECT_TRUE(doc.IsAnythingSelectedOnPage(2));
    EXPECT_TRUE(doc.IsAnythingSelected());
    EXPECT_EQ(doc.GetNumberOfSelectedPages(), 1u);
    TokenInfos infos;
    doc.GetSelectedTokenInfos(2, infos, nullptr);
    EXPECT_EQ(doc.Drawing().CallsFor(2), 1u);
}

TEST(Selection, TokensInsideTheRectanglesAreMarkedAndReported)
{
    // One rectangle from (100, 100) to (200, 200); tokens one per row.
    const struct {
        const char* name;
        TokenBox token;
        bool inside;
    } cases[] = {
        {"inside", {Token::Text, 120, 102, 180, 108, false}, true},
        {"right edge on the left edge", {Token::Text, 40, 112, 100, 118, false}, false},
        {"left edge on the right edge", {Token::Text, 200, 122, 260, 128, false}, false},
        {"half a point over the left edge", {Token::Text, 40, 132, 100.5f, 138, false}, true},
        {"bottom on the top edge", {Token::Text, 120, 90, 180, 100, false}, false},
        {"top on the bottom edge", {Token::Text, 120, 200, 180, 210, false}, false},
        {"wider than the rectangle", {Token::Text, 50, 142, 250, 148, false}, true},
        {"empty", {Token::Text, 120, 152, 180, 158, true}, false},
        {"image beside", {Token::Image, 300, 162, 400, 168, false}, false},
        {"control inside", {Token::Control, 150, 172, 160, 178, false}, true},
    };
    TestDocument doc(kThreePages);
    for (const auto& c : cases)
        doc.Drawing().contents[1].tokens.push_back(c.token);
    doc.SetSelection(1, {{100, 200, 100, 200}});
    doc.Drawing().DrawSelectedPage(1, false, false, nullptr, Options::FormConversionNothing);

    const std::vector<const Token*> chain = Chain(*doc.GetPage(1));
    ASSERT_EQ(chain.size(), std::size(cases));
    for (const Token* token : chain)
        EXPECT_FALSE(token->bActive);
    doc.MarkAllSelectedTokens(1);
    for (std::size_t i = 0; i < chain.size(); ++i)
        EXPECT_EQ(chain[i]->bActive, cases[i].inside) << cases[i].name;
    doc.UnMarkAllSelectedTokens();
    for (const Token* token : chain)
        EXPECT_FALSE(token->bActive);

    // The boxes come from a fresh drawing (the chain above is gone then).
    TokenInfos infos;
    doc.GetSelectedTokenInfos(1, infos, nullptr);
    std::size_t k = 0;
    for (const auto& c : cases) {
        if (!c.inside)
            continue;
        ASSERT_LT(k, infos.size()) << c.name;
        EXPECT_EQ(infos[k].Left, c.token.left) << c.name;
        EXPECT_EQ(infos[k].Bottom, c.token.bottom) << c.name;
        EXPECT_EQ(infos[k].Type, static_cast<unsigned>(c.token.type)) << c.name;
        ++k;
    }
    EXPECT_EQ(k, infos.size());
}

TEST(Selection, MarkAllSelectedTokensNeedsATokenizerOnEverySelectedPage)
{
    TestDocument doc(kThreePages);
    doc.Drawing().contents[1].tokens = {{Token::Text, 10, 10, 50, 20, false}};
    doc.SelectPage(1);
    doc.SelectPage(3);
    doc.SetSelection(2, {}); // selected, no rectangle: nothing to mark, nothing needed
    doc.Drawing().DrawSelectedPage(1, false, false, nullptr, Options::FormConversionNothing);
    EXPECT_VUD_ERROR(doc.MarkAllSelectedTokens(0), ERR_INCONSISTENCY);
    // The marks of the page before stay.
    EXPECT_TRUE(Chain(*doc.GetPage(1))[0]->bActive);
    // One page at a time works where the tokens are.
    doc.UnMarkAllSelectedTokens();
    doc.MarkAllSelectedTokens(1);
    EXPECT_TRUE(Chain(*doc.GetPage(1))[0]->bActive);
    doc.MarkAllSelectedTokens(2);
}

TEST(Selection, TokenInfosAreDrawnOnceAndCached)
{
    TestDocument doc(kThreePages);
    doc.Drawing().contents[2].tokens = {
        {Token::Text, 50, 10, 10, 20, false},    // right of its own right edge: the box is ordered
        {Token::Image, 10, 40, 100, 30, false},  // top below bottom
        {Token::Control, 10, 50, 30, 60, false}, //
        {Token::Text, 10, 70, 30, 80, true},     // empty: left out
    };
    TokenInfos infos(3);
    doc.GetTokenInfos(2, infos, nullptr);
    EXPECT_EQ(doc.Drawing().CallsFor(2), 1u);
    const DrawCall& call = doc.Drawing().calls.back();
    EXPECT_EQ(call.type, Draw::TokensOnly);
    EXPECT_FALSE(call.first || call.second);
    EXPECT_TRUE(call.third);
    EXPECT_EQ(call.method, doc.ConvOptions.GetFormConversionMethod1());
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].Left, 10);
    EXPECT_EQ(infos[0].Right, 50);
    EXPECT_EQ(infos[1].Top, 30);
    EXPECT_EQ(infos[1].Bottom, 40);
    EXPECT_EQ(infos[1].Type, 1u);
    EXPECT_EQ(infos[2].Type, 2u);
    EXPECT_GE(infos.capacity(), 100u);
    EXPECT_EQ(doc.GetPage(2)->PageTokenizer, nullptr); // the tokens served this query only

    TokenInfos again;
    doc.GetPage(2)->GetTokenInfos(again, nullptr);
    EXPECT_EQ(doc.Drawing().CallsFor(2), 1u);
    EXPECT_EQ(again.size(), 3u);

    doc.ClearPageTokenInfos(2);
    doc.GetTokenInfos(2, again, nullptr);
    EXPECT_EQ(doc.Drawing().CallsFor(2), 2u);
    EXPECT_EQ(again.size(), 3u);
}

TEST(Selection, UnselectedPagesReportNoTokensWithoutDrawing)
{
    TestDocument doc(kThreePages);
    doc.Drawing().contents[1].tokens = {{Token::Text, 10, 10, 50, 20, false}};
    TokenInfos infos(2);
    doc.GetSelectedTokenInfos(1, infos, nullptr);
    EXPECT_TRUE(infos.empty());
    EXPECT_TRUE(doc.Drawing().calls.empty());
}

TEST(Selection, AFailingDrawerLeavesNoCacheAndNoTokenizer)
{
    TestDocument doc(kThreePages);
    doc.Drawing().contents[1].tokens = {{Token::Text, 10, 10, 50, 20, false}};
    doc.Drawing().failures = 1;
    TokenInfos infos;
    EXPECT_VUD_ERROR(doc.GetTokenInfos(1, infos, nullptr), ERR_ABORTED);
    EXPECT_EQ(doc.TokenInfosCache.count(1), 0u);
    EXPECT_EQ(doc.GetPage(1)->PageTokenizer, nullptr);
    // The next query draws again.
    doc.GetTokenInfos(1, infos, nullptr);
    EXPECT_EQ(infos.size(), 1u);
    EXPECT_EQ(doc.TokenInfosCache.count(1), 1u);
}

TEST(Selection, TokenIsSelectedNeedsAStrictOverlapOnBothAxes)
{
    const struct {
        double a1, a2, b1, b2, s1, s2, t1, t2;
        bool expected;
    } cases[] = {
        {0, 10, 0, 10, 5, 15, 5, 15, true},   // overlapping corner
        {0, 10, 0, 10, 10, 20, 0, 10, false}, // touching on x
        {0, 10, 0, 10, 0, 10, 10, 20, false}, // touching on y
        {10, 0, 10, 0, 15, 5, 15, 5, true},   // ranges in either order
        {0, 10, 0, 10, 2, 3, 2, 3, true},     // selection inside the token
        {0, 10, 0, 10, 20, 30, 2, 3, false},  // apart on x
        {5, 5, 5, 5, 0, 10, 0, 10, true},     // a point inside
        {0, 0, 0, 10, 0, 10, 0, 10, false},   // no width on the selection's edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(Document::TokenIsSelected(c.a1, c.a2, c.b1, c.b2, c.s1, c.s2, c.t1, c.t2), c.expected)
            << c.a1 << " " << c.a2 << " " << c.s1 << " " << c.s2;
}
