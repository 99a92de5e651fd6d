#pragma once
// The live widget of a check box or radio button: a transparent, borderless
// frame that takes keyboard focus; what the user sees is the field's
// picture behind it.
#include <QFrame>
#include <QImage>
#include <QVector>

namespace Corvanta {
namespace KWB {

class ToggleFormFieldWidget : public QFrame {
    Q_OBJECT
public:
    ToggleFormFieldWidget(bool checked, QWidget* parent);

    void SetChecked(bool checked) { m_checked = checked; }
    bool IsChecked() const { return m_checked; }
    // The indicator square: the widget's shorter side, centred.
    QRectF FigureRectangle() const;
    // Check-mark shapes; each paints on the widget, so only from its paint
    // event.
    void DrawCrosIndicator();
    void DrawSquareIndicator();
    void DrawCircleIndicator();
    void DrawDiamondIndicator();
    void DrawStarIndicator();

signals:
    void EmitStateChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override { QWidget::mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { QWidget::mouseReleaseEvent(event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { QWidget::mouseDoubleClickEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override { QWidget::mouseMoveEvent(event); }
    void focusInEvent(QFocusEvent* event) override { QWidget::focusInEvent(event); }
    void focusOutEvent(QFocusEvent* event) override { QWidget::focusOutEvent(event); }
    void enterEvent(QEvent* event) override { QWidget::enterEvent(event); }
    void leaveEvent(QEvent* event) override { QWidget::leaveEvent(event); }

    QImage m_picture;
    QVector<QImage> m_pictures;

private:
    bool m_checked;
};

class CheckBoxFormFieldWidget : public ToggleFormFieldWidget {
    Q_OBJECT
public:
    explicit CheckBoxFormFieldWidget(QWidget* parent) : ToggleFormFieldWidget(false, parent) {}

protected:
    void mousePressEvent(QMouseEvent* event) override { ToggleFormFieldWidget::mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { ToggleFormFieldWidget::mouseReleaseEvent(event); }
    // No key changes the state.
    void keyPressEvent(QKeyEvent* event) override { QWidget::keyPressEvent(event); }
};

} // namespace KWB
} // namespace Corvanta
