// Spooling a job in-process into a spool folder of the test's own: the spool
// file's content, mode and owner, the user's private folder, and what happens
// to the file on failure.

#include "cupsbackend/Backend.h"
#include "cupsbackend/SameBytes.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Corvanta::CupsBackend;
using Corvanta::TestSupport::ReadFile;
namespace fs = std::filesystem;

namespace {

// Calls SpoolJob() directly, with no scheduler, and checks the spool file, the folders around it
// and the log. The fixture gives each test a scratch spool folder and an in-memory log; Spool()
// feeds a string through an in-memory file and leaves the expected path in m_path, while tests
// that need a pipe, a failing descriptor or a stop flag build the job with Request() and call
// SpoolJob() themselves. Log and LogText() share one descriptor and so one file offset: reading
// rewinds it and ends at the end of the log, where later messages are added. Loops that need a
// fresh log per case truncate and rewind it.
std::string LogText(int fd)
{
    ::lseek(fd, 0, SEEK_SET);
    std::string text;
    char buffer[4096];
    ssize_t got;
    // Stops at the end of the log (0) and also on a read error (-1), returning what was read so
    // far.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// GoogleTest builds a new fixture object for each test, so folder, log and m_path never carry over
// from one test to the next. Within a test they do, and cases that reuse job 42 must clear its
// file.
class SpoolJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_logFd = ::memfd_create("log", MFD_CLOEXEC);
        ASSERT_GE(m_logFd, 0);
    }
    void TearDown() override { ::close(m_logFd); }

    // Spools `data` (read from an in-memory file) as job `jobId` of `user`
    // (by default the account the test runs as).
    int Spool(const std::string& data, const std::string& title = "Title", std::string user = std::string(),
              const std::string& jobId = "42")
    {
        // An empty name stands for the test's own account, so a job with a really empty user
        // cannot be made through this helper. An empty jobId, in contrast, is passed on as it is.
        if (user.empty())
            user = m_user;
        const int fd = ::memfd_create("job", MFD_CLOEXEC);
        EXPECT_EQ(static_cast<ssize_t>(data.size()), ::write(fd, data.data(), data.size()));
        ::lseek(fd, 0, SEEK_SET);
        JobRequest job = Request(jobId, fd, user);
        // Replaces the "T" that Request() fills in, even with an empty title, so that the untitled
        // case reaches SpoolJob().
        job.title = title;
        Log log(m_logFd);
        const int status = SpoolJob(job, log);
        ::close(fd);
        // Set whatever the status, so that a test expecting failure can check that nothing exists
        // at this path.
        m_path = m_dir + user + "/" + jobId + ".ps";
        return status;
    }

    // Job `jobId` of `user` (by default the test's account) into the test's
    // folder, read from `fd`, with the title "T".
    JobRequest Request(const std::string& jobId, int fd, const std::string& user = std::string()) const
    {
        // The descriptor is only lent to the job: the caller opens it and closes it after
        // SpoolJob() returns. A test that wants a stop flag sets it on the returned request.
        JobRequest job;
        job.spoolDir = m_dir;
        job.jobId = jobId;
        job.user = user.empty() ? m_user : user;
        job.title = "T";
        job.inputFd = fd;
        return job;
    }

    static std::string CurrentUser()
    {
        // Looks up the effective user, the one that owns the files this process creates. The name
        // is copied into the returned string at once, since getpwuid() may reuse its storage; an
        // account without an entry gives an empty name.
        const struct passwd* me = ::getpwuid(::geteuid());
        return me ? me->pw_name : "";
    }

    // Must stay declared before m_dir, whose initializer calls Path() on it: members are
    // initialized in the order of their declaration.
    Corvanta::TestSupport::ScratchDir m_scratch{"/tmp", "corvspool."};
    const std::string m_dir = m_scratch.Path(); // ends with "/"
    const std::string m_user = CurrentUser();
    std::string m_path;
    int m_logFd = -1;
};

