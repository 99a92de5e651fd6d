// Staging a conversion's outputs: what is refused before anything is made,
// what a commit moves, and what every failure leaves.

#include "converter/OutputStaging.h"
#include "converter/Error.h"
#include "converter/ProgressMonitor.h"

#include "support/ScratchDir.h"
#include "support/TracedChild.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Corvanta;
using TestSupport::ReadFile;
using TestSupport::ScratchDir;
using TestSupport::WriteFile;
namespace fs = std::filesystem;

namespace {

std::wstring W(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// Every entry of `dir`, sorted, folders with a trailing "/".
std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string() + (e.is_directory() && !e.is_symlink() ? "/" : ""));
    std::sort(names.begin(), names.end());
    return names;
}

bool HasStagingFolder(const std::string& dir)
{
    for (const std::string& name : Entries(dir))
        if (name.rfind(VUD::OutputStaging::kPrefix, 0) == 0)
            return true;
    return false;
}

VUD::OutputNameList HtmlNames(const ScratchDir& dir)
{
    return {{W(dir / "x.htm"), false}, {W(dir / "x_files"), true}};
}

// Writes what the HTML writer would into the staging folder.
void WriteStagedHtml(const VUD::OutputStaging& staging, const std::string& text)
{
    const std::string root(staging.GetFolder().begin(), staging.GetFolder().end());
    WriteFile(root + "x.htm", text);
    ASSERT_EQ(::mkdir((root + "x_files").c_str(), 0700), 0);
    WriteFile(root + "x_files/image1.jpg", text + "-picture");
}

void ExpectError(const std::function<void()>& run, VUD::ErrorCode code, std::int64_t sec, const std::string& inText)
{
    try {
        run();
        ADD_FAILURE() << "no error";
    } catch (const VUD::Error& error) {
        EXPECT_EQ(error.Code(), code);
        EXPECT_EQ(error.entries[0].sec, sec);
        EXPECT_NE(error.entries[0].description.find(inText), std::string::npos) << error.entries[0].description;
    }
}

TEST(OutputStaging, ExistingNamesAreRefusedBeforeAnythingIsMade)
{
    enum Folder { None, Dir, File, Link };
    struct Case {
        const char* label;
        bool file;     // what stands at x.htm
        Folder folder; // and at x_files
        bool replace;
        std::int64_t sec; // 0: accepted
        std::string named;
    };
    // A companion folder that stands as a folder is no refused name: the
    // conversion's files join it at the commit.
    const Case cases[] = {
        {"file_exists", true, None, false, EEXIST, "x.htm"},
        {"folder_exists", false, Dir, false, 0, ""},
        {"folder_name_held_by_file", false, File, false, EEXIST, "x_files"},
        {"folder_name_held_by_link", false, Link, false, EEXIST, "x_files"},
        {"both_named", true, File, false, EEXIST, "x.htm\n"},
        {"file_named_beside_a_folder", true, Dir, false, EEXIST, "x.htm"},
        {"replace_allowed", true, Dir, true, 0, ""},
        {"free", false, None, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        if (c.file)
            WriteFile(dir / "x.htm", "old");
        if (c.folder == Dir || c.folder == Link) {
            const std::string folder = dir / (c.folder == Dir ? "x_files" : "elsewhere");
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
            WriteFile(folder + "/image1.jpg", "old-picture");
            if (c.folder == Link) {
                ASSERT_EQ(::symlink(folder.c_str(), (dir / "x_files").c_str()), 0);
            }
        }
        if (c.folder == File)
            WriteFile(dir / "x_files", "a file");
        const auto before = Entries(dir.Path());
        if (c.sec != 0) {
            ExpectError([&] { VUD::OutputStaging staging("", HtmlNames(dir), c.replace); }, VUD::ERR_FILE_SAVE, c.sec,
                        c.named);
            EXPECT_EQ(Entries(dir.Path()), before);
            continue;
        }
        VUD::OutputStaging staging("", HtmlNames(dir), c.replace);
        EXPECT_TRUE(HasStagingFolder(dir.Path()));
    }
}

TEST(OutputStaging, NamesThatCannotBeReplacedAreRefused)
{
    struct Case {
        const char* label;
        std::function<void(const ScratchDir&)> make;
        std::int64_t sec;
        std::string named;
    };
    const Case cases[] = {
        {"file_name_held_by_folder", [](const ScratchDir& d) { ::mkdir((d / "x.htm").c_str(), 0700); }, EISDIR,
         "x.htm"},
        {"folder_name_held_by_file", [](const ScratchDir& d) { WriteFile(d / "x_files", "f"); }, ENOTDIR, "x_files"},
        {"folder_with_foreign_file",
         [](const ScratchDir& d) {
             ::mkdir((d / "x_files").c_str(), 0700);
             WriteFile(d / "x_files/image1.jpg", "p");
             WriteFile(d / "x_files/mine.txt", "mine");
         },
         ENOTEMPTY, "holds other files"},
        {"folder_with_subfolder",
         [](const ScratchDir& d) {
             ::mkdir((d / "x_files").c_str(), 0700);
             ::mkdir((d / "x_files/keep").c_str(), 0700);
         },
         ENOTEMPTY, "x_files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        c.make(dir);
        const auto before = Entries(dir.Path());
        ExpectError([&] { VUD::OutputStaging staging("", HtmlNames(dir), true); }, VUD::ERR_FILE_CREATE, c.sec,
                    c.named);
        EXPECT_EQ(Entries(dir.Path()), before);
    }
}

TEST(OutputStaging, CommitReplacesExactlyTheListedNames)
{
    ScratchDir dir;
    WriteFile(dir / "x.htm", "old");
    ASSERT_EQ(::mkdir((dir / "x_files").c_str(), 0700), 0);
    WriteFile(dir / "x_files/image1.jpg", "old-picture");
    WriteFile(dir / "x_files/background2.jpg", "old-background");
    WriteFile(dir / "other.txt", "other");
    {
        VUD::OutputStaging staging("", HtmlNames(dir), true);
        WriteStagedHtml(staging, "new");
        staging.Commit();
    }
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"other.txt", "x.htm", "x_files/"}));
    EXPECT_EQ(ReadFile(dir / "x.htm"), "new");
    EXPECT_EQ(Entries(dir / "x_files"), std::vector<std::string>{"image1.jpg"});
    EXPECT_EQ(ReadFile(dir / "x_files/image1.jpg"), "new-picture");
    EXPECT_EQ(ReadFile(dir / "other.txt"), "other");
}

