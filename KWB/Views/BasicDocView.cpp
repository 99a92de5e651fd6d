/*
 * Shows a document's pages as scaled items in a graphics scene and keeps scroll bars, positions
 * and render jobs in step. A layout pass lets the current mode measure and fit, scales the items,
 * sets the bars, and ends in UpdateLayout, which places items, updates the current page and posts
 * or withdraws jobs. Finished images return through DeliverRenderResult, which holds them while
 * the document is busy. In the main view a jump first moves only the sliders and renders the
 * target pages; the bar values and items follow once the images are there. InitLayout must run
 * before scrolling has any effect.
 */
#include "KWB/Views/BasicDocView.h"

#include "KWB/Model/BasicDocument.h"
#include "KWB/Conversion/Model/IPage.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Model/PageLogBatch.h"
#include "KWB/Model/Renderer.h"
#include "KWB/Util/Model/AbortEventFactory.h"
#include "KWB/Util/PageMoves.h"
#include "KWB/Views/AbstractViewMode.h"
#include "KWB/Views/BasicPageItem.h"
#include "KWB/Views/BasicScrollArea.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Wrappers/PdfPage.h"

#include "DOD/DAL/PageMeasures.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

// A null document gives a view without items and without a renderer. Items are created here but
// not arranged; that waits for InitLayout.
BasicDocView::BasicDocView(IReadOnlyDoc* doc, std::shared_ptr<AbstractPageItemFactory> factory,
                           RenderJobSource source, ModeManager* modeManager, QWidget* parent, quint16 viewRotation)
    : QWidget(parent), m_viewRotation(viewRotation), m_factory(std::move(factory)), m_doc(doc),
      m_modeManager(modeManager), m_source(source)
{
    if (!m_factory)
        m_factory = std::make_shared<BasicPageItemFactory>();
    m_renderer = m_doc ? m_doc->GetRenderer() : nullptr;

    m_scrollArea = new BasicScrollArea(this);
    m_viewport = m_scrollArea->GetViewport();
    m_vScrollBar = m_scrollArea->GetScrollBar(Qt::Vertical);
    m_hScrollBar = m_scrollArea->GetScrollBar(Qt::Horizontal);
    m_scrollArea->setFocusPolicy(Qt::StrongFocus);

    m_graphicsView = new GraphicsView(this);
    m_scene = m_graphicsView->GetScene();

    m_discreteMode = new DiscreteViewMode(this);
    m_currentMode = m_discreteMode;

    // Without tracking, dragging changes the slider position but not the value. That gap lets the
    // main view render the target pages before it moves to them.
    if (m_source == MainView)
        m_vScrollBar->setTracking(false);

    m_sliderTimer = new QTimer(this);
    m_sliderTimer->setSingleShot(false);

    const quint32 count = m_doc ? m_doc->GetPageCount() : 0;
    {
        // One line for the items of all pages, not two for each; each
        // page's object read once for all that its item measures.
        const PageLogBatch batch;
        const DOD::DAL::PageMeasuresBatch measures;
        int rotated = 0;
        for (quint32 p = 1; p <= count; ++p) {
            BasicPageItem* item = MakeItem(p);
            if (!item)
                continue;
            // The count serves the log line below and nothing else.
            if (item->GetRotation() != 0)
                ++rotated;
            m_pageItems.append(item);
            m_scene->addItem(item);
        }
        if (count > 0)
            KWB_LOG << Message(QStringLiteral("Page items made: %1 of %2 pages, %3 of them rotated")
                                   .arg(m_pageItems.size())
                                   .arg(count)
                                   .arg(rotated));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);
    auto* viewportLayout = new QVBoxLayout(m_viewport);
    viewportLayout->setContentsMargins(0, 0, 0, 0);
    viewportLayout->addWidget(m_graphicsView);

    // Registration comes before the connections because a queued signal can carry only argument
    // types known to Qt's meta-object system.
    RegisterRenderMetaTypes();
    qRegisterMetaType<FilePathsAndSourceNames>("FilePathsAndSourceNames");

    if (m_renderer) {
        connect(m_renderer, qOverload<KWB::Error>(&Renderer::Exception), this,
                qOverload<KWB::Error>(&BasicDocView::RendererException));
        connect(m_renderer, qOverload<DOD::Error>(&Renderer::Exception), this,
                qOverload<DOD::Error>(&BasicDocView::RendererException));
        connect(m_renderer, qOverload<TDL::Error>(&Renderer::Exception), this,
                qOverload<TDL::Error>(&BasicDocView::RendererException));
        connect(m_renderer, &Renderer::PageFinished, this, &BasicDocView::OnRendererPageFinished);
        connect(m_renderer, &Renderer::JobFailed, this, &BasicDocView::OnRendererJobFailed);
    }
    // When the document leaves Busy, the results held meanwhile are applied. The posted flag keeps
    // several mode changes in a row from queueing several runs.
    if (auto* document = qobject_cast<BasicDocument*>(m_doc))
        connect(document, &BasicDocument::DocumentInteractionModeChanged, this, [this](DocumentInteractionMode mode) {
            if (mode == DocumentInteractionMode::Busy || m_heldRenderResults.isEmpty() || m_heldRenderResultsPosted)
                return;
            // Applied from the event loop, not inside whoever changes the mode.
            m_heldRenderResultsPosted = true;
            QMetaObject::invokeMethod(this, &BasicDocView::ApplyHeldRenderResults, Qt::QueuedConnection);
        });
    connect(m_graphicsView, &GraphicsView::OpenFilesRequest, this, &BasicDocView::OpenFilesRequest);
    connect(this, &BasicDocView::FirstPageShown, this, &BasicDocView::PostKeptBackPrefetch);
}

