// The print relay: output naming, the spool watcher's intake rules on a spool
// folder of the test's own, one job's conversion by Ghostscript judged by
// pdftotext and qpdf, and the program's start-up refusals.

#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/printrelay/DirectoryWatcher.h"
#include "KWB/printrelay/FileNaming.h"
#include "KWB/printrelay/PDFCreationThread.h"
#include "KWB/printrelay/PrintingJobs.h"
#include "KWB/Model/Version.h"
#include "kwb/Wrappers/DocumentFixtures.h"
#include "pdfcreator/Initialize.h"
#include "support/PrivateScheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Corvanta;
using namespace Corvanta::KWB;
using KWBTest::HasProgram;
using KWBTest::PdfFromPostScript;
using KWBTest::RunProgram;

namespace {

QString UserName()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromUtf8(entry->pw_name) : QString();
}

// A PostScript job printing `text`, with the backend's title line.
QByteArray Job(const QByteArray& titleLine, const QByteArray& text = "Relay works")
{
    return "%!PS-Adobe-3.0\n" + titleLine + "\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (" + text +
           ") show showpage\n";
}

bool WriteFile(const QString& path, const QByteArray& data, mode_t mode)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(data);
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Records the jobs the watcher hands on.
class RecordingTransport : public PCR::PortMon::MessageTransport {
public:
    RecordingTransport(const QString& dir, unsigned int limit)
        : PCR::PortMon::MessageTransport(QFile::encodeName(dir).toStdString(), 1, limit)
    {
    }
    ~RecordingTransport() override { Stop(); }
    void OnNewJob(const std::wstring& title, const std::wstring& spoolPath, const PCR::SpoolJobFile& file) override
    {
        QMutexLocker lock(&mutex);
        titles << QString::fromStdWString(title);
        // The claimed name: the job's name, ".taken." and the relay's id.
        const QString claimed = QFileInfo(QString::fromStdWString(spoolPath)).fileName();
        paths << claimed.section(QStringLiteral(".taken."), 0, 0);
        claims << claimed;
        QFile copy(QString::fromStdWString(file.copyPath));
        copies << (copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray());
        PCR::RemoveTakenSpoolFile(spoolPath, file);
    }
    void OnRejected(const std::wstring& name, const std::wstring&, const std::wstring& done) override
    {
        QMutexLocker lock(&mutex);
        rejected << QString::fromStdWString(name);
        dones << QString::fromStdWString(done);
    }
    QStringList Paths()
    {
        QMutexLocker lock(&mutex);
        return paths;
    }
    QStringList Rejected()
    {
        QMutexLocker lock(&mutex);
        return rejected;
    }
    QMutex mutex;
    QStringList titles, paths, claims, rejected, dones;
    QList<QByteArray> copies;
};

// The spool folder of the relay's user below `root` (named to the relay in
// CORVPCR3_SPOOL_DIR), made private as the backend makes it.
QString UserSpoolFolder(const QString& root)
{
    const QString dir = root + "/" + UserName();
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    return dir;
}

// The relay settings of the program tests: no questions, "Do Nothing",
// `out` as the output folder, numbered names for existing files.
void SaveRelaySettings(const QString& file, const QString& out)
{
    PDFCreationOptions options;
    options.SetPromptDestination(false);
    options.SetOpenResultAction(PDFCreationOptions::DoNothing);
    options.SetOutputDirPath(out);
    options.SetReplaceExistingAction(PDFCreationOptions::AlterFileName);
    options.Save(file);
}

// The environment of a relay program started by a test: `home`, its user data
// folder and the backend's spool folder, offscreen, with no session runtime
// folder, and no leak report (Qt's platform set-up keeps allocations to the
// end of the process).
QProcessEnvironment RelayEnvironment(const QString& home, const QString& userData, const QString& spool)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CORVANTA_USER_DATA_DIR", userData);
    env.insert("CORVPCR3_SPOOL_DIR", spool);
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.remove("XDG_RUNTIME_DIR");
    return env;
}

// The bound only keeps a broken build from hanging: a loaded sanitizer build
// may take minutes where an idle release build takes a second.
bool WaitFor(const std::function<bool()>& done, int ms = 300000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ::usleep(20000);
    }
    return true;
}

// Waits for `done` as WaitFor does while every process of `running` runs: one
// that ends first fails the wait at once, with its exit status and what it
// wrote to standard error, instead of the wait running out its bound.
::testing::AssertionResult WaitWhileRunning(std::initializer_list<QProcess*> running, const std::function<bool()>& done,
                                            int ms = 300000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        for (QProcess* process : running) {
            if (process->state() != QProcess::NotRunning)
                continue;
            if (done())
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure()
                   << "the relay (" << process->program().toStdString() << ") ended early: "
                   << (process->exitStatus() == QProcess::CrashExit
                           ? "crashed"
                           : "exit status " + std::to_string(process->exitCode()))
                   << "; its standard error:\n"
                   << process->readAllStandardError().right(4000).constData() << "\n";
        }
        if (timer.elapsed() > ms)
            return ::testing::AssertionFailure() << "not done within " << ms << " ms\n";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ::usleep(20000);
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(PrintRelayNaming, StemsNamesAndNumberedNames)
{
    struct Case {
        std::wstring in, stem;
    } stems[] = {{L"a/b/Report.final.doc", L"Report.final"}, {L"notes", L"notes"}, {L".profile", L""},
                 {L"x\\y.txt", L"x\\y"}};
    for (const Case& c : stems)
        EXPECT_EQ(GetFileStemName(c.in), c.stem);

    struct Clean {
        std::wstring in, out;
    } cleans[] = {{L"CON", L"Document"},      {L"lpt9", L"Document"},
                  {L"Con", L"Con"},           {L"", L"Document"},
                  {L"a/b:c?", L"a_b_c_"},     {L"COM1?", L"COM1_"},
                  {L"../../x", L"_._.._x"},   {L"a\x01\x1f" L"b\x7f", L"a__b_"},
                  {L".hidden", L"_hidden"},   {L"Quarterly Report \x2013 Q3", L"Quarterly Report \x2013 Q3"}};
    for (const Clean& c : cleans)
        EXPECT_EQ(RemoveInvalidFileNameChars(c.in), c.out) << QString::fromStdWString(c.in).toStdString();

    // Long names are cut on a character boundary so that " (n).pdf" fits.
    const std::wstring longName(300, L'\x00e9');
    const QByteArray cut = QString::fromStdWString(RemoveInvalidFileNameChars(longName)).toUtf8();
    EXPECT_LE(cut.size() + 13 + 4, 255);
    EXPECT_GT(cut.size(), 200);
    EXPECT_TRUE(QString::fromUtf8(cut).toUtf8() == cut && !cut.contains("\xef\xbf\xbd"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(WriteFile(dir.filePath("Report.pdf"), "x", 0600));
    ASSERT_TRUE(WriteFile(dir.filePath("Report (0).pdf"), "x", 0600));
    std::wstring path = dir.filePath("Report.pdf").toStdWString();
    ASSERT_TRUE(GetAutoFileName(path, nullptr));
    EXPECT_EQ(QString::fromStdWString(path), dir.filePath("Report (1).pdf"));
    path = L"/x/a.b.pdf";
    ASSERT_TRUE(GetAutoFileName(path, nullptr));
    EXPECT_EQ(path, L"/x/a.b (0).pdf");

    EXPECT_EQ(AbsoluteCleanPath("Docs/../out/a.pdf", "/home/u"), QString("/home/u/out/a.pdf"));
    EXPECT_EQ(AbsoluteCleanPath("/tmp//x/./a.pdf", "/home/u"), QString("/tmp/x/a.pdf"));
}

// Every file of the table is passed over; a proper job made afterwards, with
// a number below an earlier one, is still taken.
class PrintRelayWatcher : public ::testing::Test {
protected:
    static void SetUpTestSuite() { KWBTest::EngineScope::Start(); }
    static void TearDownTestSuite() { KWBTest::EngineScope::Stop(); }
};

TEST_F(PrintRelayWatcher, TakesOnlyCompleteJobsOfTheUsersOwn)
{
    QTemporaryDir spool;
    ASSERT_TRUE(spool.isValid());
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString secret = outside.filePath("secret.ps");
    ASSERT_TRUE(WriteFile(secret, Job("%%Corv: secret"), 0600));
    auto name = [&](const char* number) { return spool.filePath(QString(number) + ".ps"); };

    ASSERT_EQ(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(name("1")).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(secret).constData(), QFile::encodeName(name("2")).constData()), 0);
    ASSERT_TRUE(WriteFile(name("3"), Job("%%Corv: wide open"), 0644));
    ASSERT_EQ(::mkfifo(QFile::encodeName(name("4")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(name("5")));
    ASSERT_TRUE(WriteFile(name("6"), Job("%%Corv: "), 0600));
    ASSERT_TRUE(WriteFile(name("7"), "%!PS\n%%Corv: " + QByteArray(1 << 20, 'a'), 0600));
    ASSERT_TRUE(WriteFile(name("8"), Job("%%Corv: bad \xff\xfe utf-8"), 0600));
    ASSERT_TRUE(WriteFile(name("9"), Job("%%Corv: other owner"), 0600));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(name("9")).constData(), 65534, 65534), 0);
    }
    // Names the backend never makes: left alone, never read.
    for (const char* foreign : {"123456789012", "007", "0", "x", "12.PS"})
        ASSERT_TRUE(WriteFile(spool.filePath(QString(foreign) + (QString(foreign) == "12.PS" ? "" : ".ps")),
                              Job("%%Corv: foreign"), 0600));
    ASSERT_TRUE(WriteFile(name("20"), Job("%%Corv: first proper"), 0600));

    RecordingTransport transport(spool.path(), 2);
    transport.Start();
    ASSERT_TRUE(WaitFor([&] { return transport.Paths().size() >= 1; }));
    // A job numbered below one already taken, and one whose title has
    // control characters and dots.
    // (Written under another name and moved in: the watcher removes a file it
    // sees before its mode is set.)
    ASSERT_TRUE(WriteFile(name("10") + ".new", Job("%%Corv: ../../x\x01y"), 0600));
    ASSERT_EQ(::rename(QFile::encodeName(name("10") + ".new").constData(), QFile::encodeName(name("10")).constData()),
              0);
    ASSERT_TRUE(WaitFor([&] { return transport.Paths().size() >= 2; }));
    ::usleep(1500000);
    transport.Stop();

    EXPECT_EQ(transport.paths, QStringList({"20.ps", "10.ps"}));
    EXPECT_TRUE(transport.claims[0].startsWith("20.ps.taken.")) << transport.claims[0].toStdString();
    EXPECT_EQ(transport.titles, QStringList({"first proper", QString("../../x\x01y")}));
    ASSERT_EQ(transport.copies.size(), 2);
    EXPECT_EQ(transport.copies[0], Job("%%Corv: first proper"));
    // Every file under a backend's name that is no job of the user's own is
    // removed and reported once; a link's target and the folder stay.
    QStringList expected{"1.ps", "2.ps", "3.ps", "4.ps", "5.ps", "6.ps", "7.ps", "8.ps"};
    if (root)
        expected << "9.ps";
    QStringList rejected = transport.Rejected();
    rejected.sort();
    expected.sort();
    EXPECT_EQ(rejected, expected);
    const QStringList left = QDir(spool.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    QStringList expectedLeft{"5.ps", "123456789012.ps", "007.ps", "0.ps", "x.ps", "12.PS"};
    if (!root)
        expectedLeft << "9.ps";
    expectedLeft.sort();
    QStringList sortedLeft = left;
    sortedLeft.sort();
    EXPECT_EQ(sortedLeft, expectedLeft);
    EXPECT_EQ(QFile(secret).size(), Job("%%Corv: secret").size());
}

// A file still being written (root's, 0200) is passed over, so the jobs
// after it go on; it is taken once complete, and one that never completes
// is given up after the bound and removed.
TEST_F(PrintRelayWatcher, PassesOverAFileBeingWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make the backend's files";
    QTemporaryDir spool;
    ASSERT_TRUE(spool.isValid());
    const QString pending = spool.filePath("1.ps");
    const QString never = spool.filePath("2.ps");
    const QString next = spool.filePath("3.ps");
    ASSERT_TRUE(WriteFile(pending, Job("%%Corv: pending"), 0200));
    ASSERT_TRUE(WriteFile(never, Job("%%Corv: never"), 0200));
    ASSERT_TRUE(WriteFile(next, Job("%%Corv: next"), 0600));
    // The relay runs as root here: files being written are root's and the
    // complete ones its own, as for any other user.
    RecordingTransport transport(spool.path(), 2);
    transport.Start();
    ASSERT_TRUE(WaitFor([&] { return transport.Paths().size() >= 1; }));
    EXPECT_EQ(transport.Paths(), QStringList({"3.ps"}));
    ASSERT_EQ(::chmod(QFile::encodeName(pending).constData(), 0600), 0);
    ASSERT_TRUE(WaitFor([&] { return transport.Paths().size() >= 2; }));
    ASSERT_TRUE(WaitFor([&] { return transport.Rejected().size() >= 1; }));
    transport.Stop();
    EXPECT_EQ(transport.paths, QStringList({"3.ps", "1.ps"}));
    EXPECT_EQ(transport.rejected, QStringList({"2.ps"}));
    EXPECT_FALSE(QFileInfo::exists(never));
}

// Claims of a relay that no longer runs are taken again, whatever process
// now has its id; those of a running one are not; and two watchers on one
// folder never take a job twice.
TEST_F(PrintRelayWatcher, EveryJobIsTakenOnce)
{
    QTemporaryDir spool;
    ASSERT_TRUE(spool.isValid());
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // A relay that still runs: a process of the test's own, for the test's
    // length.
    const pid_t running = ::fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    struct EndChild {
        pid_t pid;
        ~EndChild()
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } endRunning{running};
    using PCR::PortMon::DirectoryWatcher;
    const std::string living = DirectoryWatcher::ClaimOwner(running);
    ASSERT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.[0-9a-f]{32}$").match(QString::fromStdString(living)).hasMatch())
        << living;
    const QString boot = QString::fromStdString(living).section('.', 2);
    const QString otherBoot = QString(boot).replace(0, 1, boot.startsWith('0') ? "1" : "0");
    const auto start = [](const std::string& owner) { return QString::fromStdString(owner).section('.', 1, 1); };
    const QString own = QString::number(::getpid());
    const QString parent = QString::number(::getppid());
    struct Case {
        const char* what;
        QString owner;
        bool taken;
    };
    const Case cases[] = {
        {"a relay that ended", QStringLiteral("%1.%2.%3").arg(gone).arg(12345).arg(boot), true},
        {"an ended relay's id now another process's", parent + ".1." + boot, true},
        {"an ended relay's id now this relay's own", own + ".1." + boot, true},
        {"this relay's id and start time, an earlier boot",
         own + "." + start(DirectoryWatcher::ClaimOwner(::getpid())) + "." + otherBoot, true},
        {"a bare id of a running process (an earlier version's claim)", parent, true},
        {"a bare id that is this relay's own", own, true},
        {"a relay that runs", QString::fromStdString(living), false},
    };
    QStringList expected, kept;
    int number = 1;
    for (const Case& c : cases) {
        const QString job = QStringLiteral("%1.ps").arg(number++);
        const QString claim = job + ".taken." + c.owner;
        ASSERT_TRUE(WriteFile(spool.filePath(claim), Job(QByteArray("%%Corv: ") + c.what), 0600)) << c.what;
        (c.taken ? expected : kept) << (c.taken ? job : claim);
    }
    for (int i = 1; i <= 12; ++i) {
        ASSERT_TRUE(WriteFile(spool.filePath(QStringLiteral("%1.ps").arg(100 + i)),
                              Job("%%Corv: burst " + QByteArray::number(i)), 0600));
        expected << QStringLiteral("%1.ps").arg(100 + i);
    }
    RecordingTransport first(spool.path(), 2), second(spool.path(), 2);
    first.Start();
    second.Start();
    ASSERT_TRUE(WaitFor([&] { return first.Paths().size() + second.Paths().size() >= expected.size(); }));
    ::usleep(1500000);
    first.Stop();
    second.Stop();
    QStringList all = first.paths + second.paths;
    all.sort();
    expected.sort();
    EXPECT_EQ(all, expected);
    EXPECT_EQ(QDir(spool.path()).entryList(QDir::Files), kept);
}

// An entry left in place (a folder under a backend's name) is reported with
// what was done, once: a later start of the relay does not report it again,
// while a new entry under that name is reported anew.
TEST_F(PrintRelayWatcher, AnEntryLeftInPlaceIsReportedOnceAcrossStarts)
{
    QTemporaryDir spool;
    ASSERT_TRUE(spool.isValid());
    ASSERT_TRUE(QDir().mkdir(spool.filePath("53.ps")));
    ASSERT_TRUE(WriteFile(spool.filePath("54.ps"), Job("%%Corv: "), 0600));
    const QString folderKept = QStringLiteral("it was left in place because it is a folder");
    {
        RecordingTransport first(spool.path(), 2);
        first.Start();
        ASSERT_TRUE(WaitFor([&] { return first.Rejected().size() >= 2; }));
        first.Stop();
        QStringList reports;
        for (int i = 0; i < first.rejected.size(); ++i)
            reports << first.rejected[i] + ": " + first.dones[i];
        reports.sort();
        EXPECT_EQ(reports, QStringList({"53.ps: " + folderKept, "54.ps: it was removed"}));
    }
    for (int start = 2; start <= 3; ++start) {
        SCOPED_TRACE(start);
        RecordingTransport next(spool.path(), 2);
        next.Start();
        ::usleep(2500000);
        next.Stop();
        EXPECT_TRUE(next.rejected.isEmpty()) << next.rejected.join(",").toStdString();
    }
    EXPECT_TRUE(QFileInfo(spool.filePath("53.ps")).isDir());
    // A new folder may get the removed one's inode, never its change time
    // (the file system's clock moves in steps of a few milliseconds).
    ASSERT_TRUE(QDir().rmdir(spool.filePath("53.ps")));
    ::usleep(50000);
    ASSERT_TRUE(QDir().mkdir(spool.filePath("53.ps")));
    RecordingTransport renewed(spool.path(), 2);
    renewed.Start();
    ASSERT_TRUE(WaitFor([&] { return renewed.Rejected().size() >= 1; }));
    renewed.Stop();
    EXPECT_EQ(renewed.rejected, QStringList{"53.ps"});
    EXPECT_EQ(renewed.dones, QStringList{folderKept});
}

// The listener reports nothing before its receivers are connected: built,
// and then left a while as a controller that is still making its
// connections would leave it, it has taken no job; once started, the job
// that waited in the folder and one written in its first milliseconds are
// both reported.
TEST_F(PrintRelayWatcher, TheListenerWatchesOnlyOnceItsReportsHaveReceivers)
{
    QTemporaryDir spool;
    ASSERT_TRUE(spool.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(spool.path()).constData(), 0700), 0);
    ASSERT_TRUE(WriteFile(spool.filePath("1.ps"), Job("%%Corv: before"), 0600));
    KWB::PCRMessageListener listener(nullptr, QFile::encodeName(spool.path()).toStdString(), 1, 900);
    ::usleep(1500000);
    EXPECT_TRUE(QFileInfo::exists(spool.filePath("1.ps")))
        << QDir(spool.path()).entryList(QDir::Files).join(",").toStdString();
    // Received on this thread, as the controller receives them.
    QObject receiver;
    QList<PrintingJob> jobs;
    QObject::connect(&listener, &KWB::PCRMessageListener::MessageReceivedToListener, &receiver,
                     [&jobs](PrintingJob job) { jobs << job; });
    listener.Start();
    ASSERT_TRUE(WriteFile(spool.filePath("2.ps.new"), Job("%%Corv: right after"), 0600));
    ASSERT_EQ(::rename(QFile::encodeName(spool.filePath("2.ps.new")).constData(),
                       QFile::encodeName(spool.filePath("2.ps")).constData()),
              0);
    ASSERT_TRUE(WaitFor([&] { return jobs.size() >= 2; }, 60000)) << jobs.size();
    listener.Stop();
    QStringList titles;
    for (const PrintingJob& job : jobs) {
        titles << job.docName;
        PCR::RemoveTakenSpoolFile(job.psFilePath.toStdWString(), job.SpoolFile());
    }
    EXPECT_EQ(titles, QStringList({"before", "right after"}));
    EXPECT_TRUE(QDir(spool.path()).entryList(QDir::Files).isEmpty());
}

class PrintRelayConversion : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        KWBTest::EngineScope::Start();
        s_gs = new QTemporaryDir;
        PCR::Initialize(L"", L"", (s_gs->path() + QStringLiteral("/")).toStdWString());
    }
    static void TearDownTestSuite()
    {
        PCR::UnInitialize();
        delete s_gs;
        KWBTest::EngineScope::Stop();
    }
    void SetUp() override
    {
        if (!HasProgram("gs") || !HasProgram("pdftotext") || !HasProgram("qpdf"))
            GTEST_SKIP() << "needs gs, pdftotext and qpdf";
        ASSERT_TRUE(m_dir.isValid());
        PCROptions::GetInstance().Reset();
    }

    // A job as the watcher hands it on: a claimed spool file, which the
    // conversion reads.
    PrintingJob MakeJob(const QString& name, const QByteArray& content)
    {
        PrintingJob job;
        job.docName = name;
        job.psFilePath = m_dir.filePath(name + ".ps.taken.1");
        job.copyPath = job.psFilePath;
        EXPECT_TRUE(WriteFile(job.psFilePath, content, 0600));
        struct stat st {};
        ::lstat(QFile::encodeName(job.psFilePath).constData(), &st);
        job.device = st.st_dev;
        job.inode = st.st_ino;
        return job;
    }

    bool Run(const PrintingJob& job, const QString& pdf, bool replace, QString* error = nullptr,
             PDFCreationThread::Waiting* waiting = nullptr, QString* reason = nullptr)
    {
        PDFCreationThread thread;
        QSignalSpy done(&thread, &PDFCreationThread::ConversionSuccessfullyFinished);
        QSignalSpy failed(&thread, &PDFCreationThread::ConversionFailed);
        thread.Start(PCROptions::GetInstance(), job, pdf, PDFCreationOptions::DoNothing, replace);
        EXPECT_TRUE(thread.wait(120000));
        PrintingJobSecurityRequest::DecrementNumberOfInProgressConversionsJobs();
        QCoreApplication::processEvents();
        if (error) {
            Error e;
            thread.GetError(e);
            *error = QString::number(int(e.GetErrorCode(0)));
        }

        if (waiting)
            *waiting = thread.GetWaiting();
        if (reason)
            *reason = thread.GetWaitingReason();
        return done.count() == 1 && failed.isEmpty();
    }

    static QTemporaryDir* s_gs;
    QTemporaryDir m_dir;
};

