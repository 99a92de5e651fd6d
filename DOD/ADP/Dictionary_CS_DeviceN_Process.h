#pragma once
// The process dictionary of a DeviceN attributes dictionary: the process
// colour space and the names of its components.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// The colour space is read at once (check): a reference that leads to
// neither a name nor an array leaves it empty.
#define CORVANTA_FIELDS_Dictionary_CS_DeviceN_Process(F)                                                               \
    F(ColorSpacePtr, colorSpace, "ColorSpace", Kit::Ref(Kit::Check))                                                   \
    F(Array<NamePtr>::Ptr, components, "Components", Kit::Ref())

class Dictionary_CS_DeviceN_Process : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_CS_DeviceN_Process, DictionaryBase, CORVANTA_FIELDS_Dictionary_CS_DeviceN_Process)
};

using Dictionary_CS_DeviceN_ProcessPtr = Dictionary_CS_DeviceN_Process::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
