// Formulas set as TeX sets them: mathematical letters (beyond U+FFFF through
// a ToUnicode map, or their twins in the basic plane), operators, relations
// and upright operator names, spaced by their class (a thin space of a sixth
// of an em after an operator name or a large operator, a medium one around a
// binary operator, a thick one around a relation). Every format parts them
// where pdftotext does, whatever gap the line opens with; and an index that
// starts a token (the lowered index of the letter before it) does not make
// the words after it on the line raised.

#include "FormatTextReaders.h"
#include "UniformTimesPage.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

// One run of glyphs of a line. Fonts: 'M' mathematical italic letters
// (beyond U+FFFF), 'I' the same glyphs read as ASCII letters, 'R' upright
// text and digits, 'S' signs ("i" integral, "m" minus, "l" less-than or
// equal to, "d" dot operator, "p" plus, "o" infinity). Every glyph is half an em wide.
struct Run {
    char font;
    const char* codes;
    // The gap before the run, in thousandths of the line's em.
    int gap;
    // Size in thousandths of the line's and baseline shift in hundredths
    // of a point (negative: lowered), for indices.
    int size = 1000;
    int rise = 0;
};

struct Line {
    const char* what;
    std::vector<Run> runs;
    // Words of the line as pdftotext reads them, with "M(x)" for the
    // mathematical letter x.
    const char* words;
};

constexpr int kThin = 167;
constexpr int kMedium = 222;
constexpr int kThick = 278;
constexpr int kWord = 333;

// `math` false reads the line's mathematical letters as their ASCII twins.
std::vector<Line> Lines(bool math)
{
    const char m = math ? 'M' : 'I';
    return {
        {"a product opened by a binary operator, an operator name last",
         {{m, "a", 0},
          {'S', "d", kMedium},
          {m, "b", kMedium},
          {'S', "l", kThick},
          {'R', "cos", kThick},
          {m, "t", kThin}},
         "M(a) \xE2\x8B\x85 M(b) \xE2\x89\xA4 cos M(t)"},
        {"an integral, a relation and two operator names",
         {{'S', "i", 0},
          {m, "g", kThin},
          {'S', "l", kThick},
          {'R', "lim", kThick},
          {'R', "sup", kThin},
          {m, "f", kThin}},
         "\xE2\x88\xAB M(g) \xE2\x89\xA4 lim sup M(f)"},
        {"a difference opened by a letter, a relation and an operator name",
         {{m, "x", 0},
          {'S', "m", kMedium},
          {m, "y", kMedium},
          {'S', "l", kThick},
          {'R', "max", kThick},
          {m, "z", kThin}},
         "M(x) \xE2\x88\x92 M(y) \xE2\x89\xA4 max M(z)"},
        {"an operator name after a sum, thin spaces only",
         {{'R', "log", 0}, {m, "n", kThin}, {'S', "p", kMedium}, {'R', "sin", kMedium}, {m, "t", kThin}},
         "log M(n) + sin M(t)"},
        {"a one-letter word before letters with lowered digits",
         {{m, "b", 0, 833},
          {m, "k", 250, 833},
          {'R', "5", 0, 583, -250},
          {m, "c", 0, 833},
          {'R', "5", 0, 583, -250},
          {m, "a", 0, 833},
          {'S', "o", 0, 833},
          {m, "g", 0, 833}},
         "M(b) M(k)5M(c)5M(a)\xE2\x88\x9EM(g)"},
        {"a one-letter word before a letter with a lowered digit, the line's end",
         {{m, "b", 0, 833}, {m, "k", 250, 833}, {'R', "5", 0, 583, -250}},
         "M(b) M(k)5"},
        {"lowered indices tucked under their italic letters, words after them",
         {{'R', "see", 0},
          {m, "v", kWord},
          {m, "i", -150, 700, -250},
          {'R', "and", kWord},
          {m, "w", kWord},
          {m, "j", -150, 700, -250},
          {'R', "then", kWord}},
         "see M(v)M(i) and M(w)M(j) then"},
    };
}

// Mathematical italic small a is U+1D44E (h is a hole of its block).
char32_t MathLetter(char c)
{
    return c == 'h' ? 0x210E : 0x1D44E + static_cast<char32_t>(c - 'a');
}

