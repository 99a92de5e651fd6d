// The custom spreadsheet mode on a 1,000-page document: switching the mode
// on with one range per page, and 10,000 structure edits through the pages
// (each ends with the selection update of its range), once with a range per
// page and once with all pages in one range. No peer does this work; the
// times are reported.

#include "converter/Document.h"

#include "BlankDocument.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Corvanta::VUD;

namespace {

constexpr PageNumber kPages = 1000;
constexpr int kEdits = 10000;

class BenchDocument : public CorvantaBench::BlankDocument {
public:
    BenchDocument() : BlankDocument(kPages) {}
};

void BM_EnableEachPage(benchmark::State& state)
{
    BenchDocument doc;
    for (auto _ : state) {
        doc.EnableCustSpreadsheetMode(Document::ForecastEachPage, nullptr);
        benchmark::DoNotOptimize(doc.GetPageRange(kPages));
        doc.DisableCustSpreadsheetMode();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_EnableEachPage)->Unit(benchmark::kMillisecond);

// One round of edits on a page: a table drawn, a column line added, moved,
// retyped and removed, a section added and removed, the table removed.
int EditRound(Page& page)
{
    const std::size_t table = page.AddTable(50, 100, 500, 600, false, nullptr);
    const std::size_t line = page.AddVertLine(table, 200, VertLine::Default);
    page.SetVertLinePos(table, line, 250);
    page.SetVertLineColumnType(table, line, VertLine::Text);
    page.DeleteVertLine(table, line);
    const std::size_t section = page.AddSection(300);
    page.DeleteSection(section);
    page.MakeSkipped();
    return 8;
}

void RunEdits(benchmark::State& state, bool oneRange)
{
    BenchDocument doc;
    doc.CreateCSStructs(Document::ForecastNone);
    if (oneRange)
        doc.CopyPageStructure(1, PageRange{1, kPages});
    for (auto _ : state) {
        int edits = 0;
        for (PageNumber p = 1; edits < kEdits; p = p % kPages + 1)
            edits += EditRound(*doc.GetPage(p));
        benchmark::DoNotOptimize(doc.Selections.size());
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
}

void BM_EditsRangePerPage(benchmark::State& state)
{
    RunEdits(state, false);
}
BENCHMARK(BM_EditsRangePerPage)->Unit(benchmark::kMillisecond);

void BM_EditsOneRange(benchmark::State& state)
{
    RunEdits(state, true);
}
BENCHMARK(BM_EditsOneRange)->Unit(benchmark::kMillisecond);

} // namespace
