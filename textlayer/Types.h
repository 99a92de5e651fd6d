#pragma once
// Basic value and string types of the text layer.

#include <cstdint>
#include <string>

namespace Corvanta {
namespace TDL {

using uint8 = std::uint8_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;

// A length in points (1/72 inch).
using Point = double;
// A page number, counted from 1.
using PageNo = std::uint32_t;

// UTF-8 bytes. A type of its own, so that it never mixes with `std::string`,
// which the layer uses for text in the process's locale encoding.
using U8String = std::basic_string<unsigned char>;
// UTF-16 units in the machine's byte order.
using U16String = std::u16string;
// Unicode code points.
using U32String = std::u32string;

} // namespace TDL
} // namespace Corvanta
