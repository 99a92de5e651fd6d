/*
 * Gives the dialog buttons one look and size through the DialogButton constructor; the derived
 * classes differ only in the image they hand to it.
 */
#include "KWB/Widgets/DialogButtons.h"

#include "KWB/Util/Model/UIScale.h"

namespace Corvanta {
namespace KWB {
namespace {

// The common image of the secondary, standard and footer buttons; changing it changes all three.
const QString kStandardButtonImage = QStringLiteral(":/Images/Dialog/StandardButton.svg");

} // namespace

DialogButton::DialogButton(const QString& imageName, const QString& text, QWidget* parent)
    : PushButton(imageName, HyphenNaming, text, GetUIScaledSize(11), parent)
{
    setAttribute(Qt::WA_LayoutUsesWidgetRect);
    // setStyleSheet replaces the whole sheet, so the one already set is put in front; without it
    // the rules from PushButton would be lost.
    setStyleSheet(
        styleSheet() +
        QStringLiteral("QPushButton{color: rgb(55, 55, 55);}QPushButton:disabled{color: rgb(128, 128, 128);}"));
    setFixedSize(GetUIScaledSize(100), GetUIScaledSize(26));
}

ConvertPrimaryButton::ConvertPrimaryButton(const QString& text, QWidget* parent)
    : DialogButton(QStringLiteral(":/Images/Dialog/PrimaryButton.svg"), text, parent)
{
}

ConvertSecondaryButton::ConvertSecondaryButton(const QString& text, QWidget* parent)
    : DialogButton(kStandardButtonImage, text, parent)
{
}

StandardButton::StandardButton(const QString& text, QWidget* parent) : DialogButton(kStandardButtonImage, text, parent)
{
}

FooterButton::FooterButton(const QString& text, QWidget* parent) : DialogButton(kStandardButtonImage, text, parent) {}

} // namespace KWB
} // namespace Corvanta
