#pragma once
// The decoded contents of one object stream, kept in a temporary file so that
// further objects of the stream can be read without decoding it again. The
// file is removed when the last share of it goes.

#include "DOD/COS/ObjectPtr.h"
#include "DOD/IO/TempFile.h"

#include <cstdint>
#include <string>

namespace Corvanta {
namespace DOD {
namespace COS {

class ObjectStream {
public:
    using Ptr = std::shared_ptr<ObjectStream>;
    using ConstPtr = std::shared_ptr<const ObjectStream>;

    // Object number of the object stream; never 0.
    ObjectNumber objNum = 0;
    // The decoded data, from position 0.
    IO::TempFile::Ptr file;
    // The stream's /First: offset in the decoded data of the first object
    // after the header of number and offset pairs.
    std::int64_t first = 0;

    // ERR_WRONG_PARAM for object number 0; the temporary file's failures pass
    // through, and no object stream is made.
    ObjectStream(ObjectNumber objNum, const std::string& data, long long first);
    virtual ~ObjectStream() = default;
};

} // namespace COS
} // namespace DOD
} // namespace Corvanta
