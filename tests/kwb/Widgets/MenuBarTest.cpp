// The menu bar built over a fresh registry and walked entry by entry against
// the menu tree written below; the recent-file entries; the view-mode and
// preview marks across document changes; the Excel switches from the
// conversion options and a failure reading them; and the signal mapper.
#include "KWB/Widgets/MenuBar.h"

#include "KWB/Conversion/ConversionSelectionController.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Widgets/MenuBarSignalMapper.h"
#include "converter/Error.h"
#include "converter/Options.h"
#include "kwb/Widgets/BarFixture.h"

#include <QActionGroup>
#include <QSignalSpy>

namespace Corvanta {
namespace KWB {
namespace BarTest {
namespace {

// One line per entry: "id;text;shortcut;marks" (marks: i an icon, c
// checkable), "-" a separator, ">title;marks" a submenu.
const std::vector<std::pair<QString, QStringList>> kTree = {
    {"&File",
     {"0;&Open...;Ctrl+O;i",
      "68;Create PDF...;Ctrl+Shift+C;i",
      "1;&Save;Ctrl+S;",
      "2;&Save As...;Ctrl+Alt+S;",
      "3;&Close;Ctrl+W;",
      "-",
      "72;Convert to &Excel...;Ctrl+E;i",
      ">Convert to &Word...;i",
      "76;Convert to Powe&rPoint...;;i",
      "78;Convert to OpenO&ffice...;;i",
      "79;Convert to &HTML...;Ctrl+H;i",
      "80;Convert to A&utoCAD...;Ctrl+G;i",
      "81;Convert to &Text...;Ctrl+T;i",
      "83;Convert to &Images...;Ctrl+X;i",
      "-",
      "84;&Batch Conversion...;Ctrl+V;i",
      "-",
      "105;Loa&d Custom Excel Template...;;",
      "106;S&ave Custom Excel Template...;;",
      "-",
      "4;Document Information...;;",
      "-",
      "5;&Print...;Ctrl+P;",
      "6;Page Set&up...;;",
      "-"}},
    {"Convert to &Word...",
     {"73;Convert to Word - Standard;Ctrl+D;i", "75;Convert to Word - Frames;;i", "74;Convert to Word - Text Only;;i"}},
    {"&Edit",
     {"82;&Copy;Ctrl+C;", "14;Take &Snapshot;;i", "-", "15;Select Page &Range...;Ctrl+R;",
      "16;Select &All Pages;Ctrl+A;i", "17;Se&lect All on Page;Ctrl+B;", "67;Select Ar&ea;Ctrl+*;ic",
      "18;&Deselect All;Ctrl+Shift+A;", "19;Deselect Las&t;Ctrl+Shift+L;", "-", "70;Sea&rch Text...;Ctrl+F;",
      "20;Search &Next;F3;", "-", ">&Pages;", "24;Viewer Preferences...;;", "-", "12;Undo;Ctrl+Z;i",
      "13;Redo;Ctrl+Y;i"}},
    {"&Pages", {"52;Delete...;;", "53;Move...;;", "54;Resize...;;", "55;Scale...;;", "51;Rotate...;;"}},
    {"&Document",
     {"25;&First Page;Ctrl+Shift+PgUp;i", "26;&Previous Page;Ctrl+Left;i", "27;&Next Page;Ctrl+Right;i",
      "28;&Last Page;Ctrl+Shift+PgDown;i", "29;&Go to Page...;Ctrl+N;i"}},
    {"&View",
     {">&View Mode;", ">&Zoom;", "-", ">&Rotate View;", "-", "42;Conversion Options...;;",
      "43;PDF Creation Options...;;", "-", "44;Excel &Single Worksheet;F5;c", "45;Excel Fo&nts;F6;c",
      "46;Excel Spa&cing;F7;c", "-", "47;&Main Toolbar;;c", "48;&Excel Panel;;c", "49;Excel Preview;;c",
      "50;&Footerbar;F8;c"}},
    {"&View Mode",
     {"30;&Single Page View;;c", "31;Single Page &Continuous View;;c", "32;&Two Page View;;c",
      "33;T&wo Page Continuous View;;c"}},
    {"&Zoom",
     {"34;Zoom &In;Ctrl++;i", "35;Zoom &Out;Ctrl+-;i", "-", "36;Zoom &To...;Ctrl+M;", "37;&Actual Size (100%);;i",
      "38;Fit &Page;;ic", "39;Fit &Width;;ic"}},
    {"&Rotate View", {"40;Clock&wise;;", "41;&Counterclockwise;;"}},
    {"&Help",
     {"59;&Help Topics...;F1;", "61;&Tell a Friend...;;i", "-", "62;T&witter...;;i", "63;&Facebook...;;i", "-",
      "64;&Quick Start Tips...;F2;", "65;&Show Tip Balloons;F4;c", "66;About Folivex...;F10;"}},
};

// Writes one menu in the notation of kTree and adds its direct submenus to the map. It does not go
// down into them; CheckTree does that when it reaches their own entry. Action 67, with an icon and
// checkable, becomes "67;Select Ar&ea;Ctrl+*;ic".
QStringList Describe(QMenu* menu, std::map<QString, QMenu*>& submenus)
{
    QStringList lines;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            lines << "-";
        } else if (QMenu* sub = action->menu()) {
            submenus[sub->title()] = sub;
            lines << ">" + sub->title() + ";" + (action->icon().isNull() ? "" : "i");
        } else {
            // An entry that is not one of the registry's actions gets "?" for its id and so
            // matches no line of the tree.
            auto* registered = qobject_cast<Action*>(action);
            const QString id = registered ? QString::number(registered->GetIdentifier()) : "?";
            QString marks = action->icon().isNull() ? "" : "i";
            if (action->isCheckable())
                marks += "c";
            // The portable form spells shortcuts the same on every platform and in every language,
            // so they can be compared with fixed text.
            lines << id + ";" + action->text() + ";" + action->shortcut().toString(QKeySequence::PortableText) + ";" +
                         marks;
        }
    }
    return lines;
}

// Compares whole menus as text and shares the clean-up of the two things that outlast a test: the
// static reader of the conversion options and the Options singleton.
class MenuBarTest : public BarTestBase {
protected:
    void TearDown() override
    {
        // The readers set by the tests refer to local variables of the test body, which are gone
        // by now. The reader must be taken out before another bar can call it.
        MenuBar::SetConversionOptionsReader(nullptr);
        Options::Destroy();
        BarTestBase::TearDown();
    }
    // Every menu of the bar by title, the bar's own in order.
    static std::map<QString, QMenu*> Menus(MenuBar& bar, QStringList* topTitles = nullptr)
    {
        // The map sorts by title, so the order of the bar's own menus is kept only in topTitles,
        // when the caller passes it.
        std::map<QString, QMenu*> menus;
        for (QAction* action : bar.actions())
            if (QMenu* menu = action->menu()) {
                menus[menu->title()] = menu;
                if (topTitles)
                    *topTitles << menu->title();
            }
        return menus;
    }
    // Checks the bar against kTree; the File menu's recent entries are
    // returned.
    static QStringList CheckTree(MenuBar& bar)
    {
        // Starts with the menus of the bar and adds each menu's submenus as it is described. A
        // submenu's entry in kTree must therefore come after its parent's, as "&Pages" comes after
        // "&Edit".
        QStringList top;
        std::map<QString, QMenu*> menus = Menus(bar, &top);
        EXPECT_EQ(top, QStringList({"&File", "&Edit", "&Document", "&View", "&Help"}));
        QStringList recent;
        for (const auto& [title, expected] : kTree) {
            SCOPED_TRACE(title.toStdString());
            std::map<QString, QMenu*> subs;
            // Asked with count() first, because operator[] would insert a null entry for an
            // unknown title and upset the size check at the end.
            QMenu* menu = menus.count(title) ? menus[title] : nullptr;
            if (!menu) {
                // A fatal assertion cannot be used in a function that returns a value, so the
                // failure is noted and the other menus are still checked.
                ADD_FAILURE() << "missing menu";
                continue;
            }
            QStringList lines = Describe(menu, subs);
            menus.insert(subs.begin(), subs.end());
            // Lines beyond the expected ones are the recent files. They are taken from the end and
            // put in front, which keeps their order, and field 1 is the path: "7;/d/b.pdf;;" gives
            // "/d/b.pdf".
            if (title == "&File")
                while (lines.size() > expected.size())
                    recent.prepend(lines.takeLast().section(';', 1, 1));
            EXPECT_EQ(lines, expected);
            EXPECT_TRUE(qobject_cast<Menu*>(menu)) << "a kit menu";
        }
        // Equal sizes mean that the bar has no menu that kTree leaves out.
        EXPECT_EQ(menus.size(), kTree.size());
        return recent;
    }
};

TEST_F(MenuBarTest, TheMenuTree)
{
    A(48)->setChecked(true); // a check mark set before survives
    MenuBar bar(m_manager.get());
    EXPECT_TRUE(CheckTree(bar).isEmpty());
    EXPECT_TRUE(A(48)->isChecked());

    // Exit: text and shortcut, in no menu.
    EXPECT_EQ(A(11)->text(), "E&xit");
    EXPECT_EQ(A(11)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    for (const auto& [title, menu] : Menus(bar))
        EXPECT_FALSE(menu->actions().contains(A(11))) << title.toStdString();
    // Submenus lie one level down in this tree, so one step below the bar's menus covers them all.
    for (const auto& [title, menu] : Menus(bar))
        for (QAction* action : menu->actions())
            if (QMenu* sub = action->menu()) {
                EXPECT_FALSE(sub->actions().contains(A(11)));
            }

    // The groups.
    QActionGroup* modes = A(30)->actionGroup();
    ASSERT_NE(modes, nullptr);
    EXPECT_TRUE(modes->isExclusive());
    EXPECT_EQ(modes->actions(), QList<QAction*>({A(30), A(31), A(32), A(33)}));
    QActionGroup* fits = A(37)->actionGroup();
    ASSERT_NE(fits, nullptr);
    EXPECT_TRUE(fits->isExclusive());
    // This is the order in which the actions joined the group, not the order of the menu, which
    // shows 38 before 39.
    EXPECT_EQ(fits->actions(), QList<QAction*>({A(37), A(39), A(38)}));
    A(39)->setChecked(true);
    A(38)->setChecked(true);
    EXPECT_FALSE(A(39)->isChecked());
    A(32)->trigger();
    EXPECT_TRUE(A(32)->isChecked());
    EXPECT_FALSE(A(31)->isChecked());

    EXPECT_TRUE(bar.styleSheet().startsWith("QMenuBar{background: rgb(34, 34, 34);color: white;"
                                            "font-family: \"Tahoma\";font-size: 11px;}"));
    bar.show();
    bar.resize(500, bar.sizeHint().height());
    SaveGrab(bar, "menubar");
    std::map<QString, QMenu*> menus = Menus(bar);
    for (const char* title : {"&File", "&Edit", "&View"}) {
        QMenu* menu = menus[title];
        // popup() returns at once, unlike exec(), and the events processed next let the menu paint
        // before it is grabbed.
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        SaveGrab(*menu, QStringLiteral("menu-") + QString(title).remove('&'));
        menu->hide();
    }
}

TEST_F(MenuBarTest, RecentFileEntries)
{
    const struct {
        QStringList stored; // pushed oldest first
        QStringList shown;  // after "Page Set&up...", in order
    } cases[] = {
        {{}, {}},
        {{"/d/a.pdf", "/d/b.pdf"}, {"/d/b.pdf", "/d/a.pdf"}},
        {{"/d/1.pdf", "/d/2.pdf", "/d/3.pdf", "/d/4.pdf", "/d/5.pdf"},
         {"/d/5.pdf", "/d/4.pdf", "/d/3.pdf", "/d/2.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.size());
        // Dropping the singleton keeps the paths of one case out of the next. The pushes come
        // before the bar is built, so the entries checked are those made by its constructor.
        RecentFiles::Destroy();
        for (const QString& path : c.stored)
            RecentFiles::Instance()->PushFile(path);
        MenuBar bar(m_manager.get());
        EXPECT_EQ(CheckTree(bar), c.shown);
        // The signal is named as text to pick the overload that carries a string.
        QSignalSpy mapped(bar.GetMenuBarSignalMapper(), SIGNAL(mapped(QString)));
        for (int i = 0; i < c.shown.size(); ++i) {
            mapped.clear();
            // The recent entries use the ids from 7 upwards, newest first; with four shown they
            // end at 10.
            A(7 + i)->trigger();
            ASSERT_EQ(mapped.count(), 1);
            EXPECT_EQ(mapped.first().first().toString(), c.shown[i]);
        }
    }

    // A list longer than four (edited settings) shows its first four; a push
    // and a refresh keep four, the new path first, none twice.
    RecentFiles::Destroy();
    MenuBar bar(m_manager.get());
    // After the first five pushes the entries read e, d, c, b. Pushing c again moves it to the
    // front instead of adding it twice: c, e, d, b.
    for (const char* path : {"/d/a.pdf", "/d/b.pdf", "/d/c.pdf", "/d/d.pdf", "/d/e.pdf", "/d/c.pdf"}) {
        RecentFiles::Instance()->PushFile(path);
        bar.UpdateRecentFilesList();
    }
    EXPECT_EQ(CheckTree(bar), QStringList({"/d/c.pdf", "/d/e.pdf", "/d/d.pdf", "/d/b.pdf"}));
    QSignalSpy mapped(bar.GetMenuBarSignalMapper(), SIGNAL(mapped(QString)));
    // The second entry must send the path it shows now, not one it was given by an earlier
    // refresh.
    A(8)->trigger();
    ASSERT_EQ(mapped.count(), 1);
    EXPECT_EQ(mapped.first().first().toString(), "/d/e.pdf");
}

TEST_F(MenuBarTest, DocumentChangesMoveTheMarks)
{
    // This option decides the mark of action 49, which is checked after the first document change.
    Options::GetInstance()->SetCustomExcelPreviewVisible(true);
    MenuBar bar(m_manager.get());
    DocView two(3), single(3);
    two.view.SetViewMode(TwoPageContinuousView);
    single.view.SetViewMode(SinglePageView);
    bar.DocumentChange(nullptr, &two.view);
    // The view is in TwoPageContinuousView, so of the four mode entries only 33 may carry the
    // mark.
    for (unsigned int id : {30u, 31u, 32u, 33u})
        EXPECT_EQ(A(id)->isChecked(), id == 33) << id;
    EXPECT_TRUE(A(49)->isChecked());

    // Actions 107 and 108 are what toggling 49 sets off: 107 when the mark goes, 108 when it
    // comes. The spies see whether a mark was set quietly or as if the user had picked it.
    QSignalSpy shown(A(108), &QAction::triggered);
    QSignalSpy hidden(A(107), &QAction::triggered);
    // Eight changes of view, then one to the same view. If each change added a connection, the
    // single toggle below would be counted more than once.
    for (int i = 0; i < 4; ++i) {
        bar.DocumentChange(&two.view, &single.view);
        bar.DocumentChange(&single.view, &two.view);
    }
    bar.DocumentChange(&two.view, &two.view);
    EXPECT_EQ(shown.count() + hidden.count(), 0) << "setting the mark runs no toggle";
    A(49)->toggle();
    EXPECT_EQ(hidden.count(), 1) << "one toggle reaches the registry's slot once";
    EXPECT_EQ(shown.count(), 0);
    A(49)->toggle();
    EXPECT_EQ(shown.count(), 1);

    // Closing the last document changes no mark.
    bar.DocumentChange(&two.view, nullptr);
    EXPECT_TRUE(A(33)->isChecked());
    EXPECT_TRUE(A(49)->isChecked());
    // 7 is the mode of none of the four entries, so the mark stays where it was.
    bar.OnCurrentTabChanged(static_cast<ViewMode>(7));
    EXPECT_TRUE(A(33)->isChecked());

    // The entry stays in the menu and still reports through the menu.
    std::map<QString, QMenu*> menus = Menus(bar);
    QSignalSpy menuTriggered(menus["&View"], &QMenu::triggered);
    A(49)->trigger();
    EXPECT_EQ(menuTriggered.count(), 1);
}

TEST_F(MenuBarTest, ExcelSwitchesFromTheConversionOptions)
{
    VUD::Options options;
    options.SetExcelFonts(false);
    options.SetExcelSingleWorksheet(true);
    options.SetExcelSpacing(false);
    // The reader returns a reference to the local options, so later changes to them are seen by
    // the next bar without setting a new reader.
    MenuBar::SetConversionOptionsReader([&options]() -> const VUD::Options& { return options; });
    {
        // The first bar is gone at the end of this block, before the failing reader is tried with
        // another.
        MenuBar bar(m_manager.get());
        EXPECT_FALSE(A(45)->isChecked());
        EXPECT_TRUE(A(44)->isChecked());
        EXPECT_FALSE(A(46)->isChecked());
    }

    // A failing read: logged, the marks as they were, the menu complete.
    int reads = 0;
    // The bar asks the reader once for each switch: fonts, then single worksheet, then spacing.
    // Throwing on the second call lets the first through and stops before the third, hence two
    // reads in all.
    MenuBar::SetConversionOptionsReader([&]() -> const VUD::Options& {
        if (++reads == 2)
            throw VUD::Error(VUD::ERR_CORRUPTED_RESOURCE, CORVANTA_HERE);
        return options;
    });
    // Both marks are set against the options, which have single worksheet on and spacing off. A
    // mark that was kept can so be told from one that was read.
    A(44)->setChecked(false);
    A(46)->setChecked(true);
    options.SetExcelFonts(true);
    MenuBar bar(m_manager.get());
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(A(45)->isChecked()) << "set before the failure";
    EXPECT_FALSE(A(44)->isChecked()) << "kept";
    EXPECT_TRUE(A(46)->isChecked()) << "kept";
    CheckTree(bar);
    // The mapper is still connected after the failed read: picking a view mode gives its signal
    // once.
    QSignalSpy mapped(bar.GetMenuBarSignalMapper(), qOverload<ViewMode>(&MenuBarSignalMapper::Mapped));
    A(30)->trigger();
    EXPECT_EQ(mapped.count(), 1);

    // An int belongs to no class of exceptions, so a handler for VUD::Error alone would let it out
    // of the constructor. The menu has to be complete here as well.
    MenuBar::SetConversionOptionsReader([]() -> const VUD::Options& { throw 42; });
    MenuBar other(m_manager.get());
    CheckTree(other);
}

TEST_F(MenuBarTest, SignalMapper)
{
    MenuBar bar(m_manager.get());
    MenuBarSignalMapper* mapper = bar.GetMenuBarSignalMapper();
    DocView a(2), b(2);
    QSignalSpy viewModes(mapper, qOverload<ViewMode>(&MenuBarSignalMapper::Mapped));

    // One SetViewMode per pick, on the current view only.
    mapper->DocumentChange(nullptr, &a.view);
    A(32)->trigger();
    EXPECT_EQ(a.view.GetViewMode(), TwoPageView);
    EXPECT_EQ(viewModes.count(), 1);
    mapper->DocumentChange(&a.view, &b.view);
    // Binding the view that is already current must not make a pick count twice.
    mapper->DocumentChange(&b.view, &b.view);
    A(30)->trigger();
    EXPECT_EQ(b.view.GetViewMode(), SinglePageView);
    EXPECT_EQ(a.view.GetViewMode(), TwoPageView);
    QObject counter;
    int calls = 0;
    QObject::connect(mapper, qOverload<ViewMode>(&MenuBarSignalMapper::Mapped), &counter, [&](ViewMode) { ++calls; });
    A(33)->trigger();
    EXPECT_EQ(b.view.GetViewMode(), TwoPageContinuousView);
    EXPECT_EQ(calls, 1);
    // With no view bound the pick of action 31 has nowhere to go, and the view that was left keeps
    // its mode.
    mapper->DocumentChange(&b.view, nullptr);
    A(31)->trigger();
    EXPECT_EQ(b.view.GetViewMode(), TwoPageContinuousView) << "no view after the last closed";

    // Remapping, look-ups, a sender in two maps, the forcing reaching the
    // selection controller.
    EXPECT_EQ(mapper->Mapping(SinglePageView), A(30));
    // A value that no sender was mapped to gives null.
    EXPECT_EQ(mapper->Mapping(ZoomStepIn), nullptr);
    MenuBarSignalMapper own;
    QObject first, second;
    own.SetMapping(&first, SinglePageView);
    // Within one kind of value a sender has a single mapping, and setting another replaces it.
    own.SetMapping(&first, TwoPageView);
    EXPECT_EQ(own.Mapping(TwoPageView), &first);
    EXPECT_EQ(own.Mapping(SinglePageView), nullptr) << "remapped, not added";
    own.SetMapping(&second, TwoPageView);
    // The map is ordered by the senders' addresses and the look-up takes the first match, so the
    // lower address wins whichever sender was mapped first.
    EXPECT_EQ(own.Mapping(TwoPageView), std::min(&first, &second)) << "the first in key order";
    QObject sender;
    // Values of different types go to separate maps, so these three calls add up instead of
    // replacing one another.
    mapper->SetMapping(&sender, TwoPageView);
    mapper->SetMapping(&sender, ZoomToFitPage);
    mapper->SetMapping(&sender, SelectionForcingOCR);
    QStringList order;
    QObject::connect(mapper, qOverload<SelectionForcing>(&MenuBarSignalMapper::Mapped), &counter,
                     [&](SelectionForcing value) { order << QString("forcing %1").arg(value); });
    QObject::connect(mapper, qOverload<ViewMode>(&MenuBarSignalMapper::Mapped), &counter,
                     [&](ViewMode value) { order << QString("view %1").arg(value); });
    QObject::connect(mapper, qOverload<Zoom>(&MenuBarSignalMapper::Mapped), &counter,
                     [&](Zoom value) { order << QString("zoom %1").arg(value); });
    // Any signal of the sender can run Map; this one fires once when the name is changed below.
    QObject::connect(&sender, &QObject::objectNameChanged, mapper, &MenuBarSignalMapper::Map);
    mapper->DocumentChange(nullptr, &a.view);
    sender.setObjectName("go");
    // The order is the mapper's own: forcing, view mode, zoom, although the mappings were made in
    // the order view mode, zoom, forcing. The view bound above has to receive the forcing and the
    // mode as well.
    EXPECT_EQ(order, QStringList({"forcing 2", "view 2", "zoom 3"}));
    EXPECT_EQ(a.view.GetConversionSelectionController()->GetSelectionForcing(), SelectionForcingOCR);
    EXPECT_EQ(a.view.GetViewMode(), TwoPageView);

    // A sender with a text mapping only emits no typed signal.
    order.clear();
    QSignalSpy text(mapper, SIGNAL(mapped(QString)));
    // Action 7 has a place in the text map, so mapped(QString) comes once and the three typed
    // signals stay silent.
    A(7)->trigger();
    EXPECT_EQ(text.count(), 1);
    EXPECT_TRUE(order.isEmpty());
}

} // namespace
} // namespace BarTest
} // namespace KWB
} // namespace Corvanta
