// The mode-aware label, push button, plain-text edit and dock, driven by a
// real mode manager.
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/Widgets/DockWidget.h"
#include "KWB/Widgets/ModeLabel.h"
#include "KWB/Widgets/ModePushButton.h"
#include "KWB/Widgets/PlainTextEdit.h"

#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QMainWindow>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

using Mode = DocumentInteractionMode;
using Sub = DocumentInteractionSubMode;

// One widget of each mode-aware class, seen through what they share.
struct Kind {
    const char* name;
    std::function<QWidget*(ModeManager*)> make;
};

template <class W> ModeObjectItem* Item(QWidget* widget)
{
    return dynamic_cast<W*>(widget);
}

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"ModeLabel", [](ModeManager* m) { return new ModeLabel("label", m); }},
        {"ModePushButton", [](ModeManager* m) { return new ModePushButton("button", m); }},
        {"PlainTextEdit", [](ModeManager* m) { return new PlainTextEdit("text", m); }},
        {"DockWidget", [](ModeManager* m) { return new DockWidget(m); }},
    };
    return kinds;
}

ModeBehaviour Rows(std::initializer_list<std::tuple<unsigned, unsigned, const char*, const char*>> rows)
{
    ModeBehaviour behaviour;
    for (const auto& [mode, sub, name, value] : rows)
        behaviour.AddModeBehaviour(mode, sub, name, value);
    return behaviour;
}

// The rules every mode-aware widget follows when a mode arrives.
TEST(ModeWidgetsTest, ApplyingTheExactRow)
{
    const KitTest::ScopedScale scale(1);
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        ModeManager manager;
        std::unique_ptr<QWidget> widget(kind.make(&manager));
        auto* item = dynamic_cast<ModeObjectItem*>(widget.get());
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(widget->testAttribute(Qt::WA_LayoutUsesWidgetRect));
        QSignalSpy spy(widget.get(),
                       SIGNAL(InteractionModeChanged(DocumentInteractionMode, DocumentInteractionSubMode)));
        ASSERT_TRUE(spy.isValid());

        // An empty table still reports the mode.
        manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).value<Mode>(), Mode::NoDocument);
        EXPECT_EQ(spy.at(0).at(1).value<Sub>(), Sub::NoDocument);
        EXPECT_TRUE(widget->isEnabled());

        // A table given while the manager is set applies at once, once.
        item->SetModeBehaviour(Rows({{1, 2048, "enabled", "false"},
                                     {1, 2048, "toolTip", "no document"},
                                     {2, 1, "enabled", "false"}, // another sub-mode of the conversion mode
                                     {2, 2, "toolTip", "conversion"},
                                     {2, 2, "checked", "true"},
                                     {4, 64, "enabled", "true"}}));
        EXPECT_EQ(spy.count(), 2);
        EXPECT_FALSE(widget->isEnabled());
        EXPECT_EQ(widget->toolTip(), "no document");

        // Only the exact key counts; properties the row does not name stay.
        manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
        EXPECT_EQ(spy.count(), 3);
        EXPECT_EQ(widget->toolTip(), "conversion");
        EXPECT_FALSE(widget->isEnabled()); // still as the previous row left it
        if (qobject_cast<QAbstractButton*>(widget.get())) {
            EXPECT_FALSE(widget->property("checked").toBool()); // not checkable: the write is refused
            EXPECT_FALSE(widget->dynamicPropertyNames().contains("checked"));
        } else {
            // A name the widget does not declare becomes a dynamic property
            // holding the text.
            EXPECT_TRUE(widget->dynamicPropertyNames().contains("checked"));
            EXPECT_EQ(widget->property("checked"), QVariant(QString("true")));
        }

        // A later row re-enables.
        manager.SetInteractionMode(Mode::PDFEdit, Sub::EditAnnotations);
        EXPECT_TRUE(widget->isEnabled());
        EXPECT_EQ(spy.count(), 4);
        EXPECT_EQ(spy.last().at(0).value<Mode>(), Mode::PDFEdit);
        EXPECT_EQ(spy.last().at(1).value<Sub>(), Sub::EditAnnotations);
    }
}

// Checked through a table, on a checkable button.
TEST(ModeWidgetsTest, CheckedRowOnACheckableButton)
{
    const KitTest::ScopedScale scale(1);
    ModeManager manager;
    ModePushButton button("button", &manager);
    button.setCheckable(true);
    button.SetModeBehaviour(Rows({{2, 2, "checked", "true"}, {1, 2048, "checked", "0"}}));
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    EXPECT_TRUE(button.isChecked());
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_FALSE(button.isChecked());
}

