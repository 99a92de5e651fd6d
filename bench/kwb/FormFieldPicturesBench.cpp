// The pictures of a page's form fields against a reader's whole page: a
// Letter page of 300 filled text fields (Ghostscript widgets, filled
// through the models and saved, so that every widget has its appearance),
// all three pictures of every field through KWB::PdfPage::RenderFormFields
// at 150 dpi, against pdftoppm -r 150 of the same page (started as a
// program, its start-up included). Goal: at most 2.0 times pdftoppm (three
// pictures per field against one page image).
//
//   kwb_bench --benchmark_filter='FormField|PdftoppmForm'   (needs gs and pdftoppm)

#include "bench/kwb/FormBenchFixture.h"

#include "KWB/AcroForms/Model/TextAcroForm.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include "DOD/DAL/Initialize.h"
#include "converter/Initialize.h"
#include "textlayer/Library.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;

namespace {

using FormBench::Form;
using FormBench::FormFixture;

constexpr double kDpi = 150;

void FormFieldPictures(benchmark::State& state)
{
    FormFixture& f = Form();
    if (!f.doc) {
        state.SkipWithError("no form (gs missing?)");
        return;
    }
    const auto page = f.doc->GetPdfPage(1);
    int pictures = 0;
    for (auto _ : state) {
        const KWB::ImageVector images = page->RenderFormFields(kDpi / 72, 1, 1, QSize());
        pictures = 0;
        for (const QVector<QImage>& field : images)
            for (const QImage& image : field)
                pictures += !image.isNull();
        benchmark::DoNotOptimize(images.constData());
    }
    state.counters["pictures"] = pictures;
}

// What the models add to the library's drawing: a model per field and its
// three pictures allocated, nothing drawn.
void FormFieldModels(benchmark::State& state)
{
    FormFixture& f = Form();
    if (!f.doc) {
        state.SkipWithError("no form (gs missing?)");
        return;
    }
    const auto page = f.doc->GetPdfPage(1);
    for (auto _ : state) {
        KWB::ScopedLock lock(f.doc.get());
        for (quint32 i = 0; i < page->GetNumberOfFormFields(); ++i) {
            QVector<QImage> images(3);
            page->GetFormField(i)->CalculatePicturesSize(kDpi / 72, 1, 1, images);
            benchmark::DoNotOptimize(images.constData());
        }
    }
}

void PdftoppmFormPage(benchmark::State& state)
{
    FormFixture& f = Form();
    if (!f.doc) {
        state.SkipWithError("no form (gs missing?)");
        return;
    }
    const QString out = QDir(f.dir.path()).filePath(QStringLiteral("page"));
    for (auto _ : state)
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi),
                                                       QStringLiteral("-singlefile"), f.path, out});
}

} // namespace

BENCHMARK(FormFieldPictures)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FormFieldModels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PdftoppmFormPage)->Unit(benchmark::kMillisecond)->UseRealTime();
