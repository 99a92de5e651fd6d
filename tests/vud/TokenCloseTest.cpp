// Closing a token (repeat rows, dot rows, asterisks, dot leaders, trailing
// spaces, minimum width, rotated text, dates, numbers, font statistics) and
// the web addresses found in its text.

#include "TokenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace TokenTest;

namespace {

// A token thrown off the page has all four box edges set to this one value. A float holds it
// exactly, so the tests may compare with == instead of a tolerance.
constexpr float kOff = -100000.0f;

// Sets the three options that steer the closing of repeat rows and leaves the other options at
// their defaults. The arguments are three plain bools, so a swapped pair would still compile; keep
// the order eliminate, spreadsheet-only, dots after the token.
Options With(bool eliminate, bool excelOnly, bool dotsAfter)
{
    Options o;
    o.SetEliminateRepeatedChars(eliminate);
    o.SetEliminateRepeatedForExcelOnly(excelOnly);
    o.SetDotsAfterToken(dotsAfter);
    return o;
}

} // namespace

TEST(CloseToken, RepeatRowsAreKeptForSpreadsheetsOrDiscarded)
{
    struct Case {
        const char* name;
        std::u16string text;
        bool excelOnly;
        bool overlaps;
        int repeatKind;
        bool empty;
        bool offPage;
    };
    // The values after the text are excelOnly, overlaps, repeatKind, empty and offPage. Five and
    // six '=' bracket the shortest row that counts: six get kind 1, five stay kind 0. The spaced
    // row holds six '=' in eleven characters and still counts, but as kind 2.
    const std::vector<Case> cases = {
        {"six '=' stay for the spreadsheet writers", u"======", true, false, 1, false, false},
        {"'=' with spaces: another symbol kind", u"= = = = = =", true, false, 2, false, false},
        {"five '=' are no row", u"=====", true, false, 0, false, false},
        {"six '-' stay as another symbol", u"------", true, false, 2, false, false},
        {"without the spreadsheet-only rule the row goes off the page", u"======", false, false, 0, true, true},
        {"an overlapping row is emptied but keeps its box", u"======", false, true, 0, true, false},
        {"a row of dots that no word takes as its leader is text", u"......", true, false, 0, false, false},
        {"three dots are text", u"...", true, false, 0, false, false},
        {"six letters are text", u"aaaaaa", false, false, 0, false, false},
        {"six Latin-1 letters are text", u"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", false, false, 0, false, false},
    };
    for (const Case& c : cases) {
        Fixture fx(With(true, c.excelOnly, true));
        // Make takes the text, the left edge, the width of one character, the bottom edge, the
        // font size and the font id. "======" therefore runs from 100 to 130 with its bottom at
        // 200.
        std::unique_ptr<Token> t(Fixture::Make(c.text, 100, 5, 200, 10, fx.Font(10)));
        // The flag decides what a discarded row leaves behind: with it the row is emptied but its
        // left edge stays at 100, without it all four edges move to kOff.
        t->bOverlaps = c.overlaps;
        // Set by hand so that the check of bActive below can tell whether closing switched the
        // token off.
        t->bActive = true;
        t->CloseToken(false, nullptr, &fx.doc);
        EXPECT_EQ(t->iRepeatKind, c.repeatKind) << c.name;
        EXPECT_EQ(t->bEmpty, c.empty) << c.name;
        EXPECT_EQ(t->bActive, !c.empty) << c.name;
        // All four edges have to be off the page for the left side to be true. One moved edge
        // alone would still give false, which is why the left edge is checked separately for the
        // rows that stay.
        EXPECT_EQ(t->fXMin == kOff && t->fYTop == kOff && t->fYBottom == kOff && t->fXMax == kOff, c.offPage) << c.name;
        if (!c.offPage) {
            EXPECT_EQ(t->fXMin, 100) << c.name;
        }
    }
    // With the eliminating option off, only dot rows are touched.
    Fixture off(With(false, true, true));
    std::unique_ptr<Token> row(Fixture::Make(u"======", 100, 5, 200, 10, off.Font(10)));
    row->CloseToken(false, nullptr, &off.doc);
    EXPECT_EQ(row->iRepeatKind, 0);
    EXPECT_FALSE(row->bEmpty);
}

