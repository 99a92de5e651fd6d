// Text boxes set side by side on a slide, each a few words a line wrapped
// at the box's edge, are read box after box, as pdftotext reads them, even
// where their lines stand row for row; a table whose cells stand row for
// row is still read row by row.
//
// The fixture, a 16:9 page in Helvetica:
// - page 1: a title over three boxes of seven lines each, two or three
//   words a line, every line on a row with a line of each other box (as
//   LibreOffice Impress prints a slide of three text boxes);
// - page 2: a table of three columns of names, two capitalised words a
//   cell, row for row.
// A second fixture, boxes in a grid, each under a heading of its own (as
// LibreOffice Impress prints a slide of two or three boxes a row):
// - page 1: two rows of two boxes set flush left; page 2: two rows of
//   three boxes, each line centred in its box; the headings of a row of
//   boxes, and the lines of its boxes, row for row;
// - page 3: a table under a heading of each column, in two groups of rows
//   with a space between them, its cells two capitalised names each.
// A third fixture, made with Ghostscript, sets headed boxes as the slides of
// LibreOffice Impress's templates do: a row of five filled boxes, each
// heading and line centred; two rows of two boxes set zigzag, the upper
// headings over their lines (one heading a text box of its own, centred a
// little off its lines' axis), the lower headings under them; two columns
// of three boxes, flush right and flush left, the boxes of the right column
// set lower than their neighbours and a label between the columns; and a
// grid of three filled boxes a row, the middle box of each row set lower.

#include "ColumnTestText.h"
#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using FormatTextReaders::FirstLineOutOfOrder;
using FormatTextReaders::Shown;

const char* const kTitle = "Three Ideas";

const std::vector<std::vector<std::string>> kBoxes = {
    {"Rivers carry water", "down from distant", "mountains toward", "the open sea,", "shaping valleys",
     "along their course", "for centuries."},
    {"Forests shelter", "birds and small", "animals through", "the cold winter,", "giving them food",
     "and safe places", "to nest."},
    {"Cities grow", "around harbours", "where traders", "meet to trade", "goods, stories", "and new ideas",
     "every season."},
};

const std::vector<std::vector<std::string>> kTable = {
    {"Anna Berg", "Carl Dahl", "Eva Frey"},    {"Gustav Holm", "Ida Jung", "Karl Lind"},
    {"Maria Nord", "Olof Petersen", "Rut Sand"}, {"Tove Ulf", "Viktor Wahl", "Yrsa Zorn"},
    {"Alma Borg", "Cecil Dunn", "Elin Falk"},
};

std::string Text(double size, double x, double y, const std::string& text)
{
    char at[64];
    std::snprintf(at, sizeof at, "%.1f %.1f", x, y);
    return "BT /F1 " + std::to_string(static_cast<int>(size)) + " Tf " + at + " Td (" + text + ") Tj ET\n";
}

std::string SlidePage()
{
    std::string content = Text(28, 60, 380, kTitle);
    for (std::size_t b = 0; b < kBoxes.size(); ++b)
        for (std::size_t i = 0; i < kBoxes[b].size(); ++i)
            content += Text(14, 60 + 240.0 * static_cast<double>(b), 320 - 18.0 * static_cast<double>(i), kBoxes[b][i]);
    return content;
}

std::string TablePage()
{
    std::string content = Text(20, 60, 390, "Contacts");
    for (std::size_t r = 0; r < kTable.size(); ++r)
        for (std::size_t c = 0; c < kTable[r].size(); ++c)
            content += Text(14, 60 + 240.0 * static_cast<double>(c), 340 - 20.0 * static_cast<double>(r), kTable[r][c]);
    return content;
}

// Slides of 16:9 pages in Helvetica.
std::string SlidesPdf(const std::vector<std::string>& pages)
{
    return PDFSourceTest::PagesInStandardFont("Helvetica", pages, "0 0 792 446");
}

std::string FixturePdf()
{
    return SlidesPdf({SlidePage(), TablePage()});
}

// A box of a grid: its heading and its lines.
struct GridBox {
    const char* heading;
    std::vector<std::string> lines;
};

