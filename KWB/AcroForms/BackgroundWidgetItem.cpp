#include "KWB/AcroForms/BackgroundWidgetItem.h"

#include <QPainter>

#include <cmath>

namespace Corvanta {
namespace KWB {

BackgroundWidgetItem::BackgroundWidgetItem(QGraphicsItem* parent) : QGraphicsItem(parent) {}

void BackgroundWidgetItem::SetGeometry(const QRectF& rect)
{
    prepareGeometryChange();
    m_geometry = rect;
}

void BackgroundWidgetItem::SetImages(const QVector<QImage>& images)
{
    m_hasImages = true;
    m_images = images;
    if (!m_images.isEmpty())
        m_current = m_images.first();
    update();
}

void BackgroundWidgetItem::SetImage(const QImage& image)
{
    m_current = image;
    update();
}

void BackgroundWidgetItem::Repaint(AcroFormField::PictureStates state)
{
    if (!m_hasImages)
        return;
    if (quint32(state) <= AcroFormField::Down && int(state) < m_images.size())
        m_current = m_images.at(int(state));
    update();
}

QImage BackgroundWidgetItem::Picture(AcroFormField::PictureStates state) const
{
    return int(state) < m_images.size() ? m_images.at(int(state)) : QImage();
}

void BackgroundWidgetItem::SetPicture(AcroFormField::PictureStates state, const QImage& image)
{
    if (int(state) < m_images.size())
        m_images[int(state)] = image;
}

QRectF BackgroundWidgetItem::boundingRect() const
{
    return m_geometry;
}

void BackgroundWidgetItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (m_current.isNull())
        return;
    // A picture of the item's own pixels is put on whole pixels of the
    // screen, unscaled: placed at a fraction of a pixel, each of its thin
    // borders would be spread in grey over two.
    const QTransform t = painter->worldTransform();
    const qreal ratio = m_current.devicePixelRatio() > 0 ? m_current.devicePixelRatio() : 1;
    const QRectF shown = t.mapRect(boundingRect());
    const QSizeF size(m_current.width() / ratio, m_current.height() / ratio);
    if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0 &&
        std::fabs(shown.width() - size.width()) <= 1.5 / ratio &&
        std::fabs(shown.height() - size.height()) <= 1.5 / ratio) {
        const QPointF at(std::round(shown.left() * ratio) / ratio, std::round(shown.top() * ratio) / ratio);
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->drawImage(at, m_current);
        painter->restore();
        return;
    }
    painter->drawImage(boundingRect(), m_current, m_current.rect());
}

} // namespace KWB
} // namespace Corvanta
