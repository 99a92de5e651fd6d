/*
 * Builds the controls of the custom spreadsheet side panel late and keeps them in step with the
 * document. Two calls drive it: DocumentChange moves the signal connections from one view to the
 * next, and SetInteractionMode enables or disables the controls; before the controls exist both
 * just record what they were given, and Widget() replays it. User input leaves as a numbered
 * registry action, as a request to the view's CECDocController or as a dialog answer written to
 * the pages. Page and range changes come back as signals and end in UpdatePageRangeLabel and
 * UpdatePanel, which read everything anew from the current page.
 */
#include "KWB/CustomExcelConversion/CustomExcelPanel.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Conversion/Model/DocumentSettings.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/CustomExcelConversion/CECPageController.h"
#include "KWB/CustomExcelConversion/CECTableGraphicsItem.h"
#include "KWB/CustomExcelConversion/ColumnTypesDialog.h"
#include "KWB/CustomExcelConversion/CustomExcelWidget.h"
#include "KWB/CustomExcelConversion/HeaderFooterSettingsDialog.h"
#include "KWB/CustomExcelConversion/RowSettingsDialog.h"
#include "KWB/Dialogs/ExtendPageRangeDialog.h"
#include "KWB/MainWindow.h"
#include "KWB/Model/Error.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/RightSidePanelToolButton.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Corvanta {
namespace KWB {

namespace {

// The result can be null, without an action manager or when it gives no action for the id, so
// callers test it before they connect, enable or trigger.
Action* RegistryAction(unsigned int id)
{
    ActionManager* registry = ActionManager::GetInstance();
    return registry ? registry->GetAction(id) : nullptr;
}

// A number that has no action is passed over silently, so the slots below can call this without a
// test of their own.
void Trigger(unsigned int id)
{
    if (Action* action = RegistryAction(id))
        action->trigger();
}

// Only the first entry decides. The count is tested first so that entry 0 is not asked of an empty
// list.
bool IsSet(const Error& error)
{
    return error.GetCount() > 0 && error.GetErrorCode(0) != ERR_SUCCESS;
}

// Dereferences `doc` without a test: callers must have checked it for null.
bool InCustomSubMode(const BasicConversionDocument* doc)
{
    return doc->GetDocumentInteractionMode() == DocumentInteractionMode::Conversion &&
           doc->GetDocumentInteractionSubMode() == DocumentInteractionSubMode::CustomSpreadsheetConversion;
}

// The page after the range of page p: never p itself or a page before it,
// whatever the range read (a range that cannot be read comes back as 0, 0).
unsigned int PageAfterRange(unsigned int p, const CEC::PageRange& range)
{
    // For p = 3 and a range of 3 to 5 this gives 6; for an unreadable range of 0, 0 it gives 4.
    // The walks over the ranges therefore move on by at least one page per step and cannot stand
    // still.
    return std::max(p, range.lastPage) + 1;
}

} // namespace

CustomExcelPanel::CustomExcelPanel(ModeManager* modeManager, QWidget* parent) : DockWidget(modeManager, parent)
{
    setObjectName(QStringLiteral("CustomExcelPanel"));
    // Read before the swap, because setTitleBarWidget replaces a title bar widget without deleting
    // it; the old one is deleted below.
    QWidget* oldTitle = titleBarWidget();
    setTitleBarWidget(new QWidget(this));
    if (oldTitle)
        oldTitle->deleteLater();
    SetupPanelWidget();
    // The controls are made when first needed (shown, or the custom
    // spreadsheet mode entered): until then a window that opens a document
    // does not build them. The row tools start disabled as the unchecked
    // "show rows" box leaves them.
    SetRowToolsEnabled(false);
    // Both preview connections are made here, when no controls exist yet, which is why their slots
    // test panelWidget first.
    if (Action* hide = RegistryAction(HideExcelPreviewAction))
        connect(hide, &QAction::triggered, this, &CustomExcelPanel::OnHidePreviewActionTriggered);
    if (Action* show = RegistryAction(ShowExcelPreviewAction))
        connect(show, &QAction::triggered, this, &CustomExcelPanel::OnShowPreviewActionTriggered);
}

CustomExcelPanel::~CustomExcelPanel() = default;

void CustomExcelPanel::setVisible(bool visible)
{
    // Qt's show() and hide() come through setVisible, so this catches the ordinary ways of showing
    // the dock. Hiding does not make the controls.
    if (visible)
        Widget();
    DockWidget::setVisible(visible);
}

// Later calls hand back the same widget. DocumentChange and UpdatePanel can call this method
// themselves; that does not recurse during the replay, because panelWidget is already set by then.
CustomExcelWidget* CustomExcelPanel::Widget()
{
    if (!panelWidget) {
        CreateAndSetupMainPanelWidget();
        // Set as the calls before would have set them: the current view,
        // then the last mode the panel was given.
        if (view)
            DocumentChange(nullptr, view);
        // The mode comes after the view, since ApplyModeToWidget reads the settings and the
        // current page through the view. If no mode was ever given, the controls keep the enabled
        // state they were made with.
        if (modeGiven)
            ApplyModeToWidget(givenMode, givenSubMode);
    }
    return panelWidget;
}

// Makes the empty frame of the dock: the stack, in a container without margins. It has to run
// before AddPanel and ApplyWidthRule, which use `stack` untested.
void CustomExcelPanel::SetupPanelWidget()
{
    stack = new QStackedWidget(this);
    stack->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    stack->setVisible(true);
    auto* container = new QWidget(this);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack);
    container->setLayout(layout);
    QPalette palette = container->palette();
    palette.setColor(QPalette::All, QPalette::Window, QColor(223, 223, 223));
    container->setPalette(palette);
    // A plain child widget does not paint its own background by default, so without this the
    // colour set above would not show.
    container->setAutoFillBackground(true);
    setWidget(container);
}

