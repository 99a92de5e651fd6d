#pragma once
// The kit's combo box: scaled 22 pixels high, a grey rounded border and the
// drop-down button images of ":/Images/OptionsDialog/drop-down-btn-*"
// (normal, down while open, hover, disabled) in the scale's image format.
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QComboBox>

namespace Corvanta {
namespace KWB {

class ComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);
    ~ComboBox() override;
};

} // namespace KWB
} // namespace Corvanta
