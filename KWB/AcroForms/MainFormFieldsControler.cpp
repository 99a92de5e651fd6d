/*
 * Coordinates form-field work over a whole document: it keeps one page controller per page in page
 * order, tracks the active one, and turns user actions into undoable commands run by the document
 * view. Actions and page signals arrive at slots here; a slot collects page number, selected
 * fields and a reference rectangle, builds a command and passes it to Execute. Placing a new field
 * takes two steps, StartAdding and then AddNewFormField, with the pending type and size held in
 * between. It also groups check boxes and radio buttons by field name and hands out default names
 * with unused numbers.
 */
#include "KWB/AcroForms/MainFormFieldsControler.h"

#include "KWB/AcroForms/AddNewFormFieldCommand.h"
#include "KWB/AcroForms/AlignFormFieldToTopEdgeCommand.h"
#include "KWB/AcroForms/AlignFormFieldsHorisontalyCommand.h"
#include "KWB/AcroForms/AlignFormFieldsToBottomEdgeCommand.h"
#include "KWB/AcroForms/AlignFormFieldsToLeftEdgeCommand.h"
#include "KWB/AcroForms/AlignFormFieldsToRightEdgeCommand.h"
#include "KWB/AcroForms/AlignFormFieldsVerticalyCommand.h"
#include "KWB/AcroForms/CenterFormFieldsCommand.h"
#include "KWB/AcroForms/CenterFormFieldsHorizontallyCommand.h"
#include "KWB/AcroForms/CenterFormFieldsVerticallyCommand.h"
#include "KWB/AcroForms/CheckBoxChangeStateCommand.h"
#include "KWB/AcroForms/CheckBoxFormFieldItem.h"
#include "KWB/AcroForms/DeleteFormFieldsCommand.h"
#include "KWB/AcroForms/DistributeHorisontallyCommand.h"
#include "KWB/AcroForms/DistributeVerticallyCommand.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/MoveFormFieldsCommand.h"
#include "KWB/AcroForms/MultiChoiceChangeCurrentSelectionCommand.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/AcroForms/RadioButtonChangeStateCommand.h"
#include "KWB/AcroForms/RadioButtonFormFieldItem.h"
#include "KWB/AcroForms/RenameFormFieldDialog.h"
#include "KWB/AcroForms/ResizeFormFieldCommand.h"
#include "KWB/AcroForms/SetToSameHeightCommand.h"
#include "KWB/AcroForms/SetToSameSizeCommand.h"
#include "KWB/AcroForms/SetToSameWidthCommand.h"
#include "KWB/AcroForms/SingleChoiceChangeCurrentSelectionCommand.h"
#include "KWB/AcroForms/TextChangeContentCommand.h"
#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Model/Error.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Util/PageMoves.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/Menu.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGuiApplication>

