// The form-field properties dialog and its pages offscreen, worked through
// their widgets: the tab set and title per field type, the size following
// the current page, "Locked", the comparisons of every page against what
// it was given, the choice pages' item editing, the text option rules, the
// push-button actions tree and the reset-forms dialog. Every dialog and
// page is grabbed to a PNG for review.
#include "KWB/Widgets/DialogButtons.h"
#include "kwb/Dialogs/ConversionOptionsDialogSupport.h"

#include "KWB/AcroForms/AppearanceFormEditingTab.h"
#include "KWB/AcroForms/ButtonFormFieldTabs.h"
#include "KWB/AcroForms/ChoiceFormFieldOptionTabs.h"
#include "KWB/AcroForms/FormFieldOptionTabs.h"
#include "KWB/AcroForms/FormPropertiesEditingDialog.h"
#include "KWB/AcroForms/GeneralFormEditingTab.h"
#include "KWB/AcroForms/ResetFormsDialog.h"
#include "KWB/Widgets/ListWidget.h"
#include "KWB/Widgets/TreeWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace Corvanta {
namespace KWB {
namespace {

using OptionsDialogTest::ModalOf;
using OptionsDialogTest::Panels;

using Changes = QMap<QString, QVariant>;

// A change map as text, for comparisons that print what they saw.
std::string AsText(const Changes& map)
{
    // QMap iterates in key order, so two maps with equal entries give the same text whatever order
    // they were filled in. {"Required": false, "ReadOnly": true} prints as "ReadOnly=true;
    // Required=false". Variant types are lost on the way, but a key with an empty value still
    // prints as "Name=", which keeps "cleared" distinct from "not reported".
    QStringList entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QVariant& v = it.value();
        // Lists are joined by hand because toString() returns an empty string for a list that does
        // not hold exactly one entry, which would hide differences between lists.
        const QString text = v.type() == QVariant::StringList ? v.toStringList().join('|') : v.toString();
        entries << it.key() + "=" + text;
    }
    return entries.join("; ").toStdString();
}

// The property map the form-field wrapper reads for a field of `type`, with the
// Light Gray template, 12 points and black.
Changes MapOf(FormFieldsTypes type)
{
    // These entries go in for any type; the switch adds the ones that belong to a single type.
    // Template 0u is the first entry of the templates box, and the size travels as text, not as a
    // number.
    Changes map{{"ToolTip", QString("tip")},     {"Visibility", false},          {"Locked", false},
                {"ReadOnly", false},             {"Required", false},            {"GraphicsTemplates", 0u},
                {"TextSize", QString("12")},     {"TextColor", QColor(0, 0, 0)}, {"Name", QString("field")}};
    switch (type) {
    case FF_TEXT:
        map.insert("Text", QString("value"));
        map.insert("MultilineText", false);
        map.insert("Scrolltext", false);
        map.insert("Password", false);
        break;
    case FF_CHECK_BOX:
        map.insert("CheckBoxChecked", false);
        map.insert("CheckBoxExportedValue", QString("Yes"));
        break;
    case FF_RADIO_BUTTON:
        map.insert("RadioChecked", false);
        map.insert("RadioUnison", false);
        map.insert("RadioNoToggleOff", true);
        break;
    case FF_PUSH_BUTTON:
        map.insert("ButtonNormalCaption", QString("Go"));
        map.insert("ButtonDownCaption", QString("Going"));
        break;
    // Items and exported values are parallel lists matched by position: "a" exports itself and "b"
    // exports "2".
    case FF_COMBO_BOX:
        map.insert("ComboBoxItems", QStringList{"a", "b"});
        map.insert("ComboBoxExportedValues", QStringList{"a", "2"});
        map.insert("ComboBoxSelection", QString("a"));
        map.insert("SortComboBox", false);
        map.insert("EditComboBox", true);
        break;
    // Two selected entries need "Multiselection" on. "zed" is the item whose exported value, "3",
    // differs from its text.
    case FF_LIST_BOX:
        map.insert("ListBoxItems", QStringList{"x", "y", "zed"});
        map.insert("ListBoxExportedValues", QStringList{"x", "y", "3"});
        map.insert("ListBoxSelection", QStringList{"x", "zed"});
        map.insert("SortListBox", false);
        map.insert("Multiselection", true);
        break;
    // Types outside the six, such as FF_NONE, keep just the common entries.
    default:
        break;
    }
    return map;
}

// Grabs `widget` into <build>/kwb-form-properties/<name>.png for review; the
// grab has the widget's size and more than one colour.
void Grab(QWidget* widget, const QString& name)
{
    // Style and layout are settled first, so that the children have their final geometry when the
    // picture is taken.
    widget->ensurePolished();
    if (widget->layout())
        widget->layout()->activate();
    const QImage image = widget->grab().toImage();
    // grab() works in device pixels, so this equality needs a device pixel ratio of 1. The checks
    // here are EXPECTs rather than ASSERTs, so a picture that fails them is still written and can
    // be looked at.
    EXPECT_EQ(image.size(), widget->size()) << name.toStdString();
    // Every second pixel of every second row is compared with the top left one, and both loops
    // stop at the first difference.
    bool varied = false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height() && !varied; y += 2)
        for (int x = 0; x < image.width() && !varied; x += 2)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied) << name.toStdString() << " is one flat colour";
    // The folder is created below the current directory of the test run, and mkpath() also
    // succeeds when it is already there. A second grab with the same name replaces the first.
    const QString folder = QDir::current().filePath(QStringLiteral("kwb-form-properties"));
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Gives each test a dialog of its own, so nothing set in one test reaches the next; within a test
// the dialog and its pages keep their state from one Show() to the next. The fixture holds
// widgets, so a QApplication must exist before the tests run. Tests either go through Show() and
// Collect(), or take a single page from the dialog and fill it with SetInitialValues().
class FormPropertiesPagesTest : public ::testing::Test {
protected:
    // One showing without the modal loop: fill, build the tabs, show.
    void Show(FormFieldsTypes type, Changes map)
    {
        // The values go in before the tabs are added. The events are then processed so that the
        // show and layout work posted by Qt is done before a test reads sizes or enabled states.
        m_dialog.SetProperties(map, type);
        m_dialog.AddCorrespondingTabs(type);
        m_dialog.show();
        QApplication::processEvents();
    }
    Changes Collect(FormFieldsTypes type)
    {
        // Starting from an empty map means that whatever comes back was reported by the pages
        // during this one call.
        Changes changes;
        m_dialog.CheckForChanges(changes, type);
        return changes;
    }
    void TearDown() override
    {
        // gtest also calls this when a failed ASSERT ended the test early, so the dialog is hidden
        // and unlocked before its destruction in either case.
        m_dialog.hide();
        m_dialog.GetLockedBox()->setChecked(false);
    }
    FormPropertiesEditingDialog m_dialog;
};

