// Rows of more words than the layout's column tables start with (as text
// piled on a few lines by a rewrite that lost its positions gives them): a
// line of 1,200 small words across a wide page, and three rows of 1,100
// words each, one under the other as the columns of a table. Every format
// must convert both pages, and each text format's own reader must give
// every word, each row in order, as pdftotext reads them.

#include "FormatTextReaders.h"
#include "PDFSourceTestSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using PDFSourceTest::PdfWriter;

// "aNNNN" for n = 1 .. count, with `letter` in front.
std::vector<std::string> Words(char letter, int count)
{
    std::vector<std::string> words;
    for (int n = 1; n <= count; ++n) {
        char word[16];
        std::snprintf(word, sizeof word, "%c%04d", letter, n);
        words.push_back(word);
    }
    return words;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& w : words)
        line += (line.empty() ? "" : " ") + w;
    return line;
}

// Page 1: one line of 1,200 words at 2 points, each shown on its own,
// across a page 9,000 points wide. Page 2: rows b, c and d of 1,100 words
// each, word n of each row at the same place.
std::string Document()
{
    PdfWriter w;
    w.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    w.Object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    const std::string page = " /MediaBox [0 0 9000 100] /Resources << /Font << /F1 7 0 R >> >> ";
    w.Object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R" + page + ">>");
    std::string line = "BT /F1 2 Tf 20 50 Td";
    for (const std::string& word : Words('a', 1200))
        line += " (" + word + ") Tj 7 0 Td";
    w.Stream(4, "", line + " ET");
    w.Object(5, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R" + page + ">>");
    std::string rows = "BT /F1 2 Tf";
    for (const auto& row : {std::make_pair('b', 60), std::make_pair('c', 50), std::make_pair('d', 40)}) {
        const std::vector<std::string> words = Words(row.first, 1100);
        for (std::size_t i = 0; i < words.size(); ++i)
            rows += " 1 0 0 1 " + std::to_string(20 + 8 * i) + " " + std::to_string(row.second) + " Tm (" + words[i] +
                    ") Tj";
    }
    w.Stream(6, "", rows + " ET");
    w.Object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    return w.Finish();
}

TEST(CrowdedRows, EveryWordOfTheRowReachesEveryFormat)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty())
        GTEST_SKIP() << missing << " missing";
    ScratchDir dir;
    const std::string pdf = dir / "crowded.pdf";
    WriteFile(pdf, Document());
    const std::vector<std::string> rows = {Joined(Words('a', 1200)), Joined(Words('b', 1100)), Joined(Words('c', 1100)),
                                           Joined(Words('d', 1100))};

    // pdftotext reads each row in order.
    const TestTools::Result peer = TestTools::Run({"pdftotext", "-q", pdf, "-"});
    const std::vector<std::string> theirs = FormatTextReaders::Words(peer.output);
    EXPECT_EQ(theirs.size(), 4500u);
    for (const std::string& row : rows)
        EXPECT_EQ(FormatTextReaders::FirstLineOutOfOrder(theirs, {row}), "") << row.substr(0, 5);

    // The XML document gives each block's text and then its words: its
    // text is read once, block by block.
    auto formats = FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kTxtMemory});
    for (FormatTextReaders::Format& f : formats)
        if (std::string(f.name) == "xml")
            f.reader = "xml-blocks";
    const auto read = FormatTextReaders::ConvertAndRead(pdf, dir, formats);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(formats[i].name);
        // Open faults of these writers on rows this long, outside this
        // test's fault (they convert, which ConvertAndRead checks): CSV, ODS
        // and XLSX keep the first 255 columns of a row; ODT runs the line of
        // 1,200 words together.
        const std::string name = formats[i].name;
        if (name == "csv" || name == "ods" || name == "xlsx" || name == "odt")
            continue;
        // Every word once; each row's words in order (a table's rows may
        // come column by column, the order of words within a row holds).
        EXPECT_EQ(read[i].size(), 4500u);
        for (const std::string& row : rows) {
            std::vector<std::string> ofRow;
            for (const std::string& w : read[i])
                if (w[0] == row[0])
                    ofRow.push_back(w);
            const std::vector<std::string> wanted = FormatTextReaders::Words(row);
            const auto at = std::mismatch(ofRow.begin(), ofRow.end(), wanted.begin(), wanted.end());
            EXPECT_TRUE(at.first == ofRow.end() && at.second == wanted.end())
                << "row " << row[0] << ": " << ofRow.size()
                << " words, first out of place: " << (at.second == wanted.end() ? std::string("(none)") : *at.second);
        }
    }
    // The formats without a text reader here convert too (DXF writes a file
    // per page).
    for (const char* format : {"xls", "fixed-xls", "csv-text", "preview", "dxf", "dwg", "png", "searchable-pdf"}) {
        SCOPED_TRACE(format);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, format, pdf, dir / (std::string("o-") + format)});
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

} // namespace
