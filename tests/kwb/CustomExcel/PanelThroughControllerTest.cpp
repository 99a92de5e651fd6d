// The custom spreadsheet side panel driving the real controller of its view:
// the split mode it picks is the current range's and changes the cells of a
// conversion; the column types, row settings and page-range extension
// dialogs, answered through their widgets, reach the structure, the table
// items, the spreadsheet preview and the converted XLSX (openpyxl).

#include "kwb/CustomExcel/CECDocControllerSupport.h"
#include "kwb/Dialogs/DialogTestSupport.h"

#include "KWB/Conversion/Model/ConversionParams.h"
#include "KWB/CustomExcelConversion/CECPageController.h"
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"
#include "KWB/CustomExcelConversion/ColumnTypesDialog.h"
#include "KWB/CustomExcelConversion/CustomExcelPanel.h"
#include "KWB/CustomExcelConversion/CustomExcelWidget.h"
#include "KWB/CustomExcelConversion/RowSettingsDialog.h"
#include "KWB/Dialogs/ExtendPageRangeDialog.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/ListWidget.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/RightSidePanelToolButton.h"
#include "KWB/Widgets/SpinBox.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::DialogTest::ModalAnswer;

// Edits go in through the panel's widgets and are read back on the far side: from the pages, the
// table items, the operations recorded in m_seen or the converted rows. The document, the view and
// that record belong to the base fixture. The tests that use Widget() first open a document and
// activate the custom mode, since the panel's controls are made only when needed.
class PanelThroughControllerTest : public CECDocControllerTest {
protected:
    KWB::CustomExcelPanel* Panel() const { return Window()->GetCustomExcelPanel(); }
    KWB::CustomExcelWidget* Widget() const { return Panel()->GetPanelWidget(); }
    // The name becomes a file in m_dir, so a test that converts twice gives each result its own
    // name and compares the returned row texts.
    QString Converted(const QString& name) { return ConvertedXlsxRows(*m_doc, m_dir.filePath(name)); }
    // Counts cells whose whole text is `text`: the split mode test expects 0 for "Item1" while a
    // cell reads "Item1", spaces, "Part1".
    static int Cells(const QString& rows, const QString& text) { return CellsHolding(rows, text); }
    // Shows the modal dialog `T` that `open` brings up and gives it to `answer`.
    template <typename T>
    bool Answer(QAbstractButton* open, const std::function<void(T*)>& answer)
    {
        // Set from inside the handler below. It stays false when a dialog of another type comes
        // up, so the caller's assertion fails even though something was answered.
        bool right = false;
        {
            // Has to exist before the click, because the click does not return until the modal
            // dialog is closed. A dialog of the wrong type is rejected rather than left open,
            // which would block the test there.
            ModalAnswer modal([&](QWidget* widget) {
                auto* dialog = qobject_cast<T*>(widget);
                right = dialog != nullptr;
                if (dialog)
                    answer(dialog);
                else if (auto* other = qobject_cast<QDialog*>(widget))
                    other->reject();
            });
            open->click();
            if (!modal.Answered())
                return false;
        }
        // Idle() comes first so that the wait takes place even after a wrong dialog. On true, the
        // work started by the dialog is finished and callers can read the structure at once.
        return Idle() && right;
    }
    void CheckControlsMadeWhenNeeded(bool panelOn);
    QTemporaryDir m_dir;
};

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body. In a
// helper it would end just the helper, and the test would go on.
#define NEEDS_OPENPYXL()                                                                                               \
    if (!HasPythonModule("openpyxl"))                                                                                  \
    GTEST_SKIP() << "python3-openpyxl is missing"

