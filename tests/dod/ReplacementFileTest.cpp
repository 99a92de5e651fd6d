// The replacement file: where it is made (links followed to the file they
// lead to, also to a file not there yet), what it keeps of the old file,
// what it refuses and why, that it has no name in the folder until it takes
// the target's, and that the hidden files of killed processes go at the next
// replacement of the same file while those of live ones stay.

#include "DOD/IO/ReplacementFile.h"

#include "support/Caught.h"
#include "support/ScratchDir.h"
#include "support/TracedChild.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <set>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Corvanta;
using DOD::IO::ReplacementFile;
using TestSupport::ScratchDir;

namespace {

DOD::Error ErrorOf(const std::function<void()>& action)
{
    return TestSupport::ErrorOf<DOD::Error>(action);
}

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

bool IsLink(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Whether `folder`'s file system makes files without a name.
bool HasUnnamedFiles(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

class ReplacementFileTest : public ::testing::Test {
protected:
    std::string Folder(const std::string& name)
    {
        const std::string path = m_dir / name;
        EXPECT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
        return path;
    }
    ScratchDir m_dir;
};

// Where the new file goes and what it keeps: a plain path, a link beside
// the file, a link from another folder, a chain of links, and a link that
// leads to no file yet. The file the links lead to is replaced (or made),
// each link stays a link, the old permission bits stay (the set-id bits
// never), a new file gets the mode asked for, and no other entry appears in
// any folder, during the writing included.
TEST_F(ReplacementFileTest, TheFileALinkLeadsToIsReplacedKeepingItsMode)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link path -> what it holds
        const char* opened;                                     // the path given
        bool exists;                                            // target.pdf is there before
    };
    const Case cases[] = {
        {"plain path", {}, "here/target.pdf", true},
        {"plain new file", {}, "here/target.pdf", false},
        {"link beside", {{"here/link.pdf", "target.pdf"}}, "here/link.pdf", true},
        {"link from another folder", {{"there/link.pdf", "../here/target.pdf"}}, "there/link.pdf", true},
        {"chain of links", {{"there/a.pdf", "b.pdf"}, {"there/b.pdf", "../here/target.pdf"}}, "there/a.pdf", true},
        {"link to no file yet", {{"there/link.pdf", "../here/target.pdf"}}, "there/link.pdf", false},
        {"folder through a link", {{"there/dir", "../here"}}, "there/dir/target.pdf", true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = m_dir / std::to_string(round++);
        ASSERT_EQ(::mkdir(base.c_str(), 0755), 0);
        const std::string here = base + "/here";
        const std::string there = base + "/there";
        ASSERT_EQ(::mkdir(here.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(there.c_str(), 0755), 0);
        const std::string target = here + "/target.pdf";
        if (c.exists) {
            TestSupport::WriteFile(target, "old bytes");
            ASSERT_EQ(::chmod(target.c_str(), 04640), 0);
        }
        for (const auto& link : c.links)
            ASSERT_EQ(::symlink(link.second.c_str(), (base + "/" + link.first).c_str()), 0);
        const std::set<std::string> hereBefore = Entries(here);
        const std::set<std::string> thereBefore = Entries(there);
        struct stat old {};
        ::stat(target.c_str(), &old);

        ReplacementFile file(base + "/" + c.opened, 0604);
        char real[PATH_MAX];
        ASSERT_NE(::realpath(here.c_str(), real), nullptr);
        EXPECT_EQ(file.GetPath(), std::string(real) + "/target.pdf");
        file.PutChars(0, std::string("new bytes, longer"));
        if (HasUnnamedFiles(here)) {
            EXPECT_EQ(Entries(here), hereBefore) << "no name while it is written";
        }
        EXPECT_EQ(TestSupport::ReadFile(target), c.exists ? "old bytes" : "");
        file.Commit();
        EXPECT_TRUE(file.IsCommitted());
        EXPECT_EQ(TestSupport::ReadFile(target), "new bytes, longer");
        EXPECT_EQ(ModeOf(target), c.exists ? 0640u : 0604u);
        if (c.exists) {
            struct stat now {};
            ASSERT_EQ(::stat(target.c_str(), &now), 0);
            EXPECT_NE(now.st_ino, old.st_ino);
        }
        for (const auto& link : c.links)
            EXPECT_TRUE(IsLink(base + "/" + link.first)) << link.first;
        std::set<std::string> hereAfter = hereBefore;
        hereAfter.insert("target.pdf");
        EXPECT_EQ(Entries(here), hereAfter);
        EXPECT_EQ(Entries(there), thereBefore);
        // The stream is the file at the path now.
        EXPECT_EQ(file.GetLength(), 17);
        file.PutChars(17, std::string("!"));
        EXPECT_EQ(TestSupport::ReadFile(target), "new bytes, longer!");
    }
}

// What cannot be replaced is refused before anything is written, saying
// why; a file never committed (given up, or destroyed) leaves nothing.
TEST_F(ReplacementFileTest, RefusalsSayWhyAndAFileNotCommittedLeavesNothing)
{
    const std::string here = Folder("here");
    const std::string folder = here + "/folder.pdf";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::symlink("loop-b.pdf", (here + "/loop-a.pdf").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a.pdf", (here + "/loop-b.pdf").c_str()), 0);
    ASSERT_EQ(::symlink("folder.pdf", (here + "/to-folder.pdf").c_str()), 0);
    TestSupport::WriteFile(here + "/file.pdf", "a file");
    struct Case {
        std::string path;
        DOD::ErrorCode code;
        int number;
        std::string description;
    };
    const Case cases[] = {
        {folder, DOD::ERR_FILE_SAVE, EISDIR, folder},
        {here + "/to-folder.pdf", DOD::ERR_FILE_SAVE, EISDIR, folder},
        {here + "/loop-a.pdf", DOD::ERR_FILE_SAVE, ELOOP, here + "/loop-a.pdf"},
        {here + "/missing/x.pdf", DOD::ERR_FILE_CREATE, ENOENT, here + "/missing"},
        {here + "/file.pdf/x.pdf", DOD::ERR_FILE_CREATE, ENOTDIR, here + "/file.pdf"},
        {here + "/", DOD::ERR_WRONG_PARAM, 0, here + "/"},
        {here + "/..", DOD::ERR_WRONG_PARAM, 0, here + "/.."},
        {"", DOD::ERR_WRONG_PARAM, 0, ""},
    };
    const std::set<std::string> before = Entries(here);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const DOD::Error error = ErrorOf([&] { ReplacementFile file(c.path); });
        ASSERT_FALSE(error.count == 0);
        EXPECT_EQ(error.Code(), c.code);
        EXPECT_EQ(error.entries[0].sec, c.number);
        char real[PATH_MAX];
        // The folder's name as the file system gives it.
        const std::string expected =
            c.code == DOD::ERR_FILE_CREATE || c.number == EISDIR
                ? (::realpath(here.c_str(), real) ? std::string(real) : here) + c.description.substr(here.size())
                : c.description;
        EXPECT_EQ(error.entries[0].description, expected);
        EXPECT_EQ(Entries(here), before);
    }

    // A folder put at the path after the file was made: the rename is
    // refused, the new file stays the stream's, and it leaves nothing.
    const std::string later = here + "/later.pdf";
    {
        ReplacementFile file(later);
        file.PutChars(0, std::string("written"));
        ASSERT_EQ(::mkdir(later.c_str(), 0755), 0);
        const DOD::Error error = ErrorOf([&] { file.Commit(); });
        EXPECT_EQ(error.Code(), DOD::ERR_FILE_SAVE);
        EXPECT_FALSE(file.IsCommitted());
        EXPECT_TRUE(Entries(later).empty());
        std::string back;
        file.GetChars(0, 7, back);
        EXPECT_EQ(back, "written");
        ASSERT_EQ(::rmdir(later.c_str()), 0);
        // Given up: still readable and writable, never put in place.
        file.Discard();
        file.PutChars(7, std::string("!"));
        EXPECT_EQ(file.GetLength(), 8);
        EXPECT_EQ(ErrorOf([&] { file.Commit(); }).Code(), DOD::ERR_INCONSISTENCY);
        EXPECT_EQ(Entries(here), before);
    }
    {
        ReplacementFile file(here + "/file.pdf");
        file.PutChars(0, std::string("never committed"));
    }
    EXPECT_EQ(Entries(here), before);
    EXPECT_EQ(TestSupport::ReadFile(here + "/file.pdf"), "a file");
}

// Hidden files of earlier replacements of the same file: the ones that
// killed saves left (marked as this class marks them, their lock free) go;
// one whose lock is held, a user's own files of the same name form (no
// mark), names that are not of this form or of another file, a folder and a
// link stay.
TEST_F(ReplacementFileTest, HiddenFilesOfKilledReplacementsGoAtTheNextOne)
{
    const std::string here = Folder("here");
    const std::string target = here + "/doc.pdf";
    TestSupport::WriteFile(target, "old");
    // A save killed while writing, in a mount namespace without /proc, so
    // that its file has a hidden name from the start.
    const std::set<std::string> before = Entries(here);
    for (int i = 0; i < 1; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", "/proc", "tmpfs", 0, "size=64k") != 0)
                ::_exit(20);
            ReplacementFile file(target);
            file.PutChars(0, std::string("killed while writing"));
            ::kill(::getpid(), SIGKILL);
            ::_exit(30);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 20)
            GTEST_SKIP() << "no mount namespace of its own for the child";
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    std::set<std::string> left;
    for (const std::string& name : Entries(here))
        if (!before.count(name))
            left.insert(name);
    ASSERT_EQ(left.size(), 1u);
    char mark[8];
    if (::getxattr((here + "/" + *left.begin()).c_str(), "user.corvanta.replacement", mark, sizeof mark) < 0)
        GTEST_SKIP() << "the file system keeps no extended attributes: left files stay";

    const char* const kept[] = {".~doc.pdf.ABC123",   ".~doc.pdf.Ab12Cd",  ".~doc.pdf.zzzzzz",
                                ".~doc.pdf.Ab12C",    ".~doc.pdf.Ab12Cde", ".~doc.pdf.Ab-2Cd",
                                ".~other.pdf.Ab12Cd", "doc.pdf.Ab12Cd",    ".doc.pdf.Ab12Cd"};
    for (const char* name : kept)
        TestSupport::WriteFile(here + "/" + name, "a user's own file");
    // A live save's file: marked, its lock held.
    const std::string held = here + "/.~doc.pdf.HELD00";
    TestSupport::WriteFile(held, "a live save's");
    ASSERT_EQ(::setxattr(held.c_str(), "user.corvanta.replacement", "doc.pdf", 7, 0), 0);
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ASSERT_EQ(::mkdir((here + "/.~doc.pdf.DIR000").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("doc.pdf", (here + "/.~doc.pdf.LINK00").c_str()), 0);

    std::set<std::string> expected = Entries(here);
    for (const std::string& name : left)
        expected.erase(name);
    {
        ReplacementFile file(target);
        EXPECT_EQ(Entries(here), expected);
        // While this one lives, its own hidden file (where it has one) is
        // not another replacement's to remove.
        ReplacementFile second(target);
        file.PutChars(0, std::string("new"));
        file.Commit();
    }
    EXPECT_EQ(Entries(here), expected);
    EXPECT_EQ(TestSupport::ReadFile(target), "new");
    EXPECT_EQ(TestSupport::ReadFile(held), "a live save's");
    for (const char* name : kept)
        EXPECT_EQ(TestSupport::ReadFile(here + "/" + name), "a user's own file") << name;
    ::close(fd);
}

// A name as long as a folder takes: the hidden name is cut to fit, and the
// file is saved under the whole name.
TEST_F(ReplacementFileTest, ANameOfTheLongestLengthIsSaved)
{
    const std::string here = Folder("here");
    std::string accented(117, 'x');
    for (int i = 0; i < 65; ++i)
        accented += "\xc3\xa9";
    for (const std::string& name : {std::string(255, 'n'), std::string(251, 'n') + ".pdf", accented + ".pdf"}) {
        ASSERT_LE(name.size(), 255u);
        const std::string target = here + "/" + name;
        {
            ReplacementFile file(target);
            file.PutChars(0, std::string("long"));
            file.Commit();
        }
        EXPECT_EQ(TestSupport::ReadFile(target), "long");
        EXPECT_EQ(Entries(here).size(), 1u);
        ::unlink(target.c_str());
    }
}

#if defined(__x86_64__)
// What a traced child that saves reports.
enum SaveOutcome {
    kSaved = 0,
    kSaveFailed = 10,
    kNoFallback = 20,
};

// In a child process: `text` saved to `target` through a replacement file;
// with `hideProc`, in a mount namespace of its own where /proc is an empty
// folder, so that the file has its hidden name from the start.
int SaveInChild(const std::string& target, const std::string& text, bool hideProc)
{
    if (hideProc && (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                     ::mount("tmpfs", "/proc", "tmpfs", 0, "size=64k") != 0 || ::access("/proc/self/fd", F_OK) == 0))
        return kNoFallback;
    try {
        ReplacementFile file(target);
        file.PutChars(0, text);
        file.Commit();
    } catch (const DOD::Error& e) {
        std::fprintf(stderr, "child: error %d, number %d\n", int(e.Code()), int(e.entries[0].sec));
        return kSaveFailed;
    }
    return kSaved;
}

bool IsHiddenOf(const std::string& path, const std::string& target)
{
    const std::string folder = target.substr(0, target.rfind('/'));
    const std::string name = target.substr(target.rfind('/') + 1);
    return path.rfind(folder + "/.~" + name + ".", 0) == 0;
}

// Hidden names that another file takes at the instant the unnamed file is
// given one: the save tries other names and succeeds, and the files under
// the taken names stay as they are. A process may or may not be allowed to
// link a descriptor without /proc (a privilege, or a recent kernel for a
// file it opened itself); where it is not, that second way fails with
// ENOENT, which says nothing about the name.
TEST_F(ReplacementFileTest, ATakenHiddenNameIsTriedAgainWithAnother)
{
    const std::string here = Folder("here");
    if (!HasUnnamedFiles(here))
        GTEST_SKIP() << "the file system makes no unnamed files";
    struct Case {
        const char* name;
        int taken;              // names taken one after the other
        bool descriptorRefused; // linking the descriptor itself is refused
    };
    const Case cases[] = {
        {"one taken name, the descriptor not linkable", 1, true},
        {"three taken names in a row, the descriptor not linkable", 3, true},
        {"one taken name, the descriptor linkable", 1, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = here + "/doc" + std::to_string(round++) + ".pdf";
        TestSupport::WriteFile(target, "old");
        std::vector<std::string> taken;
        const int status = TestSupport::RunTraced([&] { return SaveInChild(target, "new bytes", false); },
                                                  [&](TestSupport::SyscallStop& stop) {
                                                      if (stop.OnReturn() || stop.Number() != SYS_linkat)
                                                          return false;
                                                      const std::string to = stop.StringArg(3);
                                                      if (!IsHiddenOf(to, target))
                                                          return false;
                                                      if ((stop.Arg(4) & AT_EMPTY_PATH) != 0) {
                                                          if (c.descriptorRefused)
                                                              stop.FailWith(ENOENT);
                                                          return false;
                                                      }
                                                      if (static_cast<int>(taken.size()) == c.taken)
                                                          return true;
                                                      TestSupport::WriteFile(to, "another file");
                                                      taken.push_back(to);
                                                      return false;
                                                  });
        ASSERT_NE(status, TestSupport::kCannotTrace);
        EXPECT_EQ(status, kSaved);
        EXPECT_EQ(static_cast<int>(taken.size()), c.taken);
        EXPECT_EQ(TestSupport::ReadFile(target), "new bytes");
        for (const std::string& name : taken)
            EXPECT_EQ(TestSupport::ReadFile(name), "another file") << name;
    }
}

// A second save of the same file starts at a step of the first (in its own
// process, which the first is traced from). The second removes the hidden
// files of killed saves; the first's, fresh or named, is never taken for
// one: both saves succeed, the path holds the first's bytes (it commits
// last), and no hidden file is left. Both ways of making the file: unnamed
// until its commit, and (where /proc is hidden) named from the start.
TEST_F(ReplacementFileTest, ASecondSaveNeverRemovesTheFirstsHiddenFile)
{
    const std::string here = Folder("here");
    const auto openedHidden = [](const std::string& target) {
        return [target](const TestSupport::SyscallStop& stop) {
            return stop.OnReturn() && stop.Number() == SYS_openat && stop.Result() >= 0 &&
                   (stop.Arg(2) & O_EXCL) != 0 && IsHiddenOf(stop.StringArg(1), target);
        };
    };
    const auto openedUnnamed = [](const std::string&) {
        return [](const TestSupport::SyscallStop& stop) {
            return stop.OnReturn() && stop.Number() == SYS_openat && stop.Result() >= 0 &&
                   (stop.Arg(2) & O_TMPFILE) == O_TMPFILE;
        };
    };
    const auto named = [](const std::string& target) {
        return [target](const TestSupport::SyscallStop& stop) {
            return stop.OnReturn() && stop.Number() == SYS_linkat && stop.Result() == 0 &&
                   IsHiddenOf(stop.StringArg(3), target);
        };
    };
    const auto renaming = [](const std::string&) {
        return [](const TestSupport::SyscallStop& stop) {
            return !stop.OnReturn() &&
                   (stop.Number() == SYS_rename || stop.Number() == SYS_renameat || stop.Number() == SYS_renameat2);
        };
    };
    using Step = std::function<std::function<bool(const TestSupport::SyscallStop&)>(const std::string&)>;
    struct Case {
        const char* name;
        bool hideProc;
        Step at;
    };
    const Case cases[] = {
        {"named from the start, just made", true, openedHidden},
        {"named from the start, at its rename", true, renaming},
        {"unnamed, just made", false, openedUnnamed},
        {"unnamed, just named", false, named},
        {"unnamed, at its rename", false, renaming},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.hideProc && !HasUnnamedFiles(here))
            continue;
        const std::string target = here + "/doc" + std::to_string(round++) + ".pdf";
        TestSupport::WriteFile(target, "old");
        const auto at = c.at(target);
        bool second = false;
        std::string secondError;
        const int status = TestSupport::RunTraced([&] { return SaveInChild(target, "first save", c.hideProc); },
                                                  [&](TestSupport::SyscallStop& stop) {
                                                      if (!at(stop))
                                                          return false;
                                                      second = true;
                                                      const DOD::Error error = ErrorOf([&] {
                                                          ReplacementFile file(target);
                                                          file.PutChars(0, std::string("second save"));
                                                          file.Commit();
                                                      });
                                                      if (error.count != 0)
                                                          secondError = std::to_string(int(error.Code()));
                                                      return true;
                                                  });
        ASSERT_NE(status, TestSupport::kCannotTrace);
        if (status == kNoFallback) {
            std::printf("[  SKIPPED ] %s: cannot hide /proc in a mount namespace\n", c.name);
            continue;
        }
        EXPECT_TRUE(second) << "the step was never reached";
        EXPECT_EQ(secondError, "");
        EXPECT_EQ(status, kSaved);
        EXPECT_EQ(TestSupport::ReadFile(target), "first save");
        EXPECT_EQ(Entries(here).count(target.substr(target.rfind('/') + 1)), 1u);
        for (const std::string& entry : Entries(here))
            EXPECT_FALSE(IsHiddenOf(here + "/" + entry, target)) << entry;
    }
}
#endif

} // namespace
