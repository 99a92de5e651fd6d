// Columns of a page that hold something of their own are still read one
// column after the other, in every format that writes the text as it flows:
// a small table inside one column (names beside what they become) does not
// join the page's columns into one table, and line numbers in the margins
// and gutters of narrow justified columns do not make the columns one table
// read across.
//
// Each case is a page drawn in Helvetica:
// - two columns of prose whose lines stand row for row, the left one
//   holding a two-column table of eight rows between its paragraphs, its
//   rows set half a line off the right column's;
// - four narrow columns of justified lines (each word placed on its own,
//   so that the word spaces are wide), twelve lines each, numbered every
//   fifth line through the columns, the numbers in the left margin and in
//   the gutters before the columns, three of them beside one column;
// - two parallel columns of prose with the numbers of every fifth line in
//   the gutter between them.

#include "ColumnTestText.h"
#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using ColumnTestText::kWordCount;
using ColumnTestText::kWords;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::FirstLineOutOfOrder;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;
using PDFSourceTest::PdfWriter;

// `count` lines of `words` words each, the first word of each line marked
// with the side's name and the line's number, so that every line is told
// apart from every other.
std::vector<std::string> Lines(const std::string& side, int seed, int count, int words)
{
    std::vector<std::string> lines;
    int k = seed;
    for (int i = 1; i <= count; ++i) {
        std::string line = side + std::to_string(i);
        for (int j = 1; j < words; ++j, k += 5)
            line += " " + std::string(kWords[k % kWordCount]);
        lines.push_back(line);
    }
    return lines;
}

std::string Text(double size, double x, double y, const std::string& text)
{
    char at[64];
    std::snprintf(at, sizeof at, "%.2f %.2f", x, y);
    return "BT /F1 " + std::to_string(static_cast<int>(size)) + " Tf " + at + " Td (" + text + ") Tj ET\n";
}

// A line set justified across [left, left + width]: each word placed on
// its own, the space left over spread over the gaps between them.
std::string Justified(double size, double left, double width, double y, const std::string& line)
{
    std::string content;
    for (const auto& word : ColumnTestText::PlacedWords(size, left, width, line))
        content += Text(size, word.first, y, word.second);
    return content;
}

const char* const kTableHead[] = {"Old", "New"};
// The inner table's rows: a name and what it becomes.
std::vector<std::pair<std::string, std::string>> TableRows()
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 8; ++i) {
        const std::string name = kWords[(3 * i + 1) % kWordCount];
        rows.emplace_back(name + "/before", "to " + name + "/after");
    }
    return rows;
}

constexpr int kProse = 34; // the lines of each column of page 1
constexpr int kAbove = 14; // the left column's lines above its table

std::string InnerTablePage()
{
    const std::vector<std::string> west = Lines("West", 1, kProse - 10, 7);
    const std::vector<std::string> east = Lines("East", 2, kProse, 7);
    std::string content;
    const double step = 11;
    const double top = 740;
    for (int i = 0; i < kProse; ++i)
        content += Text(9, 320, top - i * step, east[static_cast<std::size_t>(i)]);
    int row = 0;
    for (int i = 0; i < kAbove; ++i, ++row)
        content += Text(9, 60, top - row * step, west[static_cast<std::size_t>(i)]);
    // The table: its head and rows half a line off the right column's.
    double y = top - row * step - 5.5;
    content += Text(9, 74, y, kTableHead[0]) + Text(9, 170, y, kTableHead[1]);
    for (const auto& r : TableRows()) {
        y -= step;
        content += Text(9, 74, y, r.first) + Text(9, 170, y, r.second);
    }
    row += 10;
    for (int i = kAbove; i < kProse - 10; ++i, ++row)
        content += Text(9, 60, top - row * step, west[static_cast<std::size_t>(i)]);
    return content;
}

std::vector<std::string> InnerTableOrder()
{
    std::vector<std::string> order;
    const std::vector<std::string> west = Lines("West", 1, kProse - 10, 7);
    for (int i = 0; i < kAbove; ++i)
        order.push_back(west[static_cast<std::size_t>(i)]);
    order.push_back(std::string(kTableHead[0]) + " " + kTableHead[1]);
    for (const auto& r : TableRows())
        order.push_back(r.first + " " + r.second);
    for (int i = kAbove; i < kProse - 10; ++i)
        order.push_back(west[static_cast<std::size_t>(i)]);
    for (const std::string& l : Lines("East", 2, kProse, 7))
        order.push_back(l);
    return order;
}

