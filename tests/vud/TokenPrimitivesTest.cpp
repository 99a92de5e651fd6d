// The tokenizer's data and its token primitives: construction and chain
// deletion, one-character tokens, link ranges, splits, merges, inserts,
// overlap resolution, the number repairs, spaces in gaps and the small
// measurements.

#include "TokenTestSupport.h"

#include "converter/ConversionSection.h"
#include "converter/input/PDF/Annotations.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace TokenTest;

namespace {

// Owns the tokens of a test that the tokenizer does not own.
struct Owned {
    // Deleting here means a token handed to Owned must not also sit in a Tokenizer's chain when
    // the test ends, since the tokenizer deletes its chain too and the token would be freed twice.
    ~Owned()
    {
        for (Token* t : tokens)
            delete t;
    }
    // Registers the token and hands the same pointer back, so that a Fixture::Make call can be
    // wrapped in place.
    Token* operator()(Token* t)
    {
        tokens.push_back(t);
        return t;
    }
    std::vector<Token*> tokens;
};

} // namespace

TEST(Tokenizer, IsBuiltWithItsPageAndScratchVectors)
{
    Fixture fx;
    EXPECT_VUD_ERROR(Tokenizer(1, nullptr), ERR_WRONG_PARAM);
    // A page number without a page is accepted, unlike the null document above. The weak pointer
    // pPage is then simply expired, and methods that need the page have to cope with that.
    for (PageNumber page : {0u, 2u}) {
        Tokenizer t(page, &fx.doc);
        EXPECT_TRUE(t.pPage.expired()) << page;
    }
    Tokenizer t(1, &fx.doc);
    EXPECT_EQ(t.pPage.lock(), fx.doc.GetPage(1));
    EXPECT_FALSE(t.bPlainTextSource);
    // The scratch vectors are sized up front rather than grown, so a character's index serves
    // directly as its slot, and slot 999 is the last one that may be written.
    for (const auto* v : {&t.vGlyphX, &t.vGlyphWidth, &t.vColumnXMin, &t.vColumnXMax, &t.vColumnYMin})
        EXPECT_EQ(v->size(), 1000u);
    EXPECT_EQ(t.vColumnTextLength.size(), 1000u);
    EXPECT_EQ(t.dFirstGap, -1.0);
    EXPECT_EQ(t.fMinGlyphGap, -1.0f);
    EXPECT_EQ(t.iFormConversionMethod, 2);
    EXPECT_FALSE(t.oDotsBefore.bPending || t.oDotsBefore.bStars);
}

