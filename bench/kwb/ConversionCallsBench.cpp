// The document's conversion calls against the engine's own entry points.
// ConvertToText: a 200-page Ghostscript document to text through
// KWB::BasicConversionDocument::ConvertToText and straight through
// VUD::Document::ConvertToText. Goal: the document at most 1.05 times the
// engine. ApplySelection: a selection of 1,000 pages with five rectangles
// each handed to the engine by ApplyConversionSelection and by the engine's
// own ClearAllSelections and SetSelection calls with the rectangles already
// mapped. Goal: at most 1.5 times the engine.
//
//   kwb_bench --benchmark_filter='Text|Selection'   (needs gs on the PATH)

#include "BenchEngines.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Wrappers/PdfDocument.h"


#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;

namespace {

// Measures what the document wrapper adds on top of the engine, once for text conversion and once
// for handing over a selection. A single fixture, built on first use and outside the timed loops,
// generates both PDFs with Ghostscript and prepares their selections. In each pair, the engine
// benchmark works on the engine document taken from the same wrapper that its counterpart uses, so
// the two sides share input and selection state.
QString Ghostscript(const QString& dir, const QString& name, const QByteArray& ps)
{
    const QString source = QDir(dir).filePath(name + QStringLiteral(".ps"));
    QFile file(source);
    file.open(QIODevice::WriteOnly);
    file.write(ps);
    file.close();
    const QString path = QDir(dir).filePath(name + QStringLiteral(".pdf"));
    QProcess::execute(QStringLiteral("gs"),
                      {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                       QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
    return path;
}

// The rectangles are 80 wide at steps of 100, so they never overlap: k = 0 spans x 50 to 130 and k
// = 4 spans 450 to 530. Heights grow from 50 to 54, which keeps all five distinct.
QRectF Rect(int k)
{
    return QRectF(50 + 100 * k, -700, 80, 50 + k);
}

struct Fixture {
    // Declared first and so destroyed last: the documents are gone before their folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<KWB::PdfDocument> text;      // 200 pages of running text, all selected
    std::unique_ptr<KWB::PdfDocument> selection; // 1,000 pages, five rectangles each
    // Indexed by page number minus one: mapped[0] belongs to page 1 and mapped[999] to page 1000.
    std::vector<VUD::Document::PageSelections> mapped;

    Fixture()
    {
        KWBBench::StartEngines();

        QByteArray ps = "%!PS\n/Times-Roman findfont 11 scalefont setfont\n";
        for (int page = 1; page <= 200; ++page) {
            // Baselines run from 740 down to 740 - 49 * 13 = 103, so all 50 lines stay on the
            // page.
            for (int line = 0; line < 50; ++line)
                ps += "72 " + QByteArray::number(740 - line * 13) + " moveto (Page " + QByteArray::number(page) +
                      " line " + QByteArray::number(line) + " of some running text for the benchmark) show\n";
            ps += "showpage\n";
        }
        text.reset(KWB::PdfDocument::CreateNew(Ghostscript(dir.path(), QStringLiteral("text"), ps), QString(),
                                               QString(), nullptr));
        text->InitializeForConversion();
        text->SelectAllPages();
        // The selection has to reach the engine here, because EngineConvertToText calls the engine
        // directly and applies none itself.
        text->ApplyConversionSelection(nullptr);

        // The loop pushes its counter for every page; pop discards it, or one number per page
        // would pile up on the PostScript stack.
        const QByteArray blank = "%!PS\n1 1 1000 { pop 72 72 moveto 100 0 rlineto stroke showpage } for\n";
        selection.reset(KWB::PdfDocument::CreateNew(Ghostscript(dir.path(), QStringLiteral("blank"), blank),
                                                    QString(), QString(), nullptr));
        selection->InitializeForConversion();
        for (quint32 n = 1; n <= selection->GetPageCount(); ++n)
            for (int k = 0; k < 5; ++k)
                selection->AddSelectionOnPage(n, Rect(k));
        // Mapping is done once here, so EngineSetSelection times the engine calls alone, while
        // ApplyConversionSelection starts from the unmapped rectangles added above.
        for (quint32 n = 1; n <= selection->GetPageCount(); ++n) {
            const auto page = selection->GetConversionPage(n);
            VUD::Document::PageSelections list;
            for (int k = 0; k < 5; ++k)
                list.push_back(page->MapToVUDFromUserSpace(Rect(k)));
            mapped.push_back(list);
        }
    }
};

Fixture& Get()
{
    static Fixture fixture;
    return fixture;
}

void DocumentConvertToText(benchmark::State& state)
{
    Fixture& f = Get();
    const QString path = QDir(f.dir.path()).filePath(QStringLiteral("kwb.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        // Removing the previous output untimed makes every iteration create a new file instead of
        // meeting an existing one.
        QFile::remove(path);
        state.ResumeTiming();
        KWB::Error error;
        f.text->ConvertToText(path, nullptr, &error);
        if (!error.IsEmpty())
            state.SkipWithError("conversion failed");
    }
}

void EngineConvertToText(benchmark::State& state)
{
    Fixture& f = Get();
    // A file name of its own keeps this output apart from the wrapper's, and the conversion to a
    // wide string stays outside the loop.
    const std::wstring path = QDir(f.dir.path()).filePath(QStringLiteral("vud.txt")).toStdWString();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QString::fromStdWString(path));
        state.ResumeTiming();
        f.text->GetVUDDocument()->ConvertToText(path, nullptr);
    }
}

void DocumentApplySelection(benchmark::State& state)
{
    Fixture& f = Get();
    for (auto _ : state)
        f.selection->ApplyConversionSelection(nullptr);
    // Reports the rate in pages rather than calls, so one iteration counts as 1,000 items; the
    // engine side uses the same unit.
    state.SetItemsProcessed(state.iterations() * f.selection->GetPageCount());
}

void EngineSetSelection(benchmark::State& state)
{
    Fixture& f = Get();
    const std::shared_ptr<VUD::Document> vud = f.selection->GetVUDDocument();
    for (auto _ : state) {
        // Both selection benchmarks write to this one engine document, so each iteration clears
        // what the previous one left before setting all pages again.
        vud->ClearAllSelections();
        // The index is zero-based and engine page numbers start at 1, hence n + 1.
        for (std::size_t n = 0; n < f.mapped.size(); ++n)
            vud->SetSelection(VUD::PageNumber(n + 1), f.mapped[n]);
    }
    state.SetItemsProcessed(state.iterations() * f.selection->GetPageCount());
}

} // namespace

BENCHMARK(DocumentConvertToText)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineConvertToText)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentApplySelection)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineSetSelection)->Unit(benchmark::kMillisecond);
