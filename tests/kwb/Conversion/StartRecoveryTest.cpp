// An output commit that a kill cut off is put back at the next start of any
// of the system's programs, not only by the next conversion into its folder.
// vudconvert, under strace, replaces an HTML file with its folder and a set
// of page files and is killed at each rename of its commit; then one of
// vudconvert (with no arguments), kwbconvert (converting into another
// folder), folivex and printrelay is started with the same user folder and
// never touches the killed run's folder: once the program has set up its
// handling of the end signal (before its first window or output) the old
// set stands whole again there. A kill while a staging folder's lock file is
// being put in place leaves nothing that the next run into that folder does
// not remove.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include "KWB/Model/StagedOutput.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#if defined(VUDCONVERT_PATH) && defined(KWBCONVERT_PATH)
namespace {

using namespace Corvanta;
using TestSupport::ReadFile;
using TestSupport::ScratchDir;
using TestSupport::WriteFile;
namespace fs = std::filesystem;

using Tree = std::map<std::string, std::string>; // folders end with "/"

Tree TreeOf(const std::string& dir)
{
    const std::string prefix = KWB::StagedOutput::StagingPrefix();
    Tree tree;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), dir).string();
        if (rel.rfind(prefix, 0) == 0) {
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
        if (entry.path().filename().string().rfind(KWB::StagedOutput::StagingPrefix(), 0) == 0)
            found.push_back(entry.path().filename().string());
    return found;
}

void Plant(const std::string& dir, const Tree& tree)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& entry : tree) {
        if (entry.first.back() == '/')
            fs::create_directories(dir + "/" + entry.first);
        else
            WriteFile(dir + "/" + entry.first, entry.second);
    }
}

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

QStringList Args(const std::vector<std::string>& args)
{
    QStringList list;
    for (const std::string& arg : args)
        list << QString::fromStdString(arg);
    return list;
}

// Whether the process has a handler of its own for SIGTERM.
bool CatchesTerm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask >> (SIGTERM - 1) & 1) != 0;
        }
    return false;
}

class StartRecovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_user = m_scratch / "user";
        m_home = m_scratch / "home";
        m_runtime = m_scratch / "runtime";
        m_spool = m_scratch / "spool";
        for (const std::string& dir : {m_user, m_home, m_runtime, m_spool})
            fs::create_directories(dir);
        ::chmod(m_runtime.c_str(), 0700);
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVANTA_USER_DATA_DIR"), QString::fromStdString(m_user));
        env.insert(QStringLiteral("HOME"), QString::fromStdString(m_home));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(m_runtime));
        env.insert(QStringLiteral("CORVPCR3_SPOOL_DIR"), QString::fromStdString(m_spool));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A traced process cannot be traced again, which the leak check of a
        // sanitizer build does.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        return env;
    }

    // Runs `args` to its end; its exit code, or -9 when a signal ended it.
    int Run(const std::vector<std::string>& args, QByteArray* out = nullptr) const
    {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        QStringList list = Args(args);
        const QString program = list.takeFirst();
        process.start(program, list);
        if (!process.waitForFinished(600000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        if (out)
            *out = process.readAll();
        const bool killed = process.exitStatus() == QProcess::CrashExit || process.exitCode() == 128 + SIGKILL;
        return killed ? -9 : process.exitCode();
    }

    // Starts `program` with `args`; once it catches the end signal (or has
    // ended), `check` looks at the folders, and the program is told to end.
    void StartAndCheck(const std::string& program, const QStringList& args, const std::function<void()>& check) const
    {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QString::fromStdString(program), args);
        ASSERT_TRUE(process.waitForStarted()) << program;
        const qint64 pid = process.processId();
        QElapsedTimer timer;
        timer.start();
        while (process.state() != QProcess::NotRunning && !process.waitForFinished(0) && !CatchesTerm(pid) &&
               timer.elapsed() < 300000)
            QThread::msleep(10);
        check();
        if (process.state() != QProcess::NotRunning) {
            ::kill(pid_t(pid), SIGTERM);
            if (!process.waitForFinished(120000)) {
                process.kill();
                process.waitForFinished();
            }
        }
    }

    ScratchDir m_scratch;
    std::string m_user, m_home, m_runtime, m_spool;
};

