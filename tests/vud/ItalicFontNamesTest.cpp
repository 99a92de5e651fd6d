// Italic fonts whose descriptors say nothing of it (no italic flag, an
// italic angle of 0), as TeX writes many of them, are known by their names:
// the short style names of the URW fonts ("ReguItal", "BdIta", "BookObli"),
// a style "It" after the family, and the math italics of TeX's families.
// Names that only look alike ("Demi", "Semi") stay upright. An upright
// bracket set an italic correction after an italic capital closes the word
// in every format, as pdftotext reads it.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "converter/FontNames.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// Names of fonts in real files, each with or without an italic design.
struct Name {
    const wchar_t* name;
    bool italic;
};

const std::vector<Name>& Names()
{
    static const std::vector<Name> names = {
        // Italic, the descriptor giving neither flag nor angle.
        {L"ABCDEF+rtxmi", true},
        {L"rntxmi7", true},
        {L"Rpxmi", true},
        {L"NewTXMI7", true},
        {L"grmi1000", true},
        {L"vntmi1100", true},
        {L"RMTMI", true},
        {L"mwa_cmmi10", true},
        {L"C059-BdIta", true},
        {L"NimbusRomNo9L-ReguItal", true},
        {L"NimbusMonL-ReguObli", true},
        {L"URWGothicL-BookObli", true},
        {L"SourceSansPro-SemiboldIt", true},
        {L"HMXKayhanIt", true},
        {L"NewTXMI-Identity-H", true},
        // Italic by the words known before.
        {L"CMMI10", true},
        {L"Times-Italic", true},
        {L"Helvetica-Oblique", true},
        // Upright.
        {L"LMRomanDemi10-Regular", false},
        {L"LucidaSans-Demi", false},
        {L"Times-Roman", false},
        {L"CMR10", false},
        {L"NimbusRomNo9L-Regu", false},
        {L"URWGothicL-Demi", false},
        {L"Sanskrit2003", false},
        {L"LetterGothic12PitchBT-Roman", false},
        {L"DejaVuSans", false},
        {L"rtxr", false},
    };
    return names;
}

TEST(ItalicFontNames, ItalicFacesAreKnownByTheirNames)
{
    for (const Name& n : Names())
        EXPECT_EQ(Corvanta::VUD::IsItalicFontName(n.name), n.italic)
            << std::string(n.name, n.name + std::wcslen(n.name));
}

// Fonts of real files whose descriptors give Flags 6 and ItalicAngle 0.
const char* const kItalics[] = {"rtxmi",    "NimbusRomNo9L-ReguItal",  "C059-BdIta", "NewTXMI7",
                                "grmi1000", "SourceSansPro-SemiboldIt"};

// One line per font: "see (AY) and more", the brackets and the words in
// Times-Roman and AY in the italic font, the closing bracket a tenth of an
// em after the Y, as an italic correction sets it.
std::string Fixture()
{
    std::string content;
    std::string fonts;
    PdfWriter w;
    int y = 740, n = 5;
    std::string widths;
    for (int c = 32; c <= 122; ++c)
        widths += "600 ";
    for (const char* name : kItalics) {
        const std::string resource = "/I" + std::to_string(n);
        content += "BT /R 10 Tf 72 " + std::to_string(y) + " Td (see \\() Tj " + resource +
                   " 10 Tf (AY) Tj /R 10 Tf [-100 (\\) and more)] TJ ET\n";
        fonts += resource + " " + std::to_string(n) + " 0 R ";
        w.Object(n, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + name +
                        " /FirstChar 32 /LastChar 122 /Widths [" + widths + "] /FontDescriptor " +
                        std::to_string(n + 1) + " 0 R >>");
        w.Object(n + 1, std::string("<< /Type /FontDescriptor /FontName /") + name +
                            " /Flags 6 /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 900 /Descent -200 "
                            "/CapHeight 700 /StemV 80 >>");
        y -= 30;
        n += 2;
    }
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /R " +
                    std::to_string(n) + " 0 R " + fonts + ">> >> >>");
    w.Stream(4, "", content);
    w.Object(n, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    return w.Finish();
}

using FormatTextReaders::HoldsLine;
using FormatTextReaders::Words;

TEST(ItalicFontNames, TheBracketAfterAnItalicCapitalClosesItsWordInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "italics.pdf";
    WriteFile(pdf, Fixture());
    const std::vector<std::string> line = Words("see (AY) and more");
    const std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
    ASSERT_EQ(std::count(peer.begin(), peer.end(), "(AY)"), static_cast<long>(std::size(kItalics)))
        << FormatTextReaders::Shown(peer);

    const std::vector<FormatTextReaders::Format>& formats = FormatTextReaders::TextFlowFormats();
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + FormatTextReaders::Shown(read[i]));
        // HTML sets each font's run apart (read as words of their own): its
        // letters, in order, are all it can show.
        if (std::string(formats[i].name) == "html") {
            EXPECT_NE(FormatTextReaders::Unspaced(read[i]).find("see(AY)andmore"), std::string::npos);
            continue;
        }
        // Every line's bracket with its word, none set apart.
        EXPECT_TRUE(HoldsLine(read[i], line));
        EXPECT_GE(std::count(read[i].begin(), read[i].end(), "(AY)"), static_cast<long>(std::size(kItalics)));
        EXPECT_EQ(std::count(read[i].begin(), read[i].end(), ")"), 0);
    }
}

} // namespace
