// Rotating every page of a 2,000-page document by 90 degrees as one undoable
// command over a real (offscreen) view, then undo, redo and a save, against
// `qpdf --rotate=+90` of the same file. Both sides open the file and write a
// new one (closing the view and document is not timed). Goal: the
// command's round at most 2.0x qpdf.
//
//   kwb_bench --benchmark_filter=RotateAll

#include "BenchEngines.h"
#include "KWB/Model/Error.h"
#include "KWB/OnWholePageEditing/WholePageCommands.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>

using namespace Corvanta;

namespace {

constexpr int kPages = 2000;

// A Letter document whose pages each draw their number and a box.
struct ManyPages {
    QTemporaryDir dir;
    QString path;

    ManyPages()
    {
        std::string pdf = "%PDF-1.7\n";
        std::vector<std::size_t> offsets;
        auto add = [&](const std::string& body) {
            offsets.push_back(pdf.size());
            pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
        };
        add("<< /Type /Catalog /Pages 2 0 R >>");
        std::string kids;
        for (int i = 0; i < kPages; ++i)
            kids += std::to_string(4 + 2 * i) + " 0 R ";
        add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
        add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        for (int i = 0; i < kPages; ++i) {
            add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                "/Contents " + std::to_string(5 + 2 * i) + " 0 R >>");
            const std::string content = "BT /F1 24 Tf 72 700 Td (Page " + std::to_string(i + 1) +
                                        ") Tj ET 0 0 1 rg " + std::to_string(72 + i % 300) + " 300 120 80 re f";
            add("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        }
        const std::size_t start = pdf.size();
        pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t o : offsets) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
            pdf += line;
        }
        pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
               std::to_string(start) + "\n%%EOF\n";
        path = QDir(dir.path()).filePath(QStringLiteral("pages.pdf"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(pdf.data(), qint64(pdf.size()));
    }
};

ManyPages& Document()
{
    static ManyPages fixture;
    return fixture;
}

void RotateAllUndoRedoSave(benchmark::State& state)
{
    KWBBench::App();
    KWBBench::StartEngines();
    ManyPages& f = Document();
    int round = 0;
    for (auto _ : state) {
        const QString target = QDir(f.dir.path()).filePath(QStringLiteral("saved%1.pdf").arg(++round));
        auto* doc = new KWB::PdfDocument(f.path, QString(), QString(), nullptr);
        auto view = std::make_unique<KWB::MainDocView>(doc);
        KWB::UndoStack* stack = view->GetUndoStack();
        if (!stack || !view->ExecuteCommand(new KWB::RotatePagesCommand(view.get(), nullptr, doc, 1, kPages, 90))) {
            state.SkipWithError("the view takes no page command");
            break;
        }
        stack->Undo();
        stack->Redo();
        KWB::Error error;
        doc->SaveTo(target, &error);
        if (!error.IsEmpty())
            state.SkipWithError("save failed");
        // Closing is no part of the round (qpdf's exit is not either): the
        // view takes the document with it.
        state.PauseTiming();
        view.reset();
        QFile::remove(target);
        state.ResumeTiming();
    }
}

void QpdfRotateAll(benchmark::State& state)
{
    ManyPages& f = Document();
    const QString target = QDir(f.dir.path()).filePath(QStringLiteral("qpdf.pdf"));
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--rotate=+90"), f.path, target}) != 0)
            state.SkipWithError("qpdf failed or missing");
        QFile::remove(target);
    }
}

} // namespace

BENCHMARK(RotateAllUndoRedoSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(QpdfRotateAll)->Unit(benchmark::kMillisecond)->Iterations(5);