TEST(OutputStaging, FailuresLeaveEveryExistingFileAndNoDebris)
{
    struct Case {
        const char* label;
        // Meddles after the writer wrote; null: the staging is not committed.
        std::function<void(const std::string& staging)> meddle;
    };
    const Case cases[] = {
        {"not_committed", nullptr},
        {"writer_made_an_unlisted_file", [](const std::string& staging) { WriteFile(staging + "x_1.htm", "stray"); }},
        {"file_where_a_folder_was_listed",
         [](const std::string& staging) {
             fs::remove_all(staging + "x_files");
             WriteFile(staging + "x_files", "flat");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        WriteFile(dir / "x.htm", "old");
        ASSERT_EQ(::mkdir((dir / "x_files").c_str(), 0700), 0);
        WriteFile(dir / "x_files/image1.jpg", "old-picture");
        const auto before = Entries(dir.Path());
        {
            VUD::OutputStaging staging("", HtmlNames(dir), true);
            WriteStagedHtml(staging, "new");
            if (c.meddle) {
                c.meddle(std::string(staging.GetFolder().begin(), staging.GetFolder().end()));
                ExpectError([&] { staging.Commit(); }, VUD::ERR_INCONSISTENCY, 0, VUD::OutputStaging::kPrefix);
            }
        }
        EXPECT_EQ(Entries(dir.Path()), before);
        EXPECT_EQ(ReadFile(dir / "x.htm"), "old");
        EXPECT_EQ(ReadFile(dir / "x_files/image1.jpg"), "old-picture");
    }
}

// A name taken after the check is never replaced: the names moved before it
// go back, and the staging folder goes. In a companion folder that stands
// there, a file's name held by a folder or a link is such a name.
TEST(OutputStaging, NameTakenWhileConvertingUndoesTheCommit)
{
    const struct {
        const char* label;
        const char* taken; // made in x_files as a folder, or as a link with `link`
        bool link;
    } cases[] = {{"folder", "image1.jpg", false}, {"link", "image1.jpg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        {
            VUD::OutputStaging staging("", HtmlNames(dir), false);
            WriteStagedHtml(staging, "new");
            ASSERT_EQ(::mkdir((dir / "x_files").c_str(), 0700), 0);
            WriteFile(dir / "x_files/mine.txt", "mine");
            WriteFile(dir / "target.jpg", "the user's");
            if (c.link) {
                ASSERT_EQ(::symlink((dir / "target.jpg").c_str(), (dir / "x_files/image1.jpg").c_str()), 0);
            } else {
                ASSERT_EQ(::mkdir((dir / "x_files/image1.jpg").c_str(), 0700), 0);
            }
            ExpectError([&] { staging.Commit(); }, VUD::ERR_FILE_SAVE, EEXIST, "x_files/image1.jpg");
        }
        EXPECT_FALSE(fs::exists(dir / "x.htm"));
        EXPECT_EQ(Entries(dir / "x_files"),
                  (std::vector<std::string>{c.link ? "image1.jpg" : "image1.jpg/", "mine.txt"}));
        EXPECT_EQ(ReadFile(dir / "x_files/mine.txt"), "mine");
        EXPECT_EQ(ReadFile(dir / "target.jpg"), "the user's");
        EXPECT_FALSE(HasStagingFolder(dir.Path()));
    }
}

// Without replacing, a companion folder that stands there (one an earlier
// conversion of the same base name left, or the user made, also while this
// one ran) keeps everything but the files of the names the writer made:
// those are the new ones.
TEST(OutputStaging, ACompanionFolderThatStandsTakesTheNewFiles)
{
    const struct {
        const char* label;
        bool before; // the folder stood before the staging was made
    } cases[] = {{"before the conversion", true}, {"made while converting", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        const auto fill = [&] {
            ASSERT_EQ(::mkdir((dir / "x_files").c_str(), 0700), 0);
            WriteFile(dir / "x_files/mine.txt", "mine");
            WriteFile(dir / "x_files/image1.jpg", "old-picture");
            WriteFile(dir / "x_files/background2.jpg", "old-background");
        };
        if (c.before)
            fill();
        VUD::OutputStaging staging("", HtmlNames(dir), false);
        WriteStagedHtml(staging, "new");
        if (!c.before)
            fill();
        staging.Commit();
        EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"x.htm", "x_files/"}));
        EXPECT_EQ(ReadFile(dir / "x.htm"), "new");
        EXPECT_EQ(Entries(dir / "x_files"),
                  (std::vector<std::string>{"background2.jpg", "image1.jpg", "mine.txt"}));
        EXPECT_EQ(ReadFile(dir / "x_files/image1.jpg"), "new-picture");
        EXPECT_EQ(ReadFile(dir / "x_files/background2.jpg"), "old-background");
        EXPECT_EQ(ReadFile(dir / "x_files/mine.txt"), "mine");
    }
}

