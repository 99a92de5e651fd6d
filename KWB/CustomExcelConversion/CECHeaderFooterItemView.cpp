/*
 * Draws the header or footer band of a page as a tinted rectangle with a line along its inner
 * edge, and turns mouse input on it into requests. A press near the line starts a drag, moves
 * shift only the dashed preview, which is a child item, and the release converts the preview's
 * edge to the page's user space and emits it. The drag leaves the band itself in place; SetTop and
 * SetBottom convert a user-space position the other way and keep band and preview in step.
 */
#include "KWB/CustomExcelConversion/CECHeaderFooterItemView.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Widgets/Menu.h"

#include <QAction>
#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <memory>

namespace Corvanta {
namespace KWB {

namespace {

QPen LinePen(double width, Qt::PenStyle style)
{
    return QPen(QBrush(Qt::black), width, style, Qt::SquareCap, Qt::MiterJoin);
}

// A missing item and a scale of zero or less count as 1, because the callers divide by the result.
double ZoomOf(MainDocViewPageItem* item)
{
    const double zoom = item ? item->scale() : 1.0;
    return zoom > 0 ? zoom : 1.0;
}

} // namespace

CECHeaderFooterItemViewPrediction::CECHeaderFooterItemViewPrediction(const QRectF& rect,
                                                                     CEC::CECHeaderFooterIntent intent,
                                                                     MainDocViewPageItem* pageItem,
                                                                     QGraphicsItem* parent)
    : QGraphicsItem(parent), m_pageItem(pageItem), m_rect(rect), m_intent(intent)
{
}

void CECHeaderFooterItemViewPrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double zoom = ZoomOf(m_pageItem);
    // Half the width of a line along the edge lies outside the rectangle, so the clip is made a
    // little wider than it.
    const double grow = GetUIScaledSize(2) / zoom;
    painter->save();
    painter->setClipRect(boundingRect().adjusted(-grow, -grow, grow, grow));
    painter->setPen(LinePen(GetUIScaledSize(1) / zoom, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    const double y = m_intent == CEC::Header ? m_rect.bottom() : m_rect.top();
    painter->drawLine(QPointF(m_rect.left(), y), QPointF(m_rect.right(), y));
    painter->restore();
}

void CECHeaderFooterItemViewPrediction::SetBoundingRectTop(double y)
{
    // Qt needs this call before the bounds change, so that the scene's index stays right. The y is
    // in this item's own coordinates.
    prepareGeometryChange();
    m_rect.setTop(y);
    update();
}

void CECHeaderFooterItemViewPrediction::SetBoundingRectBottom(double y)
{
    prepareGeometryChange();
    m_rect.setBottom(y);
    update();
}

void CECHeaderFooterItemViewPrediction::SetBoundingRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_rect = rect;
    update();
}

CECHeaderFooterItemView::CECHeaderFooterItemView(quint32 vudRotation, CEC::CECHeaderFooterIntent intent,
                                                 MainDocViewPageItem* pageItem, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_initialRotation(vudRotation), m_rect(0, 0, 0, 0), m_intent(intent),
      m_pageItem(pageItem)
{
    setAcceptHoverEvents(true);
    // The preview is a child item, so Qt deletes it together with the band.
    m_prediction = new CECHeaderFooterItemViewPrediction(m_rect, intent, pageItem, this);
    SetupContextMenu();
    m_prediction->hide();
}

// Defaulted here because unique_ptr needs the full Menu type to delete it, and the header only
// declares that type.
CECHeaderFooterItemView::~CECHeaderFooterItemView() = default;

void CECHeaderFooterItemView::SetupContextMenu()
{
    m_contextMenu = std::make_unique<Menu>(nullptr);
    // The menu owns its action, so both go with the band.
    auto* action = new QAction(IsHeader() ? tr("Disable Header") : tr("Disable Footer"), m_contextMenu.get());
    m_contextMenu->addAction(action);
    // The label and the signal follow the intent at the time of this call, so a band whose intent
    // changes later needs its menu set up again.
    if (IsHeader())
        connect(action, &QAction::triggered, this, &CECHeaderFooterItemView::DisableHeaderRequest);
    else
        connect(action, &QAction::triggered, this, &CECHeaderFooterItemView::DisableFooterRequest);
}

void CECHeaderFooterItemView::SetBoundingRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_rect = rect;
    m_prediction->SetBoundingRect(mapRectToItem(m_prediction, rect));
}

double CECHeaderFooterItemView::Zoom() const
{
    return ZoomOf(m_pageItem);
}

// At 90 and 270 degrees the band's y axis runs along the page's x axis, so line positions are x
// values there. No page, or one of another type, counts as not turned.
bool CECHeaderFooterItemView::Turned() const
{
    const auto page = m_pageItem ? std::dynamic_pointer_cast<BasicConversionPage>(m_pageItem->GetPage()) : nullptr;
    if (!page)
        return false;
    const quint32 rotation = page->GetVUDRotation(nullptr);
    return rotation == 90 || rotation == 270;
}

void CECHeaderFooterItemView::SetTop(double pos)
{
    prepareGeometryChange();
    if (!m_pageItem)
        return;
    // The position goes from user space to the page item and then to the band, where only y is
    // kept. The other coordinate can be 0, since with right-angle turns it has no effect on that
    // y.
    const QPointF mapped = Turned() ? mapFromItem(m_pageItem, QPointF(m_pageItem->MapFromUserSpaceX(pos), 0))
                                    : mapFromItem(m_pageItem, QPointF(0, m_pageItem->MapFromUserSpaceY(pos)));
    m_rect.setTop(mapped.y());
    m_prediction->SetBoundingRectTop(mapToItem(m_prediction, QPointF(0, mapped.y())).y());
    update();
}

void CECHeaderFooterItemView::SetBottom(double pos)
{
    prepareGeometryChange();
    if (!m_pageItem)
        return;
    const QPointF mapped = Turned() ? mapFromItem(m_pageItem, QPointF(m_pageItem->MapFromUserSpaceX(pos), 0))
                                    : mapFromItem(m_pageItem, QPointF(0, m_pageItem->MapFromUserSpaceY(pos)));
    m_rect.setBottom(mapped.y());
    m_prediction->SetBoundingRectBottom(mapToItem(m_prediction, QPointF(0, mapped.y())).y());
    update();
}

QRectF CECHeaderFooterItemView::boundingRect() const
{
    // The margin keeps mouse positions just outside the line within the item: with a margin of 5,
    // a rectangle from 0 to 40 reaches from -5 to 45.
    const double m = GetUIScaledSize(5);
    return m_rect.adjusted(-m, -m, m, m);
}

void CECHeaderFooterItemView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const double zoom = Zoom();
    const double grow = GetUIScaledSize(1) / zoom;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(boundingRect().adjusted(-grow, -grow, grow, grow));
    painter->fillRect(m_rect, m_fillColor);
    painter->setPen(LinePen(GetUIScaledSize(1) / zoom, Qt::SolidLine));
    painter->drawLine(QPointF(m_rect.left(), LineY()), QPointF(m_rect.right(), LineY()));
    painter->restore();
}

void CECHeaderFooterItemView::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    // Dividing by the scale keeps the reach the same on screen: where GetUIScaledSize(5) gives 5,
    // a scale of 2 makes it 2.5 item units.
    const double d = GetUIScaledSize(5) / Zoom();
    const double y = event->pos().y();
    if (LineY() - d < y && y < LineY() + d) {
        const QTransform t = sceneTransform();
        // The m11 and m12 entries tell where the band's x axis points in the scene. Turned by 90
        // degrees m11 is 0 and m12 is 1, so the line stands upright and is dragged sideways.
        setCursor(std::abs(t.m12()) > std::abs(t.m11()) ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
}

void CECHeaderFooterItemView::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void CECHeaderFooterItemView::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // With the line at 40, a press at 37 starts a drag and one at 35 does not. Accepting the event
    // below makes the band the mouse grabber, so the moves and the release arrive here.
    if (event->button() == Qt::LeftButton)
        m_dragging = std::abs(event->pos().y() - LineY()) < 5;
    event->accept();
}

void CECHeaderFooterItemView::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton || !m_dragging)
        return;
    m_prediction->show();
    const double y = mapToItem(m_prediction, event->pos()).y();
    if (IsHeader())
        m_prediction->SetBoundingRectBottom(y);
    else
        m_prediction->SetBoundingRectTop(y);
}

