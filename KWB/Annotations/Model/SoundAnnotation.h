#pragma once
// The model of a sound annotation: its icon (/Name) and its sound stream
// (/Sound).
// The constructor stores the library annotation and the document and
// touches nothing of the document (KWB/Annotations/Model/Annotation.h).

#include "KWB/Annotations/Model/IconMarkupAnnotation.h"

#include "DOD/DAL/Sound.h"

#include <QSizeF>

namespace Corvanta {
namespace KWB {
namespace Annotations {

// The icon, stored as /Name ("Speaker", "Mic", "Ear"); 3 is not used, 4 is
// what a missing, unknown or unreadable name reads as and is never written.
enum SOUND_ANNOTATION_ICON : qint32 {
    SOUND_ANNOTATION_ICON_SPEAKER = 0,
    SOUND_ANNOTATION_ICON_MIC = 1,
    SOUND_ANNOTATION_ICON_EAR = 2,
    SOUND_ANNOTATION_ICON_NONE = 4,
};

// The PDF name of the icon; null for NONE and values outside the table.
const char* SoundIconPdfName(SOUND_ANNOTATION_ICON icon);
// Exact, case-sensitive; NONE for every other name.
SOUND_ANNOTATION_ICON SoundIconFromPdfName(const std::string& name);

} // namespace Annotations

class SoundAnnotation
    : public IconMarkupAnnotation<SoundAnnotation, DOD::DAL::Sound, Annotations::SOUND_ANNOTATION_ICON,
                                  Annotations::SOUND_ANNOTATION_ICON_NONE, Annotations::SoundIconFromPdfName,
                                  Annotations::SoundIconPdfName> {
    Q_OBJECT
public:
    static constexpr const char* kSiteFile = "KWB/Annotations/Sound/sound";

    SoundAnnotation(std::shared_ptr<DOD::DAL::Sound> annotation, PdfDocument* document, QObject* parent = nullptr);
    ~SoundAnnotation() override = default;

    ANNOTATION_TYPE GetAnnotationType() const override { return ANNOT_SOUND; }
    std::shared_ptr<DOD::DAL::Sound> GetDODSound() const { return Typed<DOD::DAL::Sound>(); }

    // The stream's /CO as stored; empty without one (sounds embedded by
    // SetFile have none) or when it cannot be read.
    QString GetSoundCompressionFormat() const;
    // Writes the sound's bytes to `path`; true when written whole. A
    // failure is logged and leaves a file at the path as it was.
    bool ExportFile(const QString& path, Error* error = nullptr);
    // Embeds all bytes of the file at `path` as a new sound stream (/R
    // 44100); a file that cannot be read leaves the earlier sound. No
    // signal.
    void SetFile(const QString& path);

    // 20 by 20 points.
    static QSizeF DefaultSize();

signals:
    void IconTypeChanged(KWB::Annotations::SOUND_ANNOTATION_ICON icon);
};

using SoundAnnotationPtr = std::shared_ptr<SoundAnnotation>;

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::Annotations::SOUND_ANNOTATION_ICON)