// The starting values are set before the boxes are connected, so none of them reaches a slot or
// triggers an action.
void CustomExcelPanel::CreateAndSetupMainPanelWidget()
{
    panelWidget = new CustomExcelWidget(this);
    // With a main window as parent the box starts from the real state of the preview dock;
    // otherwise it keeps the widget's own default.
    if (auto* window = qobject_cast<MainWindow*>(parent()))
        panelWidget->showPreviewBox->setChecked(window->IsCustomExcelPreviewDockVisible());
    panelWidget->manualRowEditingBox->setChecked(false);
    panelWidget->manualRowEditingBox->setEnabled(false);
    panelWidget->showRowsBox->setChecked(false);
    AddPanel(panelWidget);

    CustomExcelWidget* w = panelWidget;
    // Buttons with a registry action behind them are wired straight to its trigger; if the action
    // is missing, the button stays unconnected.
    if (Action* convert = RegistryAction(CustomExcelConvertAction))
        connect(w->convertButton, &QAbstractButton::clicked, convert, &QAction::trigger);
    if (Action* replot = RegistryAction(RecalculateColumnLinesAction))
        connect(w->replotButton, &QAbstractButton::clicked, replot, &QAction::trigger);
    connect(w->cancelButton, &QAbstractButton::clicked, this, &CustomExcelPanel::CancelCustomExcel);
    // QComboBox sends `activated` for a choice by the user and not for setCurrentIndex, so code
    // may select an entry freely. The `toggled` signal of the boxes below is sent for changes from
    // code too, which is why they have the Quietly helpers.
    connect(w->splitModeBox, QOverload<int>::of(&QComboBox::activated), this,
            &CustomExcelPanel::EmitSplitModeChanged);
    connect(w->showRowsBox, &QAbstractButton::toggled, this, &CustomExcelPanel::HorizontaLinesToggleChanged);
    connect(w->manualRowEditingBox, &QAbstractButton::toggled, this, &CustomExcelPanel::ManualRowEditChanged);
    connect(w->showPreviewBox, &QAbstractButton::toggled, this, &CustomExcelPanel::ShowPreviewToggled);
    connect(w->rowSettingsButton, &QAbstractButton::clicked, this,
            &CustomExcelPanel::ShowHorizontalLineCalcSettingsDialog);
    connect(w->columnTypesButton, &QAbstractButton::clicked, this, &CustomExcelPanel::ShowColumnTypeDialog);
    connect(w->excludeButton, &QAbstractButton::clicked, this, &CustomExcelPanel::ExcludeCurrentPageFromRange);
    connect(w->extendButton, &QAbstractButton::clicked, this, &CustomExcelPanel::ShowExtendPageRangeDialog);
    connect(w->headerFooterSettingsButton, &QAbstractButton::clicked, this,
            &CustomExcelPanel::ShowHeaderFooterSettingsDialog);
}

// The page is made without a parent; the stack takes ownership of it, and the layout moves
// `widget` onto it. panelWidget has to be set before the call, or the width rule at the end does
// nothing.
void CustomExcelPanel::AddPanel(QWidget* widget)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    page->setLayout(layout);
    stack->addWidget(page);
    ApplyWidthRule();
}

// Minimum and maximum are set to the same value on the stack and on the dock, so neither can be
// resized sideways. The value is the width at the moment of the call, not a size hint, so it has
// to be applied again when that width changes. Without controls the limits stay as they are.
void CustomExcelPanel::ApplyWidthRule()
{
    if (!panelWidget)
        return;
    const int width = panelWidget->width();
    stack->setMinimumWidth(width);
    stack->setMaximumWidth(width);
    setMinimumWidth(width);
    setMaximumWidth(width);
}

MainDocView* CustomExcelPanel::GetView() const
{
    return view;
}

// `view` is a QPointer and turns null when the view is destroyed. Document() and Page() then give
// null and CurrentPage() gives 0, so callers need to test only the result.
BasicConversionDocument* CustomExcelPanel::Document() const
{
    return view ? view->GetConversionDocument() : nullptr;
}

