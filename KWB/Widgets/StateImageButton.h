#pragma once
// The face scheme of the kit's buttons: five state images (normal, pressed,
// hover, disabled, focus) derived from one base image path, one chosen at
// every paint and read from its file then. PushButton, ImageButton and the
// tool bars' image buttons derive from this class; it carries the paths, the
// hover and pressed flags and the mouse handling they share, and paints no
// face by itself (each subclass paints in its paintEvent).
//
// State paths: the base path splits as QFileInfo splits it into folder
// ("." for a bare name), complete base name and suffix; each state path is
// folder + "/" + base name + state suffix + "." + suffix. Underscore naming
// uses "_normal", "_down", "_hover", "_disabled", "_focus", hyphen naming
// "-Normal", "-Pressed", "-Hover", "-Disabled", "-Focus". ":/Images/Dialog/
// StandardButton.svg" in hyphen naming gives ":/Images/Dialog/
// StandardButton-Normal.svg" and so on. A path without a suffix gives paths
// ending in "." (no such file), an empty path five empty paths.
//
// The face, first rule that holds: disabled; hovered and not pressed (also
// when checked): hover; checked: pressed; pressed: pressed; keyboard focus:
// focus; else normal.
//
// Events: enter sets the hover flag, leave clears it, a press with any mouse
// button sets the pressed flag, a release clears it; each repaints. A left
// press on a button with a menu returns only after the menu closed; both
// flags are then cleared, so the face shows the remaining state.

#include <QPushButton>
#include <QString>

namespace Corvanta {
namespace KWB {

struct StateImagePaths {
    QString normal, pressed, hover, disabled, focus;
    bool svg = false; // the suffix is "svg" in any letter case

    static StateImagePaths Derive(const QString& imageName, bool hyphenNaming);
};

// The suffixes of the two naming schemes, in the order normal, pressed,
// hover, disabled, focus.
extern const char* const kUnderscoreStateSuffixes[5];
extern const char* const kHyphenStateSuffixes[5];

class StateImageButton : public QPushButton {
    Q_OBJECT

public:
    StateImageButton(const QString& imageName, bool hyphenNaming, const QString& text, QWidget* parent);
    ~StateImageButton() override;

    const StateImagePaths& GetStateImages() const { return m_images; }
    bool IsHovered() const { return m_hovered; }
    bool IsPressed() const { return m_pressed; }

    // The state image the face shows now, by the rules above.
    const QString& CurrentStateImage() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

    // Draws the current state image into the rectangle.
    void PaintFace(QPainter& painter, const QRect& rect) const;

    // For subclasses that derive their paths later (PixmapButton::LoadPixmaps)
    // or release them before their other parts are torn down.
    void SetStateImages(const StateImagePaths& images) { m_images = images; }
    void ReleaseStateImages() { m_images = StateImagePaths(); }

private:
    StateImagePaths m_images;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace KWB
} // namespace Corvanta
