/*
 * Turns installed font files into the byte strings a PDF embeds, and answers small glyph and
 * metric questions about a FreeType face. Type 1 input is cut into three parts by plain byte
 * scanning, while the sfnt work pulls tables out through FreeType. Both the whole-face copy and
 * the TrueType subset collect (tag, data) pairs and hand them to WriteSfnt, which lays out the
 * directory and checksums. The subset first gathers the glyphs it needs, then rewrites them in a
 * second pass once each new number is known. Multi-byte sfnt values are big-endian, and the
 * readers check bounds, so damaged tables end in ERR_RESOURCE_DAMAGED.
 */
#include "DOD/DAL/Helpers/FontProgram.h"

#include "DOD/Util/Libfreetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

// The zero byte counts as white space here, as it does in PDF and PostScript syntax.
bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0;
}

// Gives 0 to 15, or -1 for a byte that is no hexadecimal digit; callers use the sign both to
// detect hexadecimal text and to skip line breaks in it.
int HexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<unsigned char>(std::tolower(c));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The parts of a PFB file's segments: clear text before the first binary
// segment, the binary segments, the clear text after them. False when the
// file is no PFB.
bool FromSegments(const Std::String& file, Std::String& clear, Std::String& encrypted, Std::String& trailer)
{
    std::size_t at = 0;
    bool any = false;
    // A segment header is six bytes: 0x80, the type and a little-endian length. The end marker
    // (type 3) may be just two bytes long, so the loop may also stop on the size test without
    // reading it.
    while (at + 6 <= file.size() && static_cast<unsigned char>(file[at]) == 0x80) {
        const unsigned type = static_cast<unsigned char>(file[at + 1]);
        if (type == 3)
            break;
        const std::uint64_t length = static_cast<std::uint64_t>(static_cast<unsigned char>(file[at + 2])) |
                                     static_cast<std::uint64_t>(static_cast<unsigned char>(file[at + 3])) << 8 |
                                     static_cast<std::uint64_t>(static_cast<unsigned char>(file[at + 4])) << 16 |
                                     static_cast<std::uint64_t>(static_cast<unsigned char>(file[at + 5])) << 24;
        at += 6;
        // After the header is skipped, `at` is at most the file size, so the subtraction cannot
        // wrap; comparing this way avoids adding an untested length to `at`.
        if (length > file.size() - at || (type != 1 && type != 2))
            throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
        const Std::String segment = file.substr(at, static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
        any = true;
        // Several binary segments in a row are joined into one encrypted part. Clear text goes to
        // the trailer as soon as any encrypted byte has been seen, so the order of segments
        // decides its part, not its content.
        if (type == 2)
            encrypted += segment;
        else if (encrypted.empty())
            clear += segment;
        else
            trailer += segment;
    }
    return any;
}

// Big-endian, as sfnt files need, whatever the byte order of the machine.
void Put32(Std::String& out, std::uint32_t v)
{
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// Writes the low 16 bits only; callers keep their values in that range.
void Put16(Std::String& out, std::uint32_t v)
{
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// Adds the data up as big-endian 32-bit words, wrapping on overflow. A short last word is filled
// with zero bytes on the right: 01 02 03 04 05 gives 0x01020304 + 0x05000000 = 0x06020304. The
// result is therefore the same with or without the padding WriteSfnt adds.
std::uint32_t CheckSum(const Std::String& data, std::size_t from, std::size_t length)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            word <<= 8;
            if (i + k < length)
                word |= static_cast<unsigned char>(data[from + i + k]);
        }
        sum += word;
    }
    return sum;
}

