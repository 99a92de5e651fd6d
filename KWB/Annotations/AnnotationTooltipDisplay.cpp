/*
 * Builds a small widget tree once in the constructor, embeds it through a proxy and paints only
 * the tinted ground itself. The bounding rectangle is the widget's size plus a margin derived from
 * the parent's scale; paint compares both with the current values and refreshes them when they
 * differ.
 */
#include "KWB/Annotations/AnnotationTooltipDisplay.h"

#include <QFrame>
#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace Corvanta {
namespace KWB {

namespace {

QLabel* PlainLabel(const QString& text, QWidget* parent)
{
    QLabel* label = new QLabel(parent);
    // Plain text keeps QLabel from detecting rich text, so contents that look like markup appear
    // literally.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setText(text);
    return label;
}

} // namespace

AnnotationTooltipDisplay::AnnotationTooltipDisplay(double x, double y, const QDateTime& date, const QString& text,
                                                   QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    // Created without a parent because a proxy accepts only a top-level widget; setWidget then
    // passes its ownership to the proxy.
    m_content = new QWidget;
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    QVBoxLayout* layout = new QVBoxLayout(m_content);
    m_dateLabel =
        PlainLabel(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString(), m_content);
    layout->addWidget(m_dateLabel);
    QFrame* line = new QFrame(m_content);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    // Text of exactly 2,000 characters stays whole; 2,001 become the first 2,000 and an ellipsis.
    QString shown = text;
    if (shown.size() > kMaxShownCharacters)
        shown = shown.left(kMaxShownCharacters) + QChar(0x2026);
    m_textLabel = PlainLabel(shown, m_content);
    m_textLabel->setWordWrap(true);
    m_textLabel->setMaximumWidth(400);
    layout->addWidget(m_textLabel);
    // Has to follow the labels and the width limit, since m_rect is taken from the resulting size.
    m_content->adjustSize();
    m_proxy = new QGraphicsProxyWidget(this);
    m_proxy->setWidget(m_content);
    ReadParent();
    m_rect = QRectF(0, 0, m_content->width(), m_content->height());
    // A coordinate that is infinite or not a number leaves the tool tip at the parent's origin.
    if (std::isfinite(x) && std::isfinite(y))
        setTransform(QTransform::fromTranslate(x, y), true);
}

QString AnnotationTooltipDisplay::GetDateText() const
{
    return m_dateLabel->text();
}

QString AnnotationTooltipDisplay::GetText() const
{
    return m_textLabel->text();
}

void AnnotationTooltipDisplay::ReadParent()
{
    QGraphicsItem* parent = parentItem();
    if (!parent)
        return;
    const double scale = parent->scale();
    m_parentScale = scale;
    m_parentRotation = parent->rotation();
    // The margin shrinks as the parent grows: a scale of 2 gives 2.5 units, again 5 after scaling.
    // A scale of zero or less falls back to 5, avoiding the division.
    m_sensitivity = scale > 0 ? 5.0 / scale : 5.0;
}

QRectF AnnotationTooltipDisplay::boundingRect() const
{
    return m_rect.adjusted(-m_sensitivity, -m_sensitivity, m_sensitivity, m_sensitivity);
}

void AnnotationTooltipDisplay::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (QGraphicsItem* parent = parentItem()) {
        const double scale = parent->scale();
        const double sensitivity = scale > 0 ? 5.0 / scale : 5.0;
        const QSizeF size = m_content->size();
        if (size != m_rect.size() || sensitivity != m_sensitivity) {
            // The scene has to hear of the change while boundingRect() still gives the old value,
            // so this precedes the new size and ReadParent.
            prepareGeometryChange();
            m_rect.setSize(size);
        }
        ReadParent();
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(boundingRect().adjusted(-1, -1, 1, 1), Qt::ReplaceClip);
    QColor ground(Qt::yellow);
    // An alpha of 30 out of 255 is about 12 percent, so what lies beneath shows through.
    ground.setAlpha(30);
    painter->fillRect(m_rect, ground);
    painter->restore();
}

} // namespace KWB
} // namespace Corvanta
