// Loading the cross-reference table: the chain of classic tables,
// cross-reference streams and hybrid sections from the last "startxref" back
// through /Prev, newest first, the first entry for a number winning.

#include "DOD/COS/Document.h"

#include "DOD/COS/ReaderWriter.h"
#include "DOD/COS/Syntax.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>
#include <limits>
#include <new>
#include <set>
#include <stdexcept>

namespace Corvanta {
namespace DOD {
namespace COS {

namespace {

// The fewest bytes one entry takes: "0 0 n" and a separator in a classic
// table. Reservations never exceed what the rest of the file could hold.
constexpr std::uint64_t kMinClassicEntryBytes = 6;

// Field widths of a cross-reference stream beyond this are damage: no
// offset, object number or generation needs more than 64 bits.
constexpr std::uint64_t kMaxFieldWidth = 8;

bool IsKeyword(const ObjectPtr& o, const char* keyword)
{
    return o && o->type == OBJ_UNSET && o->value == keyword;
}

bool IsNumber(const ObjectPtr& o)
{
    return o && o->type == OBJ_NUMERIC;
}

// The big-endian number in `width` bytes at `at`.
std::uint64_t Field(const Std::String& data, std::size_t at, std::uint64_t width)
{
    std::uint64_t value = 0;
    for (std::uint64_t k = 0; k < width; ++k)
        value = (value << 8) | static_cast<unsigned char>(data[at + k]);
    return value;
}

// The bytes of a classic table, read in blocks, and its entries in their
// own form: ten digits, a space, five digits, a space, "n" or "f", then
// white space. Leading white space is skipped as the object reader skips it.
class TableBytes {
public:
    TableBytes(const IO::Stream& stream, std::int64_t length) : m_stream(stream), m_length(length) {}

    // True when the entry at `pos` has that form, giving its numbers and
    // the position after its kind letter.
    bool Entry(std::int64_t pos, std::int64_t& offset, std::int64_t& generation, char& kind, std::int64_t& after)
    {
        const char* p = Bytes(pos, kSkip + kEntry);
        if (!p)
            return false;
        std::size_t i = 0;
        while (i < kSkip && IsWhiteSpace(p[i]))
            ++i;
        if (i == kSkip)
            return false;
        p += i;
        if (p[10] != ' ' || p[16] != ' ' || (p[17] != 'n' && p[17] != 'f') ||
            !(p[18] == ' ' || p[18] == '\r' || p[18] == '\n'))
            return false;
        std::int64_t o = 0;
        for (int k = 0; k < 10; ++k) {
            if (!IsDigit(p[k]))
                return false;
            o = o * 10 + (p[k] - '0');
        }
        std::int64_t g = 0;
        for (int k = 11; k < 16; ++k) {
            if (!IsDigit(p[k]))
                return false;
            g = g * 10 + (p[k] - '0');
        }
        offset = o;
        generation = g;
        kind = p[17];
        after = pos + static_cast<std::int64_t>(i) + 18;
        return true;
    }

private:
    // White space looked through before an entry, and the bytes of one
    // with the byte after it.
    static constexpr std::size_t kSkip = 8;
    static constexpr std::size_t kEntry = 19;
    static constexpr std::size_t kBlock = 64 * 1024;

    // `n` bytes from `pos`, null when the stream ends first.
    const char* Bytes(std::int64_t pos, std::size_t n)
    {
        if (pos < 0 || pos + static_cast<std::int64_t>(n) > m_length)
            return nullptr;
        if (pos < m_first || pos + static_cast<std::int64_t>(n) > m_first + static_cast<std::int64_t>(m_block.size())) {
            const std::size_t size = static_cast<std::size_t>(std::min<std::int64_t>(kBlock, m_length - pos));
            m_stream.GetChars(pos, size, m_block);
            m_first = pos;
        }
        return m_block.data() + (pos - m_first);
    }

