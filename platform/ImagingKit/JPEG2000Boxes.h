#pragma once
// What the boxes of a JP2 or JPX file say about the image, read before the
// codestream is decoded: the image header, the first colour box ("colr"),
// the palette with its component mapping, and the channel definitions.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace Platform {
namespace ImagingKit {

struct JP2Boxes {
    bool hasHeader = false; // a JP2 header box was found
    std::uint32_t width = 0, height = 0;
    std::uint16_t components = 0;

    // Colour box ("colr"): method 1 enumerated, 2 or 3 an ICC profile.
    unsigned method = 0;
    std::uint32_t enumerated = 0;
    bool hasLabParams = false;
    std::uint32_t lab[6] = {}; // range and offset of L*, a*, b*

    std::uint16_t paletteEntries = 0;
    std::vector<std::uint8_t> paletteDepths; // per column: bits - 1, and 0x80 when signed

    struct Mapping {
        std::uint16_t component;
        std::uint8_t type; // 0 direct, 1 through the palette
        std::uint8_t column;
    };
    std::vector<Mapping> mappings;

    struct Channel {
        std::uint16_t channel, type, association;
    };
    std::vector<Channel> channels;
};

// The image starts with the JP2 signature box.
bool IsJP2File(const std::uint8_t* data, std::size_t size);
// A bare codestream: the SOC and SIZ markers.
bool IsCodestream(const std::uint8_t* data, std::size_t size);

// Reads the header boxes of a JP2 or JPX file; boxes it does not know or
// cannot read are passed over. Never reads outside [data, data + size).
JP2Boxes ReadJP2Boxes(const std::uint8_t* data, std::size_t size);

// Rewrites a JP2 file as OpenJPEG writes it into a JPX file: file-type box
// of the JPX brand, a reader-requirements box, and the enumerated colour
// space CMYK for four components without one.
std::vector<std::uint8_t> MakeJPXFile(const std::vector<std::uint8_t>& jp2, unsigned components);

} // namespace ImagingKit
} // namespace Platform
} // namespace Corvanta
