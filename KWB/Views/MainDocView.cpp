/*
 * Builds the document view on top of BasicDocView and ties the document's signals to the page
 * items, the controllers and the undo history. Mouse events go to one current handler;
 * SetDocumentInteractionMode chooses it, hands the mode to the page items and lays the pages out
 * again. Added, deleted and moved pages pass through the base class, the form fields controller
 * and the conversion selection, which have to stay in step. The constructor makes the undo stack
 * and the form fields controller only for documents of type 0, so their users test for null. An
 * overlay holds at most one dialog above the pages.
 */
#include "KWB/Views/MainDocView.h"

#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/Wrappers/Actions/ActionExecuter.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Model/BasicDocument.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Conversion/ConversionSelectionController.h"
#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Model/Lockable.h"
#include "KWB/Model/PageLogBatch.h"
#include "KWB/Model/Renderer.h"
#include "KWB/SearchTextController.h"
#include "KWB/Token_Editing/MainEditingController.h"
#include "KWB/Token_Editing/PageEditingController.h"
#include "KWB/UndoCommand.h"
#include "KWB/UndoStack.h"
#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicScrollArea.h"
#include "KWB/Views/DocViewMouseHandlers.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfDocument.h"

#include "DOD/DAL/PageMeasures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

// Rounded half away from zero.
QPointF RoundAway(QPointF p)
{
    return QPointF(std::round(p.x()), std::round(p.y()));
}

} // namespace

// Factory.

BasicPageItem* MainDocViewPageItemFactory::Get(std::shared_ptr<IPage> page, BasicDocView* view, ModeManager*,
                                               QGraphicsItem* parent)
{
    return new MainDocViewPageItem(std::move(page), view, parent);
}

// Overlay.

MainDocViewOverlay::MainDocViewOverlay(QWidget* parent) : QWidget(parent)
{
    // Watching the parent's resize events is how the overlay learns the size it has to cover.
    if (parent)
        parent->installEventFilter(this);
    hide();
    setFocusPolicy(Qt::NoFocus);
}

// Returns false so that the parent still handles its own resize. The new size leads to the
// overlay's resizeEvent, which centres the dialog again.
bool MainDocViewOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setFixedSize(static_cast<QResizeEvent*>(event)->size());
    return false;
}

void MainDocViewOverlay::Centre()
{
    if (!m_dialog)
        return;
    // An overlay of 800 by 600 puts a dialog of 300 by 200 at (250, 200). A dialog wider than the
    // overlay gets a negative x and is cut equally on both sides.
    m_dialog->move((width() - m_dialog->width()) / 2, (height() - m_dialog->height()) / 2);
}

// Null removes the present dialog and hides the overlay. Another dialog replaces the present one,
// which is deleted; the same dialog again is only shown and centred anew. The overlay owns the
// dialog from here on, so the caller must not delete it or keep it on the stack.
void MainDocViewOverlay::SetDialog(QDialog* dialog)
{
    if (!dialog) {
        if (m_dialog) {
            m_dialog->deleteLater();
            m_dialog = nullptr;
            hide();
        }
        return;
    }
    if (m_dialog && m_dialog != dialog) {
        // Disconnected first, so that the old dialog can no longer reach RemoveDialog.
        disconnect(m_dialog, nullptr, this, nullptr);
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    m_dialog = dialog;
    // Without its window type bits the dialog is a plain child drawn inside the overlay, not a
    // window of its own; the other flags stay. Changing the parent hides a widget, hence the
    // show() after it.
    dialog->setParent(this, dialog->windowFlags() & ~Qt::WindowType_Mask);
    dialog->show();
    // Centred after show(), because a dialog that was never given a size gets one when it is
    // shown.
    Centre();
    // UniqueConnection keeps a dialog that is set twice from being connected twice.
    connect(dialog, &QDialog::finished, this, &MainDocViewOverlay::RemoveDialog, Qt::UniqueConnection);
    show();
    raise();
}

void MainDocViewOverlay::RemoveDialog()
{
    // A direct call has no sender and removes the present dialog; a signal counts only if it comes
    // from that dialog, not from one already replaced.
    QObject* from = sender();
    if (!m_dialog || (from && from != m_dialog))
        return;
    // Deleted later, since the dialog may still be in the middle of emitting its finished signal.
    m_dialog->deleteLater();
    m_dialog = nullptr;
    hide();
}

void MainDocViewOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Centre();
}

void MainDocViewOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::transparent);
}

void MainDocViewOverlay::mousePressEvent(QMouseEvent* event)
{
    // A plain widget would ignore the press and so pass it to the view; accepted here, a click
    // beside the dialog starts no selection beneath it.
    event->accept();
}

void MainDocViewOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

// View.

MainDocView* MainDocView::CreateMainDocView(IReadOnlyDoc* doc, ModeManager* modeManager, QWidget* parent)
{
    return new MainDocView(doc, std::make_shared<MainDocViewPageItemFactory>(), MainView, modeManager, parent);
}

MainDocView::MainDocView(IReadOnlyDoc* doc, QWidget* parent)
    : MainDocView(doc, std::make_shared<MainDocViewPageItemFactory>(), MainView, nullptr, parent)
{
}

MainDocView::MainDocView(IReadOnlyDoc* doc, std::shared_ptr<AbstractPageItemFactory> factory,
                         RenderJobSource source, ModeManager* modeManager, QWidget* parent)
    : BasicDocView(doc, std::move(factory), source, modeManager, parent, 0)
{
    m_overlay = new MainDocViewOverlay(this);
    // As a child of the view, the document is deleted with the view's other children, after the
    // destructor's body has run; the destructor tests for this parent.
    if (doc)
        doc->setParent(this);

    m_continuous = new ContinuousViewMode(this);
    SetContinuousMode(m_continuous);
    SetCurrentMode(m_continuous);

    m_cecDocController = new CECDocController(this);
    m_selectionController = new ConversionSelectionController(this);
    m_searchController = new SearchTextController(this);
    // This handler and the conversion handler are children of their controllers, the other two of
    // the view, so none of them is deleted by hand.
    m_cecHandler = new CECDocViewMouseHandler(m_cecDocController);
    m_conversionHandler = new ConversionDocViewMouseHandler(m_selectionController);
    m_noOpHandler = new NoOpDocViewMouseHandler(this);
    m_snapshotHandler = new SnapshotDocViewMouseHandler(this);
    // The mouse methods call the current handler without a test, so it must never be null; until a
    // mode is set it does nothing.
    m_currentHandler = m_noOpHandler;

    m_autoScrollTimer = new QTimer(this);
    m_autoScrollTimer->setSingleShot(false);
    // Focus given to the view goes to the graphics view, where the form fields and other items can
    // get the keys.
    setFocusProxy(GetGraphicsView());

    if (doc && doc->GetType() == 0) {
        m_actionExecuter = new ActionExecuter(this, this);
        m_undoStack = new UndoStack(10, this);
        m_formFieldsController = new MainFormFieldsControler(this);
        // Covers the pages the document has now; later ones come through OnDocumentPagesAdded.
        m_formFieldsController->InsertFormFields(1, GetPageCount());
        if (auto* pdf = qobject_cast<PdfDocument*>(doc)) {
            connect(pdf, &PdfDocument::FormFilled, m_undoStack, &UndoStack::AnnounceChangeOutside);
            connect(pdf, &PdfDocument::RedoStepsDropped, m_undoStack, &UndoStack::DiscardRedo);
        }
        // The types are registered before the connection is made: the signal comes from the render
        // thread, and Qt can queue only arguments whose types it knows.
        RegisterRenderMetaTypes();
        if (Renderer* renderer = doc->GetRenderer())
            connect(renderer, &Renderer::FormFieldsAreRenderedSignal, this, &MainDocView::FormFieldsAreRendered);
    }

    connect(this, &BasicDocView::FirstPageMoved, this, &MainDocView::OnFirstPageMoved);
    connect(this, qOverload<KWB::Error>(&BasicDocView::RendererException), this,
            qOverload<KWB::Error>(&MainDocView::OnRendererException));
    connect(this, qOverload<DOD::Error>(&BasicDocView::RendererException), this,
            qOverload<DOD::Error>(&MainDocView::OnRendererException));
    connect(this, qOverload<TDL::Error>(&BasicDocView::RendererException), this,
            qOverload<TDL::Error>(&MainDocView::OnRendererException));
    // A null document or one of another class gives a null cast, and then the view simply gets no
    // such signal.
    if (auto* document = qobject_cast<BasicDocument*>(doc))
        connect(document, &BasicDocument::DocumentInteractionModeChanged, this,
                &MainDocView::SetDocumentInteractionMode);
    if (auto* document = qobject_cast<BasicConversionDocument*>(doc))
        connect(document, &BasicConversionDocument::SelectionOnPageChangedSignal, this,
                &MainDocView::SelectionChangedSlot);
    connect(m_autoScrollTimer, &QTimer::timeout, this, &MainDocView::ScrollPagesAutomatic);
}

