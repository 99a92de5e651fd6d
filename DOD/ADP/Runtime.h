#pragma once
// Start-up and shut-down of the typed object layer, which also start and stop
// the raw object layer underneath, and the count of live typed documents
// that keeps the layer from shutting down under them.

#include "DOD/ADP/Forward.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

// Scratch buffer the raw layer is started with: 50 MiB.
constexpr unsigned long kScratchBufferSize = 52428800;

// Starts the layer (and the raw layer, with `tempDirPath` for temporary
// files), or counts one more start. Returns the error; never throws.
Error Initialize(const Util::U8String& tempDirPath);
bool IsInitialized();
// Counts one start down; the last one stops the raw layer, unless a typed
// document still exists (ERR_OBJECT_BUSY). ERR_NOT_INITIALIZED when not
// started. Never throws.
Error UnInitialize();

// Called by each typed document's construction and destruction.
// ERR_NOT_INITIALIZED before Initialize; unregistering with no document
// registered: ERR_OBJECT_NOT_FOUND.
void RegisterDocument(Document* document);
void UnregisterDocument(Document* document);

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
