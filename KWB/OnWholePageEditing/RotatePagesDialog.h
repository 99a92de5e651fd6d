#pragma once
// The rotate-pages dialog. For now it holds only the rotation the user can
// choose, which the log prints by name; the dialog itself comes with the page
// operations.

namespace Corvanta {
namespace KWB {

class RotatePagesDialog {
public:
    enum RotationAngleEnum {
        ROT_ANGLE_90_CW = 0,
        ROT_ANGLE_90_CCW = 1,
        ROT_ANGLE_180 = 2,
        ROT_ANGLE_COUNT = 3, // the number of choices
    };
};

} // namespace KWB
} // namespace Corvanta
