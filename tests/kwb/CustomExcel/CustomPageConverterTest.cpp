// The custom spreadsheet page converter over a page double that records
// what reaches its structure: the rectangle's edges at each engine rotation,
// a rectangle without content, the row lines after a new table, and the
// row-line count kept when a recount fails.

#include "kwb/Conversion/ConversionSupport.h"
#include "kwb/MainView/ConversionDoubles.h"
#include "kwb/Wrappers/DocumentSupport.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/CustomExcelConversion/Model/CECDocConverter.h"

#include <gtest/gtest.h>

#include <array>

namespace Corvanta {
namespace KWBTest {
namespace {

// Checks what the custom spreadsheet converter passes on to a page and what it keeps itself.
// RecordingDoc serves a single RecordingPage, the converter taken from that document calls it, and
// the tests compare the recorded arguments with the expected ones. The page's switches choose
// between standard and custom row lines and make a count fail. The last two tests need no doubles:
// one covers the plain table records and the other opens a real PDF.
class RecordingPage : public ConversionPageDouble {
public:
    using ConversionPageDouble::ConversionPageDouble;
    // Keeps the four edges in the order they arrive, without naming them, because their meaning
    // changes with the rotation. The returned 1 is the new table's section, which must turn up
    // again in the recalculation.
    qint64 AddTable(qint32 a, qint32 b, qint32 c, qint32 d, bool, KWB::ProgressMonitor*, KWB::Error*) override
    {
        added.push_back({a, b, c, d});
        return 1;
    }
    bool IsCustomHorizontalLinesEnabled(KWB::Error*) const override { return custom; }
    // A failure sets the error and returns 0, a success returns 7. The two differ so that a test
    // can tell a stored failure from a count that was kept.
    quint64 GetNumberOfHorizontalLines(KWB::ProgressMonitor*, KWB::Error* error) override
    {
        if (failCount && error)
            *error = KWB::Error(KWB::ERR_INCONSISTENCY, "count", 1);
        ++counted;
        return failCount ? 0 : 7;
    }
    // Stores the arguments as plain numbers so that a whole call compares as one tuple.
    void RecalculateCustomHorizontalLines(quint64 section, bool whole, KWB::CEC::HorizontalLinesCalcMode mode,
                                          quint64 key, quint32 shift, KWB::ProgressMonitor*, KWB::Error*) override
    {
        recalculated.push_back({qint64(section), whole, int(mode), qint64(key), qint64(shift)});
    }

