/*
 * Looks glyph names up to codes and back in tables of records that pair a name with a 16-bit code.
 * A table ends at a record with neither name nor code; the constructor scans it once and notes
 * where each first character of a name first occurs. GetCode starts its walk there, while GetName
 * reads from the top. The table is not copied, so it must outlive the object.
 */
#include "DOD/DAL/Helpers/TextEnc.h"

#include <cstring>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

TextEnc::TextEnc(const GlyphName* table) : m_table(table)
{
    for (std::int32_t& start : m_start)
        start = -1;
    if (!m_table)
        return;
    for (std::int32_t i = 0; m_table[i].name || m_table[i].code != 0; ++i) {
        // Names that start with a character outside 32 to 127 get no entry, so GetCode does not
        // find them.
        const unsigned char first = static_cast<unsigned char>(m_table[i].name ? m_table[i].name[0] : 0);
        if (m_table[i].name && first >= 32 && first <= 127 && m_start[first] < 0)
            m_start[first] = i;
    }
}

bool TextEnc::GetCode(const Std::String& name, std::uint16_t& code) const
{
    code = 0;
    const unsigned char first = static_cast<unsigned char>(name.empty() ? 0 : name[0]);
    if (!m_table || m_start[first] < 0)
        return false;
    const char* const wanted = name.data();
    const std::size_t size = name.size();
    // The walk goes on past names with another first character, so the table need not be sorted.
    for (const GlyphName* record = m_table + m_start[first]; record->name; ++record) {
        // The record's name is `name` when they agree over its size and the
        // record's name ends there; most records differ in a letter or two.
        const char* candidate = record->name;
        std::size_t i = 0;
        while (i < size && candidate[i] == wanted[i] && candidate[i] != '\0')
            ++i;
        // "A" against the record "AE" stops at i = 1, the size, but candidate[1] is 'E', so the
        // longer name is refused.
        if (i == size && candidate[size] == '\0') {
            code = record->code;
            return true;
        }
    }
    return false;
}

bool TextEnc::GetName(std::uint16_t code, Std::String& name) const
{
    if (!m_table)
        return false;
    // When several names share a code, the first in table order wins.
    for (const GlyphName* record = m_table; record->name || record->code != 0; ++record) {
        if (record->name && record->code == code) {
            name = record->name;
            return true;
        }
    }
    return false;
}

const TextEnc g_IntEncStandard(GlyphTables::IntEncStandard);
const TextEnc g_IntEncMacRoman(GlyphTables::IntEncMacRoman);
const TextEnc g_IntEncWinAnsi(GlyphTables::IntEncWinAnsi);
const TextEnc g_IntEncMacExpert(GlyphTables::IntEncMacExpert);
const TextEnc g_IntEncPDF(GlyphTables::IntEncPDF);
const TextEnc g_IntEncZapfDingbats(GlyphTables::IntEncZapfDingbats);
const TextEnc g_IntEncSymbol(GlyphTables::IntEncSymbol);
const TextEnc g_IntEncMacOS(GlyphTables::IntEncMacOS);
const TextEnc g_ExtEncSymbol(GlyphTables::ExtEncSymbol);
const TextEnc g_ExtEncZapfDingbats(GlyphTables::ExtEncZapfDingbats);
const TextEnc g_UniEncAdobe(GlyphTables::UniEncAdobe);
const TextEnc g_UniEncZapfDingbats(GlyphTables::UniEncZapfDingbats);
const TextEnc g_UniEncLucidaMath(GlyphTables::UniEncLucidaMath);
const TextEnc g_UniEncAdditional(GlyphTables::UniEncAdditional);

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