QTemporaryDir* PrintRelayConversion::s_gs = nullptr;

TEST_F(PrintRelayConversion, ConvertsAndReplacesOnlyWithACompletePDF)
{
    const QString pdf = m_dir.filePath("Quarterly Report \u2013 Q3.pdf");
    const PrintingJob job = MakeJob("good", Job("%%Corv: Quarterly Report \xe2\x80\x93 Q3"));
    ASSERT_TRUE(Run(job, pdf, false));
    QByteArray text;
    ASSERT_TRUE(RunProgram("pdftotext", {pdf, "-"}, &text));
    EXPECT_TRUE(text.contains("Relay works")) << text.constData();
    QByteArray check;
    EXPECT_TRUE(RunProgram("qpdf", {"--check", pdf}, &check)) << check.constData();
    EXPECT_FALSE(QFileInfo::exists(job.psFilePath));
    EXPECT_FALSE(QFileInfo::exists(job.copyPath));

    QFile before(pdf);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    // A job Ghostscript cannot read: the earlier PDF stays as it was.
    const PrintingJob bad = MakeJob("bad", "%!PS-Adobe-3.0\n%%Corv: bad\n/undefinedthing 12 garbage (\n");
    QString code;
    EXPECT_FALSE(Run(bad, pdf, true, &code));
    EXPECT_NE(code, QString("0"));
    QFile after(pdf);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    EXPECT_FALSE(QFileInfo::exists(bad.psFilePath));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".part").size(), 0);

    // Without a PDF path nothing starts and nothing is counted.
    {
        PDFCreationThread thread;
        const int running = PrintingJobSecurityRequest::NumberOfInProgressConversionsJobs();
        EXPECT_THROW(thread.Start(PCROptions::GetInstance(), MakeJob("unused", Job("%%Corv: unused")), QString(), PDFCreationOptions::DoNothing, false),
                     Error);
        EXPECT_FALSE(thread.isRunning());
        EXPECT_EQ(PrintingJobSecurityRequest::NumberOfInProgressConversionsJobs(), running);
    }

    // A readable one replaces it.
    const PrintingJob other = MakeJob("other", Job("%%Corv: other", "Second edition"));
    ASSERT_TRUE(Run(other, pdf, true));
    ASSERT_TRUE(RunProgram("pdftotext", {pdf, "-"}, &text));
    EXPECT_TRUE(text.contains("Second edition")) << text.constData();
}

// A job whose PDF cannot be written is reported failed, never done, and
// leaves no file under the user's name nor a partial one beside it: the
// output folder removed after the job was named, the disk full (a file size
// limit with SIGXFSZ ignored, which Ghostscript inherits: its writes fail
// with EFBIG as they fail with ENOSPC), the disk full for Ghostscript's own
// output only (it then ends with status 0 and a cut-off file), a name that
// is a folder; each with and without a file to replace. None of these is
// the job's fault: its spool file stays, to be converted once the fault is
// mended, and the folder's faults name the folder.
TEST_F(PrintRelayConversion, AJobWhosePDFCannotBeWrittenIsNotDone)
{
    enum Fault { FolderRemoved, DiskFull, TemporaryDiskFull, NameIsAFolder };
    struct Case {
        const char* what;
        Fault fault;
        bool replace;
    };
    const Case cases[] = {
        {"folder removed", FolderRemoved, false},
        {"disk full", DiskFull, false},
        {"disk full, replacing", DiskFull, true},
        {"Ghostscript's disk full", TemporaryDiskFull, false},
        {"Ghostscript's disk full, replacing", TemporaryDiskFull, true},
        {"name is a folder", NameIsAFolder, false},
        {"name is a folder, replacing", NameIsAFolder, true},
    };
    // Enough pages that the PDF outgrows the limit.
    QByteArray big = "%!PS-Adobe-3.0\n%%Corv: big\n/Helvetica findfont 10 scalefont setfont\n";
    for (int page = 0; page < 40; ++page) {
        for (int line = 0; line < 60; ++line)
            big += "40 " + QByteArray::number(60 + line * 11) + " moveto (page " + QByteArray::number(page) + " line " +
                   QByteArray::number(line) + " some words to fill the page) show\n";
        big += "showpage\n";
    }
    big += "%%EOF\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir out;
        ASSERT_TRUE(out.isValid());
        QString pdf = QDir(out.path()).filePath(QStringLiteral("job.pdf"));
        QByteArray old;
        if (c.fault == FolderRemoved) {
            pdf = QDir(out.path()).filePath(QStringLiteral("gone/job.pdf"));
        } else if (c.fault == NameIsAFolder) {
            ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("job.pdf")));
        } else if (c.replace) {
            old = "%PDF-1.4 the user's earlier file\n";
            ASSERT_TRUE(WriteFile(pdf, old, 0644));
        }
        const PrintingJob job = MakeJob(QStringLiteral("big"), big);
        bool done = false;
        PDFCreationThread::Waiting waiting = PDFCreationThread::Waiting::No;
        QString reason;
        {
            rlimit saved{};
            ::getrlimit(RLIMIT_FSIZE, &saved);
            void (*handler)(int) = SIG_DFL;
            if (c.fault == DiskFull) {
                handler = std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit = saved;
                limit.rlim_cur = 20000;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            // Only Ghostscript's own writes fail: a "gs" first on the PATH
            // that limits itself and runs the real one.
            const QByteArray path = qgetenv("PATH");
            QTemporaryDir wrapper;
            if (c.fault == TemporaryDiskFull) {
                ASSERT_TRUE(WriteFile(QDir(wrapper.path()).filePath(QStringLiteral("gs")),
                                      "#!/bin/sh\nulimit -f 20\ntrap '' XFSZ\nexec " +
                                          QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("gs"))) +
                                          " \"$@\"\n",
                                      0700));
                qputenv("PATH", QFile::encodeName(wrapper.path()) + ":" + path);
            }
            done = Run(job, pdf, c.replace, nullptr, &waiting, &reason);
            qputenv("PATH", path);
            if (c.fault == DiskFull) {
                ::setrlimit(RLIMIT_FSIZE, &saved);
                std::signal(SIGXFSZ, handler);
            }
        }
        EXPECT_FALSE(done);
        if (c.fault == NameIsAFolder)
            EXPECT_TRUE(QFileInfo(pdf).isDir());
        else if (c.replace) {
            QFile kept(pdf);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), old);
        } else
            EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")).size(), 0);
        EXPECT_TRUE(QFileInfo::exists(job.psFilePath));
        EXPECT_NE(waiting, PDFCreationThread::Waiting::No);
        if (c.fault != TemporaryDiskFull && c.fault != DiskFull) {
            EXPECT_EQ(waiting, PDFCreationThread::Waiting::ForTheFolder);
            EXPECT_TRUE(reason.contains(QStringLiteral("\"") + QFileInfo(pdf).absolutePath() + QStringLiteral("\"")))
                << reason.toStdString();
        }
        QFile::remove(job.psFilePath);
    }
}

