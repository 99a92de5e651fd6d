// A conversion's outputs replace the ones standing as a whole set or not at
// all: kwbconvert, run under strace, is killed at every rename, link, unlink
// and fsync of its commit (one run per call) for an HTML file with its
// folder, a set of page files and a single file, each replacing the set an
// earlier conversion left. Right after each kill every name holds its old or
// its new bytes; after the next run into the folder (which takes back an
// interrupted commit first) the old set or the new set stands whole, and no
// staging folder is left. A name that was not agreed and appears during a
// slowed commit is never replaced, and the run says so.
#include "kwb/Conversion/ConversionAnswers.h"
#include "kwb/Conversion/ConversionSupport.h"
#include "kwb/Shell/ShellFixtures.h"

#include "KWB/Model/StagedOutput.h"

#include "DOD/IO/ReplacementFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <ctime>
#include <map>

#ifdef KWBCONVERT_PATH
namespace Corvanta {
namespace KWBTest {
namespace {

const char* const kCalls = "rename,renameat,renameat2,link,linkat,unlink,unlinkat,fsync,fdatasync";

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The tree without the staging folders and what is in them.
QMap<QString, QByteArray> UserTree(const QString& dir)
{
    QMap<QString, QByteArray> tree = Tree(dir);
    const QString prefix = QLatin1String(KWB::StagedOutput::StagingPrefix());
    for (auto it = tree.begin(); it != tree.end();)
        it = it.key().startsWith(prefix) ? tree.erase(it) : std::next(it);
    return tree;
}

QStringList StagingFolders(const QString& dir)
{
    return Entries(dir).filter(QLatin1String(KWB::StagedOutput::StagingPrefix()));
}

// Lays `tree` (as Tree gives it) into the empty folder `dir`.
bool Plant(const QString& dir, const QMap<QString, QByteArray>& tree)
{
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        const QString path = QDir(dir).filePath(it.key());
        if (it.key().endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(path))
                return false;
        } else if (!QDir().mkpath(QFileInfo(path).path()) || !WriteBytes(path, it.value())) {
            return false;
        }
    }
    return true;
}

bool Empty(const QString& dir)
{
    QDir folder(dir);
    return folder.removeRecursively() && QDir().mkpath(dir);
}

struct Outcome {
    int exitCode = -1;
    bool killed = false; // by a signal (strace passes its tracee's end on)
    QByteArray out;
};

// A traced call without what differs from run to run: the thread, the
// staging folders' random names, descriptor numbers and the result.
QString Normalized(QString line)
{
    line.remove(QRegularExpression(QStringLiteral("^\\d+\\s+")));
    line.replace(QRegularExpression(QStringLiteral("staging-[A-Za-z0-9]{6}")), QStringLiteral("staging-*"));
    line.replace(QRegularExpression(QStringLiteral("\\b\\d+<")), QStringLiteral("<"));
    return line.section(QStringLiteral(") = "), 0, 0).section(QStringLiteral(" <unfinished"), 0, 0);
}

Outcome Start(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A traced process cannot be traced again: the leak check of a
    // sanitizer build, which stops the process that way, stays off.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(program, args);
    Outcome run;
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.out = process.readAllStandardOutput();
    run.exitCode = process.exitCode();
    run.killed = process.exitStatus() == QProcess::CrashExit || run.exitCode == 128 + SIGKILL;
    return run;
}

// One traced call: the thread, the call's name, its count among that
// thread's calls of that name, and the line strace wrote.
struct Call {
    QString thread, name;
    int count = 0;
    QString line;
};

// The calls of kCalls in strace's log (-f: every line starts with the
// thread), counted per thread and name as strace counts for its `when`.
std::vector<Call> ReadLog(const QString& log)
{
    QFile file(log);
    std::vector<Call> calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    std::map<std::pair<QString, QString>, int> counts;
    static const QRegularExpression line(QStringLiteral("^(\\d+)\\s+([a-z0-9_]+)\\("));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(raw);
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        Call call{m.captured(1), m.captured(2), 0, text};
        call.count = ++counts[{call.thread, call.name}];
        calls.push_back(call);
    }
    return calls;
}

// The calls of the commit: from the first flush of an entry of the staging
// folder to the last call that names the staging folder, on the thread that
// commits.
std::vector<Call> CommitCalls(const std::vector<Call>& calls)
{
    const QString prefix = QLatin1String(KWB::StagedOutput::StagingPrefix());
    static const QRegularExpression entry(QStringLiteral("^fsync\\(\\d+<.*/") + QRegularExpression::escape(prefix) +
                                          QStringLiteral("[A-Za-z0-9]{6}/[^/>]+>"));
    std::size_t first = calls.size(), last = 0;
    QString thread;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        const QString call = c.line.section(QRegularExpression(QStringLiteral("^\\d+\\s+")), 1);
        if (first == calls.size() && entry.match(call).hasMatch()) {
            first = i;
            thread = c.thread;
        }
        if (first != calls.size() && c.thread == thread && c.line.contains(prefix))
            last = i;
    }
    std::vector<Call> commit;
    for (std::size_t i = first; i < calls.size() && i <= last; ++i)
        if (calls[i].thread == thread)
            commit.push_back(calls[i]);
    return commit;
}