struct Traced {
    std::string thread, name, line;
    int count = 0;
};

// The renames of the commit of the staging folder in strace's log `log`:
// the calls of the thread that flushes the first staged entry, counted per
// thread and name as strace counts for its `when`.
std::vector<Traced> CommitRenames(const std::string& log)
{
    const std::string prefix = KWB::StagedOutput::StagingPrefix();
    static const QRegularExpression call(QStringLiteral("^(\\d+)\\s+([a-z0-9_]+)\\("));
    std::map<std::pair<std::string, std::string>, int> counts;
    std::vector<Traced> calls;
    std::string thread;
    for (const QByteArray& raw : QByteArray::fromStdString(ReadFile(log)).split('\n')) {
        const QRegularExpressionMatch m = call.match(QString::fromUtf8(raw));
        if (!m.hasMatch())
            continue;
        Traced c{m.captured(1).toStdString(), m.captured(2).toStdString(), raw.toStdString()};
        c.count = ++counts[{c.thread, c.name}];
        if (thread.empty() && c.name == "fsync" && c.line.find(prefix) != std::string::npos)
            thread = c.thread;
        if (!thread.empty() && c.thread == thread && c.name.rfind("rename", 0) == 0 &&
            c.line.find(prefix) != std::string::npos)
            calls.push_back(c);
    }
    return calls;
}

TEST_F(StartRecovery, EveryProgramPutsBackACommitAKillCutOffBeforeItsFirstWindow)
{
    if (!TestTools::HaveProgram("strace"))
        GTEST_SKIP() << "strace is missing (scripts/setup installs it)";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is missing";
    const std::string small = MakePdf(m_scratch, "small", 1);
    ASSERT_FALSE(small.empty());
    struct Case {
        const char* what;
        std::vector<std::string> options;
        int pages;
        const char* output;
    };
    const Case cases[] = {
        {"an HTML file and its folder", {"html"}, 2, "out.html"},
        {"page files", {"-r", "10", "png"}, 3, "out"},
    };
    const std::string other = m_scratch / "other";
    fs::create_directories(other);
    struct Program {
        const char* name;
        std::string path;
        QStringList args;
    };
    const std::vector<Program> programs = {
        {"vudconvert", VUDCONVERT_PATH, {}},
        {"kwbconvert", KWBCONVERT_PATH, Args({"-f", "txt", small, other + "/small.txt"})},
        {"folivex", FOLIVEX_PATH, {}},
        {"printrelay", PRINTRELAY_PATH, {}},
    };
    std::map<std::string, int> started;
    std::size_t next = 0;
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pdf = MakePdf(m_scratch, "in" + std::to_string(++round), c.pages);
        ASSERT_FALSE(pdf.empty());
        const auto convert = [&](const std::string& dir) {
            std::vector<std::string> args{VUDCONVERT_PATH, "-f"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            args.insert(args.end(), {pdf, dir + "/" + c.output});
            return args;
        };
        const std::string dir = m_scratch / ("kill" + std::to_string(round));
        fs::create_directories(dir);
        ASSERT_EQ(Run(convert(dir)), 0);
        const Tree after = TreeOf(dir);
        Tree before = after;
        for (auto& entry : before)
            if (entry.first.back() != '/')
                entry.second = "old " + entry.second.substr(0, 32);
        Plant(dir, before);
        const std::string log = m_scratch / "trace.log";
        std::vector<std::string> traced{"strace", "-f", "-qq", "-y", "-e", "trace=fsync,rename,renameat,renameat2",
                                        "-o", log};
        for (const std::string& arg : convert(dir))
            traced.push_back(arg);
        ASSERT_EQ(Run(traced), 0);
        ASSERT_EQ(TreeOf(dir), after);
        const std::vector<Traced> renames = CommitRenames(log);
        ASSERT_GE(renames.size(), std::size_t(2)) << "no commit found in the trace";
        for (const Traced& rename : renames) {
            SCOPED_TRACE(rename.line);
            Plant(dir, before);
            std::vector<std::string> kill{"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                          "trace=fsync,rename,renameat,renameat2", "-e",
                                          "inject=" + rename.name + ":signal=KILL:when=" + std::to_string(rename.count)};
            for (const std::string& arg : convert(dir))
                kill.push_back(arg);
            ASSERT_EQ(Run(kill), -9);
            const bool mixed = TreeOf(dir) != before;
            const Program& program = programs[next++ % programs.size()];
            SCOPED_TRACE(program.name);
            ++started[program.name];
            StartAndCheck(program.path, program.args, [&] {
                // The program has not gone near that folder: its start put
                // the old set back.
                EXPECT_EQ(TreeOf(dir), before) << (mixed ? "mixed by the kill" : "");
                EXPECT_EQ(StagingFolders(dir), std::vector<std::string>());
            });
            EXPECT_FALSE(fs::exists(other + "/" + c.output));
        }
    }
    for (const Program& program : programs)
        EXPECT_GE(started[program.name], 1) << program.name << " was never started after a kill";
    // Every record went with its commit.
    EXPECT_TRUE(!fs::exists(m_user + "/staging-commits") || fs::is_empty(m_user + "/staging-commits"));
}

