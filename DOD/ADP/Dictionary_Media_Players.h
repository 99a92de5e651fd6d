#pragma once
// The players of a media object: those that must be used ("MU"), those that
// may be ("A") and those that must not be ("NU"). /Type, when present, must
// be /MediaPlayers; it is always written. A list element that is no player
// information (another kind, or a direct one without "PID") is kept as read
// in its place.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Media_PlayerInfo.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_Players(F)                                                                    \
    F(Array<Dictionary_Media_PlayerInfoPtr>::Ptr, m_MU, "MU", Kit::Ref())                                              \
    F(Array<Dictionary_Media_PlayerInfoPtr>::Ptr, m_A, "A", Kit::Ref())                                                \
    F(Array<Dictionary_Media_PlayerInfoPtr>::Ptr, m_NU, "NU", Kit::Ref())

class Dictionary_Media_Players : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Media_Players, DictionaryBase, CORVANTA_FIELDS_Dictionary_Media_Players,
                         Kit::TypeName("MediaPlayers"))
};

using Dictionary_Media_PlayersPtr = Dictionary_Media_Players::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
