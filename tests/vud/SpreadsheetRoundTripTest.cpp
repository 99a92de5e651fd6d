// Round trips of the spreadsheet conversions: a worksheet made with
// python3-openpyxl (text, integers, thousands, percentages, $, £, € and ¥
// amounts, a negative number in parentheses, dates, accented text, a block
// far below the table, a table on each of two further pages) is printed to PDF
// by LibreOffice and converted to every spreadsheet format, whole and with
// pages 2 and 3 selected. The readers of each format (python3-openpyxl in both
// modes, python3-odf, python3-xlrd, Python's csv) and LibreOffice's CSV export
// find every source cell in the same row and column order, numbers as numbers
// of the source value with their percentage and currency formats, and dates as
// dates in XLSX. Every XML part passes xmllint.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::Exists;
using Corvanta::TestSupport::ScratchDir;

const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../vud/SpreadsheetRoundTripTest.py";

TestTools::Result Python(const std::vector<std::string>& args)
{
    std::vector<std::string> command = {"/usr/bin/python3", kScript};
    command.insert(command.end(), args.begin(), args.end());
    return TestTools::Run(command, TestTools::ErrorOutput::Passed);
}

std::string Vudconvert(const std::vector<std::string>& args)
{
    std::vector<std::string> command = {VUDCONVERT_PATH};
    command.insert(command.end(), args.begin(), args.end());
    return TestTools::Run(command, TestTools::ErrorOutput::Passed).output;
}

// The entries of a package that hold XML, each checked by xmllint.
void ExpectPackageXmlWellFormed(const ScratchDir& dir, const std::string& zip)
{
    const std::string out = dir / "unpacked";
    ASSERT_EQ(TestTools::Run({"unzip", "-o", "-q", zip, "-d", out}).status, 0) << zip;
    const TestTools::Result lint = TestTools::Run(
        {"/bin/sh", "-c", "find \"$1\" -name '*.xml' -o -name '*.rels' | xargs -r xmllint --noout", "sh", out});
    EXPECT_EQ(lint.status, 0) << zip << ": " << lint.output;
    TestTools::Run({"rm", "-rf", out});
}

TEST(SpreadsheetRoundTrip, EveryFormatHoldsTheSourceCells)
{
    for (const char* tool : {"soffice", "timeout", "unzip", "xmllint"})
        if (!TestTools::HaveProgram(tool))
            GTEST_SKIP() << tool << " missing";
    if (TestTools::Run({"/usr/bin/python3", "-c", "import openpyxl, odf, xlrd"}).status != 0)
        GTEST_SKIP() << "python3-openpyxl, python3-odf or python3-xlrd missing";
    ScratchDir dir;
    const std::string profile = dir / "profile";
    ASSERT_EQ(Python({"make", dir / "source.xlsx"}).status, 0);
    ASSERT_SOFFICE_RAN(
        TestTools::Soffice(profile, {"--convert-to", "pdf", "--outdir", dir.Path(), dir / "source.xlsx"}), profile);
    ASSERT_TRUE(Exists(dir / "source.pdf"));
    ASSERT_EQ(TestTools::Run({"pdfinfo", dir / "source.pdf"}).output.find("Pages:           3") != std::string::npos,
              true)
        << "the source should print on three pages";

    struct Output {
        const char* format;
        const char* kind; // the reader the script uses
        const char* part;
        std::string file;
    };
    std::vector<Output> outputs;
    for (const char* part : {"all", "p23"})
        for (const auto& f : {std::pair<const char*, const char*>{"xlsx", "xlsx"},
                              {"ods", "ods"},
                              {"xml2003", ""},
                              {"xls", "xls"},
                              {"csv", "csv"}}) {
            const std::string extension = std::string(f.first) == "xml2003" ? "xml" : f.first;
            outputs.push_back({f.first, f.second, part, dir / (std::string(f.first) + "-" + part + "." + extension)});
        }
    for (const Output& o : outputs) {
        std::vector<std::string> args;
        if (std::string(o.part) == "p23")
            args = {"-p", "2-3"};
        args.insert(args.end(), {o.format, dir / "source.pdf", o.file});
        ASSERT_EQ(Vudconvert(args), "") << o.format << " " << o.part;
        if (*o.kind) {
            EXPECT_EQ(Python({"compare", dir / "source.xlsx", o.kind, o.file, o.part}).output, "ok\n")
                << o.format << " " << o.part;
        }
        const std::string format = o.format;
        if (format == "xlsx" || format == "ods")
            ExpectPackageXmlWellFormed(dir, o.file);
        if (format == "xml2003") {
            const TestTools::Result lint = TestTools::Run({"xmllint", "--noout", o.file});
            EXPECT_EQ(lint.status, 0) << lint.output;
        }
    }

    // The custom spreadsheet mode's CSV text and table preview (a structure
    // for each page, its columns recalculated) hold the same rows.
    for (const char* part : {"all", "p23"})
        for (const auto& [format, kind] :
             {std::pair<const char*, const char*>{"csv-text", "csv"}, {"preview", "tsv"}}) {
            SCOPED_TRACE(std::string(format) + " " + part);
            std::vector<std::string> args;
            if (std::string(part) == "p23")
                args = {"-p", "2-3"};
            args.insert(args.end(), {format, dir / "source.pdf", dir / "unused"});
            const std::string text = dir / (std::string(format) + "-" + part + ".txt");
            Corvanta::TestSupport::WriteFile(text, Vudconvert(args));
            EXPECT_EQ(Python({"compare", dir / "source.xlsx", kind, text, part}).output, "ok\n");
        }

    // LibreOffice opens every sheet; its UTF-8 CSV export holds the same
    // values.
    const std::string csvFilter = "csv:Text - txt - csv (StarCalc):44,34,76";
    std::vector<std::string> packages =
        TestTools::SofficeCommand(profile, {"--convert-to", csvFilter, "--outdir", dir / "lo"});
    std::vector<std::string> xml2003 = TestTools::SofficeCommand(
        profile, {"--infilter=MS Excel 2003 XML", "--convert-to", csvFilter, "--outdir", dir / "lo"});
    for (const Output& o : outputs)
        (std::string(o.format) == "xml2003" ? xml2003 : packages).push_back(o.file);
    ASSERT_SOFFICE_RAN(TestTools::Run(packages), profile);
    ASSERT_SOFFICE_RAN(TestTools::Run(xml2003), profile);
    for (const Output& o : outputs) {
        if (std::string(o.format) == "csv")
            continue;
        const std::string name = std::string(o.format) + "-" + o.part + ".csv";
        ASSERT_TRUE(Exists(dir / ("lo/" + name))) << name;
        EXPECT_EQ(Python({"compare", dir / "source.xlsx", "locsv", dir / ("lo/" + name), o.part}).output, "ok\n")
            << "LibreOffice's export of " << o.format << " " << o.part;
    }
}

} // namespace
