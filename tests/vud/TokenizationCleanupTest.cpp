// The clean-up of a finished token chain: shadow tokens hidden, the tokens
// of a row ordered and merged, drawn lines turned into underlined and
// struck-out fonts.

#include "TokenTestSupport.h"

#include "converter/Page.h"

#include <gtest/gtest.h>

using namespace TokenTest;

namespace {

struct LineCase {
    const char* name;
    // The line: from x, to x, y, colour (0x00BBGGRR), z-order key.
    VGHorLine line;
    bool strikeOption;
    // A second, thin segment beside the line in the page's second list.
    bool segment;
    // A cell drawn around the word (vertical borders and a top line).
    bool cell;
    // 0 nothing, 1 underlined, 2 struck out.
    int expected;
    std::vector<std::int32_t> keys;
};

VGHorLine HorLine(double x1, double x2, double y, std::uint32_t colour, std::int32_t key)
{
    VGHorLine l;
    l.X1 = x1;
    l.X2 = x2;
    l.Y = y;
    l.Colour = colour;
    l.Source = key;
    return l;
}

VGVertLine Vertical(double x, double y1, double y2)
{
    VGVertLine v;
    v.X = x;
    v.Y1 = y1;
    v.Y2 = y2;
    v.Source = 1;
    return v;
}

} // namespace

// The word "Hello" at x 100 to 130, baseline 100, 10 points, in black.
TEST(FillpZordU, DrawnLinesUnderAndThroughText)
{
    const std::vector<LineCase> cases = {
        {"0.2 size under the word", HorLine(100, 130, 102, 0x000000, 7), true, false, false, 1, {7}},
        {"with a segment of its own", HorLine(100, 130, 102, 0x000000, 7), true, true, false, 1, {8, 7}},
        {"colour 60 away", HorLine(100, 130, 102, 0x00003C, 7), true, false, false, 0, {}},
        {"colour 59 away", HorLine(100, 130, 102, 0x00003B, 7), true, false, false, 1, {7}},
        {"through the middle", HorLine(100, 130, 96, 0x000000, 9), true, false, false, 2, {9}},
        {"through the middle, no strike-outs", HorLine(100, 130, 96, 0x000000, 9), false, false, false, 0, {}},
        {"far below", HorLine(100, 130, 106, 0x000000, 7), true, false, false, 0, {}},
        {"untracked line", HorLine(100, 130, 102, 0x000000, -1), true, false, false, 0, {}},
        {"bottom of a table cell", HorLine(95, 135, 102, 0x000000, 7), true, false, true, 0, {}},
    };
    for (const LineCase& c : cases) {
        Options options;
        options.SetStrikeInRTF(c.strikeOption);
        Fixture f(options);
        const FontID font = f.Font(10);
        Tokenizer tokenizer(1, &f.doc);
        Token* word = Fixture::Make(u"Hello", 100, 6, 100, 10, font);
        Chain(tokenizer, {word});
        const Page::Ptr page = f.doc.GetPage(1);
        page->VGHorLines = {c.line};
        page->VGHorLineCount = 1;
        if (c.segment) {
            page->VGHorSegments = {HorLine(101, 120, 103, 0x000000, 8)};
            page->VGHorSegmentCount = 1;
        }
        if (c.cell) {
            page->VGVertLines = {Vertical(95, 80, 103), Vertical(135, 80, 103)};
            page->VGVertLineCount = 2;
            page->VGHorLines.push_back(HorLine(95, 135, 82, 0x000000, 3));
            page->VGHorLineCount = 2;
        }
        page->ZOrderTable = {{99, 1, 1}}; // emptied by every run
        tokenizer.FillpZordU(page, word);

        std::vector<std::int32_t> keys;
        for (const Page::ZOrdLineXY& z : page->ZOrderTable) {
            keys.push_back(z.iZOrder);
            EXPECT_EQ(z.iX, -1) << c.name;
            EXPECT_EQ(z.iY, -1) << c.name;
        }
        EXPECT_EQ(keys, c.keys) << c.name;
        for (const FontID id : word->vFontIds) {
            const FontTracker::Ptr tracker = f.doc.OutputFonts.GetTrackerFromID(id);
            ASSERT_TRUE(tracker) << c.name;
            EXPECT_EQ(tracker->isUnderlined, c.expected == 1) << c.name;
            EXPECT_EQ(tracker->isStrikeOut, c.expected == 2) << c.name;
        }
    }
}

