// A view follows pages deleted, added, moved, scaled, resized and partly
// changed in its document, and a dragged slider in a main view prepares its
// destination before moving there.

#include "kwb/Views/ViewFixtures.h"

#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicPageItem.h"
#include "KWB/Views/BasicScrollArea.h"

#include <gtest/gtest.h>

#include <QScrollBar>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicPageItem;

// Each test builds a fake document and a ModeView on it, calls the view's slots by hand in the
// order the document, the slider or the renderer would, and then reads the state of the page
// items. A viewport of fixed size is shown first, because the sets of visible and prefetch pages
// depend on it. The jobs the view posts stay pending until the test delivers an image itself, and
// an item takes that image only with the job it is waiting for, so its own currentJob is passed
// back.
class DocumentChangesTest : public ::testing::Test {
protected:
    // Held by the fixture, so it is there before the documents and views, which are locals of the
    // test bodies, and outlives them.
    PointIsPixel m_scale;
};

// Gives the page numbers the items carry, read by position in the view's list. {1, 4, 5, 2, 3, 6}
// means that position 2 holds the item of page 4; GetPageItem takes the position, not this number.
QVector<quint32> Order(const KWB::BasicDocView& view)
{
    QVector<quint32> order;
    for (const BasicPageItem* item : view.GetPageItemVector())
        order.append(item->GetPageNo());
    return order;
}

TEST_F(DocumentChangesTest, MovedPagesForwardAndBackAndUndone)
{
    FakeViewDoc doc(QVector<QSizeF>(6, QSizeF(100, 100)));
    ModeView view(&doc, 0, true, KWB::ThumbnailView);
    ShowWithViewport(view, {300, 250});
    struct Row {
        quint32 first, last, target;
        bool forward;
        QVector<quint32> moved;
    };
    // A block moved forward lands behind the target, one moved back lands before it. So 2-3
    // forward to 5 and 4-5 back to 2 end in the same order, 1 4 5 2 3 6.
    const Row rows[] = {
        {2, 3, 5, true, {1, 4, 5, 2, 3, 6}},
        {4, 5, 2, false, {1, 4, 5, 2, 3, 6}},
        {1, 1, 6, true, {2, 3, 4, 5, 6, 1}},
        {6, 6, 1, false, {6, 1, 2, 3, 4, 5}},
        {4, 6, 1, false, {4, 5, 6, 1, 2, 3}},
        {1, 3, 6, true, {4, 5, 6, 1, 2, 3}},
    };
    for (const Row& r : rows) {
        view.OnDocumentPagesMoved(r.first, r.last, r.target, r.forward, true);
        EXPECT_EQ(Order(view), r.moved) << r.first << "-" << r.last << " to " << r.target;
        // The same arguments with a last false reverse the move. The rows share one view, so this
        // also gives the next row its start order.
        view.OnDocumentPagesMoved(r.first, r.last, r.target, r.forward, false);
        EXPECT_EQ(Order(view), QVector<quint32>({1, 2, 3, 4, 5, 6})) << "undone";
    }
}

TEST_F(DocumentChangesTest, DeletedAddedScaledAndChangedPages)
{
    FakeViewDoc doc(QVector<QSizeF>(6, QSizeF(100, 100)));
    ModeView view(&doc, 0, true, KWB::ThumbnailView);
    ShowWithViewport(view, {300, 200});
    ASSERT_EQ(view.GetVisiblePages(), QSet<quint32>({1, 2}));

    // The subclass deletes the items; the view only drops them from its list.
    BasicPageItem* second = view.GetPageItem(2);
    // Both pointers are fetched before the deletion, since afterwards position 3 belongs to page
    // 5.
    BasicPageItem* third = view.GetPageItem(3);
    view.OnDocumentPagesDeleted(2, 3);
    // Freed after the view has dropped them, so its list holds no dangling item while it lays out
    // the rest.
    delete second;
    delete third;
    EXPECT_EQ(Order(view), QVector<quint32>({1, 4, 5, 6}));
    EXPECT_EQ(view.GetVisiblePages(), QSet<quint32>({1, 2})) << "positions in the list";
    EXPECT_EQ(view.GetPageItem(2)->GetPageNo(), 4u);
    for (quint32 p : view.GetVisiblePages())
        EXPECT_EQ(view.GetPageItem(p)->renderState, unsigned(BasicPageItem::RenderPending))
            << "every visible page posted after the sets were emptied";
    view.OnDocumentPagesDeleted(9, 9);
    EXPECT_EQ(view.GetPageCount(), 4u) << "out of range skipped";

    // The new item goes in at position 2; the items behind it move up one position but keep the
    // numbers 4, 5 and 6.
    view.OnDocumentPagesAdded(2, 2);
    EXPECT_EQ(Order(view), QVector<quint32>({1, 2, 4, 5, 6}));
    EXPECT_EQ(view.GetPageItem(2)->scale(), view.GetZoom());

    // Scaled and resized pages lose their image and wait for a new one.
    BasicPageItem* first = view.GetPageItem(1);
    // SetImage ignores an image unless the item is pending, so the state is set by hand before it.
    first->renderState = BasicPageItem::RenderPending;
    QImage image(100, 100, QImage::Format_RGB32);
    first->SetImage(image, first->GetPage(), first->currentJob);
    ASSERT_TRUE(first->HoldsImage());
    view.OnDocumentPagesScaled(1, 1);
    EXPECT_FALSE(first->HoldsImage());
    EXPECT_EQ(first->renderState, unsigned(BasicPageItem::RenderPending));
    EXPECT_EQ(first->currentJob.type, KWB::RenderJob::Foreground);

    // A partial update keeps the image and asks for the two areas.
    first->SetImage(image, first->GetPage(), first->currentJob);
    // The scaling left the item pending, so it could take an image again without its state being
    // set.
    view.OnDocumentPageContentChanged(1, {QRectF(0, 0, 10, 10), QRectF(50, 50, 20, 20)});
    EXPECT_TRUE(first->HoldsImage());
    EXPECT_EQ(first->currentJob.type, KWB::RenderJob::PartialUpdate);
    EXPECT_EQ(first->currentJob.rects.size(), 2);
    // The job carries a picture to draw into, since just the listed areas are drawn anew.
    EXPECT_FALSE(first->currentJob.image.isNull());
}

