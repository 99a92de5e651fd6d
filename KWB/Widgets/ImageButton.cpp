/*
 * Paints the face kept by the base class over the button's current size, so a resized button
 * stretches its image at the next paint.
 */
#include "KWB/Widgets/ImageButton.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

ImageButton::ImageButton(const QString& imageName, ImageNaming naming, QWidget* parent)
    : StateImageButton(imageName, naming != UnderscoreNaming, QString(), parent)
{
}

ImageButton::~ImageButton() = default;

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintFace(painter, QRect(0, 0, width(), height()));
}

} // namespace KWB
} // namespace Corvanta
