// An index set in two or three columns, as the last pages of a TeX
// package's documentation hold one, is read one column after the other in
// the formats that write the text as it flows, as pdftotext reads it. The
// columns' lines stand row for row on one baseline grid, and no column
// reads as prose: what tells them from the columns of a table is that each
// line is an entry and its page numbers set flush right, a dot leader
// between the two, or, without leaders, that most lines are an entry's
// words followed by its page numbers.
//
// The fixture, written in PostScript and made a PDF by Ghostscript, draws
// in Times-Roman 10 points:
// - page 1: an index of two columns under a heading across the page, with
//   a letter heading before each letter's entries, sub-entries indented,
//   and entries whose page numbers wrap onto an indented line of their
//   own; each dot of a leader drawn on its own on a grid across the page,
//   as TeX sets them;
// - page 2: the same entries in three narrower columns;
// - page 3: a change history in two columns: version lines, and changes
//   with their page numbers after a dot leader;
// - page 4: the three columns of page 2 with the numbers of every other
//   entry ending 1.2 points short of the column's edge, as the boxes of
//   the last digits of a real index end;
// - page 5: the index of page 1, one entry of the left column too long
//   for it, running on through the gutter into the
//   first letters of the right column's line on its row (an overfull line
//   of TeX's index), its page numbers on the line below. pdftotext joins
//   the two into one word; mutool reads them apart, column by column;
// - page 6: the index of page 1 without leaders, the page numbers right
//   after each entry's words, its letter headings a whole line apart, so
//   that both columns stand on one grid of lines, row for row;
// - page 7: as page 6, every other entry ending its line with a comma and
//   carrying its numbers on to an indented line of their own, so that
//   fewer than half the lines end with an entry's last page number;
// - page 8: an index of two columns whose every line is an entry, its
//   leader and its page number;
// - page 9: the index of page 1 in two columns only 9 points apart, each
//   letter heading set in bold into the margin before its first entry, on
//   its row, so that the right column's letters stand in the gutter, a
//   point from the page numbers that end the left column's line. pdftotext
//   reads the rows across; mutool reads column by column;
// - page 10: a change history in three columns whose changes run over three
//   lines, two of them justified, the version lines set out before the
//   changes and the page numbers after them;
// - page 11: an index of groups (a name, its sections indented, each with
//   its page number after a comma, a closing entry) in two columns, the
//   second holding only the last eight lines of the last group, its
//   closing entry set out 15 points before its sections.
//
// In the text file the index's columns stand side by side as narrow as
// their entries: a line across the page above them (the index's note on
// its page numbers) does not widen the first, and page numbers that the
// layout sets into columns of their own inside an index column take no
// more room than they need. Those pages are indexes of entries whose page
// numbers follow after commas, without leaders, in two or three columns,
// the numbers written right after the entry or at fixed places towards the
// column's right edge.

#include "FormatTextReaders.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::Shown;
using FormatTextReaders::Words;

const char* const kNames[] = {"amber",   "anchor", "basket", "beacon", "breeze", "candle",  "copper",  "crystal",
                              "ember",   "falcon", "forest", "garden", "harbor", "hollow",  "jasper",  "ladder",
                              "lantern", "maple",  "marble", "meadow", "mirror", "orchard", "pebble",  "puzzle",
                              "ribbon",  "saddle", "shadow", "silver", "stone",  "summer",  "thunder", "timber",
                              "tunnel",  "valley", "violet", "walnut", "willow", "winter"};

// One line of a column: its indent in points, the words before the
// leader, and the page numbers after it ("" none: a heading, or an entry
// whose numbers follow on the next line).
struct IndexLine {
    double indent;
    std::string words;
    std::string pages;
    // The space above the line beyond the leading.
    double space = 0;
    // Above 0: the words (set wider or narrower, as TeX sets an overfull
    // line) end that far past where the next column's line on the same
    // row starts.
    double overrun = 0;
    // A letter heading set in the margin before the line, its right edge
    // 2 points before the line's start.
    std::string letter = {};
    // At 0 or more (a line of words only): the words set wider, as a
    // justified line of a paragraph is, to end that far before the
    // column's right edge.
    double fill = -1;
};