// An sfnt file of `tables` (tag, data): the directory in tag order, each
// table padded to four bytes, the head table's checkSumAdjustment set.
Std::String WriteSfnt(std::vector<std::pair<FT_ULong, Std::String>> tables, bool cff)
{
    // Readers may search the directory by binary search, which needs ascending tags; callers can
    // hand the tables over in any order.
    std::sort(tables.begin(), tables.end(),
              [](const std::pair<FT_ULong, Std::String>& a, const std::pair<FT_ULong, Std::String>& b) {
                  return a.first < b.first;
              });
    const std::uint32_t n = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1;
    std::uint32_t log = 0;
    // Finds the largest power of two not above the table count, for the search fields of the
    // header. With 9 tables power is 8 and log is 3, so the fields are 128, 3 and 144 - 128 = 16.
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    Std::String out;
    Put32(out, cff ? 0x4F54544F : 0x00010000); // "OTTO" for CFF outlines
    Put16(out, n);
    Put16(out, power * 16);
    Put16(out, log);
    Put16(out, n * 16 - power * 16);
    // Table data starts after the 12-byte header and one 16-byte record per table: 156 for 9
    // tables.
    std::size_t offset = 12 + 16 * static_cast<std::size_t>(n);
    std::size_t headAt = Std::String::npos;
    for (const auto& table : tables) {
        Put32(out, static_cast<std::uint32_t>(table.first));
        Put32(out, CheckSum(table.second, 0, table.second.size()));
        Put32(out, static_cast<std::uint32_t>(offset));
        Put32(out, static_cast<std::uint32_t>(table.second.size()));
        // Rounds up to a multiple of four, so a table of 54 bytes takes 56, while the record keeps
        // the true length 54. The loop that appends the data must pad in the same way and walk the
        // tables in the same order, or these offsets point to the wrong place.
        offset += (table.second.size() + 3) & ~static_cast<std::size_t>(3);
    }
    for (auto& table : tables) {
        if (table.first == TTAG_head && table.second.size() >= 12) {
            headAt = out.size();
            table.second.replace(8, 4, 4, '\0'); // checkSumAdjustment, set below
        }
        out += table.second;
        out.append((4 - table.second.size() % 4) % 4, '\0');
    }
    if (headAt != Std::String::npos) {
        // The sum covers the whole file, directory included, and is taken while the field still
        // holds zeros. Unsigned wrapping is intended: once the adjustment is in place the file
        // adds up to 0xB1B0AFBA. This works because each table starts on a four-byte boundary, so
        // the field is exactly one word of the sum.
        const std::uint32_t adjustment = 0xB1B0AFBAu - CheckSum(out, 0, out.size());
        Std::String bytes;
        Put32(bytes, adjustment);
        out.replace(headAt + 8, 4, bytes);
    }
    return out;
}

} // namespace

// Tries the PFB segments first and scans for "eexec" only when the file has none. The hexadecimal
// conversion belongs to the scanning branch; binary PFB segments are taken as they are.
Type1Parts SplitType1Program(const Std::String& file)
{
    Std::String clear;
    Std::String encrypted;
    Std::String trailer;
    if (!FromSegments(file, clear, encrypted, trailer)) {
        // Clear text up to "eexec" and the white space after it.
        const std::size_t eexec = file.find("eexec");
        if (eexec == Std::String::npos)
            throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
        std::size_t start = eexec + 5;
        while (start < file.size() &&
               (file[start] == '\r' || file[start] == '\n' || file[start] == ' ' || file[start] == '\t'))
            ++start;
        // The trailer: the zeros before "cleartomark" and what follows.
        std::size_t end = file.size();
        // The last "cleartomark" is the one that closes the font. Without one after the start of
        // the encrypted part, that part runs to the end of the file and the trailer is empty.
        const std::size_t mark = file.rfind("cleartomark");
        if (mark != Std::String::npos && mark > start) {
            end = mark;
            while (end > start && (file[end - 1] == '0' || IsSpace(static_cast<unsigned char>(file[end - 1]))))
                --end;
        }
        clear = file.substr(0, start);
        encrypted = file.substr(start, end - start);
        trailer = file.substr(end);
        // An encrypted part written in hexadecimal is embedded as binary.
        const bool hex = encrypted.size() >= 4 && std::all_of(encrypted.begin(), encrypted.begin() + 4, [](char c) {
                             return HexValue(static_cast<unsigned char>(c)) >= 0;
                         });
        // Four hexadecimal digits at the start mark the hexadecimal form, since the Type 1 format
        // requires a binary part to have a non-hexadecimal byte among its first four.
        if (hex) {
            Std::String binary;
            binary.reserve(encrypted.size() / 2);
            int high = -1;
            for (char c : encrypted) {
                const int v = HexValue(static_cast<unsigned char>(c));
                // Line breaks and other non-digits may fall anywhere, even between the two digits
                // of a byte, so `high` is kept across them. "4", line feed, "1" still gives the
                // byte 0x41; a single digit left at the end is dropped.
                if (v < 0)
                    continue;
                if (high < 0) {
                    high = v;
                } else {
                    binary += static_cast<char>(high << 4 | v);
                    high = -1;
                }
            }
            encrypted = std::move(binary);
        }
    }
    // Also catches a PFB file that has clear-text segments but no binary one.
    if (encrypted.empty())
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    Type1Parts parts;
    // The lengths are taken after any hexadecimal conversion, so they describe the bytes in
    // Program and add up to its size.
    parts.Length1 = clear.size();
    parts.Length2 = encrypted.size();
    parts.Length3 = trailer.size();
    parts.Program = clear + encrypted + trailer;
    return parts;
}

