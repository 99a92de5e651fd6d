/*
 * Connects the form's controls to typed signals and remembers which controls the user edited. A
 * control's change reaches a private slot, which converts the new value to the annotation's units
 * and emits it for a live preview. RunOpenShapeDialog fills the controls through the setters
 * before it connects that preview, runs the dialog, and then asks ChangedValues to lay the edits
 * over the model's values. The two ending lists keep their edit flags here, while m_style and
 * m_fields answer for the other controls.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Line/OpenShapeOptionsDialog.h"

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_OpenShapeOptionsDialog.h"

namespace Corvanta {

using namespace KWB::OptionsDialogKit;
using KWB::Annotations::LINE_ENDING_STYLE;

OpenShapeOptionsDialog::OpenShapeOptionsDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_OpenShapeOptionsDialog)
{
    // The static makes the registration run once per process, at the first dialog. The name is
    // spelled as in the LineDashPatternChanged signal, because Qt looks up a queued argument's
    // type by that text.
    static const int dashType = qRegisterMetaType<KWB::DashPattern>("KWB::DashPattern");
    (void)dashType;
    // setupUi creates the widgets, so it has to run before their pointers are handed to the field
    // helpers. m_fields in turn must exist before m_style, whose constructor takes a reference to
    // it.
    m_ui->setupUi(this);
    m_fields = std::make_unique<CommonFields>(m_ui->m_colorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    QComboBox* styles = m_ui->m_lineStyleComboBox;
    m_style = std::make_unique<ShapeStyleFields>(*m_fields, styles, m_ui->m_lineThicknesSpinBox,
                                                 m_ui->m_fillColorButton);
    m_ui->m_opacityLineEdit->setValidator(NewOpacityValidator(this));

    using Self = OpenShapeOptionsDialog;
    // In Qt 5 currentIndexChanged also has a QString overload, so the int one must be picked
    // explicitly for connect to compile.
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &Self::ShowLineColorPickDialog);
    connect(m_ui->m_fillColorButton, &QPushButton::clicked, this, &Self::ShowFillColorPickDialog);
    connect(m_ui->m_lineStartComboBox, indexChanged, this, &Self::LineStartEndingChanged);
    connect(m_ui->m_lineEndComboBox, indexChanged, this, &Self::LineEndEndingChanged);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &Self::UpdateOpacityLineEdit);
    // editingFinished comes on Return or on loss of focus, so a half-typed number does not move
    // the slider.
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this, &Self::UpdateOpacitySlider);
    connect(styles, indexChanged, this, &Self::EmitLineDashPatternChanged);
    connect(m_ui->m_lineThicknesSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Self::EmitThicknessChanged);
    // This is the slider's second slot. Direct connections run in the order they were made, so the
    // text field is updated before OpacityChanged goes out.
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &Self::EmitOpacityChanged);
    m_style->Track(this);
    m_fields->Track(this);
}

OpenShapeOptionsDialog::~OpenShapeOptionsDialog()
{
    // This frees just the struct of pointers. The widgets are children of the dialog and are
    // destroyed later by the QWidget base, so they outlive m_style.
    delete m_ui;
}

void OpenShapeOptionsDialog::SetStartLineStyle(LINE_ENDING_STYLE style)
{
    // The enum value serves directly as the list index, here and in the getters, so the entries of
    // both ending lists must stand in the order of LINE_ENDING_STYLE.
    m_fields->Setting([&] { m_ui->m_lineStartComboBox->setCurrentIndex(int(style)); });
}

void OpenShapeOptionsDialog::SetEndLineStyle(LINE_ENDING_STYLE style)
{
    m_fields->Setting([&] { m_ui->m_lineEndComboBox->setCurrentIndex(int(style)); });
}

void OpenShapeOptionsDialog::AddLineDashStyle(const KWB::DashPattern& pattern)
{
    m_style->AddDashStyle(pattern);
}

void OpenShapeOptionsDialog::AddStartLinePic(const QPixmap& picture)
{
    // Adding the first entry to an empty combo box makes it current and fires currentIndexChanged,
    // so filling the list goes through Setting like any other programmatic change.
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
    m_style->SetDashPattern(pattern);
}

KWB::DashPattern OpenShapeOptionsDialog::GetLineDashPattern() const
{
    return m_style->GetDashPattern();
}

void OpenShapeOptionsDialog::SetThickness(unsigned int thickness)
{
    m_style->SetThickness(thickness);
}

unsigned int OpenShapeOptionsDialog::GetThickness() const
{
    return unsigned(m_style->GetThickness());
}

LINE_ENDING_STYLE OpenShapeOptionsDialog::GetFirstEndLineStyle() const
{
    return LINE_ENDING_STYLE(m_ui->m_lineStartComboBox->currentIndex());
}

LINE_ENDING_STYLE OpenShapeOptionsDialog::GetSecondEndLineStyle() const
{
    return LINE_ENDING_STYLE(m_ui->m_lineEndComboBox->currentIndex());
}

void OpenShapeOptionsDialog::SetFillColor(const QColor& color)
{
    m_style->SetFillColor(color);
}

QColor OpenShapeOptionsDialog::GetFillColor() const
{
    return m_style->GetFillColor();
}

KWB::InDialogOpenShapeProperties
OpenShapeOptionsDialog::ChangedValues(const KWB::InDialogOpenShapeProperties& model) const
{
    // The copy makes the model's values the default, and edit flags decide what is replaced, not a
    // comparison with what the controls show. If the user edits only the title, thickness and
    // endings stay bit for bit equal, so Reshaped answers false and the old rectangle is kept.
    KWB::InDialogOpenShapeProperties values = model;
    if (IsColorChanged())
        values.lineColor = GetLineColor();
    if (m_style->IsFillColorChanged())
        values.fillColor = GetFillColor();
    if (m_style->IsThicknessChanged())
        values.thickness = double(GetThickness());
    if (IsOpacityChanged())
        values.opacity = GetOpacity();
    if (m_style->IsDashChanged())
        values.dashPattern = GetLineDashPattern();
    if (m_startChanged)
        values.startStyle = GetFirstEndLineStyle();
    if (m_endChanged)
        values.endStyle = GetSecondEndLineStyle();
    if (IsTitleChanged())
        values.title = GetTitle();
    if (IsSubjectChanged())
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
    if (m_style->PickFillColor(this, true))
        emit FillColorChanged(GetFillColor());
}

void OpenShapeOptionsDialog::LineStartEndingChanged(int choice)
{
    // The flag is sticky: once a user's choice sets it, later changes made inside a setter cannot
    // clear it. The signal is emitted in both cases.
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
    KWB::DashPattern pattern;
    // A choice for which DashAt answers false emits nothing, so the preview keeps its current
    // pattern.
    if (m_style->DashAt(choice, pattern))
        emit LineDashPatternChanged(pattern);
}

void OpenShapeOptionsDialog::EmitThicknessChanged(int value)
{
    emit ThicknessChanged(double(value));
}

void OpenShapeOptionsDialog::EmitOpacityChanged(int value)
{
    // The slider counts in percent, so 45 becomes 0.45. The divisor must be floating point, as
    // integer division would give 0 for every value below 100.
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
