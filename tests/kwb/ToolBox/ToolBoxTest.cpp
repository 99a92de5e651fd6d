// The tool box with scrolling pages, driven offscreen: the accordion's cases
// as a table of actions with the signals they emit, and the scroll area and
// its bar with real mouse and wheel events.
#include "KWB/ToolBox/ToolBox.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/ToolBox/ToolBoxScrollArea.h"

#include "kwb/Widgets/BarFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

using Mode = DocumentInteractionMode;
using Sub = DocumentInteractionSubMode;

// A page widget whose minimum size hint is its size.
QWidget* Content(int height, int minimumWidth = 40)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacerItem(new QSpacerItem(minimumWidth, height, QSizePolicy::Fixed, QSizePolicy::Fixed));
    widget->resize(minimumWidth, height);
    return widget;
}

// A tool box with pages "0", "1", "2" and a log of its two signals.
struct Box {
    explicit Box(bool policy, int pages = 3)
    {
        box.SetActiveItemPolicy(policy);
        QObject::connect(&box, &ToolBox::CurrentChanged,
                         [this](int i) { log.push_back("current " + std::to_string(i)); });
        QObject::connect(&box, &ToolBox::ToolBoxPanelCollapsed,
                         [this](int i) { log.push_back("collapsed " + std::to_string(i)); });
        for (int i = 0; i < pages; ++i)
            widgets.push_back(Content(60));
        for (int i = 0; i < pages; ++i)
            box.AddItem(widgets[i], QString::number(i));
        box.resize(200, 400);
        box.show();
        QApplication::processEvents();
    }
    void Click(int index) { QTest::mouseClick(box.GetPage(index)->button, Qt::LeftButton); }
    // Which page areas show, as their header texts.
    std::string Shown() const
    {
        std::string shown;
        for (int i = 0; i < box.Count(); ++i)
            if (box.GetPage(i)->scrollArea->isVisible())
                shown += box.ItemText(i).toStdString();
        return shown;
    }
    ToolBox box{nullptr};
    std::vector<QWidget*> widgets;
    std::vector<std::string> log;
};

