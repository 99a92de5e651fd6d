// Labels set in the margin beside the lines they name, on a leading of
// their own, as package documentation sets macro names (a stack of names
// beside the lines that describe them, then each name just above its line
// of code) and notes in the right margin: every format reads each label
// with the line it stands at, as pdftotext does, not all labels before or
// after the text. Pages that must read as they did: labels a gutter apart
// from the text (pdftotext reads them down, then the text), two columns of
// text on leadings of their own, a narrow sidebar of continuous text beside
// the page's text, and a table whose first column holds short names beside
// their descriptions of two or three lines.
// Every page is PostScript through Ghostscript: Times for the text, Courier
// for code and the macro names, Helvetica for the notes, the sidebar and
// the second column.

#include "ColumnTestText.h"
#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ColumnTestText::kWordCount;
using ColumnTestText::kWords;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::FirstLineOutOfOrder;
using FormatTextReaders::HoldsLine;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;
using TestTools::ShowText;

const char* const kHead = "%!PS\n"
                          "/rshow { dup stringwidth pop neg 0 rmoveto show } def\n";

// `count` words from the shared list, from `seed` on.
std::string Phrase(int seed, int count)
{
    std::string phrase;
    for (int j = 0; j < count; ++j)
        phrase += (j ? " " : "") + std::string(kWords[(seed + 7 * j) % kWordCount]);
    return phrase;
}

// A line of text that a label stands at, and the label ("" none).
struct Labelled {
    std::string label;
    std::string line;
};

// What a page holds, in the order a reader reads it: each label with the
// line it stands at (`beside`), or the lines in reading order (`order`).
struct Page {
    std::string ps;
    std::vector<Labelled> beside;
    std::vector<std::string> order;
};

// A page of package documentation: two lines of description with a stack
// of eight macro names beside them, the names 12 points apart, the code
// lines (a line number, then the code) 11 points apart; then four names,
// each 14 points above its line of code. The names end `gap` points left of
// the text.
Page MacroNamesPage(double gap)
{
    const char* const stack[] = {"\\vast", "\\Vast", "\\vastl", "\\vastm", "\\vastr", "\\Vastl", "\\Vastm", "\\Vastr"};
    const char* const single[] = {"\\I", "\\E", "\\D", "\\cc"};
    Page page;
    page.ps = kHead;
    double y = 700;
    const std::string prose[] = {"Bigger than the " + Phrase(1, 6) + " commands for resizing brackets",
                                 "and things, the " + Phrase(2, 6) + " version works with pairs."};
    std::vector<std::string> body;
    // The names first, as TeX puts out a margin's boxes.
    for (int m = 0; m < 8; ++m)
        page.ps += ShowText("Courier", 9, 150 - gap, y - 12 * m, stack[m], true);
    for (int i = 0; i < 2; ++i) {
        page.ps += ShowText("Times-Roman", 10, 154, y - 12 * i, prose[i]);
        body.push_back(prose[i]);
    }
    y -= 28;
    for (int i = 0; i < 8; ++i) {
        const std::string number = std::to_string(136 + i);
        const std::string code = std::string("\\newcommand{") + stack[i] + "}{\\mathop\\" + kWords[i] + "}";
        page.ps += ShowText("Times-Roman", 7, 150, y - 11 * i, number) + ShowText("Courier", 9, 164, y - 11 * i, code);
        body.push_back(number + " " + code);
    }
    y -= 11 * 8 + 14;
    std::vector<std::string> singles;
    for (int i = 0; i < 4; ++i) {
        const std::string number = std::to_string(146 + i);
        const std::string code = std::string("\\newcommand{") + single[i] + "}{\\mathrm{" + kWords[10 + i] + "}}";
        page.ps += ShowText("Courier", 9, 150 - gap, y, single[i], true);
        page.ps += ShowText("Times-Roman", 7, 150, y - 14, number) + ShowText("Courier", 9, 164, y - 14, code);
        singles.push_back(single[i]);
        body.push_back(number + " " + code);
        y -= 35;
    }
    // Beside: the stack's names with the lines they stand at (the first
    // two with the description, the others with the first code lines),
    // each single name before its code line.
    for (int m = 0; m < 8; ++m)
        page.beside.push_back({stack[m], body[static_cast<std::size_t>(m)]});
    for (int i = 0; i < 4; ++i)
        page.beside.push_back({singles[static_cast<std::size_t>(i)], body[static_cast<std::size_t>(10 + i)]});
    // A gutter apart: the names down, then the text.
    for (const char* name : stack)
        page.order.push_back(name);
    page.order.insert(page.order.end(), body.begin(), body.begin() + 10);
    return page;
}

