// The column-divider recalculation through the conversion document: worksheets
// made with python3-openpyxl (a ragged unruled table, a ruled table with a
// two-row header, a table over two pages; a table whose second page
// Ghostscript moves 18 or 250 points right) are printed to PDF by
// LibreOffice, one table area is laid over each table and the dividers are
// recalculated. The custom XLSX conversion read by python3-openpyxl and the
// custom Excel 2.1 conversion read by python3-xlrd keep each source column in
// one output column; the shift of the even page is measured, and with it the
// moved page converts into the columns of the odd page. A Ghostscript
// page shows the bands that hold no table and the footer line.

#include "PDFSourceTestSupport.h"
#include "SpreadsheetTextReaders.h"

#include "converter/Page.h"
#include "converter/Section.h"
#include "converter/Util/StringConv.h"
#include "support/Ghostscript.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Corvanta;
using VUD::PageNumber;
using VUD::VertLine;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../vud/SpreadsheetDividersDocumentTest.py";

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class SpreadsheetDividersDocument : public PDFSourceTest::PDFSource {
protected:
    void SetUp() override
    {
        PDFSource::SetUp();
        if (IsSkipped())
            return;
        if (!TestTools::HaveProgram("gs"))
            GTEST_SKIP() << "gs missing";
    }
    // What the worksheet sources need, or the first thing missing.
    static std::string OfficeMissing()
    {
        for (const char* tool : {"soffice", "timeout", "pdftotext"})
            if (!TestTools::HaveProgram(tool))
                return tool;
        if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, xlrd"}).status != 0)
            return "python3-openpyxl or python3-xlrd";
        return std::string();
    }
    TestTools::Result Python(const std::vector<std::string>& args)
    {
        std::vector<std::string> command = {"/usr/bin/python3", kScript};
        command.insert(command.end(), args.begin(), args.end());
        return TestTools::Run(command, TestTools::ErrorOutput::Passed);
    }
    // The source worksheet `kind` printed by LibreOffice.
    std::string Printed(const std::string& kind)
    {
        const std::string xlsx = scratch / (kind + ".xlsx");
        EXPECT_EQ(Python({"make", kind, xlsx}).status, 0);
        const std::string profile = scratch / "profile";
        EXPECT_EQ(TestTools::Soffice(profile, {"--convert-to", "pdf", "--outdir", scratch.Path(), xlsx}).status, 0);
        return scratch / (kind + ".pdf");
    }
    // `pdf` with its second page moved `dx` points right.
    std::string Shifted(const std::string& pdf, int dx)
    {
        const std::string out = scratch / ("shifted" + std::to_string(dx) + ".pdf");
        const std::string shift =
            "<< /BeginPage { 1 eq { " + std::to_string(dx) + " 0 translate } if } >> setpagedevice";
        EXPECT_EQ(TestTools::PdfFromPostScript(pdf, out, {}, shift).status, 0);
        return out;
    }
    // Per page, the box of the table's words.
    std::map<PageNumber, Box> Boxes(const std::string& pdf)
    {
        std::map<PageNumber, Box> boxes;
        std::istringstream in(Python({"boxes", pdf}).output);
        PageNumber page;
        Box box;
        while (in >> page >> box.left >> box.top >> box.right >> box.bottom)
            boxes[page] = box;
        return boxes;
    }
    // The document of `pdf` in the custom spreadsheet mode, every page
    // selected, with the given ranges (first pages) and one table area over
    // the words of each range (of its first page only with `overFirstPage`),
    // `margin` wider than them; the table sections.
    std::unique_ptr<VUD::PDF::Document> WithTables(const std::string& pdf,
                                                   const std::vector<std::pair<PageNumber, PageNumber>>& ranges,
                                                   int margin, std::map<PageNumber, std::size_t>& sections,
                                                   bool overFirstPage = false)
    {
        const std::map<PageNumber, Box> boxes = Boxes(pdf);
        auto doc = Open(pdf);
        for (PageNumber p = 1; p <= doc->GetPagesNum(); ++p)
            doc->SelectPage(p);
        doc->CreateCSStructs(VUD::Document::ForecastNone);
        for (const auto& [first, last] : ranges) {
            if (last > first)
                doc->CopyPageStructure(first, VUD::PageRange{first, last});
            Box all = boxes.at(first);
            for (PageNumber p = first + 1; p <= last && !overFirstPage; ++p) {
                const Box& b = boxes.at(p);
                all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
                       std::max(all.bottom, b.bottom)};
            }
            VUD::Page& page = *doc->GetPage(first);
            const int right = std::min(all.right + margin, static_cast<int>(page.GetPageWidth(true)));
            sections[first] = page.AddTable(all.left - margin, all.top - 4, right, all.bottom + 4, false, nullptr);
            doc->UpdateSelectionAfterCSEdit(first);
        }
        return doc;
    }
};

