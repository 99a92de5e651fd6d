#include "DOD/COS/Document.h"

#include "DOD/COS/Crypt/Random.h"
#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/DamageScope.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/COS/Syntax.h"
#include "DOD/Util/FileSystem.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

const char* const kVersionTexts[] = {"1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7"};

// Room a new file's table gets up front.
constexpr std::size_t kNewTableReserve = 5000;

constexpr std::size_t kIDLength = 16;

// The most bytes after "%PDF-" taken for the version.
constexpr std::int64_t kMaxVersionText = 9;

// Holds a process-wide document identifier until the constructor has
// succeeded.
class DocumentIDGuard {
public:
    explicit DocumentIDGuard(std::uint32_t& id) : m_id(id) { m_id = GetDocumentID(); }
    ~DocumentIDGuard()
    {
        if (m_armed && m_id != 0) {
            ReleaseDecumentID(m_id);
            m_id = 0;
        }
    }
    void Keep() { m_armed = false; }

private:
    std::uint32_t& m_id;
    bool m_armed = true;
};

// Runs `body`, turning the standard exceptions that sizes taken from a file
// can provoke into the library's own error.
template <typename F> void Guarded(F&& body)
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (const std::length_error&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
}

// "major.minor", each of one to four digits.
bool SplitVersion(const Std::String& text, unsigned& major, unsigned& minor)
{
    std::size_t at = 0;
    const auto digits = [&](unsigned& value) {
        const std::size_t first = at;
        value = 0;
        while (at < text.size() && IsDigit(text[at]) && at - first < 4)
            value = value * 10 + static_cast<unsigned>(text[at++] - '0');
        return at > first;
    };
    if (!digits(major) || at >= text.size() || text[at] != '.')
        return false;
    ++at;
    return digits(minor) && at == text.size();
}

} // namespace

Std::String Document::GetVersionStr(PDFVersion version)
{
    const int value = static_cast<int>(version);
    if (value < 0 || value > 7)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, std::int64_t(value));
    return kVersionTexts[value];
}

PDFVersion Document::GetVersionInt(const Std::String& text)
{
    for (int i = 0; i < 8; ++i)
        if (text == kVersionTexts[i])
            return static_cast<PDFVersion>(i);
    throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, text);
}

bool Document::ReadVersionText(const Std::String& text, PDFVersion& version, Std::String& newer)
{
    unsigned major = 0, minor = 0;
    if (!SplitVersion(text, major, minor))
        return false;
    if (major == 1 && minor <= 7) {
        version = static_cast<PDFVersion>(minor);
        return true;
    }
    if (major < 1) {
        version = PDF_VERSION_1_0;
        return true;
    }
    version = PDF_VERSION_1_7;
    unsigned oldMajor = 0, oldMinor = 0;
    if (!SplitVersion(newer, oldMajor, oldMinor) || major > oldMajor || (major == oldMajor && minor > oldMinor))
        newer = text;
    return true;
}

Std::String Document::GetVersionText(const PDFFormat& format)
{
    return format.newerVersion.empty() ? GetVersionStr(format.version) : format.newerVersion;
}

Document::Document(IO::Stream::Ptr stream_, bool strict_, SecurityHandler::Ptr handler, std::size_t maxUndoSteps_,
                   const Options& options_)
    : strict(strict_), stream(std::move(stream_)), options(options_), securityHandler(std::move(handler)),
      maxUndoSteps(maxUndoSteps_)
{
    if (!stream)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // An empty file holds no PDF: damage of the file, not a wrong call.
    if (stream->GetLength() == 0)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    DocumentIDGuard id(documentId);
    Guarded([this] { Open(); });
    id.Keep();
}

