#include "KWB/Widgets/Slider.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

Slider::Slider(QWidget* parent) : QSlider(parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(
        QStringLiteral(
            R"css(QSlider::groove{border-image: url(":/Images/OptionsDialog/slider_horizontal_background_normal.svg");})css"
            R"css(QSlider::groove:focus{border-image: url(":/Images/OptionsDialog/slider_horizontal_background_focused.svg");})css"
            R"css(QSlider::groove:disabled{border-image: url(":/Images/OptionsDialog/slider_horizontal_background_disabled.svg");})css"
            R"css(QSlider::groove:hover{border-image: url(":/Images/OptionsDialog/slider_horizontal_background_hover.svg");})css"
            R"css(QSlider::groove:pressed{border-image: url(":/Images/OptionsDialog/slider_horizontal_background_pressed.svg");})css"
            R"css(QSlider::handle{image: url(":/Images/OptionsDialog/slider_horizontal_thumb_normal.svg");width: %1px;height: %2px;subcontrol-origin: border;subcontrol-position: absolute;})css"
            R"css(QSlider::handle:focus{image: url(":/Images/OptionsDialog/slider_horizontal_thumb_focused.svg");width: %1px;height: %2px;})css"
            R"css(QSlider::handle:hover{image: url(":/Images/OptionsDialog/slider_horizontal_thumb_hover.svg");width: %1px;height: %2px;})css"
            R"css(QSlider::handle:disabled{image: url(":/Images/OptionsDialog/slider_horizontal_thumb_disabled.svg");width: %1px;height: %2px;})css"
            R"css(QSlider::handle:pressed{image: url(":/Images/OptionsDialog/slider_horizontal_thumb_pressed.svg");width: %1px;height: %2px;})css")
            .arg(GetUIScaledSize(11))
            .arg(GetUIScaledSize(21)));
}

Slider::~Slider() = default;

} // namespace KWB
} // namespace Corvanta
