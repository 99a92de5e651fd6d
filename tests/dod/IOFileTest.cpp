// The two file streams: opening, the read window, growth, resizing, checked
// writes, and the temporary file's life on disk.

#include "DOD/COS/ObjectLayer.h"
#include "DOD/IO/File.h"
#include "DOD/IO/ReplacementFile.h"
#include "DOD/IO/TempFile.h"
#include "DOD/Util/FileSystem.h"

#include "support/Caught.h"
#include "support/ScratchDir.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace Corvanta;
using DOD::IO::File;
using DOD::IO::InputStream;
using TestSupport::ScratchDir;

namespace {

DOD::Error ErrorOf(const std::function<void()>& action)
{
    return TestSupport::ErrorOf<DOD::Error>(action);
}

DOD::ErrorCode CodeOf(const std::function<void()>& action)
{
    return TestSupport::CodeOf<DOD::Error>(action);
}

// Bytes that differ from position to position with a period that is no
// divisor of the window size.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('A' + i % 23);
    return bytes;
}

} // namespace

TEST(IOFile, OpeningAndCreating)
{
    ScratchDir dir;
    TestSupport::WriteFile(dir / "f", "old content");
    {
        File created(dir / "f", true, false);
        EXPECT_EQ(created.GetLength(), 0);
        EXPECT_FALSE(created.IsReadOnly());
        EXPECT_EQ(created.GetPath(), dir / "f");
    }
    EXPECT_EQ(TestSupport::ReadFile(dir / "f"), "");

    EXPECT_EQ(CodeOf([&] { File(dir / "f", true, true); }), DOD::ERR_WRONG_PARAM);

    const DOD::Error missing = ErrorOf([&] { File(dir / "missing", false, true); });
    EXPECT_EQ(missing.Code(), DOD::ERR_FILE_OPEN);
    EXPECT_EQ(missing.entries[0].sec, ENOENT);
    EXPECT_EQ(missing.entries[0].description, dir / "missing");

    const DOD::Error uncreatable = ErrorOf([&] { File(dir / "no/such/folder", true, false); });
    EXPECT_EQ(uncreatable.Code(), DOD::ERR_FILE_CREATE);
    EXPECT_EQ(uncreatable.entries[0].sec, ENOENT);
    EXPECT_EQ(uncreatable.entries[0].description, dir / "no/such/folder");

    EXPECT_EQ(CodeOf([&] { File(dir.Path(), false, true); }), DOD::ERR_FILE_OPEN);
}

TEST(IOFile, ReadOnlyRefusesEveryChange)
{
    ScratchDir dir;
    TestSupport::WriteFile(dir / "f", "abc");
    File file(dir / "f", false, true);
    EXPECT_TRUE(file.IsReadOnly());
    EXPECT_EQ(file.GetLength(), 3);
    EXPECT_EQ(CodeOf([&] { file.PutChar(0, 'x'); }), DOD::ERR_FILE_READ_ONLY);
    EXPECT_EQ(CodeOf([&] { file.PutChars(0, std::string("x")); }), DOD::ERR_FILE_READ_ONLY);
    EXPECT_EQ(CodeOf([&] { file.PutChars(0, "", 0); }), DOD::ERR_FILE_READ_ONLY);
    EXPECT_EQ(CodeOf([&] { file.Resize(1, ' '); }), DOD::ERR_FILE_READ_ONLY);
    EXPECT_EQ(TestSupport::ReadFile(dir / "f"), "abc");
}

TEST(IOFile, WritesReachTheFileAtOnceAndGrowIt)
{
    ScratchDir dir;
    TestSupport::WriteFile(dir / "f", "abc");
    File file(dir / "f", false, false);
    file.PutChars(1, std::string("XY"));
    // Another reader sees the bytes while the stream is still open.
    EXPECT_EQ(TestSupport::ReadFile(dir / "f"), "aXY");

    file.PutChar(13, '!');
    EXPECT_EQ(file.GetLength(), 14);
    EXPECT_EQ(TestSupport::ReadFile(dir / "f"), std::string("aXY") + std::string(10, '\0') + "!");
    for (int pos = 3; pos < 13; ++pos)
        EXPECT_EQ(file.GetChar(pos), '\0');
}

