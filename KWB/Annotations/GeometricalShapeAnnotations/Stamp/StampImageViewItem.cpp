/*
 * Draws a stamp's picture around its own origin, and holds a hidden outline child that can be
 * turned and shown separately. The owner places the item by its transform and sets the size with
 * SetStampRect, so position and rotation live in the matrix and the rectangles hold only a size.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampImageViewItem.h"

#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationViewItem.h"

#include <QApplication>
#include <QPainter>
#include <QPen>

namespace Corvanta {
namespace KWB {

namespace {

QRectF Centred(const QRectF& rect)
{
    // Only the size survives: (10, 20, 200, 100) becomes (-100, -50, 200, 100), so a rotation
    // turns the picture about its middle.
    return QRectF(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height());
}

QTransform LinearPart(const QTransform& t)
{
    return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
}

} // namespace

StampImagePrediction::StampImagePrediction(QGraphicsItem* parent) : AnnotationViewPrediciton(parent) {}

StampImagePrediction::~StampImagePrediction() = default;

void StampImagePrediction::Resize(double width, double height)
{
    prepareGeometryChange();
    m_rect.setWidth(width);
    m_rect.setHeight(height);
}

void StampImagePrediction::Rotate(double angle)
{
    // Added to the current transform, so calls accumulate: 30 and then 15 give 45 degrees until
    // ResetPredicitonRotation clears them.
    setTransform(QTransform().rotate(angle), true);
}

QTransform StampImagePrediction::GetTransformation() const
{
    const QTransform t = transform();
    return QTransform(t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), 0, 0, 1);
}

void StampImagePrediction::SetBoundingRect(QRectF rect)
{
    prepareGeometryChange();
    m_rect = Centred(rect);
}

void StampImagePrediction::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setClipRect(m_rect.adjusted(-5, -5, 5, 5), Qt::ReplaceClip);
    painter->setPen(QPen(QColor(0, 0, 255), 1, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_rect);
    painter->restore();
}

StampImageViewItem::StampImageViewItem(STAMP_TYPE type, StampAnnotationViewItem* owner)
    : QGraphicsObject(owner), m_type(type)
{
    // Qt passes over an item that accepts no buttons, so presses on the picture reach the owner,
    // which handles the drags.
    setAcceptedMouseButtons(Qt::NoButton);
    m_preview = new StampImagePrediction(this);
    m_preview->SetVisible(false);
}

StampImageViewItem::~StampImageViewItem() = default;

QPainterPath StampImageViewItem::shape() const
{
    QPainterPath path;
    path.addRect(m_stampRect);
    return path;
}

void StampImageViewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    const bool text = m_type != STAMP_SB_REJECTED && m_type != STAMP_SH_ACCEPTED;
    Annotations::PaintStamp(*painter, m_stampRect, m_look, text, 0.0);
    painter->restore();
}

void StampImageViewItem::SetStampRect(const QRectF& rect)
{
    prepareGeometryChange();
    m_stampRect = Centred(rect);
    // The look depends on the height, so it is chosen anew with every new size.
    m_look = Annotations::StampLookFor(m_type, m_stampRect.height(), QApplication::font().pointSize());
    m_preview->SetBoundingRect(m_stampRect);
    update();
}

void StampImageViewItem::SetBasicRect(const QRectF& rect)
{
    // No repaint is needed: paint doesn't use this rectangle, which the owner reads for
    // proportions and corner directions.
    m_basicRect = Centred(rect);
}

QTransform StampImageViewItem::GetTotalPredictionRotation() const
{
    // Qt applies the left factor first: the outline's own turn, then the picture's.
    return LinearPart(m_preview->transform()) * LinearPart(transform());
}

QVector<QPointF> StampImageViewItem::GetPredictionCornerPoints() const
{
    const QRectF r = m_preview->boundingRect();
    return {m_preview->mapToParent(r.topLeft()), m_preview->mapToParent(r.topRight()),
            m_preview->mapToParent(r.bottomRight()), m_preview->mapToParent(r.bottomLeft())};
}

void StampImageViewItem::RotatePredictionItem(double angle)
{
    m_preview->Rotate(angle);
}

void StampImageViewItem::ResetPredicitonRotation()
{
    m_preview->setTransform(QTransform());
}

void StampImageViewItem::ShowPredictionItem(bool show)
{
    m_preview->SetVisible(show);
}

void StampImageViewItem::SetRotationMatrix(QTransform rotationMatrix)
{
    const QTransform current = transform();
    // A degenerate linear part inverts to the identity (Qt's rule).
    const QTransform translation = LinearPart(current).inverted() * current;
    setTransform(LinearPart(rotationMatrix) * translation);
}

} // namespace KWB
} // namespace Corvanta
