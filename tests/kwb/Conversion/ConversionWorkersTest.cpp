// The application's conversions of an unchanged document run on the
// engine's page workers and write what one thread writes; once the document
// is changed they run on the calling thread and convert what it shows.

#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include "converter/Document.h"
// The runner's hooks have a member named like Qt's `emit` keyword.
#pragma push_macro("emit")
#undef emit
#include "converter/PageParallel.h"
#pragma pop_macro("emit")
#include "converter/Util/StringConv.h"
#include "converter/output/PDF2Text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>

namespace Corvanta {
namespace KWBTest {
namespace {

// The process's threads by id (/proc/self/task).
std::set<long> Threads()
{
    std::set<long> ids;
    const QStringList names = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        ids.insert(name.toLong());
    return ids;
}

// Notes the most threads at a progress step that were not there when the
// watch was made. Counting new threads, not all of them, keeps threads that
// earlier work of the process leaves behind or lets go out of the count.
class ThreadWatch : public KWB::ProgressMonitor {
public:
    ThreadWatch() : KWB::ProgressMonitor(KWB::ProgressMonitor::Converting), m_before(Threads()) {}
    void SetProgress(int step) override
    {
        int fresh = 0;
        for (long id : Threads())
            fresh += m_before.count(id) ? 0 : 1;
        most = std::max(most.load(), fresh);
        KWB::ProgressMonitor::SetProgress(step);
    }
    std::atomic<int> most{0};

private:
    const std::set<long> m_before;
};

// The engine's text of the document's selection on the calling thread.
std::string OneThreadText(VUD::Document& doc)
{
    std::wstring text;
    VUD::PDF2Text(std::wstring(), text, &doc, nullptr, 1);
    return VUD::ToU8(text);
}

class ConversionWorkersTest : public DocumentTest {};

TEST_F(ConversionWorkersTest, AnUnchangedDocumentConvertsOnWorkersAsOnOneThread)
{
    // More pages than the workers may convert ahead of the calling thread:
    // while it hands on the first pages, workers are still running, however
    // fast they are.
    const int pages = static_cast<int>(VUD::PageParallel::PagesAhead(VUD::PageParallel::kMaxWorkers)) + 24;
    const QString pdf = SeveralPagesPdf(pages);
    if (pdf.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const auto doc = OpenForConversion(pdf);
    ASSERT_TRUE(doc);
    doc->SelectAllPages();
    doc->ApplyConversionSelection(nullptr);
    const std::shared_ptr<VUD::Document> engine = doc->GetVUDDocument();
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->GetReopener());
    ASSERT_GE(std::thread::hardware_concurrency(), 2u) << "needs two hardware threads";

    ThreadWatch watch;
    QString text;
    KWB::Error error;
    doc->ConvertToTextBuffer(text, &watch, &error);
    EXPECT_TRUE(error.IsEmpty());
    EXPECT_GE(watch.most.load(), 2) << "no workers ran";
    const std::string one = OneThreadText(*engine);
    EXPECT_NE(one.find("Page " + std::to_string(pages)), std::string::npos);
    EXPECT_EQ(text.toStdString(), one);

    const QString path = QDir(NewFolder(QStringLiteral("workers"))).filePath(QStringLiteral("all.txt"));
    doc->ConvertToText(path, nullptr, &error);
    EXPECT_TRUE(error.IsEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::string written = file.readAll().toStdString();
    // The file starts with its byte-order mark and ends with a line break.
    if (written.rfind("\xEF\xBB\xBF", 0) == 0)
        written.erase(0, 3);
    EXPECT_EQ(written.substr(0, one.size()), one);

    // A turned page is a change the file does not hold: the conversion reads
    // the document as it is, on the calling thread.
    auto* library = dynamic_cast<KWB::PdfDocument*>(doc.get());
    ASSERT_TRUE(library);
    KWB::Error rotation;
    library->GetPdfPage(2)->SetRotation(90, &rotation);
    ASSERT_TRUE(rotation.IsEmpty());
    EXPECT_FALSE(engine->GetReopener());
    ThreadWatch alone;
    doc->ConvertToTextBuffer(text, &alone, &error);
    EXPECT_TRUE(error.IsEmpty());
    // Workers would be two threads at least.
    EXPECT_LT(alone.most.load(), 2);
    EXPECT_EQ(text.toStdString(), OneThreadText(*engine));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
