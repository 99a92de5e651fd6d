#pragma once
// A plain widget with a horizontal box layout (margins 0, spacing 0) and a
// few operations to fill it; the footer tool bar is built on it.

#include <QWidget>

class QHBoxLayout;

namespace Corvanta {
namespace KWB {

class HorizontalToolBar : public QWidget {
    Q_OBJECT

public:
    explicit HorizontalToolBar(QWidget* parent = nullptr);
    ~HorizontalToolBar() override;

    void AddWidget(QWidget* widget, int stretch = 0, Qt::Alignment alignment = Qt::Alignment());
    // A fixed spacing of `size` pixels (callers pass scaled sizes).
    void AddSpacing(int size);
    void AddStretch(int stretch = 0);
    void SetSpacing(int spacing);
    // A gray column one pixel wide, as high as the bar is now.
    void AddSeparator();

    QHBoxLayout* layout() const { return m_layout; }
    // QWidget::setLayout; layout() still answers the bar's own box layout.
    void setLayout(QLayout* layout) { QWidget::setLayout(layout); }

private:
    QHBoxLayout* m_layout;
};

} // namespace KWB
} // namespace Corvanta
