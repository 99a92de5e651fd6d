// The custom spreadsheet side panel in the real main window over a document
// in the mode: six pages in three ranges (1-3 one table, 4 turned and
// without tables, 5-6 two tables). The panel follows the interaction mode,
// the current view and the current page, drives the registry actions and
// its own split-mode signal, and writes the settings dialogs' answers to
// the pages.

#include "kwb/CustomExcel/CustomSupport.h"
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/MainWindow/MainWindowSupport.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/DocumentSettings.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/CECListWidgetItems.h"
#include "KWB/CustomExcelConversion/CECPageController.h"
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"
#include "KWB/CustomExcelConversion/ColumnTypesDialog.h"
#include "KWB/CustomExcelConversion/CustomExcelPanel.h"
#include "KWB/CustomExcelConversion/CustomExcelWidget.h"
#include "KWB/CustomExcelConversion/HeaderFooterSettingsDialog.h"
#include "KWB/CustomExcelConversion/RowSettingsDialog.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/DoubleSpinBox.h"
#include "KWB/Widgets/ListWidget.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/Widgets/RightSidePanelToolButton.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::DialogTest::ModalAnswer;
namespace CEC = KWB::CEC;
using Mode = KWB::DocumentInteractionMode;
using SubMode = KWB::DocumentInteractionSubMode;


// Fixture that opens the test document in the real main window and sets up its ranges once per
// test. The tests change pages, ranges and modes freely, since SetUp builds the state again for
// each of them. Its helpers use doc and view unchecked, so they are only for tests that got past
// the missing-fixture check.
class CustomExcelPanelTest : public MainWindowTest {
protected:
    // The order matters: the document must be open before its view and model can be fetched, the
    // mode must be active before structures are copied, and the page colours come last, once the
    // ranges exist.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_path = CustomPdf();
        // Returning here does not stop the test body from running. It leaves view, doc, panel and
        // w null, which is why the tests start with SKIP_WITHOUT_FIXTURE and TearDown checks doc.
        if (m_path.isEmpty())
            return;
        // A failed ASSERT leaves SetUp as a fatal failure. GoogleTest then skips the test body but
        // still calls TearDown.
        ASSERT_TRUE(Open(m_path));
        view = Tabs()->GetDocView(0);
        ASSERT_NE(view, nullptr);
        doc = view->GetConversionDocument();
        ASSERT_NE(doc, nullptr);
        panel = Window()->GetCustomExcelPanel();
        w = panel->GetPanelWidget();
        KWB::ProgressMonitor monitor(KWB::ProgressMonitor::Converting);
        KWB::Error error;
        doc->ActivateCustomSpreadsheetMode(CEC::EachPageConversion, &monitor, &error);
        ASSERT_TRUE(error.IsEmpty());
        // Copying a page's structure joins the target pages to its range. Page 1 onto 2 to 3 gives
        // 1-3, page 6 onto 5 to 5 gives 5-6, and page 4 stays alone as 4-4. The source may lie
        // before or after its targets.
        doc->CopyPageStructure(1, {2, 3}, &error);
        doc->CopyPageStructure(6, {5, 5}, &error);
        ASSERT_TRUE(error.IsEmpty());
        auto four = Page(4);
        // With each section skipped, page 4 keeps its range but has no tables. The tests use it
        // for disabled table controls and for an empty table list.
        for (quint64 s = 0; s < four->GetNumberOfSections(nullptr); ++s)
            four->SetSectionSkipped(s, &error);
        ASSERT_TRUE(error.IsEmpty());
        // The colours are set by hand, so the label's style can be checked against known values:
        // green for pages with tables, transparent for page 4.
        for (quint32 p = 1; p <= 6; ++p)
            view->GetPageItem(p)->SetCECRangeBackgroundColor(p == 4 ? QColor(Qt::transparent)
                                                                  : QColor(77, 199, 64));
    }
    // Page numbers start at 1, as in the view.
    std::shared_ptr<KWB::BasicConversionPage> Page(quint32 p) const { return doc->GetConversionPage(p); }
    void TearDown() override
    {
        // doc is null when the fixture is missing or opening failed, and Idle would then
        // dereference it. Otherwise the worker must finish before the base class takes the window
        // down.
        if (doc)
            Idle();
        MainWindowTest::TearDown();
    }
    // Sets the mode and sub-mode pair under which the panel enables its widget. Tests also call it
    // to come back from Busy.
    void EnterMode() { doc->SetDocumentInteractionMode(Mode::Conversion, SubMode::CustomSpreadsheetConversion); }
    // Waits until no request of the mode runs: an action the panel triggers
    // may start one on the worker, which puts the document into Busy until
    // it ends.
    void Idle()
    {
        // Both conditions are needed, because the thread may have stopped while the document still
        // waits in Busy for the end of the request to be handled. EXPECT records a timeout and
        // lets the test go on.
        EXPECT_TRUE(WaitFor([&] {
            return !doc->GetCustomExcelWorker()->isRunning() && doc->GetDocumentInteractionMode() != Mode::Busy;
        }));
    }
    void GoTo(quint32 p)
    {
        // An earlier jump that is still pending could move the view after this one, so it is
        // waited for first. The second wait also compares the page number, since an ended jump
        // alone does not show where the view landed.
        EXPECT_TRUE(WaitFor([&] { return !view->IsPageJumpPending(); }));
        view->GoToPage(p);
        EXPECT_TRUE(WaitFor([&] { return !view->IsPageJumpPending() && view->GetCurrentPageNo() == p; }))
            << p << " current " << view->GetCurrentPageNo() << " pending " << view->IsPageJumpPending();
    }
    // Remakes the range's colours and tells the panel, as the controller does.
    void RangesChanged() { emit view->GetCECDocController()->PageRangesChanged(); }

    // Empty when the test document could not be made, which is what the skip macro tests.
    QString m_path;
    KWB::MainDocView* view = nullptr;
    // Stays null unless SetUp got as far as fetching it, and TearDown relies on that.
    KWB::BasicConversionDocument* doc = nullptr;
    KWB::CustomExcelPanel* panel = nullptr;
    KWB::CustomExcelWidget* w = nullptr;
};