namespace Corvanta {
namespace KWB {

namespace {

// Gives null when there is no registry yet or it has no such action, so callers test the result.
// Menus built without a registry simply stay without these entries.
Action* ActionOf(unsigned int id)
{
    // The registry is the main window's; the controller never makes one.
    ActionManager* registry = ActionManager::GetExistingInstance();
    return registry ? registry->GetAction(id) : nullptr;
}

// The texts the controller gives the form-field actions.
QString ActionText(unsigned int id)
{
    switch (id) {
    case AddTextFieldAction:
        return MainFormFieldsControler::tr("Add Text Field");
    case AddCheckBoxAction:
        return MainFormFieldsControler::tr("Add Check Box");
    case AddRadioButtonAction:
        return MainFormFieldsControler::tr("Add Radio Button");
    case AddListBoxAction:
        return MainFormFieldsControler::tr("Add List Box");
    case AddDropDownAction:
        return MainFormFieldsControler::tr("Add Drop Down");
    case AddPushButtonAction:
        return MainFormFieldsControler::tr("Add Push Button");
    case FormFieldPropertiesAction:
        return MainFormFieldsControler::tr("Properties...");
    case SetFieldRequiredMenuAction:
        return MainFormFieldsControler::tr("Set as Required Field");
    case AlignLeftEdgesAction:
        return MainFormFieldsControler::tr("Align Left");
    case AlignRightEdgesAction:
        return MainFormFieldsControler::tr("Align Right");
    case AlignTopEdgesAction:
        return MainFormFieldsControler::tr("Align Top");
    case AlignBottomEdgesAction:
        return MainFormFieldsControler::tr("Align Bottom");
    case AlignVerticallyAction:
        return MainFormFieldsControler::tr("Align Vertically");
    case AlignHorizontallyAction:
        return MainFormFieldsControler::tr("Align Horizontally");
    case DistributeVerticallyAction:
        return MainFormFieldsControler::tr("Distribute Vertically");
    case DistributeHorizontallyAction:
        return MainFormFieldsControler::tr("Distribute Horizontally");
    case CenterVerticallyAction:
        return MainFormFieldsControler::tr("Center Vertically");
    case CenterHorizontallyAction:
        return MainFormFieldsControler::tr("Center Horizontally");
    case CenterBothAction:
        return MainFormFieldsControler::tr("Center Both");
    // These three short texts are read under the submenu title "Set Fields to Same Size".
    case SameWidthAction:
        return MainFormFieldsControler::tr("Width");
    case SameHeightAction:
        return MainFormFieldsControler::tr("Height");
    case SameSizeAction:
        return MainFormFieldsControler::tr("Both");
    // FillMenu sets the returned text without looking at it, so an id placed inside one of the
    // menu ranges needs its own case here or its action ends up with no text.
    default:
        return QString();
    }
}

// Width and height of a newly placed field, used for the cursor indicator and for a placement by
// click. The StartAddingNew methods read the rows by fixed index: 0 text, 1 check box, 2 radio
// button, 3 push button, 4 drop-down, 5 list box. Reordering the rows means changing those indexes
// too.
constexpr double kAddSizes[6][2] = {{200, 100}, {50, 50}, {50, 50}, {100, 50}, {200, 75}, {200, 75}};

} // namespace

// The parent is expected to be the document view. With any other parent m_docView is null: no
// overlay is made, and commands given to Execute are deleted instead of run.
MainFormFieldsControler::MainFormFieldsControler(QObject* parent)
    : QObject(parent), m_docView(qobject_cast<MainDocView*>(parent))
{
    QGraphicsScene* scene = m_docView && m_docView->GetGraphicsView() ? m_docView->GetGraphicsView()->scene() : nullptr;
    if (scene) {
        m_addFormsLayer = new AddFormsOperationsLayer(nullptr);
        // The scene takes ownership of the overlay here, which is why the destructor leaves it
        // alone.
        scene->addItem(m_addFormsLayer);
        m_addFormsLayer->hide();
    }
    // All four menus must exist before the Create calls below, because the form-field menu takes
    // the other three in as submenus.
    m_pageContextMenu = new Menu();
    m_formFieldContextMenu = new Menu();
    m_alignAndDistributeMenu = new Menu();
    m_setSameSizeMenu = new Menu();
    m_renameDialogProxy = new RenameDialogProxyWidget(nullptr);
    m_renameDialogProxy->SetRenameDialog(new RenameFormFieldDialog(nullptr));
    m_renameDialogProxy->hide();
    CreatePageContextMenu();
    CreateAlignAndDistributeContextMenu();
    CreateSetSameSizeContextMenu();
    CreateFormFieldContextMenu();
    // Keeps the overlay as large as the scene when pages are added, removed or zoomed.
    if (scene && m_addFormsLayer)
        connect(scene, &QGraphicsScene::sceneRectChanged, m_addFormsLayer, &AddFormsOperationsLayer::SetBoundingRect);
}

MainFormFieldsControler::~MainFormFieldsControler()
{
    // Comes first so that no action can trigger a slot while the menus are being taken down.
    DisconnectAllFormFieldActions();
    delete m_renameDialogProxy; // and the panel with it
    // The menus were created without a parent, and adding one as a submenu does not hand over
    // ownership, so each is deleted by itself.
    delete m_formFieldContextMenu;
    delete m_alignAndDistributeMenu;
    delete m_setSameSizeMenu;
    delete m_pageContextMenu;
    // The overlay belongs to the scene; the page controllers to their page
    // items; the groups are children of this object.
}

// Page controllers.

void MainFormFieldsControler::InsertFormFields(quint32 first, quint32 last)
{
    if (!m_docView || last < first)
        return;
    // Page numbers start at 1 and list positions at 0, hence p - 1 below. The test for 0 refuses a
    // range that starts at 0 and also ends the loop if p wraps round after the largest quint32.
    for (quint32 p = first; p <= last && p != 0; ++p) {
        MainDocViewPageItem* item = m_docView->GetPageItem(p);
        FormFieldsControler* controller = item ? item->GetFormFieldsControler() : nullptr;
        if (!controller)
            continue;
        // The controller is listed, connected and given this object before its fields are
        // inserted, so signals it sends during InsertAcroForms already arrive here.
        InsertFormsControlerToList(controller, p - 1);
        controller->SetMainFormFieldControler(this);
        // The site's log line is started only for a failure.
        const int line = __LINE__;
        const char* function = __PRETTY_FUNCTION__;
        const auto prefix = [line, function] {
            return DebugLogger::GetLoggingMessagePrefix("KWB/AcroForms/mainformfieldscontroler", line, function);
        };
        // A failure is logged and shown for its own page, and the loop goes on with the next one.
        // The page controller stays in the list either way.
        try {
            controller->InsertAcroForms(false, true);
        } catch (const KWB::Error& error) {
            KWB_LOG << Message(prefix()) << Message(error);
            ErrorMessageDialog::ShowError(error, nullptr);
        } catch (const DOD::Error& error) {
            KWB_LOG << Message(prefix()) << Message(error);
            ErrorMessageDialog::ShowError(error, nullptr);
        } catch (...) {
            KWB_LOG << Message(prefix()) << Message("Non DOD exception is caught");
            ErrorMessageDialog::ShowError(KWB::Error(ErrorCode(1), __PRETTY_FUNCTION__, __LINE__), nullptr);
        }
    }
}

// Connects a page controller and inserts it at its page's position; a position past the end is cut
// to the list's size, which appends it. The connections are unique, so passing the same controller
// again does not make a slot run twice per signal.
void MainFormFieldsControler::InsertFormsControlerToList(FormFieldsControler* formFieldControler, uint position)
{
    if (!formFieldControler)
        return;
    connect(formFieldControler, &FormFieldsControler::FormFieldHasToResizeSignal, this,
            &MainFormFieldsControler::FormFieldHasToResize, Qt::UniqueConnection);
    connect(formFieldControler, &FormFieldsControler::FormFieldsHaveToMoveSignal, this,
            &MainFormFieldsControler::FormFieldsHaveToMove, Qt::UniqueConnection);
    connect(formFieldControler, &FormFieldsControler::ShowFormFieldContextMenuSignal, this,
            &MainFormFieldsControler::ShowFormFieldContextMenu, Qt::UniqueConnection);
    connect(formFieldControler, &FormFieldsControler::SelectionChangedSignal, this,
            &MainFormFieldsControler::UpdateActionsStates, Qt::UniqueConnection);
    // A page item may replace its controller: the list never keeps one
    // that is gone.
    connect(formFieldControler, &QObject::destroyed, this, &MainFormFieldsControler::ForgetFormsControler,
            Qt::UniqueConnection);
    m_formsControlers.insert(std::min<int>(int(position), m_formsControlers.size()), formFieldControler);
}

void MainFormFieldsControler::ForgetFormsControler(QObject* controller)
{
    // Only the address is compared: the object is no page controller any
    // more while it is destroyed (QObject is its one base, at its start).
    const void* gone = controller;
    // Runs from the end so that a removal does not shift entries still to be looked at, and goes
    // on after a match in case the controller is listed more than once.
    for (int i = m_formsControlers.size() - 1; i >= 0; --i)
        if (static_cast<const void*>(m_formsControlers.at(i)) == gone)
            m_formsControlers.removeAt(i);
    if (static_cast<const void*>(m_activeFormFieldControler) == gone)
        m_activeFormFieldControler = nullptr;
}

// Takes the entry at a position counted from 0; later controllers move down by one, which keeps
// the list in page order. A position past the end is ignored.
void MainFormFieldsControler::RemoveFormsControlerFromList(quint32 position)
{
    if (position >= quint32(m_formsControlers.size()))
        return;
    // The controller belongs to its page item, which goes next; it is only
    // unlinked here so that nothing holds it past its page.
    FormFieldsControler* controller = m_formsControlers.takeAt(int(position));
    if (controller == m_activeFormFieldControler)
        m_activeFormFieldControler = nullptr;
    // Also drops the connection to ForgetFormsControler, which has nothing left to do for a
    // controller that is no longer in the list.
    disconnect(controller, nullptr, this, nullptr);
    controller->SetMainFormFieldControler(nullptr);
}

// Returns null for a position past the end, so callers have to test it.
FormFieldsControler* MainFormFieldsControler::GetFormsControlerAtPosition(uint position) const
{
    return position < uint(m_formsControlers.size()) ? m_formsControlers.at(int(position)) : nullptr;
}

void MainFormFieldsControler::MoveFormFieldsControllers(quint32 first, quint32 last, quint32 target, bool flag1,
                                                        bool flag2)
{
    // The page items' own steps: the undo of a backward move takes the
    // block's first page to the range's end each time (stepping both
    // positions up, as one might read it, scrambles the list).
    const int size = m_formsControlers.size();
    // The steps are applied one after another, each to the list as the previous one left it, so
    // their order matters. A step that points outside the list is skipped, as QList::move needs
    // both positions to be valid.
    for (const QPair<int, int>& step : PageMoveSteps(first, last, target, flag1, flag2))
        if (step.first >= 0 && step.first < size && step.second >= 0 && step.second < size)
            m_formsControlers.move(step.first, step.second);
}

// Makes one page the active one. The page active before loses its selection, so the commands,
// which act on the active page only, never leave a forgotten selection elsewhere. Passing the page
// that is already active keeps its selection; passing null leaves no page active.
void MainFormFieldsControler::ManageActiveFormFieldControler(FormFieldsControler* controller)
{
    if (m_activeFormFieldControler && m_activeFormFieldControler != controller) {
        m_activeFormFieldControler->SetCurrentActive(false);
        m_activeFormFieldControler->ClearSelection();
    }
    m_activeFormFieldControler = controller;
    if (controller)
        controller->SetCurrentActive(true);
}

// Stores the new mode first, since UpdateActionsStates at the end reads it. Leaving PDFEdit ends a
// placement and gives the mouse back to the forms; another sub mode within PDFEdit only hides the
// placement overlay.
void MainFormFieldsControler::SetWorkingMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode)
{
    m_mode = mode;
    m_workingMode = subMode;
    if (mode != DocumentInteractionMode::PDFEdit) {
        HidePlacing();
        EnableMouseForForms(true);
    } else if (subMode != DocumentInteractionSubMode::EditAcroForms) {
        HidePlacing();
    }
    if (m_activeFormFieldControler)
        m_activeFormFieldControler->SetCurrentActive(false);
    // Cleared before UpdateActionsStates, which then counts no selected field and leaves just the
    // add actions enabled, if the sub mode is one it handles.
    m_activeFormFieldControler = nullptr;
    UpdateActionsStates();
}

// The flag is set before the controllers are told, because FieldItemsTakeInput and
// OutlinesTakeInput answer from it.
void MainFormFieldsControler::EnableMouseForForms(bool enable)
{
    m_mouseEnabled = enable;
    for (FormFieldsControler* controller : m_formsControlers)
        controller->FollowInputState();
}

// Tells whether the fields themselves react to the mouse. A placement in progress switches this
// off through m_mouseEnabled, whatever the mode is. In PDFEdit it depends on a different sub mode
// from the one OutlinesTakeInput asks for.
bool MainFormFieldsControler::FieldItemsTakeInput() const
{
    if (!m_mouseEnabled)
        return false;
    using M = DocumentInteractionMode;
    using S = DocumentInteractionSubMode;
    switch (m_mode) {
    case M::Conversion:
        return m_workingMode == S::Conversion || m_workingMode == S::Snapshot;
    case M::PDFEdit:
        return quint32(m_workingMode) == 16;
    default:
        return false;
    }
}

// Tells whether the design outlines, by which fields are selected, moved and resized, react to the
// mouse: only in PDFEdit with the EditAcroForms sub mode, and not during a placement.
bool MainFormFieldsControler::OutlinesTakeInput() const
{
    return m_mouseEnabled && m_mode == DocumentInteractionMode::PDFEdit &&
           m_workingMode == DocumentInteractionSubMode::EditAcroForms;
}

// Action states.

void MainFormFieldsControler::SetGroupEnabled(const std::initializer_list<unsigned int>& ids, bool enabled)
{
    for (unsigned int id : ids)
        if (Action* action = ActionOf(id))
            action->SetEnabled(enabled);
}

void MainFormFieldsControler::UpdateAddFormFieldsActionsState(bool enabled)
{
    SetGroupEnabled({AddTextFieldAction, AddCheckBoxAction, AddRadioButtonAction, AddListBoxAction, AddDropDownAction,
                     AddPushButtonAction},
                    enabled);
}
void MainFormFieldsControler::UpdatePropertiesActionState(bool enabled)
{
    SetGroupEnabled({FormFieldPropertiesAction}, enabled);
}
void MainFormFieldsControler::UpdateSetAsRequiredActionState(bool enabled)
{
    SetGroupEnabled({SetFieldRequiredMenuAction}, enabled);
}
void MainFormFieldsControler::UpdateAlignActionsState(bool enabled)
{
    SetGroupEnabled({AlignLeftEdgesAction, AlignRightEdgesAction, AlignTopEdgesAction, AlignBottomEdgesAction,
                     AlignVerticallyAction, AlignHorizontallyAction},
                    enabled);
}
void MainFormFieldsControler::UpdateDistributeActionsState(bool enabled)
{
    SetGroupEnabled({DistributeVerticallyAction, DistributeHorizontallyAction}, enabled);
}
void MainFormFieldsControler::UpdateCenterActionsState(bool enabled)
{
    SetGroupEnabled({CenterVerticallyAction, CenterHorizontallyAction, CenterBothAction}, enabled);
}
void MainFormFieldsControler::UpdateSetToSameSizeActionsState(bool enabled)
{
    SetGroupEnabled({SameWidthAction, SameHeightAction, SameSizeAction}, enabled);
}
void MainFormFieldsControler::UpdateDeleteActionState(bool enabled)
{
    SetGroupEnabled({DeleteFormFieldsAction}, enabled);
}

// Enables each group by the number of fields selected on the active page. Two sub modes are
// handled; in any other the actions keep the state they have.
void MainFormFieldsControler::UpdateActionsStates()
{
    if (m_workingMode != DocumentInteractionSubMode(16) && m_workingMode != DocumentInteractionSubMode::EditAcroForms)
        return;
    const int selected = m_activeFormFieldControler ? m_activeFormFieldControler->GetSelectedFields().size() : 0;
    const bool focus = m_activeFormFieldControler && m_activeFormFieldControler->GetInFocusFormFieldItem();
    UpdateAddFormFieldsActionsState(true);
    // The dialog works on the field in focus, so a selection without focus is not enough.
    UpdatePropertiesActionState(selected >= 1 && focus);
    UpdateSetAsRequiredActionState(selected >= 1);
    // Aligning, centring and equal sizes start at two fields. Distributing needs three, as it
    // places the fields between the outer two: with two selected there is nothing in between.
    UpdateAlignActionsState(selected >= 2);
    UpdateCenterActionsState(selected >= 2);
    UpdateSetToSameSizeActionsState(selected >= 2);
    UpdateDistributeActionsState(selected >= 3);
    UpdateDeleteActionState(selected >= 1);
}

// Drops the connections made earlier and, if asked to, makes them anew. Calling it with true
// several times in a row therefore still gives one slot call per trigger.
void MainFormFieldsControler::WireActions(bool connectThem)
{
    // Connections are kept, so that a disconnect removes exactly those made
    // here and a second connect makes none twice.
    for (const QMetaObject::Connection& connection : m_actionConnections)
        disconnect(connection);
    m_actionConnections.clear();
    if (!connectThem)
        return;
    using C = MainFormFieldsControler;
    // Ties one action to one slot and keeps the connection for the later disconnect. Slots that
    // take no argument just drop the checked state that triggered() carries. An action that does
    // not exist at this time is left out until the next call.
    const auto bind = [this](unsigned int id, auto slot) {
        if (Action* action = ActionOf(id))
            m_actionConnections.append(connect(action, &QAction::triggered, this, slot));
    };
    bind(AddTextFieldAction, &C::StartAddingNewTextField);
    bind(AddCheckBoxAction, &C::StartAddingNewCheckBox);
    bind(AddRadioButtonAction, &C::StartAddingNewRadioButton);
    bind(AddListBoxAction, &C::StartAddingNewListBox);
    bind(AddDropDownAction, &C::StartAddingNewDropDown);
    bind(AddPushButtonAction, &C::StartAddingNewPushButton);
    bind(FormFieldPropertiesAction, &C::ShowPropertiesDialog);
    // The two required-field commands take the check state.
    bind(SetFieldRequiredAction, &C::SetFormFieldAsRequired);
    bind(SetFieldRequiredMenuAction, &C::SetFormFieldAsRequired);
    bind(AlignLeftEdgesAction, &C::AlignFormFieldsToLeftEdge);
    bind(AlignRightEdgesAction, &C::AlignFormFieldsToRightEdge);
    bind(AlignTopEdgesAction, &C::AlignFormFieldsToTopEdge);
    bind(AlignBottomEdgesAction, &C::AlignFormFieldsToBottomEdge);
    bind(AlignVerticallyAction, &C::AlignFormFieldsVertically);
    bind(AlignHorizontallyAction, &C::AlignFormFieldsHorizontally);
    bind(DistributeVerticallyAction, &C::DistributeFormFieldsVertically);
    bind(DistributeHorizontallyAction, &C::DistributeFormFieldsHorizontally);
    bind(CenterVerticallyAction, &C::CenterFormFieldsVertically);
    bind(CenterHorizontallyAction, &C::CenterFormFieldsHorizontally);
    bind(CenterBothAction, &C::CenterFormFieldsHorizontallyAndVertically);
    bind(SameWidthAction, &C::SetFormFieldsToSameWidth);
    bind(SameHeightAction, &C::SetFormFieldsToSameHeight);
    bind(SameSizeAction, &C::SetFormFieldToSameSize);
    bind(DeleteFormFieldsAction, &C::FormFieldsHaveToBeDeleted);
    bind(CancelAddingFormFieldAction, &C::CancelingAddOperation);
}

void MainFormFieldsControler::ConnectAllFormFieldActions()
{
    WireActions(true);
}

void MainFormFieldsControler::DisconnectAllFormFieldActions()
{
    WireActions(false);
}

// Menus.

void MainFormFieldsControler::FillMenu(Menu* menu, unsigned int first, unsigned int last,
                                       const QList<unsigned int>& separatorsAfter)
{
    for (unsigned int id = first; id <= last; ++id) {
        if (Action* action = ActionOf(id)) {
            // An action has one text for all places it appears in, so this also changes it in
            // other menus and tool bars that show the same action.
            action->setText(ActionText(id));
            menu->addAction(action);
        }
        if (separatorsAfter.contains(id))
            menu->addSeparator();
    }
}

void MainFormFieldsControler::CreatePageContextMenu()
{
    FillMenu(m_pageContextMenu, AddTextFieldAction, AddPushButtonAction, {});
}

void MainFormFieldsControler::CreateAlignAndDistributeContextMenu()
{
    // The separators divide the range into three blocks: align, distribute and center.
    FillMenu(m_alignAndDistributeMenu, AlignLeftEdgesAction, CenterBothAction,
             {AlignHorizontallyAction, DistributeHorizontallyAction});
}

void MainFormFieldsControler::CreateSetSameSizeContextMenu()
{
    FillMenu(m_setSameSizeMenu, SameWidthAction, SameSizeAction, {});
}

// Puts the complete menu together from two single actions and the three menus filled before. The
// page menu is used twice: on its own for a click on the page, and here as the submenu "Add New
// Field".
void MainFormFieldsControler::CreateFormFieldContextMenu()
{
    if (Action* properties = ActionOf(FormFieldPropertiesAction)) {
        properties->setText(ActionText(FormFieldPropertiesAction));
        m_formFieldContextMenu->addAction(properties);
    }
    m_formFieldContextMenu->addSeparator();
    if (Action* required = ActionOf(SetFieldRequiredMenuAction)) {
        required->setText(ActionText(SetFieldRequiredMenuAction));
        // Makes the entry carry a check state, which triggered() then passes to
        // SetFormFieldAsRequired.
        required->setCheckable(true);
        m_formFieldContextMenu->addAction(required);
    }
    m_pageContextMenu->setTitle(tr("Add New Field"));
    m_formFieldContextMenu->addMenu(m_pageContextMenu);
    m_formFieldContextMenu->addSeparator();
    m_alignAndDistributeMenu->setTitle(tr("Align, Distribute or Center"));
    m_formFieldContextMenu->addMenu(m_alignAndDistributeMenu);
    m_setSameSizeMenu->setTitle(tr("Set Fields to Same Size"));
    m_formFieldContextMenu->addMenu(m_setSameSizeMenu);
}

// Blocks until the menu closes; true means that an entry was chosen, false that the menu was
// dismissed.
bool MainFormFieldsControler::ShowPageContextMenu(QPoint position)
{
    return m_pageContextMenu->exec(position) != nullptr;
}

void MainFormFieldsControler::ShowFormFieldContextMenu(QPoint position)
{
    ProxyFormFieldItem* focus =
        m_activeFormFieldControler ? m_activeFormFieldControler->GetInFocusFormFieldItem() : nullptr;
    // The check mark follows the field in focus and is off when there is none. setChecked does not
    // send triggered(), so updating the mark does not run the required-field command.
    if (Action* required = ActionOf(SetFieldRequiredMenuAction))
        required->setChecked(focus && focus->IsRequired());
    m_formFieldContextMenu->exec(position);
}

// Placing new fields.

void MainFormFieldsControler::HidePlacing()
{
    // Override cursors form one stack for the application, and restoring takes off the top one.
    // The test avoids touching an empty stack.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (m_addFormsLayer) {
        m_addFormsLayer->MakeCursorIndicatorVisible(false, false, false);
        m_addFormsLayer->hide();
    }
}

