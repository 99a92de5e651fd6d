/*
 * Holds a date and time with its UTC offset and converts it between ISO 8601 style text, the ADP
 * date type and the system clock. Text comes in through the stream operators, which hand over to
 * Parse, and goes out through Format, for narrow and wide characters alike. The sign of the offset
 * sits in a flag beside the signed hours, and whatever fills the offset settles that flag so that
 * a zero offset is not negative. Ordering goes through Instant, which turns both sides into UTC
 * seconds, while equality compares the fields. Reading, printing or comparing an empty date
 * throws.
 */
#include "DOD/DAL/Date.h"

#include "DOD/Util/Error.h"
#include "DOD/Util/Locale.h"
#include "DOD/Util/Numbers.h"

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

bool IsLeapYear(int year)
{
    // A century year is a leap year only when 400 divides it: 2000 is one, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// A day of the proleptic Gregorian calendar within the years the layer
// accepts as dates.
bool IsCalendarDate(int year, int month, int day)
{
    // The month is tested before DaysInMonth runs, since that function uses month - 1 as an index
    // into a table of twelve.
    return year >= 1400 && year <= 10000 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, which puts the leap day at the very end: January and February
    // belong to the year before.
    year -= month <= 2;
    // The division rounds down for negative years as well, which keeps yearOfEra within 0 to 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // March gets index 0 and February 11; (153 * index + 2) / 5 is then the number of days before
    // the month: 0 for March, 31 for April, 61 for May.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days. For 1970-01-01 the year is 1969, the era 4, yearOfEra
    // 369 and dayOfEra 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

} // namespace

Date::Date() = default;

// Hours carry their own sign, so offsetNegative decides only when they are 0: -00:30 is passed as
// 0, 30, true. With positive hours the flag contradicts them and is refused; with a zero offset it
// is dropped.
Date::Date(const std::uint16_t year, const std::uint8_t month, const std::uint8_t day, const std::uint8_t hour,
           const std::uint8_t minute, const std::uint8_t second, const std::int8_t offsetHours,
           const std::uint8_t offsetMinutes, const bool offsetNegative)
    : m_year(year), m_month(month), m_day(day), m_hour(hour), m_minute(minute), m_second(second),
      m_offsetHours(offsetHours), m_offsetMinutes(offsetMinutes),
      m_offsetNegative(offsetHours < 0 || (offsetHours == 0 && offsetMinutes != 0 && offsetNegative))
{
    if (month == 0 || month > 12 || day == 0 || day > 31 || hour > 23 || minute > 59 || second > 59 ||
        offsetHours < -23 || offsetHours > 23 || offsetMinutes > 59 || (offsetHours > 0 && offsetNegative))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Catches what the plain ranges let through, such as 30 February or a year before 1400.
    if (!IsCalendarDate(year, month, day))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

// The whole text must be one date, and an empty text throws, since Parse needs at least the year.
Date::Date(const Std::String& text)
{
    std::istringstream stream(text);
    stream >> *this;
}

Date::Date(const Std::WString& text)
{
    std::wistringstream stream(text);
    stream >> *this;
}

Date::Date(const ADP::Date& date)
{
    CopyFrom(date);
}

Date::Date(const ADP::DatePtr date)
{
    if (date.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    CopyFrom(*date.operator->());
}

// Copies the fields without a range or calendar check; Instant makes the calendar check when dates
// are ordered.
void Date::CopyFrom(const ADP::Date& date)
{
    m_year = date.Year;
    m_month = date.Month;
    m_day = date.Day;
    m_hour = date.Hour;
    m_minute = date.Minute;
    m_second = date.Second;
    m_offsetHours = date.OffsetHours;
    m_offsetMinutes = date.OffsetMinutes;
    // A negative zero offset is stored as plain zero; otherwise it would compare unequal to the
    // same time in UTC.
    m_offsetNegative = date.IsOffsetNegative() && (date.OffsetHours != 0 || date.OffsetMinutes != 0);
}

void Date::Reset()
{
    m_year = 1900;
    m_month = 1;
    m_day = 1;
    m_hour = 0;
    m_minute = 0;
    m_second = 0;
    m_offsetHours = 0;
    m_offsetMinutes = 0;
    m_offsetNegative = false;
}

// The month doubles as the mark of an empty date. Function and line come from the caller, so the
// error names the method that was called on the empty date.
void Date::CheckNotEmpty(const char* function, unsigned line) const
{
    if (m_month == kEmptyMonth)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, function, line);
}

std::uint16_t Date::GetYear() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return m_year;
}

std::uint8_t Date::GetMonth() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return m_month;
}

