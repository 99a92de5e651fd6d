// A long table of two columns set in halves side by side, each half under
// the same headings ("Grade", "Points" four times across the page), is read
// half after half, each half row by row, in the formats that write a page's
// text as it flows, as mutool reads it (pdftotext reads it column after
// column, which tears each grade from its points). A table whose headings
// do not repeat is read row by row as before.
//
// The fixture, in PostScript through Ghostscript, draws in Times 10 points
// a line of text, under it the table (the halves 128 points apart, each
// half's headings in Times-Bold over three rows of a grade and its points,
// drawn half after half, as TeX draws one tabular after the other) and a
// line under the table; the second page the same lines around a table of
// four columns whose headings differ.
//
// A list set in columns without headings reads column after column where
// the numbers that start its cells run on from one column to the next (an
// index entry's page numbers carried on from the page before, a table of
// code points); a table whose columns of numbers rise without running on
// (counts beside years) reads row by row.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

// The cells of the table, row by row across the page, in pairs of a grade
// and its points.
const char* const kCells[3][8] = {
    {"excellent", "15", "good", "11", "fair", "8", "poor", "5"},
    {"very good", "14", "good minus", "10", "fair minus", "7", "very poor", "4"},
    {"good plus", "13", "sound", "9", "weak", "6", "failed", "0"},
};
const char* const kAbove = "The grades of the test in one table:";
const char* const kBelow = "The last line under the table.";

std::string Page(const std::vector<std::string>& headings)
{
    std::string ps = "/Times-Roman findfont 10 selectfont 72 720 moveto (" + std::string(kAbove) + ") show\n";
    for (int h = 0; h < 4; ++h) {
        const int x = 72 + 128 * h;
        ps += "/Times-Bold findfont 10 selectfont " + std::to_string(x) + " 696 moveto (" + headings[2 * h] +
              ") show " + std::to_string(x + 70) + " 696 moveto (" + headings[2 * h + 1] + ") show\n";
        ps += "/Times-Roman findfont 10 selectfont\n";
        for (int r = 0; r < 3; ++r) {
            const int y = 682 - 14 * r;
            ps += std::to_string(x) + " " + std::to_string(y) + " moveto (" + kCells[r][2 * h] + ") show " +
                  std::to_string(x + 70) + " " + std::to_string(y) + " moveto (" + kCells[r][2 * h + 1] + ") show\n";
        }
    }
    return ps + "72 620 moveto (" + kBelow + ") show\nshowpage\n";
}

const std::vector<std::string> kRepeated = {"Grade", "Points", "Grade", "Points", "Grade", "Points", "Grade", "Points"};
const std::vector<std::string> kDistinct = {"Grade", "Points", "Class", "Count", "Level", "Score", "Rank", "Total"};

// The page's words in the order wanted: the line above, the table half
// after half (`halves`) or row by row, the line below.
std::vector<std::string> Wanted(const std::vector<std::string>& headings, bool halves)
{
    std::string text = std::string(kAbove) + " ";
    if (halves) {
        for (int h = 0; h < 4; ++h) {
            text += headings[2 * h] + " " + headings[2 * h + 1] + " ";
            for (int r = 0; r < 3; ++r)
                text += std::string(kCells[r][2 * h]) + " " + kCells[r][2 * h + 1] + " ";
        }
    } else {
        for (const std::string& heading : headings)
            text += heading + " ";
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 8; ++c)
                text += std::string(kCells[r][c]) + " ";
    }
    return Words(text + kBelow);
}

TEST(TableHalvesPeers, ATableSetInHalvesSideBySideReadsHalfAfterHalf)
{
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "gs or mutool is not installed";
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    struct Case {
        const char* name;
        const std::vector<std::string>& headings;
        bool halves;
    };
    const Case cases[] = {
        {"headings repeated once per half", kRepeated, true},
        {"headings that do not repeat", kDistinct, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "table.pdf";
        ASSERT_EQ(TestTools::PdfFromProgram(dir / "table.ps", "%!PS\n" + Page(c.headings), pdf).status, 0);
        const std::vector<std::string> wanted = Wanted(c.headings, c.halves);
        // mutool reads the table as the page draws it: half after half.
        const TestTools::Result peer =
            TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf}, TestTools::ErrorOutput::Passed);
        ASSERT_EQ(peer.status, 0) << peer.output;
        if (c.halves) {
            ASSERT_EQ(Corvanta::TestSupport::NormalisedWordsOf(peer.output), wanted) << peer.output;
        }
        // The XML file read block by block, as its text flows.
        const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
            FormatTextReaders::TextFlowFormats({"txt", "xml", "html", "rtf-simple"}, {FormatTextReaders::kTxtMemory}),
            "xml", "xml-blocks");
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(formats[i].name);
            EXPECT_EQ(read[i], wanted) << Shown(read[i]);
        }
    }
}

} // namespace