// One dialog goes through the six types in turn, so the tab comparison also catches pages left
// over from the type before: the push button has four tabs, and the combo box after it must be
// back to three.
TEST_F(FormPropertiesPagesTest, EachTypeShowsItsTabsTitleAndReportsNothingUntouched)
{
    struct Row {
        FormFieldsTypes type;
        const char* title;
        QStringList tabs;
        const char* png;
    };
    const QStringList three{"General", "Appearance", "Options"};
    const Row rows[] = {
        {FF_TEXT, "Text Fields Properties", three, "text"},
        {FF_CHECK_BOX, "Check Box Properties", three, "check"},
        {FF_RADIO_BUTTON, "Radio Button Properties", three, "radio"},
        {FF_PUSH_BUTTON, "Button Properties", {"General", "Appearance", "Option", "Actions"}, "button"},
        {FF_COMBO_BOX, "Combo Box Properties", three, "combo"},
        {FF_LIST_BOX, "List Box Properties", three, "list"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        Show(row.type, MapOf(row.type));
        EXPECT_EQ(m_dialog.windowTitle(), QString::fromLatin1(row.title));
        // Collecting the texts into a list checks number, order and wording of the tabs in one
        // comparison.
        QStringList tabs;
        for (int i = 0; i < m_dialog.GetTabWidget()->count(); ++i)
            tabs << m_dialog.GetTabWidget()->tabText(i);
        EXPECT_EQ(tabs, row.tabs);
        EXPECT_EQ(m_dialog.GetTabWidget()->currentIndex(), 0);
        EXPECT_EQ(m_dialog.GetType(), row.type);
        // Filling the widgets from the map must not itself count as an edit, otherwise closing an
        // untouched dialog would report changes.
        EXPECT_TRUE(Collect(row.type).isEmpty());
        // Besides taking pictures such as "button-3", this makes each page current once, so the
        // second round below also covers pages that have really been shown.
        for (int i = 0; i < m_dialog.GetTabWidget()->count(); ++i) {
            m_dialog.GetTabWidget()->setCurrentIndex(i);
            QApplication::processEvents();
            Grab(&m_dialog, QStringLiteral("%1-%2").arg(row.png).arg(i));
        }
        // Seen again with the same values: still nothing to report.
        Show(row.type, MapOf(row.type));
        EXPECT_TRUE(Collect(row.type).isEmpty());
    }
    // A radio button that does not toggle to off opens with that box checked.
    EXPECT_TRUE(m_dialog.GetRadioTab()->GetNoToggleOffBox()->isChecked());
}

// The dialog is first filled for a text field, so there are three tabs that Exec() with an
// unsupported type has to get rid of.
TEST_F(FormPropertiesPagesTest, ExecOutsideTheSixTypesAddsNoPageAndReturnsZero)
{
    Show(FF_TEXT, MapOf(FF_TEXT));
    m_dialog.hide();
    // The helper has to exist before Exec(), which blocks until the dialog is closed; the click on
    // Close comes from inside that modal loop.
    ModalOf<FormPropertiesEditingDialog> close([](FormPropertiesEditingDialog* d) { d->GetCloseButton()->click(); });
    EXPECT_EQ(m_dialog.Exec(FF_NONE), 0);
    EXPECT_TRUE(close.Answered());
    EXPECT_EQ(m_dialog.GetTabWidget()->count(), 0);
    // (-1, -1) is Qt's invalid size, the same as a default QSize: with no page there is nothing to
    // derive a size from.
    EXPECT_EQ(m_dialog.sizeHint(), QSize(-1, -1));
    EXPECT_EQ(m_dialog.GetTabWidget()->sizeHint(), QSize(-1, -1));
}

// Uses the push button because its four pages differ in height.
TEST_F(FormPropertiesPagesTest, TheSizeFollowsTheCurrentPagePlusTheTabBar)
{
    Show(FF_PUSH_BUTTON, MapOf(FF_PUSH_BUTTON));
    QTabWidget* tabs = m_dialog.GetTabWidget();
    QList<QSize> sizes;
    // The visiting order fixes what the indexes into sizes mean: 0 is the captions page, 1 the
    // actions page, 2 General and 3 the captions page again. Returning to the first page is what
    // shows that the dialog shrinks as well as grows.
    for (int index : {2, 3, 0, 2}) {
        tabs->setCurrentIndex(index);
        QApplication::processEvents();
        const QSize page = tabs->currentWidget()->sizeHint();
        // The width is the page's own and the height gains a fixed 28: a page with a hint of 300 x
        // 200 makes the tab widget 300 x 228. A change to that height in the dialog has to be
        // repeated here.
        EXPECT_EQ(tabs->size(), QSize(page.width(), page.height() + 28)) << index;
        sizes << m_dialog.size();
    }
    // The captions page is smaller than the actions page: the dialog grows
    // and shrinks back.
    EXPECT_GT(sizes.at(1).height(), sizes.at(0).height());
    EXPECT_EQ(sizes.at(3), sizes.at(0));
    EXPECT_NE(sizes.at(1), sizes.at(0));
}

TEST_F(FormPropertiesPagesTest, LockedDisablesGeneralAppearanceAndTheThirdPage)
{
    // "locked" fetches the option page that has to follow the Locked box. "free" fetches one that
    // has to stay usable and is empty for types without such a page.
    struct Row {
        FormFieldsTypes type;
        std::function<QWidget*(FormPropertiesEditingDialog&)> locked;
        std::function<QWidget*(FormPropertiesEditingDialog&)> free;
    };
    // The push button is the exception: its Actions page, the fourth tab, is the one disabled,
    // while the Option page with the captions stays enabled. The pages are fetched through
    // functions because their getters return different classes.
    const Row rows[] = {
        {FF_TEXT, [](auto& d) { return d.GetTextTab(); }, nullptr},
        {FF_CHECK_BOX, [](auto& d) { return d.GetCheckTab(); }, nullptr},
        {FF_RADIO_BUTTON, [](auto& d) { return d.GetRadioTab(); }, nullptr},
        {FF_PUSH_BUTTON, [](auto& d) { return d.GetButtonActionsTab(); },
         [](auto& d) { return d.GetButtonOptionTab(); }},
        {FF_COMBO_BOX, [](auto& d) { return d.GetDropDownTab(); }, nullptr},
        {FF_LIST_BOX, [](auto& d) { return d.GetListBoxTab(); }, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.type));
        Show(row.type, MapOf(row.type));
        m_dialog.GetLockedBox()->setChecked(true);
        EXPECT_FALSE(m_dialog.GetGeneralTab()->isEnabled());
        EXPECT_FALSE(m_dialog.GetAppearanceTab()->isEnabled());
        EXPECT_FALSE(row.locked(m_dialog)->isEnabled());
        // An empty std::function converts to false, so this part runs for the push button alone.
        if (row.free) {
            EXPECT_TRUE(row.free(m_dialog)->isEnabled());
            // Tab 2 is the captions page, so the picture shows a page that is still enabled while
            // the field is locked.
            m_dialog.GetTabWidget()->setCurrentIndex(2);
            Grab(&m_dialog, QStringLiteral("button-locked"));
        }
        // Unlocking is checked as well, and it leaves the box clear for the next type.
        m_dialog.GetLockedBox()->setChecked(false);
        EXPECT_TRUE(m_dialog.GetGeneralTab()->isEnabled());
        EXPECT_TRUE(m_dialog.GetAppearanceTab()->isEnabled());
        EXPECT_TRUE(row.locked(m_dialog)->isEnabled());
    }
}