std::shared_ptr<BasicConversionPage> CustomExcelPanel::Page(unsigned int pageNo) const
{
    BasicConversionDocument* doc = Document();
    // Pages count from 1, so the 0 that CurrentPage() gives without a view is refused here along
    // with numbers past the end. A page of another type becomes null through the cast below.
    if (!doc || pageNo < 1 || pageNo > doc->GetPageCount())
        return nullptr;
    return std::dynamic_pointer_cast<BasicConversionPage>(doc->GetPage(pageNo));
}

template <typename Apply>
bool CustomExcelPanel::ForEachTable(const QVector<CEC::PageRangeDialogItem>& items, Apply apply) const
{
    for (const CEC::PageRangeDialogItem& item : items) {
        std::shared_ptr<BasicConversionPage> page = Page(item.firstPage);
        if (!page)
            continue;
        for (const CEC::TableItem& table : item.tables) {
            // The first table on another page ends the item instead of being skipped, so the
            // tables of the first page must stand at the front of the list.
            if (table.pageNumber != item.firstPage)
                break;
            if (!apply(*page, item, table))
                return false;
        }
    }
    // True also for an empty list or when items were passed over: it says only that no `apply`
    // answered false.
    return true;
}

unsigned int CustomExcelPanel::CurrentPage() const
{
    return view ? view->GetCurrentPageNo() : 0;
}

// Switches registry actions rather than controls, so the constructor can call it before the
// controls are made. The three change together.
void CustomExcelPanel::SetRowToolsEnabled(bool enabled)
{
    for (unsigned int id : {88u, 90u, 93u})
        if (Action* action = RegistryAction(id))
            action->SetEnabled(enabled);
}

// Disconnecting first leaves exactly one connection however often this runs. A second one would
// trigger the action twice for one click.
void CustomExcelPanel::RewireManualRowEditing()
{
    disconnect(panelWidget->manualRowEditingBox, &QAbstractButton::toggled, this,
               &CustomExcelPanel::ManualRowEditChanged);
    connect(panelWidget->manualRowEditingBox, &QAbstractButton::toggled, this, &CustomExcelPanel::ManualRowEditChanged);
}

// Called on view changes and on mode changes; like the method above it keeps these repeated calls
// from piling up connections.
void CustomExcelPanel::RewireSplitMode()
{
    disconnect(panelWidget->splitModeBox, QOverload<int>::of(&QComboBox::activated), this,
               &CustomExcelPanel::EmitSplitModeChanged);
    connect(panelWidget->splitModeBox, QOverload<int>::of(&QComboBox::activated), this,
            &CustomExcelPanel::EmitSplitModeChanged);
}

// Used to take over a document's setting: with the slot unhooked, the change does not trigger
// action 101 or 102 as a click would. The row tools are not touched here either.
void CustomExcelPanel::SetShowRowsQuietly(bool checked)
{
    disconnect(panelWidget->showRowsBox, &QAbstractButton::toggled, this,
               &CustomExcelPanel::HorizontaLinesToggleChanged);
    panelWidget->showRowsBox->setChecked(checked);
    connect(panelWidget->showRowsBox, &QAbstractButton::toggled, this, &CustomExcelPanel::HorizontaLinesToggleChanged);
}

// Lets the box follow the preview without triggering action 107 or 108 in return, for instance
// when a preview action is what led here.
void CustomExcelPanel::SetShowPreviewQuietly(bool checked)
{
    disconnect(panelWidget->showPreviewBox, &QAbstractButton::toggled, this, &CustomExcelPanel::ShowPreviewToggled);
    panelWidget->showPreviewBox->setChecked(checked);
    connect(panelWidget->showPreviewBox, &QAbstractButton::toggled, this, &CustomExcelPanel::ShowPreviewToggled);
}

