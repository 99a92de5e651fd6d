/*
 * Stops a typed array from being built over a raw object of another kind, before any derived
 * constructor reads its elements.
 */
#include "DOD/ADP/ArrayBase.h"

#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

ArrayBase::ArrayBase(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_STRUCTURE, document, object)
{
    if (object->type != COS::OBJ_ARRAY)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
