/*
 * Keeps serialized objects in temporary files and reads them back by object and generation number.
 * Writing turns an object into PDF syntax, finds room for it and records where it lies; reading
 * loads exactly those bytes and parses them. The record list, ordered by file and position, shows
 * where space is free, and the number index points into that list, so both must change together.
 * Deleting or replacing an object only forgets its record; the bytes stay until a later write
 * covers them.
 */
#include "DOD/COS/TempStore.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/StringBuffer.h"

#include <new>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

constexpr GenerationNumber kNoGeneration = 0xFFFF;

// The function and line come from the caller's CORVANTA_HERE, so the error names the public method
// that got the bad number.
void CheckNumbers(ObjectNumber objNum, GenerationNumber genNum, const char* function, unsigned line)
{
    if (objNum == 0 || genNum == kNoGeneration)
        throw Error(ERR_WRONG_PARAM, function, line);
}

// Library errors pass; anything else becomes one.
template <typename F> auto Guarded(const char* function, unsigned line, F&& f) -> decltype(f())
{
    // The handler for Error must stay ahead of the catch-all, or every library error would lose
    // its code and become ERR_UNKNOWN.
    try {
        return f();
    } catch (const Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, function, line);
    } catch (...) {
        throw Error(ERR_UNKNOWN, function, line);
    }
}

Std::String Serialize(const Object& object)
{
    Std::String bytes;
    auto buffer = std::make_shared<IO::StringBuffer>(bytes);
    ReaderWriter writer(buffer, nullptr, PDF_VERSION_1_7, false);
    writer.WriteObject(object);
    return bytes;
}

} // namespace

TempStore::TempStore()
{
    AddTempStoreFile();
}

TempStore::~TempStore() = default;

void TempStore::AddTempStoreFile()
{
    // The limit is checked before the file is created, so a refused call leaves the list of files
    // as it was.
    if (files.size() >= kMaxFiles)
        throw Error(ERR_NOT_ENOUGH_RESOURCES, CORVANTA_HERE);
    files.push_back(std::make_shared<IO::TempFile>(L"swp", L"cos"));
}

TempStore::RecordList::iterator TempStore::Find(ObjectNumber objNum, GenerationNumber genNum)
{
    // The index holds one record per object number, so the generation is compared afterwards: with
    // 7 1 stored, asking for 7 0 finds nothing.
    auto hit = byNumber.find(objNum);
    if (hit == byNumber.end() || hit->second->genNum != genNum)
        return records.end();
    return hit->second;
}

TempStore::RecordList::const_iterator TempStore::Find(ObjectNumber objNum, GenerationNumber genNum) const
{
    auto hit = byNumber.find(objNum);
    if (hit == byNumber.end() || hit->second->genNum != genNum)
        return records.end();
    return hit->second;
}

void TempStore::Drop(RecordList::iterator record)
{
    // The index entry goes first because its key is read from the record, which the next line
    // destroys.
    byNumber.erase(record->objNum);
    records.erase(record);
}

void TempStore::Store(ObjectNumber objNum, GenerationNumber genNum, const Std::String& bytes)
{
    // The old record stays listed while Place runs, so its space counts as occupied and the new
    // bytes cannot overwrite it. The lookup ignores the generation: storing 7 1 replaces 7 0.
    auto hit = byNumber.find(objNum);
    auto placed = Place(objNum, genNum, bytes);
    if (hit != byNumber.end()) {
        records.erase(hit->second);
        hit->second = placed;
    } else {
        byNumber.emplace(objNum, placed);
    }
}

bool TempStore::CheckIfIndirectObjectExists(ObjectNumber objNum, GenerationNumber genNum) const
{
    return Find(objNum, genNum) != records.end();
}

// Lists objects in storage order, not by number, and a count of 0 means no limit. With four
// records, first 2 and count 3 give the last two. Writes or deletions between calls can shift what
// a given first refers to.
void TempStore::GetExistingIndirectObjects(References& out, std::size_t first, std::size_t count) const
{
    Guarded(CORVANTA_HERE, [&] {
        out.clear();
        if (first >= records.size())
            return;
        auto it = records.begin();
        std::advance(it, first);
        for (; it != records.end() && (count == 0 || out.size() < count); ++it)
            out.emplace_back(it->objNum, it->genNum);
    });
}

ObjectPtr TempStore::Parse(const TempStoreRecord& record, bool skeleton) const
{
    // The parse sees the record's own bytes only: what follows it in the
    // file is free space holding earlier records, and a dictionary followed
    // by the stale bytes of a stream would read as that stream.
    Std::String bytes;
    if (record.length != 0)
        files[record.fileIndex]->GetChars(record.position, static_cast<std::size_t>(record.length), bytes);
    auto buffer = std::make_shared<IO::ConstStringBuffer>(bytes);
    ReaderWriter reader(buffer, nullptr, PDF_VERSION_1_7, false);
    return reader.ReadObject(skeleton, false);
}

ObjectPtr TempStore::ReadIndirectObject(ObjectNumber objNum, GenerationNumber genNum, bool remove)
{
    CheckNumbers(objNum, genNum, CORVANTA_HERE);
    return Guarded(CORVANTA_HERE, [&] {
        auto record = Find(objNum, genNum);
        if (record == records.end())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        ObjectPtr object = Parse(*record, false);
        // The record is dropped only after parsing has succeeded, so a failed read leaves the
        // object stored.
        if (remove)
            Drop(record);
        return object;
    });
}

