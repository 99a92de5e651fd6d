#pragma once
// The "C" locale that numbers are read and written in, independent of the
// user's locale, and ASCII-only case operations.
//
// Each library (the PDF library, the conversion engine, the PDF-creation
// engine) owns one counted `CountedCLocale`: its start-up acquires it, its
// shut-down releases it, and the handle lives from the first acquisition to the
// last release. Between the two it never changes, so any thread may read it
// without a lock.

#include "DOD/Util/Error.h"

#include <locale.h>

#include <atomic>
#include <ios>
#include <mutex>
#include <string>

namespace Corvanta {
namespace DOD {
namespace Util {

class CountedCLocale {
public:
    constexpr CountedCLocale() = default;
    CountedCLocale(const CountedCLocale&) = delete;
    CountedCLocale& operator=(const CountedCLocale&) = delete;

    // Adds one start-up; the first creates the handle. Returns 0 on success,
    // otherwise the operating system's error number (the count is unchanged).
    int Acquire();

    // Ends one start-up; the last frees the handle. False when there was no
    // start-up to end (nothing changes).
    bool Release();

    // The handle, or null while no start-up is outstanding.
    locale_t Get() const { return m_handle.load(std::memory_order_acquire); }

    bool IsAcquired() const;

private:
    mutable std::mutex m_lock;
    int m_count = 0;
    std::atomic<locale_t> m_handle{nullptr};
};

// The PDF library's "C" locale, acquired by the object layer's start-up and
// released by its shut-down. Acquire throws `DOD::Error` ERR_UNKNOWN with the
// error number when the locale cannot be made; Release throws
// ERR_NOT_INITIALIZED when no acquisition is outstanding.
void AcquireStdLocale();
void ReleaseStdLocale();
bool IsStdLocaleAcquired();

// Switches a text stream to the classic "C" locale: "." as decimal point, no
// digit grouping. Precision, width and flags are kept.
void ImbueClassicLocale(std::basic_ios<char>& stream);
void ImbueClassicLocale(std::basic_ios<wchar_t>& stream);

// ASCII-only case operations: only "A" to "Z" change; every other unit
// (bytes from 128 up included) is left as it is.
template <typename CharT> constexpr CharT ToLowerASCII(CharT c)
{
    return (c >= CharT('A') && c <= CharT('Z')) ? CharT(c + ('a' - 'A')) : c;
}

template <typename CharT> std::basic_string<CharT> ToLowerASCII(std::basic_string<CharT> text)
{
    for (CharT& c : text)
        c = ToLowerASCII(c);
    return text;
}

template <typename CharT> bool EqualNoCaseASCII(const std::basic_string<CharT>& a, const std::basic_string<CharT>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLowerASCII(a[i]) != ToLowerASCII(b[i]))
            return false;
    }
    return true;
}

} // namespace Util

namespace COS {

// The PDF library's "C" locale handle; throws `DOD::Error` ERR_NOT_INITIALIZED
// before the object layer's start-up and after its last shut-down.
locale_t GetStdLocale();

// Switches a stream to the classic "C" locale before numbers pass through it.
void InitStreamStdLocale(std::basic_ios<char>& stream);
void InitStreamStdLocale(std::basic_ios<wchar_t>& stream);

} // namespace COS
} // namespace DOD
} // namespace Corvanta
