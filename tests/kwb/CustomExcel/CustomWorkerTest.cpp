// The custom spreadsheet worker driven for real: one outcome per request,
// records reaching only their own requester's handler, cancels that end one
// request and not the next, the requests that do nothing, the conversion
// request's error, and the page order of row-line requests.

#include "kwb/CustomExcel/CustomSupport.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::CECOperationData;
namespace CEC = KWB::CEC;

class CustomWorkerTest : public DocumentTest {};

TEST_F(CustomWorkerTest, RequestsComeBackOnceToTheirOwnRequester)
{
    const QString path = CustomPdf();
    if (path.isEmpty())
        GTEST_SKIP() << "Ghostscript or qpdf is missing";
    const auto doc = OpenForConversion(path);
    ASSERT_TRUE(doc);
    KWB::CustomExcelDocWorker* worker = doc->GetCustomExcelWorker();

    // Two handlers, as the document and a page controller connect them:
    // each deletes only the records it issued, once every receiver of the
    // signal has seen it.
    int handledByDocument = 0, handledByPage = 0;
    std::vector<CECOperationData*> handled;
    auto handler = [&](qint32 own, int& count) {
        return [&, own](CECOperationData* record) {
            if (record->requester != own)
                return;
            ++count;
            handled.push_back(record);
        };
    };
    for (auto signal : {&KWB::CustomExcelDocWorker::OperationFinished, &KWB::CustomExcelDocWorker::OperationCancelled,
                        &KWB::CustomExcelDocWorker::OperationError}) {
        QObject::connect(worker, signal, worker, handler(CECOperationData::DocumentController, handledByDocument));
        QObject::connect(worker, signal, worker, handler(CECOperationData::PageController, handledByPage));
    }
    auto run = [&](CECOperationData* record, qint32 requester) {
        record->requester = requester;
        QEventLoop loop;
        QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        worker->StartOperation(record);
        loop.exec();
        worker->wait();
        QCoreApplication::processEvents();
        for (CECOperationData* done : handled)
            delete done;
        handled.clear();
    };
    run(new KWB::CECActivateCustomSpreadsheetData(new KWB::CustomExcel2007ConversionOptions),
        CECOperationData::DocumentController);
    EXPECT_EQ(handledByDocument, 1);
    EXPECT_EQ(handledByPage, 0);
    ASSERT_TRUE(doc->IsInCustomSpreadsheetMode(nullptr));
    run(new KWB::CECAddNewTableData(99, QRectF(10, 10, 100, 100)), CECOperationData::PageController);
    EXPECT_EQ(handledByPage, 1);
    EXPECT_EQ(handledByDocument, 1);
    QObject::disconnect(worker, nullptr, worker, nullptr);

    // Values 4 and 8 and a page out of range: finished, nothing changed.
    const QString before = StructureDump(*doc);
    KWB::CECCopyPagetableStructureData copy(1, 1, 3, Qt::red);
    EXPECT_EQ(RunRequest(worker, &copy).finished, 1);
    struct Unassigned : CECOperationData {
        Unassigned() : CECOperationData(CECOperationData::Unassigned) {}
    } unassigned;
    EXPECT_EQ(RunRequest(worker, &unassigned).finished, 1);
    KWB::CECAddNewTableData table(99, QRectF(10, 10, 100, 100));
    EXPECT_EQ(RunRequest(worker, &table).finished, 1);
    EXPECT_EQ(table.tableId, -1);
    EXPECT_TRUE(table.error.IsEmpty());
    EXPECT_EQ(StructureDump(*doc).toStdString(), before.toStdString());

    // A cancel between two requests does not reach the next.
    worker->Cancel();
    KWB::CECUpdateAllHorizontalLinesData recount;
    EXPECT_EQ(RunRequest(worker, &recount).finished, 1);

    // Row lines: pages in the order given; a page out of range ends the
    // request with its log line and no error.
    LogTail log;
    KWB::CECEnableCustomHorizontaLineData lines(QVector<quint32>{3, 99, 1});
    const Outcome outcome = RunRequest(worker, &lines);
    EXPECT_EQ(outcome.finished, 1);
    EXPECT_TRUE(lines.error.IsEmpty()) << LastCode(lines.error);
    EXPECT_TRUE(doc->GetConversionPage(3)->IsCustomHorizontalLinesEnabled(nullptr));
    EXPECT_FALSE(doc->GetConversionPage(1)->IsCustomHorizontalLinesEnabled(nullptr)) << "after page 99";
    if (log.Available()) {
        EXPECT_TRUE(log.Text().contains(QStringLiteral("Error, page 98 isn't in range")));
    }

    // A cancel pressed during page 2 of [4, 5, 6] stops before page 6.
    int shown = 0;
    QMetaObject::Connection stop = QObject::connect(
        worker, &KWB::CustomExcelDocWorker::ActivationStarted, worker,
        [&](int, int, int, QString) {
            if (++shown == 2)
                worker->Cancel();
        },
        Qt::DirectConnection);
    KWB::CECEnableCustomHorizontaLineData three(QVector<quint32>{4, 5, 6});
    const Outcome stopped = RunRequest(worker, &three);
    QObject::disconnect(stop);
    EXPECT_EQ(stopped.cancelled, 1);
    EXPECT_EQ(stopped.Total(), 1);
    EXPECT_TRUE(doc->GetConversionPage(4)->IsCustomHorizontalLinesEnabled(nullptr));
    EXPECT_FALSE(doc->GetConversionPage(6)->IsCustomHorizontalLinesEnabled(nullptr));

    // The conversion request fails with its job's error; nothing is written.
    QTemporaryDir dir;
    auto* job = new KWB::CustomExcel2007ConversionOptions;
    job->filePath = dir.filePath(QStringLiteral("missing/out.xlsx"));
    KWB::CECConvertToExcelData convert(job);
    const Outcome failed = RunRequest(worker, &convert);
    EXPECT_EQ(failed.failed, 1);
    EXPECT_FALSE(convert.error.IsEmpty());
    EXPECT_EQ(convert.error.GetErrorCode(0), job->error.GetErrorCode(0));
    EXPECT_EQ(convert.error.GetCount(), job->error.GetCount());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