// GTEST_SKIP returns from the function it stands in, so the macro works only directly in a test
// body, not in a helper. It has to come before the first use of doc, view, panel or w. The caller
// supplies the closing semicolon.
#define SKIP_WITHOUT_FIXTURE()                                                                                         \
    if (m_path.isEmpty())                                                                                              \
    GTEST_SKIP() << "Ghostscript or qpdf is missing"

// Runs as one continuous story, each part starting from the ranges the previous one left: 1-3, 4,
// 5-6 at first, then 1-3 and 4-6, and finally 1-6. Moving or removing a CopyPageStructure call
// changes the labels expected further down.
TEST_F(CustomExcelPanelTest, FollowsModeViewAndPage)
{
    SKIP_WITHOUT_FIXTURE();
    // Equal minimum and maximum widths mean that the panel is fixed at its widget's width.
    EXPECT_EQ(panel->minimumWidth(), w->width());
    EXPECT_EQ(panel->maximumWidth(), w->width());

    EnterMode();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->pageRangeLabel->text().toStdString(), " 1 - 3 ");
    // The first three numbers are the page item's range colour from SetUp, and 191 is the alpha
    // the label adds. A transparent range, as on page 4 below, gets a transparent background and
    // black text instead.
    EXPECT_TRUE(w->pageRangeLabel->styleSheet().contains(QStringLiteral("rgba( 77, 199, 64, 191 );color: white")));
    EXPECT_TRUE(w->extendButton->isEnabled());
    EXPECT_TRUE(w->excludeButton->isEnabled());
    EXPECT_TRUE(w->convertButton->isEnabled());
    Window()->GetCustomExcelPanel()->SetVisible(true);
    QApplication::processEvents(); // the layouts' pending requests
    EXPECT_FALSE(KWB::DialogTest::IsOneFlatColour(
        KWB::DialogTest::GrabAndKeep(Window(), QStringLiteral("custom-excel-panel-in-window"))));

    GoTo(4);
    EXPECT_EQ(w->pageRangeLabel->text().toStdString(), " 4 - 4 ");
    EXPECT_TRUE(w->pageRangeLabel->styleSheet().contains(QStringLiteral("background: transparent;color: black")));
    EXPECT_FALSE(w->excludeButton->isEnabled()) << "a range of one page";
    // Extending needs pages outside the range, excluding needs more than one page inside it. A
    // one-page range in a six-page document therefore allows the first and not the second.
    EXPECT_TRUE(w->extendButton->isEnabled());
    EXPECT_FALSE(w->replotButton->isEnabled()) << "a page without tables";
    EXPECT_FALSE(w->splitModeBox->isEnabled());
    GoTo(5);
    EXPECT_EQ(w->pageRangeLabel->text().toStdString(), " 5 - 6 ");
    EXPECT_TRUE(w->replotButton->isEnabled());

    // Disabled while a request runs, refreshed after it.
    doc->SetDocumentInteractionMode(Mode::Busy, SubMode::Busy);
    EXPECT_FALSE(w->isEnabled());
    KWB::Error error;
    // Page 5's structure goes onto page 4 while the panel is disabled, so 5-6 grows to 4-6. No
    // range signal is sent by hand here: the new label has to come from entering the mode again.
    doc->CopyPageStructure(5, {4, 4}, &error);
    ASSERT_TRUE(error.IsEmpty());
    EnterMode();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->pageRangeLabel->text().toStdString(), " 4 - 6 ");

    // The view goes: its wiring goes, the controls stay.
    A(98)->setChecked(true);
    ASSERT_TRUE(w->editHeaderButton->isChecked());
    panel->DocumentChange(view, nullptr);
    // Page 3's structure goes onto 4 to 6, which joins the whole document into 1-6. The detached
    // panel must go on showing 4 - 6, and the new range appears only once the view is back.
    doc->CopyPageStructure(3, {4, 6}, &error);
    ASSERT_TRUE(error.IsEmpty());
    // These signals are sent by hand. Each would alter the label or the header button if its
    // connection had survived the detaching.
    emit view->CurrentPageNoChanged(2);
    RangesChanged();
    emit view->GetPageItem(2)->CECHeaderUsageChanged(false);
    EXPECT_EQ(w->pageRangeLabel->text().toStdString(), " 4 - 6 ") << "no longer following the view";
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->editHeaderButton->isChecked());
    // Back, wired once (a second change adds nothing).
    panel->DocumentChange(nullptr, view);
    panel->DocumentChange(nullptr, view);
    emit view->GetPageItem(2)->CECHeaderUsageChanged(true);
    EXPECT_TRUE(w->editHeaderButton->isChecked()) << "a band switched on changes nothing";
    // Only a band switched off unchecks the edit button, as there is then no header left to edit.
    emit view->GetPageItem(2)->CECHeaderUsageChanged(false);
    EXPECT_FALSE(w->editHeaderButton->isChecked());
    EXPECT_EQ(w->pageRangeLabel->text().toStdString(), " 1 - 6 ");
    EXPECT_FALSE(w->extendButton->isEnabled()) << "the range covers the document";
    EXPECT_TRUE(w->excludeButton->isEnabled());

    // Every range skipped: nothing to convert, no template to save.
    for (quint32 p : {1u})
        for (quint64 s = 0; s < Page(p)->GetNumberOfSections(nullptr); ++s)
            Page(p)->SetSectionSkipped(s, &error);
    // The document is now the single range 1-6, so skipping the sections through page 1 leaves no
    // range to convert. The signal makes the panel work out its buttons again.
    RangesChanged();
    EXPECT_FALSE(w->convertButton->isEnabled());
    EXPECT_FALSE(A(106)->isEnabled());

    // Leaving the mode disables the widget.
    doc->SetDocumentInteractionMode(Mode::Conversion, SubMode::Conversion);
    EXPECT_FALSE(w->isEnabled());
}

