// Writing indirect objects: every new version is appended to the end of the
// file, or gathered into the object stream being filled, and the object's
// table entry is pointed at its new place. Bytes already in the file are
// never changed.

#include "DOD/COS/Document.h"

#include "DOD/COS/ReaderWriter.h"
#include "DOD/COS/Syntax.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/Util/FileSystem.h"

#include <algorithm>
#include <limits>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

// The largest count an object stream gathers: its count and the indexes in
// the table are 16-bit, so one more object would wrap to index 0.
constexpr std::uint16_t kMaxObjectsPerStream = std::numeric_limits<std::uint16_t>::max();

// Block size for copying a whole file onto another stream.
constexpr std::size_t kCopyBlock = 1 << 20;

} // namespace

Std::String Document::SerializeObject(const Object& object) const
{
    Std::String bytes;
    bytes.reserve(100000);
    auto buffer = std::make_shared<IO::StringBuffer>(bytes);
    ReaderWriter writer(buffer, this, format.version, false);
    writer.WriteObject(object);
    return bytes;
}

void Document::AppendToFile(const Std::String& bytes)
{
    stream->PutChars(stream->GetLength(), bytes);
}

void Document::SeparateFromLastByte()
{
    const std::int64_t length = stream->GetLength();
    if (length > 0 && !IsWhiteSpace(stream->GetChar(length - 1)))
        AppendToFile("\r\n");
}

CRTEntry& Document::CRTFindInUse(ObjectNumber objNum, GenerationNumber genNum)
{
    for (std::size_t i = LowerBound(objNum); i < crt.size() && crt[i].objNum == objNum; ++i)
        if (crt[i].genNum == genNum) {
            if (crt[i].NotInUse())
                break;
            return crt[i];
        }
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, static_cast<std::int64_t>(objNum));
}

void Document::CRTSetObjPos(ObjectNumber objNum, GenerationNumber genNum, std::int64_t position)
{
    CRTEntry& entry = CRTFindInUse(objNum, genNum);
    if (entry.container != 0)
        vacatedObjectStreams.insert(entry.container);
    entry.container = 0;
    entry.position = position;
    entry.SetModified();
}

void Document::CRTSetObjContainer(ObjectNumber objNum, GenerationNumber genNum, ObjectNumber container,
                                  std::uint32_t index)
{
    CRTEntry& entry = CRTFindInUse(objNum, genNum);
    if (entry.container != 0 && entry.container != container)
        vacatedObjectStreams.insert(entry.container);
    entry.container = container;
    entry.position = static_cast<std::int64_t>(index);
    entry.SetModified();
}

void Document::WriteIndirectObject(ObjectNumber objNum, GenerationNumber genNum, const Object& object)
{
    if (!CheckIfIndirectObjectExists(objNum, genNum))
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE, static_cast<std::int64_t>(objNum));
    const bool isCatalog = objNum == catalogObjNum && genNum == catalogGenNum;
    const bool isInfo = objNum == docInfoObjNum && genNum == docInfoGenNum;
    // A catalog or information dictionary made up because the file's own
    // could not be read must not silently take the place of the damaged one.
    if ((isCatalog || isInfo) && IsSyntheticDefault(objNum, genNum))
        throw Error(ERR_PDF_OBJECT_DAMAGED, CORVANTA_HERE, static_cast<std::int64_t>(objNum));

    std::unique_ptr<Object> copy;
    const auto writable = [&]() -> Object& {
        if (!copy)
            copy = std::make_unique<Object>(object);
        return *copy;
    };
    const auto isName = [](const ConstObjectPtr& value, const Std::String& text) {
        return value && value->type == OBJ_NAME && value->value == text;
    };
    if (isCatalog && (object.type == OBJ_DICTIONARY || object.type == OBJ_STREAM)) {
        const Std::String version = GetVersionText(format);
        if (!isName(object.dictionary.Get("Type"), "Catalog"))
            writable().dictionary.Set("Type", std::make_shared<Object>("Catalog", true));
        if (!isName(object.dictionary.Get("Version"), version))
            writable().dictionary.Set("Version", std::make_shared<Object>(version, true));
    }
    if (isInfo && (object.type == OBJ_DICTIONARY || object.type == OBJ_STREAM)) {
        const Std::String producer = GetLibraryNameVersionString();
        const ConstObjectPtr value = object.dictionary.Get("Producer");
        if (!value || value->type != OBJ_STRING || value->value != producer)
            writable().dictionary.Set("Producer", std::make_shared<Object>(producer, false));
    }

    WriteIndirectObjectInternal(objNum, genNum, copy ? *copy : object);
    if (isCatalog)
        catalogPresent = true;
    if (isInfo)
        docInfoPresent = true;
}

void Document::WriteIndirectObjectInternal(ObjectNumber objNum, GenerationNumber genNum, const Object& object)
{
    if (objNum == 0 || genNum == kNoGeneration || object.type == OBJ_REFERENCE)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (stream->IsReadOnly())
        throw Error(ERR_FILE_READ_ONLY, CORVANTA_HERE);
    // The entry is looked up before anything is written, so a write under a
    // number the table does not hold leaves the file as it was.
    CRTEntry& entry = CRTFindInUse(objNum, genNum);

    const bool isCatalog = objNum == catalogObjNum && genNum == catalogGenNum;
    // Strings inside an object stream are protected only by the stream's
    // encryption: a file that encrypts its strings and not its streams
    // keeps every object out of object streams.
    const bool clearStreams =
        encrypt && securityHandler && UsesCryptFilters() && stmF == "Identity" && strF != "Identity";
    // An update that counts offsets from a late header is read as it stands
    // only by readers that count from there; the others (this library
    // among them) find its objects by scanning the file, which finds the
    // newest version of an object surely only outside object streams.
    const bool compressible = format.version >= PDF_VERSION_1_5 && format.xrefStreams && genNum == 0 &&
                              object.type != OBJ_STREAM && !isCatalog && !clearStreams &&
                              !(repaired && OffsetBase() != 0);
    if (compressible) {
        // One object stream holds one version of an object: a second write
        // of an object already gathered closes the stream first.
        if (openObjStm && entry.container == openObjStmNum)
            FlushCompressedObjects();
        if (!openObjStm)
            CreateObjectStream();
        PlaceInObjectStream(objNum, genNum, object);
        return;
    }

    if (securityHandler && encrypt) {
        Object encrypted(object);
        EncryptObjectData(encrypted, objNum, genNum);
        AppendIndirectObject(objNum, genNum, encrypted);
    } else {
        AppendIndirectObject(objNum, genNum, object);
    }
}

