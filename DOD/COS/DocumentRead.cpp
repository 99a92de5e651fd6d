// Reading indirect objects: from the file at their table entry's offset, or
// from the object stream holding them; and the small operations on object
// numbers around it.

#include "DOD/COS/Document.h"

#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

bool IsKeyword(const ObjectPtr& o, const char* keyword)
{
    return o && o->type == OBJ_UNSET && o->value == keyword;
}

// Whether `o` is a number of exactly this value.
bool IsNumberOf(const ObjectPtr& o, std::uint64_t value)
{
    if (!o || o->type != OBJ_NUMERIC)
        return false;
    try {
        const std::int64_t v = o->ToInt();
        return v >= 0 && static_cast<std::uint64_t>(v) == value;
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        return false;
    }
}

// A bare keyword where a value belongs ("1 0 obj endobj"): tolerantly an
// empty object, which PDF reads as null.
void SettleBareKeyword(Object& value, bool strict)
{
    if (value.type != OBJ_UNSET)
        return;
    if (strict)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, value.value);
    value.MakeNullObject();
}

// Whether an object of the file stands after `position`: then an object at
// `position` that runs on to the file's end was left open, not cut off by a
// cut file.
// Whether the table places an object after `position` inside the data (an
// entry past the data's end, as a table at the start of a cut file keeps
// them, places nothing there).
bool ObjectFollows(const std::vector<CRTEntry>& crt, std::int64_t position, std::int64_t length)
{
    for (const CRTEntry& e : crt)
        if (e.IsInUse() && e.container == 0 && e.position > position && e.position < length)
            return true;
    return false;
}

} // namespace

bool Document::IsDamage(ErrorCode code)
{
    return code == ERR_PDF_STRUCTURE || code == ERR_PDF_SYNTAX || code == ERR_PDF_OBJECT_DAMAGED ||
           code == ERR_OBJECT_NOT_FOUND || code == ERR_OUT_OF_RANGE || code == ERR_WRONG_FORMAT;
}

bool Document::IsStructural(ObjectNumber objNum) const
{
    return std::binary_search(structuralObjects.begin(), structuralObjects.end(), objNum);
}

void Document::AddStructural(ObjectNumber objNum)
{
    const auto at = std::lower_bound(structuralObjects.begin(), structuralObjects.end(), objNum);
    if (at == structuralObjects.end() || *at != objNum)
        structuralObjects.insert(at, objNum);
}

const CRTEntry* Document::FindObjEntry(ObjectNumber objNum, GenerationNumber genNum) const
{
    if (loading) {
        const auto found = loadIndex.find(objNum);
        if (found == loadIndex.end())
            return nullptr;
        const CRTEntry& entry = crt[found->second];
        return entry.IsInUse() && entry.genNum == genNum ? &entry : nullptr;
    }
    for (std::size_t i = LowerBound(objNum); i < crt.size() && crt[i].objNum == objNum; ++i)
        if (crt[i].IsInUse() && crt[i].genNum == genNum)
            return &crt[i];
    return nullptr;
}

const CRTEntry& Document::CRTGetObjEntry(ObjectNumber objNum, GenerationNumber genNum) const
{
    const CRTEntry* entry = FindObjEntry(objNum, genNum);
    if (!entry)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, static_cast<std::int64_t>(objNum));
    return *entry;
}

CRTEntry& Document::CRTGetEntry(ObjectNumber objNum)
{
    if (loading) {
        const auto found = loadIndex.find(objNum);
        if (found != loadIndex.end())
            return crt[found->second];
    } else {
        const std::size_t i = LowerBound(objNum);
        if (i < crt.size() && crt[i].objNum == objNum)
            return crt[i];
    }
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, static_cast<std::int64_t>(objNum));
}

