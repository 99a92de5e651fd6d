#pragma once
// The root of every typed PDF object. A typed object lives behind the counted
// references of the Memory family and may be dropped from memory by its
// document and built again from its raw form when next reached.

#include "DOD/COS/ObjectPtr.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Memory {

class Swapable {
public:
    // How readily the document lets an object go: scalars (0) and
    // dictionaries, arrays and strings (1) stay while referenced; streams and
    // stream-like objects (2) are swapped out, least recently used first,
    // when too many are loaded.
    enum SwappingPriority : std::int32_t {
        PRIORITY_SCALAR = 0,
        PRIORITY_STRUCTURE = 1,
        PRIORITY_LARGE = 2,
    };

    virtual ~Swapable() = default;

    // The object's current state as a new raw object: what is written to the
    // file, to the swap store and into undo steps.
    virtual COS::ObjectPtr SaveSerialize() const = 0;

    virtual SwappingPriority GetSwappingPriority() const = 0;

protected:
    Swapable() = default;
    Swapable(const Swapable&) = default;
    Swapable& operator=(const Swapable&) = default;
};

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