// The program's SetEnabled under each kind of row of the current mode.
TEST(ModeWidgetsTest, ModePushButtonEnablingLayers)
{
    const KitTest::ScopedScale scale(1);
    struct Case {
        const char* row;   // the "enabled" value of the current row, or null for none
        bool afterMode;    // enabled once the mode became current (the program had disabled it)
        bool afterEnable;  // after SetEnabled(true)
        bool afterDisable; // after SetEnabled(false)
    };
    const Case cases[] = {
        {"false", false, false, false}, // vetoed both ways
        {"False", false, true, false},  // converted as false, but the veto is case-sensitive
        {"true", true, true, false},    {"0", false, true, false},
        {nullptr, false, true, false}, // no entry: every request passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row ? c.row : "no row");
        ModeManager manager;
        ModePushButton button("button", &manager);
        if (c.row)
            button.SetModeBehaviour(Rows({{2, 2, "enabled", c.row}}));
        button.SetEnabled(false);
        EXPECT_FALSE(button.isEnabled()); // (ReadOnly, ReadOnly) has no row
        manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
        EXPECT_EQ(button.isEnabled(), c.afterMode);
        button.SetEnabled(true);
        EXPECT_EQ(button.isEnabled(), c.afterEnable);
        button.SetEnabled(false);
        EXPECT_EQ(button.isEnabled(), c.afterDisable);
        if (c.row && std::string(c.row) == "false") {
            // Vetoed while disabled by the mode; let through in a mode without the row.
            manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
            button.SetEnabled(true);
            EXPECT_TRUE(button.isEnabled());
        }
    }
    // Without a manager, SetEnabled always applies; no table is ever applied.
    ModePushButton loose(nullptr);
    loose.SetModeBehaviour(Rows({{8, 4096, "enabled", "false"}}));
    EXPECT_TRUE(loose.isEnabled());
    loose.SetEnabled(false);
    EXPECT_FALSE(loose.isEnabled());
    loose.SetEnabled(true);
    EXPECT_TRUE(loose.isEnabled());
    EXPECT_TRUE(loose.text().isEmpty());
    EXPECT_EQ(loose.GetStateImages().normal, ":/Images/Dialog/StandardButton-Normal.svg");
}

TEST(ModeWidgetsTest, DockVisibilityVeto)
{
    const KitTest::ScopedScale scale(1);
    struct Case {
        const char* visible; // the "visible" value of the current row, or null for no row
        bool shown;          // after SetVisible(true)
    };
    for (const Case& c :
         {Case{"false", false}, Case{"False", true}, Case{"true", true}, Case{"0", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.visible ? c.visible : "no row");
        ModeManager manager;
        QMainWindow window;
        auto* dock = new DockWidget(&manager, &window);
        window.addDockWidget(Qt::BottomDockWidgetArea, dock);
        window.show();
        dock->SetVisible(false);
        EXPECT_FALSE(dock->isVisible());
        if (c.visible)
            dock->SetModeBehaviour(Rows({{2, 2, "visible", c.visible}}));
        // The mode change itself writes "visible" when the row names it.
        manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
        dock->SetVisible(true);
        EXPECT_EQ(dock->isVisible(), c.shown);
        dock->SetVisible(false);
        EXPECT_FALSE(dock->isVisible());
    }
    // Without a manager the dock shows and hides as asked.
    QMainWindow window;
    auto* dock = new DockWidget(nullptr, &window);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    window.show();
    dock->SetVisible(true);
    EXPECT_TRUE(dock->isVisible());
}

TEST(ModeWidgetsTest, DockAnnouncesItsClose)
{
    const KitTest::ScopedScale scale(1);
    ModeManager manager;
    QMainWindow window;
    auto* dock = new DockWidget(&manager, &window);
    window.addDockWidget(Qt::BottomDockWidgetArea, dock);
    window.show();
    bool visibleAtSignal = false;
    QObject::connect(dock, &DockWidget::DockAboutToClose, [&] { visibleAtSignal = dock->isVisible(); });
    QSignalSpy spy(dock, &DockWidget::DockAboutToClose);
    EXPECT_TRUE(dock->close());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(visibleAtSignal);
    EXPECT_FALSE(dock->isVisible());
}

// A widget destroyed by another's reaction to a broadcast is not called.
TEST(ModeWidgetsTest, WidgetDestroyedDuringBroadcast)
{
    const KitTest::ScopedScale scale(1);
    ModeManager manager;
    auto* first = new ModeLabel("first", &manager);
    auto* second = new ModePushButton("second", &manager);
    auto* third = new PlainTextEdit("third", &manager);
    QSignalSpy thirdSpy(third, &PlainTextEdit::InteractionModeChanged);
    QObject::connect(first, &ModeLabel::InteractionModeChanged, [&second] {
        delete second;
        second = nullptr;
    });
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(thirdSpy.count(), 1);
    delete first;
    delete third;
}

} // namespace
} // namespace KWB
} // namespace Corvanta
