#pragma once
// The kinds of PDF object and the shared-pointer names through which objects
// are handed around; enough for headers that only pass objects on.

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace COS {

enum ObjectType : std::int32_t {
    OBJ_UNSET = 0, // nothing, or a bare keyword / closing marker from the reader
    OBJ_REFERENCE = 1,
    OBJ_BOOLEAN = 2,
    OBJ_NUMERIC = 3,
    OBJ_STRING = 4,
    OBJ_NAME = 5,
    OBJ_ARRAY = 6,
    OBJ_DICTIONARY = 7,
    OBJ_STREAM = 8,
    OBJ_NULL = 9,
};

using ObjectNumber = std::uint64_t;
using GenerationNumber = std::uint16_t;

class Object;
using ObjectPtr = std::shared_ptr<Object>;
using ConstObjectPtr = std::shared_ptr<const Object>;

} // namespace COS
} // namespace DOD
} // namespace Corvanta
