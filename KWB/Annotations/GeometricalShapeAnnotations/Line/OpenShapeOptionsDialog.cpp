#include "KWB/Annotations/GeometricalShapeAnnotations/Line/OpenShapeOptionsDialog.h"

#include "KWB/Annotations/Dialogs/DashLineImageGenerator.h"
#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_OpenShapeOptionsDialog.h"

#include <climits>

namespace Corvanta {

using namespace KWB::OptionsDialogKit;
using KWB::Annotations::LINE_ENDING_STYLE;

OpenShapeOptionsDialog::OpenShapeOptionsDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_OpenShapeOptionsDialog)
{
    static const int dashType = qRegisterMetaType<KWB::DashPattern>("KWB::DashPattern");
    (void)dashType;
    m_ui->setupUi(this);
    m_fields = std::make_unique<CommonFields>(m_ui->m_colorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    QComboBox* styles = m_ui->m_lineStyleComboBox;
    styles->setIconSize(styles->size());
    m_ui->m_opacityLineEdit->setValidator(NewOpacityValidator(this));
    static const QVector<double> defaults[7] = {{1, 0},       {1, 2},        {3, 2},      {4, 3},
                                                {4, 2, 2, 2}, {4, 3, 16, 3}, {8, 4, 4, 4}};
    for (const QVector<double>& dashes : defaults)
        AddLineDashStyle(KWB::DashPattern{dashes, 0.0});

    using Self = OpenShapeOptionsDialog;
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &Self::ShowLineColorPickDialog);
    connect(m_ui->m_fillColorButton, &QPushButton::clicked, this, &Self::ShowFillColorPickDialog);
    connect(m_ui->m_lineStartComboBox, indexChanged, this, &Self::LineStartEndingChanged);
    connect(m_ui->m_lineEndComboBox, indexChanged, this, &Self::LineEndEndingChanged);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &Self::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this, &Self::UpdateOpacitySlider);
    connect(styles, indexChanged, this, &Self::EmitLineDashPatternChanged);
    connect(m_ui->m_lineThicknesSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Self::EmitThicknessChanged);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &Self::EmitOpacityChanged);
    m_fields->Track(this);
}

OpenShapeOptionsDialog::~OpenShapeOptionsDialog()
{
    delete m_ui;
}

void OpenShapeOptionsDialog::SetStartLineStyle(LINE_ENDING_STYLE style)
{
    m_fields->Setting([&] { m_ui->m_lineStartComboBox->setCurrentIndex(int(style)); });
}

void OpenShapeOptionsDialog::SetEndLineStyle(LINE_ENDING_STYLE style)
{
    m_fields->Setting([&] { m_ui->m_lineEndComboBox->setCurrentIndex(int(style)); });
}

void OpenShapeOptionsDialog::AddLineDashStyle(const KWB::DashPattern& pattern)
{
    QComboBox* styles = m_ui->m_lineStyleComboBox;
    const QPixmap picture = KWB::DashLineImageGenerator::GenerateImage(pattern, styles->width(), styles->height());
    // The list first, so that the entry that becomes current (the first of
    // an empty list) finds its pattern.
    m_dashPatterns.append(pattern);
    m_fields->Setting([&] { styles->addItem(QIcon(picture), QString()); });
}

void OpenShapeOptionsDialog::AddStartLinePic(const QPixmap& picture)
{
    m_fields->Setting([&] { m_ui->m_lineStartComboBox->addItem(QIcon(picture), QString()); });
}

void OpenShapeOptionsDialog::AddEndLinePic(const QPixmap& picture)
{
    m_fields->Setting([&] { m_ui->m_lineEndComboBox->addItem(QIcon(picture), QString()); });
}

void OpenShapeOptionsDialog::SetStyleIconSize(QSize size)
{
    m_ui->m_lineStyleComboBox->setIconSize(size);
}

void OpenShapeOptionsDialog::SetLineDashPattern(const KWB::DashPattern& pattern)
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

KWB::DashPattern OpenShapeOptionsDialog::GetLineDashPattern() const
{
    const int index = m_ui->m_lineStyleComboBox->currentIndex();
    return index >= 0 && index < m_dashPatterns.size() ? m_dashPatterns[index] : KWB::DashPattern();
}

void OpenShapeOptionsDialog::SetThickness(unsigned int thickness)
{
    m_fields->Setting(
        [&] { m_ui->m_lineThicknesSpinBox->setValue(thickness > unsigned(INT_MAX) ? INT_MAX : int(thickness)); });
}

