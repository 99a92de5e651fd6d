#pragma once
// A named destination given as a dictionary: its "D" holds the explicit
// destination (an array read at once, or a reference bound unread). A "D"
// of another kind, or a direct array the destination refuses, is kept as
// read and written back, as is every other key ("SD" and private keys).
// No /Type is read or written.

#include "DOD/ADP/Destination.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Destination(F) F(DestinationPtr, m_D, "D", Kit::Ref())

class Dictionary_Destination : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Destination, DictionaryBase, CORVANTA_FIELDS_Dictionary_Destination)
};

using Dictionary_DestinationPtr = Dictionary_Destination::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
