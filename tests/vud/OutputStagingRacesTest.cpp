// Conversions of the engine onto one name at the same time, run as the
// user runs them (vudconvert processes): what stands when they are done.

#include "converter/OutputStaging.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/TracedChild.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <regex>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

// A program run with its standard output and error read as it writes them.
class RunningProgram {
public:
    bool Start(const std::vector<std::string>& args)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int failed = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        m_out = fds[0];
        return failed == 0;
    }
    // Reads until the output holds `text` or ends, or kHang passes without
    // anything written (a hang); whether it holds it.
    bool ReadUntil(const std::string& text)
    {
        while (m_output.find(text) == std::string::npos)
            if (!ReadMore())
                return false;
        return true;
    }
    // Reads the output to its end and returns the exit status (-1 for a
    // signal, or a hang: the program is then killed).
    int Finish()
    {
        while (ReadMore()) {
        }
        if (m_pid <= 0)
            return -1;
        // At the output's end the program is ending; after a hang it is
        // killed.
        int status = 0;
        if (m_hung)
            ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        if (m_hung)
            status = -1;
        m_pid = -1;
        ::close(m_out);
        m_out = -1;
        return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Output() const { return m_output; }
    ~RunningProgram()
    {
        if (m_pid > 0)
            Finish();
    }

    // How long a read waits for the program to write anything before it
    // calls it a hang (the program says that it waits after two seconds).
    static constexpr int kHangSeconds = 120;

private:
    // False at the output's end or after kHangSeconds without any.
    bool ReadMore()
    {
        struct pollfd fd = {m_out, POLLIN, 0};
        if (m_out < 0)
            return false;
        if (::poll(&fd, 1, kHangSeconds * 1000) <= 0) {
            m_hung = true;
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::read(m_out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        m_output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    bool m_hung = false;
    std::string m_output;
};

// A process that holds the turn of the folder `folder`, as a conversion in
// the middle of its commit does, and then stops itself or waits for its
// pipe to close.
class TurnHolder {
public:
    bool Start(const std::string& folder, bool stop)
    {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return false;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            const char byte = held >= 0 && ::flock(held, LOCK_EX) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &byte, 1);
            if (stop)
                ::raise(SIGSTOP);
            (void)!::read(go[0], &m_byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        m_go = go[1];
        char byte = 'n';
        const bool held = m_pid > 0 && ::read(ready[0], &byte, 1) == 1 && byte == 'y';
        ::close(ready[0]);
        int status = 0;
        return held && (!stop || (::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status)));
    }
    pid_t Pid() const { return m_pid; }
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    ~TurnHolder()
    {
        Kill();
        if (m_go >= 0)
            ::close(m_go);
    }

private:
    pid_t m_pid = -1;
    int m_go = -1;
    char m_byte = 0;
};

// A conversion from the command line onto a page whose folder's turn
// another conversion holds: it says that it waits and writes nothing; once
// that one is killed it goes ahead, and while that one stays stopped its
// longest wait (-w, 600 seconds unless given) ends it with that
// conversion's process and the folder named, its output unwritten.
TEST(OutputStagingRaces, ACommandLineConversionWaitsForTheConversionBeforeIt)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is missing";
    ScratchDir scratch;
    const std::string pdf = MakePdf(scratch, "in3", 3);
    ASSERT_FALSE(pdf.empty());
    const struct {
        const char* label;
        bool stop; // the holder is stopped, and stays so
    } cases[] = {
        {"the holder is killed", false},
        {"the holder stays stopped beyond the longest wait", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string dir = scratch / (c.stop ? "stopped/" : "killed/");
        ASSERT_TRUE(fs::create_directory(dir));
        const std::string page = dir + "x.html";
        WriteFile(page, "<p><img src=\"x_files/image1.jpg\"></p>");
        ASSERT_TRUE(fs::create_directory(dir + "x_files"));
        WriteFile(dir + "x_files/image1.jpg", "old-picture");
        TurnHolder holder;
        ASSERT_TRUE(holder.Start(dir, c.stop)) << "the holder could not take the turn";
        RunningProgram run;
        ASSERT_TRUE(run.Start({VUDCONVERT_PATH, "-f", "-w", "3", "html", pdf, page}));
        EXPECT_TRUE(run.ReadUntil("is finishing; waiting"))
            << "the conversion never said that it waits: " << run.Output();
        if (c.stop) {
            const int status = run.Finish();
            EXPECT_EQ(status, 1) << run.Output();
            EXPECT_NE(run.Output().find("ERR_OBJECT_BUSY\n"), std::string::npos) << run.Output();
            EXPECT_NE(run.Output().find("(process " + std::to_string(holder.Pid()) + ")"), std::string::npos)
                << run.Output();
            EXPECT_NE(run.Output().find("the folder " + dir), std::string::npos) << run.Output();
        } else {
            EXPECT_EQ(ReadFile(page), "<p><img src=\"x_files/image1.jpg\"></p>") << "went ahead beside the holder";
            holder.Kill();
            EXPECT_EQ(run.Finish(), 0) << run.Output();
        }
        holder.Kill();
        if (c.stop) {
            EXPECT_EQ(ReadFile(page), "<p><img src=\"x_files/image1.jpg\"></p>");
            EXPECT_EQ(Joined(Listed(dir + "x_files")), "image1.jpg");
        } else {
            EXPECT_NE(ReadFile(page).find("in3 page 1"), std::string::npos);
            std::set<std::string> shown = Shown(page);
            if (!Listed(dir + "x_files").count(kScript))
                shown.erase(kScript);
            EXPECT_EQ(Joined(Listed(dir + "x_files")), Joined(shown));
        }
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_NE(entry.path().filename().string().rfind(VUD::Staging::kPrefix, 0), 0u)
                << "a staging folder is left: " << entry.path();
    }
}

#endif

} // namespace
