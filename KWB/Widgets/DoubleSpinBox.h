#pragma once
// The kit's real-number spin box, styled as SpinBox (its arrow buttons also
// carry a 0-pixel inner border, and its state rules come in the order
// disabled, hover, pressed).
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QDoubleSpinBox>

namespace Corvanta {
namespace KWB {

class DoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);
    ~DoubleSpinBox() override;
};

} // namespace KWB
} // namespace Corvanta
