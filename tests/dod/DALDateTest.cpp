// Dates of the document access layer: the checking constructor's ranges, the
// text form both ways (every accepted shape and the refused ones), ordering
// by instant (also of dates that are no calendar dates), the round trip
// through the typed PDF date, and the current date from several threads.

#include "DOD/DAL/Date.h"
#include "DOD/Util/Locale.h"

#include "TypedTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Corvanta;
using namespace Corvanta::DOD;
using DAL::Date;

using TypedTest::CodeOf;

// Each char becomes one wide character without decoding, which is right only for ASCII, and the
// date texts here are ASCII.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Parsing reads numbers in the library's "C" locale.
class DALDateTest : public ::testing::Test {
protected:
    // The locale is acquired once before the first test parses a number and released once after
    // the last, so the two calls must stay paired.
    static void SetUpTestSuite() { DOD::Util::AcquireStdLocale(); }
    static void TearDownTestSuite() { DOD::Util::ReleaseStdLocale(); }
};

TEST_F(DALDateTest, EmptyDateRefusesEverything)
{
    const Date empty;
    const Date real(2012, 3, 4, 5, 6, 7, 0, 0);
    // Each use stands alone in a lambda, so one that fails to throw is reported by its index and
    // the rest still run. The comparisons put the empty date on either side, because both operands
    // have to be checked.
    const std::vector<std::function<void()>> uses = {
        [&] { empty.GetYear(); },
        [&] { empty.GetOffsetMinutes(); },
        [&] { empty.ToString(); },
        [&] { empty.ToWString(); },
        [&] { (void)static_cast<ADP::Date>(empty); },
        [&] { (void)static_cast<ADP::DatePtr>(empty); },
        [&] { (void)(empty == real); },
        [&] { (void)(real != empty); },
        [&] { (void)(empty < real); },
        [&] { (void)(real >= empty); },
    };
    for (std::size_t i = 0; i < uses.size(); ++i)
        EXPECT_EQ(CodeOf(uses[i]), ERR_OBJ_NOT_SUPPORTED_OPERATION) << i;
    // Reset does not make a date empty again: it gives an empty one the usable value 1900-01-01 at
    // midnight UTC.
    Date reset;
    reset.Reset();
    EXPECT_EQ(reset.GetYear(), 1900);
    EXPECT_EQ(reset.ToString(), "1900-01-01T00:00:00Z");
}