void Document::PlaceInObjectStream(ObjectNumber objNum, GenerationNumber genNum, const Object& object)
{
    // The body is made before anything of the open stream changes, so a
    // failed serialisation leaves no header pair without its body.
    const Std::String body = SerializeObject(object);
    CRTEntry& entry = CRTFindInUse(objNum, genNum);
    Std::String header = openObjStmHeader;
    header += Object::IntegerText(static_cast<long long>(objNum));
    header += ' ';
    header += Object::IntegerText(static_cast<long long>(openObjStm->value.size()));
    header += ' ';
    openObjStm->value += body;
    openObjStmHeader.swap(header);
    if (entry.container != 0)
        vacatedObjectStreams.insert(entry.container);
    entry.container = openObjStmNum;
    entry.position = openObjStmCount;
    entry.SetModified();
    ++openObjStmCount;
    modified = true;

    const std::uint16_t limit =
        options.objectsPerStream == 0 ? kMaxObjectsPerStream : std::min(options.objectsPerStream, kMaxObjectsPerStream);
    if (openObjStmCount >= limit)
        FlushCompressedObjects();
}

void Document::CreateObjectStream()
{
    ObjectNumber objNum = 0;
    GenerationNumber genNum = 0;
    CRTGetFreeEntry(objNum, genNum, false, false);
    try {
        auto objStm = std::make_shared<Object>();
        objStm->MakeStream(Std::String());
        objStm->dictionary.Set("Type", std::make_shared<Object>("ObjStm", true));
        AddStructural(objNum);
        openObjStm = std::move(objStm);
        openObjStmNum = objNum;
        openObjStmGen = genNum;
        openObjStmCount = 0;
        openObjStmHeader.clear();
    } catch (...) {
        openObjStm.reset();
        openObjStmNum = 0;
        openObjStmGen = 0;
        try {
            CRTFreeEntry(objNum, genNum);
        } catch (...) {
            // Only the entry's backup can fail here (memory): the number then
            // stays taken, unused, and the failure that brought us here is
            // rethrown below.
        }
        throw;
    }
}

void Document::FlushCompressedObjects()
{
    if (!openObjStm || openObjStmHeader.empty())
        return;
    // The stream is written from a copy: should writing fail, the open
    // stream stays as it was and its objects can still be read.
    Object out;
    out.MakeStream(openObjStmHeader + openObjStm->value);
    out.dictionary = openObjStm->dictionary;
    out.dictionary.Set("N", std::make_shared<Object>(static_cast<long long>(openObjStmCount)));
    out.dictionary.Set("First", std::make_shared<Object>(static_cast<long long>(openObjStmHeader.size())));
    if (format.compressXRef)
        EncodeIndirectObjectInternal(out, FILTER_FLATE, false, 0, 0, 0, Std::String());
    WriteCRTOrObjectStream(openObjStmNum, openObjStmGen, out, true);
    openObjStm.reset();
    openObjStmNum = 0;
    openObjStmGen = 0;
    openObjStmCount = 0;
    openObjStmHeader.clear();
}

void Document::WriteCRTOrObjectStream(ObjectNumber objNum, GenerationNumber genNum, Object& object, bool encrypted)
{
    if (objNum == 0 || genNum == kNoGeneration || object.type == OBJ_REFERENCE)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (stream->IsReadOnly())
        throw Error(ERR_FILE_READ_ONLY, CORVANTA_HERE);
    CRTFindInUse(objNum, genNum);

    if (encrypted && encrypt && securityHandler)
        EncryptObjectData(object, objNum, genNum);
    AppendIndirectObject(objNum, genNum, object);
}

void Document::AppendIndirectObject(ObjectNumber objNum, GenerationNumber genNum, const Object& value)
{
    SeparateFromLastByte();
    const std::int64_t position = stream->GetLength();
    AppendToFile(Object::IntegerText(static_cast<long long>(objNum)) + " " +
                 Object::IntegerText(static_cast<long long>(genNum)) + " obj\r\n");
    ReaderWriter writer(stream, this, format.version, false);
    writer.SetWritePos(stream->GetLength());
    writer.WriteObject(value);
    AppendToFile("\r\nendobj\r\n");
    CRTSetObjPos(objNum, genNum, position);
    modified = true;
}

void Document::SwitchStream(IO::Stream::Ptr target)
{
    if (target == stream)
        return;
    if (!target || target->GetLength() != 0 || target->IsReadOnly())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::int64_t length = stream->GetLength();
    Std::String block;
    for (std::int64_t offset = 0; offset < length;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(kCopyBlock, length - offset));
        stream->GetChars(offset, n, block);
        target->PutChars(offset, block);
        offset += static_cast<std::int64_t>(n);
    }
    stream = std::move(target);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