const std::vector<GridBox> kGridOfFour = {
    {"Harbours", {"Ships arrive at dawn", "with cargo from far", "ports and leave again", "before the tide turns."}},
    {"Markets", {"Traders open their", "stalls early and sell", "fruit, cloth and tools", "until late evening."}},
    {"Schools", {"Children learn to read", "and count in small", "rooms near the square", "of the old town."}},
    {"Gardens", {"Neighbours grow beans", "and herbs in narrow", "plots along the river", "every summer."}},
};

const std::vector<GridBox> kGridOfSix = {
    {"Bridges", {"Stone arches carry", "wagons over rivers", "that once cut the", "valley in two."}},
    {"Mills", {"Water wheels turn", "heavy grinding stones", "that make flour for", "the whole district."}},
    {"Roads", {"Paved tracks join", "villages that were", "several days apart", "in the old times."}},
    {"Wells", {"Deep shafts bring", "cool clean water up", "from the rock below", "the dry fields."}},
    {"Towers", {"Watchmen look out", "across the plain for", "fires and storms", "coming closer."}},
    {"Walls", {"Thick ramparts keep", "sheep and goats safe", "inside the fold", "through the night."}},
};

const std::vector<std::vector<std::string>> kGroupedTable = {
    {"Anna Berg", "Carl Dahl", "Eva Frey"},      {"Gustav Holm", "Ida Jung", "Karl Lind"},
    {"Maria Nord", "Olof Petersen", "Rut Sand"}, {"Tove Ulf", "Viktor Wahl", "Yrsa Zorn"},
    {"Alma Borg", "Cecil Dunn", "Elin Falk"},    {"Hugo Ibsen", "Jon Kvist", "Lars Moen"},
};
const char* const kGroupedTableHeads[] = {"North", "Middle", "South"};

// A slide of boxes, `perRow` a row, under a title: each box's heading in
// 20 points over its lines in 14, set flush left or centred in the box;
// the rows 150 points apart.
std::string GridPage(const std::vector<GridBox>& boxes, std::size_t perRow, bool centred)
{
    std::string content = Text(28, 60, 400, kTitle);
    const double width = 700.0 / static_cast<double>(perRow);
    const auto at = [&](double left, double size, const std::string& text) {
        return centred ? left + (width - 40 - ColumnTestText::HelveticaWidth(text, size)) / 2 : left;
    };
    for (std::size_t b = 0; b < boxes.size(); ++b) {
        const double x = 50 + width * static_cast<double>(b % perRow);
        const double top = 345 - 150.0 * static_cast<double>(b / perRow);
        content += Text(20, at(x, 20, boxes[b].heading), top, boxes[b].heading);
        for (std::size_t i = 0; i < boxes[b].lines.size(); ++i)
            content += Text(14, at(x, 14, boxes[b].lines[i]), top - 28 - 17.0 * static_cast<double>(i),
                            boxes[b].lines[i]);
    }
    return content;
}

// The table of names under its column heads, three rows, a space, three
// rows.
std::string GroupedTablePage()
{
    std::string content = Text(28, 60, 400, "Contacts");
    for (std::size_t c = 0; c < 3; ++c)
        content += Text(20, 60 + 240.0 * static_cast<double>(c), 345, kGroupedTableHeads[c]);
    for (std::size_t r = 0; r < kGroupedTable.size(); ++r)
        for (std::size_t c = 0; c < 3; ++c)
            content += Text(14, 60 + 240.0 * static_cast<double>(c),
                            317 - 17.0 * static_cast<double>(r) - (r >= 3 ? 60.0 : 0.0), kGroupedTable[r][c]);
    return content;
}

// The grid read row of boxes by row of boxes, each box whole, its heading
// first.
std::vector<std::string> GridOrder(const std::vector<GridBox>& boxes)
{
    std::vector<std::string> lines = {kTitle};
    for (const GridBox& box : boxes) {
        lines.push_back(box.heading);
        lines.insert(lines.end(), box.lines.begin(), box.lines.end());
    }
    return lines;
}

// The lines of each box, box after box: what pdftotext keeps together (it
// reads the headings of a row of boxes apart from their lines).
std::vector<std::string> GridLines(const std::vector<GridBox>& boxes)
{
    std::vector<std::string> lines;
    for (const GridBox& box : boxes)
        lines.insert(lines.end(), box.lines.begin(), box.lines.end());
    return lines;
}

