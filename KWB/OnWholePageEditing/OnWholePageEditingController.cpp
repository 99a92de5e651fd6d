/*
 * Carries a triggered action through a signal mapper to the handler for its id. Every handler
 * follows the same path: fetch the document and page numbers, run a modal dialog preset to the
 * current page as both ends of the range, and pass a new command to the view only on acceptance.
 * The handlers depend on the view set by SetDocView, and ConnectActions can only reach actions the
 * action manager already knows. Exceptions thrown on the way end in the log, in the slot that
 * dispatches the ids.
 */
#include "KWB/OnWholePageEditing/OnWholePageEditingController.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionIds.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/OnWholePageEditing/DeletePagesDialog.h"
#include "KWB/OnWholePageEditing/MovePagesDialog.h"
#include "KWB/OnWholePageEditing/ResizePagesDialog.h"
#include "KWB/OnWholePageEditing/RotatePagesDialog.h"
#include "KWB/OnWholePageEditing/ScalePagesDialog.h"
#include "KWB/OnWholePageEditing/WholePageCommands.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include <QSignalMapper>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// An operation needs its id here and a case in DoOnWholePageEditingOperation: this list connects
// the action, the case picks the handler.
const unsigned kActions[] = {RotatePagesAction, DeletePagesAction, MovePagesAction, ResizePagesAction,
                             ScalePagesAction};

// The view's PDF document, its current page and page count; false when
// there is no PDF to edit.
bool Prelude(MainDocView* view, PdfDocument*& document, quint32& current, quint32& count)
{
    if (!view)
        return false;
    // The cast gives null both for a missing document and for one of another type, so a single
    // check covers the two.
    document = dynamic_cast<PdfDocument*>(view->GetDoc());
    if (!document)
        return false;
    current = view->GetCurrentPageNo();
    count = view->GetPageCount();
    // A document without pages is turned away here, because the dialogs' page spin boxes would get
    // the impossible range 1 to 0.
    return count > 0;
}

} // namespace

// The mapper is a child of the controller, so Qt deletes it together with the controller.
OnWholePageEditingController::OnWholePageEditingController(QWidget* mainWindow, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow), m_mapper(new QSignalMapper(this))
{
}

OnWholePageEditingController::~OnWholePageEditingController() = default;

void OnWholePageEditingController::SetDocView(MainDocView* view)
{
    m_view = view;
}

void OnWholePageEditingController::ConnectActions()
{
    for (unsigned id : kActions) {
        Action* action = ActionManager::GetInstance()->GetAction(id);
        // An id without an action is skipped, which leaves the other operations connected.
        if (!action)
            continue;
        // The signal's checked flag is dropped. The mapper recognises the action as the sender and
        // emits the id mapped to it below.
        connect(action, &QAction::triggered, m_mapper, QOverload<>::of(&QSignalMapper::map));
        m_mapper->setMapping(action, static_cast<int>(id));
    }
    connect(m_mapper, &QSignalMapper::mappedInt, this, &OnWholePageEditingController::DoOnWholePageEditingOperation);
}

void OnWholePageEditingController::DisconnectActions()
{
    for (unsigned id : kActions)
        if (Action* action = ActionManager::GetInstance()->GetAction(id))
            m_mapper->removeMappings(action);
}

void OnWholePageEditingController::DoOnWholePageEditingOperation(int actionId)
{
    // Everything is caught here because Qt's event delivery, which calls this slot, does not
    // support exceptions passing through it. A failing operation is therefore logged and the
    // application goes on.
    try {
        switch (actionId) {
        case 51:
            RotatePage();
            break;
        case 52:
            DeletePage();
            break;
        case 53:
            MovePage();
            break;
        case 54:
            ResizePage();
            break;
        case 55:
            ScalePage();
            break;
        default:
            KWB_LOG << Message(QStringLiteral("Action %1 is out of expected range of actions.").arg(actionId));
            break;
        }
    } catch (const Error& error) {
        KWB_LOG << Message(error);
    } catch (...) {
        KWB_LOG << Message("Some unknown exception is caught");
    }
}

