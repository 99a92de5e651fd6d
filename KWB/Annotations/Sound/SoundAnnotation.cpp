#include "KWB/Annotations/Sound/SoundAnnotation.h"

#include "KWB/Annotations/AnnotationModels.h"
#include "KWB/Annotations/FileAttachment/EmbeddedFileSupport.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Annotations/Sound/sound")

namespace Annotations {

namespace {
const char* const kSoundIconNames[] = {"Speaker", "Mic", "Ear"};
}

const char* SoundIconPdfName(SOUND_ANNOTATION_ICON icon)
{
    return icon >= SOUND_ANNOTATION_ICON_SPEAKER && icon <= SOUND_ANNOTATION_ICON_EAR ? kSoundIconNames[icon]
                                                                                       : nullptr;
}

SOUND_ANNOTATION_ICON SoundIconFromPdfName(const std::string& name)
{
    for (int i = SOUND_ANNOTATION_ICON_SPEAKER; i <= SOUND_ANNOTATION_ICON_EAR; ++i)
        if (name == kSoundIconNames[i])
            return SOUND_ANNOTATION_ICON(i);
    return SOUND_ANNOTATION_ICON_NONE;
}

} // namespace Annotations

SoundAnnotation::SoundAnnotation(std::shared_ptr<DOD::DAL::Sound> annotation, PdfDocument* document, QObject* parent)
    : MarkupAnnotation(std::move(annotation), document, parent)
{
    static const int iconType =
        qRegisterMetaType<Annotations::SOUND_ANNOTATION_ICON>("KWB::Annotations::SOUND_ANNOTATION_ICON");
    (void)iconType;
}

Annotations::SOUND_ANNOTATION_ICON SoundAnnotation::GetIconType() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, Annotations::SOUND_ANNOTATION_ICON_NONE, [&] {
        Handle();
        return Annotations::SoundIconFromPdfName(GetDODSound()->GetIcon());
    });
}

void SoundAnnotation::SetIconType(Annotations::SOUND_ANNOTATION_ICON icon, bool emitIfUnchanged)
{
    Annotations::SetIconHabit(
        GetDocument(), KWB_SITE, GetIconType(), icon, emitIfUnchanged, Annotations::SoundIconPdfName(icon),
        [&](const std::string& name) {
            Handle();
            GetDODSound()->SetIcon(name);
        },
        [&](Annotations::SOUND_ANNOTATION_ICON value) { emit IconTypeChanged(value); });
}

QString SoundAnnotation::GetSoundCompressionFormat() const
{
    return Wrappers::Guarded(GetDocument(), KWB_SITE, nullptr, QString(), [&] {
        Handle();
        return Util::FromPDLU8(GetDODSound()->GetSoundCompressionFormat());
    });
}

bool SoundAnnotation::ExportFile(const QString& path, Error* error)
{
    return Annotations::ExportFile(GetDocument(), KWB_SITE, path, error, [&](const DOD::Util::U8String& target) {
        Handle();
        GetDODSound()->ExportSound(target);
    });
}

void SoundAnnotation::SetFile(const QString& path)
{
    // The library keeps no use for the extension; it is handed on as is.
    const DOD::Util::U8String extension = Util::ToPDLU8(path.split(QLatin1Char('.')).last());
    Annotations::EmbedFile(GetDocument(), KWB_SITE, path, [&](const DOD::Util::U16String& source) {
        Handle();
        GetDODSound()->SetFile(source, extension);
    });
}

void SoundAnnotation::MoveAnnotation(QPointF offset)
{
    Annotations::MoveRectangle(*this, offset);
}

QSizeF SoundAnnotation::DefaultSize()
{
    return QSizeF(20, 20);
}

} // namespace KWB
} // namespace Corvanta
