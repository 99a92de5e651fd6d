/*
 * Checks the conversions between UTF-8, UTF-16, UTF-32, wide text and text in the locale's narrow
 * encoding. Most tests drive the string functions, which throw DOD::Error on bad input, while some
 * call the pointer-based converters, which return a result code and move the caller's source and
 * target pointers. Tables of cases go through several converters at once, and expected failures go
 * through ExpectDodError. Targets usually start out with some old text, so a converter that leaves
 * its target untouched is noticed. The narrow tests depend on LC_CTYPE, which is process-wide, so
 * they set it and put it back.
 */
#include "DOD/Util/StringConv.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>

using namespace Corvanta;
using namespace Corvanta::DOD::Util;

namespace {

// Avoids a trap of string literals: in "a\xFFbc" the letters b and c are hex digits and would be
// read as part of the escape. Taking unsigned values also lets bytes above 0x7F stand in a braced
// list without a narrowing error.
std::string Bytes(std::initializer_list<unsigned> bytes)
{
    std::string s;
    for (unsigned b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

// Passes only if fn throws a DOD::Error with this code and exactly one entry, whose sec is 0. An
// exception of another type is not caught here and fails the test through gtest.
template <typename Fn> void ExpectDodError(Fn fn, DOD::ErrorCode code)
{
    try {
        fn();
        // Reached only when fn returns normally. ADD_FAILURE records the failure without leaving
        // the test, so the remaining cases still run.
        ADD_FAILURE() << "no error thrown";
    } catch (const DOD::Error& e) {
        EXPECT_EQ(e.Code(), code);
        EXPECT_EQ(e.count, 1);
        EXPECT_EQ(e.entries[0].sec, 0);
    }
}

// Runs a test body with LC_CTYPE set to a UTF-8 locale (C.UTF-8 ships with
// the C library), restoring the previous one afterwards.
class Utf8LocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null locale only queries the current name. The string must be copied, because a later
        // setlocale call may overwrite the buffer the pointer refers to.
        m_previous = std::setlocale(LC_CTYPE, nullptr);
        // A failed setlocale changes nothing, and gtest still runs TearDown after a skip, so
        // restoring the previous name works on this path too.
        if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
            GTEST_SKIP() << "no C.UTF-8 locale";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, m_previous.c_str()); }

private:
    std::string m_previous;
};

} // namespace

TEST(UnicodeConversion, Utf8Sources)
{
    struct Case {
        std::string utf8;
        bool ok;
        std::u32string utf32; // also the expected UTF-16 content, as code points
    };
    const Case cases[] = {
        {"", true, U""},
        {"ab\xE2\x82\xAC", true, U"ab\u20AC"},
        {Bytes({0x61, 0x62, 0xE2, 0x82}), true, U"ab"}, // cut-off last sequence is dropped
        {Bytes({0xF0, 0x9F, 0x98, 0x80}), true, U"\U0001F600"},
        {Bytes({0x61, 0xFF, 0x62, 0x63}), false, U""}, // FF is never UTF-8
        {Bytes({0x61, 0xE2, 0x62}), false, U""},       // cut short by a non-continuation byte
        {Bytes({0xFF, 0x80, 0x80, 0x80, 0x80, 0x80}), false, U""},
        {Bytes({0xC0, 0x80}), false, U""},             // overlong NUL
        {Bytes({0xE0, 0x80, 0x80}), false, U""},       // overlong
        {Bytes({0xED, 0xA0, 0x80}), false, U""},       // encoded surrogate
        {Bytes({0xF4, 0x90, 0x80, 0x80}), false, U""}, // above 10FFFF
        {Bytes({0x80}), false, U""},
        {std::string("a\0b", 3), true, std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.utf8));
        std::u32string u32 = U"old";
        std::u16string u16 = u"old";
        std::wstring wide = L"old";
        if (c.ok) {
            U8ToU32(c.utf8, u32);
            EXPECT_EQ(u32, c.utf32);
            U8ToWStr(c.utf8, wide);
            // Copies one code point into one wide unit, so U+1F600 is expected as a single
            // wchar_t. This needs a wchar_t of 32 bits.
            EXPECT_EQ(wide, std::wstring(c.utf32.begin(), c.utf32.end()));
            U8ToU16(c.utf8, u16);
            // The UTF-16 result is checked by way of UTF-32, so the table needs no column of its
            // own for surrogate pairs.
            EXPECT_EQ(ToU32(u16), c.utf32);
        } else {
            ExpectDodError([&] { U8ToU32(c.utf8, u32); }, DOD::ERR_WRONG_PARAM);
            ExpectDodError([&] { U8ToWStr(c.utf8, wide); }, DOD::ERR_WRONG_PARAM);
            ExpectDodError([&] { U8ToU16(c.utf8, u16); }, DOD::ERR_WRONG_PARAM);
            // A failed conversion must leave neither the old text nor a converted prefix: for 61
            // FF 62 63 not even the "a" may remain.
            EXPECT_TRUE(u32.empty());
            EXPECT_TRUE(u16.empty());
            EXPECT_TRUE(wide.empty());
        }
    }
}