// Two conversions of one base name into formats with a companion folder
// (HTML and XML, or two HTML names), run at the same time into one folder:
// neither finds the folder when it checks, and whichever moves its folder
// in second finds the other's standing there. It joins it, as it joins a
// folder that stood there before: both commits succeed, and the folder
// holds the files of both. Each case commits both sides at the same moment
// many times, each time in a fresh folder.
TEST(OutputStaging, ConversionsOfOneBaseNameAtOnceShareTheCompanionFolder)
{
    const struct {
        const char* label;
        const char* first; // the main file of each side
        const char* second;
    } cases[] = {
        {"HTML and XML", "x.htm", "x.xml"},
        {"two HTML names", "x.htm", "x.html"},
        {"two XML names", "x.xml", "x.XML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir root;
        int failed = 0;
        std::string failure;
        for (int round = 0; round < 20; ++round) {
            const std::string dir = root / ("r" + std::to_string(round));
            ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
            const std::string mains[2] = {c.first, c.second};
            const std::string pictures[2] = {"image1.jpg", "image2.jpg"};
            std::atomic<int> ready{0};
            std::string errors[2];
            const auto side = [&](int k) {
                try {
                    VUD::OutputStaging staging("", {{W(dir + "/" + mains[k]), false}, {W(dir + "/x_files"), true}},
                                               false);
                    const std::string staged(staging.GetFolder().begin(), staging.GetFolder().end());
                    WriteFile(staged + mains[k], mains[k]);
                    if (::mkdir((staged + "x_files").c_str(), 0700) != 0)
                        throw std::runtime_error("mkdir");
                    WriteFile(staged + "x_files/" + pictures[k], mains[k] + "-picture");
                    WriteFile(staged + "x_files/wz_jsgraphics.js", "script");
                    ++ready;
                    while (ready < 2) {
                    }
                    staging.Commit();
                } catch (const VUD::Error& error) {
                    errors[k] = std::string(VUD::GetErrorCodeName(error.Code())) + " " +
                                (error.count ? error.entries[0].description : std::string());
                    ++ready;
                } catch (const std::exception& error) {
                    errors[k] = error.what();
                    ++ready;
                }
            };
            std::thread a(side, 0), b(side, 1);
            a.join();
            b.join();
            if (!errors[0].empty() || !errors[1].empty()) {
                ++failed;
                failure = errors[0] + " | " + errors[1];
                continue;
            }
            std::vector<std::string> both = {mains[0], mains[1], "x_files/"};
            std::sort(both.begin(), both.end());
            EXPECT_EQ(Entries(dir), both);
            EXPECT_EQ(Entries(dir + "/x_files"),
                      (std::vector<std::string>{"image1.jpg", "image2.jpg", "wz_jsgraphics.js"}));
            EXPECT_EQ(ReadFile(dir + "/x_files/image1.jpg"), mains[0] + "-picture");
            EXPECT_EQ(ReadFile(dir + "/x_files/image2.jpg"), mains[1] + "-picture");
        }
        EXPECT_EQ(failed, 0) << "last failure: " << failure;
    }
}

// How long a test waits for an event that comes within seconds on an idle
// machine (a commit says that it waits after two), before it calls it a hang.
constexpr auto kHang = std::chrono::seconds(120);

// A progress monitor through which a test sees a commit say that it waits
// for another conversion into its folder, and cancels it.
class TurnMonitor : public VUD::ProgressMonitor {
public:
    int Show(int, int, Message message) override
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_notices += message == MSG_FOLDER_BUSY;
        ++m_shown;
        m_changed.notify_all();
        return 1;
    }
    void SetProgress(int) override {}
    void SetMessage(Message) override {}
    void Hide() override
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        --m_shown;
        m_changed.notify_all();
    }
    bool InterruptionRequested() override { return m_cancel; }

    // Whether a commit has said that it waits, waiting for it up to kHang.
    bool AwaitNotice()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kHang, [this] { return m_notices > 0; });
    }
    int Shown()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_shown;
    }
    void Cancel() { m_cancel = true; }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_notices = 0;
    int m_shown = 0; // Show calls not hidden yet
    std::atomic<bool> m_cancel{false};
};

// A commit run on a thread of its own, with the code name and description
// of the error it ended with ("" for none).
class CommitThread {
public:
    CommitThread(VUD::OutputStaging& staging, VUD::ProgressMonitor* monitor)
        : m_thread([this, &staging, monitor] {
              std::string failure;
              try {
                  staging.Commit(monitor);
              } catch (const VUD::Error& error) {
                  failure = std::string(VUD::GetErrorCodeName(error.Code())) + " " +
                            (error.count ? error.entries[0].description : std::string());
              }
              const std::lock_guard<std::mutex> lock(m_lock);
              m_failure = failure;
              m_ended = true;
              m_changed.notify_all();
          })
    {
    }
    ~CommitThread() { m_thread.join(); }
    bool Ended()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_ended;
    }
    // Whether the commit has ended, waiting for it up to kHang.
    bool AwaitEnd()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kHang, [this] { return m_ended; });
    }
    std::string Failure()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_failure;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_ended = false;
    std::string m_failure;
    std::thread m_thread;
};

// Stages an HTML page that shows x_files/NAME.jpg, and that picture.
void StagePageShowing(const VUD::OutputStaging& staging, const std::string& name)
{
    const std::string root(staging.GetFolder().begin(), staging.GetFolder().end());
    WriteFile(root + "x.htm", "<p><img src=\"x_files/" + name + ".jpg\"></p>");
    ASSERT_EQ(::mkdir((root + "x_files").c_str(), 0700), 0);
    WriteFile(root + "x_files/" + name + ".jpg", name + "-picture");
}

std::string PageShowing(const std::string& name)
{
    return "<p><img src=\"x_files/" + name + ".jpg\"></p>";
}

// The folder whose first flush stops the holding commit, and how.
enum class Pause { Stop, Block };
std::string g_holdFolder;
Pause g_holdPause = Pause::Stop;
int g_holdTold = -1, g_holdGo = -1;
bool g_holdReached = false;

