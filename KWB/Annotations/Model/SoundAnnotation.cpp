#include "KWB/Annotations/Model/SoundAnnotation.h"

#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE(SoundAnnotation::kSiteFile)

namespace Annotations {

namespace {
const char* const kSoundIconNames[] = {"Speaker", "Mic", "Ear"};
}

const char* SoundIconPdfName(SOUND_ANNOTATION_ICON icon)
{
    return IconPdfName(icon, kSoundIconNames);
}

SOUND_ANNOTATION_ICON SoundIconFromPdfName(const std::string& name)
{
    return IconFromPdfName(name, kSoundIconNames, SOUND_ANNOTATION_ICON_NONE);
}

} // namespace Annotations

SoundAnnotation::SoundAnnotation(std::shared_ptr<DOD::DAL::Sound> annotation, PdfDocument* document, QObject* parent)
    : IconMarkupAnnotation(std::move(annotation), document, parent, "KWB::Annotations::SOUND_ANNOTATION_ICON")
{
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

QSizeF SoundAnnotation::DefaultSize()
{
    return QSizeF(20, 20);
}

} // namespace KWB
} // namespace Corvanta
