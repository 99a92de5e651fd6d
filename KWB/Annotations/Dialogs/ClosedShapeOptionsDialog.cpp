#include "KWB/Annotations/Dialogs/ClosedShapeOptionsDialog.h"

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_ClosedShapeOptionsDialog.h"

namespace Corvanta {

using namespace KWB::OptionsDialogKit;

ClosedShapeOptionsDialog::ClosedShapeOptionsDialog(QWidget* parent)
    : QDialog(parent), m_ui(new Ui_ClosedShapeOptionsDialog)
{
    // The signal's argument under the name it is spelt with, for queued
    // connections and spies.
    static const int dashType = qRegisterMetaType<KWB::DashPattern>("KWB::DashPattern");
    (void)dashType;
    m_ui->setupUi(this);
    m_fields = std::make_unique<CommonFields>(m_ui->m_colorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    m_style = std::make_unique<ShapeStyleFields>(*m_fields, m_ui->m_lineStyleComboBox, m_ui->m_lineThicknesSpinBox,
                                                 m_ui->m_fillColorButton);
    m_ui->m_opacityLineEdit->setValidator(NewOpacityValidator(m_ui->m_opacityLineEdit));

    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &ClosedShapeOptionsDialog::ShowLineColorPickDialog);
    connect(m_ui->m_fillColorButton, &QPushButton::clicked, this, &ClosedShapeOptionsDialog::ShowFillColorPickDialog);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &ClosedShapeOptionsDialog::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this, &ClosedShapeOptionsDialog::UpdateOpacitySlider);
    connect(m_ui->m_lineThicknesSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ClosedShapeOptionsDialog::EmitThicknessChanged);
    connect(m_ui->m_lineStyleComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ClosedShapeOptionsDialog::EmitDashChanged);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &ClosedShapeOptionsDialog::EmitOpacityChanged);
    m_style->Track(this);
    m_fields->Track(this);
}

ClosedShapeOptionsDialog::~ClosedShapeOptionsDialog()
{
    delete m_ui;
}

void ClosedShapeOptionsDialog::AddLineDashStyle(const KWB::DashPattern& pattern)
{
    m_style->AddDashStyle(pattern);
}

void ClosedShapeOptionsDialog::SetLineDashPattern(const KWB::DashPattern& pattern)
{
    m_style->SetDashPattern(pattern);
}

KWB::DashPattern ClosedShapeOptionsDialog::GetLineDashPattern() const
{
    return m_style->GetDashPattern();
}

void ClosedShapeOptionsDialog::SetThickness(unsigned int thickness)
{
    m_style->SetThickness(thickness);
}

int ClosedShapeOptionsDialog::GetThickness() const
{
    return m_style->GetThickness();
}

void ClosedShapeOptionsDialog::SetFillColor(const QColor& color)
{
    m_style->SetFillColor(color);
}

QColor ClosedShapeOptionsDialog::GetFillColor() const
{
    return m_style->GetFillColor();
}

bool ClosedShapeOptionsDialog::IsLineDashPatternChanged() const
{
    return m_style->IsDashChanged();
}

bool ClosedShapeOptionsDialog::IsThicknessChanged() const
{
    return m_style->IsThicknessChanged();
}

bool ClosedShapeOptionsDialog::IsFillColorChanged() const
{
    return m_style->IsFillColorChanged();
}

ClosedShapeOptionsDialog::Values ClosedShapeOptionsDialog::ChangedValues(const Values& model) const
{
    Values values = model;
    if (IsLineDashPatternChanged())
        values.dashPattern = GetLineDashPattern();
    if (IsThicknessChanged())
        values.thickness = GetThickness();
    if (IsLineColorChanged())
        values.lineColor = GetLineColor();
    if (IsFillColorChanged())
        values.fillColor = GetFillColor();
    if (IsOpacityChanged())
        values.opacity = GetOpacity();
    if (IsTitleChanged())
        values.title = GetTitle();
    if (IsSubjectChanged())
        values.subject = GetSubject();
    return values;
}

// Neither pick is preset: the platform dialog starts from no colour.
void ClosedShapeOptionsDialog::ShowLineColorPickDialog()
{
    if (m_fields->PickColor(this, false))
        emit LineColorChanged(GetLineColor());
}

void ClosedShapeOptionsDialog::ShowFillColorPickDialog()
{
    if (m_style->PickFillColor(this, false))
        emit FillColorChanged(GetFillColor());
}

void ClosedShapeOptionsDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}
void ClosedShapeOptionsDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void ClosedShapeOptionsDialog::EmitDashChanged(int index)
{
    KWB::DashPattern pattern;
    if (m_style->DashAt(index, pattern))
        emit LineDashPatternChanged(pattern);
}

void ClosedShapeOptionsDialog::EmitThicknessChanged(int width)
{
    emit ThicknessChanged(qreal(width));
}

void ClosedShapeOptionsDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
