/*
 * Drives the text layer's conversions between UTF-8, UTF-16, UTF-32 and locale strings, then its
 * trimming, character predicates, file reading and stream locale setup. Refusals arrive as thrown
 * Error objects, which CodeOf turns into plain codes that a table of cases can compare. Many
 * inputs are ill-formed text, so they are spelled as raw units through Bytes or brace lists. The
 * file tests write into a TempDir of their own, and no test here sets the process locale.
 */
#include "textlayer/StringUtils.h"
#include "textlayer/Error.h"

#include "TdlTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sstream>

namespace Corvanta {
namespace TDL {
namespace {

// Taking unsigned values lets a list mix character literals such as 'a' with bytes above 0x7F such
// as 0x80. Each value is cut to one byte, so keep them at or below 0xFF.
U8String Bytes(std::initializer_list<unsigned> values)
{
    U8String s;
    for (unsigned v : values)
        s.push_back(static_cast<unsigned char>(v));
    return s;
}

// ERR_SUCCESS means that f returned without throwing, so input accepted by mistake shows up as a
// mismatch. Exceptions of other types pass through and fail the calling test.
template <typename F> ErrorCode CodeOf(F f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.Code();
    }
    return ERR_SUCCESS;
}

TEST(TdlStringUtils, EmptySourcesConvertToEmptyTargets)
{
    EXPECT_TRUE(ToU16(U8String()).empty());
    EXPECT_TRUE(ToU32(U8String()).empty());
    EXPECT_TRUE(ToU8(U16String()).empty());
    EXPECT_TRUE(ToU32(U16String()).empty());
    EXPECT_TRUE(ToU8(U32String()).empty());
    EXPECT_TRUE(ToU16(U32String()).empty());
    EXPECT_TRUE(ToWStr(std::string()).empty());
    EXPECT_TRUE(ToStr(std::wstring()).empty());
}

TEST(TdlStringUtils, SupplementaryCharacterRoundTrips)
{
    const U32String grin = U"\U0001F600";
    // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    EXPECT_EQ(ToU16(grin), (U16String{0xD83D, 0xDE00}));
    EXPECT_EQ(ToU32(U16String{0xD83D, 0xDE00}), grin);
    EXPECT_EQ(ToU8(grin), Bytes({0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_EQ(ToU32(Bytes({0xF0, 0x9F, 0x98, 0x80})), grin);
    // Output longer than the input needs more passes of the growing buffer.
    const U32String mixed = U"a\u00E9\u4E2D\U0001F600\u4E2D\u4E2D\u4E2D";
    // The seven characters take 1 + 2 + 3 + 4 + 3 + 3 + 3 = 19 bytes in UTF-8 and eight units in
    // UTF-16.
    EXPECT_EQ(ToU32(ToU8(mixed)), mixed);
    EXPECT_EQ(ToU32(ToU8(ToU16(mixed))), mixed);
    const U16String units = ToU16(mixed);
    EXPECT_EQ(ToU16(ToWStr(units)), units);
}

TEST(TdlStringUtils, IllegalInputIsRefusedAndLeavesTargetEmpty)
{
    // Each conversion is stored as a callable so that it throws inside CodeOf and not while the
    // table is built.
    struct Case {
        const char* what;
        std::function<void()> convert;
    };
    const Case cases[] = {
        {"U+D800 to UTF-8", [] { ToU8(U32String{0xD800}); }},
        {"U+D800 to UTF-16", [] { ToU16(U32String{0xD800}); }},
        {"U+110000 to UTF-16", [] { ToU16(U32String{0x110000}); }},
        {"high surrogate then A",
         [] {
             ToU32(U16String{0xD800, u'A'});
         }},
        {"lone low surrogate", [] { ToU8(U16String{0xDC00}); }},
        {"encoded surrogate to UTF-16",
         [] {
             // Decoded by plain bit arithmetic these three bytes would give 0xD800, a surrogate,
             // which UTF-8 may not carry.
             ToU16(Bytes({0xED, 0xA0, 0x80}));
         }},
        {"encoded surrogate to UTF-32",
         [] {
             ToU32(Bytes({0xED, 0xA0, 0x80}));
         }},
        {"stray continuation byte",
         [] {
             ToU16(Bytes({'a', 0x80, 'b'}));
         }},
        {"overlong pair",
         [] {
             // Two bytes spelling U+0000, which has a one-byte form.
             ToU32(Bytes({0xC0, 0x80}));
         }},
        {"above U+10FFFF in UTF-8",
         [] {
             // The bits add up to 0x110000, the first value past the Unicode range.
             ToU32(Bytes({0xF4, 0x90, 0x80, 0x80}));
         }},
        {"never-legal lead byte at the end",
         [] {
             ToU16(Bytes({'a', 0xFF}));
         }},
        {"illegal bytes cut short at the end",
         [] {
             // 0xE0 announces three bytes, but 0x41 cannot continue it. That makes the input
             // illegal rather than merely cut short, so it is refused, not dropped.
             ToU32(Bytes({'a', 0xE0, 0x41}));
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeOf(c.convert), ERR_WRONG_PARAM) << c.what;

    // The old content matters: an empty target afterwards proves that the failing call cleared it.
    U16String target = u"old";
    EXPECT_EQ(CodeOf([&] { U8ToU16(Bytes({0xFF}), target); }), ERR_WRONG_PARAM);
    EXPECT_TRUE(target.empty());
}

TEST(TdlStringUtils, PartialRulesOfTheConverters)
{
    // A sequence cut short at the very end is dropped without an error.
    EXPECT_EQ(ToU16(Bytes({'A', 0xE4, 0xB8})), u"A");
    // A high surrogate that ends UTF-16 is a pair cut off: U+FFFD, never a
    // lone surrogate value.
    EXPECT_EQ(ToU32(U16String{u'A', 0xD800}), (U32String{U'A', 0xFFFD}));
    EXPECT_EQ(ToU8(U16String{u'A', 0xD800}), Bytes({'A', 0xEF, 0xBF, 0xBD}));
    // A value beyond Unicode has no UTF-8 form: U+FFFD.
    EXPECT_EQ(ToU8(U32String{0x110000}), Bytes({0xEF, 0xBF, 0xBD}));
    // U8String targets are left empty on failure too.
    U8String target = Bytes({'o', 'l', 'd'});
    // Unlike 0x110000 above, a surrogate value is refused and not replaced.
    EXPECT_EQ(CodeOf([&] { U32ToU8(U32String{0xDC00}, target); }), ERR_WRONG_PARAM);
    EXPECT_TRUE(target.empty());
}

TEST(TdlStringUtils, LegalU8StringLooksAtTheFirstSequenceOnly)
{
    EXPECT_FALSE(IsLegalU8String(U8String()));
    // A lead byte of a three-byte sequence without its other two bytes is not legal.
    EXPECT_FALSE(IsLegalU8String(Bytes({0xE4})));
    // C3 A9 is complete, so the illegal bytes behind it go unnoticed. A true result therefore says
    // nothing about the rest of a string.
    EXPECT_TRUE(IsLegalU8String(Bytes({0xC3, 0xA9, 0xFF, 0xFE})));
    EXPECT_FALSE(IsLegalU8String(Bytes({0xC0, 0x80})));
    EXPECT_TRUE(IsLegalU8String(Bytes({'a'})));
}

TEST(TdlStringUtils, TrimStringKeepsFromTheFirstLineFeed)
{
    U16String text = u"abc\ndef";
    TrimString(text);
    EXPECT_EQ(text, u"\ndef");
    // The line feed itself stays, so a second call finds it at the front and changes nothing.
    TrimString(text);
    EXPECT_EQ(text, u"\ndef");
    U16String none = u"abc";
    TrimString(none);
    EXPECT_EQ(none, u"abc");
}

TEST(TdlStringUtils, CharacterPredicates)
{
    for (char c : std::string("()<>[]{}/%"))
        EXPECT_TRUE(IsDelimiter(c)) << c;
    EXPECT_FALSE(IsDelimiter('#'));
    EXPECT_TRUE(IsWhiteSpace('\0'));
    EXPECT_TRUE(IsWhiteSpace('\f'));
    // The set differs from std::isspace, which accepts the vertical tab and rejects NUL.
    EXPECT_FALSE(IsWhiteSpace('\v'));
    // Where char is signed, 0xA0 arrives as a negative value.
    EXPECT_FALSE(IsWhiteSpace(char(0xA0)));
    EXPECT_TRUE(IsEOL('\r'));
    EXPECT_TRUE(IsEOL('\n'));
    EXPECT_FALSE(IsEOL(' '));
}

TEST(TdlStringUtils, LocaleConversionsInTheCLocale)
{
    EXPECT_EQ(ToWStr(std::string("abc")), L"abc");
    // A NUL ends the decoded text.
    EXPECT_EQ(ToWStr(std::string("ab\0cd", 5)), L"ab");
    // A character the locale cannot encode becomes "?".
    EXPECT_EQ(ToStr(std::wstring(L"a\u4E2Db")), "a?b");
    // The tolerant decoding keeps NULs and takes undecodable bytes as Windows-1252.
    U16String text;
    // The explicit length carries the text past its NUL. 0x80 is the euro sign in Windows-1252,
    // hence 0x20AC, while 0xE9 keeps its value.
    StrToU16Tolerant(std::string("a\0\x80\xE9", 4), text);
    EXPECT_EQ(text, (U16String{u'a', 0, 0x20AC, 0xE9}));
}

TEST(TdlStringUtils, FileOpenReportsErrnoAndPath)
{
    TdlTest::TempDir dir;
    const std::string path = dir.File("missing.txt").string();
    try {
        FileOpen(TdlTest::Wide(path), L"rb");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ERR_FILE_OPEN);
        // The first entry holds the system's error number and the path in narrow form, although
        // the call received a wide one.
        EXPECT_EQ(e.entries[0].sec, ENOENT);
        EXPECT_EQ(e.entries[0].description, path);
    }
}

TEST(TdlStringUtils, FileGetContent)
{
    TdlTest::TempDir dir;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[3]{1, 2, 3});
    unsigned char* const before = buffer.get();
    // An empty path is refused before the buffer is touched, whereas the empty file below leaves
    // it null.
    EXPECT_EQ(CodeOf([&] { FileGetContent(L"", 0, buffer); }), ERR_WRONG_PARAM);
    EXPECT_EQ(buffer.get(), before);

    TdlTest::WriteBytes(dir.File("empty"), "");
    EXPECT_EQ(CodeOf([&] { FileGetContent(TdlTest::Wide(dir.File("empty")), 0, buffer); }), ERR_WRONG_FORMAT);
    EXPECT_EQ(buffer.get(), nullptr);

    TdlTest::WriteBytes(dir.File("ten"), "0123456789");
    TdlTest::WriteBytes(dir.File("eleven"), "0123456789A");
    // The second argument is an inclusive size limit: ten bytes pass a limit of 10, eleven do not,
    // and 0 sets no limit.
    EXPECT_EQ(FileGetContent(TdlTest::Wide(dir.File("ten")), 10, buffer), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.get()), 10), "0123456789");
    EXPECT_EQ(CodeOf([&] { FileGetContent(TdlTest::Wide(dir.File("eleven")), 10, buffer); }), ERR_NOT_ENOUGH_RESOURCES);
    EXPECT_EQ(FileGetContent(TdlTest::Wide(dir.File("eleven")), 0, buffer), 11u);
    EXPECT_EQ(CodeOf([&] { FileGetContent(TdlTest::Wide(dir.File("none")), 0, buffer); }), ERR_FILE_OPEN);
}

TEST(TdlStringUtils, StreamsGetTheClassicLocale)
{
    std::ostringstream out;
    InitStreamStdLocale(out);
    out << 1234567.5;
    EXPECT_EQ(out.str(), "1.23457e+06");
    std::wostringstream wide;
    InitStreamStdLocale(wide);
    // A locale that groups digits would put separators into this number.
    wide << 1000000;
    EXPECT_EQ(wide.str(), L"1000000");
}

} // namespace
} // namespace TDL
} // namespace Corvanta
