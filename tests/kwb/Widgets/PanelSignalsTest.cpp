// The window and panel classes as other classes see them: the signals each
// meta-object declares, in order and with their argument types (what a
// connection by signature binds to), and a tear-down that emits nothing and
// leaves the mode manager.
#include "KWB/Actions/Action.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/ToolBox/AnnotationsPanel.h"
#include "KWB/ToolBox/SubToolBox.h"
#include "KWB/ToolBox/ToolBox.h"
#include "KWB/ToolBox/ToolBoxScrollArea.h"
#include "KWB/ToolBox/ToolPanel.h"
#include "KWB/Widgets/ActionGroup.h"
#include "KWB/Widgets/ActionLabel.h"
#include "KWB/Widgets/ActionPushButton.h"
#include "KWB/Widgets/BasicShowHidePanelWidget.h"
#include "KWB/Widgets/ConversionDialogCellWidget.h"
#include "KWB/Widgets/DockWidget.h"
#include "KWB/Widgets/FooterToolBar.h"
#include "KWB/Widgets/HorizontalToolBar.h"
#include "KWB/Widgets/MainTabBar.h"
#include "KWB/Widgets/MainTabWidget.h"
#include "KWB/Widgets/MainToolBar.h"
#include "KWB/Widgets/ModeComboBox.h"
#include "KWB/Widgets/ModeDoubleSpinBox.h"
#include "KWB/Widgets/RightSidePanelToolButton.h"
#include "KWB/Widgets/TableView.h"

#include "kwb/Actions/RegistryFixture.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QMetaMethod>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

// The signals a class declares itself, as normalised signatures.
QStringList OwnSignals(const QMetaObject& meta)
{
    // Gathers the signals in index order. moc numbers a class's signals in the order they are
    // declared, so DockWidget yields the mode signal first and DockAboutToClose() second. Swapping
    // two declarations in a header therefore changes this list.
    QStringList signatures;
    // methodOffset() is the number of methods inherited from the base classes, so starting there
    // leaves their signals out. A class without Q_OBJECT has no offset of its own and reports the
    // signals of its nearest base that has one.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        if (meta.method(i).methodType() == QMetaMethod::Signal)
            signatures << QString::fromLatin1(meta.method(i).methodSignature());
    return signatures;
}

// In normalised form, with no space after the comma, because it is compared with methodSignature()
// and also passed to indexOfSignal(), which matches text exactly. The enum names are unqualified,
// as the declarations spell them; writing a namespace in front of them there would change the
// signature and break this match.
const char kMode[] = "InteractionModeChanged(DocumentInteractionMode,DocumentInteractionSubMode)";