TEST(PrintRelayProgram, RefusesToStartWithoutGhostscriptAndRunsOncePerUser)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_RUNTIME_DIR");
    env.insert("CORVANTA_USER_DATA_DIR", home.filePath("userdata"));
    QDir().mkpath(home.filePath("userdata"));
    // Qt's platform set-up keeps allocations to the end of the process.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    QTemporaryDir emptyBin;
    QProcessEnvironment noGs = env;
    noGs.insert("PATH", emptyBin.path());
    // A job waiting in the spool folder is left for a relay that can work.
    env.insert("CORVPCR3_SPOOL_DIR", home.filePath("spool"));
    noGs.insert("CORVPCR3_SPOOL_DIR", home.filePath("spool"));
    const QString spool = UserSpoolFolder(home.filePath("spool")) + "/12.ps";
    ASSERT_TRUE(WriteFile(spool, Job("%%Corv: waiting"), 0600));
    QProcess relay;
    relay.setProcessEnvironment(noGs);
    relay.start(PRINTRELAY_PATH, QStringList());
    // A wait on a relay that ends fails at once with what the relay said.
    const ::testing::AssertionResult waited = WaitWhileRunning({&relay}, [] { return false; });
    EXPECT_FALSE(waited);
    EXPECT_NE(std::string(waited.message()).find("ended early: exit status"), std::string::npos) << waited.message();
    EXPECT_NE(std::string(waited.message()).find("Ghostscript"), std::string::npos) << waited.message();
    ASSERT_EQ(relay.state(), QProcess::NotRunning);
    EXPECT_NE(relay.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(spool));
    QFile::remove(spool);

    if (!HasProgram("gs"))
        return;
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(PRINTRELAY_PATH, QStringList());
    ASSERT_TRUE(first.waitForStarted());
    const QString log = home.filePath("userdata/printrelay.log");
    ASSERT_TRUE(WaitWhileRunning({&first},
                                 [&] {
                                     QFile f(log);
                                     return f.open(QIODevice::ReadOnly) &&
                                            f.readAll().contains("Print Relay is running");
                                 }))
        << QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden).join(",").toStdString()
        << first.readAllStandardError().constData();
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(PRINTRELAY_PATH, QStringList());
    ASSERT_TRUE(second.waitForFinished(300000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Print Relay is already running for this user"));
    first.terminate();
    first.waitForFinished(10000);
}

// A running relay takes a spool job from the system's spool folder, names the
// PDF after the job's title in the configured folder and numbers a second one.
TEST(PrintRelayProgram, ConvertsASpoolFileEndToEnd)
{
    if (!HasProgram("gs") || !HasProgram("pdftotext") || !HasProgram("qpdf"))
        GTEST_SKIP() << "needs gs, pdftotext and qpdf";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString userData = home.filePath("userdata");
    const QString out = home.filePath("PDFs");
    ASSERT_TRUE(QDir().mkpath(userData) && QDir().mkpath(out));
    PDFCreationOptions options;
    options.SetPromptDestination(false);
    options.SetOpenResultAction(PDFCreationOptions::DoNothing);
    options.SetDefaultFileName(PDFCreationOptions::DefaultLocationAndName);
    options.SetOutputDirPath(out);
    options.SetReplaceExistingAction(PDFCreationOptions::AlterFileName);
    const QString settings = userData + "/Options.PDFCreation.xml";
    options.Save(settings);
    ASSERT_TRUE(QFileInfo::exists(settings));

    QProcessEnvironment env = RelayEnvironment(home.path(), userData, home.filePath("spool"));
    const QString folder = UserSpoolFolder(home.filePath("spool"));
    QProcess relay;
    relay.setProcessEnvironment(env);
    relay.start(PRINTRELAY_PATH, QStringList());
    ASSERT_TRUE(relay.waitForStarted());

    const QByteArray content = Job("%%Corv: Quarterly Report \xe2\x80\x93 Q3");
    const QString title = QString::fromUtf8("Quarterly Report \xe2\x80\x93 Q3");
    int job = 0;
    for (const QString& expected : {title + ".pdf", title + " (0).pdf"}) {
        const QString spool = QStringLiteral("%1/%2.ps").arg(folder).arg(++job);
        const QString pdf = out + "/" + expected;
        ASSERT_TRUE(WriteFile(spool + ".new", content, 0600));
        ASSERT_EQ(::rename(QFile::encodeName(spool + ".new").constData(), QFile::encodeName(spool).constData()), 0);
        EXPECT_TRUE(WaitWhileRunning({&relay}, [&] {
            return QFileInfo::exists(pdf) && QDir(folder).entryList(QDir::Files).isEmpty();
        })) << expected.toStdString();
        QByteArray text;
        ASSERT_TRUE(RunProgram("pdftotext", {pdf, "-"}, &text));
        EXPECT_TRUE(text.contains("Relay works")) << text.constData();
        QByteArray check;
        EXPECT_TRUE(RunProgram("qpdf", {"--check", pdf}, &check)) << check.constData();
        ASSERT_TRUE(WaitWhileRunning({&relay}, [&] {
            QFile f(settings);
            return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(pdf.toHtmlEscaped());
        }));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(settings).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    relay.terminate();
    relay.waitForFinished(10000);
}

namespace {

// `cmake --install` of this build into `prefix`, the backend into
// `backendDir` (nothing lands outside the test's folders); empty text, or
// what went wrong.
QString InstallBuild(const QString& prefix, const QString& backendDir)
{
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CORVPCR3_BACKEND_DIR", backendDir);
    env.remove("DESTDIR");
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(CORVANTA_CMAKE_COMMAND, {"--install", CORVANTA_BINARY_DIR, "--prefix", prefix});
    if (!install.waitForFinished(300000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0)
        return QString::fromUtf8(install.readAll());
    return QString();
}

} // namespace

// The relay as `cmake --install` puts it into a prefix, with none of the
// build tree's overrides: it finds the engine's data below the prefix and
// turns a job waiting in the spool folder at its start, and one spooled
// while it runs, into PDFs with their text.
TEST(PrintRelayProgram, TheInstalledRelayConvertsSpooledJobs)
{
    if (!HasProgram("gs") || !HasProgram("pdftotext"))
        GTEST_SKIP() << "needs gs and pdftotext";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.filePath("prefix");
    const QString why = InstallBuild(prefix, root.filePath("backend"));
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString installed = prefix + "/bin/printrelay";
    ASSERT_TRUE(QFileInfo(installed).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(prefix + "/share/corvanta/ICCs/ISOcoated_v2_bas.ICC"));
    EXPECT_TRUE(QFileInfo::exists(prefix + "/share/corvanta/cups/corvanta-pdf.ppd"));

    const QString home = root.filePath("home");
    const QString userData = home + "/userdata";
    const QString out = home + "/PDFs";
    ASSERT_TRUE(QDir().mkpath(userData) && QDir().mkpath(out));
    SaveRelaySettings(userData + "/Options.PDFCreation.xml", out);
    QProcessEnvironment env = RelayEnvironment(home, userData, root.filePath("spool"));
    for (const char* name : {"CORVANTA_DATA_DIR", "CORVANTA_PROGRAM_DIR"})
        env.remove(name);
    const QString folder = UserSpoolFolder(root.filePath("spool"));
    ASSERT_TRUE(WriteFile(folder + "/1.ps", Job("%%Corv: Waiting", "Spooled before the start"), 0600));
    QProcess relay;
    relay.setProcessEnvironment(env);
    relay.start(installed, QStringList());
    ASSERT_TRUE(relay.waitForStarted());
    ASSERT_TRUE(WriteFile(folder + "/2.ps.new", Job("%%Corv: Running", "Spooled while it runs"), 0600));
    ASSERT_EQ(
        ::rename(QFile::encodeName(folder + "/2.ps.new").constData(), QFile::encodeName(folder + "/2.ps").constData()),
        0);
    const QString log = userData + "/printrelay.log";
    const auto logText = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto& [name, text] : {std::pair<QString, QByteArray>{"Waiting.pdf", "Spooled before the start"},
                                     std::pair<QString, QByteArray>{"Running.pdf", "Spooled while it runs"}}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(WaitWhileRunning(
            {&relay},
            [&] { return QFileInfo::exists(out + "/" + name) && QDir(folder).entryList(QDir::Files).isEmpty(); },
            120000))
            << QDir(folder).entryList().join(",").toStdString() << logText().right(3000).constData();
        QByteArray read;
        EXPECT_TRUE(RunProgram("pdftotext", {out + "/" + name, "-"}, &read));
        EXPECT_TRUE(read.contains(text)) << read.constData();
    }
    EXPECT_FALSE(logText().contains("not found in")) << logText().right(3000).constData();
    relay.terminate();
    EXPECT_TRUE(relay.waitForFinished(60000));
}

// Seven jobs at once: never more than five Ghostscript processes run at a
// time (a wrapper on the PATH records them), and every job gives its PDF.
// A job is never lost to a folder that is not there: with no documents
// folder yet (a fresh account), or an output folder of the settings that
// was removed, the PDF goes to the documents folder, made when missing; with
// the last PDF's folder removed, that folder is made again for it.
TEST(PrintRelayProgram, AMissingOutputFolderIsMadeNotTheJobLost)
{
    if (!HasProgram("gs") || !HasProgram("pdftotext") || !HasProgram("qpdf"))
        GTEST_SKIP() << "needs gs, pdftotext and qpdf";
    enum Setting { Default, RemovedOutputFolder, RemovedLastFolder };
    struct Case {
        const char* what;
        Setting setting;
        const char* folder; // where the PDF is expected, below the home folder
    };
    const Case cases[] = {
        {"no documents folder yet", Default, "Documents"},
        {"the output folder removed", RemovedOutputFolder, "Documents"},
        {"the last PDF's folder removed", RemovedLastFolder, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString userData = home.filePath("userdata");
        ASSERT_TRUE(QDir().mkpath(userData));
        PDFCreationOptions options;
        options.SetPromptDestination(false);
        options.SetOpenResultAction(PDFCreationOptions::DoNothing);
        options.SetReplaceExistingAction(PDFCreationOptions::AlterFileName);
        if (c.setting == RemovedLastFolder) {
            options.SetDefaultFileName(PDFCreationOptions::LastLocationDefaultName);
            options.SetLastFilePath(home.filePath("old/earlier.pdf"));
        } else {
            options.SetDefaultFileName(PDFCreationOptions::DefaultLocationAndName);
            if (c.setting == RemovedOutputFolder)
                options.SetOutputDirPath(home.filePath("gone/PDFs"));
        }
        options.Save(userData + "/Options.PDFCreation.xml");
        QProcessEnvironment env = RelayEnvironment(home.path(), userData, home.filePath("spool"));
        env.remove("XDG_CONFIG_HOME");
        env.remove("XDG_DOCUMENTS_DIR");
        const QString folder = UserSpoolFolder(home.filePath("spool"));
        QProcess relay;
        relay.setProcessEnvironment(env);
        relay.start(PRINTRELAY_PATH, QStringList());
        ASSERT_TRUE(relay.waitForStarted());
        const QString spool = folder + "/1.ps";
        ASSERT_TRUE(WriteFile(spool + ".new", Job("%%Corv: Kept"), 0600));
        ASSERT_EQ(::rename(QFile::encodeName(spool + ".new").constData(), QFile::encodeName(spool).constData()), 0);
        const QString pdf = home.filePath(QString::fromLatin1(c.folder) + "/Kept.pdf");
        EXPECT_TRUE(WaitWhileRunning(
            {&relay}, [&] { return QFileInfo::exists(pdf); }, 60000))
            << pdf.toStdString();
        QByteArray text;
        EXPECT_TRUE(RunProgram("pdftotext", {pdf, "-"}, &text));
        EXPECT_TRUE(text.contains("Relay works")) << text.constData();
        relay.terminate();
        relay.waitForFinished(10000);
    }
}

TEST(PrintRelayProgram, RunsAtMostFiveConversionsAtOnce)
{
    if (!HasProgram("gs") || !QFileInfo::exists("/usr/bin/gs"))
        GTEST_SKIP() << "needs gs";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString userData = home.filePath("userdata");
    const QString out = home.filePath("PDFs");
    const QString bin = home.filePath("bin");
    const QString runs = home.filePath("runs");
    ASSERT_TRUE(QDir().mkpath(userData) && QDir().mkpath(out) && QDir().mkpath(bin) && QDir().mkpath(runs));
    const QByteArray wrapper = "#!/bin/sh\nmkdir \"" + QFile::encodeName(runs) + "/run.$$\"\nls \"" +
                               QFile::encodeName(runs) + "\" | grep -c '^run\\.' >> \"" +
                               QFile::encodeName(home.filePath("counts")) + "\"\nsleep 1\n/usr/bin/gs \"$@\"\nrc=$?\nrmdir \"" +
                               QFile::encodeName(runs) + "/run.$$\"\nexit $rc\n";
    ASSERT_TRUE(WriteFile(bin + "/gs", wrapper, 0700));
    SaveRelaySettings(userData + "/Options.PDFCreation.xml", out);

    QProcessEnvironment env = RelayEnvironment(home.path(), userData, home.filePath("spool"));
    env.insert("PATH", bin + ":" + env.value("PATH"));
    const QString folder = UserSpoolFolder(home.filePath("spool"));
    QProcess relay;
    relay.setProcessEnvironment(env);
    relay.start(PRINTRELAY_PATH, QStringList());
    ASSERT_TRUE(relay.waitForStarted());

    QStringList spools;
    for (int i = 0; i < 7; ++i) {
        const QString spool = QStringLiteral("%1/%2.ps").arg(folder).arg(1 + i);
        ASSERT_TRUE(WriteFile(spool + ".new", Job("%%Corv: job " + QByteArray::number(i)), 0600));
        spools << spool;
    }
    for (const QString& spool : spools)
        ASSERT_EQ(::rename(QFile::encodeName(spool + ".new").constData(), QFile::encodeName(spool).constData()), 0);
    // A PDF shows in the folder while Ghostscript still writes it; a job is
    // over once the relay has also removed its spool file.
    const auto spoolsLeft = [&] { return QDir(folder).entryList(QDir::Files).size(); };
    EXPECT_TRUE(WaitWhileRunning(
        {&relay}, [&] { return QDir(out).entryList({"*.pdf"}, QDir::Files).size() == 7 && spoolsLeft() == 0; }))
        << QDir(out).entryList().join(",").toStdString() << ", spool files left: " << spoolsLeft();
    relay.terminate();
    relay.waitForFinished(10000);
    for (const QString& spool : spools)
        QFile::remove(spool);
    QFile counts(home.filePath("counts"));
    ASSERT_TRUE(counts.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = counts.readAll().split('\n');
    int most = 0, started = 0;
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        ++started;
        most = std::max(most, line.toInt());
    }
    EXPECT_EQ(started, 7);
    EXPECT_LE(most, 5);
    EXPECT_GE(most, 2);
}

// A relay killed while Ghostscript converts a job leaves the job claimed and
// the conversion's working files (the log, the marks, Ghostscript's folder,
// the PDF being written) in the user's temporary folder; its next start
// converts the job and removes every entry the killed relay left there.
// The relays run as a test account of their own where one can be had: any
// program of the system that starts as the same user (every test process
// does) clears a killed process's files from that user's temporary folder,
// and one starting between the kill and the look would take the killed
// relay's files before this test sees them.
TEST(PrintRelayProgram, AKilledRelaysFilesGoAtItsNextStart)
{
    if (!HasProgram("gs") || !HasProgram("pdftotext"))
        GTEST_SKIP() << "needs gs and pdftotext";
    Corvanta::TestSupport::TestAccount account("corvtest3");
    const bool own = HasProgram("setpriv") && account.Acquire().empty();
    const QString user = own ? QString::fromStdString(account.Name()) : UserName();
    // The account's temporary folder is the test's alone: one an earlier
    // account of the name left (another user id) would be refused.
    struct AccountTemp {
        QString path;
        ~AccountTemp()
        {
            if (!path.isEmpty())
                QDir(path).removeRecursively();
        }
    } accountTemp{own ? QStringLiteral("/var/tmp/%1 (%2)").arg(QString::fromLatin1(kCompanyName), user) : QString()};
    if (own)
        QDir(accountTemp.path).removeRecursively();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString userData = home.filePath("userdata");
    const QString out = home.filePath("PDFs");
    const QString bin = home.filePath("bin");
    const QString spool = home.filePath("spool");
    const QString folder = spool + "/" + user;
    ASSERT_TRUE(QDir().mkpath(userData) && QDir().mkpath(out) && QDir().mkpath(bin) && QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    // A Ghostscript that never ends on its own: the relay is killed while it
    // runs. It writes its process id (the sleep's, which it becomes).
    const QString started = home.filePath("gs-started");
    ASSERT_TRUE(WriteFile(bin + "/gs",
                          "#!/bin/sh\necho $$ > \"" + QFile::encodeName(started) + ".new\"\nmv \"" +
                              QFile::encodeName(started) + ".new\" \"" + QFile::encodeName(started) +
                              "\"\nexec sleep 300\n",
                          0700));
    SaveRelaySettings(userData + "/Options.PDFCreation.xml", out);
    // Everything the relay reads or writes belongs to its user.
    const auto handOver = [&](const QString& path) {
        return !own || ::chown(QFile::encodeName(path).constData(), account.Uid(), account.Gid()) == 0;
    };
    for (const QString& path :
         {home.path(), userData, out, bin, bin + "/gs", spool, folder, userData + "/Options.PDFCreation.xml"})
        ASSERT_TRUE(handOver(path)) << path.toStdString();
    QProcessEnvironment env = RelayEnvironment(home.path(), userData, spool);
    QProcessEnvironment stuck = env;
    stuck.insert("PATH", bin + ":" + env.value("PATH"));
    const auto startRelay = [&](QProcess& relay, const QProcessEnvironment& environment) {
        relay.setProcessEnvironment(environment);
        if (own)
            relay.start("setpriv",
                        {QStringLiteral("--reuid=%1").arg(account.Uid()),
                         QStringLiteral("--regid=%1").arg(account.Gid()), "--clear-groups", "--", PRINTRELAY_PATH});
        else
            relay.start(PRINTRELAY_PATH, QStringList());
        return relay.waitForStarted();
    };

    QProcess killed;
    ASSERT_TRUE(startRelay(killed, stuck));
    ASSERT_TRUE(WriteFile(folder + "/21.ps.new", Job("%%Corv: Interrupted", "Converted after all"), 0600));
    ASSERT_TRUE(handOver(folder + "/21.ps.new"));
    ASSERT_EQ(::rename(QFile::encodeName(folder + "/21.ps.new").constData(),
                       QFile::encodeName(folder + "/21.ps").constData()),
              0);
    ASSERT_TRUE(WaitWhileRunning({&killed}, [&] { return QFileInfo::exists(started); }))
        << killed.readAllStandardError().constData();
    const qint64 pid = killed.processId();
    const QString temp = QStringLiteral("/var/tmp/%1 (%2)/KWB/%3.%4/")
                             .arg(QString::fromLatin1(kCompanyName), user)
                             .arg(kVersionMajor)
                             .arg(kVersionMinor);
    const QString hex = QString("%1_").arg(uint(pid), 8, 16, QChar('0'));
    QStringList left;
    for (const QString& name : QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.mid(3).startsWith(hex))
            left << name;
    EXPECT_FALSE(left.filter(QRegularExpression("^pcr.*_gs[0-9a-f]+$")).isEmpty()) << left.join(',').toStdString();
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(killed.waitForFinished(10000));
    // The stand-in outlived its relay; it goes too.
    QFile standInFile(started);
    const pid_t standIn = standInFile.open(QIODevice::ReadOnly) ? pid_t(standInFile.readAll().trimmed().toInt()) : 0;
    if (standIn > 0)
        ::kill(standIn, SIGKILL);
    for (const QString& name : left)
        EXPECT_TRUE(QFileInfo::exists(temp + name) || QFileInfo(temp + name).isSymLink()) << name.toStdString();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("21.ps.taken.%1.*").arg(pid)}, QDir::Files).size(), 1)
        << QDir(folder).entryList().join(",").toStdString();

    QProcess next;
    ASSERT_TRUE(startRelay(next, env));
    EXPECT_TRUE(WaitWhileRunning({&next}, [&] {
        return QFileInfo::exists(out + "/Interrupted.pdf") && QDir(folder).isEmpty();
    })) << QDir(folder).entryList().join(",").toStdString();
    for (const QString& name : left)
        EXPECT_FALSE(QFileInfo::exists(temp + name) || QFileInfo(temp + name).isSymLink()) << name.toStdString();
    QByteArray text;
    ASSERT_TRUE(RunProgram("pdftotext", {out + "/Interrupted.pdf", "-"}, &text));
    EXPECT_TRUE(text.contains("Converted after all")) << text.constData();
    next.terminate();
    next.waitForFinished(300000);
}

// Ending the relay from outside keeps the job it was converting: stopped by
// SIGTERM (systemctl --user stop, shutdown), SIGHUP (the session's end) or
// SIGINT (Control+C) while Ghostscript converts a long job, it ends with
// status 0 and leaves the job claimed, and its next start turns it into the
// PDF. A job of broken PostScript, whose failure the relay reported before
// the stop, is gone and is not converted again.
TEST(PrintRelayProgram, AJobBeingConvertedWhenTheRelayIsStoppedIsConvertedAtItsNextStart)
{
    if (!HasProgram("gs") || !HasProgram("pdftotext") || !QFileInfo::exists("/usr/bin/gs"))
        GTEST_SKIP() << "needs gs and pdftotext";
    struct Case {
        const char* what;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString userData = home.filePath("userdata");
        const QString out = home.filePath("PDFs");
        const QString bin = home.filePath("bin");
        ASSERT_TRUE(QDir().mkpath(userData) && QDir().mkpath(out) && QDir().mkpath(bin));
        SaveRelaySettings(userData + "/Options.PDFCreation.xml", out);
        // A Ghostscript that takes its time over the long job (its title is
        // in the file it reads): it says when it has begun, and waits in
        // short steps while the file "hold" exists.
        const QString started = home.filePath("gs-started");
        const QString hold = home.filePath("hold");
        ASSERT_TRUE(WriteFile(bin + "/gs",
                              "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in *.ps*) f=\"$a\";; esac; done\n"
                              "if grep -q '%%Corv: Long' \"$f\" 2>/dev/null; then touch '" +
                                  QFile::encodeName(started) + "'; n=0; while [ -e '" + QFile::encodeName(hold) +
                                  "' ] && [ $n -lt 3000 ]; do sleep 0.1; n=$((n + 1)); done; fi\n"
                                  "exec /usr/bin/gs \"$@\"\n",
                              0700));
        ASSERT_TRUE(WriteFile(hold, "", 0600));
        QProcessEnvironment env = RelayEnvironment(home.path(), userData, home.filePath("spool"));
        QProcessEnvironment slow = env;
        slow.insert("PATH", bin + ":" + env.value("PATH"));
        const QString folder = UserSpoolFolder(home.filePath("spool"));
        const QString log = userData + "/printrelay.log";
        const auto logText = [&] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const auto spool = [&](const QString& name, const QByteArray& content) {
            const QString path = folder + "/" + name;
            return WriteFile(path + ".new", content, 0600) &&
                   ::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()) == 0;
        };

        QProcess first;
        first.setProcessEnvironment(slow);
        first.start(PRINTRELAY_PATH, QStringList());
        ASSERT_TRUE(first.waitForStarted());
        // The broken job first: it fails, and its failure is shown.
        ASSERT_TRUE(spool("1.ps", "%!PS-Adobe-3.0\n%%Corv: Broken\n/undefinedthing 12 garbage (\n"));
        ASSERT_TRUE(WaitWhileRunning({&first}, [&] { return logText().contains("PDF creation error"); }))
            << logText().constData();
        ASSERT_TRUE(spool("2.ps", Job("%%Corv: Long", "Converted after the restart")));
        ASSERT_TRUE(WaitWhileRunning({&first}, [&] { return QFileInfo::exists(started); }))
            << logText().right(3000).constData();
        ASSERT_EQ(::kill(pid_t(first.processId()), c.signal), 0);
        ASSERT_TRUE(first.waitForFinished(120000));
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
        const QStringList left = QDir(folder).entryList(QDir::Files);
        EXPECT_EQ(left.size(), 1) << left.join(",").toStdString();
        EXPECT_TRUE(!left.isEmpty() && left[0].startsWith("2.ps.taken.")) << left.join(",").toStdString();
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());

        QProcess next;
        next.setProcessEnvironment(env);
        next.start(PRINTRELAY_PATH, QStringList());
        ASSERT_TRUE(next.waitForStarted());
        EXPECT_TRUE(WaitWhileRunning(
            {&next},
            [&] { return QFileInfo::exists(out + "/Long.pdf") && QDir(folder).entryList(QDir::Files).isEmpty(); }))
            << QDir(folder).entryList().join(",").toStdString() << logText().right(3000).constData();
        QByteArray text;
        EXPECT_TRUE(RunProgram("pdftotext", {out + "/Long.pdf", "-"}, &text));
        EXPECT_TRUE(text.contains("Converted after the restart")) << text.constData();
        ::usleep(1500000);
        EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"Long.pdf"});
        next.terminate();
        EXPECT_TRUE(next.waitForFinished(60000));
    }
}

