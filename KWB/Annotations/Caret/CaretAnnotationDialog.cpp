#include "KWB/Annotations/Caret/CaretAnnotationDialog.h"

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_CaretAnnotationDialog.h"

namespace Corvanta {

using namespace KWB::OptionsDialogKit;

CaretAnnotationDialog::CaretAnnotationDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_CaretAnnotationDialog)
{
    m_ui->setupUi(this);
    m_fields = std::make_unique<CommonFields>(m_ui->m_colorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &CaretAnnotationDialog::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this, &CaretAnnotationDialog::UpdateOpacitySlider);
    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &CaretAnnotationDialog::ShowColorPickDialog);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &CaretAnnotationDialog::EmitOpacityChanged);
    m_ui->m_opacityLineEdit->setValidator(NewOpacityValidator(m_ui->m_opacityLineEdit));
    connect(m_ui->m_paragraphSymbolCheckBox, &QCheckBox::toggled, this,
            &CaretAnnotationDialog::ParagraphCheckBoxChanged);
    connect(m_ui->m_paragraphSymbolCheckBox, &QCheckBox::toggled, this,
            [this] { m_paragraphChanged |= !m_fields->InSetter(); });
    m_fields->Track(this);
}

CaretAnnotationDialog::~CaretAnnotationDialog()
{
    delete m_ui;
}

void CaretAnnotationDialog::SetOpacity(double opacity)
{
    // The field shows the slider's value only once the slider has moved.
    const int slider = m_ui->m_opacitySlider->value();
    const QString text = m_ui->m_opacityLineEdit->text();
    m_fields->SetOpacity(opacity);
    if (m_ui->m_opacitySlider->value() == slider)
        m_ui->m_opacityLineEdit->setText(text);
}
void CaretAnnotationDialog::SetParagraphSymbol(bool on)
{
    m_fields->Setting([&] { m_ui->m_paragraphSymbolCheckBox->setChecked(on); });
}
bool CaretAnnotationDialog::IsParagraphSymbolChecked() const
{
    return m_ui->m_paragraphSymbolCheckBox->isChecked();
}

CaretAnnotationDialog::Values CaretAnnotationDialog::ChangedValues(const Values& model) const
{
    Values values = ChangedCommonValues(model);
    if (m_paragraphChanged)
        values.paragraphSymbol = IsParagraphSymbolChecked();
    return values;
}

void CaretAnnotationDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}
void CaretAnnotationDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void CaretAnnotationDialog::ShowColorPickDialog()
{
    if (m_fields->PickColor(this, true))
        emit ColorChanged(m_fields->GetColor());
}

void CaretAnnotationDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
