// The byte streams: rules every stream shares, and the memory streams' own.

#include "DOD/IO/ConstMemBuffer.h"
#include "DOD/IO/ConstStringBuffer.h"
#include "DOD/IO/File.h"
#include "DOD/IO/MemBuffer.h"
#include "DOD/IO/StringBuffer.h"
#include "DOD/IO/TempFile.h"
#include "DOD/Util/FileSystem.h"

#include "support/Caught.h"
#include "support/ScratchDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Corvanta;
using DOD::IO::InputStream;
using DOD::IO::Stream;
using TestSupport::ScratchDir;

namespace {

DOD::ErrorCode CodeOf(const std::function<void()>& action)
{
    return TestSupport::CodeOf<DOD::Error>(action);
}

// One stream of each class over the same content, with whatever it stands on.
struct Subject {
    // Everything a stream may stand on is kept here beside it, since the tests pass their content
    // as a temporary string that is gone once the factory returns.
    ScratchDir dir;
    std::string text;
    std::vector<char> block;
    std::unique_ptr<Stream> stream;
    // Set only when this Subject set up the temporary file system itself, so one that was already
    // running is left alone.
    bool ownsTempFileSystem = false;

    ~Subject()
    {
        // Members are destroyed only after this body has run, so the stream has to be dropped by
        // hand. Otherwise a TempFile would still be open when the file system it lives in is shut
        // down.
        stream.reset();
        if (ownsTempFileSystem)
            DOD::UnInitFileSystem();
    }
};

using Factory = std::function<void(Subject&, const std::string&)>;

struct Kind {
    const char* name;
    // Picks the branch of WritesAllBytesOrRefuses that runs, and has to agree with what the
    // stream's IsReadOnly() answers.
    bool writable;
    Factory make;
};

// Each entry fills the Subject first and builds the stream last, over the Subject's own copy. A
// new stream class gets all the shared rules by adding one entry here.
const Kind kKinds[] = {
    {"ConstMemBuffer", false,
     [](Subject& s, const std::string& content) {
         s.block.assign(content.begin(), content.end());
         s.stream.reset(new DOD::IO::ConstMemBuffer(s.block.data(), s.block.size()));
     }},
    {"ConstStringBuffer", false,
     [](Subject& s, const std::string& content) {
         s.text = content;
         s.stream.reset(new DOD::IO::ConstStringBuffer(s.text));
     }},
    {"MemBuffer", true,
     [](Subject& s, const std::string& content) {
         s.block.assign(content.begin(), content.end());
         s.stream.reset(new DOD::IO::MemBuffer(s.block.data(), s.block.size()));
     }},
    {"StringBuffer", true,
     [](Subject& s, const std::string& content) {
         s.text = content;
         s.stream.reset(new DOD::IO::StringBuffer(s.text));
     }},
    {"File", true,
     [](Subject& s, const std::string& content) {
         TestSupport::WriteFile(s.dir / "f", content);
         // Opened without creating and not read-only, so the file has to be on disk with its
         // content beforehand.
         s.stream.reset(new DOD::IO::File(s.dir / "f", false, false));
     }},
    {"TempFile", true,
     [](Subject& s, const std::string& content) {
         // GetTempDirPath() throws while no temporary file system is set up, which makes it the
         // probe for whether this Subject must provide one.
         try {
             DOD::GetTempDirPath();
         } catch (const DOD::Error&) {
             DOD::InitFileSystem(s.dir.Path());
             s.ownsTempFileSystem = true;
         }
         s.stream.reset(new DOD::IO::TempFile(L"t", L""));
         // A TempFile starts out empty, so its content goes in through the stream's own PutChars;
         // the read tests for this kind therefore rest on writing as well.
         s.stream->PutChars(0, content);
     }},
};

class EveryStream : public ::testing::TestWithParam<Kind> {};

} // namespace