// The panel's controls are made when first needed, not with the window: a
// document opened and shown in the conversion mode leaves them unmade. The
// Excel command's custom mode makes them, set as the mode, the view and the
// current page's range say, and the panel takes their width; with the panel
// switched off they are made as well (they keep "Save Custom Excel
// Template..." in step) and are right when View > Excel Panel shows them.
// The window is grabbed for a look.
void PanelThroughControllerTest::CheckControlsMadeWhenNeeded(bool panelOn)
{
    const SettingsScope settings;
    // Set before the controls exist. The unchecked preview box further down then shows that they
    // take up the option when they are made.
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    OPEN_OR_SKIP();
    ASSERT_TRUE(WaitFor([this] { return m_view->IsFirstPageShown(); }));
    // As the settings of a new user have it.
    ASSERT_TRUE(A(48)->isChecked());
    // Has to come before the mode is activated, so that the controls are made while the panel is
    // hidden.
    if (!panelOn)
        A(48)->setChecked(false);
    // findChild only searches the existing children. Asking the panel for its widget could blur
    // whether the mode or this check made the controls.
    EXPECT_EQ(Panel()->findChild<KWB::CustomExcelWidget*>(), nullptr) << "made before anything needed them";
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    ASSERT_TRUE(InCustomMode());
    auto* made = Panel()->findChild<KWB::CustomExcelWidget*>();
    ASSERT_TRUE(made) << "the custom mode left the controls unmade";
    EXPECT_TRUE(A(106)->isEnabled()) << "the template can be saved";
    EXPECT_EQ(Panel()->isVisible(), panelOn);
    // Nothing but the visibility changes here, so the checks that follow apply to controls that
    // were filled in while hidden.
    if (!panelOn)
        A(48)->setChecked(true);
    ASSERT_TRUE(WaitFor([this] { return Panel()->isVisible(); }, 5000));
    // The same pointer as before: showing the panel must reuse the controls, not make a second
    // set.
    EXPECT_EQ(Panel()->findChild<KWB::CustomExcelWidget*>(), made);
    EXPECT_TRUE(made->isEnabled());
    EXPECT_EQ(Panel()->width(), made->width()) << "the panel takes the controls' width";
    EXPECT_FALSE(made->showPreviewBox->isChecked());
    const auto first = Page(1);
    ASSERT_TRUE(first);
    // The combo box index and the numeric value of the split mode are the same number, so the
    // order of the box's entries has to follow the enum.
    EXPECT_EQ(made->splitModeBox->currentIndex(), int(first->GetSplitMode(nullptr)));
    const CEC::PageRange range = m_doc->GetPageRange(1, nullptr);
    // Extending is pointless only when the range already covers the whole document. With range 1
    // to 3 of 6 pages the button is enabled, and as 1 differs from 3 the exclude button is too.
    EXPECT_EQ(made->extendButton->isEnabled(), !(range.firstPage == 1 && range.lastPage == m_doc->GetPageCount()));
    EXPECT_EQ(made->excludeButton->isEnabled(), range.firstPage != range.lastPage);
    EXPECT_TRUE(made->convertButton->isEnabled());
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/custom-panel");
    QDir().mkpath(folder);
    // The two cases save under different names, so neither run overwrites the other's picture.
    Window()->grab().save(folder + (panelOn ? QStringLiteral("/shown.png") : QStringLiteral("/shown-later.png")));
}

TEST_F(PanelThroughControllerTest, TheControlsAreMadeWhenTheCustomModeShowsThePanel)
{
    // A failed ASSERT or a skip inside the helper leaves only the helper. Code added after this
    // call would still run, so it must not rely on the helper having got to its end.
    CheckControlsMadeWhenNeeded(true);
}

TEST_F(PanelThroughControllerTest, TheControlsAreMadeForTheCustomModeWithThePanelOffAndRightWhenShown)
{
    CheckControlsMadeWhenNeeded(false);
}

