// The widgets bound to actions and modes, created for real on the offscreen
// platform and driven by QTest events; the image button's face is read back
// from grabs with flat-colour images written by the test.
#include "KWB/Actions/Action.h"
#include "KWB/Model/MessagesLogger.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ActionGroup.h"
#include "KWB/Widgets/ActionLabel.h"
#include "KWB/Widgets/ActionPixmapButton.h"
#include "KWB/Widgets/ActionPushButton.h"
#include "KWB/Widgets/ModeComboBox.h"
#include "KWB/Widgets/ModeDoubleSpinBox.h"

#include "kwb/Util/UiTestFiles.h"
#include "kwb/Widgets/KitScale.h"
#include "kwb/Widgets/PointerEvents.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

using Mode = DocumentInteractionMode;
using Sub = DocumentInteractionSubMode;

using KitTest::Enter;
using KitTest::Leave;

ModeBehaviour Rows(std::initializer_list<std::tuple<unsigned, unsigned, const char*, const char*>> rows)
{
    ModeBehaviour behaviour;
    for (const auto& [mode, sub, name, value] : rows)
        behaviour.AddModeBehaviour(mode, sub, name, value);
    return behaviour;
}

QString LogText()
{
    QFile file(MessagesLogger::GetLogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The two action-bound buttons, seen through what they share.
struct ButtonKind {
    const char* name;
    std::function<QAbstractButton*(Action*, QWidget*)> make;
    std::function<void(QAbstractButton*, Action*)> rebind;
};

const std::vector<ButtonKind>& ButtonKinds()
{
    static const std::vector<ButtonKind> kinds = {
        {"image button",
         [](Action* a, QWidget* parent) { return new ActionPixmapButton(a, "", 40, 20, "text", parent); },
         [](QAbstractButton* b, Action* a) { static_cast<ActionPixmapButton*>(b)->SetAction(a); }},
        {"push button", [](Action* a, QWidget* parent) { return new ActionPushButton(a, "text", parent); },
         [](QAbstractButton* b, Action* a) { static_cast<ActionPushButton*>(b)->SetAction(a); }},
    };
    return kinds;
}

class ActionWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 200);
    }
    QAbstractButton* Show(QAbstractButton* button)
    {
        button->setGeometry(10, 10, 80, 30);
        m_window->show();
        return button;
    }

    const KitTest::ScopedScale m_scale{1};
    std::unique_ptr<QWidget> m_window;
};

// Both ways, for a checkable and a plain action, then rebinding.
TEST_F(ActionWidgetsTest, ButtonsFollowAndDriveTheirAction)
{
    for (const ButtonKind& kind : ButtonKinds()) {
        SCOPED_TRACE(kind.name);
        SetUp();
        Action checkable(nullptr, 1, nullptr);
        checkable.setCheckable(true);
        checkable.setChecked(true);
        Action plain(nullptr, 2, nullptr);
        plain.setEnabled(false);

        QAbstractButton* button = Show(kind.make(&checkable, m_window.get()));
        EXPECT_TRUE(button->isCheckable());
        EXPECT_TRUE(button->isChecked());
        EXPECT_TRUE(button->actions().contains(&checkable));
        QSignalSpy toggled(&checkable, &QAction::toggled);
        QSignalSpy triggered(&checkable, &QAction::triggered);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(checkable.isChecked());
        EXPECT_EQ(toggled.count(), 1);
        EXPECT_EQ(triggered.count(), 0);      // through setChecked, not trigger()
        checkable.activate(QAction::Trigger); // what a menu entry does
        EXPECT_TRUE(button->isChecked());

        // Rebound to a plain, disabled action: its state is taken, the old
        // action is dropped.
        kind.rebind(button, &plain);
        EXPECT_FALSE(button->isCheckable());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_FALSE(button->actions().contains(&checkable));
        EXPECT_TRUE(button->actions().contains(&plain));
        plain.setEnabled(true);
        if (qobject_cast<ActionPushButton*>(button))
            emit plain.Enabled(true); // the push button follows Enabled, not changed()
        EXPECT_TRUE(button->isEnabled());
        QSignalSpy plainTriggered(&plain, &QAction::triggered);
        toggled.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(plainTriggered.count(), 1);
        EXPECT_EQ(toggled.count(), 0);
        EXPECT_TRUE(checkable.isChecked());
        checkable.setChecked(false); // no longer reaches the button
        checkable.SetEnabled(false);
        EXPECT_TRUE(button->isEnabled());
    }
}

