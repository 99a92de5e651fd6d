#include "KWB/Annotations/CreateFreeTextWithCalloutsAnnotationTool.h"

#include "KWB/Annotations/FreeTextWithCalloutsAnnotationCreationData.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <utility>

namespace Corvanta {
namespace KWB {

CreateFreeTextWithCalloutsAnnotationTool::CreateFreeTextWithCalloutsAnnotationTool(QGraphicsItem* parent)
    : CreateAnnotation(parent)
{
    setAcceptHoverEvents(true);
}

QPointF CreateFreeTextWithCalloutsAnnotationTool::GetFirstCalloutPoint(const QPointF& p) const
{
    const QRectF& r = m_textBox;
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const QLineF ray(QPointF(x + w / 2, y + h / 2), p);
    const std::pair<QLineF, QPointF> sides[] = {
        {QLineF(x, y, x + w, y), QPointF(x + w / 2, y)},
        {QLineF(x, y + h, x + w, y + h), QPointF(x + w / 2, y + h)},
        {QLineF(x, y, x, y + h), QPointF(x, y + h / 2)},
        {QLineF(x + w, y, x + w, y + h), QPointF(x + w, y + h / 2)},
    };
    for (const auto& side : sides)
        if (ray.intersects(side.first, nullptr) == QLineF::BoundedIntersection)
            return side.second;
    return QPointF();
}

void CreateFreeTextWithCalloutsAnnotationTool::SetBoundsAround(const QVector<QPointF>& points)
{
    QPolygonF all(points);
    all.append(m_textBox.topLeft());
    all.append(m_textBox.bottomRight());
    prepareGeometryChange();
    m_bounds = all.boundingRect();
    update();
}

void CreateFreeTextWithCalloutsAnnotationTool::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(m_bounds.adjusted(-1, -1, 1, 1));
    painter->setPen(RedCosmeticPen());
    painter->drawRect(m_textBox);
    painter->drawPolyline(QPolygonF(m_callout));
    painter->drawPolyline(QPolygonF(m_previewLine));
}

void CreateFreeTextWithCalloutsAnnotationTool::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    m_previewLine.clear();
    if (m_step == 0)
        return;
    const QPointF at = event->pos();
    if (m_textBox.contains(at))
        return;
    if (m_step == 1)
        m_previewLine = {GetFirstCalloutPoint(at), at};
    else if (m_callout.size() >= 2)
        m_previewLine = {m_callout.at(1), at};
    else
        return;
    SetBoundsAround(m_previewLine);
}

void CreateFreeTextWithCalloutsAnnotationTool::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->pos();
        const bool outside = !m_textBox.contains(m_pressPoint);
        if (m_step == 1 && outside && m_previewLine.size() == 2)
            m_callout = m_previewLine;
        else if (m_step == 2 && outside && m_callout.size() == 2)
            m_callout.append(m_pressPoint);
    }
    CreateAnnotation::mousePressEvent(event);
}

void CreateFreeTextWithCalloutsAnnotationTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (event->buttons() != Qt::LeftButton)
        return;
    if (m_step == 0) {
        prepareGeometryChange();
        m_textBox = QRectF(m_pressPoint, event->pos()).normalized();
        m_bounds = m_textBox;
        update();
    } else {
        SetBoundsAround(m_callout);
    }
}

void CreateFreeTextWithCalloutsAnnotationTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const bool outside = !m_textBox.contains(m_pressPoint);
        if (m_step == 0) {
            m_textBox = m_bounds;
            if (!m_textBox.isNull()) {
                m_step = 1;
                m_previewLine.clear(); // a knee needs a preview of its own
            }
        } else if (m_step == 1 && outside && m_callout.size() == 2) {
            m_step = 2;
        } else if (m_step == 2 && outside && m_callout.size() == 3) {
            Finish();
        }
    }
    CreateAnnotation::mouseReleaseEvent(event);
}

void CreateFreeTextWithCalloutsAnnotationTool::Finish()
{
    QVector<QPointF> points = m_callout;
    std::swap(points[0], points[2]);
    Emit(new FreeTextWithCalloutsAnnotationCreationData(MapToUserSpace(points), MapToUserSpace(m_textBox),
                                                        MapToUserSpace(m_bounds)));
    prepareGeometryChange();
    m_bounds = QRectF();
    m_textBox = QRectF();
    m_callout.clear();
    m_previewLine.clear();
    m_step = 0;
    update();
}

} // namespace KWB
} // namespace Corvanta
