#pragma once
// A usage application dictionary of an optional-content configuration.
// Its entries are kept as read and written back unchanged.

#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Kit/TypedClass.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_UsageApplication(F)

class Dictionary_UsageApplication : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_UsageApplication, DictionaryBase, CORVANTA_FIELDS_Dictionary_UsageApplication)
};

using Dictionary_UsageApplicationPtr = Dictionary_UsageApplication::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