// Undoes every connection to the previous view, makes the same ones to the current view, then sets
// the controls from its document. Page items send signals of their own, so they are gone through
// page by page. A connection added to the second half needs its counterpart in the first, or the
// old document keeps driving the panel.
void CustomExcelPanel::DocumentChange(MainDocView* previous, MainDocView* current)
{
    if (!panelWidget) {
        // Nothing is wired to the controls yet: the view is kept for when
        // they are made, at once for a document in the custom spreadsheet
        // mode.
        view = current;
        BasicConversionDocument* doc = Document();
        if (doc && doc->IsInCustomSpreadsheetMode(nullptr))
            Widget();
        return;
    }
    // The previous view must still be alive at this point, since its page items and its controller
    // are asked for.
    if (previous) {
        disconnect(previous, &BasicDocView::CurrentPageNoChanged, this, &CustomExcelPanel::OnCurrentPageChanged);
        for (quint32 p = 1; p <= previous->GetPageCount(); ++p) {
            if (MainDocViewPageItem* item = previous->GetPageItem(p)) {
                disconnect(item, &MainDocViewPageItem::CECHeaderUsageChanged, this,
                           &CustomExcelPanel::HeaderVisibilityChanged);
                disconnect(item, &MainDocViewPageItem::CECFooterUsageChanged, this,
                           &CustomExcelPanel::FooterVisibilityChanged);
            }
        }
        if (CECDocController* controller = previous->GetCECDocController()) {
            disconnect(this, &CustomExcelPanel::SplitModeChanged, controller, &CECDocController::SetSplitMode);
            disconnect(controller, &CECDocController::PageRangesChanged, this, &CustomExcelPanel::OnPageRangeChanged);
            // This box is wired straight to the controller, not through a slot of the panel, so
            // the controller has to be named as receiver here.
            disconnect(panelWidget->onlyCurrentPageBox, &QAbstractButton::toggled, controller,
                       &CECDocController::OnLimitPreviewToCurrentPage);
        }
    }
    // Set before anything is read below, because Document(), CurrentPage() and UpdatePanel() all
    // go through it. Without a new view the controls keep their last values.
    view = current;
    if (!current)
        return;
    BasicConversionDocument* doc = Document();
    const CEC::DocumentSettings* settings = doc ? doc->GetCECDocumentSettings() : nullptr;

    // Unique connections keep a repeated call with the same view from doubling the signals.
    connect(current, &BasicDocView::CurrentPageNoChanged, this, &CustomExcelPanel::OnCurrentPageChanged,
            Qt::UniqueConnection);
    for (quint32 p = 1; p <= current->GetPageCount(); ++p) {
        if (MainDocViewPageItem* item = current->GetPageItem(p)) {
            connect(item, &MainDocViewPageItem::CECHeaderUsageChanged, this,
                    &CustomExcelPanel::HeaderVisibilityChanged, Qt::UniqueConnection);
            connect(item, &MainDocViewPageItem::CECFooterUsageChanged, this,
                    &CustomExcelPanel::FooterVisibilityChanged, Qt::UniqueConnection);
        }
    }
    if (CECDocController* controller = current->GetCECDocController()) {
        connect(this, &CustomExcelPanel::SplitModeChanged, controller, &CECDocController::SetSplitMode,
                Qt::UniqueConnection);
        connect(controller, &CECDocController::PageRangesChanged, this, &CustomExcelPanel::OnPageRangeChanged,
                Qt::UniqueConnection);
        // Set before the connection is made, so that the new controller does not receive its own
        // document's setting as a change by the user.
        panelWidget->onlyCurrentPageBox->setChecked(settings && settings->previewLimitedToCurrentPage);
        connect(panelWidget->onlyCurrentPageBox, &QAbstractButton::toggled, controller,
                &CECDocController::OnLimitPreviewToCurrentPage, Qt::UniqueConnection);
    }
    SetShowRowsQuietly(settings && settings->horizontalLinesShown);
    if (doc && InCustomSubMode(doc))
        RewireManualRowEditing();
    // The preview's visibility is a program option, not a document setting, so it is taken over
    // even when the view has no conversion document.
    SetShowPreviewQuietly(Options::GetInstance()->GetCustomExcelPreviewVisible());
    if (!doc)
        return;
    Error error;
    const bool inMode = doc->IsInCustomSpreadsheetMode(&error);
    if (!IsSet(error) && inMode)
        RewireSplitMode();
    if (inMode) {
        UpdatePageRangeLabel(CurrentPage());
        UpdatePanel();
    }
}

void CustomExcelPanel::SetInteractionMode(const DocumentInteractionMode& mode,
                                          const DocumentInteractionSubMode& subMode)
{
    ApplyModeProperties(this, Behaviour().GetMode(mode, subMode));
    // Recorded before Widget() can run below: it replays these fields, and new controls would
    // otherwise be set for the mode before.
    modeGiven = true;
    givenMode = mode;
    givenSubMode = subMode;
    // Made for that mode (and set for it as they are made); outside it they
    // wait until they are shown.
    if (panelWidget)
        ApplyModeToWidget(mode, subMode);
    else if (mode == DocumentInteractionMode::Conversion &&
             subMode == DocumentInteractionSubMode::CustomSpreadsheetConversion)
        Widget();
    // Sent last, so receivers find the panel already set for the new mode.
    emit InteractionModeChanged(mode, subMode);
}

// Needs panelWidget to exist. Entering the custom spreadsheet mode reads all values anew from the
// document; any other mode just disables the panel and leaves its values standing.
void CustomExcelPanel::ApplyModeToWidget(DocumentInteractionMode mode, DocumentInteractionSubMode subMode)
{
    if (mode == DocumentInteractionMode::Conversion &&
        subMode == DocumentInteractionSubMode::CustomSpreadsheetConversion) {
        panelWidget->setEnabled(true);
        BasicConversionDocument* doc = Document();
        const CEC::DocumentSettings* settings = doc ? doc->GetCECDocumentSettings() : nullptr;
        SetShowRowsQuietly(settings && settings->horizontalLinesShown);
        RewireManualRowEditing();
        RewireSplitMode();
        UpdatePageRangeLabel(CurrentPage());
        UpdatePanel();
    } else {
        panelWidget->setEnabled(false);
    }
}

