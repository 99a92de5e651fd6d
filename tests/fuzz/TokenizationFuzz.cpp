// Fuzzed glyph streams through the tokenization of a page: characters,
// boxes (finite, infinite, undefined, huge), sizes, rotations, z-orders,
// images (clipped or not), some handed straight to the tokenizer and the
// rest collected and fed by the driver, under fuzzed options, with opaque
// blocks and drawn lines on the page; then the drawn underlines. After the
// page is done its chain must be whole: forward and backward links agree,
// every token's character vectors have one length, raised and lowered
// ranges lie within the text, no inferred space took a token past 999
// characters. Then the word-processor road with column paragraphs: the
// sequential chain must be whole too. Leaks are reported by the sanitizer
// build.

#include "tests/vud/PageModelTestSupport.h"

#include "converter/Page.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

using namespace Corvanta::VUD;

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool Done() const { return pos >= size; }
    unsigned Byte() { return pos < size ? data[pos++] : 0u; }
    unsigned Pick(unsigned n) { return n ? Byte() % n : 0u; }
    // A coordinate: mostly on the page, sometimes beyond it or not finite.
    float Coordinate(float scale)
    {
        const unsigned b = Byte();
        switch (b) {
        case 255:
            return std::numeric_limits<float>::infinity();
        case 254:
            return std::numeric_limits<float>::quiet_NaN();
        case 253:
            return -1.0e7f;
        case 252:
            return 1.0e7f;
        default:
            return static_cast<float>(b) * scale + static_cast<float>(Pick(10)) * 0.1f;
        }
    }
};

void Fail(const char* what)
{
    std::fprintf(stderr, "tokenization check failed: %s\n", what);
    std::abort();
}

void Check(const Tokenizer& tokenizer, std::size_t glyphs)
{
    const Token* prev = nullptr;
    std::size_t count = 0;
    for (const Token* t = tokenizer.pFirst; t; t = t->pNext) {
        if (++count > 1000000)
            Fail("cycle");
        if (t->pPrev != prev)
            Fail("backward link");
        if (t->sText.size() != t->vFontIds.size() || t->sText.size() != t->vCharX.size())
            Fail("character vectors");
        for (const Token::SubSupScript& r : t->vSubSupScripts)
            if (r.iFirst < 0 || r.iFirst > r.iLast || static_cast<std::size_t>(r.iLast) >= t->sText.size())
                Fail("raised or lowered range");
        // Each glyph gives at most three letters (a ligature); inferred
        // spaces never take a token past 999 characters.
        if (t->sText.size() > 3 * glyphs + 999)
            Fail("inferred spaces");
        prev = t;
    }
}

