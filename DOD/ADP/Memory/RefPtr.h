#pragma once
// The counted reference over a shared SwapableRef record. Holding a record
// is holding one count of it; the last holder destroys a loaded object and
// frees the record.

#include "DOD/ADP/Memory/SwapableRef.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Memory {

class RefPtr {
public:
    // An empty reference.
    RefPtr() noexcept = default;
    // A new direct record holding `object` (which it owns); null gives an
    // empty reference.
    explicit RefPtr(Swapable* object);
    // A new indirect record, not loaded, stamped. ERR_WRONG_PARAM for a null
    // document, number 0 or generation 0xFFFF.
    RefPtr(Document* document, COS::ObjectNumber objNum, COS::GenerationNumber genNum);
    RefPtr(const RefPtr& other) noexcept;
    RefPtr& operator=(const RefPtr& other) noexcept;
    // Never throws: a count found at 0 is left there.
    virtual ~RefPtr();

    // Shares `record` (nothing when it is the one held), releasing the old.
    void AssignRef(SwapableRef* record) noexcept;
    // Lets go of the record; ERR_INCONSISTENCY when its count is already 0.
    void ReleaseRef() const;
    // Stamps an indirect record with its document's next use count; a direct
    // one is left alone. ERR_MM_GENERAL_FAILURE when empty,
    // ERR_MM_INCONSISTENCY for an indirect record without document.
    void IncTimeStamp() const;

    bool IsEmpty() const noexcept { return m_ref == nullptr; }
    SwapableRef* GetRef() const noexcept { return m_ref; }

protected:
    mutable SwapableRef* m_ref = nullptr;

    // Drops one count without throwing; frees the record at 0.
    static void Release(SwapableRef* record) noexcept;
};

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
