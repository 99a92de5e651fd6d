#include "KWB/Widgets/PushButton.h"

#include <QPainter>

namespace Corvanta {
namespace KWB {

PushButton::PushButton(const QString& imageName, ImageNaming naming, const QString& text, int fontSize, QWidget* parent)
    : StateImageButton(imageName, naming != UnderscoreNaming, text, parent)
{
    setStyleSheet(
        QStringLiteral("QPushButton{background-color: transparent;border: none;font-size: %1px;}").arg(fontSize));
}

PushButton::~PushButton() = default;

void PushButton::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        PaintFace(painter, QRect(0, 0, width(), height()));
    }
    QPushButton::paintEvent(event);
}

} // namespace KWB
} // namespace Corvanta