BasicDocView::~BasicDocView()
{
    // Pending jobs of this view would only be dropped later.
    if (m_renderer) {
        // This runs before the base destructor deletes the child widgets, while the items and
        // their states can still be read.
        for (int i = 0; i < m_pageItems.size(); ++i)
            if (m_pageItems[i]->renderState == BasicPageItem::RenderPending)
                Withdraw(m_pageItems[i], quint32(i + 1), RenderJob::Foreground);
    }
}

// Only the first call has an effect. The flag is set at once and the signal follows later, so a
// layout in between already posts its own prefetch jobs; PostKeptBackPrefetch then skips those
// pages because they no longer need rendering.
void BasicDocView::NotePagePainted()
{
    if (m_firstPageShown)
        return;
    m_firstPageShown = true;
    // Queued: the paint that shows the page reaches the screen first.
    QMetaObject::invokeMethod(this, [this] { emit FirstPageShown(); }, Qt::QueuedConnection);
}

// Prefetch jobs wait only in a main view that is on screen and has not painted yet. A hidden view
// gets no paint to wait for, so it defers nothing.
bool BasicDocView::DefersPrefetch() const
{
    // Without a render thread nothing would hold the shown pages back.
    return m_source == MainView && m_renderer && !m_firstPageShown && isVisible();
}

void BasicDocView::PostKeptBackPrefetch()
{
    if (!m_prefetchKeptBack)
        return;
    m_prefetchKeptBack = false;
    // The set is read as it stands now, not as it was when the jobs were kept back. Pages that
    // have become visible since, or already have a job or an image, are left alone.
    for (quint32 p : m_prefetch) {
        BasicPageItem* item = GetPageItem(p);
        if (m_visible.contains(p) || !item || item->renderState != BasicPageItem::NeedsRendering)
            continue;
        RenderJob job = MakeJob(item, p, RenderJob::Foreground);
        job.renderFormFields = item->DoFormFieldsdHaveToBeRendered();
        PostJob(item, std::move(job));
    }
}

namespace {

// One piece of work waiting for a view's first page (see AfterFirstPage);
// a child of the view, so it goes with it.
class FirstPageWork : public QObject {
public:
    // Work starts on the signal or after kFirstPageWaitMs, whichever comes first, so a page that
    // never paints cannot block it for good. When the page is already shown the zero timer still
    // goes through the event loop, so the work never runs inside AfterFirstPage itself.
    FirstPageWork(BasicDocView* view, QObject* context, std::function<void()> work)
        : QObject(view), m_view(view), m_context(context), m_work(std::move(work))
    {
        m_retry.setSingleShot(true);
        m_retry.setInterval(kRetryMs);
        connect(&m_retry, &QTimer::timeout, this, &FirstPageWork::Try);
        if (view->IsFirstPageShown()) {
            QTimer::singleShot(0, this, &FirstPageWork::Try);
            return;
        }
        connect(view, &BasicDocView::FirstPageShown, this, &FirstPageWork::Try);
        QTimer::singleShot(BasicDocView::kFirstPageWaitMs, this, &FirstPageWork::Try);
    }

private:
    static constexpr int kRetryMs = 50;

    // A busy document or an open modal dialog postpones the work; Try looks again every kRetryMs.
    bool Held() const
    {
        return m_view->IsDocumentBusy() || QApplication::activeModalWidget() != nullptr;
    }
    // The signal, the waiting timer and the retry timer can all lead here, so a call that finds no
    // work left simply returns.
    void Try()
    {
        if (!m_work)
            return;
        // Waiting makes sense only while the context lives; once it is gone the work is dropped
        // below without running.
        if (m_context && Held()) {
            m_retry.start();
            return;
        }
        // The work is taken out of the member before it runs. It may spin an event loop in which
        // Try fires again, and that call must find m_work empty; a moved-from std::function has no
        // guaranteed state, hence the explicit null.
        const std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        deleteLater();
        if (m_context)
            work();
    }

    BasicDocView* m_view;
    QPointer<QObject> m_context;
    std::function<void()> m_work;
    QTimer m_retry;
};

} // namespace

// Without a context the view stands in for it. The new object belongs to the view and deletes
// itself once the work has run or been dropped.
void BasicDocView::AfterFirstPage(QObject* context, std::function<void()> work)
{
    new FirstPageWork(this, context ? context : this, std::move(work));
}

// The item gets the view's zoom and rotation at once, so one added later matches its neighbours.
// The caller still has to put it in m_pageItems and in the scene.
BasicPageItem* BasicDocView::MakeItem(quint32 pageNo)
{
    std::shared_ptr<IPage> page = m_doc->GetPage(pageNo);
    if (!page)
        return nullptr;
    BasicPageItem* item = m_factory->Get(page, this, m_modeManager, nullptr);
    if (!item)
        return nullptr;
    item->setScale(m_zoom);
    UpdatePageRotation(item);
    return item;
}

// The current page is kept in the document, not in the view; 0 means there is no document.
quint32 BasicDocView::GetCurrentPageNo() const
{
    return m_doc ? m_doc->GetCurrentPage() : 0;
}

// Page numbers start at 1 and list indexes at 0. Any number outside the list gives null, including
// 4294967295, which is what 0 - 1 becomes in quint32.
BasicPageItem* BasicDocView::GetPageItem(quint32 pageNo) const
{
    if (pageNo == 0 || pageNo > quint32(m_pageItems.size()))
        return nullptr;
    return m_pageItems[int(pageNo) - 1];
}

QSizeF BasicDocView::GetViewportSize() const
{
    return QSizeF(m_viewport->size());
}

// This is where the slider stands, possibly in the middle of a drag; GetScrollBarValue gives the
// committed value.
int BasicDocView::GetScrollBarPosition(Qt::Orientation orientation) const
{
    return m_scrollArea->GetScrollBar(orientation)->sliderPosition();
}

int BasicDocView::GetScrollBarValue(Qt::Orientation orientation) const
{
    return m_scrollArea->GetScrollBar(orientation)->value();
}