// Asks FreeType for the table count first (a null tag pointer makes it return the count), then
// copies each table unchanged. Glyph numbers therefore stay those of the face.
Std::String ExtractSfntFace(const FreeType::Face& face)
{
    const FT_Face handle = face.GetHandle();
    FT_ULong count = 0;
    if (!FT_IS_SFNT(handle) || DOD::Util::GetLibfreetype().Sfnt_Table_Info(handle, 0, nullptr, &count) != 0 ||
        count == 0 || count > 0xFFFF)
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    std::vector<std::pair<FT_ULong, Std::String>> tables;
    bool cff = false;
    for (FT_UInt i = 0; i < count; ++i) {
        FT_ULong tag = 0;
        FT_ULong length = 0;
        if (DOD::Util::GetLibfreetype().Sfnt_Table_Info(handle, i, &tag, &length) != 0)
            throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
        Std::String data(length, '\0');
        // An empty table is kept in the directory but not loaded: FreeType takes a length of 0 as
        // a question for the table's size, and there is no buffer to fill.
        if (length != 0 && DOD::Util::GetLibfreetype().Load_Sfnt_Table(
                               handle, tag, 0, reinterpret_cast<FT_Byte*>(&data[0]), &length) != 0)
            throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
        // Either kind of CFF table makes the file start with "OTTO" instead of the TrueType
        // version number.
        cff = cff || tag == TTAG_CFF || tag == TTAG_CFF2;
        tables.emplace_back(tag, std::move(data));
    }
    return WriteSfnt(std::move(tables), cff);
}

// The cast cuts toward zero, so half is added on the side of the sign first. With 2000 units per
// em, 5 becomes 2.5, then 3.0, then 3, and -5 becomes -3. `unitsPerEm` must not be zero.
long long ThousandthsOfEm(double value, double unitsPerEm)
{
    const double s = value * 1000.0 / unitsPerEm;
    return static_cast<long long>(s > 0 ? s + 0.5 : s - 0.5);
}

// The reference points into the face's single glyph slot, so the next glyph loaded on the same
// face overwrites it. Copy what is needed before loading another.
const FT_Glyph_Metrics& UnscaledMetrics(FT_Face face, FT_UInt gid)
{
    const FT_Error error = DOD::Util::GetLibfreetype().Load_Glyph(face, gid, FT_LOAD_NO_SCALE);
    if (error != 0)
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, error);
    return face->glyph->metrics;
}

FT_UInt GlyphOfCharacter(FT_Face face, std::uint32_t unicode, const Std::String& name)
{
    FT_UInt gid = 0;
    if (unicode != 0 && face->charmap && face->charmap->encoding == FT_ENCODING_UNICODE)
        gid = DOD::Util::GetLibfreetype().Get_Char_Index(face, unicode);
    // Glyph 0 from the charmap means the character is missing, so the name gets its turn then too,
    // not just when there is no Unicode charmap. A `unicode` of 0 goes straight to the name.
    if (gid == 0 && !name.empty() && FT_HAS_GLYPH_NAMES(face))
        gid = DOD::Util::GetLibfreetype().Get_Name_Index(face, const_cast<FT_String*>(name.c_str()));
    return gid;
}

// Returns an empty string for every failure, including a table that has a length but cannot be
// read, where SfntTable throws.
Std::String LoadCFFTable(const FreeType::Face& face)
{
    const FT_Face handle = face.GetHandle();
    FT_ULong length = 0;
    if (!FT_IS_SFNT(handle) ||
        DOD::Util::GetLibfreetype().Load_Sfnt_Table(handle, TTAG_CFF, 0, nullptr, &length) != 0 || length == 0)
        return Std::String();
    Std::String data(length, '\0');
    if (DOD::Util::GetLibfreetype().Load_Sfnt_Table(handle, TTAG_CFF, 0, reinterpret_cast<FT_Byte*>(&data[0]),
                                                    &length) != 0)
        return Std::String();
    return data;
}

