#pragma once
// Telling an optional-content membership dictionary from a group when its
// /Type is missing: a membership dictionary names its groups ("OCGs"), its
// policy ("P") or its visibility expression ("VE").

#include "DOD/COS/Object.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Detail {

inline bool HasMembershipKeys(const COS::Object& dictionary)
{
    return dictionary.dictionary.Get("OCGs") || dictionary.dictionary.Get("P") || dictionary.dictionary.Get("VE");
}

} // namespace Detail
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
