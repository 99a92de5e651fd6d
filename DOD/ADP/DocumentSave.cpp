// Saving: changed objects go to the file engine as an incremental update, or
// the whole file is written anew when the security handler changed. A file
// on disk is never written in place: the updated or rewritten file is made
// beside it and replaces it by rename, so that no failure can leave it half
// written. Changed marks and swap copies go only
// once the save has succeeded, so a failed save loses no edit and can be
// tried again.

#include "DOD/ADP/Document.h"

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/File.h"
#include "DOD/IO/ReplacementFile.h"
#include "DOD/IO/TempFile.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// Read failures that mean an object's own bytes are damaged: that object is
// lost, the rest of the file is not. Anything else (the disk, memory, a key)
// stops a rewrite.
bool IsDamage(ErrorCode code)
{
    switch (code) {
    case ERR_OUT_OF_RANGE:
    case ERR_OBJECT_NOT_FOUND:
    case ERR_WRONG_FORMAT:
    case ERR_RESOURCE_DAMAGED:
    case ERR_PDF_STRUCTURE:
    case ERR_PDF_SYNTAX:
    case ERR_PDF_OBJECT_DAMAGED:
    case ERR_PDF_RESOURCE_DAMAGED:
    case ERR_PDF_STREAM_CORRUPTED:
        return true;
    default:
        return false;
    }
}

std::string PathOf(const IO::Stream::Ptr& stream)
{
    return IO::PathOnDisk(stream.get());
}

// `stream` as a replacement file not yet in place; null for any other.
IO::ReplacementFile::Ptr PendingReplacement(const IO::Stream::Ptr& stream)
{
    IO::ReplacementFile::Ptr file = std::dynamic_pointer_cast<IO::ReplacementFile>(stream);
    return file && !file->IsCommitted() ? file : IO::ReplacementFile::Ptr();
}

} // namespace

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

void Document::PrepareStream(COS::ObjectNumber objNum, COS::GenerationNumber genNum, COS::Object& stream, bool encode)
{
    const auto key = std::make_pair(objNum, genNum);
    const auto known = m_storedForms.find(key);
    // Data unchanged since they were read go back as stored; only the
    // stored version's bytes are read, nothing is decoded or encoded.
    // A stored version that can no longer be read is not used: the data are
    // encoded instead.
    const auto readStored = [&]() -> COS::ObjectPtr {
        try {
            return m_cosDoc->ReadIndirectObject(objNum, genNum);
        } catch (const Error& error) {
            if (!IsDamage(error.Code()))
                throw;
            return COS::ObjectPtr();
        }
    };
    if (known != m_storedForms.end() && StreamBase::WriteAsStored(known->second, stream, readStored))
        return;
    if (!encode)
        return;
    // What the engine will hold from now on, so that a later save of the
    // same data writes these bytes again.
    m_storedForms[key] =
        StreamBase::EncodeNoting(stream, [&](COS::Object& s) { m_cosDoc->EncodeIndirectObject(s, false); });
}

std::vector<Memory::SwapableRef*> Document::WriteModified(bool encodeStreams)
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
        if (raw->type == COS::OBJ_STREAM)
            PrepareStream(record->objNum, record->genNum, *raw, encodeStreams);
        m_cosDoc->WriteIndirectObject(record->objNum, record->genNum, *raw);
        written.push_back(record);
    }
    return written;
}

void Document::SettleWritten(const std::vector<Memory::SwapableRef*>& written) noexcept
{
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

void Document::SaveObjects(bool encodeStreams)
{
    const std::vector<Memory::SwapableRef*> written = WriteModified(encodeStreams);
    m_cosDoc->Finalize();
    DropStepsIfEngineDid();
    SettleWritten(written);
}

void Document::DropStepsIfEngineDid() noexcept
{
    // The engine drops its steps when it wrote something (and a new engine
    // has none); ours go with them, so the two stay in step.
    if (m_cosDoc->GetUndoSteps() == 0 && m_cosDoc->GetRedoSteps() == 0)
        DiscardSnapshots();
}

FileEngine::Ptr Document::RewriteInto(IO::Stream::Ptr work, FileEngine::References& lost) const
{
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

    FileEngine::Ptr fresh = m_cosDoc->CreateNew(std::move(work), format, m_writeHandler, catalogNum, catalogGen,
                                                infoNum, infoGen, id0, id1, m_undoLimit, options);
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
    const auto* cos = dynamic_cast<const COSFileEngine*>(m_cosDoc.get());
    lost.clear();
    // Every object goes over as stored (only decrypted and encrypted anew):
    // the changed ones were encoded when they were written, and data that
    // did not change is never encoded again, which for an image would be
    // lossy. An object that cannot be read does not stop the rest: it is
    // written as null, as other tools do, and the caller learns which.
    for (const auto& numbers : existing) {
        const COS::ObjectNumber objNum = numbers.first;
        const COS::GenerationNumber genNum = numbers.second;
        const bool isCatalog = objNum == catalogNum && genNum == catalogGen;
        const bool isInfo = objNum == infoNum && genNum == infoGen;
        COS::ObjectPtr object;
        try {
            object = m_cosDoc->ReadIndirectObject(objNum, genNum);
            // A catalog or information dictionary that could not be read
            // comes back as a default one: an information dictionary is
            // written, but lost all the same; a made-up catalog would leave a
            // file without its pages, so the rewrite is refused.
            if ((isCatalog || isInfo) && cos && cos->GetCOSDocument().IsSyntheticDefault(objNum, genNum)) {
                if (isCatalog)
                    throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE, static_cast<std::int64_t>(objNum));
                lost.push_back(numbers);
            }
        } catch (const Error& e) {
            if (!IsDamage(e.Code()))
                throw;
            if (isCatalog)
                throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE, static_cast<std::int64_t>(objNum));
            lost.push_back(numbers);
            if (isInfo)
                object = COS::Document::CreateDefaultDocInfoDict();
            else
                (object = std::make_shared<COS::Object>())->MakeNullObject();
        }
        fresh->WriteIndirectObject(objNum, genNum, *object);
    }
    fresh->Finalize();
    return fresh;
}

