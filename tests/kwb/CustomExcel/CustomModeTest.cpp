// The custom spreadsheet mode of a document: activation through the worker
// with the forecast each conversion type asks for, the normal form of every
// range (also when custom row lines are on and for a table one unit tall),
// cancels, the range operations and the table previews against the custom
// conversions' files.

#include "kwb/CustomExcel/CustomSupport.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"
#include "KWB/CustomExcelConversion/Model/ExcelPreviewModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicConversionDocument;
using KWB::CECOperationData;
using KWB::ProgressMonitor;
namespace CEC = KWB::CEC;

// Each test opens a fresh copy of the same six-page PDF through Open and drives the custom mode
// either by a request to the document's worker or by calls on the document itself. The resulting
// state is then read back: RangesOf gives the page ranges, Skipped tells table pages from skipped
// ones, and NormalFormFault and StructureDump check the structure underneath. Within a test the
// document's state carries over from one case to the next, so the table-driven tests clear the
// selection and switch the mode off between cases. Without the PDF a test is skipped, not failed.
class CustomModeTest : public DocumentTest {
protected:
    // Returns null when CustomPdf has no path to give; OPEN_OR_SKIP turns that null into a skipped
    // test.
    std::unique_ptr<BasicConversionDocument> Open()
    {
        const QString path = CustomPdf();
        return path.isEmpty() ? nullptr : OpenForConversion(path);
    }
    // Walks the document range by range: it asks for the range around page p, then jumps to the
    // page after its last one. With ranges 1-3, 4 and 5-6 it asks at pages 1, 4 and 5 only.
    static QVector<std::pair<quint32, quint32>> RangesOf(BasicConversionDocument& doc)
    {
        QVector<std::pair<quint32, quint32>> ranges;
        for (quint32 p = 1; p <= doc.GetPageCount();) {
            const CEC::PageRange range = doc.GetPageRange(p, nullptr);
            ranges.append({range.firstPage, range.lastPage});
            // The larger of the two keeps the walk moving. Outside the mode GetPageRange answers
            // 0-0, and stepping to lastPage + 1 would ask for page 1 again without end.
            p = std::max(range.lastPage, p) + 1;
        }
        return ranges;
    }
    // Folds the skipped state of the pages into one letter per page, so a whole document compares
    // as a short string: "stssss" means that only page 2 has a table.
    static QString Skipped(BasicConversionDocument& doc)
    {
        QString pages;
        for (quint32 p = 1; p <= doc.GetPageCount(); ++p)
            pages += doc.GetConversionPage(p)->IsSkipped(nullptr) ? QLatin1Char('s') : QLatin1Char('t');
        return pages;
    }
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: in a
// helper it would leave just the helper, and the test would go on with a null document. It also
// declares doc in the test's own scope.
#define OPEN_OR_SKIP(doc)                                                                                              \
    const auto doc = Open();                                                                                           \
    if (!doc)                                                                                                          \
        GTEST_SKIP() << "Ghostscript or qpdf is missing";

using RangeList = QVector<std::pair<quint32, quint32>>;

// The request carries no conversion type, so the forecast has to follow from the selection alone.
// Pages left out of a selection come out skipped and as ranges of their own, even page 3, which
// joins pages 1 and 2 once all six are selected.
TEST_F(CustomModeTest, ActivationThroughTheWorkerForecastsBySelectionAndNormalizesEveryRange)
{
    OPEN_OR_SKIP(doc);
    struct Case {
        const char* what;
        QVector<quint32> selected;
        RangeList ranges;
        const char* tables; // per page: t a table, s skipped
    } const cases[] = {
        {"one selected page: a structure of its own", {2}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, "stssss"},
        {"no selection: every page, each its own", {}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, "tttttt"},
        {"two similar pages share one structure", {1, 2}, {{1, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, "ttssss"},
        {"every page: runs of alike pages", {1, 2, 3, 4, 5, 6}, {{1, 3}, {4, 4}, {5, 6}}, "tttttt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The selection of the previous case would otherwise add to this one.
        doc->DeselectAll();
        for (quint32 p : c.selected)
            doc->SelectWholePage(p);
        // The request is made on the heap and stays the test's to delete, which happens after its
        // error has been read.
        auto* request = new KWB::CECActivateCustomSpreadsheetData(new KWB::CustomExcel2007ConversionOptions);
        request->requester = CECOperationData::DocumentController;
        const Outcome outcome = RunRequest(doc->GetCustomExcelWorker(), request);
        EXPECT_EQ(outcome.finished, 1);
        // One outcome in total rules out a cancel or failure reported next to the finish.
        EXPECT_EQ(outcome.Total(), 1);
        EXPECT_TRUE(request->error.IsEmpty()) << LastCode(request->error);
        delete request;
        // Stops the test here, since the page ranges can't be read while the mode is off.
        ASSERT_TRUE(doc->IsInCustomSpreadsheetMode(nullptr));
        EXPECT_EQ(RangesOf(*doc), c.ranges);
        EXPECT_EQ(Skipped(*doc).toStdString(), c.tables);
        EXPECT_EQ(NormalFormFault(*doc).toStdString(), "");
        // Activating again changes nothing.
        const QString before = StructureDump(*doc);
        KWB::Error error;
        ProgressMonitor monitor(ProgressMonitor::Converting);
        // Asks for another type of forecast on purpose: while the mode is on, even that must leave
        // the structure as it is.
        doc->ActivateCustomSpreadsheetMode(CEC::SimilarPagesConversion, &monitor, &error);
        EXPECT_EQ(StructureDump(*doc).toStdString(), before.toStdString());
        // Needed before the next case, because an activation in a mode already on would keep this
        // case's structure.
        doc->DeactivateCustomSpreadsheetMode(&error);
        EXPECT_FALSE(doc->IsInCustomSpreadsheetMode(nullptr));
    }
}

// Calls the document directly with a numeric type. Type 7 still switches the mode on but leaves
// all pages skipped, whereas type 1 needs neighbouring pages: 1-4 become one range, while 1 and 3
// with a gap between them are refused.
TEST_F(CustomModeTest, ConversionTypesAskTheEngineForTheirForecast)
{
    OPEN_OR_SKIP(doc);
    struct Case {
        const char* what;
        qint32 type;
        QVector<quint32> selected;
        KWB::ErrorCode code;
        RangeList ranges;
        const char* tables;
    } const cases[] = {
        {"2: each page", 2, {1, 2, 3}, KWB::ERR_SUCCESS, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, "tttsss"},
        {"0: similar pages", 0, {1, 2, 3}, KWB::ERR_SUCCESS, {{1, 3}, {4, 4}, {5, 5}, {6, 6}}, "tttsss"},
        {"1: one range", 1, {1, 2, 3, 4}, KWB::ERR_SUCCESS, {{1, 4}, {5, 5}, {6, 6}}, "ttttss"},
        {"7: no forecast", 7, {1, 2, 3}, KWB::ERR_SUCCESS, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, "ssssss"},
        {"1 over pages apart", 1, {1, 3}, KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        doc->DeselectAll();
        for (quint32 p : c.selected)
            doc->SelectWholePage(p);
        // Turns the page selection into the spreadsheet selection before the direct activation;
        // the test that goes through the worker makes no such call.
        doc->ApplySpreadsheetSelection(nullptr);
        ProgressMonitor monitor(ProgressMonitor::Converting);
        KWB::Error error;
        doc->ActivateCustomSpreadsheetMode(CEC::CustomExcelConversionType(c.type), &monitor, &error);
        EXPECT_EQ(LastCode(error), c.code);
        // A refused forecast must leave the mode off and not half entered. The ranges are compared
        // after a success only, so the empty expectations of the refused case are never read.
        EXPECT_EQ(doc->IsInCustomSpreadsheetMode(nullptr), c.code == KWB::ERR_SUCCESS);
        if (c.code == KWB::ERR_SUCCESS) {
            EXPECT_EQ(RangesOf(*doc), c.ranges);
            EXPECT_EQ(Skipped(*doc).toStdString(), c.tables);
            EXPECT_EQ(NormalFormFault(*doc).toStdString(), "");
        }
        doc->DeactivateCustomSpreadsheetMode(nullptr);
    }
}

TEST_F(CustomModeTest, ACancelBeforeOrDuringTheForecastIsACancelWithTheModeOff)
{
    OPEN_OR_SKIP(doc);
    KWB::CustomExcelDocWorker* worker = doc->GetCustomExcelWorker();
    {
        // Requested already: the engine is not asked.
        ProgressMonitor monitor(ProgressMonitor::Converting);
        monitor.Cancel();
        // The error starts out filled, so finding it empty afterwards shows that the call cleared
        // it and that a cancel is not reported as an error.
        KWB::Error error(KWB::ERR_UNKNOWN, "stale", 1);
        doc->ActivateCustomSpreadsheetMode(CEC::EachPageConversion, &monitor, &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_FALSE(doc->IsInCustomSpreadsheetMode(nullptr));
    }
    // During the forecast: the cancel pressed at its first progress step.
    QMetaObject::Connection stop = QObject::connect(
        worker, &KWB::CustomExcelDocWorker::Progress, worker, [worker](int) { worker->Cancel(); },
        Qt::DirectConnection);
    KWB::CECActivateCustomSpreadsheetData request(nullptr);
    request.requester = CECOperationData::DocumentController;
    // The connection above is direct, so Cancel runs inside the emission of the progress step,
    // while the forecast is still going on. A queued call would wait for an event loop and could
    // come too late.
    const Outcome outcome = RunRequest(worker, &request);
    // Left connected, the slot would cancel the following request at its first progress step too.
    QObject::disconnect(stop);
    EXPECT_EQ(outcome.cancelled, 1);
    EXPECT_EQ(outcome.Total(), 1);
    EXPECT_FALSE(doc->IsInCustomSpreadsheetMode(nullptr));
    // The next request is not touched by that cancel.
    KWB::CECActivateCustomSpreadsheetData next(nullptr);
    next.requester = CECOperationData::DocumentController;
    EXPECT_EQ(RunRequest(worker, &next).finished, 1);
    EXPECT_TRUE(doc->IsInCustomSpreadsheetMode(nullptr));
}

// Structures built on the engine before the walk, one page range per case;
// each case's expectation is the range's dump after the walk.
TEST_F(CustomModeTest, NormalizationCases)
{
    OPEN_OR_SKIP(doc);
    VUD::Document& engine = *doc->GetVUDDocument();
    // The engine's mode is entered without a forecast and without the document's own activation,
    // so nothing is normalized before the structures below are in place.
    engine.EnableCustSpreadsheetMode(VUD::Document::ForecastNone, nullptr);
    using Lines = std::vector<VUD::Page::VertLineExch>;
    const VUD::VertLine::ColumnType D = VUD::VertLine::Default, S = VUD::VertLine::Skip;
    // The expected dumps end on these sizes: a closing skipped column starts at the page width and
    // a closing skipped band at the page length. Page 4 gets a width of its own further down.
    const int length = int(engine.GetPage(1)->GetPageLength(true));
    const int width = int(engine.GetPage(1)->GetPageWidth(true));
    // Sets the vertical lines of section s. A section made of a single Skip line at 0 is a skipped
    // band; one with Default lines is a table.
    auto table = [&](VUD::Page& page, std::size_t s, Lines lines) { page.SetVertLines(s, lines); };

    // Page 1: custom row lines on, the table's line 0 not skipped (the
    // engine then refuses the calculation mode); later ranges still walked.
    {
        VUD::Page& page = *engine.GetPage(1);
        table(page, 0, {{0, D}, {100, D}});
        page.EnableCustHorLines(nullptr);
    }
    // Page 2: one table at 0 with lines 0 and 100.
    table(*engine.GetPage(2), 0, {{0, D}, {100, D}});
    // Page 3: a table at 0, a skipped band at 200, a table at 400 in
    // key-column mode with key column 2.
    {
        VUD::Page& page = *engine.GetPage(3);
        table(page, 0, {{0, D}, {100, D}});
        // A section must be added before its lines are set: this one gets index 1 and starts at
        // 200, which also ends the table above it there.
        page.AddSection(200);
        table(page, 1, {{0, S}});
        page.AddSection(400);
        table(page, 2, {{0, D}, {100, D}, {200, D}, {300, D}});
        page.SetHorLinesCalcParams(2, VUD::Section::KeyColumn, 2, 0);
    }
    // Page 4: skipped, skipped, table (key column 0), skipped.
    {
        VUD::Page& page = *engine.GetPage(4);
        page.AddSection(100);
        table(page, 1, {{0, S}});
        page.AddSection(300);
        table(page, 2, {{0, D}, {50, D}, {150, D}});
        page.SetHorLinesCalcParams(2, VUD::Section::KeyColumn, 0, 0);
        page.AddSection(500);
        table(page, 3, {{0, S}});
    }
    // Page 5: a table one unit tall at 0 above a table at 1.
    {
        VUD::Page& page = *engine.GetPage(5);
        table(page, 0, {{0, D}, {40, D}});
        page.AddSection(1);
        // These lines already begin and end with a Skip line, so the walk has nothing to add to
        // them.
        table(page, 1, {{0, S}, {70, D}, {170, D}, {270, S}});
    }
    // Page 6: two tables at 0 and 400, the second in key-column mode.
    {
        VUD::Page& page = *engine.GetPage(6);
        table(page, 0, {{0, D}, {100, D}});
        page.AddSection(400);
        table(page, 1, {{0, D}, {100, D}, {200, D}});
        page.SetHorLinesCalcParams(1, VUD::Section::KeyColumn, 1, 0);
    }

    KWB::Error error;
    ProgressMonitor monitor(ProgressMonitor::Converting);
    doc->NormalizeCSStructuresForKWB(&monitor, &error);
    EXPECT_TRUE(error.IsEmpty()) << LastCode(error);

    // Writes each section as its top position followed by position:type for each line, where 0 is
    // Default and 2 is Skip. "[0 0:2]" is a skipped band starting at the top of the page.
    auto dump = [&](quint32 p) {
        const VUD::Page& page = *engine.GetPage(p);
        QString text;
        for (std::size_t s = 0; s < page.GetNumberOfSections(); ++s) {
            text += QStringLiteral("[%1").arg(page.GetSectTopPos(s));
            for (const auto& line : page.GetVertLines(s))
                text += QStringLiteral(" %1:%2").arg(line.Pos).arg(int(line.Type));
            // The key column is read just where it applies: not for a skipped band, and not on a
            // page with custom row lines such as page 1.
            if (!page.IsSkippedSection(s) && !page.IsCustHorLinesEnabled() &&
                page.GetHorLinesCalcMode(s) == VUD::Section::KeyColumn)
                text += QStringLiteral(" key %1").arg(page.GetHorLinesCalcKeyColumn(s));
            text += QLatin1Char(']');
        }
        return text;
    };
    const QString L = QString::number(length), W = QString::number(width);
    const QString W4 = QString::number(engine.GetPage(4)->GetPageWidth(true)); // turned
    EXPECT_EQ(dump(1).toStdString(), ("[0 0:2][1 0:2 1:0 100:0 " + W + ":2][" + L + " 0:2]").toStdString());
    EXPECT_EQ(dump(2).toStdString(), ("[0 0:2][1 0:2 1:0 100:0 " + W + ":2][" + L + " 0:2]").toStdString());
    // The band at 200 already separates the tables, so the one at 400 keeps its top. Its key
    // column goes from 2 to 3 because of the line inserted at its left.
    EXPECT_EQ(dump(3).toStdString(), ("[0 0:2][1 0:2 1:0 100:0 " + W + ":2][200 0:2][400 0:2 1:0 100:0 200:0 300:0 " +
                                      W + ":2 key 3][" + L + " 0:2]").toStdString());
    // The two skipped bands at 0 and 100 merge into one. The band at 500 already ends the page, so
    // none is added at the length, and key column 0 becomes 1.
    EXPECT_EQ(dump(4).toStdString(), ("[0 0:2][300 0:2 1:0 50:0 150:0 " + W4 + ":2 key 1][500 0:2]").toStdString());
    // Moving the first table down by one unit would leave it no height, as the next one starts at
    // 1.
    EXPECT_EQ(dump(5).toStdString(), ("[0 0:2][1 0:2 70:0 170:0 270:2][" + L + " 0:2]").toStdString())
        << "the one-unit table is the skipped band; the next table keeps its lines";
    // The tables touch at 400, so a skipped band one unit tall is put there and the second table
    // moves to 401. Unlike on page 3, the key column doesn't survive, because this table moves
    // into a new section.
    EXPECT_EQ(dump(6).toStdString(), ("[0 0:2][1 0:2 1:0 100:0 " + W + ":2][400 0:2][401 0:2 1:0 100:0 200:0 " + W +
                                      ":2][" + L + " 0:2]").toStdString())
        << "the table continues in the added section, in calculation mode 0";
    EXPECT_EQ(NormalFormFault(*doc).toStdString(), "");
    // In normal form already: unchanged.
    const QString before = StructureDump(*doc);
    doc->NormalizeCSStructuresForKWB(&monitor, &error);
    EXPECT_EQ(StructureDump(*doc).toStdString(), before.toStdString());
}

TEST_F(CustomModeTest, RangeOperations)
{
    OPEN_OR_SKIP(doc);
    // Outside the mode.
    KWB::Error error;
    // A refusal answers with the range 0-0, which can't be mistaken for a real one because pages
    // count from 1.
    const CEC::PageRange none = doc->GetPageRange(2, &error);
    EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(std::make_pair(none.firstPage, none.lastPage), std::make_pair(0u, 0u));
    EXPECT_FALSE(doc->IsPageFirstInRange(1, &error));
    EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_FALSE(doc->IsPageLastInRange(1, &error));
    EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    doc->CopyPageStructure(1, {1, 2}, &error);
    EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_FALSE(doc->ExcludePagesFromTheRange({1, 1}, true, &error));
    EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);

    ProgressMonitor monitor(ProgressMonitor::Converting);
    doc->ActivateCustomSpreadsheetMode(CEC::EachPageConversion, &monitor, &error);
    // The same error object still held the refusal of the last call, so this also shows that a
    // successful activation clears it.
    ASSERT_TRUE(error.IsEmpty());
    // The steps build on each other and their order matters: each list of ranges is the state
    // after all steps so far. A refused step therefore repeats the list of the step before it.
    struct Step {
        const char* what;
        std::function<void(KWB::Error*)> run;
        KWB::ErrorCode code;
        RangeList ranges;
    } const steps[] = {
        {"copy 1 over 1-3", [&](KWB::Error* e) { doc->CopyPageStructure(1, {1, 3}, e); }, KWB::ERR_SUCCESS,
         {{1, 3}, {4, 4}, {5, 5}, {6, 6}}},
        {"copy 6 onto 5, next to it", [&](KWB::Error* e) { doc->CopyPageStructure(6, {5, 5}, e); },
         KWB::ERR_SUCCESS, {{1, 3}, {4, 4}, {5, 6}}},
        {"a source away from the targets", [&](KWB::Error* e) { doc->CopyPageStructure(6, {1, 2}, e); },
         KWB::ERR_WRONG_PARAM, {{1, 3}, {4, 4}, {5, 6}}},
        {"targets reversed", [&](KWB::Error* e) { doc->CopyPageStructure(4, {4, 3}, e); }, KWB::ERR_WRONG_PARAM,
         {{1, 3}, {4, 4}, {5, 6}}},
        {"the source alone", [&](KWB::Error* e) { doc->CopyPageStructure(4, {4, 4}, e); }, KWB::ERR_WRONG_PARAM,
         {{1, 3}, {4, 4}, {5, 6}}},
        {"targets past the end", [&](KWB::Error* e) { doc->CopyPageStructure(6, {6, 7}, e); },
         KWB::ERR_WRONG_PARAM, {{1, 3}, {4, 4}, {5, 6}}},
        {"exclude 2 keeping its structure", [&](KWB::Error* e) { EXPECT_TRUE(doc->ExcludePagesFromTheRange({2, 2}, true, e)); },
         KWB::ERR_SUCCESS, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}}},
        {"exclude a whole range", [&](KWB::Error* e) { EXPECT_FALSE(doc->ExcludePagesFromTheRange({5, 6}, true, e)); },
         KWB::ERR_SUCCESS, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}}},
        {"exclude across two ranges", [&](KWB::Error* e) { EXPECT_FALSE(doc->ExcludePagesFromTheRange({4, 5}, true, e)); },
         KWB::ERR_WRONG_PARAM, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}}},
        {"exclude 6 without structure", [&](KWB::Error* e) { EXPECT_TRUE(doc->ExcludePagesFromTheRange({6, 6}, false, e)); },
         KWB::ERR_SUCCESS, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(&error);
        // The error is reused without a reset, so a success right after a refused step, as when
        // page 2 is excluded, must empty it.
        EXPECT_EQ(LastCode(error), step.code);
        EXPECT_EQ(RangesOf(*doc), step.ranges);
    }
    EXPECT_TRUE(doc->GetConversionPage(6)->IsSkipped(nullptr)) << "a fresh skipped structure";
    // Page 5 was in one range with page 6 and keeps its table; just the excluded page loses its
    // structure.
    EXPECT_FALSE(doc->GetConversionPage(5)->IsSkipped(nullptr));
    // Pages 1 to 3 were split by the steps above and become one range again, which gives page 2 a
    // place in the middle, neither first nor last.
    doc->CopyPageStructure(1, {1, 3}, &error);
    EXPECT_TRUE(doc->IsPageFirstInRange(1, &error) && doc->IsPageLastInRange(3, &error));
    EXPECT_FALSE(doc->IsPageFirstInRange(2, &error) || doc->IsPageLastInRange(2, &error));
    // Pages 0 and 7 lie just outside the document's 1 to 6 on either side.
    const CEC::PageRange bad = doc->GetPageRange(0, &error);
    EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
    EXPECT_EQ(bad.lastPage, 0u);
    doc->GetPageRange(7, &error);
    EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
}