constexpr int kNarrowLines = 12;
const char* const kNarrowSides[] = {"Ka", "Kb", "Kc", "Kd"};

std::string NumberedColumnsPage()
{
    std::string content = Text(14, 70, 760, "Numbered text");
    int number = 0;
    for (int c = 0; c < 4; ++c) {
        const double left = 70 + c * 120;
        const std::vector<std::string> lines = Lines(kNarrowSides[c], 3 + c, kNarrowLines, 4);
        for (int i = 0; i < kNarrowLines; ++i) {
            const double y = 730 - i * 9;
            content += Justified(7, left, 95, y, lines[static_cast<std::size_t>(i)]);
            if (++number % 5 == 0)
                content += Text(5, left - 12, y, std::to_string(number));
        }
    }
    return content + Text(12, 70, 560, "Tasks") + Text(9, 70, 540, "All tasks together give a total of thirty points.");
}

std::vector<std::string> NumberedColumnsOrder()
{
    std::vector<std::string> order{"Numbered text"};
    for (int c = 0; c < 4; ++c)
        for (const std::string& l : Lines(kNarrowSides[c], 3 + c, kNarrowLines, 4))
            order.push_back(l);
    order.push_back("Tasks");
    order.push_back("All tasks together give a total of thirty points.");
    return order;
}

constexpr int kParallelLines = 20;

std::string ParallelColumnsPage()
{
    std::string content;
    const std::vector<std::string> left = Lines("Verso", 4, kParallelLines, 6);
    const std::vector<std::string> right = Lines("Recto", 5, kParallelLines, 6);
    for (int i = 0; i < kParallelLines; ++i) {
        const double y = 740 - i * 12;
        content += Text(10, 90, y, left[static_cast<std::size_t>(i)]);
        content += Text(10, 330, y, right[static_cast<std::size_t>(i)]);
        if ((i + 1) % 5 == 0)
            content += Text(7, 308, y, std::to_string(i + 1));
    }
    return content;
}

std::vector<std::string> ParallelColumnsOrder()
{
    std::vector<std::string> order = Lines("Verso", 4, kParallelLines, 6);
    for (const std::string& l : Lines("Recto", 5, kParallelLines, 6))
        order.push_back(l);
    return order;
}

std::string FixturePdf(const std::string& content)
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    w.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    w.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Resources << /Font << /F1 3 0 R "
                ">> >> >>");
    w.Stream(5, "", content);
    return w.Finish();
}

struct Case {
    const char* name;
    std::string content;
    // The page's lines in reading order, without the line numbers.
    std::vector<std::string> order;
    // The line numbers on the page, which each format writes too.
    std::size_t numbers;
};

TEST(InnerTableAndNumberedColumnsPeers, EveryTextFlowFormatReadsTheColumnsOneAfterTheOther)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const std::vector<Case> cases = {
        {"two columns, a table inside the left one", InnerTablePage(), InnerTableOrder(), 0},
        {"four narrow justified columns numbered in their margins", NumberedColumnsPage(), NumberedColumnsOrder(),
         4 * kNarrowLines / 5},
        {"two parallel columns numbered between them", ParallelColumnsPage(), ParallelColumnsOrder(),
         kParallelLines / 5},
    };
    // The formats that write a page's text in its reading order.
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormats({"txt", "html", "xml", "odp", "rtf-simple"}, {FormatTextReaders::kTxtMemory}),
        "xml", "xml-blocks");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "columns.pdf";
        WriteFile(pdf, FixturePdf(c.content));
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(std::string(formats[i].name) + ": " + Shown(read[i]));
            EXPECT_EQ(FirstLineOutOfOrder(read[i], c.order), "");
            // Every word once: none lost, none written twice.
            std::size_t words = c.numbers;
            for (const std::string& line : c.order)
                words += Words(line).size();
            EXPECT_EQ(read[i].size(), words);
        }
    }
}

} // namespace
