// Conversions of the engine onto one name at the same time, run as the
// user runs them (vudconvert processes): what stands when they are done.

#include "converter/OutputStaging.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TracedChild.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <vector>

namespace {

using namespace Corvanta;
using TestSupport::ReadFile;
using TestSupport::ScratchDir;
using TestSupport::WriteFile;
namespace fs = std::filesystem;

const char* const kScript = "wz_jsgraphics.js";

// A PDF of `pages` pages, each with a line of text and a small picture.
std::string MakePdf(const ScratchDir& dir, const std::string& name, int pages)
{
    std::string ps = "%!PS\n/Helvetica findfont 11 scalefont setfont\n";
    for (int p = 1; p <= pages; ++p)
        ps += "72 700 moveto (" + name + " page " + std::to_string(p) +
              ") show\ngsave 300 400 translate 60 60 scale 4 4 8 [4 0 0 -4 0 4] "
              "{<00ff80c0102030405060708090a0b0c0>} image grestore\n0 0 1 setrgbcolor 72 72 moveto 500 " +
              std::to_string(100 + 10 * p) + " lineto stroke showpage\n";
    WriteFile(dir / (name + ".ps"), ps);
    if (TestTools::PdfFromPostScript(dir / (name + ".ps"), dir / (name + ".pdf")).status != 0)
        return "";
    return dir / (name + ".pdf");
}

// The files of x_files/ that the page `path` refers to (an HTML page's
// src="x_files/NAME", an XML document's >.\x_files/NAME<).
std::set<std::string> Shown(const std::string& path)
{
    static const std::regex reference(R"re((?:["'>]|\.\\)x_files/([^"'<>/\\]+)["'<])re");
    std::set<std::string> names;
    const std::string text = ReadFile(path);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    return names;
}