TEST(UnicodeConversion, Utf16Sources)
{
    struct Case {
        std::u16string utf16;
        bool ok;
        std::u32string utf32;
        std::string utf8;
    };
    // A high surrogate is judged by what follows it. D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600; D83D before an ordinary unit is an error, as is a low surrogate with no
    // high one before it. The text columns of the error rows are not read.
    const Case cases[] = {
        {u"", true, U"", ""},
        {u"A\u00E4", true, U"A\u00E4", "A\xC3\xA4"},
        {{0xD83D, 0xDE00}, true, U"\U0001F600", Bytes({0xF0, 0x9F, 0x98, 0x80})},
        // A pair cut off at the end: replaced, never written as a lone surrogate.
        {{0x41, 0xD83D}, true, U"A\uFFFD", "A\xEF\xBF\xBD"},
        {{0xD83D, 0x41}, false, U"", ""},
        {{0xDE00}, false, U"", ""},
        {{0x41, 0xDE00, 0x42}, false, U"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.utf16));
        std::u32string u32 = U"old";
        std::string u8 = "old";
        if (c.ok) {
            U16ToU32(c.utf16, u32);
            EXPECT_EQ(u32, c.utf32);
            U16ToU8(c.utf16, u8);
            EXPECT_EQ(u8, c.utf8);
            EXPECT_EQ(ToWStr(c.utf16), std::wstring(c.utf32.begin(), c.utf32.end()));
        } else {
            ExpectDodError([&] { U16ToU32(c.utf16, u32); }, DOD::ERR_WRONG_PARAM);
            ExpectDodError([&] { U16ToU8(c.utf16, u8); }, DOD::ERR_WRONG_PARAM);
            EXPECT_TRUE(u32.empty());
            EXPECT_TRUE(u8.empty());
        }
    }
}

TEST(UnicodeConversion, Utf32AndWideSources)
{
    // (value, UTF-8 result or "" for an error, UTF-16 accepted)
    struct Case {
        char32_t value;
        std::string utf8;
        // Kept apart from the UTF-8 expectation because the two differ above 10FFFF: 0x110000
        // becomes U+FFFD in UTF-8 but is an error in UTF-16. Surrogate values are errors in both.
        bool utf16Ok;
    };
    // The values sit at the limits of the encoded lengths: 7FF is the last that takes two bytes,
    // FFFF the last of three, 10FFFF the last code point of all.
    const Case cases[] = {
        {0x41, "A", true},
        {0x7FF, "\xDF\xBF", true},
        {0xFFFF, "\xEF\xBF\xBF", true},
        {0x1F600, Bytes({0xF0, 0x9F, 0x98, 0x80}), true},
        {0x10FFFF, Bytes({0xF4, 0x8F, 0xBF, 0xBF}), true},
        {0x110000, "\xEF\xBF\xBD", false}, // beyond Unicode: replaced, never F4 90 80 80
        {0x200000, "\xEF\xBF\xBD", false},
        {0xD800, "", false},
        {0xDFFF, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.value));
        const std::u32string u32(1, c.value);
        const std::wstring wide(1, static_cast<wchar_t>(c.value));
        if (!c.utf8.empty()) {
            EXPECT_EQ(ToU8(u32), c.utf8);
            EXPECT_EQ(ToU8(wide), c.utf8);
        } else {
            ExpectDodError([&] { ToU8(u32); }, DOD::ERR_WRONG_PARAM);
            ExpectDodError([&] { ToU8(wide); }, DOD::ERR_WRONG_PARAM);
        }
        if (c.utf16Ok) {
            EXPECT_EQ(ToU32(ToU16(u32)), u32);
            EXPECT_EQ(ToU32(ToU16(wide)), u32);
        } else {
            ExpectDodError([&] { ToU16(u32); }, DOD::ERR_WRONG_PARAM);
            ExpectDodError([&] { ToU16(wide); }, DOD::ERR_WRONG_PARAM);
        }
    }
    // A negative wide unit is no code point either.
    EXPECT_EQ(ToU8(std::wstring(1, static_cast<wchar_t>(-1))), "\xEF\xBF\xBD");
}

