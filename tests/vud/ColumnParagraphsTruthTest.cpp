// Column paragraphs of real pages against documents whose truth the
// generator knows: ODT documents with newspaper-column sections (two and
// three columns, headings between them, shifted and equal baselines, a rule
// across both columns) that LibreOffice exports to PDF, read through
// `vudlayout read-wp` and `vudlayout colpars`; ColumnParagraphsTruth.py
// checks the column sets, the marks and the reading order against the
// truth and against pdftotext. Pages without columns must come out as with
// the option NoColPars on.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;

const std::string kPython = "/usr/bin/python3";
const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../vud/ColumnParagraphsTruth.py";

const std::vector<std::string> kColumnDocuments = {"headings", "shifted", "equal", "rule"};
const std::vector<std::string> kPlainDocuments = {"single", "numbers", "ruled"};

// The documents exported once per version of the generator, kept in the
// build tree under the hash of its text.
std::string ExportedSet(const ScratchDir& scratch)
{
    const std::string script = Corvanta::TestSupport::ReadFile(kScript);
    const std::string dir = std::string(CORVANTA_BINARY_DIR) + "/vud-fixtures/colpars-" +
                            std::to_string(std::hash<std::string>()(script)) + "/";
    if (Corvanta::TestSupport::Exists(dir + "done"))
        return dir;
    const std::string work = scratch / "documents";
    if (TestTools::Run({"mkdir", "-p", work, std::string(CORVANTA_BINARY_DIR) + "/vud-fixtures"}).status != 0)
        return "";
    if (TestTools::Run({kPython, kScript, "make", work}).status != 0)
        return "";
    std::vector<std::string> args =
        TestTools::SofficeCommand(scratch / "profile", {"--convert-to", "pdf", "--outdir", work}, 600);
    for (const auto* names : {&kColumnDocuments, &kPlainDocuments})
        for (const std::string& name : *names)
            args.push_back(work + "/" + name + ".odt");
    if (TestTools::Run(args).status != 0)
        return "";
    // Kept by renaming a complete copy into place, so that test programs
    // making the set at the same time (ctest -j) never remove or see a part
    // of the set another one reads: the first rename wins.
    Corvanta::TestSupport::WriteFile(work + "/done", "");
    const std::string kept = dir.substr(0, dir.size() - 1);
    const std::string copy = kept + ".part-" + std::to_string(::getpid());
    if (TestTools::Run({"cp", "-r", work, copy}).status != 0)
        return "";
    if (std::rename(copy.c_str(), kept.c_str()) != 0)
        TestTools::Run({"rm", "-rf", copy});
    return Corvanta::TestSupport::Exists(dir + "done") ? dir : "";
}

// vudlayout's output for MODE on `pdf`, written to `out`.
bool Layout(const std::vector<std::string>& options, const std::string& mode, const std::string& pdf,
            const std::string& out)
{
#ifdef VUDLAYOUT_PATH
    std::vector<std::string> args = {VUDLAYOUT_PATH};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(mode);
    args.push_back(pdf);
    const TestTools::Result result = TestTools::Run(args, TestTools::ErrorOutput::Passed);
    Corvanta::TestSupport::WriteFile(out, result.output);
    return result.status == 0 && !result.output.empty();
#else
    (void)options, (void)mode, (void)pdf, (void)out;
    return false;
#endif
}

struct ColumnParagraphsTruth : ::testing::Test {
    void SetUp() override
    {
#ifndef VUDLAYOUT_PATH
        GTEST_SKIP() << "vudlayout is not built";
#endif
        if (!TestTools::HaveProgram("soffice"))
            GTEST_SKIP() << "soffice is not installed";
        if (!TestTools::HaveProgram("pdftotext"))
            GTEST_SKIP() << "pdftotext is not installed";
        if (TestTools::Run({kPython, "-c", "import odf"}).status != 0)
            GTEST_SKIP() << "python3-odf is not installed";
        dir = ExportedSet(scratch);
        ASSERT_FALSE(dir.empty()) << "the documents could not be made";
    }

    ScratchDir scratch;
    std::string dir;
};

} // namespace

TEST_F(ColumnParagraphsTruth, ColumnSectionsAreFoundAndReadColumnByColumn)
{
    for (const std::string& name : kColumnDocuments) {
        const std::string pdf = dir + name + ".pdf";
        const std::string readWp = scratch / (name + ".wp");
        const std::string colPars = scratch / (name + ".cp");
        const std::string peer = scratch / (name + ".txt");
        ASSERT_TRUE(Layout({"-opt", "NoColPars=false"}, "read-wp", pdf, readWp)) << name;
        ASSERT_TRUE(Layout({"-opt", "NoColPars=false"}, "colpars", pdf, colPars)) << name;
        ASSERT_EQ(TestTools::Run({"pdftotext", pdf, peer}).status, 0) << name;
        const TestTools::Result check =
            TestTools::Run({kPython, kScript, "check", dir + name + ".json", readWp, colPars, peer});
        EXPECT_EQ(check.status, 0) << name << ":\n" << check.output;
    }
}

TEST_F(ColumnParagraphsTruth, PagesWithoutColumnsStayAsTheyAre)
{
    // The column documents too must show no column paragraph with the
    // option on.
    std::vector<std::string> names = kPlainDocuments;
    for (const std::string& name : names) {
        const std::string pdf = dir + name + ".pdf";
        const std::string on = scratch / (name + ".on");
        const std::string off = scratch / (name + ".off");
        ASSERT_TRUE(Layout({"-opt", "NoColPars=true"}, "read-wp", pdf, on)) << name;
        ASSERT_TRUE(Layout({"-opt", "NoColPars=false"}, "read-wp", pdf, off)) << name;
        const TestTools::Result same = TestTools::Run({kPython, kScript, "same", on, off});
        EXPECT_EQ(same.status, 0) << name << ":\n" << same.output;
    }
    for (const std::string& name : kColumnDocuments) {
        const std::string on = scratch / (name + ".on");
        ASSERT_TRUE(Layout({"-opt", "NoColPars=true"}, "read-wp", dir + name + ".pdf", on)) << name;
        const std::string text = Corvanta::TestSupport::ReadFile(on);
        // COLPAR is the seventh field of every record.
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            std::size_t field = 0;
            for (int k = 0; k < 6 && field != std::string::npos; ++k)
                field = line.find('\t', field) + 1;
            ASSERT_NE(field, std::string::npos);
            EXPECT_EQ(line.substr(field, 2), "0\t") << name << ": " << line;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
}
