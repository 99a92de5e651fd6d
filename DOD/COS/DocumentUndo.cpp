// Undo and redo of the cross-reference table: each step keeps the entries it
// changed as they were before their first change in the step.

#include "DOD/COS/Document.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace COS {

std::size_t Document::TakeSnapshot()
{
    if (maxUndoSteps == 0)
        return 0;
    redoStack.clear();
    if (undoStack.size() >= maxUndoSteps)
        undoStack.pop_front();
    CRTSnapshot snapshot;
    snapshot.modified = modified;
    undoStack.push_back(std::move(snapshot));
    return undoStack.size();
}

void Document::BackupEntry(const CRTEntry& entry)
{
    modified = true;
    if (undoStack.empty())
        return;
    redoStack.clear();
    std::vector<CRTEntry>& saved = undoStack.back().entries;
    const bool known =
        std::any_of(saved.begin(), saved.end(), [&](const CRTEntry& e) { return e.objNum == entry.objNum; });
    if (!known)
        saved.push_back(entry);
}

void Document::ExchangeEntries(const CRTSnapshot& step, CRTSnapshot* replaced)
{
    for (const CRTEntry& saved : step.entries) {
        CRTEntry& current = CRTGetEntry(saved.objNum);
        if (replaced)
            replaced->entries.push_back(current);
        current = saved;
    }
}

std::size_t Document::Undo(bool keepRedo)
{
    if (undoStack.empty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    CRTSnapshot* redo = nullptr;
    if (keepRedo) {
        redoStack.emplace_back();
        redo = &redoStack.back();
    }
    CRTSnapshot& step = undoStack.back();
    ExchangeEntries(step, redo);
    if (redo)
        redo->modified = modified;
    modified = step.modified;
    undoStack.pop_back();
    return undoStack.size();
}

std::size_t Document::Redo()
{
    if (redoStack.empty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    undoStack.emplace_back();
    CRTSnapshot& undo = undoStack.back();
    CRTSnapshot& step = redoStack.back();
    ExchangeEntries(step, &undo);
    undo.modified = modified;
    modified = step.modified;
    redoStack.pop_back();
    return redoStack.size();
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
