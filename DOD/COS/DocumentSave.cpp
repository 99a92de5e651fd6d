// The end of a save: the pending object stream, a cross-reference section
// (a classic table with its trailer, or a cross-reference stream) listing the
// entries that changed, "startxref" and the end-of-file marker. Each save is
// one incremental update appended to the file; until its "startxref" line is
// written the file still opens in its previous state.

#include "DOD/COS/Document.h"

#include "DOD/COS/ReaderWriter.h"
#include "DOD/COS/Syntax.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <cstdio>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

// Bytes a value needs in big-endian form, at least one.
int ByteWidth(std::uint64_t value)
{
    int n = 1;
    while (value >>= 8)
        ++n;
    return n;
}

void PutBigEndian(Std::String& out, std::uint64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Missing numbers are listed as free entries as long as that keeps the table
// within this many entries beyond the ones it holds: one stray high object
// number must not make every later section list billions of free entries.
constexpr std::size_t kMaxGapEntries = 65536;

// The fresh header of a file whose "%PDF-" did not stand at offset 0.
constexpr std::size_t kHeaderLength = 17;

// Where the header stands, looked for where other readers look for it (in
// the first 1024 bytes); -1 when it is not there.
std::int64_t HeaderPosition(const IO::Stream& stream)
{
    return stream.FindString("%PDF-", 0, 1024, IO::InputStream::Forward);
}

// Field 2 and 3 of an entry in a cross-reference stream.
std::uint64_t Field2(const CRTEntry& e)
{
    if (e.NotInUse())
        return static_cast<std::uint64_t>(e.position);
    return e.container != 0 ? e.container : static_cast<std::uint64_t>(e.position);
}

std::uint64_t Field3(const CRTEntry& e)
{
    if (e.IsInUse() && e.container != 0)
        return e.Index();
    return e.genNum;
}

} // namespace

// What a failed Finalize must give back, so that the document can be saved
// again as if the attempt had not happened.
struct Document::FinalizeState {
    std::int64_t length = 0;
    std::vector<CRTEntry> crt;
    std::int64_t startXRef = -1;
    bool hybrid = false;
    bool docInfoPresent = false;
    bool rewriteHeader = false;
    std::vector<ObjectNumber> structuralObjects;
    ObjectNumber openObjStmNum = 0;
    GenerationNumber openObjStmGen = 0;
    ObjectPtr openObjStm;
    std::size_t openObjStmLength = 0;
    std::uint16_t openObjStmCount = 0;
    Std::String openObjStmHeader;
    std::list<CRTSnapshot> undoStack;
    std::list<CRTSnapshot> redoStack;
};

bool Document::Finalize()
{
    if (!modified)
        return false;
    if (stream->IsReadOnly())
        throw Error(ERR_FILE_READ_ONLY, CORVANTA_HERE);
    if (!catalogPresent)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);

    FinalizeState saved;
    saved.length = stream->GetLength();
    // A table shared with other readers becomes this document's own here,
    // so that restoring it after a failure allocates nothing.
    saved.crt = crt.Edit();
    saved.startXRef = startXRef;
    saved.hybrid = hybrid;
    saved.docInfoPresent = docInfoPresent;
    saved.rewriteHeader = rewriteHeader;
    saved.structuralObjects = structuralObjects;
    saved.openObjStmNum = openObjStmNum;
    saved.openObjStmGen = openObjStmGen;
    saved.openObjStm = openObjStm;
    saved.openObjStmLength = openObjStm ? openObjStm->value.size() : 0;
    saved.openObjStmCount = openObjStmCount;
    saved.openObjStmHeader = openObjStmHeader;
    // The undo steps are out of reach while the section is made: the numbers
    // it takes are no edit of the user's, and the steps go once it is written.
    saved.undoStack.swap(undoStack);
    saved.redoStack.swap(redoStack);

    try {
        WriteHeldObjects();
        MoveOutOfDepletedObjectStreams();
        if (!docInfoPresent) {
            WriteIndirectObjectInternal(docInfoObjNum, docInfoGenNum, *CreateDefaultDocInfoDict());
            docInfoPresent = true;
        }
        FlushCompressedObjects();
        const std::int64_t base = OffsetBase();
        CRTSave(base);
        // The offset stands on a line of its own after the keyword, as the
        // file format has it (readers such as pypdf warn otherwise).
        AppendToFile("\r\nstartxref\r\n" + Object::IntegerText(static_cast<long long>(startXRef - base)) +
                     "\r\n%%EOF\r\n");
    } catch (...) {
        RestoreAfterFailedFinalize(saved);
        throw;
    }

    // The update is complete; only now may bytes in front of the first
    // object change.
    if (rewriteHeader) {
        rewriteHeader = false;
        try {
            RewriteHeader();
        } catch (...) {
            // The file is saved and opens as it is: a header behind some
            // leading bytes is what it had before.
        }
    }
    vacatedObjectStreams.clear();
    deletedSinceSave.clear();
    heldObjects.clear();
    modified = false;
    return true;
}

