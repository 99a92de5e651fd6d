// Loading one page of 1,000 annotations into a document view's annotation
// controller (the models, their page items and the wiring of every item)
// against pdftoppm rendering the same page at 72 dpi. Goal: the load at
// most the time pdftoppm takes.
//
//   kwb_bench --benchmark_filter=AnnotationLoad   (needs gs and pdftoppm)

#include "BenchEngines.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;

namespace {

struct LoadFixture {
    QTemporaryDir dir;
    QString path;

    LoadFixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
        for (int i = 0; i < 1000; ++i) {
            const int x = 10 + (i % 40) * 15, y = 10 + (i / 40) * 30;
            ps += "[ /Rect [" + QByteArray::number(x) + " " + QByteArray::number(y) + " " +
                  QByteArray::number(x + 12) + " " + QByteArray::number(y + 25) + "] /Subtype /Square /C [1 0 0] " +
                  "/Contents (square " + QByteArray::number(i) + ") /ANN pdfmark\n";
        }
        ps += "showpage\n";
        const QString source = QDir(dir.path()).filePath(QStringLiteral("squares.ps"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(ps);
        file.close();
        path = QDir(dir.path()).filePath(QStringLiteral("squares.pdf"));
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
    }
};

LoadFixture& Fixture()
{
    static LoadFixture fixture;
    return fixture;
}

void AnnotationLoadPage(benchmark::State& state)
{
    KWBBench::App();
    LoadFixture& f = Fixture();
    if (!QFile::exists(f.path)) {
        state.SkipWithError("gs missing");
        return;
    }
    std::int64_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* doc = KWB::PdfDocument::CreateNew(f.path, QString(), QString(), nullptr);
        if (!doc) {
            state.SkipWithError("the page does not open");
            return;
        }
        auto view = std::make_unique<KWB::MainDocView>(doc);
        KWB::AnnotationController* controller = view->CreateAnnotationController();
        state.ResumeTiming();
        controller->LoadAnnotationsForPage(1);
        state.PauseTiming();
        items += controller->GetAnnotationItemList().size();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK(AnnotationLoadPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void AnnotationLoadPeerPdftoppm(benchmark::State& state)
{
    LoadFixture& f = Fixture();
    if (!QFile::exists(f.path)) {
        state.SkipWithError("gs missing");
        return;
    }
    const QString out = QDir(f.dir.path()).filePath(QStringLiteral("render"));
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                                           QStringLiteral("-f"), QStringLiteral("1"),
                                                           QStringLiteral("-l"), QStringLiteral("1"),
                                                           QStringLiteral("-png"), f.path, out}) != 0) {
            state.SkipWithError("pdftoppm missing or failed");
            return;
        }
    }
}
BENCHMARK(AnnotationLoadPeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
