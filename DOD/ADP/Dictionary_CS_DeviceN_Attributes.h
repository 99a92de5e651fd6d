#pragma once
// The attributes dictionary of a DeviceN colour space: its subtype, the
// colour spaces of single colorants, the process dictionary and the mixing
// hints. Kept so that they survive reading and saving; nothing interprets
// them.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_CS_DeviceN_MixingHints.h"
#include "DOD/ADP/Dictionary_CS_DeviceN_Process.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_CS_DeviceN_Attributes(F)                                                            \
    F(NamePtr, subtype, "Subtype", Kit::Ref())                                                                         \
    F(Dictionary<ColorSpacePtr>::Ptr, colorants, "Colorants", Kit::Ref())                                              \
    F(Dictionary_CS_DeviceN_ProcessPtr, process, "Process", Kit::Ref())                                                \
    F(Dictionary_CS_DeviceN_MixingHintsPtr, mixingHints, "MixingHints", Kit::Ref())

class Dictionary_CS_DeviceN_Attributes : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_CS_DeviceN_Attributes, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_CS_DeviceN_Attributes)
};

using Dictionary_CS_DeviceN_AttributesPtr = Dictionary_CS_DeviceN_Attributes::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