    const IO::Stream& m_stream;
    const std::int64_t m_length;
    Std::String m_block;
    std::int64_t m_first = 0;
};

} // namespace

void Document::ReserveEntries(std::uint64_t count, std::uint64_t bytesPerEntry, std::uint64_t bytesAvailable)
{
    const std::uint64_t most = bytesAvailable / (bytesPerEntry ? bytesPerEntry : 1) + 1;
    const std::uint64_t wanted = std::min(count, most);
    if (crt.size() + wanted > crt.capacity())
        crt.reserve(static_cast<std::size_t>(crt.size() + wanted));
}

void Document::CRTLoad()
{
    crt.clear();
    loadIndex.clear();
    loading = true;

    const std::int64_t at = stream->FindString("startxref", 0, -1, IO::InputStream::Backward);
    if (at < 0) {
        if (strict)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        NoteDamage(Repair::TableRebuilt, ERR_PDF_STRUCTURE, -1);
        CRTLoadDamaged();
        CRTFinishLoad();
        return;
    }

    // Any damage in the chain, also a size that the memory cannot take, an
    // unreadable startxref value, a /Prev that leads back to a section read
    // already or entries that point where their objects are not, sends a
    // tolerant open to the scan of the file's objects. What the chain gave
    // until then is not thrown away: its entries whose objects stand where
    // they say are kept over the scan's.
    ErrorCode failure = ERR_SUCCESS;
    std::int64_t failureDetail = 0;
    bool complete = false;
    try {
        try {
            {
                ReaderWriter reader(stream, this, format.version, strict);
                reader.SetReadPos(at);
                reader.ReadObject(false, false);
                const ObjectPtr offset = reader.ReadObject(false, false);
                if (!IsNumber(offset))
                    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
                startXRef = offset->ToInt();
                // -1 ends the chain below: a file that gives it (LuaTeX
                // wrote "startxref -1" and offsets of -1 when it could not
                // tell where its objects went) holds no section to read.
                if (startXRef < 0)
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, startXRef);
            }
            std::set<std::int64_t> visited;
            std::int64_t position = startXRef;
            while (position != -1) {
                if (!visited.insert(position).second)
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, position);
                position = CRTLoadNormal(position);
            }
            complete = true;
        } catch (const std::bad_alloc&) {
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
        } catch (const std::length_error&) {
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
        }
    } catch (const Error& e) {
        // Damage sends a tolerant open to the scan; memory, input/output and
        // a cancel end the open.
        if (strict)
            throw;
        RethrowMachineFailure(e);
        failure = e.Code();
        failureDetail = e.count ? e.entries[0].sec : 0;
    }
    if (strict) {
        CRTFinishLoad();
        return;
    }

