#pragma once
// The scrolling view of one open document.
//
// The scene never scrolls: it is exactly as large as the viewport, and
// scrolling, zooming and rotating move and scale the page items inside it.
// Where each page goes, which pages are visible, which are rendered ahead
// (the rows just before and after) and what the scroll bars show comes from
// the current view mode; every layout pass posts render jobs for the
// visible and prefetch pages to the document's render thread and withdraws
// those of pages that left. A zoom keeps showing the old images stretched
// until the new ones arrive.
//
// A main view (source MainView) defers far jumps: GoToPage and a dragged
// slider first have the destination's pages rendered, with scrolling of the
// scroll area disabled, and move there once they hold images. A job that
// fails (not an abort) settles its page as a white page (or the stale image
// it had), so a page that cannot be rendered never holds the view up. The
// main view does not scroll by bar actions, wheel or keys while the
// prefetch pages lack images.
//
// A document without pages gets an empty view: navigation, zoom and
// rotation then lay nothing out and post nothing. (When the document
// reports pages but gives no page objects, GoToPage still moves its current
// page, so that the bars bound to the view keep working.)
//
// While the document is Busy (a conversion or a print: the job holds the
// document's lock for its whole run), what the render thread delivers is
// kept, in order, and applied once the document has left that mode: on this
// thread, applying a result reads the page and lets go of the result's page,
// both under the document's lock, which would hold the GUI until the job's
// end.
// Page numbers count from 1. GUI thread only.

#include "KWB/Model/Error.h"
#include "KWB/FilePathsAndSourceName.h"
#include "KWB/Model/RenderJob.h"
#include "KWB/Model/Renderer.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollBar;
class QTimer;

namespace Corvanta {
namespace KWB {

class AbstractPageItemFactory;
class AbstractViewMode;
class BasicPageItem;
class BasicScrollArea;
class ContinuousViewMode;
class DiscreteViewMode;
class GraphicsScene;
class GraphicsView;
class IReadOnlyDoc;
class ModeManager;
class Renderer;

// How a view chooses its zoom.
enum FittingMode : unsigned int {
    FitWidth = 0,
    FitPage = 1,
    ActualSize = 2,
    CustomZoom = 3,
};

class BasicDocView : public QWidget {
    Q_OBJECT

public:
    static constexpr double MIN_ZOOM = 0.05;
    static constexpr double MAX_ZOOM = 4.0;
    static constexpr double PAGE_GAP = 10.0;
    static constexpr double SCROLL_STEP = 20.0;

    // The view does not own the document. A null factory makes plain page
    // items.
    BasicDocView(IReadOnlyDoc* doc, std::shared_ptr<AbstractPageItemFactory> factory, RenderJobSource source,
                 ModeManager* modeManager, QWidget* parent = nullptr, quint16 viewRotation = 0);
    ~BasicDocView() override;

