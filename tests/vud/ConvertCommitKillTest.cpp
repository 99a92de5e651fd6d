// The engine used alone puts a conversion's outputs in place as a whole set
// or not at all: vudconvert, run under strace, is killed at every rename,
// link, unlink and fsync of its commit (one run per call) for an HTML file
// with its folder, a set of page files and a single file, each replacing the
// set an earlier conversion left. Right after each kill every name holds its
// old or its new bytes; after the next run into the folder (which takes back
// an interrupted commit before anything else) the old set or the new set
// stands whole, and no staging folder is left. A page file's name that was
// free when the run checked and that a user's file takes during the commit
// (slowed by strace) is never replaced, and the run fails.

#include "converter/OutputStaging.h"

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

#ifdef VUDCONVERT_PATH
namespace {

using namespace Corvanta;
using TestSupport::ReadFile;
using TestSupport::ScratchDir;
using TestSupport::WriteFile;
namespace fs = std::filesystem;

const char* const kCalls = "rename,renameat,renameat2,link,linkat,unlink,unlinkat,fsync,fdatasync";

struct Outcome {
    int exitCode = -1;
    bool killed = false; // by SIGKILL (strace passes its tracee's end on)
    std::string output;
};

// The environment of the test with the leak check off: a traced process
// cannot be traced again, which the leak check of a sanitizer build does.
std::vector<std::string> ChildEnvironment()
{
    std::vector<std::string> env;
    std::string asan;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0)
            asan = *e + 13;
        else
            env.emplace_back(*e);
    }
    env.push_back("ASAN_OPTIONS=" + (asan.empty() ? std::string() : asan + ":") + "detect_leaks=0");
    return env;
}

// Starts `args`, its output into the file `out`; -1 when it cannot.
pid_t Spawn(const std::vector<std::string>& args, const std::string& out)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> env = ChildEnvironment();
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

Outcome Finish(pid_t pid, const std::string& out)
{
    Outcome run;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return run;
    run.killed = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                 (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadFile(out);
    return run;
}

Outcome Start(const std::vector<std::string>& args, const std::string& out)
{
    return Finish(Spawn(args, out), out);
}

using Tree = std::map<std::string, std::string>; // path to bytes, folders ending with "/" and holding ""

Tree TreeOf(const std::string& dir, bool withStaging = false)
{
    Tree tree;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), dir).string();
        if (!withStaging && rel.rfind(VUD::Staging::kPrefix, 0) == 0) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory() && !it->is_symlink())
            tree[rel + "/"] = "";
        else
            tree[rel] = ReadFile(it->path().string());
    }
    return tree;
}

std::vector<std::string> StagingFolders(const std::string& dir)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(VUD::Staging::kPrefix, 0) == 0)
            found.push_back(entry.path().string());
    return found;
}

void Plant(const std::string& dir, const Tree& tree)
{
    for (const auto& entry : tree) {
        if (entry.first.back() == '/')
            fs::create_directories(dir + "/" + entry.first);
        else
            WriteFile(dir + "/" + entry.first, entry.second);
    }
}

void Empty(const std::string& dir)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
}

std::string Names(const Tree& tree)
{
    std::string names;
    for (const auto& entry : tree)
        names += entry.first + " ";
    return names;
}

