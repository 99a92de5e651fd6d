// Writes the glyph-name tables of the fonts as C++ records from the data
// files: the encodings ("code name" lines), the Adobe Glyph List and the ITC
// Zapf Dingbats list of Debian's aglfn package ("name;XXXX" lines), the
// Lucida Math and additional names ("name XXXX" lines), then the listed
// particulars of overrides.txt. Run by the build:
//   GlyphTablesGenerator OUTPUT GLYPHS_DIR AGLFN_DIR

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Record = std::pair<std::string, unsigned>;
using Table = std::vector<Record>;

[[noreturn]] void Fail(const std::string& what)
{
    std::cerr << "GlyphTablesGenerator: " << what << "\n";
    std::exit(1);
}

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        Fail("cannot read " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        lines.push_back(line);
    }
    return lines;
}

unsigned Number(const std::string& text, int base, const std::string& where)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, base);
    if (text.empty() || *end || value > 0xFFFF)
        Fail("bad number \"" + text + "\" in " + where);
    return static_cast<unsigned>(value);
}

// "code name" lines.
Table ReadEncoding(const std::string& path)
{
    Table table;
    for (const std::string& line : Lines(path)) {
        std::istringstream fields(line);
        std::string code, name;
        if (!(fields >> code >> name))
            Fail("bad line \"" + line + "\" in " + path);
        table.emplace_back(name, Number(code, 10, path));
    }
    return table;
}

// "name;XXXX[ YYYY...]" lines (only the first value is kept) or
// "name XXXX" lines.
Table ReadUnicode(const std::string& path, char separator)
{
    Table table;
    for (const std::string& line : Lines(path)) {
        const std::size_t split = line.find(separator);
        if (split == std::string::npos)
            Fail("bad line \"" + line + "\" in " + path);
        std::string value = line.substr(split + 1);
        value = value.substr(0, value.find(' '));
        table.emplace_back(line.substr(0, split), Number(value, 16, path));
    }
    return table;
}

// Gives `name` the number `value`: the first record of that name when there
// is one (by code for encodings, whose records are keyed by code), else a
// new record.
void Set(Table& table, const std::string& name, unsigned value, bool byCode)
{
    for (Record& record : table) {
        if (byCode ? record.second == value : record.first == name) {
            record = Record(name, value);
            return;
        }
    }
    table.emplace_back(name, value);
}

void Remove(Table& table, unsigned code)
{
    Table kept;
    for (const Record& record : table)
        if (record.second != code)
            kept.push_back(record);
    table.swap(kept);
}

