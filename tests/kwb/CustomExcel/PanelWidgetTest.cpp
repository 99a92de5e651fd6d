// The right-side panel base and its group box, the custom spreadsheet panel
// widget with its page range label and icons, and the three settings
// dialogs of the mode driven through their widgets. Grabs are kept under
// test-artefacts/dialogs for review by eye.

#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"

#include "KWB/CustomExcelConversion/CECListWidgetItems.h"
#include "KWB/CustomExcelConversion/ColumnTypesDialog.h"
#include "KWB/CustomExcelConversion/CustomExcelWidget.h"
#include "KWB/CustomExcelConversion/HeaderFooterSettingsDialog.h"
#include "KWB/CustomExcelConversion/RowSettingsDialog.h"
#include "KWB/Dialogs/ExtendPageRangeDialog.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/ListWidget.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/RightSidePanelToolButton.h"
#include "KWB/Widgets/SpinBox.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {
namespace {

using DialogTest::GrabAndKeep;
using DialogTest::IsOneFlatColour;
using DialogTest::ModalAnswer;
using KitTest::ScopedScale;

TEST(RightSideWidgetTest, ScaledStyleSizeAndStretchFactors)
{
    // The scale has to be set before the widgets are built, since the expected pixel sizes are
    // those for factor 1.5. As a local declared first, it is also destroyed last, after the group
    // box and the panel.
    ScopedScale scale(1.5);
    RightSideWidget::GroupBox group(QStringLiteral("Rows"));
    // The style sheet is compared as one whole text, so even a changed space or a change to the
    // CSS comment inside it fails here.
    EXPECT_EQ(group.styleSheet().toStdString(),
              "QGroupBox{font-size: 17px;background-color: rgb(235, 235, 235);border: 2px solid rgb(192, 192 "
              ",192);margin-top: 12px; /* leave space at the top for the title */border-radius: "
              "3px;}QGroupBox::title{subcontrol-origin: margin;subcontrol-position: top left;left: 15px;}");
    // With this attribute a layout places the box by its plain widget rectangle and ignores the
    // layout margins a platform style would report.
    EXPECT_TRUE(group.testAttribute(Qt::WA_LayoutUsesWidgetRect));

    RightSideWidget panel;
    EXPECT_EQ(panel.minimumSize(), QSize(15, 15));
    EXPECT_EQ(panel.layout(), nullptr) << "installed by FinishLayout only";
    // The content widget gets the panel as its parent by hand, because a layout that is not yet
    // installed on a widget cannot adopt the widgets added to it.
    panel.GetMainLayout()->addWidget(new QWidget(&panel));
    // With null for both arguments the button row is still added, holding nothing but its stretch,
    // so the main layout has the same three entries to check: index 0 content, 1 row, 2 stretch.
    panel.FinishLayout(nullptr, nullptr);
    ASSERT_EQ(panel.layout(), panel.GetMainLayout());
    ASSERT_EQ(panel.GetMainLayout()->count(), 3) << "content, the empty button row, the trailing stretch";
    // Spare height is shared in proportion to the stretch factors, so at a billion to one the
    // content takes practically all of it and the trailing stretch gets space only where the
    // content cannot grow.
    EXPECT_EQ(panel.GetMainLayout()->stretch(0), 1000000000);
    EXPECT_EQ(panel.GetMainLayout()->stretch(1), 0);
    EXPECT_EQ(panel.GetMainLayout()->stretch(2), 1);
    auto* row = qobject_cast<QHBoxLayout*>(panel.GetMainLayout()->itemAt(1)->layout());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->count(), 1) << "only the stretch";
    EXPECT_EQ(row->spacing(), 15);
    EXPECT_EQ(panel.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(panel.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    panel.resize(40, 30);
    const QImage image = panel.grab().toImage();
    // The sample is the bottom left pixel. The row comes from the image's own height, not from the
    // 30 of the resize, because a grab on a screen with a device pixel ratio above 1 has more rows
    // than the widget has units.
    EXPECT_EQ(image.pixel(0, image.height() - 1), qRgb(223, 223, 223));
}

TEST(RightSideWidgetTest, AnUnfinishedPanelIsDeletedWithItsLayout)
{
    auto* panel = new RightSideWidget;
    // The child has no parent, as the layout is never installed. The guarded pointer turns null if
    // something else deletes the child, so the delete at the end frees it exactly once or does
    // nothing.
    QPointer<QWidget> child = new QWidget;
    panel->GetMainLayout()->addWidget(child);
    delete panel; // the layout never installed goes with it; ASan reports a leak otherwise
    delete child.data();
}

TEST(PageRangeLabelTest, ColourTextAndStyle)
{
    // The colour's alpha only chooses between two looks. At 0 the background is transparent and
    // the text black; otherwise the background takes the colour with a fixed alpha of 191 and the
    // text is white. So {10, 20, 30, 128} yields 191 and not 128. The text has one space at either
    // end, and a range of one page still shows both numbers, as in " 5 - 5 ".
    struct Case {
        QColor color;
        CEC::PageRange range;
        const char* text;
        const char* style;
    } const cases[] = {
        {QColor(77, 199, 64), {3, 7}, " 3 - 7 ",
         "QLabel{border-radius: 1px;background: rgba( 77, 199, 64, 191 );color: white;font-size: 11px;}"},
        {QColor(Qt::transparent), {5, 5}, " 5 - 5 ",
         "QLabel{border-radius: 1px;background: transparent;color: black;font-size: 11px;}"},
        {QColor(10, 20, 30, 128), {12, 2000}, " 12 - 2000 ",
         "QLabel{border-radius: 1px;background: rgba( 10, 20, 30, 191 );color: white;font-size: 11px;}"},
        {QColor(0, 0, 0, 0), {1, 1}, " 1 - 1 ",
         "QLabel{border-radius: 1px;background: transparent;color: black;font-size: 11px;}"},
    };
    ScopedScale scale(1.0);
    CustomExcelWidget::PageRangeLabel label;
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_EQ(label.maximumHeight(), 18);
    // One label serves all the cases in turn, so SetRange must replace the text and style of the
    // call before. The third case would show it if the transparent look of the second were left
    // behind.
    for (const Case& c : cases) {
        label.SetRange(c.range, c.color);
        EXPECT_EQ(label.text().toStdString(), c.text);
        EXPECT_EQ(label.styleSheet().toStdString(), c.style);
    }
}

TEST(CustomExcelWidgetTest, ControlsActionsAndGrabsAtBothScales)
{
    // A new widget is built for each factor, after the scale is set, so nothing sized at 1.0 is
    // carried over to 1.5.
    for (double factor : {1.0, 1.5}) {
        SCOPED_TRACE(factor);
        ScopedScale scale(factor);
        CustomExcelWidget widget;
        ASSERT_EQ(widget.splitModeBox->count(), 5);
        // The blank at the end belongs to the entry's text and has to be kept in the comparison.
        EXPECT_EQ(widget.splitModeBox->itemText(0).toStdString(), "Never Split ");
        widget.splitModeBox->setCurrentIndex(4);
        EXPECT_EQ(widget.splitModeBox->currentText().toStdString(), "Split if 3 Spaces Between Words");
        for (CheckBox* box : {widget.showRowsBox, widget.manualRowEditingBox, widget.showPreviewBox,
                              widget.onlyCurrentPageBox}) {
            EXPECT_FALSE(box->isChecked());
            EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
        }
        EXPECT_TRUE(widget.pageRangeLabel->text().isEmpty());
        // Each tool button follows its action.
        const std::pair<RightSidePanel::ActionToolButton*, unsigned> tools[] = {
            {widget.addTableButton, 86u},   {widget.deleteTableButton, 87u}, {widget.addColumnsButton, 89u},
            {widget.eraseColumnLineButton, 91u}, {widget.addRowsButton, 88u},   {widget.eraseRowLineButton, 90u},
            {widget.editHeaderButton, 98u}, {widget.editFooterButton, 99u}};
        for (const auto& tool : tools) {
            ASSERT_NE(tool.first->GetAction(), nullptr);
            EXPECT_EQ(tool.first->GetAction()->GetIdentifier(), tool.second);
            tool.first->GetAction()->setEnabled(false);
            EXPECT_FALSE(tool.first->isEnabled());
            tool.first->GetAction()->setEnabled(true);
            EXPECT_TRUE(tool.first->isEnabled());
        }
        auto* scroll = widget.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->width(), scroll->widget()->width() + GetUIScaledSize(20));

        // The range is set before the grab so that the label is filled in the kept image; until
        // then its text is empty.
        widget.SetCurrentPageRange({3, 7}, QColor(77, 199, 64));
        // Tall enough for the whole content, as in a main window.
        widget.resize(widget.sizeHint().width(), scroll->maximumHeight() + GetUIScaledSize(100));
        widget.show();
        // Both factors can be held exactly in a double, so the equality test is reliable and the
        // two passes write to different names instead of overwriting one image.
        const QImage image = GrabAndKeep(&widget, factor == 1.0 ? QStringLiteral("custom-excel-widget-1")
                                                                 : QStringLiteral("custom-excel-widget-1.5"));
        EXPECT_FALSE(IsOneFlatColour(image));
        EXPECT_GT(image.width(), 150);
    }
}

TEST(CustomExcelWidgetTest, EveryIconLoadsInBothStatesAndFormats)
{
    // These are stems of resource paths, matched letter for letter. A spelling changed here must
    // be changed in the resource names too, or the lookups below find nothing.
    const char* const names[] = {
        "CustomSpreadsheet-PageRages-Extend",      "CustomSpreadsheet-PageRages-Exclude",
        "CustomSpreadsheet-Tables-Add",            "CustomSpreadsheet-Tables-Delete",
        "CustomSpreadsheet-Tables-RecalcColumns",  "CustomSpreadsheet-Columns-Split",
        "CustomSpreadsheet-Columns-Merge",         "CustomSpreadsheet-Rows-Split",
        "CustomSpreadsheet-Rows-Merge",            "CustomSpreadsheet-HeadersHeaders-SetHeader",
        "CustomSpreadsheet-HeadersFooters-SetFooter"};
    // Eleven names in two states and two formats make 44 resources. A missing one gives a null
    // image or an invalid renderer, not an exception, and the trace names the stem concerned.
    for (const char* name : names)
        for (const char* state : {"-Enabled", "-Disabled"}) {
            const QString stem = QStringLiteral(":/Images/SidePanels/%1%2").arg(QLatin1String(name), QLatin1String(state));
            SCOPED_TRACE(stem.toStdString());
            EXPECT_FALSE(QImage(stem + QStringLiteral(".png")).isNull());
            EXPECT_TRUE(QSvgRenderer(stem + QStringLiteral(".svg")).isValid());
        }
}

// The border flag matters to the column types dialog: a border column is offered two types, any
// other column in these tests three.
CEC::TableColumn Column(quint32 index, CEC::ColumnType type, bool border)
{
    CEC::TableColumn column;
    column.index = index;
    column.type = type;
    column.borderColumn = border;
    return column;
}

// The default key, all 64 bits set, matches no column index, so a table in key column mode that
// leaves it out has no current key column. The row settings test relies on that for the table of
// page 7.
CEC::TableItem Table(const char* name, quint32 page, quint64 section, QVector<CEC::TableColumn> columns,
                     CEC::HorizontalLinesCalcMode mode = CEC::Standard, quint64 key = ~0ull, double shift = 0)
{
    CEC::TableItem table;
    table.name = QString::fromLatin1(name);
    table.pageNumber = page;
    table.section = section;
    table.columns = std::move(columns);
    table.calcMode = mode;
    table.keyColumn = key;
    table.shift = shift;
    return table;
}

CEC::PageRangeDialogItem Range(quint32 first, quint32 last, QVector<CEC::TableItem> tables)
{
    CEC::PageRangeDialogItem item;
    item.firstPage = first;
    item.lastPage = last;
    item.tables = std::move(tables);
    return item;
}

// The texts are returned in row order, so one comparison checks the number of rows, their order
// and their wording.
QStringList Texts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Pages 3-5 with two tables, page 7 with one whose column 2 has the skip type.
QVector<CEC::PageRangeDialogItem> TwoRanges()
{
    // The ranges are built anew on each call, so a test can compare a dialog's edits with a fresh,
    // unedited set. Columns of the second table start at index 4, which keeps a column's index
    // apart from its row in a list: its key 5 is row 1.
    return {Range(3, 5,
                  {Table("Table  1", 3, 1,
                         {Column(0, CEC::GeneralColumn, true), Column(1, CEC::TextColumn, false),
                          Column(2, CEC::GeneralColumn, true)}),
                   Table("Table  2", 3, 3, {Column(4, CEC::GeneralColumn, true), Column(5, CEC::GeneralColumn, true)},
                         CEC::KeyColumn, 5, 1.25)}),
            Range(7, 7,
                  {Table("Table  1", 7, 0,
                         {Column(0, CEC::GeneralColumn, true), Column(1, CEC::GeneralColumn, false),
                          Column(2, CEC::SkippedColumn, true)},
                         CEC::KeyColumn)})};
}

TEST(ColumnTypesDialogTest, RangesTablesColumnsAndTypesThroughTheLists)
{
    ScopedScale scale(1.0);
    ColumnTypesDialog dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Column Types");
    for (const CEC::PageRangeDialogItem& item : TwoRanges())
        dialog.AddPageRangeItem(item);
    ComboBox* box = dialog.GetPageRangeBox();
    ASSERT_EQ(box->count(), 2);
    // The visible text shortens a range of one page to "7", while the item data always holds both
    // ends, "7 7" here. The data is the key by which SetCurrentPageRange finds an entry.
    EXPECT_EQ(box->itemText(0).toStdString(), "3-5");
    EXPECT_EQ(box->itemData(0).toString().toStdString(), "3 5");
    EXPECT_EQ(box->itemText(1).toStdString(), "7");
    EXPECT_EQ(box->itemData(1).toString().toStdString(), "7 7");
    EXPECT_EQ(Texts(dialog.GetTableList()), (QStringList{"Table  1", "Table  2"})) << "the first range listed";

    // No entry matches: the first stays.
    dialog.SetCurrentPageRange({4, 5});
    EXPECT_EQ(box->currentIndex(), 0);
    dialog.SetCurrentPageRange({7, 7});
    EXPECT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(Texts(dialog.GetTableList()), QStringList{"Table  1"});
    EXPECT_EQ(Texts(dialog.GetColumnList()),
              (QStringList{"Column 0 - Default format", "Column 1 - Default format", "Column 2 - Skip column"}));
    // A border column offers no "Skip"; with type 2 it shows no type.
    dialog.GetColumnList()->setCurrentRow(2);
    EXPECT_EQ(Texts(dialog.GetTypeList()), (QStringList{"Default", "Text"}));
    EXPECT_EQ(dialog.GetTypeList()->currentRow(), -1);
    dialog.GetColumnList()->setCurrentRow(1);
    EXPECT_EQ(Texts(dialog.GetTypeList()), (QStringList{"Default", "Text", "Skip"}));
    EXPECT_EQ(dialog.GetTypeList()->currentRow(), 0);
    // Choosing a row in the type list is itself the edit. The column's text changes at once, with
    // no separate step to apply it.
    dialog.GetTypeList()->setCurrentRow(2);
    EXPECT_EQ(dialog.GetColumnList()->item(1)->text().toStdString(), "Column 1 - Skip column");

    // Back to the first range, its second table, and back again: the edit stayed.
    box->setCurrentIndex(0);
    dialog.GetTableList()->setCurrentRow(1);
    EXPECT_EQ(Texts(dialog.GetColumnList()), (QStringList{"Column 4 - Default format", "Column 5 - Default format"}));
    // No column was chosen after the change of table, so the edit goes to the first one, column 4.
    // That is columns[0] of the second table in the result below.
    dialog.GetTypeList()->setCurrentRow(1);
    box->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetColumnList()->item(1)->text().toStdString(), "Column 1 - Skip column");

