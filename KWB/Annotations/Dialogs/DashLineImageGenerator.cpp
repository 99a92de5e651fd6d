/*
 * Draws a dash pattern through a temporary widget that is never shown: GenerateImage sizes it,
 * gives it the pattern and calls render, which runs paintEvent into the pixmap.
 */
#include "KWB/Annotations/Dialogs/DashLineImageGenerator.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace Corvanta {
namespace KWB {

DashLineImageGenerator::DashLineImageGenerator(QWidget* parent) : QWidget(parent) {}

namespace {

// Truncated to whole pixels; not a number, negative or beyond 32767 pixels
// (Qt's own limit for a widget) gives 0.
int WholePixels(double value)
{
    // The range is tested before the cast, since converting a NaN or an out-of-range double to int
    // is undefined. 0.9 gives 0, 20.7 gives 20.
    if (!std::isfinite(value) || value < 1.0 || value > double(QWIDGETSIZE_MAX))
        return 0;
    return int(value);
}

} // namespace

bool DashLineImageGenerator::IsDrawable(const QVector<double>& dashes)
{
    double sum = 0;
    for (double d : dashes) {
        if (!std::isfinite(d) || d < 0)
            return false;
        sum += d;
    }
    // Finite lengths can still add up to infinity. An empty array sums to 0 and is refused.
    return std::isfinite(sum) && sum > 0;
}

QPixmap DashLineImageGenerator::GenerateImage(const DashPattern& pattern, double width, double height)
{
    const int w = WholePixels(width);
    const int h = WholePixels(height);
    if (w == 0 || h == 0)
        return QPixmap();
    DashLineImageGenerator generator;
    generator.setGeometry(0, 0, w, h);
    generator.SetDashPattern(pattern);
    QPixmap pixmap(generator.size());
    generator.render(&pixmap, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return pixmap;
}

void DashLineImageGenerator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen;
    pen.setWidth(1);
    const bool solid = m_pattern.dashes == QVector<double>{1.0, 0.0};
    // {1, 0} also passes IsDrawable, so it is matched first. An array that fails both tests leaves
    // the pen in its default solid style.
    if (solid) {
        pen.setStyle(Qt::SolidLine);
    } else if (IsDrawable(m_pattern.dashes)) {
        pen.setDashPattern(m_pattern.dashes);
        pen.setDashOffset(std::isfinite(m_pattern.phase) ? m_pattern.phase : 0.0);
    }
    painter.setPen(pen);
    const int y = (height() - 1) / 2;
    painter.drawLine(0, y, width() - 1, y);
}

} // namespace KWB
} // namespace Corvanta
