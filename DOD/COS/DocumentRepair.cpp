// Rebuilding the cross-reference table of a damaged file from the object
// headers ("n g obj") found by scanning every byte, and the trailer from the
// last usable "trailer" keyword (or cross-reference stream). The file is read
// once; each object that might be a cross-reference stream, an object stream
// or a catalog is parsed at most once, and no further than the next object
// header, so that the repair takes time in proportion to the file's size
// however many of its objects are damaged.

#include "DOD/COS/Document.h"

#include "DOD/COS/ReaderWriter.h"
#include "DOD/COS/Syntax.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <cstring>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

// The scan reads the file in blocks of this size.
constexpr std::int64_t kScanBlock = 1 << 20;
// Bytes a block is read beyond its last candidate position, so that a
// pattern (and the byte after it) that starts in the block is seen whole.
constexpr std::int64_t kScanOverlap = 16;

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
// the start of its object number and the two numbers, when it does. The
// object number may follow any byte that is no digit ("endobj12 0 obj",
// binary data) or begin the file (one without a header).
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
    // More than ten digits name no possible object.
    while (q >= 0 && IsDigit(window.At(q)) && numEnd - q < 11)
        --q;
    if (q == numEnd || numEnd - q > 10)
        return false;
    start = q + 1;

    objNum = 0;
    for (std::int64_t k = start; k <= numEnd; ++k)
        objNum = objNum * 10 + static_cast<ObjectNumber>(window.At(k) - '0');
    if (objNum > Document::kMaxObjectNumber)
        return false;
    // A generation past the last one an object can have ("6
    // 9223372036854775807 obj") heads no object the file can refer to: it
    // is left out of the table, and a reference to its number reads as
    // missing. Leading zeros do not count.
    std::uint32_t gen = 0;
    for (std::int64_t k = genStart; k <= genEnd; ++k) {
        gen = gen * 10 + static_cast<std::uint32_t>(window.At(k) - '0');
        if (gen > Document::kMaxGeneration)
            return false;
    }
    genNum = static_cast<GenerationNumber>(gen);
    return true;
}

bool IsNameValue(const ConstObjectPtr& o, const char* name)
{
    return o && o->type == OBJ_NAME && o->value == name;
}

// The names that make an object worth parsing during the repair.
enum Mark { MARK_XREF = 1, MARK_OBJSTM = 2, MARK_CATALOG = 4 };
const struct {
    const char* text;
    Mark mark;
} kMarks[] = {{"XRef", MARK_XREF}, {"ObjStm", MARK_OBJSTM}, {"Catalog", MARK_CATALOG}};

// Every start of `pattern` in `data` below `limit`.
template <typename F> void ForEachMatch(const Std::String& data, std::size_t limit, const char* pattern, F&& found)
{
    const std::size_t n = std::strlen(pattern);
    const char* const begin = data.data();
    const char* const end = begin + data.size();
    for (const char* at = begin; static_cast<std::size_t>(at - begin) < limit;) {
        const void* hit = memmem(at, static_cast<std::size_t>(end - at), pattern, n);
        if (!hit)
            return;
        const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(hit) - begin);
        if (k >= limit)
            return;
        found(k);
        at = begin + k + 1;
    }
}

} // namespace

