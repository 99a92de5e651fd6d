#include "KWB/Annotations/Underline/UnderlineOptionsDialog.h"

#include "ui_UnderlineOptionsDialog.h"

namespace Corvanta {

UnderlineOptionsDialog::UnderlineOptionsDialog(QWidget* parent)
    : CommonOptionsDialog(parent), m_ui(new Ui_UnderlineOptionsDialog)
{
    m_ui->setupUi(this);
    StartCommonFields(m_ui->m_lineColorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit, m_ui->m_titleLineEdit,
                      m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    m_fields->Track(this);
}

UnderlineOptionsDialog::~UnderlineOptionsDialog()
{
    delete m_ui;
}

} // namespace Corvanta
