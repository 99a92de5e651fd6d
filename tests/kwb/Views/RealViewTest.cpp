// Document views over real PDFs with their real render thread: zoom,
// fitting, turns, near and far jumps, refused bar arrows, and what the
// view shows compared with pdftoppm's render of each visible page.

#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Views/ViewFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Model/Renderer.h"
#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicPageItem.h"
#include "KWB/Views/BasicScrollArea.h"
#include "KWB/Views/GraphicsView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>
#include <QTransform>

#include <cmath>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicPageItem;

class RealViewTest : public DocumentTest {
protected:
    // Set before the test body runs and restored after it, so viewport sizes, render sizes and the
    // 72 given to Pdftoppm all count in the same unit.
    PointIsPixel m_scale;
};

// Every visible page holds an image and the render thread has nothing left.
bool Settled(KWB::BasicDocView& view)
{
    // Prefetch pages count too: bar arrows are refused until those hold images, so a view with
    // only its visible pages drawn has not settled.
    for (const QSet<quint32>& set : {view.GetVisiblePages(), view.GetPrefetchPages()})
        for (quint32 p : set)
            if (view.GetPageItem(p)->renderState != BasicPageItem::Rendered)
                return false;
    // Needs a document with a renderer. FakeViewDoc returns null here, so views over it must not
    // be passed to this function.
    return view.GetDoc()->GetRenderer()->IsIdle();
}

// After the render thread is idle: only visible and prefetch pages hold
// images, none is left pending, and each visible image has the item's
// render size.
void ExpectSettled(KWB::BasicDocView& view, const char* step)
{
    // A failed ASSERT leaves this helper only; the calling test goes on with its next step. The
    // step name in the message tells which wait ran out.
    ASSERT_TRUE(WaitFor([&] { return Settled(view); })) << step;
    const QSet<quint32> visible = view.GetVisiblePages(), prefetch = view.GetPrefetchPages();
    EXPECT_FALSE(visible.isEmpty()) << step;
    for (quint32 p = 1; p <= view.GetPageCount(); ++p) {
        BasicPageItem* item = view.GetPageItem(p);
        EXPECT_NE(item->renderState, unsigned(BasicPageItem::RenderPending)) << step << " page " << p;
        if (!visible.contains(p) && !prefetch.contains(p)) {
            EXPECT_TRUE(item->GetImage().isNull()) << step << " page " << p << " outside the sets";
        }
        if (visible.contains(p)) {
            EXPECT_EQ(item->GetImage().size(), item->GetRenderSize()) << step << " page " << p;
        }
        // Checked in both directions: a page in the visible set must have a visible item, and an
        // item outside the set must be hidden, or stale pages would stay on screen after a jump.
        EXPECT_EQ(item->isVisible(), visible.contains(p)) << step << " page " << p;
    }
}

// The part of each visible page inside the viewport (at least 100 pixels
// each way) agrees with pdftoppm's
// render at the item's render size (turned like the item).
void ExpectPixels(KWB::BasicDocView& view, const QString& path, const QString& name)
{
    // The skip returns from this helper alone, so the caller still runs its remaining layout and
    // jump checks.
    if (!HasProgram("pdftoppm"))
        GTEST_SKIP() << "pdftoppm missing";
    const QImage grab = view.GetGraphicsView()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    const QString dir = QDir::current().filePath(QStringLiteral("test-artefacts/views"));
    QDir().mkpath(dir);
    grab.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    // Scene and viewport coordinates coincide, because scrolling moves the items and not the
    // scene. An item's scene rectangle can therefore be cut directly against the viewport and the
    // grabbed image.
    const QRectF viewport(QPointF(0, 0), view.GetViewportSize());
    int compared = 0;
    for (quint32 p : view.GetVisiblePages()) {
        BasicPageItem* item = view.GetPageItem(p);
        const QRectF rect = item->sceneBoundingRect();
        const QRect area = rect.intersected(viewport).toAlignedRect().intersected(grab.rect());
        if (area.width() < 100 || area.height() < 100)
            continue;
        TestSupport::Image reference;
        // The item's turn includes the page's own, which is why the page's part is taken off again
        // below before the reference is turned.
        const quint16 turn = quint16(item->GetRotation() % 360);
        ASSERT_TRUE(Pdftoppm(path, int(p), 72, reference, item->GetRenderSize())) << p;
        // QImage wraps the buffer of `reference` without copying it. The bytes per line are given
        // because rows are packed at three bytes a pixel, while QImage would otherwise expect rows
        // padded to four bytes.
        QImage ref(reference.pixels.data(), int(reference.width), int(reference.height), int(reference.width * 3),
                   QImage::Format_RGB888);
        // pdftoppm applies the page's own turn; the item applies it by itself.
        const int extra = (turn - int(item->GetPage()->GetRotation()) + 720) % 360;
        // An item at 180 over a page with its own 90 gives (180 - 90 + 720) % 360 = 90 still to
        // turn. Adding 720 keeps the dividend positive, since % keeps the sign in C++. The copy
        // gives `ref` pixels of its own even when the turn is 0.
        ref = ref.transformed(QTransform().rotate(extra)).copy();
        const QPoint origin(int(std::lround(rect.left())), int(std::lround(rect.top())));
        // Moves the area from viewport to page coordinates. For a page whose top left lies at
        // (144, -300), an area starting at (144, 0) is read from (0, 300) in the reference.
        ref = ref.copy(area.translated(-origin)).convertToFormat(QImage::Format_RGB888);
        const QImage shown = grab.copy(area);
        const TestSupport::Comparison c = TestSupport::CompareImages(ToTestImage(shown), ToTestImage(ref));
        EXPECT_TRUE(c.agrees) << name.toStdString() << " page " << p << ": " << c.Describe();
        ++compared;
    }
    // Without this the check would pass when all visible pages were skipped as too small.
    EXPECT_GT(compared, 0) << name.toStdString();
}