std::vector<VertLine> Dividers(VUD::Document& doc, PageNumber page, std::size_t section)
{
    return doc.GetPage(page)->RangeCSData->Sections.at(section)->VertLines;
}

TEST_F(SpreadsheetDividersDocument, DividersSeparateTheSourceColumns)
{
    if (!OfficeMissing().empty())
        GTEST_SKIP() << OfficeMissing() << " missing";
    const std::string pdf = Printed("tables");
    ASSERT_NE(TestTools::Run({"pdfinfo", pdf}).output.find("Pages:           4"), std::string::npos)
        << "the source should print on four pages";
    std::map<PageNumber, std::size_t> sections;
    const int margin = 20;
    auto doc = WithTables(pdf, {{1, 1}, {2, 2}, {3, 4}}, margin, sections);
    const std::map<PageNumber, Box> boxes = Boxes(pdf);
    doc->RecalculateVertLines(VUD::PageRange{0, 0}, false, nullptr);

    // Four, five and five columns between the kept padding columns, every
    // column divider of the default type.
    const std::map<PageNumber, std::size_t> columns = {{1, 4}, {2, 5}, {3, 5}};
    for (const auto& [page, section] : sections) {
        SCOPED_TRACE(page);
        const std::vector<VertLine> lines = Dividers(*doc, page, section);
        ASSERT_EQ(lines.size(), columns.at(page) + 2);
        EXPECT_EQ(lines.front().Type, VertLine::Skip);
        EXPECT_EQ(lines[1].Pos, boxes.at(page).left - margin);
        EXPECT_EQ(lines.back().Type, VertLine::Skip);
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].Type, VertLine::Default) << i;
    }

    const std::string xlsx = scratch / "custom.xlsx";
    doc->ConvertToMSExcel2007(VUDTest::StartedEngine::Wide(xlsx), nullptr);
    EXPECT_EQ(Python({"compare", "tables", "xlsx", xlsx}).output, "ok\n");
    const std::string xls = scratch / "custom.xls";
    doc->ConvertToMSExcel21(VUDTest::StartedEngine::Wide(xls), nullptr, VUD::Document::MSExcel21_Auto);
    EXPECT_EQ(Python({"compare", "tables", "xls", xls}).output, "ok\n");

    // Padding computed anew hugs the text of the first table.
    doc->RecalculateVertLines(VUD::PageRange{1, 1}, sections.at(1), true, nullptr);
    const std::vector<VertLine> lines = Dividers(*doc, 1, sections.at(1));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.front().Type, VertLine::Skip);
    EXPECT_LT(lines[1].Pos, boxes.at(1).left);
    EXPECT_GT(lines[1].Pos, boxes.at(1).left - 5);
    EXPECT_GT(lines.back().Pos, boxes.at(1).right - 3);
    EXPECT_LT(lines.back().Pos, boxes.at(1).right + 5);
}