namespace {

// A list set in columns without headings, drawn half after half, each half
// row by row (as TeX draws one column of a page after the other): each
// cell's text from `cells` (row by row across the page), the columns of a
// half `step` points apart, the halves `halfStep` apart from 72, rows 12
// points apart from 700, a line of text above it and one under it.
struct ListCase {
    const char* name;
    std::vector<std::vector<std::string>> cells;
    // The number of columns of one half.
    int perHalf;
    int step;
    int halfStep;
    // Whether the list reads half after half (else row by row).
    bool halves;
};

std::string ListPage(const ListCase& c)
{
    std::string ps = "%!PS\n/Times-Roman findfont 10 selectfont 72 730 moveto (" + std::string(kAbove) + ") show\n";
    const int columns = static_cast<int>(c.cells.front().size());
    for (int from = 0; from < columns; from += c.perHalf)
        for (std::size_t r = 0; r < c.cells.size(); ++r)
            for (int col = from; col < from + c.perHalf && col < static_cast<int>(c.cells[r].size()); ++col)
                ps += std::to_string(72 + c.step * (col - from) + c.halfStep * (from / c.perHalf)) + " " +
                      std::to_string(700 - 12 * static_cast<int>(r)) + " moveto (" +
                      c.cells[r][static_cast<std::size_t>(col)] + ") show\n";
    return ps + "72 " + std::to_string(680 - 12 * static_cast<int>(c.cells.size())) + " moveto (" + kBelow +
           ") show\nshowpage\n";
}

std::vector<std::string> ListWanted(const ListCase& c)
{
    std::string text = std::string(kAbove) + " ";
    const int columns = static_cast<int>(c.cells.front().size());
    const int per = c.halves ? c.perHalf : columns;
    for (int from = 0; from < columns; from += per)
        for (const std::vector<std::string>& row : c.cells)
            for (int col = from; col < from + per && col < static_cast<int>(row.size()); ++col)
                text += row[static_cast<std::size_t>(col)] + " ";
    return Words(text + kBelow);
}

// The page numbers of an index entry carried on from the page before, as
// TeX sets them in the two columns of the index: five a line, each line
// ending with a comma but the last.
std::vector<std::vector<std::string>> CarriedPageNumbers()
{
    std::vector<std::vector<std::string>> rows(4);
    int n = 0;
    for (int half = 0; half < 2; ++half)
        for (int r = 0; r < 4; ++r)
            for (int i = 0; i < 5; ++i) {
                n += 17 + (r * 5 + i) % 7;
                const bool last = half == 1 && r == 3 && i == 4;
                rows[static_cast<std::size_t>(r)].push_back(std::to_string(n) + (last ? "" : ","));
            }
    return rows;
}

// A table of code points and their glyph names, set in three columns that
// run on one after the other.
std::vector<std::vector<std::string>> CodePoints()
{
    const char* const names[] = {"arrowleft", "arrowup", "arrowright", "arrowdown", "arrowboth", "arrowupdn"};
    std::vector<std::vector<std::string>> rows(6);
    int code = 8592;
    for (int column = 0; column < 3; ++column)
        for (std::size_t r = 0; r < rows.size(); ++r, ++code) {
            rows[r].push_back(std::to_string(code) + ":");
            rows[r].push_back(names[r]);
        }
    return rows;
}

// A table of counts beside years: both columns rise down the page, but the
// years do not run on from the counts.
std::vector<std::vector<std::string>> CountsAndYears()
{
    const char* const words[] = {"ample", "brisk", "clear", "dense", "early"};
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 5; ++r)
        rows.push_back({std::to_string(3 + 2 * r), words[r], std::to_string(1990 + 4 * r)});
    return rows;
}

TEST(TableHalvesPeers, AListSetInColumnsWhoseNumbersRunOnReadsColumnAfterColumn)
{
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "gs or mutool is not installed";
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    const ListCase cases[] = {
        {"an index entry's page numbers carried on, in two columns", CarriedPageNumbers(), 5, 30, 200, true},
        {"code points and glyph names in three columns", CodePoints(), 2, 36, 130, true},
        {"counts beside years", CountsAndYears(), 3, 90, 0, false},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "list.pdf";
        ASSERT_EQ(TestTools::PdfFromProgram(dir / "list.ps", ListPage(c), pdf).status, 0);
        const std::vector<std::string> wanted = ListWanted(c);
        // mutool reads the list as the page draws it, column after column.
        if (c.halves) {
            const TestTools::Result peer =
                TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf}, TestTools::ErrorOutput::Passed);
            ASSERT_EQ(peer.status, 0) << peer.output;
            ASSERT_EQ(Corvanta::TestSupport::NormalisedWordsOf(peer.output), wanted) << peer.output;
        }
        const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
            FormatTextReaders::TextFlowFormats({"txt", "xml", "html", "rtf-simple"}, {FormatTextReaders::kTxtMemory}),
            "xml", "xml-blocks");
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(formats[i].name);
            EXPECT_EQ(read[i], wanted) << Shown(read[i]);
        }
    }
}

} // namespace