TEST_F(FormPropertiesPagesTest, GeneralReportsWhatDiffersFromWhatItWasGiven)
{
    GeneralFormEditingTab& page = *m_dialog.GetGeneralTab();
    // "edit" changes the page's widgets and "expected" holds just the entries that this edit has
    // to produce.
    struct Row {
        const char* what;
        std::function<void()> edit;
        Changes expected;
    };
    // The key "Visibility" is true for a hidden field: the page starts out on "Hidden", and
    // choosing "Visible" at index 0 reports false. The "edited and restored" and "Hidden again"
    // rows expect nothing, since the page compares final values with the given ones and does not
    // record that something was touched.
    const Row rows[] = {
        {"tool tip only", [&] { page.GetToolTipEdit()->setText("new tip"); }, {{"ToolTip", QString("new tip")}}},
        {"name cleared", [&] { page.GetNameEdit()->clear(); }, {{"Name", QString()}}},
        {"edited and restored", [&] { page.GetNameEdit()->setText("x"); page.GetNameEdit()->setText("name"); }, {}},
        {"Visible chosen", [&] { page.GetPropertiesBox()->GetVisibilityBox()->setCurrentIndex(0); },
         {{"Visibility", false}}},
        {"Hidden again", [&] { page.GetPropertiesBox()->GetVisibilityBox()->setCurrentIndex(1); }, {}},
        {"flags", [&] {
             // The page starts with read-only off and required on, so both boxes are moved away
             // from their start and both must be reported.
             page.GetPropertiesBox()->GetReadOnlyBox()->setChecked(true);
             page.GetPropertiesBox()->GetRequiredBox()->setChecked(false);
         },
         {{"ReadOnly", true}, {"Required", false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Refilling the page for each row drops the edit of the row before, which keeps the rows
        // independent of their order.
        page.SetInitialValues(false, true, true, "name", "tip", "90");
        EXPECT_EQ(page.GetPropertiesBox()->GetVisibilityBox()->currentText(), QString("Hidden"));
        EXPECT_EQ(page.GetPropertiesBox()->GetOrientationBox()->currentText(), QString("90"));
        // The orientation is shown but cannot be changed here, which is why no row edits it.
        EXPECT_FALSE(page.GetPropertiesBox()->GetOrientationBox()->isEnabled());
        row.edit();
        // The map starts with an entry that this page knows nothing about, to show that
        // CheckForChange() adds to the map and does not replace it.
        Changes changes{{"Other", 1}};
        page.CheckForChange(changes);
        Changes expected = row.expected;
        expected.insert("Other", 1); // entries of other pages are kept
        EXPECT_EQ(AsText(changes), AsText(expected));
    }
    // An unknown orientation keeps the box as it was.
    page.SetInitialValues(false, false, false, "n", "t", "45");
    EXPECT_EQ(page.GetPropertiesBox()->GetOrientationBox()->currentText(), QString("90"));
}

TEST_F(FormPropertiesPagesTest, AppearanceShowsAndReportsTemplatesSizesAndColours)
{
    AppearanceFormEditingTab& page = *m_dialog.GetAppearanceTab();
    QComboBox* size = page.GetTextGroupBox()->GetSizeBox();
    QComboBox* templates = page.GetTemplatesGroupBox()->GetTemplatesBox();
    struct Shown {
        double size;
        const char* text;
    };
    // A size of 0 stands for automatic and shows as "Auto". Whole numbers show without decimals,
    // so 11 gives "11", while 10.5 keeps its fraction.
    for (const Shown& s : {Shown{0, "Auto"}, Shown{11, "11"}, Shown{10.5, "10.5"}, Shown{12, "12"}}) {
        page.SetInitialValues(AcroFormField::Gray, s.size, Qt::red);
        EXPECT_EQ(size->currentText(), QString(s.text));
        EXPECT_EQ(templates->currentText(), QString("Gray"));
    }
    struct Row {
        const char* typed;
        bool reported;
    };
    // Over 12: only texts a field can take are reported, as typed.
    const Row rows[] = {{"12.0", true}, {"Auto", true}, {"7.5", true}, {"1000", true}, {"12", false},
                        {"abc", false}, {"-3", false},  {"0", false},  {"1e400", false}, {"nan", false},
                        {"1001", false}, {"", false}};
    // The comparison is by text, so "12.0" is reported over an initial "12" although the number is
    // the same. 1000 is accepted and 1001 is not. A typed "0" is refused even though an initial 0
    // shows as "Auto"; automatic size has to be entered as that word. "1e400" does not fit a
    // double, and "nan" parses but is no size.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // Template and colour are given again with the size, so the typed text is the single thing
        // that can differ.
        page.SetInitialValues(AcroFormField::LightGray, 12, Qt::black);
        // setEditText() changes the text of the editable box without choosing one of its entries,
        // as typing does.
        size->setEditText(QString::fromLatin1(row.typed));
        Changes changes;
        page.CheckForChange(changes);
        // The expected map needs its extra parentheses because the preprocessor does not treat
        // braces as grouping: a comma between entries would otherwise split the macro's arguments.
        if (row.reported)
            EXPECT_EQ(AsText(changes), AsText((Changes{{"TextSize", QString::fromLatin1(row.typed)}})));
        else
            EXPECT_TRUE(changes.isEmpty());
    }
    // Template and colour, then restored.
    page.SetInitialValues(AcroFormField::LightGray, 12, Qt::black);
    // The template is reported as its unsigned index in the box, here 2u. The size is left alone
    // and so must be missing from the result.
    templates->setCurrentIndex(2);
    page.GetTextGroupBox()->GetColorButton()->SetColor(Qt::blue);
    Changes changes;
    page.CheckForChange(changes);
    EXPECT_EQ(AsText(changes), AsText((Changes{{"GraphicsTemplates", 2u}, {"TextColor", QColor(Qt::blue)}})));
    // Back to the given values by hand, without a new SetInitialValues(): differing from the start
    // is what counts, so two edits that cancel out leave nothing to report.
    templates->setCurrentIndex(0);
    page.GetTextGroupBox()->GetColorButton()->SetColor(Qt::black);
    changes.clear();
    page.CheckForChange(changes);
    EXPECT_TRUE(changes.isEmpty());
}

// Index 3 is the custom template. The check box is the one type in this list whose option page
// stays usable with it, and it comes last, which the checks after the loop rely on.
TEST_F(FormPropertiesPagesTest, CustomTemplateDisablesSizeColourAndTheOptionPage)
{
    for (FormFieldsTypes type : {FF_TEXT, FF_COMBO_BOX, FF_LIST_BOX, FF_CHECK_BOX}) {
        SCOPED_TRACE(int(type));
        Changes map = MapOf(type);
        map.insert("GraphicsTemplates", 3u);
        Show(type, map);
        AppearanceFormEditingTab& page = *m_dialog.GetAppearanceTab();
        // For these four types tab 2 is the "Options" page.
        QWidget* option = m_dialog.GetTabWidget()->widget(2);
        EXPECT_FALSE(page.GetTextGroupBox()->GetSizeBox()->isEnabled());
        EXPECT_FALSE(page.GetTextGroupBox()->GetColorButton()->isEnabled());
        // One comparison covers both cases: the check box page must be enabled, the other three
        // disabled.
        EXPECT_EQ(option->isEnabled(), type == FF_CHECK_BOX);
        // Leaving the custom template has to undo the disabling at once, without the dialog being
        // filled again.
        page.GetTemplatesGroupBox()->GetTemplatesBox()->setCurrentIndex(1); // "Gray"
        EXPECT_TRUE(page.GetTextGroupBox()->GetSizeBox()->isEnabled());
        EXPECT_TRUE(page.GetTextGroupBox()->GetColorButton()->isEnabled());
        EXPECT_TRUE(option->isEnabled());
        // Just the template differs, from 3 to 1. Disabling and enabling the other controls must
        // not make their values count as changed.
        EXPECT_EQ(Collect(type), (Changes{{"GraphicsTemplates", 1u}}));
    }
    // After the showing the option page no longer follows the template.
    m_dialog.GetAppearanceTab()->CheckGraphicsTemplate(3);
    EXPECT_TRUE(m_dialog.GetCheckTab()->isEnabled());
    // The list box was shown one pass earlier and has since been replaced by the check box. Had
    // its page stayed tied to the template, the call above would have disabled it.
    EXPECT_TRUE(m_dialog.GetListBoxTab()->isEnabled());
}

TEST_F(FormPropertiesPagesTest, TheColourSwatchAsksTheColourDialog)
{
    ColorButton button;
    button.SetColor(QColor(10, 20, 30));
    button.show();
    // The spy is attached after the initial colour is set, so it counts only what the colour
    // dialog brings about.
    QSignalSpy changed(&button, &ColorButton::ColorHasToBeChanged);
    {
        // The block ends the helper's life before the next one is created. A colour is picked
        // before rejecting, so the test shows that cancelling discards a real choice and not
        // merely an unchanged one.
        ModalOf<QColorDialog> cancel([](QColorDialog* d) {
            d->setCurrentColor(Qt::green);
            d->reject();
        });
        // Press and release are sent separately so that the sunken border and the focus frame can
        // be seen in between; once the release returns, the dialog has been answered.
        QTest::mousePress(&button, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_TRUE(button.GetContent()->styleSheet().contains("inset"));
        EXPECT_TRUE(button.HasFocusFrame());
        QTest::mouseRelease(&button, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_TRUE(cancel.Answered());
    }
    // Cancelling leaves the colour and sends no signal, and the border is raised again. The style
    // sheet is also what paints the swatch, so it has to name the old colour.
    EXPECT_EQ(button.GetColor(), QColor(10, 20, 30));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(button.GetContent()->styleSheet().contains("outset"));
    EXPECT_TRUE(button.GetContent()->styleSheet().contains("rgb(10, 20, 30)"));
    {
        ModalOf<QColorDialog> accept([](QColorDialog* d) {
            d->setCurrentColor(QColor(200, 100, 50));
            d->accept();
        });
        // A press on the swatch's content reaches the button too.
        QTest::mouseClick(button.GetContent(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(accept.Answered());
    }
    EXPECT_EQ(button.GetColor(), QColor(200, 100, 50));
    // A fatal check, because the next line takes the first recorded signal and would read past the
    // end of an empty list.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QColor>(), QColor(200, 100, 50));
    Grab(&button, QStringLiteral("colour-button"));
}

TEST_F(FormPropertiesPagesTest, ChoicePagesEditItemsAndExportedValues)
{
    DropDownFormFieldOptionTab& page = *m_dialog.GetDropDownTab();
    page.show();
    // Typing with key events makes the line edit emit textEdited as well as textChanged; setText()
    // emits only the latter.
    auto type = [&](const QString& text) {
        page.GetItemEdit()->clear();
        QTest::keyClicks(page.GetItemEdit(), text);
    };
    // The exported values come before the items in this call: item "a" exports "a" and item "b"
    // exports "2".
    page.SetInitialValues(false, false, "a", {"a", "2"}, {"a", "b"});
    EXPECT_EQ(page.GetItemEdit()->text(), QString("a"));
    EXPECT_EQ(page.GetList()->currentItem()->text(), QString("a"));

    // "a" exists, "A" does not: case counts.
    type("a");
    // An existing text can be deleted but not added again.
    EXPECT_FALSE(page.GetAddButton()->isEnabled());
    EXPECT_TRUE(page.GetDeleteButton()->isEnabled());
    type("A");
    EXPECT_TRUE(page.GetAddButton()->isEnabled());
    EXPECT_EQ(page.GetExportValueEdit()->text(), QString("A")); // a new item exports its own text
    page.GetAddButton()->click();
    // Without sorting, a new item goes to the end. Its text is then in the list, so Add must be
    // disabled again.
    EXPECT_EQ(page.AllItems(), (QStringList{"a", "b", "A"}));
    EXPECT_EQ(page.GetList()->currentItem()->text(), QString("A"));
    EXPECT_FALSE(page.GetAddButton()->isEnabled());

    // Sorted insertion lands at its place and becomes current.
    page.GetSortBox()->setChecked(true);
    // Sorting follows character codes and puts upper case first: "A", "a", "b", and later "Z"
    // ahead of "a".
    EXPECT_EQ(page.AllItems(), (QStringList{"A", "a", "b"}));
    EXPECT_FALSE(page.GetUpButton()->isEnabled());
    type("Z");
    // Overwrites the exported value that typing the item filled in, so "Z" exports "zz".
    page.GetExportValueEdit()->setText("zz");
    page.GetAddButton()->click();
    EXPECT_EQ(page.AllItems(), (QStringList{"A", "Z", "a", "b"}));
    EXPECT_EQ(page.GetList()->currentRow(), 1);

    // The exported value follows its item's text; a deleted item takes
    // its value with it.
    page.GetList()->setCurrentRow(3); // "b"
    page.GetExportValueEdit()->setText("bee");
    // The focus event is sent directly, since no real change of focus takes place here. It must
    // come before the current row changes, so that "bee" is stored for "b" and not for the next
    // item.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(page.GetExportValueEdit(), &focusOut); // committed as the field loses the focus
    page.GetList()->setCurrentRow(0); // "A"
    // Before this the items are A, Z, a, b with the values A, zz, a, bee. Removing row 0 takes the
    // first of both lists away and leaves "Z" current, which is why the selection is reported as
    // "Z" instead of the initial "a".
    page.DeleteItem();
    Changes changes;
    page.CheckForChange(changes);
    EXPECT_EQ(AsText(changes), AsText((Changes{{"SortComboBox", true},
                                {"ComboBoxItems", QStringList{"Z", "a", "b"}},
                                {"ComboBoxExportedValues", QStringList{"zz", "a", "bee"}},
                                {"ComboBoxSelection", QString("Z")}})));

    // A press and a move on the empty part of the list keep the selection;
    // a cleared combo selection (a plain click there) reports nothing for
    // the selection.
    page.GetSortBox()->setChecked(false);
    page.SetInitialValues(false, false, "b", {"a", "2"}, {"a", "b"});
    QWidget* viewport = page.GetList()->viewport();
    // The point has to lie below the last row. Many more items or much taller rows would put it on
    // an item, and the clicks below would then select something.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(75, 140));
    // The move event is built by hand so that it carries the held left button and counts as a
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPoint(76, 141), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(76, 141));
    EXPECT_EQ(page.GetList()->selectedItems().size(), 1);
    // Press and release at one spot, without a move, do clear the selection, unlike the drag
    // above.
    QTest::mouseClick(page.GetList()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(75, 140));
    EXPECT_TRUE(page.GetList()->selectedItems().isEmpty());
    changes.clear();
    page.CheckForChange(changes);
    EXPECT_TRUE(changes.isEmpty());

    // A custom text opens in the Item field with nothing current.
    page.SetInitialValues(true, false, "typed", {"a", "2"}, {"a", "b"});
    EXPECT_EQ(page.GetItemEdit()->text(), QString("typed"));
    EXPECT_EQ(page.GetList()->currentItem(), nullptr);
    EXPECT_TRUE(page.GetList()->selectedItems().isEmpty());
    Grab(&page, QStringLiteral("combo-page"));

    // A shorter exported-values list: the rest export their own text.
    page.SetInitialValues(false, false, QString(), {"1"}, {"one", "two"});
    // "two" has no value in the list and exports "two". Filling in that value must not be reported
    // as a change.
    changes.clear();
    page.CheckForChange(changes);
    EXPECT_TRUE(changes.isEmpty());
    page.GetList()->setCurrentRow(0);
    // "one" moves to row 1 and takes its value "1" along, so the exported values become "two" and
    // "1". The initial selection was empty, so the current "one" is now reported too.
    page.MoveDownThroughList();
    changes.clear();
    page.CheckForChange(changes);
    EXPECT_EQ(AsText(changes), AsText((Changes{{"ComboBoxItems", QStringList{"two", "one"}},
                                {"ComboBoxExportedValues", QStringList{"two", "1"}},
                                {"ComboBoxSelection", QString("one")}})));
    // Up and Down with nothing current do nothing.
    page.GetList()->setCurrentRow(-1);
    page.MoveUpThroughList();
    EXPECT_EQ(page.AllItems(), (QStringList{"two", "one"}));
}

TEST_F(FormPropertiesPagesTest, ListPageKeepsMultipleSelectionAndReportsAClearedOne)
{
    ListBoxFormFieldOptionTab& page = *m_dialog.GetListBoxTab();
    page.show();
    // In order: multiple selection, sorting, the selected items, the exported values, the items.
    // Both "x" and "zed" have to come up selected.
    page.SetInitialValues(true, false, {"x", "zed"}, {"x", "y", "3"}, {"x", "y", "zed"});
    EXPECT_EQ(page.GetList()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(page.GetList()->selectedItems().size(), 2);
    Changes changes;
    page.CheckForChange(changes);
    EXPECT_TRUE(changes.isEmpty());
    // A plain click on the empty part clears it, which is reported as an
    // empty list.
    QWidget* viewport = page.GetList()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(75, 140));
    EXPECT_TRUE(page.GetList()->selectedItems().isEmpty());
    // Switching the mode after the click keeps the two effects apart: the selection is already
    // empty at this point, so the empty list reported below comes from the click.
    page.GetMultipleSelectionBox()->setChecked(false);
    EXPECT_EQ(page.GetList()->selectionMode(), QAbstractItemView::SingleSelection);
    changes.clear();
    page.CheckForChange(changes);
    // In contrast to the combo page, a cleared selection is a change here, since a list box may
    // have nothing selected. It prints as "ListBoxSelection=".
    EXPECT_EQ(AsText(changes), AsText((Changes{{"Multiselection", false}, {"ListBoxSelection", QStringList()}})));
    Grab(&page, QStringLiteral("list-page"));
}

TEST_F(FormPropertiesPagesTest, TextOptionsFollowTheirRules)
{
    TextFormFieldOptionsTab& page = *m_dialog.GetTextTab();
    page.show();
    struct Row {
        const char* what;
        bool multiline, scroll, password;
        std::function<void()> edit;
        Changes expected;
    };
    // Multi-line excludes a password and is the condition for scrolling, so a single click on its
    // box can report two entries: turning it on for a password field also reports the password as
    // off, and turning it off also reports scrolling as off. The last row edits nothing: a scroll
    // flag on a single-line field is shown as given and must not be reported.
    const Row rows[] = {
        {"password unchecked", false, false, true, [&] { page.GetPasswordBox()->setChecked(false); },
         {{"Password", false}}},
        {"multi-line on a password field", false, false, true, [&] { page.GetMultilineBox()->setChecked(true); },
         {{"MultilineText", true}, {"Password", false}}},
        {"multi-line off drops scrolling", true, true, false, [&] { page.GetMultilineBox()->setChecked(false); },
         {{"MultilineText", false}, {"Scrolltext", false}}},
        {"single-line scroll shown disabled", false, true, false, [] {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        page.SetInitialValues(row.multiline, row.scroll, false, row.password, 0, "value");
        EXPECT_EQ(page.GetScrollBox()->isChecked(), row.scroll);
        // Scrolling can be changed only while multi-line is on, the password only while it is off.
        // The check mark itself shows the given value even when the box is disabled.
        EXPECT_EQ(page.GetScrollBox()->isEnabled(), row.multiline);
        EXPECT_EQ(page.GetPasswordBox()->isEnabled(), !row.multiline);
        row.edit();
        Changes changes;
        page.CheckForChange(changes);
        EXPECT_EQ(AsText(changes), AsText(row.expected));
    }
    // Line breaks in the default value only while multi-line; the editor
    // follows the box.
    TextOptionTabTextWidget* editor = page.GetDefaultValueEditor();
    // The markup has to come back literally, which shows that the value is taken as plain text and
    // not read as rich text.
    page.SetInitialValues(false, false, false, false, 0, "<b>bold</b>");
    EXPECT_EQ(editor->toPlainText(), QString("<b>bold</b>"));
    // With the cursor at the end, a line break that got through would show up in the text.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return);
    // The keypad's Enter is a key code of its own and has to be refused as well as Return.
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(editor->toPlainText(), QString("<b>bold</b>"));
    page.GetMultilineBox()->setChecked(true);
    // The same key is now accepted, so the value gains a line break and an "x", as the expected
    // text shows.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "x");
    Changes changes;
    page.CheckForChange(changes);
    EXPECT_EQ(AsText(changes), AsText((Changes{{"MultilineText", true}, {"Text", QString("<b>bold</b>\nx")}})));
    // Re-enabling the page leaves the controls nothing enables disabled.
    page.EnableAllWidgets(false);
    page.EnableAllWidgets(true);
    EXPECT_FALSE(page.GetAlignmentBox()->isEnabled());
    EXPECT_FALSE(page.GetLimitBox()->isEnabled());
    EXPECT_FALSE(page.GetCountEdit()->isEnabled());
}

TEST_F(FormPropertiesPagesTest, CheckRadioAndCaptionPagesReportTheirOptions)
{
    CheckFormFieldOptionTab& check = *m_dialog.GetCheckTab();
    // The empty exported value matters below: clearing the edit after "Yes" returns to it, and the
    // entry disappears from the report.
    check.SetInitialValues(true, QString());
    EXPECT_TRUE(check.GetCheckedBox()->isChecked());
    check.GetCheckedBox()->setChecked(false);
    check.GetExportedValueEdit()->setText("Yes");
    Changes changes;
    check.CheckForChange(changes);
    EXPECT_EQ(AsText(changes), AsText((Changes{{"CheckBoxChecked", false}, {"CheckBoxExportedValue", QString("Yes")}})));
    check.GetExportedValueEdit()->clear();
    changes.clear();
    check.CheckForChange(changes);
    EXPECT_EQ(AsText(changes), AsText((Changes{{"CheckBoxChecked", false}})));

    RadioFormFieldOptionTab& radio = *m_dialog.GetRadioTab();
    radio.SetInitialValues(false, true, false);
    // The three boxes are each moved away from the given state, so the report must hold all three
    // keys.
    radio.GetCheckedBox()->setChecked(true);
    radio.GetUnisonBox()->setChecked(false);
    radio.GetNoToggleOffBox()->setChecked(true);
    changes.clear();
    radio.CheckForChange(changes);
    EXPECT_EQ(AsText(changes), AsText((Changes{{"RadioChecked", true}, {"RadioUnison", false}, {"RadioNoToggleOff", true}})));

    ButtonFormFieldOptionTab& captions = *m_dialog.GetButtonOptionTab();
    // The caption for the pressed state comes first and the normal one second.
    captions.SetInitialValues("Going", "Go");
    EXPECT_EQ(captions.GetCaptionBox()->GetDownCaptionEdit()->text(), QString("Going"));
    changes.clear();
    captions.CheckForChange(changes);
    EXPECT_TRUE(changes.isEmpty());
    // An emptied caption is reported as an empty text and not left out, so that a caption can be
    // removed.
    captions.GetCaptionBox()->GetNormalCaptionEdit()->clear();
    captions.CheckForChange(changes);
    EXPECT_EQ(AsText(changes), AsText((Changes{{"ButtonNormalCaption", QString()}})));
}

TEST_F(FormPropertiesPagesTest, TheActionsTreeGrowsPerTriggerAndOpensWhatItNeeds)
{
    ButtonFormFieldActionsTab& tab = *m_dialog.GetButtonActionsTab();
    tab.show();
    AddActionsGroupBox* add = tab.GetAddBox();
    ActionsGroupBox* actions = tab.GetActionsBox();
    TreeWidget* tree = actions->GetTree();
    // Trigger and action are chosen by their index in the two boxes: triggers 0 and 1 are Mouse Up
    // and Mouse Down; actions 0, 1 and 2 are Reset Form Fields, Go to page and Open a file.
    auto addAction = [&](int trigger, int action) {
        add->GetTriggerBox()->setCurrentIndex(trigger);
        add->GetActionBox()->setCurrentIndex(action);
        add->GetAddButton()->click();
    };
    // Three additions give two top-level items, because actions with the same trigger share one.
    // No helper waits for a dialog here, so a modal dialog opened by one of these additions would
    // block the test.
    addAction(0, 1); // Mouse Up: Go to page
    addAction(0, 1);
    addAction(1, 0); // Mouse Down: Reset Form Fields
    // Fatal, because the lines below dereference these items.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString("Mouse Up"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QString("Mouse Down"));
    QTreeWidgetItem* up = tree->topLevelItem(0);
    ASSERT_EQ(up->childCount(), 2);
    EXPECT_TRUE(static_cast<TreeWidgetItem*>(up)->HasChildren());
    // The selection moves to the action added last, and the one before it is no longer selected.
    EXPECT_TRUE(tree->topLevelItem(1)->child(0)->isSelected());
    EXPECT_FALSE(up->child(1)->isSelected());
    EXPECT_EQ(actions->GetCurrentEntry(), tree->topLevelItem(1)->child(0));

    // "Open a file" asks for the file: an existing one becomes a child, a
    // cancelled panel leaves the action without one.
    QTemporaryDir folder;
    const QString file = folder.filePath("doc.pdf");
    {
        // The inner block closes the file, which stays behind empty; the panel just needs an
        // existing path.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        // The answers are used in order: the first panel gets the path typed in and accepted, the
        // second is cancelled.
        Panels panels({[&](QFileDialog* p) { Panels::TypeAndAccept(p, file); }, Panels::Cancel});
        addAction(0, 2);
        addAction(0, 2);
        EXPECT_EQ(panels.Count(), 2);
    }
    // Two "Go to page" actions at 0 and 1, then the two file actions at 2 and 3. The cancelled one
    // is kept, only without a file below it.
    ASSERT_EQ(up->childCount(), 4);
    ASSERT_EQ(up->child(2)->childCount(), 1);
    EXPECT_EQ(up->child(2)->child(0)->text(0), QDir::toNativeSeparators(file));
    EXPECT_EQ(up->child(3)->childCount(), 0);

    // Up and Down stay among the trigger's actions.
    tree->setCurrentItem(up->child(3));
    actions->ItemClicked(up->child(3), 0);
    // Child 3, without a file, changes places with child 2. The file entry travels with its
    // action, so the child counts of the two are swapped.
    actions->GetUpButton()->click();
    EXPECT_EQ(up->child(2)->text(0), QString("Open a file"));
    EXPECT_EQ(up->child(2)->childCount(), 0);
    EXPECT_EQ(up->child(3)->childCount(), 1); // the one with the file moved down
    // The first action has nowhere to go upwards and must not leave its trigger.
    actions->ItemClicked(up->child(0), 0);
    actions->GetUpButton()->click();
    EXPECT_EQ(up->child(0)->text(0), QString("Go to page"));
    actions->ItemClicked(up, 0); // a trigger opens nothing and does not move
    actions->GetDownButton()->click();
    EXPECT_EQ(tree->topLevelItem(0), up);

    // A click on a "Reset Form Fields" entry opens the reset dialog each time.
    for (int i = 0; i < 2; ++i) {
        // A new helper for each pass, as the dialog has to open again on the second click on the
        // same entry.
        ModalOf<ResetFormsDialog> close([](ResetFormsDialog* d) { d->GetOkButton()->click(); });
        actions->ItemClicked(tree->topLevelItem(1)->child(0), 0);
        EXPECT_TRUE(close.Answered());
    }
    Grab(&tab, QStringLiteral("actions-page"));
}

TEST_F(FormPropertiesPagesTest, ResetDialogChecksEveryRowAndReportsTheChecked)
{
    ResetFormsDialog dialog;
    ResetFormsGroupBox* box = dialog.GetGroupBox();
    EXPECT_EQ(box->title(), QString("Select fields to reset"));
    // An empty list of fields must work as well and give no names.
    QStringList none;
    box->SetFormFieldsList(none);
    QStringList names;
    dialog.FormsForReset(names);
    EXPECT_TRUE(names.isEmpty());
    QStringList fields{"name", "agree", "last"};
    box->SetFormFieldsList(fields);
    // No row has been clicked yet, so the result shows that new rows start out checked.
    dialog.FormsForReset(names);
    EXPECT_EQ(names, fields);
    // A click flips the row, here "agree", from checked to unchecked.
    box->ItemClicked(box->GetList()->item(1));
    // Exactly one of the two buttons is enabled. With a row unchecked it is "select all", so the
    // click below can be made on it.
    EXPECT_TRUE(box->GetDeselectAllButton()->isEnabled() != box->GetSelectAllButton()->isEnabled());
    EXPECT_TRUE(box->GetSelectAllButton()->isEnabled());
    names.clear();
    dialog.FormsForReset(names);
    EXPECT_EQ(names, (QStringList{"name", "last"}));
    box->GetSelectAllButton()->click(); // the one offered now
    names.clear();
    dialog.FormsForReset(names);
    EXPECT_EQ(names, fields);
    box->DeselectAll();
    names.clear();
    dialog.FormsForReset(names);
    EXPECT_TRUE(names.isEmpty());
    box->ItemClicked(box->GetList()->item(2)); // the last row is a field like the others
    names.clear();
    dialog.FormsForReset(names);
    EXPECT_EQ(names, QStringList{"last"});
    // OK and Cancel both end exec() with Rejected, so the return value does not tell them apart.
    for (QPushButton* button : {dialog.GetOkButton(), dialog.GetCancelButton()}) {
        ModalOf<ResetFormsDialog> answer([button](ResetFormsDialog*) { button->click(); });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_TRUE(answer.Answered());
    }
    // exec() leaves the dialog hidden, so it is shown again for the picture.
    dialog.show();
    Grab(&dialog, QStringLiteral("reset-dialog"));
}

TEST_F(FormPropertiesPagesTest, ParameterDialogsShowTheirContent)
{
    GoToPageButtonActionDialog page;
    page.SetPageNumber(12);
    EXPECT_EQ(page.GetGroupBox()->GetCountLabel()->text(), QString("of 12"));
    EXPECT_EQ(page.GetGroupBox()->title(), QString("Options"));
    page.show();
    Grab(&page, QStringLiteral("go-to-page-dialog"));
    EditUrlButtonActionDialog url;
    // The address box starts on an empty entry; the second of its two entries is the one chosen
    // below.
    EXPECT_TRUE(url.GetUrl().isEmpty());
    EXPECT_EQ(url.GetUrlBox()->count(), 2);
    url.GetUrlBox()->setCurrentIndex(1);
    EXPECT_EQ(url.GetUrl(), QString("https://www.example.org/"));
    url.show();
    Grab(&url, QStringLiteral("web-link-dialog"));
    {
        // The OK button is found by its label among the dialog's buttons, so a changed or
        // translated label would leave the dialog open and the test waiting. Unlike the reset
        // dialog, this one does report Accepted.
        ModalOf<EditUrlButtonActionDialog> ok([](EditUrlButtonActionDialog* d) {
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->text() == "OK")
                    b->click();
        });
        EXPECT_EQ(url.exec(), QDialog::Accepted);
    }
}

} // namespace
} // namespace KWB
} // namespace Corvanta
