#pragma once
// A destination given as a dictionary (its "D" holds the destination array).
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Destination(F)

class Dictionary_Destination : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Destination, DictionaryBase, CORVANTA_FIELDS_Dictionary_Destination)
};

using Dictionary_DestinationPtr = Dictionary_Destination::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