// The lines of the index: a letter heading before the first entry of each
// letter, `space` above it; every fifth entry has a sub-entry, every seventh has its page
// numbers on a line of their own.
std::vector<IndexLine> IndexLines(double space)
{
    std::vector<IndexLine> lines;
    char letter = 0;
    const int n = static_cast<int>(sizeof kNames / sizeof kNames[0]);
    for (int i = 0; i < n; ++i) {
        const std::string name = kNames[i];
        if (name[0] != letter) {
            letter = name[0];
            lines.push_back({0, std::string(1, static_cast<char>(letter - 'a' + 'A')), "", lines.empty() ? 0 : space});
        }
        const std::string pages = std::to_string(3 + i) + ", " + std::to_string(11 + 2 * i);
        if (i % 7 == 3) {
            lines.push_back({0, "\\" + name + "option", ""});
            lines.push_back({10, "", pages + ", " + std::to_string(40 + i)});
        } else {
            lines.push_back({0, "\\" + name, pages});
        }
        if (i % 5 == 2)
            lines.push_back({10, name + " key", std::to_string(20 + i)});
    }
    return lines;
}

// The lines of `IndexLines` with each letter heading moved into the
// margin before the first entry of its letter.
std::vector<IndexLine> MarginLetterLines()
{
    std::vector<IndexLine> lines;
    std::string letter;
    for (const IndexLine& line : IndexLines(0)) {
        if (line.pages.empty() && line.words.size() == 1) {
            letter = line.words;
            continue;
        }
        lines.push_back(line);
        lines.back().letter = letter;
        letter.clear();
    }
    return lines;
}

// The lines of an index of entries only, each with its page numbers.
std::vector<IndexLine> EntryLines()
{
    std::vector<IndexLine> lines;
    const int n = static_cast<int>(sizeof kNames / sizeof kNames[0]);
    for (int i = 0; i < n; ++i)
        lines.push_back({0, std::string("\\") + kNames[i], std::to_string(3 + i)});
    return lines;
}

// The lines of an index whose entries' page numbers wrap, as TeX sets a
// long list of them: every other entry ends its line with a comma and
// carries its numbers on to an indented line of their own below; a letter
// heading, `space` above it, before each letter's entries.
std::vector<IndexLine> WrappedIndexLines(double space)
{
    std::vector<IndexLine> lines;
    char letter = 0;
    const int n = static_cast<int>(sizeof kNames / sizeof kNames[0]);
    for (int i = 0; i < n; ++i) {
        const std::string name = kNames[i];
        if (name[0] != letter) {
            letter = name[0];
            lines.push_back({0, std::string(1, static_cast<char>(letter - 'a' + 'A')), "", lines.empty() ? 0 : space});
        }
        if (i % 2 == 0) {
            lines.push_back({0, "\\" + name, std::to_string(3 + i) + ", " + std::to_string(11 + 2 * i) + ","});
            lines.push_back({10, "", std::to_string(40 + i) + ", " + std::to_string(52 + i) + ", " +
                                         std::to_string(61 + i)});
        } else {
            lines.push_back({0, "\\" + name, std::to_string(5 + i)});
        }
    }
    return lines;
}

// The name of an entry too long for its column.
const char* const kOverfullName = "\\forest@nonstarred@leftrightweakconvergence@option";

// The index of two columns, one entry of the left column whose name is
// too long for it running on through the gutter into the first letters of
// the right column's line on its row (the lines of both columns share
// their rows there), as an overfull entry of TeX's index does, its page
// numbers on the line below.
std::vector<IndexLine> OverfullIndexLines()
{
    std::vector<IndexLine> lines = IndexLines(7.5);
    for (IndexLine& line : lines)
        if (line.words == "\\forestoption") {
            line.words = kOverfullName;
            line.overrun = 1.2;
        }
    return lines;
}

// The lines of a change history whose changes run over three lines, as
// TeX sets a long one: a version line, then its changes, each a line of
// words 10 points in, a line of words 20 points in, both justified to end
// 15 points before the column's edge (where the page numbers of the others
// end), and a last line of two words, its leader and its page number.
std::vector<IndexLine> WrappedHistoryLines()
{
    std::vector<IndexLine> lines;
    const std::size_t n = sizeof kNames / sizeof kNames[0];
    std::size_t w = 0;
    const auto next = [&]() { return std::string(kNames[w++ % n]); };
    for (int i = 0; i < 12; ++i) {
        if (i % 2 == 0)
            lines.push_back({0, "v2." + std::to_string(i / 2), ""});
        std::string first = "General: " + next();
        for (int k = 0; k < 3; ++k)
            first += " " + next();
        std::string second = next();
        for (int k = 0; k < 4; ++k)
            second += " " + next();
        lines.push_back({10, first, ""});
        lines.back().fill = 15;
        lines.push_back({20, second, ""});
        lines.back().fill = 15;
        const std::string last = next() + " " + next();
        lines.push_back({20, last, std::to_string(2 + i)});
    }
    return lines;
}

