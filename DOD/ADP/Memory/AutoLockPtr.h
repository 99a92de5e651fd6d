#pragma once
// Pins the object of an indirect reference for the life of the pin: the
// document neither swaps it out nor destroys it meanwhile (a deletion, undo
// or redo that drops it lets it live on until the last pin goes).

#include "DOD/ADP/Memory/SwapablePtrBase.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Memory {

class AutoLockPtr : private RefPtr {
public:
    // Pins without loading. A pin on an empty or direct reference holds
    // nothing. ERR_NOT_ENOUGH_RESOURCES when the record has 65535 pins.
    explicit AutoLockPtr(const SwapablePtrBase& reference);
    // Never throws.
    ~AutoLockPtr() override;

    AutoLockPtr(const AutoLockPtr&) = delete;
    AutoLockPtr& operator=(const AutoLockPtr&) = delete;

    bool IsEmpty() const noexcept { return RefPtr::IsEmpty(); }
};

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
