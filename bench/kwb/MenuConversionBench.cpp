// Converting a 200-page document to text from the menu against the engine's
// own ConvertToText of the same pages.
//
// MenuRoadToText: the conversion controller's command over a real
// (offscreen) view in a tab, its save panel answered at once, the job on the
// document's conversion thread with its progress dialog, the staged write
// and the move into place, and the end handler. ThreadRoadToText: what the
// command runs once its panel is answered (the selection handed over, the
// conversion thread, staging and move). EngineToText:
// VUD::Document::ConvertToText to a file. Goal: the road at most 1.05 times
// the engine (ThreadRoadToText; MenuRoadToText adds the save panel's own
// cost). The three run interleaved, the machine's load moves them alike:
//
//   kwb_bench --benchmark_filter='RoadToText|EngineToText' --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true   (needs gs on the PATH)

#include "BenchEngines.h"
#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/ConversionController.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/DocumentFactory.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/MainTabWidget.h"

#include <benchmark/benchmark.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace Corvanta;

namespace {

// The 200-page document, made once.
struct Fixture {
    QTemporaryDir dir;
    QString pdf;

    Fixture()
    {
        KWBBench::App();
        KWBBench::StartEngines();
        QByteArray ps = "%!PS\n/Times-Roman findfont 11 scalefont setfont\n";
        for (int page = 1; page <= 200; ++page) {
            for (int line = 0; line < 50; ++line)
                ps += "72 " + QByteArray::number(740 - line * 13) + " moveto (Page " + QByteArray::number(page) +
                      " line " + QByteArray::number(line) + " of some running text for the benchmark) show\n";
            ps += "showpage\n";
        }
        const QString source = QDir(dir.path()).filePath(QStringLiteral("text.ps"));
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(ps);
        file.close();
        pdf = QDir(dir.path()).filePath(QStringLiteral("text.pdf"));
        QProcess::execute(QStringLiteral("gs"),
                          {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-sOutputFile=") + pdf, source});
        KWB::ConversionOptions::GetInstance()->SetOpenFileAfterConversion(false);
    }
};

Fixture& Get()
{
    static Fixture fixture;
    return fixture;
}

// The document opened as the application opens it, all selected, in a view
// of a tab with the conversion controller over it. Made and dropped outside
// the timed part of each round (widgets must go while the application runs).
struct Road {
    KWB::BasicConversionDocument* doc = nullptr; // owned by the view
    std::unique_ptr<KWB::MainTabWidget> tabs;
    std::unique_ptr<KWB::ConversionController> controller;

    explicit Road(const QString& pdf)
    {
        KWB::DocumentFactory factory(pdf, QString(), QString(), true, nullptr, nullptr);
        doc = dynamic_cast<KWB::BasicConversionDocument*>(factory.OpenDocument());
        if (!doc)
            return;
        doc->SelectAllPages();
        doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Conversion,
                                        KWB::DocumentInteractionSubMode::Conversion);
        tabs = std::make_unique<KWB::MainTabWidget>(nullptr);
        tabs->resize(900, 700);
        tabs->addTab(new KWB::MainDocView(doc, tabs.get()), QStringLiteral("text"));
        tabs->show();
        controller = std::make_unique<KWB::ConversionController>(tabs.get(), nullptr);
        QObject::connect(controller.get(), &KWB::ConversionController::ActivateBusyMode, [this](KWB::MainDocView*) {
            doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::Busy, KWB::DocumentInteractionSubMode::Busy);
        });
    }
    ~Road()
    {
        controller.reset();
        tabs.reset();
        QCoreApplication::processEvents();
    }
    // Until the thread is done and the end handler gave the mode back,
    // sleeping in the event loop meanwhile.
    void WaitForEnd() const
    {
        QEventLoop loop;
        QTimer tick;
        tick.setInterval(2);
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (!doc->GetAsyncConverter()->isRunning() &&
                doc->GetDocumentInteractionMode() == KWB::DocumentInteractionMode::Conversion)
                loop.quit();
        });
        tick.start();
        loop.exec();
        QCoreApplication::processEvents();
    }
};

// Types `path` into the next save panel and accepts it, polling every
// millisecond.
void AnswerPanel(const QString& path)
{
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, path] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* panel = qobject_cast<QFileDialog*>(top);
            if (!panel || !panel->isVisible())
                continue;
            timer->stop();
            timer->deleteLater();
            if (auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                field->setText(path);
            if (auto* box = panel->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
                for (QAbstractButton* button : box->buttons())
                    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        button->click();
            return;
        }
    });
    timer->start();
}

void MenuRoadToText(benchmark::State& state)
{
    Fixture& f = Get();
    const QString path = QDir(f.dir.path()).filePath(QStringLiteral("menu.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        auto road = std::make_unique<Road>(f.pdf);
        if (!road->doc) {
            state.SkipWithError("no document (gs missing?)");
            break;
        }
        state.ResumeTiming();
        AnswerPanel(path);
        road->controller->ConvertToText();
        road->WaitForEnd();
        state.PauseTiming();
        if (!QFile::exists(path))
            state.SkipWithError("no output");
        road.reset();
        state.ResumeTiming();
    }
}

void ThreadRoadToText(benchmark::State& state)
{
    Fixture& f = Get();
    const QString path = QDir(f.dir.path()).filePath(QStringLiteral("thread.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        auto road = std::make_unique<Road>(f.pdf);
        if (!road->doc) {
            state.SkipWithError("no document (gs missing?)");
            break;
        }
        KWB::AsyncDocumentConverter* thread = road->doc->GetAsyncConverter();
        state.ResumeTiming();
        auto* job = new KWB::TextConversionOptions;
        job->filePath = path;
        bool ended = false;
        QObject context;
        QEventLoop loop;
        for (auto signal : {&KWB::AsyncDocumentConverter::ConversionFinished,
                            &KWB::AsyncDocumentConverter::ConversionError,
                            &KWB::AsyncDocumentConverter::ConversionCancelled})
            QObject::connect(thread, signal, &context, [&ended, &loop](KWB::ConversionParams* done) {
                ended = true;
                delete done;
                loop.quit();
            });
        thread->StartConversion(job);
        if (!ended)
            loop.exec();
        thread->wait();
        state.PauseTiming();
        if (!QFile::exists(path))
            state.SkipWithError("no output");
        road.reset();
        state.ResumeTiming();
    }
}

void EngineToText(benchmark::State& state)
{
    Fixture& f = Get();
    const QString path = QDir(f.dir.path()).filePath(QStringLiteral("engine.txt"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        auto road = std::make_unique<Road>(f.pdf);
        if (!road->doc) {
            state.SkipWithError("no document (gs missing?)");
            break;
        }
        // The same selection as the roads: every page.
        road->doc->ApplyConversionSelection(nullptr);
        state.ResumeTiming();
        road->doc->GetVUDDocument()->ConvertToText(path.toStdWString(), nullptr);
        state.PauseTiming();
        road.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(MenuRoadToText)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ThreadRoadToText)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(EngineToText)->Unit(benchmark::kMillisecond)->Iterations(5);