Document::Document(IO::Stream::Ptr stream_, bool strict_, const PDFFormat& format_, SecurityHandler::Ptr handler,
                   ObjectNumber catalogNum, GenerationNumber catalogGen, ObjectNumber infoNum, GenerationNumber infoGen,
                   const std::string& id0_, const std::string& id1_, std::size_t maxUndoSteps_, const Options& options_)
    : strict(strict_), id0(id0_), id1(id1_), stream(std::move(stream_)), modified(true), format(format_),
      options(options_), securityHandler(std::move(handler)), maxUndoSteps(maxUndoSteps_)
{
    if (!stream || stream->IsReadOnly() || stream->GetLength() != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (crt.capacity() < kNewTableReserve)
        crt.reserve(kNewTableReserve);
    DocumentIDGuard id(documentId);
    Guarded([&] { Create(catalogNum, catalogGen, infoNum, infoGen); });
    id.Keep();
}

struct Document::Opening {
    std::int64_t length = 0;
    bool strict = false;
    bool trailerRead = false;
    bool hybrid = false;
    std::int64_t startXRef = -1;
    std::shared_ptr<const CRTTable::Entries> crt;
    ObjectNumber catalogObjNum = 0;
    GenerationNumber catalogGenNum = 0;
    bool catalogPresent = false;
    ConstObjectPtr encrypt;
    ObjectNumber docInfoObjNum = 0;
    GenerationNumber docInfoGenNum = 0;
    bool docInfoPresent = false;
    Std::String id0;
    Std::String id1;
    PDFFormat format;
    bool rewriteHeader = false;
    std::vector<ObjectNumber> structuralObjects;
    Options options;
    Compression compression;
    std::size_t maxUndoSteps = 0;
    bool repaired = false;
    std::vector<std::int64_t> scannedHeaders;
    std::vector<std::int64_t> damagedHeaders;
    std::uint64_t tableSize = 0;
    std::vector<std::pair<ObjectNumber, GenerationNumber>> repairCatalogs;
    std::pair<ObjectNumber, GenerationNumber> fileStartObject;
    std::vector<Damage> damages;
    std::size_t damageCount = 0;
    std::vector<Damage> partlyReadObjects;
    std::unordered_map<Std::String, ObjectNumber> droppedReferences;
};

std::shared_ptr<const Document::Opening> Document::ShareOpening() const
{
    // Objects only this document holds, and a table still being changed,
    // cannot be handed on.
    if (modified || loading || directCatalog || !heldObjects.empty() || !damagedObjectStreams.empty() ||
        !deletedSinceSave.empty() || !vacatedObjectStreams.empty())
        return nullptr;
    auto opening = std::make_shared<Opening>();
    opening->length = stream->GetLength();
    opening->strict = strict;
    opening->trailerRead = trailerRead;
    opening->hybrid = hybrid;
    opening->startXRef = startXRef;
    opening->catalogObjNum = catalogObjNum;
    opening->catalogGenNum = catalogGenNum;
    opening->catalogPresent = catalogPresent;
    // A copy: the readers' own, whatever this document does with its value.
    if (encrypt)
        opening->encrypt = std::make_shared<const Object>(*encrypt);
    opening->docInfoObjNum = docInfoObjNum;
    opening->docInfoGenNum = docInfoGenNum;
    opening->docInfoPresent = docInfoPresent;
    opening->id0 = id0;
    opening->id1 = id1;
    opening->format = format;
    opening->rewriteHeader = rewriteHeader;
    opening->structuralObjects = structuralObjects;
    opening->options = options;
    opening->compression = compression;
    opening->maxUndoSteps = maxUndoSteps;
    opening->repaired = repaired;
    opening->scannedHeaders = scannedHeaders;
    opening->damagedHeaders = damagedHeaders;
    opening->tableSize = tableSize;
    opening->repairCatalogs = repairCatalogs;
    opening->fileStartObject = fileStartObject;
    opening->damages.assign(damages.begin(), damages.begin() + static_cast<std::ptrdiff_t>(openDamages));
    opening->damageCount = openDamageCount;
    opening->partlyReadObjects.assign(partlyReadObjects.begin(),
                                      partlyReadObjects.begin() + static_cast<std::ptrdiff_t>(openPartlyRead));
    opening->droppedReferences = openDroppedReferences;
    opening->crt = crt.Share();
    return opening;
}

Document::Document(std::shared_ptr<const Opening> opening, IO::Stream::Ptr stream_, SecurityHandler::Ptr handler)
    : stream(std::move(stream_)), securityHandler(std::move(handler))
{
    if (!opening || !stream || stream->GetLength() != opening->length)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    DocumentIDGuard id(documentId);
    Guarded([&] {
        const Opening& o = *opening;
        strict = o.strict;
        trailerRead = o.trailerRead;
        hybrid = o.hybrid;
        startXRef = o.startXRef;
        crt.Adopt(o.crt);
        catalogObjNum = o.catalogObjNum;
        catalogGenNum = o.catalogGenNum;
        catalogPresent = o.catalogPresent;
        if (o.encrypt)
            encrypt = std::make_shared<Object>(*o.encrypt);
        docInfoObjNum = o.docInfoObjNum;
        docInfoGenNum = o.docInfoGenNum;
        docInfoPresent = o.docInfoPresent;
        id0 = o.id0;
        id1 = o.id1;
        format = o.format;
        rewriteHeader = o.rewriteHeader;
        structuralObjects = o.structuralObjects;
        options = o.options;
        compression = o.compression;
        maxUndoSteps = o.maxUndoSteps;
        repaired = o.repaired;
        scannedHeaders = o.scannedHeaders;
        damagedHeaders = o.damagedHeaders;
        tableSize = o.tableSize;
        repairCatalogs = o.repairCatalogs;
        fileStartObject = o.fileStartObject;
        // The key comes from this reader's own handler, as the open made
        // it; what reading the encryption dictionary notes is the open's,
        // taken below.
        if (encrypt)
            SetUpEncryption();
        damages = o.damages;
        damageCount = o.damageCount;
        partlyReadObjects = o.partlyReadObjects;
        partlyReadNumbers.clear();
        for (const Damage& damage : partlyReadObjects)
            partlyReadNumbers.emplace(damage.repair, damage.detail);
        droppedReferences = o.droppedReferences;
        openDamages = damages.size();
        openDamageCount = damageCount;
        openPartlyRead = partlyReadObjects.size();
        openDroppedReferences = droppedReferences;
    });
    id.Keep();
}

Document::~Document()
{
    if (documentId != 0)
        ReleaseDecumentID(documentId);
}

void Document::Open()
{
    // A header that is missing, damaged or states a version this library
    // does not know does not stop a tolerant open, as it stops no other
    // reader: the objects are read as the newest version known, and a file
    // without objects fails later for want of them.
    PDFVersion headerVersion = PDF_VERSION_1_7;
    const std::int64_t header = stream->FindString("%PDF-", 0, -1, IO::InputStream::Forward);
    if (header < 0) {
        if (strict)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        NoteDamage(Repair::Header, ERR_PDF_STRUCTURE, -1);
    } else {
        rewriteHeader = header != 0;
        const std::int64_t length = stream->GetLength();
        Std::String versionText;
        for (std::int64_t at = header + 5; at < length && at < header + 5 + kMaxVersionText; ++at) {
            const char c = stream->GetChar(at);
            if (IsWhiteSpace(c) || IsDelimiter(c))
                break;
            versionText += c;
        }
        if (!ReadVersionText(versionText, headerVersion, format.newerVersion)) {
            if (strict)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            NoteDamage(Repair::Header, ERR_PDF_SYNTAX, header);
            headerVersion = PDF_VERSION_1_7;
        }
    }

    CRTLoad();
    DropDanglingEncryption();
    ReadEncryptedObjectStreams(headerVersion);
    if (directCatalog && (catalogObjNum == 0 || catalogGenNum == kNoGeneration))
        AdoptDirectCatalog();
    if (repaired)
        SettleRepairedCatalog();
    else if (!strict && (catalogObjNum == 0 || catalogGenNum == kNoGeneration)) {
        // A table whose trailers name no catalog.
        NoteDamage(Repair::TableRebuilt, ERR_PDF_STRUCTURE, 0);
        RepairAfterLoad(headerVersion);
    }

    if (catalogObjNum == 0 || catalogGenNum == kNoGeneration)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    catalogPresent = true;

    SettleVersion(headerVersion);
    // The bytes in front of the header are rewritten by a save only when no
    // object stands there: in a file without a header of its own, "%PDF-"
    // may be found inside an object (an embedded file).
    if (rewriteHeader)
        for (const CRTEntry& entry : crt)
            if (entry.IsInUse() && entry.container == 0 && (entry.position > 0 || StandsAtFileStart(entry)) &&
                entry.position < header) {
                rewriteHeader = false;
                break;
            }
    if (format.xrefStreams && format.version < PDF_VERSION_1_5)
        format.version = PDF_VERSION_1_5;

    if (encrypt && !cryptReady)
        SetUpEncryption();

    if (docInfoObjNum != 0)
        docInfoPresent = true;
    else {
        // A number is kept for the information dictionary that the next save
        // writes; keeping it is no edit, so the document stays unmodified
        // until something is changed (nothing is written for an unedited
        // file, and readers may reopen it as it stands on disk).
        const bool wasModified = modified;
        CRTGetFreeEntry(docInfoObjNum, docInfoGenNum, options.reuseFreeNumbers, false);
        modified = wasModified;
    }
    openDamages = damages.size();
    openDamageCount = damageCount;
    openPartlyRead = partlyReadObjects.size();
    openDroppedReferences = droppedReferences;
}

void Document::RepairAfterLoad(PDFVersion headerVersion)
{
    startXRef = -1;
    // What the table said of its own structure goes with it; the trailer's
    // encryption dictionary stays.
    structuralObjects.clear();
    if (encrypt && encrypt->type == OBJ_REFERENCE)
        structuralObjects.push_back(encrypt->objNum);
    CRTLoadDamaged();
    CRTFinishLoad();
    DropDanglingEncryption();
    ReadEncryptedObjectStreams(headerVersion);
    SettleRepairedCatalog();
}

void Document::DropDanglingEncryption()
{
    // Other readers take a file whose trailer names an encryption dictionary
    // that is not there (a missing object, a free entry, a null) for one that
    // is not encrypted; an object that is there but does not read stays an
    // error of the encryption's own.
    if (strict || cryptReady || !encrypt || encrypt->type != OBJ_REFERENCE)
        return;
    const ObjectNumber objNum = encrypt->objNum;
    if (const CRTEntry* entry = FindObjEntry(objNum, encrypt->genNum)) {
        if (entry->container != 0)
            return;
        try {
            if (ReadIndirectObjectInternal(objNum, encrypt->genNum, true, false, false)->type != OBJ_NULL)
                return;
        } catch (const Error& e) {
            if (!IsDamage(e.Code()))
                throw;
            return;
        }
    }
    NoteDamage(Repair::EncryptionDropped, ERR_OBJECT_NOT_FOUND, static_cast<std::int64_t>(objNum));
    encrypt.reset();
}

void Document::SettleRepairedCatalog()
{
    std::vector<std::pair<ObjectNumber, GenerationNumber>> candidates;
    const bool named = catalogObjNum != 0 && catalogGenNum != kNoGeneration;
    if (named)
        candidates.emplace_back(catalogObjNum, catalogGenNum);
    candidates.insert(candidates.end(), repairCatalogs.begin(), repairCatalogs.end());
    ErrorCode failure = ERR_PDF_STRUCTURE;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const auto& candidate = candidates[k];
        try {
            const ObjectPtr object = ReadIndirectObjectInternal(candidate.first, candidate.second, false, true, false);
            if (object->type != OBJ_DICTIONARY)
                continue;
            if (k != 0 || !named)
                NoteDamage(Repair::CatalogChosen, failure, static_cast<std::int64_t>(candidate.first));
            catalogObjNum = candidate.first;
            catalogGenNum = candidate.second;
            return;
        } catch (const Error& e) {
            if (!IsDamage(e.Code()))
                throw;
            if (k == 0 && named)
                failure = e.Code();
        }
    }
    if (named)
        return; // none reads: the trailer's stays, and the open fails on it
    // Nothing names a catalog and no dictionary in the file's bytes is typed
    // as one (a file cut off before its cross-reference stream keeps its
    // catalog in an object stream): the objects of the object streams, the
    // highest number first.
    for (auto entry = crt.rbegin(); entry != crt.rend(); ++entry) {
        if (!entry->IsInUse() || entry->container == 0)
            continue;
        try {
            const ObjectPtr object = ReadIndirectObjectInternal(entry->objNum, entry->genNum, false, true, false);
            const ConstObjectPtr type = object->type == OBJ_DICTIONARY ? object->dictionary.Get("Type") : nullptr;
            if (!type || type->type != OBJ_NAME || type->value != "Catalog")
                continue;
            NoteDamage(Repair::CatalogChosen, failure, static_cast<std::int64_t>(entry->objNum));
            catalogObjNum = entry->objNum;
            catalogGenNum = entry->genNum;
            return;
        } catch (const Error& e) {
            if (!IsDamage(e.Code()))
                throw;
        }
    }
}

