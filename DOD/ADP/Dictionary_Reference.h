#pragma once
// The reference dictionary of a reference XObject.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Reference(F)

class Dictionary_Reference : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Reference, DictionaryBase, CORVANTA_FIELDS_Dictionary_Reference)
};

using Dictionary_ReferencePtr = Dictionary_Reference::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
