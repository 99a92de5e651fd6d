#include "KWB/Annotations/FreeText/FreeTextOptionsDialog.h"

#include "KWB/Annotations/Dialogs/DashLineImageGenerator.h"
#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "ui_FreeTextOptionsDialog.h"

#include <climits>

namespace Corvanta {

using namespace KWB::OptionsDialogKit;

FreeTextOptionsDialog::FreeTextOptionsDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_FreeTextOptionsDialog)
{
    static const bool registered = [] {
        qRegisterMetaType<KWB::DashPattern>("KWB::DashPattern");
        qRegisterMetaType<KWB::Annotations::LINE_ENDING_STYLE>("KWB::Annotations::LINE_ENDING_STYLE");
        return true;
    }();
    (void)registered;
    m_ui->setupUi(this);
    // The line colour button is the common fields' colour button; its colour
    // is kept here, with the other two.
    m_fields = std::make_unique<CommonFields>(m_ui->m_lineColorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    QComboBox* styles = m_ui->m_borderStyleComboBox;
    styles->setIconSize(styles->size());
    m_ui->m_opacityLineEdit->setValidator(NewOpacityValidator(m_ui->m_opacityLineEdit));
    static const KWB::DashPattern defaults[7] = {{{1, 0}, 0},       {{1, 2}, 0},         {{3, 2}, 0},
                                                 {{4, 3}, 0},       {{4, 2, 2, 2}, 0},   {{4, 2, 16, 2}, 22},
                                                 {{8, 4, 4, 4}, 17}};
    for (const KWB::DashPattern& pattern : defaults)
        AddLineDashStyle(pattern);
    m_fields->Setting([&] {
        for (const char* name : {"Square", "Round", "Diamond", "Open", "Closed", "None", "Butt", "Open (Reverse)",
                                 "Closed (Reverse)", "Slash"})
            m_ui->m_calloutLineEndComboBox->addItem(tr(name));
        m_ui->m_calloutLineEndComboBox->setCurrentIndex(0);
    });

    connect(m_ui->m_opacityLineEdit, &QLineEdit::returnPressed, this, &FreeTextOptionsDialog::UpdateOpacitySlider);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &FreeTextOptionsDialog::UpdateOpacityLineEdit);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &FreeTextOptionsDialog::EmitOpacityChanged);
    connect(m_ui->m_lineColorButton, &QPushButton::clicked, this, &FreeTextOptionsDialog::ShowLineColorPickDialog);
    connect(m_ui->m_fillColorButton, &QPushButton::clicked, this, &FreeTextOptionsDialog::ShowFillColorPickDialog);
    connect(m_ui->m_textColorButton, &QPushButton::clicked, this, &FreeTextOptionsDialog::ShowTextColorPickDialog);
    connect(styles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FreeTextOptionsDialog::EmitDashPatternChanged);
    connect(m_ui->m_calloutLineEndComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FreeTextOptionsDialog::EmitEndingChanged);
    connect(m_ui->m_lineThicknesSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &FreeTextOptionsDialog::EmitPenThicknessChanged);
    // What the user changes (setters run inside Setting).
    connect(m_ui->m_lineThicknesSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this] { m_thicknessChanged |= !m_fields->InSetter(); });
    connect(styles, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { m_dashChanged |= !m_fields->InSetter(); });
    connect(m_ui->m_calloutLineEndComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { m_endingChanged |= !m_fields->InSetter(); });
    m_fields->Track(this);
}

FreeTextOptionsDialog::~FreeTextOptionsDialog()
{
    delete m_ui;
}

void FreeTextOptionsDialog::AddLineDashStyle(const KWB::DashPattern& pattern)
{
    QComboBox* combo = m_ui->m_borderStyleComboBox;
    const QPixmap picture = KWB::DashLineImageGenerator::GenerateImage(pattern, combo->width(), combo->height());
    m_dashPatterns.append(pattern);
    m_fields->Setting([&] { combo->addItem(QIcon(picture), QString()); });
}

void FreeTextOptionsDialog::SetLineDashPattern(const KWB::DashPattern& pattern)
{
    m_fields->Setting([&] {
        const int found = m_dashPatterns.indexOf(pattern);
        if (found >= 0) {
            m_ui->m_borderStyleComboBox->setCurrentIndex(found);
        } else {
            AddLineDashStyle(pattern);
            m_ui->m_borderStyleComboBox->setCurrentIndex(m_dashPatterns.size() - 1);
        }
    });
}

KWB::DashPattern FreeTextOptionsDialog::GetDashPattern() const
{
    const int index = m_ui->m_borderStyleComboBox->currentIndex();
    return index >= 0 && index < m_dashPatterns.size() ? m_dashPatterns[index] : KWB::DashPattern();
}

void FreeTextOptionsDialog::SetCalloutLineEnding(KWB::Annotations::LINE_ENDING_STYLE style)
{
    m_fields->Setting([&] { m_ui->m_calloutLineEndComboBox->setCurrentIndex(int(style)); });
}

