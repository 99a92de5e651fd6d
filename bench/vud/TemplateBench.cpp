// Conversion templates of a large custom spreadsheet structure: 2,000 pages
// in 1,000 table ranges of two pages, each with three sections (a skipped
// margin, a table of six columns, a skipped foot) and edited properties.
// Saving writes the XML tree and its text; loading parses the text and
// rebuilds the structure in a fresh document. No peer reads this format, so
// the times are reported as they are.

#include "converter/Document.h"

#include "BlankDocument.h"
#include "converter/Section.h"
#include "converter/Util/Numbers.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Corvanta::VUD;

namespace {

constexpr PageNumber kPages = 2000;
constexpr PageNumber kRangePages = 2;

class BenchDocument : public CorvantaBench::BlankDocument {
public:
    BenchDocument() : BlankDocument(kPages) {}
};

// The structure the benchmark saves: built directly in the range records.
void BuildStructure(Document& doc)
{
    doc.CreateCSStructs(Document::ForecastNone);
    for (PageNumber first = 1; first <= kPages; first += kRangePages) {
        const std::shared_ptr<Page::CSData> record = doc.GetPage(first)->RangeCSData;
        for (PageNumber p = first + 1; p < first + kRangePages; ++p)
            doc.GetPage(p)->RangeCSData = record;
        record->Sections.clear();
        record->Sections.push_back(Section::CreateSkipped(0));
        auto table = std::make_shared<Section>(60 + static_cast<int>(first % 40));
        table->VertLines.emplace_back(0, VertLine::Skip);
        for (int column = 1; column <= 6; ++column)
            table->VertLines.emplace_back(20 + column * 90, column % 3 == 0 ? VertLine::Text : VertLine::Default);
        record->Sections.push_back(table);
        record->Sections.push_back(Section::CreateSkipped(720));
        record->RangeProps.UseHeader = true;
        record->RangeProps.HeaderPos = 40;
        record->RangeProps.ShiftEvenPages = 4;
    }
}

std::string SaveText(const Document& doc)
{
    XML::Node root;
    XML::Doc file = Document::CreateVUDDocAndNode(root);
    doc.SaveTemplate(root, false, nullptr);
    std::string text;
    file.Save(text);
    return text;
}

struct EngineLocale {
    EngineLocale() { AcquireStdLocale(); }
    ~EngineLocale() { ReleaseStdLocale(); }
};

void BM_SaveTemplate1000Ranges(benchmark::State& state)
{
    EngineLocale locale;
    BenchDocument doc;
    BuildStructure(doc);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = SaveText(doc);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["ranges"] = kPages / kRangePages;
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_SaveTemplate1000Ranges)->Unit(benchmark::kMillisecond);

void BM_LoadTemplate1000Ranges(benchmark::State& state)
{
    EngineLocale locale;
    std::string text;
    {
        BenchDocument source;
        BuildStructure(source);
        text = SaveText(source);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<BenchDocument>();
        state.ResumeTiming();
        const XML::Doc file(text);
        if (!doc->LoadTemplate(Document::ReadVUDNode(file), nullptr))
            state.SkipWithError("the template did not load");
        benchmark::DoNotOptimize(doc->GetPage(kPages)->RangeCSData.get());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["ranges"] = kPages / kRangePages;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadTemplate1000Ranges)->Unit(benchmark::kMillisecond);

} // namespace
