#pragma once
// One media player, named by its software identifier ("PID", required), with
// its must-honour and best-effort entries ("MH", "BE") held as read. /Type,
// when present, must be /MediaPlayerInfo; it is always written. A "PID" of
// another kind is kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_SoftwareIdentifier.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Stub.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Media_PlayerInfo(F)                                                                 \
    F(Dictionary_SoftwareIdentifierPtr, m_PID, "PID", Kit::Ref())                                                      \
    F(StubPtr, m_MH, "MH", Kit::Ref())                                                                                 \
    F(StubPtr, m_BE, "BE", Kit::Ref())

class Dictionary_Media_PlayerInfo : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Media_PlayerInfo, DictionaryBase, CORVANTA_FIELDS_Dictionary_Media_PlayerInfo,
                         Kit::TypeName("MediaPlayerInfo"))

    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
};

using Dictionary_Media_PlayerInfoPtr = Dictionary_Media_PlayerInfo::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