TEST(Tokenizer, DeletesItsChainsSectionsAndSorter)
{
    Fixture fx;
    const FontID f = fx.Font(10);
    {
        // Everything below is freed by the destructor (the leak checker of
        // the sanitizer build watches).
        Tokenizer t(1, &fx.doc);
        Chain(t, {Fixture::Make(u"a", 0, 5, 10, 10, f), Fixture::Make(u"b", 10, 5, 10, 10, f)});
        // The second chain is linked by hand through pNext alone, and that link is enough for the
        // destructor to reach and free both of its tokens.
        Token* second = Fixture::Make(u"c", 0, 5, 10, 10, f);
        second->pNext = Fixture::Make(u"d", 0, 5, 10, 10, f);
        t.pSecondChain = second;
        // The destructor has to look at every slot, not stop at the first null: the two sections
        // stand at 3 and 9999 with null slots around them. Slot 9999 also requires kSectionSlots
        // to be at least 10000.
        t.vSections.assign(Tokenizer::kSectionSlots, nullptr);
        t.vSections[3] = new ConversionSection(false);
        t.vSections[9999] = new ConversionSection(true);
        t.pLineSorter = new LineSorter(true, false);
        t.pLineSorter->AddTokenLine(10, 1, 1, 0, 5, false, 10, f);
    }
    Tokenizer t(1, &fx.doc);
    Chain(t, {Fixture::Make(u"a", 0, 5, 10, 10, f)});
    // The flag tells the two deletions apart. DeleteAllTokens empties the chain and leaves
    // bHasControlTokens set, whereas DeleteTokens, called further down on a new chain, also clears
    // it.
    t.bHasControlTokens = true;
    t.DeleteAllTokens();
    EXPECT_EQ(t.pFirst, nullptr);
    EXPECT_EQ(t.pCurrent, nullptr);
    EXPECT_TRUE(t.bHasControlTokens);
    Chain(t, {Fixture::Make(u"a", 0, 5, 10, 10, f)});
    t.DeleteTokens();
    EXPECT_EQ(t.pFirst, nullptr);
    EXPECT_FALSE(t.bHasControlTokens);
    t.vSections.assign(10, nullptr);
    t.vSections[2] = new ConversionSection(false);
    t.DeleteSections();
    EXPECT_TRUE(t.vSections.empty());

    // Sections in the first and last slots of groups of eight, in a tail
    // shorter than eight and in every slot: the clean-up empties every slot
    // and keeps their number, DeleteSections leaves none (the sanitizer
    // build reports a section not deleted).
    const struct {
        std::size_t slots;
        std::vector<std::size_t> filled;
    } layouts[] = {
        {21, {0, 7, 8, 15, 16, 20}}, {8, {3}}, {9, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {5, {4}}, {3, {}},
    };
    for (const auto& layout : layouts)
        for (const bool cleanup : {true, false}) {
            // assign overwrites the slots without deleting what they point to, so each pass relies
            // on the pass before having freed its sections. One that was missed would become
            // unreachable here and show up as a leak.
            t.vSections.assign(layout.slots, nullptr);
            for (const std::size_t n : layout.filled)
                t.vSections[n] = new ConversionSection(false);
            if (cleanup) {
                t.ConversionCleanup();
                EXPECT_EQ(t.vSections.size(), layout.slots);
                // The size check alone would pass with sections still in place. Counting the nulls
                // proves that each slot was emptied, for example all 21 of the first layout and
                // not just its 6 filled ones.
                EXPECT_EQ(std::count(t.vSections.begin(), t.vSections.end(), nullptr),
                          static_cast<std::ptrdiff_t>(layout.slots))
                    << layout.slots << " slots";
            } else {
                t.DeleteSections();
                EXPECT_TRUE(t.vSections.empty());
            }
        }
}

TEST(TokenPrimitives, OneCharacterTokensGrowTheCurrentToken)
{
    Fixture fx;
    Tokenizer t(1, &fx.doc);
    // No chain has been set up yet, so there is no current token to append to, and the call
    // reports that instead of creating one.
    EXPECT_VUD_ERROR(t.Create1CharToken(u'a', 0, 0, 1, 1, 0, fx.font, 0, -1, 0), ERR_NOT_INITIALIZED);
    Token* before = Fixture::Make(u"x", 0, 5, 100, 10, fx.Font(10));
    // The current token starts as an empty text token with a zero box. The first character must
    // therefore set the box outright; joining it to the zeros would leave the left edge at 0
    // instead of 100.
    Token* current = new Token(Token::Text, 0, 0, 0, 0, false);
    Chain(t, {before, current});
    // A leftover link count, set so that the check for 0 below proves the first character clears
    // it.
    current->iLinkCount = 1;
    t.pPrevInStream = before;
    t.Create1CharToken(u'H', 100, 200, 6, 10, 0xff000000u, fx.font, 7, 2, 0);
    t.Create1CharToken(u'i', 106, 200, 2, 10, 0xff000000u, fx.font, 8, 2, 0);
    EXPECT_EQ(current->sText, u"Hi");
    EXPECT_FALSE(current->bEmpty);
    EXPECT_EQ(current->fXMin, 100);
    EXPECT_EQ(current->fYBottom, 200);
    // y grows downwards: the glyph's bottom is 200 and its height 10, so its top is 190.
    EXPECT_EQ(current->fYTop, 190);
    // The first character decides the z-order. The second one arrives with 8 and the token keeps
    // 7.
    EXPECT_EQ(current->iZOrder, 7);
    EXPECT_EQ(current->iClipId, 2);
    EXPECT_EQ(current->iLinkCount, 0);
    EXPECT_EQ(current->pPrevInStream, before);
    EXPECT_EQ(current->pPrev, before);
    EXPECT_EQ(before->pNext, current);
    // The mean of the two glyph widths: (6 + 2) / 2 = 4.
    EXPECT_FLOAT_EQ(current->fAvgCharWidth, 4);
    EXPECT_EQ(current->vCharX, (std::vector<float>{100, 106}));
    EXPECT_EQ(t.vGlyphX[1], 106);
    EXPECT_EQ(t.vGlyphWidth[0], 6);
    ASSERT_EQ(current->vFontIds.size(), 2u);
    // Both characters come with the same font, size and colour, so they share one font id instead
    // of registering a second.
    EXPECT_EQ(current->vFontIds[0], current->vFontIds[1]);
    ASSERT_TRUE(fx.doc.OutputFonts.GetTrackerFromID(current->vFontIds[0]));
    EXPECT_EQ(fx.doc.OutputFonts.GetTrackerFromID(current->vFontIds[0])->size, 10);

    // Past the scratch slots the characters still arrive; the slots stay
    // as they were.
    current->sText.assign(1000, u'a');
    // Text, font ids and character positions run in parallel, one entry per UTF-16 unit, so all
    // three are brought to 1000 entries together.
    current->vFontIds.assign(1000, current->vFontIds[0]);
    current->vCharX.assign(1000, 0.0f);
    // A marker in the last slot. The next character has index 1000, one past the slots, and must
    // neither overwrite this value nor make the vector grow.
    t.vGlyphX[999] = 42;
    t.Create1CharToken(u'z', 300, 200, 6, 10, 0xff000000u, fx.font, 7, 2, 0);
    EXPECT_EQ(current->sText.size(), 1001u);
    EXPECT_EQ(t.vGlyphX.size(), 1000u);
    EXPECT_EQ(t.vGlyphX[999], 42);
}

TEST(TokenPrimitives, LinkRangesFollowTheLinkRectangles)
{
    Fixture fx;
    auto links = std::make_shared<PDF::Annotations>(nullptr, PDF::Annotations::AnnotsPtr(), 792, 1, 0, 0);
    links->m_HyperLinks.push_back(std::make_shared<PDF::AnnotationHyperLink>("http://a.example/x", 100, 50, 200, 70));
    // The bytes C3 A9 are the UTF-8 form of U+00E9, so this URL has to arrive decoded as one wide
    // character. The third link holds a lone E9, which is not valid UTF-8 and takes the
    // byte-by-byte route.
    links->m_HyperLinks.push_back(
        std::make_shared<PDF::AnnotationHyperLink>("http://b.example/\xC3\xA9", 300, 50, 400, 70));
    links->m_HyperLinks.push_back(
        std::make_shared<PDF::AnnotationHyperLink>("http://c.example/\xE9", 500, 50, 600, 70));
    fx.doc.GetPage(1)->LinkAnnotations = links;

    Tokenizer t(1, &fx.doc);
    Token* current = Fixture::Make(u"", 0, 5, 70, 20, fx.Font(10));
    Chain(t, {current});
    // One character and the state expected after it: the number of ranges so far, whether a range
    // is still open (index 0 or more) or closed (-1), and the last character of the newest range.
    struct Step {
        float x, y;
        int count, index, lastEnd;
    };
    const std::vector<Step> steps = {
        {100, 60, 1, 0, 1},  // left edge: inside, a range opens at character 1
        {150, 60, 1, 0, 2},  // still inside: the range grows
        {250, 60, 1, -1, 2}, // outside: the range ends
        {300, 60, 2, 1, 4},  // the second link opens a second range
        {350, 50, 2, -1, 4}, // top edge: outside
        {200, 60, 2, -1, 4}, // right edge: inside, but two ranges are all
        {510, 60, 2, -1, 4},
    };
    for (std::size_t k = 0; k < steps.size(); ++k) {
        // The character has to be in the token before AddHyperLink runs, because the range bounds
        // are taken from the text length and count from 1. The fourth character thus opens a range
        // that starts and ends at 4. A token made from empty text has no font id to reuse, hence
        // the 2 for the first character.
        current->PushBackChar(u'a', current->vFontIds.empty() ? 2 : current->vFontIds[0], steps[k].x, false);
        t.AddHyperLink(steps[k].x, steps[k].y);
        const Step& s = steps[k];
        EXPECT_EQ(current->iLinkCount, s.count) << k;
        // The sign of iLinkIndex is what counts here: 0 or more means that the next character
        // inside the link extends the open range, and a negative value means that there is none to
        // extend.
        EXPECT_EQ(current->iLinkIndex >= 0, s.index >= 0) << k;
        // The newest range is at count - 1. Its end must stay put once the range is closed, as at
        // the third step, where a third character arrives and the end remains 2.
        EXPECT_EQ(current->aLinks[static_cast<std::size_t>(s.count - 1)].iLast, s.lastEnd) << k;
    }
    EXPECT_EQ(current->aLinks[0].iFirst, 1);
    EXPECT_EQ(current->aLinks[0].sUrl, L"http://a.example/x");
    EXPECT_EQ(current->aLinks[1].iFirst, 4);
    EXPECT_EQ(current->aLinks[1].sUrl, L"http://b.example/\u00e9");

    // A URI that is no UTF-8 reads one character per byte.
    Token* other = Fixture::Make(u"a", 0, 5, 70, 20, fx.Font(10));
    // Chaining again makes the last token, other, the current one. It has no ranges yet, whereas
    // the first token already holds two and would refuse the third link.
    Chain(t, {current, other});
    t.AddHyperLink(550, 60);
    EXPECT_EQ(other->aLinks[0].sUrl, L"http://c.example/\u00e9");

    // Without a page nothing happens.
    Tokenizer pageless(0, &fx.doc);
    Owned own;
    Token* lone = own(Fixture::Make(u"a", 0, 5, 70, 20, fx.Font(10)));
    // The token is set as current directly rather than through Chain, because Owned frees it and
    // the tokenizer must not.
    pageless.pCurrent = lone;
    pageless.AddHyperLink(150, 60);
    // own is declared after pageless and is therefore destroyed first. Without this reset, the
    // tokenizer would be destroyed while pCurrent pointed to a deleted token.
    pageless.pCurrent = nullptr;
    EXPECT_EQ(lone->iLinkCount, 0);
}

TEST(TokenPrimitives, SplitCutsAtTheNearestCharacter)
{
    struct Case {
        const char* name;
        float x;
        // Allows a right piece of a single character. With it, a cut at 55, beyond the last left
        // edge at 50, leaves "d" on its own; without it, the same cut is refused.
        bool oneChar;
        bool split;
        std::u16string left;
        std::u16string right;
        // The left piece's right edge after the call: the smaller of the cut and 0.1 before the
        // right piece's first character. With that character at 40, a cut at 40 gives 39.9 and one
        // at 37 gives 37. With it at 50, a cut at 55 gives 49.9. A refused split leaves the edge
        // at 60.
        float leftEdge;
    };
    // "ab  cd": characters at 0, 10, ..., 50, right edge 60.
    const std::vector<Case> cases = {
        {"at the third letter", 40, false, true, u"ab  ", u"cd", 39.9f},
        {"at the first space: the spaces go with neither", 20, false, true, u"ab", u"cd", 20},
        {"nearer the next character", 37, false, true, u"ab  ", u"cd", 37},
        {"equally near: the left one", 35, false, true, u"ab ", u"cd", 35},
        {"one character past the last left edge", 55, true, true, u"ab  c", u"d", 49.9f},
        {"the left edge", 0, false, false, u"ab  cd", u"", 60},
        {"the right edge", 60, false, false, u"ab  cd", u"", 60},
        {"inside the first character", 5, false, false, u"ab  cd", u"", 60},
        {"past the last left edge", 55, false, false, u"ab  cd", u"", 60},
    };
    Fixture fx;
    for (const Case& c : cases) {
        Tokenizer t(1, &fx.doc);
        Token* token = Fixture::Make(u"ab  cd", 0, 10, 100, 10, fx.Font(10));
        Token* after = Fixture::Make(u"next", 100, 10, 100, 10, fx.Font(10));
        Chain(t, {token, after});
        EXPECT_EQ(t.bSplitToken(token, c.x, c.oneChar), c.split) << c.name;
        std::vector<std::u16string> expected = {c.left};
        if (c.split)
            expected.push_back(c.right);
        expected.push_back(u"next");
        EXPECT_EQ(Texts(t), expected) << c.name;
        EXPECT_FLOAT_EQ(token->fXMax, c.leftEdge) << c.name;
        if (c.split) {
            // The new piece has to be linked into both orders, the chain and the stream. The token
            // that followed must point back to the new piece; otherwise a walk backwards through
            // the stream would skip the right half.
            Token* right = token->pNext;
            EXPECT_EQ(right->pPrevInStream, token) << c.name;
            EXPECT_EQ(after->pPrevInStream, right) << c.name;
            // Spaces at the cut are dropped from the right piece, so its left edge must come from
            // its first remaining character and not from the cut. For the cut at 20 that is 40.
            EXPECT_EQ(right->fXMin, right->vCharX[0]) << c.name;
            EXPECT_EQ(right->fXMax, 60) << c.name;
            // The raw and closed right edges move with fXMax. Left at 60, they would still claim
            // the area that now belongs to the right piece.
            EXPECT_EQ(token->fXMaxRaw, token->fXMax) << c.name;
            EXPECT_EQ(token->fXMaxClosed, token->fXMax) << c.name;
        }
    }
    Tokenizer t(1, &fx.doc);
    EXPECT_FALSE(t.bSplitToken(nullptr, 5, false));
    Owned own;
    Token* one = own(Fixture::Make(u"a", 0, 10, 100, 10, fx.Font(10)));
    // A single character cannot be divided, not even when one-character pieces are allowed.
    EXPECT_FALSE(t.bSplitToken(one, 5, true));
    Token* empty = own(Fixture::Make(u"ab", 0, 10, 100, 10, fx.Font(10)));
    empty->bEmpty = true;
    EXPECT_FALSE(t.bSplitToken(empty, 10, false));
    Token* stray = own(Fixture::Make(u"abc", 0, 10, 100, 10, fx.Font(10)));
    // The last character now lies at 90, far outside the token's right edge of 30. With positions
    // that contradict the box, the split is refused.
    stray->vCharX[2] = 90;
    EXPECT_FALSE(t.bSplitToken(stray, 10, false));
}

TEST(TokenPrimitives, SplitKeepsEachCharacterWhole)
{
    // The later units of a character (the low half of a surrogate pair, a
    // combining mark, marks stacked on marks) share its x: a cut that falls
    // after that x leaves them with it, one before it takes them along.
    struct Case {
        const char* name;
        std::u16string text;
        // The units that share the x of the unit before them.
        std::vector<std::size_t> joined;
        // The cut in the same coordinates as the units. For the pair between "a" and "bc" the
        // units lie at 0, 10, 10, 20 and 30, so 15 falls behind the whole pair and 8 in front of
        // it.
        float x;
        std::u16string left;
        std::u16string right;
    };
    const std::u16string e = u"\U0001D452"; // MATHEMATICAL ITALIC SMALL E
    const std::vector<Case> cases = {
        {"after a surrogate pair", u"a" + e + u"bc", {2}, 15, u"a" + e, u"bc"},
        {"before a surrogate pair", u"a" + e + u"bc", {2}, 8, u"a", e + u"bc"},
        {"after a combining mark", u"xa\u0301bc", {2}, 15, u"xa\u0301", u"bc"},
        {"after two stacked marks", u"xa\u0301\u0323bc", {2, 3}, 15, u"xa\u0301\u0323", u"bc"},
        {"after a pair with a mark on it", u"a" + e + u"\u0302bc", {2, 3}, 15, u"a" + e + u"\u0302", u"bc"},
    };
    Fixture fx;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tokenizer t(1, &fx.doc);
        Token* token = Fixture::Make(c.text, 0, 10, 100, 10, fx.Font(10));
        // Units at 0, 10, ...; a joined unit takes the x before it, and the
        // units after close up.
        float x = 0;
        for (std::size_t k = 0; k < c.text.size(); ++k) {
            if (k > 0 && std::find(c.joined.begin(), c.joined.end(), k) == c.joined.end())
                x += 10;
            token->vCharX[k] = x;
        }
        // Make gave each unit its own step, which puts the right edge of five units at 50. With
        // one joined unit the text ends at 40, so all three right edges are corrected to agree
        // with the positions.
        token->fXMax = token->fXMaxRaw = token->fXMaxClosed = x + 10;
        Chain(t, {token});
        ASSERT_TRUE(t.bSplitToken(token, c.x, false));
        EXPECT_EQ(Texts(t), (std::vector<std::u16string>{c.left, c.right}));
    }
}

