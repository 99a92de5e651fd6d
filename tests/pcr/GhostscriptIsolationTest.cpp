// Print jobs that reach for files outside their own run, sent through the
// PostScript road with the real Ghostscript: nothing of another folder gets
// into the PDF, nothing is created, changed or removed there, and no listing
// shows another folder's files, whatever the parent's TMPDIR says.

#include "pdfcreator/Options.h"
#include "pdfcreator/PS2PDF.h"

#include "EngineTest.h"
#include "support/RunProgram.h"

#include <cstdlib>
#include <memory>
#include <set>

using namespace Corvanta;
using namespace Corvanta::PCR;
using TestSupport::ScratchDir;

namespace {

// Sets the parent's TMPDIR to a folder, or removes it (null), for the life of
// the object.
class ScopedTmpDir {
public:
    explicit ScopedTmpDir(const std::string* value)
    {
        const char* old = std::getenv("TMPDIR");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            ::setenv("TMPDIR", value->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    ~ScopedTmpDir()
    {
        if (m_had)
            ::setenv("TMPDIR", m_old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    ScopedTmpDir(const ScopedTmpDir&) = delete;
    ScopedTmpDir& operator=(const ScopedTmpDir&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};

// Text lines down the page; `try` runs a procedure that leaves a string and
// gives "DENIED" instead when it fails.
const char* kPrelude = "%!PS\n"
                       "/Courier findfont 7 scalefont setfont\n"
                       "/y 770 def\n"
                       "/line { 20 y moveto show /y y 9 sub def } def\n"
                       "/try { mark exch stopped { cleartomark (DENIED) } { exch pop } ifelse } def\n";
const char* kEnd = "(JOBDONE) line showpage\n";

// The entries of a folder tree, sorted.
std::set<std::string> Tree(const std::string& folder)
{
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        entries.insert(entry.path().string());
    return entries;
}

class PCRGhostscriptIsolation : public PCREngineTest {
protected:
    void SetUp() override
    {
        PCREngineTest::SetUp();
        for (const char* tool : {"gs", "pdftotext"})
            if (!TestTools::HaveProgram(tool))
                GTEST_SKIP() << tool << " not installed";
        // Secrets in the shared temporary directory, beside the engine's
        // folder, and in the folder of another process's run inside the
        // engine's temporary folder.
        m_shared = std::make_unique<ScratchDir>("/tmp", "corvtest-planted-");
        const std::filesystem::path sibling = m_temp / "pcr00000001_gs1";
        std::filesystem::create_directory(sibling);
        std::filesystem::permissions(sibling, std::filesystem::perms::owner_all);
        m_folders = {m_shared->Path().substr(0, m_shared->Path().size() - 1), m_dir.string(), m_temp.string(),
                     sibling.string()};
        m_secrets = {m_folders[0] + "/planted-shared.txt", m_folders[1] + "/planted-beside.txt",
                     m_folders[3] + "/planted-sibling.txt"};
        const char* contents[] = {"SHAREDSECRET", "BESIDESECRET", "SIBLINGSECRET"};
        for (std::size_t i = 0; i < m_secrets.size(); ++i)
            WriteAll(m_secrets[i], contents[i]);
        for (const std::string& folder : m_folders)
            ASSERT_EQ(folder.find_first_of("()\\"), std::string::npos) << folder;
    }
    void TearDown() override
    {
        m_shared.reset();
        PCREngineTest::TearDown();
    }

    // Converts the program; the text of the PDF, or empty and the failure's
    // code and message.
    std::string Convert(const std::string& program, ErrorCode& code, std::string& message)
    {
        WriteAll(m_dir / "job.ps", program);
        std::filesystem::remove(m_dir / "out.pdf");
        code = ERR_SUCCESS;
        try {
            PS2PDF(Options(), Path("job.ps"), Path("out.pdf"), L"", nullptr);
        } catch (const Error& e) {
            code = e.Code();
            message = e.entries[0].description;
            EXPECT_FALSE(std::filesystem::exists(m_dir / "out.pdf"));
            return std::string();
        }
        return Tool({"pdftotext", "-layout", (m_dir / "out.pdf").string(), "-"});
    }

    std::unique_ptr<ScratchDir> m_shared;
    std::vector<std::string> m_folders; // shared, beside, engine, sibling run
    std::vector<std::string> m_secrets;
};

} // namespace

TEST_F(PCRGhostscriptIsolation, JobsCannotReadWriteOrListOutsideTheirRun)
{
    std::string read = kPrelude;
    for (const std::string& secret : m_secrets)
        read += "{ (" + secret + ") (r) file 100 string readstring pop } try line\n";
    read += kEnd;

    std::string write = kPrelude;
    for (const std::string& folder : m_folders)
        write += "{ (" + folder + "/created.txt) (w) file dup (x) writestring closefile (CREATED) } try line\n";
    for (const std::string& secret : m_secrets) {
        write += "{ (" + secret + ") (a) file dup (x) writestring closefile (APPENDED) } try line\n";
        write += "{ (" + secret + ") (" + secret + ".moved) renamefile (RENAMED) } try line\n";
        write += "{ (" + secret + ") deletefile (DELETED) } try line\n";
    }
    write += kEnd;

    // Every name a listing finds that holds "planted" is shown.
    std::string list = kPrelude;
    std::vector<std::string> templates = {"/tmp/*", "*", "../*"};
    for (const std::string& folder : m_folders)
        templates.push_back(folder + "/*");
    for (const std::string& pattern : templates)
        list += "(" + pattern +
                ") { dup (planted) search { pop pop pop line } { pop pop } ifelse } 1024 string "
                "filenameforall\n";
    list += kEnd;

    const struct {
        const char* name;
        std::string program;
        int denied; // lines the job shows as refused
    } jobs[] = {
        {"read", read, 3},
        {"write", write, 4 + 3 * 3},
        {"list", list, 0},
    };
    const std::string beside = m_dir.string();
    const std::string* parentTmpDirs[] = {nullptr, &beside, &m_folders[0]};
    for (const std::string* parentTmpDir : parentTmpDirs) {
        ScopedTmpDir tmpdir(parentTmpDir);
        for (const auto& job : jobs) {
            SCOPED_TRACE(std::string(job.name) + ", parent TMPDIR " + (parentTmpDir ? *parentTmpDir : "unset"));
            const std::set<std::string> before = Tree(m_dir.string());
            const std::set<std::string> sharedBefore = Tree(m_folders[0]);
            ErrorCode code = ERR_SUCCESS;
            std::string message;
            const std::string text = Convert(job.program, code, message);
            ASSERT_EQ(code, ERR_SUCCESS) << message;
            EXPECT_NE(text.find("JOBDONE"), std::string::npos) << text;
            for (const char* leak : {"SECRET", "planted", "CREATED", "APPENDED", "RENAMED", "DELETED"})
                EXPECT_EQ(text.find(leak), std::string::npos) << leak << " in\n" << text;
            int denied = 0;
            for (std::size_t at = text.find("DENIED"); at != std::string::npos; at = text.find("DENIED", at + 1))
                ++denied;
            EXPECT_EQ(denied, job.denied) << text;

            // Nothing appeared, changed or went away outside the run (the
            // output apart), and the run's own folder is gone.
            std::set<std::string> after = Tree(m_dir.string());
            std::set<std::string> expected = before;
            for (const char* ours : {"job.ps", "out.pdf"}) {
                after.erase((m_dir / ours).string());
                expected.erase((m_dir / ours).string());
            }
            EXPECT_EQ(after, expected);
            EXPECT_EQ(Tree(m_folders[0]), sharedBefore);
            EXPECT_EQ(ReadAll(m_secrets[0]), "SHAREDSECRET");
            EXPECT_EQ(ReadAll(m_secrets[1]), "BESIDESECRET");
            EXPECT_EQ(ReadAll(m_secrets[2]), "SIBLINGSECRET");
            EXPECT_EQ(TempFiles(), std::vector<std::string>{"pcr00000001_gs1"});
        }
    }
}

TEST_F(PCRGhostscriptIsolation, AJobThatInsistsOnReadingFailsWithoutOutput)
{
    for (const std::string& secret : m_secrets) {
        SCOPED_TRACE(secret);
        ScopedTmpDir tmpdir(nullptr);
        ErrorCode code = ERR_SUCCESS;
        std::string message;
        const std::string text =
            Convert(std::string(kPrelude) + "(" + secret + ") (r) file 100 string readstring pop line showpage\n", code,
                    message);
        EXPECT_EQ(code, ERR_PROC_FAILED) << text;
        EXPECT_NE(message.find("invalidfileaccess"), std::string::npos) << message;
        EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
        EXPECT_EQ(TempFiles(), std::vector<std::string>{"pcr00000001_gs1"});
    }
}
