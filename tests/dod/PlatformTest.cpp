// The platform layer's program location and private temporary folders.

#include "platform/System/PrivateTemp.h"
#include "platform/System/Process.h"

#include "support/ScratchDir.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Corvanta;
using TestSupport::ScratchDir;

namespace {

void LocalFunction() {}

} // namespace

TEST(PlatformProcess, ExecutableAndModuleAreThisProgram)
{
    std::string exe;
    ASSERT_EQ(Platform::GetExecutablePath(exe), 0);
    EXPECT_EQ(exe.front(), '/');
    EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "dod_tests");

    // The test program links the library statically: code of its own and of
    // the library both live in the program image.
    std::string module;
    ASSERT_EQ(Platform::GetModulePath(reinterpret_cast<const void*>(&LocalFunction), module), 0);
    EXPECT_EQ(module, exe);
    ASSERT_EQ(Platform::GetModulePath(reinterpret_cast<const void*>(&Platform::GetModulePath), module), 0);
    EXPECT_EQ(module, exe);

    std::string dir;
    ASSERT_EQ(Platform::GetProgramDirPath(dir), 0);
    EXPECT_EQ(dir, exe.substr(0, exe.rfind('/') + 1));
}

TEST(PlatformProcess, ModuleOfASharedLibraryIsThatLibrary)
{
    std::string module;
    ASSERT_EQ(Platform::GetModulePath(reinterpret_cast<const void*>(&::getpid), module), 0);
    EXPECT_NE(module.find("libc"), std::string::npos) << module;
    char resolved[PATH_MAX];
    ASSERT_NE(::realpath(module.c_str(), resolved), nullptr);
    EXPECT_EQ(module, resolved);
}

TEST(PlatformProcess, ProgramDirectoryCanBeOverridden)
{
    {
        TestSupport::ScopedEnv env(Platform::kProgramDirEnv, "/opt/elsewhere");
        std::string dir;
        ASSERT_EQ(Platform::GetProgramDirPath(dir), 0);
        EXPECT_EQ(dir, "/opt/elsewhere/");
        ASSERT_EQ(Platform::GetModuleDirPath(reinterpret_cast<const void*>(&LocalFunction), dir), 0);
        EXPECT_EQ(dir, "/opt/elsewhere/");
    }
    std::string exe, dir;
    ASSERT_EQ(Platform::GetExecutablePath(exe), 0);
    ASSERT_EQ(Platform::GetModuleDirPath(reinterpret_cast<const void*>(&LocalFunction), dir), 0);
    EXPECT_EQ(dir, exe.substr(0, exe.rfind('/') + 1));
}

TEST(PlatformPrivateTemp, SystemTempDirFollowsTmpdir)
{
    ScratchDir scratch;
    std::string dir;
    {
        TestSupport::ScopedEnv env("TMPDIR", scratch / "t");
        EXPECT_EQ(Platform::GetSystemTempDirPath(dir), ENOENT);
        ASSERT_EQ(::mkdir((scratch / "t").c_str(), 0700), 0);
        ASSERT_EQ(Platform::GetSystemTempDirPath(dir), 0);
        EXPECT_EQ(dir, scratch / "t/");
        TestSupport::WriteFile(scratch / "f", "x");
        TestSupport::ScopedEnv file("TMPDIR", scratch / "f");
        EXPECT_EQ(Platform::GetSystemTempDirPath(dir), ENOTDIR);
    }
}

TEST(PlatformPrivateTemp, MakesEveryLevelPrivate)
{
    ScratchDir scratch;
    // A level that exists already with group and other access is tightened.
    ASSERT_EQ(::mkdir((scratch / "a").c_str(), 0755), 0);
    ASSERT_EQ(::chmod((scratch / "a").c_str(), 0755), 0);
    std::string dir;
    ASSERT_EQ(Platform::MakePrivateDirs(scratch.Path(), {"a", "b c", "1.0"}, dir), 0);
    EXPECT_EQ(dir, scratch / "a/b c/1.0/");
    for (const char* level : {"a", "a/b c", "a/b c/1.0"})
        EXPECT_EQ(TestSupport::Mode(scratch / level), 0700) << level;
    // Again: everything exists, nothing changes.
    ASSERT_EQ(Platform::MakePrivateDirs(scratch.Path().substr(0, scratch.Path().size() - 1), {"a", "b c"}, dir), 0);
    EXPECT_EQ(dir, scratch / "a/b c/");
}

TEST(PlatformPrivateTemp, RefusesLinksFilesAndOddNames)
{
    ScratchDir scratch;
    ASSERT_EQ(::mkdir((scratch / "real").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((scratch / "real").c_str(), (scratch / "link").c_str()), 0);
    TestSupport::WriteFile(scratch / "file", "x");
    std::string dir = "unchanged";
    const int err = Platform::MakePrivateDirs(scratch.Path(), {"link", "sub"}, dir);
    EXPECT_TRUE(err == ELOOP || err == ENOTDIR) << err;
    EXPECT_FALSE(TestSupport::Exists(scratch / "real/sub"));
    EXPECT_EQ(Platform::MakePrivateDirs(scratch.Path(), {"file"}, dir), ENOTDIR);
    for (const char* odd : {"", ".", "..", "a/b"})
        EXPECT_EQ(Platform::MakePrivateDirs(scratch.Path(), {odd}, dir), EINVAL) << odd;
    EXPECT_EQ(Platform::MakePrivateDirs(scratch.Path(), {std::string("a\0b", 3)}, dir), EINVAL);
    EXPECT_EQ(dir, "unchanged");
}

TEST(PlatformPrivateTemp, CreatesFilesExclusivelyAndPrivately)
{
    ScratchDir scratch;
    int fd = -1;
    ASSERT_EQ(Platform::CreatePrivateFile(scratch / "new", fd), 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "abc", 3), 3);
    EXPECT_EQ(::close(fd), 0);
    EXPECT_EQ(TestSupport::Mode(scratch / "new"), 0600);
    EXPECT_EQ(TestSupport::ReadFile(scratch / "new"), "abc");

    // Neither an existing file nor a link (even one pointing nowhere) is
    // ever opened in place of a new file.
    EXPECT_EQ(Platform::CreatePrivateFile(scratch / "new", fd), EEXIST);
    EXPECT_EQ(TestSupport::ReadFile(scratch / "new"), "abc");
    ASSERT_EQ(::symlink((scratch / "target").c_str(), (scratch / "dangling").c_str()), 0);
    EXPECT_EQ(Platform::CreatePrivateFile(scratch / "dangling", fd), EEXIST);
    EXPECT_FALSE(TestSupport::Exists(scratch / "target"));
}
