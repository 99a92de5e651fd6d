// PDF dates: the standard form, the damaged layouts, the factory's prefix
// rule and the standard form written back.

#include "DOD/ADP/Date.h"

#include "TypedValuesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace TypedValuesTest {
namespace {

using ADP::Date;

// One row of the reading table. With ok false the date must be refused and the number fields are
// fillers that nothing compares. The offset sign sits in offsetHours, except below one hour: an
// int has no negative zero, so -00'30 is written as 0, 30 with west true.
struct DateCase {
    const char* text;
    bool ok;
    int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
    // West of universal time with offsetHours 0.
    bool west = false;
};

// Prints the sign apart from the size of the hours, so offsets of -00'30 and +00'30 give different
// texts. An offset of -5 hours and 45 minutes ends in -05'45, since abs keeps a second minus out
// of the hours.
std::string Describe(const Date& d)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d %c%02d'%02d", d.Year, d.Month, d.Day, d.Hour,
                  d.Minute, d.Second, d.IsOffsetNegative() ? '-' : '+', std::abs(int(d.OffsetHours)), d.OffsetMinutes);
    return buffer;
}

// Adds nothing to the shared fixture; TEST_F takes the suite name from this class.
class DateTest : public DocumentTest {};

TEST_F(DateTest, ReadsTheTableOfDates)
{
    // Some rows show a fallback instead of a refusal. Month 13 in D:20041315 is read as 1 while
    // day 15 still counts; -0530 without the apostrophe gives -5 hours and 0 minutes; 2004-01-15
    // without a prefix yields its year alone. Slashed dates are day first where both orders fit,
    // so 05/06/2004 is 5 June, but 01/15/2004 can only be 15 January.
    const DateCase cases[] = {
        {"D:2004", true, 2004, 1, 1, 0, 0, 0, 0, 0},
        {"D:200", false, 0, 0, 0, 0, 0, 0, 0, 0},
        // Each field is checked for its range, not against the calendar.
        {"D:20040230", true, 2004, 2, 30, 0, 0, 0, 0, 0},
        {"D:20041315", true, 2004, 1, 15, 0, 0, 0, 0, 0},
        {"D:20040115103000+05'30'", true, 2004, 1, 15, 10, 30, 0, 5, 30},
        {"D:20040115103000-0530", true, 2004, 1, 15, 10, 30, 0, -5, 0},
        {"D:20040115103000Z", true, 2004, 1, 15, 10, 30, 0, 0, 0},
        {"d:19991231235959-08'00", true, 1999, 12, 31, 23, 59, 59, -8, 0},
        // An offset below one hour keeps its sign.
        {"D:20040115103000-00'30'", true, 2004, 1, 15, 10, 30, 0, 0, 30, true},
        {"D:20040115103000-00'30", true, 2004, 1, 15, 10, 30, 0, 0, 30, true},
        {"D:20040115103000+00'30'", true, 2004, 1, 15, 10, 30, 0, 0, 30},
        {"D:20040115103000-05'45'", true, 2004, 1, 15, 10, 30, 0, -5, 45},
        // A zero offset is universal time, whatever its sign.
        {"D:20040115103000-00'00'", true, 2004, 1, 15, 10, 30, 0, 0, 0},
        {"2004-01-15", true, 2004, 1, 1, 0, 0, 0, 0, 0},
        {"2004:01:15 10:30:00", true, 2004, 1, 1, 0, 0, 0, 0, 0},
        // Damaged layouts.
        {"15/01/2004 10:30:00", true, 2004, 1, 15, 10, 30, 0, 0, 0},
        {"01/15/2004 10:30:00", true, 2004, 1, 15, 10, 30, 0, 0, 0},
        {"05/06/2004 10:30:00", true, 2004, 6, 5, 10, 30, 0, 0, 0},
        {"15-01-2004 10:30:00.25 PM", true, 2004, 1, 15, 22, 30, 0, 0, 0},
        {"15 January, 2004 10:30", true, 2004, 1, 15, 10, 30, 0, 0, 0},
        {"Thursday, January 15, 2004", true, 2004, 1, 15, 0, 0, 0, 0, 0},
        {"Thu, Jan 15, 2004 10:30:05 PM", true, 2004, 1, 15, 22, 30, 5, 0, 0},
        {"Mon Jan 15 10:30:00 2004", true, 2004, 1, 15, 10, 30, 0, 0, 0},
        {"10:30 01/15/2004", true, 2004, 1, 15, 10, 30, 0, 0, 0},
        {"Monday, January 15, 2004 at 10:30 PM", true, 2004, 1, 15, 22, 30, 0, 0, 0},
        {"Monday, January 15, 2004 at 10:30PM", true, 2004, 1, 15, 22, 30, 0, 0, 0},
        {"15 JAN 2004 10:30", true, 2004, 1, 15, 10, 30, 0, 0, 0},
        {"January 15, 2004 12:05:00 AM", true, 2004, 1, 15, 0, 5, 0, 0, 0},
        {"January 15, 2004 12:05:00 PM", true, 2004, 1, 15, 12, 5, 0, 0, 0},
        {"January 15, 2004 13:05:00 PM", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"30/02/2003 10:00:00", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"29/02/2003 10:00:00", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"29/02/2004 10:00:00", true, 2004, 2, 29, 10, 0, 0, 0, 0},
        {"31/04/2004 10:00:00", false, 0, 0, 0, 0, 0, 0, 0, 0},
        // Spellings the month reader refuses.
        {"15 january 2004 10:30", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"15 JANUARY 2004 10:30", false, 0, 0, 0, 0, 0, 0, 0, 0},
        // Blanks fold to one space; separators at either end are dropped.
        {"15/01/2004\t\n10:30:00 ,", true, 2004, 1, 15, 10, 30, 0, 0, 0},
        // The standard reader takes leading blanks in its numbers.
        {" 999/01/2004", true, 999, 1, 1, 0, 0, 0, 0, 0},
        {"garbage", false, 0, 0, 0, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        Date date;
        // The text is put straight into a string object, not through Parse, so the row with a tab
        // and a line feed reaches Fill exactly as written here. Fill reports an unreadable date by
        // returning false, where the reading constructor throws.
        const bool ok = date.Fill(Doc(), std::make_shared<COS::Object>(std::string(c.text), false), false);
        // ASSERT leaves the whole test at the first row that disagrees, so later rows do not run;
        // the message shows what was read.
        ASSERT_EQ(ok, c.ok) << Describe(date);
        if (!ok)
            continue;
        // The casts narrow the int columns to the widths of the members. OffsetNegative is set
        // from west alone, so a row with -5 hours also requires IsOffsetNegative to derive the
        // sign from OffsetHours.
        const Date expected = [&] {
            Date d;
            d.Year = std::uint16_t(c.year);
            d.Month = std::uint8_t(c.month);
            d.Day = std::uint8_t(c.day);
            d.Hour = std::uint8_t(c.hour);
            d.Minute = std::uint8_t(c.minute);
            d.Second = std::uint8_t(c.second);
            d.OffsetHours = std::int8_t(c.offsetHours);
            d.OffsetMinutes = std::uint8_t(c.offsetMinutes);
            d.OffsetNegative = c.west;
            return d;
        }();
        EXPECT_EQ(Describe(date), Describe(expected));
        // Both texts above get their sign from IsOffsetNegative, so a mistake there could cancel
        // out. This line holds the sign against the table itself: true for -8 hours or for west,
        // false for -00'00'.
        EXPECT_EQ(date.IsOffsetNegative(), c.offsetHours < 0 || c.west);
    }
}

// Three kinds of refusal: a prefixed string that no layout fits, a name whose text would be a
// date, and a null pointer, which has an error code of its own because there is no object to read.
TEST_F(DateTest, TheReadingConstructorRefusesWhatNoReaderTakes)
{
    EXPECT_EQ(CodeOf([&] { Date(Doc(), Parse("(D:garbage)")); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Date(Doc(), Parse("/D:2004")); }), ERR_PDF_SYNTAX);
    EXPECT_EQ(CodeOf([&] { Date(Doc(), COS::ConstObjectPtr()); }), ERR_WRONG_PARAM);
    Date date(Doc(), Parse("(D:20040115)"));
    EXPECT_EQ(date.Day, 15);
}

// Create is stricter than Fill: the first text below is one that Fill reads in the table above,
// yet here it gives an empty reference.
TEST_F(DateTest, CreateTakesOnlyPrefixedDatesItCanRead)
{
    // Without the prefix, even a date one of the layouts reads is no date.
    EXPECT_TRUE(Date::Create(Doc(), Parse("(15/01/2004 10:30:00)"), false).IsEmpty());
    // A number is refused although its digits would spell a date; only strings count.
    EXPECT_TRUE(Date::Create(Doc(), Parse("20040115"), false).IsEmpty());
    EXPECT_TRUE(Date::Create(Doc(), COS::ConstObjectPtr(), false).IsEmpty());
    // An unreadable date is an empty reference, not an error: the object
    // holding it stays readable.
    EXPECT_TRUE(Date::Create(Doc(), Parse("(D:garbage)"), false).IsEmpty());

    Date::Ptr date = Date::Create(Doc(), Parse("(D:20040115103000Z)"), false);
    ASSERT_FALSE(date.IsEmpty());
    EXPECT_TRUE(date.IsDirect());
    EXPECT_EQ(date->Hour, 10);
}

// Object 10 is a proper date, 11 a readable date without the prefix, 12 no string at all, and 99
// is never put. The last argument decides whether Create looks at the target before binding.
TEST_F(DateTest, CreateOnReferences)
{
    Put(10, "(D:20040115)");
    Put(11, "(January 15, 2004 12:05:00 AM)");
    Put(12, "42");
    // Unchecked references are bound untested; checked ones must be dates.
    EXPECT_FALSE(Date::Create(Doc(), Parse("12 0 R"), false).IsEmpty());
    EXPECT_TRUE(Date::Create(Doc(), Parse("12 0 R"), true).IsEmpty());
    // The prefix rule holds through a reference too: the text of object 11 has a readable layout
    // but no D: in front.
    EXPECT_TRUE(Date::Create(Doc(), Parse("11 0 R"), true).IsEmpty());
    EXPECT_TRUE(Date::Create(Doc(), Parse("99 0 R"), true).IsEmpty());
    Date::Ptr date = Date::Create(Doc(), Parse("10 0 R"), true);
    ASSERT_FALSE(date.IsEmpty());
    EXPECT_TRUE(date.IsIndirect());
    EXPECT_EQ(date->Day, 15);
    // A reference to something else fails only when it is reached.
    Date::Ptr number = Date::Create(Doc(), Parse("12 0 R"), false);
    // The value of Year is not used. Going through the arrow is what loads object 12, and the
    // number found there raises the error that Create did not.
    EXPECT_EQ(CodeOf([&] { number->Year; }), ERR_PDF_SYNTAX);
}

// Whatever layout was read, one form is written: all fields down to the seconds, then Z for a zero
// offset or the signed offset with both apostrophes. D:2004 therefore gains month 01, day 01 and
// midnight.
TEST_F(DateTest, WritesTheStandardForm)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"D:20040115103000-05'30'", "D:20040115103000-05'30'"},
        {"D:20040115103000", "D:20040115103000Z"},
        {"D:2004", "D:20040101000000Z"},
        {"15/01/2004 10:30:00", "D:20040115103000Z"},
        {"D:20040115103000+00'30'", "D:20040115103000+00'30'"},
        {"D:20040115103000-00'30'", "D:20040115103000-00'30'"},
        {"D:20040115103000-00'30", "D:20040115103000-00'30'"},
        {"D:20040115103000-00'00'", "D:20040115103000Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        Date date;
        ASSERT_TRUE(date.Fill(Doc(), std::make_shared<COS::Object>(std::string(c.in), false), true));
        // The input text does not survive the reading: 15/01/2004 10:30:00 comes back as
        // D:20040115103000Z, built from the fields.
        const COS::ObjectPtr written = date.SaveSerialize();
        ASSERT_EQ(written->type, COS::OBJ_STRING);
        EXPECT_EQ(written->value, c.out);
        // And back again.
        Date again(Doc(), written);
        // Compares fields, not texts, so a sign lost from -00'30' on the way back would show here.
        EXPECT_EQ(Describe(again), Describe(date));
    }
    // A new Date starts at 1 January 1900 and not at zeros, so even one that was never filled
    // writes a month and day within range.
    EXPECT_EQ(Date().SaveSerialize()->value, "D:19000101000000Z");
}

} // namespace
} // namespace TypedValuesTest
