#include "KWB/AcroForms/BackgroundWidgetItem.h"

#include <QPainter>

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
    if (!m_current.isNull())
        painter->drawImage(boundingRect(), m_current, m_current.rect());
}

} // namespace KWB
} // namespace Corvanta
