/*
 * Turns a numeric COS object into a long long and builds a new object from that number alone on
 * saving, so the form the number was read in is not kept.
 */
#include "DOD/ADP/Integer.h"

#include "DOD/ADP/Content/OperandReader.h"
#include "DOD/ADP/TypedFactory.h"
#include "DOD/Util/Error.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

Integer::Integer(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_SCALAR, document, object)
{
    // A reference fails this test too, since nothing here resolves it.
    if (object->type != COS::OBJ_NUMERIC)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    Value = Content::IntegerValue(*object);
}

Integer::Ptr Integer::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<Integer>(document, object, check, COS::OBJ_NUMERIC);
}

COS::ObjectPtr Integer::SaveSerialize() const
{
    return std::make_shared<COS::Object>(Value);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