// First step of a placement: the forms stop taking the mouse so that it can be used for the
// placement, and type and size are kept for AddNewFormField. CancelingAddOperation undoes this
// without adding anything.
void MainFormFieldsControler::StartAdding(FormFieldsTypes type, QSizeF size)
{
    EnableMouseForForms(false);
    m_pendingFieldSize = size;
    m_pendingFieldType = type;
    PrepareAddingNewFormFieldOperation(m_pendingFieldSize);
}

void MainFormFieldsControler::StartAddingNewTextField()
{
    StartAdding(FF_TEXT, QSizeF(kAddSizes[0][0], kAddSizes[0][1]));
}
void MainFormFieldsControler::StartAddingNewCheckBox()
{
    StartAdding(FF_CHECK_BOX, QSizeF(kAddSizes[1][0], kAddSizes[1][1]));
}
void MainFormFieldsControler::StartAddingNewRadioButton()
{
    StartAdding(FF_RADIO_BUTTON, QSizeF(kAddSizes[2][0], kAddSizes[2][1]));
}
void MainFormFieldsControler::StartAddingNewPushButton()
{
    StartAdding(FF_PUSH_BUTTON, QSizeF(kAddSizes[3][0], kAddSizes[3][1]));
}
void MainFormFieldsControler::StartAddingNewDropDown()
{
    StartAdding(FF_COMBO_BOX, QSizeF(kAddSizes[4][0], kAddSizes[4][1]));
}
void MainFormFieldsControler::StartAddingNewListBox()
{
    StartAdding(FF_LIST_BOX, QSizeF(kAddSizes[5][0], kAddSizes[5][1]));
}