ObjectPtr Document::ReadIndirectObjectInternal(ObjectNumber objNum, GenerationNumber genNum, bool includeStructural,
                                               bool skeleton, bool decrypt) const
{
    if (objNum == 0 || genNum == kNoGeneration)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (!includeStructural && IsStructural(objNum))
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, static_cast<std::int64_t>(objNum));
    const CRTEntry entry = CRTGetObjEntry(objNum, genNum);
    try {
        if (entry.container == 0)
            return ReadDirectObject(entry, skeleton, decrypt);
        return ReadCompressedObject(entry, skeleton);
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (const std::length_error&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
}

ObjectPtr Document::ReadDirectObject(const CRTEntry& entry, bool skeleton, bool decrypt) const
{
    // A number allocated but not yet written has no place in the file; the
    // document may hold its object.
    if (entry.position == 0 && !StandsAtFileStart(entry)) {
        const auto held = heldObjects.find(std::make_pair(entry.objNum, entry.genNum));
        if (held == heldObjects.end())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, static_cast<std::int64_t>(entry.objNum));
        const ObjectPtr copy = std::make_shared<Object>(*held->second);
        RemoveBrokenReferences(*copy);
        return copy;
    }
    if (entry.position >= stream->GetLength())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, entry.position);

    ReaderWriter reader(stream, this, format.version, strict);
    // Where the table places an object whose header is damaged, the object
    // begins after what is left of that header.
    std::int64_t start = entry.position;
    const bool damagedHeader =
        !strict && std::binary_search(damagedHeaders.begin(), damagedHeaders.end(), entry.position);
    if (damagedHeader) {
        constexpr std::size_t kHeaderBytes = 64;
        Std::String bytes;
        stream->GetChars(entry.position,
                         static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(kHeaderBytes),
                                                                         stream->GetLength() - entry.position)),
                         bytes);
        const std::size_t skip = DamagedHeaderLength(bytes.data(), bytes.size());
        if (skip == 0)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(entry.objNum));
        start += static_cast<std::int64_t>(skip);
    }
    reader.SetReadPos(start);
    // In a repaired file an object left open ends at the next header the
    // scan found, as it did for the scan.
    const auto next = std::upper_bound(scannedHeaders.begin(), scannedHeaders.end(), start);
    if (repaired && next != scannedHeaders.end())
        reader.SetReadLimit(*next);
    if (!damagedHeader) {
        const ObjectPtr num = reader.ReadObjectTry(false, false);
        const ObjectPtr gen = reader.ReadObjectTry(false, false);
        const ObjectPtr keyword = reader.ReadObjectTry(false, false);
        if (!IsNumberOf(num, entry.objNum) || !IsNumberOf(gen, entry.genNum) || !IsKeyword(keyword, "obj"))
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(entry.objNum));
    }

    // A tolerant read keeps what there is of an object that the file's end
    // cuts off (the next header of a repaired file still ends it as damage).
    reader.CloseAtDataEnd(!strict);
    reader.SkipTooDeep(!strict);
    const ObjectPtr value = reader.ReadObject(skeleton, true);
    if (reader.SkippedTooDeep())
        NoteDamage(Repair::ValueTooDeep, ERR_PDF_STRUCTURE, static_cast<std::int64_t>(entry.objNum));
    if (reader.ClosedAtDataEnd()) {
        // So is one that runs on over an "endobj" (its own or a later
        // object's): the file goes on after it.
        if (ObjectFollows(crt, entry.position, stream->GetLength()) ||
            stream->FindString("endobj", entry.position, -1, IO::InputStream::Forward) >= 0)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, static_cast<std::int64_t>(entry.objNum));
        NoteDamage(Repair::ObjectCut, ERR_PDF_SYNTAX, static_cast<std::int64_t>(entry.objNum));
    }
    SettleBareKeyword(*value, strict);
    RemoveBrokenReferences(*value);
    // A skeleton stream stops before its data, so "endobj" is not in reach.
    if (strict && !(skeleton && value->type == OBJ_STREAM) && !IsKeyword(reader.ReadObjectTry(false, false), "endobj"))
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(entry.objNum));
    if (decrypt)
        DecryptObjectData(*value, entry.objNum, entry.genNum);
    return value;
}