// The image button follows changed(): enabled state and checkability, with
// the switch between triggering and toggling.
TEST_F(ActionWidgetsTest, ImageButtonFollowsChangesOfItsAction)
{
    ModeManager manager;
    Action action(&manager, 5, nullptr);
    auto* button = static_cast<ActionPixmapButton*>(Show(new ActionPixmapButton(&action, "", 40, 20, m_window.get())));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    // The mode table disables the action, and so the button.
    action.SetModeBehaviour(Rows({{2, 2, "enabled", "false"}}));
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    EXPECT_FALSE(button->isEnabled());
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    action.SetEnabled(true);
    EXPECT_TRUE(button->isEnabled());

    QSignalSpy triggered(&action, &QAction::triggered);
    action.setCheckable(true);
    EXPECT_TRUE(button->isCheckable());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(action.isChecked());
    EXPECT_EQ(triggered.count(), 0);
    action.setChecked(false);
    EXPECT_FALSE(button->isChecked());
    action.setCheckable(false);
    EXPECT_FALSE(button->isCheckable());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    // Its own mode handling does nothing; the plain setters act at once.
    button->SetInteractionMode(Mode::Busy, Sub::Busy);
    button->SetDisabled(true);
    EXPECT_FALSE(button->isEnabled());
    button->SetEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    // A button that outlives its action keeps working.
    {
        Action shortLived(nullptr, 6, nullptr);
        button->SetAction(&shortLived);
    }
    EXPECT_EQ(button->GetAction(), nullptr);
    button->SetAction(&action);
    EXPECT_EQ(button->GetAction(), &action);
}

// The push button's veto comes from its action's table; mode changes reach
// it through its action.
TEST_F(ActionWidgetsTest, PushButtonTakesItsActionsModeRow)
{
    ModeManager manager;
    Action action(&manager, 8, nullptr);
    action.SetModeBehaviour(Rows({{2, 2, "enabled", "false"}, {4, 64, "toolTip", "annotations"}}));
    auto* button = static_cast<ActionPushButton*>(Show(new ActionPushButton(&action, "go", m_window.get())));
    QSignalSpy modes(button, &ModePushButton::InteractionModeChanged);
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(modes.count(), 1);
    emit action.Enabled(true);
    EXPECT_FALSE(button->isEnabled()); // the row still says "false"
    button->SetEnabled(true);
    EXPECT_FALSE(button->isEnabled());
    manager.SetInteractionMode(Mode::PDFEdit, Sub::EditAnnotations);
    EXPECT_EQ(button->toolTip(), "annotations"); // the action's row, written on the button
    action.SetEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    // Without a manager the button follows Enabled.
    Action loose(nullptr, 9, nullptr);
    button->SetAction(&loose);
    emit loose.Enabled(false);
    EXPECT_FALSE(button->isEnabled());
    emit action.Enabled(true); // the old action is dropped
    EXPECT_FALSE(button->isEnabled());
    emit loose.Enabled(true);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ActionWidgetsTest, LabelGreysWithItsAction)
{
    Action action(nullptr, 1, nullptr);
    action.setEnabled(false);
    ActionLabel label("Open", &action, m_window.get());
    EXPECT_FALSE(label.isEnabled());
    action.SetEnabled(true);
    EXPECT_TRUE(label.isEnabled());
    action.SetDisabled(true);
    EXPECT_FALSE(label.isEnabled());
    EXPECT_EQ(label.text(), "Open");
}

// Faces of the image button read back from grabs.
class PixmapButtonFaceTest : public ActionWidgetsTest {
protected:
    void SetUp() override
    {
        ActionWidgetsTest::SetUp();
        const char* suffixes[] = {"_normal", "_down", "_hover", "_disabled", "_focus"};
        for (int state = 0; state < 5; ++state)
            ASSERT_TRUE(
                UiTest::WriteFlatPng(m_dir / (std::string("face") + suffixes[state] + ".png"), kColours[state], 4, 4));
        UiTest::WriteFlatSvg(m_dir / "vector_hover.SVG", kColours[2]);
        m_base = QString::fromStdString(m_dir / "face.png");
    }

    int Face(QWidget* widget, int x = 5, int y = 5) const
    {
        const QColor colour = widget->grab().toImage().pixelColor(x, y);
        for (int state = 0; state < 5; ++state)
            if (colour == kColours[state])
                return state;
        return -1;
    }

    const QColor kColours[5] = {Qt::red, Qt::green, Qt::blue, Qt::gray, Qt::yellow};
    TestSupport::ScratchDir m_dir;
    QString m_base;
};