int BasicDocView::GetScrollBarMaximum(Qt::Orientation orientation) const
{
    return m_scrollArea->GetScrollBar(orientation)->maximum();
}

int BasicDocView::GetScrollBarThickness(Qt::Orientation orientation) const
{
    // A hidden bar has no laid-out size; its hint is what it takes once shown.
    const QScrollBar* bar = m_scrollArea->GetScrollBar(orientation);
    const QSize size = bar->isHidden() ? bar->sizeHint() : bar->size();
    return orientation == Qt::Vertical ? size.width() : size.height();
}

// isHidden asks about the bar's own state, so the answer is also right while the window around it
// is not shown yet.
bool BasicDocView::IsScollBarVisible(Qt::Orientation orientation) const
{
    return !m_scrollArea->GetScrollBar(orientation)->isHidden();
}

// Answers 1 for a wide page, 0 for a tall or missing one and 2 for a square one. The scene
// rectangle is measured, so rotation counts.
int BasicDocView::GetPageOrientation(quint32 pageNo)
{
    const BasicPageItem* item = GetPageItem(pageNo);
    if (!item)
        return 0;
    const QRectF rect = item->sceneBoundingRect();
    if (rect.width() > rect.height())
        return 1;
    if (rect.width() < rect.height())
        return 0;
    return 2;
}

// Without visible pages the result is a null rectangle.
QRectF BasicDocView::GetVisiblePagesBoundingRect() const
{
    QRectF rect;
    bool first = true;
    QList<quint32> pages = m_visible.values();
    std::sort(pages.begin(), pages.end());
    for (quint32 p : pages) {
        const BasicPageItem* item = GetPageItem(p);
        if (!item)
            continue;
        rect = first ? item->sceneBoundingRect() : rect.united(item->sceneBoundingRect());
        first = false;
    }
    return rect;
}

// ---- layout pass ------------------------------------------------------------

void BasicDocView::Relayout(quint32 pageNo)
{
    if (m_pageItems.isEmpty())
        return;
    // The order is fixed: the mode measures, the fit settles the zoom, the items take it, and only
    // then can ranges and positions be computed from it. A pageNo of 0 lets the mode decide which
    // page is current.
    m_currentMode->InitLayout();
    // The fit works on a copy. m_zoom keeps its old value so that UpdateLayout can see the
    // difference and emit FittingZoomChanged.
    double z = m_zoom;
    if (m_currentMode->FitPages(z, false))
        ScalePages(z);
    UpdateScrolls();
    UpdateLayout(pageNo, true);
}

// Requests are merged and do not extend the wait: calls at 0, 100 and 200 ms lead to one Relayout
// at 250 ms.
void BasicDocView::RemeasureSoon()
{
    if (m_remeasureQueued)
        return;
    m_remeasureQueued = true;
    QTimer::singleShot(250, this, [this] {
        m_remeasureQueued = false;
        Relayout(0);
    });
}

// Only the first call does anything, which also keeps the connections below from being made twice.
void BasicDocView::InitLayout()
{
    if (m_laidOut)
        return;
    m_laidOut = true;
    if (!m_pageItems.isEmpty()) {
        m_currentMode->InitLayout();
        double z = 1.0;
        if (m_currentMode->FitPages(z, false))
            ScalePages(z);
        UpdateScrolls();
        // Pages start centred horizontally; UpdateLayout reads this position.
        m_hScrollBar->setSliderPosition(m_hScrollBar->maximum() / 2);
        UpdateLayout(GetCurrentPageNo(), true);
    }
    // The handlers are connected last, so setting up the bars above cannot trigger them.
    connect(m_scrollArea, &BasicScrollArea::Resized, this, &BasicDocView::OnScrollAreaResized);
    ConnectSliders();
    connect(m_vScrollBar, &QScrollBar::sliderMoved, this, &BasicDocView::SliderMoved);
    connect(m_sliderTimer, &QTimer::timeout, this, &BasicDocView::SliderDraggedToSomePosition);
    connect(m_vScrollBar, &QScrollBar::sliderReleased, this, &BasicDocView::SliderReleasedSlot);
}

// An item whose scaled size stays the same after the zoom change keeps its image and its pending
// job. Any other loses its job record, and UpdateLayout posts a new one when the page is visible
// or rendered ahead.
void BasicDocView::ScalePages(double zoom)
{
    for (BasicPageItem* item : m_pageItems) {
        const QSize before = item->GetScaledBoundingSize();
        item->setScale(zoom);
        if (item->GetScaledBoundingSize() != before) {
            item->renderState = BasicPageItem::NeedsRendering;
            item->currentJob = RenderJob();
        }
    }
}

// Blocked signals keep a programmatic change from starting another layout through
// OnScrollBarValueChanged. Calls do not nest: a single BlockBars(false) unblocks both bars.
void BasicDocView::BlockBars(bool block)
{
    m_vScrollBar->blockSignals(block);
    m_hScrollBar->blockSignals(block);
}

void BasicDocView::UpdateScrolls()
{
    if (m_pageItems.isEmpty())
        return;
    int vValue = 0, vPageStep = 0, vMax = 0, hValue = 0, hPageStep = 0, hMax = 0;
    m_currentMode->GetNewScrollsState(vValue, vPageStep, vMax, hValue, hPageStep, hMax);
    // The maximum must be set before the value, because Qt limits a value to the current range:
    // 900 set while the maximum is still 500 would end as 500.
    BlockBars(true);
    m_vScrollBar->setMinimum(0);
    m_vScrollBar->setMaximum(vMax);
    m_vScrollBar->setPageStep(vPageStep);
    m_vScrollBar->setValue(vValue);
    m_hScrollBar->setMinimum(0);
    m_hScrollBar->setMaximum(hMax);
    m_hScrollBar->setPageStep(hPageStep);
    m_hScrollBar->setValue(hValue);
    BlockBars(false);
}

