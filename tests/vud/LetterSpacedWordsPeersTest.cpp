// Letter-spaced text (tracking set by TJ offsets or by character spacing,
// or each letter placed on its own an even gap after the one before, as
// code listings set in columns are) leaves a gap between every two letters
// of a word. Where a block of such lines has its letters one under the
// other, white bands run down the block between them; they are no gutters
// of a table, and every word stays whole, as pdftotext reads the page. A
// word space (a justified line's wide one too) and a table's gutter between
// letter-spaced cells still part the words.
//
// Each case is a page in Helvetica written by the test: four lines that
// start with one blue word and go on in black, each run with gaps of its
// own between its letters.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

// Helvetica's advance widths, in thousandths of the font size.
double Advance(char c)
{
    static const std::map<char, int> widths = {
        {'\\', 278}, {'S', 667}, {'m', 833}, {'a', 556}, {'r', 333}, {'t', 278}, {'U', 722}, {'n', 556},
        {'i', 222},  {'{', 334}, {'}', 334}, {'l', 222}, {'e', 556}, {'s', 500}, {'=', 584}, {'6', 556},
        {'0', 556},  {'1', 556}, {'2', 556}, {'3', 556}, {',', 278}, {'c', 500}, {'f', 278}, {'g', 556},
        {'u', 556},  {'p', 556}, {'o', 556}, {' ', 278}, {'w', 722}, {'d', 556}, {'h', 556}, {'j', 222},
        {'v', 500},  {'y', 500}, {'b', 556}, {'k', 500}, {'x', 500}};
    const auto it = widths.find(c);
    EXPECT_NE(it, widths.end()) << c;
    return it == widths.end() ? 0.0 : it->second / 1000.0;
}

std::string Escaped(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        if (c == '\\' || c == '(' || c == ')')
            out += '\\';
        out += c;
    }
    return out;
}

enum class Spacing { Offsets, CharSpacing, EachGlyph };

// One run of text at (x, y) in 10 points, `track` thousandths of the size
// between its characters.
std::string Run(Spacing how, const std::string& text, double x, double y, int track, const char* colour)
{
    char head[128];
    std::string out;
    if (how == Spacing::EachGlyph) {
        for (const char c : text) {
            std::snprintf(head, sizeof head, "BT %s /F1 10 Tf %.3f %.2f Td (", colour, x, y);
            out += head + Escaped(std::string(1, c)) + ") Tj ET\n";
            x += 10.0 * Advance(c) + track / 100.0;
        }
        return out;
    }
    if (how == Spacing::CharSpacing) {
        std::snprintf(head, sizeof head, "BT %s /F1 10 Tf %.3f Tc %.3f %.2f Td (", colour, track / 100.0, x, y);
        return head + Escaped(text) + ") Tj ET\n";
    }
    std::snprintf(head, sizeof head, "BT %s /F1 10 Tf %.3f %.2f Td [", colour, x, y);
    out = head;
    for (const char c : text)
        out += "(" + Escaped(std::string(1, c)) + ") " + std::to_string(-track) + " ";
    return out + "] TJ ET\n";
}

double Width(const std::string& text, int track)
{
    double w = 0.0;
    for (const char c : text)
        w += 10.0 * Advance(c) + track / 100.0;
    return w;
}

// Four lines of code: a blue command spaced by `first`, its arguments
// spaced by `rest`.
std::string Listing(Spacing how, int first, int rest)
{
    const std::string command = "\\SmartUnit";
    const std::vector<std::string> arguments = {"{miles=60, metric, figures=0}", "{miles=60, metric, figures=1}",
                                                "{miles=60, metric, places=2}", "{miles=60, imperial, places=3}"};
    std::string content;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const double y = 700.0 - 14.0 * static_cast<double>(i);
        content += Run(how, command, 72.0, y, first, "0 0 1 rg");
        content += Run(how, arguments[i], 72.0 + Width(command, first), y, rest, "0 g");
    }
    return content;
}

// The same lines with the command's backslash in black and its name in
// blue, as a listing sets a keyword in a face of its own after the sign
// that opens it: the first gap of each word lies where the colour changes.
std::string KeywordListing(Spacing how, int track)
{
    const std::string sign = "\\";
    const std::string name = "SmartUnit";
    const std::vector<std::string> arguments = {"{miles=60, metric, figures=0}", "{miles=60, metric, figures=1}",
                                                "{miles=60, metric, places=2}", "{miles=60, imperial, places=3}"};
    std::string content;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const double y = 700.0 - 14.0 * static_cast<double>(i);
        double x = 72.0;
        content += Run(how, sign, x, y, track, "0 g");
        x += Width(sign, track);
        content += Run(how, name, x, y, track, "0 0 1 rg");
        x += Width(name, track);
        content += Run(how, arguments[i], x, y, track, "0 g");
    }
    return content;
}