TEST_F(DocumentChangesTest, SliderDragPreparesThenCommits)
{
    FakeViewDoc doc(QVector<QSizeF>(20, QSizeF(200, 200)));
    ModeView view(&doc, 0, true, KWB::MainView);
    ShowWithViewport(view, {300, 250});
    QScrollBar* bar = view.GetScrollArea()->GetScrollBar(Qt::Vertical);
    EXPECT_FALSE(bar->hasTracking());
    const QPointF before = view.GetPageItem(1)->sceneBoundingRect().topLeft();

    // Without tracking, Qt moves the slider position alone. Half way down twenty pages is far
    // outside a viewport that shows one or two.
    bar->setSliderPosition(bar->maximum() / 2);
    EXPECT_EQ(bar->value(), 0) << "the value waits for the release";
    view.SliderMoved();
    view.SliderDraggedToSomePosition();
    EXPECT_TRUE(view.IsSliderJumpPending());
    // The visible set already names the destination while the items still lie at the old place.
    EXPECT_FALSE(view.GetVisiblePages().contains(1u)) << "jobs for the pages at the slider";
    EXPECT_EQ(view.GetPageItem(1)->sceneBoundingRect().topLeft(), before) << "nothing moved yet";
    view.SliderDraggedToSomePosition();
    EXPECT_TRUE(view.IsSliderJumpPending()) << "a second expiry only re-arms";

    // The destination's images arrive (there is no render thread here).
    for (quint32 p : view.GetVisiblePages()) {
        BasicPageItem* item = view.GetPageItem(p);
        QImage image(item->GetRenderSize(), QImage::Format_RGB32);
        image.fill(Qt::green);
        // The jump stops pending with the last of these images, with no further call from the
        // test.
        view.OnRendererPageFinished(p, image, item->GetPage(), item->currentJob);
    }
    EXPECT_FALSE(view.IsSliderJumpPending());
    EXPECT_TRUE(view.GetScrollArea()->IsScrollingEnabled());
    // The release brings the bar's value up to the slider; the page positions and the current page
    // are checked after it.
    view.SliderReleasedSlot();
    EXPECT_EQ(bar->value(), bar->sliderPosition());
    EXPECT_NE(view.GetPageItem(1)->sceneBoundingRect().topLeft(), before);
    EXPECT_GT(doc.GetCurrentPage(), 1u);
}

TEST_F(DocumentChangesTest, AJumpWhoseDestinationHoldsImagesCommitsAtOnce)
{
    for (bool continuous : {true, false}) {
        FakeViewDoc doc(QVector<QSizeF>(10, QSizeF(200, 200)));
        ModeView view(&doc, 0, continuous, KWB::MainView);
        ShowWithViewport(view, {300, 250});
        // Give the visible and prefetch pages their images.
        for (const QSet<quint32>& set : {view.GetVisiblePages(), view.GetPrefetchPages()})
            for (quint32 p : set) {
                BasicPageItem* item = view.GetPageItem(p);
                view.OnRendererPageFinished(p, QImage(item->GetRenderSize(), QImage::Format_RGB32), item->GetPage(),
                                            item->currentJob);
            }
        // A precondition: if page 2 had no image here, the jump below would have something to wait
        // for.
        ASSERT_TRUE(view.GetPageItem(2)->HoldsImage()) << continuous;
        view.GoToPage(2);
        EXPECT_FALSE(view.IsPageJumpPending()) << continuous;
        EXPECT_TRUE(view.GetScrollArea()->IsScrollingEnabled()) << continuous;
        EXPECT_EQ(doc.GetCurrentPage(), 2u) << continuous;
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
