// CMap entries, the indexes the look-ups search, and the reading of CMap
// texts: embedded streams, predefined files of the "CMaps" folder and the
// three built-in CMaps.

#include "DOD/DAL/Helpers/CMap.h"

#include "DOD/COS/Object.h"
#include "DOD/COS/ReaderWriter.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/IO/ConstMemBuffer.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/File.h"
#include "DOD/Util/MachineFailure.h"
#include "DOD/Util/Path.h"

#include <algorithm>
#include <cstring>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

// Packs byte pairs into 16-bit units, high byte first: 41 42 43 gives 0x4142 and then 0x0043, and
// a lone byte 41 gives 0x0041. The casts to unsigned char matter where char is signed, because a
// byte such as E9 would otherwise sign-extend and spoil the high half of the unit.
Util::U16String ToUnits(const Std::String& bytes)
{
    Util::U16String units;
    units.reserve((bytes.size() + 1) / 2);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                              static_cast<unsigned char>(bytes[i + 1])));
    if (i < bytes.size())
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])));
    return units;
}

// The code as an unsigned big-endian number; the caller keeps it to 8 bytes.
std::uint64_t CodeValue(const Std::String& code, std::size_t length)
{
    // Leading zero bytes leave no trace in the number: <41> and <0041> both give 0x41. The indexes
    // below therefore keep a separate table for each code length and never compare values across
    // lengths.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < length; ++i)
        value = (value << 8) | static_cast<unsigned char>(code[i]);
    return value;
}

} // namespace

// --- Entries -------------------------------------------------------------------