ObjectPtr Document::ReadHeaderPair(const IO::Stream::Ptr& header, ObjectStreamHeader& parsed, std::uint32_t index,
                                   PDFVersion version) const
{
    if (header->GetLength() == 0)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    // Pairs are parsed once and kept with the stream, so reading the k-th
    // object does not walk the k pairs before it again.
    if (parsed.pairs.size() <= index) {
        ReaderWriter reader(header, this, version, strict);
        while (parsed.pairs.size() <= index) {
            if (parsed.next >= header->GetLength())
                throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
            reader.SetReadPos(parsed.next);
            ObjectPtr num = reader.ReadObject(false, false);
            ObjectPtr offset = reader.ReadObject(false, false);
            parsed.next = reader.GetReadPos();
            parsed.pairs.emplace_back(std::move(num), std::move(offset));
        }
    }
    return parsed.pairs[index].second;
}

ObjectPtr Document::ReadCompressedObject(const CRTEntry& entry, bool skeleton) const
{
    if (strict && format.version <= PDF_VERSION_1_4)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const ObjectNumber c = entry.container;

    IO::Stream::Ptr headerView;
    IO::Stream::Ptr dataView;
    std::int64_t first = 0;
    ObjectStreamHeader localHeader;
    ObjectStreamHeader* header = &localHeader;
    std::shared_ptr<ObjectStreamHeader> keptHeader;
    ObjectPtr container; // keeps the decoded data alive for the views

    if (openObjStm && openObjStmNum == c) {
        headerView = std::make_shared<IO::ConstStringBuffer>(openObjStmHeader);
        dataView = std::make_shared<IO::ConstStringBuffer>(openObjStm->value);
    } else if (auto kept = objectStreamCache.find(c); kept != objectStreamCache.end()) {
        headerView = dataView = kept->second.stream->file;
        first = kept->second.stream->first;
        kept->second.used = ++objectStreamReads;
        keptHeader = kept->second.header;
        header = keptHeader.get();
    } else {
        // An object stream stands in the file by itself; one said to lie in
        // an object stream is damage (and could lead back to itself).
        const CRTEntry* own = FindObjEntry(c, 0);
        if (own && own->container != 0)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(c));
        container = ReadIndirectObjectInternal(c, 0, true, false, true);
        if (container->type != OBJ_STREAM)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(c));
        if (strict) {
            ConstObjectPtr type = container->dictionary.Get("Type");
            if (!type)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            if (type->type == OBJ_REFERENCE)
                type = ReadIndirectObjectInternal(type->objNum, type->genNum, false, false, false);
            if (type->type != OBJ_NAME || type->value != "ObjStm")
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        }
        DecodeIndirectObject(*container);
        const ConstObjectPtr firstValue = container->dictionary.Get("First");
        if (!firstValue)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        first = firstValue->ToInt();
        headerView = dataView = std::make_shared<IO::ConstStringBuffer>(container->value);
        if (options.keepObjectStreams) {
            // Keeping is an optimisation: when it fails the read goes on
            // from memory.
            try {
                KeptObjectStream kept;
                kept.stream = std::make_shared<ObjectStream>(c, container->value, first);
                kept.header = std::make_shared<ObjectStreamHeader>();
                kept.used = ++objectStreamReads;
                if (objectStreamCache.size() >= kKeptObjectStreams)
                    objectStreamCache.erase(
                        std::min_element(objectStreamCache.begin(), objectStreamCache.end(),
                                         [](const auto& a, const auto& b) { return a.second.used < b.second.used; }));
                keptHeader = kept.header;
                objectStreamCache.emplace(c, std::move(kept));
                header = keptHeader.get();
            } catch (const Error&) {
                // Not kept: the object is read from the stream's data in
                // memory, as without the option.
            } catch (const std::exception&) {
                // Out of memory for the cache: not kept either, and read from
                // memory all the same.
            }
        }
    }

    ReadHeaderPair(headerView, *header, entry.Index(), format.version);
    const auto& pair = header->pairs[entry.Index()];
    if (!IsNumberOf(pair.first, entry.objNum))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, static_cast<std::int64_t>(entry.objNum));
    // Both numbers come from the file: checked one by one, so that no sum
    // of them can overflow.
    const std::int64_t offset = pair.second->ToInt();
    const std::int64_t length = dataView->GetLength();
    if (first < 0 || offset < 0 || first >= length || offset >= length - first)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, offset);

    ReaderWriter reader(dataView, this, format.version, strict);
    reader.SetReadPos(first + offset);
    // The data of an object stream that a cut file holds in part (its
    // stream inflated as far as it goes) may end inside its last object.
    reader.CloseAtDataEnd(!strict);
    reader.SkipTooDeep(!strict);
    const ObjectPtr value = reader.ReadObject(skeleton, false);
    if (reader.SkippedTooDeep())
        NoteDamage(Repair::ValueTooDeep, ERR_PDF_STRUCTURE, static_cast<std::int64_t>(entry.objNum));
    if (reader.ClosedAtDataEnd()) {
        // Only the last object the data holds can be cut off by its end:
        // one that runs on over the next object was left open.
        bool followed = false;
        for (std::uint32_t k = 0; !followed; ++k) {
            try {
                if (k >= header->pairs.size() && (header->next >= first || header->next >= length))
                    break;
                ReadHeaderPair(headerView, *header, k, format.version);
                const auto& other = header->pairs[k];
                if (other.first->type != OBJ_NUMERIC || other.second->type != OBJ_NUMERIC)
                    break;
                const std::int64_t at = other.second->ToInt();
                followed = at > offset && at < length - first;
            } catch (const Error& caught) {
                RethrowMachineFailure(caught);
                break;
            }
        }
        if (followed)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, static_cast<std::int64_t>(entry.objNum));
        NoteDamage(Repair::ObjectCut, ERR_PDF_SYNTAX, static_cast<std::int64_t>(entry.objNum));
    }
    SettleBareKeyword(*value, strict);
    RemoveBrokenReferences(*value);
    return value;
}

