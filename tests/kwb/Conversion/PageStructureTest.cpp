// The custom spreadsheet structure of a page through its conversion page:
// sections, column lines, row lines and their calculation, tables, page
// ranges, split mode and bands, at the engine rotations and a user unit of
// 2; the conversion tokens and the document's search.

#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/ProgressMonitor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicConversionDocument;
using KWB::BasicConversionPage;
using KWB::ProgressMonitor;
namespace CEC = KWB::CEC;

constexpr quint64 kHuge = quint64(1) << 63;

class PageStructureTest : public DocumentTest {
protected:
    // The grid document (turned, or with user unit 2 on every page) in the
    // custom spreadsheet mode: every page a range of one skipped section.
    std::unique_ptr<BasicConversionDocument> Open(int degrees, bool unitTwo = false)
    {
        QString path = TurnedCopy(GridPdf(), degrees);
        if (unitTwo)
            path = UnitTwo(path, true);
        if (path.isEmpty())
            return nullptr;
        auto doc = OpenForConversion(path);
        if (doc)
            doc->GetVUDDocument()->EnableCustSpreadsheetMode(VUD::Document::CustSpreadsheetForecastType(0),
                                                             nullptr);
        return doc;
    }

    ProgressMonitor monitor{ProgressMonitor::Recalculating};
};

#define OPEN_OR_SKIP(doc, degrees)                                                                                    \
    const auto doc = Open(degrees);                                                                                    \
    if (!doc)                                                                                                          \
        GTEST_SKIP() << "Ghostscript or qpdf is missing";