// Still loads all of the record's bytes; only the parse leaves out string contents and stream
// data.
ObjectPtr TempStore::ReadIndirectObjectSkeleton(ObjectNumber objNum, GenerationNumber genNum) const
{
    CheckNumbers(objNum, genNum, CORVANTA_HERE);
    return Guarded(CORVANTA_HERE, [&] {
        auto record = Find(objNum, genNum);
        if (record == records.end())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        return Parse(*record, true);
    });
}

void TempStore::WriteIndirectObject(ObjectNumber objNum, GenerationNumber genNum, const Object& object)
{
    CheckNumbers(objNum, genNum, CORVANTA_HERE);
    if (object.type == OBJ_UNSET)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Guarded(CORVANTA_HERE, [&] {
        // The new version is written before the earlier one is dropped, so a
        // failure leaves the earlier one stored.
        Store(objNum, genNum, Serialize(object));
    });
}

void TempStore::DeleteIndirectObject(ObjectNumber objNum, GenerationNumber genNum)
{
    CheckNumbers(objNum, genNum, CORVANTA_HERE);
    auto record = Find(objNum, genNum);
    if (record == records.end())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // No file is touched; the gap this leaves in the record list is what lets Place reuse the
    // space.
    Drop(record);
}

// Copies the stored bytes as they are, without parsing. An object of the same number already in
// this store is replaced, whatever its generation.
void TempStore::TransferObject(TempStore& source, ObjectNumber objNum, GenerationNumber genNum, bool removeFromSource)
{
    CheckNumbers(objNum, genNum, CORVANTA_HERE);
    Guarded(CORVANTA_HERE, [&] {
        auto record = source.Find(objNum, genNum);
        if (record == source.records.end())
            throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
        Std::String bytes;
        if (record->length != 0)
            source.files[record->fileIndex]->GetChars(record->position, static_cast<std::size_t>(record->length),
                                                      bytes);
        // This comes after the lookup, so a missing object is reported even when source and target
        // are the same store. It also keeps removeFromSource from deleting the object in that
        // case.
        if (&source == this) {
            // Moving an object onto itself: nothing to copy.
            return;
        }
        // Place the copy before letting the source forget it, so a failed
        // write never loses the only copy.
        Store(objNum, genNum, bytes);
        if (removeFromSource)
            source.Drop(record);
    });
}

void TempStore::Clear()
{
    // The files are kept, and with no records left the next write starts again at the beginning of
    // the first one.
    records.clear();
    byNumber.clear();
}

TempStore::RecordList::iterator TempStore::Place(ObjectNumber objNum, GenerationNumber genNum, const Std::String& bytes)
{
    const std::int64_t d = static_cast<std::int64_t>(bytes.size());
    // Anything that passes this check fits into an empty file, which is why a new file needs no
    // further size test below.
    if (d > kMaxFileSize)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    if (files.empty())
        AddTempStoreFile();

    std::size_t file = 0;
    std::int64_t pos = 0;
    RecordList::iterator before = records.end();

    if (!records.empty()) {
        std::size_t i = 0;
        auto r = records.begin();
        // First fit: walks the records in file and position order, with i as the file being
        // examined, and stops at the first place found. With records at 0 (length 10) and 30, v is
        // 10 and the gap 20, so 20 bytes go to position 10, while 21 bytes move the search on.
        for (;;) {
            if (r->fileIndex != i) {
                // File i holds no record: use it from its start.
                file = i;
                pos = 0;
                before = r;
                break;
            }
            const std::int64_t v = r->position + static_cast<std::int64_t>(r->length);
            auto n = std::next(r);
            if (n == records.end()) {
                if (v + d <= kMaxFileSize) {
                    file = i;
                    pos = v;
                } else {
                    AddTempStoreFile();
                    file = files.size() - 1;
                    pos = 0;
                }
                before = records.end();
                break;
            }
            // r is the last record of file i, so the new bytes go behind it if they fit. Otherwise
            // i grows by exactly one, which lets the check at the top of the loop notice an empty
            // file: with records in files 0 and 2 and file 0 full, file 1 is used from position 0.
            if (n->fileIndex != i) {
                if (v + d <= kMaxFileSize) {
                    file = i;
                    pos = v;
                    before = n;
                    break;
                }
                ++i;
                r = n;
                continue;
            }
            if (n->position - v >= d) {
                file = i;
                pos = v;
                before = n;
                break;
            }
            r = n;
        }
    }

    // The bytes are written before the record is inserted, so a failed write leaves the list
    // unchanged and the space still free.
    if (d != 0)
        files[file]->PutChars(pos, bytes);
    TempStoreRecord record;
    record.objNum = objNum;
    record.genNum = genNum;
    // The index is stored in eight bits, so kMaxFiles must not exceed 256.
    record.fileIndex = static_cast<std::uint8_t>(file);
    record.position = pos;
    record.length = static_cast<std::uint64_t>(d);
    // Inserting at this point keeps the list sorted by file and position, which the search above
    // relies on. The caller still has to enter the result in byNumber.
    return records.insert(before, record);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