// Flushes, but stops the commit at its first flush of the output folder or
// of its companion folder (its files then stand under the names, its
// journal is still there): the test is told through a pipe, and the commit
// stops itself (SIGSTOP) or waits until the test writes to the other pipe.
int HoldingSync(int fd)
{
    char link[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    const std::string path = n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
    if (!g_holdReached && (path == g_holdFolder || path == g_holdFolder + "/x_files")) {
        g_holdReached = true;
        (void)!::write(g_holdTold, "h", 1);
        if (g_holdPause == Pause::Stop) {
            ::raise(SIGSTOP);
        } else {
            char byte = 0;
            (void)!::read(g_holdGo, &byte, 1);
        }
    }
    return ::fsync(fd);
}

// A conversion in another process that replaces the page of `dir` with one
// showing x_files/image2.jpg and holds the folder's turn in the middle of its
// commit, stopped or blocked as `pause` says, when Start returns.
class HoldingProcess {
public:
    bool Start(const ScratchDir& dir, Pause pause)
    {
        int told[2], go[2];
        if (::pipe(told) != 0 || ::pipe(go) != 0)
            return false;
        const std::string folder = fs::canonical(dir.Path()).string();
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0) {
            ::close(told[0]);
            ::close(go[1]);
            int code = 1;
            try {
                VUD::OutputStaging staging("", HtmlNames(dir), true);
                const std::string root(staging.GetFolder().begin(), staging.GetFolder().end());
                WriteFile(root + "x.htm", PageShowing("image2"));
                if (::mkdir((root + "x_files").c_str(), 0700) == 0) {
                    WriteFile(root + "x_files/image2.jpg", "image2-picture");
                    g_holdFolder = folder;
                    g_holdPause = pause;
                    g_holdTold = told[1];
                    g_holdGo = go[0];
                    VUD::Staging::SetSyncCall(&HoldingSync);
                    staging.Commit();
                    code = 0;
                }
            } catch (...) {
            }
            ::_exit(code);
        }
        ::close(told[1]);
        ::close(go[0]);
        m_go = go[1];
        char byte = 0;
        const bool held = ::read(told[0], &byte, 1) == 1;
        ::close(told[0]);
        if (!held)
            return false;
        if (pause == Pause::Stop) {
            int status = 0;
            return ::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
        }
        return true;
    }
    pid_t Pid() const { return m_pid; }
    void Continue() { ::kill(m_pid, SIGCONT); }
    void LetGo() { (void)!::write(m_go, "g", 1); }
    void Kill() { ::kill(m_pid, SIGKILL); }
    // The holder's exit status; -1 when a signal ended it.
    int Wait()
    {
        if (m_pid <= 0)
            return -1;
        int status = 0;
        const pid_t pid = m_pid;
        m_pid = -1;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~HoldingProcess()
    {
        if (m_pid > 0) {
            Kill();
            Wait();
        }
        if (m_go >= 0)
            ::close(m_go);
    }

private:
    pid_t m_pid = -1;
    int m_go = -1;
};

// A commit whose journal flush stalls in this process until the test lets
// it go on.
std::string g_stallPrefix;
std::mutex g_stallLock;
std::condition_variable g_stallChanged;
bool g_stallReached = false, g_stallOpen = false;

int StalledJournalSync(int fd)
{
    char link[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
    const std::string path = n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string();
    if (!g_stallPrefix.empty() && path.rfind(g_stallPrefix, 0) == 0 && path.find("journal") != std::string::npos) {
        std::unique_lock<std::mutex> lock(g_stallLock);
        g_stallReached = true;
        g_stallChanged.notify_all();
        g_stallChanged.wait(lock, [] { return g_stallOpen; });
    }
    return ::fsync(fd);
}

void OpenStall()
{
    const std::lock_guard<std::mutex> lock(g_stallLock);
    g_stallOpen = true;
    g_stallChanged.notify_all();
}

// A commit into a companion folder waits for the turn of the folder for as
// long as the commit holding it lives, whatever that one does: runs,
// stalls in a flush, or is stopped; the machine's speed does not enter.
// While it waits it says so through its monitor, moves nothing and can be
// cancelled. Once the holder is done, continued and done, or killed in the
// middle of its commit, the waiting commit goes ahead: its page stands
// with exactly the pictures it shows, also after the next conversion in
// the folder has taken back whatever a killed commit left.
TEST(OutputStaging, ACommitWaitsForTheTurnAsLongAsItsHolderLives)
{
    enum class Holder { Stopped, Blocked, StalledHere };
    enum class End { Continue, Kill, LetGo, Cancel };
    const struct {
        const char* label;
        Holder holder;
        End end;
    } cases[] = {
        {"another process's commit is stopped, then continued", Holder::Stopped, End::Continue},
        {"another process's commit is stopped, then killed", Holder::Stopped, End::Kill},
        {"another process's commit waits, then is killed", Holder::Blocked, End::Kill},
        {"another process's commit waits, then goes on", Holder::Blocked, End::LetGo},
        {"a commit of this process stalls in its journal flush", Holder::StalledHere, End::LetGo},
        {"the user cancels the waiting commit", Holder::Blocked, End::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        ASSERT_EQ(::mkdir((dir / "x_files").c_str(), 0700), 0);
        WriteFile(dir / "x_files/image1.jpg", "image1-picture");
        WriteFile(dir / "x.htm", PageShowing("image1"));
        auto staging = std::make_unique<VUD::OutputStaging>("", HtmlNames(dir), true);
        StagePageShowing(*staging, "image3");

        HoldingProcess process;
        std::unique_ptr<VUD::OutputStaging> here;
        std::unique_ptr<std::thread> holding;
        if (c.holder == Holder::StalledHere) {
            here = std::make_unique<VUD::OutputStaging>("", HtmlNames(dir), true);
            StagePageShowing(*here, "image2");
            g_stallPrefix = std::string(here->GetFolder().begin(), here->GetFolder().end());
            g_stallReached = g_stallOpen = false;
            VUD::Staging::SetSyncCall(&StalledJournalSync);
            holding = std::make_unique<std::thread>([&] { here->Commit(); });
            std::unique_lock<std::mutex> lock(g_stallLock);
            ASSERT_TRUE(g_stallChanged.wait_for(lock, kHang, [] { return g_stallReached; }))
                << "the holding commit never flushed its journal";
        } else {
            ASSERT_TRUE(process.Start(dir, c.holder == Holder::Stopped ? Pause::Stop : Pause::Block))
                << "the holding conversion did not take the turn";
        }
        // What the holder has put in place so far stays as it is.
        const std::string heldPage = ReadFile(dir / "x.htm");
        const std::vector<std::string> heldPictures = Entries(dir / "x_files");

        TurnMonitor monitor;
        {
            CommitThread commit(*staging, &monitor);
            EXPECT_TRUE(monitor.AwaitNotice()) << "the waiting commit never said that it waits";
            EXPECT_FALSE(commit.Ended()) << "the commit went ahead beside the one holding the turn: "
                                         << commit.Failure();
            EXPECT_EQ(ReadFile(dir / "x.htm"), heldPage);
            EXPECT_EQ(Entries(dir / "x_files"), heldPictures);
            switch (c.end) {
            case End::Continue:
                process.Continue();
                break;
            case End::Kill:
                process.Kill();
                break;
            case End::LetGo:
                if (here)
                    OpenStall();
                else
                    process.LetGo();
                break;
            case End::Cancel:
                monitor.Cancel();
                break;
            }
            const bool ended = commit.AwaitEnd();
            EXPECT_TRUE(ended) << "the commit did not end once the holder was done";
            if (!ended) {
                process.Kill();
                monitor.Cancel();
                OpenStall();
            }
            if (holding)
                holding->join();
            VUD::Staging::SetSyncCall(nullptr);
            g_stallPrefix.clear();
            if (c.end == End::Cancel) {
                EXPECT_EQ(commit.Failure().rfind("ERR_ABORTED", 0), 0u) << commit.Failure();
                process.LetGo();
            } else {
                EXPECT_EQ(commit.Failure(), "");
            }
        }
        EXPECT_EQ(monitor.Shown(), 0) << "the notice of the wait was not hidden";
        const int held = process.Wait();
        if (c.end == End::Continue || (c.end == End::LetGo && !here) || c.end == End::Cancel) {
            EXPECT_EQ(held, 0) << "the holding conversion failed";
        }
        staging.reset();
        here.reset();
        // The next conversion in the folder takes back what a killed
        // commit left.
        VUD::Staging::SweepStale(dir.Path());
        const std::string winner = c.end == End::Cancel ? "image2" : "image3";
        EXPECT_EQ(ReadFile(dir / "x.htm"), PageShowing(winner));
        EXPECT_EQ(Entries(dir / "x_files"), (std::vector<std::string>{winner + ".jpg"}));
        EXPECT_EQ(ReadFile(dir / "x_files/" + winner + ".jpg"), winner + "-picture");
        EXPECT_FALSE(HasStagingFolder(dir.Path()));
    }
}

// The longest wait a program sets ends a commit whose folder's turn a
// stopped commit holds beyond it: with the holder's process and the folder
// named, and nothing moved. The limit lies beyond the ten seconds after
// which a turn held by a stopped process was once no longer waited for.
TEST(OutputStaging, TheLongestWaitSetEndsACommitWithItsHolderNamed)
{
    ScratchDir dir;
    ASSERT_EQ(::mkdir((dir / "x_files").c_str(), 0700), 0);
    WriteFile(dir / "x_files/image1.jpg", "image1-picture");
    WriteFile(dir / "x.htm", PageShowing("image1"));
    auto staging = std::make_unique<VUD::OutputStaging>("", HtmlNames(dir), true);
    StagePageShowing(*staging, "image3");
    HoldingProcess process;
    ASSERT_TRUE(process.Start(dir, Pause::Stop)) << "the holding conversion did not take the turn";
    const std::string heldPage = ReadFile(dir / "x.htm");
    const std::vector<std::string> heldPictures = Entries(dir / "x_files");
    VUD::OutputStaging::SetTurnWaitLimit(std::chrono::seconds(12));
    TurnMonitor monitor;
    std::string failure;
    {
        CommitThread commit(*staging, &monitor);
        EXPECT_TRUE(commit.AwaitEnd()) << "the wait did not end at its limit";
        if (!commit.Ended())
            monitor.Cancel();
        failure = commit.Failure();
    }
    VUD::OutputStaging::SetTurnWaitLimit(std::chrono::milliseconds(0));
    EXPECT_EQ(failure.rfind("ERR_OBJECT_BUSY ", 0), 0u) << failure;
    EXPECT_NE(failure.find("process " + std::to_string(process.Pid())), std::string::npos) << failure;
    EXPECT_NE(failure.find(dir.Path()), std::string::npos) << failure;
    EXPECT_EQ(ReadFile(dir / "x.htm"), heldPage);
    EXPECT_EQ(Entries(dir / "x_files"), heldPictures);
    staging.reset();
    process.Continue();
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_EQ(ReadFile(dir / "x.htm"), PageShowing("image2"));
    EXPECT_EQ(Entries(dir / "x_files"), (std::vector<std::string>{"image2.jpg"}));
    EXPECT_FALSE(HasStagingFolder(dir.Path()));
}

// A flush of the staged files that stalls (a loaded disk) leaves no turn
// held meanwhile: the commits queued behind see nothing change while it
// lasts and would take the holder for one that hangs and go ahead beside it.
// Here the flush of one commit's staged picture waits until the test lets
// it go on; meanwhile the turn is free and a second commit takes it and is
// done. The first then commits onto the second's page.
std::mutex g_gateLock;
std::condition_variable g_gateChanged;
ino_t g_gateInode = 0;
bool g_gateReached = false, g_gateOpen = false;

int GatedSync(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_ino == g_gateInode) {
        std::unique_lock<std::mutex> lock(g_gateLock);
        g_gateReached = true;
        g_gateChanged.notify_all();
        g_gateChanged.wait_for(lock, std::chrono::seconds(60), [] { return g_gateOpen; });
    }
    return ::fsync(fd);
}

TEST(OutputStaging, AStalledFlushOfStagedFilesHoldsNoTurn)
{
    ScratchDir dir;
    ASSERT_EQ(::mkdir((dir / "x_files").c_str(), 0700), 0);
    WriteFile(dir / "x_files/image3.jpg", "old-picture");
    WriteFile(dir / "x.htm", "<p><img src=\"x_files/image3.jpg\"></p>");
    VUD::OutputStaging first("", HtmlNames(dir), true), second("", HtmlNames(dir), true);
    const auto stage = [](const VUD::OutputStaging& staging, const std::string& name) {
        const std::string root(staging.GetFolder().begin(), staging.GetFolder().end());
        WriteFile(root + "x.htm", "<p><img src=\"x_files/" + name + ".jpg\"></p>");
        ASSERT_EQ(::mkdir((root + "x_files").c_str(), 0700), 0);
        WriteFile(root + "x_files/" + name + ".jpg", name + "-picture");
    };
    stage(first, "image1");
    stage(second, "image2");
    const std::string firstRoot(first.GetFolder().begin(), first.GetFolder().end());
    struct stat picture {};
    ASSERT_EQ(::stat((firstRoot + "x_files/image1.jpg").c_str(), &picture), 0);
    g_gateInode = picture.st_ino;
    g_gateReached = g_gateOpen = false;
    VUD::Staging::SetSyncCall(&GatedSync);

    std::string failure;
    std::thread commit([&] {
        try {
            first.Commit();
        } catch (const VUD::Error& error) {
            failure = VUD::GetErrorCodeName(error.Code());
        }
    });
    bool reached = false;
    {
        std::unique_lock<std::mutex> lock(g_gateLock);
        reached = g_gateChanged.wait_for(lock, std::chrono::seconds(30), [] { return g_gateReached; });
    }
    EXPECT_TRUE(reached) << "the staged picture was never flushed";
    // The turn is free while the flush stalls.
    const int probe = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(probe, 0);
    EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0) << "the turn is held across a stalled flush";
    ::close(probe);
    std::string secondFailure;
    try {
        second.Commit();
    } catch (const VUD::Error& error) {
        secondFailure = VUD::GetErrorCodeName(error.Code());
    }
    EXPECT_EQ(secondFailure, "");
    EXPECT_EQ(ReadFile(dir / "x.htm"), "<p><img src=\"x_files/image2.jpg\"></p>");
    EXPECT_EQ(Entries(dir / "x_files"), (std::vector<std::string>{"image2.jpg"}));
    {
        const std::lock_guard<std::mutex> lock(g_gateLock);
        g_gateOpen = true;
    }
    g_gateChanged.notify_all();
    commit.join();
    VUD::Staging::SetSyncCall(nullptr);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadFile(dir / "x.htm"), "<p><img src=\"x_files/image1.jpg\"></p>");
    EXPECT_EQ(Entries(dir / "x_files"), (std::vector<std::string>{"image1.jpg"}));
}

