/*
 * Draws a frame with a name label and eight handles over a form field and takes no mouse input
 * itself. The state setters store a flag and ask for a repaint; paint then turns the flags into
 * colours through CurrentColors and the name into a box through LabelRect. SetGeometry fixes the
 * rectangle and the handles in advance. The label size is cached for one name and scale.
 */
#include "KWB/AcroForms/EditHoverIndicatorBorder.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace Corvanta {
namespace KWB {

EditHoverIndicatorBorder::EditHoverIndicatorBorder(QGraphicsItem* parent) : QGraphicsRectItem(parent)
{
    setAcceptHoverEvents(false);
    setAcceptedMouseButtons(Qt::NoButton);
}

void EditHoverIndicatorBorder::SetFocus(bool focused)
{
    m_focus = focused;
    setZValue(focused ? 1.0 : 0.0);
    update();
}

void EditHoverIndicatorBorder::SetHover(bool hovered)
{
    // Focus outranks hover in the stacking order, so a focused frame keeps its z-value when the
    // pointer enters or leaves.
    if (!m_focus)
        setZValue(hovered ? 2.0 : 0.0);
    m_hover = hovered;
    update();
}

void EditHoverIndicatorBorder::SetSelected(bool selected)
{
    m_selected = selected;
    setZValue(m_focus ? 1.0 : 0.0);
    update();
}

void EditHoverIndicatorBorder::SetAsRequired(bool required)
{
    m_required = required;
    update();
}

void EditHoverIndicatorBorder::SetReferent(bool referent)
{
    m_referent = referent;
    update();
}

void EditHoverIndicatorBorder::SetInteractiveFocus(bool focused)
{
    m_interactiveFocus = focused;
    update();
}

void EditHoverIndicatorBorder::SetInteractiveHover(bool hovered)
{
    m_interactiveHover = hovered;
    update();
}

void EditHoverIndicatorBorder::SetWorkingMode(DocumentInteractionSubMode mode)
{
    m_mode = mode;
    update();
}

void EditHoverIndicatorBorder::SetWidgetName(const QString& name, bool repaint)
{
    m_name = name;
    if (repaint)
        update();
}

void EditHoverIndicatorBorder::SetGeometry(const QRectF& r)
{
    if (r == rect())
        return;
    // The scene must hear of the change while boundingRect() still gives the old area.
    prepareGeometryChange();
    setRect(QRectF(qRound(r.x()), qRound(r.y()), qRound(r.width()), qRound(r.height())));
    const QRectF b = boundingRect();
    const double x = b.x(), y = b.y(), w = b.width(), h = b.height();
    // The order is top left, middle, right, then bottom left, middle, right, then left and right
    // middle. For a 100 x 40 rectangle at 0,0 the bounds start at -3,-3, so the first 6 x 6 square
    // is centred on the corner.
    m_handles = {QRectF(x, y, 6, 6),
                 QRectF(x + w / 2 - 3, y, 6, 6),
                 QRectF(x + w - 6, y, 6, 6),
                 QRectF(x, y + h - 6, 6, 6),
                 QRectF(x + w / 2 - 3, y + h - 6, 6, 6),
                 QRectF(x + w - 6, y + h - 6, 6, 6),
                 QRectF(x, y + h / 2 - 3, 6, 6),
                 QRectF(x + w - 6, y + h / 2 - 3, 6, 6)};
}

QRectF EditHoverIndicatorBorder::boundingRect() const
{
    return rect().adjusted(-3, -3, 3, 3);
}

QFont EditHoverIndicatorBorder::LabelFont() const
{
    QFont font(QStringLiteral("Arial"), 8, QFont::Normal, false);
    const double size = font.pointSizeF() * m_pixelsPerUnitX;
    // A zero, negative or non-finite scale keeps the plain 8 points.
    if (std::isfinite(size) && size > 0)
        font.setPointSizeF(size);
    return font;
}

QRectF EditHoverIndicatorBorder::LabelRect() const
{
    // A new name or scale makes the cached extent stale, so the setters need not reset it.
    if (!m_measured || m_measuredName != m_name || m_measuredScale != m_pixelsPerUnitX) {
        m_textExtent = QFontMetrics(LabelFont()).boundingRect(m_name);
        m_measuredName = m_name;
        m_measuredScale = m_pixelsPerUnitX;
        m_measured = true;
    }
    const QRect text = m_textExtent;
    // QRect's right() is left + width - 1, so the + 1 restores the full width; the height
    // likewise.
    const double tw = text.right() - text.left() + 1, th = text.bottom() - text.top() + 1;
    const QRectF r = rect();
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (tw < w && th < h)
        return QRectF(x + (w - tw) / 2, y + (h - th) / 2, tw, th);
    if (th >= h && tw >= w)
        return r;
    // Text 120 x 12 in a 100 x 40 frame is cut to the frame's width and centred in height: y + 14,
    // 100 x 12.
    if (tw >= w)
        return QRectF(x, y + (h - th) / 2, w, th);
    return QRectF(x + (w - tw) / 2, y, tw, h);
}

EditHoverIndicatorBorder::Colors EditHoverIndicatorBorder::CurrentColors() const
{
    const QColor none(Qt::transparent);
    // The first match wins: focus hides selection, and selection hides the required red.
    if (m_focus)
        return {Qt::blue, Qt::blue, Qt::blue};
    if (m_selected)
        return {m_hover ? QColor(Qt::blue) : none, Qt::cyan, Qt::blue};
    if (m_hover && m_required)
        return {Qt::red, Qt::red, Qt::red};
    if (m_hover)
        return {Qt::blue, Qt::black, Qt::black};
    if (m_required)
        return {none, Qt::red, Qt::red};
    return {none, none, Qt::black};
}

void EditHoverIndicatorBorder::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r = rect();
    const QFont font = LabelFont();
    const Colors colors = CurrentColors();
    QPen pen(QBrush(Qt::black), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(pen);
    painter->drawRect(r);

    const QRectF label = LabelRect();
    painter->fillRect(label, QBrush(colors.label, Qt::SolidPattern));
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(label, Qt::AlignCenter, m_name);

    // A transparent outline colour lets the black outline drawn first show through; a solid one
    // covers it.
    pen.setColor(colors.outline);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);
    for (const QRectF& handle : m_handles)
        painter->fillRect(handle, colors.handles);
}

} // namespace KWB
} // namespace Corvanta
