// Text search over the tokens a test drawer gives the pages: one token per
// text row, rows far apart, characters 10 units apart and each token's right
// edge 7 units past its last character's advance, so that a hit ending at
// the token's end shows which edge it took.

#include "PageModelTestSupport.h"

#include "converter/ProgressMonitor.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace PageModelTest;

namespace {

constexpr float kLeft = 100;
constexpr float kAdvance = 10;
// Differs from a whole advance, so the two possible right edges of a last character never
// coincide: for "cat" they are 130 by advance and 137 by the box.
constexpr float kTail = 7;

// One token per row, 60 units apart; `image` marks rows whose token is an
// image token.
void Rows(TestDocument& doc, PageNumber page, const std::vector<std::u16string>& texts,
          const std::vector<bool>& image = {})
{
    // Tokens and texts are appended in step, so the same index in both lists stands for one row. A
    // second call for the same page would add rows that start at the top again.
    PageContent& content = doc.Drawing().contents[page];
    content.advance = kAdvance;
    for (std::size_t row = 0; row < texts.size(); ++row) {
        TokenBox box;
        // Rows beyond the end of `image` are text, so a test can leave the list out.
        box.type = row < image.size() && image[row] ? Token::Image : Token::Text;
        box.left = kLeft;
        box.top = 100.0f + 60.0f * static_cast<float>(row);
        box.bottom = box.top + 12.0f;
        // size() counts UTF-16 units, so a surrogate pair takes two advances: one pair followed by
        // "xcat" is six units and ends at 100 + 60 + 7 = 167.
        box.right = kLeft + kAdvance * static_cast<float>(texts[row].size()) + kTail;
        content.tokens.push_back(box);
        content.texts.push_back(texts[row]);
    }
}

// Coordinates are compared exactly. That holds because the tests place tokens at small whole
// numbers, which float and double both represent without rounding.
struct Hit {
    PageNumber page;
    double left, top, right, bottom;
    bool operator==(const Hit& o) const
    {
        return page == o.page && left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Lets a failed comparison of hit lists print the pages and boxes instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Hit& h)
{
    return out << "{page " << h.page << ": " << h.left << ", " << h.top << ", " << h.right << ", " << h.bottom << "}";
}

// Steps from hit to hit as the application does, from `page`, until the call
// that ends the search; at most `limit` hits.
std::vector<Hit> AllHits(Document& doc, PageNumber page, const std::wstring& text, bool matchCase, bool wholeWords,
                         std::size_t limit = 50)
{
    std::vector<Hit> hits;
    Hit h{};
    // The limit ends the loop if a search keeps returning true. The list then has `limit` entries
    // and fails the comparison instead of hanging the test.
    while (hits.size() < limit &&
           doc.Search(page, text, matchCase, wholeWords, nullptr, h.left, h.top, h.right, h.bottom)) {
        // Search moves `page` to the page of the hit, so it is copied after the call. The same
        // variable goes into the next call as the current position.
        h.page = page;
        hits.push_back(h);
    }
    return hits;
}

std::vector<PageBox> Pages(std::size_t n)
{
    return std::vector<PageBox>(n, PageBox{612, 792, 0});
}

// Answers every cancel question with yes.
class CancellingMonitor : public ProgressMonitor {
public:
    int Show(int, int, Message) override { return 100; }
    void SetProgress(int) override {}
    void SetMessage(Message) override {}
    void Hide() override {}
    bool InterruptionRequested() override { return true; }
};

} // namespace

// Checks the edges of a hit. Its right edge is the x of the character after it, or the token's own
// right edge if no character follows: "cat" in "catx" ends at 130, in "xcat" at 147.
TEST(Search, HitsWithinOneToken)
{
    const double top = 100, bottom = 112;
    // x of character i is 100 + 10 i; the token's right edge 100 + 10 len + 7.
    const struct {
        const char* what;
        std::u16string token;
        std::wstring text;
        bool matchCase, wholeWords;
        // An empty list means that the first call must already return false.
        std::vector<std::pair<double, double>> hits; // left, right
    } cases[] = {
        {"two hits side by side", u"abab", L"ab", true, false, {{100, 120}, {120, 147}}},
        {"overlapping hits", u"aaa", L"aa", true, false, {{100, 120}, {110, 137}}},
        {"a hit ending at the end takes the right edge", u"xcat", L"cat", true, false, {{110, 147}}},
        {"a hit inside keeps the next character's x", u"catx", L"cat", true, false, {{100, 130}}},
        {"case folded", u"abc", L"ABC", false, false, {{100, 137}}},
        {"case kept", u"abc", L"ABC", true, false, {}},
        {"longer text than the token", u"ab", L"abc", false, false, {}},
        {"whole word before a full stop", u"cat.", L"cat", false, true, {{100, 130}}},
        {"whole word in parentheses", u"(cat)", L"cat", false, true, {{110, 140}}},
        {"whole word alone", u"cat", L"cat", false, true, {{100, 137}}},
        {"not a whole word: cats", u"cats", L"cat", false, true, {}},
        {"not a whole word: concatenate", u"concatenate", L"cat", false, true, {}},
        {"part of a word without whole words", u"concatenate", L"cat", false, false, {{130, 160}}},
        {"a surrogate pair counts as one character", u"\U0001D49Cxcat", L"\U0001D49Cx", true, false, {{100, 130}}},
        {"positions behind a surrogate pair", u"\U0001D49Cxcat", L"cat", true, false, {{130, 167}}},
    };
    for (const auto& c : cases) {
        // A new document for each case keeps the search state of one case from reaching the next.
        TestDocument doc(Pages(1));
        Rows(doc, 1, {c.token});
        std::vector<Hit> expected;
        for (const auto& lr : c.hits)
            expected.push_back({1, lr.first, top, lr.second, bottom});
        EXPECT_EQ(AllHits(doc, 1, c.text, c.matchCase, c.wholeWords), expected) << c.what;
    }
}

// Puts the same character on both sides of "cat", between two letters, so that neither end of the
// word can pass merely by touching the end of the token.
TEST(Search, WholeWordsEndAtEachSeparatorOnly)
{
    const std::wstring separators = L" ,.:;<>{}[]()-";
    // The four characters added here are no separators: an underscore, a slash, an apostrophe or a
    // letter next to "cat" must prevent a whole-word hit.
    for (const wchar_t sep : separators + L"_/'x") {
        const bool separates = separators.find(sep) != std::wstring::npos;
        std::u16string token = u"a";
        token += static_cast<char16_t>(sep);
        token += u"cat";
        token += static_cast<char16_t>(sep);
        token += u"b";
        TestDocument doc(Pages(1));
        Rows(doc, 1, {token});
        const std::vector<Hit> hits = AllHits(doc, 1, L"cat", true, true);
        // Stops the test on a wrong count, since hits[0] is read below.
        ASSERT_EQ(hits.size(), separates ? 1u : 0u) << "separator " << static_cast<int>(sep);
        if (separates) {
            // "cat" starts at index 2 and ends before index 5, where the second separator stands:
            // 100 + 20 and 100 + 50.
            EXPECT_EQ(hits[0].left, 120);
            EXPECT_EQ(hits[0].right, 150);
        }
    }
}

TEST(Search, HitsComeInTokenOrderAndOnlyFromTextTokens)
{
    TestDocument doc(Pages(1));
    Rows(doc, 1, {u"one cat", u"cat", u"cat cat"}, {false, true, false});
    const std::vector<Hit> hits = AllHits(doc, 1, L"cat", false, false);
    // The rows have their tops at 100, 160 and 220. Nothing is expected at 160, the image token,
    // although its text matches. In the first row "cat" starts at index 4 and ends the token: 140
    // to 100 + 70 + 7 = 177.
    const std::vector<Hit> expected = {{1, 140, 100, 177, 112}, {1, 100, 220, 130, 232}, {1, 140, 220, 177, 232}};
    EXPECT_EQ(hits, expected);
}

TEST(Search, WrapsAroundFromTheStartPageAndEndsWithOneFalse)
{
    TestDocument doc(Pages(6));
    for (PageNumber p = 1; p <= 6; ++p)
        Rows(doc, p, {p == 3 ? u"needle" : u"hay"});
    double l = 0, t = 0, r = 0, b = 0;

    // Starting behind the page with the hit forces the search past the last page and back to page
    // 1.
    PageNumber page = 5;
    ASSERT_TRUE(doc.Search(page, L"needle", false, false, nullptr, l, t, r, b));
    EXPECT_EQ(page, 3u);
    EXPECT_EQ((Hit{page, l, t, r, b}), (Hit{3, 100, 100, 167, 112}));
    std::vector<PageNumber> drawn;
    for (const DrawCall& call : doc.Drawing().calls)
        drawn.push_back(call.page);
    // Page 4 is absent because the search stops reading at the first page with a hit.
    EXPECT_EQ(drawn, (std::vector<PageNumber>{5, 6, 1, 2, 3}));
    // Progress follows the order of the visit, not the page number: from page 5 on, page 5 is step
    // 1, page 6 step 2, and page 3 step 5.
    EXPECT_EQ(doc.GetProgressValue(3), 5);
    EXPECT_EQ(doc.GetProgressValue(5), 1);

    // The next step reads the one page not visited yet and finds nothing
    // more: the search is reset and the page is the start page.
    EXPECT_FALSE(doc.Search(page, L"needle", false, false, nullptr, l, t, r, b));
    EXPECT_EQ(page, 5u);
    ASSERT_EQ(doc.Drawing().calls.size(), 6u);
    EXPECT_EQ(doc.Drawing().calls.back().page, 4u);
    EXPECT_TRUE(doc.SearchText.empty());
    for (PageNumber p = 1; p <= 6; ++p)
        EXPECT_FALSE(doc.GetPage(p)->SearchPOIsLoaded) << p;

    // The call after that starts anew.
    ASSERT_TRUE(doc.Search(page, L"needle", false, false, nullptr, l, t, r, b));
    EXPECT_EQ(page, 3u);
    // Six drawings came before. The reset dropped the stored hits, so pages 5, 6, 1, 2 and 3 are
    // drawn again: 6 + 5 = 11.
    EXPECT_EQ(doc.Drawing().calls.size(), 11u);
}

TEST(Search, EachPageIsDrawnOncePerSearchWithDefaultOptions)
{
    Options options;
    // The document's options must differ from the defaults, or the checks below could not tell
    // which of the two the drawer was given.
    options.SetRotatedCharsToBkgrnd(!options.GetRotatedCharsToBkgrnd());
    options.SetFormConversionMethod1(Options::FormConversionAppearance);
    TestDocument doc({{612, 792, 0}, {400, 300, 90}}, options);
    doc.SetSelection(1, {{10, 20, 30, 40}});
    Rows(doc, 1, {u"cat cat"});
    Rows(doc, 2, {u"cat"});
    const auto selections = doc.Selections;

    // Two hits on page 1 and one on page 2 come from two drawings, because the second hit of page
    // 1 is taken from the list stored with the page.
    EXPECT_EQ(AllHits(doc, 1, L"cat", false, false).size(), 3u);
    ASSERT_EQ(doc.Drawing().calls.size(), 2u);
    for (const DrawCall& call : doc.Drawing().calls) {
        EXPECT_EQ(call.type, Draw::TokensOnly);
        EXPECT_FALSE(call.first);
        EXPECT_TRUE(call.second);
        EXPECT_TRUE(call.third);
        EXPECT_EQ(call.method, Options::FormConversionNothing);
        EXPECT_TRUE(call.options == Options()) << "page " << call.page;
    }
    // The drawer saw default options, yet the document has its own again afterwards, and its
    // selection too.
    EXPECT_TRUE(doc.ConvOptions == options);
    EXPECT_EQ(doc.Selections.size(), selections.size());
    EXPECT_EQ(doc.Selections.at(1).at(0).Right, 40);
    // The tokenizer is needed while a page is read and must not stay with the page once its hits
    // are stored.
    for (PageNumber p = 1; p <= 2; ++p)
        EXPECT_FALSE(doc.GetPage(p)->PageTokenizer) << p;
}

TEST(Search, ChangingTheFlagsStartsANewSearchFromTheGivenPage)
{
    TestDocument doc(Pages(3));
    Rows(doc, 1, {u"cat"});
    Rows(doc, 2, {u"cats"});
    Rows(doc, 3, {u"dog"});
    double l = 0, t = 0, r = 0, b = 0;
    PageNumber page = 2;
    ASSERT_TRUE(doc.Search(page, L"cat", false, false, nullptr, l, t, r, b));
    EXPECT_EQ(page, 2u);

    // Same text, whole words now: page 2 is read again and has no hit.
    ASSERT_TRUE(doc.Search(page, L"cat", false, true, nullptr, l, t, r, b));
    // "cats" on page 2 is no whole word and page 3 has no match, so the search wraps to page 1.
    EXPECT_EQ(page, 1u);
    // The start page is the one `page` held when the flag changed, not the page where the hit was
    // found.
    EXPECT_EQ(doc.SearchStartPage, 2u);
    EXPECT_EQ(doc.Drawing().CallsFor(2), 2u);
    EXPECT_EQ(doc.Drawing().CallsFor(3), 1u);

    // Match case changed too: a new search from page 1.
    ASSERT_TRUE(doc.Search(page, L"cat", true, true, nullptr, l, t, r, b));
    EXPECT_EQ(page, 1u);
    EXPECT_EQ(doc.SearchStartPage, 1u);
}

TEST(Search, AnEmptyTextChangesNothing)
{
    TestDocument doc(Pages(2));
    Rows(doc, 1, {u"cat cat"});
    double l = 1, t = 2, r = 3, b = 4;
    PageNumber page = 1;
    ASSERT_TRUE(doc.Search(page, L"cat", false, false, nullptr, l, t, r, b));
    EXPECT_EQ(l, 100);

    PageNumber other = 2;
    // No hit can yield -1 here, so an unchanged value shows that the refused call left its output
    // alone.
    double l2 = -1, t2 = -1, r2 = -1, b2 = -1;
    EXPECT_FALSE(doc.Search(other, L"", false, false, nullptr, l2, t2, r2, b2));
    EXPECT_EQ(other, 2u);
    EXPECT_EQ(l2, -1);
    EXPECT_EQ(doc.SearchText, L"cat");
    EXPECT_TRUE(doc.GetPage(1)->SearchPOIsLoaded);

    // The running search goes on with its second hit, from the stored list.
    ASSERT_TRUE(doc.Search(page, L"cat", false, false, nullptr, l, t, r, b));
    EXPECT_EQ(l, 140);
    EXPECT_EQ(doc.Drawing().calls.size(), 1u);
}

TEST(Search, PagesOutsideTheDocumentAreRefusedBeforeAnyChange)
{
    TestDocument doc(Pages(2));
    Rows(doc, 1, {u"cat"});
    double l = 0, t = 0, r = 0, b = 0;
    PageNumber page = 1;
    ASSERT_TRUE(doc.Search(page, L"cat", false, false, nullptr, l, t, r, b));
    // Pages count from 1, so 0 and 3 are the nearest numbers outside a document of two pages.
    for (PageNumber bad : {0u, 3u}) {
        PageNumber p = bad;
        // The text differs from the running search. Were the page checked after the new search is
        // set up, "cat" and its stored hits would be gone below.
        EXPECT_VUD_ERROR_SEC(doc.Search(p, L"dog", false, false, nullptr, l, t, r, b), ERR_OUT_OF_RANGE, bad);
        EXPECT_VUD_ERROR_SEC(doc.LoadPagePOIs(bad, L"dog", false, false, nullptr), ERR_OUT_OF_RANGE, bad);
    }
    EXPECT_EQ(doc.SearchText, L"cat");
    EXPECT_TRUE(doc.GetPage(1)->SearchPOIsLoaded);
}

TEST(Search, FailuresRestoreOptionsAndSelectionAndLeaveTheHitsUnloaded)
{
    Options options;
    options.SetRotatedCharsToBkgrnd(!options.GetRotatedCharsToBkgrnd());
    const struct {
        const char* what;
        bool failingDrawer;
    } cases[] = {{"failing drawer", true}, {"cancel after drawing", false}};
    for (const auto& c : cases) {
        TestDocument doc(Pages(2), options);
        // The selection is on a page other than the one searched, so restoring just the searched
        // page's part would not pass.
        doc.SetSelection(2, {{1, 2, 3, 4}});
        Rows(doc, 1, {u"cat"});
        CancellingMonitor cancel;
        double l = 0, t = 0, r = 0, b = 0;
        PageNumber page = 1;
        // Makes one drawing fail; the repeated search further down draws normally.
        if (c.failingDrawer)
            doc.Drawing().failures = 1;
        EXPECT_VUD_ERROR(doc.Search(page, L"cat", false, false, c.failingDrawer ? nullptr : &cancel, l, t, r, b),
                         ERR_ABORTED);
        // One drawing in both cases: the failing one is recorded too, and the cancel takes effect
        // after the page was drawn.
        EXPECT_EQ(doc.Drawing().calls.size(), 1u) << c.what;
        EXPECT_TRUE(doc.ConvOptions == options) << c.what;
        ASSERT_EQ(doc.Selections.size(), 1u) << c.what;
        EXPECT_EQ(doc.Selections.at(2).at(0).Right, 4) << c.what;
        // A page marked as loaded with an empty list would pass for a page without hits, and the
        // repeated search would skip it.
        EXPECT_FALSE(doc.GetPage(1)->SearchPOIsLoaded) << c.what;
        EXPECT_TRUE(doc.GetPage(1)->SearchPOIs.empty()) << c.what;
        EXPECT_FALSE(doc.GetPage(1)->PageTokenizer) << c.what;
        EXPECT_EQ(page, 1u) << c.what;

        // Asked again, the search reads the page that failed and finds its hit.
        ASSERT_TRUE(doc.Search(page, L"cat", false, false, nullptr, l, t, r, b)) << c.what;
        EXPECT_EQ(page, 1u) << c.what;
        EXPECT_EQ(l, 100) << c.what;
    }
}

TEST(Search, AFailureOnALaterPageIsRetriedWhenTheSearchGoesOn)
{
    TestDocument doc(Pages(3));
    Rows(doc, 1, {u"cat"});
    Rows(doc, 2, {u"cat"});
    double l = 0, t = 0, r = 0, b = 0;
    PageNumber page = 1;
    ASSERT_TRUE(doc.Search(page, L"cat", false, false, nullptr, l, t, r, b));
    doc.Drawing().failures = 1;
    EXPECT_VUD_ERROR(doc.Search(page, L"cat", false, false, nullptr, l, t, r, b), ERR_ABORTED);
    // The failed step leaves the caller on the page of the last hit, so the next call can go on
    // from there.
    EXPECT_EQ(page, 1u);
    ASSERT_TRUE(doc.Search(page, L"cat", false, false, nullptr, l, t, r, b));
    EXPECT_EQ(page, 2u);
    // One failed drawing and one repeated. The search goes on to page 2 and does not return the
    // hit on page 1 again.
    EXPECT_EQ(doc.Drawing().CallsFor(2), 2u);
}

TEST(Search, ResetSearchClearsTheStateAndEveryPagesHits)
{
    TestDocument doc(Pages(2));
    Rows(doc, 1, {u"cat"});
    double l = 0, t = 0, r = 0, b = 0;
    // Starting on page 2 with both flags set makes the state differ from what the reset must
    // leave, so the checks below cannot pass by chance.
    PageNumber page = 2;
    ASSERT_TRUE(doc.Search(page, L"cat", true, true, nullptr, l, t, r, b));
    doc.ResetSearch();
    EXPECT_TRUE(doc.SearchText.empty());
    EXPECT_FALSE(doc.SearchMatchCase);
    EXPECT_FALSE(doc.SearchWholeWords);
    EXPECT_EQ(doc.SearchStartPage, 1u);
    EXPECT_EQ(doc.SearchHitIndex, 0u);
    // Both pages were read, page 2 without a match and page 1 with one, so the reset has to reach
    // pages with and without hits.
    for (PageNumber p = 1; p <= 2; ++p) {
        EXPECT_FALSE(doc.GetPage(p)->SearchPOIsLoaded);
        EXPECT_TRUE(doc.GetPage(p)->SearchPOIs.empty());
    }
}

TEST(Search, TurningAPageDropsItsHits)
{
    Options options;
    options.SetUseAutoRotation(true);
    TestDocument doc(Pages(1), options);
    Rows(doc, 1, {u"cat"});
    // Loads the hits directly, without a running search, so the turn alone can account for their
    // loss.
    doc.LoadPagePOIs(1, L"cat", false, false, nullptr);
    ASSERT_TRUE(doc.GetPage(1)->SearchPOIsLoaded);
    ASSERT_EQ(doc.GetPage(1)->SearchPOIs.size(), 1u);
    doc.GetPage(1)->SetPageRotationDetermined(false);
    doc.GetPage(1)->RotatePageClockwise(90);
    // Stored hits are boxes measured before the turn and would mark the wrong places after it.
    // Clearing the flag with the list makes the next search read the page again.
    EXPECT_FALSE(doc.GetPage(1)->SearchPOIsLoaded);
    EXPECT_TRUE(doc.GetPage(1)->SearchPOIs.empty());
}
