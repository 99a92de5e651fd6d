// The content-and-layout panel: its accessors, its seven items, and each
// control triggering its command of the registry once.
#include "kwb/Widgets/KitScale.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/Token_Editing/ContentAndLayoutPanel.h"
#include "KWB/ToolBox/SubToolBox.h"
#include "KWB/Widgets/ActionPixmapButton.h"
#include "KWB/Widgets/ActionPushButton.h"
#include "KWB/Widgets/ModeComboBox.h"
#include "KWB/Widgets/ModeDoubleSpinBox.h"
#include "KWB/Widgets/PixmapButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace Corvanta {
namespace KWBTest {

using namespace KWB;

namespace {

// The registry for one test, destroyed however the test ends.
class Registry {
public:
    Registry() : m_registry(ActionManager::GetInstance(&m_modes)) {}
    ~Registry() { ActionManager::Destroy(); }
    ActionManager* operator->() const { return m_registry; }
    ModeManager* Modes() { return &m_modes; }
    explicit operator bool() const { return m_registry != nullptr; }

private:
    // Must stay declared before m_registry, whose initializer hands out its address. The
    // destructor's body runs before members are destroyed, so the mode manager still exists while
    // Destroy() runs.
    ModeManager m_modes;
    ActionManager* m_registry;
};

} // namespace

// The sections share one panel, and what one leaves behind is the start of the next; the steps
// within the font and size sections depend on their order.
TEST(ContentAndLayoutPanelTest, AccessorsSetAndReadWhatTheControlsShow)
{
    Registry registry;
    ASSERT_TRUE(registry);
    // Declared after the registry, so it is destroyed first, while the registry and the mode
    // manager still exist. The other tests keep the same order.
    ContentAndLayoutPanel panel(registry.Modes());

    // Fonts: appended; a later equal entry is selected, the first is not.
    QStringList fonts{QStringLiteral("Arial"), QStringLiteral("Courier")};
    panel.SetFontNames(fonts);
    QString arial = QStringLiteral("Arial"), courier = QStringLiteral("Courier");
    panel.GetFontList()->setCurrentIndex(1);
    panel.AddFont(arial);
    EXPECT_EQ(panel.GetFontNames(), (QStringList{arial, courier, arial}));
    EXPECT_EQ(panel.GetFontList()->currentIndex(), 1); // the match at 0 does not move it
    // The list is now Arial, Courier, Arial. Adding Courier puts a new entry at 3, yet the
    // selection goes to the older equal entry at 1.
    panel.GetFontList()->setCurrentIndex(0);
    panel.AddFont(courier);
    EXPECT_EQ(panel.GetFontList()->currentIndex(), 1);
    panel.ClearFontNames();
    EXPECT_TRUE(panel.GetFontNames().isEmpty());

    // Sizes in six significant digits.
    struct SizeCase {
        double size;
        QString text;
        // The current index after the row's size was added. The values fit a list that starts with
        // six sizes and has 10 at index 2: the second 10 is appended at 6 while the selection goes
        // to 2, then 10.5 lands at 7 and 1.23457 at 8. Reordering the rows changes these numbers.
        int current;
    };
    for (const SizeCase& c : {SizeCase{10, QStringLiteral("10"), 2}, SizeCase{10.5, QStringLiteral("10.5"), 7},
                              SizeCase{1.23456789, QStringLiteral("1.23457"), 8}}) {
        panel.AddFontSize(c.size);
        // Reads the last entry, so it also shows that a size already in the list is appended
        // again: the 10 at the end is not the selected one.
        EXPECT_EQ(panel.GetSizeList()->itemText(panel.GetSizeList()->count() - 1), c.text);
        EXPECT_EQ(panel.GetSizeList()->currentIndex(), c.current) << c.text.toStdString();
    }

    // Fields clamp as spin boxes do.
    struct FieldCase {
        void (ContentAndLayoutPanel::*set)(double);
        double (ContentAndLayoutPanel::*get)() const;
        double value, shown;
        // The index for GetTransformField, used just for rows with a text. The rows with -1 have
        // no text, so -1 is never passed on.
        int field;
        const char* text;
    };
    // Most rows go past a limit and expect the limit back: 20000 becomes 10000, -90 becomes -85,
    // 400 becomes 360, a line width of -3 becomes 0 and a miter limit of 1 becomes 2. The scale
    // row tests rounding instead: 1.234 is kept as 1.23, with two decimals.
    const FieldCase fields[] = {
        {&ContentAndLayoutPanel::SetTokenTranslationX, &ContentAndLayoutPanel::GetTokenTranslationX, 20000, 10000, 0,
         "10000.0 pt"},
        {&ContentAndLayoutPanel::SetTokenScaleY, &ContentAndLayoutPanel::GetTokenScaleY, 1.234, 1.23, 3, "1.23"},
        {&ContentAndLayoutPanel::SetTokenSkewY, &ContentAndLayoutPanel::GetTokenSkewY, -90, -85, 5, nullptr},
        {&ContentAndLayoutPanel::SetTokenRotation, &ContentAndLayoutPanel::GetTokenRotation, 400, 360, 6, nullptr},
        {&ContentAndLayoutPanel::SetTokenLineWidth, &ContentAndLayoutPanel::GetTokenLineWidth, -3, 0, -1, nullptr},
        {&ContentAndLayoutPanel::SetTokenLineJoinMiterLimit, &ContentAndLayoutPanel::GetTokenLineJoinMiterLimit, 1, 2,
         -1, nullptr},
    };
    for (const FieldCase& c : fields) {
        (panel.*c.set)(c.value);
        EXPECT_DOUBLE_EQ((panel.*c.get)(), c.shown) << c.value;
        if (c.text) {
            EXPECT_EQ(panel.GetTransformField(c.field)->text(), QString::fromLatin1(c.text));
        }
    }

    // Colours store nothing.
    panel.SetTokenStrokeColor(Qt::red);
    panel.SetTokenFillColor(Qt::blue);
    EXPECT_FALSE(panel.GetTokenStrokeColor().isValid());
    EXPECT_FALSE(panel.GetTokenFillColor().isValid());

    // Styles check their buttons and actions.
    panel.SetBold(true);
    EXPECT_TRUE(panel.IsBold());
    // Read through the registry rather than the panel, to show that the setter reaches the shared
    // command and not just the button.
    EXPECT_TRUE(registry->GetAction(200)->isChecked());
    panel.SetBold(false);
    EXPECT_FALSE(registry->GetAction(200)->isChecked());
}

TEST(ContentAndLayoutPanelTest, CapAndJoinAccessorsLogTheValuesTheyCannotShow)
{
    Registry registry;
    ASSERT_TRUE(registry);
    ContentAndLayoutPanel panel(registry.Modes());
    LogTail log;
    // The join getter's default can be seen only while none of the three join actions is checked.
    // If one is checked, the next expectation compares the getter with itself and the log is not
    // examined.
    const bool noneSet = !registry->GetAction(215)->isChecked() && !registry->GetAction(216)->isChecked() &&
                         !registry->GetAction(217)->isChecked();
    EXPECT_EQ(panel.GetTokenLineJoinStyle(), noneSet ? MiterJoin : panel.GetTokenLineJoinStyle());
    // The message is looked for after the getter has run, since reading the style with nothing
    // checked is what writes it. Without a readable log the message check is left out and the
    // returned values still count.
    if (noneSet && log.Available()) {
        EXPECT_TRUE(log.Text().contains(QStringLiteral("None line join style set!")));
    }
    struct Case {
        int value;
        LineCapStyle cap;
        LineJoinStyle join;
    };
    // Neighbouring rows differ, so a setter that did nothing would fail. The row with 0 comes last
    // because it leaves ButtCap set, which the check after the wrong cap value relies on.
    for (const Case& c : {Case{2, ProjectingSquareCap, BevelJoin}, Case{1, RoundCap, RoundJoin},
                          Case{0, ButtCap, MiterJoin}}) {
        panel.SetTokenLineCapStyle(LineCapStyle(c.value));
        panel.SetTokenLineJoinStyle(LineJoinStyle(c.value));
        EXPECT_EQ(panel.GetTokenLineCapStyle(), c.cap) << c.value;
        EXPECT_EQ(panel.GetTokenLineJoinStyle(), c.join) << c.value;
    }
    LogTail wrong;
    // One past the highest valid value, 2. The setter must report it and keep the cap that was set
    // before.
    panel.SetTokenLineCapStyle(LineCapStyle(3));
    EXPECT_EQ(panel.GetTokenLineCapStyle(), ButtCap); // unchanged
    panel.SetTokenLineJoinStyle(LineJoinStyle(-1));
    if (wrong.Available()) {
        const QString text = wrong.Text();
        EXPECT_TRUE(text.contains(QStringLiteral("Wrong line cap style!")));
        // A wrong join value is reported with the same text as a read with no join checked. The
        // join getter is not called after `wrong` is made, so the message does not come from such
        // a read.
        EXPECT_TRUE(text.contains(QStringLiteral("None line join style set!")));
    }
}

TEST(ContentAndLayoutPanelTest, EveryControlTriggersItsCommandOnce)
{
    Registry registry;
    ASSERT_TRUE(registry);
    ContentAndLayoutPanel panel(registry.Modes());
    panel.resize(300, 900);
    panel.show();
    QApplication::processEvents();
    // Counts the controls that were really exercised. A loop over an empty findChildren result
    // would pass without testing anything; the total of 40 at the end catches that, and has to be
    // changed when a control is added or removed.
    int checked = 0;
    for (ActionPushButton* button : panel.findChildren<ActionPushButton*>()) {
        Action* action = button->GetAction();
        ASSERT_TRUE(action);
        action->setEnabled(true);
        // A spy counts from its construction on, so it is made just before the click, and signals
        // from earlier controls do not enter the count.
        QSignalSpy triggered(action, &QAction::triggered);
        // QAbstractButton::click() does nothing on a disabled button, so the button is enabled
        // itself and not only its action.
        button->setEnabled(true);
        button->click();
        EXPECT_EQ(triggered.count(), 1) << action->GetIdentifier();
        ++checked;
    }
    // A checkable command shares its button's checked state: a click
    // toggles it once.
    for (ActionPixmapButton* button : panel.findChildren<ActionPixmapButton*>()) {
        Action* action = button->GetAction();
        ASSERT_TRUE(action);
        action->setEnabled(true);
        QSignalSpy triggered(action, &QAction::triggered);
        QSignalSpy toggled(action, &QAction::toggled);
        button->setEnabled(true);
        button->click();
        // For a checkable command only the toggled signals are counted; its triggered count is not
        // examined. Other commands must emit triggered once.
        EXPECT_EQ(action->isCheckable() ? toggled.count() : triggered.count(), 1) << action->GetIdentifier();
        ++checked;
    }
    // Fields trigger when their value changes.
    struct FieldCase {
        unsigned int action;
        void (ContentAndLayoutPanel::*set)(double);
        double value;
    };
    // Each value must differ from the one its field shows when the loop reaches it. Setting an
    // equal value changes nothing, and the count would stay at 0.
    const FieldCase fields[] = {
        {209, &ContentAndLayoutPanel::SetTokenLineWidth, 4},
        {218, &ContentAndLayoutPanel::SetTokenLineJoinMiterLimit, 5},
        {226, &ContentAndLayoutPanel::SetTokenTranslationX, 12},
        {227, &ContentAndLayoutPanel::SetTokenTranslationY, 13},
        {228, &ContentAndLayoutPanel::SetTokenScaleX, 2},
        {229, &ContentAndLayoutPanel::SetTokenScaleY, 3},
        {230, &ContentAndLayoutPanel::SetTokenSkewX, 10},
        {231, &ContentAndLayoutPanel::SetTokenSkewY, 11},
        {232, &ContentAndLayoutPanel::SetTokenRotation, 45},
    };
    for (const FieldCase& c : fields) {
        Action* action = registry->GetAction(c.action);
        ASSERT_TRUE(action) << c.action;
        action->setEnabled(true);
        QSignalSpy triggered(action, &QAction::triggered);
        (panel.*c.set)(c.value);
        EXPECT_EQ(triggered.count(), 1) << c.action;
        ++checked;
    }
    // The lists trigger when their entry changes.
    struct ListCase {
        unsigned int action;
        QComboBox* list;
    };
    QStringList names{QStringLiteral("A"), QStringLiteral("B")};
    // An empty combo box selects its first entry when it is filled, so going to index 1 below is a
    // real change. One name would not do, as index 1 would not exist.
    panel.SetFontNames(names);
    QComboBox* style = nullptr;
    // The line style list is found by elimination: it is the action combo box that is neither the
    // font list nor the size list. A further list of this type in the panel would make the choice
    // ambiguous.
    for (QComboBox* list : panel.findChildren<ActionComboBox*>())
        if (list != panel.GetFontList() && list != panel.GetSizeList())
            style = list;
    ASSERT_TRUE(style);
    EXPECT_EQ(style->count(), 7);
    EXPECT_EQ(style->itemText(6), QStringLiteral("Custom..."));
    // The stored data of a style equals its index here, so code can work from the data instead of
    // the shown text.
    EXPECT_EQ(style->itemData(3).toInt(), 3);
    for (const ListCase& c : {ListCase{197, panel.GetFontList()}, ListCase{198, panel.GetSizeList()},
                              ListCase{211, style}}) {
        Action* action = registry->GetAction(c.action);
        ASSERT_TRUE(action) << c.action;
        action->setEnabled(true);
        QSignalSpy triggered(action, &QAction::triggered);
        c.list->setCurrentIndex(1);
        EXPECT_EQ(triggered.count(), 1) << c.action;
        ++checked;
    }
    // Buttons: Add, Insert, Delete, Apply, Delete, Transform; image buttons
    // of text styles, colours, line, caps, joins, fill, shapes, alignment.
    EXPECT_EQ(checked, 6 + 22 + 9 + 3);
}

// The panel's seven items top to bottom, each with its title and picture;
// every image button of the panel has its five state pictures and shows
// something, and every drawn line style of the list has its picture.
TEST(ContentAndLayoutPanelTest, SevenItemsInOrderEachWithItsPicture)
{
    // Set before the panel is built. The pixel sizes expected below, 16 by 16 for the buttons and
    // 119 by 16 for the line styles, are those for a scale of 1.0.
    KitTest::ScopedScale scale(1.0);
    Registry registry;
    ASSERT_TRUE(registry);
    ContentAndLayoutPanel panel(registry.Modes());
    panel.resize(300, 900);
    panel.show();
    // Lets the pending show and layout events run, since positions and heights are read below.
    QApplication::processEvents();

    struct Item {
        // Used just for sorting what was found. It is 0 in the expected rows and is not compared;
        // their order in the array stands for the position.
        int y;
        QString kind, title, image;
    };
    QVector<Item> items;
    // Looks at direct children alone, so controls inside a box do not appear as items of the
    // panel.
    for (QObject* child : panel.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || !widget->isVisible())
            continue;
        // The type decides the kind, and a label counts as a separator only when it is one pixel
        // high. Other visible children are passed over without an entry.
        if (auto* box = qobject_cast<SubToolBox*>(widget))
            items.append({widget->y(), "box", box->GetButton()->text(), box->GetButton()->GetStateImages().normal});
        else if (auto* button = qobject_cast<PixmapButton*>(widget))
            items.append({widget->y(), "button", button->text(), button->GetStateImages().normal});
        else if (qobject_cast<QLabel*>(widget) && widget->height() == 1)
            items.append({widget->y(), "separator", QString(), QString()});
    }
    // children() does not follow the positions on screen, so the items are put in order from top
    // to bottom before they are compared.
    std::sort(items.begin(), items.end(), [](const Item& l, const Item& r) { return l.y < r.y; });
    const QString at = QStringLiteral(":/Images/ToolBox/ContentAndLayout/");
    const Item want[] = {
        {0, "box", "Insert and Edit Text", at + "insertedittext_normal.png"},
        {0, "box", "Manage Images", at + "insertimage_normal.png"},
        {0, "box", "Shapes Lines and Fills", at + "shapelinefills_normal.png"},
        {0, "box", "Transform", at + "transform_normal.png"},
        {0, "separator", QString(), QString()},
        {0, "button", "Paragraphs", at + "paragraph_normal.png"},
        {0, "box", "Alignment", at + "alignment_normal.png"},
    };
    // Has to stop the test on a mismatch, because the loop below uses the index of one array for
    // the other.
    ASSERT_EQ(items.size(), int(std::size(want)));
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].kind, want[i].kind);
        EXPECT_EQ(items[i].title, want[i].title);
        EXPECT_EQ(items[i].image, want[i].image);
    }

    // Every image button, the box headers among them: five state pictures,
    // and a face that is not one flat colour.
    int buttons = 0;
    for (StateImageButton* button : panel.findChildren<StateImageButton*>()) {
        const StateImagePaths& paths = button->GetStateImages();
        SCOPED_TRACE(paths.normal.toStdString());
        for (const QString& path : {paths.normal, paths.pressed, paths.hover, paths.disabled, paths.focus})
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        QImage drawn(paths.normal);
        ASSERT_FALSE(drawn.isNull());
        int opaque = 0;
        // Counts the pixels with an alpha above 128 of 255, each comparison adding 0 or 1. More
        // than 10 are required, so a picture that loads but is fully transparent fails.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                opaque += qAlpha(drawn.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 10);
        // The 16 by 16 size is checked for this type of button; others found by the loop get the
        // picture checks alone.
        if (auto* pixmap = qobject_cast<PixmapButton*>(button)) {
            EXPECT_EQ(pixmap->GetImageWidth(), 16);
            EXPECT_EQ(pixmap->GetImageHeight(), 16);
        }
        ++buttons;
    }
    EXPECT_EQ(buttons, 6 + 22 + 6); // box headers and "Paragraphs", action-bound image buttons, push buttons

    QComboBox* lineStyle = nullptr;
    // Found by its icon size, which therefore must stay unique among the panel's combo boxes.
    for (QComboBox* list : panel.findChildren<QComboBox*>())
        if (list->iconSize() == QSize(119, 16))
            lineStyle = list;
    ASSERT_TRUE(lineStyle);
    ASSERT_EQ(lineStyle->count(), 7);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(lineStyle->itemIcon(i).pixmap(QSize(119, 16)).isNull()) << i;
    // Entries 0 to 5 are the drawn styles; the last one is "Custom..." and has no line to show.
    EXPECT_TRUE(lineStyle->itemIcon(6).isNull());
}

