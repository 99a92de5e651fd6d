#pragma once
// The document-level URI dictionary (the base of relative URIs).
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_URI(F)

class Dictionary_URI : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_URI, DictionaryBase, CORVANTA_FIELDS_Dictionary_URI)
};

using Dictionary_URIPtr = Dictionary_URI::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
