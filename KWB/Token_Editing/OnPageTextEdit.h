#pragma once
// The small editor shown on the page over a text run while the user retypes
// it. It grows with the text and never shrinks, starting as wide as the
// run's text followed by "AD" and h + h / 5 high for its font's line height
// h; Return ends editing keeping the text (after reporting the text's width
// to the text box), Escape ends it discarding the text. The text box that
// makes it sets its font, size limits, text and place.

#include <QString>
#include <QTextCursor>
#include <QTextEdit>

namespace Corvanta {
namespace KWB {

class MainDocViewPageItem;
class TextBoundingBox;

class OnPageTextEdit : public QTextEdit {
    Q_OBJECT

public:
    OnPageTextEdit(MainDocViewPageItem* item, TextBoundingBox* textBox, QWidget* parent);
    ~OnPageTextEdit() override;

    // The width of the whole plain text in the editor's font.
    qreal TextWidth() const;
    int GetHeightAdjust() const { return 5; }
    QString GetWidthAdjust() const { return QStringLiteral("AD"); }
    // The first call only: the width of the text followed by "AD".
    void SaveOldWidth();

signals:
    void TextEditingFinished(bool save);

public slots:
    void TextChangedSlot();
    void BlinkCursor() { m_cursorBlink = !m_cursorBlink; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_oldWidth = 0;
    bool m_oldWidthSaved = false;
    MainDocViewPageItem* m_item;
    TextBoundingBox* m_textBox;
    int m_textWidth = 0;
    int m_textHeight = 0;
    QTextCursor m_textCursor;
    bool m_cursorBlink = false;
};

} // namespace KWB
} // namespace Corvanta
