/*
 * Forwards the dialog's slots to m_fields, which StartCommonFields must have created first, and
 * turns a picked colour or a slider move into the preview signals.
 */
#include "KWB/Annotations/Dialogs/CommonOptionsDialog.h"

namespace Corvanta {

void CommonOptionsDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}

void CommonOptionsDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void CommonOptionsDialog::ShowColorPickDialog()
{
    if (!m_fields->PickColor(this, true))
        return;
    ColorPicked();
    emit ColorChanged(m_fields->GetColor());
}

void CommonOptionsDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
