#pragma once
// The flat tool buttons of the side panels: an icon and a caption laid out
// inside the button as child labels (ImageLabel, Label), over a background
// that the button paints from two SVG images only while it is enabled: the
// hover image while the pointer is over it and no mouse button is held,
// else the pressed image while it is checked or held down, else nothing.
// The push button's own caption is hidden (text() is empty, setText does
// nothing), so only the labels show text.
//
// ModeToolButton adds a mode item: a non-empty row of its table for the new
// pair is written onto it as properties, an empty row changes nothing.
// ActionToolButton has no mode manager and follows its action (enabled,
// checkable, checked) through the ActionButtonBinding the kit's action
// image buttons use; the action is not owned.

#include "KWB/Actions/Action.h"
#include "KWB/ModeManager/ModeObjectItem.h"
#include "KWB/Widgets/ActionButtonLink.h"

#include <QPointer>
#include <QPushButton>

namespace Corvanta {
namespace KWB {

namespace RightSidePanel {

class ToolButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr const char* hoverImage = ":/Images/SidePanels/ToolButton-Hover.svg";
    static constexpr const char* pressedImage = ":/Images/SidePanels/ToolButton-Pressed.svg";

    ToolButton(const QString& imagePath, int imageWidth, int imageHeight, const QString& text,
               QWidget* parent = nullptr);
    ~ToolButton() override;

    // The caption is the child label's; the push button itself has none.
    QString text() const { return QString(); }
    void setText(const QString&) {}

    bool IsHovered() const { return m_hovered; }
    bool IsPressed() const { return m_pressed; }
    // The background image the next paint draws, empty for none.
    QString CurrentBackground() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_hovered = false;
    bool m_pressed = false;
};

class ModeToolButton : public ToolButton, public ModeObjectItem {
    Q_OBJECT

public:
    ModeToolButton(const QString& imagePath, int imageWidth, int imageHeight, const QString& text, ModeManager* manager,
                   QWidget* parent = nullptr);
    ~ModeToolButton() override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;
};

class ActionToolButton : public ModeToolButton, private ActionButtonBinding {
    Q_OBJECT

public:
    // The action must not be null.
    ActionToolButton(Action* action, const QString& imagePath, int imageWidth, int imageHeight, const QString& text,
                     QWidget* parent = nullptr);
    ~ActionToolButton() override;

    void SetAction(Action* action);
    Action* GetAction() const { return GetBoundAction(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    void SetDisabled(bool disabled) { setDisabled(disabled); }

    // Does nothing: the button follows its action.
    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;
};

} // namespace RightSidePanel
} // namespace KWB
} // namespace Corvanta