ObjectPtr Document::ReadPublic(ObjectNumber objNum, GenerationNumber genNum, bool skeleton) const
{
    const auto key = std::make_pair(objNum, genNum);
    try {
        ObjectPtr value = ReadIndirectObjectInternal(objNum, genNum, false, skeleton, true);
        syntheticDefaults.erase(key);
        return value;
    } catch (const Error& e) {
        // Only damage makes a default: a missing key, method or memory must
        // not pass a made-up dictionary off as the file's.
        if (!IsDamage(e.Code()))
            throw;
        // A catalog or information dictionary the document has not written
        // yet (a new file's, or the information dictionary of a file that
        // had none) is the document's own to fill: its default is no
        // stand-in for a damaged object.
        if (objNum == catalogObjNum && genNum == catalogGenNum) {
            MarkDefault(key, catalogPresent);
            return CreateDefaultCatalogDict();
        }
        if (objNum == docInfoObjNum && genNum == docInfoGenNum) {
            MarkDefault(key, docInfoPresent);
            return CreateDefaultDocInfoDict();
        }
        throw;
    }
}

void Document::MarkDefault(const std::pair<ObjectNumber, GenerationNumber>& key, bool standsForFileObject) const
{
    if (standsForFileObject)
        syntheticDefaults.insert(key);
    else
        syntheticDefaults.erase(key);
}

bool Document::IsSyntheticDefault(ObjectNumber objNum, GenerationNumber genNum) const
{
    return syntheticDefaults.count(std::make_pair(objNum, genNum)) != 0;
}

ObjectPtr Document::ReadIndirectObject(ObjectNumber objNum, GenerationNumber genNum) const
{
    return ReadPublic(objNum, genNum, false);
}

ObjectPtr Document::ReadIndirectObjectSkeleton(ObjectNumber objNum, GenerationNumber genNum) const
{
    return ReadPublic(objNum, genNum, true);
}

namespace {

const Object& RequireReference(const Object& reference)
{
    if (reference.type != OBJ_REFERENCE)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(reference.type));
    return reference;
}

} // namespace

