#pragma once
// The model of a file-attachment annotation: its icon (/Name) and the file
// embedded through its /FS entry.
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/IconMarkupAnnotation.h"

#include "DOD/DAL/FileAttachment.h"

#include <QSizeF>

namespace Corvanta {
namespace KWB {
namespace Annotations {

// The icon, stored as /Name ("Graph", "Paperclip", "PushPin", "Tag").
enum FILE_ATTACHMENT_ICON : qint32 {
    FILE_ATTACHMENT_ICON_GRAPH = 0,
    FILE_ATTACHMENT_ICON_PAPERCLIP = 1,
    FILE_ATTACHMENT_ICON_PUSH_PIN = 2,
    FILE_ATTACHMENT_ICON_TAG = 3,
};

// The PDF name of the icon; null for a value outside the enumeration.
const char* FileAttachmentIconPdfName(FILE_ATTACHMENT_ICON icon);
// Exact, case-sensitive; PushPin for every other name.
FILE_ATTACHMENT_ICON FileAttachmentIconFromPdfName(const std::string& name);

} // namespace Annotations

class FileAttachmentAnnotation
    : public IconMarkupAnnotation<FileAttachmentAnnotation, DOD::DAL::FileAttachment, Annotations::FILE_ATTACHMENT_ICON,
                                  Annotations::FILE_ATTACHMENT_ICON_PUSH_PIN, Annotations::FileAttachmentIconFromPdfName,
                                  Annotations::FileAttachmentIconPdfName> {
    Q_OBJECT
public:
    static constexpr const char* kSiteFile = "KWB/Annotations/FileAttachment/fileattachment";

    FileAttachmentAnnotation(std::shared_ptr<DOD::DAL::FileAttachment> annotation, PdfDocument* document,
                             QObject* parent = nullptr);
    ~FileAttachmentAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_FILE_ATTACHMENT; }
    std::shared_ptr<DOD::DAL::FileAttachment> GetDODFileAttachment() const { return Typed<DOD::DAL::FileAttachment>(); }

    // GetIconType: PushPin for a missing, unknown or unreadable /Name.
    // The embedded file's name (/UF, /F, ...); empty without one.
    QString GetFileName() const;
    // Writes the embedded file to `path`; true when it was written whole. A
    // failure is logged and leaves a file at the path as it was.
    bool Export(const QString& path, Error* error = nullptr);
    // Embeds the file at `path` as the annotation's file, named by the
    // path's last component; a file that cannot be read leaves the earlier
    // one. No signal.
    void SetFile(const QString& path);

    // The default box of the icon in points; (-1, -1) for another value.
    static QSizeF GetDefaultAP_BBox(Annotations::FILE_ATTACHMENT_ICON icon);

signals:
    void IconTypeChanged(KWB::Annotations::FILE_ATTACHMENT_ICON icon);
};

using FileAttachmentAnnotationPtr = std::shared_ptr<FileAttachmentAnnotation>;

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::Annotations::FILE_ATTACHMENT_ICON)
