// The conversion selection of a document: the user's steps with undo, page
// checks, page deletions and moves, and the transfer into the engine.

#include "kwb/Conversion/ConversionSupport.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <tuple>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicConversionDocument;

class ConversionSelectionTest : public DocumentTest {
protected:
    void SetUp() override
    {
        const QString path = SeveralPagesPdf(6);
        if (path.isEmpty())
            GTEST_SKIP() << "Ghostscript is missing";
        doc = OpenForConversion(path);
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->GetPageCount(), 6u);
    }

    // Page states as text: "-" nothing, "W" whole, else the rectangle count.
    QString State() const
    {
        QString s;
        for (quint32 n = 1; n <= 6; ++n)
            s += doc->IsWholePageSelected(n) ? QStringLiteral("W")
                 : doc->GetConversionSelectionFromPage(n).isEmpty()
                     ? QStringLiteral("-")
                     : QString::number(doc->GetConversionSelectionFromPage(n).size());
        return s;
    }

    // After a transfer the engine holds for every page exactly what the
    // page's list shows: the whole page, or each rectangle as the page maps it.
    void ExpectEngineHoldsTheSelection() const
    {
        doc->ApplyConversionSelection(nullptr);
        const std::shared_ptr<VUD::Document> vud = doc->GetVUDDocument();
        for (quint32 n = 1; n <= 6; ++n) {
            SCOPED_TRACE(n);
            const VUD::Document::PageSelections held = vud->GetSelection(n);
            if (doc->IsWholePageSelected(n)) {
                ASSERT_EQ(held.size(), 1u);
                EXPECT_DOUBLE_EQ(held[0].Bottom, 792);
                continue;
            }
            const QList<QRectF> rects = doc->GetConversionSelectionFromPage(n);
            ASSERT_EQ(held.size(), std::size_t(rects.size()));
            const auto page = doc->GetConversionPage(n);
            for (int k = 0; k < rects.size(); ++k) {
                const VUD::Document::Selection s = page->MapToVUDFromUserSpace(rects[k]);
                EXPECT_EQ(std::make_tuple(held[k].Top, held[k].Bottom, held[k].Left, held[k].Right),
                          std::make_tuple(s.Top, s.Bottom, s.Left, s.Right));
            }
        }
    }

    std::unique_ptr<BasicConversionDocument> doc;
};