// Justified letter-spaced lines: word spaces widened by 6 points.
std::string Justified()
{
    const std::vector<std::string> lines = {"these words stand far apart", "these lines are set justified",
                                            "these words are wide apart"};
    std::string content;
    char head[96];
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::snprintf(head, sizeof head, "BT /F1 10 Tf 0.6 Tc 6 Tw 72 %.2f Td (", 700.0 - 14.0 * static_cast<double>(i));
        content += head + lines[i] + ") Tj ET\n";
    }
    return content;
}

// A table of letter-spaced cells, its second column 2.5 points after the
// first.
std::string Table()
{
    const std::vector<std::string> second = {"one", "two", "six", "ten"};
    std::string content;
    for (std::size_t i = 0; i < second.size(); ++i) {
        const double y = 700.0 - 14.0 * static_cast<double>(i);
        content += Run(Spacing::CharSpacing, "total", 72.0, y, 60, "0 g");
        content += Run(Spacing::CharSpacing, second[i], 72.0 + Width("total", 60) + 2.5, y, 60, "0 g");
    }
    return content;
}

// Two rows of one word in Courier 40, each character placed on its own in
// a colour of its own, as a page on hyphenation draws the parts of a word
// it breaks: the first row on the font's pitch, the second with a fifth of
// a point more before each part, and a hairline drawn there down the row,
// each mark between two characters whose boxes all but touch.
std::string MarkedMonospacedWord()
{
    const std::string word = "e[f-][f][ff]e";
    const char* const colours[] = {"1 0 0 rg", "0 g", "1 0 0 rg", "0 0.6 0 rg", "0 g", "0 g", "1 0 0 rg",
                                   "0 g",      "0 g", "0 0 1 rg", "0 0 1 rg",   "0 g", "1 0 0 rg"};
    std::string content = "0.3 w\n";
    char head[128];
    for (int row = 0; row < 2; ++row) {
        const double y = 650.0 - 60.0 * row;
        double x = 72.0;
        for (std::size_t k = 0; k < word.size(); ++k) {
            // Where the colour changes, on the second row, a hair apart.
            if (row == 1 && k > 0 && std::string(colours[k]) != colours[k - 1]) {
                x += 0.2;
                std::snprintf(head, sizeof head, "%.2f %.2f m %.2f %.2f l S\n", x - 0.1, y - 10, x - 0.1, y + 32);
                content += head;
            }
            std::snprintf(head, sizeof head, "BT %s /F1 40 Tf %.3f %.2f Td (", colours[k], x, y);
            content += head + Escaped(std::string(1, word[k])) + ") Tj ET\n";
            x += 24.0;
        }
    }
    return content;
}

std::string Output(const std::vector<std::string>& args)
{
    const TestTools::Result r = TestTools::Run(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.output;
    return r.output;
}

TEST(LetterSpacedWordsPeers, WordsOfLetterSpacedLinesStayWholeAsPdftotextReadsThem)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    struct Case {
        const char* name;
        std::string content;
        const char* font = "Helvetica";
        // The words pdftotext reads at least.
        std::size_t words = 8;
    };
    const std::vector<Case> cases = {
        {"letters apart by TJ offsets", Listing(Spacing::Offsets, 78, 95)},
        {"letters apart by character spacing", Listing(Spacing::CharSpacing, 78, 95)},
        {"each letter placed on its own, evenly apart", Listing(Spacing::EachGlyph, 78, 95)},
        {"the same lines without letter spacing", Listing(Spacing::CharSpacing, 0, 0)},
        {"each letter placed on its own, the keyword in another colour than its sign",
         KeywordListing(Spacing::EachGlyph, 95)},
        {"justified letter-spaced lines with wide word spaces", Justified()},
        {"letter-spaced table cells with a narrow gutter", Table()},
        {"a large monospaced word in colours, marks between its parts", MarkedMonospacedWord(), "Courier", 2},
    };
    // The text formats and a table format, whose columns are found apart.
    const std::vector<FormatTextReaders::Format> formats = {{"txt", "txt", "txt"}, {"csv", "csv", "csv"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "page.pdf";
        WriteFile(pdf, PDFSourceTest::PagesInStandardFont(c.font, {c.content}));
        const std::vector<std::string> peer = Words(Output({"pdftotext", pdf, "-"}));
        ASSERT_GE(peer.size(), c.words) << Shown(peer);
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i)
            EXPECT_EQ(read[i], peer) << formats[i].name << ": " << Shown(read[i]) << "\npdftotext: " << Shown(peer);
    }
}

} // namespace

