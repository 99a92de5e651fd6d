// The annotations panel over a real action registry: its buttons and their
// commands, the stamp menu popped up by a real press and answered by clicks
// from a timer, and the buttons' enabled states through the nine mode keys.
#include "KWB/ToolBox/AnnotationsPanel.h"
#include "KWB/Widgets/ActionPixmapButton.h"
#include "KWB/Widgets/Menu.h"

#include "kwb/Actions/ModeTableExpectations.h"
#include "kwb/Actions/RegistryFixture.h"
#include "kwb/Widgets/BarFixture.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace Corvanta {
namespace KWB {
namespace {

class AnnotationsPanelTest : public ActionTest::RegistryTest {
protected:
    const KitTest::ScopedScale m_scale{1};
};

std::vector<unsigned int> MenuIds(QMenu* menu)
{
    std::vector<unsigned int> ids;
    for (QAction* action : menu->actions())
        if (auto* registered = qobject_cast<Action*>(action))
            ids.push_back(registered->GetIdentifier());
    return ids;
}

TEST_F(AnnotationsPanelTest, ButtonsInOrder)
{
    AnnotationsPanel panel(m_manager.get());
    const unsigned int expected[] = {174, 170, 0, 169, 178, 144, 145, 141, 146, 140, 137, 176, 175, 171, 138, 143, 142};
    const char* texts[] = {"Add a Sticky Note",
                           "Insert Link",
                           "Stamp ...",
                           "Highlight Text",
                           "Delete All Annotations",
                           "Polygon",
                           "Poly Line",
                           "Circle",
                           "Square",
                           "Free Text",
                           "Paragraph",
                           "Underline",
                           "Strikeout",
                           "Movie",
                           "Attach",
                           "Line",
                           "Ink"};
    ASSERT_EQ(panel.GetButtons().size(), 17);
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(texts[i]);
        PixmapButton* button = panel.GetButtons()[i];
        EXPECT_EQ(button->text(), texts[i]);
        EXPECT_EQ(button->parentWidget(), &panel);
        EXPECT_EQ(button->GetImageWidth(), 16);
        auto* bound = qobject_cast<ActionPixmapButton*>(button);
        if (expected[i] == 0) {
            EXPECT_EQ(bound, nullptr);
            EXPECT_EQ(button, panel.GetStampButton());
            EXPECT_EQ(button->GetModeManager(), m_manager.get());
        } else {
            ASSERT_NE(bound, nullptr);
            ASSERT_NE(bound->GetAction(), nullptr);
            EXPECT_EQ(bound->GetAction()->GetIdentifier(), expected[i]);
        }
        // Every button's images exist in all five states.
        for (const QString& path :
             {button->GetStateImages().normal, button->GetStateImages().pressed, button->GetStateImages().hover,
              button->GetStateImages().disabled, button->GetStateImages().focus})
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    panel.resize(220, panel.sizeHint().height());
    panel.show();
    QApplication::processEvents();
    for (int i = 1; i < 17; ++i)
        EXPECT_GT(panel.GetButtons()[i]->y(), panel.GetButtons()[i - 1]->y());
    BarTest::SaveGrab(panel, "annotations-panel");
}

TEST_F(AnnotationsPanelTest, StampMenu)
{
    AnnotationsPanel panel(m_manager.get());
    Menu* menu = panel.GetStampMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(panel.GetStampButton()->menu(), menu);
    EXPECT_TRUE(menu->title().isEmpty());
    // Owned by the panel, so they go with it.
    EXPECT_TRUE(panel.findChildren<Menu*>().contains(menu));
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 3);
    struct Sub {
        const char* title;
        std::vector<unsigned int> ids;
    } const subs[] = {
        {"Dynamic", {164, 165, 166, 167, 168}},
        {"Bussines", {147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158}},
        {"Sign here", {160, 159, 161, 162, 163}},
    };
    for (int i = 0; i < 3; ++i) {
        QMenu* sub = entries[i]->menu();
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->title(), subs[i].title);
        EXPECT_EQ(MenuIds(sub), subs[i].ids);
        EXPECT_EQ(sub->parent(), &panel);
    }
    EXPECT_EQ(A(164)->text(), "Aproved");
    EXPECT_EQ(A(160)->text(), "Accepted");
}