TEST(OutputStaging, StaleStagingFoldersGoWithTheNextStaging)
{
    ScratchDir dir;
    const std::string prefix = VUD::OutputStaging::kPrefix;
    // Killed: its lock file is free.
    const std::string stale = dir / (prefix + "aaaaaa");
    ASSERT_EQ(::mkdir(stale.c_str(), 0700), 0);
    WriteFile(stale + "/" + VUD::OutputStaging::kLockName, "");
    WriteFile(stale + "/x.htm", "partial");
    // Alive: its owner holds the lock.
    const std::string live = dir / (prefix + "bbbbbb");
    ASSERT_EQ(::mkdir(live.c_str(), 0700), 0);
    WriteFile(live + "/" + VUD::OutputStaging::kLockName, "");
    const int held = ::open((live + "/" + VUD::OutputStaging::kLockName).c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // Just made, not locked yet.
    const std::string young = dir / (prefix + "cccccc");
    ASSERT_EQ(::mkdir(young.c_str(), 0700), 0);
    // A user's folder of a similar name is no staging folder of ours.
    const std::string user = dir / ".~vud-notes";
    ASSERT_EQ(::mkdir(user.c_str(), 0700), 0);
    {
        VUD::OutputStaging staging("", {{W(dir / "t.txt"), false}}, false);
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_TRUE(fs::exists(live));
        EXPECT_TRUE(fs::exists(young));
        EXPECT_TRUE(fs::exists(user));
    }
    ::close(held);
    EXPECT_TRUE(fs::exists(live));
}

// Two conversions staging into one folder at the same time: each sweeps
// the folder for stale staging folders as it starts, and must never take
// the other's folder for stale, also in the moment the other has just made
// its lock file. Each side stages again and again and checks that its
// folder is still there and takes a file.
TEST(OutputStaging, ConversionsStagingSideBySideKeepEachOthersFolders)
{
    ScratchDir dir;
    std::atomic<int> lost{0};
    // A staging that cannot be made is a failure of the test, told with its
    // error, not an exception leaving the thread.
    std::mutex failedLock;
    std::string failed;
    const auto run = [&](const std::string& name) {
        for (int k = 0; k < 1500 && lost == 0; ++k) {
            try {
                VUD::OutputStaging staging("", {{W(dir / name), false}}, false);
                const std::string root(staging.GetFolder().begin(), staging.GetFolder().end());
                const int fd = ::open((root + name).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
                if (fd < 0)
                    ++lost;
                else
                    ::close(fd);
            } catch (const VUD::Error& error) {
                const std::lock_guard<std::mutex> hold(failedLock);
                failed = "code " + std::to_string(error.Code()) + ", system error " +
                         std::to_string(error.entries[0].sec) + ": " + error.entries[0].description;
                ++lost;
            }
        }
    };
    std::thread first(run, "a.txt");
    std::thread second(run, "b.txt");
    first.join();
    second.join();
    EXPECT_EQ(failed, "") << "a staging could not be made while another was being made beside it";
    EXPECT_EQ(lost, 0) << "a staging folder went while its conversion was still writing";
    EXPECT_FALSE(HasStagingFolder(dir.Path()));
}

// A thread of the process sweeping the folder without pause, as a busy
// neighbour conversion does under load, never costs another thread the
// staging folder it is making: each is made at the first try or soon after,
// never refused with ENOENT once the retries are spent.
TEST(OutputStaging, ASweepingNeighbourThreadNeverTakesAFolderBeingMade)
{
    ScratchDir dir;
    std::atomic<bool> done{false};
    std::thread sweeper([&] {
        while (!done)
            VUD::Staging::SweepStale(dir.Path());
    });
    int refused = 0;
    std::string last;
    for (int k = 0; k < 3000; ++k) {
        std::string staging, failed;
        int lock = -1;
        VUD::Staging::CreateStep step = VUD::Staging::CreateStep::Folder;
        const int error = VUD::Staging::Create(dir.Path(), &staging, &lock, &step, &failed);
        if (error != 0) {
            ++refused;
            last = std::strerror(error) + (": " + failed);
            continue;
        }
        EXPECT_EQ(VUD::Staging::Remove(staging), 0);
        ::close(lock);
    }
    done = true;
    sweeper.join();
    EXPECT_EQ(refused, 0) << "last: " << last;
    EXPECT_FALSE(HasStagingFolder(dir.Path()));
}

TEST(OutputStaging, TheSourceIsNeverAnOutput)
{
    ScratchDir dir;
    WriteFile(dir / "in.pdf", "%PDF-source");
    ASSERT_EQ(::link((dir / "in.pdf").c_str(), (dir / "hard.pdf").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "in.pdf").c_str(), (dir / "soft.pdf").c_str()), 0);
    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(dir.Path().c_str(), (dir / "sub/up").c_str()), 0);
    const struct {
        std::string output;
        bool source;
    } cases[] = {
        {dir / "in.pdf", true},        {dir / "hard.pdf", true},      {dir / "soft.pdf", true},
        {dir / "sub/../in.pdf", true}, {dir / "sub/up/in.pdf", true}, {dir / "in.pdf.docx", false},
        {dir / "other.pdf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(VUD::IsSourceOutput(dir / "in.pdf", W(c.output)), c.source);
        if (c.source)
            ExpectError(
                [&] {
                    VUD::OutputStaging staging(dir / "in.pdf", {{W(c.output), false}}, true);
                },
                VUD::ERR_WRONG_PARAM, EEXIST, "source");
    }
    // A source that is gone is still named by its canonical path.
    EXPECT_TRUE(VUD::IsSourceOutput(dir / "gone.pdf", W(dir / "sub/../gone.pdf")));
    EXPECT_FALSE(VUD::IsSourceOutput("", W(dir / "in.pdf")));
    // A companion folder that holds the source is never replaced.
    ASSERT_EQ(::mkdir((dir / "x_files").c_str(), 0700), 0);
    WriteFile(dir / "x_files/image1.jpg", "source picture");
    ExpectError([&] { VUD::OutputStaging staging(dir / "x_files/image1.jpg", HtmlNames(dir), true); },
                VUD::ERR_WRONG_PARAM, EEXIST, "x_files");
    EXPECT_EQ(ReadFile(dir / "in.pdf"), "%PDF-source");
}

TEST(OutputStaging, AFolderThatCannotHoldTheStagingIsNamed)
{
    ScratchDir dir;
    ExpectError(
        [&] {
            VUD::OutputStaging staging("", {{W(dir / "none/t.txt"), false}}, false);
        },
        VUD::ERR_FILE_CREATE, ENOENT, "none");
    ExpectError(
        [&] {
            VUD::OutputStaging staging("", {{W(dir / "a.txt"), false}, {W(dir / "s/b.txt"), false}}, false);
        },
        VUD::ERR_WRONG_PARAM, 0, "");
}

// A conversion of the base name "x" into `main` (with a companion folder
// holding `pictures`, each file's text its name and `tag`; with
// `folderFirst` the folder listed before the file) staged and committed
// into `dir`: the error's code name and description, "" for success.
std::string ConvertWithCompanion(const std::string& dir, const std::string& main, const std::string& tag, bool replace,
                                 const std::vector<std::string>& pictures, bool folderFirst = false)
{
    VUD::OutputNameList names = {{W(dir + "/" + main), false}};
    if (!pictures.empty())
        names.insert(folderFirst ? names.begin() : names.end(), {W(dir + "/x_files"), true});
    try {
        VUD::OutputStaging staging("", names, replace);
        const std::string staged(staging.GetFolder().begin(), staging.GetFolder().end());
        WriteFile(staged + main, main + " " + tag);
        if (!pictures.empty() && ::mkdir((staged + "x_files").c_str(), 0700) != 0)
            return "mkdir";
        for (const std::string& picture : pictures)
            WriteFile(staged + "x_files/" + picture, picture + " " + tag);
        staging.Commit();
    } catch (const VUD::Error& error) {
        return std::string(VUD::GetErrorCodeName(error.Code())) + " " +
               (error.count ? error.entries[0].description : std::string());
    }
    return "";
}

// What ConvertWithCompanion puts in place, committed by a writer that takes
// no turn of the folder (as the application's commits and other programs
// do), so that it can run while a commit of the engine holds the turn: the
// main file under its name (replacing only with `replace`), each picture into
// a companion folder that stands (replacing only a file of its name), else
// the companion folder whole.
std::string CommitWithoutTurn(const std::string& dir, const std::string& main, const std::string& tag, bool replace,
                              const std::vector<std::string>& pictures)
{
    std::string staging, failed;
    int lock = -1;
    VUD::Staging::CreateStep made{};
    if (const int error = VUD::Staging::Create(dir, &staging, &lock, &made, &failed))
        return "create " + std::to_string(error);
    WriteFile(staging + "/" + main, main + " " + tag);
    std::vector<VUD::Staging::Move> moves = {{staging + "/" + main, dir + "/" + main, replace}};
    if (!pictures.empty()) {
        ::mkdir((staging + "/x_files").c_str(), 0700);
        for (const std::string& picture : pictures)
            WriteFile(staging + "/x_files/" + picture, picture + " " + tag);
        struct stat there {};
        if (::lstat((dir + "/x_files").c_str(), &there) == 0 && S_ISDIR(there.st_mode))
            for (const std::string& picture : pictures)
                moves.push_back({staging + "/x_files/" + picture, dir + "/x_files/" + picture, true, true});
        else
            moves.push_back({staging + "/x_files", dir + "/x_files", false});
    }
    const int error = VUD::Staging::CommitMoves(staging, moves, nullptr, &failed);
    VUD::Staging::Remove(staging);
    ::close(lock);
    return error == 0 ? std::string() : "commit " + std::to_string(error) + " " + failed;
}

// Every entry under `dir` with its text ("/" for a folder).
std::map<std::string, std::string> Tree(const std::string& dir)
{
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        tree[name] = e.is_directory() && !e.is_symlink() ? "/" : ReadFile(e.path().string());
    }
    return tree;
}

