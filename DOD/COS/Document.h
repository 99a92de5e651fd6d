#pragma once
// One PDF file behind a random-access byte stream: its cross-reference table,
// the facts of its trailer, its version and encryption state. Objects are
// read from the file (or from the object streams holding them) on demand,
// each read a fresh parse the caller owns; changes reach the file only by
// appending, and the table can be stepped back and forth between undo
// snapshots.
//
// A document is used by one thread at a time; it takes no lock of its own.

#include "DOD/COS/CRTEntry.h"
#include "DOD/COS/CRTTable.h"
#include "DOD/COS/Compression.h"
#include "DOD/COS/Crypt/EncryptionData.h"
#include "DOD/COS/Crypt/SecurityHandler.h"
#include "DOD/COS/IndirectObjectSource.h"
#include "DOD/COS/Object.h"
#include "DOD/COS/ObjectPtr.h"
#include "DOD/COS/ObjectStream.h"
#include "DOD/IO/Stream.h"
#include "DOD/Util/PDFVersion.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace COS {

// How a document is (to be) written.
struct PDFFormat {
    PDFFormat(PDFVersion version_ = PDF_VERSION_1_7, bool xrefStreams_ = false, bool compressXRef_ = false)
        : version(version_), xrefStreams(xrefStreams_), compressXRef(compressXRef_)
    {
    }

    PDFVersion version = PDF_VERSION_1_7;
    // Cross-reference streams and object streams, from PDF 1.5 on.
    bool xrefStreams = false;
    // Cross-reference and object streams are Flate-compressed.
    bool compressXRef = false;
    // A version newer than `version` that the file declared ("2.0", "1.8"):
    // it is read as `version` and written back as declared. Empty otherwise.
    Std::String newerVersion;
};

struct Options {
    // Decoded object streams are kept (in temporary files) for further reads.
    bool keepObjectStreams = true;
    // Once the object numbers are exhausted, free entries may be reused.
    bool reuseFreeNumbers = true;
    // Objects gathered in one object stream before it is written.
    std::uint16_t objectsPerStream = 200;
};

class Document : public IndirectObjectSource {
public:
    using Ptr = std::shared_ptr<Document>;
    using ConstPtr = std::shared_ptr<const Document>;
    using References = std::vector<std::pair<ObjectNumber, GenerationNumber>>;

    // Object numbers have at most ten digits (the width of a classic table
    // entry); 0 is the free-list head.
    static constexpr ObjectNumber kMaxObjectNumber = 9999999999ULL;
    // The free-list head's generation; names no object.
    static constexpr GenerationNumber kNoGeneration = 65535;
    // The greatest generation an object in use can have.
    static constexpr GenerationNumber kMaxGeneration = 65534;

    // Opens the PDF file in `stream` (read-only streams are fine). Tolerant
    // (`strict` false) rebuilds a damaged table by scanning the file.
    Document(IO::Stream::Ptr stream, bool strict, SecurityHandler::Ptr handler, std::size_t maxUndoSteps,
             const Options& options);
    // Starts a new file in the empty, writable `stream`: writes the header and
    // claims numbers for the catalog and the information dictionary (0 asks
    // for the next free number). id0 and id1 are both given (those of a file
    // being rewritten, of any length), or both empty to have new 16-byte
    // ones made.
    Document(IO::Stream::Ptr stream, bool strict, const PDFFormat& format, SecurityHandler::Ptr handler,
             ObjectNumber catalogNum, GenerationNumber catalogGen, ObjectNumber infoNum, GenerationNumber infoGen,
             const std::string& id0, const std::string& id1, std::size_t maxUndoSteps, const Options& options);
    // What a document learnt opening its file: its cross-reference table
    // (shared, not copied), the trailer's facts, what the open repaired and
    // the damages it noted. Immutable once made: readers on any thread may
    // be opened from it at the same time.
    struct Opening;
    // This document's opening, for readers of the same file on other
    // threads (page workers); null once the document was modified, or when
    // the open made objects that only this document holds (a trailer's
    // direct catalog). Called on the thread that uses the document: its
    // table is shared from then on, and its next change to the table
    // changes a copy of its own.
    std::shared_ptr<const Opening> ShareOpening() const;
    // A reader of the file `opening` came from, over `stream` (the same
    // bytes, opened again): it reads each object as the document that
    // opened the file does, and notes the damages that open noted, without
    // reading (or repairing) the table again. Encryption is set up anew
    // with `handler`. ERR_WRONG_PARAM for a null opening or a stream of
    // another length.
    Document(std::shared_ptr<const Opening> opening, IO::Stream::Ptr stream, SecurityHandler::Ptr handler);
    // Whether this document and `other` read one table: shared by an
    // opening, and changed by neither since.
    bool SharesTableWith(const Document& other) const { return crt.SharesWith(other.crt); }

