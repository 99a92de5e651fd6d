// Swapping: the least recently used streams and stream-like objects leave
// memory while too many are loaded; a changed one goes to the swap store
// first, an unchanged one is read from the file again when next reached.

#include "DOD/ADP/Document.h"

#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/COS/Object.h"

#include <algorithm>
#include <vector>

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
    if (m_loadedLarge.size() <= m_maxLoadedLarge)
        return;
    // The least recently used of those not pinned leave, oldest first, as
    // many as the count is over the limit (every one pinned: loading goes
    // on above it). They are chosen and taken off the list in one pass
    // each, so thousands over the limit cost no more than sorting them.
    std::vector<Memory::SwapableRef*> candidates;
    for (Memory::SwapableRef* record : m_loadedLarge)
        if (record->lockCount == 0)
            candidates.push_back(record);
    const std::size_t n = std::min(m_loadedLarge.size() - m_maxLoadedLarge, candidates.size());
    if (n == 0)
        return;
    const auto older = [](const Memory::SwapableRef* a, const Memory::SwapableRef* b) {
        return a->useStamp < b->useStamp;
    };
    std::partial_sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(n), candidates.end(), older);
    // Those swapped out leave the list however the swapping ends.
    struct Forget {
        std::vector<Memory::SwapableRef*>& loaded;
        ~Forget()
        {
            loaded.erase(std::remove_if(loaded.begin(), loaded.end(),
                                        [](const Memory::SwapableRef* record) { return !record->object; }),
                         loaded.end());
        }
    } forget{m_loadedLarge};
    for (std::size_t i = 0; i < n; ++i)
        SwapOut(candidates[i], *m_tempStore);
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
