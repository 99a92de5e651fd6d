#pragma once
// The render mode dictionary of a 3D view.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_RenderMode(F)

class Dictionary_RenderMode : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_RenderMode, DictionaryBase, CORVANTA_FIELDS_Dictionary_RenderMode)
};

using Dictionary_RenderModePtr = Dictionary_RenderMode::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
