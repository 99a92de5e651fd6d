#pragma once
// A software identifier of a media player.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_SoftwareIdentifier(F)

class Dictionary_SoftwareIdentifier : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_SoftwareIdentifier, DictionaryBase, CORVANTA_FIELDS_Dictionary_SoftwareIdentifier)
};

using Dictionary_SoftwareIdentifierPtr = Dictionary_SoftwareIdentifier::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
