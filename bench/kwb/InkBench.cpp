// Building and painting the page item of one ink annotation of 100,000
// points (its model, its hit bands, its preview and one paint of the page
// at 72 dpi) against pdftoppm rendering the same page at the same pixel
// size. Goal: the item at most the time pdftoppm takes.
//
//   kwb_bench --benchmark_filter=Ink   (needs pdftoppm)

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

// One 612 x 792 page whose only annotation is an ink of a zigzag stroke.
QByteArray InkPage(int points)
{
    QByteArray stroke;
    // A point takes at most 14 bytes here, such as "589.994 500.0 " with its trailing space, so 16
    // per point covers the whole stroke without the array growing on the way.
    stroke.reserve(points * 16);
    // x climbs from 20 to just under 590 while y alternates between 300 and 500, which keeps the
    // stroke inside /Rect. With 100,000 points the step is 0.0057, so three decimals are needed to
    // keep neighbours apart: 20.000, 20.006, 20.011.
    for (int i = 0; i < points; ++i)
        stroke += QByteArray::number(20 + 570.0 * i / points, 'f', 3) + ' ' +
                  QByteArray::number(300 + (i % 2) * 200, 'f', 1) + ' ';
    // The position in this array sets the object number (index 0 becomes object 1), and the
    // references in the texts rely on that order. The annotation has no /AP entry, so its stroke
    // exists only as the /InkList points.
    const QByteArray objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Ink /Rect [20 300 590 500] /P 3 0 R /C [0 0 1] /InkList [[" + stroke + "]] >>",
    };
    QByteArray pdf = "%PDF-1.7\n";
    QVector<int> offsets;
    for (int i = 0; i < 4; ++i) {
        // Taken before the object's text is appended, so that the offset points at its "N 0 obj"
        // line.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    // A cross-reference entry must be exactly 20 bytes long: ten digits, then ten more characters
    // counting the space before the newline.
    for (const int offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

struct InkFixture {
    QTemporaryDir dir;
    QString path;

    InkFixture()
    {
        KWBBench::StartEngines();
        path = QDir(dir.path()).filePath(QStringLiteral("ink.pdf"));
        QFile file(path);
        // An empty path is the mark of failure that both benchmarks test before they start.
        if (!file.open(QIODevice::WriteOnly) || file.write(InkPage(100000)) < 0)
            path.clear();
    }
};

InkFixture& Fixture()
{
    static InkFixture fixture;
    return fixture;
}

void InkItemBuildAndPaint(benchmark::State& state)
{
    KWBBench::App();
    InkFixture& f = Fixture();
    if (f.path.isEmpty()) {
        state.SkipWithError("the fixture could not be written");
        return;
    }
    for (auto _ : state) {
        // Opening the document and making its view and controller stay off the clock; loading the
        // annotations, creating the image and painting are timed.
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
        KWB::MainDocViewPageItem* page = view->GetPageItem(1);
        QImage image(612, 792, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (page && page->scene()) {
            QPainter painter(&image);
            // Maps the page item's scene rectangle onto the whole image, one pixel per point. The
            // painter goes out of scope with this block, so painting ends before the clock is
            // stopped.
            page->scene()->render(&painter, QRectF(image.rect()), page->sceneBoundingRect());
        }
        state.PauseTiming();
        // A round without the ink's item would have timed an almost empty page, so it is reported
        // as an error and gives no figure.
        if (controller->GetAnnotationItemList().size() != 1) {
            state.SkipWithError("the ink has no page item");
            return;
        }
        // The view takes the document with it. Events left by the teardown are then handled while
        // the clock is still stopped.
        view.reset();
        QApplication::processEvents();
        // The clock must run again before the next round, which begins by pausing it.
        state.ResumeTiming();
    }
}
BENCHMARK(InkItemBuildAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void InkPeerPdftoppm(benchmark::State& state)
{
    InkFixture& f = Fixture();
    if (f.path.isEmpty()) {
        state.SkipWithError("the fixture could not be written");
        return;
    }
    const QString out = QDir(f.dir.path()).filePath(QStringLiteral("render"));
    for (auto _ : state) {
        // The call waits for the process and returns a negative value if it cannot start or
        // crashes, so one test covers a missing tool and a failed run. Process start and PNG
        // writing are part of the measured time.
        if (QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-scale-to-x"), QStringLiteral("612"), QStringLiteral("-scale-to-y"),
                               QStringLiteral("792"), QStringLiteral("-png"), f.path, out}) != 0) {
            state.SkipWithError("pdftoppm missing or failed");
            return;
        }
    }
}
BENCHMARK(InkPeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
