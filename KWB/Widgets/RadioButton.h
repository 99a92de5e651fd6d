#pragma once
// The kit's radio button: a scaled 14-pixel indicator drawn from
// ":/Images/OptionsDialog/btn-radio-{off,on}-*" (normal, hover, pressed,
// disabled) in the scale's image format.
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QRadioButton>

namespace Corvanta {
namespace KWB {

class RadioButton : public QRadioButton {
    Q_OBJECT

public:
    explicit RadioButton(const QString& text, QWidget* parent = nullptr);
    ~RadioButton() override;
};

} // namespace KWB
} // namespace Corvanta