TEST_F(CustomModeTest, PreviewsAgreeWithTheCustomConversions)
{
    OPEN_OR_SKIP(doc);
    if (!HasPythonModule("openpyxl"))
        GTEST_SKIP() << "python3-openpyxl is missing";
    KWB::CustomExcelDocWorker* worker = doc->GetCustomExcelWorker();
    // No page is selected, so each of the six pages gets a table of its own and therefore a
    // preview.
    KWB::CECActivateCustomSpreadsheetData activate(nullptr);
    activate.requester = CECOperationData::DocumentController;
    ASSERT_EQ(RunRequest(worker, &activate).finished, 1);
    ASSERT_TRUE(activate.error.IsEmpty());

    // The previews of every page through a worker request.
    KWB::CECConvertToTablePreviewData previews(CEC::PageRange{1, 6});
    previews.requester = CECOperationData::PageController;
    ASSERT_EQ(RunRequest(worker, &previews).finished, 1);
    ASSERT_EQ(previews.previews.size(), 6);
    QString expected;
    // Builds the text the spreadsheet must give: pages in order, empty cells dropped, the rest
    // joined by a bar, and rows without any text left out. A row of "", "007" and "15" becomes
    // "007|15".
    for (quint32 p = 1; p <= 6; ++p) {
        for (const CEC::TablePreviewRowData& row : previews.previews.value(p).rows) {
            QStringList cells;
            for (const QString& cell : row.cells)
                if (!cell.isEmpty())
                    cells << cell;
            if (!cells.isEmpty())
                expected += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    // Two empty texts would also agree in the comparison below, so known rows are looked for
    // first. The zeros of 007 show that the cell is kept as text and not turned into a number.
    EXPECT_TRUE(expected.contains(QStringLiteral("007|15|Alpha|Red"))) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QStringLiteral("T2R3C1|T2R3C2|T2R3C3"))) << expected.toStdString();

    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("custom.xlsx"));
    auto* job = new KWB::CustomExcel2007ConversionOptions;
    job->filePath = xlsx;
    KWB::CECConvertToExcelData convert(job);
    convert.requester = CECOperationData::DocumentController;
    ASSERT_EQ(RunRequest(worker, &convert).finished, 1);
    EXPECT_EQ(XlsxRows(xlsx).toStdString(), expected.toStdString());

    // The CSV preview of all pages is the custom CSV file's text.
    QString csvPreview;
    ProgressMonitor monitor(ProgressMonitor::Converting);
    KWB::Error error;
    // The range 0-0 stands for the whole document here, although 0 is no page number.
    doc->ConvertToCsvPreview(csvPreview, CEC::PageRange{0, 0}, &monitor, &error);
    EXPECT_TRUE(error.IsEmpty()) << LastCode(error);
    auto* csvJob = new KWB::CustomCSVConversionOptions;
    csvJob->filePath = dir.filePath(QStringLiteral("custom.csv"));
    KWB::CECConvertToExcelData csv(csvJob);
    csv.requester = CECOperationData::DocumentController;
    ASSERT_EQ(RunRequest(worker, &csv).finished, 1);
    // The path is read from the options again after the run, so they must still exist at this
    // point.
    QFile file(csvJob->filePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3); // the file's encoding mark
    // toStdString gives UTF-8, so this compares the preview with the file's bytes as they are,
    // separators and line ends included.
    EXPECT_EQ(csvPreview.toStdString(), bytes.toStdString());
    EXPECT_TRUE(csvPreview.contains(QStringLiteral("Charlie")));

    // Skipped pages, or a reversed range: empty, and the engine not asked.
    doc->GetVUDDocument()->GetPage(2)->MakeSkipped();
    // Made after the CSV preview has used the same monitor, so that only the calls below are
    // counted.
    QSignalSpy started(&monitor, &ProgressMonitor::Started);
    for (const CEC::PageRange range : {CEC::PageRange{2, 2}, CEC::PageRange{3, 1}}) {
        // The preview starts with an old row, so an empty one afterwards proves that the call
        // cleared it.
        CEC::TablePreviewData preview(QVector<CEC::TablePreviewRowData>{CEC::TablePreviewRowData({"old"})});
        doc->ConvertToTablePreview(preview, range, &monitor, &error);
        EXPECT_TRUE(error.IsEmpty()) << LastCode(error);
        EXPECT_TRUE(preview.IsEmpty());
    }
    EXPECT_EQ(started.count(), 0);
    // Outside the mode both previews refuse and keep their output.
    doc->DeactivateCustomSpreadsheetMode(nullptr);
    QString kept = QStringLiteral("kept");
    doc->ConvertToCsvPreview(kept, CEC::PageRange{1, 1}, &monitor, &error);
    // A refusal leaves the output alone, unlike an empty range, which clears it.
    EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(kept, QStringLiteral("kept"));
}