namespace {

// A listing in a typewriter face whose file says nothing of its fixed pitch
// (TeX's: symbolic flags, every width 525), each letter placed on its own
// on a column grid a little wider than the letters, as listings set code:
// each word stays whole, as pdftotext reads it.
TEST(LetterSpacedWordsPeers, TypewriterWordsOnAListingsGridStayWhole)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<std::string> lines = {"\\storebox@immediate\\pdfxform resources {\\the\\",
                                            "    pdfpageresources}\\collectedbox",
                                            "\\endgroup\\mathchardef#1=\\pdflastxform", "}%"};
    std::string content;
    double y = 700;
    char head[96];
    for (const std::string& line : lines) {
        double x = 72;
        for (const char c : line) {
            if (c != ' ') {
                std::snprintf(head, sizeof head, "BT /F1 10 Tf %.2f %.0f Td (", x, y);
                content += head + Escaped(std::string(1, c)) + ") Tj ET\n";
            }
            x += 6.2;
        }
        y -= 12;
    }
    std::string widths;
    for (int c = 32; c <= 126; ++c)
        widths += "525 ";
    const std::string pdf = PDFSourceTest::OnePage(
        "/Resources << /Font << /F1 10 0 R >> >>", content,
        {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /LMMono10-Regular /Encoding /WinAnsiEncoding /FirstChar 32 "
              "/LastChar 126 /Widths [" + widths + "] /FontDescriptor 11 0 R >>"},
         {11, "<< /Type /FontDescriptor /FontName /LMMono10-Regular /Flags 4 /FontBBox [-451 -316 731 1016] "
              "/ItalicAngle 0 /Ascent 611 /Descent -222 /CapHeight 611 /StemV 69 >>"}});
    ScratchDir dir;
    const std::string file = dir / "listing.pdf";
    WriteFile(file, pdf);
    const std::vector<std::string> peer = Words(Output({"pdftotext", file, "-"}));
    ASSERT_EQ(peer.size(), 6u) << Shown(peer);
    const std::vector<FormatTextReaders::Format> formats = {{"txt", "txt", "txt"}, {"csv", "csv", "csv"}};
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(file, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    EXPECT_EQ(read[0], peer) << "txt: " << Shown(read[0]) << "\npdftotext: " << Shown(peer);
    // The spreadsheet may set the line's last word in a column of its own:
    // its words are those words, whole.
    std::vector<std::string> cells = read[1];
    std::vector<std::string> words = peer;
    std::sort(cells.begin(), cells.end());
    std::sort(words.begin(), words.end());
    EXPECT_EQ(cells, words) << "csv: " << Shown(read[1]) << "\npdftotext: " << Shown(peer);
}

} // namespace

