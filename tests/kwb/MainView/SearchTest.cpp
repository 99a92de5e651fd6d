// The text search of a view over a document double whose search results
// are scripted: messages, the marks on the pages, where the view scrolls
// and where the dialog goes.

#include "kwb/MainView/ConversionDoubles.h"
#include "kwb/MainView/MainViewSupport.h"
#include "kwb/Views/ViewFixtures.h"

#include "KWB/Conversion/Model/ProgressMonitor.h"
#include "KWB/Dialogs/MainProgressDialog.h"
#include "KWB/Dialogs/SearchTextDialog.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/SearchTextController.h"
#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicScrollArea.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <gtest/gtest.h>

#include <QScrollBar>

namespace Corvanta {
namespace KWBTest {
namespace {

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc = new ConversionDocDouble({QSizeF(300, 400), QSizeF(300, 400), QSizeF(300, 400)});
        m_view = std::make_unique<KWB::MainDocView>(m_doc);
        m_view->move(0, 0);
        ShowWithViewport(*m_view, QSize(320, 300));
        m_controller = m_view->GetSearchTextController();
        KWB::Options::GetInstance()->SetSearchText(QStringLiteral("word"));
    }
    void TearDown() override
    {
        m_view.reset();
        KWB::Options::Destroy();
    }
    QRectF Mark(quint32 page) const { return m_view->GetPageItem(page)->GetSearchRect(); }
    int VerticalValue() const { return m_view->GetScrollArea()->GetScrollBar(Qt::Vertical)->value(); }
    // Where the view scrolls to bring `userPoint` of page `page` to its
    // centre.
    int ExpectedVertical(quint32 page, QPointF userPoint) const
    {
        int v = VerticalValue(), h = 0;
        m_view->GetViewModeObject()->GoTo(page, m_view->GetPageItem(page)->MapFromUserSpace(userPoint), v, h);
        return v;
    }

    PointIsPixel m_scale;
    ConversionDocDouble* m_doc = nullptr;
    std::unique_ptr<KWB::MainDocView> m_view;
    KWB::SearchTextController* m_controller = nullptr;
};

TEST_F(SearchTest, EmptyTextSearchesNothing)
{
    KWB::Options::GetInstance()->SetSearchText(QString());
    MessageCloser closer;
    m_controller->OnSearchNext();
    EXPECT_EQ(closer.texts, QStringList{"No search text."});
    EXPECT_TRUE(m_doc->searches.isEmpty());
    EXPECT_EQ(m_controller->GetHitPage(), 0u);
}

TEST_F(SearchTest, MatchesAreMarkedInTurnUntilNoneIsLeft)
{
    const QRectF hits[] = {QRectF(10, 20, 30, 10), QRectF(50, 20, 30, 10), QRectF(10, 60, 30, 10)};
    for (const QRectF& r : hits)
        m_doc->hits << ConversionDocDouble::Hit{true, 2, r};
    m_doc->hits << ConversionDocDouble::Hit{false, 0, QRectF()};
    m_doc->hits << ConversionDocDouble::Hit{true, 2, hits[0]};
    for (const QRectF& r : hits) {
        m_controller->OnSearchNext();
        EXPECT_EQ(m_controller->GetHitPage(), 2u);
        EXPECT_EQ(Mark(2), m_view->GetPageItem(2)->MapFromUserSpace(r));
    }
    MessageCloser closer;
    m_controller->OnSearchNext();
    EXPECT_EQ(closer.texts, QStringList{"No matches found."});
    EXPECT_EQ(m_controller->GetHitPage(), 0u);
    EXPECT_TRUE(Mark(2).isEmpty());
    m_doc->SetCurrentPage(1);
    m_controller->OnSearchNext();
    EXPECT_EQ(m_controller->GetHitPage(), 2u);
    ASSERT_EQ(m_doc->searches.size(), 5);
    EXPECT_EQ(m_doc->searches[0].first, 1u) << "started at the view's current page";
    EXPECT_EQ(m_doc->searches[1].first, 2u) << "then at the hit page";
    EXPECT_EQ(m_doc->searches[4].first, 1u) << "afresh from the current page";
    EXPECT_EQ(m_doc->searches[0].second, QStringLiteral("word"));

    // A failing search shows the error and ends the search too.
    m_doc->hits = {ConversionDocDouble::Hit{false, 0, QRectF()}};
    m_doc->failWith = true;
    closer.texts.clear();
    m_controller->OnSearchNext();
    EXPECT_EQ(closer.count, 2);
    EXPECT_FALSE(closer.texts.contains(QStringLiteral("No matches found.")));
    EXPECT_EQ(m_controller->GetHitPage(), 0u);
}

TEST_F(SearchTest, ScrollsOnlyWhenTheMatchIsNotWhollyShown)
{
    m_view->GoToPage(1, true);
    const int top = VerticalValue();
    // On page 1 near its top: wholly shown, no scroll.
    m_doc->hits << ConversionDocDouble::Hit{true, 1, QRectF(20, 20, 40, 10)};
    m_controller->OnSearchNext();
    EXPECT_EQ(VerticalValue(), top);

    // The top-left shown, the bottom-right cut off below: to the corner.
    const double bottom = m_view->GetGraphicsView()->mapToScene(0, m_view->GetGraphicsView()->height()).y();
    const QPointF topLeftUser = m_view->GetPageItem(1)->MapToUserSpace(
        m_view->GetPageItem(1)->mapFromScene(QPointF(40, bottom - 5)));
    const QRectF cut(topLeftUser, QSizeF(30, 20));
    const int corner = ExpectedVertical(1, cut.bottomRight());
    m_doc->hits << ConversionDocDouble::Hit{true, 1, cut};
    m_controller->OnSearchNext();
    EXPECT_EQ(VerticalValue(), corner);

    // On page 3, not visible: to the centre; page 1's mark goes.
    const QRectF far(100, 300, 40, 20);
    m_view->GoToPage(1, true);
    const int centre = ExpectedVertical(3, far.center());
    m_doc->hits << ConversionDocDouble::Hit{true, 3, far};
    m_controller->OnSearchNext();
    EXPECT_EQ(VerticalValue(), centre);
    EXPECT_TRUE(Mark(1).isEmpty());
    EXPECT_FALSE(Mark(3).isEmpty());
}

TEST_F(SearchTest, TheDialogMovesOffTheMatch)
{
    m_controller->OnSearchStart();
    KWB::SearchTextDialog* dialog = m_controller->GetDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());

