#include "KWB/Annotations/Dialogs/ClosedShapeOptionsDialog.h"

#include "KWB/Annotations/Dialogs/DashLineImageGenerator.h"
#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_ClosedShapeOptionsDialog.h"

#include <climits>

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
    QComboBox* combo = m_ui->m_lineStyleComboBox;
    combo->setIconSize(combo->size());
    static const QVector<double> defaults[7] = {{1, 0},       {1, 2},        {3, 2},      {4, 3},
                                                {4, 2, 2, 2}, {4, 3, 16, 3}, {8, 4, 4, 4}};
    for (const QVector<double>& dashes : defaults)
        AddLineDashStyle(KWB::DashPattern{dashes, 0.0});
    m_ui->m_opacityLineEdit->setValidator(NewOpacityValidator(m_ui->m_opacityLineEdit));

    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &ClosedShapeOptionsDialog::ShowLineColorPickDialog);
    connect(m_ui->m_fillColorButton, &QPushButton::clicked, this, &ClosedShapeOptionsDialog::ShowFillColorPickDialog);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &ClosedShapeOptionsDialog::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this, &ClosedShapeOptionsDialog::UpdateOpacitySlider);
    connect(m_ui->m_lineThicknesSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ClosedShapeOptionsDialog::EmitThicknessChanged);
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ClosedShapeOptionsDialog::EmitDashChanged);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &ClosedShapeOptionsDialog::EmitOpacityChanged);
    // What the user changes (setters run inside Setting).
    connect(m_ui->m_lineThicknesSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { m_thicknessChanged |= !m_fields->InSetter(); });
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { m_dashChanged |= !m_fields->InSetter(); });
    m_fields->Track(this);
}

ClosedShapeOptionsDialog::~ClosedShapeOptionsDialog()
{
    delete m_ui;
}

void ClosedShapeOptionsDialog::AddLineDashStyle(const KWB::DashPattern& pattern)
{
    QComboBox* combo = m_ui->m_lineStyleComboBox;
    const QPixmap picture = KWB::DashLineImageGenerator::GenerateImage(pattern, combo->width(), combo->height());
    // The list first, so that the entry that becomes current (the first of
    // an empty list) finds its pattern.
    m_dashPatterns.append(pattern);
    m_fields->Setting([&] { combo->addItem(QIcon(picture), QString()); });
}

void ClosedShapeOptionsDialog::SetLineDashPattern(const KWB::DashPattern& pattern)
{
    m_fields->Setting([&] {
        const int found = m_dashPatterns.indexOf(pattern);
        if (found >= 0) {
            m_ui->m_lineStyleComboBox->setCurrentIndex(found);
        } else {
            AddLineDashStyle(pattern);
            m_ui->m_lineStyleComboBox->setCurrentIndex(m_dashPatterns.size() - 1);
        }
    });
}

KWB::DashPattern ClosedShapeOptionsDialog::GetLineDashPattern() const
{
    const int index = m_ui->m_lineStyleComboBox->currentIndex();
    return index >= 0 && index < m_dashPatterns.size() ? m_dashPatterns[index] : KWB::DashPattern();
}

void ClosedShapeOptionsDialog::SetThickness(unsigned int thickness)
{
    m_fields->Setting(
        [&] { m_ui->m_lineThicknesSpinBox->setValue(thickness > unsigned(INT_MAX) ? INT_MAX : int(thickness)); });
}

int ClosedShapeOptionsDialog::GetThickness() const
{
    return m_ui->m_lineThicknesSpinBox->value();
}

void ClosedShapeOptionsDialog::SetOpacity(double opacity)
{
    m_fields->SetOpacity(opacity);
}
double ClosedShapeOptionsDialog::GetOpacity() const
{
    return m_fields->GetOpacity();
}
void ClosedShapeOptionsDialog::SetLineColor(const QColor& color)
{
    m_fields->SetColor(color);
}
QColor ClosedShapeOptionsDialog::GetLineColor() const
{
    return m_fields->GetColor();
}

void ClosedShapeOptionsDialog::SetFillColor(const QColor& color)
{
    m_fillColor = color;
    m_ui->m_fillColorButton->setIcon(ColorIcon(color));
}

void ClosedShapeOptionsDialog::SetTitle(const QString& title)
{
    m_fields->SetTitle(title);
}
QString ClosedShapeOptionsDialog::GetTitle() const
{
    return m_fields->GetTitle();
}
void ClosedShapeOptionsDialog::SetSubject(const QString& subject)
{
    m_fields->SetSubject(subject);
}
QString ClosedShapeOptionsDialog::GetSubject() const
{
    return m_fields->GetSubject();
}
void ClosedShapeOptionsDialog::SetModificationDate(const QDateTime& date)
{
    m_fields->SetModificationDate(date);
}
bool ClosedShapeOptionsDialog::IsLineColorChanged() const
{
    return m_fields->IsColorChanged();
}
bool ClosedShapeOptionsDialog::IsOpacityChanged() const
{
    return m_fields->IsOpacityChanged();
}
bool ClosedShapeOptionsDialog::IsTitleChanged() const
{
    return m_fields->IsTitleChanged();
}
bool ClosedShapeOptionsDialog::IsSubjectChanged() const
{
    return m_fields->IsSubjectChanged();
}

ClosedShapeOptionsDialog::Values ClosedShapeOptionsDialog::ChangedValues(const Values& model) const
{
    Values values = model;
    if (m_dashChanged)
        values.dashPattern = GetLineDashPattern();
    if (m_thicknessChanged)
        values.thickness = GetThickness();
    if (IsLineColorChanged())
        values.lineColor = GetLineColor();
    if (m_fillColorChanged)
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
    QColor chosen;
    if (!PickColor(this, nullptr, chosen))
        return;
    SetFillColor(chosen);
    m_fillColorChanged = true;
    emit FillColorChanged(chosen);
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
    if (index >= 0 && index < m_dashPatterns.size())
        emit LineDashPatternChanged(m_dashPatterns[index]);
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