std::vector<std::string> GroupedTableRows()
{
    std::vector<std::string> lines = {"Contacts", "North Middle South"};
    for (const std::vector<std::string>& row : kGroupedTable)
        lines.push_back(row[0] + " " + row[1] + " " + row[2]);
    return lines;
}

// The slide read box after box.
std::vector<std::string> SlideOrder()
{
    std::vector<std::string> lines = {kTitle};
    for (const std::vector<std::string>& box : kBoxes)
        lines.insert(lines.end(), box.begin(), box.end());
    return lines;
}

// The table read row by row.
std::vector<std::string> TableRows()
{
    std::vector<std::string> lines = {"Contacts"};
    for (const std::vector<std::string>& row : kTable)
        lines.push_back(row[0] + " " + row[1] + " " + row[2]);
    return lines;
}

TEST(SlideColumnsPeers, BoxesSideBySideReadBoxAfterBoxAndTableRowsStay)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "slide.pdf";
    WriteFile(pdf, FixturePdf());

    // The oracle reads the boxes one after the other (and the table column
    // by column, as it reads blocks apart).
    const std::vector<std::string> peer = Corvanta::TestSupport::NormalisedWordsOf(FormatTextReaders::PeerText(pdf));
    EXPECT_EQ(FirstLineOutOfOrder(peer, SlideOrder()), "") << Shown(peer);

    // The word-processor formats write the table as a section of newspaper
    // columns, as the page shows it; the formats that write the text as it
    // flows keep its rows.
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormats({"txt", "html", "xml", "pptx", "odp", "rtf-simple", "docx", "odt", "rtf"},
                                           {FormatTextReaders::kTxtMemory}),
        "xml", "xml-blocks");
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::string format = formats[i].name;
        SCOPED_TRACE(format + ": " + Shown(read[i]));
        EXPECT_EQ(FirstLineOutOfOrder(read[i], SlideOrder()), "");
        const bool wordProcessor = format == "docx" || format == "odt" || format == "rtf";
        if (!wordProcessor) {
            EXPECT_EQ(FirstLineOutOfOrder(read[i], TableRows()), "");
        }
    }
}

TEST(SlideColumnsPeers, BoxesUnderHeadingsInAGridReadRowOfBoxesByRowOfBoxesAndGroupedTableRowsStay)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "grid.pdf";
    WriteFile(pdf, SlidesPdf({GridPage(kGridOfFour, 2, false), GridPage(kGridOfSix, 3, true), GroupedTablePage()}));

    const std::vector<std::string> four = GridOrder(kGridOfFour), six = GridOrder(kGridOfSix);
    for (int page = 1; page <= 2; ++page) {
        const std::string p = std::to_string(page);
        const std::vector<std::string> peer = Corvanta::TestSupport::NormalisedWordsOf(
            TestTools::Run({"pdftotext", "-f", p, "-l", p, pdf, "-"}).output);
        EXPECT_EQ(FirstLineOutOfOrder(peer, GridLines(page == 1 ? kGridOfFour : kGridOfSix)), "") << Shown(peer);
    }

    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormats({"txt", "html", "xml", "pptx", "odp", "rtf-simple", "docx", "docx-frames", "odt",
                                            "rtf", "rtf-frames"},
                                           {FormatTextReaders::kTxtMemory}),
        "xml", "xml-blocks");
    const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    std::vector<std::string> order = four;
    order.insert(order.end(), six.begin(), six.end());
    const std::vector<std::string> rows = GroupedTableRows();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::string format = formats[i].name;
        SCOPED_TRACE(format + ": " + Shown(read[i]));
        // Each box whole, its heading first: the word-processor formats
        // (and the slides, which take their text boxes from the same
        // columns) write a section of newspaper columns per row of boxes.
        EXPECT_EQ(FirstLineOutOfOrder(read[i], order), "");
        for (const std::vector<GridBox>* grid : {&kGridOfFour, &kGridOfSix})
            for (const GridBox& box : *grid) {
                std::string whole = box.heading;
                for (const std::string& line : box.lines)
                    whole += " " + line;
                EXPECT_EQ(FirstLineOutOfOrder(read[i], {whole}), "");
            }
        EXPECT_EQ(FirstLineOutOfOrder(read[i], rows), "");
    }
}

