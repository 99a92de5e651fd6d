// The plain-text writer against pdftotext on Ghostscript fixtures and a
// plain-text source, its five encodings judged by iconv, its line breaks,
// the memory mode, its table columns counted in characters, and its
// failures: an existing path, a cancel, a file-size limit.

#include "MappedFontPage.h"
#include "TextXMLFixtures.h"

#include "CustSpreadsheetTestSupport.h"

#include "converter/Document.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Util/StringConv.h"
#include "converter/output/PDF2Text.h"

#include "support/ExpectEngineError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace Corvanta;
using namespace TextXMLTest;
using TestSupport::Exists;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

class PDF2TextTest : public WriterTest {
protected:
    PDF2TextTest() : WriterTest({"gs", "pdftotext", "iconv"}) {}

    // The document with every page selected.
    std::unique_ptr<VUD::PDF::Document> OpenAll(const std::string& path)
    {
        std::unique_ptr<VUD::PDF::Document> doc = Open(path);
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n)
            doc->SelectPage(n);
        return doc;
    }
};

// Every line of `pdftotext -layout` has its words, in order, on one line of
// the output.
void ExpectLayoutLinesKept(const std::string& reference, const std::string& ours)
{
    const std::vector<std::string> lines = Lines(ours);
    for (const std::string& line : Lines(reference)) {
        const std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        bool found = false;
        for (const std::string& candidate : lines) {
            const std::vector<std::string> have = Words(candidate);
            std::size_t at = 0;
            for (const std::string& w : have)
                if (at < words.size() && w == words[at])
                    ++at;
            if (at == words.size()) {
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << "line \"" << line << "\" not in\n" << ours;
    }
}

TEST_F(PDF2TextTest, EveryFixtureKeepsTheLinesOfPdftotext)
{
    std::vector<std::string> pdfs = {Make("cols", kColumns),
                                     Make("table", kTable),
                                     Make("three", kThreePages),
                                     Make("special", kSpecial),
                                     Make("vector", kVector),
                                     Make("twelve", PicturePages(12)),
                                     Write("hand.pdf", HandWritten("Words written by hand"))};
    if (TestTools::HaveProgram("qpdf")) {
        ASSERT_EQ(TestTools::Run({"qpdf", "--rotate=+90", pdfs[0], scratch / "turned.pdf"}).status, 0);
        pdfs.push_back(scratch / "turned.pdf");
    }
    for (const std::string& pdf : pdfs) {
        SCOPED_TRACE(pdf);
        const std::string out = pdf + ".txt";
        ASSERT_EQ(Vudconvert({"txt", pdf, out}), "");
        std::string ours = ReadFile(out);
        ASSERT_EQ(ours.substr(0, 3), "\xEF\xBB\xBF");
        // The two columns of prose (turned or not) are read one after the
        // other, each line of a column a line of its own, as pdftotext
        // reads the upright page without -layout; -layout puts a line of
        // each column on one line (and pdftotext reads the turned page's
        // right column first).
        const bool columns = pdf == pdfs[0] || pdf == scratch / "turned.pdf";
        if (!columns) {
            ExpectLayoutLinesKept(Pdftotext(pdf, {"-layout"}), ours.substr(3));
            continue;
        }
        const auto wordLines = [](const std::string& text) {
            std::vector<std::vector<std::string>> out;
            for (const std::string& line : Lines(text))
                if (!Words(line).empty())
                    out.push_back(Words(line));
            return out;
        };
        EXPECT_EQ(wordLines(ours.substr(3)), wordLines(Pdftotext(pdfs[0]))) << ours;
    }

    // A plain-text source gives its own lines back.
    const std::string text = "Plain words on the first line\n\nSecond   line with gaps\nlast one\n";
    WriteFile(scratch / "plain.txt", text);
    ASSERT_EQ(Vudconvert({"txt", scratch / "plain.txt", scratch / "plain.out"}), "");
    ExpectLayoutLinesKept(text, ReadFile(scratch / "plain.out").substr(3));
}

TEST_F(PDF2TextTest, PagesAreSeparatedByOneEmptyLineAndEmptyPagesAddNone)
{
    const std::string pdf = Make("three", kThreePages);
    ASSERT_EQ(Vudconvert({"txt", pdf, scratch / "a.txt"}), "");
    EXPECT_EQ(ReadFile(scratch / "a.txt"), "\xEF\xBB\xBF"
                                           "First page words here\n\nThird page closing words\n");
    // A selection without text still ends with a line break.
    ASSERT_EQ(Vudconvert({"-p", "2-2", "txt", pdf, scratch / "b.txt"}), "");
    EXPECT_EQ(ReadFile(scratch / "b.txt"), "\xEF\xBB\xBF\n");
}

TEST_F(PDF2TextTest, EncodingsAndLineBreaks)
{
    const std::string pdf = Make("special", kSpecial);
    std::string outputs[6];
    for (int e = 1; e <= 5; ++e) {
        const std::string out = scratch / ("e" + std::to_string(e) + ".txt");
        ASSERT_EQ(Vudconvert({"-o", "Conv2TextFileEncoding=" + std::to_string(e), "txt", pdf, out}), "") << e;
        outputs[e] = ReadFile(out);
    }
    struct Mark {
        int encoding;
        std::string bom;
    };
    for (const Mark& m : {Mark{1, ""}, Mark{2, ""}, Mark{3, "\xEF\xBB\xBF"}, Mark{4, "\xFF\xFE"}, Mark{5, "\xFE\xFF"}})
        EXPECT_EQ(outputs[m.encoding].substr(0, m.bom.size()), m.bom) << m.encoding;
    EXPECT_NE(outputs[1].substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(outputs[2].substr(0, 3), "\xEF\xBB\xBF");

    const std::string utf8 = outputs[3].substr(3);
    EXPECT_NE(utf8.find("Caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9"), std::string::npos) << utf8;
    EXPECT_NE(utf8.find("a < b & c > d \"quoted\""), std::string::npos) << utf8;
    for (const char* from : {"UTF-16LE", "UTF-16BE"}) {
        const int e = std::string(from) == "UTF-16LE" ? 4 : 5;
        WriteFile(scratch / "body", outputs[e].substr(2));
        const TestTools::Result r =
            TestTools::Run({"iconv", "-f", from, "-t", "UTF-8", scratch / "body"}, TestTools::ErrorOutput::Passed);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, utf8) << from;
    }
    // 7-bit text: the accented letters become "?", nothing else changes.
    for (unsigned char c : outputs[1])
        EXPECT_LT(c, 128u);
    EXPECT_NE(outputs[1].find("Caf? na?ve r?sum?"), std::string::npos) << outputs[1];
    EXPECT_NE(outputs[1].find("a < b & c > d \"quoted\""), std::string::npos);

    std::string breaks[4];
    for (int f = 1; f <= 3; ++f) {
        const std::string out = scratch / ("n" + std::to_string(f) + ".txt");
        ASSERT_EQ(Vudconvert({"-o", "Conv2TextNewLineFormat=" + std::to_string(f), "txt", pdf, out}), "");
        breaks[f] = ReadFile(out);
    }
    EXPECT_EQ(breaks[1], breaks[2]);
    EXPECT_EQ(breaks[1], outputs[3]);
    std::string stripped;
    for (std::size_t i = 0; i < breaks[3].size(); ++i) {
        if (breaks[3][i] == '\n') {
            EXPECT_TRUE(i > 0 && breaks[3][i - 1] == '\r') << i;
        }
        if (breaks[3][i] != '\r')
            stripped += breaks[3][i];
    }
    EXPECT_EQ(stripped, breaks[1]);
}

TEST_F(PDF2TextTest, MemoryModeAppendsWhatTheFileHolds)
{
    const std::string pdf = Make("cols", kColumns);
    ASSERT_EQ(Vudconvert({"txt", pdf, scratch / "file.txt"}), "");
    ASSERT_EQ(Vudconvert({"txt-memory", pdf, scratch / "memory.txt"}), "");
    EXPECT_EQ("\xEF\xBB\xBF" + ReadFile(scratch / "memory.txt"), ReadFile(scratch / "file.txt"));

    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    std::wstring text = L"kept\n";
    doc->ConvertToText(text, nullptr, nullptr);
    EXPECT_EQ("kept\n" + ReadFile(scratch / "memory.txt"), VUD::ToU8(text));
}

// A page of upright lines with text drawn turned in its content: `turned`
// is the content of the turned text objects.
std::string PageWithTurnedText(const std::string& turned)
{
    PDFSourceTest::PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>");
    w.Stream(4, "", "BT /F1 12 Tf 72 720 Td (Upright line above) Tj ET " + turned +
                        " BT /F1 12 Tf 72 100 Td (Upright line below) Tj ET");
    w.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return w.Finish("/Root 1 0 R");
}

// Text drawn turned on an upright page is set aside by the analysis, and the
// text writer has no column for it: each of its lines follows the page's
// own lines, in drawing order, a line drawn in two pieces along one
// baseline kept as one line, in the file and in memory alike; a selection
// that leaves it out leaves it out.
TEST_F(PDF2TextTest, TurnedTextFollowsThePageLines)
{
    struct Case {
        const char* name;
        const char* content;
        const char* lines;
        bool peerReadsWords; // pdftotext cuts a slanted line into pieces
    };
    const Case cases[] = {
        {"ninety", "BT /F1 12 Tf 0 1 -1 0 500 300 Tm (Turned up the margin) Tj ET", "Turned up the margin\n", true},
        {"two-seventy", "BT /F1 12 Tf 0 -1 1 0 100 600 Tm (Turned down the margin) Tj ET",
         "Turned down the margin\n", true},
        {"thirty", "BT /F1 12 Tf 0.866 0.5 -0.5 0.866 200 400 Tm (Tilted thirty degrees) Tj ET",
         "Tilted thirty degrees\n", false},
        {"upside down", "BT /F1 12 Tf -1 0 0 -1 500 300 Tm (Upside down words) Tj ET", "Upside down words\n", true},
        {"two pieces", "BT /F1 12 Tf 0 1 -1 0 500 200 Tm (First piece) Tj ET "
                       "BT /F1 12 Tf 0 1 -1 0 500 400 Tm (second piece) Tj ET",
         "First piece second piece\n", true},
        {"two lines", "BT /F1 12 Tf 0 1 -1 0 500 300 Tm (Axis label one) Tj ET "
                      "BT /F1 12 Tf 0 1 -1 0 300 300 Tm (Axis label two) Tj ET",
         "Axis label one\nAxis label two\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string(c.name) + ".pdf";
        const std::string pdf = Write(name, PageWithTurnedText(c.content));
        const std::string out = scratch / (std::string(c.name) + ".txt");
        ASSERT_EQ(Vudconvert({"txt", pdf, out}), "");
        EXPECT_EQ(ReadFile(out), std::string("\xEF\xBB\xBF") + "Upright line above\nUpright line below\n" + c.lines);
        // Every word pdftotext reads of the turned lines is there.
        const std::string reference = TestTools::Run({"pdftotext", pdf, "-"}).output;
        for (const std::string& word : c.peerReadsWords ? Words(c.lines) : std::vector<std::string>())
            EXPECT_NE(reference.find(word), std::string::npos) << word;

        std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
        std::wstring text;
        doc->ConvertToText(text, nullptr, nullptr);
        EXPECT_EQ(VUD::ToU8(text), std::string("Upright line above\nUpright line below\n") + c.lines);

        // Only the upper line selected.
        std::unique_ptr<VUD::PDF::Document> part = Open(pdf);
        part->SetSelection(1, {VUD::Document::Selection{40.0, 90.0, 0.0, 612.0}});
        std::wstring upper;
        part->ConvertToText(upper, nullptr, nullptr);
        EXPECT_EQ(VUD::ToU8(upper), "Upright line above\n");
    }
}

TEST_F(PDF2TextTest, AnExistingPathIsRefusedAndLeftAlone)
{
    const std::string pdf = Make("three", kThreePages);
    for (const std::string& content : {std::string("earlier file\n"), std::string()}) {
        WriteFile(scratch / "there.txt", content);
        EXPECT_EQ(Vudconvert({"txt", pdf, scratch / "there.txt"}), "ERR_FILE_SAVE\n");
        EXPECT_EQ(ReadFile(scratch / "there.txt"), content);
    }
    // A folder at the path is refused alike, a path that names a folder
    // names no file; a path below a regular file cannot be created.
    ::mkdir((scratch / "folder.txt").c_str(), 0700);
    EXPECT_EQ(Vudconvert({"txt", pdf, scratch / "folder.txt"}), "ERR_FILE_SAVE\n");
    EXPECT_TRUE(std::filesystem::is_empty(scratch / "folder.txt"));
    EXPECT_EQ(Vudconvert({"txt", pdf, scratch.Path()}), "ERR_WRONG_PARAM\n");
    EXPECT_EQ(Vudconvert({"txt", pdf, scratch / "there.txt/x.txt"}), "ERR_FILE_CREATE\n");
}

TEST_F(PDF2TextTest, ACancelAtPageTwoLeavesNoFileAndNoMarkedToken)
{
    const std::string pdf = Make("three", kThreePages);
    std::unique_ptr<VUD::PDF::Document> doc = OpenAll(pdf);
    CustSpreadsheetTest::RecordingMonitor monitor;
    monitor.cancelAfter = 1;
    const std::wstring out = VUDTest::StartedEngine::Wide(scratch / "cancel.txt");
    EXPECT_VUD_ERROR(doc->ConvertToText(out, &monitor), VUD::ERR_ABORTED);
    EXPECT_FALSE(Exists(scratch / "cancel.txt"));
    EXPECT_EQ(static_cast<std::size_t>(monitor.hides), monitor.shows.size());
    for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n) {
        const auto tokenizer = doc->GetPage(n)->PageTokenizer;
        for (const VUD::Token* t = tokenizer ? tokenizer->pFirst : nullptr; t; t = t->pNext)
            EXPECT_FALSE(t->bActive) << n;
    }

    // The same document converts in full afterwards.
    std::wstring text;
    doc->ConvertToText(text, nullptr, nullptr);
    EXPECT_EQ(VUD::ToU8(text), "First page words here\n\nThird page closing words\n");
}

TEST_F(PDF2TextTest, AFailedWriteIsAnErrorAndLeavesNoFile)
{
    const std::string pdf = Make("cols", kColumns);
    EXPECT_EQ(VudconvertWithFileLimit({"txt", pdf, scratch / "cut.txt"}, 64), "ERR_FILE_IO\n");
    EXPECT_FALSE(Exists(scratch / "cut.txt"));
}

// The columns of a table, each starting three characters after the widest
// entry of the column before it, whatever the characters: letters of the
// basic plane, letters beyond U+FFFF (two UTF-16 units each) and letters
// with a combining mark (each mark a character of its own, as the layout
// counts it). The page is written by hand: the case's font maps its codes
// through a ToUnicode map, a second font maps them to ASCII.
TEST_F(PDF2TextTest, ColumnsStartAfterTheWidestEntryCountedInCharacters)
{
    struct Case {
        const char* what;
        // The characters the case's font maps letter code c to.
        std::vector<char32_t> (*map)(char c);
    };
    const Case cases[] = {
        {"letters of the basic plane", [](char c) { return std::vector<char32_t>{static_cast<char32_t>(c)}; }},
        {"mathematical italic letters beyond U+FFFF",
         [](char c) { return std::vector<char32_t>{U'\U0001D44E' + static_cast<char32_t>(c - 'a')}; }},
        {"letters each with a combining acute",
         [](char c) { return std::vector<char32_t>{static_cast<char32_t>(c), U'\u0301'}; }},
    };
    // The cells of the table, row by row: a text and whether it is set in
    // the case's font (1) or in ASCII (2).
    struct Cell {
        const char* text;
        int font;
    };
    const std::vector<std::vector<Cell>> rows = {
        {{"wxyz", 1}, {"one", 2}, {"alpha", 2}},
        {{"ab", 2}, {"wxyzuv", 1}, {"beta", 2}},
        {{"abc", 2}, {"three", 2}, {"gamma", 2}},
        {{"ab", 2}, {"four", 2}, {"delta", 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The characters each cell reads as, and each column's widest.
        const auto length = [&](const Cell& cell) {
            std::size_t n = 0;
            for (const char* p = cell.text; *p; ++p)
                n += cell.font == 1 ? c.map(*p).size() : 1;
            return n;
        };
        std::vector<std::size_t> widest(3, 0);
        for (const std::vector<Cell>& row : rows)
            for (std::size_t k = 0; k < row.size(); ++k)
                widest[k] = std::max(widest[k], length(row[k]));
        std::vector<std::size_t> starts = {0};
        for (std::size_t k = 1; k < 3; ++k)
            starts.push_back(starts.back() + widest[k - 1] + 3);

        std::string content;
        int y = 700;
        for (const std::vector<Cell>& row : rows) {
            for (std::size_t k = 0; k < row.size(); ++k)
                content += "BT /F" + std::to_string(row[k].font) + " 10 Tf 1 0 0 1 " + std::to_string(72 + 128 * k) +
                           " " + std::to_string(y) + " Tm (" + row[k].text + ") Tj ET\n";
            y -= 20;
        }
        std::string widths;
        for (int code = 97; code <= 122; ++code)
            widths += " 500";
        PDFSourceTest::PdfWriter w;
        w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        w.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        w.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                    "/Resources << /Font << /F1 5 0 R /F2 7 0 R >> >> >>");
        w.Stream(4, "", content);
        for (const int n : {5, 7}) {
            w.Object(n, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /FirstChar 97 /LastChar 122 /Widths [" +
                            widths + " ] /ToUnicode " + std::to_string(n + 1) + " 0 R >>");
            std::string map;
            for (char code = 'a'; code <= 'z'; ++code) {
                char entry[8];
                std::snprintf(entry, sizeof entry, "<%02X> <", static_cast<unsigned>(code));
                map += entry;
                for (const char32_t u : n == 5 ? c.map(code) : std::vector<char32_t>{static_cast<char32_t>(code)})
                    map += MappedFontPage::Utf16Hex(u);
                map += ">\n";
            }
            w.Stream(n + 1, "",
                     "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /U def\n"
                     "1 begincodespacerange <00> <FF> endcodespacerange\n26 beginbfchar\n" +
                         map + "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end");
        }
        const std::string pdf = scratch / "columns.pdf";
        const std::string out = scratch / "columns.txt";
        std::filesystem::remove(out);
        WriteFile(pdf, w.Finish());
        ASSERT_EQ(Vudconvert({"txt", pdf, out}), "");
        std::string text = ReadFile(out);
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        const std::vector<std::string> lines = Lines(text);
        ASSERT_EQ(lines.size(), rows.size()) << text;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Where each entry of the line starts, in characters.
            const std::vector<char32_t> line = MappedFontPage::CodePoints(lines[r]);
            std::vector<std::size_t> found;
            for (std::size_t i = 0; i < line.size(); ++i)
                if (line[i] != U' ' && (i == 0 || line[i - 1] == U' '))
                    found.push_back(i);
            EXPECT_EQ(found, starts) << lines[r];
        }
    }
}

} // namespace
