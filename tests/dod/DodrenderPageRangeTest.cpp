// dodrender's page range: a range that holds no page of the document is
// refused with a message and a non-zero status, as pdftoppm refuses it; a
// range that runs past the last page renders the pages it holds.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDirTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class DodrenderPageRange : public ScratchDirTest {};

} // namespace

TEST_F(DodrenderPageRange, RangesOutsideTheDocumentAreRefused)
{
    // The input is made by Ghostscript, so without it there is no document to render and the test
    // is skipped, not failed.
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::string dodrender = std::string(CORVANTA_BINARY_DIR) + "/tests/dodrender";
    const std::string ps = (m_dir / "three.ps").string();
    const std::string pdf = (m_dir / "three.pdf").string();
    // The PostScript loop runs from 1 to 3 and calls showpage each time, which gives exactly three
    // pages.
    WriteAll(ps, "%!PS\n/Helvetica findfont 20 scalefont setfont\n"
                 "1 1 3 { 72 720 moveto (Page ) show 3 string cvs show showpage } for\n");
    ASSERT_EQ(TestTools::PdfFromPostScript(ps, pdf).status, 0);

    struct Case {
        std::vector<std::string> range;
        bool refused;
        std::vector<std::string> written;
    };
    // With three pages, a first page of 4, 9 or 20 is past the end, and 3 to 2 is a reversed
    // range. From 2 to 40 is cut to pages 2 and 3, and -singlefile leaves the page number out of
    // the name.
    const Case cases[] = {
        {{"-f", "20", "-l", "30"}, true, {}},
        {{"-f", "4"}, true, {}},
        {{"-f", "3", "-l", "2"}, true, {}},
        {{"-f", "9", "-singlefile"}, true, {}},
        {{"-f", "2", "-l", "40"}, false, {"out-2.png", "out-3.png"}},
        {{"-f", "3", "-singlefile"}, false, {"out.png"}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& a : c.range)
            name += a + " ";
        SCOPED_TRACE(name);
        // The folder is made and removed for every case, so files from one range cannot appear in
        // the next listing.
        const std::filesystem::path out = m_dir / "out";
        std::filesystem::create_directories(out);
        std::vector<std::string> args = {dodrender, "-r", "18"};
        args.insert(args.end(), c.range.begin(), c.range.end());
        args.insert(args.end(), {pdf, (out / "out").string()});
        const TestTools::Result result = TestTools::Run(args);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            files.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, and the expected names are sorted.
        std::sort(files.begin(), files.end());
        if (c.refused) {
            EXPECT_NE(result.status, 0) << result.output;
            EXPECT_NE(result.output.find("page range"), std::string::npos) << result.output;
        } else {
            EXPECT_EQ(result.status, 0) << result.output;
        }
        // Checked for refused ranges too: they must leave no file behind.
        EXPECT_EQ(files, c.written);
        std::filesystem::remove_all(out);
    }
}