TEST_F(SpreadsheetDividersDocument, EvenPageShift)
{
    if (!OfficeMissing().empty())
        GTEST_SKIP() << OfficeMissing() << " missing";
    const std::string pdf = Printed("shift");
    struct Case {
        int dx;
        int shift;       // recorded
        bool misplaces;  // whether the page converted without the shift loses its columns
    };
    for (const Case& c : {Case{18, 18, false}, Case{60, 60, true}, Case{130, 130, true}, Case{250, 0, false}}) {
        SCOPED_TRACE(c.dx);
        const std::string shifted = Shifted(pdf, c.dx);
        std::map<PageNumber, std::size_t> sections;
        auto doc = WithTables(shifted, {{1, 2}}, 4, sections);
        ASSERT_EQ(doc->GetPagesNum(), 2u);
        doc->RecalculateVertLines(VUD::PageRange{1, 2}, false, nullptr);
        const std::vector<VertLine> before = Dividers(*doc, 1, sections.at(1));
        ASSERT_EQ(before.size(), 6u);
        doc->RecalculateVertLinesShift(VUD::PageRange{1, 2}, nullptr);
        EXPECT_NEAR(doc->GetPage(1)->GetEvenPagesShift(), c.shift, 1);
        // The odd page keeps its dividers.
        const std::vector<VertLine> after = Dividers(*doc, 1, sections.at(1));
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_NEAR(after[i].Pos, before[i].Pos, 1) << i;
        if (c.shift == 0)
            continue;
        // With the recorded shift the moved page's columns land in the odd
        // page's output columns; with none, 60 points and more are too many for that.
        const std::string xlsx = scratch / ("shifted" + std::to_string(c.dx) + ".xlsx");
        doc->ConvertToMSExcel2007(VUDTest::StartedEngine::Wide(xlsx), nullptr);
        EXPECT_EQ(Python({"compare", "shift", "xlsx", xlsx}).output, "ok\n");
        const std::string csv = scratch / ("shifted" + std::to_string(c.dx) + ".csv");
        doc->ConvertToCSV(VUDTest::StartedEngine::Wide(csv), nullptr);
        EXPECT_EQ(Python({"compare", "shift", "csv", csv}).output, "ok\n");
        const std::string xls = scratch / ("shifted" + std::to_string(c.dx) + ".xls");
        doc->ConvertToMSExcel21(VUDTest::StartedEngine::Wide(xls), nullptr, VUD::Document::MSExcel21_Auto);
        EXPECT_EQ(Python({"compare", "shift", "xls", xls}).output, "ok\n");
        if (!c.misplaces)
            continue;
        doc->GetPage(1)->SetEvenPagesShift(0);
        const std::string unshifted = scratch / ("unshifted" + std::to_string(c.dx) + ".xlsx");
        doc->ConvertToMSExcel2007(VUDTest::StartedEngine::Wide(unshifted), nullptr);
        EXPECT_NE(Python({"compare", "shift", "xlsx", unshifted}).output, "ok\n");
        // An area drawn over the odd page's table only selects the moved
        // page's cells too: at 130 points its last column lies wholly beyond.
        std::map<PageNumber, std::size_t> odd;
        auto over = WithTables(shifted, {{1, 2}}, 4, odd, true);
        over->RecalculateVertLines(VUD::PageRange{1, 2}, false, nullptr);
        over->RecalculateVertLinesShift(VUD::PageRange{1, 2}, nullptr);
        EXPECT_NEAR(over->GetPage(1)->GetEvenPagesShift(), c.shift, 1);
        const std::string oddXlsx = scratch / ("odd" + std::to_string(c.dx) + ".xlsx");
        over->ConvertToMSExcel2007(VUDTest::StartedEngine::Wide(oddXlsx), nullptr);
        EXPECT_EQ(Python({"cells", "xlsx", oddXlsx}).output, Python({"cells", "xlsx", xlsx}).output);
    }
}

