// Painting a page with 1,000 highlights and 1,000 sticky notes in a document
// view (the page items of the annotation controller, drawn into a picture of
// the page's size at 72 dpi) against pdftoppm rendering the same page at the
// same pixel size. Goal: the painting at most the time pdftoppm takes.
//
//   kwb_bench --benchmark_filter=MarkupPaint   (needs gs and pdftoppm)

#include "BenchEngines.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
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

// QApplication keeps references to argc and argv, so they are static like the application itself.
// The platform variable has to be set before the application is constructed, since Qt picks its
// platform plugin there; "offscreen" needs no display.
QApplication& PaintApp()
{
    static int argc = 1;
    static char name[] = "kwb_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct MarkupFixture {
    QTemporaryDir dir;
    QString path;

    MarkupFixture()
    {
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n/Helvetica findfont 8 scalefont setfont\n";
        // Each round adds one word, a highlight over it and one note. The highlights form 20
        // columns by 50 rows, 30 by 15 points apart; being 26 by 8 they do not touch each other,
        // and the last one ends at (606, 753), inside the page.
        for (int i = 0; i < 1000; ++i) {
            const int x = 10 + (i % 20) * 30, y = 10 + (i / 20) * 15;
            const QByteArray r = QByteArray::number(x) + " " + QByteArray::number(y) + " " +
                                 QByteArray::number(x + 26) + " " + QByteArray::number(y + 8);
            ps += QByteArray::number(x) + " " + QByteArray::number(y + 1) + " moveto (word) show\n";
            // The corners go top left, top right, bottom left, bottom right. For i = 21, x is 40
            // and y is 25, giving 40 33 66 33 40 25 66 25.
            ps += "[ /Rect [" + r + "] /Subtype /Highlight /QuadPoints [" + QByteArray::number(x) + " " +
                  QByteArray::number(y + 8) + " " + QByteArray::number(x + 26) + " " + QByteArray::number(y + 8) +
                  " " + QByteArray::number(x) + " " + QByteArray::number(y) + " " + QByteArray::number(x + 26) + " " +
                  QByteArray::number(y) + "] /C [1 1 0] /CA 0.5 /ANN pdfmark\n";
            // The notes have a grid of their own, 40 columns by 25 rows, and the last one ends at
            // (609, 744). For i = 41 the corner is (27, 42).
            const int nx = 12 + (i % 40) * 15, ny = 12 + (i / 40) * 30;
            ps += "[ /Rect [" + QByteArray::number(nx) + " " + QByteArray::number(ny) + " " +
                  QByteArray::number(nx + 12) + " " + QByteArray::number(ny + 12) +
                  "] /Subtype /Text /Name /Comment /C [0 0.5 1] /ANN pdfmark\n";
        }
        ps += "showpage\n";
        const QString source = QDir(dir.path()).filePath(QStringLiteral("markups.ps"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(ps);
        // Closing flushes the PostScript to disk before gs reads it.
        file.close();
        // Set whether or not gs succeeds, which is why the benchmarks test that the file exists
        // and not that the path is filled.
        path = QDir(dir.path()).filePath(QStringLiteral("markups.pdf"));
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
    }
};

MarkupFixture& Fixture()
{
    static MarkupFixture fixture;
    return fixture;
}

// Loads the page once, ahead of the loop, so the rounds time painting alone. The items are painted
// by direct calls in list order, without going through the scene's own rendering.
void MarkupPaintPage(benchmark::State& state)
{
    PaintApp();
    MarkupFixture& f = Fixture();
    if (!QFile::exists(f.path)) {
        state.SkipWithError("gs missing");
        return;
    }
    auto* doc = KWB::PdfDocument::CreateNew(f.path, QString(), QString(), nullptr);
    if (!doc) {
        state.SkipWithError("the page does not open");
        return;
    }
    auto view = std::make_unique<KWB::MainDocView>(doc);
    KWB::AnnotationController* controller = view->CreateAnnotationController();
    controller->LoadAnnotationsForPage(1);
    const QVector<KWB::AnnotationViewItem*> items = controller->GetAnnotationItemList();
    // 1,000 highlights and 1,000 notes are expected; with fewer, the painting would look cheaper
    // than it is. Additional items are accepted.
    if (items.size() < 2000) {
        state.SkipWithError("the annotations did not load");
        return;
    }
    KWB::MainDocViewPageItem* page = view->GetPageItem(1);
    // The page's size in pixels at 72 dpi: one pixel per point.
    const QRectF pageRect = page->boundingRect();
    QImage image(QSize(612, 792), QImage::Format_ARGB32_Premultiplied);
    QStyleOptionGraphicsItem option;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        // The call made last acts on the points first: the translation brings the page's top left
        // corner to the origin, then the scale fits the page to the image. A page rectangle 1224
        // wide starting at -5 would have x = 1219 moved to 1224 and scaled to 612.
        painter.scale(612.0 / pageRect.width(), 792.0 / pageRect.height());
        painter.translate(-pageRect.topLeft());
        for (KWB::AnnotationViewItem* item : items) {
            painter.save();
            // In Qt the left factor of a product applies first, so a point goes from the item to
            // the page and then to the image. The restore at the end of each pass brings back the
            // page transform that this product needs.
            painter.setTransform(item->itemTransform(page) * painter.transform());
            item->paint(&painter, &option, nullptr);
            painter.restore();
        }
        painter.end();
        // Keeps the compiler from treating the painted pixels as unused.
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["items"] = double(items.size());
    view.reset();
    QApplication::processEvents();
}
// Wall-clock time is used on both sides because pdftoppm works in a child process, whose CPU time
// is not counted in this one.
BENCHMARK(MarkupPaintPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void MarkupPaintPeerPdftoppm(benchmark::State& state)
{
    MarkupFixture& f = Fixture();
    if (!QFile::exists(f.path)) {
        state.SkipWithError("gs missing");
        return;
    }
    // A prefix, not a file name: pdftoppm appends the page number and extension, so each round
    // overwrites the same picture.
    const QString out = QDir(f.dir.path()).filePath(QStringLiteral("render"));
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-scale-to-x"), QStringLiteral("612"), QStringLiteral("-scale-to-y"),
                               QStringLiteral("792"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                               QStringLiteral("1"), QStringLiteral("-png"), f.path, out}) != 0) {
            state.SkipWithError("pdftoppm missing or failed");
            return;
        }
    }
}
BENCHMARK(MarkupPaintPeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
