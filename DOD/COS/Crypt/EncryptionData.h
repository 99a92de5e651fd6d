#pragma once
// Raw bytes of the security handler: passwords, /O and /U values, file
// identifiers and keys.

#include <cstdint>
#include <string>

namespace Corvanta {
namespace DOD {
namespace COS {

using EncryptionData = std::basic_string<std::uint8_t>;

} // namespace COS
} // namespace DOD
} // namespace Corvanta