MainDocView::~MainDocView()
{
    // Commands refer to the document and the view: they go first.
    delete m_undoStack;
    // Code that still runs during the rest of the destruction finds no stack instead of a dangling
    // pointer.
    m_undoStack = nullptr;
    // The document goes with the view's children. Its render thread stops
    // now, and the results it queued (which hold its pages) are dropped
    // while it still exists.
    if (GetDoc() && GetDoc()->parent() == this)
        if (Renderer* renderer = GetDoc()->GetRenderer()) {
            renderer->Stop();
            // Stop() alone does not mean that the thread has ended; wait() blocks until it has,
            // and after that it can queue no more results.
            renderer->wait();
        }
    // Has to follow the wait, or a result queued in between would be missed.
    QCoreApplication::removePostedEvents(this);
}

// Editing and saving.

bool MainDocView::ExecuteCommand(UndoCommand* command)
{
    if (!command)
        return false;
    if (!qobject_cast<PdfDocument*>(GetDoc()) || !m_undoStack) {
        KWB_LOG << Message("Error, cannot perform editing actions on non pdf document");
        // A refused command is deleted here, so the caller must not touch it after a false result.
        delete command;
        return false;
    }
    return m_undoStack->Push(command);
}

// Takes the focus from a form field, so that the field gets its focus-out event before the
// document is written. Focus on another kind of item stays where it is.
void MainDocView::CommitFieldEdit()
{
    QGraphicsScene* scene = GetGraphicsView() ? GetGraphicsView()->scene() : nullptr;
    if (scene && dynamic_cast<ProxyFormFieldItem*>(scene->focusItem()))
        scene->setFocusItem(nullptr, Qt::MouseFocusReason);
}

void MainDocView::SaveDocument()
{
    auto* document = qobject_cast<PdfDocument*>(GetDoc());
    if (!document) {
        KWB_LOG << Message("Error, cannot save changes in a non pdf document");
        return;
    }
    // Comes before the save, so that a value still being typed has its chance to reach the
    // document.
    CommitFieldEdit();
    document->Save();
    if (m_undoStack)
        m_undoStack->SetClean();
}

void MainDocView::SaveToDocument(QString path, KWB::Error* error)
{
    auto* document = qobject_cast<PdfDocument*>(GetDoc());
    if (!document) {
        KWB_LOG << Message("Error, cannot save changes to a new non pdf document");
        return;
    }
    CommitFieldEdit();
    KWB::Error local;
    // The caller may pass null; the local error then takes the record, as the outcome is needed
    // below in either case.
    KWB::Error* record = error ? error : &local;
    // An error left from an earlier call would make a good save look failed and keep the history.
    record->Clear();
    document->SaveTo(path, record);
    // The history is dropped only once the document is safely written.
    if (record->IsEmpty() && m_undoStack)
        m_undoStack->SetClean();
}

bool MainDocView::IsDocumentModified() const
{
    auto* document = qobject_cast<PdfDocument*>(GetDoc());
    if (!document) {
        KWB_LOG << Message("Error, cannot check out for modification on a non pdf document");
        return false;
    }
    // Either is enough: a change the document itself reports, or steps on the undo stack since it
    // was last clean.
    return document->IsModified() || (m_undoStack && !m_undoStack->IsClean());
}

void MainDocView::CloseDocument()
{
    emit CloseDocumentSignal(this);
}

// Controllers.

