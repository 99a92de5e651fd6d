// Text tokens: character edits with their raised and lowered ranges,
// reuse and copies, link ranges when the first character goes, distances to
// spaces, chain swaps, closing and the web addresses found in the text.

#include "TokenTestSupport.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TokenTest;

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Drops uKind, so comparisons see positions and order but not the kind of script. Both ends are
// inclusive: {2, 2} is a range of one character.
Ranges RangesOf(const Token& t)
{
    Ranges out;
    for (const Token::SubSupScript& r : t.vSubSupScripts)
        out.emplace_back(r.iFirst, r.iLast);
    return out;
}

// Replaces whatever ranges the token had and gives the new ones kind 1. Nothing is checked against
// the text, so callers must pass indexes that lie inside it.
void SetRanges(Token& t, const Ranges& ranges)
{
    t.vSubSupScripts.clear();
    for (const auto& r : ranges) {
        Token::SubSupScript s;
        s.iFirst = r.first;
        s.iLast = r.second;
        s.uKind = 1;
        t.vSubSupScripts.push_back(s);
    }
}

} // namespace

// Runs one edit per case on a new eight-character token, so no case sees the result of another.
// The edit must change text, fonts, positions and ranges together.
TEST(TokenEdits, KeepRaisedAndLoweredRangesOnTheirCharacters)
{
    enum Op { Insert, Front, Back, Remove, First, Last };
    struct Case {
        const char* name;
        Op op;
        // Read for Insert and Remove alone; the other operations imply their position and carry 0.
        std::size_t index;
        Ranges before;
        // Compared as a list, so the order of the ranges counts as well as their values. Unsorted
        // input such as {7, 7}, {1, 2} is allowed and must still lose the right entry.
        Ranges after;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"insert inside a range cuts it and appends the tail", Insert, 3, {{1, 5}}, {{1, 3}, {4, 5}}, u"abcXdefgh"},
        {"insert before a range moves it", Insert, 3, {{4, 6}}, {{5, 7}}, u"abcXdefgh"},
        {"insert at a range's start moves it", Insert, 3, {{3, 4}}, {{4, 5}}, u"abcXdefgh"},
        {"insert after a range leaves it", Insert, 3, {{0, 2}}, {{0, 2}}, u"abcXdefgh"},
        {"push front moves every range", Front, 0, {{0, 0}, {2, 7}}, {{1, 1}, {3, 8}}, u"Xabcdefgh"},
        {"push back leaves the ranges", Back, 0, {{5, 7}}, {{5, 7}}, u"abcdefghX"},
        {"removing a one-character range drops it", Remove, 2, {{2, 2}}, {}, u"abdefgh"},
        {"removing inside a range shortens it", Remove, 2, {{1, 3}}, {{1, 2}}, u"abdefgh"},
        {"ranges after the removal move down", Remove, 2, {{4, 6}}, {{3, 5}}, u"abdefgh"},
        {"first character: its own range goes", First, 0, {{0, 0}}, {}, u"bcdefgh"},
        {"first character: a range from it shortens", First, 0, {{0, 3}}, {{0, 2}}, u"bcdefgh"},
        {"first character: later ranges move down", First, 0, {{2, 4}, {7, 7}}, {{1, 3}, {6, 6}}, u"bcdefgh"},
        {"last character: its range goes, others stay", Last, 0, {{7, 7}, {1, 2}}, {{1, 2}}, u"abcdefg"},
        {"last character: a range to it shortens", Last, 0, {{5, 7}}, {{5, 6}}, u"abcdefg"},
    };
    Fixture fx;
    const FontID f = fx.Font(10);
    for (const Case& c : cases) {
        // Eight characters 10 apart from 0 start at 0 to 70 and end at 80. That is why the push to
        // the back uses 80 and the push to the front uses -10: both continue the even spacing.
        std::unique_ptr<Token> t(Fixture::Make(u"abcdefgh", 0, 10, 20, 10, f));
        SetRanges(*t, c.before);
        switch (c.op) {
        case Insert:
            t->InsertChar(c.index, u'X', f, 1);
            break;
        case Front:
            t->PushFrontChar(u'X', f, -10);
            break;
        case Back:
            t->PushBackChar(u'X', f, 80, true);
            break;
        case Remove:
            t->RemoveChar(c.index);
            break;
        case First:
            t->RemoveFirstChar();
            break;
        case Last:
            t->RemoveLastChar();
            break;
        }
        EXPECT_EQ(t->sText, c.text) << c.name;
        // Text, font ids and character positions are parallel vectors indexed by character. An
        // edit that missed one of them would pair later characters with the wrong font or
        // position.
        EXPECT_EQ(t->vFontIds.size(), t->sText.size()) << c.name;
        EXPECT_EQ(t->vCharX.size(), t->sText.size()) << c.name;
        EXPECT_EQ(RangesOf(*t), c.after) << c.name;
        // The last index is inclusive, so it must stay below the new length. After the last of
        // eight characters goes, index 7 is out of bounds and a range left at {5, 7} would fail
        // here.
        for (const auto& r : RangesOf(*t))
            EXPECT_LT(r.second, static_cast<int>(t->sText.size())) << c.name;
    }
}

