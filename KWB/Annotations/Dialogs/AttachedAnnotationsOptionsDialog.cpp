#include "KWB/Annotations/Dialogs/AttachedAnnotationsOptionsDialog.h"

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_AttachedAnnotationsOptionsDialog.h"

#include <climits>

namespace Corvanta {

using namespace KWB::OptionsDialogKit;

AttachedAnnotationsOptionsDialog::AttachedAnnotationsOptionsDialog(QWidget* parent)
    : QDialog(parent), m_ui(new Ui_AttachedAnnotationsOptionsDialog)
{
    m_ui->setupUi(this);
    m_fields = std::make_unique<CommonFields>(m_ui->m_colorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this,
            &AttachedAnnotationsOptionsDialog::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this,
            &AttachedAnnotationsOptionsDialog::UpdateOpacitySlider);
    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &AttachedAnnotationsOptionsDialog::ShowColorPickDialog);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &AttachedAnnotationsOptionsDialog::EmitOpacityChanged);
    connect(m_ui->m_iconListWidget, &QListWidget::currentRowChanged, this,
            &AttachedAnnotationsOptionsDialog::IconChanged);
    connect(m_ui->m_iconListWidget, &QListWidget::currentRowChanged, this,
            [this] { m_iconChanged |= !m_fields->InSetter(); });
    m_fields->Track(this);
}

AttachedAnnotationsOptionsDialog::~AttachedAnnotationsOptionsDialog()
{
    delete m_ui;
}

void AttachedAnnotationsOptionsDialog::SetColor(const QColor& color)
{
    m_fields->SetColor(color);
}
QColor AttachedAnnotationsOptionsDialog::GetColor() const
{
    return m_fields->GetColor();
}
void AttachedAnnotationsOptionsDialog::SetOpacity(double opacity)
{
    m_fields->SetOpacity(opacity);
}
double AttachedAnnotationsOptionsDialog::GetOpacity() const
{
    return m_fields->GetOpacity();
}
void AttachedAnnotationsOptionsDialog::SetTitle(const QString& title)
{
    m_fields->SetTitle(title);
}
QString AttachedAnnotationsOptionsDialog::GetTitle() const
{
    return m_fields->GetTitle();
}
void AttachedAnnotationsOptionsDialog::SetSubject(const QString& subject)
{
    m_fields->SetSubject(subject);
}
QString AttachedAnnotationsOptionsDialog::GetSubject() const
{
    return m_fields->GetSubject();
}
void AttachedAnnotationsOptionsDialog::SetModificationDate(const QDateTime& date)
{
    m_fields->SetModificationDate(date);
}
bool AttachedAnnotationsOptionsDialog::IsColorChanged() const
{
    return m_fields->IsColorChanged();
}
bool AttachedAnnotationsOptionsDialog::IsOpacityChanged() const
{
    return m_fields->IsOpacityChanged();
}
bool AttachedAnnotationsOptionsDialog::IsTitleChanged() const
{
    return m_fields->IsTitleChanged();
}
bool AttachedAnnotationsOptionsDialog::IsSubjectChanged() const
{
    return m_fields->IsSubjectChanged();
}

void AttachedAnnotationsOptionsDialog::AddIconChoice(const QIcon& icon, const QString& text)
{
    m_fields->Setting([&] { m_ui->m_iconListWidget->addItem(new QListWidgetItem(icon, text)); });
}

void AttachedAnnotationsOptionsDialog::SetCurrentIconIndex(unsigned int index)
{
    m_fields->Setting([&] { m_ui->m_iconListWidget->setCurrentRow(index > unsigned(INT_MAX) ? -1 : int(index)); });
}

int AttachedAnnotationsOptionsDialog::GetIconIndex() const
{
    return m_ui->m_iconListWidget->currentRow();
}

AttachedAnnotationsOptionsDialog::Values AttachedAnnotationsOptionsDialog::ChangedValues(const Values& model) const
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
    if (m_iconChanged)
        values.iconIndex = GetIconIndex();
    return values;
}

void AttachedAnnotationsOptionsDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}
void AttachedAnnotationsOptionsDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void AttachedAnnotationsOptionsDialog::ShowColorPickDialog()
{
    if (m_fields->PickColor(this, true))
        emit ColorChanged(m_fields->GetColor());
}

void AttachedAnnotationsOptionsDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
