#pragma once
// An action.
// Its entries are kept as read and written back unchanged.
// Its /Type, when present, must be /Action; it is tested and kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Action(F)

class Dictionary_Action : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Action, DictionaryBase, CORVANTA_FIELDS_Dictionary_Action,
                         Kit::NameCheck("Type", "Action", false, false))
};

using Dictionary_ActionPtr = Dictionary_Action::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
