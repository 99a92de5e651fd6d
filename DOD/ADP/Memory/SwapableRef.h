#pragma once
// The record all references to one typed object share.

#include "DOD/COS/ObjectPtr.h"

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Document;

namespace Memory {

class Swapable;

struct SwapableRef {
    // Holders of the record, the document's cache entry included.
    std::int32_t refCount = 0;
    // Owned; null while not loaded (never loaded, swapped out, deleted,
    // dropped by undo or redo).
    Swapable* object = nullptr;
    // The document's use counter at the latest access; larger is more recent.
    std::uint64_t useStamp = 0;
    // 0 for a direct object.
    COS::ObjectNumber objNum = 0;
    COS::GenerationNumber genNum = 0;
    // Null for a direct object, and after the document is gone.
    Document* document = nullptr;
    // Live pins (AutoLockPtr); a pinned object is never swapped or destroyed.
    std::uint16_t lockCount = 0;
    // The current state is not the file engine's: a new object, or one
    // changed since the last save.
    bool modified = false;
    // Objects dropped (deleted, undone, redone) while pinned wait in the
    // document until the last pin goes.
    bool hasRetired = false;
};

} // namespace Memory
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
