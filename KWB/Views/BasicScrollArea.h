#pragma once
// The scroll area of a document view: a plain widget with a viewport and two
// separate scroll bars. The view reads and sets the bars itself; the area
// only turns wheel turns and arrow and page keys into bar actions while
// scrolling is enabled (the bars themselves stay usable). The scroll bar
// turns wheel turns into single steps, or with Control alone into the
// Zoom In and Zoom Out commands. GUI thread only.

#include <QAbstractSlider>
#include <QScrollBar>
#include <QWidget>

class QGridLayout;

namespace Corvanta {
namespace KWB {

class BasicScrollBar : public QScrollBar {
    Q_OBJECT

public:
    BasicScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetRepeatAction(QAbstractSlider::SliderAction action, int thresholdTime, int repeatTime)
    {
        setRepeatAction(action, thresholdTime, repeatTime);
    }

protected:
    bool event(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

class BasicScrollArea : public QWidget {
    Q_OBJECT

public:
    explicit BasicScrollArea(QWidget* parent = nullptr);

    BasicScrollBar* GetScrollBar(Qt::Orientation orientation) const;
    QWidget* GetViewport() const { return m_viewport; }
    void SetScrollBarVisible(Qt::Orientation orientation, bool visible);
    void SetScrollingEnabled(bool enabled) { m_scrollingEnabled = enabled; }
    bool IsScrollingEnabled() const { return m_scrollingEnabled; }
    void TrigerScrollBarAction(Qt::Orientation orientation, QAbstractSlider::SliderAction action);
    void StopVerticalScrollBarRepeatAction();

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QGridLayout* m_layout;
    QWidget* m_viewport;
    BasicScrollBar* m_vScrollBar;
    BasicScrollBar* m_hScrollBar;
    bool m_scrollingEnabled = true;
};

} // namespace KWB
} // namespace Corvanta
