#include "KWB/Annotations/Model/FileAttachmentAnnotation.h"

#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE(FileAttachmentAnnotation::kSiteFile)

namespace Annotations {

namespace {
const char* const kFileAttachmentIconNames[] = {"Graph", "Paperclip", "PushPin", "Tag"};
}

const char* FileAttachmentIconPdfName(FILE_ATTACHMENT_ICON icon)
{
    return IconPdfName(icon, kFileAttachmentIconNames);
}

FILE_ATTACHMENT_ICON FileAttachmentIconFromPdfName(const std::string& name)
{
    return IconFromPdfName(name, kFileAttachmentIconNames, FILE_ATTACHMENT_ICON_PUSH_PIN);
}

} // namespace Annotations

FileAttachmentAnnotation::FileAttachmentAnnotation(std::shared_ptr<DOD::DAL::FileAttachment> annotation,
                                                   PdfDocument* document, QObject* parent)
    : IconMarkupAnnotation(std::move(annotation), document, parent, "KWB::Annotations::FILE_ATTACHMENT_ICON")
{
}

QString FileAttachmentAnnotation::GetFileName() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QString(), [&] {
        Handle();
        return Util::FromPDLU16(GetDODFileAttachment()->GetFileName());
    });
}

bool FileAttachmentAnnotation::Export(const QString& path, Error* error)
{
    return Annotations::ExportFile(GetDocument(), KWB_SITE, path, error, [&](const DOD::Util::U8String& target) {
        Handle();
        GetDODFileAttachment()->Export(target);
    });
}

void FileAttachmentAnnotation::SetFile(const QString& path)
{
    Annotations::EmbedFile(GetDocument(), KWB_SITE, path, [&](const DOD::Util::U16String& source) {
        Handle();
        GetDODFileAttachment()->SetFile(source);
    });
}

QSizeF FileAttachmentAnnotation::GetDefaultAP_BBox(Annotations::FILE_ATTACHMENT_ICON icon)
{
    switch (icon) {
    case Annotations::FILE_ATTACHMENT_ICON_GRAPH:
        return QSizeF(20, 20);
    case Annotations::FILE_ATTACHMENT_ICON_PAPERCLIP:
        return QSizeF(7, 17);
    case Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN:
        return QSizeF(14, 20);
    case Annotations::FILE_ATTACHMENT_ICON_TAG:
        return QSizeF(20, 16);
    }
    return QSizeF(-1, -1);
}

} // namespace KWB
} // namespace Corvanta
