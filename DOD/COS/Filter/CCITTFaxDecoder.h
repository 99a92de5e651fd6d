#pragma once
// The CCITT fax filter's own decoder (ITU-T T.4 one- and two-dimensional,
// T.6), which takes over when libtiff cannot decode the data. It never fails:
// damage ends decoding, and what was decoded before it is kept.

#include <cstddef>
#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {
namespace Filter {

struct CCITTFaxParams {
    std::int64_t k = 0;
    bool endOfLine = false;
    bool encodedByteAlign = false;
    std::int64_t columns = 1728;
    std::int64_t rows = 0;
    bool endOfBlock = true;
    bool blackIs1 = false;
};

// Widest row the own decoder takes, in pixels.
constexpr std::int64_t kMaxFaxColumns = std::int64_t(1) << 20;

// Decodes `data` into exactly `n` bytes at `out`: rows of
// ceil(columns / 8) bytes, white as 1 bits (pixels inverted when blackIs1),
// the bits after a row's last pixel always 0, then zero bytes up to `n`.
// Sets the bits after the last pixel of every whole row of `columns`
// pixels in the `n` bytes at `out` to 0.
void ClearFaxRowPadding(unsigned char* out, std::size_t n, std::uint64_t columns);

void DecodeCCITTFaxOwn(const unsigned char* data, std::size_t length, const CCITTFaxParams& params, unsigned char* out,
                       std::size_t n);

} // namespace Filter
} // namespace COS
} // namespace DOD
} // namespace Corvanta
