/*
 * Ties the typed objects of a PDF document to the file engine that reads and numbers them. Objects
 * have records in m_cache, found through m_index by object and generation number, and a record's
 * object may be loaded, swapped out to m_tempStore or not yet read. The record's modified flag
 * tells where the current version is: in the loaded object or the store when set, in the engine
 * when clear. Additions and deletions are noted through BackupObject, and an object dropped while
 * pinned waits in m_retired. Two image readers go past the cache and decode straight from the
 * engine.
 */
#include "DOD/ADP/Document.h"

#include "DOD/ADP/COSFileEngine.h"
#include "DOD/ADP/Memory/Swapable.h"
#include "DOD/ADP/ObjectsListedWhenMet.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/COS/DocumentFilters.h"
#include "DOD/COS/Filter/Filter.h"
#include "DOD/COS/Filter/FilterParams.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/Syntax.h"
#include "DOD/IO/TempFile.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// Shared by new documents and those opened from a stream, so both kinds of engine number and pack
// objects alike.
COS::Options EngineOptions()
{
    COS::Options options;
    options.keepObjectStreams = true;
    options.reuseFreeNumbers = true;
    options.objectsPerStream = 200;
    return options;
}

FileEngine::Ptr NewFileEngine(unsigned long undoLimit)
{
    COS::PDFFormat format;
    format.version = PDF_VERSION_1_7;
    format.xrefStreams = true;
    format.compressXRef = true;
    auto file = std::make_shared<IO::TempFile>(L"adp", L"pdf");
    return COSFileEngine::Create(file, format, COS::SecurityHandler::Ptr(), 0, 0, 0, 0, std::string(), std::string(),
                                 undoLimit, EngineOptions());
}

} // namespace

Document::Document(SnapshotSynchronizer* synchronizer, unsigned long undoLimit)
    : Document(NewFileEngine(undoLimit), IO::Stream::Ptr(), COS::SecurityHandler::Ptr(), synchronizer, undoLimit)
{
}

Document::Document(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, SnapshotSynchronizer* synchronizer,
                   unsigned long undoLimit)
    : Document(COSFileEngine::Open(stream, handler, undoLimit, EngineOptions()), stream, handler, synchronizer,
               undoLimit)
{
}

Document::Document(std::shared_ptr<const COS::Document::Opening> opening, IO::Stream::Ptr stream,
                   COS::SecurityHandler::Ptr handler, SnapshotSynchronizer* synchronizer, unsigned long undoLimit)
    : Document(std::make_shared<COSFileEngine>(std::make_shared<COS::Document>(std::move(opening), stream, handler)),
               stream, handler, synchronizer, undoLimit)
{
}

// Gives null for a modified document, whose state no longer matches what was read at opening, and
// for an engine that is not a COSFileEngine. Callers must be ready to open the file in the
// ordinary way.
std::shared_ptr<const COS::Document::Opening> Document::ShareOpening() const
{
    const auto* cos = dynamic_cast<const COSFileEngine*>(m_cosDoc.get());
    if (!cos || IsModified())
        return nullptr;
    return cos->GetCOSDocument().ShareOpening();
}

bool Document::SharesTableWith(const Document& other) const
{
    const auto* mine = dynamic_cast<const COSFileEngine*>(m_cosDoc.get());
    const auto* theirs = dynamic_cast<const COSFileEngine*>(other.m_cosDoc.get());
    return mine && theirs && mine->GetCOSDocument().SharesTableWith(theirs->GetCOSDocument());
}

// The other constructors end here. The one handler given serves as both m_fileHandler and
// m_writeHandler, so reading and writing start out with the same security. A null engine is
// refused before Init, while there are no records to detach.
Document::Document(FileEngine::Ptr engine, IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler,
                   SnapshotSynchronizer* synchronizer, unsigned long undoLimit)
    : m_stream(std::move(stream)), m_cosDoc(std::move(engine)), m_fileHandler(handler), m_writeHandler(handler),
      m_undoLimit(undoLimit), m_synchronizer(synchronizer)
{
    if (!m_cosDoc)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    try {
        Init();
    } catch (...) {
        // No destructor runs for a document not built: let go of the
        // records' back pointers here.
        for (Memory::ObjRepPtr& entry : m_cache)
            if (entry.GetRef())
                entry.GetRef()->document = nullptr;
        throw;
    }
}