TEST(UnicodeConversion, ConvertersStopAtAFullTarget)
{
    // In UTF-8 these take 1, 4 and 1 bytes. With room for 1 to 4 bytes the first always fits, and
    // at most 3 bytes are left for the second, one too few.
    const UTF32 source[] = {0x41, 0x1F600, 0x42};
    UTF8 buffer[8] = {};
    for (std::size_t room : {1, 2, 3, 4}) {
        SCOPED_TRACE(room);
        // The converter advances both pointers through their addresses, so each round needs fresh
        // copies.
        const UTF32* s = source;
        UTF8* t = buffer;
        const ConversionResult r = ConvertUTF32toUTF8(&s, source + 3, &t, buffer + room, ConvStrict);
        EXPECT_EQ(r, ConvResultTargetExhausted);
        EXPECT_EQ(s, source + 1); // stands at the character that did not fit
        EXPECT_EQ(t, buffer + 1); // nothing of it written
    }
    const UTF32* s = source;
    UTF8* t = buffer;
    // Six bytes are exactly 1 + 4 + 1: a target that is full just as the source ends counts as
    // success, not as exhausted.
    EXPECT_EQ(ConvertUTF32toUTF8(&s, source + 3, &t, buffer + 6, ConvStrict), ConvResultOk);
    // The literal is split before the B, which would otherwise be read as a further digit of the
    // escape \x80.
    EXPECT_EQ(std::string(buffer, t), "A\xF0\x9F\x98\x80"
                                      "B");

    // One unit left for a surrogate pair.
    UTF16 u16[2];
    // Starts at 0x1F600, which needs two units, while the limit u16 + 1 allows one. Half a pair
    // must not be written.
    s = source + 1;
    UTF16* t16 = u16;
    EXPECT_EQ(ConvertUTF32toUTF16(&s, source + 3, &t16, u16 + 1, ConvStrict), ConvResultTargetExhausted);
    EXPECT_EQ(t16, u16);

    // A value beyond Unicode is passed over; the rest is converted and the
    // result still reports the bad value.
    const UTF32 withBad[] = {0x41, 0x110000, 0x42};
    s = withBad;
    t16 = u16;
    EXPECT_EQ(ConvertUTF32toUTF16(&s, withBad + 3, &t16, u16 + 2, ConvStrict), ConvResultSourceIllegal);
    EXPECT_EQ(s, withBad + 3);
    EXPECT_EQ(std::u16string(u16, t16), u"AB");

    // UTF-8 cut off inside a sequence reports the exhausted source at its lead.
    const std::string cut = Bytes({0x41, 0xF0, 0x9F});
    const UTF8* s8 = cut.data();
    UTF32 u32[4];
    UTF32* t32 = u32;
    EXPECT_EQ(ConvertUTF8toUTF32(&s8, cut.data() + cut.size(), &t32, u32 + 4, ConvStrict), ConvResultSourceExhausted);
    EXPECT_EQ(s8, cut.data() + 1);
    EXPECT_EQ(t32, u32 + 1);
}