void Document::NoteDamage(Repair repair, ErrorCode code, std::int64_t detail) const
{
    // An object read again is damaged as it was: one record for it.
    if (repair == Repair::ObjectCut || repair == Repair::ValueTooDeep) {
        if (!partlyReadNumbers.emplace(repair, detail).second)
            return;
        partlyReadObjects.push_back(Damage{repair, code, detail});
    }
    ++damageCount;
    if (damages.size() < kMaxDamages)
        damages.push_back(Damage{repair, code, detail});
    TellDamage(Damage{repair, code, detail});
}

bool Document::StandsAtFileStart(const CRTEntry& entry) const
{
    return fileStartObject.first != 0 && entry.objNum == fileStartObject.first &&
           entry.genNum == fileStartObject.second && entry.container == 0 && entry.position == 0;
}

void Document::AdoptDirectCatalog()
{
    ObjectNumber num = 0;
    GenerationNumber gen = 0;
    CRTGetFreeEntry(num, gen, false, false);
    heldObjects[std::make_pair(num, gen)] = directCatalog;
    catalogObjNum = num;
    catalogGenNum = gen;
    NoteDamage(Repair::DirectCatalog, ERR_PDF_STRUCTURE, static_cast<std::int64_t>(num));
}

void Document::WriteHeldObjects()
{
    const auto unplaced = [&](ObjectNumber num, GenerationNumber gen) {
        const CRTEntry* entry = FindObjEntry(num, gen);
        return entry && entry->IsInUse() && entry->container == 0 && entry->position == 0;
    };
    if (fileStartObject.first != 0 && unplaced(fileStartObject.first, fileStartObject.second)) {
        ObjectPtr object;
        try {
            object = ReadIndirectObjectInternal(fileStartObject.first, fileStartObject.second, true, false,
                                                securityHandler && encrypt);
        } catch (const Error& e) {
            // Unreadable, it cannot be copied; the update lists it as free.
            if (!IsDamage(e.Code()))
                throw;
        }
        if (object)
            WriteIndirectObjectInternal(fileStartObject.first, fileStartObject.second, *object);
    }
    for (const auto& held : heldObjects)
        if (unplaced(held.first.first, held.first.second))
            WriteIndirectObjectInternal(held.first.first, held.first.second, *held.second);
}

