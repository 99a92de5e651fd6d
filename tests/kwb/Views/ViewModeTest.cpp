// The page layouts of the continuous and discrete modes, checked against
// figures computed by hand (one point is one pixel; gaps of 10, single
// steps of 20).

#include "kwb/Views/ViewFixtures.h"

#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicPageItem.h"
#include "KWB/Views/BasicScrollArea.h"

#include <gtest/gtest.h>

#include <QScrollBar>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicDocView;

class TestView : public BasicDocView {
public:
    // A perRow of 0 gives one column and 1 gives two, as the layouts below show.
    TestView(KWB::IReadOnlyDoc* doc, int perRow, bool continuous)
        : BasicDocView(doc, nullptr, KWB::ThumbnailView, nullptr, nullptr, 0), m_perRow(perRow)
    {
        if (continuous) {
            auto* mode = new KWB::ContinuousViewMode(this);
            SetContinuousMode(mode);
            SetCurrentMode(mode);
        }
    }
    int GetPagesPerRow() const override { return m_perRow; }
    QScrollBar* VBar() const { return GetScrollArea()->GetScrollBar(Qt::Vertical); }
    // Relative to the viewport, so y falls as the bar's value rises.
    QPointF TopLeft(quint32 p) const { return GetPageItem(p)->sceneBoundingRect().topLeft(); }

private:
    int m_perRow;
};

QSet<quint32> Pages(std::initializer_list<quint32> pages)
{
    return QSet<quint32>(pages);
}

class ViewModeTest : public ::testing::Test {
protected:
    PointIsPixel m_scale;
};

struct LayoutRow {
    int value;             // vertical value set
    QSet<quint32> visible; // expected
    QSet<quint32> prefetch;
    quint32 current;
};

TEST_F(ViewModeTest, ContinuousTwoColumnsOfThreeMixedPages)
{
    // Columns 100 and 80 wide, rows 200 and 100 high: content 210 x 330.
    FakeViewDoc doc({{100, 200}, {80, 150}, {60, 100}});
    {
        TestView view(&doc, 1, true);
        ShowWithViewport(view, {600, 400});
        // Short content: centred, 195 to the right and 35 down.
        EXPECT_EQ(view.TopLeft(1), QPointF(205, 45));
        // x is 205 + 100 + 10. The page is 150 high in a row of 200, so it sits 25 below page 1.
        EXPECT_EQ(view.TopLeft(2), QPointF(315, 70));
        // x is 205 + (100 - 60) / 2, and y is 45 + 200 + 10.
        EXPECT_EQ(view.TopLeft(3), QPointF(225, 255)) << "page 3 centred in the first column's cell";
        EXPECT_EQ(view.VBar()->maximum(), 0);
        EXPECT_EQ(view.GetVisiblePages(), Pages({1, 2, 3}));
        EXPECT_TRUE(view.GetPrefetchPages().isEmpty());
    }
    TestView view(&doc, 1, true);
    ShowWithViewport(view, {300, 150});
    // Content height less viewport height, 330 - 150.
    EXPECT_EQ(view.VBar()->maximum(), 180);
    EXPECT_EQ(view.VBar()->pageStep(), 150);
    EXPECT_EQ(view.GetViewModeObject()->GetVerticalSingleStep(), 20);
    // The width still fits, so x is (300 - 210) / 2 + 10. The height no longer does, so y is just
    // the gap.
    EXPECT_EQ(view.TopLeft(1), QPointF(55, 10));
    // Page 3 starts at 220, below a viewport ending at 150. At 100 the viewport ends at 250 and
    // shows 30 pixels of it. At 180 page 1 still shows 30 x 100 and page 2 shows 5 x 80, against
    // the whole 60 x 100 of page 3.
    const LayoutRow rows[] = {
        {0, Pages({1, 2}), Pages({3}), 1},   // page 3 below the line; its row prefetched
        {100, Pages({1, 2, 3}), {}, 1},
        {180, Pages({1, 2, 3}), {}, 3},      // page 3 shows the largest area
    };
    for (const LayoutRow& row : rows) {
        view.VBar()->setValue(row.value);
        EXPECT_EQ(view.GetVisiblePages(), row.visible) << row.value;
        EXPECT_EQ(view.GetPrefetchPages(), row.prefetch) << row.value;
        // The view and the document must agree on the current page after scrolling.
        EXPECT_EQ(view.GetCurrentPageNo(), doc.GetCurrentPage());
        EXPECT_EQ(view.TopLeft(1).y(), 10 - row.value) << row.value;
    }
}

