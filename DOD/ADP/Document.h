#pragma once
// The typed view of one PDF file. It owns the file engine and a cache with
// one entry per indirect object, through which all typed references to an
// object share one record. Objects are loaded when first reached; loading a
// stream swaps the least recently used of the streams and stream-like
// objects out while more than 20 are loaded (changed ones go to a temporary
// store first). Changed objects are written back on save, incrementally, or
// as a complete new file when the security handler changed. Undo and redo
// steps are kept in step with the file engine's.
//
// One thread at a time; no reference into a document may be used after the
// document is gone.

#include "DOD/ADP/FileEngine.h"
#include "DOD/ADP/Forward.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Memory/ObjRepPtr.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/SnapshotSynchronizer.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/COS/Crypt/SecurityHandler.h"
#include "DOD/COS/TempStore.h"
#include "DOD/IO/ReplacementFile.h"
#include "DOD/IO/Stream.h"
#include "DOD/Util/Error.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Document {
public:
    using ObjectCollection = std::list<Memory::ObjRepPtr>;

    // What happened to an object within an undo step.
    enum ObjectOperation : std::int32_t {
        OP_NEW = 0,
        OP_MODIFY = 1,
        OP_DELETE = 2,
    };

    // Streams and stream-like objects kept loaded; loading a stream swaps the
    // least recently used out while more are.
    static constexpr std::size_t kMaxLoadedLarge = 20;

    // A new, empty PDF 1.7 file on a temporary file.
    Document(SnapshotSynchronizer* synchronizer, unsigned long undoLimit);
    // Opens the PDF file in `stream`; the engine's errors (a damaged file, a
    // wrong password) pass through.
    Document(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, SnapshotSynchronizer* synchronizer,
             unsigned long undoLimit);
    // A reader of the file another document opened, from that document's
    // opening (COS::Document::ShareOpening), over `stream` (the same bytes,
    // opened again): the cross-reference table is not read again, and the
    // one it reads is shared.
    Document(std::shared_ptr<const COS::Document::Opening> opening, IO::Stream::Ptr stream,
             COS::SecurityHandler::Ptr handler, SnapshotSynchronizer* synchronizer, unsigned long undoLimit);
    // Over an engine already made: opened from `stream`, or (null stream) a
    // new file the engine created.
    Document(FileEngine::Ptr engine, IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler,
             SnapshotSynchronizer* synchronizer, unsigned long undoLimit);
    // Destroys every loaded object. Never throws.
    virtual ~Document();

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // --- Cache ------------------------------------------------------------

    // The cache entry of the reference's object (added, unread, when the
    // cache has none); an empty entry for a null pointer or a non-reference.
    // ERR_WRONG_PARAM for number 0 or generation 0xFFFF.
    Memory::ObjRepPtr GetObjectPtr(const COS::ConstObjectPtr& reference);
    // The entry of a known object; ERR_MM_INCONSISTENCY when there is none.
    Memory::ObjRepPtr GetObjectPtr(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const;

    const ObjectCollection& GetObjects() const { return m_cache; }
    // In a document opened to be only read (ObjectsListedWhenMet), drops
    // the cache entries of the objects that are not loaded and that no
    // reference holds any more: a reader that went past them (the pages it
    // let go, their fonts) no longer pays for their entries. An object met
    // again is listed again, as when it was first met. Nothing goes in any
    // other document, whose list is what saving and undo work from. The
    // number of entries dropped.
    std::size_t ForgetUnheldObjects() noexcept;
    // The streams whose stored form (filters and bytes as the file holds
    // them) the document keeps for its next save.
    std::size_t GetStoredFormCount() const { return m_storedForms.size(); }
    std::uint64_t GetUseCounter() const { return m_useCounter; }
    // Loaded objects of swapping priority 2.
    std::size_t GetLoadedLargeCount() const { return m_loadedLarge.size(); }

    // --- Raw objects -------------------------------------------------------

    // The current raw value of an indirect object: from the swap store when
    // `fromStore` (it stays there until the typed object is built), else
    // from the file with a stream decoded. ERR_WRONG_PARAM for number 0 or
    // generation 0xFFFF, ERR_PDF_STRUCTURE when the file lacks the object.
    COS::ObjectPtr LoadCOSObject(COS::ObjectNumber objNum, COS::GenerationNumber genNum, bool fromStore);
    // A private copy of the current raw form (changing it changes nothing).
    // Returns ERR_WRONG_PARAM for a non-reference and the engine's read
    // errors of damage; machine failures (IsMachineFailure: memory,
    // input/output, a cancel), serialisation and swap-store errors are
    // thrown, so that no caller takes them for an object that is not there.
    Error GetCOSObject(const COS::Object& reference, COS::ObjectPtr& result) const;
    // As GetCOSObject, but an unchanged stream comes without its data. Every
    // error but a machine failure is returned.
    Error GetCOSObjectSkeleton(COS::ObjectNumber objNum, COS::GenerationNumber genNum, COS::ObjectPtr& result) const;
    Error GetCOSObjectSkeleton(const COS::Object& reference, COS::ObjectPtr& result) const;
    // A JPEG picture for drawing smaller than its grid: the image stream
    // `objNum genNum`, unchanged since it was read and stored under the one
    // filter DCTDecode, decoded at 1/r of its size, where r = `choose`(the
    // stream as stored, its Width, its Height) is 2, 4 or 8. The result is a private raw image: its data are
    // the ceil(Width / r) x ceil(Height / r) samples, its Width and Height
    // those of that grid, no filter entries, the rest of its dictionary as
    // stored. Null when `choose` returns 1 or the object is new, changed or
    // not such a stream. Decoding errors are thrown as a whole decode would.
    // Never for pictures that are written out: their samples are reduced.
    COS::ObjectPtr LoadReducedJPEG(COS::ObjectNumber objNum, COS::GenerationNumber genNum,
                                   const std::function<unsigned(const COS::Object&, std::int64_t, std::int64_t)>& choose) const;
    // The decoded samples of a Flate picture for drawing smaller than its
    // grid, handed to `take` in pieces as they are inflated, never held
    // whole: the image stream `objNum genNum`, unchanged since it was read
    // and stored under the one filter FlateDecode (with its predictor).
    // `want`(the stream as stored) says whether to read it. False, with
    // nothing handed, when `want` says no or the object is new, changed or
    // not such a stream; false also when its data are damaged part-way
    // (what was handed is what a lenient decode keeps; the caller decodes
    // it whole to have the document's own rule). Other decoding errors are
    // thrown as a whole decode would. Never for pictures that are written
    // out: their samples are reduced.
    bool ReadFlateImageInPieces(COS::ObjectNumber objNum, COS::GenerationNumber genNum,
                                const std::function<bool(const COS::Object&)>& want,
                                const std::function<bool(const unsigned char*, std::size_t)>& take) const;

    // --- New and deleted objects ---------------------------------------------

    // Makes the direct object of `reference` a new indirect object of this
    // document; every reference sharing its record sees the new number.
    // ERR_WRONG_PARAM when it is already indirect.
    void AddNewObject(const Memory::SwapablePtrBase& reference);
    // Deletes an indirect object of this document. ERR_WRONG_PARAM for a
    // direct reference or one of another document; ERR_PDF_STRUCTURE when
    // the file no longer has it. A pinned object stays alive for its pins.
    void DeleteObject(const Memory::SwapablePtrBase& reference);

    // --- Queries -------------------------------------------------------------

    COS::PDFFormat GetFormat() const;
    bool IsEncrypted() const { return m_writeHandler != nullptr; }
    void GetID(std::string& first, std::string& second) const;
    IO::Stream::Ptr GetStream() const { return m_stream; }
    // Who is told of changes recorded while undo steps exist (the document
    // access layer's core); null when nobody is.
    SnapshotSynchronizer* GetSynchronizer() const { return m_synchronizer; }

    Memory::SwapablePtr<Dictionary_Catalog> catalog;
    Memory::SwapablePtr<Dictionary_DocumentInformation> docInfo;
    // Whether the last read of the catalog or information dictionary of these
    // numbers gave a default made up in place of the file's unreadable one.
    bool IsStandIn(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const;
    // What the file engine worked around reading the file so far (at the
    // open and in every read since), in the order met, as the engine keeps
    // it; empty for an engine that repairs nothing. A reader that was not
    // listening when a damage was noted (a conversion made over a document
    // opened and shown before it) finds it here.
    std::vector<COS::Document::Damage> GetDamages() const;
    // How many damages were noted, those beyond the list's limit included.
    std::size_t GetDamageCount() const;
    // The objects noted as read in part (COS::Document::GetPartlyReadObjects),
    // from the `from`-th on: every one, where GetDamages keeps only the first.
    std::vector<COS::Document::Damage> GetPartlyReadObjects(std::size_t from = 0) const;
    // The object the first entry of this key that a read erased named, as
    // it did not exist (COS::Document::GetDroppedReference); 0 for none.
    COS::ObjectNumber GetDroppedReference(const Std::String& key) const;

    // --- Swapping ------------------------------------------------------------

    // How many streams and stream-like objects stay loaded when another is
    // loaded (kMaxLoadedLarge unless set; at least 1).
    void SetMaxLoadedLarge(std::size_t limit) { m_maxLoadedLarge = limit ? limit : 1; }
    std::size_t GetMaxLoadedLarge() const { return m_maxLoadedLarge; }
    // Swaps least recently used, unpinned priority-2 objects out while more
    // than the limit are loaded.
    void SwapOne();
    // Swaps out one entry's object (a changed one to the swap store first).
    // ERR_INCONSISTENCY when it is not loaded.
    void Swap(ObjectCollection::iterator entry);
    // Halves the excess of loaded objects over max(20, pinned): sorts the
    // cache (ObjRepPtr::Compare) and swaps priority-2 objects, least recently
    // used first.
    void SwapOptimal();

    // --- Saving ----------------------------------------------------------------

    // Makes `handler` (empty: none) the one the next save encrypts with;
    // false when it already is.
    bool EncryptDecrypt(COS::SecurityHandler::Ptr handler);
    bool IsModified() const;
    // What readers of the same file on other threads open from (see
    // COS::Document::ShareOpening); null for a modified document or one
    // whose engine is not a COS document. On the document's own thread.
    std::shared_ptr<const COS::Document::Opening> ShareOpening() const;
    // Whether this document and `other` read one cross-reference table (one
    // opened from the other's opening, neither changed since).
    bool SharesTableWith(const Document& other) const;
    // Saves into the document's own stream. ERR_NOT_INITIALIZED for a new
    // document, ERR_FILE_READ_ONLY, ERR_INCONSISTENCY without engine.
    //
    // A file on disk (a stream that knows its path: an IO::File, or the file
    // of an earlier save) is never written in place: the new file (the old
    // bytes followed by the incremental update, or the full rewrite) is made
    // as an IO::ReplacementFile of its path (in the folder of the file a
    // link leads to), flushed, and renamed over it with the old one's
    // permission bits: until then the file is not touched, and any failure
    // or kill leaves it byte for byte as it was. The error says why (see
    // IO::ReplacementFile): ERR_FILE_SAVE with EISDIR when a folder stands at
    // the path, ERR_FILE_CREATE when its folder takes no new file (error
    // number, folder), ERR_FILE_IO when writing or flushing fails (error
    // number: ENOSPC, EFBIG), ERR_FILE_SAVE when the rename fails (error
    // number, path). After an incremental save failed past the copy of the
    // old bytes, the next save rewrites the whole file. Other hard links to
    // the file keep the old contents. A
    // stream without a path gets the complete new file copied over it only
    // once it is made; a failure during that copy leaves the stream
    // incomplete (there is no other place to keep it), while the document
    // keeps the new file and every edit, and the next save writes it again.
    // In all cases a failed save keeps every edit and change mark.
    void Save();
    // Saves into `target`, which becomes the document's stream.
    // ERR_WRONG_PARAM (empty), ERR_FILE_READ_ONLY, ERR_INCONSISTENCY.
    // An IO::ReplacementFile target is committed as the last step (flushed,
    // renamed over its path): the save is done only when the new file stands
    // there. Any failure, that one included, leaves the document on its own
    // stream with every edit, and the uncommitted file with its stream.
    void SaveTo(IO::Stream::Ptr target);
    // Hands every changed object to the engine and finalises it; the changed
    // marks and swap copies go only once that has succeeded.
    void SaveObjects(bool encodeStreams);
    // Writes a complete new file into `target` and goes on with it. Every
    // object is copied as stored (streams keep their data and filters), so
    // changed streams must have been encoded when they were written. The
    // file is made complete in a temporary file first and then copied over
    // `target`. An object the engine cannot read (a damaged file) is written
    // as null and listed by GetLostObjects; a catalog that cannot be read
    // refuses the rewrite (ERR_PDF_OBJECT_DAMAGED), target untouched.
    void ReWriteCOSDoc(IO::Stream::Ptr target);
    // The objects the last full rewrite could not read and wrote as null (an
    // information dictionary that could not be read was written as a default
    // one); empty after any other save.
    const FileEngine::References& GetLostObjects() const { return m_lostObjects; }

    // --- Undo ------------------------------------------------------------------

    // Opens a new undo step; the number of steps, 0 when undo is off.
    std::size_t TakeSnapshot();
    // Records `operation` on the record's object in the open step (nothing
    // while no step is open).
    void BackupObject(const Memory::SwapableRef* record, ObjectOperation operation);
    // Undoes the newest step (a redo step kept with `keepRedo`); the steps
    // left. ERR_OBJECT_NOT_FOUND without one. A failure leaves both layers
    // as they were.
    std::size_t Undo(bool keepRedo);
    std::size_t Redo();
    std::size_t GetUndoSteps() const;
    std::size_t GetRedoSteps() const;
    void ClearRedoStack();

private:
    friend class Memory::RefPtr;
    friend class Memory::SwapablePtrBase;
    friend class Memory::AutoLockPtr;

    struct Snapshot {
        struct Record {
            COS::ObjectNumber objNum = 0;
            COS::GenerationNumber genNum = 0;
            ObjectOperation operation = OP_MODIFY;
        };
        std::vector<Record> records;
        // States to restore, by number; made on first use.
        std::unique_ptr<COS::TempStore> store;
        COS::SecurityHandler::Ptr handler;

        std::vector<Record>::iterator Find(COS::ObjectNumber objNum, COS::GenerationNumber genNum);
        COS::TempStore& Store();
        bool Holds(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const;
    };
    using SnapshotList = std::list<Snapshot>;

    std::uint64_t m_useCounter = 0;
    ObjectCollection m_cache;
    struct KeyHash {
        std::size_t operator()(const std::pair<COS::ObjectNumber, COS::GenerationNumber>& key) const noexcept
        {
            return std::hash<std::uint64_t>()(key.first * 65537u + key.second);
        }
    };
    // Cache entries by number and generation.
    std::unordered_map<std::pair<COS::ObjectNumber, COS::GenerationNumber>, ObjectCollection::iterator, KeyHash>
        m_index;
    IO::Stream::Ptr m_stream;
    FileEngine::Ptr m_cosDoc;
    std::unique_ptr<COS::TempStore> m_tempStore;
    COS::SecurityHandler::Ptr m_fileHandler;
    COS::SecurityHandler::Ptr m_writeHandler;
    // The engine works on a temporary copy, not on m_stream: a full rewrite
    // failed after the engine left the stream. The next save rewrites
    // m_stream whole.
    bool m_engineOffStream = false;
    FileEngine::References m_lostObjects;
    // What each stream read from the file, or written to it, was stored as:
    // a changed stream whose data did not change is written with its stored
    // bytes (StreamBase::WriteAsStored). A form checks itself against the
    // file's current version, so none is ever stale in a harmful way.
    std::unordered_map<std::pair<COS::ObjectNumber, COS::GenerationNumber>, StreamBase::StoredForm, KeyHash>
        m_storedForms;
    // Opened to be only read (ObjectsListedWhenMet): never saved, it keeps
    // no stored forms.
    bool m_onlyRead = false;
    unsigned long m_undoLimit = 0;
    SnapshotList m_undo;
    SnapshotList m_redo;
    SnapshotSynchronizer* m_synchronizer = nullptr;
    // Records of the loaded priority-2 objects, so swapping never walks the
    // whole cache.
    std::vector<Memory::SwapableRef*> m_loadedLarge;
    std::size_t m_maxLoadedLarge = kMaxLoadedLarge;
    // Objects dropped while pinned, destroyed when their last pin goes.
    std::vector<std::pair<Memory::SwapableRef*, Memory::Swapable*>> m_retired;

    void Init();
    ObjectCollection::iterator Append(const Memory::ObjRepPtr& entry);
    ObjectCollection::const_iterator FindEntry(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const;
    Memory::SwapableRef* FindRecord(COS::ObjectNumber objNum, COS::GenerationNumber genNum) const;

    std::uint64_t NextUseStamp() { return ++m_useCounter; }
    // Bookkeeping once a record holds a newly built object.
    void OnObjectLoaded(Memory::SwapableRef* record) noexcept;
    // Destroys (or, while pinned, retires) a loaded object. Never throws:
    // m_retired has room reserved by the caller when pins are possible.
    void DropObject(Memory::SwapableRef* record) noexcept;
    void ForgetLarge(Memory::SwapableRef* record) noexcept;
    // Destroys the objects retired from `record` (its last pin went).
    void ReleaseRetired(Memory::SwapableRef* record) noexcept;
    void ReserveRetired(std::size_t more);

    void DiscardSnapshots() noexcept;
    // The cache records of a step's objects; ERR_MM_INCONSISTENCY when one
    // has none.
    std::vector<Memory::SwapableRef*> ResolveRecords(const Snapshot& step) const;
    // After a replayed step: each object's superseded state dropped and its
    // modified flag set by whether a copy was restored for it.
    void Settle(const Snapshot& step, const std::vector<Memory::SwapableRef*>& records,
                const std::vector<std::pair<COS::ObjectNumber, COS::GenerationNumber>>& restored) noexcept;
    void DropStepsIfEngineDid() noexcept;
    // Saving in steps: the changed objects handed to the engine; once the
    // whole save succeeded, their marks cleared and swap copies dropped.
    std::vector<Memory::SwapableRef*> WriteModified(bool encodeStreams);
    // A changed stream about to be written: its stored bytes when its data
    // did not change, else encoded (with `encode`) under the write settings.
    void PrepareStream(COS::ObjectNumber objNum, COS::GenerationNumber genNum, COS::Object& stream, bool encode);
    void SettleWritten(const std::vector<Memory::SwapableRef*>& written) noexcept;
    // The full rewrite: every object of the engine written into the empty
    // `work` by a new engine, finalised; the unreadable ones go to `lost`.
    FileEngine::Ptr RewriteInto(IO::Stream::Ptr work, FileEngine::References& lost) const;
    // The full rewrite with the engine's changes saved first, then the
    // new file becomes `target`: written into it when it is a replacement
    // file not yet in place (then committed), by rename when `byRename` and
    // the target is a file on disk, else copied over it. `target` becomes
    // the document's stream (with a rename: the new file).
    void SaveRewritten(IO::Stream::Ptr target, bool byRename);
    // The incremental save into the empty `target`: the engine's file
    // copied there, the changes appended and, for a replacement file, the
    // file put in place; then `target` is the document's stream. A failure
    // leaves the document's stream as it was (LeaveFailedStream).
    void SaveUpdateInto(const IO::Stream::Ptr& target);
    // After a save failed with the engine on a new file that does not take
    // the user's place: the engine goes on with a private copy, or on the
    // new file with its name removed (`replacement`), and the next save
    // rewrites the whole file.
    void LeaveFailedStream(const IO::ReplacementFile::Ptr& replacement) noexcept;
    // Copies the record's current state (loaded: serialised; else the swap
    // store's copy) into `store`; false when there is none to copy.
    bool KeepState(const Memory::SwapableRef& record, COS::TempStore& store) const;
    void Announce();
};

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
