/*
 * Builds the side dock and keeps its panels in step with the current view. A document change
 * enters through DocumentChange, which cuts the old view's connections and then either fills the
 * panels at once through FillFromView or waits for the first page and returns through FillPending.
 * A generation counter, raised by each change, release and delayed fill, makes a late callback do
 * nothing. Folding runs on the tab bar's currentChanged signal, handled in SetCurrentStackIndex,
 * and the stack's own hidden flag is the record of whether the body is folded.
 */
#include "KWB/PreviewPanel/PreviewPanelWidget.h"

#include "KWB/CustomExcelConversion/CECDocController.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/PreviewPanel/AttachmentsWidget.h"
#include "KWB/PreviewPanel/BookmarksWidget.h"
#include "KWB/PreviewPanel/ThumbnailsWidget.h"
#include "KWB/Util/Icons.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/BasicShowHidePanelWidget.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>

namespace Corvanta {
namespace KWB {

namespace {

// The path carries a %1 where the file extension belongs, so one resource name serves whichever
// image format the interface scale calls for.
QString Resource(const char* path)
{
    return QString::fromLatin1(path).arg(GetUIScaledResourceFormat());
}

} // namespace

// --------------------------------------------------------------- tab bar

PreviewPanelTabBar::PreviewPanelTabBar(QWidget* parent) : QTabBar(parent) {}

// QTabBar does not emit currentChanged when the current tab is pressed again, so the press would
// go unnoticed. The signal is emitted by hand here, which lets SetCurrentStackIndex fold or unfold
// the body.
void PreviewPanelTabBar::mousePressEvent(QMouseEvent* event)
{
    const int index = tabAt(event->pos());
    if (index >= 0 && index == currentIndex()) {
        emit currentChanged(index);
        return;
    }
    QTabBar::mousePressEvent(event);
}

// The strip is as tall as its tabs but not taller than its parent: three tabs ask for 48 * 3 = 144
// interface units, and a lower parent cuts that to its own height. The size is compared first so
// that the event caused by this resize() ends here instead of asking again.
void PreviewPanelTabBar::resizeEvent(QResizeEvent*)
{
    const int parentHeight = parentWidget() ? parentWidget()->height() : GetUIScaledSize(48 * count());
    const int height = std::min(std::max(GetUIScaledSize(48 * count()), GetUIScaledSize(10)), parentHeight);
    if (size() != QSize(GetUIScaledSize(36), height))
        resize(GetUIScaledSize(36), height);
}

QSize PreviewPanelTabBar::tabSizeHint(int) const
{
    return QSize(GetUIScaledSize(36), GetUIScaledSize(48));
}

// ------------------------------------------------------------- separator

PreviewPanelWidget::Separator::Separator(QWidget* parent)
    : QWidget(parent), m_imagePath(Resource(":/Images/SidePanels/Divider-Horizontal.%1")), m_svg(IsUIScaled())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(GetUIScaledSize(3));
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
}

// The image is loaded anew at each paint and fills the whole rectangle. Its path and m_svg are
// both fixed at construction, so a later change of the interface scale does not reach an existing
// separator.
void PreviewPanelWidget::Separator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_svg) {
        QSvgRenderer renderer(m_imagePath);
        renderer.render(&painter, QRectF(rect()));
    } else {
        painter.drawPixmap(rect(), QPixmap(m_imagePath));
    }
}

// ------------------------------------------------------------------ dock

PreviewPanelWidget::PreviewPanelWidget(ModeManager* modeManager, QWidget* parent) : DockWidget(modeManager, parent)
{
    setObjectName(QStringLiteral("PreviewPanel"));
    CreateAndSetPanelWidgets();
    SetPanelProperties();
    // Qt finds the type of a queued argument by its registered name. PageRange is registered under
    // two spellings because this dock's signal writes it as KWB::CEC::PageRange, while code inside
    // the namespace can write CEC::PageRange.
    qRegisterMetaType<QMap<quint32, QColor>>("CECBackgroundColorMap");
    qRegisterMetaType<CEC::PageRange>("CEC::PageRange");
    qRegisterMetaType<CEC::PageRange>("KWB::CEC::PageRange");
}

PreviewPanelWidget::~PreviewPanelWidget() = default;

