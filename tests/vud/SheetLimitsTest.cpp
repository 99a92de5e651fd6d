// The sheet limits of the grid writers: a row wider than the sheet (Excel 2.1
// 256 columns, XLSX and ODS 16,384) keeps the texts of its last and further
// cells as the lines of its last cell, a row that fits stays as it is, and a
// grid of more rows than an XLSX or ODS sheet holds is refused before any
// file is made. Files are read back by python3-xlrd, python3-openpyxl,
// python3-odf and LibreOffice.

#include "converter/Error.h"
#include "converter/output/MiniExcel.h"
#include "converter/output/OOoCalcHelper.h"

#include "support/ExpectEngineError.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Corvanta;
using Corvanta::TestSupport::Exists;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;
using VUD::CMiniExcel;
using VUD::OOoCalcHelper;

std::wstring Wide(const std::string& path)
{
    return std::wstring(path.begin(), path.end());
}

std::u16string U16(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// For each row of the first sheet: the number of columns up to its last
// cell with content, a tab, and the lines of that last cell parted by "|";
// a number as the sheet shows it ("7", not "7.0").
const char* const kLastCells = R"(
import sys, csv
def number(v):
    return str(int(v)) if isinstance(v, float) and v.is_integer() else str(v)
fmt, path = sys.argv[1], sys.argv[2]
rows = []
if fmt == 'xls':
    import xlrd
    s = xlrd.open_workbook(path).sheet_by_index(0)
    rows = [[number(v) for v in s.row_values(r)] for r in range(s.nrows)]
elif fmt == 'xlsx':
    import openpyxl
    ws = openpyxl.load_workbook(path, read_only=True).worksheets[0]
    rows = [['' if v is None else number(v) for v in r] for r in ws.iter_rows(values_only=True)]
elif fmt == 'ods':
    from odf.opendocument import load
    from odf import table, text, teletype
    for r in load(path).getElementsByType(table.TableRow):
        row = []
        for c in r.getElementsByType(table.TableCell):
            n = int(c.getAttribute('numbercolumnsrepeated') or 1)
            if c.getAttribute('valuetype') == 'float':
                v = number(float(c.getAttribute('value')))
            else:
                v = '\n'.join(teletype.extractText(p) for p in c.getElementsByType(text.P))
            row.extend([v] * n)
        rows.append(row)
else:
    rows = list(csv.reader(open(path, encoding='utf-8', newline='')))
for row in rows:
    while row and row[-1] == '':
        row.pop()
    print(str(len(row)) + '\t' + (row[-1].replace('\n', '|') if row else ''))
)";

struct LastCell {
    std::size_t columns;
    std::string text;
};

std::vector<LastCell> ReadLastCells(const ScratchDir& dir, const std::string& format, const std::string& path)
{
    WriteFile(dir / "last.py", kLastCells);
    const TestTools::Result r = TestTools::Run({"/usr/bin/python3", dir / "last.py", format, path});
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<LastCell> out;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        out.push_back({static_cast<std::size_t>(std::stoul(line.substr(0, tab))), line.substr(tab + 1)});
    }
    return out;
}

// Row 0: `wide` text cells "c0", "c1", ...; row 1: as many number cells
// 0, 1, ... without a shown text; row 2: exactly `limit` cells "e0", ....
void FillGrid(CMiniExcel& grid, std::size_t wide, std::size_t limit)
{
    for (std::size_t c = 0; c < wide; ++c) {
        grid.GetCellOrGrow(0, static_cast<unsigned>(c)).SetValue(U16("c" + std::to_string(c)));
        grid.GetCellOrGrow(1, static_cast<unsigned>(c)).SetValue(static_cast<double>(c));
    }
    for (std::size_t c = 0; c < limit; ++c)
        grid.GetCellOrGrow(2, static_cast<unsigned>(c)).SetValue(U16("e" + std::to_string(c)));
}

// "PREFIX<from>|PREFIX<from + 1>|...|PREFIX<to - 1>".
std::string Lines(const std::string& prefix, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t c = from; c < to; ++c)
        out += (out.empty() ? "" : "|") + prefix + std::to_string(c);
    return out;
}

// The sheets as their readers take them.
constexpr std::size_t kExcel21Columns = 256;
constexpr std::size_t kXlsxColumns = 16384; // A to XFD
constexpr std::size_t kOdsColumns = 16384;  // LibreOffice 7.4 and later
constexpr std::size_t kSheetRows = 1048576; // XLSX, and ODS in LibreOffice