    std::vector<std::array<qint32, 4>> added;
    std::vector<std::tuple<qint64, bool, int, qint64, qint64>> recalculated;
    bool custom = false;
    bool failCount = false;
    int counted = 0;
};

class RecordingDoc : public ConversionDocDouble {
public:
    RecordingDoc() : ConversionDocDouble({QSizeF(612, 792)})
    {
        m_page = std::make_shared<RecordingPage>(this, 1, QSizeF(612, 792));
    }
    // Hands out the same page object each time, so the test sees what the converter did to it. Any
    // number but 1 gives null, which plays the page out of range.
    std::shared_ptr<KWB::IPage> GetPage(quint32 n) const override { return n == 1 ? m_page : nullptr; }
    std::shared_ptr<RecordingPage> m_page;
};

TEST(CustomPageConverterTest, TheRectangleReachesTheStructureAlongTheEngineAxes)
{
    RecordingDoc doc;
    RecordingPage& page = *doc.m_page;
    // One piece of content, from 50 to 70 across and 30 to 40 down, lies inside the rectangle
    // below; without it no table would be added.
    page.tokens = {QRectF(50, 30, 20, 10)};
    KWB::CECDocConverter* converter = doc.GetCECDocConverter();
    KWB::ProgressMonitor monitor(KWB::ProgressMonitor::Recalculating);
    // The right edge is 111.3 and the bottom 70.7. The edges are cut and not rounded: 10.7 gives
    // 10 and 70.7 gives 70, while rounding would give 11 and 71.
    const QRectF rect(10.7, 20.2, 100.6, 50.5);
    // Each quarter turn shifts the four edges by one place. Left, top, right, bottom at 0 becomes
    // bottom, left, top, right at 90. An angle that is no quarter turn passes zeros, yet the table
    // is still added.
    const struct {
        quint32 rotation;
        std::array<qint32, 4> edges;
    } cases[] = {
        {0, {10, 20, 111, 70}}, {90, {70, 10, 20, 111}}, {180, {111, 70, 10, 20}}, {270, {20, 111, 70, 10}},
        {45, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        page.vudRotation = c.rotation;
        page.added.clear();
        KWB::Error error;
        EXPECT_EQ(converter->AddNewTable(1, rect, &monitor, &error), 1);
        EXPECT_TRUE(error.IsEmpty());
        ASSERT_EQ(page.added.size(), 1u);
        EXPECT_EQ(page.added[0], c.edges);
    }
    // Nothing inside: no table, no error.
    page.added.clear();
    KWB::Error error;
    EXPECT_EQ(converter->AddNewTable(1, QRectF(400, 400, 50, 50), &monitor, &error), -1);
    EXPECT_TRUE(page.added.empty());
    EXPECT_TRUE(error.IsEmpty());
    // A page out of range.
    EXPECT_EQ(converter->AddNewTable(2, rect, &monitor, &error), -1);
    EXPECT_TRUE(error.IsEmpty());
    // Converters are numbered from 1 like the pages.
    EXPECT_EQ(converter->GetCECPageConverter(0), nullptr);
}

TEST(CustomPageConverterTest, RowLinesAfterANewTableAndACountKeptOnFailure)
{
    RecordingDoc doc;
    RecordingPage& page = *doc.m_page;
    page.tokens = {QRectF(50, 30, 20, 10)};
    KWB::CECDocConverter* converter = doc.GetCECDocConverter();
    // The row-line count lives in this object, so it is held for the whole test and read after
    // each step.
    KWB::CECPageConverter* pageConverter = converter->GetCECPageConverter(1);
    ASSERT_NE(pageConverter, nullptr);
    KWB::ProgressMonitor monitor(KWB::ProgressMonitor::Recalculating);
    const QRectF rect(10, 10, 200, 100);

    // Row lines hidden: neither recount nor recalculation.
    converter->AddNewTable(1, rect, &monitor, nullptr);
    EXPECT_EQ(page.counted, 0);
    EXPECT_TRUE(page.recalculated.empty());
    // Shown, standard row lines: recounted.
    doc.GetCECDocumentSettings()->horizontalLinesShown = true;
    converter->AddNewTable(1, rect, &monitor, nullptr);
    EXPECT_EQ(pageConverter->GetNumberOfHorizontalLines(), 7u);
    // Shown, custom row lines: the new table's recalculated by the standard
    // rule without shift.
    page.custom = true;
    converter->AddNewTable(1, rect, &monitor, nullptr);
    ASSERT_EQ(page.recalculated.size(), 1u);
    // Section 1 is what AddTable returned; the rest is mode 0 with key column and shift both 0.
    EXPECT_EQ(page.recalculated[0], std::make_tuple(qint64(1), true, 0, qint64(0), qint64(0)));

    // One-step changes, and a failed recount keeps the count.
    converter->IncreaseNumberOfHorizontalLinesOnPageByOne(1);
    // The 7 of the last recount plus one. The value now differs from both 7 and 0, so the failing
    // recount below can't pass by chance.
    EXPECT_EQ(pageConverter->GetNumberOfHorizontalLines(), 8u);
    page.failCount = true;
    KWB::Error error;
    pageConverter->UpdateNumberOfHorizontalLines(&monitor, &error);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(pageConverter->GetNumberOfHorizontalLines(), 8u);
    // Eight of the ten steps bring the count from 8 to 0; the other two must not wrap the unsigned
    // number round to a huge one.
    for (int i = 0; i < 10; ++i)
        converter->ReduceNumberOfHorizontalLinesOnPageByOne(1);
    EXPECT_EQ(pageConverter->GetNumberOfHorizontalLines(), 0u) << "never below zero";
}

TEST(CustomRecordsTest, TablesInRangeArePointersIntoTheItemAlone)
{
    KWB::CEC::PageRangeDialogItem item;
    item.firstPage = 3;
    item.lastPage = 6;
    KWB::CEC::TableItem a, b;
    a.pageNumber = 3;
    b.pageNumber = 8;
    item.tables = {a, b};
    EXPECT_EQ(KWB::CEC::TableItem().keyColumn, ~quint64(0));
    // Taken before the write below. If it still shared its tables with the item by then, writing
    // through the pointer would change both.
    const KWB::CEC::PageRangeDialogItem copy = item;
    const struct {
        unsigned from, to;
        // The table on page 8 lies past the item's last page 6, so 7 to 9 finds nothing and the
        // widest range finds one, not two. A reversed range is empty, and the largest limit must
        // not overflow.
        int found;
    } cases[] = {{5, 4, 0}, {7, 9, 0}, {3, 3, 1}, {4, 4, 0}, {1, 0xFFFFFFFFu, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(item.GetTablesInRange(c.from, c.to).size(), c.found) << c.from << "-" << c.to;
    // The result holds pointers, so the column appended here lands in the item's own table.
    item.GetTablesInRange(1, 100).at(0)->columns.append({0, KWB::CEC::TextColumn, false});
    EXPECT_EQ(item.tables[0].columns.size(), 1);
    EXPECT_TRUE(copy.tables[0].columns.isEmpty()) << "the earlier copy is unchanged";
}

// A document opened through the factory has a custom spreadsheet converter
// for each of its pages, numbered as the pages are, and the open makes no
// page object for them (a batch never enters that mode).
class OpenedConverterTest : public DocumentTest {};

TEST_F(OpenedConverterTest, AnOpenedDocumentHasAConverterPerPageWithoutMakingItsPages)
{
    const QString pdf = GridPdf();
    if (pdf.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    // Made before the open so that it catches what the open writes to the log.
    LogTail log;
    const std::unique_ptr<KWB::BasicConversionDocument> doc = OpenForConversion(pdf);
    ASSERT_NE(doc, nullptr);
    // Read before any converter is asked for, so the text covers the open alone. Where no log can
    // be read, this part is left out.
    if (log.Available()) {
        EXPECT_FALSE(log.Text().contains(QLatin1String("Start creating page no"))) << log.Text().toStdString();
    }
    KWB::CECDocConverter* converter = doc->GetCECDocConverter();
    const quint32 count = doc->GetPageCount();
    // Keeps the loop below from passing on an empty document.
    ASSERT_GE(count, 3u);
    for (quint32 p = 1; p <= count; ++p) {
        KWB::CECPageConverter* pageConverter = converter->GetCECPageConverter(p);
        ASSERT_NE(pageConverter, nullptr) << p;
        EXPECT_EQ(pageConverter->GetPageNo(), p);
    }
    EXPECT_EQ(converter->GetCECPageConverter(count + 1), nullptr);
    EXPECT_EQ(converter->GetCECPageConverter(0), nullptr);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
