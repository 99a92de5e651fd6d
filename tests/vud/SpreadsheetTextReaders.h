#pragma once
// Converts one PDF to every spreadsheet output (CSV file and text, the
// table preview, ODS, XLSX, Excel 2.1 and the fixed-position CSV, Excel 2.1
// and XML Spreadsheet 2003) with vudconvert and reads each back through an
// independent reader (Python's csv and XML parsers, python3-odf,
// python3-openpyxl, python3-xlrd): the words of the sheet's cells in row
// order, a number cell as the sheet shows its value ("32", not "32.0"), or
// the rows of text of each sheet with the lines of each cell.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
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
    static const std::vector<std::string> formats = {"csv", "csv-text",  "preview",   "ods",    "xlsx",
                                                     "xls", "fixed-csv", "fixed-xls", "xml2003"};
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
// "-o Name=Value" `options`): the reader's arguments, each format followed
// by the path of its output. A failed conversion is a test failure.
inline std::vector<std::string> ConvertToEach(const std::string& pdf, const Corvanta::TestSupport::ScratchDir& dir,
                                              const std::vector<std::string>& options)
{
    std::vector<std::string> args;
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
        EXPECT_EQ(r.status, 0) << format << ": " << r.output;
        if (r.status != 0)
            continue;
        if (printed)
            Corvanta::TestSupport::WriteFile(out, r.output);
        args.push_back(format);
        args.push_back(out);
    }
    return args;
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
    const std::vector<std::string> outputs = ConvertToEach(pdf, dir, options);
    ASSERT_EQ(outputs.size(), 2 * Formats().size());
    args.insert(args.end(), outputs.begin(), outputs.end());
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

// Prints, for each pair of arguments (format, path), a line "== FORMAT" and
// then the rows of the sheet that hold text, one a line: its cells that hold
// text in column order, parted by tabs, each line of a cell with its blanks
// closed up and the lines of a cell parted by "|"; a number cell as the
// sheet shows its value.
inline const char* const kRowReader = R"(
import sys, csv
import xml.etree.ElementTree as ET
def number(v):
    return str(int(v)) if isinstance(v, float) and v.is_integer() else str(v)
def rows(fmt, path):
    if fmt in ('csv', 'fixed-csv', 'csv-text'):
        return list(csv.reader(open(path, encoding='utf-8-sig', newline='')))
    if fmt == 'preview':
        return [line.split('\t') for line in open(path, encoding='utf-8', newline='').read().split('\n')]
    if fmt == 'ods':
        from odf.opendocument import load
        from odf import table, text, teletype
        out = []
        for r in load(path).getElementsByType(table.TableRow):
            row = []
            for c in r.getElementsByType(table.TableCell):
                if c.getAttribute('valuetype') in ('float', 'percentage', 'currency'):
                    row.append(number(float(c.getAttribute('value'))))
                else:
                    row.append('\n'.join(teletype.extractText(p) for p in c.getElementsByType(text.P)))
            out.append(row)
        return out
    if fmt == 'xlsx':
        import openpyxl
        return [[number(c.value) for c in row if c.value is not None]
                for s in openpyxl.load_workbook(path) for row in s.iter_rows()]
    if fmt in ('xls', 'fixed-xls'):
        import xlrd
        book = xlrd.open_workbook(path)
        return [[number(v) for v in s.row_values(r)] for s in book.sheets() for r in range(s.nrows)]
    if fmt == 'xml2003':
        ns = '{urn:schemas-microsoft-com:office:spreadsheet}'
        return [[''.join(d.itertext()) for d in r.iter(ns + 'Data')] for r in ET.parse(path).getroot().iter(ns + 'Row')]
    raise SystemExit('no reader for ' + fmt)
def shown(cell):
    lines = [' '.join(l.split()) for l in cell.replace('\u2028', '\n').split('\n')]
    return '|'.join(l for l in lines if l)
for i in range(1, len(sys.argv), 2):
    print('== ' + sys.argv[i])
    for row in rows(sys.argv[i], sys.argv[i + 1]):
        cells = [shown(c) for c in row if shown(c)]
        if cells:
            print('\t'.join(cells))
)";

// The rows of text of the written files (`outputs`: each format followed by
// its path) by kRowReader, by format; a failed reader is a test failure.
using Rows = std::vector<std::vector<std::string>>;
inline std::map<std::string, Rows> RowsOf(const std::vector<std::string>& outputs,
                                          const Corvanta::TestSupport::ScratchDir& dir)
{
    std::map<std::string, Rows> out;
    std::vector<std::string> args = {"/usr/bin/python3", dir / "rows.py"};
    args.insert(args.end(), outputs.begin(), outputs.end());
    Corvanta::TestSupport::WriteFile(dir / "rows.py", kRowReader);
    const TestTools::Result read = TestTools::Run(args);
    EXPECT_EQ(read.status, 0) << read.output;
    std::istringstream lines(read.output);
    Rows* rows = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("== ", 0) == 0) {
            rows = &out[line.substr(3)];
            continue;
        }
        if (!rows)
            continue;
        rows->emplace_back();
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            rows->back().push_back(cell);
    }
    EXPECT_EQ(out.size(), outputs.size() / 2) << read.output;
    return out;
}

// The rows of text of each spreadsheet output of `pdf`, by format; a failed
// conversion or reader is a test failure.
inline std::map<std::string, Rows> RowsOfEachFormat(const std::string& pdf,
                                                    const Corvanta::TestSupport::ScratchDir& dir)
{
    const std::map<std::string, Rows> out = RowsOf(ConvertToEach(pdf, dir, {}), dir);
    EXPECT_EQ(out.size(), Formats().size());
    return out;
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
