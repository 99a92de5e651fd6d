#pragma once
// The title row of a collapsible side panel: a title label and a collapse
// button. The owner connects the collapse button's clicked() to its own hide
// operation. With Qt::AlignLeft the button comes first and the title after
// it; with any other alignment the title is at the left edge and the button
// at the right edge. The row's width is set by its container alone (a long
// title does not widen the panel); its height is at least its natural one.
// MenuButton is the small menu button of those panels.

#include "KWB/Widgets/ImageButton.h"

#include <QWidget>

namespace Corvanta {
namespace KWB {

class Label;

class BasicShowHidePanelWidget : public QWidget {
    Q_OBJECT

public:
    // ":/Images/PreviewPanel/button_left_*" (underscore naming), 28 × 21,
    // no keyboard focus.
    class CollapseButton : public ImageButton {
    public:
        explicit CollapseButton(QWidget* parent = nullptr);
    };

    // ":/Images/PreviewPanel/menu_24x24_*" (underscore naming), 24 × 24, no
    // keyboard focus.
    class MenuButton : public ImageButton {
    public:
        explicit MenuButton(QWidget* parent = nullptr);
    };

    BasicShowHidePanelWidget(const QString& title, Qt::Alignment alignment, QWidget* parent = nullptr);
    ~BasicShowHidePanelWidget() override;

    CollapseButton* GetCollapseButton() const { return m_collapseButton; }

private:
    Label* m_title;
    CollapseButton* m_collapseButton;
};

} // namespace KWB
} // namespace Corvanta
