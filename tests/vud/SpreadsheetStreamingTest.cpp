// What the spreadsheet writers hold of a long document while they convert
// it. The XLSX and ODS sheets hand each page's rows on to their package
// writer once the next page is done with them, so that a sheet holds the
// rows of its last pages only; they held every row of the document until
// the end, each cell's text twice, and their memory grew with the page
// count. (An Excel 2.1 sheet holds 16,384 rows at most and is written from
// the whole grid.) And every spreadsheet writer lets a page go of what it
// read of the document once the page is written, as the other writers do.
// The fixture: sixteen pages of a dozen lines each, made by the test.

#include "PDFSourceTestSupport.h"

#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Page.h"
#include "converter/ProgressMonitor.h"
#include "converter/input/PDF/Page.h"
#include "converter/output/MiniExcel.h"
#include "converter/output/OOoCalcHelper.h"
#include "converter/output/PDF2Spreadsheet.h"
#include "converter/output/PageOutputSupport.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Corvanta;
using PDFSourceTest::TextAt;

constexpr int kPages = 16;
constexpr int kLines = 12;

std::string Line(int line, int page)
{
    return "Line " + std::to_string(line) + " of page " + std::to_string(page) + " in the text";
}

std::string Pages()
{
    std::vector<std::string> contents;
    for (int p = 1; p <= kPages; ++p) {
        std::string content;
        for (int line = 1; line <= kLines; ++line)
            content += TextAt(72, 738 - 18 * line, Line(line, p));
        contents.push_back(content);
    }
    return PDFSourceTest::PagesInStandardFont("Helvetica", contents);
}

std::string Unzipped(const std::string& package, const std::string& member)
{
    return TestTools::Run({"unzip", "-p", package, member}, TestTools::ErrorOutput::Passed).output;
}

// Notes at every step of the conversion how many rows its sheet holds.
class RowsHeldMonitor : public VUD::ProgressMonitor {
public:
    explicit RowsHeldMonitor(const VUD::PDF2Spreadsheet& writer) : m_writer(writer) {}
    int Show(int, int, Message) override { return 1000; }
    void SetProgress(int) override { Note(); }
    void SetMessage(Message) override {}
    void Hide() override {}
    bool InterruptionRequested() override
    {
        Note();
        return false;
    }
    std::size_t most = 0;
    int notes = 0;

private:
    void Note()
    {
        most = std::max(most, m_writer.SheetRowsHeld());
        ++notes;
    }
    const VUD::PDF2Spreadsheet& m_writer;
};

class SpreadsheetStreamingTest : public ::testing::Test {
protected:
    VUDTest::StartedEngine engine{true};
    TestSupport::ScratchDir scratch;
    std::string pdf;

    void SetUp() override
    {
        if (!engine.Started())
            GTEST_SKIP() << "the engine did not start";
        pdf = scratch / "pages.pdf";
        TestSupport::WriteFile(pdf, Pages());
    }

    std::unique_ptr<VUD::PDF::Document> Open() const
    {
        auto doc =
            std::make_unique<VUD::PDF::Document>(VUD::Options(), VUDTest::StartedEngine::Wide(pdf), false, nullptr, "");
        EXPECT_EQ(doc->GetPagesNum(), static_cast<VUD::PageNumber>(kPages));
        doc->SelectAllPages();
        return doc;
    }
};

