#pragma once
// The in-place editor of a free text's box: a text edit with an input mode.
// In input mode the user types and the editor takes mouse and keys; out of
// it the box is handled as a page object. It reports a click (release
// within 1 pixel of the last left press), the loss of keyboard focus and
// the end of input mode. GUI thread only.

#include <QPoint>
#include <QTextEdit>

class QFocusEvent;
class QMouseEvent;

namespace Corvanta {
namespace KWB {

class TextEditWidget : public QTextEdit {
    Q_OBJECT
public:
    explicit TextEditWidget(QWidget* parent = nullptr);
    TextEditWidget(QString& text, QWidget* parent = nullptr);
    ~TextEditWidget() override = default;

    bool HasInputFocus() const { return m_inputMode; }
    // On: takes the keyboard focus. Off: LostInputFocus (also when already off).
    void SetInputFocus(bool on);

signals:
    void Clicked();
    void FocusOut(QFocusEvent* event);
    void LostInputFocus();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_inputMode = false;
    QPoint m_pressPosition{0, 0};
};

} // namespace KWB
} // namespace Corvanta