unsigned int OpenShapeOptionsDialog::GetThickness() const
{
    return unsigned(m_ui->m_lineThicknesSpinBox->value());
}

LINE_ENDING_STYLE OpenShapeOptionsDialog::GetFirstEndLineStyle() const
{
    return LINE_ENDING_STYLE(m_ui->m_lineStartComboBox->currentIndex());
}

LINE_ENDING_STYLE OpenShapeOptionsDialog::GetSecondEndLineStyle() const
{
    return LINE_ENDING_STYLE(m_ui->m_lineEndComboBox->currentIndex());
}

void OpenShapeOptionsDialog::SetOpacity(double opacity)
{
    m_fields->SetOpacity(opacity);
}
double OpenShapeOptionsDialog::GetOpacity() const
{
    return m_fields->GetOpacity();
}
void OpenShapeOptionsDialog::SetLineColor(const QColor& color)
{
    m_fields->SetColor(color);
}
QColor OpenShapeOptionsDialog::GetLineColor() const
{
    return m_fields->GetColor();
}

void OpenShapeOptionsDialog::SetFillColor(const QColor& color)
{
    m_fillColor = color;
    m_ui->m_fillColorButton->setIcon(ColorIcon(color));
}

void OpenShapeOptionsDialog::SetTitle(const QString& title)
{
    m_fields->SetTitle(title);
}
QString OpenShapeOptionsDialog::GetTitle() const
{
    return m_fields->GetTitle();
}
void OpenShapeOptionsDialog::SetSubject(const QString& subject)
{
    m_fields->SetSubject(subject);
}
QString OpenShapeOptionsDialog::GetSubject() const
{
    return m_fields->GetSubject();
}
void OpenShapeOptionsDialog::SetModificationDate(const QDateTime& date)
{
    m_fields->SetModificationDate(date);
}

KWB::InDialogOpenShapeProperties
OpenShapeOptionsDialog::ChangedValues(const KWB::InDialogOpenShapeProperties& model) const
{
    KWB::InDialogOpenShapeProperties values = model;
    if (m_fields->IsColorChanged())
        values.lineColor = GetLineColor();
    if (m_fillColorChanged)
        values.fillColor = GetFillColor();
    if (m_thicknessChanged)
        values.thickness = double(GetThickness());
    if (m_fields->IsOpacityChanged())
        values.opacity = GetOpacity();
    if (m_dashChanged)
        values.dashPattern = GetLineDashPattern();
    if (m_startChanged)
        values.startStyle = GetFirstEndLineStyle();
    if (m_endChanged)
        values.endStyle = GetSecondEndLineStyle();
    if (m_fields->IsTitleChanged())
        values.title = GetTitle();
    if (m_fields->IsSubjectChanged())
        values.subject = GetSubject();
    return values;
}

// The colour picks start from the colour the dialog holds.
void OpenShapeOptionsDialog::ShowLineColorPickDialog()
{
    if (m_fields->PickColor(this, true))
        emit LineColorChanged(GetLineColor());
}

void OpenShapeOptionsDialog::ShowFillColorPickDialog()
{
    QColor chosen;
    if (!PickColor(this, m_fillColor.isValid() ? &m_fillColor : nullptr, chosen))
        return;
    SetFillColor(chosen);
    m_fillColorChanged = true;
    emit FillColorChanged(chosen);
}

void OpenShapeOptionsDialog::LineStartEndingChanged(int choice)
{
    m_startChanged |= !m_fields->InSetter();
    emit EndingChanged(0, LINE_ENDING_STYLE(choice));
}

void OpenShapeOptionsDialog::LineEndEndingChanged(int choice)
{
    m_endChanged |= !m_fields->InSetter();
    emit EndingChanged(1, LINE_ENDING_STYLE(choice));
}

void OpenShapeOptionsDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}

void OpenShapeOptionsDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void OpenShapeOptionsDialog::EmitLineDashPatternChanged(int choice)
{
    m_dashChanged |= !m_fields->InSetter();
    if (choice >= 0 && choice < m_dashPatterns.size())
        emit LineDashPatternChanged(m_dashPatterns[choice]);
}

void OpenShapeOptionsDialog::EmitThicknessChanged(int value)
{
    m_thicknessChanged |= !m_fields->InSetter();
    emit ThicknessChanged(double(value));
}

void OpenShapeOptionsDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