// The lines of an index of groups, as a tool's manual pages give one: per
// group its name, its sections 15 points in, each with its page number
// after a comma, and its closing entry. The last group runs on into the
// second column, which holds only its last sections and its closing entry
// (`kShortColumnLines` lines), the closing entry set out before them.
constexpr std::size_t kShortColumnLines = 8;
std::vector<IndexLine> GroupedIndexLines()
{
    const char* const sections[] = {
        "AUTHOR",     "COPYRIGHT AND LICENSE", "DESCRIPTION", "EXAMPLES", "OPTIONS", "SYNOPSIS",
        "INPUT FILE", "CONFIGURATION FILE"};
    std::vector<IndexLine> lines;
    for (int g = 0; g < 5; ++g) {
        const std::string name = kNames[3 * g];
        lines.push_back({0, name + " pl", ""});
        const int count = g < 4 ? 6 : 11;
        for (int k = 0; k < count; ++k)
            lines.push_back({15, sections[k % 8], std::to_string(2 + g * 3 + k % 3)});
        lines.push_back({0, name + ".pl", std::to_string(2 + g * 3)});
    }
    return lines;
}

// The lines of the change history: a version line, a space above it, then
// its changes.
std::vector<IndexLine> HistoryLines()
{
    std::vector<IndexLine> lines;
    const int n = static_cast<int>(sizeof kNames / sizeof kNames[0]);
    for (int i = 0; i < n; ++i) {
        if (i % 3 == 0)
            lines.push_back({0, "v1." + std::to_string(i / 3), "", lines.empty() ? 0 : 4.5});
        lines.push_back({10, std::string("General: new ") + kNames[i], std::to_string(1 + i % 9)});
    }
    return lines;
}

const char* const kPrologue = R"(%!PS
/Times-Roman findfont 10 selectfont
% x y (text) show-at
/at { 3 1 roll moveto show } def
% x y width (text) fit-at: the text from x, its letters set wider or
% narrower so that it is that wide
/fit-at {
  /s exch def /w exch def moveto
  currentfont [w s stringwidth pop div 0 0 1 0 0] makefont setfont s show
  /Times-Roman findfont 10 selectfont
} def
% right y (text) right-at: the text ending at right
/right-at { dup stringwidth pop 4 -1 roll exch sub 3 1 roll at } def
% from to y leader: one dot every 6 points of the page's grid between
% from and to
/leader {
  /y exch def /to exch def /from exch def
  from 6 div ceiling 6 mul 6 to 2 sub {
    y (.) at
  } for
} def
)";

// A line's words and its page numbers, in one text after a comma where the
// numbers follow the words (`ragged`), else with a blank between.
std::string EntryText(const IndexLine& line, bool ragged)
{
    if (line.words.empty() || line.pages.empty())
        return line.words + line.pages;
    return line.words + (ragged ? ", " : " ") + line.pages;
}

std::string Quoted(const std::string& text)
{
    std::string q = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            q += '\\';
        q += c;
    }
    return q + ")";
}

