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
// - FormDesignHostilePage: the same build and paint, plus one default name,
//   over a page of 300 text fields and the hostile ones: a widget listed
//   twice in /Annots and /Fields, two fields that are each other's /Parent
//   and kid, a field named "Text" and 100,000 digits, and a widget of an
//   unknown /FT; against PdftoppmHostilePage. It must stay in the same
//   range as the ordinary page, and the counters show that the 300 fields
//   are built.
//
//   kwb_bench --benchmark_filter='FormDesign|Pdftoppm(Design|Hostile)Page' --benchmark_out=form.txt --benchmark_out_format=console   (needs gs and pdftoppm)
// The application's log takes standard output over once a view opens, so
// the results are read from the --benchmark_out file.

#include "bench/kwb/BenchEngines.h"
#include "bench/kwb/FormBenchFixture.h"

#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/Model/Renderer.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;

namespace {

using FormBench::FormFixture;
using FormBench::ThousandFieldsForm;

using FormBench::kViewDpi;

// A Letter page of 300 text fields and the hostile ones, written by hand.
struct HostileForm {
    QTemporaryDir dir;
    QString path;
    bool written = false;

    HostileForm()
    {
        DOD::DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB,
                             DOD::DAL::CS_ISO_COATED_V2, true);
        const std::string widget = "/Type /Annot /Subtype /Widget /F 4 /DA (/Helv 9 Tf 0 g) ";
        std::vector<std::string> objects(7);
        objects[5] = "<< /Length 0 >>\nstream\n\nendstream";
        objects[6] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
        std::string fields, annots;
        auto add = [&](const std::string& body) {
            objects.push_back(body);
            return std::to_string(objects.size() - 1) + " 0 R ";
        };
        for (int i = 0; i < 300; ++i) {
            const int x = 20 + (i % 15) * 38, y = 740 - (i / 15) * 30;
            const std::string ref = add("<< " + widget + "/FT /Tx /T (f" + std::to_string(i) + ") /Rect [" +
                                        std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 34) +
                                        " " + std::to_string(y + 20) + "] /P 3 0 R >>");
            fields += ref;
            annots += ref;
        }
        // Listed twice in both arrays.
        const std::string twice = add("<< " + widget + "/FT /Tx /T (twice) /Rect [20 60 120 80] >>");
        fields += twice + twice;
        annots += twice + twice;
        // Each the other's parent and kid.
        const std::size_t a = objects.size(), b = a + 1;
        add("<< " + widget + "/FT /Tx /T (loopA) /Rect [140 60 240 80] /Parent " + std::to_string(b) +
            " 0 R /Kids [" + std::to_string(b) + " 0 R] >>");
        add("<< " + widget + "/Rect [260 60 360 80] /Parent " + std::to_string(a) + " 0 R /Kids [" +
            std::to_string(a) + " 0 R] >>");
        fields += std::to_string(a) + " 0 R ";
        annots += std::to_string(a) + " 0 R " + std::to_string(b) + " 0 R ";
        const std::string digits = add("<< " + widget + "/FT /Tx /T (Text" + std::string(100000, '7') +
                                       ") /Rect [380 60 480 80] >>");
        const std::string odd = add("<< " + widget + "/FT /Xyz /T (odd) /Rect [500 60 590 80] >>");
        fields += digits + odd;
        annots += digits + odd;
        objects[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>";
        objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
        objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Annots [" + annots +
                     "] >>";
        objects[4] = "<< /Fields [" + fields + "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 6 0 R >> >> >>";
        std::string pdf = "%PDF-1.7\n";
        std::vector<std::size_t> offsets(objects.size(), 0);
        for (std::size_t n = 1; n < objects.size(); ++n) {
            offsets[n] = pdf.size();
            pdf += std::to_string(n) + " 0 obj\n" + objects[n] + "\nendobj\n";
        }
        const std::size_t xref = pdf.size();
        pdf += "xref\n0 " + std::to_string(objects.size()) + "\n0000000000 65535 f \n";
        for (std::size_t n = 1; n < objects.size(); ++n) {
            char line[24];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[n]);
            pdf += line;
        }
        pdf += "trailer\n<< /Size " + std::to_string(objects.size()) + " /Root 1 0 R >>\nstartxref\n" +
               std::to_string(xref) + "\n%%EOF\n";
        path = QDir(dir.path()).filePath(QStringLiteral("hostile.pdf"));
        QFile file(path);
        written = file.open(QIODevice::WriteOnly) && file.write(pdf.data(), qint64(pdf.size())) == qint64(pdf.size());
    }
};