KWB::Annotations::LINE_ENDING_STYLE FreeTextOptionsDialog::GetCalloutLineEnding() const
{
    return KWB::Annotations::LINE_ENDING_STYLE(m_ui->m_calloutLineEndComboBox->currentIndex());
}

void FreeTextOptionsDialog::SetThickness(unsigned int thickness)
{
    m_fields->Setting(
        [&] { m_ui->m_lineThicknesSpinBox->setValue(thickness > unsigned(INT_MAX) ? INT_MAX : int(thickness)); });
}

int FreeTextOptionsDialog::GetThickness() const
{
    return m_ui->m_lineThicknesSpinBox->value();
}

void FreeTextOptionsDialog::SetOpacity(double opacity)
{
    m_fields->SetOpacity(opacity);
}

double FreeTextOptionsDialog::GetOpacity() const
{
    return m_fields->GetOpacity();
}

void FreeTextOptionsDialog::SetLineColor(const QColor& color)
{
    m_lineColor = color;
    m_fields->SetColor(color);
}

void FreeTextOptionsDialog::SetFillColor(const QColor& color)
{
    m_fillColor = color;
    m_ui->m_fillColorButton->setIcon(ColorIcon(color));
}

void FreeTextOptionsDialog::SetTextColor(const QColor& color)
{
    m_textColor = color;
    m_ui->m_textColorButton->setIcon(ColorIcon(color));
}

void FreeTextOptionsDialog::SetTitle(const QString& title)
{
    m_fields->SetTitle(title);
}
QString FreeTextOptionsDialog::GetTitle() const
{
    return m_fields->GetTitle();
}
void FreeTextOptionsDialog::SetSubject(const QString& subject)
{
    m_fields->SetSubject(subject);
}
QString FreeTextOptionsDialog::GetSubject() const
{
    return m_fields->GetSubject();
}
void FreeTextOptionsDialog::SetModificationDate(const QDateTime& date)
{
    m_fields->SetModificationDate(date);
}

void FreeTextOptionsDialog::ResetChanges()
{
    m_lineColorChanged = m_fillColorChanged = m_textColorChanged = false;
    m_thicknessChanged = m_dashChanged = m_endingChanged = false;
}

KWB::InDialogFreeTextAnnotationProperties FreeTextOptionsDialog::ChangedValues(
    const KWB::InDialogFreeTextAnnotationProperties& model) const
{
    KWB::InDialogFreeTextAnnotationProperties values = model;
    if (m_lineColorChanged)
        values.lineColor = m_lineColor;
    if (m_textColorChanged)
        values.textColor = m_textColor;
    if (m_fillColorChanged)
        values.fillColor = m_fillColor;
    if (m_dashChanged)
        values.dashPattern = GetDashPattern();
    if (m_fields->IsOpacityChanged())
        values.opacity = GetOpacity();
    if (m_thicknessChanged)
        values.lineWidth = GetThickness();
    if (m_endingChanged)
        values.calloutEndingStyle = GetCalloutLineEnding();
    if (m_fields->IsTitleChanged())
        values.title = GetTitle();
    if (m_fields->IsSubjectChanged())
        values.subject = GetSubject();
    return values;
}

void FreeTextOptionsDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}

void FreeTextOptionsDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

bool FreeTextOptionsDialog::Pick(QColor& color)
{
    QColor chosen;
    if (!PickColor(this, color.isValid() ? &color : nullptr, chosen))
        return false;
    color = chosen;
    return true;
}

void FreeTextOptionsDialog::ShowLineColorPickDialog()
{
    QColor color = m_lineColor;
    if (!Pick(color))
        return;
    SetLineColor(color);
    m_lineColorChanged = true;
    emit LineColorChanged(color);
}

void FreeTextOptionsDialog::ShowFillColorPickDialog()
{
    QColor color = m_fillColor;
    if (!Pick(color))
        return;
    SetFillColor(color);
    m_fillColorChanged = true;
    emit FillColorChanged(color);
}

void FreeTextOptionsDialog::ShowTextColorPickDialog()
{
    QColor color = m_textColor;
    if (!Pick(color))
        return;
    SetTextColor(color);
    m_textColorChanged = true;
    emit TextColorChanged(color);
}

void FreeTextOptionsDialog::EmitPenThicknessChanged(int value)
{
    emit LineWidthChanged(qreal(value));
}

void FreeTextOptionsDialog::EmitEndingChanged(int index)
{
    if (index >= 0)
        emit CalloutEndingChanged(KWB::Annotations::LINE_ENDING_STYLE(index));
}

void FreeTextOptionsDialog::EmitDashPatternChanged(int index)
{
    if (index >= 0 && index < m_dashPatterns.size())
        emit DashPatternChanged(m_dashPatterns[index]);
}

void FreeTextOptionsDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
