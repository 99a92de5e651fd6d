#pragma once
// The kit's integer spin box: scaled 22 pixels high, white, with the arrow
// images of ":/Images/OptionsDialog/spin-{up,down}-*" (normal, hover,
// pressed, disabled) in the scale's image format.
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QSpinBox>

namespace Corvanta {
namespace KWB {

class SpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit SpinBox(QWidget* parent = nullptr);
    ~SpinBox() override;
};

// Fills a spin-box template: %1 font size scaled 11, %2 the image suffix,
// %3 border width and radius, %4 to %6 the button borders (scaled 1 each),
// %7 and %8 the button width and height (scaled 12 and 8).
QString FillSpinBoxStyleSheet(const QString& styleTemplate);

} // namespace KWB
} // namespace Corvanta