    // One entry that is wrong costs only that entry: an object whose header
    // is damaged is read where the table says, and only entries that point
    // where their objects are not send the file to the scan.
    std::vector<EntryCheck> checks;
    try {
        checks = CRTCheckEntries(complete);
    } catch (const std::bad_alloc&) {
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    }
    std::vector<CRTEntry> sure, unsure, damaged;
    damagedHeaders.clear();
    // A table whose entries mostly stand where their objects do says which
    // object a damaged header belongs to; one that is wrong as a whole (its
    // offsets all shifted, say) does not, and a header the scan finds for
    // the number is surer than bytes that only look like a damaged one.
    std::size_t sound = 0, misplaced = 0;
    for (std::size_t i = 0; i < crt.size(); ++i) {
        if (!crt[i].IsInUse() || crt[i].container != 0)
            continue;
        sound += checks[i] == EntryCheck::Sound;
        misplaced += checks[i] == EntryCheck::Misplaced;
    }
    const bool trusted = misplaced * 4 <= sound;
    for (std::size_t i = 0; i < crt.size(); ++i) {
        const CRTEntry& entry = crt[i];
        switch (checks[i]) {
        case EntryCheck::Sound:
            // A free entry of a section that did not read whole may be
            // anything.
            if (entry.IsInUse() || complete)
                sure.push_back(entry);
            break;
        case EntryCheck::DamagedHeader:
            (trusted ? sure : unsure).push_back(entry);
            damaged.push_back(entry);
            break;
        case EntryCheck::Misplaced:
            if (failure == ERR_SUCCESS) {
                failure = ERR_PDF_STRUCTURE;
                failureDetail = static_cast<std::int64_t>(entry.objNum);
            }
            // An object stream the table does not hold may be found by
            // its header.
            if (entry.container != 0)
                unsure.push_back(entry);
            break;
        }
    }
    if (failure != ERR_SUCCESS) {
        startXRef = -1;
        NoteDamage(Repair::TableRebuilt, failure, failureDetail);
        CRTLoadDamaged(sure, unsure);
    }
    // The damaged headers that still place their objects.
    for (const CRTEntry& entry : damaged) {
        const auto found = loadIndex.find(entry.objNum);
        if (found == loadIndex.end() || crt[found->second].container != 0 ||
            crt[found->second].position != entry.position)
            continue;
        damagedHeaders.push_back(entry.position);
        NoteDamage(Repair::HeaderDamaged, ERR_PDF_STRUCTURE, static_cast<std::int64_t>(entry.objNum));
    }
    std::sort(damagedHeaders.begin(), damagedHeaders.end());
    if (failure == ERR_SUCCESS) {
        // A startxref value that points at white space before the section
        // read is taken as pointing at the section itself: it is what the
        // next update's /Prev names, which other readers take exactly.
        const std::int64_t length = stream->GetLength();
        while (startXRef < length && IsWhiteSpace(stream->GetChar(startXRef)))
            ++startXRef;
    }
    CRTFinishLoad();
}

namespace {

// How many bytes the check of a table entry looks at, and how many are read
// at once (entries sorted by offset share the reads).
constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kCheckBlock = 4096;

// Whether `bytes` begin, after white space, with the header "objNum genNum
// obj" followed by white space, a delimiter or their end. Only the plain
// form is recognised; false may still be a header in another form.
bool PlainHeaderAt(const char* bytes, std::size_t n, ObjectNumber objNum, GenerationNumber genNum)
{
    std::size_t at = 0;
    const auto number = [&](std::uint64_t expected) {
        std::uint64_t value = 0;
        const std::size_t first = at;
        while (at < n && IsDigit(bytes[at]) && at - first < 19)
            value = value * 10 + static_cast<std::uint64_t>(bytes[at++] - '0');
        return at > first && value == expected;
    };
    const auto space = [&] {
        const std::size_t first = at;
        while (at < n && IsWhiteSpace(bytes[at]))
            ++at;
        return at > first;
    };
    space();
    if (!number(objNum) || !space() || !number(genNum) || !space())
        return false;
    if (at + 3 > n || bytes[at] != 'o' || bytes[at + 1] != 'b' || bytes[at + 2] != 'j')
        return false;
    at += 3;
    return at == n || IsWhiteSpace(bytes[at]) || IsDelimiter(bytes[at]);
}

} // namespace

std::size_t Document::DamagedHeaderLength(const char* bytes, std::size_t n)
{
    // A plain header is digits and white space before "obj". With one of
    // those bytes changed, "obj" still ends it, after digits and white space
    // with at most one other byte among them.
    constexpr std::size_t kSpan = 32;
    const std::size_t span = std::min(n, kSpan);
    for (std::size_t k = 0; k + 3 <= span; ++k) {
        if (bytes[k] != 'o' || bytes[k + 1] != 'b' || bytes[k + 2] != 'j')
            continue;
        if (k + 3 < n && !IsWhiteSpace(bytes[k + 3]) && !IsDelimiter(bytes[k + 3]))
            break;
        std::size_t digits = 0, others = 0;
        for (std::size_t i = 0; i < k; ++i) {
            if (IsDigit(bytes[i]))
                ++digits;
            else if (!IsWhiteSpace(bytes[i]))
                ++others;
        }
        if (digits > 0 && others <= 1)
            return k + 3;
        break;
    }
    // With a byte of the keyword changed: two numbers, then three bytes of
    // which two are those of "obj" in their places. A keyword whole but
    // glued to a changed byte after it takes that byte too.
    std::size_t at = 0;
    const auto run = [&](bool (*of)(char)) {
        const std::size_t first = at;
        while (at < span && of(bytes[at]))
            ++at;
        return at > first;
    };
    const auto digit = [](char c) { return IsDigit(c); };
    const auto space = [](char c) { return IsWhiteSpace(c); };
    run(space);
    if (!run(digit) || !run(space) || !run(digit) || !run(space) || at + 3 > span)
        return 0;
    const int same = (bytes[at] == 'o') + (bytes[at + 1] == 'b') + (bytes[at + 2] == 'j');
    if (same < 2)
        return 0;
    at += 3;
    if (same == 3 && at < n && !IsWhiteSpace(bytes[at]) && !IsDelimiter(bytes[at]))
        ++at;
    return at;
}

std::vector<Document::EntryCheck> Document::CRTCheckEntries(bool whole) const
{
    const std::int64_t length = stream->GetLength();
    std::vector<EntryCheck> checks(crt.size(), EntryCheck::Sound);
    // Visited in file order, so that the reads run through the file once.
    std::vector<std::pair<std::int64_t, std::size_t>> direct;
    direct.reserve(crt.size());
    for (std::size_t i = 0; i < crt.size(); ++i) {
        const CRTEntry& entry = crt[i];
        if (!entry.IsInUse())
            continue;
        if (entry.container != 0) {
            const auto found = loadIndex.find(entry.container);
            if (found == loadIndex.end() || !crt[found->second].IsInUse())
                checks[i] = EntryCheck::Misplaced;
            continue;
        }
        if (entry.position <= 0 || entry.position >= length) {
            checks[i] = EntryCheck::Misplaced;
            continue;
        }
        direct.emplace_back(entry.position, i);
    }
    std::sort(direct.begin(), direct.end());
    // Entries whose offset holds the whole header of another object: the
    // number of that object with each.
    std::vector<std::pair<std::size_t, ObjectNumber>> naming;
    Std::String block;
    std::int64_t blockFirst = 0;
    for (const auto& d : direct) {
        const CRTEntry& entry = crt[d.second];
        const std::int64_t want = std::min<std::int64_t>(kHeaderBytes, length - entry.position);
        if (entry.position < blockFirst ||
            entry.position + want > blockFirst + static_cast<std::int64_t>(block.size())) {
            blockFirst = entry.position;
            stream->GetChars(blockFirst,
                             static_cast<std::size_t>(std::min<std::int64_t>(kCheckBlock, length - blockFirst)), block);
        }
        const char* bytes = block.data() + (entry.position - blockFirst);
        if (PlainHeaderAt(bytes, static_cast<std::size_t>(want), entry.objNum, entry.genNum))
            continue;
        // Comments and other forms: the reader decides, as a read would.
        ObjectNumber named = 0;
        bool header = false;
        try {
            ReaderWriter reader(stream, this, format.version, false);
            reader.SetReadPos(entry.position);
            const ObjectPtr num = reader.ReadObjectTry(false, false);
            const ObjectPtr gen = reader.ReadObjectTry(false, false);
            const ObjectPtr keyword = reader.ReadObjectTry(false, false);
            if (IsNumber(num) && IsNumber(gen) && IsKeyword(keyword, "obj") && num->ToInt() > 0 &&
                static_cast<std::uint64_t>(num->ToInt()) <= kMaxObjectNumber) {
                named = static_cast<ObjectNumber>(num->ToInt());
                header = named == entry.objNum && gen->ToInt() == entry.genNum;
            }
        } catch (const Error& e) {
            // Unreadable as a header, it names no object: the entry is judged
            // below by its bytes. Machine failures pass.
            RethrowMachineFailure(e);
        }
        if (header)
            continue;
        if (named == entry.objNum) {
            // Its own number with another generation: the table or the
            // header may be wrong, the scan decides.
            checks[d.second] = EntryCheck::Misplaced;
        } else if (named != 0) {
            checks[d.second] = EntryCheck::Misplaced;
            naming.emplace_back(d.second, named);
        } else {
            checks[d.second] = DamagedHeaderLength(bytes, static_cast<std::size_t>(want)) != 0
                                   ? EntryCheck::DamagedHeader
                                   : EntryCheck::Misplaced;
        }
    }
    // A whole header of another number is that object's only when the table
    // places it there. Where the table has that object, sound, elsewhere (by
    // itself or in an object stream), or not at all (the chain read whole,
    // or the number beyond the newest trailer's /Size), a changed digit made
    // it; where the table's entry for it is wrong too, the scan decides.
    for (const auto& n : naming) {
        const auto other = loadIndex.find(n.second);
        bool damaged = whole || (tableSize != 0 && n.second >= tableSize);
        if (other != loadIndex.end() && crt[other->second].IsInUse()) {
            const CRTEntry& entry = crt[other->second];
            const bool here = entry.container == 0 && entry.position == crt[n.first].position;
            damaged = !here && checks[other->second] == EntryCheck::Sound;
        }
        checks[n.first] = damaged ? EntryCheck::DamagedHeader : EntryCheck::Misplaced;
    }
    return checks;
}

void Document::CRTFinishLoad()
{
    loading = false;
    loadIndex.clear();
    loadIndex.rehash(0);

    // The loaders never take object 0 from the file; the head of the free
    // list is the table's own.
    bool head = false;
    for (const CRTEntry& entry : crt)
        if (entry.objNum == 0 && entry.genNum == kNoGeneration && entry.NotInUse()) {
            head = true;
            break;
        }
    if (!head)
        crt.emplace_back(0, kNoGeneration, 0, 0, false, true);

    std::stable_sort(crt.begin(), crt.end(), CRTEntry::Compare);

    for (const CRTEntry& entry : crt)
        if (entry.container != 0)
            structuralObjects.push_back(entry.container);
    std::sort(structuralObjects.begin(), structuralObjects.end());
    structuralObjects.erase(std::unique(structuralObjects.begin(), structuralObjects.end()), structuralObjects.end());
}

std::int64_t Document::CRTLoadNormal(std::int64_t position)
{
    const std::int64_t length = stream->GetLength();
    if (position >= length)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);

