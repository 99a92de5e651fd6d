#pragma once
// A rendition of a multimedia object.
// Its entries are kept as read and written back unchanged.
// Its /Type, when present, must be /Rendition; it is tested and kept as read.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Rendition(F)

class Dictionary_Rendition : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Rendition, DictionaryBase, CORVANTA_FIELDS_Dictionary_Rendition,
                         Kit::NameCheck("Type", "Rendition", false, false))
};

using Dictionary_RenditionPtr = Dictionary_Rendition::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