    quint32 GetCurrentPageNo() const;
    IReadOnlyDoc* GetDoc() const { return m_doc; }
    BasicPageItem* GetPageItem(quint32 pageNo) const;
    quint32 GetPageCount() const { return quint32(m_pageItems.size()); }
    quint16 GetViewRotation() const { return m_viewRotation; }
    double GetZoom() const { return m_zoom; }
    FittingMode GetFittingMode() const { return m_fittingMode; }
    double GetMinZoom() const { return m_minZoom; }
    double GetMaxZoom() const { return m_maxZoom; }
    QList<BasicPageItem*> GetPageItemVector() const { return m_pageItems; }
    GraphicsView* GetGraphicsView() const { return m_graphicsView; }
    BasicScrollArea* GetScrollArea() const { return m_scrollArea; }
    AbstractViewMode* GetViewModeObject() const { return m_currentMode; }
    QSizeF GetViewportSize() const;
    int GetScrollBarPosition(Qt::Orientation orientation) const;
    int GetScrollBarValue(Qt::Orientation orientation) const;
    int GetScrollBarMaximum(Qt::Orientation orientation) const;
    int GetScrollBarThickness(Qt::Orientation orientation) const;
    bool IsScollBarVisible(Qt::Orientation orientation) const;
    int GetPageOrientation(quint32 pageNo);
    QRectF GetVisiblePagesBoundingRect() const;
    QSizeF GetVisiblePagesBoundingBox() const { return GetVisiblePagesBoundingRect().size(); }
    QSet<quint32> GetVisiblePages() const { return m_visible; }
    QSet<quint32> GetPrefetchPages() const { return m_prefetch; }
    RenderJobSource GetRenderJobSource() const { return m_source; }
    ModeManager* GetModeManager() const { return m_modeManager; }
    bool IsPageJumpPending() const { return m_pageJumpPending; }
    // Whether a page of this view has been painted with its image (or its
    // failed render settled). The work an open does for the whole document
    // (thumbnails, bookmarks, attachments) waits for it: FirstPageShown()
    // comes once, queued after the paint that showed the page.
    bool IsFirstPageShown() const { return m_firstPageShown; }
    void NotePagePainted();
    // Runs `work` once, when this view's first page has been shown (at the
    // latest kFirstPageWaitMs after the call), but never while the view's
    // document is busy (a conversion or a print holds the document's lock
    // for its whole run: whatever lets go of a page on this thread would
    // wait for the job's end) nor inside a modal window's event loop; then
    // as soon as that has ended. Dropped with the view or with `context`.
    void AfterFirstPage(QObject* context, std::function<void()> work);
    static constexpr int kFirstPageWaitMs = 1000;
    // Whether the main view, shown and before its first page, keeps back
    // the render thread's jobs for the pages it prefetches beside the shown
    // ones: they would hold the render thread, and the document, before the
    // shown pages reach the screen. They are posted when the first page has
    // been shown (a view hidden meanwhile shows it when it is shown again).
    bool DefersPrefetch() const;
    bool IsSliderJumpPending() const { return m_sliderJumpPending; }
    // The document is in the Busy mode: a job may hold its lock.
    bool IsDocumentBusy() const;

    void InitLayout();
    void ScalePages(double zoom);
    void UpdateScrolls();
    void UpdateLayout(quint32 pageNo, bool apply);

    virtual int GetPagesPerRow() const { return 0; }
    virtual void OnDocumentPagesDeleted(quint32 first, quint32 last);
    virtual void OnDocumentPagesAdded(quint32 first, quint32 last);
    virtual void OnDocumentPagesMoved(quint32 first, quint32 last, quint32 target, bool forward, bool redo);
    virtual void OnDocumentPagesScaled(quint32 first, quint32 last);
    virtual void OnDocumentPagesRotated(quint32 first, quint32 last);
    virtual void OnDocumentPagesResized(quint32 first, quint32 last);
    virtual void UpdatePageRotation(BasicPageItem* item);

