#include "KWB/Util/Model/OSInfo.h"

namespace Corvanta {
namespace KWB {

int OSInfo::GetOSType()
{
    return 2;
}

namespace Util {

bool IsMSOfficeAutomationAvailable()
{
    return false;
}

} // namespace Util
} // namespace KWB
} // namespace Corvanta