// A job whose conversion fails because the installation lacks a resource
// (Ghostscript's colour profiles moved aside; the "gs" first on the PATH
// reads them from a folder of the test's) stays claimed in the spool
// folder, and the log says why it waits; the relay's next start, with the
// profiles back, converts it.
TEST(PrintRelayProgram, AJobFailedForAMissingResourceIsConvertedAtTheNextStart)
{
    QString profiles;
    for (const QString& candidate :
         {QStringLiteral("/usr/share/color/icc/ghostscript"), QStringLiteral("/usr/share/ghostscript/iccprofiles")})
        if (QFileInfo::exists(candidate + "/default_rgb.icc"))
            profiles = candidate;
    if (profiles.isEmpty() || !QFileInfo::exists("/usr/bin/gs") || !HasProgram("pdftotext"))
        GTEST_SKIP() << "needs Ghostscript's colour profiles, /usr/bin/gs and pdftotext";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString userData = home.filePath("userdata");
    const QString out = home.filePath("PDFs");
    const QString bin = home.filePath("bin");
    const QString own = home.filePath("profiles");
    ASSERT_TRUE(QDir().mkpath(userData) && QDir().mkpath(out) && QDir().mkpath(bin) && QDir().mkpath(own));
    for (const QFileInfo& file : QDir(profiles).entryInfoList({"*.icc"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(file.absoluteFilePath(), own + "/" + file.fileName()));
    ASSERT_TRUE(WriteFile(
        bin + "/gs", "#!/bin/sh\nexec /usr/bin/gs -sICCProfilesDir=" + QFile::encodeName(own) + "/ \"$@\"\n", 0700));
    SaveRelaySettings(userData + "/Options.PDFCreation.xml", out);
    QProcessEnvironment env = RelayEnvironment(home.path(), userData, home.filePath("spool"));
    env.insert("PATH", bin + ":" + env.value("PATH"));
    const QString folder = UserSpoolFolder(home.filePath("spool"));
    const QString log = userData + "/printrelay.log";
    const auto logText = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    ASSERT_TRUE(QFile::rename(own, own + ".aside"));
    {
        QProcess relay;
        relay.setProcessEnvironment(env);
        relay.start(PRINTRELAY_PATH, QStringList());
        ASSERT_TRUE(relay.waitForStarted());
        ASSERT_TRUE(
            WriteFile(folder + "/7.ps.new", Job("%%Corv: Waits", "Converted once the profiles are back"), 0600));
        ASSERT_EQ(::rename(QFile::encodeName(folder + "/7.ps.new").constData(),
                           QFile::encodeName(folder + "/7.ps").constData()),
                  0);
        ASSERT_TRUE(WaitWhileRunning({&relay}, [&] { return logText().contains("PDF creation error"); }))
            << logText().right(3000).constData();
        EXPECT_TRUE(logText().contains("waits in the spool folder")) << logText().right(3000).constData();
        EXPECT_TRUE(logText().contains("\"Waits\"")) << logText().right(3000).constData();
        const QStringList left = QDir(folder).entryList(QDir::Files);
        EXPECT_TRUE(left.size() == 1 && left[0].startsWith("7.ps.taken.")) << left.join(",").toStdString();
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
        relay.terminate();
        EXPECT_TRUE(relay.waitForFinished(60000));
        EXPECT_EQ(relay.exitCode(), 0);
    }
    ASSERT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);

    ASSERT_TRUE(QFile::rename(own + ".aside", own));
    QProcess next;
    next.setProcessEnvironment(env);
    next.start(PRINTRELAY_PATH, QStringList());
    ASSERT_TRUE(next.waitForStarted());
    EXPECT_TRUE(WaitWhileRunning(
        {&next},
        [&] { return QFileInfo::exists(out + "/Waits.pdf") && QDir(folder).entryList(QDir::Files).isEmpty(); }))
        << QDir(folder).entryList().join(",").toStdString() << logText().right(3000).constData();
    QByteArray text;
    EXPECT_TRUE(RunProgram("pdftotext", {out + "/Waits.pdf", "-"}, &text));
    EXPECT_TRUE(text.contains("Converted once the profiles are back")) << text.constData();
    next.terminate();
    EXPECT_TRUE(next.waitForFinished(60000));
}

// The relay started with a damaged settings file of its own uses the
// defaults, sets the file aside and tells the user once, in its box and its
// log: which file, and for the engine's file the security the PDFs are now
// made with. Its next start, with the defaults in place, says nothing.
TEST(PrintRelayProgram, ADamagedSettingsFileIsNamedOnceAtTheStart)
{
    if (!HasProgram("gs"))
        GTEST_SKIP() << "needs gs";
    struct Case {
        const char* file;
        bool security;
    } cases[] = {{"Options.PCR.pcrt", true}, {"Options.PDFCreation.xml", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString userData = home.filePath("userdata");
        ASSERT_TRUE(QDir().mkpath(userData));
        const QString damaged = userData + "/" + QString::fromLatin1(c.file);
        ASSERT_TRUE(WriteFile(damaged, "\x01\x02 not a settings file <<<", 0600));
        const QProcessEnvironment env = RelayEnvironment(home.path(), userData, home.filePath("spool"));
        const QString log = userData + "/printrelay.log";
        const auto lines = [&](const QString& start) {
            QFile f(log);
            const QStringList all =
                f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n') : QStringList();
            QStringList found;
            for (const QString& line : all)
                if (line.contains(start))
                    found << line;
            return found;
        };
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            QProcess relay;
            relay.setProcessEnvironment(env);
            relay.start(PRINTRELAY_PATH, QStringList());
            ASSERT_TRUE(relay.waitForStarted());
            // The notice is logged before the relay says it runs.
            ASSERT_TRUE(WaitWhileRunning({&relay}, [&] { return lines("Print Relay is running").size() == start; }));
            const QStringList notices = lines("Damaged settings notice:");
            ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
            const QString& notice = notices[0];
            EXPECT_TRUE(notice.contains("The settings file \"" + damaged + "\" could not be read"))
                << notice.toStdString();
            EXPECT_TRUE(notice.contains("the damaged file was kept as")) << notice.toStdString();
            EXPECT_EQ(notice.contains("The security settings changed with them"), c.security) << notice.toStdString();
            if (c.security) {
                EXPECT_TRUE(notice.contains("encrypted")) << notice.toStdString();
            }
            const QStringList aside =
                QDir(userData).entryList({QString::fromLatin1(c.file) + ".damaged*"}, QDir::Files);
            EXPECT_EQ(aside.size(), 1) << QDir(userData).entryList().join(',').toStdString();
            relay.terminate();
            EXPECT_TRUE(relay.waitForFinished(60000));
            EXPECT_EQ(relay.exitCode(), 0) << relay.readAllStandardError().constData();
        }
    }
}

// The autostart entry and the systemd user unit the build writes.
TEST(PrintRelayProgram, AutostartEntryAndUnitAreValid)
{
    const QString entry = PRINTRELAY_UNITS_DIR "/corvanta-printrelay.desktop";
    const QString unit = PRINTRELAY_UNITS_DIR "/corvanta-printrelay.service";
    ASSERT_TRUE(QFileInfo::exists(entry) && QFileInfo::exists(unit));
    QFile e(entry);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    const QByteArray text = e.readAll();
    EXPECT_TRUE(text.contains("NoDisplay=true") && text.contains("/bin/printrelay\"")) << text.constData();
    if (!HasProgram("desktop-file-validate") || !HasProgram("systemd-analyze"))
        GTEST_SKIP() << "needs desktop-file-validate and systemd-analyze";
    QByteArray output;
    EXPECT_TRUE(RunProgram("desktop-file-validate", {entry}, &output)) << output.constData();
    // The unit names the installed program, which a build tree does not
    // have: a unit pointing at the built one is checked instead.
    QTemporaryDir dir;
    QFile u(unit);
    ASSERT_TRUE(u.open(QIODevice::ReadOnly));
    QByteArray body = u.readAll();
    const int start = body.indexOf("ExecStart=");
    const int end = body.indexOf('\n', start);
    body.replace(start, end - start, QByteArray("ExecStart=\"") + PRINTRELAY_PATH + "\"");
    ASSERT_TRUE(WriteFile(dir.filePath("corvanta-printrelay.service"), body, 0644));
    QProcess verify;
    // The manager's system mode: the user mode needs a session's runtime folder.
    verify.start("systemd-analyze", {"verify", dir.filePath("corvanta-printrelay.service")});
    ASSERT_TRUE(verify.waitForFinished(300000));
    const QByteArray errors = verify.readAllStandardError();
    if (errors.contains("Failed to connect") || errors.contains("Failed to lookup") || errors.contains("not been booted"))
        GTEST_SKIP() << "systemd-analyze does not run here: " << errors.constData();
    EXPECT_EQ(verify.exitCode(), 0) << errors.constData();
}

namespace {

// The programs of one end-to-end run, ended (by their own ids) however the
// test ends.
struct Children {
    std::vector<std::unique_ptr<QProcess>> processes;
    QProcess* Start(const QString& program, const QStringList& args, const QProcessEnvironment& env)
    {
        processes.push_back(std::make_unique<QProcess>());
        QProcess* process = processes.back().get();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, args);
        return process->waitForStarted(10000) ? process : nullptr;
    }
    ~Children()
    {
        for (auto it = processes.rbegin(); it != processes.rend(); ++it)
            if ((*it)->state() != QProcess::NotRunning) {
                (*it)->terminate();
                if (!(*it)->waitForFinished(5000)) {
                    (*it)->kill();
                    (*it)->waitForFinished(5000);
                }
            }
    }
};

QString ReadAllText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A picture of the whole screen among the test artefacts, for review.
void KeepScreen(const QString& display, const QString& name)
{
    const QString folder = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/printrelay");
    QDir().mkpath(folder);
    const QString xwd = folder + "/" + name + ".xwd";
    if (!RunProgram("xwd", {"-root", "-silent", "-display", display, "-out", xwd}))
        return;
    if (HasProgram("convert") && RunProgram("convert", {"xwd:" + xwd, folder + "/" + name + ".png"}))
        QFile::remove(xwd);
}

// The geometry xdotool gives a window: "Position: X,Y" and "Geometry: WxH".
QRect WindowGeometry(const QString& display, const QString& window)
{
    QByteArray out;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess process;
    env.insert("DISPLAY", display);
    process.setProcessEnvironment(env);
    process.start("xdotool", {"getwindowgeometry", window});
    process.waitForFinished(10000);
    out = process.readAllStandardOutput();
    int x = 0, y = 0, w = 0, h = 0;
    const int at = out.indexOf("Position: "), size = out.indexOf("Geometry: ");
    if (at < 0 || size < 0 || std::sscanf(out.constData() + at, "Position: %d,%d", &x, &y) != 2 ||
        std::sscanf(out.constData() + size, "Geometry: %dx%d", &w, &h) != 2)
        return QRect();
    return QRect(x, y, w, h);
}

QString Xdotool(const QString& display, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start("xdotool", args);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// Printing on a Debian desktop: a private scheduler with a queue on the built
// backend, the relay as the test account under Xvfb with a system tray, a job
// submitted with lp by that account.
TEST(PrintRelayEndToEnd, JobPrintedWithLpBecomesAPDF)
{
    using namespace Corvanta::TestSupport;
    const std::string backend = CORVANTA_BINARY_DIR "/cupsbackend/corvpcr3";
    if (::geteuid() != 0 || ::access(backend.c_str(), X_OK) != 0)
        GTEST_SKIP() << "needs root and the built backend";
    for (const char* program : {"gs", "pdftotext", "qpdf", "Xvfb", "setpriv", "xdotool", "xwd"})
        if (!HasProgram(program))
            GTEST_SKIP() << "needs " << program;
    PrivateScheduler scheduler;
    std::string why = scheduler.Start(backend);
    if (!why.empty())
        GTEST_SKIP() << "no private CUPS scheduler: " << why;
    TestAccount account;
    why = account.Acquire();
    if (!why.empty())
        GTEST_SKIP() << why;
    const RunResult added = scheduler.Client("lpadmin", {"-p", "corvrelay", "-E", "-v", "corvpcr3:/", "-D", "PDF"});
    ASSERT_EQ(added.status, 0) << added.err << scheduler.LogTail();

    // The account's fresh home with its settings: no confirmation, "Do
    // Nothing", an output folder of its own, "Automatically Alter".
    QTemporaryDir home(QStringLiteral("/tmp/corvrelay-home.XXXXXX"));
    ASSERT_TRUE(home.isValid());
    const QString userData = home.filePath("userdata"), out = home.filePath("PDFs");
    ASSERT_TRUE(QDir().mkpath(userData) && QDir().mkpath(out));
    PDFCreationOptions options;
    options.SetPromptDestination(false);
    options.SetOpenResultAction(PDFCreationOptions::DoNothing);
    options.SetOutputDirPath(out);
    options.SetReplaceExistingAction(PDFCreationOptions::AlterFileName);
    const QString settings = userData + "/Options.PDFCreation.xml";
    options.Save(settings);
    // Secured PDFs, so that opening one in folivex needs the password.
    PCROptions engine;
    engine.LoadStandard();
    engine.GetSecurity().SetSecurePDF(true);
    engine.GetSecurity().SetPasswordOpen("open sesame");
    engine.GetSecurity().SetPasswordChange("owner secret");
    // The passwords are protected with the account's key, kept in its home.
    const QString engineSettings = userData + "/Options.PCR.pcrt";
    const QString config = home.filePath(".config");
    {
        struct ConfigBack {
            bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
            QByteArray old = qgetenv("XDG_CONFIG_HOME");
            ~ConfigBack()
            {
                if (had)
                    qputenv("XDG_CONFIG_HOME", old);
                else
                    qunsetenv("XDG_CONFIG_HOME");
            }
        } back;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        engine.Save(engineSettings);
    }
    const QString keyDir = config + "/Corvanta Software";
    for (const QString& path : {home.path(), userData, out, settings, engineSettings, config, keyDir,
                                keyDir + "/Settings.key"})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), account.Uid(), account.Gid()), 0)
            << path.toStdString();

    Children children;
    // The server takes a free display itself and writes its number once it
    // accepts connections: another test's server, or a socket a killed one
    // left, is never taken for this one. It does not reset when its last
    // client leaves, which would refuse the next one in that moment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess* server = children.Start(
        "Xvfb",
        {"-displayfd", "1", "-screen", "0", "1600x1200x24", "-dpi", "100", "-nolisten", "tcp", "-ac", "-noreset"},
        env);
    ASSERT_NE(server, nullptr);
    QByteArray number;
    ASSERT_TRUE(WaitFor([&] {
        server->waitForReadyRead(100);
        number += server->readAllStandardOutput();
        return number.endsWith('\n') || server->state() == QProcess::NotRunning;
    }));
    bool numbered = false;
    number.trimmed().toInt(&numbered);
    ASSERT_TRUE(numbered) << "Xvfb gave no display: " << number.constData();
    const QString display = ":" + QString::fromLatin1(number.trimmed());
    env.insert("DISPLAY", display);

    // A Ghostscript that waits while the file "slow" exists (at most five
    // minutes), so that a progress window stays until the test has found it.
    const QString bin = home.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    // (Ghostscript is started with an environment of its own: the marker's
    // path is written out.)
    ASSERT_TRUE(WriteFile(bin + "/gs",
                          "#!/bin/sh\nn=0\nwhile [ -e '" + QFile::encodeName(home.filePath("slow")) +
                              "' ] && [ $n -lt 3000 ]; do sleep 0.1; n=$((n + 1)); done\nexec /usr/bin/gs \"$@\"\n",
                          0755));
    QProcessEnvironment relayEnv = env;
    relayEnv.insert("PATH", bin + ":" + env.value("PATH"));
    relayEnv.insert("HOME", home.path());
    relayEnv.insert("QT_QPA_PLATFORM", "xcb");
    relayEnv.insert("CORVANTA_USER_DATA_DIR", userData);
    relayEnv.insert("CORVPCR3_SPOOL_DIR", QString::fromStdString(scheduler.SpoolDir()));
    relayEnv.insert("ASAN_OPTIONS", "detect_leaks=0");
    // No session bus, and none autolaunched: the relay's D-Bus lookup fails
    // at once instead of forking while its other threads run (a sanitizer
    // build's child can wait for good on a lock held at the fork).
    relayEnv.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    relayEnv.remove("XDG_RUNTIME_DIR");
    relayEnv.remove("XAUTHORITY");
    relayEnv.remove("XDG_CONFIG_HOME");
    QProcess* relay = children.Start("setpriv",
                                     {QStringLiteral("--reuid=%1").arg(account.Uid()),
                                      QStringLiteral("--regid=%1").arg(account.Gid()), "--clear-groups", "--",
                                      PRINTRELAY_PATH},
                                     relayEnv);
    ASSERT_NE(relay, nullptr);
    // The session's tray comes up after the relay: the relay's icon appears
    // in it all the same.
    bool tray = false;
    if (HasProgram("trayer")) {
        ASSERT_TRUE(WaitWhileRunning({relay}, [&] {
            return ReadAllText(userData + "/printrelay.log").contains("No system tray yet");
        })) << ReadAllText(userData + "/printrelay.log").right(3000).toStdString();
        tray = children.Start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                                         "32", "--SetDockType", "false"},
                              env);
    }

    const QString jobFile = QString::fromStdString(scheduler.Folder()) + "/relay.ps";
    ASSERT_TRUE(WriteFile(jobFile, Job("%%Title: relay"), 0644));
    RunOptions asUser;
    asUser.uid = account.Uid();
    asUser.gid = account.Gid();
    const QString title = QString::fromUtf8("Quarterly Report \xe2\x80\x93 Q3");
    for (const QString& expected : {title + ".pdf", title + " (0).pdf"}) {
        SCOPED_TRACE(expected.toStdString());
        const bool slow = expected.endsWith(" (0).pdf");
        if (slow) {
            ASSERT_TRUE(WriteFile(home.filePath("slow"), "", 0644));
        }
        const RunResult submitted = scheduler.Client(
            "lp", {"-d", "corvrelay", "-t", title.toStdString(), jobFile.toStdString()}, asUser);
        ASSERT_EQ(submitted.status, 0) << submitted.err << scheduler.LogTail();
        const int at = QString::fromStdString(submitted.out).indexOf("corvrelay-");
        ASSERT_GE(at, 0) << submitted.out;
        const QString spoolFolder = QString::fromStdString(scheduler.SpoolDir() + account.Name());
        const QString pdf = out + "/" + expected;
        if (slow) {
            // The one job's progress window in the middle slot of the column
            // on the 1600 x 1200 screen. At the screen's 100 DPI the relay
            // scales every length by 100/72: left 800 - S(250), top
            // 600 - S(176) + S(176) + S(2), height S(88), width at least
            // S(500).
            const auto S = [](int v) { return qRound(v * 100.0 / 72.0); };
            QRect progress;
            QStringList seen;
            EXPECT_TRUE(WaitWhileRunning(
                {relay},
                [&] {
                    const QStringList windows =
                        Xdotool(display, {"search", "--onlyvisible", "--pid", QString::number(relay->processId())})
                            .split('\n', Qt::SkipEmptyParts);
                    for (const QString& window : windows) {
                        const QRect r = WindowGeometry(display, window);
                        seen << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
                        if (r.height() >= S(88) && r.width() >= S(500) && r.y() > 100)
                            progress = r;
                    }
                    return progress.isValid();
                }))
                << seen.join(" | ").toStdString();
            KeepScreen(display, "progress");
            EXPECT_LE(std::abs(progress.left() - (800 - S(250))), 1) << progress.left();
            EXPECT_LE(std::abs(progress.top() - (600 + S(2))), 1) << progress.top();
            EXPECT_EQ(progress.height(), S(88));
            QFile::remove(home.filePath("slow"));
        }
        const ::testing::AssertionResult converted = WaitWhileRunning(
            {relay}, [&] { return QFileInfo::exists(pdf) && QDir(spoolFolder).entryList(QDir::Files).isEmpty(); },
            60000);
        if (!converted)
            KeepScreen(display, "failed-conversion");
        ASSERT_TRUE(converted)
            << scheduler.LogTail() << ReadAllText(userData + "/printrelay.log").right(3000).toStdString();
        QByteArray text;
        ASSERT_TRUE(RunProgram("pdftotext", {"-upw", "open sesame", pdf, "-"}, &text));
        EXPECT_TRUE(text.contains("Relay works")) << text.constData();
        QByteArray check;
        EXPECT_TRUE(RunProgram("qpdf", {"--password=open sesame", "--check", pdf}, &check)) << check.constData();
        EXPECT_FALSE(RunProgram("pdftotext", {pdf, "-"}));
        EXPECT_TRUE(WaitWhileRunning({relay}, [&] {
            QFile f(settings);
            return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(pdf.toHtmlEscaped());
        }));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(settings).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_uid, account.Uid());
    }
    EXPECT_EQ(relay->state(), QProcess::Running);

    if (!tray) {
        std::printf("trayer is not installed: the tray steps are skipped\n");
        return;
    }
    // The icon is embedded in the tray; its menu opens with a right click,
    // and "Exit" confirmed ends the relay with status 0.
    ASSERT_TRUE(WaitWhileRunning({relay}, [&] {
        return ReadAllText(userData + "/printrelay.log").contains("System tray found");
    })) << ReadAllText(userData + "/printrelay.log").right(3000).toStdString();
    QRect icon;
    EXPECT_TRUE(WaitWhileRunning({relay}, [&] {
        const QString panel = Xdotool(display, {"search", "--name", "^panel$"}).section('\n', 0, 0);
        icon = panel.isEmpty() ? QRect() : WindowGeometry(display, panel);
        return icon.width() >= 16 && icon.height() >= 16;
    }));
    KeepScreen(display, "tray");
    ASSERT_TRUE(icon.isValid());
    // The relay's shown windows: a menu or submenu that opens is one that was
    // not shown before. Keys go to a menu only once it is shown, however long
    // that takes.
    const auto shownWindows = [&] {
        const QStringList ids =
            Xdotool(display, {"search", "--onlyvisible", "--pid", QString::number(relay->processId())})
                .split('\n', Qt::SkipEmptyParts);
        return QSet<QString>(ids.begin(), ids.end());
    };
    const auto waitForNewWindow = [&](const QSet<QString>& before) {
        QSet<QString> opened;
        WaitWhileRunning({relay}, [&] {
            opened = shownWindows() - before;
            return !opened.isEmpty();
        });
        return opened;
    };
    const auto rightClickIcon = [&] {
        Xdotool(display,
                {"mousemove", QString::number(icon.center().x()), QString::number(icon.center().y()), "click", "3"});
    };
    // A click that falls while a loaded relay is not yet taking the icon's
    // events is lost: the icon is clicked again while no menu has opened.
    const auto openTrayMenu = [&](const QSet<QString>& before) {
        QSet<QString> opened;
        QElapsedTimer clock;
        clock.start();
        do {
            rightClickIcon();
            WaitWhileRunning(
                {relay},
                [&] {
                    opened = shownWindows() - before;
                    return !opened.isEmpty();
                },
                20000);
        } while (opened.isEmpty() && clock.elapsed() < 300000 && relay->state() == QProcess::Running);
        return opened;
    };
    QSet<QString> before = shownWindows();
    const QSet<QString> menu = openTrayMenu(before);
    ASSERT_FALSE(menu.isEmpty()) << "the tray menu did not open";
    KeepScreen(display, "tray-menu");
    // "Open in Folivex" of the first PDF: folivex gets exactly its path and
    // the PDF's absolute path, the password on its standard input, and asks
    // nothing.
    before = shownWindows();
    Xdotool(display, {"key", "Down", "Down", "Right"});
    const QSet<QString> submenu = waitForNewWindow(before);
    ASSERT_FALSE(submenu.isEmpty()) << "the submenu did not open";
    KeepScreen(display, "tray-submenu");
    Xdotool(display, {"key", "Return"});
    QStringList folivexArgs;
    pid_t folivex = 0;
    EXPECT_TRUE(WaitWhileRunning({relay}, [&] {
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile cmdline("/proc/" + pid + "/cmdline");
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            const QByteArray raw = cmdline.readAll();
            // Other tests of the same build may run folivex at the same
            // time: only the one opening a file of this test's folder counts.
            if (!raw.startsWith(QByteArray(FOLIVEX_PATH) + '\0') || !raw.contains(QFile::encodeName(out + "/")))
                continue;
            folivexArgs.clear();
            folivex = pid.toInt();
            for (const QByteArray& arg : raw.split('\0'))
                if (!arg.isEmpty())
                    folivexArgs << QString::fromUtf8(arg);
            return true;
        }
        return false;
    }));
    EXPECT_EQ(folivexArgs, (QStringList{FOLIVEX_PATH, out + "/" + title + ".pdf"}));
    ::usleep(5000000);
    EXPECT_TRUE(Xdotool(display, {"search", "--onlyvisible", "--name", "^Password$"}).isEmpty());
    KeepScreen(display, "tray-opened-in-folivex");
    // folivex outlives the relay; it is ended at the end of the test, and
    // waited for: it writes its settings and log into the account's home at
    // its end, and the home goes only after it.
    struct EndFolivex {
        pid_t& pid;
        ~EndFolivex()
        {
            if (pid <= 0 || ::kill(pid, SIGTERM) != 0)
                return;
            // Not a child of the test (the relay started it): it has ended
            // when its /proc entry is gone or a zombie's.
            const auto ended = [this] {
                QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
                if (!stat.open(QIODevice::ReadOnly))
                    return true;
                const QByteArray line = stat.readAll();
                const int close = line.lastIndexOf(')');
                return close < 0 || line.mid(close + 2, 1) == "Z";
            };
            if (!WaitFor(ended, 60000)) {
                ::kill(pid, SIGKILL);
                WaitFor(ended, 5000);
            }
        }
    } endFolivex{folivex};

    // The menus of the first command are closed before the next one opens.
    ASSERT_TRUE(WaitWhileRunning({relay}, [&] { return !shownWindows().intersects(menu + submenu); }))
        << "the menus stay open";
    before = shownWindows();
    ASSERT_FALSE(openTrayMenu(before).isEmpty()) << "the tray menu did not open again";
    Xdotool(display, {"key", "Up", "Return"});
    QString question;
    EXPECT_TRUE(WaitWhileRunning({relay}, [&] {
        question = Xdotool(display, {"search", "--onlyvisible", "--name", "^Question$"}).section('\n', 0, 0);
        return !question.isEmpty();
    }));
    KeepScreen(display, "tray-exit-question");
    Xdotool(display, {"windowfocus", "--sync", question});
    Xdotool(display, {"key", "alt+e"});
    ASSERT_TRUE(relay->waitForFinished(300000));
    EXPECT_EQ(relay->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(relay->exitCode(), 0);
    // The lock is free again.
    const int fd = ::open(QFile::encodeName(userData + "/printrelay.lock").constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

namespace {

using Corvanta::TestSupport::PrivateScheduler;
using Corvanta::TestSupport::RunOptions;
using Corvanta::TestSupport::RunResult;
using Corvanta::TestSupport::TestAccount;

const QString kInstallScript = QStringLiteral(CORVANTA_SOURCE_DIR "/scripts/install-print-to-pdf");
const QString kPPD = QStringLiteral(CORVANTA_SOURCE_DIR "/resources/cups/corvanta-pdf.ppd");

// What `cmake --install` puts below a prefix that the set-up script uses.
bool MakePrefix(const QString& prefix)
{
    return QDir().mkpath(prefix + "/share/corvanta/cups") && QDir().mkpath(prefix + "/etc/xdg/autostart") &&
           QFile::copy(kPPD, prefix + "/share/corvanta/cups/corvanta-pdf.ppd") &&
           QFile::copy(PRINTRELAY_UNITS_DIR "/corvanta-printrelay.desktop",
                       prefix + "/etc/xdg/autostart/corvanta-printrelay.desktop");
}

RunResult RunInstall(const PrivateScheduler& scheduler, const QString& prefix, const QString& home,
                     const std::string& user, bool remove)
{
    std::vector<std::string> argv{"install-print-to-pdf",
                                  "--prefix",
                                  prefix.toStdString(),
                                  "--cupsd-conf",
                                  scheduler.ConfigFile(),
                                  "--cupsd-pid",
                                  std::to_string(scheduler.Pid()),
                                  "--user",
                                  user,
                                  "--home",
                                  home.toStdString()};
    if (remove)
        argv.push_back("--remove");
    RunOptions options;
    options.env = {scheduler.ServerEnv()};
    options.timeoutSeconds = 60;
    return Corvanta::TestSupport::RunProgram(kInstallScript.toStdString(), argv, options);
}

// The lines of a configuration file the scheduler wrote, without its
// comments (which carry the time of writing) and its counter of printer
// identifiers (which only ever grows).
QStringList ConfigLines(const QString& path)
{
    QStringList lines;
    for (const QString& line : ReadAllText(path).split('\n'))
        if (!line.startsWith('#') && !line.isEmpty() && !line.startsWith("NextPrinterId "))
            lines << line;
    return lines;
}

// Every path below `root`, with its mode, sorted.
QStringList Tree(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        entries << path.mid(root.size()) + " " + QString::number(st.st_mode & 07777, 8);
    }
    entries.sort();
    return entries;
}

bool RunAs(const TestAccount& account, const QString& program, const QStringList& args, QByteArray* output = nullptr)
{
    QStringList all{QStringLiteral("--reuid=%1").arg(account.Uid()), QStringLiteral("--regid=%1").arg(account.Gid()),
                    "--clear-groups", "--", program};
    all << args;
    return RunProgram("setpriv", all, output);
}

int PageCount(const QString& pdf)
{
    QByteArray info;
    if (!RunProgram("pdfinfo", {pdf}, &info))
        return -1;
    const int at = info.indexOf("Pages:");
    return at < 0 ? -1 : info.mid(at + 6, info.indexOf('\n', at) - at - 6).trimmed().toInt();
}

QStringList Repeated(int times, const QString& text)
{
    QStringList list;
    while (list.size() < times)
        list << text;
    return list;
}

// The size of each page in points, as pdfinfo gives it ("595 x 842").
QStringList PageSizes(const QString& pdf)
{
    QByteArray info;
    QStringList sizes;
    if (!RunProgram("pdfinfo", {"-f", "1", "-l", "1000", pdf}, &info))
        return sizes;
    const QRegularExpression line(QStringLiteral("^Page +\\d+ size: +([0-9.]+ x [0-9.]+) pts"),
                                  QRegularExpression::MultilineOption);
    for (QRegularExpressionMatchIterator it = line.globalMatch(QString::fromUtf8(info)); it.hasNext();)
        sizes << it.next().captured(1);
    return sizes;
}

} // namespace

// The set-up script run twice and then with --remove against a scheduler of
// the test's own: the queue with its policy exists after the first run, the
// second changes nothing, and the removal leaves the scheduler's printers,
// its configuration and the folders as they were.
TEST(PrintToPdfInstall, SetUpTwiceThenRemoveLeavesEverythingAsFound)
{
    const std::string backend = CORVANTA_BINARY_DIR "/cupsbackend/corvpcr3";
    if (::geteuid() != 0 || ::access(backend.c_str(), X_OK) != 0)
        GTEST_SKIP() << "needs root and the built backend";
    for (const char* program : {"bash", "awk", "lpstat"})
        if (!HasProgram(program))
            GTEST_SKIP() << "needs " << program;
    PrivateScheduler scheduler;
    const std::string why = scheduler.Start(backend);
    if (!why.empty())
        GTEST_SKIP() << "no private CUPS scheduler: " << why;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prefix = dir.filePath("prefix"), home = dir.filePath("home");
    ASSERT_TRUE(MakePrefix(prefix) && QDir().mkpath(home));
    const QString printers = QString::fromStdString(scheduler.ServerRoot()) + "/printers.conf";
    const QString conf = QString::fromStdString(scheduler.ConfigFile());
    const QStringList printersBefore = ConfigLines(printers);
    const QString confBefore = ReadAllText(conf);
    const QStringList prefixBefore = Tree(prefix), homeBefore = Tree(home);
    const QStringList rootBefore = Tree(QString::fromStdString(scheduler.ServerRoot()));
    const std::string user = UserName().toStdString();

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const RunResult result = RunInstall(scheduler, prefix, home, user, false);
        ASSERT_EQ(result.status, 0) << result.out << result.err << scheduler.LogTail();
        const QStringList lines = ConfigLines(printers);
        EXPECT_TRUE(lines.contains("<Printer Corvanta_PDF>")) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains("Info Corvanta PDF"));
        EXPECT_TRUE(lines.contains("DeviceURI corvpcr3:/"));
        EXPECT_TRUE(lines.contains("OpPolicy corvanta-pdf"));
        EXPECT_EQ(ReadAllText(conf).count("<Policy corvanta-pdf>"), 1);
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(scheduler.ServerRoot()) + "/ppd/Corvanta_PDF.ppd"));
        EXPECT_TRUE(QFileInfo::exists(home + "/.config/autostart/corvanta-printrelay.desktop"));
    }
    const RunResult removed = RunInstall(scheduler, prefix, home, user, true);
    ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
    EXPECT_EQ(ConfigLines(printers), printersBefore);
    EXPECT_EQ(ReadAllText(conf), confBefore);
    EXPECT_EQ(Tree(prefix), prefixBefore);
    EXPECT_EQ(Tree(home), homeBefore);
    EXPECT_EQ(Tree(QString::fromStdString(scheduler.ServerRoot())).filter("Corvanta"), rootBefore.filter("Corvanta"));
    // A removal with nothing set up is harmless.
    EXPECT_EQ(RunInstall(scheduler, prefix, home, user, true).status, 0);
}

