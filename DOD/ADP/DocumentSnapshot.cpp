// Undo and redo steps, kept in step with the file engine's. The engine keeps
// which numbers exist and what unchanged objects read back as; a step here
// keeps the earlier states of objects that were changed in memory.
//
// Undo and redo do all that can fail (copies into the new step, restores into
// the swap store, the engine's own step) before anything visible changes,
// and put the swap store back when the engine's step fails, so the two
// layers always agree.

#include "DOD/ADP/Document.h"

#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/COS/Object.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace ADP {

std::vector<Document::Snapshot::Record>::iterator Document::Snapshot::Find(COS::ObjectNumber objNum,
                                                                           COS::GenerationNumber genNum)
{
    return std::find_if(records.begin(), records.end(),
                        [&](const Record& record) { return record.objNum == objNum && record.genNum == genNum; });
}

COS::TempStore& Document::Snapshot::Store()
{
    if (!store)
        store.reset(new COS::TempStore);
    return *store;
}

bool Document::Snapshot::Holds(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const
{
    return store && store->CheckIfIndirectObjectExists(objNum, genNum);
}

std::size_t Document::TakeSnapshot()
{
    if (m_undoLimit == 0)
        return 0;
    SnapshotList staged(1);
    staged.back().handler = m_writeHandler;
    if (m_cosDoc->TakeSnapshot() == 0)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    m_redo.clear();
    if (m_undo.size() >= m_undoLimit)
        m_undo.pop_front();
    m_undo.splice(m_undo.end(), staged);
    return m_undo.size();
}

void Document::Announce()
{
    if (m_synchronizer)
        m_synchronizer->OnStateChange();
    else
        ClearRedoStack();
}

bool Document::KeepState(const Memory::SwapableRef& record, COS::TempStore& store) const
{
    if (record.object) {
        COS::ObjectPtr raw = record.object->SaveSerialize();
        store.WriteIndirectObject(record.objNum, record.genNum, *raw);
        return true;
    }
    if (m_tempStore->CheckIfIndirectObjectExists(record.objNum, record.genNum)) {
        store.TransferObject(*m_tempStore, record.objNum, record.genNum, false);
        return true;
    }
    return false;
}

void Document::BackupObject(const Memory::SwapableRef* record, ObjectOperation operation)
{
    if (!record || record->objNum == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (m_undo.empty()) {
        // Nothing is recorded, but a change still voids the redo steps: they
        // would replay over it.
        if (!m_redo.empty())
            Announce();
        return;
    }
    Snapshot& step = m_undo.back();
    auto found = step.Find(record->objNum, record->genNum);
    const bool known = found != step.records.end();

    switch (operation) {
    case OP_NEW:
        if (known)
            throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
        break;
    case OP_MODIFY:
        if (known) {
            if (found->operation == OP_DELETE)
                throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
            // The state from before the step is kept already.
            Announce();
            return;
        }
        break;
    case OP_DELETE:
        if (known) {
            if (found->operation == OP_NEW) {
                // Born and gone within the step: nothing to restore.
                Announce();
                step.records.erase(found);
                return;
            }
            if (found->operation == OP_MODIFY) {
                Announce();
                found->operation = OP_DELETE;
                return;
            }
            throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
        }
        break;
    default:
        if (known && found->operation == OP_DELETE)
            throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
        break;
    }

    Announce();
    Snapshot::Record entry;
    entry.objNum = record->objNum;
    entry.genNum = record->genNum;
    entry.operation = operation;
    step.records.reserve(step.records.size() + 1);
    // A state that is only in memory or the swap store is copied now; an
    // unchanged object's earlier version is the file engine's.
    if ((operation == OP_MODIFY || operation == OP_DELETE) && record->modified)
        KeepState(*record, step.Store());
    step.records.push_back(entry);
}

namespace {

using NumberList = std::vector<std::pair<COS::ObjectNumber, COS::GenerationNumber>>;

// Restores into the swap store that can be taken back if a later step fails.
class SwapStoreRestore {
public:
    explicit SwapStoreRestore(COS::TempStore& swapStore) : m_swap(swapStore) {}

    void Restore(COS::TempStore& from, COS::ObjectNumber objNum, COS::GenerationNumber genNum)
    {
        const bool had = m_swap.CheckIfIndirectObjectExists(objNum, genNum);
        if (had) {
            if (!m_saved)
                m_saved.reset(new COS::TempStore);
            m_saved->TransferObject(m_swap, objNum, genNum, false);
        }
        m_done.push_back({objNum, genNum, had});
        m_swap.TransferObject(from, objNum, genNum, false);
    }

    // The objects restored, sorted.
    NumberList Restored() const
    {
        NumberList done;
        done.reserve(m_done.size());
        for (const Done& d : m_done)
            done.emplace_back(d.objNum, d.genNum);
        std::sort(done.begin(), done.end());
        return done;
    }

    // Puts the swap store back as it was.
    void TakeBack() noexcept
    {
        for (auto it = m_done.rbegin(); it != m_done.rend(); ++it) {
            try {
                if (it->had)
                    m_swap.TransferObject(*m_saved, it->objNum, it->genNum, false);
                else if (m_swap.CheckIfIndirectObjectExists(it->objNum, it->genNum))
                    m_swap.DeleteIndirectObject(it->objNum, it->genNum);
            } catch (...) {
                // Nothing better to do on a second failure.
            }
        }
        m_done.clear();
    }

private:
    struct Done {
        COS::ObjectNumber objNum;
        COS::GenerationNumber genNum;
        bool had;
    };
    COS::TempStore& m_swap;
    std::unique_ptr<COS::TempStore> m_saved;
    std::vector<Done> m_done;
};

} // namespace

std::vector<Memory::SwapableRef*> Document::ResolveRecords(const Snapshot& step) const
{
    std::vector<Memory::SwapableRef*> records;
    records.reserve(step.records.size());
    for (const Snapshot::Record& r : step.records) {
        Memory::SwapableRef* record = FindRecord(r.objNum, r.genNum);
        if (!record)
            throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
        records.push_back(record);
    }
    return records;
}

void Document::Settle(const Snapshot& step, const std::vector<Memory::SwapableRef*>& records,
                      const std::vector<std::pair<COS::ObjectNumber, COS::GenerationNumber>>& restored) noexcept
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        Memory::SwapableRef* record = records[i];
        const Snapshot::Record& r = step.records[i];
        if (r.operation != OP_NEW && r.operation != OP_MODIFY && r.operation != OP_DELETE)
            continue;
        const bool back = std::binary_search(restored.begin(), restored.end(), std::make_pair(r.objNum, r.genNum));
        // The state now in memory or in the swap store is superseded by the
        // restored copy, or by the file engine's version.
        if (record->object) {
            DropObject(record);
        } else if (!back) {
            try {
                if (m_tempStore->CheckIfIndirectObjectExists(r.objNum, r.genNum))
                    m_tempStore->DeleteIndirectObject(r.objNum, r.genNum);
            } catch (...) {
                // A stale copy is never read once the flag is clear.
            }
        }
        record->modified = back;
    }
}

