// Building and painting a page with 1,000 stamps and 1,000 file-attachment
// icons at 100% (a document view, its annotation controller loading the
// page's items, and one paint of the page's area with the stamps' pictures
// at 72 dpi) against pdftoppm rendering the same page at the same pixel
// size. Goal: at most 1.0 times pdftoppm's time.
//
//   kwb_bench --benchmark_filter=StampIcon   (needs gs and pdftoppm)

#include "AnnotationPageBench.h"

#include <QTemporaryDir>

using namespace Corvanta;

namespace {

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
        path = KWBBench::GhostscriptPdf(dir.path(), QStringLiteral("stamps"), ps);
    }
};

StampIconFixture& Fixture()
{
    static StampIconFixture fixture;
    return fixture;
}

void StampIconBuildAndPaint(benchmark::State& state)
{
    KWBBench::App();
    KWBBench::ShowAnnotationPage(state, Fixture().path, "items");
}
BENCHMARK(StampIconBuildAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void StampIconPeerPdftoppm(benchmark::State& state)
{
    KWBBench::PdftoppmPage(state, Fixture().path, Fixture().dir.path());
}
BENCHMARK(StampIconPeerPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