// A line that closes a cell ends the detection: a later underline under
// another word is not taken either; a line under only part of a word
// underlines the characters it covers.
TEST(FillpZordU, CellBorderStopsTheDetectionAndRangesFollowTheLine)
{
    Fixture f;
    const FontID font = f.Font(10);
    Tokenizer tokenizer(1, &f.doc);
    Token* cellWord = Fixture::Make(u"Cell", 100, 6, 100, 10, font);
    Token* other = Fixture::Make(u"Underlined", 300, 6, 200, 10, font);
    Chain(tokenizer, {cellWord, other});
    const Page::Ptr page = f.doc.GetPage(1);
    page->VGVertLines = {Vertical(95, 80, 103), Vertical(128, 80, 103)};
    page->VGVertLineCount = 2;
    page->VGHorLines = {HorLine(95, 128, 102, 0, 5), HorLine(95, 128, 82, 0, 6), HorLine(300, 360, 202, 0, 7)};
    page->VGHorLineCount = 3;
    tokenizer.FillpZordU(page, cellWord);
    EXPECT_TRUE(page->ZOrderTable.empty());
    for (const FontID id : other->vFontIds)
        EXPECT_FALSE(f.doc.OutputFonts.GetTrackerFromID(id)->isUnderlined);

    // Without the cell: the later line underlines "Under" only, the
    // characters whose middles lie within it.
    page->VGVertLineCount = 0;
    page->VGHorLines = {HorLine(301, 329, 202, 0, 7)};
    page->VGHorLineCount = 1;
    tokenizer.FillpZordU(page, cellWord);
    ASSERT_EQ(page->ZOrderTable.size(), 1u);
    for (std::size_t k = 0; k < other->vFontIds.size(); ++k)
        EXPECT_EQ(f.doc.OutputFonts.GetTrackerFromID(other->vFontIds[k])->isUnderlined, k < 5) << k;
    // Missing page or token: nothing happens.
    tokenizer.FillpZordU(nullptr, cellWord);
    tokenizer.FillpZordU(page, nullptr);
    EXPECT_EQ(page->ZOrderTable.size(), 1u);
}

TEST(EliminateShadowTokens, HidesNearCopiesOnly)
{
    // The tokens are 10 points high and of size 10: a tenth of an em is a
    // point.
    struct Shadow {
        const char* name;
        float dx, dy;
        int rotation;
        const char16_t* text;
        bool grey;
        bool hidden;
    } cases[] = {
        {"0.2 apart", 0.2f, 0.2f, 0, u"Shade", false, true},
        {"0.9 along", 0.9f, 0.0f, 0, u"Shade", false, true},
        {"1.9 across", 0.0f, 1.9f, 0, u"Shade", false, true},
        {"1.2 along", 1.2f, 0.0f, 0, u"Shade", false, false},
        {"2.5 across: a row of the same text", 0.0f, 2.5f, 0, u"Shade", false, false},
        {"2.9 along", 2.9f, 0.0f, 0, u"Shade", false, false},
        {"1.5 apart in another colour", 1.5f, 1.5f, 0, u"Shade", true, true},
        {"2.5 along in another colour", 2.5f, 0.0f, 0, u"Shade", true, false},
        {"3.5 apart", 3.5f, 0.0f, 0, u"Shade", false, false},
        {"other text", 0.2f, 0.0f, 0, u"Shady", false, false},
        {"rotated 3 degrees", 0.2f, 0.0f, 3, u"Shade", false, false},
        {"rotated 2 degrees", 0.2f, 0.0f, 2, u"Shade", false, true},
    };
    for (const Shadow& c : cases) {
        Fixture f;
        const FontID font = f.Font(10);
        const FontID grey = f.doc.OutputFonts.GetFontID(f.font, 10, 0xff999999u, false);
        Tokenizer tokenizer(1, &f.doc);
        Token* a = Fixture::Make(u"Shade", 100, 6, 100, 10, font);
        Token* between = Fixture::Make(u"other", 100, 6, 300, 10, font);
        Token* b = Fixture::Make(c.text, 100 + c.dx, 6, 100 + c.dy, 10, c.grey ? grey : font);
        b->iRotation = c.rotation;
        Chain(tokenizer, {a, between, b});
        tokenizer.EliminateShadowTokens();
        EXPECT_FALSE(a->bEmpty) << c.name; // the first of a group stays
        EXPECT_FALSE(between->bEmpty) << c.name;
        EXPECT_EQ(b->bEmpty, c.hidden) << c.name;
        EXPECT_EQ(Texts(tokenizer).size(), 3u) << c.name; // shadows stay in the chain
    }
}

