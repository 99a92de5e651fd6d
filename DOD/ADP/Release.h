#pragma once
// Letting go of the typed objects a reader is done with. A typed document
// keeps every dictionary, array and scalar it has loaded while the document
// lives (only streams and stream-like objects are swapped, DocumentSwap.cpp),
// so a reader that walks a long document page by page would keep the typed
// page and resource dictionaries of every page it has passed. Such a reader
// tells the document when it is done with a page's object: that object goes,
// and so does every object that nothing but it and the others going hold
// (its resources and fonts, its annotations with their actions and popups;
// two that hold each other, a markup and its popup, go together). Other
// pages are never let go with it. Every reference stays valid: the next
// access reads the object from the file again.
//
// Only what reading it again gives back unchanged goes: an object that is
// changed (new, or changed since the last save), pinned (AutoLockPtr) or
// waiting for its pins to go stays, and so does every object of a class
// whose parts are not known here, and one with a direct part (a value held
// by reference inside it, not an object of the file) that something outside
// it also holds: that holder would keep an old copy while the object read
// again had a new one. Streams and stream-like objects are left to the
// document's swapping.

#include "DOD/ADP/Forward.h"
#include "DOD/ADP/Memory/SwapablePtrBase.h"

#include <cstddef>

namespace Corvanta {
namespace DOD {
namespace ADP {

// Lets go of the loaded object of the indirect `reference` when it may go
// (see above; other references to it may exist: they read it again), and
// with it of every object it leads to that may go and that nothing but the
// document's cache and the objects going hold. The number of objects let
// go (0: nothing changed, as for an empty, direct or unloaded reference).
// Never throws: lack of memory lets nothing go.
std::size_t ReleaseUnchanged(const Memory::SwapablePtrBase& reference);

// The typed objects of the document's cache that are loaded now.
std::size_t CountLoaded(const Document& document);
// Those of them that are annotations: annotation dictionaries of any
// subtype and form fields (widgets among them).
std::size_t CountLoadedAnnotations(const Document& document);

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
