// The release of a text-markup drag over a whole page of 5,000 words
// (Ghostscript, rows of 50 words "word" of 6-point Helvetica, one show
// each): the page's text-area query and one creation record per area, as
// the highlight tool builds them, against `pdftotext -bbox` of that page.
// Goal: at most 1.0 times pdftotext's time.
//
//   kwb_bench --benchmark_filter=TextMarkupTool   (needs gs and pdftotext)

#include "bench/kwb/BenchEngines.h"

#include "KWB/Annotations/TextMarkupCreationTool.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStandardPaths>

#include <memory>

using namespace Corvanta;

namespace {

struct WordsPage {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<KWB::PdfDocument> doc;
    std::shared_ptr<KWB::PdfPage> page;

    WordsPage()
    {
        KWBBench::StartEngines();
        path = KWBBench::GhostscriptPdf(
            dir.path(), QStringLiteral("words"),
            "%!PS\n<< /PageSize [612 792] >> setpagedevice\n/Helvetica findfont 6 scalefont setfont\n"
            "0 1 99 { /row exch def 0 1 49 { /col exch def\n"
            "20 col 11.5 mul add 20 row 7.5 mul add moveto (word) show 0 0 0.1 0.1 rectfill } for } for\nshowpage\n");
        if (path.isEmpty())
            return;
        doc.reset(KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr));
        if (doc)
            page = doc->GetPdfPage(1);
    }
};

WordsPage& Words()
{
    static WordsPage fixture;
    return fixture;
}

void TextMarkupToolRelease(benchmark::State& state)
{
    WordsPage& f = Words();
    if (!f.page) {
        state.SkipWithError("the page does not open (Ghostscript missing?)");
        return;
    }
    // The whole page in page user space (y down).
    const QRectF drag(0, -792, 612, 792);
    for (auto _ : state) {
        auto records = KWB::TextMarkupCreationTool::MakeRecords(*f.page, drag, KWB::ANNOT_HIGHLIGHT);
        if (records.size() < 5000) {
            state.SkipWithError("the drag does not find the 5,000 words");
            return;
        }
        benchmark::DoNotOptimize(records.data());
    }
}

void TextMarkupToolPeerPdftotext(benchmark::State& state)
{
    WordsPage& f = Words();
    if (f.path.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        state.SkipWithError("Ghostscript or pdftotext missing");
        return;
    }
    const QString out = QDir(f.dir.path()).filePath(QStringLiteral("words.html"));
    for (auto _ : state) {
        const int code = QProcess::execute(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("1"), f.path, out});
        if (code != 0) {
            state.SkipWithError("pdftotext failed");
            return;
        }
    }
}

BENCHMARK(TextMarkupToolRelease)->Unit(benchmark::kMillisecond);
BENCHMARK(TextMarkupToolPeerPdftotext)->Unit(benchmark::kMillisecond);

} // namespace