std::vector<ObjectNumber> Document::ListObjectStream(ObjectNumber objStm) const
{
    Std::String data;
    std::int64_t count = 0;
    if (openObjStm && objStm == openObjStmNum) {
        data = openObjStmHeader;
        count = openObjStmCount;
    } else if (auto kept = objectStreamCache.find(objStm); kept != objectStreamCache.end()) {
        // Decoded before, for reading: its header is read from there.
        const IO::Stream::Ptr file = kept->second.stream->file;
        const std::int64_t length = std::min(kept->second.stream->first, file->GetLength());
        if (length <= 0)
            return {};
        file->GetChars(0, static_cast<std::size_t>(length), data);
        count = length;
    } else {
        GenerationNumber genNum = 0;
        for (std::size_t i = LowerBound(objStm); i < crt.size() && crt[i].objNum == objStm; ++i)
            if (crt[i].IsInUse())
                genNum = crt[i].genNum;
        ObjectPtr stream = ReadIndirectObjectInternal(objStm, genNum, true, false, true);
        if (stream->type != OBJ_STREAM)
            return {};
        DecodeIndirectObject(*stream);
        const ConstObjectPtr n = stream->dictionary.Get("N");
        const ConstObjectPtr first = stream->dictionary.Get("First");
        if (!n || !first || n->type != OBJ_NUMERIC || first->type != OBJ_NUMERIC)
            return {};
        count = n->ToInt();
        const std::int64_t headerLength = first->ToInt();
        if (headerLength <= 0 || count <= 0)
            return {};
        data = stream->value.substr(0, static_cast<std::size_t>(headerLength));
    }
    std::vector<ObjectNumber> numbers;
    if (data.empty())
        return numbers;
    auto header = std::make_shared<IO::ConstStringBuffer>(data);
    ReaderWriter reader(header, nullptr, format.version, false);
    // Each pair takes at least four bytes: no count from the file makes the
    // walk longer than its header.
    for (std::int64_t k = 0; k < count && reader.GetReadPos() < header->GetLength(); ++k) {
        const ObjectPtr num = reader.ReadObjectTry(false, false);
        const ObjectPtr offset = reader.ReadObjectTry(false, false);
        if (!num || !offset || num->type != OBJ_NUMERIC)
            break;
        const std::int64_t value = num->ToInt();
        if (value > 0)
            numbers.push_back(static_cast<ObjectNumber>(value));
        if (reader.GetReadPos() >= header->GetLength())
            break;
    }
    return numbers;
}

void Document::MoveOutOfDepletedObjectStreams()
{
    // An object stream that still lists a deleted object is read by some
    // readers as a claim on that number (qpdf then reports a damaged entry):
    // the objects still in use there move to this update, and the stream,
    // holding nothing in use any more, is freed.
    std::set<ObjectNumber> gone;
    for (const ObjectNumber objNum : deletedSinceSave) {
        bool inUse = false;
        for (std::size_t i = LowerBound(objNum); i < crt.size() && crt[i].objNum == objNum; ++i)
            inUse = inUse || crt[i].IsInUse();
        if (!inUse)
            gone.insert(objNum);
    }
    if (gone.empty())
        return;
    std::set<ObjectNumber> containers;
    for (const CRTEntry& e : crt)
        if (e.IsInUse() && e.container != 0)
            containers.insert(e.container);
    // The open stream may list a deleted object and nothing in use.
    if (openObjStm)
        containers.insert(openObjStmNum);
    std::set<ObjectNumber> depleted;
    for (const ObjectNumber objStm : containers) {
        try {
            for (const ObjectNumber listed : ListObjectStream(objStm))
                if (gone.count(listed)) {
                    depleted.insert(objStm);
                    break;
                }
        } catch (const Error& e) {
            // A damaged object stream is left as it is; machine failures end
            // the save.
            RethrowMachineFailure(e);
        }
    }
    // The open stream is written as it is: what moves must not land in it.
    if (openObjStm && depleted.count(openObjStmNum))
        FlushCompressedObjects();
    References moving;
    for (const CRTEntry& e : crt)
        if (e.IsInUse() && e.container != 0 && depleted.count(e.container) && !IsStructural(e.objNum))
            moving.emplace_back(e.objNum, e.genNum);
    for (const auto& numbers : moving) {
        ObjectPtr object;
        try {
            object = ReadIndirectObjectInternal(numbers.first, numbers.second, false, false, true);
        } catch (const Error& e) {
            // Damaged: it stays where it is. Machine failures end the save.
            RethrowMachineFailure(e);
            continue;
        }
        WriteIndirectObjectInternal(numbers.first, numbers.second, *object);
    }
}

