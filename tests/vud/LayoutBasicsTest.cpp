// The pieces layout analysis starts from: control tokens and conversion
// sections, the glyph collector and its iterators, the tokenizer's chains,
// the drawing base and the glyph observer.

#include "PageModelTestSupport.h"

#include "converter/ConversionSection.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace PageModelTest;

TEST(ControlToken, TakesItsBoxAndIsContent)
{
    const ControlToken token(ControlToken::CT_CHOICE, 0x21, 10, 20, 110, 40);
    EXPECT_EQ(token.iType, Token::Control);
    EXPECT_EQ(token.Subtype, ControlToken::CT_CHOICE);
    EXPECT_EQ(token.Flags, 0x21);
    EXPECT_EQ(token.fXMin, 10);
    EXPECT_EQ(token.fYBottom, 20);
    EXPECT_EQ(token.fYTop, 40);
    EXPECT_EQ(token.fXMax, 110);
    EXPECT_EQ(token.fXMaxRaw, 110);
    EXPECT_EQ(token.fXMaxClosed, 110);
    EXPECT_FALSE(token.bEmpty);
    EXPECT_FALSE(token.bActive);
    EXPECT_FALSE(token.bFromPlainText);
    EXPECT_EQ(token.GroupNumber, 0);
    EXPECT_TRUE(token.Texts.empty());
    EXPECT_EQ(token.pNext, nullptr);
    EXPECT_EQ(token.iRow, -1);

    // A plain token waits for its glyphs: empty, right edge unset.
    const Token text(Token::Text, 10, 20, 110, 40, true);
    EXPECT_TRUE(text.bEmpty);
    EXPECT_EQ(text.fXMax, 0);
    EXPECT_TRUE(text.bFromPlainText);
    EXPECT_GE(text.sText.capacity(), 50u);
    EXPECT_GE(text.vCharX.capacity(), 50u);
}

TEST(ConversionSection, OwnsThreeDistinctAscendingSorters)
{
    for (bool spreadsheet : {false, true}) {
        const ConversionSection section(spreadsheet);
        ASSERT_TRUE(section.LeftLines && section.CenterLines && section.RightLines);
        EXPECT_NE(section.LeftLines, section.CenterLines);
        EXPECT_NE(section.CenterLines, section.RightLines);
        EXPECT_NE(section.LeftLines, section.RightLines);
        for (const LineSorter* sorter : {section.LeftLines, section.CenterLines, section.RightLines}) {
            EXPECT_TRUE(sorter->bAscending);
            EXPECT_EQ(sorter->bSpreadsheet, spreadsheet);
            EXPECT_EQ(sorter->uCount, 0u);
        }
        EXPECT_EQ(section.FirstTokenMark, 0);
    } // the sanitizers see the three sorters freed here
}

TEST(GlyphSorter, MaximaTruncateTowardsZero)
{
    const struct {
        std::vector<float> xs;
        int maxX;
    } cases[] = {{{}, -10000},          {{12.7f, 3.0f}, 12},  {{-0.5f}, 0},
                 {{-20000.0f}, -10000}, {{-7.9f, -3.2f}, -3}, {{3e10f}, 2147483647}};
    for (const auto& c : cases) {
        GlyphSorter sorter;
        for (float x : c.xs)
            sorter.AddNewGlyph('a', x, x, 1, 1, 0xff000000u, nullptr, 0, 0);
        EXPECT_EQ(sorter.iMaxX, c.maxX) << c.xs.size();
        EXPECT_EQ(sorter.iMaxY, c.maxX) << c.xs.size();
        EXPECT_EQ(sorter.pGlyphs->size(), c.xs.size());
    }
}