// Covers the whole scene rectangle with the overlay and puts the size indicator at the mouse
// pointer. Without an overlay or a view nothing is shown, though the pending type and size are
// kept.
void MainFormFieldsControler::PrepareAddingNewFormFieldOperation(QSizeF size)
{
    if (!m_addFormsLayer || !m_docView || !m_docView->GetGraphicsView())
        return;
    QGraphicsView* view = m_docView->GetGraphicsView();
    const QPointF at = view->mapFromGlobal(QCursor::pos());
    m_addFormsLayer->SetBoundingRect(view->sceneRect());
    m_addFormsLayer->SetCursorIndicatorGeometry(at, size);
    m_addFormsLayer->show();
}

// Second step of a placement: works out the field's rectangle on the active page, converts it to
// user space and runs the add command. A bottomRight of (0, 0) stands for a click; other values
// are the end of a drag.
void MainFormFieldsControler::AddNewFormField(QPointF topLeft, QPointF bottomRight)
{
    HidePlacing();
    EnableMouseForForms(true);
    // The type is taken over and reset before the checks below, so an attempt that fails also ends
    // the placement.
    const FormFieldsTypes type = m_pendingFieldType;
    m_pendingFieldType = FF_NONE;
    FormFieldsControler* page = m_activeFormFieldControler;
    auto* item = page ? dynamic_cast<MainDocViewPageItem*>(page->GetPageItem()) : nullptr;
    auto* document = m_docView ? qobject_cast<PdfDocument*>(m_docView->GetDoc()) : nullptr;
    // The cast turns a negative type into a very large number, so one comparison refuses negative
    // types as well as those above FF_LIST_BOX.
    if (!item || !document || quint32(type) > FF_LIST_BOX) {
        KWB_LOG << Message("No page to add the form field to");
        return;
    }
    const quint32 pageNo = item->GetPageNo();
    // The present number of fields serves as the index of the new one.
    const quint32 index = page->GetNumberOfFormFields();
    const QString name = GenerateDefaultFormName(type);
    const QRectF bounds = item->boundingRect();
    QRectF rect;
    const bool drag = bottomRight.x() != 0 || bottomRight.y() != 0;
    // normalized() allows a drag in any direction, for example from bottom right to top left; the
    // part outside the page is then cut off.
    if (drag)
        rect = QRectF(topLeft, bottomRight).normalized().intersected(bounds);
    // A drag that leaves nothing of the page places the field as a click
    // would: a field without width or height could not be seen or picked.
    if (!drag || rect.width() <= 0 || rect.height() <= 0) {
        rect = QRectF(topLeft, m_pendingFieldSize);
        // Uniting field and page shows how far the field sticks out. On a 600 by 800 page at the
        // origin, a 200 by 100 field clicked at (500, 750) gives a union of 700 by 850, so dx is
        // 100 and dy is 50 and the field moves to (400, 700). It keeps its size and is not cut.
        const QRectF united = rect.united(bounds);
        if (united != bounds) {
            const double dx = united.width() - bounds.width();
            const double dy = united.height() - bounds.height();
            if (dx > 0)
                rect.translate(-dx, 0);
            if (dy > 0)
                rect.translate(0, -dy);
        }
    }
    const QRectF userRect = item->MapToUserSpace(rect);
    if (Execute(new AddNewFormFieldCommand(type, pageNo, index, userRect, name, document, this, nullptr)))
        UpdateActionsStates();
}