void Document::FreeEmptyObjectStreams()
{
    if (vacatedObjectStreams.empty())
        return;
    std::set<ObjectNumber> holding;
    for (const CRTEntry& e : crt)
        if (e.IsInUse() && e.container != 0 && vacatedObjectStreams.count(e.container))
            holding.insert(e.container);
    for (const ObjectNumber objStm : vacatedObjectStreams) {
        if (holding.count(objStm) || !IsStructural(objStm) || (openObjStm && objStm == openObjStmNum))
            continue;
        FreeStandalone(objStm);
    }
}

void Document::FreeStandalone(ObjectNumber objNum)
{
    for (std::size_t i = LowerBound(objNum); i < crt.size() && crt[i].objNum == objNum; ++i) {
        CRTEntry& e = crt[i];
        if (e.NotInUse() || e.container != 0)
            continue;
        e.ClearInUse().SetModified();
        if (e.genNum < kNoGeneration)
            ++e.genNum;
        e.position = 0;
    }
}

void Document::FreeSupersededStructures(ObjectNumber newXRef)
{
    // The first section after a hybrid file lists every object and has no
    // /Prev: the cross-reference streams of the file (and object streams
    // that hold nothing any more) are no longer part of it. Listed as in use
    // they would be stale entries other readers take for objects, and their
    // numbers would stay unreadable here as the file's own structure.
    std::set<ObjectNumber> holding;
    for (const CRTEntry& e : crt)
        if (e.IsInUse() && e.container != 0)
            holding.insert(e.container);
    const ObjectNumber encryptNum = encrypt && encrypt->type == OBJ_REFERENCE ? encrypt->objNum : 0;
    std::vector<ObjectNumber> kept;
    for (const ObjectNumber objNum : structuralObjects) {
        const bool live = objNum == newXRef || objNum == encryptNum || holding.count(objNum) ||
                          (openObjStm && objNum == openObjStmNum);
        if (live) {
            kept.push_back(objNum);
            continue;
        }
        FreeStandalone(objNum);
    }
    structuralObjects.swap(kept);
}

void Document::RestoreAfterFailedFinalize(FinalizeState& saved) noexcept
{
    // The bytes of the unfinished update go; what was appended before
    // Finalize (the objects of this save) stays where the table says.
    try {
        if (stream->GetLength() > saved.length)
            stream->Resize(saved.length, '\0');
    } catch (...) {
        // Left behind the last "%%EOF", unreferenced.
    }
    crt.Edit().swap(saved.crt);
    startXRef = saved.startXRef;
    hybrid = saved.hybrid;
    docInfoPresent = saved.docInfoPresent;
    rewriteHeader = saved.rewriteHeader;
    structuralObjects.swap(saved.structuralObjects);
    openObjStmNum = saved.openObjStmNum;
    openObjStmGen = saved.openObjStmGen;
    openObjStm = saved.openObjStm;
    if (openObjStm && openObjStm->value.size() > saved.openObjStmLength)
        openObjStm->value.resize(saved.openObjStmLength);
    openObjStmCount = saved.openObjStmCount;
    openObjStmHeader.swap(saved.openObjStmHeader);
    undoStack.swap(saved.undoStack);
    redoStack.swap(saved.redoStack);
    modified = true;
}

std::int64_t Document::OffsetBase() const
{
    // Bytes in front of the header move every offset. Readers that find the
    // header late count offsets from it (qpdf, pdf.js and PDFium do), others
    // from the start of the file. A table this library read as it stands
    // counts from the start; a table it could not read, behind leading
    // bytes, is taken to count from the header. The update counts the same
    // way, unless the header is about to move to the start (it has room
    // there), after which both ways agree for a table read as it stands, and
    // for a repaired one, whose first update lists every object.
    const std::int64_t header = HeaderPosition(*stream);
    if (header <= 0 || !repaired)
        return 0;
    if (rewriteHeader && header >= static_cast<std::int64_t>(kHeaderLength))
        return 0;
    return header;
}

