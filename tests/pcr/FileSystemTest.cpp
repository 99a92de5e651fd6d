// The PDF-creation engine's temporary file system: one process-wide life,
// from start-up to shut-down.

#include "pdfcreator/Util/FileSystem.h"
#include "DOD/Util/StringConv.h"
#include "pdfcreator/Error.h"
#include "platform/System/Process.h"

#include "support/ExpectEngineError.h"
#include "support/ScratchDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Corvanta;
using TestSupport::ScratchDir;

namespace {

std::string Pid()
{
    return TestSupport::ProcessIdHex();
}

std::string U8(const std::wstring& text)
{
    return DOD::Util::ToU8(text);
}

// Uses the temporary-folder getter as a probe, because it throws until the file system has been
// set up.
bool Initialised()
{
    try {
        PCR::GetTempDirPath();
        return true;
    } catch (const PCR::Error&) {
        return false;
    }
}

} // namespace

TEST(PCRFileSystem, StartUpNamesAndShutDown)
{
    // The set-up belongs to the whole process, so the checks for the state before start-up mean
    // something only if nothing else has started it.
    if (Initialised())
        GTEST_SKIP() << "the engine's file system was started elsewhere in this process";
    EXPECT_ENGINE_ERROR(PCR::Error, PCR::GetTempFilePath(L"a", L"b"), PCR::ERR_NOT_INITIALIZED);
    EXPECT_ENGINE_ERROR(PCR::Error, PCR::GetModuleDirPath(), PCR::ERR_NOT_INITIALIZED);

    ScratchDir scratch;
    // Must come before InitFileSystem, which places its folder under TMPDIR; that keeps everything
    // below inside the scratch folder.
    TestSupport::ScopedEnv env("TMPDIR", scratch.Path());
    PCR::InitFileSystem(L"");
    std::string user;
    ASSERT_EQ(Platform::GetEffectiveUserName(user), 0);
    const std::string folder = scratch / ("Corvanta Software (" + user + ")/PCR/3.0/");
    ASSERT_EQ(U8(PCR::GetTempDirPath()), folder);
    EXPECT_EQ(TestSupport::Mode(folder), 0700);
    // A second set-up without a shut-down in between is refused and does not replace the first.
    EXPECT_ENGINE_ERROR(PCR::Error, PCR::InitFileSystem(L""), PCR::ERR_INCONSISTENCY);

    std::string programDir;
    ASSERT_EQ(Platform::GetProgramDirPath(programDir), 0);
    EXPECT_EQ(U8(PCR::GetModuleDirPath()), programDir);

    // Names: "pcr", process id, "_", prefix, counter without leading zeros.
    const std::string first = U8(PCR::GetTempFilePath(L"img", L"png"));
    // Prefix and extension are the same as before, so only the counter can make the two names
    // differ.
    const std::string second = U8(PCR::GetTempFilePath(L"img", L"png"));
    EXPECT_NE(first, second);
    const std::string stem = folder + "pcr" + Pid() + "_img";
    ASSERT_EQ(first.compare(0, stem.size(), stem), 0) << first;
    // Cuts off the stem in front and the four characters of ".png" behind: a name ending in
    // "_img1f.png" leaves "1f".
    const std::string counter = first.substr(stem.size(), first.size() - stem.size() - 4);
    EXPECT_EQ(first.substr(first.size() - 4), ".png");
    EXPECT_FALSE(counter.empty());
    EXPECT_EQ(counter.find_first_not_of("0123456789abcdef"), std::string::npos) << counter;
    EXPECT_TRUE(counter == "0" || counter[0] != '0') << counter;
    EXPECT_ENGINE_ERROR(PCR::Error, PCR::GetTempFilePath(L"a/b", L""), PCR::ERR_WRONG_PARAM);

    int fd = -1;
    // The file arrives already open in fd, and closing it is up to the caller.
    const std::string own = U8(PCR::CreateTempFile(L"job", L"ps", fd));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::close(fd), 0);
    EXPECT_EQ(TestSupport::Mode(own), 0600);
    // Looks like an engine file but carries another process id, so shut-down has to compare the id
    // and not just "pcr".
    const std::string other = folder + "pcr00000001_job1.ps";
    const std::string plain = folder + "keep.txt";
    TestSupport::WriteFile(other, "x");
    TestSupport::WriteFile(plain, "x");

    // A private folder of its own, made even under a tight creation mask,
    // with a file of somebody else's name inside.
    const mode_t mask = ::umask(0777);
    const std::string jobDir = U8(PCR::CreateTempDir(L"gs"));
    ::umask(mask);
    // Taking 3 off the stem's length drops "img" and leaves the part up to and including the
    // underscore.
    ASSERT_EQ(jobDir.compare(0, stem.size() - 3, folder + "pcr" + Pid() + "_"), 0) << jobDir;
    // The offset 12 is "pcr" (3), the process id in eight hex digits and "_" (1).
    EXPECT_EQ(jobDir.substr(folder.size() + 12, 2), "gs") << jobDir;
    EXPECT_NE(jobDir.back(), '/');
    EXPECT_EQ(TestSupport::Mode(jobDir), 0700);
    // Makes the folder non-empty, so shut-down has to delete its contents too.
    TestSupport::WriteFile(jobDir + "/left.tmp", "x");
    EXPECT_NE(U8(PCR::CreateTempDir(L"gs")), jobDir);

    // Shut-down removes this process's files and folders only and forgets
    // the folder, which stays on disk, and the module directory; the file
    // system can be set up again.
    PCR::UnInitFileSystem();
    EXPECT_FALSE(TestSupport::Exists(own));
    EXPECT_FALSE(TestSupport::Exists(jobDir));
    EXPECT_TRUE(TestSupport::Exists(other));
    EXPECT_TRUE(TestSupport::Exists(plain));
    EXPECT_EQ(TestSupport::Mode(folder), 0700);
    EXPECT_ENGINE_ERROR(PCR::Error, PCR::GetTempDirPath(), PCR::ERR_NOT_INITIALIZED);
    EXPECT_ENGINE_ERROR(PCR::Error, PCR::GetModuleDirPath(), PCR::ERR_NOT_INITIALIZED);
    EXPECT_ENGINE_ERROR(PCR::Error, PCR::CreateTempDir(L"gs"), PCR::ERR_NOT_INITIALIZED);
    // TMPDIR still names the scratch folder here, which is why the same path comes back.
    PCR::InitFileSystem(L"");
    EXPECT_EQ(U8(PCR::GetTempDirPath()), folder);
    EXPECT_EQ(U8(PCR::GetModuleDirPath()), programDir);
    // An empty prefix and an empty extension are both accepted.
    EXPECT_EQ(U8(PCR::GetTempFilePath(L"", L"")).compare(0, folder.size(), folder), 0);
    PCR::UnInitFileSystem();
}
