/*
 * Fills the ink options dialog, keeps its style list in step with a list of dash patterns, and
 * tells the user's edits from values set by code. Setters write to the style list and the
 * thickness box inside m_fields->Setting; the slots of those controls ask InSetter and raise a
 * changed flag when the answer is no. ChangedValues then reads these flags, and those of
 * CommonFields, to decide which values replace the model's.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Ink/InkAnnotationDialog.h"

#include "KWB/Annotations/Dialogs/DashLineImageGenerator.h"
#include "ui_InkAnnotationDialog.h"

#include <climits>

namespace Corvanta {

using namespace KWB::OptionsDialogKit;

InkAnnotationDialog::InkAnnotationDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_InkAnnotationDialog)
{
    // The static makes the registration run once; the name is spelled as in the
    // LineDashPatternChanged signal, which Qt needs to carry the type in a queued call.
    static const int dashType = qRegisterMetaType<KWB::DashPattern>("KWB::DashPattern");
    (void)dashType;
    m_ui->setupUi(this);
    // CommonFields takes the widgets, so it comes after setupUi has made them and before
    // AddLineDashStyle, which works through m_fields.
    m_fields = std::make_unique<CommonFields>(m_ui->m_lineColorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    QComboBox* styles = m_ui->m_lineStyleComboBox;
    styles->setIconSize(styles->size());
    m_ui->m_opacityLineEdit->setValidator(NewOpacityValidator(this));
    static const KWB::DashPattern defaults[7] = {{{1, 0}, 0},       {{1, 2}, 0},         {{3, 2}, 0},
                                                 {{4, 3}, 0},       {{4, 2, 2, 2}, 0},   {{4, 2, 16, 2}, 22},
                                                 {{8, 4, 4, 4}, 17}};
    // The list is filled before the index signal is connected, so the first entry becoming current
    // emits no LineDashPatternChanged and leaves m_dashChanged false.
    for (const KWB::DashPattern& pattern : defaults)
        AddLineDashStyle(pattern);

    using Self = InkAnnotationDialog;
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    connect(m_ui->m_lineColorButton, &QPushButton::clicked, this, &Self::ShowColorPickDialog);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &Self::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this, &Self::UpdateOpacitySlider);
    connect(styles, indexChanged, this, &Self::EmitLineDashPatternChanged);
    connect(m_ui->m_thicknessSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &Self::EmitThicknessChanged);
    // Slots run in the order of connection, so the opacity text gets its update before
    // OpacityChanged goes out.
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &Self::EmitOpacityChanged);
    m_fields->Track(this);
}

InkAnnotationDialog::~InkAnnotationDialog()
{
    // Frees the struct of widget pointers; the widgets are children of the dialog and go with it.
    delete m_ui;
}

void InkAnnotationDialog::AddLineDashStyle(const KWB::DashPattern& pattern)
{
    QComboBox* styles = m_ui->m_lineStyleComboBox;
    const QPixmap picture = KWB::DashLineImageGenerator::GenerateImage(pattern, styles->width(), styles->height());
    // The list first, so that the entry that becomes current (the first of
    // an empty list) finds its pattern.
    m_dashPatterns.append(pattern);
    m_fields->Setting([&] { styles->addItem(QIcon(picture), QString()); });
}

void InkAnnotationDialog::SetLineDashPattern(const KWB::DashPattern& pattern)
{
    m_fields->Setting([&] {
        // A pattern set twice is added once. A new one lands at the end, at index 7 when the list
        // holds just the seven defaults.
        const int found = m_dashPatterns.indexOf(pattern);
        if (found >= 0) {
            m_ui->m_lineStyleComboBox->setCurrentIndex(found);
        } else {
            AddLineDashStyle(pattern);
            m_ui->m_lineStyleComboBox->setCurrentIndex(m_dashPatterns.size() - 1);
        }
    });
}

KWB::DashPattern InkAnnotationDialog::GetLineDashPattern() const
{
    const int index = m_ui->m_lineStyleComboBox->currentIndex();
    // An index of -1, no current entry, gives a default pattern instead of a read outside the
    // list.
    return index >= 0 && index < m_dashPatterns.size() ? m_dashPatterns[index] : KWB::DashPattern();
}

void InkAnnotationDialog::SetThickness(unsigned int thickness)
{
    // The cap comes before the cast, as a value above INT_MAX does not fit an int; the spin box
    // then holds it to its own range, so 150 shows as 99.
    m_fields->Setting(
        [&] { m_ui->m_thicknessSpinBox->setValue(thickness > unsigned(INT_MAX) ? INT_MAX : int(thickness)); });
}

int InkAnnotationDialog::GetThickness() const
{
    return m_ui->m_thicknessSpinBox->value();
}

void InkAnnotationDialog::SetOpacity(double opacity)
{
    m_fields->SetOpacity(opacity);
}

double InkAnnotationDialog::GetOpacity() const
{
    return m_fields->GetOpacity();
}

void InkAnnotationDialog::SetLineColor(const QColor& color)
{
    m_fields->SetColor(color);
}

QColor InkAnnotationDialog::GetLineColor() const
{
    return m_fields->GetColor();
}

void InkAnnotationDialog::SetTitle(const QString& title)
{
    m_fields->SetTitle(title);
}

QString InkAnnotationDialog::GetTitle() const
{
    return m_fields->GetTitle();
}

void InkAnnotationDialog::SetSubject(const QString& subject)
{
    m_fields->SetSubject(subject);
}

QString InkAnnotationDialog::GetSubject() const
{
    return m_fields->GetSubject();
}

void InkAnnotationDialog::SetModificationDate(const QDateTime& date)
{
    m_fields->SetModificationDate(date);
}

KWB::InDialogInkAnnotationProperties
InkAnnotationDialog::ChangedValues(const KWB::InDialogInkAnnotationProperties& model) const
{
    // Starting from the model keeps the display's rounding out: a width of 2.7 shows as 2 and
    // stays 2.7 after an edit of the title alone. The dash and thickness flags are never lowered,
    // so a thickness taken from 2 to 3 and back gives 2.0.
    KWB::InDialogInkAnnotationProperties values = model;
    if (m_fields->IsColorChanged())
        values.lineColor = GetLineColor();
    if (m_thicknessChanged)
        values.lineWidth = double(GetThickness());
    if (m_fields->IsOpacityChanged())
        values.opacity = GetOpacity();
    if (m_dashChanged)
        values.dashPattern = GetLineDashPattern();
    if (m_fields->IsTitleChanged())
        values.title = GetTitle();
    if (m_fields->IsSubjectChanged())
        values.subject = GetSubject();
    return values;
}

// The colour pick starts from the colour the dialog holds.
void InkAnnotationDialog::ShowColorPickDialog()
{
    if (m_fields->PickColor(this, true))
        emit LineColorChanged(GetLineColor());
}

void InkAnnotationDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}

void InkAnnotationDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void InkAnnotationDialog::EmitLineDashPatternChanged(int index)
{
    // The |= keeps an earlier edit by the user: a later change from a setter does not clear the
    // flag.
    m_dashChanged |= !m_fields->InSetter();
    if (index >= 0 && index < m_dashPatterns.size())
        emit LineDashPatternChanged(m_dashPatterns[index]);
}

void InkAnnotationDialog::EmitThicknessChanged(int value)
{
    m_thicknessChanged |= !m_fields->InSetter();
    emit ThicknessChanged(double(value));
}

void InkAnnotationDialog::EmitOpacityChanged(int value)
{
    // The slider counts in percent, so 45 gives 0.45; the divisor is a double because 45 / 100 in
    // integers is 0.
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
