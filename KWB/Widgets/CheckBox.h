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

// Fills a check-box or radio-button template: %1 font size scaled 11, %2
// and %3 the indicator width and height (scaled 14), %4 the image suffix.
QString FillIndicatorStyleSheet(const QString& styleTemplate);

} // namespace KWB
} // namespace Corvanta
