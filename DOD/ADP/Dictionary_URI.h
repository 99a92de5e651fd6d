#pragma once
// The catalog's URI dictionary: the base against which relative URIs of the
// document's URI actions are resolved.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_URI(F) F(StringPtr, m_Base, "Base", Kit::Ref())

class Dictionary_URI : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_URI, DictionaryBase, CORVANTA_FIELDS_Dictionary_URI)
};

using Dictionary_URIPtr = Dictionary_URI::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
