#pragma once
// The outline dictionary, the root of the document's bookmarks.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Outline(F)

class Dictionary_Outline : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Outline, DictionaryBase, CORVANTA_FIELDS_Dictionary_Outline)
};

using Dictionary_OutlinePtr = Dictionary_Outline::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
