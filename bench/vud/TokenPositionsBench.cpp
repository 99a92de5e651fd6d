// Token positions and reading order of one analysed page, on a page built by
// hand: 50 paragraph lines of 8 tokens and a table of 40 rows and 12
// columns, every token marked, the rows and the table's column clusters in
// place as the analysis leaves them. Both entry points rebuild the
// sequential chain on every call; the sections are kept (DeleteTokSections
// off) so that the same page serves every iteration.

#include "BlankDocument.h"

#include "converter/ConversionSection.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace Corvanta::VUD;

struct AnalysedPage {
    explicit AnalysedPage(int lines, int tableRows, int tableColumns) : document(1)
    {
        Options options = document.ConvOptions;
        options.SetDeleteTokSections(false);
        document.ConvOptions = options;
        tokenizer = std::make_unique<Tokenizer>(1, &document);
        const FontID font = document.OutputFonts.GetFontID(std::make_shared<Font>(), 10, 0xff000000u, false);
        tokenizer->pLineSorter = new LineSorter(true, false);
        Token* last = nullptr;
        const auto add = [&](float left, float bottom, bool paragraph, int block) {
            Token* t = new Token(Token::Text, left, bottom, left, bottom - 10, false);
            const std::u16string text = u"word";
            for (std::size_t k = 0; k < text.size(); ++k)
                t->PushBackChar(text[k], font, left + 5.0f * static_cast<float>(k), false);
            t->bEmpty = false;
            t->bActive = true;
            t->fXMax = t->fXMaxRaw = t->fXMaxClosed = left + 20;
            t->fAvgCharWidth = 5;
            t->dFontSize = 10;
            t->bInParagraph = paragraph;
            t->iBlock = block;
            t->pPrev = t->pPrevInStream = last;
            (last ? last->pNext : tokenizer->pFirst) = t;
            last = t;
        };
        float y = 20;
        for (int line = 0; line < lines; ++line, y += 12) {
            tokenizer->pLineSorter->AddTokenLine(static_cast<int>(y), 8, 0, 0, 10, false, 10, font);
            for (int k = 0; k < 8; ++k)
                add(50 + 60.0f * static_cast<float>(k), y, true, line / 5);
        }
        tokenizer->vSections.assign(1, nullptr);
        tokenizer->vSections[0] = new ConversionSection(false);
        for (int c = 0; c < tableColumns; ++c)
            tokenizer->vSections[0]->LeftLines->AddTokenLine(50 + 40 * c, tableRows, 0, 0, 10, false, 10, font);
        for (int r = 0; r < tableRows; ++r, y += 12) {
            tokenizer->pLineSorter->AddTokenLine(static_cast<int>(y), tableColumns, 0, 0, 10, false, 10, font);
            for (int c = 0; c < tableColumns; ++c)
                add(50 + 40.0f * static_cast<float>(c), y, false, 0);
        }
        tokenizer->pCurrent = last;
    }

    CorvantaBench::BlankDocument document;
    std::unique_ptr<Tokenizer> tokenizer;
};

void BM_CalculateTokenPositions(benchmark::State& state)
{
    AnalysedPage page(50, 40, 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(page.tokenizer->CalculateTokenPositions(nullptr, false));
    state.SetItemsProcessed(state.iterations() * (50 * 8 + 40 * 12));
}
BENCHMARK(BM_CalculateTokenPositions)->Unit(benchmark::kMicrosecond);

void BM_CalculateTokenPositionsNew(benchmark::State& state)
{
    AnalysedPage page(50, 40, 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(page.tokenizer->CalculateTokenPositionsNew(0, nullptr, false));
    state.SetItemsProcessed(state.iterations() * (50 * 8 + 40 * 12));
}
BENCHMARK(BM_CalculateTokenPositionsNew)->Unit(benchmark::kMicrosecond);

} // namespace