class CommitKillTest : public DocumentTest {};

struct KillCase {
    const char* what;
    const char* format;
    int pages;
    const char* output;
};

TEST_F(CommitKillTest, AKillAtAnyCallOfTheCommitLeavesTheOldSetOrTheNewSetWhole)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is missing (scripts/setup installs it)";
    const QString small = SeveralPagesPdf(1);
    if (small.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const KillCase cases[] = {
        {"an HTML file and its folder", "html", 2, "out.html"},
        {"page files", "png", 3, "out.png"},
        {"a single file", "txt", 2, "out.txt"},
    };
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = SeveralPagesPdf(c.pages);
        // The new set, as a run into an empty folder writes it.
        const QString fresh = NewFolder(QStringLiteral("fresh-") + QLatin1String(c.format));
        ASSERT_EQ(Start(QStringLiteral(KWBCONVERT_PATH),
                        {QLatin1String(c.format), pdf, QDir(fresh).filePath(QLatin1String(c.output))})
                      .exitCode,
                  0);
        const QMap<QString, QByteArray> after = Tree(fresh);
        ASSERT_GE(after.size(), 1);
        // The old set: the same names, other bytes.
        QMap<QString, QByteArray> before = after;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!it.key().endsWith(QLatin1Char('/')))
                it.value() = "old " + it.value().left(64);
        const QString dir = NewFolder(QStringLiteral("kill-") + QLatin1String(c.format));
        ASSERT_TRUE(Plant(dir, before));
        const QStringList convert{QStringLiteral(KWBCONVERT_PATH), QStringLiteral("-f"), QLatin1String(c.format), pdf,
                                  QDir(dir).filePath(QLatin1String(c.output))};

        // Which calls the commit makes.
        const QString log = QDir(scratch.path()).filePath(QStringLiteral("trace.log"));
        Outcome traced = Start(
            strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-e"),
                                QStringLiteral("trace=") + QLatin1String(kCalls), QStringLiteral("-o"), log} +
                        convert);
        ASSERT_EQ(traced.exitCode, 0) << traced.out.constData();
        ASSERT_EQ(UserTree(dir), after);
        const std::vector<Call> commit = CommitCalls(ReadLog(log));
        ASSERT_GE(commit.size(), std::size_t(3)) << "no commit found in the trace";
        int renames = 0;
        for (const Call& call : commit)
            renames += call.name.startsWith(QLatin1String("rename"));
        EXPECT_GE(renames, int(after.size() > 2 ? 2 : 1));

        // The commit's calls as any run makes them (the order of the entries
        // may differ from run to run).
        QSet<QString> commitLines;
        for (const Call& call : commit)
            commitLines.insert(Normalized(call.line));
        int hit = 0, oldSets = 0, newSets = 0;
        for (const Call& call : commit) {
            SCOPED_TRACE(call.line.toStdString());
            ASSERT_TRUE(Empty(dir));
            ASSERT_TRUE(Plant(dir, before));
            const QString killLog = QDir(scratch.path()).filePath(QStringLiteral("kill.log"));
            const Outcome killed = Start(
                strace,
                QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"), QStringLiteral("-e"),
                            QStringLiteral("trace=") + QLatin1String(kCalls), QStringLiteral("-e"),
                            QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call.name).arg(call.count),
                            QStringLiteral("-o"), killLog} +
                    convert);
            // Was it this call the kill met? (Another thread's call of the
            // same count could come first: the kill is then earlier.)
            EXPECT_TRUE(killed.killed) << "the run was not killed";
            QFile killedLog(killLog);
            bool met = false;
            QString stopped;
            if (killedLog.open(QIODevice::ReadOnly))
                for (const QByteArray& raw : killedLog.readAll().split('\n'))
                    // The call the kill stopped has no result.
                    if (raw.endsWith("= ?") || raw.contains("<unfinished ...>")) {
                        stopped += QString::fromUtf8(raw) + QLatin1Char('\n');
                        met = met || commitLines.contains(Normalized(QString::fromUtf8(raw)));
                    }
            hit += met;
            // Only the committing thread renames: those kills meet a call
            // of the commit. (Other threads remove and flush files too, the main
            // thread those of earlier runs at its start, so a kill at an
            // early unlink or fsync may meet one of theirs first.)
            if (call.name.startsWith(QLatin1String("rename"))) {
                EXPECT_TRUE(met) << "the kill met another call: " << stopped.toStdString();
            }
            // Right after the kill: every name holds its old or new bytes.
            const QMap<QString, QByteArray> now = UserTree(dir);
            for (auto it = now.cbegin(); it != now.cend(); ++it)
                EXPECT_TRUE(before.value(it.key()) == it.value() || after.value(it.key()) == it.value())
                    << it.key().toStdString() << " holds bytes of neither set";
            // The next run into the folder takes back what the kill
            // interrupted before anything else.
            const Outcome next = Start(QStringLiteral(KWBCONVERT_PATH),
                                       {QStringLiteral("txt"), small, QDir(dir).filePath(QStringLiteral("next.txt"))});
            EXPECT_EQ(next.exitCode, 0);
            QMap<QString, QByteArray> recovered = UserTree(dir);
            recovered.remove(QStringLiteral("next.txt"));
            const bool isOld = recovered == before, isNew = recovered == after;
            EXPECT_TRUE(isOld || isNew) << "a mix of the sets: "
                                        << QStringList(recovered.keys()).join(QLatin1Char(' ')).toStdString();
            oldSets += isOld;
            newSets += isNew;
            EXPECT_EQ(StagingFolders(dir), QStringList());
        }
        EXPECT_GE(hit * 2, int(commit.size())) << hit << " of " << commit.size() << " kills met their call";
        EXPECT_GE(oldSets, 1);
        EXPECT_GE(newSets, 1) << "a kill after the last move leaves the new set";
    }
}