// Thirty lines of Courier, each 50 characters wide, and eight notes in
// Helvetica 5 points right of them, on a leading of 13 points (the text's
// is 12), the first of each group 2.5 points above its line.
Page NotesPage()
{
    Page page;
    page.ps = kHead;
    const std::vector<std::pair<int, std::vector<const char*>>> notes = {{2, {"first"}},
                                                                         {6, {"second", "third", "fourth"}},
                                                                         {14, {"fifth"}},
                                                                         {19, {"sixth"}},
                                                                         {25, {"seventh", "eighth"}}};
    std::vector<std::string> lines;
    int k = 0;
    for (int i = 0; i < 30; ++i) {
        std::vector<std::string> words = {"Line" + std::to_string(i + 1)};
        std::size_t length = words[0].size();
        for (;; k += 3) {
            const std::string w = kWords[k % kWordCount];
            if (length + 1 + w.size() > 50)
                break;
            words.push_back(w);
            length += 1 + w.size();
        }
        // Blanks added between the words from the left bring it to 50
        // characters.
        std::vector<std::string> gaps(words.size() - 1, " ");
        for (std::size_t j = 0; length < 50; ++j, ++length)
            gaps[j % gaps.size()] += " ";
        std::string line = words[0];
        for (std::size_t j = 1; j < words.size(); ++j)
            line += gaps[j - 1] + words[j];
        page.ps += ShowText("Courier", 10, 150, 700 - 12 * i, line);
        lines.push_back(line);
    }
    for (const auto& group : notes)
        for (std::size_t m = 0; m < group.second.size(); ++m) {
            page.ps += ShowText("Helvetica", 9, 455, 700 - 12 * group.first + 2.5 - 13.0 * static_cast<double>(m),
                                group.second[m]);
            page.beside.push_back({group.second[m], lines[static_cast<std::size_t>(group.first) + m]});
        }
    page.order = lines;
    return page;
}

// Two columns of 25 lines, the right one 5 points lower and 13 points
// apart (the left one's lines are 12).
Page TwoColumnsPage()
{
    Page page;
    page.ps = kHead;
    std::vector<std::string> east;
    for (int i = 0; i < 25; ++i) {
        const std::string west = "West" + std::to_string(i + 1) + " " + Phrase(3 * i, 5);
        east.push_back("East" + std::to_string(i + 1) + " " + Phrase(3 * i + 2, 5));
        page.ps += ShowText("Times-Roman", 10, 72, 700 - 12 * i, west);
        page.ps += ShowText("Times-Roman", 10, 316, 695 - 13 * i, east.back());
        page.order.push_back(west);
    }
    page.order.insert(page.order.end(), east.begin(), east.end());
    return page;
}

// A sidebar of 18 lines of continuous text (three or four words a line in
// 7 points, 10 points apart), narrower than 97.2 points, a gutter of 25
// points or more left of the page's 30 lines (12 points apart).
Page SidebarPage()
{
    Page page;
    page.ps = kHead;
    for (int i = 0; i < 18; ++i) {
        const std::string line = (i % 4 ? std::string() : "Note" + std::to_string(i / 4 + 1) + " ") + Phrase(5 * i, 3);
        page.ps += ShowText("Helvetica", 7, 60, 697 - 10 * i, line);
        page.order.push_back(line);
    }
    for (int i = 0; i < 30; ++i) {
        const std::string line = "Body" + std::to_string(i + 1) + " " + Phrase(4 * i + 1, 8);
        page.ps += ShowText("Times-Roman", 10, 180, 700 - 12 * i, line);
        page.order.push_back(line);
    }
    return page;
}

