/*
 * Hosts the thumbnail area of the current document and ties it to the main view. SetDoc replaces
 * the area and connects it, and SetCurrentMainDocView makes it follow a view's page changes. The
 * area must not outlive its document's pages, so it is deleted directly in ReleaseArea, both when
 * the document changes and when the followed view is about to be deleted.
 */
#include "KWB/PreviewPanel/ThumbnailsWidget.h"

#include "KWB/PreviewPanel/ThumbnailPageItem.h"
#include "KWB/PreviewPanel/ThumbnailViewArea.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Widgets/BasicShowHidePanelWidget.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

ThumbnailsWidget::ThumbnailsWidget(ModeManager* modeManager, QWidget* parent)
    : QWidget(parent), m_reduce(new QAction(QStringLiteral("Reduce Pa&ge Thumbnails"), this)),
      m_enlarge(new QAction(QStringLiteral("En&large Page Thumbnails"), this)), m_modeManager(modeManager)
{
    setStyleSheet(QStringLiteral("QMenu{font-family: \"Tahoma\";font-size: %1px;}").arg(GetUIScaledSize(11)));
    setMinimumWidth(GetUIScaledSize(220));
    // The horizontal size hint is ignored, so only the minimum width set above limits how narrow
    // the panel gets.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(GetUIScaledSize(10));
    auto* row = new QHBoxLayout;
    row->setSpacing(GetUIScaledSize(10));
    auto* menuButton = new BasicShowHidePanelWidget::MenuButton(this);
    auto* menu = new Menu(this);
    // The two actions belong to the panel and outlast each area; SetDoc adds the same ones to the
    // area's context menu.
    menu->addAction(m_reduce);
    menu->addAction(m_enlarge);
    menuButton->setMenu(menu);
    row->addWidget(menuButton);
    row->addStretch();
    m_layout->addLayout(row);
}

ThumbnailsWidget::~ThumbnailsWidget() = default;

void ThumbnailsWidget::SetDoc(IReadOnlyDoc* doc, unsigned short rotation)
{
    // The old area goes at once, not later: its items hold pages of its
    // document, which may be deleted before a posted deletion would run.
    ReleaseArea();
    m_doc = doc;
    if (!doc)
        return;
    ThumbnailViewArea* area = ThumbnailViewArea::CreateThumbnailViewArea(doc, m_modeManager, this, rotation);
    m_area = area;
    // With this policy Qt builds the context menu from the widget's own actions, which are the two
    // added next.
    area->setContextMenuPolicy(Qt::ActionsContextMenu);
    area->addAction(m_reduce);
    area->addAction(m_enlarge);
    connect(area, &ThumbnailViewArea::SinglePageSelected, this, &ThumbnailsWidget::CurrentPageChanged);
    // Qt drops this connection when the area is deleted, so replacing areas does not pile up zoom
    // steps on one trigger.
    connect(m_reduce, &QAction::triggered, area, &ThumbnailViewArea::Reduce);
    connect(m_enlarge, &QAction::triggered, area, &ThumbnailViewArea::Enlarge);
    connect(area, &ThumbnailViewArea::CopyCECStructureOnPageRange, this,
            &ThumbnailsWidget::CopyCECStructureOnPageRange);
    connect(area, &ThumbnailViewArea::CECExcludePageFromRange, this, &ThumbnailsWidget::CECExcludePageFromRange);
    connect(area, &BasicDocView::OpenFilesRequest, this, &ThumbnailsWidget::OpenFilesRequest);
    connect(this, &ThumbnailsWidget::CECRangeBackgroundColorChanged, area,
            &ThumbnailViewArea::ChangeCECRangeBackgroundColor);
    m_layout->addWidget(area);
    area->InitLayout();
    // A new area of the same view's document (the page commands rebuild it)
    // keeps following that view.
    if (m_view && m_view->GetDoc() == doc)
        SetCurrentMainDocView(m_view.data());
}

// May be called with no area present, since deleting null does nothing. Deleting the area also
// discards a queued page jump still waiting for it.
void ThumbnailsWidget::ReleaseArea()
{
    m_doc = nullptr;
    delete m_area.data();
    m_area = nullptr;
}

// The filter sees the deferred deletion before the view itself does, so the area is gone by the
// time the view is destroyed. An area showing another document is kept, and the event is passed
// on.
bool ThumbnailsWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DeferredDelete && m_view && watched == m_view.data() && m_area &&
        m_area->GetDoc() == m_view->GetDoc())
        ReleaseArea();
    return QWidget::eventFilter(watched, event);
}

void ThumbnailsWidget::SetCurrentMainDocView(MainDocView* view)
{
    if (m_view && m_view != view)
        m_view->removeEventFilter(this);
    m_view = view;
    // Installing the filter again on the same view does not make it run twice, so repeated calls
    // are fine.
    if (view)
        view->installEventFilter(this);
    if (!view || !m_area)
        return;
    // The unique connection keeps a repeated call for the same view and area from making each page
    // change jump twice.
    connect(view, &BasicDocView::CurrentPageNoChanged, m_area.data(), &ThumbnailViewArea::JumpToPage,
            Qt::UniqueConnection);
    // A new area starts where the view stands (coming back to a tab showed
    // page 1 selected beside a view at another page); nothing is emitted.
    // Queued, so that the area has its final size when it scrolls.
    QPointer<MainDocView> guard(view);
    QMetaObject::invokeMethod(
        m_area.data(),
        [area = m_area, guard] {
            // Either object may be gone, or the area may show another document, by the time the
            // queued call runs.
            if (!area || !guard || guard->GetDoc() != area->GetDoc())
                return;
            const quint32 current = guard->GetCurrentPageNo();
            // Page 1 needs no jump because a new area starts with it selected.
            if (current > 1 && current <= area->GetPageCount())
                area->JumpToPage(current);
        },
        Qt::QueuedConnection);
}

void ThumbnailsWidget::UpdateCECBackgroundColors(QMap<quint32, QColor> colors)
{
    if (!m_area)
        return;
    quint32 n = 1;
    // The map is walked in ascending key order and n counts the entries, so keys 0, 1 and 2 colour
    // pages 1, 2 and 3. A page without an item is skipped but still counted.
    for (auto it = colors.cbegin(); it != colors.cend(); ++it, ++n) {
        if (ThumbnailPageItem* item = m_area->GetPageItem(n))
            item->SetCECRangeBackgroundColor(it.value());
    }
}

} // namespace KWB
} // namespace Corvanta