TEST_F(RealViewTest, ZoomFitTurnsAndJumpsOverFiftyMixedPages)
{
    const QString path = MixedSizesPdf(50);
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenPdf(path);
    ASSERT_TRUE(doc);
    for (bool continuous : {true, false}) {
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        // Both passes share one document, and the first ends far down in it. The reset lets the
        // second view start at page 1 again.
        doc->SetCurrentPage(1);
        ModeView view(doc.get(), 0, continuous, KWB::MainView);
        ShowWithViewport(view, {900, 700});
        ExpectSettled(view, "first layout");
        if (continuous)
            ExpectPixels(view, path, "zoom1");

        view.SetZoomDouble(2.0);
        ExpectSettled(view, "zoom 2");
        if (continuous)
            ExpectPixels(view, path, "zoom2");
        view.SetZoomDouble(1.0);
        view.RotateCW();
        ExpectSettled(view, "turned");
        if (continuous)
            ExpectPixels(view, path, "turned90");
        // Together with the turn above these make 4 x 90 = 360, which must read as 0 and not as
        // 360.
        for (int i = 0; i < 3; ++i)
            view.RotateCW();
        EXPECT_EQ(view.GetViewRotation(), 0);
        for (int i = 0; i < 4; ++i)
            view.RotateCCW();
        EXPECT_EQ(view.GetViewRotation(), 0);
        ExpectSettled(view, "four turns each way");

        view.SetFitWidth();
        ExpectSettled(view, "fit width");
        view.SetFitPage();
        ExpectSettled(view, "fit page");
        const double fitPage = view.GetZoom();
        // These are the zoom limits; fitting has to respect them just as a zoom set directly does.
        EXPECT_TRUE(fitPage >= 0.05 && fitPage <= 4.0);
        view.SetZoom(QVariant(14));
        EXPECT_EQ(view.GetZoom(), 1.0);
        ExpectSettled(view, "actual size");

        // A far jump: nothing moves until the destination holds images.
        QScrollBar* bar = view.GetScrollArea()->GetScrollBar(Qt::Vertical);
        const QPointF firstBefore = view.GetPageItem(1)->sceneBoundingRect().topLeft();
        view.GoToPage(40);
        // The jump can be over by the time GoToPage returns, depending on the render thread, so
        // the pending state is checked only if it is still there. The wait below covers both
        // cases.
        if (view.IsPageJumpPending()) {
            EXPECT_FALSE(view.GetScrollArea()->IsScrollingEnabled());
            EXPECT_EQ(view.GetPageItem(1)->sceneBoundingRect().topLeft(), firstBefore);
            EXPECT_TRUE(view.GetVisiblePages().contains(40u)) << "jobs already target the destination";
        }
        ASSERT_TRUE(WaitFor([&] { return !view.IsPageJumpPending(); }));
        EXPECT_TRUE(view.GetScrollArea()->IsScrollingEnabled());
        EXPECT_EQ(doc->GetCurrentPage(), 40u);
        EXPECT_TRUE(view.GetPageItem(40)->isVisible());
        ExpectSettled(view, "far jump");
        // A near jump.
        view.GoToPage(41);
        ASSERT_TRUE(WaitFor([&] { return !view.IsPageJumpPending(); }));
        EXPECT_EQ(doc->GetCurrentPage(), 41u);
        ExpectSettled(view, "near jump");
        view.GoToPage(41);
        EXPECT_FALSE(view.IsPageJumpPending()) << "the current page starts no jump";

        // Bar arrows do nothing while the prefetch pages lack images.
        view.SetZoomDouble(1.5);
        // The images may already be there, and then there is no refusal to observe. While they are
        // missing, the arrow must leave the bar at the valid value for its old position, which in
        // the discrete mode can be a snapped one.
        if (!view.AllPredictionRendered()) {
            const int before = bar->value();
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            EXPECT_EQ(bar->value(), view.GetViewModeObject()->GetValidVerticalScrollValueForPosition(before));
        }
        ExpectSettled(view, "zoom 1.5");
        // Read after the view has settled, so the prefetch pages hold images and the same arrow
        // that was refused before has to move the bar.
        const int before = bar->value();
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_GT(bar->value(), before) << "accepted once the prefetch pages hold images";
        ExpectSettled(view, "one step");
    }
}