namespace {

// A list of changes (or an index) set in two columns, as TeX's
// documentation sets it: each entry a version line, its text indented
// under it, the last line's leader and page number at the column's right,
// the columns' lines on one grid, so the rows run across both. It reads
// column after column, each entry whole. A table whose rows end in figures
// beside names (a project's work packages) still reads row by row.
struct Entry {
    const char* version;
    std::vector<const char*> lines;
    const char* page;
};
const std::vector<Entry> kLeftChanges = {
    {"v1.0", {"General: First release"}, "3"},
    {"v1.1", {"General: Options for the", "frame and the rule"}, "5"},
    {"v1.2", {"Macro names changed", "to those of the new", "interface of the kernel"}, "7"},
    {"v1.3", {"Fixed the spacing"}, "9"},
};
const std::vector<Entry> kRightChanges = {
    {"v2.0", {"General: New package option", "tightpage added"}, "11"},
    {"v2.1", {"Support for tables"}, "12"},
    {"v2.2", {"Rewritten the code of", "the page shipout", "and its hooks"}, "14"},
    {"v2.3", {"Documentation cleaning"}, "15"},
};
const char* const kWorkPackages[7][7] = {
    {"WP1", "Management work", "1", "UoC", "17", "1", "36"},
    {"WP2", "Development work", "2", "UoP", "21", "1", "36"},
    {"WP3", "Test work package", "3", "UoT", "23", "1", "36"},
    {"WP4", "Field trials", "4", "UoF", "12", "6", "30"},
    {"WP5", "Dissemination work", "5", "UoD", "8", "1", "36"},
    {"WP6", "Exploitation plan", "6", "UoE", "6", "12", "36"},
    {"WP7", "Final report", "7", "UoR", "4", "30", "36"},
};

std::string Shown(double x, double y, const std::string& text, const char* how = "show")
{
    char at[64];
    std::snprintf(at, sizeof at, "%.1f %.1f moveto (", x, y);
    return at + text + ") " + how + "\n";
}

TEST(TableHalvesPeers, AListOfChangesSetInTwoColumnsReadsColumnAfterColumn)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    std::string changes = "%!PS\n/rshow { dup stringwidth pop neg 0 rmoveto show } def\n"
                          "/Times-Bold findfont 12 scalefont setfont\n" +
                          Shown(72, 730, "Change History") + "/Times-Roman findfont 10 scalefont setfont\n";
    std::string changesWanted = "Change History ";
    for (const auto& column : {std::make_pair(72.0, &kLeftChanges), std::make_pair(320.0, &kRightChanges)}) {
        const double x = column.first;
        double y = 700;
        for (const Entry& e : *column.second) {
            changes += Shown(x, y, e.version);
            changesWanted += std::string(e.version) + " ";
            y -= 12;
            for (std::size_t i = 0; i < e.lines.size(); ++i) {
                changes += Shown(x + 12, y, e.lines[i]);
                changesWanted += std::string(e.lines[i]) + " ";
                if (i + 1 == e.lines.size()) {
                    changes += Shown(x + 148, y, ". . . . .") + Shown(x + 190, y, e.page, "rshow");
                    changesWanted += std::string(e.page) + " ";
                }
                y -= 12;
            }
        }
    }
    const double columns[7] = {72, 110, 230, 270, 330, 380, 430};
    std::string packages =
        "%!PS\n/Times-Roman findfont 10 scalefont setfont\n" + Shown(72, 730, "The work packages of the project:");
    std::string packagesWanted = "The work packages of the project: ";
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            packages += Shown(columns[c], 700 - 14 * r, kWorkPackages[r][c]);
            packagesWanted += std::string(kWorkPackages[r][c]) + " ";
        }
    struct Case {
        const char* name;
        std::string program;
        std::string wanted;
    };
    const Case cases[] = {
        {"a list of changes in two columns", changes + "showpage\n", changesWanted},
        {"a table of work packages", packages + "showpage\n", packagesWanted},
    };
    // A leader's dots may be written or left out.
    const auto withoutDots = [](const std::vector<std::string>& words) {
        std::vector<std::string> kept;
        for (const std::string& w : words)
            if (w.find_first_not_of('.') != std::string::npos)
                kept.push_back(w);
        return kept;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "page.pdf";
        ASSERT_EQ(TestTools::PdfFromProgram(dir / "page.ps", c.program, pdf).status, 0);
        const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
            FormatTextReaders::TextFlowFormats({"txt", "xml", "html", "rtf-simple"}, {FormatTextReaders::kTxtMemory}),
            "xml", "xml-blocks");
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(formats[i].name);
            EXPECT_EQ(withoutDots(read[i]), Words(c.wanted)) << FormatTextReaders::Shown(read[i]);
        }
    }
}

} // namespace