// One traced call: the thread, the call's name, its count among that
// thread's calls of that name (as strace counts for its `when`), the line.
struct Call {
    std::string thread, name;
    int count = 0;
    std::string line;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::vector<Call> ReadLog(const std::string& log)
{
    static const std::regex call("^(\\d+)\\s+([a-z0-9_]+)\\(");
    std::map<std::pair<std::string, std::string>, int> counts;
    std::vector<Call> calls;
    for (const std::string& line : Lines(ReadFile(log))) {
        std::smatch m;
        if (!std::regex_search(line, m, call))
            continue;
        Call c{m[1], m[2], 0, line};
        c.count = ++counts[{c.thread, c.name}];
        calls.push_back(c);
    }
    return calls;
}

// The calls of the commit: from the first flush of an entry of the staging
// folder to the last call naming the staging folder, on the thread that
// commits.
std::vector<Call> CommitCalls(const std::vector<Call>& calls)
{
    const std::regex entry(std::string("^\\d+\\s+fsync\\(\\d+<.*/") +
                           std::regex_replace(VUD::Staging::kPrefix, std::regex("[.~]"), "\\$&") +
                           "[A-Za-z0-9]{6}/[^/>]+>");
    std::size_t first = calls.size(), last = 0;
    std::string thread;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (first == calls.size() && std::regex_search(c.line, entry)) {
            first = i;
            thread = c.thread;
        }
        if (first != calls.size() && c.thread == thread && c.line.find(VUD::Staging::kPrefix) != std::string::npos)
            last = i;
    }
    std::vector<Call> commit;
    for (std::size_t i = first; i < calls.size() && i <= last; ++i)
        if (calls[i].thread == thread)
            commit.push_back(calls[i]);
    return commit;
}

// A traced call without what differs from run to run: the thread, the
// staging folders' random names, descriptor numbers and the result.
std::string Normalized(const std::string& line)
{
    std::string text = std::regex_replace(line, std::regex("^\\d+\\s+"), "");
    text = std::regex_replace(text, std::regex("staging-[A-Za-z0-9]{6}"), "staging-*");
    text = std::regex_replace(text, std::regex("\\b\\d+<"), "<");
    const std::size_t result = text.find(") = ");
    if (result != std::string::npos)
        text = text.substr(0, result);
    const std::size_t unfinished = text.find(" <unfinished");
    if (unfinished != std::string::npos)
        text = text.substr(0, unfinished);
    return text;
}

// A document of `pages` pages, each with a line of words and a small
// picture (so that HTML writes pictures into its folder).
std::string MakePdf(const ScratchDir& dir, const std::string& name, int pages)
{
    std::string ps = "%!PS\n/Helvetica findfont 11 scalefont setfont\n";
    for (int p = 1; p <= pages; ++p)
        ps += "72 700 moveto (Page " + std::to_string(p) +
              " holds some words) show\ngsave 300 400 translate 60 60 scale 4 4 8 [4 0 0 -4 0 4] "
              "{<00ff80c0102030405060708090a0b0c0>} image grestore showpage\n";
    WriteFile(dir / (name + ".ps"), ps);
    if (TestTools::PdfFromPostScript(dir / (name + ".ps"), dir / (name + ".pdf")).status != 0)
        return "";
    return dir / (name + ".pdf");
}

struct KillCase {
    const char* what;
    const char* format;
    std::vector<std::string> options;
    int pages;
    const char* output;
    // An entry of the old set that the new one lacks ("" for none): the
    // commit takes it out with the rest of the old set.
    const char* oldOnly = "";
};