TEST(CloseToken, AsteriskRowsFollowTheDotRecord)
{
    // The default options keep a row of asterisks as kind 2. The strict fixture further down
    // repeats the close with the spreadsheet-only rule off, where the same text is discarded.
    Fixture fx;
    const FontID f = fx.Font(10);
    // This record is carried from one close to the next, so the order of the closes below is part
    // of the test: "***" sets bStars, "**" uses it and clears it.
    DotsBeforeToken dots;
    std::unique_ptr<Token> three(Fixture::Make(u"***", 100, 5, 200, 10, f));
    three->CloseToken(false, &dots, &fx.doc);
    EXPECT_TRUE(dots.bStars);
    EXPECT_EQ(three->iRepeatKind, 2);
    // Two asterisks are too few to be a row by themselves. They get kind 2 here only because
    // bStars is still set from the three before them, and closing them uses the flag up.
    std::unique_ptr<Token> two(Fixture::Make(u"**", 100, 5, 220, 10, f));
    two->CloseToken(false, &dots, &fx.doc);
    EXPECT_EQ(two->iRepeatKind, 2);
    EXPECT_FALSE(dots.bStars);
    // Without the record two asterisks, and one, are text.
    for (const char16_t* text : {u"**", u"*"}) {
        std::unique_ptr<Token> t(Fixture::Make(text, 100, 5, 200, 10, f));
        t->CloseToken(false, nullptr, &fx.doc);
        EXPECT_EQ(t->iRepeatKind, 0);
        EXPECT_FALSE(t->bEmpty);
    }
    // After a row of stars, a footnote's leading stars go.
    dots.bStars = true;
    std::unique_ptr<Token> note(Fixture::Make(u"**note", 100, 5, 200, 10, f));
    note->CloseToken(false, &dots, &fx.doc);
    EXPECT_EQ(note->sText, u"note");
    // Two stars of width 5 were cut from the front, so the left edge moves from 100 to 110 along
    // with the text.
    EXPECT_EQ(note->fXMin, 110);
    EXPECT_FALSE(dots.bStars);

    // Discarded when the spreadsheet-only rule is off.
    Fixture strict(With(true, false, true));
    DotsBeforeToken record;
    std::unique_ptr<Token> row(Fixture::Make(u"***", 100, 5, 200, 10, strict.Font(10)));
    row->CloseToken(false, &record, &strict.doc);
    EXPECT_TRUE(row->bEmpty);
    EXPECT_EQ(row->fXMin, kOff);
    // The row itself is emptied and off the page, yet the record still notes the stars, so the
    // tokens closed after it can be treated as following a star row.
    EXPECT_TRUE(record.bStars);
}

TEST(CloseToken, DotLeadersGoToTheTokenBefore)
{
    struct Case {
        const char* name;
        std::u16string dots;
        float left;
        float bottom;
        float expectedEnd;
        // What the word's leader holds, and what the row's text then is.
        std::u16string leader;
        std::u16string text;
    };
    // The word ends at 135. A row at 140 leaves a gap of 5 and is taken; one at 151 leaves a gap
    // of 16, just over three mean character widths of 5, and is not. An expected end of -1 is the
    // value fDotsEndX has when no leader was taken.
    const std::vector<Case> cases = {
        {"just after the word on its line", u"......", 140, 200, 170, u" ......", u"......"},
        {"too far right", u"......", 151, 200, -1, u"", u"......"},
        {"on another line", u"......", 140, 215, -1, u"", u"......"},
        {"three dots are no leader", u"...", 140, 200, -1, u"", u"..."},
    };
    for (const Case& c : cases) {
        Fixture fx;
        const FontID f = fx.Font(10);
        // "Chapter" from 100 to 135, mean character width 5.
        std::unique_ptr<Token> word(Fixture::Make(u"Chapter", 100, 5, 200, 10, f));
        std::unique_ptr<Token> row(Fixture::Make(c.dots, c.left, 5, c.bottom, 10, f));
        // Six dots of width 5 from 140 end at 170 anyway. The other rows get the same right edge,
        // so the cases differ in start, line and number of dots but not in where the dots end.
        row->fXMaxRaw = row->fXMax = 170;
        // This link is the only way the closing row can reach the word. The pointer is a plain
        // one, so ownership stays with the unique_ptr declared above, which outlives the row.
        row->pPrevInStream = word.get();
        row->bActive = true;
        row->CloseToken(false, nullptr, &fx.doc);
        // Dots no word takes are text.
        EXPECT_EQ(row->bEmpty, c.expectedEnd > 0) << c.name;
        EXPECT_EQ(row->bActive, c.expectedEnd < 0) << c.name;
        // A row that gave its dots away is marked by bEmpty, but its text stays in place. Code
        // that looks at sText alone would therefore still see the dots of an emptied row.
        EXPECT_EQ(row->sText, c.text) << c.name;
        EXPECT_EQ(word->fDotsEndX, c.expectedEnd) << c.name;
        // The leader stored at the word starts with a blank for the gap between 135 and 140, so
        // the word and its dots don't run together when the leader is added to the text.
        EXPECT_EQ(word->sLeaderText, c.leader) << c.name;
    }
}