void Document::Init()
{
    // Needed before any object is loaded, since LoadCOSObject and OnObjectLoaded use the store
    // without testing it for null.
    m_tempStore.reset(new COS::TempStore);
    // Opened to be read only: objects are listed as they are met.
    m_onlyRead = ObjectsListedWhenMet::Open();
    // An editable document gets a record for each existing object now, without reading the objects
    // themselves. Otherwise m_cache starts empty and GetObjectPtr appends records on first use.
    if (!m_onlyRead) {
        FileEngine::References existing;
        m_cosDoc->GetExistingIndirectObjects(existing);
        m_index.reserve(existing.size());
        for (const auto& numbers : existing)
            Append(Memory::ObjRepPtr(this, numbers.first, numbers.second));
    }
    // GetObjectPtr throws for object number 0, so construction fails unless the engine can name a
    // catalog, and the same holds for the document information below.
    catalog =
        GetObjectPtr(std::make_shared<const COS::Object>(m_cosDoc->GetCatalogObjNum(), m_cosDoc->GetCatalogGenNum()));
    docInfo =
        GetObjectPtr(std::make_shared<const COS::Object>(m_cosDoc->GetDocInfoObjNum(), m_cosDoc->GetDocInfoGenNum()));
    // Comes last because no destructor runs when Init throws: a document registered earlier would
    // stay registered after its construction had failed.
    RegisterDocument(this);
}

Document::~Document()
{
    // Unregistering comes before the teardown, so the document is off the register before its
    // records lose their objects. An exception must not leave a destructor, hence the catch.
    try {
        UnregisterDocument(this);
    } catch (...) {
        // Nothing to do about a layer that was shut down under us.
    }
    for (Memory::ObjRepPtr& entry : m_cache) {
        Memory::SwapableRef* record = entry.GetRef();
        if (!record)
            continue;
        // The lock count is not looked at: a pin keeps an object alive past DropObject, but not
        // past the document. The record itself may live on in outside references, so its pointer
        // is cleared as well.
        delete record->object;
        record->object = nullptr;
        // References that outlive the document must not reach back into it.
        record->document = nullptr;
        record->hasRetired = false;
    }
    // Retired objects belong to this list alone, since their records no longer point to them. They
    // are freed here even if their pins were never released.
    for (auto& retired : m_retired)
        delete retired.second;
    m_retired.clear();
    m_loadedLarge.clear();
}

// --- Cache -------------------------------------------------------------------

Document::ObjectCollection::iterator Document::Append(const Memory::ObjRepPtr& entry)
{
    // The index stores iterators into m_cache, so the cache's container must keep them valid while
    // other entries are added or erased. Changing it to one that moves its elements would break
    // every lookup.
    Memory::SwapableRef* record = entry.GetRef();
    auto it = m_cache.insert(m_cache.end(), entry);
    try {
        // A number the engine hands out again (after a deletion, or after a
        // full rewrite that kept no free entries) names the new object from
        // now on; the old entry stays, as entries always do.
        m_index[std::make_pair(record->objNum, record->genNum)] = it;
    } catch (...) {
        // Takes the entry out again, so that the cache never keeps one that was not entered in the
        // index and the caller sees either both steps or neither.
        m_cache.erase(it);
        throw;
    }
    return it;
}

Document::ObjectCollection::const_iterator Document::FindEntry(COS::ObjectNumber objNum,
                                                               COS::GenerationNumber genNum) const
{
    // When a number has been used more than once, the index leads to the entry appended last, so
    // older entries for it are not found here. The end of m_cache stands for an unknown number.
    auto hit = m_index.find(std::make_pair(objNum, genNum));
    if (hit == m_index.end())
        return m_cache.end();
    return hit->second;
}

