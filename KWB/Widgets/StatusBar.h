#pragma once
// The main window's status bar, which carries the footer tool bar: no size
// grip, a fixed height of the footer's scaled height, and one container
// widget (a child of the bar, resized to the whole bar) whose vertical
// layout has margin 0. setWidget stacks the widgets given in turn from top
// to bottom. The bar fills itself red; the footer paints its own background
// over it, so red shows only where the carried widgets paint nothing.

#include <QStatusBar>

class QVBoxLayout;

namespace Corvanta {
namespace KWB {

// The height of the footer tool bar in unscaled pixels; the status bar that
// carries it takes the scaled value as its fixed height.
constexpr int kFooterToolBarHeight = 34;

class StatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);
    ~StatusBar() override;

    void setWidget(QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_container;
};

} // namespace KWB
} // namespace Corvanta
