// Fast scrolling at view level: bar actions, wheel turns and slider drags
// in quick succession over a 300-page document with its real render
// thread, with a zoom change every 100 of them; afterwards every visible
// page holds an image of its render size, nothing is pending or queued, and
// no page was rendered twice at one size while it stayed in the sets.

#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Views/ViewFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"
#include "kwb/Wrappers/LogTail.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Model/Renderer.h"
#include "KWB/Views/BasicPageItem.h"
#include "KWB/Views/BasicScrollArea.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QWheelEvent>

#include <cstdio>
#include <map>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicPageItem;

class ViewScrollingTest : public DocumentTest {
protected:
    PointIsPixel m_scale;
};

TEST_F(ViewScrollingTest, TwoThousandActionsEndSettled)
{
    const QString path = SeveralPagesPdf(300);
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenPdf(path);
    ASSERT_TRUE(doc);
    ModeView view(doc.get(), 0, true, KWB::MainView);
    ShowWithViewport(view, {700, 500});
    // Images delivered per page and size.
    std::map<std::pair<quint32, std::pair<int, int>>, int> delivered;
    QObject::connect(doc->GetRenderer(), &KWB::Renderer::PageFinished, &view,
                     [&](quint32 page, QImage image, KWB::IPagePtr, KWB::RenderJob) {
                         ++delivered[{page, {image.width(), image.height()}}];
                     });
    QScrollBar* bar = view.GetScrollArea()->GetScrollBar(Qt::Vertical);
    const double zooms[] = {1.0, 1.5, 0.75, 2.0};
    for (int i = 0; i < 2000; ++i) {
        if (i % 100 == 99)
            view.SetZoomDouble(zooms[(i / 100) % 4]);
        switch (i % 5) {
        case 0:
        case 1:
            bar->triggerAction(i % 10 < 7 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderPageStepAdd);
            break;
        case 2: {
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, i % 20 < 15 ? -120 : 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view.GetScrollArea(), &wheel);
            break;
        }
        case 3:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        default:
            if (i % 50 == 4) { // a slider drag, slots driven directly
                bar->setSliderPosition((i * 7919) % std::max(1, bar->maximum()));
                view.SliderMoved();
                view.SliderDraggedToSomePosition();
                view.SliderReleasedSlot();
            }
            break;
        }
        QApplication::processEvents();
    }
    ASSERT_TRUE(WaitFor([&] {
        if (view.IsPageJumpPending() || view.IsSliderJumpPending() || !doc->GetRenderer()->IsIdle())
            return false;
        for (quint32 p : view.GetVisiblePages())
            if (view.GetPageItem(p)->renderState != BasicPageItem::Rendered)
                return false;
        return true;
    }));
    QApplication::processEvents();
    for (quint32 p = 1; p <= view.GetPageCount(); ++p) {
        BasicPageItem* item = view.GetPageItem(p);
        EXPECT_NE(item->renderState, unsigned(BasicPageItem::RenderPending)) << p;
        if (view.GetVisiblePages().contains(p)) {
            EXPECT_EQ(item->GetImage().size(), item->GetRenderSize()) << p;
        } else if (!view.GetPrefetchPages().contains(p)) {
            EXPECT_TRUE(item->GetImage().isNull()) << p;
        }
    }
    EXPECT_TRUE(view.GetScrollArea()->IsScrollingEnabled());
    EXPECT_GT(doc->GetCurrentPage(), 1u) << "the view moved; value " << bar->value() << " of " << bar->maximum() << " visible " << view.GetVisiblePages().size();
    int repeats = 0;
    for (const auto& entry : delivered)
        repeats += entry.second > 1;
    // A page leaves the sets and comes back only through a jump or a zoom
    // back to an earlier size; never most of them.
    EXPECT_LT(repeats, int(delivered.size()) / 2) << delivered.size() << " page sizes delivered";
}

// Paging quickly through 50 pages of a 1,000-page document, each page slow
// enough to render that the next step cuts its render off: the renders cut
// off end without a word in the log (their start lines stay, their finish
// lines never come), and the log has no ERR_ABORTED line.
TEST_F(ViewScrollingTest, PagingCutsRendersOffWithoutLoggingThemAsErrors)
{
    // Each page draws 400 paths with a seed of its own.
    const QString path = Ghostscript(QStringLiteral("paging-1000.pdf"),
                                     "%!PS\n<< /PageSize [612 792] >> setpagedevice\n"
                                     "1 1 1000 {\n"
                                     "  /pg exch def pg srand\n"
                                     "  1 1 400 {\n"
                                     "    pop rand 1000 mod 1000 div rand 1000 mod 1000 div 0.5 setrgbcolor\n"
                                     "    rand 600 mod rand 780 mod moveto\n"
                                     "    rand 80 mod 40 sub rand 80 mod 40 sub rlineto\n"
                                     "    rand 80 mod 40 sub rand 80 mod 40 sub rlineto closepath fill\n"
                                     "  } for\n"
                                     "  /Helvetica findfont 36 scalefont setfont 0 setgray 40 740 moveto pg 10 string cvs "
                                     "show\n"
                                     "  showpage\n"
                                     "} for\n");
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    LogTail log;
    if (!log.Available())
        GTEST_SKIP() << "no log";
    const auto doc = OpenPdf(path);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->GetPageCount(), 1000u);
    ModeView view(doc.get(), 0, true, KWB::MainView);
    ShowWithViewport(view, {700, 900});
    const auto settled = [&] {
        if (view.IsPageJumpPending() || view.IsSliderJumpPending() || !doc->GetRenderer()->IsIdle())
            return false;
        for (quint32 p : view.GetVisiblePages())
            if (view.GetPageItem(p)->renderState != BasicPageItem::Rendered)
                return false;
        return true;
    };
    ASSERT_TRUE(WaitFor(settled));
    // A page a step, each step once the last one's jump is done and a render
    // has begun since.
    for (int step = 0; step < 50; ++step) {
        const int before = log.Text().count(QStringLiteral("Renderer started for page"));
        view.GoToNextPage();
        WaitFor(
            [&] {
                return !view.IsPageJumpPending() &&
                       log.Text().count(QStringLiteral("Renderer started for page")) > before;
            },
            10000);
    }
    ASSERT_TRUE(WaitFor(settled));
    QApplication::processEvents();
    EXPECT_EQ(doc->GetCurrentPage(), 51u);
    const QString text = log.Text();
    const int started = text.count(QStringLiteral("Renderer started for page"));
    const int finished = text.count(QStringLiteral("Render Finished in"));
    std::printf("%d renders started, %d finished\n", started, finished);
    EXPECT_GT(started, finished) << "no render was cut off";
    EXPECT_FALSE(text.contains(QStringLiteral("ERR_ABORTED"))) << text.right(4000).toStdString();
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