TEST_F(ViewModeTest, FittingInTheContinuousMode)
{
    FakeViewDoc doc({{580, 800}, {580, 800}});
    TestView view(&doc, 0, true);
    ShowWithViewport(view, {600, 400});
    view.SetFitWidth();
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.0) << "600 / (580 + 2 x 10)";
    view.SetFitPage();
    // The height decides here: 800 plus two gaps gives about 0.49, less than the 1.0 that the
    // width would allow.
    EXPECT_DOUBLE_EQ(view.GetZoom(), 400.0 / 820.0);
    EXPECT_EQ(view.GetFittingMode(), KWB::FitPage);
    view.SetZoomDouble(10.0);
    EXPECT_EQ(view.GetZoom(), 4.0);
    view.SetZoomDouble(0.01);
    EXPECT_EQ(view.GetZoom(), 0.05);
    // Setting a zoom directly ends the fitting, even when the value was cut to a limit.
    EXPECT_EQ(view.GetFittingMode(), KWB::CustomZoom);
}

TEST_F(ViewModeTest, DiscreteViewportTallerThanARow)
{
    FakeViewDoc doc({{200, 300}, {200, 100}, {200, 300}});
    TestView view(&doc, 0, false);
    ShowWithViewport(view, {400, 600});
    // A row needs 300 + 20 = 320, less than the viewport, so each row is stretched to 600. The
    // maximum is 3 x 600 - 600.
    EXPECT_EQ(view.VBar()->maximum(), 1200) << "row span 600, three rows";
    view.VBar()->setValue(600);
    EXPECT_EQ(view.GetVisiblePages(), Pages({2}));
    EXPECT_EQ(view.GetPrefetchPages(), Pages({1, 3}));
    // Centred both ways: (400 - 200) / 2 and (600 - 100) / 2.
    EXPECT_EQ(view.TopLeft(2), QPointF(100, 250));
    // Steps forward, then back. With rows as high as the viewport there is nowhere to stop inside
    // one, so each action must land on a multiple of 600.
    for (int action : {1, 3, 2, 4}) {
        view.VBar()->triggerAction(QAbstractSlider::SliderAction(action));
        EXPECT_EQ(view.VBar()->value() % 600, 0) << "action " << action;
    }
}

TEST_F(ViewModeTest, DiscreteStepsAndSnapsWithinBands)
{
    // Row span 1020 (a 1000 high page and two gaps), viewport 400 high.
    FakeViewDoc doc({{200, 1000}, {200, 1000}, {200, 1000}});
    TestView view(&doc, 0, false);
    ShowWithViewport(view, {400, 400});
    auto* mode = view.GetViewModeObject();
    // The viewport may not straddle two rows, so the valid values are 0 to 620, 1020 to 1640 and
    // 2040 to 2660.
    EXPECT_EQ(view.VBar()->maximum(), 3060 - 400);
    struct Step {
        int from, action, to;
    };
    // From 610 a step of 20 would give 630 and is cut to 620; from 1030 a step back would give
    // 1010 and is cut to 1020. At a band's edge the step becomes a page of 400, which lands
    // exactly on the neighbouring band.
    const Step steps[] = {
        {620, 1, 1020}, // bottom at the band's end: a whole page step into the next band
        {600, 1, 620},  {610, 1, 620}, // a single step, cut at the band's end
        {1020, 2, 620}, // at a band's start: a page step back
        {1030, 2, 1020},
    };
    for (const Step& s : steps) {
        view.VBar()->setValue(s.from);
        EXPECT_EQ(mode->VerticalAction(s.action), s.to) << s.from << " action " << s.action;
    }
    // At 860 the viewport ends at 1260, with 240 of its 400 pixels in the next band, so it snaps
    // forward. At 780 it is 160, so it snaps back to the end of the first band.
    EXPECT_EQ(mode->GetValidVerticalScrollValueForPosition(860), 1020) << "60 % of the next band";
    EXPECT_EQ(mode->GetValidVerticalScrollValueForPosition(780), 620) << "40 % of the next band";
    EXPECT_EQ(mode->GetValidVerticalScrollValueForPosition(300), 300) << "inside one band";
}

