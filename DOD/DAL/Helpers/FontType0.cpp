/*
 * Answers a composite font's questions about character codes: their Unicode text, widths, vertical
 * origins and glyphs. Construction copies the dictionary values and builds the CMaps; the lookups
 * then start from a code, which the encoding CMap turns into a CID, and the CID selects a width, a
 * character or a glyph. A ToUnicode CMap, when there is one, comes first for text; if it fails
 * with an error, the text and glyph lookups fall back to the other sources after
 * RethrowMachineFailure has seen the error. Widths and vectors are stored in thousandths and
 * returned as fractions of one.
 */
#include "DOD/DAL/Helpers/FontType0.h"

#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/DAL/Helpers/CMaps.h"
#include "DOD/Util/MachineFailure.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

// Prepares overlapping ranges for binary search. The stable sort keeps ranges that compare equal
// in the order given, so the earlier one wins. m_maxLast holds the highest last CID so far and
// thus never falls: 1-10, 3-4 and 6-20 give 10, 10, 20.
template <typename Range>
FontType0::RangeIndex<Range>::RangeIndex(std::vector<Range> ranges) : m_ranges(std::move(ranges))
{
    std::stable_sort(m_ranges.begin(), m_ranges.end(), &Range::Compare);
    m_maxLast.reserve(m_ranges.size());
    std::uint32_t highest = 0;
    for (const Range& range : m_ranges) {
        highest = std::max(highest, range.last);
        m_maxLast.push_back(highest);
    }
}

// With the ranges 1-10, 3-4 and 6-20, CID 8 finds 1-10, CID 15 finds 6-20 and CID 25 finds
// nothing. The range where the running maximum first reaches the CID is the one that raised it, so
// its own end reaches the CID too. The pointer is into the index and lasts no longer than its
// contents; null tells the caller to use the default.
template <typename Range> const Range* FontType0::RangeIndex<Range>::Find(std::uint32_t cid) const
{
    // The ranges that start at or before the CID are a prefix; the first of
    // them that reaches the CID is the first whose running highest last CID
    // does.
    const auto starts = std::upper_bound(m_ranges.begin(), m_ranges.end(), cid,
                                         [](std::uint32_t value, const Range& range) { return value < range.first; });
    const std::size_t count = static_cast<std::size_t>(starts - m_ranges.begin());
    const auto reach = std::lower_bound(m_maxLast.begin(), m_maxLast.begin() + count, cid);
    if (reach == m_maxLast.begin() + count)
        return nullptr;
    return &m_ranges[static_cast<std::size_t>(reach - m_maxLast.begin())];
}

// The member templates are defined in this source file, so the two kinds of range in use have to
// be instantiated here for other sources to link.
template class FontType0::RangeIndex<ADP::Dictionary_CID_Font::W>;
template class FontType0::RangeIndex<ADP::Dictionary_CID_Font::W2>;

FontType0::FontType0(Clock clock, CMaps& cmaps, ADP::Dictionary_FontPtr font, FreeType::Library::Ptr library,
                     Std::String systemFontName, Util::U8String systemFontPath, std::int32_t systemFaceIndex,
                     StandInFaces* standIns)
    : BasicFont(std::move(clock), cmaps, std::move(font), std::move(library), std::move(systemFontName),
                std::move(systemFontPath), systemFaceIndex, standIns),
      m_W({}), m_W2({})
{
    ADP::Memory::AutoLockPtr lock(m_Font);
    const std::vector<ADP::Dictionary_CID_FontPtr>& descendants = m_Font->descendantFonts;
    // A composite font has exactly one descendant; the members below all rest on it.
    if (descendants.size() != 1 || descendants[0].IsEmpty())
        throw Error(ERR_PDF_RESOURCE_DAMAGED, CORVANTA_HERE);
    m_DescendantFont = descendants[0];
    m_EncodingCMap = cmaps.CreateEncodingCMaps(m_Font);
    // Takes the encoding CMap as an argument, so that one has to be made first. The result may be
    // null, and the lookups then use the CID itself or another source.
    m_CIDToUnicodeCMap = cmaps.CreateCIDToUnicodeCMaps(m_Font, m_EncodingCMap);

    ADP::Memory::AutoLockPtr descendantLock(m_DescendantFont);
    m_TrueTypeBased = m_DescendantFont->subtype == ADP::Dictionary_CID_Font::CIDFontType2;
    if (!m_DescendantFont->cidSystemInfo.IsEmpty()) {
        ADP::Dictionary_CID_SystemInfoPtr info = m_DescendantFont->cidSystemInfo;
        ADP::Memory::AutoLockPtr infoLock(info);
        m_IdentityCollection = info->registry == "Adobe" && info->ordering == "Identity";
    }
    // The defaults for CIDs outside the ranges. As used below, m_DW2[0] is the vertical part of
    // the position vector and m_DW2[1] the vertical advance.
    m_DW = m_DescendantFont->dw;
    m_DW2[0] = m_DescendantFont->dw2[0];
    m_DW2[1] = m_DescendantFont->dw2[1];
    m_W = RangeIndex<ADP::Dictionary_CID_Font::W>(m_DescendantFont->w);
    m_W2 = RangeIndex<ADP::Dictionary_CID_Font::W2>(m_DescendantFont->w2);
    if (!m_DescendantFont->cidToGIDMapStream.IsEmpty()) {
        ADP::StreamPtr map = m_DescendantFont->cidToGIDMapStream;
        ADP::Memory::AutoLockPtr mapLock(map);
        m_CIDToGIDMap = std::make_shared<const Std::String>(map->Data);
    }
}