void Document::SettleVersion(PDFVersion headerVersion)
{
    // A table that reads but places the catalog where it does not stand
    // (offsets shifted by an editor that changed line ends, say) is as
    // damaged as an unreadable one: tolerantly, the scan of the file's
    // objects gets a second chance at it.
    const bool checkCatalog = !strict && !repaired;
    if (headerVersion < PDF_VERSION_1_4 && !checkCatalog) {
        format.version = headerVersion;
        return;
    }
    PDFVersion version = headerVersion;
    try {
        ReadCatalogVersion(version);
    } catch (const Error& e) {
        if (!checkCatalog || !IsDamage(e.Code()))
            throw;
        NoteDamage(Repair::TableRebuilt, e.Code(), static_cast<std::int64_t>(catalogObjNum));
        RepairAfterLoad(headerVersion);
        if (catalogObjNum == 0 || catalogGenNum == kNoGeneration)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        version = headerVersion;
        // Below 1.4 the catalog is not consulted for the version, so an
        // unreadable one does not stop the open.
        if (headerVersion >= PDF_VERSION_1_4)
            ReadCatalogVersion(version);
    }
    format.version = headerVersion < PDF_VERSION_1_4 ? headerVersion : version;
}

void Document::ReadCatalogVersion(PDFVersion& version)
{
    // An encrypted file's catalog kept in an object stream is read with the
    // file's key, made here from the header's version (`version` as it
    // comes in) as ReadEncryptedObjectStreams makes it.
    if (encrypt && !cryptReady) {
        const CRTEntry* entry = FindObjEntry(catalogObjNum, catalogGenNum);
        if (entry && entry->container != 0) {
            const PDFVersion settled = format.version;
            format.version = version;
            SetUpEncryption();
            format.version = settled;
        }
    }
    const ObjectPtr catalog = ReadIndirectObjectInternal(catalogObjNum, catalogGenNum, true, true, false);
    if (catalog->type != OBJ_DICTIONARY)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, static_cast<std::int64_t>(catalogObjNum));
    if (version < PDF_VERSION_1_4)
        return; // read only to see that the catalog is there
    ConstObjectPtr value = catalog->dictionary.Get("Version");
    if (value && value->type == OBJ_REFERENCE)
        value = ReadIndirectObjectInternal(value->objNum, value->genNum, false, true, false);
    if (!value || value->type == OBJ_NULL)
        return;
    if (value->type == OBJ_NAME) {
        PDFVersion named = PDF_VERSION_1_0;
        if (ReadVersionText(value->value, named, format.newerVersion)) {
            if (named > version)
                version = named;
            return;
        }
    }
    if (strict)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

