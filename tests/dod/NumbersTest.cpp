/*
 * Checks how the library reads numbers from narrow and wide text, independent of the process
 * locale, along with the counted "C" locale handle behind that, the switch of streams to it and
 * the ASCII case helpers. Tables give the expected success and value for each text, and a long run
 * of generated numbers is held against the C library's own reading. The reading tests run in a
 * fixture that acquires the locale before and releases it after each test, because without it the
 * readers throw. The count is shared by the whole process, so each test has to give back what it
 * took.
 */
#include "DOD/Util/Numbers.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/Locale.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// The C library keeps locale data it loads from LOCPATH for good.
#define IGNORE_LIBC_LOCALE_LEAKS __lsan::ScopedDisabler lsanDisabler
#else
#define IGNORE_LIBC_LOCALE_LEAKS
#endif

// POSIX leaves this declaration to the program; it passes the current environment on to localedef.
extern char** environ;

using namespace Corvanta;

namespace {

// Holds the PDF library's "C" locale for the duration of a test, as the
// object layer's start-up does.
class StdLocaleTest : public ::testing::Test {
protected:
    // Each acquire here is matched by one release in TearDown. A missing release would keep the
    // locale alive and make the test of the state before start-up skip itself.
    void SetUp() override { DOD::Util::AcquireStdLocale(); }
    void TearDown() override { DOD::Util::ReleaseStdLocale(); }
};

struct IntCase {
    std::string text;
    int base;
    bool ok;
    // The value expected even when ok is false: what was read up to the point of failure, or the
    // nearest limit on overflow.
    std::int32_t value;
};

// Leading white space is accepted, trailing is not. "12abc" fails but leaves 12, and 2147483648
// fails and leaves 2147483647. Base 0 takes the base from the prefix, so "010" is 8. The literal
// with a zero byte is split because "\02" would be one octal escape; its length of 3 is given so
// the text does not end at that byte.
const IntCase kIntCases[] = {
    {"12", 10, true, 12},
    {" 12", 10, true, 12},
    {"-7", 10, true, -7},
    {"+7", 10, true, 7},
    {"12 ", 10, false, 12},
    {"12abc", 10, false, 12},
    {"abc", 10, false, 0},
    {"", 10, false, 0},
    {"   ", 10, false, 0},
    {std::string("1\0"
                 "2",
                 3),
     10, false, 1},
    {"2147483647", 10, true, 2147483647},
    {"-2147483648", 10, true, std::numeric_limits<std::int32_t>::min()},
    {"2147483648", 10, false, 2147483647},
    {"-2147483649", 10, false, std::numeric_limits<std::int32_t>::min()},
    {"99999999999999999999999", 10, false, 2147483647},
    {"-99999999999999999999999", 10, false, std::numeric_limits<std::int32_t>::min()},
    {"ff", 16, true, 255},
    {"0x1F", 16, true, 31},
    {"0x", 16, false, 0},
    {"0x10", 0, true, 16},
    {"010", 0, true, 8},
    {"12.5", 10, false, 12},
};

struct RealCase {
    std::string text;
    bool ok;
    double value;
};

// The point is the only decimal sign, so "1,5" stops at the comma and leaves 1.0. The hexadecimal
// form is accepted: "0x1p4" is 1 times 2 to the 4th, 16.
const RealCase kRealCases[] = {
    {"1.5", true, 1.5},
    {"-.5", true, -0.5},
    {"3.", true, 3.0},
    {" 2e3", true, 2000.0},
    {"1,5", false, 1.0},
    {"1.5x", false, 1.5},
    {"", false, 0.0},
    {" ", false, 0.0},
    {std::string("4\0"
                 "5",
                 3),
     false, 4.0},
    {"0x1p4", true, 16.0},
};

// Copies byte by byte, which is right for the ASCII texts of the tables. Going by iterators keeps
// an embedded zero byte.
std::wstring Widen(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

} // namespace

TEST_F(StdLocaleTest, IntegersNarrowAndWide)
{
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE("text \"" + c.text + "\" base " + std::to_string(c.base));
        // 4711 is in no row, so a reader that leaves its output untouched on failure is noticed.
        std::int32_t value = 4711;
        EXPECT_EQ(DOD::Str2Int(c.text, c.base, value), c.ok);
        EXPECT_EQ(value, c.value);
        value = 4711;
        EXPECT_EQ(DOD::Str2Int(Widen(c.text), c.base, value), c.ok);
        EXPECT_EQ(value, c.value);
        if (c.ok) {
            // The throwing form must agree with the one that reports success: the narrow one is
            // tried on good texts, the wide one on bad texts.
            EXPECT_EQ(DOD::Str2Int(c.text, c.base), c.value);
        } else {
            try {
                DOD::Str2Int(Widen(c.text), c.base);
                ADD_FAILURE() << "no error thrown";
            } catch (const DOD::Error& e) {
                EXPECT_EQ(e.Code(), DOD::ERR_WRONG_FORMAT);
                EXPECT_EQ(e.count, 1);
                EXPECT_EQ(e.entries[0].sec, 0);
            }
        }
    }
}

