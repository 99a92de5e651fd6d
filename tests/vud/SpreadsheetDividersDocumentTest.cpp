// The column-divider recalculation through the conversion document: worksheets
// made with python3-openpyxl (a ragged unruled table, a ruled table with a
// two-row header, a table over two pages; a table whose second page
// Ghostscript moves 18 or 250 points right) are printed to PDF by
// LibreOffice, one table area is laid over each table and the dividers are
// recalculated. The custom XLSX conversion read by python3-openpyxl and the
// custom Excel 2.1 conversion read by python3-xlrd keep each source column in
// one output column; the shift of the even page is measured.

#include "PDFSourceTestSupport.h"

#include "converter/Page.h"
#include "converter/Section.h"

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
        for (const char* tool : {"soffice", "timeout", "gs", "pdftotext"})
            if (!TestTools::HaveProgram(tool))
                GTEST_SKIP() << tool << " missing";
        if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, xlrd"}).status != 0)
            GTEST_SKIP() << "python3-openpyxl or python3-xlrd missing";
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
        const std::string profile = "-env:UserInstallation=file://" + scratch / "profile";
        EXPECT_EQ(TestTools::Run({"timeout", "300", "soffice", profile, "--headless", "--convert-to", "pdf",
                                  "--outdir", scratch.Path(), xlsx})
                      .status,
                  0);
        return scratch / (kind + ".pdf");
    }
    // `pdf` with its second page moved `dx` points right.
    std::string Shifted(const std::string& pdf, int dx)
    {
        const std::string out = scratch / ("shifted" + std::to_string(dx) + ".pdf");
        const std::string shift = "<< /BeginPage { 1 eq { " + std::to_string(dx) + " 0 translate } if } >> setpagedevice";
        EXPECT_EQ(TestTools::Run({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                  "-sOutputFile=" + out, "-c", shift, "-f", pdf})
                      .status,
                  0);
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
    // the words of each range, `margin` wider than them; the table sections.
    std::unique_ptr<VUD::PDF::Document> WithTables(const std::string& pdf,
                                                   const std::vector<std::pair<PageNumber, PageNumber>>& ranges,
                                                   int margin, std::map<PageNumber, std::size_t>& sections)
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
            for (PageNumber p = first + 1; p <= last; ++p) {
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
    const std::string pdf = Printed("shift");
    struct Case {
        int dx;
        int shift; // recorded
    };
    for (const Case& c : {Case{18, 18}, Case{250, 0}}) {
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
    }
}

} // namespace