// A table test over static meta-objects alone: no widget is built here, so neither a mode manager
// nor a display scale is involved.
TEST(PanelSignalsTest, DeclaredSignals)
{
    // One class with its expected meta-object name and own signals. The name is the fully
    // qualified one, with enclosing classes included for nested types. An empty list is a real
    // expectation: the class must declare no signal itself, though it may inherit some.
    struct Row {
        const QMetaObject* meta;
        const char* className;
        // Compared as an ordered list, so a missing, extra or reordered signal fails the row.
        QStringList signatures;
    } const rows[] = {
        {&ToolBox::staticMetaObject,
         "Corvanta::KWB::ToolBox",
         {"CurrentChanged(int)", "ToolBoxPanelCollapsed(int)", kMode}},
        {&ToolBoxButton::staticMetaObject, "Corvanta::KWB::ToolBoxButton", {}},
        {&ToolBoxScrollBar::staticMetaObject, "Corvanta::KWB::ToolBoxScrollBar", {"PercentChanged(double)"}},
        {&ToolBoxScrollArea::staticMetaObject, "Corvanta::KWB::ToolBoxScrollArea", {}},
        {&SubToolBox::staticMetaObject, "Corvanta::KWB::SubToolBox", {"OpenChanged(bool)"}},
        {&SubToolBoxButton::staticMetaObject, "Corvanta::KWB::SubToolBoxButton", {}},
        {&SubToolBoxGroup::staticMetaObject, "Corvanta::KWB::SubToolBoxGroup", {}},
        {&ToolPanel::staticMetaObject, "Corvanta::KWB::ToolPanel", {}},
        {&AnnotationsPanel::staticMetaObject, "Corvanta::KWB::AnnotationsPanel", {}},
        {&TableView::staticMetaObject, "Corvanta::KWB::TableView", {}},
        {&RightSidePanel::ToolButton::staticMetaObject, "Corvanta::KWB::RightSidePanel::ToolButton", {}},
        {&RightSidePanel::ModeToolButton::staticMetaObject, "Corvanta::KWB::RightSidePanel::ModeToolButton", {}},
        {&RightSidePanel::ActionToolButton::staticMetaObject, "Corvanta::KWB::RightSidePanel::ActionToolButton", {}},
        {&ModeComboBox::staticMetaObject, "Corvanta::KWB::ModeComboBox", {kMode}},
        {&ActionComboBox::staticMetaObject, "Corvanta::KWB::ActionComboBox", {kMode}},
        {&ModeDoubleSpinBox::staticMetaObject, "Corvanta::KWB::ModeDoubleSpinBox", {kMode}},
        {&ActionDoubleSpinBox::staticMetaObject, "Corvanta::KWB::ActionDoubleSpinBox", {kMode}},
        {&ActionGroup::staticMetaObject, "Corvanta::KWB::ActionGroup", {}},
        {&ActionLabel::staticMetaObject, "Corvanta::KWB::ActionLabel", {}},
        {&ActionPushButton::staticMetaObject, "Corvanta::KWB::ActionPushButton", {}},
        {&BasicShowHidePanelWidget::staticMetaObject, "Corvanta::KWB::BasicShowHidePanelWidget", {}},
        // The two buttons add no meta-object of their own: their signals
        // are the image button's.
        {&BasicShowHidePanelWidget::CollapseButton::staticMetaObject, "Corvanta::KWB::ImageButton", {}},
        {&BasicShowHidePanelWidget::MenuButton::staticMetaObject, "Corvanta::KWB::ImageButton", {}},
        {&ConversionDialogCellWidget::staticMetaObject, "Corvanta::KWB::ConversionDialogCellWidget", {}},
        {&ConversionDialogCellWidget::TitleLabel::staticMetaObject,
         "Corvanta::KWB::ConversionDialogCellWidget::TitleLabel",
         {}},
        {&ConversionDialogCellWidget::SubtitleLabel::staticMetaObject,
         "Corvanta::KWB::ConversionDialogCellWidget::SubtitleLabel",
         {}},
        {&ConversionDialogCellWidget::TextLabel::staticMetaObject,
         "Corvanta::KWB::ConversionDialogCellWidget::TextLabel",
         {}},
        {&DockWidget::staticMetaObject, "Corvanta::KWB::DockWidget", {kMode, "DockAboutToClose()"}},
        {&HorizontalToolBar::staticMetaObject, "Corvanta::KWB::HorizontalToolBar", {}},
        {&FooterToolBar::staticMetaObject, "Corvanta::KWB::FooterToolBar", {}},
        {&FooterToolBar::PageCountLabel::staticMetaObject, "Corvanta::KWB::FooterToolBar::PageCountLabel", {}},
        {&FooterToolBar::ZoomComboBox::staticMetaObject, "Corvanta::KWB::FooterToolBar::ZoomComboBox", {}},
        {&FooterToolBar::Separator::staticMetaObject, "Corvanta::KWB::FooterToolBar::Separator", {}},
        {&MainTabBar::staticMetaObject, "Corvanta::KWB::MainTabBar", {}},
        {&MainTabBar::Label::staticMetaObject, "Corvanta::KWB::MainTabBar::Label", {}},
        {&MainTabBar::CloseButton::staticMetaObject, "Corvanta::KWB::MainTabBar::CloseButton", {}},
        {&MainTabWidget::staticMetaObject,
         "Corvanta::KWB::MainTabWidget",
         {"DocumentClosed(MainDocView*)", "DocumentOpened(MainDocView*)", "DocumentOpenCancelled(QString)",
          "DocumentPasswordChanged(QString,QString)", "DocumentPasswordCancelled(QString)",
          "DocumentResourcesReleased(QString)"}},
        {&MainToolBar::staticMetaObject, "Corvanta::KWB::MainToolBar", {}},
        {&MainToolBar::HeaderLabel::staticMetaObject, "Corvanta::KWB::MainToolBar::HeaderLabel", {}},
        {&MainToolBar::Label::staticMetaObject, "Corvanta::KWB::MainToolBar::Label", {}},
        {&MainToolBar::Separator::staticMetaObject, "Corvanta::KWB::MainToolBar::Separator", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        // Compares the text, not the pointers. It also shows whether a class has its own
        // meta-object: one without Q_OBJECT would give its base's name.
        EXPECT_STREQ(row.meta->className(), row.className);
        EXPECT_EQ(OwnSignals(*row.meta), row.signatures);
        // Looks each signature up the way a string-based connect does. indexOfSignal() returns -1
        // when nothing matches, hence the check against 0. Rows with an empty list skip this loop.
        for (const QString& signature : row.signatures)
            EXPECT_GE(row.meta->indexOfSignal(signature.toLatin1().constData()), 0);
    }
    // The two action-bound forms declare the mode signal again, and a
    // connection by signature binds to their own.
    const int own = ActionComboBox::staticMetaObject.indexOfSignal(kMode);
    // The lookup begins at the class itself and goes on to its bases, so an index at or past
    // methodOffset() means the class's own declaration was found. An inherited one would have a
    // lower index, and a missing one would give -1; both fail here.
    EXPECT_GE(own, ActionComboBox::staticMetaObject.methodOffset());
    EXPECT_GE(ActionDoubleSpinBox::staticMetaObject.indexOfSignal(kMode),
              ActionDoubleSpinBox::staticMetaObject.methodOffset());
}

// Counts every emission of the kit's own signals on one object.
class EmissionCounter : public QObject {
    Q_OBJECT
public:
    // Connects by QMetaMethod rather than by member pointer, so one routine serves objects of
    // different classes. It may be called for several objects, and their emissions all add up in
    // the same count.
    void Watch(QObject* object)
    {
        const QMetaObject* meta = object->metaObject();
        // The slot is found by its text, so the string must follow if Hit is renamed or given a
        // parameter. Without a match there is no valid slot to connect, and the count would stay
        // at 0 whatever was emitted.
        const QMetaMethod hit = metaObject()->method(metaObject()->indexOfSlot("Hit()"));
        // Starts past QObject's own methods, among them destroyed(), which is emitted on any
        // delete. It does not start at methodOffset(), because signals inherited from other kit
        // classes must be watched too.
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // Filters by the class that declares the signal, not by the object's class. For a
            // ToolBox, CurrentChanged(int) is watched, while a signal inherited from a Qt widget
            // class is passed over.
            if (method.methodType() == QMetaMethod::Signal && method.enclosingMetaObject() &&
                QByteArray(method.enclosingMetaObject()->className()).startsWith("Corvanta::"))
                connect(object, method, this, hit);
        }
    }
    int hits = 0;
public slots:
    // Takes no argument, which lets it be connected to a signal with any argument list.
    void Hit() { ++hits; }
};