// A page of `columns` columns between the margins 72 and 540 with a gap
// of `gap` points, filled with `lines` from the top, 12 points apart and the
// lines' space more, each column as many lines as the others (the last one
// fewer), so that the headings' spaces set the columns' baselines apart.
// Every other line's numbers end `jitter` points short of the edge. With
// `ragged` the numbers follow the words after a comma, no leader, as TeX
// sets an index without leaders.
std::string ColumnsPage(const std::vector<IndexLine>& lines, int columns, const std::string& heading, double jitter,
                        bool ragged, double gap, std::size_t lastColumn = 0)
{
    char op[256];
    std::string ps = "/Times-Roman findfont 16 selectfont 72 740 " + Quoted(heading) + " at\n" +
                     "/Times-Roman findfont 10 selectfont\n";
    const double width = (540 - 72 - gap * (columns - 1)) / columns;
    const std::size_t perColumn =
        lastColumn != 0 ? (lines.size() - lastColumn + static_cast<std::size_t>(columns) - 2) /
                              static_cast<std::size_t>(columns - 1)
                        : (lines.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns);
    double y = 710;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const IndexLine& line = lines[i];
        const int c = std::min(static_cast<int>(i / perColumn), columns - 1);
        const double left = 72 + c * (width + gap);
        const double right = left + width;
        if (i == static_cast<std::size_t>(c) * perColumn)
            y = 710;
        else
            y -= 12.0 + line.space;
        if (!line.letter.empty()) {
            std::snprintf(op, sizeof op, "/Times-Bold findfont 10 selectfont %.2f %.2f ", left + line.indent - 2, y);
            ps += op + Quoted(line.letter) + " right-at /Times-Roman findfont 10 selectfont\n";
        }
        if (ragged) {
            std::snprintf(op, sizeof op, "%.2f %.2f ", left + line.indent, y);
            ps += op + Quoted(EntryText(line, ragged)) + " at\n";
            continue;
        }
        if (line.fill >= 0) {
            std::snprintf(op, sizeof op, "%.2f %.2f %.2f ", left + line.indent, y,
                          right - line.fill - left - line.indent);
            ps += op + Quoted(line.words) + " fit-at\n";
        } else if (!line.words.empty() && line.overrun > 0 && i + perColumn < lines.size()) {
            // As wide as it takes to end past the start of the line beside it.
            const double end = right + gap + lines[i + perColumn].indent + line.overrun;
            std::snprintf(op, sizeof op, "%.2f %.2f %.2f ", left + line.indent, y, end - left - line.indent);
            ps += op + Quoted(line.words) + " fit-at\n";
        } else if (!line.words.empty()) {
            std::snprintf(op, sizeof op, "%.2f %.2f ", left + line.indent, y);
            ps += op + Quoted(line.words) + " at\n";
        }
        if (!line.pages.empty()) {
            const double end = right - (i % 2 == 1 ? jitter : 0);
            std::snprintf(op, sizeof op, "%.2f %.2f ", end, y);
            ps += op + Quoted(line.pages) + " right-at\n";
            // The leader from after the words to before the numbers.
            std::snprintf(op, sizeof op, "%.2f ", left + line.indent);
            ps += op + Quoted(line.words) + " stringwidth pop add 5 add ";
            std::snprintf(op, sizeof op, "%.2f ", end);
            ps += op + Quoted(line.pages) + " stringwidth pop sub 5 sub ";
            std::snprintf(op, sizeof op, "%.2f leader\n", y);
            ps += op;
        }
    }
    return ps + "showpage\n";
}

const char* const kIndexHeading = "Index";
const char* const kHistoryHeading = "Change History";

// A page of the fixture: its lines, columns and heading.
struct Case {
    const char* name;
    std::vector<IndexLine> lines;
    int columns;
    const char* heading;
    // How far short of the edge every other entry's numbers end.
    double jitter = 0;
    // The overfull entry: pdftotext joins its last letters and the word
    // they run into as one word, so mutool (which reads the page's blocks)
    // is the oracle; and every format of the shared table is read, each of
    // which must keep the entry apart from the word beside it.
    bool overfull = false;
    // The numbers right after the words (`ColumnsPage`).
    bool ragged = false;
    // The space between the columns.
    double gap = 30;
    // pdftotext reads the rows across a gutter this narrow: mutool is the
    // oracle.
    bool byBlocks = false;
    // Above 0: the lines of the last column, the others filled evenly.
    std::size_t lastColumn = 0;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"index in two columns", IndexLines(7.5), 2, kIndexHeading},
        {"index in three columns", IndexLines(3), 3, kIndexHeading},
        {"change history in two columns", HistoryLines(), 2, kHistoryHeading},
        {"index in three columns, numbers not quite flush", IndexLines(3), 3, kIndexHeading, 1.2},
        {"index in two columns, an entry running through the gutter into the line beside it", OverfullIndexLines(), 2,
         kIndexHeading, 0, true},
        // Headings a whole line apart keep both columns on one grid, row
        // for row, and the entries end anywhere.
        {"index in two columns on one grid, numbers right after the entries", IndexLines(12), 2, kIndexHeading, 0,
         false, true},
        // Between each entry and its numbers only the leader's dots: no
        // space runs down a column.
        {"index in two columns, every line an entry, its leader and its numbers", EntryLines(), 2, kIndexHeading},
        // Half the lines or more carry numbers on or end with a comma.
        {"index in two columns on one grid, numbers right after the entries wrapping onto lines of their own",
         WrappedIndexLines(12), 2, kIndexHeading, 0, false, true},
        // The right column's letters fill its gutter on their rows.
        {"index in two columns 9 points apart, the letter headings in the margin before their entries",
         MarginLetterLines(), 2, kIndexHeading, 0, false, false, 9, true},
        // The lines of the changes fill the column but for the versions
        // set out before them and the page numbers set out after them.
        {"change history in three columns, each change three lines long", WrappedHistoryLines(), 3, kHistoryHeading},
        // The short column's margin is that of its sections; its last
        // entry starts 15 points before it.
        {"index of groups in two columns, the second short, its last entry set out before the others",
         GroupedIndexLines(), 2, kIndexHeading, 0, false, true, 30, false, kShortColumnLines},
    };
    return cases;
}

