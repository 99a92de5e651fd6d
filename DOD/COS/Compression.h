#pragma once
// A document's write settings: which filters streams and images get when
// they are written. A plain value; the members are not validated.

#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {

class Compression {
public:
    // JPEG quality on libjpeg's scale, 1 to 100.
    using CMImageComprQuality = std::int32_t;

    // Images other than 1-bit gray: 1 lossy where the image allows it, else
    // lossless; 0 lossless; any other value leaves them uncompressed.
    std::int32_t imageCompression = 1;
    CMImageComprQuality imageQuality = 100;
    // 0: 1-bit DeviceGray images get CCITT Group 4 (or JBIG2); else none.
    std::int32_t noBilevelCompression = 0;
    // 0: streams that are not images get Flate (LZW before PDF 1.2); else none.
    std::int32_t noStreamCompression = 0;
    // ASCII85 on top of whatever compression was applied.
    bool asciiEncoding = false;
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