// Outside the custom spreadsheet mode nothing changes. On a skipped page the replot button, the
// split mode and manual row editing are disabled; without a current page they keep their state
// while the convert button is still worked out.
void CustomExcelPanel::UpdatePanel()
{
    BasicConversionDocument* doc = Document();
    if (!doc || !doc->IsInCustomSpreadsheetMode(nullptr))
        return;
    CustomExcelWidget* w = Widget();
    if (std::shared_ptr<BasicConversionPage> page = Page(CurrentPage())) {
        const bool skipped = page->IsSkipped(nullptr);
        w->replotButton->setEnabled(!skipped);
        // EmitSplitModeChanged compares the next choice with this value, so it has to follow the
        // page. The enum value serves directly as the index, so the entries of the box must stand
        // in the order of CEC::SplitMode.
        lastSplitMode = int(page->GetSplitMode(nullptr));
        w->splitModeBox->setCurrentIndex(lastSplitMode);
        w->splitModeBox->setEnabled(!skipped);
        // Kept wired: a change here triggers action 103 or 104.
        w->manualRowEditingBox->setChecked(!skipped && page->IsCustomHorizontalLinesEnabled(nullptr));
        w->manualRowEditingBox->setEnabled(!skipped);
    }
    // One range that is not skipped is enough, and only one page per range is asked. With ranges 1
    // to 4 and 5 to 9 and the first one skipped, p goes from 1 to 5 and the walk stops there if
    // page 5 is not skipped. A page that cannot be had ends the walk with the answer still false.
    bool convertible = false;
    const unsigned int count = doc->GetPageCount();
    for (unsigned int p = 1; p <= count;) {
        std::shared_ptr<BasicConversionPage> page = Page(p);
        if (!page)
            break;
        if (!page->IsSkipped(nullptr)) {
            convertible = true;
            break;
        }
        p = PageAfterRange(p, page->GetRange(nullptr));
    }
    w->convertButton->setEnabled(convertible);
    if (Action* save = RegistryAction(SaveExcelTemplateAction))
        save->setEnabled(convertible);
}

void CustomExcelPanel::UpdatePageRangeLabel(unsigned int pageNo)
{
    BasicConversionDocument* doc = Document();
    if (!doc || !doc->IsInCustomSpreadsheetMode(nullptr))
        return;
    // A page number of 0 or past the end leaves the label and both buttons as they were.
    std::shared_ptr<BasicConversionPage> page = Page(pageNo);
    if (!page)
        return;
    const CEC::PageRange range = page->GetRange(nullptr);
    // `view` needs no test here, because Document() gave a document and does so only with a view.
    MainDocViewPageItem* item = view->GetPageItem(pageNo);
    Widget()->SetCurrentPageRange(range, item ? item->GetCECRangeBackgroundColor() : QColor(Qt::transparent));
    // In a document of 10 pages a range of 1 to 10 cannot be extended, but 2 to 10 can. A range of
    // one page, such as 4 to 4, has nothing to exclude.
    panelWidget->extendButton->setEnabled(!(range.firstPage == 1 && range.lastPage == doc->GetPageCount()));
    panelWidget->excludeButton->setEnabled(range.firstPage != range.lastPage);
}

void CustomExcelPanel::UpdatePageRangeLabel()
{
    UpdatePageRangeLabel(CurrentPage());
}

QVector<CEC::PageRangeDialogItem> CustomExcelPanel::CreatePageRangeTableList() const
{
    BasicConversionDocument* doc = Document();
    return doc ? CreatePageRangeTableList(*doc) : QVector<CEC::PageRangeDialogItem>();
}

// Takes the tables of a range from the one page the walk lands on and steps over the rest of the
// range. Being static, it gets its pages from `doc` and not through Page(), which needs a view.
QVector<CEC::PageRangeDialogItem> CustomExcelPanel::CreatePageRangeTableList(const BasicConversionDocument& doc)
{
    QVector<CEC::PageRangeDialogItem> list;
    const unsigned int count = doc.GetPageCount();
    for (unsigned int p = 1; p <= count;) {
        // A page of another type ends the walk; the ranges gathered so far are still returned.
        std::shared_ptr<BasicConversionPage> page = std::dynamic_pointer_cast<BasicConversionPage>(doc.GetPage(p));
        if (!page)
            break;
        const CEC::PageRange range = page->GetRange(nullptr);
        CEC::PageRangeDialogItem item;
        item.firstPage = range.firstPage;
        item.lastPage = range.lastPage;
        const quint32 pageNo = page->GetPageNo();
        // Counts just the tables that are kept, while `section` holds the true index. With
        // sections 0, 1 and 2 and section 1 skipped, the names number sections 0 and 2 as 1 and 2.
        // Code that writes back has to use `section`, never the number in the name.
        int counter = 1;
        const quint64 sections = page->GetNumberOfSections(nullptr);
        for (quint64 s = 0; s < sections; ++s) {
            if (page->IsSectionSkipped(s, nullptr))
                continue;
            CEC::TableItem table;
            table.name = QStringLiteral("Table  %1").arg(counter++);
            table.section = s;
            table.pageNumber = pageNo;
            table.calcMode = page->GetHorizontalLinesCalcMode(s, nullptr);
            // The key column is asked for in this mode only; in the others the field keeps its
            // initial value.
            if (table.calcMode == CEC::KeyColumn)
                table.keyColumn = quint64(page->GetHorizontalLinesCalcKeyColumn(s, nullptr));
            table.shift = page->GetHorizontalLinesShift(s, nullptr);
            const quint64 left = page->GetVerticalLeftOffset(s);
            // Becomes the end of the loop below, one past the last column. With a left offset of 1
            // and a right offset of 4, the columns are 1 to 4 if column 4 is not a skipped one,
            // and 1 to 3 if it is.
            quint64 right = page->GetVerticalRightOffset(s);
            if (page->GetVerticalLineColumnType(s, right, nullptr) != CEC::SkippedColumn)
                ++right;
            for (quint64 c = left; c < right; ++c) {
                CEC::TableColumn column;
                column.index = quint32(c);
                column.type = page->GetVerticalLineColumnType(s, c, nullptr);
                // Marks the first and the last column of the span; in a table of one column that
                // column is both.
                column.borderColumn = c == left || c + 1 == right;
                table.columns.append(column);
            }
            item.tables.append(table);
        }
        list.append(item);
        p = PageAfterRange(p, range);
    }
    return list;
}

