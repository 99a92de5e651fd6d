#pragma once
// A rendition: a media rendition (a media clip with play and screen
// parameters, "S" /MR) or a selector rendition (an ordered list of
// alternative renditions under "R", "S" /SR). /Type, when present, must be
// /Rendition; it is always written. "S" is required; a selector rendition
// without "R" is damaged. The keys of the other subtype are not held but kept
// as read. The renditions of a selector given by reference are bound unread,
// so a selector that lists itself, directly or through others, loads and
// saves without following the loop.
//
// Written order: /Type, "S", "C", "P", "SP" (media) or "R" (selector), then
// "N", "MH", "BE", then the kept keys.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_MediaClip.h"
#include "DOD/ADP/Dictionary_Media_PlayParameters.h"
#include "DOD/ADP/Dictionary_Media_ScreenParameters.h"
#include "DOD/ADP/Dictionary_Rendition_MH_BE.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Dictionary_Rendition;
using RenditionArray = Array<Memory::SwapablePtr<Dictionary_Rendition>>;

// "N", "MH" and "BE" are read by the list and written by OnSave, after the
// keys of the subtype.
#define CORVANTA_FIELDS_Dictionary_Rendition(F)                                                                        \
    F(Subtype, m_Subtype, "S", Kit::Enum(MEDIA, kSubtypes, Kit::Strict | Kit::Required | Kit::Always))                 \
    F(TextStringPtr, m_N, "N", Kit::Ref(Kit::ReadOnly))                                                                \
    F(Dictionary_Rendition_MH_BEPtr, m_MH, "MH", Kit::Ref(Kit::ReadOnly))                                              \
    F(Dictionary_Rendition_MH_BEPtr, m_BE, "BE", Kit::Ref(Kit::ReadOnly))

class Dictionary_Rendition : public DictionaryBase {
public:
    enum Subtype : std::int32_t { MEDIA = 0, SELECTOR = 1 };
    static constexpr Kit::EnumName<Subtype> kSubtypes[] = {{"MR", MEDIA}, {"SR", SELECTOR}};

    CORVANTA_TYPED_CLASS(Dictionary_Rendition, DictionaryBase, CORVANTA_FIELDS_Dictionary_Rendition,
                         Kit::TypeName("Rendition"))

    // Media rendition.
    Dictionary_MediaClipPtr m_C;
    Dictionary_Media_PlayParametersPtr m_P;
    Dictionary_Media_ScreenParametersPtr m_SP;
    // Selector rendition.
    RenditionArray::Ptr m_R;

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
    void OnSave(COS::Object& out) const;
};

using Dictionary_RenditionPtr = Dictionary_Rendition::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
