#pragma once
// The typed file-attachment annotation: an icon (/Name) and a file carried
// in its file spec (/FS, the data in /EF).
//
// Embedding keeps the file's name: /UF holds it as given, /F an ASCII form
// of it. Exporting never destroys the file at the target (see
// ExportEmbeddedData).
//
// Every operation fails with ERR_OBJ_NOT_SUPPORTED_OPERATION on a
// dictionary of another subtype.

#include "DOD/DAL/Attachment.h"
#include "DOD/DAL/MarkupAnnotation.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

class FileAttachment : public MarkupAnnotation {
public:
    using Ptr = std::shared_ptr<FileAttachment>;

    FileAttachment(ADP::Dictionary_AnnotationPtr annotation, ADP::Dictionary_PagePtr page, Core::Ptr core);
    ~FileAttachment() override;

    // /Name without surrounding white space; ERR_NOT_INITIALIZED when
    // absent. The setter stores any name, drops /AP and stamps /M.
    Std::String GetIcon() const;
    void SetIcon(const Std::String& name);
    // The file's name: /UF, /F, /Mac, /Unix of /FS, the first present.
    // ERR_NOT_INITIALIZED without /FS or without any of them.
    Util::U16String GetFileName() const;
    // The file's bytes: the first of /UF, /F, /Mac, /Unix of /EF that holds
    // any; empty when none does. ERR_NOT_INITIALIZED without /FS,
    // ERR_INCONSISTENCY without /EF.
    Std::String GetFileStreamContent() const;
    // Writes the file's bytes as the file at `path`.
    void Export(const Util::U8String& path);
    // Embeds the file at `path` (its last path component names it), with
    // /Params /Size. The file is read before anything changes
    // (ERR_FILE_OPEN when it cannot be). A catalog without /Names or
    // /EmbeddedFiles gets empty ones. /M, /AP and /Name stay.
    void SetFile(Util::U16String path);
    // Embeds `data` under `name`; stamps /M.
    void SetFileStream(Util::U16String name, Std::String data);

private:
    const ADP::Dictionary_Annotation::FileAttachment& ReadPart() const;
    ADP::Dictionary_Annotation::FileAttachment& WritePart();
    // Makes /FS a new file spec of `name` holding `stream`.
    void Embed(const Util::U16String& name, ADP::Stream_FilePtr stream);
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