TEST_F(RealViewTest, AnUnrenderablePageSettlesWhiteAndTheJumpCommits)
{
    const auto doc = OpenPdf(HugePagePdf());
    ASSERT_TRUE(doc);
    // Starting on page 2 makes the later call to GoToPage(1) a real jump, as a jump to the current
    // page would do nothing.
    doc->SetCurrentPage(2);
    ModeView view(doc.get(), 0, true, KWB::MainView);
    ShowWithViewport(view, {600, 500});
    ExpectSettled(view, "first layout");
    // At zoom 4 the 14,400 point page measures 57,600 pixels a side.
    view.SetZoomDouble(4.0);
    view.GoToPage(1);
    // The jump waits for images at its destination. Unless a page that cannot be rendered also
    // ends up as rendered, this wait would never end and scrolling would stay disabled.
    ASSERT_TRUE(WaitFor([&] { return !view.IsPageJumpPending(); }));
    EXPECT_TRUE(view.GetScrollArea()->IsScrollingEnabled());
    EXPECT_EQ(doc->GetCurrentPage(), 1u);
    // Settled is used and not ExpectSettled, which would also demand an image of the item's full
    // render size.
    ASSERT_TRUE(WaitFor([&] { return Settled(view); }));
    BasicPageItem* huge = view.GetPageItem(1);
    EXPECT_EQ(huge->renderState, unsigned(BasicPageItem::Rendered));
    EXPECT_TRUE(huge->HoldsImage());
    const QImage grab = view.GetGraphicsView()->grab().toImage();
    // The centre of the 600 x 500 viewport.
    EXPECT_EQ(grab.pixelColor(300, 250), QColor(Qt::white)) << "a white page";
    const int value = view.GetScrollArea()->GetScrollBar(Qt::Vertical)->value();
    view.GetScrollArea()->GetScrollBar(Qt::Vertical)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_GT(view.GetScrollArea()->GetScrollBar(Qt::Vertical)->value(), value) << "scrolling still works";
}

TEST_F(RealViewTest, EmptyAndDegenerateDocumentsShowWithoutPosting)
{
    // With no pages and a null renderer, zooming, fitting, turning and jumping must all cope with
    // having nothing to lay out or render.
    FakeViewDoc empty({});
    ModeView view(&empty, 0, true, KWB::MainView);
    ShowWithViewport(view, {400, 300});
    view.GoToPage(1);
    view.SetZoomDouble(2.0);
    view.SetFitPage();
    view.RotateCW();
    view.GoToNextPage();
    EXPECT_FALSE(view.IsPageJumpPending());
    EXPECT_TRUE(view.GetVisiblePages().isEmpty());
    // Grabbing also runs the painting of an empty view.
    EXPECT_FALSE(view.GetGraphicsView()->grab().isNull());

    const auto doc = OpenPdf(ZeroWidthCropPdf());
    ASSERT_TRUE(doc);
    ModeView thin(doc.get(), 0, false, KWB::MainView);
    ShowWithViewport(thin, {400, 300});
    thin.SetFitWidth();
    // With a page width of zero, fitting to the width has next to nothing to divide by, yet the
    // result must stay within the limits.
    EXPECT_TRUE(thin.GetZoom() >= 0.05 && thin.GetZoom() <= 4.0);
    // Zero points stay zero at any zoom, so the render size needs a floor of one pixel for an
    // image to exist at all.
    EXPECT_GE(thin.GetPageItem(1)->GetRenderSize().width(), 1);
    ASSERT_TRUE(WaitFor([&] { return Settled(thin); }));
    EXPECT_NE(thin.GetPageItem(1)->renderState, unsigned(BasicPageItem::RenderPending));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
