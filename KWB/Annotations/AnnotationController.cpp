/*
 * Keeps the page items of a view's annotations in step with the models and turns user requests
 * into commands. Items enter m_items when a page is loaded, an annotation is created or a note is
 * opened, and are then connected to the slots here and to the controller of their type. A typical
 * Process slot reads keys from the item, wraps them in a command and passes it to Execute; the
 * command calls back into the operations that change models and items. m_selection, m_groupItem
 * and the owner-to-note map m_openPopUps refer to the same items, so a deletion has to clear them
 * too.
 */
#include "KWB/Annotations/AnnotationController.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Annotations/AddAnnotationCommand.h"
#include "KWB/Annotations/AddReplayToAnnotationCommand.h"
#include "KWB/Annotations/AnnotationContentEditorWidget.h"
#include "KWB/Annotations/AnnotationCreationData.h"
#include "KWB/Annotations/AnnotationGroupItem.h"
#include "KWB/Annotations/AnnotationViewItem.h"
#include "KWB/Annotations/ChangeAnnotationBoundingRectSizeCommand.h"
#include "KWB/Annotations/ChangeAnnotationContentCommand.h"
#include "KWB/Annotations/CreateCaretAnnotationTool.h"
#include "KWB/Annotations/CreateEllipseAnnotationTool.h"
#include "KWB/Annotations/CreateFileAttachmentAnnotationTool.h"
#include "KWB/Annotations/CreateFreeTextAnnotationTool.h"
#include "KWB/Annotations/CreateFreeTextWithCalloutsAnnotationTool.h"
#include "KWB/Annotations/CreateHighlightAnnotationTool.h"
#include "KWB/Annotations/CreateInkAnnotationTool.h"
#include "KWB/Annotations/CreateLineAnnotationTool.h"
#include "KWB/Annotations/CreateLinkAnnotationTool.h"
#include "KWB/Annotations/CreatePolyLineAnnotationTool.h"
#include "KWB/Annotations/CreatePolygonAnnotationTool.h"
#include "KWB/Annotations/CreateScreenAnnotationTool.h"
#include "KWB/Annotations/CreateSquareAnnotationTool.h"
#include "KWB/Annotations/CreateSquigglyTool.h"
#include "KWB/Annotations/CreateStampAnnotationTool.h"
#include "KWB/Annotations/CreateStickyNoteAnnotationTool.h"
#include "KWB/Annotations/CreateStrikeOutAnnotationTool.h"
#include "KWB/Annotations/CreateUnderLineAnnotationTool.h"
#include "KWB/Annotations/DeleteAnnotationCommand.h"
#include "KWB/Annotations/DeleteAnnotationReplayCommand.h"
#include "KWB/Annotations/DeleteMultipleAnnotationsCommand.h"
#include "KWB/Annotations/MarkupAnnotationViewItem.h"
#include "KWB/Annotations/MoveAnnotationCommand.h"
#include "KWB/Annotations/MoveMultipleAnnotationsCommand.h"
#include "KWB/Annotations/NoOperationAnnotationTool.h"
#include "KWB/Annotations/PopUp/AnnotationReplayWidget.h"
#include "KWB/Annotations/PopUp/PopUpAnnotationViewItem.h"
#include "KWB/Annotations/Model/ReplyTreeWalk.h"
#include "KWB/Annotations/SelectAnnotationTool.h"
#include "KWB/Annotations/Caret/CaretAnnotationController.h"
#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotationController.h"
#include "KWB/Annotations/FreeText/FreeTextAnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Circle/CircleAnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/LineAnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polygon/PolygonAnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Polyline/PolyLineAnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Square/SquareAnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationController.h"
#include "KWB/Annotations/Highlight/HighlightAnnotationController.h"
#include "KWB/Annotations/Highlight/HighlightAnnotationViewItem.h"
#include "KWB/Annotations/Link/LinkAnnotationController.h"
#include "KWB/Annotations/Movie/MovieAnnotationViewItem.h"
#include "KWB/Annotations/Screen/ScreenAnnotationController.h"
#include "KWB/Annotations/Sound/SoundAnnotationController.h"
#include "KWB/Annotations/Squiggly/SquigglyAnnotationController.h"
#include "KWB/Annotations/Squiggly/SquigglyAnnotationViewItem.h"
#include "KWB/Annotations/StickyNote/StickyNoteAnnotationController.h"
#include "KWB/Annotations/StrikeOut/StrikeOutAnnotationController.h"
#include "KWB/Annotations/StrikeOut/StrikeOutAnnotationViewItem.h"
#include "KWB/Annotations/Underline/UnderlineAnnotationController.h"
#include "KWB/Annotations/Underline/UnderlineAnnotationViewItem.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Views/PageItemHandlers.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLineF>

#include <cmath>
#include <memory>

