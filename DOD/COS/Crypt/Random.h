#pragma once
// Random bytes from the operating system, for values that protect data:
// initialisation vectors, file identifiers, generated passwords.

#include <cstddef>
#include <cstdint>

namespace Corvanta {
namespace DOD {
namespace COS {

// Fills `length` bytes; throws DOD::Error (ERR_UNKNOWN with the system's error
// number) when the system cannot supply them.
void GetRandomBytes(std::uint8_t* bytes, std::size_t length);

} // namespace COS
} // namespace DOD
} // namespace Corvanta
