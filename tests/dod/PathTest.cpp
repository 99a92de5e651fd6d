/*
 * Runs the file helpers against real files in a scratch folder that the fixture owns and passes to
 * the tests as a name prefix. DOD::CopyFile and DOD::RemoveFile report failure by throwing
 * DOD::Error, while DOD::Util::CopyFileData returns an errno value and WriteWholeFile a status
 * plus an errno value. Failure cases check the code and then what is left on disk, since an
 * untouched destination and a folder free of leftovers are part of the contract. Write errors are
 * provoked by lowering the process file size limit for the length of a block.
 */
#include "DOD/Util/Path.h"
#include "support/Caught.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

using namespace Corvanta;
namespace fs = std::filesystem;

namespace {

class PathTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_dir + name; }

    static void Write(const std::string& path, const std::string& content) { TestSupport::WriteFile(path, content); }
    static std::string Read(const std::string& path) { return TestSupport::ReadFile(path); }

    TestSupport::ScratchDir m_scratch{fs::temp_directory_path().string(), "dodpath-"};
    // Must stay below m_scratch: members are initialised in declaration order, and this one reads
    // the finished scratch folder.
    const std::string m_dir = m_scratch.Path(); // ends with "/"
};

template <typename Fn> void ExpectDodError(Fn fn, DOD::ErrorCode code)
{
    TestSupport::ExpectErrorCode<DOD::Error>(fn, code);
}

} // namespace

TEST_F(PathTest, ExistsForFilesAndFolders)
{
    Write(Path("f"), "x");
    EXPECT_TRUE(DOD::FileExists(Path("f")));
    EXPECT_TRUE(DOD::FileExists(m_dir));
    EXPECT_FALSE(DOD::FileExists(Path("missing")));
    EXPECT_FALSE(DOD::FileExists(Path("f/below-a-file")));
    EXPECT_FALSE(DOD::FileExists(""));
    // A dangling link leads nowhere.
    ASSERT_EQ(::symlink(Path("missing").c_str(), Path("link").c_str()), 0);
    EXPECT_FALSE(DOD::FileExists(Path("link")));
}

TEST_F(PathTest, RemoveFailsOnAMissingFile)
{
    Write(Path("f"), "x");
    DOD::RemoveFile(Path("f"));
    EXPECT_FALSE(fs::exists(Path("f")));
    ExpectDodError([&] { DOD::RemoveFile(Path("f")); }, DOD::ERR_UNKNOWN);
}

TEST_F(PathTest, CopyNeverReplacesAndLeavesNothingOnFailure)
{
    // The explicit length keeps the embedded null byte: 6 + 1 + 4 = 11. Built from the literal
    // alone, the string would end after "binary".
    Write(Path("src"), std::string("binary\0data", 11));
    DOD::CopyFile(Path("src"), Path("dst"));
    EXPECT_EQ(Read(Path("dst")), std::string("binary\0data", 11));

    Write(Path("other"), "keep me");
    // Written out rather than passed to ExpectDodError because the errno in the first entry is
    // checked along with the code.
    try {
        DOD::CopyFile(Path("src"), Path("other"));
        ADD_FAILURE() << "no error thrown";
    } catch (const DOD::Error& e) {
        EXPECT_EQ(e.Code(), DOD::ERR_FILE_CREATE);
        EXPECT_EQ(e.entries[0].sec, EEXIST);
    }
    EXPECT_EQ(Read(Path("other")), "keep me");

    ExpectDodError([&] { DOD::CopyFile(Path("missing"), Path("new")); }, DOD::ERR_FILE_CREATE);
    EXPECT_FALSE(fs::exists(Path("new")));
    ExpectDodError([&] { DOD::CopyFile(m_dir, Path("fromdir")); }, DOD::ERR_FILE_CREATE);
    EXPECT_FALSE(fs::exists(Path("fromdir")));
}

TEST_F(PathTest, CopyOfAnEmptyAndALargeFile)
{
    Write(Path("empty"), "");
    DOD::CopyFile(Path("empty"), Path("empty2"));
    EXPECT_TRUE(fs::exists(Path("empty2")));
    EXPECT_EQ(fs::file_size(Path("empty2")), 0u);

    std::string big(300000, '\0');
    // The pattern repeats after 251 bytes, a prime, so blocks of a power-of-two size do not line
    // up with it. A chunk of 4096 bytes copied to the wrong place would show as a difference.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7919 % 251);
    Write(Path("big"), big);
    DOD::CopyFile(Path("big"), Path("big2"));
    EXPECT_EQ(Read(Path("big2")), big);
}

// Lowers the largest file size this process may write, so that writes fail
// part-way (EFBIG) on an ordinary file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ ends the process. It has to be ignored before the limit
        // drops, so that write() returns an error instead.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = m_saved;
        // Lowers the soft limit and keeps the hard one, which lets an unprivileged process raise
        // it again in the destructor.
        limit.rlim_cur = bytes;
        m_ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Undoes the constructor in reverse: the limit goes back first, while the signal is still
    // ignored.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    bool Ok() const { return m_ok; }

private:
    struct rlimit m_saved;
    void (*m_handler)(int);
    bool m_ok = false;
};

TEST_F(PathTest, FailedWritesAreReportedAndLeaveNoPartialFile)
{
    const std::string big(300000, 'b');
    Write(Path("src"), big);
    Write(Path("target"), "old content");
    int err = 0;
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Ok());
        EXPECT_EQ(DOD::Util::CopyFileData(Path("src"), Path("target"), true, false), EFBIG);
        EXPECT_EQ(DOD::Util::CopyFileData(Path("src"), Path("fresh"), false, false), EFBIG);
        EXPECT_EQ(DOD::Util::WriteWholeFile(Path("new"), big, DOD::Util::WriteMode::CreateNew, err),
                  DOD::Util::WriteStatus::WriteFailed);
        EXPECT_EQ(err, EFBIG);
        EXPECT_EQ(DOD::Util::WriteWholeFile(Path("replaced"), big, DOD::Util::WriteMode::Replace, err),
                  DOD::Util::WriteStatus::WriteFailed);
    }
    EXPECT_EQ(Read(Path("target")), "old content");
    EXPECT_FALSE(fs::exists(Path("fresh")));
    EXPECT_FALSE(fs::exists(Path("new")));
    // Only src, target and the truncated "replaced" remain: no temporary copies.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 3);
}

TEST_F(PathTest, ReplacingCopyGoesThroughLinksAndKeepsTheOldFileOnFailure)
{
    Write(Path("src"), "new content");
    Write(Path("target"), "old content");
    ASSERT_EQ(::symlink(Path("target").c_str(), Path("link").c_str()), 0);
    // Replacing by a rename onto the link's own name would turn the link into a plain file, so the
    // copy has to resolve the link and replace what it points to.
    EXPECT_EQ(DOD::Util::CopyFileData(Path("src"), Path("link"), true, false), 0);
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(Read(Path("target")), "new content");

    // A source that cannot be read leaves the destination as it was.
    Write(Path("target"), "old content");
    EXPECT_NE(DOD::Util::CopyFileData(m_dir, Path("target"), true, false), 0);
    EXPECT_EQ(Read(Path("target")), "old content");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 3); // no leftovers
}
