// Rebuilding the cross-reference table of a damaged file from the object
// headers ("n g obj") found by scanning every byte, and the trailer from the
// last usable "trailer" keyword.

#include "DOD/COS/Document.h"

#include "DOD/COS/ReaderWriter.h"
#include "DOD/COS/Syntax.h"
#include "DOD/IO/ConstStringBuffer.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

// The scan reads the file in blocks of this size.
constexpr std::int64_t kScanBlock = 1 << 20;

// How many candidates of each kind the searches for a trailer dictionary
// look at before giving up.
constexpr int kMaxTrailerCandidates = 64;

// Reads bytes for the scan: from the block in memory when it holds them,
// else from the stream.
class ScanWindow {
public:
    explicit ScanWindow(const IO::Stream& stream) : m_stream(stream) {}

    void Load(std::int64_t first, std::size_t n)
    {
        m_first = first;
        m_stream.GetChars(first, n, m_block);
    }
    char At(std::int64_t pos) const
    {
        if (pos >= m_first && pos - m_first < static_cast<std::int64_t>(m_block.size()))
            return m_block[static_cast<std::size_t>(pos - m_first)];
        return m_stream.GetChar(pos);
    }
    const Std::String& Block() const { return m_block; }

private:
    const IO::Stream& m_stream;
    Std::String m_block;
    std::int64_t m_first = 0;
};

// Whether an object header ends at `p` ("obj" after the white space at p):
// the start of its object number and the two numbers, when it does.
bool ProbeHeader(const ScanWindow& window, std::int64_t p, std::int64_t& start, ObjectNumber& objNum,
                 GenerationNumber& genNum)
{
    std::int64_t q = p;
    while (q >= 0 && IsWhiteSpace(window.At(q)))
        --q;
    const std::int64_t genEnd = q;
    while (q >= 0 && IsDigit(window.At(q)))
        --q;
    if (q == genEnd || q < 0)
        return false;
    const std::int64_t genStart = q + 1;
    const std::int64_t spaceEnd = q;
    while (q >= 0 && IsWhiteSpace(window.At(q)))
        --q;
    if (q == spaceEnd || q < 0)
        return false;
    const std::int64_t numEnd = q;
    while (q >= 0 && IsDigit(window.At(q)))
        --q;
    // A header at the very start of the file has no byte before it.
    if (q == numEnd || q < 0)
        return false;
    start = q + 1;

    // More than ten digits name no possible object.
    objNum = 0;
    for (std::int64_t k = start; k <= numEnd; ++k) {
        objNum = objNum * 10 + static_cast<ObjectNumber>(window.At(k) - '0');
        if (objNum > Document::kMaxObjectNumber)
            return false;
    }
    // The generation keeps its low 16 bits, whatever its length.
    std::uint32_t gen = 0;
    for (std::int64_t k = genStart; k <= genEnd; ++k)
        gen = (gen * 10 + static_cast<std::uint32_t>(window.At(k) - '0')) & 0xFFFFu;
    genNum = static_cast<GenerationNumber>(gen);
    return true;
}

bool IsNameValue(const ConstObjectPtr& o, const char* name)
{
    return o && o->type == OBJ_NAME && o->value == name;
}

} // namespace

