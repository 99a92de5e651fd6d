#include "KWB/Annotations/Underline/UnderlineOptionsDialog.h"

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_UnderlineOptionsDialog.h"

namespace Corvanta {

using namespace KWB::OptionsDialogKit;

UnderlineOptionsDialog::UnderlineOptionsDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_UnderlineOptionsDialog)
{
    m_ui->setupUi(this);
    m_fields = std::make_unique<CommonFields>(m_ui->m_lineColorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &UnderlineOptionsDialog::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this, &UnderlineOptionsDialog::UpdateOpacitySlider);
    connect(m_ui->m_lineColorButton, &QPushButton::clicked, this, &UnderlineOptionsDialog::ShowColorPickDialog);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &UnderlineOptionsDialog::EmitOpacityChanged);
    m_fields->Track(this);
}

UnderlineOptionsDialog::~UnderlineOptionsDialog()
{
    delete m_ui;
}

void UnderlineOptionsDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}
void UnderlineOptionsDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void UnderlineOptionsDialog::ShowColorPickDialog()
{
    if (m_fields->PickColor(this, true))
        emit ColorChanged(m_fields->GetColor());
}

void UnderlineOptionsDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