const char16_t kChars[] = {u'a', u'b', u'e', u'o',   u' ',   u'.', u'_',   u'-',   u'*',   u'1',   u'2',   u'$', u'(',
                           u')', u'=', u'%', 0x00B4, 0x0060, u'^', 0xFB01, 0xFB03, 0x2013, 0x00B7, 0x00A0, u'I', 0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in{data, size};
    Options options;
    const unsigned flags = in.Byte();
    options.SetKeepAllSpaces((flags & 1) != 0);
    options.SetShowOverlappedSameSize((flags & 2) != 0);
    options.SetDotsAfterToken((flags & 4) == 0);
    options.SetEliminateOverlappedLater((flags & 8) == 0);
    options.SetEliminateRepeatedForExcelOnly((flags & 16) == 0);
    options.SetForceSpacesForNumbers((flags & 32) != 0);
    PageModelTest::TestDocument document({{612, 792, 0}}, options);
    const auto font = std::make_shared<Font>();
    font->name = font->faceName = font->secondName = L"Fuzz Serif";

    PageModelTest::PageContent content;
    const Page::Ptr page = document.GetPage(1);
    page->PathShapes = std::make_shared<ShapeRecords>();
    std::vector<VGHorLine> lines;
    while (!in.Done() && content.collectorGlyphs.size() + content.tokenizerGlyphs.size() < 4000) {
        const unsigned kind = in.Pick(16);
        if (kind == 0) {
            // An opaque block and its outline.
            Shape block;
            block.iX1 = static_cast<int>(in.Byte()) * 2;
            block.iY1 = static_cast<int>(in.Byte()) * 3;
            block.iX2 = block.iX1 + static_cast<int>(in.Byte());
            block.iY2 = block.iY1 + static_cast<int>(in.Byte());
            block.iZOrder = static_cast<int>(in.Byte());
            page->PathShapes->push_back(block);
            page->PathOutlines.push_back({block.iZOrder,
                                          {{double(block.iX1), double(block.iY1)},
                                           {double(block.iX2), double(block.iY1)},
                                           {double(block.iX2), double(block.iY2)},
                                           {double(block.iX1), double(block.iY2)}}});
            page->PathZOrderLast = std::max(page->PathZOrderLast, block.iZOrder);
            continue;
        }
        if (kind == 1) {
            VGHorLine line;
            line.X1 = in.Coordinate(2.4f);
            line.X2 = line.X1 + in.Coordinate(1.0f);
            line.Y = in.Coordinate(3.1f);
            line.Source = static_cast<int>(in.Byte()) - 8;
            line.Colour = in.Byte() * 0x010101u;
            lines.push_back(line);
            continue;
        }
        TokenizerGlyph g;
        g.uChar = kind == 2 ? 80 : kChars[in.Pick(sizeof kChars / sizeof kChars[0])];
        g.fX = in.Coordinate(2.4f);
        g.fY = in.Coordinate(3.1f);
        g.fWidth = in.Coordinate(0.1f);
        g.fHeight = in.Coordinate(0.2f);
        g.uColor = 0xff000000u | (in.Byte() * 0x10101u);
        g.iZOrder = static_cast<int>(in.Byte());
        static const int kRotations[] = {0, 0, 0, 0, 0, 90, 180, 270, 3, 45};
        g.iRotation = kRotations[in.Pick(10)];
        if (kind == 2) {
            g.bImage = true;
            g.bClipped = in.Pick(2) == 1;
            g.iClipId = g.bClipped ? 1 : -1;
            g.uImageColor = in.Pick(2) ? 0xff000000u : 0x00000000u;
            g.bHasCrop = in.Pick(2) == 1;
            g.rCrop = {in.Pick(3) * 0.5, in.Pick(3) * 0.5, 0.5 + in.Pick(3) * 0.5, 0.5 + in.Pick(3) * 0.5};
            page->ImageZOrderLast = std::max(page->ImageZOrderLast, g.iZOrder);
            content.tokenizerGlyphs.push_back(g);
        } else if (kind == 3) {
            g.pFont = font;
            g.bGridGap = in.Pick(2) == 1;
            content.tokenizerGlyphs.push_back(g);
        } else {
            Glyph c;
            c.uChar = g.uChar;
            c.fX = g.fX;
            c.fY = g.fY;
            c.fWidth = g.fWidth;
            c.fHeight = g.fHeight;
            c.uColor = g.uColor;
            c.iZOrder = g.iZOrder;
            c.iRotation = g.iRotation;
            c.pFont = in.Pick(8) ? font.get() : nullptr;
            content.collectorGlyphs.push_back(c);
        }
    }
    page->VGHorLines = lines;
    page->VGHorLineCount = static_cast<int>(lines.size());
    document.Drawing().contents[1] = content;
    document.SelectAllPages();
    document.Drawing().DrawSelectedPage(1, true, false, nullptr, Options::FormConversionControlTokens);
    document.MarkAllSelectedTokens(1);
    Tokenizer& tokenizer = *page->PageTokenizer;
    const std::size_t glyphs = content.collectorGlyphs.size() + content.tokenizerGlyphs.size();
    Check(tokenizer, glyphs);
    tokenizer.FillpZordU(page, tokenizer.pFirst);
    Check(tokenizer, glyphs);
    std::set<int> keys;
    for (const VGHorLine& line : lines)
        keys.insert(line.Source);
    for (const Page::ZOrdLineXY& z : page->ZOrderTable)
        if (!keys.count(z.iZOrder) || z.iX != -1 || z.iY != -1)
            Fail("z-order record");

    // On through the word-processor road with its column paragraphs: the
    // sequential chain's links agree and every token names a saved column
    // paragraph or none.
    Options road = document.ConvOptions;
    road.SetNoColPars(false);
    document.ConvOptions = road;
    try {
        tokenizer.CalculateConversion(false, false);
        tokenizer.CalculateTokenPositionsNew(0, page, (flags & 64) != 0);
    } catch (const Error&) {
        // A clean refusal.
    }
    const Token* prev = nullptr;
    for (const Token* t = tokenizer.pSecondChain; t; t = t->pNext) {
        if (t->pPrev != prev)
            Fail("sequential chain links");
        if (t->iColParCount < 0 || t->iColParCount > static_cast<int>(tokenizer.vColParColumns.size()))
            Fail("column paragraph number");
        prev = t;
    }
    return 0;
}
