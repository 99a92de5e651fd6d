// A save never costs the user the file or the edits: a full rewrite of a file
// on disk goes to a new file beside it that replaces it by rename; a write
// cut short (a file-size limit in a child process, a stream that fails)
// leaves the file as it was and the document with every edit, ready to be
// saved again; a damaged file is rewritten with every object that can be
// read and the caller is told which were lost.

#include "DOD/COS/Crypt/StandardSecurityHandler.h"
#include "DOD/COS/Document.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/File.h"
#include "DOD/IO/ReplacementFile.h"

#include "DocumentTestFiles.h"
#include "TypedTestSupport.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TypedTest;
using CorvantaTest::LimitedStream;
using CorvantaTest::PdfBuilder;

namespace {

COS::ObjectPtr Ref(ObjectNumber n)
{
    return std::make_shared<COS::Object>(n, 0);
}

// Strings encrypted with AES, each at least 32 bytes.
COS::SecurityHandler::Ptr AesStrings()
{
    return std::make_shared<COS::StandardSecurityHandler>("user", "owner",
                                                          COS::StandardSecurityHandler::kAllPermissions, true, false,
                                                          false, COS::SecurityHandler::KeyLength128);
}

// Catalog 1, pages 2, information 3, the dictionary the tests edit (4, its
// /V "original") and an array of 3,000 one-byte strings (5), which grows
// tenfold when its strings are encrypted.
std::string Source()
{
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Extra [4 0 R 5 0 R] >>");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.Object(3, "<< /Producer (test) >>");
    b.Object(4, "<< /V (original) >>");
    std::string strings;
    for (int i = 0; i < 3000; ++i)
        strings += "(a)";
    b.Object(5, "[" + strings + "]");
    b.ClassicXRef("/Size 6 /Root 1 0 R /Info 3 0 R");
    return b.data;
}

// Object 4's /V in `bytes`, opened with `password`.
std::string EditedValue(const std::string& bytes, const std::string& password)
{
    COS::SecurityHandler::Ptr handler;
    if (!password.empty())
        handler = std::make_shared<COS::StandardSecurityHandler>(password);
    COS::Document doc(std::make_shared<IO::ConstStringBuffer>(bytes), false, handler, 0, COS::Options());
    const COS::ConstObjectPtr value = doc.ReadIndirectObject(4, 0)->dictionary.Get("V");
    return value ? value->value : std::string();
}

void Edit(Document& doc, const std::string& text, ObjectNumber objNum = 4)
{
    SwapablePtr<TestDict> object(doc.GetObjectPtr(Ref(objNum)));
    object.MarkModified();
    object->SetPayload(text);
}

std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Runs `body` in a child process; its exit status (-1 when it did not exit).
int InChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int code = 100;
        try {
            code = body();
        } catch (const Error& e) {
            std::fprintf(stderr, "child: error %d, number %d, %s\n", int(e.Code()), int(e.entries[0].sec),
                         e.count == 0 ? "" : e.entries[0].description.c_str());
            code = 101;
        } catch (...) {
            code = 102;
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SaveSafetyTest : public LayerTest {
protected:
    void QpdfCheck(const std::string& path, const std::string& password)
    {
        if (!TestTools::HaveProgram("qpdf"))
            return;
        std::vector<std::string> args = {"qpdf", "--check"};
        if (!password.empty())
            args.push_back("--password=" + password);
        args.push_back(path);
        const TestTools::Result r = TestTools::Run(args);
        EXPECT_TRUE(r.started && r.status == 0 && r.output.find("WARNING") == std::string::npos) << r.output;
    }
};

// The file is replaced as a whole: a new file (other inode) in its place,
// with the old one's permissions, nothing else left in the folder, a link to
// it still a link; the document goes on with the new file, and an
// incremental save after it appends there.
TEST_F(SaveSafetyTest, FullRewriteOfAFileOnDiskReplacesItByRename)
{
    for (const bool viaLink : {false, true}) {
        SCOPED_TRACE(viaLink ? "opened through a link" : "opened by its path");
        const std::string folder = m_dir / (viaLink ? "linked" : "direct");
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        const std::string real = folder + "/document.pdf";
        TestSupport::WriteFile(real, Source());
        ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
        std::string path = real;
        if (viaLink) {
            path = folder + "/link.pdf";
            ASSERT_EQ(::symlink("document.pdf", path.c_str()), 0);
        }
        const std::set<std::string> before = FolderEntries(folder);
        const ino_t inode = StatOf(real).st_ino;

        auto stream = std::make_shared<IO::File>(path, false, false);
        Document doc(stream, nullptr, nullptr, 0);
        Edit(doc, "encrypted with the rewrite");
        ASSERT_TRUE(doc.EncryptDecrypt(AesStrings()));
        doc.Save();
        EXPECT_FALSE(doc.IsModified());
        EXPECT_TRUE(doc.GetLostObjects().empty());

        EXPECT_EQ(FolderEntries(folder), before);
        const struct stat replaced = StatOf(real);
        EXPECT_NE(replaced.st_ino, inode);
        EXPECT_EQ(replaced.st_mode & 0777, 0640u);
        struct stat link {};
        ASSERT_EQ(::lstat(path.c_str(), &link), 0);
        EXPECT_EQ(S_ISLNK(link.st_mode), viaLink);
        EXPECT_EQ(EditedValue(TestSupport::ReadFile(real), "user"), "encrypted with the rewrite");
        QpdfCheck(real, "user");

        // The document's stream is the new file: the next save is an update
        // of it, made in a new file again.
        ASSERT_NE(doc.GetStream(), stream);
        Edit(doc, "appended later");
        const std::string rewritten = TestSupport::ReadFile(real);
        doc.Save();
        EXPECT_NE(StatOf(real).st_ino, replaced.st_ino);
        EXPECT_EQ(TestSupport::ReadFile(real).compare(0, rewritten.size(), rewritten), 0);
        EXPECT_EQ(EditedValue(TestSupport::ReadFile(real), "user"), "appended later");
        QpdfCheck(real, "user");
    }
}

// What a child process reports of a save cut short.
enum CutShort {
    kCutShortOk = 0,
    kSavedDespiteTheLimit,
    kWrongError,
    kFileChanged,
    kStrayFile,
    kEditLost,
    kRetryFailed,
    kRetryWrong,
    kCannotLimit = 77,
};

// How a child process cuts a save short: `setUp` before the file is
// written (a small file system mounted over the folder), `apply` once it is
// (a file-size limit), `lift` ends it; `number` is the error number the
// failed write must report.
struct Cut {
    std::function<bool()> setUp;
    std::function<bool()> apply;
    std::function<bool()> lift;
    int number;
};

// A process's file-size limit of `limit` bytes (SIGXFSZ ignored, so that a
// write over it fails with EFBIG).
Cut SizeLimit(rlim_t limit)
{
    return {[] { return true; },
            [limit] {
                const rlimit small{limit, RLIM_INFINITY};
                return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            },
            [] {
                const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
                return ::setrlimit(RLIMIT_FSIZE, &lifted) == 0;
            },
            EFBIG};
}

// A file system of `size` bytes over `folder`, in a mount namespace of the
// child process; the temporary files have room elsewhere.
Cut SmallDisk(const std::string& folder, std::size_t size)
{
    return {[folder, size] {
                return ::unshare(CLONE_NEWNS) == 0 &&
                       ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(size)).c_str()) == 0;
            },
            [] { return true; },
            [folder] { return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT, "size=4m") == 0; }, ENOSPC};
}