// More than a read: it makes the controls if there are none yet.
int CustomExcelPanel::GetSplitMode()
{
    return Widget()->splitModeBox->currentIndex();
}

void CustomExcelPanel::SetSplitMode(CEC::SplitMode mode)
{
    // GetSplitMode() has made the controls by the time it answers, so panelWidget can be used
    // below without a test.
    if (int(mode) == GetSplitMode())
        return;
    panelWidget->splitModeBox->setCurrentIndex(int(mode));
    // Moved along with the box, so that the user picking this same entry afterwards is not sent on
    // as a change.
    lastSplitMode = int(mode);
}

// Keeps at most one of the five tools checked: checking one unchecks the others, and unchecking
// one leaves the others alone. It finds the button through sender(), so a call that does not come
// from a signal of one of the five returns without effect.
void CustomExcelPanel::ButtonToggled(bool toggle)
{
    CustomExcelWidget* w = panelWidget;
    const QList<QAbstractButton*> tools = {w->addTableButton, w->addColumnsButton, w->addRowsButton,
                                           w->editHeaderButton, w->editFooterButton};
    auto* source = qobject_cast<QAbstractButton*>(sender());
    if (!tools.contains(source))
        return;
    if (source->isChecked() != toggle)
        source->setChecked(toggle);
    if (toggle)
        for (QAbstractButton* other : tools)
            if (other != source)
                other->setChecked(false);
}

// The box reports a choice even when the user picks the entry already selected. With lastSplitMode
// at 1, picking 1 again sends nothing and picking 2 sends one signal.
void CustomExcelPanel::EmitSplitModeChanged(int mode)
{
    if (mode == lastSplitMode)
        return;
    lastSplitMode = mode;
    emit SplitModeChanged(CEC::SplitMode(mode));
}

void CustomExcelPanel::ExcludeCurrentPageFromRange()
{
    const unsigned int p = CurrentPage();
    std::shared_ptr<BasicConversionPage> page = Page(p);
    CECDocController* controller = view ? view->GetCECDocController() : nullptr;
    if (!page || !controller)
        return;
    const CEC::PageRange range = page->GetRange(nullptr);
    // Asks for the current page alone: in a range of 3 to 6 with page 4 current the request is 4
    // to 4. The controls are not refreshed here but in OnPageRangeChanged, once the controller
    // reports the change.
    if (range.firstPage != range.lastPage)
        controller->ExcludeFromRangeRequested(CEC::PageRange{p, p});
}

// Hiding the footer ends its editing, while showing it does not start it. The signal is connected
// only after the controls were made, so panelWidget needs no test; the same holds for the header
// below.
void CustomExcelPanel::FooterVisibilityChanged(bool visibility)
{
    if (!visibility)
        panelWidget->editFooterButton->setChecked(false);
}

void CustomExcelPanel::HeaderVisibilityChanged(bool visibility)
{
    if (!visibility)
        panelWidget->editHeaderButton->setChecked(false);
}

void CustomExcelPanel::HideStackPanel()
{
    stack->hide();
    ApplyWidthRule();
}

// The row tools need both boxes checked: rows shown and manual editing on. This slot and the next
// each take their own box's new state from the argument and the other's from the control, so
// either one can switch the tools off.
void CustomExcelPanel::HorizontaLinesToggleChanged(bool toggle)
{
    SetRowToolsEnabled(toggle && panelWidget->manualRowEditingBox->isChecked());
    Trigger(toggle ? 101 : 102);
}

void CustomExcelPanel::ManualRowEditChanged(bool toggled)
{
    SetRowToolsEnabled(toggled && panelWidget->showRowsBox->isChecked());
    Trigger(toggled ? 103 : 104);
}

// The label uses the number from the signal, but UpdatePanel asks the view, so the view must
// already answer with the new page when it sends the signal.
void CustomExcelPanel::OnCurrentPageChanged(quint32 pageNo)
{
    UpdatePageRangeLabel(pageNo);
    UpdatePanel();
}

