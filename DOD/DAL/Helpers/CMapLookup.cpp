// The look-ups on loaded CMaps: code lengths, codes to Unicode text or CIDs
// and back. Each source is searched in text order (through its index) and
// the first entry that fits answers; the base CMap is asked last.

#include "DOD/DAL/Helpers/CMap.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

constexpr std::size_t npos = Std::String::npos;

// The offset of `code` from `low` over the code's bytes, kept to 16 bits.
std::uint16_t Offset16(const Std::String& code, const Std::String& low)
{
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < low.size(); ++i)
        offset = ((offset << 8) |
                  static_cast<std::uint8_t>(static_cast<unsigned char>(code[i]) - static_cast<unsigned char>(low[i]))) &
                 0xFFFF;
    return static_cast<std::uint16_t>(offset);
}

unsigned LastByteSpan(const CSRange& range)
{
    return static_cast<unsigned char>(range.High().back()) - static_cast<unsigned char>(range.Low().back());
}

} // namespace

// --- Ranges ----------------------------------------------------------------------

void BFRange::CharCode2Unicode(const Std::String& code, Util::U16String& result) const
{
    result = m_first;
    result.back() = static_cast<char16_t>((result.back() + Offset16(code, Low())) & 0xFFFF);
}

bool BFRange::CoversUnicode(const Util::U16String& text) const
{
    const std::size_t n = m_first.size();
    if (text.size() < n || text.compare(0, n - 1, m_first, 0, n - 1) != 0)
        return false;
    const char16_t want = text[n - 1];
    const char16_t first = m_first[n - 1];
    if ((want & 0xFF00) != (first & 0xFF00) || want < first)
        return false;
    return static_cast<unsigned>(want - first) <= LastByteSpan(*this);
}

void BFRange::Unicode2CharCode(const Util::U16String& text, Std::String& code) const
{
    if (!CoversUnicode(text))
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    code = Low();
    AdjustCode(code, static_cast<std::uint32_t>(text[m_first.size() - 1] - m_first[m_first.size() - 1]));
}

// --- Unicode CMaps -----------------------------------------------------------------

std::size_t UnicodeCMapBase::OwnCharCodeSize(const Std::String& codes) const
{
    std::size_t found = m_charIndex.FindPrefix(codes);
    if (found != npos)
        return m_chars[found].Code().size();
    found = m_rangeIndex.Find(codes);
    if (found != npos)
        return m_ranges[found].Length();
    found = m_codeSpaceIndex.Find(codes);
    if (found != npos)
        return m_codeSpace[found].Length();
    return 0;
}

int UnicodeCMapBase::OwnCharCode2Unicode(const Std::String& codes, std::size_t& length, Util::U16String& result) const
{
    std::size_t found = m_charIndex.FindPrefix(codes, length);
    if (found != npos) {
        length = m_chars[found].Code().size();
        result = m_chars[found].Unicode();
        return 1;
    }
    found = m_rangeIndex.Find(codes);
    if (found != npos) {
        length = m_ranges[found].Length();
        m_ranges[found].CharCode2Unicode(codes, result);
        return 1;
    }
    found = m_codeSpaceIndex.Find(codes);
    if (found != npos) {
        length = m_codeSpace[found].Length();
        return -1;
    }
    return 0;
}

bool UnicodeCMapBase::OwnUnicode2CharCode(const Util::U16String& text, std::size_t& used, Std::String& code) const
{
    const auto exact = m_unicodeIndex.find(text);
    if (exact != m_unicodeIndex.end()) {
        code = m_chars[exact->second].Code();
        used = text.size();
        return true;
    }
    // A range answers for its first value's length n: the first n-1 units
    // equal, unit n-1 within the last code byte's span.
    std::size_t best = npos;
    Util::U16String key;
    for (std::size_t n = 1; n <= text.size(); ++n) {
        key.assign(text, 0, n);
        key.back() = static_cast<char16_t>(key.back() & 0xFF00);
        const auto candidates = m_rangeUnicodeIndex.find(key);
        if (candidates == m_rangeUnicodeIndex.end())
            continue;
        for (std::size_t position : candidates->second) {
            if (position >= best)
                break;
            if (m_ranges[position].CoversUnicode(text))
                best = position;
        }
    }
    if (best == npos)
        return false;
    m_ranges[best].Unicode2CharCode(text, code);
    used = m_ranges[best].FirstUnicode().size();
    return true;
}