HostileForm& Hostile()
{
    static HostileForm form;
    return form;
}

// The document at `path` in a main view of a Letter page's size at 96 dpi,
// in form design.
std::unique_ptr<KWB::MainDocView> OpenPath(const QString& path)
{
    KWB::PdfDocument* doc = KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr);
    if (!doc)
        return nullptr;
    doc->InitializeForConversion();
    auto view = std::make_unique<KWB::MainDocView>(doc);
    view->resize(int(612 * kViewDpi / 72) + 40, int(792 * kViewDpi / 72) + 40);
    view->show();
    QApplication::processEvents();
    view->InitLayout();
    view->ScalePages(kViewDpi / 72);
    doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::PDFEdit,
                                    KWB::DocumentInteractionSubMode::EditAcroForms);
    // The view's own first renders (the page and its fields at both
    // scales) run on the render thread under the document's lock: they
    // end, and their results are taken, before anything is timed.
    if (KWB::Renderer* renderer = doc->GetRenderer()) {
        QElapsedTimer waited;
        waited.start();
        do
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        while (!renderer->IsIdle() && waited.elapsed() < 60000);
        QApplication::processEvents();
    }
    return view;
}

// The form opened in a main view of the page's size at 96 dpi.
std::unique_ptr<KWB::MainDocView> OpenView(const FormFixture& f)
{
    return OpenPath(f.path);
}

// Builds and paints the items of page 1 of `path` per iteration (taking
// them down is not timed), then `each` (timed too); the counters "built"
// and "counted" (the page's entries, inert ones included).
void BuildAndPaint(benchmark::State& state, const QString& path, const std::function<void(KWB::MainDocView&)>& each)
{
    KWBBench::App();
    std::unique_ptr<KWB::MainDocView> view = path.isEmpty() ? nullptr : OpenPath(path);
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
        if (each)
            each(*view);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["built"] = built;
    state.counters["counted"] = controller->GetNumberOfFormFields();
}

void FormDesignHostilePage(benchmark::State& state)
{
    HostileForm& f = Hostile();
    QString name;
    BuildAndPaint(state, f.written ? f.path : QString(), [&](KWB::MainDocView& view) {
        name = view.GetMainFormFieldControler()->GenerateDefaultFormName(KWB::FF_TEXT);
    });
    state.counters["nameLength"] = name.size();
}

// pdftoppm -r 96 of page 1 of `path` into `dir` per iteration.
void Pdftoppm(benchmark::State& state, const QString& path, const QTemporaryDir& dir)
{
    if (path.isEmpty()) {
        state.SkipWithError("no form (gs missing?)");
        return;
    }
    const QString out = QDir(dir.path()).filePath(QStringLiteral("pdftoppm-page"));
    for (auto _ : state)
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kViewDpi),
                                                       QStringLiteral("-singlefile"), path, out});
}

void PdftoppmHostilePage(benchmark::State& state)
{
    HostileForm& f = Hostile();
    Pdftoppm(state, f.written ? f.path : QString(), f.dir);
}

void FormDesignBuildAndPaint(benchmark::State& state)
{
    FormFixture& f = ThousandFieldsForm();
    BuildAndPaint(state, f.doc ? f.path : QString(), nullptr);
}

void FormDesignAlignAll(benchmark::State& state)
{
    KWBBench::App();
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
    Pdftoppm(state, f.doc ? f.path : QString(), f.dir);
}

} // namespace

BENCHMARK(FormDesignBuildAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FormDesignAlignAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PdftoppmDesignPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FormDesignHostilePage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PdftoppmHostilePage)->Unit(benchmark::kMillisecond)->UseRealTime();