// The words of a text without the dots of its leaders.
std::vector<std::string> WithoutLeaders(const std::vector<std::string>& words)
{
    std::vector<std::string> kept;
    for (const std::string& w : words)
        if (w.find_first_not_of('.') != std::string::npos)
            kept.push_back(w);
    return kept;
}

// A page's words in reading order, leaders left out: the heading, then
// each column down.
std::vector<std::string> ReadingOrder(const Case& c)
{
    std::vector<std::string> words = Words(c.heading);
    for (const IndexLine& line : c.lines)
        for (const std::string& w : Words(line.letter + " " + EntryText(line, c.ragged)))
            words.push_back(w);
    return words;
}

// The first word at which `words` leaves `wanted` ("" when it holds all of
// it in order, nothing between).
std::string FirstDeparture(const std::vector<std::string>& words, const std::vector<std::string>& wanted)
{
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (i >= words.size() || words[i] != wanted[i])
            return std::to_string(i) + ": " + wanted[i] + " (read " + (i < words.size() ? words[i] : "nothing") + ")";
    return words.size() == wanted.size() ? "" : "more words than the page holds";
}

TEST(IndexColumnsPeers, IndexColumnsAreReadOneAfterTheOtherAsPdftotextReadsThem)
{
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("mutool"))
        GTEST_SKIP() << "gs or mutool is not installed";
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    for (std::size_t p = 0; p < Cases().size(); ++p) {
        const Case& c = Cases()[p];
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "index.pdf";
        ASSERT_EQ(TestTools::PdfFromProgram(
                      dir / "index.ps",
                      kPrologue + ColumnsPage(c.lines, c.columns, c.heading, c.jitter, c.ragged, c.gap, c.lastColumn),
                      pdf)
                      .status,
                  0);
        const std::vector<std::string> wanted = ReadingOrder(c);

        // The oracle reads each column down, the leaders' dots among the
        // words.
        const TestTools::Result peer =
            c.overfull || c.byBlocks
                ? TestTools::Run({"mutool", "draw", "-q", "-F", "txt", "-o", "-", pdf}, TestTools::ErrorOutput::Passed)
                : TestTools::Run({"pdftotext", pdf, "-"});
        ASSERT_EQ(peer.status, 0) << peer.output;
        const std::vector<std::string> peerWords = Corvanta::TestSupport::NormalisedWordsOf(peer.output);
        ASSERT_EQ(FirstDeparture(WithoutLeaders(peerWords), wanted), "") << peer.output;

        // The formats that write the text as it flows are read for the
        // order; with the overfull entry, every format for the entry.
        const std::vector<std::string> flowing = {"txt", "txt-memory", "html", "xml"};
        const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
            c.overfull ? FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kTxtMemory})
                       : FormatTextReaders::TextFlowFormats({"txt", "xml", "html"}, {FormatTextReaders::kTxtMemory}),
            "xml", "xml-blocks");
        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(formats[i].name);
            if (c.overfull) {
                EXPECT_EQ(std::count(read[i].begin(), read[i].end(), std::string(kOverfullName)), 1)
                    << Shown(read[i]);
            }
            if (std::find(flowing.begin(), flowing.end(), formats[i].name) == flowing.end())
                continue;
            const std::vector<std::string> kept = WithoutLeaders(read[i]);
            EXPECT_EQ(FirstDeparture(kept, wanted), "") << Shown(read[i]);
            // mutool reads a leader's dots one by one.
            if (c.overfull || c.byBlocks) {
                EXPECT_GE(Corvanta::TestSupport::Similarity(kept, WithoutLeaders(peerWords)), 0.95) << Shown(read[i]);
            } else {
                EXPECT_GE(Corvanta::TestSupport::Similarity(read[i], peerWords), 0.95) << Shown(read[i]);
            }
        }
    }
}

