#pragma once
// The untyped reference: number queries, loading on demand and the change
// step that every edit of an indirect object goes through.

#include "DOD/ADP/Memory/RefPtr.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Memory {

class SwapablePtrBase : public RefPtr {
public:
    // Builds the typed object of one class from its raw form.
    using CreatorFunc = Swapable* (*)(Document&, const COS::ConstObjectPtr&);

    using RefPtr::RefPtr;
    SwapablePtrBase() noexcept = default;

    // ERR_MM_GENERAL_FAILURE on an empty reference.
    COS::ObjectNumber GetObjNum() const;
    COS::GenerationNumber GetGenNum() const;
    bool IsIndirect() const;
    bool IsDirect() const;

    // Builds the object of an indirect record that is not loaded, from the
    // document's current raw form of it. ERR_MM_INCONSISTENCY when empty,
    // direct, already loaded or without document. A failure leaves the
    // record unloaded and whatever the document held intact.
    void LoadObject(CreatorFunc creator) const;

    // Records the object in the document's open undo step before it is
    // changed. ERR_MM_INCONSISTENCY when empty, direct or without document.
    void OnSetNew() const;

    // The write step, run before the object behind an indirect reference is
    // changed: the undo backup, then (unless already set) the object loaded
    // and the modified flag set. Nothing for an empty or direct reference.
    void MarkModified(CreatorFunc creator) const;

    // Lets go of the record and, for a non-null object, holds a new direct
    // record for it.
    void Reset(Swapable* object);
};

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