void Document::ReadCryptFilterNames(const Object& dictionary)
{
    if (const ConstObjectPtr cf = dictionary.dictionary.Get("CF")) {
        if (cf->type != OBJ_DICTIONARY)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        cryptFilters = std::make_shared<Object>(*cf);
    }
    const auto name = [&](const char* key, Std::String& target) {
        if (const ConstObjectPtr value = dictionary.dictionary.Get(key)) {
            if (value->type != OBJ_NAME)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            target = value->value;
            return true;
        }
        return false;
    };
    name("StmF", stmF);
    name("StrF", strF);
    if (!name("EFF", eff))
        eff = stmF;
}

ObjectPtr Document::WithDirectCryptFilters(const ObjectPtr& dictionary) const
{
    // Writers keep /CF, or the crypt filters in it, as objects of their own;
    // the handler and the per-object code read them as direct values. The
    // encryption dictionary's own objects are never encrypted.
    const auto direct = [this](const ConstObjectPtr& value) -> ConstObjectPtr {
        if (!value || value->type != OBJ_REFERENCE)
            return value;
        return ReadIndirectObjectInternal(value->objNum, value->genNum, true, false, false);
    };
    const ConstObjectPtr cf = dictionary->dictionary.Get("CF");
    if (!cf)
        return dictionary;
    const ConstObjectPtr filters = direct(cf);
    if (!filters || filters->type != OBJ_DICTIONARY)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    auto resolved = std::make_shared<Object>(*filters);
    for (std::size_t i = 0; i < filters->dictionary.Size(); ++i) {
        const Dictionary::DicItem& item = filters->dictionary[i];
        if (!item.object || item.object->type != OBJ_REFERENCE)
            continue;
        // A filter that cannot be read fails when it is used, as one
        // missing from /CF does.
        ObjectPtr filter;
        try {
            filter = std::make_shared<Object>(*direct(item.object));
        } catch (const Error& e) {
            if (!IsDamage(e.Code()) && e.Code() != ERR_OBJECT_NOT_FOUND)
                throw;
            filter = std::make_shared<Object>();
            filter->MakeNullObject();
        }
        resolved->dictionary.Set(item.key, filter);
    }
    auto copy = std::make_shared<Object>(*dictionary);
    copy->dictionary.Set("CF", resolved);
    return copy;
}