std::set<std::string> Listed(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string Joined(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

#if defined(__x86_64__)
// A staging folder being made (in a child process, traced) while another
// conversion sweeps the same folder, at each system call of the making from
// its folder's creation on: the sweep may take a folder still marked as
// being made and empty, and then its maker makes another; in every case
// the maker ends with a folder of its own whose lock it holds.
TEST(OutputStagingRaces, ASweepAtAnyStepOfMakingAStagingFolderLeavesItsMakerOne)
{
    const std::string prefix = VUD::Staging::kPrefix;
    int remade = 0;
    for (int step = 0;; ++step) {
        SCOPED_TRACE("sweep at call " + std::to_string(step) + " after the folder's creation");
        ScratchDir dir;
        const std::string out = dir / "made";
        bool reached = false;
        std::string first;
        int calls = -1;
        const int status = TestSupport::RunTraced(
            [&] {
                std::string staging, failed;
                int lock = -1;
                VUD::Staging::CreateStep at{};
                if (VUD::Staging::Create(dir.Path(), &staging, &lock, &at, &failed) != 0)
                    return 10;
                WriteFile(out, staging);
                return VUD::Staging::IsOwnStaging(staging) ? 0 : 20;
            },
            [&](TestSupport::SyscallStop& stop) {
                if (stop.OnReturn())
                    return false;
                if (calls < 0) {
                    const bool mkdir = stop.Number() == SYS_mkdir || stop.Number() == SYS_mkdirat;
                    const std::string path = !mkdir ? std::string() : stop.StringArg(stop.Number() == SYS_mkdir ? 0 : 1);
                    if (path.find(prefix) == std::string::npos)
                        return false;
                    first = path;
                    calls = 0;
                } else {
                    ++calls;
                }
                if (calls < step)
                    return false;
                reached = true;
                // The call stopped at has not run yet.
                VUD::Staging::SweepStale(dir.Path());
                return true;
            });
        ASSERT_NE(status, TestSupport::kCannotTrace);
        if (!reached)
            break;
        EXPECT_EQ(status, 0);
        const std::string made = ReadFile(out);
        EXPECT_EQ(made.compare(0, dir.Path().size(), dir.Path()), 0) << made;
        remade += made != first && !first.empty();
        ASSERT_LT(step, 40) << "the making never ends";
    }
    EXPECT_GT(remade, 0) << "no sweep ever met a folder being made";
}
#endif

#ifdef VUDCONVERT_PATH
// Eight HTML conversions of documents of different page counts (pictures
// named background1.jpg below ten pages, background01.jpg from ten, and
// image1.jpg ...) onto one existing page at once, three rounds: the page
// that stands is one run's whole, and its companion folder holds exactly
// the pictures that page shows, beside those of an XML document of the
// same base name that shares the folder (converted before, or at the same
// time as the HTML runs), which keeps every picture it shows.
TEST(OutputStagingRaces, ConversionsOntoOneNameLeaveThePicturesOfThePageThatStands)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is missing";
    ScratchDir scratch;
    const int counts[] = {3, 9, 12, 10, 2, 11, 5, 13};
    std::vector<std::string> pdfs;
    for (const int pages : counts) {
        pdfs.push_back(MakePdf(scratch, "in" + std::to_string(pages), pages));
        ASSERT_FALSE(pdfs.back().empty());
    }
    enum class Xml { None, Before, AtTheSameTime };
    const struct {
        const char* label;
        Xml xml;
    } cases[] = {
        {"HTML runs only", Xml::None},
        {"an XML document of the base name stands beside", Xml::Before},
        {"an XML document of the base name is converted at the same time", Xml::AtTheSameTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string dir = scratch / (std::string("out-") + std::to_string(static_cast<int>(c.xml)));
        ASSERT_TRUE(fs::create_directory(dir));
        const std::string page = dir + "/x.html", xml = dir + "/x.xml", folder = dir + "/x_files";
        const auto convert = [&](const char* format, const std::string& pdf, const std::string& out) {
            return TestTools::Run({VUDCONVERT_PATH, "-f", format, pdf, out});
        };
        // The page that the runs replace, and the XML document beside it.
        ASSERT_EQ(convert("html", pdfs[2], page).status, 0);
        if (c.xml == Xml::Before) {
            const TestTools::Result run = convert("xml", pdfs[4], xml);
            ASSERT_EQ(run.status, 0) << run.output;
            ASSERT_FALSE(Shown(xml).empty()) << "the XML document shows no picture";
        }
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            std::vector<TestTools::Result> runs(sizeof counts / sizeof counts[0] + 1);
            std::vector<std::thread> threads;
            for (std::size_t k = 0; k < pdfs.size(); ++k)
                threads.emplace_back([&, k] { runs[k] = convert("html", pdfs[(k + round) % pdfs.size()], page); });
            if (c.xml == Xml::AtTheSameTime)
                threads.emplace_back([&] { runs.back() = convert("xml", pdfs[round], xml); });
            for (std::thread& t : threads)
                t.join();
            for (std::size_t k = 0; k < threads.size(); ++k)
                EXPECT_EQ(runs[k].status, 0) << "run " << k << ": " << runs[k].output;

            // Every page refers to the drawing script; the file is there
            // only when a page had shapes.
            std::set<std::string> expected = Shown(page);
            ASSERT_GT(expected.size(), 1u) << "the page shows no picture";
            if (c.xml != Xml::None) {
                const std::set<std::string> xmlShown = Shown(xml);
                EXPECT_FALSE(xmlShown.empty());
                expected.insert(xmlShown.begin(), xmlShown.end());
            }
            const std::set<std::string> listed = Listed(folder);
            if (!listed.count(kScript))
                expected.erase(kScript);
            EXPECT_EQ(Joined(listed), Joined(expected))
                << "the companion folder holds other pictures than the pages show";
            // The page is one run's whole: it names one document's pages.
            const std::string text = ReadFile(page);
            int documents = 0;
            for (const int pages : counts)
                documents += text.find("in" + std::to_string(pages) + " page 1<") != std::string::npos ||
                             text.find("in" + std::to_string(pages) + " page 1 ") != std::string::npos;
            EXPECT_EQ(documents, 1) << "the page mixes documents";
            for (const auto& entry : fs::directory_iterator(dir))
                EXPECT_NE(entry.path().filename().string().rfind(VUD::Staging::kPrefix, 0), 0u)
                    << "a staging folder is left: " << entry.path();
        }
    }
}

#endif

} // namespace