TEST(GlyphSorter, SortGlyphsOrdersByRowsThenColumns)
{
    struct Point {
        float x, y;
        int z;
    };
    const struct {
        const char* name;
        std::vector<Point> in;
        std::vector<int> order; // z-orders after the sort
    } cases[] = {
        {"rows share a truncated key", {{50, 20.9f, 1}, {10, 20.1f, 2}, {30, 10, 3}}, {3, 2, 1}},
        {"equal keys keep their order", {{5.9f, 7.2f, 1}, {5.1f, 7.8f, 2}, {1, 7, 3}}, {3, 1, 2}},
        {"negative coordinates", {{-3, -1.5f, 1}, {4, -2.5f, 2}, {-8, -1.2f, 3}}, {2, 3, 1}},
        {"one glyph", {{1, 1, 1}}, {1}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = std::make_shared<Font>();
        GlyphSorter sorter;
        for (const Point& p : c.in) {
            sorter.AddNewGlyph('a', p.x, p.y, 2, 3, 0xff112233u, font, p.z, 90);
            sorter.pGlyphs->back().setFontName(L"Named");
        }
        sorter.SortGlyphs();
        std::vector<int> order;
        for (const Glyph& g : *sorter.pGlyphs) {
            order.push_back(g.iZOrder);
            EXPECT_EQ(g.iRotation, 0); // the copies are upright
            EXPECT_EQ(g.pFont, font.get());
            EXPECT_EQ(g.uColor, 0xff112233u);
            EXPECT_TRUE(g.sFontName.empty());
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(sorter.pSorted, nullptr);
    }
}

TEST(GlyphSorter, ListsKeepTheFontsOfTheirGlyphs)
{
    // Glyphs point at their fonts without owning them: whatever list holds
    // a glyph keeps its font alive, after sorting and copying too, however
    // often the fonts change from glyph to glyph.
    constexpr int kFonts = 20;
    std::vector<std::weak_ptr<Font>> watched;
    auto sorter = std::make_unique<GlyphSorter>();
    {
        std::vector<std::shared_ptr<Font>> fonts;
        for (int i = 0; i < kFonts; ++i) {
            fonts.push_back(std::make_shared<Font>());
            fonts.back()->name = L"F" + std::to_wstring(i);
            watched.push_back(fonts.back());
        }
        // Runs of one font, then every font in turn, then back to the first.
        for (int i = 0; i < 3; ++i)
            sorter->AppendGlyph('a', 30.0f - i, 5, 1, 1, 0, fonts[0], i, 0);
        for (int round = 0; round < 3; ++round)
            for (int i = 0; i < kFonts; ++i)
                sorter->AddNewGlyph('b', static_cast<float>(i), 10.0f - round, 1, 1, 0, fonts[i], i, 0);
        sorter->AppendGlyph('c', 1, 1, 1, 1, 0, nullptr, 0, 0);
    }
    for (const auto& w : watched)
        EXPECT_FALSE(w.expired());
    sorter->SortGlyphs();
    GlyphSorter copy;
    copy.CopyGlyphs(*sorter);
    sorter.reset();
    for (const auto& w : watched)
        EXPECT_FALSE(w.expired());
    std::set<std::wstring> names;
    for (const Glyph& g : *copy.pGlyphs)
        if (g.pFont)
            names.insert(g.pFont->name);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kFonts));
    copy.pGlyphs.reset();
    for (const auto& w : watched)
        EXPECT_TRUE(w.expired()); // and no longer than the last list
}

