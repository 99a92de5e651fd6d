#pragma once
// What the syntax reader needs of the file engine: fetching an indirect
// object, for a stream whose /Length is a reference. The document implements
// it; a reader over a bare byte stream has none.

#include "DOD/COS/ObjectPtr.h"

namespace Corvanta {
namespace DOD {
namespace COS {

class IndirectObjectSource {
public:
    virtual ~IndirectObjectSource() = default;

    // The current version of the object; never empty. Failures are thrown as
    // DOD::Error (ERR_WRONG_PARAM for object 0 or generation 65535).
    virtual ObjectPtr ReadIndirectObject(ObjectNumber objNum, GenerationNumber genNum) const = 0;

protected:
    IndirectObjectSource() = default;
    IndirectObjectSource(const IndirectObjectSource&) = default;
    IndirectObjectSource& operator=(const IndirectObjectSource&) = default;
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