TEST_F(CustomModeTest, ThePreviewModelShowsTheStoredPreviewsInPageOrder)
{
    OPEN_OR_SKIP(doc);
    auto preview = [](const QString& text) {
        return CEC::TablePreviewData(QVector<CEC::TablePreviewRowData>{CEC::TablePreviewRowData({text, "x"})});
    };
    // Page 5 is stored before page 2 so that the order shown can't come from the order of storing.
    // Pages 0 and 7 don't exist, and what is stored for them must vanish without a trace.
    doc->SetTablePreviewDataOnPage(5, preview("five"));
    doc->SetTablePreviewDataOnPage(2, preview("two"));
    doc->SetTablePreviewDataOnPage(0, preview("none"));
    doc->SetTablePreviewDataOnPage(7, preview("none"));
    EXPECT_TRUE(doc->GetTablePreviewDataFromPage(0).IsEmpty());
    EXPECT_TRUE(doc->GetTablePreviewDataFromPage(7).IsEmpty());
    EXPECT_EQ(doc->GetTablePreviewDataFromPage(2).rows.value(0).cells.value(0), QStringLiteral("two"));

    QSignalSpy changed(doc.get(), &BasicConversionDocument::TablePreviewChanged);
    doc->UpdateCustomExcelPreviewModel();
    KWB::ExcelPreviewModel* model = doc->GetCustomExcelPreviewModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(changed.count(), 1);
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r)
        shown << model->data(model->index(r, 0)).toString();
    // The pattern matches any text of at least one character, so rows with an empty first cell,
    // such as spacers between pages, don't count.
    EXPECT_EQ(shown.filter(QRegularExpression(QStringLiteral("."))), QStringList({"two", "five"}));

    doc->GetCECDocumentSettings()->previewLimitedToCurrentPage = true;
    doc->UpdateCustomExcelPreviewModel();
    // The same object must come back, since a view attached to the model would otherwise be left
    // with the old one.
    EXPECT_EQ(doc->GetCustomExcelPreviewModel(), model) << "kept and refilled";
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model->rowCount(), 0) << "the current page 1 has no preview";
    doc->SetCurrentPage(5);
    doc->UpdateCustomExcelPreviewModel();
    // The limit follows the current page at the time of the update, so the change to page 5 shows
    // after the next update.
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("five"));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("x"));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