// A table of eight rows: a short name, and beside it a description of two
// or three lines, its first on the name's baseline, a gutter of 25 points
// or more right of the names.
Page NamesTablePage()
{
    Page page;
    page.ps = kHead;
    double y = 700;
    for (int r = 0; r < 8; ++r) {
        const std::string name = "Name" + std::to_string(r + 1);
        page.ps += ShowText("Times-Roman", 10, 72, y, name);
        page.order.push_back(name);
        for (int j = 0; j < 2 + r % 2; ++j) {
            const std::string line =
                "Text" + std::to_string(r + 1) + "." + std::to_string(j + 1) + " " + Phrase(6 * r + j, 7);
            page.ps += ShowText("Times-Roman", 10, 130, y - 12 * j, line);
            page.order.push_back(line);
        }
        y -= 12 * (2 + r % 2) + 6;
    }
    return page;
}

struct Case {
    const char* what;
    std::function<Page()> page;
    // Each label with its line (as pdftotext reads them); otherwise the
    // page's lines in `order`.
    bool beside;
    // The text file reads word for word as pdftotext reads the page.
    bool asPeer;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"macro names in the margin a word space from their lines", [] { return MacroNamesPage(6); }, true, true},
        {"notes in the right margin a word space from their lines", NotesPage, true, false},
        {"macro names a gutter apart from the text", [] { return MacroNamesPage(10); }, false, false},
        {"two columns of text on leadings of their own", TwoColumnsPage, false, false},
        {"a narrow sidebar of continuous text beside the text", SidebarPage, false, false},
        {"a table with a narrow first column of names", NamesTablePage, false, false},
    };
    return cases;
}

// Whether `words` holds the words of `line` with `label` right before or
// right after them.
bool ReadBeside(const std::vector<std::string>& words, const Labelled& labelled)
{
    std::vector<std::string> before = {labelled.label};
    std::vector<std::string> line = Words(labelled.line);
    before.insert(before.end(), line.begin(), line.end());
    std::vector<std::string> after = line;
    after.push_back(labelled.label);
    return HoldsLine(words, before) || HoldsLine(words, after);
}

void CheckReading(const Page& page, bool beside, const std::vector<std::string>& words)
{
    if (beside) {
        for (const Labelled& labelled : page.beside)
            EXPECT_TRUE(ReadBeside(words, labelled)) << labelled.label << " beside " << labelled.line;
        return;
    }
    EXPECT_EQ(FirstLineOutOfOrder(words, page.order), "");
}

TEST(MarginLabelsPeers, EveryFormatReadsEachMarginLabelWithItsLineAndColumnsAsBefore)
{
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "Ghostscript or pdftotext is not installed";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx, odf"}).status != 0)
        GTEST_SKIP() << "python3-docx or python3-odf is not installed";
    // The formats that write the text as it flows and the word processors'
    // (two roads through the layout); the XML document read by its blocks.
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormats({"txt", "docx", "odt", "xml", "html"}), "xml", "xml-blocks");
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const Page page = c.page();
        const std::string pdf = dir / "page.pdf";
        ASSERT_EQ(TestTools::PdfFromProgram(dir / "page.ps", page.ps + "showpage\n", pdf).status, 0);

        const std::vector<std::string> peer = Words(FormatTextReaders::PeerText(pdf));
        {
            SCOPED_TRACE("pdftotext: " + Shown(peer));
            CheckReading(page, c.beside, peer);
        }
        FormatTextReaders::CheckEachFormat(
            pdf, dir, formats, [&](const FormatTextReaders::Format& format, const std::vector<std::string>& read) {
                CheckReading(page, c.beside, read);
                if (c.asPeer && std::string(format.name) == "txt") {
                    EXPECT_EQ(Shown(read), Shown(peer));
                }
            });
    }
}

} // namespace