std::uint8_t Date::GetDay() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return m_day;
}

std::uint8_t Date::GetHour() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return m_hour;
}

std::uint8_t Date::GetMinute() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return m_minute;
}

std::uint8_t Date::GetSecond() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return m_second;
}

std::int8_t Date::GetOffsetHours() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return m_offsetHours;
}

std::uint8_t Date::GetOffsetMinutes() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return m_offsetMinutes;
}

bool Date::IsOffsetNegative() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return m_offsetNegative;
}

template <typename CharT> std::basic_string<CharT> Date::Format() const
{
    std::basic_ostringstream<CharT> out;
    COS::InitStreamStdLocale(out);
    out << std::setfill(CharT('0'));
    // The width holds for one output only and is set again for each number, while the fill stays.
    // The casts to int make the one-byte fields print as numbers, not as characters.
    out << std::setw(4) << m_year << CharT('-') << std::setw(2) << int(m_month) << CharT('-') << std::setw(2)
        << int(m_day) << CharT('T') << std::setw(2) << int(m_hour) << CharT(':') << std::setw(2) << int(m_minute)
        << CharT(':') << std::setw(2) << int(m_second);
    if (m_offsetHours == 0 && m_offsetMinutes == 0) {
        out << CharT('Z');
    } else {
        // The sign comes from the flag, because hours of 0 cannot show it: 0 and 30 with the flag
        // set give -00:30. The hours lose their own sign here, or -5 would print it twice.
        out << (m_offsetNegative ? CharT('-') : CharT('+')) << std::setw(2) << std::abs(int(m_offsetHours))
            << CharT(':') << std::setw(2) << int(m_offsetMinutes);
    }
    return out.str();
}

Std::String Date::ToString() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return Format<char>();
}

Std::WString Date::ToWString() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return Format<wchar_t>();
}

Date& Date::operator=(const ADP::Date& date)
{
    CopyFrom(date);
    return *this;
}

