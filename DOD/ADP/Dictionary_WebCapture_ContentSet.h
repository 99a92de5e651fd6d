#pragma once
// A web capture content set.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_WebCapture_ContentSet(F)

class Dictionary_WebCapture_ContentSet : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_WebCapture_ContentSet, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_WebCapture_ContentSet)
};

using Dictionary_WebCapture_ContentSetPtr = Dictionary_WebCapture_ContentSet::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
