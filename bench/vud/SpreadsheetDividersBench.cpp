// The column-divider measurement of one table page: a page of 50 rows of six
// columns (a header row, ragged text, codes and numbers of different widths)
// goes through header detection, body columns, joins and splits, and divider
// positions into one section. Then the whole recalculation through the
// document (each page drawn, analysed and measured) over the 100-page table
// document of bench/convert-compare (bench/convert-table.py through ps2pdf),
// one range per page. Times are per page; no peer does this work.

#include "converter/Initialize.h"
#include "converter/Layout/Token.h"
#include "converter/Section.h"
#include "converter/input/PDF/Document.h"
#include "converter/output/PDF2Spreadsheet.h"

#include "DOD/DAL/Initialize.h"

#include "BlankDocument.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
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

namespace {

// The engine started once for the program, in a temporary folder that also
// holds the generated document.
const std::string& EngineFolder()
{
    static const std::string folder = [] {
        char name[] = "/tmp/vud-dividers-bench-XXXXXX";
        if (!mkdtemp(name) ||
            Corvanta::DOD::DAL::Initialize({CORVANTA_DATA_DIR}, name, nullptr, Corvanta::DOD::DAL::CS_GRAY_GAMMA_2_2,
                                           Corvanta::DOD::DAL::CS_SRGB, Corvanta::DOD::DAL::CS_ISO_COATED_V2, true)
                .Failed() ||
            Initialize({}, std::wstring(name, name + std::char_traits<char>::length(name)), nullptr).Failed()) {
            std::fprintf(stderr, "cannot start the engine\n");
            std::abort();
        }
        return std::string(name);
    }();
    return folder;
}

// The 100-page table document of bench/convert-compare; empty when it cannot
// be made (python3 or ps2pdf missing).
std::string TableDocument()
{
    static const std::string path = [] {
        const std::string here = __FILE__;
        const std::string script = here.substr(0, here.rfind('/')) + "/../convert-table.py";
        const std::string ps = EngineFolder() + "/table.ps", pdf = EngineFolder() + "/table-100.pdf";
        const std::string command =
            "/usr/bin/python3 '" + script + "' '" + ps + "' 100 && ps2pdf '" + ps + "' '" + pdf + "'";
        return std::system(command.c_str()) == 0 ? pdf : std::string();
    }();
    return path;
}

void BM_RecalculateTableDocument(benchmark::State& state)
{
    const std::string path = TableDocument();
    if (path.empty()) {
        state.SkipWithError("bench/convert-table.py or ps2pdf failed");
        return;
    }
    PDF::Document doc(Options(), std::wstring(path.begin(), path.end()), false, nullptr, std::string());
    doc.SelectAllPages();
    doc.EnableCustSpreadsheetMode(Document::ForecastEachPage, nullptr);
    const PageNumber pages = doc.GetPagesNum();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        doc.RecalculateVertLines(PageRange{0, 0}, false, nullptr);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    // The dividers of the last page's table (six columns between the padding).
    std::size_t dividers = 0;
    for (const auto& section : doc.GetPage(pages)->RangeCSData->Sections)
        dividers = std::max(dividers, section->VertLines.size());
    state.counters["pages"] = pages;
    state.counters["dividers"] = static_cast<double>(dividers);
    state.counters["msPerPage"] = 1000.0 * seconds / static_cast<double>(state.iterations()) / pages;
}
BENCHMARK(BM_RecalculateTableDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