// Groups by initial (in order of first appearance, the source order kept
// within a group), ".notdef" first and alone.
void Write(std::ostream& out, const std::string& id, const Table& table)
{
    std::vector<char> initials;
    std::map<char, Table> groups;
    for (const Record& record : table) {
        // ".notdef" stands alone in the first group, so no other name of
        // that initial could be found.
        if (record.first.empty() || record.first[0] == '.')
            continue;
        const char initial = record.first[0];
        if (!groups.count(initial))
            initials.push_back(initial);
        groups[initial].push_back(record);
    }
    out << "const TextEnc::GlyphName " << id << "[] = {\n    {\".notdef\", 0},\n    {nullptr, 1},\n";
    for (char initial : initials) {
        for (const Record& record : groups[initial])
            out << "    {\"" << record.first << "\", 0x" << std::hex << record.second << std::dec << "},\n";
        out << "    {nullptr, 1},\n";
    }
    out << "    {nullptr, 0},\n};\n\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        Fail("usage: GlyphTablesGenerator OUTPUT GLYPHS_DIR AGLFN_DIR");
    const std::string glyphs = std::string(argv[2]) + "/";
    const std::string aglfn = std::string(argv[3]) + "/";

    std::map<std::string, Table> tables;
    tables["Standard"] = ReadEncoding(glyphs + "standard.txt");
    tables["MacRoman"] = ReadEncoding(glyphs + "macroman.txt");
    tables["WinAnsi"] = ReadEncoding(glyphs + "winansi.txt");
    tables["MacExpert"] = ReadEncoding(glyphs + "macexpert.txt");
    tables["PDF"] = ReadEncoding(glyphs + "pdfdoc.txt");
    tables["ZapfDingbats"] = ReadEncoding(glyphs + "zapfdingbats.txt");
    tables["Symbol"] = ReadEncoding(glyphs + "symbol.txt");
    tables["MacOS"] = ReadEncoding(glyphs + "macos.txt");
    tables["Adobe"] = ReadUnicode(aglfn + "glyphlist.txt", ';');
    tables["UniZapfDingbats"] = ReadUnicode(aglfn + "zapfdingbats.txt", ';');
    tables["LucidaMath"] = ReadUnicode(glyphs + "lucidamath.txt", ' ');
    tables["Additional"] = ReadUnicode(glyphs + "additional.txt", ' ');

    // The overrides of the lists read; the charmap tables are derived after
    // the encodings have theirs.
    std::vector<std::vector<std::string>> extOverrides;
    for (const std::string& line : Lines(glyphs + "overrides.txt")) {
        std::istringstream fields(line);
        std::string table, name, value;
        if (!(fields >> table >> name >> value))
            Fail("bad override \"" + line + "\"");
        if (table.rfind("Ext", 0) == 0) {
            extOverrides.push_back({table, name, value});
            continue;
        }
        if (!tables.count(table))
            Fail("override of an unknown table: " + table);
        const bool encoding =
            table != "Adobe" && table != "UniZapfDingbats" && table != "LucidaMath" && table != "Additional";
        const unsigned number = Number(value, encoding ? 10 : 16, "overrides.txt");
        if (name == "-")
            Remove(tables[table], number);
        else
            Set(tables[table], name, number, encoding);
    }
    Table extSymbol;
    for (const Record& record : tables["Symbol"])
        extSymbol.emplace_back(record.first, 0xF000 + record.second);
    Table extDingbats = tables["ZapfDingbats"];
    for (const auto& o : extOverrides) {
        Table& table = o[0] == "ExtZapfDingbats" ? extDingbats : o[0] == "ExtSymbol" ? extSymbol : extSymbol;
        if (o[0] != "ExtZapfDingbats" && o[0] != "ExtSymbol")
            Fail("override of an unknown table: " + o[0]);
        Set(table, o[1], Number(o[2], 16, "overrides.txt"), false);
    }

    std::ostringstream out;
    out << "// Generated by resources/glyphs/GlyphTablesGenerator.cpp from the data files under\n"
           "// resources/glyphs and Debian's aglfn lists. Do not edit.\n\n"
           "#include \"DOD/DAL/Helpers/TextEnc.h\"\n\n"
           "namespace Corvanta {\nnamespace DOD {\nnamespace DAL {\nnamespace Helpers {\nnamespace GlyphTables {\n\n";
    Write(out, "IntEncStandard", tables["Standard"]);
    Write(out, "IntEncMacRoman", tables["MacRoman"]);
    Write(out, "IntEncWinAnsi", tables["WinAnsi"]);
    Write(out, "IntEncMacExpert", tables["MacExpert"]);
    Write(out, "IntEncPDF", tables["PDF"]);
    Write(out, "IntEncZapfDingbats", tables["ZapfDingbats"]);
    Write(out, "IntEncSymbol", tables["Symbol"]);
    Write(out, "IntEncMacOS", tables["MacOS"]);
    Write(out, "ExtEncSymbol", extSymbol);
    Write(out, "ExtEncZapfDingbats", extDingbats);
    Write(out, "UniEncAdobe", tables["Adobe"]);
    Write(out, "UniEncZapfDingbats", tables["UniZapfDingbats"]);
    Write(out, "UniEncLucidaMath", tables["LucidaMath"]);
    Write(out, "UniEncAdditional", tables["Additional"]);
    out << "} // namespace GlyphTables\n} // namespace Helpers\n} // namespace DAL\n} // namespace DOD\n} // namespace "
           "Corvanta\n";

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file)
        Fail(std::string("cannot write ") + argv[1]);
    return 0;
}
