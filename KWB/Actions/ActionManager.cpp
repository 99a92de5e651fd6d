#include "KWB/Actions/ActionManager.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ExcelAction.h"
#include "KWB/BasicDocument.h"
#include "KWB/Conversion/BasicConversionDocument.h"
#include "KWB/Conversion/ConversionSelectionController.h"
#include "KWB/Conversion/DocumentSettings.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/SearchTextController.h"
#include "KWB/Options/ConversionOptions.h"
#include "KWB/Options/Options.h"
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

constexpr unsigned int kExcelActionId = 72;
constexpr unsigned int kExitActionId = 11;
constexpr unsigned int kPreviewToggleId = 49;
constexpr unsigned int kHidePreviewId = 107;
constexpr unsigned int kShowPreviewId = 108;
constexpr unsigned int kSelectionToolId = 179;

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
    for (unsigned int id : {25u, 26u, 28u, 27u}) {
        Action* action = registry->GetAction(id);
        if (action && (!only || only == action))
            action->SetEnabled(id <= 26 ? back : forward);
    }
}

bool IsSpreadsheetTool(unsigned int id)
{
    return (id >= 86 && id <= 93) || (id >= 98 && id <= 100);
}

// The commands whose mode changes re-apply their selection-dependent state.
bool IsSelectionDependentConversion(unsigned int id)
{
    return id == 82 || (id >= 72 && id <= 76) || (id >= 78 && id <= 81) || id == 83;
}

// Custom spreadsheet tools by value (0 to 9), in the order they are mapped.
struct ToolMapping {
    unsigned int action;
    int value;
};
const ToolMapping kSpreadsheetTools[] = {{89, 1}, {88, 2}, {91, 3}, {90, 4}, {92, 5},
                                         {93, 6}, {99, 8}, {98, 9}, {86, 0}, {87, 7}};
const ToolMapping kFormFieldTools[] = {{110, 0}, {111, 1}, {112, 2}, {115, 3}, {114, 4}, {113, 5}};

// Annotation tool value to action: 1 to 40 are 136 + value; then the
// selection, no-operation and delete-all entries. 0 for other values.
unsigned int AnnotationToolAction(int value)
{
    if (value >= 1 && value <= 40)
        return 136 + static_cast<unsigned int>(value);
    switch (value) {
    case 42:
        return 179;
    case 43:
        return 180;
    case 44:
        return 178;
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
        identifier == kExcelActionId ? new ExcelAction(manager, this) : new Action(manager, identifier, this);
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
        Action* action = CreateAction(id, id == kExitActionId ? nullptr : manager);

        if (IsSelectionDependentConversion(id))
            connect(action, &Action::InteractionModeChanged, this, &ActionManager::OnActionInteractionModeChanged);
        // After a page command has applied its mode row, the current view's
        // page corrects it (without a view the row stands: no document, off).
        if (id >= 25 && id <= 28)
            connect(action, &Action::InteractionModeChanged, this, [this, action] {
                if (MainDocView* view = CurrentView())
                    ApplyPageNavigation(this, view, action);
            });
        if (IsSpreadsheetTool(id))
            join(action, spreadsheetTools);
        else if (id >= 137 && id <= 181)
            join(action, annotationTools);
        else if (id >= 212 && id <= 214)
            join(action, lineCaps);
        else if (id >= 215 && id <= 217)
            join(action, lineJoins);
        else if (id >= 220 && id <= 225)
            join(action, shapeCreators);

        switch (id) {
        case 30:
        case 31:
        case 32:
        case 48:
        case 49:
        case 200:
        case 201:
        case 202:
            action->setCheckable(true);
            break;
        case 33:
            action->setCheckable(true);
            GetAction(31)->setChecked(true);
            break;
        case 85:
            spreadsheetTools = new ActionGroup(this);
            break;
        case 108:
            GetAction(71)->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W));
            GetAction(67)->setCheckable(true);
            break;
        case 109:
            action->SetEnabled(false);
            break;
        case 136:
            annotationTools = new ActionGroup(this);
            break;
        case 211:
            lineCaps = new ActionGroup(this);
            lineJoins = new ActionGroup(this);
            break;
        case 244:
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
    GetAction(152)->setText(QStringLiteral("For Comment"));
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
    for (int value = 1; value <= 44; ++value)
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

    if (Action* toggle = GetAction(kPreviewToggleId))
        connect(toggle, &QAction::toggled, this, &ActionManager::ExcelPreviewActionToggled);
    if (Action* hide = GetAction(kHidePreviewId))
        connect(hide, &QAction::triggered, this, &ActionManager::ExcelHidePreviewWidgetActionTriggered);
    if (Action* show = GetAction(kShowPreviewId))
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
    if (action && !action->isChecked() && id != kSelectionToolId)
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
    Action* toggle = GetAction(kPreviewToggleId);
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
    if (Action* command = GetAction(toggle ? kShowPreviewId : kHidePreviewId))
        command->activate(QAction::Trigger);
}

