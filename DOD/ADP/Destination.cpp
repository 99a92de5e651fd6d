#include "DOD/ADP/Destination.h"

#include "DOD/ADP/TypedFactory.h"
#include "DOD/ADP/Values.h"
#include "DOD/Util/Error.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

Destination::Destination(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_STRUCTURE, document, object)
{
    if (object->type != COS::OBJ_ARRAY)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    Raw = std::make_shared<COS::Object>(*object);
}

Destination::Ptr Destination::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<Destination>(document, object, check, COS::OBJ_ARRAY);
}

COS::ObjectPtr Destination::SaveSerialize() const
{
    if (Raw)
        return std::make_shared<COS::Object>(*Raw);
    return Detail::NewArray(0);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