// Checks the values that the table test leaves out: the right edges, and which font id and
// position belong to which character after an edit.
TEST(TokenEdits, RemovalsAndInsertsFollowTheirCharacters)
{
    Fixture fx;
    const FontID f = fx.Font(10);
    std::unique_ptr<Token> t(Fixture::Make(u"abc", 0, 10, 20, 10, f));
    t->RemoveLastChar();
    // The characters start at 0, 10 and 20 and the word ends at 30. Without the last one, all
    // three right edges must fall back to 20, where the removed character began.
    EXPECT_EQ(t->fXMax, 20);
    EXPECT_EQ(t->fXMaxRaw, 20);
    EXPECT_EQ(t->fXMaxClosed, 20);
    // The id f + 1 just has to differ from f, so that the check shows it landed at index 1.
    // Position 5 lies between the neighbours at 0 and 10.
    t->InsertChar(1, u'X', f + 1, 5);
    EXPECT_EQ(t->vFontIds, (std::vector<FontID>{f, f + 1, f}));
    EXPECT_EQ(t->vCharX, (std::vector<float>{0, 5, 10}));
    // Positions are absolute page coordinates, not offsets from the token's start, so the
    // remaining 5 and 10 do not shift when the first character goes.
    t->RemoveChar(0);
    EXPECT_EQ(t->sText, u"Xb");
    EXPECT_EQ(t->vCharX, (std::vector<float>{5, 10}));
}

