// Reading a page's column lines through its conversion page against the
// engine page. A one-page PDF in the custom spreadsheet mode holds 50 tables
// of 30 column lines; every line's position and column type is read through
// KWB::BasicConversionPage (lock, mapping and wrapper included) and straight
// from VUD::Page. Goal: the conversion page at most 3 times the engine.
// PageColumnLineList reads each table's lines as the table editor loads them
// (GetVerticalLines: one lock per table); PageColumnLines reads line by line,
// one lock per read (an uncontended document lock still takes two mutexes, so
// this stays well above the engine's vector reads).
//
//   kwb_bench --benchmark_filter=ColumnLine

#include "BenchEngines.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Wrappers/PdfDocument.h"


#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

using namespace Corvanta;

namespace {

constexpr int kTables = 50;
constexpr int kLines = 30;

struct StructureFixture {
    QTemporaryDir dir;
    std::unique_ptr<KWB::PdfDocument> doc;
    std::shared_ptr<KWB::BasicConversionPage> page;
    VUD::Page::Ptr engine;

    StructureFixture()
    {
        KWBBench::StartEngines();

        // A tall page: 50 bands of 20 points.
        const std::string content = "0 0 1 rg 10 10 100 50 re f";
        const std::string objects[] = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1200 1100] /Contents 4 0 R >>",
            "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        };
        std::string pdf = "%PDF-1.7\n";
        std::string xref;
        for (int i = 0; i < 4; ++i) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", pdf.size());
            xref += line;
            pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const std::size_t start = pdf.size();
        pdf += "xref\n0 5\n0000000000 65535 f \n" + xref + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" +
               std::to_string(start) + "\n%%EOF\n";
        const QString path = QDir(dir.path()).filePath(QStringLiteral("structure.pdf"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(pdf.data(), qint64(pdf.size()));
        file.close();

        doc.reset(KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr));
        doc->InitializeForConversion();
        const std::shared_ptr<VUD::Document> vud = doc->GetVUDDocument();
        vud->EnableCustSpreadsheetMode(VUD::Document::CustSpreadsheetForecastType(0), nullptr);
        page = doc->GetConversionPage(1);
        engine = vud->GetPage(1);
        for (int t = 1; t <= kTables; ++t) {
            const std::size_t s = engine->AddSection(t * 20);
            for (int j = 1; j < kLines; ++j)
                engine->AddVertLine(s, j * 35, VUD::VertLine::ColumnType(j % 3));
        }
    }
};

StructureFixture& Structure()
{
    static StructureFixture fixture;
    return fixture;
}

void PageColumnLines(benchmark::State& state)
{
    StructureFixture& f = Structure();
    const quint64 sections = f.page->GetNumberOfSections(nullptr);
    for (auto _ : state) {
        qint64 sum = 0;
        for (quint64 s = 0; s < sections; ++s) {
            const quint64 n = f.page->GetNumberOfVerticalLines(s, nullptr);
            for (quint64 j = 0; j < n; ++j)
                sum += f.page->GetVerticalLinePos(s, j, nullptr) + f.page->GetVerticalLineColumnType(s, j, nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}

void PageColumnLineList(benchmark::State& state)
{
    StructureFixture& f = Structure();
    const quint64 sections = f.page->GetNumberOfSections(nullptr);
    for (auto _ : state) {
        qint64 sum = 0;
        for (quint64 s = 0; s < sections; ++s)
            for (const KWB::CEC::ColumnLine& line : f.page->GetVerticalLines(s, nullptr))
                sum += line.position + line.columnType;
        benchmark::DoNotOptimize(sum);
    }
}

void EngineColumnLines(benchmark::State& state)
{
    StructureFixture& f = Structure();
    const std::size_t sections = f.engine->GetNumberOfSections();
    for (auto _ : state) {
        qint64 sum = 0;
        for (std::size_t s = 0; s < sections; ++s) {
            const std::size_t n = f.engine->GetNumberOfVertLines(s);
            for (std::size_t j = 0; j < n; ++j)
                sum += f.engine->GetVertLinePos(s, j) + f.engine->GetVertLineColumnType(s, j);
        }
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(PageColumnLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageColumnLineList)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineColumnLines)->Unit(benchmark::kMicrosecond);
