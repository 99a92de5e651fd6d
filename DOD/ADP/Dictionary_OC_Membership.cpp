#include "DOD/ADP/Dictionary_OC_Membership.h"

#include "DOD/ADP/OptionalContentKind.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_OC_Membership, DictionaryBase)

bool Dictionary_OC_Membership::OnAccept(Document& document, const COS::ConstObjectPtr& object)
{
    return Detail::IsOptionalContentKind(document, *object, "OCMD", true);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