TEST_F(StdLocaleTest, RealsNarrowAndWide)
{
    for (const RealCase& c : kRealCases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        double value = 4711;
        EXPECT_EQ(DOD::Str2Double(c.text, value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
        value = 4711;
        EXPECT_EQ(DOD::Str2Double(Widen(c.text), value), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
        if (c.ok)
            EXPECT_DOUBLE_EQ(DOD::Str2Double(c.text), c.value);
        else
            EXPECT_THROW(DOD::Str2Double(c.text), DOD::Error);
    }
    double value = 0;
    // An overflowing real is accepted and becomes infinity, unlike an overflowing integer, which
    // is refused.
    EXPECT_TRUE(DOD::Str2Double(std::string("1e400"), value));
    EXPECT_TRUE(std::isinf(value) && value > 0);
}

// The narrow readers give what the C library reads in the "C" locale, bit
// for bit, on plain numbers of every length and on forms it reads its own
// way (white space, exponents, signs alone, two points, overlong digits).
TEST_F(StdLocaleTest, NarrowReadersAgreeWithTheCLibrary)
{
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so it has to
    // round to 9007199254740992. The integers around 2147483647 sit at the edge of 32 bits.
    std::vector<std::string> texts = {"0", "-0", "+0", "-0.0", ".5", "-.5", "5.", "+5.25", ".", "-", "+", "",
                                      "1.2.3", " 1.5", "1.5 ", "1e3", "0x10", "inf", "nan", "--1", "+-1", "1-",
                                      "9007199254740992", "9007199254740993", "9007199254740993.0",
                                      "0.1234567890123456789012", "0.12345678901234567890123", "123456789",
                                      "1234567890", "-2147483648", "2147483647", "2147483648", "0000000001",
                                      "1.000000000000000000000000000001", "72.5", "-3", "612.00", "0.30000000000000004"};
    // The fixed seed gives the same texts in each run, so a failure can be repeated. The product
    // wraps at 64 bits, and the shift keeps the upper 31, as the low bits of such a generator vary
    // poorly.
    std::uint64_t seed = 12345;
    auto next = [&] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(seed >> 33);
    };
    for (int k = 0; k < 20000; ++k) {
        std::string t;
        if (next() % 3 == 0)
            t += next() % 2 ? "-" : "+";
        // Up to 17 digits before and 24 after the point, far more than a double can hold. Without
        // a point the two runs join into one long integer, and with both at zero a lone sign or an
        // empty text can result.
        const unsigned before = next() % 18, after = next() % 25;
        for (unsigned i = 0; i < before; ++i)
            t += static_cast<char>('0' + next() % 10);
        if (next() % 4 != 0)
            t += '.';
        for (unsigned i = 0; i < after; ++i)
            t += static_cast<char>('0' + next() % 10);
        texts.push_back(t);
    }
    const locale_t c = DOD::COS::GetStdLocale();
    for (const std::string& t : texts) {
        SCOPED_TRACE("text \"" + t + "\"");
        char* end = nullptr;
        const double want = strtod_l(t.c_str(), &end, c);
        // For an empty text the end pointer equals both the start and the end, so without the
        // first test it would count as read.
        const bool wantOk = !t.empty() && end == t.c_str() + t.size();
        double got = 4711;
        const bool ok = DOD::Str2Double(t, got);
        EXPECT_EQ(ok, wantOk);
        if (wantOk) {
            // Comparing bytes tells -0 from 0 and lets equal NaN patterns match, neither of which
            // == would do.
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " against " << want;
        }
        std::int32_t whole = 4711, wholeWant = 4711;
        // Both outputs start at 4711, so the comparison also covers a text for which nothing is
        // written.
        EXPECT_EQ(DOD::Str2Int(t, 10, whole), DOD::Util::ParseInt32(t, c, 10, wholeWant));
        EXPECT_EQ(whole, wholeWant);
    }
}

// Puts LC_NUMERIC in a locale with a decimal comma: an installed one, or one
// compiled with localedef into the build tree (LOCPATH pointed there).
bool UseDecimalCommaLocale()
{
    IGNORE_LIBC_LOCALE_LEAKS;
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    const std::string root = std::string(CORVANTA_BINARY_DIR) + "/test-locales";
    const std::string target = root + "/de_DE.UTF-8";
    struct stat st;
    // A compiled locale stays in the build tree, so localedef runs only when its LC_NUMERIC file
    // is not there yet.
    if (::stat((target + "/LC_NUMERIC").c_str(), &st) != 0) {
        ::mkdir(root.c_str(), 0755);
        // Each process compiles into its own directory and then renames it into place. Tests
        // running side by side thus do not see a half-written locale, and the one that comes
        // second deletes its copy and uses the first.
        const std::string work = root + "/tmp-dod-" + std::to_string(::getpid());
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", work.c_str(), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (::posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0 ||
            ::waitpid(pid, &status, 0) != pid)
            return false;
        if (::rename(work.c_str(), target.c_str()) != 0)
            std::filesystem::remove_all(work); // another test was first
    }
    ::setenv("LOCPATH", root.c_str(), 1);
    // LOCPATH has to be set before this call, since the C library looks there while loading.
    // Whether the compilation worked shows here, in whether the locale can be set.
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST_F(StdLocaleTest, ReadsWithPointWhateverTheProcessLocale)
{
    // Copied into a string because a later setlocale may overwrite the buffer it returned.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!UseDecimalCommaLocale())
        GTEST_SKIP() << "no locale with a decimal comma can be had (localedef missing?)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    double value = 0;
    const bool ok = DOD::Str2Double(std::string("1.5"), value);
    // Kept aside, as the next call writes to the same variable.
    const double pointValue = value;
    const bool commaOk = DOD::Str2Double(std::wstring(L"1,5"), value);
    // The process locale itself would read the comma.
    const double processValue = std::strtod("1,5", nullptr);
    {
        IGNORE_LIBC_LOCALE_LEAKS;
        // The locale is put back before the expectations are checked, so a failure below does not
        // leave the process with a decimal comma.
        std::setlocale(LC_NUMERIC, previous.c_str());
    }
    EXPECT_TRUE(ok);
    EXPECT_DOUBLE_EQ(pointValue, 1.5);
    EXPECT_FALSE(commaOk);
    EXPECT_DOUBLE_EQ(value, 1.0);
    // Shows that the comma locale was really in force while the library read its two texts;
    // otherwise the results above would prove little.
    EXPECT_DOUBLE_EQ(processValue, 1.5);
}

TEST_F(StdLocaleTest, ParsesFromManyThreads)
{
    std::vector<std::thread> threads;
    // One slot for each thread, so the counters need no lock. They are read after all threads have
    // been joined.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                std::int32_t v = 0;
                // The products differ from thread to thread, up to 7 * 1999 = 13993, so a value
                // mixed up between threads would show.
                if (!DOD::Str2Int(std::to_string(i * t), 10, v) || v != i * t)
                    ++failures[t];
            }
        });
    }
    for (auto& th : threads)
        th.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