std::size_t Document::Undo(bool keepRedo)
{
    if (m_undo.empty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    Snapshot& step = m_undo.back();
    const std::vector<Memory::SwapableRef*> records = ResolveRecords(step);

    // The redo step: the records and the states they have now.
    SnapshotList staged;
    if (keepRedo) {
        staged.emplace_back();
        Snapshot& redo = staged.back();
        redo.handler = m_writeHandler;
        redo.records = step.records;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const ObjectOperation op = step.records[i].operation;
            if (op == OP_NEW || op == OP_MODIFY)
                KeepState(*records[i], redo.Store());
        }
    }

    SwapStoreRestore restore(*m_tempStore);
    try {
        for (const Snapshot::Record& r : step.records)
            if ((r.operation == OP_MODIFY || r.operation == OP_DELETE) && step.Holds(r.objNum, r.genNum))
                restore.Restore(*step.store, r.objNum, r.genNum);
        ReserveRetired(records.size());
        m_cosDoc->Undo(keepRedo);
    } catch (...) {
        restore.TakeBack();
        throw;
    }

    // Nothing below fails.
    Settle(step, records, restore.Restored());
    m_redo.splice(m_redo.end(), staged);
    m_writeHandler = step.handler;
    m_undo.pop_back();
    return m_undo.size();
}

std::size_t Document::Redo()
{
    if (m_redo.empty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    Snapshot& step = m_redo.back();
    const std::vector<Memory::SwapableRef*> records = ResolveRecords(step);

    // The undo step: the records and the changed states they have now.
    SnapshotList staged(1);
    Snapshot& undo = staged.back();
    undo.handler = m_writeHandler;
    undo.records = step.records;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ObjectOperation op = step.records[i].operation;
        if ((op == OP_MODIFY || op == OP_DELETE) && records[i]->modified)
            KeepState(*records[i], undo.Store());
    }

    SwapStoreRestore restore(*m_tempStore);
    try {
        for (const Snapshot::Record& r : step.records)
            if ((r.operation == OP_NEW || r.operation == OP_MODIFY) && step.Holds(r.objNum, r.genNum))
                restore.Restore(*step.store, r.objNum, r.genNum);
        ReserveRetired(records.size());
        m_cosDoc->Redo();
    } catch (...) {
        restore.TakeBack();
        throw;
    }

    // Nothing below fails.
    Settle(step, records, restore.Restored());
    m_undo.splice(m_undo.end(), staged);
    m_writeHandler = step.handler;
    m_redo.pop_back();
    return m_redo.size();
}

std::size_t Document::GetUndoSteps() const
{
    if (m_cosDoc->GetUndoSteps() != m_undo.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return m_undo.size();
}

std::size_t Document::GetRedoSteps() const
{
    if (m_cosDoc->GetRedoSteps() != m_redo.size())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return m_redo.size();
}

void Document::ClearRedoStack()
{
    m_cosDoc->ClearRedoStack();
    m_redo.clear();
}

void Document::DiscardSnapshots() noexcept
{
    m_undo.clear();
    m_redo.clear();
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
