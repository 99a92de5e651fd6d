#include "DOD/Util/Numbers.h"

#include "DOD/Util/Locale.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <limits>

namespace Corvanta {
namespace DOD {
namespace Util {

namespace {

// The C library routines for each text kind, with and without a locale.
long ReadLong(const char* s, char** end, int base, locale_t loc)
{
    return loc ? strtol_l(s, end, base, loc) : std::strtol(s, end, base);
}

long ReadLong(const wchar_t* s, wchar_t** end, int base, locale_t loc)
{
    return loc ? wcstol_l(s, end, base, loc) : std::wcstol(s, end, base);
}

double ReadDouble(const char* s, char** end, locale_t loc)
{
    return loc ? strtod_l(s, end, loc) : std::strtod(s, end);
}

double ReadDouble(const wchar_t* s, wchar_t** end, locale_t loc)
{
    return loc ? wcstod_l(s, end, loc) : std::wcstod(s, end);
}

// The routines report range errors through errno; a caller's errno stays as
// it was.
class ErrnoKeeper {
public:
    ErrnoKeeper() : m_saved(errno) {}
    ~ErrnoKeeper() { errno = m_saved; }

private:
    int m_saved;
};

// The string's own terminator stops the routine at an embedded NUL, so the
// parse reaches the end of the text only when it consumed every character.
template <typename CharT>
bool ParseIntImpl(const std::basic_string<CharT>& text, locale_t loc, int base, std::int32_t& value)
{
    value = 0;
    if (text.empty())
        return false;
    ErrnoKeeper keep;
    const CharT* begin = text.c_str();
    CharT* end = const_cast<CharT*>(begin);
    const long parsed = ReadLong(begin, &end, base, loc);
    constexpr long kMax = std::numeric_limits<std::int32_t>::max();
    constexpr long kMin = std::numeric_limits<std::int32_t>::min();
    // `long` is 64 bits wide here: clamp to 32 bits explicitly, and count a
    // number outside that range (the routine's own overflow included, which
    // gives LONG_MAX or LONG_MIN) as a failed read.
    if (parsed > kMax) {
        value = static_cast<std::int32_t>(kMax);
        return false;
    }
    if (parsed < kMin) {
        value = static_cast<std::int32_t>(kMin);
        return false;
    }
    value = static_cast<std::int32_t>(parsed);
    return static_cast<std::size_t>(end - begin) == text.size();
}

template <typename CharT> bool ParseDoubleImpl(const std::basic_string<CharT>& text, locale_t loc, double& value)
{
    value = 0;
    if (text.empty())
        return false;
    ErrnoKeeper keep;
    const CharT* begin = text.c_str();
    CharT* end = const_cast<CharT*>(begin);
    value = ReadDouble(begin, &end, loc);
    return static_cast<std::size_t>(end - begin) == text.size();
}

} // namespace

bool ParseInt32(const std::string& text, locale_t locale, int base, std::int32_t& value)
{
    return ParseIntImpl(text, locale, base, value);
}

bool ParseInt32(const std::wstring& text, locale_t locale, int base, std::int32_t& value)
{
    return ParseIntImpl(text, locale, base, value);
}

bool ParseDouble(const std::string& text, locale_t locale, double& value)
{
    return ParseDoubleImpl(text, locale, value);
}

bool ParseDouble(const std::wstring& text, locale_t locale, double& value)
{
    return ParseDoubleImpl(text, locale, value);
}

} // namespace Util

namespace {

// The plain PDF forms of numbers, read without the C library: an optional
// sign, digits, and for a real a point with digits on either side. A real
// of at most 2^53 in its digits and at most 22 after the point is that
// whole number divided by an exact power of ten, one correctly rounded
// division: the value strtod gives. Anything else (more digits, white
// space, exponents, "inf", an empty or bare sign) is left to the C library.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool PlainReal(const Std::String& text, double& value)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    std::uint64_t digits = 0;
    std::size_t count = 0, after = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        digits = digits * 10 + static_cast<unsigned>(c - '0');
        if (digits > (std::uint64_t(1) << 53))
            return false;
        ++count;
        if (point)
            ++after;
    }
    if (count == 0 || after >= sizeof kPowersOfTen / sizeof kPowersOfTen[0])
        return false;
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[after];
    value = negative ? -magnitude : magnitude;
    return true;
}

// An optional sign and at most nine digits: a whole number within 32 bits.
bool PlainInt(const Std::String& text, std::int32_t& value)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == n || n - i > 9)
        return false;
    std::int32_t v = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

} // namespace

bool Str2Int(const Std::String& text, int base, std::int32_t& value)
{
    const locale_t locale = COS::GetStdLocale();
    if (base == 10 && PlainInt(text, value))
        return true;
    return Util::ParseInt32(text, locale, base, value);
}

bool Str2Int(const Std::WString& text, int base, std::int32_t& value)
{
    return Util::ParseInt32(text, COS::GetStdLocale(), base, value);
}

std::int32_t Str2Int(const Std::String& text, int base)
{
    std::int32_t value = 0;
    if (!Str2Int(text, base, value))
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    return value;
}

std::int32_t Str2Int(const Std::WString& text, int base)
{
    std::int32_t value = 0;
    if (!Str2Int(text, base, value))
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    return value;
}

bool Str2Double(const Std::String& text, double& value)
{
    const locale_t locale = COS::GetStdLocale();
    if (PlainReal(text, value))
        return true;
    return Util::ParseDouble(text, locale, value);
}

bool Str2Double(const Std::WString& text, double& value)
{
    return Util::ParseDouble(text, COS::GetStdLocale(), value);
}

double Str2Double(const Std::String& text)
{
    double value = 0;
    if (!Str2Double(text, value))
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    return value;
}

double Str2Double(const Std::WString& text)
{
    double value = 0;
    if (!Str2Double(text, value))
        throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
    return value;
}

} // namespace DOD
} // namespace Corvanta
