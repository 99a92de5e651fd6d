// The column-paragraph scan of one word-processor page: a sequential chain
// of two newspaper columns with shifted baselines (the right column 7
// points lower), one token per line and column as the reading-order chain
// holds them, and the same number of lines as one column of full-width
// text, where every line opens a new region. The chain is rebuilt outside
// the timing before every run, since the scan reorders it.

#include "BlankDocument.h"

#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Corvanta::VUD;

struct ColumnPage {
    ColumnPage() : document(1), tokenizer(1, &document)
    {
        font = document.OutputFonts.GetFontID(std::make_shared<Font>(), 10, 0xff000000u, false);
    }

    // `lines` lines per column; `columns` 2 or 1.
    void Build(int lines, int columns)
    {
        Tokenizer::DeleteTokenChain(tokenizer.pSecondChain);
        tokenizer.pSecondChain = nullptr;
        tokenizer.vColParColumns.clear();
        Token* last = nullptr;
        int row = 0;
        const auto add = [&](float left, float right, float bottom) {
            Token* t = new Token(Token::Text, left, bottom, left, bottom - 10, false);
            const std::u16string text = u"column text of one line";
            const float step = (right - left) / static_cast<float>(text.size());
            for (std::size_t k = 0; k < text.size(); ++k)
                t->PushBackChar(text[k], font, left + step * static_cast<float>(k), false);
            t->bEmpty = false;
            t->bActive = true;
            t->fXMax = t->fXMaxRaw = right;
            t->dFontSize = 10;
            t->iRow = ++row;
            t->pPrev = last;
            (last ? last->pNext : tokenizer.pSecondChain) = t;
            last = t;
        };
        for (int line = 0; line < lines; ++line) {
            const float y = 60.0f + 14.0f * static_cast<float>(line);
            if (columns == 2) {
                add(50, 270, y);
                add(320, 540, y + 7);
            } else {
                add(50, 540, y);
            }
        }
    }

    CorvantaBench::BlankDocument document;
    Tokenizer tokenizer;
    FontID font = 0;
};

void BM_CalcColumns(benchmark::State& state)
{
    ColumnPage page;
    const auto lines = static_cast<int>(state.range(0));
    const auto columns = static_cast<int>(state.range(1));
    const Page::Ptr target = page.document.GetPage(1);
    for (auto _ : state) {
        state.PauseTiming();
        page.Build(lines, columns);
        state.ResumeTiming();
        page.tokenizer.CalcColumns(target);
        benchmark::DoNotOptimize(page.tokenizer.vColParColumns.size());
    }
    state.SetItemsProcessed(state.iterations() * lines * columns);
}
BENCHMARK(BM_CalcColumns)->Args({50, 2})->Args({50, 1})->Args({400, 2})->Unit(benchmark::kMicrosecond);

} // namespace
