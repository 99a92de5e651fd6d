/*
 * Stores the width and pattern it was given beside the widgets and returns them as they were until
 * the user changes the matching control, so a value the combo boxes cannot show survives an OK.
 * While a setter fills the widgets, m_loading silences the change slots, which would otherwise
 * mark the value as edited.
 */
#include "KWB/Annotations/Screen/ScreenOptionsDialog.h"

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_ScreenOptionsDialog.h"

#include <cmath>

namespace Corvanta {

using namespace KWB;

ScreenOptionsDialog::ScreenOptionsDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_ScreenOptionsDialog)
{
    m_ui->setupUi(this);
    DashPattern dashed;
    dashed.dashes = {3.0, 3.0};
    m_patterns = {SolidDashPattern(), dashed};
    m_givenPattern = m_patterns[0];
    using D = ScreenOptionsDialog;
    connect(m_ui->m_dashStyleComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &D::EmitBorderDashPatternChanged);
    connect(m_ui->m_borderVisibilityCheckBox, &QCheckBox::toggled, this, &D::BorderVisibilityChanged);
    connect(m_ui->m_lineWidthComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &D::EmitBorderWidthChanged);
    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &D::ShowColorPickDialog);
}

ScreenOptionsDialog::~ScreenOptionsDialog() = default;

DashPattern ScreenOptionsDialog::GetBorderDashPattern() const
{
    if (!m_dashChanged)
        return m_givenPattern;
    const int index = m_ui->m_dashStyleComboBox->currentIndex();
    return index == 0 || index == 1 ? m_patterns[index] : DashPattern();
}

double ScreenOptionsDialog::GetBorderWidth() const
{
    if (!m_widthChanged)
        return m_givenWidth;
    // A cleared box means width 0 whatever the combo shows; otherwise index 1 gives width 2, and
    // no selection (-1) gives 0.
    if (!m_ui->m_borderVisibilityCheckBox->isChecked())
        return 0;
    return m_ui->m_lineWidthComboBox->currentIndex() + 1;
}

void ScreenOptionsDialog::SetBorderWidth(double width)
{
    m_givenWidth = width;
    m_loading = true;
    // A width of 2.5 is cut to 2 and selects index 1, while 0.5, 5 or NaN selects nothing. Zero
    // leaves the combo alone and clears the box.
    if (width != 0) {
        const double whole = std::isfinite(width) ? std::trunc(width) : -1;
        m_ui->m_lineWidthComboBox->setCurrentIndex(whole >= 1 && whole <= 3 ? int(whole) - 1 : -1);
    }
    m_ui->m_borderVisibilityCheckBox->setChecked(width != 0);
    m_loading = false;
}

void ScreenOptionsDialog::SetBorderStyle(BORDER_LINE_STYLE style)
{
    m_loading = true;
    // Styles other than dashed are shown as the first, solid entry.
    m_ui->m_dashStyleComboBox->setCurrentIndex(style == BORDER_LINE_DASHED ? 1 : 0);
    m_loading = false;
}

void ScreenOptionsDialog::SetBorderColor(const QColor& color)
{
    m_color = color;
    m_ui->m_colorButton->setIcon(OptionsDialogKit::ColorIcon(color));
}

void ScreenOptionsDialog::EmitBorderDashPatternChanged(int index)
{
    if (m_loading || index < 0 || index > 1)
        return;
    m_dashChanged = true;
    emit BorderStyleChanged(index == 1 ? BORDER_LINE_DASHED : BORDER_LINE_SOLID);
    emit BorderDashPatternChanged(m_patterns[index]);
}

void ScreenOptionsDialog::EmitBorderWidthChanged(int index)
{
    if (m_loading)
        return;
    m_widthChanged = true;
    emit BorderWidthChanged(m_ui->m_borderVisibilityCheckBox->isChecked() ? index + 1 : 0);
}

void ScreenOptionsDialog::BorderVisibilityChanged(bool visible)
{
    if (m_loading)
        return;
    m_widthChanged = true;
    // Ticking the box brings back the width the combo still holds: index 2 announces 3.
    emit BorderWidthChanged(visible ? m_ui->m_lineWidthComboBox->currentIndex() + 1 : 0);
}

void ScreenOptionsDialog::ShowColorPickDialog()
{
    QColor chosen;
    // A cancelled pick keeps the old colour and emits nothing.
    if (!OptionsDialogKit::PickColor(this, &m_color, chosen))
        return;
    SetBorderColor(chosen);
    emit BorderColorChanged(chosen);
}

} // namespace Corvanta