void PreviewPanelWidget::CreateAndSetPanelWidgets()
{
    // The former title bar is fetched before the empty one is set, since titleBarWidget() would
    // return the new widget afterwards. The empty widget keeps Qt from drawing its own caption.
    QWidget* oldTitle = titleBarWidget();
    setTitleBarWidget(new QWidget(this));
    if (oldTitle)
        oldTitle->deleteLater();
    m_stack = new QStackedWidget(this);
    m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A new child widget counts as hidden until it is shown. This clears that state while the dock
    // itself may still be invisible, because SetCurrentStackIndex reads isHidden() as "the body is
    // folded".
    m_stack->setHidden(false);
    m_tabBar = new PreviewPanelTabBar(this);
    m_tabBar->setShape(QTabBar::RoundedWest);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(false);
    // This text closes a rule without opening one: each of the two selectors below brings its own
    // opening brace and background, and the shared borders and padding follow.
    const QString tabStyle =
        QStringLiteral("border-top: 0px solid rgb(160, 160, 160);border-right: 0px solid rgb(160, 160, 160);"
                       "border-left: 0px solid rgb(160, 160, 160);border-bottom: %1px solid rgb(160, 160, 160);"
                       "padding: 0 0 %2px 0;}")
            .arg(GetUIScaledSize(1))
            .arg(GetUIScaledSize(10));
    m_tabBar->setStyleSheet(QStringLiteral("QTabBar::tab{background: rgb(223, 223, 223);") + tabStyle +
                            QStringLiteral("QTabBar::tab:selected{background: white;") + tabStyle);
    m_bodyLayout = new QHBoxLayout;
    m_bodyLayout->setSpacing(0);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QVBoxLayout;
    strip->setSpacing(0);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(m_tabBar);
    strip->addStretch();
    m_bodyLayout->addLayout(strip);
    m_bodyLayout->addWidget(m_stack);
    m_body = new QWidget(this);
    m_body->setLayout(m_bodyLayout);
    // Needed for the palette set below to show: a plain child widget does not fill its background
    // by itself.
    m_body->setAutoFillBackground(true);
    QPalette palette = m_body->palette();
    palette.setColor(QPalette::All, QPalette::Window, QColor(223, 223, 223));
    m_body->setPalette(palette);
    setWidget(m_body);
    connect(m_tabBar, &QTabBar::currentChanged, this, &PreviewPanelWidget::SetCurrentStackIndex);
}

void PreviewPanelWidget::SetPanelProperties()
{
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
}

// Zero until the thumbnails exist, which sets no lower limit for the dock.
int PreviewPanelWidget::ThumbnailsMinimumWidth() const
{
    return m_thumbnails ? m_thumbnails->minimumWidth() : 0;
}

// Wraps the panel in a page with a header and a separator, then appends one page and one tab, so
// that a tab's index is also its page's index in the stack. SetCurrentStackIndex relies on that
// match. The page's layout takes the header and the panel over as children of the page.
void PreviewPanelWidget::AddPanel(const QString& title, const QString& iconPath, QWidget* panel)
{
    auto* page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("leftSidePanelWidget"));
    page->setStyleSheet(
        QStringLiteral("#leftSidePanelWidget{border-left: %1px solid rgb( 160, 160, 160 );}").arg(GetUIScaledSize(1)));
    auto* layout = new QVBoxLayout(page);
    const int margin = GetUIScaledSize(10);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(GetUIScaledSize(10));
    auto* header = new BasicShowHidePanelWidget(title, Qt::AlignRight, this);
    connect(header->GetCollapseButton(), &QAbstractButton::clicked, this, &PreviewPanelWidget::HideStackPanel);
    layout->addWidget(header);
    layout->addWidget(new Separator(page));
    layout->addWidget(panel);
    // The page goes in before its tab: adding the first tab emits currentChanged(0), and the stack
    // must have a page 0 by then.
    m_stack->addWidget(page);
    const std::unique_ptr<QIcon> icon = GetIcon(iconPath, GetUIScaledSize(24), GetUIScaledSize(24));
    m_tabBar->addTab(icon ? *icon : QIcon(), QString());
    m_tabBar->setIconSize(QSize(GetUIScaledSize(24), GetUIScaledSize(24)));
    // The signal from the first tab finds the stack visible and already at index 0, which
    // SetCurrentStackIndex takes for a press on the current tab and folds the body. This block
    // unfolds it again: it shows the stack and replaces the width limits that HideStackPanel had
    // set to the strip's width.
    if (m_tabBar->count() == 1) {
        m_stack->setCurrentIndex(0);
        m_stack->show();
        setMaximumWidth(10000);
        setMinimumWidth(ThumbnailsMinimumWidth());
    }
}