    // Lays the view out again shortly, once however often it is asked for
    // meanwhile: items that could not be measured are measured then.
    void RemeasureSoon();

public slots:
    void SetZoomDouble(double zoom);
    void SetActualSize();
    void SetFitWidth();
    void SetFitPage();
    void SetZoom(QVariant zoom);
    void GoToPage(quint32 pageNo, bool viewModeChanged = false);
    void GoToPreviousPage();
    void GoToNextPage();
    void GoToFirstPage();
    void GoToLastPage();
    void RotateCW();
    void RotateCCW();
    void MoveVerticalFromCurrentPosition(int shift);
    virtual void OnConversionSelectionChanged() {}

signals:
    void RendererException(KWB::Error error);
    void RendererException(DOD::Error error);
    void RendererException(TDL::Error error);
    void CurrentPageNoChanged(quint32 pageNo);
    void FittingZoomChanged(double zoom);
    void FirstPageMoved(QPointF deltaPos);
    void OpenFilesRequest(KWB::FilePathsAndSourceNames requests);
    void CECRangeBackgroundColorChanged(quint32 pageNo, QColor color);
    void FirstPageShown();

protected:
    // The full relayout at a page (0: the layout chooses).
    void Relayout(quint32 pageNo);
    void SetCurrentMode(AbstractViewMode* mode) { m_currentMode = mode; }
    void SetZoomLimits(double minimum, double maximum)
    {
        m_minZoom = minimum;
        m_maxZoom = maximum;
    }
    void SetContinuousMode(ContinuousViewMode* mode) { m_continuousMode = mode; }
    DiscreteViewMode* GetDiscreteMode() const { return m_discreteMode; }
    // Applies what the render thread delivered now, or keeps it for the end
    // of the document's Busy mode (see above); kept results go first.
    void DeliverRenderResult(std::function<void()> apply);
    // Whether the view draws annotations as items of its own, so that its
    // page pictures leave them out (RenderJob::annotationItems).
    virtual bool HasAnnotationItems() const { return false; }
    // The pages that hold or await an image are rendered again (their
    // images stay until the new ones come): what they show has changed.
    void RepostShownPages();

public slots:
    // Reached from the scroll bars, the slider timer and the renderer; public
    // so that callers and tests can drive them directly.
    void OnVScrollBarActionTriggered(int action);
    void OnHScrollBarActionTriggered(int action);
    void OnScrollBarValueChanged();
    void OnScrollAreaResized();
    void OnDocumentPagesRotated(QList<quint32> pageNoList, int angle);
    void OnDocumentPageContentChanged(quint32 pageNo, QList<QRectF> rectList);
    void OnRendererPageFinished(quint32 pageNo, QImage image, IPagePtr page, KWB::RenderJob job);
    void OnRendererJobFailed(KWB::RenderJob job);
    bool AllPredictionRendered();
    bool AllPageAreRendered(QSet<quint32>& pageSet);
    void SliderMoved();
    void SliderDraggedToSomePosition();
    void DisconnectSliders();
    void ConnectSliders();
    void SliderReleasedSlot();

private:
    BasicPageItem* MakeItem(quint32 pageNo);
    RenderJob MakeJob(BasicPageItem* item, quint32 pageNo, RenderJob::Type type) const;
    RenderJob WithdrawalJob(BasicPageItem* item, quint32 pageNo, RenderJob::Type type) const;
    void PostJob(BasicPageItem* item, RenderJob job);
    void Withdraw(BasicPageItem* item, quint32 pageNo, RenderJob::Type type);
    void RepostForNewContent(quint32 first, quint32 last);
    void CommitAfterRender();
    void BlockBars(bool block);
    void ApplyHeldRenderResults();

    AbstractViewMode* m_currentMode = nullptr;
    double m_zoom = 1.0;
    quint16 m_viewRotation;
    FittingMode m_fittingMode = CustomZoom;
    GraphicsScene* m_scene = nullptr;
    GraphicsView* m_graphicsView = nullptr;
    BasicScrollArea* m_scrollArea = nullptr;
    QScrollBar* m_vScrollBar = nullptr;
    QScrollBar* m_hScrollBar = nullptr;
    DiscreteViewMode* m_discreteMode = nullptr;
    ContinuousViewMode* m_continuousMode = nullptr;
    QList<BasicPageItem*> m_pageItems;
    std::shared_ptr<AbstractPageItemFactory> m_factory;
    QSet<quint32> m_visible;
    QSet<quint32> m_prefetch;
    double m_minZoom = MIN_ZOOM;
    double m_maxZoom = MAX_ZOOM;
    IReadOnlyDoc* m_doc;
    Renderer* m_renderer = nullptr;
    ModeManager* m_modeManager;
    bool m_pageJumpPending = false;
    bool m_sliderJumpPending = false;
    bool m_scrollActionAccepted = true;
    bool m_commitInProgress = false;
    bool m_firstPageShown = false;
    bool m_useScrollValues = true;
    QTimer* m_sliderTimer = nullptr;
    QWidget* m_viewport = nullptr;
    RenderJobSource m_source;
    QPointF m_firstPagePosition{0, 0};
    bool m_slidersConnected = false;
    bool m_laidOut = false;
    bool m_remeasureQueued = false;
    QVector<std::function<void()>> m_heldRenderResults;
    bool m_heldRenderResultsPosted = false;
    bool m_prefetchKeptBack = false;

    void PostKeptBackPrefetch();
};

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::FittingMode)