    // Writes nothing: changes not finalised stay unreferenced.
    ~Document() override;

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // "1.0" to "1.7" and back; ERR_WRONG_PARAM for anything else.
    static Std::String GetVersionStr(PDFVersion version);
    static PDFVersion GetVersionInt(const Std::String& text);
    // A version as a file states it (digits, a point, digits): false for any
    // other text. A known one gives its value and leaves `newer` alone; a
    // later one gives the newest known value and the text in `newer` unless
    // that holds a later one still. An earlier unknown one ("0.9") reads as
    // 1.0.
    static bool ReadVersionText(const Std::String& text, PDFVersion& version, Std::String& newer);
    // The version a file in this format states: its newer version when it
    // has one, else the text of `version`.
    static Std::String GetVersionText(const PDFFormat& format);

    PDFFormat GetFormat() const { return format; }

    // --- Reading objects ----------------------------------------------------

    // The object with its stream data, references to absent objects removed,
    // decrypted. The file's own structure (cross-reference streams, object
    // streams, an indirect encryption dictionary) is not readable here. A
    // catalog or information dictionary that cannot be parsed comes back as
    // a default one (see IsSyntheticDefault).
    ObjectPtr ReadIndirectObject(ObjectNumber objNum, GenerationNumber genNum) const override;
    // The same for a reference; ERR_WRONG_PARAM (kind as extra value) for
    // any other object.
    ObjectPtr ReadIndirectObject(const Object& reference) const;
    // As ReadIndirectObject, but a stream comes without its data.
    ObjectPtr ReadIndirectObjectSkeleton(ObjectNumber objNum, GenerationNumber genNum) const;
    ObjectPtr ReadIndirectObjectSkeleton(const Object& reference) const;
    // The reader behind the others; no default replacement.
    ObjectPtr ReadIndirectObjectInternal(ObjectNumber objNum, GenerationNumber genNum, bool includeStructural,
                                         bool skeleton, bool decrypt) const;
    // Whether object `objNum` holds an attachment's data: the /EF entry of a
    // file's /Filespec dictionary in the catalog's /EmbeddedFiles name tree, or of a
    // FileAttachment annotation's /FS on a page of the tree, refers to it.
    // An embedded-file crypt filter (/EFF) that differs from /StmF applies
    // to such a stream also when it lacks /Type /EmbeddedFile. Found once,
    // on first asking, by a guarded walk of skeletons read without
    // decryption; what cannot be read there is passed over.
    bool IsAttachmentStream(ObjectNumber objNum) const;

    // True when the last read of these numbers gave a made-up default
    // catalog or information dictionary in place of an object the file has
    // but that could not be read: such a dictionary must not be written back
    // in place of the damaged one. The default of a catalog or information
    // dictionary not written yet (a new file's, or a new information
    // dictionary) is the document's own and may be written.
    bool IsSyntheticDefault(ObjectNumber objNum, GenerationNumber genNum) const;

    bool CheckIfIndirectObjectExists(ObjectNumber objNum, GenerationNumber genNum) const;
    bool CheckIfIndirectObjectExists(const Object& reference) const;
    // The objects in use, in table order, from table index `first`; at most
    // `count` of them (0: all).
    void GetExistingIndirectObjects(References& out, unsigned long first, unsigned long count) const;
    // Allocates a number (the caller's with `explicitNumber`).
    void CreateIndirectObject(ObjectNumber& objNum, GenerationNumber& genNum, bool explicitNumber);
    void DeleteIndirectObject(ObjectNumber objNum, GenerationNumber genNum);
    void DeleteIndirectObject(const Object& reference);
    // Erases dictionary entries, and nulls array members, that refer to
    // objects that do not exist; nested containers included.
    void RemoveBrokenReferences(Object& object) const;
    // The object number of the first dictionary entry of this key that a
    // read erased because the object it names does not exist (a file cut
    // before it, say); 0 when none was.
    ObjectNumber GetDroppedReference(const Std::String& key) const;