void Document::RewriteHeader()
{
    // The fresh header overwrites the first 17 bytes: only when all of them
    // lie in front of the old header, which the file's objects follow.
    const std::int64_t header = stream->FindString("%PDF-", 0, -1, IO::InputStream::Forward);
    if (header < static_cast<std::int64_t>(kHeaderLength))
        return;
    // The declared version (a newer one this library reads as its own
    // newest) is kept when it fits the fixed header length.
    Std::String version = GetVersionText(format);
    if (version.size() != GetVersionStr(format.version).size())
        version = GetVersionStr(format.version);
    Std::String bytes = "%PDF-" + version + "\r\n%\xE2\xE3\xCF\xD3\r\n";
    stream->PutChars(0, bytes);
}

void Document::AddTrailerKeys(Dictionary& d, ObjectNumber size, std::int64_t base) const
{
    if (!hybrid && startXRef >= 0)
        d.Set("Prev", std::make_shared<Object>(static_cast<long long>(startXRef - base)));
    d.Set("Size", std::make_shared<Object>(static_cast<long long>(size)));
    d.Set("Root", std::make_shared<Object>(catalogObjNum, catalogGenNum));
    if (encrypt)
        d.Set("Encrypt", std::make_shared<Object>(*encrypt));
    d.Set("Info", std::make_shared<Object>(docInfoObjNum, docInfoGenNum));
    if (!id0.empty()) {
        auto id = std::make_shared<Object>();
        id->MakeArray();
        id->array.PushBack(std::make_shared<Object>(id0, false));
        id->array.PushBack(std::make_shared<Object>(id1, false));
        d.Set("ID", id);
    }
}

