// Adding 1,000 lines to a page through the line tool's records (each record
// turned into its path record and written by the page as a new path token)
// and saving the document, against Ghostscript making the same 1,000 lines
// from PostScript into a PDF. Goal: at most 1.5 times Ghostscript's time.
//
//   kwb_bench --benchmark_filter=TokenCreation   (needs gs on the PATH)

#include "BenchEngines.h"

#include "KWB/Token_Editing/Model/TokenCreationData.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace Corvanta;

namespace {

// Line i runs from (20 + (i mod 40) * 14, 20 + (i / 40) * 30) 25 units up
// and 10 across, in PDF user space.
QLineF Line(int i)
{
    const double x = 20 + (i % 40) * 14, y = 20 + (i / 40) * 30;
    return QLineF(x, y, x + 10, y + 25);
}

bool Ghostscript(const QString& source, const QString& target)
{
    // Success needs both exit code 0 and the file, so callers must remove an old target first or
    // it would satisfy the second test.
    return QProcess::execute(QStringLiteral("gs"),
                             {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                              QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + target,
                              source}) == 0 &&
           QFile::exists(target);
}

struct CreationFixture {
    QTemporaryDir dir;
    QString blank, lines;

    CreationFixture()
    {
        KWBBench::StartEngines();
        // The QFile closes when the lambda returns, so the text is on disk before gs is given the
        // path.
        const auto write = [&](const char* name, const QByteArray& text) {
            const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(text);
            return path;
        };
        const QByteArray head = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
        blank = write("blank.ps", head + "showpage\n");
        QByteArray ps = head;
        for (int i = 0; i < 1000; ++i) {
            const QLineF l = Line(i);
            ps += QByteArray::number(l.x1()) + ' ' + QByteArray::number(l.y1()) + " moveto " +
                  QByteArray::number(l.x2()) + ' ' + QByteArray::number(l.y2()) + " lineto stroke\n";
        }
        lines = write("lines.ps", ps + "showpage\n");
    }
    // Runs gs at the first call only and reuses the PDF after that. The path comes back even when
    // gs failed, so the caller has to test that the file exists. Call it before the timed loop, or
    // the conversion is measured too.
    QString Blank()
    {
        const QString pdf = QDir(dir.path()).filePath(QStringLiteral("blank.pdf"));
        if (!QFile::exists(pdf))
            Ghostscript(blank, pdf);
        return pdf;
    }
};

CreationFixture& Fixture()
{
    static CreationFixture fixture;
    return fixture;
}

void TokenCreationLines(benchmark::State& state)
{
    CreationFixture& f = Fixture();
    const QString blank = f.Blank();
    if (!QFile::exists(blank)) {
        state.SkipWithError("gs missing");
        return;
    }
    const QString copy = QDir(f.dir.path()).filePath(QStringLiteral("copy.pdf"));
    const QString saved = QDir(f.dir.path()).filePath(QStringLiteral("saved.pdf"));
    for (auto _ : state) {
        // Copying and opening the blank page stay out of the time. Each pass needs a fresh
        // document, as lines added to a reused one would pile up from pass to pass.
        state.PauseTiming();
        // QFile::copy does not overwrite, so without this removal every pass after the first would
        // fail to copy.
        QFile::remove(copy);
        QFile::remove(saved);
        QFile::copy(blank, copy);
        std::unique_ptr<KWB::PdfDocument> doc(KWB::PdfDocument::CreateNew(copy, QString(), QString(), nullptr));
        state.ResumeTiming();
        if (!doc) {
            state.SkipWithError("the blank page does not open");
            return;
        }
        const std::shared_ptr<KWB::PdfPage> page = doc->GetPdfPage(1);
        for (int i = 0; i < 1000; ++i) {
            const QLineF l = Line(i);
            // The record's page space: the PDF y negated.
            const QLineF line(l.x1(), -l.y1(), l.x2(), -l.y2());
            const KWB::LineTokenCreationData record(line, QRectF(line.p1(), line.p2()).normalized());
            page->CreateVectorToken(KWB::MakeVectorTokenToolInfo(record));
        }
        KWB::Error error;
        doc->SaveTo(saved, &error);
        if (!error.IsEmpty()) {
            state.SkipWithError("the page was not saved");
            return;
        }
    }
}

void TokenCreationGhostscript(benchmark::State& state)
{
    CreationFixture& f = Fixture();
    const QString target = QDir(f.dir.path()).filePath(QStringLiteral("gs-lines.pdf"));
    for (auto _ : state) {
        // Clears the last pass's result, so that the existence test in Ghostscript speaks for this
        // pass.
        QFile::remove(target);
        if (!Ghostscript(f.lines, target)) {
            state.SkipWithError("gs missing");
            return;
        }
    }
}

} // namespace

BENCHMARK(TokenCreationLines)->Unit(benchmark::kMillisecond);
BENCHMARK(TokenCreationGhostscript)->Unit(benchmark::kMillisecond);
