// The records of journalled commits in the user's folder: a commit that a
// process's end cut off (a child ends itself right after a chosen move) is
// taken back by RecoverRecorded from anywhere, without a staging in its
// folder; a record is acted on only for a staging folder of ours, still the
// one recorded, whose owner is gone and whose journal stays in its folder;
// every other record goes and leaves what it names alone.

#include "converter/OutputStaging.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace Corvanta;
using TestSupport::ReadFile;
using TestSupport::ScratchDir;
using TestSupport::WriteFile;
namespace fs = std::filesystem;

namespace {

using Tree = std::map<std::string, std::string>;

Tree TreeOf(const std::string& dir)
{
    Tree tree;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), dir).string();
        if (it->is_directory() && !it->is_symlink())
            tree[rel + "/"] = "";
        else
            tree[rel] = ReadFile(it->path().string());
    }
    return tree;
}

std::vector<std::string> Records(const std::string& user)
{
    std::vector<std::string> names;
    if (fs::exists(user + "/staging-commits"))
        for (const auto& entry : fs::directory_iterator(user + "/staging-commits"))
            names.push_back(entry.path().filename().string());
    return names;
}

// In a child: stages `files` (name to bytes) for `dir`, replacing what
// stands there, and commits them, ending at once (_exit) after move
// `endAfter` (1-based; 0: the commit runs through). Answers the child's
// exit status.
int CommitInChild(const std::string& user, const std::string& dir, const std::map<std::string, std::string>& files,
                  int endAfter)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        VUD::Staging::SetRecordFolder(user);
        std::string staging, failed;
        int lock = -1;
        VUD::Staging::CreateStep step{};
        if (VUD::Staging::Create(dir, &staging, &lock, &step, &failed) != 0)
            ::_exit(3);
        std::vector<VUD::Staging::Move> moves;
        for (const auto& file : files) {
            WriteFile(staging + "/" + file.first, file.second);
            moves.push_back({staging + "/" + file.first, dir + "/" + file.first, true});
        }
        int moved = 0;
        const int error = VUD::Staging::CommitMoves(
            staging, moves,
            [&](bool renamed, const std::string&) {
                if (renamed && ++moved == endAfter)
                    ::_exit(9);
            },
            &failed);
        ::_exit(error == 0 ? 0 : 4);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommitRecords, ARecordedCommitCutOffIsTakenBackAtTheNextStart)
{
    ScratchDir scratch;
    const std::string user = scratch / "user";
    const std::string dir = scratch / "out";
    fs::create_directories(user);
    fs::create_directories(dir);
    const std::map<std::string, std::string> fresh = {{"a-1.png", "new 1"}, {"a-2.png", "new 2"}, {"a-3.png", "new 3"}};
    Tree before;
    for (const auto& file : fresh) {
        WriteFile(dir + "/" + file.first, "old " + file.first);
        before[file.first] = "old " + file.first;
    }
    for (int end = 1; end <= 3; ++end) {
        SCOPED_TRACE("ended after move " + std::to_string(end));
        ASSERT_EQ(CommitInChild(user, dir, fresh, end), 9);
        EXPECT_NE(TreeOf(dir), before) << "the child ended before its first move";
        EXPECT_EQ(Records(user).size(), 1u);
        // Taken back from here, no staging in that folder.
        VUD::Staging::SetRecordFolder(user);
        VUD::Staging::RecoverRecorded();
        VUD::Staging::SetRecordFolder("");
        EXPECT_EQ(TreeOf(dir), before);
        EXPECT_EQ(Records(user), std::vector<std::string>());
    }
    // A commit that runs through leaves no record.
    ASSERT_EQ(CommitInChild(user, dir, fresh, 0), 0);
    EXPECT_EQ(Records(user), std::vector<std::string>());
    EXPECT_EQ(ReadFile(dir + "/a-2.png"), "new 2");
    // The records folder and each record are the user's alone.
    struct stat info {};
    ASSERT_EQ(::stat((user + "/staging-commits").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(CommitRecords, OnlyARecordOfOurOwnInterruptedCommitIsActedOn)
{
    ScratchDir scratch;
    const std::string user = scratch / "user";
    fs::create_directories(user);
    const std::map<std::string, std::string> fresh = {{"b.htm", "new page"}, {"c.htm", "new other"}};
    // A real interrupted commit, its staging folder then altered per case.
    const auto interrupted = [&](const std::string& dir, std::string& staging, std::string& record) {
        fs::create_directories(dir);
        for (const auto& file : fresh)
            WriteFile(dir + "/" + file.first, "old");
        if (CommitInChild(user, dir, fresh, 1) != 9)
            return false;
        const std::vector<std::string> records = Records(user);
        if (records.size() != 1)
            return false;
        record = user + "/staging-commits/" + records[0];
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().rfind(VUD::Staging::kPrefix, 0) == 0)
                staging = entry.path().string();
        return !staging.empty();
    };
    struct Case {
        const char* what;
        // Alters the record or what it names; answers a descriptor to close
        // after the recovery (-1 for none).
        std::function<int(const std::string& staging, const std::string& record)> alter;
        bool takenBack;
        bool recordStays;
    };
    const Case cases[] = {
        {"as the commit left it", [](const std::string&, const std::string&) { return -1; }, true, false},
        {"its owner still runs (the lock is held)",
         [](const std::string& staging, const std::string&) {
             const int fd = ::open((staging + "/" + VUD::Staging::kLockName).c_str(), O_RDONLY);
             ::flock(fd, LOCK_EX);
             return fd;
         },
         false, true},
        {"the folder was put in place of the one recorded",
         [](const std::string& staging, const std::string&) {
             fs::rename(staging, staging + ".moved");
             fs::create_directory(staging);
             ::chmod(staging.c_str(), 0700);
             for (const auto& entry : fs::directory_iterator(staging + ".moved"))
                 fs::copy(entry.path(), staging + "/" + entry.path().filename().string());
             fs::remove_all(staging + ".moved");
             return -1;
         },
         false, false},
        {"the journal is gone", [](const std::string& staging, const std::string&) {
             fs::remove(staging + "/.~journal");
             return -1;
         },
         false, false},
        {"the record names a folder not of our naming",
         [](const std::string& staging, const std::string& record) {
             const std::string other = fs::path(staging).parent_path().string() + "/user-folder";
             fs::rename(staging, other);
             std::string text = ReadFile(record);
             text.replace(text.rfind(staging), staging.size(), other);
             WriteFile(record, text);
             return -1;
         },
         false, false},
        {"the record is no record", [](const std::string&, const std::string& record) {
             WriteFile(record, "rm -rf /\n");
             return -1;
         },
         false, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = scratch / ("out" + std::to_string(++round));
        std::string staging, record;
        ASSERT_TRUE(interrupted(dir, staging, record));
        const int held = c.alter(staging, record);
        const Tree altered = TreeOf(dir);
        VUD::Staging::SetRecordFolder(user);
        VUD::Staging::RecoverRecorded();
        VUD::Staging::SetRecordFolder("");
        if (held >= 0)
            ::close(held);
        if (c.takenBack) {
            EXPECT_EQ(TreeOf(dir), (Tree{{"b.htm", "old"}, {"c.htm", "old"}}));
        } else {
            EXPECT_EQ(TreeOf(dir), altered) << "something was touched";
        }
        EXPECT_EQ(fs::exists(record), c.recordStays);
        fs::remove(record);
    }
}

} // namespace
