// The tests' LibreOffice runs (support/Soffice.h) end at their limit even
// when LibreOffice ignores SIGTERM, as its launcher can: a stand-in soffice
// that ignores it and leaves a child holding the output pipe is ended with
// the child, soon after the limit, instead of keeping the test (and itself)
// alive.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

// Whether process `pid` still runs (a zombie waiting for its reaper counts
// as ended).
bool Running(const std::string& pid)
{
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST(SofficeRun, ALaunchIgnoringSigtermIsKilledWithItsChild)
{
    if (!TestTools::HaveProgram("timeout") || !TestTools::HaveProgram("sleep"))
        GTEST_SKIP() << "timeout or sleep is not installed";
    ScratchDir dir;
    // The child sleeps far longer than the limit and the grace period (a
    // run that waits for it hangs), while it holds the pipe the run reads
    // to its end; it leaves a file when its sleep ends.
    const std::string childPid = dir / "child", slept = dir / "slept";
    WriteFile(dir / "soffice",
              "#!/bin/sh\ntrap '' TERM\n(sleep 600; : > '" + slept + "') &\necho $! > '" + childPid + "'\nwait\n");
    ASSERT_EQ(::chmod((dir / "soffice").c_str(), 0755), 0);
    const char* old = std::getenv("PATH");
    const std::string path = old ? old : "/usr/bin:/bin";
    ASSERT_EQ(::setenv("PATH", (dir.Path() + ":" + path).c_str(), 1), 0);
    const TestTools::Result r = TestTools::Soffice(dir / "profile", {"--version"}, 1);
    ::setenv("PATH", path.c_str(), 1);

    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_NE(::access(slept.c_str(), F_OK), 0) << "the run ended only with the stand-in's child";
    std::string pid;
    std::ifstream(childPid) >> pid;
    ASSERT_FALSE(pid.empty());
    // Killed with the run, it is reaped soon; a minute is the hang bound.
    for (int i = 0; i < 600 && Running(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(Running(pid)) << "the stand-in's child " << pid << " outlived the run";
}

} // namespace