// In a child process: the file written into `folder` and the cut applied,
// an edited (`text`; with `encrypt` newly encrypted, a full rewrite; else an
// incremental update) document saved. The save must fail with `expected`
// and the cut's error number, leaving the file byte for byte and no stray
// file, the edit and its mark kept; after `lift` the same document saves,
// and the file holds the edit.
int SaveCutShort(const std::string& folder, const Cut& cut, ErrorCode expected, bool encrypt = true,
                 const std::string& text = "cut short")
{
    std::signal(SIGXFSZ, SIG_IGN);
    if (!cut.setUp())
        return kCannotLimit;
    const std::string path = folder + "/document.pdf";
    const std::string original = Source();
    TestSupport::WriteFile(path, original);
    if (!cut.apply())
        return kCannotLimit;
    Document doc(std::make_shared<IO::File>(path, false, false), nullptr, nullptr, 0);
    Edit(doc, text);
    if (encrypt)
        doc.EncryptDecrypt(AesStrings());
    const std::set<std::string> before = FolderEntries(folder);
    try {
        doc.Save();
        return kSavedDespiteTheLimit;
    } catch (const Error& e) {
        if (e.Code() != expected || e.count == 0 || e.entries[0].sec != cut.number) {
            std::fprintf(stderr, "error %d, number %d\n", int(e.Code()), int(e.entries[0].sec));
            return kWrongError;
        }
    }
    if (TestSupport::ReadFile(path) != original)
        return kFileChanged;
    if (FolderEntries(folder) != before)
        return kStrayFile;
    SwapablePtr<TestDict> object(doc.GetObjectPtr(Ref(4)));
    if (!doc.IsModified() || !object.GetRef()->modified || object->Payload() != text)
        return kEditLost;
    if (!cut.lift())
        return kCannotLimit;
    try {
        doc.Save();
    } catch (const Error& e) {
        std::fprintf(stderr, "retry: error %d\n", int(e.Code()));
        return kRetryFailed;
    }
    if (doc.IsModified() || EditedValue(TestSupport::ReadFile(path), encrypt ? "user" : "") != text ||
        FolderEntries(folder) != before)
        return kRetryWrong;
    return kCutShortOk;
}