// An index page of `columns` columns under a line across the page, each
// entry "\\name, p, q"; with `apart` the two page numbers are drawn at
// fixed places towards the column's right edge, else right after the
// entry. `widest` gets the length of the widest entry of each column, its
// words one blank apart.
std::string CommaIndexPage(int columns, bool apart, std::vector<std::size_t>& widest)
{
    std::string ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n/Times-Roman findfont 10 scalefont setfont\n"
                     "72 720 moveto (Numbers written in italic refer to the page where the corresponding entry is "
                     "described; the others to where it is used.) show\n";
    const int n = static_cast<int>(sizeof kNames / sizeof kNames[0]);
    const int per = (n + columns - 1) / columns;
    const double width = 468.0 / columns;
    widest.assign(static_cast<std::size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        const double x = 72 + c * width;
        int y = 690;
        for (int k = c * per; k < std::min(n, (c + 1) * per); ++k, y -= 12) {
            const std::string name = std::string("\\\\") + kNames[k];
            const std::string p = std::to_string(3 + k), q = std::to_string(11 + 2 * k);
            char at[64];
            std::snprintf(at, sizeof at, "%.1f %d moveto ", x, y);
            if (apart) {
                char first[64], second[64];
                std::snprintf(first, sizeof first, "%.1f %d moveto ", x + width - 60, y);
                std::snprintf(second, sizeof second, "%.1f %d moveto ", x + width - 35, y);
                ps += std::string(at) + "(" + name + ",) show " + first + "(" + p + ",) show " + second + "(" + q +
                      ") show\n";
            } else {
                ps += std::string(at) + "(" + name + ", " + p + ", " + q + ") show\n";
            }
            // The entry as read: one backslash, words one blank apart.
            const std::size_t length = std::string(kNames[k]).size() + 1 + 2 + p.size() + 2 + q.size();
            widest[static_cast<std::size_t>(c)] = std::max(widest[static_cast<std::size_t>(c)], length);
        }
    }
    return ps + "showpage\n";
}

TEST(IndexColumnsPeers, TextFileColumnsOfAnIndexStandAsNarrowAsTheirEntries)
{
    if (!TestTools::HaveProgram("gs") || !TestTools::HaveProgram("pdftotext"))
        GTEST_SKIP() << "gs or pdftotext is not installed";
    struct Case {
        const char* name;
        int columns;
        bool apart;
    };
    const std::vector<Case> cases = {
        {"two columns, numbers after the entry", 2, false},
        {"three columns, numbers after the entry", 3, false},
        {"two columns, numbers towards the column's edge", 2, true},
        {"three columns, numbers towards the column's edge", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        std::vector<std::size_t> widest;
        const std::string pdf = dir / "index.pdf";
        ASSERT_EQ(TestTools::PdfFromProgram(dir / "index.ps", CommaIndexPage(c.columns, c.apart, widest), pdf).status,
                  0);
        const std::string txt = dir / "index.txt";
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, "txt", pdf, txt});
        ASSERT_EQ(r.status, 0) << r.output;
        std::string text = Corvanta::TestSupport::ReadFile(txt);
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        // Each column as wide as its widest entry, three blanks before the
        // next, and room for the blanks between page numbers set apart.
        std::size_t room = 0;
        for (const std::size_t w : widest)
            room += w + 8;
        std::istringstream lines(text);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_NE(line.find("Numbers written in italic"), std::string::npos) << line;
        int entries = 0;
        while (std::getline(lines, line)) {
            if (line.find('\\') == std::string::npos)
                continue;
            ++entries;
            EXPECT_LE(line.size(), room) << "\n" << text;
        }
        EXPECT_GE(entries, 38 / c.columns) << text;
        // Every word stays.
        std::vector<std::string> peer = Words(TestTools::Run({"pdftotext", pdf, "-"}).output);
        std::vector<std::string> words = Words(text);
        std::sort(peer.begin(), peer.end());
        std::sort(words.begin(), words.end());
        EXPECT_EQ(words, peer);
    }
}

} // namespace
