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

#include <csignal>
#include <dirent.h>
#include <functional>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
        } catch (...) {
            code = 101;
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

// In a child process: the file written into `folder`, `limit` applied, an
// edited (and with `encrypt` newly encrypted, a full rewrite; else an
// incremental update) document saved. The save must fail with `expected`,
// leaving the file byte for byte and no stray file, the edit and its mark
// kept; after `lift` the same document saves, and the file holds the edit.
int SaveCutShort(const std::string& folder, const std::function<bool()>& limit, const std::function<bool()>& lift,
                 ErrorCode expected, bool encrypt = true)
{
    std::signal(SIGXFSZ, SIG_IGN);
    if (!limit())
        return kCannotLimit;
    const std::string path = folder + "/document.pdf";
    const std::string original = Source();
    TestSupport::WriteFile(path, original);
    Document doc(std::make_shared<IO::File>(path, false, false), nullptr, nullptr, 0);
    Edit(doc, "cut short");
    if (encrypt)
        doc.EncryptDecrypt(AesStrings());
    const std::set<std::string> before = FolderEntries(folder);
    try {
        doc.Save();
        return kSavedDespiteTheLimit;
    } catch (const Error& e) {
        if (e.Code() != expected)
            return kWrongError;
    }
    if (TestSupport::ReadFile(path) != original)
        return kFileChanged;
    if (FolderEntries(folder) != before)
        return kStrayFile;
    SwapablePtr<TestDict> object(doc.GetObjectPtr(Ref(4)));
    if (!doc.IsModified() || !object.GetRef()->modified || object->Payload() != "cut short")
        return kEditLost;
    if (!lift())
        return kCannotLimit;
    try {
        doc.Save();
    } catch (const Error&) {
        return kRetryFailed;
    }
    if (doc.IsModified() || EditedValue(TestSupport::ReadFile(path), encrypt ? "user" : "") != "cut short" ||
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
    const int status = InChild([&] {
        return SaveCutShort(
            folder,
            [&] {
                const rlimit small{limit, RLIM_INFINITY};
                return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            },
            [] {
                const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
                return ::setrlimit(RLIMIT_FSIZE, &lifted) == 0;
            },
            ERR_FILE_IO);
    });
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
    const int status = InChild([&] {
        return SaveCutShort(
            folder,
            [&] {
                return ::unshare(CLONE_NEWNS) == 0 &&
                       ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(size)).c_str()) == 0;
            },
            [&] { return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT, "size=4m") == 0; }, ERR_FILE_IO);
    });
    if (status == kCannotLimit)
        GTEST_SKIP() << "no mount namespace for a small file system";
    EXPECT_EQ(status, kCutShortOk);
}

// An incremental save of a file on disk never appends to it: the old bytes
// and the update go to a new file that replaces it (a link followed, its
// permissions kept), and the next save does the same.
TEST_F(SaveSafetyTest, IncrementalSaveOfAFileOnDiskReplacesItByRename)
{
    for (const bool viaLink : {false, true}) {
        SCOPED_TRACE(viaLink ? "opened through a link" : "opened by its path");
        const std::string folder = m_dir / (viaLink ? "linked" : "direct");
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        const std::string real = folder + "/document.pdf";
        TestSupport::WriteFile(real, Source());
        ASSERT_EQ(::chmod(real.c_str(), 0604), 0);
        std::string path = real;
        if (viaLink) {
            path = folder + "/link.pdf";
            ASSERT_EQ(::symlink("document.pdf", path.c_str()), 0);
        }
        const std::set<std::string> before = FolderEntries(folder);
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
            struct stat link {};
            ASSERT_EQ(::lstat(path.c_str(), &link), 0);
            EXPECT_EQ(S_ISLNK(link.st_mode), viaLink);
            EXPECT_EQ(FolderEntries(folder), before);
            EXPECT_EQ(EditedValue(now, ""), text);
            QpdfCheck(real, "");
        }
    }
}

