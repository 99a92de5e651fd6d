#include "converter/CAD/ODA.h"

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

} // namespace VUD
} // namespace Corvanta
