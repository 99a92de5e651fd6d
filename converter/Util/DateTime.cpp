#include "converter/Util/DateTime.h"

#include "converter/Error.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace Corvanta {
namespace VUD {

void TimeLocal(std::tm& t)
{
    tzset();
    const std::time_t now = std::time(nullptr);
    if (now == static_cast<std::time_t>(-1))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
    if (!localtime_r(&now, &t))
        throw Error(ERR_UNKNOWN, CORVANTA_HERE);
}

namespace {
std::ostringstream MakeNumberStream()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.fill('0');
    return out;
}
} // namespace

std::string Date2String(const std::tm& t)
{
    std::ostringstream out = MakeNumberStream();
    out << (t.tm_year + 1900) << '-' << std::setw(2) << (t.tm_mon + 1) << '-' << std::setw(2) << t.tm_mday;
    return out.str();
}

std::string Time2String(const std::tm& t)
{
    std::ostringstream out = MakeNumberStream();
    out << std::setw(2) << t.tm_hour << ':' << std::setw(2) << t.tm_min << ':' << std::setw(2) << t.tm_sec;
    return out.str();
}

namespace {
bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int Number(const char16_t* units, int from, int to)
{
    int n = 0;
    for (int i = from; i < to; ++i)
        n = n * 10 + (units[i] - u'0');
    return n;
}

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // Every fourth year, without the century rule: this is the
        // spreadsheet 1900 date system, where 1900 counts as a leap year.
        return year % 4 == 0 ? 29 : 28;
    default:
        return 31;
    }
}
} // namespace

int iDateExcel(int count, const char16_t* units, bool dayFirst)
{
    if (!units || count <= 0)
        return -1;
    int length = count;
    while (length > 0 && units[length - 1] == u' ')
        --length;
    if (length < 6 || length > 10)
        return -1;

    int first = -1;
    if (units[2] == u'/')
        first = 2;
    else if (units[1] == u'/')
        first = 1;
    else
        return -1;

    int second = -1;
    if (first + 3 < length && units[first + 3] == u'/')
        second = first + 3;
    else if (first + 2 < length && units[first + 2] == u'/')
        second = first + 2;
    else
        return -1;

    const int yearDigits = length - second - 1;
    if (yearDigits < 2 || yearDigits > 4)
        return -1;
    for (int i = 0; i < length; ++i) {
        if (i == first || i == second)
            continue;
        if (!IsDigit(units[i]))
            return -1;
    }

    int year = Number(units, second + 1, length);
    if (year <= 99)
        year += 2000;
    if (year < 1900 || year > 2099)
        return -1;

    const int a = Number(units, 0, first);
    const int b = Number(units, first + 1, second);
    const int month = dayFirst ? b : a;
    const int day = dayFirst ? a : b;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year))
        return -1;

    int serial = day;
    for (int m = 1; m < month; ++m)
        serial += DaysInMonth(m, year);
    for (int y = 1900; y < year; ++y)
        serial += (y % 4 == 0) ? 366 : 365;
    return serial;
}

} // namespace VUD
} // namespace Corvanta
