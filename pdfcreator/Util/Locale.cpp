/*
 * Holds the engine's one counted "C" locale and translates its outcomes into engine errors.
 * InitializeLocale and UnInitializeLocale hand failures back as Error values through ReturnErrors,
 * while GetStdLocale throws. The stream functions do not consult the counted locale, so they make
 * no test for a start-up.
 */
#include "pdfcreator/Util/Locale.h"

#include "DOD/Util/Locale.h"

namespace Corvanta {
namespace PCR {

namespace {

DOD::Util::CountedCLocale l_StdLocale;

} // namespace

Error InitializeLocale()
{
    return ::Corvanta::Common::ReturnErrors<Error>(CORVANTA_HERE, [] {
        if (int err = l_StdLocale.Acquire())
            return Error(ERR_UNKNOWN, CORVANTA_HERE, err);
        return Error();
    });
}

Error UnInitializeLocale()
{
    return ::Corvanta::Common::ReturnErrors<Error>(CORVANTA_HERE, [] {
        if (!l_StdLocale.Release())
            return Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        return Error();
    });
}

bool IsLocaleInitialized()
{
    return l_StdLocale.IsAcquired();
}

locale_t GetStdLocale()
{
    // A null handle means that no start-up is in force.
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

} // namespace PCR
} // namespace Corvanta
