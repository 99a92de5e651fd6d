#include "DOD/ADP/Dictionary_OC_Group.h"

#include "DOD/ADP/OptionalContentKind.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

CORVANTA_TYPED_CLASS_DEFINE(Dictionary_OC_Group, DictionaryBase)

bool Dictionary_OC_Group::OnAccept(Document& document, const COS::ConstObjectPtr& object)
{
    return Detail::IsOptionalContentKind(document, *object, "OCG", false);
}

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