void Document::CRTLoadDamaged()
{
    repaired = true;
    loading = true;
    crt.clear();
    loadIndex.clear();

    const std::int64_t length = stream->GetLength();
    ScanWindow window(*stream);
    // Where each header was found, for finding the object around a byte.
    std::vector<std::pair<std::int64_t, ObjectNumber>> headers;
    for (std::int64_t base = 0; base < length - 5; base += kScanBlock) {
        const std::int64_t candidates = std::min(kScanBlock, length - 5 - base);
        window.Load(base, static_cast<std::size_t>(std::min(candidates + 5, length - base)));
        const char* block = window.Block().data();
        for (std::int64_t i = 0; i < candidates; ++i) {
            if (!IsWhiteSpace(block[i]) || block[i + 1] != 'o' || block[i + 2] != 'b' || block[i + 3] != 'j')
                continue;
            const char after = block[i + 4];
            if (!IsWhiteSpace(after) && after != '<' && after != '[' && after != '/')
                continue;
            std::int64_t start = 0;
            ObjectNumber objNum = 0;
            GenerationNumber genNum = 0;
            // Object 0 is the free-list head, never an object of the file.
            if (!ProbeHeader(window, base + i, start, objNum, genNum) || objNum == 0)
                continue;
            CRTAddEntry(CRTEntry(objNum, genNum, 0, start, true, true), true);
            headers.emplace_back(start, objNum);
        }
    }

    // The trailer: the last "trailer" keyword standing between white space
    // whose dictionary reads.
    bool found = false;
    std::int64_t to = -1;
    for (int tries = 0; tries < kMaxTrailerCandidates; ++tries) {
        const std::int64_t at = stream->FindString("trailer", 0, to, IO::InputStream::Backward);
        if (at <= 0)
            break;
        to = at - 1;
        if (at + 7 >= length || !IsWhiteSpace(stream->GetChar(at - 1)) || !IsWhiteSpace(stream->GetChar(at + 7)))
            continue;
        try {
            ReaderWriter reader(stream, this, format.version, false);
            reader.SetReadPos(at + 7);
            const ObjectPtr trailer = reader.ReadObject(false, false);
            // A linearized file's last trailer lists only the size; the
            // first page's, earlier in the file, names the catalog.
            if (trailer->type != OBJ_DICTIONARY || !trailer->dictionary.Get("Root"))
                continue;
            std::int64_t ignored = -1;
            CRTReadTrailerDic(*trailer, ignored);
            found = true;
            break;
        } catch (const Error&) {
            // Not usable; an earlier one may be.
        }
    }

    // A file that keeps its trailer in cross-reference streams only: the
    // newest such stream whose dictionary reads names the catalog.
    std::sort(headers.begin(), headers.end());
    const auto objectAround = [&](std::int64_t pos) -> const std::pair<std::int64_t, ObjectNumber>* {
        auto it = std::upper_bound(headers.begin(), headers.end(), std::make_pair(pos, ObjectNumber(0)));
        if (it == headers.begin())
            return nullptr;
        return &*(it - 1);
    };
    const auto readAt = [&](std::int64_t pos, bool skeleton) {
        ReaderWriter reader(stream, this, format.version, false);
        reader.SetReadPos(pos);
        for (int k = 0; k < 3; ++k)
            reader.ReadObject(false, false);
        return reader.ReadObject(skeleton, false);
    };
    // Every cross-reference stream (unless a later header took its number)
    // describes a table that is rebuilt here: it is no object of the file,
    // and the next save lists its number as free.
    to = -1;
    int tries = 0;
    for (;;) {
        const std::int64_t at = stream->FindString("XRef", 0, to, IO::InputStream::Backward);
        if (at <= 0)
            break;
        to = at - 1;
        const auto* header = objectAround(at);
        if (!header)
            continue;
        const auto entry = loadIndex.find(header->second);
        if (entry == loadIndex.end() || crt[entry->second].position != header->first)
            continue;
        try {
            const ObjectPtr object = readAt(header->first, true);
            if (object->type != OBJ_STREAM || !IsNameValue(object->dictionary.Get("Type"), "XRef"))
                continue;
            CRTEntry& stale = crt[entry->second];
            stale.ClearInUse();
            stale.position = 0;
            if (found || !object->dictionary.Get("Root") || ++tries > kMaxTrailerCandidates)
                continue;
            // The skeleton has no string contents; the identifiers (the key
            // of an encrypted file) are strings.
            std::int64_t ignored = -1;
            CRTReadTrailerDic(*readAt(header->first, false), ignored);
            found = true;
            format.xrefStreams = true;
        } catch (const Error&) {
        }
    }
    if (!found && !trailerRead)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);

    CRTLoadDamagedObjectStreams(headers);
}

