/*
 * Draws the check box through a style sheet made once at construction. IndicatorStyleSheet
 * assembles the rules with numbered markers still in them, and FillIndicatorStyleSheet puts the
 * scaled sizes and the image suffix in last.
 */
#include "KWB/Widgets/CheckBox.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    setStyleSheet(IndicatorStyleSheet("QCheckBox", "border: 0px solid rgb(96, 137, 179);", "check-box",
                                      {"normal", "disabled", "hover", "pressed"}));
}

CheckBox::~CheckBox() = default;

QString FillIndicatorStyleSheet(const QString& styleTemplate)
{
    // Each arg call replaces the lowest-numbered marker left, wherever it occurs, so the calls
    // must stay in the order %1 to %4.
    return styleTemplate.arg(GetUIScaledSize(11))
        .arg(GetUIScaledSize(14))
        .arg(GetUIScaledSize(14))
        .arg(GetUIScaledResourceFormat());
}

QString IndicatorStyleSheet(const char* widget, const char* indicatorExtra, const char* images,
                            std::initializer_list<const char*> states)
{
    const QString name = QLatin1String(widget);
    QString sheet = name + QStringLiteral("{font-size: %1px;}") + name +
                    QStringLiteral("::indicator{width: %2px;height: %3px;") + QLatin1String(indicatorExtra) +
                    QLatin1Char('}');
    for (const char* checked : {"unchecked", "checked"}) {
        const QLatin1String side(checked[0] == 'u' ? "off" : "on");
        for (const char* state : states) {
            const QLatin1String stateName(state);
            // The "normal" rule carries no pseudo-state and so matches in the other states too; it
            // must come before them in the list or it would override them.
            const QString selector = stateName == QLatin1String("normal") ? QString() : QStringLiteral(":") + stateName;
            // With "check-box", "checked" and "hover" this adds QCheckBox::indicator:checked:hover
            // with the image check-box-on-hover.%4.
            sheet += name + QStringLiteral("::indicator:") + QLatin1String(checked) + selector +
                     QStringLiteral("{image: url(\":/Images/OptionsDialog/") + QLatin1String(images) +
                     QLatin1Char('-') + side + QLatin1Char('-') + stateName + QStringLiteral(".%4\");}");
        }
    }
    return FillIndicatorStyleSheet(sheet);
}

} // namespace KWB
} // namespace Corvanta
