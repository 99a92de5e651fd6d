// Form design on a page of 1,000 text fields (FormBenchFixture.h) in a main
// view offscreen at 96 dpi:
// - FormDesignBuildAndPaint: the page's form-field controller builds every
//   field's item, background, outline and hover frame with its pictures
//   (one read of the page's fields), and the view's scene is painted once;
//   taking the items down again is not timed;
// - FormDesignAlignAll: one "align left" of all 1,000 selected fields
//   through the view's undo stack, the document snapshot included, with the
//   items placed anew; the undo that follows is not timed;
// - PdftoppmDesignPage: pdftoppm -r 96 of the same page (started as a
//   program, its start-up included).
// Goal: each of the first two at most 2.0 times the third.
//
//   kwb_bench --benchmark_filter='FormDesign|PdftoppmDesignPage'   (needs gs and pdftoppm)

#include "bench/kwb/FormBenchFixture.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QPainter>

#include <memory>

using namespace Corvanta;

namespace {

using FormBench::FormFixture;
using FormBench::ThousandFieldsForm;

constexpr double kViewDpi = 96;

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "kwb_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv); // lives as long as the program
}

// The form opened in a main view of the page's size at 96 dpi.
std::unique_ptr<KWB::MainDocView> OpenView(const FormFixture& f)
{
    KWB::PdfDocument* doc = KWB::PdfDocument::CreateNew(f.path, QString(), QString(), nullptr);
    if (!doc)
        return nullptr;
    doc->InitializeForConversion();
    auto view = std::make_unique<KWB::MainDocView>(doc); // owns the document
    view->resize(int(612 * kViewDpi / 72) + 40, int(792 * kViewDpi / 72) + 40);
    view->show();
    QApplication::processEvents();
    view->InitLayout();
    view->ScalePages(kViewDpi / 72);
    doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::PDFEdit,
                                    KWB::DocumentInteractionSubMode::EditAcroForms);
    return view;
}

void FormDesignBuildAndPaint(benchmark::State& state)
{
    EnsureApplication();
    FormFixture& f = ThousandFieldsForm();
    std::unique_ptr<KWB::MainDocView> view = f.doc ? OpenView(f) : nullptr;
    KWB::MainDocViewPageItem* page = view ? view->GetPageItem(1) : nullptr;
    KWB::FormFieldsControler* controller = page ? page->GetFormFieldsControler() : nullptr;
    if (!controller) {
        state.SkipWithError("no form (gs missing?)");
        return;
    }
    QGraphicsScene* scene = view->GetGraphicsView()->scene();
    QImage target(page->boundingRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    int built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<quint32> all;
        for (quint32 n = 0; n < controller->GetNumberOfFormFields(); ++n)
            all << n;
        controller->DeleteAcroForms(all, true);
        state.ResumeTiming();
        built = controller->InsertAcroForms(false, false);
        target.fill(Qt::white);
        QPainter painter(&target);
        scene->render(&painter, QRectF(), page->sceneBoundingRect());
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["fields"] = built;
}

void FormDesignAlignAll(benchmark::State& state)
{
    EnsureApplication();
    FormFixture& f = ThousandFieldsForm();
    std::unique_ptr<KWB::MainDocView> view = f.doc ? OpenView(f) : nullptr;
    KWB::MainDocViewPageItem* page = view ? view->GetPageItem(1) : nullptr;
    KWB::FormFieldsControler* controller = page ? page->GetFormFieldsControler() : nullptr;
    if (!controller || controller->GetNumberOfFormFields() == 0) {
        state.SkipWithError("no form (gs missing?)");
        return;
    }
    KWB::MainFormFieldsControler* main = view->GetMainFormFieldControler();
    controller->SelectAllFormFields();
    KWB::UndoStack* stack = view->GetUndoStack();
    int selected = controller->GetSelectedFields().size();
    for (auto _ : state) {
        main->AlignFormFieldsToLeftEdge();
        state.PauseTiming();
        if (stack->Count() == 0) {
            state.SkipWithError("the align made no step");
            break;
        }
        stack->Undo();
        state.ResumeTiming();
    }
    state.counters["fields"] = selected;
}

void PdftoppmDesignPage(benchmark::State& state)
{
    FormFixture& f = ThousandFieldsForm();
    if (!f.doc) {
        state.SkipWithError("no form (gs missing?)");
        return;
    }
    const QString out = QDir(f.dir.path()).filePath(QStringLiteral("design-page"));
    for (auto _ : state)
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kViewDpi),
                                                       QStringLiteral("-singlefile"), f.path, out});
}

} // namespace

BENCHMARK(FormDesignBuildAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FormDesignAlignAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PdftoppmDesignPage)->Unit(benchmark::kMillisecond)->UseRealTime();