TEST(CloseToken, UnderscoreRowsToTheLeftGoWithTheRow)
{
    Fixture fx(With(true, false, true));
    const FontID f = fx.Font(10);
    std::unique_ptr<Token> text(Fixture::Make(u"ab", 80, 5, 200, 10, f));
    std::unique_ptr<Token> left(Fixture::Make(u"___", 100, 5, 200, 10, f));
    // The three tokens stand at 80 to 90, 100 to 115 and 115 to 145, linked backwards through
    // pPrevInStream. Closing the last one empties the touching "___" as well, although it was
    // never closed itself, and stops at the letters.
    std::unique_ptr<Token> row(Fixture::Make(u"______", 115, 5, 200, 10, f));
    left->pPrevInStream = text.get();
    row->pPrevInStream = left.get();
    row->CloseToken(false, nullptr, &fx.doc);
    EXPECT_TRUE(row->bEmpty);
    EXPECT_TRUE(left->bEmpty);
    EXPECT_FALSE(text->bEmpty);
}

TEST(CloseToken, FinishesTextWidthDatesAndNumbers)
{
    Fixture fx;
    const FontID f10 = fx.Font(10);
    {
        std::unique_ptr<Token> t(Fixture::Make(u"\u00adab", 100, 5, 200, 10, f10));
        t->CloseToken(false, nullptr, &fx.doc);
        EXPECT_EQ(t->sText, u"-ab");
        std::unique_ptr<Token> alone(Fixture::Make(u"\u00ad", 100, 5, 200, 10, f10));
        alone->CloseToken(false, nullptr, &fx.doc);
        EXPECT_EQ(alone->sText, u"\u00ad");
    }
    {
        // Two letters and two spaces: the right edge at the first space.
        std::unique_ptr<Token> t(Fixture::Make(u"ab  ", 100, 5, 200, 10, f10));
        t->CloseToken(false, nullptr, &fx.doc);
        EXPECT_EQ(t->sText, u"ab");
        // The two trailing spaces are cut from the text and from the box: 100 plus two characters
        // of 5 gives 110.
        EXPECT_EQ(t->fXMax, 110);
        EXPECT_EQ(t->fXMaxClosed, t->fXMaxRaw);
        EXPECT_DOUBLE_EQ(t->dCompression, 1.0);
    }
    struct Width {
        double size;
        float width;
        bool empty;
    };
    // Each size has one width on either side of the minimum: at size 10 it lies between 0.5 and
    // 1.1, at size 3 between 0.55 and 0.7. A token narrower than the minimum is emptied.
    for (const Width& w : std::vector<Width>{{10, 0.5f, true}, {10, 1.1f, false}, {3, 0.55f, true}, {3, 0.7f, false}}) {
        std::unique_ptr<Token> t(Fixture::Make(u"i", 100, w.width, 200, 10, fx.Font(w.size)));
        t->CloseToken(false, nullptr, &fx.doc);
        EXPECT_EQ(t->bEmpty, w.empty) << w.size << " " << w.width;
    }
    {
        std::unique_ptr<Token> t(Fixture::Make(u"ab", 100, 5, 200, 10, f10));
        // Rotated text is emptied like a discarded row, but bSetAside is set too, which records
        // that the token was put aside.
        t->iRotation = 90;
        t->CloseToken(false, nullptr, &fx.doc);
        EXPECT_TRUE(t->bEmpty);
        EXPECT_TRUE(t->bSetAside);
    }
    {
        // The thousands comma and the decimal point don't keep the text from being a number,
        // whereas a single letter, as in "12a" below, does. A date kind of -1 means that no date
        // was recognised.
        std::unique_ptr<Token> number(Fixture::Make(u"1,234.50", 100, 5, 200, 10, f10));
        number->CloseToken(false, nullptr, &fx.doc);
        EXPECT_TRUE(number->bIsNumber);
        std::unique_ptr<Token> word(Fixture::Make(u"12a", 100, 5, 200, 10, f10));
        word->CloseToken(false, nullptr, &fx.doc);
        EXPECT_FALSE(word->bIsNumber);
        EXPECT_EQ(word->iDateKind, -1);
    }
    {
        // A day above 12 reads as a date only day first.
        std::unique_ptr<Token> date(Fixture::Make(u"13/4/2013", 100, 5, 200, 10, f10));
        date->CloseToken(false, nullptr, &fx.doc);
        EXPECT_EQ(date->iDateKind, -1);
        // The same token is closed a second time after the mode changed. Closing has to read
        // DateMode from the document on each call and set iDateKind anew, or the -1 of the first
        // close would remain.
        fx.doc.DateMode = 3;
        date->CloseToken(false, nullptr, &fx.doc);
        EXPECT_GE(date->iDateKind, 0);
    }
}