BasicConversionDocument* MainDocView::GetConversionDocument() const
{
    return qobject_cast<BasicConversionDocument*>(GetDoc());
}

// The view takes over the new controller and deletes the old one, so pointers to the old one are
// dead afterwards. Null is allowed and leaves the view without a controller. Passing the present
// controller changes nothing; without that test it would be deleted and then kept.
void MainDocView::SetMainFormFieldControler(MainFormFieldsControler* controller)
{
    if (controller == m_formFieldsController)
        return;
    delete m_formFieldsController;
    m_formFieldsController = controller;
    if (controller)
        controller->setParent(this);
}

// The first call makes the controller and later calls return the same one, so the shown pages are
// posted again only once.
AnnotationController* MainDocView::CreateAnnotationController()
{
    if (!m_annotationController) {
        m_annotationController = new AnnotationController(this);
        // The pictures shown so far hold the annotations that items now draw.
        RepostShownPages();
    }
    return m_annotationController;
}

MainEditingController* MainDocView::CreateEditingController()
{
    if (m_editingController)
        return m_editingController;
    m_editingController = new MainEditingController(this);
    // Runs on the first call only, and links each page controller found then to the main one,
    // which thus hears of a token selection on those pages. Pages without an item or a controller
    // are passed over.
    for (quint32 p = 1; p <= GetPageCount(); ++p)
        if (MainDocViewPageItem* item = GetPageItem(p))
            if (PageEditingController* page = item->GetEditingController())
                connect(page, &PageEditingController::TokenSelectionChanged, m_editingController,
                        &MainEditingController::TokenSelectionChanged);
    return m_editingController;
}

// Pages and layout.

MainDocViewPageItem* MainDocView::GetPageItem(quint32 pageNo) const
{
    // Null if the page has no item or the item is of another class, so callers test the result.
    return dynamic_cast<MainDocViewPageItem*>(BasicDocView::GetPageItem(pageNo));
}

int MainDocView::GetPagesPerRow() const
{
    return m_viewMode == TwoPageView || m_viewMode == TwoPageContinuousView ? 1 : 0;
}

void MainDocView::SetScrollingEnabled(bool enabled)
{
    GetScrollArea()->SetScrollingEnabled(enabled);
}

void MainDocView::ResetSearch()
{
    m_searchController->ResetSearch();
}

void MainDocView::GoTo(quint32 pageNo, QPointF pointInUserSpace)
{
    MainDocViewPageItem* item = GetPageItem(pageNo);
    AbstractViewMode* mode = GetViewModeObject();
    if (!item || !mode)
        return;
    QScrollBar* vertical = GetScrollArea()->GetScrollBar(Qt::Vertical);
    QScrollBar* horizontal = GetScrollArea()->GetScrollBar(Qt::Horizontal);
    // The mode starts from the present scroll values and puts the new ones in v and h.
    int v = vertical->value(), h = horizontal->value();
    mode->GoTo(pageNo, item->MapFromUserSpace(pointInUserSpace), v, h);
    // With signals on, setting the first bar would report a position that mixes the new vertical
    // value with the old horizontal one. Blocked, both are set quietly and a single UpdateLayout
    // follows.
    vertical->blockSignals(true);
    horizontal->blockSignals(true);
    vertical->setValue(v);
    horizontal->setValue(h);
    vertical->blockSignals(false);
    horizontal->blockSignals(false);
    UpdateLayout(pageNo, true);
}

// Both continuous modes use the same mode object, and both discrete ones take theirs from
// GetDiscreteMode; what tells one page from two is m_viewMode.
void MainDocView::SetViewMode(ViewMode viewMode)
{
    if (viewMode == m_viewMode)
        return;
    if (viewMode == SinglePageContinuousView || viewMode == TwoPageContinuousView) {
        SetCurrentMode(m_continuous);
    } else if (viewMode == SinglePageView || viewMode == TwoPageView) {
        SetCurrentMode(GetDiscreteMode());
    } else {
        KWB_LOG << Message("Unknown view mode:") << Message(unsigned(viewMode));
    }
    // Set before the pages are laid out, because GetPagesPerRow reads it.
    m_viewMode = viewMode;
    AbstractViewMode* mode = GetViewModeObject();
    if (!mode || GetPageCount() == 0)
        return;
    // Read before the new layout is made, which may change the page counted as current; the last
    // step goes back to this page.
    const quint32 current = GetCurrentPageNo();
    mode->InitLayout();
    double zoom = GetZoom();
    // FitPages returns whether the pages need scaling and puts the factor in zoom.
    if (mode->FitPages(zoom, true))
        ScalePages(zoom);
    UpdateScrolls();
    UpdateLayout(current, true);
    GoToPage(current, true);
}