Date& Date::operator=(ADP::DatePtr date)
{
    if (date.IsEmpty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    CopyFrom(*date.operator->());
    return *this;
}

Date::operator ADP::Date() const
{
    CheckNotEmpty(CORVANTA_HERE);
    ADP::Date date;
    date.Year = m_year;
    date.Month = m_month;
    date.Day = m_day;
    date.Hour = m_hour;
    date.Minute = m_minute;
    date.Second = m_second;
    date.OffsetHours = m_offsetHours;
    date.OffsetMinutes = m_offsetMinutes;
    date.OffsetNegative = m_offsetNegative;
    return date;
}

// The returned pointer gets a newly created copy, so later changes to this date do not reach it.
Date::operator ADP::DatePtr() const
{
    CheckNotEmpty(CORVANTA_HERE);
    return ADP::DatePtr(new ADP::Date(static_cast<ADP::Date>(*this)));
}

// Compares the fields as written, not the moment: 12:00Z and 14:00+02:00 on the same day are
// unequal.
bool Date::operator==(const Date& other) const
{
    CheckNotEmpty(CORVANTA_HERE);
    other.CheckNotEmpty(CORVANTA_HERE);
    return m_year == other.m_year && m_month == other.m_month && m_day == other.m_day && m_hour == other.m_hour &&
           m_minute == other.m_minute && m_second == other.m_second && m_offsetHours == other.m_offsetHours &&
           m_offsetMinutes == other.m_offsetMinutes && m_offsetNegative == other.m_offsetNegative;
}

bool Date::operator!=(const Date& other) const
{
    return !(*this == other);
}

// Seconds since 1970-01-01T00:00:00Z.
std::int64_t Date::Instant(const char* function, unsigned line) const
{
    CheckNotEmpty(function, line);
    // Parse and CopyFrom can leave a day its month does not have, or a year outside the accepted
    // range; such a date has no place in the ordering and throws.
    if (!IsCalendarDate(m_year, m_month, m_day))
        throw Error(ERR_WRONG_PARAM, function, line);
    const std::int64_t sign = m_offsetNegative ? -1 : 1;
    // The hours are signed already and only the minutes need the sign: -05:30 gives -18000 - 1800
    // = -19800, and subtracting that moves the local time forward to UTC.
    const std::int64_t offset = std::int64_t(m_offsetHours) * 3600 + sign * std::int64_t(m_offsetMinutes) * 60;
    return DaysFromCivil(m_year, m_month, m_day) * 86400 + std::int64_t(m_hour) * 3600 + std::int64_t(m_minute) * 60 +
           m_second - offset;
}

bool Date::operator>(const Date& other) const
{
    return Instant(CORVANTA_HERE) > other.Instant(CORVANTA_HERE);
}

bool Date::operator<(const Date& other) const
{
    return Instant(CORVANTA_HERE) < other.Instant(CORVANTA_HERE);
}

bool Date::operator>=(const Date& other) const
{
    // Equal fields settle the answer before Instant is asked, so two identical dates compare true
    // even where Instant would throw.
    return *this == other || *this > other;
}

bool Date::operator<=(const Date& other) const
{
    return *this == other || *this < other;
}

Date Date::GetCurrent()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    // Local minus UTC, in seconds.
    const long offset = local.tm_gmtoff;
    // Division and remainder both cut towards zero: an offset of -12600 seconds gives -210
    // minutes, then hours -3 and minutes 30. For -1800 the hours are 0, and only the last argument
    // below keeps the sign.
    const long offsetMinutes = offset / 60;
    const int hours = static_cast<int>(offsetMinutes / 60);
    const int minutes = static_cast<int>(std::labs(offsetMinutes % 60));
    // tm_year counts from 1900 and tm_mon from 0. A leap second, reported as 60, becomes 59
    // because the constructor refuses more.
    return Date(static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint8_t>(local.tm_mon + 1),
                static_cast<std::uint8_t>(local.tm_mday), static_cast<std::uint8_t>(local.tm_hour),
                static_cast<std::uint8_t>(local.tm_min),
                static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec), static_cast<std::int8_t>(hours),
                static_cast<std::uint8_t>(minutes), offset < 0);
}

namespace {

// Returns exactly count characters, or an empty string when the input ends before the first one.
// That empty result is how Parse learns that the text stops here; an end part of the way through
// is a syntax error.
template <typename CharT>
std::basic_string<CharT> ReadChars(std::basic_istream<CharT>& stream, const std::size_t count, const char* function,
                                   unsigned line)
{
    using Traits = typename std::basic_istream<CharT>::traits_type;
    if (count < 1 || count > 4)
        throw Error(ERR_WRONG_PARAM, function, line, static_cast<std::int64_t>(count));
    // An end already met by an earlier read is an error: the empty result is given once, and the
    // parser must stop on it.
    if (stream.eof())
        throw Error(ERR_PDF_SYNTAX, function, line);
    if (stream.bad())
        throw Error(ERR_UNKNOWN, function, line);
    std::basic_string<CharT> text;
    bool ended = false;
    while (text.size() < count) {
        // Peeking finds the end without setting the stream's fail bit, as a get there would.
        const typename Traits::int_type next = stream.peek();
        if (Traits::eq_int_type(next, Traits::eof())) {
            ended = true;
            break;
        }
        const CharT c = Traits::to_char_type(next);
        // A null character is left unread and does not count as the end of input; the short text
        // it leaves is refused below.
        if (c == CharT(0))
            break;
        stream.get();
        text += c;
    }
    if (ended) {
        if (stream.bad())
            throw Error(ERR_UNKNOWN, function, line);
        if (!text.empty())
            throw Error(ERR_PDF_SYNTAX, function, line);
        return text;
    }
    if (stream.bad())
        throw Error(ERR_UNKNOWN, function, line);
    if (text.size() < count)
        throw Error(ERR_PDF_SYNTAX, function, line);
    return text;
}

} // namespace