TEST_P(EveryStream, ReadsInsideTheStreamOnly)
{
    Subject s;
    GetParam().make(s, "abcd");
    const Stream& stream = *s.stream;
    EXPECT_EQ(stream.GetLength(), 4);
    EXPECT_EQ(stream.GetChar(0), 'a');
    EXPECT_EQ(stream.GetChar(3), 'd');
    // With four bytes the last valid position is 3, so the length itself is already outside.
    EXPECT_EQ(CodeOf([&] { stream.GetChar(4); }), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { stream.GetChar(-1); }), DOD::ERR_WRONG_PARAM);

    std::string out = "old";
    // The target string is replaced, not appended to: "old" becomes "d", cut to the one byte asked
    // for.
    stream.GetChars(3, 1, out);
    EXPECT_EQ(out, "d");
    stream.GetChars(1, 3, out);
    EXPECT_EQ(out, "bcd");
    char buffer[4] = {};
    stream.GetChars(0, 4, buffer);
    EXPECT_EQ(std::string(buffer, 4), "abcd");

    // In order: a count of zero, a range ending at 5 in a stream of 4, a start at the end, and a
    // start before the beginning. An empty read is an error here, unlike an empty write.
    for (auto range : {std::make_pair(0, 0), std::make_pair(2, 3), std::make_pair(4, 1), std::make_pair(-1, 2)}) {
        EXPECT_EQ(CodeOf([&] { stream.GetChars(range.first, range.second, out); }), DOD::ERR_WRONG_PARAM)
            << range.first << "+" << range.second;
        EXPECT_EQ(CodeOf([&] { stream.GetChars(range.first, range.second, buffer); }), DOD::ERR_WRONG_PARAM);
    }
    // The range is valid, so the refusal is due to the null target alone.
    EXPECT_EQ(CodeOf([&] { stream.GetChars(0, 1, static_cast<void*>(nullptr)); }), DOD::ERR_WRONG_PARAM);
}

TEST_P(EveryStream, FindsWhereAMatchMayStart)
{
    Subject s;
    GetParam().make(s, "abab");
    const Stream& stream = *s.stream;
    struct Case {
        const char* pattern;
        DOD::IO::int64 from, to;
        InputStream::Direction direction;
        DOD::IO::int64 expected;
    };
    // Both bounds limit where a match may start, not where it ends, and a negative one sets no
    // limit. In "abab" the pattern "ab" starts at 0 and 2, and the last start that leaves room for
    // it is 4 - 2 = 2. Forward gives the lowest allowed start, Backward the highest, and -1 means
    // none.
    const Case cases[] = {
        {"ab", -1, -1, InputStream::Forward, 0},
        {"ab", -1, -1, InputStream::Backward, 2},
        {"ab", 1, -1, InputStream::Forward, 2},
        {"ab", 3, -1, InputStream::Forward, -1}, // 3 > 4 - 2
        {"ababa", -1, -1, InputStream::Forward, -1},
        {"ab", 2, 0, InputStream::Forward, 2},   // `to` below `from`: only 2 is tried
        {"ab", 1, 0, InputStream::Backward, -1}, // only 1 is tried
        {"ba", 0, 1, InputStream::Forward, 1},   // starts at `to`, ends after it
        {"ab", 0, 1, InputStream::Backward, 0},  // 2 lies beyond `to`
        {"ab", 0, 99, InputStream::Backward, 2}, // `to` beyond the end is no bound
        {"abab", -5, -1, InputStream::Backward, 0},
        {"x", -1, -1, InputStream::Forward, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stream.FindString(c.pattern, c.from, c.to, c.direction), c.expected)
            << c.pattern << " from " << c.from << " to " << c.to << " direction " << c.direction;
    EXPECT_EQ(CodeOf([&] { stream.FindString("", -1, -1, InputStream::Forward); }), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { stream.FindString("a", -1, -1, static_cast<InputStream::Direction>(2)); }),
              DOD::ERR_WRONG_PARAM);
}

