#pragma once
// The projection dictionary of a 3D view.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_Projection(F)

class Dictionary_Projection : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_Projection, DictionaryBase, CORVANTA_FIELDS_Dictionary_Projection)
};

using Dictionary_ProjectionPtr = Dictionary_Projection::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