// The two overloads share one name so that the template code in Parse can call it for either
// character type.
Std::String ReadString(std::istream& stream, const std::size_t count)
{
    return ReadChars(stream, count, CORVANTA_HERE);
}

Std::WString ReadString(std::wistream& stream, const std::size_t count)
{
    return ReadChars(stream, count, CORVANTA_HERE);
}

// Accepts a date cut off after any complete part, such as 2024, 2024-05 or 2024-05-01T10, but not
// after a separator. Nothing may follow the date, not even a space.
template <typename CharT> void Date::Parse(std::basic_istream<CharT>& stream, Date& date)
{
    // Parts the text leaves out keep these values, so 2024 reads as 2024-01-01T00:00:00Z.
    date.Reset();
    // A numeric field of `width` characters within [low, high].
    auto field = [&stream](std::size_t width, int low, int high) {
        const std::basic_string<CharT> text = ReadString(stream, width);
        std::int32_t value = 0;
        // The length test catches input that ended where a number was due. The range test also
        // makes the narrowing casts of the callers lossless.
        if (text.size() != width || !Str2Int(text, 10, value) || value < low || value > high)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        return value;
    };
    // A separator: false when the input ended in its place.
    auto separator = [&stream](char expected) {
        const std::basic_string<CharT> text = ReadString(stream, 1);
        if (text.empty())
            return false;
        if (text[0] != CharT(expected))
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        return true;
    };
    auto atEnd = [&stream]() {
        if (!ReadString(stream, 1).empty())
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    };

    date.m_year = static_cast<std::uint16_t>(field(4, 0, 9999));
    if (!separator('-'))
        return;
    date.m_month = static_cast<std::uint8_t>(field(2, 1, 12));
    if (!separator('-'))
        return;
    date.m_day = static_cast<std::uint8_t>(field(2, 1, 31));
    if (!separator('T'))
        return;
    date.m_hour = static_cast<std::uint8_t>(field(2, 0, 23));
    if (!separator(':'))
        return;
    date.m_minute = static_cast<std::uint8_t>(field(2, 0, 59));
    if (!separator(':'))
        return;
    date.m_second = static_cast<std::uint8_t>(field(2, 0, 59));

    const std::basic_string<CharT> zone = ReadString(stream, 1);
    // Without a zone the offset stays zero, so the time is taken as UTC.
    if (zone.empty())
        return;
    if (zone[0] == CharT('Z')) {
        atEnd();
        return;
    }
    if (zone[0] != CharT('+') && zone[0] != CharT('-'))
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const int hours = field(2, 0, 23);
    const bool west = zone[0] == CharT('-');
    date.m_offsetHours = static_cast<std::int8_t>(west ? -hours : hours);
    // With hours of 0 the sign cannot be settled until the minutes are read: -00:30 turns negative
    // further down, while -00 and -00:00 stay plain zero.
    date.m_offsetNegative = west && hours != 0;
    if (!separator(':'))
        return;
    date.m_offsetMinutes = static_cast<std::uint8_t>(field(2, 0, 59));
    date.m_offsetNegative = west && (hours != 0 || date.m_offsetMinutes != 0);
    atEnd();
}

// Malformed text is reported by an exception from Parse, not through the stream's fail bit. A date
// read successfully uses up the stream, so a second one cannot follow it.
std::istream& operator>>(std::istream& stream, Date& date)
{
    Date::Parse(stream, date);
    return stream;
}

std::wistream& operator>>(std::wistream& stream, Date& date)
{
    Date::Parse(stream, date);
    return stream;
}

// The text is built in a stream of its own and written as one string, so a width set by the caller
// pads the whole date and not its year.
std::ostream& operator<<(std::ostream& stream, const Date& date)
{
    return stream << date.ToString();
}

std::wostream& operator<<(std::wostream& stream, const Date& date)
{
    return stream << date.ToWString();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