    // The edits can be read here although the dialog has not been run or confirmed yet, so they
    // are written to its items as they are made.
    const QVector<CEC::PageRangeDialogItem> edited = dialog.GetPageRangeItems();
    ASSERT_EQ(edited.size(), 2);
    EXPECT_EQ(edited[1].tables[0].columns[1].type, CEC::SkippedColumn);
    EXPECT_EQ(edited[0].tables[1].columns[0].type, CEC::TextColumn);
    EXPECT_EQ(edited[0].tables[0].columns[1].type, CEC::TextColumn) << "untouched";
    EXPECT_EQ(TwoRanges()[1].tables[0].columns[1].type, CEC::GeneralColumn) << "the caller's items are copies";

    dialog.show();
    EXPECT_FALSE(IsOneFlatColour(GrabAndKeep(&dialog, QStringLiteral("custom-excel-column-types"))));
    dialog.hide(); // exec makes it modal only when it is shown by exec

    // The answer must be set up before exec, which does not return until the dialog is closed. The
    // click on OK ends it with 1, and Cancel further down with 0.
    ModalAnswer ok([&](QWidget* modal) {
        if (modal == &dialog)
            dialog.GetOKButton()->click();
    });
    EXPECT_EQ(dialog.exec(), 1);
    ModalAnswer cancel([&](QWidget* modal) {
        if (modal == &dialog)
            dialog.GetCancelButton()->click();
    });
    EXPECT_EQ(dialog.exec(), 0);
}

