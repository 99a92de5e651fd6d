// The column-divider measurement of one table page: a page of 50 rows of six
// columns (a header row, ragged text, codes and numbers of different widths)
// goes through header detection, body columns, joins and splits, and divider
// positions into one section. The time per page is reported; no peer does
// this work. The whole recalculation of a PDF also draws and analyses the
// page, which the layout benches measure.

#include "converter/Layout/Token.h"
#include "converter/Section.h"
#include "converter/output/PDF2Spreadsheet.h"

#include "BlankDocument.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Corvanta::VUD;

namespace {

std::vector<std::unique_ptr<Token>> TablePage()
{
    std::vector<std::unique_ptr<Token>> tokens;
    const float lefts[] = {40, 150, 230, 300, 390, 470};
    for (int row = 1; row <= 50; ++row)
        for (int c = 0; c < 6; ++c) {
            std::u16string text = row == 1 ? u"Head" + std::u16string(1, static_cast<char16_t>(u'A' + c))
                                           : (c < 2 ? u"Item text " : u"") + std::u16string(1, u'1') +
                                                 std::u16string(static_cast<std::size_t>((row + c) % 5), u'2') + u".50";
            const float left = lefts[c] + (c >= 2 ? static_cast<float>((row % 3) * 4) : 0.0f);
            const float right = left + 5.0f * static_cast<float>(text.size());
            const float bottom = 20.0f + 14.0f * static_cast<float>(row);
            auto t = std::make_unique<Token>(Token::Text, left, bottom, right, bottom - 10.0f, false);
            t->sText = text;
            for (std::size_t i = 0; i < text.size(); ++i)
                t->vCharX.push_back(left + 5.0f * static_cast<float>(i));
            t->vFontIds.assign(text.size(), 0);
            t->fXMax = t->fXMaxRaw = right;
            t->fAvgCharWidth = 5.0f;
            t->iRow = row;
            t->iRowY = static_cast<int>(bottom);
            t->dFontSize = 10;
            t->bActive = true;
            t->bEmpty = false;
            if (!tokens.empty()) {
                t->pPrev = tokens.back().get();
                tokens.back()->pNext = t.get();
            }
            tokens.push_back(std::move(t));
        }
    return tokens;
}

void BM_DividersOfATablePage(benchmark::State& state)
{
    CorvantaBench::BlankDocument doc(1);
    PDF2Spreadsheet writer(&doc);
    auto tokens = TablePage();
    Token* chain = tokens.front().get();
    Page& page = *doc.GetPage(1);
    for (auto _ : state) {
        PDF2Spreadsheet::TableHeader header;
        writer.FillTableHeader(chain, header, &page, 0, 792);
        writer.MarkLongTokens(chain, header, 0, 792);
        const int last = writer.MaxTableRow(chain, 0, 792, 0);
        PDF2Spreadsheet::TableCols pure;
        writer.FindPureCols(pure, header.cols, header.row, last, chain, 0, 10000);
        writer.MergePureCols(pure, header.cols, header.row, header.kind, last, chain);
        writer.SplitColsUsingVertLines(pure, header.cols, page, 20, 700);
        writer.FinalProcessing(pure, header, last, chain, &page);
        Section section(0);
        writer.CalcVertLinesPos(pure, header.cols, header.row, last, chain, section, false, &page);
        benchmark::DoNotOptimize(section.VertLines.size());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = pages");
}
BENCHMARK(BM_DividersOfATablePage)->Unit(benchmark::kMicrosecond);

} // namespace