    ReaderWriter reader(stream, this, format.version, strict);
    reader.SetReadPos(position);
    if (!IsKeyword(reader.ReadObjectTry(false, false), "xref"))
        return CRTLoadXRefStream(position);

    std::uint64_t n = 0;
    bool firstEntry = true;
    bool haveLastOffset = false;
    std::int64_t lastOffset = 0;
    // One entry of the table: its offset (or next free number), generation
    // and kind ('n' in use, 'f' free).
    auto takeEntry = [&](std::int64_t offset, std::int64_t generation, char kind) {
        const GenerationNumber gen = static_cast<GenerationNumber>(generation);
        if (kind == 'n') {
            // An entry in use whose generation no object can have locates
            // nothing: the object reads as missing.
            if (n != 0 && n <= kMaxObjectNumber && generation >= 0 && generation <= kMaxGeneration) {
                if (offset < 0 || (haveLastOffset && offset == lastOffset && offset != 0))
                    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, offset);
                if (offset == 0) {
                    if (strict)
                        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
                    // An object in use at offset 0 holds no header there:
                    // kept in use so that the entry check sends the file to
                    // the scan, which finds the object where it stands.
                    CRTAddEntry(CRTEntry(n, gen, 0, 0, true, false), false);
                } else {
                    CRTAddEntry(CRTEntry(n, gen, 0, offset, true, false), false);
                    haveLastOffset = true;
                    lastOffset = offset;
                }
            }
        } else if (firstEntry && n != 0 && gen == kNoGeneration) {
            // The subsection header is one off: this is the free-list
            // head, and the entries after it start at 1.
            if (strict)
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
            n = 0;
        } else if (n != 0 && n <= kMaxObjectNumber) {
            CRTAddEntry(CRTEntry(n, gen, 0, offset, false, false), false);
        }
        ++n;
        firstEntry = false;
    };
    TableBytes bytes(*stream, length);
    ObjectPtr ender;
    ObjectPtr a, b, c;
    for (;;) {
        // An entry in the table's own form is read straight from the bytes;
        // anything else (a subsection header, "trailer", entries written
        // otherwise) goes through the object reader, which reads that form
        // the same way.
        {
            std::int64_t offset = 0;
            std::int64_t generation = 0;
            char kind = 0;
            std::int64_t after = 0;
            if (bytes.Entry(reader.GetReadPos(), offset, generation, kind, after)) {
                takeEntry(offset, generation, kind);
                reader.SetReadPos(after);
                continue;
            }
        }
        // The last entry's objects serve the next one's.
        reader.Recycle(std::move(a));
        reader.Recycle(std::move(b));
        reader.Recycle(std::move(c));
        a = reader.ReadObjectTry(false, false);
        if (!IsNumber(a)) {
            ender = a;
            break;
        }
        b = reader.ReadObjectTry(false, false);
        if (!IsNumber(b)) {
            ender = b;
            break;
        }
        const std::int64_t mark = reader.GetReadPos();
        c = reader.ReadObjectTry(false, false);
        if (!c)
            break;
        if (IsNumber(c)) {
            // A subsection header: first object number and count.
            const std::int64_t first = a->ToInt();
            const std::int64_t count = b->ToInt();
            if (first < 0 || count < 0)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            n = static_cast<std::uint64_t>(first);
            ReserveEntries(static_cast<std::uint64_t>(count), kMinClassicEntryBytes,
                           static_cast<std::uint64_t>(length - mark));
            reader.SetReadPos(mark);
            continue;
        }
        if (IsKeyword(c, "trailer")) {
            ender = c;
            break;
        }
        const std::int64_t offset = a->ToInt();
        const std::int64_t gen = b->ToInt();
        if (!IsKeyword(c, "n") && !IsKeyword(c, "f"))
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, c->value);
        takeEntry(offset, gen, c->value[0]);
    }

    if (!IsKeyword(ender, "trailer"))
        return -1;
    const ObjectPtr trailer = reader.ReadObject(false, false);
    if (trailer->type != OBJ_DICTIONARY)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    std::int64_t xrefStm = -1;
    const std::int64_t prev = CRTReadTrailerDic(*trailer, xrefStm);
    if (xrefStm != -1) {
        hybrid = true;
        CRTLoadXRefStream(xrefStm);
    }
    return prev;
}

