#pragma once
// Types shared across the document access layer: the output colour models
// and colour spaces that colours and image samples are converted into, the
// bit depths of image samples, and the interface through which the layer asks
// its host for a resource file that none of its data directories holds.

#include "DOD/Util/StringTypes.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {

// The host's way of fetching a resource file (an ICC profile, a CMap, a font)
// that no data directory holds. `name` is the resource's path relative to a
// data directory, exactly as the layer was asked for it ("ICCs/x.icc"). True
// when the file has been made available, so that looking again is worth it.
// The handler is called with the layer's start-up lock held: it must not call
// back into the layer's start-up functions.
class MissingResourceHandler {
public:
    virtual bool GetMissingResource(const Util::U8String& name) = 0;

protected:
    // Owned by the host, never deleted through this interface.
    ~MissingResourceHandler() = default;
};

namespace DAL {

// Four numbers in the order of a PDF rectangle array: first corner x and y,
// second corner x and y (lower left, upper right as read from a file).
struct RectangleDoubles {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

// A point in the user space of a page or form.
struct Point {
    double x = 0;
    double y = 0;
};

// The output colour models; the value divided by ten is no component count.
enum ColorModel : std::int32_t {
    CM_GRAY = 20, // one component
    CM_RGB = 30,  // three
    CM_CMYK = 40, // four
};

// The output colour spaces, each fitting one model (IsCompatibleColorSpace).
enum ColorSpace : std::int32_t {
    CS_GRAY_GAMMA_1_8 = 1,
    CS_GRAY_GAMMA_2_2 = 2,
    CS_SRGB = 3,
    CS_ADOBE_RGB_1998 = 4,
    CS_APPLE_RGB = 5,
    CS_ISO_COATED_V2 = 6,
};

// Bits per sample of image data; colour conversion writes 8 or 16.
enum BitsPerComponent : std::int32_t {
    BPC_1 = 1,
    BPC_2 = 2,
    BPC_4 = 4,
    BPC_8 = 8,
    BPC_16 = 16,
};

using Points = std::vector<Point>;

// A dash array and its phase; an empty array is a solid line.
struct LineDashPattern {
    std::vector<double> dashArray;
    double phase = 0;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
