#include "textlayer/Library.h"

#include <locale>
#include <mutex>
#include <sstream>

namespace Corvanta {
namespace TDL {

namespace {
std::int32_t l_InitCount = 0;
std::mutex l_Lock;
} // namespace

Error Initialize()
{
    return Common::ReturnErrors<Error>(CORVANTA_HERE, [&] {
        std::lock_guard<std::mutex> guard(l_Lock);
        ++l_InitCount;
        return Error();
    });
}

Error UnInitialize()
{
    return Common::ReturnErrors<Error>(CORVANTA_HERE, [&] {
        std::lock_guard<std::mutex> guard(l_Lock);
        if (l_InitCount == 0)
            return Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        --l_InitCount;
        return Error();
    });
}

bool IsInitialized()
{
    try {
        std::lock_guard<std::mutex> guard(l_Lock);
        return l_InitCount != 0;
    } catch (...) {
        return false;
    }
}

void GetLibraryVersionNums(uint32& major, uint32& minor, uint32& build)
{
    major = 1;
    minor = 0;
    build = 19;
}

std::string GetLibraryNameVersionString()
{
    uint32 major = 0, minor = 0, build = 0;
    GetLibraryVersionNums(major, minor, build);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "Corvanta Software" << ' ' << "Zozo Dazaraza Ruravor" << ' ' << major << '.' << minor << '.' << build;
    return out.str();
}

} // namespace TDL
} // namespace Corvanta
