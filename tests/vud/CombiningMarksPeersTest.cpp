// Combining marks drawn without an advance of their own (Thai vowels and
// tone marks, Devanagari signs, Hebrew points, a Latin combining accent)
// through the glyph list, layout analysis and every writer: a page whose font
// maps its codes to those characters through a ToUnicode map is converted
// with vudconvert, and each output format's own reader must give every word
// with its marks after their base characters, as pdftotext reads the page.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// Codes A to R of the page's font and the characters its map gives them;
// the marks have the width 0. M is a mark the map gives a second mark with,
// O one it gives a letter with, Q a piece of a cluster without advance and
// without a map entry of its own.
const char* const kMap = "17 beginbfchar <41> <0E01> <42> <0E34> <43> <0E32> <44> <0E48> <45> <0065> <46> <0301>\n"
                         "<47> <05D0> <48> <05B8> <49> <0915> <4A> <0947> <4B> <0902> <4C> <05D1>\n"
                         "<4D> <09480902> <4E> <0939> <4F> <0E490E33> <50> <091A> <52> <0916> endbfchar\n";
const char* const kWidths = "[600 0 500 0 556 0 600 0 620 0 0 600 0 600 0 600 0 600]";
// Thai: ko kai with sara i, sara aa with mai ek; a second word with the mark
// inside it; a Latin e with a combining acute; Devanagari ka with the vowel
// sign e and the anusvara; Hebrew alef with qamats before bet.
// The Hebrew word stands on a line of its own.
// The third line draws its spaces first, in another font (as LibreOffice
// does), each where a word with a mark at its end stops: the row's order
// puts them between the words' letters and their last marks.
// The fourth line: Devanagari "kha ra virama ca" whose cluster "ra virama
// ca" is drawn as a glyph with an advance and one without (a reph), under a
// replacement text that leaves its last letter to no glyph with a width;
// ha with a glyph that maps to two marks; ko kai with a glyph without
// advance that maps to mai tho and sara am.
const char* const kShown = "(ABCD ABAC EF IJK) Tj 0 -40 Td (GHL) Tj ET "
                           "BT /F2 20 Tf 84 620 Td ( ) Tj 17 0 Td ( ) Tj ET "
                           "BT /F1 20 Tf 72 620 Td (AB) Tj 17 0 Td (AD) Tj 17 0 Td (IJ) Tj ET "
                           "BT /F1 20 Tf 72 580 Td (R) Tj /Span << /ActualText <FEFF0930094D091A> >> BDC (PQ) Tj EMC "
                           "( NM AO)";
// The words every reader must give, UTF-8.
const std::vector<std::string> kWords = {
    "\xe0\xb8\x81\xe0\xb8\xb4\xe0\xb8\xb2\xe0\xb9\x88",
    "\xe0\xb8\x81\xe0\xb8\xb4\xe0\xb8\x81\xe0\xb8\xb2",
    "e\xcc\x81",
    "\xe0\xa4\x95\xe0\xa5\x87\xe0\xa4\x82",
    "\xe0\xb8\x81\xe0\xb8\xb4",
    "\xe0\xb8\x81\xe0\xb9\x88",
    "\xe0\xa4\x95\xe0\xa5\x87",
    "\xe0\xa4\x96\xe0\xa4\xb0\xe0\xa5\x8d\xe0\xa4\x9a",
    "\xe0\xa4\xb9\xe0\xa5\x88\xe0\xa4\x82",
    "\xe0\xb8\x81\xe0\xb9\x89\xe0\xb8\xb3",
};
// The Hebrew word as pdftotext reads it: from right to left, the point
// (drawn at the pen position after alef, where bet starts) read with bet;
// the drawing (CAD) keeps the order of the content.
const std::string kHebrew = "\xd7\x91\xd6\xb8\xd7\x90";
const std::string kHebrewDrawn = "\xd7\x90\xd6\xb8\xd7\x91";

std::string MarksPdf()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R /F2 7 0 R >> >> >>");
    w.Stream(4, "", std::string("BT /F1 20 Tf 72 700 Td ") + kShown + " Tj ET");
    std::string widths = "[278";
    for (int c = 0x21; c < 0x41; ++c)
        widths += " 0";
    widths += std::string(" ") + (kWidths + 1);
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 82 /Widths " + widths +
                    " /ToUnicode 6 0 R >>");
    w.Stream(6, "",
             std::string("/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /M def\n"
                         "1 begincodespacerange <00> <FF> endcodespacerange\n") +
                 kMap +
                 "1 beginbfrange <20> <20> <0020> endbfrange\nendcmap CMapName currentdict /CMap "
                 "defineresource pop end end");
    w.Object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>");
    return w.Finish();
}

TEST(CombiningMarksPeers, MarksReachEveryFormatAfterTheirBase)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "marks.pdf";
    WriteFile(pdf, MarksPdf());

    // The oracle: pdftotext gives the same words.
    const std::vector<std::string> peer = FormatTextReaders::Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
    for (const std::string& word : kWords)
        EXPECT_NE(std::find(peer.begin(), peer.end(), word), peer.end()) << "pdftotext lacks " << word;
    // pdftotext wraps the right-to-left word in embedding marks (U+202B,
    // U+202C), which are not part of the word.
    std::string peerHebrew;
    for (const std::string& word : peer)
        peerHebrew += " " + word;
    for (const char* mark : {"\xe2\x80\xab", "\xe2\x80\xac"})
        for (std::size_t at; (at = peerHebrew.find(mark)) != std::string::npos;)
            peerHebrew.erase(at, 3);
    EXPECT_NE((peerHebrew + " ").find(" " + kHebrew + " "), std::string::npos)
        << "pdftotext reads the Hebrew word otherwise:" << peerHebrew;

    const std::vector<FormatTextReaders::Format> formats = {
        {"txt", "txt", "txt"},
        {"csv", "csv", "csv"},
        {"docx", "docx", "docx"},
        {"docx-frames", "docx", "docx"},
        {"odt", "odt", "odt"},
        {"ods", "ods", "ods"},
        {"xlsx", "xlsx", "xlsx"},
        {"xml", "xml", "xml"},
        {"xml2003", "xml", "xml2003"},
        {"html", "html", "html"},
        {"pptx", "pptx", "pptx"},
        {"odp", "odp", "odp"},
        {"dxf", "dxf", "dxf"},
        {"rtf", "rtf", "soffice"},
        {"rtf-frames", "rtf", "soffice"},
        {"rtf-simple", "rtf", "soffice"},
    };
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_EQ(read.size(), formats.size());
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::vector<std::string>& words = read[i];
        std::string shown;
        for (const std::string& w : words)
            shown += w + ' ';
        SCOPED_TRACE(std::string(formats[i].name) + ": " + shown);
        // Each word once and in order.
        auto from = words.begin();
        for (const std::string& word : kWords) {
            const auto at = std::find(from, words.end(), word);
            EXPECT_NE(at, words.end()) << "lacks " << word;
            if (at != words.end())
                from = at + 1;
        }
        const std::string& hebrew = std::string(formats[i].name) == "dxf" ? kHebrewDrawn : kHebrew;
        EXPECT_NE(std::find(words.begin(), words.end(), hebrew), words.end()) << "lacks the pointed Hebrew word";
    }
}

} // namespace
