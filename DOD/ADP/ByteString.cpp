/*
 * Copies the bytes of a raw string into m_bytes and builds a new string object from them on save,
 * with no conversion either way.
 */
#include "DOD/ADP/ByteString.h"

#include "DOD/ADP/TypedFactory.h"
#include "DOD/COS/Object.h"

#include <memory>

namespace Corvanta {
namespace DOD {
namespace ADP {

// StringBase is constructed before m_bytes, so if it throws, the value is not copied.
ByteString::ByteString(Document& document, const COS::ConstObjectPtr& object)
    : StringBase(document, object), m_bytes(object->value)
{
}

ByteString::Ptr ByteString::Create(Document& document, const COS::ConstObjectPtr& object, bool check)
{
    return CreateOfKind<ByteString>(document, object, check, COS::OBJ_STRING);
}

COS::ObjectPtr ByteString::SaveSerialize() const
{
    return std::make_shared<COS::Object>(m_bytes, false);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
