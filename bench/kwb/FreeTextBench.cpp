// Moving every one of 500 free texts of a page (each move regenerates the
// annotation's appearance) and saving the document, against pdftoppm
// rendering the same page at 72 dpi. Goal: moves and save at most the time
// pdftoppm takes.
//
//   kwb_bench --benchmark_filter=FreeText   (needs gs and pdftoppm)

#include "AnnotationPageBench.h"

#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/Model/FreeTextAnnotation.h"

#include <QTemporaryDir>

using namespace Corvanta;

namespace {

// Makes the one-page source that both benchmarks read. An empty path means that no PDF was made,
// which the move benchmark tests before its loop.
struct FreeTextFixture {
    QTemporaryDir dir;
    QString path;

    FreeTextFixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
        for (int i = 0; i < 500; ++i) {
            // Twenty boxes to a row at a pitch of 30, each 28 wide and high, so neighbours stay 2
            // points apart. The last, i = 499, is column 19 of row 24: it starts at (580, 730) and
            // ends at (608, 758), still inside the 612 by 792 page.
            const int x = 10 + (i % 20) * 30, y = 10 + (i / 20) * 30;
            const QByteArray n = QByteArray::number(i);
            // The three /CL points climb diagonally inside the box: for i = 21 they are (42, 42),
            // (48, 48) and (54, 54).
            ps += "[ /Rect [" + QByteArray::number(x) + " " + QByteArray::number(y) + " " +
                  QByteArray::number(x + 28) + " " + QByteArray::number(y + 28) + "] /Subtype /FreeText " +
                  "/DA (/Helv 12 Tf 0 g) /CL [" + QByteArray::number(x + 2) + " " + QByteArray::number(y + 2) + " " +
                  QByteArray::number(x + 8) + " " + QByteArray::number(y + 8) + " " + QByteArray::number(x + 14) +
                  " " + QByteArray::number(y + 14) + "] /LE /OpenArrow /Contents (t" + n + ") /ANN pdfmark\n";
        }
        ps += "showpage\n";
        path = KWBBench::GhostscriptPdf(dir.path(), QStringLiteral("freetexts"), ps);
    }
};

FreeTextFixture& Fixture()
{
    static FreeTextFixture fixture;
    return fixture;
}

void FreeTextMoveAllAndSave(benchmark::State& state)
{
    KWBBench::App();
    FreeTextFixture& f = Fixture();
    if (f.path.isEmpty()) {
        state.SkipWithError("gs missing");
        return;
    }
    const QString target = QDir(f.dir.path()).filePath(QStringLiteral("moved.pdf"));
    std::int64_t moved = 0;
    for (auto _ : state) {
        // Every iteration opens the source afresh, untimed, so the moves do not add up from one
        // pass to the next.
        state.PauseTiming();
        KWBBench::AnnotationView opened;
        if (!KWBBench::OpenAnnotationView(state, f.path, opened))
            return;
        // Loads page 1's annotations before the timed loop walks the controller's item list.
        opened.controller->LoadAnnotationsForPage(1);
        state.ResumeTiming();
        for (KWB::AnnotationViewItem* item : opened.controller->GetAnnotationItemList())
            if (auto model = std::dynamic_pointer_cast<KWB::FreeTextAnnotation>(item->GetAnnotation())) {
                model->MoveAnnotation(QPointF(1.0, 0.0));
                ++moved;
            }
        KWB::Error error;
        // Saving to a second file leaves the source unchanged for later iterations and for
        // pdftoppm.
        opened.document->SaveTo(target, &error);
        state.PauseTiming();
        KWBBench::CloseAnnotationView(opened);
        state.ResumeTiming();
    }
    // The sum is divided by the iterations: 1,500 moves in three passes show as 500. A lower
    // figure means that some free texts were not reached.
    state.counters["moved"] = benchmark::Counter(double(moved), benchmark::Counter::kAvgIterations);
}
BENCHMARK(FreeTextMoveAllAndSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void FreeTextPeerPdftoppm(benchmark::State& state)
{
    FreeTextFixture& f = Fixture();
    KWBBench::PdftoppmAt72(state, f.path, f.dir.path());
}
BENCHMARK(FreeTextPeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
