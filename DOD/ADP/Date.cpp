#include "DOD/ADP/Date.h"

#include "DOD/ADP/ObjectAccess.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/Numbers.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace {

// The whole piece must be one base-10 number (leading blanks and a sign are
// accepted).
bool ToNumber(const Std::String& piece, int& value)
{
    std::int32_t v = 0;
    if (!Str2Int(piece, 10, v))
        return false;
    value = v;
    return true;
}

bool HasDatePrefix(const Std::String& text)
{
    return text.size() >= 2 && (text[0] == 'D' || text[0] == 'd') && text[1] == ':';
}

// --- The damaged-layout reader's tokens ---------------------------------------

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsSeparator(char c)
{
    return !IsLetter(c) && !IsDigit(c);
}

// Runs of letters, digits and separators, in turn; separator runs have their
// blanks folded to single spaces, and a space token stands between a run of
// letters and a run of digits that touch.
std::vector<Std::String> Tokenize(const Std::String& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSeparator(text[begin]))
        ++begin;
    while (end > begin && IsSeparator(text[end - 1]))
        --end;

    std::vector<Std::String> tokens;
    std::size_t i = begin;
    while (i < end) {
        const char c = text[i];
        std::size_t j = i + 1;
        if (IsLetter(c)) {
            while (j < end && IsLetter(text[j]))
                ++j;
            tokens.push_back(text.substr(i, j - i));
            if (j < end && IsDigit(text[j]))
                tokens.emplace_back(" ");
        } else if (IsDigit(c)) {
            while (j < end && IsDigit(text[j]))
                ++j;
            tokens.push_back(text.substr(i, j - i));
            if (j < end && IsLetter(text[j]))
                tokens.emplace_back(" ");
        } else {
            while (j < end && IsSeparator(text[j]))
                ++j;
            Std::String sep;
            for (std::size_t k = i; k < j; ++k) {
                char s = text[k];
                if (s == '\t' || s == '\n' || s == '\r')
                    s = ' ';
                if (s == ' ' && !sep.empty() && sep.back() == ' ')
                    continue;
                sep.push_back(s);
            }
            tokens.push_back(sep);
        }
        i = j;
    }
    return tokens;
}

bool MonthToken(const Std::String& token, int& month)
{
    static const char* const kNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    static const char* const kUpper[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 0; m < 12; ++m) {
        const Std::String name = kNames[m];
        if (token == name || token == kUpper[m] || token == name.substr(0, 3)) {
            month = m + 1;
            return true;
        }
    }
    int value = 0;
    if (!ToNumber(token, value) || value < 1 || value > 12)
        return false;
    month = value;
    return true;
}

bool WeekdayToken(const Std::String& token)
{
    static const char* const kDays[] = {"Monday", "Mon",    "Tuesday", "Tue",      "Wednesday", "Wed",    "Thursday",
                                        "Thu",    "Friday", "Fri",     "Saturday", "Sat",       "Sunday", "Sun"};
    for (const char* day : kDays)
        if (token == day)
            return true;
    return false;
}

// Applies "AM" or "PM" to the hour read before it (12 AM is midnight, 12 PM
// noon); an hour already past noon takes neither.
bool AmPmToken(const Std::String& token, int& hour)
{
    const bool am = token == "AM" || token == "am";
    const bool pm = token == "PM" || token == "pm";
    if ((!am && !pm) || hour < 0 || hour > 12)
        return false;
    if (am && hour == 12)
        hour = 0;
    else if (pm && hour < 12)
        hour += 12;
    return true;
}

enum Slot { DAY, MONTH, YEAR, HOUR, MINUTE, SECOND, FRACTION, WEEKDAY, AMPM, LIT };

struct Piece {
    Slot slot;
    const char* lit = nullptr; // LIT: the separator text
    const char* alt = nullptr; // LIT: a second text it may be instead
    Piece(Slot s) : slot(s) {} // NOLINT: a table reads best without the type name
    Piece(const char* l, const char* a = nullptr) : slot(LIT), lit(l), alt(a) {}
};

using Layout = std::vector<Piece>;