TEST(IOFile, ReadWindowServesLargeFilesAndFollowsWrites)
{
    ScratchDir dir;
    const std::size_t size = 3 * DOD::IO::FileStream::kWindowSize + 1000;
    const std::string content = Pattern(size);
    TestSupport::WriteFile(dir / "big", content);
    File file(dir / "big", false, false);
    ASSERT_EQ(file.GetLength(), static_cast<DOD::IO::int64>(size));

    std::string seen(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        seen[i] = file.GetChar(static_cast<DOD::IO::int64>(i));
    EXPECT_TRUE(seen == content);

    // A match that straddles two windows, found in both directions.
    const DOD::IO::int64 boundary = DOD::IO::FileStream::kWindowSize;
    const std::string straddling = content.substr(boundary - 3, 7);
    EXPECT_EQ(file.FindString(straddling, boundary - 10, -1, InputStream::Forward), boundary - 3);
    EXPECT_EQ(file.FindString(straddling, -1, boundary, InputStream::Backward), boundary - 3);

    std::string block;
    file.GetChars(boundary - 5, 10, block);
    EXPECT_EQ(block, content.substr(boundary - 5, 10));

    // A byte changed inside the window is read back changed; a block written
    // over the window is read back as written.
    const DOD::IO::int64 inside = boundary + 17;
    EXPECT_EQ(file.GetChar(inside), content[inside]);
    file.PutChar(inside, '#');
    EXPECT_EQ(file.GetChar(inside), '#');
    file.PutChars(inside - 2, std::string("1234"));
    EXPECT_EQ(file.GetChar(inside - 2), '1');
    EXPECT_EQ(file.GetChar(inside + 1), '4');
}

TEST(IOFile, BlockReadsFromManyPlacesFollowWrites)
{
    ScratchDir dir;
    const std::size_t size = 2 * DOD::IO::FileStream::kWindowSize + 5000;
    std::string content = Pattern(size);
    TestSupport::WriteFile(dir / "big", content);
    File file(dir / "big", false, false);
    const auto length = static_cast<DOD::IO::int64>(size);

    // Small blocks from more places than memory keeps, back and forth, some
    // straddling the places' boundaries, then all again in reverse.
    std::vector<DOD::IO::int64> places;
    for (DOD::IO::int64 at = 7; at + 300 < length; at += 20011)
        places.push_back(at);
    places.push_back(static_cast<DOD::IO::int64>(DOD::IO::FileStream::kBlockSize) - 4);
    places.push_back(length - 300);
    std::string block;
    for (int pass = 0; pass < 2; ++pass) {
        for (const DOD::IO::int64 at : places) {
            file.GetChars(at, 300, block);
            EXPECT_EQ(block, content.substr(static_cast<std::size_t>(at), 300)) << at;
        }
        std::reverse(places.begin(), places.end());
    }

    // Bytes written where blocks were read are read back as written.
    const DOD::IO::int64 at = places[3] + 10;
    file.PutChar(at, '#');
    file.PutChars(at + 5, std::string("wxyz"));
    content[static_cast<std::size_t>(at)] = '#';
    content.replace(static_cast<std::size_t>(at + 5), 4, "wxyz");
    char raw[40];
    file.GetChars(at - 10, sizeof raw, raw);
    EXPECT_EQ(std::string(raw, sizeof raw), content.substr(static_cast<std::size_t>(at - 10), sizeof raw));

    // Cut bytes are never served again from memory once the file has grown
    // back over them.
    ASSERT_TRUE(file.Resize(places[1], 'x'));
    file.PutChar(places[1] + 400, 'z');
    file.GetChars(places[1], 401, block);
    EXPECT_EQ(block, std::string(400, '\0') + "z");

    // A read larger than what memory keeps goes to the file, whole.
    ASSERT_TRUE(file.Resize(0, '\0'));
    TestSupport::WriteFile(dir / "big", content);
    File fresh(dir / "big", false, true);
    fresh.GetChars(0, size, block);
    EXPECT_TRUE(block == content);
}

TEST(IOFile, Resize)
{
    ScratchDir dir;
    TestSupport::WriteFile(dir / "f", Pattern(100));
    File file(dir / "f", false, false);
    EXPECT_FALSE(file.Resize(100, 'x'));
    EXPECT_EQ(TestSupport::ReadFile(dir / "f"), Pattern(100));

    EXPECT_TRUE(file.Resize(103, 0x20));
    EXPECT_EQ(file.GetLength(), 103);
    EXPECT_EQ(TestSupport::ReadFile(dir / "f"), Pattern(100) + "   ");

    // Cut bytes are never served again from the window, even once the file
    // has grown back over them.
    EXPECT_EQ(file.GetChar(55), Pattern(100)[55]);
    EXPECT_TRUE(file.Resize(50, 'x'));
    file.PutChar(60, 'z');
    EXPECT_EQ(file.GetLength(), 61);
    for (int pos = 50; pos < 60; ++pos)
        EXPECT_EQ(file.GetChar(pos), '\0') << pos;
    EXPECT_EQ(file.GetChar(60), 'z');
    EXPECT_EQ(CodeOf([&] { file.Resize(-1, ' '); }), DOD::ERR_WRONG_PARAM);
}

TEST(IOFile, FailedWriteIsAnErrorNotSuccess)
{
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "/dev/full is not available";
    File full("/dev/full", false, false);
    const DOD::Error error = ErrorOf([&] { full.PutChars(0, std::string("data")); });
    EXPECT_EQ(error.Code(), DOD::ERR_FILE_IO);
    EXPECT_EQ(error.entries[0].sec, ENOSPC);
    EXPECT_EQ(full.GetLength(), 0);
    EXPECT_EQ(CodeOf([&] { full.PutChar(0, 'x'); }), DOD::ERR_FILE_IO);
}

// Temporary files need the PDF library's temporary file system; set up here
// unless something else already did.
class IOTempFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (CodeOf([] { DOD::GetTempDirPath(); }) == DOD::ERR_NOT_INITIALIZED) {
            DOD::InitFileSystem(m_dir.Path());
            m_ownsFileSystem = true;
        }
    }
    void TearDown() override
    {
        if (m_ownsFileSystem)
            DOD::UnInitFileSystem();
    }

    ScratchDir m_dir;
    bool m_ownsFileSystem = false;
};