TEST_F(ConversionSelectionTest, StepsUndoAndPageChecks)
{
    const QRectF a(10, -700, 100, 50);
    const QRectF b(200, -500, 80, 40);
    struct Case {
        const char* name;
        std::function<void(BasicConversionDocument&)> steps;
        const char* state;
        int canDeselectTrue; // CanDeselectLastChanged(true) emitted by the steps
        bool canDeselect;
    };
    const Case cases[] = {
        {"empty rectangle refused", [&](BasicConversionDocument& d) { d.AddSelection({{1, QRectF(0, 0, 0, 10)}}); },
         "------", 0, false},
        {"NaN size refused", [&](BasicConversionDocument& d) { d.AddSelection({{1, QRectF(0, 0, qQNaN(), 10)}}); },
         "------", 0, false},
        {"covered by two earlier ones", [&](BasicConversionDocument& d) {
             d.AddSelection({{2, QRectF(0, 0, 10, 10)}, {2, QRectF(10, 0, 10, 10)}});
             EXPECT_FALSE(d.AddSelectionOnPage(2, QRectF(2, 2, 16, 6)));
             EXPECT_TRUE(d.AddSelectionOnPage(2, QRectF(5, 5, 10, 10)));
             EXPECT_EQ(d.GetConversionSelectionFromPage(2).last(), QRectF(5, 5, 10, 10));
         }, "-3----", 1, true},
        {"pages 3 and 5 in one step, undone together", [&](BasicConversionDocument& d) {
             d.AddSelection({{3, a}, {5, a}, {5, b}});
             d.AddSelection({{3, b}, {5, QRectF(0, -100, 10, 10)}, {9, a}, {0, a}});
             EXPECT_EQ(d.DeselectLast(), (QVector<quint32>{3, 5}));
         }, "--1-2-", 1, true},
        {"whole page drops rectangles; undo leaves it empty", [&](BasicConversionDocument& d) {
             d.AddSelection({{4, a}});
             d.AddSelection({{4, b}});
             d.SelectPage(4);
             EXPECT_EQ(d.DeselectLast(), QVector<quint32>{4});
             EXPECT_EQ(d.GetConversionSelectionFromPage(4).size(), 0);
             d.DeselectLast(); // the second rectangle is gone already
         }, "------", 2, true},
        {"SelectPage twice records two steps", [&](BasicConversionDocument& d) {
             d.SelectPage(4);
             d.SelectPage(4);
             d.DeselectLast();
         }, "------", 2, true},
        {"range clamped", [&](BasicConversionDocument& d) { d.SelectPageRange(2, 9); }, "-WWWWW", 1, true},
        {"range from 0", [&](BasicConversionDocument& d) { d.SelectPageRange(0, 2); }, "WW----", 1, true},
        {"range 0 to beyond", [&](BasicConversionDocument& d) { d.SelectPageRange(0, 9); }, "------", 0, false},
        {"range backwards", [&](BasicConversionDocument& d) { d.SelectPageRange(3, 2); }, "------", 0, false},
        {"all pages", [&](BasicConversionDocument& d) { d.SelectAllPages(); }, "WWWWWW", 1, true},
        {"batch selection records no step", [&](BasicConversionDocument& d) { d.DoBatchSelection(); }, "WWWWWW", 0,
         false},
        {"forcing clears everything", [&](BasicConversionDocument& d) {
             d.AddSelection({{1, a}});
             d.SelectPage(2);
             d.SetSelectionForcing(KWB::SelectionForcingOCR);
             EXPECT_EQ(d.GetSelectionForcing(), KWB::SelectionForcingOCR);
         }, "------", 2, false},
        {"pages outside the document", [&](BasicConversionDocument& d) {
             EXPECT_FALSE(d.IsWholePageSelected(0));
             EXPECT_FALSE(d.IsWholePageSelected(7));
             EXPECT_TRUE(d.GetConversionSelectionFromPage(7).isEmpty());
             EXPECT_FALSE(d.SelectWholePage(7));
             d.DeselectLastFromPage(0);
             d.SelectPage(7);
         }, "------", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->DeselectAll();
        doc->SetSelectionForcing(KWB::SelectionForcingNone);
        QSignalSpy can(doc.get(), &BasicConversionDocument::CanDeselectLastChanged);
        c.steps(*doc);
        EXPECT_EQ(State(), QLatin1String(c.state));
        int trues = 0;
        for (const QList<QVariant>& args : can)
            trues += args.at(0).toBool() ? 1 : 0;
        EXPECT_EQ(trues, c.canDeselectTrue);
        EXPECT_EQ(doc->CanDeselectLast(), c.canDeselect);
        EXPECT_EQ(doc->HasSelectionSet(), QString(QLatin1String(c.state)) != QLatin1String("------"));
        ExpectEngineHoldsTheSelection();
    }

    // An undo with an empty history still tells that nothing is left.
    doc->DeselectAll();
    QSignalSpy can(doc.get(), &BasicConversionDocument::CanDeselectLastChanged);
    EXPECT_TRUE(doc->DeselectLast().isEmpty());
    ASSERT_EQ(can.size(), 1);
    EXPECT_FALSE(can.at(0).at(0).toBool());
}

TEST_F(ConversionSelectionTest, PageSignalsNameThePageAfterMovesAndRemovals)
{
    KWB::ConversionSelection* selection = doc->GetConversionSelection();
    QSignalSpy changed(doc.get(), &BasicConversionDocument::SelectionOnPageChangedSignal);
    doc->SelectPage(2);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), 2);

    // Page 2's entry moved behind page 4 (as the document moves pages): it
    // now answers as page 4; undone, as page 2 again.
    selection->MovePageConversionSelection(2, 2, 4, true, true);
    EXPECT_TRUE(doc->IsWholePageSelected(4));
    selection->MovePageConversionSelection(2, 2, 4, true, false);
    EXPECT_TRUE(doc->IsWholePageSelected(2));
    // Pages 2 and 3 moved to the front: page 2's entry is the first.
    selection->MovePageConversionSelection(2, 3, 1, false, true);
    EXPECT_TRUE(doc->IsWholePageSelected(1));
    selection->MovePageConversionSelection(1, 1, 2, true, true);
    EXPECT_TRUE(doc->IsWholePageSelected(2));

    // Numbers outside the list change nothing.
    const QString before = State();
    selection->RemovePageConversionSelection(5, 9);
    selection->RemovePageConversionSelection(0, 1);
    selection->RemovePageConversionSelection(3, 2);
    selection->MovePageConversionSelection(5, 9, 1, false, true);
    selection->MovePageConversionSelection(1, 1, 7, true, true);
    selection->MovePageConversionSelection(1, 2, 6, false, true);
    selection->AddPageConversionSelection(9, 9);
    EXPECT_EQ(State(), before);

    // Page 1's entry removed: page 2's becomes the first entry.
    selection->RemovePageConversionSelection(1, 1);
    EXPECT_TRUE(doc->IsWholePageSelected(1));
    selection->AddPageConversionSelection(1, 1);
    EXPECT_TRUE(doc->IsWholePageSelected(2));
    changed.clear();
    doc->DeselectAllFromPage(2);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
}

