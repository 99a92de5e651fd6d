#include "KWB/Annotations/Model/FileAttachIconImageGenerator.h"

#include "KWB/Annotations/Model/IconTint.h"

namespace Corvanta {
namespace KWB {

FileAttachIconImageGenerator::FileAttachIconImageGenerator(Annotations::FILE_ATTACHMENT_ICON icon, const QColor& color)
    : m_color(color), m_picture(Annotations::LoadIconPicture(PicturePath(icon)))
{
}

QPixmap FileAttachIconImageGenerator::paintIcon() const
{
    return Annotations::TintIcon(m_picture, m_color);
}

QPixmap FileAttachIconImageGenerator::GenerateIcon(Annotations::FILE_ATTACHMENT_ICON icon, const QColor& color)
{
    return FileAttachIconImageGenerator(icon, color).paintIcon();
}

QString FileAttachIconImageGenerator::PicturePath(Annotations::FILE_ATTACHMENT_ICON icon)
{
    switch (icon) {
    case Annotations::FILE_ATTACHMENT_ICON_GRAPH: return QStringLiteral(":/Images/Annotations/FileAttachment/Graph.png");
    case Annotations::FILE_ATTACHMENT_ICON_PAPERCLIP:
        return QStringLiteral(":/Images/Annotations/FileAttachment/paperclip.png");
    case Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN:
        return QStringLiteral(":/Images/Annotations/FileAttachment/attachment.png");
    case Annotations::FILE_ATTACHMENT_ICON_TAG: return QStringLiteral(":/Images/Annotations/FileAttachment/tag.png");
    }
    return QString();
}

} // namespace KWB
} // namespace Corvanta
