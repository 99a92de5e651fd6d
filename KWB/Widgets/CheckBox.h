#pragma once
// The kit's check box: a scaled 14-pixel indicator drawn from
// ":/Images/OptionsDialog/check-box-{off,on}-*" (normal, disabled, hover,
// pressed) in the scale's image format.
// The style sheet is built once, at construction, from the scale then in
// force.

#include <QCheckBox>

#include <initializer_list>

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
// The filled style sheet of a kit indicator: `widget`'s font size and
// indicator size (with `indicatorExtra` declarations), then the image
// ":/Images/OptionsDialog/<images>-{off,on}-<state>" of each of `states`
// ("normal" the plain state), unchecked first, the states in the order
// given (a later rule wins where two match).
QString IndicatorStyleSheet(const char* widget, const char* indicatorExtra, const char* images,
                            std::initializer_list<const char*> states);

} // namespace KWB
} // namespace Corvanta