TEST_F(ConversionSelectionTest, AppliedSelectionIsWhatTheEngineHolds)
{
    const QRectF r1(50, -760, 300, 100);
    const QRectF r2(60, -150, 300, 60);
    doc->SelectPage(2);
    doc->AddSelection({{3, r1}, {3, r2}});
    KWB::Error error(KWB::ERR_UNKNOWN, "x", 1);
    doc->ApplyConversionSelection(&error);
    EXPECT_TRUE(error.IsEmpty());

    const std::shared_ptr<VUD::Document> vud = doc->GetVUDDocument();
    EXPECT_FALSE(vud->IsAnythingSelectedOnPage(1));
    const VUD::Document::PageSelections whole = vud->GetSelection(2);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_DOUBLE_EQ(whole[0].Bottom, 792);
    EXPECT_DOUBLE_EQ(whole[0].Right, 612);
    const VUD::Document::PageSelections rects = vud->GetSelection(3);
    ASSERT_EQ(rects.size(), 2u);
    // Letter page, no rotation: engine y = 792 + user y.
    EXPECT_DOUBLE_EQ(rects[0].Top, 32);
    EXPECT_DOUBLE_EQ(rects[0].Bottom, 132);
    EXPECT_DOUBLE_EQ(rects[0].Left, 50);
    EXPECT_DOUBLE_EQ(rects[0].Right, 350);
    EXPECT_DOUBLE_EQ(rects[1].Top, 642);

    // The engine's selected tokens of page 3 are the "Page 3" text of the
    // first rectangle (the second holds only the bar, no token).
    VUD::TokenInfos tokens;
    vud->GetSelectedTokenInfos(3, tokens, nullptr);
    ASSERT_FALSE(tokens.empty());
    for (const VUD::TokenInfo& t : tokens) {
        EXPECT_EQ(t.Type, 0u);
        EXPECT_LT(t.Top, rects[0].Bottom);
        EXPECT_GT(t.Bottom, rects[0].Top);
    }

    // A second transfer starts from a cleared engine selection.
    doc->DeselectAll();
    doc->AddSelection({{1, r1}});
    doc->ApplyConversionSelection(nullptr);
    EXPECT_EQ(vud->GetNumberOfSelectedPages(), 1u);
    EXPECT_EQ(vud->GetSelection(1).size(), 1u);

    // Rectangles for a page the document lacks are not mapped; the engine
    // refuses the page and the record says so.
    KWB::Error refused;
    doc->SetSelection(9, {r1}, &refused);
    EXPECT_EQ(LastCode(refused), KWB::ERR_WRONG_PARAM);
    EXPECT_EQ(vud->GetNumberOfSelectedPages(), 1u);

    // In the custom spreadsheet mode the engine refuses every page: pages
    // with rectangles are only logged, a whole page ends the transfer with
    // the engine's record.
    vud->EnableCustSpreadsheetMode(VUD::Document::CustSpreadsheetForecastType(0), nullptr);
    KWB::Error logged(KWB::ERR_UNKNOWN, "x", 1);
    doc->ApplyConversionSelection(&logged);
    EXPECT_TRUE(logged.IsEmpty());
    doc->SelectPage(4);
    KWB::Error ended;
    doc->ApplySpreadsheetSelection(&ended);
    EXPECT_EQ(LastCode(ended), KWB::ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

TEST_F(ConversionSelectionTest, TheTransferMapsCroppedAndScaledPagesAsThePageDoes)
{
    // A crop box away from the origin and a user unit of 2: the transfer
    // measures the engine page itself and must agree with the page object.
    for (const QString& path : {CropBoxPdf(), UserUnitPdf()}) {
        SCOPED_TRACE(path.toStdString());
        const auto one = OpenForConversion(path);
        ASSERT_TRUE(one);
        const auto page = one->GetConversionPage(1);
        ASSERT_TRUE(page);
        const QList<QRectF> rects = {QRectF(60, -440, 100, 50), QRectF(55.25, -300.5, 20.5, 30.25)};
        one->AddSelection({{1, rects[0]}, {1, rects[1]}});
        one->ApplyConversionSelection(nullptr);
        const VUD::Document::PageSelections held = one->GetVUDDocument()->GetSelection(1);
        ASSERT_EQ(held.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            const VUD::Document::Selection s = page->MapToVUDFromUserSpace(rects[k]);
            EXPECT_EQ(held[k].Top, s.Top);
            EXPECT_EQ(held[k].Bottom, s.Bottom);
            EXPECT_EQ(held[k].Left, s.Left);
            EXPECT_EQ(held[k].Right, s.Right);
        }
        // The engine's page starts at the crop box: (60, -440) is 10 right
        // of its left edge and 10 below its top for the cropped page.
        if (page->GetPointsInUnit() == 1) {
            EXPECT_DOUBLE_EQ(held[0].Left, 10);
            EXPECT_DOUBLE_EQ(held[0].Top, 10);
        }
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
