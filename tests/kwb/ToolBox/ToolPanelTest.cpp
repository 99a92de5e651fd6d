// Tool panels and their sub tool boxes, laid out and driven offscreen: the
// column's geometry read from the laid-out panel, the accordion as a table
// of actions with the OpenChanged signals each one causes.
#include "KWB/ToolBox/ToolPanel.h"
#include "KWB/Actions/Action.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/ToolBox/SubToolBox.h"
#include "KWB/Widgets/ActionPixmapButton.h"

#include "kwb/Widgets/BarFixture.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

QWidget* Block(int height, QWidget* parent = nullptr)
{
    auto* widget = new QWidget(parent);
    widget->setFixedSize(60, height);
    return widget;
}

// A content widget whose minimum size hint is its size.
QWidget* Sized(int width, int height, QWidget* parent = nullptr)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacerItem(new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Fixed));
    return widget;
}

// The panel as the program places it, in a parent's layout that gives it
// its width (a panel re-fits itself to its contents when a tool resizes).
struct Host {
    explicit Host(ToolPanel* panel)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(panel);
        window.resize(200, 400);
        Settle();
    }
    void Settle()
    {
        window.show();
        QApplication::processEvents();
        window.layout()->activate();
    }
    QWidget window;
};

TEST(ToolPanelTest, ColumnGeometry)
{
    const KitTest::ScopedScale scale(1);
    ModeManager manager;
    auto* panel = new ToolPanel(&manager);
    QWidget* first = Block(10);
    panel->AddWidget(first);
    panel->AddSeparator();
    panel->AddWidget(nullptr); // adds nothing, not even its spacing
    QWidget* second = Block(20);
    panel->AddWidget(second);
    PixmapButton* button = panel->AddPixmapButton("", 16, 16, "Tool");
    Host host(panel);

    EXPECT_EQ(first->geometry().topLeft(), QPoint(10, 5 + 12));
    QLabel* line = nullptr;
    for (QLabel* label : panel->findChildren<QLabel*>())
        if (label->height() == 1)
            line = label;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->y(), 17 + 10 + 19);
    EXPECT_EQ(line->x(), 10 + 3);
    EXPECT_EQ(line->width(), 200 - 20 - 6);
    EXPECT_EQ(line->grab().toImage().pixelColor(5, 0), QColor("#b9b9b9"));
    EXPECT_EQ(second->y(), line->y() + 1 + 1 + 12);
    EXPECT_EQ(button->y(), second->y() + 20 + 12);
    EXPECT_EQ(button->GetModeManager(), &manager);
    // Only tools are watched, so a tool's resize re-fits the panel.
    second->setFixedHeight(40);
    host.Settle();
    EXPECT_EQ(button->y(), second->y() + 40 + 12);
    EXPECT_EQ(line->width(), 200 - 20 - 6);
    BarTest::SaveGrab(host.window, "toolpanel-column");
}

TEST(ToolPanelTest, ActionButtonsAreBoundAndParented)
{
    Action action(nullptr, 174, nullptr);
    action.setCheckable(true);
    ToolPanel panel(nullptr);
    ActionPixmapButton* button = panel.AddActionPixmapButton(&action, "", 16, 16, "Note");
    EXPECT_EQ(button->parentWidget(), &panel);
    EXPECT_EQ(button->GetAction(), &action);
    action.setChecked(true);
    EXPECT_TRUE(button->isChecked());
}

// An accordion of three boxes with contents in a panel, and one without.
struct Accordion {
    Accordion()
    {
        // Each box's log entry is connected before the group's, so the log
        // shows the emissions in the order they start.
        for (const char* name : {"A", "B", "C"}) {
            auto* box = new SubToolBox("", 16, 16, name, nullptr, panel);
            QObject::connect(box, &SubToolBox::OpenChanged,
                             [this, name](bool open) { log.push_back(std::string(name) + (open ? "+" : "-")); });
            box->SetWidget(Block(30, box));
            panel->GetGroup()->Add(box);
            panel->AddWidget(box);
            boxes.push_back(box);
        }
        host = std::make_unique<Host>(panel);
    }
    std::string Open() const
    {
        std::string open;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i]->IsOpen())
                open += "ABC"[i];
        return open;
    }
    ToolPanel* panel = new ToolPanel(nullptr);
    std::unique_ptr<Host> host;
    std::vector<SubToolBox*> boxes;
    std::vector<std::string> log;
};