// A Ghostscript page: a table whose area reaches the page bottom, where a
// printed line sits within the last 12 units; a band of rule characters; a
// band without text; a band below the page.
TEST_F(SpreadsheetDividersDocument, BandsWithoutTablesAndTheFooterLine)
{
    std::string ps = "%!PS\n/Helvetica findfont 10 scalefont setfont\n";
    auto show = [&ps](int x, int y, const std::string& text) {
        ps += std::to_string(x) + " " + std::to_string(y) + " moveto (" + text + ") show\n";
    };
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 4; ++r)
            show(60 + 40 * c, 700 - 14 * r, c % 2 ? "-" : "_");
    show(60, 300, "Item");
    show(200, 300, "Qty");
    show(300, 300, "Price");
    for (int r = 0; r < 8; ++r) {
        show(60, 280 - 16 * r, "Part " + std::to_string(r));
        show(200, 280 - 16 * r, std::to_string(r * 7 + 1));
        show(300, 280 - 16 * r, std::to_string(r * 3) + ".50");
    }
    show(60, 4, "Printed on paper");
    ps += "showpage\n";
    const std::string pdf = FromPostScript("bands", ps);
    ASSERT_FALSE(pdf.empty());
    auto doc = Open(pdf);
    doc->SelectPage(1);
    doc->CreateCSStructs(VUD::Document::ForecastNone);
    VUD::Page& page = *doc->GetPage(1);
    const int length = static_cast<int>(page.GetPageLength(true));
    const std::size_t rules = page.AddTable(40, 80, 320, 140, false, nullptr);
    const std::size_t empty = page.AddTable(40, 200, 320, 260, false, nullptr);
    const std::size_t table = page.AddTable(40, 470, 400, length, false, nullptr);
    ASSERT_LT(rules, empty);
    ASSERT_LT(empty, table);
    VUD::Page::CSData& record = *page.RangeCSData;
    record.Sections.push_back(std::make_shared<VUD::Section>(length + 100));
    record.Sections.back()->VertLines = {VertLine(0, VertLine::Default), VertLine(50, VertLine::Default)};
    record.RangeProps.HeaderPos = 12;
    record.RangeProps.FooterPos = 12;
    doc->UpdateSelectionAfterCSEdit(1);
    doc->RecalculateVertLines(VUD::PageRange{1, 1}, false, nullptr);
    // Bands without a table (rule characters only, no text, below the page)
    // lose their dividers and, on the last page of the range, get one at 0.
    const std::vector<VertLine> one = {VertLine(0, VertLine::Default)};
    EXPECT_EQ(record.Sections[rules]->VertLines, one);
    EXPECT_EQ(record.Sections[empty]->VertLines, one);
    EXPECT_EQ(record.Sections.back()->VertLines, one);
    // The table's three columns between its kept padding.
    const std::vector<VertLine>& lines = record.Sections[table]->VertLines;
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].Pos, 40);
    EXPECT_EQ(lines[4].Pos, 400);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].Type, i == 0 || i == 4 ? VertLine::Skip : VertLine::Default) << i;
    // Text in the bottom 12 units moves the header and footer positions to 3.
    EXPECT_EQ(record.RangeProps.HeaderPos, 3);
    EXPECT_EQ(record.RangeProps.FooterPos, 3);
}