TEST_F(AnnotationsPanelTest, PressingTheStampButtonPopsTheMenuAndChoosesAStamp)
{
    m_manager->SetInteractionMode(ActionTest::Mode::PDFEdit, ActionTest::Sub::EditAnnotations);
    AnnotationsPanel panel(m_manager.get());
    panel.resize(220, panel.sizeHint().height());
    panel.show();
    QApplication::processEvents();
    PixmapButton* stamp = panel.GetStampButton();
    QPointer<Menu> menu = panel.GetStampMenu();
    QPointer<QMenu> signHere = menu->actions()[2]->menu();
    Action* witness = A(163);
    ASSERT_TRUE(witness->isEnabled());
    EXPECT_TRUE(stamp->isCheckable());
    EXPECT_FALSE(stamp->isChecked());
    QSignalSpy triggered(witness, &QAction::triggered);
    QSignalSpy clicked(stamp, &QAbstractButton::clicked);

    bool menuShown = false;
    bool finished = false;
    bool submenuShown = false;
    QTimer::singleShot(50, [&] {
        menuShown = menu->isVisible();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions()[2]).center());
        QTimer::singleShot(50, [&] {
            submenuShown = signHere->isVisible();
            QTest::mouseClick(signHere, Qt::LeftButton, Qt::NoModifier,
                              signHere->actionGeometry(signHere->actions()[4]).center());
            // Whatever happened, never leave a menu open.
            QTimer::singleShot(50, [&] {
                if (signHere)
                    signHere->close();
                if (menu)
                    menu->close();
                finished = true;
            });
        });
    });
    QTest::mousePress(stamp, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Wait for the last timer, which refers to this test's locals.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 300000)) << "the menus' last timer ran";
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(submenuShown);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(witness->isChecked());
    EXPECT_TRUE(stamp->isChecked());
    EXPECT_EQ(clicked.count(), 0); // the button itself does nothing but show the menu
    witness->setChecked(false);
    EXPECT_FALSE(stamp->isChecked());
    A(150)->setChecked(true);
    EXPECT_TRUE(stamp->isChecked());
}

TEST_F(AnnotationsPanelTest, ButtonsFollowThePerModeTable)
{
    const auto table = ActionTest::ExpectedTable();
    AnnotationsPanel panel(m_manager.get());
    for (const ActionTest::Key& key : ActionTest::kKeys) {
        SCOPED_TRACE(key.name);
        m_manager->SetInteractionMode(key.mode, key.sub);
        for (PixmapButton* button : panel.GetButtons()) {
            auto* bound = qobject_cast<ActionPixmapButton*>(button);
            if (!bound) {
                EXPECT_TRUE(button->isEnabled()); // the stamp button has no table
                continue;
            }
            const unsigned int id = bound->GetAction()->GetIdentifier();
            SCOPED_TRACE(id);
            EXPECT_EQ(button->isEnabled(), bound->GetAction()->isEnabled());
            const auto it = table.find(id);
            if (it == table.end())
                continue;
            const ActionTest::Expect expect = it->second[&key - ActionTest::kKeys];
            if (expect == ActionTest::Expect::On || expect == ActionTest::Expect::Off) {
                EXPECT_EQ(button->isEnabled(), expect == ActionTest::Expect::On);
            }
            // The tools are enabled only while annotations are edited.
            EXPECT_EQ(button->isEnabled(),
                      key.mode == ActionTest::Mode::PDFEdit && key.sub == ActionTest::Sub::EditAnnotations);
        }
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
