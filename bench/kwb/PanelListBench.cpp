// The custom spreadsheet panel's list of page ranges with their tables
// (what the column types and row settings dialogs edit) over a 2,000-page
// document of 400 ranges of five pages, five ruled tables a page, against
// reading the same ranges, sections, offsets, column types and row settings
// through the page model directly. Goal: the list at most 1.5 times the
// direct reads.
//
//   kwb_bench --benchmark_filter='PanelList'   (needs gs on the PATH)

#include "BenchEngines.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/CustomExcelConversion/CustomExcelPanel.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;
namespace CEC = KWB::CEC;

namespace {

// The first call of Get() builds one static Fixture, before a timed loop starts, and both
// benchmarks read that same document. The fixture writes PostScript, has gs turn it into a PDF,
// opens it, switches the mode on, replaces the sections on each range's first page and copies that
// page's structure to the rest of the range. ready turns true only at the end of that chain, so
// both benchmarks test it before they touch doc, which may be null.
constexpr int pages = 2000;
constexpr int rangeLength = 5;

// Members are destroyed in reverse order, so doc goes before dir deletes the folder holding its
// PDF. Keep dir declared first.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<KWB::PdfDocument> doc;
    bool ready = false;

    Fixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n/Helvetica findfont 9 scalefont setfont 0.5 setlinewidth\n";
        for (int page = 0; page < pages; ++page) {
            for (int table = 0; table < 5; ++table) {
                // PostScript's y grows upwards, so the grids step down the page with tops at 740,
                // 600, 460, 320 and 180. Each is 75 points high: the first ends at 665, which
                // leaves 65 points free above the second.
                const int top = 740 - 140 * table;
                for (int row = 0; row <= 3; ++row)
                    ps += "72 " + QByteArray::number(top - 25 * row) + " moveto 472 " +
                          QByteArray::number(top - 25 * row) + " lineto stroke\n";
                for (int col = 0; col <= 4; ++col)
                    ps += QByteArray::number(72 + 100 * col) + " " + QByteArray::number(top - 75) + " moveto " +
                          QByteArray::number(72 + 100 * col) + " " + QByteArray::number(top) + " lineto stroke\n";
                // The baseline lies 18 points under the row's upper rule: 722 for the first row,
                // between the rules at 740 and 715.
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 4; ++col)
                        ps += QByteArray::number(80 + 100 * col) + " " + QByteArray::number(top - 18 - 25 * row) +
                              " moveto (T" + QByteArray::number(table) + "R" + QByteArray::number(row) + "C" +
                              QByteArray::number(col) + ") show\n";
            }
            ps += "showpage\n";
        }
        const QString source = QDir(dir.path()).filePath(QStringLiteral("tables.ps"));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(ps);
        // Closing flushes the buffered text, which gs reads from disk as a separate process.
        file.close();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("tables.pdf"));
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
        doc.reset(KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr));
        if (!doc)
            return;
        doc->InitializeForConversion();
        KWB::ProgressMonitor monitor(KWB::ProgressMonitor::Converting);
        KWB::Error error;
        doc->ActivateCustomSpreadsheetMode(CEC::EachPageConversion, &monitor, &error);
        // The forecast makes one table of the five grids: the first page of
        // each range gets one table per grid instead, which the range shares.
        for (unsigned first = 1; first <= unsigned(pages) && error.IsEmpty(); first += rangeLength) {
            const std::shared_ptr<KWB::BasicConversionPage> page = doc->GetConversionPage(first);
            // Old sections are skipped before the new tables are added, or this loop would skip
            // those too.
            for (quint64 s = 0; s < page->GetNumberOfSections(&error) && error.IsEmpty(); ++s)
                if (!page->IsSectionSkipped(s, &error) && error.IsEmpty())
                    page->SetSectionSkipped(s, &error);
            for (int table = 0; table < 5 && error.IsEmpty(); ++table) {
                const int top = 740 - 140 * table;
                // The box clears the outer rules by 6 points at the sides and 4 above and below. y
                // is passed negated, so the top edge is the smaller value: the first grid, 740
                // down to 665, becomes -744 to -661.
                page->AddTable(66, -(top + 4), 478, -(top - 79), true, &monitor, &error);
            }
            // The target leaves out the source page: page 1 is copied to 2-5, page 1996 to
            // 1997-2000. The last range ends on the last page only because pages is a multiple of
            // rangeLength.
            if (error.IsEmpty())
                doc->CopyPageStructure(first, {first + 1, first + rangeLength - 1}, &error);
        }
        // Page 6 has to open the second range, so a document left as one long range is refused
        // even when no error was set.
        ready = error.IsEmpty() && doc->GetPageRange(6, nullptr).firstPage == 6;
    }
};

Fixture& Get()
{
    static Fixture fixture;
    return fixture;
}

void PanelListOfRanges(benchmark::State& state)
{
    Fixture& f = Get();
    if (!f.ready) {
        state.SkipWithError("no document in the mode (gs missing?)");
        return;
    }
    qint64 tables = 0;
    for (auto _ : state) {
        const QVector<CEC::PageRangeDialogItem> list = KWB::CustomExcelPanel::CreatePageRangeTableList(*f.doc);
        // Restarting from zero on each pass makes the counter show the tables of one list, not a
        // sum that grows with the iterations.
        tables = 0;
        for (const CEC::PageRangeDialogItem& item : list)
            tables += item.tables.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["tables"] = double(tables);
}

void PanelListPageModelReads(benchmark::State& state)
{
    Fixture& f = Get();
    if (!f.ready) {
        state.SkipWithError("no document in the mode (gs missing?)");
        return;
    }
    for (auto _ : state) {
        qint64 sum = 0;
        for (unsigned p = 1; p <= unsigned(pages);) {
            const std::shared_ptr<KWB::BasicConversionPage> page = f.doc->GetConversionPage(p);
            const CEC::PageRange range = page->GetRange(nullptr);
            const quint64 sections = page->GetNumberOfSections(nullptr);
            for (quint64 s = 0; s < sections; ++s) {
                if (page->IsSectionSkipped(s, nullptr))
                    continue;
                sum += page->GetHorizontalLinesCalcMode(s, nullptr) + page->GetHorizontalLinesShift(s, nullptr);
                const quint64 left = page->GetVerticalLeftOffset(s);
                const quint64 right = page->GetVerticalRightOffset(s);
                for (quint64 c = left; c <= right; ++c)
                    sum += page->GetVerticalLineColumnType(s, c, nullptr);
            }
            // Moves to the page after the range, from 1 to 6 for the range 1-5, so each range is
            // read once. max() makes p grow even if lastPage came back as 0, which would otherwise
            // keep the loop from ending.
            p = std::max(p, range.lastPage) + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(PanelListOfRanges)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PanelListPageModelReads)->Unit(benchmark::kMillisecond)->UseRealTime();