void MainFormFieldsControler::CancelingAddOperation()
{
    // With nothing pending, a cancel must not go on: HidePlacing would take off an override cursor
    // that somebody else had set.
    if (m_pendingFieldType == FF_NONE)
        return;
    HidePlacing();
    EnableMouseForForms(true);
    m_pendingFieldType = FF_NONE;
}

// Takes away only the overlay and the cursor; the pending type and the mouse flag stay as they
// are, unlike in CancelingAddOperation.
void MainFormFieldsControler::SwitchBackFromAddingMode()
{
    HidePlacing();
}

void MainFormFieldsControler::RadioButtonStateChanged(RadioButtonAcroFormPtr radioButtonPtr, bool state)
{
    if (!radioButtonPtr || !m_docView)
        return;
    auto* document = qobject_cast<PdfDocument*>(m_docView->GetDoc());
    if (!document)
        return;
    try {
        // The document stays locked while the state is written, and the lock is released on
        // leaving the block, also after an exception. A failure is logged and goes no further.
        ScopedLock lock(static_cast<Lockable*>(document));
        radioButtonPtr->SetState(state);
    } catch (...) {
        KWB_LOG << Message("A radio button's state cannot be set");
    }
}

// Names.

QString MainFormFieldsControler::GenerateDefaultFormName(FormFieldsTypes type)
{
    // One counter serves all field types, so a text field numbered 1 is followed by a check box
    // numbered 2. With 1, 2 and 4 in use and the counter at 1, it stops at 3. Asking for a name
    // does not reserve it: the number counts as used only when EnumerateNameSufixes sees the name.
    while (m_usedNameSuffixes.contains(m_nameCounter))
        ++m_nameCounter;
    switch (type) {
    case FF_TEXT:
        return tr("Text") + QString::number(m_nameCounter);
    case FF_CHECK_BOX:
        return tr("Check Box") + QString::number(m_nameCounter);
    case FF_RADIO_BUTTON:
        // Radio buttons are held together by a shared field name, so the default is worded as the
        // name of a group.
        return tr("Group") + QString::number(m_nameCounter);
    case FF_PUSH_BUTTON:
        return tr("Button") + QString::number(m_nameCounter);
    case FF_COMBO_BOX:
        return tr("Dropdown") + QString::number(m_nameCounter);
    case FF_LIST_BOX:
        return tr("List Box") + QString::number(m_nameCounter);
    case FF_NONE:
        break;
    }
    // Reached for FF_NONE, which has no default name.
    return QString();
}