Memory::SwapableRef* Document::FindRecord(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const
{
    auto entry = FindEntry(objNum, genNum);
    return entry == m_cache.end() ? nullptr : entry->GetRef();
}

// Finds or creates the record for a reference. Null or an object that is not a reference gives an
// empty pointer, while object number 0 and generation 65535 throw. A new record is made without
// asking the engine whether the object exists; a dangling reference shows only when LoadCOSObject
// tries to read it.
Memory::ObjRepPtr Document::GetObjectPtr(const COS::ConstObjectPtr& reference)
{
    if (!reference || reference->type != COS::OBJ_REFERENCE)
        return Memory::ObjRepPtr();
    const COS::ObjectNumber objNum = reference->objNum;
    const COS::GenerationNumber genNum = reference->genNum;
    if (objNum == 0 || genNum == 0xFFFF)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    auto entry = FindEntry(objNum, genNum);
    if (entry != m_cache.end()) {
        if (!entry->GetRef())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        return *entry;
    }
    return *Append(Memory::ObjRepPtr(this, objNum, genNum));
}

std::size_t Document::ForgetUnheldObjects() noexcept
{
    // Works only for a document opened to be read, whose records can be made again by GetObjectPtr
    // on demand. With undo or redo steps present nothing is dropped. The result is the number of
    // records let go.
    if (!m_onlyRead || !m_undo.empty() || !m_redo.empty())
        return 0;
    std::size_t dropped = 0;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        const Memory::SwapableRef* record = it->GetRef();
        // The cache's own count is the only one; nothing loaded, changed,
        // pinned or waiting for its pins.
        if (!record || record->refCount != 1 || record->object || record->modified || record->lockCount != 0 ||
            record->hasRetired) {
            ++it;
            continue;
        }
        // The index may already lead to a newer entry for the same number, and that one must stay
        // findable, so the iterator is compared first. The index entry has to go before the cache
        // entry, or it would hold an iterator to an erased element.
        const auto hit = m_index.find(std::make_pair(record->objNum, record->genNum));
        if (hit != m_index.end() && hit->second == it)
            m_index.erase(hit);
        it = m_cache.erase(it);
        ++dropped;
    }
    return dropped;
}

// Unlike the overload that takes a reference, this one never creates a record: the number must
// already be in the cache, and an unknown one throws.
Memory::ObjRepPtr Document::GetObjectPtr(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const
{
    auto entry = FindEntry(objNum, genNum);
    if (entry == m_cache.end() || !entry->GetRef())
        throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
    return *entry;
}

// --- Loading -------------------------------------------------------------------

COS::ObjectPtr Document::LoadCOSObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum, bool fromStore)
{
    // Reads the raw form from which a typed object is built, either the changed copy in the temp
    // store or the engine's version. The engine must know the number in both cases, so a deleted
    // object cannot be brought back from a leftover copy.
    if (objNum == 0 || genNum == 0xFFFF)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!m_cosDoc->CheckIfIndirectObjectExists(objNum, genNum))
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    COS::ObjectPtr object;
    if (fromStore) {
        // The copy stays in the store until the typed object is built from
        // it (OnObjectLoaded): a failing constructor must not lose it.
        object = m_tempStore->ReadIndirectObject(objNum, genNum, false);
    } else {
        object = m_cosDoc->ReadIndirectObject(objNum, genNum);
        // A document that is only read is never saved: it keeps no stored
        // form of what it reads.
        if (object->type == COS::OBJ_STREAM && m_onlyRead)
            m_cosDoc->DecodeIndirectObject(*object);
        else if (object->type == COS::OBJ_STREAM)
            m_storedForms[{objNum, genNum}] = StreamBase::DecodeNoting(
                *object, [this](COS::Object& stream) { m_cosDoc->DecodeIndirectObject(stream); });
    }
    // Streams are the bulky objects, so reading one is the moment to trim what is loaded. An error
    // from SwapOne reaches the caller here, whereas AddNewObject ignores it.
    if (object->type == COS::OBJ_STREAM)
        SwapOne();
    return object;
}

