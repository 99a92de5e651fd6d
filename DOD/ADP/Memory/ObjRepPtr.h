#pragma once
// An entry of a typed document's object cache: one per indirect object, for
// the document's whole life.

#include "DOD/ADP/Memory/SwapablePtrBase.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Memory {

class ObjRepPtr : public RefPtr {
public:
    ObjRepPtr() noexcept = default;
    // An entry for an object the file holds: new record, not loaded, not
    // modified, stamped. Throws as RefPtr's constructor of the same form.
    ObjRepPtr(Document* document, COS::ObjectNumber objNum, COS::GenerationNumber genNum);
    // An entry for a new object: shares the reference's direct record and
    // makes it indirect and modified. ERR_WRONG_PARAM for a null document,
    // an empty or indirect reference, or number 0 / generation 0xFFFF.
    ObjRepPtr(Document* document, COS::ObjectNumber objNum, COS::GenerationNumber genNum,
              const SwapablePtrBase& reference);
    ObjRepPtr(const ObjRepPtr& other) noexcept = default;
    ObjRepPtr& operator=(const ObjRepPtr& other) noexcept = default;

    // The order in which a trim looks at entries: loaded unpinned ones, least
    // recently used first; then loaded pinned ones; then the rest (entries
    // without a record last). Ties compare equal, so a stable sort keeps
    // their order. Never throws.
    static bool Compare(const ObjRepPtr& a, const ObjRepPtr& b) noexcept;
};

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