void OnWholePageEditingController::RotatePage()
{
    PdfDocument* document = nullptr;
    quint32 current = 0, count = 0;
    if (!Prelude(m_view, document, current, count))
        return;
    // The dialog lives on the stack and exec blocks until it is closed, so the answers can still
    // be read from it when the command is built.
    RotatePagesDialog dialog(current, current, count, RotatePagesDialog::Angle90Clockwise, m_mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_view->ExecuteCommand(new RotatePagesCommand(m_view, m_thumbnails, document, quint32(dialog.GetFirstPage()),
                                                  quint32(dialog.GetLastPage()), dialog.GetRotationAngle()));
}

void OnWholePageEditingController::DeletePage()
{
    PdfDocument* document = nullptr;
    quint32 current = 0, count = 0;
    if (!Prelude(m_view, document, current, count))
        return;
    DeletePagesDialog dialog(current, current, count, m_mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_view->ExecuteCommand(new DeletePagesCommand(m_view, m_thumbnails, document, quint32(dialog.GetFirstPage()),
                                                  quint32(dialog.GetLastPage())));
}

void OnWholePageEditingController::MovePage()
{
    PdfDocument* document = nullptr;
    quint32 current = 0, count = 0;
    if (!Prelude(m_view, document, current, count))
        return;
    MovePagesDialog dialog(current, current, count, count, m_mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const quint32 first = quint32(dialog.GetFirstPage()), last = quint32(dialog.GetLastPage());
    const quint32 before = dialog.GetPutBeforePage();
    // The dialog names the page to put the range before, in the numbering before the move. For a
    // move towards the end this becomes the page just ahead of that place: moving 2 to 3 before
    // page 7 gives 6, and "End of Document" in 10 pages, which is 11, gives 10. For a move towards
    // the start the number stays, so 5 to 6 before page 2 gives 2. Either way the command receives
    // the number of an existing page.
    const quint32 target = before > last ? before - 1 : before;
    m_view->ExecuteCommand(new MovePagesCommand(m_view, m_thumbnails, document, first, last, target));
}

void OnWholePageEditingController::ResizePage()
{
    PdfDocument* document = nullptr;
    quint32 current = 0, count = 0;
    if (!Prelude(m_view, document, current, count))
        return;
    // Without the current page there is nothing to start the dialog from.
    const std::shared_ptr<PdfPage> page = std::dynamic_pointer_cast<PdfPage>(document->GetPage(current));
    if (!page)
        return;
    // Only the current page supplies the starting size, even if the user then widens the range to
    // pages of other sizes.
    const QRectF crop = page->GetCropBox();
    const double unit = page->GetPointsInUnit();
    // Full turns are dropped, so a rotation of 450 is passed on as 90.
    const int rotation = static_cast<int>(page->GetRotation() % 360);
    // The crop box may have its corners in reverse order and so a negative width or height, hence
    // the absolute values. Multiplying by the page's unit turns them into points: a width of 306
    // with a unit of 2 becomes 612.
    ResizePagesDialog dialog(current, current, count, std::fabs(crop.width()) * unit, std::fabs(crop.height()) * unit,
                             rotation, m_mainWindow, document);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_view->ExecuteCommand(new ResizePagesCommand(m_view, m_thumbnails, document, quint32(dialog.GetFirstPage()),
                                                  quint32(dialog.GetLastPage()), dialog.GetPageWidthInPoints(),
                                                  dialog.GetPageHeightInPoints()));
}

void OnWholePageEditingController::ScalePage()
{
    PdfDocument* document = nullptr;
    quint32 current = 0, count = 0;
    if (!Prelude(m_view, document, current, count))
        return;
    // No page object is needed here, unlike in ResizePage, since this dialog starts from the range
    // and the page count alone.
    ScalePagesDialog dialog(current, current, count, m_mainWindow);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_view->ExecuteCommand(new ScalePagesCommand(m_view, m_thumbnails, document, quint32(dialog.GetFirstPage()),
                                                 quint32(dialog.GetLastPage()), dialog.GetScaleValue()));
}

} // namespace KWB
} // namespace Corvanta