TEST(ColumnTypesDialogTest, BadKeysAreNeverMatched)
{
    ColumnTypesDialog dialog;
    // Both tables have the same name on purpose of the checks below, where only the column list
    // tells the ranges apart: column 0 with the default format here, column 3 as text in the
    // other.
    dialog.AddPageRangeItem(Range(2, 2, {Table("Table  1", 2, 0, {Column(0, CEC::GeneralColumn, true)})}));
    dialog.AddPageRangeItem(Range(5, 6, {Table("Table  1", 5, 0, {Column(3, CEC::TextColumn, true)})}));
    // In turn the keys have page 0, a first page after the last, two blanks, one number only, a
    // part that is no number, and three numbers.
    for (const char* key : {"0 4", "6 5", "5  6", "5", "x 6", "5 6 7"}) {
        SCOPED_TRACE(key);
        dialog.GetPageRangeBox()->setItemData(1, QString::fromLatin1(key));
        // Going back to the good entry reloads its lists, so each key starts from the same state.
        // Without this the later keys would start on the bad entry, and selecting it again would
        // change nothing.
        dialog.GetPageRangeBox()->setCurrentIndex(0);
        dialog.SetCurrentPageRange({5, 6});
        EXPECT_EQ(dialog.GetPageRangeBox()->currentIndex(), 0);
        // Selecting the entry by hand moves the box to it, but its key cannot be resolved, so the
        // lists keep what they showed for page 2.
        dialog.GetPageRangeBox()->setCurrentIndex(1);
        EXPECT_EQ(Texts(dialog.GetTableList()), QStringList{"Table  1"}) << "the list of the range before";
        EXPECT_EQ(Texts(dialog.GetColumnList()), QStringList{"Column 0 - Default format"});
    }
}