// A conversion into free names killed at any call of its commit, then run
// again the same way (without -f): the new run takes back what the kill
// interrupted before it looks at the names, so it either writes the set or
// finds the new set already whole (the kill came after the commit) and
// refuses it; it never refuses names that a later sweep would take back,
// and no staging folder is left.
TEST_F(CommitKillTest, ARunAfterAKillTakesTheCommitBackBeforeItChecksTheNames)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is missing (scripts/setup installs it)";
    const QString pdf = SeveralPagesPdf(2);
    if (pdf.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString dir = NewFolder(QStringLiteral("free"));
    const QStringList convert{QStringLiteral("html"), pdf, QDir(dir).filePath(QStringLiteral("out.html"))};
    const QString log = QDir(scratch.path()).filePath(QStringLiteral("trace.log"));
    ASSERT_EQ(Start(strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"),
                                        QStringLiteral("-e"), QStringLiteral("trace=") + QLatin1String(kCalls),
                                        QStringLiteral("-o"), log, QStringLiteral(KWBCONVERT_PATH)} +
                                convert)
                  .exitCode,
              0);
    const QMap<QString, QByteArray> after = UserTree(dir);
    const std::vector<Call> commit = CommitCalls(ReadLog(log));
    ASSERT_GE(commit.size(), std::size_t(3)) << "no commit found in the trace";
    int written = 0;
    for (const Call& call : commit) {
        SCOPED_TRACE(call.line.toStdString());
        ASSERT_TRUE(Empty(dir));
        const Outcome killed = Start(
            strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                                QStringLiteral("trace=") + QLatin1String(kCalls), QStringLiteral("-e"),
                                QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call.name).arg(call.count),
                                QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral(KWBCONVERT_PATH)} +
                        convert);
        EXPECT_TRUE(killed.killed);
        const Outcome again = Start(QStringLiteral(KWBCONVERT_PATH), convert);
        EXPECT_TRUE(again.exitCode == 0 || again.out.contains("ERR_FILE_EXISTS"))
            << again.exitCode << " " << again.out.constData();
        written += again.exitCode == 0;
        EXPECT_EQ(Tree(dir), after) << QStringList(Tree(dir).keys()).join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(StagingFolders(dir), QStringList());
    }
    EXPECT_GE(written, 1);
}