void CECHeaderFooterItemView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    m_prediction->hide();
    if (event->button() == Qt::LeftButton && m_dragging && m_pageItem) {
        const QRectF preview = m_prediction->boundingRect();
        const QPointF onBand(0, IsHeader() ? preview.bottom() : preview.top());
        const QPointF onPage = m_prediction->mapToItem(m_pageItem, onBand);
        const double pos = Turned() ? m_pageItem->MapToUserSpaceX(onPage.x()) : m_pageItem->MapToUserSpaceY(onPage.y());
        // Cleared before the signals go out, so a directly connected slot already finds
        // IsDragging() false.
        m_dragging = false;
        if (IsHeader()) {
            emit HeaderPositionChangeRequest(pos);
        } else {
            KWB_LOG << Message(onPage.x()) << Message(onPage.y());
            emit FooterPositionChangeRequest(pos);
        }
        // This comes after the signals, so the preview takes the band's new rectangle if a slot
        // has moved it, and otherwise returns to the old line.
        m_prediction->SetBoundingRect(mapRectToItem(m_prediction, m_rect));
    }
    m_dragging = false;
}

void CECHeaderFooterItemView::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    // The popup needs screen coordinates, not the band's own.
    m_contextMenu->exec(event->screenPos());
    event->accept();
}

} // namespace KWB
} // namespace Corvanta