    // The first entry with this number, whatever its state; ERR_OBJECT_NOT_FOUND.
    CRTEntry& CRTGetEntry(ObjectNumber objNum);
    // The first in-use entry with these numbers; ERR_OBJECT_NOT_FOUND.
    const CRTEntry& CRTGetObjEntry(ObjectNumber objNum, GenerationNumber genNum) const;

    bool IsEncrypted() const { return encrypt != nullptr; }
    ObjectNumber GetCatalogObjNum() const { return catalogObjNum; }
    GenerationNumber GetCatalogGenNum() const { return catalogGenNum; }
    void GetCatalogNums(ObjectNumber& objNum, GenerationNumber& genNum) const;
    ObjectNumber GetDocInfoObjNum() const { return docInfoObjNum; }
    GenerationNumber GetDocInfoGenNum() const { return docInfoGenNum; }
    void GetDocInfoNums(ObjectNumber& objNum, GenerationNumber& genNum) const;
    void GetID(std::string& first, std::string& second) const;

    // Applies the stream's /Filter chain to its data and drops /Filter and
    // its parameters; false when there was nothing to do.
    bool DecodeIndirectObject(Object& object) const;
    // Decrypts the strings and stream data of an object read from the file,
    // in place; a leading Crypt filter leaves the stream's dictionary.
    void DecryptObjectData(Object& object, ObjectNumber objNum, GenerationNumber genNum) const;
    // Encrypts the strings and stream data of an object about to be written,
    // in place; its dictionaries are not changed. Both do nothing for a
    // document without encryption.
    void EncryptObjectData(Object& object, ObjectNumber objNum, GenerationNumber genNum) const;

    // --- Numbering ------------------------------------------------------------

    // Allocates an object number: the caller's (`explicitNumber`), else the
    // lowest number not in the table, else the last plus one, else (`reuse`
    // and the options allow it) a free entry. ERR_PDF_XREF_TABLE_FULL.
    void CRTGetFreeEntry(ObjectNumber& objNum, GenerationNumber& genNum, bool reuse, bool explicitNumber);
    // Frees an in-use entry, raising its generation.
    void CRTFreeEntry(ObjectNumber objNum, GenerationNumber genNum);

    bool CheckTrailerCatalog(const ConstObjectPtr& value) const;
    bool CheckTrailerEncrypt(const ConstObjectPtr& value) const;
    bool CheckTrailerInformation(const ConstObjectPtr& value) const;
    bool CheckTrailerID(const ConstObjectPtr& value) const;

    // << /Type /Catalog /Pages null >> and << /Producer (library) >>.
    static ObjectPtr CreateDefaultCatalogDict();
    static ObjectPtr CreateDefaultDocInfoDict();

    bool IsModified() const { return modified; }

    // --- What a tolerant open worked around -----------------------------------

    enum class Repair {
        Header,            // no "%PDF-" header, or a version that does not read
        TableRebuilt,      // the cross-reference table rebuilt by scanning the file
        CatalogChosen,     // the catalog taken from another trailer or by its type
        ObjectAtFileStart, // an object (its number the detail) at byte 0 of a file without a header
        DirectCatalog,     // the trailer's catalog a dictionary, not a reference: held
                           // under a number of its own (the detail) until a save writes it
        EncryptionDropped, // the trailer's /Encrypt names an object (the detail) that the file
                           // does not hold, or a null: the file is read as not encrypted
        ObjectCut,         // an object (its number the detail) whose data ends inside it, in a
                           // file or object stream cut off: read as far as it goes
        HeaderDamaged,     // an object (its number the detail) whose header at the offset the
                           // table gives is damaged: read from there as the table says
        ValueTooDeep       // an object (its number the detail) holding a value nested past the
                           // reader's limit: read without that value
    };
    // The failure met (its code and extra value: an offset or object number
    // where one is known) and what was done about it.
    struct Damage {
        Repair repair;
        ErrorCode code;
        std::int64_t detail;
    };
    // In the order met; at most kMaxDamages.
    const std::vector<Damage>& GetDamages() const { return damages; }
    static constexpr std::size_t kMaxDamages = 100;
    // How many damages were noted, those beyond kMaxDamages included (an
    // object cut off counts once, however often it is read).
    std::size_t GetDamageCount() const { return damageCount; }
    // Every ObjectCut and ValueTooDeep damage, in the order met, without the
    // limit: one for each object the file holds only in part and one for
    // each object read without a value nested too deep, however often it is
    // read.
    const std::vector<Damage>& GetPartlyReadObjects() const { return partlyReadObjects; }

