#pragma once
// One set of play settings of a media rendition, must-honour or best-effort:
// the volume ("V", a percentage), whether the player shows its controller
// ("C"), the fit mode ("F"), the duration ("D"), whether play starts by
// itself ("A") and the repeat count ("RC", 0 for ever). Nothing is
// defaulted or range-checked: a key is written when its member is set. No
// /Type is tested or written.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Media_Duration.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_PlayParameters_MH_BE(F)                                                       \
    F(IntegerPtr, m_V, "V", Kit::Ref())                                                                                \
    F(Boolean::Ptr, m_C, "C", Kit::Ref())                                                                              \
    F(IntegerPtr, m_F, "F", Kit::Ref())                                                                                \
    F(Dictionary_Media_DurationPtr, m_D, "D", Kit::Ref())                                                              \
    F(Boolean::Ptr, m_A, "A", Kit::Ref())                                                                              \
    F(NumberPtr, m_RC, "RC", Kit::Ref())

class Dictionary_Media_PlayParameters_MH_BE : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Media_PlayParameters_MH_BE, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_Media_PlayParameters_MH_BE)
};

using Dictionary_Media_PlayParameters_MH_BEPtr = Dictionary_Media_PlayParameters_MH_BE::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
