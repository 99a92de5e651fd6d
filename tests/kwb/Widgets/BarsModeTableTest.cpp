// Reachability and the mode table together: the commands the menu bar, the
// main tool bar and the footer put in front of the user are exactly the
// catalogue's, and in each of the nine mode keys every one of them shows the
// table's state (the menu entry, the tool-bar and footer buttons, and the
// caption's colour).
#include "KWB/Widgets/FooterToolBar.h"
#include "KWB/Widgets/MainToolBar.h"
#include "KWB/Widgets/MenuBar.h"

#include "KWB/Widgets/ActionPixmapButton.h"
#include "kwb/Actions/ModeTableExpectations.h"
#include "kwb/Widgets/BarFixture.h"

#include <QMenu>

#include <set>

namespace Corvanta {
namespace KWB {
namespace BarTest {
namespace {

using ActionTest::Expect;
using ActionTest::kKeys;

// Where the catalogue places its commands: menus, main tool bar, footer.
std::set<unsigned int> CatalogueSet()
{
    std::set<unsigned int> ids = {0,  68, 1,  2,  3,  105, 106, 4,  5,  6,  7,  8,  9,  10, // file
                                  72, 73, 75, 74, 76, 78,  79,  80, 81, 83, 82, 84,         // conversion
                                  14, 15, 16, 17, 67, 18,  19,  70, 20, 52, 53, 54, 55, 51,
                                  24, 12, 13, 29, 42, 43,  44,  45, 46, 47, 48, 49, 50, 71, // document and view
                                  59, 61, 62, 63, 64, 65,  66,  109};
    for (unsigned int id = 25; id <= 28; ++id)
        ids.insert(id);
    for (unsigned int id = 30; id <= 41; ++id)
        ids.insert(id);
    return ids;
}

void CollectMenu(QMenu* menu, std::map<unsigned int, QAction*>& entries)
{
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu())
            CollectMenu(sub, entries);
        else if (auto* registered = qobject_cast<Action*>(action))
            entries[registered->GetIdentifier()] = action;
    }
}

bool LooksGrey(QWidget* label)
{
    const QImage image = label->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest >= 100;
}

class BarsModeTableTest : public BarTestBase {};

TEST_F(BarsModeTableTest, WhatTheUserReachesAndSeesInEveryMode)
{
    for (const char* path : {"/d/1.pdf", "/d/2.pdf", "/d/3.pdf", "/d/4.pdf"})
        RecentFiles::Instance()->PushFile(path);
    MenuBar menu(m_manager.get());
    MainToolBar tools(m_manager.get());
    FooterToolBar footer;
    tools.resize(1100, 76);
    tools.show();
    footer.resize(800, 34);
    footer.show();

    std::map<unsigned int, QAction*> menuEntries;
    for (QAction* action : menu.actions())
        if (action->menu())
            CollectMenu(action->menu(), menuEntries);
    std::map<unsigned int, std::vector<QWidget*>> widgets; // buttons and captions per command
    for (int i = 0; i < MainToolBar::CommandCount; ++i) {
        const auto command = static_cast<MainToolBar::Command>(i);
        const unsigned int id = tools.GetButton(command)->GetAction()->GetIdentifier();
        widgets[id].push_back(tools.GetButton(command));
        widgets[id].push_back(tools.GetLabel(command));
    }
    for (ActionPixmapButton* button : footer.GetButtons())
        widgets[button->GetAction()->GetIdentifier()].push_back(button);

    std::set<unsigned int> reached;
    for (const auto& entry : menuEntries)
        reached.insert(entry.first);
    for (const auto& entry : widgets)
        reached.insert(entry.first);
    reached.insert(71); // the footer's rotate button in the PDF-edit mode (bound below as the controller does)
    EXPECT_EQ(reached, CatalogueSet());
    EXPECT_FALSE(menuEntries.count(11));

    const auto table = ActionTest::ExpectedTable();
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(kKeys[k].name);
        const auto& from = kKeys[(k + 4) % 9];
        m_manager->SetInteractionMode(from.mode, from.sub);
        std::map<unsigned int, bool> expected;
        for (unsigned int id : reached) {
            const auto found = table.find(id);
            Expect e = found == table.end() ? Expect::Same : found->second[k];
            if (e == Expect::Checked || e == Expect::Unchecked)
                e = Expect::Same;
            const bool primed = e == Expect::On ? false : e == Expect::Off ? true : (id + k) % 2 == 0;
            A(id)->SetEnabled(primed);
            expected[id] = e == Expect::On ? true : e == Expect::Off ? false : A(id)->isEnabled();
            // In plain conversion the convert commands follow the current
            // document's selection, and without a document there is none.
            const bool convert = id == 82 || (id >= 72 && id <= 76) || (id >= 78 && id <= 81) || id == 83;
            if (convert && kKeys[k].mode == ActionTest::Mode::Conversion && kKeys[k].sub == ActionTest::Sub::Conversion)
                expected[id] = false;
        }
        m_manager->SetInteractionMode(kKeys[k].mode, kKeys[k].sub);
        const bool edit = kKeys[k].mode == ActionTest::Mode::PDFEdit;
        footer.GetRotateButton()->SetAction(A(edit ? 71 : 40));
        widgets[edit ? 71 : 40] = {footer.GetRotateButton()};
        widgets[edit ? 40 : 71].clear();

        for (unsigned int id : reached) {
            const bool enabled = expected[id];
            EXPECT_EQ(A(id)->isEnabled(), enabled) << "action " << id;
            if (menuEntries.count(id)) {
                EXPECT_EQ(menuEntries[id]->isEnabled(), enabled) << "menu entry " << id;
            }
            for (QWidget* widget : widgets[id]) {
                EXPECT_EQ(widget->isEnabled(), enabled) << "widget of " << id;
                if (qobject_cast<MainToolBar::Label*>(widget)) {
                    EXPECT_EQ(LooksGrey(widget), !enabled) << "caption of " << id;
                }
            }
        }
    }
}

} // namespace
} // namespace BarTest
} // namespace KWB
} // namespace Corvanta
