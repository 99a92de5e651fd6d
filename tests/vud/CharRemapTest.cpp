// The character functions that decide what a glyph contributes to the
// converted text.

#include "converter/CharRemap.h"
#include "converter/Options.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace Corvanta;

TEST(VUDCharRemap, RemapChar)
{
    struct Case {
        unsigned short in;
        unsigned short shown;  // ShowInvalidUnicodeChars on
        unsigned short hidden; // ... off
    };
    const Case cases[] = {
        {0x0009, 0x00A4, 0},
        {0x000A, 0x00A4, 0},
        {0x000D, 0x00A4, 0},
        {0x0001, 0x00A4, 0},
        {0x001F, 0x00A4, 0},
        {0x007F, 0x00A4, 0},
        {0x0081, 0x00A4, 0},
        {0x008D, 0x00A4, 0},
        {0x008F, 0x00A4, 0},
        {0x0090, 0x00A4, 0},
        {0x009D, 0x00A4, 0},
        {0xFFFD, 0x00A4, 0},
        // Neighbours of the invalid ones pass.
        {0x0020, 0x0020, 0x0020},
        {0x0080, 0x0080, 0x0080},
        {0x008E, 0x008E, 0x008E},
        {0x0091, 0x0091, 0x0091},
        {0xFFFC, 0xFFFC, 0xFFFC},
        {0x0000, 0x0000, 0x0000},
        // Spaces, hyphens and the private registered signs.
        {0x00A0, 0x0020, 0x0020},
        {0x2002, 0x0020, 0x0020},
        {0x2007, 0x0020, 0x0020},
        {0x200D, 0x0020, 0x0020},
        {0x2029, 0x0020, 0x0020},
        {0x2001, 0x2001, 0x2001},
        {0x200E, 0x200E, 0x200E},
        {0x2028, 0x2028, 0x2028},
        {0x2010, 0x002D, 0x002D},
        {0x2011, 0x002D, 0x002D},
        {0x2012, 0x2012, 0x2012},
        {0xF8E8, 0x00AE, 0x00AE},
        {0xF6DA, 0x00AE, 0x00AE},
        {0x0041, 0x0041, 0x0041},
        {0x00E9, 0x00E9, 0x00E9},
    };
    VUD::Options shown;
    shown.SetShowInvalidUnicodeChars(true);
    VUD::Options hidden;
    hidden.SetShowInvalidUnicodeChars(false);
    // Without an OCR engine, asking for recognised text changes nothing.
    hidden.SetInvalidUnicodeCharsFromOCR(true);
    for (const Case& c : cases) {
        EXPECT_EQ(VUD::RemapChar(c.in, shown), c.shown) << std::hex << c.in;
        EXPECT_EQ(VUD::RemapChar(c.in, hidden), c.hidden) << std::hex << c.in;
    }
}

