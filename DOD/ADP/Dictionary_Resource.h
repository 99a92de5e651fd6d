#pragma once
// The resource dictionary of a page, form, pattern or glyph.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Resource(F)

class Dictionary_Resource : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Resource, DictionaryBase, CORVANTA_FIELDS_Dictionary_Resource)
};

using Dictionary_ResourcePtr = Dictionary_Resource::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
