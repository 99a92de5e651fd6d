#include "KWB/Annotations/FreeText/TextEditWidget.h"

#include <QFocusEvent>
#include <QLineF>
#include <QMouseEvent>

namespace Corvanta {
namespace KWB {

TextEditWidget::TextEditWidget(QWidget* parent) : QTextEdit(parent) {}

TextEditWidget::TextEditWidget(QString& text, QWidget* parent) : QTextEdit(parent)
{
    // A document's text is shown as it is, never guessed to be rich text.
    setPlainText(text);
}

void TextEditWidget::SetInputFocus(bool on)
{
    m_inputMode = on;
    if (on)
        setFocus(Qt::OtherFocusReason);
    else
        emit LostInputFocus();
}

void TextEditWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->localPos().toPoint();
    QTextEdit::mousePressEvent(event);
}

void TextEditWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (QLineF(m_pressPosition, event->localPos().toPoint()).length() <= 1.0)
        emit Clicked();
    QTextEdit::mouseReleaseEvent(event);
}

void TextEditWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTextEdit::mouseDoubleClickEvent(event);
}

void TextEditWidget::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
}

void TextEditWidget::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
}

void TextEditWidget::focusOutEvent(QFocusEvent* event)
{
    emit FocusOut(event);
    QTextEdit::focusOutEvent(event);
}

} // namespace KWB
} // namespace Corvanta
