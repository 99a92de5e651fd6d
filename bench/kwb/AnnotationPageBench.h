#pragma once
// The two measurements of the annotation-page benchmarks: showing one page
// of a document in a view (its annotations loaded into page items and one
// paint of the page's area, 612 x 792 at 72 dpi) and pdftoppm rendering
// the same page at the same pixel size; and for the annotation benchmarks
// that measure part of that work, the view opened and closed and pdftoppm
// at 72 dpi.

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
#include <QStringList>

#include <memory>

namespace Corvanta {
namespace KWBBench {

// A view of the document at `path` with its annotation controller, for a
// benchmark that measures part of the work on it.
struct AnnotationView {
    KWB::PdfDocument* document = nullptr;
    std::unique_ptr<KWB::MainDocView> view;
    KWB::AnnotationController* controller = nullptr;
};

// False, with the benchmark skipped, when the document does not open.
inline bool OpenAnnotationView(benchmark::State& state, const QString& path, AnnotationView& opened)
{
    opened.document = KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr);
    if (!opened.document) {
        state.SkipWithError("the page does not open");
        return false;
    }
    opened.view = std::make_unique<KWB::MainDocView>(opened.document);
    opened.controller = opened.view->CreateAnnotationController();
    return true;
}

// The view closed and what it left to the event loop deleted.
inline void CloseAnnotationView(AnnotationView& opened)
{
    opened.view.reset();
    QApplication::processEvents();
}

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
        AnnotationView opened;
        if (!OpenAnnotationView(state, path, opened))
            return;
        state.ResumeTiming();
        opened.controller->LoadAnnotationsForPage(1);
        KWB::MainDocViewPageItem* page = opened.view->GetPageItem(1);
        QImage image(612, 792, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (page && page->scene()) {
            QPainter painter(&image);
            page->scene()->render(&painter, QRectF(image.rect()), page->sceneBoundingRect());
        }
        state.PauseTiming();
        items += opened.controller->GetAnnotationItemList().size();
        CloseAnnotationView(opened);
        state.ResumeTiming();
    }
    state.counters[counter] = benchmark::Counter(double(items), benchmark::Counter::kAvgIterations);
}

// pdftoppm rendering page 1 of `path` with `size` (its options for the
// pixel size) into `folder`.
inline void RunPdftoppm(benchmark::State& state, const QString& path, const QString& folder, QStringList size)
{
    if (path.isEmpty()) {
        state.SkipWithError("gs missing");
        return;
    }
    const QString out = QDir(folder).filePath(QStringLiteral("render"));
    size << QStringLiteral("-png") << path << out;
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("pdftoppm"), size) != 0) {
            state.SkipWithError("pdftoppm missing or failed");
            return;
        }
    }
}

// At the page size of ShowAnnotationPage.
inline void PdftoppmPage(benchmark::State& state, const QString& path, const QString& folder)
{
    RunPdftoppm(state, path, folder,
                {QStringLiteral("-scale-to-x"), QStringLiteral("612"), QStringLiteral("-scale-to-y"),
                 QStringLiteral("792")});
}

// Page 1 at 72 dpi.
inline void PdftoppmAt72(benchmark::State& state, const QString& path, const QString& folder)
{
    RunPdftoppm(state, path, folder,
                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1")});
}

} // namespace KWBBench
} // namespace Corvanta
