/*
 * Gives Qt callers access to the library's rendition objects. The base class reads the name
 * through m_rendition, while the derived classes keep a second, typed pointer to the same object.
 * A rendition taken from a document is read through Wrappers::Guarded with that document; one
 * built from values has a null document and remembers its clip itself.
 */
#include "KWB/Wrappers/Rendition.h"

#include "KWB/Util/Model/StringConversions.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/MediaClip.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

#define KWB_SITE KWB_CALL_SITE("KWB/Wrappers/rendition")

Rendition::Rendition(QObject* parent) : QObject(parent) {}

Rendition::Rendition(std::shared_ptr<DOD::DAL::Rendition> rendition, PdfDocument* document, QObject* parent)
    : QObject(parent), m_document(document), m_rendition(std::move(rendition))
{
}

Rendition::~Rendition() = default;

QString Rendition::GetName() const
{
    if (!m_rendition)
        return QString();
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, QString(),
                             [&] { return Util::FromPDLU16(m_rendition->GetName()); });
}

MediaRendition::MediaRendition(MediaClip* clip, const QString& name, DODWrappers::WindowType windowType,
                               QObject* parent)
    : Rendition(parent)
{
    // Set first because the library object below is built from it. Nothing here catches, so an
    // exception from the library leaves the constructor.
    m_valueClip = clip ? clip->GetDODMediaClip() : std::shared_ptr<DOD::DAL::MediaClip>();
    m_media = std::make_shared<DOD::DAL::MediaRendition>(
        Util::ToPDLU16(name), DOD::DAL::MediaRendition::WindowType(windowType), m_valueClip);
    // The base was built with a parent only; without this GetName would return an empty string.
    m_rendition = m_media;
}

// Bases are initialised before members, so the base copies the pointer before m_media takes it
// over.
MediaRendition::MediaRendition(std::shared_ptr<DOD::DAL::MediaRendition> rendition, PdfDocument* document,
                               QObject* parent)
    : Rendition(rendition, document, parent), m_media(std::move(rendition))
{
}

MediaClip* MediaRendition::GetMediaClip() const
{
    if (!m_media)
        return nullptr;
    auto* self = const_cast<MediaRendition*>(this);
    const std::shared_ptr<DOD::DAL::MediaClip> clip =
        m_valueClip ? m_valueClip
                    : Wrappers::Guarded(m_document, KWB_SITE, nullptr, std::shared_ptr<DOD::DAL::MediaClip>(),
                                        [&] { return m_media->GetMediaClip(); });
    if (!clip)
        return nullptr;
    // The type picks the wrapper and the cast confirms it: if they disagree, the result is null
    // rather than a wrapper around an empty pointer.
    switch (clip->GetMediaType()) {
    case DOD::ADP::Dictionary_MediaClip::DATA:
        if (auto data = std::dynamic_pointer_cast<DOD::DAL::MediaClipData>(clip))
            return new MediaClipData(std::move(data), m_document, self);
        return nullptr;
    case DOD::ADP::Dictionary_MediaClip::SECTION:
        if (auto section = std::dynamic_pointer_cast<DOD::DAL::MediaClipSection>(clip))
            return new MediaClipSection(std::move(section), m_document, self);
        return nullptr;
    default: return nullptr;
    }
}

DODWrappers::WindowType MediaRendition::GetBestEffortWindowType() const
{
    if (!m_media)
        return DODWrappers::HIDDEN;
    return Wrappers::Guarded(m_document, KWB_SITE, nullptr, DODWrappers::HIDDEN, [&] {
        const auto window = m_media->GetBestEffortWindowType();
        // The cast below goes by number, so a value outside this range would become a WindowType
        // without a name; it reads as HIDDEN.
        if (window < DOD::DAL::MediaRendition::Floating || window > DOD::DAL::MediaRendition::AnnotationRect)
            return DODWrappers::HIDDEN;
        return DODWrappers::WindowType(window);
    });
}

SelectorRendition::SelectorRendition(std::shared_ptr<DOD::DAL::SelectorRendition> rendition, PdfDocument* document,
                                     QObject* parent)
    : Rendition(rendition, document, parent), m_selector(std::move(rendition))
{
}

} // namespace KWB
} // namespace Corvanta
