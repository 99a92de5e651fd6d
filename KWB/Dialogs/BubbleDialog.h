#pragma once
// The base of the hint balloons: a plain child widget (no window of its
// own) whose vertical layout has margins of scaled 10 and no spacing.
// Subclasses fill GetLayout() and end their constructors with FinishLayout,
// which installs the layout with a fixed-size constraint. The nested
// widgets are the balloon's white caption and text labels (plain text) and
// its close button. User-interface thread only.

#include "KWB/Widgets/ImageButton.h"

#include <QLabel>
#include <QWidget>

class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class BubbleDialog : public QWidget {
    Q_OBJECT

public:
    class CaptionLabel;
    class Label;
    class CloseButton;

    explicit BubbleDialog(QWidget* parent = nullptr);
    ~BubbleDialog() override;

    void FinishLayout();
    QVBoxLayout* GetLayout() const { return m_layout; }

protected:
    QVBoxLayout* m_layout;
};

// White text of scaled 11 pixels.
class BubbleDialog::CaptionLabel : public QLabel {
    Q_OBJECT

public:
    explicit CaptionLabel(const QString& text, QWidget* parent = nullptr);
    ~CaptionLabel() override;
};

class BubbleDialog::Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString& text, QWidget* parent = nullptr);
    ~Label() override;
};

// ":/Images/MainTabWidget/close.*", scaled 14 × 14, no keyboard focus.
class BubbleDialog::CloseButton : public ImageButton {
    Q_OBJECT

public:
    explicit CloseButton(QWidget* parent = nullptr);
    ~CloseButton() override;
};

} // namespace KWB
} // namespace Corvanta