TEST(TokenPrimitives, SplitPiecesKeepTheirRaisedCharacters)
{
    Fixture fx;
    Tokenizer t(1, &fx.doc);
    Token* token = Fixture::Make(u"abcdef", 0, 10, 100, 10, fx.Font(10));
    // The range 3 to 4 lies wholly behind the cut at 20, which takes two characters off the front.
    // It moves to the right piece and becomes 1 to 2 there, and the left piece must not keep a
    // copy.
    token->vSubSupScripts.push_back({3, 4, 1});
    Chain(t, {token});
    ASSERT_TRUE(t.bSplitToken(token, 20, false));
    EXPECT_TRUE(token->vSubSupScripts.empty());
    const Token* right = token->pNext;
    ASSERT_EQ(right->vSubSupScripts.size(), 1u);
    EXPECT_EQ(right->sText, u"cdef");
    EXPECT_EQ(right->vSubSupScripts[0].iFirst, 1);
    EXPECT_EQ(right->vSubSupScripts[0].iLast, 2);
}

TEST(TokenPrimitives, MergeJoinsInReadingOrder)
{
    struct Case {
        const char* name;
        // left edge, baseline and text of each token (step 10, height 10)
        float aLeft, aBottom;
        std::u16string aText;
        float bLeft, bBottom;
        std::u16string bText;
        bool noSpace;
        // The left edge the merged token should get; -1 keeps the edge it has.
        float newLeft;
        std::u16string text;
        // The left edge comes from the leading token, not from the smaller of the two: "up" starts
        // at 100 and "lower" at 90, and 100 is expected. The right edge is the larger one, 140 in
        // that case.
        float left, right;
    };
    const std::vector<Case> cases = {
        {"a gap of a character width", 0, 100, u"ab", 30, 100, u"cd", false, -1, u"ab cd", 0, 50},
        {"a small gap", 0, 100, u"ab", 24, 100, u"cd", false, -1, u"abcd", 0, 44},
        {"no space asked", 0, 100, u"ab", 30, 100, u"cd", true, -1, u"abcd", 0, 50},
        {"the second lies left", 30, 100, u"cd", 0, 100, u"ab", false, -1, u"ab cd", 0, 50},
        // Lines apart, one over the other: two words.
        {"the higher one first, though it starts right", 90, 200, u"lower", 100, 185, u"up", false, -1, u"up lower", 100,
         140},
        {"moved to a new left edge", 120, 100, u"ab", 150, 100, u"cd", false, 100, u"ab cd", 100, 170},
    };
    Fixture fx;
    for (const Case& c : cases) {
        Tokenizer t(1, &fx.doc);
        Owned own;
        Token* a = own(Fixture::Make(c.aText, c.aLeft, 10, c.aBottom, 10, fx.Font(10)));
        Token* b = own(Fixture::Make(c.bText, c.bLeft, 10, c.bBottom, 10, fx.Font(12)));
        // Number, date and uniform font describe the text before the merge. They are set here so
        // that the checks below prove they are reset: "ab" being a number says nothing about "ab
        // cd".
        a->bIsNumber = true;
        a->iDateKind = 3;
        a->uUniformFontId = a->vFontIds[0];
        b->uUniformFontId = b->vFontIds[0];
        // The result goes into the first argument, whichever token leads in reading order. When
        // the second lies to the left, its text is put in front and the first token still
        // survives.
        EXPECT_TRUE(t.bMergeTokens(a, b, c.noSpace, c.newLeft)) << c.name;
        EXPECT_EQ(a->sText, c.text) << c.name;
        EXPECT_EQ(a->vCharX.size(), a->sText.size()) << c.name;
        EXPECT_EQ(a->vFontIds.size(), a->sText.size()) << c.name;
        EXPECT_FLOAT_EQ(a->fXMin, c.left) << c.name;
        EXPECT_FLOAT_EQ(a->fXMax, c.right) << c.name;
        EXPECT_FALSE(a->bIsNumber) << c.name;
        EXPECT_EQ(a->iDateKind, -1) << c.name;
        EXPECT_EQ(a->uUniformFontId, 0u) << c.name;
        // The second token keeps its text and is not deleted. Removing it from a chain remains the
        // caller's task, and here Owned frees it.
        EXPECT_EQ(b->sText, c.bText) << c.name;
    }
    // The trailing token's characters keep their places; the leading
    // token's move with the new left edge.
    Tokenizer t(1, &fx.doc);
    Owned own;
    Token* a = own(Fixture::Make(u"ab", 120, 10, 100, 10, fx.Font(10)));
    Token* b = own(Fixture::Make(u"cd", 150, 10, 100, 10, fx.Font(10)));
    ASSERT_TRUE(t.bMergeTokens(a, b, false, 100));
    // The leading token moves by -20, from 120 to 100. The inserted space takes its new right
    // edge, 120, as position, and the trailing characters stay at 150 and 160.
    EXPECT_EQ(a->vCharX, (std::vector<float>{100, 110, 120, 150, 160}));

    // Nothing to take: true, unchanged; the same token twice: false.
    EXPECT_FALSE(t.bMergeTokens(a, a, false, -1));
    Token* image = own(Fixture::Make(u"x", 0, 10, 100, 10, fx.Font(10)));
    image->iType = Token::Image;
    Token* empty = own(Fixture::Make(u"x", 0, 10, 100, 10, fx.Font(10)));
    empty->bEmpty = true;
    Token* blank = own(Fixture::Make(u"", 0, 10, 100, 10, fx.Font(10)));
    for (Token* other : {image, empty, blank}) {
        EXPECT_TRUE(t.bMergeTokens(a, other, false, -1));
        EXPECT_EQ(a->sText, u"ab cd");
    }
}

