#pragma once
// A date and time to the second with the offset of its local time from UTC,
// as the document access layer hands dates out and takes them in. It is
// stored in PDF through the typed date (ADP::Date), field by field.
//
// The offset's sign is the sign of the offset hours; the offset minutes count
// in the same direction, so -05:30 is hours -5, minutes 30. An offset below
// one hour (hours 0) takes its sign from IsOffsetNegative: -00:30 is hours
// 0, minutes 30, negative.
//
// The default date is the empty date (month 13), standing for no date: its
// getters, conversions, comparisons and text output throw
// ERR_OBJ_NOT_SUPPORTED_OPERATION. Only the checking constructor validates;
// copies of typed dates and parsed texts may hold values it refuses.
//
// Text form (ISO 8601 extended): YYYY-MM-DDThh:mm:ss then Z or ±hh:mm. Text
// input also takes the shorter forms YYYY, YYYY-MM, YYYY-MM-DD, ...Thh,
// ...Thh:mm and an offset without minutes; anything else is ERR_PDF_SYNTAX.
// Reading numbers needs the PDF library's "C" locale (the layer started).

#include "DOD/ADP/Date.h"
#include "DOD/Util/StringTypes.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Date {
public:
    // The empty date.
    Date();
    // ERR_WRONG_PARAM for a value out of range (year 1400 to 10000, offset
    // hours -23 to 23) or a day the month does not have. `offsetNegative`
    // gives the sign of an offset below one hour (offsetHours 0); set with
    // a positive offsetHours it is ERR_WRONG_PARAM.
    Date(const std::uint16_t year, const std::uint8_t month, const std::uint8_t day, const std::uint8_t hour,
         const std::uint8_t minute, const std::uint8_t second, const std::int8_t offsetHours,
         const std::uint8_t offsetMinutes, const bool offsetNegative = false);
    explicit Date(const Std::String& text);
    explicit Date(const Std::WString& text);
    Date(const ADP::Date& date);
    // ERR_WRONG_PARAM for an empty reference.
    Date(const ADP::DatePtr date);

    // 1900-01-01 00:00:00 UTC: a real date, not the empty one.
    void Reset();

    std::uint16_t GetYear() const;
    std::uint8_t GetMonth() const;
    std::uint8_t GetDay() const;
    std::uint8_t GetHour() const;
    std::uint8_t GetMinute() const;
    std::uint8_t GetSecond() const;
    std::int8_t GetOffsetHours() const;
    std::uint8_t GetOffsetMinutes() const;
    // West of UTC (a negative offset), -00:30 included.
    bool IsOffsetNegative() const;

    Std::String ToString() const;
    Std::WString ToWString() const;

    Date& operator=(const ADP::Date& date);
    Date& operator=(ADP::DatePtr date);

    operator ADP::Date() const;
    // A new typed date in a new (direct) reference.
    operator ADP::DatePtr() const;

    // Field by field: one instant with two offsets is two dates.
    bool operator==(const Date& other) const;
    bool operator!=(const Date& other) const;
    // By instant. ERR_WRONG_PARAM when either side is no calendar date (a
    // day its month lacks, a year outside 1400 to 10000). Two different
    // dates of one instant are neither equal nor ordered.
    bool operator>(const Date& other) const;
    bool operator<(const Date& other) const;
    bool operator>=(const Date& other) const;
    bool operator<=(const Date& other) const;

    // The local date and time now, with the local offset. Safe from several
    // threads at once.
    static Date GetCurrent();

    friend std::istream& operator>>(std::istream& stream, Date& date);
    friend std::wistream& operator>>(std::wistream& stream, Date& date);

private:
    static constexpr std::uint8_t kEmptyMonth = 13;

    void CheckNotEmpty(const char* function, unsigned line) const;
    void CopyFrom(const ADP::Date& date);
    std::int64_t Instant(const char* function, unsigned line) const;
    template <typename CharT> std::basic_string<CharT> Format() const;
    template <typename CharT> static void Parse(std::basic_istream<CharT>& stream, Date& date);

    std::uint16_t m_year = 1900;
    std::uint8_t m_month = kEmptyMonth;
    std::uint8_t m_day = 1;
    std::uint8_t m_hour = 0;
    std::uint8_t m_minute = 0;
    std::uint8_t m_second = 0;
    std::int8_t m_offsetHours = 0;
    std::uint8_t m_offsetMinutes = 0;
    // West of UTC: set with negative hours, and for hours 0 with minutes
    // west of it; never for a zero offset.
    bool m_offsetNegative = false;
};

std::istream& operator>>(std::istream& stream, Date& date);
std::wistream& operator>>(std::wistream& stream, Date& date);
std::ostream& operator<<(std::ostream& stream, const Date& date);
std::wostream& operator<<(std::wostream& stream, const Date& date);

// The next `count` (1 to 4, else ERR_WRONG_PARAM) characters of the stream,
// or "" when the input ends before the first. ERR_PDF_SYNTAX for a stream
// already at its end, for input that ends within the characters, and before a
// NUL character (left unread); ERR_UNKNOWN for a bad stream.
Std::String ReadString(std::istream& stream, const std::size_t count);
Std::WString ReadString(std::wistream& stream, const std::size_t count);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