// The new file is bigger than the old one: the original, its edit and the
// engine's copy of it fit under the limit, the encrypted rewrite does not.
std::size_t RewrittenSize()
{
    std::string copy = Source(), rewritten;
    Document probe(std::make_shared<IO::StringBuffer>(copy), nullptr, nullptr, 0);
    Edit(probe, "cut short");
    probe.EncryptDecrypt(AesStrings());
    probe.SaveTo(std::make_shared<IO::StringBuffer>(rewritten));
    return rewritten.size();
}

// A file-size limit (a process's, so the save runs in a child process) cuts
// every new file short, the temporary ones too.
TEST_F(SaveSafetyTest, RewriteCutShortByAFileSizeLimitLeavesTheFile)
{
    const std::string folder = m_dir / "limited";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const rlim_t limit = Source().size() + 8192;
    ASSERT_GT(RewrittenSize(), limit + 8192);
    const int status = InChild([&] { return SaveCutShort(folder, SizeLimit(limit), ERR_FILE_IO); });
    ASSERT_NE(status, kCannotLimit) << "no file-size limit";
    EXPECT_EQ(status, kCutShortOk);
}

// The disk that holds the file fills up while the temporary files have room
// elsewhere: a small file system of its own, mounted in a mount namespace of
// the child process (skipped where the process may not make one).
TEST_F(SaveSafetyTest, RewriteOnAFullDiskLeavesTheFile)
{
    const std::string folder = m_dir / "small-disk";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::size_t size = 65536;
    ASSERT_LT(Source().size() * 2, size);
    ASSERT_GT(RewrittenSize(), size);
    const int status = InChild([&] { return SaveCutShort(folder, SmallDisk(folder, size), ERR_FILE_IO); });
    if (status == kCannotLimit)
        GTEST_SKIP() << "no mount namespace for a small file system";
    EXPECT_EQ(status, kCutShortOk);
}