TEST(TokenPrimitives, InsertPlacesATokenInsideAnother)
{
    Fixture fx;
    Tokenizer t(1, &fx.doc);
    Token* host = Fixture::Make(u"abcdef", 0, 10, 100, 10, fx.Font(10));
    Token* after = Fixture::Make(u"next", 100, 10, 100, 10, fx.Font(10));
    Token* inner = Fixture::Make(u"XY", 20, 10, 100, 10, fx.Font(10));
    // The token to insert is last in the chain and thus the current one, which makes the insertion
    // responsible for choosing a new current token.
    Chain(t, {host, after, inner});
    EXPECT_TRUE(t.bInsertToken(host, inner));
    EXPECT_EQ(Texts(t), (std::vector<std::u16string>{u"abXYef", u"next"}));
    // "XY" covers 20 to 40 and takes the places of "c" and "d" instead of pushing the rest along,
    // so there are still six characters at unchanged positions.
    EXPECT_EQ(host->vCharX, (std::vector<float>{0, 10, 20, 30, 40, 50}));
    EXPECT_EQ(after->pPrevInStream, host);
    // The inserted token has left the chain, so pCurrent must fall back to the last remaining one.
    EXPECT_EQ(t.pCurrent, after);

    // Left of the host: refused, nothing changed.
    Token* outside = Fixture::Make(u"Z", -20, 10, 100, 10, fx.Font(10));
    Chain(t, {host, after, outside});
    EXPECT_FALSE(t.bInsertToken(host, outside));
    EXPECT_EQ(Texts(t), (std::vector<std::u16string>{u"abXYef", u"next", u"Z"}));
}

