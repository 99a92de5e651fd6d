#pragma once
// CMaps: character codes (byte strings taken from PDF text, high byte first)
// mapped to Unicode text (`ToUnicodeCMap`), CIDs mapped to Unicode text
// (`CIDToUnicodeCMap`, the predefined registry-ordering-UCS2 files), and
// character codes mapped to CIDs with a writing mode (`EncodingCMap`).
//
// A CMap is made empty, filled by one load (CMap text from a stream, a
// predefined CMap by name from the "CMaps" folder of the data directories,
// or one of the three built in: "Adobe-Identity-UCS2", "Identity-H",
// "Identity-V"), may then get a base CMap, and is only read afterwards. The
// reader is a token scanner over the PDF object reader that understands the
// CMap keywords and skips everything else. Entries keep their text order;
// the look-ups answer as a search of each entry list in text order would
// (the first entry that fits wins), through indexes built when a load ends.
// A look-up that this CMap cannot answer goes on to its base.
//
// A "usecmap" chain inside CMap texts that comes back to a CMap it is in,
// or runs deeper than kMaxUseCMapDepth, is damage. Nothing here locks:
// callers serialise the use of one CMap.

#include "DOD/IO/Stream.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvanta {
namespace DOD {

// The number of a glyph in a composite font's character collection.
using CID = std::uint32_t;

namespace DAL {
namespace Helpers {

// --- Entries -------------------------------------------------------------------

// A single code. ERR_WRONG_PARAM for an empty code.
class CSChar {
public:
    explicit CSChar(Std::String code);
    virtual ~CSChar() = default;
    const Std::String& Code() const { return m_code; }

private:
    Std::String m_code;
};

// A code and the Unicode text it stands for. The destination arrives as the
// bytes of a PDF string, read as UTF-16 two bytes at a time, high byte first;
// an odd last byte is a unit of its own. ERR_WRONG_PARAM for an empty one.
class BFChar : public CSChar {
public:
    BFChar(Std::String code, const Std::String& destination);
    const Util::U16String& Unicode() const { return m_unicode; }

private:
    Util::U16String m_unicode;
};

// A code and its CID. CID 0 (the notdef glyph) is a valid destination.
class CIDChar : public CSChar {
public:
    CIDChar(Std::String code, CID cid);
    CID Cid() const { return m_cid; }

private:
    CID m_cid;
};

// The codes whose every byte lies between the low and the high code's byte
// at that place. ERR_WRONG_PARAM for an empty code or codes of two lengths,
// ERR_PDF_SYNTAX for a high byte below its low byte.
class CSRange {
public:
    CSRange(Std::String low, Std::String high);
    virtual ~CSRange() = default;
    const Std::String& Low() const { return m_low; }
    const Std::String& High() const { return m_high; }
    std::size_t Length() const { return m_low.size(); }
    // Whether `codes` has at least Length() bytes and its first ones lie in
    // the range.
    bool ContainsStart(const Std::String& codes) const;

private:
    Std::String m_low;
    Std::String m_high;
};

// A range of codes whose Unicode values step the last unit of the first
// value.
class BFRange : public CSRange {
public:
    BFRange(Std::String low, Std::String high, const Std::String& destination);
    const Util::U16String& FirstUnicode() const { return m_first; }

    // The text of a code of the range: the first value with its last unit
    // stepped by the code's offset, over the last two bytes, modulo 65536.
    void CharCode2Unicode(const Std::String& code, Util::U16String& result) const;
    // The code whose text `text` starts with; ERR_OUT_OF_RANGE when no code
    // of the range gives it.
    void Unicode2CharCode(const Util::U16String& text, Std::String& code) const;
    // Whether Unicode2CharCode answers for `text`.
    bool CoversUnicode(const Util::U16String& text) const;

private:
    Util::U16String m_first;
};

// A range of codes mapped to consecutive CIDs, byte differences read as one
// number high byte first.
class CIDRange : public CSRange {
public:
    CIDRange(Std::String low, Std::String high, CID first);
    CID FirstCid() const { return m_first; }
    CID LastCid() const { return m_last; }
    // The CID of a code the range contains.
    CID CidOf(const Std::String& codes) const;

private:
    CID m_first;
    CID m_last;
};

// Adds `value` to `code` read as an unsigned big-endian number, keeping its
// length (a carry beyond it is dropped). ERR_NOT_IMPLEMENTED, with the
// length as secondary code, for a code longer than 8 bytes.
void AdjustCode(Std::String& code, std::uint32_t value);

namespace Detail {

// First-match search over single codes in text order, by value.
class CodeIndex {
public:
    void Build(const std::vector<const Std::String*>& codes);
    // The text-order position of the first code that is a prefix of `codes`
    // (and exactly `length` bytes long when `length` is not 0); npos if none.
    std::size_t FindPrefix(const Std::String& codes, std::size_t length = 0) const;
    // The position of the first code equal to `code`; npos if none.
    std::size_t FindExact(const Std::String& code) const;

private:
    // Per code length 1 to 8: value to first position.
    std::unordered_map<std::uint64_t, std::size_t> m_byLength[8];
    std::uint8_t m_lengths = 0; // bit n-1 set when codes of n bytes exist
    // Codes longer than 8 bytes, searched in order.
    std::vector<std::pair<std::size_t, const Std::String*>> m_long;
};

// First-match search over code ranges in text order, through the ranges of
// each code length ordered by their low code.
class RangeIndex {
public:
    void Build(const std::vector<const CSRange*>& ranges);
    // The text-order position of the first range containing the start of
    // `codes`; npos if none.
    std::size_t Find(const Std::String& codes) const;

private:
    struct Sorted {
        std::vector<std::uint64_t> low;     // ascending
        std::vector<std::uint64_t> maxHigh; // highest high among low[0..i]
        std::vector<std::size_t> position;  // text order
    };
    Sorted m_byLength[8];
    std::vector<std::size_t> m_long;
    std::vector<const CSRange*> m_ranges;
};

} // namespace Detail

// --- CMaps ---------------------------------------------------------------------

class BasicCMap {
public:
    virtual ~BasicCMap() = default;