void Document::SetUpEncryption()
{
    if (!securityHandler)
        throw Error(ERR_PDF_NO_SEC_HANDLER, CORVANTA_HERE);
    ObjectPtr dictionary = encrypt;
    if (encrypt->type == OBJ_REFERENCE)
        dictionary = ReadIndirectObjectInternal(encrypt->objNum, encrypt->genNum, true, false, false);
    if (dictionary->type != OBJ_DICTIONARY)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);

    if (const ConstObjectPtr v = dictionary->dictionary.Get("V")) {
        if (v->type != OBJ_NUMERIC)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        const std::int64_t value = v->ToInt();
        // /V 5: AES-256 crypt filters (revisions 5 and 6).
        if (value < 1 || value > 5)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, value);
        if (strict &&
            ((value >= 3 && format.version < PDF_VERSION_1_4) || (value >= 4 && format.version < PDF_VERSION_1_5)))
            throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE, value);
        cryptVersion = static_cast<std::uint8_t>(value);
    }
    if (UsesCryptFilters()) {
        dictionary = WithDirectCryptFilters(dictionary);
        ReadCryptFilterNames(*dictionary);
    }
    attachmentStreams.clear();
    attachmentStreamsFound = false;
    try {
        securityHandler->OnDocumentOpen(*dictionary, format.version, id0, id1, cryptVersion);
    } catch (const Error& e) {
        // Strings and streams in clear, only the attachments under a crypt
        // filter of their own (/EFF, mostly with /AuthEvent /EFOpen): the
        // document takes no key and opens; the handler stays locked, so that
        // an attachment's data asks for the password when it is read.
        const bool attachmentsOnly =
            UsesCryptFilters() && stmF == "Identity" && strF == "Identity" && eff != "Identity";
        const auto* standard = dynamic_cast<const StandardSecurityHandler*>(securityHandler.get());
        if (e.Code() != ERR_PDF_WRONG_PASSWORD || !attachmentsOnly || !standard || !standard->IsLocked())
            throw;
    }
    if (!UsesCryptFilters())
        securityHandler->GetEncryptionKey(encryptionKey);
    cryptReady = true;
}