TEST(CloseToken, FontStatistics)
{
    Fixture fx;
    const FontID f10 = fx.Font(10);
    const FontID f12 = fx.Font(12);
    const FontID f6 = fx.Font(6);
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<FontID> fonts;
        bool raisedMiddle;
        FontID uniform;
        double size;
    };
    // The mean size runs over the characters. The space counts for it, (10 + 12 + 10) / 3 = 32 /
    // 3, but not for the uniform font. With the raised "b" left out, "abc" gives (10 + 10) / 2 =
    // 10 instead of 26 / 3. A uniform id of 0 means mixed fonts.
    const std::vector<Case> cases = {
        {"two fonts", u"ab", {f10, f12}, false, 0, 11},
        {"a space in another font keeps the uniform font", u"a b", {f10, f12, f10}, false, f10, 32.0 / 3},
        {"the first raised range does not count", u"abc", {f10, f6, f10}, true, 0, 10},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Token> t(Fixture::Make(c.text, 100, 5, 200, 10, f10));
        // There is one font id for each character, so this list must stay as long as the text.
        t->vFontIds = c.fonts;
        if (c.raisedMiddle)
            t->vSubSupScripts.push_back({1, 1, 1});
        t->CloseToken(false, nullptr, &fx.doc);
        EXPECT_EQ(t->uUniformFontId, c.uniform) << c.name;
        EXPECT_NEAR(t->dFontSize, c.size, 1e-9) << c.name;
    }
}

