// The document tab bar: labels and close buttons per tab, the close-button
// mapping after insertion, removal and a drag, middle clicks, the unsaved
// star and renaming, and a grab.
#include "KWB/Widgets/MainTabBar.h"

#include "kwb/Widgets/BarFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace Corvanta {
namespace KWB {
namespace BarTest {
namespace {

// Drives the tab bar through the same two steps for each new tab and reads it back through its
// labels and close buttons. The bar only asks for a close, so the helpers can click every button
// and still find the same tabs.
class TabBarTest : public ::testing::Test {
protected:
    void SetUp() override { KitTest::ScopedScale::Set(1.0); }
    // Inserts a tab the way the document tabs do.
    void Insert(MainTabBar& bar, int index, const QString& name, bool current = false)
    {
        // The tab has to exist before TabInserted is told its index. That call gives the tab its
        // label and close button and leaves the tab's own text empty.
        bar.insertTab(index, name);
        bar.TabInserted(current, index);
    }
    QStringList Names(MainTabBar& bar)
    {
        QStringList names;
        for (int i = 0; i < bar.count(); ++i) {
            // The name is drawn by the label, so text left in the tab itself would be a second
            // copy of it.
            EXPECT_TRUE(bar.tabText(i).isEmpty());
            names << bar.GetLabel(i)->text();
        }
        return names;
    }
    // Clicks every close button and returns the indices requested.
    QList<int> CloseIndices(MainTabBar& bar)
    {
        QList<int> indices;
        QSignalSpy requested(&bar, &QTabBar::tabCloseRequested);
        for (int i = 0; i < bar.count(); ++i) {
            requested.clear();
            bar.GetCloseButton(i)->click();
            // The close is asked for once the click is handled: the posted
            // request comes with the events of the click's turn.
            QCoreApplication::processEvents();
            EXPECT_EQ(requested.count(), 1);
            // A missing request is recorded as -1, so the comparison in the caller fails instead
            // of first() being called on an empty list.
            indices << (requested.isEmpty() ? -1 : requested.first().first().toInt());
        }
        return indices;
    }
};

TEST_F(TabBarTest, CloseButtonsFollowTheTabOrder)
{
    MainTabBar bar;
    bar.resize(600, 30);
    bar.show();
    Insert(bar, 0, "a.pdf", true);
    Insert(bar, 1, "b.pdf");
    Insert(bar, 2, "c.pdf");
    Insert(bar, 0, "front.pdf");
    EXPECT_EQ(Names(bar), QStringList({"front.pdf", "a.pdf", "b.pdf", "c.pdf"}));
    EXPECT_EQ(bar.tabData(2).toString(), "b.pdf");
    EXPECT_EQ(CloseIndices(bar), QList<int>({0, 1, 2, 3})) << "b moved from 1 to 2 and asks for 2";
    EXPECT_EQ(bar.GetCloseButton(0)->size(), QSize(14, 14));
    EXPECT_EQ(bar.GetCloseButton(0)->GetStateImages().normal, ":/Images/MainTabWidget/button_normal.png");

    // A drag of the first tab to the last place, by the mouse.
    QApplication::processEvents();
    QSignalSpy moved(&bar, &QTabBar::tabMoved);
    const QPoint from = bar.tabRect(0).center();
    // The target lies a third of a tab beyond the centre of the last one, so the dragged tab goes
    // well past the point where the two change places.
    const QPoint to = bar.tabRect(3).center() + QPoint(bar.tabRect(3).width() / 3, 0);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 20; ++step) {
        const QPoint at = from + (to - from) * step / 20;
        // A move event names no button that caused it, but must carry the left button as held, or
        // the bar would not take it for a drag.
        QMouseEvent move(QEvent::MouseMove, at, bar.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
    }
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
    EXPECT_FALSE(moved.isEmpty()) << "the drag moved the tab";
    EXPECT_EQ(Names(bar), QStringList({"a.pdf", "b.pdf", "c.pdf", "front.pdf"}));
    EXPECT_EQ(CloseIndices(bar), QList<int>({0, 1, 2, 3}));

    // Removing b shifts c from 2 to 1 and front from 3 to 2, and their close buttons must ask for
    // the new indices.
    bar.removeTab(1);
    EXPECT_EQ(Names(bar), QStringList({"a.pdf", "c.pdf", "front.pdf"}));
    EXPECT_EQ(CloseIndices(bar), QList<int>({0, 1, 2}));
    EXPECT_EQ(bar.count(), 3) << "the bar closes nothing itself";
}

TEST_F(TabBarTest, MiddleClicks)
{
    MainTabBar bar;
    // 80 is taller than the tabs, which leaves an empty strip below them for the click outside.
    // That click lands at y = 78, and the ASSERT_LT below makes sure that the first tab ends above
    // it.
    bar.resize(600, 80);
    bar.show();
    Insert(bar, 0, "a.pdf", true);
    Insert(bar, 1, "b.pdf");
    bar.setCurrentIndex(0);
    QApplication::processEvents();
    QSignalSpy requested(&bar, &QTabBar::tabCloseRequested);
    const QPoint onB = bar.tabRect(1).center();
    QTest::mouseClick(&bar, Qt::MiddleButton, Qt::NoModifier, onB);
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.first().first().toInt(), 1) << "a tab that is not the current one";
    requested.clear();
    ASSERT_LT(bar.tabRect(0).bottom(), bar.height() - 3);
    QTest::mouseClick(&bar, Qt::MiddleButton, Qt::NoModifier, QPoint(5, bar.height() - 2));
    EXPECT_EQ(requested.count(), 0) << "outside every tab";
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, onB);
    EXPECT_EQ(requested.count(), 0);
}

TEST_F(TabBarTest, StarAndRenaming)
{
    MainTabBar bar;
    bar.show();
    Insert(bar, 0, "Name.pdf", true);
    Insert(bar, 1, "*Starred.pdf");
    bar.SetClean(0, false);
    // The repeated call must not add a second star. The same holds for a name that itself begins
    // with one, as the second tab shows.
    bar.SetClean(0, false);
    EXPECT_EQ(bar.GetLabel(0)->text(), "*Name.pdf");
    bar.SetClean(0, true);
    EXPECT_EQ(bar.GetLabel(0)->text(), "Name.pdf");
    bar.SetClean(1, false);
    EXPECT_EQ(bar.GetLabel(1)->text(), "*Starred.pdf");

    bar.SetClean(0, false);
    // Renaming replaces the label by a new object. The old pointer is only compared, not followed;
    // code that keeps a label has to fetch it again after SetTabText.
    MainTabBar::Label* before = bar.GetLabel(0);
    bar.SetTabText(0, "Renamed.pdf");
    EXPECT_NE(bar.GetLabel(0), before);
    EXPECT_EQ(bar.GetLabel(0)->text(), "Renamed.pdf") << "no star until SetClean";
    EXPECT_EQ(bar.tabData(0).toString(), "Renamed.pdf");
    bar.SetClean(0, false);
    EXPECT_EQ(bar.GetLabel(0)->text(), "*Renamed.pdf");
    EXPECT_EQ(CloseIndices(bar), QList<int>({0, 1}));

    // With no tab at index 0 both calls have to do nothing.
    MainTabBar empty;
    empty.SetClean(0, false);
    empty.SetTabText(0, "x");
    EXPECT_EQ(empty.count(), 0);
}

TEST_F(TabBarTest, Grab)
{
    QTabWidget tabs;
    auto* bar = new MainTabBar();
    tabs.resize(700, 200);
    tabs.show();
    // The tab widget now owns the bar and deletes it. Changing the parent also hides a widget, so
    // the show() below is needed.
    bar->setParent(&tabs);
    bar->setGeometry(0, 0, 700, 30);
    bar->show();
    for (const char* name : {"Report.pdf", "Notes.txt", "Scan.pdf"})
        Insert(*bar, bar->count(), name, bar->count() == 0);
    bar->setCurrentIndex(0);
    bar->SetClean(2, false);
    // SetColor takes whether the tab is the current one; here the test passes that on by hand.
    for (int i = 0; i < bar->count(); ++i)
        bar->GetLabel(i)->SetColor(i == 0);
    QApplication::processEvents();
    const QImage image = SaveGrab(*bar, "tabbar");
    const QRect current = bar->tabRect(0);
    // Sampled three pixels in from the tab's left edge, at half height: 51 is the dark current
    // tab, 200 a light one.
    EXPECT_EQ(image.pixelColor(current.left() + 3, current.center().y()), QColor(51, 51, 51));
    const QRect other = bar->tabRect(1);
    EXPECT_EQ(image.pixelColor(other.left() + 3, other.center().y()), QColor(200, 200, 200));
    EXPECT_EQ(bar->GetLabel(2)->text(), "*Scan.pdf");
}

} // namespace
} // namespace BarTest
} // namespace KWB
} // namespace Corvanta
