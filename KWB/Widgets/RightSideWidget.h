#pragma once
// The base of the panels shown at the right of the document view: a dialog
// used as an embedded widget, painted flat grey, with one vertical main
// layout (no margins, no spacing) that the derived panel fills with exactly
// one content item, and a footer row of up to two push buttons at the
// bottom right, added by FinishLayout at the end of the derived panel's
// construction (which also installs the layout).
//
// GroupBox is the titled group box of such panels: light grey face, thin
// grey rounded border, title font and offsets scaled at construction.

#include <QDialog>
#include <QGroupBox>

class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class PushButton;

// RightSideWidget::GroupBox; declared outside the class because the
// meta-object compiler does not take nested classes.
class RightSideWidgetGroupBox : public QGroupBox {
    Q_OBJECT

public:
    RightSideWidgetGroupBox(const QString& title, QWidget* parent = nullptr);
    ~RightSideWidgetGroupBox() override;
};

class RightSideWidget : public QDialog {
    Q_OBJECT

public:
    using GroupBox = RightSideWidgetGroupBox;

    RightSideWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~RightSideWidget() override;

    // Either button may be null. Call once, after the content was added.
    void FinishLayout(PushButton* first, PushButton* second);

    QVBoxLayout* GetMainLayout() const { return m_mainLayout; }

protected:
    void paintEvent(QPaintEvent* event) override;

    QVBoxLayout* m_mainLayout;
};

} // namespace KWB
} // namespace Corvanta