// In conversion mode an item shows the turn of the view added to that of its page: 90 and 180 give
// 270. In the other modes it shows the page's own rotation, whatever the view's. A document that
// is no BasicDocument counts as read-only here.
void MainDocView::UpdatePageRotation(BasicPageItem* item)
{
    if (!item)
        return;
    auto* document = qobject_cast<BasicDocument*>(GetDoc());
    const DocumentInteractionMode mode =
        document ? document->GetDocumentInteractionMode() : DocumentInteractionMode::ReadOnly;
    // The flag makes the next full pass of ItemsTakeMode turn the items, even if the view itself
    // is not turned.
    if (mode == DocumentInteractionMode::Busy) {
        // The job holds the document: the item turns once the job is over.
        m_rotationsSkipped = true;
        return;
    }
    const quint16 pageRotation = item->GetPage() ? quint16(item->GetPage()->GetRotation()) : 0;
    if (mode == DocumentInteractionMode::Conversion)
        item->SetRotation(quint16(GetViewRotation() + pageRotation));
    else
        item->SetRotation(pageRotation);
}

// Gives the mode to all page items, or with nearPages only to those pages and the first two. A
// null set means all pages, while an empty one would leave just pages 1 and 2.
void MainDocView::ItemsTakeMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode,
                                const QSet<quint32>* nearPages)
{
    // Unturned, the view shows every page at its own rotation in any mode,
    // which its item has had since it was made or the page was turned
    // (unless that was skipped while the document was busy): only a turned
    // view's items turn with the mode, and none while the document is busy
    // (its job holds the document). Then the document is taken once for all
    // pages (a render under way, the thumbnails', is stopped once, not once
    // a page), each page's object is read once, and one line logs all the
    // items' turns.
    auto* document = qobject_cast<BasicDocument*>(GetDoc());
    const bool turn = (GetViewRotation() != 0 || m_rotationsSkipped) && document &&
                      document->GetDocumentInteractionMode() != DocumentInteractionMode::Busy;
    // Only a full pass may clear the flag: after a pass over the near pages the far ones still
    // wait for their turn.
    if (turn && !nearPages)
        m_rotationsSkipped = false;
    // The lock and the two batches last until the method ends, so they span the whole loop; moved
    // into it, they would work page by page again.
    const ScopedLock lock(turn ? document : nullptr);
    const PageLogBatch batch;
    const DOD::DAL::PageMeasuresBatch measures;
    const quint32 count = GetPageCount();
    quint32 taken = 0;
    for (quint32 p = 1; p <= count; ++p) {
        // In a document of 20 pages with 7 and 8 near, the pages 1, 2, 7 and 8 take the mode, and
        // the log says 4 of 20.
        if (nearPages && !nearPages->contains(p) && p > 2)
            continue;
        if (MainDocViewPageItem* item = GetPageItem(p)) {
            item->SetPageInteractionMode(mode, subMode);
            if (turn)
                UpdatePageRotation(item);
            ++taken;
        }
    }
    if (taken > 0)
        KWB_LOG << Message(QStringLiteral("Page items took the mode: %1 of %2 pages, %3")
                               .arg(taken)
                               .arg(count)
                               .arg(turn ? QStringLiteral("turned with the view") : QStringLiteral("unturned")));
}

// The three values are whether undo is possible, whether redo is, and whether there are steps
// since the stack was last clean. In a mode that forbids editing, or without a stack, all three
// are false.
void MainDocView::UpdateEditingButtonsAccordingToModeChange()
{
    auto* document = qobject_cast<PdfDocument*>(GetDoc());
    if (!document)
        return;
    if (document->IsModeWithAllowedEditing() && m_undoStack)
        emit UpdateEditButtonsStateSignal(m_undoStack->CanUndo(), m_undoStack->CanRedo(), !m_undoStack->IsClean());
    else
        emit UpdateEditButtonsStateSignal(false, false, false);
}