TEST(UnicodeConversion, LegalityCoversTheWholeString)
{
    EXPECT_TRUE(IsLegalU8String("A"));
    EXPECT_TRUE(IsLegalU8String("\xE2\x82\xAC"
                                "abc"
                                "\xF0\x9F\x98\x80"));
    // The empty string counts as not legal, which is why the random test below asks for empty()
    // first.
    EXPECT_FALSE(IsLegalU8String(""));
    EXPECT_FALSE(IsLegalU8String("A\xFF"));
    EXPECT_FALSE(IsLegalU8String("\xC0"));
    EXPECT_FALSE(IsLegalU8String("abc\xE2\x82"));
    EXPECT_FALSE(IsLegalU8String("\xED\xA0\x80"));

    const std::string seq = "A\xFF";
    // Unlike IsLegalU8String, this looks only at the character at the start of the range: from the
    // A it accepts although FF follows, and from the FF it refuses.
    EXPECT_TRUE(isLegalUTF8Sequence(seq.data(), seq.data() + seq.size()));
    EXPECT_FALSE(isLegalUTF8Sequence(seq.data() + 1, seq.data() + seq.size()));
}

TEST(UnicodeConversion, RandomInputNeverYieldsIllFormedUtf8)
{
    // The seed is fixed and the standard defines the generator's output, so a failing round comes
    // up again on the next run.
    std::mt19937 rng(12345);
    for (int round = 0; round < 2000; ++round) {
        // Random UTF-8-ish bytes: what is accepted round-trips exactly.
        std::string bytes;
        // Lengths run from 0 to 11, so empty input is among the rounds.
        const int n = static_cast<int>(rng() % 12);
        // Half the bytes are drawn from 80 to FF and half from the whole range, so about three
        // quarters have the high bit set and many rounds hit broken sequences.
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<char>(rng() % 2 ? 0x80 + rng() % 0x80 : rng() % 0x100));
        try {
            const std::u32string u32 = ToU32(bytes);
            const std::string back = ToU8(u32);
            EXPECT_TRUE(back.empty() || IsLegalU8String(back));
            // For example, 61 62 E2 82 comes back as "ab", a prefix of the input. A changed or
            // inserted byte would break the comparison.
            EXPECT_EQ(back, bytes.substr(0, back.size())); // only a cut-off tail may be lost
            EXPECT_EQ(ToU32(ToU16(bytes)), u32);
        } catch (const DOD::Error& e) {
            EXPECT_EQ(e.Code(), DOD::ERR_WRONG_PARAM);
            // Refusing is right only for bytes that are not legal as a whole, so a legal string
            // that throws fails here.
            EXPECT_FALSE(IsLegalU8String(bytes));
        }
        // Random UTF-16 units, many of them surrogates.
        std::u16string u16;
        // No round is predicted to pass or throw. The test only requires that text which is
        // accepted comes out as legal UTF-8 and that a refusal has the right code.
        for (int i = 0; i < n; ++i)
            u16.push_back(static_cast<char16_t>(rng() % 2 ? 0xD800 + rng() % 0x800 : rng() % 0x10000));
        try {
            const std::string u8 = ToU8(u16);
            EXPECT_TRUE(u8.empty() || IsLegalU8String(u8));
        } catch (const DOD::Error& e) {
            EXPECT_EQ(e.Code(), DOD::ERR_WRONG_PARAM);
        }
    }
}

TEST(UnicodeConversion, LongTextsConvertCompletely)
{
    std::u32string text;
    // The step of 7 gives nearly 28,000 characters with UTF-8 lengths from one to four bytes.
    // Surrogates are left out because the converters refuse them.
    for (char32_t c = 0x20; c < 0x30000; c += 7)
        if (c < 0xD800 || c > 0xDFFF)
            text.push_back(c);
    const std::string u8 = ToU8(text);
    EXPECT_TRUE(IsLegalU8String(u8));
    EXPECT_EQ(ToU32(u8), text);
    EXPECT_EQ(ToU32(ToU16(u8)), text);
    EXPECT_EQ(ToU32(ToU8(ToU16(text))), text);
}

