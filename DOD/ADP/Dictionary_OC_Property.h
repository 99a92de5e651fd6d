#pragma once
// The optional-content properties of the document.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_OC_Property(F)

class Dictionary_OC_Property : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_OC_Property, DictionaryBase, CORVANTA_FIELDS_Dictionary_OC_Property)
};

using Dictionary_OC_PropertyPtr = Dictionary_OC_Property::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
