#include "KWB/Annotations/FileAttachment/FileAttachmentPropertyDialog.h"

#include "KWB/Annotations/FileAttachment/FileAttachIconImageGenerator.h"
#include "ui_AttachedAnnotationsOptionsDialog.h"

namespace Corvanta {

using namespace KWB::OptionsDialogKit;
using KWB::Annotations::FILE_ATTACHMENT_ICON;

namespace {

const QVector<FILE_ATTACHMENT_ICON> kAllIcons = {KWB::Annotations::FILE_ATTACHMENT_ICON_GRAPH, KWB::Annotations::FILE_ATTACHMENT_ICON_PAPERCLIP,
                           KWB::Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN, KWB::Annotations::FILE_ATTACHMENT_ICON_TAG};

QPixmap Picture(FILE_ATTACHMENT_ICON icon, const QColor& color)
{
    return KWB::FileAttachIconImageGenerator::GenerateIcon(icon, color);
}

} // namespace

FileAttachmentPropertyDialog::FileAttachmentPropertyDialog(QWidget* parent) : QDialog(parent), m_ui(new Ui_AttachedAnnotationsOptionsDialog)
{
    m_ui->setupUi(this);
    m_fields = std::make_unique<CommonFields>(m_ui->m_colorButton, m_ui->m_opacitySlider, m_ui->m_opacityLineEdit,
                                              m_ui->m_titleLineEdit, m_ui->m_subjectLineEdit, m_ui->m_modifyDateValue);
    m_icons = std::make_unique<KWB::Annotations::IconChoiceList<FILE_ATTACHMENT_ICON>>(m_ui->m_iconListWidget, m_fields.get(), &Picture,
                                                                    &FileAttachmentPropertyDialog::IconText, KWB::Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN);
    m_ui->m_opacityLineEdit->setValidator(NewOpacityValidator(m_ui->m_opacityLineEdit));
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &FileAttachmentPropertyDialog::UpdateOpacityLineEdit);
    connect(m_ui->m_opacityLineEdit, &QLineEdit::editingFinished, this, &FileAttachmentPropertyDialog::UpdateOpacitySlider);
    connect(m_ui->m_colorButton, &QPushButton::clicked, this, &FileAttachmentPropertyDialog::ShowColorPickDialog);
    connect(m_ui->m_opacitySlider, &QSlider::valueChanged, this, &FileAttachmentPropertyDialog::EmitOpacityChanged);
    connect(m_ui->m_iconListWidget, &QListWidget::itemClicked, this, &FileAttachmentPropertyDialog::EmitIconChanged);
    m_icons->Track(this);
    m_fields->Track(this);
}

FileAttachmentPropertyDialog::~FileAttachmentPropertyDialog()
{
    delete m_ui;
}

QString FileAttachmentPropertyDialog::IconText(FILE_ATTACHMENT_ICON icon)
{
    switch (icon) {
    case KWB::Annotations::FILE_ATTACHMENT_ICON_GRAPH: return QStringLiteral("Graph");
    case KWB::Annotations::FILE_ATTACHMENT_ICON_PAPERCLIP: return QStringLiteral("Paper Clip");
    case KWB::Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN: return QStringLiteral("Attachment");
    case KWB::Annotations::FILE_ATTACHMENT_ICON_TAG: return QStringLiteral("Tag");
    }
    return QString();
}

QListWidget* FileAttachmentPropertyDialog::GetIconList() const
{
    return m_ui->m_iconListWidget;
}

void FileAttachmentPropertyDialog::AddIconChoice(const FILE_ATTACHMENT_ICON& icon)
{
    if (!IconText(icon).isEmpty())
        m_icons->Add(icon);
}

void FileAttachmentPropertyDialog::SetCurrentIcon(const FILE_ATTACHMENT_ICON& icon)
{
    m_icons->SetCurrent(icon);
}

FILE_ATTACHMENT_ICON FileAttachmentPropertyDialog::GetIconIndex() const
{
    return m_icons->CurrentRowIcon();
}

void FileAttachmentPropertyDialog::EmitIconChanged(QListWidgetItem*)
{
    if (m_icons->TakeCurrentRow())
        emit IconChanged(m_icons->Current());
}

void FileAttachmentPropertyDialog::UpdateIcons()
{
    m_icons->Rebuild(kAllIcons);
}

FileAttachmentPropertyDialog::Values FileAttachmentPropertyDialog::ChangedValues(const Values& model) const
{
    Values values = ChangedCommonValues(model);
    if (m_icons->IsChosen())
        values.icon = GetIconIndex();
    return values;
}

void FileAttachmentPropertyDialog::UpdateOpacityLineEdit(int value)
{
    m_fields->UpdateOpacityLineEdit(value);
}

void FileAttachmentPropertyDialog::UpdateOpacitySlider()
{
    m_fields->UpdateOpacitySlider();
}

void FileAttachmentPropertyDialog::ShowColorPickDialog()
{
    if (!m_fields->PickColor(this, true))
        return;
    UpdateIcons();
    emit ColorChanged(m_fields->GetColor());
}

void FileAttachmentPropertyDialog::EmitOpacityChanged(int value)
{
    emit OpacityChanged(value / 100.0);
}

} // namespace Corvanta
