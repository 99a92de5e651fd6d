#pragma once
// An optional-content membership dictionary.
// Its entries are kept as read and written back unchanged.
// Its /Type, when present, must be /OCMD. A dictionary without /Type is taken
// only when it holds "OCGs", "P" or "VE"; any other is an optional-content
// group, so that one object is never read as both.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_OC_Membership(F)

class Dictionary_OC_Membership : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OC_Membership, DictionaryBase, CORVANTA_FIELDS_Dictionary_OC_Membership,
                         Kit::NameCheck("Type", "OCMD", false, false))
    static bool OnAccept(Document& document, const COS::ConstObjectPtr& object);
};

using Dictionary_OC_MembershipPtr = Dictionary_OC_Membership::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
