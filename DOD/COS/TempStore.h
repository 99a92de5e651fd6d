#pragma once
// Raw objects kept outside memory, in temporary files, under their object
// number and generation. The typed document swaps changed objects out into
// one store and keeps the earlier versions of each undo step in another.
// Nothing in a store is ever part of the PDF file.
//
// An object is kept as the bytes the object writer gives for it (PDF 1.7, no
// encryption, no framing) and parsed back on reading. Space freed by a read
// with removal, a delete or a replacement is reused first fit. A store holds
// at most one object per object number: storing a number again replaces what
// was held under it, whatever its generation.

#include "DOD/COS/ObjectPtr.h"
#include "DOD/IO/TempFile.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

struct TempStoreRecord {
    ObjectNumber objNum = 0;
    GenerationNumber genNum = 0;
    std::uint8_t fileIndex = 0;
    std::int64_t position = 0;
    std::uint64_t length = 0;
};

class TempStore {
public:
    using Ptr = std::shared_ptr<TempStore>;
    using ConstPtr = std::shared_ptr<const TempStore>;
    using References = std::vector<std::pair<ObjectNumber, GenerationNumber>>;

    // No file grows past this size.
    static constexpr std::int64_t kMaxFileSize = 2147483647;
    static constexpr std::size_t kMaxFiles = 256;

    // An empty store with its first file; ERR_FILE_CREATE (from the
    // temporary file) when that cannot be made.
    TempStore();
    // Copies the index and shares the files: only for a store that holds
    // nothing yet, or one that is dropped right after.
    TempStore(const TempStore&) = default;
    TempStore& operator=(const TempStore&) = default;
    virtual ~TempStore();

    // Adds one temporary file; ERR_NOT_ENOUGH_RESOURCES when the store
    // already has 256.
    void AddTempStoreFile();

    bool CheckIfIndirectObjectExists(ObjectNumber objNum, GenerationNumber genNum) const;
    // Fills `out` with the stored (number, generation) pairs in index order,
    // skipping `first` of them and taking at most `count` (0: all).
    void GetExistingIndirectObjects(References& out, std::size_t first, std::size_t count) const;

    // The stored object parsed back; with `remove` it is forgotten after a
    // successful read. ERR_WRONG_PARAM for number 0 or generation 65535,
    // ERR_OBJECT_NOT_FOUND when not held.
    ObjectPtr ReadIndirectObject(ObjectNumber objNum, GenerationNumber genNum, bool remove);
    // The same without a stream's data; the object stays stored.
    ObjectPtr ReadIndirectObjectSkeleton(ObjectNumber objNum, GenerationNumber genNum) const;

    // Stores `object`, replacing whatever was held under its number.
    // ERR_WRONG_PARAM for number 0, generation 65535 or an unset object.
    void WriteIndirectObject(ObjectNumber objNum, GenerationNumber genNum, const Object& object);
    // ERR_WRONG_PARAM as above; ERR_OBJECT_NOT_FOUND when not held.
    void DeleteIndirectObject(ObjectNumber objNum, GenerationNumber genNum);
    // Copies the stored bytes of one object from `source` (unparsed) into
    // this store, replacing what this store held under its number; with
    // `removeFromSource` the source forgets it. ERR_OBJECT_NOT_FOUND when
    // `source` does not hold it (both stores then unchanged).
    void TransferObject(TempStore& source, ObjectNumber objNum, GenerationNumber genNum, bool removeFromSource);

    // Forgets everything; the files stay and are reused from the start.
    void Clear();

    std::size_t Size() const { return records.size(); }

private:
    using RecordList = std::list<TempStoreRecord>;

    // Index order: by file, then position; ranges never overlap.
    RecordList records;
    std::vector<std::shared_ptr<IO::TempFile>> files;
    // One record per object number, for look-ups without a walk.
    std::unordered_map<ObjectNumber, RecordList::iterator> byNumber;

    RecordList::iterator Find(ObjectNumber objNum, GenerationNumber genNum);
    RecordList::const_iterator Find(ObjectNumber objNum, GenerationNumber genNum) const;
    void Drop(RecordList::iterator record);
    // Stores `bytes` under the number, then drops the earlier version.
    void Store(ObjectNumber objNum, GenerationNumber genNum, const Std::String& bytes);
    ObjectPtr Parse(const TempStoreRecord& record, bool skeleton) const;
    // Writes `bytes` at the first place that fits and inserts their record
    // in index order (the number map is the caller's).
    RecordList::iterator Place(ObjectNumber objNum, GenerationNumber genNum, const Std::String& bytes);
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
