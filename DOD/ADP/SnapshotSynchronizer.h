#pragma once
// The owner of a typed document that keeps further undoable state in step
// with it is told of every change the document records.

namespace Corvanta {
namespace DOD {

class SnapshotSynchronizer {
public:
    // A change is being recorded in the open undo step: every redo step of
    // the owner's document is void now. The implementation clears at least
    // the typed document's redo steps (Document::ClearRedoStack).
    virtual void OnStateChange() = 0;
    virtual ~SnapshotSynchronizer() = default;
};

} // namespace DOD
} // namespace Corvanta