void ActionManager::Bind(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    if (!sender || !receiver)
        return;
    // A controller without the slot (not built yet) gets no connection.
    if (receiver->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(slot + 1).constData()) < 0 ||
        sender->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signal + 1).constData()) < 0)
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
    QObject* selection = current->GetConversionSelectionController();
    QObject* search = current->GetSearchTextController();
    QObject* spreadsheet = current->GetCECDocController();
    QObject* annotations = current->GetAnnotationController();

    if (Action* area = GetAction(67)) {
        bool on = false;
        if (selection && selection->metaObject()->indexOfMethod("IsAreaSelection()") >= 0)
            QMetaObject::invokeMethod(selection, "IsAreaSelection", Qt::DirectConnection, Q_RETURN_ARG(bool, on));
        area->setChecked(on);
    }
    const quint32 pages = current->GetPageCount();
    SetEnabledOf(52, pages > 1);
    SetEnabledOf(53, pages > 1);
    SetEnabledOf(54, true);
    SetEnabledOf(55, true);
    SetEnabledOf(51, true);
    ApplyPageNavigation(this, current);

    Bind(current, SIGNAL(CurrentPageNoChanged(quint32)), this, SLOT(UpdateDocumentNavigationActions()));
    Bind(GetAction(15), SIGNAL(triggered()), selection, SLOT(SelectPageRange()));
    Bind(GetAction(16), SIGNAL(triggered()), selection, SLOT(SelectAll()));
    Bind(GetAction(17), SIGNAL(triggered()), selection, SLOT(SelectCurrentPage()));
    Bind(GetAction(18), SIGNAL(triggered()), selection, SLOT(DeselectAll()));
    Bind(GetAction(19), SIGNAL(triggered()), selection, SLOT(DeselectLast()));
    Bind(GetAction(26), SIGNAL(triggered()), current, SLOT(GoToPreviousPage()));
    Bind(GetAction(27), SIGNAL(triggered()), current, SLOT(GoToNextPage()));
    Bind(GetAction(25), SIGNAL(triggered()), current, SLOT(GoToFirstPage()));
    Bind(GetAction(28), SIGNAL(triggered()), current, SLOT(GoToLastPage()));
    Bind(GetAction(40), SIGNAL(triggered()), current, SLOT(RotateCW()));
    Bind(GetAction(41), SIGNAL(triggered()), current, SLOT(RotateCCW()));

    // The preview toggle keeps exactly one connection, to this registry; it
    // is not tied to the view and so is not in the list.
    if (Action* toggle = GetAction(kPreviewToggleId)) {
        disconnect(toggle, &QAction::toggled, nullptr, nullptr);
        toggle->setChecked(Options::GetInstance()->GetCustomExcelPreviewVisible());
        connect(toggle, &QAction::toggled, this, &ActionManager::ExcelPreviewActionToggled);
    }

    if (doc && doc->GetCECDocumentSettings()) {
        const int tool = int(doc->GetCECDocumentSettings()->tool);
        unsigned int id = tool == int(CEC::ToolNone) ? 100 : 0;
        for (const ToolMapping& mapping : kSpreadsheetTools)
            if (mapping.value == tool)
                id = mapping.action;
        if (Action* action = id ? GetAction(id) : nullptr)
            action->setChecked(true);
    }

    Bind(GetAction(67), SIGNAL(toggled(bool)), selection, SLOT(SetAreaSelection(bool)));
    Bind(GetAction(70), SIGNAL(triggered()), search, SLOT(OnSearchStart()));
    Bind(GetAction(20), SIGNAL(triggered()), search, SLOT(OnSearchNext()));

    Bind(this, SIGNAL(CustomExcelToolChanged(CEC::Tool)), spreadsheet, SLOT(SetTool(CEC::Tool)));
    Bind(GetAction(72), SIGNAL(CustomConvertToExcel()), spreadsheet, SLOT(ConvertToExcel()));
    Bind(GetAction(97), SIGNAL(triggered()), spreadsheet, SLOT(ConvertToExcel()));
    Bind(GetAction(94), SIGNAL(triggered()), spreadsheet, SLOT(RecalculateVerticalLines()));
    Bind(GetAction(96), SIGNAL(triggered()), spreadsheet, SLOT(DeactivateCustomExcelConversion()));
    Bind(GetAction(101), SIGNAL(triggered()), spreadsheet, SLOT(ShowHorizontalLines()));
    Bind(GetAction(102), SIGNAL(triggered()), spreadsheet, SLOT(OnHideHorizontalLines()));
    Bind(GetAction(103), SIGNAL(triggered()), spreadsheet, SLOT(EnableCustomHorizontaLines()));
    Bind(GetAction(104), SIGNAL(triggered()), spreadsheet, SLOT(OnDisableCustomHorizontalLines()));
    Bind(GetAction(95), SIGNAL(triggered()), spreadsheet, SLOT(UpdateTablePreview()));
    Bind(GetAction(108), SIGNAL(triggered()), spreadsheet, SLOT(SetPreviewDockSettingShown()));
    Bind(GetAction(107), SIGNAL(triggered()), spreadsheet, SLOT(SetPreviewDockSettingHidden()));
    Bind(this, SIGNAL(AnnotationToolChanged(ANNOTATION_TOOL)), annotations, SLOT(SetTool(ANNOTATION_TOOL)));

    auto* basic = qobject_cast<BasicDocument*>(current->GetDoc());
    if (doc && basic && basic->GetDocumentInteractionMode() == DocumentInteractionMode::Conversion &&
        basic->GetDocumentInteractionSubMode() == DocumentInteractionSubMode::Conversion) {
        const bool selected = doc->HasSelectionSet();
        for (unsigned int id : {72u, 73u, 75u, 74u, 76u, 79u, 80u, 81u, 83u, 78u})
            SetEnabledOf(id, id == 74 ? selected && ConversionOptions::GetInstance()->GetMSWordFormat() != 2 : selected);
    }

    UpdateDeselectActions(doc && doc->CanDeselectLast());
    Bind(doc, SIGNAL(CanDeselectLastChanged(bool)), this, SLOT(UpdateDeselectActions(bool)));

    if (current->GetDoc() && current->GetDoc()->GetType() == 0) {
        QObject* stack = current->GetUndoStack();
        Bind(GetAction(12), SIGNAL(triggered()), stack, SLOT(Undo()));
        Bind(GetAction(13), SIGNAL(triggered()), stack, SLOT(Redo()));
        Bind(stack, SIGNAL(CanRedoChanged(bool)), this, SLOT(SetRedoActionEnabled(bool)));
        Bind(stack, SIGNAL(CanUndoChanged(bool)), this, SLOT(SetUndoActionEnabled(bool)));
        Bind(stack, SIGNAL(CleanChanged(bool)), this, SLOT(SetSaveActionsDisabled(bool)));
        UndoStack* undo = current->GetUndoStack();
        SetEnabledOf(12, undo && undo->CanUndo());
        SetEnabledOf(13, undo && undo->CanRedo());
        const bool modified = current->IsDocumentModified();
        SetEnabledOf(1, modified);
        SetEnabledOf(2, modified);
        SetEnabledOf(4, true);
        SetEnabledOf(24, true);
    } else {
        for (unsigned int id : {12u, 13u, 1u, 2u, 4u, 24u})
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
    for (unsigned int id : {72u, 73u, 75u, 74u, 76u, 79u, 80u, 81u, 82u, 83u, 78u}) {
        Action* action = GetAction(id);
        if (action && action == origin)
            action->SetEnabled(selected);
    }
}

