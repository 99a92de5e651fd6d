#pragma once
// Converts one PDF to every spreadsheet output (CSV file and text, the
// table preview, ODS, XLSX, Excel 2.1 and the fixed-position CSV, Excel 2.1
// and XML Spreadsheet 2003) with vudconvert and reads each back through an
// independent reader (Python's csv and XML parsers, python3-odf,
// python3-openpyxl, python3-xlrd): the words of the sheet's cells in row
// order, a number cell as the sheet shows its value ("32", not "32.0").

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace SpreadsheetTextReaders {

// Prints FORMAT, a tab and the words of the file, one line per pair of
// arguments (format, path).
inline const char* const kReader = R"(
import sys, csv
import xml.etree.ElementTree as ET
def number(v):
    return str(int(v)) if isinstance(v, float) and v.is_integer() else str(v)
def cells(fmt, path):
    if fmt in ('csv', 'fixed-csv', 'csv-text'):
        return [f for r in csv.reader(open(path, encoding='utf-8-sig', newline='')) for f in r]
    if fmt == 'preview':
        return [f for line in open(path, encoding='utf-8') for f in line.rstrip('\n').split('\t')]
    if fmt == 'ods':
        from odf.opendocument import load
        from odf import table, text, teletype
        out = []
        for c in load(path).getElementsByType(table.TableCell):
            kind = c.getAttribute('valuetype')
            if kind in ('float', 'percentage', 'currency'):
                out.append(number(float(c.getAttribute('value'))))
            else:
                out.extend(teletype.extractText(p) for p in c.getElementsByType(text.P))
        return out
    if fmt == 'xlsx':
        import openpyxl
        return [number(c.value) for s in openpyxl.load_workbook(path) for row in s.iter_rows() for c in row
                if c.value is not None]
    if fmt in ('xls', 'fixed-xls'):
        import xlrd
        book = xlrd.open_workbook(path)
        return [number(v) for s in book.sheets() for r in range(s.nrows) for v in s.row_values(r) if v != '']
    if fmt == 'xml2003':
        return list(ET.parse(path).getroot().itertext())
    raise SystemExit('no reader for ' + fmt)
for i in range(1, len(sys.argv), 2):
    print(sys.argv[i] + '\t' + ' '.join(' '.join(cells(sys.argv[i], sys.argv[i + 1])).split()))
)";

// The spreadsheet outputs of vudconvert; csv-text and preview print to
// standard output.
inline const std::vector<std::string>& Formats()
{
    static const std::vector<std::string> formats = {"csv", "csv-text", "preview",   "ods",
                                                     "xlsx", "xls",     "fixed-csv", "fixed-xls",
                                                     "xml2003"};
    return formats;
}

// The first reader module missing, "" when all are there.
inline std::string Missing()
{
    if (!TestTools::HaveProgram("pdftotext"))
        return "pdftotext";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, odf, xlrd"}).status != 0)
        return "python3-openpyxl, python3-odf or python3-xlrd";
    return "";
}

// Converts `pdf` to every spreadsheet output in `dir` (with vudconvert's
// "-o Name=Value" `options`) and calls `check` with each format and the
// words its reader gives, under a trace that names the format and shows the
// words. A failed conversion or reader is a test failure.
inline void CheckEachFormat(const std::string& pdf, const Corvanta::TestSupport::ScratchDir& dir,
                            const std::function<void(const std::string&, const std::vector<std::string>&)>& check,
                            const std::vector<std::string>& options = {})
{
    std::vector<std::string> args = {"/usr/bin/python3", dir / "sheets.py"};
    for (const std::string& format : Formats()) {
        const std::string out = dir / ("sheet-" + format + "." +
                                       (format == "fixed-csv" || format == "csv-text" ? "csv"
                                        : format == "fixed-xls"                       ? "xls"
                                        : format == "xml2003"                         ? "xml"
                                                                                      : format));
        std::vector<std::string> convert = {VUDCONVERT_PATH};
        for (const std::string& option : options) {
            convert.push_back("-o");
            convert.push_back(option);
        }
        const bool printed = format == "csv-text" || format == "preview";
        convert.insert(convert.end(), {format, pdf, printed ? dir / ("unused-" + format) : out});
        const TestTools::Result r =
            TestTools::Run(convert, printed ? TestTools::ErrorOutput::Passed : TestTools::ErrorOutput::Collected);
        ASSERT_EQ(r.status, 0) << format << ": " << r.output;
        if (printed)
            Corvanta::TestSupport::WriteFile(out, r.output);
        args.push_back(format);
        args.push_back(out);
    }
    Corvanta::TestSupport::WriteFile(dir / "sheets.py", kReader);
    const TestTools::Result read = TestTools::Run(args);
    ASSERT_EQ(read.status, 0) << read.output;
    std::istringstream lines(read.output);
    std::size_t n = 0;
    for (std::string line; std::getline(lines, line); ++n) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        std::istringstream in(line.substr(tab + 1));
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        std::string shown;
        for (const std::string& w : words)
            shown += w + ' ';
        SCOPED_TRACE(line.substr(0, tab) + ": " + shown);
        check(line.substr(0, tab), words);
    }
    EXPECT_EQ(n, Formats().size()) << read.output;
}

// The words without their dots, words of dots alone left out (a dot drawn
// over a word's first letter may stand before or after the word).
inline std::vector<std::string> Undotted(const std::vector<std::string>& words)
{
    std::vector<std::string> out;
    for (std::string w : words) {
        w.erase(std::remove(w.begin(), w.end(), '.'), w.end());
        if (!w.empty())
            out.push_back(w);
    }
    return out;
}

} // namespace SpreadsheetTextReaders