TEST_F(DALDateTest, CheckingConstructorRanges)
{
    // The years 1400 and 10000 are the accepted ends, with 1399 and 10001 just outside. 1900 is
    // divisible by 100 but not by 400, so its February 29 is refused, while that of 2000 is
    // accepted. The offset minutes carry no sign: -23 and 59 mean 23:59 behind UTC.
    const struct {
        int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
        bool accepted;
    } cases[] = {
        {1400, 1, 1, 0, 0, 0, 0, 0, true},    {10000, 12, 31, 23, 59, 59, 0, 0, true},
        {1399, 12, 31, 0, 0, 0, 0, 0, false}, {10001, 1, 1, 0, 0, 0, 0, 0, false},
        {2012, 2, 29, 0, 0, 0, 0, 0, true},   {2013, 2, 29, 0, 0, 0, 0, 0, false},
        {1900, 2, 29, 0, 0, 0, 0, 0, false},  {2000, 2, 29, 0, 0, 0, 0, 0, true},
        {2012, 2, 31, 0, 0, 0, 0, 0, false},  {2012, 4, 31, 0, 0, 0, 0, 0, false},
        {2012, 0, 1, 0, 0, 0, 0, 0, false},   {2012, 13, 1, 0, 0, 0, 0, 0, false},
        {2012, 1, 0, 0, 0, 0, 0, 0, false},   {2012, 1, 1, 24, 0, 0, 0, 0, false},
        {2012, 1, 1, 0, 60, 0, 0, 0, false},  {2012, 1, 1, 0, 0, 60, 0, 0, false},
        {2012, 1, 1, 0, 0, 0, -23, 59, true}, {2012, 1, 1, 0, 0, 0, 23, 0, true},
        {2012, 1, 1, 0, 0, 0, -24, 0, false}, {2012, 1, 1, 0, 0, 0, 24, 0, false},
        {2012, 1, 1, 0, 0, 0, 0, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        const ErrorCode code = CodeOf([&] {
            // The table holds plain ints, so each value is narrowed to the parameter's type. All
            // of them fit, even 10001 and -24, so the constructor sees the bad values unchanged.
            Date(std::uint16_t(c.year), std::uint8_t(c.month), std::uint8_t(c.day), std::uint8_t(c.hour),
                 std::uint8_t(c.minute), std::uint8_t(c.second), std::int8_t(c.offsetHours),
                 std::uint8_t(c.offsetMinutes));
        });
        EXPECT_EQ(code, c.accepted ? ERR_SUCCESS : ERR_WRONG_PARAM);
    }
}

TEST_F(DALDateTest, TextFormBothWays)
{
    // Parts left out become January, day 1, midnight and UTC, but a separator must be followed by
    // its number, so "2012" is read and "2012-" is not. A zero offset loses its sign and is
    // written as Z. Text also admits years below 1400, such as 0999, which the checking
    // constructor refuses.
    const struct {
        const char* text;
        const char* written; // null: refused with ERR_PDF_SYNTAX
    } cases[] = {
        {"2012", "2012-01-01T00:00:00Z"},
        {"2012-03", "2012-03-01T00:00:00Z"},
        {"2012-03-04", "2012-03-04T00:00:00Z"},
        {"2012-03-04T05", "2012-03-04T05:00:00Z"},
        {"2012-03-04T05:06", "2012-03-04T05:06:00Z"},
        {"2012-03-04T05:06:07", "2012-03-04T05:06:07Z"},
        {"2012-03-04T05:06:07Z", "2012-03-04T05:06:07Z"},
        {"2012-03-04T05:06:07+01", "2012-03-04T05:06:07+01:00"},
        {"2012-03-04T05:06:07+01:30", "2012-03-04T05:06:07+01:30"},
        {"2012-03-04T05:06:07-05:30", "2012-03-04T05:06:07-05:30"},
        {"2012-03-04T05:06:07-00:30", "2012-03-04T05:06:07-00:30"},
        {"2012-03-04T05:06:07+00:30", "2012-03-04T05:06:07+00:30"},
        {"2012-03-04T05:06:07-00:00", "2012-03-04T05:06:07Z"},
        {"2012-03-04T05:06:07-00", "2012-03-04T05:06:07Z"},
        {"0999-12-31", "0999-12-31T00:00:00Z"},
        {"2012-02-31", "2012-02-31T00:00:00Z"}, // day 31 is in range; no calendar check
        {"", nullptr},
        {"2012-", nullptr},
        {"2012-3", nullptr},
        {"201", nullptr},
        {"2012-13", nullptr},
        {"2012-00", nullptr},
        {"2012-03-32", nullptr},
        {"2012-03-04 05:06:07", nullptr},
        {"2012-03-04T24", nullptr},
        {"2012-03-04T05:06:07Zx", nullptr},
        {"2012-03-04T05:06:07+01:30x", nullptr},
        {"2012-03-04T05:06:07+24", nullptr},
        {"2012-03-04T05:06:07+01:60", nullptr},
        {"2012-03-04T05:06:07x", nullptr},
        {"2012-03-04T05:06:07+", nullptr},
        {"20x2", nullptr},
        {"-012", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.written) {
            // Narrow and wide text must be refused with the same code, so neither form accepts a
            // shape that the other rejects.
            EXPECT_EQ(CodeOf([&] { Date{std::string(c.text)}; }), ERR_PDF_SYNTAX);
            EXPECT_EQ(CodeOf([&] { Date{Wide(c.text)}; }), ERR_PDF_SYNTAX);
            continue;
        }
        const Date date{std::string(c.text)};
        EXPECT_EQ(date.ToString(), c.written);
        const Date wide{Wide(c.text)};
        EXPECT_EQ(wide.ToWString(), Wide(c.written));
        std::ostringstream out;
        out << date;
        EXPECT_EQ(out.str(), c.written);
    }
    // The hours carry the sign and the minutes are a plain amount, so -05:30 gives -5 and 30, not
    // -30.
    const Date negative{std::string("2012-03-04T05:06:07-05:30")};
    EXPECT_EQ(negative.GetOffsetHours(), -5);
    EXPECT_EQ(negative.GetOffsetMinutes(), 30);
    EXPECT_TRUE(negative.IsOffsetNegative());
    // Zero hours cannot show a sign, so GetOffsetHours and GetOffsetMinutes give the same values
    // for -00:30 and +00:30. Only IsOffsetNegative tells them apart.
    const Date belowAnHour{std::string("2012-03-04T05:06:07-00:30")};
    EXPECT_EQ(belowAnHour.GetOffsetHours(), 0);
    EXPECT_EQ(belowAnHour.GetOffsetMinutes(), 30);
    EXPECT_TRUE(belowAnHour.IsOffsetNegative());
    EXPECT_FALSE(Date(std::string("2012-03-04T05:06:07+00:30")).IsOffsetNegative());
    // 05:06:07 at -00:30 is 05:36:07 UTC, an hour after the same time at
    // +00:30.
    EXPECT_TRUE(belowAnHour > Date(std::string("2012-03-04T05:06:07+00:30")));
    EXPECT_FALSE(belowAnHour == Date(std::string("2012-03-04T05:06:07+00:30")));
    // The instant is 05:36:07 UTC, so one second either side of it pins the conversion exactly.
    EXPECT_TRUE(belowAnHour > Date(std::string("2012-03-04T05:36:06Z")));
    EXPECT_TRUE(belowAnHour < Date(std::string("2012-03-04T05:36:08Z")));
    // The last argument marks an offset below one hour as negative. With zero minutes it has no
    // effect and Z is written; with hours other than zero it is refused, since their own sign
    // already says it.
    EXPECT_EQ(Date(2012, 3, 4, 5, 6, 7, 0, 30, true).ToString(), "2012-03-04T05:06:07-00:30");
    EXPECT_TRUE(Date(2012, 3, 4, 5, 6, 7, 0, 30, true) == belowAnHour);
    EXPECT_EQ(Date(2012, 3, 4, 5, 6, 7, 0, 0, true).ToString(), "2012-03-04T05:06:07Z");
    EXPECT_EQ(CodeOf([] { Date(2012, 3, 4, 5, 6, 7, 1, 0, true); }), ERR_WRONG_PARAM);
    EXPECT_EQ(Date(2012, 3, 4, 5, 6, 7, -1, 0).ToString(), "2012-03-04T05:06:07-01:00");
    EXPECT_EQ(Date(10000, 1, 1, 0, 0, 0, 0, 0).ToString(), "10000-01-01T00:00:00Z");
}

TEST_F(DALDateTest, ReadStringStopsAtTheEndAndAtNul)
{
    // The length is given because a string built from the literal alone would end at the NUL.
    std::istringstream in(std::string("ab\0c", 4));
    // Counts of 0 and 5 are refused before anything is read: the next call still gets the "a".
    EXPECT_EQ(CodeOf([&] { DAL::ReadString(in, 0); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([&] { DAL::ReadString(in, 5); }), ERR_WRONG_PARAM);
    EXPECT_EQ(DAL::ReadString(in, 1), "a");
    EXPECT_EQ(CodeOf([&] { DAL::ReadString(in, 2); }), ERR_PDF_SYNTAX); // "b" then a NUL
    std::istringstream ended("xy");
    // Reading exactly the two characters present does not yet meet the end. The next call meets it
    // and returns an empty string, and only the one after that starts at the end and fails.
    EXPECT_EQ(DAL::ReadString(ended, 2), "xy");
    EXPECT_EQ(DAL::ReadString(ended, 1), "");
    EXPECT_EQ(CodeOf([&] { DAL::ReadString(ended, 1); }), ERR_PDF_SYNTAX); // already at its end
    // Here the end comes after one of three characters. A partly filled read is an error, unlike
    // an end met before the first character.
    std::istringstream shortInput("x");
    EXPECT_EQ(CodeOf([&] { DAL::ReadString(shortInput, 3); }), ERR_PDF_SYNTAX);
}

TEST_F(DALDateTest, OrderingByInstant)
{
    // 10:00 at +02:00 is 08:00 UTC, so it comes before 09:00 UTC although its written hour is
    // later.
    const Date tenPlusTwo{std::string("2012-03-04T10:00:00+02:00")};
    const Date nineZ{std::string("2012-03-04T09:00:00Z")};
    const Date eightZ{std::string("2012-03-04T08:00:00Z")};
    const Date minusHalf{std::string("2012-03-04T07:30:00-00:30")};
    EXPECT_TRUE(tenPlusTwo < nineZ);
    EXPECT_TRUE(nineZ > tenPlusTwo);
    EXPECT_TRUE(tenPlusTwo <= nineZ);
    EXPECT_FALSE(tenPlusTwo >= nineZ);
    // One instant, two offsets: neither equal nor ordered.
    EXPECT_FALSE(tenPlusTwo == eightZ);
    EXPECT_TRUE(tenPlusTwo != eightZ);
    EXPECT_FALSE(tenPlusTwo < eightZ);
    EXPECT_FALSE(tenPlusTwo > eightZ);
    // Even >= is false here, so it is not the opposite of <: it needs a later instant or an equal
    // date. Code that sorts or tests ranges must not swap one for the other.
    EXPECT_FALSE(tenPlusTwo >= eightZ);
    // An offset below one hour keeps its sign: 07:30 at -00:30 is 08:00Z,
    // one instant with eightZ (neither ordered), after 07:00Z.
    const Date sevenZ{std::string("2012-03-04T07:00:00Z")};
    EXPECT_TRUE(minusHalf > sevenZ);
    EXPECT_FALSE(minusHalf < eightZ);
    EXPECT_FALSE(minusHalf > eightZ);
    EXPECT_TRUE(minusHalf < nineZ);
    EXPECT_TRUE(Date(1999, 12, 31, 23, 59, 59, 0, 0) < Date(2000, 1, 1, 0, 0, 0, 0, 0));
    // 1600 is divisible by 400 and so has a February 29, which must come right before March 1.
    EXPECT_TRUE(Date(1600, 3, 1, 0, 0, 0, 0, 0) > Date(1600, 2, 29, 0, 0, 0, 0, 0));
    EXPECT_TRUE(tenPlusTwo >= tenPlusTwo);

    // Dates that are no calendar dates (from text or from a typed date) are
    // refused by the layer's own error.
    const Date february31{std::string("2012-02-31")};
    // The other fields keep their defaults. The conversion does not check the year, so 1200 gets
    // in although the checking constructor starts at 1400; the error comes only when the date is
    // ordered.
    ADP::Date typed;
    typed.Year = 1200;
    const Date earlyYear(typed);
    for (const Date* odd : {&february31, &earlyYear}) {
        EXPECT_EQ(CodeOf([&] { (void)(*odd < nineZ); }), ERR_WRONG_PARAM);
        EXPECT_EQ(CodeOf([&] { (void)(nineZ > *odd); }), ERR_WRONG_PARAM);
        EXPECT_EQ(CodeOf([&] { (void)(*odd >= nineZ); }), ERR_WRONG_PARAM);
        // Equality does not throw for these dates, although every ordering above does.
        EXPECT_TRUE(*odd == *odd);
    }
}

TEST_F(DALDateTest, TypedDateRoundTrip)
{
    const Date date(2021, 11, 30, 22, 1, 2, -9, 45);
    // The sign of the hours becomes the sign of the whole offset in the PDF text: -9 and 45 are
    // written as -09'45'.
    const ADP::Date typed = date;
    EXPECT_EQ(typed.Year, 2021);
    EXPECT_EQ(typed.OffsetHours, -9);
    EXPECT_EQ(typed.OffsetMinutes, 45);
    EXPECT_EQ(typed.ToPDFString(), "D:20211130220102-09'45'");
    EXPECT_TRUE(Date(typed) == date);
    // Below one hour the sign goes with the date both ways.
    const Date west(2021, 11, 30, 22, 1, 2, 0, 30, true);
    // The hours are 0 here, so the typed date has to carry the sign separately; without it, the
    // way back would give +00:30, one hour away from the original instant.
    const ADP::Date typedWest = west;
    EXPECT_EQ(typedWest.ToPDFString(), "D:20211130220102-00'30'");
    EXPECT_TRUE(Date(typedWest) == west);
    EXPECT_TRUE(Date(typedWest).IsOffsetNegative());

    const ADP::DatePtr reference = date;
    ASSERT_FALSE(reference.IsEmpty());
    EXPECT_TRUE(Date(reference) == date);
    // The target starts empty, so this also shows that assignment fills a date that had no value.
    Date assigned;
    assigned = reference;
    EXPECT_TRUE(assigned == date);
    assigned = ADP::Date();
    EXPECT_EQ(assigned.ToString(), "1900-01-01T00:00:00Z");

    // An empty reference is an error and does not yield an empty date, both on construction and on
    // assignment.
    EXPECT_EQ(CodeOf([] { Date(ADP::DatePtr()); }), ERR_WRONG_PARAM);
    EXPECT_EQ(CodeOf([] {
                  Date target;
                  target = ADP::DatePtr();
              }),
              ERR_WRONG_PARAM);
}

TEST_F(DALDateTest, CurrentDateFromSeveralThreads)
{
    std::vector<std::thread> threads;
    // All eight strings exist before the first thread starts and each thread writes only its own,
    // so no lock is needed. The index is captured by value because the loop goes on changing it.
    std::vector<std::string> texts(8);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        threads.emplace_back([&texts, i] {
            for (int k = 0; k < 50; ++k)
                texts[i] = Date::GetCurrent().ToString();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // This is read after all threads have been joined, so no text can be later than it.
    const Date now = Date::GetCurrent();
    EXPECT_GE(now.GetYear(), 2024);
    for (const std::string& text : texts) {
        const Date date(text);
        // A few seconds at most between the threads' readings and now.
        EXPECT_TRUE(date <= now || date == now) << text;
        EXPECT_EQ(date.GetOffsetHours(), now.GetOffsetHours());
    }
}

TEST_F(DALDateTest, CurrentDateCarriesTheLocalOffset)
{
    const char* old = std::getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards that
    // pointer is only tested for null, which tells an unset variable from an empty one.
    const std::string saved = old ? old : "";
    // The sign in a POSIX zone is the reverse of the usual offset: "IST-5:30" is 5:30 ahead of UTC
    // and "NST3:30" is 3:30 behind. The last two rows both give 0 and 30 and differ only in the
    // direction flag.
    const struct {
        const char* zone;
        int hours;
        int minutes;
        bool west;
    } zones[] = {{"UTC0", 0, 0, false},
                 {"IST-5:30", 5, 30, false},
                 {"NST3:30", -3, 30, true},
                 // POSIX zones count west as positive: this one is 30 minutes behind UTC.
                 {"XYZ0:30", 0, 30, true},
                 {"ABC-0:30", 0, 30, false}};
    for (const auto& z : zones) {
        SCOPED_TRACE(z.zone);
        ::setenv("TZ", z.zone, 1);
        ::tzset();
        // The zone has been set and tzset called just before, so the C library has taken up the
        // new zone by the time the date is read.
        const Date now = Date::GetCurrent();
        EXPECT_EQ(now.GetOffsetHours(), z.hours);
        EXPECT_EQ(now.GetOffsetMinutes(), z.minutes);
        EXPECT_EQ(now.IsOffsetNegative(), z.west);
    }
    // TZ belongs to the whole process, so it is put back for the tests that follow. A variable
    // that was unset is removed again, because an empty TZ is not the same as none.
    if (old)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
