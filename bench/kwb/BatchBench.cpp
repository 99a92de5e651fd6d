// A batch of 50 small Ghostscript PDFs converted to text by the batch
// converter (open through the document factory, whole-page selection, staged
// write) against opening each with the engine and calling its own
// VUD::Document::ConvertToText. Goal: the batch at most 1.1 times the direct
// calls (opening included in both). The staged write belongs to the batch's
// cost: StagingOnly measures it alone for the same 50 names, as a single
// staged output does it (a new staging folder, flush, rename, folder flush
// per output); the batch keeps its staging folders from file to file and
// flushes the output folder once at its end.
//
//   kwb_bench --benchmark_filter='Batch|DirectText'   (needs gs on the PATH)

#include "BenchEngines.h"
#include "KWB/Conversion/BatchConverter.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Model/StagedOutput.h"
#include "converter/input/PDF/Document.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Corvanta;

namespace {

struct BatchFixture {
    QTemporaryDir dir;
    QStringList inputs;

    BatchFixture()
    {
        KWBBench::StartEngines();
        QDir(dir.path()).mkpath(QStringLiteral("in"));
        for (int i = 1; i <= 50; ++i) {
            QByteArray ps = "%!PS\n/Helvetica findfont 11 scalefont setfont\n";
            for (int page = 1; page <= 2; ++page) {
                for (int line = 0; line < 40; ++line)
                    ps += "72 " + QByteArray::number(740 - line * 16) + " moveto (File " + QByteArray::number(i) +
                          " page " + QByteArray::number(page) + " line " + QByteArray::number(line) +
                          " of a small batch input) show\n";
                ps += "showpage\n";
            }
            const QString source = QDir(dir.path()).filePath(QStringLiteral("in/f%1.ps").arg(i));
            QFile file(source);
            file.open(QIODevice::WriteOnly);
            file.write(ps);
            file.close();
            const QString pdf = QDir(dir.path()).filePath(QStringLiteral("in/f%1.pdf").arg(i));
            QProcess::execute(QStringLiteral("gs"),
                              {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                               QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + pdf, source});
            inputs << pdf;
        }
    }
    QString Out(const char* name) const
    {
        const QString out = QDir(dir.path()).filePath(QString::fromLatin1(name));
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        return out;
    }
};

BatchFixture& Get()
{
    static BatchFixture fixture;
    return fixture;
}

void BatchToText(benchmark::State& state)
{
    BatchFixture& f = Get();
    KWB::BatchConverter converter;
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = f.Out("batch");
        KWB::BatchConverter::Jobs jobs;
        for (const QString& input : f.inputs) {
            auto* job = new KWB::TextConversionOptions;
            job->filePath = QDir(out).filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".txt"));
            jobs.append(qMakePair(input, static_cast<KWB::ConversionParams*>(job)));
        }
        state.ResumeTiming();
        converter.StartBatch(jobs);
        converter.wait();
        if (!converter.GetKWBErrors().isEmpty() || !converter.GetVUDErrors().isEmpty() ||
            !converter.GetDODErrors().isEmpty())
            state.SkipWithError("a file failed");
    }
}

void DirectText(benchmark::State& state)
{
    BatchFixture& f = Get();
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = f.Out("direct");
        state.ResumeTiming();
        for (const QString& input : f.inputs) {
            VUD::PDF::Document document(VUD::Options(), input.toStdWString(), false, nullptr, std::string());
            document.SelectAllPages();
            document.ConvertToText(
                QDir(out).filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".txt")).toStdWString(),
                nullptr);
        }
    }
}

void StagingOnly(benchmark::State& state)
{
    BatchFixture& f = Get();
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = f.Out("staging");
        state.ResumeTiming();
        for (const QString& input : f.inputs) {
            KWB::StagedOutput staging;
            KWB::Error error;
            if (!staging.Begin(QDir(out).filePath(QFileInfo(input).completeBaseName() + QStringLiteral(".txt")), &error))
                state.SkipWithError("no staging folder");
            QFile file(staging.GetStagedPath());
            file.open(QIODevice::WriteOnly);
            file.write("a few bytes\n");
            file.close();
            if (!staging.Commit(&error))
                state.SkipWithError("commit failed");
        }
    }
}

} // namespace

BENCHMARK(BatchToText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DirectText)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StagingOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