#if defined(__x86_64__)
// Two conversions of one base name committing into one folder, one (in a
// child process, traced) stopped at a step of its commit while the other
// runs whole, and what each leaves (the other is a writer that takes no turn
// of the folder, as the application's commits: two commits of the engine
// with companion folders take turns and never run inside each other): a replacing commit never removes what
// the other put into the shared companion folder, and an undo takes back
// only what its own commit put in place. Each case: what stood there, the
// traced conversion (main file, replace, pictures, folder listed first),
// the step (a rename into a name ending so, at its entry or on its
// successful return), what happens there, and the folder at the end.
TEST(OutputStaging, ConcurrentCommitsKeepEachOthersFiles)
{
    using Act = std::function<void(const std::string& dir, const std::string& renamedTo)>;
    struct Case {
        const char* label;
        std::map<std::string, std::string> before; // name -> text, "/" a folder
        bool replace;
        std::vector<std::string> pictures;
        bool folderFirst;
        const char* stepName; // the end of the rename's new name
        bool onReturn;
        Act act;
        bool fails; // the traced commit fails (what it moved is undone)
        std::map<std::string, std::string> after;
    };
    const auto other = [](const std::string& main, bool replace, std::vector<std::string> pictures) {
        return [=](const std::string& dir, const std::string&) {
            EXPECT_EQ(CommitWithoutTurn(dir, main, "B", replace, pictures), "");
        };
    };
    const Case cases[] = {
        {"replacing, the other's companion folder appears just before this one's",
         {},
         true,
         {"image1.jpg", "wz_jsgraphics.js"},
         false,
         "/x_files",
         false,
         other("x.xml", false, {"image2.jpg", "wz_jsgraphics.js"}),
         false,
         {{"x.htm", "x.htm A"},
          {"x.xml", "x.xml B"},
          {"x_files", "/"},
          {"x_files/image1.jpg", "image1.jpg A"},
          {"x_files/image2.jpg", "image2.jpg B"},
          {"x_files/wz_jsgraphics.js", "wz_jsgraphics.js A"}}},
        {"replacing, the other puts a file into the old companion folder",
         {{"x.htm", "old"}, {"x_files", "/"}, {"x_files/image1.jpg", "old"}, {"x_files/background2.jpg", "old"}},
         true,
         {"image1.jpg"},
         false,
         "/x.htm",
         false,
         other("x.xml", false, {"image7.jpg"}),
         false,
         {{"x.htm", "x.htm A"},
          {"x.xml", "x.xml B"},
          {"x_files", "/"},
          {"x_files/image1.jpg", "image1.jpg A"},
          {"x_files/image7.jpg", "image7.jpg B"}}},
        {"both replacing the old companion folder",
         {{"x_files", "/"}, {"x_files/image1.jpg", "old"}, {"x_files/background2.jpg", "old"}},
         true,
         {"image1.jpg"},
         false,
         "/x.htm",
         false,
         other("x.xml", true, {"image2.jpg"}),
         false,
         {{"x.htm", "x.htm A"},
          {"x.xml", "x.xml B"},
          {"x_files", "/"},
          {"x_files/image1.jpg", "image1.jpg A"},
          {"x_files/image2.jpg", "image2.jpg B"}}},
        {"undone, the other replaced a file this one put into the shared folder",
         {{"x_files", "/"}, {"x_files/mine.txt", "the user's"}},
         false,
         {"image1.jpg", "image2.jpg"},
         false,
         "",
         true,
         [](const std::string& dir, const std::string& renamedTo) {
             const std::string name = renamedTo.substr(renamedTo.rfind('/') + 1);
             EXPECT_EQ(CommitWithoutTurn(dir, "x.xml", "B", false, {name}), "");
             // The traced one's other picture finds its name taken.
             const std::string blocked = name == "image1.jpg" ? "image2.jpg" : "image1.jpg";
             ASSERT_EQ(::mkdir((dir + "/x_files/" + blocked).c_str(), 0700), 0);
         },
         true,
         {}},
        {"undone, the other replaced the file this one replaced",
         {{"x.htm", "old"}, {"x_files", "/"}, {"x_files/image1.jpg", "old"}},
         true,
         {"image1.jpg", "image2.jpg"},
         false,
         "/x.htm",
         true,
         [](const std::string& dir, const std::string&) {
             EXPECT_EQ(ConvertWithCompanion(dir, "x.htm", "B", true, {}), "");
             ASSERT_EQ(::mkdir((dir + "/x_files/image2.jpg").c_str(), 0700), 0);
         },
         true,
         {{"x.htm", "x.htm B"}, {"x_files", "/"}, {"x_files/image1.jpg", "old"}, {"x_files/image2.jpg", "/"}}},
        {"undone, the other joined the companion folder this one made",
         {},
         false,
         {"image1.jpg"},
         true,
         "/x_files",
         true,
         [](const std::string& dir, const std::string&) {
             EXPECT_EQ(CommitWithoutTurn(dir, "x.xml", "B", false, {"image2.jpg"}), "");
             WriteFile(dir + "/x.htm", "the user's");
         },
         true,
         {{"x.htm", "the user's"}, {"x.xml", "x.xml B"}, {"x_files", "/"}, {"x_files/image2.jpg", "image2.jpg B"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        for (const auto& entry : c.before) {
            if (entry.second == "/")
                ASSERT_EQ(::mkdir((dir / entry.first).c_str(), 0700), 0);
            else
                WriteFile(dir / entry.first, entry.second);
        }
        bool reached = false;
        std::string renamedTo;
        const int status = TestSupport::RunTraced(
            [&] {
                const std::string error =
                    ConvertWithCompanion(dir.Path(), "x.htm", "A", c.replace, c.pictures, c.folderFirst);
                if (!error.empty())
                    std::fprintf(stderr, "traced conversion: %s\n", error.c_str());
                return error.empty() ? 0 : 10;
            },
            [&](TestSupport::SyscallStop& stop) {
                if (stop.Number() != SYS_renameat2 || stop.OnReturn() != c.onReturn ||
                    (stop.OnReturn() && stop.Result() != 0))
                    return false;
                const std::string to = stop.StringArg(3);
                const std::string end = c.stepName;
                const bool matches =
                    end.empty() ? to.find("/x_files/") != std::string::npos
                                : to.size() >= end.size() && to.compare(to.size() - end.size(), end.size(), end) == 0;
                if (!matches || to.find(VUD::OutputStaging::kPrefix) != std::string::npos)
                    return false;
                reached = true;
                renamedTo = to;
                c.act(dir.Path(), to);
                return true;
            });
        ASSERT_NE(status, TestSupport::kCannotTrace);
        EXPECT_TRUE(reached) << "the step was never reached";
        EXPECT_EQ(status, c.fails ? 10 : 0);
        std::map<std::string, std::string> after = c.after;
        if (after.empty()) {
            // The case whose end state depends on which picture moved first.
            const std::string name = renamedTo.substr(renamedTo.rfind('/') + 1);
            const std::string blocked = name == "image1.jpg" ? "image2.jpg" : "image1.jpg";
            after = {{"x.xml", "x.xml B"},
                     {"x_files", "/"},
                     {"x_files/mine.txt", "the user's"},
                     {"x_files/" + name, name + " B"},
                     {"x_files/" + blocked, "/"}};
        }
        EXPECT_EQ(Tree(dir.Path()), after);
    }
}
#endif

} // namespace
