// The side panels' flat tool buttons, created offscreen and driven by real
// events; the background each state paints is read back from grabs (the two
// background images are flat fills of their own colour, the icon a flat
// image written by the test).
#include "KWB/Actions/Action.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/Widgets/ImageLabel.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/RightSidePanelToolButton.h"

#include "kwb/Util/UiTestFiles.h"
#include "kwb/Widgets/BarFixture.h"
#include "kwb/Widgets/KitScale.h"
#include "kwb/Widgets/PointerEvents.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

using RightSidePanel::ActionToolButton;
using RightSidePanel::ModeToolButton;
using RightSidePanel::ToolButton;
using Mode = DocumentInteractionMode;
using Sub = DocumentInteractionSubMode;

// The fill colours of resources/Images/SidePanels/ToolButton-*.svg.
const QColor kHoverFill(0xdc, 0xe9, 0xf5);
// Compared for exact equality with a grabbed pixel, so both fills must differ from each other and
// from the plain background that the idle and disabled cases show.
const QColor kPressedFill(0xb9, 0xd2, 0xea);

// Gives each test an icon file and a hidden window that owns the buttons placed in it. The member
// order counts: members are destroyed in reverse, so the window and its buttons go first, then the
// scratch directory, and the scale last.
class SidePanelToolButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_icon = m_dir / "icon.svg";
        UiTest::WriteFlatSvg(m_icon, QColor(200, 30, 30), 16);
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 100);
    }

    // Sets the geometry by hand, with no layout, so that the point (100, 13) the tests press lies
    // inside the button and Background() reads a known spot. The pointer comes back in its own
    // type; the window given to the button as its parent keeps the ownership.
    template <class Button> Button* Place(Button* button)
    {
        button->setGeometry(10, 10, 160, 26);
        m_window->show();
        return button;
    }

    // The colour at the button's right end, where only the background shows.
    static QColor Background(ToolButton& button)
    {
        // For the 160 by 26 button from Place() this reads the pixel (152, 13). A caption long
        // enough to reach that far would be read in place of the background, so keep the captions
        // here short.
        const QImage image = button.grab().toImage();
        return image.pixelColor(image.width() - 8, image.height() / 2);
    }

    const KitTest::ScopedScale m_scale{1};
    TestSupport::ScratchDir m_dir;
    std::string m_icon;
    std::unique_ptr<QWidget> m_window;
};

TEST_F(SidePanelToolButtonTest, BackgroundFollowsTheState)
{
    // The rows fix which state wins: disabled over everything, then held, then hovered, then
    // checked. Checked alone shows the pressed image, but hovered and checked shows the hover
    // image, and only holding the button down brings the pressed one back.
    enum Face { None, Hover, Pressed };
    struct Case {
        const char* name;
        bool enabled, hovered, checked, held;
        Face face;
    } const cases[] = {
        {"idle", true, false, false, false, None},
        {"hovered", true, true, false, false, Hover},
        {"checked", true, false, true, false, Pressed},
        {"hovered and checked", true, true, true, false, Hover},
        {"held", true, false, false, true, Pressed},
        {"hovered and held", true, true, false, true, Pressed},
        {"disabled and hovered", false, true, false, false, None},
        {"disabled and checked", false, false, true, false, None},
        {"disabled, hovered and checked", false, true, true, false, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = Place(new ToolButton(QString::fromStdString(m_icon), 16, 16, "Caption", m_window.get()));
        button->setCheckable(true);
        button->setChecked(c.checked);
        button->setEnabled(c.enabled);
        // Sent straight to the widget and after setEnabled(), so the disabled rows receive it as
        // well and must still show no background.
        if (c.hovered)
            KitTest::Enter(button);
        // The release follows only after the checks, so the button is still down while it is
        // grabbed.
        if (c.held)
            QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(100, 13));
        const QColor seen = Background(*button);
        switch (c.face) {
        case None:
            EXPECT_TRUE(button->CurrentBackground().isEmpty());
            EXPECT_NE(seen, kHoverFill);
            EXPECT_NE(seen, kPressedFill);
            break;
        case Hover:
            EXPECT_EQ(button->CurrentBackground(), ToolButton::hoverImage);
            EXPECT_EQ(seen, kHoverFill);
            break;
        case Pressed:
            EXPECT_EQ(button->CurrentBackground(), ToolButton::pressedImage);
            EXPECT_EQ(seen, kPressedFill);
            break;
        }
        // The labels take the disabled look with the button.
        for (QLabel* label : button->findChildren<QLabel*>())
            EXPECT_EQ(label->isEnabled(), c.enabled);
        if (c.held) {
            QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(100, 13));
            EXPECT_FALSE(button->IsPressed());
        }
        if (c.hovered) {
            KitTest::Leave(button);
            EXPECT_FALSE(button->IsHovered());
        }
        // Deleting a child takes it off its parent's list, so m_window does not delete it a second
        // time.
        delete button;
    }
    BarTest::SaveGrab(*m_window, "sidepanel-toolbutton");
}