    // --- Encoding and writing -------------------------------------------------

    // The filters one encoding step applies.
    enum FilterType {
        FILTER_ASCII_HEX = 0,
        FILTER_ASCII_85 = 1,
        FILTER_LZW = 2,
        FILTER_FLATE = 3,
        FILTER_RUN_LENGTH = 4,
        FILTER_CCITT_FAX = 5,
        FILTER_JBIG2 = 6,
        FILTER_DCT = 7,
        FILTER_JPX = 8,
        FILTER_CRYPT = 9
    };

    // Compresses a stream that carries no /Filter yet, choosing the filter
    // from its kind (ordinary stream or image), the image's depth and colour
    // space, the version and the write settings; the filters go in front of
    // /Filter. `leaveUnencrypted` adds an identity Crypt filter in a file
    // that uses crypt filters. True when the main compression and every
    // further step ran.
    bool EncodeIndirectObject(Object& object, bool leaveUnencrypted) const;
    // Applies exactly one filter and records it; `image` says the data are
    // samples of width x height at bitsPerComponent in that colour-space
    // family. False only for empty data.
    bool EncodeIndirectObjectInternal(Object& object, FilterType filter, bool image, std::uint32_t width,
                                      std::uint32_t height, std::uint8_t bitsPerComponent,
                                      const Std::String& colorSpace) const;
    Compression GetCompression() const { return compression; }
    void SetCompression(const Compression& value) { compression = value; }

    // Appends a new version of an existing object (or gathers it into the
    // object stream being filled) for the next Finalize. The catalog gets
    // /Type /Catalog and the document's /Version, the information dictionary
    // this library as /Producer; the caller's object is not changed.
    // ERR_OBJECT_NOT_FOUND (number as extra value) for a number not in use.
    void WriteIndirectObject(ObjectNumber objNum, GenerationNumber genNum, const Object& object);
    // The same without the catalog and information adjustments.
    void WriteIndirectObjectInternal(ObjectNumber objNum, GenerationNumber genNum, const Object& object);
    // Appends an object stream or cross-reference stream as an indirect
    // object (encrypted with `encrypted` in an encrypted file).
    void WriteCRTOrObjectStream(ObjectNumber objNum, GenerationNumber genNum, Object& object, bool encrypted);
    // The object stands at this byte offset / is the index-th object of
    // that object stream. ERR_OBJECT_NOT_FOUND unless in use.
    void CRTSetObjPos(ObjectNumber objNum, GenerationNumber genNum, std::int64_t position);
    void CRTSetObjContainer(ObjectNumber objNum, GenerationNumber genNum, ObjectNumber container, std::uint32_t index);
    // Opens a new, empty object stream / writes the open one and closes it.
    void CreateObjectStream();
    void FlushCompressedObjects();
    // Copies the whole file onto the empty, writable `target` and goes on
    // there; the next Finalize appends its update to the copy.
    void SwitchStream(IO::Stream::Ptr target);
    // Ends a save: the pending object stream, a cross-reference section and
    // trailer, "startxref" and "%%EOF"; drops the undo steps. False when
    // nothing changed. A failure leaves the document as before the call, so
    // the save can be tried again.
    bool Finalize();

    // --- Undo -----------------------------------------------------------------

    // Starts an undo step; the number of steps, 0 when snapshots are off.
    std::size_t TakeSnapshot();
    // Restores the table to the newest step; the steps left.
    std::size_t Undo(bool keepRedo);
    std::size_t Redo();
    std::size_t GetUndoSteps() const { return undoStack.size(); }
    std::size_t GetRedoSteps() const { return redoStack.size(); }
    void ClearRedoStack() { redoStack.clear(); }

private:
    friend struct DocumentTestAccess;

