/*
 * Supplies the shared icon dialog with what is particular to file attachments: the picture
 * generator, the row texts and the icon's metatype name.
 */
#include "KWB/Annotations/FileAttachment/FileAttachmentPropertyDialog.h"

#include "KWB/Annotations/Model/FileAttachIconImageGenerator.h"
#include "ui_AttachedAnnotationsOptionsDialog.h"

namespace Corvanta {

using KWB::Annotations::FILE_ATTACHMENT_ICON;

FileAttachmentPropertyDialog::FileAttachmentPropertyDialog(QWidget* parent)
    : FileAttachmentDialogTwin(parent, &KWB::FileAttachIconImageGenerator::GenerateIcon,
                               &FileAttachmentPropertyDialog::IconText, "KWB::Annotations::FILE_ATTACHMENT_ICON")
{
    m_ui->m_opacityLineEdit->setValidator(KWB::OptionsDialogKit::NewOpacityValidator(m_ui->m_opacityLineEdit));
}

FileAttachmentPropertyDialog::~FileAttachmentPropertyDialog() = default;

// These texts are for display and differ from the PDF names: "Paperclip" shows as "Paper Clip" and
// "PushPin" as "Attachment". Feeding them to FileAttachmentIconFromPdfName would turn "Paper Clip"
// into the push pin.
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

} // namespace Corvanta