// Scale and size are read from the item, so ScalePages must have run first. Callers fill in
// renderFormFields themselves, since they decide on it differently.
RenderJob BasicDocView::MakeJob(BasicPageItem* item, quint32 pageNo, RenderJob::Type type) const
{
    RenderJob job(pageNo, item->scale(), item->GetPixelsPerUnitX(), item->GetPixelsPerUnitY(), item->GetRenderSize(),
                  m_source, IAbortEvent::Ptr(AbortEventFactory::GetAbortEvent(item->GetPage())), type);
    job.annotationItems = m_source == MainView && HasAnnotationItems();
    return job;
}

RenderJob BasicDocView::WithdrawalJob(BasicPageItem* item, quint32 pageNo, RenderJob::Type type) const
{
    return RenderJob(pageNo, 1.0, item->GetPixelsPerUnitX(), item->GetPixelsPerUnitY(), QSize(-1, -1), m_source,
                     nullptr, type);
}

// The item keeps a copy of the job, against which UpdateLayout later checks whether the pending
// work still fits.
void BasicDocView::PostJob(BasicPageItem* item, RenderJob job)
{
    item->renderState = BasicPageItem::RenderPending;
    item->currentJob = job;
    if (m_renderer)
        m_renderer->AddJob(std::move(job));
}

// The item's state is not touched. A caller that still wants the page has to set NeedsRendering,
// or the item goes on counting as pending.
void BasicDocView::Withdraw(BasicPageItem* item, quint32 pageNo, RenderJob::Type type)
{
    if (m_renderer)
        m_renderer->RemoveJob(WithdrawalJob(item, pageNo, type));
}

void BasicDocView::UpdateLayout(quint32 pageNo, bool apply)
{
    // A nonzero pageNo overrides the current page the mode found. With apply false the pass only
    // prepares a jump: jobs are posted for the target pages, but no item is moved, shown or
    // hidden, so the old pages stay on screen meanwhile.
    if (m_pageItems.isEmpty())
        return;
    QVector<QPointF> positions;
    QSet<quint32> visible, prefetch;
    quint32 newCurrent = 0;
    double zoom = m_zoom;
    bool hOverflow = false, vOverflow = false;
    m_currentMode->GetNewLayout(positions, visible, prefetch, newCurrent, zoom, hOverflow, vOverflow,
                                apply && m_useScrollValues);
    if (pageNo != 0)
        newCurrent = pageNo;
    const bool mainView = m_source == MainView;
    const bool discrete = m_currentMode->GetMode() == 0;
    // Read once at the start; the flags themselves are cleared only by a commit.
    const bool jumpPending = m_pageJumpPending || m_sliderJumpPending;

    // Collects whether this pass may complete a pending jump right away.
    bool ready = false;
    if (GetCurrentPageNo() == newCurrent) {
        ready = discrete && !apply ? m_sliderJumpPending : false;
    } else {
        // Only the main view writes the current page back to the document; other views merely
        // follow it.
        if (mainView && m_doc && newCurrent >= 1 && newCurrent <= GetPageCount()) {
            m_doc->SetCurrentPage(newCurrent);
            emit CurrentPageNoChanged(newCurrent);
        }
        ready = m_pageJumpPending && m_visible.contains(newCurrent) && hOverflow;
    }

    if (zoom != m_zoom) {
        m_zoom = zoom;
        emit FittingZoomChanged(zoom);
    }
    // Content that fits is centred. The horizontal bar tracks its slider, so moving it would
    // change the value and start another layout if its signals were not blocked.
    if (!hOverflow) {
        m_hScrollBar->blockSignals(true);
        m_hScrollBar->setSliderPosition(m_hScrollBar->maximum() / 2);
        m_hScrollBar->blockSignals(false);
    }
    m_scrollArea->SetScrollBarVisible(Qt::Horizontal, hOverflow);
    m_vScrollBar->setEnabled(vOverflow);

    // Jobs must be withdrawn with the type they were posted with, so one variable serves both
    // places.
    const RenderJob::Type prefetchType = mainView ? RenderJob::Foreground : RenderJob::Background;
    // Say pages 3 visible and 2, 4 ahead become 4 visible and 3, 5 ahead. Page 2 has left both
    // sets and loses its cache. Page 4 has left the ahead set but is visible: a pending job is
    // withdrawn and posted again below, while a finished image is kept. Page 3 is handled by the
    // loop over m_visible.
    for (quint32 p : m_prefetch) {
        if (prefetch.contains(p))
            continue;
        BasicPageItem* item = GetPageItem(p);
        if (!item)
            continue;
        if (item->renderState == BasicPageItem::RenderPending) {
            Withdraw(item, p, prefetchType);
            // The withdrawal took the page's job off the queue it shares with
            // the visible pages: a page that stays shown needs a new one.
            if (visible.contains(p))
                item->renderState = BasicPageItem::NeedsRendering;
        }
        if (visible.contains(p)) {
            if (discrete && mainView && jumpPending)
                ready = true;
        } else {
            item->ClearRenderCache();
        }
    }
    // The continuous mode can show several pages at once, so a jump there is ready only when each
    // of them holds an image.
    if (!discrete && mainView && jumpPending && AllPageAreRendered(visible))
        ready = true;
    // A page that drops from visible to ahead keeps its image; if it was still pending it gets a
    // new job of the prefetch type. A page in neither set gives up its cache, which bounds the
    // memory spent on images.
    for (quint32 p : m_visible) {
        if (visible.contains(p))
            continue;
        BasicPageItem* item = GetPageItem(p);
        if (!item)
            continue;
        if (item->renderState == BasicPageItem::RenderPending) {
            Withdraw(item, p, RenderJob::Foreground);
            if (prefetch.contains(p))
                item->renderState = BasicPageItem::NeedsRendering;
        }
        if (!prefetch.contains(p))
            item->ClearRenderCache();
    }

    const bool keepBackPrefetch = DefersPrefetch();
    for (int i = 0; i < m_pageItems.size(); ++i) {
        const quint32 p = quint32(i + 1);
        BasicPageItem* item = m_pageItems[i];
        // Every item is placed and hidden, and the visible ones are shown again further down, so
        // no page of the previous layout stays on screen.
        if (apply) {
            if (i < positions.size())
                item->SetSceneBoundingRectTopLeft(positions[i]);
            item->hide();
        }
        const bool isVisible = visible.contains(p);
        if (!isVisible && !prefetch.contains(p))
            continue;
        // The page still enters m_prefetch below, which is where PostKeptBackPrefetch looks for
        // it.
        if (!isVisible && keepBackPrefetch) {
            m_prefetchKeptBack = true;
            continue;
        }
        if (isVisible && apply)
            item->show();
        // Pages that are already rendered get no job.
        if (item->renderState == BasicPageItem::NeedsRendering || item->renderState == BasicPageItem::RenderPending) {
            RenderJob job = MakeJob(item, p, isVisible ? RenderJob::Foreground : prefetchType);
            // A pending item is posted again only when its job has changed, for example after a
            // zoom; an equal one is already under way.
            if (item->renderState != BasicPageItem::RenderPending || item->currentJob != job) {
                job.renderFormFields = m_source == MainView && item->DoFormFieldsdHaveToBeRendered();
                PostJob(item, std::move(job));
            }
        }
    }

    // The old sets were needed by the loops above, so they are replaced only now.
    m_visible = visible;
    m_prefetch = prefetch;

    if (!positions.isEmpty()) {
        // Page 1 stands for the whole layout: if it goes from (10, 0) to (10, -300), listeners are
        // told (0, -300). The tolerance keeps rounding noise from being reported as movement.
        const QPointF delta = positions[0] - m_firstPagePosition;
        if (std::fabs(delta.x()) > 1e-12 || std::fabs(delta.y()) > 1e-12) {
            m_firstPagePosition = positions[0];
            emit FirstPageMoved(delta);
        }
    }

    // A jump whose destination already holds its images commits now, so that
    // no pending jump leaves scrolling disabled.
    if (mainView && jumpPending && AllPageAreRendered(m_visible))
        ready = true;

    // This is the pass that carries out a commit. It clears the jump flags and, by taking this
    // branch, ends the recursion that the branch below starts.
    if (m_commitInProgress) {
        m_commitInProgress = false;
        m_pageJumpPending = false;
        m_sliderJumpPending = false;
    } else if (mainView && jumpPending && ready) {
        // Setting the values with the handlers connected would run extra layouts through
        // OnScrollBarValueChanged; the explicit call below does the one that is needed.
        DisconnectSliders();
        if (m_useScrollValues)
            m_vScrollBar->setValue(m_currentMode->GetValidVerticalScrollValueForPosition(m_vScrollBar->sliderPosition()));
        m_hScrollBar->setValue(m_hScrollBar->sliderPosition());
        ConnectSliders();
        // The flag must be set before the nested call, which would otherwise find the jump still
        // pending and try to commit it again.
        m_commitInProgress = true;
        UpdateLayout(pageNo, true);
        // Scrolling was switched off when the jump began and comes back only after the new pages
        // are in place.
        m_scrollArea->SetScrollingEnabled(true);
    }
}