    // "usecmap" chains deeper than this are damage.
    static constexpr std::size_t kMaxUseCMapDepth = 16;

    const std::vector<CSRange>& GetCodeSpaceRanges() const { return m_codeSpace; }
    // The CIDSystemInfo (read by encoding CMaps only).
    const Std::String& GetRegistry() const { return m_registry; }
    const Std::String& GetOrdering() const { return m_ordering; }
    std::int32_t GetSupplement() const { return m_supplement; }

protected:
    struct LoadChain;

    std::vector<CSRange> m_codeSpace;
    Detail::RangeIndex m_codeSpaceIndex;
    Std::String m_registry;
    Std::String m_ordering;
    std::int32_t m_supplement = 0;

    // The CMap text of a predefined CMap: built in, or the file of the
    // "CMaps" folder (looked up in the data directories, then through the
    // missing-resource handler). ERR_WRONG_PARAM for an empty name,
    // ERR_OBJECT_NOT_FOUND when it is nowhere or the name could leave the
    // folder. `builtIns` lists name and text pairs, null-terminated.
    static IO::Stream::Ptr OpenStandard(const Std::String& name, const char* const (*builtIns)[2],
                                        std::shared_ptr<Std::String>& keep);
};

// The entries shared by the two Unicode kinds: character mappings ("bfchar"
// and the array form of "bfrange") and range mappings, searched as one.
class UnicodeCMapBase : public BasicCMap {
public:
    const std::vector<BFChar>& GetCharMappings() const { return m_chars; }
    const std::vector<BFRange>& GetRangeMappings() const { return m_ranges; }

protected:
    std::vector<BFChar> m_chars;
    std::vector<BFRange> m_ranges;
    Detail::CodeIndex m_charIndex;
    Detail::RangeIndex m_rangeIndex;
    // Text of each character mapping to its first position; ranges by their
    // first value without the low byte of its last unit.
    std::unordered_map<Util::U16String, std::size_t> m_unicodeIndex;
    std::unordered_map<Util::U16String, std::vector<std::size_t>> m_rangeUnicodeIndex;

    // Reads the sections from the reader's position. `useCMap` (null when
    // "usecmap" is not recognised) loads the named base. With
    // `skipBadCodeSpace`, a code-space entry whose high byte is below its low
    // byte is left out instead of failing the load.
    void Parse(IO::Stream::Ptr stream, std::int64_t from, const std::function<void(const Std::String&)>& useCMap,
               bool skipBadCodeSpace);
    void BuildIndexes();
    // Size of the code at the start of `codes` from this CMap's own entries;
    // 0 when they do not answer.
    std::size_t OwnCharCodeSize(const Std::String& codes) const;
    // 1: answered; 0: not here, ask the base; -1: in the code space, unmapped.
    int OwnCharCode2Unicode(const Std::String& codes, std::size_t& length, Util::U16String& result) const;
    // Whether this CMap's own mappings give the code of `text`.
    bool OwnUnicode2CharCode(const Util::U16String& text, std::size_t& used, Std::String& code) const;
};

// Code to Unicode text, from a font's /ToUnicode stream or a predefined
// Unicode CMap.
class ToUnicodeCMap : public UnicodeCMapBase {
public:
    using Ptr = std::shared_ptr<ToUnicodeCMap>;
    using ConstPtr = std::shared_ptr<const ToUnicodeCMap>;