// Records the number at the end of a field name so that default names avoid it. "Check Box12"
// records 12, "Text007" records 7, and "Line2b" records nothing because it does not end in a
// digit.
void MainFormFieldsControler::EnumerateNameSufixes(QString name)
{
    if (name.isEmpty())
        return;
    int start = name.size();
    while (start > 0 && name.at(start - 1).isDigit())
        --start;
    if (start == name.size())
        return;
    bool ok = false;
    // QString::toInt reads ASCII digits only; any other decimal digit
    // fails the conversion, as does a value beyond an int.
    const int value = name.mid(start).toInt(&ok, 10);
    if (!ok || value < 0)
        return;
    m_usedNameSuffixes.append(quint32(value));
    // Steps past the number just taken; others recorded earlier are skipped by the loop in
    // GenerateDefaultFormName.
    if (quint32(value) == m_nameCounter)
        ++m_nameCounter;
}

// Widgets of one field share its name, also across pages, so duplicates are removed once all pages
// have been collected. This covers names already in the list that was passed in.
void MainFormFieldsControler::GetAllFormsFieldsNames(QStringList& names)
{
    for (FormFieldsControler* controller : m_formsControlers)
        controller->GetFormFieldsNames(names);
    names.removeDuplicates();
}

// Groups.

namespace {

// Finds the group for a name or creates it on first use, then adds the item through the given
// member function, so check boxes and radio buttons share this code. A new group becomes a child
// of the owner.
template <typename Group, typename Item>
void InsertInGroup(QMap<QString, Group*>& groups, QObject* owner, const QString& name, Item* item,
                   void (Group::*add)(Item*))
{
    Group* group = groups.value(name, nullptr);
    if (!group) {
        group = new Group(owner);
        group->SetGroupName(name);
        groups.insert(name, group);
    }
    (group->*add)(item);
}

// Takes an item out of its group and then destroys it; the caller's pointer is dangling
// afterwards. The item leaves the group first, while it is still alive.
template <typename Group, typename Item>
void DeleteFromGroup(QMap<QString, Group*>& groups, const QString& name, Item* item, void (Group::*remove)(Item*))
{
    Group* group = groups.value(name, nullptr);
    if (!group)
        return;
    (group->*remove)(item);
    // An empty group is dropped, so the next item of that name starts a new one. The map entry
    // goes before the group, whose own name is the key used for the removal.
    if (group->IsEmpty()) {
        groups.remove(group->GetGroupName());
        delete group;
    }
    // The background is reached through the item and so has to be deleted before it.
    item->DeleteBackground();
    delete item;
}

} // namespace

// The group name is the field's name, so its number is recorded here as well and will not be given
// out again.
void MainFormFieldsControler::InsertCheckBoxInGroup(QString groupName, CheckBoxFormFieldItem* item)
{
    InsertInGroup(m_checkBoxGroups, this, groupName, item, &CheckBoxGroupControler::AddNewCheckBox);
    EnumerateNameSufixes(groupName);
}