void Document::CRTLoadDamagedObjectStreams(const std::vector<std::pair<std::int64_t, ObjectNumber>>& headers)
{
    // Objects kept in object streams have no header of their own. Each
    // object stream found by its header gives its objects, unless a header in
    // the file named them already; newer streams (later in the file) first.
    // An encrypted file's streams cannot be read before its key is known:
    // they wait for ReadEncryptedObjectStreams.
    if (encrypt && !cryptReady) {
        damagedHeaders = headers;
        return;
    }
    std::vector<std::pair<std::int64_t, CRTEntry>> candidates;
    for (std::int64_t to = -1;;) {
        const std::int64_t at = stream->FindString("ObjStm", 0, to, IO::InputStream::Backward);
        if (at <= 0)
            break;
        to = at - 1;
        // The object whose header stands last before the name, when that
        // header is the one the table kept for its number.
        auto it = std::lower_bound(headers.begin(), headers.end(), std::make_pair(at, ObjectNumber(0)));
        if (it == headers.begin())
            continue;
        --it;
        const auto entry = loadIndex.find(it->second);
        if (entry == loadIndex.end() || crt[entry->second].position != it->first)
            continue;
        if (candidates.empty() || candidates.back().second.objNum != it->second)
            candidates.emplace_back(it->first, crt[entry->second]);
    }

    for (const auto& candidate : candidates) {
        const CRTEntry& container = candidate.second;
        try {
            const ObjectPtr objStm =
                ReadIndirectObjectInternal(container.objNum, container.genNum, true, false, encrypt != nullptr);
            if (objStm->type != OBJ_STREAM || !IsNameValue(objStm->dictionary.Get("Type"), "ObjStm"))
                continue;
            const ConstObjectPtr firstValue = objStm->dictionary.Get("First");
            const ConstObjectPtr countValue = objStm->dictionary.Get("N");
            if (!firstValue || !countValue || firstValue->type != OBJ_NUMERIC || countValue->type != OBJ_NUMERIC)
                continue;
            DecodeIndirectObject(*objStm);
            const std::int64_t first = firstValue->ToInt();
            const std::int64_t count = countValue->ToInt();
            const Std::String& data = objStm->value;
            if (data.empty() || first <= 0 || count <= 0)
                continue;
            auto view = std::make_shared<IO::ConstStringBuffer>(data);
            ReaderWriter reader(view, this, format.version, false);
            for (std::int64_t k = 0; k < count; ++k) {
                if (reader.GetReadPos() >= first || reader.GetReadPos() >= static_cast<std::int64_t>(data.size()))
                    break;
                const ObjectPtr num = reader.ReadObjectTry(false, false);
                const ObjectPtr offset = reader.ReadObjectTry(false, false);
                if (!num || !offset || num->type != OBJ_NUMERIC || offset->type != OBJ_NUMERIC)
                    break;
                const std::int64_t n = num->ToInt();
                if (n <= 0 || static_cast<ObjectNumber>(n) > kMaxObjectNumber)
                    continue;
                const bool known = loadIndex.count(static_cast<ObjectNumber>(n)) != 0;
                CRTAddEntry(CRTEntry(static_cast<ObjectNumber>(n), 0, container.objNum, k, true, true), false);
                // Only a cross-reference stream can list an object kept in
                // an object stream: the next save must write one.
                if (!known)
                    format.xrefStreams = true;
            }
        } catch (const Error&) {
            // A stream that does not read gives nothing.
        }
    }
}

void Document::ReadEncryptedObjectStreams(PDFVersion headerVersion)
{
    if (damagedHeaders.empty() || !encrypt)
        return;
    // The catalog may be among the objects the streams hold, so the key is
    // made before the version is settled from it: with the header's.
    if (!cryptReady) {
        const PDFVersion settled = format.version;
        format.version = headerVersion;
        SetUpEncryption();
        format.version = settled;
    }
    const std::vector<std::pair<std::int64_t, ObjectNumber>> headers = std::move(damagedHeaders);
    damagedHeaders.clear();
    loading = true;
    loadIndex.clear();
    for (std::size_t i = 0; i < crt.size(); ++i)
        loadIndex.emplace(crt[i].objNum, i);
    CRTLoadDamagedObjectStreams(headers);
    CRTFinishLoad();
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