namespace {

// An index entry in a typewriter face and its leader's dots, each dot 1.25
// letter widths after the one before (leaders align their dots on a grid of
// their own), then the page number.
std::string Leader()
{
    std::string content = "BT /F1 10 Tf 22 680 Td (index) Tj ET\n";
    char head[96];
    for (int k = 0; k < 6; ++k) {
        std::snprintf(head, sizeof head, "BT /F1 10 Tf %.4f 680 Td (.) Tj ET\n", 60.0 + 6.5625 * k);
        content += head;
    }
    return content + "BT /F1 10 Tf 110 680 Td (46) Tj ET\n";
}

// A listing whose letters each stand on their own on a column grid wider
// than they are (listings set code so): the next cell follows one pitch on,
// a blank one two pitches on. Each run of filled cells is one word, in the
// faces a file calls fixed-pitch, in those known fixed only by their
// widths (TeX's) and in the standard Courier the file gives no widths for,
// on grids up to 1.33 letter widths; letters of a proportional face set a
// small word space apart stay words of their own, and so do two runs of a
// typewriter face less than a cell apart.
TEST(LetterSpacedWordsPeers, TypewriterLettersOnAColumnGridReadAsTheWordsOfTheirCells)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<std::string> lines = {"\\storebox@immediate\\pdfxform resources {\\the\\",
                                            "    pdfpageresources}\\collectedbox",
                                            "\\endgroup\\mathchardef#1=\\pdflastxform", "}%  another line of words"};
    std::string widths;
    for (int c = 32; c <= 126; ++c)
        widths += "525 ";
    struct Face {
        const char* name;
        // The font's objects (10 and 11), its letters' width in thousandths.
        std::vector<std::pair<int, std::string>> objects;
        double width;
    };
    const std::vector<Face> faces = {
        {"TeX's typewriter, fixed by its widths",
         {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /LMMono10-Regular /Encoding /WinAnsiEncoding /FirstChar 32 "
               "/LastChar 126 /Widths [" +
                   widths + "] /FontDescriptor 11 0 R >>"},
          {11, "<< /Type /FontDescriptor /FontName /LMMono10-Regular /Flags 4 /FontBBox [-451 -316 731 1016] "
               "/ItalicAngle 0 /Ascent 611 /Descent -222 /CapHeight 611 /StemV 69 >>"}},
         525},
        {"a face the file calls fixed-pitch",
         {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /ListingMono /Encoding /WinAnsiEncoding /FirstChar 32 "
               "/LastChar 126 /Widths [" +
                   widths + "] /FontDescriptor 11 0 R >>"},
          {11, "<< /Type /FontDescriptor /FontName /ListingMono /Flags 33 /FontBBox [-20 -250 600 800] "
               "/ItalicAngle 0 /Ascent 750 /Descent -250 /CapHeight 700 /StemV 80 >>"}},
         525},
        {"the standard Courier without widths",
         {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>"}},
         600},
    };
    const std::vector<double> pitches = {1.0, 1.18, 1.257, 1.33};
    std::vector<std::string> truth;
    for (const std::string& line : lines)
        for (const std::string& w : Words(line))
            truth.push_back(w);
    const std::vector<FormatTextReaders::Format> formats =
        FormatTextReaders::TextFlowFormats({"txt", "csv", "docx", "odt", "xlsx", "html"});
    for (const Face& face : faces) {
        for (const double pitch : pitches) {
            SCOPED_TRACE(std::string(face.name) + ", a grid of " + std::to_string(pitch) + " letter widths");
            std::string content;
            double y = 700;
            char head[96];
            for (const std::string& line : lines) {
                double x = 72;
                for (const char c : line) {
                    if (c != ' ') {
                        std::snprintf(head, sizeof head, "BT /F1 10 Tf %.3f %.0f Td (", x, y);
                        content += head + Escaped(std::string(1, c)) + ") Tj ET\n";
                    }
                    x += pitch * face.width / 100.0;
                }
                y -= 12;
            }
            const std::string pdf =
                PDFSourceTest::OnePage("/Resources << /Font << /F1 10 0 R >> >>", content, face.objects);
            ScratchDir dir;
            const std::string file = dir / "grid.pdf";
            WriteFile(file, pdf);
            const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(file, dir, formats);
            ASSERT_FORMATS_READ(read, formats);
            EXPECT_EQ(read[0], truth) << "txt: " << Shown(read[0]);
            // The other formats may set a line's words in cells or frames of
            // their own: their words are those words, whole.
            std::vector<std::string> sorted = truth;
            std::sort(sorted.begin(), sorted.end());
            for (std::size_t i = 1; i < formats.size(); ++i) {
                std::vector<std::string> words = read[i];
                std::sort(words.begin(), words.end());
                EXPECT_EQ(words, sorted) << formats[i].name << ": " << Shown(read[i]);
            }
        }
    }

    // Proportional letters set glyph by glyph, their words 0.3 em apart
    // (less than 1.4 letter widths): the words stay apart.
    std::string content;
    double x = 72;
    const std::string line = "mine was a good day";
    for (const char c : line) {
        char head[96];
        if (c != ' ') {
            std::snprintf(head, sizeof head, "BT /F1 10 Tf %.3f 700 Td (", x);
            content += head + Escaped(std::string(1, c)) + ") Tj ET\n";
            x += 10.0 * Advance(c);
        } else {
            x += 3.0;
        }
    }
    ScratchDir dir;
    const std::string file = dir / "proportional.pdf";
    WriteFile(file, PDFSourceTest::OnePage("/Resources << /Font << /F1 10 0 R >> >>", content,
                                           {{10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}}));
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(file, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i)
        EXPECT_EQ(read[i], Words(line)) << formats[i].name << ": " << Shown(read[i]);

    // Nor is a grid shown by two runs of a typewriter face, each set at its
    // own advances, the second 1.25 letter widths after the first's last
    // letter (a figure's label in the margin before a line).
    ScratchDir apart;
    const std::string labelled = apart / "label.pdf";
    WriteFile(labelled, PDFSourceTest::OnePage("/Resources << /Font << /F1 10 0 R >> >>",
                                               "BT /F1 10 Tf 22 700 Td (Fig. 2) Tj ET\n"
                                               "BT /F1 10 Tf 54.8125 700 Td (Left winter valley) Tj ET\n" +
                                                   Leader(),
                                               faces[0].objects));
    const std::vector<std::vector<std::string>> label = FormatTextReaders::ConvertAndRead(labelled, apart, formats);
    ASSERT_FORMATS_READ(label, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // A leader's dots may be left out; none is glued to another.
        std::vector<std::string> words;
        for (const std::string& w : label[i]) {
            EXPECT_TRUE(w == "." || w.find_first_not_of('.') != std::string::npos) << formats[i].name << ": " << w;
            if (w != ".")
                words.push_back(w);
        }
        EXPECT_EQ(words, Words("Fig. 2 Left winter valley index 46")) << formats[i].name << ": " << Shown(label[i]);
    }
}

} // namespace
