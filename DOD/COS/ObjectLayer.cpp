#include "DOD/COS/ObjectLayer.h"

#include "DOD/Util/FileSystem.h"
#include "DOD/Util/Libtiff.h"
#include "DOD/Util/Locale.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <new>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

const std::size_t kDocIDSlots = 100;

std::mutex l_CommonLock;
std::mutex l_BufferLock;
std::uint32_t l_InitCount = 0;
std::unique_ptr<std::uint32_t[]> l_DocIDs; // 0 marks a free slot
std::size_t l_DocIDsLen = 0;
unsigned char* l_Buffer = nullptr;
std::size_t l_BufferSize = 0;
// The size the buffer had at start-up. A use that grew it beyond this and
// beyond the default size (one unusually large stream) gives the memory back
// when it releases the buffer; ordinary growth is kept for the next use.
std::size_t l_BufferBaseSize = 0;

bool FileSystemIsSet()
{
    try {
        GetTempDirPath();
        return true;
    } catch (const Error&) {
        return false;
    }
}

// Undoes what a failed first start-up made (called under l_CommonLock).
void RollBack(bool localeAcquired, bool fileSystemInited)
{
    if (fileSystemInited)
        UnInitFileSystem();
    l_DocIDs.reset();
    l_DocIDsLen = 0;
    if (localeAcquired) {
        try {
            Util::ReleaseStdLocale();
        } catch (const Error&) {
            // The locale was acquired by this start-up, so its release is not
            // refused; the start-up's own failure is the one reported.
        }
    }
}

} // namespace

Error Initialize(Util::U8String tempDirPath, std::size_t bufferSize)
{
    return ::Corvanta::Common::ReturnErrors<Error>(CORVANTA_HERE, [&] {
        bool localeAcquired = false;
        bool fileSystemInited = false;
        std::lock_guard<std::mutex> common(l_CommonLock);
        if (l_InitCount != 0) {
            ++l_InitCount;
            return Error();
        }
        try {
            Util::AcquireStdLocale();
            localeAcquired = true;

            l_DocIDs.reset(new std::uint32_t[kDocIDSlots]());
            l_DocIDsLen = kDocIDSlots;

            fileSystemInited = !FileSystemIsSet();
            InitFileSystem(tempDirPath);

            {
                std::lock_guard<std::mutex> buffer(l_BufferLock);
                // A block taken before the start-up is replaced.
                std::free(l_Buffer);
                l_Buffer = nullptr;
                l_BufferSize = 0;
                const std::size_t size = bufferSize ? bufferSize : kDefaultBufferSize;
                l_Buffer = static_cast<unsigned char*>(std::malloc(size));
                if (!l_Buffer) {
                    RollBack(localeAcquired, fileSystemInited);
                    return Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
                }
                l_BufferSize = size;
                l_BufferBaseSize = size;
            }

            // The libtiff-based filters report through their results only
            // (libtiff loaded later is silenced as it is loaded).
            Util::SilenceLibtiffIfLoaded();

            l_InitCount = 1;
            return Error();
        } catch (...) {
            RollBack(localeAcquired, fileSystemInited);
            throw;
        }
    });
}

bool IsInitialized()
{
    try {
        std::lock_guard<std::mutex> common(l_CommonLock);
        return l_InitCount != 0;
    } catch (...) {
        return false;
    }
}

Error UnInitialize()
{
    return ::Corvanta::Common::ReturnErrors<Error>(CORVANTA_HERE, [&] {
        std::lock_guard<std::mutex> common(l_CommonLock);
        if (l_InitCount == 0)
            return Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        if (l_InitCount > 1) {
            --l_InitCount;
            return Error();
        }
        for (std::size_t i = 0; i < l_DocIDsLen; ++i)
            if (l_DocIDs[i] != 0)
                return Error(ERR_OBJECT_BUSY, CORVANTA_HERE);
        {
            std::lock_guard<std::mutex> buffer(l_BufferLock);
            std::free(l_Buffer);
            l_Buffer = nullptr;
            l_BufferSize = 0;
            l_BufferBaseSize = 0;
        }
        UnInitFileSystem();
        l_DocIDs.reset();
        l_DocIDsLen = 0;
        l_InitCount = 0;
        Util::ReleaseStdLocale();
        return Error();
    });
}

