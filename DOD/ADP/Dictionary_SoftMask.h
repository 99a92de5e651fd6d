#pragma once
// A soft-mask dictionary of a graphics state.
// Its entries are kept as read and written back unchanged.
// Its /Type, when present, must be /Mask; it is tested and kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_SoftMask(F)

class Dictionary_SoftMask : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_SoftMask, DictionaryBase, CORVANTA_FIELDS_Dictionary_SoftMask,
                         Kit::NameCheck("Type", "Mask", false, false))
};

using Dictionary_SoftMaskPtr = Dictionary_SoftMask::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
