#pragma once
// The kit's slider: groove and handle images of ":/Images/OptionsDialog/
// slider_horizontal_*", which exist as SVG only. It keeps the orientation
// QSlider gives a slider made with a parent only; the images are horizontal
// ones and the caller sets the horizontal orientation.
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QSlider>

namespace Corvanta {
namespace KWB {

class Slider : public QSlider {
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);
    ~Slider() override;
};

} // namespace KWB
} // namespace Corvanta
