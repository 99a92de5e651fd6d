/*
 * Lets the user drag out a table rectangle that cannot leave the section where the drag began. The
 * press finds that section in user space and stores its limits in item coordinates, each move
 * intersects the raw drag with those limits, and the release converts the result back to user
 * space and emits it. The drawn rectangle is the shared state: paint and boundingRect follow it,
 * and all zeros stands for nothing drawn.
 */
#include "KWB/CustomExcelConversion/Tools/DrawTableTool.h"

#include "KWB/Conversion/Model/BasicConversionPage.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

#include <memory>

namespace Corvanta {
namespace KWB {

namespace {

// A missing item or a scale of zero or less counts as 1, so paint can divide by the result.
double Zoom(MainDocViewPageItem* item)
{
    const double zoom = item ? item->scale() : 1.0;
    return zoom > 0 ? zoom : 1.0;
}

} // namespace

DrawTableTool::DrawTableTool(MainDocViewPageItem* item, QGraphicsItem* parent)
    : BaseCECTool(CEC::ToolDrawTable, item, parent), m_drawnRect(0, 0, 0, 0), m_limitRect(0, 0, 0, 0),
      m_rawRect(0, 0, 0, 0)
{
}

void DrawTableTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    prepareGeometryChange();
    m_startPoint = event->pos();
    m_drawnRect = QRectF(0, 0, 0, 0);
    // A press outside every section draws nothing, also where an earlier
    // press had found a section.
    m_limitRect = QRectF(0, 0, 0, 0);
    MainDocViewPageItem* item = GetPageItem();
    const auto page = item ? std::dynamic_pointer_cast<BasicConversionPage>(item->GetPage()) : nullptr;
    if (!page)
        return;
    const quint64 n = page->GetNumberOfSections(nullptr);
    const QPointF u = MapToUserSpace(m_startPoint);
    const quint32 r = page->GetVUDRotation(nullptr);
    const QRectF pageRect = mapRectFromItem(item, item->boundingRect());
    for (quint64 i = 0; i < n; ++i) {
        const qint32 top = page->GetSectionTopPos(i, nullptr);
        const qint32 bottom = page->GetSectionBottomPos(i, nullptr);
        // Section positions grow from top to bottom at rotations 0 and 90 and shrink at 180 and
        // 270. With r = 180, top 700 and bottom 500, a press at user y 600 is inside because 500 <
        // 600 < 700. A press exactly on a border is outside, and another rotation value matches no
        // section.
        const bool inside = (r == 0 && top < u.y() && u.y() < bottom) || (r == 90 && top < u.x() && u.x() < bottom) ||
                            (r == 180 && bottom < u.y() && u.y() < top) ||
                            (r == 270 && bottom < u.x() && u.x() < top);
        if (!inside)
            continue;
        const bool straight = r == 0 || r == 180;
        const QPointF tT = MapFromUserSpace(straight ? QPointF(0, top) : QPointF(top, 0));
        const QPointF tB = MapFromUserSpace(straight ? QPointF(0, bottom) : QPointF(bottom, 0));
        QRectF limit;
        // The section bounds only one direction; the page rectangle supplies the other. At r = 0,
        // item edges at y 100 and 300 give a limit from 102 to 298.
        if (r == 0)
            limit = QRectF(QPointF(pageRect.left(), tT.y() + 2), QPointF(pageRect.right(), tB.y() - 2));
        else if (r == 180)
            limit = QRectF(QPointF(pageRect.left(), tB.y() + 2), QPointF(pageRect.right(), tT.y() - 2));
        else if (r == 90)
            limit = QRectF(QPointF(tT.x() + 1, pageRect.top()), QPointF(tB.x() - 1, pageRect.bottom()));
        else
            limit = QRectF(QPointF(tB.x() + 1, pageRect.top()), QPointF(tT.x() - 1, pageRect.bottom()));
        m_limitRect = limit.normalized();
        break;
    }
}

void DrawTableTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() != Qt::LeftButton)
        return;
    m_rawRect = QRectF(m_startPoint, event->pos()).normalized();
    prepareGeometryChange();
    // With no section found the limit is empty, so the cut is empty too and nothing is drawn. A
    // drag without width or height ends the same way.
    const QRectF cut = m_limitRect.intersected(m_rawRect);
    m_drawnRect = cut.isEmpty() ? QRectF(0, 0, 0, 0) : cut;
    update();
}

void DrawTableTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Both values must be taken before the drawn rectangle is reset below.
    const bool drawn = m_drawnRect != QRectF(0, 0, 0, 0);
    const QRectF rect = MapToUserSpace(m_drawnRect.normalized());
    prepareGeometryChange();
    m_drawnRect = QRectF(0, 0, 0, 0);
    update();
    if (event->button() == Qt::LeftButton && drawn)
        emit AddNewCECTable(rect);
}

QRectF DrawTableTool::boundingRect() const
{
    const double m = GetUIScaledSize(3);
    return m_drawnRect.adjusted(-m, -m, m, m);
}

void DrawTableTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_drawnRect == QRectF(0, 0, 0, 0))
        return;
    const double zoom = Zoom(GetPageItem());
    // Dividing by the zoom keeps the line equally thick on screen: a scaled size of 1 at zoom 2
    // gives a pen 0.5 wide.
    const double one = GetUIScaledSize(1) / zoom;
    painter->save();
    painter->setClipRect(boundingRect().adjusted(-one, -one, one, one));
    QPen pen(QBrush(Qt::black), one, Qt::DashLine, Qt::SquareCap, Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_drawnRect);
    painter->restore();
}

} // namespace KWB
} // namespace Corvanta