TEST_F(ViewModeTest, TinyZoomKeepsCellsApart)
{
    FakeViewDoc doc({{100, 100}, {100, 100}, {100, 100}, {100, 100}});
    for (bool continuous : {false, true}) {
        TestView view(&doc, 1, continuous);
        ShowWithViewport(view, {400, 400});
        view.SetZoomDouble(0.05);
        const QRectF a = view.GetPageItem(1)->sceneBoundingRect();
        const QRectF b = view.GetPageItem(2)->sceneBoundingRect();
        // A gap of 10 shrinks to 0.5 pixels at this zoom, so a minimum of one pixel must hold. The
        // small allowance covers floating point rounding.
        EXPECT_GE(b.left() - a.right(), 1.0 - 1e-9) << continuous;
        // In the discrete mode page 3 belongs to another row with its own band, so the gap between
        // rows is compared in the continuous mode alone.
        if (continuous) {
            const QRectF c = view.GetPageItem(3)->sceneBoundingRect();
            EXPECT_GE(c.top() - a.bottom(), 1.0 - 1e-9);
        }
    }
}

TEST_F(ViewModeTest, TurnedPageAndTwoColumnRows)
{
    // Page 2 turned by 90 degrees lies 300 wide and 100 high.
    FakeViewDoc doc({{100, 300}, {100, 300}, {100, 300}}, {0, 90, 0});
    TestView view(&doc, 1, false);
    ShowWithViewport(view, {800, 600});
    EXPECT_EQ(view.GetPageItem(2)->sceneBoundingRect().size(), QSizeF(300, 100));
    EXPECT_EQ(view.GetVisiblePages(), Pages({1, 2}));
    EXPECT_EQ(view.GetPrefetchPages(), Pages({3})) << "second row holds only page 3";
    // Columns 100 and 300 plus three gaps: 430 wide, centred in 800.
    EXPECT_DOUBLE_EQ(view.TopLeft(1).x(), 185 + 10);
    // Gap, first column and gap: 10 + 100 + 10.
    EXPECT_DOUBLE_EQ(view.TopLeft(2).x(), 185 + 120);
    // The row is 300 high and the turned page 100, which leaves 100 above it.
    EXPECT_DOUBLE_EQ(view.TopLeft(2).y() - view.TopLeft(1).y(), 100) << "centred in the row";
    for (int turn = 0; turn < 4; ++turn)
        view.RotateCW();
    EXPECT_EQ(view.GetViewRotation(), 0);
    view.RotateCCW();
    // A turn back from 0 wraps to 270 and does not go negative.
    EXPECT_EQ(view.GetViewRotation(), 270);
    EXPECT_EQ(view.GetPageItem(1)->sceneBoundingRect().size(), QSizeF(300, 100));
    // The view's turn adds to the page's own: 90 + 270 = 360, so page 2 now stands upright while
    // page 1 lies on its side.
    EXPECT_EQ(view.GetPageItem(2)->sceneBoundingRect().size(), QSizeF(100, 300));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