bool HaveReaders()
{
    return TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, odf, xlrd"}).status == 0;
}

struct WideCase {
    const char* format;
    std::size_t limit;
    std::size_t wide;
    std::function<void(CMiniExcel&, const std::wstring&)> write;
};

TEST(SheetLimits, RowsWiderThanTheSheetKeepEveryCellInTheirLastCell)
{
    if (!HaveReaders())
        GTEST_SKIP() << "python3-openpyxl, python3-odf or python3-xlrd missing";
    const bool soffice = TestTools::HaveProgram("soffice");
    const std::vector<WideCase> cases = {
        {"xls", kExcel21Columns, 300, [](CMiniExcel& g, const std::wstring& p) { g.SaveToExcel21File(p); }},
        {"xlsx", kXlsxColumns, kXlsxColumns + 6,
         [](CMiniExcel& g, const std::wstring& p) { OOoCalcHelper(&g).WriteToExcel2007(p); }},
        {"ods", kOdsColumns, kOdsColumns + 6,
         [](CMiniExcel& g, const std::wstring& p) { OOoCalcHelper(&g).WriteODS(p); }},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.format);
        ScratchDir dir;
        CMiniExcel grid(std::string(c.format) != "xls");
        FillGrid(grid, c.wide, c.limit);
        const std::string path = dir / (std::string("wide.") + c.format);
        c.write(grid, Wide(path));
        std::vector<std::pair<std::string, std::vector<LastCell>>> reads = {
            {c.format, ReadLastCells(dir, c.format, path)}};
        if (soffice && std::string(c.format) != "xls") {
            // LibreOffice opens the package and keeps every column it holds.
            const TestTools::Result r =
                TestTools::Soffice(dir / "profile", {"--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                                                     "--outdir", dir / "csv", path});
            ASSERT_SOFFICE_RAN(r, dir / "profile");
            reads.push_back({"LibreOffice", ReadLastCells(dir, "csv", dir / "csv/wide.csv")});
        }
        for (const auto& read : reads) {
            SCOPED_TRACE(read.first);
            ASSERT_EQ(read.second.size(), 3u);
            EXPECT_EQ(read.second[0].columns, c.limit);
            EXPECT_EQ(read.second[0].text, Lines("c", c.limit - 1, c.wide));
            EXPECT_EQ(read.second[1].columns, c.limit);
            EXPECT_EQ(read.second[1].text, Lines("", c.limit - 1, c.wide));
            // A row that fits is left as it is.
            EXPECT_EQ(read.second[2].columns, c.limit);
            EXPECT_EQ(read.second[2].text, "e" + std::to_string(c.limit - 1));
        }
    }
}

TEST(SheetLimits, GridsOfMoreRowsThanASheetAreRefusedBeforeAnyFile)
{
    ScratchDir dir;
    const std::vector<std::pair<const char*, void (OOoCalcHelper::*)(const std::wstring&)>> writers = {
        {"xlsx", &OOoCalcHelper::WriteToExcel2007}, {"ods", &OOoCalcHelper::WriteODS}};
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.first);
        CMiniExcel grid(true);
        grid.GetCellOrGrow(0, 0).SetValue(u"first");
        grid.GetCellOrGrow(static_cast<unsigned>(kSheetRows), 0).SetValue(u"one row past");
        OOoCalcHelper helper(&grid);
        const std::string path = dir / (std::string("over.") + writer.first);
        bool thrown = false;
        try {
            (helper.*writer.second)(Wide(path));
        } catch (const VUD::Error& e) {
            thrown = true;
            EXPECT_EQ(e.Code(), VUD::ERR_OUT_DOC_CANNOT_FIT_DATA);
            EXPECT_NE(e.entries[0].description.find("at most 1048576 rows; this one needs 1048577"), std::string::npos)
                << e.entries[0].description;
        }
        EXPECT_TRUE(thrown);
        EXPECT_FALSE(Exists(path));
    }
    // The last row of an XLSX sheet is written.
    CMiniExcel grid(true);
    grid.GetCellOrGrow(static_cast<unsigned>(kSheetRows - 1), 0).SetValue(u"last row");
    const std::string path = dir / "full.xlsx";
    OOoCalcHelper(&grid).WriteToExcel2007(Wide(path));
    const std::string sheet =
        TestTools::Run({"unzip", "-p", path, "xl/worksheets/sheet1.xml"}, TestTools::ErrorOutput::Passed).output;
    EXPECT_NE(sheet.find("<c r=\"A1048576\""), std::string::npos);
}

} // namespace
