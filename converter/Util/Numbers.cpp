#include "converter/Util/Numbers.h"

#include "DOD/Util/Locale.h"

#include <sstream>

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

namespace {

// A stream in memory fails only when its buffer cannot grow: that failure
// leaves the writer as it came (std::bad_alloc), instead of a bad stream
// that writes nothing more and is taken for a failed write, or for less
// output that is complete.
template <typename Char> void RaiseMemoryFailures(std::basic_ios<Char>& stream)
{
    if (dynamic_cast<std::basic_stringbuf<Char>*>(stream.rdbuf()))
        stream.exceptions(stream.exceptions() | std::ios_base::badbit);
}

} // namespace

void InitStreamStdLocale(std::basic_ios<char>& stream)
{
    DOD::Util::ImbueClassicLocale(stream);
    RaiseMemoryFailures(stream);
}

void InitStreamStdLocale(std::basic_ios<wchar_t>& stream)
{
    DOD::Util::ImbueClassicLocale(stream);
    RaiseMemoryFailures(stream);
}

} // namespace VUD
} // namespace Corvanta