void Document::Create(ObjectNumber catalogNum, GenerationNumber catalogGen, ObjectNumber infoNum,
                      GenerationNumber infoGen)
{
    const std::int64_t end = stream->GetLength();
    stream->PutChars(end, Std::String("%PDF-"));
    const Std::String version = GetVersionText(format);
    stream->PutChars(stream->GetLength(), version);
    static const char kBinaryMark[] = {'\r', '\n', '%', '\xE2', '\xE3', '\xCF', '\xD3', '\r', '\n'};
    stream->PutChars(stream->GetLength(), kBinaryMark, sizeof kBinaryMark);

    crt.emplace_back(0, kNoGeneration, 0, 0, false, true);

    // A new file gets 16-byte identifiers; a full rewrite keeps those of the
    // file it copies, which other writers make of other lengths.
    if (!id0.empty()) {
        if (id1.empty())
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    } else if (id1.empty()) {
        // Identifiers come from the system's generator, not from a clock seed.
        std::uint8_t bytes[2 * kIDLength];
        GetRandomBytes(bytes, sizeof bytes);
        id0.assign(reinterpret_cast<const char*>(bytes), kIDLength);
        id1.assign(reinterpret_cast<const char*>(bytes) + kIDLength, kIDLength);
    } else {
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    }

    if (securityHandler) {
        auto dictionary = std::make_shared<Object>();
        dictionary->MakeDictionary();
        securityHandler->OnDocumentCreate(*dictionary, format.version, id0, id1);
        const ConstObjectPtr v = dictionary->dictionary.Get("V");
        if (!v || v->type != OBJ_NUMERIC)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        const std::int64_t value = v->ToInt();
        if (value < 1 || value > 4)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, value);
        if ((value >= 3 && format.version < PDF_VERSION_1_4) || (value == 4 && format.version < PDF_VERSION_1_5))
            throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE, value);
        cryptVersion = static_cast<std::uint8_t>(value);
        if (cryptVersion == 4)
            ReadCryptFilterNames(*dictionary);
        else
            securityHandler->GetEncryptionKey(encryptionKey);
        encrypt = dictionary;
    }

    if (catalogNum != 0 && catalogGen == kNoGeneration)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    CRTGetFreeEntry(catalogNum, catalogGen, options.reuseFreeNumbers, catalogNum != 0);
    catalogObjNum = catalogNum;
    catalogGenNum = catalogGen;

    if (infoNum != 0 && infoGen == kNoGeneration)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    CRTGetFreeEntry(infoNum, infoGen, options.reuseFreeNumbers, infoNum != 0);
    docInfoObjNum = infoNum;
    docInfoGenNum = infoGen;
}

std::size_t Document::LowerBound(ObjectNumber objNum) const
{
    return static_cast<std::size_t>(
        std::lower_bound(crt.begin(), crt.end(), objNum,
                         [](const CRTEntry& entry, ObjectNumber n) { return entry.objNum < n; }) -
        crt.begin());
}

