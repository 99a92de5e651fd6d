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
#include "converter/output/PDF2Spreadsheet.h"
#include "converter/output/PageOutputSupport.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