TEST(ChangeTokensOrder, OrdersARowAndMergesTouchingTokens)
{
    {
        Fixture f;
        const FontID font = f.Font(10);
        Tokenizer tokenizer(1, &f.doc);
        Token* head = Fixture::Make(u"Title", 10, 6, 50, 10, font);
        Token* world = Fixture::Make(u"world", 60, 6, 100, 10, font);
        Token* hello = Fixture::Make(u"Hello", 10, 6, 100, 10, font);
        Token* other = Fixture::Make(u"size11", 200, 6, 100, 11, font);
        other->dFontSize = 11;
        Token* next = Fixture::Make(u"next", 100, 6, 100, 11, font);
        next->dFontSize = 11;
        Chain(tokenizer, {head, world, hello, other, next});
        tokenizer.ChangeTokensOrder();
        // Hello comes before world; tokens whose sizes differ by 1 or more
        // are neither swapped nor merged.
        EXPECT_EQ(Texts(tokenizer), (std::vector<std::u16string>{u"Title", u"Hello", u"world", u"next", u"size11"}));
        EXPECT_EQ(hello->pPrevInStream, head);
        EXPECT_EQ(world->pPrevInStream, hello);
    }
    for (const float gap : {0.39f, 0.4f, -0.5f, -1.2f}) {
        Fixture f;
        const FontID font = f.Font(10);
        Tokenizer tokenizer(1, &f.doc);
        Token* head = Fixture::Make(u"Title", 10, 6, 50, 10, font);
        Token* a = Fixture::Make(u"abc", 100, 6, 100, 10, font);
        Token* b = Fixture::Make(u"def", 118 + gap, 6, 100, 10, font);
        Chain(tokenizer, {head, a, b});
        tokenizer.ChangeTokensOrder();
        const bool merges = gap > -1.1f && gap < 0.4f;
        EXPECT_EQ(Texts(tokenizer).size(), merges ? 2u : 3u) << gap;
        if (merges) {
            EXPECT_EQ(a->sText, u"abcdef") << gap;
            EXPECT_EQ(tokenizer.pCurrent, a);
        }
    }
}

TEST(ChangeTokensOrder, RowsDrawnInPiecesReadAsOneLine)
{
    // Tokens of size 10 whose characters are 5 points apart; "next" stands
    // on the row below, drawn between the pieces of the first row.
    struct Piece {
        const char16_t* text;
        float left;
        float bottom;
    };
    struct RowCase {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<std::u16string> expected;
    } cases[] = {
        {"a second pass fills the gaps the first left",
         {{u"ab", 72, 100}, {u"gh", 92, 100}, {u"next", 72, 120}, {u"de", 82, 100}, {u"uo", 102, 100}},
         {u"Title", u"abdeghuo", u"next"}},
        {"the second pass only at the end of the first",
         {{u"ab", 72, 100}, {u"next", 72, 120}, {u"de", 82, 100}},
         {u"Title", u"ab", u"next", u"de"}},
        {"a later piece beside the row, as a second column",
         {{u"ab", 72, 100}, {u"gh", 92, 100}, {u"next", 72, 120}, {u"xy", 300, 100}},
         {u"Title", u"ab", u"gh", u"next", u"xy"}},
        {"a later piece drawn over a token of the row",
         {{u"abc", 72, 100}, {u"gh", 102, 100}, {u"next", 72, 120}, {u"de", 80, 100}},
         {u"Title", u"abc", u"gh", u"next", u"de"}},
        {"a row of touching pieces, one glyph each",
         {{u"a", 72, 100}, {u"b", 77, 100}, {u"c", 82, 100}, {u"d", 87, 100}, {u"e", 92, 100}},
         {u"Title", u"abcde"}},
    };
    for (const RowCase& c : cases) {
        Fixture f;
        const FontID font = f.Font(10);
        Tokenizer tokenizer(1, &f.doc);
        std::vector<Token*> chain = {Fixture::Make(u"Title", 10, 6, 50, 10, font)};
        for (const Piece& p : c.pieces)
            chain.push_back(Fixture::Make(p.text, p.left, 5, p.bottom, 10, font));
        Chain(tokenizer, chain);
        tokenizer.ChangeTokensOrder();
        EXPECT_EQ(Texts(tokenizer), c.expected) << c.name;
    }
}
