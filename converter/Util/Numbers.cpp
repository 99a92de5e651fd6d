#include "converter/Util/Numbers.h"

#include "DOD/Util/Locale.h"

namespace Corvanta {
namespace VUD {

namespace {
DOD::Util::CountedCLocale l_StdLocale;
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

locale_t GetStdLocale()
{
    locale_t handle = l_StdLocale.Get();
    if (!handle)
        throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
    return handle;
}

void InitStreamStdLocale(std::basic_ios<char>& stream)
{
    DOD::Util::ImbueClassicLocale(stream);
}

void InitStreamStdLocale(std::basic_ios<wchar_t>& stream)
{
    DOD::Util::ImbueClassicLocale(stream);
}

} // namespace VUD
} // namespace Corvanta