// Checks which registry actions the panel's controls trigger, and how often. Each step waits for
// Idle before the counts are read, because an action may start a request and the widget is
// disabled while the document is Busy.
TEST_F(CustomExcelPanelTest, RowsSplitModePreviewAndButtonsDriveTheActions)
{
    SKIP_WITHOUT_FIXTURE();
    EnterMode();
    // The map is ordered by action id, so the text made from it lists ids in ascending order
    // whatever the order of triggering: 108 followed by 107 reads "107x1 108x1 ". The spies are
    // held by pointer because a QObject cannot be copied.
    std::map<unsigned, std::unique_ptr<QSignalSpy>> spies;
    for (unsigned id : {94u, 96u, 97u, 101u, 102u, 103u, 104u, 107u, 108u})
        spies[id].reset(new QSignalSpy(A(id), &QAction::triggered));
    // Reading the counts also clears them, so each check covers only the steps since the previous
    // one. Actions that did not fire are left out, and each entry ends with a space.
    auto counts = [&] {
        std::string text;
        for (auto& spy : spies) {
            if (spy.second->count())
                text += std::to_string(spy.first) + "x" + std::to_string(spy.second->count()) + " ";
            spy.second->clear();
        }
        return text;
    };
    // Packs three enabled states into one number: action 88 counts 1, 90 counts 2 and 93 counts 4.
    // All enabled gives 7, none gives 0, and any other value tells which one differs.
    auto rowTools = [&] { return A(88)->isEnabled() + 2 * A(90)->isEnabled() + 4 * A(93)->isEnabled(); };

    ASSERT_FALSE(w->manualRowEditingBox->isChecked());
    w->showRowsBox->click();
    Idle();
    EXPECT_EQ(counts(), "101x1 ");
    EXPECT_EQ(rowTools(), 0);
    w->manualRowEditingBox->click();
    Idle();
    EXPECT_EQ(counts(), "103x1 ");
    // The row tools need both boxes: rows shown and manual editing on. Either one alone, as in the
    // steps before and after, gives 0.
    EXPECT_EQ(rowTools(), 7);
    w->showRowsBox->click();
    Idle();
    EXPECT_EQ(counts(), "102x1 ");
    EXPECT_EQ(rowTools(), 0);
    w->manualRowEditingBox->click();
    Idle();
    EXPECT_EQ(counts(), "104x1 ");

    // A page whose range has custom row lines checks the box, and so asks for them.
    KWB::ProgressMonitor monitor(KWB::ProgressMonitor::Converting);
    KWB::Error error;
    // The page is changed directly, behind the panel's back, so the box can only learn of it when
    // the view reaches page 5.
    Page(5)->EnableCustomHorizontalLines(&monitor, &error);
    ASSERT_TRUE(error.IsEmpty());
    GoTo(5);
    Idle();
    EXPECT_TRUE(w->manualRowEditingBox->isChecked());
    EXPECT_EQ(counts(), "103x1 ");
    GoTo(1);
    Idle();
    EXPECT_FALSE(w->manualRowEditingBox->isChecked());
    // Going back to a range without custom lines unchecks the box, which triggers its action just
    // as a click would.
    EXPECT_EQ(counts(), "104x1 ");

    // The split mode in force sends nothing; another one is sent once.
    QVector<int> split;
    QObject::connect(panel, &KWB::CustomExcelPanel::SplitModeChanged, view,
                     [&](CEC::SplitMode mode) { split.append(int(mode)); });
    const int current = panel->GetSplitMode();
    EXPECT_EQ(current, int(Page(1)->GetSplitMode(nullptr)));
    // The signal is emitted by hand because Qt sends activated only for a choice by the user, not
    // for setCurrentIndex.
    emit w->splitModeBox->activated(current);
    EXPECT_EQ(split.count(), 0);
    // Adding 3 modulo 5 gives another index from 0 to 4 for any current one: 0 becomes 3, and 4
    // becomes 2.
    const int other = (current + 3) % 5;
    w->splitModeBox->setCurrentIndex(other);
    emit w->splitModeBox->activated(other);
    emit w->splitModeBox->activated(other);
    // The second activation found the mode already in force and sent nothing.
    ASSERT_EQ(split.count(), 1);
    EXPECT_EQ(split.at(0), other);
    panel->SetSplitMode(CEC::SplitMode(current));
    EXPECT_EQ(split.count(), 1) << "set by the program";
    EXPECT_EQ(panel->GetSplitMode(), current);

    // The preview box follows actions 107 and 108 without triggering them again.
    Idle();
    A(108)->trigger();
    Idle();
    EXPECT_TRUE(w->showPreviewBox->isChecked());
    A(107)->trigger();
    Idle();
    EXPECT_FALSE(w->showPreviewBox->isChecked());
    EXPECT_EQ(counts(), "107x1 108x1 ");
    w->showPreviewBox->click();
    Idle();
    EXPECT_EQ(counts(), "108x1 ");

    w->replotButton->click();
    Idle();
    // Convert asks for the output file: answered with Cancel.
    {
        // The answer must be in place before the click, since a modal dialog runs its own event
        // loop and the click does not return until the dialog is closed.
        ModalAnswer answer([](QWidget* modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        w->convertButton->click();
        Idle();
    }
    // One count belongs to the replot button and one to the convert button. Cancelling the file
    // dialog does not undo the trigger.
    EXPECT_EQ(counts(), "94x1 97x1 ");
    w->cancelButton->click();
    Idle();
    EXPECT_NE(counts().find("96x1 "), std::string::npos) << "the mode ends (and may hide the preview)";
}

// Reads the list without entering the interaction mode, so it rests only on the document's ranges
// from SetUp.
TEST_F(CustomExcelPanelTest, TheRangeListHasEveryRangeAndItsTables)
{
    SKIP_WITHOUT_FIXTURE();
    const QVector<CEC::PageRangeDialogItem> list = panel->CreatePageRangeTableList();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(std::make_pair(list[0].firstPage, list[0].lastPage), std::make_pair(1u, 3u));
    EXPECT_EQ(std::make_pair(list[1].firstPage, list[1].lastPage), std::make_pair(4u, 4u));
    EXPECT_EQ(std::make_pair(list[2].firstPage, list[2].lastPage), std::make_pair(5u, 6u));
    EXPECT_TRUE(list[1].tables.isEmpty());
    ASSERT_FALSE(list[0].tables.isEmpty());
    ASSERT_FALSE(list[2].tables.isEmpty());
    for (const CEC::PageRangeDialogItem& item : list) {
        int n = 1;
        for (const CEC::TableItem& table : item.tables) {
            EXPECT_EQ(table.name, QStringLiteral("Table  %1").arg(n++)) << "counted per range, skipped ones left out";
            // A table is listed once for its range, under the range's first page, and not again
            // for the other pages that share it.
            EXPECT_EQ(table.pageNumber, item.firstPage);
            EXPECT_FALSE(Page(item.firstPage)->IsSectionSkipped(table.section, nullptr));
            ASSERT_GE(table.columns.size(), 2);
            EXPECT_TRUE(table.columns.first().borderColumn);
            EXPECT_TRUE(table.columns.last().borderColumn);
            // Only the outermost columns are border columns. The loop starts at 1 and stops before
            // the last one; with just two columns it does not run.
            for (int c = 1; c + 1 < table.columns.size(); ++c)
                EXPECT_FALSE(table.columns[c].borderColumn);
            // A column's index counts the section's vertical lines and starts at its left offset.
            // It is therefore not the position in the columns list, and page calls must be given
            // the index.
            EXPECT_EQ(table.columns.first().index, Page(item.firstPage)->GetVerticalLeftOffset(table.section));
        }
    }
}

TEST_F(CustomExcelPanelTest, DialogAnswersAreWrittenToThePages)
{
    SKIP_WITHOUT_FIXTURE();
    EnterMode();
    // Page 2 lies inside its range rather than at its start, which shows that the dialogs open on
    // the whole range and that answers reach its other pages.
    GoTo(2);
    const QVector<CEC::PageRangeDialogItem> before = panel->CreatePageRangeTableList();
    const CEC::TableItem first = before[0].tables[0];
    const quint32 column = first.columns[1].index;

    // Column types: Cancel applies nothing; "Skip" on column 2 of the table is written.
    {
        ModalAnswer answer([](QWidget* modal) {
            auto* dialog = qobject_cast<KWB::ColumnTypesDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->GetPageRangeBox()->count(), 2) << "the range without tables is not offered";
            EXPECT_EQ(dialog->GetPageRangeBox()->currentText().toStdString(), "1-3");
            dialog->GetColumnList()->setCurrentRow(1);
            dialog->GetTypeList()->setCurrentRow(2);
            dialog->GetCancelButton()->click();
        });
        Idle();
        w->columnTypesButton->click();
        // Without this check the Cancel case would pass even if no dialog had opened.
        ASSERT_TRUE(answer.Answered());
        Idle();
        // Compared with the type read before any dialog was opened.
        EXPECT_EQ(Page(1)->GetVerticalLineColumnType(first.section, column, nullptr), first.columns[1].type);
    }
    {
        ModalAnswer answer([](QWidget* modal) {
            auto* dialog = qobject_cast<KWB::ColumnTypesDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->GetColumnList()->setCurrentRow(1);
            dialog->GetTypeList()->setCurrentRow(2);
            dialog->GetOKButton()->click();
        });
        Idle();
        w->columnTypesButton->click();
        ASSERT_TRUE(answer.Answered());
        Idle();
        for (quint32 p = 1; p <= 3; ++p)
            EXPECT_EQ(Page(p)->GetVerticalLineColumnType(first.section, column, nullptr), CEC::SkippedColumn) << p;
    }

    // Row settings, custom row lines off: key column mode, shift 2.7 written as 2.
    ASSERT_FALSE(Page(2)->IsCustomHorizontalLinesEnabled(nullptr));
    {
        ModalAnswer answer([](QWidget* modal) {
            auto* dialog = qobject_cast<KWB::RowSettingsDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->GetKeyColumnButton()->click();
            dialog->GetShiftBox()->setValue(2.7);
            dialog->GetOKButton()->click();
        });
        Idle();
        w->rowSettingsButton->click();
        ASSERT_TRUE(answer.Answered());
        Idle();
        EXPECT_EQ(Page(1)->GetHorizontalLinesCalcMode(first.section, nullptr), CEC::KeyColumn);
        // No key column was picked in the dialog, so the table's first column is taken.
        EXPECT_EQ(Page(1)->GetHorizontalLinesCalcKeyColumn(first.section, nullptr),
                  qint64(panel->CreatePageRangeTableList()[0].tables[0].columns[0].index));
        EXPECT_EQ(Page(1)->GetHorizontalLinesShift(first.section, nullptr), 2);
    }

    // Header and footer: the keep switches go to the page.
    const bool keepFirst = Page(2)->GetShowFirstHeader(nullptr);
    const bool keepLast = Page(2)->GetShowLastFooter(nullptr);
    {
        ModalAnswer answer([](QWidget* modal) {
            auto* dialog = qobject_cast<KWB::HeaderFooterSettingsDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->GetKeepFirstHeaderBox()->click();
            dialog->GetKeepLastFooterBox()->click();
            dialog->GetCancelButton()->click();
        });
        Idle();
        w->headerFooterSettingsButton->click();
        ASSERT_TRUE(answer.Answered());
        Idle();
        // Both keep boxes were toggled before Cancel, so an unchanged value shows that the toggles
        // stayed in the dialog.
        EXPECT_EQ(Page(2)->GetShowFirstHeader(nullptr), keepFirst);
    }
    {
        ModalAnswer answer([](QWidget* modal) {
            auto* dialog = qobject_cast<KWB::HeaderFooterSettingsDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Clicks only when the band is off. A plain click would switch off a header or footer
            // that was already on.
            if (!dialog->GetHeaderEnabled())
                dialog->GetHeaderBox()->click();
            if (!dialog->GetFooterEnabled())
                dialog->GetFooterBox()->click();
            dialog->GetKeepFirstHeaderBox()->click();
            dialog->GetKeepLastFooterBox()->click();
            dialog->GetOKButton()->click();
        });
        Idle();
        w->headerFooterSettingsButton->click();
        ASSERT_TRUE(answer.Answered());
        Idle();
        EXPECT_TRUE(Page(2)->GetUseHeader(nullptr)) << "through the page controller's band";
        EXPECT_TRUE(Page(3)->GetUseFooter(nullptr));
        EXPECT_EQ(Page(2)->GetShowFirstHeader(nullptr), !keepFirst);
        // Read from page 3 although page 2 is current, so the setting must have gone to the whole
        // range.
        EXPECT_EQ(Page(3)->GetShowLastFooter(nullptr), !keepLast) << "the range's setting";
    }
}

// Covers an answer that spans two ranges, one of which is refused, and then an answer for pages
// where one has no table items. Neither may keep the remaining tables or pages from being written.
TEST_F(CustomExcelPanelTest, EveryTableOfTheAnswerIsWrittenAndARefusalIsReportedOnce)
{
    SKIP_WITHOUT_FIXTURE();
    EnterMode();
    GoTo(1);
    KWB::Error error;
    const QVector<CEC::PageRangeDialogItem> list = panel->CreatePageRangeTableList();
    const CEC::TableItem one = list[0].tables[0];
    const CEC::TableItem five = list[2].tables[0];
    // Kept from before the dialog, to show later that the refused range was left as it was.
    const auto fivesMode = Page(5)->GetHorizontalLinesCalcMode(five.section, nullptr);
    // Position and type of each line removed from page 5, so that the same lines can be put back
    // afterwards.
    QVector<std::pair<qint32, CEC::ColumnType>> deleted;

    QSignalSpy errors(view, &KWB::MainDocView::ErrorOccured);
    // Error boxes are closed; the settings dialogs are left to their answers.
    Boxes boxes;
    boxes.SetPolicy([](QWidget* box) { return !qobject_cast<KWB::ErrorMessageDialog*>(box); });
    {
        ModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<KWB::RowSettingsDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // 5-6 on its last column as the key, a column that is gone by
            // the time the answer is written: the engine refuses it.
            dialog->GetPageRangeBox()->setCurrentIndex(1);
            dialog->GetKeyColumnButton()->click();
            dialog->GetKeyColumnList()->setCurrentRow(dialog->GetKeyColumnList()->count() - 1);
            KWB::Error gone;
            // Removes the line at index 1 until only the first and last are left. The next line
            // moves down to index 1 each time, so five lines take three rounds. The check of gone
            // ends the loop on a failed deletion, which would otherwise repeat for ever.
            while (Page(5)->GetNumberOfVerticalLines(five.section, nullptr) > 2 && gone.IsEmpty()) {
                deleted.append({Page(5)->GetVerticalLinePos(five.section, 1, nullptr),
                                Page(5)->GetVerticalLineColumnType(five.section, 1, nullptr)});
                Page(5)->DeleteVerticalLine(five.section, 1, &gone);
            }
            ASSERT_TRUE(gone.IsEmpty());
            // Back to 1-3 for a valid setting in the same answer, so one OK carries both the range
            // to be refused and one to be accepted.
            dialog->GetPageRangeBox()->setCurrentIndex(0);
            dialog->GetDocumentLinesButton()->click();
            dialog->GetShiftBox()->setValue(-3.9);
            dialog->GetOKButton()->click();
        });
        Idle();
        w->rowSettingsButton->click();
        ASSERT_TRUE(answer.Answered());
        Idle();
    }
    // The refused range has two pages, yet the user sees one error.
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(Page(5)->GetHorizontalLinesCalcMode(five.section, nullptr), fivesMode);
    // If nothing had been deleted, the key column would still exist and the refusal above would
    // not have been put to the test.
    ASSERT_FALSE(deleted.isEmpty());
    for (const auto& line : deleted) {
        // The column types part below uses the indices read at the start, which fit again only
        // once the lines are back.
        Page(5)->AddVerticalLine(five.section, line.first, line.second, &error);
        ASSERT_TRUE(error.IsEmpty());
    }
    EXPECT_EQ(Page(1)->GetHorizontalLinesCalcMode(one.section, nullptr), CEC::DocumentHorizontalLines);
    // The shift is cut towards zero: -3.9 becomes -3, where rounding down would give -4.
    EXPECT_EQ(Page(1)->GetHorizontalLinesShift(one.section, nullptr), -3) << "the fraction dropped";

    // Column types of two ranges: the pages show their tables as the mode's
    // activation makes them, except page 2, whose items are gone.
    for (quint32 p = 1; p <= 6; ++p)
        view->GetPageItem(p)->GetCECController()->OnCustomSpreadsheetModeActivated();
    view->GetPageItem(2)->GetCECController()->ClearTables();
    // Returns the column type the page's table item shows, -1 if the page has no item for the
    // section, or -2 if the item has too few lines. Two separate values let a failure tell a
    // missing item from an outdated one.
    auto shown = [&](quint32 p, const CEC::TableItem& table) {
        KWB::CECTableGraphicsItem* item = view->GetPageItem(p)->GetCECController()->GetCECTableItem(table.section);
        if (!item)
            return -1;
        const QList<CEC::VertLine> lines = item->GetColumnLines();
        const int index = int(table.columns[0].index);
        return index < lines.size() ? int(lines[index].columnType) : -2;
    };
    // Starting values: page 1 shows the type from the model and page 2 has no item, so the later
    // checks see a real change.
    ASSERT_EQ(shown(1, one), int(one.columns[0].type));
    ASSERT_EQ(shown(2, one), -1);
    {
        ModalAnswer answer([](QWidget* modal) {
            auto* dialog = qobject_cast<KWB::ColumnTypesDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Box entries 0 and 1 are the ranges 1-3 and 5-6, as page 4 has no tables to offer.
            // Both choices are made before the single OK.
            for (int range : {0, 1}) {
                dialog->GetPageRangeBox()->setCurrentIndex(range);
                dialog->GetColumnList()->setCurrentRow(0);
                dialog->GetTypeList()->setCurrentRow(1);
            }
            dialog->GetOKButton()->click();
        });
        Idle();
        w->columnTypesButton->click();
        ASSERT_TRUE(answer.Answered());
        Idle();
    }
    // The model of page 2 is written even though it has no items on screen to update.
    EXPECT_EQ(Page(2)->GetVerticalLineColumnType(one.section, one.columns[0].index, nullptr), CEC::TextColumn);
    EXPECT_EQ(Page(6)->GetVerticalLineColumnType(five.section, five.columns[0].index, nullptr), CEC::TextColumn);
    // Still the one error from the row settings; writing the column types added none.
    EXPECT_EQ(errors.count(), 1);
    for (quint32 p : {1u, 3u})
        EXPECT_EQ(shown(p, one), int(CEC::TextColumn)) << p << ": updated past the page without items";
    for (quint32 p : {5u, 6u})
        EXPECT_EQ(shown(p, five), int(CEC::TextColumn)) << p;
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