TEST_P(EveryStream, WritesAllBytesOrRefuses)
{
    Subject s;
    GetParam().make(s, "abcd");
    Stream& stream = *s.stream;
    EXPECT_EQ(stream.IsReadOnly(), !GetParam().writable);
    if (!GetParam().writable) {
        // The constant memory streams answer with this code, whereas a File opened read-only
        // reports ERR_FILE_READ_ONLY.
        EXPECT_EQ(CodeOf([&] { stream.PutChar(0, 'x'); }), DOD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_EQ(CodeOf([&] { stream.PutChars(0, std::string("x")); }), DOD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_EQ(CodeOf([&] { stream.PutChars(0, "x", 1); }), DOD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_EQ(CodeOf([&] { stream.Resize(2, ' '); }), DOD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
        EXPECT_EQ(stream.GetChar(0), 'a');
        return;
    }
    // The count is passed explicitly because the data holds a zero byte, at which a plain C string
    // would end. The writes stay within the four bytes, so MemBuffer, which cannot grow, passes
    // too.
    stream.PutChars(0, "x\0y", 3);
    stream.PutChar(3, '\0');
    std::string out;
    stream.GetChars(0, 4, out);
    EXPECT_EQ(out, std::string("x\0y\0", 4));
    EXPECT_EQ(stream.GetLength(), 4);
    EXPECT_EQ(CodeOf([&] { stream.PutChar(-1, 'x'); }), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { stream.PutChars(-1, "x", 1); }), DOD::ERR_WRONG_PARAM);
    // A null source is refused only when there are bytes to take from it; with a count of zero it
    // is accepted and changes nothing.
    EXPECT_EQ(CodeOf([&] { stream.PutChars(0, nullptr, 1); }), DOD::ERR_WRONG_PARAM);
    stream.PutChars(2, nullptr, 0);
    EXPECT_EQ(stream.GetLength(), 4);
}

// The name generator makes results readable by class; the test framework needs these names to be
// unique and free of punctuation, which binds the names in kKinds.
INSTANTIATE_TEST_SUITE_P(IO, EveryStream, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

TEST(IOMemBuffer, NeverGrows)
{
    char block[4] = {'a', 'b', 'c', 'd'};
    DOD::IO::MemBuffer stream(block, sizeof block);
    stream.PutChars(0, "wxyz", 4);
    EXPECT_EQ(std::string(block, 4), "wxyz");
    EXPECT_EQ(CodeOf([&] { stream.PutChars(4, "1", 1); }), DOD::ERR_SMALL_BUFFER);
    // Two of the three bytes would fit, but 2 + 3 = 5 exceeds 4 and nothing is written: the block
    // still reads "wxyz" below, not "wx12".
    EXPECT_EQ(CodeOf([&] { stream.PutChars(2, "123", 3); }), DOD::ERR_SMALL_BUFFER);
    EXPECT_EQ(CodeOf([&] { stream.PutChar(4, '1'); }), DOD::ERR_SMALL_BUFFER);
    EXPECT_EQ(std::string(block, 4), "wxyz");
    stream.PutChars(4, "", 0);
    EXPECT_EQ(CodeOf([&] { stream.Resize(8, ' '); }), DOD::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(stream.GetLength(), 4);
}

TEST(IOMemoryStreams, EmptyBlocksAreRefusedEmptyStringsAllowed)
{
    char byte = 'a';
    EXPECT_EQ(CodeOf([] { DOD::IO::ConstMemBuffer(nullptr, 4); }), DOD::ERR_WRONG_PARAM);
    // The pointer is good here, so the size of zero is what gets refused.
    EXPECT_EQ(CodeOf([&] { DOD::IO::ConstMemBuffer(&byte, 0); }), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([] { DOD::IO::MemBuffer(nullptr, 4); }), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { DOD::IO::MemBuffer(&byte, 0); }), DOD::ERR_WRONG_PARAM);

    const std::string empty;
    DOD::IO::ConstStringBuffer stream(empty);
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(CodeOf([&] { stream.GetChar(0); }), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(stream.FindString("a", -1, -1, InputStream::Forward), -1);
}

TEST(IOStringBuffer, GrowsWithZeroBytes)
{
    std::string text = "xy";
    DOD::IO::StringBuffer stream(text);
    // Writing at 4 in a string of length 2 fills positions 2 and 3 with zero bytes and leaves a
    // length of 5.
    stream.PutChar(4, 'c');
    EXPECT_EQ(text, std::string("xy\0\0c", 5));

    // The string is reassigned behind the stream, which has to work on the new content. The write
    // then replaces "y" and grows the string to 1 + 3 = 4.
    text = "xy";
    stream.PutChars(1, "123", 3);
    EXPECT_EQ(text, "x123");
    EXPECT_EQ(stream.GetLength(), 4);

    // Zero bytes far past the end change nothing.
    stream.PutChars(100, "", 0);
    EXPECT_EQ(text, "x123");

    // Bytes taken from the string itself survive its growth.
    text = "abc";
    // Growing may move the string's storage, and source and target overlap. A plain forward copy
    // after growing would read back its own output and give "ababa".
    stream.PutChars(2, text.data(), 3);
    EXPECT_EQ(text, "ababc");
}

TEST(IOStringBuffer, Resizes)
{
    std::string text = "abc";
    DOD::IO::StringBuffer stream(text);
    // The result tells whether the length changed; the fill character is used only for bytes added
    // at the end.
    EXPECT_FALSE(stream.Resize(3, 'z'));
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(stream.Resize(5, 'z'));
    EXPECT_EQ(text, "abczz");
    EXPECT_TRUE(stream.Resize(1, 'z'));
    EXPECT_EQ(text, "a");
    EXPECT_EQ(CodeOf([&] { stream.Resize(-1, 'z'); }), DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(text, "a");
}

TEST(IOConstStringBuffer, SeesTheCallersCurrentString)
{
    std::string text = "ab";
    DOD::IO::ConstStringBuffer stream(text);
    // Appending changes the length and may move the characters, so a pointer or length remembered
    // at construction would be stale here.
    text += "cd";
    EXPECT_EQ(stream.GetLength(), 4);
    EXPECT_EQ(stream.GetChar(3), 'd');
    EXPECT_EQ(stream.FindString("cd", -1, -1, InputStream::Backward), 2);
}
