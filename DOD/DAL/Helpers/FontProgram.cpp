#include "DOD/DAL/Helpers/FontProgram.h"

#include "DOD/Util/Libfreetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Helpers {

namespace {

bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0;
}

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
    while (at + 6 <= file.size() && static_cast<unsigned char>(file[at]) == 0x80) {
        const unsigned type = static_cast<unsigned char>(file[at + 1]);
        if (type == 3)
            break;
        const std::uint64_t length = static_cast<std::uint64_t>(static_cast<unsigned char>(file[at + 2])) |
                                     static_cast<std::uint64_t>(static_cast<unsigned char>(file[at + 3])) << 8 |
                                     static_cast<std::uint64_t>(static_cast<unsigned char>(file[at + 4])) << 16 |
                                     static_cast<std::uint64_t>(static_cast<unsigned char>(file[at + 5])) << 24;
        at += 6;
        if (length > file.size() - at || (type != 1 && type != 2))
            throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
        const Std::String segment = file.substr(at, static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
        any = true;
        if (type == 2)
            encrypted += segment;
        else if (encrypted.empty())
            clear += segment;
        else
            trailer += segment;
    }
    return any;
}

void Put32(Std::String& out, std::uint32_t v)
{
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

void Put16(Std::String& out, std::uint32_t v)
{
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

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

} // namespace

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
        if (hex) {
            Std::String binary;
            binary.reserve(encrypted.size() / 2);
            int high = -1;
            for (char c : encrypted) {
                const int v = HexValue(static_cast<unsigned char>(c));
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
    if (encrypted.empty())
        throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
    Type1Parts parts;
    parts.Length1 = clear.size();
    parts.Length2 = encrypted.size();
    parts.Length3 = trailer.size();
    parts.Program = clear + encrypted + trailer;
    return parts;
}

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
        if (length != 0 && DOD::Util::GetLibfreetype().Load_Sfnt_Table(
                               handle, tag, 0, reinterpret_cast<FT_Byte*>(&data[0]), &length) != 0)
            throw Error(ERR_RESOURCE_DAMAGED, CORVANTA_HERE);
        cff = cff || tag == TTAG_CFF || tag == TTAG_CFF2;
        tables.emplace_back(tag, std::move(data));
    }
    std::sort(tables.begin(), tables.end(),
              [](const std::pair<FT_ULong, Std::String>& a, const std::pair<FT_ULong, Std::String>& b) {
                  return a.first < b.first;
              });
    const std::uint32_t n = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1;
    std::uint32_t log = 0;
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
    std::size_t offset = 12 + 16 * static_cast<std::size_t>(n);
    std::size_t headAt = Std::String::npos;
    for (const auto& table : tables) {
        Put32(out, static_cast<std::uint32_t>(table.first));
        Put32(out, CheckSum(table.second, 0, table.second.size()));
        Put32(out, static_cast<std::uint32_t>(offset));
        Put32(out, static_cast<std::uint32_t>(table.second.size()));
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
        const std::uint32_t adjustment = 0xB1B0AFBAu - CheckSum(out, 0, out.size());
        Std::String bytes;
        Put32(bytes, adjustment);
        out.replace(headAt + 8, 4, bytes);
    }
    return out;
}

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

} // namespace Helpers
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
