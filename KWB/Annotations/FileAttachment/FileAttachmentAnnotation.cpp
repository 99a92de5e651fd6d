/*
 * Maps the icon, file name and embedded file of a file attachment between Qt types and the library
 * annotation. Icons cross that border as PDF names, looked up in one table for both directions.
 * Each access to the library object sits in a lambda that calls Handle() first and is run by a
 * helper given the document and the call site. Default icon sizes are fixed numbers and need no
 * document.
 */
#include "KWB/Annotations/FileAttachment/FileAttachmentAnnotation.h"

#include "KWB/Annotations/AnnotationModels.h"
#include "KWB/Annotations/FileAttachment/EmbeddedFileSupport.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/FileAttachment/fileattachment")

namespace Annotations {

namespace {
// Indexed directly by the enum value, so its order must match FILE_ATTACHMENT_ICON from GRAPH to
// TAG.
const char* const kFileAttachmentIconNames[] = {"Graph", "Paperclip", "PushPin", "Tag"};
}

const char* FileAttachmentIconPdfName(FILE_ATTACHMENT_ICON icon)
{
    // The range check comes before the index, so a value cast from a stray integer yields nullptr
    // and does not read outside the table.
    return icon >= FILE_ATTACHMENT_ICON_GRAPH && icon <= FILE_ATTACHMENT_ICON_TAG ? kFileAttachmentIconNames[icon]
                                                                                   : nullptr;
}

FILE_ATTACHMENT_ICON FileAttachmentIconFromPdfName(const std::string& name)
{
    for (int i = FILE_ATTACHMENT_ICON_GRAPH; i <= FILE_ATTACHMENT_ICON_TAG; ++i)
        if (name == kFileAttachmentIconNames[i])
            return FILE_ATTACHMENT_ICON(i);
    // The comparison is case-sensitive: "graph", an empty name or a custom one all read as the
    // push pin.
    return FILE_ATTACHMENT_ICON_PUSH_PIN;
}

} // namespace Annotations

FileAttachmentAnnotation::FileAttachmentAnnotation(std::shared_ptr<DOD::DAL::FileAttachment> annotation,
                                                   PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
    // The static runs the registration once, at the first construction; Qt finds the argument type
    // of a queued signal by this name.
    static const int iconType =
        qRegisterMetaType<Annotations::FILE_ATTACHMENT_ICON>("KWB::Annotations::FILE_ATTACHMENT_ICON");
    (void)iconType;
}

Annotations::FILE_ATTACHMENT_ICON FileAttachmentAnnotation::GetIconType() const
{
    // The push pin given here is also the result for an unknown name, so callers cannot tell
    // either from a real push pin.
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN, [&] {
        Handle();
        return Annotations::FileAttachmentIconFromPdfName(GetDODFileAttachment()->GetIcon());
    });
}

void FileAttachmentAnnotation::SetIconType(Annotations::FILE_ATTACHMENT_ICON icon, bool emitIfUnchanged)
{
    // The current icon is read before the helper is entered. The PDF name is nullptr when the icon
    // lies outside the enum.
    Annotations::SetIconHabit(
        GetDocument(), KWB_SITE, GetIconType(), icon, emitIfUnchanged, Annotations::FileAttachmentIconPdfName(icon),
        [&](const std::string& name) {
            Handle();
            GetDODFileAttachment()->SetIcon(name);
        },
        [&](Annotations::FILE_ATTACHMENT_ICON value) { emit IconTypeChanged(value); });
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
    // The source path reaches the library as UTF-16, whereas Export hands over its target as
    // UTF-8.
    Annotations::EmbedFile(GetDocument(), KWB_SITE, path, [&](const DOD::Util::U16String& source) {
        Handle();
        GetDODFileAttachment()->SetFile(source);
    });
}

void FileAttachmentAnnotation::MoveAnnotation(QPointF offset)
{
    Annotations::MoveRectangle(*this, offset);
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
    // Reached only by a value outside the four icons; QSizeF::isValid() is false for this size.
    return QSizeF(-1, -1);
}

} // namespace KWB
} // namespace Corvanta