// ---- zoom, rotation, navigation --------------------------------------------

void BasicDocView::SetZoomDouble(double zoom)
{
    // The mode changes even when the zoom does not. If a width fit gave 1.25 and the user asks for
    // 1.25, the pages stay as they are, but a later resize no longer refits them.
    m_fittingMode = CustomZoom;
    if (zoom == m_zoom)
        return;
    if (!std::isfinite(zoom))
        return;
    m_zoom = std::max(m_minZoom, std::min(m_maxZoom, zoom));
    if (m_pageItems.isEmpty())
        return;
    // The true flag marks a zoom asked for rather than fitted. It is passed by reference, so
    // ScalePages uses whatever the mode settled on.
    m_currentMode->FitPages(m_zoom, true);
    ScalePages(m_zoom);
    UpdateScrolls();
    UpdateLayout(GetCurrentPageNo(), true);
}

void BasicDocView::SetActualSize()
{
    m_fittingMode = ActualSize;
    if (m_zoom == 1.0)
        return;
    m_zoom = 1.0;
    if (m_pageItems.isEmpty())
        return;
    m_currentMode->FitPages(m_zoom, true);
    ScalePages(m_zoom);
    UpdateScrolls();
    UpdateLayout(GetCurrentPageNo(), true);
}

// The mode alone is recorded here; the zoom follows from the viewport in Relayout, now and again
// at each resize.
void BasicDocView::SetFitWidth()
{
    m_fittingMode = FitWidth;
    Relayout(GetCurrentPageNo());
}

void BasicDocView::SetFitPage()
{
    m_fittingMode = FitPage;
    Relayout(GetCurrentPageNo());
}

// The variant's type decides its meaning. A double is a zoom factor, an int a command: 0 returns
// to 100 % as a custom zoom, 14 is actual size, 15 fits the page, 16 the width. An int 2 is
// therefore not a zoom of 2 and changes nothing. The scroll area takes the focus in every case.
void BasicDocView::SetZoom(QVariant zoom)
{
    if (zoom.userType() == QMetaType::Double) {
        SetZoomDouble(zoom.toDouble());
    } else if (zoom.userType() == QMetaType::Int) {
        switch (zoom.toInt()) {
        case 0:
            m_fittingMode = CustomZoom;
            if (m_zoom != 1.0)
                SetZoomDouble(1.0);
            break;
        case 14:
            SetActualSize();
            break;
        case 15:
            SetFitPage();
            break;
        case 16:
            SetFitWidth();
            break;
        default:
            break;
        }
    }
    m_scrollArea->setFocus(Qt::MouseFocusReason);
}

