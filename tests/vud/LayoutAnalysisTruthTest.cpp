// Paragraphs, tables, number alignment and column clusters of real pages
// against documents whose truth the generator knows: DOCX documents that
// LibreOffice exports to PDF, and plain-text files. Each document is read
// through `vudlayout blocks`, with and without the spreadsheet flag, and
// LayoutAnalysisTruth.py checks every word against the truth exactly.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;

const std::string kPython = "/usr/bin/python3";
const std::string kScript = std::string(CORVANTA_TEST_DATA) + "/../vud/LayoutAnalysisTruth.py";

std::vector<std::string> Named(const std::string& dir, const std::string& suffix)
{
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(name.substr(0, name.size() - suffix.size()));
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool HaveDocx()
{
    return TestTools::Run({kPython, "-c", "import docx"}).status == 0;
}

// The designed DOCX set exported once per version of the generator: kept in
// the build tree under the hash of the generator's text.
std::string DesignedSet(const ScratchDir& scratch)
{
    const std::string script = Corvanta::TestSupport::ReadFile(kScript);
    const std::string dir = std::string(CORVANTA_BINARY_DIR) + "/vud-fixtures/layout-" +
                            std::to_string(std::hash<std::string>()(script)) + "/";
    if (!Corvanta::TestSupport::Exists(dir + "done")) {
        const std::string work = scratch / "designed";
        if (TestTools::Run({"mkdir", "-p", work, std::string(CORVANTA_BINARY_DIR) + "/vud-fixtures"}).status != 0)
            return "";
        if (TestTools::Run({kPython, kScript, "designed", work}).status != 0)
            return "";
        std::vector<std::string> args =
            TestTools::SofficeCommand(scratch / "profile", {"--convert-to", "pdf", "--outdir", work}, 600);
        for (const std::string& name : Named(work, ".docx"))
            args.push_back(work + "/" + name + ".docx");
        if (TestTools::Run(args).status != 0)
            return "";
        // The complete set is renamed into place, so that nobody reads a
        // half-written one; a set another test program renamed there first
        // stays (the rename fails on it), since that program may be reading it.
        Corvanta::TestSupport::WriteFile(work + "/done", "");
        if (std::rename(work.c_str(), dir.substr(0, dir.size() - 1).c_str()) != 0 &&
            !Corvanta::TestSupport::Exists(dir + "done"))
            return "";
    }
    return dir;
}

// Runs vudlayout blocks on `input` and the check against `truth`; every miss
// the check reports fails the test.
void ExpectAgrees(const ScratchDir& scratch, const std::string& input, const std::string& truth, bool spreadsheet)
{
#ifdef VUDLAYOUT_PATH
    std::vector<std::string> args = {VUDLAYOUT_PATH};
    if (spreadsheet)
        args.push_back("-spreadsheet");
    args.push_back("blocks");
    args.push_back(input);
    const TestTools::Result layout = TestTools::Run(args, TestTools::ErrorOutput::Passed);
    ASSERT_EQ(layout.status, 0) << input;
    ASSERT_FALSE(layout.output.empty()) << input;
    const std::string blocks = scratch / "blocks.tsv";
    Corvanta::TestSupport::WriteFile(blocks, layout.output);
    const TestTools::Result check = TestTools::Run({kPython, kScript, "check", truth, blocks});
    EXPECT_EQ(check.status, 0) << input << (spreadsheet ? " (spreadsheet)" : "") << ":\n" << check.output;
#else
    (void)scratch;
    (void)input;
    (void)truth;
    (void)spreadsheet;
#endif
}

} // namespace

TEST(LayoutAnalysisTruth, DesignedDocumentsExportedByLibreOffice)
{
#ifndef VUDLAYOUT_PATH
    GTEST_SKIP() << "vudlayout is not built";
#endif
    if (!TestTools::HaveProgram("soffice"))
        GTEST_SKIP() << "soffice is not installed";
    if (!HaveDocx())
        GTEST_SKIP() << "python3-docx is not installed";
    ScratchDir scratch;
    const std::string dir = DesignedSet(scratch);
    ASSERT_FALSE(dir.empty()) << "the designed set could not be made";
    const std::vector<std::string> names = Named(dir, ".pdf");
    ASSERT_GE(names.size(), 8u);
    for (const std::string& name : names)
        for (bool spreadsheet : {false, true})
            ExpectAgrees(scratch, dir + name + ".pdf", dir + name + ".json", spreadsheet);
}

TEST(LayoutAnalysisTruth, PlainTextParagraphsAndTables)
{
#ifndef VUDLAYOUT_PATH
    GTEST_SKIP() << "vudlayout is not built";
#endif
    ScratchDir scratch;
    ASSERT_EQ(TestTools::Run({kPython, kScript, "text", scratch.Path()}).status, 0);
    const std::vector<std::string> names = Named(scratch.Path(), ".txt");
    ASSERT_GE(names.size(), 3u);
    for (const std::string& name : names)
        for (bool spreadsheet : {false, true})
            ExpectAgrees(scratch, scratch / (name + ".txt"), scratch / (name + ".json"), spreadsheet);
}
