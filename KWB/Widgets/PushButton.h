#pragma once
// The kit's text push button: its whole face is a state image
// (StateImageButton.h gives the paths, the order of the states and the mouse
// handling), stretched over the button, and the ordinary push-button
// painting draws the text over it in the given font size. A state without an
// image file paints no face and still paints the text.
//
// Style sheet: "QPushButton{background-color: transparent;border: none;
// font-size: <fontSize>px;}". QPushButton's size hint is kept. The dialog
// buttons, the mode push button and the progress button derive from it.

#include "KWB/Widgets/StateImageButton.h"

namespace Corvanta {
namespace KWB {

class PushButton : public StateImageButton {
    Q_OBJECT

public:
    // Any value other than 0 selects the hyphen scheme.
    enum ImageNaming {
        UnderscoreNaming = 0, // "_normal", "_down", "_hover", "_disabled", "_focus"
        HyphenNaming = 1,     // "-Normal", "-Pressed", "-Hover", "-Disabled", "-Focus"
        DashNaming = HyphenNaming,
    };

    PushButton(const QString& imageName, ImageNaming naming, const QString& text, int fontSize,
               QWidget* parent = nullptr);
    ~PushButton() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace KWB
} // namespace Corvanta
