// Layout analysis on a dense page: 60 rows and about 5,000 tokens, three
// unruled tables of 18 rows by 92 cells (every third column numbers) between
// pairs of paragraph lines. The pass runs again and again on one tokenized
// page, as the writers do; times are reported per page, for the ordinary
// and the spreadsheet clustering. No peer does this work.

#include "converter/Layout/Tokenizer.h"

#include "BlankDocument.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Corvanta::VUD;

namespace {

constexpr int kTables = 3;
constexpr int kTableRows = 18;
constexpr int kCells = 92;

Token* NewToken(float left, float right, float baseline, float size, bool number)
{
    Token* t = new Token(Token::Text, left, baseline, right, baseline - size, false);
    t->fXMax = t->fXMaxRaw = t->fXMaxClosed = right;
    t->dFontSize = size;
    t->bEmpty = false;
    t->bActive = true;
    t->bIsNumber = number;
    return t;
}

// The dense page, linked into the tokenizer's chain.
void FillDensePage(Tokenizer& tokenizer)
{
    std::vector<Token*> tokens;
    float y = 40;
    for (int table = 0; table < kTables; ++table) {
        for (int line = 0; line < 2; ++line) {
            tokens.push_back(NewToken(36, 576, y, 10, false));
            y += 12;
        }
        y += 8;
        for (int row = 0; row < kTableRows; ++row) {
            for (int cell = 0; cell < kCells; ++cell) {
                const bool number = cell % 3 == 2;
                const float left = 20.0f + 6.4f * static_cast<float>(cell);
                // Numbers end on one edge and differ in width.
                const float width = number ? 2.0f + static_cast<float>(row % 3) : 4.0f;
                tokens.push_back(
                    NewToken(number ? left + 5.0f - width : left, number ? left + 5.0f : left + width, y, 5, number));
            }
            y += 7;
        }
        y += 8;
    }
    Token* previous = nullptr;
    for (Token* t : tokens) {
        t->pPrev = previous;
        t->pPrevInStream = previous;
        if (previous)
            previous->pNext = t;
        else
            tokenizer.pFirst = t;
        previous = t;
    }
    tokenizer.pCurrent = previous;
}

void RunPass(benchmark::State& state, bool spreadsheet)
{
    CorvantaBench::BlankDocument doc(1);
    Tokenizer tokenizer(1, &doc);
    FillDensePage(tokenizer);
    for (auto _ : state) {
        tokenizer.CalculateConversion(spreadsheet, false);
        benchmark::DoNotOptimize(tokenizer.pLineSorter);
    }
    std::size_t tables = 0;
    while (tables < tokenizer.vSections.size() && tokenizer.vSections[tables])
        ++tables;
    std::size_t tokens = 0;
    for (const Token* t = tokenizer.pFirst; t; t = t->pNext)
        ++tokens;
    state.counters["rows"] = static_cast<double>(tokenizer.pLineSorter->uCount);
    state.counters["tables"] = static_cast<double>(tables);
    state.counters["tokens"] = static_cast<double>(tokens);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items are pages");
}

void BM_CalculateConversionDensePage(benchmark::State& state)
{
    RunPass(state, false);
}
BENCHMARK(BM_CalculateConversionDensePage)->Unit(benchmark::kMillisecond);

void BM_CalculateConversionDensePageSpreadsheet(benchmark::State& state)
{
    RunPass(state, true);
}
BENCHMARK(BM_CalculateConversionDensePageSpreadsheet)->Unit(benchmark::kMillisecond);

} // namespace
