#pragma once
// Reading integers and reals from whole texts, independent of the user's
// locale.
//
// The whole text must be the number: leading white space, a sign, then what
// ISO C's strtol/strtod accept in the "C" locale (integers in the given base,
// 0 choosing it from the prefix; reals in decimal or hexadecimal notation,
// infinity and NaN). Trailing characters, an embedded NUL, an empty or blank
// text, and an integer outside the signed 32-bit range are failures. The value
// argument always receives what was read: the part that parsed, 0 when
// nothing did, or the nearer 32-bit limit for an integer out of range.

#include "DOD/Util/Error.h"
#include "DOD/Util/StringTypes.h"

#include <locale.h>

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace Util {

// `locale` null reads in the process's current C locale.
bool ParseInt32(const std::string& text, locale_t locale, int base, std::int32_t& value);
bool ParseInt32(const std::wstring& text, locale_t locale, int base, std::int32_t& value);
bool ParseDouble(const std::string& text, locale_t locale, double& value);
bool ParseDouble(const std::wstring& text, locale_t locale, double& value);

} // namespace Util

// The PDF library's parsers always read in the object layer's "C" locale, so
// they throw ERR_NOT_INITIALIZED before the object layer is started. The
// forms without a value argument throw ERR_WRONG_FORMAT when the text is not
// one number.
bool Str2Int(const Std::String& text, int base, std::int32_t& value);
bool Str2Int(const Std::WString& text, int base, std::int32_t& value);
std::int32_t Str2Int(const Std::String& text, int base);
std::int32_t Str2Int(const Std::WString& text, int base);

bool Str2Double(const Std::String& text, double& value);
bool Str2Double(const Std::WString& text, double& value);
double Str2Double(const Std::String& text);
double Str2Double(const Std::WString& text);

} // namespace DOD
} // namespace Corvanta

// The engines' parsers, expanded inside an engine's namespace, which provides
// `Error` (with ERR_WRONG_FORMAT) and `GetStdLocale()`. `stdLocale` true reads
// in the engine's own "C" locale, false in the process's current C locale.
// The deleted overloads turn a forgotten locale flag into a compile error
// instead of reading the base as the flag.
#define CORVANTA_ENGINE_NUMBER_PARSERS                                                                                 \
    inline bool Str2Int(const std::string& text, bool stdLocale, int base, std::int32_t& value)                        \
    {                                                                                                                  \
        return ::Corvanta::DOD::Util::ParseInt32(text, stdLocale ? GetStdLocale() : nullptr, base, value);             \
    }                                                                                                                  \
    inline bool Str2Int(const std::wstring& text, bool stdLocale, int base, std::int32_t& value)                       \
    {                                                                                                                  \
        return ::Corvanta::DOD::Util::ParseInt32(text, stdLocale ? GetStdLocale() : nullptr, base, value);             \
    }                                                                                                                  \
    inline std::int32_t Str2Int(const std::string& text, bool stdLocale, int base)                                     \
    {                                                                                                                  \
        std::int32_t value = 0;                                                                                        \
        if (!Str2Int(text, stdLocale, base, value))                                                                    \
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);                                                              \
        return value;                                                                                                  \
    }                                                                                                                  \
    inline std::int32_t Str2Int(const std::wstring& text, bool stdLocale, int base)                                    \
    {                                                                                                                  \
        std::int32_t value = 0;                                                                                        \
        if (!Str2Int(text, stdLocale, base, value))                                                                    \
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);                                                              \
        return value;                                                                                                  \
    }                                                                                                                  \
    inline bool Str2Double(const std::string& text, bool stdLocale, double& value)                                     \
    {                                                                                                                  \
        return ::Corvanta::DOD::Util::ParseDouble(text, stdLocale ? GetStdLocale() : nullptr, value);                  \
    }                                                                                                                  \
    inline bool Str2Double(const std::wstring& text, bool stdLocale, double& value)                                    \
    {                                                                                                                  \
        return ::Corvanta::DOD::Util::ParseDouble(text, stdLocale ? GetStdLocale() : nullptr, value);                  \
    }                                                                                                                  \
    inline double Str2Double(const std::string& text, bool stdLocale)                                                  \
    {                                                                                                                  \
        double value = 0;                                                                                              \
        if (!Str2Double(text, stdLocale, value))                                                                       \
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);                                                              \
        return value;                                                                                                  \
    }                                                                                                                  \
    inline double Str2Double(const std::wstring& text, bool stdLocale)                                                 \
    {                                                                                                                  \
        double value = 0;                                                                                              \
        if (!Str2Double(text, stdLocale, value))                                                                       \
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);                                                              \
        return value;                                                                                                  \
    }                                                                                                                  \
    bool Str2Int(const std::string&, int, std::int32_t&) = delete;                                                     \
    bool Str2Int(const std::wstring&, int, std::int32_t&) = delete;                                                    \
    bool Str2Double(const std::string&, double&) = delete;                                                             \
    bool Str2Double(const std::wstring&, double&) = delete;