namespace {

// O and T of an overlap: T drawn over O, T after O in the chain.
struct Overlap {
    // Sets up what bMergeOverlapped requires: the flag and the pointer to the token underneath.
    // Both tokens go into the chain, so the tokenizer owns them and this struct holds plain
    // pointers.
    Overlap(Fixture& fx, Tokenizer& t, Token* o, Token* over) : token(over), overlapped(o)
    {
        (void)fx;
        over->bOverlaps = true;
        over->pOverlapped = o;
        Chain(t, {o, over});
    }
    Token* token;
    Token* overlapped;
};

} // namespace

TEST(TokenPrimitives, LineRowsDrawnOverTextUnderlineIt)
{
    struct Case {
        const char* name;
        std::u16string row;
        float rowLeft;
        float rowBottom;
        // One entry per letter of "hello". A letter that just touches the row counts: with the row
        // starting at 120, "e" from 110 to 120 is underlined and "h", ending at 110, is not. The
        // row of hyphens ends at 140, where "o" begins, and "o" is underlined too.
        std::vector<bool> underlined;
    };
    // "hello" from 100 to 150, baseline 200, 10 points.
    const std::vector<Case> cases = {
        {"underscores on the baseline", u"____", 120, 202, {false, true, true, true, true}},
        {"underscores far below", u"____", 120, 206, {false, false, false, false, false}},
        {"hyphens just below", u"----", 100, 205, {true, true, true, true, true}},
        {"hyphens above", u"----", 100, 197, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        Fixture fx;
        const FontID f = fx.Font(10);
        Tokenizer t(1, &fx.doc);
        Token* word = Fixture::Make(u"hello", 100, 10, 200, 10, f);
        Overlap ov(fx, t, word, Fixture::Make(c.row, c.rowLeft, 10, c.rowBottom, 2, f));
        EXPECT_TRUE(t.bMergeOverlapped(ov.token)) << c.name;
        // The row leaves the chain and the call returns true in each case, including those where
        // it lies too far off to underline anything.
        EXPECT_EQ(Texts(t), (std::vector<std::u16string>{u"hello"})) << c.name;
        const FontID under = fx.doc.OutputFonts.GetUnderlined(f);
        for (std::size_t k = 0; k < c.underlined.size(); ++k)
            EXPECT_EQ(word->vFontIds[k], c.underlined[k] ? under : f) << c.name << " " << k;
    }
}

TEST(TokenPrimitives, OverlapsKeepTheTextDrawnOnTop)
{
    struct Case {
        const char* name;
        std::u16string o;
        float oLeft;
        float oBottom;
        std::u16string t;
        float tLeft;
        float tStep;
        float tBottom;
        std::u16string result;
        bool tUnderlined;
    };
    // Worked positions: "XYZ" from 90 to 120 covers "a" and "b", leaving "cd". The single "a"
    // spans 100 to 110 with its middle at 105: "bc" from 106 goes behind it, "bc" from 90 to 104
    // goes in front, and "b" from 103 to 108 lies across the middle and replaces it. The dot at
    // 114 lies within "b", from 110 to 120. "ab" from 110 to 130 takes the place of the two middle
    // underscores.
    const std::vector<Case> cases = {
        {"inside: inserted", u"abcdef", 0, 100, u"XY", 20, 10, 100, u"abXYef", false},
        {"over the start: replaces it", u"abcd", 100, 100, u"XYZ", 90, 10, 100, u"XYZcd", false},
        {"one character, right half: appended", u"a", 100, 100, u"bc", 106, 10, 100, u"abc", false},
        {"one character, left half: put in front", u"a", 100, 100, u"bc", 90, 7, 100, u"bca", false},
        {"one character, covered: replaced", u"a", 100, 100, u"b", 103, 5, 100, u"b", false},
        {"a dot over a word goes in its place", u"abc", 100, 200, u".", 114, 2, 201, u"a.c", false},
        {"hyphens below, text at their left", u"-----", 100, 210, u"word", 100, 10, 200, u"word", true},
        {"hyphens below, text in their right half", u"-----", 100, 210, u"word", 140, 10, 200, u"word", true},
        {"over underscores: underlined", u"____", 100, 100, u"ab", 110, 10, 100, u"_ab_", true},
    };
    for (const Case& c : cases) {
        Fixture fx;
        const FontID f = fx.Font(10);
        Tokenizer t(1, &fx.doc);
        Token* o = Fixture::Make(c.o, c.oLeft, 10, c.oBottom, 10, f);
        o->fAvgCharWidth = 12;
        Token* over = Fixture::Make(c.t, c.tLeft, c.tStep, c.tBottom, 10, f);
        Overlap ov(fx, t, o, over);
        EXPECT_TRUE(t.bMergeOverlapped(over)) << c.name;
        EXPECT_EQ(Texts(t), (std::vector<std::u16string>{c.result})) << c.name;
        // The token underneath survives even where its whole text was replaced, as with the
        // hyphens, so pointers to it stay valid. It also becomes current again, because the token
        // on top was the last in the chain.
        EXPECT_FALSE(o->bEmpty) << c.name;
        EXPECT_EQ(t.pCurrent, o) << c.name;
        const FontID under = fx.doc.OutputFonts.GetUnderlined(f);
        // This checks that some character got the underlined font, not which one. The
        // letter-by-letter check is in the test of line rows above.
        bool anyUnderlined = false;
        for (FontID id : o->vFontIds)
            anyUnderlined = anyUnderlined || id == under;
        EXPECT_EQ(anyUnderlined, c.tUnderlined) << c.name;
    }
    // Nothing to resolve.
    Fixture fx;
    Tokenizer t(1, &fx.doc);
    Token* o = Fixture::Make(u"ab", 0, 10, 100, 10, fx.Font(10));
    Token* over = Fixture::Make(u"cd", 5, 10, 100, 10, fx.Font(10));
    Chain(t, {o, over});
    // The three refusals build on each other: first the flag is missing, then the flag is set
    // without a token underneath, then both are there but the token on top is marked empty. Each
    // time the chain must stay as it was.
    EXPECT_FALSE(t.bMergeOverlapped(over));
    over->bOverlaps = true;
    EXPECT_FALSE(t.bMergeOverlapped(over));
    over->pOverlapped = o;
    over->bEmpty = true;
    EXPECT_FALSE(t.bMergeOverlapped(over));
    EXPECT_EQ(Texts(t), (std::vector<std::u16string>{u"ab", u"cd"}));
}

TEST(TokenPrimitives, RecognisedNumberRepairs)
{
    Fixture fx;
    Tokenizer t(1, &fx.doc);
    // A semicolon becomes a comma when it is the sole one and exactly three digits follow, as in a
    // thousands group. Two digits, a letter among them or a second semicolon leave the text alone.
    struct Semi {
        std::u16string in;
        bool changed;
        std::u16string out;
    };
    for (const Semi& c : std::vector<Semi>{{u"1;234", true, u"1,234"},
                                           {u"12;34", false, u"12;34"},
                                           {u"1;2a4", false, u"1;2a4"},
                                           {u"1;23", false, u"1;23"},
                                           {u"1;234;567", false, u"1;234;567"}}) {
        std::u16string text = c.in;
        EXPECT_EQ(t.bReplaceSemiColonAfterOCR(text), c.changed) << std::string(c.in.begin(), c.in.end());
        EXPECT_EQ(text, c.out);
    }
    // The number of digits after the space decides: two make it a decimal point, three after a
    // full group make it a comma, and one changes nothing. After an incomplete group, as in "12,34
    // 567", the space is dropped. A dot before three digits turns into a comma.
    struct Dots {
        std::u16string in;
        bool changed;
        std::u16string out;
    };
    for (const Dots& c : std::vector<Dots>{{u"12,345 67", true, u"12,345.67"},
                                           {u"12,345 678", true, u"12,345,678"},
                                           {u"12,34 567", true, u"12,34567"},
                                           {u"12,345 6", false, u"12,345 6"},
                                           {u"1.234,567", true, u"1,234,567"},
                                           {u"1.2a4,567x", false, u"1.2a4,567x"},
                                           {u"123456789", false, u"123456789"}}) {
        Owned own;
        Token* token = own(Fixture::Make(c.in, 0, 5, 100, 10, fx.Font(10)));
        EXPECT_EQ(t.bReplaceDotsAndSpacesWithCommasAfterOCR(token), c.changed) << std::string(c.in.begin(), c.in.end());
        EXPECT_EQ(token->sText, c.out);
        // Matters most where the space is dropped: "12,34 567" shrinks from nine characters to
        // eight, and its position must go with it.
        EXPECT_EQ(token->vCharX.size(), token->sText.size());
    }
}

TEST(TokenPrimitives, SpacesGoIntoWideGaps)
{
    // The second letter ends at 10, so the gaps are 3, 6 and 1.5. A space goes into the gap of 3;
    // the one of 1.5 is too narrow, and the one of 6 leaves the text alone as well.
    struct Case {
        float third;
        std::u16string text;
    };
    // Letters 5 wide at 0 and 5 (touching), the third after a gap.
    for (const Case& c : std::vector<Case>{{13, u"ab c"}, {16, u"abc"}, {11.5f, u"abc"}}) {
        Fixture fx;
        Tokenizer t(1, &fx.doc);
        Owned own;
        Token* token = own(Fixture::Make(u"abc", 0, 5, 100, 10, fx.Font(10)));
        token->vCharX = {0, 5, c.third};
        // The scratch slots must match the token's characters one for one. Create1CharToken fills
        // them as glyphs arrive; a token built directly needs them set by hand.
        t.vGlyphX[0] = 0;
        t.vGlyphX[1] = 5;
        t.vGlyphX[2] = c.third;
        t.vGlyphWidth[0] = t.vGlyphWidth[1] = t.vGlyphWidth[2] = 5;
        // The smallest and largest gap between neighbours: 0 for the touching pair and the
        // distance from 10 to the third letter.
        t.fMinGlyphGap = 0;
        t.fMaxGlyphGap = c.third - 10;
        t.InsertSpacesInGaps(token);
        EXPECT_EQ(token->sText, c.text) << c.third;
        EXPECT_EQ(token->vCharX.size(), token->sText.size());
        if (c.text.size() == 4) {
            // The space starts where "b" ends, at 10, and is 3 wide, reaching exactly to "c" at
            // 13. The entry of "c" moves up one slot, to index 3, so that slots and characters
            // still agree.
            EXPECT_EQ(token->vCharX, (std::vector<float>{0, 5, 10, 13}));
            EXPECT_EQ(t.vGlyphX[3], 13);
            EXPECT_EQ(t.vGlyphWidth[2], 3);
        }
    }
}

TEST(TokenPrimitives, VerticalOverlapBands)
{
    struct Case {
        const char* name;
        std::u16string token;
        char16_t ch;
        float y, h;
        // 0 means no overlap and 1 an overlap; 2 is the separate answer for a glyph whose top lies
        // in a lone asterisk. A glyph at 207 with height 10 has its top at 197, inside 190 to 200;
        // at 215 the top is 205 and outside.
        int expected;
    };
    // Every token spans 190 to 200.
    const std::vector<Case> cases = {
        {"a glyph on the line", u"word", u'a', 200, 10, 1},
        {"a glyph below", u"word", u'a', 215, 10, 0},
        {"a glyph above", u"word", u'a', 192, 10, 0},
        {"a low hyphen", u"word", u'-', 203.5f, 10, 1},
        {"a low letter", u"word", u'a', 203.5f, 10, 0},
        {"underscores reach lower", u"___", u'a', 196, 10, 1},
        {"a word does not", u"word", u'a', 196, 10, 0},
        {"hyphens reach higher", u"---", u'a', 196, 10, 1},
        {"an underscore glyph reaches higher", u"word", u'_', 196, 10, 1},
        {"the top of a glyph in a lone asterisk", u"*", u'a', 207, 10, 2},
        {"below a lone asterisk", u"*", u'a', 215, 10, 0},
    };
    Fixture fx;
    Tokenizer t(1, &fx.doc);
    for (const Case& c : cases) {
        Owned own;
        Token* token = own(Fixture::Make(c.token, 0, 5, 200, 10, fx.Font(10)));
        EXPECT_EQ(t.iOverlapY(token, c.ch, 0, c.y, 0, c.h), c.expected) << c.name;
        // An empty token overlaps nothing, whatever the geometry says.
        token->bEmpty = true;
        EXPECT_EQ(t.iOverlapY(token, c.ch, 0, c.y, 0, c.h), 0) << c.name;
    }
}

TEST(TokenPrimitives, GarbageRowsBeforeAGlyphAreDiscarded)
{
    Fixture fx;
    const FontID f = fx.Font(10);
    Owned own;
    Token* text = own(Fixture::Make(u"ab", 80, 10, 200, 10, f));
    Token* u1 = own(Fixture::Make(u"__", 100, 5, 200, 10, f));
    Token* mixed = own(Fixture::Make(u"_x_", 110, 5, 200, 10, f));
    Token* u3 = own(Fixture::Make(u"___", 125, 5, 200, 10, f));
    // The walk goes backwards through pPrevInStream, so these links alone define the order; pNext
    // is not set.
    u1->pPrevInStream = text;
    mixed->pPrevInStream = u1;
    u3->pPrevInStream = mixed;
    // The last row ends at 140, half a point before the glyph. The walk then passes over the mixed
    // token, which holds an "x", and still reaches the first row.
    EliminatePrevGarbageTokens(u3, u'_', 140.5f, 200.5f);
    EXPECT_TRUE(u3->bEmpty);
    // Discarding marks the token empty and moves its left edge far off the page. The token itself
    // is not deleted, so links to it remain usable.
    EXPECT_EQ(u3->fXMin, -100000);
    EXPECT_FALSE(mixed->bEmpty);
    EXPECT_TRUE(u1->bEmpty);
    EXPECT_FALSE(text->bEmpty);
    EXPECT_EQ(text->fXMin, 80);

    // Too far from the glyph: nothing.
    Token* far = own(Fixture::Make(u"___", 125, 5, 200, 10, f));
    // The row ends at 140, so a glyph at 142 is already too far away.
    EliminatePrevGarbageTokens(far, u'_', 142, 200);
    EXPECT_FALSE(far->bEmpty);
    EliminatePrevGarbageTokens(nullptr, u'_', 0, 0);
}

TEST(TokenPrimitives, Measurements)
{
    Fixture fx;
    Tokenizer t(1, &fx.doc);
    EXPECT_EQ(t.dCurTokCharSize(10), 0.0);
    Token* current = Fixture::Make(u"ab ", 0, 5, 100, 10, fx.Font(10));
    Chain(t, {current});
    // Changing just the raw right edge, from 20 to 13, takes the result from 6 to 3. An average
    // character width of 1 then becomes the result although the edge is back at 20.
    current->fXMaxRaw = 20;
    EXPECT_DOUBLE_EQ(t.dCurTokCharSize(10), 6);
    current->fXMaxRaw = 13;
    EXPECT_DOUBLE_EQ(t.dCurTokCharSize(10), 3);
    current->fAvgCharWidth = 1;
    current->fXMaxRaw = 20;
    EXPECT_DOUBLE_EQ(t.dCurTokCharSize(10), 1);

    Owned own;
    Token* a = own(Fixture::Make(u"a", 50, 50, 100, 10, fx.Font(10)));
    Token* b = own(Fixture::Make(u"b", 130, 20, 100, 10, fx.Font(10)));
    // Linked by hand because Owned frees both tokens; a chain of the tokenizer would free them
    // again.
    a->pNext = b;
    a->iRow = b->iRow = 1;
    const Page::Ptr page = fx.doc.GetPage(1);
    // From the right edge of the first token, 50 + 50 = 100, to the left edge of the second, 130.
    // Without a next token in the same row, the distance runs to the right edge of the page
    // instead.
    EXPECT_DOUBLE_EQ(t.dDistToNextToken(page, a), 30);
    EXPECT_DOUBLE_EQ(t.dDistToNextToken(page, b), 612 - 150);
    b->iRow = 2;
    EXPECT_DOUBLE_EQ(t.dDistToNextToken(page, a), 612 - 100);
    // On a page turned by 90 degrees the former height of 792 becomes the width to measure
    // against.
    page->Rotation = 90;
    EXPECT_DOUBLE_EQ(t.dDistToNextToken(page, b), 792 - 150);
    EXPECT_VUD_ERROR(t.dDistToNextToken(nullptr, a), ERR_WRONG_PARAM);

    for (char16_t c : std::u16string(u")0123456789"))
        EXPECT_TRUE(isDigitOrClosedBracket(c));
    for (char16_t c : std::u16string(u"(]a /"))
        EXPECT_FALSE(isDigitOrClosedBracket(c));
}

TEST(TokenPrimitives, RemoveVertLineMovesTheRestDown)
{
    Fixture fx;
    const Page::Ptr page = fx.doc.GetPage(1);
    page->VGVertLines.resize(4);
    for (int k = 0; k < 4; ++k)
        page->VGVertLines[static_cast<std::size_t>(k)].X = k * 10;
    // The count, not the size of the vector, says how many lines are valid. The fourth entry, with
    // X = 30, lies beyond it.
    page->VGVertLineCount = 3;
    RemoveVertLine(page, 0);
    EXPECT_EQ(page->VGVertLineCount, 2);
    EXPECT_EQ(page->VGVertLines[0].X, 10);
    EXPECT_EQ(page->VGVertLines[1].X, 20);
    RemoveVertLine(page, 1);
    EXPECT_EQ(page->VGVertLineCount, 1);
    EXPECT_EQ(page->VGVertLines[0].X, 10);
    // Index 1 equals the count at this point and is rejected, although the vector was given four
    // entries.
    EXPECT_VUD_ERROR(RemoveVertLine(page, 1), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(RemoveVertLine(page, -1), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(RemoveVertLine(nullptr, 0), ERR_WRONG_PARAM);
}