    // The table entries a step changed, each as before its first change.
    struct CRTSnapshot {
        std::vector<CRTEntry> entries;
        bool modified = false;
    };

    // The object-number and offset pairs at the head of one object stream,
    // parsed as far as reads have needed them.
    struct ObjectStreamHeader {
        std::vector<std::pair<ObjectPtr, ObjectPtr>> pairs;
        std::int64_t next = 0; // where the next pair starts
    };
    // A decoded object stream kept for further reads. The header is shared
    // with a read in progress, so that a nested read that drops the entry
    // does not pull it from under that read.
    struct KeptObjectStream {
        ObjectStream::Ptr stream;
        std::shared_ptr<ObjectStreamHeader> header;
        std::uint64_t used = 0; // the read that used it last
    };
    // Every kept object stream holds a temporary file open, and a file of
    // thousands of object streams would run the process out of file
    // descriptors: only the ones read last are kept.
    static constexpr std::size_t kKeptObjectStreams = 16;

    bool strict = false;
    bool trailerRead = false;
    bool hybrid = false;
    std::int64_t startXRef = -1;
    CRTTable crt;
    ObjectNumber catalogObjNum = 0;
    GenerationNumber catalogGenNum = 0;
    bool catalogPresent = false;
    ObjectPtr encrypt;
    ObjectNumber docInfoObjNum = 0;
    GenerationNumber docInfoGenNum = 0;
    bool docInfoPresent = false;
    Std::String id0;
    Std::String id1;
    IO::Stream::Ptr stream;
    bool modified = false;
    PDFFormat format;
    bool rewriteHeader = false;
    std::uint32_t documentId = 0;
    // Sorted, unique after loading.
    std::vector<ObjectNumber> structuralObjects;
    // The object stream being filled by an incremental save.
    ObjectNumber openObjStmNum = 0;
    GenerationNumber openObjStmGen = 0;
    ObjectPtr openObjStm;
    std::uint16_t openObjStmCount = 0;
    Std::String openObjStmHeader;
    // Decoded object streams by object number, when the options keep them.
    mutable std::map<ObjectNumber, KeptObjectStream> objectStreamCache;
    mutable std::uint64_t objectStreamReads = 0;
    Options options;
    Compression compression;
    EncryptionData encryptionKey;
    std::uint8_t cryptVersion = 0;
    // /V 4 (RC4 or AES-128) and /V 5 (AES-256) name their methods in crypt
    // filters (/CF, /StmF, /StrF).
    bool UsesCryptFilters() const { return cryptVersion == 4 || cryptVersion == 5; }
    ObjectPtr cryptFilters;
    Std::String stmF = "Identity";
    Std::String strF = "Identity";
    Std::String eff = "Identity";
    // The objects IsAttachmentStream names, once looked for.
    mutable std::unordered_set<ObjectNumber> attachmentStreams;
    mutable bool attachmentStreamsFound = false;
    void FindAttachmentStreams() const;
    SecurityHandler::Ptr securityHandler;
    std::size_t maxUndoSteps = 0;
    std::list<CRTSnapshot> undoStack;
    std::list<CRTSnapshot> redoStack;