    auto onScreen = [&](quint32 page, QRectF user) {
        KWB::MainDocViewPageItem* item = m_view->GetPageItem(page);
        const QRectF scene = item->mapRectToScene(item->MapFromUserSpace(user));
        QWidget* viewport = m_view->GetGraphicsView()->viewport();
        return QRect(viewport->mapToGlobal(m_view->GetGraphicsView()->mapFromScene(scene.topLeft())),
                     viewport->mapToGlobal(m_view->GetGraphicsView()->mapFromScene(scene.bottomRight())))
            .normalized();
    };
    // A match well inside the view, the dialog over it: moved above and to
    // the left, 10 pixels away.
    m_view->move(700, 500);
    QApplication::processEvents();
    m_view->GoToPage(1, true);
    const QRectF inside(250, 250, 30, 10);
    m_doc->hits << ConversionDocDouble::Hit{true, 1, inside};
    dialog->move(onScreen(1, inside).topLeft() - QPoint(5, 5));
    m_controller->OnSearchNext();
    QRect hit = onScreen(1, inside);
    ASSERT_TRUE(hit.isValid());
    QRect frame = dialog->frameGeometry();
    ASSERT_GE(hit.left() - frame.width() - 10, 0) << "the fixture leaves room";
    ASSERT_GE(hit.top() - frame.height() - 10, 0);
    EXPECT_EQ(frame.topLeft(), QPoint(hit.left() - frame.width() - 10, hit.top() - frame.height() - 10));
    EXPECT_FALSE(frame.intersects(hit));

    // A match at the screen's top-left corner: no room above or to the
    // left, so below and to the right.
    const QRectF corner(2, 2, 20, 8);
    m_doc->hits << ConversionDocDouble::Hit{true, 1, corner};
    m_view->move(0, 0);
    QApplication::processEvents();
    m_view->GoToPage(1, true);
    dialog->move(onScreen(1, corner).topLeft());
    m_controller->OnSearchNext();
    hit = onScreen(1, corner);
    frame = dialog->frameGeometry();
    EXPECT_EQ(frame.topLeft(), QPoint(hit.right() + 10, hit.bottom() + 10));
    EXPECT_FALSE(frame.intersects(hit));

    // Starting again while the dialog shows changes nothing; once hidden,
    // a start resets the search.
    const int resets = m_doc->resets;
    m_controller->OnSearchStart();
    EXPECT_EQ(m_controller->GetDialog(), dialog);
    EXPECT_EQ(m_doc->resets, resets);
    EXPECT_EQ(m_controller->GetHitPage(), 1u);
    dialog->hide();
    m_controller->OnSearchStart();
    EXPECT_EQ(m_doc->resets, resets + 1);
    EXPECT_EQ(m_controller->GetHitPage(), 0u);
    EXPECT_TRUE(Mark(1).isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

// The progress of a long search shows over the view and closes when the
// phase ends or the user cancels.
TEST_F(SearchTest, ProgressShowsOnTheOverlay)
{
    KWB::ProgressMonitor* monitor = m_controller->GetProgressMonitor();
    ASSERT_EQ(monitor->GetContext(), KWB::ProgressMonitor::Searching);
    emit monitor->Started(0, 100, 0, QStringLiteral("Searching..."));
    auto* dialog = qobject_cast<KWB::MainProgressDialog*>(m_view->GetDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(m_view->GetOverlay()->isVisible());
    emit monitor->Progress(40);
    emit monitor->Finished();
    EXPECT_EQ(m_view->GetDialog(), nullptr) << "accepted, so the overlay lets it go";
    EXPECT_FALSE(m_view->GetOverlay()->isVisible());

    emit monitor->Started(0, 100, 0, QStringLiteral("Searching..."));
    ASSERT_NE(m_view->GetDialog(), nullptr);
    m_controller->OnSearchCancel();
    EXPECT_EQ(m_view->GetDialog(), nullptr);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
