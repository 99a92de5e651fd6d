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

void UnderlineOptionsDialog::SetColor(const QColor& color)
{
    m_fields->SetColor(color);
}
QColor UnderlineOptionsDialog::GetColor() const
{
    return m_fields->GetColor();
}
void UnderlineOptionsDialog::SetOpacity(double opacity)
{
    m_fields->SetOpacity(opacity);
}
double UnderlineOptionsDialog::GetOpacity() const
{
    return m_fields->GetOpacity();
}
void UnderlineOptionsDialog::SetTitle(const QString& title)
{
    m_fields->SetTitle(title);
}
QString UnderlineOptionsDialog::GetTitle() const
{
    return m_fields->GetTitle();
}
void UnderlineOptionsDialog::SetSubject(const QString& subject)
{
    m_fields->SetSubject(subject);
}
QString UnderlineOptionsDialog::GetSubject() const
{
    return m_fields->GetSubject();
}
void UnderlineOptionsDialog::SetModificationDate(const QDateTime& date)
{
    m_fields->SetModificationDate(date);
}
bool UnderlineOptionsDialog::IsColorChanged() const
{
    return m_fields->IsColorChanged();
}
bool UnderlineOptionsDialog::IsOpacityChanged() const
{
    return m_fields->IsOpacityChanged();
}
bool UnderlineOptionsDialog::IsTitleChanged() const
{
    return m_fields->IsTitleChanged();
}
bool UnderlineOptionsDialog::IsSubjectChanged() const
{
    return m_fields->IsSubjectChanged();
}

UnderlineOptionsDialog::Values UnderlineOptionsDialog::ChangedValues(const Values& model) const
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