TEST(ConvertCommitKill, AKillAtAnyCallOfTheCommitLeavesTheOldSetOrTheNewSetWhole)
{
    if (!TestTools::HaveProgram("strace"))
        GTEST_SKIP() << "strace is missing (scripts/setup installs it)";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is missing";
    ScratchDir scratch;
    const std::string small = MakePdf(scratch, "small", 1);
    ASSERT_FALSE(small.empty());
    const KillCase cases[] = {
        {"an HTML file and its folder", "html", {}, 2, "out.html"},
        {"an HTML file and its folder holding a picture the new set lacks",
         "html",
         {},
         2,
         "out.html",
         "out_files/image99.jpg"},
        {"page files", "png", {"-r", "10"}, 3, "out"},
        {"a single file", "txt", {}, 2, "out.txt"},
    };
    const std::string out = scratch / "run.out";
    int round = 0;
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = c.format + std::to_string(++round);
        const std::string pdf = MakePdf(scratch, "in-" + tag, c.pages);
        ASSERT_FALSE(pdf.empty());
        const auto convert = [&](const std::string& dir, bool replace) {
            std::vector<std::string> args{VUDCONVERT_PATH};
            if (replace)
                args.push_back("-f");
            args.insert(args.end(), c.options.begin(), c.options.end());
            args.insert(args.end(), {c.format, pdf, dir + "/" + c.output});
            return args;
        };
        // The new set, as a run into an empty folder writes it.
        const std::string fresh = scratch / ("fresh-" + tag);
        fs::create_directories(fresh);
        const Outcome made = Start(convert(fresh, false), out);
        ASSERT_EQ(made.exitCode, 0) << made.output;
        const Tree after = TreeOf(fresh);
        ASSERT_GE(after.size(), std::size_t(1));
        // The old set: the same names, other bytes.
        Tree before = after;
        for (auto& entry : before)
            if (entry.first.back() != '/')
                entry.second = "old " + entry.second.substr(0, 64);
        if (*c.oldOnly)
            before[c.oldOnly] = "old picture of no new name";
        const std::string dir = scratch / ("kill-" + tag);
        Empty(dir);
        Plant(dir, before);

        // Which calls the commit makes.
        const std::string log = scratch / "trace.log";
        std::vector<std::string> traced{"strace", "-f", "-qq", "-y", "-e", std::string("trace=") + kCalls, "-o", log};
        for (const std::string& arg : convert(dir, true))
            traced.push_back(arg);
        const Outcome plain = Start(traced, out);
        ASSERT_EQ(plain.exitCode, 0) << plain.output;
        ASSERT_EQ(TreeOf(dir), after);
        const std::vector<Call> commit = CommitCalls(ReadLog(log));
        ASSERT_GE(commit.size(), std::size_t(3)) << "no commit found in the trace";
        int renames = 0;
        for (const Call& call : commit)
            renames += call.name.rfind("rename", 0) == 0;
        EXPECT_GE(renames, int(after.size() > 2 ? 2 : 1));
        std::set<std::string> commitLines;
        for (const Call& call : commit)
            commitLines.insert(Normalized(call.line));

        int hit = 0, oldSets = 0, newSets = 0;
        for (const Call& call : commit) {
            SCOPED_TRACE(call.line);
            Empty(dir);
            Plant(dir, before);
            const std::string killLog = scratch / "kill.log";
            std::vector<std::string> kill{
                "strace", "-f",
                "-qq",    "-y",
                "-e",     std::string("trace=") + kCalls,
                "-e",     "inject=" + call.name + ":signal=KILL:when=" + std::to_string(call.count),
                "-o",     killLog};
            for (const std::string& arg : convert(dir, true))
                kill.push_back(arg);
            const Outcome killed = Start(kill, out);
            EXPECT_TRUE(killed.killed) << "the run was not killed: " << killed.exitCode << " " << killed.output;
            // Was it this call the kill met? (The call it stopped has no
            // result.)
            bool met = false;
            std::string stopped;
            for (const std::string& line : Lines(ReadFile(killLog)))
                if ((line.size() >= 3 && line.compare(line.size() - 3, 3, "= ?") == 0) ||
                    line.find("<unfinished ...>") != std::string::npos) {
                    stopped += line + "\n";
                    met = met || commitLines.count(Normalized(line)) > 0;
                }
            hit += met;
            if (call.name.rfind("rename", 0) == 0) {
                EXPECT_TRUE(met) << "the kill met another call: " << stopped;
            }
            // Right after the kill: every name holds its old or new bytes.
            for (const auto& entry : TreeOf(dir)) {
                const auto old = before.find(entry.first);
                const auto fresh = after.find(entry.first);
                EXPECT_TRUE((old != before.end() && old->second == entry.second) ||
                            (fresh != after.end() && fresh->second == entry.second))
                    << entry.first << " holds bytes of neither set";
            }
            // The next run into the folder takes back what the kill
            // interrupted before anything else.
            const Outcome next = Start({VUDCONVERT_PATH, "txt", small, dir + "/next.txt"}, out);
            EXPECT_EQ(next.exitCode, 0) << next.output;
            Tree recovered = TreeOf(dir);
            recovered.erase("next.txt");
            const bool isOld = recovered == before, isNew = recovered == after;
            EXPECT_TRUE(isOld || isNew) << "a mix of the sets: " << Names(recovered);
            oldSets += isOld;
            newSets += isNew;
            EXPECT_EQ(StagingFolders(dir), std::vector<std::string>());
        }
        EXPECT_GE(hit * 2, int(commit.size())) << hit << " of " << commit.size() << " kills met their call";
        EXPECT_GE(oldSets, 1);
        EXPECT_GE(newSets, 1) << "a kill after the last move leaves the new set";
    }
}