TEST(SubToolBoxTest, AccordionTable)
{
    struct Step {
        const char* action; // "A+" SetOpen(true) on A, "A-" SetOpen(false), "Ah" a click on A's header
        const char* open;   // boxes open afterwards
        std::vector<std::string> emitted;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } const cases[] = {
        {"opening a later box closes the earlier", {{"A+", "A", {"A+"}}, {"C+", "C", {"C+", "A-"}}}},
        {"opening an earlier box closes the later", {{"C+", "C", {"C+"}}, {"A+", "A", {"A+", "C-"}}}},
        {"reopening the open box emits nothing", {{"B+", "B", {"B+"}}, {"B+", "B", {}}, {"Bh", "", {"B-"}}}},
        {"headers drive the boxes", {{"Ah", "A", {"A+"}}, {"Bh", "B", {"B+", "A-"}}, {"Bh", "", {"B-"}}}},
        {"closing a closed box emits nothing", {{"A-", "", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Accordion accordion;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.action);
            accordion.log.clear();
            SubToolBox* box = accordion.boxes[step.action[0] - 'A'];
            if (step.action[1] == 'h')
                QTest::mouseClick(box->GetButton(), Qt::LeftButton);
            else
                box->SetOpen(step.action[1] == '+');
            EXPECT_EQ(accordion.Open(), step.open);
            EXPECT_EQ(accordion.log, step.emitted);
            accordion.host->Settle();                 // the event loop runs between the user's clicks
            EXPECT_EQ(accordion.panel->width(), 200); // the host's layout keeps its width
            for (SubToolBox* each : accordion.boxes) {
                EXPECT_EQ(each->GetButton()->isChecked(), each->IsOpen());
                EXPECT_EQ(each->GetWidget()->isVisible(), each->IsOpen());
            }
        }
    }
}

TEST(SubToolBoxTest, GroupKeepsItsRecordAcrossASwitch)
{
    for (bool openLaterFirst : {false, true}) {
        SCOPED_TRACE(openLaterFirst ? "later box first" : "earlier box first");
        Accordion accordion;
        SubToolBox* earlier = accordion.boxes[0];
        SubToolBox* later = accordion.boxes[2];
        (openLaterFirst ? later : earlier)->SetOpen(true);
        (openLaterFirst ? earlier : later)->SetOpen(true);
        SubToolBox* open = openLaterFirst ? earlier : later;
        EXPECT_EQ(accordion.panel->GetGroup()->GetOpenBox(), open);

        // A box open before it joins is closed by the group.
        SubToolBox* added = new SubToolBox("", 16, 16, "D", nullptr, accordion.panel);
        added->SetWidget(Block(30, added));
        added->SetOpen(true);
        ASSERT_TRUE(added->IsOpen());
        accordion.panel->GetGroup()->Add(added);
        EXPECT_FALSE(added->IsOpen());
        EXPECT_TRUE(open->IsOpen());
        EXPECT_EQ(accordion.Open(), openLaterFirst ? "A" : "C");
    }
    // Closing the open box through its header leaves the group without one,
    // so a box added then keeps its state.
    Accordion accordion;
    accordion.boxes[1]->SetOpen(true);
    accordion.boxes[1]->SetOpen(false);
    EXPECT_EQ(accordion.panel->GetGroup()->GetOpenBox(), nullptr);
    SubToolBox added("", 16, 16, "D", nullptr);
    added.SetWidget(Block(30, &added));
    added.SetOpen(true);
    accordion.panel->GetGroup()->Add(&added);
    EXPECT_TRUE(added.IsOpen());
    EXPECT_EQ(accordion.panel->GetGroup()->GetOpenBox(), &added);
}

TEST(SubToolBoxTest, BoxWithoutContentStaysClosed)
{
    SubToolBox box("", 16, 16, "Empty", nullptr);
    QSignalSpy changed(&box, &SubToolBox::OpenChanged);
    box.show();
    QTest::mouseClick(box.GetButton(), Qt::LeftButton);
    EXPECT_TRUE(box.GetButton()->isChecked());
    EXPECT_FALSE(box.IsOpen());
    box.SetOpen(true);
    EXPECT_FALSE(box.IsOpen());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(box.minimumSizeHint().width(), 0);
}

TEST(SubToolBoxTest, SetOpenTriggersTheActionAfterOpenChanged)
{
    Action action(nullptr, 140, nullptr);
    std::vector<std::string> order;
    SubToolBox box("", 16, 16, "Tools", nullptr, nullptr, &action);
    QWidget* content = Sized(120, 40, &box);
    box.SetWidget(content);
    EXPECT_EQ(box.minimumWidth(), 120);
    EXPECT_EQ(box.minimumSizeHint().width(), 120);
    QObject::connect(&box, &SubToolBox::OpenChanged, [&](bool open) { order.push_back(open ? "opened" : "closed"); });
    QObject::connect(&action, &QAction::triggered, [&] { order.push_back("triggered"); });
    box.SetOpen(true);
    box.SetOpen(true);
    box.SetOpen(false);
    EXPECT_EQ(order, (std::vector<std::string>{"opened", "triggered", "closed", "triggered"}));

    // The header is wider than the image button by the room for its arrow,
    // which the open box draws at its right end.
    SubToolBoxButton header("", 16, 16, "Tools", nullptr);
    PixmapButton plain("", 16, 16, "Tools", nullptr);
    EXPECT_EQ(header.sizeHint(), plain.sizeHint() + QSize(34, 0));
    header.setCheckable(true);
    header.resize(header.sizeHint());
    const QImage closed = header.grab().toImage();
    header.setChecked(true);
    const QImage open = header.grab().toImage();
    EXPECT_NE(closed, open);
    box.SetOpen(true);
    box.resize(200, box.sizeHint().height());
    BarTest::SaveGrab(box, "subtoolbox-open");
}

} // namespace
} // namespace KWB
} // namespace Corvanta
