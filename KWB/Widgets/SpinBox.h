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

} // namespace KWB
} // namespace Corvanta