TEST_F(Utf8LocaleTest, NarrowTexts)
{
    std::wstring wide = L"old";
    // The explicit length 5 keeps the NUL and the z in the source; built from the literal alone,
    // the string would already end at the NUL.
    StrToWStr(std::string("a\xC3\xA4\0z", 5), wide);
    EXPECT_EQ(wide, L"a\u00E4"); // a NUL byte ends the text
    EXPECT_EQ(ToU8(std::string("\xE2\x82\xAC")), "\xE2\x82\xAC");

    std::string narrow = "old";
    // In this direction a NUL does not end the text: all three characters are converted.
    WStrToStr(std::wstring(L"a\0b", 3), narrow);
    EXPECT_EQ(narrow, std::string("a\0b", 3));
    EXPECT_EQ(ToStr(std::wstring(L"\u20AC")), "\xE2\x82\xAC");
    // Surrogates and values beyond Unicode are never written as UTF-8 bytes.
    EXPECT_EQ(ToStr(std::wstring{L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)}), "a??");

    // An invalid narrow character keeps the prefix in the direct conversion,
    // and leaves nothing in a two-step one.
    ExpectDodError([&] { StrToWStr("ab\xFF", wide); }, DOD::ERR_WRONG_PARAM);
    EXPECT_EQ(wide, L"ab");
    std::string u8 = "old";
    ExpectDodError([&] { StrToU8("ab\xFF", u8); }, DOD::ERR_WRONG_PARAM);
    EXPECT_TRUE(u8.empty());
    ExpectDodError([&] { StrToWStr("ab\xE2\x82", wide); }, DOD::ERR_WRONG_PARAM); // cut off at the end
}

TEST(NarrowConversion, CLocaleReplacesWhatItCannotEncode)
{
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    const std::string narrow = ToStr(std::wstring(L"a\u00E4b"));
    const std::string viaU16 = ToStr(std::u16string(u"x\u20AC"));
    std::u32string u32;
    StrToU32("plain", u32);
    // The values are compared only after the previous locale is back.
    std::setlocale(LC_CTYPE, previous.c_str());
    EXPECT_EQ(narrow, "a?b");
    EXPECT_EQ(viaU16, "x?");
    EXPECT_EQ(u32, U"plain");
}

TEST(StringConversion, EmptyTextsAndReplacedOutputs)
{
    std::string s = "x";
    std::wstring w = L"x";
    std::u16string u16 = u"x";
    std::u32string u32 = U"x";
    StrToWStr("", w);
    EXPECT_TRUE(w.empty());
    WStrToStr(L"", s);
    EXPECT_TRUE(s.empty());
    // The conversion above emptied s, so it is filled again; otherwise the next check would pass
    // even if StrToU8 did nothing.
    s = "x";
    StrToU8("", s);
    EXPECT_TRUE(s.empty());
    StrToU16("", u16);
    EXPECT_TRUE(u16.empty());
    u32 = U"x";
    StrToU32("", u32);
    EXPECT_TRUE(u32.empty());
    EXPECT_TRUE(ToStr(std::u32string()).empty());
    EXPECT_TRUE(ToStr(std::string()).empty());
    EXPECT_TRUE(ToWStr(std::string()).empty());
    EXPECT_TRUE(ToU8(std::u16string()).empty());
    EXPECT_TRUE(ToU16(std::wstring()).empty());
    EXPECT_TRUE(ToU32(std::u16string()).empty());

    // The old text is longer than the new one, so leftovers behind "new" would show.
    u16 = u"previous text";
    U8ToU16("new", u16);
    EXPECT_EQ(u16, u"new");
    w = L"previous";
    U32ToWStr(U"z", w);
    EXPECT_EQ(w, L"z");
    u32 = U"previous";
    WStrToU32(L"q", u32);
    EXPECT_EQ(u32, U"q");
}