// A conversion into free names killed at any call of its commit, then run
// again the same way (without -f): the new run first takes back what the
// kill interrupted, before it looks at the names, so it either writes the
// set (the kill left the old state) or finds the new set already whole (the
// kill came after the commit) and refuses it; it never refuses names that a
// later sweep would take back, and no staging folder is left.
TEST(ConvertCommitKill, ARunAfterAKillTakesTheCommitBackBeforeItChecksTheNames)
{
    if (!TestTools::HaveProgram("strace"))
        GTEST_SKIP() << "strace is missing (scripts/setup installs it)";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is missing";
    ScratchDir scratch;
    const std::string pdf = MakePdf(scratch, "in", 2);
    ASSERT_FALSE(pdf.empty());
    const std::string out = scratch / "run.out";
    const std::string dir = scratch / "free";
    Empty(dir);
    const std::vector<std::string> convert{VUDCONVERT_PATH, "html", pdf, dir + "/out.html"};
    const std::string log = scratch / "trace.log";
    std::vector<std::string> traced{"strace", "-f", "-qq", "-y", "-e", std::string("trace=") + kCalls, "-o", log};
    traced.insert(traced.end(), convert.begin(), convert.end());
    ASSERT_EQ(Start(traced, out).exitCode, 0);
    const Tree after = TreeOf(dir);
    const std::vector<Call> commit = CommitCalls(ReadLog(log));
    ASSERT_GE(commit.size(), std::size_t(3)) << "no commit found in the trace";
    int refused = 0, written = 0;
    for (const Call& call : commit) {
        SCOPED_TRACE(call.line);
        Empty(dir);
        std::vector<std::string> kill{"strace",
                                      "-f",
                                      "-qq",
                                      "-e",
                                      std::string("trace=") + kCalls,
                                      "-e",
                                      "inject=" + call.name + ":signal=KILL:when=" + std::to_string(call.count),
                                      "-o",
                                      "/dev/null"};
        kill.insert(kill.end(), convert.begin(), convert.end());
        EXPECT_TRUE(Start(kill, out).killed);
        const Outcome again = Start(convert, out);
        EXPECT_TRUE(again.exitCode == 0 || again.output.find("ERR_FILE_SAVE") != std::string::npos)
            << again.exitCode << " " << again.output;
        refused += again.exitCode != 0;
        written += again.exitCode == 0;
        EXPECT_EQ(TreeOf(dir), after) << Names(TreeOf(dir));
        EXPECT_EQ(StagingFolders(dir), std::vector<std::string>());
    }
    EXPECT_GE(written, 1);
}