void CustomExcelPanel::OnExcelPanelActionToggled(bool toggle)
{
    if (toggle)
        ShowStackPanel();
    else
        HideStackPanel();
}

void CustomExcelPanel::OnHidePreviewActionTriggered()
{
    // Controls made later take the setting as they are made.
    if (panelWidget)
        SetShowPreviewQuietly(false);
}

void CustomExcelPanel::OnPageRangeChanged()
{
    UpdatePageRangeLabel(CurrentPage());
    UpdatePanel();
}

void CustomExcelPanel::OnShowPreviewActionTriggered()
{
    if (panelWidget)
        SetShowPreviewQuietly(true);
}

// Acts as a switch: a hidden stack opens at `index`, choosing the page already shown hides it, and
// another index just changes the page. isHidden() tells whether the stack itself was hidden, so a
// stack inside a dock that is not showing does not count as hidden.
void CustomExcelPanel::SetCurrentStackIndex(int index)
{
    if (stack->isHidden()) {
        stack->setCurrentIndex(index);
        stack->show();
        ApplyWidthRule();
    } else if (index == stack->currentIndex()) {
        stack->hide();
        ApplyWidthRule();
    } else {
        stack->setCurrentIndex(index);
    }
}

void CustomExcelPanel::ShowPreviewToggled(bool toggled)
{
    Trigger(toggled ? 108 : 107);
}

void CustomExcelPanel::ShowColumnTypeDialog()
{
    BasicConversionDocument* doc = Document();
    CECDocController* controller = view ? view->GetCECDocController() : nullptr;
    if (!doc || !controller)
        return;
    // Read before the dialog opens: the preview at the end is drawn for this range, whatever page
    // is current by then.
    const CEC::PageRange range = doc->GetPageRange(CurrentPage(), nullptr);
    ColumnTypesDialog dialog(this);
    // Ranges whose tables are all skipped are left out, as they have nothing to set.
    for (const CEC::PageRangeDialogItem& item : CreatePageRangeTableList())
        if (!item.tables.isEmpty())
            dialog.AddPageRangeItem(item);
    dialog.SetCurrentPageRange(range);
    // exec() runs an event loop in which the view can be destroyed. It is tested again before it
    // is used, as in the other dialogs below.
    if (dialog.exec() != QDialog::Accepted || !view)
        return;

    // Every type of the answer goes to the structure; the table items that
    // exist show it. A page without item, controller or table item is passed
    // over, so the structure never holds less than the answer. A refused
    // type ends the applying.
    const bool applied = ForEachTable(dialog.GetPageRangeItems(), [&](BasicConversionPage& page,
                                                                      const CEC::PageRangeDialogItem& item,
                                                                      const CEC::TableItem& table) {
        for (const CEC::TableColumn& column : table.columns) {
            Error error;
            // A refusal is shown to the user and ends the run over all ranges. The types written
            // before it stay written, and the preview is then not renewed.
            page.SetVerticalLineColumnType(table.section, column.index, column.type, &error);
            if (IsSet(error)) {
                view->SignalError(error);
                return false;
            }
            // The second condition matters only if lastPage is the largest unsigned value: ++p
            // would then wrap to 0, which the first condition alone would let through.
            for (unsigned int p = item.firstPage; p <= item.lastPage && p >= item.firstPage; ++p) {
                MainDocViewPageItem* pageItem = view->GetPageItem(p);
                CECPageController* pageController = pageItem ? pageItem->GetCECController() : nullptr;
                CECTableGraphicsItem* tableItem =
                    pageController ? pageController->GetCECTableItem(table.section) : nullptr;
                if (tableItem)
                    tableItem->SetColumnType(table.section, column.index, column.type);
            }
        }
        return true;
    });
    if (!applied)
        return;
    const CEC::DocumentSettings* settings = doc->GetCECDocumentSettings();
    if (!settings || !Options::GetInstance()->GetCustomExcelPreviewVisible())
        return;
    // With the limit on, only the current page's preview is renewed; otherwise the controller does
    // the whole range.
    if (settings->previewLimitedToCurrentPage) {
        MainDocViewPageItem* current = view->GetPageItem(CurrentPage());
        if (CECPageController* pageController = current ? current->GetCECController() : nullptr)
            pageController->UpdateTablePreview();
    } else {
        controller->DoTablePreview(range);
    }
}

void CustomExcelPanel::ShowExtendPageRangeDialog()
{
    std::shared_ptr<BasicConversionPage> page = Page(CurrentPage());
    CECDocController* controller = view ? view->GetCECDocController() : nullptr;
    if (!page || !controller)
        return;
    const CEC::PageRange range = page->GetRange(nullptr);
    ExtendPageRangeDialog dialog(range.firstPage, range.lastPage, page->GetPageNo(), 1, view->GetPageCount(), view);
    if (dialog.exec() != QDialog::Accepted || !view)
        return;
    // Sends only the request, with the source page and the bounds as the dialog answers them. The
    // label and buttons follow when the controller reports changed ranges.
    controller->CopyStructureToPagesRequested(dialog.GetSourcePageNo(), quint32(dialog.GetStartPage()),
                                              quint32(dialog.GetEndPage()));
}

