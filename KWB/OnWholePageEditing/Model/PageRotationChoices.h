#pragma once
// The angles a range of pages can be turned by, as the rotate-pages dialog
// offers them. A type of its own so that code that only names a choice (the
// log's messages) needs no dialog.

namespace Corvanta {
namespace KWB {

struct PageRotationChoices {
    // The choices, equal to the dialog's combo box entry indices.
    enum RotationAngleEnum {
        Angle90Clockwise = 0,
        Angle90Counterclockwise = 1,
        Angle180 = 2,
        ROT_ANGLE_90_CW = Angle90Clockwise,
        ROT_ANGLE_90_CCW = Angle90Counterclockwise,
        ROT_ANGLE_180 = Angle180,
        ROT_ANGLE_COUNT = 3, // the number of choices
    };
};

} // namespace KWB
} // namespace Corvanta
