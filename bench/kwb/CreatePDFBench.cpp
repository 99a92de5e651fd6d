// Twenty 12-megapixel JPEG files through the application's PDF creation (one
// job per file, as "Create PDF..." makes them: the dispatcher, a thread per
// job, the settings copied per job, the created signal), against
// PCR::Create of the same files one after the other in one thread. Goal:
// the application's round at most 1.0x the engine's.
//
//   kwb_bench --benchmark_filter=TwentyJpegs

#include "BenchEngines.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/PDFCreationDispatcher.h"
#include "pdfcreator/Create.h"
#include "pdfcreator/Initialize.h"
#include "pdfcreator/Options.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

using namespace Corvanta;

namespace {

constexpr int kFiles = 20;

// Twenty copies of one 4000 x 3000 JPEG (a gradient with noise, so that it
// compresses like a photograph), made by ImageMagick; none without it.
struct Jpegs {
    QTemporaryDir dir;
    QTemporaryDir gs;
    QStringList paths;

    Jpegs()
    {
        KWBBench::StartEngines();
        PCR::Initialize(L"", L"", (gs.path() + QStringLiteral("/")).toStdWString());
        const QString first = QDir(dir.path()).filePath(QStringLiteral("photo1.jpg"));
        if (QProcess::execute(QStringLiteral("convert"),
                              {QStringLiteral("-size"), QStringLiteral("4000x3000"),
                               QStringLiteral("gradient:#2060a0-#e0c080"), QStringLiteral("-attenuate"),
                               QStringLiteral("0.4"), QStringLiteral("+noise"), QStringLiteral("Gaussian"),
                               QStringLiteral("-quality"), QStringLiteral("90"), first}) != 0)
            return;
        paths << first;
        for (int i = 2; i <= kFiles; ++i) {
            const QString copy = QDir(dir.path()).filePath(QStringLiteral("photo%1.jpg").arg(i));
            QFile::copy(first, copy);
            paths << copy;
        }
    }
};

Jpegs& Files()
{
    static Jpegs fixture;
    return fixture;
}

void TwentyJpegsThroughCreatePdf(benchmark::State& state)
{
    KWBBench::App();
    Jpegs& f = Files();
    if (f.paths.size() != kFiles) {
        state.SkipWithError("ImageMagick convert missing");
        return;
    }
    KWB::PCROptions::GetInstance().Reset();
    for (auto _ : state) {
        KWB::PDFCreationDispatcher dispatcher;
        QStringList created;
        QObject::connect(&dispatcher, &KWB::PDFCreationDispatcher::NewPDFDocumentCreated,
                         [&](const QString& path, const QString&, const QString&) { created << path; });
        QVector<KWB::FilePathsAndSourceName> requests;
        for (const QString& source : f.paths)
            requests.append({KWB::GetTempFilePath(QStringLiteral("pcr"), QStringLiteral("pdf")), source, QString()});
        dispatcher.InitializeCreationFactories(requests);
        dispatcher.Start(f.paths);
        while (created.size() < kFiles &&
               std::any_of(f.paths.begin(), f.paths.end(), [&](const QString& p) { return dispatcher.FactoryExists(p); }))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // The jobs' threads end and their objects go.
        QApplication::processEvents();
        if (created.size() != kFiles)
            state.SkipWithError("a creation job failed");
        state.PauseTiming();
        for (const QString& path : created)
            QFile::remove(path);
        state.ResumeTiming();
    }
}

void TwentyJpegsThroughTheEngine(benchmark::State& state)
{
    Jpegs& f = Files();
    if (f.paths.size() != kFiles) {
        state.SkipWithError("ImageMagick convert missing");
        return;
    }
    KWB::PCROptions::GetInstance().Reset();
    const PCR::Options options = KWB::PCROptions::GetInstance().GetOptions();
    for (auto _ : state) {
        QStringList made;
        for (const QString& source : f.paths) {
            const QString destination = KWB::GetTempFilePath(QStringLiteral("pcr"), QStringLiteral("pdf"));
            try {
                PCR::Create(options, source.toStdWString(), destination.toStdWString(), nullptr);
            } catch (...) {
                state.SkipWithError("the engine failed");
            }
            made << destination;
        }
        state.PauseTiming();
        if (!std::all_of(made.begin(), made.end(), [](const QString& p) { return QFile::exists(p); }))
            state.SkipWithError("a file was not created");
        for (const QString& path : made)
            QFile::remove(path);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(TwentyJpegsThroughCreatePdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(TwentyJpegsThroughTheEngine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