// The view's own rotation runs through 0, 90, 180 and 270 and is added to that of each page.
// Relayout follows because a quarter turn swaps width and height.
void BasicDocView::RotateCW()
{
    m_viewRotation = m_viewRotation == 270 ? 0 : quint16(m_viewRotation + 90);
    for (BasicPageItem* item : m_pageItems)
        UpdatePageRotation(item);
    Relayout(GetCurrentPageNo());
}

void BasicDocView::RotateCCW()
{
    m_viewRotation = m_viewRotation == 0 ? 270 : quint16(m_viewRotation - 90);
    for (BasicPageItem* item : m_pageItems)
        UpdatePageRotation(item);
    Relayout(GetCurrentPageNo());
}

// The sum is passed on unreduced: a view at 270 and a page at 180 give 450.
void BasicDocView::UpdatePageRotation(BasicPageItem* item)
{
    if (!item)
        return;
    const std::shared_ptr<IPage> page = item->GetPage();
    item->SetRotation(quint16(m_viewRotation + (page ? page->GetRotation() : 0)));
}

void BasicDocView::GoToPage(quint32 pageNo, bool viewModeChanged)
{
    if (m_pageItems.isEmpty()) {
        // A document whose pages could not be made: only its current page.
        if (!m_doc || pageNo == 0 || pageNo > m_doc->GetPageCount() || m_doc->GetCurrentPage() == pageNo)
            return;
        m_doc->SetCurrentPage(pageNo);
        emit CurrentPageNoChanged(pageNo);
        return;
    }
    if (pageNo == 0 || pageNo > GetPageCount())
        return;
    // The present values go in, so a mode may leave either of them as it is.
    int v = m_vScrollBar->value(), h = m_hScrollBar->value();
    m_currentMode->GoToPage(pageNo, v, h);
    BlockBars(true);
    // In the main view only the sliders are placed now; the values follow at the commit. A change
    // of view mode and the other views skip this and move at once.
    if (m_source == MainView && !viewModeChanged) {
        KWB_LOG;
        m_vScrollBar->setSliderPosition(v);
        m_hScrollBar->setSliderPosition(h);
        BlockBars(false);
        // While a jump is pending, a further request only moves the sliders; the commit reads
        // their position then.
        if (m_pageJumpPending || pageNo == GetCurrentPageNo())
            return;
        // The flag goes up before UpdateLayout, which may find the target pages already rendered
        // and commit within this very call.
        m_pageJumpPending = true;
        m_scrollArea->SetScrollingEnabled(false);
        UpdateLayout(pageNo, false);
        return;
    }
    m_vScrollBar->setValue(v);
    m_hScrollBar->setValue(h);
    BlockBars(false);
    UpdateLayout(pageNo, true);
}

// On page 1 this asks for page 0, which GoToPage refuses. Without a current page the subtraction
// wraps to 4294967295 and is refused as well.
void BasicDocView::GoToPreviousPage()
{
    GoToPage(GetCurrentPageNo() - 1);
}

// On the last page the number exceeds the count and GoToPage ignores it.
void BasicDocView::GoToNextPage()
{
    GoToPage(GetCurrentPageNo() + 1);
}

void BasicDocView::GoToFirstPage()
{
    GoToPage(1);
}

void BasicDocView::GoToLastPage()
{
    GoToPage(GetPageCount());
}

void BasicDocView::MoveVerticalFromCurrentPosition(int shift)
{
    if (m_pageItems.isEmpty())
        return;
    // A shift that would leave the range is ignored, not shortened: from 950 with a maximum of
    // 1000, a shift of 100 does nothing.
    const int target = m_vScrollBar->value() + shift;
    if (target < m_vScrollBar->minimum() || target > m_vScrollBar->maximum())
        return;
    BlockBars(true);
    // The mode may replace the target by a value it accepts, as the discrete mode does for its row
    // bands.
    m_vScrollBar->setValue(m_currentMode->GetValidVerticalScrollValueForPosition(target));
    BlockBars(false);
    UpdateLayout(0, true);
}

// ---- document changes -------------------------------------------------------

void BasicDocView::OnDocumentPagesDeleted(quint32 first, quint32 last)
{
    // The list closes up after each removal, so the same index is used every time: deleting pages
    // 3 to 5 removes index 2 three times.
    for (quint32 p = first; p <= last && first >= 1; ++p) {
        const int index = int(first) - 1;
        if (index >= 0 && index < m_pageItems.size())
            m_pageItems.removeAt(index);
    }
    // The sets hold page numbers, which now belong to other items, so they cannot be compared with
    // the next layout.
    m_visible.clear();
    m_prefetch.clear();
    Relayout(0);
}

void BasicDocView::OnDocumentPagesAdded(quint32 first, quint32 last)
{
    // Pages are inserted in ascending order, so each index is right when its turn comes: new pages
    // 3 and 4 go to 2 and then 3.
    for (quint32 p = first; p <= last && first >= 1; ++p) {
        BasicPageItem* item = MakeItem(p);
        if (!item)
            continue;
        m_pageItems.insert(std::min(int(p) - 1, m_pageItems.size()), item);
        m_scene->addItem(item);
    }
    m_visible.clear();
    m_prefetch.clear();
    Relayout(0);
}

void BasicDocView::OnDocumentPagesMoved(quint32 first, quint32 last, quint32 target, bool forward, bool redo)
{
    const int count = m_pageItems.size();
    // Each step is a move from one index to another on the list the previous step left, so the
    // order must be kept. Steps outside the list are skipped, because QVector::move requires valid
    // indexes.
    for (const QPair<int, int>& step : PageMoveSteps(first, last, target, forward, redo))
        if (step.first >= 0 && step.first < count && step.second >= 0 && step.second < count)
            m_pageItems.move(step.first, step.second);
    m_visible.clear();
    m_prefetch.clear();
    Relayout(0);
}

