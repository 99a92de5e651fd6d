#pragma once
// An optional-content group.
// Its entries are kept as read and written back unchanged.
// Its /Type, when present, must be /OCG. A dictionary without /Type that holds
// "OCGs", "P" or "VE" is a membership dictionary and is not taken, so that
// one object is never read as both.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_OC_Group(F)

class Dictionary_OC_Group : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OC_Group, DictionaryBase, CORVANTA_FIELDS_Dictionary_OC_Group,
                         Kit::NameCheck("Type", "OCG", false, false))
    static bool OnAccept(Document& document, const COS::ConstObjectPtr& object);
};

using Dictionary_OC_GroupPtr = Dictionary_OC_Group::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