TEST(TokenEdits, FailOnBrokenVectorsAndMissingCharacters)
{
    Fixture fx;
    const FontID f = fx.Font(10);
    std::unique_ptr<Token> broken(Fixture::Make(u"abc", 0, 10, 20, 10, f));
    // Leaves two positions for three characters, which breaks the rule that the vectors have equal
    // length.
    broken->vCharX.pop_back();
    // The same broken token serves all six calls, so an edit has to detect the mismatch before it
    // touches the text. The text check after the calls relies on this.
    EXPECT_VUD_ERROR(broken->PushFrontChar(u'a', f, 0), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(broken->PushBackChar(u'a', f, 0, true), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(broken->InsertChar(0, u'a', f, 0), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(broken->RemoveFirstChar(), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(broken->RemoveLastChar(), ERR_INCONSISTENCY);
    EXPECT_VUD_ERROR(broken->RemoveChar(0), ERR_INCONSISTENCY);
    EXPECT_EQ(broken->sText, u"abc");

    Token empty(Token::Text, 0, 10, 0, 0, false);
    EXPECT_VUD_ERROR(empty.RemoveFirstChar(), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_VUD_ERROR(empty.RemoveLastChar(), ERR_OBJ_NOT_SUPPORTED_OPERATION);
    std::unique_ptr<Token> two(Fixture::Make(u"ab", 0, 10, 20, 10, f));
    // Indexes 0 and 1 are valid, and 2 equals the length. The insert below goes one further, to 3,
    // and reports a different error code from a bad removal.
    EXPECT_VUD_ERROR_SEC(two->RemoveChar(2), ERR_OBJ_NOT_SUPPORTED_OPERATION, 2);
    EXPECT_VUD_ERROR(two->InsertChar(3, u'x', f, 0), ERR_OUT_OF_RANGE);
    EXPECT_EQ(two->sText, u"ab");
}

// A token that already sits in a chain is filled again through CreateToken. Content and derived
// state must go, while the links to its chain neighbours must stay, or the chain would break at
// this token.
TEST(TokenRecord, ReuseStartsWithoutTheOldWordsRangesButKeepsItsPlace)
{
    Fixture fx;
    const FontID f = fx.Font(10);
    std::unique_ptr<Token> before(Fixture::Make(u"x", 0, 10, 20, 10, f));
    // Fifteen characters 5 apart from 20 end at 95, short of the next token at 100.
    std::unique_ptr<Token> t(Fixture::Make(u"www.example.org", 20, 5, 20, 10, f));
    std::unique_ptr<Token> after(Fixture::Make(u"y", 100, 10, 20, 10, f));
    before->pNext = t.get();
    t->pPrev = before.get();
    t->pNext = after.get();
    after->pPrev = t.get();
    // These fields get values other than their reset state first; otherwise the checks after the
    // reuse would pass even if nothing had been cleared.
    t->pPrevInStream = before.get();
    t->pOverlapped = before.get();
    t->bActive = true;
    t->iRow = 4;
    t->SearchForHyper();
    t->iLinkIndex = 0;
    SetRanges(*t, {{2, 3}});
    // Makes sure the search really found a link, so that the zero count after the reuse proves a
    // reset.
    ASSERT_EQ(t->iLinkCount, 1);

    // The box is passed as left, bottom, right, top: 50, 30, 70, 20. Top is the smaller number
    // because y grows downwards. The 7 and 3 that follow are the z order and the clip id, and the
    // last argument is the rotation.
    t->CreateToken(Token::Text, 50, 30, 70, 20, true, 7, 3, 0);
    EXPECT_TRUE(t->sText.empty() && t->vFontIds.empty() && t->vCharX.empty());
    EXPECT_EQ(t->iLinkCount, 0);
    EXPECT_EQ(t->iLinkIndex, -1);
    EXPECT_TRUE(t->aLinks[0].sUrl.empty());
    EXPECT_TRUE(t->vSubSupScripts.empty());
    EXPECT_EQ(t->pPrev, before.get());
    EXPECT_EQ(t->pNext, after.get());
    EXPECT_EQ(t->pPrevInStream, nullptr);
    EXPECT_EQ(t->pOverlapped, nullptr);
    EXPECT_TRUE(t->bEmpty);
    EXPECT_TRUE(t->bActive); // the selection mark is the caller's
    EXPECT_EQ(t->iRow, -1);
    EXPECT_EQ(t->fXMin, 50);
    EXPECT_EQ(t->fYBottom, 30);
    EXPECT_EQ(t->fYTop, 20);
    EXPECT_EQ(t->iZOrder, 7);
    EXPECT_EQ(t->iClipId, 3);
    EXPECT_TRUE(t->bFromPlainText);
    // This is room, not length: the vectors are empty at this point but must already hold space
    // for 50 characters.
    EXPECT_GE(t->sText.capacity(), 50u);
    EXPECT_GE(t->vFontIds.capacity(), 50u);
    // Only rotated text takes its right edge from the box given.
    const float oldRight = t->fXMax;
    t->CreateToken(Token::Text, 50, 30, 70, 20, false, 0, -1, 0);
    EXPECT_EQ(t->fXMax, oldRight);
    t->CreateToken(Token::Text, 50, 30, 70, 20, false, 0, -1, 90);
    EXPECT_EQ(t->fXMax, 70);
}

TEST(TokenRecord, CopiesWithoutLinksKeepTheirOwnLinks)
{
    Fixture fx;
    const FontID f = fx.Font(10);
    std::unique_ptr<Token> a(Fixture::Make(u"alpha", 0, 10, 20, 10, f));
    std::unique_ptr<Token> b(Fixture::Make(u"be", 100, 10, 40, 10, f));
    Token neighbour(Token::Text, 0, 0, 0, 0, false);
    // One address in all four links is enough to show that they survive, since b was never linked
    // to this token.
    a->pNext = a->pPrev = a->pPrevInStream = a->pOverlapped = &neighbour;
    a->bOverlaps = true;
    SetRanges(*b, {{0, 1}});
    a->CleanAndCopyWithoutLinks(*b);
    EXPECT_EQ(a->sText, u"be");
    EXPECT_EQ(a->fXMin, 100);
    EXPECT_EQ(RangesOf(*a), (Ranges{{0, 1}}));
    EXPECT_EQ(a->pNext, &neighbour);
    EXPECT_EQ(a->pPrevInStream, &neighbour);
    EXPECT_EQ(a->pOverlapped, &neighbour);
    EXPECT_TRUE(a->bOverlaps);
    // Unlike CleanAndCopyWithoutLinks, the copy constructor takes the links too. The copy points
    // at the neighbour, but the neighbour does not point back at it.
    const Token copy(*a);
    EXPECT_EQ(copy.pNext, &neighbour);
    EXPECT_EQ(copy.sText, u"be");
}

TEST(TokenRecord, FirstCharacterRemovalMovesLinkRanges)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> links;
        Ranges scripts;
        // False means the call refuses, and then text, left edge, links and ranges must all stay
        // as they were. RemoveFirstChar differs here: it shortens a range that starts at the first
        // character instead of refusing.
        bool removed;
        std::vector<std::pair<int, int>> linksAfter;
        Ranges scriptsAfter;
    };
    const std::vector<Case> cases = {
        {"a one-character link moves down", {{2, 2}}, {}, true, {{1, 1}}, {}},
        {"the first longer link goes, the second takes its place", {{2, 3}, {4, 4}}, {}, true, {{4, 4}}, {}},
        {"a one-character link moves, the longer second goes", {{1, 1}, {2, 3}}, {}, true, {{0, 0}}, {}},
        {"a raised range at the first character refuses", {{2, 2}}, {{0, 1}}, false, {{2, 2}}, {{0, 1}}},
        {"a later raised range moves down", {}, {{2, 3}}, true, {}, {{1, 2}}},
    };
    Fixture fx;
    const FontID f = fx.Font(10);
    for (const Case& c : cases) {
        std::unique_ptr<Token> t(Fixture::Make(u"abcde", 10, 10, 20, 10, f));
        t->iLinkCount = static_cast<int>(c.links.size());
        for (std::size_t k = 0; k < c.links.size(); ++k) {
            t->aLinks[k].iFirst = c.links[k].first;
            t->aLinks[k].iLast = c.links[k].second;
            t->aLinks[k].sUrl = L"u" + std::to_wstring(k);
        }
        SetRanges(*t, c.scripts);
        EXPECT_EQ(t->Delete1stCharFromToken(), c.removed) << c.name;
        EXPECT_EQ(t->sText, c.removed ? u"bcde" : u"abcde") << c.name;
        // The left edge moves to the position of the second character, 10 + 10 = 20.
        EXPECT_EQ(t->fXMin, c.removed ? 20 : 10) << c.name;
        ASSERT_EQ(t->iLinkCount, static_cast<int>(c.linksAfter.size())) << c.name;
        for (std::size_t k = 0; k < c.linksAfter.size(); ++k) {
            EXPECT_EQ(t->aLinks[k].iFirst, c.linksAfter[k].first) << c.name;
            EXPECT_EQ(t->aLinks[k].iLast, c.linksAfter[k].second) << c.name;
        }
        EXPECT_EQ(RangesOf(*t), c.scriptsAfter) << c.name;
    }
    std::unique_ptr<Token> empty(Fixture::Make(u"ab", 0, 10, 20, 10, f));
    // The flag decides, not the text: a token marked empty is refused although it still holds two
    // characters.
    empty->bEmpty = true;
    EXPECT_FALSE(empty->Delete1stCharFromToken());
    EXPECT_EQ(empty->sText, u"ab");
}

TEST(TokenRecord, DistanceToTheNearestSpace)
{
    Fixture fx;
    // "ab cd": characters at 0, 10, 20 (the space), 30, 40; right edge 50.
    std::unique_ptr<Token> t(Fixture::Make(u"ab cd", 0, 10, 20, 10, fx.Font(10)));
    struct Case {
        double x;
        // 1 looks to the right and -1 to the left. From 5 to the right the space starts at 20,
        // giving 15; from 45 to the left it ends at 30, also 15. Points outside the token give -1,
        // which no real distance can be.
        int direction;
        double expected;
    };
    const std::vector<Case> cases = {
        {-1, 1, -1},  {51, -1, -1}, // outside
        {25, 1, 0},   {25, -1, 0},  // on the space
        {5, 1, 15},   {5, -1, 5},   // before the space: to it, or to the left edge
        {45, -1, 15}, {45, 1, 5},   // after it: back to its end, or to the right edge
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(t->dDistToSpace(c.x, c.direction), c.expected) << c.x << " " << c.direction;
}

TEST(TokenRecord, InsideTestsShrinkTheBoxByTheMargin)
{
    Fixture fx;
    // The box runs from 0 to 100 across and from 0 to 10 down. With margin 0.1 the point at y 9.5
    // is refused though it lies 0.5 from the edge, so the margin is not an absolute distance.
    std::unique_ptr<Token> t(Fixture::Make(u"abcdefghij", 0, 10, 10, 10, fx.Font(10)));
    EXPECT_TRUE(t->bIsInside(50, 5, 0.1));
    EXPECT_FALSE(t->bIsInside(1, 5, 0.1));
    EXPECT_FALSE(t->bIsInside(50, 9.5, 0.1));
    EXPECT_TRUE(t->bIsInside(0.5, 5, 0.0));
}

TEST(TokenRecord, SwapWithPrevRelinksBothWays)
{
    Token a(Token::Text, 0, 0, 0, 0, false), b = a, c = a, d = a;
    std::vector<Token*> order = {&a, &b, &c, &d};
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k]->pPrev = k ? order[k - 1] : nullptr;
        order[k]->pNext = k + 1 < order.size() ? order[k + 1] : nullptr;
    }
    // Swapping b and c also changes a's forward link and d's backward link, which is why the chain
    // has a token on either side of the pair.
    EXPECT_EQ(c.SwapTokenWithPrev(), &c);
    const std::vector<Token*> expected = {&a, &c, &b, &d};
    const Token* prev = nullptr;
    std::size_t k = 0;
    for (Token* t = &a; t; t = t->pNext, ++k) {
        // Stops the walk if wrong links form a loop, and keeps the index inside the expected list.
        // The count after the loop catches the opposite case, a chain cut short.
        ASSERT_LT(k, expected.size());
        EXPECT_EQ(t, expected[k]);
        EXPECT_EQ(t->pPrev, prev);
        prev = t;
    }
    EXPECT_EQ(k, 4u);
    // The head has no predecessor, so the call returns the token itself and leaves the chain
    // alone.
    EXPECT_EQ(a.SwapTokenWithPrev(), &a);
    EXPECT_EQ(a.pNext, &c);
    EXPECT_EQ(a.pPrev, nullptr);
}

TEST(TokenRecord, Latin1LettersAndDigits)
{
    for (int c : std::vector<int>{'a', 'Z', '5', 128, 0xAA, 0xB5, 0xC0, 0xE9, 0xFF})
        EXPECT_TRUE(Latin1Extended_isalnum(c)) << c;
    // 215 and 247 are the multiplication and division signs, which sit among the accented letters
    // from 0xC0 to 0xFF, so a plain range test would wrongly accept them. 0x2500 checks a code
    // beyond Latin-1.
    for (int c : std::vector<int>{'*', '=', '.', ' ', 0xA7, 215, 247, 0x2500 /* box drawing */})
        EXPECT_FALSE(Latin1Extended_isalnum(c)) << c;
}
