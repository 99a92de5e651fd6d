// The glyph-name tables the build generates from resources/glyphs and the
// aglfn lists: one table of rows by name and by code, then the shape every
// table must have (.notdef first, groups by initial, a look-up by name
// finding each name's first record).

#include "DOD/DAL/Helpers/TextEnc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Corvanta::DOD;
using namespace Corvanta::DOD::DAL::Helpers;

namespace {

// A look-up from name to code. The table's own name is there only for the failure message.
struct Row {
    const char* tableName;
    const TextEnc& table;
    const char* name;
    int code; // -1: the name is not in the table
};

// The opposite look-up. A miss is marked by a null name here, because each 16-bit number is a
// possible code and none could be set aside for it.
struct CodeRow {
    const char* tableName;
    const TextEnc& table;
    int code;
    const char* name; // null: no name has the code
};

TEST(TextEncTest, RowsByName)
{
    // The rows show that names are matched as a whole and by case: "Delta" and "delta" differ, and
    // "uni2211.alt" has its own code beside "uni2211". A code is not worked out from the name
    // either: "uni2200" is missing from LucidaMath although its digits spell one. The same name
    // may differ between tables: alpha is 0x61 in Symbol and 0xF061 in ExtSymbol. The empty name
    // and one that starts with a byte above 127 must simply not be found.
    const Row rows[] = {
        {"Standard", g_IntEncStandard, "quoteright", 39},
        {"Standard", g_IntEncStandard, "A", 65},
        {"WinAnsi", g_IntEncWinAnsi, "space", 32},
        {"WinAnsi", g_IntEncWinAnsi, "Euro", 128},
        {"WinAnsi", g_IntEncWinAnsi, "softhyphen", 173},
        {"MacRoman", g_IntEncMacRoman, "nbspace", 202},
        {"Symbol", g_IntEncSymbol, "Euro", 160},
        {"Symbol", g_IntEncSymbol, "alpha", 0x61},
        {"ExtSymbol", g_ExtEncSymbol, "alpha", 0xF061},
        {"ZapfDingbats", g_IntEncZapfDingbats, "a1", 0x21},
        {"ExtZapfDingbats", g_ExtEncZapfDingbats, "a1", 0x21},
        {"ExtZapfDingbats", g_ExtEncZapfDingbats, "a101", 0x00C0},
        {"ExtZapfDingbats", g_ExtEncZapfDingbats, "a190", 0x00BB},
        {"Adobe", g_UniEncAdobe, "Delta", 0x0394},
        {"Adobe", g_UniEncAdobe, "delta", 0x03B4},
        {"Adobe", g_UniEncAdobe, "Omega", 0x03A9},
        {"Adobe", g_UniEncAdobe, "Scedilla", 0x015E},
        {"Adobe", g_UniEncAdobe, "Tcedilla", 0x0162},
        {"Adobe", g_UniEncAdobe, "fraction", 0x2044},
        {"Adobe", g_UniEncAdobe, "hyphen", 0x002D},
        {"Adobe", g_UniEncAdobe, "macron", 0x00AF},
        {"Adobe", g_UniEncAdobe, "mu", 0x00B5},
        {"Adobe", g_UniEncAdobe, "periodcentered", 0x00B7},
        {"Adobe", g_UniEncAdobe, "scedilla", 0x015F},
        {"Adobe", g_UniEncAdobe, "space", 0x0020},
        {"Adobe", g_UniEncAdobe, "tcedilla", 0x0163},
        {"Adobe", g_UniEncAdobe, "Tcommaaccent", 0x021A},
        {"Adobe", g_UniEncAdobe, "tcommaaccent", 0x021B},
        {"Adobe", g_UniEncAdobe, "dalethatafpatah", 0x05D3},
        {"Adobe", g_UniEncAdobe, "rightanglene", 0x2510},
        {"Adobe", g_UniEncAdobe, "rightanglenw", 0x250C},
        {"Adobe", g_UniEncAdobe, "rightanglese", 0x2518},
        {"Adobe", g_UniEncAdobe, "rightanglesw", 0x2514},
        {"UniZapfDingbats", g_UniEncZapfDingbats, "a1", 0x2701},
        {"UniZapfDingbats", g_UniEncZapfDingbats, "space", 0x0020},
        {"UniZapfDingbats", g_UniEncZapfDingbats, "a89", 0xF8D7},
        {"UniZapfDingbats", g_UniEncZapfDingbats, "a96", 0xF8E4},
        {"LucidaMath", g_UniEncLucidaMath, "uni2211", 0x2211},
        {"LucidaMath", g_UniEncLucidaMath, "uni2211.alt", 0xE01C},
        {"LucidaMath", g_UniEncLucidaMath, "vextendsingle", 0xE048},
        {"LucidaMath", g_UniEncLucidaMath, "bullet", 0x2022},
        {"LucidaMath", g_UniEncLucidaMath, "uni2200", -1},
        {"Additional", g_UniEncAdditional, "ceilingleftBig", 0x2308},
        {"Additional", g_UniEncAdditional, "integraldisplay", 0x222B},
        {"Additional", g_UniEncAdditional, "circledotdisplay", 0x2299},
        {"Additional", g_UniEncAdditional, "Cbb", 0x2102},
        {"Additional", g_UniEncAdditional, "Rfractur", 0x211C},
        {"Additional", g_UniEncAdditional, "notlessequal", 0xF036},
        {"Additional", g_UniEncAdditional, "alefwaslafinal", 0xFB51},
        {"Additional", g_UniEncAdditional, "lamwithmeemisolated", 0xFC42},
        {"Additional", g_UniEncAdditional, "finalkafwithqamats", 0xE803},
        {"Additional", g_UniEncAdditional, "shinwithshindot", 0xFB2A},
        {"Additional", g_UniEncAdditional, "lfeighthblock", 0x258F},
        {"Additional", g_UniEncAdditional, "longst", 0xFB05},
        {"Additional", g_UniEncAdditional, "eurocurrency", 0x20A0},
        {"Additional", g_UniEncAdditional, "zerojoin", 0x200D},
        {"Additional", g_UniEncAdditional, "hyphennobreak", 0x2011},
        // Values the source list gives shifted into other scripts' blocks.
        {"Additional", g_UniEncAdditional, "arrowhookright", 0x21AA},
        {"Additional", g_UniEncAdditional, "arrowhookleft", 0x21A9},
        {"Additional", g_UniEncAdditional, "SM300000", 0x2190},
        {"Additional", g_UniEncAdditional, "arrowzigzag", 0x21AF},
        {"Additional", g_UniEncAdditional, "null", 0x2400},
        {"Additional", g_UniEncAdditional, "newline", 0x2424},
        {"Additional", g_UniEncAdditional, "meteg", 0x05BD},
        {"Additional", g_UniEncAdditional, "qibuts", 0x05BB},
        {"Additional", g_UniEncAdditional, "iotadiaeresis", 0x03CA},
        {"Additional", g_UniEncAdditional, "sigmalunate", 0x03F2},
        {"Additional", g_UniEncAdditional, "Yat", 0x0462},
        {"Additional", g_UniEncAdditional, "kahook", 0x04C4},
        {"Additional", g_UniEncAdditional, "paseq", 0x05C0},
        {"Adobe", g_UniEncAdobe, "", -1},
        {"Adobe", g_UniEncAdobe, "\xC3\x84", -1},
        {"Standard", g_IntEncStandard, "Euro", -1},
    };
    for (const Row& row : rows) {
        // Starts from a value that no row expects, so the test can tell whether GetCode wrote to
        // it.
        std::uint16_t code = 77;
        const bool found = row.table.GetCode(row.name, code);
        EXPECT_EQ(found, row.code >= 0) << row.tableName << " " << row.name;
        // A miss sets the code to 0. That is also the code of ".notdef", so a caller has to go by
        // the returned flag and not by the code.
        EXPECT_EQ(code, row.code >= 0 ? row.code : 0) << row.tableName << " " << row.name;
    }
}

TEST(TextEncTest, RowsByCode)
{
    // Pairs of tables that are easily confused are told apart at the codes where they differ: 39
    // is quoteright in Standard but quotesingle in WinAnsi, and 219 is currency in MacRoman but
    // Euro in MacOS. Null rows are codes that the table leaves open, such as 202 in MacOS, which
    // is nbspace in MacRoman.
    const CodeRow rows[] = {
        {"Standard", g_IntEncStandard, 39, "quoteright"},
        {"WinAnsi", g_IntEncWinAnsi, 39, "quotesingle"},
        {"WinAnsi", g_IntEncWinAnsi, 127, nullptr},
        {"WinAnsi", g_IntEncWinAnsi, 160, "nbspace"},
        {"WinAnsi", g_IntEncWinAnsi, 173, "softhyphen"},
        {"MacOS", g_IntEncMacOS, 202, nullptr},
        {"MacRoman", g_IntEncMacRoman, 202, "nbspace"},
        {"MacRoman", g_IntEncMacRoman, 219, "currency"},
        {"MacOS", g_IntEncMacOS, 219, "Euro"},
        {"MacOS", g_IntEncMacOS, 240, "apple"},
        {"PDF", g_IntEncPDF, 173, nullptr},
        {"PDF", g_IntEncPDF, 160, "Euro"},
        {"PDF", g_IntEncPDF, 24, "breve"},
        {"ZapfDingbats", g_IntEncZapfDingbats, 32, "space"},
    };
    for (const CodeRow& row : rows) {
        // Unlike GetCode, which clears its result on a miss, GetName must leave the caller's
        // string as it was.
        std::string name = "kept";
        const bool found = row.table.GetName(static_cast<std::uint16_t>(row.code), name);
        EXPECT_EQ(found, row.name != nullptr) << row.tableName << " " << row.code;
        EXPECT_EQ(name, row.name ? row.name : "kept") << row.tableName << " " << row.code;
    }
    // An encoding without records can still be asked. Both look-ups fail, the code is set to 0 as
    // for any miss, and even code 0 has no name, though the real tables answer ".notdef" for it.
    TextEnc none(nullptr);
    std::uint16_t code = 5;
    std::string name;
    EXPECT_FALSE(none.GetCode("A", code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(none.GetName(0, name));
}

// Every table has its records grouped by initial with ".notdef" first, and
// a name is found at its first record.
TEST(TextEncTest, TablesHaveTheirShape)
{
    // Holds two views of the same data: the object that answers look-ups and the raw records
    // behind it, so that what is found can be compared with what is stored.
    struct Table {
        const char* name;
        const TextEnc& table;
        const TextEnc::GlyphName* records;
        // A lower bound for the number of named records, not counting the leading ".notdef". A
        // table may grow, but one that lost a good part of its names in the build fails.
        std::size_t least;
    };
    using namespace GlyphTables;
    const Table tables[] = {
        {"Standard", g_IntEncStandard, IntEncStandard, 149},
        {"MacRoman", g_IntEncMacRoman, IntEncMacRoman, 200},
        {"WinAnsi", g_IntEncWinAnsi, IntEncWinAnsi, 218},
        {"MacExpert", g_IntEncMacExpert, IntEncMacExpert, 165},
        {"PDF", g_IntEncPDF, IntEncPDF, 229},
        {"ZapfDingbats", g_IntEncZapfDingbats, IntEncZapfDingbats, 188},
        {"Symbol", g_IntEncSymbol, IntEncSymbol, 189},
        {"MacOS", g_IntEncMacOS, IntEncMacOS, 200},
        {"ExtSymbol", g_ExtEncSymbol, ExtEncSymbol, 189},
        {"ExtZapfDingbats", g_ExtEncZapfDingbats, ExtEncZapfDingbats, 188},
        {"Adobe", g_UniEncAdobe, UniEncAdobe, 4200},
        {"UniZapfDingbats", g_UniEncZapfDingbats, UniEncZapfDingbats, 202},
        {"LucidaMath", g_UniEncLucidaMath, UniEncLucidaMath, 129},
        {"Additional", g_UniEncAdditional, UniEncAdditional, 888},
    };
    for (const Table& t : tables) {
        ASSERT_STREQ(t.records[0].name, ".notdef") << t.name;
        EXPECT_EQ(t.records[0].code, 0) << t.name;
        // The first group holds ".notdef" alone, so the record after it is a separator without a
        // name. The walk below therefore starts at the third record.
        EXPECT_EQ(t.records[1].name, nullptr) << t.name;
        std::string name;
        // Code 0 must lead to ".notdef" and not to a separator or the end mark, which have no
        // name.
        EXPECT_TRUE(t.table.GetName(0, name));
        EXPECT_EQ(name, ".notdef");
        // The group of ".notdef" has already been passed, so its initial counts as closed and a
        // later group starting with a full stop fails.
        std::set<char> closedGroups = {'.'};
        std::set<std::string> seen;
        std::size_t count = 0;
        char group = 0;
        // A record without a name is a separator if its code is 1 and the end of the table if its
        // code is 0. In the sequence A 65, AE 198, null 1, B 66, null 0, the walk sees two groups
        // with three names and stops at the last record. Testing the name alone would end the walk
        // after the first group.
        for (const TextEnc::GlyphName* r = t.records + 2; r->name || r->code != 0; ++r) {
            if (!r->name) {
                ASSERT_EQ(r->code, 1) << t.name;
                closedGroups.insert(group);
                // Zero means that no group is open, so the next named record starts one and sets
                // its initial.
                group = 0;
                continue;
            }
            if (group == 0) {
                group = r->name[0];
                // Each initial may have one group only. A and a count as different initials, since
                // the characters are compared as they are.
                ASSERT_EQ(closedGroups.count(group), 0u) << t.name << ": two groups of " << group;
            }
            // Stops the test if a name stands in the wrong group, which would also show that a
            // separator was left out between two groups.
            ASSERT_EQ(r->name[0], group) << t.name << " " << r->name;
            ++count;
            // A name may occur more than once with different codes, and only its first record has
            // to match the look-up. If a name were stored with 32 and later with 160, GetCode
            // would have to give 32, and the second record would only be counted. The set holds
            // strings, so names are compared by their text and not by pointer.
            if (seen.insert(r->name).second) {
                std::uint16_t code = 0;
                EXPECT_TRUE(t.table.GetCode(r->name, code)) << t.name << " " << r->name;
                EXPECT_EQ(code, r->code) << t.name << " " << r->name;
            }
        }
        // Repeated names count each time, so this bounds the records and not the distinct names.
        EXPECT_GE(count, t.least) << t.name;
    }
}

} // namespace