TEST(RowSettingsDialogTest, RulesKeyColumnAndShiftPerTable)
{
    ScopedScale scale(1.0);
    RowSettingsDialog dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Row Settings");
    // With no table to edit the shift box is disabled; adding the first range selects its first
    // table and enables it.
    EXPECT_FALSE(dialog.GetShiftBox()->isEnabled());
    EXPECT_TRUE(dialog.GetStandardButton()->isChecked());
    for (const CEC::PageRangeDialogItem& item : TwoRanges())
        dialog.AddPageRangeItem(item);
    ASSERT_EQ(dialog.GetTableList()->count(), 2);
    EXPECT_TRUE(dialog.GetShiftBox()->isEnabled());
    EXPECT_TRUE(dialog.GetStandardButton()->isChecked()) << "table 1 of 3-5";
    EXPECT_FALSE(dialog.GetKeyColumnList()->isEnabled());

    // Key-column mode opens on its key column.
    dialog.GetTableList()->setCurrentRow(1);
    EXPECT_TRUE(dialog.GetKeyColumnButton()->isChecked());
    EXPECT_TRUE(dialog.GetKeyColumnList()->isEnabled());
    EXPECT_EQ(Texts(dialog.GetKeyColumnList()), (QStringList{"Column 4", "Column 5"}));
    // The stored key is a column index, not a row: key 5 is the second of columns 4 and 5, hence
    // row 1.
    EXPECT_EQ(dialog.GetKeyColumnList()->currentRow(), 1);
    EXPECT_DOUBLE_EQ(dialog.GetShiftBox()->value(), 1.25);
    dialog.GetShiftBox()->setValue(2.7);
    dialog.GetDocumentLinesButton()->setChecked(true);
    EXPECT_FALSE(dialog.GetKeyColumnList()->isEnabled());

    // Key-column mode without a key: none current; choosing the mode again
    // takes the first column.
    dialog.GetPageRangeBox()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.GetKeyColumnButton()->isChecked());
    EXPECT_EQ(dialog.GetKeyColumnList()->currentRow(), -1);
    // The detour over the standard rule is needed because checking a radio button that is already
    // checked emits no signal, and it is the change of rule that picks the first column.
    dialog.GetStandardButton()->setChecked(true);
    dialog.GetKeyColumnButton()->setChecked(true);
    EXPECT_EQ(dialog.GetKeyColumnList()->currentRow(), 0);

    // The first table of 3-5: the key column becomes the first column too.
    dialog.GetPageRangeBox()->setCurrentIndex(0);
    EXPECT_TRUE(dialog.GetStandardButton()->isChecked());
    // The click first makes column 0 the key; the row chosen next replaces it with 2, the value
    // expected in the edited items.
    dialog.GetKeyColumnButton()->click();
    dialog.GetKeyColumnList()->setCurrentRow(2);
    // Back to table 2: its own values.
    dialog.GetTableList()->setCurrentRow(1);
    EXPECT_TRUE(dialog.GetDocumentLinesButton()->isChecked());
    EXPECT_DOUBLE_EQ(dialog.GetShiftBox()->value(), 2.7);

    // Three tables were edited while moving between tables and ranges, so this also checks that
    // leaving a table loses none of its values.
    const QVector<CEC::PageRangeDialogItem> edited = dialog.GetPageRangeItems();
    EXPECT_EQ(edited[0].tables[0].calcMode, CEC::KeyColumn);
    EXPECT_EQ(edited[0].tables[0].keyColumn, 2u);
    EXPECT_EQ(edited[0].tables[1].calcMode, CEC::DocumentHorizontalLines);
    EXPECT_EQ(edited[0].tables[1].keyColumn, 5u) << "kept when another rule is chosen";
    EXPECT_DOUBLE_EQ(edited[0].tables[1].shift, 2.7);
    EXPECT_EQ(edited[1].tables[0].calcMode, CEC::KeyColumn);
    EXPECT_EQ(edited[1].tables[0].keyColumn, 0u);

    dialog.show();
    EXPECT_FALSE(IsOneFlatColour(GrabAndKeep(&dialog, QStringLiteral("custom-excel-row-settings"))));
    dialog.hide(); // exec makes it modal only when it is shown by exec
    ModalAnswer cancel([&](QWidget* modal) {
        if (modal == &dialog)
            dialog.GetCancelButton()->click();
    });
    EXPECT_EQ(dialog.exec(), 0);
    ModalAnswer ok([&](QWidget* modal) {
        if (modal == &dialog)
            dialog.GetOKButton()->click();
    });
    EXPECT_EQ(dialog.exec(), 1);
}