void Document::ReWriteCOSDoc(IO::Stream::Ptr target)
{
    if (!target)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The new file is made complete in a temporary file and only then copied
    // over the target: a failure before the copy leaves the target untouched.
    FileEngine::References lost;
    FileEngine::Ptr fresh = RewriteInto(std::make_shared<IO::TempFile>(L"adp", L"pdf"), lost);
    target->Resize(0, '\0');
    fresh->SwitchStream(target);
    m_cosDoc = fresh;
    m_lostObjects.swap(lost);
}

void Document::SaveRewritten(IO::Stream::Ptr target, bool byRename)
{
    // The engine leaves the file it rewrites; should the rewrite fail, it
    // stays on the copy, and the file is rewritten by the next save.
    if (m_stream && !m_engineOffStream) {
        m_cosDoc->SwitchStream(std::make_shared<IO::TempFile>(L"adp", L"pdf"));
        m_engineOffStream = true;
    }
    // The changed objects are encoded here, so that the rewrite can copy
    // every object as it is stored. Their marks stay until the new file is
    // in place.
    const std::vector<Memory::SwapableRef*> written = WriteModified(true);
    m_cosDoc->Finalize();
    DropStepsIfEngineDid();
    // A new file of the caller's that is to replace another takes the
    // rewrite itself; a file on disk gets such a new file beside it.
    IO::ReplacementFile::Ptr replacement = PendingReplacement(target);
    if (!replacement && byRename) {
        const std::string path = PathOf(target);
        if (!path.empty())
            replacement = std::make_shared<IO::ReplacementFile>(path);
    }
    if (!replacement) {
        ReWriteCOSDoc(target);
    } else {
        FileEngine::References lost;
        FileEngine::Ptr fresh = RewriteInto(replacement, lost);
        replacement->Commit();
        m_cosDoc = fresh;
        m_lostObjects.swap(lost);
        target = replacement;
    }
    m_engineOffStream = false;
    m_fileHandler = m_writeHandler;
    m_stream = target;
    SettleWritten(written);
}

void Document::LeaveFailedStream(const IO::ReplacementFile::Ptr& replacement) noexcept
{
    // The engine holds the update in a file that never takes the user's
    // place: it goes on with a private copy, and the next save writes the
    // whole file. Where no copy can be made it stays on the new file, which
    // then has no name in the user's folder.
    m_engineOffStream = true;
    try {
        m_cosDoc->SwitchStream(std::make_shared<IO::TempFile>(L"adp", L"pdf"));
    } catch (...) {
        if (replacement)
            replacement->Discard();
    }
}

void Document::SaveUpdateInto(const IO::Stream::Ptr& target)
{
    // The engine copies its file into the target; a failure on the way
    // leaves it on its own stream.
    m_cosDoc->SwitchStream(target);
    const IO::ReplacementFile::Ptr replacement = PendingReplacement(target);
    try {
        SaveObjects(true);
        if (replacement)
            replacement->Commit();
    } catch (...) {
        LeaveFailedStream(replacement);
        throw;
    }
    m_stream = target;
    m_engineOffStream = false;
    m_lostObjects.clear();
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
        const std::string path = PathOf(m_stream);
        if (path.empty()) {
            SaveObjects(true);
            m_lostObjects.clear();
        } else {
            // The update never goes into the user's file: the new file (the
            // old bytes, then the update) is made beside it and takes its
            // place whole, so that a full disk or a kill leaves the old file
            // or the complete new one.
            SaveUpdateInto(std::make_shared<IO::ReplacementFile>(path));
        }
    } else {
        SaveRewritten(m_stream, true);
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
        SaveUpdateInto(target);
    } else {
        // The caller's stream is the one to write: it gets the new file
        // copied over it once that is complete.
        SaveRewritten(target, false);
    }
    DropStepsIfEngineDid();
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
