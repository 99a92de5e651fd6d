// Colouring the pages of a 2,000-page document in the custom spreadsheet
// mode by its 400 page ranges (five pages each) through the view's custom
// spreadsheet controller, against reading every page's skip state and range
// once through the page models. Goal: the colouring at most 1.5 times the
// reading.
//
//   kwb_bench --benchmark_filter='RangeColours'   (needs gs on the PATH)

#include "BenchEngines.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/Model/RequestState.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using namespace Corvanta;

namespace {

// A static Fixture, built on the first call of Get(), prepares the document, its ranges, a view
// over it and a list of its page models before timing starts. One benchmark asks the view's
// controller to recolour the page ranges, the other reads the page models directly. A null view is
// the sign that preparation failed, so both test it before using anything else in the fixture.
constexpr int kPages = 2000;
constexpr int kRangeLength = 5;

// Destruction runs from the last member up: the page models are released first, then the view with
// the document it owns, and dir removes the files last. Keep this order.
struct Fixture {
    QTemporaryDir dir;
    KWB::PdfDocument* doc = nullptr; // owned by the view
    std::unique_ptr<KWB::MainDocView> view;
    std::vector<std::shared_ptr<KWB::BasicConversionPage>> pages;

    Fixture()
    {
        KWBBench::App();
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n/Helvetica findfont 11 scalefont setfont 0.5 setlinewidth\n";
        for (int page = 0; page < kPages; ++page) {
            // Three rules each way make a grid of two by two cells, from 72 to 272 across and 640
            // to 700 up. The label at 82, 680 falls in the upper left cell.
            for (int row = 0; row <= 2; ++row)
                ps += "72 " + QByteArray::number(700 - 30 * row) + " moveto 272 " +
                      QByteArray::number(700 - 30 * row) + " lineto stroke\n";
            for (int col = 0; col <= 2; ++col)
                ps += QByteArray::number(72 + 100 * col) + " 640 moveto " + QByteArray::number(72 + 100 * col) +
                      " 700 lineto stroke\n";
            ps += "82 680 moveto (P" + QByteArray::number(page) + ") show\nshowpage\n";
        }
        const QString source = QDir(dir.path()).filePath(QStringLiteral("pages.ps"));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(ps);
        file.close();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("pages.pdf"));
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
        doc = KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr);
        if (!doc)
            return;
        doc->InitializeForConversion();
        KWB::ProgressMonitor monitor(KWB::ProgressMonitor::Converting);
        KWB::Error error;
        doc->ActivateCustomSpreadsheetMode(KWB::CEC::EachPageConversion, &monitor, &error);
        // The source page is part of the target range here: 1 is copied to 1-5 and 1996 to
        // 1996-2000. The first error ends the loop and is picked up by the check at the end.
        for (unsigned first = 1; first <= unsigned(kPages) && !KWB::CEC::Failed(&error); first += kRangeLength)
            doc->CopyPageStructure(first, KWB::CEC::PageRange{first, first + kRangeLength - 1}, &error);
        view = std::make_unique<KWB::MainDocView>(doc);
        // Fetching the page models here keeps the lookup out of the timed reads. Pages count from
        // 1, so page p is at index p - 1.
        for (quint32 p = 1; p <= quint32(kPages); ++p)
            pages.push_back(doc->GetConversionPage(p));
        // Page 1 must report a range ending at 5, which shows that the copy took effect. Resetting
        // the view also gives up the document it owns, so doc must not be used afterwards.
        if (KWB::CEC::Failed(&error) || doc->GetPageRange(1, nullptr).lastPage != kRangeLength)
            view.reset();
    }
};

Fixture& Get()
{
    static Fixture fixture;
    return fixture;
}

void RangeColoursThroughTheController(benchmark::State& state)
{
    Fixture& f = Get();
    if (!f.view) {
        state.SkipWithError("no document in the mode (gs missing?)");
        return;
    }
    KWB::CECDocController* controller = f.view->GetCECDocController();
    // Only the call itself is timed, since this loop doesn't run Qt's event loop.
    for (auto _ : state)
        controller->UpdatePageRangeColors();
}

void RangeColoursPageReads(benchmark::State& state)
{
    Fixture& f = Get();
    if (!f.view) {
        state.SkipWithError("no document in the mode (gs missing?)");
        return;
    }
    for (auto _ : state) {
        unsigned sum = 0;
        for (const auto& page : f.pages) {
            // The skip state adds 0 or 1. The sum exists only so that the reads have a result to
            // keep; the range ends add up to 2,005,000, well within unsigned.
            sum += page->IsSkipped(nullptr);
            sum += page->GetRange(nullptr).lastPage;
        }
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

// Wall time sets the iteration count and the reported figure for both, so the two can be compared
// directly.
BENCHMARK(RangeColoursThroughTheController)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RangeColoursPageReads)->Unit(benchmark::kMillisecond)->UseRealTime();