TEST(GlyphSorter, CopyGlyphsAndMissingLists)
{
    GlyphSorter source;
    source.AddNewGlyph('a', 1, 2, 3, 4, 0xff000000u, nullptr, 5, 0);
    source.AddNewGlyph('b', 6, 7, 8, 9, 0xff000000u, nullptr, 10, 0);
    GlyphSorter copy;
    copy.CopyGlyphs(source);
    ASSERT_EQ(copy.pGlyphs->size(), 2u);
    EXPECT_EQ(copy.pGlyphs->back().uChar, 'b');
    EXPECT_NE(copy.pGlyphs, source.pGlyphs);
    copy.pGlyphs->clear();
    EXPECT_EQ(source.pGlyphs->size(), 2u); // the source is untouched

    GlyphSorter broken;
    broken.pGlyphs.reset();
    EXPECT_VUD_ERROR(broken.AddNewGlyph('a', 1, 1, 1, 1, 0, nullptr, 0, 0), ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(broken.SortGlyphs(), ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(broken.DeleteGlyphs(), ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(copy.CopyGlyphs(broken), ERR_NOT_INITIALIZED);
    broken.CopyGlyphs(source); // a sorter without list gets one
    EXPECT_EQ(broken.pGlyphs->size(), 2u);

    Glyph glyph;
    EXPECT_VUD_ERROR(glyph.setFontName(nullptr), ERR_WRONG_PARAM);
    glyph.setFontName(L"Courier");
    EXPECT_EQ(glyph.getFontName(), L"Courier");
}

TEST(Iterator, WalksAndNoticesADestroyedList)
{
    auto list = std::make_shared<std::list<int>>(std::list<int>{1, 2, 3});
    Iterator<std::list<int>> it(list);
    EXPECT_TRUE(it.IsBegin());
    EXPECT_EQ(*it, 1);

    // Decrementing at the first element gives the end; the end stays the end
    // both ways.
    Iterator<std::list<int>> before = it.Prev();
    EXPECT_TRUE(before.IsEndOrInvalid());
    EXPECT_TRUE((--before).IsEndOrInvalid());
    EXPECT_TRUE((++before).IsEndOrInvalid());
    EXPECT_VUD_ERROR((void)*before, ERR_OUT_OF_RANGE);
    EXPECT_EQ(*it.Next(), 2); // Next leaves the iterator alone
    EXPECT_EQ(*it, 1);
    ++it;
    ++it;
    EXPECT_EQ(*it, 3);
    EXPECT_EQ(*it.Prev(), 2);
    EXPECT_TRUE(it.Next().IsEndOrInvalid());
    EXPECT_TRUE(it.Next() == before);
    EXPECT_FALSE(it == before);

    // Erase removes the element and leaves the iterator without list.
    Iterator<std::list<int>> second(list, std::next(list->begin()));
    second.Erase();
    EXPECT_EQ(*list, (std::list<int>{1, 3}));
    EXPECT_TRUE(second.IsEndOrInvalid());
    EXPECT_VUD_ERROR(second.GetContainer(), ERR_NOT_INITIALIZED);

    // A destroyed list: every access fails, comparisons answer.
    Iterator<std::list<int>> other(std::make_shared<std::list<int>>(std::list<int>{9}));
    EXPECT_TRUE(other.IsEndOrInvalid()); // its list died with the temporary
    list.reset();
    EXPECT_TRUE(it.IsEndOrInvalid());
    EXPECT_TRUE(it == other);
    EXPECT_TRUE(it == Iterator<std::list<int>>());
    EXPECT_VUD_ERROR((void)*it, ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(++it, ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(--it, ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(it.IsBegin(), ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(it.Erase(), ERR_NOT_INITIALIZED);
    EXPECT_VUD_ERROR(it.GetContainer(), ERR_NOT_INITIALIZED);

    // Iterators into two lists never compare equal.
    auto a = std::make_shared<std::list<int>>(std::list<int>{1});
    auto b = std::make_shared<std::list<int>>(std::list<int>{1});
    EXPECT_FALSE(Iterator<std::list<int>>(a) == Iterator<std::list<int>>(b));
    EXPECT_TRUE(Iterator<std::list<int>>(a) == Iterator<std::list<int>>(a, a->begin()));
}

TEST(Iterator, AddNewGlyphReturnsAnIteratorAtTheNewGlyph)
{
    auto sorter = std::make_unique<GlyphSorter>();
    sorter->AddNewGlyph('a', 1, 1, 1, 1, 0, nullptr, 0, 0);
    Iterator<Glyphs> it = sorter->AddNewGlyph('b', 2, 2, 1, 1, 0, nullptr, 0, 0);
    EXPECT_EQ(it->uChar, 'b');
    EXPECT_EQ(it.Prev()->uChar, 'a');
    sorter.reset(); // the collector and its list are gone
    EXPECT_TRUE(it.IsEndOrInvalid());
    EXPECT_VUD_ERROR((void)it->uChar, ERR_NOT_INITIALIZED);
}

TEST(Tokenizer, ChainsAndControlTokens)
{
    TestDocument doc({{612, 792, 0}, {612, 792, 0}});
    EXPECT_VUD_ERROR(Tokenizer(1, nullptr), ERR_WRONG_PARAM);
    for (PageNumber n : {0u, 3u}) {
        const Tokenizer outside(n, &doc);
        EXPECT_TRUE(outside.pPage.expired()) << n;
        EXPECT_EQ(outside.uPageNumber, n);
    }
    Tokenizer tokenizer(2, &doc);
    EXPECT_EQ(tokenizer.pPage.lock(), doc.GetPage(2));
    EXPECT_EQ(tokenizer.iFormConversionMethod, Options::FormConversionControlTokens);
    EXPECT_FALSE(tokenizer.bTokenized || tokenizer.bHasFormFields || tokenizer.bHasControlTokens);

    EXPECT_VUD_ERROR(tokenizer.AddControlToken(nullptr), ERR_WRONG_PARAM);
    EXPECT_EQ(tokenizer.pFirst, nullptr);
    TestDraw::Append(tokenizer, {Token::Text, 1, 1, 2, 2, false});
    auto* control = new ControlToken(ControlToken::CT_BUTTON, 0, 5, 6, 7, 8);
    tokenizer.AddControlToken(control);
    EXPECT_EQ(tokenizer.pFirst->pNext, control);
    EXPECT_EQ(control->pPrev, tokenizer.pFirst);
    EXPECT_EQ(tokenizer.pCurrent, control);
    EXPECT_TRUE(tokenizer.bHasControlTokens);
    // No token is marked: the reading order is empty. A page is for the
    // custom spreadsheet mode only.
    EXPECT_EQ(tokenizer.CalculateTokenPositions(nullptr, false), nullptr);
    EXPECT_VUD_ERROR(tokenizer.CalculateTokenPositions(doc.GetPage(2), false), ERR_OBJ_NOT_SUPPORTED_OPERATION);

    // DeleteAllTokens keeps the control-token flag, DeleteTokens clears it.
    tokenizer.DeleteAllTokens();
    EXPECT_EQ(tokenizer.pFirst, nullptr);
    EXPECT_EQ(tokenizer.pCurrent, nullptr);
    EXPECT_TRUE(tokenizer.bHasControlTokens);
    tokenizer.AddControlToken(new ControlToken(ControlToken::CT_TEXT, 0, 5, 6, 7, 8));
    EXPECT_EQ(tokenizer.pFirst, tokenizer.pCurrent);
    tokenizer.DeleteTokens();
    EXPECT_EQ(tokenizer.pFirst, nullptr);
    EXPECT_FALSE(tokenizer.bHasControlTokens);

    // The second chain is the tokenizer's too.
    tokenizer.pSecondChain = new Token(Token::Text, 0, 0, 0, 0, false);
    tokenizer.pSecondChain->pNext = new Token(Token::Image, 0, 0, 0, 0, false);
}

TEST(VGTable, InitKeepsTheListsCleanEmptiesThem)
{
    VGTable table;
    EXPECT_TRUE(table.Usable);
    table.Usable = false;
    table.RowCount = table.ColumnCount = 3;
    table.HorLines.resize(4);
    table.RowBounds.resize(4);
    table.Init();
    EXPECT_TRUE(table.Usable);
    EXPECT_EQ(table.RowCount + table.ColumnCount, 0u);
    EXPECT_EQ(table.HorLines.size(), 4u);
    table.Clean();
    EXPECT_TRUE(table.HorLines.empty() && table.RowBounds.empty());
    EXPECT_EQ(VGHorLine().Source, -1);
    EXPECT_EQ(VGVertLine().Source, -1);
}

TEST(Draw, DrawSelectedPageReusesATokenizerWhileItFits)
{
    TestDocument doc({{612, 792, 0}, {612, 792, 0}});
    TestDraw& draw = doc.Drawing();
    draw.contents[1].tokens = {{Token::Text, 10, 10, 50, 20, false}};
    draw.contents[2].tokens = {{Token::Control, 10, 10, 50, 20, false}};
    draw.contents[2].formFields = true;
    doc.SelectAllPages();

    const struct {
        PageNumber page;
        bool retokenize;
        Options::FormConversionMethod method;
        std::size_t draws; // of that page so far
    } steps[] = {
        {1, false, Options::FormConversionNothing, 1},
        {1, false, Options::FormConversionNothing, 1},
        {1, true, Options::FormConversionNothing, 2},
        {1, false, Options::FormConversionAppearance, 2}, // no form fields: the method does not matter
        {2, false, Options::FormConversionControlTokens, 1},
        {2, false, Options::FormConversionControlTokens, 1},
        {2, false, Options::FormConversionAppearance, 2}, // form fields drawn with another method
        {2, false, Options::FormConversionAppearance, 2},
    };
    for (const auto& s : steps) {
        draw.DrawSelectedPage(s.page, true, s.retokenize, nullptr, s.method);
        EXPECT_EQ(draw.CallsFor(s.page), s.draws) << s.page << s.retokenize << s.method;
        const DrawCall& last = draw.calls.back();
        EXPECT_EQ(last.type, Draw::TokensWithGaps);
        EXPECT_FALSE(last.first);
        EXPECT_TRUE(last.second);
        EXPECT_TRUE(last.third); // the glyph pass switch
        EXPECT_EQ(Chain(*doc.GetPage(s.page)).size(), 1u);
        EXPECT_TRUE(doc.GetPage(s.page)->PageTokenizer->bTokenized);
        EXPECT_TRUE(doc.GetPage(s.page)->DrawingCollected);
        EXPECT_EQ(draw.pGlyphSorter, nullptr); // consumed by the completion
    }

    doc.ClearSelection(2);
    EXPECT_VUD_ERROR(draw.DrawSelectedPage(2, true, false, nullptr, Options::FormConversionNothing), ERR_WRONG_PARAM);
    EXPECT_VUD_ERROR(draw.DrawSelectedPage(3, true, false, nullptr, Options::FormConversionNothing), ERR_OUT_OF_RANGE);
    EXPECT_VUD_ERROR(TestDraw(nullptr), ERR_WRONG_PARAM);
}

TEST(Draw, CompletingAPageNeedsItsCollector)
{
    TestDocument doc({{612, 792, 0}});
    TestDraw& draw = doc.Drawing();
    EXPECT_VUD_ERROR(draw.CompletePageTokenizationProcess(Draw::TokensOnly), ERR_INCONSISTENCY); // no page

    const Page::Ptr page = doc.GetPage(1);
    page->Load();
    draw.pPage = page;
    TestDraw::Append(*page->PageTokenizer, {Token::Text, 1, 1, 2, 2, true});
    page->PageTokenizer->pFirst->bActive = true;
    EXPECT_VUD_ERROR(draw.CompletePageTokenizationProcess(Draw::TokensWithGaps), ERR_NOT_INITIALIZED);
    EXPECT_FALSE(page->PageTokenizer->bTokenized);

    draw.pGlyphSorter = new GlyphSorter();
    draw.CompletePageTokenizationProcess(Draw::TokensWithGaps);
    EXPECT_EQ(draw.pGlyphSorter, nullptr);
    EXPECT_TRUE(page->PageTokenizer->bTokenized);
    EXPECT_TRUE(page->DrawingCollected);
    EXPECT_FALSE(page->PageTokenizer->pFirst->bActive); // empty tokens leave the analysis

    // A filled tokenizer only has its empty tokens deactivated again.
    page->PageTokenizer->pFirst->bActive = true;
    page->DrawingCollected = false;
    draw.CompletePageTokenizationProcess(Draw::TokensOnly);
    EXPECT_FALSE(page->PageTokenizer->pFirst->bActive);
    EXPECT_FALSE(page->DrawingCollected);
}

TEST(Draw, GetBackgroundImageCropsTheMargins)
{
    // 144 x 72 points at 150 pixels per inch: 300 x 150 pixels, each pixel
    // holding its column number.
    const struct {
        int left, right, top, bottom;
        unsigned width, height;
        unsigned firstColumn;
    } cases[] = {
        {0, 0, 0, 0, 300, 150, 0},    {1440, 0, 0, 0, 150, 150, 150}, // one inch: 150 columns cut
        {0, 1440, 0, 0, 150, 150, 0}, {0, 0, 720, 0, 300, 75, 0},     {720, 720, 720, 0, 150, 75, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.top << " " << c.bottom);
        TestDocument doc({{144, 72, 0}});
        const ImageConverter::Ptr image =
            doc.Drawing().GetBackgroundImage(doc.GetPage(1), false, true, c.left, c.right, c.top, c.bottom, nullptr);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), c.width);
        EXPECT_EQ(image->GetHeight(), c.height);
        EXPECT_EQ(image->GetPixels()[0], c.firstColumn);
        const DrawCall& call = doc.Drawing().calls.back();
        EXPECT_EQ(call.type, Draw::BackgroundImage);
        EXPECT_TRUE(call.first);   // the third argument
        EXPECT_FALSE(call.second); // the second argument
        EXPECT_FALSE(call.third);
        EXPECT_EQ(call.method, Options::FormConversionNothing);
    }

    TestDocument doc({{144, 72, 0}});
    doc.Drawing().background = false; // nothing rendered
    EXPECT_EQ(doc.Drawing().GetBackgroundImage(doc.GetPage(1), false, false, 0, 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(doc.Drawing().GetBackgroundImage(doc.GetPage(1), false, false, 20, 0, 0, 0, nullptr), nullptr);
    EXPECT_VUD_ERROR(doc.Drawing().GetBackgroundImage(nullptr, false, false, 0, 0, 0, 0, nullptr), ERR_WRONG_PARAM);
}

TEST(Draw, Glyph1BelowGlyph2)
{
    Glyph upper;
    upper.fX = 10;
    upper.fY = 20;
    upper.fHeight = 10;
    const struct {
        float x, y, height;
        bool below;
    } cases[] = {
        {10, 40, 10, true},  // a row lower
        {10, 20, 10, false}, // the same box
        {30, 20, 10, true},  // the same row, further right
        {0, 20, 10, false},  // the same row, further left
        {0, 21, 10, true},   // a top lower by one point counts as below
        {10, 10, 10, false}, // a row higher
    };
    for (const auto& c : cases) {
        Glyph other;
        other.fX = c.x;
        other.fY = c.y;
        other.fHeight = c.height;
        EXPECT_EQ(bGlyph1_below_Glyph2(upper, other, 0.13f), c.below) << c.x << "," << c.y;
    }
}

namespace {

// Records what the observer sees, as text.
class Recorder : public GlyphObserver {
public:
    void OnCollectorGlyph(const Glyph& g) override
    {
        seen.push_back("collector " + std::to_string(g.uChar) + " " + std::to_string(g.fX) + " " +
                       std::to_string(g.fY) + " " + std::to_string(g.fWidth) + " " + std::to_string(g.fHeight) + " " +
                       std::to_string(g.uColor) + " " + std::to_string(g.iZOrder) + " " + std::to_string(g.iRotation) +
                       (g.pFont ? " font" : ""));
    }
    void OnTokenizerGlyph(PageNumber page, const TokenizerGlyph& g) override
    {
        seen.push_back("tokenizer " + std::to_string(page) + " " + std::to_string(g.uChar) + " " +
                       std::to_string(g.fX) + " " + std::to_string(g.uImageColor) + " " + std::to_string(g.bGridGap) +
                       " " + std::to_string(g.iZOrder) + " " + (g.bHasCrop ? std::to_string(g.rCrop.right) : "nocrop") +
                       " " + std::to_string(g.iClipId) + " " + std::to_string(g.uNextChar) +
                       (g.bImage ? " image" : ""));
    }
    void OnControlToken(PageNumber page, const ControlToken& t) override
    {
        seen.push_back("control " + std::to_string(page) + " " + std::to_string(t.fXMin) + " " +
                       std::to_string(t.fXMax));
    }
    std::vector<std::string> seen;
};

} // namespace

TEST(GlyphObserver, SeesEveryGlyphInOrderAndNothingWhenUnset)
{
    PageContent content;
    auto font = std::make_shared<Font>();
    for (int i = 0; i < 3; ++i) {
        Glyph g;
        g.uChar = static_cast<UCS2Char>('a' + i);
        g.fX = 10.0f * i;
        g.fY = 5;
        g.fWidth = 4;
        g.fHeight = 6;
        g.uColor = 0xff00ff00u;
        g.iZOrder = i + 1;
        g.iRotation = i == 2 ? 90 : 0;
        g.pFont = i == 1 ? font.get() : nullptr;
        content.collectorGlyphs.push_back(g);
    }
    TokenizerGlyph text;
    text.uChar = 'x';
    text.fX = 7;
    text.uImageColor = 0xff000000u;
    text.bGridGap = true;
    text.iZOrder = 9;
    text.iClipId = -1;
    text.uNextChar = 'y';
    TokenizerGlyph image;
    image.uChar = 80;
    image.bImage = true;
    image.bHasCrop = true;
    image.rCrop = {0, 0, 0.5, 1};
    image.iClipId = 3;
    content.tokenizerGlyphs = {text, image};
    content.controls = {{Token::Control, 100, 10, 180, 30, false}};

    const std::vector<std::string> expected = {
        "collector 97 0.000000 5.000000 4.000000 6.000000 4278255360 1 0",
        "collector 98 10.000000 5.000000 4.000000 6.000000 4278255360 2 0 font",
        "collector 99 20.000000 5.000000 4.000000 6.000000 4278255360 3 90",
        "tokenizer 2 120 7.000000 4278190080 1 9 nocrop -1 121",
        "tokenizer 2 80 0.000000 0 0 0 0.500000 3 0 image",
        "control 2 100.000000 180.000000",
        // The driver feeds the collected glyphs to the tokenizer, each with
        // the next one's character.
        "tokenizer 2 97 0.000000 4278190080 0 1 nocrop -1 98",
        "tokenizer 2 98 10.000000 4278190080 0 2 nocrop -1 99",
        "tokenizer 2 99 20.000000 4278190080 0 3 nocrop -1 0",
    };

    Recorder recorder;
    {
        TestDocument doc({{612, 792, 0}, {612, 792, 0}});
        doc.Drawing().contents[2] = content;
        doc.SelectAllPages();
        Draw::SetGlyphObserver(&recorder);
        doc.Drawing().DrawSelectedPage(2, false, false, nullptr, Options::FormConversionControlTokens);
        Draw::SetGlyphObserver(nullptr);
        // The image became a token (the text glyph, of no height, was
        // dropped), the control token followed it into the chain, and of the
        // collected glyphs only "b", the one with a font, became a token.
        const std::vector<const Token*> chain = Chain(*doc.GetPage(2));
        ASSERT_EQ(chain.size(), 3u);
        EXPECT_EQ(chain[0]->iType, Token::Image);
        EXPECT_EQ(chain[1]->iType, Token::Control);
        EXPECT_EQ(chain[2]->sText, u"b");
    }
    EXPECT_EQ(recorder.seen, expected);

    // Unset: the same pass reaches nobody.
    recorder.seen.clear();
    TestDocument doc({{612, 792, 0}, {612, 792, 0}});
    doc.Drawing().contents[2] = content;
    doc.SelectAllPages();
    doc.Drawing().DrawSelectedPage(2, false, false, nullptr, Options::FormConversionControlTokens);
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(Draw::GetGlyphObserver(), nullptr);
}

namespace {

// Whether glyph b goes on the line of glyph a: as tall, from a's start to an
// em after its end, its baseline at most a fifth of the height from a's.
bool GoesOnLineOf(const Glyph& a, const Glyph& b)
{
    const float h = std::fabs(a.fHeight);
    return std::fabs(std::fabs(b.fHeight) - h) <= 0.2f * h && b.fX >= a.fX && b.fX <= a.fX + a.fWidth + h &&
           std::fabs(b.fY - a.fY) <= 0.2f * h;
}

// The order pass written as a plain walk: every glyph that belongs above the
// lowest one seen so far, and does not go on the line of the glyph before
// it, looks for its place from the start of the list. The pass itself
// passes whole blocks of glyphs that lie above the one it places; both must
// give the same order.
void OrderByWalking(Glyphs& list)
{
    if (list.empty())
        return;
    for (const Glyph& g : list)
        if (g.iRotation != 0)
            return;
    const float k = static_cast<float>(Token::dYTopBotDiffRate);
    const auto top = [](const Glyph& g) { return g.fY - g.fHeight; };
    const auto topK = [k](const Glyph& g) { return g.fY - g.fHeight + k * g.fHeight; };
    const auto botK = [k](const Glyph& g) { return g.fY - k * g.fHeight; };
    const auto end = list.end();
    const Glyph& F = list.front();
    auto P = list.begin();
    for (auto n = std::next(P); n != end; n = std::next(P)) {
        if (!(n->fY<F.fY + 0.2 * F.fHeight&& static_cast<double>(top(*n))> F.fY - 1.2 * F.fHeight))
            break;
        P = n;
    }
    if (std::next(P) == end)
        return;
    float lowestY = 0.0f;
    float lowestTopK = 0.0f;
    const std::size_t bound = 64 * list.size() + 1000000;
    std::size_t steps = 0;
    auto b = std::next(P);
    while (b != end && ++steps < bound) {
        if (b->fY > lowestY) {
            lowestY = b->fY;
            lowestTopK = topK(*b);
        }
        auto u = std::next(b);
        float maxY = 0.0f;
        bool risen = false;
        for (; u != end && botK(*u) < topK(*b); ++u) {
            maxY = std::max(maxY, u->fY);
            risen = true;
        }
        if (risen && (u == end || top(*u) > maxY)) {
            auto first = b;
            while (true) {
                const auto e = std::prev(first);
                if (e == P || !(botK(*b) > topK(*e) && botK(*e) > topK(*b)))
                    break;
                first = e;
            }
            const auto nextB = std::next(b);
            list.splice(u, list, first, nextB);
            b = nextB;
            continue;
        }
        // A glyph that goes on the line of the glyph drawn before it (the
        // next letter, or the next word a step higher or lower on a tilted
        // line) stays after it.
        if (lowestTopK > botK(*b) && std::prev(b) != P && GoesOnLineOf(*std::prev(b), *b)) {
            ++b;
            continue;
        }
        if (lowestTopK > botK(*b)) {
            auto C = std::next(P);
            while (C != b && botK(*b) > topK(*C) && (topK(*b) > topK(*C) || b->fX > C->fX))
                ++C;
            const bool atStart = C == std::next(P);
            if (C == b || (!atStart && topK(*b) <= botK(*std::prev(C)))) {
                ++b;
                continue;
            }
            auto E = std::next(b);
            bool abandon = false;
            for (; E != end && b->fY > top(*E); ++E) {
                if ((botK(*E) > topK(*C) && (topK(*E) > topK(*C) || E->fX > C->fX)) ||
                    (!atStart && botK(*std::prev(C)) > top(*E) + k * b->fHeight)) {
                    abandon = true;
                    break;
                }
            }
            if (abandon) {
                ++b;
                continue;
            }
            list.splice(C, list, b, E);
            b = E;
            continue;
        }
        ++b;
    }
}

struct LayoutGlyph {
    float x, y, width, height;
};

// A page of `columns` columns of `lines` lines of `perLine` glyphs, drawn
// column after column; `extras` adds superscripts, side notes and glyphs
// drawn out of place at random.
std::vector<LayoutGlyph> ColumnPage(std::mt19937& random, int columns, int lines, int perLine, int extras)
{
    std::vector<LayoutGlyph> glyphs;
    std::uniform_real_distribution<float> jitter(-0.6f, 0.6f);
    std::uniform_real_distribution<float> size(6.0f, 14.0f);
    const float lineHeight = 12.0f;
    for (int c = 0; c < columns; ++c) {
        const float left = 36.0f + static_cast<float>(c) * 540.0f / static_cast<float>(columns);
        for (int l = 0; l < lines; ++l)
            for (int g = 0; g < perLine; ++g)
                glyphs.push_back(
                    {left + static_cast<float>(g) * 5.5f, 60.0f + l * lineHeight + jitter(random), 5.0f, 10.0f});
    }
    std::uniform_int_distribution<std::size_t> where(0, glyphs.size());
    std::uniform_real_distribution<float> anywhereY(20.0f, 60.0f + lines * lineHeight);
    std::uniform_real_distribution<float> anywhereX(0.0f, 600.0f);
    for (int e = 0; e < extras; ++e) {
        const LayoutGlyph g{anywhereX(random), anywhereY(random), 4.0f, size(random)};
        glyphs.insert(glyphs.begin() + static_cast<std::ptrdiff_t>(where(random)), g);
    }
    return glyphs;
}

std::vector<int> OrderOf(const Glyphs& list)
{
    std::vector<int> order;
    for (const Glyph& g : list)
        order.push_back(g.iZOrder);
    return order;
}

} // namespace

TEST(Draw, TheOrderPassGivesTheOrderOfAPlainWalk)
{
    // Pages of one to four columns drawn column after column (every line of
    // a later column moves up among the earlier ones), with glyphs out of
    // place, lines drawn in shuffled order, and damaged sizes: a negative or
    // zero height, a height or position that is not a number.
    std::mt19937 random(20261231);
    const struct {
        int columns, lines, perLine, extras;
        bool shuffleLines;
        bool damaged;
    } cases[] = {
        {1, 40, 30, 0, false, false},    {2, 60, 40, 0, false, false},  {2, 60, 40, 30, false, false},
        {3, 50, 25, 60, false, false},   {4, 30, 20, 10, false, false}, {2, 40, 30, 0, true, false},
        {3, 30, 20, 200, true, false},   {2, 50, 30, 40, false, true},  {1, 5, 3, 0, false, false},
        {2, 200, 12, 100, false, false}, {1, 1, 1, 0, false, false},    {4, 80, 10, 500, true, true},
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(testing::Message() << c.columns << " columns, " << c.lines << " lines, " << c.extras
                                            << " extras, round " << round);
            std::vector<LayoutGlyph> glyphs = ColumnPage(random, c.columns, c.lines, c.perLine, c.extras);
            if (c.shuffleLines) {
                // Runs of a line's length drawn in another order.
                std::vector<std::vector<LayoutGlyph>> runs;
                for (std::size_t i = 0; i < glyphs.size(); i += static_cast<std::size_t>(c.perLine))
                    runs.emplace_back(glyphs.begin() + static_cast<std::ptrdiff_t>(i),
                                      glyphs.begin() +
                                          static_cast<std::ptrdiff_t>(std::min(glyphs.size(), i + c.perLine)));
                std::shuffle(runs.begin(), runs.end(), random);
                glyphs.clear();
                for (const auto& run : runs)
                    glyphs.insert(glyphs.end(), run.begin(), run.end());
            }
            if (c.damaged) {
                std::uniform_int_distribution<std::size_t> which(0, glyphs.size() - 1);
                const float nan = std::numeric_limits<float>::quiet_NaN();
                for (int d = 0; d < 12; ++d) {
                    LayoutGlyph& g = glyphs[which(random)];
                    switch (d % 4) {
                    case 0:
                        g.height = -g.height;
                        break;
                    case 1:
                        g.height = 0;
                        break;
                    case 2:
                        g.height = nan;
                        break;
                    default:
                        g.y = nan;
                        break;
                    }
                }
            }
            TestDocument doc({{612, 792, 0}});
            TestDraw& draw = doc.Drawing();
            draw.pGlyphSorter = new GlyphSorter();
            Glyphs walked;
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                const LayoutGlyph& g = glyphs[i];
                draw.pGlyphSorter->AppendGlyph(u'a', g.x, g.y, g.width, g.height, 0xff000000u, nullptr,
                                               static_cast<int>(i), 0);
                walked.push_back(draw.pGlyphSorter->pGlyphs->back());
            }
            draw.ChangeGlyphsOrder();
            OrderByWalking(walked);
            const std::vector<int> expected = OrderOf(walked);
            EXPECT_EQ(OrderOf(*draw.pGlyphSorter->pGlyphs), expected);
            delete draw.pGlyphSorter;
            draw.pGlyphSorter = nullptr;
        }
    }
}
