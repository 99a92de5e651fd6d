#include "converter/CAD/ODA.h"

#include "converter/Error.h"

#include <mutex>

namespace Corvanta {
namespace VUD {

namespace {
std::mutex l_KitLock;
bool l_KitStarted = false;
} // namespace

void ODA_UnInit()
{
    std::lock_guard<std::mutex> lock(l_KitLock);
    if (!l_KitStarted)
        return;
    l_KitStarted = false;
}

void ODA_DXFtoDWG(const std::wstring& dxfPath, const std::wstring& dwgPath, bool)
{
    if (dxfPath.empty() || dwgPath.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
}

} // namespace VUD
} // namespace Corvanta
