// Text right after a control word in every RTF flavour: a page whose lines
// start with letters, digits, a hyphen and a blank after each kind of
// control word the writers put before text (a paragraph's start with and
// without an alignment of its own, a change of size, colour and face, a
// raised and a lowered run, a link, table cells, labels drawn at one place)
// is read back through LibreOffice with every word, and the RTF never lets
// a control word's number run into a letter (an RTF reader may take the
// letters as part of the word).

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

struct Line {
    const char* what;
    const char* ops;
    // The words the line reads as, in order; empty where readers group
    // the line's pieces each in their own way (its characters are counted
    // all the same).
    std::vector<std::string> words;
};

const std::vector<Line>& Lines()
{
    static const std::vector<Line> lines = {
        {"the page's first paragraph", "BT /F1 11 Tf 72 740 Td (Opening words of the page) Tj ET\n",
         {"Opening", "words", "of", "the", "page"}},
        {"a paragraph in the font in force", "BT /F1 11 Tf 72 700 Td (second paragraph after a gap) Tj ET\n",
         {"second", "paragraph", "after", "a", "gap"}},
        {"a paragraph starting with a digit", "BT /F1 11 Tf 72 670 Td (42 is the number of this line) Tj ET\n",
         {"42", "is", "the", "number", "of", "this", "line"}},
        {"changes of size, colour and face",
         "BT /F1 11 Tf 72 630 Td (plain ) Tj /F1 16 Tf (bigger ) Tj 0.8 0 0 rg /F1 11 Tf (crimson ) Tj 0 g "
         "/F2 11 Tf (heavy ) Tj /F1 11 Tf (7th ) Tj /F2 11 Tf (-dash) Tj ET\n",
         {"plain", "bigger", "crimson", "heavy", "7th", "-dash"}},
        {"raised and lowered runs",
         "BT /F1 11 Tf 72 590 Td (x) Tj /F1 7 Tf 4 Ts (squared) Tj 0 Ts /F1 11 Tf ( and y) Tj /F1 7 Tf -2 Ts "
         "(index) Tj 0 Ts /F1 11 Tf ( after) Tj ET\n",
         {}},
        {"a link", "BT /F1 11 Tf 72 550 Td (see www.example.org for more) Tj ET\n",
         {"see", "www.example.org", "for", "more"}},
        {"labels drawn at one place",
         "BT /F1 10 Tf 1 0 0 1 72 510 Tm (north) Tj ET\nBT /F1 10 Tf 1 0 0 1 72 510 Tm (east) Tj ET\n"
         "BT /F1 10 Tf 1 0 0 1 72 510 Tm (west) Tj ET\n",
         {}},
        {"table cells",
         "BT /F1 11 Tf 72 450 Td (alpha) Tj 180 0 Td (beta) Tj 180 0 Td (gamma) Tj ET\n"
         "BT /F1 11 Tf 72 430 Td (delta) Tj 180 0 Td (9lives) Tj 180 0 Td (zeta) Tj ET\n"
         "BT /F1 11 Tf 72 410 Td (eta) Tj 180 0 Td (theta) Tj 180 0 Td (iota) Tj ET\n",
         {}},
    };
    return lines;
}

std::string Page()
{
    std::string ops;
    for (const Line& l : Lines())
        ops += l.ops;
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>");
    w.Stream(4, "", ops);
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    return w.Finish();
}

// The control words of `rtf` whose number a letter follows ("\i0Hello"):
// RTF ends a number at a blank or at a character that is no letter or
// digit.
std::vector<std::string> NumbersRunningIntoLetters(const std::string& rtf)
{
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::vector<std::string> found;
    for (std::size_t i = 0; i < rtf.size();) {
        if (rtf[i] != '\\') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < rtf.size() && letter(rtf[j]))
            ++j;
        if (j == i + 1) {
            // A control symbol; "\'" takes two hexadecimal digits.
            i = j + (j < rtf.size() && rtf[j] == '\'' ? 3 : 1);
            continue;
        }
        std::size_t k = j < rtf.size() && rtf[j] == '-' ? j + 1 : j;
        const std::size_t digits = k;
        while (k < rtf.size() && digit(rtf[k]))
            ++k;
        if (k > digits && k < rtf.size() && letter(rtf[k]))
            found.push_back(rtf.substr(i, std::min<std::size_t>(k + 12, rtf.size()) - i));
        i = k;
    }
    return found;
}

std::string Sorted(std::string s)
{
    std::sort(s.begin(), s.end());
    return s;
}

TEST(RtfTextAfterControlWordsPeers, EveryFlavourKeepsTextThatFollowsAControlWord)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "after-control-words.pdf";
    WriteFile(pdf, Page());
    const std::string peer = FormatTextReaders::Unspaced(FormatTextReaders::Words(FormatTextReaders::PeerText(pdf)));
    std::string all;
    for (const Line& l : Lines())
        for (const char* c = l.ops; *c; ++c)
            if (*c == '(')
                for (++c; *c && *c != ')'; ++c)
                    if (*c != ' ')
                        all += *c;
    ASSERT_EQ(Sorted(peer), Sorted(all)) << "pdftotext gives " << peer;

    const std::vector<FormatTextReaders::Format> formats =
        FormatTextReaders::TextFlowFormats({"rtf", "rtf-frames", "rtf-simple"});
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + FormatTextReaders::Shown(read[i]));
        EXPECT_EQ(Sorted(FormatTextReaders::Unspaced(read[i])), Sorted(all));
        for (const Line& l : Lines())
            if (!l.words.empty()) {
                EXPECT_TRUE(FormatTextReaders::HoldsLine(read[i], l.words)) << l.what;
            }
        std::ifstream in(dir / (std::string(formats[i].name) + ".rtf"), std::ios::binary);
        const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(rtf.empty());
        const std::vector<std::string> bad = NumbersRunningIntoLetters(rtf);
        EXPECT_TRUE(bad.empty()) << bad.size() << " control words run into text, the first: " << (bad.empty() ? "" : bad.front());
    }
}

} // namespace