// An incremental save of a file on disk never appends to it: the old bytes
// and the update go to a new file that replaces it (a link followed to the
// file's own folder, its permissions kept), and the next save does the same.
TEST_F(SaveSafetyTest, IncrementalSaveOfAFileOnDiskReplacesItByRename)
{
    for (const char* link : {"", "link.pdf", "../elsewhere/link.pdf"}) {
        SCOPED_TRACE(*link ? link : "opened by its path");
        const std::string base = m_dir / (std::string("incremental-") + std::to_string(std::strlen(link)));
        const std::string folder = base + "/folder";
        const std::string elsewhere = base + "/elsewhere";
        for (const std::string& made : {base, folder, elsewhere})
            ASSERT_EQ(::mkdir(made.c_str(), 0700), 0);
        const std::string real = folder + "/document.pdf";
        TestSupport::WriteFile(real, Source());
        ASSERT_EQ(::chmod(real.c_str(), 0604), 0);
        std::string path = real;
        if (*link) {
            path = folder + "/" + link;
            ASSERT_EQ(::symlink((folder + "/document.pdf").c_str(), path.c_str()), 0);
        }
        const std::set<std::string> before = FolderEntries(folder);
        const std::set<std::string> beforeElsewhere = FolderEntries(elsewhere);
        for (const char* text : {"first update", "second update"}) {
            const std::string old = TestSupport::ReadFile(real);
            const ino_t inode = StatOf(real).st_ino;
            auto stream = std::make_shared<IO::File>(path, false, false);
            Document doc(stream, nullptr, nullptr, 0);
            Edit(doc, text);
            doc.Save();
            EXPECT_FALSE(doc.IsModified());
            const std::string now = TestSupport::ReadFile(real);
            EXPECT_GT(now.size(), old.size());
            EXPECT_EQ(now.compare(0, old.size(), old), 0) << "the old bytes, then the update";
            EXPECT_NE(StatOf(real).st_ino, inode);
            EXPECT_EQ(StatOf(real).st_mode & 0777, 0604u);
            struct stat linkStat {};
            ASSERT_EQ(::lstat(path.c_str(), &linkStat), 0);
            EXPECT_EQ(S_ISLNK(linkStat.st_mode), *link != '\0');
            EXPECT_EQ(FolderEntries(folder), before);
            EXPECT_EQ(FolderEntries(elsewhere), beforeElsewhere);
            EXPECT_EQ(EditedValue(now, ""), text);
            QpdfCheck(real, "");
            // The document goes on with the new file, and saves it again.
            Edit(doc, std::string(text) + " again");
            doc.Save();
            EXPECT_EQ(EditedValue(TestSupport::ReadFile(real), ""), std::string(text) + " again");
            EXPECT_EQ(FolderEntries(folder), before);
        }
    }
}

// An incremental save that the disk cuts short, while the old bytes are
// copied into the new file or while the update is appended: the file stays
// byte for byte, nothing is left in the folder, the error names the cause
// (ENOSPC on a small file system the test mounts; where it cannot mount,
// EFBIG from a file-size limit), and once there is room the same document
// saves with its edit.
TEST_F(SaveSafetyTest, IncrementalSaveOnAFullDiskLeavesTheFile)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto pages = [page](std::size_t bytes) { return (bytes + page - 1) / page * page; };
    const std::size_t original = Source().size();
    // An update of several pages.
    const std::string bigEdit = "cut short " + std::string(4 * page, 'x');
    struct Case {
        const char* name;
        std::size_t diskSize; // the small file system's size
        rlim_t fileLimit;     // the file-size limit where it cannot be mounted
        const std::string* text;
    };
    const std::string smallEdit = "cut short";
    const Case cases[] = {
        // Room for the file, not for its copy.
        {"while the old bytes are copied", pages(original) + page, original / 2, &smallEdit},
        // Room for the file and its copy, not for the update.
        {"while the update is appended", 2 * pages(original) + page, original + page, &bigEdit},
    };
    bool mounted = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = m_dir / (std::string("full-") + std::to_string(&c - cases));
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        int status = kCannotLimit;
        if (mounted) {
            status = InChild(
                [&] { return SaveCutShort(folder, SmallDisk(folder, c.diskSize), ERR_FILE_IO, false, *c.text); });
            mounted = status != kCannotLimit;
        }
        if (!mounted)
            status = InChild([&] { return SaveCutShort(folder, SizeLimit(c.fileLimit), ERR_FILE_IO, false, *c.text); });
        ASSERT_NE(status, kCannotLimit) << "neither a small file system nor a file-size limit";
        EXPECT_EQ(status, kCutShortOk);
    }
}

