#pragma once
// An optional-content membership dictionary: the groups it depends on (one
// group, or an array of groups), its visibility policy and its visibility
// expression (held untyped). "Type" is held as read and written back as it
// was; the reading constructor tests nothing. Create takes only a membership
// dictionary: /Type, when present, must be /OCMD, and without /Type it must
// hold "OCGs", "P" or "VE" (see OptionalContentKind.h), so that one object
// is never bound both as a group and as a membership dictionary.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_OC_Group.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Stub.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_OC_Membership(F)                                                                    \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(Dictionary_OC_GroupPtr, m_OCG, "OCGs", Kit::Ref(Kit::Check))                                                     \
    F(Array<Dictionary_OC_GroupPtr>::Ptr, m_OCGs, "OCGs", Kit::Ref(Kit::Check))                                        \
    F(NamePtr, m_P, "P", Kit::Ref())                                                                                   \
    F(StubPtr, m_VE, "VE", Kit::Ref())

class Dictionary_OC_Membership : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OC_Membership, DictionaryBase, CORVANTA_FIELDS_Dictionary_OC_Membership)
    static bool OnAccept(Document& document, const COS::ConstObjectPtr& object);
};

using Dictionary_OC_MembershipPtr = Dictionary_OC_Membership::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
