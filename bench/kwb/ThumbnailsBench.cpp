// The thumbnails of a 200-page Ghostscript document, every page rendered at
// the size its thumbnail item asks for at the default zoom (what the render
// thread does for the thumbnail area), against pdftoppm -scale-to 123 of the
// same pages in one run. Goal: at most 1.5 times pdftoppm.
//
//   kwb_bench --benchmark_filter=Thumbnails   (needs gs and pdftoppm)

#include "BenchEngines.h"

#include "KWB/DocumentFactory.h"
#include "KWB/Model/Lockable.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/PreviewPanel/ThumbnailPageItem.h"
#include "KWB/PreviewPanel/ThumbnailViewArea.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QProcess>

#include <memory>

using namespace Corvanta;

namespace {

// Writes a PostScript file, turns it into a PDF with gs and opens it; a thumbnail area is then
// built just long enough to read the render size of each page item. One benchmark draws each page
// into an image of that size, the other runs pdftoppm on the PDF file itself. Both share one
// fixture, built at the first call outside the timed loops, and skip when its document is null.
constexpr int kPages = 200;

struct ThumbnailFixture {
    QTemporaryDir dir;
    QString path;
    KWB::ModeManager* modes = nullptr; // kept to the end of the process
    KWB::IReadOnlyDoc* doc = nullptr; // kept to the end of the process
    std::vector<QSize> sizes;

    ThumbnailFixture()
    {
        KWBBench::App();
        KWBBench::StartEngines();
        KWB::SetUIScaleFactor(1.0);
        KWB::InitScaleValues();
        path = QDir(dir.path()).filePath(QStringLiteral("thumbs.pdf"));
        const QString ps = QDir(dir.path()).filePath(QStringLiteral("thumbs.ps"));
        QFile file(ps);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // Set once for the whole file: showpage resets the colour but keeps the font, which is why
        // the loop sets only colours on each page.
        file.write("%!PS\n/Helvetica findfont 14 scalefont setfont\n");
        for (int n = 1; n <= kPages; ++n) {
            file.write("0.2 0.4 0.8 setrgbcolor 50 600 300 120 rectfill 0 setgray\n");
            // Lines run from y = 560 down to 560 - 29 * 16 = 96, below the filled rectangle, which
            // starts at 600.
            for (int line = 0; line < 30; ++line)
                file.write(QStringLiteral("60 %1 moveto (Page %2, line %3 of the thumbnail benchmark text) show\n")
                               .arg(560 - line * 16)
                               .arg(n)
                               .arg(line)
                               .toLatin1());
            file.write("showpage\n");
        }
        file.close();
        // A gs that cannot start or that crashes gives a negative code, so this test catches it
        // too and leaves doc null.
        if (QProcess::execute(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"),
                                                     QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
                                                     QStringLiteral("-sDEVICE=pdfwrite"),
                                                     QStringLiteral("-sOutputFile=") + path, ps}) != 0)
            return;
        KWB::DocumentFactory factory(path, QString(), QString(), false, nullptr, nullptr);
        doc = factory.OpenDocument();
        if (!doc)
            return;
        modes = new KWB::ModeManager();
        // The sizes the thumbnail items ask for at the area's starting zoom.
        std::unique_ptr<KWB::ThumbnailViewArea> area(
            KWB::ThumbnailViewArea::CreateThumbnailViewArea(doc, modes, nullptr, 0));
        // Pages count from 1 and the vector from 0: page n has its size at n - 1. The sizes are
        // copies and outlive the area.
        for (quint32 n = 1; n <= area->GetPageCount(); ++n)
            sizes.push_back(area->GetPageItem(n)->GetRenderSize());
    }
};

ThumbnailFixture& Fixture()
{
    static ThumbnailFixture fixture;
    return fixture;
}

void BM_ThumbnailsRenderAll(benchmark::State& state)
{
    ThumbnailFixture& f = Fixture();
    // The count check also guards the index in the loop below, which runs to kPages without
    // looking at the vector's size.
    if (!f.doc || f.sizes.size() != std::size_t(kPages)) {
        state.SkipWithError("gs missing or the document did not open");
        return;
    }
    for (auto _ : state) {
        for (int n = 1; n <= kPages; ++n) {
            QImage image(f.sizes[std::size_t(n - 1)], QImage::Format_RGB888);
            const std::shared_ptr<KWB::IPage> page = f.doc->GetPage(quint32(n));
            // Held for one page only and released before the next is fetched, so the timing
            // includes 200 lock and unlock pairs per pass.
            KWB::ScopedLock lock(f.doc);
            page->Render(image, nullptr, {}, false);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

void BM_ThumbnailsPdftoppm(benchmark::State& state)
{
    ThumbnailFixture& f = Fixture();
    if (!f.doc) {
        state.SkipWithError("gs missing");
        return;
    }
    const QString root = QDir(f.dir.path()).filePath(QStringLiteral("ref"));
    for (auto _ : state) {
        // The 123 is fixed here while the other benchmark asks the items for their sizes, so a
        // change of the starting zoom needs a change here. The time also covers starting the
        // process and writing PNG files.
        if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-scale-to"),
                                                           QStringLiteral("123"), f.path, root}) != 0) {
            state.SkipWithError("pdftoppm missing");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

} // namespace

// Wall-clock time is needed for the comparison: pdftoppm works in a child process, whose CPU time
// is not in the benchmark thread's.
BENCHMARK(BM_ThumbnailsRenderAll)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbnailsPdftoppm)->Unit(benchmark::kMillisecond)->UseRealTime();