std::size_t ToUnicodeCMap::GetCharCodeSize(const Std::String& codes) const
{
    if (codes.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const ToUnicodeCMap* map = this; map; map = map->m_base.get())
        if (const std::size_t size = map->OwnCharCodeSize(codes))
            return size;
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

bool ToUnicodeCMap::FindCharCode2Unicode(const Std::String& codes, std::size_t& length,
                                         Util::U16String& result) const
{
    result.clear();
    if (codes.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const ToUnicodeCMap* map = this; map; map = map->m_base.get()) {
        const int answer = map->OwnCharCode2Unicode(codes, length, result);
        if (answer > 0)
            return true;
        // A code inside a CMap's own code space is not passed to its base.
        if (answer < 0)
            break;
    }
    return false;
}

void ToUnicodeCMap::CharCode2Unicode(const Std::String& codes, std::size_t& length, Util::U16String& result) const
{
    if (!FindCharCode2Unicode(codes, length, result))
        throw Error(ERR_CANNOT_MAP_CHARACTER, CORVANTA_HERE);
}

void ToUnicodeCMap::Unicode2CharCode(const Util::U16String& text, std::size_t& used, Std::String& code) const
{
    code.clear();
    used = 0;
    if (text.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const ToUnicodeCMap* map = this; map; map = map->m_base.get())
        if (map->OwnUnicode2CharCode(text, used, code))
            return;
    throw Error(ERR_CANNOT_MAP_CHARACTER, CORVANTA_HERE);
}

std::size_t CIDToUnicodeCMap::GetCharCodeSize(const Std::String& codes) const
{
    if (codes.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const CIDToUnicodeCMap* map = this; map; map = map->m_base.get())
        if (const std::size_t size = map->OwnCharCodeSize(codes))
            return size;
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

void CIDToUnicodeCMap::CID2Unicode(CID cid, Util::U16String& result) const
{
    result.clear();
    const Std::String key{static_cast<char>((cid >> 8) & 0xFF), static_cast<char>(cid & 0xFF)};
    for (const CIDToUnicodeCMap* map = this; map; map = map->m_base.get()) {
        std::size_t found = map->m_charIndex.FindExact(key);
        if (found != npos) {
            result = map->m_chars[found].Unicode();
            return;
        }
        found = map->m_rangeIndex.Find(key);
        if (found != npos) {
            map->m_ranges[found].CharCode2Unicode(key, result);
            return;
        }
        if (map->m_codeSpaceIndex.Find(key) != npos)
            break;
    }
    throw Error(ERR_CANNOT_MAP_CHARACTER, CORVANTA_HERE);
}

void CIDToUnicodeCMap::Unicode2CID(const Util::U16String& text, std::size_t& used, CID& cid) const
{
    cid = 0;
    used = 0;
    if (text.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    Std::String code;
    for (const CIDToUnicodeCMap* map = this; map; map = map->m_base.get()) {
        if (map->OwnUnicode2CharCode(text, used, code)) {
            // The CMaps are keyed by two-byte CIDs: a one-byte code is the
            // high byte.
            cid = static_cast<CID>(static_cast<unsigned char>(code[0])) << 8;
            if (code.size() > 1)
                cid |= static_cast<unsigned char>(code[1]);
            return;
        }
    }
    throw Error(ERR_CANNOT_MAP_CHARACTER, CORVANTA_HERE);
}

// --- Encoding CMaps ----------------------------------------------------------------

std::size_t EncodingCMap::GetCharCodeSize(const Std::String& codes) const
{
    if (codes.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const EncodingCMap* map = this; map; map = map->m_base.get()) {
        std::size_t found = map->m_charIndex.FindPrefix(codes);
        if (found != npos)
            return map->m_chars[found].Code().size();
        found = map->m_rangeIndex.Find(codes);
        if (found != npos)
            return map->m_ranges[found].Length();
        found = map->m_notdefIndex.Find(codes);
        if (found != npos)
            return map->m_notdefs[found].Length();
        found = map->m_codeSpaceIndex.Find(codes);
        if (found != npos)
            return map->m_codeSpace[found].Length();
    }
    throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

void EncodingCMap::CharCode2CID(const Std::String& codes, std::size_t& length, CID& cid) const
{
    if (codes.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const EncodingCMap* map = this; map; map = map->m_base.get()) {
        std::size_t found = map->m_charIndex.FindPrefix(codes);
        if (found != npos) {
            length = map->m_chars[found].Code().size();
            cid = map->m_chars[found].Cid();
            return;
        }
        found = map->m_rangeIndex.Find(codes);
        if (found != npos) {
            length = map->m_ranges[found].Length();
            cid = map->m_ranges[found].CidOf(codes);
            return;
        }
        found = map->m_notdefIndex.Find(codes);
        if (found != npos) {
            length = map->m_notdefs[found].Length();
            cid = map->m_notdefs[found].FirstCid();
            return;
        }
        found = map->m_codeSpaceIndex.Find(codes);
        if (found != npos) {
            length = map->m_codeSpace[found].Length();
            break;
        }
    }
    throw Error(ERR_CANNOT_MAP_CHARACTER, CORVANTA_HERE);
}

void EncodingCMap::CID2CharCode(CID cid, Std::String& code) const
{
    if (cid == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    for (const EncodingCMap* map = this; map; map = map->m_base.get()) {
        const auto single = map->m_cidIndex.find(cid);
        if (single != map->m_cidIndex.end()) {
            code = map->m_chars[single->second].Code();
            return;
        }
        // The first range in text order holding the CID: among the ranges
        // ordered by first CID, those starting at or below it, walked down
        // while one so far could still reach it.
        std::size_t best = npos;
        const auto& order = map->m_rangesByCid;
        std::size_t k = static_cast<std::size_t>(
            std::upper_bound(order.begin(), order.end(), cid,
                             [&](CID value, std::size_t i) { return value < map->m_ranges[i].FirstCid(); }) -
            order.begin());
        while (k-- > 0 && map->m_maxLastCid[k] >= cid) {
            const CIDRange& range = map->m_ranges[order[k]];
            if (order[k] < best && cid <= range.LastCid())
                best = order[k];
        }
        if (best != npos) {
            Std::String result = map->m_ranges[best].Low();
            AdjustCode(result, cid - map->m_ranges[best].FirstCid());
            code = std::move(result);
            return;
        }
        const auto notdef = map->m_notdefCidIndex.find(cid);
        if (notdef != map->m_notdefCidIndex.end()) {
            code = map->m_notdefs[notdef->second].Low();
            return;
        }
    }
    throw Error(ERR_CANNOT_MAP_CHARACTER, CORVANTA_HERE);
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