TEST(HeaderFooterSettingsDialogTest, KeepBoxesGreyedButKept)
{
    ScopedScale scale(1.0);
    {
        // The arguments are header on, footer on, keep first header and keep last footer. Here the
        // header is off with its keep box checked, and the footer is on with its keep box
        // unchecked.
        HeaderFooterSettingsDialog dialog(false, true, true, false);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Header/Footer Settings");
        EXPECT_FALSE(dialog.GetKeepFirstHeaderBox()->isEnabled());
        EXPECT_TRUE(dialog.GetKeepFirstHeaderBox()->isChecked());
        EXPECT_TRUE(dialog.GetKeepLastFooterBox()->isEnabled());
        dialog.GetHeaderBox()->click();
        EXPECT_TRUE(dialog.GetKeepFirstHeaderBox()->isEnabled());
        // This click has to come before the footer is switched off, since click() does nothing on
        // a disabled button and the box would stay unchecked.
        dialog.GetKeepLastFooterBox()->click();
        dialog.GetFooterBox()->click();
        EXPECT_FALSE(dialog.GetKeepLastFooterBox()->isEnabled());
        EXPECT_TRUE(dialog.GetHeaderEnabled());
        EXPECT_FALSE(dialog.GetFooterEnabled());
        EXPECT_TRUE(dialog.GetKeepFirstHeader());
        EXPECT_TRUE(dialog.GetKeepLastFooter()) << "greyed out, still checked";
        // No hide is needed after this, as the dialog is never run by exec and is destroyed at the
        // end of the block.
        dialog.show();
        EXPECT_FALSE(IsOneFlatColour(GrabAndKeep(&dialog, QStringLiteral("custom-excel-header-footer"))));
    }
    // The four low bits run through all 16 combinations. For example 5 is header on, footer off,
    // keep first header on, keep last footer off; 4 has the keep flag set with its header off, and
    // it must still come back unchanged.
    for (int bits = 0; bits < 16; ++bits) {
        HeaderFooterSettingsDialog dialog(bits & 1, bits & 2, bits & 4, bits & 8);
        ModalAnswer ok([&](QWidget* modal) {
            if (modal == &dialog)
                dialog.GetOKButton()->click();
        });
        EXPECT_EQ(dialog.exec(), 1);
        EXPECT_EQ(dialog.GetHeaderEnabled(), bool(bits & 1));
        EXPECT_EQ(dialog.GetFooterEnabled(), bool(bits & 2));
        EXPECT_EQ(dialog.GetKeepFirstHeader(), bool(bits & 4));
        EXPECT_EQ(dialog.GetKeepLastFooter(), bool(bits & 8));
    }
}

