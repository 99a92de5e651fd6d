/*
 * Tracks a band whose free edge follows the mouse and turns a left press into one coordinate in
 * the page's user space. Hovering moves the bottom edge for a header and the top edge for a
 * footer; the press converts a corner of that edge, picks x or y by the page's rotation and hands
 * the number to Propose, which the subclasses turn into their signal. The band's other edges and
 * the bounding rectangle come in through the setters.
 */
#include "KWB/CustomExcelConversion/Tools/CECBandCreationTool.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <memory>

namespace Corvanta {
namespace KWB {

namespace {

bool Turned(MainDocViewPageItem* item)
{
    const auto page = item ? std::dynamic_pointer_cast<BasicConversionPage>(item->GetPage()) : nullptr;
    if (!page)
        return false;
    const quint32 rotation = page->GetVUDRotation(nullptr);
    return rotation == 90 || rotation == 270;
}

} // namespace

CECBandCreationTool::CECBandCreationTool(CEC::Tool type, MainDocViewPageItem* item, QGraphicsItem* parent)
    : BaseCECTool(type, item, parent)
{
    setCursor(Qt::ArrowCursor);
    setAcceptHoverEvents(true);
}

void CECBandCreationTool::SetBoundingRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_boundingRect = rect;
}

void CECBandCreationTool::SetBandRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_bandRect = rect;
    update();
}

void CECBandCreationTool::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    prepareGeometryChange();
    if (IsHeader())
        m_bandRect.setBottom(event->pos().y());
    else
        m_bandRect.setTop(event->pos().y());
    update();
}

void CECBandCreationTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setAcceptHoverEvents(false);
    // Either corner of the free edge will do, since both share the item's y. On a page turned by
    // 90 or 270 that direction runs along user-space x, so x is the value to propose.
    const QPointF corner = MapToUserSpace(IsHeader() ? m_bandRect.bottomLeft() : m_bandRect.topLeft());
    const double pos = Turned(GetPageItem()) ? corner.x() : corner.y();
    Propose(pos);
    // The band is emptied only after Propose, because the footer's override still reads
    // BandRect().
    SetBandRect(QRectF(0, 0, 0, 0));
}

QRectF CECBandCreationTool::boundingRect() const
{
    return m_boundingRect.adjusted(-5, -5, 5, 5);
}

void CECBandCreationTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setPen(Qt::green);
    painter->drawLine(QPointF(0, 0), QPointF(100, 0));
    painter->setPen(Qt::red);
    painter->drawLine(QPointF(0, 0), QPointF(0, 100));
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1));
    painter->fillRect(m_bandRect, m_fillColor);
    QPen pen;
    pen.setColor(Qt::black);
    pen.setWidth(2);
    painter->setPen(pen);
    const double y = IsHeader() ? m_bandRect.bottom() : m_bandRect.top();
    painter->drawLine(QPointF(m_bandRect.left(), y), QPointF(m_bandRect.right(), y));
    painter->restore();
}

void AddCECFooterTool::Propose(double pos)
{
    const QPointF corner = MapToUserSpace(BandRect().topLeft());
    KWB_LOG << corner.x() << corner.y();
    emit AddNewFooter(pos);
}

} // namespace KWB
} // namespace Corvanta