// The CID starts at 0, which is what remains when the CMap sets none. Errors of the encoding CMap
// are not caught here or in the callers below.
CID FontType0::CidOf(const Std::String& codes) const
{
    std::size_t length = 0;
    CID cid = 0;
    m_EncodingCMap->CharCode2CID(codes, length, cid);
    return cid;
}

std::size_t FontType0::GetCharCodeSize(const Std::String& codes) const
{
    UpdateTimeStamp();
    return m_EncodingCMap->GetCharCodeSize(codes);
}

bool FontType0::WriteModeIsHoriz() const
{
    UpdateTimeStamp();
    return m_EncodingCMap->IsHorWritingMode();
}

FreeType::Face::Ptr FontType0::GetFace() const
{
    UpdateTimeStamp();
    return m_Face;
}

std::uint16_t FontType0::GetUCS2Code(const Std::String& codes) const
{
    UpdateTimeStamp();
    if (m_ToUnicodeCMap) {
        // A ToUnicode CMap that cannot answer leaves the answer to the CID;
        // one that leaves the code out of an Adobe-Identity font says it has
        // no character.
        try {
            std::size_t length = 0;
            Util::U16String text;
            if (m_ToUnicodeCMap->FindCharCode2Unicode(codes, length, text))
                return UnicodeOf(text);
            // Nothing else gives such CIDs a meaning as characters, so a guess from the CID would
            // yield false text.
            if (m_IdentityCollection)
                return 0;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // The CMap cannot answer: the CID does, below.
        }
    }
    const CID cid = CidOf(codes);
    // Without a CMap to Unicode the CID itself is taken as the character, cut to 16 bits: CID
    // 0x12345 gives 0x2345.
    if (!m_CIDToUnicodeCMap)
        return static_cast<std::uint16_t>(cid & 0xFFFF);
    Util::U16String text;
    m_CIDToUnicodeCMap->CID2Unicode(cid, text);
    return UnicodeOf(text);
}

Util::U16String FontType0::GetUnicodeChar(const Std::String& codes) const
{
    UpdateTimeStamp();
    if (m_ToUnicodeCMap) {
        try {
            std::size_t length = 0;
            Util::U16String text;
            if (m_ToUnicodeCMap->FindCharCode2Unicode(codes, length, text)) {
                // Only a mapping for which SupplementaryOf gives a result is answered here; other
                // mappings go on to the base class.
                Util::U16String pair = SupplementaryOf(text);
                if (!pair.empty())
                    return pair;
            }
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // The CMap cannot answer: the base font's reading of the code
            // stands.
        }
    }
    return BasicFont::GetUnicodeChar(codes);
}

Util::U16String FontType0::GetUnicodeText(const Std::String& codes) const
{
    UpdateTimeStamp();
    if (m_ToUnicodeCMap) {
        try {
            std::size_t length = 0;
            Util::U16String text;
            // An empty mapping counts as no answer, and the base class reads the code instead. The
            // whole mapped text is returned, so one code can yield several characters, as for a
            // ligature.
            if (m_ToUnicodeCMap->FindCharCode2Unicode(codes, length, text) && !text.empty())
                return text;
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // The CMap cannot answer: the base font's reading of the code
            // stands.
        }
    }
    // The qualified call goes past this class's own GetUnicodeChar, which would ask the ToUnicode
    // CMap a second time.
    return BasicFont::GetUnicodeChar(codes);
}

