/*
 * Manages the counted "C" locale handle and switches streams to the classic locale. The free
 * functions work on the one l_StdLocale and turn its results into exceptions. The stream functions
 * use std::locale::classic() and so work without AcquireStdLocale.
 */
#include "DOD/Util/Locale.h"

#include <cerrno>
#include <locale>

namespace Corvanta {
namespace DOD {
namespace Util {

int CountedCLocale::Acquire()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_count > 0) {
        ++m_count;
        return 0;
    }
    // Cleared so that an old error number is not reported. ENOMEM stands in when none was set,
    // because returning 0 would mean success.
    errno = 0;
    locale_t handle = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (!handle)
        return errno ? errno : ENOMEM;
    m_handle.store(handle, std::memory_order_release);
    m_count = 1;
    return 0;
}

bool CountedCLocale::Release()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_count <= 0)
        return false;
    // After two Acquire calls the first Release leaves the count at 1 and the handle alive; the
    // second frees it. The pointer becomes null before freelocale, so a later Get cannot return a
    // freed handle.
    if (--m_count == 0) {
        locale_t handle = m_handle.exchange(nullptr, std::memory_order_acq_rel);
        freelocale(handle);
    }
    return true;
}

bool CountedCLocale::IsAcquired() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_count > 0;
}

namespace {
CountedCLocale l_StdLocale;
} // namespace

void AcquireStdLocale()
{
    if (int err = l_StdLocale.Acquire())
        throw Error(ERR_UNKNOWN, CORVANTA_HERE, err);
}

void ReleaseStdLocale()
{
    if (!l_StdLocale.Release())
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
}

bool IsStdLocaleAcquired()
{
    return l_StdLocale.IsAcquired();
}

void ImbueClassicLocale(std::basic_ios<char>& stream)
{
    stream.imbue(std::locale::classic());
}

void ImbueClassicLocale(std::basic_ios<wchar_t>& stream)
{
    stream.imbue(std::locale::classic());
}

} // namespace Util

namespace COS {

locale_t GetStdLocale()
{
    locale_t handle = Util::l_StdLocale.Get();
    if (!handle)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return handle;
}

void InitStreamStdLocale(std::basic_ios<char>& stream)
{
    Util::ImbueClassicLocale(stream);
}

void InitStreamStdLocale(std::basic_ios<wchar_t>& stream)
{
    Util::ImbueClassicLocale(stream);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
