// Showing one page of 500 polylines of 200 vertices each in a document
// view (the models, their page items and one paint of the page at 72 dpi)
// against pdftoppm rendering the same page at the same pixel size. Goal: the
// view at most the time pdftoppm takes.
//
//   kwb_bench --benchmark_filter=OpenShape   (needs gs and pdftoppm)

#include "BenchEngines.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;

namespace {

struct OpenShapeFixture {
    QTemporaryDir dir;
    QString path;

    OpenShapeFixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
        for (int i = 0; i < 500; ++i) {
            const double x0 = 10 + (i % 20) * 29.5, y0 = 10 + (i / 20) * 30.0;
            QByteArray vertices;
            for (int k = 0; k < 200; ++k)
                vertices += QByteArray::number(x0 + k * 0.12, 'f', 2) + " " +
                            QByteArray::number(y0 + (k % 2) * 20, 'f', 2) + " ";
            ps += "[ /Rect [" + QByteArray::number(x0 - 2) + " " + QByteArray::number(y0 - 2) + " " +
                  QByteArray::number(x0 + 26) + " " + QByteArray::number(y0 + 22) + "] /Subtype /PolyLine /Vertices [" +
                  vertices + "] /LE [/OpenArrow /ClosedArrow] /IC [0 1 0] /C [1 0 0] /ANN pdfmark\n";
        }
        ps += "showpage\n";
        path = KWBBench::GhostscriptPdf(dir.path(), QStringLiteral("polylines"), ps);
    }
};

OpenShapeFixture& Fixture()
{
    static OpenShapeFixture fixture;
    return fixture;
}

void OpenShapeShowPage(benchmark::State& state)
{
    KWBBench::App();
    OpenShapeFixture& f = Fixture();
    if (f.path.isEmpty()) {
        state.SkipWithError("gs missing");
        return;
    }
    std::int64_t polylines = 0;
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
        // One paint of the annotations over the page's area, 612 x 792.
        KWB::MainDocViewPageItem* page = view->GetPageItem(1);
        QImage image(612, 792, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (page && page->scene()) {
            QPainter painter(&image);
            page->scene()->render(&painter, QRectF(image.rect()), page->sceneBoundingRect());
        }
        state.PauseTiming();
        polylines += controller->GetAnnotationItemList().size();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["polylines"] = benchmark::Counter(double(polylines), benchmark::Counter::kAvgIterations);
}
BENCHMARK(OpenShapeShowPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenShapePeerPdftoppm(benchmark::State& state)
{
    OpenShapeFixture& f = Fixture();
    if (f.path.isEmpty()) {
        state.SkipWithError("gs missing");
        return;
    }
    const QString out = QDir(f.dir.path()).filePath(QStringLiteral("render"));
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-scale-to-x"), QStringLiteral("612"), QStringLiteral("-scale-to-y"),
                               QStringLiteral("792"), QStringLiteral("-png"), f.path, out}) != 0) {
            state.SkipWithError("pdftoppm missing or failed");
            return;
        }
    }
}
BENCHMARK(OpenShapePeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