namespace Corvanta {
namespace KWB {

namespace {

// Runs a controller operation for a slot: nothing leaves it.
template <typename Call> void Safely(const char* where, Call&& call)
{
    // The call runs in place, so a return inside the lambda ends just the operation. Nothing is
    // rolled back here: steps done before an exception stay done, which is why the operations
    // store their state last.
    try {
        call();
    } catch (const KWB::Error& error) {
        KWB_LOG << Message(where) << Message(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message(where) << Message(error);
    } catch (...) {
        // Any other exception: logged, as the records above; nothing may
        // leave a slot.
        KWB_LOG << Message(where) << Message("Some unknown exception is caught");
    }
}

// The annotation kind a tool makes editable; -1 for none, -2 for a value
// outside the tool table.
int EditableTypeOf(int tool)
{
    // The negative results have to differ from ANNOT_STICKY_NOTE, which is 0. In SetTool -1 makes
    // the items uneditable, while -2 leaves them as they are: tool 11 gives ANNOT_STAMP, 42 gives
    // -1 and 44 gives -2.
    switch (tool) {
    case 1: return ANNOT_CARET;
    case 2: return ANNOT_FILE_ATTACHMENT;
    case 3:
    case 4: return ANNOT_FREE_TEXT;
    case 5: return ANNOT_CIRCLE;
    case 6: return ANNOT_INK;
    case 7: return ANNOT_LINE;
    case 8: return ANNOT_POLYGON;
    case 9: return ANNOT_POLY_LINE;
    case 10: return ANNOT_SQUARE;
    case 33: return ANNOT_HIGHLIGHT;
    case 34: return ANNOT_LINK;
    case 35: return ANNOT_SCREEN;
    case 36: return ANNOT_SOUND;
    case 37: return ANNOT_SQUIGGLY;
    case 38: return ANNOT_STICKY_NOTE;
    case 39: return ANNOT_STRIKE_OUT;
    case 40: return ANNOT_UNDERLINE;
    case 42:
    case 43: return -1;
    default: return (tool >= AnnotToolFirstStamp && tool <= AnnotToolLastStamp) ? int(ANNOT_STAMP) : -2;
    }
}

// A null result means that there is no tool to install for this value. SetTool makes the selection
// tool (42) itself and does not ask for it here; 41 and 44 end in the default branch.
Annotation_AbstractTool* MakeTool(int tool, QGraphicsItem* layer)
{
    switch (tool) {
    case 1: return new CreateCaretAnnotationTool(layer);
    case 2: return new CreateFileAttachmentAnnotationTool(layer);
    case 3: return new CreateFreeTextAnnotationTool(layer);
    case 4: return new CreateFreeTextWithCalloutsAnnotationTool(layer);
    case 5: return new CreateEllipseAnnotationTool(layer);
    case 6: return new CreateInkAnnotationTool(layer);
    case 7: return new CreateLineAnnotationTool(layer);
    case 8: return new CreatePolygonAnnotationTool(layer);
    case 9: return new CreatePolyLineAnnotationTool(layer);
    case 10: return new CreateSquareAnnotationTool(layer);
    case 33: return new CreateHighlightAnnotationTool(layer);
    case 34: return new CreateLinkAnnotationTool(layer);
    case 35: return new CreateScreenAnnotationTool(SCREEN_MOVIE, layer);
    case 36: return new CreateScreenAnnotationTool(SCREEN_SOUND, layer);
    case 37: return new CreateSquigglyTool(layer);
    case 38: return new CreateStickyNoteAnnotationTool(layer);
    case 39: return new CreateStrikeOutAnnotationTool(layer);
    case 40: return new CreateUnderLineAnnotationTool(layer);
    case 43: return new NoOperationAnnotationTool(layer);
    default:
        // The 22 stamp tools share one class: tool 11 becomes stamp type 14, tool 32 becomes stamp
        // type 35.
        if (tool >= AnnotToolFirstStamp && tool <= AnnotToolLastStamp)
            return new CreateStampAnnotationTool(STAMP_TYPE(tool + 3), layer);
        return nullptr;
    }
}

// The kinds that are selected but never move with a group.
bool JoinsGroup(const AnnotationViewItem* item)
{
    // Asked for the first item of a group and for the later ones, so the group can hold fewer
    // items than m_selection: a highlight and a square selected together leave just the square in
    // the group.
    if (!item || !item->GetAnnotation())
        return false;
    switch (item->GetAnnotation()->GetAnnotationType()) {
    case ANNOT_HIGHLIGHT:
    case ANNOT_UNDERLINE:
    case ANNOT_SQUIGGLY:
    case ANNOT_STRIKE_OUT:
    case ANNOT_CARET: return false;
    default: return true;
    }
}

// A page item's own signals to the slots of its type's controller: the
// properties its dialog changed, for every type with a dialog.
template <typename Item, typename Controller>
Item* ConnectDialogChanges(AnnotationViewItem* item, Controller* controller)
{
    // Returns the item in its own class for further connections, and null when the class does not
    // match or there is no controller, so callers connect the rest of a type's signals inside an
    // if. Item may be a shared base: the four text markup kinds pass TextMarkupAnnotationViewItem.
    auto* typed = qobject_cast<Item*>(item);
    if (typed && controller)
        QObject::connect(typed, &Item::InDialogPropertiesChanged, controller,
                         &Controller::ProcessInDialogPropertiesChangeRequest);
    return typed && controller ? typed : nullptr;
}

template <typename Item, typename Model>
AnnotationViewItem* Make(const AnnotationPtr& annotation, MainDocViewPageItem* pageItem, QGraphicsItem* layer)
{
    // The cast checks that the model has the class its type value announces; a mismatch gives no
    // item rather than an item over the wrong model. The new item receives its own share of the
    // model.
    std::shared_ptr<Model> model = std::dynamic_pointer_cast<Model>(annotation);
    return model ? new Item(std::move(model), pageItem, layer) : nullptr;
}

} // namespace

AnnotationController::AnnotationController(MainDocView* view) : QObject(view), m_view(view)
{
    // The type controllers must exist before the first item is connected, because
    // ConnectDialogChanges skips a null controller and the item's dialog changes would then go
    // nowhere.
    m_caretController = new CaretAnnotationController(this, view);
    m_circleController = new CircleAnnotationController(this, view);
    m_inkController = new InkAnnotationController(this, view);
    m_lineController = new LineAnnotationController(this, view);
    m_polygonController = new PolygonAnnotationController(this, view);
    m_polyLineController = new PolyLineAnnotationController(this, view);
    m_squareController = new SquareAnnotationController(this, view);
    m_highlightController = new HighlightAnnotationController(this, view);
    m_strikeOutController = new StrikeOutAnnotationController(this, view);
    m_underlineController = new UnderlineAnnotationController(this, view);
    m_stickyNoteController = new StickyNoteAnnotationController(this, view);
    m_fileAttachmentController = new FileAttachmentAnnotationController(this, view);
    m_soundController = new SoundAnnotationController(this, view);
    m_freeTextController = new FreeTextAnnotationController(this, view);
    m_linkController = new LinkAnnotationController(this, view);
    m_stampController = new StampAnnotationController(this, view);
    m_squigglyController = new SquigglyAnnotationController(this, view);
    m_screenController = new ScreenAnnotationController(this, view);
    // Installs the selection tool on the pages the view already has. There are no items yet, so no
    // editable flag changes here.
    SetTool(AnnotToolSelection);
    // Qt finds the type of a queued argument by its name as written, so the same shared pointer is
    // registered under both of these names.
    qRegisterMetaType<AnnotationPtr>("AnnotationSharedPtr");
    qRegisterMetaType<AnnotationPtr>("KWB::AnnotationPtr");
}

AnnotationController::~AnnotationController() = default;

// Null when there is no view, or when the view's document is of another class than PdfDocument.
PdfDocument* AnnotationController::Document() const
{
    return m_view ? dynamic_cast<PdfDocument*>(m_view->GetDoc()) : nullptr;
}

// Takes the command over in either case: without a view it is deleted here, otherwise the view
// receives it. Callers pass a fresh command and must not use the pointer again.
bool AnnotationController::Execute(UndoCommand* command)
{
    if (!m_view) {
        delete command;
        return false;
    }
    return m_view->ExecuteCommand(command);
}

// ---- Tools ---------------------------------------------------------------

void AnnotationController::SetTool(ANNOTATION_TOOL tool)
{
    // Each page has its own mouse handler and gets its own tool object, so one choice installs a
    // tool per page.
    Safely("AnnotationController::SetTool", [&] {
        // Choosing the current tool again puts a SelectAnnotationTool on the pages, whatever the
        // tool is, and leaves the editable flags alone.
        const bool repeated = int(tool) == m_currentTool;
        const int editableType = EditableTypeOf(int(tool));
        // Without a view the count is 0, which also keeps the page loop below from using m_view.
        const quint32 pages = m_view ? m_view->GetPageCount() : 0;
        // With the highlight tool (33) the highlight items become editable and the others do not;
        // with selection (42, which gives -1) none is editable. The test for -2 keeps a command
        // such as delete-all (44) from touching the flags.
        if (!repeated && editableType != -2 && pages > 0)
            for (AnnotationViewItem* item : m_items)
                if (item && item->GetAnnotation())
                    item->SetEditable(editableType >= 0 &&
                                      int(item->GetAnnotation()->GetAnnotationType()) == editableType);
        for (quint32 p = 1; p <= pages; ++p) {
            MainDocViewPageItem* pageItem = m_view->GetPageItem(p);
            AnnotationPageItemMouseHandler* handler = pageItem ? pageItem->GetAnnotationMouseHandler() : nullptr;
            if (!handler)
                continue;
            QGraphicsItem* layer = pageItem->GetLayer(MainDocViewPageItem::AnnotationsLayer);
            Annotation_AbstractTool* made = nullptr;
            if (repeated) {
                made = new SelectAnnotationTool(this, layer);
            } else if (tool == AnnotToolSelection) {
                auto* select = new SelectAnnotationTool(this, layer);
                // A click that the selection tool reports as MouseClicked drops the selection.
                connect(select, &SelectAnnotationTool::MouseClicked, this, &AnnotationController::ClearSelection);
                made = select;
            } else {
                made = MakeTool(int(tool), layer);
            }
            // No tool for this value: the handler keeps the one it has.
            if (!made)
                continue;
            handler->SetAnnotationTool(made);
            // A tool can ask for another one; the request comes back to SetTool and so reaches all
            // pages, not just the tool's own.
            connect(made, &Annotation_AbstractTool::ToolChanged, this, &AnnotationController::SetTool);
            // Tools derived from CreateAnnotation deliver their data to
            // ProcessAddAnnotationRequest; the cast leaves the others out.
            if (auto* creation = qobject_cast<CreateAnnotation*>(made))
                connect(creation, &CreateAnnotation::CreateAnnotationSignal, this,
                        &AnnotationController::ProcessAddAnnotationRequest);
        }
        // Stored last: an exception on the way leaves the old value, and the next call is compared
        // with that one.
        m_currentTool = int(tool);
    });
}

// ---- Page items ----------------------------------------------------------

AnnotationViewItem* AnnotationController::MakeItem(const AnnotationPtr& annotation, MainDocViewPageItem* pageItem)
{
    // The type value picks the pair of item and model class, and Make checks the model against it.
    // Types without a pair, such as ANNOT_BASE, give null, which means an annotation without an
    // item. Neither argument may be null here; AddAnnotationViewItem tests both before the call.
    QGraphicsItem* layer = pageItem->GetLayer(MainDocViewPageItem::AnnotationsLayer);
    switch (annotation->GetAnnotationType()) {
    case ANNOT_STICKY_NOTE: return Make<StickyNoteAnnotationViewItem, StickyNoteAnnotation>(annotation, pageItem, layer);
    case ANNOT_LINK: return Make<LinkAnnotationViewItem, LinkAnnotation>(annotation, pageItem, layer);
    case ANNOT_FREE_TEXT: return Make<FreeTextAnnotationViewItem, FreeTextAnnotation>(annotation, pageItem, layer);
    case ANNOT_LINE: return Make<LineAnnotationViewItem, LineAnnotation>(annotation, pageItem, layer);
    case ANNOT_SQUARE: return Make<SquareAnnotationViewItem, SquareAnnotation>(annotation, pageItem, layer);
    case ANNOT_CIRCLE: return Make<CircleAnnotationViewItem, CircleAnnotation>(annotation, pageItem, layer);
    case ANNOT_POLYGON: return Make<PolygonAnnotationViewItem, PolygonAnnotation>(annotation, pageItem, layer);
    case ANNOT_POLY_LINE: return Make<PolyLineAnnotationViewItem, PolyLineAnnotation>(annotation, pageItem, layer);
    case ANNOT_HIGHLIGHT: return Make<HighlightAnnotationViewItem, HighlightAnnotation>(annotation, pageItem, layer);
    case ANNOT_UNDERLINE: return Make<UnderlineAnnotationViewItem, UnderlineAnnotation>(annotation, pageItem, layer);
    case ANNOT_SQUIGGLY: return Make<SquigglyAnnotationViewItem, SquigglyAnnotation>(annotation, pageItem, layer);
    case ANNOT_STRIKE_OUT: return Make<StrikeOutAnnotationViewItem, StrikeOutAnnotation>(annotation, pageItem, layer);
    case ANNOT_STAMP: return Make<StampAnnotationViewItem, StampAnnotation>(annotation, pageItem, layer);
    case ANNOT_CARET: return Make<CaretAnnotationViewItem, CaretAnnotation>(annotation, pageItem, layer);
    case ANNOT_INK: return Make<InkAnnotationViewItem, InkAnnotation>(annotation, pageItem, layer);
    case ANNOT_POP_UP: return Make<PopUpAnnotationViewItem, PopUpAnnotation>(annotation, pageItem, layer);
    case ANNOT_FILE_ATTACHMENT:
        return Make<FileAttachmentAnnotationViewItem, FileAttachmentAnnotation>(annotation, pageItem, layer);
    case ANNOT_SOUND: return Make<SoundAnnotationViewItem, SoundAnnotation>(annotation, pageItem, layer);
    case ANNOT_MOVIE: return Make<MovieAnnotationViewItem, MovieAnnotation>(annotation, pageItem, layer);
    case ANNOT_SCREEN: return Make<ScreenAnnotationViewItem, ScreenAnnotation>(annotation, pageItem, layer);
    default: return nullptr;
    }
}

// Starts with an empty path; the other overload passes a path on to itself when it adds the
// members of a group.
AnnotationViewItem* AnnotationController::AddAnnotationViewItem(AnnotationPtr annotation,
                                                                MainDocViewPageItem* pageItem)
{
    return AddAnnotationViewItem(std::move(annotation), pageItem, QVector<AnnotationInfo>());
}

// Makes and records the item but connects no signals: the caller does that by giving the returned
// item to ConnectAnotationViewItemToControllers. The result is null without a page item, without a
// model or when no item class fits.
AnnotationViewItem* AnnotationController::AddAnnotationViewItem(AnnotationPtr annotation,
                                                                MainDocViewPageItem* pageItem,
                                                                QVector<AnnotationInfo> path)
{
    if (!pageItem)
        return nullptr;
    AnnotationViewItem* item = annotation ? MakeItem(annotation, pageItem) : nullptr;
    if (item) {
        // An annotation flagged hidden or not for the screen, or of a layer
        // that the document hides, is neither drawn nor hit; the item is kept so that the annotation keeps its
        // place among the page's.
        item->setVisible(annotation->IsShownInView());
        m_items.append(item);
        std::shared_ptr<QVector<MarkupAnnotationPtr>> members;
        try {
            // LoadAnnotationsForPage sets the flag for a page without groups; members then stays
            // empty and the search is skipped.
            if (!m_loadingPageWithoutGroups)
                members = annotation->GetGroupList();
        } catch (const KWB::Error& error) {
            // Any failure, logged: the view shows the annotation without its
            // group; the document keeps the group as it is.
            KWB_LOG << Message("The group of an annotation cannot be read:") << Message(error);
        }
        // The key (a search of the page's array) only when there is a group.
        if (members && !members->isEmpty()) {
            // The walk holds the keys passed through so far, this annotation's included. Suppose
            // the first annotation lists the second as a member and the second lists the first:
            // the second is added with the first one's key in its path, and from there the walk is
            // asked before the first is added again. Without that question the recursion would not
            // end.
            const Annotations::ReplyTreeWalk walk =
                Annotations::ReplyTreeWalk(path).Entered(annotation->GetAnnotationInfo());
            for (const MarkupAnnotationPtr& member : *members)
                if (member && walk.CanEnter(member->GetAnnotationInfo(), "The annotation group"))
                    AddAnnotationViewItem(member, pageItem, walk.GetPath());
        }
    }
    // An empty rectangle makes QGraphicsItem repaint the whole page item; this happens also when
    // no item was made.
    pageItem->update(QRectF());
    return item;
}

// Accepts null, so a result of AddAnnotationViewItem can be passed straight in. Call it once per
// item: connections add up, and after a second call a single signal would run its slot twice.
void AnnotationController::ConnectAnotationViewItemToControllers(AnnotationViewItem* item)
{
    if (!item || !item->GetAnnotation())
        return;
    connect(item, &AnnotationViewItem::Clicked, this, &AnnotationController::ProcessItemClickEvent);
    connect(item, &AnnotationViewItem::DoubleClicked, this, &AnnotationController::ProcessItemDoubleClicked);
    connect(item, &AnnotationViewItem::KeyPresssed, this, &AnnotationController::ProcessItemKeyEvent);
    connect(item, &AnnotationViewItem::ItemMoved, this, &AnnotationController::ProcessItemMoveRequest);
    connect(item, &AnnotationViewItem::SaveContent, this, &AnnotationController::ProcessContentChangeRequest);
    connect(item, &AnnotationViewItem::BoundingRectChanged, this,
            &AnnotationController::ProcessBoundingRectSizeChangeRequest);
    connect(item, &AnnotationViewItem::ShowPopUp, this, &AnnotationController::ShowPopUp);
    connect(item, &AnnotationViewItem::DeleteRequested, this, &AnnotationController::ProcessItemDeleteRequest);
    connect(item, &AnnotationViewItem::OpenAllPopup, this, &AnnotationController::ProcessOpenAllPopup);
    connect(item, &AnnotationViewItem::MinimizeAllPopup, this, &AnnotationController::ProcessMinimizeAllPopup);
    connect(item, &AnnotationViewItem::StateChanged, this, &AnnotationController::ProcessSetStateRequest);
    // This overload takes the request from an item on the page; the one with a parent annotation,
    // connected below, serves an open note.
    if (auto* markup = qobject_cast<MarkupAnnotationViewItem*>(item))
        connect(markup, &MarkupAnnotationViewItem::AddReplayRequested, this,
                qOverload<MarkupAnnotationViewItem*>(&AnnotationController::ProcessAddReplayRequest));

    // A note gets the signals for closing, opening and replies and then leaves the method; it
    // takes no part in the connections by type further down.
    if (auto* popUp = qobject_cast<PopUpAnnotationViewItem*>(item)) {
        connect(popUp, &PopUpAnnotationViewItem::ClosePopUp, this, &AnnotationController::ClosePopUp);
        connect(popUp, &PopUpAnnotationViewItem::ShowPopUp, this, &AnnotationController::ShowPopUp);
        connect(popUp, &PopUpAnnotationViewItem::RequestAddReplay, this,
                qOverload<PopUpAnnotationViewItem*, AnnotationPtr>(&AnnotationController::ProcessAddReplayRequest));
        // The two DeleteReplay forms differ in depth: one widget for a direct reply, two when the
        // reply hangs below another reply. The qOverload pairs must match, or a nested reply would
        // be deleted under the wrong parent.
        connect(popUp, qOverload<AnnotationViewItem*, AnnotationReplayWidget*>(&PopUpAnnotationViewItem::DeleteReplay),
                this,
                qOverload<AnnotationViewItem*, AnnotationReplayWidget*>(&AnnotationController::ProcessDeleteReplayRequest));
        connect(popUp,
                qOverload<AnnotationViewItem*, AnnotationReplayWidget*, AnnotationReplayWidget*>(
                    &PopUpAnnotationViewItem::DeleteReplay),
                this,
                qOverload<AnnotationViewItem*, AnnotationReplayWidget*, AnnotationReplayWidget*>(
                    &AnnotationController::ProcessDeleteReplayRequest));
        return;
    }

    // The signals each item type declares itself, to the slot of its
    // type's controller that takes the same arguments.
    switch (item->GetAnnotation()->GetAnnotationType()) {
    case ANNOT_STICKY_NOTE: ConnectDialogChanges<StickyNoteAnnotationViewItem>(item, m_stickyNoteController); break;
    case ANNOT_LINK: ConnectDialogChanges<LinkAnnotationViewItem>(item, m_linkController); break;
    case ANNOT_FREE_TEXT:
        // Free text is edited on the page as well as in the dialog: a changed edit area, moved
        // callout points and typed text each go to a slot of their own.
        if (auto* text = ConnectDialogChanges<FreeTextAnnotationViewItem>(item, m_freeTextController)) {
            using Item = FreeTextAnnotationViewItem;
            using Receiver = FreeTextAnnotationController;
            connect(text, &Item::EditRectChanged, m_freeTextController, &Receiver::ProcessEditAreaRectChangeRequest);
            connect(text, &Item::CalloutPositionChanged, m_freeTextController,
                    &Receiver::ProcessCalloutPositionsChangeRequest);
            connect(text, qOverload<FreeTextAnnotationViewItem*, QString, QVector<QPair<QString, QPointF>>, QString,
                                    QVector<QPair<QString, QPointF>>>(&Item::ContentTextChanged),
                    m_freeTextController, &Receiver::ProcessContentTextChanged);
        }
        break;
    case ANNOT_LINE:
        if (auto* line = ConnectDialogChanges<LineAnnotationViewItem>(item, m_lineController))
            connect(line, &LineAnnotationViewItem::LineCoordindatesChanged, m_lineController,
                    &LineAnnotationController::ProcessLineCoordinatesChangeRequest);
        break;
    case ANNOT_SQUARE: ConnectDialogChanges<SquareAnnotationViewItem>(item, m_squareController); break;
    case ANNOT_CIRCLE: ConnectDialogChanges<CircleAnnotationViewItem>(item, m_circleController); break;
    case ANNOT_POLYGON:
        if (auto* polygon = ConnectDialogChanges<PolygonAnnotationViewItem>(item, m_polygonController))
            connect(polygon, &PolygonAnnotationViewItem::PolygonPointsCoordindateChanged, m_polygonController,
                    &PolygonAnnotationController::ProcessPolygonPointsChangeRequest);
        break;
    case ANNOT_POLY_LINE:
        if (auto* polyLine = ConnectDialogChanges<PolyLineAnnotationViewItem>(item, m_polyLineController))
            connect(polyLine, &PolyLineAnnotationViewItem::PolyLineCoordindatesChanged, m_polyLineController,
                    &PolyLineAnnotationController::ProcessPolyLinePointsChangeRequest);
        break;
    // The four text markup kinds share an item class, so here the annotation type, not the class,
    // decides which controller receives the changes.
    case ANNOT_HIGHLIGHT: ConnectDialogChanges<TextMarkupAnnotationViewItem>(item, m_highlightController); break;
    case ANNOT_UNDERLINE: ConnectDialogChanges<TextMarkupAnnotationViewItem>(item, m_underlineController); break;
    case ANNOT_SQUIGGLY: ConnectDialogChanges<TextMarkupAnnotationViewItem>(item, m_squigglyController); break;
    case ANNOT_STRIKE_OUT: ConnectDialogChanges<TextMarkupAnnotationViewItem>(item, m_strikeOutController); break;
    case ANNOT_STAMP:
        if (auto* stamp = ConnectDialogChanges<StampAnnotationViewItem>(item, m_stampController))
            connect(stamp, &StampAnnotationViewItem::ItemRotated, m_stampController,
                    &StampAnnotationController::ProcessStampItemRotateRequest);
        break;
    case ANNOT_CARET: ConnectDialogChanges<CaretAnnotationViewItem>(item, m_caretController); break;
    case ANNOT_INK:
        if (auto* ink = ConnectDialogChanges<InkAnnotationViewItem>(item, m_inkController))
            connect(ink, &InkAnnotationViewItem::BorderRectScaled, m_inkController,
                    &InkAnnotationController::ProcessBorderRectScaledRequest);
        break;
    case ANNOT_FILE_ATTACHMENT:
        ConnectDialogChanges<FileAttachmentAnnotationViewItem>(item, m_fileAttachmentController);
        break;
    case ANNOT_SOUND: ConnectDialogChanges<SoundAnnotationViewItem>(item, m_soundController); break;
    case ANNOT_SCREEN: ConnectDialogChanges<ScreenAnnotationViewItem>(item, m_screenController); break;
    // Types not named above, such as ANNOT_MOVIE, keep just the common connections.
    default: break;
    }
}

// Loads what is not loaded yet, so it can be called repeatedly. Pages count from 1; a page whose
// reading failed earlier is tried again, because it was not marked as loaded.
void AnnotationController::LoadAnnotations()
{
    PdfDocument* document = Document();
    if (!document)
        return;
    const quint32 pages = document->GetPageCount();
    for (quint32 p = 1; p <= pages; ++p)
        if (!AreAnnotationsLoaded(p))
            LoadAnnotationsForPage(p);
}

// Does nothing for a loaded page; a second pass would put a second item over each annotation. To
// read a page again, its mark in m_loadedPages has to be taken away first.
void AnnotationController::LoadAnnotationsForPage(unsigned int page)
{
    if (!m_view || AreAnnotationsLoaded(page))
        return;
    MainDocViewPageItem* pageItem = m_view->GetPageItem(page);
    if (!pageItem)
        return;
    // Annotations are read through PdfPage; a page of any other class ends the loading here and is
    // not marked.
    auto pdfPage = std::dynamic_pointer_cast<PdfPage>(pageItem->GetPage());
    if (!pdfPage)
        return;
    // A failure can arrive as an exception or in this object, so the test below looks at both the
    // list and the error.
    Error error;
    std::shared_ptr<QVector<AnnotationPtr>> annotations;
    try {
        annotations = pdfPage->GetAnnotations(&error);
    } catch (const KWB::Error& caught) {
        error = caught;
        annotations.reset();
    } catch (...) {
        // Any other exception: as a failure (below).
        annotations.reset();
    }
    // Any failure, memory among them: the page's annotations are not shown
    // and the page is not counted as loaded, so the next look at it reads
    // them again; the document keeps them as they are.
    if (!annotations || !error.IsEmpty()) {
        KWB_LOG << Message("The annotations of page") << Message(page) << Message("cannot be read; not loaded");
        return;
    }
    // A page without groups (most pages) is loaded without a group search
    // per annotation.
    struct GroupSearchScope {
        // Puts the flag back to false on every way out, an exception included. Left true, it would
        // hide the groups of annotations added later, on other pages too.
        bool& flag;
        ~GroupSearchScope() { flag = false; }
    } scope{m_loadingPageWithoutGroups};
    m_loadingPageWithoutGroups = !pdfPage->HasAnnotationGroups();
    for (const AnnotationPtr& annotation : *annotations)
        ConnectAnotationViewItemToControllers(AddAnnotationViewItem(annotation, pageItem));
    // Marked after all items are made, so a page left by an exception does not count as loaded. A
    // page with an empty list is marked as well and is not read again.
    m_loadedPages[page] = true;
}

// value() with a default does not insert anything; a page without an entry reads as not loaded.
bool AnnotationController::AreAnnotationsLoaded(unsigned int page) const
{
    return m_loadedPages.value(page, false);
}

// Depth-first search through the replies below the annotation, which itself is not compared;
// TargetOf does that. With a first reply that has its own reply and then a second one, the order
// is first, its reply, second. The key is compared before the walk is asked, so a reply that may
// not be entered can still be found.
AnnotationPtr AnnotationController::FindReply(const AnnotationPtr& annotation, const AnnotationInfo& info,
                                              QVector<AnnotationInfo> path) const
{
    if (!annotation)
        return AnnotationPtr();
    // The path is a copy for each level, so neighbouring branches do not see each other's keys;
    // just the replies on the way down count.
    const Annotations::ReplyTreeWalk walk = Annotations::ReplyTreeWalk(std::move(path)).Entered(annotation->GetAnnotationInfo());
    std::shared_ptr<QVector<MarkupAnnotationPtr>> replies;
    try {
        replies = annotation->GetReplayList();
    } catch (const KWB::Error& error) {
        // Any failure, logged: no reply found; the document keeps them.
        KWB_LOG << Message("The replies of an annotation cannot be read:") << Message(error);
        // An unreadable level ends this branch alone; the caller one level up goes on with the
        // next reply.
        return AnnotationPtr();
    }
    if (!replies)
        return AnnotationPtr();
    for (const MarkupAnnotationPtr& reply : *replies) {
        if (!reply)
            continue;
        const AnnotationInfo key = reply->GetAnnotationInfo();
        if (key == info)
            return reply;
        if (!walk.CanEnter(key, "The reply search"))
            continue;
        if (AnnotationPtr found = FindReply(reply, info, walk.GetPath()))
            return found;
    }
    return AnnotationPtr();
}

AnnotationPtr AnnotationController::FindAnnotationReplay(AnnotationPtr annotation, const AnnotationInfo& info) const
{
    return FindReply(annotation, info, QVector<AnnotationInfo>());
}

// An item stands for its own annotation and for the replies below it. The key is read from the
// document at each call and not remembered, because positions shift when annotations are added or
// removed.
AnnotationPtr AnnotationController::TargetOf(AnnotationViewItem* item, const AnnotationInfo& key) const
{
    if (!item || !item->GetAnnotation())
        return AnnotationPtr();
    if (item->GetAnnotation()->GetAnnotationInfo() == key)
        return item->GetAnnotation();
    return FindAnnotationReplay(item->GetAnnotation(), key);
}

// Finds annotations that are reachable from an item, as its own or as one of its replies. An
// annotation of a page that is not loaded therefore gives null, even though the document has it.
AnnotationPtr AnnotationController::GetAnnotation(const AnnotationInfo& info) const
{
    for (AnnotationViewItem* item : m_items)
        if (AnnotationPtr found = TargetOf(item, info))
            return found;
    return AnnotationPtr();
}

// Takes the item out of m_items first and lets Qt delete it later: the call can come from a signal
// of this very item, which has to survive until that signal has returned. Until then it is hidden,
// and its absence from m_items is how other methods recognise it as gone. m_selection and
// m_openPopUps are left to the callers. An item that is not in m_items is ignored.
void AnnotationController::RemoveAnnotationViewItem(AnnotationViewItem* item)
{
    const int at = m_items.indexOf(item);
    if (at < 0)
        return;
    m_items.remove(at);
    item->SetTooltipVisible(false);
    item->hide();
    item->deleteLater();
}

// ---- Selection, deletions, moves and edits --------------------------------

void AnnotationController::AddToSelection(AnnotationViewItem* item)
{
    // Appends without looking for duplicates, so the caller must not pass an item that is in the
    // selection; ProcessItemClickEvent tests IsSelected or clears the selection first.
    if (!item)
        return;
    m_selection.append(item);
    item->SetSelected(true);
    // The group starts with the second item and also takes in the first, which was selected alone
    // until then; the second and later ones join below. A selection of one needs no group.
    if (m_selection.size() >= 2 && !m_groupItem) {
        m_groupItem = new AnnotationGroupItem(item->GetParentPageItem(), item->parentItem());
        connect(m_groupItem, &AnnotationGroupItem::GroupMoved, this, &AnnotationController::ProcessGroupMoveRequest);
        connect(m_groupItem, &AnnotationGroupItem::ItemClickedWithCtrlOn, this,
                &AnnotationController::RemoveItemFromSelection);
        connect(m_groupItem, &AnnotationGroupItem::KeyPressed, this, &AnnotationController::ProcessGroupKeyEvents);
        if (JoinsGroup(m_selection.first()))
            m_groupItem->AddItemToGroup(m_selection.first());
    }
    if (m_groupItem) {
        if (JoinsGroup(item))
            m_groupItem->AddItemToGroup(item);
        // With the focus on the group, the Delete key arrives in ProcessGroupKeyEvents and
        // concerns the whole selection instead of one item.
        m_groupItem->setFocus(Qt::OtherFocusReason);
    }
}

void AnnotationController::RemoveItemFromSelection(AnnotationViewItem* invoker)
{
    if (!invoker)
        return;
    if (m_groupItem)
        m_groupItem->RemoveItemFromGroup(invoker);
    // Comes before the search in the list, so the item loses its mark even if m_selection does not
    // hold it.
    invoker->SetSelected(false);
    const int at = m_selection.indexOf(invoker);
    if (at < 0)
        return;
    m_selection.remove(at);
    // A selection of one has no group: with two items selected, removing one clears everything and
    // selects the other again by itself, with the focus, so that keys reach it directly. The
    // pointer is read first because ClearSelection empties the list.
    if (m_selection.size() == 1) {
        AnnotationViewItem* last = m_selection.first();
        ClearSelection();
        AddToSelection(last);
        last->setFocus(Qt::OtherFocusReason);
    }
}

void AnnotationController::ClearSelection()
{
    // The delete command is switched off along with the selection.
    SetDeleteActionEnabled(false);
    if (m_groupItem) {
        // A QGraphicsItem deletes its child items with itself, so annotation items still parented
        // to the group would be lost; they are taken out before the delete.
        for (AnnotationViewItem* child : m_groupItem->GetChildItems())
            m_groupItem->RemoveItemFromGroup(child);
        delete m_groupItem;
        m_groupItem = nullptr;
    }
    // The list is emptied before the items are told, so code that reacts to SetSelected finds no
    // selection and cannot disturb this loop.
    const QVector<AnnotationViewItem*> selection = m_selection;
    m_selection.clear();
    for (AnnotationViewItem* item : selection)
        if (item)
            item->SetSelected(false);
}

// With Ctrl a click toggles the item in the selection; without it the clicked item replaces the
// selection, even if it was part of it. A missing event counts as a plain click.
void AnnotationController::ProcessItemClickEvent(AnnotationViewItem* invoker, QGraphicsSceneMouseEvent* event)
{
    if (event && (event->modifiers() & Qt::ControlModifier)) {
        if (invoker && invoker->IsSelected()) {
            RemoveItemFromSelection(invoker);
            return;
        }
        AddToSelection(invoker);
        return;
    }
    ClearSelection();
    AddToSelection(invoker);
}

// Delete stands for the whole selection here, including selected items that JoinsGroup kept out of
// the group.
void AnnotationController::ProcessGroupKeyEvents(QKeyEvent* event)
{
    if (event && event->key() == Qt::Key_Delete)
        DeleteSelectedAnnotations();
}

// Takes the same path as a delete request from the item itself, so the key press becomes a command
// too.
void AnnotationController::ProcessItemKeyEvent(AnnotationViewItem* invoker, QKeyEvent* event)
{
    if (event && event->key() == Qt::Key_Delete)
        ProcessItemDeleteRequest(invoker);
}

void AnnotationController::DeleteSelectedAnnotations()
{
    Safely("AnnotationController::DeleteSelectedAnnotations", [&] {
        if (m_selection.isEmpty())
            return;
        // Both lists are filled in step, so entry i of each names the same annotation. The keys
        // are all taken before the command runs, because a removal shifts the positions behind it:
        // of the indexes 2 and 5, removing 2 turns 5 into 4.
        QVector<AnnotationInfo> keys;
        QList<AnnotationViewItem*> items;
        for (AnnotationViewItem* item : m_selection)
            if (item && item->GetAnnotation()) {
                keys.append(item->GetAnnotation()->GetAnnotationInfo());
                items.append(item);
            }
        Execute(new DeleteMultipleAnnotationsCommand(keys, items, Document(), this));
    });
}

void AnnotationController::ProcessItemDeleteRequest(AnnotationViewItem* invoker)
{
    Safely("AnnotationController::ProcessItemDeleteRequest", [&] {
        // An item that waits for its deferred deletion is no longer in m_items, so a repeated
        // Delete on it creates no second command.
        if (!invoker || !invoker->GetAnnotation() || !m_items.contains(invoker))
            return;
        Execute(new DeleteAnnotationCommand(invoker->GetAnnotation()->GetAnnotationInfo(), invoker, Document(), this));
    });
}

// Takes one item out of the view and, if asked, its annotation out of the document.
// AddAnnotationCommand passes false on undo, where the document follows its own snapshot. Model
// and page are fetched at the start because they are needed at the end, when the item has been
// given up.
void AnnotationController::DeleteAnnotation(AnnotationViewItem* item, bool removeFromDocument)
{
    if (!m_view || !item || !m_items.contains(item))
        return;
    AnnotationPtr annotation = item->GetAnnotation();
    MainDocViewPageItem* pageItem = annotation ? m_view->GetPageItem(annotation->GetPageNo()) : nullptr;
    std::shared_ptr<PdfPage> page =
        pageItem ? std::dynamic_pointer_cast<PdfPage>(pageItem->GetPage()) : std::shared_ptr<PdfPage>();
    // Removed straight from the list and not through RemoveItemFromSelection, so the other items
    // stay selected and the focus does not move in the middle of a deletion.
    const int selected = m_selection.indexOf(item);
    if (selected >= 0)
        m_selection.remove(selected);
    // The item lives on until its deferred deletion; with these connections cut, a late key, click
    // or move no longer reaches the controller.
    disconnect(item, &AnnotationViewItem::KeyPresssed, this, &AnnotationController::ProcessItemKeyEvent);
    disconnect(item, &AnnotationViewItem::Clicked, this, &AnnotationController::ProcessItemClickEvent);
    disconnect(item, &AnnotationViewItem::ItemMoved, this, &AnnotationController::ProcessItemMoveRequest);
    // A note has no note of its own, so the lookup is skipped for it. This closes the note by the
    // key of its annotation; the map lookup that follows also catches an open note that was not
    // found by key.
    if (annotation && annotation->GetAnnotationType() != ANNOT_POP_UP)
        if (PopUpAnnotationPtr popUp = annotation->GetPopUpAnnotation())
            CloseAnnotationPopUp(popUp->GetAnnotationInfo());
    // The note opened from this item closes with it.
    if (AnnotationViewItem* popUpItem = m_openPopUps.value(item, nullptr))
        ClosePopUp(popUpItem);
    // The group must let go of the item before it is given up for deletion, or it would keep a
    // pointer to it.
    if (m_groupItem && m_groupItem->GetChildItems().contains(item))
        m_groupItem->RemoveItemFromGroup(item);
    RemoveAnnotationViewItem(item);
    // The document comes last, because removing the annotation changes the page's list and with it
    // the positions that the key comparisons above rely on.
    if (removeFromDocument && page && annotation)
        page->RemoveAnnotation(annotation);
}

void AnnotationController::DeleteMultipleAnnotations(QList<AnnotationViewItem*> items, bool removeFromDocument)
{
    // DeleteAnnotation ignores null and items that m_items no longer holds, so an entry removed
    // along with an earlier one, such as its note, is passed over.
    for (AnnotationViewItem* item : items)
        DeleteAnnotation(item, removeFromDocument);
}

void AnnotationController::RemoveAllAnnotationsFromPage(unsigned int page, bool removeFromDocument)
{
    // Deleting an item can close its note and so remove another entry of m_items. The loop
    // therefore runs over a copy and asks m_items before it touches an item.
    const QVector<AnnotationViewItem*> items = m_items;
    for (AnnotationViewItem* item : items)
        if (m_items.contains(item) && item->GetAnnotation() && item->GetAnnotation()->GetPageNo() == page)
            DeleteAnnotation(item, removeFromDocument);
}

// Rebuilds the item for a key, as redo needs it. The key must fit the document's present state,
// since the index is looked up in the page's list as it is now. A negative index is refused up
// front: cast to quint32, -1 would become 4294967295.
AnnotationViewItem* AnnotationController::CreateAnnotationView(const AnnotationInfo& key)
{
    if (!m_view || key.index < 0)
        return nullptr;
    MainDocViewPageItem* pageItem = m_view->GetPageItem(key.pageNo);
    auto page = pageItem ? std::dynamic_pointer_cast<PdfPage>(pageItem->GetPage()) : std::shared_ptr<PdfPage>();
    if (!page)
        return nullptr;
    AnnotationPtr annotation = page->GetAnnotation(quint32(key.index));
    if (!annotation)
        return nullptr;
    AnnotationViewItem* item = AddAnnotationViewItem(annotation, pageItem);
    if (!item)
        return nullptr;
    item->setVisible(annotation->IsShownInView());
    ConnectAnotationViewItemToControllers(item);
    return item;
}

QList<AnnotationViewItem*> AnnotationController::CreateMultipleAnnotationViews(const QVector<AnnotationInfo>& keys)
{
    QList<AnnotationViewItem*> items;
    // Failed keys leave a null entry, so item i still belongs to key i.
    for (const AnnotationInfo& key : keys)
        items.append(CreateAnnotationView(key));
    return items;
}

// Moves the models of the items that carry this key; a key without an item moves nothing. Replies
// are not searched, unlike in ChangeContentText. The copy keeps the loop intact if m_items changes
// during the move.
void AnnotationController::MoveAnnotation(const AnnotationInfo& key, const QPointF& offset)
{
    const QVector<AnnotationViewItem*> items = m_items;
    for (AnnotationViewItem* item : items)
        if (item->GetAnnotation() && item->GetAnnotation()->GetAnnotationInfo() == key)
            item->GetAnnotation()->MoveAnnotation(offset);
}

void AnnotationController::MoveMultipleAnnotations(const QVector<AnnotationInfo>& keys, const QPointF& offset)
{
    // All keys get the same offset, so the annotations keep their distances from one another.
    for (const AnnotationInfo& key : keys)
        MoveAnnotation(key, offset);
}

void AnnotationController::ChangeContentText(const AnnotationInfo& key, QString text, bool announceOnly)
{
    // TargetOf lets the text of a reply be set through the item of the annotation above it. The
    // method returns right after the change, so m_items is not walked further once the model has
    // been altered. An unknown key changes nothing.
    for (AnnotationViewItem* item : m_items)
        if (AnnotationPtr target = TargetOf(item, key)) {
            target->SetAnnotationContent(text, announceOnly);
            return;
        }
}

void AnnotationController::MultipleChangeContentText(const QMap<AnnotationInfo, QString>& texts, bool announceOnly)
{
    // QMap keeps its entries in the order of operator< for AnnotationInfo, so the texts are
    // applied by page, then by position.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        ChangeContentText(it.key(), it.value(), announceOnly);
}

void AnnotationController::ChangeBoundingRectSize(const AnnotationInfo& key, const QRectF& rect, bool announceOnly)
{
    // Compares the items' own keys and not those of replies. announceOnly goes to the model
    // unchanged and plays no part in finding it.
    const QVector<AnnotationViewItem*> items = m_items;
    for (AnnotationViewItem* item : items)
        if (item->GetAnnotation() && item->GetAnnotation()->GetAnnotationInfo() == key)
            item->GetAnnotation()->SetBoundingRect(rect, announceOnly);
}

void AnnotationController::ProcessItemMoveRequest(AnnotationViewItem* invoker, QPointF translationVector)
{
    Safely("AnnotationController::ProcessItemMoveRequest", [&] {
        // The command gets the key and not the item, because undo and redo can leave the
        // annotation shown by a new item.
        if (invoker && invoker->GetAnnotation())
            Execute(new MoveAnnotationCommand(invoker->GetAnnotation()->GetAnnotationInfo(), translationVector,
                                              Document(), this));
    });
}

void AnnotationController::ProcessGroupMoveRequest(AnnotationGroupItem* groupItem, QPointF translationVector)
{
    Safely("AnnotationController::ProcessGroupMoveRequest", [&] {
        if (!groupItem)
            return;
        // The keys come from the group's children and not from m_selection, so selected items that
        // JoinsGroup turned away, such as highlights, stay where they are.
        QVector<AnnotationInfo> keys;
        for (AnnotationViewItem* child : groupItem->GetChildItems())
            if (child && child->GetAnnotation())
                keys.append(child->GetAnnotation()->GetAnnotationInfo());
        Execute(new MoveMultipleAnnotationsCommand(keys, translationVector, Document(), this));
    });
}

void AnnotationController::ProcessContentChangeRequest(AnnotationViewItem* invoker,
                                                       QMap<AnnotationInfo, QPair<QString, QString>> changedContent)
{
    Safely("AnnotationController::ProcessContentChangeRequest", [&] {
        // The command runs before the note closes: if it throws, the note stays open with the
        // typed text. ClosePopUp ignores an invoker that is no open note.
        Execute(new ChangeAnnotationContentCommand(changedContent, Document(), this));
        ClosePopUp(invoker);
    });
}

void AnnotationController::ProcessBoundingRectSizeChangeRequest(AnnotationViewItem* invoker, QRectF dodOldRect,
                                                                QRectF dodNewRect)
{
    Safely("AnnotationController::ProcessBoundingRectSizeChangeRequest", [&] {
        // The old and the new rectangle both travel with the key; the item is not kept.
        if (invoker && invoker->GetAnnotation())
            Execute(new ChangeAnnotationBoundingRectSizeCommand(invoker->GetAnnotation()->GetAnnotationInfo(),
                                                                dodOldRect, dodNewRect, Document(), this));
    });
}

void AnnotationController::ProcessSetStateRequest(AnnotationViewItem* invoker, StickyNoteState state)
{
    Safely("AnnotationController::ProcessSetStateRequest", [&] {
        // SetAnnotationState hands its result to the caller; the unique_ptr takes it and frees it
        // as soon as the call is done.
        if (invoker && invoker->GetAnnotation())
            std::unique_ptr<StickyNoteAnnotation> reply(invoker->GetAnnotation()->SetAnnotationState(state));
    });
}

void AnnotationController::SetDeleteActionEnabled(bool enabled)
{
    // Without a manager or without this action the call has no effect, so ClearSelection can use
    // it at any time.
    if (ActionManager* actions = ActionManager::GetInstance())
        if (Action* action = actions->GetAction(DeleteAllAnnotationsAction))
            action->setEnabled(enabled);
}

void AnnotationController::DeleteAnnotActionMode(DocumentInteractionMode, DocumentInteractionSubMode)
{
    // The command is switched off on each call, whatever the mode, which is why the arguments have
    // no names.
    SetDeleteActionEnabled(false);
}

// ---- Creation ------------------------------------------------------------
// AddAnnotation is in AnnotationControllerCreation.cpp.

void AnnotationController::ProcessAddAnnotationRequest(AnnotationCreationData* data, MainDocViewPageItem* targetPage)
{
    // The command owns the creation data from its constructor on, so the record is freed with it,
    // also when Execute deletes the command for want of a view.
    Safely("AnnotationController::ProcessAddAnnotationRequest",
           [&] { Execute(new AddAnnotationCommand(data, targetPage, Document(), this)); });
}

// ---- Pop-up notes and replies ----------------------------------------------

AnnotationViewItem* AnnotationController::OwnerOf(AnnotationViewItem* popUpItem) const
{
    // The map leads from the annotated item to its note; this is the way back, by a search over
    // the open notes. Null means that the given item is no open note.
    for (auto it = m_openPopUps.cbegin(); it != m_openPopUps.cend(); ++it)
        if (it.value() == popUpItem)
            return it.key();
    return nullptr;
}

PopUpAnnotationPtr AnnotationController::AttachPopUp(const AnnotationPtr& annotation, MainDocViewPageItem* pageItem,
                                                   const QRectF& from)
{
    // Makes a note for an annotation that has none and links the two. The result is empty for an
    // annotation that is no markup and when the library delivers no pop-up; the annotation itself
    // stays as it was.
    auto* markup = dynamic_cast<MarkupAnnotation*>(annotation.get());
    if (!markup)
        return PopUpAnnotationPtr();
    PdfDocument* document = annotation->GetDocument();
    // The library call runs inside Guarded with the annotation's document; the empty pointer is
    // the fallback that the test below looks for.
    std::shared_ptr<DOD::DAL::Popup> created =
        Wrappers::Guarded(document, KWB_CALL_SITE("KWB/Annotations/annotationcontroller"), nullptr,
                          std::shared_ptr<DOD::DAL::Popup>(), [&] { return markup->GetDODMarkupAnnotation()->CreatePopup(); });
    if (!created) {
        KWB_LOG << Message("No pop-up note could be made for the annotation; it is kept without one");
        return PopUpAnnotationPtr();
    }
    auto popUp = std::make_shared<PopUpAnnotation>(created, document, nullptr);
    // The 250 x 250 are measured in the page item's coordinates; CalculatePopUpBorderRect converts
    // the finished rectangle to user space.
    popUp->SetBoundingRect(CalculatePopUpBorderRect(pageItem, from, 250, 250), false);
    popUp->SetParentAnnotation(annotation);
    return popUp;
}

// Puts the note on the side of the annotation that faces the page's centre, 20 units away both
// across and down or up, so that it tends to stay on the page. Nothing is clipped to the page.
// Input and result are in user space, the computation in between uses the page item's coordinates,
// where y grows downwards.
QRectF AnnotationController::CalculatePopUpBorderRect(MainDocViewPageItem* pageItem, const QRectF& rect,
                                                      double width, double height)
{
    if (!pageItem)
        return QRectF();
    const QRectF page = pageItem->boundingRect();
    const QRectF a = pageItem->MapFromUserSpace(rect);
    // QLineF::angle() counts degrees counter-clockwise from the right. On a 600 x 800 page with a
    // 20 x 20 annotation at (500, 100), the way from centre to centre is (210, -290), about 54
    // degrees, so the annotation is at the upper right. A 250 x 250 note then goes to its lower
    // left: x = 500 - 20 - 250 = 230, y = 100 + 20 + 20 = 140.
    const double g = QLineF(page.center(), a.center()).angle();
    double x;
    double y;
    // An annotation exactly on the page's centre gives the angle 0 and is handled by this case.
    if (g >= 0 && g < 90) {
        x = a.left() - 20 - width;
        y = a.y() + a.height() + 20;
    } else if (g >= 90 && g < 180) {
        x = a.x() + a.width() + 20;
        y = a.y() + a.height() + 20;
    } else if (g >= 180 && g < 270) {
        x = a.x() + a.width() + 20;
        y = a.top() - 20 - height;
    } else if (g >= 270 && g <= 360) {
        x = a.left() - 20 - width;
        y = a.top() - 20 - height;
    } else {
        // Reached when the angle is not a number, for which all the comparisons above are false.
        return QRectF(0, 0, 0, 0);
    }
    return pageItem->MapToUserSpace(QRectF(x, y, width, height));
}

void AnnotationController::ShowPopUp(AnnotationViewItem* parentViewItem)
{
    Safely("AnnotationController::ShowPopUp", [&] {
        // An item has at most one open note. The m_items test turns away an item that has been
        // removed and waits for its deletion.
        if (!parentViewItem || !parentViewItem->GetAnnotation() || m_openPopUps.contains(parentViewItem) ||
            !m_items.contains(parentViewItem))
            return;
        AnnotationPtr annotation = parentViewItem->GetAnnotation();
        // A note's own item, and annotations that are no markup, have no note.
        auto* markup = dynamic_cast<MarkupAnnotation*>(annotation.get());
        if (!markup)
            return;
        PopUpAnnotationPtr popUp = annotation->GetPopUpAnnotation();
        MainDocViewPageItem* pageItem = parentViewItem->GetParentPageItem();
        // A note made for an annotation without one is linked to it, so the
        // next opening finds it again.
        if (!popUp)
            popUp = AttachPopUp(annotation, pageItem, annotation->GetBoundingRect());
        // Still empty when AttachPopUp could not make a note; then nothing opens.
        if (!popUp)
            return;
        AnnotationViewItem* popUpItem = AddAnnotationViewItem(popUp, pageItem);
        if (!popUpItem)
            return;
        ConnectAnotationViewItemToControllers(popUpItem);
        // Entered last, so a note without an item leaves no entry. An entry without an item behind
        // it would block later openings through the contains() test above.
        m_openPopUps.insert(parentViewItem, popUpItem);
    });
}

// Acts on open notes alone: another item, or a note already closed, has no owner in the map and
// stays untouched. Item and entry have to go together, since a remaining entry would keep
// ShowPopUp from opening the note again.
void AnnotationController::ClosePopUp(AnnotationViewItem* popUpViewItem)
{
    if (!popUpViewItem)
        return;
    AnnotationViewItem* owner = OwnerOf(popUpViewItem);
    if (!owner)
        return;
    RemoveAnnotationViewItem(popUpViewItem);
    m_openPopUps.remove(owner);
}

// Takes the key of the note annotation; CloseAnnotationsPopUp takes the key of the annotation that
// the note belongs to. The loop needs the copy because ClosePopUp removes from m_items.
void AnnotationController::CloseAnnotationPopUp(const AnnotationInfo& popUpKey)
{
    const QVector<AnnotationViewItem*> items = m_items;
    for (AnnotationViewItem* item : items)
        if (m_items.contains(item) && item->GetAnnotation() &&
            item->GetAnnotation()->GetAnnotationType() == ANNOT_POP_UP &&
            item->GetAnnotation()->GetAnnotationInfo() == popUpKey)
            ClosePopUp(item);
}

void AnnotationController::CloseAnnotationsPopUp(const AnnotationInfo& ownerKey)
{
    const QVector<AnnotationViewItem*> items = m_items;
    // The map is asked before the key, so the document is read just for items that have an open
    // note.
    for (AnnotationViewItem* item : items)
        if (m_items.contains(item) && m_openPopUps.contains(item) && item->GetAnnotation() &&
            item->GetAnnotation()->GetAnnotationInfo() == ownerKey)
            ClosePopUp(m_openPopUps.value(item));
}

void AnnotationController::ProcessItemDoubleClicked(AnnotationViewItem* invoker, QGraphicsSceneMouseEvent*)
{
    if (!invoker)
        return;
    // A double click toggles: it closes the note opened from this item, or opens one if there is
    // none.
    if (AnnotationViewItem* popUpItem = m_openPopUps.value(invoker, nullptr))
        ClosePopUp(popUpItem);
    else
        ShowPopUp(invoker);
}

void AnnotationController::ProcessOpenAllPopup()
{
    Safely("AnnotationController::ProcessOpenAllPopup", [&] {
        // ShowPopUp appends the note to m_items, hence the copy. Annotations without a note are
        // passed over, because ShowPopUp would create one for them.
        const QVector<AnnotationViewItem*> items = m_items;
        for (AnnotationViewItem* item : items)
            if (m_items.contains(item) && item->GetAnnotation() && item->GetAnnotation()->GetPopUpAnnotation())
                ShowPopUp(item);
    });
}

void AnnotationController::ProcessMinimizeAllPopup()
{
    // Removes the notes directly, without the owner search that ClosePopUp makes for each one. The
    // map has to be cleared afterwards, so that the notes can be opened again.
    const QMap<AnnotationViewItem*, AnnotationViewItem*> open = m_openPopUps;
    for (auto it = open.cbegin(); it != open.cend(); ++it)
        RemoveAnnotationViewItem(it.value());
    m_openPopUps.clear();
}

void AnnotationController::ProcessAddReplayRequest(MarkupAnnotationViewItem* invoker)
{
    Safely("AnnotationController::ProcessAddReplayRequest", [&] {
        // Has no effect if the note is open already, so the lookup that follows finds the note in
        // both cases, and null if none could be opened. The new reply belongs to the annotation
        // that the note's editor shows.
        ShowPopUp(invoker);
        auto* popUpItem = qobject_cast<PopUpAnnotationViewItem*>(m_openPopUps.value(invoker, nullptr));
        if (!popUpItem || !popUpItem->GetContentEditor())
            return;
        ProcessAddReplayRequest(popUpItem, popUpItem->GetContentEditor()->GetAnnotation());
    });
}

void AnnotationController::ProcessAddReplayRequest(PopUpAnnotationViewItem* invoker, AnnotationPtr parent)
{
    Safely("AnnotationController::ProcessAddReplayRequest", [&] {
        if (!invoker || !invoker->GetAnnotation() || !parent)
            return;
        // Two different annotations go in: the key of the note, which undo and redo close, and the
        // parent model, which receives the reply.
        Execute(new AddReplayToAnnotationCommand(invoker->GetAnnotation()->GetAnnotationInfo(), parent, Document(),
                                                 this));
    });
}

void AnnotationController::ProcessDeleteReplayRequest(AnnotationViewItem* parentPopUp, AnnotationReplayWidget* replay)
{
    Safely("AnnotationController::ProcessDeleteReplayRequest", [&] {
        AnnotationViewItem* owner = OwnerOf(parentPopUp);
        if (!owner || !owner->GetAnnotation() || !replay || !replay->GetAnnotation())
            return;
        const AnnotationInfo ownerKey = owner->GetAnnotation()->GetAnnotationInfo();
        // For a direct reply the note's owner is also the parent, so its key is passed twice; the
        // overload below passes the key of the reply above it as the parent.
        Execute(new DeleteAnnotationReplayCommand(ownerKey, ownerKey, replay->GetAnnotation()->GetAnnotationInfo(),
                                                  Document(), this));
    });
}

void AnnotationController::ProcessDeleteReplayRequest(AnnotationViewItem* parentPopUp,
                                                      AnnotationReplayWidget* parentReplay,
                                                      AnnotationReplayWidget* replay)
{
    Safely("AnnotationController::ProcessDeleteReplayRequest", [&] {
        AnnotationViewItem* owner = OwnerOf(parentPopUp);
        if (!owner || !owner->GetAnnotation() || !parentReplay || !parentReplay->GetAnnotation() || !replay ||
            !replay->GetAnnotation())
            return;
        // The keys go in from the top down: the note's owner, the reply that is the parent, and
        // the reply to delete.
        Execute(new DeleteAnnotationReplayCommand(owner->GetAnnotation()->GetAnnotationInfo(),
                                                  parentReplay->GetAnnotation()->GetAnnotationInfo(),
                                                  replay->GetAnnotation()->GetAnnotationInfo(), Document(), this));
    });
}

void AnnotationController::AddNewReplayToAnnotation(AnnotationPtr annotation)
{
    if (!annotation)
        return;
    // AddReplay gives its new model to the caller. It is not needed here, so the unique_ptr frees
    // it at once.
    std::unique_ptr<StickyNoteAnnotation> reply(annotation->AddReplay());
}

void AnnotationController::RemoveReplayFromAnnotation(const AnnotationInfo& parentKey, const AnnotationInfo& replyKey,
                                                      bool remove)
{
    // With remove false the call leaves the document alone.
    if (!remove)
        return;
    for (AnnotationViewItem* item : m_items) {
        AnnotationPtr parent = TargetOf(item, parentKey);
        if (!parent)
            continue;
        // The reply is looked up in the whole tree of the item under which the parent was found.
        // Both models are resolved before the deletion, which may shift the positions in their
        // keys.
        MarkupAnnotationPtr reply =
            std::dynamic_pointer_cast<MarkupAnnotation>(FindAnnotationReplay(item->GetAnnotation(), replyKey));
        parent->DeleteReplay(reply);
        // The first item that leads to the parent settles the request; going on could meet the
        // shifted keys and delete a second reply.
        return;
    }
}

} // namespace KWB
} // namespace Corvanta