TEST_F(PanelThroughControllerTest, TheSplitModePickedIsTheRangesAndCutsWordsTwoSpacesApart)
{
    // The same document is converted twice, once in mode 0 and once in mode 3, with nothing but
    // the mode changed in between. Differences in the rows therefore come from the mode.
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    NEEDS_OPENPYXL();
    const QString pdf = TwoSpacesPdf();
    if (pdf.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    ASSERT_TRUE(OpenCustom({}, pdf));
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    ASSERT_TRUE(InCustomMode());
    const auto page = Page(1);
    quint64 section = 0;
    // Finds the first section that takes part in the conversion. The assertion after the loop
    // catches the case where all are skipped and the index has run past the end.
    while (section < page->GetNumberOfSections(nullptr) && page->IsSectionSkipped(section, nullptr))
        ++section;
    ASSERT_LT(section, page->GetNumberOfSections(nullptr));
    // A column line through the two spaces of every first cell.
    KWB::Error error;
    // Without this line the modes would have nothing to decide: they differ in what happens to
    // text that a column line runs through.
    page->AddVerticalLine(section, 112, CEC::GeneralColumn, &error);
    ASSERT_TRUE(error.IsEmpty());

    QVector<int> sent;
    // Declared after `sent`, so it is destroyed first and the lambda cannot be called with a
    // dangling reference to the list.
    QObject receiver; // the connection ends with the test
    QObject::connect(Panel(), &KWB::CustomExcelPanel::SplitModeChanged, &receiver,
                     [&sent](CEC::SplitMode mode) { sent.append(int(mode)); });
    ASSERT_EQ(Panel()->GetSplitMode(), int(CEC::SplitMode(0)));
    ASSERT_EQ(int(page->GetSplitMode(nullptr)), 0);
    // Qt emits activated() for a user's choice, not for setCurrentIndex(), so the test emits it
    // itself. Choosing the mode already in force must not be passed on as a change.
    emit Widget()->splitModeBox->activated(0);
    EXPECT_EQ(sent.count(), 0) << "the mode in force";
    const QString never = Converted(QStringLiteral("never.xlsx"));

    // Pins the entry to its index, because the index alone is what selects the mode.
    ASSERT_EQ(Widget()->splitModeBox->itemText(3), QStringLiteral("Split if 2 Spaces Between Words"));
    // The index is set before the signal, as with a real choice, so that a slot reading the box
    // and one using the argument see the same mode.
    Widget()->splitModeBox->setCurrentIndex(3);
    emit Widget()->splitModeBox->activated(3);
    ASSERT_TRUE(Idle());
    EXPECT_EQ(sent, QVector<int>{3});
    EXPECT_EQ(int(page->GetSplitMode(nullptr)), 3) << "the range reads it back";
    EXPECT_TRUE(InCustomMode());
    const QString two = Converted(QStringLiteral("two-spaces.xlsx"));

    ASSERT_FALSE(never.isEmpty());
    EXPECT_NE(never, two);
    // For n = 2, mode 0 leaves "Item2" and "Part2" together in one cell, so no cell holds "Item2"
    // alone. Mode 3 gives each word its own cell. The last check looks for "22", since arg()
    // replaces both %1 markers.
    for (int n = 1; n <= 4; ++n) {
        const QString item = QStringLiteral("Item%1").arg(n), part = QStringLiteral("Part%1").arg(n);
        EXPECT_TRUE(never.contains(QRegularExpression(item + QStringLiteral(" +") + part))) << never.toStdString();
        EXPECT_EQ(Cells(never, item), 0) << never.toStdString();
        EXPECT_EQ(Cells(two, item), 1) << two.toStdString();
        EXPECT_EQ(Cells(two, part), 1) << two.toStdString();
        EXPECT_EQ(Cells(two, QStringLiteral("%1%1").arg(n)), 1) << two.toStdString();
    }
}

TEST_F(PanelThroughControllerTest, ColumnTypesReachTheItemsThePreviewAndTheXlsx)
{
    // Must be on here, because the test counts the preview operations that a change of column type
    // sets off.
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(true);
    NEEDS_OPENPYXL();
    OPEN_OR_SKIP();
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    ASSERT_EQ(Ranges(), (RangeList{{1, 3}, {4, 4}, {5, 6}}));
    // The middle page of range 1 to 3: the edit has to spread both ways, and the limited preview
    // later on has to be page 2, not simply the range's first page.
    m_doc->SetCurrentPage(2);
    ASSERT_EQ(m_view->GetCurrentPageNo(), 2u);
    const QVector<CEC::PageRangeDialogItem> list = Panel()->CreatePageRangeTableList();
    ASSERT_FALSE(list[0].tables.isEmpty());
    const CEC::TableItem table = list[0].tables[0];
    ASSERT_GE(table.columns.size(), 4);
    // The column's index within the section, which the page and the table item are asked with. The
    // dialog uses list positions instead, where this column is row 1 and reads "Column 2".
    const quint32 column = table.columns[1].index; // "15", "27", ...
    const QString before = Converted(QStringLiteral("before.xlsx"));
    ASSERT_EQ(Cells(before, QStringLiteral("27")), 4) << before.toStdString();
    // m_seen only gets longer, so the entries from this position on belong to the step that
    // follows.
    const int previews = m_seen.size();

    ASSERT_TRUE(Answer<KWB::ColumnTypesDialog>(Widget()->columnTypesButton, [](KWB::ColumnTypesDialog* dialog) {
        dialog->GetColumnList()->setCurrentRow(1);
        dialog->GetTypeList()->setCurrentRow(2);
        // The entry's text changes as soon as the type is picked, before OK is pressed.
        EXPECT_EQ(dialog->GetColumnList()->currentItem()->text(), QStringLiteral("Column 2 - Skip column"));
        dialog->GetOKButton()->click();
    }));
    for (quint32 p = 1; p <= 3; ++p) {
        // The structure and the table item shown in the view are checked separately, because
        // either could be right while the other is stale.
        EXPECT_EQ(Page(p)->GetVerticalLineColumnType(table.section, column, nullptr), CEC::SkippedColumn) << p;
        KWB::CECTableGraphicsItem* item =
            m_view->GetPageItem(p)->GetCECController()->GetCECTableItem(table.section);
        ASSERT_NE(item, nullptr) << p;
        ASSERT_GT(item->GetColumnLines().size(), int(column)) << p;
        EXPECT_EQ(item->GetColumnLines().at(int(column)).columnType, CEC::SkippedColumn) << p;
    }
    // The range's preview is made again, once.
    int made = 0;
    for (int i = previews; i < m_seen.size(); ++i)
        if (m_seen[i].operation == CECOperationData::ConvertToTablePreview) {
            ++made;
            EXPECT_EQ(std::make_pair(m_seen[i].range.firstPage, m_seen[i].range.lastPage), std::make_pair(1u, 3u));
        }
    // Three pages changed, yet the range is one unit for the preview, so one operation is expected
    // and not three.
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(InCustomMode());

    // The skipped column's texts are gone from pages 1 to 3 only.
    const QString after = Converted(QStringLiteral("after.xlsx"));
    // Of the 4 cells counted before, pages 1 to 3 lose one each, which leaves 4 - 3 = 1. The two
    // counts below stay at 4, so the neighbouring columns are untouched.
    EXPECT_EQ(Cells(after, QStringLiteral("27")), 1) << after.toStdString();
    EXPECT_EQ(Cells(after, QStringLiteral("Bravo")), 4) << after.toStdString();
    EXPECT_EQ(Cells(after, QStringLiteral("012")), 4) << after.toStdString();

    // Limited to the current page, the page's own preview is made again.
    Widget()->onlyCurrentPageBox->click();
    // Lets the work that the click may start be recorded first, so that it is not counted with the
    // next edit.
    ASSERT_TRUE(Idle());
    ASSERT_TRUE(m_doc->GetCECDocumentSettings()->previewLimitedToCurrentPage);
    const int limited = m_seen.size();
    ASSERT_TRUE(Answer<KWB::ColumnTypesDialog>(Widget()->columnTypesButton, [](KWB::ColumnTypesDialog* dialog) {
        dialog->GetColumnList()->setCurrentRow(1);
        dialog->GetTypeList()->setCurrentRow(0);
        dialog->GetOKButton()->click();
    }));
    ASSERT_TRUE(WaitFor([&] { return m_seen.size() > limited; }));
    ASSERT_TRUE(Idle());
    made = 0;
    for (int i = limited; i < m_seen.size(); ++i)
        if (m_seen[i].operation == CECOperationData::ConvertToTablePreview) {
            ++made;
            EXPECT_EQ(m_seen[i].range.firstPage, 2u);
            EXPECT_EQ(m_seen[i].range.lastPage, 2u);
        }
    EXPECT_EQ(made, 1);
    // Only the preview is limited to page 2. The type itself still changes for the whole range,
    // page 1 included.
    EXPECT_NE(Page(1)->GetVerticalLineColumnType(table.section, column, nullptr), CEC::SkippedColumn);
}

TEST_F(PanelThroughControllerTest, TheExtensionCopiesAPagesStructureAndTheExclusionMakesARangeOfOne)
{
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    OPEN_OR_SKIP();
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    ASSERT_EQ(Ranges(), (RangeList{{1, 3}, {4, 4}, {5, 6}}));
    // Taken before the dialogs, so that Cancel can be checked against the whole structure and not
    // just the ranges.
    const QString two = StructureDump(*m_doc);
    m_doc->SetCurrentPage(2);
    const quint64 sections = Page(2)->GetNumberOfSections(nullptr);

    // Cancel copies nothing.
    ASSERT_TRUE(Answer<KWB::ExtendPageRangeDialog>(Widget()->extendButton, [](KWB::ExtendPageRangeDialog* dialog) {
        dialog->GetToBox()->setValue(4);
        dialog->reject();
    }));
    EXPECT_EQ(StructureDump(*m_doc), two);
    // Page 2's structure onto pages 1 to 4.
    ASSERT_TRUE(Answer<KWB::ExtendPageRangeDialog>(Widget()->extendButton, [](KWB::ExtendPageRangeDialog* dialog) {
        EXPECT_EQ(dialog->GetSourcePageNo(), 2u);
        dialog->GetFromBox()->setValue(1);
        dialog->GetToBox()->setValue(4);
        // The button is found by its text, in which "&" marks the keyboard shortcut and is part of
        // the string.
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("&OK"))
                button->click();
    }));
    // Page 4 was a range of its own and is absorbed. Pages 5 and 6 lie outside the chosen span and
    // stay together.
    EXPECT_EQ(Ranges(), (RangeList{{1, 4}, {5, 6}}));
    EXPECT_EQ(Page(4)->GetNumberOfSections(nullptr), sections);
    EXPECT_FALSE(Page(4)->IsSkipped(nullptr));
    EXPECT_EQ(Colours().toStdString(), "ggggrr");
    EXPECT_EQ(Widget()->pageRangeLabel->text().toStdString(), " 1 - 4 ");
    EXPECT_TRUE(InCustomMode());

    // Page 3 excluded: a range of its own, the others keep theirs.
    m_doc->SetCurrentPage(3);
    ASSERT_TRUE(Widget()->excludeButton->isEnabled());
    Widget()->excludeButton->click();
    ASSERT_TRUE(Idle());
    const CEC::PageRange three = m_doc->GetPageRange(3, nullptr);
    EXPECT_EQ(std::make_pair(three.firstPage, three.lastPage), std::make_pair(3u, 3u));
    // Each range must end before page 3, start after it or be exactly 3 to 3. 1 to 2 passes, while
    // 1 to 4 would fail, as it still contains the excluded page.
    for (const auto& range : Ranges())
        EXPECT_TRUE(range.second < 3 || range.first > 3 || range == std::make_pair(3u, 3u))
            << range.first << "-" << range.second;
    EXPECT_EQ(m_doc->GetPageRange(1, nullptr).lastPage, 2u);
    EXPECT_EQ(Page(3)->GetNumberOfSections(nullptr), sections) << "the page keeps its structure";
    EXPECT_EQ(Widget()->pageRangeLabel->text().toStdString(), " 3 - 3 ");
    EXPECT_FALSE(Widget()->excludeButton->isEnabled());
    EXPECT_TRUE(InCustomMode());
}