// Makes each panel at most once, so it can be called for every document. The order of the blocks
// fixes the tab order: thumbnails 0, bookmarks 1, attachments 2. The panels' signals are passed on
// through the dock's own, so DocumentChange can rewire a view without touching the panels.
void PreviewPanelWidget::EnsurePanels()
{
    if (!m_thumbnails) {
        // The member is set before AddPanel runs, because AddPanel reads the minimum width of the
        // thumbnails through it.
        m_thumbnails = new ThumbnailsWidget(GetModeManager(), this);
        AddPanel(tr("Thumbnails"), Resource(":/Images/PreviewPanel/Thumbnails/thumbnail-normal.%1"), m_thumbnails);
        connect(m_thumbnails, &ThumbnailsWidget::CurrentPageChanged, this, &PreviewPanelWidget::PageChanged);
        connect(m_thumbnails, &ThumbnailsWidget::CopyCECStructureOnPageRange, this,
                &PreviewPanelWidget::CopyCECStructureOnPageRange);
        connect(m_thumbnails, &ThumbnailsWidget::CECExcludePageFromRange, this,
                &PreviewPanelWidget::CECExcludePageFromRange);
        connect(m_thumbnails, &ThumbnailsWidget::OpenFilesRequest, this, &PreviewPanelWidget::OpenFilesRequest);
    }
    if (!m_bookmarks) {
        m_bookmarks = new BookmarksWidget(GetModeManager(), this);
        AddPanel(tr("Bookmarks"), Resource(":/Images/PreviewPanel/Bookmarks/bookmark.%1"), m_bookmarks);
        connect(m_bookmarks, &BookmarksWidget::BookmarkItemClicked, this, &PreviewPanelWidget::PageChanged);
        connect(m_bookmarks, &BookmarksWidget::HideAfterItemClick, this, &PreviewPanelWidget::HideStackPanel);
    }
    if (!m_attachments) {
        m_attachments = new AttachmentsWidget(GetModeManager(), this);
        connect(m_attachments, &AttachmentsWidget::OpenFilesRequest, this, &PreviewPanelWidget::OpenFilesRequest);
        AddPanel(tr("Attachments"), Resource(":/Images/PreviewPanel/Attachments/attach-normal.%1"), m_attachments);
    }
}

// A null document empties the panels that exist but makes none. Otherwise all three are made
// first, which is why they are used unchecked below. A document whose type is not 0 clears the
// bookmarks and attachments, so nothing of an earlier PDF stays in them.
void PreviewPanelWidget::SetCurrentDoc(IReadOnlyDoc* doc, unsigned short rotation)
{
    if (!doc) {
        if (m_thumbnails)
            m_thumbnails->SetDoc(nullptr, 0);
        if (m_bookmarks)
            m_bookmarks->SetDoc(nullptr);
        if (m_attachments)
            m_attachments->SetDoc(nullptr);
        return;
    }
    EnsurePanels();
    const bool pdf = doc->GetType() == 0;
    m_bookmarks->SetDoc(pdf ? doc : nullptr);
    m_attachments->SetDoc(pdf ? qobject_cast<PdfDocument*>(doc) : nullptr);
    // The thumbnails last: their first renders start at once and hold the
    // document, which the other panels would then wait for.
    m_thumbnails->SetDoc(doc, rotation);
}

// Raising the generation and clearing the pending view stop a first-page callback that is still
// waiting from filling the panels again after the release. The thumbnails give up their area here,
// where a null document in SetCurrentDoc only empties them.
void PreviewPanelWidget::ReleaseDocument()
{
    for (const QMetaObject::Connection& connection : m_viewConnections)
        disconnect(connection);
    m_viewConnections.clear();
    m_pendingView = nullptr;
    ++m_fillGeneration;
    if (m_thumbnails)
        m_thumbnails->ReleaseArea();
    if (m_bookmarks)
        m_bookmarks->SetDoc(nullptr);
    if (m_attachments)
        m_attachments->SetDoc(nullptr);
    SetCurrentMainDocView(nullptr);
}

// Accepts null, which detaches the panels from the view. The attachments are not told, as they
// work from the document alone.
void PreviewPanelWidget::SetCurrentMainDocView(MainDocView* view)
{
    if (m_bookmarks)
        m_bookmarks->SetCurrentMainDocView(view);
    if (m_thumbnails)
        m_thumbnails->SetCurrentMainDocView(view);
}