// Without the backend the queue cannot be made: the script ends at once,
// with lpadmin's own message and a failure status, and says which scheduler
// it talked to.
TEST(PrintToPdfInstall, AMissingBackendEndsTheScriptWithLpadminsMessage)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    for (const char* program : {"bash", "awk", "lpstat"})
        if (!HasProgram(program))
            GTEST_SKIP() << "needs " << program;
    PrivateScheduler scheduler;
    const std::string why = scheduler.Start(std::string());
    if (!why.empty())
        GTEST_SKIP() << "no private CUPS scheduler: " << why;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prefix = dir.filePath("prefix"), home = dir.filePath("home");
    ASSERT_TRUE(MakePrefix(prefix) && QDir().mkpath(home));
    const RunResult result = RunInstall(scheduler, prefix, home, UserName().toStdString(), false);
    EXPECT_GT(result.status, 0); // -1: it ran into its time bound
    EXPECT_NE(result.err.find("lpadmin: "), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("scheduler: " + scheduler.ServerEnv().substr(12)), std::string::npos) << result.out;
    EXPECT_FALSE(ConfigLines(QString::fromStdString(scheduler.ServerRoot()) + "/printers.conf")
                     .contains("<Printer Corvanta_PDF>"));
}

namespace {

// One user of the end-to-end run: the account, its home with the relay's
// settings (no questions, "Do Nothing", its own output folder, numbered
// names) and its relay.
struct RelayUser {
    TestAccount account;
    QString home, userData, out;
    QProcess* relay = nullptr;