// Every page of the range gets a job, shown or not. Sizes are refreshed first, so that both the
// job and the Relayout afterwards work with the new ones.
void BasicDocView::RepostForNewContent(quint32 first, quint32 last)
{
    for (quint32 p = first; p <= last; ++p) {
        BasicPageItem* item = GetPageItem(p);
        if (!item)
            continue;
        item->UpdateOnNewSize();
        PostJob(item, MakeJob(item, p, RenderJob::Foreground));
    }
    Relayout(GetCurrentPageNo());
}

// Images on screen are not cleared here; their pages are only marked for rendering again. Pending
// pages need no mark, since Relayout compares their job with a fresh one. If nothing is shown or
// pending, no layout is run.
void BasicDocView::RepostShownPages()
{
    bool any = false;
    for (BasicPageItem* item : m_pageItems)
        if (item->renderState == BasicPageItem::Rendered && item->HoldsImage()) {
            item->renderState = BasicPageItem::NeedsRendering;
            any = true;
        } else if (item->renderState == BasicPageItem::RenderPending) {
            any = true;
        }
    if (any)
        Relayout(GetCurrentPageNo());
}

void BasicDocView::OnDocumentPagesScaled(quint32 first, quint32 last)
{
    RepostForNewContent(first, last);
}

void BasicDocView::OnDocumentPagesResized(quint32 first, quint32 last)
{
    RepostForNewContent(first, last);
}

void BasicDocView::OnDocumentPagesRotated(quint32 first, quint32 last)
{
    for (quint32 p = first; p <= last; ++p) {
        BasicPageItem* item = GetPageItem(p);
        // The page's rotation is read again from the document; pages of other kinds keep the
        // rotation their item has.
        if (item && std::dynamic_pointer_cast<PdfPage>(item->GetPage()))
            UpdatePageRotation(item);
    }
    Relayout(GetCurrentPageNo());
}

void BasicDocView::OnDocumentPagesRotated(QList<quint32> pageNoList, int)
{
    for (quint32 p : pageNoList)
        UpdatePageRotation(GetPageItem(p));
    Relayout(GetCurrentPageNo());
}

void BasicDocView::OnDocumentPageContentChanged(quint32 pageNo, QList<QRectF> rectList)
{
    BasicPageItem* item = GetPageItem(pageNo);
    if (!item)
        return;
    // The job takes the item's present image and the changed rectangles along, so the page need
    // not be drawn anew as a whole. This happens for any page with an item, visible or not.
    RenderJob job = MakeJob(item, pageNo, RenderJob::PartialUpdate);
    job.image = item->GetImage();
    job.rects = rectList;
    job.renderFormFields = item->DoFormFieldsdHaveToBeRendered();
    PostJob(item, std::move(job));
}

// ---- scroll bars and sliders ------------------------------------------------

void BasicDocView::OnVScrollBarActionTriggered(int action)
{
    // Holding the mouse button in the bar's groove would repeat page steps; stopping the
    // repetition gives one step for each press.
    if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub)
        m_scrollArea->StopVerticalScrollBarRepeatAction();
    if (m_source == MainView) {
        // The main view moves only when the pages ahead hold their images, so a step does not
        // reveal an empty page. A refused step also clears the accepted flag, which makes
        // OnScrollBarValueChanged ignore the values set while putting the bar back.
        if (AllPredictionRendered()) {
            m_scrollActionAccepted = true;
        } else {
            m_scrollActionAccepted = false;
            const int valid = m_currentMode->GetValidVerticalScrollValueForPosition(m_vScrollBar->value());
            // The bar moved its slider before telling; put it back.
            m_vScrollBar->setSliderPosition(valid);
            m_vScrollBar->setValue(valid);
            return;
        }
    }
    // Qt emits actionTriggered after it has moved the slider but before the value follows, so a
    // position set here replaces Qt's own step.
    m_vScrollBar->setSliderPosition(m_currentMode->VerticalAction(action));
}

void BasicDocView::OnHScrollBarActionTriggered(int action)
{
    // Sideways movement is not held back for images; the flag lets the resulting value change
    // through.
    m_scrollActionAccepted = true;
    m_hScrollBar->setSliderPosition(m_currentMode->HorizontalAction(action));
}

// In the main view a value change leads to a layout only after an accepted action. Thumbnails
// always follow.
void BasicDocView::OnScrollBarValueChanged()
{
    if (m_source == ThumbnailView || m_scrollActionAccepted)
        UpdateLayout(0, true);
}

void BasicDocView::OnScrollAreaResized()
{
    Relayout(0);
}

void BasicDocView::ConnectSliders()
{
    // Connecting twice would make Qt call each handler twice for one signal.
    if (m_slidersConnected)
        return;
    m_slidersConnected = true;
    connect(m_vScrollBar, &QScrollBar::actionTriggered, this, &BasicDocView::OnVScrollBarActionTriggered);
    connect(m_hScrollBar, &QScrollBar::actionTriggered, this, &BasicDocView::OnHScrollBarActionTriggered);
    connect(m_vScrollBar, &QScrollBar::valueChanged, this, &BasicDocView::OnScrollBarValueChanged);
    connect(m_hScrollBar, &QScrollBar::valueChanged, this, &BasicDocView::OnScrollBarValueChanged);
}

// Must undo exactly what ConnectSliders does. The drag and release signals connected in InitLayout
// stay in place.
void BasicDocView::DisconnectSliders()
{
    if (!m_slidersConnected)
        return;
    m_slidersConnected = false;
    disconnect(m_vScrollBar, &QScrollBar::actionTriggered, this, &BasicDocView::OnVScrollBarActionTriggered);
    disconnect(m_hScrollBar, &QScrollBar::actionTriggered, this, &BasicDocView::OnHScrollBarActionTriggered);
    disconnect(m_vScrollBar, &QScrollBar::valueChanged, this, &BasicDocView::OnScrollBarValueChanged);
    disconnect(m_hScrollBar, &QScrollBar::valueChanged, this, &BasicDocView::OnScrollBarValueChanged);
}

