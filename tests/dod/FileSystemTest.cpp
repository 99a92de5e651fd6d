// The temporary file systems' shared logic and the PDF library's own.

#include "DOD/Util/FileSystem.h"
#include "DOD/COS/ObjectLayer.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/TempFS.h"
#include "platform/System/Process.h"

#include "support/Caught.h"
#include "support/ScratchDir.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

using namespace Corvanta;
using DOD::Util::TempFS;
using DOD::Util::TempFSFailure;
using DOD::Util::TempFSFault;
using TestSupport::ScratchDir;

namespace {

const DOD::Util::TempFSTraits kDOD = {"DOD", 1, 0, "dod", true};
const DOD::Util::TempFSTraits kPCR = {"PCR", 3, 0, "pcr", false};
const DOD::Util::TempFSTraits kVUD = {"VUD", 8, 0, "vud", true};

std::string Pid()
{
    return TestSupport::ProcessIdHex();
}

TempFSFault FaultOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TempFSFailure& failure) {
        return failure.fault;
    }
    ADD_FAILURE() << "no failure raised";
    return TempFSFault::NotInitialized;
}

DOD::ErrorCode CodeOf(const std::function<void()>& action)
{
    return TestSupport::CodeOf<DOD::Error>(action);
}

std::string UserFolder()
{
    std::string user;
    EXPECT_EQ(Platform::GetEffectiveUserName(user), 0);
    return "Corvanta Software (" + user + ")";
}

} // namespace

TEST(TempFS, NamesOfTheThreeLibraries)
{
    ScratchDir scratch;
    struct Case {
        DOD::Util::TempFSTraits traits;
        std::string prefix, extension, expected;
    };
    const Case cases[] = {
        {kVUD, "img", "png", "vud" + Pid() + "_img0000002a.png"},
        {kDOD, "img", "png", "dod" + Pid() + "_img0000002a.png"},
        {kPCR, "img", "png", "pcr" + Pid() + "_img2a.png"},
        {kDOD, "", "", "dod" + Pid() + "_0000002a"},
        {kPCR, "", "tmp", "pcr" + Pid() + "_2a.tmp"},
    };
    for (const Case& c : cases) {
        TempFS fs(c.traits);
        fs.SetDirPath(scratch.Path());
        fs.SetCounter(41);
        EXPECT_EQ(fs.ReserveName(c.prefix, c.extension), scratch / c.expected);
        EXPECT_EQ(fs.Counter(), 42u);
    }
}

TEST(TempFS, CounterWrapsAndSkipsTakenNames)
{
    ScratchDir scratch;
    TempFS fs(kDOD);
    fs.SetDirPath(scratch.Path());
    fs.SetCounter(0xffffffffu);
    EXPECT_EQ(fs.ReserveName("x", ""), scratch / ("dod" + Pid() + "_x00000000"));

    // A file, a folder and a link that points nowhere all make a name taken.
    TestSupport::WriteFile(scratch / ("dod" + Pid() + "_x00000001"), "");
    ASSERT_EQ(::mkdir((scratch / ("dod" + Pid() + "_x00000002")).c_str(), 0700), 0);
    ASSERT_EQ(::symlink("/nonexistent", (scratch / ("dod" + Pid() + "_x00000003")).c_str()), 0);
    EXPECT_EQ(fs.ReserveName("x", ""), scratch / ("dod" + Pid() + "_x00000004"));
    EXPECT_EQ(fs.Counter(), 4u);
    // A name handed out but never created is not handed out again.
    EXPECT_EQ(fs.ReserveName("x", ""), scratch / ("dod" + Pid() + "_x00000005"));
}

TEST(TempFS, RefusalsBeforeAndAfterInitialisation)
{
    TempFS fs(kVUD);
    EXPECT_EQ(FaultOf([&] { fs.DirPath(); }), TempFSFault::NotInitialized);
    EXPECT_EQ(FaultOf([&] { fs.ReserveName("a", "b"); }), TempFSFault::NotInitialized);
    int fd = -1;
    EXPECT_EQ(FaultOf([&] { fs.CreateFile("a", "b", fd); }), TempFSFault::NotInitialized);

    ScratchDir scratch;
    fs.SetDirPath(scratch.Path());
    EXPECT_EQ(FaultOf([&] { fs.ReserveName("a/b", ""); }), TempFSFault::WrongParam);
    EXPECT_EQ(FaultOf([&] { fs.ReserveName("", "../x"); }), TempFSFault::WrongParam);
    EXPECT_EQ(FaultOf([&] { fs.CreateFile(std::string("a\0b", 3), "", fd); }), TempFSFault::WrongParam);
}