std::int64_t Document::CRTLoadXRefStream(std::int64_t position)
{
    if (position >= stream->GetLength())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);

    ReaderWriter reader(stream, this, format.version, strict);
    reader.SetReadPos(position);
    const ObjectPtr num = reader.ReadObjectTry(false, false);
    const ObjectPtr gen = reader.ReadObjectTry(false, false);
    const ObjectPtr keyword = reader.ReadObjectTry(false, false);
    // Tolerantly a damaged header of the stream itself is read past; its
    // number is then the one its own entry gives.
    std::int64_t objNum = 0;
    if (IsNumber(num) && IsNumber(gen) && IsKeyword(keyword, "obj")) {
        objNum = num->ToInt();
        if (objNum <= 0 || static_cast<std::uint64_t>(objNum) > kMaxObjectNumber)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE, objNum);
    } else {
        if (strict)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        Std::String bytes;
        stream->GetChars(position,
                         static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(kHeaderBytes),
                                                                         stream->GetLength() - position)),
                         bytes);
        const std::size_t skip = DamagedHeaderLength(bytes.data(), bytes.size());
        if (skip == 0)
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        reader.SetReadPos(position + static_cast<std::int64_t>(skip));
    }

    const ObjectPtr xref = reader.ReadObject(false, false);
    if (xref->type != OBJ_STREAM)
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const Dictionary& d = xref->dictionary;
    if (strict || objNum == 0) {
        const ConstObjectPtr type = d.Get("Type");
        if (!type || type->type != OBJ_NAME || type->value != "XRef")
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    }
    const ConstObjectPtr size = d.Get("Size");
    if (!size || size->type != OBJ_NUMERIC)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const ConstObjectPtr w = d.Get("W");
    if (!w || w->type != OBJ_ARRAY || w->array.Size() != 3)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);

    // Only now is it taken for a cross-reference stream: a damaged offset
    // that lands on an ordinary object must neither hide that object nor
    // give its dictionary as the trailer to the repair that follows.
    format.xrefStreams = true;
    if (objNum != 0)
        AddStructural(static_cast<ObjectNumber>(objNum));
    std::int64_t ignored = -1;
    const std::int64_t prev = CRTReadTrailerDic(*xref, ignored);
    // Behind a damaged header, the entry that places an object at the
    // stream's offset names the stream.
    const auto done = [&](std::int64_t result) {
        if (objNum == 0)
            for (const CRTEntry& entry : crt)
                if (entry.IsInUse() && entry.container == 0 && entry.position == position) {
                    AddStructural(entry.objNum);
                    break;
                }
        return result;
    };

    if (DecodeIndirectObject(*xref))
        format.compressXRef = true;
    std::uint64_t widths[3];
    for (std::size_t k = 0; k < 3; ++k) {
        const ConstObjectPtr e = w->array[k];
        if (!e || e->type != OBJ_NUMERIC)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        const std::int64_t value = e->ToInt();
        if (value < 0 || static_cast<std::uint64_t>(value) > kMaxFieldWidth)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, value);
        widths[k] = static_cast<std::uint64_t>(value);
    }
    const std::uint64_t entryBytes = widths[0] + widths[1] + widths[2];
    // Entries of no bytes at all describe nothing and could count to any size.
    if (entryBytes == 0)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);

    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    if (const ConstObjectPtr index = d.Get("Index")) {
        if (index->type != OBJ_ARRAY)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        const std::size_t items = index->array.Size();
        if (items == 0 || items % 2 != 0)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        for (std::size_t k = 0; k < items; k += 2) {
            const ConstObjectPtr first = index->array[k];
            const ConstObjectPtr count = index->array[k + 1];
            if (!first || first->type != OBJ_NUMERIC || !count || count->type != OBJ_NUMERIC)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            const std::int64_t f = first->ToInt();
            const std::int64_t c = count->ToInt();
            if (f < 0 || c < 0 || c > std::numeric_limits<std::uint32_t>::max())
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
            ranges.emplace_back(f, c);
        }
    } else {
        const std::int64_t c = size->ToInt();
        if (c < 0 || c > std::numeric_limits<std::uint32_t>::max())
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        ranges.emplace_back(0, c);
    }

    const Std::String& data = xref->value;
    std::size_t at = 0;
    for (const auto& range : ranges) {
        ReserveEntries(static_cast<std::uint64_t>(range.second), entryBytes, data.size() - at);
        for (std::int64_t k = 0; k < range.second; ++k) {
            if (data.size() - at < entryBytes) {
                // The data ends before the entries do: what was read stands.
                if (strict)
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
                return done(prev);
            }
            const std::uint64_t type = widths[0] ? Field(data, at, widths[0]) : 1;
            const std::uint64_t f2 = Field(data, at + widths[0], widths[1]);
            const std::uint64_t f3 = Field(data, at + widths[0] + widths[1], widths[2]);
            at += entryBytes;
            const std::uint64_t n = static_cast<std::uint64_t>(range.first) + static_cast<std::uint64_t>(k);
            if (type > 2)
                throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE, static_cast<std::int64_t>(type));
            if (n == 0 || n > kMaxObjectNumber)
                continue;
            const GenerationNumber g = static_cast<GenerationNumber>(f3);
            if (type == 0) {
                CRTAddEntry(CRTEntry(n, g, 0, 0, false, false), false);
            } else if (type == 1) {
                if (f2 > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
                // No object in use has such a generation: it reads as missing.
                if (f3 > kMaxGeneration)
                    continue;
                if (f2 != 0) {
                    CRTAddEntry(CRTEntry(n, g, 0, static_cast<long long>(f2), true, false), false);
                } else {
                    if (strict)
                        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
                    // In use at offset 0: left to the scan, as in a table.
                    CRTAddEntry(CRTEntry(n, g, 0, 0, true, false), false);
                }
            } else {
                // An object stream is an object of its own number; one that
                // names no possible object locates nothing.
                if (f2 == 0 || f2 > kMaxObjectNumber)
                    continue;
                CRTAddEntry(CRTEntry(n, 0, f2, static_cast<long long>(f3), true, false), false);
            }
        }
    }
    return done(prev);
}