TEST_F(IOTempFile, ExistsExactlyAsLongAsTheStream)
{
    std::string path;
    {
        DOD::IO::TempFile temp(L"swap", L"bin");
        path = temp.GetFilePath();
        EXPECT_EQ(path.compare(0, DOD::GetTempDirPath().size(), DOD::GetTempDirPath()), 0);
        EXPECT_EQ(path.substr(path.size() - 4), ".bin");
        EXPECT_TRUE(TestSupport::Exists(path));
        EXPECT_EQ(TestSupport::Mode(path), 0600);
        EXPECT_EQ(temp.GetLength(), 0);
        EXPECT_FALSE(temp.IsReadOnly());

        temp.PutChars(0, std::string("hello"));
        temp.PutChar(7, '!');
        EXPECT_EQ(TestSupport::ReadFile(path), std::string("hello\0\0!", 8));
        EXPECT_TRUE(temp.Resize(2, ' '));
        EXPECT_EQ(temp.FindString("he", -1, -1, InputStream::Backward), 0);
    }
    EXPECT_FALSE(TestSupport::Exists(path));

    // A file that is already gone does not trouble the destructor.
    {
        DOD::IO::TempFile temp(L"", L"");
        path = temp.GetFilePath();
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
    EXPECT_FALSE(TestSupport::Exists(path));
}

TEST_F(IOTempFile, TwoStreamsNeverShareAFile)
{
    DOD::IO::TempFile first(L"same", L"x");
    DOD::IO::TempFile second(L"same", L"x");
    EXPECT_NE(first.GetFilePath(), second.GetFilePath());
    first.PutChars(0, std::string("one"));
    second.PutChars(0, std::string("two"));
    EXPECT_EQ(TestSupport::ReadFile(first.GetFilePath()), "one");
    EXPECT_EQ(TestSupport::ReadFile(second.GetFilePath()), "two");
}

namespace {

// A stream with its descriptor in reach, so that the test can cut the file
// short under it.
template <typename Stream> struct Exposed : Stream {
    using Stream::Stream;
    int Fd() const { return this->Descriptor(); }
};

// A file size limit for the process while it lives, with SIGXFSZ ignored:
// writes and growth past it fail with EFBIG, as on a full disk.
class SizeLimit {
public:
    explicit SizeLimit(rlim_t bytes) : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~SizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int);
};

} // namespace