void Document::OnObjectLoaded(Memory::SwapableRef* record) noexcept
{
    try {
        // Once the typed object is built it is the current version of a changed object, so the
        // store's copy is no longer needed. If deleting the copy throws, the tracking below is
        // skipped too, as both are in one try block.
        if (record->modified && m_tempStore->CheckIfIndirectObjectExists(record->objNum, record->genNum))
            m_tempStore->DeleteIndirectObject(record->objNum, record->genNum);
        if (record->object->GetSwappingPriority() == Memory::Swapable::PRIORITY_LARGE)
            m_loadedLarge.push_back(record);
    } catch (...) {
        // An object left untracked is only never swapped automatically.
    }
}

// Gives the current raw form without building a typed object. A changed object is serialized from
// memory or read from the store; an unchanged one comes from the engine, even if it is loaded,
// with its stream decoded. Engine errors are returned and leave the result untouched, but an empty
// record or a failure while serializing throws.
Error Document::GetCOSObject(const COS::Object& reference, COS::ObjectPtr& result) const
{
    if (reference.type != COS::OBJ_REFERENCE)
        return Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const COS::ObjectNumber objNum = reference.objNum;
    const COS::GenerationNumber genNum = reference.genNum;
    auto entry = FindEntry(objNum, genNum);
    if (entry != m_cache.end()) {
        const Memory::SwapableRef* record = entry->GetRef();
        if (!record)
            throw Error(ERR_MM_GENERAL_FAILURE, CORVANTA_HERE);
        if (record->modified) {
            // The store's copy is read without being removed, because it is still the only current
            // version of an object that is swapped out.
            result = record->object ? record->object->SaveSerialize()
                                    : m_tempStore->ReadIndirectObject(objNum, genNum, false);
            return Error();
        }
    }
    try {
        COS::ObjectPtr object = m_cosDoc->ReadIndirectObject(objNum, genNum);
        if (object->type == COS::OBJ_STREAM)
            m_cosDoc->DecodeIndirectObject(*object);
        result = object;
    } catch (const Error& error) {
        // Called first, so that only the errors it lets pass become a return value.
        RethrowMachineFailure(error);
        return error;
    }
    return Error();
}

// Differs from GetCOSObject in two ways: the engine is asked only for a skeleton, which is not
// decoded, and the lookup is inside the try block, so an empty record is returned as an error. A
// changed object is still given in full, so callers must not rely on stream data being absent.
Error Document::GetCOSObjectSkeleton(COS::ObjectNumber objNum, COS::GenerationNumber genNum,
                                     COS::ObjectPtr& result) const
{
    try {
        auto entry = FindEntry(objNum, genNum);
        if (entry != m_cache.end()) {
            const Memory::SwapableRef* record = entry->GetRef();
            if (!record)
                throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
            if (record->modified) {
                result = record->object ? record->object->SaveSerialize()
                                        : m_tempStore->ReadIndirectObject(objNum, genNum, false);
                return Error();
            }
        }
        result = m_cosDoc->ReadIndirectObjectSkeleton(objNum, genNum);
    } catch (const Error& error) {
        RethrowMachineFailure(error);
        return error;
    }
    return Error();
}

Error Document::GetCOSObjectSkeleton(const COS::Object& reference, COS::ObjectPtr& result) const
{
    if (reference.type != COS::OBJ_REFERENCE)
        return Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return GetCOSObjectSkeleton(reference.objNum, reference.genNum, result);
}

