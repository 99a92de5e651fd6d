/*
 * Keeps the state behind the thumbnail column: m_selection, an ordered list of pointers to items,
 * and m_focusedPageNo, a 1-based page number. JumpToPage and the Return key both end in
 * SelectPage, which rebuilds the two together from one page number, while the navigation keys move
 * only the focus. Requests from the page items arrive through signals connected in the
 * constructor. An item has to leave m_selection before it is deleted, because the list holds plain
 * pointers that would otherwise dangle.
 */
#include "KWB/PreviewPanel/ThumbnailViewArea.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/PreviewPanel/ThumbnailPageItem.h"
#include "KWB/PreviewPanel/ThumbnailViewMode.h"
#include "KWB/Views/BasicScrollArea.h"
#include "KWB/Views/GraphicsView.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace Corvanta {
namespace KWB {

namespace {

// A step that would pass a limit is dropped, not clamped. From 1.0, four steps up reach about
// 2.44; a fifth would give about 3.05, so the zoom stays where it is.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 3.0;

} // namespace

ThumbnailViewArea* ThumbnailViewArea::CreateThumbnailViewArea(IReadOnlyDoc* doc, ModeManager* modeManager,
                                                              QWidget* parent, unsigned short rotation)
{
    return new ThumbnailViewArea(doc, std::make_shared<ThumbnailPageItemFactory>(), ThumbnailView, modeManager,
                                 parent, rotation);
}

ThumbnailViewArea::ThumbnailViewArea(IReadOnlyDoc* doc, std::shared_ptr<AbstractPageItemFactory> factory,
                                     RenderJobSource source, ModeManager* modeManager, QWidget* parent,
                                     unsigned short rotation)
    : BasicDocView(doc, std::move(factory), source, modeManager, parent, rotation)
{
    qRegisterMetaType<CEC::PageRange>("CEC::PageRange");
    // Qt finds the type of a queued signal argument by the name written in the signal's
    // declaration. CECExcludePageFromRange spells it KWB::CEC::PageRange, so that spelling is
    // registered beside the short one.
    qRegisterMetaType<CEC::PageRange>("KWB::CEC::PageRange");
    SetCurrentMode(new ThumbnailViewMode(this));
    SetZoomLimits(kMinZoom, kMaxZoom);
    // A missing registry or action only leaves that rotation unconnected; the area is still built.
    if (ActionManager* registry = ActionManager::GetInstance()) {
        if (Action* clockwise = registry->GetAction(RotateViewClockwiseAction))
            connect(clockwise, &QAction::triggered, this, &BasicDocView::RotateCW);
        if (Action* counter = registry->GetAction(RotateViewCounterclockwiseAction))
            connect(counter, &QAction::triggered, this, &BasicDocView::RotateCCW);
    }
    // The inner widgets refuse the focus so that it settles on this widget, whose keyPressEvent
    // handles the navigation keys.
    GetGraphicsView()->setFocusPolicy(Qt::NoFocus);
    GetScrollArea()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    // The items are made for the positions 1..count; one that could not be
    // made leaves the list shorter, so each is taken from the list itself.
    const QList<BasicPageItem*> items = GetPageItemVector();
    for (int i = 0; i < items.size(); ++i) {
        auto* item = dynamic_cast<ThumbnailPageItem*>(items[i]);
        if (!item)
            continue;
        // The first page starts out selected and focused without SinglePageSelected being emitted.
        // With an empty list m_focusedPageNo stays 0.
        if (i == 0) {
            m_focusedPageNo = 1;
            m_selection.append(item);
            item->SetSelected(true);
            item->SetHasFocus(true);
        }
        connect(item, &ThumbnailPageItem::CopyCECStructureOnPageRange, this,
                &ThumbnailViewArea::CopyCECStructureOnPageRange);
        // The slot does not look at which item asked; it works on the whole selection.
        connect(item, &ThumbnailPageItem::CECExcludePageFromRangeSignal, this,
                &ThumbnailViewArea::EmitCECExcludePagesFromRange);
        connect(item, &ThumbnailPageItem::RequestThumbnailReduce, this, &ThumbnailViewArea::Reduce);
        connect(item, &ThumbnailPageItem::RequestThumbnailEnlarge, this, &ThumbnailViewArea::Enlarge);
    }
}

ThumbnailViewArea::~ThumbnailViewArea() = default;

// Gives null both when the page has no item and when its item is of another type, so callers test
// the result before using it.
ThumbnailPageItem* ThumbnailViewArea::GetPageItem(quint32 pageNo) const
{
    return dynamic_cast<ThumbnailPageItem*>(BasicDocView::GetPageItem(pageNo));
}

void ThumbnailViewArea::Repaint(ThumbnailPageItem* item)
{
    if (item)
        item->update();
}

// Clears the old marks first, then marks the new page, which leaves it as the only selected item
// and thus the anchor. If pageNo has no item, the selection ends up empty and m_focusedPageNo
// keeps its value.
void ThumbnailViewArea::SelectPage(quint32 pageNo, bool pageClicked)
{
    if (QGraphicsScene* scene = GetGraphicsView()->scene())
        scene->clearSelection();
    // The loop runs over a copy, so it stays valid even if a call made from it were to change
    // m_selection.
    const QVector<ThumbnailPageItem*> selection = m_selection;
    for (ThumbnailPageItem* item : selection) {
        item->SetHasFocus(false);
        item->SetSelected(false);
        Repaint(item);
    }
    // The keys can move the focus to a page outside the selection, so the loop above may not have
    // reached the focused item.
    if (ThumbnailPageItem* focused = GetPageItem(m_focusedPageNo)) {
        focused->SetHasFocus(false);
        Repaint(focused);
    }
    m_selection.clear();
    if (ThumbnailPageItem* item = GetPageItem(pageNo)) {
        m_focusedPageNo = pageNo;
        m_selection.append(item);
        item->SetHasFocus(true);
        item->SetSelected(true);
        Repaint(item);
    }
    if (pageClicked)
        emit SinglePageSelected(pageNo);
}

void ThumbnailViewArea::JumpToPage(quint32 pageNo)
{
    // Passing false matters: ThumbnailsWidget forwards SinglePageSelected as CurrentPageChanged,
    // so emitting here would send the main view's own page change out again.
    SelectPage(pageNo, false);
    GoToPage(pageNo, false);
}

void ThumbnailViewArea::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is removed so that Shift or Control with a keypad key still compares equal
    // to that modifier alone. Combinations such as Control+Shift pass the test and do move the
    // focus.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ShiftModifier && modifiers != Qt::ControlModifier) {
        // Signed 64-bit values let the target fall below 1 before it is clamped. From page 2 with
        // 5 visible pages, Page Up gives -3 and becomes 1; from page 10 of 12, Page Down gives 15
        // and becomes 12.
        const qint64 f = m_focusedPageNo;
        const qint64 n = GetPageCount();
        const qint64 visible = GetViewModeObject() ? GetViewModeObject()->GetVisiblePagesCount() : 0;
        qint64 t = f;
        switch (event->key()) {
        case Qt::Key_Home: t = 1; break;
        case Qt::Key_End: t = n; break;
        case Qt::Key_Up: t = f - 1; break;
        case Qt::Key_Down: t = f + 1; break;
        case Qt::Key_PageUp: t = f - visible; break;
        case Qt::Key_PageDown: t = f + visible; break;
        default: break;
        }
        t = std::min(t, n);
        if (t <= 0)
            t = 1;
        // Only the focus mark moves and the view scrolls after it; m_selection is untouched until
        // Return is pressed.
        if (t != f) {
            if (ThumbnailPageItem* old = GetPageItem(quint32(f))) {
                old->SetHasFocus(false);
                Repaint(old);
            }
            m_focusedPageNo = quint32(t);
            GoToPage(m_focusedPageNo, false);
            if (ThumbnailPageItem* item = GetPageItem(m_focusedPageNo)) {
                item->SetHasFocus(true);
                Repaint(item);
            }
        }
    }
    // This stands outside the modifier test, so Return selects the focused page with Shift or
    // Control held as well.
    if (event->key() == Qt::Key_Return)
        SelectPage(m_focusedPageNo, true);
    event->accept();
}

void ThumbnailViewArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::lightGray);
}

void ThumbnailViewArea::AddPageToSelection(ThumbnailPageItem* item)
{
    // Refusing duplicates keeps each item in the list at most once, so removing a single index is
    // enough to deselect it.
    if (!item || m_selection.contains(item))
        return;
    m_selection.append(item);
    item->SetSelected(true);
    Repaint(item);
}

void ThumbnailViewArea::RemovePageFromSelection(ThumbnailPageItem* item)
{
    const int index = m_selection.indexOf(item);
    if (index < 0)
        return;
    m_selection.remove(index);
    item->SetSelected(false);
    Repaint(item);
}

// Toggles a page relative to the anchor, the first element of m_selection. A selected page is
// removed unless it is the anchor, which therefore stays until SelectPage or a page deletion
// replaces it.
void ThumbnailViewArea::PageClickedWithModifier(ThumbnailPageItem* item)
{
    if (!item || m_selection.isEmpty())
        return;
    if (m_selection.contains(item)) {
        if (m_selection.first() != item)
            RemovePageFromSelection(item);
        return;
    }
    auto* document = qobject_cast<BasicConversionDocument*>(GetDoc());
    if (!document)
        return;
    // The limits are inclusive and belong to the anchor's range. With the anchor on page 3 and a
    // range of 2 to 6, page 5 is added and page 8 is ignored.
    const CEC::PageRange range = document->GetPageRange(m_selection.first()->GetPageNo(), nullptr);
    const quint32 page = item->GetPageNo();
    if (range.firstPage <= page && page <= range.lastPage)
        AddPageToSelection(item);
}

