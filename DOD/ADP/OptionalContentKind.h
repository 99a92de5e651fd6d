#pragma once
// Telling an optional-content membership dictionary from a group. Holders
// ("OC" of XObjects, annotations and fields) offer one value to both
// classes; each class's Create takes only its own kind, so one object is
// never bound to both. A /Type decides when present (/OCG or /OCMD); without
// one, a membership dictionary names its groups ("OCGs"), its policy ("P")
// or its visibility expression ("VE"), and anything else is a group.

#include "DOD/ADP/Forward.h"
#include "DOD/ADP/Values.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Detail {

inline bool HasMembershipKeys(const COS::Object& dictionary)
{
    return dictionary.dictionary.Get("OCGs") || dictionary.dictionary.Get("P") || dictionary.dictionary.Get("VE");
}

// Whether `dictionary` is of the optional-content kind whose /Type is
// `type` (`membership`: the kind a dictionary without /Type and with a
// membership key is).
inline bool IsOptionalContentKind(Document& document, const COS::Object& dictionary, const char* type, bool membership)
{
    const COS::ConstObjectPtr given = dictionary.dictionary.Get("Type");
    if (!given)
        return HasMembershipKeys(dictionary) == membership;
    Std::String name;
    try {
        return GetName(document, given, name, false) && name == type;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false;
    }
}

} // namespace Detail
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