namespace {

// The file engine as the filters read indirect parameter values through it.
class EngineObjects : public COS::IndirectObjectSource {
public:
    explicit EngineObjects(const FileEngine& engine) : m_engine(engine) {}
    COS::ObjectPtr ReadIndirectObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const override
    {
        return m_engine.ReadIndirectObject(objNum, genNum);
    }

private:
    // Held by reference, so the engine must outlive this adapter. The image readers meet this by
    // making one on the stack for the length of a call.
    const FileEngine& m_engine;
};

// The one filter `name` of `stream` and its parameters (null when none),
// as the decoder pairs them; false for any other chain, and for parameters
// the decoder would refuse.
bool OnlyFilter(const COS::Object& stream, const COS::IndirectObjectSource& objects, const char* name,
                COS::ConstObjectPtr& parms)
{
    const COS::Filter::DocPtr doc(&objects);
    COS::ConstObjectPtr filter = COS::Filter::Resolve(stream.dictionary.Get("Filter"), doc);
    COS::ConstObjectPtr p = stream.dictionary.Get("DecodeParms");
    if (!p)
        p = stream.dictionary.Get("DecodeParams");
    p = COS::Filter::Resolve(p, doc);
    // An array of one filter counts as the bare name, so [/DCTDecode] and /DCTDecode are treated
    // alike. A longer array keeps its type and fails the name test below.
    if (filter && filter->type == COS::OBJ_ARRAY && filter->array.Size() == 1)
        filter = COS::Filter::Resolve(filter->array.items[0], doc);
    if (!filter || filter->type != COS::OBJ_NAME || filter->value != name)
        return false;
    // Parameters may be an array beside the filter: an empty one means none, one entry is
    // unwrapped, and more than one cannot belong to a single filter.
    if (p && p->type == COS::OBJ_ARRAY) {
        if (p->array.Size() > 1)
            return false;
        p = p->array.Empty() ? nullptr : COS::Filter::Resolve(p->array.items[0], doc);
    }
    if (p && p->type != COS::OBJ_DICTIONARY && p->type != COS::OBJ_NULL)
        return false;
    parms = p && p->type == COS::OBJ_DICTIONARY ? p : nullptr;
    return true;
}

// A chain of general-purpose filters that ends in DCTDecode ([/FlateDecode
// /DCTDecode], as some scanners store their pages): the parameters of the
// DCTDecode stage in `parms`, and `leading` and `leadingParms` set to the
// filters before it and their parameters (null when none has any); false
// for any other chain, and for parameters the decoder would refuse.
bool ChainEndingInDCT(const COS::Object& stream, const COS::IndirectObjectSource& objects, COS::ConstObjectPtr& parms,
                      COS::ObjectPtr& leading, COS::ObjectPtr& leadingParms)
{
    const COS::Filter::DocPtr doc(&objects);
    const COS::ConstObjectPtr filter = COS::Filter::Resolve(stream.dictionary.Get("Filter"), doc);
    if (!filter || filter->type != COS::OBJ_ARRAY || filter->array.Size() < 2)
        return false;
    const std::size_t n = filter->array.Size();
    // The outputs are filled while the chain is being checked, so after a false result they may
    // hold part of it and must not be used.
    leading = std::make_shared<COS::Object>();
    leading->MakeArray();
    for (std::size_t i = 0; i < n; ++i) {
        const COS::ConstObjectPtr name = COS::Filter::Resolve(filter->array.items[i], doc);
        if (!name || name->type != COS::OBJ_NAME)
            return false;
        if (i + 1 == n) {
            if (name->value != COS::CS_NAME_DCT)
                return false;
            break;
        }
        const COS::DocumentFilters::Kind kind = COS::DocumentFilters::FromName(name->value, false);
        if (kind != COS::DocumentFilters::Kind::Flate && kind != COS::DocumentFilters::Kind::LZW &&
            kind != COS::DocumentFilters::Kind::ASCIIHex && kind != COS::DocumentFilters::Kind::ASCII85 &&
            kind != COS::DocumentFilters::Kind::RunLength)
            return false;
        // Stores a copy of the resolved name, so the shortened chain holds direct names even where
        // the file used references.
        leading->array.items.push_back(std::make_shared<COS::Object>(*name));
    }
    COS::ConstObjectPtr p = stream.dictionary.Get("DecodeParms");
    if (!p)
        p = stream.dictionary.Get("DecodeParams");
    p = COS::Filter::Resolve(p, doc);
    parms = nullptr;
    leadingParms = nullptr;
    if (!p || p->type == COS::OBJ_NULL || (p->type == COS::OBJ_ARRAY && p->array.Empty()))
        return true;
    // From two filters on, parameters must be an array with one entry for each filter. A single
    // dictionary is refused, since it does not say which stage it belongs to.
    if (p->type != COS::OBJ_ARRAY || p->array.Size() != n)
        return false;
    const COS::ConstObjectPtr last = COS::Filter::Resolve(p->array.items[n - 1], doc);
    if (last && last->type != COS::OBJ_DICTIONARY && last->type != COS::OBJ_NULL)
        return false;
    parms = last && last->type == COS::OBJ_DICTIONARY ? last : nullptr;
    leadingParms = std::make_shared<COS::Object>();
    leadingParms->MakeArray();
    // For [/ASCII85Decode /FlateDecode /DCTDecode] with parameters [null A B], the leading filters
    // are the first two, leadingParms becomes [null A] and parms is B. The entries are passed on
    // unresolved and unchecked.
    for (std::size_t i = 0; i + 1 < n; ++i)
        leadingParms->array.items.push_back(p->array.items[i]);
    return true;
}

} // namespace

