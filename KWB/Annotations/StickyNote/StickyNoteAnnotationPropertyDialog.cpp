#include "KWB/Annotations/StickyNote/StickyNoteAnnotationPropertyDialog.h"

#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"
#include "KWB/Annotations/Model/StickyNoteAnnotationIconImageGenerator.h"
#include "ui_AttachedAnnotationsOptionsDialog.h"

namespace Corvanta {

using namespace KWB::OptionsDialogKit;
using KWB::Annotations::STICKY_NOTE_ICON_TYPE;

StickyNoteAnnotationPropertyDialog::StickyNoteAnnotationPropertyDialog(QWidget* parent)
    : QDialog(parent), m_ui(new Ui_AttachedAnnotationsOptionsDialog)
{
    m_ui->setupUi(this);
    m_fields = std::make_unique<CommonFields>(m_ui->m_colorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    m_ui->m_opacityLineEdit->setValidator(NewOpacityValidator(m_ui->m_opacityLineEdit));
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this,
            &StickyNoteAnnotationPropertyDialog::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this,
            &StickyNoteAnnotationPropertyDialog::UpdateOpacitySlider);
    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &StickyNoteAnnotationPropertyDialog::ShowColorPickDialog);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this,
            &StickyNoteAnnotationPropertyDialog::EmitOpacityChanged);
    connect(m_ui->m_iconListWidget, &QListWidget::itemClicked, this,
            &StickyNoteAnnotationPropertyDialog::EmitIconChanged);
    // A row the user makes current (click or keys) is the user's choice.
    connect(m_ui->m_iconListWidget, &QListWidget::currentRowChanged, this,
            [this] { m_iconChanged |= !m_fields->InSetter(); });
    m_fields->Track(this);
}

StickyNoteAnnotationPropertyDialog::~StickyNoteAnnotationPropertyDialog()
{
    delete m_ui;
}

QListWidget* StickyNoteAnnotationPropertyDialog::GetIconList() const
{
    return m_ui->m_iconListWidget;
}

void StickyNoteAnnotationPropertyDialog::AddIconChoice(const STICKY_NOTE_ICON_TYPE& type)
{
    if (m_icons.contains(type))
        return;
    m_icons.append(type);
    if (type >= KWB::Annotations::kStickyNoteIconCount)
        return;
    const QIcon icon(KWB::StickyNoteAnnotationIconImageGenerator::GenerateIcon(type, m_fields->GetColor()));
    m_fields->Setting([&] {
        m_ui->m_iconListWidget->addItem(new QListWidgetItem(icon, KWB::Annotations::StickyNoteIconText(type)));
    });
}

void StickyNoteAnnotationPropertyDialog::SetCurrentIcon(const STICKY_NOTE_ICON_TYPE& type)
{
    const int row = m_icons.indexOf(type);
    m_currentIcon = row >= 0 ? type : KWB::Annotations::Note;
    m_fields->Setting([&] { m_ui->m_iconListWidget->setCurrentRow(row >= 0 ? row : 0); });
}

STICKY_NOTE_ICON_TYPE StickyNoteAnnotationPropertyDialog::GetIconIndex() const
{
    const int row = m_ui->m_iconListWidget->currentRow();
    return row >= 0 && row < m_icons.size() ? m_icons[row] : KWB::Annotations::Comment;
}

void StickyNoteAnnotationPropertyDialog::EmitIconChanged(QListWidgetItem*)
{
    const int row = m_ui->m_iconListWidget->currentRow();
    if (row < 0 || row >= m_icons.size())
        return;
    m_currentIcon = m_icons[row];
    emit IconChanged(m_currentIcon);
}

void StickyNoteAnnotationPropertyDialog::UpdateIcons()
{
    const STICKY_NOTE_ICON_TYPE current = m_currentIcon;
    // The list is rebuilt by the dialog, not by the user.
    const bool keep = m_iconChanged;
    m_fields->Setting([&] { m_ui->m_iconListWidget->clear(); });
    m_icons.clear();
    for (quint32 i = 0; i < KWB::Annotations::kStickyNoteIconCount; ++i)
        AddIconChoice(STICKY_NOTE_ICON_TYPE(i));
    SetCurrentIcon(current);
    m_iconChanged = keep;
}

StickyNoteAnnotationPropertyDialog::Values StickyNoteAnnotationPropertyDialog::ChangedValues(const Values& model) const
{
    Values values = ChangedCommonValues(model);
    if (m_iconChanged)
        values.icon = GetIconIndex();
    return values;
}

void StickyNoteAnnotationPropertyDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}
void StickyNoteAnnotationPropertyDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void StickyNoteAnnotationPropertyDialog::ShowColorPickDialog()
{
    if (!m_fields->PickColor(this, true))
        return;
    UpdateIcons();
    emit ColorChanged(m_fields->GetColor());
}

void StickyNoteAnnotationPropertyDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