// A folder that takes no new file, or a folder standing at the document's
// path: the save fails saying why and leaves everything as it was. Root
// may write into any folder, so there the save runs as nobody in a child
// process, with a temporary folder of nobody's.
TEST_F(SaveSafetyTest, SaveIntoAReadOnlyFolderOrOverAFolderFailsAndSaysWhy)
{
    const bool root = ::geteuid() == 0;
    const uid_t nobody = 65534;
    // The scratch folder must be open to nobody on the way to the folders.
    ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0);
    const std::string nobodyTemp = m_dir / "nobody-temp";
    ASSERT_EQ(::mkdir(nobodyTemp.c_str(), 0700), 0);
    if (root) {
        ASSERT_EQ(::chown(nobodyTemp.c_str(), nobody, nobody), 0);
    }
    for (const bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "full rewrite" : "incremental");
        const std::string folder = m_dir / (encrypt ? "ro-full" : "ro-inc");
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const std::string path = folder + "/document.pdf";
        TestSupport::WriteFile(path, Source());
        if (root) {
            ASSERT_EQ(::chown(path.c_str(), nobody, nobody), 0);
        }
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        const int status = InChild([&] {
            if (root) {
                // The library's temporary folder must be the saving user's.
                if (ADP::UnInitialize().Failed())
                    return 94;
                if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                    return 90;
                if (ADP::Initialize(nobodyTemp + "/").Failed())
                    return 95;
            }
            Document doc(std::make_shared<IO::File>(path, false, false), nullptr, nullptr, 0);
            Edit(doc, "nowhere to go");
            if (encrypt)
                doc.EncryptDecrypt(AesStrings());
            try {
                doc.Save();
                return 91;
            } catch (const Error& e) {
                if (e.Code() != ERR_FILE_CREATE || e.entries[0].sec != EACCES || e.entries[0].description != folder) {
                    std::fprintf(stderr, "error %d, number %d, %s\n", int(e.Code()), int(e.entries[0].sec),
                                 e.entries[0].description.c_str());
                    return 92;
                }
            }
            return doc.IsModified() ? 0 : 93;
        });
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(TestSupport::ReadFile(path), Source());
        EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"document.pdf"});

        // The path now holds a folder.
        Document doc(std::make_shared<IO::File>(path, false, false), nullptr, nullptr, 0);
        ASSERT_EQ(::rename(path.c_str(), (folder + "/moved.pdf").c_str()), 0);
        ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
        Edit(doc, "onto a folder");
        if (encrypt)
            doc.EncryptDecrypt(AesStrings());
        try {
            doc.Save();
            ADD_FAILURE() << "saved over a folder";
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_FILE_SAVE);
            EXPECT_EQ(e.entries[0].sec, EISDIR);
            EXPECT_EQ(e.entries[0].description, path);
        }
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(TestSupport::ReadFile(folder + "/moved.pdf"), Source());
        EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"document.pdf", "moved.pdf"}));
        EXPECT_TRUE(FolderEntries(path).empty());
    }
}

// Saving as a new file (a replacement file for another path): the library
// commits it as the last step, so that the document goes on with the new
// file only once it stands at its path. When it cannot be put there (a
// folder took its path), the document stays on its own file with every
// edit, the next save writes that file, and the other path gets nothing.
TEST_F(SaveSafetyTest, SaveToAReplacementFileCommitsItOrStaysOnItsOwnFile)
{
    for (const bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "full rewrite" : "incremental");
        const std::string folder = m_dir / (encrypt ? "save-as-full" : "save-as-inc");
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        const std::string own = folder + "/own.pdf";
        const std::string other = folder + "/other.pdf";
        TestSupport::WriteFile(own, Source());
        const std::string password = encrypt ? "user" : "";
        Document doc(std::make_shared<IO::File>(own, false, false), nullptr, nullptr, 0);
        Edit(doc, "saved as");
        if (encrypt)
            doc.EncryptDecrypt(AesStrings());

        // A folder takes the path once the new file is made.
        auto refused = std::make_shared<IO::ReplacementFile>(other);
        ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
        try {
            doc.SaveTo(refused);
            ADD_FAILURE() << "saved over a folder";
        } catch (const Error& e) {
            EXPECT_EQ(e.Code(), ERR_FILE_SAVE);
            EXPECT_EQ(e.entries[0].sec, EISDIR);
        }
        EXPECT_FALSE(refused->IsCommitted());
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetStream()->GetLength(), static_cast<std::int64_t>(Source().size()));
        EXPECT_EQ(TestSupport::ReadFile(own), Source());
        refused.reset();
        EXPECT_TRUE(FolderEntries(other).empty());
        EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"other.pdf", "own.pdf"}));
        // The next save writes the document's own file.
        doc.Save();
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(EditedValue(TestSupport::ReadFile(own), password), "saved as");
        QpdfCheck(own, password);
        ASSERT_EQ(::rmdir(other.c_str()), 0);

        // Put in place: the document works on the new file from then on.
        Edit(doc, "saved as again");
        const std::string ownBytes = TestSupport::ReadFile(own);
        auto file = std::make_shared<IO::ReplacementFile>(other);
        doc.SaveTo(file);
        EXPECT_TRUE(file->IsCommitted());
        EXPECT_EQ(doc.GetStream(), file);
        EXPECT_EQ(EditedValue(TestSupport::ReadFile(other), password), "saved as again");
        Edit(doc, "and saved");
        doc.Save();
        EXPECT_EQ(EditedValue(TestSupport::ReadFile(other), password), "and saved");
        EXPECT_EQ(TestSupport::ReadFile(own), ownBytes);
        EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"other.pdf", "own.pdf"}));
        QpdfCheck(other, password);
    }
}

