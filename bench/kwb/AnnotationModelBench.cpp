// Reading annotations through the application's models against qpdf's JSON
// of the same file: a Ghostscript document of 2,000 annotations on ten
// pages, opened and every annotation's key, rectangle, colour, contents,
// title and opacity read through the models, against one `qpdf --json` run
// over the file. Goal: the models at most the time qpdf takes.
//
//   kwb_bench --benchmark_filter=Annotation   (needs gs and qpdf on the PATH)

#include "KWB/Annotations/Model/MarkupAnnotation.h"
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

// Writes a PostScript source with pdfmark annotations, lets gs turn it into a PDF, and times two
// readers of that file: the application's models in this process, and a separate qpdf process.
// Fixture() builds the file on its first call, ahead of the timed loop, and hands the same one to
// both benchmarks. The file lies in a QTemporaryDir, which is removed when the static fixture is
// destroyed at program exit, so the path serves all runs.
struct AnnotationFixture {
    QTemporaryDir dir;
    QString path;

    AnnotationFixture()
    {
        // The engines count their starts, so the render benchmark of this
        // program may start them too.
        if (!TDL::IsInitialized())
            TDL::Initialize();
        DOD::DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB,
                             DOD::DAL::CS_ISO_COATED_V2, true);
        VUD::Initialize({QString::fromUtf8(CORVANTA_DATA_DIR).toStdWString()}, L"", nullptr);
        // Taken in turn by i % 4, which gives 50 of each kind on a page and 500 in the source.
        const char* const kinds[] = {
            "/Subtype /Text /T (Reviewer) /CA 0.8",
            "/Subtype /Square /T (Reviewer) /C [0 0 1]",
            "/Subtype /Highlight /QuadPoints [10 30 60 30 10 10 60 10] /C [1 1 0]",
            "/Subtype /FreeText /DA (/Helv 10 Tf 0 g) /C [0.5]",
        };
        QByteArray ps = "%!PS\n";
        for (int page = 0; page < 10; ++page) {
            for (int i = 0; i < 200; ++i) {
                // 20 columns 28 apart and 10 rows 70 apart: i = 199 lands at x = 20 + 19 * 28 =
                // 552, y = 20 + 9 * 70 = 650, and its rectangle ends at (577, 710).
                const QByteArray x = QByteArray::number(20 + (i % 20) * 28), y = QByteArray::number(20 + (i / 20) * 70);
                ps += "[ /Rect [" + x + " " + y + " " + QByteArray::number(x.toInt() + 25) + " " +
                      QByteArray::number(y.toInt() + 60) + "] /Contents (note " + QByteArray::number(page * 200 + i) +
                      ") " + kinds[i % 4] + " /ANN pdfmark\n";
            }
            ps += "showpage\n";
        }
        const QString source = QDir(dir.path()).filePath(QStringLiteral("annots.ps"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(ps);
        file.close();
        path = QDir(dir.path()).filePath(QStringLiteral("annots.pdf"));
        // execute waits for gs to end, so its work is done when the constructor returns. -dNOPAUSE
        // and -dBATCH keep gs from waiting for input between pages and after the last.
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
    }
};

AnnotationFixture& Fixture()
{
    static AnnotationFixture fixture;
    return fixture;
}

void AnnotationModelsRead(benchmark::State& state)
{
    AnnotationFixture& f = Fixture();
    std::int64_t read = 0;
    for (auto _ : state) {
        // Opened anew in each iteration, so opening and closing the document are part of the time.
        std::unique_ptr<KWB::PdfDocument> doc(KWB::PdfDocument::CreateNew(f.path, QString(), QString(), nullptr));
        if (!doc) {
            state.SkipWithError("the document does not open");
            return;
        }
        for (quint32 n = 1; n <= doc->GetPageCount(); ++n) {
            const auto annotations = doc->GetPdfPage(n)->GetAnnotations();
            for (const KWB::AnnotationPtr& annotation : *annotations) {
                benchmark::DoNotOptimize(annotation->GetAnnotationInfo());
                benchmark::DoNotOptimize(annotation->GetBoundingRect());
                benchmark::DoNotOptimize(annotation->GetColor());
                benchmark::DoNotOptimize(annotation->GetAnnotationContent());
                // Title and opacity are read only from markup annotations; for others the cast
                // gives null.
                if (const auto* markup = dynamic_cast<KWB::MarkupAnnotation*>(annotation.get())) {
                    benchmark::DoNotOptimize(markup->GetTitle());
                    benchmark::DoNotOptimize(markup->GetOpacity());
                }
                ++read;
            }
        }
    }
    // The count already runs over all iterations, so it is not multiplied by their number.
    state.SetItemsProcessed(read);
}

void AnnotationQpdfJson(benchmark::State& state)
{
    AnnotationFixture& f = Fixture();
    for (auto _ : state) {
        QProcess qpdf;
        qpdf.setStandardOutputFile(QProcess::nullDevice());
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), f.path});
        // waitForFinished is false when qpdf does not start or runs past 60 seconds; it is tested
        // first because the exit code has a meaning only after a finished run.
        if (!qpdf.waitForFinished(60000) || qpdf.exitCode() != 0) {
            state.SkipWithError("qpdf failed");
            return;
        }
    }
}

BENCHMARK(AnnotationModelsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(AnnotationQpdfJson)->Unit(benchmark::kMillisecond);

} // namespace