TEST(VUDCharRemap, RemapOverlappedChars)
{
    struct Case {
        unsigned short c1;
        unsigned int f1;
        unsigned short c2;
        unsigned int f2;
        bool merges;
        unsigned short c;
        unsigned int f;
    };
    const Case cases[] = {
        {0x0065, 3, 0x00B4, 7, true, 0x00E9, 3}, // e and acute, either order: the letter's font
        {0x00B4, 7, 0x0065, 3, true, 0x00E9, 3},
        {0x0020, 4, 0x0020, 9, true, 0x0020, 9}, // a space gives way, even to a space
        {0x0020, 4, 0x0041, 9, true, 0x0041, 9},
        {0x0041, 4, 0x0020, 9, true, 0x0041, 4},
        {0x0078, 1, 0x00B4, 2, false, 0xBEEF, 77}, // no such letter
        {0x00B4, 1, 0x00B4, 2, false, 0xBEEF, 77},
        {0x0131, 5, 0x02C6, 6, true, 0x00EE, 5}, // dotless i stands for i
        {0xF6BE, 5, 0x02C7, 6, true, 0x01F0, 5}, // and the private dotless j for j
        {0x002B, 2, 0x005F, 3, true, 0x00B1, 2}, // plus over low line
        {0x005F, 3, 0x002B, 2, true, 0x00B1, 2},
        {0x003D, 2, 0x002F, 3, true, 0x2260, 2},   // equals struck through
        {0x0063, 2, 0x20DD, 3, true, 0x00A9, 2},   // c in a circle
        {0x0069, 2, 0x00B4, 3, false, 0xBEEF, 77}, // a dotted i takes no accent
        {0x00AF, 7, 0x0061, 3, true, 0x0101, 3},   // the spacing macron as the modifier one
        {0x0075, 3, 0x02CB, 7, true, 0x00F9, 3},   // the modifier grave as the ASCII one
        {0x00AF, 7, 0x0064, 3, false, 0xBEEF, 77}, // but no stroke from a spacing macron
    };
    for (const Case& c : cases) {
        unsigned short out = 0xBEEF;
        unsigned int font = 77;
        EXPECT_EQ(VUD::RemapOverlappedChars(c.c1, c.f1, c.c2, c.f2, out, font), c.merges)
            << std::hex << c.c1 << " " << c.c2;
        EXPECT_EQ(out, c.c) << std::hex << c.c1 << " " << c.c2;
        EXPECT_EQ(font, c.f) << std::hex << c.c1 << " " << c.c2;
    }
}

TEST(VUDCharRemap, OverlappedCharsTableIsConsistent)
{
    std::size_t count = 0;
    const VUD::OverlappedChars* maps = VUD::GetOverlappedCharsMaps(count);
    EXPECT_EQ(count, 236u);
    std::set<std::pair<unsigned short, unsigned short>> keys;
    for (std::size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(keys.insert({maps[i].first, maps[i].second}).second)
            << "twice: " << std::hex << maps[i].first << " " << maps[i].second;
        // Every entry is reached through the function, in both orders.
        unsigned short c = 0;
        unsigned int font = 0;
        ASSERT_TRUE(VUD::RemapOverlappedChars(maps[i].first, 1, maps[i].second, 2, c, font));
        EXPECT_EQ(c, maps[i].result);
        EXPECT_EQ(font, 1u);
        ASSERT_TRUE(VUD::RemapOverlappedChars(maps[i].second, 2, maps[i].first, 1, c, font));
        EXPECT_EQ(c, maps[i].result);
        EXPECT_EQ(font, 1u);
    }
}