// The reverse way, from text to code. A ToUnicode CMap has the last word, even if it reports 0
// units used; otherwise the text becomes a CID and the CID a code. Errors pass to the caller.
// FontTextEncoder takes 0 units used as "no code", whatever `code` holds.
std::size_t FontType0::GetCharCode(const Util::U16String& text, Std::String& code) const
{
    UpdateTimeStamp();
    std::size_t used = 0;
    if (m_ToUnicodeCMap) {
        m_ToUnicodeCMap->Unicode2CharCode(text, used, code);
        return used;
    }
    CID cid = 0;
    if (m_CIDToUnicodeCMap) {
        m_CIDToUnicodeCMap->Unicode2CID(text, used, cid);
    } else {
        cid = text.empty() ? 0 : static_cast<CID>(text[0]);
        used = 1;
    }
    m_EncodingCMap->CID2CharCode(cid, code);
    return used;
}

// A width of 500 gives 0.5; a CID in no range gets the default width.
double FontType0::HorizontalWidth(CID cid) const
{
    const ADP::Dictionary_CID_Font::W* range = m_W.Find(cid);
    return (range ? range->width : m_DW) / 1000.0;
}

double FontType0::GetWidth(const Std::String& codes) const
{
    UpdateTimeStamp();
    const CID cid = CidOf(codes);
    if (m_EncodingCMap->IsHorWritingMode())
        return HorizontalWidth(cid);
    // In vertical writing the advance runs along y and is usually negative: -1000 gives -1.0.
    const ADP::Dictionary_CID_Font::W2* range = m_W2.Find(cid);
    return (range ? range->w1y : m_DW2[1]) / 1000.0;
}

void FontType0::GetPositionVector(const Std::String& codes, double& vx, double& vy) const
{
    UpdateTimeStamp();
    const CID cid = CidOf(codes);
    if (const ADP::Dictionary_CID_Font::W2* range = m_W2.Find(cid)) {
        vx = range->vx / 1000.0;
        vy = range->vy / 1000.0;
        return;
    }
    // Without an entry of its own, the glyph is centred on the vertical line: a width of 1000 and
    // a default of 880 give (0.5, 0.88).
    vx = HorizontalWidth(cid) / 2.0;
    vy = m_DW2[0] / 1000.0;
}

FreeType::GID FontType0::GetGID(const Std::String& codes) const
{
    RequireCodes(codes);
    UpdateTimeStamp();
    const CID cid = CidOf(codes);
    if (m_Embedded) {
        // In an embedded program the CID is the glyph number, unless a TrueType-based font brings
        // a map of its own.
        if (!m_TrueTypeBased || !m_CIDToGIDMap)
            return cid;
        const Std::String& map = *m_CIDToGIDMap;
        // The map holds two bytes per CID, high byte first: CID 5 reads bytes 10 and 11, and 01 2C
        // there gives glyph 300. The 64-bit offset keeps the doubling from wrapping; a CID past
        // the end of the map stands for itself.
        const std::uint64_t at = 2 * static_cast<std::uint64_t>(cid);
        if (map.size() < at + 2)
            return cid;
        return (static_cast<FreeType::GID>(static_cast<std::uint8_t>(map[at])) << 8) |
               static_cast<std::uint8_t>(map[at + 1]);
    }
    // From here on the face is not the embedded program, so its glyph numbers need not match the
    // CIDs and the glyph is sought by character. The charmap must be selected before the first
    // lookup.
    SelectOwnCharmap();
    const auto cmap = [&](unsigned long code) { return m_Face->GetGID(code); };
    if (m_CIDToUnicodeCMap) {
        Util::U16String text;
        m_CIDToUnicodeCMap->CID2Unicode(cid, text);
        return cmap(UnicodeOf(text));
    }
    if (m_ToUnicodeCMap) {
        try {
            std::size_t length = 0;
            Util::U16String text;
            if (m_ToUnicodeCMap->FindCharCode2Unicode(codes, length, text))
                return cmap(UnicodeOf(text));
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
            // The CMap cannot answer: the glyph goes by the CID.
        }
    }
    // With no Unicode value to go by, a TrueType-based font takes the CID as the glyph number,
    // while other fonts look it up in the charmap as a character code.
    return m_TrueTypeBased ? cid : cmap(cid);
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