// A box of a slide as Ghostscript draws it: its heading and lines, each
// line's baseline, and where the box stands.
struct SlideBox {
    const char* heading;
    std::vector<std::string> lines;
};

const std::vector<SlideBox> kSlideBoxes = {
    {"Harbours", {"Ships arrive", "at dawn with", "cargo from", "distant ports."}},
    {"Markets", {"Traders open", "stalls early", "and sell fruit", "until evening."}},
    {"Schools", {"Children learn", "to read and", "count in small", "rooms nearby."}},
    {"Gardens", {"Neighbours", "grow beans and", "herbs in narrow", "garden plots."}},
    {"Bridges", {"Stone arches", "carry wagons", "over rivers", "every day."}},
    {"Mills", {"Water wheels", "turn heavy", "grinding stones", "for flour."}},
};

// PostScript that shows `text` with its baseline at `y`: from `x` (flush
// left), ending at `x` (flush right) or centred on `x`.
enum class Set { Left, Right, Centre };
std::string Show(Set set, double x, double y, const std::string& text)
{
    char at[96];
    std::snprintf(at, sizeof at, "%.1f %.1f", x, y);
    const std::string string = "(" + text + ")";
    switch (set) {
    case Set::Left:
        return std::string(at) + " moveto " + string + " show\n";
    case Set::Right:
        return string + " dup stringwidth pop " + at + " 3 1 roll exch sub exch moveto show\n";
    case Set::Centre:
        break;
    }
    return string + " dup stringwidth pop 2 div " + at + " 3 1 roll exch sub exch moveto show\n";
}

const char* const kHeadingFont = "/Helvetica-Bold findfont 16 scalefont setfont\n";
const char* const kLineFont = "/Helvetica findfont 11 scalefont setfont\n";

// Box `box` set at `x` (its axis or edge) with its heading's baseline at
// `heading` and its first line's at `first`, 13 points a line; the heading
// set at `x + headingShift`.
std::string BoxAt(const SlideBox& box, Set set, double x, double heading, double first, double headingShift = 0)
{
    std::string ps = kHeadingFont + Show(set, x + headingShift, heading, box.heading) + kLineFont;
    for (std::size_t i = 0; i < box.lines.size(); ++i)
        ps += Show(set, x, first - 13.0 * static_cast<double>(i), box.lines[i]);
    return ps;
}

std::string Fill(double left, double bottom, double width, double height)
{
    char fill[128];
    std::snprintf(fill, sizeof fill, "0.7 0.85 0.95 setrgbcolor %.1f %.1f %.1f %.1f rectfill 0 setgray\n", left, bottom,
                  width, height);
    return fill;
}

std::string SlideTitle()
{
    return std::string("/Helvetica findfont 28 scalefont setfont\n") + Show(Set::Centre, 396, 390, kTitle);
}

std::string Lines(const SlideBox& box)
{
    std::string lines;
    for (const std::string& line : box.lines)
        lines += (lines.empty() ? "" : " ") + line;
    return lines;
}

// Box `b` read whole: its heading, then its lines (or its lines, then the
// heading under them).
std::string Whole(std::size_t b, bool headingUnder = false)
{
    const SlideBox& box = kSlideBoxes[b];
    return headingUnder ? Lines(box) + " " + box.heading : box.heading + std::string(" ") + Lines(box);
}

// A slide of the third fixture, its boxes (indexes of kSlideBoxes) and what
// they read, box after box, in the order of the rows of boxes, each row's
// boxes left to right.
struct SlideCase {
    const char* name;
    std::string page;
    std::vector<std::size_t> boxes;
    std::vector<std::string> order;
};