void MainFormFieldsControler::DeleteCheckBoxFromGroup(QString groupName, CheckBoxFormFieldItem* item)
{
    DeleteFromGroup(m_checkBoxGroups, groupName, item, &CheckBoxGroupControler::DeleteCheckBox);
}

// Lets the boxes of the group fetch their pictures again after a state change; a name without a
// group is ignored.
void MainFormFieldsControler::ChangeCheckBoxGroupState(QString groupName)
{
    if (CheckBoxGroupControler* group = m_checkBoxGroups.value(groupName, nullptr))
        group->GetNewStatePictures();
}

void MainFormFieldsControler::InsertRadioButtonInGroup(QString groupName, RadioButtonFormFieldItem* item)
{
    InsertInGroup(m_radioButtonGroups, this, groupName, item, &RadioButtonGroupControler::AddNewRadioButton);
    EnumerateNameSufixes(groupName);
}

void MainFormFieldsControler::DeleteRadioButtonFromGroup(QString groupName, RadioButtonFormFieldItem* item)
{
    DeleteFromGroup(m_radioButtonGroups, groupName, item, &RadioButtonGroupControler::DeleteRadioButton);
}

void MainFormFieldsControler::ChangeRadioButtonGroupState(QString groupName)
{
    if (RadioButtonGroupControler* group = m_radioButtonGroups.value(groupName, nullptr))
        group->GetNewStatePictures();
}

// Passes a changed value to the other widgets of the same field on all listed pages. Widgets
// belong together when both type and name agree; the changed item itself is left out because it
// already shows the value.
void MainFormFieldsControler::ShowFieldValueElsewhere(ProxyFormFieldItem* changed)
{
    if (!changed)
        return;
    const QString name = changed->GetName();
    for (FormFieldsControler* page : m_formsControlers)
        if (page)
            for (ProxyFormFieldItem* item : page->GetFormFieldItems())
                if (item && item != changed && item->GetFormsType() == changed->GetFormsType() &&
                    item->GetName() == name)
                    item->ShowFieldValue();
}

// Design operations.

bool MainFormFieldsControler::Execute(UndoCommand* command)
{
    if (!m_docView) {
        delete command;
        return false;
    }
    return m_docView->ExecuteCommand(command);
}

// Gathers what the design commands need and checks that there is an active page and a PDF
// document. When it returns true, m_docView and m_activeFormFieldControler are not null, which the
// callers rely on. The selection may still be empty. If a reference is asked for, a focused field
// is required, as its geometry is what the others are matched to.
bool MainFormFieldsControler::ActiveSelection(quint32& pageNo, QList<quint32>& fields, QRectF* reference) const
{
    FormFieldsControler* page = m_activeFormFieldControler;
    BasicPageItem* item = page ? page->GetPageItem() : nullptr;
    if (!item || !m_docView || !qobject_cast<PdfDocument*>(m_docView->GetDoc())) {
        KWB_LOG << Message("No active page for the form-field command");
        return false;
    }
    pageNo = item->GetPageNo();
    fields = page->GetSelectedFields();
    if (reference) {
        if (!page->GetFocusedOutline()) {
            KWB_LOG << Message("No focus field for the form-field command");
            return false;
        }
        *reference = page->GetFocusFieldGeometry();
    }
    return true;
}

// Uses m_docView without a test, so it may stand only after a check of m_docView or after
// ActiveSelection has returned true.
#define KWB_FORM_DOC qobject_cast<PdfDocument*>(m_docView->GetDoc())

void MainFormFieldsControler::FormFieldsHaveToMove(quint32 pageNo, qreal xPosShift, qreal yPosShift,
                                                   QList<quint32> formFieldIndexes)
{
    if (!m_docView || !KWB_FORM_DOC)
        return;
    Execute(new MoveFormFieldsCommand(pageNo, xPosShift, yPosShift, formFieldIndexes, KWB_FORM_DOC, this, nullptr));
}

void MainFormFieldsControler::FormFieldHasToResize(quint32 pageNo, quint32 formFieldIndex, QRectF newSize)
{
    if (!m_docView || !KWB_FORM_DOC)
        return;
    Execute(new ResizeFormFieldCommand(pageNo, formFieldIndex, newSize, KWB_FORM_DOC, this, nullptr));
}

void MainFormFieldsControler::FormFieldsHaveToBeDeleted()
{
    quint32 pageNo = 0;
    QList<quint32> fields;
    if (!ActiveSelection(pageNo, fields))
        return;
    // The selection comes in whatever order the page keeps it; the command is given ascending
    // indexes.
    std::sort(fields.begin(), fields.end());
    if (Execute(new DeleteFormFieldsCommand(pageNo, fields, KWB_FORM_DOC, this, nullptr)))
        UpdateActionsStates();
}

// The align commands take (page, value, fields, ...).
#define KWB_ALIGN(NAME, COMMAND, VALUE)                                                                                \
    void MainFormFieldsControler::NAME()                                                                               \
    {                                                                                                                  \
        quint32 pageNo = 0;                                                                                            \
        QList<quint32> fields;                                                                                         \
        QRectF r;                                                                                                      \
        if (ActiveSelection(pageNo, fields, &r))                                                                       \
            Execute(new COMMAND(pageNo, VALUE, fields, KWB_FORM_DOC, this, nullptr));                                  \
    }

KWB_ALIGN(AlignFormFieldsToLeftEdge, AlignFormFieldsToLeftEdgeCommand, r.x())
KWB_ALIGN(AlignFormFieldsToRightEdge, AlignFormFieldsToRightEdgeCommand, r.x() + r.width())
KWB_ALIGN(AlignFormFieldsToTopEdge, AlignFormFieldToTopEdgeCommand, r.y())
KWB_ALIGN(AlignFormFieldsToBottomEdge, AlignFormFieldsToBottomEdgeCommand, r.y() + r.height())
KWB_ALIGN(AlignFormFieldsHorizontally, AlignFormFieldsHorisontalyCommand, r.y() + 0.5 * r.height())
KWB_ALIGN(AlignFormFieldsVertically, AlignFormFieldsVerticalyCommand, r.x() + 0.5 * r.width())
KWB_ALIGN(SetFormFieldsToSameWidth, SetToSameWidthCommand, r.width())
KWB_ALIGN(SetFormFieldsToSameHeight, SetToSameHeightCommand, r.height())
KWB_ALIGN(SetFormFieldToSameSize, SetToSameSizeCommand, r.size())