void Document::CRTLoadDamaged(const std::vector<CRTEntry>& sure, const std::vector<CRTEntry>& unsure)
{
    repaired = true;
    loading = true;
    crt.clear();
    loadIndex.clear();
    repairCatalogs.clear();
    fileStartObject = {0, kNoGeneration};

    // --- One pass over the file --------------------------------------------------
    const std::int64_t length = stream->GetLength();
    ScanWindow window(*stream);
    // Object headers in file order, and for each header the names found in
    // its object (before the next header): which headers to parse.
    std::vector<std::pair<std::int64_t, ObjectNumber>> headers;
    std::vector<std::pair<std::size_t, int>> marked; // header index, marks; ascending, unique
    std::vector<std::int64_t> trailers;
    std::vector<std::pair<std::size_t, int>> blockMarks;
    for (std::int64_t base = 0; base < length; base += kScanBlock) {
        const std::int64_t candidates = std::min(kScanBlock, length - base);
        window.Load(base, static_cast<std::size_t>(std::min(candidates + kScanOverlap, length - base)));
        const Std::String& data = window.Block();
        const char* block = data.data();
        const std::int64_t headerCandidates = std::min(candidates, length - 5 - base);
        for (std::int64_t i = 0; i < headerCandidates; ++i) {
            if (!IsWhiteSpace(block[i]) || block[i + 1] != 'o' || block[i + 2] != 'b' || block[i + 3] != 'j')
                continue;
            // "obj" is a whole token: white space or a delimiter follows.
            const char after = block[i + 4];
            if (!IsWhiteSpace(after) && !IsDelimiter(after))
                continue;
            std::int64_t start = 0;
            ObjectNumber objNum = 0;
            GenerationNumber genNum = 0;
            // Object 0 is the free-list head, never an object of the file.
            if (!ProbeHeader(window, base + i, start, objNum, genNum) || objNum == 0)
                continue;
            // A number glued to a byte of another kind (not the end of an
            // "endobj", "endstream" or "%%EOF") may be what is left of a
            // longer number whose digit was damaged ("5?1 0 obj"): it names
            // its object only where no header stands by itself for it.
            const char before = start > 0 ? window.At(start - 1) : '\n';
            bool glued = !IsWhiteSpace(before) && !IsDelimiter(before);
            for (const char* ending : {"endobj", "endstream", "%%EOF"}) {
                const std::int64_t n = static_cast<std::int64_t>(std::strlen(ending));
                if (!glued || start < n)
                    continue;
                bool same = true;
                for (std::int64_t k = 0; k < n && same; ++k)
                    same = window.At(start - n + k) == ending[k];
                glued = !same;
            }
            CRTAddEntry(CRTEntry(objNum, genNum, 0, start, true, true), !glued);
            headers.emplace_back(start, objNum);
        }
        const std::size_t limit = static_cast<std::size_t>(candidates);
        ForEachMatch(data, limit, "trailer", [&](std::size_t k) {
            const std::int64_t at = base + static_cast<std::int64_t>(k);
            if (at == 0 || at + 7 >= length || !IsWhiteSpace(window.At(at - 1)))
                return;
            const char after = window.At(at + 7);
            if (!IsWhiteSpace(after) && after != '<')
                return;
            // Only the newest ones are ever looked at.
            if (trailers.size() >= 2 * kMaxTrailerCandidates)
                trailers.erase(trailers.begin(), trailers.begin() + kMaxTrailerCandidates);
            trailers.push_back(at);
        });
        // The headers of this block are all known: a name belongs to the
        // object of the last header before it.
        blockMarks.clear();
        for (const auto& m : kMarks)
            ForEachMatch(data, limit, m.text, [&](std::size_t k) { blockMarks.emplace_back(k, m.mark); });
        std::sort(blockMarks.begin(), blockMarks.end());
        for (const auto& m : blockMarks) {
            const std::int64_t at = base + static_cast<std::int64_t>(m.first);
            const auto it = std::upper_bound(headers.begin(), headers.end(), std::make_pair(at, ObjectNumber(0)));
            if (it == headers.begin())
                continue;
            const std::size_t index = static_cast<std::size_t>(it - headers.begin()) - 1;
            if (!marked.empty() && marked.back().first == index)
                marked.back().second |= m.second;
            else
                marked.emplace_back(index, m.second);
        }
    }

    // --- What a table read before says ------------------------------------------
    // Its entries whose objects stand where they say win over the headers
    // found: a header the scan found inside a damaged one ("5?1 0 obj" has
    // "1 0 obj" in it) or an older version of an object names the wrong
    // object. What a save writes is listed anew, as every object the scan
    // found.
    for (const CRTEntry& table : sure) {
        CRTEntry kept = table;
        if (kept.IsInUse())
            kept.modified = true;
        const auto found = loadIndex.find(kept.objNum);
        if (found == loadIndex.end()) {
            loadIndex.emplace(kept.objNum, crt.size());
            crt.push_back(kept);
        } else {
            crt[found->second] = kept;
        }
    }

    // The table's other entries stand for numbers the scan found nowhere;
    // those in object streams wait for the streams the scan found.
    for (const CRTEntry& table : unsure)
        if (table.container == 0)
            CRTAddEntry(CRTEntry(table.objNum, table.genNum, 0, table.position, true, true), false);

    // --- The objects worth a look, newest first, each parsed once -----------------
    // The start of the first header after `pos`: where a parse that begins
    // at `pos` gives up. An object whose string, array or dictionary is not
    // closed would otherwise be read to the end of the file, once for each
    // such object.
    const auto nextHeader = [&](std::int64_t pos) {
        const auto it = std::upper_bound(headers.begin(), headers.end(), std::make_pair(pos, kMaxObjectNumber));
        return it == headers.end() ? length : it->first;
    };
    const auto readAt = [&](std::int64_t pos, bool skeleton, std::int64_t limit) {
        ReaderWriter reader(stream, this, format.version, false);
        reader.SetReadPos(pos);
        reader.SetReadLimit(limit);
        for (int k = 0; k < 3; ++k)
            reader.ReadObject(false, false);
        return reader.ReadObject(skeleton, false);
    };
    // Cross-reference streams that name a catalog, newest first.
    std::vector<std::int64_t> xrefTrailers;
    std::vector<std::pair<ObjectNumber, GenerationNumber>> xrefRoots, typedCatalogs;
    std::vector<std::pair<std::int64_t, ObjectNumber>> objectStreams;
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        const std::int64_t pos = headers[it->first].first;
        const auto found = loadIndex.find(headers[it->first].second);
        // Only the header the table kept for its number (the last one).
        if (found == loadIndex.end() || crt[found->second].container != 0 || crt[found->second].position != pos)
            continue;
        CRTEntry& entry = crt[found->second];
        ObjectPtr object;
        try {
            object = readAt(pos, true, nextHeader(pos));
        } catch (const Error& e) {
            // A damaged object is passed over; memory, input/output and a
            // cancel end the repair, which must not drop the object for them.
            RethrowMachineFailure(e);
            continue;
        }
        const ConstObjectPtr type = object->dictionary.Get("Type");
        if (object->type == OBJ_STREAM && (it->second & MARK_XREF) && IsNameValue(type, "XRef")) {
            // Every cross-reference stream describes a table that is rebuilt
            // here: it is no object of the file, and the next save lists its
            // number as free.
            entry.ClearInUse();
            entry.position = 0;
            const ConstObjectPtr root = object->dictionary.Get("Root");
            if (root && root->type == OBJ_REFERENCE) {
                xrefTrailers.push_back(pos);
                xrefRoots.emplace_back(root->objNum, root->genNum);
            }
        } else if (object->type == OBJ_STREAM && (it->second & MARK_OBJSTM) && IsNameValue(type, "ObjStm")) {
            objectStreams.emplace_back(pos, entry.objNum);
        } else if (object->type == OBJ_DICTIONARY && (it->second & MARK_CATALOG) && IsNameValue(type, "Catalog")) {
            typedCatalogs.emplace_back(entry.objNum, entry.genNum);
        }
    }

    scannedHeaders.clear();
    scannedHeaders.reserve(headers.size() + sure.size() + unsure.size());
    for (const auto& h : headers)
        scannedHeaders.push_back(h.first);
    // A damaged header the table gives ends the object before it too,
    // where it still places its object.
    for (const std::vector<CRTEntry>* table : {&sure, &unsure})
        for (const CRTEntry& entry : *table) {
            if (!entry.IsInUse() || entry.container != 0)
                continue;
            const auto placed = loadIndex.find(entry.objNum);
            if (placed != loadIndex.end() && crt[placed->second].container == 0 &&
                crt[placed->second].position == entry.position)
                scannedHeaders.push_back(entry.position);
        }
    std::sort(scannedHeaders.begin(), scannedHeaders.end());
    scannedHeaders.erase(std::unique(scannedHeaders.begin(), scannedHeaders.end()), scannedHeaders.end());

    // An object at byte 0: its entry holds offset 0, which tables never do.
    if (!headers.empty() && headers.front().first == 0) {
        const auto first = loadIndex.find(headers.front().second);
        if (first != loadIndex.end() && crt[first->second].position == 0 && crt[first->second].IsInUse()) {
            fileStartObject = {crt[first->second].objNum, crt[first->second].genNum};
            NoteDamage(Repair::ObjectAtFileStart, ERR_PDF_STRUCTURE, static_cast<std::int64_t>(fileStartObject.first));
        }
    }

    // --- The trailer ------------------------------------------------------------
    // The last "trailer" keyword whose dictionary reads and names a catalog:
    // a linearized file's last trailer lists only the size, the first page's,
    // earlier in the file, names the catalog.
    bool found = false;
    int tries = 0;
    // The catalog the chosen trailer names, should an older trailer read
    // before the repair have named none.
    std::vector<std::pair<ObjectNumber, GenerationNumber>> candidates;
    for (auto it = trailers.rbegin(); it != trailers.rend() && tries < kMaxTrailerCandidates && !found; ++it, ++tries) {
        try {
            ReaderWriter reader(stream, this, format.version, false);
            reader.SetReadPos(*it + 7);
            reader.SetReadLimit(nextHeader(*it));
            const ObjectPtr trailer = reader.ReadObject(false, false);
            if (trailer->type != OBJ_DICTIONARY || !trailer->dictionary.Get("Root"))
                continue;
            const ConstObjectPtr root = trailer->dictionary.Get("Root");
            if (root->type == OBJ_REFERENCE)
                candidates.emplace_back(root->objNum, root->genNum);
            std::int64_t ignored = -1;
            CRTReadTrailerDic(*trailer, ignored);
            found = true;
        } catch (const Error& e) {
            // Damaged, not usable; an earlier one may be. Machine failures pass.
            RethrowMachineFailure(e);
        }
    }
    // A file that keeps its trailer in cross-reference streams only: the
    // newest such stream whose dictionary reads names the catalog. The
    // skeleton had no string contents; the identifiers (the key of an
    // encrypted file) are strings, so the stream is read whole.
    tries = 0;
    for (auto it = xrefTrailers.begin(); it != xrefTrailers.end() && tries < kMaxTrailerCandidates && !found;
         ++it, ++tries) {
        try {
            std::int64_t ignored = -1;
            // Read whole: its dictionary was read once already, and its
            // data may hold any bytes, the look of a header among them.
            CRTReadTrailerDic(*readAt(*it, false, -1), ignored);
            found = true;
            format.xrefStreams = true;
        } catch (const Error& e) {
            // Damaged, not usable; an older one may be, and the catalogs below
            // stand in when none is. Machine failures pass.
            RethrowMachineFailure(e);
        }
    }
    // Should the named catalog not read, the others that a trailer names, and
    // then the newest dictionary typed as one, stand in for it.
    candidates.insert(candidates.end(), xrefRoots.begin(), xrefRoots.end());
    candidates.insert(candidates.end(), typedCatalogs.begin(), typedCatalogs.end());
    // With none at all, the objects of the object streams are looked at
    // once they are known; a file without a catalog fails to open.
    repairCatalogs = std::move(candidates);

    CRTLoadDamagedObjectStreams(objectStreams);

    // Objects the table keeps in object streams it does not itself place,
    // where no object stream found gives them.
    for (const CRTEntry& table : unsure)
        if (table.container != 0)
            CRTAddEntry(CRTEntry(table.objNum, table.genNum, table.container, table.position, true, true), false);
}

