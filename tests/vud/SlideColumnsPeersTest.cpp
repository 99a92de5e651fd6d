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

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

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

std::string FixturePdf()
{
    return PDFSourceTest::PagesInStandardFont("Helvetica", {SlidePage(), TablePage()}, "0 0 792 446");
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
    ASSERT_EQ(read.size(), formats.size());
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

} // namespace