// With DotsAfterToken off, a row of dots that closes with the record
// pending leads to the token drawn before it right of its last dot: that
// token takes the dots as its leader, and the row goes. Otherwise the row
// is text.
TEST(CloseToken, PendingLooseDotsAreTheLeaderOfTheTokenTheyLeadTo)
{
    struct Case {
        const char* name;
        float numberLeft;
        float numberBottom;
        bool leads;
    };
    const std::vector<Case> cases = {
        {"the number right of the dots", 160, 200, true},
        {"the number on another line", 160, 215, false},
        {"a word left of the dots", 20, 200, false},
    };
    for (const Case& c : cases) {
        Fixture fx(With(true, true, false));
        const FontID f = fx.Font(10);
        std::unique_ptr<Token> number(Fixture::Make(u"12", c.numberLeft, 5, c.numberBottom, 10, f));
        number->fXMax = number->fXMaxRaw = c.numberLeft + 10;
        // The number is closed first because it was drawn first, even where it stands to the right
        // of the dots on the page.
        number->CloseToken(false, nullptr, &fx.doc);
        std::unique_ptr<Token> row(Fixture::Make(u"......", 100, 5, 200, 10, f));
        row->fXMax = row->fXMaxRaw = 130;
        row->bActive = true;
        row->pPrevInStream = number.get();
        DotsBeforeToken dots;
        dots.bPending = true;
        // The x of the last dot: the row starts at 100 and five dots of width 5 come before the
        // sixth, which gives 125. Whether the number lies right of this point on the same line
        // decides if the dots lead to it.
        dots.dX = 125;
        dots.dY = 200;
        dots.uCount = 6;
        row->CloseToken(false, &dots, &fx.doc);
        EXPECT_EQ(number->bDotsBefore, c.leads) << c.name;
        EXPECT_EQ(row->bEmpty, c.leads) << c.name;
        // The leader, and a blank for the gap up to the number.
        EXPECT_EQ(number->sLeaderText, c.leads ? u"...... " : u"") << c.name;
        EXPECT_EQ(row->sText, u"......") << c.name;
        // The pending mark is used up in all three cases, also when no token took the dots, so it
        // can't carry over to a later token.
        EXPECT_FALSE(dots.bPending) << c.name;
        if (c.leads) {
            // Puts the stored leader in front of the number. Seven characters and "12" make nine,
            // the left edge moves back to where the dots began, and vCharX must grow by the same
            // seven entries to keep one position for each character.
            number->AppendDrawnLeader();
            EXPECT_EQ(number->sText, u"...... 12");
            EXPECT_EQ(number->fXMin, 100);
            EXPECT_EQ(number->vCharX.size(), number->sText.size());
        }
    }
}

TEST(CloseToken, PendingDotsMarkTheTokenAfterThem)
{
    for (const bool dotsAfter : {false, true}) {
        Fixture fx(With(true, true, dotsAfter));
        DotsBeforeToken dots;
        dots.bPending = true;
        dots.dX = 150;
        dots.dY = 200;
        dots.uCount = 8;
        std::unique_ptr<Token> t(Fixture::Make(u"12", 160, 5, 200, 10, fx.Font(10)));
        t->CloseToken(false, &dots, &fx.doc);
        // Only with DotsAfterToken off does the token take the mark. The record is reset either
        // way, including its count and x, so the next row of dots starts from nothing.
        EXPECT_EQ(t->bDotsBefore, !dotsAfter);
        EXPECT_FALSE(dots.bPending);
        EXPECT_EQ(dots.uCount, 0u);
        EXPECT_EQ(dots.dX, 0.0);
    }
}

namespace {

struct Link {
    int first;
    int last;
    std::wstring url;
};

std::vector<Link> LinksOf(const Token& t)
{
    std::vector<Link> out;
    for (int k = 0; k < t.GetLinkCount(); ++k)
        out.push_back({t.aLinks[k].iFirst, t.aLinks[k].iLast, t.aLinks[k].sUrl});
    return out;
}

void ExpectLinks(const Token& t, const std::vector<Link>& expected, const std::string& name)
{
    const std::vector<Link> got = LinksOf(t);
    // ASSERT leaves this helper on a different count, which keeps the loop below from reading past
    // the end of the shorter list. It doesn't end the calling test, so the caller's next check
    // still runs.
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].first, expected[k].first) << name;
        EXPECT_EQ(got[k].last, expected[k].last) << name;
        EXPECT_EQ(got[k].url, expected[k].url) << name;
    }
}

} // namespace

