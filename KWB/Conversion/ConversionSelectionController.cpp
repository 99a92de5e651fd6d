/*
 * Turns mouse drags and selection commands into changes of the conversion document's selection.
 * Press, move, release and scroll events maintain one drag state (pressed flag, current point,
 * page offset), from which DragRect derives the rectangle that Update applies to the pages. While
 * the drag lasts Update only paints highlights on the page items; the call on release looks up the
 * content under the rectangle and records it. The commands skip the mouse state and call the
 * document directly, doing nothing when the view has none.
 */
#include "KWB/Conversion/ConversionSelectionController.h"

#include "KWB/Conversion/Model/BasicConversionDocument.h"
#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Dialogs/InfoMessageDialog.h"
#include "KWB/Dialogs/SelectPageRangeDialog.h"
#include "KWB/Util/Model/PageRange.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPair>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

QPointF Rounded(const QPointF& point)
{
    return QPointF(std::round(point.x()), std::round(point.y()));
}

} // namespace

ConversionSelectionController::ConversionSelectionController(MainDocView* view) : QObject(view), m_view(view) {}

ConversionSelectionController::~ConversionSelectionController() = default;

BasicConversionDocument* ConversionSelectionController::Document() const
{
    // Asked of the view on each call and not cached, so a change of document takes effect at once.
    // Callers have to handle null.
    return m_view ? m_view->GetConversionDocument() : nullptr;
}

SelectionForcing ConversionSelectionController::GetSelectionForcing() const
{
    BasicConversionDocument* document = Document();
    return document ? document->GetSelectionForcing() : m_selectionForcing;
}

bool ConversionSelectionController::SelectionHasTokens(const QRectF& rect, QList<QRectF> tokens)
{
    return std::any_of(tokens.cbegin(), tokens.cend(), [&](const QRectF& token) { return token.intersects(rect); });
}

QRectF ConversionSelectionController::DragRect() const
{
    // The offset moves the press position along with the scrolled pages, and normalized() allows
    // drags up or to the left. A press at (200, 300), a scroll of (0, -50) and a pointer at (120,
    // 400) give the corner (120, 250) and the size 80 x 150.
    return QRectF(m_view->GetLastMousePressPos() + m_pageOffset, m_currentPoint).normalized();
}

void ConversionSelectionController::Update(QRectF rect, bool interactive)
{
    BasicConversionDocument* document = Document();
    if (!m_view)
        return;
    QList<QPair<unsigned int, QRectF>> list;
    const quint32 count = m_view->GetPageCount();
    for (quint32 n = 1; n <= count; ++n) {
        MainDocViewPageItem* item = m_view->GetPageItem(n);
        if (!item)
            continue;
        const QRectF pageRect = item->sceneBoundingRect();
        QRectF part;
        bool hit;
        // A click, or an exactly horizontal or vertical drag, has no area and would intersect
        // nothing. It is assigned to the page that contains its top left corner.
        if ((rect.width() <= 0 || rect.height() <= 0) && pageRect.contains(rect.topLeft())) {
            part = rect;
            hit = true;
        } else {
            part = rect.intersected(pageRect);
            hit = part.width() > 0 && part.height() > 0;
        }
        // In discrete mode pages that are not visible are skipped altogether, even if their scene
        // rectangle is hit.
        if (m_view->IsDiscrete() && !m_view->IsPageVisible(n))
            continue;
        if (!hit) {
            // The drag may have shrunk away from this page since the last move, so its old
            // highlight has to go.
            if (interactive)
                item->ClearInteractiveConversionSelection();
            continue;
        }
        part = item->mapFromScene(part).boundingRect();
        std::shared_ptr<BasicConversionPage> page = document ? document->GetConversionPage(n) : nullptr;
        if (!m_areaSelection) {
            const QRectF itemRect = item->boundingRect();
            const quint32 rotation = page ? page->GetVUDRotation(nullptr) : 0;
            // The left edge is set before the width because setLeft keeps the right edge and so
            // changes the width. On an item spanning 0 to 600, a part from 100 to 200 first
            // becomes 0 to 200, then 0 to 600. At 90 or 270 degrees the band runs along the other
            // axis.
            if (rotation % 180 == 0) {
                part.setLeft(itemRect.left());
                part.setWidth(itemRect.width());
            } else {
                part.setTop(itemRect.top());
                part.setHeight(itemRect.height());
            }
        }
        // Gives a click or a straight-line drag a rectangle at least one unit thick.
        if (part.width() == 0)
            part.setWidth(1);
        if (part.height() == 0)
            part.setHeight(1);
        if (interactive) {
            item->SetInteractiveConversionSelection(part);
        } else if (page) {
            // The lookup works in the page's user space, hence the mapping from item coordinates.
            // An all-zero result means no content was found, and the page is left out.
            const QRectF bounds = page->GetSelectedTokensBoundingRect(item->MapToUserSpace(part));
            if (bounds != QRectF(0, 0, 0, 0))
                list.append(qMakePair(unsigned(n), bounds));
        }
    }
    if (interactive || list.isEmpty() || !document)
        return;
    for (const auto& pair : list)
        if (MainDocViewPageItem* item = m_view->GetPageItem(pair.first))
            item->ClearInteractiveConversionSelection();
    // All pages go in with one call, so a drag across several pages forms a single step.
    document->AddSelection(list);
}