// Every file stream's failures name the file, so that whoever shows the
// error names it without knowing it: a write and a growth past the disk's
// room, a read of bytes the file no longer has, a write to a read-only
// stream. A file names its own path, a temporary file its path, a
// replacement the file it is to replace (its own new file has no name yet).
TEST_F(IOTempFile, EveryFailureNamesTheFile)
{
    struct Opened {
        std::shared_ptr<DOD::IO::FileStream> stream;
        int fd;
        std::string named;
        bool errorNumbers;
    };
    const std::string data = Pattern(300000);
    struct Kind {
        const char* what;
        std::function<Opened()> open;
    };
    const Kind kinds[] = {
        {"file",
         [&] {
             auto file = std::make_shared<Exposed<File>>(m_dir / "plain.pdf", true, false);
             return Opened{file, file->Fd(), m_dir / "plain.pdf", true};
         }},
        {"temporary file",
         [&] {
             auto file = std::make_shared<Exposed<DOD::IO::TempFile>>(L"named", L"tmp");
             return Opened{file, file->Fd(), file->GetFilePath(), false};
         }},
        {"replacement",
         [&] {
             TestSupport::WriteFile(m_dir / "saved.pdf", "the user's document");
             auto file = std::make_shared<Exposed<DOD::IO::ReplacementFile>>(m_dir / "saved.pdf");
             return Opened{file, file->Fd(), m_dir / "saved.pdf", true};
         }},
    };
    enum Fault { WritePastTheRoom, GrowPastTheRoom, ReadCutShort, BlockReadCutShort };
    const struct {
        const char* what;
        Fault fault;
    } faults[] = {{"write past the room", WritePastTheRoom},
                  {"growth past the room", GrowPastTheRoom},
                  {"read of a byte cut off", ReadCutShort},
                  {"block read cut off", BlockReadCutShort}};
    for (const Kind& kind : kinds) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(kind.what) + ", " + fault.what);
            const Opened opened = kind.open();
            DOD::IO::FileStream& stream = *opened.stream;
            DOD::Error error;
            if (fault.fault == WritePastTheRoom || fault.fault == GrowPastTheRoom) {
                const SizeLimit limit(4096);
                error = ErrorOf([&] {
                    if (fault.fault == WritePastTheRoom)
                        stream.PutChars(0, data);
                    else
                        stream.Resize(1 << 20, ' ');
                });
                EXPECT_EQ(error.entries[0].sec, opened.errorNumbers ? EFBIG : 0);
            } else {
                stream.PutChars(0, data);
                ASSERT_EQ(::ftruncate(opened.fd, 1000), 0);
                error = ErrorOf([&] {
                    if (fault.fault == ReadCutShort)
                        stream.GetChar(250000);
                    else
                        stream.GetChars(100000, 100000, static_cast<void*>(std::make_unique<char[]>(100000).get()));
                });
            }
            EXPECT_EQ(error.Code(), DOD::ERR_FILE_IO);
            EXPECT_EQ(error.entries[0].description, opened.named);
        }
    }
    File readOnly(m_dir / "plain.pdf", false, true);
    const DOD::Error refused = ErrorOf([&] { readOnly.PutChar(0, 'x'); });
    EXPECT_EQ(refused.Code(), DOD::ERR_FILE_READ_ONLY);
    EXPECT_EQ(refused.entries[0].description, m_dir / "plain.pdf");
}
