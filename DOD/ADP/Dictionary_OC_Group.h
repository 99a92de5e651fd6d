#pragma once
// An optional-content group: its name, its intent (a name, or an array of
// names) and its usage dictionary. "Type" is held as read and written back
// as it was (none when none was read); the reading constructor tests
// nothing. Create takes only a group: a dictionary whose /Type, when
// present, is /OCG, and which without /Type holds none of the membership
// keys (see OptionalContentKind.h), so that one object is never bound both
// as a group and as a membership dictionary.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_OC_Usage.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_OC_Group(F)                                                                         \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(TextStringPtr, m_Name, "Name", Kit::Ref())                                                                       \
    F(NamePtr, m_Intent, "Intent", Kit::Ref(Kit::Check))                                                               \
    F(Array<NamePtr>::Ptr, m_Intents, "Intent", Kit::Ref(Kit::Check))                                                  \
    F(Dictionary_OC_UsagePtr, m_Usage, "Usage", Kit::Ref())

class Dictionary_OC_Group : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OC_Group, DictionaryBase, CORVANTA_FIELDS_Dictionary_OC_Group)
    static bool OnAccept(Document& document, const COS::ConstObjectPtr& object);
};

using Dictionary_OC_GroupPtr = Dictionary_OC_Group::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
