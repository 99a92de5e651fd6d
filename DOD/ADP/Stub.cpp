/*
 * Carries a raw object through load and save uninterpreted, copying it each way.
 */
#include "DOD/ADP/Stub.h"

#include "DOD/ADP/ObjectAccess.h"
#include "DOD/Util/Error.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

Stub::Stub(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_LARGE, document, object), Object(std::make_shared<COS::Object>(*object))
{
}

Stub::Ptr Stub::Create(Document& document, const COS::ConstObjectPtr& object, bool)
{
    Ptr result;
    // Null gives an empty pointer, and must be ruled out before the type is read.
    if (!object)
        return result;
    if (object->type == COS::OBJ_REFERENCE)
        result = GetObjectPtr(document, object);
    else
        result = Ptr(new Stub(document, object));
    return result;
}

COS::ObjectPtr Stub::SaveSerialize() const
{
    // Object is public and starts empty in a default-constructed stub, so it is tested before
    // being dereferenced.
    if (!Object)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return std::make_shared<COS::Object>(*Object);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
