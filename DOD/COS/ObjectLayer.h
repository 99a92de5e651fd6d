#pragma once
// The object layer's process-wide state: its start-up count, the table of
// document identifiers and the scratch buffer the stream filters work in.
//
// Start-up makes the "C" locale numbers are parsed in, the identifier table,
// the library's temporary file system and the scratch buffer, and silences
// libtiff; each start-up is matched by one shut-down, and the last one tears
// everything down again.
//
// The scratch buffer is held by one caller at a time, from GetBuffer (or a
// TryGetBuffer that took it) to ReleaseBuffer. A holder must release it on
// every way out and must not ask for it again before that. The stream
// filters take it only when it is free and otherwise work in a block of
// their own thread (Filter/ScratchBuffer.h), so that filters on several
// threads do not wait for each other.

#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {

// Size of the scratch buffer when Initialize is given 0: 50 MiB.
constexpr std::size_t kDefaultBufferSize = 52428800;

// Starts the layer, or counts one more start (the arguments are then not
// looked at). `tempDirPath` is the folder for the library's temporary files
// (empty: the default folder); `bufferSize` the scratch buffer's initial size
// (0: kDefaultBufferSize). Returns an empty error on success; never throws.
Error Initialize(Util::U8String tempDirPath, std::size_t bufferSize);

// True while the layer is started.
bool IsInitialized();

// Counts one start down; the last tears the layer down, provided no document
// identifier is in use (ERR_OBJECT_BUSY otherwise, nothing changed).
// ERR_NOT_INITIALIZED when the layer is not started. Never throws.
Error UnInitialize();

// Reserves the smallest identifier from 1 up that is not in use. Throws
// ERR_NOT_INITIALIZED, or ERR_NOT_ENOUGH_RESOURCES when 100 are in use.
std::uint32_t GetDocumentID();

// Frees `id`; an identifier not in use changes nothing. Never throws.
void ReleaseDecumentID(unsigned int id);

// Takes the scratch buffer, grown to at least `size` bytes keeping its
// content, and returns it. Blocks while another caller holds it. Throws
// ERR_NOT_ENOUGH_MEMORY (the buffer is then not held). Before the layer is
// started the buffer is null (GetBuffer(0) returns null, size 0).
unsigned char* GetBuffer(unsigned long size);
// The same without waiting: false, holding nothing, while another caller
// holds the buffer; otherwise true with the buffer in `buffer`.
bool TryGetBuffer(unsigned long size, unsigned char*& buffer);

// Size 0 frees `block` and returns null; otherwise resizes (or allocates,
// for a null block) to `size` bytes keeping the content. Throws
// ERR_NOT_ENOUGH_MEMORY, the old block then staying valid.
void* ReAllocateBuffer(void* block, std::size_t size);

// Doubles the held buffer keeping its content and returns its new address.
// ERR_WRONG_PARAM unless `buffer` is the buffer; ERR_NOT_INITIALIZED for an
// empty buffer; ERR_NOT_ENOUGH_MEMORY when it cannot grow (the old buffer
// and size stay).
unsigned char* ExtendBuffer(unsigned char* buffer);
// The same, growing to `size` bytes instead (a size not above the current
// one changes nothing).
unsigned char* ExtendBuffer(unsigned char* buffer, std::size_t size);

// The held buffer's size in bytes. ERR_WRONG_PARAM unless `buffer` is the
// buffer.
std::size_t GetBufferSize(unsigned char* buffer);

// Gives the buffer back, shrunk to its start-up size when a use grew it
// beyond both that and kDefaultBufferSize (so one unusually large stream
// does not keep its memory for the rest of the process). ERR_WRONG_PARAM unless `buffer` is the buffer (it then stays
// held).
void ReleaseBuffer(unsigned char* buffer);

} // namespace COS
} // namespace DOD
} // namespace Corvanta