// Adds the display scale to the registry fixture, from which the tests take the mode manager and
// the action.
class PanelTeardownTest : public ActionTest::RegistryTest {
protected:
    // A member rather than a local, so it is in place before a test body starts and lasts until
    // after that body's widgets are gone.
    const KitTest::ScopedScale m_scale{1};
};

// For each maker: build, show, watch the object and its descendants, delete, then check the count
// and the manager. The order matters, since watching must begin after showing and end only after
// the delete.
TEST_F(PanelTeardownTest, DestroyedQuietlyAndUnregistered)
{
    ModeManager* manager = m_manager.get();
    Action* action = A(140);
    struct Maker {
        const char* name;
        std::function<QObject*()> make;
    };
    // Each built with the mode manager where it takes one, put into a state
    // where its destruction could be tempted to emit (open pages, an open box).
    const Maker makers[] = {
        {"ToolBox",
         [manager] {
             // With two pages, a tear-down that took them out one by one could change the current
             // page and so emit CurrentChanged(int).
             auto* box = new ToolBox(manager);
             box->SetActiveItemPolicy(false);
             box->AddItem(new QWidget, "a");
             box->AddItem(new QWidget, "b");
             return box;
         }},
        {"ToolBoxScrollArea",
         [] {
             auto* area = new ToolBoxScrollArea;
             area->SetWidget(new QWidget);
             return area;
         }},
        {"SubToolBox",
         [manager] {
             auto* box = new SubToolBox("", 16, 16, "box", manager);
             box->SetWidget(new QWidget(box));
             box->SetOpen(true);
             return box;
         }},
        {"SubToolBoxButton", [manager] { return new SubToolBoxButton("", 16, 16, "b", manager); }},
        {"ToolPanel",
         [manager] {
             auto* panel = new ToolPanel(manager);
             // The panel declares no signal itself, so what counts here are the signals of its
             // children. One box is open and one closed, which covers both states in one
             // tear-down.
             panel->AddSubToolBox("", 16, 16, "one", new QWidget)->SetOpen(true);
             panel->AddSubToolBox("", 16, 16, "two", new QWidget);
             return panel;
         }},
        {"AnnotationsPanel", [manager] { return new AnnotationsPanel(manager); }},
        {"ModeToolButton", [manager] { return new RightSidePanel::ModeToolButton("", 0, 0, "m", manager); }},
        {"ActionToolButton", [action] { return new RightSidePanel::ActionToolButton(action, "", 0, 0, "a"); }},
        {"ModeComboBox", [manager] { return new ModeComboBox(manager); }},
        {"ActionComboBox", [action] { return new ActionComboBox(action); }},
        {"ModeDoubleSpinBox", [manager] { return new ModeDoubleSpinBox(manager); }},
        {"ActionDoubleSpinBox", [action] { return new ActionDoubleSpinBox(action); }},
        {"ActionPushButton", [action] { return new ActionPushButton(action, "p"); }},
        {"DockWidget", [manager] { return new DockWidget(manager); }},
        {"MainToolBar", [manager] { return new MainToolBar(manager); }},
        {"FooterToolBar", [] { return new FooterToolBar; }},
        {"MainTabBar", [] { return new MainTabBar; }},
        {"MainTabWidget", [manager] { return new MainTabWidget(manager); }},
        {"ConversionDialogCellWidget", [] { return ConversionDialogCellWidget::CreateStandardWordCellWidget(); }},
        {"BasicShowHidePanelWidget", [] { return new BasicShowHidePanelWidget("t", Qt::AlignLeft); }},
        {"ActionGroup", [] { return new ActionGroup; }},
        {"TableView", [] { return new TableView; }},
    };
    // All passes share one manager and one action. From the second pass on, objects are built with
    // the manager already in the Conversion mode, where the previous pass left it.
    for (const Maker& maker : makers) {
        SCOPED_TRACE(maker.name);
        // Held by a plain pointer because the moment of destruction is what is tested: the delete
        // below must come after the counter is connected.
        QObject* object = maker.make();
        if (auto* widget = qobject_cast<QWidget*>(object))
            widget->show();
        // A cross-cast, null for classes that are not mode-aware. It has to be taken while the
        // object is alive, as dynamic_cast cannot be used on a deleted one.
        ModeObjectItem* item = dynamic_cast<ModeObjectItem*>(object);
        // A mode-aware object may hold another manager or none, so the registration check applies
        // only when it names this one.
        const bool registered = item && item->GetModeManager() == manager;
        if (registered) {
            EXPECT_FALSE(manager->RegisterItem(item)); // already there
        }
        // Created after building and showing, so signals emitted by those steps are not counted.
        // It is new in each pass, starting at 0, and outlives the object it watches.
        EmissionCounter counter;
        counter.Watch(object);
        // findChildren() is recursive by default, so grandchildren are covered as well. They are
        // destroyed along with the object and could emit on the way.
        for (QObject* child : object->findChildren<QObject*>())
            counter.Watch(child);
        // A direct delete, not deleteLater(), and the connections are within one thread, so any
        // hit has been counted by the next line.
        delete object;
        EXPECT_EQ(counter.hits, 0);
        if (item) {
            // Only the address is passed, as the object is gone. False means the manager had no
            // such entry left to remove, so the destructor had already taken it out. For an item
            // that was never registered the answer is the same.
            EXPECT_FALSE(manager->UnregisterItem(item));
        }
        // A change now reaches none of them (the sanitizer build would see a
        // call into a destroyed object).
        manager->SetInteractionMode(DocumentInteractionMode::Busy, DocumentInteractionSubMode::Busy);
        // Going through Busy first makes both calls real changes of mode in later passes, which
        // begin in Conversion.
        manager->SetInteractionMode(DocumentInteractionMode::Conversion, DocumentInteractionSubMode::Conversion);
    }
}

// The dock tells its listeners before it closes.
TEST_F(PanelTeardownTest, DockAnnouncesItsClose)
{
    // Shown as a window of its own, with no main window around it. Being local, it is destroyed
    // before the fixture's manager.
    DockWidget dock(m_manager.get());
    dock.show();
    bool visibleWhenAnnounced = false;
    // QSignalSpy only records that the signal came. Whether the dock was still visible at that
    // moment has to be read inside a slot, which runs during the emission.
    QObject::connect(&dock, &DockWidget::DockAboutToClose, [&] { visibleWhenAnnounced = dock.isVisible(); });
    QSignalSpy spy(&dock, &DockWidget::DockAboutToClose);
    dock.close();
    // Exactly one: closing must not announce twice, for instance once for the close and again for
    // the hide that follows.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(visibleWhenAnnounced);
    EXPECT_FALSE(dock.isVisible());
}

} // namespace
} // namespace KWB
} // namespace Corvanta

#include "PanelSignalsTest.moc"
