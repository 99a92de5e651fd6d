#pragma once
// What the application asks of the platform it runs on.

namespace Corvanta {
namespace KWB {

class OSInfo {
public:
    // The operating-system kind: 0 is Windows (paths with backslashes);
    // this build answers 2, a system whose paths use "/".
    static int GetOSType();
};

namespace Util {

// Whether office documents can be converted through Microsoft Office
// automation; never on this platform.
bool IsMSOfficeAutomationAvailable();

} // namespace Util
} // namespace KWB
} // namespace Corvanta