CSChar::CSChar(Std::String code) : m_code(std::move(code))
{
    // CodeIndex::Build uses the code's size minus one as an array index, so an empty code must
    // never get past this constructor.
    if (m_code.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

BFChar::BFChar(Std::String code, const Std::String& destination) : CSChar(std::move(code))
{
    if (destination.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_unicode = ToUnits(destination);
}

CIDChar::CIDChar(Std::String code, CID cid) : CSChar(std::move(code)), m_cid(cid) {}

// The lengths are compared first so that the loop can index both strings by the same i. The order
// is checked byte by byte, not on the whole number: <8180> to <8240> is refused because 40 is
// below 80 in the second place. ReadCodeSpace relies on this case having its own error code, the
// one kind of entry it may skip.
CSRange::CSRange(Std::String low, Std::String high) : m_low(std::move(low)), m_high(std::move(high))
{
    if (m_low.empty() || m_low.size() != m_high.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (std::size_t i = 0; i < m_low.size(); ++i)
        if (static_cast<unsigned char>(m_high[i]) < static_cast<unsigned char>(m_low[i]))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
}

bool CSRange::ContainsStart(const Std::String& codes) const
{
    const std::size_t n = m_low.size();
    if (codes.size() < n)
        return false;
    // Each byte is tested on its own, so a range is a box and not an interval of numbers: <8140>
    // to <9FFC> holds <8240> but not <8230>, although 0x8230 lies between the two ends. Bytes
    // after the range's length are ignored.
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(codes[i]);
        if (c < static_cast<unsigned char>(m_low[i]) || c > static_cast<unsigned char>(m_high[i]))
            return false;
    }
    return true;
}

BFRange::BFRange(Std::String low, Std::String high, const Std::String& destination)
    : CSRange(std::move(low), std::move(high))
{
    // At least one unit must exist, because BuildIndexes changes the last unit of this value to
    // form its key.
    if (destination.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_first = ToUnits(destination);
}

// CSRange has already checked the two codes, so no byte difference here is negative. With <8140>
// to <817E> and first CID 633, the offset is 0x3E, which is 62, and the last CID is 695.
CIDRange::CIDRange(Std::String low, Std::String high, CID first)
    : CSRange(std::move(low), std::move(high)), m_first(first)
{
    CID offset = 0;
    for (std::size_t i = 0; i < Length(); ++i)
        offset = (offset << 8) |
                 static_cast<CID>(static_cast<unsigned char>(High()[i]) - static_cast<unsigned char>(Low()[i]));
    m_last = m_first + offset;
}

// The code must lie in the range, since a byte below its low byte would give a negative difference
// and corrupt the bits above it. Each step of the second-last byte is worth 256 CIDs, however few
// values the last byte may take: in a range starting at <8140>, <8240> has offset 256.
CID CIDRange::CidOf(const Std::String& codes) const
{
    CID offset = 0;
    for (std::size_t i = 0; i < Length(); ++i)
        offset = (offset << 8) |
                 static_cast<CID>(static_cast<unsigned char>(codes[i]) - static_cast<unsigned char>(Low()[i]));
    return m_first + offset;
}

void AdjustCode(Std::String& code, std::uint32_t value)
{
    if (code.size() > 8)
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, static_cast<std::int64_t>(code.size()));
    // The sum is done on the number and written back from the last byte, so carries cross bytes:
    // <00FF> plus 1 becomes <0100>, and <FF> plus 1 becomes <00>. The length limit above exists
    // because the value must fit 64 bits.
    std::uint64_t sum = CodeValue(code, code.size()) + value;
    for (std::size_t i = code.size(); i-- > 0;) {
        code[i] = static_cast<char>(sum & 0xFF);
        sum >>= 8;
    }
}

// --- Indexes -------------------------------------------------------------------

namespace Detail {

// The codes are given by pointer, and the pointers to those over 8 bytes are kept. The strings
// must stay where they are until the next Build, so the list that owns them must not grow or
// change in between.
void CodeIndex::Build(const std::vector<const Std::String*>& codes)
{
    for (auto& map : m_byLength)
        map.clear();
    m_lengths = 0;
    m_long.clear();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const Std::String& code = *codes[i];
        if (code.size() > 8) {
            m_long.emplace_back(i, &code);
            continue;
        }
        // emplace leaves an existing key alone, so a code that appears twice keeps its first
        // position, as a search in text order would.
        m_byLength[code.size() - 1].emplace(CodeValue(code, code.size()), i);
        m_lengths = static_cast<std::uint8_t>(m_lengths | (1u << (code.size() - 1)));
    }
}

// Tries each prefix length once and keeps the smallest position found, because text order decides
// and not length. With <4142> at position 0 and <41> at position 1, the bytes 41 42 first find
// position 1 and then replace it with 0. The bits of m_lengths spare the hash look-up for lengths
// that do not occur.
std::size_t CodeIndex::FindPrefix(const Std::String& codes, std::size_t length) const
{
    std::size_t best = Std::String::npos;
    const std::size_t most = std::min<std::size_t>(codes.size(), 8);
    std::uint64_t value = 0;
    for (std::size_t n = 1; n <= most; ++n) {
        value = (value << 8) | static_cast<unsigned char>(codes[n - 1]);
        if (!(m_lengths & (1u << (n - 1))) || (length != 0 && n != length))
            continue;
        const auto found = m_byLength[n - 1].find(value);
        if (found != m_byLength[n - 1].end() && found->second < best)
            best = found->second;
    }
    // Positions in this list ascend, so once one is not below the best answer no later one can
    // win. When `codes` is shorter than the entry, the comparison sees strings of different length
    // and fails.
    for (const auto& entry : m_long) {
        if (entry.first >= best)
            break;
        const Std::String& code = *entry.second;
        if ((length == 0 || code.size() == length) && codes.compare(0, code.size(), code) == 0)
            best = entry.first;
    }
    return best;
}

std::size_t CodeIndex::FindExact(const Std::String& code) const
{
    // A length of 0 would mean "any length" to FindPrefix. For other codes, a prefix as long as
    // the whole code can only be the code itself.
    if (code.empty())
        return Std::String::npos;
    return FindPrefix(code, code.size());
}

// Keeps the pointers themselves, since Find goes back to the ranges for the byte test. The owning
// vector must therefore be complete before this call and unchanged while the index is in use.
void RangeIndex::Build(const std::vector<const CSRange*>& ranges)
{
    m_ranges = ranges;
    m_long.clear();
    std::vector<std::size_t> byLength[8];
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const std::size_t n = ranges[i]->Length();
        if (n > 8)
            m_long.push_back(i);
        else
            byLength[n - 1].push_back(i);
    }
    for (std::size_t n = 0; n < 8; ++n) {
        std::vector<std::size_t>& order = byLength[n];
        const auto low = [&](std::size_t i) { return CodeValue(ranges[i]->Low(), n + 1); };
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
        Sorted& sorted = m_byLength[n];
        sorted = Sorted();
        // Running maximum of the high codes, in order of the low codes. For ranges 00-50, 10-20
        // and 30-40 it is 50, 50, 50, which tells Find that an earlier, wider range may still hold
        // a value the nearer ones miss.
        std::uint64_t maxHigh = 0;
        for (std::size_t i : order) {
            maxHigh = std::max(maxHigh, CodeValue(ranges[i]->High(), n + 1));
            sorted.low.push_back(low(i));
            sorted.maxHigh.push_back(maxHigh);
            sorted.position.push_back(i);
        }
    }
}

std::size_t RangeIndex::Find(const Std::String& codes) const
{
    std::size_t best = Std::String::npos;
    const std::size_t most = std::min<std::size_t>(codes.size(), 8);
    std::uint64_t value = 0;
    for (std::size_t n = 1; n <= most; ++n) {
        value = (value << 8) | static_cast<unsigned char>(codes[n - 1]);
        const Sorted& sorted = m_byLength[n - 1];
        if (sorted.low.empty())
            continue;
        // Every range that holds the code has its low code at or below it and
        // its high code at or above it; walk down from the last such low code
        // while some range so far could still reach the value.
        std::size_t k = static_cast<std::size_t>(std::upper_bound(sorted.low.begin(), sorted.low.end(), value) -
                                                 sorted.low.begin());
        // With those three ranges and the value 45, the walk rejects 30-40 and 10-20 and then
        // finds 00-50. It stops once the maximum falls below the value, as nothing further down
        // can reach it, or once position 0 is found, as nothing comes before it. The numeric
        // bounds only pick candidates; ContainsStart decides, byte by byte.
        while (best != 0 && k-- > 0 && sorted.maxHigh[k] >= value) {
            const std::size_t position = sorted.position[k];
            if (position < best && m_ranges[position]->ContainsStart(codes))
                best = position;
        }
    }
    for (std::size_t position : m_long) {
        if (position >= best)
            break;
        if (m_ranges[position]->ContainsStart(codes))
            best = position;
    }
    return best;
}

} // namespace Detail

// --- Reading CMap texts ----------------------------------------------------------

// The predefined CMaps being loaded through "usecmap", outermost first.
struct BasicCMap::LoadChain {
    // One list serves a whole nested load: each public load makes it and passes it by reference to
    // every base loaded on the way.
    std::vector<Std::String> names;

    // Inside the CMap `name` while it lives, however its load ends.
    class Inside {
    public:
        // ERR_PDF_STRUCTURE when the chain is already inside `name` or would
        // grow too deep.
        Inside(LoadChain& chain, const Std::String& name) : m_chain(chain), m_size(chain.names.size())
        {
            // Tested before the name is added. A constructor that throws gets no destructor call,
            // so the chain must still be unchanged at this point.
            if (m_size >= kMaxUseCMapDepth ||
                std::find(chain.names.begin(), chain.names.end(), name) != chain.names.end())
                throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
            chain.names.push_back(name);
        }
        // Cuts the list back to its length on entry, also when an exception is passing through, so
        // a base that fails to load does not stay listed as open.
        ~Inside() { m_chain.names.resize(m_size); }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        LoadChain& m_chain;
        std::size_t m_size;
    };
};

namespace {

// Steps through the top-level objects of a CMap text.
class Scanner {
public:
    Scanner(IO::Stream::Ptr stream, std::int64_t from) : m_reader(std::move(stream), nullptr, PDF_VERSION_1_7, false)
    {
        m_reader.SetReadPos(from);
    }
    COS::ObjectPtr Next() { return m_reader.ReadObject(false, false); }

private:
    COS::ReaderWriter m_reader;
};

// Compares the text and leaves out only arrays, dictionaries and streams, so a name matches as
// well as a bare keyword. EncodingCMap::LoadIn depends on this to recognise /WMode.
bool Is(const COS::ObjectPtr& object, const char* text)
{
    return object->value == text && object->type != COS::OBJ_ARRAY && object->type != COS::OBJ_DICTIONARY &&
           object->type != COS::OBJ_STREAM;
}

// Reads a code-space section into `ranges`.
void ReadCodeSpace(Scanner& scanner, std::vector<CSRange>& ranges, bool skipBad)
{
    for (;;) {
        COS::ObjectPtr low = scanner.Next();
        if (Is(low, "endcodespacerange"))
            return;
        COS::ObjectPtr high = scanner.Next();
        // Codes of two lengths end the section; what is left of it is read
        // at the top level, where it matches nothing.
        if (low->value.size() != high->value.size())
            return;
        try {
            ranges.emplace_back(low->value, high->value);
        } catch (const Error& e) {
            // Only reversed bytes can be skipped. Two empty codes have equal lengths, reach the
            // constructor and raise ERR_WRONG_PARAM, which leaves here even when skipBad is set.
            if (!skipBad || e.Code() != ERR_PDF_SYNTAX)
                throw;
        }
    }
}

// Works on a copy and adds the new entry to it, so the original cause stays in the error beneath
// the damage entry. CORVANTA_HERE supplies both the function and the line argument at the calls.
[[noreturn]] void ThrowDamaged(const Error& caught, const char* function, unsigned line)
{
    Error error(caught);
    error.Push(Error(ERR_PDF_RESOURCE_DAMAGED, function, line));
    throw error;
}

// A single range from 0 over all two-byte codes makes the text value equal the code: <0041> gives
// U+0041.
const char kAdobeIdentityUCS2[] = R"(%!PS-Adobe-3.0 Resource-CMap
/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/CIDSystemInfo 3 dict dup begin
  /Registry (Adobe) def
  /Ordering (Adobe_Identity_0) def
  /Supplement 0 def
end def
/CMapName /Adobe-Identity-UCS2 def
/CMapType 2 def
1 begincodespacerange
<0000> <FFFF>
endcodespacerange
1 beginbfrange
<0000> <FFFF> <0000>
endbfrange
endcmap
CMapName currentdict /CMap defineresource pop
end
end
)";

// The range starts at CID 0, so a two-byte code is its own CID: <1234> gives CID 4660.
const char kIdentityH[] = R"(%!PS-Adobe-3.0 Resource-CMap
/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/CIDSystemInfo 3 dict dup begin
  /Registry (Adobe) def
  /Ordering (Identity) def
  /Supplement 0 def
end def
/CMapName /Identity-H def
/CMapVersion 1.000 def
/CMapType 1 def
/WMode 0 def
1 begincodespacerange
<0000> <FFFF>
endcodespacerange
1 begincidrange
<0000> <FFFF> 0
endcidrange
endcmap
CMapName currentdict /CMap defineresource pop
end
end
)";