void Document::CRTAddEntry(const CRTEntry& entry, bool overwrite)
{
    const auto found = loadIndex.find(entry.objNum);
    if (found != loadIndex.end()) {
        if (overwrite) {
            CRTEntry& existing = crt[found->second];
            existing.genNum = entry.genNum;
            existing.position = entry.position;
        }
        return;
    }
    loadIndex.emplace(entry.objNum, crt.size());
    crt.push_back(entry);
}

std::int64_t Document::CRTReadTrailerDic(const Object& trailer, std::int64_t& xrefStm)
{
    xrefStm = -1;
    const Dictionary& d = trailer.dictionary;
    if (!trailerRead) {
        if (catalogObjNum == 0 && !directCatalog) {
            if (const ConstObjectPtr root = d.Get("Root")) {
                // Some writers put the catalog itself into the trailer;
                // other readers take it as it stands.
                if (root->type == OBJ_DICTIONARY && !strict)
                    directCatalog = std::make_shared<Object>(*root);
                else if (root->type != OBJ_REFERENCE)
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
                else {
                    catalogObjNum = root->objNum;
                    catalogGenNum = root->genNum;
                }
            }
        }
        // Only a hint for the tolerant checks: a value that does not read
        // is none.
        if (const ConstObjectPtr size = d.Get("Size")) {
            try {
                if (size->type == OBJ_NUMERIC && size->ToInt() > 0)
                    tableSize = static_cast<std::uint64_t>(size->ToInt());
            } catch (const Error& e) {
                // A /Size that does not read leaves tableSize unknown: the
                // checks go without the hint. Machine failures pass.
                RethrowMachineFailure(e);
            }
        }
        if (!encrypt) {
            if (const ConstObjectPtr value = d.Get("Encrypt")) {
                if (!CheckTrailerEncrypt(value))
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
                if (value->type == OBJ_REFERENCE)
                    AddStructural(value->objNum);
                encrypt = std::make_shared<Object>(*value);
            }
        }
        if (docInfoObjNum == 0) {
            if (const ConstObjectPtr info = d.Get("Info")) {
                if (info->type == OBJ_REFERENCE) {
                    docInfoObjNum = info->objNum;
                    docInfoGenNum = info->genNum;
                } else if (strict) {
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
                }
            }
        }
        if (id0.empty()) {
            const ConstObjectPtr id = d.Get("ID");
            if (id) {
                if (CheckTrailerID(id)) {
                    id0 = id->array[0]->value;
                    id1 = id->array[1]->value;
                    // Only the first identifier enters the key; an empty
                    // second one is given the first's value, so that saves
                    // write a whole pair, and an empty first one means none.
                    if (id0.empty())
                        id1.clear();
                    else if (id1.empty())
                        id1 = id0;
                } else if (strict) {
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
                }
            }
        }
        trailerRead = true;
    }

    std::int64_t prev = -1;
    if (const ConstObjectPtr value = d.Get("Prev")) {
        if (value->type == OBJ_NUMERIC)
            prev = value->ToInt();
        else if (strict)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    }
    if (const ConstObjectPtr value = d.Get("XRefStm")) {
        if (value->type == OBJ_NUMERIC)
            xrefStm = value->ToInt();
        else if (strict)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    }
    return prev;
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
