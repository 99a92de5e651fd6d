// The platform layer's program location and private temporary folders.

#include "platform/System/PrivateTemp.h"
#include "platform/System/Process.h"

#include "support/ScratchDir.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>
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

// A program whose file was removed or replaced while it runs (a rebuild, an
// upgrade) is still found in the folder it ran from: the kernel names it
// with " (deleted)" added, and only its folder can be resolved.
TEST(PlatformProcess, RemovedProgramIsNamedInItsFolder)
{
    ScratchDir scratch;
    ASSERT_EQ(::mkdir((scratch / "bin").c_str(), 0700), 0);
    ASSERT_EQ(::symlink((scratch / "bin").c_str(), (scratch / "linked").c_str()), 0);
    char* resolved = ::realpath(scratch.Path().c_str(), nullptr);
    ASSERT_NE(resolved, nullptr);
    const std::string real = std::string(resolved) + "/";
    std::free(resolved);
    struct Case {
        std::string link;
        int err;
        std::string path;
    } cases[] = {
        {scratch / "bin/prog (deleted)", 0, real + "bin/prog"},
        {scratch / "linked/prog (deleted)", 0, real + "bin/prog"},
        {scratch / "bin/prog", 0, real + "bin/prog"},
        {scratch / "bin/my prog (deleted) (deleted)", 0, real + "bin/my prog (deleted)"},
        {scratch / "gone/prog (deleted)", ENOENT, ""},
        {"prog (deleted)", ENOENT, ""},
        {scratch / "bin/ (deleted)", ENOENT, ""},
    };
    for (const Case& c : cases) {
        std::string path = "unchanged";
        EXPECT_EQ(Platform::RemovedProgramPath(c.link, path), c.err) << c.link;
        EXPECT_EQ(path, c.err ? "unchanged" : c.path) << c.link;
    }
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

// Every run of the user makes the same levels, and an empty one may be
// removed at any moment (by the user, a cleaner of old temporary files): a
// level removed between its making and its opening, or together with the
// level above it, does not fail the walk; one that is removed every time
// ends it with ENOENT instead of going on for ever.
TEST(PlatformPrivateTemp, LevelRemovedWhileTheWalkPassesItDoesNotFailIt)
{
    struct Case {
        const char* what;
        std::size_t level;                  // the level after whose making the removal comes
        std::vector<std::string> removed;   // relative to the scratch folder, in order
        bool everyTime;
    };
    const Case cases[] = {
        {"the first level", 0, {"a"}, false},
        {"the middle level", 1, {"a/b"}, false},
        {"the last level", 2, {"a/b/c"}, false},
        {"the level and the one above", 1, {"a/b", "a"}, false},
        {"a level removed again and again", 1, {"a/b"}, true},
    };
    for (const Case& c : cases) {
        ScratchDir scratch;
        int removals = 0;
        std::string dir = "unchanged";
        const int err = Platform::MakePrivateDirs(scratch.Path(), {"a", "b", "c"}, dir, [&](std::size_t level) {
            if (level != c.level || (removals > 0 && !c.everyTime))
                return;
            ++removals;
            for (const std::string& path : c.removed)
                ASSERT_EQ(::rmdir((scratch / path).c_str()), 0) << c.what << ": " << path;
        });
        if (c.everyTime) {
            EXPECT_EQ(err, ENOENT) << c.what;
            EXPECT_GT(removals, 1) << c.what;
            EXPECT_EQ(dir, "unchanged") << c.what;
            continue;
        }
        EXPECT_EQ(err, 0) << c.what;
        EXPECT_EQ(removals, 1) << c.what;
        EXPECT_EQ(dir, scratch / "a/b/c/") << c.what;
        for (const char* level : {"a", "a/b", "a/b/c"})
            EXPECT_EQ(TestSupport::Mode(scratch / level), 0700) << c.what << ": " << level;
    }
}

// A level that another run made at the same moment counts as found.
TEST(PlatformPrivateTemp, LevelMadeByAnotherRunMeanwhileIsTaken)
{
    ScratchDir scratch;
    std::string dir;
    // The walk has made or found "a"; another run makes "a/b" before this
    // one comes to it.
    ASSERT_EQ(Platform::MakePrivateDirs(scratch.Path(), {"a", "b"}, dir,
                                        [&](std::size_t level) {
                                            if (level == 0) {
                                                ASSERT_EQ(::mkdir((scratch / "a/b").c_str(), 0700), 0);
                                            }
                                        }),
              0);
    EXPECT_EQ(dir, scratch / "a/b/");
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
