#include "KWB/AcroForms/ToggleFormFieldWidget.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace KWB {

ToggleFormFieldWidget::ToggleFormFieldWidget(bool checked, QWidget* parent) : QFrame(parent), m_checked(checked)
{
    setStyleSheet(QStringLiteral("QFrame { background-color: transparent; }QFrame {border: 0px solid transparent}"));
    setFocusPolicy(Qt::StrongFocus);
}

QRectF ToggleFormFieldWidget::FigureRectangle() const
{
    const double w = rect().width();
    const double h = rect().height();
    const double s = std::min(w, h);
    if (w > h)
        return QRectF(w / 2 - s / 2, 0, s, s);
    if (h > w)
        return QRectF(0, h / 2 - s / 2, s, s);
    return QRectF(0, 0, w, h);
}

namespace {

// The filled square of the square, circle and diamond marks.
QRectF InnerSquare(const QRectF& f)
{
    const double s = f.width();
    const double q = 0.25 * s;
    return QRectF(f.left() + q + 1, f.top() + q + 1, std::trunc(f.left() + s - q) - (f.left() + q),
                  std::trunc(f.top() + s - q) - (f.top() + q));
}

} // namespace

void ToggleFormFieldWidget::DrawCrosIndicator()
{
    const QRectF f = FigureRectangle();
    const double s = f.width();
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, static_cast<int>(0.075 * s)));
    painter.drawLine(QPointF(f.left() + 0.1 * s, f.top() + s - 0.1 * s), QPointF(f.left() + s - 0.1 * s, f.top() + 0.1 * s));
    painter.drawLine(QPointF(f.left() + 0.1 * s, f.top() + 0.1 * s), QPointF(f.left() + s - 0.1 * s, f.top() + s - 0.1 * s));
}

void ToggleFormFieldWidget::DrawSquareIndicator()
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawRect(InnerSquare(FigureRectangle()));
}

void ToggleFormFieldWidget::DrawCircleIndicator()
{
    QPainter painter(this);
    painter.setPen(QPen(QColor(QStringLiteral("black")), 3));
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawEllipse(InnerSquare(FigureRectangle()));
}

void ToggleFormFieldWidget::DrawDiamondIndicator()
{
    const QRectF f = FigureRectangle();
    const double s = f.width();
    const double q = 0.25 * s;
    const int hw = width() / 2;
    const int hh = height() / 2;
    QPainter painter(this);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.translate(hw, hh);
    painter.rotate(45);
    painter.drawRect(QRectF(f.left() + q - hw, f.top() + q - hh, s - 2 * q, s - 2 * q));
    painter.restore();
}

void ToggleFormFieldWidget::DrawStarIndicator()
{
    const QRectF f = FigureRectangle();
    const double r = 0.25 * f.width();
    const double cx = f.left() + f.width() / 2;
    const double cy = f.top() + f.width() / 2;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(cx, cy - r);
    path.lineTo(cx - 0.5877848229325425 * r, cy + 0.8090173063230228 * r);
    path.lineTo(cx + 0.9510565982955543 * r, cy - 0.30901674200355006 * r);
    path.lineTo(cx - 0.9510565982955543 * r, cy - 0.30901674200355006 * r);
    path.lineTo(cx + 0.5877848229325425 * r, cy + 0.8090173063230228 * r);
    path.closeSubpath();
    QPainter painter(this);
    painter.save();
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.translate(1, 1);
    painter.drawPath(path);
    painter.restore();
}

} // namespace KWB
} // namespace Corvanta
