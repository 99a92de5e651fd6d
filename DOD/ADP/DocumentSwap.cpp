// Swapping: the least recently used streams and stream-like objects leave
// memory while too many are loaded; a changed one goes to the swap store
// first, an unchanged one is read from the file again when next reached.

#include "DOD/ADP/Document.h"

#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/COS/Object.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

void SwapOut(Memory::SwapableRef* record, COS::TempStore& store)
{
    if (!record || !record->object)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (record->modified) {
        COS::ObjectPtr raw = record->object->SaveSerialize();
        store.WriteIndirectObject(record->objNum, record->genNum, *raw);
    }
    delete record->object;
    record->object = nullptr;
}

} // namespace

void Document::Swap(ObjectCollection::iterator entry)
{
    Memory::SwapableRef* record = entry->GetRef();
    if (!record || !record->object)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    // Forget the record only once the object is really gone.
    SwapOut(record, *m_tempStore);
    ForgetLarge(record);
}

void Document::SwapOne()
{
    while (m_loadedLarge.size() > m_maxLoadedLarge) {
        Memory::SwapableRef* candidate = nullptr;
        for (Memory::SwapableRef* record : m_loadedLarge) {
            if (record->lockCount != 0)
                continue;
            if (!candidate || record->useStamp < candidate->useStamp)
                candidate = record;
        }
        // Every one of them pinned: loading goes on above the limit.
        if (!candidate)
            return;
        SwapOut(candidate, *m_tempStore);
        ForgetLarge(candidate);
    }
}

void Document::SwapOptimal()
{
    std::size_t loaded = 0;
    std::size_t pinned = 0;
    for (const Memory::ObjRepPtr& entry : m_cache) {
        const Memory::SwapableRef* record = entry.GetRef();
        if (!record)
            throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
        if (record->object) {
            ++loaded;
            if (record->lockCount)
                ++pinned;
        }
    }
    std::size_t keep = pinned > kMaxLoadedLarge ? pinned : kMaxLoadedLarge;
    if (keep > loaded)
        keep = loaded;
    std::size_t n = (loaded - keep) / 2;
    if (n == 0)
        return;
    m_cache.sort(&Memory::ObjRepPtr::Compare);
    // Only streams and stream-like objects leave: code holds plain pointers
    // to the dictionaries, arrays and scalars it reads, which stay loaded
    // while referenced.
    std::size_t window = n;
    for (auto it = m_cache.begin(); it != m_cache.end() && window > 0 && n > 0; ++it, --window) {
        Memory::SwapableRef* record = it->GetRef();
        if (!record->object || record->lockCount)
            break;
        if (record->object->GetSwappingPriority() != Memory::Swapable::PRIORITY_LARGE)
            continue;
        Swap(it);
        --n;
    }
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
