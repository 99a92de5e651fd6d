#include "KWB/Token_Editing/OnPageTextEdit.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Token_Editing/TextBoundingBox.h"

#include <QFontMetrics>
#include <QKeyEvent>

namespace Corvanta {
namespace KWB {

OnPageTextEdit::OnPageTextEdit(MainDocViewPageItem* item, TextBoundingBox* textBox, QWidget* parent)
    : QTextEdit(parent), m_item(item), m_textBox(textBox), m_textCursor(document())
{
    KWB_LOG << Message("hello");
    setTextCursor(m_textCursor);
    connect(this, &QTextEdit::textChanged, this, &OnPageTextEdit::TextChangedSlot);
    if (m_textBox)
        connect(this, &OnPageTextEdit::TextEditingFinished, m_textBox, &TextBoundingBox::FinishTextEditing);
}

OnPageTextEdit::~OnPageTextEdit() = default;

qreal OnPageTextEdit::TextWidth() const
{
    return QFontMetrics(font()).horizontalAdvance(toPlainText());
}

void OnPageTextEdit::SaveOldWidth()
{
    if (m_oldWidthSaved)
        return;
    m_oldWidth = QFontMetrics(font()).horizontalAdvance(toPlainText() + GetWidthAdjust());
    m_oldWidthSaved = true;
}

void OnPageTextEdit::TextChangedSlot()
{
    const QFontMetrics metrics(font());
    m_textWidth = metrics.horizontalAdvance(toPlainText());
    m_textHeight = metrics.height();
    // Grows with the text once it is as wide as the text it began with;
    // deleting characters never makes it narrower.
    if (m_textWidth >= m_oldWidth) {
        resize(qMax(m_textWidth, width()), m_textHeight + m_textHeight / GetHeightAdjust());
        update();
    }
}

void OnPageTextEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        emit TextEditingFinished(false);
        return;
    case Qt::Key_Return:
        if (m_textBox)
            m_textBox->SetTextEditNewWidth(TextWidth());
        emit TextEditingFinished(true);
        return;
    default:
        QTextEdit::keyPressEvent(event);
    }
}

} // namespace KWB
} // namespace Corvanta
