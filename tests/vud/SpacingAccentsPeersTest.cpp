// Accents set as glyphs of their own over a letter, as TeX sets them in
// fonts whose accents are spacing glyphs (the macron, acute, tilde, caron and
// dieresis of a Type 1 font, named by its encoding, with no ToUnicode map):
// the accent drawn first and the letter after it at the same place, or the
// letter first and the accent over it. Every output format keeps both, the
// accent as the letter's combining mark (or the precomposed letter), as
// pdftotext reads them; a letter drawn over an accent is not taken for a
// correction of it.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

struct Case {
    const char* what;
    // The line's TJ array (codes 1 to 6 are the accents of the encoding of
    // F1, a fixed-pitch font; F2 holds Greek letters and accents wider than
    // its iota).
    const char* shown;
    // The word read, in composed form (NFC), UTF-8.
    const char* word;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        // a with a macron: the macron glyph is U+00AF.
        {"macron before a", "[(v\\001) 600 (ards)]", "v\xc4\x81rds"},
        // No precomposed letter in the overlap table: w with an acute.
        {"acute before w", "[(\\002) 600 (wolf)]", "\xe1\xba\x83olf"},
        // The accent drawn after its letter, over it.
        {"tilde after e", "[(se) 600 (\\003)]", "s\xe1\xba\xbd"},
        {"caron before j", "[(\\004) 600 (jet)]", "\xc7\xb0" "et"},
        {"dieresis before t", "[(\\005) 600 (tal)]", "\xe1\xba\x97" "al"},
        {"acute before e", "[(caf\\006) 600 (e)]", "caf\xc3\xa9"},
        // A breve and a macron wider than the iota drawn after them, the
        // iota moved back under their middle (an LGR font of TeX): iota with
        // vrachy and iota with macron.
        {"breve over a narrower iota", "/F2 20 Tf [(\\004\\001) 320 (\\002\\005\\006)]",
         "\xce\xba\xe1\xbf\x90\xce\xbf\xce\xbd"},
        {"macron over a narrower iota", "/F2 20 Tf [(\\004\\003) 320 (\\002\\006)]", "\xce\xba\xe1\xbf\x91\xce\xbd"},
    };
    return cases;
}

std::string AccentsPdf()
{
    std::ostringstream content;
    int y = 700;
    for (const Case& c : Cases()) {
        content << "BT /F1 20 Tf 72 " << y << " Td " << c.shown << " TJ ET\n";
        y -= 40;
    }
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>");
    w.Stream(4, "", content.str());
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding << /Type /Encoding /BaseEncoding "
                "/WinAnsiEncoding /Differences [1 /macron /acute /tilde /caron /dieresis /acute] >> >>");
    w.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /FirstChar 1 /LastChar 6 "
                "/Widths [390 250 390 500 500 500] /Encoding << /Type /Encoding /Differences [1 /breve /iota "
                "/macron /kappa /omicron /nu] >> >>");
    return w.Finish();
}

// The words of `text` in composed form (NFC).
std::vector<std::string> ComposedWords(const std::vector<std::string>& words)
{
    std::vector<std::string> args = {"/usr/bin/python3", "-c",
                                     "import sys, unicodedata\n"
                                     "for w in sys.argv[1:]:\n"
                                     "    sys.stdout.buffer.write(unicodedata.normalize('NFC', w).encode() + b'\\n')\n"};
    args.insert(args.end(), words.begin(), words.end());
    const TestTools::Result r = TestTools::Run(args, TestTools::ErrorOutput::Passed);
    EXPECT_EQ(r.status, 0);
    return FormatTextReaders::Words(r.output);
}

TEST(SpacingAccentsPeers, AnAccentGlyphOverALetterReachesEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "accents.pdf";
    WriteFile(pdf, AccentsPdf());

    // The oracle: pdftotext reads each word with its accent.
    const std::vector<std::string> peer =
        ComposedWords(FormatTextReaders::Words(TestTools::Run({"pdftotext", pdf, "-"}).output));
    for (const Case& c : Cases())
        EXPECT_NE(std::find(peer.begin(), peer.end(), c.word), peer.end())
            << "pdftotext reads the " << c.what << " otherwise: " << FormatTextReaders::Shown(peer);

    const std::vector<FormatTextReaders::Format> formats = {
        {"txt", "txt", "txt"},     {"csv", "csv", "csv"},       {"docx", "docx", "docx"},
        {"odt", "odt", "odt"},     {"xlsx", "xlsx", "xlsx"},    {"xml", "xml", "xml"},
        {"html", "html", "html"},  {"pptx", "pptx", "pptx"},    {"dxf", "dxf", "dxf"},
        {"rtf", "rtf", "soffice"},
    };
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::vector<std::string> words = ComposedWords(read[i]);
        SCOPED_TRACE(std::string(formats[i].name) + ": " + FormatTextReaders::Shown(words));
        for (const Case& c : Cases())
            EXPECT_NE(std::find(words.begin(), words.end(), c.word), words.end()) << c.what;
    }
}

} // namespace