TEST(StdLocale, ParseBeforeStartUpIsNotInitialized)
{
    // With the locale already held by someone else, the calls below would succeed and the test
    // would say nothing.
    if (DOD::Util::IsStdLocaleAcquired())
        GTEST_SKIP() << "the object layer was started by the test environment";
    std::int32_t value = 0;
    // The plus turns each lambda into a plain function pointer, which gives the list one common
    // element type.
    for (auto call : {+[] { DOD::COS::GetStdLocale(); },
                      +[] {
                          std::int32_t v;
                          DOD::Str2Int(std::string("1"), 10, v);
                      },
                      +[] { DOD::Str2Double(std::wstring(L"1")); }}) {
        try {
            call();
            ADD_FAILURE() << "no error thrown";
        } catch (const DOD::Error& e) {
            EXPECT_EQ(e.Code(), DOD::ERR_NOT_INITIALIZED);
        }
    }
    // Counted: two start-ups need two shut-downs; a third fails.
    DOD::Util::AcquireStdLocale();
    DOD::Util::AcquireStdLocale();
    DOD::Util::ReleaseStdLocale();
    // After two acquires and one release the locale must still serve the readers; the second
    // release ends that.
    EXPECT_TRUE(DOD::Str2Int(std::string("5"), 10, value));
    EXPECT_EQ(value, 5);
    DOD::Util::ReleaseStdLocale();
    EXPECT_THROW(DOD::COS::GetStdLocale(), DOD::Error);
    EXPECT_THROW(DOD::Util::ReleaseStdLocale(), DOD::Error);
}

