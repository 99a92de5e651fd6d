// The two enabling layers of a command and the spreadsheet command's two
// signals, on actions driven by a real mode manager.
#include "KWB/Actions/Action.h"
#include "KWB/Actions/ExcelAction.h"
#include "KWB/ModeManager/ModeManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

namespace Corvanta {
namespace KWB {
namespace {

using Mode = DocumentInteractionMode;
using Sub = DocumentInteractionSubMode;

// The program layer under each kind of "enabled" row of the current key.
TEST(ActionTest, EnablingLayers)
{
    enum Op { Enable, Disable, SetDisabledTrue, SetDisabledFalse, Trigger };
    struct Case {
        const char* row; // "enabled" under the current key, or null for none
        Op op;
        bool before;     // the state the action is put in first
        bool after;      // the state afterwards
        int enabledSigs; // Enabled(bool) emissions
        bool enabledArg; // their argument
        int triggers;    // triggered() emissions
    };
    const Case cases[] = {
        // Vetoed: SetEnabled disables and says so; SetDisabled and
        // TriggerAction do nothing.
        {"false", Enable, false, false, 1, false, 0},
        {"false", Enable, true, false, 1, false, 0},
        {"false", Disable, false, false, 1, false, 0},
        {"false", SetDisabledFalse, false, false, 0, false, 0},
        {"false", SetDisabledTrue, true, true, 0, false, 0},
        {"false", Trigger, true, true, 0, false, 0},
        // "true" and no row: every request is carried out.
        {"true", Enable, false, true, 1, true, 0},
        {"true", Disable, true, false, 1, false, 0},
        {"true", SetDisabledTrue, true, false, 1, false, 0},
        {"true", SetDisabledFalse, false, true, 1, true, 0},
        {"true", Trigger, true, true, 0, false, 1},
        {nullptr, Enable, false, true, 1, true, 0},
        {nullptr, Disable, true, false, 1, false, 0},
        {nullptr, SetDisabledTrue, true, false, 1, false, 0},
        {nullptr, SetDisabledFalse, false, true, 1, true, 0},
        {nullptr, Trigger, true, true, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.row ? c.row : "none") << " op " << c.op << " before " << c.before);
        ModeManager manager;
        Action action(&manager, 7, nullptr);
        ModeBehaviour behaviour;
        if (c.row)
            behaviour.AddModeBehaviour(2, 2, "enabled", c.row);
        behaviour.AddModeBehaviour(1, 2048, "enabled", "false"); // another key's veto never counts
        action.SetModeBehaviour(behaviour);
        manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
        action.QAction::setEnabled(c.before);
        QSignalSpy enabled(&action, &Action::Enabled);
        QSignalSpy triggered(&action, &QAction::triggered);
        switch (c.op) {
        case Enable:
            action.SetEnabled(true);
            break;
        case Disable:
            action.SetEnabled(false);
            break;
        case SetDisabledTrue:
            action.SetDisabled(true);
            break;
        case SetDisabledFalse:
            action.SetDisabled(false);
            break;
        case Trigger:
            action.TriggerAction();
            break;
        }
        EXPECT_EQ(action.isEnabled(), c.after);
        ASSERT_EQ(enabled.count(), c.enabledSigs);
        if (c.enabledSigs) {
            EXPECT_EQ(enabled.at(0).at(0).toBool(), c.enabledArg);
        }
        EXPECT_EQ(triggered.count(), c.triggers);
    }
}

// What a change of key writes, and what it emits.
TEST(ActionTest, ApplyingAKey)
{
    ModeManager manager;
    Action action(&manager, 3, nullptr);
    action.setCheckable(true);
    QSignalSpy enabled(&action, &Action::Enabled);
    QSignalSpy modes(&action, &Action::InteractionModeChanged);
    QSignalSpy toggled(&action, &QAction::toggled);
    ModeBehaviour behaviour;
    behaviour.AddModeBehaviour(2, 2, "enabled", "false");
    behaviour.AddModeBehaviour(2, 2, "checked", "true");
    behaviour.AddModeBehaviour(4, 64, "enabled", "1"); // neither "true" nor "false"
    behaviour.AddModeBehaviour(4, 64, "toolTip", "annotations");
    action.SetModeBehaviour(behaviour); // applied for (ReadOnly, ReadOnly): no row
    EXPECT_EQ(modes.count(), 1);
    EXPECT_EQ(enabled.count(), 0);
    EXPECT_TRUE(action.isEnabled());

    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    EXPECT_FALSE(action.isEnabled());
    EXPECT_TRUE(action.isChecked());
    ASSERT_EQ(toggled.count(), 1);
    ASSERT_EQ(enabled.count(), 1);
    EXPECT_FALSE(enabled.at(0).at(0).toBool());
    ASSERT_EQ(modes.count(), 2);
    EXPECT_EQ(modes.at(1).at(0).value<Mode>(), Mode::Conversion);
    EXPECT_EQ(modes.at(1).at(1).value<Sub>(), Sub::Conversion);

    // Any other text converts through the property system, without Enabled.
    manager.SetInteractionMode(Mode::PDFEdit, Sub::EditAnnotations);
    EXPECT_TRUE(action.isEnabled());
    EXPECT_EQ(action.toolTip(), "annotations");
    EXPECT_EQ(enabled.count(), 1);
    // A key without rows leaves everything and still reports.
    action.setChecked(false);
    manager.SetInteractionMode(Mode::Busy, Sub::Busy);
    EXPECT_TRUE(action.isEnabled());
    EXPECT_FALSE(action.isChecked());
    EXPECT_EQ(modes.count(), 4);

    // "checked" on an action that is not checkable does nothing.
    Action plain(&manager, 4, nullptr);
    ModeBehaviour checkedRow;
    checkedRow.AddModeBehaviour(16, 8192, "checked", "true");
    plain.SetModeBehaviour(checkedRow);
    EXPECT_FALSE(plain.isChecked());
}

// Without a mode manager there is no mode layer.
TEST(ActionTest, WithoutModeManager)
{
    ModeManager manager;
    Action loose(nullptr, 11, nullptr);
    ModeBehaviour veto;
    veto.AddModeBehaviour(8, 4096, "enabled", "false");
    loose.SetModeBehaviour(veto);
    QSignalSpy modes(&loose, &Action::InteractionModeChanged);
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    manager.SetInteractionMode(Mode::ReadOnly, Sub::ReadOnly);
    EXPECT_EQ(modes.count(), 0);
    EXPECT_TRUE(loose.isEnabled());
    QSignalSpy triggered(&loose, &QAction::triggered);
    loose.TriggerAction();
    EXPECT_EQ(triggered.count(), 1);
    loose.SetDisabled(true);
    EXPECT_FALSE(loose.isEnabled());
    loose.SetEnabled(true);
    EXPECT_TRUE(loose.isEnabled());
}

// One of the two signals per trigger, by key, never both and never twice.
TEST(ActionTest, ExcelActionSignalsByKey)
{
    ModeManager manager;
    ExcelAction action(&manager, nullptr);
    EXPECT_EQ(action.GetIdentifier(), 72u);
    QSignalSpy automatic(&action, &ExcelAction::AutoConvertToExcel);
    QSignalSpy custom(&action, &ExcelAction::CustomConvertToExcel);
    struct Step {
        Mode mode;
        Sub sub;
        int automatic;
        int custom;
    };
    const Step steps[] = {
        {Mode::Conversion, Sub::Conversion, 1, 0},
        {Mode::Conversion, Sub::CustomSpreadsheetConversion, 0, 1},
        {Mode::Conversion, Sub::Conversion, 1, 0},
        {Mode::Conversion, Sub::Snapshot, 0, 0},
        {Mode::Conversion, Sub::CustomSpreadsheetConversion, 0, 1},
        {Mode::ReadOnly, Sub::ReadOnly, 0, 0},
        {Mode::PDFEdit, Sub::EditAnnotations, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(step.mode) << "/" << static_cast<int>(step.sub));
        manager.SetInteractionMode(step.mode, step.sub);
        // Applying the same key again (a new table) must not double the link.
        action.SetModeBehaviour(ModeBehaviour());
        automatic.clear();
        custom.clear();
        action.trigger();
        EXPECT_EQ(automatic.count(), step.automatic);
        EXPECT_EQ(custom.count(), step.custom);
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
