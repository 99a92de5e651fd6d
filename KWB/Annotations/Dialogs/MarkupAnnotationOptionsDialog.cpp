/*
 * Connects the form's widgets to the common fields of the base class, which does the reading and
 * writing of values, and starts change tracking once those fields exist.
 */
#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"

#include "ui_MarkupAnnotationOptionsDialog.h"

namespace Corvanta {

MarkupAnnotationOptionsDialog::MarkupAnnotationOptionsDialog(QWidget* parent)
    : CommonOptionsDialog(parent), m_ui(new Ui_MarkupAnnotationOptionsDialog)
{
    m_ui->setupUi(this);
    StartCommonFields(*m_ui);
    // The line edit is the validator's parent and deletes it.
    m_ui->m_opacityLineEdit->setValidator(KWB::OptionsDialogKit::NewOpacityValidator(m_ui->m_opacityLineEdit));
    m_fields->Track(this);
}

MarkupAnnotationOptionsDialog::~MarkupAnnotationOptionsDialog()
{
    delete m_ui;
}

void MarkupAnnotationOptionsDialog::SetColorPickEnabled(bool enabled)
{
    m_ui->m_colorButton->setEnabled(enabled);
}

} // namespace Corvanta