// Emits one span from the lowest to the highest selected page, whatever the order of selection.
// Selecting 4, 7 and 5 gives 4 to 7, which also covers the unselected page 6.
void ThumbnailViewArea::EmitCECExcludePagesFromRange()
{
    if (m_selection.isEmpty())
        return;
    CEC::PageRange range;
    range.firstPage = m_selection.first()->GetPageNo();
    range.lastPage = range.firstPage;
    for (ThumbnailPageItem* item : m_selection) {
        range.firstPage = std::min(range.firstPage, item->GetPageNo());
        range.lastPage = std::max(range.lastPage, item->GetPageNo());
    }
    emit CECExcludePageFromRange(range);
}

void ThumbnailViewArea::Reduce()
{
    const double zoom = GetZoom() / kZoomStep;
    if (zoom >= kMinZoom)
        SetZoomDouble(zoom);
}

void ThumbnailViewArea::Enlarge()
{
    const double zoom = GetZoom() * kZoomStep;
    if (zoom <= kMaxZoom)
        SetZoomDouble(zoom);
}

void ThumbnailViewArea::ChangeCECRangeBackgroundColor(quint32 pageNo, QColor color)
{
    if (ThumbnailPageItem* item = GetPageItem(pageNo))
        item->SetCECRangeBackgroundColor(color);
}

// Deletes the items of the pages first to last (1-based, inclusive) before the base class handles
// the removal. A range starting at 0 or running backwards is ignored, and one reaching past the
// list stops at its end.
void ThumbnailViewArea::OnDocumentPagesDeleted(quint32 first, quint32 last)
{
    if (first == 0 || last < first)
        return;
    const QList<BasicPageItem*> items = GetPageItemVector();
    for (quint32 p = first; p <= last && int(p) <= items.size(); ++p) {
        BasicPageItem* base = items[int(p) - 1];
        if (auto* item = dynamic_cast<ThumbnailPageItem*>(base)) {
            // The item is taken out of the selection while it still exists; after the delete below
            // its pointer must not be used.
            if (m_selection.contains(item)) {
                m_selection.removeAll(item);
                item->SetHasFocus(false);
                item->SetSelected(false);
            }
        }
        delete base;
    }
    BasicDocView::OnDocumentPagesDeleted(first, last);
    if (m_focusedPageNo >= first && m_focusedPageNo <= last) {
        // The list is read again because the earlier copy still contains the deleted pointers.
        const QList<BasicPageItem*> remaining = GetPageItemVector();
        m_focusedPageNo = 1;
        if (!remaining.isEmpty()) {
            if (auto* item = dynamic_cast<ThumbnailPageItem*>(remaining.first())) {
                item->SetHasFocus(true);
                item->SetSelected(true);
                // The first page goes to the end of the list, so a page that stayed selected
                // remains the anchor.
                if (!m_selection.contains(item))
                    m_selection.append(item);
                Repaint(item);
            }
        }
    }
}

void ThumbnailViewArea::OnDocumentPagesAdded(quint32 first, quint32 last)
{
    BasicDocView::OnDocumentPagesAdded(first, last);
}

void ThumbnailViewArea::InsertFormFields()
{
    KWB_LOG << Message("ThumbnailViewArea::InsertFormFields()");
}

} // namespace KWB
} // namespace Corvanta
