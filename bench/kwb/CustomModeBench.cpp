// Switching a 100-page document into the custom spreadsheet mode through
// its worker thread (a request with the worker's monitor: the selection
// handed over, the engine's forecast, the normalisation of every range)
// against the engine's own EnableCustSpreadsheetMode with the same forecast.
// Goal: the worker at most 1.2 times the engine.
//
//   kwb_bench --benchmark_filter='CustomMode'   (needs gs on the PATH)

#include "BenchEngines.h"
#include "KWB/CustomExcelConversion/Model/CECOperationData.h"
#include "KWB/CustomExcelConversion/Model/CustomExcelDocWorker.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;

namespace {

// Holds the one document both benchmarks switch back and forth. Members are destroyed in reverse
// order, so doc goes before dir deletes the folder with its file.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<KWB::PdfDocument> doc;

    Fixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n/Helvetica findfont 11 scalefont setfont 0.5 setlinewidth\n";
        // Each page is a ruled table of five rows and four columns: six lines from y 700 down to
        // 550, five from x 72 to 472. Text starts 10 points inside a cell's left edge and 20 below
        // its top, so row 4, column 3 lands at (382, 560), in the cell spanning 372 to 472 and 550
        // to 580.
        for (int page = 0; page < 100; ++page) {
            for (int row = 0; row <= 5; ++row)
                ps += "72 " + QByteArray::number(700 - 30 * row) + " moveto 472 " +
                      QByteArray::number(700 - 30 * row) + " lineto stroke\n";
            for (int col = 0; col <= 4; ++col)
                ps += QByteArray::number(72 + 100 * col) + " 550 moveto " + QByteArray::number(72 + 100 * col) +
                      " 700 lineto stroke\n";
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 4; ++col)
                    ps += QByteArray::number(82 + 100 * col) + " " + QByteArray::number(680 - 30 * row) +
                          " moveto (P" + QByteArray::number(page) + "R" + QByteArray::number(row) + "C" +
                          QByteArray::number(col) + ") show\n";
            ps += "showpage\n";
        }
        const QString source = QDir(dir.path()).filePath(QStringLiteral("grid.ps"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(ps);
        // Closing flushes the buffered PostScript, which gs reads from disk as a separate process.
        file.close();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("grid.pdf"));
        // Blocks until gs ends. Its exit code is not looked at here; the benchmarks test doc for
        // null instead.
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
        doc.reset(KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr));
        if (doc)
            doc->InitializeForConversion();
    }
};

// The first caller pays for building the document. Both benchmarks call this before their loops,
// which keeps that cost out of the timings.
Fixture& Get()
{
    static Fixture fixture;
    return fixture;
}

void CustomModeThroughWorker(benchmark::State& state)
{
    Fixture& f = Get();
    if (!f.doc) {
        state.SkipWithError("no document (gs missing?)");
        return;
    }
    KWB::CustomExcelDocWorker* worker = f.doc->GetCustomExcelWorker();
    for (auto _ : state) {
        state.PauseTiming();
        // The mode may still be on from the previous iteration or from the other benchmark, since
        // the document is shared. It is switched off untimed, so that each pass measures a full
        // activation.
        f.doc->DeactivateCustomSpreadsheetMode(nullptr);
        // The request lives on this iteration's stack and the worker gets its address, so the wait
        // below has to finish before the scope ends.
        KWB::CECActivateCustomSpreadsheetData request(nullptr);
        request.requester = KWB::CECOperationData::DocumentController;
        state.ResumeTiming();
        worker->StartOperation(&request);
        worker->wait();
        state.PauseTiming();
        // Events queued for this thread while it was blocked in the wait are handled here, outside
        // the measured time.
        QCoreApplication::processEvents();
        if (!request.error.IsEmpty())
            state.SkipWithError("activation failed");
        state.ResumeTiming();
    }
}

void CustomModeEngine(benchmark::State& state)
{
    Fixture& f = Get();
    if (!f.doc) {
        state.SkipWithError("no document (gs missing?)");
        return;
    }
    // Goes to the engine's document under the wrapper, leaving the worker, its request and the
    // thread hand-over out of this figure.
    const std::shared_ptr<VUD::Document> vud = f.doc->GetVUDDocument();
    for (auto _ : state) {
        state.PauseTiming();
        vud->DisableCustSpreadsheetMode();
        state.ResumeTiming();
        vud->EnableCustSpreadsheetMode(VUD::Document::ForecastEachPage, nullptr);
    }
}

} // namespace

// Wall-clock time is needed because the work happens on the worker's thread: the CPU time of the
// waiting main thread would miss it. The engine's run uses the same clock to keep the ratio
// meaningful.
BENCHMARK(CustomModeThroughWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CustomModeEngine)->Unit(benchmark::kMillisecond)->UseRealTime();
