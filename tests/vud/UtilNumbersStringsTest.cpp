/*
 * Tests the parsing of integers and doubles, the counted hold on the engine's locale that part of
 * the parsing needs, and the conversion and ASCII case handling of strings. The parsing test runs
 * in a fixture that holds the locale while the test body runs; the start-up test acquires and
 * releases it by hand to watch the count. The locale is shared by the whole test program, so
 * acquire and release calls must pair up. Expected failures go through one helper that compares
 * the error code.
 */
#include "converter/Util/Numbers.h"
#include "converter/Util/StringConv.h"
#include "support/Caught.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <sstream>
#include <string>

using namespace Corvanta;

namespace {

class VudLocaleTest : public ::testing::Test {
protected:
    void SetUp() override { VUD::AcquireStdLocale(); }
    void TearDown() override { VUD::ReleaseStdLocale(); }
};

template <typename Fn> void ExpectVudError(Fn fn, VUD::ErrorCode code)
{
    TestSupport::ExpectErrorCode<VUD::Error>(fn, code);
}

} // namespace

TEST_F(VudLocaleTest, ParsesWithEitherLocale)
{
    std::int32_t i = 0;
    EXPECT_TRUE(VUD::Str2Int(std::string("ff"), true, 16, i));
    EXPECT_EQ(i, 255);
    EXPECT_TRUE(VUD::Str2Int(std::wstring(L"-42"), false, 10, i));
    EXPECT_EQ(i, -42);
    // 3000000000 exceeds 2^31 - 1, so the call returns false, yet it still writes i, clamped to
    // the maximum.
    EXPECT_FALSE(VUD::Str2Int(std::string("3000000000"), true, 10, i));
    EXPECT_EQ(i, 2147483647);
    EXPECT_FALSE(VUD::Str2Int(std::wstring(), true, 10, i));
    EXPECT_EQ(VUD::Str2Int(std::wstring(L"0x1F"), true, 16), 31);
    // The trailing blank counts as an error: the whole string must be the number. This overload
    // has no flag to return, so it throws.
    ExpectVudError([] { VUD::Str2Int(std::string("12 "), true, 10); }, VUD::ERR_WRONG_FORMAT);

    double d = 0;
    EXPECT_TRUE(VUD::Str2Double(std::wstring(L"2.5e1"), true, d));
    EXPECT_DOUBLE_EQ(d, 25.0);
    EXPECT_DOUBLE_EQ(VUD::Str2Double(std::string("-0.125"), false), -0.125);
    ExpectVudError([] { VUD::Str2Double(std::wstring(L"1,5"), true); }, VUD::ERR_WRONG_FORMAT);
    // 1e400 is above the largest double (about 1.8e308); overflow yields infinity and no error.
    EXPECT_TRUE(std::isinf(VUD::Str2Double(std::string("1e400"), true)));
}

TEST(VudLocale, CountedStartUp)
{
    // The test program may hold the engine's locale for all its tests; the
    // counts below are then on top of that.
    const bool heldByEnvironment = [] {
        try {
            // The probe has to run before this test acquires the locale itself, or it would always
            // find it held.
            VUD::GetStdLocale();
            return true;
        } catch (const VUD::Error&) {
            return false;
        }
    }();
    if (!heldByEnvironment) {
        ExpectVudError([] { VUD::GetStdLocale(); }, VUD::ERR_NOT_INITIALIZED);
        ExpectVudError([] { VUD::Str2Double(std::string("1"), true); }, VUD::ERR_NOT_INITIALIZED);
    }
    // The process locale serves without the engine's own.
    EXPECT_EQ(VUD::Str2Int(std::string("7"), false, 10), 7);

    VUD::AcquireStdLocale();
    const locale_t first = VUD::GetStdLocale();
    VUD::AcquireStdLocale();
    VUD::ReleaseStdLocale();
    // The count went up twice and down once, so one hold is left.
    EXPECT_EQ(VUD::GetStdLocale(), first); // the handle never changes while held
    VUD::ReleaseStdLocale();
    if (!heldByEnvironment) {
        ExpectVudError([] { VUD::GetStdLocale(); }, VUD::ERR_NOT_INITIALIZED);
        ExpectVudError([] { VUD::ReleaseStdLocale(); }, VUD::ERR_NOT_INITIALIZED);
    } else {
        EXPECT_EQ(VUD::GetStdLocale(), first);
    }

    std::wostringstream out;
    VUD::InitStreamStdLocale(out);
    out << 1234567.5;
    EXPECT_EQ(out.str(), L"1.23457e+06");
}

TEST(VudStrings, ReplaceFlagAndErrors)
{
    // Copied into a string because a later setlocale call may overwrite the buffer it returns.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    const std::string replaced = VUD::ToStr(std::wstring(L"x\u00E9"));
    std::string narrow = "old";
    bool threw = false;
    try {
        VUD::WStrToStr(L"ab\u00E9c", narrow, false);
    } catch (const VUD::Error& e) {
        threw = e.Code() == VUD::ERR_WRONG_FORMAT;
    }
    std::setlocale(LC_CTYPE, previous.c_str());
    EXPECT_EQ(replaced, "x?");
    EXPECT_TRUE(threw);
    EXPECT_EQ(narrow, "ab"); // the prefix converted before the failure

    // C0 80 is an overlong form of U+0000, which UTF-8 forbids; the next line tries a lone
    // surrogate.
    ExpectVudError([] { VUD::ToU16(std::string("\xC0\x80")); }, VUD::ERR_WRONG_PARAM);
    ExpectVudError([] { VUD::ToU8(std::u32string(1, 0xDC00)); }, VUD::ERR_WRONG_PARAM);
    EXPECT_EQ(VUD::ToWStr(std::string("\xE2\x82\xAC")), L"\u20AC");
    EXPECT_EQ(VUD::ToU8(std::wstring(L"\U0001F600")), "\xF0\x9F\x98\x80");
    EXPECT_TRUE(VUD::IsLegalU8String("\xC3\xA4"));
}

TEST(VudStrings, AsciiCase)
{
    // Only A to Z change; U+00C4 keeps its case.
    EXPECT_EQ(VUD::ToLower(L"PDF \u00C4Z"), L"pdf \u00C4z");
    EXPECT_TRUE(VUD::CompareNoCaseASCII(std::string("PDF"), std::string("pdf")));
    EXPECT_TRUE(VUD::CompareNoCaseASCII(std::wstring(L"Zip"), std::wstring(L"zIP")));
    EXPECT_FALSE(VUD::CompareNoCaseASCII(std::wstring(L"pdf"), std::wstring(L"pdf ")));
    EXPECT_FALSE(VUD::CompareNoCaseASCII(std::wstring(L"\u00C4"), std::wstring(L"\u00E4")));
}
