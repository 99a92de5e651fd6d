// The bookmarks panel's tree of a 20,000-item outline (200 top-level items
// of 99 children each, byte-written), built by SetDoc, against qpdf
// --json --json-key=outlines of the same file. Goal: at most 2.0 times qpdf.
//
//   kwb_bench --benchmark_filter=BookmarkTree   (needs qpdf)

#include "BenchEngines.h"

#include "KWB/Actions/ActionManager.h"
#include "KWB/DocumentFactory.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/PreviewPanel/BookmarksWidget.h"
#include "KWB/Util/Model/UIScale.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>

#include <memory>
#include <string>
#include <vector>

using namespace Corvanta;

namespace {

// Times filling the bookmarks widget from an already open document against a qpdf process that
// starts, parses the same file and prints its outline. The file is composed in memory as raw
// bytes, then saved and opened once by a fixture that both benchmarks reach through one static,
// before their timed loops begin. Links between outline items are object numbers computed ahead of
// time, so the order in which objects are appended must match that arithmetic.
QByteArray WideOutlinePdf()
{
    const int tops = 200, kids = 99;
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"};
    auto s = [](int n) { return std::to_string(n); };
    // The outline root is object 4 and items start at 5, each top-level one followed directly by
    // its 99 children, so the last top-level item is 5 + 199 * 100 = 19905. The count covers just
    // the 200 top-level items because they are all closed.
    objects.push_back("<< /Type /Outlines /First 5 0 R /Last " + s(5 + (tops - 1) * (kids + 1)) + " 0 R /Count " +
                      s(tops) + " >>");
    for (int t = 0; t < tops; ++t) {
        // For t = 1, top is 105, its children are 106 to 204 and its neighbours are 5 and 205. The
        // negative count marks the item as closed.
        const int top = 5 + t * (kids + 1);
        std::string item = "<< /Title (Chapter " + s(t) + ") /Parent 4 0 R /Dest [3 0 R /Fit] /First " + s(top + 1) +
                           " 0 R /Last " + s(top + kids) + " 0 R /Count -" + s(kids);
        if (t > 0)
            item += " /Prev " + s(top - kids - 1) + " 0 R";
        if (t + 1 < tops)
            item += " /Next " + s(top + kids + 1) + " 0 R";
        objects.push_back(item + " >>");
        for (int k = 0; k < kids; ++k) {
            const int self = top + 1 + k;
            std::string kid = "<< /Title (Section " + s(t) + "." + s(k) + ") /Parent " + s(top) + " 0 R /Dest [3 0 R /Fit]";
            if (k > 0)
                kid += " /Prev " + s(self - 1) + " 0 R";
            if (k + 1 < kids)
                kid += " /Next " + s(self + 1) + " 0 R";
            objects.push_back(kid + " >>");
        }
    }
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is the output's size before the object is appended; index i becomes object i
        // + 1.
        offsets.push_back(out.size());
        out += s(int(i) + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    // Cross-reference entries must be exactly 20 bytes, hence the space before each newline. Entry
    // 0 heads the free list, so 20,004 objects give a table of 20,005 entries.
    out += "xref\n0 " + s(int(objects.size()) + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + s(int(objects.size()) + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
    return QByteArray(out.data(), int(out.size()));
}

struct TreeFixture {
    QTemporaryDir dir;
    QString path;
    KWB::ModeManager* modes = nullptr; // kept to the end of the process
    KWB::IReadOnlyDoc* doc = nullptr; // kept to the end of the process

    TreeFixture()
    {
        // Qt needs the application object before any widget is constructed, and the benchmark
        // builds its panel after this fixture.
        KWBBench::App();
        KWBBench::StartEngines();
        KWB::SetUIScaleFactor(1.0);
        KWB::InitScaleValues();
        path = QDir(dir.path()).filePath(QStringLiteral("outline.pdf"));
        QFile file(path);
        // Returning here leaves doc and modes null; the build benchmark tests doc before it passes
        // modes to the panel.
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(WideOutlinePdf());
        file.close();
        KWB::DocumentFactory factory(path, QString(), QString(), false, nullptr, nullptr);
        doc = factory.OpenDocument();
        modes = new KWB::ModeManager();
        KWB::ActionManager::GetInstance(modes);
    }
};

TreeFixture& Fixture()
{
    static TreeFixture fixture;
    return fixture;
}

void BM_BookmarkTreeBuild(benchmark::State& state)
{
    TreeFixture& f = Fixture();
    if (!f.doc) {
        state.SkipWithError("the document did not open");
        return;
    }
    KWB::BookmarksWidget panel(f.modes);
    for (auto _ : state) {
        panel.SetDoc(f.doc);
        benchmark::DoNotOptimize(panel.GetTree()->topLevelItemCount());
    }
    // The document outlives the panel, so the panel lets go of it before being destroyed.
    panel.SetDoc(nullptr);
}

void BM_BookmarkTreeQpdf(benchmark::State& state)
{
    TreeFixture& f = Fixture();
    for (auto _ : state) {
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=outlines"), f.path});
        // Covers a qpdf that cannot start, one running past 60 seconds and a nonzero exit. qpdf
        // also exits nonzero on warnings, so the generated file has to parse without any.
        if (!qpdf.waitForFinished(60000) || qpdf.exitCode() != 0) {
            state.SkipWithError("qpdf missing or failed");
            return;
        }
        benchmark::DoNotOptimize(qpdf.readAllStandardOutput().size());
    }
}

} // namespace

// Wall time is needed for the comparison, since qpdf's work happens in a child process that this
// thread's CPU time does not include.
BENCHMARK(BM_BookmarkTreeBuild)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BookmarkTreeQpdf)->Unit(benchmark::kMillisecond)->UseRealTime();