    explicit RelayUser(const char* name) : account(name) {}

    std::string SetUp(const QString& root)
    {
        // The user database names the home of the test's own, where the
        // set-up script puts the relay's autostart entry.
        home = root + "/" + QString::fromLatin1(account.Wanted());
        const std::string why = account.Acquire(home.toStdString());
        if (!why.empty())
            return why;
        userData = home + "/userdata";
        out = home + "/PDFs";
        if (!QDir().mkpath(userData) || !QDir().mkpath(out))
            return "cannot make the home folder";
        SaveRelaySettings(userData + "/Options.PDFCreation.xml", out);
        for (const QString& path : {home, userData, out, userData + "/Options.PDFCreation.xml"})
            if (::chown(QFile::encodeName(path).constData(), account.Uid(), account.Gid()) != 0)
                return "cannot hand the home folder over";
        return {};
    }

    bool Start(Children& children, const PrivateScheduler& scheduler, const QString& program)
    {
        QProcessEnvironment env = RelayEnvironment(home, userData, QString::fromStdString(scheduler.SpoolDir()));
        env.remove("XDG_CONFIG_HOME");
        for (const char* name : {"CORVANTA_DATA_DIR", "CORVANTA_PROGRAM_DIR"})
            env.remove(name);
        relay = children.Start("setpriv",
                               {QStringLiteral("--reuid=%1").arg(account.Uid()),
                                QStringLiteral("--regid=%1").arg(account.Gid()), "--clear-groups", "--", program},
                               env);
        return relay != nullptr;
    }

