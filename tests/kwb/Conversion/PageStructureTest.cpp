// The custom spreadsheet structure of a page through its conversion page:
// sections, column lines, row lines and their calculation, tables, page
// ranges, split mode and bands, at the engine rotations and a user unit of
// 2; the conversion tokens and the document's search.

#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/Conversion/BasicConversionPage.h"
#include "KWB/Conversion/ProgressMonitor.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <functional>
#include <limits>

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
        {"AddVerticalLine", [p](KWB::Error* e) { return p->AddVerticalLine(0, 10, CEC::TextFormat, e) == 0; }},
        {"DeleteVerticalLine", [p](KWB::Error* e) { return !p->DeleteVerticalLine(0, 0, e); }},
        {"GetVerticalLinePos", [p](KWB::Error* e) { return p->GetVerticalLinePos(0, 0, e) == -1; }},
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
        {"GetRange", [p](KWB::Error* e) { return p->GetRange(e).first == 0; }},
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

} // namespace
} // namespace KWBTest
} // namespace Corvanta
