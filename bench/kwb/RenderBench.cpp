// The application's page render against the library's own on the same
// pages: every page of a 200-page Ghostscript document at 96 dpi, once
// through KWB::PdfPage::Render (the document lock and the box conversion
// on top) and once straight through the library's content editor, as
// dodrender renders. Goal: the wrapper at most 1.05 times the library.
// ThreadRender posts the same pages at the same sizes as render jobs to the
// document's render thread and waits for every image. Goal: at most 1.1
// times the library.
//
//   kwb_bench [--benchmark_...]   (needs gs on the PATH)

#include "KWB/Model/FileSystem.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Model/MessagesLogger.h"
#include "KWB/Model/RenderJob.h"
#include "KWB/Model/Renderer.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include "DOD/DAL/ContentEditor.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "converter/Initialize.h"
#include "textlayer/Library.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <unistd.h>

using namespace Corvanta;

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<KWB::PdfDocument> doc;
    std::vector<QSize> sizes;

    Fixture()
    {
        TDL::Initialize();
        DOD::DAL::Initialize({CORVANTA_DATA_DIR}, "", nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8, DOD::DAL::CS_SRGB,
                             DOD::DAL::CS_ISO_COATED_V2, true);
        VUD::Initialize({QString::fromUtf8(CORVANTA_DATA_DIR).toStdWString()}, L"", nullptr);
        // The log goes to a folder of the benchmark's own, and standard
        // output, which the log takes over, back to the benchmark's report.
        qputenv("CORVANTA_USER_DATA_DIR", dir.path().toLocal8Bit());
        KWB::InitFileSystem(dir.path().toStdWString());
        const int report = ::dup(STDOUT_FILENO);
        KWB::MessagesLogger::GetInstance()->Initialization();
        ::dup2(report, STDOUT_FILENO);
        ::close(report);
        QByteArray ps = "%!PS\n/Times-Roman findfont 11 scalefont setfont\n";
        for (int page = 1; page <= 200; ++page) {
            for (int line = 0; line < 50; ++line)
                ps += "72 " + QByteArray::number(740 - line * 13) + " moveto (Page " + QByteArray::number(page) +
                      " line " + QByteArray::number(line) + " of some running text for the benchmark) show\n";
            ps += "0.2 0.4 0.8 setrgbcolor 72 40 " + QByteArray::number(100 + page) + " 20 rectfill 0 setgray\n";
            ps += "showpage\n";
        }
        const QString source = QDir(dir.path()).filePath(QStringLiteral("doc.ps"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(ps);
        file.close();
        path = QDir(dir.path()).filePath(QStringLiteral("doc.pdf"));
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + path, source});
        doc.reset(KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr));
        for (quint32 n = 1; n <= doc->GetPageCount(); ++n) {
            const QRectF crop = doc->GetPage(n)->GetCropBox();
            sizes.emplace_back(int(std::ceil(crop.width() * 96 / 72)), int(std::ceil(crop.height() * 96 / 72)));
        }
    }
};

Fixture& Get()
{
    static Fixture fixture;
    return fixture;
}

void WrapperRender(benchmark::State& state)
{
    Fixture& f = Get();
    for (auto _ : state) {
        for (quint32 n = 1; n <= f.doc->GetPageCount(); ++n) {
            const auto page = f.doc->GetPage(n);
            QImage image(f.sizes[n - 1], QImage::Format_RGB888);
            KWB::ScopedLock lock(f.doc.get());
            page->Render(image, std::make_shared<KWB::PdfAbortEvent>(), {}, false);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * f.doc->GetPageCount());
}

void LibraryRender(benchmark::State& state)
{
    Fixture& f = Get();
    const DOD::DAL::Document::Ptr doc = f.doc->GetDODDocument();
    for (auto _ : state) {
        for (std::uint32_t n = 1; n <= doc->GetPageCount(); ++n) {
            const DOD::DAL::Page::Ptr page = doc->GetPage(n);
            DOD::DAL::RectangleDoubles crop;
            page->GetCropBox(crop);
            QImage image(f.sizes[n - 1], QImage::Format_RGB888);
            DOD::DAL::Rendering::PixArray pixels(image.bits(), std::uint32_t(image.width()),
                                                 std::uint32_t(image.height()), DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, {},
                                                 DOD::DAL::Rendering::PixArray::BPC_8,
                                                 DOD::DAL::Rendering::PixArray::CCO_NATURAL, -image.bytesPerLine());
            page->GetContentEditor()->Render(pixels, crop.x1, crop.x2, crop.y1, crop.y2, crop.x1, crop.x2, crop.y1,
                                             crop.y2, 0, DOD::DAL::BA_OUTWARD, std::make_shared<DOD::Event>(), 10,
                                             DOD::DAL::Rendering::RenderingOptions());
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * doc->GetPageCount());
}

void ThreadRender(benchmark::State& state)
{
    Fixture& f = Get();
    KWB::Renderer& renderer = *f.doc->GetRenderer();
    std::mutex mutex;
    std::condition_variable done;
    quint32 finished = 0;
    const QMetaObject::Connection connection = QObject::connect(
        &renderer, &KWB::Renderer::PageFinished, [&](quint32, QImage image, KWB::IPagePtr, KWB::RenderJob) {
            benchmark::DoNotOptimize(image.constBits());
            std::lock_guard<std::mutex> lock(mutex);
            ++finished;
            done.notify_all();
        });
    const quint32 count = f.doc->GetPageCount();
    int round = 0;
    for (auto _ : state) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = 0;
        }
        // A zoom of its own per round, so that no job equals one of the
        // previous round.
        const double zoom = 1.0 + 1e-6 * ++round;
        for (quint32 n = 1; n <= count; ++n)
            renderer.AddJob(KWB::RenderJob(n, zoom, zoom, zoom, f.sizes[n - 1], KWB::MainView,
                                           std::make_shared<KWB::PdfAbortEvent>(), KWB::RenderJob::Foreground));
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return finished == count; });
    }
    QObject::disconnect(connection);
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(WrapperRender)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreadRender)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LibraryRender)->Unit(benchmark::kMillisecond);

} // namespace