namespace {

// The bounds check is what stops walks over damaged data, such as a component list whose last
// record still announces another one.
std::uint32_t Get16(const Std::String& data, std::size_t at)
{
    if (at + 2 > data.size())
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 8 |
           static_cast<unsigned char>(data[at + 1]);
}

std::uint32_t Get32(const Std::String& data, std::size_t at)
{
    return Get16(data, at) << 16 | Get16(data, at + 2);
}

void Set16(Std::String& data, std::size_t at, std::uint32_t v)
{
    if (at + 2 > data.size())
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    data[at] = static_cast<char>(v >> 8);
    data[at + 1] = static_cast<char>(v);
}

// A table of the face; empty when it has none.
Std::String SfntTable(FT_Face face, FT_ULong tag)
{
    FT_ULong length = 0;
    if (DOD::Util::GetLibfreetype().Load_Sfnt_Table(face, tag, 0, nullptr, &length) != 0 || length == 0)
        return Std::String();
    Std::String data(length, '\0');
    if (DOD::Util::GetLibfreetype().Load_Sfnt_Table(face, tag, 0, reinterpret_cast<FT_Byte*>(&data[0]), &length) != 0)
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    return data;
}

// Flags of a composite glyph's component records.
constexpr std::uint32_t kArgsAreWords = 0x0001;
constexpr std::uint32_t kHaveScale = 0x0008;
constexpr std::uint32_t kMoreComponents = 0x0020;
constexpr std::uint32_t kHaveXYScale = 0x0040;
constexpr std::uint32_t kHaveTwoByTwo = 0x0080;

// Calls `component(offset)` with the offset of each component's glyph
// number in a composite glyph's data; nothing for a simple glyph.
template <typename Visit> void ForEachComponent(const Std::String& glyph, Visit&& component)
{
    if (glyph.size() < 10 || static_cast<std::int16_t>(Get16(glyph, 0)) >= 0)
        return;
    std::size_t at = 10;
    for (;;) {
        const std::uint32_t flags = Get16(glyph, at);
        component(at + 2);
        // A record holds flags and glyph number (4 bytes), two arguments of one or two bytes each,
        // then an optional scale of 2, 4 or 8 bytes. Flags 0x0029 (words, scale, more) give 4 + 4
        // + 2 = 10, so a record at 10 is followed by one at 20.
        at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale)
            at += 2;
        else if (flags & kHaveXYScale)
            at += 4;
        else if (flags & kHaveTwoByTwo)
            at += 8;
        if (!(flags & kMoreComponents))
            return;
    }
}

} // namespace