ObjectPtr Document::ReadIndirectObject(const Object& reference) const
{
    RequireReference(reference);
    return ReadIndirectObject(reference.objNum, reference.genNum);
}

ObjectPtr Document::ReadIndirectObjectSkeleton(const Object& reference) const
{
    RequireReference(reference);
    return ReadIndirectObjectSkeleton(reference.objNum, reference.genNum);
}

bool Document::CheckIfIndirectObjectExists(ObjectNumber objNum, GenerationNumber genNum) const
{
    if (objNum == 0 || genNum == kNoGeneration)
        return false;
    return FindObjEntry(objNum, genNum) && !IsStructural(objNum);
}

bool Document::CheckIfIndirectObjectExists(const Object& reference) const
{
    RequireReference(reference);
    return CheckIfIndirectObjectExists(reference.objNum, reference.genNum);
}

void Document::RemoveBrokenReferences(Object& object) const
{
    const auto broken = [this](const ObjectPtr& o) {
        return o && o->type == OBJ_REFERENCE && !CheckIfIndirectObjectExists(o->objNum, o->genNum);
    };
    const auto nested = [](const ObjectPtr& o) {
        return o && (o->type == OBJ_ARRAY || o->type == OBJ_DICTIONARY || o->type == OBJ_STREAM);
    };
    if (object.type == OBJ_DICTIONARY || object.type == OBJ_STREAM) {
        Dictionary& d = object.dictionary;
        for (std::size_t i = 0; i < d.Size();) {
            const ObjectPtr value = d[i].object;
            if (broken(value)) {
                const Std::String key = d[i].key;
                droppedReferences.emplace(key, value->objNum);
                d.Erase(key);
                continue;
            }
            if (nested(value))
                RemoveBrokenReferences(*value);
            ++i;
        }
    } else if (object.type == OBJ_ARRAY) {
        for (ObjectPtr& item : object.array.items) {
            if (broken(item)) {
                item = std::make_shared<Object>();
                item->MakeNullObject();
            } else if (nested(item)) {
                RemoveBrokenReferences(*item);
            }
        }
    }
}

ObjectNumber Document::GetDroppedReference(const Std::String& key) const
{
    const auto found = droppedReferences.find(key);
    return found == droppedReferences.end() ? 0 : found->second;
}

void Document::GetExistingIndirectObjects(References& out, unsigned long first, unsigned long count) const
{
    out.clear();
    if (first >= crt.size())
        return;
    const std::size_t limit = count ? count : crt.size();
    out.reserve(std::min<std::size_t>(limit, crt.size() - first));
    for (std::size_t i = first; i < crt.size() && out.size() < limit; ++i) {
        const CRTEntry& entry = crt[i];
        if (entry.IsInUse() && !IsStructural(entry.objNum))
            out.emplace_back(entry.objNum, entry.genNum);
    }
}

void Document::CreateIndirectObject(ObjectNumber& objNum, GenerationNumber& genNum, bool explicitNumber)
{
    CRTGetFreeEntry(objNum, genNum, true, explicitNumber);
    modified = true;
}

void Document::DeleteIndirectObject(ObjectNumber objNum, GenerationNumber genNum)
{
    if (objNum == 0 || genNum == kNoGeneration)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if ((objNum == catalogObjNum && genNum == catalogGenNum) || (objNum == docInfoObjNum && genNum == docInfoGenNum))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (IsStructural(objNum))
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, static_cast<std::int64_t>(objNum));
    // The next save takes care of the object streams that list the object.
    if (const CRTEntry* entry = FindObjEntry(objNum, genNum); entry && entry->container != 0)
        vacatedObjectStreams.insert(entry->container);
    CRTFreeEntry(objNum, genNum);
    deletedSinceSave.insert(objNum);
    modified = true;
}

void Document::DeleteIndirectObject(const Object& reference)
{
    RequireReference(reference);
    DeleteIndirectObject(reference.objNum, reference.genNum);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