void BasicDocView::SliderMoved()
{
    // Until the release, layouts read slider positions instead of values. Each movement restarts
    // the timer, so rendering for the target begins only once the slider has rested for 200 ms.
    m_useScrollValues = false;
    m_sliderTimer->start(200);
}

void BasicDocView::SliderDraggedToSomePosition()
{
    m_sliderTimer->stop();
    // An earlier drag target is still being rendered; this one is tried again in 100 ms instead of
    // starting a second jump.
    if (m_sliderJumpPending) {
        m_sliderTimer->start(100);
        return;
    }
    m_sliderJumpPending = true;
    if (m_source == MainView)
        m_scrollArea->SetScrollingEnabled(false);
    // The pages at the slider decide the current page (forcing the old one
    // would keep it while the view shows pages far away).
    UpdateLayout(0, false);
}

void BasicDocView::SliderReleasedSlot()
{
    if (m_source == ThumbnailView)
        return;
    m_sliderTimer->stop();
    // Layouts read values again from here on, so the slider's last position is turned into a
    // value, adjusted to one the mode accepts.
    m_useScrollValues = true;
    m_vScrollBar->setValue(m_currentMode->GetValidVerticalScrollValueForPosition(m_vScrollBar->sliderPosition()));
}

// ---- images from the renderer ----------------------------------------------

bool BasicDocView::AllPageAreRendered(QSet<quint32>& pageSet)
{
    // An empty set counts as rendered and pages without an item are passed over, so neither can
    // hold up a jump or a scroll step.
    for (quint32 p : pageSet) {
        const BasicPageItem* item = GetPageItem(p);
        if (item && !item->HoldsImage())
            return false;
    }
    return true;
}

bool BasicDocView::AllPredictionRendered()
{
    return AllPageAreRendered(m_prefetch);
}

void BasicDocView::CommitAfterRender()
{
    // Called after each result of the main view; until the last visible page has its image, this
    // returns and the jump goes on waiting.
    if (m_source != MainView || !(m_pageJumpPending || m_sliderJumpPending) || !AllPageAreRendered(m_visible))
        return;
    KWB_LOG << Message("Done, m_updateAfterGetPictures = true");
    // The steps match the commit inside UpdateLayout, which covers jumps whose images were there
    // from the start.
    DisconnectSliders();
    if (m_useScrollValues)
        m_vScrollBar->setValue(m_currentMode->GetValidVerticalScrollValueForPosition(m_vScrollBar->sliderPosition()));
    m_hScrollBar->setValue(m_hScrollBar->sliderPosition());
    ConnectSliders();
    m_commitInProgress = true;
    // A page jump keeps the page it was asked for, while a slider jump passes 0 and lets the pages
    // at the slider decide.
    UpdateLayout(m_pageJumpPending ? GetCurrentPageNo() : 0, true);
    m_scrollArea->SetScrollingEnabled(true);
    m_pageJumpPending = false;
    m_sliderJumpPending = false;
}

bool BasicDocView::IsDocumentBusy() const
{
    // A missing document, or one that is not a BasicDocument, never counts as busy.
    const auto* document = qobject_cast<const BasicDocument*>(m_doc);
    return document && document->GetDocumentInteractionMode() == DocumentInteractionMode::Busy;
}

void BasicDocView::DeliverRenderResult(std::function<void()> apply)
{
    // Results also queue up behind held ones after Busy has ended. Applied at once, a newer image
    // could be overwritten by an older one still waiting.
    if (IsDocumentBusy() || !m_heldRenderResults.isEmpty()) {
        // The result (and the page it holds) waits here; the queued event
        // that brought it goes without being the page's last owner.
        m_heldRenderResults.append(std::move(apply));
        return;
    }
    apply();
}

void BasicDocView::ApplyHeldRenderResults()
{
    // Reset before the busy check, so that the next end of Busy can post this call again.
    m_heldRenderResultsPosted = false;
    if (IsDocumentBusy())
        return; // busy again: the next end of Busy applies them
    // The results move to a local list because applying one can run code that adds to the member.
    // The clear puts the moved-from list into a known state.
    const QVector<std::function<void()>> held = std::move(m_heldRenderResults);
    m_heldRenderResults.clear();
    for (const std::function<void()>& apply : held)
        apply();
}

void BasicDocView::OnRendererPageFinished(quint32 pageNo, QImage image, IPagePtr page, KWB::RenderJob job)
{
    // The source is compared because results for other views can arrive from the same renderer.
    if (pageNo == 0 || pageNo > GetPageCount() || job.source != m_source)
        return;
    DeliverRenderResult([this, pageNo, image, page, job] {
        // The count is checked again because pages may go while the result is held: one for page
        // 10 is dropped if only 8 pages remain.
        if (pageNo > GetPageCount())
            return;
        GetPageItem(pageNo)->SetImage(image, page, job);
        if (job.source == MainView)
            CommitAfterRender();
    });
}

void BasicDocView::OnRendererJobFailed(KWB::RenderJob job)
{
    if (job.pageNo == 0 || job.pageNo > GetPageCount() || job.source != m_source)
        return;
    DeliverRenderResult([this, job] {
        if (job.pageNo > GetPageCount())
            return;
        // A commit is tried after a failure too, since the failed page may be the last one a
        // pending jump was waiting for.
        GetPageItem(job.pageNo)->SettleFailedJob(job);
        if (job.source == MainView)
            CommitAfterRender();
    });
}

} // namespace KWB
} // namespace Corvanta