void MainDocView::SetDocumentInteractionMode(DocumentInteractionMode mainMode, DocumentInteractionSubMode subMode)
{
    // The old handler is told first, while it is still the current one, even if the new mode keeps
    // it.
    m_currentHandler->UnInitialize();
    // Takes back the cross cursor that the snapshot mode sets below.
    unsetCursor();
    using M = DocumentInteractionMode;
    using S = DocumentInteractionSubMode;
    const quint32 sub = quint32(subMode);
    // A pair of modes that no branch names keeps the present handler.
    if (mainMode == M::ReadOnly) {
        m_currentHandler = m_noOpHandler;
    } else if (mainMode == M::PDFEdit && (sub == 8 || sub == 16 || sub == 32 || sub == 64 || sub == 128)) {
        m_currentHandler = m_noOpHandler;
    } else if (mainMode == M::Conversion && subMode == S::CustomSpreadsheetConversion) {
        m_currentHandler = m_cecHandler;
    } else if (mainMode == M::Conversion && subMode == S::Conversion) {
        m_currentHandler = m_conversionHandler;
    } else if (mainMode == M::Conversion && subMode == S::Snapshot) {
        m_currentHandler = m_snapshotHandler;
        setCursor(Qt::CrossCursor);
    }
    if (m_formFieldsController && GetDoc() && GetDoc()->GetType() == 0)
        m_formFieldsController->SetWorkingMode(mainMode, subMode);
    // Before a shown view has painted its first page only the pages the
    // layout shows or prepares take the mode at once; the others take it
    // after that paint (see AfterFirstPage), so a long document's first page
    // does not wait for all of its pages.
    const bool deferRest = !IsFirstPageShown() && isVisible() && GetPageCount() > 8;
    // A shown view of 300 pages with 1 and 2 visible and 3 and 4 prepared gives the mode to four
    // items now and leaves 296 for later. With eight pages or fewer all take it at once; the set
    // stays empty then and is not used.
    const QSet<quint32> nearPages = deferRest ? GetVisiblePages() + GetPrefetchPages() : QSet<quint32>();
    ItemsTakeMode(mainMode, subMode, deferRest ? &nearPages : nullptr);
    if (deferRest && !m_farPagesPending) {
        // The far pages take the document's mode of that time: one pass
        // however often the mode changed meanwhile.
        m_farPagesPending = true;
        AfterFirstPage(this, [this] {
            // Lowered before the pass, so that a later mode change can ask for a new one.
            m_farPagesPending = false;
            auto* document = qobject_cast<BasicDocument*>(GetDoc());
            if (!document)
                return;
            ItemsTakeMode(document->GetDocumentInteractionMode(), document->GetDocumentInteractionSubMode(), nullptr);
        });
    }
    // The new mode may ask for another scale, so the pages are fitted first, then the scroll
    // ranges follow, then the layout that depends on both.
    if (AbstractViewMode* mode = GetViewModeObject(); mode && GetPageCount() > 0) {
        double zoom = 1.0;
        if (mode->FitPages(zoom, false))
            ScalePages(zoom);
        UpdateScrolls();
        UpdateLayout(GetCurrentPageNo(), true);
    }
    UpdateEditingButtonsAccordingToModeChange();
    // Sent last, so that receivers find the view already in the new mode. There are two forms, one
    // that names the view and one for receivers that need only the mode.
    emit DocumentInteractionModeChanged(this, mainMode, subMode);
    emit DocumentInteractionModeChanged(mainMode, subMode);
}

// Document changes.

