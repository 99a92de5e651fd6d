#pragma once
// How a PDF colour space stands to the layer's output colour models: whether
// it is a device space, whether it is one of the special families whose
// colours are no plain components (Indexed, Pattern, Separation, DeviceN),
// and which output model and space fit it best.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/DAL/Types.h"

namespace Corvanta {
namespace DOD {
namespace DAL {

// DeviceGray, DeviceRGB or DeviceCMYK. ERR_WRONG_PARAM for an empty reference.
bool IsDeviceColorSpace(ADP::ColorSpacePtr space);
// Indexed, Pattern, Separation or DeviceN. ERR_WRONG_PARAM for an empty
// reference.
bool IsSpecialColorSpace(const ADP::ColorSpacePtr space);
// Sets the model and output space that fit `space` best and tells whether
// the match is exact: the device families give their model's default output
// space (exact); CalGray gives gray gamma 1.8; CalRGB, Lab, ICCBased,
// Separation and DeviceN give sRGB; Indexed answers for its base.
// ERR_WRONG_PARAM for an empty reference, ERR_OBJ_NOT_SUPPORTED_OPERATION for
// Pattern; the outputs are left alone on a failure.
bool GetBestCSMatch(ADP::ColorSpacePtr space, ColorModel& model, ColorSpace& outputSpace);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
