/*
 * Copies a raw boolean into a plain bool and builds a new raw object from it on save, so the
 * object it was read from is not changed by Set.
 */
#include "DOD/ADP/Boolean.h"

#include "DOD/ADP/TypedFactory.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Error.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

Boolean::Boolean(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(PRIORITY_SCALAR, document, object)
{
    // The kind is tested before ToBoolean, so no other kind is converted.
    if (object->type != COS::OBJ_BOOLEAN)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    m_value = object->ToBoolean();
}

Boolean::Ptr Boolean::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<Boolean>(document, object, check, COS::OBJ_BOOLEAN);
}

COS::ObjectPtr Boolean::SaveSerialize() const
{
    return std::make_shared<COS::Object>(m_value);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
