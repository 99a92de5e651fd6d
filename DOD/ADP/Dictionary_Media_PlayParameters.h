#pragma once
// The play parameters of a media rendition: the players ("PL") and two sets
// of play settings, one that must be honoured ("MH") and one honoured as far
// as possible ("BE"). /Type, when present, must be /MediaPlayParams; it is
// always written.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Media_PlayParameters_MH_BE.h"
#include "DOD/ADP/Dictionary_Media_Players.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_PlayParameters(F)                                                             \
    F(Dictionary_Media_PlayersPtr, m_PL, "PL", Kit::Ref())                                                             \
    F(Dictionary_Media_PlayParameters_MH_BEPtr, m_MH, "MH", Kit::Ref())                                                \
    F(Dictionary_Media_PlayParameters_MH_BEPtr, m_BE, "BE", Kit::Ref())

class Dictionary_Media_PlayParameters : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Media_PlayParameters, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_Media_PlayParameters, Kit::TypeName("MediaPlayParams"))
};

using Dictionary_Media_PlayParametersPtr = Dictionary_Media_PlayParameters::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