TEST_F(PageStructureTest, OutsideTheModeEveryOperationRefusesAndWithoutEnginePageNothingIsReported)
{
    const QString path = GridPdf();
    if (path.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const auto doc = OpenForConversion(path);
    ASSERT_TRUE(doc);
    const auto page = doc->GetConversionPage(1);
    ASSERT_TRUE(page);
    BasicConversionPage* p = page.get();
    ProgressMonitor* m = &monitor;
    struct Case {
        const char* name;
        std::function<bool(KWB::Error*)> neutral; // the call, true when its result is the neutral one
    };
    const Case cases[] = {
        {"AddSection", [p](KWB::Error* e) { return p->AddSection(10, e) == 0; }},
        {"GetNumberOfSections", [p](KWB::Error* e) { return p->GetNumberOfSections(e) == 0; }},
        {"GetSectionTopPos", [p](KWB::Error* e) { return p->GetSectionTopPos(0, e) == 0; }},
        {"IsSectionSkipped", [p](KWB::Error* e) { return p->IsSectionSkipped(0, e); }},
        {"AddVerticalLine", [p](KWB::Error* e) { return p->AddVerticalLine(0, 10, CEC::TextColumn, e) == 0; }},
        {"DeleteVerticalLine", [p](KWB::Error* e) { return !p->DeleteVerticalLine(0, 0, e); }},
        {"GetVerticalLinePos", [p](KWB::Error* e) { return p->GetVerticalLinePos(0, 0, e) == -1; }},
        {"GetVerticalLines", [p](KWB::Error* e) { return p->GetVerticalLines(0, e).isEmpty(); }},
        {"AddHorizontalLine", [p](KWB::Error* e) { return p->AddHorizontalLine(-100, e) == -1; }},
        {"GetNumberOfHorizontalLines", [p, m](KWB::Error* e) { return p->GetNumberOfHorizontalLines(m, e) == 0; }},
        {"IsCustomHorizontalLinesEnabled", [p](KWB::Error* e) { return !p->IsCustomHorizontalLinesEnabled(e); }},
        {"GetHorizontalLinesCalcKeyColumn", [p](KWB::Error* e) { return p->GetHorizontalLinesCalcKeyColumn(0, e) == -1; }},
        {"GetSplitMode", [p](KWB::Error* e) { return p->GetSplitMode(e) == CEC::NeverSplit; }},
        {"GetHeaderPos", [p](KWB::Error* e) { return p->GetHeaderPos(e) == 0; }}, // crop box lower edge
        {"GetFooterPos", [p](KWB::Error* e) { return p->GetFooterPos(e) == -792; }}, // upper edge
        {"SetUseHeader", [p](KWB::Error* e) { return !p->SetUseHeader(true, e); }},
        {"AddTable", [p, m](KWB::Error* e) { return p->AddTable(10, -700, 300, -600, false, m, e) == -1; }},
        {"ExcludeFromTheRange", [p](KWB::Error* e) { return !p->ExcludeFromTheRange(true, e); }},
        {"IsFirstInRange", [p](KWB::Error* e) { return !p->IsFirstInRange(e); }},
        {"GetRange", [p](KWB::Error* e) { return p->GetRange(e).firstPage == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KWB::Error error;
        EXPECT_TRUE(c.neutral(&error));
        EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    }
    page->SetVUDPage(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KWB::Error error(KWB::ERR_UNKNOWN, "x", 1);
        const bool neutral = c.neutral(&error);
        // Without engine page SetUseHeader answers true.
        EXPECT_EQ(neutral, std::string(c.name) != "SetUseHeader");
        EXPECT_TRUE(std::string(c.name) == "GetRange" ? LastCode(error) == KWB::ERR_UNKNOWN : error.IsEmpty());
    }
    EXPECT_EQ(page->SectionContainsHorizontalLine(5, nullptr), std::numeric_limits<quint64>::max());
    EXPECT_TRUE(page->GetHorizontalLines(10, 0, nullptr).isEmpty());
}

TEST_F(PageStructureTest, SectionsMergeAndClampAtEveryRotation)
{
    for (const int degrees : {0, 90, 180, 270}) {
        SCOPED_TRACE(degrees);
        const auto doc = Open(degrees);
        if (!doc)
            GTEST_SKIP() << "Ghostscript or qpdf is missing";
        const auto page = doc->GetConversionPage(1);
        KWB::Error error;
        ASSERT_EQ(page->GetNumberOfSections(&error), 1u);
        ASSERT_TRUE(page->IsSectionSkipped(0, &error));
        // Positions along the section axis grow downwards at 0 and 90 and
        // upwards at 180 and 270 in user space (the page lies at negative y).
        const bool grows = degrees == 0 || degrees == 90;
        const qint32 sign = grows ? 1 : -1;
        const qint32 origin = degrees == 0 ? -792 : degrees == 270 ? 612 : 0;
        const auto at = [&](qint32 engine) { return origin + sign * engine; };
        EXPECT_EQ(page->GetSectionTopPos(0, &error), at(0));
        EXPECT_EQ(page->GetSectionBottomPos(0, &error), at(degrees % 180 ? 612 : 792));

        // Tables at engine 100..200 and 200..300 between skipped bands.
        EXPECT_EQ(page->AddSection(at(100), &error), 1u);
        EXPECT_EQ(page->AddSection(at(200), &error), 2u);
        EXPECT_EQ(page->AddSection(at(300), &error), 3u);
        EXPECT_EQ(page->AddSection(at(200), &error), 2u) << "one starts there";
        page->SetSectionSkipped(3, &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_FALSE(page->IsSectionSkipped(1, nullptr));
        EXPECT_TRUE(page->IsSectionSkipped(3, nullptr));

        // The shared border moves, clamped one unit short of the other table.
        page->SetSectionBottomPos(1, at(250), &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(page->GetSectionBottomPos(1, nullptr), at(199));
        page->SetSectionTopPos(2, at(150), &error);
        EXPECT_EQ(page->GetSectionTopPos(2, nullptr), at(200));
        // Below a skipped section there is no clamp.
        page->SetSectionTopPos(1, at(50), &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(page->GetSectionTopPos(1, nullptr), at(50));
        // Ignored: the top of section 0, the bottom of the last one.
        page->SetSectionTopPos(0, at(5), &error);
        page->SetSectionBottomPos(3, at(700), &error);
        EXPECT_TRUE(error.IsEmpty());

        // Row positions: on a bottom the search goes on to the next section.
        EXPECT_EQ(page->SectionContainsHorizontalLine(at(120), &error), 1u);
        EXPECT_EQ(page->SectionContainsHorizontalLine(at(199), &error), 1u);
        EXPECT_EQ(page->SectionContainsHorizontalLine(at(200), &error), 2u);
        EXPECT_EQ(page->SectionContainsHorizontalLine(at(degrees % 180 ? 612 : 792) + sign, &error), 4u);

        // Deleting a table between a table and a skipped band joins the band.
        page->DeleteSection(2, &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(page->GetNumberOfSections(nullptr), 3u);
        EXPECT_TRUE(page->IsSectionSkipped(2, nullptr));
        // A table between two skipped bands: one skipped section is left.
        page->DeleteSection(1, &error);
        EXPECT_EQ(page->GetNumberOfSections(nullptr), 1u);
        EXPECT_TRUE(page->IsSectionSkipped(0, nullptr));

        // Hostile indices and positions end in a record.
        EXPECT_TRUE(page->IsSectionSkipped(kHuge, &error));
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
        page->DeleteSection(kHuge, &error);
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
        // Positions past the page saturate on the way to the engine: a
        // record or a section, never undefined arithmetic.
        for (const qint32 hostile : {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}) {
            page->AddSection(hostile, &error);
            page->SetSectionTopPos(1, hostile, &error);
            page->SetSectionBottomPos(0, hostile, &error);
        }
        EXPECT_GE(page->GetNumberOfSections(&error), 1u);
        EXPECT_TRUE(error.IsEmpty());
    }
}

// Engine positions as user positions along the two structure axes of a
// Letter page turned by `degrees` (unit 1, crop box at 0).
struct Axes {
    int degrees;
    qint32 Row(qint32 engine) const // sections, row lines, bands
    {
        const bool grows = degrees == 0 || degrees == 90;
        const qint32 origin = degrees == 0 ? -792 : degrees == 270 ? 612 : 0;
        return origin + (grows ? engine : -engine);
    }
    qint32 Column(qint32 engine) const // column lines
    {
        switch (degrees) {
        case 0: return engine;
        case 90: return -engine;
        case 180: return 612 - engine;
        default: return engine - 792;
        }
    }
};

TEST_F(PageStructureTest, ColumnLinesAndRowLinesAtTheRotations)
{
    for (const int degrees : {0, 90, 180, 270}) {
        SCOPED_TRACE(degrees);
        const auto doc = Open(degrees);
        if (!doc)
            GTEST_SKIP() << "Ghostscript or qpdf is missing";
        const Axes a{degrees};
        const auto page = doc->GetConversionPage(1);
        const auto engine = doc->GetVUDDocument()->GetPage(1);
        KWB::Error error;
        // A table over the grid's rows (engine y 92..242 upright, 550..700
        // turned by 180), skipped bands around it.
        const qint32 t = degrees == 180 ? 532 : 80, u = t + 180;
        ASSERT_EQ(page->AddSection(a.Row(t), &error), 1u);
        ASSERT_EQ(page->AddSection(a.Row(u), &error), 2u);
        page->SetSectionSkipped(2, &error);
        ASSERT_TRUE(error.IsEmpty());

        // Column lines: in order, an existing position keeps its type,
        // unknown types are stored as the default format.
        EXPECT_EQ(page->AddVerticalLine(1, a.Column(100), CEC::TextColumn, &error), 1u);
        EXPECT_EQ(page->AddVerticalLine(1, a.Column(300), CEC::GeneralColumn, &error), 2u);
        EXPECT_EQ(page->AddVerticalLine(1, a.Column(200), CEC::SkippedColumn, &error), 2u);
        EXPECT_EQ(page->AddVerticalLine(1, a.Column(200), CEC::GeneralColumn, &error), 2u);
        EXPECT_EQ(page->GetVerticalLineColumnType(1, 2, &error), CEC::SkippedColumn);
        EXPECT_EQ(page->GetVerticalLinePos(1, 3, &error), a.Column(300));
        EXPECT_EQ(page->AddVerticalLine(1, a.Column(400), CEC::ColumnType(5), &error), 4u);
        EXPECT_EQ(engine->GetVertLineColumnType(1, 4), VUD::VertLine::Default);
        EXPECT_TRUE(page->DeleteVerticalLine(1, 2, &error));
        EXPECT_EQ(page->GetVerticalLinePos(1, 2, &error), a.Column(300));
        page->SetVerticalLinePos(1, 3, a.Column(450), &error);
        EXPECT_EQ(engine->GetVertLinePos(1, 3), 450);
        EXPECT_TRUE(error.IsEmpty());
        // Lines 0, 100, 300, 450: a run of types clipped to the lines.
        page->SetVerticalLineColumnType(1, 1, 10, CEC::SkippedColumn, &error);
        page->SetVerticalLineColumnType(1, 4, 9, CEC::GeneralColumn, &error);
        page->SetVerticalLineColumnType(1, 3, 1, CEC::GeneralColumn, &error);
        page->SetVerticalLineColumnType(1, 0, 0, CEC::ColumnType(3), &error);
        EXPECT_TRUE(error.IsEmpty());
        const CEC::ColumnType types[] = {CEC::GeneralColumn, CEC::SkippedColumn, CEC::SkippedColumn, CEC::SkippedColumn};
        for (quint64 j = 0; j < 4; ++j)
            EXPECT_EQ(page->GetVerticalLineColumnType(1, j, nullptr), types[j]) << j;
        // The whole list at once gives what the single reads give.
        const QVector<CEC::ColumnLine> listed = page->GetVerticalLines(1, &error);
        EXPECT_TRUE(error.IsEmpty());
        ASSERT_EQ(listed.size(), 4);
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(listed[j].position, page->GetVerticalLinePos(1, quint64(j), nullptr)) << j;
            EXPECT_EQ(listed[j].columnType, types[j]) << j;
        }
        EXPECT_EQ(listed[3].position, a.Column(450));
        EXPECT_TRUE(page->GetVerticalLines(kHuge, &error).isEmpty());
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
        error.Clear();
        EXPECT_EQ(page->GetVerticalLeftOffset(1), 0u);
        EXPECT_EQ(page->GetVerticalRightOffset(1), 1u);
        // (0 skip, 100 default, 300 skip): the table's columns are 1 to 2.
        page->DeleteVerticalLine(1, 3, nullptr);
        page->SetVerticalLineColumnType(1, 0, 1, CEC::SkippedColumn, nullptr);
        page->SetVerticalLineColumnType(1, 1, CEC::GeneralColumn, nullptr);
        EXPECT_EQ(page->GetVerticalLeftOffset(1), 1u);
        EXPECT_EQ(page->GetVerticalRightOffset(1), 2u);
        EXPECT_EQ(page->GetVerticalLeftOffset(2), 0u) << "skipped";
        EXPECT_EQ(page->GetVerticalLinePos(1, kHuge, &error), -1);
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);

        // Row lines: edits refused while custom row lines are off, reads
        // failing until the page's automatic lines are counted.
        EXPECT_EQ(page->AddHorizontalLine(a.Row(150), &error), -1);
        EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_EQ(page->GetHorizontalLinePos(0, &error), -1);
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
        // A cancel requested already: neutral results, empty records, no change.
        monitor.Cancel();
        EXPECT_EQ(page->GetNumberOfHorizontalLines(&monitor, &error), 0u);
        EXPECT_EQ(page->GetNumberOfHorizontalLines(1, &monitor, &error), 0u);
        page->EnableCustomHorizontalLines(&monitor, &error);
        page->RecalculateVerticalLines(1, &monitor, &error);
        page->RecalculateCustomHorizontalLines(1, true, CEC::Standard, 0, 0, &monitor, &error);
        EXPECT_EQ(page->AddTable(a.Column(10), a.Row(300), a.Column(200), a.Row(400), true, &monitor, &error), -1);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_FALSE(page->IsCustomHorizontalLinesEnabled(nullptr));
        EXPECT_EQ(page->GetNumberOfSections(nullptr), 3u);
        EXPECT_EQ(page->GetNumberOfVerticalLines(1, nullptr), 3u);
        monitor.Reset();
        // Turned, the grid's text runs across or upside down on the
        // displayed page: its band holds no text rows there.
        const bool rows = degrees == 0;
        const quint64 n = page->GetNumberOfHorizontalLines(&monitor, &error);
        ASSERT_TRUE(error.IsEmpty());
        if (rows) {
            ASSERT_GT(n, 1u);
        }
        QVector<qint32> automatic;
        for (quint64 i = 0; i < n; ++i)
            automatic << page->GetHorizontalLinePos(i, nullptr);

        // The calculation settings: only with custom row lines off.
        EXPECT_EQ(page->GetHorizontalLinesCalcKeyColumn(1, &error), -1);
        EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
        CEC::HorizontalLinesCalcMode mode = CEC::KeyColumn;
        quint32 key = 9;
        qint32 shift = 9;
        page->GetHorizontalLinesCalcParams(1, mode, key, shift, &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(std::make_tuple(mode, key, shift), std::make_tuple(CEC::Standard, 0u, 0));
        page->SetHorizontalLinesCalcMode(1, CEC::HorizontalLinesCalcMode(3), &error);
        page->SetHorizontalLinesCalcParams(1, CEC::HorizontalLinesCalcMode(3), 1, 5, &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(page->GetHorizontalLinesShift(1, nullptr), 0);
        page->SetHorizontalLinesShift(1, -7, &error);
        EXPECT_EQ(page->GetHorizontalLinesShift(1, &error), -7);
        page->GetHorizontalLinesCalcParams(1, mode, key, shift, &error);
        EXPECT_EQ(shift, -7);
        page->SetHorizontalLinesCalcMode(1, CEC::KeyColumn, &error);
        EXPECT_EQ(page->GetHorizontalLinesCalcMode(1, &error), CEC::KeyColumn);
        EXPECT_EQ(page->GetHorizontalLinesCalcKeyColumn(1, &error), 0);
        page->SetHorizontalLinesCalcParams(1, CEC::Standard, 0, 0, &error);
        EXPECT_TRUE(error.IsEmpty());
        page->RecalculateCustomHorizontalLines(1, false, CEC::Standard, 0, 0, &monitor, &error);
        EXPECT_EQ(LastCode(error), KWB::ERR_INCONSISTENCY);
        const quint64 counted = page->GetNumberOfHorizontalLines(&monitor, &error);
        automatic.clear();
        for (quint64 i = 0; i < counted; ++i)
            automatic << page->GetHorizontalLinePos(i, nullptr);

        // Switching on copies the calculated lines; a moved line stays
        // across off and on.
        page->EnableCustomHorizontalLines(&monitor, &error);
        ASSERT_TRUE(page->IsCustomHorizontalLinesEnabled(&error));
        QVector<qint32> custom;
        for (quint64 i = 0; i < counted; ++i)
            custom << page->GetHorizontalLinePos(i, nullptr);
        EXPECT_EQ(custom, automatic);
        EXPECT_EQ(page->GetHorizontalLinesCalcMode(1, &error), CEC::Standard);
        EXPECT_EQ(LastCode(error), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
        // Lines strictly inside the table, in page order.
        const QVector<double> inside = page->GetHorizontalLines(counted, 1, &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(inside.isEmpty(), !rows);
        for (const double p : inside)
            EXPECT_TRUE(a.Row(t) < a.Row(u) ? a.Row(t) < p && p < a.Row(u) : a.Row(u) < p && p < a.Row(t));
        EXPECT_TRUE(page->GetHorizontalLines(quint64(1) << 40, 1, &error).isEmpty());
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
        EXPECT_EQ(page->GetHorizontalLines(quint64(1) << 40, 1, nullptr), inside) << "a bound, not a count";

        const qint64 added = page->AddHorizontalLine(a.Row(t + 3), &error);
        ASSERT_GE(added, 0);
        EXPECT_EQ(page->GetHorizontalLinePos(quint64(added), &error), a.Row(t + 3));
        EXPECT_EQ(page->AddHorizontalLine(a.Row(t + 3), &error), added) << "one stands there";
        page->SetHorizontalLinePos(quint64(added), a.Row(600), &error); // out of order, kept in place
        EXPECT_EQ(page->GetHorizontalLinePos(quint64(added), &error), a.Row(600));
        page->DisableCustomHorizontalLines(&error);
        page->EnableCustomHorizontalLines(&monitor, &error);
        EXPECT_EQ(page->GetHorizontalLinePos(quint64(added), &error), a.Row(600));
        page->DeleteHorizontalLine(quint64(added), &error);
        EXPECT_EQ(page->GetNumberOfHorizontalLines(&monitor, &error), counted);
        EXPECT_EQ(page->AddHorizontalLine(1, a.Row(u + 40), &error), -1);
        EXPECT_EQ(LastCode(error), KWB::ERR_OUT_OF_RANGE);
        page->RecalculateCustomHorizontalLines(1, true, CEC::Standard, 0, 0, &monitor, &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(page->GetNumberOfHorizontalLines(1, &monitor, &error) > 0, rows);
        EXPECT_TRUE(error.IsEmpty());
    }
}

QStringList SheetRows(const QString& xlsx);

TEST_F(PageStructureTest, BandsSplitModesAndRanges)
{
    for (const int degrees : {0, 90, 180, 270}) {
        SCOPED_TRACE(degrees);
        const auto doc = Open(degrees);
        if (!doc)
            GTEST_SKIP() << "Ghostscript or qpdf is missing";
        const Axes a{degrees};
        const auto p1 = doc->GetConversionPage(1);
        const auto p2 = doc->GetConversionPage(2);
        const auto p3 = doc->GetConversionPage(3);
        KWB::Error error;
        // Pages 1 to 3 as one range: a split mode set through one page reads
        // back through another; 5 is ignored.
        p2->CopyStructureFrom(1, &error);
        p3->CopyStructureFrom(2, &error);
        EXPECT_TRUE(error.IsEmpty());
        const CEC::PageRange range = p2->GetRange(&error);
        EXPECT_EQ(std::make_pair(range.firstPage, range.lastPage), std::make_pair(1u, 3u));
        EXPECT_FALSE(p2->IsFirstInRange(&error));
        EXPECT_FALSE(p2->IsLastInRange(&error));
        for (int mode = 0; mode <= 4; ++mode) {
            p1->SetSplitMode(CEC::SplitMode(mode), &error);
            EXPECT_EQ(p3->GetSplitMode(&error), mode);
        }
        p1->SetSplitMode(CEC::SplitMode(5), &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(p3->GetSplitMode(&error), 4);

        // Bands: round trips within one engine unit, refusals of crossing
        // bands, truncation toward zero.
        p1->SetFooterPos(a.Row(700), &error);
        p1->SetHeaderPos(a.Row(100), &error);
        EXPECT_TRUE(error.IsEmpty());
        EXPECT_EQ(p2->GetHeaderPos(&error), a.Row(100));
        EXPECT_EQ(p2->GetFooterPos(&error), a.Row(700));
        const auto engine3 = doc->GetVUDDocument()->GetPage(3);
        EXPECT_EQ(std::make_pair(engine3->GetHeaderPos(), engine3->GetFooterPos()), std::make_pair(100, 700));
        EXPECT_EQ(doc->GetVUDDocument()->GetPage(1)->GetSplitMode(), VUD::PageRangeProps::SplitAt3Spaces);
        p1->SetHeaderPos(a.Row(701), &error);
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
        p1->SetFooterPos(a.Row(99), &error);
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
        EXPECT_EQ(p1->GetHeaderPos(nullptr), a.Row(100));
        EXPECT_TRUE(p1->SetUseHeader(true, &error));
        EXPECT_TRUE(p3->GetUseHeader(&error));
        p1->SetShowLastFooter(true, &error);
        EXPECT_TRUE(p2->GetShowLastFooter(&error));
        EXPECT_TRUE(error.IsEmpty());

        // Page 2 leaves the range keeping its structure: three ranges.
        EXPECT_FALSE(p2->ExcludeFromTheRange(true, &error) == false);
        EXPECT_EQ(p1->GetRange(&error).lastPage, 1u);
        EXPECT_EQ(p3->GetRange(&error).firstPage, 3u);
        EXPECT_TRUE(p2->IsFirstInRange(&error) && p2->IsLastInRange(&error));
        EXPECT_EQ(p2->GetSplitMode(&error), 4);
        EXPECT_FALSE(p2->ExcludeFromTheRange(true, &error));
        EXPECT_TRUE(error.IsEmpty());
        p1->CopyStructureFrom(3, &error);
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
        p1->CopyStructureTo(1, &error);
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
        // The range read leaves a caller's error alone on success.
        KWB::Error kept(KWB::ERR_UNKNOWN, "x", 1);
        EXPECT_EQ(p3->GetRange(&kept).firstPage, 3u);
        EXPECT_EQ(LastCode(kept), KWB::ERR_UNKNOWN);

        // Pages 4 to 6 as one range of two sections with bands and a split
        // mode; page 5 leaves it without its structure: it starts over with
        // one skipped section and the default properties, its neighbours
        // keep theirs as ranges of their own.
        const auto p4 = doc->GetConversionPage(4);
        const auto p5 = doc->GetConversionPage(5);
        const auto p6 = doc->GetConversionPage(6);
        ASSERT_EQ(p4->AddSection(a.Row(80), &error), 1u);
        p4->SetFooterPos(a.Row(650), &error);
        p4->SetHeaderPos(a.Row(50), &error);
        p4->SetUseHeader(true, &error);
        p4->SetSplitMode(CEC::SplitMode(2), &error);
        p5->CopyStructureFrom(4, &error);
        p6->CopyStructureFrom(5, &error);
        ASSERT_TRUE(error.IsEmpty()) << LastCode(error);
        EXPECT_EQ(p5->GetNumberOfSections(&error), 2u);
        EXPECT_TRUE(p5->ExcludeFromTheRange(false, &error));
        EXPECT_TRUE(error.IsEmpty()) << LastCode(error);
        for (const auto& [page, number] : {std::pair{p4, 4u}, std::pair{p5, 5u}, std::pair{p6, 6u}}) {
            SCOPED_TRACE(number);
            const CEC::PageRange own = page->GetRange(&error);
            EXPECT_EQ(std::make_pair(own.firstPage, own.lastPage), std::make_pair(number, number));
            EXPECT_TRUE(page->IsFirstInRange(&error) && page->IsLastInRange(&error));
            const bool reset = number == 5;
            EXPECT_EQ(page->GetNumberOfSections(&error), reset ? 1u : 2u);
            EXPECT_EQ(page->IsSectionSkipped(0, &error), true);
            EXPECT_EQ(page->GetSplitMode(&error), reset ? CEC::NeverSplit : CEC::SplitMode(2));
            EXPECT_EQ(page->GetUseHeader(&error), !reset);
            EXPECT_EQ(page->GetHeaderPos(&error), a.Row(reset ? 12 : 50));
            EXPECT_EQ(page->GetFooterPos(&error), a.Row(reset ? 12 : 650));
            const auto engine = doc->GetVUDDocument()->GetPage(number);
            EXPECT_EQ(engine->GetHeaderPos(), reset ? 12 : 50);
            EXPECT_EQ(engine->GetNumberOfSections(), reset ? 1u : 2u);
        }
        EXPECT_TRUE(error.IsEmpty()) << LastCode(error);
        p5->GetSectionTopPos(1, &error);
        EXPECT_EQ(LastCode(error), KWB::ERR_WRONG_PARAM);
        // Alone now: nothing to leave.
        KWB::Error none;
        EXPECT_FALSE(p5->ExcludeFromTheRange(false, &none));
        EXPECT_TRUE(none.IsEmpty());
        // The sheet holds the grid of pages 4 and 6 and nothing of page 5's
        // tables.
        if (degrees == 0 && HasPythonModule("openpyxl")) {
            const QString xlsx = QDir(NewFolder(QStringLiteral("ranges"))).filePath(QStringLiteral("ranges.xlsx"));
            doc->ConvertToMSExcel2007(xlsx, nullptr, &error);
            ASSERT_TRUE(error.IsEmpty()) << LastCode(error);
            const QString all = SheetRows(xlsx).join(QLatin1Char('\n'));
            EXPECT_EQ(all.count(QStringLiteral("Alpha")), 2) << all.toStdString();
            EXPECT_FALSE(all.contains(QStringLiteral("T1R1C1")) || all.contains(QStringLiteral("T2R3C3")))
                << all.toStdString();
        }
    }
}

// The cells of every sheet, one row per line, cells joined by "|", text
// cells quoted (repr), whole numbers bare.
QStringList SheetRows(const QString& xlsx)
{
    QByteArray out;
    if (!Python(QStringLiteral("import sys, openpyxl\n"
                               "wb = openpyxl.load_workbook(sys.argv[1])\n"
                               "for ws in wb.worksheets:\n"
                               "    for row in ws.iter_rows(values_only=True):\n"
                               "        cells = [repr(int(v)) if isinstance(v, float) and v.is_integer() else repr(v)\n"
                               "                 for v in row if v is not None]\n"
                               "        if cells: print('|'.join(cells))\n"),
                {xlsx}, &out))
        return {QStringLiteral("<unreadable>")};
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(PageStructureTest, AStructureBuiltThroughThePageDecidesTheCells)
{
    if (!HasPythonModule("openpyxl"))
        GTEST_SKIP() << "python3-openpyxl is missing";
    struct Case {
        int degrees;
        bool unitTwo;
    };
    for (const Case c : {Case{0, false}, Case{0, true}, Case{90, false}, Case{270, false}}) {
        SCOPED_TRACE(c.degrees);
        SCOPED_TRACE(c.unitTwo);
        const auto doc = Open(c.degrees, c.unitTwo);
        if (!doc)
            GTEST_SKIP() << "Ghostscript or qpdf is missing";
        const auto page = doc->GetConversionPage(1);
        KWB::Error error;
        // The grid's rectangle as the page shows it, passed as the page
        // editing does for a drawn rectangle at each rotation.
        const QRect r(62, -710, 420, 170);
        const qint32 x = r.x(), y = r.y(), w = r.width(), h = r.height();
        const std::array<qint32, 4> edges = c.degrees == 0    ? std::array<qint32, 4>{x, y, x + w, y + h}
                                            : c.degrees == 90 ? std::array<qint32, 4>{y + h, x, y, x + w}
                                                              : std::array<qint32, 4>{y, x + w, y + h, x};
        const qint64 table = page->AddTable(edges[0], edges[1], edges[2], edges[3], false, &monitor, &error);
        ASSERT_TRUE(error.IsEmpty()) << LastCode(error);
        ASSERT_GE(table, 0);
        const quint64 s = quint64(table);
        if (c.degrees == 0) {
            // Lines 0 (skip), 62, 172, 272, 372 (skipped column), 482 (skip).
            for (const qint32 rule : {172, 272, 372})
                page->AddVerticalLine(s, rule, CEC::GeneralColumn, &error);
            page->SetVerticalLineColumnType(s, 1, CEC::TextColumn, &error);
            page->SetVerticalLineColumnType(s, 4, CEC::SkippedColumn, &error);
            EXPECT_EQ(page->GetVerticalLeftOffset(s), 1u);
            EXPECT_EQ(page->GetVerticalRightOffset(s), 4u);
            // Footer first: a new range holds both bands at 12.
            page->SetFooterPos(-520, &error);
            page->SetHeaderPos(-725, &error);
            EXPECT_TRUE(page->SetUseHeader(true, &error));
            EXPECT_TRUE(page->SetUseFooter(true, &error));
            page->SetSplitMode(CEC::NeverSplit, &error);
            ASSERT_TRUE(error.IsEmpty()) << LastCode(error);
        } else {
            page->RecalculateVerticalLines(s, &monitor, &error);
            ASSERT_TRUE(error.IsEmpty()) << LastCode(error);
        }
        const QString xlsx = QDir(NewFolder(QStringLiteral("cells"))).filePath(QStringLiteral("grid.xlsx"));
        doc->ConvertToMSExcel2007(xlsx, nullptr, &error);
        ASSERT_TRUE(error.IsEmpty()) << LastCode(error);
        const QStringList rows = SheetRows(xlsx);
        const QString all = rows.join(QLatin1Char('\n'));
        if (c.degrees == 0) {
            QStringList expected;
            for (const auto& row : kGridCells)
                expected << QStringLiteral("'%1'|%2|'%3'").arg(QLatin1String(row[0]), QLatin1String(row[1]),
                                                                 QLatin1String(row[2]));
            EXPECT_EQ(rows, expected) << all.toStdString();
            // LibreOffice reads the same cells.
            if (!c.unitTwo && HasProgram("soffice")) {
                QStringList csv;
                for (const auto& row : kGridCells)
                    csv << QStringLiteral("%1,%2,%3").arg(QLatin1String(row[0]), QLatin1String(row[1]),
                                                          QLatin1String(row[2]));
                EXPECT_EQ(LibreOfficeCsv(xlsx).split(QLatin1Char('\n'), Qt::SkipEmptyParts), csv);
            }
            // One row line fewer, one row fewer.
            page->EnableCustomHorizontalLines(&monitor, &error);
            const quint64 n = page->GetNumberOfHorizontalLines(&monitor, &error);
            QVector<quint64> insideIndices;
            const qint32 top = page->GetSectionTopPos(s, nullptr), bottom = page->GetSectionBottomPos(s, nullptr);
            for (quint64 i = 0; i < n; ++i) {
                const qint32 p = page->GetHorizontalLinePos(i, nullptr);
                if (top < p && p < bottom)
                    insideIndices << i;
            }
            ASSERT_FALSE(insideIndices.isEmpty());
            page->DeleteHorizontalLine(insideIndices.first(), &error);
            ASSERT_TRUE(error.IsEmpty());
            const QString fewer = QDir(NewFolder(QStringLiteral("cells"))).filePath(QStringLiteral("fewer.xlsx"));
            doc->ConvertToMSExcel2007(fewer, nullptr, &error);
            ASSERT_TRUE(error.IsEmpty()) << LastCode(error);
            EXPECT_EQ(SheetRows(fewer).size(), rows.size() - 1);
        } else {
            // Every text of the grid in some cell, none twice.
            for (const auto& row : kGridCells)
                for (const char* text : row) {
                    const QString cell = QLatin1String(text);
                    const int count = all.count(QRegularExpression(QStringLiteral("(^|[|\\n'])%1($|[|\\n'])")
                                                                       .arg(QRegularExpression::escape(cell))));
                    EXPECT_EQ(count, 1) << text << "\n" << all.toStdString();
                }
        }
    }
}

TEST_F(PageStructureTest, TokensAndSearch)
{
    OPEN_OR_SKIP(doc, 90)
    const auto page = doc->GetConversionPage(1);
    KWB::Error error;
    const QList<QRectF> tokens = doc->GetConversionTokens(1, &error);
    EXPECT_TRUE(error.IsEmpty());
    ASSERT_FALSE(tokens.isEmpty());
    EXPECT_EQ(page->GetConversionTokens(), tokens);
    EXPECT_TRUE(doc->GetConversionTokens(0, &error).isEmpty());
    EXPECT_FALSE(error.IsEmpty());
    // The title lies at PDF y 740..754 from x 72: the tokens meeting a
    // rectangle there and their bounds.
    const QRectF title(60, -760, 200, 30);
    const QList<QRectF> meeting = page->GetConversionTokens(title);
    ASSERT_FALSE(meeting.isEmpty());
    QRectF bounds(0, 0, 0, 0);
    for (const QRectF& t : meeting)
        bounds |= t;
    EXPECT_EQ(page->GetSelectedTokensBoundingRect(title), bounds);
    EXPECT_NEAR(bounds.left(), 72, 1.5);
    EXPECT_EQ(page->GetSelectedTokensBoundingRect(QRectF(0, -10, 5, 5)), QRectF(0, 0, 0, 0));
    // At 90 a section band spans the crop box's full height.
    const QRectF band = page->GetTokensBoundingRect(0);
    EXPECT_LT(band.top(), -700);
    EXPECT_GT(band.bottom(), -510);
    // The engine selection of the page: none yet, then the whole page.
    EXPECT_TRUE(page->GetCECTokens(QRectF(0, -792, 612, 792)).isEmpty());
    EXPECT_THROW(doc->GetSelectedTokens(99, QRectF(0, -792, 612, 792)), KWB::Error);

    // Search: "Charlie" on pages 1, 3, 4, 6; from page 5 it wraps to 6.
    quint32 pageNo = 5;
    QRectF hit;
    ASSERT_TRUE(doc->Search(pageNo, QStringLiteral("Charlie"), false, true, nullptr, hit, &error));
    EXPECT_EQ(pageNo, 6u);
    EXPECT_GT(hit.width(), 0);
    EXPECT_GT(hit.height(), 0);
    EXPECT_TRUE(doc->Search(pageNo, QStringLiteral("Charlie"), false, true, nullptr, hit, &error));
    EXPECT_EQ(pageNo, 1u) << "wrapped";
    quint32 kept = 2;
    QRectF keptBox(1, 2, 3, 4);
    EXPECT_FALSE(doc->Search(kept, QString(), false, true, nullptr, keptBox, &error));
    EXPECT_EQ(kept, 2u);
    EXPECT_EQ(keptBox, QRectF(1, 2, 3, 4));
    doc->ResetSearch(&error);
    EXPECT_TRUE(error.IsEmpty());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