TEST(ExtendPageRangeDialogTest, BoundsOnlyWiden)
{
    ScopedScale scale(1.0);
    // The range 2-3 may grow within pages 1 to 6, so the first page can be 1 or 2 and the last 3
    // to 6. The two boxes cannot cross or shrink the range.
    ExtendPageRangeDialog dialog(2, 3, 2, 1, 6);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Extend Page Range");
    EXPECT_EQ(dialog.GetFromBox()->minimum(), 1);
    EXPECT_EQ(dialog.GetFromBox()->maximum(), 2);
    EXPECT_EQ(dialog.GetToBox()->minimum(), 3);
    EXPECT_EQ(dialog.GetToBox()->maximum(), 6);
    // Values outside a box's limits are clamped to the nearest one: 5 becomes 2 and 1 becomes 3,
    // which leaves the range as it was.
    dialog.GetFromBox()->setValue(5);
    dialog.GetToBox()->setValue(1);
    EXPECT_EQ(dialog.GetStartPage(), 2);
    EXPECT_EQ(dialog.GetEndPage(), 3);
    dialog.GetFromBox()->setValue(1);
    dialog.GetToBox()->setValue(4);
    dialog.show();
    EXPECT_FALSE(IsOneFlatColour(GrabAndKeep(&dialog, QStringLiteral("custom-excel-extend-range"))));
    dialog.hide(); // exec makes it modal only when it is shown by exec
    ModalAnswer ok([&](QWidget* modal) {
        // The button is found by type and position, so this relies on the first footer button
        // being the one that accepts; the result of 1 confirms it.
        if (modal == &dialog)
            dialog.findChildren<FooterButton*>().first()->click();
    });
    EXPECT_EQ(dialog.exec(), 1);
    // The pages are read after the dialog has closed, so the values set before it was run must
    // outlast both the hide and the exec.
    EXPECT_EQ(dialog.GetStartPage(), 1);
    EXPECT_EQ(dialog.GetEndPage(), 4);
    EXPECT_EQ(dialog.GetSourcePageNo(), 2u);
}

} // namespace
} // namespace KWB
} // namespace Corvanta