std::vector<SlideCase> SlideCases()
{
    std::vector<SlideCase> cases;
    {
        // Five filled boxes a row, each centred.
        std::string page = SlideTitle();
        for (std::size_t b = 0; b < 5; ++b) {
            const double left = 40 + 146.0 * static_cast<double>(b);
            page += Fill(left, 150, 126, 110) + BoxAt(kSlideBoxes[b], Set::Centre, left + 63, 236, 214);
        }
        cases.push_back(
            {"a row of five boxes", page, {0, 1, 2, 3, 4}, {Whole(0), Whole(1), Whole(2), Whole(3), Whole(4)}});
    }
    {
        // Zigzag: the upper headings over their lines (the second one 4
        // points off its lines' axis), the lower ones under theirs.
        std::string page = SlideTitle() + BoxAt(kSlideBoxes[0], Set::Centre, 250, 340, 318) +
                           BoxAt(kSlideBoxes[1], Set::Centre, 530, 340, 316, -4);
        page += BoxAt(kSlideBoxes[2], Set::Centre, 130, 110, 180) + BoxAt(kSlideBoxes[3], Set::Centre, 400, 110, 180);
        cases.push_back({"two rows of two boxes set zigzag",
                         page,
                         {0, 1, 2, 3},
                         {Whole(0), Whole(1), Whole(2, true), Whole(3, true)}});
    }
    {
        // Two columns of three boxes, 40 points apart; the right column 6
        // points lower; a label between the columns, in the space between the
        // first two rows.
        std::string page = SlideTitle();
        for (std::size_t r = 0; r < 3; ++r) {
            const double top = 350 - 110.0 * static_cast<double>(r);
            page += BoxAt(kSlideBoxes[2 * r], Set::Right, 300, top, top - 24) +
                    BoxAt(kSlideBoxes[2 * r + 1], Set::Left, 480, top - 6, top - 30);
        }
        page += kHeadingFont + Show(Set::Centre, 390, 262, "Town");
        cases.push_back({"two columns of staggered boxes",
                         page,
                         {0, 1, 2, 3, 4, 5},
                         {Whole(0), Whole(1), Whole(2), Whole(3), Whole(4), Whole(5)}});
    }
    {
        // Three filled boxes a row, flush left, the middle one 40 points
        // lower.
        std::string page = SlideTitle();
        for (std::size_t b = 0; b < 6; ++b) {
            const double left = 50 + 240.0 * static_cast<double>(b % 3);
            const double top = 350 - 170.0 * static_cast<double>(b / 3) - (b % 3 == 1 ? 40 : 0);
            page += Fill(left, top - 110, 200, 110) + BoxAt(kSlideBoxes[b], Set::Left, left + 10, top - 22, top - 44);
        }
        cases.push_back({"a grid of three boxes a row, staggered",
                         page,
                         {0, 1, 2, 3, 4, 5},
                         {Whole(0), Whole(1), Whole(2), Whole(3), Whole(4), Whole(5)}});
    }
    return cases;
}

// Each box whole, its heading next to its lines, box after box in the order
// of the rows of boxes, in every format the text flows into; pdftotext (the
// oracle) keeps each box's lines together.
TEST(SlideColumnsPeers, HeadedBoxesOfSlidesReadBoxAfterBoxInEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "gs is not installed";
    const std::vector<FormatTextReaders::Format> formats = FormatTextReaders::ReadWith(
        FormatTextReaders::TextFlowFormats(
            {"txt", "html", "xml", "pptx", "odp", "rtf-simple", "docx", "docx-frames", "odt", "rtf", "rtf-frames"},
            {FormatTextReaders::kTxtMemory}),
        "xml", "xml-blocks");
    for (const SlideCase& slide : SlideCases()) {
        SCOPED_TRACE(slide.name);
        ScratchDir dir;
        const std::string ps = dir / "slide.ps", pdf = dir / "slide.pdf";
        WriteFile(ps, "%!PS\n<< /PageSize [792 446] >> setpagedevice\n" + slide.page + "showpage\n");
        ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);

        const std::vector<std::string> peer =
            Corvanta::TestSupport::NormalisedWordsOf(FormatTextReaders::PeerText(pdf));
        for (const std::size_t b : slide.boxes)
            EXPECT_EQ(FirstLineOutOfOrder(peer, {Lines(kSlideBoxes[b])}), "") << Shown(peer);

        const std::vector<std::vector<std::string>> read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i) {
            SCOPED_TRACE(std::string(formats[i].name) + ": " + Shown(read[i]));
            EXPECT_EQ(FirstLineOutOfOrder(read[i], slide.order), "");
        }
    }
}

} // namespace