void MainDocView::OnDocumentPagesDeleted(quint32 first, quint32 last)
{
    // The argument stays first - 1 in each round, since the later controllers move up by one at
    // every removal: deleting pages 3 to 5 makes three calls with 2. This comes before the base
    // class handles the deletion; when pages are added, the base class goes first.
    if (m_formFieldsController)
        for (quint32 p = first; p <= last; ++p)
            m_formFieldsController->RemoveFormsControlerFromList(first - 1);
    BasicDocView::OnDocumentPagesDeleted(first, last);
    if (auto* document = qobject_cast<PdfDocument*>(GetDoc()))
        document->GetConversionSelection()->RemovePageConversionSelection(first, last);
    else
        KWB_LOG << Message("Document isn't of PDF type");
    // The page numbers have shifted, so a selection made before no longer fits its pages.
    m_selectionController->DeselectAll();
    emit PageCountChanged(GetPageCount());
}

void MainDocView::OnDocumentPagesAdded(quint32 first, quint32 last)
{
    // The base class goes first, so that the new pages are part of the view when the form fields
    // are inserted for them.
    BasicDocView::OnDocumentPagesAdded(first, last);
    if (m_formFieldsController)
        m_formFieldsController->InsertFormFields(first, last);
    if (auto* document = qobject_cast<PdfDocument*>(GetDoc()))
        document->GetConversionSelection()->AddPageConversionSelection(first, last);
    else
        KWB_LOG << Message("Document isn't of PDF type");
    m_selectionController->DeselectAll();
    emit PageCountChanged(GetPageCount());
}

void MainDocView::OnDocumentPagesMoved(quint32 first, quint32 last, quint32 target, bool forward, bool redo)
{
    // All three parts get the same five arguments, so that they reorder alike. The number of pages
    // stays as it was, hence no PageCountChanged here.
    BasicDocView::OnDocumentPagesMoved(first, last, target, forward, redo);
    if (m_formFieldsController)
        m_formFieldsController->MoveFormFieldsControllers(first, last, target, forward, redo);
    if (auto* document = qobject_cast<PdfDocument*>(GetDoc()))
        document->GetConversionSelection()->MovePageConversionSelection(first, last, target, forward, redo);
    else
        KWB_LOG << Message("Document isn't of PDF type");
    m_selectionController->DeselectAll();
}

void MainDocView::OnDocumentPagesRotated(quint32 first, quint32 last)
{
    BasicDocView::OnDocumentPagesRotated(first, last);
    // The areas selected before belong to the pages as they lay before the turn.
    m_selectionController->DeselectAll();
}

void MainDocView::OnDocumentPagesResized(quint32 first, quint32 last)
{
    BasicDocView::OnDocumentPagesResized(first, last);
    m_selectionController->DeselectAll();
}

void MainDocView::OnDocumentPagesScale(quint32 first, quint32 last)
{
    BasicDocView::OnDocumentPagesScaled(first, last);
    m_selectionController->DeselectAll();
}

// Mouse and keys.

void MainDocView::mousePressEvent(QMouseEvent* event)
{
    // Stored before the handler runs; the snapshot handler takes it as the fixed corner of its
    // rectangle.
    m_lastMousePressPos = RoundAway(event->localPos());
    m_currentHandler->OnMousePress(event);
}

void MainDocView::mouseMoveEvent(QMouseEvent* event)
{
    m_currentHandler->OnMouseMove(event);
    // Only the continuous modes scroll while the mouse is dragged beyond the edge; in the others
    // the handler's work is all there is.
    if (m_viewMode != SinglePageContinuousView && m_viewMode != TwoPageContinuousView)
        return;
    const double y = std::round(event->localPos().y());
    const double h = GetViewportSize().height();
    // Both edges count as inside. With a viewport 600 high, 600 stops the scrolling, 650 scrolls
    // down (direction 0) and -5 scrolls up (direction 1).
    if (y >= 0 && y <= h) {
        m_autoScrollTimer->stop();
        m_autoScrolling = false;
        return;
    }
    // While the timer runs, further moves outside add no steps, so the speed does not depend on
    // how much the mouse moves.
    if (m_autoScrolling)
        return;
    m_autoScrolling = true;
    m_autoScrollDirection = y > h ? 0 : 1;
    // The first step is taken at once, the next ones come from the timer every 100 milliseconds.
    GetScrollArea()->TrigerScrollBarAction(Qt::Vertical, m_autoScrollDirection == 0
                                                             ? QAbstractSlider::SliderSingleStepAdd
                                                             : QAbstractSlider::SliderSingleStepSub);
    m_autoScrollTimer->start(100);
}