// Page files of which only the first stood (and was agreed to): a user's
// file that appears under the third page's name while the commit runs
// (slowed by strace) is not replaced, the old first page stands again, and
// the run fails with a non-zero status.
TEST_F(CommitKillTest, ANameThatAppearsDuringTheCommitIsNeverReplaced)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        GTEST_SKIP() << "strace is missing (scripts/setup installs it)";
    const QString pdf = SeveralPagesPdf(3);
    if (pdf.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString fresh = NewFolder(QStringLiteral("fresh-pages"));
    ASSERT_EQ(Start(QStringLiteral(KWBCONVERT_PATH),
                    {QStringLiteral("png"), pdf, QDir(fresh).filePath(QStringLiteral("out.png"))})
                  .exitCode,
              0);
    QStringList pages = Entries(fresh);
    pages.sort();
    ASSERT_EQ(pages.size(), 3);
    const QString dir = NewFolder(QStringLiteral("appearing"));
    ASSERT_TRUE(WriteBytes(QDir(dir).filePath(pages[0]), "old first page"));
    const QString user = QDir(dir).filePath(pages[2]);

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(strace,
                  {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                   QStringLiteral("-e"), QStringLiteral("trace=renameat2"), QStringLiteral("-e"),
                   QStringLiteral("inject=renameat2:delay_enter=400000"), QStringLiteral(KWBCONVERT_PATH),
                   QStringLiteral("-f"), QStringLiteral("png"), pdf, QDir(dir).filePath(QStringLiteral("out.png"))});
    ASSERT_TRUE(process.waitForStarted());
    // The commit has begun once its journal stands in the staging folder.
    bool planted = false;
    while (!planted && process.state() != QProcess::NotRunning) {
        for (const QString& staging : StagingFolders(dir))
            if (QFileInfo::exists(QDir(QDir(dir).filePath(staging)).filePath(QStringLiteral(".~journal")))) {
                planted = WriteBytes(user, "the user's own file");
                break;
            }
        process.waitForFinished(5);
    }
    if (process.state() != QProcess::NotRunning) {
        ASSERT_TRUE(process.waitForFinished(600000));
    }
    ASSERT_TRUE(planted) << "the commit was not seen: exit " << process.exitCode() << ", "
                         << process.readAllStandardOutput().constData() << process.readAllStandardError().constData();
    EXPECT_NE(process.exitCode(), 0) << process.readAllStandardOutput().constData();
    QFile file(user);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("the user's own file"));
    QFile first(QDir(dir).filePath(pages[0]));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("old first page"));
    EXPECT_FALSE(QFileInfo::exists(QDir(dir).filePath(pages[1])));
    EXPECT_EQ(StagingFolders(dir), QStringList());
}

// Entries of the user's that look like the system's own leftovers, old and
// without a lock file, beside the outputs: conversions (which sweep their
// folder first) and saves into that folder leave every one of them.
TEST_F(CommitKillTest, TheUsersLookalikeEntriesSurviveConversionsAndSaves)
{
    const QString pdf = SeveralPagesPdf(2);
    if (pdf.isEmpty())
        GTEST_SKIP() << "Ghostscript is missing";
    const QString dir = NewFolder(QStringLiteral("lookalikes"));
    const QStringList folders{QStringLiteral(".~vud-staging-mine"), QStringLiteral(".~folivex-staging-mine"),
                              QStringLiteral(".~folivex-staging-ABC123"), QStringLiteral(".~vud-staging-ABC123")};
    for (const QString& folder : folders) {
        ASSERT_TRUE(QDir(dir).mkdir(folder));
        ASSERT_TRUE(QFile::setPermissions(QDir(dir).filePath(folder),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        ASSERT_TRUE(WriteBytes(QDir(QDir(dir).filePath(folder)).filePath(QStringLiteral("mine.txt")), "mine"));
    }
    // An empty ".lock" file of the user's in one of them makes no lock file
    // of this system's either: only its own lock file name counts.
    ASSERT_TRUE(WriteBytes(QDir(dir).filePath(QStringLiteral(".~folivex-staging-ABC123/notes.lock")), ""));
    ASSERT_TRUE(WriteBytes(QDir(dir).filePath(QStringLiteral(".~doc.pdf.ABC123")), "the user's hidden file"));
    ASSERT_TRUE(WriteBytes(QDir(dir).filePath(QStringLiteral(".~out.txt.Ab12Cd")), "another"));
    // Old: a day ago.
    const QByteArray stamp = QByteArray::number(qint64(::time(nullptr)) - 86400);
    for (const QString& entry : Entries(dir))
        ASSERT_EQ(Start(QStringLiteral("touch"),
                        {QStringLiteral("-h"), QStringLiteral("-d"), QStringLiteral("@") + QString::fromLatin1(stamp),
                         QDir(dir).filePath(entry)})
                      .exitCode,
                  0);
    const QMap<QString, QByteArray> before = Tree(dir);
    for (const char* format : {"txt", "html", "png"}) {
        SCOPED_TRACE(format);
        const Outcome run = Start(QStringLiteral(KWBCONVERT_PATH),
                                  {QStringLiteral("-f"), QLatin1String(format), pdf,
                                   QDir(dir).filePath(QStringLiteral("out.") + QLatin1String(format))});
        EXPECT_EQ(run.exitCode, 0) << run.out.constData();
    }
    // A save beside them: the document's replacement file.
    {
        QFile doc(QDir(dir).filePath(QStringLiteral("doc.pdf")));
        ASSERT_TRUE(QFile::copy(pdf, doc.fileName()));
        DOD::IO::ReplacementFile file(QFile::encodeName(doc.fileName()).toStdString());
        file.PutChars(0, std::string("%PDF-1.4 saved"));
        file.Commit();
    }
    const QMap<QString, QByteArray> after = Tree(dir);
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key(), "<gone>"), it.value()) << it.key().toStdString();
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
#endif
