// What the programs leave in the temporary folders: each runs
// in a TMPDIR of the test's own, to a normal end, to a failed conversion and
// killed with SIGKILL while it works. After a normal end or a failure
// nothing of the run stays; after a kill, the next start of the program
// removes what the killed run left. Only the private folder levels that
// every run of the user shares ("Corvanta Software (user)/...") may stay,
// empty.

#include "kwb/Wrappers/DocumentFixtures.h"

#include "KWB/Model/Version.h"
#include "platform/System/Process.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace Corvanta {
namespace KWBTest {
namespace {

QString UserLevel()
{
    std::string user;
    Platform::GetEffectiveUserName(user);
    return QStringLiteral("%1 (%2)").arg(QString::fromLatin1(KWB::kCompanyName), QString::fromStdString(user));
}

// The application's usual temporary folder, which folivex uses whatever
// TMPDIR says, and the folders a run makes in place of it.
QString ApplicationTempDir()
{
    return QStringLiteral("/var/tmp/%1/KWB/%2.%3").arg(UserLevel()).arg(KWB::kVersionMajor).arg(KWB::kVersionMinor);
}

// An entry of a process is named with a short prefix, its id in 8
// hexadecimal digits and "_".
bool IsEntryOf(const QString& name, qint64 pid)
{
    return name.contains(QRegularExpression(
        QStringLiteral("^[a-z]{3}%1_").arg(QString::number(pid, 16).rightJustified(8, QLatin1Char('0')))));
}

// What stays of the processes `pids` (and anything else of a run) in `temp`
// and in the application's folders below /var/tmp.
QStringList Leftovers(const QString& temp, const QList<qint64>& pids)
{
    QStringList left;
    const QString shared = UserLevel();
    QDirIterator it(temp, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(temp).relativeFilePath(path);
        bool of = false;
        for (qint64 pid : pids)
            of = of || IsEntryOf(info.fileName(), pid);
        if (!info.isDir() || info.isSymLink() || of || relative.section(QLatin1Char('/'), 0, 0) != shared)
            left << relative;
    }
    for (const QString& name : QDir(ApplicationTempDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                     QDir::NoDotAndDotDot))
        for (qint64 pid : pids)
            if (IsEntryOf(name, pid))
                left << ApplicationTempDir() + QLatin1Char('/') + name;
    for (const QString& name : QDir(QStringLiteral("/var/tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (qint64 pid : pids)
            if (name.startsWith(shared + QLatin1Char(' ')) && IsEntryOf(name.mid(shared.size() + 1), pid))
                left << QStringLiteral("/var/tmp/") + name;
    left.sort();
    return left;
}

// The same, one a line, for a readable failure.
std::string Left(const QString& temp, const QList<qint64>& pids)
{
    return Leftovers(temp, pids).join(QLatin1Char('\n')).toStdString();
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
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

// How a run ends.
enum class End { Normal, Killed };

struct Row {
    const char* name;
    QString program;
    // The arguments for a run that succeeds, one that fails, and one long
    // enough to be killed while it works; `out` is a folder for outputs.
    std::function<QStringList(const QString& out)> succeeds, fails, longRun;
    // A program that runs until it is told to end (folivex, printrelay) is
    // ended with SIGTERM, and must end through its normal end then.
    bool endsOnTerm = false;
    // What the program needs in its environment beyond the test's; `failing`
    // for the run that fails.
    std::function<void(QProcessEnvironment& env, bool failing)> environment;
};

class TempLeftovers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_out = m_root.filePath(QStringLiteral("out"));
        m_home = m_root.filePath(QStringLiteral("home"));
        m_runtime = m_root.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(m_out) && QDir().mkpath(m_home) &&
                    QDir().mkpath(m_runtime));
        ASSERT_TRUE(QFile::setPermissions(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner));
    }

    // Starts one run as a user would start it: TMPDIR and HOME of the test,
    // no user data folder named for it.
    qint64 Run(const Row& row, const QStringList& args, End end, bool failing = false)
    {
        // Outputs of an earlier run are no concern here.
        QDir(m_out).removeRecursively();
        QDir().mkpath(m_out);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), m_temp);
        env.insert(QStringLiteral("HOME"), m_home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.remove(QStringLiteral("CORVANTA_USER_DATA_DIR"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        if (row.environment)
            row.environment(env, failing);
        // A desktop session names a runtime folder; without one Qt makes
        // "runtime-USER" in TMPDIR and leaves it there.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(row.program, args);
        if (!process.waitForStarted())
            return 0;
        const qint64 pid = process.processId();
        // Whether the program has ended: this thread runs no event loop, so
        // the process object learns of the end only when it is asked to wait.
        const auto ended = [&] { return process.state() == QProcess::NotRunning || process.waitForFinished(0); };
        if (end == End::Killed) {
            // Killed while it works: a while after it has made something in
            // a temporary folder (or after the wait, if it makes nothing).
            WaitFor([&] { return ended() || !Leftovers(m_temp, {pid}).isEmpty(); }, 10000);
            QThread::msleep(1000);
            if (!ended())
                ::kill(pid_t(pid), SIGKILL);
        } else if (row.endsOnTerm) {
            // Told to end once it has set up its handling of SIGTERM (a
            // program without one is ended after the wait, by the default
            // action).
            // The bound is long: a loaded sanitizer build takes its time to
            // start, and a SIGTERM before the handler is set ends it abnormally.
            WaitFor([&] { return ended() || CatchesTerm(pid); }, 300000);
            QThread::msleep(1000);
            if (!ended())
                ::kill(pid_t(pid), SIGTERM);
        }
        if (!process.waitForFinished(240000)) {
            process.kill();
            process.waitForFinished();
        }
        m_normalExit = process.exitStatus() == QProcess::NormalExit;
        return pid;
    }

    QTemporaryDir m_root;
    QString m_temp, m_out, m_home, m_runtime;
    bool m_normalExit = false;
};

TEST_F(TempLeftovers, NothingOfARunStaysAndAKilledRunsFilesGoAtTheNextStart)
{
    // A small page, a file that is no PDF, and 300 pages of text.
    const QString small = WriteFixture(
        QStringLiteral("leftovers-small.pdf"),
        OnePagePdf("/MediaBox [0 0 612 792] /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
                   "/BaseFont /Helvetica >> >> >>",
                   "BT /F1 24 Tf 72 700 Td (Hello there) Tj ET"));
    const QString damaged = WriteFixture(QStringLiteral("leftovers-damaged.pdf"), "%PDF-1.4\nno objects at all\n");
    // Objects: the catalog, the page tree, the font, then each page and its
    // content stream.
    const int pages = 300;
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string kids;
    for (int n = 0; n < pages; ++n) {
        const int page = int(objects.size()) + 1;
        std::string content;
        for (int line = 0; line < 40; ++line)
            content += "BT /F1 11 Tf 72 " + std::to_string(740 - line * 16) + " Td (Page " + std::to_string(n + 1) +
                       " line " + std::to_string(line + 1) + " of words to convert) Tj ET\n";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                          std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
        kids += std::to_string(page) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    const QString big = WriteFixture(QStringLiteral("leftovers-300.pdf"), BuildPdf(objects));
    ASSERT_FALSE(small.isEmpty() || damaged.isEmpty() || big.isEmpty());

    std::string user;
    Platform::GetEffectiveUserName(user);
    const QString spool = m_root.filePath(QStringLiteral("spool"));
    ASSERT_TRUE(QDir().mkpath(spool + QLatin1Char('/') + QString::fromStdString(user)));
    ASSERT_TRUE(QFile::setPermissions(spool + QLatin1Char('/') + QString::fromStdString(user),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const auto file = [](const QString& out, const char* name) { return QDir(out).filePath(QLatin1String(name)); };
    const std::vector<Row> rows = {
#ifdef KWBCONVERT_PATH
        {"kwbconvert", QStringLiteral(KWBCONVERT_PATH),
         [&](const QString& out) { return QStringList{"-f", "txt", small, file(out, "small.txt")}; },
         [&](const QString& out) { return QStringList{"-f", "txt", damaged, file(out, "damaged.txt")}; },
         [&](const QString& out) { return QStringList{"-f", "docx", big, file(out, "big.docx")}; }, false, nullptr},
#endif
#ifdef VUDCONVERT_PATH
        {"vudconvert", QStringLiteral(VUDCONVERT_PATH),
         [&](const QString& out) { return QStringList{"txt", small, file(out, "small.txt")}; },
         [&](const QString& out) { return QStringList{"txt", damaged, file(out, "damaged.txt")}; },
         [&](const QString& out) { return QStringList{"docx", big, file(out, "big.docx")}; }, false, nullptr},
#endif
#ifdef DODRENDER_PATH
        {"dodrender", QStringLiteral(DODRENDER_PATH),
         [&](const QString& out) { return QStringList{"-r", "36", small, file(out, "small")}; },
         [&](const QString& out) { return QStringList{"-r", "36", damaged, file(out, "damaged")}; },
         [&](const QString& out) { return QStringList{"-r", "150", big, file(out, "big")}; }, false, nullptr},
#endif
        {"folivex", QStringLiteral(FOLIVEX_PATH), [&](const QString&) { return QStringList{small}; },
         [&](const QString&) { return QStringList{damaged}; }, [&](const QString&) { return QStringList{big}; },
         true, nullptr},
        // The relay waits for jobs in a spool folder of the test's; it fails
        // to start without Ghostscript.
        {"printrelay", QStringLiteral(PRINTRELAY_PATH), [](const QString&) { return QStringList(); },
         [](const QString&) { return QStringList(); }, [](const QString&) { return QStringList(); }, true,
         [&](QProcessEnvironment& env, bool failing) {
             env.insert(QStringLiteral("CORVPCR3_SPOOL_DIR"), spool);
             if (failing)
                 env.insert(QStringLiteral("PATH"), m_root.filePath(QStringLiteral("no-programs")));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each program in a TMPDIR of its own.
        m_temp = m_root.filePath(QStringLiteral("tmp-") + QLatin1String(row.name));
        ASSERT_TRUE(QDir().mkpath(m_temp));
        const qint64 normal = Run(row, row.succeeds(m_out), End::Normal);
        ASSERT_NE(normal, 0) << "cannot start " << row.program.toStdString();
        EXPECT_EQ(Left(m_temp, {normal}), "") << "after a normal end";
        if (row.endsOnTerm) {
            EXPECT_TRUE(m_normalExit) << "SIGTERM ends the program without its normal end";
        }
        const qint64 failed = Run(row, row.fails(m_out), End::Normal, true);
        EXPECT_EQ(Left(m_temp, {failed}), "") << "after a failed conversion";
        const qint64 killed = Run(row, row.longRun(m_out), End::Killed);
        const qint64 next = Run(row, row.succeeds(m_out), End::Normal);
        EXPECT_EQ(Left(m_temp, {killed, next}), "") << "after a killed run and the next start";
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
