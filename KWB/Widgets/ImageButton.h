#pragma once
// A button that is only its face: the state image (StateImageButton.h gives
// the paths, the order of the states and the mouse handling) stretched over
// the whole button, no text, no frame, no style sheet. The close buttons of
// tabs, bubbles and progress panels, the help button of dialogs and the
// collapse and menu buttons of the side panels are image buttons. It emits
// clicked() as any QPushButton.

#include "KWB/Widgets/StateImageButton.h"

namespace Corvanta {
namespace KWB {

class ImageButton : public StateImageButton {
    Q_OBJECT

public:
    // Any value other than 0 selects the hyphen scheme.
    enum ImageNaming {
        UnderscoreNaming = 0,
        HyphenNaming = 1,
        DashNaming = HyphenNaming,
    };

    // imageName is a path with a suffix, usually filled from a pattern such
    // as ":/Images/MainTabWidget/close.%1" with GetUIScaledResourceFormat().
    ImageButton(const QString& imageName, ImageNaming naming, QWidget* parent = nullptr);
    ~ImageButton() override;

    // The ordinary button text, which the image button never paints.
    QString text() const { return QPushButton::text(); }
    void setText(const QString& text) { QPushButton::setText(text); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace KWB
} // namespace Corvanta