TEST_F(SidePanelToolButtonTest, LabelsAndCaption)
{
    ToolButton both(QString::fromStdString(m_icon), 16, 16, "Columns", nullptr);
    EXPECT_TRUE(both.text().isEmpty());
    both.setText("other");
    // Calling the base class by name reads the text QPushButton itself stores. It has to stay
    // empty even after setText(), because the caption is shown by the child Label.
    EXPECT_TRUE(both.QPushButton::text().isEmpty());
    ASSERT_EQ(both.findChildren<Label*>().size(), 1);
    EXPECT_EQ(both.findChildren<Label*>().front()->text(), "Columns");
    ASSERT_EQ(both.findChildren<ImageLabel*>().size(), 1);
    EXPECT_EQ(both.findChildren<ImageLabel*>().front()->size(), QSize(16, 16));
    EXPECT_EQ(both.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(both.sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(both.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(both.sizeHint(), both.layout()->sizeHint());
    // Icon 16 high inside margins of 2.
    EXPECT_EQ(both.sizeHint().height(), 20);

    ToolButton captionOnly("", 16, 16, "Rows", nullptr);
    EXPECT_TRUE(captionOnly.findChildren<ImageLabel*>().isEmpty());
    EXPECT_EQ(captionOnly.findChildren<Label*>().size(), 1);

    ToolButton imageOnly(QString::fromStdString(m_icon), 16, 16, "", nullptr);
    EXPECT_TRUE(imageOnly.findChildren<Label*>().isEmpty());
    EXPECT_EQ(imageOnly.findChildren<ImageLabel*>().size(), 1);

    ToolButton empty("", 0, 0, "", nullptr);
    // With neither icon nor caption there is no layout at all, so the size hint, which equals the
    // layout's in the case above, has to come out as 0 by 0 without one.
    EXPECT_EQ(empty.layout(), nullptr);
    EXPECT_EQ(empty.sizeHint(), QSize(0, 0));
}

TEST_F(SidePanelToolButtonTest, ActionButtonTogglesTriggersAndSwitches)
{
    // The action is local while the button belongs to m_window, so the action is destroyed first
    // and the button has to stand being left without it.
    Action action(nullptr, 47, nullptr);
    action.setCheckable(true);
    auto* button =
        Place(new ActionToolButton(&action, QString::fromStdString(m_icon), 16, 16, "Panel", m_window.get()));
    EXPECT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->isChecked());
    // QAction emits triggered from trigger() but not from setChecked() or toggle(). The count of 0
    // after two clicks and a setChecked() therefore shows that clicks on a checkable action only
    // flip its state.
    QSignalSpy triggered(&action, &QAction::triggered);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(action.isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(action.isChecked());
    // The other direction: a change made on the action has to reach the button without a click.
    action.setChecked(true);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(triggered.count(), 0);

    // The action stops being checkable: a click now triggers it.
    action.setCheckable(false);
    EXPECT_FALSE(button->isCheckable());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    // And checkable again: clicks toggle, without triggering.
    action.setCheckable(true);
    EXPECT_TRUE(button->isCheckable());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(action.isChecked());
    EXPECT_EQ(triggered.count(), 1);

    action.setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    action.setEnabled(true);
    EXPECT_TRUE(button->isEnabled());

    // A plain action from the start.
    Action plain(nullptr, 0, nullptr);
    auto* plainButton = Place(new ActionToolButton(&plain, "", 0, 0, "Open", m_window.get()));
    QSignalSpy plainTriggered(&plain, &QAction::triggered);
    QTest::mouseClick(plainButton, Qt::LeftButton);
    EXPECT_EQ(plainTriggered.count(), 1);
    EXPECT_FALSE(plain.isChecked());
}

TEST_F(SidePanelToolButtonTest, ModeButtonAppliesOnlyRowsItHas)
{
    ModeManager manager;
    auto* button = Place(new ModeToolButton("", 0, 0, "Tool", &manager, m_window.get()));
    ModeBehaviour behaviour;
    // Both rows share one mode and sub-mode and differ in the property they set. Values are given
    // as text, and "false" has to end up as a disabled button.
    behaviour.AddModeBehaviour(static_cast<unsigned>(Mode::PDFEdit), static_cast<unsigned>(Sub::EditAnnotations),
                               "enabled", "false");
    behaviour.AddModeBehaviour(static_cast<unsigned>(Mode::PDFEdit), static_cast<unsigned>(Sub::EditAnnotations),
                               "toolTip", "in edit");
    button->SetModeBehaviour(behaviour);
    button->setToolTip("mine");
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion); // no row
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), "mine");
    manager.SetInteractionMode(Mode::PDFEdit, Sub::EditAnnotations);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), "in edit");
    // The same mode left the button enabled a few lines earlier and now leaves it disabled.
    // Without a matching row the button keeps what the last matching row set, so its look depends
    // on the modes passed through and not just on the current one.
    manager.SetInteractionMode(Mode::Conversion, Sub::Conversion);
    EXPECT_FALSE(button->isEnabled()); // an empty row changes nothing back
    EXPECT_EQ(button->toolTip(), "in edit");

    // The action button ignores the manager's changes: it has none.
    Action action(nullptr, 3, nullptr);
    ActionToolButton follower(&action, "", 0, 0, "x", nullptr);
    EXPECT_EQ(follower.GetModeManager(), nullptr);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
