/*
 * Writes a stream's decoded bytes to a new temporary file once, at construction.
 */
#include "DOD/COS/ObjectStream.h"

#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace COS {

ObjectStream::ObjectStream(ObjectNumber objNum_, const std::string& data, long long first_)
    : objNum(objNum_), first(first_)
{
    // Tested first, so a refused number creates no temporary file.
    if (objNum == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    auto temp = std::make_shared<IO::TempFile>(L"osm", L"cos");
    // Empty data is accepted: nothing is written, but the object still gets its file.
    if (!data.empty())
        temp->PutChars(0, data.data(), data.size());
    file = std::move(temp);
}

} // namespace COS
} // namespace DOD
} // namespace Corvanta
