// Glyphs whose ToUnicode map gives control characters (C0 and C1) or
// noncharacters, between ordinary letters: a producer's map that points
// glyphs at the control range, as some TeX and Skia subsets do. pdftotext
// passes them through; every format must either keep them or leave them
// out, never turn them into other characters nor into bytes its reader
// refuses: an RTF byte 0x84 reads as U+201E and 0x96 as U+2013 (the
// Windows-1252 characters of those bytes), and the XML formats cannot hold
// C0 controls at all. The letters around them and the lines after them
// reach every format.

#include "FormatTextReaders.h"
#include "MappedFontPage.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using MappedFontPage::CodePoints;
using MappedFontPage::MapEntry;

// The font's codes: A to D the letters A, b, C and d; E onwards the control
// characters and noncharacters. Every glyph is 600 units wide.
const std::vector<char32_t> kControls = {0x80, 0x84, 0x85, 0x8D, 0x96, 0x9F,   0x01,
                                         0x08, 0x0B, 0x1B, 0x1F, 0x7F, 0xFFFE, 0xFFFF};

// The characters that Windows-1252 gives the bytes 0x80 to 0x9F, which a
// reader shows where a writer puts a C1 control's code as a byte.
const std::u32string kWindows1252High =
    U"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D"
    U"\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178";

std::vector<MapEntry> Codes()
{
    std::vector<MapEntry> codes = {{'A', U'A'}, {'B', U'b'}, {'C', U'C'}, {'D', U'd'}};
    for (std::size_t i = 0; i < kControls.size(); ++i)
        codes.push_back({'E' + static_cast<int>(i), kControls[i]});
    return codes;
}

std::string ControlsPage()
{
    std::string controls;
    for (std::size_t i = 0; i < kControls.size(); ++i)
        controls += static_cast<char>('E' + i);
    // Each control in a word of its own and all of them together, between
    // the letters; then an ordinary line in the second font.
    std::string line = "(AB) Tj ( ) Tj ";
    for (std::size_t i = 0; i < kControls.size(); ++i)
        line += std::string("(") + static_cast<char>('E' + i) + "CD) Tj ";
    const std::string content = "BT /F1 14 Tf 72 700 Td (AB" + controls + "CD) Tj 0 -24 Td " + line +
                                "ET BT /F2 14 Tf 72 640 Td (Plain words after the controls) Tj ET";
    const std::vector<MapEntry> codes = Codes();
    return MappedFontPage::Page(content, 'A', std::vector<int>(codes.size(), 600), MappedFontPage::BfChars(codes),
                                "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
}

TEST(ControlCharactersPeers, EveryFormatKeepsOrDropsControlCharactersButNeverTurnsThemIntoOthers)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "controls.pdf";
    WriteFile(pdf, ControlsPage());
    // The page as the peer reads it: the controls are there to be kept.
    const std::vector<char32_t> peer = CodePoints(FormatTextReaders::PeerText(pdf));
    ASSERT_NE(std::find(peer.begin(), peer.end(), 0x84), peer.end()) << "the map is not read";

    FormatTextReaders::CheckEachFormat(
        pdf, dir, FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kTxtMemory, FormatTextReaders::kDxf}),
        [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
            const std::string letters = FormatTextReaders::Unspaced(words);
            const std::size_t first = letters.find("Ab");
            EXPECT_NE(first, std::string::npos) << "the letters before the controls are lost";
            EXPECT_NE(letters.find("Cd", first == std::string::npos ? 0 : first), std::string::npos)
                << "the letters after the controls are lost";
            EXPECT_NE(letters.find("Plainwordsafterthecontrols", first == std::string::npos ? 0 : first),
                      std::string::npos)
                << "the line after the controls is lost or out of order";
            // LibreOffice's DOCX of an RTF writes a noncharacter as the
            // escape "_xfffe_", which python3-docx does not decode: the
            // noncharacter kept.
            EXPECT_EQ(letters.find("_x"), letters.find("_xfffe_")) << "an escape other than a noncharacter's";
            for (const char32_t c : CodePoints(letters))
                EXPECT_TRUE(kWindows1252High.find(c) == std::u32string::npos && c != 0xFFFD)
                    << "a control was read as U+" << std::hex << static_cast<unsigned>(c);
            // Each control word keeps its letters.
            EXPECT_GE(std::count(letters.begin(), letters.end(), 'C'), static_cast<long>(kControls.size()) + 1);
        });
}

} // namespace