void CustomExcelPanel::ShowHeaderFooterSettingsDialog()
{
    // Kept across the dialog, so the answer goes to the page the dialog was opened for even if
    // another page has become current. The shared pointer keeps that page alive meanwhile.
    const unsigned int p = CurrentPage();
    std::shared_ptr<BasicConversionPage> page = Page(p);
    if (!page)
        return;
    HeaderFooterSettingsDialog dialog(page->GetUseHeader(nullptr), page->GetUseFooter(nullptr),
                                      page->GetShowFirstHeader(nullptr), page->GetShowLastFooter(nullptr), this);
    if (dialog.exec() != QDialog::Accepted || !view)
        return;
    MainDocViewPageItem* item = view->GetPageItem(p);
    // Showing or hiding the header and footer goes through the page controller and is left out
    // when there is none. The choices for the first header and last footer are written to the page
    // in either case.
    if (CECPageController* pageController = item ? item->GetCECController() : nullptr) {
        pageController->ShowHeader(dialog.GetHeaderEnabled(), false);
        pageController->ShowFooter(dialog.GetFooterEnabled());
    }
    page->SetShowFirstHeader(dialog.GetKeepFirstHeader(), nullptr);
    page->SetShowLastFooter(dialog.GetKeepLastFooter(), nullptr);
}

void CustomExcelPanel::ShowHorizontalLineCalcSettingsDialog()
{
    BasicConversionDocument* doc = Document();
    if (!doc)
        return;
    RowSettingsDialog dialog(this);
    for (const CEC::PageRangeDialogItem& item : CreatePageRangeTableList())
        if (!item.tables.isEmpty())
            dialog.AddPageRangeItem(item);
    dialog.SetCurrentPageRange(doc->GetPageRange(CurrentPage(), nullptr));
    if (dialog.exec() != QDialog::Accepted || !view)
        return;
    // Ranges with custom row lines take their settings only through a
    // recalculation of those lines (the engine refuses them otherwise, and
    // refuses a recalculation of a range without them): one request carries
    // every such range. The other ranges are written at once; the first
    // refusal is reported once, after all.
    QVector<CEC::PageRangeDialogItem> custom;
    QVector<CEC::PageRangeDialogItem> written;
    // An item whose page cannot be had lands in `written`, where ForEachTable passes it over, so
    // the request never carries it.
    for (const CEC::PageRangeDialogItem& item : dialog.GetPageRangeItems()) {
        std::shared_ptr<BasicConversionPage> page = Page(item.firstPage);
        if (page && page->IsCustomHorizontalLinesEnabled(nullptr))
            custom.append(item);
        else
            written.append(item);
    }
    CECDocController* controller = view->GetCECDocController();
    Error firstRefusal;
    // The function answers true even after a refusal, so the remaining tables still get their
    // settings; ShowColumnTypeDialog, in contrast, stops at the first refusal.
    ForEachTable(written, [&](BasicConversionPage& page, const CEC::PageRangeDialogItem&, const CEC::TableItem& table) {
        Error error;
        page.SetHorizontalLinesCalcParams(table.section, table.calcMode, table.keyColumn, qint32(table.shift), &error);
        if (IsSet(error) && !IsSet(firstRefusal))
            firstRefusal = error;
        return true;
    });
    if (IsSet(firstRefusal))
        view->SignalError(firstRefusal);
    // Without a controller the settings written above stay in place; only the refresh and the
    // recalculation are left out.
    if (!controller)
        return;
    // With no custom range there is nothing to recalculate, so a refresh of all row lines
    // completes the work and no request is started.
    if (custom.isEmpty()) {
        controller->UpdateAllHorizontalLines();
        return;
    }
    // Row lines shown: the written ranges' lines are shown anew before the
    // request starts (it keeps the document busy until it ends).
    const CEC::DocumentSettings* settings = doc->GetCECDocumentSettings();
    if (settings && settings->horizontalLinesShown) {
        for (const CEC::PageRangeDialogItem& item : written)
            for (unsigned int p = item.firstPage; p <= item.lastPage && p >= item.firstPage; ++p) {
                MainDocViewPageItem* pageItem = view->GetPageItem(p);
                if (CECPageController* pageController = pageItem ? pageItem->GetCECController() : nullptr)
                    pageController->ReloadHorizontalLinesForAllTables();
            }
    }
    controller->RecalculateHorizontalLines(custom);
}

void CustomExcelPanel::ShowStackPanel()
{
    stack->show();
    ApplyWidthRule();
}

void CustomExcelPanel::CancelCustomExcel()
{
    // Back to 0, so that until UpdatePanel reads the mode from a page again, a choice is compared
    // with entry 0 and not with the mode of the cancelled session.
    lastSplitMode = 0;
    Trigger(96);
}

} // namespace KWB
} // namespace Corvanta
