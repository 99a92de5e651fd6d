#pragma once
// The root of the document's logical structure tree; its /Type is required.
// Its entries are kept as read and written back unchanged.
// Its /Type must be /StructTreeRoot; it is tested and kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_StructureTreeRoot(F)

class Dictionary_StructureTreeRoot : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_StructureTreeRoot, DictionaryBase, CORVANTA_FIELDS_Dictionary_StructureTreeRoot,
                         Kit::NameCheck("Type", "StructTreeRoot", true, false))
};

using Dictionary_StructureTreeRootPtr = Dictionary_StructureTreeRoot::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