// Every entry whose mark has a combining form composes under Unicode
// normalisation (NFC, as Python's unicodedata gives it) to its result; the
// only exceptions are the letters with stroke that a macron over d, h and H
// stands for.
TEST(VUDCharRemap, OverlappedCharsComposeAsUnicodeSays)
{
    if (access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "/usr/bin/python3 is not installed";
    std::size_t count = 0;
    const VUD::OverlappedChars* maps = VUD::GetOverlappedCharsMaps(count);
    TestSupport::ScratchDir scratch;
    std::ostringstream triples;
    for (std::size_t i = 0; i < count; ++i)
        triples << maps[i].first << ' ' << maps[i].second << ' ' << maps[i].result << '\n';
    TestSupport::WriteFile(scratch / "triples.txt", triples.str());
    const std::string script = R"(
import sys, unicodedata
combining = {0xB4: 0x301, 0x60: 0x300, 0x2C6: 0x302, 0x2DC: 0x303, 0x2C9: 0x304, 0x2D8: 0x306, 0x2D9: 0x307,
             0xA8: 0x308, 0x2DA: 0x30A, 0x2DD: 0x30B, 0x2C7: 0x30C, 0x30F: 0x30F, 0x311: 0x311, 0xB8: 0x327,
             0x2DB: 0x328}
bases = {0x131: 'i', 0xF6BE: 'j'}
checked = 0
for line in open(sys.argv[1]):
    first, mark, result = (int(x) for x in line.split())
    if mark not in combining:
        continue
    checked += 1
    base = bases.get(first, chr(first))
    composed = unicodedata.normalize('NFC', base + chr(combining[mark]))
    if composed != chr(result):
        print('differs %04X %04X %04X' % (first, mark, result))
print('checked %d' % checked)
)";
    TestSupport::WriteFile(scratch / "nfc.py", script);
    const TestTools::Result run = TestTools::Run({"/usr/bin/python3", scratch / "nfc.py", scratch / "triples.txt"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "differs 0048 02C9 0126\n"
                          "differs 0064 02C9 0111\n"
                          "differs 0068 02C9 0127\n"
                          "checked 178\n");
}

TEST(VUDCharRemap, SpacingAccentsAndTheirBases)
{
    // Each spacing accent gives the combining mark its compatibility
    // decomposition holds (the modifier letters their own combining form).
    const std::pair<unsigned short, unsigned short> accents[] = {
        {0x0060, 0x0300}, {0x02CB, 0x0300}, {0x00B4, 0x0301}, {0x02CA, 0x0301}, {0x02C6, 0x0302},
        {0x02DC, 0x0303}, {0x00AF, 0x0304}, {0x02C9, 0x0304}, {0x02D8, 0x0306}, {0x02D9, 0x0307},
        {0x00A8, 0x0308}, {0x02DA, 0x030A}, {0x02DD, 0x030B}, {0x02C7, 0x030C}, {0x00B8, 0x0327},
        {0x02DB, 0x0328}, {0x005E, 0},      {0x007E, 0},      {0x0301, 0},      {0x0061, 0},
    };
    for (const auto& a : accents)
        EXPECT_EQ(VUD::CombiningFormOfAccent(a.first), a.second) << std::hex << a.first;
    const std::pair<unsigned short, bool> bases[] = {
        {u'a', true},  {u'Z', true},  {0x0131, true}, {0x00E6, true},  {0x03B1, true}, {0x0439, true},
        {0x1E9E, true}, {0xF6BE, true}, {u'1', false}, {u' ', false},  {0x00D7, false}, {0x00B4, false},
        {0x0301, false}, {0x0627, false}, {0x2013, false},
    };
    for (const auto& b : bases)
        EXPECT_EQ(VUD::IsAccentBase(b.first), b.second) << std::hex << b.first;
}

TEST(VUDCharRemap, RichCharSet)
{
    const std::pair<unsigned short, bool> cases[] = {
        {0x0041, false}, {0x076D, false}, {0x076E, true},  {0x1CFF, true},  {0x1D00, false}, {0x2321, false},
        {0x2322, true},  {0x24FF, true},  {0x2500, false}, {0x266F, false}, {0x2670, true},  {0x4E00, true},
        {0xF71D, true},  {0xF71E, false}, {0xF800, false}, {0xF8FF, false}, {0xF900, true},  {0xFB00, true},
        {0xFB01, false}, {0xFFFF, false}, {0x0400, false}, {0x05D0, false}, {0x0627, false}, {0x2014, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VUD::IsCharInRichCharSet(c.first), c.second) << std::hex << c.first;
}

// Every code point of the Basic Multilingual Plane is a combining mark
// exactly when the Unicode character database as Python's unicodedata has it
// gives it the general category Mn, Mc or Me.
TEST(VUDCharRemap, CombiningMarksAreUnicodeMarks)
{
    if (access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "/usr/bin/python3 is not installed";
    TestSupport::ScratchDir scratch;
    std::ostringstream marks;
    for (unsigned c = 0; c <= 0xFFFF; ++c)
        marks << c << ' ' << (VUD::IsCombiningMark(static_cast<unsigned short>(c)) ? 1 : 0) << '\n';
    TestSupport::WriteFile(scratch / "marks.txt", marks.str());
    const std::string script = R"(
import sys, unicodedata
wrong = []
for line in open(sys.argv[1]):
    c, ours = (int(x) for x in line.split())
    mark = unicodedata.category(chr(c)) in ('Mn', 'Mc', 'Me')
    if mark != bool(ours):
        wrong.append('%04X' % c)
print(' '.join(wrong))
)";
    TestSupport::WriteFile(scratch / "marks.py", script);
    const TestTools::Result run = TestTools::Run({"/usr/bin/python3", scratch / "marks.py", scratch / "marks.txt"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "\n");
}
