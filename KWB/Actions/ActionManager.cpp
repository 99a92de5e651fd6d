#include "KWB/Actions/ActionManager.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ExcelAction.h"
#include "KWB/Model/BasicDocument.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/ConversionSelectionController.h"
#include "KWB/Conversion/Model/DocumentSettings.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/SearchTextController.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Options/Model/Options.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/UndoStack.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Widgets/ActionGroup.h"

#include <QSignalMapper>

#include <iterator>

namespace Corvanta {
namespace KWB {

namespace {

// The creation order, which is also the order in which the actions register
// with the mode manager.
const unsigned int kCreationOrder[] = {
    51,  52,  53,  54,  55,  0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  82,  14,  15,
    16,  17,  18,  19,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,
    42,  43,  44,  45,  46,  47,  48,  49,  50,  56,  57,  58,  59,  61,  62,  63,  64,  65,  66,  67,  68,  70,
    20,  71,  72,  73,  74,  75,  76,  78,  79,  80,  81,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,
    98,  99,  100, 95,  94,  96,  97,  101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 115, 113, 114,
    116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137,
    141, 138, 139, 140, 169, 142, 143, 170, 171, 144, 145, 172, 146, 173, 174, 175, 176, 179, 180, 178, 177, 147,
    148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 181,
    182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203,
    204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219, 226, 227, 228, 229, 230, 231,
    232, 233, 234, 235, 241, 242, 243, 244, 220, 221, 222, 223, 224, 225, 245, 246, 247, 248, 249, 250, 251, 252,
    253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 271, 272, 273,
};
static_assert(std::size(kCreationOrder) == 263, "263 commands");

constexpr unsigned int kFormFieldGroup = 0;
constexpr unsigned int kAnnotationGroup = 1;
constexpr unsigned int kSpreadsheetGroup = 3;

// The one place that sets First/Previous/Next/Last from a view's page: off
// on the first page, respectively the last. `only` restricts it to one of
// the four.
void ApplyPageNavigation(ActionManager* registry, const MainDocView* view, const Action* only = nullptr)
{
    const quint32 pages = view ? view->GetPageCount() : 0;
    const quint32 page = view ? view->GetCurrentPageNo() : 0;
    const bool back = view && page > 1;
    const bool forward = view && page >= 1 && page < pages;
    for (unsigned int id : {FirstPageAction, PreviousPageAction, LastPageAction, NextPageAction}) {
        Action* action = registry->GetAction(id);
        if (action && (!only || only == action))
            action->SetEnabled(id == FirstPageAction || id == PreviousPageAction ? back : forward);
    }
}

bool IsSpreadsheetTool(unsigned int id)
{
    return (id >= AddTableToolAction && id <= DeleteRowToolAction) ||
           (id >= EditHeaderToolAction && id <= NoSpreadsheetToolAction);
}

// The commands whose mode changes re-apply their selection-dependent state.
bool IsSelectionDependentConversion(unsigned int id)
{
    return id == CopyAsTextAction || (id >= ExcelConversionAction && id <= PowerPointConversionAction) ||
           (id >= OpenOfficeConversionAction && id <= TextConversionAction) || id == ImagesConversionAction;
}

// Custom spreadsheet tools by value (0 to 9), in the order they are mapped.
struct ToolMapping {
    unsigned int action;
    int value;
};
const ToolMapping kSpreadsheetTools[] = {
    {ColumnLinesToolAction, 1},  {RowLinesToolAction, 2},   {EraseColumnLineToolAction, 3}, {EraseRowLineToolAction, 4},
    {DeleteColumnToolAction, 5}, {DeleteRowToolAction, 6},  {EditFooterToolAction, 8},      {EditHeaderToolAction, 9},
    {AddTableToolAction, 0},     {DeleteTableToolAction, 7}};
// Form-field tools by value (ToolValues.h), from the first tool action on.
const ToolMapping kFormFieldTools[] = {
    {FirstFormFieldToolAction + 0, FormToolTextField},   {FirstFormFieldToolAction + 1, FormToolCheckBox},
    {FirstFormFieldToolAction + 2, FormToolRadioButton}, {FirstFormFieldToolAction + 5, FormToolPushButton},
    {FirstFormFieldToolAction + 4, FormToolDropDown},    {FirstFormFieldToolAction + 3, FormToolListBox}};

// Annotation tool value to action: 1 to 40 follow the first tool in order;
// then the selection, no-operation and delete-all entries. 0 for other
// values.
unsigned int AnnotationToolAction(int value)
{
    if (value >= 1 && value <= 40)
        return FirstAnnotationToolAction - 1 + static_cast<unsigned int>(value);
    switch (value) {
    case AnnotToolSelection:
        return SelectionToolAction;
    case AnnotToolNoOperation:
        return NoAnnotationToolAction;
    case AnnotToolDeleteAll:
        return DeleteAllAnnotationsAction;
    default:
        return 0;
    }
}

} // namespace

ActionManager* ActionManager::s_instance = nullptr;

ActionManager* ActionManager::GetInstance(ModeManager* manager)
{
    if (!s_instance)
        s_instance = new ActionManager(manager);
    return s_instance;
}

ActionManager* ActionManager::GetExistingInstance()
{
    return s_instance;
}

void ActionManager::Destroy()
{
    ActionManager* instance = s_instance;
    s_instance = nullptr;
    delete instance;
}

ActionManager::ActionManager(ModeManager* manager) : QObject(nullptr)
{
    RegisterToolMetaTypes();
    RegisterInteractionModeMetaTypes();
    InitActions(manager);
    MapAnnotationActions();
    MapCustomExcelConversionActions();
    SetupModes();
}

ActionManager::~ActionManager()
{
    for (QSignalMapper* mapper : m_mappers)
        delete mapper;
    m_mappers.clear();
    m_actions.clear();
    // QObject deletes the remaining children, actions and groups, in the
    // order of their creation.
}

Action* ActionManager::GetAction(unsigned int identifier) const
{
    return m_actions.value(identifier, nullptr);
}

Action* ActionManager::CreateAction(unsigned int identifier, ModeManager* manager)
{
    Action* action =
        identifier == ExcelConversionAction ? new ExcelAction(manager, this) : new Action(manager, identifier, this);
    m_actions.insert(identifier, action);
    return action;
}

void ActionManager::DeleteActions()
{
    const QMap<unsigned int, Action*> actions = m_actions;
    m_actions.clear();
    for (Action* action : actions)
        delete action;
}

void ActionManager::InitActions(ModeManager* manager)
{
    ActionGroup* spreadsheetTools = nullptr;
    ActionGroup* annotationTools = nullptr;
    ActionGroup* lineCaps = nullptr;
    ActionGroup* lineJoins = nullptr;
    ActionGroup* shapeCreators = nullptr;
    const auto join = [](Action* action, ActionGroup* group) {
        action->setCheckable(true);
        group->AddAction(action);
    };

    for (unsigned int id : kCreationOrder) {
        Action* action = CreateAction(id, id == ExitAction ? nullptr : manager);

        if (IsSelectionDependentConversion(id))
            connect(action, &Action::InteractionModeChanged, this, &ActionManager::OnActionInteractionModeChanged);
        // After a page command has applied its mode row, the current view's
        // page corrects it (without a view the row stands: no document, off).
        if (id >= FirstPageAction && id <= LastPageAction)
            connect(action, &Action::InteractionModeChanged, this, [this, action] {
                if (MainDocView* view = CurrentView())
                    ApplyPageNavigation(this, view, action);
            });
        if (IsSpreadsheetTool(id))
            join(action, spreadsheetTools);
        else if (id >= FirstAnnotationToolAction && id <= LastAnnotationToolAction)
            join(action, annotationTools);
        else if (id >= FirstLineCapAction && id <= LastLineCapAction)
            join(action, lineCaps);
        else if (id >= FirstLineJoinAction && id <= LastLineJoinAction)
            join(action, lineJoins);
        else if (id >= FirstShapeCreatorAction && id <= LastShapeCreatorAction)
            join(action, shapeCreators);

        switch (id) {
        case SinglePageViewAction:
        case SinglePageContinuousViewAction:
        case TwoPageViewAction:
        case ExcelPanelAction:
        case ExcelPreviewToggleAction:
        case TokenBoldAction:
        case TokenItalicAction:
        case TokenUnderlineAction:
            action->setCheckable(true);
            break;
        case TwoPageContinuousViewAction:
            action->setCheckable(true);
            GetAction(SinglePageContinuousViewAction)->setChecked(true);
            break;
        case UnshownConversionAction:
            spreadsheetTools = new ActionGroup(this);
            break;
        case ShowExcelPreviewAction:
            GetAction(RotateInEditingModeAction)->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
            GetAction(SelectAreaAction)->setCheckable(true);
            break;
        case PdfCreationProgressAction:
            action->SetEnabled(false);
            break;
        case CancelAddingFormFieldAction:
            annotationTools = new ActionGroup(this);
            break;
        case LineStyleAction:
            lineCaps = new ActionGroup(this);
            lineJoins = new ActionGroup(this);
            break;
        case LastContentAndLayoutAction:
            shapeCreators = new ActionGroup(this);
            break;
        default:
            break;
        }
    }

    struct StampText {
        unsigned int id;
        const char* text;
    };
    static const StampText kStamps[] = {
        {147, QT_TR_NOOP("Approved")},
        {148, QT_TR_NOOP("Completed")},
        {149, QT_TR_NOOP("Confidential")},
        {150, QT_TR_NOOP("Draft")},
        {151, QT_TR_NOOP("Final")},
        {153, QT_TR_NOOP("For Public Release")},
        {154, QT_TR_NOOP("Information Only")},
        {155, QT_TR_NOOP("Not Approved")},
        {156, QT_TR_NOOP("Not For Public Release")},
        {157, QT_TR_NOOP("Preliminary Results")},
        {158, QT_TR_NOOP("Void")},
        {159, QT_TR_NOOP("Rejected")},
        {160, QT_TR_NOOP("Accepted")},
        {161, QT_TR_NOOP("Inital Here")},
        {162, QT_TR_NOOP("Sign Here")},
        {163, QT_TR_NOOP("Witness")},
        {164, QT_TR_NOOP("Aproved")},
        {165, QT_TR_NOOP("Confidential")},
        {166, QT_TR_NOOP("Received")},
        {167, QT_TR_NOOP("Reviewed")},
        {168, QT_TR_NOOP("Revised")},
        {181, QT_TR_NOOP("Stamp")},
    };
    for (const StampText& stamp : kStamps)
        GetAction(stamp.id)->setText(tr(stamp.text));
    GetAction(ForCommentStampAction)->setText(QStringLiteral("For Comment"));
}

QSignalMapper* ActionManager::GetMapper(unsigned int group)
{
    auto found = m_mappers.find(group);
    if (found == m_mappers.end())
        found = m_mappers.insert(group, nullptr);
    return found.value();
}

void ActionManager::MapAction(unsigned int identifier, unsigned int group, unsigned int value)
{
    QSignalMapper*& mapper = m_mappers[group];
    if (!mapper)
        mapper = new QSignalMapper(this);
    if (Action* action = GetAction(identifier))
        mapper->setMapping(action, static_cast<int>(value));
}

void ActionManager::MapAnnotationActions()
{
    std::vector<std::pair<unsigned int, int>> tools;
    for (int value = 1; value <= AnnotToolDeleteAll; ++value)
        if (const unsigned int id = AnnotationToolAction(value))
            tools.emplace_back(id, value);
    for (const auto& [id, value] : tools)
        MapAction(id, kAnnotationGroup, static_cast<unsigned int>(value));
    QSignalMapper* mapper = m_mappers.value(kAnnotationGroup);
    for (const auto& tool : tools)
        if (Action* action = GetAction(tool.first))
            connect(action, &QAction::toggled, mapper, qOverload<>(&QSignalMapper::map));
    connect(mapper, &QSignalMapper::mappedInt, this, &ActionManager::CastAnnotationSignalId);
}

void ActionManager::MapCustomExcelConversionActions()
{
    for (const ToolMapping& tool : kSpreadsheetTools)
        MapAction(tool.action, kSpreadsheetGroup, static_cast<unsigned int>(tool.value));
    QSignalMapper* mapper = m_mappers.value(kSpreadsheetGroup);
    for (const ToolMapping& tool : kSpreadsheetTools)
        if (Action* action = GetAction(tool.action))
            connect(action, &QAction::toggled, mapper, qOverload<>(&QSignalMapper::map));
    connect(mapper, &QSignalMapper::mappedInt, this, &ActionManager::CastCustomExcelConversionAction);

    if (Action* toggle = GetAction(ExcelPreviewToggleAction))
        connect(toggle, &QAction::toggled, this, &ActionManager::ExcelPreviewActionToggled);
    if (Action* hide = GetAction(HideExcelPreviewAction))
        connect(hide, &QAction::triggered, this, &ActionManager::ExcelHidePreviewWidgetActionTriggered);
    if (Action* show = GetAction(ShowExcelPreviewAction))
        connect(show, &QAction::triggered, this, &ActionManager::ExcelShowPreviewWidgetActionTriggered);
}

void ActionManager::MapFormFieldActions()
{
    for (const ToolMapping& tool : kFormFieldTools)
        MapAction(tool.action, kFormFieldGroup, static_cast<unsigned int>(tool.value));
    QSignalMapper* mapper = m_mappers.value(kFormFieldGroup);
    for (const ToolMapping& tool : kFormFieldTools)
        if (Action* action = GetAction(tool.action))
            connect(action, &QAction::triggered, mapper, qOverload<>(&QSignalMapper::map), Qt::UniqueConnection);
    connect(mapper, &QSignalMapper::mappedInt, this, &ActionManager::CastFormSignalId, Qt::UniqueConnection);
}

void ActionManager::CastAnnotationSignalId(int value)
{
    const unsigned int id = AnnotationToolAction(value);
    Action* action = id ? GetAction(id) : nullptr;
    if (!action)
        return;
    if (action->isChecked())
        emit AnnotationToolChanged(static_cast<ANNOTATION_TOOL>(value));
    // Read again: a receiver may have changed the tool meanwhile.
    action = GetAction(id);
    if (action && !action->isChecked() && id != SelectionToolAction)
        emit AnnotationToolChanged(AnnotToolSelection);
}

void ActionManager::CastFormSignalId(int value)
{
    emit FormFieldToolChanged(static_cast<FormFieldTool>(value));
}

void ActionManager::CastCustomExcelConversionAction(int value)
{
    unsigned int id = 0;
    for (const ToolMapping& tool : kSpreadsheetTools)
        if (tool.value == value)
            id = tool.action;
    Action* action = id ? GetAction(id) : nullptr;
    if (!action)
        return;
    if (action->isChecked())
        emit CustomExcelToolChanged(static_cast<CEC::Tool>(value));
    action = GetAction(id);
    if (action && !action->isChecked())
        emit CustomExcelToolChanged(CEC::ToolNone);
}

void ActionManager::SetPreviewChecked(bool checked)
{
    Action* toggle = GetAction(ExcelPreviewToggleAction);
    if (!toggle)
        return;
    disconnect(toggle, &QAction::toggled, this, &ActionManager::ExcelPreviewActionToggled);
    toggle->setChecked(checked);
    connect(toggle, &QAction::toggled, this, &ActionManager::ExcelPreviewActionToggled);
}

void ActionManager::ExcelHidePreviewWidgetActionTriggered()
{
    SetPreviewChecked(false);
}

void ActionManager::ExcelShowPreviewWidgetActionTriggered()
{
    SetPreviewChecked(true);
}

void ActionManager::ExcelPreviewActionToggled(bool toggle)
{
    if (Action* command = GetAction(toggle ? ShowExcelPreviewAction : HideExcelPreviewAction))
        command->activate(QAction::Trigger);
}

template <typename Sender, typename Signal, typename Receiver, typename Slot>
void ActionManager::Bind(Sender* sender, Signal signal, Receiver* receiver, Slot slot)
{
    // A view without the controller (a text document has no spreadsheet
    // controller, for example) gets no connection for it.
    if (!sender || !receiver)
        return;
    const QMetaObject::Connection connection = connect(sender, signal, receiver, slot);
    if (connection)
        m_viewConnections.append(connection);
}

void ActionManager::SetEnabledOf(unsigned int identifier, bool enabled)
{
    if (Action* action = GetAction(identifier))
        action->SetEnabled(enabled);
}

void ActionManager::DocumentChange(MainDocView* previous, MainDocView* current)
{
    Q_UNUSED(previous);
    // Every connection made for the previous view goes, whatever became of
    // its controllers since.
    for (const QMetaObject::Connection& connection : m_viewConnections)
        disconnect(connection);
    m_viewConnections.clear();

    m_currentView = current;
    m_currentViewGuard = current;
    if (!current)
        return;

    auto* doc = qobject_cast<BasicConversionDocument*>(current->GetDoc());
    ConversionSelectionController* selection = current->GetConversionSelectionController();
    SearchTextController* search = current->GetSearchTextController();
    CECDocController* spreadsheet = current->GetCECDocController();
    AnnotationController* annotations = current->GetAnnotationController();

    if (Action* area = GetAction(SelectAreaAction))
        area->setChecked(selection && selection->IsAreaSelection());
    const quint32 pages = current->GetPageCount();
    SetEnabledOf(DeletePagesAction, pages > 1);
    SetEnabledOf(MovePagesAction, pages > 1);
    SetEnabledOf(ResizePagesAction, true);
    SetEnabledOf(ScalePagesAction, true);
    SetEnabledOf(RotatePagesAction, true);
    ApplyPageNavigation(this, current);

    using Selection = ConversionSelectionController;
    Bind(current, &BasicDocView::CurrentPageNoChanged, this, &ActionManager::UpdateDocumentNavigationActions);
    Bind(GetAction(SelectPageRangeAction), &QAction::triggered, selection, &Selection::SelectPageRange);
    Bind(GetAction(SelectAllPagesAction), &QAction::triggered, selection, &Selection::SelectAll);
    Bind(GetAction(SelectAllOnPageAction), &QAction::triggered, selection, &Selection::SelectCurrentPage);
    Bind(GetAction(DeselectAllAction), &QAction::triggered, selection, &Selection::DeselectAll);
    Bind(GetAction(DeselectLastAction), &QAction::triggered, selection, &Selection::DeselectLast);
    Bind(GetAction(PreviousPageAction), &QAction::triggered, current, &BasicDocView::GoToPreviousPage);
    Bind(GetAction(NextPageAction), &QAction::triggered, current, &BasicDocView::GoToNextPage);
    Bind(GetAction(FirstPageAction), &QAction::triggered, current, &BasicDocView::GoToFirstPage);
    Bind(GetAction(LastPageAction), &QAction::triggered, current, &BasicDocView::GoToLastPage);
    Bind(GetAction(RotateViewClockwiseAction), &QAction::triggered, current, &BasicDocView::RotateCW);
    Bind(GetAction(RotateViewCounterclockwiseAction), &QAction::triggered, current, &BasicDocView::RotateCCW);

    // The preview toggle keeps exactly one connection, to this registry; it
    // is not tied to the view and so is not in the list.
    if (Action* toggle = GetAction(ExcelPreviewToggleAction)) {
        disconnect(toggle, &QAction::toggled, nullptr, nullptr);
        toggle->setChecked(Options::GetInstance()->GetCustomExcelPreviewVisible());
        connect(toggle, &QAction::toggled, this, &ActionManager::ExcelPreviewActionToggled);
    }

    if (doc && doc->GetCECDocumentSettings()) {
        const int tool = int(doc->GetCECDocumentSettings()->tool);
        unsigned int id = tool == int(CEC::ToolNone) ? unsigned(NoSpreadsheetToolAction) : 0u;
        for (const ToolMapping& mapping : kSpreadsheetTools)
            if (mapping.value == tool)
                id = mapping.action;
        if (Action* action = id ? GetAction(id) : nullptr)
            action->setChecked(true);
    }

    Bind(GetAction(SelectAreaAction), &QAction::toggled, selection, &Selection::SetAreaSelection);
    Bind(GetAction(SearchAction), &QAction::triggered, search, &SearchTextController::OnSearchStart);
    Bind(GetAction(SearchNextAction), &QAction::triggered, search, &SearchTextController::OnSearchNext);

    using Spreadsheet = CECDocController;
    Bind(this, &ActionManager::CustomExcelToolChanged, spreadsheet, &Spreadsheet::SetTool);
    Bind(qobject_cast<ExcelAction*>(GetAction(ExcelConversionAction)), &ExcelAction::CustomConvertToExcel, spreadsheet,
         &Spreadsheet::ConvertToExcel);
    Bind(GetAction(CustomExcelConvertAction), &QAction::triggered, spreadsheet, &Spreadsheet::ConvertToExcel);
    Bind(GetAction(RecalculateColumnLinesAction), &QAction::triggered, spreadsheet,
         &Spreadsheet::RecalculateVerticalLines);
    Bind(GetAction(LeaveCustomExcelAction), &QAction::triggered, spreadsheet,
         &Spreadsheet::DeactivateCustomExcelConversion);
    Bind(GetAction(ShowHorizontalLinesAction), &QAction::triggered, spreadsheet, &Spreadsheet::ShowHorizontalLines);
    Bind(GetAction(HideHorizontalLinesAction), &QAction::triggered, spreadsheet, &Spreadsheet::OnHideHorizontalLines);
    Bind(GetAction(CustomHorizontalLinesOnAction), &QAction::triggered, spreadsheet,
         qOverload<>(&Spreadsheet::EnableCustomHorizontaLines));
    Bind(GetAction(CustomHorizontalLinesOffAction), &QAction::triggered, spreadsheet,
         &Spreadsheet::OnDisableCustomHorizontalLines);
    Bind(GetAction(UpdateTablePreviewAction), &QAction::triggered, spreadsheet, &Spreadsheet::UpdateTablePreview);
    Bind(GetAction(ShowExcelPreviewAction), &QAction::triggered, spreadsheet, &Spreadsheet::SetPreviewDockSettingShown);
    Bind(GetAction(HideExcelPreviewAction), &QAction::triggered, spreadsheet,
         &Spreadsheet::SetPreviewDockSettingHidden);
    Bind(this, &ActionManager::AnnotationToolChanged, annotations, &AnnotationController::SetTool);

    auto* basic = qobject_cast<BasicDocument*>(current->GetDoc());
    if (doc && basic && basic->GetDocumentInteractionMode() == DocumentInteractionMode::Conversion &&
        basic->GetDocumentInteractionSubMode() == DocumentInteractionSubMode::Conversion) {
        const bool selected = doc->HasSelectionSet();
        for (unsigned int id :
             {ExcelConversionAction, WordStandardConversionAction, WordFramesConversionAction,
              WordTextOnlyConversionAction, PowerPointConversionAction, HtmlConversionAction, AutoCadConversionAction,
              TextConversionAction, ImagesConversionAction, OpenOfficeConversionAction})
            SetEnabledOf(id, id == WordTextOnlyConversionAction
                                 ? selected && ConversionOptions::GetInstance()->GetMSWordFormat() != 2
                                 : selected);
    }

    UpdateDeselectActions(doc && doc->CanDeselectLast());
    Bind(doc, &BasicConversionDocument::CanDeselectLastChanged, this, &ActionManager::UpdateDeselectActions);

    if (current->GetDoc() && current->GetDoc()->GetType() == 0) {
        UndoStack* undo = current->GetUndoStack();
        Bind(GetAction(UndoAction), &QAction::triggered, undo, &UndoStack::Undo);
        Bind(GetAction(RedoAction), &QAction::triggered, undo, &UndoStack::Redo);
        Bind(undo, &UndoStack::CanRedoChanged, this, &ActionManager::SetRedoActionEnabled);
        Bind(undo, &UndoStack::CanUndoChanged, this, &ActionManager::SetUndoActionEnabled);
        Bind(undo, &UndoStack::CleanChanged, this, &ActionManager::SetSaveActionsDisabled);
        SetEnabledOf(UndoAction, undo && undo->CanUndo());
        SetEnabledOf(RedoAction, undo && undo->CanRedo());
        const bool modified = current->IsDocumentModified();
        SetEnabledOf(SaveAction, modified);
        SetEnabledOf(SaveAsAction, modified);
        SetEnabledOf(DocumentInformationAction, true);
        SetEnabledOf(ViewerPreferencesAction, true);
    } else {
        for (unsigned int id :
             {UndoAction, RedoAction, SaveAction, SaveAsAction, DocumentInformationAction, ViewerPreferencesAction})
            SetEnabledOf(id, false);
    }
}

void ActionManager::OnActionInteractionModeChanged(DocumentInteractionMode mode, DocumentInteractionSubMode subMode)
{
    if (mode != DocumentInteractionMode::Conversion || subMode != DocumentInteractionSubMode::Conversion)
        return;
    MainDocView* view = CurrentView();
    auto* doc = view ? qobject_cast<BasicConversionDocument*>(view->GetDoc()) : nullptr;
    const bool selected = doc && doc->HasSelectionSet();
    QObject* origin = sender();
    for (unsigned int id :
         {ExcelConversionAction, WordStandardConversionAction, WordFramesConversionAction, WordTextOnlyConversionAction,
          PowerPointConversionAction, HtmlConversionAction, AutoCadConversionAction, TextConversionAction,
          CopyAsTextAction, ImagesConversionAction, OpenOfficeConversionAction}) {
        Action* action = GetAction(id);
        if (action && action == origin)
            action->SetEnabled(selected);
    }
}

void ActionManager::UpdateDeselectActions(bool canDeselect)
{
    SetEnabledOf(DeselectLastAction, canDeselect);
    SetEnabledOf(DeselectAllAction, canDeselect);
}

void ActionManager::UpdateDocumentNavigationActions()
{
    if (auto* view = qobject_cast<MainDocView*>(sender()))
        ApplyPageNavigation(this, view);
}

void ActionManager::SetSaveActionsEnabled(bool enabled)
{
    SetEnabledOf(SaveAction, enabled);
    SetEnabledOf(SaveAsAction, enabled);
}

void ActionManager::SetUndoActionEnabled(bool enabled)
{
    SetEnabledOf(UndoAction, enabled);
}

void ActionManager::SetRedoActionEnabled(bool enabled)
{
    SetEnabledOf(RedoAction, enabled);
}

void ActionManager::SetSaveActionsDisabled(bool disabled)
{
    MainDocView* view = CurrentView();
    const bool modified = view && qobject_cast<PdfDocument*>(view->GetDoc()) && view->IsDocumentModified();
    for (unsigned int id : {SaveAction, SaveAsAction})
        if (Action* action = GetAction(id))
            action->SetEnabled(!(disabled && !modified));
}

void ActionManager::SetUndoActionDisabled(bool disabled)
{
    SetEnabledOf(UndoAction, !disabled);
}

void ActionManager::SetRedoActionDisabled(bool disabled)
{
    SetEnabledOf(RedoAction, !disabled);
}

} // namespace KWB
} // namespace Corvanta