// Also a JPEG under general-purpose filters before DCTDecode: those are
// undone first, as a whole decode undoes them.
COS::ObjectPtr
Document::LoadReducedJPEG(COS::ObjectNumber objNum, COS::GenerationNumber genNum,
                          const std::function<unsigned(const COS::Object&, std::int64_t, std::int64_t)>& choose) const
{
    // Gives null whenever the shortcut does not apply, and the caller then has to load the image
    // in full. A changed object is one such case: its current data is in memory or in the store,
    // while this method reads the engine's version.
    auto entry = FindEntry(objNum, genNum);
    if (entry != m_cache.end() && (!entry->GetRef() || entry->GetRef()->modified))
        return nullptr;
    if (!m_cosDoc->CheckIfIndirectObjectExists(objNum, genNum))
        return nullptr;
    const COS::ObjectPtr object = m_cosDoc->ReadIndirectObject(objNum, genNum);
    const EngineObjects objects(*m_cosDoc);
    COS::ConstObjectPtr parms;
    COS::ObjectPtr leading, leadingParms;
    if (object->type != COS::OBJ_STREAM)
        return nullptr;
    const bool alone = OnlyFilter(*object, objects, COS::CS_NAME_DCT, parms);
    if (!alone && !ChainEndingInDCT(*object, objects, parms, leading, leadingParms))
        return nullptr;
    const COS::Filter::ImageKeys keys = COS::Filter::GetImageKeys(*object, COS::Filter::DocPtr(&objects));
    // The callback sees the stream still encoded, with its width and height, and picks the
    // reduction. Any answer but 2, 4 or 8 declines, before any decoding has been done.
    const unsigned r = choose(*object, keys.width, keys.height);
    if (r != 2 && r != 4 && r != 8)
        return nullptr;
    if (!alone) {
        // The filters before DCTDecode undone as the file engine undoes
        // them, which leaves the JPEG data.
        object->dictionary.Erase("DecodeParams");
        // Filters and parameters are cut together, since the decoder pairs them by position. The
        // DCTDecode stage is left out of both so that the engine stops at the JPEG data, which is
        // decoded below with the reduction.
        object->dictionary.Set("Filter", leading);
        if (leadingParms)
            object->dictionary.Set("DecodeParms", leadingParms);
        else
            object->dictionary.Erase("DecodeParms");
        m_cosDoc->DecodeIndirectObject(*object);
    }
    COS::Filter::DCTDecode(object->value, *object, parms, &objects, r);
    // These keys describe the encoded data. Left in place, they would make a later reader decode
    // the samples again or expect the wrong length.
    for (const char* key : {"Filter", "DecodeParms", "DecodeParams", "Length", "DL"})
        object->dictionary.Erase(key);
    auto number = [](std::int64_t value) {
        auto n = std::make_shared<COS::Object>();
        n->MakeNumeric(static_cast<long long>(value));
        return n;
    };
    // Rounds up, so a partly filled last column or row still counts: a width of 1001 reduced by 4
    // gives (1001 + 3) / 4 = 251.
    object->dictionary.Set("Width", number((keys.width + r - 1) / r));
    object->dictionary.Set("Height", number((keys.height + r - 1) / r));
    return object;
}

