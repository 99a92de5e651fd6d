// What the progress display shows after a conversion's pages, on the
// application's road (the document's conversion thread, its progress
// monitor, the staged output): every format says "Saving..." once its
// pages are done and before its job ends, and a cancel pressed at that
// moment ends the job as cancelled, with nothing written. The document is
// a long one made the way real ones are joined: a small real-shaped PDF
// (text, a picture, a table's rules) repeated by qpdf.
#include "kwb/Conversion/ConversionAnswers.h"
#include "kwb/Conversion/ConversionSupport.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Conversion/Model/AsyncDocumentConverter.h"
#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>

#include <atomic>
#include <functional>
#include <memory>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::AsyncDocumentConverter;
using KWB::ConversionParams;

// One page of a report: a heading, paragraphs, a ruled table and a small
// picture.
const char kReportPage[] = R"(%!PS
<< /PageSize [612 792] >> setpagedevice
/Helvetica-Bold findfont 20 scalefont setfont 72 720 moveto (Annual report of the shape) show
/Times-Roman findfont 11 scalefont setfont
0 1 9 { /i exch def 72 690 i 14 mul sub moveto (A paragraph line that runs across the page with words in it.) show } for
0.5 setlinewidth
0 1 4 { /r exch def 72 500 r 20 mul sub moveto 540 0 rlineto stroke } for
0 1 3 { /c exch def 72 c 180 mul add 500 moveto 0 -80 rlineto stroke } for
0 1 3 { /r exch def 0 1 2 { /c exch def 80 c 180 mul add 485 r 20 mul sub moveto (Cell) show } for } for
gsave 400 560 translate 96 96 scale 16 16 8 [16 0 0 -16 0 16]
{ 256 string 0 1 255 { 1 index exch dup 7 mul 256 mod put } for } image grestore
showpage
)";

// `pages` copies of the report page, joined by qpdf; empty without
// Ghostscript or qpdf.
QString JoinedReport(int pages)
{
    const QString one = Ghostscript(QStringLiteral("report-page.pdf"), kReportPage);
    if (one.isEmpty())
        return QString();
    const QString joined = QFileInfo(one).dir().filePath(QStringLiteral("report-%1.pdf").arg(pages));
    if (QFileInfo::exists(joined))
        return joined;
    QStringList args{QStringLiteral("--empty"), QStringLiteral("--pages")};
    for (int i = 0; i < pages; ++i)
        args << one;
    args << QStringLiteral("--") << joined;
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), args);
    if (!qpdf.waitForFinished(120000) || qpdf.exitCode() != 0)
        return QString();
    return joined;
}

enum class Outcome { None, Finished, Error, Cancelled };

struct JobRun {
    Outcome outcome = Outcome::None;
    bool savingShown = false;
    // The bar's value when "Saving..." was shown.
    int valueAtSaving = -1;
};

// Runs `job` on the document's thread. With `cancelAtSaving` the cancel is
// pressed on the engine's thread as the display turns to "Saving...".
JobRun RunJob(KWB::BasicConversionDocument& doc, ConversionParams* job, bool cancelAtSaving)
{
    AsyncDocumentConverter* thread = doc.GetAsyncConverter();
    KWB::ProgressMonitor* monitor = thread->GetMonitor();
    JobRun run;
    std::atomic<int> lastValue{-1};
    std::atomic<bool> saving{false};
    std::atomic<int> valueAtSaving{-1};
    QObject context;
    QObject::connect(
        monitor, &KWB::ProgressMonitor::Progress, &context, [&](int value) { lastValue = value; },
        Qt::DirectConnection);
    QObject::connect(
        monitor, &KWB::ProgressMonitor::MessageChanged, &context,
        [&](const QString& text) {
            if (text != QStringLiteral("Saving...") || saving.exchange(true))
                return;
            valueAtSaving = lastValue.load();
            if (cancelAtSaving)
                monitor->Cancel();
        },
        Qt::DirectConnection);
    QObject::connect(thread, &AsyncDocumentConverter::ConversionFinished, &context,
                     [&](ConversionParams*) { run.outcome = Outcome::Finished; });
    QObject::connect(thread, &AsyncDocumentConverter::ConversionError, &context,
                     [&](ConversionParams*) { run.outcome = Outcome::Error; });
    QObject::connect(thread, &AsyncDocumentConverter::ConversionCancelled, &context,
                     [&](ConversionParams*) { run.outcome = Outcome::Cancelled; });
    bool threadFinished = false;
    QObject::connect(thread, &QThread::finished, &context, [&] { threadFinished = true; });
    thread->StartConversion(job);
    WaitFor([&] { return threadFinished && run.outcome != Outcome::None; });
    thread->wait();
    run.savingShown = saving;
    run.valueAtSaving = valueAtSaving;
    return run;
}