void MainDocView::ScrollPagesAutomatic()
{
    // Any other direction, such as the 2 set on release, scrolls nothing.
    if (m_autoScrollDirection == 0)
        GetScrollArea()->TrigerScrollBarAction(Qt::Vertical, QAbstractSlider::SliderSingleStepAdd);
    else if (m_autoScrollDirection == 1)
        GetScrollArea()->TrigerScrollBarAction(Qt::Vertical, QAbstractSlider::SliderSingleStepSub);
}

void MainDocView::mouseReleaseEvent(QMouseEvent* event)
{
    m_currentHandler->OnMouseRelease(event);
    // The release is the end of the drag even outside the viewport, where no move would stop the
    // timer.
    if (m_autoScrolling) {
        m_autoScrollTimer->stop();
        m_autoScrolling = false;
        m_autoScrollDirection = 2;
    }
}

void MainDocView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_currentHandler->OnMouseDoubleClick(event);
}

void MainDocView::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
}

void MainDocView::OnPageClicked()
{
    // Asks first, so that focus already there is not set again.
    if (!GetScrollArea()->hasFocus())
        GetScrollArea()->setFocus(Qt::MouseFocusReason);
}

// Slots.

void MainDocView::OnFirstPageMoved(QPointF deltaPos)
{
    // The selection follows the moved pages only in conversion mode.
    auto* document = qobject_cast<BasicDocument*>(GetDoc());
    if (document && document->GetDocumentInteractionMode() == DocumentInteractionMode::Conversion)
        m_selectionController->OnFirstPageMoved(deltaPos);
}

void MainDocView::SelectionChangedSlot(int pageNo)
{
    // Zero and negative numbers name no page; tested before the cast, which would turn -1 into a
    // huge page number. The signal below is sent in either case.
    if (pageNo > 0)
        if (MainDocViewPageItem* item = GetPageItem(quint32(pageNo)))
            item->OnPageConversionSelectionChanged();
    emit ConversionSelectionChanged(this);
}

void MainDocView::FormFieldsAreRendered(quint32 pageNo, ImageVector images)
{
    // The item is looked up when the result is delivered, not when it arrives, since the page may
    // have lost its item in between. The images are captured by value for the same reason: the
    // arguments are gone by then.
    DeliverRenderResult([this, pageNo, images] {
        if (MainDocViewPageItem* item = GetPageItem(pageNo))
            item->PaintFormFields(images);
    });
}

void MainDocView::ShowRendererError(const KWB::Error& error)
{
    if (!m_reportRendererErrors)
        return;
    // Lowered before the dialog opens, so that errors arriving while it is open do not open more;
    // they stay silent until the flag is set again.
    m_reportRendererErrors = false;
    ErrorMessageDialog::ShowError(error, this);
}

void MainDocView::OnRendererException(KWB::Error error)
{
    ShowRendererError(error);
}

void MainDocView::OnRendererException(DOD::Error error)
{
    // Errors of the other two libraries are turned into a KWB::Error, so that one method reports
    // them all and the flag covers them together.
    ShowRendererError(KWB::Error(error));
}

void MainDocView::OnRendererException(TDL::Error error)
{
    ShowRendererError(KWB::Error(error));
}

void MainDocView::SignalError(KWB::Error errorPtr)
{
    emit ErrorOccured(errorPtr);
}

void MainDocView::ShowBubbleHintStep2Slot()
{
    // The flag lets the hint through once in the life of the view, however often the slot is
    // called.
    if (m_bubbleHintStep2Shown)
        return;
    m_bubbleHintStep2Shown = true;
    emit ShowBubbleHintStep2Signal();
}

// Overlay.

void MainDocView::SetDialog(QDialog* dialog)
{
    m_overlay->SetDialog(dialog);
}

QDialog* MainDocView::GetDialog() const
{
    return m_overlay->GetDialog();
}

void MainDocView::RemoveDialog()
{
    // Null makes the overlay delete its dialog and hide; without a dialog nothing happens.
    m_overlay->SetDialog(nullptr);
}

} // namespace KWB
} // namespace Corvanta