void ConversionSelectionController::OnMousePress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_currentPoint = Rounded(event->localPos());
    // Scroll distance counts from this press; an offset left over from the previous drag would
    // shift the new anchor.
    m_pageOffset = QPointF(0, 0);
    m_pressed = true;
    if (m_view->IsDiscrete())
        m_view->SetScrollingEnabled(false);
    m_view->ResetSearch();
    // Holding Control keeps the earlier selection, and the new drag adds to it.
    if (!(event->modifiers() & Qt::ControlModifier))
        DeselectAll();
    Update(QRectF(m_currentPoint, QSizeF(0, 0)), true);
}

void ConversionSelectionController::OnMouseMove(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    QPointF point = Rounded(event->localPos());
    // Qt keeps sending moves to the pressed widget after the pointer has left it. In a view 800
    // wide, x = 950 is taken as 800.
    point.setX(std::clamp(point.x(), 0.0, double(m_view->width())));
    point.setY(std::clamp(point.y(), 0.0, double(m_view->height())));
    m_currentPoint = point;
    Update(DragRect(), true);
}

void ConversionSelectionController::OnMouseRelease(QMouseEvent*)
{
    if (!m_pressed)
        return;
    // Cleared first, so moves and scrolls that arrive after the release no longer touch the
    // highlight.
    m_pressed = false;
    if (m_view->IsDiscrete())
        m_view->SetScrollingEnabled(true);
    Update(DragRect(), false);
}

void ConversionSelectionController::OnFirstPageMoved(QPointF delta)
{
    if (!m_pressed)
        return;
    // Each call brings only the latest shift, so the shifts are summed over the whole drag.
    m_pageOffset += delta;
    Update(DragRect(), true);
}

void ConversionSelectionController::SetAreaSelection(bool areaSelection)
{
    m_areaSelection = areaSelection;
}

void ConversionSelectionController::SetSelectionForcing(SelectionForcing selectionForcing)
{
    // Kept even when a document takes the value, so that GetSelectionForcing can still answer once
    // the view has no document.
    m_selectionForcing = selectionForcing;
    if (BasicConversionDocument* document = Document())
        document->SetSelectionForcing(selectionForcing);
}

void ConversionSelectionController::SelectCurrentPage()
{
    BasicConversionDocument* document = Document();
    if (!document)
        return;
    const quint32 n = m_view->GetCurrentPageNo();
    if (document->IsWholePageSelected(n))
        return;
    // A page without any selection and one with partial areas take different calls; a page already
    // selected whole was left alone above.
    if (document->GetConversionSelectionFromPage(n).isEmpty())
        document->SelectPage(n);
    else
        document->SelectWholePage(n);
}

void ConversionSelectionController::SelectPageRange()
{
    BasicConversionDocument* document = Document();
    if (!document)
        return;
    QString input;
    {
        // The inner block destroys the dialog before a message box can appear.
        SelectPageRangeDialog dialog(m_view);
        if (dialog.exec() != QDialog::Accepted)
            return;
        input = dialog.GetUserInput();
    }
    QVector<QPair<unsigned, unsigned>> ranges;
    // Page numbers are limited to 1 up to the page count. An empty result means that the input
    // held no usable range, and the selection stays unchanged.
    Util::ParseRange(ranges, input, 1, m_view->GetPageCount());
    if (ranges.isEmpty()) {
        InfoMessageDialog::ShowInfo(tr("Invalid page range. Please enter a valid page range."));
        return;
    }
    for (const auto& range : ranges) {
        if (range.first == range.second)
            document->SelectPage(range.first);
        else
            document->SelectPageRange(range.first, range.second);
    }
}

void ConversionSelectionController::SelectAll()
{
    if (BasicConversionDocument* document = Document())
        document->SelectAllPages();
}

void ConversionSelectionController::DeselectAll()
{
    if (BasicConversionDocument* document = Document())
        document->DeselectAll();
}

void ConversionSelectionController::DeselectLast()
{
    if (BasicConversionDocument* document = Document())
        document->DeselectLast();
}

} // namespace KWB
} // namespace Corvanta