struct Fields {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

bool SizedNumber(const Std::String& token, std::size_t minLen, std::size_t maxLen, int low, int high, int& value)
{
    if (token.size() < minLen || token.size() > maxLen)
        return false;
    int v = 0;
    if (!ToNumber(token, v) || v < low || v > high)
        return false;
    value = v;
    return true;
}

bool Match(const std::vector<Std::String>& tokens, const Layout& layout, Fields& f)
{
    if (tokens.size() != layout.size())
        return false;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const Std::String& t = tokens[i];
        int ignored = 0;
        bool ok = false;
        switch (layout[i].slot) {
        case DAY:
            ok = SizedNumber(t, 1, 2, 1, 31, f.day);
            break;
        case MONTH:
            ok = MonthToken(t, f.month);
            break;
        case YEAR:
            ok = SizedNumber(t, 4, 4, -99999, 99999, f.year);
            break;
        case HOUR:
            ok = SizedNumber(t, 1, 2, 0, 23, f.hour);
            break;
        case MINUTE:
            ok = SizedNumber(t, 2, 2, 0, 59, f.minute);
            break;
        case SECOND:
            ok = SizedNumber(t, 2, 2, 0, 59, f.second);
            break;
        case FRACTION:
            ok = SizedNumber(t, 2, 2, -99, 99, ignored);
            break;
        case WEEKDAY:
            ok = WeekdayToken(t);
            break;
        case AMPM:
            ok = AmPmToken(t, f.hour);
            break;
        case LIT:
            ok = t == layout[i].lit || (layout[i].alt && t == layout[i].alt);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool DayFitsMonth(const Fields& f)
{
    if (f.month < 1 || f.month > 12)
        return false;
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int limit = kDays[f.month - 1];
    if (f.month == 2 && f.year % 4 != 0)
        limit = 28;
    return f.day >= 1 && f.day <= limit;
}

Layout Join(std::initializer_list<std::initializer_list<Piece>> parts)
{
    Layout l;
    for (const auto& part : parts)
        l.insert(l.end(), part.begin(), part.end());
    return l;
}

// Each layout with its accepted endings, tried in this order.
const std::vector<std::vector<Layout>>& Layouts()
{
    static const std::vector<std::vector<Layout>> layouts = [] {
        const std::initializer_list<Piece> hms = {HOUR, ":", MINUTE, ":", SECOND};
        const std::initializer_list<Piece> frac = {".", FRACTION};
        const std::initializer_list<Piece> ampm = {" ", AMPM};
        const std::initializer_list<Piece> l1 = {DAY, Piece("/", "-"), MONTH, Piece("/", "-"), YEAR, " "};
        const std::initializer_list<Piece> l2 = {YEAR, Piece("/", ":"), MONTH, Piece("/", ":"), DAY, " "};
        const std::initializer_list<Piece> l3 = {DAY, " ", MONTH, ", ", YEAR, " ", HOUR, ":", MINUTE};
        const std::initializer_list<Piece> l4 = {WEEKDAY, ", ", MONTH, " ", DAY, ", ", YEAR};
        const std::initializer_list<Piece> l5 = {MONTH, " ", DAY, ", ", YEAR, " "};
        std::vector<std::vector<Layout>> all;
        all.push_back({Join({l1, hms}), Join({l1, hms, frac}), Join({l1, hms, ampm}), Join({l1, hms, frac, ampm})});
        all.push_back({Join({l2, hms}), Join({l2, hms, frac}), Join({l2, hms, ampm}), Join({l2, hms, frac, ampm})});
        all.push_back({Join({l3}), Join({l3, {":", SECOND}}), Join({l3, {":", SECOND}, ampm})});
        all.push_back({Join({l4}), Join({l4, {" "}, hms}), Join({l4, {" "}, hms, ampm})});
        all.push_back({Join({l5, hms}), Join({l5, hms, ampm})});
        all.push_back({Join({{WEEKDAY, " ", MONTH, " ", DAY, " "}, hms, {" ", YEAR}})});
        all.push_back({Join({{HOUR, ":", MINUTE, " ", MONTH, "/", DAY, "/", YEAR}})});
        all.push_back(
            {Join({{WEEKDAY, ", ", MONTH, " ", DAY, ", ", YEAR, " ", "at", " ", HOUR, ":", MINUTE, " ", AMPM}})});
        all.push_back({Join({{MONTH, "/", DAY, "/", YEAR, " "}, hms})});
        all.push_back({Join({{DAY, " ", MONTH, " ", YEAR, " ", HOUR, ":", MINUTE}})});
        return all;
    }();
    return layouts;
}

// The text of a string object up to its first zero byte.
Std::String DateText(const COS::ConstObjectPtr& object)
{
    if (!object || object->type != COS::OBJ_STRING)
        return Std::String();
    const Std::String& v = object->value;
    return v.substr(0, v.find('\0'));
}

} // namespace

Date::Date() : CommonProperties(Memory::Swapable::PRIORITY_SCALAR) {}

Date::Date(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(Memory::Swapable::PRIORITY_SCALAR, document, object)
{
    if (object->type != COS::OBJ_STRING)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    Fill(document, object, true);
}

Date::~Date() = default;

void Date::Reset()
{
    Year = 1900;
    Month = 1;
    Day = 1;
    Hour = 0;
    Minute = 0;
    Second = 0;
    OffsetHours = 0;
    OffsetMinutes = 0;
    OffsetNegative = false;
}

bool Date::Fill(const Document& document, const COS::ConstObjectPtr& object, bool throwOnFailure)
{
    if (FillStandard(document, object) || FillDamaged(document, object))
        return true;
    if (throwOnFailure)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    return false;
}

bool Date::FillStandard(const Document&, const COS::ConstObjectPtr& object)
{
    return FillStandard(DateText(object));
}

bool Date::FillDamaged(const Document&, const COS::ConstObjectPtr& object)
{
    return FillDamaged(DateText(object));
}

bool Date::FillStandard(const Std::String& whole)
{
    Std::String text = whole.substr(0, whole.find('\0'));
    if (text.size() < 4)
        return false;
    if (HasDatePrefix(text)) {
        text.erase(0, 2);
        if (text.size() < 4)
            return false;
    }
    int year = 0;
    if (!ToNumber(text.substr(0, 4), year) || year < 0)
        return false;
    Year = static_cast<std::uint16_t>(year);
    std::size_t pos = 4;

    // Each later field: unreadable stops the reader with its fallback value,
    // out of range takes the fallback and reading goes on.
    struct Step {
        std::uint8_t* field;
        int low, high, fallback;
    };
    const Step steps[] = {
        {&Month, 1, 12, 1}, {&Day, 1, 31, 1}, {&Hour, 0, 23, 0}, {&Minute, 0, 59, 0}, {&Second, 0, 59, 0}};
    for (const Step& s : steps) {
        if (text.size() - pos < 2)
            return true;
        int v = 0;
        const bool read = ToNumber(text.substr(pos, 2), v);
        pos += 2;
        if (!read) {
            *s.field = static_cast<std::uint8_t>(s.fallback);
            return true;
        }
        *s.field = static_cast<std::uint8_t>(v < s.low || v > s.high ? s.fallback : v);
    }

    if (pos >= text.size())
        return true;
    int sign = 0;
    if (text[pos] == '-')
        sign = -1;
    else if (text[pos] == '+')
        sign = 1;
    else
        return true; // "Z" or anything else: universal time
    ++pos;
    if (text.size() - pos < 2)
        return true;
    int hours = 0;
    const bool hoursRead = ToNumber(text.substr(pos, 2), hours);
    pos += 2;
    if (!hoursRead) {
        OffsetHours = 0;
        return true;
    }
    if (hours < 0 || hours >= 24)
        hours = 0;
    OffsetHours = static_cast<std::int8_t>(sign * hours);
    if (pos < text.size() && text[pos] == '\'') {
        ++pos;
        if (text.size() - pos >= 2) {
            int minutes = 0;
            if (!ToNumber(text.substr(pos, 2), minutes) || minutes < 0 || minutes >= 60)
                minutes = 0;
            OffsetMinutes = static_cast<std::uint8_t>(minutes);
        }
    }
    OffsetNegative = sign < 0 && (OffsetHours != 0 || OffsetMinutes != 0);
    return true;
}

bool Date::FillDamaged(const Std::String& text)
{
    Reset();
    const std::vector<Std::String> tokens = Tokenize(text);
    for (const std::vector<Layout>& layout : Layouts()) {
        for (const Layout& variant : layout) {
            Fields f;
            if (!Match(tokens, variant, f) || !DayFitsMonth(f))
                continue;
            if (f.year < 0 || f.year > 9999)
                continue;
            Year = static_cast<std::uint16_t>(f.year);
            Month = static_cast<std::uint8_t>(f.month);
            Day = static_cast<std::uint8_t>(f.day);
            Hour = static_cast<std::uint8_t>(f.hour);
            Minute = static_cast<std::uint8_t>(f.minute);
            Second = static_cast<std::uint8_t>(f.second);
            return true;
        }
    }
    return false;
}

Std::String Date::ToPDFString() const
{
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "D:%04u%02u%02u%02u%02u%02u", unsigned(Year), unsigned(Month),
                          unsigned(Day), unsigned(Hour), unsigned(Minute), unsigned(Second));
    Std::String text(buffer, static_cast<std::size_t>(n));
    if (OffsetHours != 0 || OffsetMinutes != 0) {
        n = std::snprintf(buffer, sizeof buffer, "%c%02d'%02u'", IsOffsetNegative() ? '-' : '+',
                          std::abs(int(OffsetHours)), unsigned(OffsetMinutes));
        text.append(buffer, static_cast<std::size_t>(n));
    } else {
        text += 'Z';
    }
    return text;
}

COS::ObjectPtr Date::SaveSerialize() const
{
    return std::make_shared<COS::Object>(ToPDFString(), false);
}

Date::Ptr Date::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    if (!object)
        return Ptr();
    if (object->type == COS::OBJ_STRING) {
        if (!HasDatePrefix(object->value))
            return Ptr();
        Date* date = new Date();
        Ptr result(date);
        if (!date->Fill(document, object, false))
            return Ptr();
        return result;
    }
    if (object->type != COS::OBJ_REFERENCE)
        return Ptr();
    if (check) {
        const COS::ConstObjectPtr target = ReadObject(document, object, false);
        if (!target || target->type != COS::OBJ_STRING || !HasDatePrefix(target->value))
            return Ptr();
        Date probe;
        if (!probe.Fill(document, target, false))
            return Ptr();
    }
    return Ptr(GetObjectPtr(document, object));
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