TEST(ToolBoxTest, AccordionTable)
{
    using Steps = std::function<void(Box&)>;
    struct Case {
        const char* name;
        bool policy;
        Steps steps;
        int current;
        const char* shown;
        std::vector<std::string> log;
    } const cases[] = {
        {"policy on: nothing opens by itself", true, [](Box&) {}, -1, "", {}},
        {"policy on: a click opens", true, [](Box& b) { b.Click(1); }, 1, "1", {"current 1"}},
        {"policy on: another click switches",
         true,
         [](Box& b) { b.Click(1), b.Click(2); },
         2,
         "2",
         {"current 1", "current 2"}},
        {"policy on: a click on the open header collapses",
         true,
         [](Box& b) { b.Click(1), b.Click(1); },
         -1,
         "",
         {"current 1", "collapsed 1"}},
        {"policy on: the same index again reopens",
         true,
         [](Box& b) { b.box.SetCurrentIndex(1), b.box.SetCurrentIndex(1), b.box.SetCurrentIndex(1); },
         1,
         "1",
         {"current 1", "collapsed 1", "current 1"}},
        {"policy off: the first page opens", false, [](Box&) {}, 0, "0", {}},
        {"policy off: the open header stays open",
         false,
         [](Box& b) { b.Click(0), b.box.SetCurrentIndex(0); },
         0,
         "0",
         {}},
        {"an invalid index with nothing open",
         true,
         [](Box& b) { b.box.SetCurrentIndex(7), b.box.SetCurrentIndex(-1); },
         -1,
         "",
         {}},
        {"an invalid index with a page open, policy off",
         false,
         [](Box& b) { b.box.SetCurrentIndex(1), b.box.SetCurrentIndex(9); },
         1,
         "1",
         {"current 1"}},
        {"an invalid index with a page open, policy on",
         true,
         [](Box& b) { b.box.SetCurrentIndex(1), b.box.SetCurrentIndex(-1); },
         1,
         "1",
         {"current 1"}},
        {"insert before the open page, policy off",
         false,
         [](Box& b) { b.box.SetCurrentIndex(1), b.box.InsertItem(0, Content(30), "n"); },
         2,
         "1",
         {"current 1", "current 2"}},
        {"insert before the open page, policy on",
         true,
         [](Box& b) { b.box.SetCurrentIndex(1), b.box.InsertItem(1, Content(30), "n"); },
         2,
         "1",
         {"current 1", "current 2"}},
        {"insert after the open page",
         true,
         [](Box& b) { b.box.SetCurrentIndex(0), b.box.InsertItem(1, Content(30), "n"); },
         0,
         "0",
         {"current 0"}},
        {"remove the open page",
         true,
         [](Box& b) { b.box.SetCurrentIndex(1), b.box.RemoveItem(1); },
         0,
         "0",
         {"current 1", "current 0"}},
        {"remove a closed page",
         true,
         [](Box& b) { b.box.SetCurrentIndex(2), b.box.RemoveItem(0); },
         1,
         "2",
         {"current 2"}},
        {"remove every page",
         true,
         [](Box& b) { b.box.RemoveItem(2), b.box.RemoveItem(1), b.box.RemoveItem(0); },
         -1,
         "",
         {"current -1"}},
        {"destroy the open page's widget",
         false,
         [](Box& b) { b.box.SetCurrentIndex(2), delete b.widgets[2]; },
         0,
         "0",
         {"current 2", "current 0"}},
        {"disable the open page: the next below opens",
         true,
         [](Box& b) { b.box.SetCurrentIndex(1), b.box.SetItemEnabled(1, false); },
         2,
         "2",
         {"current 1", "current 2"}},
        {"disable the open last page: the one above opens",
         true,
         [](Box& b) { b.box.SetCurrentIndex(2), b.box.SetItemEnabled(2, false); },
         1,
         "1",
         {"current 2", "current 1"}},
        {"disable the only enabled page, policy on",
         true,
         [](Box& b) {
             b.box.SetItemEnabled(0, false), b.box.SetItemEnabled(2, false);
             b.box.SetCurrentIndex(1), b.box.SetItemEnabled(1, false);
         },
         -1,
         "",
         {"current 1", "collapsed 1"}},
        {"disable the only enabled page, policy off",
         false,
         [](Box& b) {
             b.box.SetItemEnabled(1, false), b.box.SetItemEnabled(2, false);
             b.box.SetItemEnabled(0, false);
         },
         0,
         "0",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box box(c.policy);
        box.log.clear();
        c.steps(box);
        EXPECT_EQ(box.box.CurrentIndex(), c.current);
        EXPECT_EQ(box.Shown(), c.shown);
        EXPECT_EQ(box.log, c.log);
        for (int i = 0; i < box.box.Count(); ++i)
            EXPECT_EQ(box.box.GetPage(i)->button->IsSelected(), i == c.current);
        EXPECT_EQ(box.box.property("currentIndex").toInt(), c.current);
        EXPECT_EQ(box.box.property("count").toInt(), box.box.Count());
    }
}

TEST(ToolBoxTest, PagesAndHeaders)
{
    Box box(true);
    EXPECT_EQ(box.box.Count(), 3);
    EXPECT_EQ(box.box.AddItem(nullptr, "x"), -1);
    EXPECT_EQ(box.box.IndexOf(box.widgets[1]), 1);
    EXPECT_EQ(box.box.IndexOf(nullptr), -1);
    EXPECT_EQ(box.box.Widget(3), nullptr);
    EXPECT_EQ(box.box.GetPage(box.widgets[2]), box.box.GetPage(2));
    EXPECT_EQ(box.box.CurrentWidget(), nullptr);
    box.box.SetCurrentWidget(box.widgets[2]);
    EXPECT_EQ(box.box.CurrentWidget(), box.widgets[2]);
    box.box.SetItemText(0, "First");
    box.box.SetItemToolTip(0, "tip");
    box.box.SetItemText(5, "none");
    EXPECT_EQ(box.box.ItemText(0), "First");
    EXPECT_EQ(box.box.ItemToolTip(0), "tip");
    EXPECT_TRUE(box.box.ItemText(5).isEmpty());
    EXPECT_TRUE(box.box.ItemIcon(5).isNull());
    EXPECT_FALSE(box.box.IsItemEnabled(5));
    EXPECT_EQ(box.widgets[1]->parentWidget(), box.box.GetPage(1)->scrollArea->GetViewport());
    // A removed page's widget is handed back to the tool box, not deleted.
    QWidget* removed = box.widgets[0];
    box.box.RemoveItem(0);
    EXPECT_EQ(removed->parentWidget(), &box.box);
    EXPECT_EQ(box.box.Count(), 2);
    // The header takes its height from its images.
    EXPECT_EQ(box.box.GetPage(0)->button->height(), QPixmap(ToolBoxButton::stretchImage).height());
    EXPECT_GT(box.box.GetPage(0)->button->height(), 0);
    BarTest::SaveGrab(box.box, "toolbox");
}

TEST(ToolBoxTest, MinimumWidthGrowsWithEachPage)
{
    ToolBox box(nullptr);
    box.AddItem(Content(20, 100), "wide"); // 100 + 13
    EXPECT_EQ(box.minimumWidth(), 1 + 113);
    box.AddItem(Content(20, 50), "narrow"); // fits: one more pixel
    EXPECT_EQ(box.minimumWidth(), 115);
    box.AddItem(Content(20, 50), "narrow");
    EXPECT_EQ(box.minimumWidth(), 116);
    box.AddItem(Content(20, 200), "wider");
    EXPECT_EQ(box.minimumWidth(), 1 + 213);
}

TEST(ToolBoxTest, ModeChangesApplyTheTableThenEmit)
{
    ModeManager manager;
    ToolBox box(&manager);
    ModeBehaviour behaviour;
    behaviour.AddModeBehaviour(static_cast<unsigned>(Mode::Busy), static_cast<unsigned>(Sub::Busy), "enabled", "false");
    box.SetModeBehaviour(behaviour);
    bool enabledWhenEmitted = true;
    QSignalSpy spy(&box, &ToolBox::InteractionModeChanged);
    QObject::connect(&box, &ToolBox::InteractionModeChanged, [&] { enabledWhenEmitted = box.isEnabled(); });
    manager.SetInteractionMode(Mode::Busy, Sub::Busy);
    EXPECT_FALSE(box.isEnabled());
    EXPECT_FALSE(enabledWhenEmitted);
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion); // no row: nothing set, still emitted
    EXPECT_FALSE(box.isEnabled());
    ASSERT_GE(spy.count(), 2);
    EXPECT_EQ(spy.last().at(0).value<DocumentInteractionMode>(), Mode::Conversion);
}