struct Format {
    const char* name;
    std::function<ConversionParams*()> make;
    const char* extension;
};

template <typename T> std::function<ConversionParams*()> Make(std::function<void(T&)> set = nullptr)
{
    return [set] {
        T* job = new T;
        if (set)
            set(*job);
        return job;
    };
}

const Format kFormats[] = {
    {"impress", Make<KWB::ImpressConversionOptions>(), "odp"},
    {"docx", Make<KWB::Word2007ConversionOptions>(), "docx"},
    {"docx_frames", Make<KWB::Word2007ConversionOptions>([](auto& j) { j.format = j.Frames; }), "docx"},
    {"rtf", Make<KWB::WordRTFConversionOptions>(), "rtf"},
    {"rtf_simple", Make<KWB::WordRTFConversionOptions>([](auto& j) { j.format = j.Simple; }), "rtf"},
    {"odt", Make<KWB::WriterConversionOptions>(), "odt"},
    {"pptx", Make<KWB::PowerPoint2007ConversionOptions>(), "pptx"},
    {"xlsx", Make<KWB::Excel2007ConversionOptions>(), "xlsx"},
    {"csv", Make<KWB::CsvConversionOptions>(), "csv"},
    {"ods", Make<KWB::CalcConversionOptions>(), "ods"},
    {"html", Make<KWB::HtmlConversionOptions>(), "html"},
    {"txt", Make<KWB::TextConversionOptions>(), "txt"},
    {"dxf", Make<KWB::AutoCADDXFConversionOptions>(), "dxf"},
    {"dwg", Make<KWB::AutoCADDWGConversionOptions>(), "dwg"},
    {"png", Make<KWB::PNGConversionOptions>([](auto& j) { j.width = 120; }), "png"},
    {"jpg", Make<KWB::JPEGConversionOptions>([](auto& j) {
         j.width = 120;
         j.quality = 80;
     }),
     "jpg"},
    {"bmp", Make<KWB::BMPConversionOptions>([](auto& j) { j.width = 120; }), "bmp"},
    {"gif_all", Make<KWB::GIFConversionOptions>([](auto& j) {
         j.width = 120;
         j.multipage = true;
     }),
     "gif"},
    {"tif_all", Make<KWB::TIFFConversionOptions>([](auto& j) {
         j.width = 120;
         j.multipage = true;
     }),
     "tif"},
};

class SavingPhase : public DocumentTest, public ::testing::WithParamInterface<Format> {};

TEST_P(SavingPhase, SavingShowsAfterThePagesAndACancelThereLands)
{
    const Format& f = GetParam();
    const auto doc = OpenForConversion(JoinedReport(40));
    if (!doc)
        GTEST_SKIP() << "Ghostscript or qpdf is missing";
    doc->SelectAllPages();
    const QString dir = NewFolder(QStringLiteral("saving-") + QLatin1String(f.name));
    const QString target = QDir(dir).filePath(QStringLiteral("report.") + QLatin1String(f.extension));

    // The pages done, the display says so before the job ends.
    {
        std::unique_ptr<ConversionParams> job(f.make());
        job->filePath = target;
        const JobRun run = RunJob(*doc, job.get(), false);
        ASSERT_EQ(run.outcome, Outcome::Finished);
        EXPECT_TRUE(run.savingShown) << "the display never said \"Saving...\"";
        EXPECT_EQ(run.valueAtSaving, 99);
        EXPECT_FALSE(Entries(dir).isEmpty());
    }
    // A cancel there ends the job as cancelled and writes nothing.
    const QString other = NewFolder(QStringLiteral("saving-cancel-") + QLatin1String(f.name));
    {
        std::unique_ptr<ConversionParams> job(f.make());
        job->filePath = QDir(other).filePath(QStringLiteral("report.") + QLatin1String(f.extension));
        const JobRun run = RunJob(*doc, job.get(), true);
        EXPECT_TRUE(run.savingShown);
        EXPECT_EQ(run.outcome, Outcome::Cancelled);
        EXPECT_TRUE(Entries(other).isEmpty()) << Entries(other).join(',').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, SavingPhase, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

} // namespace
} // namespace KWBTest
} // namespace Corvanta