bool Document::ReadFlateImageInPieces(COS::ObjectNumber objNum, COS::GenerationNumber genNum,
                                      const std::function<bool(const COS::Object&)>& want,
                                      const std::function<bool(const unsigned char*, std::size_t)>& take) const
{
    // As in LoadReducedJPEG, a changed object is declined because the engine holds only its
    // earlier version.
    auto entry = FindEntry(objNum, genNum);
    if (entry != m_cache.end() && (!entry->GetRef() || entry->GetRef()->modified))
        return false;
    if (!m_cosDoc->CheckIfIndirectObjectExists(objNum, genNum))
        return false;
    // The data are read only for a picture taken.
    const COS::ObjectPtr skeleton = m_cosDoc->ReadIndirectObjectSkeleton(objNum, genNum);
    const EngineObjects objects(*m_cosDoc);
    COS::ConstObjectPtr parms;
    // The order of the tests matters: the callback is asked last, so it sees only streams whose
    // single filter is FlateDecode.
    if (!skeleton || skeleton->type != COS::OBJ_STREAM || !OnlyFilter(*skeleton, objects, COS::CS_NAME_FLATE, parms) ||
        !want(*skeleton))
        return false;
    const COS::ObjectPtr object = m_cosDoc->ReadIndirectObject(objNum, genNum);
    if (object->type != COS::OBJ_STREAM)
        return false;
    // The encoded data is in memory as a whole by now; it is the decoded data that goes to the
    // callback piece by piece, so a large picture need not be held unpacked.
    return COS::Filter::FlateDecodeInPieces(object->value, parms, &objects, take);
}

// --- New and deleted objects ------------------------------------------------------

void Document::AddNewObject(const Memory::SwapablePtrBase& reference)
{
    // Only an object without a number can be added, so adding the same one twice throws. The
    // engine supplies the number, and the new cache entry ties it to the record the caller's
    // pointer already has, so existing references become indirect along with it.
    if (reference.GetObjNum() != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Memory::SwapableRef* record = reference.GetRef();
    COS::ObjectNumber objNum = 0;
    COS::GenerationNumber genNum = 0;
    m_cosDoc->CreateIndirectObject(objNum, genNum, false);
    Append(Memory::ObjRepPtr(this, objNum, genNum, reference));
    // Stamped before SwapOne runs, so that the new object does not look like the oldest one.
    record->useStamp = NextUseStamp();
    BackupObject(record, OP_NEW);
    if (record->object) {
        OnObjectLoaded(record);
        // New streams count towards the limit like loaded ones; the new one
        // is the most recently used. Trimming is only a matter of memory: a
        // failure to swap leaves objects loaded and loses nothing.
        try {
            SwapOne();
        } catch (const Error&) {
            // The objects stay loaded: only memory is spent.
        }
    }
}

// Removes the object from the engine but leaves its record in the cache, without an object and
// marked unchanged, so references still held stay valid as pointers. The checks make sure that the
// record belongs to this document and is the one its number now leads to.
void Document::DeleteObject(const Memory::SwapablePtrBase& reference)
{
    if (!reference.IsIndirect())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Memory::SwapableRef* record = reference.GetRef();
    if (record->document != this)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const COS::ObjectNumber objNum = record->objNum;
    const COS::GenerationNumber genNum = record->genNum;
    auto entry = FindEntry(objNum, genNum);
    if (entry == m_cache.end())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, static_cast<std::int64_t>(objNum));
    if (entry->GetRef() != record)
        throw Error(ERR_MM_INCONSISTENCY, CORVANTA_HERE);
    if (!m_cosDoc->CheckIfIndirectObjectExists(objNum, genNum))
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    // Everything that can fail comes before the engine lets the number go,
    // so a failure leaves the object as it was.
    ReserveRetired(1);
    // The backup has to be taken while the object and its modified flag are still in place, as the
    // steps below discard both.
    BackupObject(record, OP_DELETE);
    m_cosDoc->DeleteIndirectObject(objNum, genNum);
    if (record->object) {
        DropObject(record);
    } else if (record->modified) {
        try {
            if (m_tempStore->CheckIfIndirectObjectExists(objNum, genNum))
                m_tempStore->DeleteIndirectObject(objNum, genNum);
        } catch (...) {
            // A stale copy is never read: the flag below is cleared.
        }
    }
    record->modified = false;
}

