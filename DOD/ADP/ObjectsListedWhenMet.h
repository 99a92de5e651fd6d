#pragma once
// How a typed document opened on this thread lists the objects of its file.
//
// A typed document lists, when it opens, every object the file's
// cross-reference table names: one cache entry each, kept while the
// document lives, so that what it holds grows with the file even for a
// reader that reads a handful of its objects. While a scope of this class
// is open on a thread, a typed document opened on that thread lists an
// object only when it is first met (a reference to it is read), as every
// document lists the objects its table does not name. What the document
// reads is the same either way; only the list of objects it has not met is
// missing, which saving and undo rely on: it is for documents that are only
// read (a conversion's reading of a file, and each page worker's second
// reading of it). Such a document neither keeps how each stream it reads is
// stored in the file, which only saving uses: what it holds follows the
// objects it has loaded, not those it has read.
//
// Scopes belong to the thread that opens them and nest; a document keeps
// the way it was opened with.

namespace Corvanta {
namespace DOD {
namespace ADP {

class ObjectsListedWhenMet {
public:
    ObjectsListedWhenMet();
    ~ObjectsListedWhenMet();
    ObjectsListedWhenMet(const ObjectsListedWhenMet&) = delete;
    ObjectsListedWhenMet& operator=(const ObjectsListedWhenMet&) = delete;

    // Whether a scope is open on this thread.
    static bool Open();

private:
    bool m_outer;
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