TEST(SearchForHyper, FindsAddressesAsWritten)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<Link> links;
    };
    const std::vector<Case> cases = {
        {"case is kept, a path gets no slash",
         u"www.Example.org/Docs/Index.html",
         {{1, 31, L"http://www.Example.org/Docs/Index.html"}}},
        {"a bare host gets its slash", u"www.example.org", {{1, 15, L"http://www.example.org/"}}},
        {"a bare host before a comma", u"www.example.org,", {{1, 15, L"http://www.example.org/"}}},
        {"a file keeps its name", u"http://example.org/report.pdf", {{1, 29, L"http://example.org/report.pdf"}}},
        {"a query keeps its value", u"see http://example.org/a?id=5, more", {{5, 29, L"http://example.org/a?id=5"}}},
        {"an upper-case scheme is found", u"HTTPS://Example.org", {{1, 19, L"HTTPS://Example.org/"}}},
        {"angle brackets end the address", u"<http://Example.org/x> text", {{2, 21, L"http://Example.org/x"}}},
        {"two addresses at most",
         u"www.a.org, www.b.org, www.c.org",
         {{1, 9, L"http://www.a.org/"}, {12, 20, L"http://www.b.org/"}}},
        {"no address", u"example.org", {}},
        // Characters an address cannot hold end it: a closing quote, an
        // opening angle bracket, typographic quotes.
        {"a straight quote ends the address",
         u"xmlns=\"http://www.w3.org/1999/XSL/Transform\"",
         {{8, 43, L"http://www.w3.org/1999/XSL/Transform"}}},
        {"an opening angle bracket ends the address",
         u"http://example.org/ns</x>",
         {{1, 21, L"http://example.org/ns"}}},
        {"typographic quotes end the address",
         u"\u201Chttp://example.org/a\u201D",
         {{2, 21, L"http://example.org/a"}}},
    };
    Fixture fx;
    for (const Case& c : cases) {
        std::unique_ptr<Token> t(Fixture::Make(c.text, 0, 5, 20, 10, fx.Font(10)));
        t->SearchForHyper();
        ExpectLinks(*t, c.links, c.name);
        // The search only records ranges; the token's text must come out unchanged.
        EXPECT_EQ(t->sText, c.text) << c.name;
    }
}

TEST(SearchForHyper, KeepsRecordedRanges)
{
    Fixture fx;
    std::unique_ptr<Token> full(Fixture::Make(u"www.x.org", 0, 5, 20, 10, fx.Font(10)));
    // Two ranges are the most a token records, so with both taken the address in the text finds no
    // room and the recorded ones stay as they are.
    full->iLinkCount = 2;
    full->aLinks[0] = {1, 1, L"a"};
    full->aLinks[1] = {2, 2, L"b"};
    full->SearchForHyper();
    ExpectLinks(*full, {{1, 1, L"a"}, {2, 2, L"b"}}, "two ranges");

    std::unique_ptr<Token> overlap(Fixture::Make(u"www.x.org", 0, 5, 20, 10, fx.Font(10)));
    overlap->iLinkCount = 1;
    // The address would span characters 1 to 9 and so cover this range. A range that is already
    // recorded wins, and the search adds nothing over it.
    overlap->aLinks[0] = {3, 5, L"pdf"};
    overlap->SearchForHyper();
    ExpectLinks(*overlap, {{3, 5, L"pdf"}}, "overlapping range");
}

TEST(SearchForHyper, ContinuesOnTheNextRow)
{
    struct Case {
        const char* name;
        std::u16string next;
        int nextRow;
        bool sameFont;
        std::wstring url;
    };
    const std::vector<Case> cases = {
        {"a page name on the next row", u"Page.html", 2, true, L"http://www.example.org/docs/Page.html"},
        {"up to the closing bracket", u"Page.htm), more", 2, true, L"http://www.example.org/docs/Page.htm"},
        {"other text is no continuation", u"Other words", 2, true, L"http://www.example.org/docs/"},
        {"the same row", u"Page.html", 1, true, L"http://www.example.org/docs/"},
        {"another font", u"Page.html", 2, false, L"http://www.example.org/docs/"},
    };
    // The recorded range stays 1 to 21, the length of the first token's own text, even when the
    // url takes in characters of the next token. The continuation needs a later row, the same font
    // and text that reads as a page name.
    for (const Case& c : cases) {
        Fixture fx;
        std::unique_ptr<Token> t(Fixture::Make(u"www.example.org/docs/", 0, 5, 20, 10, fx.Font(10)));
        std::unique_ptr<Token> next(Fixture::Make(c.next, 0, 5, 35, 10, fx.Font(c.sameFont ? 10 : 11)));
        t->iRow = 1;
        next->iRow = c.nextRow;
        t->pNext = next.get();
        t->SearchForHyper();
        ExpectLinks(*t, {{1, 21, c.url}}, c.name);
    }
}