TEST_F(SpreadsheetStreamingTest, PackageSheetsHoldTheRowsOfTheirLastPagesOnly)
{
    struct Case {
        const char* name;
        VUD::PDF2Spreadsheet::ConversionType type;
        // The sheet's XML in the package.
        const char* member;
    };
    const std::vector<Case> cases = {
        {"xlsx", VUD::PDF2Spreadsheet::CT_MSExcel2007, "xl/sharedStrings.xml"},
        {"ods", VUD::PDF2Spreadsheet::CT_OOoCalc, "content.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = Open();
        const std::string out = scratch / (std::string("sheet.") + c.name);
        VUD::PDF2Spreadsheet writer(doc.get());
        RowsHeldMonitor monitor(writer);
        {
            VUD::UnmarkTokensOnExit unmark(*doc);
            std::wstring text;
            VUD::Table table;
            writer.Conversion_Excel_Auto21(&monitor, VUDTest::StartedEngine::Wide(out), text, table, c.type,
                                           VUD::PageRange{0, 0}, false, VUD::PDF2Spreadsheet::CSCalcParams());
        }
        EXPECT_EQ(writer.SheetRowsHeld(), 0u) << "no conversion runs";
        // Every line of every page is a cell of the sheet, in page order.
        const std::string sheet = Unzipped(out, c.member);
        std::size_t at = 0;
        for (int p = 1; p <= kPages; ++p)
            for (int line = 1; line <= kLines; ++line) {
                const std::size_t found = sheet.find(Line(line, p), at);
                ASSERT_NE(found, std::string::npos) << Line(line, p);
                at = found;
            }
        // The sheet was looked at on every page, and never held more than
        // the rows of three pages (a page takes its lines and a few rows
        // between pages).
        EXPECT_GE(monitor.notes, kPages);
        EXPECT_GT(monitor.most, 0u);
        EXPECT_LE(monitor.most, static_cast<std::size_t>(3 * (kLines + 4))) << "of " << kPages * kLines << " lines";
    }
}

TEST_F(SpreadsheetStreamingTest, NoWrittenPageKeepsWhatItReadOfTheDocument)
{
    struct Case {
        const char* name;
        const char* extension;
        std::function<void(VUD::Document&, const std::wstring&)> convert;
    };
    const std::vector<Case> cases = {
        {"xlsx", "xlsx", [](VUD::Document& d, const std::wstring& out) { d.ConvertToMSExcel2007(out, nullptr); }},
        {"ods", "ods", [](VUD::Document& d, const std::wstring& out) { d.ConvertToOOoCalc(out, nullptr); }},
        {"xls", "xls",
         [](VUD::Document& d, const std::wstring& out) {
             d.ConvertToMSExcel21(out, nullptr, VUD::Document::MSExcel21_Auto);
         }},
        {"csv", "csv", [](VUD::Document& d, const std::wstring& out) { d.ConvertToCSV(out, nullptr); }},
        {"xml2003", "xml", [](VUD::Document& d, const std::wstring& out) { d.ConvertToXMLSpreadsheet(out, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = Open();
        const std::string out = scratch / (std::string("held-") + c.name + "." + c.extension);
        try {
            c.convert(*doc, VUDTest::StartedEngine::Wide(out));
        } catch (const VUD::Error& e) {
            FAIL() << VUD::GetErrorCodeName(e.Code());
        }
        std::ifstream written(out, std::ios::binary);
        EXPECT_TRUE(written.good());
        std::size_t holding = 0;
        for (VUD::PageNumber n = 1; n <= doc->GetPagesNum(); ++n) {
            const auto page = std::dynamic_pointer_cast<VUD::PDF::Page>(doc->GetPage(n));
            ASSERT_TRUE(page);
            holding += page->GetCurrentResources() != nullptr;
        }
        EXPECT_EQ(holding, 0u) << "of " << kPages << " pages";
    }
}

// A grid of `rows` rows that uses what the package writers style by: fonts
// of several faces, sizes (some below 8 pt, which ODS merges), styles and
// colours, number formats, turned cells, numbers with and without a shown
// text, texts with blanks and line breaks, empty cells and empty rows.
void FillVariedGrid(VUD::CMiniExcel& grid, unsigned from, unsigned to)
{
    static const char* const faces[] = {"Arial", "Times New Roman Bold", "DejaVu Sans", "Courier New Italic"};
    static const char* const formats[] = {"", "0.00", "#,##0", "0.0%", "$#,##0.00;($#,##0.00)", "E0.00"};
    for (unsigned row = from; row < to; ++row) {
        if (row % 7 == 3)
            continue;
        for (unsigned column = 0; column < 6; ++column) {
            if ((row + column) % 5 == 4)
                continue;
            VUD::ExcelCell& cell = grid.GetCellOrGrow(row, column);
            const unsigned k = row * 7 + column;
            if (k % 3 == 0) {
                cell.SetValue(k * 1.25);
                if (k % 2 == 0)
                    cell.text = u"" + std::u16string(1, char16_t(u'0' + k % 10));
                grid.SetCellFormat(row, column, formats[k % 6]);
            } else {
                std::u16string text = u"row " + std::u16string(1, char16_t(u'a' + row % 26)) + u" cell";
                if (k % 4 == 1)
                    text = u" " + text + u"\nsecond  line ";
                cell.SetValue(text);
            }
            grid.SetCellFont(row, column, faces[k % 4], 100 + 20 * static_cast<int>(k % 9), static_cast<int>(k % 4),
                             k % 5 == 0 ? 0xFF000000u : 0x00102030u * (k % 5));
            if (k % 11 == 0)
                grid.SetCellOrientation(row, column, k % 2 ? 90 : 300);
        }
    }
}

// Each entry of a package but its stamped properties.
std::vector<std::pair<std::string, std::string>> Members(const std::string& zip)
{
    std::vector<std::pair<std::string, std::string>> members;
    std::istringstream names(TestTools::Run({"unzip", "-Z1", zip}, TestTools::ErrorOutput::Passed).output);
    for (std::string name; std::getline(names, name);) {
        if (name == "docProps/core.xml")
            continue;
        std::string pattern;
        for (char c : name)
            pattern += c == '[' ? std::string("[[]") : std::string(1, c);
        members.emplace_back(name,
                             TestTools::Run({"unzip", "-p", zip, pattern}, TestTools::ErrorOutput::Passed).output);
    }
    return members;
}

// The package of a grid whose rows are handed on as it is filled is the
// package of the same grid written whole; the writer keeps no file beside
// it (past the first megabyte of rows the spools are files there).
TEST(SpreadsheetStreaming, AGridWrittenAsItsRowsAreHandedOnGivesThePackageOfTheWholeGrid)
{
    if (!TestTools::HaveProgram("unzip"))
        GTEST_SKIP() << "unzip missing";
    TestSupport::ScratchDir dir;
    struct Case {
        const char* name;
        void (VUD::OOoCalcHelper::*stream)(const std::wstring&);
        void (VUD::OOoCalcHelper::*write)(const std::wstring&);
    };
    const std::vector<Case> cases = {
        {"xlsx", &VUD::OOoCalcHelper::StreamXLSX, &VUD::OOoCalcHelper::WriteToExcel2007},
        {"ods", &VUD::OOoCalcHelper::StreamODS, &VUD::OOoCalcHelper::WriteODS},
    };
    // A few rows, and more rows than the spools keep in memory.
    for (const unsigned rows : {40u, 9000u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(rows) + " rows");
            const std::string folder = dir / (std::string(c.name) + std::to_string(rows));
            std::filesystem::create_directories(folder);
            const std::string whole = folder + "/whole." + c.name;
            const std::string streamed = folder + "/streamed." + c.name;
            const int widths[] = {2000, 3000, 4000};
            {
                VUD::CMiniExcel grid(true);
                grid.m_maxEntries = grid.m_maxFormats = 5000;
                FillVariedGrid(grid, 0, rows);
                grid.SetColWidth(3, widths);
                (VUD::OOoCalcHelper(&grid).*c.write)(VUDTest::StartedEngine::Wide(whole));
            }
            {
                VUD::CMiniExcel grid(true);
                grid.m_maxEntries = grid.m_maxFormats = 5000;
                VUD::OOoCalcHelper writer(&grid);
                (writer.*c.stream)(VUDTest::StartedEngine::Wide(streamed));
                // Pages of 13 rows, each handed on after the next one; one
                // release reaches past the rows made so far.
                std::size_t most = 0;
                for (unsigned page = 0; page * 13 < rows; ++page) {
                    FillVariedGrid(grid, page * 13, std::min(rows, page * 13 + 13));
                    most = std::max(most, grid.Rows().size());
                    if (page > 0)
                        grid.ReleaseRowsBelow(page == 2 ? page * 13 + 100 : (page - 1) * 13);
                }
                EXPECT_LE(most, 39u);
                EXPECT_GT(grid.FirstHeldRow(), 0u);
                if (grid.FirstHeldRow() > 0) {
                    // A cell of a row handed on is refused.
                    EXPECT_VUD_ERROR(grid.GetCellOrGrow(0, 0), VUD::ERR_INCONSISTENCY);
                }
                grid.SetColWidth(3, widths);
                (writer.*c.write)(VUDTest::StartedEngine::Wide(streamed));
            }
            const auto expected = Members(whole);
            const auto got = Members(streamed);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].first, expected[i].first);
                EXPECT_TRUE(got[i].second == expected[i].second) << got[i].first << " differs";
            }
            std::size_t files = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                files += entry.is_regular_file();
            EXPECT_EQ(files, 2u) << "the two packages only";
        }
    }
}

} // namespace