    // While loading (crt not yet sorted): where each object number entered
    // so far stands in crt.
    bool loading = false;
    std::unordered_map<ObjectNumber, std::size_t> loadIndex;
    // Whether the table came from a repair scan, and where the scan found
    // object headers (ascending): a read of an object stops at the next.
    bool repaired = false;
    std::vector<std::int64_t> scannedHeaders;
    // Offsets (ascending) where the table places an object whose header is
    // damaged: a read there skips the header as DamagedHeaderLength finds it.
    std::vector<std::int64_t> damagedHeaders;
    // The newest trailer's /Size, 0 when it gives none.
    std::uint64_t tableSize = 0;
    // The object streams (position, number) a scan of an encrypted file
    // found, kept until the key is known; and whether it is.
    std::vector<std::pair<std::int64_t, ObjectNumber>> damagedObjectStreams;
    bool cryptReady = false;
    // After a repair scan: the catalogs to fall back on, best first, should
    // the trailer name none that reads (those other cross-reference streams
    // name, then the dictionaries typed /Catalog, newest first).
    std::vector<std::pair<ObjectNumber, GenerationNumber>> repairCatalogs;
    // Reads note what they work around as well, hence mutable.
    mutable std::vector<Damage> damages;
    mutable std::size_t damageCount = 0;
    mutable std::vector<Damage> partlyReadObjects;
    mutable std::set<std::pair<Repair, std::int64_t>> partlyReadNumbers;
    // Keys of erased entries and the first object each named.
    mutable std::unordered_map<Std::String, ObjectNumber> droppedReferences;
    // How many damages, of them partly read objects, the open noted, and
    // the references it erased: what a reader from its opening notes too.
    std::size_t openDamages = 0;
    std::size_t openDamageCount = 0;
    std::size_t openPartlyRead = 0;
    std::unordered_map<Std::String, ObjectNumber> openDroppedReferences;
    void NoteDamage(Repair repair, ErrorCode code, std::int64_t detail) const;
    // A file without a header may begin with an object, whose table entry
    // then holds offset 0, which otherwise means "not yet written". The
    // next save writes a copy of it, since no table can list offset 0.
    std::pair<ObjectNumber, GenerationNumber> fileStartObject{0, kNoGeneration};
    bool StandsAtFileStart(const CRTEntry& entry) const;
    // The catalog a trailer gives as a dictionary rather than a reference,
    // and the objects the document holds that no place in the file has yet
    // (that catalog under a number of its own): reads give copies of them,
    // the next save writes them.
    ObjectPtr directCatalog;
    std::map<std::pair<ObjectNumber, GenerationNumber>, ObjectPtr> heldObjects;
    void AdoptDirectCatalog();
    void WriteHeldObjects();
    // Numbers whose last public read gave a default dictionary.
    mutable std::set<std::pair<ObjectNumber, GenerationNumber>> syntheticDefaults;
    // Object streams that lost an object since the last save (rewritten
    // elsewhere or deleted), and the objects deleted since then.
    std::set<ObjectNumber> vacatedObjectStreams;
    std::set<ObjectNumber> deletedSinceSave;

    // Opening.
    void Open();
    void SettleVersion(PDFVersion headerVersion);
    void ReadCatalogVersion(PDFVersion& version);
    void SetUpEncryption();
    void ReadCryptFilterNames(const Object& dictionary);
    // The encryption dictionary with /CF and each crypt filter in it as a
    // direct value (a copy when any was a reference).
    ObjectPtr WithDirectCryptFilters(const ObjectPtr& dictionary) const;
    // Decrypts (`decrypt`) or encrypts one object in place.
    void CryptObjectData(Object& object, ObjectNumber objNum, GenerationNumber genNum, bool decrypt) const;
    void Create(ObjectNumber catalogNum, GenerationNumber catalogGen, ObjectNumber infoNum, GenerationNumber infoGen);

    // Cross-reference loading.
    void CRTLoad();
    std::int64_t CRTLoadNormal(std::int64_t position);
    std::int64_t CRTLoadXRefStream(std::int64_t position);
    void CRTAddEntry(const CRTEntry& entry, bool overwrite);
    std::int64_t CRTReadTrailerDic(const Object& trailer, std::int64_t& xrefStm);
    // The scan of the file's objects. Entries of a table read before it are
    // kept: `sure` ones (their headers stand where the table says) over what
    // the scan finds for their numbers, `unsure` ones only for numbers the
    // scan finds nowhere.
    void CRTLoadDamaged(const std::vector<CRTEntry>& sure = {}, const std::vector<CRTEntry>& unsure = {});
    void CRTLoadDamagedObjectStreams(const std::vector<std::pair<std::int64_t, ObjectNumber>>& candidates);
    // How each entry of a loaded table (in crt's order) stands: where its
    // object does (its offset holds its header, its object stream is an
    // entry of the table), at a header damaged in its bytes (the table then
    // says which object stands there), or elsewhere. `whole`: the table's
    // chain read to its end, so that a number it lacks is no object of it.
    enum class EntryCheck : std::uint8_t { Sound, DamagedHeader, Misplaced };
    std::vector<EntryCheck> CRTCheckEntries(bool whole) const;
    // The length of the damaged object header at the start of `bytes` (one
    // byte of a plain "n g obj" header changed), 0 when they begin with
    // no such header.
    static std::size_t DamagedHeaderLength(const char* bytes, std::size_t n);
    // Throws away a table that loaded but proved wrong and scans the file.
    void RepairAfterLoad(PDFVersion headerVersion);
    // After a repair: the catalog is the first that reads of the trailer's,
    // then the fallbacks of the scan. ERR_PDF_STRUCTURE when none does.
    void SettleRepairedCatalog();
    // After the scan of an encrypted file: sets up the key and reads the
    // object streams the scan found.
    void ReadEncryptedObjectStreams(PDFVersion headerVersion);
    void CRTFinishLoad();
    // Tolerantly, an /Encrypt that names no object is no encryption.
    void DropDanglingEncryption();
    void ReserveEntries(std::uint64_t count, std::uint64_t bytesPerEntry, std::uint64_t bytesAvailable);

