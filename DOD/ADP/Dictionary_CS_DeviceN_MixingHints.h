#pragma once
// The mixing hints of a DeviceN attributes dictionary: solidities, the
// printing order and dot-gain functions of the colorants.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Dictionary.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Function.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_CS_DeviceN_MixingHints(F)                                                           \
    F(Dictionary<NumberPtr>::Ptr, solidities, "Solidities", Kit::Ref())                                                \
    F(Array<NamePtr>::Ptr, printingOrder, "PrintingOrder", Kit::Ref())                                                 \
    F(Dictionary<FunctionPtr>::Ptr, dotGain, "DotGain", Kit::Ref())

class Dictionary_CS_DeviceN_MixingHints : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_CS_DeviceN_MixingHints, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_CS_DeviceN_MixingHints)
};

using Dictionary_CS_DeviceN_MixingHintsPtr = Dictionary_CS_DeviceN_MixingHints::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
