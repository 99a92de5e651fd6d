// Building and painting the page items of a page of 2,000 links at 100%
// (the models, the link items with their borders, one paint of every item
// into an image of the page's size) against pdftoppm rendering the same
// page at the view's resolution (72 dpi at 100%). Goal: at most 1.0x.
//
//   kwb_bench --benchmark_filter=LinkItems   (needs gs and pdftoppm)

#include "BenchEngines.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;

namespace {

QApplication& LinkApp()
{
    static int argc = 1;
    static char name[] = "kwb_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct LinkFixture {
    QTemporaryDir dir;
    QString path;

    LinkFixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
        for (int i = 0; i < 2000; ++i) {
            const int x = 6 + (i % 50) * 12, y = 6 + (i / 50) * 19;
            const char* border = i % 3 == 0 ? "/Border [0 0 1]" : i % 3 == 1 ? "/Border [0 0 2 [3 2]]" : "/Border [0 0 0]";
            ps += "[ /Rect [" + QByteArray::number(x) + " " + QByteArray::number(y) + " " + QByteArray::number(x + 10) +
                  " " + QByteArray::number(y + 16) + "] " + border + " /Color [0 0 1] /URI (https://example.org/" +
                  QByteArray::number(i) + ") /Subtype /Link /ANN pdfmark\n";
        }
        ps += "showpage\n";
        const QString source = QDir(dir.path()).filePath(QStringLiteral("links.ps"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(ps);
        file.close();
        path = QDir(dir.path()).filePath(QStringLiteral("links.pdf"));
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
    }
};

LinkFixture& Links()
{
    static LinkFixture fixture;
    return fixture;
}

void LinkItemsBuildAndPaint(benchmark::State& state)
{
    LinkApp();
    LinkFixture& f = Links();
    if (!QFile::exists(f.path)) {
        state.SkipWithError("gs missing");
        return;
    }
    std::int64_t items = 0;
    QImage image(612, 792, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        auto* doc = KWB::PdfDocument::CreateNew(f.path, QString(), QString(), nullptr);
        if (!doc) {
            state.SkipWithError("the page does not open");
            return;
        }
        auto view = std::make_unique<KWB::MainDocView>(doc);
        KWB::AnnotationController* controller = view->CreateAnnotationController();
        image.fill(Qt::white);
        state.ResumeTiming();
        controller->LoadAnnotationsForPage(1);
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        for (KWB::AnnotationViewItem* item : controller->GetAnnotationItemList()) {
            painter.save();
            painter.setTransform(item->sceneTransform());
            item->paint(&painter, &option, nullptr);
            painter.restore();
        }
        painter.end();
        state.PauseTiming();
        items += controller->GetAnnotationItemList().size();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = benchmark::Counter(double(items), benchmark::Counter::kAvgIterations);
}
BENCHMARK(LinkItemsBuildAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void LinkItemsPeerPdftoppm(benchmark::State& state)
{
    LinkFixture& f = Links();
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
BENCHMARK(LinkItemsPeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