std::string Utf8(char32_t c)
{
    std::string out;
    if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
        return out;
    }
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

// The expected words: "M(x)" becomes the mathematical letter x, or x.
std::vector<std::string> Expected(const Line& line, bool math)
{
    std::string text;
    for (const char* p = line.words; *p; ++p) {
        if (p[0] == 'M' && p[1] == '(' && p[2] && p[3] == ')') {
            text += math ? Utf8(MathLetter(p[2])) : std::string(1, p[2]);
            p += 3;
        } else {
            text += *p;
        }
    }
    return FormatTextReaders::Words(text);
}

std::string Entry(unsigned code, char32_t c)
{
    char entry[40];
    if (c >= 0x10000) {
        const char32_t v = c - 0x10000;
        std::snprintf(entry, sizeof entry, "<%02X> <%04X%04X>\n", code, static_cast<unsigned>(0xD800 + (v >> 10)),
                      static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    } else {
        std::snprintf(entry, sizeof entry, "<%02X> <%04X>\n", code, static_cast<unsigned>(c));
    }
    return entry;
}

std::string ToUnicode(char font)
{
    std::vector<std::string> entries;
    if (font == 'S') {
        entries = {Entry('i', 0x222B), Entry('m', 0x2212), Entry('l', 0x2264),
                   Entry('d', 0x22C5), Entry('p', '+'),    Entry('o', 0x221E)};
    } else {
        for (char c = 'a'; c <= 'z'; ++c)
            entries.push_back(Entry(static_cast<unsigned>(c), font == 'M' ? MathLetter(c) : static_cast<char32_t>(c)));
        for (const char* c = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ. "; *c; ++c)
            entries.push_back(Entry(static_cast<unsigned char>(*c), static_cast<char32_t>(*c)));
    }
    std::string cmap = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry "
                       "(Adobe) /Ordering (UCS) /Supplement 0 >> def /CMapName /U def 1 begincodespacerange <00> <FF> "
                       "endcodespacerange " +
                       std::to_string(entries.size()) + " beginbfchar\n";
    for (const std::string& e : entries)
        cmap += e;
    cmap += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    return cmap;
}

// The lines with mathematical letters, then their twins, each run placed
// on its own at the x its gap gives.
std::string Fixture()
{
    constexpr double kSize = 12.0;
    std::ostringstream content;
    int y = 740;
    for (const bool math : {true, false}) {
        for (const Line& line : Lines(math)) {
            double x = 72.0;
            for (const Run& run : line.runs) {
                const double size = kSize * run.size / 1000.0;
                x += kSize * run.gap / 1000.0;
                content << "BT /F" << run.font << " " << size << " Tf " << x << " " << y + run.rise / 100.0 << " Td ("
                        << run.codes << ") Tj ET\n";
                x += 0.5 * size * std::string(run.codes).size();
            }
            y -= 30;
        }
    }
    return UniformTimesPage::Page(content.str(), {{"FM", "Times-Italic", "", ToUnicode('M')},
                                                  {"FI", "Times-Italic", "", ToUnicode('I')},
                                                  {"FR", "Times-Roman", "", ToUnicode('R')},
                                                  {"FS", "Times-Roman", "", ToUnicode('S')}});
}

using FormatTextReaders::HoldsLine;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

TEST(FormulaSpacingPeers, FormulasArePartedAtTheirSpacesInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "formulas.pdf";
    WriteFile(pdf, Fixture());

    const std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
    for (const bool math : {true, false})
        for (const Line& line : Lines(math))
            EXPECT_TRUE(HoldsLine(peer, Expected(line, math))) << "pdftotext, " << line.what << ": " << Shown(peer);

    // The XML document read once by its blocks' values (its other elements
    // repeat the words), the HTML as a browser shows it (an index is a
    // span of its own, on its letter).
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::ReadWith(FormatTextReaders::TextFlowFormats(), "xml", "xml-blocks"), "html", "html-inline");
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + Shown(read[i]));
        for (const bool math : {true, false})
            for (const Line& line : Lines(math))
                EXPECT_TRUE(HoldsLine(read[i], Expected(line, math)))
                    << (math ? "beyond U+FFFF, " : "basic plane, ") << line.what;
    }
}

} // namespace