TEST_F(PixmapButtonFaceTest, FaceByState)
{
    enum { Normal, Down, Hover, Disabled, Focus };
    Action action(nullptr, 1, nullptr);
    action.setCheckable(true);
    auto* button = new ActionPixmapButton(&action, m_base, 20, 20, "label", m_window.get());
    button->setGeometry(10, 10, 80, 30);
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    button->clearFocus();
    EXPECT_EQ(Face(button), Normal);
    action.setChecked(true); // from a menu
    EXPECT_EQ(Face(button), Down);
    Enter(button);
    EXPECT_EQ(Face(button), Hover); // checked with the pointer over it
    Leave(button);
    EXPECT_EQ(Face(button), Down);
    action.setChecked(false);
    button->setFocus();
    ASSERT_TRUE(button->hasFocus()); // the form with text keeps the focus policy
    EXPECT_EQ(Face(button), Focus);
    action.setEnabled(false);
    EXPECT_EQ(Face(button), Disabled);
    // The image is drawn at its size from the top left corner only.
    EXPECT_EQ(Face(button, 25, 25), -1);
    EXPECT_EQ(Face(button, 5, 25), -1);

    // A vector face is rendered into the box.
    auto* vector = new PixmapButton(QString::fromStdString(m_dir / "vector.SVG"), 16, 16, nullptr, m_window.get());
    vector->setGeometry(100, 10, 16, 16);
    vector->show();
    EXPECT_EQ(vector->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(Face(vector), -1); // no normal image
    Enter(vector);
    EXPECT_EQ(Face(vector), Hover);
}

TEST_F(PixmapButtonFaceTest, SizeHintAndTextOnly)
{
    const QString text = "HHH";
    PixmapButton withText(m_base, 24, 18, text, nullptr, m_window.get());
    const int textWidth = withText.fontMetrics().horizontalAdvance(text);
    EXPECT_EQ(withText.sizeHint(), QSize(24 + GetUIScaledSize(5) + textWidth, 18));
    EXPECT_EQ(withText.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(withText.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_TRUE(withText.testAttribute(Qt::WA_LayoutUsesWidgetRect));
    PixmapButton without(m_base, 24, 18, nullptr, m_window.get());
    EXPECT_EQ(without.sizeHint(), QSize(24, 18));
    PixmapButton empty(m_base, 24, 18, QString(""), nullptr, m_window.get());
    EXPECT_EQ(empty.sizeHint(), QSize(24 + GetUIScaledSize(5), 18)); // an empty text counts as set

    // Image size 0 by 0 and no files: only the text, from the spacing on.
    for (double factor : {1.0, 1.5}) {
        SCOPED_TRACE(factor);
        KitTest::ScopedScale::Set(factor);
        auto* textOnly = new PixmapButton("/no/such/image.png", 0, 0, text, nullptr, m_window.get());
        const int spacing = GetUIScaledSize(5);
        EXPECT_EQ(textOnly->sizeHint(), QSize(spacing + textOnly->fontMetrics().horizontalAdvance(text), 0));
        textOnly->setGeometry(0, 100, 80, 20);
        m_window->show();
        const QImage image = textOnly->grab().toImage();
        const QColor background = image.pixelColor(image.width() - 1, image.height() - 1);
        int firstInk = -1;
        for (int x = 0; x < image.width() && firstInk < 0; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) != background) {
                    firstInk = x;
                    break;
                }
        EXPECT_GE(firstInk, spacing);
        EXPECT_LE(firstInk, spacing + 2);
        delete textOnly;
    }
    KitTest::ScopedScale::Set(1);
}

// Mode-aware image buttons write their row without a signal, and leave
// their manager when destroyed.
TEST_F(PixmapButtonFaceTest, ModeRowsAndTearDown)
{
    ModeManager manager;
    auto* button = new PixmapButton(m_base, 20, 20, &manager, m_window.get());
    button->SetModeBehaviour(Rows({{2, 2, "enabled", "false"}}));
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    EXPECT_FALSE(button->isEnabled());
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_FALSE(button->isEnabled()); // no row: unchanged
    ModeObjectItem* item = button;
    delete button;
    EXPECT_FALSE(manager.UnregisterItem(item));
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    // The manager may go first.
    auto managerFirst = std::make_unique<ModeManager>();
    PixmapButton survivor(m_base, 20, 20, managerFirst.get(), nullptr);
    managerFirst.reset();
    EXPECT_EQ(survivor.GetModeManager(), nullptr);
}

TEST_F(ActionWidgetsTest, ActionGroup)
{
    auto make = [](const char* name, bool checkable = true) {
        auto action = std::make_unique<QAction>(nullptr);
        action->setObjectName(name);
        action->setCheckable(checkable);
        return action;
    };
    auto a = make("a"), b = make("b"), c = make("c"), plain = make("plainAction", false);
    ActionGroup group;
    EXPECT_TRUE(group.IsExclusive());
    group.AddAction(a.get());
    group.AddAction(b.get());
    group.AddAction(c.get());
    group.AddAction(plain.get());
    EXPECT_EQ(group.GetActions(), (std::vector<QAction*>{a.get(), b.get(), c.get()}));
    EXPECT_TRUE(LogText().contains("Tried to group uncheckable action: plainAction"));

    // Exclusive: one at most; unchecking leaves none; checking again works.
    a->setChecked(true);
    b->setChecked(true);
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    b->setChecked(false);
    EXPECT_FALSE(a->isChecked() || b->isChecked() || c->isChecked());
    b->setChecked(true);
    EXPECT_TRUE(b->isChecked());
    a->trigger(); // a menu entry
    EXPECT_TRUE(a->isChecked());
    EXPECT_FALSE(b->isChecked());

    // Not exclusive: every check stays; back to exclusive keeps the first
    // recorded one still checked (a, recorded before, was unchecked since).
    a->setChecked(false);
    group.SetExclusive(false);
    c->setChecked(true);
    b->setChecked(true);
    EXPECT_TRUE(c->isChecked() && b->isChecked());
    group.SetExclusive(true);
    EXPECT_TRUE(c->isChecked());
    EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(a->isChecked());

    // A removed action no longer takes part.
    group.RemoveAction(c.get());
    EXPECT_EQ(group.GetActions(), (std::vector<QAction*>{a.get(), b.get()}));
    a->setChecked(true);
    c->setChecked(true);
    EXPECT_TRUE(a->isChecked());
    group.RemoveAction(plain.get());
    EXPECT_TRUE(LogText().contains("Action: plainAction ,is not a part of a group"));
    // A recorded member destroyed meanwhile is skipped.
    b->setChecked(true);
    EXPECT_FALSE(a->isChecked());
    b.reset();
    a->setChecked(true);
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(group.GetActions(), (std::vector<QAction*>{a.get()}));
}

TEST_F(ActionWidgetsTest, ComboAndSpinBoxes)
{
    Action action(nullptr, 197, nullptr);
    QSignalSpy triggered(&action, &QAction::triggered);
    auto* combo = new ActionComboBox(&action, m_window.get());
    combo->addItems({"Arial", "Courier", "Times"});
    EXPECT_EQ(triggered.count(), 1); // the first item became current
    EXPECT_EQ(action.data(), QVariant(QString("Arial")));
    combo->setGeometry(10, 10, 120, 24);
    m_window->show();
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(triggered.count(), 2);
    EXPECT_EQ(action.data(), QVariant(QString("Courier")));
    EXPECT_TRUE(combo->actions().contains(&action));

    auto* spin = new ActionDoubleSpinBox(&action, m_window.get());
    spin->setSuffix(" pt");
    spin->setGeometry(10, 40, 120, 24);
    spin->show();
    spin->setFocus();
    triggered.clear();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(action.data(), QVariant(spin->text()));
    EXPECT_EQ(action.data().toString(), "1.00 pt");

    // The action flavours never apply a table; they only report.
    ModeManager manager;
    combo->SetModeManager(&manager);
    combo->SetModeBehaviour(Rows({{8, 4096, "enabled", "false"}}));
    EXPECT_TRUE(combo->isEnabled());
    QSignalSpy comboModes(combo, &ActionComboBox::InteractionModeChanged);
    combo->SetInteractionMode(Mode::Busy, Sub::Busy);
    EXPECT_EQ(comboModes.count(), 1);

    // The mode flavours apply their own row and always report.
    ModeComboBox modeCombo(&manager, nullptr);
    ModeDoubleSpinBox modeSpin(&manager, nullptr);
    EXPECT_TRUE(modeCombo.testAttribute(Qt::WA_LayoutUsesWidgetRect));
    EXPECT_TRUE(modeSpin.testAttribute(Qt::WA_LayoutUsesWidgetRect));
    modeCombo.SetModeBehaviour(Rows({{2, 2, "enabled", "false"}}));
    modeSpin.SetModeBehaviour(Rows({{2, 2, "maximum", "5"}}));
    QSignalSpy comboSpy(&modeCombo, &ModeComboBox::InteractionModeChanged);
    QSignalSpy spinSpy(&modeSpin, &ModeDoubleSpinBox::InteractionModeChanged);
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    EXPECT_FALSE(modeCombo.isEnabled());
    EXPECT_DOUBLE_EQ(modeSpin.maximum(), 5.0);
    manager.SetInteractionMode(Mode::NoDocument, Sub::NoDocument);
    EXPECT_FALSE(modeCombo.isEnabled()); // no row: unchanged, still reported
    EXPECT_EQ(comboSpy.count(), 2);
    EXPECT_EQ(spinSpy.count(), 2);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