TEST(StdLocale, CountedHandleLivesFromFirstAcquireToLastRelease)
{
    // A handle of its own, with its own count, so this test does not depend on whether the
    // process-wide locale is held. Release reports false when nothing is held, and Acquire returns
    // 0 on success.
    DOD::Util::CountedCLocale locale;
    EXPECT_EQ(locale.Get(), nullptr);
    EXPECT_FALSE(locale.Release());
    EXPECT_EQ(locale.Acquire(), 0);
    const locale_t handle = locale.Get();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(locale.Acquire(), 0);
    EXPECT_TRUE(locale.Release());
    // The second acquire and its release must leave the handle unchanged, since others may still
    // be reading with it.
    EXPECT_EQ(locale.Get(), handle);
    EXPECT_TRUE(locale.IsAcquired());
    EXPECT_TRUE(locale.Release());
    EXPECT_EQ(locale.Get(), nullptr);
    EXPECT_FALSE(locale.IsAcquired());
    EXPECT_FALSE(locale.Release());
}

TEST(StdLocale, StreamSwitchWritesPointAndKeepsSettings)
{
    // A German-style numeric facet: "," as decimal point, "." grouping thousands.
    struct Grouping : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // The string holds the byte value 3, not the digit, and means groups of three digits.
        std::string do_grouping() const override { return "\3"; }
    };
    std::ostringstream out;
    // The locale takes ownership of the facet and deletes it with the last copy, so there is no
    // delete here.
    out.imbue(std::locale(std::locale::classic(), new Grouping));
    out.precision(3);
    out << std::fixed << 1234.5;
    EXPECT_EQ(out.str(), "1.234,500");
    DOD::COS::InitStreamStdLocale(out);
    // Clears the text but not the format, so the next output shows whether fixed and the precision
    // of 3 outlived the switch: "1234.500", with the grouping gone.
    out.str("");
    out << 1234.5;
    EXPECT_EQ(out.str(), "1234.500");

    std::wistringstream in(L"1234.25");
    DOD::COS::InitStreamStdLocale(in);
    double v = 0;
    in >> v;
    EXPECT_DOUBLE_EQ(v, 1234.25);
}

TEST(AsciiCase, LowersOnlyAToZ)
{
    // "@" and "[" are the neighbours of A and Z in ASCII, so a range that is one too wide would
    // change them. The letter outside ASCII has to stay as it is.
    EXPECT_EQ(DOD::Util::ToLowerASCII(std::wstring(L"PDF-Ab\u00C4z[@")), L"pdf-ab\u00C4z[@");
    EXPECT_TRUE(DOD::Util::EqualNoCaseASCII(std::string("PDF"), std::string("pdf")));
    EXPECT_FALSE(DOD::Util::EqualNoCaseASCII(std::string("pdf"), std::string("pdf ")));
    EXPECT_FALSE(DOD::Util::EqualNoCaseASCII(std::wstring(L"\u00C4"), std::wstring(L"\u00E4")));
    // The same two letters as single Latin-1 bytes, which are negative where char is signed; they
    // must not be folded together either.
    EXPECT_FALSE(DOD::Util::EqualNoCaseASCII(std::string("\xC4"), std::string("\xE4")));
}
