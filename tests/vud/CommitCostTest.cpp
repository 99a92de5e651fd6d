// What an output commit pays for: its flushes and journal writes, counted
// through the staging code's flush call, for each kind of set. One file into
// a name that holds nothing commits by its one rename (no journal, the file
// and its folder flushed once each); a set of files, an HTML file with its
// folder and every replacement keep their journal.

#include "converter/Error.h"
#include "converter/OutputStaging.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Corvanta;
using TestSupport::ReadFile;
using TestSupport::ScratchDir;
using TestSupport::WriteFile;
namespace fs = std::filesystem;

namespace {

std::mutex g_lock;
std::vector<std::string> g_flushed; // the path of every descriptor flushed

int CountingSync(int fd)
{
    char path[PATH_MAX + 1] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, PATH_MAX);
    {
        const std::lock_guard<std::mutex> lock(g_lock);
        g_flushed.push_back(n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string("?"));
    }
    return ::fsync(fd);
}

std::wstring W(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

struct Counted {
    std::vector<std::string> flushed;
    int journals = 0;
};

Counted Take()
{
    const std::lock_guard<std::mutex> lock(g_lock);
    Counted counted;
    counted.flushed.swap(g_flushed);
    for (const std::string& path : counted.flushed)
        counted.journals += path.find("/.~journal") != std::string::npos;
    return counted;
}

std::string Joined(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& path : paths)
        text += path + "\n";
    return text;
}

TEST(CommitCost, ACommitJournalsAndFlushesOnlyWhatItProtects)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, bool>> names; // a name, whether a folder (with one picture)
        std::vector<const char*> existing;               // entries standing before (a name ending in "/": a folder)
        bool replace;
        bool journal;
        int maxFlushes; // 0: not bounded
    };
    const Case cases[] = {
        {"a single file into a new name", {{"x.txt", false}}, {}, false, false, 2},
        {"a single file into a free name, replacing agreed", {{"x.txt", false}}, {}, true, false, 2},
        {"a single file beside other files", {{"x.txt", false}}, {"y.txt", "x_files/"}, false, false, 2},
        {"a set of page files into new names", {{"x-1.png", false}, {"x-2.png", false}}, {}, false, true, 0},
        {"an HTML file and its folder into new names", {{"x.htm", false}, {"x_files", true}}, {}, false, true, 0},
        {"a replacement of a single file", {{"x.txt", false}}, {"x.txt"}, true, true, 0},
        {"a replacement of page files", {{"x-1.png", false}, {"x-2.png", false}}, {"x-1.png"}, true, true, 0},
        {"a replacement of an HTML file and its folder",
         {{"x.htm", false}, {"x_files", true}},
         {"x.htm", "x_files/"},
         true,
         true,
         0},
    };
    VUD::Staging::SetSyncCall(&CountingSync);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        for (const char* entry : c.existing) {
            const std::string name = entry;
            if (name.back() == '/') {
                ASSERT_EQ(::mkdir((dir / name).c_str(), 0700), 0);
                WriteFile(dir / (name + "image1.jpg"), "old picture");
            } else {
                WriteFile(dir / name, "old " + name);
            }
        }
        VUD::OutputNameList names;
        for (const auto& name : c.names)
            names.push_back({W(dir / name.first), name.second, std::string(name.first).find(".png") != std::string::npos});
        Take();
        {
            VUD::OutputStaging staging("", names, c.replace);
            const std::string root(staging.GetFolder().begin(), staging.GetFolder().end());
            for (const auto& name : c.names) {
                if (name.second) {
                    ASSERT_EQ(::mkdir((root + name.first).c_str(), 0700), 0);
                    WriteFile(root + name.first + "/image1.jpg", "new picture");
                } else {
                    WriteFile(root + name.first, std::string("new ") + name.first);
                }
            }
            staging.Commit();
        }
        const Counted counted = Take();
        EXPECT_EQ(counted.journals > 0, c.journal) << Joined(counted.flushed);
        if (c.journal) {
            EXPECT_EQ(counted.journals, 1) << "the journal is written once: " << Joined(counted.flushed);
        }
        if (c.maxFlushes > 0) {
            EXPECT_LE(int(counted.flushed.size()), c.maxFlushes) << Joined(counted.flushed);
            // The file, then the folder it now stands in.
            ASSERT_EQ(counted.flushed.size(), 2u) << Joined(counted.flushed);
            EXPECT_NE(counted.flushed[0].find(VUD::Staging::kPrefix), std::string::npos) << counted.flushed[0];
            EXPECT_EQ(fs::path(counted.flushed[1]), fs::canonical(dir.Path())) << counted.flushed[1];
        }
        // What every case leaves: the new set, whole, and nothing of the
        // staging.
        for (const auto& name : c.names) {
            if (name.second)
                EXPECT_EQ(ReadFile(dir / (std::string(name.first) + "/image1.jpg")), "new picture");
            else
                EXPECT_EQ(ReadFile(dir / name.first), std::string("new ") + name.first);
        }
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            EXPECT_NE(entry.path().filename().string().rfind(VUD::Staging::kPrefix, 0), 0u) << entry.path();
    }
    VUD::Staging::SetSyncCall(nullptr);
}

// The name that holds nothing at the check but something at the commit:
// the one rename refuses it (nothing is replaced, nothing journalled), and
// with the replacement agreed for a name that stood, the journalled
// exchange still takes over.
TEST(CommitCost, ASingleFileNeverReplacesWhatAppearsUnderItsName)
{
    ScratchDir dir;
    VUD::Staging::SetSyncCall(&CountingSync);
    Take();
    {
        VUD::OutputStaging staging("", {{W(dir / "x.txt"), false}}, false);
        const std::string root(staging.GetFolder().begin(), staging.GetFolder().end());
        WriteFile(root + "x.txt", "new");
        WriteFile(dir / "x.txt", "the user's");
        EXPECT_THROW(staging.Commit(), VUD::Error);
    }
    EXPECT_EQ(ReadFile(dir / "x.txt"), "the user's");
    EXPECT_EQ(Take().journals, 0);
    VUD::Staging::SetSyncCall(nullptr);
}

} // namespace
