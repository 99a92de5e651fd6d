#include "KWB/Annotations/Sound/SoundAnnotationPropertyDialog.h"

#include "KWB/Annotations/Sound/SoundAnnotationIconImageGenerator.h"
#include "ui_AttachedAnnotationsOptionsDialog.h"

namespace Corvanta {

using namespace KWB::OptionsDialogKit;
using KWB::Annotations::SOUND_ANNOTATION_ICON;

namespace {

const QVector<SOUND_ANNOTATION_ICON> kAllIcons = {KWB::Annotations::SOUND_ANNOTATION_ICON_SPEAKER, KWB::Annotations::SOUND_ANNOTATION_ICON_MIC,
                           KWB::Annotations::SOUND_ANNOTATION_ICON_EAR};

QPixmap Picture(SOUND_ANNOTATION_ICON icon, const QColor& color)
{
    return KWB::SoundAnnotationIconImageGenerator::GenerateIcon(icon, color);
}

} // namespace

SoundAnnotationPropertyDialog::SoundAnnotationPropertyDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_AttachedAnnotationsOptionsDialog)
{
    m_ui->setupUi(this);
    m_fields = std::make_unique<CommonFields>(m_ui->m_colorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    m_icons = std::make_unique<KWB::Annotations::IconChoiceList<SOUND_ANNOTATION_ICON>>(m_ui->m_iconListWidget, m_fields.get(), &Picture,
                                                                    &SoundAnnotationPropertyDialog::IconText, KWB::Annotations::SOUND_ANNOTATION_ICON_SPEAKER);
    // The sound dialog takes any text of up to 4 characters; one that is no
    // number sets the slider to its minimum.
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &SoundAnnotationPropertyDialog::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this, &SoundAnnotationPropertyDialog::UpdateOpacitySlider);
    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &SoundAnnotationPropertyDialog::ShowColorPickDialog);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &SoundAnnotationPropertyDialog::EmitOpacityChanged);
    connect(m_ui->m_iconListWidget, &QListWidget::itemClicked, this, &SoundAnnotationPropertyDialog::EmitIconChanged);
    m_icons->Track(this);
    m_fields->Track(this);
}

SoundAnnotationPropertyDialog::~SoundAnnotationPropertyDialog()
{
    delete m_ui;
}

QString SoundAnnotationPropertyDialog::IconText(SOUND_ANNOTATION_ICON icon)
{
    switch (icon) {
    case KWB::Annotations::SOUND_ANNOTATION_ICON_SPEAKER: return QStringLiteral("Speaker");
    case KWB::Annotations::SOUND_ANNOTATION_ICON_MIC: return QStringLiteral("Microphone");
    case KWB::Annotations::SOUND_ANNOTATION_ICON_EAR: return QStringLiteral("Ear");
    case KWB::Annotations::SOUND_ANNOTATION_ICON_NONE: break;
    }
    return QString();
}

QListWidget* SoundAnnotationPropertyDialog::GetIconList() const
{
    return m_ui->m_iconListWidget;
}

void SoundAnnotationPropertyDialog::AddIconChoice(const SOUND_ANNOTATION_ICON& icon)
{
    if (!IconText(icon).isEmpty())
        m_icons->Add(icon);
}

void SoundAnnotationPropertyDialog::SetCurrentIcon(const SOUND_ANNOTATION_ICON& icon)
{
    m_icons->SetCurrent(icon);
}

SOUND_ANNOTATION_ICON SoundAnnotationPropertyDialog::GetIconType() const
{
    return m_icons->CurrentRowIcon();
}

void SoundAnnotationPropertyDialog::EmitIconChanged(QListWidgetItem*)
{
    if (m_icons->TakeCurrentRow())
        emit IconChanged(m_icons->Current());
}

void SoundAnnotationPropertyDialog::UpdateIcons()
{
    m_icons->Rebuild(kAllIcons);
}

SoundAnnotationPropertyDialog::Values SoundAnnotationPropertyDialog::ChangedValues(const Values& model) const
{
    Values values = ChangedCommonValues(model);
    if (m_icons->IsChosen())
        values.icon = GetIconType();
    return values;
}

void SoundAnnotationPropertyDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}

void SoundAnnotationPropertyDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void SoundAnnotationPropertyDialog::ShowColorPickDialog()
{
    if (!m_fields->PickColor(this, true))
        return;
    UpdateIcons();
    emit ColorChanged(m_fields->GetColor());
}

void SoundAnnotationPropertyDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
