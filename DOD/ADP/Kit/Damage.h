#pragma once
// Telling a damaged value from a failure of the machine. A holder that asks
// the class of a direct child value to read it, and is refused with one of
// these codes, keeps the child's raw value and goes on reading; memory,
// file and programming errors still pass.

#include "DOD/Util/Error.h"

#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Kit {

inline bool IsDamage(ErrorCode code)
{
    switch (code) {
    case ERR_PDF_SYNTAX:
    case ERR_PDF_OBJECT_DAMAGED:
    case ERR_PDF_STRUCTURE:
    case ERR_PDF_RESOURCE_DAMAGED:
    case ERR_INCONSISTENCY:
    case ERR_WRONG_FORMAT:
        return true;
    default:
        return false;
    }
}

// `make()` (a typed Create), or an empty result when the value it reads is
// damaged.
template <typename Make> auto UnlessDamaged(Make&& make) -> decltype(make())
{
    try {
        return std::forward<Make>(make)();
    } catch (const Error& error) {
        if (!IsDamage(error.Code()))
            throw;
    }
    return decltype(make())();
}

// The object behind a typed reference, or null when the reference is empty
// or its object is damaged or missing; other failures pass.
template <typename Reference> auto LoadedOrNull(const Reference& reference) -> decltype(reference.operator->())
{
    if (reference.IsEmpty())
        return nullptr;
    try {
        return reference.operator->();
    } catch (const Error& error) {
        if (!IsDamage(error.Code()) && error.Code() != ERR_OBJECT_NOT_FOUND && error.Code() != ERR_MM_GENERAL_FAILURE)
            throw;
    }
    return nullptr;
}

} // namespace Kit
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