    // Reads the CMap text from position 0; a text that fails is read again
    // by LoadDamaged.
    void Load(IO::Stream::Ptr stream);
    // Reads from the first section keyword on, skipping a broken header
    // ("usecmap" is not followed). ERR_PDF_RESOURCE_DAMAGED when there is
    // none; any failure gets an ERR_PDF_RESOURCE_DAMAGED entry on top.
    void LoadDamaged(IO::Stream::Ptr stream);
    void LoadStandard(const Std::String& name);
    // Load over a stream's data (a /ToUnicode stream's decoded text); the
    // stream's dictionary is not read here.
    void LoadEmbedded(const Std::String& data);
    void SetBaseCMap(Ptr base) { m_base = std::move(base); }
    const Ptr& GetBaseCMap() const { return m_base; }

    // The byte length of the code at the start of `codes`.
    std::size_t GetCharCodeSize(const Std::String& codes) const;
    // `length`: in, 0 or the expected length of a single-code mapping; out,
    // the length used. ERR_CANNOT_MAP_CHARACTER for a code no map answers.
    void CharCode2Unicode(const Std::String& codes, std::size_t& length, Util::U16String& result) const;
    // The same, but false (with `result` empty) where CharCode2Unicode gives
    // ERR_CANNOT_MAP_CHARACTER; its other errors are thrown alike.
    bool FindCharCode2Unicode(const Std::String& codes, std::size_t& length, Util::U16String& result) const;
    void Unicode2CharCode(const Util::U16String& text, std::size_t& used, Std::String& code) const;

private:
    Ptr m_base;

    void LoadIn(IO::Stream::Ptr stream, LoadChain& chain);
    void LoadStandardIn(const Std::String& name, LoadChain& chain);
};

// CID to Unicode text, from a predefined registry-ordering-UCS2 CMap.
class CIDToUnicodeCMap : public UnicodeCMapBase {
public:
    using Ptr = std::shared_ptr<CIDToUnicodeCMap>;
    using ConstPtr = std::shared_ptr<const CIDToUnicodeCMap>;

    // Reads the CMap text; any failure gets an ERR_PDF_RESOURCE_DAMAGED
    // entry on top.
    void Load(IO::Stream::Ptr stream);
    void LoadStandard(const Std::String& name);
    // registry-ordering-UCS2, such as Adobe-Japan1-UCS2.
    void LoadStandard(const Std::String& registry, const Std::String& ordering);
    void SetBaseCMap(Ptr base) { m_base = std::move(base); }
    const Ptr& GetBaseCMap() const { return m_base; }

    std::size_t GetCharCodeSize(const Std::String& codes) const;
    // CIDs above 0xFFFF are read as their low 16 bits.
    void CID2Unicode(CID cid, Util::U16String& result) const;
    void Unicode2CID(const Util::U16String& text, std::size_t& used, CID& cid) const;

private:
    Ptr m_base;

    void LoadIn(IO::Stream::Ptr stream, LoadChain& chain);
    void LoadStandardIn(const Std::String& name, LoadChain& chain);
};

// Code to CID, with the writing mode and the CIDSystemInfo, from a composite
// font's /Encoding.
class EncodingCMap : public BasicCMap {
public:
    using Ptr = std::shared_ptr<EncodingCMap>;
    using ConstPtr = std::shared_ptr<const EncodingCMap>;

    // Reads the CMap text; any failure gets an ERR_PDF_RESOURCE_DAMAGED
    // entry on top.
    void Load(IO::Stream::Ptr stream);
    void LoadStandard(const Std::String& name);
    void LoadEmbedded(const Std::String& data);
    void SetBaseCMap(Ptr base) { m_base = std::move(base); }
    const Ptr& GetBaseCMap() const { return m_base; }

    const std::vector<CIDChar>& GetCIDMappings() const { return m_chars; }
    const std::vector<CIDRange>& GetCIDRanges() const { return m_ranges; }
    const std::vector<CIDRange>& GetNotdefRanges() const { return m_notdefs; }

    std::size_t GetCharCodeSize(const Std::String& codes) const;
    void CharCode2CID(const Std::String& codes, std::size_t& length, CID& cid) const;
    // ERR_WRONG_PARAM for CID 0; `code` is set only on success.
    void CID2CharCode(CID cid, Std::String& code) const;
    // This CMap's own writing mode (its base's is not consulted).
    bool IsHorWritingMode() const { return m_horizontal; }

private:
    bool m_horizontal = true;
    std::vector<CIDChar> m_chars;
    std::vector<CIDRange> m_ranges;
    std::vector<CIDRange> m_notdefs;
    Ptr m_base;
    Detail::CodeIndex m_charIndex;
    Detail::RangeIndex m_rangeIndex;
    Detail::RangeIndex m_notdefIndex;
    std::unordered_map<CID, std::size_t> m_cidIndex;
    std::unordered_map<CID, std::size_t> m_notdefCidIndex;
    // CID ranges ordered by first CID, with the highest last CID so far.
    std::vector<std::size_t> m_rangesByCid;
    std::vector<CID> m_maxLastCid;

    void LoadIn(IO::Stream::Ptr stream, LoadChain& chain);
    void LoadStandardIn(const Std::String& name, LoadChain& chain);
    void BuildIndexes();
};

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