// A table of 300 columns gets a divider between each two of its columns,
// as one of a few columns does: the dividers stand in the gaps between the
// words. Every custom-mode output then keeps each word in its own column, as
// far as its sheet reaches (an Excel 2.1 sheet has 256 columns, and the words
// beyond stand as the lines of the last cell), with the page's row lines on
// and off.
TEST_F(SpreadsheetDividersDocument, ThreeHundredColumnsGetADividerEach)
{
    if (!SpreadsheetTextReaders::Missing().empty())
        GTEST_SKIP() << SpreadsheetTextReaders::Missing() << " missing";
    std::string ps = "%!PS\n<< /PageSize [9100 200] >> setpagedevice\n/Helvetica findfont 8 scalefont setfont\n";
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 300; ++c)
            ps += std::to_string(10 + c * 30) + " " + std::to_string(150 - 12 * r) + " moveto (c" + std::to_string(c) +
                  ") show\n";
    ps += "showpage\n";
    const std::string pdf = FromPostScript("wide", ps);
    ASSERT_FALSE(pdf.empty());
    auto doc = Open(pdf);
    doc->SelectPage(1);
    doc->CreateCSStructs(VUD::Document::ForecastNone);
    VUD::Page& page = *doc->GetPage(1);
    const std::size_t table = page.AddTable(5, 20, 9050, 120, false, nullptr);
    page.AddVertLine(table, 3000, VertLine::Default);
    doc->UpdateSelectionAfterCSEdit(1);
    ASSERT_EQ(Dividers(*doc, 1, table).size(), 4u);
    doc->RecalculateVertLines(VUD::PageRange{1, 1}, false, nullptr);
    const std::vector<VertLine> after = Dividers(*doc, 1, table);
    std::vector<int> inner;
    for (const VertLine& line : after)
        if (line.Type != VertLine::Skip && line.Pos > 10)
            inner.push_back(line.Pos);
    ASSERT_EQ(inner.size(), 299u);
    for (std::size_t c = 0; c < inner.size(); ++c) {
        // Word c ends before x = 10 + 30 c + 20 (at most "c299" at 8 points)
        // and word c + 1 starts at 10 + 30 (c + 1).
        EXPECT_GT(inner[c], static_cast<int>(10 + 30 * c + 10)) << c;
        EXPECT_LE(inner[c], static_cast<int>(10 + 30 * (c + 1))) << c;
    }

    for (const bool rowLines : {false, true}) {
        SCOPED_TRACE(rowLines ? "row lines" : "no row lines");
        if (rowLines)
            page.EnableCustHorLines(nullptr);
        const ScratchDir scratch;
        std::vector<std::string> args;
        const auto out = [&](const std::string& format, const std::string& ext) {
            const std::string path = scratch / ("wide-" + format + "." + ext);
            args.push_back(format);
            args.push_back(path);
            return path;
        };
        std::wstring text;
        doc->ConvertToCSVPreview(text, nullptr, VUD::PageRange{0, 0});
        WriteFile(out("csv-text", "csv"), VUD::ToU8(text));
        VUD::Table preview;
        doc->ConvertToTablePreview(preview, nullptr, VUD::PageRange{0, 0});
        std::string lines;
        for (const auto& row : preview) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                std::wstring cell = row[i];
                std::replace(cell.begin(), cell.end(), L'\n', L'\u2028');
                lines += (i ? "\t" : "") + VUD::ToU8(cell);
            }
            lines += "\n";
        }
        WriteFile(out("preview", "txt"), lines);
        const auto wide = [](const std::string& path) { return std::wstring(path.begin(), path.end()); };
        doc->ConvertToCSV(wide(out("csv", "csv")), nullptr);
        doc->ConvertToMSExcel2007(wide(out("xlsx", "xlsx")), nullptr);
        doc->ConvertToOOoCalc(wide(out("ods", "ods")), nullptr);
        doc->ConvertToMSExcel21(wide(out("xls", "xls")), nullptr, VUD::Document::MSExcel21_Auto);
        const std::map<std::string, SpreadsheetTextReaders::Rows> formats =
            SpreadsheetTextReaders::RowsOf(args, scratch);
        ASSERT_EQ(formats.size(), 6u);
        for (const auto& format : formats) {
            SCOPED_TRACE(format.first);
            const std::size_t kept = format.first == "xls" ? 256 : 300;
            std::vector<std::string> expected;
            for (std::size_t c = 0; c + 1 < kept; ++c)
                expected.push_back("c" + std::to_string(c));
            std::string last;
            for (std::size_t c = kept - 1; c < 300; ++c)
                last += (last.empty() ? "c" : "|c") + std::to_string(c);
            expected.push_back(last);
            ASSERT_EQ(format.second.size(), 4u);
            for (const auto& row : format.second) {
                EXPECT_EQ(row.size(), expected.size());
                EXPECT_EQ(row.back(), expected.back());
                EXPECT_TRUE(row == expected);
            }
        }
    }
}

} // namespace
