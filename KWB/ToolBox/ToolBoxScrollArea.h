#pragma once
// The scroll area of a tool box page, with a slim scroll bar of its own.
//
// ToolBoxScrollBar is a 6-pixel track with a thumb. Its position is a
// fraction from 0 (top) to 1 (bottom), its thumb percent the thumb's share of
// the track (0.5 at first). SetPercent clamps to 0..1 and, when the position
// changes, moves the thumb and emits PercentChanged. A page step
// (TriggerScroll, or a left press on the track outside the thumb) moves by
// thumb percent × 1.125 − 0.125, but never by less than 0.1 nor more than 1;
// the wheel moves by 0.1; dragging the thumb emits on every move.
//
// ToolBoxScrollArea holds the content widget in a viewport and the bar at its
// right. While the content is taller than the viewport the bar shows, with a
// thumb percent of viewport / content height, and the content sits at
// (viewport − content height) × position; otherwise the bar is hidden, reset
// to 0 without a signal, and the content sits at the top. The content always
// takes the viewport's width, and the area grows no taller than its content.
// The middle mouse button drags the content; the wheel pages the bar.

#include <QPointer>
#include <QWidget>

class QHBoxLayout;

namespace Corvanta {
namespace KWB {

class ToolBoxScrollBar : public QWidget {
    Q_OBJECT

public:
    enum Direction { Up = 0, Down = 1 };

    explicit ToolBoxScrollBar(QWidget* parent = nullptr);
    ~ToolBoxScrollBar() override;

    double GetPercent() const { return m_percent; }
    void SetPercent(double percent);
    double GetThumbPercent() const { return m_thumbPercent; }
    void SetThumbPercent(double thumbPercent);
    void TriggerScroll(Direction direction);
    QRect GetThumbRect() const { return m_thumb; }

    QSize minimumSizeHint() const override;

signals:
    void PercentChanged(double percent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Stores the position if it differs and moves the thumb.
    void StepTo(double percent);
    void MoveThumb(double percent);

    bool m_dragging = false;
    int m_dragThumbTop = 0;
    int m_dragPressY = 0;
    double m_percent = 0.0;
    double m_thumbPercent = 0.5;
    QRect m_thumb;
};

class ToolBoxScrollArea : public QWidget {
    Q_OBJECT

public:
    explicit ToolBoxScrollArea(QWidget* parent = nullptr);
    ~ToolBoxScrollArea() override;

    // Null is ignored; the content becomes a child of the viewport.
    void SetWidget(QWidget* content);
    QWidget* GetWidget() const { return m_content; }
    QWidget* GetViewport() const { return m_viewport; }
    ToolBoxScrollBar* GetScrollBar() const { return m_bar; }
    bool IsScrollBarShown() const { return m_barShown; }
    void UpdateScrollBar();

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnScrollBarPercentChanged(double percent);

private:
    bool m_barShown = false;
    QPointer<QWidget> m_content;
    QWidget* m_viewport;
    ToolBoxScrollBar* m_bar;
    QHBoxLayout* m_layout;
    bool m_dragging = false;
    int m_dragStartY = 0;
    int m_dragContentY = 0;
};

} // namespace KWB
} // namespace Corvanta