// Page files of which only the first stood (the one -f agrees to replace):
// a user's file that appears under the third page's name while the commit
// runs (every rename slowed by strace) is not replaced, the old first page
// stands again, the second page's name stays free, and the run fails.
TEST(ConvertCommitKill, APageNameThatAppearsDuringTheCommitIsNeverReplaced)
{
    if (!TestTools::HaveProgram("strace"))
        GTEST_SKIP() << "strace is missing (scripts/setup installs it)";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is missing";
    ScratchDir scratch;
    const std::string pdf = MakePdf(scratch, "pages", 3);
    ASSERT_FALSE(pdf.empty());
    const std::string out = scratch / "run.out";
    const std::string fresh = scratch / "fresh";
    fs::create_directories(fresh);
    ASSERT_EQ(Start({VUDCONVERT_PATH, "-r", "10", "png", pdf, fresh + "/out"}, out).exitCode, 0);
    std::vector<std::string> pages;
    for (const auto& entry : TreeOf(fresh))
        pages.push_back(entry.first);
    ASSERT_EQ(pages.size(), 3u);
    const std::string dir = scratch / "appearing";
    fs::create_directories(dir);
    WriteFile(dir + "/" + pages[0], "old first page");
    const std::string user = dir + "/" + pages[2];

    const pid_t pid =
        Spawn({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=renameat2", "-e",
               "inject=renameat2:delay_enter=400000", VUDCONVERT_PATH, "-f", "-r", "10", "png", pdf, dir + "/out"},
              out);
    ASSERT_GT(pid, 0);
    // The commit has begun once its journal stands in the staging folder.
    bool planted = false;
    int status = 0;
    bool ended = false;
    while (!planted && !ended) {
        for (const std::string& staging : StagingFolders(dir))
            if (fs::exists(staging + "/.~journal")) {
                WriteFile(user, "the user's own file");
                planted = true;
                break;
            }
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended && !planted)
            ::usleep(2000);
    }
    const Outcome run =
        ended ? Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, false, ReadFile(out)} : Finish(pid, out);
    ASSERT_TRUE(planted) << "the commit was not seen: exit " << run.exitCode << ", " << run.output;
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ERR_FILE_CREATE"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(user), "the user's own file");
    EXPECT_EQ(ReadFile(dir + "/" + pages[0]), "old first page");
    EXPECT_FALSE(fs::exists(dir + "/" + pages[1]));
    EXPECT_EQ(StagingFolders(dir), std::vector<std::string>());
}

// Entries of the user's that look like the system's own leftovers, a day
// old and without this system's lock file, beside the outputs: the engine's
// conversions (each sweeps its folder first) leave every one of them.
TEST(ConvertCommitKill, TheUsersLookalikeEntriesSurviveConversions)
{
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is missing";
    ScratchDir scratch;
    const std::string pdf = MakePdf(scratch, "in", 2);
    ASSERT_FALSE(pdf.empty());
    const std::string dir = scratch / "lookalikes";
    fs::create_directories(dir);
    const std::string prefix = VUD::Staging::kPrefix;
    for (const std::string& folder :
         {std::string(".~vud-staging-mine"), prefix + "mine", prefix + "ABC123", std::string(".~vud-staging-ABC123")}) {
        ASSERT_EQ(::mkdir((dir + "/" + folder).c_str(), 0700), 0);
        WriteFile(dir + "/" + folder + "/mine.txt", "mine");
    }
    // A lock file of another name, and an empty folder of the staging form.
    WriteFile(dir + "/" + prefix + "ABC123/notes.lock", "");
    ASSERT_EQ(::mkdir((dir + "/" + prefix + "Empty1").c_str(), 0700), 0);
    WriteFile(dir + "/.~doc.pdf.ABC123", "the user's hidden file");
    WriteFile(dir + "/.~out.txt.Ab12Cd", "another");
    const std::string out = scratch / "run.out";
    for (const auto& entry : fs::directory_iterator(dir))
        ASSERT_EQ(Start({"touch", "-h", "-d", "1 day ago", entry.path().string()}, out).exitCode, 0);
    const Tree before = TreeOf(dir, true);
    const std::vector<std::vector<std::string>> runs = {
        {"txt", pdf, dir + "/out.txt"}, {"html", pdf, dir + "/out.html"}, {"-r", "10", "png", pdf, dir + "/out"}};
    for (const std::vector<std::string>& run : runs) {
        std::vector<std::string> args{VUDCONVERT_PATH};
        args.insert(args.end(), run.begin(), run.end());
        const Outcome result = Start(args, out);
        EXPECT_EQ(result.exitCode, 0) << result.output;
    }
    const Tree after = TreeOf(dir, true);
    for (const auto& entry : before) {
        const auto found = after.find(entry.first);
        EXPECT_TRUE(found != after.end() && found->second == entry.second) << entry.first;
    }
}

} // namespace
#endif