#if defined(__x86_64__)
// A step of a save at which its process is killed: at the entry of (or on
// return from) a system call of `calls` for which `matches` holds.
struct KillPoint {
    const char* name;
    std::vector<unsigned long long> calls;
    bool onReturn;
    std::function<bool(pid_t, const user_regs_struct&)> matches;
    bool renamed;    // the new file is in place when it is killed there
    bool namedThere; // the new file has its hidden name in the folder then
};

enum class Traced { kKilled, kFinished, kCannotTrace };

// Runs `body` in a child process that the test traces system call by
// system call, and kills it with SIGKILL at `point`: the same step in every
// run, with no timing involved.
Traced RunKilledAt(const std::function<void()>& body, const KillPoint& point)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(kCannotLimit);
        ::raise(SIGSTOP);
        try {
            body();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    if (pid < 0)
        return Traced::kCannotTrace;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
        return Traced::kCannotTrace;
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    int pending = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pending))) != 0)
            return Traced::kCannotTrace;
        pending = 0;
        if (::waitpid(pid, &status, 0) != pid)
            return Traced::kCannotTrace;
        if (WIFEXITED(status) || WIFSIGNALED(status))
            return Traced::kFinished;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pending = WSTOPSIG(status);
            continue;
        }
        user_regs_struct regs{};
        ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
        // At a call's entry its result register holds -ENOSYS.
        const bool onReturn = static_cast<long long>(regs.rax) != -ENOSYS;
        if (onReturn == point.onReturn &&
            std::find(point.calls.begin(), point.calls.end(), regs.orig_rax) != point.calls.end() &&
            point.matches(pid, regs)) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) == pid && !WIFEXITED(status) && !WIFSIGNALED(status))
                ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
            return Traced::kKilled;
        }
    }
}