// Has no sections of its own; code space and CIDs come from Identity-H, loaded as its base by
// "usecmap". WMode has to be stated here because the writing mode is not taken from a base.
const char kIdentityV[] = R"(%!PS-Adobe-3.0 Resource-CMap
/CIDInit /ProcSet findresource begin
12 dict begin
begincmap
/Identity-H usecmap
/CIDSystemInfo 3 dict dup begin
  /Registry (Adobe) def
  /Ordering (Identity) def
  /Supplement 0 def
end def
/CMapName /Identity-V def
/CMapVersion 1.000 def
/CMapType 1 def
/WMode 1 def
endcmap
CMapName currentdict /CMap defineresource pop
end
end
)";

// Each table ends with a null pair, which stops the loop in OpenStandard. The tables are separate
// for the two uses, so asking a Unicode CMap for "Identity-H" finds no built-in text and goes on
// to the folder.
const char* const kUnicodeBuiltIns[][2] = {{"Adobe-Identity-UCS2", kAdobeIdentityUCS2}, {nullptr, nullptr}};
const char* const kEncodingBuiltIns[][2] = {{"Identity-H", kIdentityH}, {"Identity-V", kIdentityV}, {nullptr, nullptr}};

} // namespace

// Built-in names are tried first, so a file of the same name is never opened. The text of a file
// is placed in `keep`, which the caller holds until its load has ended; for a built-in text, a
// static array, `keep` stays null.
IO::Stream::Ptr BasicCMap::OpenStandard(const Std::String& name, const char* const (*builtIns)[2],
                                        std::shared_ptr<Std::String>& keep)
{
    if (name.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // CMap names are ASCII in practice; they reach the file system as they
    // are.
    for (auto entry = builtIns; (*entry)[0]; ++entry)
        if (name == (*entry)[0])
            return std::make_shared<IO::ConstMemBuffer>((*entry)[1], std::strlen((*entry)[1]));
    if (name.find('/') != Std::String::npos || name == ".." || name == "." || name.find('\0') != Std::String::npos)
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    const Util::U8String path = Util::U8String("CMaps") + g_DirDelimiterU8 + name;
    for (bool askHandler : {false, true}) {
        try {
            IO::File file(GetResourceFullPath(path, askHandler), false, true);
            keep = std::make_shared<Std::String>();
            const IO::int64 length = file.GetLength();
            if (length > 0)
                file.GetChars(0, static_cast<std::size_t>(length), *keep);
            if (keep->empty())
                throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
            return std::make_shared<IO::ConstStringBuffer>(*keep);
        } catch (const Error& e) {
            // The empty-file error above is thrown inside this try and must pass, or an existing
            // but empty file would be reported as not found. Other errors lead to the next round
            // and, after the second, to ERR_OBJECT_NOT_FOUND.
            if (e.Code() == ERR_PDF_RESOURCE_DAMAGED)
                throw;
        }
    }
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

// --- Unicode CMaps -----------------------------------------------------------------

void UnicodeCMapBase::Parse(IO::Stream::Ptr stream, std::int64_t from,
                            const std::function<void(const Std::String&)>& useCMap, bool skipBadCodeSpace)
{
    // A parse that failed midway leaves its entries behind, and LoadDamaged then parses the same
    // text into the same object. Without clearing, those entries would be there twice.
    m_codeSpace.clear();
    m_chars.clear();
    m_ranges.clear();
    Scanner scanner(std::move(stream), from);
    COS::ObjectPtr previous;
    for (;;) {
        COS::ObjectPtr object = scanner.Next();
        // The operand comes before the operator, as in "/Identity-H usecmap", so the name is found
        // in the object read just before. `previous` is null until the first object has been
        // handled.
        if (useCMap && Is(object, "usecmap") && previous && previous->type == COS::OBJ_NAME)
            useCMap(previous->value);
        if (Is(object, "endcmap"))
            break;
        if (Is(object, "begincodespacerange")) {
            ReadCodeSpace(scanner, m_codeSpace, skipBadCodeSpace);
        } else if (Is(object, "beginbfchar")) {
            for (;;) {
                COS::ObjectPtr code = scanner.Next();
                if (Is(code, "endbfchar"))
                    break;
                COS::ObjectPtr destination = scanner.Next();
                // A code mapped to nothing stays unmapped.
                if (!destination->value.empty())
                    m_chars.emplace_back(code->value, destination->value);
            }
        } else if (Is(object, "beginbfrange")) {
            for (;;) {
                COS::ObjectPtr low = scanner.Next();
                if (Is(low, "endbfrange"))
                    break;
                COS::ObjectPtr high = scanner.Next();
                COS::ObjectPtr destination = scanner.Next();
                // The destination is read before this test, so the whole entry is consumed when
                // unequal lengths end the section. Entries that follow are then read at the top
                // level, where they match no keyword.
                if (low->value.size() != high->value.size())
                    break;
                if (destination->type == COS::OBJ_ARRAY) {
                    // The array form gives each code its own text: <0010> <0012> [<0041> <0042>
                    // <0043>] becomes three single mappings, 0010 to A, 0011 to B and 0012 to C.
                    // An empty element leaves its code unmapped but still counts as a step.
                    // Surplus elements are dropped at the high code, and a short array leaves the
                    // remaining codes unmapped.
                    Std::String code = low->value;
                    for (std::size_t i = 0; i < destination->array.Size(); ++i) {
                        if (!destination->array[i]->value.empty())
                            m_chars.emplace_back(code, destination->array[i]->value);
                        if (code == high->value)
                            break;
                        AdjustCode(code, 1);
                    }
                } else {
                    m_ranges.emplace_back(low->value, high->value, destination->value);
                }
            }
        } else {
            previous = object;
            continue;
        }
        // A section's begin keyword is the previous object after it.
        previous = object;
    }
    // Must come last: the indexes hold pointers into the entry vectors, and any further growth
    // could move the elements.
    BuildIndexes();
}

void UnicodeCMapBase::BuildIndexes()
{
    std::vector<const Std::String*> codes;
    codes.reserve(m_chars.size());
    m_unicodeIndex.clear();
    for (std::size_t i = 0; i < m_chars.size(); ++i) {
        codes.push_back(&m_chars[i].Code());
        // When several codes give the same text, emplace keeps the first one, so the way back from
        // text to code follows text order too.
        m_unicodeIndex.emplace(m_chars[i].Unicode(), i);
    }
    m_charIndex.Build(codes);
    std::vector<const CSRange*> ranges;
    ranges.reserve(m_ranges.size());
    m_rangeUnicodeIndex.clear();
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        ranges.push_back(&m_ranges[i]);
        Util::U16String key = m_ranges[i].FirstUnicode();
        // Ranges are grouped by blocks of 256 values: one starting at U+4E8C is filed under
        // U+4E00. Positions within a group ascend because they are added in text order.
        key.back() = static_cast<char16_t>(key.back() & 0xFF00);
        m_rangeUnicodeIndex[key].push_back(i);
    }
    m_rangeIndex.Build(ranges);
    ranges.clear();
    for (const CSRange& range : m_codeSpace)
        ranges.push_back(&range);
    m_codeSpaceIndex.Build(ranges);
}

void ToUnicodeCMap::Load(IO::Stream::Ptr stream)
{
    LoadChain chain;
    LoadIn(std::move(stream), chain);
}

// The stream is handed to Parse as a copy, because the catch block needs it for the second
// reading. Errors that RethrowMachineFailure lets through, among them a base that cannot be
// loaded, lead to LoadDamaged, which ignores "usecmap"; this text can then still be read without
// that base.
void ToUnicodeCMap::LoadIn(IO::Stream::Ptr stream, LoadChain& chain)
{
    try {
        Parse(
            stream, 0,
            [&](const Std::String& name) {
                auto base = std::make_shared<ToUnicodeCMap>();
                base->LoadStandardIn(name, chain);
                // Assigned only after the base has loaded completely, so a failed one never
                // becomes m_base.
                m_base = std::move(base);
            },
            true);
    } catch (const Error& caught) {
        RethrowMachineFailure(caught);
        LoadDamaged(std::move(stream));
    }
}

void ToUnicodeCMap::LoadDamaged(IO::Stream::Ptr stream)
{
    try {
        if (!stream)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        // Takes the earliest of the three keywords so that no section is passed over: with
        // beginbfchar at 250 and begincodespacerange at 300, reading starts at 250.
        std::int64_t first = -1;
        for (const char* keyword : {"begincodespacerange", "beginbfchar", "beginbfrange"}) {
            const std::int64_t at = stream->FindString(keyword, 0, -1, IO::InputStream::Forward);
            if (at >= 0 && (first < 0 || at < first))
                first = at;
        }
        if (first < 0) {
            // Parse, which would clear these, is not reached on this path, and the failed first
            // reading may have left entries in them.
            m_codeSpace.clear();
            m_chars.clear();
            m_ranges.clear();
            throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
        }
        Parse(stream, first, nullptr, false);
    } catch (const Error& e) {
        // The error raised above for a text without sections already says "damaged" and stands
        // alone, so it goes out unchanged. Anything else gets the damage entry added.
        if (e.Code() == ERR_PDF_RESOURCE_DAMAGED && e.count == 1)
            throw;
        ThrowDamaged(e, CORVANTA_HERE);
    }
}

void ToUnicodeCMap::LoadStandard(const Std::String& name)
{
    LoadChain chain;
    LoadStandardIn(name, chain);
}

void ToUnicodeCMap::LoadStandardIn(const Std::String& name, LoadChain& chain)
{
    std::shared_ptr<Std::String> keep;
    IO::Stream::Ptr stream = OpenStandard(name, kUnicodeBuiltIns, keep);
    // The name is on the chain only while its text is being read. If A uses B and B uses A, the
    // second A finds itself listed and throws into the reading of B; B is then reread without
    // "usecmap" and still becomes A's base. The throw happens outside the inner LoadIn, as does a
    // failure to find the file.
    LoadChain::Inside inside(chain, name);
    LoadIn(stream, chain);
}

void ToUnicodeCMap::LoadEmbedded(const Std::String& data)
{
    Load(std::make_shared<IO::ConstStringBuffer>(data));
}

void CIDToUnicodeCMap::Load(IO::Stream::Ptr stream)
{
    LoadChain chain;
    LoadIn(std::move(stream), chain);
}

// Unlike ToUnicodeCMap there is no second reading: a bad code-space entry, a base that cannot be
// loaded or a "usecmap" loop fails the whole load.
void CIDToUnicodeCMap::LoadIn(IO::Stream::Ptr stream, LoadChain& chain)
{
    try {
        if (!stream)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        Parse(
            stream, 0,
            [&](const Std::String& name) {
                auto base = std::make_shared<CIDToUnicodeCMap>();
                base->LoadStandardIn(name, chain);
                m_base = std::move(base);
            },
            false);
    } catch (const Error& e) {
        ThrowDamaged(e, CORVANTA_HERE);
    }
}

void CIDToUnicodeCMap::LoadStandard(const Std::String& name)
{
    LoadChain chain;
    LoadStandardIn(name, chain);
}

void CIDToUnicodeCMap::LoadStandard(const Std::String& registry, const Std::String& ordering)
{
    // Parts that join to "Adobe-Identity-UCS2" get the built-in text; other pairs need a file of
    // the joined name.
    LoadStandard(registry + "-" + ordering + "-UCS2");
}

void CIDToUnicodeCMap::LoadStandardIn(const Std::String& name, LoadChain& chain)
{
    std::shared_ptr<Std::String> keep;
    IO::Stream::Ptr stream = OpenStandard(name, kUnicodeBuiltIns, keep);
    LoadChain::Inside inside(chain, name);
    LoadIn(stream, chain);
}

// --- Encoding CMaps ----------------------------------------------------------------

void EncodingCMap::Load(IO::Stream::Ptr stream)
{
    LoadChain chain;
    LoadIn(std::move(stream), chain);
}

// Has its own loop instead of UnicodeCMapBase::Parse, since it also collects CIDSystemInfo, the
// writing mode and notdef ranges. The next object is read at the end of a round and not at the
// start, because the CIDSystemInfo branch may hand over an object it has already read.
void EncodingCMap::LoadIn(IO::Stream::Ptr stream, LoadChain& chain)
{
    m_codeSpace.clear();
    m_chars.clear();
    m_ranges.clear();
    m_notdefs.clear();
    try {
        if (!stream)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        Scanner scanner(stream, 0);
        COS::ObjectPtr previous;
        COS::ObjectPtr object = scanner.Next();
        for (;;) {
            if (Is(object, "usecmap") && previous && previous->type == COS::OBJ_NAME) {
                auto base = std::make_shared<EncodingCMap>();
                base->LoadStandardIn(previous->value, chain);
                m_base = std::move(base);
            }
            if (object->type == COS::OBJ_NAME && object->value == "CIDSystemInfo") {
                COS::ObjectPtr next = scanner.Next();
                // The dictionary form, << /Registry (..) /Ordering (..)
                // /Supplement n >>, alone or as the first of an array.
                COS::ConstObjectPtr info = next;
                if (next->type == COS::OBJ_ARRAY && next->array.Size() > 0)
                    info = next->array[0];
                if (info->type == COS::OBJ_DICTIONARY) {
                    const COS::ConstObjectPtr registry = info->dictionary.Get("Registry");
                    const COS::ConstObjectPtr ordering = info->dictionary.Get("Ordering");
                    const COS::ConstObjectPtr supplement = info->dictionary.Get("Supplement");
                    // A value that is absent or of another type leaves the field as it was and is
                    // not an error.
                    if (registry && registry->type == COS::OBJ_STRING)
                        m_registry = registry->value;
                    if (ordering && ordering->type == COS::OBJ_STRING)
                        m_ordering = ordering->value;
                    if (supplement && supplement->type == COS::OBJ_NUMERIC)
                        m_supplement = static_cast<std::int32_t>(supplement->ToInt());
                    previous = next;
                    object = scanner.Next();
                    continue;
                }
                // The PostScript form: 3 dict dup begin /Registry (..) def ... end.
                while (!Is(next, "end")) {
                    if (next->type == COS::OBJ_NAME &&
                        (next->value == "Registry" || next->value == "Ordering" || next->value == "Supplement")) {
                        const Std::String key = next->value;
                        next = scanner.Next();
                        if (key == "Supplement") {
                            if (next->type == COS::OBJ_NUMERIC)
                                m_supplement = static_cast<std::int32_t>(next->ToInt());
                        } else if (next->type == COS::OBJ_STRING) {
                            (key == "Registry" ? m_registry : m_ordering) = next->value;
                        }
                        // Goes round without reading on, so the object found in the value's place
                        // is examined itself. An "end" where a value was due still closes the
                        // block.
                        continue;
                    }
                    next = scanner.Next();
                }
                // The closing "end" takes the place of the current object; it matches no test
                // below and simply becomes the previous one.
                object = next;
            }
            if (Is(object, "endcmap"))
                break;
            if (Is(object, "WMode")) {
                COS::ObjectPtr mode = scanner.Next();
                // Zero means horizontal and any other number vertical. Without a number the mode
                // stays as it was, which is horizontal by default.
                if (mode->type == COS::OBJ_NUMERIC)
                    m_horizontal = mode->ToInt() == 0;
                previous = mode;
            } else if (Is(object, "begincodespacerange")) {
                ReadCodeSpace(scanner, m_codeSpace, false);
                previous = object;
            } else if (Is(object, "begincidchar")) {
                for (;;) {
                    COS::ObjectPtr code = scanner.Next();
                    if (Is(code, "endcidchar"))
                        break;
                    COS::ObjectPtr cid = scanner.Next();
                    m_chars.emplace_back(code->value, static_cast<CID>(cid->ToInt()));
                }
                previous = object;
            } else if (Is(object, "begincidrange") || Is(object, "beginnotdefrange")) {
                // Both kinds have the same three-part entries and differ only in the closing
                // keyword and the list they fill. As in the other sections, codes of two lengths
                // end the section after the full entry has been read.
                const bool notdef = Is(object, "beginnotdefrange");
                std::vector<CIDRange>& ranges = notdef ? m_notdefs : m_ranges;
                for (;;) {
                    COS::ObjectPtr low = scanner.Next();
                    if (Is(low, notdef ? "endnotdefrange" : "endcidrange"))
                        break;
                    COS::ObjectPtr high = scanner.Next();
                    COS::ObjectPtr cid = scanner.Next();
                    if (low->value.size() != high->value.size())
                        break;
                    ranges.emplace_back(low->value, high->value, static_cast<CID>(cid->ToInt()));
                }
                previous = object;
            } else {
                previous = object;
            }
            object = scanner.Next();
        }
    } catch (const Error& e) {
        ThrowDamaged(e, CORVANTA_HERE);
    }
    // Reached only when the whole text was read, since the catch block always throws. The vectors
    // are final from here on, as the pointers in the indexes require.
    BuildIndexes();
}

void EncodingCMap::BuildIndexes()
{
    std::vector<const Std::String*> codes;
    codes.reserve(m_chars.size());
    m_cidIndex.clear();
    for (std::size_t i = 0; i < m_chars.size(); ++i) {
        codes.push_back(&m_chars[i].Code());
        m_cidIndex.emplace(m_chars[i].Cid(), i);
    }
    m_charIndex.Build(codes);
    std::vector<const CSRange*> ranges;
    for (const CIDRange& range : m_ranges)
        ranges.push_back(&range);
    m_rangeIndex.Build(ranges);
    ranges.clear();
    m_notdefCidIndex.clear();
    for (std::size_t i = 0; i < m_notdefs.size(); ++i) {
        ranges.push_back(&m_notdefs[i]);
        // Notdef ranges are found by their first CID alone; LastCid plays no part in this map. The
        // first range with a given CID keeps its place.
        m_notdefCidIndex.emplace(m_notdefs[i].FirstCid(), i);
    }
    m_notdefIndex.Build(ranges);
    ranges.clear();
    for (const CSRange& range : m_codeSpace)
        ranges.push_back(&range);
    m_codeSpaceIndex.Build(ranges);

    m_rangesByCid.resize(m_ranges.size());
    for (std::size_t i = 0; i < m_ranges.size(); ++i)
        m_rangesByCid[i] = i;
    // A stable sort keeps ranges with the same first CID in text order. Positions are sorted and
    // not the ranges, because m_rangeIndex already points at them and GetCIDRanges shows them in
    // text order.
    std::stable_sort(m_rangesByCid.begin(), m_rangesByCid.end(),
                     [&](std::size_t a, std::size_t b) { return m_ranges[a].FirstCid() < m_ranges[b].FirstCid(); });
    m_maxLastCid.clear();
    CID maxLast = 0;
    for (std::size_t i : m_rangesByCid) {
        // The same running maximum as in RangeIndex::Build, here over CIDs. For ranges 1-500,
        // 10-20 and 30-40 it is 500 throughout, so a search for CID 45 going down from 30-40 knows
        // it must go on to 1-500.
        maxLast = std::max(maxLast, m_ranges[i].LastCid());
        m_maxLastCid.push_back(maxLast);
    }
}

void EncodingCMap::LoadStandard(const Std::String& name)
{
    LoadChain chain;
    LoadStandardIn(name, chain);
}

void EncodingCMap::LoadStandardIn(const Std::String& name, LoadChain& chain)
{
    std::shared_ptr<Std::String> keep;
    IO::Stream::Ptr stream = OpenStandard(name, kEncodingBuiltIns, keep);
    LoadChain::Inside inside(chain, name);
    LoadIn(stream, chain);
}

void EncodingCMap::LoadEmbedded(const Std::String& data)
{
    // The text is read to its end within this call and no member keeps the stream, so `data` need
    // not outlive it.
    Load(std::make_shared<IO::ConstStringBuffer>(data));
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