void PreviewPanelWidget::DocumentChange(MainDocView* oldView, MainDocView* newView)
{
    // Every connection made for the old view goes at once.
    for (const QMetaObject::Connection& connection : m_viewConnections)
        disconnect(connection);
    m_viewConnections.clear();
    m_pendingView = nullptr;
    ++m_fillGeneration;
    if (!newView) {
        SetCurrentDoc(nullptr, 0);
        SetCurrentMainDocView(nullptr);
        return;
    }
    Q_UNUSED(oldView);
    setEnabled(true);
    // The new view is the context object, so the connection ends with it. The handle is stored as
    // well, so that the next change can cut it while the view is still alive.
    m_viewConnections.append(connect(
        this, &PreviewPanelWidget::PageChanged, newView,
        [view = QPointer<MainDocView>(newView)](quint32 pageNo) {
            if (view)
                view->GoToPage(pageNo);
        },
        Qt::QueuedConnection));
    if (CECDocController* controller = newView->GetCECDocController()) {
        m_viewConnections.append(connect(this, &PreviewPanelWidget::CopyCECStructureOnPageRange, controller,
                                         &CECDocController::CopyStructureToPagesRequested));
        m_viewConnections.append(connect(this, &PreviewPanelWidget::CECExcludePageFromRange, controller,
                                         &CECDocController::ExcludeFromRangeRequested));
    }
    // A document without pages has no first page to wait for, so it is filled at once.
    if (newView->IsFirstPageShown() || newView->GetPageCount() == 0) {
        FillFromView(newView);
        return;
    }
    // The panels show nothing of the previous document meanwhile; they
    // exist already, so that whoever asks for them finds them.
    SetCurrentDoc(nullptr, 0);
    EnsurePanels();
    SetCurrentMainDocView(newView);
    m_pendingView = newView;
    // The callback keeps the number valid now. If this is 5 and another document arrives before
    // the first page is shown, the counter goes to 6 and FillPending(5) returns without filling
    // the panels from the wrong view.
    const quint64 generation = m_fillGeneration;
    newView->AfterFirstPage(this, [this, generation] { FillPending(generation); });
}

// The pending view is a QPointer, so it reads null if the view was destroyed while waiting. The
// state is cleared and the generation raised before filling, so a second call with the same number
// does nothing.
void PreviewPanelWidget::FillPending(quint64 generation)
{
    if (generation != m_fillGeneration || !m_pendingView)
        return;
    MainDocView* view = m_pendingView.data();
    m_pendingView = nullptr;
    ++m_fillGeneration;
    FillFromView(view);
}

void PreviewPanelWidget::FillFromView(MainDocView* view)
{
    SetCurrentDoc(view->GetDoc(), view->GetViewRotation());
    SetCurrentMainDocView(view);
    if (m_thumbnails) {
        // The signal reports only later changes, so the present colours are collected and sent
        // once below. Page numbers start at 1, and a page without an item counts as transparent,
        // meaning no range colour.
        m_viewConnections.append(connect(view, &BasicDocView::CECRangeBackgroundColorChanged, m_thumbnails,
                                         &ThumbnailsWidget::CECRangeBackgroundColorChanged));
        QMap<quint32, QColor> colors;
        for (quint32 n = 1; n <= view->GetPageCount(); ++n) {
            const MainDocViewPageItem* item = view->GetPageItem(n);
            colors.insert(n, item ? item->GetCECRangeBackgroundColor() : QColor(Qt::transparent));
        }
        m_thumbnails->UpdateCECBackgroundColors(colors);
    }
}

// Three cases: a folded body opens at the chosen page, another tab switches the page, and the
// current tab folds the body. On opening, the remembered width serves briefly as the minimum to
// push the dock back to its former size; the last call then puts the thumbnails' minimum in its
// place, so that the dock can be made narrower again.
void PreviewPanelWidget::SetCurrentStackIndex(int index)
{
    if (m_stack->isHidden()) {
        m_stack->setCurrentIndex(index);
        // Before the first fold there is no width to come back to.
        if (m_rememberedWidth > 0)
            setMinimumWidth(m_rememberedWidth);
        m_stack->show();
        setMaximumWidth(10000);
        setMinimumWidth(ThumbnailsMinimumWidth());
    } else if (index != m_stack->currentIndex()) {
        m_stack->setCurrentIndex(index);
    } else {
        HideStackPanel();
    }
}

// The width is saved first, because hiding the stack and narrowing the dock bring resize events
// that overwrite m_actualSize. Equal minimum and maximum widths then pin the dock to the strip
// until SetCurrentStackIndex lifts them.
void PreviewPanelWidget::HideStackPanel()
{
    m_rememberedWidth = m_actualSize.width();
    m_stack->hide();
    setMinimumWidth(m_tabBar->width());
    setMaximumWidth(m_tabBar->width());
}

void PreviewPanelWidget::paintEvent(QPaintEvent* event)
{
    DockWidget::paintEvent(event);
}

// Keeps the latest size for HideStackPanel to remember; until the first such event it is -1 by -1.
void PreviewPanelWidget::resizeEvent(QResizeEvent* event)
{
    m_actualSize = event->size();
    DockWidget::resizeEvent(event);
}

} // namespace KWB
} // namespace Corvanta