// The file a descriptor of process `pid` is open on.
std::string OpenFileOf(pid_t pid, unsigned long long fd)
{
    char target[PATH_MAX + 1] = {};
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, PATH_MAX);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// Saves killed at each of their steps (once a first write of the copy of
// the old bytes, of the update or of the rewrite is made, at the flush, the
// naming, the rename, after it), for an
// incremental save and a full rewrite of a document opened through a link
// from another folder: the file is the old one byte for byte or the
// complete new one; the new file is made in the folder of the file the link
// leads to and has no name there until just before its rename; the next
// save into that folder leaves nothing but the document, with the old
// permission bits, and the link still a link.
TEST_F(SaveSafetyTest, ASaveKilledAtAnyStepLeavesTheOldFileOrTheCompleteNewOne)
{
    const std::string base = m_dir / "killed";
    const std::string folder = base + "/folder";
    const std::string links = base + "/links";
    for (const std::string& made : {base, folder, links})
        ASSERT_EQ(::mkdir(made.c_str(), 0700), 0);
    const std::string path = folder + "/document.pdf";
    const std::string link = links + "/document.pdf";
    ASSERT_EQ(::symlink("../folder/document.pdf", link.c_str()), 0);
    const std::string original = Source();
    const bool unnamed = [&] {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
        return fd >= 0;
    }();

    const auto intoFolder = [folder](pid_t pid, const user_regs_struct& regs) {
        return OpenFileOf(pid, regs.rdi).rfind(folder + "/", 0) == 0;
    };
    const auto past = [intoFolder](std::size_t offset) {
        return [intoFolder, offset](pid_t pid, const user_regs_struct& regs) {
            return intoFolder(pid, regs) && regs.r10 >= offset;
        };
    };
    const auto any = [](pid_t, const user_regs_struct&) { return true; };
    const std::vector<unsigned long long> renames = {SYS_rename, SYS_renameat, SYS_renameat2};
    const std::vector<KillPoint> incremental = {
        {"copying the old bytes", {SYS_pwrite64}, true, intoFolder, false, false},
        {"appending the update", {SYS_pwrite64}, true, past(original.size()), false, false},
        {"flushing the new file", {SYS_fsync}, false, intoFolder, false, false},
        {"naming the new file", {SYS_linkat}, false, any, false, false},
        {"renaming the new file", renames, false, any, false, true},
        {"just renamed", renames, true, any, true, false},
    };
    const std::vector<KillPoint> rewrite = {
        {"writing the rewrite", {SYS_pwrite64}, true, intoFolder, false, false},
        {"halfway through the rewrite", {SYS_pwrite64}, true, past(8192), false, false},
        {"flushing the new file", {SYS_fsync}, false, intoFolder, false, false},
        {"naming the new file", {SYS_linkat}, false, any, false, false},
        {"renaming the new file", renames, false, any, false, true},
        {"just renamed", renames, true, any, true, false},
    };
    for (const bool encrypt : {false, true}) {
        for (const KillPoint& point : encrypt ? rewrite : incremental) {
            if (!unnamed && std::string(point.name) == "naming the new file")
                continue; // a hidden file from the start: no naming step
            SCOPED_TRACE(std::string(encrypt ? "full rewrite, " : "incremental, ") + point.name);
            TestSupport::WriteFile(path, original);
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
            const Traced traced = RunKilledAt(
                [&] {
                    Document doc(std::make_shared<IO::File>(link, false, false), nullptr, nullptr, 0);
                    Edit(doc, "killed save " + std::string(20000, 'x'));
                    if (encrypt)
                        doc.EncryptDecrypt(AesStrings());
                    doc.Save();
                },
                point);
            if (traced == Traced::kCannotTrace)
                GTEST_SKIP() << "no process tracing here";
            ASSERT_EQ(traced, Traced::kKilled) << "the save ended before that step";

            const std::string bytes = TestSupport::ReadFile(path);
            if (point.renamed) {
                EXPECT_EQ(EditedValue(bytes, encrypt ? "user" : "").substr(0, 12), "killed save ");
                QpdfCheck(path, encrypt ? "user" : "");
            } else {
                EXPECT_EQ(bytes, original);
            }
            EXPECT_EQ(StatOf(path).st_mode & 0777, 0640u);
            EXPECT_EQ(FolderEntries(links), std::set<std::string>{"document.pdf"});
            std::set<std::string> left = FolderEntries(folder);
            left.erase("document.pdf");
            // Only between its naming and its rename (or, where the file
            // system has no unnamed files, until its rename) does the new
            // file stand in the folder, hidden and named after the document.
            if (point.namedThere || (!unnamed && !point.renamed)) {
                ASSERT_EQ(left.size(), 1u);
                EXPECT_EQ(left.begin()->rfind(".~document.pdf.", 0), 0u) << *left.begin();
            } else {
                EXPECT_TRUE(left.empty()) << *left.begin();
            }

            // The next save into that folder leaves nothing else.
            {
                COS::SecurityHandler::Ptr handler;
                if (point.renamed && encrypt)
                    handler = std::make_shared<COS::StandardSecurityHandler>("user");
                Document doc(std::make_shared<IO::File>(link, false, false), handler, nullptr, 0);
                Edit(doc, "after the kill");
                doc.Save();
            }
            EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"document.pdf"});
            EXPECT_EQ(EditedValue(TestSupport::ReadFile(path), point.renamed && encrypt ? "user" : ""),
                      "after the kill");
            EXPECT_EQ(StatOf(path).st_mode & 0777, 0640u);
            struct stat linkStat {};
            ASSERT_EQ(::lstat(link.c_str(), &linkStat), 0);
            EXPECT_TRUE(S_ISLNK(linkStat.st_mode));
        }
    }
}
#endif

