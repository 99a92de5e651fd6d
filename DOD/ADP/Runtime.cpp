/*
 * Keeps two process-wide counts, starts and registered documents, and guards both with one mutex.
 * Each successful start or stop here is matched by one in the raw layer, called while the lock is
 * held. Documents can register only while the start count is above zero, and their number holds
 * back the last stop.
 */
#include "DOD/ADP/Runtime.h"

#include "DOD/COS/ObjectLayer.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

std::mutex l_Lock;
std::int32_t l_InitCount = 0;
std::int32_t l_DocCount = 0;

} // namespace

Error Initialize(const Util::U8String& tempDirPath)
{
    try {
        std::lock_guard<std::mutex> lock(l_Lock);
        // The raw layer is started on every call, not just the first, and the count rises only on
        // success, so a failed start needs no undoing.
        Error result = COS::Initialize(tempDirPath, kScratchBufferSize);
        if (result.Failed())
            return result;
        ++l_InitCount;
        return Error();
    } catch (const std::bad_alloc&) {
        return Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (...) {
        return Error(ERR_UNKNOWN, CORVANTA_HERE);
    }
}

bool IsInitialized()
{
    try {
        std::lock_guard<std::mutex> lock(l_Lock);
        return l_InitCount != 0;
    } catch (...) {
        return false;
    }
}

Error UnInitialize()
{
    try {
        std::lock_guard<std::mutex> lock(l_Lock);
        if (l_InitCount == 0)
            return Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        // Only the last stop is refused: with two starts and one document, the first call succeeds
        // and the second returns busy until the document is unregistered.
        if (l_InitCount == 1 && l_DocCount != 0)
            return Error(ERR_OBJECT_BUSY, CORVANTA_HERE);
        // Each start of this layer started the raw layer once: stop it once.
        Error result = COS::UnInitialize();
        if (result.Failed())
            return result;
        --l_InitCount;
        return Error();
    } catch (const std::bad_alloc&) {
        return Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (...) {
        return Error(ERR_UNKNOWN, CORVANTA_HERE);
    }
}

// The pointer is not used or stored; documents are only counted.
void RegisterDocument(Document*)
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (l_InitCount == 0)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    ++l_DocCount;
}

void UnregisterDocument(Document*)
{
    std::lock_guard<std::mutex> lock(l_Lock);
    if (l_InitCount == 0)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (l_DocCount == 0)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    --l_DocCount;
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
