#pragma once
// The kit's check box: a scaled 14-pixel indicator drawn from
// ":/Images/OptionsDialog/check-box-{off,on}-*" (normal, disabled, hover,
// pressed) in the scale's image format.
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QCheckBox>

namespace Corvanta {
namespace KWB {

class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit CheckBox(const QString& text, QWidget* parent = nullptr);
    ~CheckBox() override;
};

} // namespace KWB
} // namespace Corvanta