// A stream of the caller's (no file behind it) gets the new file only once
// it is complete; a write that fails during that copy leaves the stream
// incomplete, which is what remains at risk, while the document keeps every
// edit and mark and writes the whole file again at the next save.
TEST_F(SaveSafetyTest, CallersStreamThatFailsOnWriteIsWrittenAgainBySaving)
{
    std::string bytes = Source();
    auto stream = std::make_shared<LimitedStream>(bytes);
    Document doc(stream, nullptr, nullptr, 0);
    Edit(doc, "kept through a failed write");
    ASSERT_TRUE(doc.EncryptDecrypt(AesStrings()));
    stream->limit = static_cast<std::int64_t>(bytes.size());
    EXPECT_EQ(CodeOf([&] { doc.Save(); }), ERR_FILE_IO);
    SwapablePtr<TestDict> object(doc.GetObjectPtr(Ref(4)));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(object.GetRef()->modified);
    EXPECT_EQ(object->Payload(), "kept through a failed write");
    EXPECT_TRUE(doc.IsEncrypted());

    stream->limit = std::numeric_limits<std::int64_t>::max();
    doc.Save();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(object.GetRef()->modified);
    EXPECT_EQ(EditedValue(bytes, "user"), "kept through a failed write");
    // And goes on: saved as another stream.
    std::string elsewhere;
    Edit(doc, "saved as");
    doc.SaveTo(std::make_shared<IO::StringBuffer>(elsewhere));
    EXPECT_EQ(EditedValue(elsewhere, "user"), "saved as");
}

// A damaged file: object 6 stands where the table says an object stream
// holding object 4 is, but is no stream. A full rewrite writes every other
// object, object 4 as null, and names it; the original stays as it was.
std::string Damaged()
{
    PdfBuilder b("1.5");
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Extra [4 0 R 5 0 R] >>");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.Object(3, "<< /Producer (test) >>");
    b.Object(5, "<< /V (readable) /Next 4 0 R >>");
    b.Object(6, "<< /Type /ObjStm /N 1 /First 4 >>");
    const auto be = [](std::int64_t v) { return std::string(1, static_cast<char>(v >> 8)) + static_cast<char>(v); };
    std::string rows = std::string(1, '\0') + be(0) + "\xFF";
    for (ObjectNumber n = 1; n <= 3; ++n)
        rows += "\x01" + be(b.offsets[n]) + std::string(1, '\0');
    rows += "\x02" + be(6) + std::string(1, '\0');
    rows += "\x01" + be(b.offsets[5]) + std::string(1, '\0');
    rows += "\x01" + be(b.offsets[6]) + std::string(1, '\0');
    const std::int64_t at = static_cast<std::int64_t>(b.data.size());
    rows += "\x01" + be(at) + std::string(1, '\0');
    b.Stream(7, "/Type /XRef /Size 8 /W [1 2 1] /Root 1 0 R /Info 3 0 R", rows);
    b.StartXRef(at);
    return b.data;
}

TEST_F(SaveSafetyTest, FullRewriteOfADamagedFileWritesWhatCanBeReadAndNamesTheRest)
{
    const std::string original = Damaged();
    for (const bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "encrypted by the rewrite" : "rewritten as it is");
        std::string bytes = original;
        Document doc(std::make_shared<IO::StringBuffer>(bytes), nullptr, nullptr, 0);
        std::string target;
        if (encrypt) {
            ASSERT_TRUE(doc.EncryptDecrypt(AesStrings()));
            doc.SaveTo(std::make_shared<IO::StringBuffer>(target));
        } else {
            doc.ReWriteCOSDoc(std::make_shared<IO::StringBuffer>(target));
        }
        EXPECT_EQ(bytes, original);
        EXPECT_EQ(doc.GetLostObjects(), (ADP::FileEngine::References{{4, 0}}));

        COS::SecurityHandler::Ptr handler;
        if (encrypt)
            handler = std::make_shared<COS::StandardSecurityHandler>("user");
        COS::Document back(std::make_shared<IO::ConstStringBuffer>(target), true, handler, 0, COS::Options());
        EXPECT_EQ(back.ReadIndirectObject(4, 0)->type, COS::OBJ_NULL);
        EXPECT_EQ(back.ReadIndirectObject(5, 0)->dictionary.Get("V")->value, "readable");
        EXPECT_EQ(back.ReadIndirectObject(2, 0)->dictionary.Get("Type")->value, "Pages");
        const std::string path = m_dir / (encrypt ? "rewritten-encrypted.pdf" : "rewritten.pdf");
        TestSupport::WriteFile(path, target);
        QpdfCheck(path, encrypt ? "user" : "");

        // An incremental save after it finds nothing lost.
        Edit(doc, "later", 5);
        doc.Save();
        EXPECT_TRUE(doc.GetLostObjects().empty());
    }
}

} // namespace