TEST_F(PanelThroughControllerTest, RowSettingsAskOneRecalculationWithCustomRowLinesElseAreWrittenAndRecounted)
{
    KWB::Options::GetInstance()->SetCustomExcelPreviewVisible(false);
    OPEN_OR_SKIP();
    ASSERT_TRUE(ActivateFromTheExcelCommand());
    m_doc->SetCurrentPage(1);
    // Read while page 1 is current. Its section and first column index are needed again at the end
    // of the test.
    const CEC::TableItem one = Panel()->CreatePageRangeTableList()[0].tables[0];
    A(103)->trigger();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(CustomRows().toStdString(), "ccc---");

    // Custom row lines on 1-3 only: one recalculation request carries that
    // range, the other ranges are written at once (the engine refuses a
    // recalculation of a range without custom row lines, and settings
    // written to one with them).
    const int recalculated = Count(CECOperationData::RecalculateHorizontalLines);
    const int recounted = Count(CECOperationData::UpdateAllHorizontalLines);
    const CEC::TableItem five = Panel()->CreatePageRangeTableList().back().tables[0];
    // Drops earlier message boxes, so the error count below covers just the row settings.
    m_boxes.Clear();
    ASSERT_TRUE(Answer<KWB::RowSettingsDialog>(Widget()->rowSettingsButton, [](KWB::RowSettingsDialog* dialog) {
        // Every range is edited in one visit to the dialog, so the values must survive switching
        // the range box until OK. Counting down leaves the first range selected at the end.
        for (int range = dialog->GetPageRangeBox()->count() - 1; range >= 0; --range) {
            dialog->GetPageRangeBox()->setCurrentIndex(range);
            dialog->GetDocumentLinesButton()->click();
            dialog->GetShiftBox()->setValue(-1.5);
        }
        dialog->GetOKButton()->click();
    }));
    EXPECT_EQ(Count(CECOperationData::RecalculateHorizontalLines), recalculated + 1);
    ASSERT_TRUE(Last(CECOperationData::RecalculateHorizontalLines));
    // The single request carries one item, the range 1 to 3, although the dialog changed all the
    // ranges.
    EXPECT_EQ(Last(CECOperationData::RecalculateHorizontalLines)->items, 1);
    EXPECT_EQ(Count(CECOperationData::UpdateAllHorizontalLines), recounted);
    EXPECT_EQ(m_boxes.Count(QStringLiteral("error")), 0);
    for (quint32 p = 5; p <= 6; ++p) {
        EXPECT_EQ(Page(p)->GetHorizontalLinesCalcMode(five.section, nullptr), CEC::DocumentHorizontalLines) << p;
        // The shift is stored as a whole number cut towards zero: -1.5 becomes -1, not -2, just as
        // 2.7 becomes 2 below.
        EXPECT_EQ(Page(p)->GetHorizontalLinesShift(five.section, nullptr), -1) << p;
    }
    EXPECT_TRUE(InCustomMode());

    // Without them: written at once (2.7 as 2, the key column the first
    // one), then one recount.
    A(104)->trigger();
    ASSERT_TRUE(Idle());
    ASSERT_EQ(CustomRows().toStdString(), "------");
    // The range box is left alone this time, so the settings go to the range of the current page,
    // 1 to 3.
    ASSERT_TRUE(Answer<KWB::RowSettingsDialog>(Widget()->rowSettingsButton, [](KWB::RowSettingsDialog* dialog) {
        dialog->GetKeyColumnButton()->click();
        dialog->GetShiftBox()->setValue(2.7);
        dialog->GetOKButton()->click();
    }));
    // Still the count from the first dialog: with no custom row lines left, no further
    // recalculation may be requested.
    EXPECT_EQ(Count(CECOperationData::RecalculateHorizontalLines), recalculated + 1);
    EXPECT_EQ(Count(CECOperationData::UpdateAllHorizontalLines), recounted + 1);
    EXPECT_EQ(m_boxes.Count(QStringLiteral("error")), 0);
    for (quint32 p = 1; p <= 3; ++p) {
        EXPECT_EQ(Page(p)->GetHorizontalLinesCalcMode(one.section, nullptr), CEC::KeyColumn) << p;
        EXPECT_EQ(Page(p)->GetHorizontalLinesCalcKeyColumn(one.section, nullptr), qint64(one.columns[0].index)) << p;
        EXPECT_EQ(Page(p)->GetHorizontalLinesShift(one.section, nullptr), 2) << p;
    }
    EXPECT_TRUE(InCustomMode());
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
