// Saving: changed objects go to the file engine as an incremental update, or
// the whole file is written anew when the security handler changed. Changed
// marks, swap copies and undo steps go only once the save has succeeded, so a
// failed save loses no edit and can be tried again.

#include "DOD/ADP/Document.h"

#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/TempFile.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

bool Document::EncryptDecrypt(COS::SecurityHandler::Ptr handler)
{
    if (handler == m_writeHandler)
        return false;
    m_writeHandler = std::move(handler);
    return true;
}

bool Document::IsModified() const
{
    if (!m_stream || m_engineOffStream)
        return true;
    if (m_cosDoc->IsModified())
        return true;
    for (const Memory::ObjRepPtr& entry : m_cache) {
        const Memory::SwapableRef* record = entry.GetRef();
        if (record && record->modified)
            return true;
    }
    return m_writeHandler != m_fileHandler;
}

void Document::SaveObjects(bool encodeStreams)
{
    std::vector<Memory::SwapableRef*> written;
    for (const Memory::ObjRepPtr& entry : m_cache) {
        Memory::SwapableRef* record = entry.GetRef();
        if (!record || record->objNum == 0)
            throw Error(ERR_MM_GENERAL_FAILURE, CORVANTA_HERE);
        if (!record->modified)
            continue;
        COS::ObjectPtr raw = record->object ? record->object->SaveSerialize()
                                            : m_tempStore->ReadIndirectObject(record->objNum, record->genNum, false);
        if (encodeStreams && raw->type == COS::OBJ_STREAM)
            m_cosDoc->EncodeIndirectObject(*raw, false);
        m_cosDoc->WriteIndirectObject(record->objNum, record->genNum, *raw);
        written.push_back(record);
    }
    m_cosDoc->Finalize();
    DropStepsIfEngineDid();
    for (Memory::SwapableRef* record : written) {
        if (!record->object) {
            try {
                m_tempStore->DeleteIndirectObject(record->objNum, record->genNum);
            } catch (...) {
                // A stale copy is never read once the flag is clear.
            }
        }
        record->modified = false;
    }
}

void Document::DropStepsIfEngineDid() noexcept
{
    // The engine drops its steps when it wrote something (and a new engine
    // has none); ours go with them, so the two stay in step.
    if (m_cosDoc->GetUndoSteps() == 0 && m_cosDoc->GetRedoSteps() == 0)
        DiscardSnapshots();
}

void Document::ReWriteCOSDoc(IO::Stream::Ptr target)
{
    if (!target)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const COS::PDFFormat format = m_cosDoc->GetFormat();
    const COS::ObjectNumber catalogNum = m_cosDoc->GetCatalogObjNum();
    const COS::GenerationNumber catalogGen = m_cosDoc->GetCatalogGenNum();
    const COS::ObjectNumber infoNum = m_cosDoc->GetDocInfoObjNum();
    const COS::GenerationNumber infoGen = m_cosDoc->GetDocInfoGenNum();
    std::string id0, id1;
    m_cosDoc->GetID(id0, id1);

    COS::Options options;
    options.keepObjectStreams = true;
    options.reuseFreeNumbers = true;
    options.objectsPerStream = 200;

    // The new file is made complete in a temporary file and only then copied
    // over the target: a failure on the way leaves the target untouched.
    auto work = std::make_shared<IO::TempFile>(L"adp", L"pdf");
    FileEngine::Ptr fresh = m_cosDoc->CreateNew(work, format, m_writeHandler, catalogNum, catalogGen, infoNum, infoGen,
                                                id0, id1, m_undoLimit, options);
    FileEngine::References existing;
    m_cosDoc->GetExistingIndirectObjects(existing);
    // Every number is claimed before the first write: a write may open an
    // object stream, which takes the lowest number not yet claimed.
    for (auto numbers : existing) {
        const bool own = (numbers.first == catalogNum && numbers.second == catalogGen) ||
                         (numbers.first == infoNum && numbers.second == infoGen);
        if (!own)
            fresh->CreateIndirectObject(numbers.first, numbers.second, true);
    }
    // Every object goes over as stored (only decrypted and encrypted anew):
    // the changed ones were encoded when they were written, and data that
    // did not change is never encoded again, which for an image would be
    // lossy.
    for (const auto& numbers : existing) {
        const COS::ObjectNumber objNum = numbers.first;
        const COS::GenerationNumber genNum = numbers.second;
        const COS::ObjectPtr object = m_cosDoc->ReadIndirectObject(objNum, genNum);
        fresh->WriteIndirectObject(objNum, genNum, *object);
    }
    fresh->Finalize();
    target->Resize(0, '\0');
    fresh->SwitchStream(target);
    m_cosDoc = fresh;
}

void Document::Save()
{
    if (!m_stream)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    if (m_stream->IsReadOnly())
        throw Error(ERR_FILE_READ_ONLY, CORVANTA_HERE);
    if (!m_cosDoc)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (m_writeHandler == m_fileHandler && !m_engineOffStream) {
        SaveObjects(true);
    } else {
        // The engine leaves the file it rewrites; should the rewrite fail,
        // it stays on the copy, and the file is rewritten by the next save.
        if (!m_engineOffStream) {
            m_cosDoc->SwitchStream(std::make_shared<IO::TempFile>(L"adp", L"pdf"));
            m_engineOffStream = true;
        }
        // The changed objects are encoded here, so that the rewrite can copy
        // every object as it is stored.
        SaveObjects(true);
        ReWriteCOSDoc(m_stream);
        m_engineOffStream = false;
        m_fileHandler = m_writeHandler;
    }
    DropStepsIfEngineDid();
}

void Document::SaveTo(IO::Stream::Ptr target)
{
    if (!target)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (target->IsReadOnly())
        throw Error(ERR_FILE_READ_ONLY, CORVANTA_HERE);
    if (!m_cosDoc)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (target == m_stream) {
        // Emptying the target would destroy the file being read.
        Save();
        return;
    }
    if (m_writeHandler == m_fileHandler) {
        target->Resize(0, '\0');
        m_cosDoc->SwitchStream(target);
        // The engine works on the target from here on.
        m_stream = target;
        m_engineOffStream = false;
        SaveObjects(true);
    } else {
        if (m_stream && !m_engineOffStream) {
            m_cosDoc->SwitchStream(std::make_shared<IO::TempFile>(L"adp", L"pdf"));
            m_engineOffStream = true;
        }
        SaveObjects(true);
        ReWriteCOSDoc(target);
        m_engineOffStream = false;
        m_fileHandler = m_writeHandler;
        m_stream = target;
    }
    DropStepsIfEngineDid();
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