// Makes room ahead of time for objects that DropObject may have to retire. DropObject is noexcept
// and cannot report a failed allocation, so its callers reserve first, at a point where throwing
// is still harmless.
void Document::ReserveRetired(std::size_t more)
{
    m_retired.reserve(m_retired.size() + more);
}

void Document::ForgetLarge(Memory::SwapableRef* record) noexcept
{
    auto it = std::find(m_loadedLarge.begin(), m_loadedLarge.end(), record);
    if (it != m_loadedLarge.end())
        m_loadedLarge.erase(it);
}

void Document::DropObject(Memory::SwapableRef* record) noexcept
{
    Memory::Swapable* object = record->object;
    if (!object)
        return;
    // The record leaves the list of large objects before it loses its object, so the list does not
    // keep a record with nothing loaded.
    ForgetLarge(record);
    record->object = nullptr;
    if (record->lockCount == 0) {
        delete object;
        return;
    }
    // A holder still works with it: it lives until the last pin goes.
    try {
        m_retired.emplace_back(record, object);
    } catch (...) {
        // No room (the callers reserve it): better kept than freed under
        // its holder.
    }
    // Marks that m_retired holds something for this record. ForgetUnheldObjects passes over such
    // records, so the raw pointer in the list stays good.
    record->hasRetired = true;
}

void Document::ReleaseRetired(Memory::SwapableRef* record) noexcept
{
    // One record can have several retired objects, if it was loaded and dropped again while
    // pinned, so the search goes on after a match. The index stays put after an erase because the
    // next pair has moved into that place.
    for (std::size_t i = 0; i < m_retired.size();) {
        if (m_retired[i].first == record) {
            delete m_retired[i].second;
            m_retired.erase(m_retired.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    record->hasRetired = false;
}

// --- Queries ---------------------------------------------------------------------------

bool Document::IsStandIn(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const
{
    // This and the next queries depend on the COS document behind a COSFileEngine. With another
    // kind of engine they answer false, zero or an empty list instead of failing.
    const auto* cos = dynamic_cast<const COSFileEngine*>(m_cosDoc.get());
    return cos && cos->GetCOSDocument().IsSyntheticDefault(objNum, genNum);
}

std::vector<COS::Document::Damage> Document::GetDamages() const
{
    const auto* cos = dynamic_cast<const COSFileEngine*>(m_cosDoc.get());
    return cos ? cos->GetCOSDocument().GetDamages() : std::vector<COS::Document::Damage>();
}

std::size_t Document::GetDamageCount() const
{
    const auto* cos = dynamic_cast<const COSFileEngine*>(m_cosDoc.get());
    return cos ? cos->GetCOSDocument().GetDamageCount() : 0;
}

std::vector<COS::Document::Damage> Document::GetPartlyReadObjects(std::size_t from) const
{
    const auto* cos = dynamic_cast<const COSFileEngine*>(m_cosDoc.get());
    if (!cos)
        return {};
    const std::vector<COS::Document::Damage>& cut = cos->GetCOSDocument().GetPartlyReadObjects();
    // A caller can pass the count it has already seen to get only the later entries: with five in
    // the list, 3 gives the last two, and 5 or more gives none.
    if (from >= cut.size())
        return {};
    return std::vector<COS::Document::Damage>(cut.begin() + static_cast<std::ptrdiff_t>(from), cut.end());
}

COS::ObjectNumber Document::GetDroppedReference(const Std::String& key) const
{
    const auto* cos = dynamic_cast<const COSFileEngine*>(m_cosDoc.get());
    return cos ? cos->GetCOSDocument().GetDroppedReference(key) : 0;
}

COS::PDFFormat Document::GetFormat() const
{
    if (!m_cosDoc)
        throw Error(ERR_FILE_NOT_OPEN, CORVANTA_HERE);
    return m_cosDoc->GetFormat();
}

void Document::GetID(std::string& first, std::string& second) const
{
    m_cosDoc->GetID(first, second);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