void Wheel(QWidget* widget, int delta)
{
    QWheelEvent event(QPointF(2, 2), widget->mapToGlobal(QPoint(2, 2)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

TEST(ToolBoxScrollBarTest, StepsWheelAndDrag)
{
    ToolBoxScrollBar bar;
    bar.resize(6, 100);
    QSignalSpy spy(&bar, &ToolBoxScrollBar::PercentChanged);
    bar.SetThumbPercent(0.5);
    EXPECT_EQ(bar.GetThumbRect(), QRect(0, 0, 6, 50));
    bar.TriggerScroll(ToolBoxScrollBar::Down);
    EXPECT_DOUBLE_EQ(bar.GetPercent(), 0.4375);
    bar.TriggerScroll(ToolBoxScrollBar::Down);
    EXPECT_DOUBLE_EQ(bar.GetPercent(), 0.875);
    bar.TriggerScroll(ToolBoxScrollBar::Down);
    EXPECT_DOUBLE_EQ(bar.GetPercent(), 1.0);
    bar.TriggerScroll(ToolBoxScrollBar::Down); // at the end: nothing
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(bar.GetThumbRect().top(), 50);
    bar.SetThumbPercent(0.01); // a tiny thumb still steps by 0.1
    bar.TriggerScroll(ToolBoxScrollBar::Up);
    EXPECT_NEAR(bar.GetPercent(), 0.9, 1e-12);
    bar.SetPercent(7);
    EXPECT_DOUBLE_EQ(bar.GetPercent(), 1.0);
    spy.clear();
    bar.SetPercent(1.0);
    EXPECT_EQ(spy.count(), 0);
    Wheel(&bar, 120); // up
    EXPECT_NEAR(bar.GetPercent(), 0.9, 1e-12);
    Wheel(&bar, -120);
    EXPECT_DOUBLE_EQ(bar.GetPercent(), 1.0);

    // A press on the track above the thumb pages up; dragging the thumb
    // follows the pointer and emits on every move.
    bar.SetPercent(1.0);
    bar.SetThumbPercent(0.5);
    ASSERT_EQ(bar.GetThumbRect().top(), 50);
    spy.clear();
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, 10));
    EXPECT_DOUBLE_EQ(bar.GetPercent(), 1.0 - 0.4375);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, 10));
    const int top = bar.GetThumbRect().top();
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, top + 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(3, top + 15), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    EXPECT_EQ(bar.GetThumbRect().top(), top + 10);
    EXPECT_NEAR(bar.GetPercent(), (top + 10) / 50.0, 1e-6);
    QMouseEvent far(QEvent::MouseMove, QPointF(3, 500), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &far);
    EXPECT_EQ(bar.GetThumbRect().top(), 50);
    EXPECT_DOUBLE_EQ(bar.GetPercent(), 1.0);
    EXPECT_EQ(spy.count(), 3);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, 500));
}