void Document::CRTLoadDamagedObjectStreams(const std::vector<std::pair<std::int64_t, ObjectNumber>>& candidates)
{
    // Objects kept in object streams have no header of their own. Each
    // object stream found by its header gives its objects, unless a header in
    // the file named them already; newer streams (later in the file) first.
    // An encrypted file's streams cannot be read before its key is known:
    // they wait for ReadEncryptedObjectStreams.
    if (encrypt && !cryptReady) {
        damagedObjectStreams = candidates;
        return;
    }
    for (const auto& candidate : candidates) {
        const auto entry = loadIndex.find(candidate.second);
        if (entry == loadIndex.end() || crt[entry->second].container != 0 ||
            crt[entry->second].position != candidate.first)
            continue;
        const CRTEntry container = crt[entry->second];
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
        } catch (const Error& e) {
            // A damaged stream gives nothing; machine failures pass.
            RethrowMachineFailure(e);
        }
    }
}

void Document::ReadEncryptedObjectStreams(PDFVersion headerVersion)
{
    if (damagedObjectStreams.empty() || !encrypt)
        return;
    // The catalog may be among the objects the streams hold, so the key is
    // made before the version is settled from it: with the header's.
    if (!cryptReady) {
        const PDFVersion settled = format.version;
        format.version = headerVersion;
        SetUpEncryption();
        format.version = settled;
    }
    const std::vector<std::pair<std::int64_t, ObjectNumber>> candidates = std::move(damagedObjectStreams);
    damagedObjectStreams.clear();
    loading = true;
    loadIndex.clear();
    for (std::size_t i = 0; i < crt.size(); ++i)
        loadIndex.emplace(crt[i].objNum, i);
    CRTLoadDamagedObjectStreams(candidates);
    CRTFinishLoad();
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