std::uint32_t GetDocumentID()
{
    std::lock_guard<std::mutex> common(l_CommonLock);
    if (!l_DocIDs)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    std::size_t freeSlot = l_DocIDsLen;
    for (std::size_t i = 0; i < l_DocIDsLen && freeSlot == l_DocIDsLen; ++i)
        if (l_DocIDs[i] == 0)
            freeSlot = i;
    if (freeSlot == l_DocIDsLen)
        throw Error(ERR_NOT_ENOUGH_RESOURCES, CORVANTA_HERE);
    std::uint32_t candidate = 1;
    for (std::size_t i = 0; i < l_DocIDsLen; ++i) {
        if (l_DocIDs[i] == candidate) {
            if (candidate == std::numeric_limits<std::uint32_t>::max())
                throw Error(ERR_NOT_ENOUGH_RESOURCES, CORVANTA_HERE);
            ++candidate;
            i = static_cast<std::size_t>(-1); // scan again from the first slot
        }
    }
    l_DocIDs[freeSlot] = candidate;
    return candidate;
}

void ReleaseDecumentID(unsigned int id)
{
    if (id == 0)
        return;
    try {
        std::lock_guard<std::mutex> common(l_CommonLock);
        for (std::size_t i = 0; i < l_DocIDsLen; ++i) {
            if (l_DocIDs[i] == id) {
                l_DocIDs[i] = 0;
                break;
            }
        }
    } catch (...) {
        // A lock that cannot be taken leaves the number's slot in use: one
        // number fewer for later documents, nothing of this one lost.
    }
}

void* ReAllocateBuffer(void* block, std::size_t size)
{
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    void* grown = std::realloc(block, size);
    if (!grown)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    return grown;
}

namespace {

// Grows the buffer the caller has just locked; on a failure it is unlocked
// again.
unsigned char* GrowLockedBuffer(unsigned long size)
{
    if (l_BufferSize < size) {
        try {
            l_Buffer = static_cast<unsigned char*>(ReAllocateBuffer(l_Buffer, size));
        } catch (...) {
            // The caller does not hold the buffer when this fails.
            l_BufferLock.unlock();
            throw;
        }
        l_BufferSize = size;
    }
    return l_Buffer;
}

} // namespace

unsigned char* GetBuffer(unsigned long size)
{
    l_BufferLock.lock();
    return GrowLockedBuffer(size);
}

bool TryGetBuffer(unsigned long size, unsigned char*& buffer)
{
    if (!l_BufferLock.try_lock())
        return false;
    buffer = GrowLockedBuffer(size);
    return true;
}

unsigned char* ExtendBuffer(unsigned char* buffer)
{
    if (buffer != l_Buffer)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (l_BufferSize == 0)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (l_BufferSize > std::numeric_limits<std::size_t>::max() / 2)
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    return ExtendBuffer(buffer, l_BufferSize * 2);
}

unsigned char* ExtendBuffer(unsigned char* buffer, std::size_t size)
{
    if (buffer != l_Buffer)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (l_BufferSize == 0)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (size <= l_BufferSize)
        return l_Buffer;
    l_Buffer = static_cast<unsigned char*>(ReAllocateBuffer(l_Buffer, size));
    l_BufferSize = size;
    return l_Buffer;
}

std::size_t GetBufferSize(unsigned char* buffer)
{
    if (buffer != l_Buffer)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return l_BufferSize;
}

void ReleaseBuffer(unsigned char* buffer)
{
    if (buffer != l_Buffer)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (l_BufferBaseSize != 0 && l_BufferSize > std::max(l_BufferBaseSize, kDefaultBufferSize)) {
        // Shrinking cannot fail in a way that matters: the larger block stays.
        if (void* smaller = std::realloc(l_Buffer, l_BufferBaseSize)) {
            l_Buffer = static_cast<unsigned char*>(smaller);
            l_BufferSize = l_BufferBaseSize;
        }
    }
    l_BufferLock.unlock();
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
