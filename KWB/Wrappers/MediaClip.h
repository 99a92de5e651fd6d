#pragma once
// Media clips: the media a rendition plays. Clip data names an embedded
// file with its MIME type and the permission to write it to a temporary
// file; a clip section is a part of another clip (nothing of it is offered).
//
// Wrappers over clips of a document read them under the document's lock and
// never let a failure out (logged, neutral value). A clip built from values
// has no document and takes no lock; its library object is new.

#include "DOD/DAL/MediaClip.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Corvanta {
namespace KWB {

class EmbedFile;
class PdfDocument;

namespace DODWrappers {
// When a player may write the media to a temporary file (/P /TF).
enum TemporaryFile : qint32 {
    TEMPNEVER = 0,
    TEMPEXTRACT = 1,
    TEMPACCESS = 2,
    TEMPALWAYS = 3,
};
} // namespace DODWrappers

class MediaClip : public QObject {
    Q_OBJECT
public:
    explicit MediaClip(QObject* parent);
    MediaClip(std::shared_ptr<DOD::DAL::MediaClip> clip, PdfDocument* document, QObject* parent);
    ~MediaClip() override;

    // 1 for media data, 2 for a section, 0 here.
    virtual int GetMediaClipType() const { return 0; }
    QString GetName() const;

    std::shared_ptr<DOD::DAL::MediaClip> GetDODMediaClip() const { return m_clip; }
    PdfDocument* GetDocument() const { return m_document; }

protected:
    PdfDocument* m_document = nullptr;
    std::shared_ptr<DOD::DAL::MediaClip> m_clip;
};

class MediaClipData : public MediaClip {
    Q_OBJECT
public:
    // A new library clip over the embedded file that `file` wraps; a library
    // refusal (no embedded file) passes to the caller.
    MediaClipData(EmbedFile* file, const QString& name, const QString& mimeType,
                  DODWrappers::TemporaryFile permission, QObject* parent);
    MediaClipData(std::shared_ptr<DOD::DAL::MediaClipData> clip, PdfDocument* document, QObject* parent);

    int GetMediaClipType() const override { return 1; }
    QString GetFileName() const;
    QString GetMimeData() const;
    DODWrappers::TemporaryFile GetMediaPermmission() const;
    // Writes the embedded media to `path` (the library writes beside it and
    // renames, so a failed export leaves what was there); false when nothing
    // was written (logged).
    bool ExportEmbedFile(const QString& path);

private:
    std::shared_ptr<DOD::DAL::MediaClipData> m_data;
};

class MediaClipSection : public MediaClip {
public:
    MediaClipSection(std::shared_ptr<DOD::DAL::MediaClipSection> clip, PdfDocument* document, QObject* parent);

    int GetMediaClipType() const override { return 2; }

private:
    std::shared_ptr<DOD::DAL::MediaClipSection> m_section;
};

} // namespace KWB
} // namespace Corvanta