    QStringList PDFs() const { return QDir(out).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
    QString Log() const { return ReadAllText(userData + "/printrelay.log"); }

    RunResult Print(const PrivateScheduler& scheduler, const std::vector<std::string>& args) const
    {
        RunOptions as;
        as.uid = account.Uid();
        as.gid = account.Gid();
        std::vector<std::string> all{"-d", "Corvanta_PDF"};
        all.insert(all.end(), args.begin(), args.end());
        return scheduler.Client("lp", all, as);
    }
};

} // namespace

// The README's install commands run by user a through sudo, with the prefix,
// the backend folder and the scheduler the test's own: `cmake --install` of
// this build, then scripts/install-print-to-pdf.
static RunResult InstallAsTheReadmeSays(const PrivateScheduler& scheduler, const QString& prefix,
                                        const std::string& sudoUser)
{
    const QString why = InstallBuild(prefix, QString::fromStdString(scheduler.BackendDir()));
    if (!why.isEmpty()) {
        RunResult failed;
        failed.status = 1;
        failed.err = "cmake --install failed: " + why.toStdString();
        return failed;
    }
    RunOptions options;
    // What sudo leaves of the environment: CUPS_SERVER is not among it.
    options.env = {"SUDO_USER=" + sudoUser};
    options.timeoutSeconds = 60;
    return Corvanta::TestSupport::RunProgram(kInstallScript.toStdString(),
                                             {"install-print-to-pdf", "--prefix", prefix.toStdString(), "--server",
                                              scheduler.ServerEnv().substr(12), "--cupsd-conf", scheduler.ConfigFile(),
                                              "--cupsd-pid", std::to_string(scheduler.Pid())},
                                             options);
}

// Printing to PDF between two local users of one machine, through the
// backend, queue and relay that the README's install commands put in place
// on a scheduler of the test's own: every kind of job
// becomes a PDF with its pages and text, or a failure the user is told
// about; a job in the other user's name never reaches the other's relay; the
// other user can neither read nor plant jobs, nor stop the relay with a
// folder made under its name; no spool file remains.
TEST(PrintToPdfEndToEnd, TwoUsersPrintEveryKindOfJob)
{
    const std::string backend = CORVANTA_BINARY_DIR "/cupsbackend/corvpcr3";
    if (::geteuid() != 0 || ::access(backend.c_str(), X_OK) != 0)
        GTEST_SKIP() << "needs root and the built backend";
    for (const char* program : {"gs", "pdftotext", "pdfinfo", "pdffonts", "setpriv", "bash", "awk"})
        if (!HasProgram(program))
            GTEST_SKIP() << "needs " << program;
    if (!QFileInfo::exists("/usr/lib/cups/filter/pstops") || !QFileInfo::exists("/usr/lib/cups/filter/pdftops"))
        GTEST_SKIP() << "needs CUPS's filters (cups-filters)";
    // The scheduler's backend folder is empty: `cmake --install` puts the
    // backend there.
    PrivateScheduler scheduler;
    std::string why = scheduler.Start(std::string());
    if (!why.empty())
        GTEST_SKIP() << "no private CUPS scheduler: " << why;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ::chmod(QFile::encodeName(root.path()).constData(), 0755);
    RelayUser a(TestAccount::kName), b(TestAccount::kSecondName);
    for (RelayUser* user : {&a, &b}) {
        why = user->SetUp(root.path());
        if (!why.empty())
            GTEST_SKIP() << why;
    }
    const QString prefix = root.filePath("prefix");
    const RunResult installed = InstallAsTheReadmeSays(scheduler, prefix, a.account.Name());
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err << scheduler.LogTail();
    EXPECT_NE(installed.out.find("scheduler: " + scheduler.ServerEnv().substr(12)), std::string::npos) << installed.out;
    const QString program = prefix + "/bin/printrelay";
    struct stat installedBackend {};
    ASSERT_EQ(::lstat((scheduler.BackendDir() + "/corvpcr3").c_str(), &installedBackend), 0);
    EXPECT_EQ(installedBackend.st_mode & 07777, 0700u);
    EXPECT_EQ(installedBackend.st_uid, 0u);
    // The relay starts when a logs in: the entry names the installed program.
    EXPECT_TRUE(
        ReadAllText(a.home + "/.config/autostart/corvanta-printrelay.desktop").contains("Exec=\"" + program + "\""))
        << ReadAllText(a.home + "/.config/autostart/corvanta-printrelay.desktop").toStdString();

    // b has made a folder under a's name where a's relay keeps its temporary
    // files: a's relay works all the same, in a folder of its own.
    const QString planted = QStringLiteral("/var/tmp/Corvanta Software (%1)").arg(QString::fromStdString(a.account.Name()));
    struct stat st {};
    if (::lstat(QFile::encodeName(planted).constData(), &st) == 0 && st.st_uid == a.account.Uid())
        QDir(planted).removeRecursively(); // a's own, from an earlier run
    bool plantedHere = false;
    if (::lstat(QFile::encodeName(planted).constData(), &st) != 0) {
        ASSERT_TRUE(QDir().mkdir(planted));
        ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), b.account.Uid(), b.account.Gid()), 0);
        plantedHere = true;
    }
    struct RemovePlanted {
        QString path;
        bool made;
        ~RemovePlanted()
        {
            if (made)
                QDir(path).removeRecursively();
        }
    } removePlanted{planted, plantedHere};

    Children children;
    ASSERT_TRUE(a.Start(children, scheduler, program) && b.Start(children, scheduler, program));
    ASSERT_TRUE(WaitWhileRunning(
        {a.relay, b.relay},
        [&] { return a.Log().contains("Print Relay is running") && b.Log().contains("Print Relay is running"); }))
        << a.Log().toStdString() << b.Log().toStdString();
    EXPECT_TRUE(a.Log().contains("cannot be used")) << a.Log().toStdString();

    // The documents: plain text, a two-page PDF, and PostScript of three
    // pages with an embedded figure (which ends with its own %%EOF) on the
    // first.
    const QString docs = root.filePath("docs");
    ASSERT_TRUE(QDir().mkpath(docs));
    ASSERT_TRUE(WriteFile(docs + "/letter.txt", "Hello from the text job\nSecond line of text\n", 0644));
    const QByteArray twoPages = "%!PS\n/Helvetica findfont 20 scalefont setfont\n"
                                "72 700 moveto (PDF page one) show showpage\n72 700 moveto (PDF page two) show showpage\n";
    ASSERT_TRUE(WriteFile(docs + "/two.ps", twoPages, 0644));
    // The PDF is US Letter, the queue's default is A4: the PDF keeps its own
    // size, everything without one gets the queue's.
    ASSERT_TRUE(PdfFromPostScript(docs + "/two.ps", docs + "/two.pdf", {"-sPAPERSIZE=letter", "-dFIXEDMEDIA"}));
    ASSERT_EQ(PageSizes(docs + "/two.pdf"), Repeated(2, "612 x 792"));
    ::chmod(QFile::encodeName(docs + "/two.pdf").constData(), 0644);
    const QByteArray figure = "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n%%Page: 1 1\n"
                              "/Helvetica findfont 20 scalefont setfont 72 700 moveto (Page with a figure) show\n"
                              "save /showpage {} def\n%%BeginDocument: figure.eps\n%!PS-Adobe-3.0 EPSF-3.0\n"
                              "%%BoundingBox: 0 0 100 100\nnewpath 100 100 moveto 200 200 lineto stroke\n%%EOF\n"
                              "%%EndDocument\nrestore showpage\n%%Page: 2 2\n72 700 moveto (After the figure) show "
                              "showpage\n%%Page: 3 3\n72 700 moveto (Third page) show showpage\n%%EOF\n";
    ASSERT_TRUE(WriteFile(docs + "/figure.ps", figure, 0644));
    ASSERT_TRUE(WriteFile(docs + "/empty.ps", "", 0644));

    struct Job {
        const char* what;
        std::vector<std::string> args;
        QString pdf; // the PDF's name
        int pages;
        QString pageSize; // of every page, in points
        QStringList texts;
    } jobs[] = {
        {"text", {"-t", "Letter", (docs + "/letter.txt").toStdString()}, "Letter.pdf", 1, "595 x 842",
         {"Hello from the text job", "Second line of text"}},
        {"PDF", {"-t", "Two pages", (docs + "/two.pdf").toStdString()}, "Two pages.pdf", 2, "612 x 792",
         {"PDF page one", "PDF page two"}},
        {"PostScript with a figure", {"-t", "Figure", (docs + "/figure.ps").toStdString()}, "Figure.pdf", 3,
         "595 x 842", {"Page with a figure", "After the figure", "Third page"}},
        {"empty title", {"-t", "", (docs + "/two.ps").toStdString()}, "Document.pdf", 2, "595 x 842",
         {"PDF page two"}},
        {"two files in one job", {"-t", "Both", (docs + "/two.ps").toStdString(), (docs + "/figure.ps").toStdString()},
         "Both.pdf", 5, "595 x 842", {"PDF page one", "After the figure", "Third page"}},
    };
    int made = 0;
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.what);
        const QStringList before = a.PDFs();
        const RunResult printed = a.Print(scheduler, job.args);
        ASSERT_EQ(printed.status, 0) << printed.err << scheduler.LogTail();
        ++made;
        ASSERT_TRUE(WaitWhileRunning({a.relay}, [&] { return a.PDFs().size() == made; }))
            << scheduler.LogTail() << a.Log().right(3000).toStdString();
        QString pdf;
        for (const QString& name : a.PDFs())
            if (!before.contains(name))
                pdf = name;
        EXPECT_EQ(pdf, job.pdf);
        const QString path = a.out + "/" + pdf;
        // The relay may still be writing it: its spool file goes last.
        EXPECT_TRUE(WaitWhileRunning({a.relay}, [&] {
            return QDir(QString::fromStdString(scheduler.SpoolDir()) + "corvtest")
                .entryList(QDir::Files | QDir::Hidden)
                .isEmpty();
        }));
        EXPECT_EQ(PageCount(path), job.pages) << scheduler.LogTail();
        EXPECT_EQ(PageSizes(path), Repeated(job.pages, job.pageSize));
        QByteArray text;
        ASSERT_TRUE(RunProgram("pdftotext", {path, "-"}, &text));
        for (const QString& expected : job.texts)
            EXPECT_TRUE(QString::fromUtf8(text).simplified().contains(expected)) << text.constData();
        QByteArray fonts;
        ASSERT_TRUE(RunProgram("pdffonts", {path}, &fonts));
        EXPECT_FALSE(fonts.contains("Type 3")) << fonts.constData();
    }

    // An empty job is refused where it is sent.
    const RunResult empty = a.Print(scheduler, {(docs + "/empty.ps").toStdString()});
    const RunResult fromNothing = a.Print(scheduler, {});
    EXPECT_NE(empty.status, 0) << empty.out;
    EXPECT_NE(fromNothing.status, 0) << fromNothing.out;

    // A job sent by b in a's name is refused: a's relay never sees it.
    const RunResult forged = b.Print(scheduler, {"-U", a.account.Name(), "-t", "Forged", (docs + "/two.ps").toStdString()});
    EXPECT_NE(forged.status, 0) << forged.out << forged.err;
    // b's own job is b's.
    const RunResult own = b.Print(scheduler, {"-t", "Mine", (docs + "/two.ps").toStdString()});
    ASSERT_EQ(own.status, 0) << own.err << scheduler.LogTail();
    ASSERT_TRUE(WaitWhileRunning({b.relay}, [&] { return b.PDFs() == QStringList{"Mine.pdf"}; }))
        << b.Log().toStdString();
    ::sleep(2);
    EXPECT_EQ(a.PDFs().size(), made);
    EXPECT_FALSE(a.PDFs().contains("Forged.pdf"));

    // b can neither look into a's spool folder nor put anything there.
    const QString spoolA = QString::fromStdString(scheduler.SpoolDir()) + QString::fromStdString(a.account.Name());
    EXPECT_FALSE(RunAs(b.account, "ls", {spoolA}));
    EXPECT_FALSE(RunAs(b.account, "touch", {spoolA + "/99.ps"}));
    EXPECT_FALSE(RunAs(b.account, "touch", {QString::fromStdString(scheduler.SpoolDir()) + "planted"}));

    ASSERT_TRUE(scheduler.WaitUntilIdle());
    for (const RelayUser* user : {&a, &b})
        EXPECT_TRUE(QDir(QString::fromStdString(scheduler.SpoolDir()) + QString::fromStdString(user->account.Name()))
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty());
    EXPECT_EQ(a.relay->state(), QProcess::Running);
    EXPECT_EQ(b.relay->state(), QProcess::Running);
}

