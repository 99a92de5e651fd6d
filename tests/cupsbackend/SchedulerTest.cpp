// The backend under a real CUPS scheduler of the test's own: a raw queue on
// `corvpcr3`, a job submitted with lp by the test account, and the device listing
// while the scheduler runs.

#include "support/PrivateScheduler.h"
#include "cupsbackend/SameBytes.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <grp.h>
#include <regex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Corvanta::TestSupport;

namespace {

// Runs the built backend under a CUPS scheduler that each test starts for itself, first as the
// target of a job and then as the source of a device listing. SetUp() starts the scheduler and
// skips the test where that cannot be done. The tests add queues with AddQueue() and issue CUPS
// client commands through the shared m_scheduler, then check what comes out: the spool file on
// disk with its owner and mode, or the printed listing.
const std::string kBackend = CORVANTA_BINARY_DIR "/cupsbackend/corvpcr3";

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::access(kBackend.c_str(), X_OK) != 0)
            GTEST_SKIP() << "backend not built: " << kBackend;
        // Start() returns the reason it failed, empty on success. Skipping in SetUp() keeps the
        // test body from running at all.
        const std::string why = m_scheduler.Start(kBackend);
        if (!why.empty())
            GTEST_SKIP() << "no private CUPS scheduler: " << why;
    }

    void AddQueue(const std::string& name, const std::string& uri, const std::string& info)
    {
        const RunResult result = m_scheduler.Client("lpadmin", {"-p", name, "-E", "-v", uri, "-D", info});
        ASSERT_EQ(0, result.status) << result.err << m_scheduler.LogTail();
    }

    PrivateScheduler m_scheduler;
};

TEST_F(SchedulerTest, JobFromLpBecomesTheUsersSpoolFile)
{
    TestAccount user;
    const std::string why = user.Acquire();
    if (!why.empty())
        GTEST_SKIP() << why;
    AddQueue("corvq", "corvpcr3:/", "Corvanta PDF");

    // The length is given because the literal alone would end at its first NUL: 4 + 1 + 3 + 1 + 5
    // + 1 = 15 bytes.
    const std::string nul("with\0NUL\0bytes\n", 15);
    const std::string longLine(9000, 'w');
    const std::string first = "%!PS-Adobe-3.0\n%%Title: test\n" + nul + longLine + "\nshowpage\n%%EOF\n";
    const std::string job = m_scheduler.Folder() + "/job.ps";
    {
        // The enclosing block closes the stream, so the whole job is on disk before lp reads it.
        std::ofstream out(job, std::ios::binary);
        out << first << "%!PS-Adobe-3.0\nsecond document\n%%EOF\n";
    }
    ::chmod(job.c_str(), 0644);

    RunOptions asUser;
    asUser.uid = user.Uid();
    asUser.gid = user.Gid();
    const RunResult submitted =
        m_scheduler.Client("lp", {"-d", "corvq", "-t", "Quarterly Report \xe2\x80\x93 Q3", job}, asUser);
    ASSERT_EQ(0, submitted.status) << submitted.out << submitted.err << m_scheduler.LogTail();
    std::smatch match;
    // The number lp prints also names the spool file: "corvq-12" leads to 12.ps in the user's
    // folder.
    ASSERT_TRUE(std::regex_search(submitted.out, match, std::regex("request id is corvq-([0-9]+)"))) << submitted.out;
    const std::string spool = m_scheduler.SpoolDir() + user.Name() + "/" + match[1].str() + ".ps";

    // The file is complete once it belongs to the user.
    struct stat info {};
    bool handedOver = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    // lp returns once the job is queued, not when it is spooled, so the file is polled. Waiting
    // for it merely to exist could catch it half written.
    while (std::chrono::steady_clock::now() < deadline) {
        if (::lstat(spool.c_str(), &info) == 0 && info.st_uid == user.Uid()) {
            handedOver = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(handedOver) << spool << "\n" << m_scheduler.LogTail();
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    if (const struct group* lp = ::getgrnam("lp")) {
        EXPECT_EQ(lp->gr_gid, info.st_gid); // the scheduler runs the backend with its group
    }
    // The title line follows the first header only; the second document comes through unchanged.
    const std::string expected = "%!PS-Adobe-3.0\n%%Corv: Quarterly Report \xe2\x80\x93 Q3\n%%Title: test\n" + nul +
                                 longLine + "\nshowpage\n%%EOF\n%!PS-Adobe-3.0\nsecond document\n%%EOF\n";
    EXPECT_TRUE(SameBytes(expected, ReadFile(spool)));
}

TEST_F(SchedulerTest, DeviceListingDescribesTheFirstQueueOnTheBackend)
{
    AddQueue("corvq-a", "corvpcr3:/", "First queue");
    AddQueue("corvq-b", "corvpcr3:/b", "Second queue");

    // Run as the scheduler runs it for a listing: argument 0 is the name.
    RunOptions options;
    // The backend looks up the queues itself, so its environment has to lead it to the test's
    // scheduler.
    options.env = {m_scheduler.ServerEnv()};
    options.timeoutSeconds = 30;
    const RunResult listed = RunProgram(kBackend, {"corvpcr3"}, options);
    EXPECT_EQ(0, listed.status) << listed.err;
    // regex_match() must consume the whole output, so a second line for corvq-b would fail the
    // test. The two groups capture the make and model, which appears once as a field and once as
    // MDL.
    const std::regex line("file corvpcr3 \"([^\"]+)\" \"First queue\" "
                          "\"MFG:Corvanta Software;MDL:([^\";]+);DES:First queue;CLS:PRINTER;CMD:POSTSCRIPT;\"\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(listed.out, match, line)) << listed.out;
    EXPECT_EQ(match[1].str(), match[2].str());
    EXPECT_NE(std::string::npos, listed.err.find("DEBUG: Sent printer description to cups daemon: " +
                                                 listed.out.substr(0, listed.out.size() - 1) + "\n"));

    // The scheduler's own device listing runs the installed backend as root.
    const RunResult devices = m_scheduler.Client("lpinfo", {"-l", "-v"});
    EXPECT_EQ(0, devices.status) << devices.err << m_scheduler.LogTail();
    EXPECT_NE(std::string::npos, devices.out.find("uri = corvpcr3\n")) << devices.out;
    EXPECT_NE(std::string::npos, devices.out.find("info = First queue\n")) << devices.out;
    EXPECT_NE(std::string::npos, devices.out.find("device-id = MFG:Corvanta Software;")) << devices.out;
}

} // namespace