// Builds the new glyph list in one pass and the new tables in another, because a composite can
// refer to a glyph that gets its number later. Asked for {5, 7}, where 5 is built of 7 and 9, the
// list becomes {0, 5, 7, 9} and the references in 5 become 2 and 3.
TrueTypeSubset SubsetTrueTypeFace(const FreeType::Face& face, const std::vector<FreeType::GID>& glyphs)
{
    const FT_Face handle = face.GetHandle();
    if (!FT_IS_SFNT(handle))
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    const Std::String glyf = SfntTable(handle, TTAG_glyf);
    Std::String head = SfntTable(handle, TTAG_head);
    Std::String hhea = SfntTable(handle, TTAG_hhea);
    Std::String maxp = SfntTable(handle, TTAG_maxp);
    const Std::String hmtx = SfntTable(handle, TTAG_hmtx);
    const Std::String loca = SfntTable(handle, TTAG_loca);
    // Faces with CFF outlines are sfnt files too, and are turned away here.
    if (glyf.empty() || loca.empty())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    // These sizes cover the fixed offsets read and patched below, up to the loca format at 50 in
    // head and the metric count at 34 in hhea.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6)
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    const std::uint32_t count = Get16(maxp, 4);
    const bool longOffsets = Get16(head, 50) != 0;
    const std::uint32_t metrics = Get16(hhea, 34);
    // At least one full metric is needed, as glyphs past the last one reuse its advance; zero
    // would make `metrics - 1` wrap.
    if (count == 0 || metrics == 0 || metrics > count || hmtx.size() < 4 * std::size_t(metrics))
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    // The table has one entry more than there are glyphs, so the end of the last glyph can be read
    // like any other.
    if (loca.size() < (std::size_t(count) + 1) * (longOffsets ? 4 : 2))
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    auto glyphData = [&](FreeType::GID gid) {
        if (gid >= count)
            throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE, gid);
        // Short entries store half the offset: an entry of 16 means byte 32. Equal neighbours mean
        // a glyph without outline, which gives an empty string.
        const std::size_t from = longOffsets ? Get32(loca, 4 * gid) : 2 * std::size_t(Get16(loca, 2 * gid));
        const std::size_t to = longOffsets ? Get32(loca, 4 * gid + 4) : 2 * std::size_t(Get16(loca, 2 * gid + 2));
        if (from > to || to > glyf.size())
            throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE, gid);
        return glyf.substr(from, to - from);
    };

    TrueTypeSubset subset;
    subset.UnitsPerEm = Get16(head, 18) ? Get16(head, 18) : 1000;
    subset.Glyphs.push_back(0);
    for (const FreeType::GID gid : glyphs) {
        if (gid >= count)
            throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE, gid);
        subset.Glyphs.push_back(gid);
    }
    // The components, each once, after the glyphs asked for; a component's
    // own components follow it in turn (the walk is bounded by the count).
    std::map<FreeType::GID, std::uint32_t> numberOf;
    // emplace keeps the first entry, so for a glyph asked for twice, as in {5, 5}, composites
    // refer to number 1 and the copy at 2 is only reached directly.
    for (std::size_t i = 0; i < subset.Glyphs.size(); ++i)
        numberOf.emplace(subset.Glyphs[i], static_cast<std::uint32_t>(i));
    std::vector<Std::String> data;
    // The list grows during this loop, which is why it goes by index and rereads the size.
    // Components of components are found when their own turn comes, and a cycle ends because a
    // known glyph is not added again.
    for (std::size_t i = 0; i < subset.Glyphs.size(); ++i) {
        data.push_back(glyphData(subset.Glyphs[i]));
        ForEachComponent(data.back(), [&](std::size_t at) {
            const FreeType::GID component = Get16(data.back(), at);
            if (numberOf.emplace(component, static_cast<std::uint32_t>(subset.Glyphs.size())).second) {
                if (component >= count)
                    throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE, component);
                subset.Glyphs.push_back(component);
            }
        });
    }
    // The total goes into 16-bit fields of maxp and hhea, and the composites refer to glyphs by
    // 16-bit numbers.
    if (subset.Glyphs.size() > 0xFFFF)
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    const std::uint32_t total = static_cast<std::uint32_t>(subset.Glyphs.size());

    Std::String newGlyf, newLoca, newHmtx;
    for (std::uint32_t i = 0; i < total; ++i) {
        Std::String& glyph = data[i];
        // Each copy of a glyph has its own data, so the old numbers are replaced exactly once per
        // copy.
        ForEachComponent(glyph, [&](std::size_t at) { Set16(glyph, at, numberOf.at(Get16(glyph, at))); });
        Put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
        newGlyf += glyph;
        newGlyf.append((4 - glyph.size() % 4) % 4, '\0');
        const FreeType::GID old = subset.Glyphs[i];
        // Glyphs past the full metrics share the last advance and have only a side bearing, in an
        // array after the metrics. With 3 metrics, glyph 5 takes its advance from byte 8 and its
        // bearing from 12 + 2 * 2 = 16. A bearing missing from a short table reads as 0.
        const std::uint32_t advance = Get16(hmtx, 4 * std::size_t(std::min(old, metrics - 1)));
        const std::size_t lsbAt =
            old < metrics ? 4 * std::size_t(old) + 2 : 4 * std::size_t(metrics) + 2 * (old - metrics);
        const std::uint32_t lsb = lsbAt + 2 <= hmtx.size() ? Get16(hmtx, lsbAt) : 0;
        Put16(newHmtx, advance);
        Put16(newHmtx, lsb);
        subset.Advances.push_back(static_cast<std::uint16_t>(advance));
    }
    Put32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
    Set16(head, 50, 1); // long offsets
    // Every new glyph got a full advance and bearing pair above, so the metric count equals the
    // glyph count.
    Set16(hhea, 34, total);
    Set16(maxp, 4, total);

    std::vector<std::pair<FT_ULong, Std::String>> tables = {{TTAG_head, head},    {TTAG_hhea, hhea},
                                                            {TTAG_maxp, maxp},    {TTAG_hmtx, newHmtx},
                                                            {TTAG_loca, newLoca}, {TTAG_glyf, newGlyf}};
    // The hinting programs and their values are copied whole, as the glyphs' own instructions may
    // use them.
    for (const FT_ULong tag : {TTAG_cvt, TTAG_fpgm, TTAG_prep}) {
        Std::String table = SfntTable(handle, tag);
        if (!table.empty())
            tables.emplace_back(tag, std::move(table));
    }
    subset.Program = WriteSfnt(std::move(tables), false);
    return subset;
}

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