// A job whose PDF's folder cannot take it stays in the user's spool folder,
// whatever the folder's fault: read-only, full (a small file system filled
// up), missing under a folder that cannot be written (the last PDF's folder
// with the default "last location" naming), or Ghostscript gone after the
// relay started. The relay names the folder and the reason in its log (and
// its box), once; mended and restarted, it turns each job into its PDF
// once, under the job's own name.
TEST(PrintToPdfEndToEnd, AJobWhoseFolderCannotTakeItWaitsAndBecomesItsPDFOnce)
{
    const std::string backend = CORVANTA_BINARY_DIR "/cupsbackend/corvpcr3";
    if (::geteuid() != 0 || ::access(backend.c_str(), X_OK) != 0)
        GTEST_SKIP() << "needs root and the built backend";
    for (const char* program : {"gs", "pdftotext", "setpriv", "bash", "awk"})
        if (!HasProgram(program))
            GTEST_SKIP() << "needs " << program;
    if (!QFileInfo::exists("/usr/bin/gs") || !QFileInfo::exists("/usr/lib/cups/filter/pstops"))
        GTEST_SKIP() << "needs /usr/bin/gs and CUPS's filters";
    PrivateScheduler scheduler;
    std::string why = scheduler.Start(std::string());
    if (!why.empty())
        GTEST_SKIP() << "no private CUPS scheduler: " << why;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ::chmod(QFile::encodeName(root.path()).constData(), 0755);
    RelayUser a(TestAccount::kName);
    why = a.SetUp(root.path());
    if (!why.empty())
        GTEST_SKIP() << why;
    const QString prefix = root.filePath("prefix");
    const RunResult installed = InstallAsTheReadmeSays(scheduler, prefix, a.account.Name());
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err << scheduler.LogTail();
    const QString program = prefix + "/bin/printrelay";
    const auto own = [&](const QString& path, mode_t mode) {
        return ::chown(QFile::encodeName(path).constData(), a.account.Uid(), a.account.Gid()) == 0 &&
               ::chmod(QFile::encodeName(path).constData(), mode) == 0;
    };
    // The relay finds Ghostscript only through a folder of its own, so that
    // the test can take it away.
    const QString bin = a.home + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(WriteFile(bin + "/gs", "#!/bin/sh\nexec /usr/bin/gs \"$@\"\n", 0755));
    ASSERT_TRUE(own(bin, 0755) && own(bin + "/gs", 0755));
    const QString docs = root.filePath("docs");
    ASSERT_TRUE(QDir().mkpath(docs));
    const QString spool = QString::fromStdString(scheduler.SpoolDir()) + QString::fromStdString(a.account.Name());

    enum Fault { ReadOnly, Full, Unmakeable, NoGhostscript };
    struct Case {
        const char* title;
        Fault fault;
        const char* reason; // in the log's words
    };
    const Case cases[] = {
        {"ReadOnly", ReadOnly, "Permission denied"},
        {"Full", Full, "No space left on device"},
        {"Unmakeable", Unmakeable, "Permission denied"},
        {"NoGhostscript", NoGhostscript, "cannot convert even a test page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The folder the PDF is meant for, and the settings that name it.
        QString folder = a.out;
        const QString locked = a.home + "/locked";
        PDFCreationOptions options;
        options.SetPromptDestination(false);
        options.SetOpenResultAction(PDFCreationOptions::DoNothing);
        options.SetReplaceExistingAction(PDFCreationOptions::AlterFileName);
        options.SetOutputDirPath(a.out);
        if (c.fault == Unmakeable) {
            ASSERT_TRUE(QDir().mkpath(locked) && own(locked, 0555));
            folder = locked + "/gone";
            options.SetDefaultFileName(PDFCreationOptions::LastLocationDefaultName);
            options.SetLastFilePath(folder + "/earlier.pdf");
        }
        const QString settings = a.userData + "/Options.PDFCreation.xml";
        options.Save(settings);
        ASSERT_TRUE(own(settings, 0600));
        bool mounted = false;
        if (c.fault == ReadOnly)
            ASSERT_TRUE(own(a.out, 0555));
        if (c.fault == Full) {
            const QByteArray mountOptions = "size=64k,mode=0755,uid=" + QByteArray::number(a.account.Uid()) +
                                            ",gid=" + QByteArray::number(a.account.Gid());
            if (::mount("tmpfs", QFile::encodeName(a.out).constData(), "tmpfs", 0, mountOptions.constData()) != 0) {
                ADD_FAILURE() << "no right to mount a small file system";
                continue;
            }
            mounted = true;
            QFile filler(a.out + "/.filler");
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        struct Unmount {
            QString path;
            bool mounted;
            ~Unmount()
            {
                if (mounted)
                    ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
            }
        } unmount{a.out, mounted};
        const QString logFile = a.userData + "/printrelay.log";
        QFile::remove(logFile);
        const auto start = [&](Children& children) {
            QProcessEnvironment env =
                RelayEnvironment(a.home, a.userData, QString::fromStdString(scheduler.SpoolDir()));
            env.remove("XDG_CONFIG_HOME");
            for (const char* name : {"CORVANTA_DATA_DIR", "CORVANTA_PROGRAM_DIR"})
                env.remove(name);
            env.insert("PATH", bin);
            return children.Start("setpriv",
                                  {QStringLiteral("--reuid=%1").arg(a.account.Uid()),
                                   QStringLiteral("--regid=%1").arg(a.account.Gid()), "--clear-groups", "--", program},
                                  env);
        };
        const QString job = docs + "/" + c.title + ".ps";
        ASSERT_TRUE(WriteFile(job, Job("%!PS", QByteArray("The job ") + c.title + " kept"), 0644));
        const QString pdf = folder + "/" + c.title + ".pdf";
        {
            Children children;
            QProcess* relay = start(children);
            ASSERT_NE(relay, nullptr);
            ASSERT_TRUE(WaitWhileRunning({relay}, [&] { return a.Log().contains("Print Relay is running"); }))
                << a.Log().toStdString();
            if (c.fault == NoGhostscript)
                ASSERT_TRUE(QFile::rename(bin + "/gs", bin + "/gs.aside"));
            const RunResult printed = a.Print(scheduler, {"-t", c.title, job.toStdString()});
            ASSERT_EQ(printed.status, 0) << printed.err << scheduler.LogTail();
            ASSERT_TRUE(WaitWhileRunning({relay}, [&] { return a.Log().contains("waits in the spool folder"); }))
                << a.Log().right(4000).toStdString() << scheduler.LogTail();
            const QString log = a.Log();
            if (c.fault != NoGhostscript) {
                EXPECT_TRUE(log.contains("\"" + folder + "\"")) << log.right(4000).toStdString();
                EXPECT_EQ(log.count("The job waits for its folder"), 1) << log.right(4000).toStdString();
            }
            EXPECT_TRUE(log.contains(QLatin1String(c.reason))) << log.right(4000).toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("\"%1\" waits in the spool folder").arg(c.title)))
                << log.right(4000).toStdString();
            const QStringList kept = QDir(spool).entryList(QDir::Files);
            EXPECT_TRUE(kept.size() == 1 && kept.first().contains(".ps.taken.")) << kept.join(",").toStdString();
            EXPECT_FALSE(QFileInfo::exists(pdf));
            relay->terminate();
            EXPECT_TRUE(relay->waitForFinished(60000));
        }
        // Mended: the folder writable, the disk with room, Ghostscript back.
        switch (c.fault) {
        case ReadOnly:
            ASSERT_TRUE(own(a.out, 0755));
            break;
        case Full:
            ASSERT_TRUE(QFile::remove(a.out + "/.filler"));
            break;
        case Unmakeable:
            ASSERT_TRUE(own(locked, 0755));
            break;
        case NoGhostscript:
            ASSERT_TRUE(QFile::rename(bin + "/gs.aside", bin + "/gs"));
            break;
        }
        {
            Children children;
            QProcess* relay = start(children);
            ASSERT_NE(relay, nullptr);
            EXPECT_TRUE(WaitWhileRunning(
                {relay}, [&] { return QFileInfo::exists(pdf) && QDir(spool).entryList(QDir::Files).isEmpty(); }))
                << QDir(spool).entryList().join(",").toStdString() << a.Log().right(4000).toStdString();
            QByteArray text;
            EXPECT_TRUE(RunProgram("pdftotext", {pdf, "-"}, &text));
            EXPECT_TRUE(text.contains(QByteArray("The job ") + c.title + " kept")) << text.constData();
            relay->terminate();
            EXPECT_TRUE(relay->waitForFinished(60000));
        }
        // Once: no second PDF of the job.
        EXPECT_EQ(QDir(folder).entryList({"*.pdf"}, QDir::Files), QStringList{QString::fromLatin1(c.title) + ".pdf"});
        QFile::remove(pdf);
        if (c.fault == Unmakeable)
            QDir(locked).removeRecursively();
    }
    ASSERT_TRUE(scheduler.WaitUntilIdle());
}
