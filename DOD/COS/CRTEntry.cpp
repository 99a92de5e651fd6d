/*
 * Builds cross-reference entries and compares them, treating the position as a 32-bit index
 * whenever a container is set.
 */
#include "DOD/COS/CRTEntry.h"

namespace Corvanta {
namespace DOD {
namespace COS {

// With container 5, position 4294967299 is stored as 3; with container 0 it is kept whole.
CRTEntry::CRTEntry(ObjectNumber objNum_, GenerationNumber genNum_, ObjectNumber container_, long long position_,
                   bool inUse_, bool modified_)
    : inUse(inUse_), modified(modified_), objNum(objNum_), genNum(genNum_), container(container_),
      position(container_ != 0 ? static_cast<std::int64_t>(static_cast<std::uint32_t>(position_)) : position_)
{
}

bool CRTEntry::operator==(const CRTEntry& other) const
{
    if (objNum != other.objNum || genNum != other.genNum || container != other.container)
        return false;
    // `position` can be set directly, so Index() cuts it again here.
    return container != 0 ? Index() == other.Index() : position == other.position;
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