    // Reading.
    // Failures that say the bytes read are damaged or missing, as opposed
    // to the reader lacking memory, a key or a method.
    static bool IsDamage(ErrorCode code);
    bool IsStructural(ObjectNumber objNum) const;
    void AddStructural(ObjectNumber objNum);
    std::size_t LowerBound(ObjectNumber objNum) const;
    ObjectPtr ReadDirectObject(const CRTEntry& entry, bool skeleton, bool decrypt) const;
    ObjectPtr ReadCompressedObject(const CRTEntry& entry, bool skeleton) const;
    ObjectPtr ReadPublic(ObjectNumber objNum, GenerationNumber genNum, bool skeleton) const;
    // Records whether a default just read stands in for an object of the
    // file (synthetic) or for one the document has yet to write.
    void MarkDefault(const std::pair<ObjectNumber, GenerationNumber>& key, bool standsForFileObject) const;
    const CRTEntry* FindObjEntry(ObjectNumber objNum, GenerationNumber genNum) const;
    ObjectPtr ReadHeaderPair(const IO::Stream::Ptr& header, ObjectStreamHeader& parsed, std::uint32_t index,
                             PDFVersion version) const;

    // Writing.
    struct FinalizeState;
    Std::String SerializeObject(const Object& object) const;
    void AppendToFile(const Std::String& bytes);
    // CR LF unless the file is empty or ends in white space.
    void SeparateFromLastByte();
    CRTEntry& CRTFindInUse(ObjectNumber objNum, GenerationNumber genNum);
    void PlaceInObjectStream(ObjectNumber objNum, GenerationNumber genNum, const Object& object);
    // Appends "n g obj", the value and "endobj" and points the entry there.
    void AppendIndirectObject(ObjectNumber objNum, GenerationNumber genNum, const Object& value);
    // Writes the section; `base` is subtracted from every byte offset in it.
    void CRTSave(std::int64_t base);
    void AddTrailerKeys(Dictionary& trailer, ObjectNumber size, std::int64_t base) const;
    // Where the offsets of this update count from: the start of the file, or
    // the header when the file's own table counts from there.
    std::int64_t OffsetBase() const;
    // Frees, in the first section after a hybrid file, the cross-reference
    // streams and emptied object streams that section leaves behind.
    void FreeSupersededStructures(ObjectNumber newXRef);
    void RewriteHeader();
    void RestoreAfterFailedFinalize(FinalizeState& saved) noexcept;
    // Moves the objects in use out of every object stream that still lists
    // an object deleted since the last save; frees object streams that hold
    // no object in use any more.
    void MoveOutOfDepletedObjectStreams();
    // The object numbers an object stream lists.
    std::vector<ObjectNumber> ListObjectStream(ObjectNumber objStm) const;
    void FreeEmptyObjectStreams();
    // Frees the entries of the number that stand in the file by themselves
    // (a structure of the file no longer used), raising their generation.
    void FreeStandalone(ObjectNumber objNum);

    // Undo.
    void BackupEntry(const CRTEntry& entry);
    // Puts the step's entries into the table; the entries they replace go to
    // `replaced` when given.
    void ExchangeEntries(const CRTSnapshot& step, CRTSnapshot* replaced);
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