void Document::CRTSave(std::int64_t base)
{
    SeparateFromLastByte();

    const bool streamForm = format.version >= PDF_VERSION_1_5 && format.xrefStreams;
    ObjectNumber xrefNum = 0;
    GenerationNumber xrefGen = 0;
    Object xref;
    if (streamForm) {
        CRTGetFreeEntry(xrefNum, xrefGen, false, false);
        xref.MakeStream(Std::String());
        xref.dictionary.Set("Type", std::make_shared<Object>("XRef", true));
        CRTSetObjPos(xrefNum, xrefGen, stream->GetLength());
        AddStructural(xrefNum);
    }

    // Numbers taken but never written become free.
    for (CRTEntry& e : crt) {
        if (e.IsInUse() && e.container == 0 && e.position == 0) {
            e.ClearInUse().SetModified();
            if (e.genNum < kNoGeneration)
                ++e.genNum;
        }
    }

    FreeEmptyObjectStreams();
    if (hybrid)
        FreeSupersededStructures(xrefNum);

    std::sort(crt.begin(), crt.end(), CRTEntry::Compare);
    for (std::size_t i = 1; i < crt.size(); ++i)
        if (crt[i].objNum == crt[i - 1].objNum)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(crt[i].objNum));

    // Entry 0 heads the free list.
    if (crt.empty() || crt.front().objNum != 0) {
        crt.insert(crt.begin(), CRTEntry(0, kNoGeneration, 0, 0, false, true));
    } else if (crt.front().IsInUse() || crt.front().genNum != kNoGeneration) {
        crt.front() = CRTEntry(0, kNoGeneration, 0, crt.front().position, false, true);
    }

    // Missing numbers become free entries of generation 0.
    const ObjectNumber size = crt.back().objNum + 1;
    const std::uint64_t missing = size - crt.size();
    if (missing != 0 && missing <= crt.size() + kMaxGapEntries) {
        std::vector<CRTEntry> dense;
        dense.reserve(static_cast<std::size_t>(size));
        for (const CRTEntry& e : crt) {
            while (dense.size() < e.objNum)
                dense.emplace_back(dense.size(), 0, 0, 0, false, false);
            dense.push_back(e);
        }
        crt.swap(dense);
    }

    // Link the free list: each free entry names the next one, the last 0.
    std::size_t free = 0; // entry 0
    for (std::size_t i = 1; i <= crt.size(); ++i) {
        if (i < crt.size() && crt[i].IsInUse())
            continue;
        CRTEntry& e = crt[free];
        const std::int64_t next = i < crt.size() ? static_cast<std::int64_t>(crt[i].objNum) : 0;
        if (e.position != next) {
            e.position = next;
            e.SetModified();
        }
        if (i < crt.size()) {
            crt[i].SetModified();
            free = i;
        }
    }

    // The runs to write: consecutive numbers, all marked modified (all
    // entries for the first section after a hybrid file).
    std::vector<std::pair<std::size_t, std::size_t>> runs; // first index, count
    for (std::size_t i = 0; i < crt.size();) {
        if (!hybrid && crt[i].NotModified()) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < crt.size() && (hybrid || crt[j].IsModified()) && crt[j].objNum == crt[j - 1].objNum + 1)
            ++j;
        runs.emplace_back(i, j - i);
        i = j;
    }

    // Offsets as the section states them.
    const auto offset = [base](const CRTEntry& e) -> std::uint64_t {
        if (e.NotInUse() || e.container != 0)
            return Field2(e);
        if (e.position < base)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(e.objNum));
        return static_cast<std::uint64_t>(e.position - base);
    };

    if (streamForm) {
        AddTrailerKeys(xref.dictionary, size, base);
        int w2 = 1, w3 = 1;
        for (const CRTEntry& e : crt) {
            w2 = std::max(w2, ByteWidth(offset(e)));
            w3 = std::max(w3, ByteWidth(Field3(e)));
        }
        auto index = std::make_shared<Object>();
        index->MakeArray();
        Std::String& rows = xref.value;
        std::size_t written = 0;
        for (const auto& run : runs)
            written += run.second;
        rows.reserve(written * static_cast<std::size_t>(1 + w2 + w3));
        for (const auto& run : runs) {
            index->array.PushBack(std::make_shared<Object>(static_cast<long long>(crt[run.first].objNum)));
            index->array.PushBack(std::make_shared<Object>(static_cast<long long>(run.second)));
            for (std::size_t k = run.first; k < run.first + run.second; ++k) {
                const CRTEntry& e = crt[k];
                rows += static_cast<char>(e.NotInUse() ? 0 : (e.container != 0 ? 2 : 1));
                PutBigEndian(rows, offset(e), w2);
                PutBigEndian(rows, Field3(e), w3);
            }
        }
        xref.dictionary.Set("Index", index);
        auto widths = std::make_shared<Object>();
        widths->MakeArray();
        widths->array.PushBack(std::make_shared<Object>(1));
        widths->array.PushBack(std::make_shared<Object>(w2));
        widths->array.PushBack(std::make_shared<Object>(w3));
        xref.dictionary.Set("W", widths);
        if (format.compressXRef)
            EncodeIndirectObjectInternal(xref, FILTER_FLATE, false, 0, 0, 0, Std::String());
        // Nothing was appended since the stream's own entry took the end of
        // the file as its offset.
        if (CRTGetObjEntry(xrefNum, xrefGen).position != stream->GetLength())
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        startXRef = stream->GetLength();
        WriteCRTOrObjectStream(xrefNum, xrefGen, xref, false);
    } else {
        Object trailer;
        trailer.MakeDictionary();
        AddTrailerKeys(trailer.dictionary, size, base);
        Std::String section = "xref\r\n";
        char line[24];
        for (const auto& run : runs) {
            section += Object::IntegerText(static_cast<long long>(crt[run.first].objNum)) + " " +
                       Object::IntegerText(static_cast<long long>(run.second)) + "\r\n";
            section.reserve(section.size() + 20 * run.second);
            for (std::size_t k = run.first; k < run.first + run.second; ++k) {
                const CRTEntry& e = crt[k];
                // An object kept in an object stream has no classic entry.
                if (e.IsInUse() && e.container != 0)
                    throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, static_cast<std::int64_t>(e.objNum));
                const std::int64_t position = e.IsInUse() ? static_cast<std::int64_t>(offset(e)) : e.position;
                if (position < 0 || position > 9999999999LL)
                    throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, position);
                std::snprintf(line, sizeof line, "%05lld%05lld %05u %c\r\n", static_cast<long long>(position / 100000),
                              static_cast<long long>(position % 100000), static_cast<unsigned>(e.genNum),
                              e.IsInUse() ? 'n' : 'f');
                section.append(line, 20);
            }
        }
        section += "trailer\r\n";
        startXRef = stream->GetLength();
        AppendToFile(section);
        ReaderWriter writer(stream, this, format.version, false);
        writer.SetWritePos(stream->GetLength());
        writer.WriteObject(trailer);
    }

    for (CRTEntry& e : crt)
        e.ClearModified();
    hybrid = false;
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
