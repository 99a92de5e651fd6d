#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_MarkupAnnotationOptionsDialog.h"

namespace Corvanta {

using namespace KWB::OptionsDialogKit;

MarkupAnnotationOptionsDialog::MarkupAnnotationOptionsDialog(QWidget* parent)
    : QDialog(parent), m_ui(new Ui_MarkupAnnotationOptionsDialog)
{
    m_ui->setupUi(this);
    m_fields = std::make_unique<CommonFields>(m_ui->m_colorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    m_ui->m_opacityLineEdit->setValidator(NewOpacityValidator(m_ui->m_opacityLineEdit));
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &MarkupAnnotationOptionsDialog::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this,
            &MarkupAnnotationOptionsDialog::UpdateOpacitySlider);
    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &MarkupAnnotationOptionsDialog::ShowColorPickDialog);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &MarkupAnnotationOptionsDialog::EmitOpacityChanged);
    m_fields->Track(this);
}

MarkupAnnotationOptionsDialog::~MarkupAnnotationOptionsDialog()
{
    delete m_ui;
}

void MarkupAnnotationOptionsDialog::SetColor(const QColor& color)
{
    m_fields->SetColor(color);
}
QColor MarkupAnnotationOptionsDialog::GetColor() const
{
    return m_fields->GetColor();
}
void MarkupAnnotationOptionsDialog::SetOpacity(double opacity)
{
    m_fields->SetOpacity(opacity);
}
double MarkupAnnotationOptionsDialog::GetOpacity() const
{
    return m_fields->GetOpacity();
}
void MarkupAnnotationOptionsDialog::SetTitle(const QString& title)
{
    m_fields->SetTitle(title);
}
QString MarkupAnnotationOptionsDialog::GetTitle() const
{
    return m_fields->GetTitle();
}
void MarkupAnnotationOptionsDialog::SetSubject(const QString& subject)
{
    m_fields->SetSubject(subject);
}
QString MarkupAnnotationOptionsDialog::GetSubject() const
{
    return m_fields->GetSubject();
}
void MarkupAnnotationOptionsDialog::SetModificationDate(const QDateTime& date)
{
    m_fields->SetModificationDate(date);
}
bool MarkupAnnotationOptionsDialog::IsColorChanged() const
{
    return m_fields->IsColorChanged();
}
bool MarkupAnnotationOptionsDialog::IsOpacityChanged() const
{
    return m_fields->IsOpacityChanged();
}
bool MarkupAnnotationOptionsDialog::IsTitleChanged() const
{
    return m_fields->IsTitleChanged();
}
bool MarkupAnnotationOptionsDialog::IsSubjectChanged() const
{
    return m_fields->IsSubjectChanged();
}

void MarkupAnnotationOptionsDialog::SetColorPickEnabled(bool enabled)
{
    m_ui->m_colorButton->setEnabled(enabled);
}

MarkupAnnotationOptionsDialog::Values MarkupAnnotationOptionsDialog::ChangedValues(const Values& model) const
{
    Values values = model;
    if (IsColorChanged())
        values.color = GetColor();
    if (IsOpacityChanged())
        values.opacity = GetOpacity();
    if (IsTitleChanged())
        values.title = GetTitle();
    if (IsSubjectChanged())
        values.subject = GetSubject();
    return values;
}

void MarkupAnnotationOptionsDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}
void MarkupAnnotationOptionsDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void MarkupAnnotationOptionsDialog::ShowColorPickDialog()
{
    if (m_fields->PickColor(this, true))
        emit ColorChanged(m_fields->GetColor());
}

void MarkupAnnotationOptionsDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