TEST_F(SaveSafetyTest, IncrementalSaveCutShortLeavesTheFile)
{
    const std::string folder = m_dir / "limited";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // Less than the old bytes: the new file cannot even take them.
    const rlim_t limit = Source().size() / 2;
    const int status = InChild([&] {
        return SaveCutShort(
            folder,
            [&] {
                const rlimit small{limit, RLIM_INFINITY};
                return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            },
            [] {
                const rlimit lifted{RLIM_INFINITY, RLIM_INFINITY};
                return ::setrlimit(RLIMIT_FSIZE, &lifted) == 0;
            },
            ERR_FILE_IO, false);
    });
    ASSERT_NE(status, kCannotLimit) << "no file-size limit";
    EXPECT_EQ(status, kCutShortOk);
}

TEST_F(SaveSafetyTest, IncrementalSaveOnAFullDiskLeavesTheFile)
{
    const std::string folder = m_dir / "small-disk";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // Room for the file, not for a second copy of it.
    const std::size_t size = 16384;
    ASSERT_LT(Source().size(), size);
    ASSERT_GT(Source().size() * 2, size);
    const int status = InChild([&] {
        return SaveCutShort(
            folder,
            [&] {
                return ::unshare(CLONE_NEWNS) == 0 &&
                       ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + std::to_string(size)).c_str()) == 0;
            },
            [&] { return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT, "size=4m") == 0; }, ERR_FILE_IO, false);
    });
    if (status == kCannotLimit)
        GTEST_SKIP() << "no mount namespace for a small file system";
    EXPECT_EQ(status, kCutShortOk);
}

// A folder that takes no new file, or a folder standing at the document's
// path: the save fails saying why and leaves everything as it was.
TEST_F(SaveSafetyTest, SaveIntoAReadOnlyFolderOrOverAFolderFailsAndSaysWhy)
{
    for (const bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "full rewrite" : "incremental");
        const std::string folder = m_dir / (encrypt ? "ro-full" : "ro-inc");
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const std::string path = folder + "/document.pdf";
        TestSupport::WriteFile(path, Source());
        // A full rewrite needs the private temporary folder, which is the
        // test's and not nobody's: it runs only where the test is not root.
        if (!encrypt || ::geteuid() != 0) {
            // Root may write into any folder: the save then runs as nobody.
            const bool root = ::geteuid() == 0;
            if (root)
                ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
            const int status = InChild([&] {
                if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                    return 90;
                Document doc(std::make_shared<IO::File>(path, false, false), nullptr, nullptr, 0);
                Edit(doc, "nowhere to go");
                if (encrypt)
                    doc.EncryptDecrypt(AesStrings());
                try {
                    doc.Save();
                    return 91;
                } catch (const Error& e) {
                    if (e.Code() != ERR_FILE_CREATE || e.entries[0].sec != EACCES || e.entries[0].description != folder)
                        return 92;
                }
                return doc.IsModified() ? 0 : 93;
            });
            ::chmod(folder.c_str(), 0755);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(TestSupport::ReadFile(path), Source());
            EXPECT_EQ(FolderEntries(folder), std::set<std::string>{"document.pdf"});
        }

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

// Saves killed at any moment: the path holds the old file or a complete
// new one, never a torn one.
TEST_F(SaveSafetyTest, AKilledSaveLeavesTheOldFileOrTheCompleteNewOne)
{
    const std::string folder = m_dir / "killed";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string path = folder + "/document.pdf";
    for (const int delay : {5, 30, 90, 200}) {
        SCOPED_TRACE(delay);
        TestSupport::WriteFile(path, Source());
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                Document doc(std::make_shared<IO::File>(path, false, false), nullptr, nullptr, 0);
                for (int i = 0; i < 400; ++i) {
                    Edit(doc, "save " + std::to_string(i) + std::string(20000, 'x'));
                    doc.Save();
                }
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        ::usleep(static_cast<useconds_t>(delay) * 1000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const std::string bytes = TestSupport::ReadFile(path);
        std::string value;
        EXPECT_NO_THROW(value = EditedValue(bytes, ""));
        EXPECT_TRUE(value == "original" || value.rfind("save ", 0) == 0) << value.substr(0, 20);
        QpdfCheck(path, "");
        for (const std::string& entry : FolderEntries(folder))
            if (entry != "document.pdf")
                ::unlink((folder + "/" + entry).c_str());
    }
}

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
