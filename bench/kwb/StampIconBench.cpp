// Building and painting a page with 1,000 stamps and 1,000 file-attachment
// icons at 100% (a document view, its annotation controller loading the
// page's items, and every item with the stamps' pictures drawn into a
// picture of the page's size at 72 dpi) against pdftoppm rendering the same
// page at the same pixel size. Goal: at most 1.0 times pdftoppm's time.
//
//   kwb_bench --benchmark_filter=StampIcon   (needs gs and pdftoppm)

#include "BenchEngines.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationViewItem.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampImageViewItem.h"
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

QApplication& PaintApp()
{
    static int argc = 1;
    static char name[] = "kwb_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

struct StampIconFixture {
    QTemporaryDir dir;
    QString path;

    StampIconFixture()
    {
        KWBBench::StartEngines();
        static const char* const names[] = {"SBApproved", "SBDraft", "SHSignHere", "#DReceived", "SBRejected"};
        static const char* const icons[] = {"Graph", "Paperclip", "PushPin", "Tag"};
        QByteArray ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
        for (int i = 0; i < 1000; ++i) {
            const int x = 6 + (i % 20) * 30, y = 6 + (i / 20) * 15;
            ps += "[ /Rect [" + QByteArray::number(x) + " " + QByteArray::number(y) + " " +
                  QByteArray::number(x + 28) + " " + QByteArray::number(y + 9) + "] /Subtype /Stamp /Name /" +
                  QByteArray(names[i % 5]).replace("#", "#23") + " /C [1 0 0] /ANN pdfmark\n";
            const int nx = 8 + (i % 40) * 15, ny = 10 + (i / 40) * 30;
            ps += "[ /Rect [" + QByteArray::number(nx) + " " + QByteArray::number(ny) + " " +
                  QByteArray::number(nx + 12) + " " + QByteArray::number(ny + 12) +
                  "] /Subtype /FileAttachment /Name /" + icons[i % 4] + " /C [0 0 1] /ANN pdfmark\n";
        }
        ps += "showpage\n";
        const QString source = QDir(dir.path()).filePath(QStringLiteral("stamps.ps"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(ps);
        file.close();
        path = QDir(dir.path()).filePath(QStringLiteral("stamps.pdf"));
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
    }
};

StampIconFixture& Fixture()
{
    static StampIconFixture fixture;
    return fixture;
}

void StampIconBuildAndPaint(benchmark::State& state)
{
    PaintApp();
    StampIconFixture& f = Fixture();
    if (!QFile::exists(f.path)) {
        state.SkipWithError("gs missing");
        return;
    }
    QImage image(QSize(612, 792), QImage::Format_ARGB32_Premultiplied);
    QStyleOptionGraphicsItem option;
    int count = 0;
    for (auto _ : state) {
        auto* doc = KWB::PdfDocument::CreateNew(f.path, QString(), QString(), nullptr);
        if (!doc) {
            state.SkipWithError("the page does not open");
            return;
        }
        auto view = std::make_unique<KWB::MainDocView>(doc);
        KWB::AnnotationController* controller = view->CreateAnnotationController();
        controller->LoadAnnotationsForPage(1);
        const QVector<KWB::AnnotationViewItem*> items = controller->GetAnnotationItemList();
        count = items.size();
        KWB::MainDocViewPageItem* page = view->GetPageItem(1);
        const QRectF pageRect = page->boundingRect();
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(612.0 / pageRect.width(), 792.0 / pageRect.height());
        painter.translate(-pageRect.topLeft());
        for (KWB::AnnotationViewItem* item : items) {
            painter.save();
            painter.setTransform(item->itemTransform(page) * painter.transform());
            item->paint(&painter, &option, nullptr);
            painter.restore();
            if (auto* stamp = dynamic_cast<KWB::StampAnnotationViewItem*>(item)) {
                painter.save();
                painter.setTransform(stamp->GetImageItem()->itemTransform(page) * painter.transform());
                painter.setOpacity(stamp->GetImageItem()->opacity());
                stamp->GetImageItem()->paint(&painter, &option, nullptr);
                painter.restore();
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
        view.reset();
        QApplication::processEvents();
    }
    if (count < 2000)
        state.SkipWithError("the annotations did not load");
    state.counters["items"] = double(count);
}
BENCHMARK(StampIconBuildAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void StampIconPeerPdftoppm(benchmark::State& state)
{
    StampIconFixture& f = Fixture();
    if (!QFile::exists(f.path)) {
        state.SkipWithError("gs missing");
        return;
    }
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
BENCHMARK(StampIconPeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
