// The live items of a page's form fields against a reader's whole page: the
// 300 filled text fields of FormBenchFixture.h at the view's resolution
// (96 dpi), each with its model, its three pictures, its background item,
// its text item with the editor filled from the model and its outline,
// built on a scene and painted once, against pdftoppm -r 96 of the same
// page (started as a program, its start-up included). Taking the page
// down again is not timed. Goal: at most 2.0 times pdftoppm.
//
//   kwb_bench --benchmark_filter='FormFieldItems|PdftoppmItemsPage'   (needs gs and pdftoppm)

#include "bench/kwb/BenchEngines.h"
#include "bench/kwb/FormBenchFixture.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/FormFieldsPrediction.h"
#include "KWB/AcroForms/TextEditFormFieldItem.h"
#include "KWB/Model/Lockable.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainter>

#include <memory>

using namespace Corvanta;

namespace {

using FormBench::Form;
using FormBench::FormFixture;

using FormBench::kViewDpi;

void FormFieldItems(benchmark::State& state)
{
    KWBBench::App();
    FormFixture& f = Form();
    if (!f.doc) {
        state.SkipWithError("no form (gs missing?)");
        return;
    }
    const auto page = f.doc->GetPdfPage(1);
    const double zoom = kViewDpi / 72;
    const QSizeF size(612 * zoom, 792 * zoom);
    QImage target(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    int items = 0;
    // Where the time goes: the pictures, the items, the painting.
    double picturesMs = 0, itemsMs = 0, paintMs = 0;
    for (auto _ : state) {
        // Page-item coordinates: the page's user space with y negated.
        const QRectF bounds(QPointF(0, -size.height()), size);
        auto scene = std::make_unique<QGraphicsScene>(bounds);
        auto* pageItem = new QGraphicsRectItem(bounds);
        scene->addItem(pageItem);
        auto* formLayer = new QGraphicsRectItem(pageItem);
        auto* outlineLayer = new QGraphicsRectItem(pageItem);
        formLayer->setPen(Qt::NoPen);
        outlineLayer->setPen(Qt::NoPen);
        auto controller = std::make_unique<KWB::FormFieldsControler>();
        // The render thread's part: every field's three pictures.
        QElapsedTimer clock;
        clock.start();
        const KWB::ImageVector pictures = page->RenderFormFields(zoom, 1, 1, QSize());
        picturesMs += clock.restart();
        items = 0;
        // The models from one walk of the page's fields, as the page
        // controller reads them.
        const QVector<KWB::AcroFormPtr> models = page->GetFormFields();
        for (quint32 i = 0; i < static_cast<quint32>(models.size()); ++i) {
            auto text = std::dynamic_pointer_cast<KWB::TextAcroForm>(models.at(static_cast<int>(i)));
            if (!text)
                continue;
            auto* background = new KWB::BackgroundWidgetItem(formLayer);
            auto* item = new KWB::TextEditFormFieldItem(false, controller.get(), background, text, formLayer);
            auto* outline = new KWB::FormFieldsPrediction(controller.get(), outlineLayer);
            outline->SetOrderNumber(i);
            item->SetPrediction(outline);
            const QRectF user = text->GetGeometry();
            item->SetGeometry(QRectF(user.x() * zoom, user.y() * zoom, user.width() * zoom, user.height() * zoom));
            if (i < static_cast<quint32>(pictures.size()))
                item->Repaint(pictures.at(static_cast<int>(i)));
            ++items;
        }
        itemsMs += clock.restart();
        target.fill(Qt::white);
        QPainter painter(&target);
        scene->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
        paintMs += clock.restart();
        // Taking the page down is not timed.
        state.PauseTiming();
        scene.reset();
        controller.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = items;
    state.counters["pictures_ms"] = benchmark::Counter(picturesMs, benchmark::Counter::kAvgIterations);
    state.counters["items_ms"] = benchmark::Counter(itemsMs, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
}

void PdftoppmItemsPage(benchmark::State& state)
{
    FormFixture& f = Form();
    if (!f.doc) {
        state.SkipWithError("no form (gs missing?)");
        return;
    }
    const QString out = QDir(f.dir.path()).filePath(QStringLiteral("view-page"));
    for (auto _ : state)
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kViewDpi),
                                                       QStringLiteral("-singlefile"), f.path, out});
}

} // namespace

BENCHMARK(FormFieldItems)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PdftoppmItemsPage)->Unit(benchmark::kMillisecond)->UseRealTime();
