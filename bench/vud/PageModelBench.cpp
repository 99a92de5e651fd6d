// The page model's per-page work: the gap grid of a letter page filled with
// 10,000 glyphs in two text columns, and the marking of 10,000 tokens
// against 20 selection rectangles. No peer does this work; the times are
// reported for the page-pass benchmark, which carries the goal that
// includes them.

#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/PageGridMap.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Corvanta::VUD;

namespace {

constexpr int kPageWidth = 612;
constexpr int kPageLength = 792;

// 10,000 glyphs: 50 lines of 2 columns of 100 glyphs each, 3 points wide,
// with word spaces; the columns are 40 points apart.
template <typename Stamp> void LetterPageGlyphs(Stamp&& stamp)
{
    for (int line = 0; line < 50; ++line) {
        const int y = 40 + line * 14;
        for (int column = 0; column < 2; ++column)
            for (int i = 0; i < 100; ++i) {
                const int x = 36 + column * 310 + i * 2.7;
                stamp(i % 7 == 6 ? 32 : 'a', x, y, 3);
            }
    }
}

void BM_GridMapLetterPage(benchmark::State& state)
{
    int gaps = 0;
    for (auto _ : state) {
        PageGridMap map(kPageWidth, kPageLength);
        LetterPageGlyphs([&map](unsigned short ch, int x, int y, int w) { map.AddNewGlyph(ch, x, y, w, 2); });
        map.IdentifyGaps(15);
        gaps = 0;
        for (int y = 40; y < 740; y += 14)
            gaps += map.GapAt(322, y);
        benchmark::DoNotOptimize(gaps);
    }
    state.counters["glyphs"] = 10000;
    state.counters["gapRows"] = gaps;
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_GridMapLetterPage)->Unit(benchmark::kMicrosecond);

class BenchPage : public Page {
public:
    BenchPage(Document* document, PageNumber number) : Page(document, number)
    {
        Width = kPageWidth;
        Length = kPageLength;
    }
    PixelBuffer Render(double, double, double, double, unsigned short, unsigned short, bool, unsigned int&,
                       unsigned int&, unsigned int&) override
    {
        return nullptr;
    }
};

class BenchDocument : public Document {
public:
    BenchDocument() : Document(DT_PDF, Options()) { Pages.push_back(std::make_shared<BenchPage>(this, 1)); }
    void FlushResources() override {}
};

void BM_MarkSelectedTokens(benchmark::State& state)
{
    BenchDocument doc;
    const Page::Ptr page = doc.GetPage(1);
    page->Load();
    Tokenizer& tokenizer = *page->PageTokenizer;
    // 10,000 words: 100 rows of 100, 5 points wide, one point apart.
    for (int row = 0; row < 100; ++row)
        for (int i = 0; i < 100; ++i) {
            auto* token = new Token(Token::Text, 6.0f * i, 10.0f + 7.5f * row, 0, 4.0f + 7.5f * row, false);
            token->fXMax = token->fXMin + 5.0f;
            token->bEmpty = false;
            token->pPrev = tokenizer.pCurrent;
            if (tokenizer.pCurrent)
                tokenizer.pCurrent->pNext = token;
            else
                tokenizer.pFirst = token;
            tokenizer.pCurrent = token;
        }
    // 20 rectangles in a 4 x 5 grid over the page.
    Document::PageSelections rects;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            rects.push_back({10.0 + 150.0 * r, 100.0 + 150.0 * r, 10.0 + 150.0 * c, 120.0 + 150.0 * c});
    doc.SetSelection(1, rects);

    int marked = 0;
    for (auto _ : state) {
        doc.UnMarkAllSelectedTokens();
        doc.MarkAllSelectedTokens(0);
        marked = 0;
        for (const Token* t = tokenizer.pFirst; t; t = t->pNext)
            marked += t->bActive;
        benchmark::DoNotOptimize(marked);
    }
    state.counters["marked"] = marked;
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_MarkSelectedTokens)->Unit(benchmark::kMicrosecond);

} // namespace
