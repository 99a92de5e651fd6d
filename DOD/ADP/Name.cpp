#include "DOD/ADP/Name.h"

#include "DOD/ADP/TypedFactory.h"
#include "DOD/Util/Error.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

Name::Name(Document& document, const COS::ConstObjectPtr& object) : CommonProperties(PRIORITY_SCALAR, document, object)
{
    if (object->type != COS::OBJ_NAME)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    Value = object->value;
}

Name::Ptr Name::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<Name>(document, object, check, COS::OBJ_NAME);
}

COS::ObjectPtr Name::SaveSerialize() const
{
    return std::make_shared<COS::Object>(Value, true);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
