/*
 * Builds and paints a balloon with a pointer at its lower edge. The constructor fills the layout
 * and leaves room for the pointer; painting then draws the outline from the current size and sets
 * the widget's mask to match. The outline and the mask are computed separately from the same
 * pointer position and sizes, so a change to one shape has to be made in the other.
 */
#include "KWB/PDFCreation/CreationProgressBubble.h"

#include "KWB/Util/Model/UIScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

CreationProgressBubble::CreationProgressBubble(unsigned radius, unsigned pointerWidth, unsigned pointerHeight,
                                               QWidget* parent)
    : BubbleDialog(parent), m_radius(radius), m_pointerWidth(pointerWidth), m_pointerHeight(pointerHeight)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new CaptionLabel(tr("WATCH PROGRESS OF PDF CREATION"), this), 64);
    row->addStretch();
    auto* close = new CloseButton(this);
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);
    row->addWidget(close);
    GetLayout()->addLayout(row);
    GetLayout()->addSpacing(GetUIScaledSize(10));
    GetLayout()->addWidget(new Label(tr("There is one or more PDFs being created at the moment.\nTo see the progress "
                                        "of each creation click on the icon on\nthe footerbar."),
                                     this));
    // Keeps the text above the pointer strip, which takes up the lowest m_pointerHeight pixels.
    // The cast comes before the subtraction so that it is done in signed numbers.
    GetLayout()->addSpacing(static_cast<int>(m_pointerHeight) - GetUIScaledSize(1));
    GetLayout()->addSpacing(GetUIScaledSize(5));
    FinishLayout();
}

CreationProgressBubble::~CreationProgressBubble() = default;

int CreationProgressBubble::PointerX() const
{
    return GetUIScaledSize(30);
}

void CreationProgressBubble::paintEvent(QPaintEvent* event)
{
    BubbleDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::transparent);

    // Taken as qreal, the unsigned members cannot wrap around in the subtractions below.
    const qreal w = width(), h = height(), r = m_radius, pw = m_pointerWidth, ph = m_pointerHeight;
    const qreal p = PointerX();
    QPainterPath path;
    path.moveTo(r, 0);
    // The outline runs counterclockwise from the top edge, and arcTo joins its arc to the current
    // point with a line. With r = 8, h = 120 and ph = 20 the body ends at y = 100 and the lower
    // corner arcs lie in boxes from y = 84 to 100.
    path.arcTo(QRectF(0, 0, 2 * r, 2 * r), 90, 90);
    path.lineTo(0, h - ph - r);
    path.arcTo(QRectF(0, h - ph - 2 * r, 2 * r, 2 * r), 180, 90);
    path.lineTo(p, h - ph);
    // The tip lies straight below the pointer's left side; the right side slants back up to the
    // body.
    path.lineTo(p, h);
    path.lineTo(p + pw, h - ph);
    path.arcTo(QRectF(w - 2 * r, h - ph - 2 * r, 2 * r, 2 * r), 270, 90);
    path.arcTo(QRectF(w - 2 * r, 0, 2 * r, 2 * r), 0, 90);
    path.closeSubpath();
    painter.fillPath(path, QBrush(QColor(76, 76, 76, 230)));
    SetVisibleAndMouseSensitiveRegion();
}

void CreationProgressBubble::SetVisibleAndMouseSensitiveRegion()
{
    const int w = width(), h = height(), ph = static_cast<int>(m_pointerHeight), pw = static_cast<int>(m_pointerWidth);
    const int p = PointerX();
    QPolygon polygon;
    // The same outline with square corners: the mask leaves out the strip beside the pointer,
    // while the rounding comes from the painted path.
    polygon << QPoint(0, 0) << QPoint(0, h - ph) << QPoint(p, h - ph) << QPoint(p, h) << QPoint(p + pw, h - ph)
            << QPoint(w, h - ph) << QPoint(w, 0);
    setMask(QRegion(polygon, Qt::OddEvenFill));
}

} // namespace KWB
} // namespace Corvanta
