#pragma once
// The must-honour or best-effort entries of a media clip section: where the
// section begins ("B") and ends ("E") in the clip it is taken from. No /Type
// is tested or written.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_MediaOffset.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_ClipSection_MH_BE(F)                                                          \
    F(Dictionary_MediaOffsetPtr, m_B, "B", Kit::Ref())                                                                 \
    F(Dictionary_MediaOffsetPtr, m_E, "E", Kit::Ref())

class Dictionary_Media_ClipSection_MH_BE : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Media_ClipSection_MH_BE, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_Media_ClipSection_MH_BE)
};

using Dictionary_Media_ClipSection_MH_BEPtr = Dictionary_Media_ClipSection_MH_BE::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