TEST_F(StartRecovery, AKillWhileTheLockFileIsPutInPlaceLeavesNothingAfterTheNextRun)
{
    if (!TestTools::HaveProgram("strace"))
        GTEST_SKIP() << "strace is missing (scripts/setup installs it)";
    if (!TestTools::HaveProgram("gs"))
        GTEST_SKIP() << "Ghostscript is missing";
    const std::string pdf = MakePdf(m_scratch, "in", 1);
    ASSERT_FALSE(pdf.empty());
    const std::string dir = m_scratch / "lock";
    const std::string prefix = KWB::StagedOutput::StagingPrefix();
    const std::string calls = "mkdir,openat,flock,write,linkat,rename,renameat,renameat2,fchmod";
    // Which calls the making of the staging folder is: the first of each
    // kind on a staging folder's path, counted as strace counts for `when`.
    Plant(dir, {});
    // A first run sets up what every later run finds made (the font index).
    ASSERT_EQ(Run({VUDCONVERT_PATH, "txt", pdf, m_scratch / "warm.txt"}), 0);
    const std::string log = m_scratch / "make.log";
    ASSERT_EQ(Run({"strace", "-f", "-qq", "-y", "-o", log, "-e", "trace=" + calls, VUDCONVERT_PATH, "txt", pdf,
                   dir + "/out.txt"}),
              0);
    static const QRegularExpression line(QStringLiteral("^(\\d+)\\s+([a-z0-9_]+)\\("));
    std::map<std::pair<std::string, std::string>, int> counts;
    std::map<std::string, int> first; // a call's name to its count at the first making
    for (const QByteArray& raw : QByteArray::fromStdString(ReadFile(log)).split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        if (!m.hasMatch())
            continue;
        const std::string name = m.captured(2).toStdString();
        const int count = ++counts[{m.captured(1).toStdString(), name}];
        if (raw.toStdString().find(prefix) != std::string::npos && !first.count(name))
            first[name] = count;
        if (name == "fchmod" && raw.toStdString().find(prefix) != std::string::npos)
            break; // the folder stands, locked
    }
    ASSERT_TRUE(first.count("mkdir")) << ReadFile(log);
    ASSERT_TRUE(first.count("linkat") || first.count("rename") || first.count("renameat") || first.count("renameat2"))
        << "the lock file is not put in place: " << ReadFile(log);
    for (const auto& call : first) {
        SCOPED_TRACE(call.first);
        Plant(dir, {});
        const int code =
            Run({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call.first, "-e",
                 "inject=" + call.first + ":signal=KILL:when=" + std::to_string(call.second), VUDCONVERT_PATH, "txt",
                 pdf, dir + "/out.txt"});
        EXPECT_EQ(code, -9);
        const std::vector<std::string> left = StagingFolders(dir);
        ASSERT_EQ(Run({VUDCONVERT_PATH, "txt", pdf, dir + "/next.txt"}), 0);
        EXPECT_EQ(StagingFolders(dir), std::vector<std::string>()) << left.size() << " left by the kill";
        EXPECT_TRUE(fs::exists(dir + "/next.txt"));
        EXPECT_FALSE(fs::exists(dir + "/out.txt"));
    }
}

} // namespace
#endif
