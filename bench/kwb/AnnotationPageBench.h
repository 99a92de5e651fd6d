#pragma once
// The two measurements of the annotation-page benchmarks: showing one page
// of a document in a view (its annotations loaded into page items and one
// paint of the page's area, 612 x 792 at 72 dpi) and pdftoppm rendering
// the same page at the same pixel size.

#include "BenchEngines.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <memory>

namespace Corvanta {
namespace KWBBench {

// `counter`: the name of the per-iteration count of page items.
inline void ShowAnnotationPage(benchmark::State& state, const QString& path, const char* counter)
{
    App();
    if (path.isEmpty()) {
        state.SkipWithError("gs missing");
        return;
    }
    std::int64_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* doc = KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr);
        if (!doc) {
            state.SkipWithError("the page does not open");
            return;
        }
        auto view = std::make_unique<KWB::MainDocView>(doc);
        KWB::AnnotationController* controller = view->CreateAnnotationController();
        state.ResumeTiming();
        controller->LoadAnnotationsForPage(1);
        KWB::MainDocViewPageItem* page = view->GetPageItem(1);
        QImage image(612, 792, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (page && page->scene()) {
            QPainter painter(&image);
            page->scene()->render(&painter, QRectF(image.rect()), page->sceneBoundingRect());
        }
        state.PauseTiming();
        items += controller->GetAnnotationItemList().size();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters[counter] = benchmark::Counter(double(items), benchmark::Counter::kAvgIterations);
}

// Renders into `folder`.
inline void PdftoppmPage(benchmark::State& state, const QString& path, const QString& folder)
{
    if (path.isEmpty()) {
        state.SkipWithError("gs missing");
        return;
    }
    const QString out = QDir(folder).filePath(QStringLiteral("render"));
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-scale-to-x"), QStringLiteral("612"), QStringLiteral("-scale-to-y"),
                               QStringLiteral("792"), QStringLiteral("-png"), path, out}) != 0) {
            state.SkipWithError("pdftoppm missing or failed");
            return;
        }
    }
}

} // namespace KWBBench
} // namespace Corvanta