TEST_F(SpoolJobTest, ContentOfTheSpoolFile)
{
    // Four bytes, the NUL included; without the length the string would end after "a".
    const std::string nul("a\0b\n", 4);
    const std::string longLine(10000, 'L');
    // Each row gives a job, its title and the exact bytes expected on disk. The title goes after
    // the first piece read, which is normally the header line. In the last row that piece is
    // "%!PS" plus 4091 letters, 4095 bytes in all, so the title lands there and the other 5909
    // letters follow. For the same reason "%%EOF" after 4095 letters begins a piece but not a
    // line, and must not count as the end of the document.
    struct Case {
        const char* what;
        std::string job;
        std::string title;
        std::string spooled;
    } cases[] = {
        {"header first", "%!PS-Adobe-3.0\n%%Pages: 1\nshowpage\n%%EOF\n", "Report",
         "%!PS-Adobe-3.0\n%%Corv: Report\n%%Pages: 1\nshowpage\n%%EOF\n"},
        {"empty title", "%!PS\nx\n", "", "%!PS\n%%Corv: Document\nx\n"},
        {"title of control characters only", "%!PS\nx\n", "\x01\x02", "%!PS\n%%Corv: Document\nx\n"},
        {"title with line feed stays one line", "%!PS\nx\n", "two\nlines", "%!PS\n%%Corv: two lines\nx\n"},
        {"only the first %!PS gets a title", "%!PS\n%!PS again\n", "T", "%!PS\n%%Corv: T\n%!PS again\n"},
        {"several documents are all kept", "%!PS\na\n%%EOF\n%!PS\nb\n%%EOF\n", "T",
         "%!PS\n%%Corv: T\na\n%%EOF\n%!PS\nb\n%%EOF\n"},
        {"embedded figure with its own %%EOF",
         "%!PS\np1\n%%BeginDocument: fig.eps\n%!PS-Adobe-3.0 EPSF-3.0\nfig\n%%EOF\n%%EndDocument\np2\n%%EOF\n", "T",
         "%!PS\n%%Corv: T\np1\n%%BeginDocument: fig.eps\n%!PS-Adobe-3.0 EPSF-3.0\nfig\n%%EOF\n%%EndDocument\np2\n"
         "%%EOF\n"},
        {"nested figures", "%!PS\n%%BeginDocument\n%%BeginDocument\n%%EOF\n%%EndDocument\n%%EOF\n%%EndDocument\nz\n",
         "T", "%!PS\n%%Corv: T\n%%BeginDocument\n%%BeginDocument\n%%EOF\n%%EndDocument\n%%EOF\n%%EndDocument\nz\n"},
        {"data block", "%!PS\n%%BeginData: 1 Binary Lines\n%%EOF\n%%EndData\nafter\n", "T",
         "%!PS\n%%Corv: T\n%%BeginData: 1 Binary Lines\n%%EOF\n%%EndData\nafter\n"},
        {"binary block", "%!PS\n%%BeginBinary: 6\n%%EOF\n%%EndBinary\nafter\n", "T",
         "%!PS\n%%Corv: T\n%%BeginBinary: 6\n%%EOF\n%%EndBinary\nafter\n"},
        {"an end without a start opens nothing", "%!PS\n%%EndDocument\n%%EOF\n\x04", "T",
         "%!PS\n%%Corv: T\n%%EndDocument\n%%EOF\n"},
        {"printer-control trailer after the end goes", "%!PS\na\n%%EOF\n\x1b%-12345X@PJL EOJ\n@PJL RESET\n\x04", "T",
         "%!PS\n%%Corv: T\na\n%%EOF\n"},
        {"printer control inside a document stays", "%!PS\n\x04\n@PJL x\n", "T", "%!PS\n%%Corv: T\n\x04\n@PJL x\n"},
        {"a further file's pages without a header (as CUPS's pstops writes them)",
         "%!PS-Adobe-3.0\n%%Page: 1 1\none\n%%EOF\n%%Page: 2 2\n%%BeginDocument: nondsc\n%!PS\ntwo\n%%EOF\n"
         "%%EndDocument\n%%EOF\n\x04",
         "T",
         "%!PS-Adobe-3.0\n%%Corv: T\n%%Page: 1 1\none\n%%EOF\n%%Page: 2 2\n%%BeginDocument: nondsc\n%!PS\ntwo\n"
         "%%EOF\n%%EndDocument\n%%EOF\n"},
        {"%%EOF inside a line does not end", "%!PS\nx %%EOF\ny\n", "T", "%!PS\n%%Corv: T\nx %%EOF\ny\n"},
        {"%%EOF with more on its line ends", "%!PS\n%%EOF trailing\n\x04\n", "T", "%!PS\n%%Corv: T\n%%EOF trailing\n"},
        {"%%EOF continuing a long line does not end", "%!PS\n" + std::string(4095, 'L') + "%%EOF\nmore\n", "T",
         "%!PS\n%%Corv: T\n" + std::string(4095, 'L') + "%%EOF\nmore\n"},
        {"last line without line feed", "%!PS\nend", "T", "%!PS\n%%Corv: T\nend"},
        {"NUL bytes", "%!PS\n" + nul + "%%EOF", "T", "%!PS\n%%Corv: T\n" + nul + "%%EOF"},
        {"long line written whole", "%!PS\n" + longLine + "\n%%EOF\n", "T",
         "%!PS\n%%Corv: T\n" + longLine + "\n%%EOF\n"},
        {"long first %!PS line", "%!PS" + longLine + "\n", "T",
         "%!PS" + longLine.substr(0, 4091) + "%%Corv: T\n" + longLine.substr(4091) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fatal check, because after a failed job there would be no file to compare.
        ASSERT_EQ(kExitOk, Spool(c.job, c.title));
        EXPECT_TRUE(Corvanta::TestSupport::SameBytes(c.spooled, ReadFile(m_path)));
        // All cases spool as job 42, and an existing spool file is refused, so the next case needs
        // this one gone.
        fs::remove(m_path);
    }
}

// Data that is no PostScript job (a raw queue passes text, PDF or a printer
// language through unchanged) fails visibly and leaves nothing.
TEST_F(SpoolJobTest, JobThatIsNoPostScriptFails)
{
    // The header has to be the very first bytes of the job. In the plain text row a "%!PS" line
    // does follow, but the first line has already settled the matter.
    struct Case {
        const char* what;
        std::string job, logged;
    } cases[] = {
        {"empty job", "", "CRIT: Job has no data"},
        {"plain text", "Dear reader,\n%!PS later\n", "CRIT: Job data is not PostScript"},
        {"PDF", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n", "CRIT: Job data is not PostScript"},
        {"printer-control header first", "\x1b%-12345X@PJL\n%!PS-Adobe-3.0\nx\n", "CRIT: Job data is not PostScript"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one log, and three of them expect the same message, so an old one could
        // satisfy a later case. Truncating does not move the offset; without the rewind the next
        // message would come after a gap of NUL bytes.
        ASSERT_EQ(0, ::ftruncate(m_logFd, 0));
        ::lseek(m_logFd, 0, SEEK_SET);
        EXPECT_EQ(kExitCancel, Spool(c.job));
        EXPECT_FALSE(fs::exists(m_path));
        // is_empty() throws for a missing path, so this also shows that the user's folder was made
        // and stays, while the file does not.
        EXPECT_TRUE(fs::is_empty(m_dir + m_user));
        const std::string log = LogText(m_logFd);
        EXPECT_NE(std::string::npos, log.find(c.logged)) << log;
        EXPECT_EQ(std::string::npos, log.find("Spooled:")) << log;
    }
}

// The spool folder is root's (0711) and holds one folder per user, the
// user's own and 0700, made on the first job; one that is not the user's is
// never used, and a link in its place is not followed.
TEST_F(SpoolJobTest, UsersFolderIsPrivate)
{
    // Starts from a mode that is too open, so that 0711 below can only come from the job itself.
    ASSERT_EQ(0, ::chmod(m_dir.c_str(), 0777));
    ASSERT_EQ(kExitOk, Spool("%!PS\n"));
    struct stat info {};
    ASSERT_EQ(0, ::lstat(m_dir.c_str(), &info));
    EXPECT_EQ(0711u, info.st_mode & 07777);
    ASSERT_EQ(0, ::lstat((m_dir + m_user).c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(0700u, info.st_mode & 07777);
    EXPECT_EQ(::geteuid(), info.st_uid);

    // Opened up by the user: closed again by the next job.
    ASSERT_EQ(0, ::chmod((m_dir + m_user).c_str(), 0777));
    // Job 43, because 42.ps from the first job is still in the folder and would be refused.
    ASSERT_EQ(kExitOk, Spool("%!PS\n", "T", m_user, "43"));
    ASSERT_EQ(0, ::lstat((m_dir + m_user).c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 07777);
    // Frees the name so that a link can take its place.
    fs::remove_all(m_dir + m_user);

    // A link in place of the user's folder.
    const std::string elsewhere = m_dir + "elsewhere";
    ASSERT_TRUE(fs::create_directory(elsewhere));
    ASSERT_EQ(0, ::symlink(elsewhere.c_str(), (m_dir + m_user).c_str()));
    EXPECT_EQ(kExitCancel, Spool("%!PS\n"));
    // Had the link been followed, 42.ps would have been created in here.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_NE(std::string::npos, LogText(m_logFd).find("CRIT: The user's spool folder cannot be used"));
    // Removes the link itself, not the folder it points to.
    fs::remove(m_dir + m_user);

    if (::geteuid() != 0)
        return; // only root can give a folder to another account
    // A folder of another account under the user's name.
    ASSERT_TRUE(fs::create_directory(m_dir + m_user));
    // The test runs as root from here on, so m_user is root's name and a folder with any other
    // owner is not the user's.
    ASSERT_EQ(0, ::chown((m_dir + m_user).c_str(), 65534, 65534));
    EXPECT_EQ(kExitCancel, Spool("%!PS\n"));
    EXPECT_TRUE(fs::is_empty(m_dir + m_user));
    fs::remove_all(m_dir + m_user);
    // A spool folder of another account.
    ASSERT_EQ(0, ::chown(m_dir.c_str(), 65534, 65534));
    EXPECT_EQ(kExitCancel, Spool("%!PS\n"));
    // The user's folder was removed just above, so its absence shows that the job gave up before
    // making one.
    EXPECT_FALSE(fs::exists(m_dir + m_user));
    ASSERT_EQ(0, ::chown(m_dir.c_str(), 0, 0));
}

TEST_F(SpoolJobTest, CompleteFileIsHandedToTheUser)
{
    const struct passwd* me = ::getpwuid(::geteuid());
    ASSERT_NE(nullptr, me);
    ASSERT_EQ(kExitOk, Spool("%!PS\n", "T", me->pw_name));
    struct stat info {};
    ASSERT_EQ(0, ::lstat(m_path.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777);
    EXPECT_EQ(me->pw_uid, info.st_uid);
    // The group is that of the running process, not looked up from the account. Under the
    // scheduler the same rule yields the scheduler's group.
    EXPECT_EQ(::getegid(), info.st_gid);
    const std::string log = LogText(m_logFd);
    EXPECT_NE(std::string::npos,
              log.find("DEBUG: Spool file owner changed successfuly to " + std::string(me->pw_name)));
    // The line feed is part of the search, so the path must end the message.
    EXPECT_NE(std::string::npos, log.find("DEBUG: Spooled: " + m_path + "\n"));
}

// A job id has to be plain decimal with no sign, blank or leading zero, and not 0. The last row,
// 2147483648, is one more than a signed 32-bit integer can hold.
TEST_F(SpoolJobTest, UnknownUserOrJobIdThatIsNoNumberCreatesNothing)
{
    struct Case {
        const char* what;
        std::string user, job, logged;
    } cases[] = {
        {"user without an account", "nosuchuser-corv", "42", "DEBUG: getpwnam() errno: "},
        {"job id with letters", m_user, "4a2", "CRIT: Job id is not a number"},
        {"empty job id", m_user, "", "CRIT: Job id is not a number"},
        {"signed job id", m_user, "-42", "CRIT: Job id is not a number"},
        {"job id with a blank", m_user, "42 ", "CRIT: Job id is not a number"},
        {"job id with a leading zero", m_user, "042", "CRIT: Job id is not a number"},
        {"job id zero", m_user, "0", "CRIT: Job id is not a number"},
        {"job id above 32 bits", m_user, "2147483648", "CRIT: Job id is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, ::ftruncate(m_logFd, 0));
        ::lseek(m_logFd, 0, SEEK_SET);
        EXPECT_EQ(kExitCancel, Spool("%!PS\n", "T", c.user, c.job));
        // Not even the user's folder may appear: user and job id are checked before anything is
        // created, whereas the data is judged only later.
        EXPECT_TRUE(fs::is_empty(m_dir));
        const std::string log = LogText(m_logFd);
        EXPECT_NE(std::string::npos, log.find(c.logged)) << log;
        // Needed for the unknown user, whose expected text is a DEBUG line; that refusal too must
        // be reported as critical.
        EXPECT_NE(std::string::npos, log.find("CRIT: ")) << log;
        EXPECT_EQ(std::string::npos, log.find("Spooling to")) << log;
    }
}

TEST_F(SpoolJobTest, ExistingSpoolFileIsLeftUntouched)
{
    ASSERT_TRUE(fs::create_directory(m_dir + m_user));
    m_path = m_dir + m_user + "/42.ps";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the mode changes. 0644 differs from the 0600 of a finished spool file, so a touched mode
    // would show.
    std::ofstream(m_path) << "earlier job";
    ::chmod(m_path.c_str(), 0644);
    EXPECT_EQ(kExitCancel, Spool("%!PS\nnew\n"));
    EXPECT_EQ("earlier job", ReadFile(m_path));
    struct stat info {};
    ASSERT_EQ(0, ::lstat(m_path.c_str(), &info));
    EXPECT_EQ(0644u, info.st_mode & 07777);
    // EEXIST shows that the file is opened for exclusive creation: a name already taken fails in
    // open() itself, with no separate check beforehand.
    EXPECT_NE(std::string::npos,
              LogText(m_logFd).find("CRIT: open() errno: " + std::to_string(EEXIST) + " [" + m_path + "]\n"));
}

TEST_F(SpoolJobTest, SymbolicLinkUnderTheSpoolNameIsNotFollowed)
{
    const std::string target = m_dir + "target";
    std::ofstream(target) << "keep";
    ASSERT_TRUE(fs::create_directory(m_dir + m_user));
    m_path = m_dir + m_user + "/42.ps";
    ASSERT_EQ(0, ::symlink(target.c_str(), m_path.c_str()));
    EXPECT_EQ(kExitCancel, Spool("%!PS\n"));
    EXPECT_EQ("keep", ReadFile(target));
    // The link must survive as well: cleaning up after a failure may remove only a file that the
    // job itself created.
    EXPECT_TRUE(fs::is_symlink(m_path));
}

// One name holds a slash, one would lead to the parent folder, and one has 300 letters, more than
// the 255 bytes allowed for the whole path.
TEST_F(SpoolJobTest, RefusedNamesCreateNothing)
{
    EXPECT_EQ(kExitCancel, Spool("%!PS\n", "T", "sub/user"));
    EXPECT_EQ(kExitCancel, Spool("%!PS\n", "T", std::string(300, 'u')));
    EXPECT_EQ(kExitCancel, Spool("%!PS\n", "T", ".."));
    EXPECT_TRUE(fs::is_empty(m_dir));
    EXPECT_NE(std::string::npos, LogText(m_logFd).find("CRIT: "));
}

TEST_F(SpoolJobTest, FailureRemovesThePartialFile)
{
    // Reading a folder fails: the file created for the job must go again.
    const int folder = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    // Built by hand because Spool() always supplies readable data; read() on a folder descriptor
    // fails with EISDIR.
    JobRequest job = Request("7", folder);
    Log log(m_logFd);
    EXPECT_EQ(kExitCancel, SpoolJob(job, log));
    ::close(folder);
    EXPECT_TRUE(fs::is_empty(m_dir + m_user));
    const std::string text = LogText(m_logFd);
    // The start message shows that the job got as far as its spool file before the read failed, so
    // the empty folder means removal and not an early refusal.
    EXPECT_NE(std::string::npos, text.find("Spooling to \"" + m_dir + m_user + "/7.ps\" started"));
    EXPECT_NE(std::string::npos, text.find("CRIT: read() errno: " + std::to_string(EISDIR)));

    // A cancel (the stop flag a signal sets) does the same.
    volatile std::sig_atomic_t stop = 1;
    // The job gets a pointer, not a value, so the flag can also be raised while SpoolJob() is
    // running. Here it is up before the call.
    job.stop = &stop;
    job.inputFd = ::memfd_create("job", MFD_CLOEXEC);
    EXPECT_EQ(kExitCancel, SpoolJob(job, log));
    ::close(job.inputFd);
    EXPECT_TRUE(fs::is_empty(m_dir + m_user));
}

// A job of several files reaches the backend as one stream through a pipe:
// every document is spooled, in order, however large.
TEST_F(SpoolJobTest, EveryDocumentOfAPipedJobIsSpooled)
{
    int pipeFds[2];
    ASSERT_EQ(0, ::pipe(pipeFds));
    const std::string first = "%!PS\nfirst\n%%EOF\n";
    // 1 << 20 is 1048576 bytes, more than a Linux pipe holds by default, so the writing has to
    // happen in a thread while SpoolJob() reads.
    const std::string rest = "%!PS\n" + std::string(1 << 20, 'r') + "\n%%EOF\n";
    bool allWritten = false;
    std::thread writer([&] {
        const std::string data = first + rest;
        std::size_t done = 0;
        while (done < data.size()) {
            // A write to a pipe may take only part of the data, so the loop continues from done.
            // Closing the write end afterwards is what lets the reader see the end of the job.
            const ssize_t put = ::write(pipeFds[1], data.data() + done, data.size() - done);
            if (put <= 0)
                break;
            done += static_cast<std::size_t>(put);
        }
        allWritten = done == data.size();
        ::close(pipeFds[1]);
    });
    JobRequest job = Request("9", pipeFds[0]);
    Log log(m_logFd);
    const int status = SpoolJob(job, log);
    // allWritten is a plain bool set by the thread; it may be read only after the join.
    writer.join();
    ::close(pipeFds[0]);
    EXPECT_EQ(kExitOk, status);
    EXPECT_TRUE(allWritten);
    EXPECT_TRUE(Corvanta::TestSupport::SameBytes("%!PS\n%%Corv: T\nfirst\n%%EOF\n" + rest,
                                                 ReadFile(m_dir + m_user + "/9.ps")));
}

// The cancel arrives while the backend waits for more input, and the input
// ends at the same moment: the read sees the end, not the signal, and the
// job must still end as cancelled, without a spool file.
TEST_F(SpoolJobTest, CancelAsTheInputEndsIsNotLost)
{
    int pipeFds[2];
    ASSERT_EQ(0, ::pipe(pipeFds));
    volatile std::sig_atomic_t stop = 0;
    std::thread scheduler([&] {
        const std::string data = "%!PS\npartial\n";
        EXPECT_EQ(static_cast<ssize_t>(data.size()), ::write(pipeFds[1], data.data(), data.size()));
        // Give the backend time to take the data and block in the next read.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The flag goes up before the pipe is closed. In the other order the job could see the end
        // of input with the flag still 0 and finish as complete.
        stop = 1;
        ::close(pipeFds[1]);
    });
    JobRequest job = Request("11", pipeFds[0]);
    job.stop = &stop;
    Log log(m_logFd);
    const int status = SpoolJob(job, log);
    scheduler.join();
    ::close(pipeFds[0]);
    EXPECT_EQ(kExitCancel, status);
    EXPECT_TRUE(fs::is_empty(m_dir + m_user));
    const std::string text = LogText(m_logFd);
    // The message tells this cancel apart from other failures, which return the same exit code.
    EXPECT_NE(std::string::npos, text.find("CRIT: Job stopped by a signal")) << text;
    EXPECT_EQ(std::string::npos, text.find("Spooled:")) << text;
}

} // namespace
