// One printed Letter page: the print renderer's image of the page at the
// printer's resolution and the print service painting it on a QPrinter
// (PDF output, as Qt hands a job to CUPS), against `pdftoppm` of the same
// page at that resolution. Goal: at most 1.5x pdftoppm.
//
//   kwb_bench --benchmark_filter=PrintPage

#include "BenchEngines.h"
#include "KWB/Printing/PrintRenderer.h"
#include "KWB/Printing/PrintService.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>

using namespace Corvanta;

namespace {

// Both benchmarks work on one PDF that LetterPage assembles byte by byte in a temporary folder on
// the first call of Page(). The print side opens the document once, outside the timing, and on
// each pass builds a printer, a service and a renderer joined by signals: the renderer's image
// goes to the service, which paints it. The pdftoppm side starts a new process on each pass, so
// its time includes process start and opening the file.
constexpr int kDpi = 300;

// A Letter page of 40 lines of text over a few filled and stroked shapes.
struct LetterPage {
    QTemporaryDir dir;
    QString path;

    LetterPage()
    {
        std::string content = "0.9 0.9 1 rg 36 36 540 720 re f 1 0 0 RG 4 w 60 60 m 552 732 l S ";
        for (int i = 0; i < 12; ++i)
            content += std::to_string(0.08 * i) + " 0.5 0.2 rg " + std::to_string(60 + 40 * i) + " 100 30 " +
                       std::to_string(50 + 20 * i) + " re f ";
        // Black is set again because the bars left their own fill colour. The ' operator moves
        // down 14 points before it shows its text, so the first line sits at 726, not 740, and the
        // fortieth at 180.
        content += "0 g BT /F1 11 Tf 72 740 Td 14 TL ";
        for (int i = 0; i < 40; ++i)
            content += "(Line " + std::to_string(i + 1) +
                       ": The quick brown fox jumps over the lazy dog, 0123456789.) ' ";
        content += "ET";
        // An object's number is its index here plus one, and the references inside the strings
        // rely on that: the page, at index 2, is 3 0 R. Reordering the entries means renumbering
        // the references.
        const std::string objects[] = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
            "/Contents 4 0 R >>",
            "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>",
        };
        std::string pdf = "%PDF-1.7\n", xref;
        for (int i = 0; i < 5; ++i) {
            char line[32];
            // The offset has to be taken before the object is appended. The first object follows
            // the 9-byte header, so its entry starts with 0000000009. Each entry is exactly 20
            // bytes, as the PDF format requires.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", pdf.size());
            xref += line;
            pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const std::size_t start = pdf.size();
        pdf += "xref\n0 6\n0000000000 65535 f \n" + xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" +
               std::to_string(start) + "\n%%EOF\n";
        path = QDir(dir.path()).filePath(QStringLiteral("letter.pdf"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(pdf.data(), qint64(pdf.size()));
    }
};

LetterPage& Page()
{
    static LetterPage fixture;
    return fixture;
}

void PrintPageRenderAndPaint(benchmark::State& state)
{
    // QPrinter needs a Qt application object, so this comes before the loop that creates printers.
    KWBBench::App();
    KWBBench::StartEngines();
    LetterPage& f = Page();
    KWB::PdfDocument doc(f.path, QString(), QString(), nullptr);
    const QString output = QDir(f.dir.path()).filePath(QStringLiteral("printed.pdf"));
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setResolution(kDpi);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // Read after the resolution and page size are set, since both decide it. A whole Letter
        // page at 300 dpi is 2550 by 3300 pixels; the margins come off that.
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        KWB::PrintService service(&printer, 1, 1);
        KWB::PrintRenderer renderer(&doc, 1, 1, QSizeF(area.size()), printer.resolution());
        bool failed = false;
        // Connected before Render, or the page image would be signalled with nobody listening.
        // failed is tested straight after Render, so the signals have to arrive before that call
        // returns.
        QObject::connect(&renderer, &KWB::PrintRenderer::Rendered, &service, &KWB::PrintService::Print);
        QObject::connect(&renderer, &KWB::PrintRenderer::Failed, [&] { failed = true; });
        QObject::connect(&service, &KWB::PrintService::Failed, [&] { failed = true; });
        renderer.Render(true);
        if (failed)
            state.SkipWithError("print failed");
    }
    // The job wrote its page: a 300 dpi image of the page is far over 100 KB.
    if (QFileInfo(output).size() < 100 * 1024)
        state.SkipWithError("no page image was printed");
    // With the file gone, the size check of a later run can't pass on this run's output.
    QFile::remove(output);
}

void PdftoppmPage(benchmark::State& state)
{
    LetterPage& f = Page();
    const QString out = QDir(f.dir.path()).filePath(QStringLiteral("ppm"));
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"), QStringLiteral("1"),
                               QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), f.path,
                               out}) != 0)
            state.SkipWithError("pdftoppm failed or missing");
    }
    // With -singlefile, pdftoppm adds only .ppm to the name it is given, without a page number.
    QFile::remove(out + QStringLiteral(".ppm"));
}

} // namespace

// The pass count is fixed at ten for both. pdftoppm works in a child process, so compare the wall
// times; this process's CPU time hardly shows its cost.
BENCHMARK(PrintPageRenderAndPaint)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(PdftoppmPage)->Unit(benchmark::kMillisecond)->Iterations(10);