#undef KWB_ALIGN

namespace {

QPointF CentreOf(const QRectF& r)
{
    return QPointF(r.x() + 0.5 * r.width(), r.y() + 0.5 * r.height());
}

} // namespace

// The selection is moved as one block, so the distances between its fields stay. The shift is page
// centre minus selection centre: 300 against 220 gives 80.
void MainFormFieldsControler::CenterFormFieldsHorizontally()
{
    quint32 pageNo = 0;
    QList<quint32> fields;
    if (!ActiveSelection(pageNo, fields))
        return;
    const double dx = CentreOf(m_activeFormFieldControler->GetPageBoundingRect()).x() -
                      CentreOf(m_activeFormFieldControler->GetSelectionBoundingRect(true)).x();
    Execute(new CenterFormFieldsHorizontallyCommand(pageNo, dx, fields, KWB_FORM_DOC, this, nullptr));
}

void MainFormFieldsControler::CenterFormFieldsVertically()
{
    quint32 pageNo = 0;
    QList<quint32> fields;
    if (!ActiveSelection(pageNo, fields))
        return;
    // Subtracted the other way round from the horizontal shift: a selection centre at 500 on a
    // page with its centre at 400 gives 100. CenterFormFieldsHorizontallyAndVertically uses the
    // same signs, so the three have to be changed together.
    const double dy = CentreOf(m_activeFormFieldControler->GetSelectionBoundingRect(true)).y() -
                      CentreOf(m_activeFormFieldControler->GetPageBoundingRect()).y();
    Execute(new CenterFormFieldsVerticallyCommand(pageNo, dy, fields, KWB_FORM_DOC, this, nullptr));
}

void MainFormFieldsControler::CenterFormFieldsHorizontallyAndVertically()
{
    quint32 pageNo = 0;
    QList<quint32> fields;
    if (!ActiveSelection(pageNo, fields))
        return;
    const QPointF page = CentreOf(m_activeFormFieldControler->GetPageBoundingRect());
    const QPointF selection = CentreOf(m_activeFormFieldControler->GetSelectionBoundingRect(true));
    // The command takes the vertical shift first and the horizontal one second.
    Execute(new CenterFormFieldsCommand(pageNo, selection.y() - page.y(), page.x() - selection.x(), fields,
                                        KWB_FORM_DOC, this, nullptr));
}

// ActiveSelection serves here for its checks and the page number. The fields to move are those
// returned by the page controller, which also fills in the first centre and the step.
void MainFormFieldsControler::DistributeFormFieldsVertically()
{
    quint32 pageNo = 0;
    QList<quint32> fields;
    if (!ActiveSelection(pageNo, fields))
        return;
    double firstCentre = 0;
    double step = 0;
    // Has to run before the command is built, since it sets firstCentre and step through its
    // reference parameters.
    const QList<quint32> inner = m_activeFormFieldControler->PrepareForVerticallyDistribute(firstCentre, step);
    Execute(new DistributeVerticallyCommand(pageNo, firstCentre, step, inner, KWB_FORM_DOC, this, nullptr));
}

void MainFormFieldsControler::DistributeFormFieldsHorizontally()
{
    quint32 pageNo = 0;
    QList<quint32> fields;
    if (!ActiveSelection(pageNo, fields))
        return;
    double firstCentre = 0;
    double step = 0;
    // The same exchange as for the vertical case, with the horizontal centres.
    const QList<quint32> inner = m_activeFormFieldControler->PrepareForHorisontallyDistribute(firstCentre, step);
    Execute(new DistributeHorisontallyCommand(pageNo, firstCentre, step, inner, KWB_FORM_DOC, this, nullptr));
}

// Filling relays.

void MainFormFieldsControler::CheckBoxHasToChangeState(quint32 pageNo, quint32 formFieldIndex)
{
    if (m_docView && KWB_FORM_DOC)
        Execute(new CheckBoxChangeStateCommand(pageNo, formFieldIndex, KWB_FORM_DOC, this, nullptr));
}

// Carries both the button to switch on and the one active so far, along with the group name, so
// the command has the old and the new state at hand.
void MainFormFieldsControler::RadioButtonHasToChangeState(bool isCurrentActiveValid, quint32 pageNo,
                                                          quint32 newActiveButton, quint32 currentActiveButton,
                                                          QString groupName)
{
    if (m_docView && KWB_FORM_DOC)
        Execute(new RadioButtonChangeStateCommand(isCurrentActiveValid, pageNo, newActiveButton, currentActiveButton,
                                                  KWB_FORM_DOC, this, groupName, nullptr));
}

void MainFormFieldsControler::SingleChoiceHasToChangeCurrentSelection(quint32 pageNo, quint32 widgetNumber,
                                                                      QString itemText)
{
    if (m_docView && KWB_FORM_DOC)
        Execute(
            new SingleChoiceChangeCurrentSelectionCommand(pageNo, widgetNumber, itemText, KWB_FORM_DOC, this, nullptr));
}

// Takes the whole list of selected texts, where the single-choice relay takes one.
void MainFormFieldsControler::MultiChoiceHasToChangeCurrentSelection(quint32 pageNo, quint32 widgetNumber,
                                                                     QStringList itemsText)
{
    if (m_docView && KWB_FORM_DOC)
        Execute(
            new MultiChoiceChangeCurrentSelectionCommand(pageNo, widgetNumber, itemsText, KWB_FORM_DOC, this, nullptr));
}

void MainFormFieldsControler::TextEditHasToChangeContent(quint32 pageNo, quint32 widgetNumber,
                                                         DOD::Util::U16String textContent)
{
    if (m_docView && KWB_FORM_DOC)
        Execute(new TextChangeContentCommand(pageNo, widgetNumber, textContent, KWB_FORM_DOC, this, nullptr));
}

#undef KWB_FORM_DOC

} // namespace KWB
} // namespace Corvanta