void Document::CRTGetFreeEntry(ObjectNumber& num, GenerationNumber& gen, bool reuse, bool explicitNumber)
{
    if (explicitNumber) {
        if (num == 0 || num > kMaxObjectNumber || gen == kNoGeneration)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        const std::size_t i = LowerBound(num);
        if (i < crt.size() && crt[i].objNum == num) {
            CRTEntry& entry = crt[i];
            if (entry.IsInUse() || entry.genNum > gen)
                throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
            BackupEntry(entry);
            entry = CRTEntry(num, gen, 0, 0, true, true);
            return;
        }
        crt.insert(crt.begin() + static_cast<std::ptrdiff_t>(i), CRTEntry(num, gen, 0, 0, true, true));
        BackupEntry(CRTEntry(num, gen, 0, 0, false, false));
        return;
    }

    num = 0;
    gen = kNoGeneration;
    // The table is sorted with one entry per number, so number minus index
    // never falls along it: the first gap is found by bisection.
    std::size_t low = 0, high = crt.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (crt[mid].objNum > mid)
            high = mid;
        else
            low = mid + 1;
    }
    ObjectNumber next = low < crt.size() ? static_cast<ObjectNumber>(low) : (crt.empty() ? 0 : crt.back().objNum) + 1;
    // The number of a cross-reference or object stream stays unused even
    // where the table leaves it out (a /Size that does not count the
    // cross-reference stream itself, as some producers write).
    while (next <= kMaxObjectNumber && IsStructural(next)) {
        ++next;
        while (next <= kMaxObjectNumber && LowerBound(next) < crt.size() && crt[LowerBound(next)].objNum == next)
            ++next;
    }
    if (next <= kMaxObjectNumber) {
        crt.insert(crt.begin() + static_cast<std::ptrdiff_t>(LowerBound(next)), CRTEntry(next, 0, 0, 0, true, true));
        num = next;
        gen = 0;
        BackupEntry(CRTEntry(num, gen, 0, 0, false, false));
        return;
    }
    if (reuse && options.reuseFreeNumbers) {
        for (CRTEntry& entry : crt) {
            if (entry.IsInUse() || entry.genNum == kNoGeneration)
                continue;
            BackupEntry(entry);
            entry.SetInUse().SetModified();
            entry.container = 0;
            entry.position = 0;
            num = entry.objNum;
            gen = entry.genNum;
            return;
        }
    }
    throw Error(ERR_PDF_XREF_TABLE_FULL, CORVANTA_HERE);
}

void Document::CRTFreeEntry(ObjectNumber objNum, GenerationNumber genNum)
{
    std::size_t i = LowerBound(objNum);
    for (; i < crt.size() && crt[i].objNum == objNum; ++i)
        if (crt[i].genNum == genNum)
            break;
    if (i >= crt.size() || crt[i].objNum != objNum)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    CRTEntry& entry = crt[i];
    if (entry.NotInUse())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    BackupEntry(entry);
    entry.ClearInUse().SetModified();
    entry.genNum = static_cast<GenerationNumber>(entry.genNum + 1);
    entry.container = 0;
    entry.position = 0;
}

bool Document::CheckTrailerCatalog(const ConstObjectPtr& value) const
{
    return value && value->type == OBJ_REFERENCE;
}

bool Document::CheckTrailerEncrypt(const ConstObjectPtr& value) const
{
    return !value || value->type == OBJ_REFERENCE || value->type == OBJ_DICTIONARY;
}

bool Document::CheckTrailerInformation(const ConstObjectPtr& value) const
{
    return !value || value->type == OBJ_REFERENCE;
}

bool Document::CheckTrailerID(const ConstObjectPtr& value) const
{
    if (!value)
        return true;
    if (value->type != OBJ_ARRAY || value->array.Size() != 2)
        return false;
    for (std::size_t i = 0; i < 2; ++i) {
        // Writers make identifiers of other lengths than 16 bytes; the key of
        // an encrypted file hashes the first whatever its length.
        const ConstObjectPtr s = value->array[i];
        if (!s || s->type != OBJ_STRING)
            return false;
    }
    return true;
}

ObjectPtr Document::CreateDefaultCatalogDict()
{
    auto catalog = std::make_shared<Object>();
    catalog->MakeDictionary();
    catalog->dictionary.Set("Type", std::make_shared<Object>("Catalog", true));
    auto pages = std::make_shared<Object>();
    pages->MakeNullObject();
    catalog->dictionary.Set("Pages", pages);
    return catalog;
}

ObjectPtr Document::CreateDefaultDocInfoDict()
{
    auto info = std::make_shared<Object>();
    info->MakeDictionary();
    info->dictionary.Set("Producer", std::make_shared<Object>(GetLibraryNameVersionString(), false));
    return info;
}

void Document::GetCatalogNums(ObjectNumber& objNum, GenerationNumber& genNum) const
{
    objNum = catalogObjNum;
    genNum = catalogGenNum;
}

void Document::GetDocInfoNums(ObjectNumber& objNum, GenerationNumber& genNum) const
{
    objNum = docInfoObjNum;
    genNum = docInfoGenNum;
}

void Document::GetID(std::string& first, std::string& second) const
{
    first = id0;
    second = id1;
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