void ActionManager::UpdateDeselectActions(bool canDeselect)
{
    SetEnabledOf(19, canDeselect);
    SetEnabledOf(18, canDeselect);
}

void ActionManager::UpdateDocumentNavigationActions()
{
    if (auto* view = qobject_cast<MainDocView*>(sender()))
        ApplyPageNavigation(this, view);
}

void ActionManager::SetSaveActionsEnabled(bool enabled)
{
    SetEnabledOf(1, enabled);
    SetEnabledOf(2, enabled);
}

void ActionManager::SetUndoActionEnabled(bool enabled)
{
    SetEnabledOf(12, enabled);
}

void ActionManager::SetRedoActionEnabled(bool enabled)
{
    SetEnabledOf(13, enabled);
}

void ActionManager::SetSaveActionsDisabled(bool disabled)
{
    MainDocView* view = CurrentView();
    const bool modified = view && qobject_cast<PdfDocument*>(view->GetDoc()) && view->IsDocumentModified();
    for (unsigned int id : {1u, 2u})
        if (Action* action = GetAction(id))
            action->SetEnabled(!(disabled && !modified));
}

void ActionManager::SetUndoActionDisabled(bool disabled)
{
    SetEnabledOf(12, !disabled);
}

void ActionManager::SetRedoActionDisabled(bool disabled)
{
    SetEnabledOf(13, !disabled);
}

} // namespace KWB
} // namespace Corvanta