struct Area {
    explicit Area(int contentHeight)
    {
        content = Content(contentHeight);
        area.SetWidget(content);
        area.resize(120, 100);
        area.show();
        QApplication::processEvents();
    }
    ToolBoxScrollArea area;
    QWidget* content;
};

TEST(ToolBoxScrollAreaTest, FittingContent)
{
    Area fit(50);
    QSignalSpy spy(fit.area.GetScrollBar(), &ToolBoxScrollBar::PercentChanged);
    EXPECT_EQ(fit.content->y(), 0);
    EXPECT_FALSE(fit.area.IsScrollBarShown());
    EXPECT_FALSE(fit.area.GetScrollBar()->isVisible());
    EXPECT_EQ(fit.area.GetScrollBar()->GetPercent(), 0.0);
    EXPECT_EQ(fit.area.maximumHeight(), 50);
    EXPECT_EQ(fit.content->width(), fit.area.GetViewport()->width());
    EXPECT_EQ(fit.area.minimumSizeHint(), fit.content->minimumSizeHint() + QSize(13, 20));
    // The wheel still moves the hidden bar, but the content stays put.
    Wheel(&fit.area, -120);
    EXPECT_GT(fit.area.GetScrollBar()->GetPercent(), 0.0);
    EXPECT_EQ(fit.content->y(), 0);
    spy.clear();
    fit.area.UpdateScrollBar(); // the reset to 0 is not delivered
    EXPECT_EQ(fit.area.GetScrollBar()->GetPercent(), 0.0);
    EXPECT_EQ(spy.count(), 0);
}

TEST(ToolBoxScrollAreaTest, TallContentScrollsAndDrags)
{
    Area tall(400);
    ToolBoxScrollBar* bar = tall.area.GetScrollBar();
    ASSERT_TRUE(tall.area.IsScrollBarShown());
    EXPECT_TRUE(bar->isVisible());
    const int view = tall.area.GetViewport()->height();
    ASSERT_LT(view, 400);
    EXPECT_NEAR(bar->GetThumbPercent(), view / 400.0, 1e-6);
    EXPECT_EQ(tall.area.layout()->contentsMargins().right(), 7);
    EXPECT_EQ(bar->height(), tall.area.height() - 36);
    bar->SetPercent(0.5);
    EXPECT_EQ(tall.content->y(), static_cast<int>((view - 400) * 0.5));
    bar->SetPercent(0.0);
    EXPECT_EQ(tall.content->y(), 0);
    Wheel(&tall.area, -120);
    EXPECT_GT(bar->GetPercent(), 0.0);
    EXPECT_LT(tall.content->y(), 0);
    bar->SetPercent(0.0);

    // The middle button drags the content; the bar follows without a signal.
    QSignalSpy spy(bar, &ToolBoxScrollBar::PercentChanged);
    QTest::mousePress(&tall.area, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 60));
    EXPECT_EQ(tall.area.cursor().shape(), Qt::SizeVerCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 30), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&tall.area, &move);
    EXPECT_EQ(tall.content->y(), -30);
    EXPECT_NEAR(bar->GetPercent(), 30.0 / (400 - view), 1e-6);
    QMouseEvent beyond(QEvent::MouseMove, QPointF(50, -1000), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&tall.area, &beyond);
    EXPECT_EQ(tall.content->y(), view - 400);
    EXPECT_DOUBLE_EQ(bar->GetPercent(), 1.0);
    QTest::mouseRelease(&tall.area, Qt::MiddleButton, Qt::NoModifier, QPoint(50, -1000));
    EXPECT_EQ(tall.area.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(spy.count(), 0);
    BarTest::SaveGrab(tall.area, "toolbox-scrollarea");

    // Content shrinking to fit hides the bar and puts the content at the top.
    tall.content->setMinimumHeight(30);
    tall.content->resize(tall.content->width(), 30);
    QApplication::processEvents();
    EXPECT_FALSE(tall.area.IsScrollBarShown());
    EXPECT_EQ(tall.content->y(), 0);
    EXPECT_EQ(bar->GetPercent(), 0.0);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