TEST(TempFS, GivenFolderIsTakenAsItIs)
{
    ScratchDir scratch;
    TempFS fs(kPCR);
    fs.SetDirPath(scratch / "not/there");
    EXPECT_EQ(fs.DirPath(), scratch / "not/there/");
    EXPECT_FALSE(TestSupport::Exists(scratch / "not"));
    fs.Forget();
    EXPECT_FALSE(fs.IsInitialized());
}

TEST(TempFS, DefaultFolderIsPrivateToTheUser)
{
    ScratchDir scratch;
    TestSupport::ScopedEnv env("TMPDIR", scratch.Path());
    TempFS fs(kVUD);
    fs.SetDirPath("");
    const std::string top = scratch / UserFolder();
    EXPECT_EQ(fs.DirPath(), top + "/VUD/8.0/");
    for (const std::string& level : {top, top + "/VUD", top + "/VUD/8.0"})
        EXPECT_EQ(TestSupport::Mode(level), 0700) << level;
    struct stat st {};
    ASSERT_EQ(::stat(top.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST(TempFS, DefaultFolderPlantedAsALinkIsRefused)
{
    ScratchDir scratch;
    TestSupport::ScopedEnv env("TMPDIR", scratch.Path());
    ASSERT_EQ(::mkdir((scratch / "elsewhere").c_str(), 0777), 0);
    ASSERT_EQ(::symlink((scratch / "elsewhere").c_str(), (scratch / UserFolder()).c_str()), 0);
    TempFS fs(kDOD);
    EXPECT_EQ(FaultOf([&] { fs.SetDirPath(""); }), TempFSFault::DirCreate);
    EXPECT_FALSE(fs.IsInitialized());
    EXPECT_FALSE(TestSupport::Exists(scratch / "elsewhere/DOD"));
}

TEST(TempFS, NoSystemTempDir)
{
    ScratchDir scratch;
    TestSupport::ScopedEnv env("TMPDIR", scratch / "missing");
    TempFS fs(kDOD);
    EXPECT_EQ(FaultOf([&] { fs.SetDirPath(""); }), TempFSFault::NoSystemTempDir);
}

TEST(TempFS, CreatedFilesAreNewAndPrivate)
{
    ScratchDir scratch;
    TempFS fs(kDOD);
    fs.SetDirPath(scratch.Path());
    fs.SetCounter(0);
    // Someone planted a link under the next name: it is skipped, its target
    // never created or written.
    ASSERT_EQ(::symlink((scratch / "victim").c_str(), (scratch / ("dod" + Pid() + "_t00000001.x")).c_str()), 0);
    int fd = -1;
    const std::string path = fs.CreateFile("t", "x", fd);
    EXPECT_EQ(path, scratch / ("dod" + Pid() + "_t00000002.x"));
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "data", 4), 4);
    EXPECT_EQ(::close(fd), 0);
    EXPECT_EQ(TestSupport::Mode(path), 0600);
    EXPECT_EQ(TestSupport::ReadFile(path), "data");
    EXPECT_FALSE(TestSupport::Exists(scratch / "victim"));
    EXPECT_EQ(fs.Counter(), 2u);
}

TEST(TempFS, RemovesOnlyThisProcessFiles)
{
    ScratchDir scratch;
    TempFS fs(kPCR);
    fs.SetDirPath(scratch.Path());
    const std::string own = scratch / ("pcr" + Pid() + "_a1.tmp");
    const std::string ownFolder = scratch / ("pcr" + Pid() + "_dir5");
    const std::string other = scratch / "pcr00000001_a1.tmp";
    const std::string plain = scratch / "notes.txt";
    for (const std::string& path : {own, other, plain})
        TestSupport::WriteFile(path, "x");
    ASSERT_EQ(::mkdir(ownFolder.c_str(), 0700), 0);
    TestSupport::WriteFile(ownFolder + "/inner", "x");
    // Folders of this process inside each other go with what they hold.
    ASSERT_EQ(::mkdir((ownFolder + "/deeper").c_str(), 0700), 0);
    TestSupport::WriteFile(ownFolder + "/deeper/file", "x");
    // Another process's folder keeps an entry that carries this process's
    // name, and a link named for this process goes without what it names.
    const std::string otherFolder = scratch / "pcr00000001_dir";
    ASSERT_EQ(::mkdir(otherFolder.c_str(), 0700), 0);
    const std::string nested = otherFolder + "/pcr" + Pid() + "_a2.tmp";
    TestSupport::WriteFile(nested, "x");
    const std::string outside = scratch / "outside";
    ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
    TestSupport::WriteFile(outside + "/kept", "x");
    const std::string link = scratch / ("pcr" + Pid() + "_link");
    ASSERT_EQ(::symlink(outside.c_str(), link.c_str()), 0);

    fs.RemoveProcessFiles();
    EXPECT_FALSE(TestSupport::Exists(own));
    EXPECT_FALSE(TestSupport::Exists(ownFolder));
    EXPECT_FALSE(TestSupport::Exists(link));
    EXPECT_TRUE(TestSupport::Exists(outside + "/kept"));
    EXPECT_TRUE(TestSupport::Exists(nested));
    EXPECT_TRUE(TestSupport::Exists(other));
    EXPECT_TRUE(TestSupport::Exists(plain));
    EXPECT_TRUE(TestSupport::Exists(scratch.Path()));
    EXPECT_TRUE(fs.IsInitialized());
}

// Setting the folder removes what processes of the same name prefix that no
// longer run left there, files and folders with what they hold; entries of
// running processes, of other prefixes and of other names stay, and a link
// goes without what it names.
TEST(TempFS, SettingTheFolderRemovesWhatEndedProcessesLeft)
{
    const pid_t ended = TestSupport::EndedProcessId();
    ASSERT_GT(ended, 0);
    const std::string endedHex = TestSupport::ProcessIdHex(ended);
    const std::string runningHex = TestSupport::ProcessIdHex(::getppid());

    ScratchDir scratch;
    const std::string outside = scratch / "outside";
    ASSERT_EQ(::mkdir(outside.c_str(), 0700), 0);
    TestSupport::WriteFile(outside + "/kept", "x");
    const std::string folder = scratch / "temp";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    struct Entry {
        std::string name;
        enum { File, Folder, Link } kind;
        bool stays;
    } entries[] = {
        {"pcr" + endedHex + "_gs1.log", Entry::File, false},
        {"pcr" + endedHex + "_gs2", Entry::Folder, false},
        {"pcr" + endedHex + "_copy3.pdf", Entry::Link, false},
        {"pcr" + runningHex + "_gs4.log", Entry::File, true},
        {"pcr" + Pid() + "_gs5.log", Entry::File, true},
        {"dod" + endedHex + "_tmp6", Entry::File, true},
        {"pcr" + endedHex + "gs7", Entry::File, true},
        {"pcr" + endedHex.substr(1) + "_gs8", Entry::File, true},
        {"notes.txt", Entry::File, true},
    };
    for (const Entry& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        if (entry.kind == Entry::File) {
            TestSupport::WriteFile(path, "x");
        } else if (entry.kind == Entry::Folder) {
            ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
            ASSERT_EQ(::mkdir((path + "/deeper").c_str(), 0700), 0);
            TestSupport::WriteFile(path + "/deeper/gs_tmp", "x");
        } else {
            ASSERT_EQ(::symlink(outside.c_str(), path.c_str()), 0);
        }
    }

    TempFS fs(kPCR);
    fs.SetDirPath(folder);
    for (const Entry& entry : entries) {
        struct stat st {};
        EXPECT_EQ(::lstat((folder + "/" + entry.name).c_str(), &st) == 0, entry.stays) << entry.name;
    }
    EXPECT_TRUE(TestSupport::Exists(outside + "/kept"));
}

// A child process that waits until the object ends it.
struct LiveChild {
    pid_t pid = ::fork();
    LiveChild()
    {
        if (pid == 0) {
            ::pause();
            ::_exit(0);
        }
    }
    ~LiveChild()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    LiveChild(const LiveChild&) = delete;
    LiveChild& operator=(const LiveChild&) = delete;
};

// Whether a run has ended is told by its lock file, which the run holds
// locked from its set-up on: a run that holds it is never cleaned away, also
// when its id names no process here (a run seen through another process-id
// namespace, or one still setting up its entries), and an unheld lock file
// proves the end of its run even when the id is in use again. Without a lock
// file the id decides. The lock files of ended runs go too, and a clean-up
// leaves no lock file of its own behind.
TEST(TempFS, EndedRunsAreToldByTheirLockFiles)
{
    const pid_t ended = TestSupport::EndedProcessId();
    ASSERT_GT(ended, 0);
    const pid_t ended2 = TestSupport::EndedProcessId();
    ASSERT_GT(ended2, 0);
    ASSERT_NE(ended, ended2);
    // A process of ours that lives through the test: its id is in use, and
    // it is never 1, which the case without lock file takes (the parent's id
    // is 1 when the test was started from a shell that has since ended).
    const LiveChild live;
    ASSERT_GT(live.pid, 0);
    const pid_t running = live.pid;
    enum Lock { NoLock, Unheld, Held };
    struct Case {
        const char* what;
        pid_t pid;
        Lock lock;
        bool stays;
    } cases[] = {
        {"a live run whose id is not seen here, setting up", ended, Held, true},
        {"a killed run", ended2, Unheld, false},
        {"a killed run whose id is in use again", running, Unheld, false},
        {"a run of an id in use, without lock file", 1, NoLock, true},
    };
    ScratchDir scratch;
    const std::string folder = scratch / "temp/";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    std::vector<int> holders;
    for (const Case& c : cases) {
        const std::string stem = folder + "vud" + TestSupport::ProcessIdHex(c.pid) + "_";
        TestSupport::WriteFile(stem + "page00000001.png", "x");
        ASSERT_EQ(::mkdir((stem + "parts00000002").c_str(), 0700), 0) << c.what;
        TestSupport::WriteFile(stem + "parts00000002/inner", "x");
        if (c.lock == NoLock)
            continue;
        const int fd = ::open((stem + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << c.what;
        if (c.lock == Held) {
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << c.what;
        }
        holders.push_back(fd);
    }
    // A killed run that had made nothing but its lock file.
    const std::string onlyLock = folder + "vud" + TestSupport::ProcessIdHex(TestSupport::EndedProcessId()) + "_.lock";
    TestSupport::WriteFile(onlyLock, "");

    TempFS fs(kVUD);
    fs.SetDirPath(folder);
    for (const Case& c : cases) {
        const std::string stem = folder + "vud" + TestSupport::ProcessIdHex(c.pid) + "_";
        EXPECT_EQ(TestSupport::Exists(stem + "page00000001.png"), c.stays) << c.what;
        EXPECT_EQ(TestSupport::Exists(stem + "parts00000002/inner"), c.stays) << c.what;
        EXPECT_EQ(TestSupport::Exists(stem + ".lock"), c.lock == Held) << c.what;
    }
    EXPECT_FALSE(TestSupport::Exists(onlyLock));
    for (int fd : holders)
        ::close(fd);
}

// A run holds its lock file from the set-up of the folder to its clean-up,
// taking over one that a killed run of the same id left; the clean-up
// removes it with the run's other entries, and a folder that does not exist
// gets none.
TEST(TempFS, ARunHoldsItsLockFileFromSetUpToCleanUp)
{
    ScratchDir scratch;
    const std::string lock = scratch / ("pcr" + Pid() + "_.lock");
    // Left by a killed run of this id, with an entry.
    TestSupport::WriteFile(lock, "");
    TestSupport::WriteFile(scratch / ("pcr" + Pid() + "_old1"), "x");
    {
        TempFS fs(kPCR);
        fs.SetDirPath(scratch.Path());
        EXPECT_TRUE(fs.HoldsClaim());
        EXPECT_EQ(fs.LockFilePath(static_cast<std::uint32_t>(::getpid())), lock);
        const int other = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
        // Temporary names never take the lock file's.
        EXPECT_NE(fs.ReserveName("", ""), lock);
        fs.RemoveProcessFiles();
        EXPECT_FALSE(fs.HoldsClaim());
        EXPECT_FALSE(TestSupport::Exists(lock));
        EXPECT_FALSE(TestSupport::Exists(scratch / ("pcr" + Pid() + "_old1")));
    }
    {
        // The PDF library removes nothing at its end but its lock file.
        TempFS fs(kDOD);
        fs.SetDirPath(scratch.Path());
        const std::string dodLock = fs.LockFilePath(static_cast<std::uint32_t>(::getpid()));
        EXPECT_TRUE(TestSupport::Exists(dodLock));
        fs.Forget();
        EXPECT_FALSE(TestSupport::Exists(dodLock));
    }
    TempFS missing(kVUD);
    missing.SetDirPath(scratch / "not/there");
    EXPECT_FALSE(missing.HoldsClaim());
    EXPECT_FALSE(TestSupport::Exists(scratch / "not"));
}

// The PDF library's functions share process-wide state with the object layer:
// they are only tried while nothing else has set the library up.
class DODFileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (DOD::COS::IsInitialized() || CodeOf([] { DOD::GetTempDirPath(); }) != DOD::ERR_NOT_INITIALIZED)
            GTEST_SKIP() << "the PDF library's file system is already in use";
    }
    void TearDown() override
    {
        if (!IsSkipped())
            DOD::UnInitFileSystem();
    }
};

TEST_F(DODFileSystem, LifecycleAndNames)
{
    ScratchDir scratch;
    DOD::InitFileSystem(scratch / "given");
    EXPECT_EQ(DOD::GetTempDirPath(), scratch / "given/");
    // A second start-up changes nothing.
    DOD::InitFileSystem(scratch / "other");
    EXPECT_EQ(DOD::GetTempDirPath(), scratch / "given/");

    const std::string first = DOD::GetTempFilePath(L"p\u00e9", L"dat");
    const std::string second = DOD::GetTempFilePath(L"p\u00e9", L"dat");
    EXPECT_NE(first, second);
    const std::string stem = scratch / ("given/dod" + Pid() + "_p\xc3\xa9");
    EXPECT_EQ(first.compare(0, stem.size(), stem), 0) << first;
    EXPECT_EQ(first.size(), stem.size() + 8 + 4);
    EXPECT_EQ(DOD::GetTempFilePath(L"", L"").find('.'), std::string::npos);

    EXPECT_EQ(CodeOf([] { DOD::GetTempFilePath(L"a/b", L""); }), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([] { DOD::GetTempFilePath(L"", L"x/y"); }), DOD::ERR_WRONG_PARAM);

    DOD::UnInitFileSystem();
    EXPECT_EQ(CodeOf([] { DOD::GetTempDirPath(); }), DOD::ERR_NOT_INITIALIZED);
    EXPECT_EQ(CodeOf([] { DOD::GetTempFilePath(L"a", L"b"); }), DOD::ERR_NOT_INITIALIZED);
    int fd = -1;
    EXPECT_EQ(CodeOf([&] { DOD::CreateTempFile(L"a", L"b", fd); }), DOD::ERR_NOT_INITIALIZED);

    // Started again after the shut-down, with another folder.
    DOD::InitFileSystem(scratch / "other");
    EXPECT_EQ(DOD::GetTempDirPath(), scratch / "other/");
}

TEST_F(DODFileSystem, DefaultFolderFailuresCarryTheirCodes)
{
    ScratchDir scratch;
    {
        TestSupport::ScopedEnv env("TMPDIR", scratch / "missing");
        try {
            DOD::InitFileSystem("");
            FAIL() << "no error";
        } catch (const DOD::Error& error) {
            EXPECT_EQ(error.Code(), DOD::ERR_DIR_GET_DEFAULT);
            EXPECT_EQ(error.entries[0].sec, ENOENT);
            EXPECT_FALSE(error.entries[0].description.empty());
        }
    }
    TestSupport::ScopedEnv env("TMPDIR", scratch.Path());
    TestSupport::WriteFile(scratch / UserFolder(), "a file where the folder belongs");
    EXPECT_EQ(CodeOf([] { DOD::InitFileSystem(""); }), DOD::ERR_DIR_CREATE);
    EXPECT_EQ(CodeOf([] { DOD::GetTempDirPath(); }), DOD::ERR_NOT_INITIALIZED);
}

TEST_F(DODFileSystem, CreateTempFileReportsTheCreationFailure)
{
    ScratchDir scratch;
    DOD::InitFileSystem(scratch / "missing-folder");
    int fd = -1;
    try {
        DOD::CreateTempFile(L"a", L"", fd);
        FAIL() << "no error";
    } catch (const DOD::Error& error) {
        EXPECT_EQ(error.Code(), DOD::ERR_FILE_CREATE);
        EXPECT_EQ(error.entries[0].sec, ENOENT);
        EXPECT_EQ(error.entries[0].description.compare(0, scratch.Path().size(), scratch.Path()), 0);
    }
}

TEST(DODIdentity, NameAndVersion)
{
    EXPECT_EQ(DOD::GetLibraryNameVersionString(), "Corvanta Software PDF Library 1.0.84");
    unsigned major = 9, minor = 9, build = 9;
    DOD::GetLibraryVersionNums(major, minor, build);
    EXPECT_EQ(major, 1u);
    EXPECT_EQ(minor, 0u);
    EXPECT_EQ(build, 84u);
}