// A picture of the panel for review by eye (content_panel_screenshot.sh runs
// it under Xvfb).
TEST(ContentAndLayoutPanelTest, ScreenshotForReview)
{
    const QByteArray out = qgetenv("CONTENT_PANEL_SCREENSHOTS");
    // Without a folder for the pictures the test is skipped, so ordinary runs neither write files
    // nor fail.
    if (out.isEmpty())
        GTEST_SKIP() << "CONTENT_PANEL_SCREENSHOTS is not set";
    KitTest::ScopedScale scale(1.0);
    Registry registry;
    ASSERT_TRUE(registry);
    ContentAndLayoutPanel panel(registry.Modes());
    panel.resize(320, 1000);
    panel.show();
    const QList<SubToolBox*> boxes = panel.findChildren<SubToolBox*>();
    // Guards the fixed indices below, the highest of which is 4. They follow the order in which
    // findChildren returns the boxes, so a box added or moved in the panel can shift them.
    ASSERT_EQ(boxes.size(), 5);
    // Text, shapes lines and fills, alignment: the boxes with image buttons.
    const struct {
        int box;
        const char* name;
    } shots[] = {{0, "text"}, {2, "shapes"}, {4, "alignment"}};
    for (const auto& shot : shots) {
        boxes[shot.box]->SetOpen(true);
        // Lets the layout take in the opened box before the picture is grabbed. The loop does not
        // close a box again, so later pictures may show earlier boxes open too.
        QApplication::processEvents();
        const QString path = QDir(QString::fromLocal8Bit(out))
                                 .filePath(QStringLiteral("content_and_layout_panel-%1.png").arg(shot.name));
        // save() answers false when the file cannot be written, for example because the folder
        // does not exist, and the test then fails.
        EXPECT_TRUE(panel.grab().save(path));
    }
}

} // namespace KWBTest
} // namespace Corvanta
