#include "DOD/DAL/Rendition.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

Rendition::Ptr Rendition::Create(ADP::Dictionary_RenditionPtr dictionary, Core::Ptr core)
{
    if (dictionary.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    ADP::Dictionary_Rendition::Subtype kind;
    {
        ADP::Memory::AutoLockPtr pin(dictionary);
        kind = dictionary->m_Subtype;
    }
    switch (kind) {
    case ADP::Dictionary_Rendition::SELECTOR:
        return std::make_shared<SelectorRendition>(dictionary, core);
    case ADP::Dictionary_Rendition::MEDIA:
        return std::make_shared<MediaRendition>(dictionary, core);
    }
    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(kind));
}

Rendition::Rendition(ADP::Dictionary_Rendition::Subtype type, const Util::U16String& name) : m_type(type), m_name(name)
{
}

Rendition::Rendition(ADP::Dictionary_Rendition::Subtype type, ADP::Dictionary_RenditionPtr dictionary, Core::Ptr core)
    : m_core(std::move(core)), m_dictionary(std::move(dictionary)), m_type(type)
{
    if (m_dictionary.IsEmpty() || !m_core)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

Rendition::Rendition(ADP::Dictionary_Rendition::Subtype type, const Util::U16String& name,
                     ADP::Dictionary_RenditionPtr dictionary, Core::Ptr core)
    : m_core(std::move(core)), m_dictionary(std::move(dictionary)), m_type(type), m_name(name)
{
    if (m_dictionary.IsEmpty() || !m_core)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

Rendition::~Rendition() = default;

ADP::Dictionary_Rendition::Subtype Rendition::GetRenditionType() const
{
    if (m_dictionary.IsEmpty())
        return m_type;
    ADP::Memory::AutoLockPtr pin(m_dictionary);
    return m_dictionary->m_Subtype;
}

Util::U16String Rendition::GetName() const
{
    if (m_dictionary.IsEmpty())
        return m_name;
    ADP::Memory::AutoLockPtr pin(m_dictionary);
    return m_dictionary->m_N.IsEmpty() ? Util::U16String() : m_dictionary->m_N->Value;
}

// --- MediaRendition -----------------------------------------------------------------------------------

MediaRendition::MediaRendition(const Util::U16String& name, WindowType window, MediaClip::Ptr clip)
    : Rendition(ADP::Dictionary_Rendition::MEDIA, name), m_window(window)
{
    if (!clip || window < Floating || window > Unspecified)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_clip = ADP::Dictionary_MediaClipPtr(new ADP::Dictionary_MediaClip());
    m_clip->m_S = clip->GetMediaType();
    if (clip->GetMediaType() != ADP::Dictionary_MediaClip::DATA)
        return;
    const auto& data = static_cast<const MediaClipData&>(*clip);
    ADP::Dictionary_MediaClip::SMCD& out = m_clip->m_MCD;
    out.m_CT.Reset(new ADP::String(data.GetMimeData()));
    out.m_P.Reset(new ADP::Dictionary_Media_Permissions());
    out.m_P->m_TF = data.GetMediaPermission();
    out.m_D = data.GetFileSpecification();
}

MediaRendition::MediaRendition(ADP::Dictionary_RenditionPtr dictionary, Core::Ptr core)
    : Rendition(ADP::Dictionary_Rendition::MEDIA, std::move(dictionary), std::move(core))
{
    ADP::Memory::AutoLockPtr pin(m_dictionary);
    m_clip = m_dictionary->m_C;
    const ADP::Dictionary_Media_ScreenParametersPtr sp = m_dictionary->m_SP;
    if (sp.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr spPin(sp);
    const ADP::Dictionary_Media_ScreenParameters_MH_BEPtr be = sp->m_BE;
    if (be.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr bePin(be);
    if (be->m_W.IsEmpty())
        return;
    const long long w = be->m_W->Value;
    if (w >= Floating && w <= AnnotationRect)
        m_window = static_cast<WindowType>(w);
}

MediaClip::Ptr MediaRendition::GetMediaClip() const
{
    return MediaClip::Create(m_clip, m_core);
}

// --- SelectorRendition --------------------------------------------------------------------------------

SelectorRendition::SelectorRendition(ADP::Dictionary_RenditionPtr dictionary, Core::Ptr core)
    : Rendition(ADP::Dictionary_Rendition::SELECTOR, std::move(dictionary), std::move(core))
{
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
